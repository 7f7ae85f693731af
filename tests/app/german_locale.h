// The process's locale (every category) and Qt's default locale German while the object lives: a decimal comma.
#pragma once

#include <QLocale>

#include <clocale>
#include <string>

namespace apptest {

class GermanLocale {
public:
    GermanLocale() : qt_(QLocale()) {
        const char* now = std::setlocale(LC_ALL, nullptr);
        saved_ = now != nullptr ? now : "C";
        ok_ = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    }
    ~GermanLocale() {
        std::setlocale(LC_ALL, saved_.c_str());
        QLocale::setDefault(qt_);
    }
    GermanLocale(const GermanLocale&) = delete;
    GermanLocale& operator=(const GermanLocale&) = delete;
    bool ok() const { return ok_; }

private:
    std::string saved_;
    QLocale qt_;
    bool ok_ = false;
};

}  // namespace apptest
