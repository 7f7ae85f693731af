// The element format dialogs through the running editor: each opened from its Format menu item (or its command)
// with the caret in a template or line, driven by a scripted runner, and checked in the document: what Preview,
// OK and Cancel leave in the equation, on the undo stack, in the spacing table and in the profile.
#include "app_fixture.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include <cmath>

#include "app/framework/dialog_items.h"
#include "app/framework/modal_runner.h"
#include "editing/palette/palette_groups.h"
#include "model/info.h"
#include "model/settings.h"
#include "platform/size_fields.h"
#include "ui/dialogs/fence_height_dialogs.h"

namespace apptest {
namespace QX_TEST_FILE {
namespace {

// Shared by the tests below: it puts the caret where a Format item looks for its target and works
// the open dialog by control id. Each script is queued on a ScriptedModalRunner before the command
// that opens its dialog, since the script has to be there when the dialog runs.
class ElementDialogsTest : public AppTest {
protected:
    ceqn_editor* E() { return Doc()->Engine(); }
    // The first slot of the root's first template, with the caret after its first element.
    ceq* CaretInFirstSlot() {
        // The root must start with a template whose first child is a slot; neither step down the
        // tree is checked here.
        ceq* slot = E()->GetRoot()->firstChild->firstChild;
        PlaceCaret(slot, slot->firstChild);
        // The template comes back, not the slot, because the alignment data the tests compare
        // hangs on the template.
        return E()->GetRoot()->firstChild;
    }
    // The cast is unchecked, so t must be a template whose info really is a cinfo_align.
    static cinfo_align* Align(ceq* t) { return static_cast<cinfo_align*>(t->info); }
    static cinfo_box* BoxInfo(ceq* box) { return static_cast<cinfo_box*>(box->info); }

    template <class T = QWidget>
    static T* Item(QDialog& d, int id) {
        T* item = GetDlgItem<T>(&d, id);
        // A missing control is reported with its id. ASSERT_NE cannot be used here, as it needs a
        // function that returns void.
        EXPECT_NE(item, nullptr) << id;
        return item;
    }
    static std::string Text(QDialog& d, int id) { return Item<QLabel>(d, id)->text().toStdString(); }
    // click() goes through the button's own signal as a user's press does, and Qt ignores it on a
    // disabled button, so the control has to be enabled first.
    static void Click(QDialog& d, int id) { Item<QAbstractButton>(d, id)->click(); }
    static bool Checked(QDialog& d, int id) { return Item<QAbstractButton>(d, id)->isChecked(); }
    static bool Enabled(QDialog& d, int id) { return Item<QWidget>(d, id)->isEnabled(); }
    static void Choose(QDialog& d, int id, int index) { Item<QComboBox>(d, id)->setCurrentIndex(index); }
    static std::string Field(QDialog& d, int id) { return Item<QLineEdit>(d, id)->text().toStdString(); }
    // Selecting the old text first makes the keys replace it. They go in one by one, so the field
    // can refuse a single character, which setText would not show.
    static void Type(QDialog& d, int id, const char* text) {
        QLineEdit* edit = Item<QLineEdit>(d, id);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, QString::fromLatin1(text));
    }

