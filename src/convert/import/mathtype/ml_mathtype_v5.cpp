// The element records of MTEF 5: lines, characters, piles, matrices and embellishments into the conversion tree,
// and the header of a template record. The record dispatch and the line, pile, matrix and embellishment readers
// serve MTEF 3 as well, which gives them the options of its tags.

#include <memory>
#include <new>
#include <string>
#include <vector>

#include "convert/import/mathtype/ml_mathtype.h"
#include "convert/import/mathtype/ml_mathtype_chars.h"
#include "convert/import/mathtype/ml_mathtype_internal.h"
#include "convert/tree/ml_accent.h"
#include "convert/tree/ml_error.h"
#include "convert/tree/ml_matrix.h"
#include "convert/tree/ml_multiline.h"
#include "convert/tree/ml_row_box.h"
#include "convert/tree/ml_row_marks.h"
#include "convert/tree/ml_row_space.h"
#include "convert/tree/ml_script.h"
#include "convert/tree/ml_underover.h"
#include "convert/tree/ml_vocab_symbols.h"
#include "convert/tree/ml_vocab_unicode.h"
#include "convert/tree/ml_vocab_words.h"
#include "foundation/mtef_records.h"
#include "platform/codepage.h"

using namespace mathtype_detail;

namespace {

constexpr const char* kReadV5Element = "CMlMathType::Read_v5_element";
constexpr const char* kReadV5Line = "CMlMathType::Read_v5_line";
// The reader's own spelling of this location.
constexpr const char* kReadV5Char = "CMlMathTYpe::Read_v5_char";
constexpr const char* kEmbellFromChar = "CMlMathType::Read_v5_EmbellFromCharOption";
constexpr const char* kReadV5Embell = "CMlMathType::Read_v5_embell";
constexpr const char* kReadV5Pile = "CMlMathType::Read_v5_pile";
constexpr const char* kReadV5Matrix = "CMlMathType::Read_v5_matrix";
constexpr const char* kReadV5Tmpl = "CMlMathType::Read_v5_tmpl";
// Held as int8_t because the counts it is compared with are signed bytes read straight from the
// matrix record.
constexpr int8_t kMaxMatrixLines = 32;

// Option bits of the element records.
constexpr uint8_t kOptNullLine = 0x01;
// Same bit as kOptNullLine. The option bits are numbered per record type, so a bit has a meaning
// only together with the record it was read from, as 0x04 also shows for LINE and CHAR.
constexpr uint8_t kOptCharEmbell = 0x01;
constexpr uint8_t kOptRuler = 0x02;
constexpr uint8_t kOptLineSpacing = 0x04;  // MTEF 5 LINE: a 16-bit line spacing follows the nudge
constexpr uint8_t kOptFontPosition = 0x04;
constexpr uint8_t kOptFontPosition16 = 0x10;
constexpr uint8_t kOptNoCode = 0x20;

}  // namespace

// One record of either version, after the attribute records in front of it: 1 read, 0 the END, -1 failure.
// MTEF 3 has the record type in the low four bits of the tag and the options in the high four; MTEF 5 a whole
// tag byte, the options following it, and records of later versions skipped by their length.
int CMlMathType::ReadElement(CMlAttribute& style, Parent* parent, int build) {
    const bool v3 = IsV3();
    const char* location = v3 ? "CMlMathType::Read_v3_element" : kReadV5Element;
    // The attribute records are applied to a copy, so a failure in them or a read past the end
    // leaves the caller's style as it was.
    CMlAttribute current = style;
    if (ReadAttributes(current, build) == -1) {
        return -1;
    }
    // Having read past the end is an error, while standing exactly at the end is taken like an END
    // record with result 0. The overrun has to be tested first, so that a cut-off attribute record
    // is not taken for a regular end.
    if (cursor_.Overrun()) {
        MlReportError(MlErrIllegalMtef, location);
        return -1;
    }
    if (cursor_.AtEnd()) {
        style = current;
        return 0;
    }
    const uint8_t tag = cursor_.ReadByte();
    // For example, an MTEF 3 tag byte of 0x21 gives type 1 with options 2. For MTEF 5 the value of
    // options computed here goes unused, because each Read_v5 reader takes its own option byte
    // from the stream.
    const uint8_t type = v3 ? tag & 0x0F : tag;
    const auto options = static_cast<uint8_t>(tag >> 4);
    int result = 1;
    switch (type) {
        case kMtefTagEnd:
            result = 0;
            break;
        case kMtefTagLine:
            result = v3 ? Read_v3_line(options, current, parent, build) : Read_v5_line(current, parent, build);
            break;
        case kMtefTagChar:
            result = v3 ? Read_v3_char(options, current, parent, build) : Read_v5_char(current, parent, build);
            break;
        case kMtefTagTmpl:
            result = v3 ? Read_v3_tmpl(options, current, parent, build) : Read_v5_tmpl(current, parent, build);
            break;
        case kMtefTagPile:
            result = v3 ? Read_v3_pile(options, current, parent, build) : Read_v5_pile(current, parent, build);
            break;
        case kMtefTagMatrix:
            result = v3 ? Read_v3_matrix(options, current, parent, build) : Read_v5_matrix(current, parent, build);
            break;
        case kMtefTagEmbell:
            // The last argument asks for a placeholder: an embellishment met as a record of its
            // own has no character to sit on. Read_v5_EmbellFromCharOption passes 0 instead, since
            // its character follows.
            result = v3 ? Read_v3_embell(options, current, parent, build, 1)
                        : Read_v5_embell(current, parent, build, 1);
            break;
        default:
            MlReportError(MlErrIllegalMtef, location);
            result = -1;
            break;
    }
    // What the attribute records changed goes on applying in this list, except inside a pile's line.
    if (!(type == kMtefTagLine && parent != nullptr && parent->GetKind() == MlKindMultiLine)) {
        style = current;
    }
    return result;
}

