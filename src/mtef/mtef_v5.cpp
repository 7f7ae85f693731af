/*
 * Walks a version 5 equation from the shared cursor and builds its QXF text by recursive descent.
 * Read resets the state, passes the header and starts the top-level list. From there ReadRecord
 * lets ReadModifiers take the size, font and definition records, then hands the object record to
 * its handler, which may reach nested lists through the helpers shared with the other reader.
 * Modifier records write no text but change state_, which ReadChar consults later, so records must
 * be taken in stream order. Handlers return 1 to go on and -1 after a failure recorded in state_;
 * ReadRecord adds 0 for an END.
 */
#include "mtef/mtef_v5.h"

#include <cmath>
#include <limits>
#include <optional>

#include "foundation/byte_cursor.h"
#include "foundation/mtef_records.h"
#include "model/qxf_tokens.h"
#include "mtef/mtef_qxf.h"
#include "mtef/mtef_records.h"
#include "mtef/mtef_state.h"

namespace {

// Option bits of the object records.
constexpr uint8_t kOptNudge = 0x08;
constexpr uint8_t kOptRuler = 0x02;
constexpr uint8_t kOptNullLine = 0x01;
constexpr uint8_t kOptLineSpacing = 0x04;  // LINE: a 16-bit line spacing follows the nudge
// Option bits of a character.
constexpr uint8_t kCharEmbell = 0x01;
// If both position bits are set, ReadChar takes the 8-bit form and does not look at the 16-bit
// one.
constexpr uint8_t kCharPosition8 = 0x04;
constexpr uint8_t kCharPosition16 = 0x10;
constexpr uint8_t kCharNoCode = 0x20;

// The space kind of a character of the space typeface; -1 for the codes that write nothing.
int32_t SpaceKind(uint16_t code) {
    // Kind 0 is a real result, so a caller has to test for >= 0 and not for nonzero.
    switch (code) {
    case 0xEF01: return 0;
    case 0xEF02: return 7;
    case 0xEF04: return 3;
    case 0xEF05: return 6;
    case 0xEF08: return 1;
    default: return -1;
    }
}

// A character of a code: one byte of the code page below 0x100, else what the Unicode code names.
void AppendCode(mystring& out, const QxfAttributes& attributes, uint16_t code, bool escapeAll) {
    // Code 0x41 goes out as the byte 0x41, while 0x3B1 takes the Unicode path, where escapeAll
    // plays no part.
    if (code < 0x100) {
        mtef_append_character(out, attributes, static_cast<uint8_t>(code), escapeAll);
    } else {
        mtef_append_unicode(out, attributes, code);
    }
}

// The double-struck capital of an extra-symbol code; 0 for the other codes.
char DoubleStruck(uint16_t code) {
    // A result of 0 lets ReadChar go on to the glyph lookup for the same code.
    switch (code) {
    case 0x2102: return 'C';
    case 0x2115: return 'N';
    case 0x211A: return 'Q';
    case 0x211D: return 'R';
    case 0x2124: return 'Z';
    default: return 0;
    }
}

}  // namespace

int MtefV5Reader::Enter() { return mtef_enter(state_); }

// Without the nudge bit nothing is read and the result is 1, so callers can test for a negative
// result whatever the options hold.
int MtefV5Reader::Nudge(uint8_t options) {
    return (options & kOptNudge) != 0 ? mtef_read_nudge(state_) : 1;
}

// With a null name the bytes are still consumed but dropped, which is how names that are not kept
// are passed over.
int MtefV5Reader::ReadName(mystring* name) {
    ByteCursor& c = state_.cursor;
    // The bound is inclusive: up to 2047 characters plus the zero byte, 2048 reads in all. It
    // keeps a missing terminator from swallowing the rest of the data.
    for (uint32_t i = 0; i <= kMaxName; ++i) {
        const uint8_t b = c.ReadByte();
        // Tested before the zero check, so that a value returned past the end is not taken for the
        // terminator.
        if (c.Overrun()) {
            return state_.Fail("a name runs past the data");
        }
        if (b == 0) {
            return 1;
        }
        if (name != nullptr) {
            name->AppendChar(static_cast<char>(b));
        }
    }
    return state_.Fail("a name without its zero byte within 2047 bytes");
}

