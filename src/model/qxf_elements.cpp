// The reader's element dispatch for the content of an equation: which handler reads each element word, and the
// readers of "\V" and "\A".
#include "model/qxf_elements.h"

#include <string>
#include <vector>

#include "elements/celem_accent.h"
#include "elements/celem_align.h"
#include "elements/celem_box.h"
#include "elements/celem_char.h"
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
#include "foundation/helpers.h"
#include "foundation/myclassarray.h"
#include "foundation/mystring.h"
#include "foundation/myvm.h"
#include "model/ceq.h"
#include "model/ceqn.h"
#include "model/info.h"
#include "model/qxf_reader.h"
#include "model/qxf_tokens.h"
#include "model/qxf_writer.h"
#include "stretchy/fence.h"

namespace {

// Inclusive bound: subtype 68 still reaches a handler, while 69 ends in the unsupported message.
constexpr uint32_t kLastReadableVariable = 68;
constexpr int64_t kFallbackWritten = 0xFFFFFFFFll;  // how the fallback fence's subtype is written

// Turns a handler's shared instance into a plain function pointer, so that every handler class
// fits the one element_reader signature of the table below.
template <class Handler>
ceq* ReadWith(ceqn_import_mgr* reader, uint32_t size) {
    return Handler::instance.ReadElement(reader, size);
}

template <uint32_t Form>
ceq* ReadForm(ceqn_import_mgr* reader, uint32_t size) {
    return celem_char::instance.ReadCharacters(reader, Form, size);
}

// The tests run from left to right: null is ruled out before the kind is read, and info before its
// class is asked. Only the given node is looked at, not its siblings.
bool IsCharWithRecord(const ceq* node) {
    return node != nullptr && node->kind == ceq::kChar && node->info != nullptr &&
           node->info->IsKindOf(cinfo_char::kClassName);
}

}  // namespace

void RegisterContentReaders() {
    // The initialiser of a function-local static runs once, on the first call, even when several
    // threads arrive together; later calls skip the table altogether.
    static const bool registered = [] {
        struct entry {
            const char* word;
            ceqn_import_mgr::element_reader reader;
        };
        // Two words may share a handler: "\MS" and "|" both go to celem_mathstrut.
        const entry entries[] = {
            {"\\M", &ReadWith<celem_multibox>},
            {"\\R", &ReadWith<celem_rowbox>},
            {"\\L", &ReadWith<celem_largeop>},
            {"\\VS", &ReadWith<celem_widesymbol>},
            {"\\I", &ReadWith<celem_integral>},
            {"\\HF", &ReadWith<celem_hfill>},
            {"\\MS", &ReadWith<celem_mathstrut>},
            {"\\MSA", &ReadWith<celem_mathstrut_ascent>},
            {"\\MSD", &ReadWith<celem_mathstrut_descent>},
            {"\\MSH", &ReadWith<celem_mathstrut_h>},
            {"\\SP", &ReadWith<celem_space>},
            {"\\LS", &ReadWith<celem_linespace>},
            {"\\VP", &ReadWith<celem_vphantom>},
            {"\\HP", &ReadWith<celem_hphantom>},
            {"\\C", &ReadForm<0>},
            {"\\u", &ReadForm<4>},
            {"\\W", &ReadForm<3>},
            {"\\S", &ReadForm<2>},
            {"\\V", &ReadVariable},
            {"\\A", &ReadAccentElement},
            {"&", &ReadWith<celem_align>},
            {"|", &ReadWith<celem_mathstrut>},
            {"#", &ReadWith<celem_tab>},
        };
        bool all = true;
        for (const entry& e : entries) {
            // The registration stands to the left of && so that it runs for each entry. With the
            // operands swapped, one failure would skip all the words after it.
            all = ceqn_import_mgr::RegisterElementReader(e.word, e.reader) && all;
        }
        return all;
    }();
    (void)registered;
}

