// The five conversions from QXF text: the table of equations in every notation, the option variants of each
// front end, and the warnings a conversion leaves.
#include "convert/export/ml_frontend_mathml.h"
#include "convert_export/export_test_support.h"

#include <iterator>
#include <string>
#include <vector>

#include "convert/tree/ml_row_text.h"
#include "convert/tree/ml_xml.h"

namespace QX_TEST_FILE {
namespace {

// Turns small QXF texts into MathML, LaTeX, AsciiMath, Wolfram Alpha input and speech, and
// compares the results with expected strings. Tests that convert wrap a body with QxfWithContent,
// sometimes alter the settings around it with QxfReplace, take an option block from the support
// header and change the fields under test. Error and warning records are shared state, so the
// ExportTest fixture resets the conversion context before and after each of its tests. The blank
// and entity tests call single text helpers directly and need no fixture.
class ExportTableTest : public ExportTest, public ::testing::WithParamInterface<ExportRow> {};

TEST_P(ExportTableTest, EveryNotation) {
    const ExportRow& row = GetParam();
    // ExportConvertAll already checks that each conversion succeeds with error code 0, that the
    // text outputs are valid UTF-8 and that the MathML is ASCII, so only the texts themselves are
    // compared here.
    const ExportOutputs out = ExportConvertAll(QxfWithContent(row.Body));
    EXPECT_EQ(out.MathML, ExportMathWrap(row.MathML));
    // Flavour 4, the default of ExportLatexOptions, writes the bare formula and a line end, and
    // the table leaves that line end out.
    EXPECT_EQ(out.Latex, std::string(row.Latex) + "\n");
    EXPECT_EQ(out.AsciiMath, row.AsciiMath);
    EXPECT_EQ(out.WolframAlpha, row.WolframAlpha);
    EXPECT_EQ(out.Speech, row.Speech);
}

// The suffix comes from the row's own number, not its position, so row 7 runs as Row7. Numbers
// must stay unique, because GoogleTest refuses duplicate test names.
INSTANTIATE_TEST_SUITE_P(Rows, ExportTableTest, ::testing::ValuesIn(ExportTable()),
                         [](const auto& info) { return "Row" + std::to_string(info.param.Number); });

TEST_F(ExportTest, FramedBoxWarnsInTheTextNotations) {
    // This is the body of table row 7. The row pins the five texts, and this test pins the
    // warnings that go with them.
    const ExportOutputs out = ExportConvertAll(QxfWithContent("\\B{\\T(57){\\B{\\C(x)}\\V(38,2)}}"));
    // AsciiMath writes the content without the frame, and says so.
    EXPECT_EQ(out.Warnings[2], "For better output : Frame box is written without the frame\n");
    // Indices 3 and 4 are Wolfram Alpha and speech in the order ExportConvertAll runs them. Both
    // report the frame as not converted, yet row 7 shows that they still write the content x.
    for (int i = 3; i < 5; ++i) {
        EXPECT_EQ(out.Warnings[i], "The Equation was not converted : Frame box\n") << i;
    }
}

TEST_F(ExportTest, UnsupportedCommandWarnsAndCommentFollowsTheOption) {
    const std::string qxf = QxfWithContent("\\B{\\C(x)\\XY}");
    const ExportOutputs out = ExportConvertAll(qxf);
    EXPECT_EQ(out.Warnings[0], "The QXF command is not supported. Ignored. : \\XY\n");

    MlMathMLOptions options = ExportMathMLOptions();
    // Switching the comment off takes it out of the MathML only. Table row 9 has the same body
    // with the option on and expects the XML comment after the mi element, while here the warning
    // record must still hold the text.
    options.WarningComment = 0;
    std::string mathml;
    ASSERT_TRUE(MlConvertQxfToMathML(qxf, mathml, options, "", "", ""));
    EXPECT_EQ(mathml, ExportMathWrap("<mi>x</mi>"));
    EXPECT_EQ(CMlWarning::GetInstance().GetText(), "The QXF command is not supported. Ignored. : \\XY\n");

    // The next conversion starts with no warnings.
    ASSERT_TRUE(MlConvertQxfToMathML(QxfWithContent("\\B{\\C(x)}"), mathml, options, "", "", ""));
    // Nothing resets the context between the two calls, so the empty text shows that a conversion
    // clears the warnings left by the one before it.
    EXPECT_EQ(CMlWarning::GetInstance().GetText(), "");
}

TEST_F(ExportTest, MathMLStyleVariantsOfOneCharacter) {
    const std::string base = QxfWithContent("\\B{\\C(x)}");
    struct Case {
        std::string Qxf;
        // With 0 the default size and the italic variant are written out. With 1 they are left
        // out, and only what differs from the defaults remains, such as the red colour or the
        // upright variant of the accented letter.
        uint16_t MinimizeAttr;
        std::string MathML;
    };
    const Case cases[] = {
        {base, 0, "<mstyle mathsize=\"12.0pt\"><mi mathvariant=\"italic\">x</mi>"},
        {QxfReplace(base, "\\COLOR(0,Normal Text,0.000000,0.000000,0.000000,1.0)",
                    "\\COLOR(0,Normal Text,1.000000,0.000000,0.000000,1.0)"),
         1, "<mstyle mathcolor=\"#ff0000\"><mi>x</mi>"},
        // An accented letter stands in an upright style (the editor's text style): MathML must not slant it.
        {QxfWithContent("\\B{\\C(\xE9)}"), 1, "<mstyle><mi mathvariant=\"normal\">&#xe9;</mi>"},
    };
    for (const Case& c : cases) {
        MlMathMLOptions options = ExportMathMLOptions();
        options.MinimizeAttr = c.MinimizeAttr;
        std::string mathml;
        ASSERT_TRUE(MlConvertQxfToMathML(c.Qxf, mathml, options, "", "", ""));
        // The expected strings stop before the closing tags, so they are searched for and not
        // compared with the whole output.
        EXPECT_NE(mathml.find(c.MathML), std::string::npos) << mathml;
        // The byte 0xE9 of the third case must come out as the reference &#xe9; and not as a raw
        // byte.
        for (char ch : mathml) {
            EXPECT_LT(static_cast<unsigned char>(ch), 0x80) << mathml;
        }
        std::string latex;
        ASSERT_TRUE(MlConvertQxfToLatex(c.Qxf, latex, ExportLatexOptions(), "", "", ""));
        // The colour triple picks out the second case: red text under these LaTeX options is plain
        // x with no colour command. For the other two cases it is enough that the conversion
        // succeeds.
        if (c.Qxf.find("1.000000,0.000000,0.000000") != std::string::npos) {
            EXPECT_EQ(latex, "x\n");
        }
    }
}

TEST_F(ExportTest, SpeechEndClausesAndFlavourAndEntityVariants) {
    std::string out;
    MlMathSpeechOptions speech = ExportSpeechOptions();
    speech.AllEndClause = 1;
    speech.EndClause = 1;
    // The index counts from zero, so [2] is row 3, the square root. Likewise [4] and [5] below are
    // the sum and the arrow, and a row inserted before them would change what this test converts.
    // With both end clause options off the table expects just "squareroot x".
    ASSERT_TRUE(MlConvertQxfToMathSpeech(QxfWithContent(ExportTable()[2].Body), out, speech));
    EXPECT_EQ(out, "squareroot x end-squareroot");

    // Flavour 2 puts math tags around the formula and stacks the limits with underset and overset,
    // where the table's flavour 4 writes \sum\limits. The same string receives each result in
    // turn, so a conversion must replace the old content and not append to it.
    ASSERT_TRUE(MlConvertQxfToLatex(QxfWithContent(ExportTable()[4].Body), out, ExportLatexOptions(2), "", "", ""));
    EXPECT_EQ(out, "<math>\n\\underset{i=1}{\\overset{n}{\\sum}}{x}\n</math>\n");

    MlMathMLOptions mathml = ExportMathMLOptions();
    // Entity 2 writes the arrow by name as &rarr;, while the table's setting 0 gives &#x2192;.
    mathml.Entity = 2;
    ASSERT_TRUE(MlConvertQxfToMathML(QxfWithContent(ExportTable()[5].Body), out, mathml, "", "", ""));
    EXPECT_NE(out.find("<mo stretchy=\"true\">&rarr;</mo>"), std::string::npos) << out;
}

// A character joined to the LaTeX text as it stands (plain ASCII, nothing of its own to write) reads the same as
// the text GenerateLatex writes for it, whatever its style: nudges, styles, sizes and colours still wrap it.
TEST_F(ExportTest, ACharacterJoinedAsItStandsReadsAsItsGeneratedLatex) {
    // The third string mixes in characters that LaTeX cannot take as they stand: underscore,
    // brace, percent sign and a byte above ASCII. The fourth puts its characters inside two
    // templates, so the walk below has to go down into slots to reach them.
    const char* const contents[] = {
        "\\C(x+1)\\C[5,7](x)\\C[,-140](y)\\C[,,,,,,,2](ab)\\C[,,,,,,,6](z)\\C[,,,,,,,4](2)\\C[,,,,,,,0](xy)",
        "\\C[,,,33](R)\\C[,,,34](Q)\\C[,,,5](b)\\C[,,,2](c)\\C[,,,20](d)\\C[,,,7,,,,0,,](if)\\C[,,,,,0,,1,0,](sgn)",
        "\\C[,,,,,,18](x)\\C[,,,,,,7](=)\\C[,,,,,,,,128](q)\\C(a_b)\\C(\\{)\\C(%)\\C(\xE9)\\C[,,,,,,,,,](t)",
        "\\T(6){\\B{\\C[,,,,,,,2](a)\\C[3,0](b)}\\B{\\C[,,,,,,9](c)}\\V(23)}\\T(0){\\B{\\C[,,,,,,,,128](x)}\\V(3)\\V(4)}",
    };
    for (const char* content : contents) {
        for (const uint16_t flavour : {uint16_t{0}, uint16_t{1}, uint16_t{2}}) {
            for (const uint32_t packages : {0u, static_cast<uint32_t>(MlLatexPackageColor)}) {
                // The parser is used here without an entry point, so the test itself resets the
                // context and opens the conversion scope. The scope is declared before the parser
                // and is therefore destroyed after it.
                MlResetConversionContext();
                MlConversionScope scope;
                MlLatexOptions options = ExportLatexOptions(flavour);
                options.Packages = packages;
                CMlQxfLtx parser(options, "", "", "");
                const std::string qxf = QxfWithContent(std::string("\\B{") + content + "}");
                // An extra colour entry with index 128 goes in front of entry 0, because two of
                // the contents give 128 in their character options and need an entry to refer to.
                ASSERT_TRUE(parser.ReadQxf(QxfReplace(qxf, "\\COLOR(0,", "\\COLOR(128,Red,1.0,0.0,0.0,1.0)\\COLOR(0,")))
                    << CMlError::Instance().GetDetail();
                int32_t characters = 0;
                // Walks the element tree with an explicit stack. Children come off last one first,
                // which does not matter because each character is compared on its own.
                std::vector<CMlBase*> pending{parser.GetTopEquation()};
                while (!pending.empty()) {
                    CMlBase* element = pending.back();
                    pending.pop_back();
                    if (CMlTemplate* parent = element->AsTemplate()) {
                        for (int32_t i = 0; i < parent->GetChildCount(); ++i) {
                            pending.push_back(parent->GetChild(static_cast<uint32_t>(i)));
                        }
                    }
                    // A template has already put its children on the stack at this point, so it
                    // can be skipped without losing the characters below it.
                    if (element->Kind != MlKindCharacter) {
                        continue;
                    }
                    ++characters;
                    // After a control word, as a row may be, so that the joining rule shows too.
                    std::string joined = "\\alpha";
                    // AppendLatex writes straight into the text, while the other path generates a
                    // separate string and lets MlAppendLatex join it. The start matters for a
                    // letter: x directly after \alpha would read as the unknown command \alphax,
                    // so both paths must separate the two in the same way.
                    element->AppendLatex(joined, parser.ExportOptions);
                    std::string generated = "\\alpha";
                    MlAppendLatex(generated, element->GenerateLatex(parser.ExportOptions));
                    EXPECT_EQ(joined, generated) << content << " flavour " << flavour << " packages " << packages;
                }
                // Guards against a walk that finds no characters, in which case the comparison
                // above would never run and the test would pass without checking anything.
                EXPECT_GE(characters, 4) << content;
            }
        }
    }
}

// ---------------------------------------------------------------------------------------------------------------
// LaTeX wrapping

TEST_F(ExportTest, LatexDocumentsAndFlavours) {
    const std::string qxf = QxfWithContent("\\B{\\C(x)}");
    struct Case {
        uint16_t Flavour;
        // Class 1 writes a whole document around the formula and 0 only the formula with its
        // dollar signs. Flavour 2 has math tags of its own and ignores the class, and it leaves
        // out the comment lines too.
        uint16_t DocumentClass;
        uint16_t MathStyle;
        uint32_t Packages;
        std::string NewLine;
        std::string Expected;
    };
    const std::string doc = "\\documentclass[12pt]{article}\n";
    // The two comment lines hold the "Gen" and "QXF.abc" passed to the conversion below. The third
    // text passed there is empty and adds no line.
    const std::string body = "$\n%Translator Gen\nx\n%Quintalex QXF.abc\n$\n";
    const Case cases[] = {
        {0, 1, 0, 0, "\n", doc + "\\begin{document}\n" + body + "\\end{document}\n"},
        {1, 1, 0, 0, "\n",
         doc + "\\usepackage{amsmath}\n\\usepackage{amssymb}\n\\begin{document}\n" + body + "\\end{document}\n"},
        {0, 1, 0, 0, "\r\n",
         "\\documentclass[12pt]{article}\r\n\\begin{document}\r\n$\r\n%Translator Gen\r\nx\r\n"
         "%Quintalex QXF.abc\r\n$\r\n\\end{document}\r\n"},
        {0, 1, 1, 0, "\n",
         doc + "\\begin{document}\n\\[\n%Translator Gen\nx\n%Quintalex QXF.abc\n\\]\n\\end{document}\n"},
        {0, 0, 0, 0, "\n", body},
        {2, 1, 0, 0, "\n", "<math>\nx\n</math>\n"},
        // Package lines in bit order; mathdesign is dropped next to MnSymbol.
        {0, 1, 0, 2 | 4 | 128 | 256 | 2048, "\n",
         doc + "\\usepackage{color}\n\\usepackage{latexsym}\n\\usepackage{MnSymbol}\n\\usepackage{fontenc}\n"
               "\\begin{document}\n" + body + "\\end{document}\n"},
    };
    for (const Case& c : cases) {
        MlLatexOptions options = ExportLatexOptions(c.Flavour);
        options.DocumentClass = c.DocumentClass;
        options.MathStyle = c.MathStyle;
        // In the last case five bits are set, 2 + 4 + 128 + 256 + 2048 = 2438, but only four
        // package lines are expected.
        options.Packages = c.Packages;
        options.NewLine = c.NewLine;
        std::string out;
        ASSERT_TRUE(MlConvertQxfToLatex(qxf, out, options, "Gen", "QXF.abc", ""));
        EXPECT_EQ(out, c.Expected) << "flavour " << c.Flavour << " class " << c.DocumentClass;
    }
}

TEST_F(ExportTest, LatexCommentLinesCannotBreakOutOfTheComment) {
    MlLatexOptions options = ExportLatexOptions(0);
    std::string out;
    // A TeX comment ends with its line, so a line break kept in one of these texts would turn the
    // rest into live input. The line feed before \input and the carriage return before \x each
    // become one blank, and both commands stay behind the percent sign. The empty second text
    // writes no line.
    ASSERT_TRUE(MlConvertQxfToLatex(QxfWithContent("\\B{\\C(x)}"), out, options, "a\n\\input{x}", "", "t\r\\x"));
    EXPECT_EQ(out, "$\n%Translator a \\input{x}\nx\n%TeX t \\x\n$\n");
}

TEST_F(ExportTest, LatexBaseSizeFollowsTheFullSize) {
    MlLatexOptions options = ExportLatexOptions(0);
    // The base size appears only as an option of the document class line, so the test needs the
    // document form.
    options.DocumentClass = 1;
    std::string out;
    ASSERT_TRUE(MlConvertQxfToLatex(QxfReplace(QxfWithContent("\\B{\\C(x)}"), "\\sz(0,2,12)", "\\sz(0,2,10)"), out,
                                    options, "", "", ""));
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // prefix test.
    EXPECT_EQ(out.rfind("\\documentclass[10pt]{article}\n", 0), 0u) << out;
}

// ---------------------------------------------------------------------------------------------------------------
// AsciiMath delimiters and blank runs

TEST_F(ExportTest, AsciiMathDelimiters) {
    const std::string qxf = QxfWithContent("\\B{\\C(x)}");
    // Value 3 opens with amath and has no closing word. The values 4, 7 and 65535, which is what
    // -1 becomes in 16 bits, are not known delimiters and act like 0. The blanks around x belong
    // to the formula and stay inside the delimiters.
    const std::pair<uint16_t, std::string> cases[] = {
        {0, " x "}, {1, "` x `"}, {2, "amath x endamath"}, {3, "amath x "}, {4, " x "}, {7, " x "},
        {static_cast<uint16_t>(-1), " x "},
    };
    for (const auto& [delimiter, expected] : cases) {
        std::string out;
        ASSERT_TRUE(MlConvertQxfToAsciiMath(qxf, out, ExportAsciiOptions(delimiter)));
        EXPECT_EQ(out, expected) << delimiter;
        // Wolfram Alpha input is never delimited.
        ASSERT_TRUE(MlConvertQxfToWolframAlpha(qxf, out, ExportAsciiOptions(delimiter)));
        EXPECT_EQ(out, " x ") << delimiter;
    }
    std::string out;
    // A content of one blank is an empty equation, and converting it is a success. AsciiMath still
    // writes its pair of delimiters with nothing between them, while Wolfram Alpha and speech give
    // an empty string.
    ASSERT_TRUE(MlConvertQxfToAsciiMath(QxfWithContent(" "), out, ExportAsciiOptions(1)));
    EXPECT_EQ(out, "``");
    ASSERT_TRUE(MlConvertQxfToWolframAlpha(QxfWithContent(" "), out, ExportAsciiOptions(1)));
    EXPECT_EQ(out, "");
    ASSERT_TRUE(MlConvertQxfToMathSpeech(QxfWithContent(" "), out, ExportSpeechOptions()));
    EXPECT_EQ(out, "");
}

TEST(ExportBlanks, RunsCollapseToOneBlank) {
    // Only the space character is collapsed, so two tabs stay two tabs. Runs at the ends shrink to
    // one blank and are not trimmed away: "  a  b  " becomes " a b ".
    const std::pair<std::string, std::string> cases[] = {
        {"", ""}, {" ", " "}, {"  ", " "}, {"a     b", "a b"}, {"  a  b  ", " a b "}, {"a\t\tb", "a\t\tb"},
        {std::string(100000, ' ') + "x", " x"},
    };
    for (const auto& [in, out] : cases) {
        EXPECT_EQ(MlCollapseBlanks(in), out) << in.size();
    }
}

// ---------------------------------------------------------------------------------------------------------------
// MathML document

TEST(ExportEntities, UnescapeEntitiesHasTwoPasses) {
    // Character references are restored everywhere, named ones only before the first annotation,
    // and the order of the passes shows in "&amp;amp;#x41;". The first pass finds no "&amp;#x" in
    // it and the second takes off one level, giving "&amp;#x41;". In the reverse order the
    // character pass would match that result and take off a second level. The references left
    // escaped are no legal XML characters: zero, a surrogate, a value past 10FFFF, or a form
    // without digits or semicolon.
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"<mo>&amp;#x2211;</mo>", "<mo>&#x2211;</mo>"},
        {"<mo>&amp;rarr;</mo>", "<mo>&rarr;</mo>"},
        // A replacement is not taken up again: "&amp;amp;" loses one level only.
        {"<mi>&amp;amp;</mi>", "<mi>&amp;</mi>"},
        {"<mi>&amp;amp;#x41;</mi>", "<mi>&amp;#x41;</mi>"},
        // Named references stay escaped from the first annotation on; character references never do.
        {"<mo>&amp;rarr;</mo><annotation encoding=\"Quintalex\">a&amp;b&amp;#x41;</annotation>",
         "<mo>&rarr;</mo><annotation encoding=\"Quintalex\">a&amp;b&#x41;</annotation>"},
        {"&amp;&amp;annotation encoding=&amp;", "&&annotation encoding=&amp;"},
        // Only a whole reference to a character XML allows is restored: an annotation's TeX may hold "&#x" of
        // its own, which restored would not be XML.
        {"<annotation encoding=\"TeX\">a&amp;#xZZ;&amp;#x;&amp;#x0;&amp;#xD800;&amp;#x110000;&amp;#x41</annotation>",
         "<annotation encoding=\"TeX\">a&amp;#xZZ;&amp;#x;&amp;#x0;&amp;#xD800;&amp;#x110000;&amp;#x41</annotation>"},
        {"&amp;#x1D538;&amp;#xa0;&amp;#x000000041;", "&#x1D538;&#xa0;&#x000000041;"},
    };
    for (const auto& [in, out] : cases) {
        EXPECT_EQ(CMlQxfMathMLFrontEnd::UnescapeEntities(in), out) << in;
    }
}

