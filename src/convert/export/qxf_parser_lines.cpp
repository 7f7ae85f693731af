// Readers of the multi-line box ("\M") and of the accent command ("\A"), whose body is one row.
#include <new>
#include <vector>

#include "convert/export/qxf_parser.h"
#include "convert/tree/ml_accent.h"
#include "convert/tree/ml_error.h"
#include "convert/tree/ml_matrix.h"
#include "convert/tree/ml_multiline.h"
#include "convert/tree/ml_strike.h"
#include "convert/tree/ml_vocab_words.h"

bool CMlQxfParser::ReadMultiBox(std::string_view parameters, std::string_view body, CMlTemplate* container) {
    const std::vector<std::string_view> items = SplitParameters(parameters);
    if (items.size() < 2) {
        Fail(MlErrIllegalQxf, "ReadMultiBox");
        return false;
    }
    const int32_t horizontal = ReadInt(items[0]);
    const int32_t vertical = ReadInt(items[1]);
    const std::vector<std::string_view> rows = SplitCommands(body);
    // The number of lines comes from the text: the factory refuses more than it allows.
    if (rows.size() > static_cast<size_t>(CMlMultiLine::kMaxLines)) {
        Fail(MlErrIllegalQxf, "ReadMultiBox");
        return false;
    }
    std::unique_ptr<CMlMultiLine> created =
        CMlMultiLine::Create(horizontal, vertical, static_cast<int32_t>(rows.size()));
    if (created == nullptr) {
        Fail(MlErrIllegalQxf, "ReadMultiBox");
        return false;
    }
    CMlMultiLine* lines = created.release();
    container->AddChild(lines);
    // A multi-line element inside a line reads its own lines, then the outer line goes on.
    const LineBeingRead outer = lineBeingRead_;
    for (size_t i = 0; i < rows.size(); ++i) {
        auto* line = dynamic_cast<CMlTemplate*>(lines->GetLine(static_cast<int32_t>(i)));
        if (line == nullptr) {
            Fail(MlErrLogic, "ReadMultiBox");
            return false;
        }
        lineBeingRead_ = {lines, line, static_cast<int32_t>(i)};
        const bool read = ReadContent(rows[i], line);
        lineBeingRead_ = outer;
        if (!read) {
            return false;
        }
    }
    // LaTeX and MathML write the lines aligned where the window aligns them.
    if ((GetVariant() == QxfVariant::MathML || GetVariant() == QxfVariant::Latex) && !lines->FindAlignmentPoints()) {
        Fail(MlErrMemory, "ReadMultiBox");
        return false;
    }
    return true;
}

bool CMlQxfParser::ReadLineSpace(std::string_view parameters, CMlTemplate* container) {
    const std::vector<std::string_view> items = SplitParameters(parameters);
    if (items.size() < 3) {
        Fail(MlErrIllegalQxf, "ReadLineSpace");
        return false;
    }
    // Setting 1 is the space above the line, setting 2 the space below it.
    constexpr int32_t kSpaceBefore = 1;
    constexpr int32_t kSpaceAfter = 2;
    const LineBeingRead& target = lineBeingRead_;
    const bool ofLine = target.Line != nullptr && container != nullptr &&
                        (container == target.Line || container->GetParent() == target.Line);
    const int32_t setting = ReadInt(items[0]);
    if (!ofLine || (setting != kSpaceBefore && setting != kSpaceAfter)) {
        return true;
    }
    const int32_t unit = ReadInt(items[1]);
    const double value = ReadDecimal(items[2]);
    if (target.Matrix != nullptr) {
        if (setting == kSpaceAfter) {
            target.Matrix->SetRowSpaceAfter(target.Index, unit, value);
        } else {
            target.Matrix->SetRowSpaceBefore(target.Index, unit, value);
        }
    } else if (target.Lines != nullptr) {
        if (setting == kSpaceAfter) {
            target.Lines->SetSpaceAfter(target.Index, unit, value);
        } else {
            target.Lines->SetSpaceBefore(target.Index, unit, value);
        }
    }
    return true;
}

bool CMlQxfParser::ReadAccent(std::string_view options, std::string_view parameters, std::string_view body,
                              CMlTemplate* container) {
    const std::vector<std::string_view> items = SplitParameters(parameters);
    if (items.size() < 2) {
        Fail(MlErrIllegalQxf, "ReadAccent");
        return false;
    }
    const std::vector<std::string_view> commands = SplitCommands(body);
    // The accent needs a row to stand on: an empty body is malformed and builds nothing.
    if (commands.empty()) {
        Fail(MlErrIllegalQxf, "ReadAccent");
        return false;
    }
    const int32_t position = ReadInt(items[0]);
    const int32_t kind = ReadInt(items[1]);
    CMlTemplate* element = nullptr;
    CMlBox* content = nullptr;
    if (position == 4) {
        auto* through = new (std::nothrow) CMlThrough(-1, kind);
        if (through != nullptr) {
            content = through->contentBox;
        }
        element = through;
    } else {
        auto* accent = new (std::nothrow) CMlAccent(position, kind, -1);
        if (accent != nullptr) {
            content = accent->GetContent();
        }
        element = accent;
    }
    if (element == nullptr || content == nullptr) {
        delete element;
        Fail(MlErrMemory, "ReadAccent");
        return false;
    }
    container->AddChild(element);
    CMlAttribute style;
    ReadAttribute(options, style);
    element->SetStyle(style);
    if (!ReadContent(body, content)) {
        return false;
    }
    return KeepFirstCharacterUnderAccent(content, container);
}

// The editor's accent command marks one character: the body's first element, and of a run of characters its
// first; the rest of the run and of the body follows the accent in its row ("\A(1,5){\C(xy)}" is x, its prime,
// then y).
bool CMlQxfParser::KeepFirstCharacterUnderAccent(CMlTemplate* content, CMlTemplate* container) {
    const int32_t count = content->GetChildCount();
    if (count == 0) {
        return true;
    }
    std::vector<CMlBase*> after;
    after.reserve(static_cast<size_t>(count - 1));
    for (int32_t i = 1; i < count; ++i) {
        after.push_back(content->GetChild(static_cast<uint32_t>(i)));
    }
    CMlBase* first = content->GetChild(0);
    content->RemoveAllChildren();
    content->AddChild(first);
    if (auto* run = dynamic_cast<CMlCharacter*>(first); run != nullptr) {
        const size_t width = run->WideText != 0 ? 2 : 1;
        if (run->Text.size() > width) {
            auto* rest = new (std::nothrow) CMlCharacter(run->Text.substr(width), run->WideText, run->Padding);
            if (rest == nullptr) {
                for (CMlBase* element : after) {
                    container->AddChild(element);
                }
                Fail(MlErrMemory, "ReadAccent");
                return false;
            }
            rest->SetStyle(run->Style);
            run->Text.resize(width);
            container->AddChild(rest);
        }
    }
    for (CMlBase* element : after) {
        container->AddChild(element);
    }
    return true;
}
