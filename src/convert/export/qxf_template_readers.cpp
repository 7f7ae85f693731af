// Template readers of the QXF parser: fences, horizontal fences, middle fences, fractions, two-slot accents,
// roots, scripts, integrals, large operators, long arrows and under/over decorations.
//
// Every reader follows one frame: split the slot group into commands, check their number, read the symbol
// command, build the element, attach it to the container BEFORE any slot is read, take the style record from the
// group's last command, then read the slots one after another through ReadContent, stopping at the first that
// fails. A failure therefore leaves the element attached and partly filled; the caller abandons the whole tree.
// Nesting is bounded by ReadContent's depth limit, which every slot passes through.
#include "convert/export/qxf_template_readers.h"

#include "convert/export/qxf_parser.h"
#include "convert/tree/ml_accent.h"
#include "convert/tree/ml_arrow.h"
#include "convert/tree/ml_error.h"
#include "convert/tree/ml_fence.h"
#include "convert/tree/ml_fraction.h"
#include "convert/tree/ml_integral.h"
#include "convert/tree/ml_largeop.h"
#include "convert/tree/ml_root.h"
#include "convert/tree/ml_script.h"
#include "convert/tree/ml_strike.h"
#include "convert/tree/ml_underover.h"

namespace qxf_template_detail {

namespace {
thread_local std::vector<std::unique_ptr<ReaderScratch::Level>> tLevels;
thread_local size_t tDepth = 0;
}  // namespace

ReaderScratch::Level& ReaderScratch::Acquire() {
    if (tDepth == tLevels.size()) {
        tLevels.push_back(std::make_unique<Level>());
    }
    return *tLevels[tDepth++];
}

void ReaderScratch::Release() { --tDepth; }

bool AttachAndRead(CMlQxfParser& parser, const QxfTemplateCall& call, const Commands& commands, CMlBase* element,
                   std::initializer_list<SlotRead> slots) {
    call.Container->AddChild(element);
    if (!commands.empty()) {
        CMlAttribute style;
        parser.ReadSymbolAttribute(commands.back().Info, call.Options, style);
        element->SetStyle(style);
    }
    for (const SlotRead& slot : slots) {
        if (!parser.ReadContent(slot.Command, slot.Box)) {
            return false;
        }
    }
    return true;
}

bool AttachAndReadLeading(CMlQxfParser& parser, const QxfTemplateCall& call, const Commands& commands,
                          CMlBase* element, size_t count, CMlBox* first, CMlBox* second, CMlBox* third) {
    switch (count) {
    case 1:
        return AttachAndRead(parser, call, commands, element, {{commands[0].Text, first}});
    case 2:
        return AttachAndRead(parser, call, commands, element, {{commands[0].Text, first}, {commands[1].Text, second}});
    default:
        return AttachAndRead(parser, call, commands, element,
                             {{commands[0].Text, first}, {commands[1].Text, second}, {commands[2].Text, third}});
    }
}

bool ReadSymbolCode(const CMlQxfParser& parser, const QxfCommand& command, std::string_view requiredName,
                    size_t minItems, const char* reader, std::vector<std::string_view>& items) {
    if (!requiredName.empty() && command.Info.Name != requiredName) {
        parser.Fail(MlErrIllegalQxf, reader);
        return false;
    }
    CMlQxfParser::SplitParametersInto(command.Info.Parameters, items);
    if (items.size() < minItems) {
        parser.Fail(MlErrIllegalQxf, reader);
        return false;
    }
    return true;
}

bool ReaderScratch::SplitWithSymbol(const CMlQxfParser& parser, std::string_view body, size_t slots,
                                    std::string_view symbolName, size_t minItems, const char* at) {
    return SplitAtLeast(parser, body, slots + 1, at) &&
           ReadSymbolCode(parser, commands[slots], symbolName, minItems, at, items);
}

}  // namespace qxf_template_detail

using qxf_template_detail::AttachAndRead;
using qxf_template_detail::AttachAndReadLeading;
using qxf_template_detail::Commands;
using qxf_template_detail::Make;
using qxf_template_detail::ReaderScratch;
using qxf_template_detail::ReadSymbolCode;

// ---------------------------------------------------------------------------------------------------------------
// Fences, horizontal fences, middle fences

