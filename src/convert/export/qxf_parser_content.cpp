// The content reader: commands of a content text dispatched to the element readers, attached scripts grouped
// with their base, template numbers dispatched by family, and the two slot templates.
#include <algorithm>
#include <array>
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

// The texts of some commands of a content text, read as one text. Commands that follow each other in the text
// with nothing between them stay a part of it, whose groups the text's table of group ends answers for; others
// are copied together.
class JoinedCommands {
public:
    void Clear() {
        view_ = {};
        copy_.clear();
        copied_ = false;
    }
    void Append(std::string_view item) {
        if (copied_) {
            copy_.append(item.data(), item.size());
        } else if (view_.empty()) {
            view_ = item;
        } else if (item.data() == view_.data() + view_.size()) {
            view_ = std::string_view(view_.data(), view_.size() + item.size());
        } else {
            copy_.assign(view_.data(), view_.size());
            copy_.append(item.data(), item.size());
            copied_ = true;
        }
    }
    std::string_view Text() const { return copied_ ? std::string_view(copy_) : view_; }

private:
    std::string_view view_;
    std::string copy_;
    bool copied_ = false;
};

// The commands of a content text read as the content reader asks for them, by their index in the text: only the
// commands from the one being read to the furthest looked at are kept, so a long row needs no list of all of
// them.
class QxfCommandCursor {
public:
    QxfCommandCursor(std::string_view text, std::vector<QxfCommand>& window) : text_(text), window_(window) {
        window_.clear();
    }

    // The command at `index`, or null past the last one. The pointer holds until the next call. Written where it
    // is asked, as it is asked for every command of every row.
    [[gnu::always_inline]] const QxfCommand* At(size_t index) {
        while (index >= first_ + window_.size()) {
            // Past the last command the text is not scanned again: a row of one command asks past it twice.
            if (ended_) {
                return nullptr;
            }
            if (!CMlQxfParser::ScanCommand(text_, pos_, window_.emplace_back())) {
                window_.pop_back();
                ended_ = true;
                return nullptr;
            }
        }
        return &window_[index - first_];
    }

    // The commands before `index` are done with.
    void Pass(size_t index) {
        const size_t passed = index - first_;
        if (passed >= kKeep && passed <= window_.size()) {
            window_.erase(window_.begin(), window_.begin() + static_cast<std::ptrdiff_t>(passed));
            first_ = index;
        }
    }

private:
    static constexpr size_t kKeep = 32;
    std::string_view text_;
    std::vector<QxfCommand>& window_;
    size_t pos_ = 0;    // where the next command is scanned from
    size_t first_ = 0;  // the index of window_[0]
    bool ended_ = false; // the last command has been scanned
};

// The content reader's command names.
enum class QxfName : uint8_t { Other, T, B, M, A, C, W, S, U, SP, MS, MSA, MSD, MSH, LS };

QxfName QxfNameOf(std::string_view name) {
    if (name.size() < 2 || name[0] != '\\') {
        return QxfName::Other;
    }
    if (name.size() == 2) {
        switch (name[1]) {
        case 'T': return QxfName::T;
        case 'B': return QxfName::B;
        case 'M': return QxfName::M;
        case 'A': return QxfName::A;
        case 'C': return QxfName::C;
        case 'W': return QxfName::W;
        case 'S': return QxfName::S;
        case 'u': return QxfName::U;
        default: return QxfName::Other;
        }
    }
    if (name == "\\SP") return QxfName::SP;
    if (name == "\\MS") return QxfName::MS;
    if (name == "\\MSA") return QxfName::MSA;
    if (name == "\\MSD") return QxfName::MSD;
    if (name == "\\MSH") return QxfName::MSH;
    if (name == "\\LS") return QxfName::LS;
    return QxfName::Other;
}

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

namespace {

// The family of each template number below 64 (a number belongs to one family at most), or null.
const QxfTemplateFamily* QxfFamilyOfTemplate(int32_t number) {
    static const std::array<const QxfTemplateFamily*, 64> byNumber = [] {
        std::array<const QxfTemplateFamily*, 64> table{};
        for (const QxfTemplateFamily& family : QxfTemplateFamilies()) {
            for (int16_t n : family.Numbers) {
                if (n < 0) {
                    break;
                }
                if (n < 64 && table[static_cast<size_t>(n)] == nullptr) {
                    table[static_cast<size_t>(n)] = &family;
                }
            }
        }
        return table;
    }();
    return number >= 0 && number < 64 ? byNumber[static_cast<size_t>(number)] : nullptr;
}

}  // namespace

