// Pictures, PDF, EPS, SVG and metafiles through the window when things go wrong: a save on a full disk (injected:
// the tests run as root, where read-only files stop no write) says so as the QXF save does and keeps the old file and
// the document's state, by Save As and by Save Copy As alike; a failed save says why (no space, no permission, the
// folder gone); a file whose carried equation is cut or garbled says it is damaged.
#include "app_fixture.h"

#include <QFileInfo>
#include <QLineEdit>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <map>

#include "app/file_kinds.h"
#include "app/framework/modal_runner.h"
#include "export/eps_pdf/pdf_converter.h"
#include "platform/paths.h"

namespace apptest {
namespace QX_TEST_FILE {
namespace {

namespace fs = std::filesystem;

struct SavedKind {
    const char* name;
    int copyFilter;  // the Save Copy As filter of the kind
};

// Every kind that carries the equation, and a text kind.
constexpr SavedKind kKinds[] = {
    {"eq.qxf", 1}, {"eq.wmf", 2}, {"eq.pdf", 3}, {"eq.bmp", 4},       {"eq.jpg", 5},
    {"eq.gif", 6}, {"eq.png", 7}, {"eq.svg", 8}, {"eq.txt", 9}, {"eq.eps", 11},
};

class PictureSavesTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // The metafile's font notice is not asked for.
        AppProfile().WriteInt("QXSetting", "NoticeFontWMF", 0);
    }
    void TearDown() override {
        InjectWriteFaultForTests(kNoWriteFault);
        AppProfile().DeleteKey("QXSetting", "NoticeFontWMF");
        AppTest::TearDown();
    }
    // Save As under a name, as the prompt gives it.
    bool SaveAs(const std::string& name) {
        const QString path = QPath(name);
        CQuintalexDoc::SetSaveAsPrompt([path](CQuintalexDoc&) { return path; });
        return Doc()->DoSave(QString(), true);
    }
    std::string FullDisk(const std::string& name) const {
        return "Cannot save \"" + Path(name) + "\": the file could not be written. " + kNoSpace +
               " The old file is kept.";
    }
    static constexpr const char* kNoSpace = "There is no space left on the disk.";
    std::vector<std::string> FolderNames() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(PictureSavesTest, AFullDiskSaysSoAndKeepsTheOldFileAndTheDocumentsState) {
    Start();
    Keys("y=2x+1");
    // Each kind written once, as the old file.
    std::map<std::string, std::string> old;
    for (const SavedKind& k : kKinds) {
        ASSERT_TRUE(SaveAs(k.name)) << k.name;
        old[k.name] = ReadFile(Path(k.name));
        ASSERT_FALSE(old[k.name].empty()) << k.name;
    }
    ASSERT_TRUE(TakeMessages().empty());
    const std::vector<std::string> files = FolderNames();
    const QString title = Doc()->GetTitle();
    const QString pathName = Doc()->GetPathName();
    Keys("+z");
    ASSERT_TRUE(Doc()->IsModified());
    const std::string edited = QxfOf(Doc());

    // The disk fills at once (no temporary can be made) or part way through the file.
    for (const size_t room : {size_t{0}, size_t{8}}) {
        for (const SavedKind& k : kKinds) {
            SCOPED_TRACE(std::string(k.name) + " with room for " + std::to_string(room) + " bytes");
            InjectWriteFaultForTests(room);
            EXPECT_FALSE(SaveAs(k.name));
            EXPECT_EQ(TakeMessages(), std::vector<std::string>{FullDisk(k.name)});
            sink_.QueueAnswer(kMessageYes);  // the file exists: replace it
            SaveCopy(k.copyFilter, QString::fromLatin1(k.name));
            EXPECT_EQ(TakeMessages(),
                      (std::vector<std::string>{std::string(k.name) + " already exists.\nDo you want to replace it?",
                                                FullDisk(k.name)}));
            InjectWriteFaultForTests(kNoWriteFault);
            EXPECT_EQ(ReadFile(Path(k.name)), old[k.name]);
            EXPECT_TRUE(Doc()->IsModified());
            EXPECT_EQ(Doc()->Engine()->modified, 1);
            EXPECT_EQ(Doc()->GetTitle(), title);
            EXPECT_EQ(Doc()->GetPathName(), pathName);
            EXPECT_EQ(QxfOf(Doc()), edited);
        }
    }
    EXPECT_EQ(FolderNames(), files) << "no temporary is left behind";

    // A plain Save after the failed Save As writes the document's own file in its own kind.
    ASSERT_EQ(QFileInfo(Doc()->GetPathName()).fileName().toStdString(), "eq.eps");
    InjectWriteFaultForTests(0);
    EXPECT_FALSE(SaveAs("eq.png"));
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{FullDisk("eq.png")});
    InjectWriteFaultForTests(kNoWriteFault);
    ASSERT_TRUE(Doc()->DoSave(Doc()->GetPathName(), true));
    EXPECT_EQ(ReadFile(Path("eq.eps")).substr(0, 4), "%!PS");
    EXPECT_EQ(ReadFile(Path("eq.png")), old["eq.png"]);
    EXPECT_FALSE(Doc()->IsModified());
    Keys("+w");