bool CMlQxfParser::ReadFence(const QxfTemplateCall& call) {
    static constexpr const char* kAt = "ReadFence";
    ReaderScratch scratch;
    scratch.Split(call.Body);
    const Commands& commands = scratch.commands;
    std::vector<std::string_view>& items = scratch.items;
    const size_t needed = call.Number == 0 ? 3 : 2;
    if (commands.size() < needed) {
        Fail(MlErrIllegalQxf, kAt);
        return false;
    }
    // Any command whose first parameter is a number serves as a delimiter; its name plays no part.
    int32_t open = -1;
    int32_t close = -1;
    if (call.Number != 2) {
        if (!ReadSymbolCode(*this, commands[1], {}, 1, kAt, items)) {
            return false;
        }
        open = ReadInt(items[0]);
    }
    if (call.Number != 1) {
        if (!ReadSymbolCode(*this, commands[call.Number == 0 ? 2 : 1], {}, 1, kAt, items)) {
            return false;
        }
        close = ReadInt(items[0]);
    }
    auto* fence = Make<CMlFence>(*this, kAt, call.Number, open, close);
    if (fence == nullptr) {
        return false;
    }
    // A fence of a fixed height (alignment mode 5) keeps its height level in every copy; the other modes follow
    // the content, as every copy's fence does.
    const std::vector<std::string_view>& parameters = *call.Parameters;
    if (parameters.size() > 2 && ReadInt(parameters[1]) == CMlFence::kFixedHeightMode) {
        fence->SetFixedHeight(ReadInt(parameters[2]));
    }
    // Its class of its own, where it has one (a sized bar that is a relation).
    CMlAttribute block;
    ReadAttribute(call.Options, block, &fence->SpacingClass);
    return AttachAndRead(*this, call, commands, fence, {{commands[0].Text, fence->GetContent()}});
}

bool CMlQxfParser::ReadUpperLowerHorizontal(const QxfTemplateCall& call) {
    static constexpr const char* kAt = "ReadUpperLowerHorizontal";
    ReaderScratch scratch;
    if (!scratch.SplitWithSymbol(*this, call.Body, 2, "\\V", 1, kAt)) {
        return false;
    }
    const Commands& commands = scratch.commands;
    const std::vector<std::string_view>& items = scratch.items;
    auto* fence = Make<CMlUpperLowerHorizontal>(*this, kAt, call.Number, ReadInt(items[0]));
    if (fence == nullptr) {
        return false;
    }
    return AttachAndRead(*this, call, commands, fence,
                         {{commands[0].Text, fence->bodyBox}, {commands[1].Text, fence->labelBox}});
}

bool CMlQxfParser::ReadMid(const QxfTemplateCall& call) {
    static constexpr const char* kAt = "ReadMid";
    ReaderScratch scratch;
    if (!scratch.SplitWithSymbol(*this, call.Body, 2, "\\V", 1, kAt)) {
        return false;
    }
    const Commands& commands = scratch.commands;
    const std::vector<std::string_view>& items = scratch.items;
    auto* mid = Make<CMlMid>(*this, kAt, ReadInt(items[0]));
    if (mid == nullptr) {
        return false;
    }
    return AttachAndRead(*this, call, commands, mid, {{commands[0].Text, mid->GetLeft()}, {commands[1].Text, mid->GetRight()}});
}

// ---------------------------------------------------------------------------------------------------------------
// Fractions and two-slot accents

bool CMlQxfParser::ReadFraction(const QxfTemplateCall& call) {
    static constexpr const char* kAt = "ReadFraction";
    ReaderScratch scratch;
    if (!scratch.SplitAtLeast(*this, call.Body, 2, kAt)) {
        return false;
    }
    const Commands& commands = scratch.commands;
    int32_t symbol = -1;
    if (call.Number == 6 && GetVariantInfo().ReadsFractionSymbol && commands.size() >= 3) {
        const std::string_view parameters = commands[2].Info.Parameters;
        if (!parameters.empty()) {
            symbol = ReadInt(parameters);  // the whole group, not split at commas
        }
    }
    auto* fraction = Make<CMlFraction>(*this, kAt, call.Number, symbol);
    if (fraction == nullptr) {
        return false;
    }
    CMlBox* first = fraction->GetNumerator();
    CMlBox* second = fraction->GetDenominator();
    // The long divisions' alignment after the template number ("\T(55,1)").
    const bool division = call.Number == 13 || call.Number == 14 || call.Number == 54 || call.Number == 55 ||
                          call.Number == 60;
    if (division && call.Parameters != nullptr && call.Parameters->size() > 1) {
        fraction->SetAlign(ReadInt((*call.Parameters)[1]));
    }
    // Texts made on the Mac from version 5.10 on write the build relation's boxes as a vertical fraction does.
    const bool relationAsFraction = CreatorPlatform == 1 && CreatorVersion >= 510;
    switch (call.Number) {
    case 6:
    case 7:
    case 14:
    case 55:
        return AttachAndRead(*this, call, commands, fraction, {{commands[0].Text, second}, {commands[1].Text, first}});
    case 52:
        if (relationAsFraction) {
            return AttachAndRead(*this, call, commands, fraction, {{commands[0].Text, second}, {commands[1].Text, first}});
        }
        return AttachAndRead(*this, call, commands, fraction, {{commands[1].Text, second}, {commands[0].Text, first}});
    case 8:
    case 9:
    case 10:
        return AttachAndRead(*this, call, commands, fraction, {{commands[1].Text, second}, {commands[0].Text, first}});
    case 13:
    case 54:
    case 60:
        return AttachAndRead(*this, call, commands, fraction, {{commands[0].Text, first}});
    default:
        return AttachAndRead(*this, call, commands, fraction, {});
    }
}