    // A fence round a+b: one slot, then the left and right fence characters. "\B{" takes three
    // characters, so the template's own text starts at position 3, where the tests search for it.
    static constexpr const char* kFence = "\\B{\\T(0,2){\\B{\\C(a)\\C(+)\\C(b)}\\V(3)\\V(4)}}";
};

TEST_F(ElementDialogsTest, AdjustFenceHeightShowsLevelsPreviewsAndCancelsAsRecordedSteps) {
    Start();
    Show(kFence);
    ceq* fence = CaretInFirstSlot();
    *E()->GetSpacing(84) = cunit(cunit::kPoint, 1.0f);
    // Read before a level is applied, as this is the base the dialog's total is compared with.
    const float fencePoints = E()->GetFenceHeightPercent(fence);
    const uint32_t undoBefore = E()->actionManager.undoCount;
    const std::string start = ContentOf(Doc());
    std::string previewed;
    ScriptedModalRunner runner;
    runner.Queue([&](QDialog& d) {
        EXPECT_EQ(Item<QComboBox>(d, 1201)->currentText().toStdString(), "0");
        EXPECT_EQ(Field(d, 1205), "1");
        EXPECT_FALSE(Enabled(d, 1205));
        // The levels run downwards from +10, so the index is 10 minus the level: 7 gives +3, 8
        // gives +2 and 20 gives -10.
        Choose(d, 1201, 7);  // "+3"
        Choose(d, 1203, 1);  // "pt"
        // This label shows half of level times increment: 3 x 1 pt / 2 = 1.5, and below -10 x 1 pt
        // / 2 = -5.
        EXPECT_EQ(Text(d, 1202), "+1.5");
        // The total takes the whole amount and drops the fraction of the starting height: 17.8 pt
        // at level +3 would show 20pt.
        EXPECT_EQ(Text(d, 1204), FormatFloatTrimmed(std::trunc(fencePoints) + 3.0f, 3) + "pt");
        Choose(d, 1201, 20);  // "-10"
        EXPECT_EQ(Text(d, 1202), "-5");
        Choose(d, 1201, 7);
        Click(d, 1199);
        // Read while the dialog is still open, because Cancel takes the level out again before
        // RunFormatItem returns.
        previewed = ContentOf(Doc());
        EXPECT_EQ(Align(fence)->value, 3);
        Click(d, 2);
        return QDialog::Rejected;
    });
    RunFormatItem(32974);
    ASSERT_EQ(runner.shown.size(), 1u);
    EXPECT_EQ(runner.shown[0].title.toStdString(), "Adjust Fence Height");
    EXPECT_NE(previewed, start);
    // The level is written as the template's third number.
    EXPECT_EQ(previewed.find("\\T(0,2,3)"), 3u) << previewed;
    // Cancel gave the start level back as one more recorded step.
    EXPECT_EQ(Align(fence)->value, 0);
    EXPECT_EQ(E()->actionManager.undoCount, undoBefore + 2) << "Preview and Cancel each recorded";
    EXPECT_EQ(ContentOf(Doc()), start);
}

TEST_F(ElementDialogsTest, HalfPointIncrementSurvivesOkAndAPickOnlyChangeMarksTheDocument) {
    Start();
    Show(kFence);
    CaretInFirstSlot();
    *E()->GetSpacing(84) = cunit(cunit::kPoint, 0.5f);
    ScriptedModalRunner runner;
    runner.Queue([&](QDialog& d) {
        EXPECT_EQ(Field(d, 1205), "0.5") << "shown with its decimals";
        Click(d, 1200);
        EXPECT_TRUE(Enabled(d, 1205));
        // The letter is dropped as it is typed, leaving 0.5. OK must then store that half point
        // unrounded and still in points.
        Type(d, 1205, "0.5a");
        EXPECT_EQ(Field(d, 1205), "0.5") << "digits and one point are kept";
        Click(d, 1);
        return QDialog::Accepted;
    });
    RunFormatItem(32974);
    EXPECT_EQ(E()->GetSpacing(84)->unit, cunit::kPoint);
    EXPECT_FLOAT_EQ(E()->GetSpacing(84)->value, 0.5f);

    // The fence-type dialog's height button runs the dialog pick-only: its increment is written all the same,
    // and the document counts as changed although no command recorded it.
    E()->modified = 0;
    // Both modified flags are cleared after the first dialog, so the checks at the end can see
    // only what the pick-only run sets.
    Doc()->SetModifiedFlag(false);
    runner.Queue([&](QDialog& d) {
        // This click opens the height dialog inside the fence-type dialog. The script queued next
        // runs to its end before the click returns, so the caption read on the following line
        // already carries the picked +2.
        Click(d, 3305);
        EXPECT_EQ(Item<QPushButton>(d, 3305)->text().toStdString(), "Fence Height... (+2)");
        Click(d, 2);
        return QDialog::Rejected;
    });
    runner.Queue([&](QDialog& d) {
        EXPECT_FALSE(Enabled(d, 1199)) << "no Preview when picking only";
        Click(d, 1200);
        Type(d, 1205, "2");
        Choose(d, 1201, 8);  // "+2"
        Click(d, 1);
        return QDialog::Accepted;
    });
    RunFormatItem(33122);
    ASSERT_EQ(runner.shown.size(), 3u);
    EXPECT_EQ(runner.shown[1].className.toStdString(), "CFenceTypeDlg");
    EXPECT_EQ(runner.shown[2].className.toStdString(), "CAdjustFenceHeight");
    EXPECT_FLOAT_EQ(E()->GetSpacing(84)->value, 2.0f);
    // The picked level goes back to the fence-type dialog, which is then cancelled, so +2 is
    // dropped while the increment of 2 stays in the spacing table.
    EXPECT_EQ(Align(E()->GetRoot()->firstChild)->value, 0) << "picking only never changes the fence";
    EXPECT_TRUE(Doc()->IsModified());
    EXPECT_EQ(E()->changedSinceAutosave, 1);
}

TEST_F(ElementDialogsTest, LineSpacingReadsUnitsAsWrittenAndCancelRestoresTheLine) {
    Start();
    Show("\\B{\\C(ab)}");
    ceq* root = E()->GetRoot();
    // With the caret in the root line, the dialog edits the root's own line data, which is why its
    // info must exist before the values are set.
    PlaceCaret(root, root->firstChild);
    ASSERT_NE(BoxInfo(root), nullptr);
    BoxInfo(root)->spaceBefore = cunit(cunit::kPoint, 2.0f);
    BoxInfo(root)->spaceAfter = cunit(cunit::kPoint, 0.0f);
    ScriptedModalRunner runner;
    runner.Queue([&](QDialog& d) {
        EXPECT_EQ(Item<QComboBox>(d, 1032)->currentText().toStdString(), "pt");
        EXPECT_EQ(Field(d, 1020), "2");
        // Entry 65 of the spacing table holds the gap for a main line; the subscript line at the
        // end of the test gives 66. The cast to a reference throws if another dialog was opened.
        EXPECT_EQ(dynamic_cast<CAdjustLineSpacing&>(d).GapIndex(), 65u);
        Choose(d, 1032, 2);  // mm
        // 2 pt is about 0.7 mm. Going back to points has to show 2 again, so the rounding of the
        // displayed text must not build up.
        EXPECT_NE(Field(d, 1020), "2");
        Choose(d, 1032, 0);  // pt
        EXPECT_EQ(Field(d, 1020), "2");
        Type(d, 1020, "18");
        Choose(d, 1032, 4);  // pica
        // A pica is 12 pt, so 18 pt is one pica and 6 pt, written 1p6.
        EXPECT_EQ(Field(d, 1020), "1p6");
        Click(d, 1);
        return QDialog::Accepted;
    });
    RunFormatItem(32937);
    EXPECT_FLOAT_EQ(BoxInfo(root)->spaceBefore.ToPoints(12.0f), 18.0f) << "1p6 is 18 pt, not 1 pica";

    // Preview, then Cancel: the line and the gap entry are back, the Preview's command stays.
    const cunit gap = *E()->GetSpacing(65);
    const cunit leading = BoxInfo(root)->spaceBefore;
    const uint32_t undoBefore = E()->actionManager.undoCount;
    runner.Queue([&](QDialog& d) {
        // The unit is chosen before the numbers are typed; the other way round, the change of unit
        // would convert them.
        Choose(d, 1032, 0);
        Type(d, 1020, "5");
        Type(d, 1027, "3");
        Type(d, 1028, "40");
        Click(d, 2250);
        EXPECT_FLOAT_EQ(BoxInfo(root)->spaceBefore.value, 5.0f);
        EXPECT_FLOAT_EQ(E()->GetSpacing(65)->value, 40.0f);
        Click(d, 2);
        return QDialog::Rejected;
    });
    RunFormatItem(32937);
    // The unit is compared as well as the value, as an equal number in another unit would be a
    // different distance.
    EXPECT_EQ(BoxInfo(root)->spaceBefore.unit, leading.unit);
    EXPECT_FLOAT_EQ(BoxInfo(root)->spaceBefore.value, leading.value);
    EXPECT_FLOAT_EQ(BoxInfo(root)->spaceAfter.value, 0.0f);
    EXPECT_EQ(E()->GetSpacing(65)->unit, gap.unit);
    EXPECT_FLOAT_EQ(E()->GetSpacing(65)->value, gap.value);
    // Only Preview adds an undo step here; Cancel restores the line without recording, unlike the
    // fence height dialog, where Cancel adds a second one.
    EXPECT_EQ(E()->actionManager.undoCount, undoBefore + 1);

    // A subscript line edits the script gap entry.
    Show("\\B{\\C(a)\\T(17){\\B{\\C(b)}}}");
    ceq* script = E()->GetRoot()->firstChild->next;
    ceq* slot = script->firstChild;
    // A template's children are not all slots, so the loop walks to the first box. If there is
    // none it ends on null, which the assertion below catches.
    while (slot != nullptr && slot->kind != ceq::kBox) {
        slot = slot->next;
    }
    ASSERT_NE(slot, nullptr);
    PlaceCaret(slot, slot->firstChild);
    runner.Queue([&](QDialog& d) {
        EXPECT_EQ(dynamic_cast<CAdjustLineSpacing&>(d).GapIndex(), 66u);
        Click(d, 2);
        return QDialog::Rejected;
    });
    RunFormatItem(32937);
}

TEST_F(ElementDialogsTest, ChangeFenceTypeOnALeftOnlyFence) {
    Start();
    Show("\\B{\\T(1,2){\\B{\\C(a)}\\V(3)}}");
    ceq* fence = CaretInFirstSlot();
    // Set directly on the template, so the caption of the height button has a level other than 0
    // to show.
    Align(fence)->value = -2;
    ScriptedModalRunner runner;
    runner.Queue([&](QDialog& d) {
        EXPECT_TRUE(Checked(d, 3303));
        EXPECT_FALSE(Enabled(d, 3303));
        EXPECT_FALSE(Checked(d, 3304));
        EXPECT_TRUE(Checked(d, 2100)) << "the left parenthesis";
        EXPECT_TRUE(Checked(d, 2225)) << "no right side";
        EXPECT_FALSE(Enabled(d, 2213));
        EXPECT_EQ(Item<QPushButton>(d, 3305)->text().toStdString(), "Fence Height... (-2)");
        // Turning on both sides frees the right-hand choices, which were disabled while the fence
        // had a left side alone.
        Click(d, 3304);
        EXPECT_TRUE(Enabled(d, 2213));
        Click(d, 2214);  // right square bracket
        Click(d, 1);
        return QDialog::Accepted;
    });
    RunFormatItem(33122);
    // The first number changes from 1 to 0 when the fence becomes two-sided. The search stops at
    // the comma, so the numbers after it are left open.
    EXPECT_EQ(ContentOf(Doc()).find("\\T(0,"), 3u) << ContentOf(Doc());
    EXPECT_NE(ContentOf(Doc()).find("\\V(3)\\V(6)"), std::string::npos) << ContentOf(Doc());
}

TEST_F(ElementDialogsTest, FencePaletteItemPicksBothSidesAndFrameItemStartsOnStyleTen) {
    Start();
    ScriptedModalRunner runner;
    runner.Queue([&](QDialog& d) {
        EXPECT_TRUE(Checked(d, 3304));
        EXPECT_FALSE(Enabled(d, 3303));
        EXPECT_FALSE(Checked(d, 3303));
        EXPECT_TRUE(Checked(d, 2100));
        EXPECT_TRUE(Checked(d, 2213));
        Click(d, 2102);
        EXPECT_TRUE(Checked(d, 2215)) << "the right curly brace follows";
        Click(d, 2111);
        EXPECT_TRUE(Checked(d, 2211)) << "a bar is its own mirror";
        Click(d, 2125);
        EXPECT_TRUE(Checked(d, 2211)) << "the empty left side leaves the right alone";
        Click(d, 2225);
        EXPECT_TRUE(Checked(d, 2100)) << "both sides empty: the left falls back to a parenthesis";
        // With the right side empty, picking the left curly brace brings its mirror back too, so
        // OK inserts the pair \V(7)\V(8).
        Click(d, 2102);
        Click(d, 1);
        return QDialog::Accepted;
    });
    // InsertTemplate runs the dialog itself and returns true after OK; the frame item further down
    // returns false after Cancel.
    EXPECT_TRUE(E()->InsertTemplate(palette::kFenceGroup, 23));
    ASSERT_EQ(runner.shown.size(), 1u);
    EXPECT_EQ(runner.shown[0].title.toStdString(), "Fence Types");
    EXPECT_NE(ContentOf(Doc()).find("\\V(7)\\V(8)"), std::string::npos) << ContentOf(Doc());

    Show("\\B{\\C(x)}");
    runner.Queue([&](QDialog& d) {
        EXPECT_TRUE(Checked(d, 2110));
        EXPECT_FALSE(Enabled(d, 3256));
        Click(d, 2);
        return QDialog::Rejected;
    });
    EXPECT_FALSE(E()->InsertTemplate(palette::kBoxGroup, 9));
    ASSERT_EQ(runner.shown.size(), 2u);
    EXPECT_EQ(runner.shown[1].title.toStdString(), "Frame Types and Corner Options");
}

TEST_F(ElementDialogsTest, FenceAlignmentPreviewCancelAndUseDefault) {
    Start();
    Show(kFence);
    ceq* fence = CaretInFirstSlot();
    // The radio buttons are numbered 1290 plus the mode: 4 checks 1294, 1290 stands for 0 and the
    // default of 5 checks 1295.
    Align(fence)->mode = 4;
    ScriptedModalRunner runner;
    runner.Queue([&](QDialog& d) {
        EXPECT_TRUE(Checked(d, 1294));
        Click(d, 1290);
        // In this dialog button 3 applies the choice while it stays open, so mode 0 is on the
        // fence until Cancel puts 4 back.
        Click(d, 3);
        EXPECT_EQ(Align(fence)->mode, 0u);
        Click(d, 2);
        return QDialog::Rejected;
    });
    RunFormatItem(32795);
    EXPECT_EQ(Align(fence)->mode, 4u);
    // After Cancel the profile holds 4 under this key, the mode the fence had before the preview.
    EXPECT_EQ(AppProfile().GetInt("QXSetting", "FUndoApply", -1), 4);

    AppProfile().WriteInt("QXSetting", "valign", 5);
    runner.Queue([&](QDialog& d) {
        // Use Default reads the valign value just written to the profile and checks its button;
        // the fence takes it with OK.
        Click(d, 1105);
        EXPECT_TRUE(Checked(d, 1295));
        EXPECT_EQ(Item<QAbstractButton>(d, 1295)->text().toStdString(), "Baseline aligned\nHeight fixed");
        Click(d, 1);
        return QDialog::Accepted;
    });
    RunFormatItem(32795);
    EXPECT_EQ(Align(fence)->mode, 5u);
}

TEST_F(ElementDialogsTest, TemplateAndLargeOperatorDefaults) {
    Start();
    // The test starts from 1, so the 0 read at the end must come from the dialog.
    SetRalignSetting(1);
    Show("\\B{\\T(6){\\B{\\C(x)}\\B{\\C(y)}\\V(23)}}");
    CaretInFirstSlot();
    ScriptedModalRunner runner;
    runner.Queue([&](QDialog& d) {
        Click(d, 1298);
        EXPECT_EQ(Item<QAbstractButton>(d, 1298)->text().toStdString(), "Bottom");
        EXPECT_EQ(Item<QAbstractButton>(d, 1103)->text().toStdString(), "&Factory Setting");
        Click(d, 1103);
        EXPECT_TRUE(Checked(d, 1296));
        EXPECT_FALSE(Checked(d, 1298));
        // Make Default stores the choice checked at that moment, here the factory one, as ralign
        // 0.
        Click(d, 1104);
        Click(d, 1);
        return QDialog::Accepted;
    });
    RunFormatItem(32796);
    EXPECT_EQ(runner.shown.at(0).title.toStdString(), "Vertical Alignment for Templates");
    EXPECT_EQ(AppProfile().GetInt("QXSetting", "ralign", -1), 0);
    EXPECT_EQ(GetRalignSetting(), 0u) << "new templates take the default at once";
    Show("\\B{\\C(z)}");
    PlaceCaret(E()->GetRoot(), E()->GetRoot()->firstChild);
    // A freshly inserted fraction shows that the new default is used in the running editor, not
    // just written to the profile.
    ASSERT_TRUE(E()->InsertTemplate(palette::kFractionGroup, 0));
    ceq* fraction = ceq::FindTemplate(E()->currentBox);
    ASSERT_NE(fraction, nullptr);
    EXPECT_EQ(Align(fraction)->align, 0u);

    Show("\\B{\\T(30){\\B{\\C(f)}\\I(0,2)}}");
    ceq* op = CaretInFirstSlot();
    runner.Queue([&](QDialog& d) {
        Click(d, 1300);
        Click(d, 1104);
        Click(d, 1);
        return QDialog::Accepted;
    });
    RunFormatItem(32977);
    // The runner's list keeps growing across dialogs, so the second one opened is at index 1.
    EXPECT_EQ(runner.shown.at(1).title.toStdString(), "Large Operator Alignment");
    EXPECT_EQ(AppProfile().GetInt("QXSetting", "lopalign", -1), 1);
    EXPECT_EQ(Align(op)->align, 1u);
}

TEST_F(ElementDialogsTest, ScriptBoxAlignmentKeysOfTheLevelAndTheHeldShift) {
    Start();
    Show("\\B{\\C(a)\\T(17){\\B{\\C(b)}}}");
    ceq* script = E()->GetRoot()->firstChild->next;
    ceq* slot = script->firstChild;
    while (slot != nullptr && slot->kind != ceq::kBox) {
        slot = slot->next;
    }
    ASSERT_NE(slot, nullptr);
    // The size is set before the caret is placed, so that the current format picks up index 10.
    // The dialog goes by this level for its title and for the sbalign2 profile keys.
    E()->SetSizeInTree(slot, 10);
    PlaceCaret(slot, slot->firstChild);
    ASSERT_EQ(E()->currentFormat.sizeIndex, 10u);
    AppProfile().WriteInt("QXSetting", "sbalign2", 5);
    AppProfile().WriteInt("QXSetting", "sbalign2val", -30);
    ScriptedModalRunner runner;
    runner.Queue([&](QDialog& d) {
        EXPECT_EQ(Item<QComboBox>(d, 1189)->currentText().toStdString(), "Sub-sub-subscript box");
        // The shift field takes input only with the alignment of button 1285, mode 5. Use Default
        // loads that mode together with its shift of -30.
        EXPECT_FALSE(Enabled(d, 1193));
        Click(d, 1196);  // Use Default
        EXPECT_TRUE(Checked(d, 1285));
        EXPECT_TRUE(Enabled(d, 1193));
        EXPECT_EQ(Field(d, 1193), "-30");
        Click(d, 1198);
        EXPECT_EQ(Align(script)->mode, 5u);
        EXPECT_EQ(Align(script)->value, -30);
        Type(d, 1193, "5000");
        // 5 and 50 are accepted, 500 would pass 100, so that zero and the one after it are
        // refused.
        EXPECT_EQ(Field(d, 1193), "50") << "the keys beyond 100 are refused";
        Click(d, 1197);  // Make Default
        EXPECT_EQ(Field(d, 1193), "50");
        // Another alignment disables the shift field without clearing it: back on 1285, OK still
        // applies 50.
        Click(d, 1282);
        EXPECT_FALSE(Enabled(d, 1193));
        Click(d, 1285);
        Click(d, 1);
        return QDialog::Accepted;
    });
    RunFormatItem(32975);
    EXPECT_EQ(AppProfile().GetInt("QXSetting", "sbalign2val", 0), 50);
    EXPECT_EQ(Align(script)->mode, 5u);
    EXPECT_EQ(Align(script)->value, 50);
}

}  // namespace
}  // namespace QX_TEST_FILE
}  // namespace apptest