TEST(ExportEntities, HighBytesBecomeReferencesOfTheirCharacters) {
    // The bytes are read as Windows-1252, not Latin-1: 0x80 is the euro sign, 20AC, and 0x9F is
    // 178. The byte 0x81 has no character there and becomes a question mark.
    EXPECT_EQ(CMlQxfMathMLFrontEnd::ReferenceHighBytes("a\xE9\x80\x9F\xFF\x81z"),
              "a&#xe9;&#x20ac;&#x178;&#xff;?z");
}

// The math element is taken out of the serialised document in one pass: what the three steps give one after the
// other, for both tag forms, with and without the namespace declared, with the marks missing on either side.
TEST(ExportEntities, MathElementInOnePassIsTheThreeStepsInTurn) {
    const std::string texts[] = {
        "",
        "<root><math><mo>&amp;#x2211;</mo><mi>&amp;amp;</mi><mi>\xE9\x81</mi></math></root>",
        "<r>&amp;rarr;<math a=\"&amp;\">&amp;amp;#x41;<annotation encoding=\"Q\">a&amp;b&amp;#x41;\x80</annotation>"
        "</math>&amp;tail</r>",
        "<m:root><m:math><m:mi>&amp;</m:mi></m:math><math>x</math></m:root>",
        "no tags &amp; here \xFF &amp;#x",
        "<math>&amp;#xZZ;<annotation encoding=\"TeX\">&amp;#x41;&amp;#x0;&amp;#xZZ;</annotation></math>",
        "<math>open only &amp;alpha;",
        "close only &amp;</math> after",
        "annotation encoding=&amp;<math>&amp;&amp;</math>",
        "<math>&amp</math>&",
    };
    // Ampersands and high bytes at every offset within runs of plain bytes longer than a machine word.
    std::string runs = "<root><math>";
    // Round k puts k plain bytes before the first ampersand and 16 - k after the reference, and it
    // is 33 + k bytes long. The starting point of each round therefore shifts as well, and a scan
    // that reads several bytes at a time meets the special bytes at changing positions.
    for (size_t k = 0; k < 17; ++k) {
        runs += std::string(k, 'x') + "&amp;#x41;" + std::string(16 - k, 'y') + "\xE9&amp;" + std::string(k, 'z') + "&";
    }
    runs += "</math></root>";
    std::vector<std::string> all(std::begin(texts), std::end(texts));
    all.push_back(runs);
    for (const uint16_t format : {uint16_t{0}, uint16_t{1}, uint16_t{2}}) {
        MlMathMLOptions options;
        options.Format = format;
        // The parser reads no text here. It only carries the format to the front end, and it is
        // declared first so that it outlives it.
        const CMlQxf parser(options, "", "", "");
        const CMlQxfMathMLFrontEnd front(parser);
        for (const std::string& text : all) {
            // The steps run from the inside out: unescape, cut out the math element, then replace
            // the high bytes.
            const std::string steps =
                CMlQxfMathMLFrontEnd::ReferenceHighBytes(front.ExtractMathElement(CMlQxfMathMLFrontEnd::UnescapeEntities(text)));
            // The text already in the string must survive, since the function appends.
            std::string out = "head";
            front.AppendMathElement(out, text, false);
            EXPECT_EQ(out, "head" + steps) << text;
            out.clear();
            front.AppendMathElement(out, text, true);
            // The declaration goes in right after the five characters "<math", before any other
            // attribute. Format 1 writes m:math and gets none here, and neither does a result that
            // does not start with the tag.
            const bool declared = format != 1 && steps.compare(0, 5, "<math") == 0;
            EXPECT_EQ(out, declared ? "<math xmlns=\"" + std::string(kMlMathMLNamespace) + "\"" + steps.substr(5) : steps)
                << text;
        }
    }
}