// Kind 101 holds the point size itself in lsize. Otherwise lsize selects an entry of sizes and
// dsize is added to it in points; a base of 12 with a dsize of -1.5 gives 10.5, truncated to 10.
int32_t MtefV5Reader::PointSize() const {
    if (state_.sizeKind == 101) {
        return state_.lsize;
    }
    // An index outside the table falls back to entry 0, the full size, so the lookup below stays
    // in bounds.
    const uint32_t index = state_.lsize >= 0 && state_.lsize < static_cast<int16_t>(MtefReaderState::kSizes)
                               ? static_cast<uint32_t>(state_.lsize)
                               : 0;
    // The full size is converted first because the conversion of the selected entry takes it as
    // its second argument.
    const float full = cunit::ConvertToPoints(state_.sizes[0], 0.0F);
    const double points =
        static_cast<double>(cunit::ConvertToPoints(state_.sizes[index], full)) + static_cast<double>(state_.dsize);
    // Sizes come from the data, and converting a NaN, an infinity or an out-of-range double to
    // int32_t is undefined. Hence this test and the two clamps before the cast.
    if (!std::isfinite(points)) {
        return 0;
    }
    const double truncated = std::trunc(points);
    if (truncated >= static_cast<double>(std::numeric_limits<int32_t>::max())) {
        return std::numeric_limits<int32_t>::max();
    }
    if (truncated <= static_cast<double>(std::numeric_limits<int32_t>::min())) {
        return std::numeric_limits<int32_t>::min();
    }
    return static_cast<int32_t>(truncated);
}

// Returns 1 with the object record's tag still unread, 0 when the data ends cleanly between
// records, and -1 on a failure.
int MtefV5Reader::ReadModifiers() {
    ByteCursor& c = state_.cursor;
    for (;;) {
        if (c.Overrun()) {
            return state_.Fail("a record runs past the data");
        }
        if (c.AtEnd()) {
            return 0;
        }
        // The tag is only peeked at, since an object tag has to stay in place for the dispatch in
        // ReadRecord.
        const uint8_t tag = c.PeekByte();
        // Tags 0 to 6 are objects, and 20 to 99 are refused by the default case in ReadRecord.
        // What passes this test is 7 to 19, or 100 and up.
        if (tag < kRuler || (tag > kEncodingDef && tag < kFuture)) {
            return 1;  // an object record, or a tag the dispatch refuses
        }
        c.ReadByte();
        int result = 1;
        switch (tag) {
        case kRuler: result = mtef_read_ruler(state_); break;
        case kFontStyleDef: result = ReadFontStyleDef(); break;
        case kSize: result = mtef_read_size(state_); break;
        case kColor:
            c.ReadMtefInteger();  // colours are not carried
            result = c.Overrun() ? state_.Fail("a colour runs past the data") : 1;
            break;
        case kColorDef:
        case kFontDef:
        case kEqnPrefs:
        case kEncodingDef: result = ReadDefinition(tag); break;
        default:
            // Besides the later-version tags, 10 to 14 arrive here and are passed on as 0 to 4;
            // kSubsym, 14, becomes 4.
            if (tag >= kFuture) {
                result = SkipFuture();
            } else {
                result = mtef_read_type_size(state_, tag - kFull);
            }
            break;
        }
        if (result < 0) {
            return -1;
        }
    }
}

int MtefV5Reader::SkipFuture() {
    // A record of a later version: its length as an MTEF integer, then that many bytes.
    ByteCursor& c = state_.cursor;
    // The length comes from the data and may exceed what is left; the overrun test after the skip
    // turns that into a failure.
    const uint32_t length = c.ReadMtefInteger();
    c.Skip(length);
    return c.Overrun() ? state_.Fail("a record of a later version runs past the data") : 1;
}

