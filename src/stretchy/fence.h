// Fences assembled from glyph pieces or drawn as one sized glyph: parentheses, brackets, braces, floors, ceilings, white and open brackets, and the fallback fence. Node kind 7; the subtype is the stretchy number.
#pragma once

#include <cstdint>

#include "model/element.h"

class Canvas;
class ceqn_draw;

namespace stretchy {
// Draws a fitted fence of subtypes 3-8, 11-14, 33, 34, 39, 40 or the fallback fence into its placed box: the chosen
// design stretched to the box, or the pieces across it, in the node's colour. Other nodes draw nothing.
void DrawFence(Canvas& dc, ceqn_draw& context, ceqn& eq, const ceq* node);
}  // namespace stretchy

// Stretchy number 3.
class cvariable_lparen : public ceqn_element {
public:
    static const cvariable_lparen instance;
    static ceq* Create();
    // Fits the fence to the template's laid-out content box (see fence.cpp).
    static void Stretch(ceqn* equation, ceq* node, ceq* content);
    ceq* ReadTemplate(ceqn_import_mgr* reader, myclassarray<mystring>* params, uint32_t sizeIndex) const override;
    ceq* Write(ceqn_export_mgr* writer, mystring* out, ceq* node) const override;
    void Draw(Canvas* dc, ceqn_draw* context, ceqn_editor* editor, ceq* node) const override;
};

// Stretchy number 4.
class cvariable_rparen : public ceqn_element {
public:
    static const cvariable_rparen instance;
    static ceq* Create();
    // Fits the fence to the template's laid-out content box (see fence.cpp).
    static void Stretch(ceqn* equation, ceq* node, ceq* content);
    ceq* ReadTemplate(ceqn_import_mgr* reader, myclassarray<mystring>* params, uint32_t sizeIndex) const override;
    ceq* Write(ceqn_export_mgr* writer, mystring* out, ceq* node) const override;
    void Draw(Canvas* dc, ceqn_draw* context, ceqn_editor* editor, ceq* node) const override;
};

// Stretchy number 5.
class cvariable_lbracket : public ceqn_element {
public:
    static const cvariable_lbracket instance;
    static ceq* Create();
    // Fits the fence to the template's laid-out content box (see fence.cpp).
    static void Stretch(ceqn* equation, ceq* node, ceq* content);
    ceq* ReadTemplate(ceqn_import_mgr* reader, myclassarray<mystring>* params, uint32_t sizeIndex) const override;
    ceq* Write(ceqn_export_mgr* writer, mystring* out, ceq* node) const override;
    void Draw(Canvas* dc, ceqn_draw* context, ceqn_editor* editor, ceq* node) const override;
};

// Stretchy number 6.
class cvariable_rbracket : public ceqn_element {
public:
    static const cvariable_rbracket instance;
    static ceq* Create();
    // Fits the fence to the template's laid-out content box (see fence.cpp).
    static void Stretch(ceqn* equation, ceq* node, ceq* content);
    ceq* ReadTemplate(ceqn_import_mgr* reader, myclassarray<mystring>* params, uint32_t sizeIndex) const override;
    ceq* Write(ceqn_export_mgr* writer, mystring* out, ceq* node) const override;
    void Draw(Canvas* dc, ceqn_draw* context, ceqn_editor* editor, ceq* node) const override;
};

// Stretchy number 7.
class cvariable_lbrace : public ceqn_element {
public:
    static const cvariable_lbrace instance;
    static ceq* Create();
    // Fits the fence to the template's laid-out content box (see fence.cpp).
    static void Stretch(ceqn* equation, ceq* node, ceq* content);
    ceq* ReadTemplate(ceqn_import_mgr* reader, myclassarray<mystring>* params, uint32_t sizeIndex) const override;
    ceq* Write(ceqn_export_mgr* writer, mystring* out, ceq* node) const override;
    void Draw(Canvas* dc, ceqn_draw* context, ceqn_editor* editor, ceq* node) const override;
};

// Stretchy number 8.
class cvariable_rbrace : public ceqn_element {
public:
    static const cvariable_rbrace instance;
    static ceq* Create();
    // Fits the fence to the template's laid-out content box (see fence.cpp).
    static void Stretch(ceqn* equation, ceq* node, ceq* content);
    ceq* ReadTemplate(ceqn_import_mgr* reader, myclassarray<mystring>* params, uint32_t sizeIndex) const override;
    ceq* Write(ceqn_export_mgr* writer, mystring* out, ceq* node) const override;
    void Draw(Canvas* dc, ceqn_draw* context, ceqn_editor* editor, ceq* node) const override;
};

// Stretchy number 11.
class cvariable_lfloor : public ceqn_element {
public:
    static const cvariable_lfloor instance;
    static ceq* Create();
    // Fits the fence to the template's laid-out content box (see fence.cpp).
    static void Stretch(ceqn* equation, ceq* node, ceq* content);
    ceq* ReadTemplate(ceqn_import_mgr* reader, myclassarray<mystring>* params, uint32_t sizeIndex) const override;
    ceq* Write(ceqn_export_mgr* writer, mystring* out, ceq* node) const override;
    void Draw(Canvas* dc, ceqn_draw* context, ceqn_editor* editor, ceq* node) const override;
};

