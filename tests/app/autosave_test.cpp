// Autosave through the real window: the main frame's timer ticks (driven directly, with a fixed clock), the
// document's autosave copy made new, opened, edited and closed; a reused document's fresh start; the native data
// of a document, stored and loaded, and a file of no known kind holding it.
#include "app_fixture.h"

#include <set>

#include "app/framework/byte_archive.h"
#include "exchange/autosave_file.h"
#include "platform/folders.h"

namespace apptest {
namespace QX_TEST_FILE {
namespace {

namespace fs = std::filesystem;

class AutosaveTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        ASSERT_TRUE(GetAutoRecoveryFolder(folder_));
        for (const auto& entry : fs::directory_iterator(folder_)) {
            fs::remove_all(entry.path());
        }
        Recovery(1);
    }
    void TearDown() override {
        AppTest::TearDown();
        AppProfile().DeleteKey("QXSetting", "CheckAutoRecover2");
    }
    static void Recovery(int on) { AppProfile().WriteInt("QXSetting", "CheckAutoRecover2", on); }
    // The clock `seconds` after the fixture's time.
    void At(int seconds) { clock_.SetTime(LocalTime{2024, 3, 5, 14, 7, 9 + seconds, 0}); }
    void Tick() { Frame()->OnTimer(CMainFrame::kAutosaveTimerId); }
    std::string NameAt(int64_t time, int counter) const {
        return folder_ + std::to_string(static_cast<int32_t>(time)) + "-" + std::to_string(counter) + ".qxf";
    }
    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder_)) {
            names.push_back(entry.path().string());
        }
        return names;
    }
    // Everything after the information block: settings and content.
    static std::string Body(const std::string& qxf) {
        const size_t at = qxf.find("\\SETTING");
        return at == std::string::npos ? qxf : qxf.substr(at);
    }

    std::string folder_;
};

TEST_F(AutosaveTest, TicksArmThenSaveTheEditedActiveDocumentAndCloseDeletesItsCopy) {
    Start();
    ASSERT_TRUE(Frame()->IsAutosaveTimerActive());
    CQuintalexDoc* doc = Doc();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->GetTitle().toStdString(), "Equation-1");
    EXPECT_TRUE(doc->Autosave().IsAttached());

    Keys("x");
    Tick();
    EXPECT_TRUE(Files().empty()) << "the first tick only arms";
    const int64_t first = clock_.UnixTime();
    Tick();
    const std::string copy = NameAt(first, 1);
    ASSERT_EQ(Files(), std::vector<std::string>{copy});
    EXPECT_EQ(ReadFile(copy), QxfOf(doc));
    EXPECT_EQ(doc->Engine()->changedSinceAutosave, 0);

    At(10);
    Keys("y");
    const std::string before = ReadFile(copy);
    Tick();
    EXPECT_EQ(ReadFile(copy), before) << "10 seconds after the last write";
    EXPECT_EQ(doc->Engine()->changedSinceAutosave, 1);
    At(15);
    Tick();
    EXPECT_EQ(ReadFile(copy), QxfOf(doc));
    EXPECT_NE(ReadFile(copy), before);
    EXPECT_EQ(Files().size(), 1u);

    // A document that never changed gets no file, however many ticks pass.
    app_->Router().Execute(57600);
    CQuintalexDoc* fresh = Doc();
    ASSERT_NE(fresh, doc);
    EXPECT_TRUE(fresh->Autosave().IsAttached());
    At(40);
    Tick();
    At(60);
    Tick();
    EXPECT_EQ(Files().size(), 1u);

    // Closing the first document without saving deletes its copy; the next tick only arms again.
    doc->OnCloseDocument();
    QCoreApplication::processEvents();
    EXPECT_TRUE(Files().empty());
    ASSERT_EQ(Doc(), fresh);
    Keys("z");
    At(80);
    Tick();
    EXPECT_TRUE(Files().empty()) << "the tick after a close only arms";
    Tick();
    ASSERT_EQ(Files().size(), 1u);
    EXPECT_EQ(ReadFile(Files()[0]), QxfOf(fresh));
}

