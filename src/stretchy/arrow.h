// Stretchy arrows. Node kind 7; the subtype is the stretchy number.
#pragma once

#include <cstdint>

#include "model/element.h"

class Canvas;
class ceqn_draw;
class ceqn_glyph;

namespace stretchy {
// The arrowhead an arrow or harpoon is traced from: the equation's right or left head record when it can be used
// (a scale of at least 1, at least five points, as many as its count says), else the factory head. Every drawer
// and exporter takes its heads from here, so no division by zero and no read past the points can happen.
const ceqn_glyph& ArrowHead(const ceqn& eq, bool right);

// Draws a sized arrow into its placed box as one outline: a left, right or left-right arrow (29-31), or an up, down
// or up-down arrow (26-28), which is the left, right or left-right arrow turned to run down its box. A stroked and
// filled path on the screen, one polygon for an embedding container.
void DrawArrow(Canvas& dc, ceqn& eq, const ceq* node, bool forContainer);
}  // namespace stretchy

// Stretchy number 26.
class cvariable_uparrow : public ceqn_element {
public:
    static const cvariable_uparrow instance;
    static ceq* Create();
    // Fits the arrow to the fence template's laid-out content box (see arrow.cpp).
    static void Stretch(ceqn* equation, ceq* node, ceq* content);
    ceq* ReadTemplate(ceqn_import_mgr* reader, myclassarray<mystring>* params, uint32_t sizeIndex) const override;
    ceq* Write(ceqn_export_mgr* writer, mystring* out, ceq* node) const override;
    void Draw(Canvas* dc, ceqn_draw* context, ceqn_editor* editor, ceq* node) const override;
};

// Stretchy number 27.
class cvariable_downarrow : public ceqn_element {
public:
    static const cvariable_downarrow instance;
    static ceq* Create();
    // Fits the arrow to the fence template's laid-out content box (see arrow.cpp).
    static void Stretch(ceqn* equation, ceq* node, ceq* content);
    ceq* ReadTemplate(ceqn_import_mgr* reader, myclassarray<mystring>* params, uint32_t sizeIndex) const override;
    ceq* Write(ceqn_export_mgr* writer, mystring* out, ceq* node) const override;
    void Draw(Canvas* dc, ceqn_draw* context, ceqn_editor* editor, ceq* node) const override;
};

// Stretchy number 28.
class cvariable_updownarrow : public ceqn_element {
public:
    static const cvariable_updownarrow instance;
    static ceq* Create();
    // Fits the arrow to the fence template's laid-out content box (see arrow.cpp).
    static void Stretch(ceqn* equation, ceq* node, ceq* content);
    ceq* ReadTemplate(ceqn_import_mgr* reader, myclassarray<mystring>* params, uint32_t sizeIndex) const override;
    ceq* Write(ceqn_export_mgr* writer, mystring* out, ceq* node) const override;
    void Draw(Canvas* dc, ceqn_draw* context, ceqn_editor* editor, ceq* node) const override;
};

// Stretchy number 29.
class cvariable_leftarrow : public ceqn_element {
public:
    static const cvariable_leftarrow instance;
    static ceq* Create();
    // Sizes the arrow to the length its template wants, in layout units (see arrow.cpp).
    static void Stretch(ceqn* equation, ceq* node, uint32_t length);
    ceq* ReadTemplate(ceqn_import_mgr* reader, myclassarray<mystring>* params, uint32_t sizeIndex) const override;
    ceq* Write(ceqn_export_mgr* writer, mystring* out, ceq* node) const override;
    void Draw(Canvas* dc, ceqn_draw* context, ceqn_editor* editor, ceq* node) const override;
};

// Stretchy number 30.
class cvariable_rightarrow : public ceqn_element {
public:
    static const cvariable_rightarrow instance;
    static ceq* Create();
    // Sizes the arrow to the length its template wants, in layout units (see arrow.cpp).
    static void Stretch(ceqn* equation, ceq* node, uint32_t length);
    ceq* ReadTemplate(ceqn_import_mgr* reader, myclassarray<mystring>* params, uint32_t sizeIndex) const override;
    ceq* Write(ceqn_export_mgr* writer, mystring* out, ceq* node) const override;
    void Draw(Canvas* dc, ceqn_draw* context, ceqn_editor* editor, ceq* node) const override;
};

// Stretchy number 31.
class cvariable_leftrightarrow : public ceqn_element {
public:
    static const cvariable_leftrightarrow instance;
    static ceq* Create();
    // Sizes the arrow to the length its template wants, in layout units (see arrow.cpp).
    static void Stretch(ceqn* equation, ceq* node, uint32_t length);
    ceq* ReadTemplate(ceqn_import_mgr* reader, myclassarray<mystring>* params, uint32_t sizeIndex) const override;
    ceq* Write(ceqn_export_mgr* writer, mystring* out, ceq* node) const override;
    void Draw(Canvas* dc, ceqn_draw* context, ceqn_editor* editor, ceq* node) const override;
};