// The shared helper receives two callbacks, one for the modifiers and one for the object record,
// along with nesting_, which lives in the reader so that recursive calls share one count.
int MtefV5Reader::ReadRecord(mystring& out, uint8_t* tag) {
    return mtef_read_record(state_, nesting_, out, [this] { return ReadModifiers(); }, [&]() -> int {
        const uint8_t kind = state_.cursor.ReadByte();
        // Stored before the dispatch, so the caller learns the tag even when the record then fails
        // or is an END.
        if (tag != nullptr) {
            *tag = kind;
        }
        switch (kind) {
        case kEnd: return 0;
        case kLine: return ReadLine(out);
        case kChar: return ReadChar(out);
        case kTmpl: return ReadTmpl(out);
        case kPile: return ReadPile(out);
        case kMatrix: return ReadMatrix(out);
        case kEmbell: return ReadEmbell(out);
        default: return state_.Fail("a record that does not stand in an equation's lists");
        }
    });
}

// Looks at the raw next byte without consuming modifiers, so an END that still has a size or
// colour record in front of it gives false. The end of the data also gives false.
bool MtefV5Reader::NextIsEnd() const {
    const ByteCursor& c = state_.cursor;
    return !c.AtEnd() && c.PeekByte() == kEnd;
}

int MtefV5Reader::ReadObjectList(mystring& out, int32_t depth) { return mtef_read_object_list(*this, out, depth); }

int MtefV5Reader::SkipToEnd() { return mtef_skip_to_end(*this); }

int MtefV5Reader::ReadLine(mystring& out) {
    ByteCursor& c = state_.cursor;
    const uint8_t options = c.ReadByte();
    if (c.Overrun()) {
        return state_.Fail("a line runs past the data");
    }
    // A null line has no body. Returning before Enter leaves the depth untouched, and nothing is
    // written.
    if (options == kOptNullLine) {
        return 1;
    }
    // The order follows the byte layout: nudge, then line spacing, then the ruler and the line's
    // list, which mtef_read_line takes over. Swapping any two would misread the bytes that follow.
    if (Enter() < 0 || Nudge(options) < 0) {
        return -1;
    }
    if ((options & kOptLineSpacing) != 0) {
        c.ReadU16();  // the line spacing is not kept
        if (c.Overrun()) {
            return state_.Fail("a line runs past the data");
        }
    }
    return mtef_read_line(*this, out, (options & kOptRuler) != 0);
}