// Only fetches the option byte that MTEF 5 stores after the tag. The test comes before
// ReadLineContent because the options decide which fields are read next.
int CMlMathType::Read_v5_line(const CMlAttribute& style, Parent* parent, int build) {
    const uint8_t options = cursor_.ReadByte();
    if (Checked(kReadV5Line, 1) != 1) {
        return -1;
    }
    return ReadLineContent(options, style, parent, build);
}

int CMlMathType::ReadLineContent(uint8_t options, const CMlAttribute& style, Parent* parent, int build) {
    CMlAttribute copy = style;
    // Compares the whole option byte, not one bit. A null line has no content and no END, so
    // nothing more is read, and no box is added to the parent: a matrix cell given one stays
    // empty.
    if (options == kOptNullLine) {
        return 1;
    }
    // Nested lists come back here through ReadElement, so every record with content takes a level
    // of nesting_. This bounds the recursion on deeply nested input, and the level lasts as long
    // as this object is in scope.
    const Level level(*this, kReadV5Line);
    if (!level.Entered()) {
        return -1;
    }
    // The optional fields have no tags of their own and stand in the order nudge, line spacing,
    // ruler. One left unread or read out of turn would make its bytes look like the records that
    // follow.
    if ((options & kOptNudge) != 0) {
        ReadNudge(copy);
    }
    // The version test matters because only MTEF 5 gives this bit a field; honouring it for MTEF 3
    // would swallow two bytes of content.
    if (!IsV3() && (options & kOptLineSpacing) != 0) {
        cursor_.Skip(2);  // the line spacing is not kept
    }
    if ((options & kOptRuler) != 0) {
        SkipMtefRuler(cursor_);
    }
    if (Checked(kReadV5Line, 1) != 1) {
        return -1;
    }
    // Stays null when the records are only read over; the content is then read with build 0 and no
    // parent.
    Parent* box = nullptr;
    if (build == 1) {
        box = Add(new (std::nothrow) CMlBox(), copy, parent, kReadV5Line);
        if (box == nullptr) {
            return -1;
        }
    }
    // An empty list: its END alone (in MTEF 3 with any options).
    if (!cursor_.AtEnd() && IsTag(cursor_.PeekByte(), kMtefTagEnd)) {
        // Consumes the END so that the caller goes on at the record after this line. The box added
        // above stays in the tree, empty.
        cursor_.ReadByte();
        return 1;
    }
    return ReadRecordsToEnd(nesting_, ContentStyle(copy, style), box, build == 1 ? 1 : 0) == 1 ? 1 : -1;
}

// Reads records without building up to the END that closes a character's embellishment list, and
// turns ReadElement's 0 into the 1 that Read_v5_char returns for success. It is needed on both
// passes: when the character is only read over, and after it was built.
int CMlMathType::SkipEmbellishments(CMlAttribute& style) {
    const Level level(*this, kReadV5Char);
    if (!level.Entered()) {
        return -1;
    }
    // The loop comes to an end because each result of 1 has consumed at least a tag byte, and
    // running out of data gives 0 or -1.
    for (;;) {
        const int result = ReadElement(style, nullptr, 0);
        if (result == 0) {
            return 1;
        }
        if (result == -1) {
            return -1;
        }
    }
}

