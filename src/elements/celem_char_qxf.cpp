// Characters in QXF text. Neighbouring characters that share every attribute are written as one element of one
// of four forms ("\C" plain text, "\u" code points, "\W" double-byte text, "\S" symbol ids), each character's
// accents as nested "\A" elements around it; the reader turns the four forms back into character nodes with
// their automatic styles.
#include <algorithm>
#include <cstdint>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "elements/celem_accent.h"
#include "elements/celem_char.h"
#include "elements/qxf_element_io.h"
#include "foundation/helpers.h"
#include "foundation/mystring.h"
#include "foundation/myvm.h"
#include "foundation/qxf_block.h"
#include "model/ceq.h"
#include "model/ceqn.h"
#include "model/ceqn_table.h"
#include "model/char_info.h"
#include "model/info.h"
#include "model/char_styles.h"
#include "model/symbol_codes.h"
#include "model/qxf_reader.h"
#include "model/qxf_tokens.h"
#include "model/qxf_writer.h"

namespace {

// Attribute masks: the three text forms, and the symbol form, which has no style position.
constexpr uint32_t kTextMask = 0x1087E;
constexpr uint32_t kSymbolMask = 0x87A;

// A byte below this in a "\C" item is the high byte of a two-byte code.
constexpr uint32_t kHighByteLimit = 5;

// A one-byte character written as a "\u" item: the upper half of the code page (unless the code page leaves the
// byte unassigned, which has no code point to write), every code from 0x100 on that is a code point rather than
// one of the program's dashes (301, 464, 465), and the codes below 5 that "\C" would read as high bytes.
bool IsUnicodeItemCode(uint32_t code) {
    if (code >= 128 && code <= 255) {
        return Cp1252ToUnicode(code) != 0;
    }
    if (code > 255) {
        return code != 301 && code != 464 && code != 465;
    }
    return code < kHighByteLimit;
}

constexpr uint32_t kHighSurrogate = 0xD800;
constexpr uint32_t kLowSurrogate = 0xDC00;
bool IsHighSurrogate(int64_t v) { return v >= 0xD800 && v <= 0xDBFF; }
bool IsLowSurrogate(int64_t v) { return v >= 0xDC00 && v <= 0xDFFF; }

// The two nodes write the same attribute block and may stand in one run; without `compareStyle` the automatic
// style may differ.
bool SameAttributes(const ceq* a, const ceq* b, bool compareStyle = true) {
    if ((a->flags & kTextMask) != (b->flags & kTextMask)) {
        return false;
    }
    if (a->nudge.x != b->nudge.x || a->nudge.y != b->nudge.y) {
        return false;
    }
    if (a->size != b->size || (compareStyle && a->style != b->style) || a->color != b->color ||
        a->spacingClass != b->spacingClass) {
        return false;
    }
    // The attributes the nodes were given, never what a layout measured them with.
    if ((a->own.face.GetLength() != 0 || b->own.face.GetLength() != 0) && a->own.face != b->own.face) {
        return false;
    }
    return a->own.styleBits == b->own.styleBits && a->own.pointSize == b->own.pointSize;
}

bool IsFunctionLetter(const ceq* node) {
    const cinfo_char* info = node->kind == ceq::kChar ? CharInfoOf(node) : nullptr;
    return node->style == char_style::kFunction && info != nullptr && info->function >= 0;
}

// Whether `node` begins a function name other than the one `previous` belongs to, `letters` of which stand before
// it: a name of another index, or the same name again once all its letters are there.
bool StartsAnotherFunctionName(const ceq* previous, const ceq* node, uint32_t letters) {
    if (previous == nullptr || !IsFunctionLetter(previous) || !IsFunctionLetter(node)) {
        return false;
    }
    const int32_t index = CharInfoOf(node)->function;
    if (CharInfoOf(previous)->function != index) {
        return true;
    }
    const ceqn_function* name = ceqn_table::GetFunction(static_cast<uint32_t>(index));
    return name != nullptr && letters >= name->name.GetLength();
}

// A decimal point between digits of one number: `point` has the attributes of the run's digits but for its
// automatic style (digits take the number style, the point none), which the reader gives it again. The number
// stays one run, "12.34", as it is typed; a second point ends the number.
bool IsDecimalPoint(const ceq* first, const ceq* point, const ceq* end, bool runIsDigits) {
    const ceq* after = point->next;
    if (!runIsDigits || after == end || point->kind != ceq::kChar || point->subtype != 0 || point->param != '.' ||
        ceq::HasAccents(point) || after == nullptr || after->kind != ceq::kChar || after->subtype != 0 ||
        !char_style::IsAsciiDigit(after->param) || !SameAttributes(first, after)) {
        return false;
    }
    constexpr uint32_t kOwnStyle = ceq::kFlagOwnStyle;
    if ((first->flags & kOwnStyle) != 0 || (point->flags & kOwnStyle) != 0 || point->style != 0) {
        return false;
    }
    return SameAttributes(first, point, false);
}

enum class run_kind { plain, unicode, double_byte, byte, symbol };

bool FitsRun(run_kind kind, const ceq* s) {
    if (s->kind != ceq::kChar) {
        return false;
    }
    switch (kind) {
        case run_kind::plain: return s->subtype == 0 && !IsUnicodeItemCode(s->param);
        case run_kind::unicode: return s->subtype == 0 && IsUnicodeItemCode(s->param);
        case run_kind::double_byte: return s->subtype == 3;
        case run_kind::byte: return s->subtype == 1;
        case run_kind::symbol: return s->subtype == 2;
    }
    return false;
}

// A byte of the low half of a code, escaped when it is one of the special bytes.
void AppendByte(qxf::text_block& out, uint32_t byte) {
    if (qxf::IsSpecial(static_cast<unsigned char>(byte & 0xFFu))) {
        out.Put('\\');
    }
    out.Put(static_cast<char>(byte & 0xFFu));
}

void AppendItem(qxf::text_block& out, run_kind kind, const ceq* node) {
    const uint32_t code = node->param;
    switch (kind) {
        case run_kind::plain:
            if (code > 0xFF) {
                // Two bytes: the high byte (1-4) and the low byte, escaped when it is special.
                out.Put(static_cast<char>((code >> 8) & 0xFFu));
            }
            AppendByte(out, code & 0xFFu);
            return;
        case run_kind::unicode: {
            // The items are 16-bit units: a code point above U+FFFF is written as its surrogate pair.
            const uint32_t cp = CharCodeToCodePoint(code);
            if (cp > 0xFFFF && cp <= 0x10FFFF) {
                out.PutUInt(kHighSurrogate + ((cp - 0x10000) >> 10));
                out.Put(',');
                out.PutUInt(kLowSurrogate + ((cp - 0x10000) & 0x3FF));
            } else {
                out.PutUInt(cp);
            }
            return;
        }
        case run_kind::double_byte:
            // Each byte of the pair escaped on its own: a trail byte may well be one of the special bytes.
            AppendByte(out, (code >> 8) & 0xFFu);
            AppendByte(out, code & 0xFFu);
            return;
        case run_kind::byte:
            AppendByte(out, code & 0xFFu);
            return;
        case run_kind::symbol:
            out.PutUInt(ceqn_table::GetSymbol(code).id);
            return;
    }
}

// Where the "\C" reader finds function names in an item's bytes: each byte of a name gets the name's index, every
// other byte -1. A byte below kHighByteLimit begins a two-byte code, which no name holds. Characters that keep
// their own attributes (`own`) are never restyled where they stand, so the writer gives their function names
// items of their own: such an item is a name only as a whole, and "single" is a word, not "sin" and "gle".
void FindFunctionNames(std::string_view item, bool own, std::vector<int32_t>& marks, mystring& probe) {
    marks.assign(item.size(), -1);
    const uint32_t longestName = ceqn_table::GetFunctionMaxLength();
    size_t i = 0;
    while (i < item.size()) {
        // Only the name's length and the byte after it decide a match.
        probe.Assign(item.data() + i, std::min<size_t>(item.size() - i, static_cast<size_t>(longestName) + 1));
        int32_t index = 0;
        uint32_t length = 0;
        if (ceqn::MatchName(probe, &index, &length) && length > 0) {
            for (size_t k = 0; k < length && i < item.size(); ++k) {
                marks[i++] = index;
            }
            continue;
        }
        i += static_cast<unsigned char>(item[i]) < kHighByteLimit ? 2 : 1;
    }
    if (own && std::find(marks.begin(), marks.end(), -1) != marks.end()) {
        marks.assign(item.size(), -1);
    }
}

// Whether the block the characters are written or read with holds an attribute they keep as their own.
bool KeepsOwnAttributes(uint32_t flags) { return (flags & ceq::kMaskExplicitAttrib & kTextMask) != 0; }

// The positions of an attribute block that a node's own attributes of these flags are written at.
uint32_t BlockPositionsOf(uint32_t flags) {
    using qxf_block::Bit;
    uint32_t given = 0;
    given |= (flags & ceq::kFlagOwnSize) != 0 ? Bit(qxf_block::kSize) : 0;
    given |= (flags & ceq::kFlagOwnStyle) != 0 ? Bit(qxf_block::kStyle) : 0;
    given |= (flags & ceq::kFlagOwnSpacingClass) != 0 ? Bit(qxf_block::kSpacingClass) : 0;
    given |= (flags & ceq::kFlagOwnFace) != 0 ? Bit(qxf_block::kFont) : 0;
    given |= (flags & ceq::kFlagOwnPointSize) != 0 ? Bit(qxf_block::kPointSize) : 0;
    given |= (flags & ceq::kFlagOwnStyleBits) != 0 ? Bit(qxf_block::kStyleBits) : 0;
    given |= (flags & ceq::kFlagOwnColor) != 0 ? Bit(qxf_block::kColor) : 0;
    return given;
}

// The function names the "\C" reader finds in an item read with a block of these flags: none where the block says
// how the letters look (qxf_block::SaysLetterStyle: a style, a face, bits of a face), else as FindFunctionNames
// finds them.
void ReaderFunctionNames(std::string_view item, uint32_t flags, std::vector<int32_t>& marks, mystring& probe) {
    if (qxf_block::SaysLetterStyle(BlockPositionsOf(flags))) {
        marks.assign(item.size(), -1);
        return;
    }
    FindFunctionNames(item, KeepsOwnAttributes(flags), marks, probe);
}

// A run of characters whose block gives no style: the reader styles its letters by the function names it finds.
// When that would not give back the run's style (function letters that spell no name, letters that spell one but
// were never a function: the italic word "second" pasted as letters), the style is written with the block.
uint32_t StyleTheReaderMisses(const ceq* first, const ceq* end, run_kind kind) {
    constexpr uint32_t kDecided = ceq::kFlagOwnStyle | ceq::kFlagOwnFace;
    if (kind != run_kind::plain || (first->flags & kDecided) != 0) {
        return 0;
    }
    std::string bytes;
    std::vector<size_t> starts;
    for (const ceq* s = first; s != end; s = s->next) {
        starts.push_back(bytes.size());
        if (s->param > 0xFF) {
            bytes.push_back(static_cast<char>((s->param >> 8) & 0xFFu));
        }
        bytes.push_back(static_cast<char>(s->param & 0xFFu));
    }
    std::vector<int32_t> marks;
    mystring probe;
    ReaderFunctionNames(bytes, first->flags & kTextMask, marks, probe);
    size_t k = 0;
    for (const ceq* s = first; s != end; s = s->next, ++k) {
        if ((s->style == char_style::kFunction) != (marks[starts[k]] >= 0)) {
            return ceq::kFlagOwnStyle;
        }
    }
    return 0;
}

ceq* WriteRun(ceqn_export_mgr* writer, mystring* out, ceq* first, ceq* stop, run_kind kind, const char* token) {
    if (first == nullptr) {
        return nullptr;
    }
    ceq* const end = stop != nullptr ? stop->next : nullptr;
    if (out == nullptr) {
        return first->next == end ? nullptr : first->next;
    }
    const bool separated = kind == run_kind::unicode || kind == run_kind::symbol;
    // The items first: the block that stands before them depends on the run they make.
    mystring items;
    qxf::text_block text(items);
    text.Put('(');
    AppendItem(text, kind, first);
    ceq* s = first->next;
    uint32_t nameLetters = IsFunctionLetter(first) ? 1 : 0;  // letters of the current function name so far
    // Whether the run so far is the digits of a number before its decimal point.
    bool digits = kind == run_kind::plain && char_style::IsAsciiDigit(first->param);
    for (; s != nullptr && s != end; s = s->next) {
        if (kind == run_kind::plain && IsDecimalPoint(first, s, end, digits)) {
            digits = false;
        } else if (!FitsRun(kind, s) || !SameAttributes(first, s) || ceq::HasAccents(s)) {
            break;
        } else if (digits && !char_style::IsAsciiDigit(s->param)) {
            digits = false;
        }
        if (StartsAnotherFunctionName(s->previous, s, nameLetters)) {
            break;  // two names side by side are two items: "ln" and "tan", never the one word "lntan"
        }
        nameLetters = IsFunctionLetter(s) ? nameLetters + 1 : 0;
        if (separated) {
            text.Put(',');
        }
        AppendItem(text, kind, s);
    }
    text.Put(')');
    text.Flush();
    out->Append(token);
    if (writer != nullptr) {
        writer->WriteAttributes(out, first, kind == run_kind::symbol ? kSymbolMask : kTextMask,
                                StyleTheReaderMisses(first, s, kind));
    }
    out->Append(items.c_str(), items.GetLength());
    return s == end ? nullptr : s;
}

// ---- Reading ----

// Builds a sibling list in order without walking it again for every node.
struct list_builder {
    ceq* head = nullptr;
    ceq* tail = nullptr;