bool CMlQxfParser::ReadAccent2(const QxfTemplateCall& call) {
    static constexpr const char* kAt = "ReadAccent2";
    ReaderScratch scratch;
    if (!scratch.SplitWithSymbol(*this, call.Body, 1, "\\A", 2, kAt)) {
        return false;
    }
    const Commands& commands = scratch.commands;
    const std::vector<std::string_view>& items = scratch.items;
    const int32_t position = ReadInt(items[0]);
    const int32_t kind = ReadInt(items[1]);
    if (position == 4) {  // a line through the content
        auto* through = Make<CMlThrough>(*this, kAt, -1, kind);
        return through != nullptr &&
               AttachAndRead(*this, call, commands, through, {{commands[0].Text, through->contentBox}});
    }
    auto* accent = Make<CMlAccent>(*this, kAt, position, kind, -1);
    return accent != nullptr && AttachAndRead(*this, call, commands, accent, {{commands[0].Text, accent->GetContent()}});
}

// ---------------------------------------------------------------------------------------------------------------
// Roots and scripts

bool CMlQxfParser::ReadRoot(const QxfTemplateCall& call) {
    static constexpr const char* kAt = "ReadRoot";
    ReaderScratch scratch;
    scratch.Split(call.Body);
    const Commands& commands = scratch.commands;
    const bool hasIndex = call.Number == 12 || call.Number == 62;
    if (commands.size() < (hasIndex ? 2u : 1u)) {
        Fail(MlErrIllegalQxf, kAt);
        return false;
    }
    auto* root = Make<CMlRoot>(*this, kAt, call.Number);
    if (root == nullptr) {
        return false;
    }
    if (hasIndex) {
        return AttachAndRead(*this, call, commands, root,
                             {{commands[0].Text, root->GetRadicand()}, {commands[1].Text, root->GetIndex()}});
    }
    return AttachAndRead(*this, call, commands, root, {{commands[0].Text, root->GetRadicand()}});
}

bool CMlQxfParser::ReadScript(const QxfTemplateCall& call) {
    static constexpr const char* kAt = "ReadScript";
    ReaderScratch scratch;
    scratch.Split(call.Body);
    const Commands& commands = scratch.commands;
    auto* script = Make<CMlScript>(*this, kAt, call.Number);
    if (script == nullptr) {
        return false;
    }
    // Which of the two script boxes the kind reads: 21, 24, 27 both, 22, 25, 28 the lower, 23, 26, 29 the upper.
    const int32_t form = (call.Number - 21) % 3;
    const size_t needed = form == 0 ? 3 : 2;
    // Attached first, as for every template; a body with fewer slots than the kind reads is refused then.
    if (!AttachAndRead(*this, call, commands, script, {})) {
        return false;
    }
    if (commands.size() < needed) {
        Fail(MlErrIllegalQxf, kAt);
        return false;
    }
    if (!ReadContent(commands[0].Text, script->GetBase())) {
        return false;
    }
    if (form == 0) {
        return ReadContent(commands[1].Text, script->GetLower()) && ReadContent(commands[2].Text, script->GetUpper());
    }
    return ReadContent(commands[1].Text, form == 1 ? script->GetLower() : script->GetUpper());
}

// ---------------------------------------------------------------------------------------------------------------
// Integrals, large operators, long arrows

