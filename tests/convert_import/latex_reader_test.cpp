// The LaTeX reader's segments, header, count and LaTeX test, and its tokenizer.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "convert/import/latex/ml_latex.h"
#include "convert/import/latex/ml_latex_text.h"
#include "convert/import/ml_import_entry_points.h"
#include "convert/tree/ml_vocab_symbols.h"
#include "convert/tree/ml_vocab_tables.h"
#include "convert_import/import_fixture.h"
#include "fuzz/fuzz_targets.h"

namespace QX_TEST_FILE {
namespace {

using LatexSegments = ImportTest;
using LatexTokens = ImportTest;

MlConvertOptions LatexOptions(uint16_t segment = 1) {
    MlConvertOptions options = ImportOptions(segment);
    options.DtdPath.clear();
    return options;
}

struct Found {
    bool Ok = false;
    std::string Segment;
    uint32_t Mode = 99;
};

Found Find(const std::string& text, int32_t n, bool strip = false) {
    Found found;
    found.Ok = CMlLatex::FindMath(text, found.Segment, found.Mode, n, strip, false);
    return found;
}

// Whether an odd run of backslashes stands before `at` ("\\$" is the dollar sign, no delimiter).
bool Escaped(const std::string& text, size_t at) {
    size_t slashes = 0;
    while (at > slashes && text[at - 1 - slashes] == '\\') {
        ++slashes;
    }
    return slashes % 2 == 1;
}

// The text with TeX's comments blanked out: from each "%" that no backslash escapes to its line end.
std::string WithoutComments(const std::string& text) {
    std::string out = text;
    for (size_t at = 0; at < out.size(); ++at) {
        if (out[at] == '%' && !Escaped(text, at)) {
            for (; at < out.size() && out[at] != '\r' && out[at] != '\n'; ++at) {
                out[at] = ' ';
            }
        }
    }
    return out;
}

// The segments as a plain search finds them: every opening from the start, every closing candidate with its
// braces counted afresh. Within a segment its comments are blanked out; in a whole document (one that names
// \documentclass) every comment is.
bool ReferenceFind(const std::string& original, int32_t n, std::string& segment, uint32_t& mode, int32_t& error) {
    const bool document = WithoutComments(original).find("\\documentclass") != std::string::npos;
    const std::string text = document ? WithoutComments(original) : original;
    size_t pos = 0;
    size_t begin = 0;
    size_t end = 0;
    size_t row = 0;
    for (int32_t k = 0; k < n; ++k) {
        size_t open = std::string::npos;
        for (size_t r = 0; r < MlLatexDelimiters.size(); ++r) {
            size_t at = text.find(MlLatexDelimiters[r].Open, pos);
            while (at != std::string::npos && MlLatexDelimiters[r].Open[0] == '$' && Escaped(text, at)) {
                at = text.find(MlLatexDelimiters[r].Open, at + 1);
            }
            if (at != std::string::npos && (open == std::string::npos || at < open)) {
                open = at;
                row = r;
            }
        }
        if (open == std::string::npos) {
            error = 10;
            return false;
        }
        begin = open + MlLatexDelimiters[row].Open.size();
        const std::string inside = original.substr(0, begin) + WithoutComments(original.substr(begin));
        size_t from = open + 1;
        while (true) {
            const size_t candidate = inside.find(MlLatexDelimiters[row].Close, from);
            if (candidate == std::string::npos) {
                error = 8;
                return false;
            }
            from = candidate + 1;
            if (candidate < begin || (MlLatexDelimiters[row].Close[0] == '$' && Escaped(inside, candidate))) {
                continue;
            }
            int opening = 0;
            int closing = 0;
            for (size_t i = begin; i < candidate; ++i) {
                const bool counts =
                    i == begin || inside[i - 1] != '\\' || (i - begin >= 2 && inside[i - 2] == '\\');
                if (counts && inside[i] == '{') {
                    ++opening;
                } else if (counts && inside[i] == '}') {
                    ++closing;
                }
            }
            if (opening == closing) {
                end = candidate;
                break;
            }
        }
        pos = end + MlLatexDelimiters[row].Close.size();
    }
    segment = original.substr(begin, end - begin);
    mode = MlLatexDelimiters[row].Mode;
    return true;
}

TEST_F(LatexSegments, DelimitersGiveTheSegmentAndItsMode) {
    const struct {
        const char* Text;
        int32_t N;
        const char* Segment;
        uint32_t Mode;
    } cases[] = {
        {"a $x$ b", 1, "x", 2},
        {"a \\[x\\] b", 1, "x", 1},
        {"<math>x</math>", 1, "x", 3},
        {"$$x$$", 1, "x", 0},  // "$$" wins over "$" at the same place
        {"$x$ $$y$$", 2, "y", 0},
        {"${a$b}$", 1, "{a$b}", 2},
        {"$\\{x$", 1, "\\{x", 2},
        {"$\\\\{x}$", 1, "\\\\{x}", 2},
        {"\\begin{equation}e\\end{equation} \\(f\\)", 2, "f", 2},
        {"\\begin{math}m\\end{math}\\begin{displaymath}d\\end{displaymath}", 2, "d", 1},
        {"50\\$ and $20\\$$", 1, "20\\$", 2},  // "\$" is the dollar sign: it neither opens nor closes
        // Nothing in a comment closes a segment or counts as a brace; in a whole document nothing in a comment opens
        // one or begins the body either. In other texts a "%" around the maths is a character of the prose.
        {"$a % $\r\n+b$", 1, "a % $\r\n+b", 2},
        {"\\[a % }\n\\]", 1, "a % }\n", 1},
        {"\\documentclass{article}\n% $a$\n$b$", 1, "b", 2},
        {"\\begin{document}\\\\% $a$\n$b$", 1, "b", 2},
        {"% \\begin{document}\n$a$\n\\begin{document}$b$", 1, "b", 2},
        {"5% of $x$ and 10% of $y$", 2, "y", 2},
        {"50\\% $a$", 1, "a", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        const Found found = Find(c.Text, c.N);
        ASSERT_TRUE(found.Ok);
        EXPECT_EQ(found.Segment, c.Segment);
        EXPECT_EQ(found.Mode, c.Mode);
    }
}

TEST_F(LatexSegments, MissingOrOpenSegmentsFailWithTheirCodes) {
    const struct {
        const char* Text;
        int32_t N;
        int32_t Code;
    } cases[] = {
        {"$a$", 0, 10}, {"$a$", 2, 10}, {"x^2", 1, 10}, {"$a", 1, 8}, {"\\(a", 1, 8}, {"${a$", 1, 8},
        // A dollar within the text of a formula is maths in the text, no segment: the formula has none.
        {"\\text{for $a$ and $b$}", 1, 10}, {"a\\tag{$1$} b", 1, 10},
        {"\\begin{document}% $a$", 1, 10}, {"$a % $", 1, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        MlResetConversionContext();
        EXPECT_FALSE(Find(c.Text, c.N).Ok);
        EXPECT_EQ(ErrorCode(), c.Code);
        EXPECT_EQ(ErrorAt(), "CMlLatex::FindMath");
    }
}

TEST_F(LatexSegments, CommentsAreStrippedAndLinesJoined) {
    EXPECT_EQ(Find("$a % note\n+b$", 1, true).Segment, "a +b");
    // A control word ends at a line end or a comment, as in TeX.
    EXPECT_EQ(Find("$\\alpha\r\nb$", 1, true).Segment, "\\alpha b");
    EXPECT_EQ(Find("$0\\leq%note \xe2\xa9\xbd\ny$", 1, true).Segment, "0\\leq y");
    EXPECT_EQ(Find("$x^2%\n+b$", 1, true).Segment, "x^2+b");
    EXPECT_EQ(Find("$50\\% off$", 1, true).Segment, "50\\% off");
    EXPECT_EQ(Find("$%x\n y$", 1, true).Segment, " y");
    EXPECT_EQ(Find("$a % note\n+b$", 1, false).Segment, "a % note\n+b");
}

// The one-pass search finds what a search from the start finds, segment by segment, on texts made of the
// delimiter pieces, braces and backslashes.
TEST_F(LatexSegments, SearchAgreesWithAPlainSearch) {
    const char* const pieces[] = {"$", "$$", "\\[", "\\]", "{", "}", "\\", "\\\\", "a", " ", "\\(", "\\)",
                                  "<math>", "</math>", "\\begin{math}", "\\end{math}", "%", "\n", "\\documentclass"};
    uint64_t state = 0x9E3779B97F4A7C15ull;
    auto next = [&state]() {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    };
    for (int run = 0; run < 3000; ++run) {
        std::string text;
        const size_t length = next() % 24;
        for (size_t i = 0; i < length; ++i) {
            text += pieces[next() % std::size(pieces)];
        }
        SCOPED_TRACE(text);
        int32_t found = 0;
        for (int32_t n = 1; n <= 8; ++n) {
            std::string expected;
            uint32_t expectedMode = 0;
            int32_t expectedError = 0;
            const bool ok = ReferenceFind(text, n, expected, expectedMode, expectedError);
            MlResetConversionContext();
            const Found actual = Find(text, n);
            ASSERT_EQ(actual.Ok, ok) << n;
            if (!ok) {
                EXPECT_EQ(ErrorCode(), expectedError);
                break;
            }
            ++found;
            EXPECT_EQ(actual.Segment, expected);
            EXPECT_EQ(actual.Mode, expectedMode);
        }
        uint16_t count = 99;
        ASSERT_TRUE(MlCountLatexMath(text, LatexOptions(), count, false));
        EXPECT_EQ(count, found);
    }
}

TEST_F(LatexSegments, DisplaySegmentsAreHandedBack) {
    const struct {
        const char* Text;
        uint16_t N;
        const char* Back;
    } cases[] = {{"$$x$$", 1, "$$x$$"}, {"$x$ $$y$$", 2, "$$y$$"}, {"a $$ b %c\n d$$", 1, "$$ b  d$$"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        std::string qxf = "untouched";
        bool back = false;
        std::string backText;
        ASSERT_TRUE(MlConvertLatexToQxf(c.Text, qxf, LatexOptions(c.N), back, backText));
        EXPECT_TRUE(back);
        EXPECT_EQ(backText, c.Back);
        EXPECT_EQ(qxf, "untouched");
    }
}

TEST_F(LatexSegments, EntryPointsReportFailuresAtTheirPlace) {
    std::string qxf;
    bool back = false;
    std::string backText;
    EXPECT_FALSE(MlConvertLatexToQxf("x^2", qxf, LatexOptions(2), back, backText));
    EXPECT_EQ(ErrorCode(), 10);
    EXPECT_EQ(ErrorAt(), "CMlLatex::FindMath");
    EXPECT_FALSE(MlConvertLatexToQxf("$a", qxf, LatexOptions(), back, backText));
    EXPECT_EQ(ErrorCode(), 8);
    EXPECT_EQ(ErrorAt(), "CMlLatex::FindMath");
    // A text without delimiters is read whole as inline math; the first search's report stays.
    EXPECT_TRUE(MlConvertLatexToQxf("x^2", qxf, LatexOptions(), back, backText));
    EXPECT_FALSE(back);
    EXPECT_EQ(ErrorCode(), 10);
    EXPECT_TRUE(qxfuzz::EditorRead(qxf));
    // A target without a QXF version.
    MlConvertOptions old = LatexOptions();
    old.TargetVersion = 1;
    EXPECT_FALSE(MlConvertLatexToQxf("$a$", qxf, old, back, backText));
    EXPECT_EQ(ErrorCode(), 7);
    EXPECT_EQ(ErrorAt(), "CMlLatex::ReadLatex");
    // Texts above the limit are refused before anything is read.
    const std::string huge(kMaxLatexBytes + 1, 'a');
    EXPECT_FALSE(MlConvertLatexToQxf(huge, qxf, LatexOptions(), back, backText));
    EXPECT_EQ(ErrorCode(), 8);
    EXPECT_EQ(ErrorAt(), "MlConvertLatexToQxf");
    uint16_t count = 7;
    EXPECT_FALSE(MlCountLatexMath(huge, LatexOptions(), count, true));
    EXPECT_EQ(ErrorAt(), "MlCountLatexMath");
    // A leading byte-order mark is skipped.
    ASSERT_TRUE(MlConvertLatexToQxf("\xEF\xBB\xBF$$x$$", qxf, LatexOptions(), back, backText));
    EXPECT_EQ(backText, "$$x$$");
}

// The reader keeps the default styles it worked out for a target: reading for targets in turn (Windows old and
// new, Mac) gives each the styles and the text a thread reading for that target alone gives.
TEST_F(LatexSegments, TargetsInTurnReadAsEachAlone) {
    const std::pair<uint16_t, uint16_t> targets[] = {{0, 842}, {0, 300}, {1, 932}, {0, 842}, {1, 932}, {0, 300}};
    const auto read = [](uint16_t platform, uint16_t version) {
        MlConvertOptions options = LatexOptions();
        options.Platform = platform;
        options.TargetVersion = version;
        CMlLatex reader(options);
        bool back = false;
        std::string backText;
        std::string qxf;
        EXPECT_TRUE(reader.ReadLatex("$\\mathbf{x}+\\sin y+\\text{t}$", back, backText));
        EXPECT_TRUE(reader.OutputQxf(qxf));
        std::string styles;
        for (int32_t id = 0; id < CMlReaderFrame::kStyleCount; ++id) {
            const CMlAttribute& style = reader.GetDefaultStyle(id);
            styles += std::to_string(style.Set) + " " + style.FontName.str() + " " + std::to_string(style.StyleFlags) +
                      " " + std::to_string(style.Size) + style.Unit.str() + " " + std::to_string(style.Color) + ";";
        }
        return styles + "\n" + qxf.substr(std::min(qxf.find("\\CONTENT"), qxf.size()));  // the clock's date left out
    };
    std::set<std::string> distinct;
    for (const auto& [platform, version] : targets) {
        std::string alone;
        std::thread([&, p = platform, v = version] { alone = read(p, v); }).join();
        EXPECT_EQ(read(platform, version), alone) << platform << " " << version;
        distinct.insert(alone.substr(0, alone.find('\n')));
    }
    EXPECT_EQ(distinct.size(), 2u);  // an old Windows target has styles of its own
}

TEST_F(LatexSegments, CountKeepsTheSearchReport) {
    const struct {
        const char* Text;
        bool FallBack;
        uint16_t Count;
        int32_t Code;
    } cases[] = {
        {"$a$ and $b$", false, 2, 10}, {"plain", true, 1, 10}, {"plain", false, 0, 10},
        {"$a", true, 0, 8},            {"$a$ $b", true, 1, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        uint16_t count = 99;
        EXPECT_TRUE(MlCountLatexMath(c.Text, LatexOptions(), count, c.FallBack));
        EXPECT_EQ(count, c.Count);
        EXPECT_EQ(ErrorCode(), c.Code);
    }
}

TEST_F(LatexSegments, HeaderLinesGiveTheirValues) {
    std::string translator, version, tex, backText;
    bool back = true;
    ASSERT_TRUE(MlReadLatexHeader("%Translator T1\r\n%Quintalex 8.42\r\n%TeX 2\r\nx", LatexOptions(), translator,
                                  version, tex, back, backText));
    EXPECT_EQ(translator, "T1");
    EXPECT_EQ(version, "8.42");
    EXPECT_EQ(tex, "2");
    EXPECT_FALSE(back);
    // A lone CR or LF ends a line too.
    ASSERT_TRUE(MlReadLatexHeader("$%Translator T\r%Quintalex 9\n%TeX 3\nx$", LatexOptions(), translator, version,
                                  tex, back, backText));
    EXPECT_EQ(translator, "T");
    EXPECT_EQ(version, "9");
    EXPECT_EQ(tex, "3");
    // The dollar of a comment closes nothing: a text whose last header line holds the closing dollar has no
    // segment.
    EXPECT_FALSE(MlReadLatexHeader("$%Translator T\r%TeX 3$", LatexOptions(), translator, version, tex, back,
                                   backText));
    ASSERT_TRUE(MlReadLatexHeader("$$%TeX 1\n$$", LatexOptions(), translator, version, tex, back, backText));
    EXPECT_TRUE(back);
    EXPECT_EQ(backText, "$$%TeX 1\n$$");
}

TEST_F(LatexSegments, LatexTextIsAQuery) {
    MlReportError(5, "somewhere");
    MlReportWarning("kept", "warning");
    const struct {
        const char* Text;
        bool Latex;
    } cases[] = {
        {"amath $x$", false}, {"$x$", true},    {"\\alpha", true},  {"\\ 1", false}, {"\\1", false},
        {"a\\", true},        {"`a` `b`", false}, {"plain", false}, {"x$ \\ ", false},
        // TeX's quotation marks are no AsciiMath quotes: `` opens, ` closes with an apostrophe.
        {"\\text{``quoted''}+\\text{a--b}", true}, {"\\mbox{`a' and `b'}", true}, {"``a`` ``b``", false},
        // Only a blank or a digit after the backslash says "not LaTeX"; a control character or DEL does not.
        {"a\\\tb", true},    {"a\\\nb", true},  {"\\\x7F", true}, {"\\\x01", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(MlIsLatexText(c.Text), c.Latex);
        EXPECT_EQ(ErrorCode(), 5);
        EXPECT_EQ(ErrorAt(), "somewhere");
        ASSERT_EQ(WarningCount(), 1u);
    }
}

// --- tokens ---

struct Token {
    bool Ok = false;
    CMlLatexToken Value;
    size_t End = 0;
};

Token Next(const std::string& text) {
    Token token;
    token.Ok = CMlLatex::GetNextElement(text, token.End, token.Value);
    return token;
}

TEST_F(LatexTokens, CommandsCarryTheirArgumentTexts) {
    const struct {
        const char* Text;
        uint32_t Kind;
        const char* Name;
        std::vector<std::string> Options;
        std::vector<std::string> Arguments;
    } cases[] = {
        {"\\frac{a}{b}", 2, "\\frac", {}, {"{a}", "{b}"}},
        {"\\frac 1 2", 2, "\\frac", {}, {"1", "2"}},
        // An argument is a group or one token (TeX's rule), blanks before it skipped.
        {"\\frac12", 2, "\\frac", {}, {"1", "2"}},
        {"\\frac 12", 2, "\\frac", {}, {"1", "2"}},
        {"\\frac1{x}", 2, "\\frac", {}, {"1", "{x}"}},
        {"\\frac\\alpha\\beta", 2, "\\frac", {}, {"\\alpha", "\\beta"}},
        {"\\hat a", 9, "\\hat", {}, {"a"}},
        {"^\\alpha", 11, "^", {}, {"\\alpha"}},
        {"\\sqrt[3]{x}", 4, "\\sqrt", {"3"}, {"{x}"}},
        {"\\sqrt[]{x}", 4, "\\sqrt", {}, {"{x}"}},
        {"\\sqrt\\frac{a}{b}", 4, "\\sqrt", {}, {"\\frac{a}{b}"}},
        {"\\overline{x}", 7, "\\overline", {}, {"{x}"}},
        // A control word is all the letters after the backslash: none is read as a shorter word and letters.
        {"\\overlinex", 23, "\\overlinex", {}, {}},
        {"\\overset?=", 52, "\\overset", {}, {"?", "="}},
        {"\\limits", 23, "\\limits", {}, {}},
        {"\\limits_0", 10, "\\limits_", {}, {"0"}},
        {"\\nolimits \\limits ^n", 11, "\\limits^", {}, {"n"}},
        {"\\displaylimits_0", 10, "_", {}, {"0"}},
        {"\\textstyle", 23, "\\textstyle", {}, {}},
        {"\\kern 3pt", 33, "\\kern", {"3", "pt"}, {}},
        {"\\hbox to 3cm{x}", 37, "\\hbox to", {"3", "cm"}, {"{x}"}},
        {"\\begin {matrix} a \\end {matrix}", 50, "\\begin{matrix}", {}, {" a "}},
        {"\\bigl. x", 23, "\\bigl", {}, {}},
        {"\\mathopen", 31, "\\mathopen", {}, {}},
        {"^2", 11, "^", {}, {"2"}},
        {"\\kern3pt", 33, "\\kern", {"3", "pt"}, {}},
        {"\\kern-1.5em", 33, "\\kern", {"-1.5", "em"}, {}},
        {"\\kern3", 33, "\\kern", {"3", ""}, {}},
        {"\\raisebox{2pt}{x}", 41, "\\raisebox", {"2", "pt"}, {"{x}"}},
        {"\\hbox to3cm{x}", 37, "\\hbox to", {"3", "cm"}, {"{x}"}},
        {"\\left( a \\leftarrow b \\right)", 19, "\\left", {"(", ")"}, {" a \\leftarrow b "}},
        {"\\left( a \\rightarrow b \\right)", 19, "\\left", {"(", ")"}, {" a \\rightarrow b "}},
        {"\\left\\{x \\right\\}", 19, "\\left", {"\\{", "\\}"}, {"x "}},
        {"\\left\\langle x \\right\\rangle", 19, "\\left", {"\\langle", "\\rangle"}, {" x "}},
        {"\\begin{array}[t]{c|c} a & b \\end{array}", 20, "\\begin{array}", {"t"}, {"c|c", " a & b "}},
        {"\\buildrel f \\over =", 22, "\\buildrel", {"="}, {" f "}},
        {"\\buildrel a \\overline{b} \\over c", 22, "\\buildrel", {"c"}, {" a \\overline{b} "}},
        {"\\verb|a b|", 21, "\\verb|", {}, {"a b"}},
        {"\\alpha2", 23, "\\alpha", {}, {}},
        {"\\alphax", 23, "\\alphax", {}, {}},
        // A control word is its letters.
        {"\\foo(x)", 23, "\\foo", {}, {}},
        {"\\%", 24, "%", {}, {}},
        // A row break is one token, with the extra space it asks for; a bracket that holds no length is not its.
        {"\\\\", 23, "\\\\", {}, {}},
        {"\\\\[2pt]x", 23, "\\\\", {"2pt"}, {}},
        {"\\\\* [-1.5ex]x", 23, "\\\\", {"-1.5ex"}, {}},
        {"\\\\[x]", 23, "\\\\", {}, {}},
        {"{a\\}b}", 1, "a\\}b", {}, {}},
        {"{a\\\\}b}", 1, "a\\\\", {}, {}},
        {"{a", 1, "a", {}, {}},
        {"${a$b}$", 27, "{a$b}", {}, {}},
        {"\xC3\xA9x", 24, "\xC3\xA9", {}, {}},
        {"\xE4\xB8\xAD", 24, "\xE4\xB8\xAD", {}, {}},
        {"\x80x", 24, "\x80", {}, {}},
        {"+a", 24, "+", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        const Token token = Next(c.Text);
        ASSERT_TRUE(token.Ok);
        EXPECT_EQ(token.Value.kind, c.Kind);
        EXPECT_EQ(token.Value.name, c.Name);
        EXPECT_EQ(token.Value.options, c.Options);
        EXPECT_EQ(token.Value.arguments, c.Arguments);
    }
    // The comment leaves the position on its line end.
    const Token comment = Next("%note\nx");
    EXPECT_EQ(comment.Value.kind, 34u);
    EXPECT_EQ(comment.Value.name, "%note");
    EXPECT_EQ(comment.End, 5u);
    // A comment that ends the text runs to its end.
    const Token last = Next("%no line end");
    ASSERT_TRUE(last.Ok);
    EXPECT_EQ(last.Value.kind, 34u);
    EXPECT_EQ(last.Value.name, "%no line end");
    EXPECT_EQ(last.End, 12u);
}

// Words that begin with another word are read whole: each is itself, never the shorter word and letters.
TEST_F(LatexTokens, AControlWordIsReadWhole) {
    const struct {
        const char* Text;
        uint32_t Kind;
        const char* Name;
        size_t End;
    } cases[] = {
        {"\\lim x", 14, "\\lim", 4},
        {"\\limits x", 23, "\\limits", 7},
        {"\\over x", 54, "\\over", 5},
        {"\\overset{a}{b}", 52, "\\overset", 14},
        {"\\overline{x}", 7, "\\overline", 12},
        {"\\sin x", 14, "\\sin", 4},
        {"\\sinh x", 14, "\\sinh", 5},
        {"\\single x", 23, "\\single", 7},
        {"\\in x", 23, "\\in", 3},
        {"\\int x", 23, "\\int", 4},
        {"\\infty x", 23, "\\infty", 6},
        {"\\le x", 23, "\\le", 3},
        {"\\left( x \\right)", 19, "\\left", 16},
        {"\\leq x", 23, "\\leq", 4},
        {"\\textstyle x", 23, "\\textstyle", 10},
        {"\\textcolor{red}{x}", 29, "\\textcolor", 18},
        {"\\mathscr{A}", 28, "\\mathscr", 11},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        const Token token = Next(c.Text);
        ASSERT_TRUE(token.Ok);
        EXPECT_EQ(token.Value.kind, c.Kind);
        EXPECT_EQ(token.Value.name, c.Name);
        EXPECT_EQ(token.End, c.End);
    }
}

TEST_F(LatexTokens, UnreadableTokensFailWithTheirReports) {
    const struct {
        const char* Text;
        const char* Location;  // null: no report, no token begins there
    } cases[] = {
        {"\\kern pt", "CMlLatex::GetSizeParameter"},
        {"\\hbox to {x}", "CMlLatex::GetSizeParameter"},
        {"\\left( a \\rightarrow b", "CMlLatex::GetInsideEnclose"},
        {"\\left( a \\right", "CMlLatex::GetFenceCharacter"},
        {"\\left", "CMlLatex::GetFenceCharacter"},
        {"\\left   ", "CMlLatex::GetFenceCharacter"},
        {"\\frac{a}", "nothing follows \"\\frac\" at the end of \"\\frac{a}\""},
        {"   ", "CMlLatex::GetNextElement"},
        {"\\frac#", "CMlLatex::GetCommand"},
        {"#", nullptr},
        {"&", nullptr},
        {"}", nullptr},
        {"$a", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        MlResetConversionContext();
        size_t pos = 0;
        CMlLatexToken token;
        bool noToken = false;
        EXPECT_FALSE(CMlLatex::GetNextElement(c.Text, pos, token, &noToken));
        if (c.Location == nullptr) {
            EXPECT_TRUE(noToken);
            EXPECT_EQ(ErrorCode(), 0);
        } else {
            EXPECT_FALSE(noToken);
            EXPECT_EQ(ErrorCode(), 8);
            EXPECT_EQ(ErrorAt(), c.Location);
        }
    }
    // Arguments nested without end stop at the depth limit.
    std::string deep;
    for (int i = 0; i < 5000; ++i) {
        deep += "\\sqrt";
    }
    deep += "x";
    MlResetConversionContext();
    EXPECT_FALSE(Next(deep).Ok);
    EXPECT_EQ(ErrorCode(), 8);
    EXPECT_EQ(ErrorAt(), "CMlLatex::GetCommand");
}

TEST_F(LatexTokens, ElementListRules) {
    CMlLatex reader(LatexOptions());
    CMlLatexTokenList list;
    ASSERT_TRUE(reader.GetElementList("a \\over b", list));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].kind, 54u);
    EXPECT_EQ(list[0].arguments, (std::vector<std::string>{"a ", " b"}));
    ASSERT_TRUE(reader.GetElementList("a \\cr b \\cr", list));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].kind, 55u);
    EXPECT_EQ(list[0].arguments, (std::vector<std::string>{"a", "b"}));
    // A line keeps all it holds, and the line after the last break is one too.
    ASSERT_TRUE(reader.GetElementList("{\\frac{x}{y}} \\cr z \\cr", list));
    EXPECT_EQ(list[0].arguments, (std::vector<std::string>{"{\\frac{x}{y}}", "z"}));
    ASSERT_TRUE(reader.GetElementList("a \\cr b", list));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].arguments, (std::vector<std::string>{"a", "b"}));
    ASSERT_TRUE(reader.GetElementList("a+b \\\\[2pt] c \\\\ d", list));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].kind, 55u);
    EXPECT_EQ(list[0].arguments, (std::vector<std::string>{"a+b", "c", "d"}));
    EXPECT_EQ(list[0].options, (std::vector<std::string>{"2pt", "", ""}));
    // A break after the only line makes no list.
    ASSERT_TRUE(reader.GetElementList("a \\\\", list));
    EXPECT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].kind, 24u);
    ASSERT_TRUE(reader.GetElementList("", list));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_TRUE(list[0].arguments.empty());
    // Blanks at the end end the list silently; a character no token begins is passed over with a warning.
    MlResetConversionContext();
    ASSERT_TRUE(reader.GetElementList("a + b   ", list));
    EXPECT_EQ(list.size(), 3u);
    EXPECT_EQ(ErrorCode(), 0);
    ASSERT_TRUE(reader.GetElementList("a # b & } $ c", list));
    EXPECT_EQ(list.size(), 3u);
    EXPECT_EQ(WarningCount(), 4u);
    EXPECT_EQ(CMlWarning::GetInstance().GetRecords()[0].Detail, "#");
    EXPECT_FALSE(reader.GetElementList("a \\kern pt b", list));
    EXPECT_EQ(ErrorAt(), "CMlLatex::GetSizeParameter");
}

