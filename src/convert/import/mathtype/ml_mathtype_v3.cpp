// The element records of MTEF 3 (the data of MTEF versions 1 to 4 and 101). A record's options are the high four
// bits of its tag; lines, piles, matrices, embellishments and templates are read by the MTEF 5 readers' code with
// those options, characters have a typeface table of their own.

#include <new>

#include "convert/import/mathtype/ml_mathtype.h"
#include "convert/import/mathtype/ml_mathtype_chars.h"
#include "convert/import/mathtype/ml_mathtype_internal.h"
#include "convert/tree/ml_error.h"
#include "convert/tree/ml_multiline.h"
#include "convert/tree/ml_row_box.h"
#include "convert/tree/ml_row_marks.h"
#include "convert/tree/ml_row_space.h"
#include "convert/tree/ml_vocab_symbols.h"
#include "convert/tree/ml_vocab_unicode.h"
#include "foundation/mtef_records.h"

using namespace mathtype_detail;

namespace {

constexpr const char* kReadV3Char = "CMlMathType::Read_v3_char";
constexpr const char* kReadV3Tmpl = "CMlMathType::Read_v3_tmpl";

// Option bits of the tag's high four bits.
constexpr uint8_t kOptEmbellOrRuler = 0x02;
// Tested for typefaces 1, 2, 3 and 8 alone, where it leaves the character without a fixed style
// index. An options value of 3 sets this bit and the one above together.
constexpr uint8_t kOptAutomatic = 0x01;

}  // namespace

int CMlMathType::Read_v3_line(uint8_t options, const CMlAttribute& style, Parent* parent, int build) {
    return ReadLineContent(options, style, parent, build);
}

int CMlMathType::Read_v3_pile(uint8_t options, const CMlAttribute& style, Parent* parent, int build) {
    return ReadPileContent(options, style, parent, build, "CMlMathType::Read_v3_pile");
}

int CMlMathType::Read_v3_matrix(uint8_t options, const CMlAttribute& style, Parent* parent, int build) {
    return ReadMatrixContent(options, style, parent, build, "CMlMathType::Read_v3_matrix");
}

int CMlMathType::Read_v3_embell(uint8_t options, const CMlAttribute& style, Parent* parent, int build,
                                int placeholder) {
    return ReadEmbellContent(options, style, parent, build, placeholder);
}

// Reads a nudge if the option asks for one, then three bytes in fixed order: typeface, low code
// byte, high code byte. Returns 1 on success and -1 on failure. Work is done on a copy of the
// style, so the caller's style stays as it was for the next record.
int CMlMathType::Read_v3_char(uint8_t options, const CMlAttribute& style, Parent* parent, int build) {
    CMlAttribute copy = style;
    if ((options & kOptNudge) != 0) {
        ReadNudge(copy);
    }
    // The typeface is stored with a bias of 128, and the narrowing to int8_t removes it: byte 0x81
    // gives 257, which becomes 1; 0x80 gives 0; 0x7F gives 255, which becomes -1.
    const auto typeface = static_cast<int8_t>(cursor_.ReadByte() + 128);
    const uint8_t c = cursor_.ReadByte();
    const uint8_t h = cursor_.ReadByte();
    if (Checked(kReadV3Char, 1) != 1) {
        return -1;
    }
    const bool embellished = (options & kOptEmbellOrRuler) != 0;
    // Without building, the record must still be consumed in full, embellishments included, or the
    // next read would start in the middle of it.
    if (build != 1) {
        CMlAttribute scratch = copy;
        return embellished ? SkipEmbellishments(scratch) : 1;
    }
    Parent* target = parent;
    if (embellished) {
        // The embellishment comes first because it supplies the parent that the character is then
        // put into.
        target = Read_v5_EmbellFromCharOption(copy, parent, build);
        if (target == nullptr) {
            return -1;
        }
    }
    // Any result other than 1 fails the whole record, including what Warn returns if that is not
    // 1.
    if (CreateV3Character(typeface, options, c, h, copy, target) != 1) {
        return -1;
    }
    if (embellished) {
        CMlAttribute scratch = copy;
        return SkipEmbellishments(scratch);
    }
    return 1;
}

