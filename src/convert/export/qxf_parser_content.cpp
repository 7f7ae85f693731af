// The content reader: commands of a content text dispatched to the element readers, attached scripts grouped
// with their base, template numbers dispatched by family, and the two slot templates.
#include <algorithm>
#include <new>
#include <string>

#include "convert/export/qxf_parser.h"
#include "convert/tree/ml_error.h"
#include "convert/tree/ml_format.h"
#include "convert/tree/ml_row_marks.h"
#include "convert/tree/ml_row_slot.h"

namespace {

constexpr const char* kUnsupported = "The QXF command is not supported. Ignored.";

// Keeps the nesting level of ReadContent for the duration of one call.
class DepthGuard {
public:
    explicit DepthGuard(int32_t& depth) : depth_(depth) { ++depth_; }
    ~DepthGuard() { --depth_; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;

private:
    int32_t& depth_;
};

void Append(std::string& out, std::string_view item) { out.append(item.data(), item.size()); }

}  // namespace

const std::vector<QxfTemplateFamily>& QxfTemplateFamilies() {
    static const std::vector<QxfTemplateFamily> families = {
        {"fence", {0, 1, 2, -1}, &CMlQxfParser::ReadFence},
        {"horizontal fence", {3, 4, -1}, &CMlQxfParser::ReadUpperLowerHorizontal},
        {"middle fence", {5, -1}, &CMlQxfParser::ReadMid},
        {"fraction", {6, 7, 8, 9, 10, 13, 14, 52, 54, 55, 60, -1}, &CMlQxfParser::ReadFraction},
        {"root", {11, 12, 61, 62, -1}, &CMlQxfParser::ReadRoot},
        {"script", {21, 22, 23, 24, 25, 26, 27, 28, 29, -1}, &CMlQxfParser::ReadScript},
        {"integral", {30, 31, 32, 33, 34, -1}, &CMlQxfParser::ReadIntegral},
        {"large operator", {35, 36, 37, 38, 39, -1}, &CMlQxfParser::ReadSum},
        {"long arrow", {40, 41, 42, -1}, &CMlQxfParser::ReadLongArrow},
        {"under and over", {43, 44, 45, 46, -1}, &CMlQxfParser::ReadUnderOver},
        {"matrix", {47, -1}, &CMlQxfParser::ReadMatrix},
        {"accent", {48, 49, 50, -1}, &CMlQxfParser::ReadAccent2},
        {"wide accent", {53, -1}, &CMlQxfParser::ReadWide},
        {"strike-through", {56, -1}, &CMlQxfParser::ReadNegate},
        {"framed box", {57, -1}, &CMlQxfParser::ReadTempBox},
    };
    return families;
}

// Whether the command is a "\T" template; when it is, its template number. An empty parameter list is error 3.
bool CMlQxfParser::TemplateNumberOf(const QxfCommandInfo& info, bool& isTemplate, int32_t& number) const {
    isTemplate = false;
    number = 0;
    if (info.Name != "\\T") {
        return true;
    }
    if (info.Parameters.empty()) {
        Fail(MlErrIllegalQxf, "ReadContent");
        return false;
    }
    isTemplate = true;
    number = ReadInt(info.Parameters);  // the first parameter: reading stops at its comma
    return true;
}

bool CMlQxfParser::ReadContent(std::string_view text, CMlTemplate* container) {
    DepthGuard guard(depth_);
    if (depth_ > kMaxContentDepth) {
        Fail(MlErrIllegalQxf, "ReadContent");
        return false;
    }
    // Each level keeps its list for the next content read at that level; deeper levels use their own.
    std::vector<QxfCommand>& items = levelCommands_[static_cast<size_t>(depth_)];
    SplitCommandsInto(text, items);
    int32_t strut = 0;
    size_t i = 0;
    while (i < items.size()) {
        const std::string_view item = items[i].Text;
        const QxfCommandInfo& command = items[i].Info;
        if (item == "&") {
            if (!ReadAlign(container)) {
                return false;
            }
            ++i;
            continue;
        }
        if (item == "#" || item == "|") {
            ++i;
            continue;
        }

        // The script group around this item.
        bool isTemplate = false;
        int32_t number = 0;
        if (!TemplateNumberOf(command, isTemplate, number)) {
            return false;
        }
        std::string base;
        std::string pre;
        std::string post;
        int32_t preCount = 0;
        int32_t postCount = 0;
        size_t next = i + 1;
        if (isTemplate && number >= 18 && number <= 20) {
            Append(pre, item);
            preCount = 1;
            bool baseTaken = false;
            for (; next < items.size(); ++next) {
                bool nextIsTemplate = false;
                int32_t nextNumber = 0;
                if (!TemplateNumberOf(items[next].Info, nextIsTemplate, nextNumber)) {
                    return false;
                }
                if (!baseTaken && postCount == 0 && nextIsTemplate && nextNumber >= 18 && nextNumber <= 20) {
                    Append(pre, items[next].Text);
                    ++preCount;
                } else if (nextIsTemplate && nextNumber >= 15 && nextNumber <= 17) {
                    Append(post, items[next].Text);
                    ++postCount;
                } else if (!baseTaken && postCount == 0) {
                    Append(base, items[next].Text);
                    baseTaken = true;
                } else {
                    break;
                }
            }
        } else {
            for (; next < items.size(); ++next) {
                bool nextIsTemplate = false;
                int32_t nextNumber = 0;
                if (!TemplateNumberOf(items[next].Info, nextIsTemplate, nextNumber)) {
                    return false;
                }
                if (!nextIsTemplate || nextNumber < 15 || nextNumber > 17) {
                    break;
                }
                Append(post, items[next].Text);
                ++postCount;
            }
            if (postCount > 0) {
                Append(base, item);
            }
        }
        if (preCount > 0 || postCount > 0) {
            if (!ReadMultiScript(base, std::string_view(), pre, post, container)) {
                return false;
            }
            i = next;
            continue;
        }

        // A single command.
        const std::string_view name = command.Name;
        bool ok = true;
        if (name == "\\T") {
            ok = ReadTemplate(command.Parameters, command.Options, command.Body, container);
        } else if (name == "\\B") {
            ok = ReadBox(command.Body, container);
        } else if (name == "\\M") {
            ok = ReadMultiBox(command.Parameters, command.Body, container);
        } else if (name == "\\A") {
            ok = ReadAccent(command.Options, command.Parameters, command.Body, container);
        } else if (name == "\\C") {
            ok = ReadCharacter(command.Options, command.Parameters, strut, container);
            strut = 0;
        } else if (name == "\\W") {
            ok = ReadDoubleByteCharacter(command.Options, command.Parameters, strut, container);
        } else if (name == "\\S") {
            ok = ReadSymbol(command.Options, command.Parameters, strut, container);
            strut = 0;
        } else if (name == "\\u") {
            ok = ReadUnicode(command.Options, command.Parameters, strut, container);
            strut = 0;
        } else if (name == "\\SP") {
            ok = ReadSpace(command.Parameters, container);
        } else if (name == "\\MS") {
            strut = 1;
        } else if (name == "\\MSA") {
            strut = 2;
        } else if (name == "\\MSD") {
            strut = 3;
        } else if (name == "\\MSH") {
            const int32_t height = ReadInt(command.Parameters);
            if (height >= 3 && height <= 5) {
                strut = height + 1;
            }
        } else {
            if (GetVariantInfo().CommentForUnsupported && warningComment_) {
                auto* comment = new (std::nothrow) CMlComment(std::string(kUnsupported) + " : " + std::string(name));
                if (comment == nullptr) {
                    Fail(MlErrMemory, "ReadContent");
                    return false;
                }
                container->AddChild(comment);
            }
            MlReportWarning(kUnsupported, std::string(name));
        }
        if (!ok) {
            return false;
        }
        ++i;
    }
    return true;
}

bool CMlQxfParser::ReadTemplate(std::string_view parameters, std::string_view options, std::string_view body,
                                CMlTemplate* container) {
    const QxfVariantInfo& info = GetVariantInfo();
    // Each level keeps its list, as the content reader does: the template's slots read deeper levels.
    std::vector<std::string_view>& items = levelItems_[static_cast<size_t>(std::clamp(depth_, 0, kMaxContentDepth))];
    SplitParametersInto(parameters, items);
    if (items.empty()) {
        MlReportError(MlErrIllegalQxf, info.ParameterSizeLocation);
        return false;
    }
    int32_t number = ReadInt(items[0]);
    if (info.MapsTemplateVariants) {
        number = number == 60 ? 54 : number == 61 ? 11 : number == 62 ? 12 : number;
    }
    if (number == 58 || number == 59) {
        return ReadSlot(number, options, body, container);
    }
    if (number == 63 && info.CentreArrowWarning) {
        MlReportWarning("The center arrow is not converted", Location("ReadTemplate"));
        return true;
    }
    for (const QxfTemplateFamily& family : QxfTemplateFamilies()) {
        bool member = false;
        for (int16_t n : family.Numbers) {
            if (n < 0) {
                break;
            }
            if (n == number) {
                member = true;
                break;
            }
        }
        if (!member) {
            continue;
        }
        if (number == 47 && items.size() < 5) {
            MlReportError(MlErrIllegalQxf, info.MatrixSizeLocation);
            return false;
        }
        if (family.Reader == nullptr) {
            Fail(MlErrIllegalQxf, "ReadTemplate");
            return false;
        }
        const QxfTemplateCall call{number, options, &items, body, container};
        return (this->*family.Reader)(call);
    }
    // Scripts outside a script group, the equation template, numbers without a template kind.
    MlReportWarning(kUnsupported, Location("ReadTemplate - Unknown Template"));
    return true;
}

bool CMlQxfParser::ReadSlot(int32_t number, std::string_view options, std::string_view body,
                            CMlTemplate* container) {
    const std::vector<std::string_view> commands = SplitCommands(body);
    if (commands.empty()) {
        Fail(MlErrIllegalQxf, "ReadSlot");
        return false;
    }
    auto* slot = new (std::nothrow) CMlSlot(number);
    if (slot == nullptr) {
        Fail(MlErrMemory, "ReadSlot");
        return false;
    }
    container->AddChild(slot);
    CMlAttribute style;
    ReadSymbolAttribute(commands.back(), options, style);
    slot->SetStyle(style);
    return ReadContent(commands.front(), slot->Box);
}
