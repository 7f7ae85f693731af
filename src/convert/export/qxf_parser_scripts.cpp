// The reader of attached scripts: a base with the script templates (15 to 20) that stand before and after it.
#include <algorithm>
#include <memory>

#include "convert/export/qxf_parser.h"
#include "convert/tree/ml_error.h"
#include "convert/tree/ml_script.h"

bool CMlQxfParser::ReadMultiScript(std::string_view base, std::string_view templateOptions, std::string_view pre,
                                   std::string_view post, CMlTemplate* container) {
    // The lists of this level; the contents read below use the deeper levels' lists.
    ScriptLists& lists = LevelList(levelScripts_, depth_);
    SplitCommandsInto(pre, lists.Pre);
    SplitCommandsInto(post, lists.Post);
    const std::vector<QxfCommand>& preCommands = lists.Pre;
    const std::vector<QxfCommand>& postCommands = lists.Post;
    const auto preCount = static_cast<int64_t>(preCommands.size());
    const auto postCount = static_cast<int64_t>(postCommands.size());
    // Counts come from the text: the factory refuses more positions than it allows.
    if (preCount > CMlMultiScript::kMaxPositions || postCount > CMlMultiScript::kMaxPositions) {
        Fail(MlErrIllegalQxf, "ReadMultiScript");
        return false;
    }
    CMlMultiScript* scripts = CMlMultiScript::Create(static_cast<int32_t>(preCount), static_cast<int32_t>(postCount));
    if (scripts == nullptr) {
        Fail(MlErrIllegalQxf, "ReadMultiScript");
        return false;
    }
    container->AddChild(scripts);
    // The base's last command gives the style.
    QxfCommand command;
    std::string_view lastBaseCommand;
    for (size_t pos = 0; ScanCommand(base, pos, command);) {
        lastBaseCommand = command.Text;
    }
    if (!lastBaseCommand.empty()) {
        CMlAttribute style;
        ReadSymbolAttribute(lastBaseCommand, templateOptions, style);
        scripts->SetStyle(style);
    }
    if (!ReadContent(base, scripts->GetBase())) {
        return false;
    }

    // One side: kind 15 (18) reads a subscript and a superscript, 16 (19) a subscript, any other kind a
    // superscript; a template with fewer slots than its kind reads is malformed.
    auto readSide = [&](const std::vector<QxfCommand>& commands, bool before) {
        const int32_t both = before ? 18 : 15;
        const int32_t subOnly = before ? 19 : 16;
        for (size_t i = 0; i < commands.size(); ++i) {
            const auto position = static_cast<int32_t>(i);
            const QxfCommandInfo& info = commands[i].Info;
            const int32_t kind = ReadInt(info.Parameters);
            if (before) {
                scripts->SetPreScriptKind(position, kind);
            } else {
                scripts->SetPostScriptKind(position, kind);
            }
            // The first two slots are all a script reads.
            std::string_view slots[2];
            size_t slotCount = 0;
            for (size_t pos = 0; slotCount < 2 && ScanCommand(info.Body, pos, command);) {
                slots[slotCount++] = command.Text;
            }
            const size_t needed = kind == both ? 2 : 1;
            if (slotCount < needed) {
                Fail(MlErrIllegalQxf, "ReadMultiScript");
                return false;
            }
            CMlBox* sub = before ? scripts->GetPreSubscript(position) : scripts->GetPostSubscript(position);
            CMlBox* sup = before ? scripts->GetPreSuperscript(position) : scripts->GetPostSuperscript(position);
            if (kind == both) {
                if (!ReadContent(slots[0], sub) || !ReadContent(slots[1], sup)) {
                    return false;
                }
            } else if (!ReadContent(slots[0], kind == subOnly ? sub : sup)) {
                return false;
            }
        }
        return true;
    };
    return readSide(preCommands, true) && readSide(postCommands, false);
}
