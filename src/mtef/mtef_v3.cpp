#include "mtef/mtef_v3.h"

#include <string>

#include <optional>

#include "convert/import/mathtype/ml_mathtype_chars.h"
#include "foundation/byte_cursor.h"
#include "model/qxf_tokens.h"
#include "mtef/mtef_qxf.h"
#include "mtef/mtef_records.h"
#include "mtef/mtef_state.h"

namespace {

// How a character byte is protected inside "\C(...)".
enum class Escape { all, list };

void AppendSymbol(mystring& out, uint32_t size, uint16_t id) {
    QxfAttributes attributes;
    attributes.size = static_cast<int32_t>(size);
    mtef_append_symbol(out, attributes, id);
}

// The space kind of a character of the space typeface; -1 for the characters that write nothing.
int32_t SpaceKind(uint8_t c) {
    switch (c) {
    case 1: return 0;
    case 2: return 1;
    case 4: return 7;
    case 5: return 6;
    case 8: return 3;
    default: return -1;
    }
}

}  // namespace

int MtefV3Reader::Overrun(const char* what) { return state_.Fail(what); }

int MtefV3Reader::Enter() { return mtef_enter(state_); }

int MtefV3Reader::Nudge(uint8_t options) {
    return (options & kMtefOptNudge) != 0 ? mtef_read_nudge(state_) : 1;
}

int MtefV3Reader::ReadModifiers() {
    ByteCursor& c = state_.cursor;
    for (;;) {
        if (c.Overrun()) {
            return state_.Fail("a record runs past the data");
        }
        if (c.AtEnd()) {
            return 0;
        }
        const uint8_t type = c.PeekByte() & 0x0F;
        if (type < kMtefRuler || type > kMtefSubsym) {
            return 1;
        }
        c.ReadByte();
        int result = 1;
        switch (type) {
        case kMtefRuler: result = mtef_read_ruler(state_); break;
        case kMtefFont: result = ReadFont(); break;
        case kMtefSize: result = mtef_read_size(state_); break;
        default: result = mtef_read_type_size(state_, type - kMtefFull); break;
        }
        if (result < 0) {
            return -1;
        }
    }
}

int MtefV3Reader::ReadRecord(mystring& out, uint8_t* type) {
    return mtef_read_record(state_, nesting_, out, [this] { return ReadModifiers(); }, [&]() -> int {
        const uint8_t tag = state_.cursor.ReadByte();
        const uint8_t kind = tag & 0x0F;
        const uint8_t options = tag >> 4;
        if (type != nullptr) {
            *type = kind;
        }
        switch (kind) {
        case kMtefEnd: return 0;
        case kMtefLine: return ReadLine(out, options);
        case kMtefChar: return ReadChar(out, options);
        case kMtefTmpl: return ReadTmpl(out, options);
        case kMtefPile: return ReadPile(out, options);
        case kMtefMatrix: return ReadMatrix(out, options);
        case kMtefEmbell: return ReadEmbell(out, options);
        default: return state_.Fail("a record of type 15");
        }
    });
}

bool MtefV3Reader::NextIsEnd() const {
    const ByteCursor& c = state_.cursor;
    return !c.AtEnd() && (c.PeekByte() & 0x0F) == kMtefEnd;
}

int MtefV3Reader::ReadObjectList(mystring& out, int32_t depth) { return mtef_read_object_list(*this, out, depth); }

int MtefV3Reader::SkipToEnd() { return mtef_skip_to_end(*this); }

int MtefV3Reader::ReadLine(mystring& out, uint8_t options) {
    if (options == kMtefOptNullLine) {
        return 1;
    }
    if (Enter() < 0 || Nudge(options) < 0) {
        return -1;
    }
    return mtef_read_line(*this, out, (options & kMtefOptRuler) != 0);
}

