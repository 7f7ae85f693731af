// The EPS-to-PDF converter on a recording page: lines and tokens, the header pass, the replay of every procedure,
// the font attempts and the failures that must leave an existing file alone.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "export/eps_pdf/pdf_converter.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "support/run_tool.h"

namespace QX_TEST_FILE {
namespace {

namespace fs = std::filesystem;

// The data block a finished PDF must carry, with "\r" as line end like the rest of the EPS text.
// The file tests expect it straight after the page's own bytes with its last "\r" dropped, so
// changing it here means changing the bytes expected there.
const std::string kBlock = "%%QXFDataBegin\r%% abc\r%%QXFDataEnd\r";

// A full text with the header lines, a one-inch root box and the block.
std::string Full(const std::string& header = "%%Dimensions: H=1.0000in, W=1.0000in\r") {
    // The argument replaces the default header lines as a whole. A test that lists its own fonts
    // must therefore repeat the Dimensions line to keep the 72-point height; without it the page
    // height of the library is used for turning y over.
    return "%!PS-Adobe-3.0 EPSF-3.0\r" + header + kBlock + "%%EndComments\r/QXDEF save def\r";
}

// Every font name loads from "/fonts/<name>.ttf".
std::string AnyFile(const std::string& name) { return "/fonts/" + name + ".ttf"; }

// What one run leaves behind. The page keeps the full record, with font loads and page set-up,
// while calls holds just the tail that most drawing tests compare. The tests compare error only
// where ok is false; elsewhere it is printed as a hint.
struct Replay {
    cpdf_recording_page page;
    bool ok = false;
    int error = 0;
    std::vector<std::string> calls;  // the calls after the page set-up
};

// Interprets the body under the header; the calls are those after the page's Concat.
Replay ReplayOf(const std::string& body, const std::string& header = "%%Dimensions: H=1.0000in, W=1.0000in\r",
           cpdf_converter::locator locate = AnyFile) {
    Replay r;
    cpdf_converter c(Full(header), body);
    // Must come before Interpret, which asks the locator for every font the header lists. The
    // default answer is a path that need not exist, because the recording page only notes the
    // load; tests that need the characters of a real face pass their own locator.
    c.SetFontLocator(std::move(locate));
    r.ok = c.Interpret(r.page);
    // Read at once: the number belongs to the module and not to the converter, so the next run or
    // pdf_set_error call can replace it.
    r.error = pdf_error_number();
    const std::vector<std::string> after = r.page.From("Concat");
    // Steps over the Concat only when it really heads the tail. An empty tail keeps offset 0, as
    // begin() + 1 would lie past its end.
    r.calls.assign(after.begin() + (after.empty() || after.front().rfind("Concat", 0) != 0 ? 0 : 1), after.end());
    return r;
}

using Calls = std::vector<std::string>;

// Pins the two readers the replay stands on. One blank ends one token, so a doubled blank gives an
// empty token, a trailing blank gives none and an empty line gives a single empty token. Some
// procedures are written with two blanks before their name, so counting operands has to allow for
// the empty token.
TEST(PdfTokens, LinesAndTokens) {
    struct Case {
        std::string line;
        std::vector<std::string> tokens;
    };
    const Case cases[] = {
        {"", {""}},
        {"a b", {"a", "b"}},
        {"a  b", {"a", "", "b"}},
        {" a", {"", "a"}},
        {"a ", {"a"}},
        {"1.000 2.000  BUZ0rrect", {"1.000", "2.000", "", "BUZ0rrect"}},
    };
    // Shared by all the cases on purpose: the comparison fails if the splitter adds to the old
    // tokens instead of replacing them.
    std::vector<std::string> t;
    for (const Case& c : cases) {
        pdf_split_tokens(c.line, t);
        EXPECT_EQ(t, c.tokens) << "[" << c.line << "]";
    }
    // Only "\r" ends a line. The "\n" stays in "two\n", the two "\r" after each other give an
    // empty line, and "last" is returned although no "\r" follows it. The position then holds
    // kPdfTextEnd, which tells a finished text from one that is still to be read.
    const std::string text = "one\rtwo\n\r\rlast";
    size_t at = 0;
    std::string line;
    std::vector<std::string> lines;
    while (pdf_next_line(text, at, line)) {
        lines.push_back(line);
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"one", "two\n", "", "last"}));
    EXPECT_EQ(at, kPdfTextEnd);
}

TEST(PdfErrors, TextsAndLibraryCodes) {
    // Many library codes fold into few converter numbers: of those tried here four give 6, one
    // gives 7 and two give 1. The second argument and the page play no part in the number.
    const std::pair<uint32_t, int> codes[] = {{0x105D, 7}, {0x102D, 6}, {0x102F, 6}, {0x1075, 6},
                                              {0x1064, 6}, {0x1025, 1}, {0x1001, 1}};
    for (const auto& [code, number] : codes) {
        pdf_set_haru_error(code, 0, nullptr);
        EXPECT_EQ(pdf_error_number(), number) << std::hex << code;
    }
    pdf_set_error(5);
    EXPECT_EQ(pdf_error_text(), "Registory key does not exist for the font.");
    pdf_set_error(9);
    EXPECT_EQ(pdf_error_text(), "Unknown Error from the PDF library.");
}

