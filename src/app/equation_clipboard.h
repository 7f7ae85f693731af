// The window system's clipboard for copied equations, and the drag of an equation. Both carry the flavours of
// app/clipboard_flavours.h in one data object; a drag carries its own data and leaves the clipboard alone.
#pragma once

#include <Qt>

#include <memory>

#include "platform/clipboard.h"

class QMimeData;
class QObject;

class QtEquationClipboard final : public EquationClipboard {
public:
    // Places the flavours of the mask (those built before a failure too) as the clipboard's new content. False
    // when a flavour could not be built (nothing is placed when the text holds no equation or its picture cannot
    // be drawn) or no clipboard is available.
    bool CopyEquation(const mystring& qxf, uint32_t mask) override;
};

// The data object of an equation's flavours; null when the text holds no equation or a flavour failed.
std::unique_ptr<QMimeData> MakeEquationMimeData(const mystring& qxf, uint32_t mask);

// Set while an equation is being dragged out of the program: what draws for a drag leaves its notices unshown.
// The callers set it around BeginEquationDrag.
extern bool EquationDragFlag;

// Drags an equation given as QXF text in the flavours of the mask, with the actions copy, move and link; returns
// the action the drop took (Qt::IgnoreAction when nothing was dragged). Nothing happens for an empty text; when
// the flavours cannot be made, "Could not register Quintalex equation to the Clipboard." is shown and nothing is
// dragged. The clipboard is not touched.
Qt::DropAction BeginEquationDrag(const mystring& qxf, uint32_t mask, QObject* origin = nullptr);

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
