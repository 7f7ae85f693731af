// What the XML writers are swept with: every character and symbol the editor holds, in every alphabet and style,
// as QXF content blocks, a formula of templates holding the characters XML reserves, and xmllint over the files
// written. Named references are read with the W3C DTD the MathML page names (XHTML plus MathML), which declares
// every name the writer uses; xmllint finds it through the system's XML catalogue, never on the network.
#pragma once

#include <string>
#include <vector>

#include "convert/tree/ml_row_text.h"
#include "model/ceqn_table.h"
#include "support/run_tool.h"

namespace testtools {

// The alphabets and styles of a character, as the QXF attribute lists the editor writes.
struct XmlSweepStyle {
    const char* Name;
    const char* Attributes;
};
inline constexpr XmlSweepStyle kXmlSweepStyles[] = {
    {"plain", ""},
    {"upright", "[,,,,,,,1,0,]"},
    {"bold", "[,,,,,,,2,0,]"},
    {"italic", "[,,,,,,,4,0,]"},
    {"bold italic", "[,,,,,,,6,0,]"},
    {"text", "[,,,7,,,,1,0,]"},
    {"double-struck", "[,,,33,,,,1,0,]"},
    {"script", "[,,,34,,,,1,0,]"},
    {"fraktur", "[,,,35,,,,1,0,]"},
    {"sans-serif", "[,,,36,,,,1,0,]"},
    {"monospace", "[,,,37,,,,1,0,]"},
};

// Printable ASCII (the five characters XML reserves among them), characters of the code page above it, text that
// looks like the references the MathML writer restores, and control characters.
inline std::string XmlSweepCharacters() {
    std::string text;
    for (char c = 0x20; c < 0x7F; ++c) {
        text += c;
    }
    return text + "\xE9\x80\xD7\xB5\xDF\xA0\xA9\x85\x91\x93" + "&#x41;&#xZZ;&amp;&lt;&alpha;--" +
           "\x01\x09\x1F\x7F\x81";
}

// Japanese in code page 932, trail bytes "\" and "[" among them: the text of a double-byte element.
inline constexpr char kXmlSweepDoubleByte[] = "\x93\xFA\x96\x7B\x95\x5C\x83\x5C\x81\x5B";

// The LaTeX of templates holding the reserved characters in their slots, in the alphabets: one formula.
inline constexpr char kXmlSweepTemplates[] =
    "\\mathsf{\\&}\\mathcal{\\&}\\texttt{R\\&D}\\mathbb{\\&}\\mathfrak{\\&}\\mathbf{\\&}\\mathit{\\&}"
    "\\mathrm{R\\&D}\\boldsymbol{\\&<>}\\text{R\\&D <x> \"q\" 'a' -- \\&amp;}"
    "\\frac{a\\&b}{c<d}+\\sqrt[\\&]{x>y}+x_{\\&}^{<}+\\hat{\\&}+\\overbrace{\\&}^{<}+\\underbrace{>}_{\\&}"
    "+\\sum_{i=\\&}^{<}\\&+\\int_{\\&}^{>}x+\\lim_{\\&\\to<}+\\left\\langle\\&\\middle|<\\right)"
    "+\\begin{pmatrix}\\&&<\\\\>&\\text{\"'}\\end{pmatrix}";

// The content blocks of the sweep: every character in every style, one by one and in a run, with the double-byte
// text; every symbol of the symbol table in every style.
inline std::vector<std::string> XmlSweepContents() {
    const std::string characters = MlEscapeQxfText(XmlSweepCharacters());
    std::string text;
    std::string symbols;
    for (const XmlSweepStyle& style : kXmlSweepStyles) {
        const std::string a = style.Attributes;
        text += "\\C" + a + "(" + characters + ")\\W" + a + "(" + MlEscapeQxfText(kXmlSweepDoubleByte) + ")";
        for (const char c : XmlSweepCharacters()) {
            text += "\\C" + a + "(" + MlEscapeQxfText(std::string(1, c)) + ")";
        }
        for (uint32_t id = 0; id < ceqn_table::kSymbolCount; ++id) {
            symbols += "\\S" + a + "(" + std::to_string(id) + ")";
        }
    }
    return {"\\B{" + text + "}", "\\B{" + symbols + "}"};
}

// The document type declaration of the MathML page, for a bare math element that uses named references.
inline std::string XmlSweepMathDoctype(bool prefixed) {
    return std::string("<!DOCTYPE ") + (prefixed ? "m:math" : "math") +
           " PUBLIC \"-//W3C//DTD XHTML 1.1 plus MathML 2.0//EN\" "
           "\"http://www.w3.org/Math/DTD/mathml2/xhtml-math11-f.dtd\">\n";
}

// xmllint over the files in one run, DTDs loaded through the catalogue only; "" when every file is well-formed,
// else the start of what it says.
inline std::string XmllintErrors(ScratchFolder& scratch, const std::vector<std::string>& files) {
    std::vector<std::string> args = {"xmllint", "--noout", "--nonet", "--loaddtd"};
    args.insert(args.end(), files.begin(), files.end());
    const ToolResult lint = scratch.Run(args);
    return lint.Exit == 0 && lint.Output.empty() ? std::string() : lint.Output.substr(0, 3000);
}

}  // namespace testtools
