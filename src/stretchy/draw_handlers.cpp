// The Draw slots of the line-built and glyph-built stretchy handlers: each takes the equation from the editor the
// drawing context draws for and whether the picture is made for an embedding container, and draws the node.
#include "editing/ceqn_editor.h"
#include "elements/ceqn_draw.h"
#include "stretchy/division.h"
#include "stretchy/horizontal.h"
#include "stretchy/integral.h"
#include "stretchy/radical.h"
#include "stretchy/stretch_draw.h"
#include "stretchy/stroke.h"

namespace {

// Nothing is drawn without a canvas, a context, an equation or a node.
bool Ready(Canvas* dc, ceqn_draw* context, ceqn_editor* editor, ceq* node) {
    // The handlers turn these pointers into references and ask the context for its container flag,
    // so this test has to pass before the call's arguments are worked out. A failed test draws
    // nothing and reports nothing.
    return dc != nullptr && context != nullptr && editor != nullptr && node != nullptr;
}

}  // namespace

// For routines that need no drawing context beyond the container flag. The macro adds the stretchy
// namespace itself and passes the editor as the equation, so a routine named here must live in
// that namespace and take canvas, equation, node and flag in this order. The uses must stand at
// global scope, because the body is defined as a member of cls.
#define QX_LINE_DRAW(cls, routine)                                                                \
    void cls::Draw(Canvas* dc, ceqn_draw* context, ceqn_editor* editor, ceq* node) const {        \
        if (Ready(dc, context, editor, node)) {                                                   \
            stretchy::routine(*dc, *editor, node, context->IsDrawingForOle());                    \
        }                                                                                         \
    }

// Classes that share a routine produce identical calls, so any difference between them, such as
// one, two or three rules, has to come from the node and not from the handler. The second macro
// below serves routines that also draw glyphs through the context. Its argument is a whole
// expression that uses the names dc, context, editor and node from the generated body, so renaming
// a parameter there breaks each use. The horizontal symbols are not told whether the picture is
// for a container; the division signs and integrals are.
QX_LINE_DRAW(cvariable_slash, DrawSlash)
QX_LINE_DRAW(cvariable_backslash, DrawBackslash)
QX_LINE_DRAW(cvariable_cross, DrawCross)
QX_LINE_DRAW(cvariable_horizontal_line, DrawRule)
QX_LINE_DRAW(cvariable_horizontal_double_line, DrawRule)
QX_LINE_DRAW(cvariable_horizontal_triple_line, DrawRule)
QX_LINE_DRAW(cvariable_sqrt, DrawRadical)
QX_LINE_DRAW(cvariable_rsqrt, DrawRadical)
QX_LINE_DRAW(cvariable_angle_division, DrawAngleDivision)
QX_LINE_DRAW(cvariable_angle_division_variable, DrawAngleDivision)

#undef QX_LINE_DRAW

#define QX_CONTEXT_DRAW(cls, call)                                                                \
    void cls::Draw(Canvas* dc, ceqn_draw* context, ceqn_editor* editor, ceq* node) const {        \
        if (Ready(dc, context, editor, node)) {                                                   \
            call;                                                                                 \
        }                                                                                         \
    }

QX_CONTEXT_DRAW(cvariable_division, stretchy::DrawDivision(*dc, *context, *editor, node, context->IsDrawingForOle()))
QX_CONTEXT_DRAW(cvariable_rdivision, stretchy::DrawDivision(*dc, *context, *editor, node, context->IsDrawingForOle()))
QX_CONTEXT_DRAW(cvariable_overbrace, stretchy::DrawHorizontalSymbol(*dc, *context, *editor, node))
QX_CONTEXT_DRAW(cvariable_underbrace, stretchy::DrawHorizontalSymbol(*dc, *context, *editor, node))
QX_CONTEXT_DRAW(cvariable_overbracket, stretchy::DrawHorizontalSymbol(*dc, *context, *editor, node))
QX_CONTEXT_DRAW(cvariable_underbracket, stretchy::DrawHorizontalSymbol(*dc, *context, *editor, node))
QX_CONTEXT_DRAW(cvariable_overparen, stretchy::DrawHorizontalSymbol(*dc, *context, *editor, node))
QX_CONTEXT_DRAW(cvariable_underparen, stretchy::DrawHorizontalSymbol(*dc, *context, *editor, node))
QX_CONTEXT_DRAW(cvariable_overtilde, stretchy::DrawHorizontalSymbol(*dc, *context, *editor, node))
QX_CONTEXT_DRAW(cvariable_overhat, stretchy::DrawHorizontalSymbol(*dc, *context, *editor, node))
QX_CONTEXT_DRAW(cvariable_integral, stretchy::DrawIntegral(*dc, *context, *editor, node, context->IsDrawingForOle()))
QX_CONTEXT_DRAW(cvariable_ointegral, stretchy::DrawIntegral(*dc, *context, *editor, node, context->IsDrawingForOle()))
QX_CONTEXT_DRAW(cvariable_oint_arrow_r,
                stretchy::DrawIntegral(*dc, *context, *editor, node, context->IsDrawingForOle()))
QX_CONTEXT_DRAW(cvariable_oint_arrow_l,
                stretchy::DrawIntegral(*dc, *context, *editor, node, context->IsDrawingForOle()))

#undef QX_CONTEXT_DRAW