// ---- Replay ----

TEST(PdfReplay, TextShowsEveryByteOfItsString) {
    // Octal escapes may have two or three digits: \101\102 is "AB" and \40 is a blank. The body's
    // y grows downwards, so y = 2 lands at 72 - 2 = 70 and y = 4 at 68.
    const Replay r = ReplayOf("(\\101\\102) 1 2 BUZ0sh\r(\\141\\40) 3 4 BUZ0sh\r");
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.calls, (Calls{"BeginText", "TextOut 1.000 70.000 (AB)", "EndText", "BeginText",
                              "TextOut 3.000 68.000 (a )", "EndText"}));
}

TEST(PdfReplay, ScaledFontSqueezesUntilThePlainFont) {
    // The squeeze is 500 / 1000 = 0.5, set as a matrix around each string. The matrix scales x as
    // well, so the position is divided by it first: 4 becomes 8 and 6 becomes 12, while y stays.
    // BUZ0sf ends the squeeze, and the last string is again at x = 4 without a matrix.
    const Replay r = ReplayOf("10 500 1000 /F BUZ0vsf\r(\\141) 4 2 BUZ0sh\r(\\142) 6 2 BUZ0sh\r12 /F BUZ0sf\r(\\141) 4 2 BUZ0sh\r",
                         "%%DocumentFonts: F\r%%Dimensions: H=1.0000in, W=1.0000in\r");
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.calls, (Calls{"SetFontAndSize F 10.000", "GSave", "Concat 0.500 0.000 0.000 1.000 0.000 0.000",
                              "BeginText", "TextOut 8.000 70.000 (a)", "EndText", "GRestore", "GSave",
                              "Concat 0.500 0.000 0.000 1.000 0.000 0.000", "BeginText", "TextOut 12.000 70.000 (b)",
                              "EndText", "GRestore", "SetFontAndSize F 12.000", "SetHorizontalScalling 100.000",
                              "BeginText", "TextOut 4.000 70.000 (a)", "EndText"}));
}

TEST(PdfReplay, GlyphNamesShowInOrderThroughTheirEncodings) {
    const std::string header = "%%DocumentFonts: F\r%%Dimensions: H=1.0000in, W=1.0000in\r";
    // The encoded form of the face is set only for the shown glyphs. The plain F 12 comes back
    // after EndText, so a string on a later line does not inherit the encoding.
    const Replay space = ReplayOf("12 /F BUZ0sf\r[/space] 1 2 BUZ0gsh\r", header);
    ASSERT_TRUE(space.ok) << space.error;
    EXPECT_EQ(space.calls,
              (Calls{"SetFontAndSize F 12.000", "SetHorizontalScalling 100.000", "BeginText",
                     "SetFontAndSize F/MacRomanEncoding 12.000", "TextOut 1.000 70.000 ( )", "EndText",
                     "SetFontAndSize F 12.000"}));
    // Beyond ASCII every name shows its character by its code in the face's UTF-8 form, when the face maps it:
    // the Mac OS Roman rows as Mac OS Roman reads them (the euro at 219, where PDF's Mac Roman encoding has the
    // currency sign) and the Unicode rows. The face here is one the system has.
    const std::string serif = pdf_font_file_of("LiberationSerif", "");
    ASSERT_FALSE(serif.empty());
    // Ignores the name asked for, as no installed file is called F. The UTF-8 form needs a file
    // that can be read and that maps the characters, which the made-up path of AnyFile cannot
    // give.
    const auto inSerif = [&serif](const std::string&) { return serif; };
    const std::string face = fs::path(serif).stem().string();
    // Neighbours with the same encoding join into one run, so six names give three: eacute and
    // minus, then a, then Euro, Omega and currency. Only the first run is placed with TextOut; the
    // others use ShowText and go on from where the text stands. In UTF-8 eacute is C3 A9, written
    // here as \303\251.
    const Replay two = ReplayOf("12 /F BUZ0sf\r[/eacute/minus/a/Euro/Omega/currency] 1 2 BUZ0gsh\r", header, inSerif);
    ASSERT_TRUE(two.ok) << two.error;
    EXPECT_EQ(two.page.From("BeginText"),
              (Calls{"BeginText", "SetFontAndSize " + face + "/UTF-8 12.000",
                     "TextOut 1.000 70.000 (\\303\\251\\342\\210\\222)",
                     "SetFontAndSize " + face + "/MacRomanEncoding 12.000", "ShowText (a)",
                     "SetFontAndSize " + face + "/UTF-8 12.000", "ShowText (\\342\\202\\254\\316\\251\\302\\244)",
                     "EndText", "SetFontAndSize " + face + " 12.000"}));
    // A name in neither table draws nothing; the empty name of row 0 fails.
    const Replay unknown = ReplayOf("12 /F BUZ0sf\r[/nosuchglyph] 1 2 BUZ0gsh\r", header);
    EXPECT_TRUE(unknown.ok);
    // Counts text blocks instead of expecting no calls at all, since the font line before the
    // glyph still records its own.
    EXPECT_EQ(std::count(unknown.calls.begin(), unknown.calls.end(), "BeginText"), 0);
    const Replay null = ReplayOf("12 /F BUZ0sf\r[/.null] 1 2 BUZ0gsh\r", header);
    EXPECT_FALSE(null.ok);
    EXPECT_EQ(null.error, 2);
}

