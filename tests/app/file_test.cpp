// Opening and saving QXF files, with the faults of the file paths mended: nothing is deleted, unreadable files
// never lend their name, failed saves keep the old file and the modified flag.
#include "app_fixture.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include <QFileInfo>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QUrl>
#include <QDropEvent>

#include "app/framework/modal_runner.h"
#include "model/ceqn.h"
#include "mtef/mtef_builder.h"

namespace apptest {
namespace QX_TEST_FILE {
namespace {

class FileTest : public AppTest {
protected:
    // Everything after the information block: settings and content.
    static std::string Body(const std::string& qxf) {
        const size_t at = qxf.find("\\SETTING");
        return at == std::string::npos ? qxf : qxf.substr(at);
    }
    // Saves the active document under a name through Save As.
    bool SaveAs(const std::string& name) {
        const QString path = QPath(name);
        CQuintalexDoc::SetSaveAsPrompt([path](CQuintalexDoc&) { return path; });
        return Doc()->DoSave(QString(), true);
    }
};

TEST_F(FileTest, SavedEquationReopensByOpenAndByArgument) {
    Start();
    Keys("y=2x+1");
    CQuintalexDoc* doc = Doc();
    const std::string text = QxfOf(doc);
    ASSERT_TRUE(SaveAs("eq.qxf"));
    EXPECT_EQ(ReadFile(Path("eq.qxf")), text) << "exactly the writer's text";
    EXPECT_EQ(doc->GetTitle().toStdString(), "eq.qxf");
    EXPECT_EQ(QFileInfo(doc->GetPathName()).fileName().toStdString(), "eq.qxf");
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(doc->Engine()->modified, 0);
    EXPECT_EQ(doc->LastSaveKind(), 1);
    ASSERT_FALSE(app_->RecentFiles().isEmpty());
    EXPECT_EQ(QFileInfo(app_->RecentFiles().front()).fileName().toStdString(), "eq.qxf");

    // File Open.
    const QString path = QPath("eq.qxf");
    CQuintalexApp::SetOpenPrompt([path] { return path; });
    app_->Router().Execute(57601);
    CQuintalexDoc* opened = Doc();
    ASSERT_NE(opened, doc);
    // The same equation; the title written follows the document's new name.
    EXPECT_EQ(Body(QxfOf(opened)), Body(text));
    EXPECT_NE(QxfOf(opened).find("\\TITLE(eq.qxf)"), std::string::npos);
    EXPECT_FALSE(opened->Engine()->actionManager.CanUndo());
    EXPECT_EQ(opened->GetTitle().toStdString(), "eq.qxf");
    EXPECT_FALSE(opened->IsModified());
    EXPECT_EQ(opened->LastSaveKind(), 0);

    // As a command-line argument, also below a folder whose name holds "reg".
    std::filesystem::create_directories(dir_ / "regx");
    std::filesystem::copy_file(Path("eq.qxf"), dir_ / "regx" / "eq.qxf");
    app_.reset();
    QCoreApplication::processEvents();
    Start({QString::fromStdString((dir_ / "regx" / "eq.qxf").string())});
    ASSERT_NE(Doc(), nullptr);
    EXPECT_EQ(Body(QxfOf(Doc())), Body(text));
    EXPECT_EQ(Doc()->GetTitle().toStdString(), "eq.qxf");
    EXPECT_FALSE(Doc()->Engine()->actionManager.CanUndo());
}

TEST_F(FileTest, ClipFileSkipsItsLengthPrefix) {
    Start();
    CQuintalexDoc* source = Doc();
    Keys("ab");
    const std::string text = QxfOf(source);
    WriteFile(dir_ / "c.qxc", std::string("\x10\x00\x00\x00", 4) + text);
    CQuintalexDoc* doc = app_->OpenDocumentFile(QPath("c.qxc"));
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(ContentOf(doc), ContentOf(source));
    EXPECT_EQ(doc->GetTitle().toStdString(), "c.qxc");
    // A clip file shorter than its prefix is not read, and opens no window.
    WriteFile(dir_ / "short.qxc", "ab");
    TakeMessages();
    EXPECT_EQ(app_->OpenDocumentFile(QPath("short.qxc")), nullptr);
    EXPECT_EQ(TakeMessages().size(), 1u);
}

// A file no reader takes opens no window and says once, naming it, what is wrong; nothing is deleted or created.
TEST_F(FileTest, UnreadableFilesSayWhyAndOpenNoWindow) {
    Start();
    Keys("x+1");
    const std::string qxf = QxfOf(Doc());
    const std::string before = qxf;
    TakeMessages();
    std::filesystem::create_directories(dir_ / "x.dat");
    // A PNG picture without the equation.
    std::string png("\x89PNG\r\n\x1A\n", 8);
    png += std::string("\0\0\0\x0DIHDR\0\0\0\x01\0\0\0\x01\x08\x02\0\0\0\x90\x77\x53\xDE", 25);
    png += std::string("\0\0\0\0IEND\xAE\x42\x60\x82", 12);
    const std::string noise("\x01\x9C\x02\xF3\x00\x7F\x11\xE0\x05", 9);
    // An EPS file whose MathType data (in its comment lines) cannot be read: a record tag no list holds.
    MtefV5Builder unreadable;
    unreadable.Line().Var('x').Raw({0x50}).End().End();
    const std::string mathTypeEps =
        "%!PS-Adobe-3.0 EPSF-3.0\r%MathType!MTEF!5!1!+-\r%" + unreadable.Text() + "\r%%EOF\r";
    const struct {
        const char* name;
        std::string bytes;  // "-": not written
        std::string reason;
    } cases[] = {
        {"x.dat", "-", "is a folder, not a file"},
        // The system's own words for a missing file, in the user's language.
        {"missing.qxf", "-", std::string("cannot be read: ") + std::strerror(ENOENT)},
        {"cut-early.qxf", qxf.substr(0, 40), "is damaged: it ends inside the equation"},
        {"cut-late.qxf", qxf.substr(0, qxf.size() - 3), "is damaged: it ends inside the equation"},
        {"cut.qxc", std::string("\x10\0\0\0", 4) + qxf.substr(0, qxf.size() / 2),
         "is damaged: it ends inside the equation"},
        {"junk.qxf", "this is not an equation\n", "is not a Quintalex equation file"},
        {"empty.qxf", "", "is empty"},
        {"empty.png", "", "is empty"},
        {"empty.mml", "", "is empty"},
        {"empty.tex", "", "is empty"},
        {"empty.eps", "", "is empty"},
        {"plain.png", png, "holds no equation"},
        {"mathtype.eps", mathTypeEps, "holds MathType data that cannot be read"},
        {"random.pdf", noise, "is not a PDF file"},
        {"random.mml", noise, "is not a MathML document"},
        {"random.tex", noise, "is not a LaTeX document"},
        {"random.svg", noise, "is not an SVG drawing"},
        {"random.eps", noise, "is not an EPS file"},
        {"words.mml", "just some words", "is not a MathML document"},
    };
    for (const auto& c : cases) {
        if (c.bytes != "-") {
            WriteFile(dir_ / c.name, c.bytes);
        }
        const size_t documents = app_->GetDocManager()->AllDocuments().size();
        EXPECT_EQ(app_->OpenDocumentFile(QPath(c.name)), nullptr) << c.name;
        EXPECT_EQ(TakeMessages(), std::vector<std::string>{"\"" + std::string(c.name) + "\" " + c.reason + "."});
        EXPECT_EQ(app_->GetDocManager()->AllDocuments().size(), documents) << c.name;
        EXPECT_EQ(QxfOf(Doc()), before) << c.name;
        if (c.bytes != "-") {
            EXPECT_EQ(ReadFile(Path(c.name)), c.bytes) << c.name;
        }
    }
    EXPECT_TRUE(std::filesystem::is_directory(dir_ / "x.dat"));
    EXPECT_FALSE(std::filesystem::exists(dir_ / "missing.qxf"));
}

TEST_F(FileTest, NativeDataHeaderIsChecked) {
    Start();
    Keys("q");
    const std::string text = QxfOf(Doc());
    auto header = [&](uint16_t version, uint16_t reserved, uint32_t length) {
        std::string h(28, '\0');
        h[2] = static_cast<char>(version);
        h[4] = static_cast<char>(reserved);
        for (int i = 0; i < 4; ++i) {
            h[8 + i] = static_cast<char>((length >> (8 * i)) & 0xFF);
        }
        return h;
    };
    WriteFile(dir_ / "ok.bin", header(1, 0, static_cast<uint32_t>(text.size())) + text);
    CQuintalexDoc* doc = app_->OpenDocumentFile(QPath("ok.bin"));
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(Body(QxfOf(doc)), Body(text));
    TakeMessages();
    // A version other than 1, and a length past the end: nothing read, the bytes unchanged.
    WriteFile(dir_ / "v2.bin", header(2, 0, static_cast<uint32_t>(text.size())) + text);
    EXPECT_EQ(app_->OpenDocumentFile(QPath("v2.bin")), nullptr);
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"\"v2.bin\" is not a kind of file Quintalex opens."});
    WriteFile(dir_ / "long.bin", header(1, 0, 0xFFFFFFF0u) + text);
    EXPECT_EQ(app_->OpenDocumentFile(QPath("long.bin")), nullptr);
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"\"long.bin\" is damaged: it ends inside the equation."});
}

