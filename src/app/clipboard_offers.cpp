/*
 * Keeps two cached answers, text and equation, so that frequent queries need not read the
 * clipboard. HasText and CanPaste both pass through Follow, which decides whether the cache still
 * holds, and Refresh is where the flags are set.
 */
#include "app/clipboard_offers.h"

#include <QClipboard>
#include <QGuiApplication>

#include "app/equation_clipboard.h"
#include "platform/clipboard.h"
#include "platform/clipboard_formats.h"

ClipboardFormats& ClipboardFormats::Instance() {
    static ClipboardFormats formats;
    return formats;
}

namespace {

bool IsWindowSystemReader(const ClipboardData* reader) {
    return dynamic_cast<const QtClipboardReader*>(reader) != nullptr;
}

}  // namespace

void ClipboardFormats::Follow() {
    // Another reader (a test's, a snapshot) tells of no change: it is asked each time.
    QClipboard* clipboard = QGuiApplication::instance() != nullptr ? QGuiApplication::clipboard() : nullptr;
    if (!IsWindowSystemReader(GetClipboardReader()) || clipboard == nullptr) {
        Refresh();
        // Set after Refresh, which clears it, so that a return to the window system's reader
        // starts with a fresh read.
        stale_ = true;
        return;
    }
    // The guarded pointer turns null when its clipboard is destroyed, so a successor is noticed
    // here.
    if (clipboard != clipboard_.data()) {
        QObject::disconnect(connection_);
        clipboard_ = clipboard;
        connection_ = QObject::connect(clipboard, &QClipboard::dataChanged, clipboard, [this] {
            // Marked first, so a change that arrives while another reader is installed is not
            // lost.
            stale_ = true;
            if (IsWindowSystemReader(GetClipboardReader())) {
                Refresh();
            }
        });
        stale_ = true;
    }
    if (stale_) {
        Refresh();
    }
}

void ClipboardFormats::Refresh() {
    ++refreshes_;
    stale_ = false;
    const ClipboardData* reader = GetClipboardReader();
    auto offered = [reader](std::string_view name) { return reader != nullptr && reader->HasFormat(name); };
    text_ = offered(kMimeText);
    equation_ = text_ || offered(kMimeQuintalex) || offered(kFormatEmbeddedObject) || offered(kMimePng);
}

bool ClipboardFormats::HasText() {
    Follow();
    return text_;
}

bool ClipboardFormats::CanPaste() {
    Follow();
    return equation_;
}