// Picks the style and the way of creation from the typeface. The style is changed in place, so the
// caller must pass one it can give up.
int CMlMathType::CreateV3Character(int32_t typeface, uint8_t options, uint8_t c, uint8_t h, CMlAttribute& style,
                                   Parent* parent) {
    const int32_t platform = Options.Platform;
    const int32_t version = Options.TargetVersion;
    // Low byte first: c = 0xB1 with h = 0x03 gives 0x03B1.
    const uint16_t wide = static_cast<uint16_t>(c | h << 8);
    // The code is a byte of the typeface's font below 0x100, else Unicode.
    auto symbol = [&](int32_t face) {
        const MlMathTypeGlyph glyph = MlMathTypeSymbolGlyph(face, wide, -1, false);
        if (glyph.symbol >= 0) {
            return CreateSymbol(glyph.symbol, 0, style, parent) ? 1 : -1;
        }
        if (glyph.byte >= 0) {
            return CreateCharacter(static_cast<uint8_t>(glyph.byte), 0, style, parent) ? 1 : -1;
        }
        if (glyph.unicode >= 0) {
            return MlIsUnicodeSupportedByTarget(wide, platform, version)
                       ? CreateTextUnicode(wide, style, parent, kReadV3Char)
                       : CreateWideCharacter(wide, style, parent);
        }
        return Warn("Symbol");
    };
    auto character = [&]() {
        if (wide >= 0x100) {
            if (MlIsUnicodeSupportedByTarget(wide, platform, version)) {
                // The index is put back after the call, so the style leaves this branch with the
                // index chosen by the switch below.
                const int32_t index = style.StyleIndex;
                const int result = CreateTextUnicode(wide, style, parent, kReadV3Char);
                style.StyleIndex = index;
                return result;
            }
            return CreateWideCharacter(wide, style, parent);
        }
        // A typeface whose font record names a symbol font: its bytes are the symbol typeface's positions.
        if (symbolFaces_[static_cast<uint8_t>(typeface)]) {
            return symbol(kMlMathTypeSymbolFont);
        }
        return CreateCharacter(c, 0, style, parent) ? 1 : -1;
    };
    // Zero and negative typefaces, stored as bytes 0x00 to 0x80, have no predefined style, so the
    // incoming style is used unchanged.
    if (typeface <= 0) {
        return character();
    }
    switch (typeface) {
        case 1:
        case 2:
        case 3:
        case 8:
            if ((options & kOptAutomatic) != 0) {
                style.StyleIndex = -1;
                if (typeface == 3) {
                    // Negative flags are replaced by 0 before the bit is added, since -1 | 4 would
                    // stay -1 and the bit would be lost. So -1 becomes 4, and 2 becomes 6.
                    style.StyleFlags = (style.StyleFlags < 0 ? 0 : style.StyleFlags) | 4;
                }
            } else {
                // Typefaces 1, 2, 3 and 8 map to style indexes 7, 1, 2 and 6.
                style.StyleIndex = typeface == 1 ? 7 : typeface == 2 ? 1 : typeface == 3 ? 2 : 6;
            }
            return character();
        case 4:
        case 5:
        case 6:
            return symbol(typeface);
        case 7:
            style.StyleIndex = 5;
            // 0xC1 is the one code accepted here; it is written as byte 0x70 under style index 5.
            if (c != 0xC1) {
                return Warn("Vector");
            }
            return CreateCharacter(0x70, 0, style, parent) ? 1 : -1;
        case 9:
        case 10:
            style.StyleIndex = typeface == 9 ? 8 : 9;
            return character();
        case 11:
            style.StyleIndex = 1;
            return symbol(typeface);
        case 12:
            // Counts as success although nothing is added to the parent.
            return 1;
        case 22:
            if (!MlIsUnicodeSupportedByTarget(c, platform, version)) {
                return Warn("Unicode");
            }
            return CreateTextUnicode(c, style, parent, kReadV3Char);
        case 23:
            return CreateAlignMark(style, parent, kReadV3Char);
        case 24: {
            static const struct {
                uint8_t Code;
                int8_t Space;
            } kSpaces[] = {{1, 0}, {2, 1}, {4, 7}, {5, 6}, {8, 3}};
            // Code 4, for example, gives CMlSpace(7). A code that is not in the table, such as 3,
            // falls through to the warning.
            for (const auto& row : kSpaces) {
                if (row.Code == c) {
                    return Add(new (std::nothrow) CMlSpace(row.Space), style, parent, "CMlMathType::Read_v5_char") !=
                                   nullptr
                               ? 1
                               : -1;
                }
            }
            return Warn("Space");
        }
        default:
            // Reached by typefaces 13 to 21 and 25 to 127.
            return Warn("Character");
    }
}

int CMlMathType::Read_v3_tmpl(uint8_t options, const CMlAttribute& style, Parent* parent, int build) {
    // Taken before Level is constructed, so ReadTemplate gets the nesting value from outside this
    // template. Level stays alive until the return and so spans the reading of the template's
    // contents.
    const int32_t remembered = nesting_;
    const Level level(*this, kReadV3Tmpl);
    if (!level.Entered()) {
        return -1;
    }
    // ReadTemplate receives both styles: the caller's own, and this copy, which also carries the
    // nudge if there is one.
    CMlAttribute copy = style;
    if ((options & kOptNudge) != 0) {
        ReadNudge(copy);
    }
    // The three bytes are signed, so 0xFF reads as -1. Their order is fixed, and they are used
    // only once the check below has passed.
    const int8_t selector = cursor_.ReadSignedByte();
    const int8_t variation = cursor_.ReadSignedByte();
    const int8_t templateOptions = cursor_.ReadSignedByte();
    if (Checked(kReadV3Tmpl, 1) != 1) {
        return -1;
    }
    // A variation takes the bits its selector tests, whatever the others hold.
    return ReadTemplate(kV3Templates, kReadV3Tmpl, remembered, options, selector, variation, templateOptions, style,
                        copy, parent, build);
}
