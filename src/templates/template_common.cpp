/*
 * Builds template nodes for the template handlers and carries them to and from their text form.
 * The creating functions report failure by null or false and free what they were given or had
 * built, while the reading side reports it by throwing. A handler wraps its reader and parameter
 * list in a body_reader, checks the items, expects the opening brace and then takes the children
 * one by one. The writers share one opening and one closing step and differ only in the parameters
 * between them. A body_reader keeps plain pointers to the reader and the list, so both must
 * outlive it.
 */
#include "templates/template_common.h"

#include <cstring>
#include <new>
#include <string>
#include <string_view>

#include "elements/celem_box.h"
#include "foundation/myvm.h"
#include "model/ceq.h"
#include "model/ceqn.h"
#include "model/element.h"
#include "model/info.h"
#include "model/qxf_reader.h"
#include "model/qxf_tokens.h"
#include "model/qxf_writer.h"
#include "platform/profile.h"

namespace tmpl {

ceq* MakeTemplate(uint32_t number, bool withAlign) {
    ceq* node = ceq::Create(ceq::kTemplate, number, 0);
    if (node == nullptr || !withAlign) {
        return node;
    }
    node->info = new (std::nothrow) cinfo_align();
    if (node->info == nullptr) {
        ceq::DeleteTree(node);
        return nullptr;
    }
    return node;
}

ceq* MakeStretchy(uint32_t kind, uint32_t second) {
    // Every stretchy handler builds its node from a parameter list; the same list a file would hold makes it here.
    myclassarray<mystring> params;
    // Both items are always put in, so MakeStretchy(23) hands over the list "23", "0".
    for (uint32_t value : {kind, second}) {
        mystring* item = new (std::nothrow) mystring();
        if (item == nullptr) {
            return nullptr;
        }
        const std::string text = std::to_string(value);
        item->Assign(text.data(), text.size());
        // Until Append succeeds the item still belongs to this function, hence the delete on
        // failure.
        if (!params.Append(item)) {
            delete item;
            return nullptr;
        }
    }
    // The handler gets no reader and has only the list to work from. A thrown error code becomes
    // null here, the one failure sign creating code tests for; exceptions of other types pass
    // through.
    try {
        return ceqn::GetVariableHandler(kind)->ReadTemplate(nullptr, &params, 0);
    } catch (uint32_t) {
        return nullptr;
    }
}

// Takes over the child in every case, so calls can be chained and the last result tested. If the
// second of three children is null, the template is deleted and becomes null, and the third call
// just deletes its child.
bool Attach(ceq*& tmpl, ceq*& last, ceq* child) {
    if (tmpl == nullptr) {
        ceq::DeleteTree(child);
        return false;
    }
    if (child == nullptr) {
        ceq::DeleteTree(tmpl);
        tmpl = nullptr;
        return false;
    }
    if (last == nullptr) {
        ceq::SetChildren(tmpl, child);
    } else {
        ceq::AppendSiblings(last, child);
    }
    last = child;
    return true;
}

// Nodes may carry other kinds of record, so the kind is tested before the cast. The writers take
// null as a record of zeros.
cinfo_align* AlignInfo(const ceq* node) {
    if (node == nullptr || node->info == nullptr || !node->info->IsKindOf(cinfo_align::kClassName)) {
        return nullptr;
    }
    return static_cast<cinfo_align*>(node->info);
}

uint32_t ValignSetting() { return static_cast<uint32_t>(AppProfile().GetInt("QXSetting", "valign", 2)); }

uint32_t LopalignSetting() { return static_cast<uint32_t>(AppProfile().GetInt("QXSetting", "lopalign", 0)); }

uint32_t SizeFor(slot_size kind, uint32_t sizeIndex) {
    switch (kind) {
        case slot_size::script:
            return ceqn::ScriptSizeOf(sizeIndex);
        case slot_size::symbol:
            return ceqn::SymbolSizeOf(sizeIndex);
        case slot_size::same:
            break;
    }
    // Reached for slot_size::same, whose index passes through unchanged.
    return sizeIndex;
}

// ---- Reading ----

body_reader::body_reader(ceqn_import_mgr* reader, myclassarray<mystring>* params)
    : reader_(reader), params_(params), count_(params != nullptr ? params->GetCount() : 0) {
    // A null list is allowed and counts as empty, but a null reader is refused at once because
    // Expect and Child use it without a test.
    if (reader_ == nullptr) {
        throw kQxErrFormat;
    }
}

uint32_t body_reader::Unsigned(uint32_t i) const {
    mystring* item = params_ != nullptr ? params_->Get(i) : nullptr;
    if (item == nullptr) {
        throw kQxErrFormat;
    }
    // "%d" into a 32-bit field: the low 32 bits of the number, so that what the writer wrote unsigned reads back.
    const int64_t v = qxf::ItemToInt64(std::string_view(item->c_str(), item->GetLength()));
    // "-1" comes out as 4294967295, and Signed turns the same bits back into -1.
    return static_cast<uint32_t>(static_cast<uint64_t>(v));
}

int32_t body_reader::Signed(uint32_t i) const { return static_cast<int32_t>(Unsigned(i)); }

void body_reader::RequireItems(uint32_t n) const {
    if (count_ < n) {
        throw kQxErrFormat;
    }
}

void body_reader::Expect(char c) const {
    reader_->SkipBlanks();
    // The byte is used up even when it does not match, so a caller cannot try another one
    // afterwards. The cast keeps a char above 127 from comparing as negative.
    if (reader_->GetByte() != static_cast<unsigned char>(c)) {
        throw kQxErrFormat;
    }
}

// The subtype matters only for \B; a \M child is read without it.
ceq* body_reader::Slot(uint32_t boxSubtype, uint32_t sizeIndex) const { return Child("B|M", boxSubtype, sizeIndex); }

ceq* body_reader::Variable(uint32_t sizeIndex) const { return Child("V", 0, sizeIndex); }

namespace {

// Compares whole words with the backslash left off: "B|M" accepts \B and \M but not \BM.
bool Accepts(const char* words, std::string_view word) {
    std::string_view list(words);
    while (!list.empty()) {
        const size_t bar = list.find('|');
        const std::string_view one = list.substr(0, bar);
        // The length test comes first, which also keeps word[0] from being read on an empty word.
        if (word.size() == one.size() + 1 && word[0] == '\\' && word.substr(1) == one) {
            return true;
        }
        if (bar == std::string_view::npos) {
            break;
        }
        list.remove_prefix(bar + 1);
    }
    return false;
}

// \B and \V are absent because Child reads them by calls of their own. A new word needs an entry
// here as well as in the caller's list; without one Child throws.
const ceqn_element* HandlerOfWord(std::string_view word) {
    if (word == "\\M") {
        return GetElementHandlerForKind(ceq::kMultiBox);
    }
    if (word == "\\A") {
        return GetElementHandlerForKind(ceq::kAccent);
    }
    if (word == "\\I") {
        return GetElementHandlerForKind(ceq::kIntegral);
    }
    if (word == "\\L") {
        return GetElementHandlerForKind(ceq::kLargeOp);
    }
    if (word == "\\VS") {
        return GetElementHandlerForKind(ceq::kWideSymbol);
    }
    if (word == "\\R") {
        return GetElementHandlerForKind(ceq::kRowBox);
    }
    return nullptr;
}

}  // namespace

// Checks the word against the list before reading anything more, then picks the reader for it. The
// result is one unlinked node, never null, which the caller has to attach or delete.
ceq* body_reader::Child(const char* words, uint32_t boxSubtype, uint32_t sizeIndex) const {
    std::string word;
    reader_->ReadControlWord(word);
    if (!Accepts(words, word)) {
        throw kQxErrFormat;
    }
    ceq* node = nullptr;
    if (word == "\\B") {
        node = celem_box::ReadBox(reader_, boxSubtype, sizeIndex);
    } else if (word == "\\V") {
        if (ceqn_import_mgr::element_reader read = ceqn_import_mgr::FindElementReader("\\V", 2)) {
            node = read(reader_, sizeIndex);
        }
    } else if (const ceqn_element* handler = HandlerOfWord(word)) {
        node = handler->ReadElement(reader_, sizeIndex);
    }
    if (node == nullptr) {
        throw kQxErrFormat;
    }
    if (node->next != nullptr || node->previous != nullptr) {
        // A slot is one node; a reader that gave a list is not a slot reader.
        while (node->previous != nullptr) {
            // Back to the head first, so that nodes before the returned one are freed too.
            node = node->previous;
        }
        while (node != nullptr) {
            // Saved before the node is deleted, as its link is gone afterwards.
            ceq* next = node->next;
            ceq::DeleteTree(node);
            node = next;
        }
        throw kQxErrFormat;
    }
    return node;
}

// ---- Writing ----

namespace {

// Closes the list begun by Open and writes the body; without a writer the braces stay empty. The
// node must not be null, which each caller tests first.
ceq* Finish(ceqn_export_mgr* writer, mystring* out, ceq* node) {
    out->AppendChar(')');
    out->AppendChar('{');
    if (writer != nullptr) {
        writer->WriteChildren(out, node);
    }
    out->AppendChar('}');
    return node->next;
}

// Leaves the parenthesis open, so that a caller can add parameters, each with its own leading
// comma, before Finish.
void Open(mystring* out, const ceq* node) {
    out->AppendChar('(');
    out->AppendUInt(node->subtype);
}

}  // namespace

// For subtype 12, align 2 starts the text with (12,2){ and align 0 with (12){.
ceq* WriteWithOptionalAlign(ceqn_export_mgr* writer, mystring* out, ceq* node) {
    if (node == nullptr || out == nullptr) {
        return node != nullptr ? node->next : nullptr;
    }
    Open(out, node);
    if (const cinfo_align* info = AlignInfo(node); info != nullptr && info->align != 0) {
        out->AppendChar(',');
        out->AppendUInt(info->align);
    }
    return Finish(writer, out, node);
}

ceq* WriteFence(ceqn_export_mgr* writer, mystring* out, ceq* node) {
    if (node == nullptr || out == nullptr) {
        return node != nullptr ? node->next : nullptr;
    }
    const cinfo_align* info = AlignInfo(node);
    Open(out, node);
    out->AppendChar(',');
    // Written even when 0, so that a value after it stays the third item: mode 0 and value 7 give
    // (n,0,7).
    out->AppendUInt(info != nullptr ? info->mode : 0);
    if (info != nullptr && info->value != 0) {
        out->AppendChar(',');
        out->AppendInt(info->value);
    }
    return Finish(writer, out, node);
}

ceq* WriteScript(ceqn_export_mgr* writer, mystring* out, ceq* node) {
    if (node == nullptr || out == nullptr) {
        return node != nullptr ? node->next : nullptr;
    }
    const cinfo_align* info = AlignInfo(node);
    Open(out, node);
    if (info != nullptr && info->mode != 0) {
        out->AppendChar(',');
        out->AppendUInt(info->mode);
        // Only mode 5 carries a value, and then also a value of 0: (15,5,0), but (15,3) for mode
        // 3.
        if (info->mode == 5) {
            out->AppendChar(',');
            out->AppendInt(info->value);
        }
    }
    return Finish(writer, out, node);
}

ceq* WriteWithAlign(ceqn_export_mgr* writer, mystring* out, ceq* node) {
    if (node == nullptr || out == nullptr) {
        return node != nullptr ? node->next : nullptr;
    }
    const cinfo_align* info = AlignInfo(node);
    Open(out, node);
    out->AppendChar(',');
    // A missing record is written as 0, so the list has two items for every node.
    out->AppendUInt(info != nullptr ? info->align : 0);
    return Finish(writer, out, node);
}

ceq* WriteSubtypeOnly(ceqn_export_mgr* writer, mystring* out, ceq* node) {
    if (node == nullptr || out == nullptr) {
        return node != nullptr ? node->next : nullptr;
    }
    Open(out, node);
    return Finish(writer, out, node);
}

}  // namespace tmpl
