// The autosave copy of a document: when it is written, under which name, what it holds, and that a failed or cut
// write keeps the previous copy and the pending change; the recovery test of a file left behind.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "editing/ceqn_editor.h"
#include "elements/layout_fixture.h"
#include "exchange/autosave_file.h"
#include "model/qxf_writer.h"
#include "platform/clock.h"
#include "platform/folders.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "support/read_file.h"

namespace QX_TEST_FILE {
namespace {

namespace fs = std::filesystem;

// The tests drive cautosave_file against the real recovery folder, with a fixed clock in place of
// waiting and injected faults in place of a full or broken disk. Typing sets changedSinceAutosave
// on the engine, a successful write by Save clears it, and a write that fails or comes too soon
// must leave it set. The result of Save therefore says little alone, and the tests also check the
// flag, the path and the bytes on disk. The recovery setting has to be on before Attach, which is
// why the fixture writes it first.
void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

class AutosaveFileTest : public ::testing::Test {
protected:
    // Empties the recovery folder because the tests count its entries and expect the first name to
    // carry counter 1; anything left by an earlier test would break both.
    void SetUp() override {
        fonts_ = qxtest::UseFixtureFonts();
        AppProfile().WriteInt("QXSetting", "CheckAutoRecover2", 1);
        ASSERT_TRUE(GetAutoRecoveryFolder(folder_));
        for (const auto& entry : fs::directory_iterator(folder_)) {
            fs::remove_all(entry.path());
        }
        engine_ = std::make_unique<ceqn_editor>();
        At(0);
    }
    void TearDown() override {
        // The fault setting outlives a test object. An ASSERT that fails between injecting and
        // clearing it would otherwise make the writes of later tests fail too.
        InjectWriteFaultForTests(kNoWriteFault);
        engine_.reset();
        AppProfile().DeleteKey("QXSetting", "CheckAutoRecover2");
    }

    // The fixed clock `seconds` after the start of the test.
    void At(int seconds) {
        // The seconds field runs past 59: At(100) passes 109. The intervals between the times hold
        // only if the clock carries the surplus into the minutes.
        clock_.SetTime(LocalTime{2024, 3, 5, 14, 7, 9 + seconds, 0});
    }
    int64_t Now() const { return clock_.UnixTime(); }
    // Types a character (a second one joins the typing command on the undo stack).
    void Type(char c) {
        // Checks that the edit really set the flag, so a later expectation that it is still 1 or
        // has become 0 means something.
        engine_->TypeChar(static_cast<uint16_t>(c));
        ASSERT_EQ(engine_->changedSinceAutosave, 1);
    }
    // Builds the expected name independently of the class under test. The time is cut to 32 bits
    // and read as signed, so 3000000000 becomes -1294967296. The folder must already end in a
    // separator, since the name is appended directly.
    std::string NameAt(int64_t time, int counter) const {
        return folder_ + std::to_string(static_cast<int32_t>(static_cast<uint32_t>(time))) + "-" +
               std::to_string(counter) + ".qxf";
    }
    // Renders the engine as it is now, so it matches the file only if nothing was typed since the
    // save.
    std::string Text() const {
        ceqn_export_mgr writer;
        mystring out;
        writer.WriteDocument(engine_.get(), out);
        return std::string(out.c_str(), out.GetLength());
    }
    size_t FilesInFolder() const {
        size_t n = 0;
        for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder_)) {
            ++n;
        }
        return n;
    }

    std::unique_ptr<ScopedReferenceFonts> fonts_;
    FixedClock clock_;
    // Must follow clock_, which it refers to: it is built after the clock and destroyed before it.
    ScopedClock clockScope_{clock_};
    std::string folder_;
    std::unique_ptr<ceqn_editor> engine_;
};