TEST(ExportEntities, CommentLineStaysWellFormed) {
    EXPECT_EQ(CMlQxfMathMLFrontEnd::CommentLine("Gen"), "<!-- Gen -->\n");
    // XML allows neither two hyphens in a row inside a comment nor a hyphen directly before its
    // end. A blank follows each hyphen that would break this, so "b---" becomes "b- - - ", and the
    // usual blank before the end mark makes two.
    EXPECT_EQ(CMlQxfMathMLFrontEnd::CommentLine("a--b---"), "<!-- a- -b- - -  -->\n");
}

TEST_F(ExportTest, MathMLPageIsWrittenWholly) {
    MlMathMLOptions options = ExportMathMLOptions();
    options.HTMLHeader = 1;
    std::string out;
    ASSERT_TRUE(MlConvertQxfToMathML(QxfWithContent("\\B{\\C(x)}"), out, options, "Gen", "", ""));
    // The page is compared to the last line end. Its math element is the same text that a
    // conversion without the header gives, so the header option only adds text around it.
    EXPECT_EQ(out,
              "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.1 plus MathML 2.0//EN\"  "
              "\"http://www.w3.org/Math/DTD/mathml2/xhtml-math11-f.dtd\">\n"
              "<html xmlns=\"http://www.w3.org/1999/xhtml\" xml:lang=\"en\">\n"
              "<head>\n<title>Quintalex Equation - https://quintalex.example/ </title>\n"
              "<script type=\"text/javascript\" "
              "src=\"https://cdn.jsdelivr.net/npm/mathjax@3/es5/mml-chtml.js\"></script>\n"
              "</head>\n\n<body>\n\n<!-- Gen -->\n" +
                  ExportMathWrap("<mi>x</mi>") + "\n\n</body>\n</html>\n");
}