// The character is built in a local text and reaches out only at the end, after its embellishments
// have been read. One that cannot be expressed is dropped without failing the equation.
int MtefV5Reader::ReadChar(mystring& out) {
    ByteCursor& c = state_.cursor;
    const uint8_t options = c.ReadByte();
    if (Nudge(options) < 0) {
        return -1;
    }
    // The typeface is stored with a bias of 128: byte 129 gives 1, a numbered typeface, and byte
    // 127 gives -1, an explicit font.
    const int32_t typeface = static_cast<int32_t>(c.ReadByte()) - 128;
    std::optional<uint16_t> code;
    if ((options & kCharNoCode) == 0) {
        code = c.ReadU16();
    }
    // position8 records which form was read, because the alphabet lookups and the explicit fonts
    // accept just the 8-bit position, while the symbol lookups accept either.
    std::optional<uint8_t> position;
    bool position8 = false;
    if ((options & kCharPosition8) != 0) {
        position = c.ReadByte();
        position8 = true;
    } else if ((options & kCharPosition16) != 0) {
        // The low byte alone is kept: 0x0132 becomes 0x32.
        position = static_cast<uint8_t>(c.ReadU16() & 0xFF);
    }
    // One test covers all the reads above, so nothing read so far may change the state or the
    // output before this point.
    if (c.Overrun()) {
        return state_.Fail("a character runs past the data");
    }
    // A numbered typeface ends the effect of the last font style definition. Explicit-font
    // characters after it no longer know their font until another definition arrives.
    if (typeface > 0) {
        state_.fontStyleSet = false;
    }
    const bool explicitSize = state_.explicitSize;
    // Carries either a point size or a size index, never both, and is copied into the attributes
    // of most cases below.
    QxfAttributes sizing;
    if (explicitSize) {
        sizing.pointSize = PointSize();
    } else {
        sizing.size = static_cast<int32_t>(state_.sizeIndex);
    }
    mystring text;
    bool dropped = false;
    // A typeface whose style the equation preferences give a font of a letter alphabet: the letter in the editor's
    // style of that alphabet.
    const uint32_t styleFont = MlMathTypeTypefaceFont(typeface, state_.styleFonts);
    // Font numbers here count from 1, with 0 for none, hence the lower bound and the subtraction
    // in the lookup.
    const int32_t alphabet = styleFont >= 1 && styleFont <= state_.fonts.size()
                                 ? MlMathTypeAlphabetOfFont(state_.fonts[styleFont - 1].name.c_str())
                                 : 0;
    // A missing code or position is passed as -1. The position may be dereferenced because
    // position8 is set only together with it.
    const char alphabetLetter = alphabet != 0 ? MlMathTypeAlphabetLetter(code ? static_cast<int32_t>(*code) : -1,
                                                                         position8 ? static_cast<int32_t>(*position)
                                                                                   : -1)
                                              : 0;
    if (alphabetLetter != 0) {
        QxfAttributes a = sizing;
        a.style = alphabet;
        mtef_append_character(text, a, static_cast<uint8_t>(alphabetLetter), true);
    }
    // The letter written, no typeface's case below applies.
    constexpr int32_t kLetterWritten = std::numeric_limits<int32_t>::min();
    // The typeface lies between -128 and 127, so the smallest int32_t cannot collide with a real
    // case.
    switch (alphabetLetter != 0 ? kLetterWritten : typeface) {
    case kLetterWritten: break;
    case kFnText:
    case kFnTextFe:  // text of a far-east font: text
    case kFnFunction:
    case kFnVariable:
    case kFnVector: {
        // Text typefaces have nothing to fall back on without a code; unlike the symbol cases,
        // they do not consult the position.
        if (!code) {
            dropped = true;
        } else if (*code == 0x2020) {
            text.Append("\\S(154)");
        } else {
            QxfAttributes a = sizing;
            a.style = typeface == kFnFunction ? 1 : typeface == kFnVariable ? 2 : typeface == kFnVector ? 5 : 7;
            AppendCode(text, a, *code, true);
        }
        break;
    }
    case kFnNumber:
    case kFnUser1:
    case kFnUser2:
        if (!code) {
            dropped = true;
        } else {
            QxfAttributes a = sizing;
            // Numbers leave the style unset; the two user typefaces take styles 8 and 9.
            if (typeface != kFnNumber) {
                a.style = typeface == kFnUser1 ? 8 : 9;
            }
            AppendCode(text, a, *code, false);
        }
        break;
    case kFnLcGreek:
    case kFnUcGreek:
    case kFnSymbol: {
        // The code names the character; the font position is read where it does not (a straight and a curly phi
        // share a position).
        const bool negated = typeface == kFnSymbol && position && *position == 0xCB;
        if (!negated && typeface == kFnSymbol && position && *position == 0x32) {
            mtef_append_character(text, sizing, '2', true);  // the symbol font's two, a digit
            break;
        }
        // Position 0xCB overrides whatever the code says: the glyph is fixed, and the text around
        // it opens a group that has to be closed after the glyph.
        const MlMathTypeGlyph glyph =
            negated ? MlMathTypeGlyph{437, -1, -1}
                    : MlMathTypeSymbolGlyph(typeface, code ? static_cast<int32_t>(*code) : -1,
                                            position ? static_cast<int32_t>(*position) : -1, true);
        // This break leaves the switch before the group is opened, so a missing glyph leaves no
        // unmatched brace.
        if (!glyph.Found()) {
            dropped = true;
            break;
        }
        if (negated) {
            text.Append("\\A(4,0){");
        }
        mtef_append_glyph(text, sizing, glyph);
        if (negated) {
            text.AppendChar('}');
        }
        break;
    }
    case kFnMtExtra: {
        const char letter = code ? DoubleStruck(*code) : 0;
        if (letter != 0) {
            QxfAttributes a;
            a.style = 1;
            if (explicitSize) {
                a.pointSize = PointSize();
            }
            mtef_append_character(text, a, static_cast<uint8_t>(letter), true);
            break;
        }
        QxfAttributes a;
        if (!explicitSize) {
            a.style = 1;
        } else if (state_.sizeKind != 101) {
            a.pointSize = PointSize();
        } else {
            a.size = static_cast<int32_t>(state_.sizeIndex);
        }
        if (!mtef_append_glyph(text, a,
                               MlMathTypeSymbolGlyph(typeface, code ? static_cast<int32_t>(*code) : -1,
                                                     position ? static_cast<int32_t>(*position) : -1, true))) {
            dropped = true;
        }
        break;
    }
    // Written directly, without attributes or escaping, unlike the characters of the other
    // typefaces.
    case kFnMarker: text.AppendChar('&'); break;
    case kFnSpace: {
        const int32_t kind = code ? SpaceKind(*code) : -1;
        if (kind >= 0) {
            qxf::AppendFormat(text, "\\SP(%d)", kind);
        } else {
            dropped = true;
        }
        break;
    }
    default:
        // Typeface 0 and positive typefaces without a case of their own skip this block and are
        // dropped.
        if (typeface < 0) {
            // An explicit font style: the latest font style definition gives the font, while no styled character
            // has cleared it. Its code is the character whatever the font's own positions hold (a pi of a symbol
            // font sits at the position of p), and a character whose font is no longer known keeps its code.
            // A font of a letter alphabet: the letter in the editor's style of that alphabet.
            const int32_t alphabet = state_.fontStyleSet && state_.fontStyleFont < state_.fonts.size()
                                         ? MlMathTypeAlphabetOfFont(state_.fonts[state_.fontStyleFont].name.c_str())
                                         : 0;
            const char letter =
                alphabet != 0 ? MlMathTypeAlphabetLetter(code ? static_cast<int32_t>(*code) : -1,
                                                         position8 ? static_cast<int32_t>(*position) : -1)
                              : 0;
            if (letter != 0) {
                QxfAttributes a = sizing;
                a.style = alphabet;
                mtef_append_character(text, a, static_cast<uint8_t>(letter), true);
                break;
            }
            const bool fromCode = code && *code >= 0x20 && *code <= 0x7F;
            const bool wide = code && *code >= 0xA0;
            // The position is a fallback for a code that is absent or unusable. With code 0x85 and
            // 8-bit position 0x41, neither code test holds and 'A' is written; with code 0x70 the
            // position is ignored.
            const bool fromPosition = !wide && position8 && *position >= 0x20 && *position <= 0x7F;
            if (fromCode || wide || fromPosition) {
                QxfAttributes a = sizing;
                // Once a numbered typeface has cleared the definition, the character is still
                // written, but without a font or style bits.
                if (state_.fontStyleSet) {
                    a.font = static_cast<int16_t>(state_.fontStyleFont);
                    a.styleBits = state_.fontStyleBits;
                }
                const bool positionLetter = !fromCode && !wide && ((*position >= 'A' && *position <= 'Z') ||
                                                                    (*position >= 'a' && *position <= 'z'));
                if (positionLetter && typeface >= -3) {
                    // Typefaces -1, -2 and -3 give styles 33, 34 and 35. This applies to letters
                    // taken from the position, not to those taken from the code.
                    a.style = 32 - typeface;  // the first three explicit fonts: double-struck, script, fraktur
                }
                if (wide) {
                    AppendCode(text, a, *code, true);
                } else {
                    mtef_append_character(text, a, fromCode ? static_cast<uint8_t>(*code) : *position, true);
                }
                break;
            }
        }
        dropped = true;
        break;
    }
    // The list is read for a dropped character too. Otherwise its records would be taken as
    // members of the enclosing list, and its END would close that list early.
    if ((options & kCharEmbell) != 0) {
        // The embellishment list.
        if (mtef_read_embellishments(*this, kEmbell, embellBefore_, embellAfter_, text) < 0) {
            return -1;
        }
    }
    // A dropped character counts as read, so the list around it continues; anything the
    // embellishments put into text is discarded with it.
    return dropped ? 1 : mtef_take_character_text(state_, text, out);
}

