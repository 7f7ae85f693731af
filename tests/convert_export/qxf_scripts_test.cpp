// Scripts attached to a base: how the content reader groups them and how the multi-script is filled.
#include "convert/tree/ml_script.h"
#include "convert_export/qxf_fixture.h"

namespace QX_TEST_FILE {
namespace {

// Parse replaces the parser, and with it the tree that Child and Scripts point into, so a pointer
// taken from them must not be kept past the next Parse.
class QxfScriptsTest : public QxfTest {
protected:
    // Leaves the result in ok_ instead of asserting, so a test can still print the content or
    // ErrorAt() when the read fails.
    void Parse(QxfVariant variant, const std::string& content) {
        MlResetConversionContext();
        scope_.emplace();
        parser_ = QxfMakeParser(variant);
        ok_ = parser_->ReadQxf(QxfWithContent(content));
    }
    const CMlBase* Child(int32_t i) const { return parser_->GetTopEquation()->GetChild(static_cast<uint32_t>(i)); }
    // Gives null when the child is of another class, which is why the tests assert the pointer
    // before they use it.
    const CMlMultiScript* Scripts(int32_t i) const { return dynamic_cast<const CMlMultiScript*>(Child(i)); }
    // Joins the dumps of the box's children without the box's own line. A null box gives an empty
    // string, just as an empty box does.
    static std::string Row(const CMlBox* box) {
        std::string out;
        for (int32_t i = 0; box != nullptr && i < box->GetChildCount(); ++i) {
            out += QxfDumpTree(*box->GetChild(static_cast<uint32_t>(i)));
        }
        return out;
    }
    static std::string Text(const CMlBox* box) {
        // The row's characters, boxes unwrapped: enough to tell which slot went where.
        std::string out;
        const std::string dump = Row(box);
        // The mark searched for is six characters long, so the text starts at at + 6 and runs to
        // the next quote: a line beginning Char "x" strut=0 yields x. This leans on the exact
        // wording of QxfDumpElement, and a quote inside a character's text would cut it short.
        for (size_t at = dump.find("Char \""); at != std::string::npos; at = dump.find("Char \"", at + 1)) {
            const size_t start = at + 6;
            out += dump.substr(start, dump.find('"', start) - start);
        }
        return out;
    }

    // Declared before parser_ because members are destroyed in reverse order: at the end of a test
    // the parser and its tree go first, while the scope is still open.
    std::optional<MlConversionScope> scope_;
    std::unique_ptr<CMlQxfParser> parser_;
    bool ok_ = false;
};

TEST_F(QxfScriptsTest, PostScriptsJoinTheCommandBeforeThem) {
    for (QxfVariant variant : kQxfVariants) {
        // Four commands become two children: x with its two scripts, then y, which follows the
        // last script and so stays outside the group.
        Parse(variant, "\\C(x)\\T(16){\\B{\\C(i)}}\\T(17){\\B{\\C(2)}}\\C(y)");
        ASSERT_TRUE(ok_) << ErrorAt();
        ASSERT_EQ(parser_->GetTopEquation()->GetChildCount(), 2);
        const CMlMultiScript* s = Scripts(0);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->GetPreCount(), 0);
        ASSERT_EQ(s->GetPostCount(), 2);
        EXPECT_EQ(s->GetPostScriptKind(0), 16);
        EXPECT_EQ(s->GetPostScriptKind(1), 17);
        EXPECT_EQ(Text(s->GetBase()), "x");
        // The index counts scripts, not filled slots. Script 0 has kind 16 and fills its subscript
        // with i, while script 1 has kind 17 and fills its superscript with 2.
        EXPECT_EQ(Text(s->GetPostSubscript(0)), "i");
        EXPECT_EQ(Text(s->GetPostSuperscript(0)), "");
        EXPECT_EQ(Text(s->GetPostSuperscript(1)), "2");
        EXPECT_EQ(s->Style->Set, 0);
        EXPECT_EQ(QxfDumpElement(*Child(1)), "Char \"y\" strut=0 k=9 set=1 f=4 si=-1");
        EXPECT_EQ(Warnings(), "");
    }
}

TEST_F(QxfScriptsTest, PreScriptsGatherABaseAndLaterPostScripts) {
    // The lists hold script kinds in the order they are written, base holds the characters of the
    // base row, and children is the count under the top equation.
    struct Case {
        const char* content;
        const char* base;
        std::vector<int32_t> pre;
        std::vector<int32_t> post;
        int32_t children;
    };
    // The first row has a pre-script followed directly by a post-script, so both share one group
    // around an empty base. In the last row z comes after a post-script, so it does not become the
    // base and is counted as a second child.
    const Case cases[] = {
        {"\\T(20){\\B{\\C(a)}}\\T(15){\\B{\\C(b)}\\B{\\C(c)}}", "", {20}, {15}, 1},
        {"\\T(19){\\B{\\C(a)}}\\T(18){\\B{\\C(b)}\\B{\\C(c)}}\\C(z)\\T(16){\\B{\\C(d)}}\\T(17){\\B{\\C(e)}}",
         "z", {19, 18}, {16, 17}, 1},
        // A pre-script after the base starts a new group; a command after a post-script ends the group.
        {"\\T(20){\\B{\\C(a)}}\\C(z)\\T(20){\\B{\\C(b)}}\\C(w)", "z", {20}, {}, 2},
        {"\\T(20){\\B{\\C(a)}}\\C(z)\\T(17){\\B{\\C(b)}}\\C(w)", "z", {20}, {17}, 2},
        {"\\T(20){\\B{\\C(a)}}", "", {20}, {}, 1},
        // Scripts at the start of a row stand on an empty base.
        {"\\T(17){\\B{\\C(a)}}\\T(16){\\B{\\C(b)}}", "", {}, {17, 16}, 1},
        {"\\T(17){\\B{\\C(a)}}\\C(z)", "", {}, {17}, 2},
    };
    for (const Case& c : cases) {
        Parse(QxfVariant::Latex, c.content);
        ASSERT_TRUE(ok_) << c.content << " " << ErrorAt();
        EXPECT_EQ(parser_->GetTopEquation()->GetChildCount(), c.children) << c.content;
        const CMlMultiScript* s = Scripts(0);
        ASSERT_NE(s, nullptr) << c.content;
        // Collecting the kinds first lets one comparison catch a wrong count, a wrong kind and a
        // wrong order, and print both lists.
        std::vector<int32_t> pre;
        std::vector<int32_t> post;
        for (int32_t i = 0; i < s->GetPreCount(); ++i) pre.push_back(s->GetPreScriptKind(i));
        for (int32_t i = 0; i < s->GetPostCount(); ++i) post.push_back(s->GetPostScriptKind(i));
        EXPECT_EQ(pre, c.pre) << c.content;
        EXPECT_EQ(post, c.post) << c.content;
        EXPECT_EQ(Text(s->GetBase()), c.base) << c.content;
    }
    // Slots by kind: 18 fills both pre rows, 19 the subscript, 20 the superscript.
    Parse(QxfVariant::MathML, "\\T(18){\\B{\\C(a)}\\B{\\C(b)}}\\T(19){\\B{\\C(c)}}\\T(20){\\B{\\C(d)}}\\C(z)");
    ASSERT_TRUE(ok_);
    const CMlMultiScript* s = Scripts(0);
    ASSERT_NE(s, nullptr);
    // The subscript is put first, so "ab" also shows that the first box of kind 18 goes to the
    // subscript and the second to the superscript.
    EXPECT_EQ(Text(s->GetPreSubscript(0)) + Text(s->GetPreSuperscript(0)), "ab");
    // The bar keeps the two slots apart: without it, c in the subscript and c in the superscript
    // would read the same.
    EXPECT_EQ(Text(s->GetPreSubscript(1)) + "|" + Text(s->GetPreSuperscript(1)), "c|");
    EXPECT_EQ(Text(s->GetPreSubscript(2)) + "|" + Text(s->GetPreSuperscript(2)), "|d");
    // A script without a base is read, not skipped.
    Parse(QxfVariant::MathML, "\\T(17){\\B{\\C(a)}}\\T(16){\\B{\\C(b)}}");
    EXPECT_TRUE(ok_);
    EXPECT_EQ(Warnings(), "");
}

TEST_F(QxfScriptsTest, TheBaseSymbolGivesTheStyle) {
    // The eighth field in the brackets is 2 and turns up as StyleFlags 2 on the multi-script. The
    // style is taken over even though \V itself is then ignored with a warning.
    Parse(QxfVariant::Speech, "\\V[,,,,,,,2](3)\\T(16){\\B{\\C(i)}}");
    ASSERT_TRUE(ok_);
    const CMlMultiScript* s = Scripts(0);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->Style->Set, 1);
    EXPECT_EQ(s->Style->StyleFlags, 2);
    EXPECT_EQ(Warnings(), "The QXF command is not supported. Ignored. : \\V\n");  // read in the base row
}