TEST_F(ExportTest, MathMLPrefixFormatAndAnnotations) {
    MlMathMLOptions options = ExportMathMLOptions();
    options.Format = 1;
    std::string out;
    // The last two texts become the Quintalex and TeX annotations, with their markup characters
    // escaped. In the LaTeX conversion the same two positions give comment lines.
    ASSERT_TRUE(MlConvertQxfToMathML(QxfWithContent("\\B{\\C(x)}"), out, options, "", "a&b", "\\frac<1>"));
    EXPECT_EQ(out,
              "<m:math display=\"block\" xmlns:m=\"http://www.w3.org/1998/Math/MathML\"><m:semantics><m:mstyle><m:mi>x</m:mi>"
              "</m:mstyle><m:annotation encoding=\"Quintalex\">a&amp;b</m:annotation>"
              "<m:annotation encoding=\"TeX\">\\frac&lt;1&gt;</m:annotation></m:semantics></m:math>");
    options.HTMLHeader = 1;
    ASSERT_TRUE(MlConvertQxfToMathML(QxfWithContent("\\B{\\C(x)}"), out, options, "", "", ""));
    EXPECT_NE(out.find("\n<html xmlns=\"http://www.w3.org/1999/xhtml\" "
                       "xmlns:m=\"http://www.w3.org/1998/Math/MathML\" xml:lang=\"en\">\n"),
              std::string::npos);
    // The page's math element names the MathML namespace whatever the format; the script address is an option.
    options = ExportMathMLOptions();
    // Format 0 on its own declares no namespace, as the last conversion of this test shows, so the
    // xmlns found here comes from the page option.
    options.Format = 0;
    options.HTMLHeader = 1;
    options.ScriptAddress = "file:///x/mml-chtml.js?a&b";
    ASSERT_TRUE(MlConvertQxfToMathML(QxfWithContent("\\B{\\C(x)}"), out, options, "", "", ""));
    EXPECT_NE(out.find("<math xmlns=\"http://www.w3.org/1998/Math/MathML\" display=\"block\"><semantics>"), std::string::npos)
        << out;
    EXPECT_NE(out.find("src=\"file:///x/mml-chtml.js?a&amp;b\""), std::string::npos) << out;
    // Other formats declare no namespace.
    options = ExportMathMLOptions();
    // The fresh option block also drops the page header and the script address set above.
    options.Format = 0;
    ASSERT_TRUE(MlConvertQxfToMathML(QxfWithContent("\\B{\\C(x)}"), out, options, "", "a&b", ""));
    EXPECT_EQ(out, "<math display=\"block\"><semantics><mstyle><mi>x</mi></mstyle><annotation encoding=\"Quintalex\">a&amp;b"
                   "</annotation></semantics></math>");
}