// The result is left in embellBefore_ and embellAfter_, the same two members ReadChar hands to the
// embellishment list reader. Each record overwrites them, so they must be used before the next one
// is read.
int MtefV5Reader::ReadEmbell(mystring& out) {
    if (Enter() < 0) {
        return -1;
    }
    ByteCursor& c = state_.cursor;
    const uint8_t options = c.ReadByte();
    if (Nudge(options) < 0) {
        return -1;
    }
    const int32_t type = c.ReadSignedByte();
    if (c.Overrun()) {
        return state_.Fail("an embellishment runs past the data");
    }
    // Gives back the level taken by Enter, since this record ends here and has no list of its own.
    --state_.depth;
    // Only the character whose list holds the record takes it; elsewhere it writes nothing.
    mtef_embellishment(type, embellBefore_, embellAfter_);
    mtef_embellishment_placeholder(state_, embellBefore_, embellAfter_, out);
    return 1;
}

int MtefV5Reader::ReadTmpl(mystring& out) {
    // Saved before Enter raises it, so that mtef_finish_template knows the depth outside the
    // template.
    const int32_t depth = state_.depth;
    if (Enter() < 0) {
        return -1;
    }
    ByteCursor& c = state_.cursor;
    const uint8_t options = c.ReadByte();
    if (Nudge(options) < 0) {
        return -1;
    }
    const int32_t selector = c.ReadByte();
    int32_t variation = c.ReadByte();
    // Bit 7 announces a second byte, which becomes bits 8 to 15. Bytes 0x81 0x01 give 0x101: for
    // an integral, selector 15, that is one sign from the low bits and the expanding form from
    // 0x100.
    if ((variation & 0x80) != 0) {
        variation = (variation & 0x7F) | (static_cast<int32_t>(c.ReadByte()) << 8);
    }
    c.ReadByte();  // the template options
    if (c.Overrun()) {
        return state_.Fail("a template runs past the data");
    }
    // Checked before the template handlers use the selector to choose a form.
    if (selector > 37) {
        return state_.Fail("a template selector outside 0 to 37");
    }
    bool ended = false;
    // A result of 0, a refused variation or too few records, is not a failure: the template is
    // left out and reading goes on. ended tells the finishing step whether the list's END has
    // already been consumed.
    if (mtef_read_template_v5(*this, out, selector, variation, ended) < 0) {
        return -1;
    }
    return mtef_finish_template(*this, depth, ended);
}

