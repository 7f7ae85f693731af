// Diagonal strokes and the cross-out. Node kind 7; the subtype is the stretchy number.
#pragma once

#include <cstdint>

#include "model/element.h"

// Stretchy number 21.
class cvariable_slash : public ceqn_element {
public:
    // The one shared object of this class. It can only be declared here, where the class is still
    // incomplete; the definition is in variable_table.cpp, which also lists its address at index
    // 21.
    static const cvariable_slash instance;
    void Draw(Canvas* dc, ceqn_draw* context, ceqn_editor* editor, ceq* node) const override;
    // The new node has thickness 0 in its parameter and no info record. Until a thickness is set,
    // it draws one pixel wide.
    static ceq* Create();
    ceq* ReadTemplate(ceqn_import_mgr* reader, myclassarray<mystring>* params, uint32_t sizeIndex) const override;
    // Appends "(21)" and returns the node after this one. The thickness is not written.
    ceq* Write(ceqn_export_mgr* writer, mystring* out, ceq* node) const override;
};

// Stretchy number 36.
class cvariable_backslash : public ceqn_element {
public:
    static const cvariable_backslash instance;
    void Draw(Canvas* dc, ceqn_draw* context, ceqn_editor* editor, ceq* node) const override;
    static ceq* Create();
    // Ignores the parameter list, so the node comes back with thickness 0 whatever the text holds.
    ceq* ReadTemplate(ceqn_import_mgr* reader, myclassarray<mystring>* params, uint32_t sizeIndex) const override;
    ceq* Write(ceqn_export_mgr* writer, mystring* out, ceq* node) const override;
};

// Stretchy number 37.
class cvariable_cross : public ceqn_element {
public:
    static const cvariable_cross instance;
    void Draw(Canvas* dc, ceqn_draw* context, ceqn_editor* editor, ceq* node) const override;
    // One node stands for both strokes, so they share a single thickness and box.
    static ceq* Create();
    ceq* ReadTemplate(ceqn_import_mgr* reader, myclassarray<mystring>* params, uint32_t sizeIndex) const override;
    ceq* Write(ceqn_export_mgr* writer, mystring* out, ceq* node) const override;
};