// Reads the fixed fields, then builds from the outside in: the embellishments found by reading
// ahead are created first, the character goes into the innermost of them, and the embellishment
// list is then read over once more to move past it.
int CMlMathType::Read_v5_char(const CMlAttribute& style, Parent* parent, int build) {
    CMlAttribute copy = style;
    const uint8_t options = cursor_.ReadByte();
    if ((options & kOptNudge) != 0) {
        ReadNudge(copy);
    }
    // The typeface is stored with 128 added. Byte 0x81 gives 129 + 128 = 257, which is 1 as a
    // signed byte, a typeface of the equation; 0x7F gives 255, which is -1, an explicit font; 0x80
    // gives 0, which CreateCharacterOf rejects.
    const auto typeface = static_cast<int8_t>(cursor_.ReadByte() + 128);
    const bool hasCode = (options & kOptNoCode) == 0;
    // A code of 0 can also be in the data, so whether there is a code is told by hasCode and not
    // by the value.
    const uint16_t code = hasCode ? cursor_.ReadU16() : 0;
    const bool hasPosition = (options & kOptFontPosition) != 0;
    uint8_t position = 0;
    if (hasPosition) {
        position = cursor_.ReadByte();
    } else if ((options & kOptFontPosition16) != 0) {
        // A 16-bit position is read over and does not count as a position: hasPosition stays
        // false, and the character has to be found by its code. If both bits are set, only the
        // 8-bit field is read.
        cursor_.Skip(2);
    }
    if (Checked(kReadV5Char, 1) != 1) {
        return -1;
    }
    const bool embellished = (options & kOptCharEmbell) != 0;
    // Even with nothing to build, the embellishment list belongs to this record and has to be
    // consumed, or its records and END would be taken for those of the enclosing list.
    if (build != 1) {
        CMlAttribute scratch = copy;
        return embellished ? SkipEmbellishments(scratch) : 1;
    }
    Parent* target = parent;
    if (embellished) {
        // Returns the box inside the innermost embellishment and puts the cursor back at the start
        // of the list.
        target = Read_v5_EmbellFromCharOption(copy, parent, build);
        if (target == nullptr) {
            return -1;
        }
    }
    if (CreateCharacterOf(typeface, hasCode, code, hasPosition, position, copy, target) != 1) {
        return -1;
    }
    // The cursor still stands at the start of the list, because building the character reads
    // nothing from the stream. This second reading takes it past the list's END.
    if (embellished) {
        CMlAttribute scratch = copy;
        return SkipEmbellishments(scratch);
    }
    return 1;
}