TEST(PdfReplay, ShapesDrawTheirCalls) {
    struct Case {
        std::string line;
        Calls calls;
    };
    // Heights follow the turned y: the rectangle at y = 0.5 starts at 72 - 0.5 = 71.5 and its
    // height becomes -49. A path may run over several lines until its painting operator. In the
    // last case the second grestore has no partner and is dropped, and the gsave left open is
    // closed at the end, so saves and restores stay paired.
    const Case cases[] = {
        {"1 2 3 4 BUZ0line",
         {"SetLineWidth 0.000", "MoveTo 1.000 70.000", "LineTo 3.000 70.000", "LineTo 3.000 68.000",
          "LineTo 1.000 68.000", "LineTo 1.000 70.000", "ClosePathFillStroke"}},
        {"0.5 10 20 5 BUZ0circle", {"SetLineWidth 0.500", "Circle 10.000 52.000 5.000", "Stroke"}},
        {"1 2 3 4 0.25 BUZ0slash", {"SetLineWidth 0.250", "MoveTo 1.000 70.000", "LineTo 3.000 68.000", "Stroke"}},
        {"4 2 10 20 0.5 BUZ0ellipse",
         {"SetLineWidth 0.500", "GSave", "Concat 1.000 0.000 0.000 1.000 10.000 52.000",
          "Ellipse 0.000 0.000 4.000 2.000", "Stroke", "GRestore"}},
        {"0.25 setgray", {"SetGrayFill 0.250", "SetGrayStroke 0.250"}},
        {"(\\141) 1 2 3 4 BUZ0bsh", {}},
        {"1.000 setlinewidth 0.500 0.500 99.000 49.000 rectstroke",
         {"SetLineWidth 1.000", "Rectangle 0.500 71.500 99.000 -49.000", "Stroke"}},
        {"newpath 0 setlinewidth 10 20 5 0 360 arc closepath fill",
         {"SetLineWidth 0.000", "Circle 10.000 52.000 5.000", "ClosePath", "Fill"}},
        {"newpath 1 setlinewidth 1 2 moveto 3 4 lineto \r   5 6 lineto  closepath stroke \r",
         {"SetLineWidth 1.000", "MoveTo 1.000 70.000", "LineTo 3.000 68.000", "LineTo 5.000 66.000", "ClosePath",
          "Stroke"}},
        {"newpath\r1 2 moveto\r3 4 lineto\r3 4 lineto 5 6 lineto\rclosepath fill\r",
         {"SetLineWidth 0.000", "MoveTo 1.000 70.000", "LineTo 3.000 68.000", "ClosePathFillStroke"}},
        {"gsave  %% \rgrestore\rgrestore\rgsave\r", {"GSave", "GRestore", "GSave", "GRestore"}},
    };
    for (const Case& c : cases) {
        const Replay r = ReplayOf(c.line);
        EXPECT_TRUE(r.ok) << c.line << ": " << r.error;
        EXPECT_EQ(r.calls, c.calls) << c.line;
    }
}

