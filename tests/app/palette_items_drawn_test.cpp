// End to end in the running editor with the program's fonts: every symbol item, alone in an equation drawn at
// zoom 100, has a width and ink; a document holding one item of every palette group is saved with File Save and
// opened again to the same QXF text.
#include "app_fixture.h"

#include <algorithm>
#include <string>
#include <vector>

#include "editing/palette/palette_groups.h"
#include "elements/celem_box.h"
#include "platform/canvas/cairo_canvas.h"
#include "support/render_png.h"

namespace apptest {
namespace QX_TEST_FILE {
namespace {

// The last item of each symbol group with an effect; the gaps are none.
constexpr uint32_t kLastSymbolItem[] = {23, 23, 51, 31, 35, 27, 15, 27, 23, 29, 27, 19, 19, 35, 13, 25, 25, 25};
constexpr int32_t kMargin = 4;  // around the equation in the rendered image

bool InkIn(const CairoCanvas& canvas, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    for (int32_t y = top; y < bottom; ++y) {
        for (int32_t x = left; x < right; ++x) {
            if (canvas.Pixel(x, y) != kCanvasWhite) {
                return true;
            }
        }
    }
    return false;
}

class PaletteItemsDrawnTest : public AppTest {};

TEST_F(PaletteItemsDrawnTest, EverySymbolItemDrawsWithWidthAndInk) {
    Start();
    ceqn_editor* e = Doc()->Engine();
    uint32_t drawn = 0;
    for (uint32_t group = 0; group < std::size(kLastSymbolItem); ++group) {
        for (uint32_t item = 0; item <= kLastSymbolItem[group]; ++item) {
            SCOPED_TRACE("group " + std::to_string(group) + " item " + std::to_string(item));
            ASSERT_TRUE(e->ReplaceEquation(celem_box::Create(0, 0)));  // a new, empty equation
            ASSERT_TRUE(e->InsertSymbol(group, item));
            CairoCanvas canvas;
            std::string error;
            ASSERT_TRUE(RenderEquationToCanvas(*e, 100, canvas, &error)) << error;
            ceq* root = e->GetRoot();
            ceq* symbol = root->firstChild;
            ASSERT_NE(symbol, nullptr);
            EXPECT_EQ(symbol->next, nullptr);
            EXPECT_GT(symbol->box.Width(), 0);
            // The symbol's box in the image (the root box starts at the margin).
            const int32_t left = kMargin + symbol->box.left;
            const int32_t top = kMargin + symbol->box.top;
            EXPECT_TRUE(InkIn(canvas, left, top, left + symbol->box.Width(), top + symbol->box.Height()));
            ++drawn;
        }
    }
    EXPECT_EQ(drawn, 490u);
}

TEST_F(PaletteItemsDrawnTest, OneItemOfEveryGroupSavesAndReopensAsTheSameText) {
    Start();
    CQuintalexDoc* doc = Doc();
    ceqn_editor* e = doc->Engine();
    auto toEnd = [e] {
        e->DropSelection();
        e->currentBox = e->GetRoot();
        e->caretElement = ceq::LastSibling(e->GetRoot()->firstChild);
    };
    // An item of each template group, each followed by a letter typed into it, then back to the end.
    const uint32_t templateItems[] = {0, 0, 6, 3, 2, 2, 3, 2, 12, 1, 4, 0, 6, 4, 1, 35, 4, 0};
    for (uint32_t group = 0; group < std::size(templateItems); ++group) {
        SCOPED_TRACE("template group " + std::to_string(group));
        if (group == palette::kAccentGroup || group == palette::kNegateGroup) {
            e->TypeChar('v');  // these items work on the character before the caret
        }
        ASSERT_TRUE(e->InsertTemplate(group, templateItems[group]));
        e->TypeChar('a');
        toEnd();
    }
    ASSERT_TRUE(e->InsertTemplate(palette::kSpaceGroup, 38));  // a spacing character beyond code 255
    const uint32_t symbolItems[] = {23, 4, 49, 2, 34, 4, 13, 25, 7, 24, 1, 2, 10, 2, 5, 17, 2, 25};
    for (uint32_t group = 0; group < std::size(symbolItems); ++group) {
        SCOPED_TRACE("symbol group " + std::to_string(group));
        ASSERT_TRUE(e->InsertSymbol(group, symbolItems[group]));
    }
    const std::string built = QxfOf(doc);

    const QString path = QPath("groups.qxf");
    CQuintalexDoc::SetSaveAsPrompt([path](CQuintalexDoc&) { return path; });
    app_->Router().Execute(57603);  // File Save
    ASSERT_FALSE(ReadFile(Path("groups.qxf")).empty());
    CQuintalexApp::SetOpenPrompt([path] { return path; });
    app_->Router().Execute(57601);  // File Open
    CQuintalexDoc* opened = Doc();
    ASSERT_NE(opened, doc);
    // Everything but the title, which is now the file's name.
    const auto body = [](const std::string& qxf) { return qxf.substr(std::min(qxf.find("\\SETTING"), qxf.size())); };
    EXPECT_EQ(body(QxfOf(opened)), body(built));
    EXPECT_NE(body(built).find("\\CONTENT"), std::string::npos);
}

}  // namespace
}  // namespace QX_TEST_FILE
}  // namespace apptest