    // With room again, the same saves go through and reopen as the edited equation.
    for (const char* name : {"eq.png", "eq.pdf", "eq.eps", "eq.svg"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(SaveAs(name));
        EXPECT_FALSE(Doc()->IsModified());
        CQuintalexDoc* opened = app_->OpenDocumentFile(QPath(name));
        ASSERT_NE(opened, nullptr);
        EXPECT_EQ(ContentOf(opened), ContentOf(Doc()));
        Keys("1");
    }
    EXPECT_TRUE(TakeMessages().empty());
}

// A save to a name where no file stood, on a full disk, says the file could not be written, and no more: there is
// no old file to keep, and none is left behind. Save As and Save Copy As alike, in every kind.
TEST_F(PictureSavesTest, AFailedSaveOfANewFileSaysNoOldFileIsKept) {
    Start();
    Keys("y=2x+1");
    const QString title = Doc()->GetTitle();
    for (const size_t room : {size_t{0}, size_t{8}}) {
        for (const SavedKind& k : kKinds) {
            SCOPED_TRACE(std::string(k.name) + " with room for " + std::to_string(room) + " bytes");
            const std::string fresh = "new_" + std::string(k.name);
            const std::string notWritten =
                "Cannot save \"" + Path(fresh) + "\": the file could not be written. " + kNoSpace;
            InjectWriteFaultForTests(room);
            EXPECT_FALSE(SaveAs(fresh));
            EXPECT_EQ(TakeMessages(), std::vector<std::string>{notWritten});
            SaveCopy(k.copyFilter, QString::fromStdString(fresh));
            EXPECT_EQ(TakeMessages(), std::vector<std::string>{notWritten});
            InjectWriteFaultForTests(kNoWriteFault);
            EXPECT_TRUE(FolderNames().empty()) << ::testing::PrintToString(FolderNames());
            EXPECT_EQ(Doc()->GetTitle(), title);
            EXPECT_TRUE(Doc()->IsModified());
        }
    }
    // The same name once written: now there is an old file, and the box says it is kept.
    ASSERT_TRUE(SaveAs("new_eq.qxf"));
    Keys("+z");
    InjectWriteFaultForTests(0);
    EXPECT_FALSE(SaveAs("new_eq.qxf"));
    InjectWriteFaultForTests(kNoWriteFault);
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{FullDisk("new_eq.qxf")});
}

// A save that fails says why, as the write found it: a full disk, a folder without permission, a folder that is
// gone (each injected where the file is written: root may write anywhere). By the Save command (Ctrl+S) of a
// document that has its file, in every kind that file may be, and by Save As through its dialog: the box says the
// file could not be written and the reason, the old file stays as it was and the document stays modified.
TEST_F(PictureSavesTest, AFailedSaveSaysWhy) {
    Start();
    const struct {
        int error;
        const char* reason;
    } reasons[] = {
        {ENOSPC, "There is no space left on the disk."},
        {EACCES, "There is no permission to write in the folder."},
        {ENOENT, "The folder is gone."},
    };
    for (const char* name : {"eq.qxf", "eq.png", "eq.pdf", "eq.svg", "eq.eps", "eq.wmf", "eq.txt"}) {
        SCOPED_TRACE(name);
        app_->Router().Execute(57600);
        Keys("y=2x+1");
        ASSERT_TRUE(SaveAs(name));
        CQuintalexDoc::SetSaveAsPrompt(nullptr);
        const std::string old = ReadFile(Path(name));
        ASSERT_FALSE(old.empty());
        Keys("+z");
        ASSERT_TRUE(Doc()->IsModified());
        for (const auto& r : reasons) {
            SCOPED_TRACE(r.reason);
            // Part way through the file, or before any of it.
            InjectWriteFaultForTests(r.error == ENOSPC ? 8 : 0, r.error);
            Key(Qt::Key_S, Qt::ControlModifier);
            InjectWriteFaultForTests(kNoWriteFault);
            EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Cannot save \"" + Path(name) +
                                                               "\": the file could not be written. " + r.reason +
                                                               " The old file is kept."});
            EXPECT_EQ(ReadFile(Path(name)), old);
            EXPECT_TRUE(Doc()->IsModified());
        }
        // With the fault gone the same command writes the file.
        Key(Qt::Key_S, Qt::ControlModifier);
        EXPECT_TRUE(TakeMessages().empty());
        EXPECT_NE(ReadFile(Path(name)), old);
        EXPECT_FALSE(Doc()->IsModified());
    }
    // A folder really removed under a saved document: Ctrl+S says it is gone, and there is no old file to keep.
    fs::create_directories(dir_ / "sub");
    ASSERT_TRUE(SaveAs("sub/eq.png"));
    CQuintalexDoc::SetSaveAsPrompt(nullptr);
    Keys("+v");
    fs::remove_all(dir_ / "sub");
    Key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Cannot save \"" + Path("sub/eq.png") +
                                                       "\": the file could not be written. The folder is gone."});
    EXPECT_TRUE(Doc()->IsModified());
    // Save As through its dialog, to a name where no file stands: the reason, and no old file to keep.
    Keys("+w");
    for (const auto& r : reasons) {
        SCOPED_TRACE(r.reason);
        ScriptedModalRunner runner;
        runner.Queue([&](QDialog& dialog) {
            auto* file = dynamic_cast<CKSFileDialog*>(&dialog);
            EXPECT_NE(file, nullptr);
            if (file != nullptr) {
                file->setDirectory(QString::fromStdString(dir_.string()));
                file->FileNameBox()->setText(QStringLiteral("fresh.png"));
            }
            return static_cast<int>(QDialog::Accepted);
        });
        InjectWriteFaultForTests(0, r.error);
        app_->Router().Execute(57604);
        InjectWriteFaultForTests(kNoWriteFault);
        EXPECT_EQ(runner.shown.size(), 1u);
        EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Cannot save \"" + Path("fresh.png") +
                                                           "\": the file could not be written. " + r.reason});
        EXPECT_FALSE(fs::exists(dir_ / "fresh.png"));
        EXPECT_TRUE(Doc()->IsModified());
    }
}