// Ovals and rounded frames follow their arcs: quarter turns as cubic segments whose control points lie on the
// tangents at 0.5523 of the radius (the body's y grows downwards, the page's upwards: H = 72).
TEST(PdfReplay, OvalsAndRoundedFramesFollowTheirArcs) {
    struct Case {
        std::string line;
        Calls calls;
    };
    // Worked numbers for a quarter oval with radii 8 and 4 around (10, 52): 0.5523 * 4 = 2.209
    // gives 52 - 2.209 = 49.791, and 0.5523 * 8 = 4.418 gives 14.418. A segment spans at most a
    // quarter turn, so 179 to 361 degrees, 182 in all, is cut into three equal parts of about
    // 60.7. The corners of radius 3 use 1.657, as in 28 + 1.657 = 29.657.
    const Case cases[] = {
        // A quarter of an oval: from its right end down (in the body) to its bottom.
        {"0.5 10 20 8 4 0 90 BUZ0oval",
         {"SetLineWidth 0.500", "MoveTo 18.000 52.000", "CurveTo 18.000 49.791 14.418 48.000 10.000 48.000", "Stroke"}},
        // The end angle below the start is raised by a turn: 179 to 361 degrees, three segments over the top.
        {"0.5 10 20 8 4 179 1 BUZ0oval",
         {"SetLineWidth 0.500", "MoveTo 2.001 51.930", "CurveTo 1.951 53.376 3.464 54.722 5.960 55.452",
          "CurveTo 8.455 56.183 11.545 56.183 14.040 55.452", "CurveTo 16.536 54.722 18.049 53.376 17.999 51.930",
          "Stroke"}},
        // Convex corners inside the rectangle (1, 2) to (31, 22).
        {"0.5 1 2 30 20 3 3  BUZ0rrect",
         {"SetLineWidth 0.500", "MoveTo 4.000 70.000", "LineTo 28.000 70.000",
          "CurveTo 29.657 70.000 31.000 68.657 31.000 67.000", "LineTo 31.000 53.000",
          "CurveTo 31.000 51.343 29.657 50.000 28.000 50.000", "LineTo 4.000 50.000",
          "CurveTo 2.343 50.000 1.000 51.343 1.000 53.000", "LineTo 1.000 67.000",
          "CurveTo 1.000 68.657 2.343 70.000 4.000 70.000", "ClosePath", "Stroke"}},
        // Concave corners centred on the rectangle's own corners.
        {"0.5 1 2 30 20 3 3  BUZ0rRrect",
         {"SetLineWidth 0.500", "MoveTo 28.000 70.000", "LineTo 4.000 70.000",
          "CurveTo 4.000 68.343 2.657 67.000 1.000 67.000", "LineTo 1.000 53.000",
          "CurveTo 2.657 53.000 4.000 51.657 4.000 50.000", "LineTo 28.000 50.000",
          "CurveTo 28.000 51.657 29.343 53.000 31.000 53.000", "LineTo 31.000 67.000",
          "CurveTo 29.343 67.000 28.000 68.343 28.000 70.000", "ClosePath", "Stroke"}},
        {"0 setlinewidth 10 20 8 4 0 360 BUZ0ovalfill",
         {"SetLineWidth 0.000", "MoveTo 18.000 52.000", "CurveTo 18.000 49.791 14.418 48.000 10.000 48.000",
          "CurveTo 5.582 48.000 2.000 49.791 2.000 52.000", "CurveTo 2.000 54.209 5.582 56.000 10.000 56.000",
          "CurveTo 14.418 56.000 18.000 54.209 18.000 52.000", "ClosePath", "Fill"}},
        {"1 2 30 20 3 3  BUZ0rrectfill",
         {"SetLineWidth 0.000", "MoveTo 4.000 70.000", "LineTo 28.000 70.000",
          "CurveTo 29.657 70.000 31.000 68.657 31.000 67.000", "LineTo 31.000 53.000",
          "CurveTo 31.000 51.343 29.657 50.000 28.000 50.000", "LineTo 4.000 50.000",
          "CurveTo 2.343 50.000 1.000 51.343 1.000 53.000", "LineTo 1.000 67.000",
          "CurveTo 1.000 68.657 2.343 70.000 4.000 70.000", "ClosePath", "Fill"}},
    };
    for (const Case& c : cases) {
        const Replay r = ReplayOf(c.line);
        EXPECT_TRUE(r.ok) << c.line << ": " << r.error;
        EXPECT_EQ(r.calls, c.calls) << c.line;
    }
    // The concave fill draws the concave outline.
    EXPECT_EQ(ReplayOf("1 2 30 20 3 3  BUZ0rRrectfill").calls[3], "CurveTo 4.000 68.343 2.657 67.000 1.000 67.000");
}