    void Add(ceq* node) {
        if (tail == nullptr) {
            head = node;
        } else {
            tail->next = node;
            node->previous = tail;
        }
        tail = node;
    }
    ceq* Release() {
        ceq* h = head;
        head = tail = nullptr;
        return h;
    }
    ~list_builder() { qxelem::DeleteList(head); }  // frees a list built so far
};

struct read_context {
    ceqn_import_mgr* reader = nullptr;
    ceq_attrib block;
    uint32_t size = 0;
    mystring face;  // the face of the block's font position, when it names one
    bool hasFace = false;
};

// The attributes the block gives every node of the element.
void ApplyBlock(const read_context& rc, ceq* node) {
    const ceq_attrib& b = rc.block;
    qxelem::ApplyElementBlock(node, b, rc.size);
    if ((b.mask & ceq::kFlagOwnSpacingClass) != 0) {
        node->spacingClass = b.spacingClass;
    }
    if ((b.mask & ceq::kFlagOwnFace) != 0) {
        if (rc.hasFace) {
            node->own.face = rc.face;
        }
        node->style = 0;
    }
}

bool BlockGivesStyle(const read_context& rc) { return (rc.block.mask & ceq::kFlagOwnStyle) != 0; }
bool BlockGivesFace(const read_context& rc) { return (rc.block.mask & ceq::kFlagOwnFace) != 0; }

// Makes a node with its record and the block's attributes; the style is set by the caller.
ceq* MakeChar(const read_context& rc, uint32_t subtype, uint32_t code) {
    ceq* node = qxelem::CreateWithRecord<cinfo_char>(ceq::kChar, subtype, code,
                                                     [](cinfo_char& info) { info.function = -1; });
    if (node == nullptr) {
        return nullptr;
    }
    ApplyBlock(rc, node);
    return node;
}

// "\C": one-byte characters; '+' and '=' become symbols; known function names are styled as one, whatever size or
// colour the block gives them, unless it says how they look (ReaderFunctionNames).
ceq* ReadPlain(read_context& rc, const std::vector<std::string_view>& items) {
    const ceqn_import_mgr::auto_styles& switches = rc.reader->GetAutoStyles();
    const bool functions = switches.functions;
    const bool variables = switches.variables;
    const bool numbers = switches.numbers;
    list_builder list;
    mystring probe;
    std::vector<int32_t> names;
    for (const std::string_view item : items) {
        const size_t n = item.size();
        if (functions) {
            ReaderFunctionNames(item, rc.block.mask, names, probe);
        } else {
            names.assign(n, -1);
        }
        size_t i = 0;
        while (i < n) {
            const int32_t functionIndex = names[i];
            const bool inFunction = functionIndex >= 0;
            uint32_t code = static_cast<unsigned char>(item[i++]);
            if (code < kHighByteLimit) {
                const uint32_t low = i < n ? static_cast<unsigned char>(item[i++]) : 0u;
                code = code * 256 + low;
            }
            uint32_t subtype = 0;
            if (code == '+' || code == '=') {
                subtype = 2;
                code = code == '+' ? symbol_codes::kPlus : symbol_codes::kEqual;
            }
            ceq* node = MakeChar(rc, subtype, code);
            if (node == nullptr) {
                return nullptr;  // the builder frees what was made
            }
            list.Add(node);
            if (BlockGivesFace(rc)) {
                continue;  // style 0 from the block's face
            }
            uint32_t style = 0;
            if (BlockGivesStyle(rc)) {
                style = rc.block.styleIndex;
            } else if (inFunction) {
                style = char_style::kFunction;
                CharInfoOf(node)->function = functionIndex;
            } else if (subtype == 0 && char_style::IsAsciiDigit(code) && numbers) {
                style = char_style::kNumber;
            } else if (subtype == 2 || code == '<' || code == '>') {
                style = char_style::kOperator;
            } else if (code == 45 || code == 208 || code == 209 || code == 464 || code == 465 || code == 301) {
                style = char_style::kText;
            } else if (char_style::IsAsciiLetter(code) && variables) {
                style = char_style::kVariable;
            }
            node->style = style;
        }
    }
    return list.Release();
}

// "\u": code points, each to its one-byte code of the code page; a code point without one keeps its value. A high
// surrogate followed by a low one is the one code point above U+FFFF they encode, and so is a single item of
// such a code point; the code points the program's dashes occupy take their literal form.
ceq* ReadUnicode(read_context& rc, const std::vector<std::string_view>& items) {
    list_builder list;
    for (size_t k = 0; k < items.size(); ++k) {
        const int64_t number = qxf::ItemToInt64(items[k]);
        uint32_t code = 0;
        if (IsHighSurrogate(number) && k + 1 < items.size() && IsLowSurrogate(qxf::ItemToInt64(items[k + 1]))) {
            const int64_t low = qxf::ItemToInt64(items[++k]);
            code = 0x10000u + ((static_cast<uint32_t>(number) - kHighSurrogate) << 10) +
                   (static_cast<uint32_t>(low) - kLowSurrogate);
        } else if (number > 0xFFFF && number <= 0x10FFFF) {
            code = static_cast<uint32_t>(number);
        } else {
            code = CodePointToCharCode(static_cast<uint32_t>(number) & 0xFFFFu);
            if (code < kLiteralCodeBase) {
                code = UnicodeToCp1252(static_cast<uint32_t>(number)) & 0xFFFFu;
            }
        }
        if (code == 0) {
            code = '?';
        }
        ceq* node = MakeChar(rc, 0, code);
        if (node == nullptr) {
            throw kQxErrOutOfMemory;
        }
        list.Add(node);
        if (!BlockGivesFace(rc)) {
            node->style = BlockGivesStyle(rc) ? rc.block.styleIndex : char_style::kText;
        }
    }
    return list.Release();
}

// "\W": byte pairs, lead byte first; an odd last byte is dropped.
ceq* ReadDoubleByte(read_context& rc, const std::vector<std::string_view>& items) {
    const ceqn_import_mgr::auto_styles& switches = rc.reader->GetAutoStyles();
    const bool variables = switches.variables;
    const bool numbers = switches.numbers;
    list_builder list;
    for (const std::string_view item : items) {
        for (size_t i = 0; i + 1 < item.size(); i += 2) {
            const uint32_t code =
                static_cast<uint32_t>(static_cast<unsigned char>(item[i])) * 256 + static_cast<unsigned char>(item[i + 1]);
            ceq* node = MakeChar(rc, 3, code);
            if (node == nullptr) {
                return nullptr;
            }
            list.Add(node);
            if (BlockGivesFace(rc)) {
                continue;
            }
            if (BlockGivesStyle(rc)) {
                node->style = rc.block.styleIndex;
            } else if (char_style::IsAsciiDigit(code) && numbers) {
                node->style = char_style::kNumber;
            } else if (char_style::IsAsciiLetter(code) && variables) {
                node->style = char_style::kVariable;
            } else {
                node->style = char_style::kText;
            }
        }
    }
    return list.Release();
}

// "\S": symbol ids; an id outside the symbol table reads as '?'.
ceq* ReadSymbols(read_context& rc, const std::vector<std::string_view>& items) {
    list_builder list;
    for (const std::string_view item : items) {
        const int64_t id = qxf::ItemToInt64(item);
        const bool known = id >= 0 && id < static_cast<int64_t>(ceqn_table::kSymbolCount);
        ceq* node = known ? MakeChar(rc, 2, static_cast<uint32_t>(id)) : MakeChar(rc, 0, '?');
        if (node == nullptr) {
            throw kQxErrOutOfMemory;
        }
        list.Add(node);
        if (BlockGivesFace(rc)) {
            continue;
        }
        uint32_t style = 0;
        if (known) {
            const auto s = static_cast<uint32_t>(id);
            if (celem_char::IsUpperGreekSymbol(s)) {
                style = char_style::kUpperGreek;
            } else if (celem_char::IsLowerGreekSymbol(s)) {
                style = char_style::kLowerGreek;
            } else if (s == symbol_codes::kMinus || s == symbol_codes::kPlus || s == symbol_codes::kEqual) {
                style = char_style::kOperator;
            }
        }
        node->style = style;
    }
    return list.Release();
}

}  // namespace

