// What a file says about a node's own point size, face and style bits comes back from a save unchanged, however
// the equation was laid out in between: reading, laying out at several zooms, editing elsewhere and writing gives
// the text that reading, making the same edit in the text and writing gives without any layout.
#include <functional>
#include <string>
#include <vector>

#include "editing/editing_fixture.h"
#include "model/ceqn.h"
#include "templates/fence.h"
#include "templates/horizontal_fence.h"
#include "templates/integral_box.h"
#include "templates/large_operator.h"
#include "templates/operator_box.h"
#include "templates/root.h"

namespace editing_test {
namespace QX_TEST_FILE {
namespace {

// Fonts of the texts: the own faces name these.
const char* const kFonts = "\\FONT(0,Times New Roman)\r\\FONT(1,QXCenturyNew)\r";

// Every content ends with the plain letter a, after which the edit types b.
const char* const kEditedFrom = "\\C(a)}";
const char* const kEditedTo = "\\C(ab)}";

class AttributeRoundTripTest : public EngineTest {
protected:
    static std::string Document(const std::string& content) { return qxftest::Text(kFonts, content); }

    // Read and written with no layout at all, the edit made in the text.
    std::string WrittenWithoutLayout(const std::string& content) {
        std::string edited = content;
        const size_t at = edited.rfind(kEditedFrom);
        EXPECT_NE(at, std::string::npos) << content;
        edited.replace(at, std::string(kEditedFrom).size(), kEditedTo);
        ceqn_import_mgr reader(QxfBuiltInSettings());
        ceq* root = qxftest::ImportText(Document(edited), reader, 0);
        EXPECT_NE(root, nullptr) << edited;
        ceqn equation;
        QxfAdoptSettings(reader.settings, equation);
        equation.SetRoot(root);
        ceqn_export_mgr writer;
        mystring out;
        writer.WriteDocument(&equation, out);
        return qxftest::Str(out);
    }