// The element tree of an XML text with whitespace-only text dropped, as one line.
std::string TreeOf(const std::string& xml) {
    CMlXMLDocument document;
    // This is EXPECT and not ASSERT because the fatal form returns without a value and cannot be
    // used in a function that returns a string.
    EXPECT_TRUE(document.CreateByXML(xml)) << xml;
    std::string out;
    // A lambda cannot name itself, so it receives itself as the first argument in order to
    // recurse.
    const auto walk = [&](const auto& self, const CMlXMLNode& node) -> void {
        // Type 3 is a text node in the DOM numbering. Blank text is what indenting adds between
        // elements and is dropped, but text with any other character is kept whole, including its
        // outer blanks.
        if (node.GetNodeType() == 3) {
            const std::string value = node.GetNodeValue();
            if (value.find_first_not_of(" \t\r\n") != std::string::npos) {
                out += "'" + value + "'";
            }
            return;
        }
        // Only names and text enter the line, not attributes. An mrow holding the identifiers a
        // and b gives "<mrow<mi'a'><mi'b'>>".
        out += "<" + node.GetNodeName();
        const CMlXMLNodeList children = node.GetChildNodes();
        for (uint32_t i = 0; i < children.GetLength(); ++i) {
            self(self, children.Item(i));
        }
        out += ">";
    };
    walk(walk, document.GetRootElement());
    return out;
}

