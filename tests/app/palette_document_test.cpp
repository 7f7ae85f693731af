// A document built from palette items, typed characters and a symbol, saved with File Save and opened again: its
// QXF text is the golden file's. QX_REGENERATE_GOLDENS=1 writes the golden file instead.
#include "app_fixture.h"

#include <algorithm>
#include <cstdlib>

#include "editing/palette/palette_groups.h"
#include "platform/keyboard.h"

namespace apptest {
namespace QX_TEST_FILE {
namespace {

class PaletteDocumentTest : public AppTest {};

TEST_F(PaletteDocumentTest, ABuiltDocumentSavesAndReopensAsTheGoldenText) {
    Start();
    CQuintalexDoc* doc = Doc();
    ceqn_editor* e = doc->Engine();
    // The items are inserted with no key held, whatever modifiers the window last saw (Shift would make the
    // integral sign stretch).
    ScriptedKeyboardState keys;
    const ScopedKeyboardState keysScope(keys);
    using namespace palette;
    // f(x) = sqrt(a^2 + b^2) over (1 + x), then sum with limits and an integral.
    for (char c : std::string("f")) {
        e->TypeChar(static_cast<uint8_t>(c));
    }
    ASSERT_TRUE(e->InsertTemplate(kFenceGroup, 0));
    e->TypeChar('x');
    e->currentBox = e->GetRoot();
    e->caretElement = ceq::LastSibling(e->GetRoot()->firstChild);
    e->DropSelection();
    e->TypeChar('=');
    ASSERT_TRUE(e->InsertTemplate(kFractionGroup, 0));  // caret in the numerator
    ASSERT_TRUE(e->InsertTemplate(kRootGroup, 0));
    e->TypeChar('a');
    ASSERT_TRUE(e->InsertTemplate(kScriptGroup, 6));
    e->TypeChar('+');
    e->TypeChar('b');
    ASSERT_TRUE(e->InsertTemplate(kScriptGroup, 6));
    e->currentBox = e->GetRoot();
    e->caretElement = ceq::LastSibling(e->GetRoot()->firstChild);
    e->TypeChar('+');
    ASSERT_TRUE(e->InsertTemplate(kSumGroup, 2));
    e->TypeChar('i');
    ASSERT_TRUE(e->InsertSymbol(kOperatorGroup, 2));  // "="
    e->TypeChar('1');
    ASSERT_TRUE(e->InsertTemplate(kIntegralGroup, 3));
    e->TypeChar('0');
    e->currentBox = e->GetRoot();
    e->caretElement = ceq::LastSibling(e->GetRoot()->firstChild);
    e->TypeChar('x');
    ASSERT_TRUE(e->InsertTemplate(kAccentGroup, 4));  // a vector arrow over x
    ASSERT_TRUE(e->InsertTemplate(kOverarrowGroup, 0));
    e->TypeChar('v');
    ASSERT_TRUE(e->actionManager.CanUndo());

    const QString path = QPath("palette.qxf");
    CQuintalexDoc::SetSaveAsPrompt([path](CQuintalexDoc&) { return path; });
    app_->Router().Execute(57603);  // File Save: an untitled document asks for its name
    const std::string saved = ReadFile(Path("palette.qxf"));
    ASSERT_FALSE(saved.empty());
    EXPECT_FALSE(doc->IsModified());

    CQuintalexApp::SetOpenPrompt([path] { return path; });
    app_->Router().Execute(57601);
    CQuintalexDoc* opened = Doc();
    ASSERT_NE(opened, doc);
    const std::string reopened = QxfOf(opened);

    const std::filesystem::path golden = std::filesystem::path(QX_TEST_DATA_DIR) / "qxf" / "palette_document.qxf";
    if (std::getenv("QX_REGENERATE_GOLDENS") != nullptr) {
        WriteFile(golden, reopened);
    }
    EXPECT_EQ(reopened, ReadFile(golden));
    const auto body = [](const std::string& qxf) { return qxf.substr(std::min(qxf.find("\\SETTING"), qxf.size())); };
    EXPECT_EQ(body(saved), body(reopened));
}

}  // namespace
}  // namespace QX_TEST_FILE
}  // namespace apptest
