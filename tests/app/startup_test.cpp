// Start-up, the main frame, new documents and the zoom box.
#include "app_fixture.h"

#include <QAction>
#include <QMdiArea>
#include <QMenu>
#include <QMdiSubWindow>

#include "app/virtual_keys.h"
#include "platform/fonts/font_service.h"

namespace apptest {
namespace QX_TEST_FILE {
namespace {

TEST_F(AppTest, StartsWithTheFrameAndOneEmptyEquation) {
    Start();
    EXPECT_EQ(Frame()->windowTitle().toStdString(), "Quintalex Mini v8.4");
    // The normal rectangle 1, 1, 1000, 700 is the window's outer frame.
    EXPECT_EQ(Frame()->frameGeometry(), QRect(1, 1, 999, 699));
    ASSERT_NE(Doc(), nullptr);
    EXPECT_EQ(Doc()->GetTitle().toStdString(), "Equation-1");
    EXPECT_EQ(Frame()->MdiArea()->subWindowList().size(), 1);
    EXPECT_EQ(Frame()->MdiArea()->subWindowList().front()->windowTitle().toStdString(), "Equation-1");
    EXPECT_FALSE(Doc()->IsModified());
    EXPECT_EQ(Doc()->Engine()->zoom, 300u);
    EXPECT_EQ(ZoomText(), "300%");
    // The sixth row exists from the start. A zoom that has no row of its own is later written into
    // it, so the count never grows.
    EXPECT_EQ(Frame()->ZoomBox()->count(), 6);
    EXPECT_TRUE(IsFontInstalled("QXArrow"));
    // The menus carry the texts with their keys.
    std::vector<std::string> file;
    for (QAction* a : Frame()->FileMenu()->actions()) {
        // Separators are actions too; skipping them makes the indexes below count commands only.
        if (!a->isSeparator()) {
            file.push_back(a->text().toStdString());
        }
    }
    // Guards the indexing that follows: a shorter menu ends the test here.
    ASSERT_GE(file.size(), 5u);
    EXPECT_EQ(file[0], "&New\tCtrl+N");
    EXPECT_EQ(file[1], "&Open...\tCtrl+O");
    EXPECT_EQ(app_->Router().Action(57643)->text().toStdString(), "&Undo\tCtrl+Z");
    // The keys are found in the router's own table from key and modifiers. The key names in the
    // menu texts are part of the label.
    EXPECT_EQ(app_->Router().AcceleratorForKey('Z', vk::kModCtrl | vk::kModShift), 57644u);
    EXPECT_TRUE(app_->Router().Action(57604)->shortcut().isEmpty()) << "Save As binds no keys";
}

TEST_F(AppTest, CtrlNNumbersNewDocumentsForTheWholeRun) {
    Start();
    Key(Qt::Key_N, Qt::ControlModifier);
    ASSERT_NE(Doc(), nullptr);
    EXPECT_EQ(app_->GetDocManager()->AllDocuments().size(), 2u);
    EXPECT_EQ(Doc()->GetTitle().toStdString(), "Equation-2");
    Key(Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(Doc()->GetTitle().toStdString(), "Equation-3");
    // Closing does not reuse numbers.
    app_->Router().Execute(32901);
    QCoreApplication::processEvents();
    EXPECT_EQ(app_->GetDocManager()->AllDocuments().size(), 2u);
    // Makes the new document by command instead of by key; both draw from the same counter.
    app_->Router().Execute(57600);
    EXPECT_EQ(Doc()->GetTitle().toStdString(), "Equation-4");
}

TEST_F(AppTest, FrameKeysWorkWithNoDocumentOpen) {
    Start();
    int prompts = 0;
    // Stands in for the file dialog. It counts its calls and returns an empty name, so no file is
    // opened.
    CQuintalexApp::SetOpenPrompt([&prompts] {
        ++prompts;
        return QString();
    });
    app_->Router().Execute(57602);  // File Close
    QCoreApplication::processEvents();
    ASSERT_EQ(Doc(), nullptr);
    // Straight to the frame, and through the empty MDI area that ignores the keys.
    QTest::keyClick(Frame(), Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(prompts, 1);
    QTest::keyClick(Frame()->MdiArea(), Qt::Key_N, Qt::ControlModifier);
    ASSERT_NE(Doc(), nullptr);
    // Exactly one document: the key passed on by the MDI area must not be handled a second time by
    // the frame.
    EXPECT_EQ(app_->GetDocManager()->AllDocuments().size(), 1u);
    // With a view the keys go to the view's accelerators once: one new document per key.
    Key(Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(app_->GetDocManager()->AllDocuments().size(), 2u);
}

TEST_F(AppTest, CommandsWithoutHandlerAreDisabledAndDisabledCommandsDoNothing) {
    Start();
    CommandRouter& r = app_->Router();
    EXPECT_FALSE(r.Query(57610).IsEnabled()) << "Update, which only an embedded run offers";
    EXPECT_TRUE(r.Query(57607).IsEnabled()) << "printing, with a document and its view";
    EXPECT_FALSE(r.Query(12345).IsEnabled()) << "an id without command";
    EXPECT_TRUE(r.Query(32775).IsEnabled()) << "a command without update entry";
    EXPECT_FALSE(r.Query(57643).IsEnabled()) << "nothing to undo";
    // Execute looks at the enabled state itself and returns false, so a caller that skips the menu
    // cannot run a disabled command either.
    EXPECT_FALSE(r.Execute(57643));
    // Until this pass the action need not show what Query reports; the pass carries the state
    // over.
    r.UpdateActions();
    EXPECT_FALSE(r.Action(57643)->isEnabled());
    // No recent file yet: no rows for them.
    for (uint32_t id = 57616; id <= 57619; ++id) {
        EXPECT_FALSE(r.Action(id)->isEnabled()) << id;
        EXPECT_FALSE(r.Action(id)->isVisible()) << id;
    }
}

// One stored setting with the zoom a start must take from it and the text the zoom box must show.
struct ZoomCase {
    const char* stored;  // "Zoom" in the profile, or null
    uint32_t zoom;
    const char* shown;
};

TEST_F(AppTest, ZoomSettingIsReadWithinRange) {
    // A stored value counts from 100 to 3200, both included. Anything else, such as 99, 3201 or a
    // text without a number, gives the default 300 and is not moved to the nearest limit.
    const ZoomCase cases[] = {{nullptr, 300, "300%"}, {"200", 200, "200%"}, {"0", 300, "300%"},
                              {"-5", 300, "300%"},    {"99", 300, "300%"},  {"3200", 3200, "3200%"},
                              {"3201", 300, "300%"},  {"abc", 300, "300%"}, {"125", 125, "125%"}};
    for (const ZoomCase& c : cases) {
        if (c.stored != nullptr) {
            // Has to be written before Start, which is when the setting is read; each case
            // therefore gets an application of its own.
            AppProfile().WriteString("QXSetting", "Zoom", c.stored);
        } else {
            AppProfile().DeleteKey("QXSetting", "Zoom");
        }
        Start();
        EXPECT_EQ(Doc()->Engine()->zoom, c.zoom) << (c.stored ? c.stored : "none");
        EXPECT_EQ(ZoomText(), c.shown) << (c.stored ? c.stored : "none");
        app_.reset();
        QCoreApplication::processEvents();
    }
    // Removes the value of the last case, so that a later test does not start at 125%.
    AppProfile().DeleteKey("QXSetting", "Zoom");
}

TEST_F(AppTest, ZoomBoxAppliesAndShowsZooms) {
    Start();
    CQuintalexDoc* doc = Doc();
    const int32_t width300 = doc->Engine()->GetRoot()->box.Width();
    Frame()->OnZoomSelected(1);  // "150%"
    EXPECT_EQ(doc->Engine()->zoom, 150u);
    EXPECT_EQ(ZoomText(), "150%");
    // Equal widths pass too; the check only demands that half the zoom does not make the box
    // wider.
    EXPECT_LE(doc->Engine()->GetRoot()->box.Width(), width300) << "laid out at the new zoom";
    doc->SetZoom(125);
    EXPECT_EQ(doc->Engine()->zoom, 125u);
    // 125 has no row of its own, so it takes the last one, index 5, and the box still has six.
    EXPECT_EQ(Frame()->ZoomBox()->currentIndex(), 5);
    EXPECT_EQ(ZoomText(), "125%");
    EXPECT_EQ(Frame()->ZoomBox()->count(), 6);
    // Unlike the stored setting, a zoom set directly is brought to the nearest limit: 0 becomes
    // 100 and 1000000 becomes 3200.
    doc->SetZoom(0);
    EXPECT_EQ(doc->Engine()->zoom, 100u);
    EXPECT_EQ(ZoomText(), "100%");
    doc->SetZoom(1000000);
    EXPECT_EQ(doc->Engine()->zoom, 3200u);
    // A sixth item without a number applies the least zoom.
    Frame()->ZoomBox()->setItemText(5, QStringLiteral("abc"));
    Frame()->OnZoomSelected(5);
    EXPECT_EQ(doc->Engine()->zoom, 100u);
}

TEST_F(AppTest, ExactRegArgumentEndsAndPathsContainingItOpen) {
    Start();
    // Taken while the first application lives; it later serves as the content of a valid file.
    const std::string equation = QxfOf(Doc());
    app_.reset();
    QCoreApplication::processEvents();
    app_ = std::make_unique<CQuintalexApp>();
    // False means that the program ends without a run. Only the whole argument "/reg" does this.
    EXPECT_FALSE(app_->InitInstance({QStringLiteral("/reg")}));
    app_.reset();
    QCoreApplication::processEvents();
    // Folder and file name both begin with "reg", so the full path contains "/reg" twice. A search
    // inside the argument would end the program instead of opening the file.
    std::filesystem::create_directories(dir_ / "regx");
    WriteFile(dir_ / "regx" / "regression.qxf", equation);
    Start({QString::fromStdString((dir_ / "regx" / "regression.qxf").string())});
    ASSERT_NE(Doc(), nullptr);
    EXPECT_EQ(Doc()->GetTitle().toStdString(), "regression.qxf");
}

}  // namespace
}  // namespace QX_TEST_FILE
}  // namespace apptest
