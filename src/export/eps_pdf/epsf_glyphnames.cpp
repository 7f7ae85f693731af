// PostScript glyph names of ordinary characters: the Mac name table (one row per byte), the Unicode name table
// and the drawer that shows plain letters and digits as strings and everything else by glyph name.
#include <cstring>

#include "export/eps_pdf/epsf_format.h"
#include "export/eps_pdf/epsf_prolog.h"
#include "export/eps_pdf/epsf_type42.h"
#include "export/eps_pdf/epsf_writer.h"
#include "foundation/helpers.h"
#include "model/ceq.h"
#include "model/ceqn.h"
#include "model/info.h"
#include "platform/messages.h"
#include "platform/profile.h"
#include "platform/text_routines.h"

namespace {

// clang-format off
constexpr epsf_glyph_name_t kMacNames[256] = {
    {0, ".null"}, {1, ".notdef"}, {2, ".notdef"}, {3, ".notdef"}, {4, ".notdef"}, {5, ".notdef"},
    {6, ".notdef"}, {7, ".notdef"}, {8, ".null"}, {9, "space"}, {10, "nonmarkingreturn"}, {11, ".notdef"},
    {12, ".notdef"}, {13, "nonmarkingreturn"}, {14, ".notdef"}, {15, ".notdef"}, {16, ".notdef"},
    {17, ".notdef"}, {18, ".notdef"}, {19, ".notdef"}, {20, ".notdef"}, {21, ".notdef"}, {22, ".notdef"},
    {23, ".notdef"}, {24, ".notdef"}, {25, ".notdef"}, {26, ".notdef"}, {27, ".notdef"}, {28, ".notdef"},
    {29, ".null"}, {30, ".notdef"}, {31, ".notdef"},
    {32, "space"}, {33, "exclam"}, {34, "quotedbl"}, {35, "numbersign"}, {36, "dollar"}, {37, "percent"},
    {38, "ampersand"}, {39, "quotesingle"}, {40, "parenleft"}, {41, "parenright"}, {42, "asterisk"},
    {43, "plus"}, {44, "comma"}, {45, "hyphen"}, {46, "period"}, {47, "slash"}, {48, "zero"}, {49, "one"},
    {50, "two"}, {51, "three"}, {52, "four"}, {53, "five"}, {54, "six"}, {55, "seven"}, {56, "eight"},
    {57, "nine"}, {58, "colon"}, {59, "semicolon"}, {60, "less"}, {61, "equal"}, {62, "greater"},
    {63, "question"}, {64, "at"}, {65, "A"}, {66, "B"}, {67, "C"}, {68, "D"}, {69, "E"}, {70, "F"}, {71, "G"},
    {72, "H"}, {73, "I"}, {74, "J"}, {75, "K"}, {76, "L"}, {77, "M"}, {78, "N"}, {79, "O"}, {80, "P"},
    {81, "Q"}, {82, "R"}, {83, "S"}, {84, "T"}, {85, "U"}, {86, "V"}, {87, "W"}, {88, "X"}, {89, "Y"},
    {90, "Z"}, {91, "bracketleft"}, {92, "backslash"}, {93, "bracketright"}, {94, "asciicircum"},
    {95, "underscore"}, {96, "grave"}, {97, "a"}, {98, "b"}, {99, "c"}, {100, "d"}, {101, "e"}, {102, "f"},
    {103, "g"}, {104, "h"}, {105, "i"}, {106, "j"}, {107, "k"}, {108, "l"}, {109, "m"}, {110, "n"},
    {111, "o"}, {112, "p"}, {113, "q"}, {114, "r"}, {115, "s"}, {116, "t"}, {117, "u"}, {118, "v"},
    {119, "w"}, {120, "x"}, {121, "y"}, {122, "z"}, {123, "braceleft"}, {124, "bar"}, {125, "braceright"},
    {126, "asciitilde"}, {127, ".notdef"},
    {128, "Adieresis"}, {129, "Aring"}, {130, "Ccedilla"}, {131, "Eacute"}, {132, "Ntilde"},
    {133, "Odieresis"}, {134, "Udieresis"}, {135, "aacute"}, {136, "agrave"}, {137, "acircumflex"},
    {138, "adieresis"}, {139, "atilde"}, {140, "aring"}, {141, "ccedilla"}, {142, "eacute"}, {143, "egrave"},
    {144, "ecircumflex"}, {145, "edieresis"}, {146, "iacute"}, {147, "igrave"}, {148, "icircumflex"},
    {149, "idieresis"}, {150, "ntilde"}, {151, "oacute"}, {152, "ograve"}, {153, "ocircumflex"},
    {154, "odieresis"}, {155, "otilde"}, {156, "uacute"}, {157, "ugrave"}, {158, "ucircumflex"},
    {159, "udieresis"}, {160, "dagger"}, {161, "degree"}, {162, "cent"}, {163, "sterling"}, {164, "section"},
    {165, "bullet"}, {166, "paragraph"}, {167, "germandbls"}, {168, "registered"}, {169, "copyright"},
    {170, "trademark"}, {171, "acute"}, {172, "dieresis"}, {173, "notequal"}, {174, "AE"}, {175, "Oslash"},
    {176, "infinity"}, {177, "plusminus"}, {178, "lessequal"}, {179, "greaterequal"}, {180, "yen"},
    {181, "mu"}, {182, "partialdiff"}, {183, "summation"}, {184, "product"}, {185, "pi"}, {186, "integral"},
    {187, "ordfeminine"}, {188, "ordmasculine"}, {189, "Omega"}, {190, "ae"}, {191, "oslash"},
    {192, "questiondown"}, {193, "exclamdown"}, {194, "logicalnot"}, {195, "radical"}, {196, "florin"},
    {197, "approxequal"}, {198, "Delta"}, {199, "guillemotleft"}, {200, "guillemotright"}, {201, "ellipsis"},
    {202, "space"}, {203, "Agrave"}, {204, "Atilde"}, {205, "Otilde"}, {206, "OE"}, {207, "oe"},
    {208, "endash"}, {209, "emdash"}, {210, "quotedblleft"}, {211, "quotedblright"}, {212, "quoteleft"},
    {213, "quoteright"}, {214, "divide"}, {215, "lozenge"}, {216, "ydieresis"}, {217, "Ydieresis"},
    {218, "fraction"}, {219, "Euro"}, {220, "guilsinglleft"}, {221, "guilsinglright"}, {222, "fi"},
    {223, "fl"}, {224, "daggerdbl"}, {225, "periodcentered"}, {226, "quotesinglbase"}, {227, "quotedblbase"},
    {228, "perthousand"}, {229, "Acircumflex"}, {230, "Ecircumflex"}, {231, "Aacute"}, {232, "Edieresis"},
    {233, "Egrave"}, {234, "Iacute"}, {235, "Icircumflex"}, {236, "Idieresis"}, {237, "Igrave"},
    {238, "Oacute"}, {239, "Ocircumflex"}, {240, "apple"}, {241, "Ograve"}, {242, "Uacute"},
    {243, "Ucircumflex"}, {244, "Ugrave"}, {245, "dotlessi"}, {246, "circumflex"}, {247, "tilde"},
    {248, "macron"}, {249, "breve"}, {250, "dotaccent"}, {251, "ring"}, {252, "cedilla"},
    {253, "hungarumlaut"}, {254, "ogonek"}, {255, "caron"},
};

// The extra row with code 0 closes the table, and searches by code stop there. Row order matters
// where a name repeats: CharacterOfName takes the first, so "Eth" must stand at 0xD0 before 0x110
// and 0x189. The row count constant has to grow with the table.
constexpr epsf_glyph_name_t kUnicodeNames[kEpsfUnicodeGlyphNameRows + 1] = {
    {0x27, "quotesingle"}, {0x60, "grave"},
    {0xA0, "space"}, {0xA1, "exclamdown"}, {0xA2, "cent"}, {0xA3, "sterling"}, {0xA4, "currency"},
    {0xA5, "yen"}, {0xA6, "brokenbar"}, {0xA7, "section"}, {0xA8, "dieresis"}, {0xA9, "copyright"},
    {0xAA, "ordfeminine"}, {0xAB, "guillemotleft"}, {0xAC, "logicalnot"}, {0xAD, "hyphen"},
    {0xAE, "registered"}, {0xAF, "macron"}, {0xB0, "degree"}, {0xB1, "plusminus"}, {0xB2, "twosuperior"},
    {0xB3, "threesuperior"}, {0xB4, "acute"}, {0xB5, "mu"}, {0xB6, "paragraph"}, {0xB7, "periodcentered"},
    {0xB8, "cedilla"}, {0xB9, "onesuperior"}, {0xBA, "ordmasculine"}, {0xBB, "guillemotright"},
    {0xBC, "onequarter"}, {0xBD, "onehalf"}, {0xBE, "threequarters"}, {0xBF, "questiondown"},
    {0xC0, "Agrave"}, {0xC1, "Aacute"}, {0xC2, "Acircumflex"}, {0xC3, "Atilde"}, {0xC4, "Adieresis"},
    {0xC5, "Aring"}, {0xC6, "AE"}, {0xC7, "Ccedilla"}, {0xC8, "Egrave"}, {0xC9, "Eacute"},
    {0xCA, "Ecircumflex"}, {0xCB, "Edieresis"}, {0xCC, "Igrave"}, {0xCD, "Iacute"}, {0xCE, "Icircumflex"},
    {0xCF, "Idieresis"}, {0xD0, "Eth"}, {0xD1, "Ntilde"}, {0xD2, "Ograve"}, {0xD3, "Oacute"},
    {0xD4, "Ocircumflex"}, {0xD5, "Otilde"}, {0xD6, "Odieresis"}, {0xD7, "multiply"}, {0xD8, "Oslash"},
    {0xD9, "Ugrave"}, {0xDA, "Uacute"}, {0xDB, "Ucircumflex"}, {0xDC, "Udieresis"}, {0xDD, "Yacute"},
    {0xDE, "Thorn"}, {0xDF, "germandbls"}, {0xE0, "agrave"}, {0xE1, "aacute"}, {0xE2, "acircumflex"},
    {0xE3, "atilde"}, {0xE4, "adieresis"}, {0xE5, "aring"}, {0xE6, "ae"}, {0xE7, "ccedilla"},
    {0xE8, "egrave"}, {0xE9, "eacute"}, {0xEA, "ecircumflex"}, {0xEB, "edieresis"}, {0xEC, "igrave"},
    {0xED, "iacute"}, {0xEE, "icircumflex"}, {0xEF, "idieresis"}, {0xF0, "eth"}, {0xF1, "ntilde"},
    {0xF2, "ograve"}, {0xF3, "oacute"}, {0xF4, "ocircumflex"}, {0xF5, "otilde"}, {0xF6, "odieresis"},
    {0xF7, "divide"}, {0xF8, "oslash"}, {0xF9, "ugrave"}, {0xFA, "uacute"}, {0xFB, "ucircumflex"},
    {0xFC, "udieresis"}, {0xFD, "yacute"}, {0xFE, "thorn"}, {0xFF, "ydieresis"},
    {0x110, "Eth"}, {0x131, "dotlessi"}, {0x141, "Lslash"}, {0x142, "lslash"}, {0x152, "OE"}, {0x153, "oe"},
    {0x160, "Scaron"}, {0x161, "scaron"}, {0x178, "Ydieresis"}, {0x17D, "Zcaron"}, {0x17E, "zcaron"},
    {0x189, "Eth"}, {0x192, "florin"},
    {0x2C6, "circumflex"}, {0x2C7, "caron"}, {0x2C9, "macron"}, {0x2D8, "breve"}, {0x2D9, "dotaccent"},
    {0x2DA, "ring"}, {0x2DB, "ogonek"}, {0x2DC, "tilde"}, {0x2DD, "hungarumlaut"}, {0x3BC, "mu"},
    {0x2000, "space"}, {0x2001, "space"}, {0x2002, "space"}, {0x2003, "space"}, {0x2004, "space"},
    {0x2005, "space"}, {0x2006, "space"}, {0x2009, "space"}, {0x200A, "space"}, {0x2010, "hyphen"},
    {0x2011, "hyphen"}, {0x2012, "endash"}, {0x2013, "endash"}, {0x2014, "emdash"}, {0x2015, "emdash"},
    {0x2018, "quoteleft"}, {0x2019, "quoteright"}, {0x201A, "quotesinglbase"}, {0x201C, "quotedblleft"},
    {0x201D, "quotedblright"}, {0x201E, "quotedblbase"}, {0x2020, "dagger"}, {0x2021, "daggerdbl"},
    {0x2022, "bullet"}, {0x2026, "ellipsis"}, {0x2030, "perthousand"}, {0x2039, "guilsinglleft"},
    {0x203A, "guilsinglright"}, {0x2044, "fraction"}, {0x2122, "trademark"}, {0x2212, "minus"},
    {0x2215, "slash"}, {0x2219, "periodcentered"}, {0xFB01, "fi"}, {0xFB02, "fl"},
    {0, ".notdef"},
};
// clang-format on

constexpr uint32_t kMaxScannedRows = 1000;

// A node without info, or with info of another class, counts as having no accents.
bool HasAccents(const ceq* node) {
    const ceq_info* info = ceq::GetInfo(node);
    // The cast below is unchecked, so the class test must come before it; the short circuit keeps
    // accentChain from being read on another kind of info.
    return info != nullptr && info->IsKindOf(cinfo_char::kClassName) &&
           static_cast<const cinfo_char*>(info)->accentChain != nullptr;
}

// The next item of a run: it exists, has a node without accents that follows the last node as its sibling, and
// its code passes the test.
template <typename Test>
const epsf_t* NextOfRun(const epsf_t* last, Test test) {
    // A run is written as one operand with the position of its first character only, so a follower
    // loses its own position. That is why the list's next item must also be the next sibling in
    // the tree: anything between the two would be ignored by the string.
    const epsf_t* next = last->next;
    if (next == nullptr || next->node == nullptr || HasAccents(next->node) || next->node != last->node->next) {
        return nullptr;
    }
    // The code is tested as unsigned, so a negative param counts as a very large code.
    return test(static_cast<uint32_t>(next->node->param)) ? next : nullptr;
}

// Decides how a run starts, not what may follow in it. Besides letters and digits only space, full
// stop, comma, plus, minus and equals start a string; a parenthesis, for example, starts a name
// array instead.
bool IsPlainStringCode(uint32_t c) {
    if (c < 0x20 || c >= 0x7F) {
        return false;
    }
    const bool letterOrDigit = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    return letterOrDigit || c == ' ' || c == '.' || c == ',' || c == '+' || c == '-' || c == '=';
}

bool IsDash(const ceq* n, uint32_t c, ceqn* equation, mystring& family) {
    // These three codes count as dashes in every face. The face name is handed back through
    // family, because the caller needs it to draw the dash.
    if (c == kCodeEnDash || c == kCodeEmDash || c == kCodeFigureDash) {
        equation->GetNodeFontName(n, family);
        return true;
    }
    // These two codes are dashes only in faces whose name starts with "QX"; in other faces they go
    // on to be shown by name. The length is tested before the two characters are read.
    if (c == 0xD0 || c == 0xD1) {
        equation->GetNodeFontName(n, family);
        return family.GetLength() >= 2 && family.c_str()[0] == 'Q' && family.c_str()[1] == 'X';
    }
    return false;
}

// The character a reader of the text takes a name for, as the PDF converter reads it back: the Mac OS Roman
// character of its Mac row (the printable rows first), else the character of its first Unicode row; 0 for none.
uint32_t CharacterOfName(const char* name) {
    // The scan starts at row 32 and wraps, so rows 0 to 31 come last. "space" stands in rows 9, 32
    // and 202; starting at 32 makes the answer the ordinary blank and not the tab's row.
    for (uint32_t k = 0; k < 256; ++k) {
        const uint32_t row = (k + 32) % 256;
        if (std::strcmp(kMacNames[row].name, name) == 0) {
            return MacRomanToUnicode(static_cast<uint8_t>(row));
        }
    }
    // Reached only for names absent from the Mac table. The closing ".notdef" row lies outside the
    // loop, and a name listed several times gives its first code.
    for (uint32_t i = 0; i < kEpsfUnicodeGlyphNameRows; ++i) {
        if (std::strcmp(kUnicodeNames[i].name, name) == 0) {
            return kUnicodeNames[i].code;
        }
    }
    return 0;
}

// Whether a code is shown by its glyph name: every 8-bit code, and a code point whose name reads back as that
// character. A name that stands for another character first ("mu" for the micro sign, not Greek mu; "Eth" for
// U+00D0, not U+0110; "hyphen" for the hyphen-minus) would make a reader of the text take the other character, so
// such a code point is drawn from its outline with the code point beside it.
bool ShownByName(uint32_t code) {
    // 8-bit codes skip the read-back test, even where the name is ".notdef".
    if (code < 0x100) {
        return true;
    }
    const char* name = epsf_known_glyph_name(code);
    // The null test comes first because the name goes to strcmp. As an example, "emdash" is found
    // in Mac row 209 and reads back as U+2014, so U+2015 under that name fails the comparison and
    // is drawn from its outline.
    return name != nullptr && CharacterOfName(name) == CharCodeToCodePoint(code);
}

}  // namespace