TEST_F(ExportTest, IndentedMathMLHasTheSameTree) {
    for (const ExportRow& row : ExportTable()) {
        const std::string qxf = QxfWithContent(row.Body);
        MlMathMLOptions options = ExportMathMLOptions();
        std::string flat, indented;
        ASSERT_TRUE(MlConvertQxfToMathML(qxf, flat, options, "", "a&b", ""));
        options.IndentOutput = 1;
        ASSERT_TRUE(MlConvertQxfToMathML(qxf, indented, options, "", "a&b", ""));
        // Without this check the tree comparison would also pass if the indent option did nothing.
        EXPECT_NE(flat, indented);
        EXPECT_EQ(TreeOf(indented), TreeOf(flat)) << row.Number;
    }
}

// The program's figure, en and em dashes are written in "\\C" text as two bytes (1 and 0x2D, 0xD0, 0xD1): each
// export writes the dash character, never the bytes; a first byte alone at the end stands for nothing. LaTeX sets
// dashes in text (LaTeX's \textrm, as the table's LaTeX loads no amsmath and the web's renderers of the bare text
// know no \mbox), the en and em dash as TeX's ligatures.
TEST_F(ExportTest, TheProgramsDashesAreWrittenAsDashCharacters) {
    // In the second body the literal is split before the b because b is a hexadecimal digit and
    // would otherwise be read as part of the \xD0 escape.
    const struct {
        const char* Body;
        const char* MathML;
        const char* Latex;
        const char* AsciiMath;
    } cases[] = {
        {"\\B{\\C(\x01-)}", "<mo>&#x2012;</mo>", "\\textrm{\xE2\x80\x92}", "\xE2\x80\x92"},
        // AsciiMath reads "--" as two minus signs: the dashes are their characters there too.
        {"\\B{\\C(a\x01\xD0" "b)}", "<mi>a</mi><mo>&#x2013;</mo><mi>b</mi>", "a\\textrm{--}b", " a \xE2\x80\x93 b "},
        {"\\B{\\C(\x01\xD1)\\C(x)}", "<mo>&#x2014;</mo><mi>x</mi>", "\\textrm{---}x", "\xE2\x80\x94 x "},
        {"\\B{\\C(x\x01)}", "<mi>x</mi>", "x", " x "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Latex);
        // Wolfram Alpha and speech texts are not compared below, but ExportConvertAll refuses
        // control characters in them, so a leftover byte 1 would still fail the test.
        const ExportOutputs out = ExportConvertAll(QxfWithContent(c.Body));
        EXPECT_EQ(out.MathML, ExportMathWrap(c.MathML));
        EXPECT_EQ(out.Latex, std::string(c.Latex) + "\n");
        EXPECT_EQ(out.AsciiMath, c.AsciiMath);
    }
}

}  // namespace
}  // namespace QX_TEST_FILE