// The sign of the typeface splits the work: positive values are handled by the switch, 0 is an
// error, and negative values are explicit fonts, handled after the switch. The style is changed in
// place before the character is added, so callers pass a copy they can spare. An unusable
// character of a positive typeface ends in Warn, one of an explicit font in an error.
int CMlMathType::CreateCharacterOf(int32_t typeface, bool hasCode, uint16_t code, bool hasPosition,
                                   uint8_t position, CMlAttribute& style, Parent* parent) {
    const int32_t platform = Options.Platform;
    const int32_t version = Options.TargetVersion;
    // CreateTextUnicode overwrites StyleIndex with 7, so a style chosen for the typeface would not
    // survive this path.
    auto addUnicode = [&]() { return CreateTextUnicode(code, style, parent, kReadV5Char); };
    // A character from the MT code: one byte below 0x100, else the wide forms.
    auto fromCode = [&]() {
        if (code < 0x100) {
            return CreateCharacter(static_cast<uint8_t>(code), 0, style, parent) ? 1 : -1;
        }
        return CreateWideCharacter(code, style, parent);
    };
    // Greek, symbol and extra-symbol characters: by their code first, then by their font position.
    auto fromPosition = [&](int32_t face) {
        if (!hasPosition && !hasCode) {
            return Warn("Character");
        }
        // An absent code or position is passed as -1, which keeps it apart from a real 0. In the
        // result a negative field means not found, and the fields are tried in the order symbol,
        // byte, unicode.
        const MlMathTypeGlyph glyph =
            MlMathTypeSymbolGlyph(face, hasCode ? code : -1, hasPosition ? position : -1, true);
        if (glyph.symbol >= 0) {
            return CreateSymbol(glyph.symbol, 0, style, parent) ? 1 : -1;
        }
        if (glyph.byte >= 0) {
            return CreateCharacter(static_cast<uint8_t>(glyph.byte), 0, style, parent) ? 1 : -1;
        }
        if (glyph.unicode >= 0) {
            return MlIsUnicodeSupportedByTarget(code, platform, version) ? addUnicode()
                                                                         : CreateWideCharacter(code, style, parent);
        }
        return Warn(hasPosition ? "Symbol" : "Character");
    };
    if (typeface > 0) {
        explicitAlphabet_ = 0;  // a character of a typeface ends the explicit font's run
        // A typeface whose style the equation preferences give a font of a letter alphabet.
        const uint32_t font = MlMathTypeTypefaceFont(typeface, styleFonts_);
        // Font numbers count from 1, so font 1 is fonts_[0]. A number of 0 or beyond the list
        // gives alphabet 0, and the typeface is then handled by the switch as usual.
        const int32_t alphabet = font >= 1 && font <= fonts_.size() ? MlMathTypeAlphabetOfFont(fonts_[font - 1].c_str())
                                                                    : 0;
        const char letter = alphabet != 0 ? MlMathTypeAlphabetLetter(hasCode ? code : -1, hasPosition ? position : -1)
                                          : 0;
        // Without a letter for this code or position the style is still untouched, and the
        // character goes on to the switch.
        if (letter != 0) {
            style.StyleIndex = alphabet;
            return CreateCharacter(static_cast<uint8_t>(letter), 0, style, parent) ? 1 : -1;
        }
    }
    switch (typeface) {
        case 1:
        case 2:
        case 3:
        case 7:
        case 12:  // text of a far-east font: text
            // The text typefaces go by the code alone; a font position is not consulted even if
            // there is one.
            if (!hasCode) {
                return Warn("Character");
            }
            // The dagger U+2020 is tested before the Unicode support, so it becomes a symbol for
            // every target.
            if (code == 0x2020) {
                return CreateSymbol(154, 0, style, parent) ? 1 : -1;
            }
            if (MlIsUnicodeSupportedByTarget(code, platform, version)) {
                return addUnicode();
            }
            // Reached only when the target cannot take the code as Unicode. The typeface is then
            // kept through the style: 1 and 12 give index 7, 2 gives 1, 7 gives 5.
            if (typeface == 1 || typeface == 12) {
                style.StyleIndex = 7;
            } else if (typeface == 2) {
                style.StyleIndex = 1;
            } else if (typeface == 7) {
                style.StyleIndex = 5;
            } else if (style.StyleFlags == 0) {
                style.StyleFlags = 4;
            }
            return fromCode();
        case 4:
        case 5:
            return fromPosition(typeface);
        case 6:
            // This position has no single counterpart here and is put together from an accent with
            // symbol 437 as its content. Both special positions have to be tested before
            // fromPosition, which would return its own result for them.
            if (hasPosition && position == 0xCB) {
                auto* accent = Add(new (std::nothrow) CMlAccent(4, 0, -1), style, parent, kReadV5Char);
                return accent != nullptr && CreateSymbol(437, 0, style, accent->GetContent()) ? 1 : -1;
            }
            if (hasPosition && position == 0x32) {
                return CreateCharacter('2', 0, style, parent) ? 1 : -1;
            }
            return fromPosition(typeface);
        case 8:
        case 9:
        case 10:
            if (!hasCode) {
                return Warn("Character");
            }
            // Typeface 8 keeps the current style, 9 gets index 8 and 10 gets index 9.
            if (typeface != 8) {
                style.StyleIndex = typeface == 9 ? 8 : 9;
            }
            return fromCode();
        case 11: {
            // Set before the lookup because it applies to both ways out: the letters of the table
            // and the characters that fromPosition finds.
            style.StyleIndex = 1;
            static const struct {
                uint16_t Code;
                char Letter;
            } kLetters[] = {{0x2102, 'C'}, {0x2115, 'N'}, {0x211A, 'Q'}, {0x211D, 'R'}, {0x2124, 'Z'}};
            // The double-struck capitals of Unicode become plain letters that get their look from
            // the style: 0x211D becomes 'R' with index 1.
            for (const auto& row : kLetters) {
                if (hasCode && row.Code == code) {
                    return CreateCharacter(static_cast<uint8_t>(row.Letter), 0, style, parent) ? 1 : -1;
                }
            }
            return fromPosition(typeface);
        }
        // A character of this typeface is an alignment mark whatever its code or position.
        case 23:
            return CreateAlignMark(style, parent, kReadV5Char);
        case 24: {
            static const struct {
                uint16_t Code;
                int8_t Space;
            } kSpaces[] = {{0xEF01, 0}, {0xEF02, 7}, {0xEF04, 3}, {0xEF05, 6}, {0xEF08, 1}};
            // Spaces are known by their code only; an unlisted code, or none, ends in the warning
            // below.
            for (const auto& row : kSpaces) {
                if (hasCode && row.Code == code) {
                    return Add(new (std::nothrow) CMlSpace(row.Space), style, parent, kReadV5Char) != nullptr ? 1 : -1;
                }
            }
            return Warn("Space");
        }
        case 0:
            MlReportError(MlErrIllegalMtef, kReadV5Char);
            return -1;
        default:
            break;
    }
    // Positive typefaces without a case of their own, such as 13, end here. Below this point the
    // typeface is negative, which the arithmetic on it further down relies on.
    if (typeface > 0) {
        return Warn("Character");
    }
    // An explicit font of a letter alphabet: the letter in the editor's style of that alphabet.
    if (explicitAlphabet_ != 0) {
        // explicitAlphabet_ is state carried over from one character to the next; the first
        // character of a positive typeface clears it above.
        const char letter = MlMathTypeAlphabetLetter(hasCode ? code : -1, hasPosition ? position : -1);
        if (letter != 0) {
            style.StyleIndex = explicitAlphabet_;
            return CreateCharacter(static_cast<uint8_t>(letter), 0, style, parent) ? 1 : -1;
        }
    }
    // An explicit font. Its code is the character whatever the font's own positions hold (a pi of a symbol font
    // sits at the position of p).
    if (hasCode && code >= 0x20 && code <= 0x7F) {
        return CreateCharacter(static_cast<uint8_t>(code), 0, style, parent) ? 1 : -1;
    }
    // Codes from 0x80 to 0x9F are left out here on purpose of order: they try the font position
    // first and are used as codes only if that gives nothing.
    if (hasCode && code >= 0xA0) {
        if (MlIsUnicodeSupportedByTarget(code, platform, version)) {
            return addUnicode();
        }
        return fromCode();
    }
    if (hasPosition && position >= 0x20 && position <= 0x7F) {
        const bool letter = (position >= 'A' && position <= 'Z') || (position >= 'a' && position <= 'z');
        // Only targets from these versions on get the font-specific styles. Typefaces -1 to -3 map
        // to the indexes 33 to 35, as 32 - (-1) = 33; with other explicit fonts the letter keeps
        // its current style.
        const bool alphabets = (platform == 0 && version >= 372) || (platform == 1 && version >= 585);
        if (letter && alphabets && typeface >= -3) {
            style.StyleIndex = 32 - typeface;
        }
        return CreateCharacter(position, 0, style, parent) ? 1 : -1;
    }
    // What is left are codes below 0x20 and from 0x80 to 0x9F without a printable position. With
    // no code either there is nothing to build from, and the record is an error.
    if (hasCode) {
        if (MlIsUnicodeSupportedByTarget(code, platform, version)) {
            return addUnicode();
        }
        return fromCode();
    }
    MlReportError(MlErrIllegalMtef, kReadV5Char);
    return -1;
}