TEST_F(AutosaveFileTest, WritesTheWholeEquationWhenChangedAndAtMostEvery15Seconds) {
    cautosave_file file;
    EXPECT_FALSE(file.Save()) << "not attached";
    ASSERT_TRUE(file.Attach(engine_.get()));
    ASSERT_TRUE(file.IsAttached());

    // Nothing changed: no file, however often asked.
    for (int t : {0, 20, 40}) {
        At(t);
        // True here means nothing went wrong, not that a file was written; the empty path and
        // folder below show that none was.
        EXPECT_TRUE(file.Save());
    }
    EXPECT_TRUE(file.Path().empty());
    EXPECT_EQ(FilesInFolder(), 0u);

    At(100);
    Type('x');
    ASSERT_EQ(engine_->changedSinceAutosave, 1);
    // Kept because the time of the first write stays in the file name for as long as the object is
    // attached.
    const int64_t first = Now();
    ASSERT_TRUE(file.Save());
    EXPECT_EQ(file.Path(), NameAt(first, 1));
    EXPECT_EQ(testfiles::ReadFile(file.Path()), Text()) << "exactly the writer's text";
    EXPECT_EQ(engine_->changedSinceAutosave, 0);
    EXPECT_EQ(file.LastWrite(), first);

    // 10 seconds later: too soon; the change stays pending.
    At(110);
    Type('y');
    const std::string before = testfiles::ReadFile(file.Path());
    // Only 10 seconds have passed since the write at 100, so Save returns true without touching
    // the file.
    EXPECT_TRUE(file.Save());
    EXPECT_EQ(testfiles::ReadFile(file.Path()), before);
    EXPECT_EQ(engine_->changedSinceAutosave, 1);

    // 15 seconds after the first write: the same file is replaced.
    At(115);
    // 115 - 100 is exactly 15, so the limit itself already allows a write. The name still carries
    // the time of the first one.
    ASSERT_TRUE(file.Save());
    EXPECT_EQ(file.Path(), NameAt(first, 1));
    EXPECT_EQ(testfiles::ReadFile(file.Path()), Text());
    // Guards the comparison above: had the text not changed, an unwritten file would pass as well.
    EXPECT_NE(Text(), before);
    EXPECT_EQ(engine_->changedSinceAutosave, 0);
    EXPECT_EQ(FilesInFolder(), 1u) << "no temporary left behind";

    // Delete removes the file and detaches; a second Delete has nothing to do.
    const std::string path = file.Path();
    EXPECT_TRUE(file.Delete());
    EXPECT_FALSE(fs::exists(path));
    EXPECT_FALSE(file.IsAttached());
    EXPECT_TRUE(file.Path().empty());
    EXPECT_FALSE(file.Delete());
}

TEST_F(AutosaveFileTest, NamesTakeTheFirstFreeCounterAndGiveUpAfter100) {
    cautosave_file file;
    file.Attach(engine_.get());
    const int64_t now = Now();
    WriteBytes(NameAt(now, 1), "taken");
    WriteBytes(NameAt(now, 2), "taken");
    ASSERT_TRUE(file.MakeName());
    EXPECT_EQ(file.Path(), NameAt(now, 3));

    // Together with the two files above this occupies counters 1 to 100, leaving no name for this
    // second.
    for (int counter = 3; counter <= 100; ++counter) {
        WriteBytes(NameAt(now, counter), "taken");
    }
    EXPECT_FALSE(file.MakeName());
    EXPECT_TRUE(file.Path().empty());
    Type('x');
    // With no free name there is nowhere to write, so Save fails and must not clear the flag.
    EXPECT_FALSE(file.Save());
    EXPECT_EQ(engine_->changedSinceAutosave, 1) << "the change stays pending";

    // A time before 2038 and one after: the name carries the signed 32-bit form.
    clock_.SetTime(LocalTime{2040, 1, 1, 12, 0, 0, 0});
    ASSERT_TRUE(file.MakeName());
    // A negative time puts a minus sign directly after the folder's separator.
    EXPECT_NE(file.Path().find("/-"), std::string::npos) << file.Path();
}

