// Whatever the editor's insertion commands build converts to every export notation: each template and element
// that an insertion entry point makes (with the palette's first arguments), every stretchy integral of every form
// and count and every space kind, inserted into a row and typed into, goes through the five conversion entry
// points without an error; the MathML is well-formed XML and pandoc reads every LaTeX text back as math.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "convert_export/export_test_support.h"
#include "editing/caction_blockdelete.h"
#include "editing/editing_fixture.h"
#include "elements/celem_accent.h"
#include "elements/celem_align.h"
#include "elements/celem_char.h"
#include "elements/celem_mathstrut.h"
#include "elements/celem_mathstrut_ascent.h"
#include "elements/celem_mathstrut_descent.h"
#include "elements/celem_mathstrut_h.h"
#include "elements/celem_space.h"
#include "support/run_tool.h"
#include "templates/accent_template.h"
#include "templates/arrow.h"
#include "templates/box_template.h"
#include "templates/division.h"
#include "templates/fence.h"
#include "templates/fraction.h"
#include "templates/horizontal_fence.h"
#include "templates/integral_box.h"
#include "templates/large_operator.h"
#include "templates/matrix.h"
#include "templates/operator_box.h"
#include "templates/over_under_arrow.h"
#include "templates/root.h"
#include "templates/script.h"
#include "templates/under_over.h"
#include "templates/under_over_script.h"

