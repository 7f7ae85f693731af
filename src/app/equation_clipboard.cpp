/*
 * Carries equations between the program and the window system's clipboard. Outgoing text is built
 * into flavours and packed into one data object, which goes either to the clipboard or into a
 * drag. Incoming data is looked up by MIME name in whatever the clipboard offers at that moment
 * and copied out. The writer and the reader are single static objects: installing registers one
 * only where nothing is registered yet, and removing compares addresses, so an object registered
 * by someone else stays in place.
 */
#include "app/equation_clipboard.h"

#include <QByteArray>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QString>

#include "app/clipboard_flavours.h"
#include "app/framework/drag_source.h"
#include "platform/clipboard_formats.h"
#include "platform/messages.h"

namespace {

QtEquationClipboard& ApplicationClipboard() {
    static QtEquationClipboard clipboard;
    return clipboard;
}

}  // namespace

namespace {

// Declared ahead because ToMimeData needs it before its definition among the reading helpers.
QString MimeName(std::string_view name);

// The flavours in one data object.
std::unique_ptr<QMimeData> ToMimeData(const std::vector<ClipboardFlavour>& flavours) {
    auto data = std::make_unique<QMimeData>();
    for (const ClipboardFlavour& f : flavours) {
        // QByteArray copies the bytes, so the data object may outlive the flavours.
        data->setData(MimeName(f.mime), QByteArray(f.bytes.data(), static_cast<qsizetype>(f.bytes.size())));
    }
    return data;
}

}  // namespace

bool QtEquationClipboard::CopyEquation(const mystring& qxf, uint32_t mask) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard == nullptr) {
        return false;
    }
    std::vector<ClipboardFlavour> flavours;
    const bool built = BuildEquationFlavours(qxf, mask, flavours);
    // After a failure the flavours already built are still placed, but the result stays false.
    if (!built && flavours.empty()) {
        return false;
    }
    clipboard->setMimeData(ToMimeData(flavours).release());  // the clipboard owns the data
    return built;
}

std::unique_ptr<QMimeData> MakeEquationMimeData(const mystring& qxf, uint32_t mask) {
    std::vector<ClipboardFlavour> flavours;
    // Stricter than CopyEquation: one failed flavour discards them all, so a drag never carries a
    // partial set.
    if (!BuildEquationFlavours(qxf, mask, flavours)) {
        return nullptr;
    }
    return ToMimeData(flavours);
}

bool EquationDragFlag = false;

Qt::DropAction BeginEquationDrag(const mystring& qxf, uint32_t mask, QObject* origin) {
    if (qxf.GetLength() == 0) {
        return Qt::IgnoreAction;
    }
    std::unique_ptr<QMimeData> data = MakeEquationMimeData(qxf, mask);
    if (data == nullptr) {
        Messages().Show("Could not register Quintalex equation to the Clipboard.");
        return Qt::IgnoreAction;
    }
    return DragSource::Start(std::move(data), Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, origin);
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

// ---- Reading ----

namespace {

QtClipboardReader& ApplicationReader() {
    static QtClipboardReader reader;
    return reader;
}

QString MimeName(std::string_view name) {
    return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

// The object belongs to the clipboard, so it must be neither deleted nor kept; it is fetched anew
// for each question.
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
    // Asks the same question as GetData, so a format reported here is found there, although
    // GetData may still refuse it for its size.
    return name == kMimeText ? data->hasText() : data->hasFormat(MimeName(name));
}

bool QtClipboardReader::GetData(std::string_view name, std::string& out) const {
    // Cleared first, so each failure below leaves an empty result.
    out.clear();
    const QMimeData* data = ClipboardMime();
    if (data == nullptr) {
        return false;
    }
    QByteArray bytes;
    if (name == kMimeText) {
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
    // Plain text is measured after conversion to UTF-8. A size equal to the limit is still read.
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
