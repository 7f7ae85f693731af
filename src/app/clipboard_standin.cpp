/*
 * Connects the program's clipboard interfaces to Qt's clipboard, one class for copying and one for
 * reading. One object of each lives in a function-local static, and the install and remove
 * functions only put its address in the shared slot or take it out. Reads go by MIME name and look
 * at the clipboard's current contents each time.
 */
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
    // Other bits of the mask are ignored: a mask asking for QXF and PNG places the QXF text alone
    // and still returns true.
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
    // The address is compared so that a clipboard installed by someone else stays in place.
    if (GetEquationClipboard() == &ApplicationClipboard()) {
        SetEquationClipboard(nullptr);
    }
}

// ---- Reading ----

namespace {

QtClipboardReader& ApplicationReader() {
    static QtClipboardReader reader;
    return reader;
}

QString MimeName(std::string_view name) {
    return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

// The returned data belongs to the clipboard and may go when its contents change, so callers fetch
// it for each request and do not keep it.
const QMimeData* ClipboardMime() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    return clipboard != nullptr ? clipboard->mimeData() : nullptr;
}

}  // namespace

bool QtClipboardReader::HasFormat(std::string_view name) const {
    const QMimeData* data = ClipboardMime();
    if (data == nullptr) {
        return false;
    }
    return name == kMimeText ? data->hasText() : data->hasFormat(MimeName(name));
}

bool QtClipboardReader::GetData(std::string_view name, std::string& out) const {
    // Emptied first, so every false return leaves no old bytes behind.
    out.clear();
    const QMimeData* data = ClipboardMime();
    if (data == nullptr) {
        return false;
    }
    QByteArray bytes;
    if (name == kMimeText) {
        // The same test as in HasFormat, so plain text reported there is also found here.
        if (!data->hasText()) {
            return false;
        }
        bytes = data->text().toUtf8();
    } else {
        if (!data->hasFormat(MimeName(name))) {
            return false;
        }
        bytes = data->data(MimeName(name));
    }
    // A flavour of exactly kMaxClipboardRead bytes still passes; one byte more gives false and an
    // empty result.
    if (static_cast<size_t>(bytes.size()) > kMaxClipboardRead) {
        return false;
    }
    out.assign(bytes.constData(), static_cast<size_t>(bytes.size()));
    return true;
}

void InstallClipboardReader() {
    if (GetClipboardReader() == nullptr) {
        SetClipboardReader(&ApplicationReader());
    }
}

void RemoveClipboardReader() {
    if (GetClipboardReader() == &ApplicationReader()) {
        SetClipboardReader(nullptr);
    }
}