namespace editing_test {
namespace QX_TEST_FILE {
namespace {

using E = ceqn_editor;
using H = ceq_infoholder;
using insert_fn = std::function<bool(E*, H*)>;

// One insertion to try. The name goes into the failure trace, and the function calls one entry
// point with its arguments already fixed. It returns what that entry point returns, true meaning
// that something was inserted.
struct insert_case {
    std::string name;
    insert_fn insert;
};

// Builds the list in three parts: a table of templates and elements, the integrals made by nested
// loops, and the space kinds by number. A new insertion command is covered only once it has an
// entry here.
std::vector<insert_case> Cases() {
    // The entry points take different arguments after the editor and the holder. Each lambda fixes
    // those extras, so the test loop can call every case in the same way.
    std::vector<insert_case> cases = {
        {"fence pair", [](E* e, H* h) { return ctempl_left_right::Insert(e, h, 3, 4); }},
        {"left fence", [](E* e, H* h) { return ctempl_left::Insert(e, h, 3); }},
        {"right fence", [](E* e, H* h) { return ctempl_right::Insert(e, h, 4); }},
        {"upper brace", [](E* e, H* h) { return ctempl_upper_horizontal::Insert(e, h, 15); }},
        {"lower brace", [](E* e, H* h) { return ctempl_lower_horizontal::Insert(e, h, 16); }},
        {"mid bar", [](E* e, H* h) { return ctempl_mid::Insert(e, h, 22); }},
        {"fraction", [](E* e, H* h) { return ctempl_vertical_fraction::Insert(e, h, 23); }},
        {"script fraction", [](E* e, H* h) { return ctempl_script_vertical_fraction::Insert(e, h); }},
        {"diagonal fraction", [](E* e, H* h) { return ctempl_diagonal_fraction::Insert(e, h); }},
        {"script diagonal", [](E* e, H* h) { return ctempl_script_diagonal_fraction::Insert(e, h); }},
        {"slash fraction", [](E* e, H* h) { return ctempl_slash_fraction::Insert(e, h); }},
        {"square root", [](E* e, H* h) { return ctempl_sqrt::Insert(e, h); }},
        {"index root", [](E* e, H* h) { return ctempl_root_of::Insert(e, h); }},
        {"division", [](E* e, H* h) { return ctempl_division::Insert(e, h); }},
        {"division quotient", [](E* e, H* h) { return ctempl_division_quotient::Insert(e, h); }},
        {"sub and super", [](E* e, H* h) { return ctempl_subscript_superscript::Insert(e, h); }},
        {"subscript", [](E* e, H* h) { return ctempl_subscript::Insert(e, h); }},
        {"superscript", [](E* e, H* h) { return ctempl_superscript::Insert(e, h); }},
        {"left sub and super", [](E* e, H* h) { return ctempl_lsubscript_lsuperscript::Insert(e, h); }},
        {"left subscript", [](E* e, H* h) { return ctempl_lsubscript::Insert(e, h); }},
        {"left superscript", [](E* e, H* h) { return ctempl_lsuperscript::Insert(e, h); }},
        {"under and over", [](E* e, H* h) { return ctempl_under_over_script::Insert(e, h); }},
        {"under script", [](E* e, H* h) { return ctempl_under_script::Insert(e, h); }},
        {"over script", [](E* e, H* h) { return ctempl_over_script::Insert(e, h); }},
        {"op sub super", [](E* e, H* h) { return ctempl_op_sub_super::Insert(e, h); }},
        {"op sub", [](E* e, H* h) { return ctempl_op_sub::Insert(e, h); }},
        {"op super", [](E* e, H* h) { return ctempl_op_super::Insert(e, h); }},
        {"op under over", [](E* e, H* h) { return ctempl_op_under_over::Insert(e, h); }},
        {"op under", [](E* e, H* h) { return ctempl_op_under::Insert(e, h); }},
        {"op over", [](E* e, H* h) { return ctempl_op_over::Insert(e, h); }},
        {"operator", [](E* e, H* h) { return ctempl_op_box::Insert(e, h, 450, 1); }},
        {"operator sub", [](E* e, H* h) { return ctempl_op_sub_box::Insert(e, h, 450, 1); }},
        {"operator sub super", [](E* e, H* h) { return ctempl_op_sub_super_box::Insert(e, h, 450, 1); }},
        {"operator under", [](E* e, H* h) { return ctempl_op_under_box::Insert(e, h, 450, 1); }},
        {"operator under over", [](E* e, H* h) { return ctempl_op_under_over_box::Insert(e, h, 450, 1); }},
        {"arrow under over", [](E* e, H* h) { return ctempl_arrow_under_over_box::Insert(e, h, 29); }},
        {"arrow under", [](E* e, H* h) { return ctempl_arrow_under_box::Insert(e, h, 29); }},
        {"arrow over", [](E* e, H* h) { return ctempl_arrow_over_box::Insert(e, h, 29); }},
        {"under arrow", [](E* e, H* h) { return ctempl_underarrow::Insert(e, h, 29); }},
        {"over arrow", [](E* e, H* h) { return ctempl_overarrow::Insert(e, h, 29); }},
        {"under bar", [](E* e, H* h) { return ctempl_under::Insert(e, h, 23); }},
        {"over bar", [](E* e, H* h) { return ctempl_over::Insert(e, h, 15); }},
        {"matrix", [](E* e, H* h) { return ctempl_matrix::Insert(e, h, 2, 3, 1, 0); }},
        {"left accent", [](E* e, H* h) { return ctempl_left_accent::Insert(e, h, 3); }},
        {"upper accent", [](E* e, H* h) { return ctempl_upper_accent::Insert(e, h, 3); }},
        {"right accent", [](E* e, H* h) { return ctempl_right_accent::Insert(e, h, 3); }},
        {"buildrel", [](E* e, H* h) { return ctempl_buildrel::Insert(e, h); }},
        {"negate", [](E* e, H* h) { return ctempl_negate::Insert(e, h, 21); }},
        {"box", [](E* e, H* h) { return ctempl_box::Insert(e, h, 1); }},
        {"slot", [](E* e, H* h) { return ctempl_slot_full::Insert(e, h); }},
        {"symbol slot", [](E* e, H* h) { return ctempl_slot_symbol::Insert(e, h); }},
        {"right square root", [](E* e, H* h) { return ctempl_rsqrt::Insert(e, h); }},
        {"right index root", [](E* e, H* h) { return ctempl_rroot_of::Insert(e, h); }},
        // Elements.
        {"letter", [](E* e, H* h) { return celem_char::InsertChar(e, h, 0, 'x'); }},
        {"digit", [](E* e, H* h) { return celem_char::InsertChar(e, h, 0, '7'); }},
        {"upper half byte", [](E* e, H* h) { return celem_char::InsertChar(e, h, 0, 233); }},
        {"symbol plus", [](E* e, H* h) { return celem_char::InsertChar(e, h, 2, 378); }},
        {"symbol alpha", [](E* e, H* h) { return celem_char::InsertChar(e, h, 2, 57); }},
        {"symbol Gamma", [](E* e, H* h) { return celem_char::InsertChar(e, h, 2, 14); }},
        {"symbol sum", [](E* e, H* h) { return celem_char::InsertChar(e, h, 2, 450); }},
        {"styled letter", [](E* e, H* h) { return celem_char::InsertCharWithStyle(e, h, 'f', 1); }},
        {"alignment mark", [](E* e, H* h) { return celem_align::Insert(e, h); }},
        {"math strut", [](E* e, H* h) { return celem_mathstrut::Insert(e, h); }},
        {"ascent strut", [](E* e, H* h) { return celem_mathstrut_ascent::Insert(e, h); }},
        {"descent strut", [](E* e, H* h) { return celem_mathstrut_descent::Insert(e, h); }},
        {"height strut", [](E* e, H* h) { return celem_mathstrut_h::Insert(e, h, 4); }},
    };
    // Every integral box with every stretchy sign the palette makes, at every count.
    using int_insert = bool (*)(E*, H*, uint32_t, uint32_t, uint32_t);
    // These five share one signature, so plain function pointers are enough and the loops below
    // can supply the arguments. The pointer type also settles which Insert is meant should a class
    // have overloads.
    const std::pair<const char*, int_insert> integrals[] = {
        {"integral", &ctempl_int_box::Insert},
        {"integral sub", &ctempl_int_sub_box::Insert},
        {"integral sub super", &ctempl_int_sub_super_box::Insert},
        {"integral under", &ctempl_int_under_box::Insert},
        {"integral under over", &ctempl_int_under_over_box::Insert},
    };
    for (const auto& [name, insertBinding] : integrals) {
        const auto insert = insertBinding;  // a lambda captures a variable, not a structured binding
        // Five boxes, two forms, four kinds and three counts give 5 x 2 x 4 x 3 = 120 cases. The
        // count starts at 1, while the kind starts at 0.
        for (uint32_t stretchy : {0u, 1u}) {
            for (uint32_t kind = 0; kind < 4; ++kind) {
                for (uint32_t count = 1; count <= 3; ++count) {
                    // The name spells out every loop value, for example "integral sub stretchy
                    // kind 2 count 3", so a failure trace identifies the exact combination.
                    cases.push_back({std::string(name) + (stretchy != 0 ? " stretchy" : " fixed") + " kind " +
                                         std::to_string(kind) + " count " + std::to_string(count),
                                     [insert, stretchy, kind, count](E* e, H* h) {
                                         // The values are captured by copy because the function
                                         // runs long after these loops have ended.
                                         return insert(e, h, stretchy, kind, count);
                                     }});
                }
            }
        }
    }
    // Kinds 0 to 39 are each tried, and the insertion must succeed for all of them, since the test
    // asserts its result.
    for (uint32_t kind = 0; kind < 40; ++kind) {
        cases.push_back({"space " + std::to_string(kind),
                         [kind](E* e, H* h) { return celem_space::Insert(e, h, kind); }});
    }
    return cases;
}

class ExportInsertedTest : public EngineTest {
protected:
    // Holds the files handed to the external tools. As a fixture member it outlives the whole test
    // body, so the files are still there when the tools run after the loop.
    testtools::ScratchFolder scratch_{"qx_export_inserted_"};
};

// Works in two stages. The loop builds, edits and converts each case inside the process and
// collects the MathML files and one joint LaTeX text. The external tools then run once each over
// everything collected, instead of once per case.
TEST_F(ExportInsertedTest, EverythingTheInsertionCommandsBuildConverts) {
    std::vector<std::string> names;
    std::vector<std::string> mathmlFiles;
    std::string latexDocument;
    for (const insert_case& c : Cases()) {
        SCOPED_TRACE(c.name);
        // Every case starts from a fresh equation holding one letter, so nothing from an earlier
        // insertion is left in the row.
        Load("\\B{\\C(a)}");
        ceq* root = e->GetRoot();
        // The caret goes after the letter. The accent templates need an element there to wrap, and
        // for the other cases the new item gets a neighbour in the row.
        PlaceCaret(root, root->firstChild);
        // A new holder for each case, so the results of one insertion cannot reach the next.
        ceq_infoholder holder;
        // The entry point is called directly, without the command that normally surrounds it. What
        // a command would do with the holder and the edit afterwards is therefore done by hand
        // below. A refused insertion ends the test, because there would be nothing to convert.
        ASSERT_TRUE(c.insert(e.get(), &holder));
        // What an insertion removed (the letter an accent template wraps) is the caller's, as in a command.
        std::unique_ptr<caction_blockdelete> removal(holder.TakeBlockDelete());
        // Completes the edit before any typing, as the direct call has not done so. The order
        // matters: the typed letter must go into a finished equation, at the caret the insertion
        // left behind.
        e->FinishEdit(e->CaretMarkNode(), true);
        // Typing shows that the caret is usable after the insertion, and it puts content into the
        // equation beyond the bare item.
        Type("y");
        const std::string qxf = Qxf();
        const ExportOutputs out = ExportConvertAll(qxf);
        // HasFailure looks at the whole test so far, including failures reported inside helpers
        // such as Load and the conversion. The document's content is added to the report and the
        // test stops before the tools are given incomplete results.
        if (::testing::Test::HasFailure()) {
            ADD_FAILURE() << Tail(qxf);
            return;
        }
        // The name is added first so that the list's size numbers the file: the first case gives
        // m1.xml, the second m2.xml. A file named by xmllint can thus be traced back to its case
        // by position.
        names.push_back(c.name);
        mathmlFiles.push_back(scratch_.Write("m" + std::to_string(names.size()) + ".xml", out.MathML));
        // Each formula becomes a paragraph of its own. The line break before the closing dollar
        // keeps that sign off the formula's last line, where a trailing TeX comment would swallow
        // it, and the blank line keeps neighbouring formulas apart.
        latexDocument += "$" + out.Latex + "\n$\n\n";
        // A second form: the LaTeX flavours and the document flavour take the same sign and space texts.
        for (uint16_t flavour : {0, 1, 2}) {
            std::string latex;
            // Only success is checked here; the text is discarded and does not reach pandoc. The
            // flavour number is streamed because the trace names the case but not the flavour.
            EXPECT_TRUE(MlConvertQxfToLatex(qxf, latex, ExportLatexOptions(flavour), "", "", "")) << flavour;
        }
    }

    // With --noout the tool prints no document, so any output at all is a complaint. With --nonet
    // it fetches nothing from the network, which keeps the result independent of the machine's
    // connection.
    std::vector<std::string> xmllint = {"xmllint", "--noout", "--nonet"};
    xmllint.insert(xmllint.end(), mathmlFiles.begin(), mathmlFiles.end());
    const testtools::ToolResult check = scratch_.Run(xmllint);
    EXPECT_EQ(check.Exit, 0);
    // Checked besides the exit code, so that a warning which still ends with 0 fails the test too.
    EXPECT_EQ(check.Output, "");

    // The native format prints pandoc's own document tree, in which every formula read as inline
    // math appears under the word InlineMath. That makes the formulas countable without comparing
    // their texts.
    const testtools::ToolResult read =
        scratch_.Run({"pandoc", "-f", "latex", "-t", "native", scratch_.Write("all.tex", latexDocument)});
    EXPECT_EQ(read.Exit, 0) << read.Output;
    size_t maths = 0;
    // pandoc may break "Math InlineMath" over two lines.
    for (size_t at = read.Output.find("InlineMath"); at != std::string::npos;
         at = read.Output.find("InlineMath", at + 1)) {
        // The search resumes one character after the last hit, so each occurrence is counted once
        // and the loop ends when none is left.
        ++maths;
    }
    // Exit code 0 alone would not show a formula that was taken for ordinary text or merged with
    // its neighbour. One InlineMath is expected for each converted case, so a lower or higher
    // count means that some text was not read back as a single formula.
    EXPECT_EQ(maths, names.size()) << read.Output;
}

}  // namespace
}  // namespace QX_TEST_FILE
}  // namespace editing_test
