// The small elements in QXF text: creation, reading and writing of accents, alignment marks, multi-line and row
// boxes, large operators, integrals, wide symbols, spaces, fills, tabs, line spacing, struts and phantoms.
// Every reader frees what it built when the text is bad and passes the failure on as a plain code.
#include <cstdint>
#include <new>
#include <string>
#include <vector>

#include "elements/celem_accent.h"
#include "elements/celem_align.h"
#include "elements/celem_box.h"
#include "elements/celem_hfill.h"
#include "elements/celem_hphantom.h"
#include "elements/celem_integral.h"
#include "elements/celem_largeop.h"
#include "elements/celem_linespace.h"
#include "elements/celem_mathstrut.h"
#include "elements/celem_mathstrut_ascent.h"
#include "elements/celem_mathstrut_descent.h"
#include "elements/celem_mathstrut_h.h"
#include "elements/celem_multibox.h"
#include "elements/celem_rowbox.h"
#include "elements/celem_space.h"
#include "elements/celem_tab.h"
#include "elements/celem_vphantom.h"
#include "elements/celem_widesymbol.h"
#include "elements/qxf_element_io.h"
#include "foundation/mystring.h"
#include "foundation/myvm.h"
#include "model/ceq.h"
#include "model/ceqn.h"
#include "model/ceqn_table.h"
#include "model/info.h"
#include "model/qxf_reader.h"
#include "model/qxf_tokens.h"
#include "model/qxf_writer.h"