TEST_F(QxfScriptsTest, MalformedOrOversizedGroupsFail) {
    // One script more than the group may hold; the string below has exactly 1000, which is still
    // accepted. The empty \B{} is enough to fill the slot of each script.
    std::string many = "\\C(x)";
    for (int i = 0; i < 1001; ++i) many += "\\T(17){\\B{}}";
    std::string enough = "\\C(x)";
    for (int i = 0; i < 1000; ++i) enough += "\\T(17){\\B{}}";
    // Kinds 15 and 18 need two boxes and get one here, and 16 gets none. In the row with \T(20){}
    // before \T(), the error reported is the missing number, not the empty braces before it.
    const std::pair<std::string, std::string> cases[] = {
        {"\\C(x)\\T(15){\\B{\\C(i)}}", "FAIL 3 ::ReadMultiScript"},
        {"\\T(18){\\B{}}\\C(x)", "FAIL 3 ::ReadMultiScript"},
        {"\\C(x)\\T(16){}", "FAIL 3 ::ReadMultiScript"},
        {"\\C(x)\\T(16){\\B{\\C()}}", "FAIL 3 ::ReadCharacter"},
        {"\\C()\\T(16){\\B{}}", "FAIL 3 ::ReadCharacter"},
        {"\\C(x)\\T(){}", "FAIL 3 ::ReadContent"},
        {"\\T(20){}\\T(){}", "FAIL 3 ::ReadContent"},
        {many, "FAIL 3 ::ReadMultiScript"},
    };
    for (QxfVariant variant : kQxfVariants) {
        for (const auto& [content, expected] : cases) {
            std::string want = expected;
            // "FAIL 3 " takes up positions 0 to 6, so the variant's class name goes in at 7, right
            // before the two colons.
            want.insert(7, QxfClassName(variant));
            // The row with 1001 scripts is about 12000 characters long, so the message shows just
            // its start.
            EXPECT_EQ(Read(variant, content), want) << content.substr(0, 60);
        }
    }
    Parse(QxfVariant::AsciiMath, enough);
    ASSERT_TRUE(ok_) << ErrorAt();
    ASSERT_NE(Scripts(0), nullptr);
    EXPECT_EQ(Scripts(0)->GetPostCount(), 1000);
}

}  // namespace
}  // namespace QX_TEST_FILE
