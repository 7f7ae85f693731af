// The Draw slots of the element handlers. Every node's box rectangle is absolute when its Draw runs (the walk has
// offset it); the ink rectangle stays relative to the box's top-left.
#include <cstring>

#include "editing/ceqn_editor.h"
#include "elements/celem_box.h"
#include "elements/celem_char.h"
#include "elements/ceqn_draw.h"
#include "foundation/helpers.h"
#include "model/ceq.h"
#include "model/ceqn.h"
#include "model/info.h"

namespace {

// The screen colour of a colour id (grey in the grey view mode); black when the id is unknown.
CanvasColor NodeColor(ceqn_editor* editor, uint32_t id) {
    color_unit_t c{};
    if (editor != nullptr && editor->GetColor(id, &c)) {
        return ApplyGrayMode(c.rgb);
    }
    return ApplyGrayMode(kCanvasBlack);
}

bool FaceIsOwn(const myfont& font) {
    const char* f = font.face.c_str();
    return f != nullptr && f[0] == 'Q' && f[1] == 'X';
}

}  // namespace

// ---- Box ----

void celem_box::DrawFrame(Canvas* dc, ceqn_draw*, ceqn_editor* editor, ceq* node) {
    if (dc == nullptr || editor == nullptr || node == nullptr || node->background < 2) {
        return;
    }
    color_unit_t c{};
    if (editor->GetColor(node->background, &c)) {
        dc->FillRect(node->box, CanvasBrush::Solid(ApplyGrayMode(c.rgb)));
    }
}

void celem_box::Draw(Canvas* dc, ceqn_draw* context, ceqn_editor* editor, ceq* node) const {
    if (dc == nullptr || node == nullptr || node->firstChild != nullptr) {
        return;
    }
    if (node->background >= 2) {
        DrawFrame(dc, context, editor, node);
    }
    const bool nesting = context != nullptr && context->Options().SNestingLevel != 0;
    if (editor != nullptr && editor->showEmptySlots != 0 && !nesting) {
        const myrect& b = node->box;
        const CanvasPen old = dc->SelectPen(CanvasPen::Solid(CanvasRgb(150, 150, 150), 1));
        dc->MoveTo(b.left, b.top);
        dc->LineTo(b.right - 1, b.top);
        dc->LineTo(b.right - 1, b.bottom - 1);
        dc->LineTo(b.left, b.bottom - 1);
        dc->LineTo(b.left, b.top);
        dc->SelectPen(old);
    }
}

// ---- Character ----

void celem_char::Draw(Canvas* dc, ceqn_draw* context, ceqn_editor* editor, ceq* node) const {
    if (dc == nullptr || context == nullptr || editor == nullptr || node == nullptr) {
        return;
    }
    const uint32_t form = node->subtype;
    if (form != 0 && form != 2 && form != 3) {
        return;
    }
    uint32_t code = node->param;
    myfont font;
    editor->GetNodeFont(node, font);
    if (form == 2) {
        // A symbol: the glyph of the row this equation draws it with (its summation and integral designs).
        code = editor->GetEffectiveSymbol(node->param).code;
    }
    const myrect& b = node->box;
    const int32_t x = b.left + node->ink.left - node->glyph.bearing;
    int32_t y = 0;
    ceq* accents = nullptr;
    if (node->info != nullptr && node->info->IsKindOf(cinfo_char::kClassName)) {
        accents = static_cast<cinfo_char*>(node->info)->accentChain;
    }
    if (accents != nullptr) {
        if (const ceqn_element* h = GetElementHandlerForKind(ceq::kAccent)) {
            h->Draw(dc, context, editor, node);
        }
        y = b.top + node->ink.bottom + node->glyph.bounds.top;
    } else {
        if (!font.Measure(100.0f)) {
            font.descent = node->glyph.descent;
        }
        y = b.bottom - font.descent;
    }
    const CanvasColor old = dc->SetTextColor(NodeColor(editor, node->color));
    if (form == 3) {
        context->DrawDoubleByteChar(dc, font, x, y, code);
    } else if (form == 0 && (code == kCodeEnDash || code == kCodeEmDash || code == kCodeFigureDash ||
                             ((code == 208 || code == 209) && FaceIsOwn(font)))) {
        // A dash stretched to its measured width.
        myrect ink = node->ink;
        ink.Offset(b.left, b.top);
        context->DrawGlyph(dc, font, ink, '-');
    } else if (form == 0 && code == 208) {
        context->DrawChar(dc, font, x, y, 150);
    } else if (form == 0 && code == 209) {
        context->DrawChar(dc, font, x, y, 151);
    } else {
        context->DrawChar(dc, font, x, y, code);
    }
    dc->SetTextColor(old);
}
