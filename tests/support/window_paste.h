// Test utility: a text pasted into the window's equation as the Paste command takes it from the clipboard, and a
// QXF document opened as the window opens a file. A paste runs the paste stages (MathType, MathML, carried QXF,
// AsciiMath or speech, LaTeX, TeX) and the insertion at the caret with the function-name matching; the document
// is then saved as the window saves it and opened again. The engine draws with the fixture face.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "editing/ceqn_editor.h"
#include "editing/commands/paste_channel.h"
#include "elements/layout_fixture.h"
#include "foundation/myinputstream.h"
#include "model/qxf_equation.h"
#include "model/qxf_reader.h"
#include "model/qxf_writer.h"
#include "platform/clipboard.h"
#include "platform/clipboard_formats.h"
#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/messages.h"

namespace testtools {

struct WindowDocument {
    std::string Saved;     // the document text saved after the paste (or the open)
    std::string Reopened;  // that text opened again and saved
    std::vector<std::string> Messages;  // the message boxes the window showed meanwhile
};

namespace window_detail {

inline std::string Written(ceqn_editor& engine) {
    ceqn_export_mgr writer;
    mystring out;
    writer.WriteDocument(&engine, out);
    return std::string(out.c_str(), out.GetLength());
}

// Opens the document text in the engine as the window opens a file; false when it does not read.
inline bool Open(ceqn_editor& engine, const std::string& qxf) {
    ceqn_import_mgr reader(QxfBuiltInSettings());
    mybufferinputstream stream(qxf.data(), static_cast<uint32_t>(qxf.size()));
    ceq* root = reader.Import(&stream, 0, &engine);
    if (root == nullptr) {
        return false;
    }
    if (!engine.ReplaceEquation(root, &reader.settings)) {
        ceq::DeleteTree(root);
        return false;
    }
    return true;
}

// Runs `act` on a new window equation (empty, or the document `start`), then saves it and opens the saved text in
// a second equation and saves that.
template <typename Act>
WindowDocument InWindow(const std::string& start, Act act) {
    const auto fonts = qxtest::UseFixtureFonts();
    ScriptedMessageSink sink;
    const ScopedMessageSink sinkScope(sink);
    ScriptedKeyboardState keys;
    const ScopedKeyboardState keysScope(keys);
    FixedClock clock{LocalTime{2026, 1, 2, 3, 4, 5, 0}};
    const ScopedClock clockScope(clock);
    WindowDocument out;
    auto engine = std::make_unique<ceqn_editor>();
    if (!start.empty()) {
        EXPECT_TRUE(Open(*engine, start));
    }
    act(*engine);
    for (const ScriptedMessageSink::Message& message : sink.messages) {
        out.Messages.push_back(message.text);
    }
    out.Saved = Written(*engine);
    auto reopened = std::make_unique<ceqn_editor>();
    EXPECT_TRUE(Open(*reopened, out.Saved));
    out.Reopened = Written(*reopened);
    return out;
}

}  // namespace window_detail

// `text` pasted as plain text into an empty equation of the window; `then` is given the window's equation right
// after the paste (to export it as the window does, say).
template <typename Then>
WindowDocument PasteInWindow(const std::string& text, Then then) {
    return window_detail::InWindow(std::string(), [&](ceqn_editor& engine) {
        MemoryClipboardData clip;
        const ScopedClipboardReader clipScope(clip);
        clip.Set(kMimeText, text);
        const PasteChannelScope channel;
        EXPECT_TRUE(engine.Paste()) << text;
        then(engine);
    });
}

inline WindowDocument PasteInWindow(const std::string& text) {
    return PasteInWindow(text, [](ceqn_editor&) {});
}

// The QXF document opened in the window.
inline WindowDocument OpenInWindow(const std::string& qxf) {
    return window_detail::InWindow(qxf, [](ceqn_editor&) {});
}

}  // namespace testtools
