// Harpoons and stacked arrow and harpoon pairs. Node kind 7; the subtype is the stretchy number.
#pragma once

#include <cstdint>

#include "model/element.h"

class Canvas;
class ceqn_draw;

namespace stretchy {
// Draws a sized harpoon (51-54) or stacked pair (45-50) into its placed box: one outline per row, a stroked and
// filled path on the screen, a polygon for an embedding container.
void DrawHarpoon(Canvas& dc, ceqn& eq, const ceq* node, bool forContainer);
}  // namespace stretchy

// Stretchy number 45.
class cvariable_sright_lleft_arrows : public ceqn_element {
public:
    static const cvariable_sright_lleft_arrows instance;
    static ceq* Create();
    // Sizes the symbol to the length its template wants, in layout units (see arrow.cpp).
    static void Stretch(ceqn* equation, ceq* node, uint32_t length);
    ceq* ReadTemplate(ceqn_import_mgr* reader, myclassarray<mystring>* params, uint32_t sizeIndex) const override;
    ceq* Write(ceqn_export_mgr* writer, mystring* out, ceq* node) const override;
    void Draw(Canvas* dc, ceqn_draw* context, ceqn_editor* editor, ceq* node) const override;
};

// Stretchy number 46.
class cvariable_lright_sleft_arrows : public ceqn_element {
public:
    static const cvariable_lright_sleft_arrows instance;
    static ceq* Create();
    // Sizes the symbol to the length its template wants, in layout units (see arrow.cpp).
    static void Stretch(ceqn* equation, ceq* node, uint32_t length);
    ceq* ReadTemplate(ceqn_import_mgr* reader, myclassarray<mystring>* params, uint32_t sizeIndex) const override;
    ceq* Write(ceqn_export_mgr* writer, mystring* out, ceq* node) const override;
    void Draw(Canvas* dc, ceqn_draw* context, ceqn_editor* editor, ceq* node) const override;
};

// Stretchy number 47.
class cvariable_lright_lleft_arrows : public ceqn_element {
public:
    static const cvariable_lright_lleft_arrows instance;
    static ceq* Create();
    // Sizes the symbol to the length its template wants, in layout units (see arrow.cpp).
    static void Stretch(ceqn* equation, ceq* node, uint32_t length);
    ceq* ReadTemplate(ceqn_import_mgr* reader, myclassarray<mystring>* params, uint32_t sizeIndex) const override;
    ceq* Write(ceqn_export_mgr* writer, mystring* out, ceq* node) const override;
    void Draw(Canvas* dc, ceqn_draw* context, ceqn_editor* editor, ceq* node) const override;
};

// Stretchy number 48.
class cvariable_sright_lleft_harpoons : public ceqn_element {
public:
    static const cvariable_sright_lleft_harpoons instance;
    static ceq* Create();
    // Sizes the symbol to the length its template wants, in layout units (see arrow.cpp).
    static void Stretch(ceqn* equation, ceq* node, uint32_t length);
    ceq* ReadTemplate(ceqn_import_mgr* reader, myclassarray<mystring>* params, uint32_t sizeIndex) const override;
    ceq* Write(ceqn_export_mgr* writer, mystring* out, ceq* node) const override;
    void Draw(Canvas* dc, ceqn_draw* context, ceqn_editor* editor, ceq* node) const override;
};

// Stretchy number 49.
class cvariable_lright_sleft_harpoons : public ceqn_element {
public:
    static const cvariable_lright_sleft_harpoons instance;
    static ceq* Create();
    // Sizes the symbol to the length its template wants, in layout units (see arrow.cpp).
    static void Stretch(ceqn* equation, ceq* node, uint32_t length);
    ceq* ReadTemplate(ceqn_import_mgr* reader, myclassarray<mystring>* params, uint32_t sizeIndex) const override;
    ceq* Write(ceqn_export_mgr* writer, mystring* out, ceq* node) const override;
    void Draw(Canvas* dc, ceqn_draw* context, ceqn_editor* editor, ceq* node) const override;
};

// Stretchy number 50.
class cvariable_lright_lleft_harpoons : public ceqn_element {
public:
    static const cvariable_lright_lleft_harpoons instance;
    static ceq* Create();
    // Sizes the symbol to the length its template wants, in layout units (see arrow.cpp).
    static void Stretch(ceqn* equation, ceq* node, uint32_t length);
    ceq* ReadTemplate(ceqn_import_mgr* reader, myclassarray<mystring>* params, uint32_t sizeIndex) const override;
    ceq* Write(ceqn_export_mgr* writer, mystring* out, ceq* node) const override;
    void Draw(Canvas* dc, ceqn_draw* context, ceqn_editor* editor, ceq* node) const override;
};

// Stretchy number 51.
class cvariable_left_harpoon_up : public ceqn_element {
public:
    static const cvariable_left_harpoon_up instance;
    static ceq* Create();
    // Sizes the symbol to the length its template wants, in layout units (see arrow.cpp).
    static void Stretch(ceqn* equation, ceq* node, uint32_t length);
    ceq* ReadTemplate(ceqn_import_mgr* reader, myclassarray<mystring>* params, uint32_t sizeIndex) const override;
    ceq* Write(ceqn_export_mgr* writer, mystring* out, ceq* node) const override;
    void Draw(Canvas* dc, ceqn_draw* context, ceqn_editor* editor, ceq* node) const override;
};

// Stretchy number 52.
class cvariable_left_harpoon_down : public ceqn_element {
public:
    static const cvariable_left_harpoon_down instance;
    static ceq* Create();
    // Sizes the symbol to the length its template wants, in layout units (see arrow.cpp).
    static void Stretch(ceqn* equation, ceq* node, uint32_t length);
    ceq* ReadTemplate(ceqn_import_mgr* reader, myclassarray<mystring>* params, uint32_t sizeIndex) const override;
    ceq* Write(ceqn_export_mgr* writer, mystring* out, ceq* node) const override;
    void Draw(Canvas* dc, ceqn_draw* context, ceqn_editor* editor, ceq* node) const override;
};

// Stretchy number 53.
class cvariable_right_harpoon_up : public ceqn_element {
public:
    static const cvariable_right_harpoon_up instance;
    static ceq* Create();
    // Sizes the symbol to the length its template wants, in layout units (see arrow.cpp).
    static void Stretch(ceqn* equation, ceq* node, uint32_t length);
    ceq* ReadTemplate(ceqn_import_mgr* reader, myclassarray<mystring>* params, uint32_t sizeIndex) const override;
    ceq* Write(ceqn_export_mgr* writer, mystring* out, ceq* node) const override;
    void Draw(Canvas* dc, ceqn_draw* context, ceqn_editor* editor, ceq* node) const override;
};

// Stretchy number 54.
class cvariable_right_harpoon_down : public ceqn_element {
public:
    static const cvariable_right_harpoon_down instance;
    static ceq* Create();
    // Sizes the symbol to the length its template wants, in layout units (see arrow.cpp).
    static void Stretch(ceqn* equation, ceq* node, uint32_t length);
    ceq* ReadTemplate(ceqn_import_mgr* reader, myclassarray<mystring>* params, uint32_t sizeIndex) const override;
    ceq* Write(ceqn_export_mgr* writer, mystring* out, ceq* node) const override;
    void Draw(Canvas* dc, ceqn_draw* context, ceqn_editor* editor, ceq* node) const override;
};
