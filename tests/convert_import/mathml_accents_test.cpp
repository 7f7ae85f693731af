// Accents, bars and arrows over arguments of one, two and three elements: what the MathML and LaTeX readers write,
// what the editor keeps of it when it opens the text, and what every export writes of the editor's document agree
// on what the mark covers. The editor's accent command marks one character; a longer argument is the accent
// template over a box. An accent the editor made on one character followed by letters of the same style covers
// that character alone in every export.
#include <gtest/gtest.h>

#include <string>

#include "convert/export/ml_entry_points.h"
#include "convert_export/export_test_support.h"
#include "convert_export/qxf_fixture.h"
#include "convert_import/import_fixture.h"
#include "fuzz/fuzz_targets.h"

namespace QX_TEST_FILE {
namespace {

// The content of a QXF text: the part from "\CONTENT" on, without line ends and attribute blocks.
std::string ContentOf(const std::string& qxf) {
    const size_t at = qxf.find("\\CONTENT");
    std::string out;
    bool block = false;
    for (const char c : at == std::string::npos ? std::string() : qxf.substr(at)) {
        if (c == '[' && !out.empty() && out.back() != '\\') {
            block = true;
        } else if (block) {
            block = c != ']';
        } else if (c != '\r' && c != '\n') {
            out += c;
        }
    }
    return out;
}

struct AccentRow {
    const char* MathML;      // inside <math>
    const char* ReaderQxf;   // a piece of the reader's QXF, kept by the editor when it writes the text again
    const char* Latex;       // the LaTeX export of the editor's document (the math between the delimiters)
    const char* MathMLPiece; // a piece of its MathML export
    const char* AsciiMath = nullptr;  // a piece of its AsciiMath export, where checked
};

class MathMLAccents : public ImportTest {
protected:
    // The MathML reader's QXF, the editor's QXF of it, and the exports of the editor's.
    void Run(const AccentRow& row) {
        SCOPED_TRACE(row.MathML);
        std::string qxf;
        ASSERT_TRUE(MlConvertMathMLToQxf(
            std::string("<math xmlns=\"http://www.w3.org/1998/Math/MathML\">") + row.MathML + "</math>", qxf,
            ImportOptions()))
            << ErrorAt();
        EXPECT_NE(ContentOf(qxf).find(row.ReaderQxf), std::string::npos) << ContentOf(qxf);
        std::string written;
        ASSERT_TRUE(qxfuzz::EditorRead(qxf, &written)) << qxf;
        EXPECT_NE(ContentOf(written).find(row.ReaderQxf), std::string::npos) << ContentOf(written);
        Exports(written, row.Latex, row.MathMLPiece, row.AsciiMath);
    }

