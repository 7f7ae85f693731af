// The Import/Export Options sheet driven offscreen: from the File menu's keys through OK and Cancel, the rules of
// its pages, the shared MathType switch, the folder picker and the speech-link check.
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>

#include <filesystem>

#include "app/app_fixture.h"
#include "app/framework/dialog_items.h"
#include "app/framework/modal_runner.h"
#include "model/qxf_equation.h"
#include "platform/folders.h"
#include "platform/import_export_options.h"
#include "ui/dialogs/import_export_sheet.h"

namespace apptest {
namespace QX_TEST_FILE {
namespace {

// Page numbers in tab order, used both for the tab bar and for GetPage; the titles checked in the
// first test follow the same order.
enum Tab { kGeneral = 0, kMathML = 1, kTex = 2, kMathType = 3, kAsciiMath = 4, kSpeech = 5, kPaths = 6 };

// Clicks near the left edge at half height, where a check box or radio button has its indicator;
// the centre of a wide one may lie beyond its text and miss. The ASSERT leaves only this helper,
// so a caller goes on after a null button.
void Click(QAbstractButton* button) {
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(6, button->height() / 2));
}

// Switches pages with a real click on the tab bar. A page may not be built before it is first
// shown, so tests click its tab before they look up its items.
void ClickTab(PropertySheet& sheet, int index) {
    QTabBar* bar = sheet.Tabs()->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(index).center());
}

// Item ids are unique only within a page: 1229 is the WMF box on General and the MTEF box on
// MathType. The lookup therefore starts from the page and not from the sheet.
template <class T>
T* Item(PropertySheet& sheet, int page, int id) {
    return GetDlgItem<T>(sheet.GetPage(page), id);
}

// Buttons that belong to the sheet itself: 1 is OK, 2 is Cancel, 1000 is Factory Setting.
QPushButton* Button(PropertySheet& sheet, int id) { return GetDlgItem<QPushButton>(&sheet, id); }

// Opens the sheet in two ways. Open() needs no running application and leaves the result in the
// sheet's GetValues(); RunCommand() goes through the frame's shortcut and changes the
// application's options, so it and Options() need Start() first.
class SheetTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        ReloadAppProfile();
    }
    void TearDown() override {
        // The picker is static and one test sets a lambda that captures its locals by reference.
        // Clearing it here, which also happens after a failed ASSERT, keeps a later test from
        // calling into a dead stack frame.
        CImportExportSheet::SetFolderPicker(nullptr);
        AppTest::TearDown();
    }
    // A sheet over the options, shown as the frame's command shows it.
    std::unique_ptr<CImportExportSheet> Open(const CImportExportOptions& options) {
        auto sheet = std::make_unique<CImportExportSheet>(59410, options, nullptr, 0);
        // show() returns at once, unlike a modal run, so the test itself can drive the sheet; the
        // pending events are handled before the first click.
        sheet->show();
        QCoreApplication::processEvents();
        return sheet;
    }
    // Runs the frame's command with its keys; the step drives the sheet.
    void RunCommand(std::function<void(CImportExportSheet&)> step) {
        ScriptedModalRunner runner;
        // The step is queued before the key is sent, because the dialog runs and ends while the
        // key is being handled. The lambda returns an int, which rules out ASSERT_NE; hence the
        // EXPECT followed by a null test.
        runner.Queue([step](QDialog& dialog) {
            auto* sheet = dynamic_cast<CImportExportSheet*>(&dialog);
            EXPECT_NE(sheet, nullptr);
            if (sheet != nullptr) {
                step(*sheet);
            }
            return static_cast<int>(QDialog::Rejected);  // when the step did not end it
        });
        Key(Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
        // Exactly one dialog: zero would mean that the shortcut did not reach the command, two
        // that something else opened as well.
        ASSERT_EQ(runner.shown.size(), 1u);
        EXPECT_EQ(runner.shown[0].title.toStdString(), "Import/Export Options");
    }
    // The reference belongs to the current app_, so fetch it again after app_.reset() and do not
    // keep it.
    CImportExportOptions& Options() { return app_->ImportExportOptions(); }
};