TEST_F(FileTest, FailedWriteKeepsTheOldFileAndTheModifiedFlag) {
    Start();
    Keys("a");
    // A name so long that no temporary fits beside it.
    const std::string name = std::string(250, 'n') + ".qxf";
    WriteFile(dir_ / name, "old");
    ASSERT_TRUE(SaveAs(name) == false);
    EXPECT_EQ(ReadFile(dir_ / name), "old");
    EXPECT_TRUE(Doc()->IsModified());
    EXPECT_EQ(Doc()->Engine()->modified, 1);
    EXPECT_FALSE(TakeMessages().empty()) << "the error is shown";
    EXPECT_TRUE(Doc()->GetPathName().isEmpty());
}

TEST_F(FileTest, SaveAsCompletesNamesAndWritesTheTextKinds) {
    Start();
    Keys("a");
    ASSERT_TRUE(SaveAs("plain"));
    EXPECT_TRUE(std::filesystem::exists(dir_ / "plain.qxf"));
    ASSERT_TRUE(SaveAs("eq.notes"));
    EXPECT_TRUE(std::filesystem::exists(dir_ / "eq.notes.qxf"));
    // AsciiMath and speech text by their names.
    Keys("+1");
    TakeMessages();
    ASSERT_TRUE(SaveAs("eq.txt"));
    EXPECT_EQ(ReadFile(Path("eq.txt")), " a + 1");
    EXPECT_EQ(Doc()->LastSaveKind(), 8);
    ASSERT_TRUE(SaveAs("eq.mathtxt"));
    EXPECT_EQ(ReadFile(Path("eq.mathtxt")), "a plus 1");
    EXPECT_FALSE(Doc()->IsModified());
    EXPECT_TRUE(TakeMessages().empty());
}