namespace {

using qxelem::AppendChildren;
using qxelem::AtBodyEnd;
using qxelem::ApplyElementBlock;
using qxelem::CreateWithRecord;
using qxelem::DeleteList;
using qxelem::ExpectByte;
using qxelem::ReadOptionalBlock;

constexpr uint32_t kElementMask = 0x862;      // nudges, size, point size, style bits, colour
constexpr uint32_t kRowBoxMask = 0x400862;    // the same and the background
constexpr uint32_t kSizeOnlyMask = 0x2;
constexpr uint32_t kSpaceMask = 0x802;        // nudges, size and colour

constexpr uint32_t kSpaceKinds = 40;
constexpr uint32_t kLineSpacingSettings = 4;

// Symbol ids of the accent kinds 0-29; the line accents 22, 23 and 24 have none (0).
constexpr uint32_t kAccentSymbols[] = {320, 290, 71,  518, 463, 388, 176, 475, 171, 161, 160, 132, 217, 125, 54,
                                       209, 110, 70,  146, 176, 543, 544, 0,   0,   0,   55,  283, 412, 398, 267};

// Glyph counts are held to 1-3: 0 and negatives give 1, anything above 3 gives 3.
uint32_t ClampCount(int64_t count) { return count < 1 ? 1u : (count > 3 ? 3u : static_cast<uint32_t>(count)); }

// Passes a failure on as the readers report it: a malformed number and a missing stream become format errors.
[[noreturn]] void Rethrow(uint32_t code) {
    throw (code == kQxErrFormat || code == kQxErrBadNumber || code == kQxErrStreamNotOpen) ? kQxErrFormat : code;
}

// The parameter list; fewer than `least` items is a format error.
std::vector<std::string> ReadParameters(ceqn_import_mgr* reader, size_t least) {
    std::vector<std::string> items;
    reader->ReadList('(', ')', items);
    if (items.size() < least) {
        throw kQxErrFormat;
    }
    return items;
}

ceq* Require(ceq* node) {
    if (node == nullptr) {
        throw kQxErrOutOfMemory;
    }
    return node;
}

const cinfo_multibox* MultiInfo(const ceq* node) {
    if (node->info == nullptr || !node->info->IsKindOf(cinfo_multibox::kClassName)) {
        return nullptr;
    }
    return static_cast<const cinfo_multibox*>(node->info);
}

// "(" first "," second ")", both written as the signed numbers they were read as.
void WritePair(mystring* out, uint32_t first, uint32_t second) {
    out->AppendChar('(');
    out->AppendInt(static_cast<int32_t>(first));
    out->AppendChar(',');
    out->AppendInt(static_cast<int32_t>(second));
    out->AppendChar(')');
}

// Reads "{" children "}" where every child must be one of the words the callback accepts.
template <class ReadChild>
void ReadBody(ceqn_import_mgr* reader, ceq* parent, ReadChild readChild) {
    ExpectByte(reader, '{');
    qxf_lexer::BodyScope body(reader);
    ceq* last = nullptr;
    for (;;) {
        if (AtBodyEnd(reader)) {
            return;
        }
        std::string word;
        reader->ReadControlWord(word);
        ceq* child = readChild(word);
        if (child == nullptr) {
            ExpectByte(reader, '}');  // nothing more can be read into the body; its closing brace must follow
            return;
        }
        last = AppendChildren(parent, last, child);
    }
}

// The element word and, with a writer, the attribute block of the node's flags within `mask`.
void WriteHead(ceqn_export_mgr* writer, mystring* out, ceq* node, const char* word, uint32_t mask) {
    out->Append(word);
    if (writer != nullptr) {
        writer->WriteAttributes(out, node, mask);
    }
}

// Multi-line and row boxes: an optional block (every field within `mask` taken), "(" a "," b ")" and a body whose
// children `readChild` reads; `swapped` takes the pair as b, a.
template <class Handler, class ReadChild>
ceq* ReadRecordBox(ceqn_import_mgr* reader, uint32_t size, uint32_t mask, ReadChild readChild, bool swapped = false) {
    if (reader == nullptr) {
        return nullptr;
    }
    ceq* node = nullptr;
    try {
        const ceq_attrib block = ReadOptionalBlock(reader, mask);
        const std::vector<std::string> items = ReadParameters(reader, 2);
        const int32_t a = qxf::ItemToInt(items[swapped ? 1 : 0]);
        const int32_t b = qxf::ItemToInt(items[swapped ? 0 : 1]);
        node = Require(Handler::Create(static_cast<uint32_t>(a), static_cast<uint32_t>(b)));
        ApplyElementBlock(node, block, size);
        if ((block.mask & ceq::kFlagBackground) != 0) {
            node->background = block.background;
        }
        ReadBody(reader, node, readChild);
        return node;
    } catch (uint32_t code) {
        ceq::DeleteTree(node);
        Rethrow(code);
    }
}

// The word, the block, the record's pair and "{" what `writeBody` writes "}".
template <class WriteBody>
ceq* WriteRecordBox(ceqn_export_mgr* writer, mystring* out, ceq* node, const char* word, uint32_t mask,
                    WriteBody writeBody) {
    if (node == nullptr) {
        return nullptr;
    }
    if (out == nullptr) {
        return node->next;
    }
    const cinfo_multibox* info = MultiInfo(node);
    WriteHead(writer, out, node, word, mask);
    WritePair(out, info != nullptr ? info->first : 0, info != nullptr ? info->second : 0);
    out->AppendChar('{');
    writeBody();
    out->AppendChar('}');
    return node->next;
}

cinfo_phantom* PhantomInfo(const ceq* node) {
    if (node == nullptr || node->info == nullptr || !node->info->IsKindOf(cinfo_phantom::kClassName)) {
        return nullptr;
    }
    return static_cast<cinfo_phantom*>(node->info);
}

ceq* CreatePhantom(uint32_t kind, ceq* content, uint32_t size) {
    if (content == nullptr) {
        content = celem_box::Create(0, size);
        if (content == nullptr) {
            return nullptr;
        }
    }
    ceq* node = ceq::Create(kind, 0, 0);
    auto* info = node != nullptr ? new (std::nothrow) cinfo_phantom() : nullptr;
    if (info == nullptr) {
        ceq::DeleteTree(node);
        ceq::DeleteTree(content);
        return nullptr;
    }
    info->content = content;
    content->parent = node;
    node->info = info;
    node->size = size;
    return node;
}

// "\VP" or "\HP", an optional block, then "{", the hidden box and "}". Any other form is skipped whole.
ceq* ReadPhantom(ceqn_import_mgr* reader, uint32_t kind, uint32_t size) {
    reader->SkipBlanks();
    const unsigned char c = reader->PeekByte();
    if (c != '[' && c != '{') {
        reader->SkipElement();
        return nullptr;
    }
    ceq* content = nullptr;
    try {
        const ceq_attrib block = ReadOptionalBlock(reader, kElementMask);
        reader->SkipBlanks();
        if (reader->PeekByte() != '{') {
            // A block without a body: whatever follows is skipped as the rest of the element.
            reader->SkipElement();
            return nullptr;
        }
        reader->GetByte();
        qxf_lexer::BodyScope body(reader);
        for (;;) {
            if (AtBodyEnd(reader)) {
                break;
            }
            ceq* list = reader->ReadElement(size);
            // The first box is the hidden content; anything else in the braces is dropped.
            if (content == nullptr && list != nullptr && list->kind == ceq::kBox) {
                content = list;
                list = content->next;
                content->next = nullptr;
                if (list != nullptr) {
                    list->previous = nullptr;
                }
            }
            DeleteList(list);
        }
        ceq* node = CreatePhantom(kind, content, size);  // owns the content from here on, also on failure
        content = nullptr;
        ApplyElementBlock(Require(node), block, size);
        return node;
    } catch (uint32_t code) {
        ceq::DeleteTree(content);
        Rethrow(code);
    }
}

ceq* WritePhantom(ceqn_export_mgr* writer, mystring* out, ceq* node, const char* word) {
    if (node == nullptr) {
        return nullptr;
    }
    if (out == nullptr) {
        return node->next;
    }
    WriteHead(writer, out, node, word, kElementMask);
    out->AppendChar('{');
    if (const cinfo_phantom* info = PhantomInfo(node); info != nullptr && info->content != nullptr) {
        celem_box::instance.Write(writer, out, info->content);
    } else {
        out->Append("\\B{}");
    }
    out->AppendChar('}');
    return node->next;
}

ceq* WriteWord(mystring* out, ceq* node, const char* word) {
    if (node == nullptr) {
        return nullptr;
    }
    if (out != nullptr) {
        out->Append(word);
    }
    return node->next;
}

// The word, with a writer the attribute block of the node's flags within `mask`, then "(" the number ")": wide
// symbols, spaces and height struts.
ceq* WriteNumbered(ceqn_export_mgr* writer, mystring* out, ceq* node, const char* word, uint32_t mask,
                   uint32_t number) {
    if (node == nullptr) {
        return nullptr;
    }
    if (out != nullptr) {
        WriteHead(writer, out, node, word, mask);
        out->AppendChar('(');
        out->AppendUInt(number);
        out->AppendChar(')');
    }
    return node->next;
}

// The block's own-colour flag dropped: the colour is taken, the node keeps following its neighbours' flag.
ceq_attrib WithoutColourFlag(ceq_attrib block) {
    block.mask &= ~ceq::kFlagOwnColor;
    return block;
}

// Large operators and integrals: "(" a "," count ")" with an optional 0x862 block, every field of which is taken
// back as the writer wrote it. An integral's sizes 3 and 4 are written as 8 and 9 and read back as 3 and 4; an
// integral takes the colour without the own-colour flag.
ceq* ReadOperator(ceqn_import_mgr* reader, uint32_t size, bool integral) {
    ceq* node = nullptr;
    try {
        const ceq_attrib block = ReadOptionalBlock(reader, kElementMask);
        const std::vector<std::string> items = ReadParameters(reader, 2);
        const int64_t first = qxf::ItemToInt64(items[0]);
        const int64_t count = qxf::ItemToInt64(items[1]);
        if (integral) {
            const int64_t subtype = first < 0 || first > INT32_MAX ? 0 : first;
            node = Require(celem_integral::Create(static_cast<uint32_t>(subtype), count));
        } else {
            const int64_t symbol = first < 0 || first >= ceqn_table::kSymbolCount ? ceqn_table::kSymbolCount : first;
            node = Require(celem_largeop::Create(static_cast<uint32_t>(symbol), count));
        }
        ceq_attrib taken = block;
        if (integral && (taken.mask & ceq::kFlagOwnSize) != 0) {
            taken.sizeIndex = taken.sizeIndex == 8 ? 3 : taken.sizeIndex == 9 ? 4 : taken.sizeIndex;
        }
        ApplyElementBlock(node, integral ? WithoutColourFlag(taken) : taken, size);
        if ((block.mask & ceq::kFlagOwnColor) != 0) {
            node->color = block.color;
        }
        return node;
    } catch (uint32_t code) {
        ceq::DeleteTree(node);
        Rethrow(code);
    }
}

ceq* WriteOperator(ceqn_export_mgr* writer, mystring* out, ceq* node, const char* word, uint32_t first) {
    if (node == nullptr) {
        return nullptr;
    }
    if (out == nullptr) {
        return node->next;
    }
    uint32_t count = 1;
    if (node->info != nullptr && node->info->IsKindOf(cinfo_largeop::kClassName)) {
        count = ClampCount(static_cast<const cinfo_largeop*>(node->info)->count);
    }
    WriteHead(writer, out, node, word, kElementMask);
    WritePair(out, first, count);
    return node->next;
}

ceq* CreateOperator(uint32_t kind, uint32_t subtype, uint32_t symbol, int64_t count) {
    return CreateWithRecord<cinfo_largeop>(kind, subtype, 0, [&](cinfo_largeop& info) {
        info.symbol = symbol;
        info.count = ClampCount(count);
    });
}

// Struts, fills and the other nodes read from their word alone.
template <class Handler>
ceq* ReadBare(const ceqn_import_mgr* reader, uint32_t size) {
    if (reader == nullptr) {
        return nullptr;
    }
    ceq* node = Require(Handler::Create());
    node->size = size;
    return node;
}

}  // namespace