TEST_F(AutosaveTest, RecoveryOffWhenMadeMeansNoCopyAndOpenedFilesAreAttached) {
    Recovery(0);
    Start();
    CQuintalexDoc* doc = Doc();
    EXPECT_FALSE(doc->Autosave().IsAttached());
    Keys("x");
    Tick();
    Tick();
    At(30);
    Tick();
    EXPECT_TRUE(Files().empty());
    EXPECT_EQ(doc->Engine()->changedSinceAutosave, 1);
    EXPECT_FALSE(doc->Autosave().Save());
    const std::string text = QxfOf(doc);
    doc->OnCloseDocument();
    QCoreApplication::processEvents();

    // With recovery on, an opened file is attached and autosaved after an edit.
    Recovery(1);
    WriteFile(dir_ / "opened.qxf", text);
    CQuintalexDoc* opened = app_->OpenDocumentFile(QPath("opened.qxf"));
    ASSERT_NE(opened, nullptr);
    EXPECT_TRUE(opened->Autosave().IsAttached());
    Tick();
    Tick();
    EXPECT_TRUE(Files().empty()) << "not edited yet";
    Keys("w");
    At(60);
    Tick();
    ASSERT_EQ(Files().size(), 1u);
    EXPECT_EQ(ReadFile(Files()[0]), QxfOf(opened));
    EXPECT_EQ(ReadFile(dir_ / "opened.qxf"), text) << "the file itself is not touched";

}

// Recovery switched on while modified equations are open: the next tick writes a copy of every one of them, not
// only of the active one or of those edited afterwards, and the start after a crash offers them all.
TEST_F(AutosaveTest, SwitchingRecoveryOnProtectsEveryModifiedDocument) {
    Recovery(0);
    Start();
    std::multiset<std::string> contents;
    for (int i = 0; i < 8; ++i) {
        if (i > 0) {
            app_->Router().Execute(57600);
        }
        Keys(("x" + std::to_string(i)).c_str());
        contents.insert(ContentOf(Doc()));
    }
    app_->Router().Execute(57600);  // an unmodified one needs no copy
    Tick();
    Tick();
    EXPECT_TRUE(Files().empty());
    Recovery(1);
    At(1);
    Tick();
    ASSERT_EQ(Files().size(), 8u);
    // A crash: the documents go without being closed. The next start offers all eight.
    for (Document* document : app_->GetDocManager()->AllDocuments()) {
        static_cast<CQuintalexDoc*>(document)->Autosave().Reset();
    }
    app_.reset();
    QCoreApplication::processEvents();
    ASSERT_EQ(Files().size(), 8u);
    Start();
    std::multiset<std::string> recovered;
    for (Document* document : app_->GetDocManager()->AllDocuments()) {
        if (document->GetTitle().startsWith(QLatin1String("Recovered Equation-"))) {
            recovered.insert(ContentOf(static_cast<CQuintalexDoc*>(document)));
            EXPECT_TRUE(document->IsModified());
        }
    }
    EXPECT_EQ(recovered, contents);
}

// A recovered equation keeps its copy until its own next copy is written: a second crash before that finds it again,
// the next write replaces the copy in place, and closing the document drops it.
TEST_F(AutosaveTest, ARecoveredEquationsCopyStaysUntilItsNextCopyReplacesIt) {
    auto crash = [this] {
        for (Document* document : app_->GetDocManager()->AllDocuments()) {
            static_cast<CQuintalexDoc*>(document)->Autosave().Reset();
        }
        app_.reset();
        QCoreApplication::processEvents();
    };
    auto recovered = [this]() -> CQuintalexDoc* {
        for (Document* document : app_->GetDocManager()->AllDocuments()) {
            if (document->GetTitle() == QLatin1String("Recovered Equation-1")) {
                return static_cast<CQuintalexDoc*>(document);
            }
        }
        return nullptr;
    };
    Start();
    Keys("x+1");
    Tick();
    Tick();
    ASSERT_EQ(Files().size(), 1u);
    const std::string copy = Files()[0];
    const std::string content = ContentOf(Doc());
    crash();

    Start();
    CQuintalexDoc* doc = recovered();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(ContentOf(doc), content);
    EXPECT_EQ(Files(), std::vector<std::string>{copy}) << "the copy stays while no newer one exists";
    EXPECT_EQ(doc->Autosave().Path(), copy);

    // A second crash before any tick: the equation comes back again.
    crash();
    Start();
    doc = recovered();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(ContentOf(doc), content);
    ASSERT_EQ(Files(), std::vector<std::string>{copy});

    // The next write replaces the copy with the document's equation as it stands now.
    const std::string recoveredText = QxfOf(doc);
    At(30);
    Tick();
    Tick();
    ASSERT_EQ(Files(), std::vector<std::string>{copy});
    EXPECT_EQ(Body(ReadFile(copy)), Body(recoveredText));
    EXPECT_EQ(doc->Engine()->changedSinceAutosave, 0);
    EXPECT_TRUE(doc->IsModified()) << "the recovered equation is still unsaved";

    // A third crash after that write: the equation is still there.
    crash();
    Start();
    doc = recovered();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(ContentOf(doc), content);

    // Closing it drops its copy.
    doc->OnCloseDocument();
    QCoreApplication::processEvents();
    EXPECT_TRUE(Files().empty());
}