// Pictures, metafiles and SVG carry the equation: saved by Save As, each reopens as the same equation, titled after
// the file and not modified; a plain Save of a reopened picture writes that kind again.
TEST_F(FileTest, PicturesMetafilesAndSvgReopenAsTheirEquation) {
    Start();
    Keys("y=2x+1");
    const std::string text = QxfOf(Doc());
    ScriptedModalRunner dialogs;
    dialogs.QueueAccept();  // the metafile's font notice, shown once
    for (const char* name : {"eq.png", "eq.jpg", "eq.gif", "eq.bmp", "eq.wmf", "eq.svg"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(SaveAs(name));
        CQuintalexDoc* opened = app_->OpenDocumentFile(QPath(name));
        ASSERT_NE(opened, nullptr);
        EXPECT_EQ(Body(QxfOf(opened)), Body(text));
        EXPECT_EQ(opened->GetTitle().toStdString(), name);
        EXPECT_FALSE(opened->IsModified());
    }
    // PDF, the kind Save Copy As chooses.
    ASSERT_TRUE(Doc()->WriteFileKind(27, QPath("eq.pdf")));
    CQuintalexDoc* pdf = app_->OpenDocumentFile(QPath("eq.pdf"));
    ASSERT_NE(pdf, nullptr);
    EXPECT_EQ(Body(QxfOf(pdf)), Body(text));
    EXPECT_EQ(ReadFile(Path("eq.pdf")).substr(0, 5), "%PDF-");
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].title.toStdString(), "Quintalex Notice");

    // A plain Save of the reopened PNG detects its kind from the name.
    CQuintalexDoc* png = app_->OpenDocumentFile(QPath("eq.png"));
    ASSERT_NE(png, nullptr);
    std::filesystem::remove(dir_ / "eq.png");
    ASSERT_TRUE(png->DoSave(png->GetPathName(), true));
    EXPECT_EQ(ReadFile(Path("eq.png")).substr(1, 3), "PNG");
}