// Tries the forms in order of preference: a symbol known by this code point, then a two-byte
// character of a code page, and last the bare code point.
int CMlMathType::CreateWideCharacter(uint16_t code, CMlAttribute& style, Parent* parent) {
    const int32_t id = MlFindSymbolByUnicode(code);
    if (id >= 0) {
        return CreateSymbol(id, 0, style, parent) ? 1 : -1;
    }
    const uint16_t wide = UnicodeToTwoByteCode(code);
    if (wide == 0) {
        // A character no code page holds as a character of its own is kept as its code point, as the direct
        // import keeps it.
        return Add(new (std::nothrow) CMlUnicode(code, 0), style, parent, kReadV5Char) != nullptr ? 1 : -1;
    }
    // The high byte goes first: a two-byte code of 0x8140 is stored as the bytes 0x81 and 0x40.
    std::string text{static_cast<char>(wide >> 8), static_cast<char>(wide & 0xFF)};
    return Add(new (std::nothrow) CMlCharacter(std::move(text), 1, 0), style, parent, kReadV5Char) != nullptr ? 1
                                                                                                             : -1;
}

// Works in two passes, because the last embellishment in the file is the outermost in the tree.
// The first pass reads the list without building and notes where each group starts; the second
// goes through the groups backwards. With the embellishments A and B, B is made in parent, A
// inside B, and the box inside A is returned. An empty list returns parent itself.
CMlMathType::Parent* CMlMathType::Read_v5_EmbellFromCharOption(const CMlAttribute& style, Parent* parent,
                                                               int build) {
    const char* location = IsV3() ? "CMlMathType::Read_v3_EmbellFromCharOption" : kEmbellFromChar;
    const size_t start = cursor_.Position();
    std::vector<size_t> groups;
    CMlAttribute scratch = style;
    // One embellishment record: MTEF 5 has an option byte after the tag, MTEF 3 its options in the tag.
    auto embellishment = [&](uint8_t tag, CMlAttribute& with, Parent* into, int making) {
        if (IsV3()) {
            return Read_v3_embell(static_cast<uint8_t>(tag >> 4), with, into, making, 0);
        }
        return Read_v5_embell(with, into, making, 0);
    };
    for (;;) {
        // Noted before the attribute records, so that the second pass applies the attributes
        // standing in front of an embellishment along with it.
        const size_t group = cursor_.Position();
        if (ReadAttributes(scratch, 0) == -1) {
            return nullptr;
        }
        if (cursor_.AtEnd() || cursor_.Overrun()) {
            MlReportError(MlErrIllegalMtef, location);
            return nullptr;
        }
        const uint8_t tag = cursor_.ReadByte();
        // The first other tag closes the list. Its byte is consumed here, which does no harm
        // because the cursor is set back before the return.
        if (!IsTag(tag, kMtefTagEmbell)) {
            break;
        }
        // Every embellishment wraps the one before it: each takes a level of nesting.
        if (nesting_ + static_cast<int32_t>(groups.size()) >= kMaxNesting) {
            MlReportError(MlErrIllegalMtef, location);
            return nullptr;
        }
        groups.push_back(group);
        if (embellishment(tag, scratch, nullptr, 0) != 1) {
            return nullptr;
        }
    }
    CMlAttribute copy = style;
    Parent* target = parent;
    for (auto it = groups.rbegin(); it != groups.rend(); ++it) {
        // From here the group is read in the same order as in the first pass: attributes, tag,
        // embellishment, this time with the build flag passed on.
        cursor_.SetPosition(*it);
        if (ReadAttributes(copy, build) == -1) {
            return nullptr;
        }
        if (cursor_.AtEnd() || cursor_.Overrun()) {
            MlReportError(MlErrIllegalMtef, location);
            return nullptr;
        }
        const uint8_t tag = cursor_.ReadByte();
        if (!IsTag(tag, kMtefTagEmbell)) {
            return nullptr;
        }
        // An embellishment that ends in a warning may add nothing. Comparing the child counts
        // shows this, and the target then stays where it was, so the next one goes into the same
        // box.
        const int32_t count = target->GetChildCount();
        if (embellishment(tag, copy, target, build) != 1) {
            return nullptr;
        }
        if (target->GetChildCount() > count) {
            CMlBase* made = target->GetChild(static_cast<uint32_t>(count));
            // ReadEmbellContent adds accents, scripts and under-over elements, which is what makes
            // the unchecked cast in the last branch valid. A further kind made there needs its own
            // branch here.
            if (made->GetKind() == MlKindAccent) {
                target = static_cast<CMlAccent*>(made)->GetContent();
            } else if (made->GetKind() == MlKindScript) {
                target = static_cast<CMlScript*>(made)->GetBase();
            } else {
                target = static_cast<CMlUnderOver*>(made)->Box;
            }
        }
    }
    // The caller reads the list again to get past it, so the cursor has to be back at its first
    // record.
    cursor_.SetPosition(start);
    return target;
}