// ---- Accent ----

uint32_t celem_accent::SymbolOfKind(uint32_t kind) {
    return kind < sizeof(kAccentSymbols) / sizeof(kAccentSymbols[0]) ? kAccentSymbols[kind] : 0;
}

ceq* celem_accent::Create(uint32_t position, uint32_t kind) {
    return CreateWithRecord<cinfo_accent>(ceq::kAccent, position, SymbolOfKind(kind),
                                          [&](cinfo_accent& info) { info.kind = kind; });
}

ceq* celem_accent::ReadElement(ceqn_import_mgr* reader, uint32_t sizeIndex) const {
    if (reader == nullptr) {
        return nullptr;
    }
    try {
        const ceq_attrib block = ReadOptionalBlock(reader, kElementMask);
        const std::vector<std::string> items = ReadParameters(reader, 2);
        const int32_t position = qxf::ItemToInt(items[0]);
        const int32_t kind = qxf::ItemToInt(items[1]);
        ceq* node = Require(Create(static_cast<uint32_t>(position), static_cast<uint32_t>(kind)));
        ApplyElementBlock(node, block, sizeIndex);
        return node;
    } catch (uint32_t code) {
        Rethrow(code);
    }
}

ceq* celem_accent::Write(ceqn_export_mgr* writer, mystring* out, ceq* node) const {
    if (node == nullptr) {
        return nullptr;
    }
    if (out == nullptr) {
        return node->next;
    }
    WriteHead(writer, out, node, "\\A", kElementMask);
    const uint32_t kind = node->info != nullptr && node->info->IsKindOf(cinfo_accent::kClassName)
                              ? static_cast<const cinfo_accent*>(node->info)->kind
                              : 0;
    WritePair(out, node->subtype, kind);
    return node->next;
}