// Stretchy number 12.
class cvariable_rfloor : public ceqn_element {
public:
    static const cvariable_rfloor instance;
    static ceq* Create();
    // Fits the fence to the template's laid-out content box (see fence.cpp).
    static void Stretch(ceqn* equation, ceq* node, ceq* content);
    ceq* ReadTemplate(ceqn_import_mgr* reader, myclassarray<mystring>* params, uint32_t sizeIndex) const override;
    ceq* Write(ceqn_export_mgr* writer, mystring* out, ceq* node) const override;
    void Draw(Canvas* dc, ceqn_draw* context, ceqn_editor* editor, ceq* node) const override;
};

// Stretchy number 13.
class cvariable_lceil : public ceqn_element {
public:
    static const cvariable_lceil instance;
    static ceq* Create();
    // Fits the fence to the template's laid-out content box (see fence.cpp).
    static void Stretch(ceqn* equation, ceq* node, ceq* content);
    ceq* ReadTemplate(ceqn_import_mgr* reader, myclassarray<mystring>* params, uint32_t sizeIndex) const override;
    ceq* Write(ceqn_export_mgr* writer, mystring* out, ceq* node) const override;
    void Draw(Canvas* dc, ceqn_draw* context, ceqn_editor* editor, ceq* node) const override;
};

// Stretchy number 14.
class cvariable_rceil : public ceqn_element {
public:
    static const cvariable_rceil instance;
    static ceq* Create();
    // Fits the fence to the template's laid-out content box (see fence.cpp).
    static void Stretch(ceqn* equation, ceq* node, ceq* content);
    ceq* ReadTemplate(ceqn_import_mgr* reader, myclassarray<mystring>* params, uint32_t sizeIndex) const override;
    ceq* Write(ceqn_export_mgr* writer, mystring* out, ceq* node) const override;
    void Draw(Canvas* dc, ceqn_draw* context, ceqn_editor* editor, ceq* node) const override;
};

// Stretchy number 33.
class cvariable_lbbracket : public ceqn_element {
public:
    static const cvariable_lbbracket instance;
    static ceq* Create();
    // Fits the fence to the template's laid-out content box (see fence.cpp).
    static void Stretch(ceqn* equation, ceq* node, ceq* content);
    ceq* ReadTemplate(ceqn_import_mgr* reader, myclassarray<mystring>* params, uint32_t sizeIndex) const override;
    ceq* Write(ceqn_export_mgr* writer, mystring* out, ceq* node) const override;
    void Draw(Canvas* dc, ceqn_draw* context, ceqn_editor* editor, ceq* node) const override;
};

// Stretchy number 34.
class cvariable_rbbracket : public ceqn_element {
public:
    static const cvariable_rbbracket instance;
    static ceq* Create();
    // Fits the fence to the template's laid-out content box (see fence.cpp).
    static void Stretch(ceqn* equation, ceq* node, ceq* content);
    ceq* ReadTemplate(ceqn_import_mgr* reader, myclassarray<mystring>* params, uint32_t sizeIndex) const override;
    ceq* Write(ceqn_export_mgr* writer, mystring* out, ceq* node) const override;
    void Draw(Canvas* dc, ceqn_draw* context, ceqn_editor* editor, ceq* node) const override;
};

// Stretchy number 39.
class cvariable_lopenbracket : public ceqn_element {
public:
    static const cvariable_lopenbracket instance;
    static ceq* Create();
    // Fits the fence to the template's laid-out content box (see fence.cpp).
    static void Stretch(ceqn* equation, ceq* node, ceq* content);
    ceq* ReadTemplate(ceqn_import_mgr* reader, myclassarray<mystring>* params, uint32_t sizeIndex) const override;
    ceq* Write(ceqn_export_mgr* writer, mystring* out, ceq* node) const override;
    void Draw(Canvas* dc, ceqn_draw* context, ceqn_editor* editor, ceq* node) const override;
};

// Stretchy number 40.
class cvariable_ropenbracket : public ceqn_element {
public:
    static const cvariable_ropenbracket instance;
    static ceq* Create();
    // Fits the fence to the template's laid-out content box (see fence.cpp).
    static void Stretch(ceqn* equation, ceq* node, ceq* content);
    ceq* ReadTemplate(ceqn_import_mgr* reader, myclassarray<mystring>* params, uint32_t sizeIndex) const override;
    ceq* Write(ceqn_export_mgr* writer, mystring* out, ceq* node) const override;
    void Draw(Canvas* dc, ceqn_draw* context, ceqn_editor* editor, ceq* node) const override;
};

// Table entry 70: the fallback fence, whose nodes carry subtype -1.
class cvariable_unknown : public ceqn_element {
public:
    static const cvariable_unknown instance;
    static ceq* Create();
    // Fits the fence to the template's laid-out content box (see fence.cpp).
    static void Stretch(ceqn* equation, ceq* node, ceq* content);
    ceq* ReadTemplate(ceqn_import_mgr* reader, myclassarray<mystring>* params, uint32_t sizeIndex) const override;
    ceq* Write(ceqn_export_mgr* writer, mystring* out, ceq* node) const override;
    void Draw(Canvas* dc, ceqn_draw* context, ceqn_editor* editor, ceq* node) const override;
};
