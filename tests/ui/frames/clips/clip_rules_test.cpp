/*
 * Checks how clips are kept on disk and laid out in their window. A clip is one file with the
 * extension .qxc, whose bytes begin with the length of its text, and Clips.lst beside it gives the
 * order in which ReadClipFolder returns the clips. The disk tests share a fixture that makes a
 * fresh folder under HOME and undoes the write and removal failures a test may have forced. The
 * remaining tests call plain functions on names, lists, file bytes, pixel sizes and wheel steps
 * and need no folder.
 */
#include "ui/frames/clips/clip_rules.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/paths.h"

namespace QX_TEST_FILE {
namespace {

namespace fs = std::filesystem;
using namespace clips;

class ClipFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::path(std::getenv("HOME")) / "clip-rules";
        fs::remove_all(root_);
        fs::create_directories(root_);
        folder_ = root_.string() + "/";
    }
    void TearDown() override {
        // The hook and the write fault outlive a test, so they are reset here even when an
        // assertion has ended the test early.
        SetRemoveClipHookForTests(nullptr);
        InjectWriteFaultForTests(kNoWriteFault);
        fs::remove_all(root_);
    }
    void Write(const std::string& name, const std::string& bytes) {
        std::ofstream out(root_ / name, std::ios::binary);
        out << bytes;
    }
    std::string Read(const std::string& name) {
        std::ifstream in(root_ / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::vector<std::string> Names() {
        std::vector<std::string> names;
        for (const auto& clip : ReadClipFolder(folder_)) {
            names.push_back(clip.name);
        }
        return names;
    }

    fs::path root_;
    std::string folder_;
};

TEST(ClipNames, OnlyOnePlainNameIsValid) {
    const struct {
        const char* name;
        bool valid;
    } cases[] = {
        {"alpha", true},   {"-1", true},       {"Beta Gamma", true}, {"x+y=2", true}, {"\xC3\xA9t\xC3\xA9", true},
        {"", false},       {".", false},       {"..", false},        {".x", false},   {"../x", false},
        {"a/b", false},    {"/etc", false},    {"new\nline", false}, {"a\rb", false}, {"tab\there", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsValidClipName(c.name), c.valid) << c.name;
    }
    EXPECT_FALSE(IsValidClipName(std::string_view("a\0b", 3)));
    // With the four characters of .qxc, 251 gives 255, the usual limit of a file name; 252 would
    // exceed it.
    EXPECT_TRUE(IsValidClipName(std::string(251, 'x')));
    EXPECT_FALSE(IsValidClipName(std::string(252, 'x')));
}

// An empty result means that the file is no clip. The extension matches in either case, while the
// name before it comes back unchanged.
TEST(ClipNames, FileNamesKeepTheirSpelling) {
    EXPECT_EQ(ClipNameFromFileName("Alpha.qxc"), "Alpha");
    EXPECT_EQ(ClipNameFromFileName("Alpha.QXC"), "Alpha");
    EXPECT_EQ(ClipNameFromFileName("-3.qxc"), "-3");
    EXPECT_EQ(ClipNameFromFileName(".qxc"), "");
    EXPECT_EQ(ClipNameFromFileName(".hidden.qxc"), "");
    EXPECT_EQ(ClipNameFromFileName("a.qxc.XXXXXX"), "");
    EXPECT_EQ(ClipNameFromFileName("Clips.lst"), "");
}

TEST(ClipList, LinesAreReadAsWrittenAndBadNamesSkipped) {
    EXPECT_EQ(ParseClipList("b\na\n"), (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(ParseClipList("Alpha\n\nlast"), (std::vector<std::string>{"Alpha", "last"}));
    // The carriage return is not trimmed, so win followed by it is a bad name and is skipped like
    // the two paths.
    EXPECT_EQ(ParseClipList("../x\nwin\r\n/abs\nok\n"), (std::vector<std::string>{"ok"}));
    EXPECT_TRUE(ParseClipList("").empty());
    EXPECT_EQ(FormatClipList({"b", "a"}), "b\na\n");
}

TEST(ClipFile, LengthMustMatchTheSize) {
    std::string text;
    EXPECT_TRUE(DecodeClipFile(EncodeClipFile("x+1"), text));
    EXPECT_EQ(text, "x+1");
    std::string shortLength = EncodeClipFile("x+1");
    shortLength[0] = 2;  // one byte short of the file
    EXPECT_FALSE(DecodeClipFile(shortLength, text));
    EXPECT_FALSE(DecodeClipFile(EncodeClipFile("x+1") + "!", text));
    EXPECT_FALSE(DecodeClipFile("\x03\x00", text));
    // A length near 4 GiB does not wrap around the size compare.
    EXPECT_FALSE(DecodeClipFile(std::string("\xFC\xFF\xFF\xFF", 4), text));
}

TEST_F(ClipFolderTest, OrderFileThenTheOtherFiles) {
    Write("a.qxc", EncodeClipFile("a"));
    Write("b.qxc", EncodeClipFile("b"));
    Write("c.qxc", EncodeClipFile("c"));
    // b and a come first, in this order; the second b, the name without a file and the path add
    // nothing. c is not listed and so goes to the end.
    Write("Clips.lst", "b\na\nb\nmissing\n../x\n");
    const auto clips = ReadClipFolder(folder_);
    ASSERT_EQ(clips.size(), 3u);
    EXPECT_EQ(clips[0].name, "b");
    EXPECT_EQ(clips[0].text, "b");
    EXPECT_EQ(clips[1].name, "a");
    EXPECT_EQ(clips[2].name, "c");
}

TEST_F(ClipFolderTest, BadFilesAreSkippedAndSpellingKept) {
    std::string shortLength = EncodeClipFile("x+1");
    shortLength[0] = 2;
    Write("short.qxc", shortLength);
    Write("Alpha.qxc", EncodeClipFile("alpha"));
    Write("Clips.lst", "Alpha\n");
    fs::create_directory(root_ / "dir.qxc");
    // A file above the limit is passed over without being read.
    {
        std::ofstream big(root_ / "big.qxc", std::ios::binary);
        // Seeking past 65 MiB and writing one byte gives the file its size without writing the
        // bytes before it.
        big.seekp(static_cast<std::streamoff>(65u * 1024u * 1024u));
        big.put('\0');
    }
    const auto clips = ReadClipFolder(folder_);
    ASSERT_EQ(clips.size(), 1u);
    EXPECT_EQ(clips[0].name, "Alpha");
    EXPECT_EQ(clips[0].fileName, "Alpha.qxc");
    EXPECT_TRUE(RenameClipFile(folder_, "Alpha.qxc", "Beta"));
    EXPECT_TRUE(fs::exists(root_ / "Beta.qxc"));
    EXPECT_FALSE(fs::exists(root_ / "Alpha.qxc"));
}

TEST_F(ClipFolderTest, NewFilesNeverReplaceAndNamesAreUnique) {
    std::string name;
    ASSERT_TRUE(MakeUniqueClipName(folder_, "", name));
    EXPECT_EQ(name, "-1");
    ASSERT_TRUE(CreateClipFile(folder_, name, "x+1"));
    EXPECT_EQ(Read("-1.qxc"), EncodeClipFile("x+1"));
    EXPECT_FALSE(CreateClipFile(folder_, "-1", "other"));
    EXPECT_EQ(Read("-1.qxc"), EncodeClipFile("x+1"));
    // This file takes the number 2 although its extension is in capitals, so the next free name is
    // -3. Names built on clip are counted separately and start at 1.
    Write("-2.QXC", EncodeClipFile("y"));
    ASSERT_TRUE(MakeUniqueClipName(folder_, "", name));
    EXPECT_EQ(name, "-3");
    ASSERT_TRUE(MakeUniqueClipName(folder_, "clip", name));
    EXPECT_EQ(name, "clip-1");
    EXPECT_FALSE(MakeUniqueClipName(folder_ + "gone/", "", name));
    EXPECT_FALSE(CreateClipFile(folder_, "../x", "y"));
    EXPECT_FALSE(fs::exists(root_.parent_path() / "x.qxc"));

    // A failed write leaves nothing behind.
    InjectWriteFaultForTests(2);
    EXPECT_FALSE(CreateClipFile(folder_, "half", "x+1"));
    InjectWriteFaultForTests(kNoWriteFault);
    EXPECT_FALSE(fs::exists(root_ / "half.qxc"));
    // The whole folder is searched, since a partial file could lie under a longer name than
    // half.qxc.
    for (const auto& entry : fs::directory_iterator(root_)) {
        EXPECT_EQ(entry.path().filename().string().find(".XXXXXX"), std::string::npos);
        EXPECT_EQ(entry.path().filename().string().find("half"), std::string::npos);
    }
}

TEST_F(ClipFolderTest, RenamesRefuseBadAndTakenNames) {
    Write("a.qxc", EncodeClipFile("a"));
    Write("b.qxc", EncodeClipFile("b"));
    Write("C.QXC", EncodeClipFile("c"));
    // C is taken because of C.QXC, although no C.qxc exists.
    for (const char* bad : {"", "a/b", "..", ".x", "b", "C", "../a"}) {
        EXPECT_FALSE(RenameClipFile(folder_, "a.qxc", bad)) << bad;
    }
    EXPECT_EQ(Read("a.qxc"), EncodeClipFile("a"));
    EXPECT_EQ(Read("b.qxc"), EncodeClipFile("b"));
    EXPECT_TRUE(RenameNoReplace(folder_ + "a.qxc", folder_ + "z.qxc"));
    // A plain POSIX rename would silently replace b.qxc; this call has to fail and leave it alone.
    EXPECT_FALSE(RenameNoReplace(folder_ + "z.qxc", folder_ + "b.qxc"));
    EXPECT_EQ(Read("b.qxc"), EncodeClipFile("b"));
}

TEST_F(ClipFolderTest, RemovalTellsMissingFromFailed) {
    Write("a.qxc", EncodeClipFile("a"));
    EXPECT_EQ(RemoveClipFile(folder_ + "a.qxc"), RemoveResult::Removed);
    EXPECT_EQ(RemoveClipFile(folder_ + "a.qxc"), RemoveResult::Missing);
    SetRemoveClipHookForTests([](const std::string&) { return RemoveResult::Failed; });
    // The file is already gone, so a Failed answer shows that the hook stands in for the real
    // removal.
    EXPECT_EQ(RemoveClipFile(folder_ + "a.qxc"), RemoveResult::Failed);
}

TEST_F(ClipFolderTest, OrderFileIsReplacedWhole) {
    Write("Clips.lst", "old\nnames\nhere\n");
    ASSERT_TRUE(SaveClipList(folder_, {"b", "a"}));
    EXPECT_EQ(Read("Clips.lst"), "b\na\n");
    EXPECT_FALSE(SaveClipList(folder_ + "gone/", {"a"}));
}

TEST_F(ClipFolderTest, FoldersAreMadeRenamedAndDeleted) {
    EXPECT_EQ(CreateClipFolder(folder_, "Algebra"), 0u);
    EXPECT_TRUE(fs::is_directory(root_ / "Algebra"));
    EXPECT_EQ(Read("Algebra/Clips.lst"), "");
    EXPECT_EQ(CreateClipFolder(folder_, "Algebra"), kFolderExists);
    EXPECT_EQ(CreateClipFolder(folder_, "../evil"), kFolderNotCreated);
    EXPECT_FALSE(fs::exists(root_.parent_path() / "evil"));
    EXPECT_EQ(CreateClipFolder(folder_, "Geometry"), 0u);
    EXPECT_EQ(RenameClipFolder(folder_, "Algebra", "Geometry"), kFolderExists);
    EXPECT_EQ(RenameClipFolder(folder_, "Algebra", "a/b"), kFolderNotRenamed);
    EXPECT_EQ(RenameClipFolder(folder_, "Algebra", "Calculus"), 0u);
    EXPECT_TRUE(fs::is_directory(root_ / "Calculus"));
    Write("Calculus/x.qxc", EncodeClipFile("x"));
    EXPECT_TRUE(DeleteClipFolder(folder_, "Calculus"));
    EXPECT_FALSE(fs::exists(root_ / "Calculus"));
    // A subfolder stops the deletion; what went before stays gone.
    fs::create_directories(root_ / "Geometry" / "inner");
    // Deleting does not descend into subfolders, so inner survives and the result is false.
    EXPECT_FALSE(DeleteClipFolder(folder_, "Geometry"));
    EXPECT_TRUE(fs::exists(root_ / "Geometry" / "inner"));
    EXPECT_FALSE(DeleteClipFolder(folder_, ".."));
}

TEST(ClipGrid, RowsColumnsAndCells) {
    EXPECT_EQ(LayoutColumns(260), 2);
    EXPECT_EQ(GridRows(300), 3);
    // A row counts once 23 pixels of height are there, well before a whole cell fits.
    EXPECT_EQ(GridRows(22), 0);
    EXPECT_EQ(GridRows(23), 1);
    EXPECT_EQ(GridColumns(137), 0);
    // A width of 0 gives -1 columns, which LayoutColumns raises to 1 for the layout.
    EXPECT_EQ(GridColumns(0), -1);
    EXPECT_EQ(LayoutColumns(100), 1);
    EXPECT_EQ(LayoutColumns(0), 1);
    EXPECT_EQ(CellRect(1, 2), myrect(241, 116, 355, 220));
    // Rows are rounded up, 5 clips in 2 columns making 3, and a column count of -1 is taken as 1.
    EXPECT_EQ(TotalRows(5, 2), 3);
    EXPECT_EQ(TotalRows(0, 0), 0);
    EXPECT_EQ(TotalRows(7, -1), 7);
    // Scrolled past the end the last rows show; never negative.
    EXPECT_EQ(ClampFirstRow(10, 5, 3), 3);
    // The highest first row is the total less the shown rows plus 1: 5 - 3 + 1 = 3 above, and 2 -
    // 3 + 1 = 0 below.
    EXPECT_EQ(ClampFirstRow(2, 5, 3), 2);
    EXPECT_EQ(ClampFirstRow(4, 2, 3), 0);
    EXPECT_EQ(ClampFirstRow(-3, 5, 3), 0);
    // Selection keeps the first row while the index is shown before the last row.
    EXPECT_EQ(FirstRowForSelection(3, 1, 2, 3), 1);
    // Index 6 in two columns is row 3, the last of the shown rows 1 to 3, so it becomes the first
    // row.
    EXPECT_EQ(FirstRowForSelection(6, 1, 2, 3), 3);
    EXPECT_EQ(FirstRowForSelection(0, 1, 2, 3), 0);
    EXPECT_EQ(FirstRowForSelection(4, 0, 0, 0), 4);
}

TEST(ClipSort, CaseBlindExchangeSort) {
    const std::vector<std::string> names{"Beta", "alpha", "Gamma"};
    EXPECT_EQ(SortOrder(names, false), (std::vector<size_t>{1, 0, 2}));
    EXPECT_EQ(SortOrder(names, true), (std::vector<size_t>{2, 0, 1}));
    EXPECT_EQ(CompareClipNames("ABC", "abc"), 0);
    EXPECT_LT(CompareClipNames("ab", "abc"), 0);
    // Bytes compare as unsigned: 0xC3 lies above z, 0x7A, but as a signed char it would be
    // negative and come first.
    EXPECT_GT(CompareClipNames("\xC3\xA9", "z"), 0);
    EXPECT_TRUE(SortOrder({}, false).empty());
}

TEST(ClipCard, FitAndPlace) {
    const CardFit small = FitCardPicture(40, 20);
    EXPECT_EQ(small.scale, 1.0f);
    EXPECT_EQ(small.width, 40);
    // The picture is centred in an area of 86 by 61 whose corner is at 12, 12: (86 - 40) / 2 = 23
    // and (61 - 20) / 2 = 20, rounded down. A small picture is not enlarged.
    EXPECT_EQ(small.x, 23 + 12);
    EXPECT_EQ(small.y, 20 + 12);
    const CardFit wide = FitCardPicture(172, 30);
    EXPECT_FLOAT_EQ(wide.scale, 0.5f);
    EXPECT_EQ(wide.width, 86);
    EXPECT_EQ(wide.height, 15);
    EXPECT_EQ(wide.x, 12);
    EXPECT_EQ(wide.y, 23 + 12);
    const CardFit tall = FitCardPicture(50, 122);
    EXPECT_EQ(tall.height, 61);
    EXPECT_EQ(tall.width, 25);
}

TEST(ClipLabel, LongNamesEndInDots) {
    const auto width = [](std::string_view text) { return static_cast<int32_t>(text.size()) * 7; };
    EXPECT_EQ(ShortenLabel("short", width), "short");
    // 15 characters: every prefix up to 14 is at most 98 pixels, so the whole name is drawn.
    EXPECT_EQ(ShortenLabel(std::string(15, 'a'), width), std::string(15, 'a'));
    const std::string shortened = ShortenLabel(std::string(30, 'a'), width);
    // 11 letters and 3 dots are 14 characters, 98 pixels; a twelfth letter would make 105 and pass
    // the limit.
    EXPECT_EQ(shortened, std::string(11, 'a') + "...");
    EXPECT_LT(width(shortened), 99);
    // Characters are whole UTF-8 sequences.
    std::string accents;
    for (int i = 0; i < 30; ++i) {
        accents += "\xC3\xA9";
    }
    const auto glyphs = [](std::string_view text) {
        int32_t n = 0;
        for (const char c : text) {
            // UTF-8 continuation bytes have the top bits 10 and add no width, so a two-byte letter
            // counts as one glyph.
            n += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 7 : 0;
        }
        return n;
    };
    const std::string cut = ShortenLabel(accents, glyphs);
    EXPECT_EQ(cut.size(), 11u * 2 + 3);
    EXPECT_EQ(ShortenLabel("abc", [](std::string_view) { return 500; }), "");
}

TEST(ClipsWindow, WidthSnapsToColumns) {
    // Snapped widths lie one column of 115 apart: 164, 279, 394. At 90 the width is too small for
    // a column, and the second argument is used instead, raised to at least 160; 95 is enough.
    EXPECT_EQ(SnapClipsWidth(300, 200), 279);
    EXPECT_EQ(SnapClipsWidth(100, 200), 164);
    EXPECT_EQ(SnapClipsWidth(90, 200), 200);
    EXPECT_EQ(SnapClipsWidth(90, 100), 160);
    EXPECT_EQ(SnapClipsWidth(95, 300), 164);
    EXPECT_EQ(SnapClipsWidth(395, 300), 394);
}

TEST(ClipsWindow, CountAndWheel) {
    // 0 takes the singular form like 1, and the number is padded on the left to four places.
    EXPECT_EQ(FormatClipCount(0, "clip", "clips"), "   0 clip");
    EXPECT_EQ(FormatClipCount(1, "clip", "clips"), "   1 clip");
    EXPECT_EQ(FormatClipCount(25, "clip", "clips"), "  25 clips");
    WheelRows wheel;
    EXPECT_EQ(wheel.Add(120), 1);
    EXPECT_EQ(wheel.Add(-240), -2);
    // A row takes 120 units and the rest is carried over: three steps of 40 make one row, and -60
    // and 60 cancel out.
    EXPECT_EQ(wheel.Add(40), 0);
    EXPECT_EQ(wheel.Add(40), 0);
    EXPECT_EQ(wheel.Add(40), 1);
    EXPECT_EQ(wheel.Add(-60), 0);
    EXPECT_EQ(wheel.Add(60), 0);
}

}  // namespace
}  // namespace QX_TEST_FILE