// ---- Alignment mark ----

ceq* celem_align::Create() { return ceq::Create(ceq::kAlignMark, 0, 0); }

ceq* celem_align::ReadElement(ceqn_import_mgr* reader, uint32_t sizeIndex) const {
    return ReadBare<celem_align>(reader, sizeIndex);
}

ceq* celem_align::Write(ceqn_export_mgr*, mystring* out, ceq* node) const { return WriteWord(out, node, "&"); }

// ---- Multi-line box ----

void celem_multibox::SetSize(ceq* node, uint32_t sizeIndex) const {
    if (node == nullptr) {
        return;
    }
    node->ResetForSize(sizeIndex);
    for (ceq* line = node->firstChild; line != nullptr; line = line->next) {
        celem_box::instance.SetSize(line, sizeIndex);
    }
}

ceq* celem_multibox::ReadElement(ceqn_import_mgr* reader, uint32_t sizeIndex) const {
    return ReadRecordBox<celem_multibox>(reader, sizeIndex, kElementMask, [&](const std::string& word) -> ceq* {
        if (word != "\\B") {
            throw kQxErrFormat;  // the lines of a multi-line box are boxes
        }
        return celem_box::ReadBox(reader, 0, sizeIndex);
    });
}

ceq* celem_multibox::Write(ceqn_export_mgr* writer, mystring* out, ceq* node) const {
    return WriteRecordBox(writer, out, node, "\\M", kSizeOnlyMask, [&] {
        for (ceq* line = node->firstChild; line != nullptr; line = line->next) {
            celem_box::instance.Write(writer, out, line);
        }
    });
}