TEST_F(AutosaveTest, ACancelledCloseKeepsTheTimerAndACompletedOneStopsIt) {
    Start();
    Keys("a");
    Tick();
    sink_.QueueAnswer(kMessageCancel);
    EXPECT_FALSE(Frame()->OnClose());
    EXPECT_TRUE(Frame()->IsAutosaveTimerActive());
    Keys("b");
    Tick();
    ASSERT_EQ(Files().size(), 1u);
    EXPECT_EQ(ReadFile(Files()[0]), QxfOf(Doc()));

    sink_.QueueAnswer(kMessageNo);
    EXPECT_TRUE(Frame()->OnClose());
    EXPECT_FALSE(Frame()->IsAutosaveTimerActive());
    QCoreApplication::processEvents();
    EXPECT_TRUE(Files().empty()) << "closing the documents deletes their copies";
}

TEST_F(AutosaveTest, ANewEquationOnAModifiedDocumentStartsEmptyWithoutHistory) {
    Start();
    CQuintalexDoc* doc = Doc();
    const std::string empty = ContentOf(doc);
    Keys("ab");
    Tick();
    Tick();
    ASSERT_EQ(Files().size(), 1u);
    ASSERT_TRUE(doc->Engine()->actionManager.CanUndo());
    ASSERT_EQ(doc->Engine()->modified, 1);

    ASSERT_TRUE(doc->OnNewDocument());
    EXPECT_EQ(ContentOf(doc), empty);
    EXPECT_FALSE(doc->Engine()->actionManager.CanUndo()) << "Undo cannot bring the old equation back";
    EXPECT_EQ(doc->Engine()->modified, 0);
    EXPECT_EQ(doc->Engine()->changedSinceAutosave, 0);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(doc->GetTitle().toStdString(), "Equation");
    EXPECT_TRUE(doc->Autosave().IsAttached());
    EXPECT_TRUE(Files().empty()) << "attaching again drops the old equation's copy";
    EXPECT_EQ(doc->Engine()->currentBox, doc->Engine()->GetRoot());

    // Typing goes on in the new equation.
    Keys("c");
    EXPECT_EQ(doc->Engine()->modified, 1);
    EXPECT_TRUE(doc->Engine()->actionManager.CanUndo());

    // Update, a command of embedded runs only, stays disabled; carried out, it counts the document unchanged.
    EXPECT_FALSE(app_->Router().Query(CQuintalexDoc::kUpdateCommand).IsEnabled());
    doc->OnFileUpdate();
    EXPECT_EQ(doc->Engine()->modified, 0);
    EXPECT_EQ(doc->Engine()->changedSinceAutosave, 0);
}