// Three stages on one profile: a change taken with OK, a factory reset dropped with Cancel, and a
// restart that has to find the change again.
TEST_F(SheetTest, TheFileMenuCommandEditsTheOptionsThatTheNextStartLoads) {
    // 150 differs from the 100 that Factory Setting shows, so a reset that leaked through Cancel
    // would be seen in the profile.
    AppProfile().WriteInt("QXSetting", "CopyRate", 150);
    Start();
    QAction* action = app_->Router().Action(CMainFrame::kImportExportOptionsId);
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->text().toStdString(), "Import/Export Options...\tCtrl+Shift+E");
    EXPECT_TRUE(Frame()->FileMenu()->actions().contains(action));

    RunCommand([](CImportExportSheet& sheet) {
        // Speech was built first, then the General page came to the front.
        EXPECT_EQ(sheet.GetActiveIndex(), kGeneral);
        EXPECT_TRUE(sheet.GetPage(kSpeech)->IsCreated());
        EXPECT_FALSE(sheet.GetPage(kMathML)->IsCreated());
        EXPECT_EQ(sheet.GetPageCount(), 7);
        const char* titles[] = {"General", "MathML", " TeX", "MathType", "AsciiMath", "Speech", "Paths"};
        for (int i = 0; i < 7; ++i) {
            EXPECT_EQ(sheet.Tabs()->tabText(i).toStdString(), titles[i]);
        }
        EXPECT_EQ(Button(sheet, 1000)->text().toStdString(), "&Factory Setting");
        EXPECT_EQ(Button(sheet, 2)->text().toStdString(), "Cancel");
        auto* wmf = Item<QCheckBox>(sheet, kGeneral, 1229);
        ASSERT_NE(wmf, nullptr);
        EXPECT_EQ(wmf->text().toStdString(), "WMF format");
        EXPECT_TRUE(wmf->isChecked());
        Click(wmf);
        EXPECT_FALSE(wmf->isChecked());
        Click(Button(sheet, 1));
    });
    // OK puts the new value into the application's options at once, while the profile has no such
    // key until ExitInstance. The copy rate is different: it is kept in the profile itself.
    EXPECT_EQ(Options().GetValues().ClipboardWMF, 0);
    // The fallback 1 is the opposite of the expected 0, so a lookup that missed the option would
    // fail here.
    EXPECT_EQ(GetImpExpOption("ClipboardWMF", 1), 0);  // the clipboard writer's question
    EXPECT_FALSE(AppProfile().Has("ImpExpOptions", "ClipboardWMF"));
    EXPECT_EQ(AppProfile().GetInt("QXSetting", "CopyRate", 0), 150);

    // Factory Setting, then Cancel: nothing changes, the rates neither.
    RunCommand([](CImportExportSheet& sheet) {
        // The stored state is now WMF off and rate 150. The sheet has to show the factory values,
        // box checked and 100%, although none of them is stored yet.
        Click(Button(sheet, 1000));
        EXPECT_TRUE(Item<QCheckBox>(sheet, kGeneral, 1229)->isChecked());
        EXPECT_EQ(Item<QComboBox>(sheet, kGeneral, 1258)->currentText().toStdString(), "100%");
        EXPECT_EQ(Item<QComboBox>(sheet, kGeneral, 1259)->currentText().toStdString(), "200%");
        Click(Button(sheet, 2));
    });
    EXPECT_EQ(Options().GetValues().ClipboardWMF, 0);
    EXPECT_EQ(AppProfile().GetInt("QXSetting", "CopyRate", 0), 150);

    // ExitInstance writes the options out. The old application is then destroyed and the profile
    // reloaded before the second Start, so the 0 read afterwards has to come from what was stored.
    app_->ExitInstance();
    EXPECT_EQ(AppProfile().GetString("ImpExpOptions", "ClipboardWMF", ""), "0");
    app_.reset();
    ReloadAppProfile();
    Start();
    EXPECT_EQ(Options().GetValues().ClipboardWMF, 0);
}