// ---- Row box ----

ceq* celem_rowbox::Create(uint32_t first, uint32_t second) {
    return CreateWithRecord<cinfo_multibox>(ceq::kRowBox, 0, 0, [&](cinfo_multibox& info) {
        info.first = first;
        info.second = second;
    });
}

// A column's pair is its column alignment, then its row alignment; texts of Mac creators from 5.10 on write them
// the other way round.
ceq* celem_rowbox::ReadElement(ceqn_import_mgr* reader, uint32_t sizeIndex) const {
    return ReadRecordBox<celem_rowbox>(
        reader, sizeIndex, kRowBoxMask,
        [&](const std::string& word) -> ceq* {
            if (word == "\\B") {
                return celem_box::ReadBox(reader, 0, sizeIndex);
            }
            if (word == "\\M") {
                return celem_multibox::instance.ReadElement(reader, sizeIndex);
            }
            throw kQxErrFormat;
        },
        reader != nullptr && reader->columnPairSwapped != 0);
}

ceq* celem_rowbox::Write(ceqn_export_mgr* writer, mystring* out, ceq* node) const {
    return WriteRecordBox(writer, out, node, "\\R", kRowBoxMask, [&] {
        if (writer != nullptr) {
            writer->WriteChildren(out, node);
        }
    });
}

// ---- Large operator and integral ----

ceq* celem_largeop::Create(uint32_t symbol, int64_t count) {
    return CreateOperator(ceq::kLargeOp, symbol, symbol, count);
}

ceq* celem_largeop::ReadElement(ceqn_import_mgr* reader, uint32_t sizeIndex) const {
    return reader != nullptr ? ReadOperator(reader, sizeIndex, false) : nullptr;
}

ceq* celem_largeop::Write(ceqn_export_mgr* writer, mystring* out, ceq* node) const {
    return WriteOperator(writer, out, node, "\\L", node != nullptr ? ceqn_table::GetSymbol(node->subtype).id : 0);
}

ceq* celem_integral::Create(uint32_t subtype, int64_t count) {
    return CreateOperator(ceq::kIntegral, subtype, 0, count);
}

ceq* celem_integral::ReadElement(ceqn_import_mgr* reader, uint32_t sizeIndex) const {
    return reader != nullptr ? ReadOperator(reader, sizeIndex, true) : nullptr;
}

ceq* celem_integral::Write(ceqn_export_mgr* writer, mystring* out, ceq* node) const {
    return WriteOperator(writer, out, node, "\\I", node != nullptr ? node->subtype : 0);
}

// ---- Wide symbol ----

ceq* celem_widesymbol::Create(uint32_t symbol) { return ceq::Create(ceq::kWideSymbol, symbol, 0); }

ceq* celem_widesymbol::ReadElement(ceqn_import_mgr* reader, uint32_t sizeIndex) const {
    if (reader == nullptr) {
        return nullptr;
    }
    try {
        const ceq_attrib block = ReadOptionalBlock(reader, kElementMask);
        const std::vector<std::string> items = ReadParameters(reader, 1);
        const int64_t id = qxf::ItemToInt64(items[0]);
        // An id outside the symbol table names the table's unknown row, which writes back as itself.
        const uint32_t symbol = id < 0 || id >= ceqn_table::kSymbolCount ? ceqn_table::kSymbolCount
                                                                         : static_cast<uint32_t>(id);
        ceq* node = Require(Create(symbol));
        ApplyElementBlock(node, WithoutColourFlag(block), sizeIndex);
        if ((block.mask & ceq::kFlagOwnColor) != 0) {
            node->color = block.color;  // without the own-colour flag
        }
        return node;
    } catch (uint32_t code) {
        Rethrow(code);
    }
}

ceq* celem_widesymbol::Write(ceqn_export_mgr* writer, mystring* out, ceq* node) const {
    return WriteNumbered(writer, out, node, "\\VS", kElementMask, node != nullptr ? node->subtype : 0);
}

// ---- Space ----

ceq* celem_space::Create(uint32_t kind) { return ceq::Create(ceq::kSpace, kind, 0); }