int CMlMathType::Read_v5_embell(const CMlAttribute& style, Parent* parent, int build, int placeholder) {
    const uint8_t options = cursor_.ReadByte();
    return ReadEmbellContent(options, style, parent, build, placeholder);
}

// Reads the short fixed record first and builds only afterwards, so that a pass with build 0
// consumes exactly the same bytes. An unknown embellishment type is therefore noticed only when
// building.
int CMlMathType::ReadEmbellContent(uint8_t options, const CMlAttribute& style, Parent* parent, int build,
                                   int placeholder) {
    const char* location = IsV3() ? "CMlMathType::Read_v3_embell" : kReadV5Embell;
    CMlAttribute copy = style;
    int8_t type = 0;
    {
        // The block ends the level as soon as the fields are read; nothing nested follows in an
        // embellishment record.
        const Level level(*this, location);
        if (!level.Entered()) {
            return -1;
        }
        if ((options & kOptNudge) != 0) {
            ReadNudge(copy);
        }
        type = cursor_.ReadSignedByte();
        if (IsV3()) {
            cursor_.ReadByte();  // MTEF 3: the byte after the type is not used
        }
    }
    if (Checked(location, 1) != 1) {
        return -1;
    }
    if (build != 1) {
        return 1;
    }
    const int32_t platform = Options.Platform;
    const int32_t version = Options.TargetVersion;
    // What first and second stand for depends on the kind: for a script, first is the template and
    // second the symbol of the mark.
    const MlMathTypeEmbellishment mark = MlMathTypeEmbellishmentOf(type);
    Parent* box = nullptr;
    switch (mark.kind) {
        case MlMathTypeEmbellishment::kAccent: {
            auto* accent = Add(new (std::nothrow) CMlAccent(mark.first, mark.second, -1), copy, parent,
                               IsV3() ? location : "Read_v5_embell");
            if (accent == nullptr) {
                return -1;
            }
            box = accent->GetContent();
            break;
        }
        case MlMathTypeEmbellishment::kArrow:
        case MlMathTypeEmbellishment::kBar: {
            const bool over = mark.first == 44;
            // Only arrows depend on the target; bars are made for every target. The over and under
            // forms are checked by different support functions.
            if (mark.kind == MlMathTypeEmbellishment::kArrow &&
                !(over ? MlIsSupportedByTarget6(mark.second, platform, version)
                       : MlIsSupportedByTarget2(mark.second, platform, version))) {
                return Warn(over ? "Overarrow" : "Underarrow");
            }
            auto* made = Add(new (std::nothrow) CMlUnderOver(mark.first, mark.second), copy, parent, location);
            if (made == nullptr) {
                return -1;
            }
            box = made->Box;
            break;
        }
        case MlMathTypeEmbellishment::kScript: {
            // A mark under (or over) the character: a script template whose other slot holds the mark.
            auto* script = Add(new (std::nothrow) CMlScript(mark.first), copy, parent, location);
            if (script == nullptr) {
                return -1;
            }
            // Template 22 has the mark in its lower slot, any other in its upper one. The base
            // slot is left for the character.
            CMlBox* markBox = mark.first == 22 ? script->GetLower() : script->GetUpper();
            if (!CreateSymbol(mark.second, 0, copy, markBox)) {
                return -1;
            }
            box = script->GetBase();
            break;
        }
        default:
            return Warn("Over equation");
    }
    // An embellishment standing alone gets a '%' as its base, so that its box is not left empty.
    if (placeholder == 1 && !CreateCharacter('%', 0, copy, box)) {
        return -1;
    }
    return 1;
}

int CMlMathType::Read_v5_pile(const CMlAttribute& style, Parent* parent, int build) {
    const uint8_t options = cursor_.ReadByte();
    return ReadPileContent(options, style, parent, build, kReadV5Pile);
}