ceq* celem_char::Create(uint32_t subtype, uint32_t code) {
    // No character without its record: readers and editors take a character's record as given.
    return qxelem::CreateWithRecord<cinfo_char>(ceq::kChar, subtype, code, [](cinfo_char&) {});
}

bool celem_char::IsEscapedChar(uint32_t code) {
    return code == '(' || code == ')' || code == ',' || code == '[' || code == '\\' || code == ']' ||
           code == '{' || code == '}';
}

ceq* celem_char::Write(ceqn_export_mgr*, mystring*, ceq* node) const { return node != nullptr ? node->next : nullptr; }

ceq* celem_char::WritePlainRun(ceqn_export_mgr* writer, mystring* out, ceq* first, ceq* stop) {
    return WriteRun(writer, out, first, stop, run_kind::plain, "\\C");
}

ceq* celem_char::WriteUnicodeRun(ceqn_export_mgr* writer, mystring* out, ceq* first, ceq* stop) {
    return WriteRun(writer, out, first, stop, run_kind::unicode, "\\u");
}

ceq* celem_char::WriteDoubleByteRun(ceqn_export_mgr* writer, mystring* out, ceq* first, ceq* stop) {
    return WriteRun(writer, out, first, stop, run_kind::double_byte, "\\W");
}

ceq* celem_char::WriteByteRun(ceqn_export_mgr* writer, mystring* out, ceq* first, ceq* stop) {
    return WriteRun(writer, out, first, stop, run_kind::byte, "\\W");
}