ceq* celem_space::ReadElement(ceqn_import_mgr* reader, uint32_t sizeIndex) const {
    if (reader == nullptr) {
        return nullptr;
    }
    try {
        const ceq_attrib block = ReadOptionalBlock(reader, kSpaceMask);
        const std::vector<std::string> items = ReadParameters(reader, 1);
        const int64_t kind = qxf::ItemToInt64(items[0]);
        if (kind < 0 || kind >= kSpaceKinds) {
            return nullptr;  // no space kind of that number
        }
        ceq* node = Require(Create(static_cast<uint32_t>(kind)));
        ApplyElementBlock(node, block, sizeIndex);
        return node;
    } catch (uint32_t code) {
        Rethrow(code);
    }
}

ceq* celem_space::Write(ceqn_export_mgr* writer, mystring* out, ceq* node) const {
    return WriteNumbered(writer, out, node, "\\SP", kSpaceMask, node != nullptr ? node->subtype : 0);
}

// ---- Fill ----

ceq* celem_hfill::Create() { return ceq::Create(ceq::kFill, 0, 0); }

ceq* celem_hfill::ReadElement(ceqn_import_mgr* reader, uint32_t sizeIndex) const {
    return ReadBare<celem_hfill>(reader, sizeIndex);
}

ceq* celem_hfill::Write(ceqn_export_mgr*, mystring* out, ceq* node) const { return WriteWord(out, node, "\\HF"); }

// ---- Tab ----

ceq* celem_tab::Create() { return ceq::Create(ceq::kTab, 0, 0); }

ceq* celem_tab::ReadElement(ceqn_import_mgr* reader, uint32_t sizeIndex) const {
    return ReadBare<celem_tab>(reader, sizeIndex);
}

ceq* celem_tab::Write(ceqn_export_mgr*, mystring* out, ceq* node) const { return WriteWord(out, node, "#"); }

// ---- Line spacing ----

ceq* celem_linespace::Create(uint32_t setting) { return ceq::Create(ceq::kLineSpace, setting, 0); }

ceq* celem_linespace::ReadElement(ceqn_import_mgr* reader, uint32_t sizeIndex) const {
    if (reader == nullptr) {
        return nullptr;
    }
    try {
        ReadOptionalBlock(reader, kSizeOnlyMask);  // read, not applied
        const std::vector<std::string> items = ReadParameters(reader, 3);
        const int64_t setting = qxf::ItemToInt64(items[0]);
        if (setting < 0 || setting >= kLineSpacingSettings) {
            throw kQxErrFormat;
        }
        const int64_t unit = qxf::ItemToInt64(items[1]);
        if (unit < 0 || unit > cunit::kPica) {
            throw kQxErrFormat;  // no unit of that code
        }
        const float value = qxf::IsBlankItem(items[2]) ? 0.0f : qxf::ItemToFloat(items[2]);
        ceq* node = Require(Create(static_cast<uint32_t>(setting)));
        node->spacingClass = static_cast<uint32_t>(unit);
        node->value = value;
        node->size = sizeIndex;
        return node;
    } catch (uint32_t code) {
        Rethrow(code);
    }
}

ceq* celem_linespace::Write(ceqn_export_mgr*, mystring*, ceq* node) const {
    return node != nullptr ? node->next : nullptr;  // a box writes its own settings
}

// ---- Struts ----

ceq* celem_mathstrut::Create() { return ceq::Create(ceq::kStrut, 0, 0); }
ceq* celem_mathstrut::ReadElement(ceqn_import_mgr* reader, uint32_t sizeIndex) const {
    return ReadBare<celem_mathstrut>(reader, sizeIndex);
}
ceq* celem_mathstrut::Write(ceqn_export_mgr*, mystring* out, ceq* node) const { return WriteWord(out, node, "\\MS"); }

ceq* celem_mathstrut_ascent::Create() { return ceq::Create(ceq::kAscentStrut, 0, 0); }
ceq* celem_mathstrut_ascent::ReadElement(ceqn_import_mgr* reader, uint32_t sizeIndex) const {
    return ReadBare<celem_mathstrut_ascent>(reader, sizeIndex);
}
ceq* celem_mathstrut_ascent::Write(ceqn_export_mgr*, mystring* out, ceq* node) const {
    return WriteWord(out, node, "\\MSA");
}