// A picture whose file cannot be written keeps the old file and leaves the document modified.
TEST_F(FileTest, AFailedPictureSaveKeepsTheOldFile) {
    Start();
    Keys("a");
    ASSERT_TRUE(SaveAs("old.png"));
    const std::string before = ReadFile(Path("old.png"));
    Keys("b");
    // A folder in the file's place: no temporary can be renamed onto it.
    std::filesystem::create_directories(dir_ / "dir.png");
    EXPECT_FALSE(SaveAs("dir.png"));
    EXPECT_TRUE(Doc()->IsModified());
    EXPECT_EQ(ReadFile(Path("old.png")), before);
}

TEST_F(FileTest, WidthCheckUsesTheSavedDocument) {
    Start();
    CQuintalexDoc* wide = Doc();
    Keys("abcdefghijklmnop");
    // A maximum width far below the equation's.
    cunit* limit = wide->Engine()->GetSpacing(117);
    ASSERT_NE(limit, nullptr);
    *limit = cunit(cunit::kPoint, 1.0f);
    app_->Router().Execute(57600);  // another document becomes the active one
    ASSERT_NE(Doc(), wide);
    TakeMessages();
    sink_.QueueAnswer(kMessageNo);
    const QString path = QPath("wide.qxf");
    CQuintalexDoc::SetSaveAsPrompt([path](CQuintalexDoc&) { return path; });
    EXPECT_FALSE(wide->DoSave(QString(), true));
    std::vector<std::string> shown = TakeMessages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], CQuintalexDoc::kTooWide);
    EXPECT_FALSE(std::filesystem::exists(dir_ / "wide.qxf"));
    sink_.QueueAnswer(kMessageYes);
    EXPECT_TRUE(wide->DoSave(QString(), true));
    EXPECT_TRUE(std::filesystem::exists(dir_ / "wide.qxf"));
    // The narrow active document is not asked about.
    const QString other = QPath("narrow.qxf");
    CQuintalexDoc::SetSaveAsPrompt([other](CQuintalexDoc&) { return other; });
    TakeMessages();
    EXPECT_TRUE(Doc()->DoSave(QString(), true));
    EXPECT_TRUE(TakeMessages().empty());
}