int MtefV3Reader::ReadChar(mystring& out, uint8_t options) {
    if (Nudge(options) < 0) {
        return -1;
    }
    ByteCursor& c = state_.cursor;
    const int32_t typeface = static_cast<int32_t>(c.ReadByte()) - 128;
    // A 16-bit character, low byte first: a byte of the typeface's font below 0x100, else a Unicode code.
    const uint16_t wide = c.ReadU16();
    const uint8_t code = static_cast<uint8_t>(wide & 0xFF);
    if (c.Overrun()) {
        return Overrun("a character runs past the data");
    }
    const uint32_t size = state_.sizeIndex;
    const bool noStyle = (options & kMtefOptNullLine) != 0;
    auto style = [noStyle](int32_t index) { return noStyle ? std::nullopt : std::optional<int32_t>(index); };
    mystring text;
    bool dropped = false;
    // A character of a text typeface: a Unicode code from 0x100 on, a byte of the typeface's font below it, which
    // for a typeface whose font record names a symbol font is a position of the symbol typeface.
    const bool symbolFont = symbolFaces_[static_cast<uint8_t>(typeface)];
    auto character = [&](std::optional<int32_t> index, Escape escape) {
        QxfAttributes attributes;
        attributes.size = static_cast<int32_t>(size);
        attributes.style = index;
        if (wide >= 0x100) {
            mtef_append_unicode(text, attributes, wide);
        } else if (!symbolFont) {
            mtef_append_character(text, attributes, code, escape == Escape::all);
        } else if (const MlMathTypeGlyph glyph = MlMathTypeSymbolGlyph(kMlMathTypeSymbolFont, -1, code, false);
                   glyph.symbol >= 0) {
            AppendSymbol(text, size, static_cast<uint16_t>(glyph.symbol));
        } else {
            dropped = true;
        }
    };
    if (typeface <= 0) {
        character(std::nullopt, Escape::list);
    } else {
        switch (typeface) {
        case kFnText: character(style(7), Escape::all); break;
        case kFnFunction: character(style(1), Escape::list); break;
        case kFnVariable: character(style(2), Escape::list); break;
        case kFnNumber: character(style(6), Escape::list); break;
        case kFnUser1: character(8, Escape::list); break;
        case kFnUser2: character(9, Escape::list); break;
        case kFnLcGreek:
        case kFnUcGreek:
        case kFnSymbol:
        case kFnMtExtra: {
            // The MathType reader's lookup: the 16-bit code, else the byte as a position of the typeface's font.
            QxfAttributes sizing;
            sizing.size = static_cast<int32_t>(size);
            dropped = !mtef_append_glyph(text, sizing, MlMathTypeSymbolGlyph(typeface, wide, -1, false));
            break;
        }
        case kFnExpand:
            // A delimiter's character: the template that holds it draws the selector's own delimiter and takes
            // only the record's attributes, as the MathType reader does; on its own it draws nothing there either.
            dropped = true;
            break;
        case kFnMarker: text.AppendChar('&'); break;
        case kFnSpace: {
            const int32_t kind = SpaceKind(code);
            if (kind >= 0) {
                qxf::AppendFormat(text, "\\SP(%u)", static_cast<uint32_t>(kind));
            }
            break;
        }
        default: break;  // the typefaces that draw nothing here
        }
    }
    if ((options & kMtefOptRuler) != 0) {
        // The embellishment list.
        if (mtef_read_embellishments(*this, kMtefEmbell, embellBefore_, embellAfter_, text) < 0) {
            return -1;
        }
    }
    return dropped ? 1 : mtef_take_character_text(state_, text, out);
}

int MtefV3Reader::ReadTmpl(mystring& out, uint8_t options) {
    const int32_t depth = state_.depth;
    if (Enter() < 0 || Nudge(options) < 0) {
        return -1;
    }
    ByteCursor& c = state_.cursor;
    const int32_t selector = c.ReadSignedByte();
    const int32_t variation = c.ReadSignedByte();
    const uint8_t templateOptions = c.ReadByte();
    if (c.Overrun()) {
        return Overrun("a template runs past the data");
    }
    // A selector outside the table is left out with its list; a variation takes the bits its selector tests.
    bool ended = false;
    if (mtef_read_template_v3(*this, out, selector, variation, templateOptions, ended) < 0) {
        return -1;
    }
    return mtef_finish_template(*this, depth, ended);
}

int MtefV3Reader::ReadPile(mystring& out, uint8_t options) {
    if (Enter() < 0 || Nudge(options) < 0) {
        return -1;
    }
    return mtef_read_pile(*this, out, (options & kMtefOptRuler) != 0);
}

int MtefV3Reader::ReadMatrix(mystring& out, uint8_t options) {
    if (Enter() < 0 || Nudge(options) < 0) {
        return -1;
    }
    return mtef_read_matrix(*this, out);
}

int MtefV3Reader::ReadEmbell(mystring& out, uint8_t options) {
    // Its nudge and type byte hold nothing nested, so an embellishment takes no level of its own.
    if (Nudge(options) < 0) {
        return -1;
    }
    const int32_t type = state_.cursor.ReadSignedByte();
    if (version_ == 3) {
        state_.cursor.ReadByte();  // the byte after the type is not used
    }
    if (state_.cursor.Overrun()) {
        return Overrun("an embellishment runs past the data");
    }
    // Only the character whose list holds the record takes it; elsewhere it writes nothing.
    mtef_embellishment(type, embellBefore_, embellAfter_);
    mtef_embellishment_placeholder(state_, embellBefore_, embellAfter_, out);
    return 1;
}

int MtefV3Reader::ReadFont() {
    ByteCursor& c = state_.cursor;
    const uint8_t typeface = static_cast<uint8_t>(c.ReadByte() - 128);
    c.ReadByte();  // style
    std::string name;
    for (uint32_t i = 0; i < kMaxFontName; ++i) {
        const uint8_t b = c.ReadByte();
        if (b == 0) {
            symbolFaces_[typeface] = MlMathTypeIsSymbolFont(name.c_str());
            return c.Overrun() ? Overrun("a font name runs past the data") : 1;
        }
        name.push_back(static_cast<char>(b));
    }
    return state_.Fail("a font name without its zero byte within 2047 bytes");
}

bool MtefV3Reader::Read(mystring& out) {
    state_.sizeIndex = 0;
    state_.explicitSize = false;
    state_.fontStyleSet = false;
    state_.fontStyleFont = 0;
    state_.fontStyleBits = 0;
    state_.fonts.clear();
    ByteCursor& c = state_.cursor;
    const uint8_t version = c.ReadByte();
    version_ = version;
    if (version != 1 && version != 101) {
        c.Skip(4);  // platform, product, product version and subversion
    }
    bool read = false;
    mystring content;
    if (c.Overrun()) {
        Overrun("the header runs past the data");
    } else {
        read = ReadObjectList(content, 0) > 0;
    }
    if (read) {
        read = qxf_assemble(state_, content, out);
    }
    state_.fonts.clear();
    return read;
}

bool mtef_read_v3(mystring& out) {
    MtefV3Reader reader(MtefState());
    return reader.Read(out);
}