// Characters drawn from their outlines in the body: the characters as UTF-8 text of a face that has them all when
// the current face lacks them, the outline in a span that carries them when no embeddable face reaches them (code
// points beyond U+FFFF).
TEST(PdfReplay, OutlinedCharactersShowAsTextOrFillTheirOutline) {
    const std::string header = "%%DocumentFonts: F\r%%Dimensions: H=1.0000in, W=1.0000in\r";
    // The numbers in braces are offsets from (1, 2) in the body's downward y. The curve's end (0,
    // -1) is therefore the body point (1, 1) and the page point (1, 71).
    const std::string outline = " 1 2 { 0 0 moveto 1 0 lineto 1 -1 1 -1 0 -1 curveto closepath } BUZ0osh\r";
    // The face of the body ("/fonts/F.ttf") cannot be read: ā and ъ come from an installed face.
    const Replay text = ReplayOf("12 /F BUZ0sf\r<0101044A>" + outline, header);
    ASSERT_TRUE(text.ok) << text.error;
    const Calls shown = text.page.From("BeginText");
    // Stops the test before the indexing below, which would read past the end of a shorter record.
    ASSERT_GE(shown.size(), 5u);
    // Only the start and the encoding are compared, because the name between them depends on which
    // face the system offers.
    EXPECT_EQ(shown[1].rfind("SetFontAndSize ", 0), 0u);
    EXPECT_NE(shown[1].find("/UTF-8 12.000"), std::string::npos) << shown[1];
    EXPECT_EQ(shown[2], "TextOut 1.000 70.000 (\\304\\201\\321\\212)");
    EXPECT_EQ(shown[3], "EndText");
    EXPECT_EQ(shown[4], "SetFontAndSize F 12.000");
    // The outline must not be painted as well, or the characters would be drawn twice.
    EXPECT_EQ(std::count(text.calls.begin(), text.calls.end(), "Fill"), 0);
    // One fallback face loaded once for two lines.
    const Replay twice = ReplayOf("12 /F BUZ0sf\r<0101>" + outline + "<044A>" + outline, header);
    ASSERT_TRUE(twice.ok);
    size_t loads = 0;
    for (const std::string& call : twice.page.calls) {
        loads += call.rfind("LoadTTFontFromFile", 0) == 0 ? 1 : 0;
    }
    EXPECT_EQ(loads, 2u);  // F and the fallback face

    // U+1D400 as a surrogate pair: the outline, moved to (1, 2) and filled, in a span whose text is the character,
    // with a blank drawn without ink for readers to replace.
    const Replay drawn = ReplayOf("12 /F BUZ0sf\r<d835dc00>" + outline, header);
    // The pair D835 DC00 joins to 0x10000 + (0x35 << 10) + 0 = 0x1D400. The digits are read in
    // either case and written to the span in capitals.
    ASSERT_TRUE(drawn.ok) << drawn.error;
    // Rendering mode 3 is PDF's invisible text. The save and restore around the blank keep that
    // mode from reaching later text, and the outline is painted after the restore but still inside
    // the span, so that the ink and the character belong together.
    EXPECT_EQ(drawn.page.From("BeginActualText"),
              (Calls{"BeginActualText D835DC00", "GSave", "BeginText", "SetTextRenderingMode 3.000",
                     "TextOut 1.000 70.000 ( )", "EndText", "GRestore", "MoveTo 1.000 70.000", "LineTo 2.000 70.000",
                     "CurveTo 2.000 71.000 2.000 71.000 1.000 71.000", "ClosePath", "Fill", "EndActualText"}));

    // Malformed lines fail with error 2 before anything is drawn.
    const char* const bad[] = {
        "<01> 1 2 { } BUZ0osh",                    // not whole UTF-16 units
        "<DC00> 1 2 { } BUZ0osh",                  // a low surrogate alone
        "<D835> 1 2 { } BUZ0osh",                  // a high surrogate alone
        "<00G1> 1 2 { } BUZ0osh",                  // not hex
        "<0101> 1 2 0 0 moveto BUZ0osh",           // no procedure
        "<0101> 1 2 { 1 lineto } BUZ0osh",         // too few operands
        "<0101> 1 2 { 1 1 lineto } BUZ0osh",       // a line without a start
        "<0101> 1 2 { 0 0 moveto 1 } BUZ0osh",     // an operand left over
        "<0101> 1 2 { 0 0 moveto 1 1 arc } BUZ0osh",  // no other operator
    };
    for (const char* line : bad) {
        const Replay r = ReplayOf(std::string("12 /F BUZ0sf\r") + line + "\r", header);
        EXPECT_FALSE(r.ok) << line;
        EXPECT_EQ(r.error, 2) << line;
        // The font line before the bad one ends with this call, so a tail of exactly one call
        // shows that the bad line added nothing to the page.
        EXPECT_EQ(r.page.From("SetHorizontalScalling").size(), 1u) << line;
    }
}

TEST(PdfReplay, RadicalClipsAndStrokesItsSign) {
    // The fourth and fifth operands place the sign: x = 5 and y = 30, which becomes 72 - 30 = 42
    // in the Concat below. The eighth, 0.200, is the one set to 0 in the flat case.
    const std::string operands = "10.000 20.000 12.000 5.000 30.000 0.500 0.400 0.200 0.300 0.400 0.500 0.200 0.100";
    const Replay r = ReplayOf(operands + " BUZ0sqr\r");
    ASSERT_TRUE(r.ok) << r.error;
    // The single curve calls are left open. What is held fixed is the frame: a saved state, the
    // move to the origin, two clips, two strokes and a restore at the end. A PDF clip can be
    // undone only by restoring the state, so without that last call everything after the radical
    // would be cut off.
    ASSERT_GE(r.calls.size(), 30u);
    EXPECT_EQ(r.calls[0], "GSave");
    EXPECT_EQ(r.calls[1], "Concat 1.000 0.000 0.000 1.000 5.000 42.000");
    EXPECT_EQ(std::count(r.calls.begin(), r.calls.end(), "Clip"), 2);
    EXPECT_EQ(std::count(r.calls.begin(), r.calls.end(), "Stroke"), 2);
    EXPECT_EQ(r.calls.back(), "GRestore");
    // rate1 = 0: the clip edge has no offset and nothing divides by zero.
    const Replay flat = ReplayOf("10 20 12 5 30 0.5 0.4 0 0.3 0.4 0.5 0.2 0.1 BUZ0sqr\r");
    EXPECT_TRUE(flat.ok) << flat.error;
    const Replay reversed = ReplayOf(operands + " BUZ0rsqr\r");
    ASSERT_TRUE(reversed.ok);
    // The mirrored sign takes the same operands and origin but is one open line of three points,
    // without a clip.
    EXPECT_EQ(reversed.calls, (Calls{"GSave", "Concat 1.000 0.000 0.000 1.000 5.000 42.000", "SetLineWidth 0.500",
                                     "MoveTo 0.000 19.500", "LineTo 4.100 19.500", "LineTo 7.600 0.000", "Stroke",
                                     "GRestore"}));
}