TEST_F(FileTest, LeavingAModifiedDocumentSavesItWhenAsked) {
    AppProfile().WriteInt("QXSetting", "AutoSaveWhenSuspended", 1);
    Start();
    Keys("a");
    CQuintalexDoc* untitled = Doc();
    ASSERT_TRUE(SaveAs("kept.qxf"));
    Keys("b");
    const std::string before = ReadFile(Path("kept.qxf"));
    app_->Router().Execute(57600);  // another window becomes the active one
    ASSERT_NE(Doc(), untitled);
    EXPECT_NE(ReadFile(Path("kept.qxf")), before);
    EXPECT_EQ(ReadFile(Path("kept.qxf")), QxfOf(untitled));
    EXPECT_FALSE(untitled->IsModified());
    // An untitled modified document is not saved.
    Keys("c");
    CQuintalexDoc* second = Doc();
    app_->Router().Execute(57600);
    EXPECT_TRUE(second->IsModified());
    AppProfile().DeleteKey("QXSetting", "AutoSaveWhenSuspended");
}

TEST_F(FileTest, ClosingAModifiedDocumentAsksAndCancelKeepsIt) {
    Start();
    Keys("a");
    sink_.QueueAnswer(kMessageCancel);
    app_->Router().Execute(32901);
    QCoreApplication::processEvents();
    EXPECT_EQ(app_->GetDocManager()->AllDocuments().size(), 1u);
    sink_.QueueAnswer(kMessageNo);
    app_->Router().Execute(32901);
    QCoreApplication::processEvents();
    EXPECT_TRUE(app_->GetDocManager()->AllDocuments().empty());
    EXPECT_EQ(Doc(), nullptr);
}

}  // namespace
}  // namespace QX_TEST_FILE
}  // namespace apptest

namespace apptest {
namespace QX_TEST_FILE {
namespace {

TEST_F(FileTest, DroppedQxfFilesAndRecentFilesOpen) {
    Start();
    Keys("d");
    ASSERT_TRUE(SaveAs("dropped.qxf"));
    const std::string content = ContentOf(Doc());
    WriteFile(dir_ / "other.txt", "x");
    auto* data = new QMimeData;
    data->setUrls({QUrl::fromLocalFile(QPath("dropped.qxf")), QUrl::fromLocalFile(QPath("other.txt"))});
    const size_t before = app_->GetDocManager()->AllDocuments().size();
    EXPECT_EQ(Frame()->OpenDroppedFiles(data), 1);
    EXPECT_EQ(app_->GetDocManager()->AllDocuments().size(), before + 1) << "only the QXF file opens";
    EXPECT_EQ(ContentOf(Doc()), content);
    delete data;
    // The first recent file.
    app_->Router().UpdateActions();
    EXPECT_TRUE(app_->Router().Action(57616)->isEnabled());
    EXPECT_TRUE(app_->Router().Action(57616)->isVisible());
    EXPECT_FALSE(app_->Router().Action(57617)->isVisible()) << "one file, one row";
    EXPECT_EQ(app_->Router().Action(57616)->text().toStdString(), "&1 dropped.qxf");
    app_->Router().Execute(57616);
    EXPECT_EQ(app_->GetDocManager()->AllDocuments().size(), before + 2);
    EXPECT_EQ(ContentOf(Doc()), content);
}

TEST_F(FileTest, InputMethodTextIsTypedCharacterByCharacter) {
    Start();
    const std::string empty = ContentOf(Doc());
    QInputMethodEvent commit;
    commit.setCommitString(QString::fromUtf8("ab\xc3\xa9"));
    QCoreApplication::sendEvent(View(), &commit);
    const std::string typed = ContentOf(Doc());
    EXPECT_NE(typed, empty);
    EXPECT_TRUE(Doc()->IsModified());
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(ContentOf(Doc()), empty);
}

TEST_F(FileTest, InputMethodCarriageReturnBreaksTheLineAsEnterDoes) {
    Start();
    Keys("a");
    Key(Qt::Key_Return);
    Keys("b");
    const std::string typed = ContentOf(Doc());
    app_->Router().Execute(57600);
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("a\r\nb"));
    QCoreApplication::sendEvent(View(), &commit);
    EXPECT_EQ(ContentOf(Doc()), typed);
    // No space element stands for the line end.
    EXPECT_EQ(typed.find("\\SP("), std::string::npos);
}

}  // namespace
}  // namespace QX_TEST_FILE
}  // namespace apptest