// Reads the alignments and the optional ruler, then lets ReadElement's lines add themselves as
// children of the new multi-line element, and checks afterwards that the children really are
// lines.
int CMlMathType::ReadPileContent(uint8_t options, const CMlAttribute& style, Parent* parent, int build,
                                 const char* location) {
    CMlAttribute copy = style;
    const Level level(*this, location);
    if (!level.Entered()) {
        return -1;
    }
    if ((options & kOptNudge) != 0) {
        ReadNudge(copy);
    }
    // Both versions have the ruler after the alignments, as the direct import reads it.
    const int8_t horizontal = cursor_.ReadSignedByte();
    const int8_t vertical = cursor_.ReadSignedByte();
    if ((options & kOptRuler) != 0) {
        SkipMtefRuler(cursor_);
    }
    if (Checked(location, 1) != 1) {
        return -1;
    }
    // When only reading over, the kinds of the records inside are not checked; that needs the
    // children made by a build.
    if (build != 1) {
        return ReadRecordsToEnd(nesting_, ContentStyle(copy, style), nullptr, 0) == 1 ? 1 : -1;
    }
    // Tables from the file's alignment values to those of the tree: horizontal 2 becomes 1 and 5
    // stays 5; vertical 0 becomes 1 and 2 stays 2. Index 0 of the horizontal table is never used,
    // and values out of range become 0.
    static constexpr int32_t kHorizontal[] = {0, 0, 1, 2, 3, 5};
    static constexpr int32_t kVertical[] = {1, 0, 2, 0};
    const int32_t h = horizontal >= 1 && horizontal <= 5 ? kHorizontal[horizontal] : 0;
    const int32_t v = vertical >= 0 && vertical <= 3 ? kVertical[vertical] : 0;
    std::unique_ptr<CMlMultiLine> made = CMlMultiLine::Create(h, v, 0);
    CMlMultiLine* lines = Add(made.release(), copy, parent, location);
    if (lines == nullptr) {
        return -1;
    }
    const int result = ReadRecordsToEnd(nesting_, ContentStyle(copy, style), lines, 1);
    // Runs before the result is looked at, so the lines are collected even when the reading failed
    // halfway, and the line count tested below is up to date.
    lines->CollectLines();
    if (result != 1) {
        return -1;
    }
    // Its lines are what its LINE records made; anything else, or no line at all, is no pile.
    for (int32_t i = 0; i < lines->GetChildCount(); ++i) {
        if (lines->GetChild(static_cast<uint32_t>(i))->GetKind() != MlKindBox) {
            MlReportError(MlErrIllegalMtef, location);
            return -1;
        }
    }
    if (lines->GetLineCount() == 0) {
        MlReportError(MlErrIllegalMtef, location);
        return -1;
    }
    return 1;
}

int CMlMathType::Read_v5_matrix(const CMlAttribute& style, Parent* parent, int build) {
    const uint8_t options = cursor_.ReadByte();
    return ReadMatrixContent(options, style, parent, build, kReadV5Matrix);
}

int CMlMathType::ReadMatrixContent(uint8_t options, const CMlAttribute& style, Parent* parent, int build,
                                   const char* location) {
    CMlAttribute copy = style;
    // The depth outside the matrix, taken before Level adds its own; the cell loop compares
    // against it.
    const int32_t remembered = nesting_;
    const Level level(*this, location);
    if (!level.Entered()) {
        return -1;
    }
    if ((options & kOptNudge) != 0) {
        ReadNudge(copy);
    }
    cursor_.ReadByte();  // vertical alignment of the matrix: not used
    const int8_t horizontal = cursor_.ReadSignedByte();
    const int8_t vertical = cursor_.ReadSignedByte();
    const int8_t rows = cursor_.ReadSignedByte();
    const int8_t columns = cursor_.ReadSignedByte();
    if (Checked(location, 1) != 1) {
        return -1;
    }
    // A negative count would move the read position backwards; the editor holds 1 to 32 rows and columns.
    if (rows < 1 || rows > kMaxMatrixLines || columns < 1 || columns > kMaxMatrixLines) {
        MlReportError(MlErrIllegalMtef, location);
        return -1;
    }
    // The partition lines between the rows and between the columns: two bits each, read over.
    cursor_.Skip(static_cast<size_t>((rows + 4) / 4));
    cursor_.Skip(static_cast<size_t>((columns + 4) / 4));
    if (Checked(location, 1) != 1) {
        return -1;
    }
    const int32_t v = vertical == 0 ? 1 : vertical == 2 ? 2 : 0;
    // The horizontal values are numbered differently from those of a pile: 1 stays 1 here but
    // becomes 0 there. The table of ReadPileContent cannot be used for both.
    const int32_t h = horizontal == 1 ? 1 : horizontal == 2 ? 2 : horizontal == 3 ? 3 : horizontal == 4 ? 5 : 0;
    CMlMatrix* matrix = nullptr;
    if (build == 1) {
        std::unique_ptr<CMlMatrix> made = CMlMatrix::Create(rows, columns, v, h);
        matrix = Add(made.release(), copy, parent, location);
        if (matrix == nullptr) {
            return -1;
        }
    }
    // One style serves all cells, so an attribute record in front of one cell goes on applying in
    // the cells after it.
    CMlAttribute content = ContentStyle(copy, style);
    for (int32_t r = 0; r < rows; ++r) {
        for (int32_t c = 0; c < columns; ++c) {
            // Cells come row by row, and each is exactly one record, usually a LINE. The position
            // in the stream alone decides the cell.
            const int result = ReadElement(content, matrix != nullptr ? matrix->GetCell(r, c) : nullptr,
                                           matrix != nullptr ? 1 : 0);
            // An END before all cells are filled means that the record holds fewer cells than its
            // counts promise, which is a failure.
            if (result == -1 || (result == 0 && nesting_ != remembered)) {
                return -1;
            }
        }
    }
    // Reads the END that follows the last cell, with nothing to build.
    return ReadElement(content, nullptr, 0) == -1 ? -1 : 1;
}

