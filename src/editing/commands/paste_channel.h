// The paste channel: what a caller hands one paste besides the clipboard. Paste as Text, Convert TeX, Shift+Enter
// and drops set the values they need through a PasteChannelScope around one call of ceqn_editor::Paste; the scope
// clears every value when it ends, so a later paste never sees them.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

class ceqn_editor;

struct PasteChannel {
    // The longest dropped text taken.
    static constexpr size_t kMaxDroppedText = 20480;

    bool convertSelection = false;            // read the selected characters as TeX
    bool asText = false;                      // type the clipboard's text
    std::optional<std::string> droppedText;   // a drop's text (UTF-8): the text of the plain-text stage
    std::optional<std::string> droppedQxf;    // a drop's equation (QXF text): inserted as it is

    void Clear() { *this = PasteChannel{}; }
};

// The channel the paste reads (one for the process).
PasteChannel& ThePasteChannel();

// Sets the channel for one paste and clears it afterwards (and before, so nothing left over counts).
class PasteChannelScope {
public:
    PasteChannelScope() { ThePasteChannel().Clear(); }
    ~PasteChannelScope() { ThePasteChannel().Clear(); }
    PasteChannelScope(const PasteChannelScope&) = delete;
    PasteChannelScope& operator=(const PasteChannelScope&) = delete;

    PasteChannelScope& ConvertSelection() {
        ThePasteChannel().convertSelection = true;
        return *this;
    }
    PasteChannelScope& AsText() {
        ThePasteChannel().asText = true;
        return *this;
    }
    // A text longer than PasteChannel::kMaxDroppedText is cut there.
    PasteChannelScope& DroppedText(std::string text);
    PasteChannelScope& DroppedQxf(std::string qxf) {
        ThePasteChannel().droppedQxf = std::move(qxf);
        return *this;
    }
};

// Convert TeX and Shift+Enter: the selection, or without one the TeX run left of the caret, pasted as TeX. False,
// with nothing changed, when there is no run to convert.
bool PasteConvertTexAtCaret(ceqn_editor& engine);