TEST(PdfReplay, MalformedLinesFailWithNothingDrawn) {
    const std::string header = "%%DocumentFonts: F\r%%Dimensions: H=1.0000in, W=1.0000in\r";
    // Wrong operand counts, unclosed strings and paths without a start are refused. So are nan and
    // inf, which C's own number parsing would accept. A squeeze of 0 / 1000 must fail because text
    // positions are divided by it, and 500 / -2 because it is negative.
    const char* const lines[] = {
        "1 2 3 4 5 6 7 8 9 10 11 12 BUZ0sqr",  // 12 operands
        "x 1 2 BUZ0sh",                         // too short a string
        "(abc 1 2 BUZ0sh",
        "[ 1 2 BUZ0gsh",
        "nan 2 3 4 BUZ0line",
        "1 inf 3 4 BUZ0line",
        "(\\141) 1 -nan BUZ0sh",
        "10 0 1000 /F BUZ0vsf",
        "10 500 -2 /F BUZ0vsf",
        "12 / BUZ0sf",
        "1 2 3 BUZ0line",
        "1 0.5 setgray",
        "newpath 1 2 lineto stroke",
        "newpath 1 2 moveto 3 4 5 0 90 arc stroke",
        "1 2 3 rectstroke",
        "newpath 1 2 moveto 3 4 curveto stroke",
        "%%Dimensions: H=1in, W=1in",  // a comment line in the body is skipped, not an error
    };
    for (const char* line : lines) {
        const Replay r = ReplayOf(std::string("12 /F BUZ0sf\r") + line + "\r", header);
        if (std::string(line).rfind("%%", 0) == 0) {
            EXPECT_TRUE(r.ok) << line;
            continue;
        }
        EXPECT_FALSE(r.ok) << line;
        EXPECT_EQ(r.error, 2) << line;
        const Calls after = r.page.From("SetHorizontalScalling");
        EXPECT_EQ(after.size(), 1u) << line;
    }
}

// The frame outlines and fills the EPS writer's goldens hold all draw a painted path.
TEST(PdfReplay, FrameGoldensDrawTheirPaths) {
    for (const char* name : {"frame_outlines.txt", "frame_fills.txt"}) {
        // Binary mode keeps each "\r" as stored. The converter needs them as line ends, and
        // getline below takes away only the "\n".
        std::ifstream in(fs::path(QX_TEST_DATA_DIR) / "eps" / name, std::ios::binary);
        ASSERT_TRUE(in.good()) << name;
        std::ostringstream text;
        text << in.rdbuf();
        std::istringstream sections(text.str());
        std::string line;
        std::string title;
        std::string body;
        int checked = 0;
        // Replays the section gathered so far. It runs whenever a new title appears and once more
        // after the loop, because no title follows the last section. With no title yet it returns
        // at once, so text before the first section is not replayed.
        auto check = [&] {
            if (title.empty()) {
                return;
            }
            const Replay r = ReplayOf(body);
            EXPECT_TRUE(r.ok) << name << " " << title << ": " << r.error;
            const auto painted = std::count_if(r.calls.begin(), r.calls.end(), [](const std::string& c) {
                return c == "Stroke" || c == "Fill" || c == "ClosePathFillStroke";
            });
            EXPECT_GE(painted, 1) << name << " " << title;
            const auto saves = std::count(r.calls.begin(), r.calls.end(), "GSave");
            // An unequal count would let one frame's matrix or line width leak into what is drawn
            // next.
            EXPECT_EQ(saves, std::count(r.calls.begin(), r.calls.end(), "GRestore")) << name << " " << title;
            ++checked;
        };
        while (std::getline(sections, line)) {
            if (line.rfind("% style ", 0) == 0) {
                check();
                title = line;
                body.clear();
            } else {
                body += line;
            }
        }
        check();
        // Guards against a test that passes on nothing: if the title lines changed, no section
        // would be found and no check would fail.
        EXPECT_GE(checked, 9) << name;
    }
}

// ---- Header ----

