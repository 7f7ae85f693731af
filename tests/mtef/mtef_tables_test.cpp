// The code tables of the direct MathType import against the model's symbol table: every entry names the symbol
// its MTEF character stands for.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "model/ceqn_table.h"
#include "mtef/mtef_tables.h"

namespace {

// "code name" pairs: the symbol each mapped byte must give, by its TeX name.
const char* const kGreekNames =
    "65 \\Alpha 66 \\Beta 67 \\Chi 68 \\Delta 69 \\Epsilon 70 \\Phi 71 \\Gamma 72 \\Eta 73 \\Iota 74 \\vartheta "
    "75 \\Kappa 76 \\Lambda 77 \\Mu 78 \\Nu 79 \\Omicron 80 \\Pi 81 \\Theta 82 \\Rho 83 \\Sigma 84 \\Tau "
    "85 \\Upsilon 86 \\varsigma 87 \\Omega 88 \\Xi 89 \\Psi 90 \\Zeta 97 \\alpha 98 \\beta 99 \\chi 100 \\delta "
    "101 \\epsilon 102 \\phi 103 \\gamma 104 \\eta 105 \\iota 106 \\varphi 107 \\kappa 108 \\lambda 109 \\mu "
    "110 \\nu 111 \\omicron 112 \\pi 113 \\theta 114 \\rho 115 \\sigma 116 \\tau 117 \\upsilon 118 \\varpi "
    "119 \\omega 120 \\xi 121 \\psi 122 \\zeta 161 \\Upsilon";

// Bytes that are not listed, such as 203, must have no entry; CheckNames finds them by counting.
const char* const kSymbolNames =
    "34 \\forall 36 \\exists 39 \\backepsilon 42 \\ast 43 \\plus 45 \\minus 60 \\triangleleft 62 \\triangleright "
    "64 \\simeqq 67 \\coprod 68 \\hslash 81 \\because 92 \\therefore 94 \\bot 97 \\mapsto 98 \\updownarrow "
    "99 \\Updownarrow 102 \\succ 104 \\hbar 108 \\ell 109 \\mp 111 \\circ 112 \\prec 163 \\leq 165 \\infty "
    "171 \\leftrightarrow 172 \\leftarrow 173 \\uparrow 174 \\rightarrow 175 \\downarrow 176 \\idx_circdot "
    "177 \\pm 178 \\times 179 \\geq 181 \\propto 182 \\partial 183 \\bullet 184 \\div 185 \\ne 186 \\equiv "
    "187 \\approx 192 \\aleph 193 \\Im 194 \\Re 195 \\wp 196 \\otimes 197 \\oplus 198 \\emptyset 199 \\cap "
    "200 \\cup 201 \\supset 202 \\supseteq 204 \\subset 205 \\subseteq 206 \\in 207 \\notin 208 \\angle "
    "209 \\nabla 213 \\prod 215 \\cdot 216 \\neg 217 \\wedge 218 \\vee 219 \\Leftrightarrow 220 \\Leftarrow "
    "221 \\Uparrow 222 \\Rightarrow 223 \\Downarrow 224 \\diamondsuit 225 \\langle 229 \\sum 241 \\rangle "
    "242 \\smallint";

// This table cannot be swapped with the version 3 one. The same byte may name another symbol, as
// 68 does with \Delta here and \hslash there, and \times has moved from 178 to 180. Bytes 203 and
// 204 both give \subset; the import adds a negation to the first.
const char* const kV5SymbolNames =
    "34 \\forall 36 \\exists 39 \\backepsilon 42 \\ast 43 \\plus 45 \\minus 61 \\equal 64 \\cong 68 \\Delta "
    "87 \\Omega 92 \\therefore 94 \\bot 163 \\leq 165 \\infty 171 \\leftrightarrow 172 \\leftarrow 173 \\uparrow "
    "174 \\rightarrow 175 \\downarrow 176 \\circ 177 \\pm 179 \\geq 180 \\times 181 \\propto 182 \\partial "
    "183 \\bullet 184 \\div 185 \\ne 186 \\equiv 187 \\approx 192 \\aleph 193 \\Im 194 \\Re 195 \\wp 196 \\otimes "
    "197 \\oplus 198 \\emptyset 199 \\cap 200 \\cup 201 \\supset 202 \\supseteq 203 \\subset 204 \\subset "
    "205 \\subseteq 206 \\in 207 \\notin 208 \\angle 209 \\nabla 213 \\prod 215 \\cdot 216 \\neg 217 \\wedge "
    "218 \\vee 219 \\Leftrightarrow 220 \\Leftarrow 221 \\Uparrow 222 \\Rightarrow 223 \\Downarrow "
    "224 \\diamondsuit 225 \\langle 229 \\sum 241 \\rangle 242 \\smallint";

// Several bytes may share a symbol, as 128 to 130 do, so the table cannot be turned round to get
// from a symbol back to its byte.
const char* const kV5MtExtraNames =
    "58 \\sim 59 \\simeq 60 \\triangleleft 61 \\ll 62 \\triangleright 63 \\gg 64 \\triangleq 65 \\triangleq "
    "66 \\doteq 67 \\coprod 73 \\bigcap 74 \\mho 75 \\ldots 76 \\cdots 78 \\ddots 79 \\ddots 80 \\parallel "
    "81 \\because 82 \\measuredangle 83 \\sphericalangle 85 \\bigcup 86 \\vartriangle 87 \\square 90 \\nearrow "
    "91 \\swarrow 92 \\nearrow 93 \\searrow 94 \\nwarrow 95 \\nwarrow 97 \\mapsto 98 \\updownarrow "
    "99 \\Updownarrow 100 \\bigcirc 101 \\odot 102 \\succ 103 \\cdot 108 \\ell 109 \\mp 111 \\circ 112 \\prec "
    "114 \\hbar 128 \\rightleftarrows 129 \\rightleftarrows 130 \\rightleftarrows 131 \\rightleftharpoons "
    "132 \\rightleftharpoons 133 \\rightleftharpoons 167 \\lbbracket 168 \\rbbracket";

// Works in two directions. First each listed byte must give the symbol of the listed name, then
// all 256 bytes are tried and those with an entry counted. As the listed bytes differ from each
// other, equal counts mean that no byte outside the list is mapped. A new table entry therefore
// needs a new pair in the list.
void CheckNames(const char* names, uint16_t (*table)(uint8_t), size_t entries) {
    const ceqn_table tables;
    std::istringstream in(names);
    size_t mapped = 0;
    int code = 0;
    std::string name;
    // The loop also ends at a pair it cannot parse, such as a name without its number. The count
    // check after it then fails, so a damaged list does not pass as a short one.
    while (in >> code >> name) {
        const uint16_t id = table(static_cast<uint8_t>(code));
        // The id is used as an index in the next line, so an id outside the symbol table must stop
        // here. ASSERT leaves only this helper: the counts below are skipped, but the calling test
        // goes on.
        ASSERT_LT(id, ceqn_table::kSymbolCount) << code;
        EXPECT_EQ(std::string(ceqn_table::GetSymbol(id).name), name) << "code " << code;
        ++mapped;
    }
    EXPECT_EQ(mapped, entries);
    size_t withEntry = 0;
    // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would not end.
    for (int c = 0; c < 256; ++c) {
        withEntry += table(static_cast<uint8_t>(c)) != kMtefNoEntry ? 1 : 0;
    }
    EXPECT_EQ(withEntry, entries) << "bytes mapped beyond the listed ones";
}

TEST(MtefTables, GreekLettersNameTheirSymbols) {
    CheckNames(kGreekNames, &mtef_greek_table, mtef_greek_entries().size());
}

TEST(MtefTables, SymbolCharactersNameTheirSymbols) {
    CheckNames(kSymbolNames, &mtef_v3_symbol_table, mtef_v3_symbol_entries().size());
}

// Version 5 characters come from two fonts with a table each. The same byte can mean different
// things in them: 92 is \therefore in the first and \nearrow in the second.
TEST(MtefTables, Version5SymbolAndExtraCharactersNameTheirSymbols) {
    CheckNames(kV5SymbolNames, &mtef_v5_symbol_table, mtef_v5_symbol_entries().size());
    CheckNames(kV5MtExtraNames, &mtef_v5_mtextra_table, mtef_v5_mtextra_entries().size());
}

// Besides the brackets, letters and high bytes also stand for shapes, and two codes may share one:
// a and b both give 22, c and d both give 24. The last three cases are bytes without a shape,
// among them both ends of the byte range.
TEST(MtefTables, GrowingDelimitersGiveTheirStretchyShapes) {
    const struct {
        uint8_t code;
        uint16_t subtype;
    } cases[] = {{'(', 3}, {')', 4}, {'[', 5}, {']', 6}, {'{', 7}, {'}', 8}, {'a', 22}, {'b', 22}, {'c', 24},
                 {'d', 24}, {'e', 9}, {'f', 10}, {'A', 15}, {'B', 16}, {'C', 30}, {'D', 29}, {'E', 31},
                 {233, 13}, {235, 11}, {242, 1}, {249, 14}, {251, 12}, {'<', kMtefNoEntry}, {0, kMtefNoEntry},
                 {255, kMtefNoEntry}};
    for (const auto& c : cases) {
        // The code is cast for the message because a uint8_t would be printed as a character.
        EXPECT_EQ(mtef_v3_expand_table(c.code), c.subtype) << static_cast<int>(c.code);
    }
    // The cases above hold 22 codes with a shape and three without. An equal table size means that
    // no entry has gone untested.
    EXPECT_EQ(mtef_v3_expand_entries().size(), 22u);
}

}  // namespace