    static void Exports(const std::string& qxf, const std::string& latex, const std::string& mathml,
                        const char* ascii = nullptr) {
        MlResetConversionContext();
        const ExportOutputs out = ExportConvertAll(qxf);
        if (ascii != nullptr) {
            EXPECT_NE(out.AsciiMath.find(ascii), std::string::npos) << out.AsciiMath << "\n" << ContentOf(qxf);
        }
        EXPECT_NE(out.Latex.find(latex), std::string::npos) << out.Latex << "\n" << ContentOf(qxf);
        EXPECT_NE(out.MathML.find(mathml), std::string::npos) << out.MathML << "\n" << ContentOf(qxf);
    }
};

TEST_F(MathMLAccents, AnAccentCoversExactlyItsArgument) {
    const AccentRow rows[] = {
        // One character or symbol: the accent command.
        {"<mover accent=\"true\"><mi>x</mi><mo>&#x2D9;</mo></mover>", "\\A(2,8){\\C(x)}", "\\dot{x}",
         "<mover accent=\"true\"><mi>x</mi><mo accent=\"true\">&#x2d9;</mo></mover>"},
        {"<mover accent=\"true\"><mi>&#x3B1;</mi><mo>&#xA8;</mo></mover>", "\\A(2,9){\\S(57)}", "\\ddot{\\alpha}",
         "<mover accent=\"true\"><mi>&#x3b1;</mi><mo accent=\"true\">&#xa8;</mo></mover>"},
        {"<msup><mi>f</mi><mo>&#x2032;</mo></msup>", "\\A(1,5){\\C(f)}", "f'",
         "<msup><mi>f</mi><mo accent=\"true\">&#x2032;</mo></msup>"},
        // Two and three characters of one token, and of several: the accent template over a box.
        {"<mover accent=\"true\"><mi>xy</mi><mo>&#x2D9;</mo></mover>", "\\T(49){\\B{\\C(xy)}\\A(2,8)}",
         "\\dot{xy}", "<mover accent=\"true\"><mrow><mi>x</mi><mi>y</mi></mrow><mo accent=\"true\">&#x2d9;</mo></mover>", "dot( xy )"},
        {"<mover accent=\"true\"><mi>abc</mi><mo>&#xA8;</mo></mover>", "\\T(49){\\B{\\C(abc)}\\A(2,9)}",
         "\\ddot{abc}", "<mover accent=\"true\"><mrow><mi>a</mi><mi>b</mi><mi>c</mi></mrow><mo accent=\"true\">&#xa8;</mo></mover>"},
        {"<mover accent=\"true\"><mi>&#x3B1;&#x3B2;</mi><mo>&#x2D9;</mo></mover>", "\\T(49){\\B{\\S(57",
         "\\dot{\\alpha\\beta}", "<mover accent=\"true\"><mrow><mi>&#x3b1;</mi><mi>&#x3b2;</mi></mrow><mo accent=\"true\">"},
        {"<mover accent=\"true\"><mi>abc</mi><mo>&#x2DC;</mo></mover>", "\\T(46){\\B{\\C(abc)}\\V(41)}",
         "\\widetilde{abc}", "<mi>a</mi><mi>b</mi><mi>c</mi></mrow><mo stretchy=\"true\">"},
        {"<mover accent=\"true\"><mi>ab</mi><mo>&#x2192;</mo></mover>", "\\T(44){\\B{\\C(ab)}\\V(30)}",
         "\\overrightarrow{ab}",
         "<mover accent=\"true\"><mrow><mi>a</mi><mi>b</mi></mrow><mo stretchy=\"true\">&#x2192;</mo></mover>"},
        {"<mover accent=\"true\"><mi>xy</mi><mo>&#xAF;</mo></mover>", "\\T(46){\\B{\\C(xy)}\\V(23)}",
         "\\overline{xy}", "<mover accent=\"true\"><mrow><mi>x</mi><mi>y</mi></mrow><mo stretchy=\"true\">"},
        {"<msup><mi>fg</mi><mo>&#x2032;</mo></msup>", "\\T(50){\\B{\\C(fg)}\\A(1,5)}", "{fg}'",
         "<msup><mrow><mi>f</mi><mi>g</mi></mrow><mo accent=\"true\">&#x2032;</mo></msup>", " fg '"},
        // Elements of mixed kinds in a row: the layouts for a compound base.
        {"<mover accent=\"true\"><mrow><mi>x</mi><mo>+</mo><mn>1</mn></mrow><mo>&#x2192;</mo></mover>",
         "\\T(44){\\B{\\C(x)\\S(378)\\C(1)}\\V(30)}", "\\overrightarrow{x+1}",
         "<mi>x</mi><mo>&#x2b;</mo><mn>1</mn></mrow><mo stretchy=\"true\">&#x2192;</mo></mover>"},
        {"<mover accent=\"true\"><mrow><mi>a</mi><mn>2</mn><mi>&#x3B2;</mi></mrow><mo>&#xAF;</mo></mover>",
         "\\T(46){\\B{\\C(a)\\C(2)\\S(", "\\overline{a2\\beta}", "<mi>a</mi><mn>2</mn><mi>&#x3b2;</mi></mrow>"},
        // The program's own MathML of an arrow and a harpoon over a character: the vector accent, and the harpoon
        // over its argument.
        {"<mover><mi>v</mi><mo accent=\"true\">&#x2192;</mo></mover>", "\\A(2,3){\\C(v)}", "\\vec{v}",
         "<mover><mi>v</mi><mo accent=\"true\" stretchy=\"false\">&#x2192;</mo></mover>"},
        {"<mover><mi>v</mi><mo accent=\"true\">&#x21bc;</mo></mover>", "\\T(44){\\B{\\C(v)}\\V(51)}",
         "\\limits^{\\leftharpoonup}", "<mover accent=\"true\"><mi>v</mi><mo stretchy=\"true\">&#x21bc;</mo></mover>"},
        // The derivative of a name of two letters, from content markup.
        {"<apply><diff/><ci>fg</ci></apply>", "\\T(50){\\B{\\C(fg)}\\A(1,5)}", "{fg}'",
         "<mi>g</mi></mrow><mo accent=\"true\">&#x2032;</mo>"},
    };
    for (const AccentRow& row : rows) {
        Run(row);
    }
}

// The editor writes a character's accent around the run that starts at it: the accent is on the first character
// and the rest of the run follows it.
TEST_F(MathMLAccents, AnEditorAccentOnOneCharacterCoversThatCharacterOnly) {
    const struct {
        const char* Content;
        const char* Latex;
        const char* MathML;
        const char* AsciiMath;
    } rows[] = {
        {"\\B{\\A(2,8){\\C(xy)}}", "\\dot{x}y", "<mover accent=\"true\"><mi>x</mi><mo accent=\"true\">&#x2d9;</mo></mover><mi>y</mi>",
         "dot( x ) y"},
        {"\\B{\\A(1,5){\\C(xy)}}", "x'y", "<msup><mi>x</mi><mo accent=\"true\">&#x2032;</mo></msup><mi>y</mi>",
         " x ' y"},
        {"\\B{\\A(2,3){\\C(abc)}\\C(+1)}", "\\vec{a}bc+1", "</mover><mi>b</mi><mi>c</mi><mo>&#x2b;</mo><mn>1</mn>",
         "vec( a ) bc + 1"},
        // The arrows and harpoons over a character, as the window draws them: the arrow, or the mark set over it.
        {"\\B{\\A(2,27){\\C(vw)}}", "\\overrightarrow{v}w",
         "<mover><mi>v</mi><mo accent=\"true\">&#x2192;</mo></mover><mi>w</mi>", "overset(rarr)( v ) w"},
        {"\\B{\\A(2,29){\\C(v)}}", "{\\mathop{v}\\limits^{\\leftharpoonup}}",
         "<mover><mi>v</mi><mo accent=\"true\">&#x21bc;</mo>",
         "overset(\xE2\x86\xBC)( v )"},
        // Several commands in the accent's body: the first element takes the accent, the rest follows it.
        {"\\B{\\A(2,8){\\C(x)\\C(y)}}", "\\dot{x}y",
         "<mover accent=\"true\"><mi>x</mi><mo accent=\"true\">&#x2d9;</mo></mover><mi>y</mi>",
         "dot( x ) y"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Content);
        const std::string qxf = QxfWithContent(row.Content);
        std::string written;
        ASSERT_TRUE(qxfuzz::EditorRead(qxf, &written)) << qxf;
        Exports(written, row.Latex, row.MathML, row.AsciiMath);
    }
}

// The same through the LaTeX reader: an accent over one character is the accent command, over more the accent
// template; a bar and an arrow over several elements take their own templates.
TEST_F(MathMLAccents, LatexAccentsCoverExactlyTheirArgument) {
    const AccentRow rows[] = {
        {"\\dot{x}", "\\A(2,8){\\C(x)}", "\\dot{x}", "<mover accent=\"true\"><mi>x</mi><mo accent=\"true\">&#x2d9;</mo></mover>"},
        {"\\dot{x}y", "\\A(2,8){\\C(x)}\\C(y)", "\\dot{x}y", "</mover><mi>y</mi>"},
        {"\\dot{xy}", "\\T(49){\\B{\\C(x)\\C(y)}\\A(2,8)}", "\\dot{xy}",
         "<mover accent=\"true\"><mrow><mi>x</mi><mi>y</mi></mrow><mo accent=\"true\">&#x2d9;</mo></mover>"},
        {"\\ddot{abc}", "\\T(49){\\B{\\C(a)\\C(b)\\C(c)}\\A(2,9)}", "\\ddot{abc}",
         "<mrow><mi>a</mi><mi>b</mi><mi>c</mi></mrow><mo accent=\"true\">&#xa8;</mo></mover>"},
        {"\\dot{\\alpha\\beta}", "\\T(49){\\B{\\S(57", "\\dot{\\alpha\\beta}",
         "&#x3b2;</mi></mrow><mo accent=\"true\">&#x2d9;</mo></mover>"},
        {"\\dot{x+1}", "\\T(49){\\B{\\C(x)\\S(378)\\C(1)}\\A(2,8)}", "\\dot{x+1}",
         "<mrow><mi>x</mi><mo>&#x2b;</mo><mn>1</mn></mrow><mo accent=\"true\">&#x2d9;</mo></mover>"},
        // The pasted text of the report: hat, vector, tilde and bar over two or three elements.
        {"\\hat{ab}", "\\T(49){\\B{\\C(a)\\C(b)}\\A(2,12)}", "\\hat{ab}",
         "<mrow><mi>a</mi><mi>b</mi></mrow><mo accent=\"true\">&#x5e;</mo></mover>", "hat( ab )"},
        {"\\vec{x+1}", "\\T(49){\\B{\\C(x)\\S(378)\\C(1)}\\A(2,3)}", "\\vec{x+1}",
         "<mrow><mi>x</mi><mo>&#x2b;</mo><mn>1</mn></mrow><mo accent=\"true\" stretchy=\"false\">&#x2192;</mo></mover>",
         "vec( x + 1)"},
        {"\\tilde{\\alpha\\beta}", "\\T(49){\\B{\\S(57)\\S(81)}\\A(2,4)}", "\\tilde{\\alpha\\beta}",
         "&#x3b2;</mi></mrow><mo accent=\"true\">&#x2dc;</mo></mover>"},
        {"\\bar{xy}", "\\T(49){\\B{\\C(x)\\C(y)}\\A(2,2)}", "\\bar{xy}",
         "<mrow><mi>x</mi><mi>y</mi></mrow><mo accent=\"true\">&#xaf;</mo></mover>", "bar( xy )"},
    };
    for (const AccentRow& row : rows) {
        SCOPED_TRACE(row.MathML);
        std::string qxf;
        bool handedBack = false;
        std::string backText;
        ASSERT_TRUE(MlConvertLatexToQxf(std::string("$") + row.MathML + "$", qxf, MlEditorImportOptions(), handedBack,
                                        backText))
            << ErrorAt();
        EXPECT_NE(ContentOf(qxf).find(row.ReaderQxf), std::string::npos) << ContentOf(qxf);
        std::string written;
        ASSERT_TRUE(qxfuzz::EditorRead(qxf, &written)) << qxf;
        Exports(written, row.Latex, row.MathMLPiece, row.AsciiMath);
    }
}

}  // namespace
}  // namespace QX_TEST_FILE