ceq* celem_mathstrut_descent::Create() { return ceq::Create(ceq::kDescentStrut, 0, 0); }
ceq* celem_mathstrut_descent::ReadElement(ceqn_import_mgr* reader, uint32_t sizeIndex) const {
    return ReadBare<celem_mathstrut_descent>(reader, sizeIndex);
}
ceq* celem_mathstrut_descent::Write(ceqn_export_mgr*, mystring* out, ceq* node) const {
    return WriteWord(out, node, "\\MSD");
}

ceq* celem_mathstrut_h::Create(uint32_t param) { return ceq::Create(ceq::kHeightStrut, 0, param); }

ceq* celem_mathstrut_h::ReadElement(ceqn_import_mgr* reader, uint32_t) const {
    if (reader == nullptr) {
        return nullptr;
    }
    try {
        ReadOptionalBlock(reader, kSizeOnlyMask);  // read, not applied
        const std::vector<std::string> items = ReadParameters(reader, 1);
        const int64_t param = qxf::ItemToInt64(items[0]);
        if (param < 3 || param > 5) {
            throw kQxErrFormat;
        }
        return Require(Create(static_cast<uint32_t>(param)));  // keeps size index 0
    } catch (uint32_t code) {
        Rethrow(code);
    }
}

ceq* celem_mathstrut_h::Write(ceqn_export_mgr*, mystring* out, ceq* node) const {
    return WriteNumbered(nullptr, out, node, "\\MSH", 0, node != nullptr ? node->param : 0);
}

// ---- Phantoms ----

ceq* celem_vphantom::Create(ceq* content, uint32_t sizeIndex) {
    return CreatePhantom(ceq::kVPhantom, content, sizeIndex);
}

ceq* celem_vphantom::ReadElement(ceqn_import_mgr* reader, uint32_t sizeIndex) const {
    return reader != nullptr ? ReadPhantom(reader, ceq::kVPhantom, sizeIndex) : nullptr;
}

ceq* celem_vphantom::Write(ceqn_export_mgr* writer, mystring* out, ceq* node) const {
    return WritePhantom(writer, out, node, "\\VP");
}

ceq* celem_hphantom::Create(ceq* content, uint32_t sizeIndex) {
    return CreatePhantom(ceq::kHPhantom, content, sizeIndex);
}

ceq* celem_hphantom::ReadElement(ceqn_import_mgr* reader, uint32_t sizeIndex) const {
    return reader != nullptr ? ReadPhantom(reader, ceq::kHPhantom, sizeIndex) : nullptr;
}

ceq* celem_hphantom::Write(ceqn_export_mgr* writer, mystring* out, ceq* node) const {
    return WritePhantom(writer, out, node, "\\HP");
}

// ---- Box size ----

void celem_box::SetSize(ceq* node, uint32_t sizeIndex) const {
    if (node == nullptr) {
        return;
    }
    node->ResetForSize(sizeIndex);
    for (ceq* child = node->firstChild; child != nullptr; child = child->next) {
        child->ResetForSize(sizeIndex);
        switch (child->kind) {
            case ceq::kBox:
                SetSize(child, sizeIndex);
                break;
            case ceq::kTemplate:
                if (const ceqn_element* handler = ceqn::GetTemplateHandler(child->subtype)) {
                    handler->SetSize(child, sizeIndex);
                }
                break;
            case ceq::kChar:
                if (child->info != nullptr && child->info->IsKindOf(cinfo_char::kClassName)) {
                    for (ceq* a = static_cast<cinfo_char*>(child->info)->accentChain; a != nullptr; a = a->nextAccent) {
                        a->ResetForSize(sizeIndex);
                    }
                }
                break;
            case ceq::kVPhantom:
            case ceq::kHPhantom:
                // The hidden content follows the size unless it has a size of its own.
                if (const cinfo_phantom* info = PhantomInfo(child);
                    info != nullptr && info->content != nullptr && (info->content->flags & ceq::kFlagOwnSize) == 0) {
                    info->content->ResetForSize(sizeIndex);
                    SetSize(info->content, sizeIndex);
                }
                break;
            default:
                break;  // multi-line and row boxes keep their lines' sizes
        }
    }
    ceqn::RecognizeFunctions(node);
}
