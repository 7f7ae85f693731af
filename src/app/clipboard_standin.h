// The application's clipboard for copied equations, until the full set of flavours exists: it offers only the
// program's own flavour, the QXF text under the program's MIME type (platform/clipboard_formats.h).
#pragma once

#include "platform/clipboard.h"

class QtEquationClipboard final : public EquationClipboard {
public:
    // False when the mask asks nothing of the program's own flavour or no clipboard is available.
    bool CopyEquation(const mystring& qxf, uint32_t mask) override;
};

// Installs the application's clipboard unless one (a test's) is installed already.
void InstallEquationClipboard();
// Removes the application's clipboard when it is the installed one.
void RemoveEquationClipboard();

// The window system's clipboard as paste reads it: the offered MIME types, "text/plain" as the clipboard's text
// in UTF-8. A flavour larger than kMaxClipboardRead is not read.
class QtClipboardReader final : public ClipboardData {
public:
    bool HasFormat(std::string_view name) const override;
    bool GetData(std::string_view name, std::string& out) const override;
};

// Installs the application's clipboard reader unless one (a test's) is installed already; and removes it.
void InstallClipboardReader();
void RemoveClipboardReader();