ceq* celem_char::WriteSymbolRun(ceqn_export_mgr* writer, mystring* out, ceq* first, ceq* stop) {
    return WriteRun(writer, out, first, stop, run_kind::symbol, "\\S");
}

ceq* celem_char::WriteCharacters(ceqn_export_mgr* writer, mystring* out, ceq* node, ceq* stop) {
    const cinfo_char* info = CharInfoOf(node);
    if (info == nullptr || out == nullptr) {
        return nullptr;
    }
    // Every accent, the latest outermost, each around the next one and the run in its braces.
    std::vector<ceq*> accents;
    for (ceq* a = info->accentChain; a != nullptr; a = a->nextAccent) {
        accents.push_back(a);
    }
    for (auto it = accents.rbegin(); it != accents.rend(); ++it) {
        celem_accent::instance.Write(writer, out, *it);  // the accent element itself, then its opening brace
        out->AppendChar('{');
    }
    ceq* next = nullptr;
    switch (node->subtype) {
        case 0:
            next = IsUnicodeItemCode(node->param) ? WriteUnicodeRun(writer, out, node, stop)
                                                  : WritePlainRun(writer, out, node, stop);
            break;
        case 1: next = WriteByteRun(writer, out, node, stop); break;
        case 2: next = WriteSymbolRun(writer, out, node, stop); break;
        case 3: next = WriteDoubleByteRun(writer, out, node, stop); break;
        default:
            next = node->next;
            if (stop != nullptr && next == stop->next) {
                next = nullptr;
            }
            break;
    }
    for (size_t i = 0; i < accents.size(); ++i) {
        out->AppendChar('}');
    }
    return next;
}

ceq* celem_char::ReadCharacters(ceqn_import_mgr* reader, uint32_t form, uint32_t sizeIndex) const {
    if (reader == nullptr || form > 4) {
        return nullptr;
    }
    try {
        read_context rc;
        rc.reader = reader;
        rc.size = sizeIndex;
        rc.block = qxelem::ReadOptionalBlock(reader, form == 2 ? kSymbolMask : kTextMask);
        if ((rc.block.mask & ceq::kFlagOwnFace) != 0) {
            rc.hasFace = reader->GetFontName(rc.block.fontIndex, rc.face);
        }
        std::vector<std::string_view>& items = reader->CharacterItems();
        reader->ReadList('(', ')', items);
        switch (form) {
            case 0: return ReadPlain(rc, items);
            case 2: return ReadSymbols(rc, items);
            case 3: return ReadDoubleByte(rc, items);
            case 4: return ReadUnicode(rc, items);
            default: return nullptr;  // form 1 reads its block and list and makes nothing
        }
    } catch (uint32_t code) {
        throw code == kQxErrBadNumber ? kQxErrFormat : code;
    }
}
