// Words of LaTeX packages that a TeX installation may lack (cancel, ulem, stmaryrd, wasysym), each with a definition
// that draws it from words plain TeX and LaTeX both define: one table for every writer of TeX. The Plain TeX text puts
// the definition in front of the equation ("\def\cancel#1{...}"); a whole LaTeX document keeps the package's word in
// its body, where a reader with the package reads it as written, and gives it the same drawing in its preamble
// with "\providecommand", so that a package loaded before wins (a helper word a drawing defines after its own
// definition is defined as it stands).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct tex_package_word {
    std::string_view word;        // with its backslash
    std::string_view package;     // the LaTeX package that has the word
    uint32_t code;                // the sign's character; 0 for a word that takes an argument (a stroke)
    std::string_view definition;  // "\def" + word + parameters + "{" + body + "}"
};

inline constexpr tex_package_word kTexPackageWords[] = {
    // Strokes through their argument: a slash, a backslash, both. Each is set in the style of its place
    // (\mathpalette), smaller in a script.
    {"\\cancel", "cancel", 0,
     "\\def\\cancel#1{\\mathpalette\\cancelover{#1}}\\def\\cancelover#1#2{\\setbox0\\hbox{$"
     "\\mathsurround0pt#1#2$}\\rlap{\\hbox to\\wd0{\\hss$\\mathsurround0pt#1/$\\hss}}\\box0}"},
    {"\\bcancel", "cancel", 0,
     "\\def\\bcancel#1{\\mathpalette\\bcancelover{#1}}\\def\\bcancelover#1#2{\\setbox0\\hbox{$"
     "\\mathsurround0pt#1#2$}\\rlap{\\hbox to\\wd0{\\hss$\\mathsurround0pt#1\\backslash$\\hss}}\\box0}"},
    {"\\xcancel", "cancel", 0,
     "\\def\\xcancel#1{\\mathpalette\\xcancelover{#1}}\\def\\xcancelover#1#2{\\setbox0\\hbox{$"
     "\\mathsurround0pt#1#2$}\\rlap{\\hbox to\\wd0{\\hss$\\mathsurround0pt#1/$\\hss}}"
     "\\rlap{\\hbox to\\wd0{\\hss$\\mathsurround0pt#1\\backslash$\\hss}}\\box0}"},
    // A horizontal line through its argument on the maths axis, where a minus sign's bar stands.
    {"\\sout", "ulem", 0,
     "\\def\\sout#1{\\mathpalette\\soutover{#1}}\\def\\soutover#1#2{\\setbox0\\hbox{$"
     "\\mathsurround0pt#1#2$}\\rlap{$\\mathsurround0pt#1\\vcenter{\\hrule width\\wd0}$}\\box0}"},
    // The white square brackets: two brackets drawn into each other.
    {"\\llbracket", "stmaryrd", 0x27E6, "\\def\\llbracket{\\mathopen{[\\mkern-3.8mu[}}"},
    {"\\rrbracket", "stmaryrd", 0x27E7, "\\def\\rrbracket{\\mathclose{]\\mkern-3.8mu]}}"},
    // The female and male signs: a ring with a cross under it, a ring with an arrow at its upper right.
    {"\\female", "wasysym", 0x2640,
     "\\def\\female{\\mathord{\\vtop{\\offinterlineskip\\halign{\\hfil##\\hfil\\cr$\\circ$\\cr"
     "\\noalign{\\kern-.45ex}$\\scriptscriptstyle+$\\cr}}}}"},
    {"\\male", "wasysym", 0x2642, "\\def\\male{\\mathord{\\circ\\mkern-4.5mu\\raise.6ex\\hbox{$\\scriptscriptstyle\\nearrow$}}}"},
};

// The row of a word (with its backslash) or of a sign's character; null where the table has none.
const tex_package_word* TexPackageWordOf(std::string_view word);
const tex_package_word* TexPackageWordOfCode(uint32_t code);

// The definition as LaTeX's "\providecommand{\word}[n]{body}", which leaves a word a package defined alone.
std::string TexProvideCommand(const tex_package_word& row);
