// The frame of a framed box. Node kind 7; the subtype is the stretchy number.
#pragma once

#include <cstdint>

#include "model/element.h"

// Stretchy number 38.
class cvariable_box : public ceqn_element {
public:
    static const cvariable_box instance;
    // A new unlinked frame node with its frame style; null when memory is short.
    static ceq* Create(uint32_t style);
    // Sizes the frame around the laid-out content box by its style and moves the content or the frame so that
    // the content sits inside (see frame.cpp).
    static void Stretch(ceqn* equation, ceq* node, ceq* content);
    // The horizontal extent of a regular polygon of n vertices on radius r, the first at start + step; 0 for n < 1.
    static int32_t PolygonExtent(int32_t r, double start, int32_t n);
    ceq* ReadTemplate(ceqn_import_mgr* reader, myclassarray<mystring>* params, uint32_t sizeIndex) const override;
    ceq* Write(ceqn_export_mgr* writer, mystring* out, ceq* node) const override;
    // Draws the frame's sides or outline into its placed box; a style it does not know is shown by a red marker.
    void Draw(Canvas* dc, ceqn_draw* context, ceqn_editor* editor, ceq* node) const override;
    // Paints the inside of the frame in its background colour (ids below 2 or missing from the colour table: no
    // fill), before the template's children are drawn. The template's box is in drawing coordinates, the frame's
    // box still relative to it. Styles above 15 are not filled.
    static void DrawFill(Canvas* dc, ceqn_draw* context, ceqn_editor* editor, const ceq* tmpl, const ceq* node);
};
