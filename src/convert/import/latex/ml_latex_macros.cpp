// The LaTeX words that stand for other LaTeX: the short names and synonyms of the web renderers (\R, \larr,
// \bm ...), amsmath's and mathtools' words the reader builds from others (\varGamma, \injlim, \coloneqq), plain
// TeX's \matrix{...\cr...}, and the words a document declares as operator names (\lcm, \rank). Each is read as
// the LaTeX it stands for, in place of the word and its arguments.
#include <algorithm>
#include <cctype>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "convert/import/latex/ml_latex.h"
#include "convert/import/latex/ml_latex_text.h"
#include "convert/tree/ml_vocab_unicode.h"
#include "foundation/function_names.h"

namespace {

// A word, the arguments it takes ('m' a mandatory argument, 'o' an optional one in square brackets, in order) and
// the LaTeX it stands for: #1 ... #9 are its arguments in order, a mandatory one without the braces around it, an
// optional one with its brackets (nothing when it is not given).
struct LatexMacroRow {
    std::string_view Name;
    std::string_view Arguments;
    std::string_view Body;
};

constexpr LatexMacroRow kLatexMacros[] = {
    // Bold symbols and the math alphabets' other names.
    {"\\bm", "m", "\\boldsymbol{#1}"},
    {"\\pmb", "m", "\\boldsymbol{#1}"},
    {"\\mathnormal", "m", "{#1}"},
    {"\\emph", "m", "\\textit{#1}"},
    {"\\textmd", "m", "\\textrm{#1}"},
    {"\\textsl", "m", "\\textit{#1}"},
    {"\\Bbb", "m", "\\mathbb{#1}"},
    {"\\frak", "m", "\\mathfrak{#1}"},
    // amsmath's slanted capital Greek letters.
    {"\\varGamma", "", "\\mathit{\\Gamma}"},
    {"\\varDelta", "", "\\mathit{\\Delta}"},
    {"\\varTheta", "", "\\mathit{\\Theta}"},
    {"\\varLambda", "", "\\mathit{\\Lambda}"},
    {"\\varXi", "", "\\mathit{\\Xi}"},
    {"\\varPi", "", "\\mathit{\\Pi}"},
    {"\\varSigma", "", "\\mathit{\\Sigma}"},
    {"\\varUpsilon", "", "\\mathit{\\Upsilon}"},
    {"\\varPhi", "", "\\mathit{\\Phi}"},
    {"\\varPsi", "", "\\mathit{\\Psi}"},
    {"\\varOmega", "", "\\mathit{\\Omega}"},
    // amsmath's limits with a word of two and with a bar or an arrow under or over it.
    {"\\injlim", "", "\\operatorname*{inj\\,lim}"},
    {"\\projlim", "", "\\operatorname*{proj\\,lim}"},
    {"\\varliminf", "", "\\mathop{\\underline{\\mathrm{lim}}}"},
    {"\\varlimsup", "", "\\mathop{\\overline{\\mathrm{lim}}}"},
    {"\\varinjlim", "", "\\mathop{\\underrightarrow{\\mathrm{lim}}}"},
    {"\\varprojlim", "", "\\mathop{\\underleftarrow{\\mathrm{lim}}}"},
    {"\\operatornamewithlimits", "m", "\\operatorname*{#1}"},
    {"\\intop", "", "\\int"},
    {"\\smallint", "", "\\int"},
    {"\\sideset", "mmm", "{}#1#3\\nolimits#2"},
    // Signs by other names.
    {"\\lt", "", "<"},
    {"\\gt", "", ">"},
    {"\\And", "", "\\&"},
    {"\\copyright", "", "\\text{\xC2\xA9}"},
    {"\\textcopyright", "", "\\text{\xC2\xA9}"},
    {"\\textregistered", "", "\\text{\xC2\xAE}"},
    {"\\textdagger", "", "\\text{\xE2\x80\xA0}"},
    {"\\textdaggerdbl", "", "\\text{\xE2\x80\xA1}"},
    {"\\textsterling", "", "\\text{\xC2\xA3}"},
    {"\\textbullet", "", "\\text{\xE2\x80\xA2}"},
    {"\\textperiodcentered", "", "\\text{\xC2\xB7}"},
    {"\\textellipsis", "", "\\text{\xE2\x80\xA6}"},
    {"\\textdegree", "", "\\text{\xC2\xB0}"},
    {"\\textsection", "", "\\text{\xC2\xA7}"},
    {"\\textparagraph", "", "\\text{\xC2\xB6}"},
    {"\\textyen", "", "\\text{\xC2\xA5}"},
    {"\\textlbrace", "", "\\text{\\{}"},
    {"\\textrbrace", "", "\\text{\\}}"},
    {"\\TeX", "", "\\text{TeX}"},
    {"\\LaTeX", "", "\\text{LaTeX}"},
    {"\\KaTeX", "", "\\text{KaTeX}"},
    // Spaces.
    {"\\enspace", "", "\\hspace{0.5em}"},
    {"\\space", "", "\\ "},
    {"\\nobreakspace", "", "~"},
    {"\\enskip", "", "\\hspace{0.5em}"},
    // mathtools' colon relations.
    {"\\vcentcolon", "", "\xE2\x88\xB6"},
    {"\\ratio", "", "\xE2\x88\xB6"},
    {"\\dblcolon", "", "\xE2\x88\xB7"},
    {"\\coloneqq", "", "\xE2\x89\x94"},
    {"\\eqqcolon", "", "\xE2\x89\x95"},
    {"\\Coloneqq", "", "\xE2\xA9\xB4"},
    {"\\coloneq", "", "\xE2\x88\xB6\\mathrel{-}"},
    {"\\Coloneq", "", "\xE2\x88\xB7\\mathrel{-}"},
    {"\\Eqqcolon", "", "=\xE2\x88\xB7"},
    {"\\eqcolon", "", "\\mathrel{-}\xE2\x88\xB6"},
    {"\\Eqcolon", "", "\\mathrel{-}\xE2\x88\xB7"},
    {"\\colonapprox", "", "\xE2\x88\xB6\\approx"},
    {"\\Colonapprox", "", "\xE2\x88\xB7\\approx"},
    {"\\colonsim", "", "\xE2\x88\xB6\\sim"},
    {"\\Colonsim", "", "\xE2\x88\xB7\\sim"},
    {"\\coloncolon", "", "\xE2\x88\xB7"},
    {"\\colonequals", "", "\xE2\x89\x94"},
    {"\\coloncolonequals", "", "\xE2\xA9\xB4"},
    {"\\equalscolon", "", "\xE2\x89\x95"},
    {"\\equalscoloncolon", "", "=\xE2\x88\xB7"},
    {"\\colonminus", "", "\xE2\x88\xB6\\mathrel{-}"},
    {"\\coloncolonminus", "", "\xE2\x88\xB7\\mathrel{-}"},
    {"\\minuscolon", "", "\\mathrel{-}\xE2\x88\xB6"},
    {"\\minuscoloncolon", "", "\\mathrel{-}\xE2\x88\xB7"},
    {"\\approxcolon", "", "\\approx\xE2\x88\xB6"},
    {"\\approxcoloncolon", "", "\\approx\xE2\x88\xB7"},
    {"\\coloncolonapprox", "", "\xE2\x88\xB7\\approx"},
    {"\\simcolon", "", "\\sim\xE2\x88\xB6"},
    {"\\simcoloncolon", "", "\\sim\xE2\x88\xB7"},
    {"\\coloncolonsim", "", "\xE2\x88\xB7\\sim"},
    // Other signs by their other names.
    {"\\doublecap", "", "\\Cap"},
    {"\\doublecup", "", "\\Cup"},
    {"\\gggtr", "", "\\ggg"},
    {"\\llless", "", "\\lll"},
    {"\\restriction", "", "\\upharpoonright"},
    {"\\mathellipsis", "", "\\ldots"},
    {"\\mathsterling", "", "\xC2\xA3"},
    {"\\minuso", "", "\xE2\xA6\xB5"},
    {"\\imageof", "", "\xE2\x8A\xB7"},
    {"\\origof", "", "\xE2\x8A\xB6"},
    {"\\lBrace", "", "\xE2\xA6\x83"},
    {"\\rBrace", "", "\xE2\xA6\x84"},
    {"\\lq", "", "\\textquoteleft"},
    {"\\rq", "", "\\textquoteright"},
    {"\\textdollar", "", "\\$"},
    {"\\textbardbl", "", "\xE2\x80\x96"},
    {"\\textbraceleft", "", "\\{"},
    {"\\textbraceright", "", "\\}"},
    // Dirac's brackets.
    {"\\bra", "m", "\\langle #1\\vert"},
    {"\\ket", "m", "\\vert #1\\rangle"},
    {"\\braket", "m", "\\langle #1\\rangle"},
    {"\\Bra", "m", "\\left\\langle #1\\right\\vert"},
    {"\\Ket", "m", "\\left\\vert #1\\right\\rangle"},
    {"\\Braket", "m", "\\left\\langle #1\\right\\rangle"},
    // Boxes and lines by their nearest.
    {"\\fcolorbox", "mmm", "\\colorbox{#2}{\\boxed{#3}}"},
    {"\\vcenter", "m", "{#1}"},
    // A double arrow over its base: the editor's arrows over a base are single, so the arrow stands over it.
    {"\\Overrightarrow", "m", "\\overset{\\Rightarrow}{#1}"},
    // amsmath's nudges of a root's index: dropped, the index stays where the editor sets it.
    {"\\leftroot", "m", "{}"},
    {"\\uproot", "m", "{}"},
    {"\\overlinesegment", "m", "\\overline{#1}"},
    {"\\underlinesegment", "m", "\\underline{#1}"},
    // Wide accents and arrows by their nearest.
    {"\\overgroup", "m", "\\overparen{#1}"},
    {"\\undergroup", "m", "\\underparen{#1}"},
    {"\\utilde", "m", "\\underset{\\sim}{#1}"},
    {"\\widecheck", "m", "\\check{#1}"},
    {"\\xtofrom", "om", "\\xrightleftharpoons#1{#2}"},
    // The web renderers' short names.
    {"\\R", "", "\\mathbb{R}"},
    {"\\Reals", "", "\\mathbb{R}"},
    {"\\reals", "", "\\mathbb{R}"},
    {"\\N", "", "\\mathbb{N}"},
    {"\\natnums", "", "\\mathbb{N}"},
    {"\\Z", "", "\\mathbb{Z}"},
    {"\\Complex", "", "\\mathbb{C}"},
    {"\\cnums", "", "\\mathbb{C}"},
    {"\\alef", "", "\\aleph"},
    {"\\alefsym", "", "\\aleph"},
    {"\\larr", "", "\\leftarrow"},
    {"\\lArr", "", "\\Leftarrow"},
    {"\\Larr", "", "\\Leftarrow"},
    {"\\rarr", "", "\\rightarrow"},
    {"\\rArr", "", "\\Rightarrow"},
    {"\\Rarr", "", "\\Rightarrow"},
    {"\\harr", "", "\\leftrightarrow"},
    {"\\hArr", "", "\\Leftrightarrow"},
    {"\\Harr", "", "\\Leftrightarrow"},
    {"\\lrarr", "", "\\leftrightarrow"},
    {"\\lrArr", "", "\\Leftrightarrow"},
    {"\\Lrarr", "", "\\Leftrightarrow"},
    {"\\uarr", "", "\\uparrow"},
    {"\\uArr", "", "\\Uparrow"},
    {"\\Uarr", "", "\\Uparrow"},
    {"\\darr", "", "\\downarrow"},
    {"\\dArr", "", "\\Downarrow"},
    {"\\Darr", "", "\\Downarrow"},
    {"\\hearts", "", "\\heartsuit"},
    {"\\spades", "", "\\spadesuit"},
    {"\\clubs", "", "\\clubsuit"},
    {"\\diamonds", "", "\\diamondsuit"},
    {"\\sub", "", "\\subset"},
    {"\\sube", "", "\\subseteq"},
    {"\\supe", "", "\\supseteq"},
    {"\\isin", "", "\\in"},
    {"\\infin", "", "\\infty"},
    {"\\plusmn", "", "\\pm"},
    {"\\empty", "", "\\emptyset"},
    {"\\exist", "", "\\exists"},
    {"\\bull", "", "\\bullet"},
    {"\\Dagger", "", "\\ddagger"},
    {"\\image", "", "\\Im"},
    {"\\real", "", "\\Re"},
    {"\\weierp", "", "\\wp"},
    {"\\thetasym", "", "\\vartheta"},
    {"\\sdot", "", "\\cdot"},
    {"\\sect", "", "\\S"},
    {"\\lang", "", "\\langle"},
    {"\\angln", "", "\\angl{n}"},
    {"\\rang", "", "\\rangle"},
    // Links and the web page's markup: their text.
    {"\\href", "mm", "{#2}"},
    {"\\url", "m", "\\texttt{#1}"},
    {"\\htmlClass", "mm", "{#2}"},
    {"\\htmlId", "mm", "{#2}"},
    {"\\htmlStyle", "mm", "{#2}"},
    {"\\htmlData", "mm", "{#2}"},
    // MathJax's enclosures: the notation's nearest frame, strike or division.
    {"\\enclose", "mom", "#4{#3}"},
    // Plain TeX's matrices, whose rows "\cr" ends.
    {"\\matrix", "m", "\\begin{matrix}#1\\end{matrix}"},
    {"\\pmatrix", "m", "\\begin{pmatrix}#1\\end{pmatrix}"},
    // Plain TeX's \cases, which sets the cell after the first of each row as text (with "$...$" for maths in it).
    {"\\cases", "t", "\\begin{cases}#1\\end{cases}"},
};

// The environments that stand for others: the starred matrices with their column alignment (dropped), and
// arrays by another name.
struct LatexEnvironmentRow {
    std::string_view Name;
    std::string_view Stands;
};
constexpr LatexEnvironmentRow kLatexEnvironmentAliases[] = {
    {"matrix*", "matrix"},   {"pmatrix*", "pmatrix"}, {"bmatrix*", "bmatrix"}, {"Bmatrix*", "Bmatrix"},
    {"vmatrix*", "vmatrix"}, {"Vmatrix*", "Vmatrix"}, {"darray", "array"},     {"subarray", "array"},
    {"cases*", "cases"},     {"dcases*", "dcases"},   {"smallmatrix*", "smallmatrix"},
};

// The argument without the braces of a group that is the whole of it.
std::string_view MacroArgumentInside(std::string_view argument) {
    argument = MlLatexTrimView(argument);
    if (argument.size() >= 2 && argument.front() == '{' &&
        MlLatexClosingBracket(argument, 1, '{', '}') == argument.size() - 1) {
        return argument.substr(1, argument.size() - 2);
    }
    return argument;
}

// Whether a cell after the first of a row of \cases is the text plain TeX sets there: one with maths in dollar
// signs, or words alone (letters, blanks and the marks of text). The web's renderers set that cell as maths: a
// cell of maths signs without dollar signs (which plain TeX's text would not take) is read as they read it.
bool IsPlainCasesText(std::string_view cell) {
    if (cell.find('$') != std::string_view::npos) {
        return true;
    }
    bool word = false;
    for (size_t i = 0; i < cell.size(); ++i) {
        const auto c = static_cast<unsigned char>(cell[i]);
        const bool letter = std::isalpha(c) != 0 || c >= 0x80;
        if (!letter && std::string_view(" \t\r\n,.;:!?'()-").find(static_cast<char>(c)) == std::string_view::npos) {
            return false;
        }
        word = word || (letter && i + 1 < cell.size() && std::isalpha(static_cast<unsigned char>(cell[i + 1])) != 0);
    }
    return word;
}

// Plain TeX's rows of cases ("\\cr" ends a row, "&" a cell) with each cell after a row's first that is text
// (IsPlainCasesText) in "\\text{...}", where "$...$" is maths again. The blanks round a cell are left outside (the
// alignment passes them over).
std::string PlainCasesRows(std::string_view rows) {
    std::string out;
    size_t cell = 0;    // the cell of the row that the text at `start` is in
    size_t start = 0;
    const auto put = [&](size_t end) {
        const std::string_view text = rows.substr(start, end - start);
        const std::string_view inside = MlLatexTrimView(text);
        if (cell == 0 || !IsPlainCasesText(inside)) {
            out += text;
            return;
        }
        out += "\\text{";
        out += inside;
        out += '}';
    };
    int depth = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        const char c = rows[i];
        if (c == '\\') {
            size_t end = i + 1;
            while (end < rows.size() && std::isalpha(static_cast<unsigned char>(rows[end])) != 0) {
                ++end;
            }
            const std::string_view word = rows.substr(i, std::max(end, i + 2) - i);
            if (depth == 0 && (word == "\\cr" || word == "\\crcr")) {
                put(i);
                out += word;
                cell = 0;
                start = i + word.size();
            }
            i += word.size() - 1;
            continue;
        }
        if (c == '{') {
            ++depth;
        } else if (c == '}') {
            depth = depth > 0 ? depth - 1 : 0;
        } else if (c == '&' && depth == 0) {
            put(i);
            out += '&';
            ++cell;
            start = i + 1;
        }
    }
    put(rows.size());
    return out;
}

}  // namespace