// Each row runs from stored values through what is shown and typed to what OK saves. Row one: a
// stored 400 is shown as 400%, but OK refuses it with one beep and saves 100; a stored 123 dpi is
// not in the list, so 72 dpi is shown and saved. An empty or purely alphabetic rate also ends as
// 100, but without a beep.
TEST_F(SheetTest, GeneralPageRatesAndResolution) {
    const struct {
        int storedRate;
        const char* typed;  // null: left as shown
        int storedRes;
        const char* resItem;  // null: left as shown
        const char* shownRate;
        const char* shownRes;
        int savedRate;
        int savedRes;
        size_t beeps;
    } cases[] = {
        {400, nullptr, 123, nullptr, "400%", "72 dpi", 100, 72, 1},
        {100, "150", 600, nullptr, "100%", "600 dpi", 150, 600, 0},
        {100, "125%", 72, "No Resolution info", "100%", "72 dpi", 125, 0, 0},
        {30, "301%", 1300, "96 dpi", "100%", "72 dpi", 100, 96, 1},
        {100, "99999999999", 0, nullptr, "100%", "No Resolution info", 100, 0, 1},
        {100, "", 72, nullptr, "100%", "72 dpi", 100, 72, 0},
        {100, "abc", 72, nullptr, "100%", "72 dpi", 100, 72, 0},
        // A fraction is no whole percent: refused, never cut to 150.
        {100, "150,5%", 72, nullptr, "100%", "72 dpi", 100, 72, 1},
        {100, "150.5", 72, nullptr, "100%", "72 dpi", 100, 72, 1},
    };
    CImportExportOptions options;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed != nullptr ? c.typed : "as shown");
        // Rates and resolution are read from the profile and are not part of ImpExpOptionValues,
        // so they must be written before Open; one options object can serve all rows.
        AppProfile().WriteInt("QXSetting", "CopyRate", c.storedRate);
        AppProfile().WriteInt("QXSetting", "PNGRes", c.storedRes);
        // The sink collects beeps across the loop; without clearing it a row would also count
        // those of the rows before.
        sink_.Clear();
        auto sheet = Open(options);
        auto* rate = Item<QComboBox>(*sheet, kGeneral, 1258);
        auto* res = Item<QComboBox>(*sheet, kGeneral, 1301);
        ASSERT_NE(rate, nullptr);
        ASSERT_NE(res, nullptr);
        EXPECT_EQ(rate->currentText().toStdString(), c.shownRate);
        // A stored 400 is added to the six standard rates as a seventh entry, whereas a stored 30
        // is not added and shows as 100%.
        EXPECT_EQ(rate->count(), c.storedRate == 400 ? 7 : 6);
        EXPECT_EQ(res->currentText().toStdString(), c.shownRes);
        if (c.typed != nullptr) {
            // The text goes in key by key, as a user would enter it. An empty string types nothing
            // and so leaves the field blank, which is the case the sixth row needs.
            rate->lineEdit()->selectAll();
            QTest::keyClick(rate->lineEdit(), Qt::Key_Delete);
            QTest::keyClicks(rate->lineEdit(), QString::fromLatin1(c.typed));
        }
        if (c.resItem != nullptr) {
            res->setCurrentIndex(res->findText(QString::fromLatin1(c.resItem)));
        }
        Click(Button(*sheet, 1));
        // A refused rate does not hold the sheet open: it beeps, falls back to 100 and closes. A
        // bad speech link, in contrast, keeps the sheet open.
        EXPECT_FALSE(sheet->isVisible());
        EXPECT_EQ(AppProfile().GetInt("QXSetting", "CopyRate", 0), c.savedRate);
        // Nothing here writes ExportRate, and the fallback is 0, so 200 shows that OK saves the
        // second rate field as well.
        EXPECT_EQ(AppProfile().GetInt("QXSetting", "ExportRate", 0), 200);
        // The fallback is -1 because 0 is a real value here, saved for "No Resolution info".
        EXPECT_EQ(AppProfile().GetInt("QXSetting", "PNGRes", -1), c.savedRes);
        EXPECT_EQ(sink_.beeps, std::vector<uint32_t>(c.beeps, kBeepStop));
    }
    // The rate fields take 15 characters at most.
    auto sheet = Open(options);
    EXPECT_EQ(Item<QComboBox>(*sheet, kGeneral, 1258)->lineEdit()->maxLength(), 15);
}