// The Mac table has 256 rows and no closing row, and its row number equals its code, so it is
// indexed by byte. The Unicode table has to be searched and ends with the row of code 0.
const epsf_glyph_name_t* epsf_mac_glyph_names() { return kMacNames; }
const epsf_glyph_name_t* epsf_unicode_glyph_names() { return kUnicodeNames; }

int32_t epsf_find_glyph_name(uint32_t code) {
    // The upper bound includes the closing row, so the loop ends there even without its zero test;
    // the fixed limit is a second bound.
    for (uint32_t i = 0; i < kMaxScannedRows && i <= kEpsfUnicodeGlyphNameRows; ++i) {
        // Compared before the end test, so code 0 itself finds the closing row and gives that
        // row's index, not -1. epsf_known_glyph_name turns 0 away before it calls.
        if (kUnicodeNames[i].code == code) {
            return static_cast<int32_t>(i);
        }
        if (kUnicodeNames[i].code == 0) {
            break;
        }
    }
    // Row 0 is a real entry, so callers must test for a negative result, not for zero.
    return -1;
}

const char* epsf_known_glyph_name(uint32_t code) {
    // Codes below 0x100 are read as Windows-1252 bytes, larger ones through the character code
    // mapping. Byte 0x93 becomes U+201C, which both tables call "quotedblleft".
    const uint32_t a = code < 0x100 ? Cp1252ToUnicode(code) : CharCodeToCodePoint(code);
    // The next step narrows to 16 bits. Without the upper limit U+10041 would turn into 0x41 and
    // be named "A".
    if (a == 0 || a > 0xFFFF) {
        return nullptr;
    }
    const uint16_t m = UnicodeToCodePageChar(static_cast<uint16_t>(a));
    // The Mac byte is the row number. This table is asked first, so its name wins where both
    // tables know the character. Its control rows hold ".notdef", so a result that is not null can
    // still be that name.
    if (m >= 1 && m <= 255) {
        return kMacNames[m].name;
    }
    if (const int32_t row = epsf_find_glyph_name(a); row >= 0) {
        return kUnicodeNames[row].name;
    }
    return nullptr;
}

