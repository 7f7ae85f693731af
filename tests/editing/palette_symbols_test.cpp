// The 18 symbol groups through the engine's InsertSymbol: every listed item inserts its symbol (whose TeX name is
// the one the palette shows) or its styled capital as one undo step, the styles the builder gives, the struck sets
// as one step, and that numbers no group lists do nothing at all.
#include <algorithm>
#include <string>
#include <vector>

#include "editing/editing_fixture.h"
#include "editing/palette/palette_groups.h"
#include "model/ceq.h"
#include "model/ceqn_table.h"
#include "model/info.h"

namespace editing_test {
namespace QX_TEST_FILE {
namespace {

using namespace palette;

// Drives InsertSymbol and OnPaletteKey on small loaded documents, then checks the element tree,
// the serialized content and the undo stack. The kSymbols table gives group, item, expected symbol
// number and TeX name, and one test walks it in full; the others cover style choice, key input,
// replacing a selection, styled capitals, struck sets and numbers outside the lists. Tests share
// the fixture's engine e, so each case starts with Load, which leaves an equation of known content
// and an undo count that starts again from zero. Most cases then compare the serialized text
// before the insertion with the text after Undo.
struct symbol_row {
    // First argument of InsertSymbol; rows carry 0 to 14, because groups 15 to 17 insert letters
    // rather than symbols.
    uint32_t group;
    // Zero-based position inside the group, the second argument of InsertSymbol.
    uint32_t item;
    // Row number for ceqn_table::GetSymbol, also the element's param and the number written in
    // "\S(". It doesn't follow the item order (group 0 item 2 is 14) and may repeat: 304 is both
    // group 9 item 24 and group 10 item 3.
    uint32_t id;
    const char* name;  // the TeX name of the symbol's row
};

// Groups 0 to 14 (the struck sets, items 32 to 35 of group 4, are tested on their own).
const symbol_row kSymbols[] = {
    // cdo_ugreek
    {0, 0, 0, "\\Alpha"}, {0, 1, 2, "\\Beta"}, {0, 2, 14, "\\Gamma"}, {0, 3, 7, "\\Delta"},
    {0, 4, 10, "\\Epsilon"}, {0, 5, 53, "\\Zeta"}, {0, 6, 11, "\\Eta"}, {0, 7, 45, "\\Theta"},
    {0, 8, 16, "\\Iota"}, {0, 9, 18, "\\Kappa"}, {0, 10, 19, "\\Lambda"}, {0, 11, 27, "\\Mu"}, {0, 12, 28, "\\Nu"},
    {0, 13, 52, "\\Xi"}, {0, 14, 30, "\\Omicron"}, {0, 15, 33, "\\Pi"}, {0, 16, 36, "\\Rho"},
    {0, 17, 41, "\\Sigma"}, {0, 18, 44, "\\Tau"}, {0, 19, 48, "\\Upsilon"}, {0, 20, 32, "\\Phi"},
    {0, 21, 5, "\\Chi"}, {0, 22, 34, "\\Psi"}, {0, 23, 29, "\\Omega"},
    // cdo_lgreek
    {1, 0, 57, "\\alpha"}, {1, 1, 81, "\\beta"}, {1, 2, 197, "\\gamma"}, {1, 3, 163, "\\delta"},
    {1, 4, 501, "\\varepsilon"}, {1, 5, 530, "\\zeta"}, {1, 6, 189, "\\eta"}, {1, 7, 460, "\\theta"},
    {1, 8, 233, "\\iota"}, {1, 9, 239, "\\kappa"}, {1, 10, 240, "\\lambda"}, {1, 11, 294, "\\mu"},
    {1, 12, 339, "\\nu"}, {1, 13, 528, "\\xi"}, {1, 14, 348, "\\omicron"}, {1, 15, 376, "\\pi"},
    {1, 16, 400, "\\rho"}, {1, 17, 418, "\\sigma"}, {1, 18, 458, "\\tau"}, {1, 19, 498, "\\upsilon"},
    {1, 20, 375, "\\phi"}, {1, 21, 133, "\\chi"}, {1, 22, 391, "\\psi"}, {1, 23, 347, "\\omega"},
    // cdo_arrow
    {2, 0, 248, "\\leftarrow"}, {2, 1, 401, "\\rightarrow"}, {2, 2, 275, "\\longleftarrow"},
    {2, 3, 278, "\\longrightarrow"}, {2, 4, 20, "\\Leftarrow"}, {2, 5, 37, "\\Rightarrow"},
    {2, 6, 23, "\\Longleftarrow"}, {2, 7, 25, "\\Longrightarrow"}, {2, 8, 252, "\\leftrightarrow"},
    {2, 9, 21, "\\Leftrightarrow"}, {2, 10, 276, "\\longleftrightarrow"}, {2, 11, 24, "\\Longleftrightarrow"},
    {2, 12, 253, "\\leftrightarrows"}, {2, 13, 404, "\\rightleftarrows"}, {2, 14, 251, "\\leftleftarrows"},
    {2, 15, 406, "\\rightrightarrows"}, {2, 16, 493, "\\uparrow"}, {2, 17, 177, "\\downarrow"},
    {2, 18, 46, "\\Uparrow"}, {2, 19, 9, "\\Downarrow"}, {2, 20, 494, "\\updownarrow"},
    {2, 21, 47, "\\Updownarrow"}, {2, 22, 499, "\\upuparrows"}, {2, 23, 178, "\\downdownarrows"},
    {2, 24, 250, "\\leftharpoonup"}, {2, 25, 403, "\\rightharpoonup"}, {2, 26, 249, "\\leftharpoondown"},
    {2, 27, 402, "\\rightharpoondown"}, {2, 28, 405, "\\rightleftharpoons"}, {2, 29, 254, "\\leftrightharpoons"},
    {2, 30, 708, "\\leftleftharpoons"}, {2, 31, 709, "\\rightrightharpoons"}, {2, 32, 495, "\\upharpoonleft"},
    {2, 33, 496, "\\upharpoonright"}, {2, 34, 179, "\\downharpoonleft"}, {2, 35, 180, "\\downharpoonright"},
    {2, 36, 710, "\\leftrightharpoon"}, {2, 37, 711, "\\rightleftharpoon"}, {2, 38, 476, "\\twoheadleftarrow"},
    {2, 39, 477, "\\twoheadrightarrow"}, {2, 40, 551, "\\shortrightlongleftarrows"},
    {2, 41, 549, "\\longrightshortleftarrows"}, {2, 42, 552, "\\shortrightlongleftharpoons"},
    {2, 43, 550, "\\longrightshortleftharpoons"}, {2, 44, 22, "\\Lleftarrow"}, {2, 45, 38, "\\Rrightarrow"},
    {2, 46, 279, "\\looparrowleft"}, {2, 47, 280, "\\looparrowright"}, {2, 48, 698, "\\mapsfrom"},
    {2, 49, 286, "\\mapsto"}, {2, 50, 697, "\\longmapsfrom"}, {2, 51, 277, "\\longmapsto"},
    // cdo_cup
    {3, 0, 437, "\\subset"}, {3, 1, 451, "\\supset"}, {3, 2, 128, "\\cap"}, {3, 3, 147, "\\cup"},
    {3, 4, 431, "\\sqsubset"}, {3, 5, 433, "\\sqsupset"}, {3, 6, 429, "\\sqcap"}, {3, 7, 430, "\\sqcup"},
    {3, 8, 438, "\\subseteq"}, {3, 9, 452, "\\supseteq"}, {3, 10, 439, "\\subseteqq"}, {3, 11, 453, "\\supseteqq"},
    {3, 12, 226, "\\in"}, {3, 13, 312, "\\ni"}, {3, 14, 432, "\\sqsubseteq"}, {3, 15, 434, "\\sqsupseteq"},
    {3, 16, 42, "\\Subset"}, {3, 17, 43, "\\Supset"}, {3, 18, 4, "\\Cap"}, {3, 19, 6, "\\Cup"},
    {3, 20, 519, "\\vee"}, {3, 21, 522, "\\wedge"}, {3, 22, 520, "\\veebar"}, {3, 23, 72, "\\barwedge"},
    {3, 24, 657, "\\subsetsmall"}, {3, 25, 658, "\\supsetsmall"}, {3, 26, 659, "\\capsmall"},
    {3, 27, 660, "\\cupsmall"}, {3, 28, 661, "\\insmall"}, {3, 29, 662, "\\nismall"},
    {3, 30, 664, "\\indownsmall"}, {3, 31, 663, "\\inupsmall"},
    // cdo_ncup
    {4, 0, 557, "\\nsubset"}, {4, 1, 558, "\\nsupset"}, {4, 2, 606, "\\nsubsetsmall"},
    {4, 3, 607, "\\nsupsetsmall"}, {4, 4, 559, "\\nin"}, {4, 5, 560, "\\nni"}, {4, 6, 608, "\\ninsmall"},
    {4, 7, 609, "\\nnismall"}, {4, 8, 440, "\\subsetneq"}, {4, 9, 454, "\\supsetneq"},
    {4, 10, 508, "\\varsubsetneq"}, {4, 11, 510, "\\varsupsetneq"}, {4, 12, 441, "\\subsetneqq"},
    {4, 13, 455, "\\supsetneqq"}, {4, 14, 509, "\\varsubsetneqq"}, {4, 15, 511, "\\varsupsetneqq"},
    {4, 16, 615, "\\varsubsetneqqvert"}, {4, 17, 617, "\\varsupsetneqqvert"}, {4, 18, 614, "\\varsubsetneqqleft"},
    {4, 19, 616, "\\varsupsetneqqleft"}, {4, 20, 329, "\\nsubseteq"}, {4, 21, 333, "\\nsupseteq"},
    {4, 22, 330, "\\nsubseteqq"}, {4, 23, 334, "\\nsupseteqq"}, {4, 24, 603, "\\ninrslash"},
    {4, 25, 605, "\\nnirslash"}, {4, 26, 602, "\\ninlslash"}, {4, 27, 604, "\\nnilslash"},
    {4, 28, 671, "\\varsubsetneqqright"}, {4, 29, 672, "\\varsupsetneqqright"}, {4, 30, 611, "\\ninsmallrslash"},
    {4, 31, 610, "\\ninsmalllslash"},
    // cdo_leq
    {5, 0, 574, "\\less"}, {5, 1, 575, "\\greater"}, {5, 2, 380, "\\prec"}, {5, 3, 442, "\\succ"},
    {5, 4, 257, "\\leq"}, {5, 5, 198, "\\geq"}, {5, 6, 258, "\\leqq"}, {5, 7, 199, "\\geqq"},
    {5, 8, 259, "\\leqslant"}, {5, 9, 200, "\\geqslant"}, {5, 10, 186, "\\eqslantless"},
    {5, 11, 185, "\\eqslantgtr"}, {5, 12, 264, "\\lessgtr"}, {5, 13, 214, "\\gtrless"}, {5, 14, 261, "\\lessdot"},
    {5, 15, 211, "\\gtrdot"}, {5, 16, 265, "\\lesssim"}, {5, 17, 215, "\\gtrsim"}, {5, 18, 260, "\\lessapprox"},
    {5, 19, 210, "\\gtrapprox"}, {5, 20, 262, "\\lesseqgtr"}, {5, 21, 212, "\\gtreqless"},
    {5, 22, 263, "\\lesseqqgtr"}, {5, 23, 213, "\\gtreqqless"}, {5, 24, 269, "\\ll"}, {5, 25, 202, "\\gg"},
    {5, 26, 270, "\\lll"}, {5, 27, 203, "\\ggg"},
    // cdo_nleq
    {6, 0, 318, "\\nless"}, {6, 1, 311, "\\ngtr"}, {6, 2, 323, "\\nprec"}, {6, 3, 331, "\\nsucc"},
    {6, 4, 315, "\\nleq"}, {6, 5, 308, "\\ngeq"}, {6, 6, 316, "\\nleqq"}, {6, 7, 309, "\\ngeqq"},
    {6, 8, 272, "\\lneq"}, {6, 9, 206, "\\gneq"}, {6, 10, 273, "\\lneqq"}, {6, 11, 207, "\\gneqq"},
    {6, 12, 317, "\\nleqslant"}, {6, 13, 310, "\\ngeqslant"}, {6, 14, 324, "\\npreceq"}, {6, 15, 332, "\\nsucceq"},
    // cdo_triangle
    {7, 0, 469, "\\triangleleft"}, {7, 1, 472, "\\triangleright"}, {7, 2, 474, "\\triangleup"},
    {7, 3, 468, "\\triangledown"}, {7, 4, 514, "\\vartriangleleft"}, {7, 5, 515, "\\vartriangleright"},
    {7, 6, 491, "\\unlhd"}, {7, 7, 492, "\\unrhd"}, {7, 8, 335, "\\ntriangleleft"},
    {7, 9, 337, "\\ntriangleright"}, {7, 10, 336, "\\ntrianglelefteq"}, {7, 11, 338, "\\ntrianglerighteq"},
    {7, 12, 268, "\\lhd"}, {7, 13, 399, "\\rhd"}, {7, 14, 93, "\\bigtriangleup"}, {7, 15, 92, "\\bigtriangledown"},
    {7, 16, 101, "\\blacktriangleleft"}, {7, 17, 102, "\\blacktriangleright"}, {7, 18, 99, "\\blacktriangle"},
    {7, 19, 100, "\\blacktriangledown"}, {7, 20, 301, "\\nabla"}, {7, 21, 570, "\\increment"},
    {7, 22, 571, "\\vertDelta"}, {7, 23, 572, "\\reverseDelta"}, {7, 24, 284, "\\ltimes"},
    {7, 25, 411, "\\rtimes"}, {7, 26, 17, "\\Join"}, {7, 27, 104, "\\bowtie"},
    // cdo_dddot
    {8, 0, 459, "\\therefore"}, {8, 1, 80, "\\because"}, {8, 2, 562, "\\proportion"}, {8, 3, 246, "\\ldots"},
    {8, 4, 130, "\\cdots"}, {8, 5, 561, "\\hdots"}, {8, 6, 79, "\\bdots"}, {8, 7, 162, "\\ddots"},
    {8, 8, 517, "\\vdots"}, {8, 9, 679, "\\hdotdot"}, {8, 10, 681, "\\righttherefore"},
    {8, 11, 680, "\\lefttherefore"}, {8, 12, 682, "\\diamonddots"}, {8, 13, 683, "\\fivedots"},
    {8, 14, 684, "\\sixdots"}, {8, 15, 685, "\\sevendots"}, {8, 16, 686, "\\eightdots"},
    {8, 17, 687, "\\ninedots"}, {8, 18, 621, "\\singlequoteleftdown"}, {8, 19, 622, "\\singlequoteleftup"},
    {8, 20, 623, "\\singlequoterightdown"}, {8, 21, 624, "\\dblquoteleftdown"}, {8, 22, 625, "\\dblquoteleftup"},
    {8, 23, 626, "\\dblquoterightdown"},
    // cdo_doteqdot
    {9, 0, 173, "\\doteqdot"}, {9, 1, 409, "\\risingdotseq"}, {9, 2, 193, "\\fallingdotseq"},
    {9, 3, 172, "\\doteq"}, {9, 4, 135, "\\circeq"}, {9, 5, 184, "\\eqcirc"}, {9, 6, 471, "\\triangleq"},
    {9, 7, 188, "\\equiv"}, {9, 8, 419, "\\sim"}, {9, 9, 60, "\\approx"}, {9, 10, 420, "\\simeq"},
    {9, 11, 144, "\\cong"}, {9, 12, 67, "\\backsim"}, {9, 13, 65, "\\backapprox"}, {9, 14, 68, "\\backsimeq"},
    {9, 15, 69, "\\backsimeqq"}, {9, 16, 527, "\\wr"}, {9, 17, 61, "\\approxeq"}, {9, 18, 127, "\\bumpeq"},
    {9, 19, 3, "\\Bumpeq"}, {9, 20, 416, "\\shortmid"}, {9, 21, 417, "\\shortparallel"}, {9, 22, 289, "\\mid"},
    {9, 23, 366, "\\parallel"}, {9, 24, 304, "\\ne"}, {9, 25, 563, "\\vertne"}, {9, 26, 564, "\\nequiv"},
    {9, 27, 565, "\\vertnequiv"}, {9, 28, 627, "\\neleft"}, {9, 29, 628, "\\nequivleft"},
    // cdo_pm
    {10, 0, 378, "\\plus"}, {10, 1, 291, "\\minus"}, {10, 2, 187, "\\equal"}, {10, 3, 304, "\\ne"},
    {10, 4, 379, "\\pm"}, {10, 5, 293, "\\mp"}, {10, 6, 464, "\\times"}, {10, 7, 169, "\\div"},
    {10, 8, 414, "\\setminus"}, {10, 9, 677, "\\colon"}, {10, 10, 678, "\\coloncolon"},
    {10, 11, 692, "\\slashdiv"}, {10, 12, 170, "\\divideontimes"}, {10, 13, 63, "\\ast"}, {10, 14, 436, "\\star"},
    {10, 15, 166, "\\diamond"}, {10, 16, 134, "\\circ"}, {10, 17, 126, "\\bullet"}, {10, 18, 129, "\\cdot"},
    {10, 19, 131, "\\centerdot"}, {10, 20, 103, "\\bot"}, {10, 21, 466, "\\top"},
    {10, 22, 256, "\\leftthreetimes"}, {10, 23, 408, "\\rightthreetimes"}, {10, 24, 516, "\\vdash"},
    {10, 25, 157, "\\dashv"}, {10, 26, 500, "\\vDash"}, {10, 27, 49, "\\Vdash"},
    // cdo_oplus
    {11, 0, 350, "\\oplus"}, {11, 1, 349, "\\ominus"}, {11, 2, 352, "\\otimes"}, {11, 3, 351, "\\oslash"},
    {11, 4, 140, "\\circledcirc"}, {11, 5, 141, "\\circleddash"}, {11, 6, 139, "\\circledast"},
    {11, 7, 691, "\\odiv"}, {11, 8, 108, "\\boxplus"}, {11, 9, 107, "\\boxminus"}, {11, 10, 109, "\\boxtimes"},
    {11, 11, 690, "\\boxdiv"}, {11, 12, 85, "\\bigcirc"}, {11, 13, 343, "\\odot"}, {11, 14, 502, "\\varnothing"},
    {11, 15, 88, "\\bigoplus"}, {11, 16, 688, "\\boxvoid"}, {11, 17, 106, "\\boxdot"}, {11, 18, 689, "\\boxslash"},
    {11, 19, 89, "\\bigotimes"},
    // cdo_therefore
    {12, 0, 195, "\\forall"}, {12, 1, 192, "\\exists"}, {12, 2, 168, "\\digamma"}, {12, 3, 12, "\\Finv"},
    {12, 4, 66, "\\backepsilon"}, {12, 5, 307, "\\nexists"}, {12, 6, 13, "\\Game"}, {12, 7, 288, "\\mho"},
    {12, 8, 15, "\\Im"}, {12, 9, 35, "\\Re"}, {12, 10, 56, "\\aleph"}, {12, 11, 526, "\\wp"},
    {12, 12, 181, "\\ell"}, {12, 13, 225, "\\imath"}, {12, 14, 238, "\\jmath"}, {12, 15, 1, "\\Bbbk"},
    {12, 16, 218, "\\hbar"}, {12, 17, 222, "\\hslash"}, {12, 18, 568, "\\hbarwide"}, {12, 19, 423, "\\smallint"},
    // cdo_etc
    {13, 0, 373, "\\partial"}, {13, 1, 190, "\\eth"}, {13, 2, 227, "\\infty"}, {13, 3, 505, "\\varpropto"},
    {13, 4, 82, "\\beth"}, {13, 5, 156, "\\daleth"}, {13, 6, 204, "\\gimel"}, {13, 7, 143, "\\complement"},
    {13, 8, 580, "\\aast"}, {13, 9, 581, "\\aaast"}, {13, 10, 582, "\\billiards"}, {13, 11, 583, "\\dollar"},
    {13, 12, 191, "\\euro"}, {13, 13, 540, "\\euro2"}, {13, 14, 541, "\\euro3"}, {13, 15, 569, "\\pounds"},
    {13, 16, 544, "\\degree"}, {13, 17, 182, "\\emptyset"}, {13, 18, 573, "\\perthousand"},
    {13, 19, 635, "\\emptysetsmall"}, {13, 20, 142, "\\clubsuit"}, {13, 21, 427, "\\spadesuit"},
    {13, 22, 219, "\\heartsuit"}, {13, 23, 167, "\\diamondsuit"}, {13, 24, 91, "\\bigstar"},
    {13, 25, 98, "\\blacksquare"}, {13, 26, 97, "\\blacklozenge"}, {13, 27, 8, "\\Diamond"},
    {13, 28, 194, "\\flat"}, {13, 29, 302, "\\natural"}, {13, 30, 415, "\\sharp"}, {13, 31, 138, "\\circledS"},
    {13, 32, 154, "\\dag"}, {13, 33, 40, "\\S"}, {13, 34, 31, "\\P"}, {13, 35, 456, "\\surd"},
    // cdo_shap
    {14, 0, 588, "\\circ2"}, {14, 1, 589, "\\triangle2"}, {14, 2, 590, "\\square2"}, {14, 3, 591, "\\Diamond2"},
    {14, 4, 595, "\\pentagon"}, {14, 5, 596, "\\hexagon"}, {14, 6, 594, "\\parallelgram"},
    {14, 7, 597, "\\trapezoid"}, {14, 8, 598, "\\trapezoidleft"}, {14, 9, 599, "\\trapezoidright"},
    {14, 10, 592, "\\rect"}, {14, 11, 593, "\\rectlong"}, {14, 12, 600, "\\maleblock"},
    {14, 13, 601, "\\femaleblock"},
};

// The number of every "\S(" element of a content text, in order.
std::vector<uint32_t> SymbolIds(const std::string& content) {
    std::vector<uint32_t> ids;
    // Searching on from at + 1 steps past the match just handled; searching from at again would
    // find the same one forever.
    for (size_t at = content.find("\\S("); at != std::string::npos; at = content.find("\\S(", at + 1)) {
        // The marker is three characters long, so the digits start at at + 3, and stoul stops at
        // the first character that isn't a digit: "\S(257)\C(y)" gives 257. It throws if no digit
        // follows the marker.
        ids.push_back(static_cast<uint32_t>(std::stoul(content.substr(at + 3))));
    }
    return ids;
}

// Adds nothing to EngineTest; the separate class gives these tests a suite name of their own.
class PaletteSymbolTest : public EngineTest {};

// Each row makes a full round trip: insert, look at the element and the undo record, undo to the
// starting text, redo to the inserted text.
TEST_F(PaletteSymbolTest, EverySymbolItemInsertsItsSymbolAsOneUndoStep) {
    // Guards against a row lost or added by mistake. Groups 0 to 14 list 412 items by the
    // last-item numbers in the final test, and the four struck sets are left out, which gives 408.
    // Adding a palette item means changing this number, the table and that list together.
    ASSERT_EQ(std::size(kSymbols), 408u);
    for (const symbol_row& row : kSymbols) {
        SCOPED_TRACE("group " + std::to_string(row.group) + " item " + std::to_string(row.item));
        // Checks the symbol table apart from the insertion. EXPECT_STREQ compares the characters,
        // as the two names are different pointers, and a wrong name doesn't stop the insertion
        // from being tested.
        EXPECT_STREQ(ceqn_table::GetSymbol(row.id).name, row.name);
        // A fresh empty box for each row makes the new symbol the first child and lets the undo
        // count below be exactly 1.
        Load("\\B{}");
        const std::string before = Qxf();
        ASSERT_TRUE(e->InsertSymbol(row.group, row.item));
        // Comparing the whole list, not just looking for the number, also fails when nothing or
        // more than one symbol was inserted.
        EXPECT_EQ(SymbolIds(Content()), std::vector<uint32_t>{row.id}) << Content();
        ceq* symbol = Child(e->GetRoot(), 0);
        // Subtype 2 marks a character element whose param is a symbol number; the styled capitals
        // further down have subtype 0 and a letter code there.
        EXPECT_EQ(symbol->subtype, 2u);
        // The caret has to end up behind the new element, so that the next insertion follows it.
        EXPECT_EQ(e->caretElement, symbol);
        // Has to be an ASSERT, because the next line dereferences the top of the undo stack.
        ASSERT_EQ(e->actionManager.undoCount, 1u);
        EXPECT_EQ(e->actionManager.GetUndoTop()->typeId, ceqn_action::kSymbol);
        const std::string after = Qxf();
        // Undo comes first because Redo needs an undone step to repeat; a failure here ends the
        // test instead of giving misleading differences below.
        ASSERT_TRUE(e->actionManager.Undo());
        EXPECT_DOC_EQ(Qxf(), before);
        ASSERT_TRUE(e->actionManager.Redo());
        EXPECT_DOC_EQ(Qxf(), after);
    }
}

// Without a style of the format's own, the style depends on the item and not just on its group: in
// kOperatorGroup items 0 to 2 get 10, while items 3 and 6 get 0.
TEST_F(PaletteSymbolTest, TheBuilderChoosesTheStyleUnlessTheFormatHasItsOwn) {
    // The id column is checked as well, so a case whose item number has shifted fails on its
    // symbol and not only on its style. Symbol 304 appears twice, to show that it gets style 0
    // from either group that lists it.
    const struct {
        uint32_t group, item, id, style;
    } cases[] = {{kUpperGreekGroup, 23, 29, 4}, {kLowerGreekGroup, 4, 501, 3}, {kArrowGroup, 49, 286, 0},
                 {kOperatorGroup, 0, 378, 10},  {kOperatorGroup, 1, 291, 10}, {kOperatorGroup, 2, 187, 10},
                 {kOperatorGroup, 6, 464, 0},   {kEquivalenceGroup, 24, 304, 0}, {kOperatorGroup, 3, 304, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE("group " + std::to_string(c.group) + " item " + std::to_string(c.item));
        Load("\\B{}");
        ASSERT_TRUE(e->InsertSymbol(c.group, c.item));
        ceq* symbol = Child(e->GetRoot(), 0);
        EXPECT_EQ(symbol->param, c.id);
        EXPECT_EQ(symbol->style, c.style);
    }
    // A style of the format's own wins.
    Load("\\B{}");
    // The flag is what makes the format's styleIndex count; with the index alone the builder's
    // choice would stand.
    e->currentFormat.attributeFlags |= ceq::kFlagOwnStyle;
    e->currentFormat.styleIndex = 7;
    // The same item as the first case above, where the builder gave it style 4; now the format's 7
    // has to come through.
    ASSERT_TRUE(e->InsertSymbol(kUpperGreekGroup, 23));
    EXPECT_EQ(Child(e->GetRoot(), 0)->style, 7u);
}

// Palette input takes two keys: one pressed with the Application key held picks the group, and the
// next picks the item. The test covers a normal pair, a pair whose item doesn't exist, and a
// normal pair straight after that.
TEST_F(PaletteSymbolTest, TheApplicationKeyReachesTheSymbolGroups) {
    Load("\\B{}");
    // The fixture's key state stands in for the keyboard, so the Application key stays down until
    // it is set back to false.
    keys_.apps = true;
    // Letters count up from 'I' for group 0, so 'Z', 17 letters later, is group 17.
    EXPECT_TRUE(e->OnPaletteKey('I'));  // symbol group 0
    keys_.apps = false;
    // The item key works with the Application key released, as here, and also while it is still
    // held, as below. Item keys start at '1' for 0, and the letters go on from 'A' for 10 to 'Z'
    // for 35.
    EXPECT_TRUE(e->OnPaletteKey('1'));  // item 0
    // Kept for the rest of the test: later insertions are found through its next pointer.
    ceq* alpha = Child(e->GetRoot(), 0);
    ASSERT_NE(alpha, nullptr);
    EXPECT_EQ(alpha->subtype, 2u);
    EXPECT_EQ(alpha->param, 0u);
    EXPECT_EQ(alpha->style, 4u);
    keys_.apps = true;
    EXPECT_TRUE(e->OnPaletteKey('Z'));  // symbol group 17
    // Group 17 ends at item 25, so the second 'Z' is refused. It is still read as an item, not as
    // a new group key, since the first 'Z' left a group waiting.
    EXPECT_FALSE(e->OnPaletteKey('Z'));  // item 35: nothing there
    EXPECT_EQ(alpha->next, nullptr);
    // Returns true only if the refused item ended the wait for an item; otherwise this 'Z' would
    // be item 35 again and return false.
    EXPECT_TRUE(e->OnPaletteKey('Z'));
    EXPECT_TRUE(e->OnPaletteKey('A'));  // item 10: a fraktur K
    ASSERT_NE(alpha->next, nullptr);
    // Item 10 counts from 'A', which gives 'K'.
    EXPECT_EQ(alpha->next->param, uint32_t{'K'});
    EXPECT_EQ(alpha->next->style, 35u);
    // One step for the alpha and one for the K; the refused key recorded nothing.
    EXPECT_EQ(e->actionManager.undoCount, 2u);
}

// Runs the same item number through a symbol group and a letter group, as both kinds have to
// replace a selection and give it back with one Undo.
TEST_F(PaletteSymbolTest, ASymbolOrLetterReplacesTheSelection) {
    for (uint32_t group : {kOrderGroup, kFrakturGroup}) {
        Load("\\B{\\C(xaby)}");
        ceq* root = e->GetRoot();
        const std::string before = Qxf();
        // Each end of a selection is a box and the element it lies behind: behind x (child 0) up
        // to behind b (child 2), which covers a and b but not y.
        Select(root, Child(root, 0), root, Child(root, 2));  // "ab"
        ASSERT_TRUE(e->InsertSymbol(group, 4));
        // Item 4 is symbol 257 in the order group and 'A' + 4 = 'E' in the fraktur group. The
        // letter's style 35 is written in its own attribute block, and y has to come out in a
        // plain run again, without that style.
        EXPECT_EQ(Content(), group == kOrderGroup ? "\\B{\\C(x)\\S(257)\\C(y)}" : "\\B{\\C(x)\\C[,,,35,,,,,,](E)\\C(y)}");
        // An empty text means that no broken rule was found in the element tree.
        EXPECT_EQ(Invariants(), "");
        ASSERT_TRUE(e->actionManager.Undo());
        EXPECT_DOC_EQ(Qxf(), before);
    }
}

TEST_F(PaletteSymbolTest, StyledCapitalsKeepTheirStyleWhateverTheFormat) {
    // Indexed by group - kBlackboardGroup, so the three letter groups have to stay consecutive and
    // in this order.
    const uint32_t styles[] = {33, 34, 35};
    for (uint32_t group : {kBlackboardGroup, kCalligraphicGroup, kFrakturGroup}) {
        // Items 0 to 25 are the letters A to Z, so the expected code is simply 'A' + item.
        for (uint32_t item = 0; item < 26; ++item) {
            SCOPED_TRACE("group " + std::to_string(group) + " item " + std::to_string(item));
            Load("\\B{}");
            const std::string before = Qxf();
            ASSERT_TRUE(e->InsertSymbol(group, item));
            ceq* letter = Child(e->GetRoot(), 0);
            EXPECT_EQ(letter->subtype, 0u);
            EXPECT_EQ(letter->param, 'A' + item);
            EXPECT_EQ(letter->style, styles[group - kBlackboardGroup]);
            ASSERT_EQ(e->actionManager.undoCount, 1u);
            ASSERT_TRUE(e->actionManager.Undo());
            EXPECT_DOC_EQ(Qxf(), before);
        }
    }
    // After the format was made bold: 'R', style 33 of its own, no bold or italic.
    Load("\\B{}");
    // Gives the format style bits of its own, which an ordinary character would take over; the
    // capital must not.
    e->currentFormat.attributeFlags |= ceq::kFlagOwnStyleBits;
    e->currentFormat.fontStyle = 1;
    // Item 17 is 'A' + 17, the letter R.
    ASSERT_TRUE(e->InsertSymbol(kBlackboardGroup, 17));
    ceq* r = Child(e->GetRoot(), 0);
    EXPECT_EQ(r->param, uint32_t{'R'});
    EXPECT_EQ(r->style, 33u);
    // The letter must carry its style as its own, so that the 33 doesn't depend on the format
    // around it.
    EXPECT_NE(r->flags & ceq::kFlagOwnStyle, 0u);
    EXPECT_EQ(r->flags & ceq::kFlagOwnStyleBits, 0u);
    // Checked apart from the flag: a cleared flag alone could still leave the format's bold value
    // stored in the element.
    EXPECT_EQ(r->own.styleBits, 0u);
}

// A struck set is a symbol plus a stroke accent on it. The two must count as one change, so one
// Undo has to remove both and put the caret back.
TEST_F(PaletteSymbolTest, AStruckSetIsOneStepThatUndoTakesAwayWhole) {
    const struct {
        // Items 32 and 33 put stroke 0 on symbols 437 and 451; items 34 and 35 put stroke 17 on
        // the same two symbols.
        uint32_t item, id, stroke;
    } cases[] = {{32, 437, 0}, {33, 451, 0}, {34, 437, 17}, {35, 451, 17}};
    for (const auto& c : cases) {
        SCOPED_TRACE("item " + std::to_string(c.item));
        // Starts with a letter, unlike the tests on an empty box, so that Undo has a definite
        // caret position to return to.
        Load("\\B{\\C(A)}");
        ceq* root = e->GetRoot();
        ceq* a = Child(root, 0);
        PlaceCaret(root, a);
        const std::string before = Qxf();
        ASSERT_TRUE(e->InsertSymbol(kNegatedSetGroup, c.item));
        ceq* set = Child(root, 1);
        ASSERT_NE(set, nullptr);
        EXPECT_EQ(set->param, c.id);
        // The stroke sits in accent slot 4 of the character's info. Only its presence is checked
        // through the pointer; which stroke it is gets read from the content, where "\A(4,17)"
        // names the slot and then the stroke.
        ceq* stroke = static_cast<cinfo_char*>(set->info)->accents[4];
        ASSERT_NE(stroke, nullptr);
        EXPECT_NE(Content().find("\\A(4," + std::to_string(c.stroke) + ")"), std::string::npos) << Content();
        // The caret stands behind the set itself, not inside or behind its accent.
        EXPECT_EQ(e->caretElement, set);
        EXPECT_EQ(e->actionManager.undoCount, 1u);
        EXPECT_EQ(Invariants(), "");
        const std::string after = Qxf();

        ASSERT_TRUE(e->actionManager.Undo());
        EXPECT_DOC_EQ(Qxf(), before);
        // With nothing left to undo, the stroke can't have been recorded as a second step.
        EXPECT_FALSE(e->actionManager.CanUndo());
        EXPECT_EQ(Invariants(), "");
        EXPECT_EQ(e->currentBox, root);  // the caret after A again
        // Compares pointers, so the letter before the insertion has to be the very same element,
        // not an equal copy.
        EXPECT_EQ(e->caretElement, a);
        EXPECT_EQ(e->hasSelection, 0);
        ASSERT_TRUE(e->actionManager.Redo());
        EXPECT_DOC_EQ(Qxf(), after);
        EXPECT_EQ(Invariants(), "");
        // A second Undo after the Redo shows that the step can still be taken back once it has
        // been redone.
        ASSERT_TRUE(e->actionManager.Undo());
        EXPECT_DOC_EQ(Qxf(), before);
    }
}

// For every group, tries the numbers just past its end and some extreme ones.
TEST_F(PaletteSymbolTest, NumbersNoGroupListsChangeRecordAndSoundNothing) {
    // The last listed item of each group.
    const uint32_t last[] = {23, 23, 51, 31, 35, 27, 15, 27, 23, 29, 27, 19, 19, 35, 13, 25, 25, 25};
    // The array above has 18 entries, one per group; if kPaletteGroups grows, it needs a new
    // entry, or this loop reads past its end.
    for (uint32_t group = 0; group < ceqn_editor::kPaletteGroups; ++group) {
        // The list holds the two numbers after the last item, two fixed ones, the largest 32-bit
        // value and the one with only the top bit set, which would be negative if taken as signed.
        // The cast keeps all elements of one type, which a braced list in a range-for needs.
        for (uint32_t item : {last[group] + 1, last[group] + 2, 27u, 99u, static_cast<uint32_t>(-1), 0x80000000u}) {
            // The fixed 27 is a real item in the longer groups, such as group 2, which runs to 51,
            // so it is skipped there and tried only where it lies past the end, as in group 0,
            // which stops at 23.
            if (item <= last[group]) {
                continue;
            }
            ExpectItemDoesNothing(true, group, item);
        }
    }
}

}  // namespace
}  // namespace QX_TEST_FILE
}  // namespace editing_test