// Covers an index inside its list, which is shown, and indexes outside it, 7 and -1, which leave
// the list without a selection.
TEST_F(SheetTest, ListsShowStoredIndexesAndTheClipboardTextKind) {
    CImportExportOptions options;
    ImpExpOptionValues v = options.GetValues();
    v.ClipboardTextIdx = 7;
    v.MathMLExpFormat = 7;   // outside its list
    v.LaTeXExpNewLine = 2;
    v.AsciiMathDelimiter = -1;
    options.SetValues(v);
    auto sheet = Open(options);
    auto* kind = Item<QComboBox>(*sheet, kGeneral, 1231);
    EXPECT_EQ(kind->currentText().toStdString(), "Quintalex QXF");
    // Picked by its text, so the test does not depend on where the entry stands in the list.
    kind->setCurrentIndex(kind->findText(QStringLiteral("Plain TeX")));
    ClickTab(*sheet, kMathML);
    ClickTab(*sheet, kTex);
    ClickTab(*sheet, kAsciiMath);
    // This list is left without a selection, and OK must not write its -1 over the stored 7. The
    // AsciiMath list starts the same way but is given entry 2, which is then saved.
    EXPECT_EQ(Item<QComboBox>(*sheet, kMathML, 1208)->currentIndex(), -1);
    EXPECT_EQ(Item<QComboBox>(*sheet, kTex, 1224)->currentText().toStdString(), "MS Windows format(CR+LF)");
    EXPECT_EQ(Item<QComboBox>(*sheet, kAsciiMath, 1286)->currentIndex(), -1);
    Item<QComboBox>(*sheet, kAsciiMath, 1286)->setCurrentIndex(2);
    Click(Button(*sheet, 1));
    const ImpExpOptionValues out = sheet->GetValues();
    EXPECT_EQ(out.ClipboardTextIdx, 4);
    EXPECT_EQ(out.MathMLExpFormat, 7);  // left as stored
    EXPECT_EQ(out.LaTeXExpNewLine, 2);
    EXPECT_EQ(out.AsciiMathDelimiter, 2);
}