    // Read into the editor, laid out in full at three zooms, b typed after the last letter, written.
    std::string WrittenAfterLayoutAndEdit(const std::string& content) {
        ceqn_import_mgr reader(QxfBuiltInSettings());
        ceq* root = qxftest::ImportText(Document(content), reader, 0);
        EXPECT_NE(root, nullptr) << content;
        if (root == nullptr) {
            return std::string();
        }
        EXPECT_TRUE(e->ReplaceEquation(root, &reader.settings));
        for (uint32_t zoom : {100u, 200u, 300u}) {
            e->zoom = zoom;
            ceqn::SetFlagsRecursive(root, ceq::kFlagRelayoutPending, true);
            e->ForceLayoutBox(root);
        }
        PlaceCaret(root, ceq::LastSibling(root->firstChild));
        Type("b");
        return Qxf();
    }
};

TEST_F(AttributeRoundTripTest, LayoutAndAnEditElsewhereChangeNothingTheFileSaid) {
    const struct {
        const char* name;
        const char* content;
    } rows[] = {
        {"letters with own face, size and bits",
         "\\B{\\C[,,,,,0,14,4,,](xy)\\C[,,,,,1,,2,,](z)\\C[,,,,,,9.5,,,](w)\\C(a)}"},
        {"a run of symbols in several faces", "\\B{\\S(450,228,346,529)\\C(a)}"},
        {"symbols with own size, bits and face",
         "\\B{\\S[,,,,,,9.5,2,,](57,14)\\S[,,,,,0,,,,](378)\\S[,,,,,,20,,,](187,291)\\C(a)}"},
        {"a stretchy brace with its own size", "\\B{\\T(1,2){\\B{\\C(x)}\\V[,,,,,,014,,,,](7)}\\C(a)}"},
        {"stretchy fences, bold and sized", "\\B{\\T(0,2){\\B{\\C(x)}\\V[,,,,,,,2,,,](3)\\V[,,,,,,16,,,,](4)}\\C(a)}"},
        {"large operators and integral signs with own size and bits",
         "\\B{\\L[,,,,,,18,2,,](450,1)\\I[,,,,,,15,2,,](1,2)\\C(a)}"},
        {"an accent with own bits over a letter with own size", "\\B{\\A[,,,,,,,2,,](2,12){\\C[,,,,,,16,,,](x)}\\C(a)}"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string plain = WrittenWithoutLayout(row.content);
        EXPECT_DOC_EQ(WrittenAfterLayoutAndEdit(row.content), plain);
    }
}

// The same over what the insertion commands build, once every node that can carry own attributes has them.
TEST_F(AttributeRoundTripTest, InsertedTemplatesWithOwnAttributesSurviveLayout) {
    using insert_fn = std::function<bool(ceqn_editor*, ceq_infoholder*)>;
    const insert_fn inserts[] = {
        [](ceqn_editor* e, ceq_infoholder* h) { return ctempl_left_right::Insert(e, h, 7, 8); },
        [](ceqn_editor* e, ceq_infoholder* h) { return ctempl_upper_horizontal::Insert(e, h, 15); },
        [](ceqn_editor* e, ceq_infoholder* h) { return ctempl_int_sub_super_box::Insert(e, h, 1, 0, 2); },
        [](ceqn_editor* e, ceq_infoholder* h) { return ctempl_int_box::Insert(e, h, 0, 1, 1); },
        [](ceqn_editor* e, ceq_infoholder* h) { return ctempl_op_under_over_box::Insert(e, h, 450, 1); },
        [](ceqn_editor* e, ceq_infoholder* h) { return ctempl_sqrt::Insert(e, h); },
    };
    Load("\\B{\\C(a)}");
    ceq* root = e->GetRoot();
    for (const insert_fn& insert : inserts) {
        PlaceCaret(root, nullptr);
        ceq_infoholder holder;
        ASSERT_TRUE(insert(e.get(), &holder));
        e->FinishEdit(e->CaretMarkNode(), true);
        Type("k");
    }
    // Own point size, bits and (for characters) face on every node of kinds 5 to 10.
    float size = 9.0f;
    std::function<void(ceq*)> stamp = [&](ceq* node) {
        for (ceq* n = node; n != nullptr; n = n->next) {
            if (n->kind >= ceq::kChar && n->kind <= ceq::kIntegral && n != ceq::LastSibling(root->firstChild)) {
                n->flags |= ceq::kFlagOwnPointSize | ceq::kFlagOwnStyleBits;
                n->own.pointSize = size;
                n->own.styleBits = 1;
                size += 1.5f;
                if (n->kind == ceq::kChar && n->subtype == 0) {
                    n->flags |= ceq::kFlagOwnFace;
                    n->own.face = "Times New Roman";
                }
            }
            stamp(n->firstChild);
        }
    };
    stamp(root->firstChild);
    const std::string text = Qxf();
    const size_t from = text.find("\\CONTENT\r{\r");
    ASSERT_NE(from, std::string::npos);
    std::string content = text.substr(from + 11);
    content = content.substr(0, content.rfind("\r}\r"));
    ASSERT_NE(content.rfind(kEditedFrom), std::string::npos) << content;
    const std::string plain = WrittenWithoutLayout(content);
    EXPECT_DOC_EQ(WrittenAfterLayoutAndEdit(content), plain);
}

TEST_F(AttributeRoundTripTest, AStretchySymbolIsDrawnAtItsOwnPointSize) {
    int32_t heights[2] = {0, 0};
    int32_t widths[2] = {0, 0};
    const char* const contents[2] = {"\\B{\\T(1,2){\\B{\\C(x)}\\V(7)}}", "\\B{\\T(1,2){\\B{\\C(x)}\\V[,,,,,,014,,,,](7)}}"};
    for (int i = 0; i < 2; ++i) {
        ceqn_import_mgr reader(QxfBuiltInSettings());
        ceq* root = qxftest::ImportText(Document(contents[i]), reader, 0);
        ASSERT_NE(root, nullptr);
        ASSERT_TRUE(e->ReplaceEquation(root, &reader.settings));
        const ceq* sign = ceq::LastSibling(root->firstChild->firstChild);
        ASSERT_EQ(sign->kind, ceq::kStretchy);
        EXPECT_FLOAT_EQ(e->GetNodeSymbolPointSize(sign), i == 0 ? 12.0f : 14.0f);
        // The glyph the layout measured: taller and wider at 14 pt.
        heights[i] = sign->glyph.bounds.Height();
        widths[i] = sign->box.Width();
    }
    EXPECT_GT(heights[1], heights[0]);
    EXPECT_GT(widths[1], widths[0]);
}

}  // namespace
}  // namespace QX_TEST_FILE
}  // namespace editing_test