// Unlike epsf_known_glyph_name this never returns null: an unknown code beeps and gives ".notdef",
// so the result can go straight into the text.
const char* epsf_glyph_name_of(uint32_t code) {
    if (const char* name = epsf_known_glyph_name(code); name != nullptr) {
        return name;
    }
    Messages().Beep(kBeepStop);
    return ".notdef";
}

void epsf_write_glyph_names(ceqn* equation, mystring& body, const epsf_t* item) {
    if (equation == nullptr || item == nullptr || item->node == nullptr || item->node->kind != ceq::kChar ||
        item->node->subtype != 0) {
        return;
    }
    // The default is 1: every character then gets its own line and its own position. Only a
    // setting of 0 lets the loops below gather runs.
    const bool byChar = GetImpExpOption("EPSByChar", 1) != 0;
    // May be null. When it is there, each code or name written to the body below is reported to it
    // as well.
    epsf_face_recorder* const shown = epsf_face_recording();
    const epsf_t* i = item;
    // A code point beyond both name tables, or whose name stands for another character, is drawn from its outline.
    const auto named = [](uint32_t k) { return ShownByName(k); };
    // Each pass handles a dash, an outlined character or a run, and every path must move i on
    // before the next pass.
    while (i != nullptr && i->node != nullptr) {
        const ceq* n = i->node;
        const auto c = static_cast<uint32_t>(n->param);
        mystring family;
        // Tested before anything else, so a dash is never shown by name or as part of a string it
        // would start. On success family already holds the face.
        if (IsDash(n, c, equation, family)) {
            // The node's ink rectangle is relative to the item, so a copy is moved by the item's
            // left and top; the node itself stays as it is.
            myrect r = n->ink;
            r.Offset(i->rect.left, i->rect.top);
            // The conversion drops the fraction of the size: 11.5 becomes 11.
            const auto p = static_cast<int16_t>(equation->GetNodeSymbolPointSize(n));
            // The dash is drawn as a hyphen glyph in the node's face, fitted to the ink rectangle
            // of the dash, with style 0 whatever the node's style.
            epsf_select_scaled_font(equation, body, r, family, 0, p, '-');
            // The fitted hyphen left another font selected, so the font of the next item is
            // selected again. After the last item there is nothing to select for.
            if (i->next != nullptr && i->next->node != nullptr) {
                epsf_select_font(equation, body, i->next->node);
            }
            i = i->next;
            continue;
        }
        // Kept because i moves along the run while the line takes its position from the first
        // character.
        const epsf_t* first = i;
        const char* procedure = nullptr;
        // The outline needs the node's face, style and size passed in, since it does not go
        // through the show procedures below. If it cannot be made, the character is left out with
        // a beep and the loop goes on.
        if (!named(c)) {
            equation->GetNodeFontName(n, family);
            const char32_t character = CharCodeToCodePoint(c);
            if (!epsf_show_outlined_char(body, family, equation->GetNodeFontStyle(n),
                                         equation->GetNodeSymbolPointSize(n), c, false, character,
                                         epsf_glyph_x(i, n), epsf_glyph_y(i, n))) {
                Messages().Beep(kBeepStop);
            }
            i = i->next;
            continue;
        }
        if (IsPlainStringCode(c)) {
            // Every byte as an octal escape: the operand never holds a blank, a parenthesis or a backslash.
            epsf_appendf(body, "(\\%03o", c);
            if (shown != nullptr) {
                shown->ShowCode(c);
            }
            const epsf_t* next = nullptr;
            // Followers may be any code below 0x7F, not just those that can start a string. With
            // runs on, "a" followed by "(" gives one string with the escapes 141 and 050, while
            // "(" followed by "a" gives a name array and then a string.
            while (!byChar && (next = NextOfRun(i, [](uint32_t k) { return k < 0x7F; })) != nullptr) {
                i = next;
                const auto k = static_cast<uint32_t>(i->node->param);
                epsf_appendf(body, "\\%03o", k);
                if (shown != nullptr) {
                    shown->ShowCode(k);
                }
            }
            epsf_append(body, ')');
            procedure = "BUZ0sh";
            epsf_mark_text(kPrologShow);
        } else {
            // The lookup never yields null here, and the body and the recorder get the same name,
            // including ".notdef".
            const auto writeName = [&body, shown](uint32_t k) {
                const char* name = epsf_glyph_name_of(k);
                epsf_append(body, name);
                if (shown != nullptr) {
                    shown->ShowName(name);
                }
            };
            epsf_append(body, "[/");
            writeName(c);
            const epsf_t* next = nullptr;
            // Followers must lie above 0x7F and pass the name test. 0xE9 and 0xE8 join as
            // "[/eacute/egrave]", but two ASCII parentheses stay two separate lines even with runs
            // on.
            while (!byChar && (next = NextOfRun(i, [&named](uint32_t k) { return k > 0x7F && named(k); })) != nullptr) {
                i = next;
                epsf_append(body, "/");
                writeName(static_cast<uint32_t>(i->node->param));
            }
            epsf_append(body, ']');
            procedure = "BUZ0gsh";
            epsf_mark_text(kPrologGlyphShow);
        }
        // Both branches have written only the string or array. The position and the procedure name
        // follow it, because PostScript takes its operands before the operator.
        const double x = epsf_glyph_x(first, first->node);
        const double y = epsf_glyph_y(first, first->node);
        // For x 320 and y 640 in layout units the line ends in "10.000 20.000" and the procedure,
        // which both branches have set.
        epsf_appendf(body, " %.3f %.3f %s\r", x * kEpsfScale, y * kEpsfScale, procedure);
        // By now i is the last item of the run, so this steps past all the characters just
        // written.
        i = i->next;
    }
}