// Whether the command is a "\T" template; when it is, its template number. An empty parameter list is error 3.
bool CMlQxfParser::TemplateNumberOf(const QxfCommandInfo& info, bool& isTemplate, int32_t& number) const {
    isTemplate = false;
    number = 0;
    if (info.Name.size() != 2 || info.Name[0] != '\\' || info.Name[1] != 'T') {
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
    // Each level keeps its window of commands for the next content read at that level; deeper levels use their
    // own.
    QxfCommandCursor items(text, LevelList(levelCommands_, depth_));
    int32_t strut = 0;
    size_t i = 0;
    JoinedCommands base;
    JoinedCommands pre;
    JoinedCommands post;
    for (;;) {
        items.Pass(i);
        const QxfCommand* at = items.At(i);
        if (at == nullptr) {
            break;
        }
        const QxfCommand current = *at;
        const std::string_view item = current.Text;
        const QxfCommandInfo& command = current.Info;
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
        base.Clear();
        pre.Clear();
        post.Clear();
        int32_t preCount = 0;
        int32_t postCount = 0;
        size_t next = i + 1;
        if (isTemplate && number >= 18 && number <= 20) {
            pre.Append(item);
            preCount = 1;
            bool baseTaken = false;
            for (const QxfCommand* following = items.At(next); following != nullptr; following = items.At(++next)) {
                bool nextIsTemplate = false;
                int32_t nextNumber = 0;
                if (!TemplateNumberOf(following->Info, nextIsTemplate, nextNumber)) {
                    return false;
                }
                if (!baseTaken && postCount == 0 && nextIsTemplate && nextNumber >= 18 && nextNumber <= 20) {
                    pre.Append(following->Text);
                    ++preCount;
                } else if (nextIsTemplate && nextNumber >= 15 && nextNumber <= 17) {
                    post.Append(following->Text);
                    ++postCount;
                } else if (!baseTaken && postCount == 0) {
                    base.Append(following->Text);
                    baseTaken = true;
                } else {
                    break;
                }
            }
        } else {
            // A script after no base (at the start of a row) stands on an empty one.
            const bool scriptWithoutBase = isTemplate && number >= 15 && number <= 17;
            if (scriptWithoutBase) {
                post.Append(item);
                ++postCount;
            }
            for (const QxfCommand* following = items.At(next); following != nullptr; following = items.At(++next)) {
                bool nextIsTemplate = false;
                int32_t nextNumber = 0;
                if (!TemplateNumberOf(following->Info, nextIsTemplate, nextNumber)) {
                    return false;
                }
                if (!nextIsTemplate || nextNumber < 15 || nextNumber > 17) {
                    break;
                }
                post.Append(following->Text);
                ++postCount;
            }
            if (postCount > 0 && !scriptWithoutBase) {
                base.Append(item);
            }
        }
        if (preCount > 0 || postCount > 0) {
            if (!ReadMultiScript(base.Text(), std::string_view(), pre.Text(), post.Text(), container)) {
                return false;
            }
            i = next;
            continue;
        }

        // A single command.
        const std::string_view name = command.Name;
        bool ok = true;
        switch (QxfNameOf(name)) {
        case QxfName::T:
            ok = ReadTemplate(command.Parameters, command.Options, command.Body, container);
            break;
        case QxfName::B:
            ok = ReadBox(command.Body, container);
            break;
        case QxfName::M:
            ok = ReadMultiBox(command.Parameters, command.Body, container);
            break;
        case QxfName::A:
            ok = ReadAccent(command.Options, command.Parameters, command.Body, container);
            break;
        case QxfName::C:
            ok = ReadCharacter(command.Options, command.Parameters, strut, container);
            strut = 0;
            break;
        case QxfName::W:
            ok = ReadDoubleByteCharacter(command.Options, command.Parameters, strut, container);
            break;
        case QxfName::S: {
            bool taken = false;
            ok = strut != 0 || ReadPrimesAfterBase(command.Options, command.Parameters, container, taken);
            if (ok && !taken) {
                ok = ReadSymbol(command.Options, command.Parameters, strut, container);
            }
            strut = 0;
            break;
        }
        case QxfName::U:
            ok = ReadUnicode(command.Options, command.Parameters, strut, container);
            strut = 0;
            break;
        case QxfName::SP:
            ok = ReadSpace(command.Parameters, container);
            break;
        case QxfName::MS:
            strut = 1;
            break;
        case QxfName::MSA:
            strut = 2;
            break;
        case QxfName::MSD:
            strut = 3;
            break;
        case QxfName::MSH: {
            const int32_t height = ReadInt(command.Parameters);
            if (height >= 3 && height <= 5) {
                strut = height + 1;
            }
            break;
        }
        case QxfName::LS:
            ok = ReadLineSpace(command.Parameters, container);
            break;
        case QxfName::Other:
            if (GetVariantInfo().CommentForUnsupported && warningComment_) {
                auto* comment = new (std::nothrow) CMlComment(std::string(kUnsupported) + " : " + std::string(name));
                if (comment == nullptr) {
                    Fail(MlErrMemory, "ReadContent");
                    return false;
                }
                container->AddChild(comment);
            }
            MlReportWarning(kUnsupported, std::string(name));
            break;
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
    std::vector<std::string_view>& items = LevelList(levelItems_, depth_);
    SplitParametersInto(parameters, items);
    if (items.empty()) {
        MlReportError(MlErrIllegalQxf, info.ParameterSizeLocation);
        return false;
    }
    int32_t number = ReadInt(items[0]);
    if (info.MapsTemplateVariants) {
        number = number == 60 && !info.KeepsAngleDivision ? 54 : number == 61 ? 11 : number == 62 ? 12 : number;
    }
    if (number == 58 || number == 59) {
        return ReadSlot(number, options, body, container);
    }
    if (number == 63 && info.CentreArrowWarning) {
        MlReportWarning("The center arrow is not converted", Location("ReadTemplate"));
        return true;
    }
    if (const QxfTemplateFamily* found = QxfFamilyOfTemplate(number)) {
        const QxfTemplateFamily& family = *found;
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