TEST_F(AutosaveFileTest, RecoveryOffWhenAttachedMeansNoFileAndNothingToDelete) {
    AppProfile().WriteInt("QXSetting", "CheckAutoRecover2", 0);
    cautosave_file file;
    // Attach reports success although recovery is off; only IsAttached tells whether saves will
    // happen.
    EXPECT_TRUE(file.Attach(engine_.get()));
    EXPECT_FALSE(file.IsAttached());
    Type('x');
    EXPECT_FALSE(file.Save());
    EXPECT_FALSE(file.Delete());
    EXPECT_EQ(FilesInFolder(), 0u);

    // Turning it on later does not attach an existing object.
    AppProfile().WriteInt("QXSetting", "CheckAutoRecover2", 1);
    EXPECT_FALSE(file.Save());
}

TEST_F(AutosaveFileTest, ResetAndReattachAndTheArmedFlag) {
    cautosave_file file;
    file.Attach(engine_.get());
    Type('x');
    ASSERT_TRUE(file.Save());
    const std::string kept = file.Path();
    // Unlike Delete, Reset lets go of the file without removing it.
    file.Reset();  // a document destroyed without closing keeps its copy
    EXPECT_FALSE(file.IsAttached());
    EXPECT_TRUE(fs::exists(kept));

    // Attaching again deletes the file of the earlier attachment.
    cautosave_file other;
    other.Attach(engine_.get());
    Type('y');
    At(1);
    // One second after the other object's save, yet this one writes: the 15-second interval
    // belongs to each object, not to the folder.
    ASSERT_TRUE(other.Save());
    const std::string written = other.Path();
    ASSERT_NE(written, kept);
    other.Attach(engine_.get());
    EXPECT_FALSE(fs::exists(written));
    EXPECT_TRUE(other.IsAttached());
    EXPECT_TRUE(other.Path().empty());

    cautosave_file::SetArmed(true);
    EXPECT_TRUE(cautosave_file::IsArmed());
    // The flag is static and shared by all objects, so the test leaves it off for those that
    // follow.
    cautosave_file::SetArmed(false);
    EXPECT_FALSE(cautosave_file::IsArmed());
}

TEST_F(AutosaveFileTest, AFailedWriteKeepsTheChangePendingAndIsRetried15SecondsLater) {
    cautosave_file file;
    file.Attach(engine_.get());
    Type('x');
    InjectWriteFaultForTests(0);  // no file can be made, as in a read-only or removed folder
    EXPECT_FALSE(file.Save());
    EXPECT_EQ(engine_->changedSinceAutosave, 1);
    EXPECT_FALSE(fs::exists(file.Path()));
    InjectWriteFaultForTests(kNoWriteFault);
    At(10);
    // A failed try starts the interval too, so this call returns true without trying again, and
    // there is still no file.
    EXPECT_TRUE(file.Save()) << "too soon after the try";
    EXPECT_FALSE(fs::exists(file.Path()));
    At(15);
    ASSERT_TRUE(file.Save());
    EXPECT_EQ(testfiles::ReadFile(file.Path()), Text());
    EXPECT_EQ(engine_->changedSinceAutosave, 0);

    // Permission bits do not stop root, so under that user the write would succeed and the checks
    // below would fail.
    if (geteuid() != 0) {
        // A folder the user cannot write to fails the same way.
        const std::string good = testfiles::ReadFile(file.Path());
        Type('y');
        chmod(folder_.c_str(), 0500);
        At(30);
        EXPECT_FALSE(file.Save());
        // Restored at once, so the retry can write and the next SetUp can empty the folder.
        chmod(folder_.c_str(), 0700);
        EXPECT_EQ(testfiles::ReadFile(file.Path()), good);
        EXPECT_EQ(engine_->changedSinceAutosave, 1);
        At(45);
        ASSERT_TRUE(file.Save());
        EXPECT_EQ(testfiles::ReadFile(file.Path()), Text());
    }
}

