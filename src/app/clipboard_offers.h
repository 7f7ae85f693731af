// What the clipboard offers, as the Paste and Paste as Text items ask for it at every update pass. The offered
// flavours are read through the paste's clipboard reader once when the window system's clipboard changes (and once
// on first use), so an update pass never reads the clipboard itself. Any other installed reader (a test's) is asked
// at every pass.
#pragma once

#include <QMetaObject>
#include <QPointer>

#include <cstdint>

class QClipboard;

class ClipboardFormats {
public:
    // The one copy of the process.
    static ClipboardFormats& Instance();

    // Plain text is offered.
    bool HasText();
    // Something Paste reads as an equation or picture: plain text, the program's own flavour, a PNG picture or an
    // embedded object.
    bool CanPaste();
    // Reads the offered flavours again (the clipboard changed, or a test installed another reader).
    void Refresh();
    // How often the flavours were read (tests and measurements).
    uint32_t Refreshes() const { return refreshes_; }

private:
    ClipboardFormats() = default;
    // Follows the application's clipboard: reconnected (and read) when there is a new one.
    void Follow();

    QPointer<QClipboard> clipboard_;
    QMetaObject::Connection connection_;
    bool stale_ = true;
    bool text_ = false;
    bool equation_ = false;
    uint32_t refreshes_ = 0;
};
