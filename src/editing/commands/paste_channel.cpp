/*
 * Holds the single paste channel of the process, shortens long dropped texts, and converts TeX at
 * the caret by selecting its run and then running an ordinary paste.
 */
#include "editing/commands/paste_channel.h"

#include "editing/ceqn_editor.h"
#include "editing/tex_run.h"

PasteChannel& ThePasteChannel() {
    static PasteChannel channel;
    return channel;
}

PasteChannelScope& PasteChannelScope::DroppedText(std::string text) {
    if (text.size() > PasteChannel::kMaxDroppedText) {
        // Cut at a character boundary: continuation bytes of UTF-8 are 10xxxxxx.
        size_t end = PasteChannel::kMaxDroppedText;
        // If a three-byte character starts at byte 20479, the walk steps back from 20480 to 20479
        // and the character goes entirely.
        while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
            --end;
        }
        text.resize(end);
    }
    ThePasteChannel().droppedText = std::move(text);
    return *this;
}

bool PasteConvertTexAtCaret(ceqn_editor& engine) {
    if (!tex_run::SelectTexRunAtCaret(engine)) {
        return false;
    }
    // The scope has to live until Paste returns, because its destructor clears the channel.
    // Paste's own result is dropped: true means only that a run was found.
    PasteChannelScope channel;
    channel.ConvertSelection();
    engine.Paste();
    return true;
}
