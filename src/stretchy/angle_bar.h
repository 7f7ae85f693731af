// Angle brackets and single, double and triple vertical bars. Node kind 7; the subtype is the stretchy number.
#pragma once

#include <cstdint>

#include "model/element.h"

class Canvas;
class ceqn_draw;

namespace stretchy {
// Draws an angle bracket (9, 10) or a bar (22, 24, 57) into its placed box with the node's line width: filled
// outlines on the screen, lines of the full width for an embedding container.
void DrawAngleOrBar(Canvas& dc, ceqn& eq, const ceq* node, bool forContainer);

// The height and the baseline a delimiter drawn from lines takes around the template's laid-out content box, as
// the angle brackets take them in every alignment mode and height level (modes 2 and 4 also set the content's
// baseline). For a mode outside 0 to 5 both are the node's as they stand. False, with nothing set, without a node,
// a template or a content.
bool FitDelimiterHeight(ceqn* eq, ceq* node, ceq* content, int32_t& height, int32_t& baseline);
}  // namespace stretchy

// Stretchy number 9.
class cvariable_langle : public ceqn_element {
public:
    static const cvariable_langle instance;
    static ceq* Create();
    // Fits the symbol to the template's laid-out content box (see angle_bar.cpp).
    static void Stretch(ceqn* equation, ceq* node, ceq* content);
    ceq* ReadTemplate(ceqn_import_mgr* reader, myclassarray<mystring>* params, uint32_t sizeIndex) const override;
    ceq* Write(ceqn_export_mgr* writer, mystring* out, ceq* node) const override;
    void Draw(Canvas* dc, ceqn_draw* context, ceqn_editor* editor, ceq* node) const override;
};

// Stretchy number 10.
class cvariable_rangle : public ceqn_element {
public:
    static const cvariable_rangle instance;
    static ceq* Create();
    // Fits the symbol to the template's laid-out content box (see angle_bar.cpp).
    static void Stretch(ceqn* equation, ceq* node, ceq* content);
    ceq* ReadTemplate(ceqn_import_mgr* reader, myclassarray<mystring>* params, uint32_t sizeIndex) const override;
    ceq* Write(ceqn_export_mgr* writer, mystring* out, ceq* node) const override;
    void Draw(Canvas* dc, ceqn_draw* context, ceqn_editor* editor, ceq* node) const override;
};

// Stretchy number 22.
class cvariable_vertical_line : public ceqn_element {
public:
    static const cvariable_vertical_line instance;
    static ceq* Create();
    // Fits the symbol to the template's laid-out content box (see angle_bar.cpp).
    static void Stretch(ceqn* equation, ceq* node, ceq* content);
    ceq* ReadTemplate(ceqn_import_mgr* reader, myclassarray<mystring>* params, uint32_t sizeIndex) const override;
    ceq* Write(ceqn_export_mgr* writer, mystring* out, ceq* node) const override;
    void Draw(Canvas* dc, ceqn_draw* context, ceqn_editor* editor, ceq* node) const override;
};

// Stretchy number 24.
class cvariable_vertical_double_line : public ceqn_element {
public:
    static const cvariable_vertical_double_line instance;
    static ceq* Create();
    // Fits the symbol to the template's laid-out content box (see angle_bar.cpp).
    static void Stretch(ceqn* equation, ceq* node, ceq* content);
    ceq* ReadTemplate(ceqn_import_mgr* reader, myclassarray<mystring>* params, uint32_t sizeIndex) const override;
    ceq* Write(ceqn_export_mgr* writer, mystring* out, ceq* node) const override;
    void Draw(Canvas* dc, ceqn_draw* context, ceqn_editor* editor, ceq* node) const override;
};

// Stretchy number 57.
class cvariable_vertical_triple_line : public ceqn_element {
public:
    static const cvariable_vertical_triple_line instance;
    static ceq* Create();
    // Fits the symbol to the template's laid-out content box (see angle_bar.cpp).
    static void Stretch(ceqn* equation, ceq* node, ceq* content);
    ceq* ReadTemplate(ceqn_import_mgr* reader, myclassarray<mystring>* params, uint32_t sizeIndex) const override;
    ceq* Write(ceqn_export_mgr* writer, mystring* out, ceq* node) const override;
    void Draw(Canvas* dc, ceqn_draw* context, ceqn_editor* editor, ceq* node) const override;
};
