// Corner fences. Node kind 7; the subtype is the stretchy number.
#pragma once

#include <cstdint>

#include "model/element.h"

class Canvas;
class ceqn_draw;

namespace stretchy {
// The line width of a corner of the node's size and bold bit, in pixels at the zoom; at least 1.
int32_t CornerLineWidth(ceqn& eq, const ceq* node);
// Draws a fitted corner (subtypes 63-68) into its placed box with lines of the node's line width.
void DrawCorner(Canvas& dc, ceqn& eq, const ceq* node);
}  // namespace stretchy

// Stretchy number 63; table entry 69 is this object too.
class cvariable_ulcorner : public ceqn_element {
public:
    static const cvariable_ulcorner instance;
    static ceq* Create();
    // Fits the corner to the template's laid-out content box (see fence.cpp).
    static void Stretch(ceqn* equation, ceq* node, ceq* content);
    ceq* ReadTemplate(ceqn_import_mgr* reader, myclassarray<mystring>* params, uint32_t sizeIndex) const override;
    ceq* Write(ceqn_export_mgr* writer, mystring* out, ceq* node) const override;
    void Draw(Canvas* dc, ceqn_draw* context, ceqn_editor* editor, ceq* node) const override;
};

// Stretchy number 64.
class cvariable_urcorner : public ceqn_element {
public:
    static const cvariable_urcorner instance;
    static ceq* Create();
    // Fits the corner to the template's laid-out content box (see fence.cpp).
    static void Stretch(ceqn* equation, ceq* node, ceq* content);
    ceq* ReadTemplate(ceqn_import_mgr* reader, myclassarray<mystring>* params, uint32_t sizeIndex) const override;
    ceq* Write(ceqn_export_mgr* writer, mystring* out, ceq* node) const override;
    void Draw(Canvas* dc, ceqn_draw* context, ceqn_editor* editor, ceq* node) const override;
};

// Stretchy number 65.
class cvariable_llcorner : public ceqn_element {
public:
    static const cvariable_llcorner instance;
    static ceq* Create();
    // Fits the corner to the template's laid-out content box (see fence.cpp).
    static void Stretch(ceqn* equation, ceq* node, ceq* content);
    ceq* ReadTemplate(ceqn_import_mgr* reader, myclassarray<mystring>* params, uint32_t sizeIndex) const override;
    ceq* Write(ceqn_export_mgr* writer, mystring* out, ceq* node) const override;
    void Draw(Canvas* dc, ceqn_draw* context, ceqn_editor* editor, ceq* node) const override;
};

// Stretchy number 66.
class cvariable_lrcorner : public ceqn_element {
public:
    static const cvariable_lrcorner instance;
    static ceq* Create();
    // Fits the corner to the template's laid-out content box (see fence.cpp).
    static void Stretch(ceqn* equation, ceq* node, ceq* content);
    ceq* ReadTemplate(ceqn_import_mgr* reader, myclassarray<mystring>* params, uint32_t sizeIndex) const override;
    ceq* Write(ceqn_export_mgr* writer, mystring* out, ceq* node) const override;
    void Draw(Canvas* dc, ceqn_draw* context, ceqn_editor* editor, ceq* node) const override;
};

// Stretchy number 67.
class cvariable_ullcorner : public ceqn_element {
public:
    static const cvariable_ullcorner instance;
    static ceq* Create();
    // Fits the corner to the template's laid-out content box (see fence.cpp).
    static void Stretch(ceqn* equation, ceq* node, ceq* content);
    ceq* ReadTemplate(ceqn_import_mgr* reader, myclassarray<mystring>* params, uint32_t sizeIndex) const override;
    ceq* Write(ceqn_export_mgr* writer, mystring* out, ceq* node) const override;
    void Draw(Canvas* dc, ceqn_draw* context, ceqn_editor* editor, ceq* node) const override;
};

// Stretchy number 68.
class cvariable_ulrcorner : public ceqn_element {
public:
    static const cvariable_ulrcorner instance;
    static ceq* Create();
    // Fits the corner to the template's laid-out content box (see fence.cpp).
    static void Stretch(ceqn* equation, ceq* node, ceq* content);
    ceq* ReadTemplate(ceqn_import_mgr* reader, myclassarray<mystring>* params, uint32_t sizeIndex) const override;
    ceq* Write(ceqn_export_mgr* writer, mystring* out, ceq* node) const override;
    void Draw(Canvas* dc, ceqn_draw* context, ceqn_editor* editor, ceq* node) const override;
};
