// Formulas as real documents write them, which the LaTeX reader once read wrong, with the equation each gives
// and the MathML export's tokens: the reader's table test and the checks in other programs share them.
#pragma once

struct LatexExample {
    const char* Latex;
    const char* Content;  // the QXF content block
    const char* Tokens;   // the MathML tokens, "kind:text" joined by blanks
};

// clang-format off
inline const LatexExample kLatexExamples[] = {
    // A control word is all its letters.
    {"\\int\\limits_0^1 x", "\\B{\\T(34){\\B{\\C(x)}\\B{\\C(0)}\\B{\\C(1)}\\I(0,1)}}",
     "mo:&#x222b; mn:0 mn:1 mi:x"},
    {"x\\overset?=1", "\\B{\\C(x)\\T(23){\\B{\\S(187)}\\B{\\C(?)}}\\C(1)}", "mi:x mo:&#x3d; mo:? mn:1"},
    // The italic \\textit asks for is the letters' own: no function name is found in them.
    {"\\textit{single}",
     "\\B{\\C[,,,,,,,4,0,](s)\\C[,,,,,,,4,0,](i)\\C[,,,,,,,4,0,](n)\\C[,,,,,,,4,0,](g)\\C[,,,,,,,4,0,](l)"
     "\\C[,,,,,,,4,0,](e)}",
     "mi:s mi:i mi:n mi:g mi:l mi:e"},
    // Arguments by TeX's rule.
    {"\\frac12+\\dfrac12+\\sqrt2+\\frac1{x}",
     "\\B{\\T(6){\\B{\\C(2)}\\B{\\C(1)}\\V(23)}\\S(378)\\T(6){\\B{\\C(2)}\\B{\\C(1)}\\V(23)}"
     "\\S(378)\\T(11, 0){\\B{\\C(2)}\\V(0)}\\S(378)\\T(6){\\B{\\C(x)}\\B{\\C(1)}\\V(23)}}",
     "mn:1 mn:2 mo:&#x2b; mn:1 mn:2 mo:&#x2b; mn:2 mo:&#x2b; mn:1 mi:x"},
    {"x^\\alpha+\\hat a", "\\B{\\C(x)\\T(17){\\B{\\S(57)}}\\S(378)\\A(2,12){\\C(a)}}",
     "mi:x mi:&#x3b1; mo:&#x2b; mi:a mo:&#x5e;"},
    // Nothing lost.
    {"\\left\\lbrack x \\right\\rbrack", "\\B{\\T(0,3){\\B{\\C(x)}\\V(5)\\V(6)}}", "mo:[ mi:x mo:]"},
    {"\\text{for $a$ and $b$}",
     "\\B{\\C[,,,7,,,,,,](f)\\C[,,,7,,,,,,](o)\\C[,,,7,,,,,,](r)\\SP(12)\\C(a)\\SP(12)\\C[,,,7,,,,,,](a)"
     "\\C[,,,7,,,,,,](n)\\C[,,,7,,,,,,](d)\\SP(12)\\C(b)}",
     "mtext:for&#xA0; mi:a mtext:&#xA0;and&#xA0; mi:b"},
    {"\\not x", "\\B{\\C(x)\\u(824)}", "mi:x&#x338;"},
    {"\\not<", "\\B{\\S(318)}", "mo:&#x226e;"},
    {"\\not\\prec", "\\B{\\S(323)}", "mo:&#x2280;"},
    {"\\sum\\nolimits^n_{i=1} i",
     "\\B{\\T(37){\\B{\\C(i)}\\B{\\C(i)\\S(187)\\C(1)}\\B{\\C(n)}\\L(450,1)}}",
     "mo:&#x2211; mi:i mo:&#x3d; mn:1 mi:n mi:i"},
    {"^3 x", "\\B{\\T(20){\\B{\\C(3)}}\\C(x)}", "mi:x mn:3"},
    {"a\\tag{$1$} b", "\\B{\\C(a)\\SP(14)\\C(\\()\\C(1)\\C(\\))\\C(b)}", "mi:a mo:( mn:1 mo:) mi:b"},
    // The characters TeX means.
    {"A \\cap B \\cup C", "\\B{\\C(A)\\S(128)\\C(B)\\S(147)\\C(C)}", "mi:A mo:&#x2229; mi:B mo:&#x222a; mi:C"},
    {"\\check{x}+\\grave{x}", "\\B{\\A(2,11){\\C(x)}\\S(378)\\A(2,15){\\C(x)}}",
     "mi:x mo:&#x2c7; mo:&#x2b; mi:x mo:&#x60;"},
    {"\\epsilon+\\phi+\\varphi+\\jmath+\\star+\\longrightarrow",
     "\\B{\\S(183)\\S(378)\\S(503)\\S(378)\\S(375)\\S(378)\\S(238)\\S(378)\\S(436)\\S(378)"
     "\\S(278)}",
     "mi:&#x3f5; mo:&#x2b; mi:&#x3d5; mo:&#x2b; mi:&#x3c6; mo:&#x2b; mi:&#x237; mo:&#x2b; mo:&#x22c6; mo:&#x2b; "
     "mo:&#x27f6;"},
    // Valid input read.
    {"\\begin{matrix} a \\end {matrix}", "\\B{\\T(47,1,1,0,1){\\R(1,0){\\B{\\C(a)}}}}", "mi:a"},
    {"a \\bigl. b", "\\B{\\C(a)\\C(b)}", "mi:a mi:b"},
    {"\\begin{matrix} \\$ \\end{matrix}", "\\B{\\T(47,1,1,0,1){\\R(1,0){\\B{\\S(583)}}}}", "mo:&#x24;"},
    {"\\begin{matrix} \\text{a\\&b} \\end{matrix}",
     "\\B{\\T(47,1,1,0,1){\\R(1,0){\\B{\\C[,,,7,,,,,,](a)\\C[,,,7,,,,,,](&)\\C[,,,7,,,,,,](b)}}}}",
     "mtext:a&amp;b"},
    // Styles kept.
    {"\\mathbb{k}+\\mathfrak{j}+\\mathscr{A}",
     "\\B{\\C[,,,33,,,,1,0,](k)\\S(378)\\C[,,,35,,,,1,0,](j)\\S(378)\\C[,,,34,,,,1,0,](A)}",
     "mi:k mo:&#x2b; mi:j mo:&#x2b; mi:&#x1d49c;"},
    {"\\textcolor{red}{x}+y", "\\B{\\C[,,,,,,,,128,](x)\\S(378)\\C(y)}", "mi:x mo:&#x2b; mi:y"},
    // Accents: the editor's accent over one character or symbol, the accent template over more.
    {"\\hat{ab}+\\vec{x+1}+\\tilde{\\alpha\\beta}+\\bar{xy}",
     "\\B{\\T(49){\\B{\\C(a)\\C(b)}\\A(2,12)}\\S(378)\\T(49){\\B{\\C(x)\\S(378)\\C(1)}"
     "\\A(2,3)}\\S(378)\\T(49){\\B{\\S(57)\\S(81)}\\A(2,4)}"
     "\\S(378)\\T(49){\\B{\\C(x)\\C(y)}\\A(2,2)}}",
     "mi:a mi:b mo:&#x5e; mo:&#x2b; mi:x mo:&#x2b; mn:1 mo:&#x2192; mo:&#x2b; mi:&#x3b1; mi:&#x3b2; mo:&#x2dc; "
     "mo:&#x2b; mi:x mi:y mo:&#xaf;"},
    {"\\hat{a}+\\hat{\\alpha}+\\hat{abc}",
     "\\B{\\A(2,12){\\C(a)}\\S(378)\\A(2,12){\\S(57)}\\S(378)"
     "\\T(49){\\B{\\C(a)\\C(b)\\C(c)}\\A(2,12)}}",
     "mi:a mo:&#x5e; mo:&#x2b; mi:&#x3b1; mo:&#x5e; mo:&#x2b; mi:a mi:b mi:c mo:&#x5e;"},
    // Words that were letters.
    {"\\lvert x \\rvert+\\lVert y \\rVert+\\|+\\dots",
     "\\B{\\C[,,,,5,,,,](|)\\C(x)\\C[,,,,6,,,,](|)\\S(378)\\S[,,,,5,,,,](50)\\C(y)\\S[,,,,6,,,,](50)\\S(378)\\S(50)"
     "\\S(378)\\S(246)}",
     "mo:| mi:x mo:| mo:&#x2b; mo:&#x2016; mi:y mo:&#x2016; mo:&#x2b; mo:&#x2016; mo:&#x2b; mo:&#x2026;"},
    {"a\\mod n+a\\pod{m}",
     "\\B{\\C(a)\\SP(13)\\C(mod)\\SP(9)\\SP(9)\\C(n)\\S(378)\\C(a)\\SP(13)\\C(\\()\\C(m)\\C(\\))}",
     "mi:a mi:mod mi:n mo:&#x2b; mi:a mo:( mi:m mo:)"},
    {"\\tfrac12", "\\B{\\T(7){\\B{\\C(2)}\\B{\\C(1)}\\V(23)}}", "mn:1 mn:2"},
    {"\\iiiint+\\backprime+\\eqsim+\\Doteq+\\lgroup x\\rgroup",
     "\\B{\\u[,,,,1,,,,](10764)\\S(378)\\S(110)\\S(378)\\u[,,,,4,,,,](8770)\\S(378)\\S(173)\\S(378)"
     "\\u[,,,,5,,,,](10222)\\C(x)\\u[,,,,6,,,,](10223)}",
     "mo:&#x2a0c; mo:&#x2b; mo:&#x2035; mo:&#x2b; mo:&#x2242; mo:&#x2b; mo:&#x2251; mo:&#x2b; mo:&#x27ee; mi:x "
     "mo:&#x27ef;"},
    {"\\underbar{x}+\\mathstrut y", "\\B{\\T(45){\\B{\\C(x)}\\V(23)}\\S(378)\\C(y)}",
     "mi:x mo:&#x2500; mo:&#x2b; mi:y"},
    {"x \\rm dx", "\\B{\\C(x)\\C[,,,,,0,,1,0,](d)\\C[,,,,,0,,1,0,](x)}", "mi:x mtext:dx"},
    {"a\\xRightarrow{f}b\\xhookrightarrow[g]{}c",
     "\\B{\\C(a)\\T(23){\\B{\\S(25)}\\B{\\C(f)}}\\C(b)\\T(22){\\B{\\S(221)}\\B{\\C(g)}}\\C(c)}",
     "mi:a mo:&#x27f9; mi:f mi:b mo:&#x21aa; mi:g mi:c"},
    // The circumflex of text is the character of the text; the backslash is the character (not the set minus sign).
    {"\\text{\\textasciicircum\\textbackslash}", "\\B{\\C[,,,7,,,,,,](^)\\C(\\\\)}", "mtext:^ mo:\\"},
    {"\\ensuremath{x}", "\\B{\\C(x)}", "mi:x"},
    {"\\begin{alignedat}{2} a &= b & c &= d \\end{alignedat}",
     "\\B{\\T(47,1,4,0,2){\\R(2,0){\\B{\\C(a)}}\\R(0,0){\\B{\\S(187)\\C(b)}}\\R(2,0){\\B{\\C(c)}}"
     "\\R(0,0){\\B{\\S(187)\\C(d)}}}}",
     "mi:a mo:&#x3d; mi:b mi:c mo:&#x3d; mi:d"},
    {"\\begin{rcases} a \\\\ b \\end{rcases}",
     "\\B{\\T(2,3){\\B{\\T(47,2,1,0,0){\\R(0,0){\\B{\\C(a)}\\B{\\C(b)}}}}\\V(8)}}", "mi:a mi:b mo:}"},
    {"\\begin{CD} A @>f>> B \\\\ @VgVV @VVhV \\\\ C @>>k> D \\end{CD}",
     "\\B{\\T(47,3,3,0,1){\\R(1,0){\\B{\\C(A)}\\B{\\C(g)\\S(177)}\\B{\\C(C)}}\\R(1,0){\\B{\\T(42){\\B{\\C(f)}"
     "\\V(30)}}\\B{}\\B{\\T(41){\\B{\\C(k)}\\V(30)}}}\\R(1,0){\\B{\\C(B)}\\B{\\S(177)"
     "\\C(h)}\\B{\\C(D)}}}}",
     "mi:A mo:&#x2192; mi:f mi:B mi:g mo:&#x2193; mo:&#x2193; mi:h mi:C mo:&#x2192; mi:k mi:D"},
};
// clang-format on
