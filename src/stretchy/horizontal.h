// Horizontal bars, braces, brackets, parentheses, hats and tildes. Node kind 7; the subtype is the stretchy number.
#pragma once

#include <cstdint>

#include "model/element.h"

class ceq;
class ceqn;

// Stretchy number 15.
class cvariable_overbrace : public ceqn_element {
public:
    static const cvariable_overbrace instance;
    void Draw(Canvas* dc, ceqn_draw* context, ceqn_editor* editor, ceq* node) const override;
    static ceq* Create();
    ceq* ReadTemplate(ceqn_import_mgr* reader, myclassarray<mystring>* params, uint32_t sizeIndex) const override;
    ceq* Write(ceqn_export_mgr* writer, mystring* out, ceq* node) const override;
    // Fits the symbol to the width of the laid-out content box.
    static void Stretch(ceqn* equation, ceq* node, ceq* content);
};

// Stretchy number 16.
class cvariable_underbrace : public ceqn_element {
public:
    static const cvariable_underbrace instance;
    void Draw(Canvas* dc, ceqn_draw* context, ceqn_editor* editor, ceq* node) const override;
    static ceq* Create();
    ceq* ReadTemplate(ceqn_import_mgr* reader, myclassarray<mystring>* params, uint32_t sizeIndex) const override;
    ceq* Write(ceqn_export_mgr* writer, mystring* out, ceq* node) const override;
    // Fits the symbol to the width of the laid-out content box.
    static void Stretch(ceqn* equation, ceq* node, ceq* content);
};

// Stretchy number 17.
class cvariable_overbracket : public ceqn_element {
public:
    static const cvariable_overbracket instance;
    void Draw(Canvas* dc, ceqn_draw* context, ceqn_editor* editor, ceq* node) const override;
    static ceq* Create();
    ceq* ReadTemplate(ceqn_import_mgr* reader, myclassarray<mystring>* params, uint32_t sizeIndex) const override;
    ceq* Write(ceqn_export_mgr* writer, mystring* out, ceq* node) const override;
    // Fits the symbol to the width of the laid-out content box.
    static void Stretch(ceqn* equation, ceq* node, ceq* content);
};

// Stretchy number 18.
class cvariable_underbracket : public ceqn_element {
public:
    static const cvariable_underbracket instance;
    void Draw(Canvas* dc, ceqn_draw* context, ceqn_editor* editor, ceq* node) const override;
    static ceq* Create();
    ceq* ReadTemplate(ceqn_import_mgr* reader, myclassarray<mystring>* params, uint32_t sizeIndex) const override;
    ceq* Write(ceqn_export_mgr* writer, mystring* out, ceq* node) const override;
    // Fits the symbol to the width of the laid-out content box.
    static void Stretch(ceqn* equation, ceq* node, ceq* content);
};

// Stretchy number 19.
class cvariable_overparen : public ceqn_element {
public:
    static const cvariable_overparen instance;
    void Draw(Canvas* dc, ceqn_draw* context, ceqn_editor* editor, ceq* node) const override;
    static ceq* Create();
    ceq* ReadTemplate(ceqn_import_mgr* reader, myclassarray<mystring>* params, uint32_t sizeIndex) const override;
    ceq* Write(ceqn_export_mgr* writer, mystring* out, ceq* node) const override;
    // Fits the symbol to the width of the laid-out content box.
    static void Stretch(ceqn* equation, ceq* node, ceq* content);
};

// Stretchy number 20.
class cvariable_underparen : public ceqn_element {
public:
    static const cvariable_underparen instance;
    void Draw(Canvas* dc, ceqn_draw* context, ceqn_editor* editor, ceq* node) const override;
    static ceq* Create();
    ceq* ReadTemplate(ceqn_import_mgr* reader, myclassarray<mystring>* params, uint32_t sizeIndex) const override;
    ceq* Write(ceqn_export_mgr* writer, mystring* out, ceq* node) const override;
    // Fits the symbol to the width of the laid-out content box.
    static void Stretch(ceqn* equation, ceq* node, ceq* content);
};

