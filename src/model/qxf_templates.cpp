#include "model/qxf_templates.h"

#include <string_view>

#include "foundation/myclassarray.h"
#include "foundation/mystring.h"
#include "foundation/myvm.h"
#include "model/ceq.h"
#include "model/ceqn.h"
#include "model/element.h"
#include "model/qxf_reader.h"
#include "model/qxf_tokens.h"

namespace {

// The block positions a template takes: size (0x2), spacing class (0x8) and colour (0x800), besides the nudges.
constexpr uint32_t kTemplateReadMask = ceq::kFlagOwnSize | ceq::kFlagOwnSpacingClass | ceq::kFlagOwnColor;

}  // namespace

void RegisterTemplateReader() {
    static const bool registered = ceqn_import_mgr::RegisterElementReader("\\T", &ReadTemplateElement);
    (void)registered;
}

ceq* ReadTemplateElement(ceqn_import_mgr* reader, uint32_t size) {
    if (reader == nullptr) {
        return nullptr;
    }
    ceq_attrib attrib;
    reader->SkipBlanks();
    if (reader->PeekByte() == '[') {
        reader->ReadAttributes(attrib, kTemplateReadMask);
    }
    myclassarray<mystring> params;
    reader->ReadList('(', ')', params);
    int64_t number = -1;
    try {
        const mystring* item = params.Get(0);
        number = item != nullptr ? qxf::ItemToInt64(std::string_view(item->c_str(), item->GetLength())) : -1;
    } catch (uint32_t code) {
        throw code == kQxErrBadNumber ? kQxErrFormat : code;
    }
    const ceqn_element* handler =
        number >= 0 && number < kTemplateHandlerCount ? ceqn::GetTemplateHandler(static_cast<uint32_t>(number)) : nullptr;
    if (handler == nullptr) {
        // A template this program does not know: its body goes with it, or its slots would land in the
        // enclosing box and its closing brace would end that box early.
        reader->SkipBlanks();
        if (reader->PeekByte() == '{') {
            reader->SkipGroup('{', '}');
        }
        return nullptr;
    }
    ceq* node = nullptr;
    try {
        node = handler->ReadTemplate(reader, &params, size);
    } catch (uint32_t code) {
        throw code == kQxErrBadNumber ? kQxErrFormat : code;
    }
    if (node == nullptr) {
        throw kQxErrFormat;
    }
    node->nudge.x = attrib.nudgeX;
    node->nudge.y = attrib.nudgeY;
    if ((attrib.mask & ceq::kFlagOwnSize) != 0) {
        node->size = attrib.sizeIndex;
        node->flags |= ceq::kFlagOwnSize;
    } else {
        node->size = size;
        node->flags &= ~ceq::kFlagOwnSize;
    }
    // A class of its own (a sized bar that is a relation); a file without it keeps the template's own spacing.
    if ((attrib.mask & ceq::kFlagOwnSpacingClass) != 0) {
        node->spacingClass = attrib.spacingClass;
        node->flags |= ceq::kFlagOwnSpacingClass;
    } else {
        node->spacingClass = 0;
        node->flags &= ~ceq::kFlagOwnSpacingClass;
    }
    if ((attrib.mask & ceq::kFlagOwnColor) != 0) {
        node->color = attrib.color;
        node->flags |= ceq::kFlagOwnColor;
    } else {
        node->flags &= ~ceq::kFlagOwnColor;
    }
    return node;
}