// The PDF converter's failures other than the file's say what failed on this system, not the other system's
// function or registry key the numbers were named after.
TEST(PdfFailureTexts, SayWhatFailedOnThisSystem) {
    const struct {
        int number;
        const char* reason;
    } cases[] = {
        {4, "The program's font folder was not found."},
        {5, "No font folder is configured on this system."},
        {3, "Font file not found for the specified PS Font name."},
    };
    for (const auto& c : cases) {
        pdf_set_error(c.number);
        EXPECT_EQ(pdf_failure_reason(), c.reason) << c.number;
        EXPECT_EQ(pdf_save_failure_text(), "Saving PDF file failed : Error No.= " + std::to_string(c.number) +
                                               " \n\n (" + c.reason + ") \n");
        EXPECT_FALSE(pdf_file_not_written());
    }
    pdf_set_error(0);
}

// A file that carries this program's equation, cut inside that equation or with bytes of it garbled, is damaged; a
// picture without one still holds no equation. Nothing opens, and the open equation stays as it was.
TEST_F(PictureSavesTest, ACutOrGarbledCarriedEquationSaysTheFileIsDamaged) {
    Start();
    Keys("a^2+b^2");
    for (const char* name : {"eq.eps", "eq.pdf", "eq.svg", "eq.png", "eq.jpg", "eq.gif", "eq.bmp", "eq.wmf"}) {
        ASSERT_TRUE(SaveAs(name)) << name << ::testing::PrintToString(TakeMessages());
    }
    ASSERT_TRUE(TakeMessages().empty());
    const std::string before = QxfOf(Doc());
    for (const char* name : {"eq.eps", "eq.pdf", "eq.svg", "eq.png", "eq.jpg", "eq.gif", "eq.bmp", "eq.wmf"}) {
        SCOPED_TRACE(name);
        const std::string bytes = ReadFile(Path(name));
        const std::string head = bytes.substr(0, std::min(bytes.size(), kContentHeadBytes));
        const std::string_view mark = CarriedEquationMark(FileContentOf(head, bytes.size()));
        ASSERT_FALSE(mark.empty());
        const size_t at = bytes.find(mark);
        ASSERT_NE(at, std::string::npos);
        const size_t data = at + mark.size() + 16;
        ASSERT_LT(data + 40, bytes.size());
        std::string garbled = bytes;
        for (size_t i = data; i < data + 24; ++i) {
            garbled[i] = static_cast<char>(garbled[i] == 'Q' ? 'R' : 'Q');
        }
        const std::string ext = fs::path(name).extension().string();
        const std::pair<std::string, std::string> damaged[] = {
            {"cut" + ext, bytes.substr(0, data + 24)},
            {"garbled" + ext, garbled},
        };
        for (const auto& [file, content] : damaged) {
            WriteFile(dir_ / file, content);
            const size_t documents = app_->GetDocManager()->AllDocuments().size();
            EXPECT_EQ(app_->OpenDocumentFile(QPath(file)), nullptr) << file;
            EXPECT_EQ(TakeMessages(),
                      std::vector<std::string>{"\"" + file + "\" is damaged: its equation cannot be read."});
            EXPECT_EQ(app_->GetDocManager()->AllDocuments().size(), documents);
            EXPECT_EQ(QxfOf(Doc()), before);
            EXPECT_EQ(ReadFile(Path(file)), content) << "the file is not touched";
        }
    }
}

}  // namespace
}  // namespace QX_TEST_FILE
}  // namespace apptest