TEST_F(AutosaveTest, NativeDataStoresAndLoadsTheWholeEquation) {
    Start();
    CQuintalexDoc* doc = Doc();
    ByteArchive out;
    ASSERT_TRUE(doc->Serialize(out));
    const std::string original = QxfOf(doc);
    const std::string& data = out.Bytes();
    ASSERT_EQ(data.size(), 28 + original.size());
    EXPECT_EQ(data.substr(0, 8), std::string("\x00\x00\x01\x00\x00\x00\x00\x00", 8));
    const uint32_t n = static_cast<uint8_t>(data[8]) | static_cast<uint8_t>(data[9]) << 8 |
                       static_cast<uint8_t>(data[10]) << 16 |
                       static_cast<uint32_t>(static_cast<uint8_t>(data[11])) << 24;
    EXPECT_EQ(n, original.size());
    EXPECT_EQ(data.substr(28), original);

    // Read back over an edited equation: the same text, an empty history.
    Keys("q+1");
    ByteArchive in(data);
    ASSERT_TRUE(doc->Serialize(in));
    EXPECT_EQ(QxfOf(doc), original);
    EXPECT_FALSE(doc->Engine()->actionManager.CanUndo());
    EXPECT_TRUE(TakeMessages().empty());

    // Reserved fields hold anything; the version and offset 4 are checked, and the length must fit.
    Keys("r");
    auto with = [&](size_t at, char value) {
        std::string d = data;
        d[at] = value;
        return d;
    };
    for (size_t at : {size_t{0}, size_t{1}, size_t{6}, size_t{7}, size_t{12}, size_t{20}, size_t{27}}) {
        ByteArchive junk(with(at, '\x5A'));
        EXPECT_TRUE(doc->Serialize(junk)) << "offset " << at;
        EXPECT_EQ(QxfOf(doc), original);
        Keys("r");
    }
    const std::string current = QxfOf(doc);
    ByteArchive v2(with(2, '\x02'));
    EXPECT_FALSE(doc->Serialize(v2));
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Does not Support this file format!"});
    EXPECT_EQ(QxfOf(doc), current) << "the equation is unchanged";
    EXPECT_TRUE(doc->Engine()->actionManager.CanUndo());
    ByteArchive reserved(with(4, '\x01'));
    EXPECT_FALSE(doc->Serialize(reserved));
    EXPECT_EQ(TakeMessages().size(), 1u);
    std::string longer = data;
    longer[8] = static_cast<char>(static_cast<uint8_t>(longer[8]) + 1);  // n one past the data
    ByteArchive past(longer);
    EXPECT_FALSE(doc->Serialize(past));
    EXPECT_TRUE(TakeMessages().empty());
    EXPECT_EQ(QxfOf(doc), current);
}

TEST_F(AutosaveTest, NativeDataPutsTheCaretAtTheStartOfTheFirstLine) {
    Start();
    CQuintalexDoc* doc = Doc();
    std::string text = QxfOf(doc);
    const std::string content = ContentOf(doc);
    const size_t at = text.rfind(content);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, content.size(), "\\M(1,0){\\B{\\C(ab)}\\B{\\C(cd)}}");
    Keys("x");
    std::string bytes(28, '\0');
    bytes[2] = 1;
    for (int i = 0; i < 4; ++i) {
        bytes[8 + i] = static_cast<char>((text.size() >> (8 * i)) & 0xFF);
    }
    ByteArchive in(bytes + text);
    ASSERT_TRUE(doc->Serialize(in));
    ceq* root = doc->Engine()->GetRoot();
    ASSERT_EQ(root->kind, ceq::kMultiBox);
    EXPECT_EQ(doc->Engine()->currentBox, root->firstChild);
    EXPECT_EQ(doc->Engine()->caretElement, nullptr);
}

TEST_F(AutosaveTest, AFileOfNoKnownKindOpensAsNativeDataFromTheCommandLine) {
    Start();
    Keys("k=2");
    ByteArchive out;
    ASSERT_TRUE(Doc()->Serialize(out));
    const std::string text = QxfOf(Doc());
    WriteFile(dir_ / "eq.dat", out.Bytes());
    app_.reset();
    QCoreApplication::processEvents();
    Start({QPath("eq.dat")});
    CQuintalexDoc* doc = Doc();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(Body(QxfOf(doc)), Body(text));
    EXPECT_EQ(doc->GetTitle().toStdString(), "eq.dat");
    EXPECT_FALSE(doc->Engine()->actionManager.CanUndo());
    EXPECT_FALSE(doc->IsModified());
    EXPECT_TRUE(doc->Autosave().IsAttached());
}

}  // namespace
}  // namespace QX_TEST_FILE
}  // namespace apptest