TEST(PdfHeader, PageFromTheBoxElseTheRootElseTheLibrary) {
    // The box wins over the root size: 150 - (-2) = 152 wide and 80 - (-1) = 81 high, with x moved
    // by 2 so that the left edge falls on 0. Without a box the root of 72 points gets one point on
    // each side, which gives 74 and a shift of 1.
    const Replay box = ReplayOf("", "%%Dimensions: H=1.0000in, W=2.0000in\r%%QXPageBox: -2.000 -1.000 150.000 80.000\r");
    ASSERT_TRUE(box.ok);
    EXPECT_EQ(box.page.calls,
              (Calls{"SetHeight 81.000", "SetWidth 152.000", "Concat 1.000 0.000 0.000 1.000 2.000 0.000"}));
    const Replay root = ReplayOf("");
    EXPECT_EQ(root.page.calls, (Calls{"SetHeight 74.000", "SetWidth 74.000", "Concat 1.000 0.000 0.000 1.000 1.000 1.000"}));
    // Neither: the library's page stays and gives the flip.
    const Replay none = ReplayOf("(\\141) 1 2 BUZ0sh\r", "%%Title: t\r");
    ASSERT_TRUE(none.ok);
    // With no size in the header the y is turned over with the library's own page height, 841.89 -
    // 2 = 839.89, and neither a size nor a Concat is recorded.
    EXPECT_EQ(none.page.calls, (Calls{"SetInfoAttr Title [t]", "BeginText", "TextOut 1.000 839.890 (a)", "EndText"}));
    // The box needs four finite numbers with the right edge beyond the left: 1 2 0 4 would be -1
    // wide. Dimensions needs both H and W, each with its unit.
    for (const char* bad : {"%%QXPageBox: 1 2 3\r", "%%QXPageBox: 1 2 0 4\r", "%%QXPageBox: 1 2 x 4\r",
                            "%%QXPageBox: nan 2 3 4\r", "%%Dimensions: H=1in\r", "%%Dimensions: H=1, W=2\r"}) {
        const Replay r = ReplayOf("", bad);
        EXPECT_FALSE(r.ok) << bad;
        EXPECT_EQ(r.error, 2) << bad;
    }
}