int CMlMathType::Read_v5_tmpl(const CMlAttribute& style, Parent* parent, int build) {
    // Taken before Level raises the depth and handed to ReadTemplate, which runs while that level
    // is still held.
    const int32_t remembered = nesting_;
    const Level level(*this, kReadV5Tmpl);
    if (!level.Entered()) {
        return -1;
    }
    CMlAttribute copy = style;
    const uint8_t options = cursor_.ReadByte();
    if ((options & kOptNudge) != 0) {
        ReadNudge(copy);
    }
    const int8_t selector = cursor_.ReadSignedByte();
    int32_t variation = cursor_.ReadByte();
    // The high bit says that a second byte follows with the upper part: 0x81 and 0x02 give 0x01 |
    // 0x200 = 0x201. Without the bit the byte itself is the variation.
    if ((variation & 0x80) != 0) {
        variation = (variation & 0x7F) | (cursor_.ReadByte() << 8);
    }
    const uint8_t templateOptions = cursor_.ReadByte();
    if (Checked(kReadV5Tmpl, 1) != 1) {
        return -1;
    }
    // Gets the style both without the nudge (style) and with it (copy).
    return ReadTemplate(kV5Templates, kReadV5Tmpl, remembered, options, selector, variation, templateOptions, style,
                        copy, parent, build);
}

int CMlMathType::ReadOverTemplate() {
    // A selector this reader has no template for: the template is left out with a warning, its records read over
    // up to its END, and the equation goes on.
    MlReportWarning(kNotConverted, "Template");
    for (;;) {
        // A fresh style for each record keeps attribute changes inside the omitted template from
        // reaching the rest of the equation.
        CMlAttribute scratch;
        const int result = ReadElement(scratch, nullptr, 0);
        if (result != 1) {
            return result == 0 ? 1 : -1;
        }
    }
}

// Leaves index 7 in the caller's style as well. The text font of the preferences is set for the
// target only once the character is in the tree.
int CMlMathType::CreateTextUnicode(uint16_t code, CMlAttribute& style, Parent* parent, const char* location) {
    style.StyleIndex = 7;
    if (Add(new (std::nothrow) CMlUnicode(code, 0), style, parent, location) == nullptr) {
        return -1;
    }
    Preference->SetTextStyleFont(static_cast<uint16_t>(Options.Platform),
                                 static_cast<uint16_t>(Options.TargetVersion));
    return 1;
}

int CMlMathType::CreateAlignMark(const CMlAttribute& style, Parent* parent, const char* location) {
    if (Add(new (std::nothrow) CMlAlign(), style, parent, location) == nullptr) {
        return -1;
    }
    // The mark sits in a line's box, so the box's parent is the pile. Only a mark directly in a
    // line flags the pile; one deeper inside, say in a fraction, does not. The parent has to be
    // non-null here.
    CMlBase* owner = parent->GetParent();
    if (owner != nullptr && owner->GetKind() == MlKindMultiLine) {
        owner->AsTemplate()->hasAlignment = 1;
    }
    return 1;
}

bool CMlMathType::CreateSymbol(int32_t id, int32_t characterClass, const CMlAttribute& style, Parent* parent) {
    CMlAttribute copy = style;
    // A style marked as set explicitly is dropped back to unset when it agrees with the default
    // for this kind of symbol: default 4 for set A, 3 for set B, 0 for the others. A symbol in
    // both sets counts as set A.
    if (copy.Set == 1) {
        int32_t styleId = 0;
        if (MlInSymbolSetA(id) || MlInSymbolSetB(id)) {
            styleId = MlInSymbolSetA(id) ? 4 : 3;
            // The value -1 is kept whole, since clearing the bit would turn it into -5. In other
            // values the bit is cleared first so that it does not spoil the comparison with the
            // default.
            if (copy.StyleFlags != -1) {
                copy.StyleFlags &= ~4;
            }
        }
        if (copy.IsCompatible(DefaultStyles[static_cast<size_t>(styleId)])) {
            copy.Set = 0;
        }
    }
    return Add(new (std::nothrow) CMlSymbol(id, characterClass), copy, parent, "CMlMathType::CreateSymbol") !=
           nullptr;
}

bool CMlMathType::CreateCharacter(uint8_t c, int32_t /*unused*/, const CMlAttribute& style, Parent* parent) {
    constexpr const char* kLocation = "CMlMathType::CreateCharacter";
    const std::string text(1, static_cast<char>(c));
    const int32_t id = MlGetOperatorSymbolId(text);
    if (id >= 0) {
        // Characters that are operators become symbols in default style 0. The caller's style is
        // used only to compare the sizes: if they are equal, the style is marked as not set.
        CMlAttribute standard = DefaultStyles[0];
        if (standard.Size == style.Size) {
            standard.Set = 0;
        }
        return Add(new (std::nothrow) CMlSymbol(id, 0), standard, parent, kLocation) != nullptr;
    }
    return Add(new (std::nothrow) CMlCharacter(text, 0, 0), style, parent, kLocation) != nullptr;
}
