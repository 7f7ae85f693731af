// "Equation Preferences" through the real window: its keys and the space palette's item open it on their pages;
// Preview, OK (one undo step), Cancel, Factory Setting, Use Default and Make Default on the active document, the
// default-settings file and the space-bar kinds.
#include "app_fixture.h"
#include "german_locale.h"
#include "settings_text.h"

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>

#include <QLocale>

#include <clocale>
#include <cstring>

#include "app/framework/dialog_items.h"
#include "app/framework/modal_runner.h"
#include "app/framework/resources.h"
#include "editing/palette/palette_groups.h"
#include "model/ceqn_table.h"
#include "model/settings.h"
#include "platform/paths.h"
#include "platform/text_routines.h"
#include "ui/dialogs/define_style_sheet.h"
#include "ui/dialogs/shape_page.h"
#include "ui/dialogs/size_page.h"
#include "ui/dialogs/spacing_page.h"
#include "ui/dialogs/style_page.h"
#include "ui/frames/controls/font_combo_box.h"
#include "ui/frames/frame_bars.h"
#include "ui/frames/palettes/palette_bars.h"
#include "ui/frames/palettes/tool_palette.h"
#include "support/run_tool.h"

namespace apptest {
namespace QX_TEST_FILE {
namespace {

using Gaps = std::array<int32_t, ceqn::kGapRows * ceqn::kGapColumns>;

// Common ground for the sheet's tests. A test queues a step, presses the key that opens the modal
// sheet, works the pages inside the step, and afterwards compares the document through its
// settings text, its gap block or single engine fields. Helpers that take the sheet are valid only
// while the step runs.
class StyleSheetTest : public AppTest {
protected:
    void TearDown() override {
        // The command hook and the write fault are set through calls that belong to no fixture
        // object, so they would carry over into the next test. Clearing them here covers a test
        // that an ASSERT ended before its own clean-up.
        CDefineStyleSheet::SetDefineCommandForTests(nullptr);
        InjectWriteFaultForTests(kNoWriteFault);
        AppTest::TearDown();
    }
    std::string Settings() const { return SettingsOf(Doc()); }
    // The settings block alone (the information block names the document).
    static std::string SettingsBlock(const std::string& text) {
        // Cuts from the first marker to the end of the text. A text without the marker gives an
        // empty string.
        const size_t at = text.find("\\SETTING");
        return at == std::string::npos ? std::string() : text.substr(at);
    }
    // Copies the engine's two-dimensional block byte for byte, so the result is a snapshot that
    // later edits of the document don't touch. Row r, column c lands at r * kGapColumns + c;
    // gaps[11][0], for example, is element 11 * kGapColumns.
    Gaps GapsOf() const {
        Gaps g{};
        std::memcpy(g.data(), Doc()->Engine()->gaps, sizeof Doc()->Engine()->gaps);
        return g;
    }
    // Builds the factory table in the same row-by-row order that GapsOf copies from memory, so the
    // two arrays can be compared directly.
    static Gaps FactoryGaps() {
        Gaps g{};
        for (uint32_t r = 0; r < ceqn::kGapRows; ++r) {
            for (uint32_t c = 0; c < ceqn::kGapColumns; ++c) {
                g[r * ceqn::kGapColumns + c] = static_cast<int32_t>(ceqn_table::GetSpacingClassGap(r, c));
            }
        }
        return g;
    }
    // Gives null when another kind of dialog was opened; callers check for it before using the
    // sheet.
    static CDefineStyleSheet* Sheet(QDialog& d) { return dynamic_cast<CDefineStyleSheet*>(&d); }
    // The ASSERT leaves only this helper. With a missing button the test is marked failed, but the
    // calling step goes on with its next line.
    static void Click(CDefineStyleSheet* s, int button) {
        ASSERT_NE(s->Button(button), nullptr) << button;
        s->Button(button)->click();
    }
    // The row counts lines of kSizeRows and is not the engine's size index. A value typed into row
    // 1 is read back with GetSizeUnit(kSizeRows[1].sizeIndex).
    static QLineEdit* SizeField(CDefineStyleSheet* s, int row) {
        return GetDlgItem<QLineEdit>(s->SizePage(), kSizeRows[row].field);
    }
    static QComboBox* ShapeList(CDefineStyleSheet* s, int id) { return s->ShapePage()->List(id); }
    static QComboBox* TeXList(CDefineStyleSheet* s, int id) {
        return GetDlgItem<QComboBox>(s->SpacingPage()->TeXRulePage(), id);
    }
    static void Choose(QComboBox* list, const char* text) {
        // findText gives -1 when no entry matches, and setCurrentIndex(-1) would clear the
        // selection, so an absent entry fails here before the list is touched.
        const int at = list->findText(QString::fromLatin1(text));
        ASSERT_GE(at, 0) << text;
        list->setCurrentIndex(at);
    }
    // Everything the pages show: each control's id with its text, selection or mark.
    static std::vector<std::string> PageState(CDefineStyleSheet* s) {
        // The entries follow page order and then child order, so two snapshots are comparable as
        // whole vectors while the pages hold the same widgets. Lists are recorded by index rather
        // than by text, which tells a changed selection apart even between entries that read
        // alike.
        std::vector<std::string> out;
        for (int i = 0; i < s->GetPageCount(); ++i) {
            for (QWidget* w : s->GetPage(i)->findChildren<QWidget*>()) {
                const std::string id = w->objectName().toStdString();
                // A widget without an object name has no id to be reported under, so it is left
                // out.
                if (id.empty()) {
                    continue;
                }
                if (auto* e = qobject_cast<QLineEdit*>(w)) {
                    out.push_back(id + "=" + e->text().toStdString());
                } else if (auto* c = qobject_cast<QComboBox*>(w)) {
                    // A disabled check box fails this condition and the label cast after it, so it
                    // adds no entry. Its hidden mark can't make two snapshots differ, but a box
                    // that becomes enabled or disabled does, because an entry appears or goes.
                    out.push_back(id + "#" + std::to_string(c->currentIndex()));
                } else if (auto* b = qobject_cast<QCheckBox*>(w); b != nullptr && b->isEnabled()) {
                    out.push_back(id + (b->isChecked() ? "+" : "-"));
                } else if (auto* l = qobject_cast<QLabel*>(w)) {
                    out.push_back(id + ":" + l->text().toStdString());
                }
            }
        }
        return out;
    }
    // The sheet opened by a key, driven by the step; the step's result ends it unless the step did.
    void OpenByKey(Qt::Key key, Qt::KeyboardModifiers modifiers, std::function<int(CDefineStyleSheet*)> step) {
        ScriptedModalRunner runner;
        // The step is captured by reference, which holds because Key returns only after the modal
        // sheet has run. The runner must have the step queued before the key is sent.
        runner.Queue([&step](QDialog& d) {
            CDefineStyleSheet* s = Sheet(d);
            EXPECT_NE(s, nullptr);
            return s != nullptr ? step(s) : static_cast<int>(QDialog::Rejected);
        });
        Key(key, modifiers);
        // Exactly one dialog may have been shown: none means the key opened nothing, and two means
        // the step or the sheet opened another one.
        ASSERT_EQ(runner.shown.size(), 1u);
        EXPECT_EQ(runner.shown[0].title.toStdString(), "Equation Preferences");
    }
    void OpenStyle(std::function<int(CDefineStyleSheet*)> step) {
        // On a US layout the 5 key with Shift reports Key_Percent, so this is Ctrl+Shift+5 as the
        // window receives it.
        OpenByKey(Qt::Key_Percent, Qt::ControlModifier | Qt::ShiftModifier, std::move(step));
    }
    static void ClickPalette(QWidget* w, const myrect& r) {
        // Aims at the middle of the rectangle, given in the widget's own coordinates; the global
        // position is derived from the same point.
        const QPoint p((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            // Qt's button state on a release no longer includes the button that was let go, so the
            // release carries NoButton while the press carries LeftButton.
            QMouseEvent event(type, QPointF(p), QPointF(w->mapToGlobal(p)), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::MouseButtons(Qt::LeftButton) : Qt::NoButton,
                              Qt::NoModifier);
            // sendEvent delivers at once. When ClickPalette returns, a popup has opened, or a
            // modal sheet started by the click has already run and closed.
            QApplication::sendEvent(w, &event);
        }
    }
    uint32_t TypedSpaceKind() {
        // Types one space and looks at the last piece of the root's list, so the caret has to
        // stand at the end of the top level. The result 999 stands for an empty equation or a last
        // piece that is not a space.
        Keys(" ");
        const ceq* last = Doc()->Engine()->GetRoot()->firstChild;
        while (last != nullptr && last->next != nullptr) {
            last = last->next;
        }
        return last != nullptr && last->kind == ceq::kSpace ? last->subtype : 999;
    }
};

TEST_F(StyleSheetTest, KeysAndTheSpaceItemOpenTheirPagesWithEveryPageBuilt) {
    Start();
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int page;
    } const cases[] = {{Qt::Key_Percent, Qt::ControlModifier | Qt::ShiftModifier, CDefineStyleSheet::kStylePage},
                       {Qt::Key_5, Qt::ControlModifier, CDefineStyleSheet::kSpacingPage},
                       {Qt::Key_5, Qt::ControlModifier | Qt::AltModifier, CDefineStyleSheet::kSizePage}};
    for (const Case& c : cases) {
        OpenByKey(c.key, c.modifiers, [&c](CDefineStyleSheet* s) {
            EXPECT_EQ(s->GetActiveIndex(), c.page);
            EXPECT_EQ(s->GetActivePage()->Title(), s->GetPage(c.page)->Title());
            // The other tests depend on this: they set fields on pages they never bring to the
            // front, which works only if opening the sheet creates all four.
            for (int i = 0; i < 4; ++i) {
                EXPECT_TRUE(s->GetPage(i)->IsCreated()) << i;
            }
            for (int b = 1; b <= 6; ++b) {
                EXPECT_NE(s->Button(b), nullptr) << b;
            }
            EXPECT_EQ(s->Button(CDefineStyleSheet::kFactorySettingButton)->text().toStdString(), "&Factory Setting");
            EXPECT_GE(s->width(), 337);
            return static_cast<int>(QDialog::Rejected);
        });
    }