// A group of many elements packs its tokens past the first ones as it goes, unpacks each when it is first asked
// for and lets go of those behind it: it gives the tokens of the plain list, the line-list and "\over" rules
// included.
TEST_F(LatexTokens, PackedListsGiveTheTokensOfTheList) {
    auto repeat = [](const std::string& piece, size_t times) {
        std::string text;
        for (size_t i = 0; i < times; ++i) {
            text += piece;
        }
        return text;
    };
    const size_t many = CMlLatexTokenList::kKeptTokens;
    const std::string mixed = repeat("x_{i}^2 \\frac{a}{b}  {p q}\\sum\\limits_{k=1}^n \\left( y \\right)\\alpha~", many);
    const std::string texts[] = {
        mixed,
        mixed + " % a comment\n",
        repeat("a ", many - 1) + "\\sqrt[3]{x}",
        repeat("a \\cr {b} \\cr ", many),
        repeat("a \\cr ", many) + "b",
        mixed + "\\over y",
        // Texts of more than 127 bytes take a length of two bytes.
        mixed + "{" + repeat("z ", 200) + "} \\sqrt[" + repeat("9", 150) + "]{x}",
    };
    CMlLatex reader(LatexOptions());
    for (const std::string& text : texts) {
        CMlLatexTokenList all;
        CMlLatexTokenList packed;
        ASSERT_TRUE(reader.GetElementList(text, all));
        ASSERT_TRUE(reader.GetElementList(text, packed, true, true));
        ASSERT_EQ(packed.size(), all.size());
        size_t i = 0;
        for (const CMlLatexToken& expected : all) {
            // Two tokens ahead, as a base looks at its scripts, then back to this one.
            const CMlLatexToken& ahead = packed[std::min(i + 2, all.size() - 1)];
            EXPECT_EQ(ahead.kind, all[std::min(i + 2, all.size() - 1)].kind);
            const CMlLatexToken& actual = packed[i];
            EXPECT_EQ(actual.kind, expected.kind) << i;
            EXPECT_EQ(actual.name, expected.name) << i;
            EXPECT_EQ(actual.closeName, expected.closeName) << i;
            EXPECT_EQ(actual.options, expected.options) << i;
            EXPECT_EQ(actual.arguments, expected.arguments) << i;
            EXPECT_EQ(actual.blankBefore, expected.blankBefore) << i;
            packed.ReleaseBefore(++i);
        }
    }
}

// The indexed lookups give what the symbol table's own lookups give.
TEST_F(LatexTokens, SymbolIndexAgreesWithTheTable) {
    std::vector<std::string> texts = {"\\", "\\\\", "\\x", "\\alphabet", "\\alpha2", "\\int_0", "\\,", "\\|"};
    for (const MlSymbolRecord& row : MlSymbolTable) {
        const std::string name = row.latex;
        texts.push_back(name);
        texts.push_back(name + "a");
        texts.push_back(name + "1");
        texts.push_back(name + "{");
    }
    for (const std::string& text : texts) {
        size_t expectedEnd = 0;
        size_t actualEnd = 0;
        const std::string expected = text[0] == '\\' ? MlMatchLatexSymbolName(text, expectedEnd) : std::string();
        EXPECT_EQ(MlLatexMatchSymbolName(text, actualEnd), expected) << text;
        EXPECT_EQ(actualEnd, expectedEnd) << text;
        if (text != "?") {
            EXPECT_EQ(MlLatexFindSymbol(text), MlFindSymbolByLatexName(text)) << text;
        }
    }
}

}  // namespace
}  // namespace QX_TEST_FILE
