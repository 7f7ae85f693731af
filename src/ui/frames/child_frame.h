// The equation windows inside the main window, and the frame that in-place activation would use.
#pragma once

#include "app/framework/doc_view.h"

// One equation window. Once its document agreed to close (after the save question), the document counts as
// unchanged everywhere, so that nothing asks again while it closes.
class CChildFrame : public ChildFrame {
public:
    explicit CChildFrame(View* view) : ChildFrame(view) {}

protected:
    void OnDocumentMayClose(Document* document) override;
    // The first showing sizes the window to a useful share of the main window's work area.
    void showEvent(QShowEvent* event) override;

private:
    bool sized_ = false;
};

// The size a new or opened equation window takes in a work area of `area`: most of the area (nine tenths each
// way), or the whole equation (`content`, the window's frame around it included) when that is larger, but never
// more than the area.
QSize EquationWindowSize(QSize area, QSize content);

// In-place activation inside another program's document: there is none on this system, so the frame creates no
// bars and the activation ends; the equation opens in a window of its own instead.
class CInPlaceFrame {
public:
    bool OnCreateControlBars(QWidget* containerFrame, QWidget* containerDocument) { return false; }
};
