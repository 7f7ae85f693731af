// Shared steps of the QXF template readers (the readers themselves are members of CMlQxfParser).
#pragma once

#include <initializer_list>
#include <memory>
#include <new>
#include <string_view>
#include <vector>

#include "convert/export/qxf_parser.h"
#include "convert/tree/ml_error.h"
#include "convert/tree/ml_row_box.h"

namespace qxf_template_detail {

using Commands = std::vector<QxfCommand>;

// The command and parameter lists of one template reader call. Readers nest through the slots they read, so
// each nesting level has its own pair, kept from one call to the next to reuse its storage (conversions run one
// at a time on one thread).
class ReaderScratch {
public:
    struct Level {
        Commands commands;
        std::vector<std::string_view> items;
    };

private:
    static Level& Acquire();
    static void Release();

    Level& level_;

public:
    ReaderScratch() : level_(Acquire()), commands(level_.commands), items(level_.items) {}
    ~ReaderScratch() { Release(); }
    ReaderScratch(const ReaderScratch&) = delete;
    ReaderScratch& operator=(const ReaderScratch&) = delete;

    // Splits the slot group into the level's command list.
    void Split(std::string_view body) { CMlQxfParser::SplitCommandsInto(body, commands); }
    // Splits the slot group and asks for at least the given number of commands; fewer is error 3 at the reader.
    bool SplitAtLeast(const CMlQxfParser& parser, std::string_view body, size_t needed, const char* at) {
        Split(body);
        if (commands.size() < needed) {
            parser.Fail(MlErrIllegalQxf, at);
            return false;
        }
        return true;
    }
    // Splits the slot group and asks for the given number of slot commands followed by a symbol command named
    // symbolName with at least minItems parameters, which are left in items; anything less is error 3 at the reader.
    bool SplitWithSymbol(const CMlQxfParser& parser, std::string_view body, size_t slots, std::string_view symbolName,
                         size_t minItems, const char* at);

    Commands& commands;
    std::vector<std::string_view>& items;
};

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

// Reads the first count slot commands (1, 2, or 3 for any larger count) into first, second and third in order,
// after attaching the element as AttachAndRead does.
bool AttachAndReadLeading(CMlQxfParser& parser, const QxfTemplateCall& call, const Commands& commands,
                          CMlBase* element, size_t count, CMlBox* first, CMlBox* second, CMlBox* third);

// The parameters of a symbol command; false with error 3 at the reader when a required name differs or fewer
// than minItems parameters stand there.
bool ReadSymbolCode(const CMlQxfParser& parser, const QxfCommand& command, std::string_view requiredName,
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