int MtefV5Reader::ReadPile(mystring& out) {
    if (Enter() < 0) {
        return -1;
    }
    const uint8_t options = state_.cursor.ReadByte();
    if (Nudge(options) < 0) {
        return -1;
    }
    // The ruler flag is passed on because the ruler comes after the nudge, inside the part the
    // shared pile reader handles.
    return mtef_read_pile(*this, out, (options & kOptRuler) != 0);
}

int MtefV5Reader::ReadMatrix(mystring& out) {
    if (Enter() < 0) {
        return -1;
    }
    const uint8_t options = state_.cursor.ReadByte();
    if (Nudge(options) < 0) {
        return -1;
    }
    return mtef_read_matrix(*this, out);
}

int MtefV5Reader::ReadFontStyleDef() {
    ByteCursor& c = state_.cursor;
    const int32_t index = c.ReadByte();
    const uint8_t style = c.ReadByte();
    if (c.Overrun()) {
        return state_.Fail("a font style definition runs past the data");
    }
    state_.fontStyleSet = true;
    // Font numbers in the data count from 1, and fonts from 0. Number 0 wraps to 65535, which
    // ReadChar's cast to int16_t turns into -1.
    state_.fontStyleFont = static_cast<uint16_t>(index - 1);
    uint16_t bits = 0;
    // The low five style bits each move up one place, which frees bit 0 to mean plain: style 0x03
    // gives 0x06, and style 0 gives 1. The upper three bits are ignored.
    for (int i = 0; i < 5; ++i) {
        if ((style & (1 << i)) != 0) {
            bits = static_cast<uint16_t>(bits | (2 << i));
        }
    }
    state_.fontStyleBits = style == 0 ? 1 : bits;
    return 1;
}