// Stretchy number 23.
class cvariable_horizontal_line : public ceqn_element {
public:
    static const cvariable_horizontal_line instance;
    void Draw(Canvas* dc, ceqn_draw* context, ceqn_editor* editor, ceq* node) const override;
    static ceq* Create();
    ceq* ReadTemplate(ceqn_import_mgr* reader, myclassarray<mystring>* params, uint32_t sizeIndex) const override;
    ceq* Write(ceqn_export_mgr* writer, mystring* out, ceq* node) const override;
    // Sizes the rule to width x thickness (layout units); see horizontal.cpp.
    static void Stretch(ceqn* equation, ceq* node, int32_t width, int32_t thickness);
};

// Stretchy number 25; table entries 60 and 61 are this object too.
class cvariable_horizontal_double_line : public ceqn_element {
public:
    static const cvariable_horizontal_double_line instance;
    void Draw(Canvas* dc, ceqn_draw* context, ceqn_editor* editor, ceq* node) const override;
    static ceq* Create();
    ceq* ReadTemplate(ceqn_import_mgr* reader, myclassarray<mystring>* params, uint32_t sizeIndex) const override;
    ceq* Write(ceqn_export_mgr* writer, mystring* out, ceq* node) const override;
    // Sizes the rule to width x thickness (layout units); see horizontal.cpp.
    static void Stretch(ceqn* equation, ceq* node, int32_t width, int32_t thickness);
};

// Stretchy number 41.
class cvariable_overtilde : public ceqn_element {
public:
    static const cvariable_overtilde instance;
    void Draw(Canvas* dc, ceqn_draw* context, ceqn_editor* editor, ceq* node) const override;
    static ceq* Create();
    ceq* ReadTemplate(ceqn_import_mgr* reader, myclassarray<mystring>* params, uint32_t sizeIndex) const override;
    ceq* Write(ceqn_export_mgr* writer, mystring* out, ceq* node) const override;
    // Fits the symbol to the width of the laid-out content box.
    static void Stretch(ceqn* equation, ceq* node, ceq* content);
};

// Stretchy number 42.
class cvariable_overhat : public ceqn_element {
public:
    static const cvariable_overhat instance;
    void Draw(Canvas* dc, ceqn_draw* context, ceqn_editor* editor, ceq* node) const override;
    static ceq* Create();
    ceq* ReadTemplate(ceqn_import_mgr* reader, myclassarray<mystring>* params, uint32_t sizeIndex) const override;
    ceq* Write(ceqn_export_mgr* writer, mystring* out, ceq* node) const override;
    // Fits the symbol to the width of the laid-out content box.
    static void Stretch(ceqn* equation, ceq* node, ceq* content);
};

// Stretchy number 58.
class cvariable_horizontal_triple_line : public ceqn_element {
public:
    static const cvariable_horizontal_triple_line instance;
    void Draw(Canvas* dc, ceqn_draw* context, ceqn_editor* editor, ceq* node) const override;
    static ceq* Create();
    ceq* ReadTemplate(ceqn_import_mgr* reader, myclassarray<mystring>* params, uint32_t sizeIndex) const override;
    ceq* Write(ceqn_export_mgr* writer, mystring* out, ceq* node) const override;
    // Sizes the rule to width x thickness (layout units); see horizontal.cpp.
    static void Stretch(ceqn* equation, ceq* node, int32_t width, int32_t thickness);
};

// Stretchy number 59.
class cvariable_horizontal_transparent_line : public ceqn_element {
public:
    static const cvariable_horizontal_transparent_line instance;
    static ceq* Create();
    ceq* ReadTemplate(ceqn_import_mgr* reader, myclassarray<mystring>* params, uint32_t sizeIndex) const override;
    ceq* Write(ceqn_export_mgr* writer, mystring* out, ceq* node) const override;
    // Sizes the rule to width x thickness (layout units); see horizontal.cpp.
    static void Stretch(ceqn* equation, ceq* node, int32_t width, int32_t thickness);
};
