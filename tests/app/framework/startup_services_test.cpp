// What start-up sets up of the window services: the palette view type from the settings, the dialog control
// classes, the main frame's dock host.
#include <QToolBar>

#include "app/framework/palette_view_type.h"
#include "app/framework/resources.h"
#include "app/app_fixture.h"
#include "ui/frames/controls/custom_controls.h"

namespace apptest {
namespace QX_TEST_FILE {
namespace {

using StartupServicesTest = AppTest;

TEST_F(StartupServicesTest, PaletteViewTypeComesFromTheSettings) {
    const int32_t before = PaletteViewType();
    for (int32_t stored : {0, 2, 1}) {
        AppProfile().WriteInt("QXSetting", "PaletteViewType", stored);
        app_.reset();
        Start();
        EXPECT_EQ(PaletteViewType(), stored);
    }
    SetPaletteViewType(before);
}

TEST_F(StartupServicesTest, DialogControlsAndBarsAreReady) {
    Start();
    EXPECT_FALSE(LoadBitmapResource(kNudgePadPicture).isNull());
    QWidget parent;
    EXPECT_NE(CreateRegisteredControl(QStringLiteral("transparentbmp"), QStringLiteral("1713"), 1170, &parent),
              nullptr);
    auto* bar = new QToolBar(QStringLiteral("Size"));
    Frame()->Docks().AddToolBar(bar, DockEdge::Bottom);
    EXPECT_EQ(DockHost::EdgeToStyle(Frame()->Docks().GetDockEdge(bar)), 33280u);
    EXPECT_TRUE(Frame()->Docks().IsVisible(bar));
}

}  // namespace
}  // namespace QX_TEST_FILE
}  // namespace apptest