TEST(PdfHeader, InformationAndFontLists) {
    // Fixes the day the converter sees, so the expected date can be written out. The header's own
    // date, 2001.1.1, differs on purpose to show which of the two is used.
    FixedClock clock;
    LocalTime day;
    day.year = 2026;
    day.month = 12;
    day.day = 11;
    day.hour = 15;
    clock.SetTime(day);
    ScopedClock useClock(clock);
    std::vector<std::string> asked;
    auto log = [&asked](const std::string& name) {
        asked.push_back(name);
        return AnyFile(name);
    };
    const Replay r = ReplayOf("",
                         "%%BoundingBox: 0 0 1 1\r%%+ Skipped\r%%Creator:\r%%Title: a  b\r%%DocumentFonts: A\r"
                         "%%Title: again\r%%+ B\r%%Dimensions: H=1in, W=1in\r%%+ C\r%%CreationDate: 2001.1.1\r",
                         log);
    ASSERT_TRUE(r.ok) << r.error;
    // A "%%+" line adds a font only while the font list is open. B still counts although a second
    // Title stands between, but the line after BoundingBox and C after Dimensions do not.
    EXPECT_EQ(asked, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(r.page.calls[0], "SetInfoAttr Creator []");
    EXPECT_EQ(r.page.calls[1], "SetInfoAttr Title [a  b]");
    EXPECT_NE(std::find(r.page.calls.begin(), r.page.calls.end(), "SetInfoDateAttr 2026-12-11"), r.page.calls.end())
        << "the creation date is today's";
}

// ---- Fonts ----

TEST(PdfFontsLookup, AttemptsHyphenAndCut) {
    struct Case {
        std::string name;
        std::vector<std::string> attempts;
    };
    // The name is tried as given, then with its hyphen taken out or one put in, then for some
    // names cut short. Arial-BoldMT is not cut to Arial, which would show a bold text in the plain
    // face.
    const Case cases[] = {
        {"Arial-Regular", {"Arial-Regular", "ArialRegular", "Arial"}},
        {"TimesNewRomanPS", {"TimesNewRomanPS", "TimesNew-RomanPS", "TimesNew"}},
        {"Arial-BoldMT", {"Arial-BoldMT", "ArialBoldMT"}},
        {"Symbol", {"Symbol"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> asked;
        // An empty answer means not found. Answering so each time makes the converter go through
        // its whole list of attempts before it fails with error 3.
        const Replay r = ReplayOf("", "%%DocumentFonts: " + c.name + "\r", [&asked](const std::string& n) {
            asked.push_back(n);
            return std::string();
        });
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.error, 3) << c.name;
        EXPECT_EQ(asked, c.attempts) << c.name;
    }
}

TEST(PdfFontsLookup, TwiceListedNamesAndUnsafeNames) {
    cpdf_recording_page page;
    cpdf_converter c(Full("%%DocumentFonts: A\r%%+ A\r"), "");
    int calls = 0;
    // The counter gives each load its own file name, so the two entries for A can be told apart:
    // A1 from the first and A2 from the second. The lookup has to return the first.
    c.SetFontLocator([&calls](const std::string& n) { return "/f/" + n + std::to_string(++calls) + ".ttf"; });
    ASSERT_TRUE(c.Interpret(page));
    ASSERT_EQ(c.Fonts().size(), 2u);
    EXPECT_EQ(c.FindPdfFont("A"), "A1");
    EXPECT_EQ(c.FindPdfFont("B"), "");

    cpdf_converter plain(Full(), "");
    // The folder is passed with its closing slash, and the path comes back as folder, name and
    // ".ttf".
    plain.SetPdfFontsFolder(std::string(QX_FONT_DIR) + "/");
    EXPECT_EQ(plain.LocateFont("QXEtc-Bold"), std::string(QX_FONT_DIR) + "/QXEtc-Bold.ttf");
    EXPECT_EQ(plain.LocateFont("QXNoSuchFace"), "");
    // The name becomes part of a file path, so separators, "..", blanks, backslashes and the empty
    // name must give no path, even when the name starts like one of the program's own faces.
    for (const char* bad : {"QX/../x", "QX/../../x", "QX..", "QX x", "QXa\\b", ""}) {
        EXPECT_EQ(plain.LocateFont(bad), "") << bad;
    }
}

TEST(PdfFontsLookup, SystemFacesByPostScriptName) {
    cpdf_converter c(Full(), "");
    const std::string path = c.LocateFont("LiberationSerif-Italic");
    // Compares only the file name, since the folder of the system's fonts differs between
    // machines. The test needs the Liberation faces installed.
    EXPECT_NE(path.find("LiberationSerif-Italic.ttf"), std::string::npos) << path;
    EXPECT_EQ(c.LocateFont("NoSuchFace-Regular"), "");
}

// ---- Files ----

class PdfFileTest : public ::testing::Test {
protected:
    // Must stay declared before target, whose initializer uses the folder's path; members are
    // built in the order of their declaration.
    testtools::ScratchFolder dir{"pdf-file-"};
    std::string target = (dir.Path() / "eq.pdf").string();

    // The stream is a temporary, so the file is written and closed by the end of the statement,
    // before the test body runs.
    void SetUp() override { std::ofstream(target, std::ios::binary) << "old bytes"; }
    // Checks both halves of the promise: the old bytes are still there, and the folder holds no
    // other file. A test that calls it must not put files of its own into dir.
    void ExpectUntouched() {
        std::ifstream in(target, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        EXPECT_EQ(s.str(), "old bytes");
        size_t files = 0;
        for (const auto& e : fs::directory_iterator(dir.Path())) {
            (void)e;
            ++files;
        }
        EXPECT_EQ(files, 1u) << "a temporary was left behind";
    }
};

TEST_F(PdfFileTest, BlockFollowsTheLibrarysLastByte) {
    cpdf_recording_page page;
    cpdf_converter c(Full(), "");
    ASSERT_TRUE(c.Convert(page, target));
    std::ifstream in(target, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    // The new file replaces the old bytes completely. First come the bytes the recording page
    // saves, then kBlock without its last "\r".
    EXPECT_EQ(s.str(), "%PDF-1.3\n%%EOF\n%%QXFDataBegin\r%% abc\r%%QXFDataEnd");
}

TEST_F(PdfFileTest, FailuresLeaveTheTargetAlone) {
    {
        cpdf_recording_page page;
        cpdf_converter c("%%Dimensions: H=1in, W=1in\r%%EndComments\r", "");  // no block
        EXPECT_FALSE(c.Convert(page, target));
        EXPECT_EQ(pdf_error_number(), 2);
        ExpectUntouched();
    }
    {
        cpdf_recording_page page;
        cpdf_converter c(Full("%%DocumentFonts: Gone\r"), "");
        c.SetFontLocator([](const std::string&) { return std::string(); });
        EXPECT_FALSE(c.Convert(page, target));
        EXPECT_EQ(pdf_error_number(), 3);
        ExpectUntouched();
    }
    {
        cpdf_recording_page page;
        cpdf_converter c(Full(), "1 2 BUZ0line\r");
        EXPECT_FALSE(c.Convert(page, target));
        ExpectUntouched();
    }
    // One fault with no room at all and one after a few bytes, so that both a write that never
    // starts and one that breaks off partway must leave the target as it was.
    for (const size_t room : {size_t{0}, size_t{5}}) {
        cpdf_recording_page page;
        cpdf_converter c(Full(), "");
        InjectWriteFaultForTests(room);
        EXPECT_FALSE(c.Convert(page, target));
        // The fault setting is global, so it is switched off before anything else is written. The
        // check above is an EXPECT and not an ASSERT so that this line is reached even when it
        // fails.
        InjectWriteFaultForTests(kNoWriteFault);
        EXPECT_EQ(pdf_error_number(), 4);
        ExpectUntouched();
    }
}

}  // namespace
}  // namespace QX_TEST_FILE
