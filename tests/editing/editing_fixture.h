// The engine under test on the fixture face, with a scripted message sink, keyboard and a fixed clock; equations
// are read from QXF content text and installed with ReplaceEquation, and compared as whole QXF documents.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "editing/ceqn_editor.h"
#include "editing/tree_invariants.h"
#include "elements/layout_fixture.h"
#include "model/qxf_equation.h"
#include "model/qxf_reader.h"
#include "model/qxf_writer.h"
#include "model/qxf_support.h"
#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/messages.h"
#include "model/settings.h"
#include "platform/profile.h"

namespace editing_test {

// The content section of a document text, for messages.
inline std::string Tail(const std::string& doc) {
    const size_t at = doc.find("\\CONTENT");
    return at == std::string::npos ? doc : doc.substr(at);
}
// Two document texts are the same byte for byte (the content sections shown when not).
inline ::testing::AssertionResult SameDoc(const std::string& a, const std::string& b) {
    if (a == b) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << Tail(a) << "\n  vs\n" << Tail(b);
}
#define EXPECT_DOC_EQ(a, b) EXPECT_TRUE(::editing_test::SameDoc((a), (b)))

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        fonts_ = qxtest::UseFixtureFonts();
        e = std::make_unique<ceqn_editor>();
    }
    void TearDown() override {
        e.reset();
        for (const char* key :
             {"AutoStyle_Variable", "AutoStyle_Number", "Space2", "SpaceShift", "SizeUnit", "KeepSelection"}) {
            AppProfile().DeleteKey("QXSetting", key);
        }
        LoadSpaceKindSettings();
    }

    // Reads QXF content and installs it as the engine's equation.
    void Load(const std::string& content) {
        ceqn_import_mgr reader(QxfBuiltInSettings());
        ceq* root = qxftest::ImportText(qxftest::Text("", content), reader, 0);
        ASSERT_NE(root, nullptr) << content;
        ASSERT_TRUE(e->ReplaceEquation(root));
    }

    // The whole document text, with the clock fixed.
    std::string Qxf() {
        ceqn_export_mgr writer;
        mystring out;
        writer.WriteDocument(e.get(), out);
        return qxftest::Str(out);
    }
    // The content element alone.
    std::string Content() { return qxftest::WriteElement(e->GetRoot()); }

    std::string Invariants() { return qxtest::TreeInvariants().CheckEditor(*e); }

    static ceq* Child(ceq* parent, int index) { return qxtest::Child(parent, index); }

    void PlaceCaret(ceq* box, ceq* element) {
        e->DropSelection();
        e->currentBox = box;
        e->caretElement = element;
        e->actionManager.mergeOpen = 0;  // a caret move ends a typing run
        e->formatStale = 1;
        e->UpdateCurrentFormat();
        e->UpdateCaretRect();
        e->UpdateGoalColumn();
    }
    void Select(ceq* fromBox, ceq* fromElement, ceq* toBox, ceq* toElement) {
        e->selFromBox = fromBox;
        e->selFromElement = fromElement;
        e->selToBox = toBox;
        e->selToElement = toElement;
        e->hasSelection = 1;
        e->currentBox = toBox;
        e->caretElement = toElement;
        e->actionManager.mergeOpen = 0;
        e->formatStale = 1;
    }
    // A palette item that inserts nothing, after the x of "xaby": false, and the document, caret, history and
    // modified flag as they were, without a sound.
    void ExpectItemDoesNothing(bool symbol, uint32_t group, uint32_t item) {
        SCOPED_TRACE("group " + std::to_string(group) + " item " + std::to_string(static_cast<int32_t>(item)));
        Load("\\B{\\C(xaby)}");
        ceq* root = e->GetRoot();
        PlaceCaret(root, Child(root, 0));
        e->modified = 0;
        const std::string before = Qxf();
        EXPECT_FALSE(symbol ? e->InsertSymbol(group, item) : e->InsertTemplate(group, item));
        EXPECT_DOC_EQ(Qxf(), before);
        EXPECT_EQ(e->currentBox, root);
        EXPECT_EQ(e->caretElement, Child(root, 0));
        EXPECT_FALSE(e->actionManager.CanUndo());
        EXPECT_EQ(e->modified, 0);
        EXPECT_TRUE(sink_.beeps.empty());
    }
    void Type(const std::string& text) {
        for (unsigned char c : text) {
            e->TypeChar(c);
        }
    }

    std::unique_ptr<ScopedReferenceFonts> fonts_;
    ScriptedMessageSink sink_;
    ScopedMessageSink sinkScope_{sink_};
    ScriptedKeyboardState keys_;
    ScopedKeyboardState keysScope_{keys_};
    FixedClock clock_{LocalTime{2026, 1, 2, 3, 4, 5, 0}};
    ScopedClock clockScope_{clock_};
    std::unique_ptr<ceqn_editor> e;
};

}  // namespace editing_test