int MtefV5Reader::ReadColorDef() {
    ByteCursor& c = state_.cursor;
    const uint8_t options = c.ReadByte();
    // The colour values take 8 bytes when the low option bit is set and 6 otherwise. They are
    // skipped, but a wrong count would shift every record after them.
    c.Skip((options & 0x01) != 0 ? 8 : 6);
    if (c.Overrun()) {
        return state_.Fail("a colour definition runs past the data");
    }
    return (options & 0x04) != 0 ? ReadName(nullptr) : 1;
}

// The place in fonts is the font's number for later style definitions, so fonts are appended in
// stream order, including those no character uses. A failed name appends nothing.
int MtefV5Reader::ReadFontDef() {
    ByteCursor& c = state_.cursor;
    MtefFontDef font;
    // Sign-extended before it becomes unsigned: the byte 0xFF is kept as 0xFFFFFFFF, not as 255.
    font.encoding = static_cast<uint32_t>(static_cast<int32_t>(c.ReadSignedByte()));
    if (ReadName(&font.name) < 0) {
        return -1;
    }
    state_.fonts.push_back(std::move(font));
    return 1;
}

int MtefV5Reader::ReadEqnPrefs() {
    // The values are not used: the settings keep the model's defaults.
    SkipMtefEqnPrefs(state_.cursor, &state_.styleFonts);
    return state_.cursor.Overrun() ? state_.Fail("the equation preferences run past the data") : 1;
}

int MtefV5Reader::ReadDefinition(uint8_t tag) {
    switch (tag) {
    case kColorDef: return ReadColorDef();
    case kFontDef: return ReadFontDef();
    case kEqnPrefs: return ReadEqnPrefs();
    default: return ReadName(nullptr);  // an encoding's name
    }
}

// The state belongs to the caller and may hold values of an earlier equation, so sizes, styles and
// fonts are reset first. A font left over would shift the numbering of the new ones.
bool MtefV5Reader::Read(mystring& out) {
    state_.sizeIndex = 0;
    state_.explicitSize = false;
    state_.fontStyleSet = false;
    state_.fontStyleFont = 0;
    state_.fontStyleBits = 0;
    state_.fonts.clear();
    state_.styleFonts.clear();
    ByteCursor& c = state_.cursor;
    c.Skip(5);  // version, platform, product, product version and subversion
    bool read = false;
    // Collects the body apart from out, so a failure halfway through the list leaves the caller's
    // text as it was.
    mystring content;
    if (c.Overrun()) {
        state_.Fail("the header runs past the data");
    } else if (ReadName(nullptr) == 1) {  // the application key
        c.ReadByte();                      // equation options
        if (c.Overrun()) {
            state_.Fail("the header runs past the data");
        } else {
            // The definitions, and records of later versions, before the first line are read as the modifier
            // records of the top-level list.
            read = ReadObjectList(content, 0) > 0;
        }
    }
    // Assembly needs the complete content, and its own failure also becomes the result.
    if (read) {
        read = qxf_assemble(state_, content, out);
    }
    // Dropped on success and on failure alike, but after the assembly, which is given the same
    // state.
    state_.fonts.clear();
    return read;
}

// Works on the state that MtefState() returns, so the data and its cursor must be set up there
// before the call.
bool mtef_read_v5(mystring& out) {
    MtefV5Reader reader(MtefState());
    return reader.Read(out);
}