// The stored number is a sum of package bits. 4 + 64 + 512 selects three packages and comes back
// as 580; 1 + 2 + 1024 + 2048 = 3075 has an item only for the 2, so OK saves 2.
TEST_F(SheetTest, TexPackagesAreBitsOfTheItemsPresent) {
    const struct {
        int32_t stored;
        std::vector<std::string> selected;
        int32_t saved;
    } cases[] = {
        {4 + 64 + 512, {"latexsym.sty", "wasysym.sty", "eurosym.sty"}, 580},
        {1 + 2 + 1024 + 2048, {"color.sty"}, 2},  // bits without an item are dropped
        {0, {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        CImportExportOptions options;
        ImpExpOptionValues v = options.GetValues();
        v.LaTeXExpPackages = c.stored;
        options.SetValues(v);
        auto sheet = Open(options);
        ClickTab(*sheet, kTex);
        auto* list = Item<QListWidget>(*sheet, kTex, 1101);
        ASSERT_NE(list, nullptr);
        // Nine rows end at index 8, yet 512 is bit 9 and has an item: a row index is not the bit
        // number.
        ASSERT_EQ(list->count(), 9);
        std::vector<std::string> selected;
        for (int i = 0; i < list->count(); ++i) {
            if (list->item(i)->isSelected()) {
                selected.push_back(list->item(i)->text().toStdString());
            }
        }
        // Names are collected from the top row down, so the expected names must stand in list
        // order.
        EXPECT_EQ(selected, c.selected);
        Click(Button(*sheet, 1));
        EXPECT_EQ(sheet->GetValues().LaTeXExpPackages, c.saved);
    }
}

TEST_F(SheetTest, SpeechPageRules) {
    CImportExportOptions options;
    ImpExpOptionValues v = options.GetValues();
    v.MathSpeechAllEndClause = 1;
    v.MathSpeechEndClause = 1;
    // 5 is an out-of-range choice: the page shows it as the second button, and OK later turns it
    // into 1.
    v.MathSpeechUseLink = 5;
    options.SetValues(v);
    auto sheet = Open(options);
    ClickTab(*sheet, kSpeech);
    auto* all = Item<QCheckBox>(*sheet, kSpeech, 1295);
    auto* last = Item<QCheckBox>(*sheet, kSpeech, 1289);
    auto* link = Item<QLineEdit>(*sheet, kSpeech, 1279);
    ASSERT_NE(all, nullptr);
    EXPECT_TRUE(last->isChecked());
    EXPECT_TRUE(last->isEnabled());
    EXPECT_TRUE(Item<QRadioButton>(*sheet, kSpeech, 1291)->isChecked());
    EXPECT_FALSE(link->isEnabled());
    EXPECT_EQ(link->text().toStdString(), kDefaultSpeechLink);
    // No page is built in: the third text and the second button say so.
    auto* visit = sheet->GetPage(kSpeech)->findChild<QLabel*>(QStringLiteral("speechPage"));
    ASSERT_NE(visit, nullptr);
    EXPECT_NE(visit->text().toStdString().find("none is built in"), std::string::npos);
    EXPECT_NE(Item<QRadioButton>(*sheet, kSpeech, 1291)->text().toStdString().find("(none is set)"),
              std::string::npos);

    // The box starts checked from the stored 1, so the first click clears it, which also clears
    // and disables the other one. The second click enables the other box again but does not bring
    // its tick back. The third leaves both off, hence the two zeros saved below.
    Click(all);
    EXPECT_FALSE(last->isChecked());
    EXPECT_FALSE(last->isEnabled());
    Click(all);
    EXPECT_TRUE(last->isEnabled());
    EXPECT_FALSE(last->isChecked());
    Click(all);

    // The third button takes only a plain web address; the sheet stays open until it gets one.
    Click(Item<QRadioButton>(*sheet, kSpeech, 1292));
    EXPECT_TRUE(link->isEnabled());
    EXPECT_EQ(link->maxLength(), 126);
    link->setText(QStringLiteral("file:///etc/passwd"));
    // Leaves the Speech page on purpose: OK must find the bad link from another page and bring
    // Speech back to the front.
    ClickTab(*sheet, kGeneral);
    Click(Button(*sheet, 1));
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(sheet->GetActiveIndex(), kSpeech);
    ASSERT_EQ(sink_.messages.size(), 1u);
    EXPECT_NE(sink_.messages[0].text.find("http://"), std::string::npos);
    EXPECT_EQ(sheet->GetValues().SpeechDefaultLink, kDefaultSpeechLink);  // nothing stored yet
    link->setText(QStringLiteral("https://speech.example/say?text="));
    Click(Button(*sheet, 1));
    EXPECT_FALSE(sheet->isVisible());
    const ImpExpOptionValues out = sheet->GetValues();
    EXPECT_EQ(out.MathSpeechAllEndClause, 0);
    EXPECT_EQ(out.MathSpeechEndClause, 0);
    // The third button is stored as 2, the second as 1.
    EXPECT_EQ(out.MathSpeechUseLink, 2);
    EXPECT_EQ(out.SpeechDefaultLink, "https://speech.example/say?text=");

    // A stored 5 saved unchanged becomes 1; a bad link under another button is no matter.
    v.MathSpeechUseLink = 5;
    v.SpeechDefaultLink = "file:///etc/passwd";
    options.SetValues(v);
    auto again = Open(options);
    // The Speech tab is not clicked this time. The sheet builds that page on opening, so OK still
    // reads its buttons and replaces the 5.
    Click(Button(*again, 1));
    EXPECT_FALSE(again->isVisible());
    EXPECT_EQ(again->GetValues().MathSpeechUseLink, 1);
}

// Boxes 1218 on MathML, 1227 on TeX and 1229 on MathType all edit MathTypeImpMTEF. A page already
// built must follow a click at once, and one built later must start from the current value.
TEST_F(SheetTest, TheThreeMathTypeBoxesAreOneValue) {
    CImportExportOptions options;
    ImpExpOptionValues v = options.GetValues();
    v.MathTypeImpMTEF = 0;
    options.SetValues(v);
    {
        auto sheet = Open(options);
        // MathType is built before the click on MathML, so its existing box has to change; TeX is
        // built after the click and has to come up checked.
        ClickTab(*sheet, kMathType);
        ClickTab(*sheet, kMathML);
        auto* onMathType = Item<QCheckBox>(*sheet, kMathType, 1229);
        EXPECT_FALSE(onMathType->isChecked());
        Click(Item<QCheckBox>(*sheet, kMathML, 1218));
        EXPECT_TRUE(onMathType->isChecked());
        ClickTab(*sheet, kTex);
        EXPECT_TRUE(Item<QCheckBox>(*sheet, kTex, 1227)->isChecked());
        Click(Button(*sheet, 1));
        EXPECT_EQ(sheet->GetValues().MathTypeImpMTEF, 1);
    }
    {
        auto sheet = Open(options);
        // Here the MathType page does not exist yet when the box is clicked. The options still
        // hold 0, since the first sheet left them alone, so a page filled from them would come up
        // unchecked.
        ClickTab(*sheet, kMathML);
        Click(Item<QCheckBox>(*sheet, kMathML, 1218));
        ClickTab(*sheet, kMathType);
        EXPECT_TRUE(Item<QCheckBox>(*sheet, kMathType, 1229)->isChecked());
        Click(Button(*sheet, 1));
        EXPECT_EQ(sheet->GetValues().MathTypeImpMTEF, 1);
    }
    {
        // Unchecked on the last page in tab order, checked again on the first: the last click counts.
        auto sheet = Open(CImportExportOptions());
        ClickTab(*sheet, kMathType);
        // The two-line box toggles from its second line too.
        auto* box = Item<QCheckBox>(*sheet, kMathType, 1229);
        // A third across and three quarters down lies on the second line of the text. With default
        // options the box starts checked, so this click clears it.
        QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(box->width() / 3, box->height() * 3 / 4));
        EXPECT_FALSE(box->isChecked());
        ClickTab(*sheet, kMathML);
        EXPECT_FALSE(Item<QCheckBox>(*sheet, kMathML, 1218)->isChecked());
        Click(Item<QCheckBox>(*sheet, kMathML, 1218));
        Click(Button(*sheet, 1));
        EXPECT_EQ(sheet->GetValues().MathTypeImpMTEF, 1);
    }
}

// Follows a picked folder from the picker through the edit field and the options to the style set
// lookup. The name has a space and a non-ASCII letter, so a wrong conversion on the way would
// change its bytes.
TEST_F(SheetTest, PickedFoldersKeepTheirBytesAndServeTheStyleSetLookup) {
    const std::filesystem::path chosen = dir_ / "Formeln \xC3\xA4";
    std::filesystem::create_directories(chosen);
    const std::string bytes = chosen.string();
    std::vector<std::string> titles;
    // Stands in for the folder dialog and records each title. decodeName turns the file system's
    // bytes into a QString, the form a picker returns.
    CImportExportSheet::SetFolderPicker([&](QWidget*, const QString& title, const QString&) {
        titles.push_back(title.toStdString());
        return QFile::decodeName(QByteArray::fromStdString(bytes));
    });
    Start();
    RunCommand([&](CImportExportSheet& sheet) {
        ClickTab(sheet, kPaths);
        auto* label = sheet.GetPage(kPaths)->findChild<QLabel*>(QStringLiteral("defaultStyleSets"));
        ASSERT_NE(label, nullptr);
        std::string userData;
        ASSERT_TRUE(LocateUserDataFolder(userData));
        EXPECT_NE(label->text().toStdString().find(userData + "StyleSets/"), std::string::npos);
        // The switch is turned on before browsing; the check after the pick makes sure that
        // choosing a folder does not turn it off again.
        Click(Item<QCheckBox>(sheet, kPaths, 3170));
        Click(Item<QPushButton>(sheet, kPaths, 3172));
        EXPECT_TRUE(Item<QCheckBox>(sheet, kPaths, 3170)->isChecked());
        EXPECT_EQ(Item<QLineEdit>(sheet, kPaths, 3171)->text().toStdString(), bytes);
        // The Save As folder shows the documents folder even though its switch is off, and OK
        // stores that text with the switch still 0.
        EXPECT_EQ(Item<QLineEdit>(sheet, kPaths, 3139)->text().toStdString(), GetDocumentsFolder());
        Click(Button(sheet, 1));
    });
    EXPECT_EQ(titles, std::vector<std::string>{"Select a Directory"});
    EXPECT_EQ(Options().UseDefaultPathStyleSet, 1);
    EXPECT_EQ(Options().GetDefaultPathStyleSet(), bytes);
    EXPECT_EQ(Options().UseDefaultPathSaveAs, 0);
    EXPECT_EQ(Options().GetDefaultPathSaveAs(), GetDocumentsFolder());
    // rfind with position 0 tests for a prefix. The added slash keeps a sibling folder whose name
    // merely begins the same way from matching.
    EXPECT_EQ(QxfDefaultSettingsPath().rfind(bytes + "/", 0), 0u);

    // Factory Setting turns the switches off and keeps the folders.
    RunCommand([](CImportExportSheet& sheet) {
        Click(Button(sheet, 1000));
        Click(Button(sheet, 1));
    });
    EXPECT_EQ(Options().UseDefaultPathStyleSet, 0);
    EXPECT_EQ(Options().GetDefaultPathStyleSet(), bytes);
}

}  // namespace
}  // namespace QX_TEST_FILE
}  // namespace apptest