    // Item 41 of the space group opens the Shape page.
    auto* palette = dynamic_cast<CToolPalette*>(Frame()->Bars().TemplatePaletteBar()->Palette());
    ASSERT_NE(palette, nullptr);
    ScriptedModalRunner runner;
    // The start value -1 remains if no dialog runs and -2 marks a dialog of another type, so a
    // failure tells the two cases apart from a wrong page index.
    int shown = -1;
    // Queued before the palette is touched, because the click on the item runs the sheet to its
    // end inside ClickPalette.
    runner.Queue([&shown](QDialog& d) {
        shown = Sheet(d) != nullptr ? Sheet(d)->GetActiveIndex() : -2;
        return static_cast<int>(QDialog::Rejected);
    });
    ClickPalette(palette, palette->ButtonRect(palette::kSpaceGroup));
    // The item's rectangle is asked of the open popup, so the first click must have shown it
    // before the second can be aimed.
    ASSERT_TRUE(palette->Popup().isVisible());
    myrect item;
    ASSERT_TRUE(palette->Popup().GetItemRect(41, item));
    ClickPalette(&palette->Popup(), item);
    EXPECT_EQ(shown, CDefineStyleSheet::kShapePage);
    EXPECT_TRUE(ContentOf(Doc()).find("\\SP") == std::string::npos) << "the item inserts nothing";
}

// Opened straight on Define Spacing by its key, the page shows its strip of icon tabs, and each tab shows its page.
TEST_F(StyleSheetTest, DefineSpacingOpenedByItsKeyShowsTheIconStripAndEveryPage) {
    Start();
    OpenByKey(Qt::Key_5, Qt::ControlModifier, [](CDefineStyleSheet* s) {
        EXPECT_EQ(s->GetActiveIndex(), CDefineStyleSheet::kSpacingPage);
        CDefineSpacingPage* page = s->SpacingPage();
        CSpacingTabStrip* strip = page->TabStrip();
        EXPECT_TRUE(page->isVisible());
        if (strip == nullptr) {
            // An ASSERT can't be used in a step that returns int, since it expands to a plain
            // return. The failure is recorded by hand and the step leaves before the null strip is
            // used.
            ADD_FAILURE() << "no tab strip";
            return static_cast<int>(QDialog::Rejected);
        }
        EXPECT_TRUE(strip->isVisible());
        EXPECT_EQ(strip->Count(), 18);
        PropertySheet* nested = page->NestedSheet();
        // The nested pages fill the whole page the sheet gives them, not the page's smallest size.
        EXPECT_EQ(nested->geometry(), page->rect());
        // Matching the nested sheet to the page is not enough, as both could be too small
        // together. This ties the page to the widget that holds it.
        EXPECT_EQ(page->size(), s->SpacingPage()->parentWidget()->size());
        EXPECT_EQ(strip->width(), page->width());
        for (int i = 0; i < strip->Count(); ++i) {
            QToolButton* tab = strip->Tab(i);
            EXPECT_TRUE(tab->isVisible()) << i;
            EXPECT_FALSE(tab->icon().isNull()) << i;
            EXPECT_GT(tab->width(), 0) << i;
            // A real mouse click on the tab is used instead of SetActivePage, so the link from tab
            // i to page i is tested along with the page's visibility.
            QTest::mouseClick(tab, Qt::LeftButton);
            EXPECT_EQ(nested->GetActiveIndex(), i);
            EXPECT_TRUE(nested->GetPage(i)->isVisible()) << i;
            EXPECT_TRUE(tab->isChecked()) << i;
        }
        return static_cast<int>(QDialog::Rejected);
    });
}

// The part of a widget its window shows, in the window's coordinates: its rectangle cut by every parent's.
QRect ShownRect(const QWidget* widget) {
    QRect shown(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size());
    // Each parent below the window cuts the rectangle; the window itself does not. A widget
    // covering x 10 to 109 inside a parent covering 0 to 79 leaves 10 to 79, a width of 70.
    // Parents that don't overlap it leave an empty rectangle.
    for (const QWidget* w = widget->parentWidget(); w != nullptr && !w->isWindow(); w = w->parentWidget()) {
        shown &= QRect(w->mapTo(w->window(), QPoint(0, 0)), w->size());
    }
    return shown;
}

// Every spacing page's preview stands whole inside the page, at the size the sheet opens with and at its smallest:
// no control covers it, the window shows each of its pixels as the picture has it, and no key colour shows.
TEST_F(StyleSheetTest, EverySpacingPreviewShowsWholeInsideItsPage) {
    Start();
    // Pages without a frame or a picture are skipped with a failure, and a loop over too few pages
    // would pass unnoticed. Counting the finished checks catches both.
    int checked = 0;
    OpenByKey(Qt::Key_5, Qt::ControlModifier, [&checked](CDefineStyleSheet* s) {
        PropertySheet* nested = s->SpacingPage()->NestedSheet();
        for (const bool smallest : {false, true}) {
            if (smallest) {
                s->resize(s->minimumSize());
            }
            for (int i = 0; i < nested->GetPageCount(); ++i) {
                nested->SetActivePage(i);
                // Resizing and changing the page leave layout and paint events pending. They have
                // to be handled before positions are read and the window is grabbed.
                QCoreApplication::processEvents();
                PropertyPage* page = nested->GetPage(i);
                const std::string where = page->Title().toStdString() + (smallest ? " (smallest)" : " (default)");
                auto* frame = GetDlgItem<QWidget>(page, kPreviewFrameId);
                if (frame == nullptr) {
                    ADD_FAILURE() << where << ": no preview frame";
                    continue;
                }
                // The TeX rule page is not a CSpacingSubPage, so the cast gives null there and its
                // picture comes from kFirstPreview instead of PreviewPicture(1).
                auto* rows = dynamic_cast<CSpacingSubPage*>(page);
                // Each page opens on its first preview.
                EXPECT_TRUE(rows == nullptr || rows->CurrentPreview() == 1) << where;
                const int32_t id = rows != nullptr ? rows->PreviewPicture(1) : CPageTeXRule::kFirstPreview;
                // Picture and grab are both brought to RGB32, where the alpha byte is the same for
                // every pixel, so that whole pixel values can be compared.
                const QImage picture = LoadBitmapResource(id).convertToFormat(QImage::Format_RGB32);
                if (picture.isNull()) {
                    ADD_FAILURE() << where << ": no picture " << id;
                    continue;
                }
                // The frame gives only the corner; the size is the picture's own. The two sizes
                // may differ, so the frame and the preview are each checked against the shown area
                // below.
                const QRect preview(frame->pos(), picture.size());
                // Moves page coordinates into the sheet's. Since the sheet is the window, the
                // result fits both ShownRect and the grabbed image.
                const QPoint offset = page->mapTo(s, QPoint(0, 0));
                const QRect shown = ShownRect(page);
                EXPECT_TRUE(shown.contains(frame->geometry().translated(offset))) << where;
                EXPECT_TRUE(shown.contains(preview.translated(offset))) << where;
                // Only direct children have their geometry in the page's coordinates, the same as
                // the preview rectangle. Deeper widgets are clipped by these. The frame, where it
                // is a direct child, counts too, so it has to stay hidden for the check to pass.
                for (QWidget* control : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                    EXPECT_FALSE(control->isVisible() && control->geometry().intersects(preview))
                        << where << ": " << control->metaObject()->className() << " over the preview";
                }
                // One image pixel stands for one unit of widget coordinates here, which holds at a
                // device pixel ratio of 1.
                const QImage shot = s->grab().toImage().convertToFormat(QImage::Format_RGB32);
                int wrong = 0;
                for (int y = 0; y < picture.height(); ++y) {
                    for (int x = 0; x < picture.width(); ++x) {
                        const QRgb want = picture.pixel(x, y);
                        const QPoint at = preview.topLeft() + offset + QPoint(x, y);
                        // Magenta in the picture marks places where the background shows through,
                        // so nothing is demanded there. For the rest the bounds test comes first,
                        // because a point outside the image has no pixel to read and counts as
                        // wrong.
                        if ((want & 0xFFFFFF) != 0xFF00FF && (!shot.rect().contains(at) || shot.pixel(at) != want)) {
                            ++wrong;
                        }
                    }
                }
                EXPECT_EQ(wrong, 0) << where << ": pixels of the preview the window does not show";
                // The key colour is searched for over the whole shown page, not just under the
                // preview, so a picture drawn elsewhere without its transparency is found as well.
                const QImage area = shot.copy(shown);
                int key = 0;
                for (int y = 0; y < area.height(); ++y) {
                    for (int x = 0; x < area.width(); ++x) {
                        key += (area.pixel(x, y) & 0xFFFFFF) == 0xFF00FF ? 1 : 0;
                    }
                }
                EXPECT_EQ(key, 0) << where << ": the key colour shows";
                ++checked;
            }
        }
        return static_cast<int>(QDialog::Rejected);
    });
    // Eighteen pages, one for each tab of the strip, at two window sizes.
    EXPECT_EQ(checked, 36);
}

TEST_F(StyleSheetTest, BoldVariablesThroughEnterInAFontListIsOneUndoStep) {
    Start();
    const std::string before = Settings();
    // The click on the box toggles it, so bit 0 has to start clear for the click to mean bold on.
    ASSERT_EQ(Doc()->Engine()->GetStyle(2)->bits & 1u, 0u);
    OpenStyle([](CDefineStyleSheet* s) {
        s->StylePage()->BoldBox(2)->click();
        QTest::keyClick(s->StylePage()->FontList(2), Qt::Key_Return);
        EXPECT_FALSE(s->isVisible()) << "Enter in a font list runs OK";
        // OK has already closed the sheet, so this Rejected must not take the change back; the
        // checks after the step show that it stays.
        return static_cast<int>(QDialog::Rejected);
    });
    EXPECT_EQ(Doc()->Engine()->GetStyle(2)->bits & 1u, 1u);
    EXPECT_TRUE(Doc()->IsModified());
    Key(Qt::Key_Z, Qt::ControlModifier);
    // Comparing the whole settings text after a single undo shows that OK made one step and left
    // nothing else changed.
    EXPECT_EQ(Settings(), before);
    Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Doc()->Engine()->GetStyle(2)->bits & 1u, 1u);