// Reads an optional "[...]" block, then the "(...)" list whose first item picks the handler, and
// finally lays the block's attributes over the node the handler built. The caller owns the result.
// Errors leave as uint32_t codes.
ceq* ReadVariable(ceqn_import_mgr* reader, uint32_t size) {
    if (reader == nullptr) {
        return nullptr;
    }
    ceq* node = nullptr;
    try {
        ceq_attrib block;
        reader->SkipBlanks();
        if (reader->PeekByte() == '[') {
            reader->ReadAttributes(block, ceqn_export_mgr::kVariableMask);
        }
        myclassarray<mystring> params;
        reader->ReadList('(', ')', params);
        mystring* first = nullptr;
        params.GetAt(0, &first);
        // With no first item the subtype becomes -2, which matches neither the fallback nor the
        // range 0-68 and so ends in the unsupported message.
        const int64_t subtype =
            first != nullptr ? qxf::ItemToInt64(std::string_view(first->c_str(), first->GetLength())) : -2;
        // The item is parsed into 64 bits, so 4294967295 arrives as a positive number and not as
        // -1; both spellings have to be tested.
        if (subtype == -1 || subtype == kFallbackWritten) {
            node = cvariable_unknown::instance.ReadTemplate(reader, &params, size);
        } else if (subtype >= 0 && subtype <= kLastReadableVariable) {
            node = ceqn::GetVariableHandler(static_cast<uint32_t>(subtype))->ReadTemplate(reader, &params, size);
        } else {
            ShowMessageF("%s",
                         "Found a Variable template that is not supported in this version. Please use a newer "
                         "version.");
            // No node has been built yet, so there is nothing to free.
            return nullptr;
        }
        if (node == nullptr) {
            throw kQxErrOutOfMemory;
        }
        node->nudge.x = block.nudgeX;
        node->nudge.y = block.nudgeY;
        // A size in the block wins only when its flag is set; otherwise the node takes the size of
        // its surroundings.
        node->size = (block.mask & ceq::kFlagOwnSize) != 0 ? block.sizeIndex : size;
        uint32_t flags = block.mask;
        if ((block.mask & ceq::kFlagOwnStyleBits) != 0) {
            // Only the bold bit counts for a stretchy symbol.
            node->own.styleBits = block.styleBits & 1u;
            // Style bits of 2, for example, mask to 0, and the flag is cleared so that the node
            // does not claim a style of its own. Bits of 3 mask to 1 and keep the flag.
            if ((block.styleBits & 1u) == 0) {
                flags &= ~ceq::kFlagOwnStyleBits;
            }
        }
        if ((block.mask & ceq::kFlagOwnPointSize) != 0 && block.pointSize > 0.0f) {
            node->own.pointSize = block.pointSize;
        }
        if ((block.mask & ceq::kFlagOwnColor) != 0) {
            node->color = block.color;
        }
        if ((block.mask & ceq::kFlagBackground) != 0) {
            node->background = block.background;
        }
        // Merged with OR, so flags already on the node when the handler returns it survive.
        node->flags |= flags;
        return node;
    } catch (uint32_t code) {
        // Until the return above, the node belongs to this function, so an error on the way must
        // free it. A bad number is reported as a format error; other codes pass unchanged.
        ceq::DeleteTree(node);
        throw (code == kQxErrBadNumber) ? kQxErrFormat : code;
    }
}

// The accent comes first in the text and its box second, so the accent is held here until the
// content is known; each path below either attaches it or deletes it.
ceq* ReadAccentElement(ceqn_import_mgr* reader, uint32_t size) {
    if (reader == nullptr) {
        return nullptr;
    }
    ceq* accent = celem_accent::instance.ReadElement(reader, size);
    ceq* content = nullptr;
    try {
        reader->SkipBlanks();
        if (reader->PeekByte() != '{') {
            throw kQxErrFormat;
        }
        // This is the last step that can throw in the block, so content is still null in the
        // handler and only the accent needs freeing.
        content = ceq::Unwrap(celem_box::ReadBox(reader, 0, size));
    } catch (uint32_t) {
        ceq::DeleteTree(accent);
        throw;
    }
    // Tested only after the box was read, so a missing accent does not cost the content or leave
    // the box unread.
    if (accent == nullptr) {
        return content;
    }
    const uint32_t position = accent->subtype;
    // Position 3 is left out, so the default case of the switch below stands for 4 alone.
    const bool attachable = position == 0 || position == 1 || position == 2 || position == 4;
    if (attachable && IsCharWithRecord(content)) {
        switch (position) {
            case 0: ceq::AttachAccentAt0(content, accent); break;
            case 1: ceq::AttachAccentAt1(content, accent); break;
            case 2: ceq::AttachAccentAt2(content, accent); break;
            default: ceq::AttachAccentAt4(content, accent); break;
        }
    } else {
        // An accent that has no character to hang on is dropped; the content stays.
        ceq::DeleteTree(accent);
    }
    return content;
}