bool MlLatexMacroOf(std::string_view name, std::string_view& arguments, std::string& body) {
    for (const LatexMacroRow& row : kLatexMacros) {
        if (row.Name == name) {
            arguments = row.Arguments;
            body = std::string(row.Body);
            return true;
        }
    }
    // A function word no command of the tables names (\\lcm, \\rank, \\argmax, \\cosec ...) is the operator name it
    // stands for.
    bool limits = false;
    if (name.size() >= 2 && name[0] == '\\' && function_names::IsFunctionWord(name.substr(1), &limits)) {
        arguments = {};
        body = std::string(limits ? "\\operatorname*{" : "\\operatorname{") + std::string(name.substr(1)) + "}";
        return true;
    }
    return false;
}

std::string MlLatexExpandMacro(std::string_view body, const std::vector<std::string>& arguments,
                               std::string_view kinds) {
    std::string out;
    // "#4" of \enclose: the word of its notation (the first argument).
    static constexpr struct {
        std::string_view Notation;
        std::string_view Word;
    } kEnclosures[] = {
        {"longdiv", "\\longdiv"},
        {"circle", "\\textcircled"},
        {"actuarial", "\\angl"},
        {"phasorangle", "\\phase"},
        {"horizontalstrike", "\\sout"},
        {"box", "\\boxed"},
        {"roundedbox", "\\boxed"},
        {"updiagonalstrike", "\\cancel"},
        {"downdiagonalstrike", "\\bcancel"},
        {"updiagonalstrike downdiagonalstrike", "\\xcancel"},
        {"downdiagonalstrike updiagonalstrike", "\\xcancel"},
    };
    for (size_t i = 0; i < body.size(); ++i) {
        const char c = body[i];
        if (c != '#' || i + 1 >= body.size() || body[i + 1] < '1' || body[i + 1] > '9') {
            out += c;
            continue;
        }
        const auto index = static_cast<size_t>(body[++i] - '1');
        if (index == kinds.size() && !arguments.empty()) {
            const std::string_view notation = MlLatexTrimView(MacroArgumentInside(arguments[0]));
            for (const auto& row : kEnclosures) {
                out += row.Notation == notation ? row.Word : std::string_view();
            }
            continue;
        }
        if (index >= arguments.size()) {
            continue;
        }
        const bool optional = index < kinds.size() && kinds[index] == 'o';
        if (index < kinds.size() && kinds[index] == 't') {
            out += PlainCasesRows(MacroArgumentInside(arguments[index]));
        } else if (optional) {
            out += arguments[index].empty() ? std::string() : "[" + arguments[index] + "]";
        } else {
            out += MacroArgumentInside(arguments[index]);
        }
    }
    return out;
}

std::string_view MlLatexEnvironmentAlias(std::string_view name) {
    for (const LatexEnvironmentRow& row : kLatexEnvironmentAliases) {
        if (row.Name == name) {
            return row.Stands;
        }
    }
    return {};
}

std::string MlLatexCharacterText(uint32_t code) {
    // The characters TeX gives a meaning of their own are written as the signs they are.
    static constexpr struct {
        char Character;
        std::string_view Text;
    } kSpecial[] = {{'\\', "\\textbackslash"}, {'{', "\\{"}, {'}', "\\}"}, {'$', "\\$"},   {'&', "\\&"},
                    {'#', "\\#"},          {'%', "\\%"}, {'_', "\\_"}, {'^', "\\hat{}"}, {'~', "\\tilde{}"}};
    if (code < 0x20 || code == 0x7F || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        return "{}";  // no character to show
    }
    for (const auto& row : kSpecial) {
        if (code == static_cast<unsigned char>(row.Character)) {
            return std::string(row.Text);
        }
    }
    return MlCodePointUtf8(code);
}
