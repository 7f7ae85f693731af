// The MathML element dispatch and the utilities of the element readers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "convert/import/mathml/ml_mathml.h"
#include "convert/import/ml_import_entry_points.h"
#include "convert/tree/ml_fence.h"
#include "convert/tree/ml_row_box.h"
#include "convert/tree/ml_vocab_words.h"
#include "convert_export/qxf_tree_dump.h"
#include "convert_import/import_fixture.h"

namespace QX_TEST_FILE {
namespace {

using MathMLDispatch = ImportTest;
using MathMLUtilities = ImportTest;

// The warnings of a read as "message|detail" lines.
std::vector<std::string> Warnings() {
    // CMlWarning keeps one shared list that grows until MlResetConversionContext runs, so the
    // lines belong to a single read just when the context was reset before it.
    std::vector<std::string> out;
    for (const CMlWarning::Record& r : CMlWarning::GetInstance().GetRecords()) {
        out.push_back(r.Message + "|" + r.Detail);
    }
    return out;
}

// The reset comes first so that warnings of an earlier read don't mix in. A failed read is
// reported with its input and the error detail, and the caller still gets the list to compare.
std::vector<std::string> ReadWarnings(const std::string& text) {
    MlResetConversionContext();
    CMlMathML reader(ImportOptions());
    EXPECT_TRUE(reader.ReadMathML(text)) << text << ": " << CMlError::Instance().GetDetail();
    return Warnings();
}

// Ends with the bar that Warnings puts between message and detail, so adding a tag name gives a
// complete expected line.
const std::string kIgnored = "The Tag is not supported. Ignored.|";

// A skipped element is named without the prefix of the root: under "m:math", "m:mstack" is
// reported as "mstack", while "mml:mi" keeps its foreign prefix and isn't taken for "mi". Under a
// root without prefix, "m:mi" is foreign in the same way. A nested "math" is reported and passed
// over whole, so the childless "mfrac" inside it adds nothing.
TEST_F(MathMLDispatch, ElementsWithoutReaderAreReadOverWithAWarning) {
    const struct {
        const char* text;
        std::vector<std::string> warnings;
    } cases[] = {
        {"<math><mstack><mi>x</mi></mstack></math>", {kIgnored + "mstack"}},
        {"<math><mstack/><math><mfrac/></math></math>", {kIgnored + "mstack", kIgnored + "math"}},
        {"<m:math xmlns:m='urn:m' xmlns:mml='urn:mml'><m:mstack/><mstack/><mml:mi/></m:math>",
         {kIgnored + "mstack", kIgnored + "mstack", kIgnored + "mml:mi"}},
        {"<math xmlns:m='urn:m'><m:mi/></math>", {kIgnored + "m:mi"}},
        // Transparent and silent elements.
        {"<math><mpadded width='9em'><merror><bvar><mstack/></bvar></merror></mpadded></math>",
         {kIgnored + "mstack"}},
        {"<math><annotation>a</annotation><annotation-xml><mstack/></annotation-xml><declare/></math>", {}},
        // csymbol: its elements, or its text as a token element, or nothing.
        {"<math><csymbol><mstack/></csymbol><csymbol/><csymbol><!--c--></csymbol></math>", {kIgnored + "mstack"}},
        {"<math><csymbol>f</csymbol><csymbol>&alpha;</csymbol></math>", {}},
        {"<math>text<?pi x?><!--c--><mstack/></math>", {kIgnored + "mstack"}},
    };
    // Whole lists are compared, so a warning too many, one too few or a changed order fails the
    // case. An empty list means the elements were accepted or skipped silently.
    for (const auto& c : cases) {
        EXPECT_EQ(ReadWarnings(c.text), c.warnings) << c.text;
    }
}

// The "mstack" serves as a marker: its warning shows which branch was read. In the first input it
// stands in the presentation annotation. In the second it stands in the "apply", because the first
// annotation-xml has the content encoding and the later presentation one, with its childless
// "mfrac", isn't reached.
TEST_F(MathMLDispatch, SemanticsReadsPresentationMarkupFirst) {
    EXPECT_EQ(ReadWarnings("<math><semantics><apply/><annotation-xml encoding='MathML-Presentation'><mstack/>"
                           "</annotation-xml></semantics></math>"),
              std::vector<std::string>{kIgnored + "mstack"});
    // Only the first annotation-xml is looked at; otherwise the first child is read, annotations passed over.
    EXPECT_EQ(ReadWarnings("<math><semantics><apply><mglyph/><mstack/></apply><annotation-xml "
                           "encoding='MathML-Content'><ci/></annotation-xml><annotation-xml "
                           "encoding='MathML-Presentation'><mfrac/></annotation-xml></semantics></math>"),
              std::vector<std::string>{kIgnored + "mstack"});
}

TEST_F(MathMLDispatch, MerrorAddsRedToTheColourList) {
    CMlMathML reader(ImportOptions());
    ASSERT_TRUE(reader.ReadMathML("<math><merror><mstack/></merror></math>"));
    const auto& colors = reader.GetPreference()->Colors;
    // The list holds other colours too, so the loop looks for red anywhere in it. Channels are
    // fractions from 0 to 1 and are compared exactly: 0xFF has to be stored as 1.0.
    bool red = false;
    for (const CMlPreference::ColorRecord& c : colors) {
        red = red || (c.Red == 1.0 && c.Green == 0.0 && c.Blue == 0.0);
    }
    EXPECT_TRUE(red);
    // The id the reader hands out for its red must be the one the colour list gives for the packed
    // value 0xFF0000, or coloured elements would point at another record.
    EXPECT_EQ(reader.RedColorId(), reader.GetPreference()->GetColorIndex(0xFF0000, false, 0));
}

// The last two arguments of ReadChildNode are the number of the element, counted from 1, and the
// node to start at, counted from 0. Text and comments take up nodes but no element numbers. The
// nodes here are text, mglyph, comment and mstack, so element 2 from node 0 is the mstack.
TEST_F(MathMLDispatch, ReadChildNodeByPosition) {
    CMlXMLDocument doc;
    ASSERT_TRUE(doc.CreateByXML("<math>t<mglyph/><!--c--><mstack/></math>"));
    const CMlXMLNodeList list = doc.GetRootElement().GetChildNodes();
    CMlMathML reader(ImportOptions());
    ASSERT_TRUE(reader.ReadMathML("<math/>"));
    // The read of the empty "math" gave the reader its default styles and top equation. The reset
    // after it makes the warnings and the error below those of ReadChildNode alone.
    MlResetConversionContext();
    EXPECT_TRUE(reader.ReadChildNode(list, reader.GetDefaultStyle(2), reader.GetTopEquation(), 2, 0));
    EXPECT_EQ(Warnings(), std::vector<std::string>{kIgnored + "mstack"});
    // From node 2 on just one element is left, the mstack, so asking for a second one fails as
    // illegal MathML.
    EXPECT_FALSE(reader.ReadChildNode(list, reader.GetDefaultStyle(2), reader.GetTopEquation(), 2, 2));
    EXPECT_EQ(ErrorCode(), MlErrIllegalMathML);
    EXPECT_EQ(ErrorAt(), "CMlMathML::ReadChildNode");
}

TEST_F(MathMLUtilities, ElementsByPosition) {
    CMlXMLDocument doc;
    ASSERT_TRUE(doc.CreateByXML("<r>t<mi>a</mi><!--c--><mn>1</mn></r>"));
    const CMlXMLNodeList list = doc.GetRootElement().GetChildNodes();
    EXPECT_EQ(CMlMathML::CountElements(list, 0), 2);
    // Counting starts at node 2, the comment, so just the "mn" is left.
    EXPECT_EQ(CMlMathML::CountElements(list, 2), 1);
    CMlXMLNode node;
    // GetElementAt takes the element's number before the start node. Numbers begin at 1: element 2
    // from node 0 is "mn", while 0 and 3 name no element and return false.
    ASSERT_TRUE(CMlMathML::GetElementAt(list, 2, 0, node));
    EXPECT_EQ(node.GetNodeName(), "mn");
    EXPECT_FALSE(CMlMathML::GetElementAt(list, 0, 0, node));
    EXPECT_FALSE(CMlMathML::GetElementAt(list, 3, 0, node));

    ASSERT_TRUE(doc.CreateByXML("<r><mi/><mo/><bvar/><mn/>\n<mo/><bvar/></r>"));
    const CMlXMLNodeList row = doc.GetRootElement().GetChildNodes();
    // The arguments after the name are which match is wanted, with -1 giving the first here, and
    // the start node. The result is the match's number among the elements from that start, counted
    // from 1, with the line break left out. The second "mo" is element 5 of the row; counted from
    // node 2, past mi and mo, the same "mo" is element 3. Without a match the result is -1.
    EXPECT_EQ(CMlMathML::FindChildElement(row, "mo", 2, 0, node), 5);
    EXPECT_EQ(CMlMathML::FindChildElement(row, "mo", -1, 0, node), 2);
    EXPECT_EQ(CMlMathML::FindChildElement(row, "mo", 1, 2, node), 3);
    EXPECT_EQ(CMlMathML::FindChildElement(row, "mtext", -1, 0, node), -1);
    EXPECT_EQ(CMlMathML::CountBvars(row, 0), 2);
    EXPECT_EQ(CMlMathML::CountBvars(row, 3), 1);
}

// The count is of texts that aren't blank, not of characters: "lim" gives 1, two "mi" give 2, and
// the blank text around the "cn" in "degree" adds nothing. The character is a whole code point, so
// the text may be several UTF-8 bytes long. An invisible operator gives its code but an empty
// text.
TEST_F(MathMLUtilities, NodeTextIsTheFirstNonBlankCharacter) {
    const struct {
        const char* xml;
        const char* text;
        uint32_t character;
        int32_t count;
    } cases[] = {
        {"<mo> ( </mo>", "(", '(', 1},
        {"<mi>lim</mi>", "l", 'l', 1},
        {"<degree>\n  <cn>\n    3\n  </cn>\n</degree>", "3", '3', 1},
        {"<mrow><mi>a</mi><mi>b</mi></mrow>", "a", 'a', 2},
        {"<mo>&sum;</mo>", "\xE2\x88\x91", 0x2211, 1},
        {"<mo>&InvisibleTimes;</mo>", "", 0x2062, 1},
        {"<mi>&Afr;</mi>", "\xF0\x9D\x94\x84", 0x1D504, 1},
        {"<mi>\xC3\xA9t\xC3\xA9</mi>", "\xC3\xA9", 0xE9, 1},
    };
    // The DTD is what resolves the named entities such as &sum; in the cases.
    const std::string dtd = "<!DOCTYPE r SYSTEM \"" + ImportFixturePath("dtd/MATHML.DTD") + "\">";
    for (const auto& c : cases) {
        CMlXMLDocument doc;
        ASSERT_TRUE(doc.CreateByXML(dtd + c.xml, ImportFixturePath("dtd/MATHML.DTD"))) << c.xml;
        // Starts with a value no case expects, so the empty text of the invisible operator must
        // have been written by the call.
        std::string text = "old";
        uint32_t character = 0;
        int32_t count = 0;
        EXPECT_TRUE(CMlMathML::GetNodeText(doc.GetRootElement(), text, character, count));
        EXPECT_EQ(text, c.text) << c.xml;
        EXPECT_EQ(character, c.character) << c.xml;
        EXPECT_EQ(count, c.count) << c.xml;
    }
    // Without text, text and character stay as they were.
    CMlXMLDocument doc;
    ASSERT_TRUE(doc.CreateByXML("<mrow><mspace/></mrow>"));
    std::string text = "old";
    uint32_t character = 7;
    int32_t count = 0;
    CMlMathML::GetNodeText(doc.GetRootElement(), text, character, count);
    EXPECT_EQ(text, "old");
    EXPECT_EQ(character, 7u);
    EXPECT_EQ(count, 0);
    // Blanks go from the front only: the tab after "x" stays, and a text of blanks alone becomes
    // empty.
    EXPECT_EQ(CMlMathML::TrimText("\n x\t"), "x\t");
    EXPECT_EQ(CMlMathML::TrimText(" \r\n "), "");
}

TEST_F(MathMLUtilities, SymbolsKeepOnlyWhatDiffersFromTheDefault) {
    CMlMathML reader(ImportOptions());
    ASSERT_TRUE(reader.ReadMathML("<math/>"));
    CMlBox box;
    // Lower-case alpha with the italic style of the Greek default: the italic bit goes, so it stays explicit.
    ASSERT_TRUE(reader.CreateSymbol(57, reader.GetDefaultStyle(3), &box));
    // A plain letter in the math style takes the default.
    ASSERT_TRUE(reader.CreateSymbol(401, reader.GetDefaultStyle(0), &box));
    // Both symbols end with the same flags, f=0, so "set" alone tells the style that has to be
    // written out (1) from the one that equals the default (0).
    EXPECT_EQ(QxfDumpTree(box),
              "Box k=3 set=0 f=-1 si=-1\n"
              "  Symbol 57 strut=0 k=4 set=1 f=0 si=-1\n"
              "  Symbol 401 strut=0 k=4 set=0 f=0 si=-1\n");
    EXPECT_EQ(WarningCount(), 0u);
}

TEST_F(MathMLUtilities, SymbolOutsideTheTableIsARedQuestionMark) {
    CMlMathML reader(ImportOptions());
    ASSERT_TRUE(reader.ReadMathML("<math/>"));
    // The number -1 stands for no symbol. The last argument says what couldn't be converted and
    // becomes the detail of the warning.
    ASSERT_TRUE(reader.CreateSymbol(-1, reader.GetDefaultStyle(2), reader.GetTopEquation(), "U+E000"));
    ASSERT_EQ(Warnings(), std::vector<std::string>{"The Tag is not supported. Converted to '?'|U+E000"});
    const CMlBase* mark = reader.GetTopEquation()->GetChild(0);
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(QxfDumpElement(*mark), "Char \"?\" strut=0 k=9 set=1 f=4 si=-1");
    EXPECT_EQ(mark->Style->Color, 0xFF0000u);
    EXPECT_EQ(mark->Style->ColorId, reader.RedColorId());
    std::string qxf;
    ASSERT_TRUE(reader.OutputQxf(qxf));
    // The search starts at the content, so a match in the settings before it can't decide the
    // result. The mark must be written as a character and not as a symbol.
    const std::string content = qxf.substr(qxf.find("\\CONTENT"));
    EXPECT_EQ(content.find("\\S"), std::string::npos) << content;
    EXPECT_NE(content.find("(?)"), std::string::npos) << content;
    // A positive number the table lacks is replaced too and the call still succeeds. The count
    // reaches 2 because nothing reset the context since the first warning.
    EXPECT_TRUE(reader.CreateSymbol(741, reader.GetDefaultStyle(2), reader.GetTopEquation(), "x"));
    EXPECT_EQ(WarningCount(), 2u);
}

// The fence kind follows from the sides that have a text: 0 for both, 1 for an opening bracket
// alone, 2 for a closing one alone.
TEST_F(MathMLUtilities, FencesFromDelimiterTexts) {
    CMlMathML reader(ImportOptions());
    ASSERT_TRUE(reader.ReadMathML("<math/>"));
    CMlBox box;
    const CMlAttribute& style = reader.GetDefaultStyle(0);
    CMlFence* both = reader.CreateFence("(", ")", '(', ')', style, &box);
    ASSERT_NE(both, nullptr);
    EXPECT_EQ(both->GetFenceKind(), 0);
    EXPECT_EQ(both->GetOpenCode(), 3);
    EXPECT_EQ(both->GetCloseCode(), 4);
    CMlFence* close = reader.CreateFence("", "|", 0, '|', style, &box);
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->GetFenceKind(), 2);
    EXPECT_EQ(close->GetCloseCode(), 22);
    CMlFence* angle = reader.CreateFence("\xE2\x8C\xA9", "", 0x2329, 0, style, &box);
    ASSERT_NE(angle, nullptr);
    EXPECT_EQ(angle->GetFenceKind(), 1);
    EXPECT_EQ(angle->GetOpenCode(), 9);
    EXPECT_EQ(box.GetChildCount(), 3);
    // A fence needs at least one side, and a text that is no delimiter is refused. In the first
    // pair the code 'x' is passed with an empty text, and it makes no fence either.
    for (const auto& [open, shut] : {std::pair<const char*, const char*>{"", ""}, {"x", ""}}) {
        MlResetConversionContext();
        EXPECT_EQ(reader.CreateFence(open, shut, 'x', 0, style, &box), nullptr);
        EXPECT_EQ(ErrorCode(), MlErrIllegalMathML);
        EXPECT_EQ(ErrorAt(), "CMlMathML::CreateFence");
    }
    // The refused calls must leave the parent as it was, with the three fences made above.
    EXPECT_EQ(box.GetChildCount(), 3);
}

TEST_F(MathMLUtilities, BracketOperatorsDegreeAndDomain) {
    CMlXMLDocument doc;
    ASSERT_TRUE(doc.CreateByXML("<r><mo>(</mo><mi>x</mi><mo>+</mo><mo> ) </mo><mo>|</mo><mo>[</mo></r>"));
    const CMlXMLNodeList row = doc.GetRootElement().GetChildNodes();
    // Counts the round and square brackets but not the bar, which doesn't show whether it opens or
    // closes: of "(", ")", "|" and "[" three count.
    EXPECT_EQ(CMlMathML::GetNumOfFenceCharacter(row, 0), 3);
    std::string text;
    uint32_t code = 0;
    // Asks for the second bracket and gets its element number, counted from 1, with its text
    // trimmed. There is no fourth bracket, so the last call gives -1.
    EXPECT_EQ(CMlMathML::GetNumOfFenceCharacter(row, 0, 2, text, code), 4);
    EXPECT_EQ(text, ")");
    EXPECT_EQ(code, static_cast<uint32_t>(')'));
    EXPECT_EQ(CMlMathML::GetNumOfFenceCharacter(row, 0, 4, text, code), -1);

    ASSERT_TRUE(doc.CreateByXML("<apply><diff/><bvar><ci>x</ci><degree>\n <cn> 12 </cn>\n</degree></bvar>"
                                "<domainofapplication><ci>D1</ci></domainofapplication></apply>"));
    const CMlXMLNodeList apply = doc.GetRootElement().GetChildNodes();
    bool found = true;
    // A missing "degree" is no error: the call succeeds and "found" is cleared. The one in this
    // "apply" belongs to the "bvar" and isn't a direct child, so it is seen just when the children
    // of "bvar" are searched.
    EXPECT_TRUE(CMlMathML::GetDegreeValue(apply, 0, text, found));
    EXPECT_FALSE(found);
    CMlXMLNode bvar;
    ASSERT_EQ(CMlMathML::FindChildElement(apply, "bvar", -1, 0, bvar), 2);
    EXPECT_TRUE(CMlMathML::GetDegreeValue(bvar.GetChildNodes(), 0, text, found));
    EXPECT_TRUE(found);
    EXPECT_EQ(text, "12");
    int32_t position = 0;
    // The position is the element's number from the start node, here 3 after "diff" and "bvar".
    // Without a domain the call still succeeds and the position is -1.
    EXPECT_TRUE(CMlMathML::GetDomainOfApplicationValue(apply, 0, text, position));
    EXPECT_EQ(position, 3);
    EXPECT_EQ(text, "D1");
    EXPECT_TRUE(CMlMathML::GetDomainOfApplicationValue(bvar.GetChildNodes(), 0, text, position));
    EXPECT_EQ(position, -1);
}

}  // namespace
}  // namespace QX_TEST_FILE