    // Esc in a font list cancels: nothing changes.
    const std::string bold = Settings();
    OpenStyle([](CDefineStyleSheet* s) {
        s->StylePage()->ItalicBox(2)->click();
        QTest::keyClick(s->StylePage()->FontList(2), Qt::Key_Escape);
        EXPECT_FALSE(s->isVisible());
        // The opposite result on purpose: Esc has already cancelled, and returning Accepted must
        // not apply the italic change.
        return static_cast<int>(QDialog::Accepted);
    });
    EXPECT_EQ(Settings(), bold);
}

TEST_F(StyleSheetTest, PreviewTwiceThenCancelRestoresTheRecordButTheProfileKeepsTheKinds) {
    Start();
    const std::string before = Settings();
    // The list is set by index, so kind 29 is usable here only if it survives the way to an index
    // and back.
    ASSERT_EQ(SpaceKindFromListIndex(SpaceKindToListIndex(29)), 29u);
    OpenByKey(Qt::Key_5, Qt::ControlModifier, [this, &before](CDefineStyleSheet* s) {
        SizeField(s, 1)->setText(QStringLiteral("70"));
        s->StylePage()->BoldBox(0)->click();
        TeXList(s, CPageTeXRule::kAroundFunctionList)->setCurrentIndex(4);
        Choose(ShapeList(s, CDefineShapePage::kPresetList), "Triangle Large");
        ShapeList(s, CDefineShapePage::kSpaceList)->setCurrentIndex(static_cast<int>(SpaceKindToListIndex(29)));
        Choose(ShapeList(s, CDefineShapePage::kSumList), "Eastern shape");
        Click(s, CDefineStyleSheet::kPreviewButton);
        EXPECT_TRUE(s->isVisible());
        ceqn* e = Doc()->Engine();
        EXPECT_EQ(e->GetStyle(0)->bits & 1u, 1u);
        EXPECT_EQ(e->sumStyle, 1u);
        EXPECT_EQ(e->leftArrow.height, 100u) << "the preset's prepared head";
        EXPECT_NE(Settings(), before);
        // The second Preview works on a document the first one has already changed. Cancel must
        // still go back to the settings from before the first, not to the 70 in between.
        SizeField(s, 1)->setText(QStringLiteral("65"));
        Click(s, CDefineStyleSheet::kPreviewButton);
        EXPECT_EQ(e->GetSizeUnit(kSizeRows[1].sizeIndex)->value, 65.0f);
        s->close();  // the title bar's close cancels
        EXPECT_FALSE(s->isVisible());
        return static_cast<int>(QDialog::Rejected);
    });
    EXPECT_EQ(Settings(), before);
    // Cancel does not take back the kind chosen in the list: the profile holds 29 afterwards. The
    // default of -1 would show an entry that was never written.
    EXPECT_EQ(AppProfile().GetInt("QXSetting", "Space2", -1), 29);
    EXPECT_EQ(TypedSpaceKind(), 5u) << "typing keeps the opening kind";
}

TEST_F(StyleSheetTest, PreviewThenOkThenUndoGivesThePreviewAndTheOpeningGapBlock) {
    Start();
    const Gaps opening = GapsOf();
    float previewed = 0.0f;
    OpenByKey(Qt::Key_5, Qt::ControlModifier | Qt::AltModifier, [&](CDefineStyleSheet* s) {
        SizeField(s, 1)->setText(QStringLiteral("70"));
        TeXList(s, CPageTeXRule::kInsideFunctionList)->setCurrentIndex(6);
        Click(s, CDefineStyleSheet::kPreviewButton);
        // Read while the sheet is still open, because OK replaces the previewed 70 with 55.
        previewed = Doc()->Engine()->GetSizeUnit(kSizeRows[1].sizeIndex)->value;
        SizeField(s, 1)->setText(QStringLiteral("55"));
        s->StylePage()->BoldBox(3)->click();
        Choose(ShapeList(s, CDefineShapePage::kIntegralList), "Square shape");
        Click(s, CDefineStyleSheet::kOkButton);
        return static_cast<int>(QDialog::Accepted);
    });
    ceqn* e = Doc()->Engine();
    EXPECT_EQ(previewed, 70.0f);
    EXPECT_EQ(e->GetSizeUnit(kSizeRows[1].sizeIndex)->value, 55.0f);
    EXPECT_EQ(e->GetStyle(3)->bits & 1u, 1u);
    EXPECT_EQ(e->intStyle, 2u);
    EXPECT_NE(GapsOf(), opening);
    const Gaps edited = GapsOf();
    Key(Qt::Key_Z, Qt::ControlModifier);
    // Undo returns to what the document held when OK was pressed, which is the previewed 70 and
    // not the opening size. Bold on style 3 was set after Preview, so it goes away. The gap block
    // is the exception and returns to its state from before the sheet.
    EXPECT_EQ(e->GetSizeUnit(kSizeRows[1].sizeIndex)->value, 70.0f);
    EXPECT_EQ(e->GetStyle(3)->bits & 1u, 0u);
    EXPECT_EQ(GapsOf(), opening);
    Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(GapsOf(), edited);
}

TEST_F(StyleSheetTest, FactorySettingFillsEveryPageAndOkInstallsTheFactoryGapsInOneStep) {
    // A kind of 12 in the profile before the window starts makes the later 5 meaningful: the list
    // can only show it because Factory Setting put it there.
    AppProfile().WriteInt("QXSetting", "Space2", 12);
    Start();
    ceqn* e = Doc()->Engine();
    // These direct edits move the document away from the factory values, so that the button has
    // something to change. The snapshot is taken after them, and undo must therefore bring back
    // the 9 in gaps[11][0].
    e->gaps[11][0] = 9;
    e->sumStyle = 1;
    e->leftArrow.SetLeftArrow(60, 80, 55, 8, 28);
    const Gaps opening = GapsOf();
    OpenStyle([this](CDefineStyleSheet* s) {
        EXPECT_EQ(ShapeList(s, CDefineShapePage::kSumList)->currentText().toStdString(), "Eastern shape");
        Click(s, CDefineStyleSheet::kFactorySettingButton);
        EXPECT_EQ(GapsOf(), FactoryGaps()) << "the gap block goes to the document at once";
        EXPECT_EQ(ShapeList(s, CDefineShapePage::kSumList)->currentText().toStdString(), "Western shape");
        EXPECT_EQ(ShapeList(s, CDefineShapePage::kIntegralList)->currentText().toStdString(), "Normal shape");
        EXPECT_EQ(ShapeList(s, CDefineShapePage::kSpaceList)->currentIndex(),
                  static_cast<int>(SpaceKindToListIndex(5)));
        EXPECT_EQ(ShapeList(s, CDefineShapePage::kShiftSpaceList)->currentIndex(),
                  static_cast<int>(SpaceKindToListIndex(6)));
        std::vector<std::string> numbers;
        // The number labels have consecutive ids, so the five are read by counting up from the
        // first.
        for (int i = 0; i < 5; ++i) {
            numbers.push_back(
                GetDlgItem<QLabel>(s->ShapePage(), CDefineShapePage::kFirstNumberLabel + i)->text().toStdString());
        }
        EXPECT_EQ(numbers, (std::vector<std::string>{"80", "120", "80", "14", "1/33"}));
        EXPECT_EQ(s->StylePage()->FontSetList()->currentIndex(), 0);
        Click(s, CDefineStyleSheet::kOkButton);
        return static_cast<int>(QDialog::Accepted);
    });
    EXPECT_EQ(GapsOf(), FactoryGaps());
    EXPECT_EQ(e->sumStyle, 2u);
    EXPECT_EQ(e->leftArrow.height, 80u);
    EXPECT_EQ(GetSpaceKindSetting(false), 5u);
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(GapsOf(), opening) << "one undo step brings back the block from before the sheet";

    // Factory Setting, then Cancel: the document's block from before the sheet.
    OpenStyle([](CDefineStyleSheet* s) {
        Click(s, CDefineStyleSheet::kFactorySettingButton);
        return static_cast<int>(QDialog::Rejected);
    });
    // The button had already written the factory block into the document, so Cancel has to restore
    // it actively rather than just drop the page values.
    EXPECT_EQ(GapsOf(), opening);
}

TEST_F(StyleSheetTest, MakeDefaultWritesTheFileNewDocumentsAndUseDefaultStartFrom) {
    Start();
    const std::string path = QxfDefaultSettingsPath();
    ASSERT_FALSE(path.empty());
    // The first half of the test needs the file to be absent, since Use Default takes a different
    // way once it exists.
    ASSERT_FALSE(PathExists(path));
    std::vector<std::string> factory;
    OpenStyle([&](CDefineStyleSheet* s) {
        Click(s, CDefineStyleSheet::kFactorySettingButton);
        // Kept as the yardstick for both fallbacks: Use Default with no file, and later with a
        // damaged one.
        factory = PageState(s);
        // Without the file Use Default is Factory Setting.
        s->StylePage()->BoldBox(4)->click();
        // The bold click just before makes the pages differ from the factory state, so a button
        // that did nothing would fail the comparison.
        Click(s, CDefineStyleSheet::kUseDefaultButton);
        EXPECT_EQ(PageState(s), factory);
        // An absent file is a normal state and gives no message, unlike the cut file further down,
        // which gives one.
        EXPECT_TRUE(TakeMessages().empty());

        s->StylePage()->BoldBox(2)->click();
        SizeField(s, 0)->setText(QStringLiteral("14"));
        s->StylePage()->FontSetList()->setCurrentIndex(2);
        Click(s, CDefineStyleSheet::kMakeDefaultButton);
        EXPECT_TRUE(s->isVisible());
        return static_cast<int>(QDialog::Rejected);
    });
    ASSERT_TRUE(PathExists(path));
    const std::string file = ReadFile(path);
    EXPECT_EQ(file.find("\\CONTENT"), std::string::npos) << "settings only";
    EXPECT_EQ(Doc()->Engine()->GetStyle(2)->bits & 1u, 0u) << "Cancel restores the document, not the file";

    // A new document starts from the file.
    Key(Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(Doc()->Engine()->GetStyle(2)->bits & 1u, 1u);
    EXPECT_EQ(Doc()->Engine()->GetSizeUnit(0)->value, 14.0f);
    // The new document's settings must equal the file's block as a whole, beyond the two values
    // checked singly above.
    EXPECT_EQ(SettingsBlock(Settings()), SettingsBlock(file));

    // Use Default refills every page from it, with the matching font set.
    OpenStyle([&](CDefineStyleSheet* s) {
        const std::vector<std::string> opening = PageState(s);
        Click(s, CDefineStyleSheet::kFactorySettingButton);
        // Going through the factory values first makes sure that the 2 expected next comes from
        // reading the file and not from what the pages held before.
        EXPECT_EQ(s->StylePage()->FontSetList()->currentIndex(), 0);
        Click(s, CDefineStyleSheet::kUseDefaultButton);
        EXPECT_EQ(s->StylePage()->FontSetList()->currentIndex(), 2) << "the file's fonts are factory set 2";
        EXPECT_TRUE(s->StylePage()->BoldBox(2)->isChecked());
        s->StylePage()->FontSetList()->setCurrentIndex(0);  // the list opens on the first entry
        EXPECT_EQ(PageState(s), opening);

        // A cut file: one message naming it, and the factory values.
        WriteFile(path, file.substr(0, file.size() / 2));
        // The same button now meets half a file. Nothing of the readable half may stay on the
        // pages: they must equal the factory snapshot exactly.
        Click(s, CDefineStyleSheet::kUseDefaultButton);
        const std::vector<std::string> messages = TakeMessages();
        EXPECT_EQ(messages.size(), 1u);
        EXPECT_NE(messages.empty() ? std::string::npos : messages[0].find(path), std::string::npos);
        EXPECT_EQ(PageState(s), factory);
        return static_cast<int>(QDialog::Rejected);
    });

    // A failed write keeps the old file and says which file it was.
    WriteFile(path, file);
    InjectWriteFaultForTests(10);
    OpenStyle([](CDefineStyleSheet* s) {
        s->StylePage()->BoldBox(7)->click();
        Click(s, CDefineStyleSheet::kMakeDefaultButton);
        return static_cast<int>(QDialog::Rejected);
    });
    // Lifted before the checks, so the fault is gone even if one of the ASSERTs below ends the
    // test.
    InjectWriteFaultForTests(kNoWriteFault);
    EXPECT_EQ(ReadFile(path), file);
    const std::vector<std::string> messages = TakeMessages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find(path), std::string::npos);
}

TEST_F(StyleSheetTest, AFailingCommandAppliesNothingAndKeepsTheUsersGapBlock) {
    Start();
    ceqn* e = Doc()->Engine();
    const uint32_t style = e->GetStyle(1)->bits;
    // Replaces the command that OK runs with one that reports failure and changes nothing, so
    // whatever the document shows afterwards was done by the sheet itself.
    CDefineStyleSheet::SetDefineCommandForTests([](ceqn_editor&, const ceqn_style_sheet&) { return false; });
    Gaps edited{};
    OpenByKey(Qt::Key_5, Qt::ControlModifier, [&](CDefineStyleSheet* s) {
        TeXList(s, CPageTeXRule::kAroundFunctionList)->setCurrentIndex(7);
        // Taken straight after the list change and before OK, because a gap choice is written to
        // the document without waiting for OK.
        edited = GapsOf();
        s->StylePage()->BoldBox(1)->click();
        Choose(ShapeList(s, CDefineShapePage::kSumList), "Eastern shape");
        ShapeList(s, CDefineShapePage::kSpaceList)->setCurrentIndex(static_cast<int>(SpaceKindToListIndex(12)));
        Click(s, CDefineStyleSheet::kOkButton);
        return static_cast<int>(QDialog::Accepted);
    });
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{CDefineStyleSheet::kApplyFailed});
    // The failed command leaves the gap edit in place, while style, sum shape and space kind keep
    // their opening values: bits as saved, 2 and 5.
    EXPECT_EQ(GapsOf(), edited);
    EXPECT_EQ(e->GetStyle(1)->bits, style);
    EXPECT_EQ(e->sumStyle, 2u);
    EXPECT_EQ(GetSpaceKindSetting(false), 5u);
}

TEST_F(StyleSheetTest, AnUnusableFieldKeepsTheSheetOpenAndAppliesNothing) {
    Start();
    const std::string before = Settings();
    OpenByKey(Qt::Key_5, Qt::ControlModifier | Qt::AltModifier, [this, &before](CDefineStyleSheet* s) {
        // A size of 0.
        SizeField(s, 2)->setText(QStringLiteral("0"));
        QTest::keyClick(SizeField(s, 2), Qt::Key_Return);
        EXPECT_TRUE(s->isVisible());
        EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Please enter a size above 0"});
        // Preview is held to the same check as OK: the size of 0 is still in the field, so nothing
        // reaches the document.
        Click(s, CDefineStyleSheet::kPreviewButton);
        EXPECT_EQ(Settings(), before);
        // A spacing row under its lower bound: raised to it, and nothing applied until the user sees it.
        CSpacingSubPage* sum = s->SpacingPage()->SubPage(kSpacingSum);
        const SpacingRow* row = FindSpacingRow(114);
        auto* field = GetDlgItem<QLineEdit>(sum, row->field);
        // The size is made valid first, so the spacing row is the only thing left that can hold
        // the sheet open.
        SizeField(s, 2)->setText(QStringLiteral("60"));
        // Drops what the refused Preview reported.
        TakeMessages();
        field->setText(QStringLiteral("20"));
        // The first Enter only raises 20 to the lower bound of 50 and stops. The second finds a
        // valid value, applies it and closes the sheet, which is why the engine holds 50 at the
        // end.
        QTest::keyClick(field, Qt::Key_Return);
        EXPECT_TRUE(s->isVisible());
        EXPECT_EQ(field->text().toStdString(), "50");
        EXPECT_EQ(Settings(), before);
        QTest::keyClick(field, Qt::Key_Return);
        EXPECT_FALSE(s->isVisible());
        return static_cast<int>(QDialog::Rejected);
    });
    EXPECT_EQ(Doc()->Engine()->GetSpacing(114)->value, 50.0f);
}

// Typed as a user types it: the field's text selected and replaced key by key.
void TypeInto(QLineEdit* field, const char* text) {
    field->setFocus();
    // With the old text selected, the first key replaces it. Key events also pass through a
    // validator on the field, which setText would bypass, so a comma refused during typing would
    // show up here.
    field->selectAll();
    QTest::keyClicks(field, QString::fromLatin1(text));
}

// Under a German locale the sizes and spacings typed with a decimal comma keep their fraction, with no message,
// in the equation and in its saved text; typed with a point they read alike. The pages show the values again with
// a point.
TEST_F(StyleSheetTest, ADecimalCommaKeepsItsFractionOnTheSizeAndSpacingPages) {
    // Created before the window starts and kept to the end of the test, so reading, showing and
    // saving numbers all happen under the German locale. Where the system lacks that locale, the
    // test is skipped.
    GermanLocale german;
    if (!german.ok()) {
        QX_SKIP_WITHOUT_TOOL("no de_DE.UTF-8 locale");
    }
    Start();
    // Drops messages from the start, so that the empty list expected after OK speaks for the sheet
    // alone.
    TakeMessages();
    // Define Size: the full size in points, and the subscript in percent.
    OpenByKey(Qt::Key_5, Qt::ControlModifier | Qt::AltModifier, [](CDefineStyleSheet* s) {
        EXPECT_EQ(s->GetActiveIndex(), CDefineStyleSheet::kSizePage);
        TypeInto(SizeField(s, 0), "13,5");
        TypeInto(SizeField(s, 1), "58,5");
        EXPECT_EQ(SizeField(s, 0)->text().toStdString(), "13,5");
        Click(s, CDefineStyleSheet::kOkButton);
        return static_cast<int>(QDialog::Accepted);
    });
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{});
    const std::string sizes = Settings();
    // The comma also separates the arguments in the saved text, so 13,5 written as typed would
    // read as two of them; the fraction must be saved with a point.
    EXPECT_NE(sizes.find("\\sz(0,2,13.5)"), std::string::npos) << sizes;
    EXPECT_EQ(Doc()->Engine()->GetSizeUnit(0)->value, 13.5f);
    EXPECT_EQ(Doc()->Engine()->GetSizeUnit(kSizeRows[1].sizeIndex)->value, 58.5f);
    OpenByKey(Qt::Key_5, Qt::ControlModifier | Qt::AltModifier, [](CDefineStyleSheet* s) {
        EXPECT_EQ(SizeField(s, 0)->text().toStdString(), "13.5");
        EXPECT_EQ(SizeField(s, 1)->text().toStdString(), "58.5");
        return static_cast<int>(QDialog::Rejected);
    });

