/*
 * Runs the template and top equation classes over small trees and compares each output format with
 * exact text. The leaves answer with fixed words, so what varies in a result comes from the
 * parent: wrappers, separators, braces and the order of children. Trees are built with `new` and
 * AddChild, after which the parent owns the child; a test deletes just the leaves it has taken off
 * again. The fixture resets the conversion context before and after each test, so an error or
 * option left by one can't reach the next.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "convert/tree/ml_error.h"
#include "ml_test_elements.h"

namespace QX_TEST_FILE {
namespace {

class TemplateTest : public ConvertTest {
protected:
    // Serialises what `fill` writes under a fresh <math> root.
    template <class Fill>
    std::string MathML(Fill fill) {
        CMlXMLDocument doc;
        // The root has to exist before `fill` runs, since GetRootElement gives a null node on a
        // document without content. The empty namespace keeps xmlns out of the expected strings.
        EXPECT_TRUE(doc.CreateByRoot("math", ""));
        fill(doc, doc.GetRootElement());
        // Without indentation the text can be compared as a whole. The result of `fill` is
        // dropped, which is why the lambdas check the return value themselves.
        return doc.GetXML(false);
    }
};

TEST_F(TemplateTest, EmptyTemplate) {
    TestTemplate t;
    // With no children a placeholder is written, so the parent element does not stay empty.
    EXPECT_EQ(MathML([&](CMlXMLDocument& d, const CMlXMLElement& r) { EXPECT_TRUE(t.GenerateMathML(d, r, 0, 1, {})); }),
              "<math><mspace/></math>");
    // With the content argument set, an empty apply stands for the meaning and the placeholder
    // moves into the presentation annotation beside it.
    EXPECT_EQ(MathML([&](CMlXMLDocument& d, const CMlXMLElement& r) { EXPECT_TRUE(t.GenerateMathML(d, r, 1, 1, {})); }),
              "<math><semantics><apply/><annotation-xml encoding=\"MathML-Presentation\"><mspace/>"
              "</annotation-xml></semantics></math>");
    // This format keeps its row braces around nothing, while the others below give an empty
    // string.
    EXPECT_EQ(t.GenerateQxf({}), "\\B{}");
    EXPECT_EQ(t.GenerateLatex({}), "");
    EXPECT_EQ(t.GenerateAsciiMath({}), "");
    EXPECT_EQ(t.GenerateWolframAlpha({}), "");
    EXPECT_EQ(t.GenerateMathSpeech({}), "");
}

TEST_F(TemplateTest, ChildrenGroupedInRows) {
    TestTemplate two;
    two.AddChild(new TestLeaf("a"));
    two.AddChild(new TestLeaf("b"));
    const auto gen = [&](TestTemplate& t, uint8_t content, uint8_t group) {
        return MathML([&](CMlXMLDocument& d, const CMlXMLElement& r) { EXPECT_TRUE(t.GenerateMathML(d, r, content, group, {})); });
    };
    // Grouping wraps two children in one element, and the content argument picks apply over mrow.
    // Without grouping they go straight under the parent.
    EXPECT_EQ(gen(two, 0, 1), "<math><mrow><mi>a</mi><mi>b</mi></mrow></math>");
    EXPECT_EQ(gen(two, 1, 1), "<math><apply><mi>a</mi><mi>b</mi></apply></math>");
    EXPECT_EQ(gen(two, 0, 0), "<math><mi>a</mi><mi>b</mi></math>");
    TestTemplate one;
    one.AddChild(new TestLeaf("a"));
    // A single child already counts as one element, so it gets no wrapper even with grouping on.
    EXPECT_EQ(gen(one, 0, 1), "<math><mi>a</mi></math>");

    EXPECT_EQ(two.GenerateQxf({}), "\\B{\\C{a}\\C{b}}");
    EXPECT_EQ(two.GenerateLatex({}), "ab");
    EXPECT_EQ(two.GenerateAsciiMath({}), "ab");
    EXPECT_EQ(two.GenerateWolframAlpha({}), "ab");
}

TEST_F(TemplateTest, FailingChildStopsMathML) {
    TestTemplate t;
    t.AddChild(new TestLeaf("a"));
    // The last argument makes this leaf return false before it creates a node.
    t.AddChild(new TestLeaf("bad", MlKindOther, 0, true));
    t.AddChild(new TestLeaf("c"));
    const std::string xml = MathML([&](CMlXMLDocument& d, const CMlXMLElement& r) { EXPECT_FALSE(t.GenerateMathML(d, r, 0, 0, {})); });
    // What was written before the failure stays in the document and the third leaf is not reached,
    // so a caller that gets false holds a partial result.
    EXPECT_EQ(xml, "<math><mi>a</mi></math>");
}

TEST_F(TemplateTest, RowHoldingOneRowIsWrittenOnce) {
    TestTemplate outer(MlKindBox);
    auto* inner = new TestTemplate(MlKindBox);
    inner->AddChild(new TestLeaf("x"));
    outer.AddChild(inner);
    // A row whose sole child is a row adds no braces of its own: the result is \B{\C{x}} and not
    // \B{\B{\C{x}}}.
    EXPECT_EQ(outer.GenerateQxf({}), "\\B{\\C{x}}");
    TestTemplate holder;
    holder.AddChild(new TestLeaf("x", MlKindCharacter));
    EXPECT_EQ(holder.GenerateQxf({}), "\\B{\\C{x}}");
}

TEST_F(TemplateTest, ChildListOperations) {
    TestTemplate t;
    EXPECT_EQ(t.GetChild(0), nullptr);
    // On an empty list this does nothing, and the count stays 0 instead of wrapping.
    t.RemoveLastChild();
    EXPECT_EQ(t.GetChildCount(), 0);
    auto* a = new TestLeaf("a", MlKindCharacter);
    auto* b = new TestLeaf("b");
    t.AddChild(a);
    t.AddChild(b);
    EXPECT_EQ(a->Parent, &t);
    EXPECT_EQ(t.GetChild(1), b);
    EXPECT_EQ(t.GetChild(2), nullptr);
    // -1 turns into 4294967295, the largest index, which must fail the range check like any other
    // index past the end.
    EXPECT_EQ(t.GetChild(static_cast<uint32_t>(-1)), nullptr);
    EXPECT_TRUE(t.HasChildOfKind(MlKindCharacter));
    EXPECT_FALSE(t.HasChildOfKind(MlKindBox));
    t.RemoveLastChild();  // the caller takes b over
    EXPECT_EQ(t.GetChildCount(), 1);
    // Removal leaves the Parent pointer as it was, so it says nothing about whether the element is
    // still in the list.
    EXPECT_EQ(b->Parent, &t);
    delete b;
    // This empties the list without deleting, so `a` has to be freed by hand below.
    t.RemoveAllChildren();
    EXPECT_EQ(t.GetChildCount(), 0);
    delete a;
}

// The first children live in the element itself; longer lists move to the heap and keep order, parents and
// the per-kind counts through growth and removal (kinds without a count are found by a scan).
TEST_F(TemplateTest, LongChildListsKeepOrderAndKinds) {
    TestTemplate t;
    std::vector<TestLeaf*> leaves;
    for (int i = 0; i < 37; ++i) {
        // Of the 37 leaves, 13 are symbols (0, 3, up to 36), number 20 is of kind 40 and the other
        // 23 are characters.
        const int32_t kind = i % 3 == 0 ? MlKindSymbol : i == 20 ? 40 : MlKindCharacter;
        leaves.push_back(new TestLeaf(std::to_string(i), kind));
        t.AddChild(leaves.back());
    }
    ASSERT_EQ(t.GetChildCount(), 37);
    for (uint32_t i = 0; i < 37; ++i) {
        EXPECT_EQ(t.GetChild(i), leaves[i]);
        EXPECT_EQ(leaves[i]->Parent, &t);
    }
    EXPECT_TRUE(t.HasChildOfKind(40));
    EXPECT_FALSE(t.HasChildOfKind(41));
    // Down to one symbol (child 0) and one character (child 1), across the inline boundary.
    for (int i = 36; i >= 2; --i) {
        // The leaf comes off the list before it is deleted, so the template never holds a pointer
        // to freed memory.
        t.RemoveLastChild();
        delete leaves[static_cast<size_t>(i)];
    }
    EXPECT_EQ(t.GetChildCount(), 2);
    EXPECT_TRUE(t.HasChildOfKind(MlKindSymbol));
    EXPECT_TRUE(t.HasChildOfKind(MlKindCharacter));
    EXPECT_FALSE(t.HasChildOfKind(40));
    t.RemoveLastChild();
    delete leaves[1];
    // Leaf 1 was the last character, so the answer must change with this one removal.
    EXPECT_FALSE(t.HasChildOfKind(MlKindCharacter));
    // The list grows again after shrinking; child 0 must keep its place and the new ones follow
    // it, 1 + 5 = 6.
    for (int i = 0; i < 5; ++i) {
        t.AddChild(new TestLeaf("x", MlKindCharacter));
    }
    EXPECT_EQ(t.GetChildCount(), 6);
    EXPECT_EQ(t.GetChild(0), leaves[0]);
    EXPECT_EQ(t.GetChild(5)->Kind, MlKindCharacter);
}

// A row with more children of one kind than its count can hold still answers whether it holds that kind, before
// and after children are taken off again.
TEST_F(TemplateTest, KindCountsOfVeryLongRows) {
    TestTemplate t;
    std::vector<TestLeaf*> leaves;
    t.AddChild(new TestLeaf("s", MlKindSymbol));
    // 70000 is more than 65535, the largest 16-bit value.
    for (int i = 0; i < 70000; ++i) {
        leaves.push_back(new TestLeaf("x", MlKindCharacter));
        t.AddChild(leaves.back());
    }
    EXPECT_TRUE(t.HasChildOfKind(MlKindCharacter));
    while (!leaves.empty()) {
        // A count that stopped at 65535 and went down with each removal would reach zero with 4465
        // characters still in the row, so the check with one left shows that the answer follows
        // the real children.
        if (leaves.size() == 1) {
            EXPECT_TRUE(t.HasChildOfKind(MlKindCharacter));
        }
        t.RemoveLastChild();
        delete leaves.back();
        leaves.pop_back();
    }
    EXPECT_FALSE(t.HasChildOfKind(MlKindCharacter));
    // The symbol was added first and removal works from the end, so it is still there.
    EXPECT_TRUE(t.HasChildOfKind(MlKindSymbol));
}

TEST_F(TemplateTest, SpeechJoinsRunsOfCharacters) {
    struct Case {
        uint16_t byWord, byNumber;
        const char* expected;
    };
    // Characters: x (letters), y (letters), 1, 2 (numbers), a non-character "plus", 3, 4.
    const Case cases[] = {
        {1, 1, "xy 12 plus 34"},
        {0, 0, "x y 1 2 plus 3 4"},
        {1, 0, "xy 1 2 plus 3 4"},
        {0, 1, "x y 12 plus 34"},
    };
    for (const Case& c : cases) {
        TestTemplate row(MlKindBox);
        // The third argument is the word kind the leaf reports: 2 for letters, 1 for numbers. A
        // run ends where it changes, so "xy" and "12" stay apart even when both options are on.
        row.AddChild(new TestLeaf("x", MlKindCharacter, 2));
        row.AddChild(new TestLeaf("y", MlKindCharacter, 2));
        row.AddChild(new TestLeaf("", MlKindCharacter, 1));  // empty words change nothing
        row.AddChild(new TestLeaf("1", MlKindCharacter, 1));
        row.AddChild(new TestLeaf("2", MlKindCharacter, 1));
        // Not being a character, this leaf ends the number run: the result is "12 plus 34", with
        // the digits on either side never joined.
        row.AddChild(new TestLeaf("plus"));
        // An empty word from a non-character must not leave a second space after "plus".
        row.AddChild(new TestLeaf("", MlKindOther));
        row.AddChild(new TestLeaf("3", MlKindCharacter, 1));
        row.AddChild(new TestLeaf("4", MlKindCharacter, 1));
        MlMathSpeechOptions o;
        o.ReadByWord = c.byWord;
        o.ReadByWholeNumber = c.byNumber;
        EXPECT_EQ(row.GenerateMathSpeech(o), c.expected) << c.byWord << c.byNumber;
    }
}

TEST_F(TemplateTest, TopElementMathML) {
    TestTemplate* row = nullptr;
    auto make = [&row](CMlTopEquation& top) {
        top.EditStyle().Set = 1;
        top.EditStyle().Color = 0xFF0000;
        top.EditStyle().Size = 12.0;
        top.EditStyle().StyleFlags = 6;
        row = new TestTemplate(MlKindBox);
        row->AddChild(new TestLeaf("a"));
        row->AddChild(new TestLeaf("b"));
        top.AddChild(row);
    };
    CMlTopEquation top;
    make(top);
    MlMathMLOptions minimal;
    minimal.MinimizeAttr = 1;
    // The mstyle element already holds the children together, so no mrow or apply appears although
    // grouping and content are both asked for. With minimal attributes just the colour is written,
    // not the size or variant.
    EXPECT_EQ(MathML([&](CMlXMLDocument& d, const CMlXMLElement& r) { EXPECT_TRUE(top.GenerateMathML(d, r, 1, 1, minimal)); }),
              "<math><mstyle mathcolor=\"#ff0000\"><mi>a</mi><mi>b</mi></mstyle></math>");
    const std::string full = MathML([&](CMlXMLDocument& d, const CMlXMLElement& r) { EXPECT_TRUE(top.GenerateMathML(d, r, 0, 1, {})); });
    EXPECT_NE(full.find("mathvariant=\"bold-italic\""), std::string::npos) << full;
    // No unit was set, so the size is written in pt; the equation below sets "mm" and gets that
    // instead.
    EXPECT_NE(full.find("mathsize=\"12.0pt\""), std::string::npos) << full;

    CMlTopEquation black;
    black.EditStyle().Set = 1;
    black.EditStyle().StyleFlags = 0;
    black.EditStyle().Size = 10.0;
    black.EditStyle().Unit = "mm";
    // A colour left unset and style flags of 0 write no attribute, and an equation without
    // children still gets its placeholder inside mstyle.
    EXPECT_EQ(MathML([&](CMlXMLDocument& d, const CMlXMLElement& r) { EXPECT_TRUE(black.GenerateMathML(d, r, 0, 0, {})); }),
              "<math><mstyle mathsize=\"10.0mm\"><mspace/></mstyle></math>");
}

TEST_F(TemplateTest, TopElementContentBlock) {
    const MlConvertOptions o;
    {
        CMlTopEquation top;
        EXPECT_EQ(top.GenerateQxf(o), "\\CONTENT\n{\n\n}\n");
    }
    {
        CMlTopEquation top;
        auto* row = new TestTemplate(MlKindBox);
        row->AddChild(new TestLeaf("x"));
        top.AddChild(row);
        EXPECT_EQ(top.GenerateQxf(o), "\\CONTENT\n{\n\\B{\\C{x}}\n}\n");
    }
    {
        CMlTopEquation top;  // one multi-line element: written as it stands
        auto* lines = new TestTemplate(MlKindMultiLine);
        lines->AddChild(new TestLeaf("x"));
        top.AddChild(lines);
        EXPECT_EQ(top.GenerateQxf(o), "\\CONTENT\n{\n\\B{\\C{x}}\n}\n");
    }
    {
        // A multi-line element followed by more: the editor reads one element, so all of it goes in one row.
        CMlTopEquation top;
        auto* lines = new TestTemplate(MlKindMultiLine);
        lines->AddChild(new TestLeaf("x"));
        top.AddChild(lines);
        top.AddChild(new TestLeaf("y", MlKindCharacter));
        // The outer \B is the added row, and the inner one belongs to the multi-line element,
        // which keeps its own braces now that it has a sibling.
        EXPECT_EQ(top.GenerateQxf(o), "\\CONTENT\n{\n\\B{\\B{\\C{x}}\\C{y}}\n}\n");
    }
    {
        CMlTopEquation top;
        top.AddChild(new TestLeaf("x", MlKindCharacter));
        // A bare character is given the row it lacks, so the block reads the same as with an
        // explicit row.
        EXPECT_EQ(top.GenerateQxf(o), "\\CONTENT\n{\n\\B{\\C{x}}\n}\n");
    }
}

TEST_F(TemplateTest, TopElementSpeech) {
    MlMathSpeechOptions ends;
    ends.AllEndClause = 1;
    ends.DashBetween = 1;
    struct Case {
        const char* text;
        uint16_t endClause;
        uint16_t dash;
        const char* expected;
    };
    // With EndClause 0 an end clause is cut if it closes the text, in the dashed or the spaced
    // form that DashBetween selects. It stays when words follow it, when it is the whole text,
    // when no name comes after "end-", or when "end-" is just part of a longer word such as
    // "bend-x".
    const Case cases[] = {
        {"squareroot x end-squareroot", 0, 1, "squareroot x"},
        {"squareroot x end squareroot", 0, 0, "squareroot x"},
        {"squareroot x end-squareroot", 1, 1, "squareroot x end-squareroot"},
        {"x sub 2 end-sub x y", 0, 1, "x sub 2 end-sub x y"},
        {"end-sub", 0, 1, "end-sub"},
        {"a end-", 0, 1, "a end-"},
        {"a bend-x", 0, 1, "a bend-x"},
    };
    for (const Case& c : cases) {
        CMlTopEquation top;
        top.AddChild(new TestLeaf(c.text));
        MlMathSpeechOptions o;
        o.AllEndClause = 1;
        o.EndClause = c.endClause;
        o.DashBetween = c.dash;
        EXPECT_EQ(top.GenerateMathSpeech(o), c.expected) << c.text;
    }
    CMlTopEquation top;
    top.AddChild(new TestLeaf("x"));
    top.AddChild(new TestLeaf(""));
    top.AddChild(new TestLeaf("over y,,"));
    top.AddChild(new TestLeaf("ignored", MlKindCharacter));  // characters speak through their row
    // The empty leaf adds no extra space, and the commas at the end are stripped.
    EXPECT_EQ(top.GenerateMathSpeech({}), "x over y");
}

TEST_F(TemplateTest, TopReachesCharactersOfItsRowsAndDeletesItsTree) {
    CMlTopEquation top;
    auto* row = new TestTemplate(MlKindBox);
    row->AddChild(new TestLeaf("a", MlKindCharacter, 2));
    row->AddChild(new TestLeaf("b", MlKindCharacter, 2));
    top.AddChild(row);
    MlMathSpeechOptions byWord;
    byWord.ReadByWord = 1;
    // The letters join although the option is given to the top element, so it must pass down to
    // the row that holds them.
    EXPECT_EQ(top.GenerateMathSpeech(byWord), "ab");
    EXPECT_EQ(top.GenerateMathSpeech({}), "a b");
}

}  // namespace
}  // namespace QX_TEST_FILE
