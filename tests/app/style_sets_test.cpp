// The StyleSet dialog through the real window (Ctrl+E): sets made, renamed and deleted as files of the
// style-sets folder, names that could leave it refused, failed writes reported with nothing listed, damaged or
// oversized sets refused, Preview, Cancel, Apply, Reassign and Make Default on the active equation.
#include "app_fixture.h"
#include "settings_text.h"

#include <QLineEdit>
#include <QPushButton>

#include <filesystem>

#include "app/framework/dialog_items.h"
#include "app/framework/modal_runner.h"
#include "app/framework/resources.h"
#include "foundation/helpers.h"
#include "platform/paths.h"
#include "ui/dialogs/style_set_dialog.h"
#include "ui/frames/controls/custom_controls.h"

namespace apptest {
namespace QX_TEST_FILE {
namespace {

namespace fs = std::filesystem;

class StyleSetsTest : public AppTest {
protected:
    void TearDown() override {
        InjectWriteFaultForTests(kNoWriteFault);
        AppTest::TearDown();
    }
    std::string Settings() const { return SettingsOf(Doc()); }
    static std::string Folder() { return CStyleSetDlg::Folder(); }
    static std::vector<std::string> Items(CStyleSetDlg* d) {
        std::vector<std::string> out;
        for (int i = 0; i < d->List()->count(); ++i) {
            out.push_back(d->List()->item(i)->text().toStdString());
        }
        return out;
    }
    static void Select(CStyleSetDlg* d, const char* name) {
        const auto found = d->List()->findItems(QString::fromUtf8(name), Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << name;
        d->List()->setCurrentItem(found[0]);
    }
    static void Click(CStyleSetDlg* d, int id) { d->Button(id)->click(); }
    // A name dialog's step: the text typed, then OK (or Cancel for a null text).
    static ScriptedModalRunner::Step Name(const char* text) {
        return [text](QDialog& d) {
            if (text == nullptr) {
                return static_cast<int>(QDialog::Rejected);
            }
            auto* field = d.findChild<QLineEdit*>();
            EXPECT_NE(field, nullptr);
            if (field != nullptr) {
                field->setText(QString::fromUtf8(text));
            }
            return static_cast<int>(QDialog::Accepted);
        };
    }
    // Ctrl+E, the dialog driven by the step; the name dialogs it opens take the steps queued after it.
    void Open(ScriptedModalRunner& runner, std::function<int(CStyleSetDlg*)> step) {
        ScriptedModalRunner::Step main = [step](QDialog& d) {
            auto* dialog = dynamic_cast<CStyleSetDlg*>(&d);
            EXPECT_NE(dialog, nullptr);
            return dialog != nullptr ? step(dialog) : static_cast<int>(QDialog::Rejected);
        };
        runner.Queue(std::move(main));
        Key(Qt::Key_E, Qt::ControlModifier);
        ASSERT_FALSE(runner.shown.empty());
        EXPECT_EQ(runner.shown[0].title.toStdString(), "StyleSet");
    }
    // The settings text of a scratch equation with a variable font of the old kind and bold variables.
    static std::string SetText() {
        ceqn_editor scratch(ceqn_editor::kScratch);
        scratch.GetFontName(3)->SetString("QXVariableA");
        scratch.GetStyle(2)->bits = 1;
        scratch.GetSizeUnit(0)->value = 15.0f;
        ceqn_export_mgr writer;
        mystring out;
        writer.WriteSettingsOnly(&scratch, out);
        return std::string(out.c_str(), out.GetLength());
    }
};

TEST_F(StyleSetsTest, NewRenameAndDeleteChangeFilesFirstAndRefuseUnsafeNames) {
    Start();
    const std::string folder = Folder();
    ASSERT_FALSE(folder.empty());
    const fs::path parent = fs::path(folder).parent_path().parent_path();
    ScriptedModalRunner runner;
    Open(runner, [&](CStyleSetDlg* d) {
        EXPECT_TRUE(Items(d).empty());
        // Blanks around the name are dropped.
        runner.Queue(Name("  Foo  "));
        Click(d, CStyleSetDlg::kNew);
        EXPECT_TRUE(fs::is_regular_file(folder + "Foo.qxs"));
        EXPECT_EQ(Items(d), std::vector<std::string>{"Foo"});
        EXPECT_EQ(ReadFile(folder + "Foo.qxs"), Settings());
        // The same name again is refused and asked for again; another letter case is another set.
        runner.Queue(Name("Foo"));
        runner.Queue(Name(nullptr));
        Click(d, CStyleSetDlg::kNew);
        runner.Queue(Name("foo"));
        Click(d, CStyleSetDlg::kNew);
        EXPECT_EQ(Items(d), (std::vector<std::string>{"Foo", "foo"}));
        // Names that would leave the folder, hide the file or hold control bytes.
        for (const char* bad : {"../x", "a/b", "..", ".hidden", "tab\there"}) {
            runner.Queue(Name(bad));
            runner.Queue(Name(nullptr));
            Click(d, CStyleSetDlg::kNew);
        }
        const std::string longName(201, 'n');
        runner.Queue(Name(longName.c_str()));
        runner.Queue(Name(nullptr));
        Click(d, CStyleSetDlg::kNew);
        EXPECT_FALSE(fs::exists(parent / "x.qxs"));
        EXPECT_FALSE(fs::exists(folder + "a"));
        EXPECT_EQ(Items(d).size(), 2u);
        const std::vector<std::string> messages = TakeMessages();
        EXPECT_EQ(messages.size(), 7u);
        EXPECT_EQ(messages.empty() ? std::string() : messages[0], LoadStringResource(CStyleSetDlg::kNameExists));
        for (size_t i = 1; i < messages.size(); ++i) {
            EXPECT_EQ(messages[i], CStyleSetDlg::kNameNotAllowed) << i;
        }

        // A failed write: a message naming the file, no item, no file.
        InjectWriteFaultForTests(5);
        runner.Queue(Name("Full"));
        Click(d, CStyleSetDlg::kNew);
        InjectWriteFaultForTests(kNoWriteFault);
        EXPECT_EQ(Items(d).size(), 2u);
        EXPECT_FALSE(fs::exists(folder + "Full.qxs"));
        const std::vector<std::string> failed = TakeMessages();
        EXPECT_EQ(failed.size(), 1u);
        EXPECT_NE(failed.empty() ? std::string::npos : failed[0].find(folder + "Full.qxs"), std::string::npos);

        // Rename moves the file; the item keeps its place.
        Select(d, "Foo");
        runner.Queue(Name(" Bar "));
        Click(d, CStyleSetDlg::kRename);
        EXPECT_FALSE(fs::exists(folder + "Foo.qxs"));
        EXPECT_TRUE(fs::is_regular_file(folder + "Bar.qxs"));
        EXPECT_EQ(Items(d), (std::vector<std::string>{"Bar", "foo"}));
        // A file of the new name that the list does not show is not replaced.
        WriteFile(folder + "Baz.qxs", "other");
        Select(d, "Bar");
        runner.Queue(Name("Baz"));
        Click(d, CStyleSetDlg::kRename);
        EXPECT_EQ(ReadFile(folder + "Baz.qxs"), "other");
        EXPECT_TRUE(fs::exists(folder + "Bar.qxs"));
        EXPECT_EQ(Items(d), (std::vector<std::string>{"Bar", "foo"}));
        EXPECT_EQ(TakeMessages().size(), 1u);

        // Delete asks first: Cancel keeps the set, OK removes file and item.
        Select(d, "Bar");
        sink_.QueueAnswer(kMessageCancel);
        Click(d, CStyleSetDlg::kDelete);
        EXPECT_TRUE(fs::exists(folder + "Bar.qxs"));
        sink_.QueueAnswer(kMessageOk);
        Click(d, CStyleSetDlg::kDelete);
        EXPECT_FALSE(fs::exists(folder + "Bar.qxs"));
        EXPECT_EQ(Items(d), std::vector<std::string>{"foo"});
        EXPECT_EQ(TakeMessages(), (std::vector<std::string>{LoadStringResource(CStyleSetDlg::kConfirmDelete),
                                                            LoadStringResource(CStyleSetDlg::kConfirmDelete)}));
        // Names are UTF-8 on disk.
        runner.Queue(Name("Gr\xC3\xB6\xC3\x9F" "e"));
        Click(d, CStyleSetDlg::kNew);
        EXPECT_TRUE(fs::is_regular_file(folder + "Gr\xC3\xB6\xC3\x9F" "e.qxs"));
        EXPECT_EQ(Items(d), (std::vector<std::string>{"foo", "Gr\xC3\xB6\xC3\x9F" "e"}));
        // Without a selection.
        d->List()->clearSelection();
        Click(d, CStyleSetDlg::kDelete);
        EXPECT_EQ(TakeMessages(), std::vector<std::string>{LoadStringResource(CStyleSetDlg::kSelectItem)});
        return static_cast<int>(QDialog::Rejected);
    });
}

TEST_F(StyleSetsTest, TheListShowsPlainSetFilesSorted) {
    Start();
    const std::string folder = Folder();
    for (const char* name : {"beta.qxs", "Alpha.qxs", ".hidden.qxs", "upper.QXS", "notes.txt", "DefaultSetting7.5.qxd"}) {
        WriteFile(folder + name, "x");
    }
    fs::create_directories(folder + "folder.qxs");
    ScriptedModalRunner runner;
    Open(runner, [](CStyleSetDlg* d) {
        EXPECT_EQ(Items(d), (std::vector<std::string>{"Alpha", "beta"}));
        // The buttons that need an item wait until the list has had the focus.
        d->List()->setFocus();
        QCoreApplication::processEvents();
        EXPECT_TRUE(d->Button(CStyleSetDlg::kDelete)->isEnabled());
        return static_cast<int>(QDialog::Rejected);
    });
}

TEST_F(StyleSetsTest, PreviewCancelApplyAndMakeDefaultAndDamagedSetsChangeNothing) {
    Start();
    const std::string folder = Folder();
    const std::string set = SetText();
    WriteFile(folder + "Set.qxs", set);
    WriteFile(folder + "Cut.qxs", set.substr(0, set.size() / 2));
    std::string big = set;
    big.resize(CStyleSetDlg::kFileLimit + 1, ' ');
    WriteFile(folder + "Big.qxs", big);
    const std::string before = Settings();
    const std::string defaultPath = QxfDefaultSettingsPath();

    ScriptedModalRunner runner;
    Open(runner, [&](CStyleSetDlg* d) {
        Select(d, "Set");
        Click(d, CStyleSetDlg::kPreview);
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(Doc()->Engine()->GetStyle(2)->bits, 1u);
        EXPECT_STREQ(Doc()->Engine()->GetFontName(3)->c_str(), "QXVariableF");
        EXPECT_EQ(Doc()->Engine()->GetSizeUnit(0)->value, 15.0f);
        // Damaged and oversized sets: a message naming the file, the equation as it was.
        const std::string previewed = Settings();
        for (const char* name : {"Cut", "Big"}) {
            Select(d, name);
            Click(d, CStyleSetDlg::kPreview);
            const std::vector<std::string> messages = TakeMessages();
            EXPECT_EQ(messages.size(), 1u) << name;
            const std::string shown = messages.empty() ? std::string() : messages[0];
            EXPECT_EQ(shown.rfind(CStyleSetDlg::kNotFoundOrInvalid, 0), 0u);
            EXPECT_NE(shown.find(folder + name + ".qxs"), std::string::npos);
            EXPECT_EQ(Settings(), previewed) << name;
            // Nor does it become the default.
            Click(d, CStyleSetDlg::kMakeDefault);
            EXPECT_EQ(TakeMessages().size(), 1u);
            EXPECT_FALSE(PathExists(defaultPath));
        }
        return static_cast<int>(QDialog::Rejected);
    });
    EXPECT_EQ(Settings(), before) << "Cancel puts back the settings of the opening";

    // Make Default copies the bytes; Apply keeps the set; a new equation starts from the default.
    Open(runner, [&](CStyleSetDlg* d) {
        Select(d, "Set");
        Click(d, CStyleSetDlg::kMakeDefault);
        EXPECT_EQ(ReadFile(defaultPath), set);
        EXPECT_EQ(Settings(), before) << "the active equation is not changed";
        Click(d, CStyleSetDlg::kApply);
        EXPECT_FALSE(d->isVisible());
        return static_cast<int>(QDialog::Accepted);
    });
    EXPECT_STREQ(Doc()->Engine()->GetFontName(3)->c_str(), "QXVariableF");
    EXPECT_EQ(Doc()->Engine()->GetStyle(2)->bits, 1u);
    Key(Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(Doc()->Engine()->GetSizeUnit(0)->value, 15.0f);

    // Reassign writes the active equation over the set; Apply without a selection closes and changes nothing.
    Doc()->Engine()->GetStyle(5)->bits = 3;
    const std::string reassigned = Settings();
    Open(runner, [&](CStyleSetDlg* d) {
        Select(d, "Set");
        d->List()->setFocus();
        Click(d, CStyleSetDlg::kReassign);
        EXPECT_EQ(ReadFile(folder + "Set.qxs"), reassigned);
        d->List()->clearSelection();
        Click(d, CStyleSetDlg::kApply);
        EXPECT_FALSE(d->isVisible());
        return static_cast<int>(QDialog::Accepted);
    });
    EXPECT_EQ(Settings(), reassigned);
}

}  // namespace
}  // namespace QX_TEST_FILE
}  // namespace apptest
