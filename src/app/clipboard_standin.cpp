#include "app/clipboard_standin.h"

#include <QByteArray>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QString>

#include "platform/clipboard_formats.h"

namespace {

QtEquationClipboard& ApplicationClipboard() {
    static QtEquationClipboard clipboard;
    return clipboard;
}

}  // namespace

bool QtEquationClipboard::CopyEquation(const mystring& qxf, uint32_t mask) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if ((mask & kClipQxf) == 0 || clipboard == nullptr) {
        return false;
    }
    auto* data = new QMimeData();
    data->setData(QString::fromLatin1(kMimeQuintalex.data(), static_cast<qsizetype>(kMimeQuintalex.size())),
                  QByteArray(qxf.c_str(), static_cast<qsizetype>(qxf.GetLength())));
    clipboard->setMimeData(data);  // the clipboard owns the data
    return true;
}

void InstallEquationClipboard() {
    if (GetEquationClipboard() == nullptr) {
        SetEquationClipboard(&ApplicationClipboard());
    }
}

void RemoveEquationClipboard() {
    if (GetEquationClipboard() == &ApplicationClipboard()) {
        SetEquationClipboard(nullptr);
    }
}