TEST_F(AutosaveFileTest, AWriteCutShortKeepsThePreviousCopy) {
    cautosave_file file;
    file.Attach(engine_.get());
    Type('x');
    ASSERT_TRUE(file.Save());
    const std::string good = testfiles::ReadFile(file.Path());
    Type('y');
    InjectWriteFaultForTests(10);
    // Moves past the interval; at time 0 Save would return true without writing, and the fault
    // would never be reached.
    At(15);
    EXPECT_FALSE(file.Save());
    InjectWriteFaultForTests(kNoWriteFault);
    EXPECT_EQ(testfiles::ReadFile(file.Path()), good);
    EXPECT_EQ(engine_->changedSinceAutosave, 1);
    EXPECT_EQ(FilesInFolder(), 1u) << "the cut temporary is removed";
}

TEST_F(AutosaveFileTest, AClockSetBackDoesNotStopTheAutosave) {
    cautosave_file file;
    file.Attach(engine_.get());
    Type('x');
    ASSERT_TRUE(file.Save());
    Type('y');
    // The last write now lies a day in the future. A plain test for less than 15 seconds elapsed
    // would hold back every save until the clock caught up.
    clock_.SetTime(LocalTime{2024, 3, 4, 14, 7, 9, 0});  // a day back
    ASSERT_TRUE(file.Save());
    EXPECT_EQ(testfiles::ReadFile(file.Path()), Text());
    EXPECT_EQ(engine_->changedSinceAutosave, 0);
    // The recorded time follows the clock backwards, so the next interval is measured from the new
    // time.
    EXPECT_EQ(file.LastWrite(), Now());
}

TEST_F(AutosaveFileTest, RecoveryTestTellsReadableAndEmpty) {
    const fs::path dir = fs::path(folder_) / "cases";
    fs::create_directories(dir);
    // Taken before anything is typed, so it is a valid document with no content, unlike the
    // zero-length file below.
    const std::string emptyEquation = Text();
    Type('x');
    const std::string someEquation = Text();
    WriteBytes(dir / "content.qxf", someEquation);
    WriteBytes(dir / "empty.qxf", emptyEquation);
    WriteBytes(dir / "text.qxf", "just some words, not an equation");
    WriteBytes(dir / "nothing.qxf", "");
    {
        // The inner scope closes the stream, so the text is on disk before the file is resized.
        std::ofstream big(dir / "big.qxf", std::ios::binary);
        big << someEquation;
    }
    // The file still begins with a readable equation; it is refused although its start is valid.
    fs::resize_file(dir / "big.qxf", 65u * 1024u * 1024u);  // sparse: no memory is needed to make it

    const struct {
        const char* name;
        bool result;
        bool empty;
    } cases[] = {
        {"content.qxf", true, false}, {"empty.qxf", true, true},   {"text.qxf", false, true},
        {"nothing.qxf", false, true}, {"missing.qxf", false, true}, {"big.qxf", false, true},
        {".", false, true},  // not a file
    };
    for (const auto& c : cases) {
        // Starts as the opposite of the expected value, so a case passes only if the function sets
        // it, also when it returns false.
        bool empty = !c.empty;
        EXPECT_EQ(TestRecoveryFile((dir / c.name).string(), empty), c.result) << c.name;
        EXPECT_EQ(empty, c.empty) << c.name;
    }
    if (geteuid() != 0) {
        // Without read permission the same content counts as unreadable, and empty has to change
        // from false to true.
        chmod((dir / "content.qxf").c_str(), 0);
        bool empty = false;
        EXPECT_FALSE(TestRecoveryFile((dir / "content.qxf").string(), empty));
        EXPECT_TRUE(empty);
    }
}

}  // namespace
}  // namespace QX_TEST_FILE
