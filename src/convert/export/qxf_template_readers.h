// Shared steps of the QXF template readers (the readers themselves are members of CMlQxfParser).
#pragma once

#include <initializer_list>
#include <new>
#include <string_view>
#include <vector>

#include "convert/export/qxf_parser.h"
#include "convert/tree/ml_error.h"
#include "convert/tree/ml_row_box.h"

namespace qxf_template_detail {

using Commands = std::vector<std::string_view>;

// One slot of an element: the command to read and the box it fills.
struct SlotRead {
    std::string_view Command;
    CMlBox* Box;
};

// Attaches the element to the call's container, gives it the style of the slot group's last command (with the
// nudges of the template's own attribute block where the variant reads them) and reads the slots in order,
// stopping at the first that fails.
bool AttachAndRead(CMlQxfParser& parser, const QxfTemplateCall& call, const Commands& commands, CMlBase* element,
                   std::initializer_list<SlotRead> slots);

// Splits a symbol command and its parameters; false with error 3 at the reader when a required name differs or
// fewer than minItems parameters stand there. A command the analyser refuses has reported itself.
bool ReadSymbolCode(const CMlQxfParser& parser, std::string_view command, std::string_view requiredName,
                    size_t minItems, const char* reader, std::vector<std::string_view>& items);

// A new element, or null after error 1 at the reader.
template <typename T, typename... Args>
T* Make(const CMlQxfParser& parser, const char* reader, Args... args) {
    T* element = new (std::nothrow) T(args...);
    if (element == nullptr) {
        parser.Fail(MlErrMemory, reader);
    }
    return element;
}

}  // namespace qxf_template_detail