    // Define Spacing: rows of each check, with a comma and with a point.
    const struct {
        uint32_t index;
        const char* typed;
        // Compared for equality with the engine's float. 6.2 has no exact binary form, so the
        // typed text has to round to the same float as the literal 6.2f.
        float value;
        const char* saved;
    } spacings[] = {
        {113, "12,5", 12.5f, "\\sp(113,1,12.5)"},    // the unit's range
        {111, "6,2", 6.2f, "\\sp(111,1,6.2)"},       // percent only
        {114, "120,5", 120.5f, "\\sp(114,1,120.5)"},  // held between 50 and 200
        {117, "4,25", 4.25f, "\\sp(117,4,4.25)"},    // a width, in millimetres
        {119, "7.5", 7.5f, "\\sp(119,1,7.5)"},       // a point reads as ever
    };
    OpenByKey(Qt::Key_5, Qt::ControlModifier, [&spacings](CDefineStyleSheet* s) {
        EXPECT_EQ(s->GetActiveIndex(), CDefineStyleSheet::kSpacingPage);
        for (const auto& c : spacings) {
            const SpacingRow* row = FindSpacingRow(c.index);
            EXPECT_NE(row, nullptr) << c.index;
            if (row == nullptr) {
                continue;
            }
            CSpacingSubPage* page = s->SpacingPage()->SubPage(row->page);
            // The field's page is brought to the front before typing, since a field on a hidden
            // page can't take the focus at once. The row's page number serves both as the sub-page
            // key and as the index in the nested sheet.
            s->SpacingPage()->NestedSheet()->SetActivePage(static_cast<int>(row->page));
            TypeInto(GetDlgItem<QLineEdit>(page, row->field), c.typed);
        }
        Click(s, CDefineStyleSheet::kOkButton);
        return static_cast<int>(QDialog::Accepted);
    });
    // None of the typed values may be corrected or refused. A reading that lost the comma would
    // turn 120,5 into 1205, above the limit of 200 for that row.
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{});
    for (const auto& c : spacings) {
        EXPECT_EQ(Doc()->Engine()->GetSpacing(c.index)->value, c.value) << c.index << " typed " << c.typed;
    }
    // The saved text keeps the fractions in the C form.
    const std::string saved = Settings();
    for (const auto& c : spacings) {
        EXPECT_NE(saved.find(c.saved), std::string::npos) << c.saved << " in " << saved;
    }
    OpenByKey(Qt::Key_5, Qt::ControlModifier, [&spacings](CDefineStyleSheet* s) {
        // The fields are read without bringing their pages to the front, which works because the
        // sheet fills every page when it opens.
        for (const auto& c : spacings) {
            const SpacingRow* row = FindSpacingRow(c.index);
            const QLineEdit* field = GetDlgItem<QLineEdit>(s->SpacingPage()->SubPage(row->page), row->field);
            // The expected text is the typed one with its comma made a point: 12,5 comes back as
            // 12.5, and 7.5 stays as it was.
            EXPECT_EQ(field->text(), QString::fromLatin1(c.typed).replace(QLatin1Char(','), QLatin1Char('.')))
                << c.index;
        }
        return static_cast<int>(QDialog::Rejected);
    });
}

}  // namespace
}  // namespace QX_TEST_FILE
}  // namespace apptest
