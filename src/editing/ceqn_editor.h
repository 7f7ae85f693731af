// The editing engine: an equation together with its caret, selection and the display flags the view reads.
#pragma once

#include <cstdint>

#include "foundation/mypoint.h"
#include "foundation/myrect.h"
#include "model/ceqn.h"
#include "platform/canvas/canvas.h"

class ceqn_editor : public ceqn {
public:
    ceq* currentBox = nullptr;      // the box holding the caret
    ceq* caretElement = nullptr;    // the element left of the caret; null at the start of the box
    ceq* anchorBox = nullptr;
    ceq* anchorElement = nullptr;
    // The two ends of the selection, start first: each a box and the element before that end (null: the start
    // of the box).
    ceq* selFromBox = nullptr;
    ceq* selToBox = nullptr;
    ceq* selFromElement = nullptr;
    ceq* selToElement = nullptr;
    CanvasRegion* selectionRegion = nullptr;  // owned: the selection as last inverted on the window
    myrect caretBoxRect;                      // the caret's box in equation pixels
    myrect caretBoxInkRect;                   // the caret's extent, relative to caretBoxRect's top-left
    int32_t caretOffsetX = 0;                 // the caret's x from the left of caretBoxInkRect
    mypoint scrollOrigin;
    mypoint renderedScrollOrigin;             // the scroll origin of the last rendering
    uint8_t caretVisible = 1;
    uint8_t caretPainted = 0;
    uint8_t hasSelection = 0;
    uint8_t selectionPainted = 0;
    uint8_t showControls = 1;     // marks of spaces, struts, alignment marks and tabs are drawn
    uint8_t showEmptySlots = 1;   // frames of empty slots are drawn
    uint32_t showMaxWidth = 0;    // the maximum-width line is drawn

    ceqn_editor() = default;
    ~ceqn_editor() override { delete selectionRegion; }
    ceqn_editor(const ceqn_editor&) = delete;
    ceqn_editor& operator=(const ceqn_editor&) = delete;
};
