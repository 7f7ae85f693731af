// The Draw slots reached through the handler table: every line-built and glyph-built class draws its fitted node
// in both forms and leaves the canvas as it found it; nothing is drawn without an equation.
#include "model/element.h"
#include "stretchy/division.h"
#include "stretchy/horizontal.h"
#include "stretchy/integral.h"
#include "stretchy/radical.h"
#include "stretchy_fixture.h"

namespace stretchy_test {
namespace QX_TEST_FILE {
namespace {

using Op = CanvasRecord::Op;

TEST_F(StretchyTest, HandlerTableDrawsEveryFittedClass) {
    SetSpacing(68, cunit::kPercent, 0.0f);
    const uint32_t subtypes[] = {0, 1, 2, 15, 16, 17, 18, 19, 20, 21, 23, 25, 32, 35, 36, 37, 41, 42, 43, 44, 55, 56,
                                 58, 60, 61, 62};
    for (uint32_t subtype : subtypes) {
        const bool glyphBuilt = (subtype >= 15 && subtype <= 20) || subtype == 41 || subtype == 42;
        const bool integral = subtype == 1 || subtype == 2 || subtype == 43 || subtype == 44;
        ceq* n = Symbol(subtype, 0, glyphBuilt || integral);
        ceq* content = Box({0, 0, 40, 30}, 2, 30, 22, true);
        switch (subtype) {
            case 0: cvariable_sqrt::Stretch(&eq_, n, content); break;
            case 62: cvariable_rsqrt::Stretch(&eq_, n, content); break;
            case 32: cvariable_division::Stretch(&eq_, n, content, 0, 5); break;
            case 35: cvariable_rdivision::Stretch(&eq_, n, content, 0, 0, 5); break;
            case 23: cvariable_horizontal_line::Stretch(&eq_, n, 40, 2); break;
            case 58: cvariable_horizontal_triple_line::Stretch(&eq_, n, 40, 2); break;
            case 25: cvariable_horizontal_double_line::Stretch(&eq_, n, 40, 2); break;
            case 1: case 2: case 43: case 44: cvariable_integral::Stretch(&eq_, n, content); break;
            case 15: cvariable_overbrace::Stretch(&eq_, n, content); break;
            case 16: cvariable_underbrace::Stretch(&eq_, n, content); break;
            case 17: cvariable_overbracket::Stretch(&eq_, n, content); break;
            case 18: cvariable_underbracket::Stretch(&eq_, n, content); break;
            case 19: cvariable_overparen::Stretch(&eq_, n, content); break;
            case 20: cvariable_underparen::Stretch(&eq_, n, content); break;
            case 41: cvariable_overtilde::Stretch(&eq_, n, content); break;
            case 42: cvariable_overhat::Stretch(&eq_, n, content); break;
            default: n->box.Set(0, 0, 40, 30); n->param = 2; break;  // the owner sizes strokes and angle signs
        }
        if (subtype == 60 || subtype == 61) {
            n->box.Set(0, 0, 40, 6);
            n->param = 2;
        }
        n->box.Offset(20, 30);
        const ceqn_element* handler = ceqn::GetVariableHandler(subtype);
        for (bool container : {false, true}) {
            context_.SetDrawingForOle(container);
            dc_.Clear();
            const CanvasState before(dc_);
            handler->Draw(&dc_, &context_, &eq_, n);
            EXPECT_EQ(CanvasState(dc_), before) << subtype;
            EXPECT_FALSE(dc_.Records().empty()) << subtype << (container ? " container" : " screen");
            if (container && !glyphBuilt && !integral) {
                // Line shapes stroke lines and fill nothing for a container (the division glyph aside).
                EXPECT_TRUE(dc_.Of(Op::FillPath).empty()) << subtype;
                EXPECT_TRUE(dc_.Of(Op::Polygon).empty()) << subtype;
            }
        }
        dc_.Clear();
        handler->Draw(&dc_, &context_, nullptr, n);
        handler->Draw(&dc_, &context_, &eq_, nullptr);
        handler->Draw(nullptr, &context_, &eq_, n);
        EXPECT_TRUE(dc_.Records().empty()) << subtype;
    }
    // The vertical arrows (fences in files from other programs) draw one outline in their box, a polygon for an
    // embedding container.
    for (uint32_t subtype : {26u, 27u, 28u}) {
        ceq* n = Symbol(subtype);
        n->box.Set(20, 30, 26, 90);
        for (bool container : {false, true}) {
            context_.SetDrawingForOle(container);
            dc_.Clear();
            const CanvasState before(dc_);
            ceqn::GetVariableHandler(subtype)->Draw(&dc_, &context_, &eq_, n);
            EXPECT_EQ(CanvasState(dc_), before) << subtype;
            EXPECT_EQ(dc_.Of(Op::Polygon).size(), 1u) << subtype << (container ? " container" : " screen");
        }
    }
    dc_.Clear();
    context_.SetDrawingForOle(false);
    // The invisible rule keeps the empty Draw.
    ceq* n = Symbol(59);
    n->box.Set(0, 0, 40, 3);
    n->param = 3;
    ceqn::GetVariableHandler(59)->Draw(&dc_, &context_, &eq_, n);
    EXPECT_TRUE(dc_.Records().empty());
}

}  // namespace
}  // namespace QX_TEST_FILE
}  // namespace stretchy_test