bool CMlQxfParser::ReadIntegral(const QxfTemplateCall& call) {
    static constexpr const char* kAt = "ReadIntegral";
    ReaderScratch scratch;
    scratch.Split(call.Body);
    const Commands& commands = scratch.commands;
    std::vector<std::string_view>& items = scratch.items;
    const size_t slots = call.Number == 30 ? 1 : (call.Number == 32 || call.Number == 34) ? 3 : 2;
    if (commands.size() < 2 || commands.size() < slots + 1) {
        Fail(MlErrIllegalQxf, kAt);
        return false;
    }
    const QxfCommandInfo& info = commands[slots].Info;
    uint8_t signForm = 0;
    if (info.Name == "\\I") {
        signForm = 1;
    } else if (info.Name != "\\V") {
        Fail(MlErrIllegalQxf, kAt);
        return false;
    }
    SplitParametersInto(info.Parameters, items);
    if (items.size() < 2) {
        Fail(MlErrIllegalQxf, kAt);
        return false;
    }
    auto* integral = Make<CMlIntegral>(*this, kAt, call.Number, signForm, ReadInt(items[0]), ReadInt(items[1]));
    if (integral == nullptr) {
        return false;
    }
    return AttachAndReadLeading(*this, call, commands, integral, slots, integral->GetIntegrand(),
                                integral->GetLowerLimit(), integral->GetUpperLimit());
}

bool CMlQxfParser::ReadSum(const QxfTemplateCall& call) {
    static constexpr const char* kAt = "ReadSum";
    ReaderScratch scratch;
    scratch.Split(call.Body);
    const Commands& commands = scratch.commands;
    std::vector<std::string_view>& items = scratch.items;
    const size_t slots = call.Number == 35 ? 1 : (call.Number == 37 || call.Number == 39) ? 3 : 2;
    if (commands.size() < slots + 1) {
        Fail(MlErrIllegalQxf, kAt);
        return false;
    }
    // The operator command only has to begin with "\L"; an attribute group may stand before its parameters.
    const std::string_view command = commands[slots].Text;
    if (command.size() < 2 || command.substr(0, 2) != "\\L") {
        Fail(MlErrIllegalQxf, kAt);
        return false;
    }
    size_t pos = 2;
    SkipGroup(0, command, pos);
    SplitParametersInto(GetGroup(1, command, pos), items);
    if (items.size() < 2) {
        Fail(MlErrIllegalQxf, kAt);
        return false;
    }
    auto* sum = Make<CMlSum>(*this, kAt, call.Number, ReadInt(items[0]));
    if (sum == nullptr) {
        return false;
    }
    return AttachAndReadLeading(*this, call, commands, sum, slots, sum->GetOperand(), sum->GetLowerLimit(),
                                sum->GetUpperLimit());
}

bool CMlQxfParser::ReadLongArrow(const QxfTemplateCall& call) {
    static constexpr const char* kAt = "ReadLongArrow";
    const size_t slots = call.Number == 40 ? 2 : 1;
    ReaderScratch scratch;
    if (!scratch.SplitWithSymbol(*this, call.Body, slots, "\\V", 1, kAt)) {
        return false;
    }
    const Commands& commands = scratch.commands;
    const std::vector<std::string_view>& items = scratch.items;
    auto* arrow = Make<CMlLongArrow>(*this, kAt, call.Number, ReadInt(items[0]));
    if (arrow == nullptr) {
        return false;
    }
    if (call.Number == 40) {
        return AttachAndRead(*this, call, commands, arrow,
                             {{commands[0].Text, arrow->underBox}, {commands[1].Text, arrow->overBox}});
    }
    return AttachAndRead(*this, call, commands, arrow,
                         {{commands[0].Text, call.Number == 41 ? arrow->underBox : arrow->overBox}});
}

// ---------------------------------------------------------------------------------------------------------------
// Under and over decorations

bool CMlQxfParser::ReadUnderOver(const QxfTemplateCall& call) {
    static constexpr const char* kAt = "ReadUnderOver";
    ReaderScratch scratch;
    if (!scratch.SplitWithSymbol(*this, call.Body, 1, "\\V", 1, kAt)) {
        return false;
    }
    const Commands& commands = scratch.commands;
    const std::vector<std::string_view>& items = scratch.items;
    // Every pairing of template and decoration is kept; the element's writers decide what each becomes.
    auto* decoration = Make<CMlUnderOver>(*this, kAt, call.Number, ReadInt(items[0]));
    if (decoration == nullptr) {
        return false;
    }
    return AttachAndRead(*this, call, commands, decoration, {{commands[0].Text, decoration->Box}});
}
