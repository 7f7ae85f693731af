// The user item list's rules and its file, without a window.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/paths.h"
#include "ui/frames/palettes/user_item_list.h"

namespace QX_TEST_FILE {
namespace {

using Refs = std::vector<PaletteItemRef>;

UserItemList ListOf(const Refs& refs) {
    UserItemList list;
    for (const PaletteItemRef& ref : refs) {
        EXPECT_TRUE(list.Add(ref));
    }
    return list;
}

std::string Slurp(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

TEST(UserItemList, AddsOnceAtTheDropMarkAndOnlyCellsOfAGroupsGrid) {
    UserItemList list;
    EXPECT_TRUE(list.Add({0, 1, 2}));
    EXPECT_FALSE(list.Add({0, 1, 2})) << "no duplicate";
    EXPECT_TRUE(list.Add({1, 5, 12}));
    list.SetDropMark(1);
    EXPECT_TRUE(list.Add({0, 1, 3}));
    EXPECT_EQ(list.Entries(), (Refs{{0, 1, 2}, {0, 1, 3}, {1, 5, 12}}));
    EXPECT_EQ(list.DropMark(), -1);
    // A mark past the end appends.
    list.SetDropMark(3);
    EXPECT_TRUE(list.Add({1, 0, 0}));
    EXPECT_EQ(list.Entries().back(), (PaletteItemRef{1, 0, 0}));
    // Kind, group and item beyond the tables are refused, and the mark is cleared all the same.
    for (const PaletteItemRef bad : {PaletteItemRef{2, 0, 0}, PaletteItemRef{0, 18, 0}, PaletteItemRef{1, 17, 5000},
                                     PaletteItemRef{0xFFFFFFFFu, 0xFFFFFFFFu, 0}}) {
        list.SetDropMark(0);
        EXPECT_FALSE(list.Add(bad)) << bad.kind << " " << bad.group << " " << bad.item;
        EXPECT_EQ(list.DropMark(), -1);
    }
    EXPECT_EQ(list.Count(), 4u);
}

TEST(UserItemList, MoveEndsJustBeforeTheEntryAtTheMark) {
    const Refs abcd = {{0, 0, 0}, {0, 0, 1}, {0, 0, 2}, {0, 0, 3}};
    struct Case {
        PaletteItemRef moved;
        int32_t mark;
        Refs expected;
        bool moves;
    };
    const Case cases[] = {
        {{0, 0, 2}, 0, {{0, 0, 2}, {0, 0, 0}, {0, 0, 1}, {0, 0, 3}}, true},   // third onto the first: front
        {{0, 0, 2}, 4, {{0, 0, 0}, {0, 0, 1}, {0, 0, 3}, {0, 0, 2}}, true},   // after the last: end
        {{0, 0, 2}, -1, {{0, 0, 0}, {0, 0, 1}, {0, 0, 3}, {0, 0, 2}}, true},  // no mark: end
        {{0, 0, 2}, 99, {{0, 0, 0}, {0, 0, 1}, {0, 0, 3}, {0, 0, 2}}, true},  // past the end: end
        {{0, 0, 2}, 2, abcd, false},                                          // onto itself
        {{0, 0, 0}, 2, {{0, 0, 1}, {0, 0, 0}, {0, 0, 2}, {0, 0, 3}}, true},   // forward
        {{1, 0, 0}, 0, abcd, false},                                          // not in the list
    };
    for (const Case& c : cases) {
        UserItemList list = ListOf(abcd);
        list.SetDropMark(c.mark);
        EXPECT_EQ(list.Move(c.moved), c.moves) << c.moved.item << " to " << c.mark;
        EXPECT_EQ(list.Entries(), c.expected) << c.moved.item << " to " << c.mark;
        EXPECT_EQ(list.DropMark(), -1);
    }
}

TEST(UserItemList, FileTextAndReading) {
    const UserItemList list = ListOf({{0, 1, 3}, {1, 5, 12}});
    EXPECT_EQ(FormatUserItemList(list), "0\n1\n3\n1\n5\n12\n123");
    EXPECT_EQ(FormatUserItemList(UserItemList()), "123");

    struct Case {
        const char* text;
        Refs expected;
    };
    const Case cases[] = {
        {"0\n1\n3\n1\n5\n12\n123", {{0, 1, 3}, {1, 5, 12}}},
        {"0\r\n1\r\n3\r\n123", {{0, 1, 3}}},
        // A line over 9 characters spoils its own entry only.
        {"0\n1\n3\n123456789012\n1\n2\n1\n5\n12\n123", {{0, 1, 3}, {1, 5, 12}}},
        {"0\n1\n3\n1\n5\n1234567890\n1\n5\n12\n123", {{0, 1, 3}, {1, 5, 12}}},
        // Duplicates collapse, out-of-range entries and text are dropped, non-numbers read 0.
        {"0\n1\n3\n0\n1\n3\n0\n18\n0\n7\n0\n0\n-1\n0\n0\nx\ny\nz\n123", {{0, 1, 3}, {0, 0, 0}}},
        // No end mark, an incomplete last entry, an empty file.
        {"1\n5\n12\n0\n1", {{1, 5, 12}}},
        {"", {}},
    };
    for (const Case& c : cases) {
        UserItemList read;
        ParseUserItemList(c.text, read);
        EXPECT_EQ(read.Entries(), c.expected) << c.text;
    }
}

TEST(UserItemList, FileIsReplacedSafelyAndAnUnreadableOneIsKept) {
    const std::filesystem::path dir = std::filesystem::path(std::getenv("HOME")) / "user_item_list";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string path = (dir / kUserItemFileName).string();

    UserItemList missing;
    EXPECT_EQ(LoadUserItemFile(path, missing), UserItemFileState::Missing);
    ASSERT_TRUE(SaveUserItemFile(path, ListOf({{0, 1, 3}, {1, 5, 12}})));
    EXPECT_EQ(Slurp(path), "0\n1\n3\n1\n5\n12\n123");

    UserItemList read;
    EXPECT_EQ(LoadUserItemFile(path, read), UserItemFileState::Read);
    EXPECT_EQ(read.Entries(), (Refs{{0, 1, 3}, {1, 5, 12}}));

    // A write that fails half way leaves the old file whole.
    InjectWriteFaultForTests(3);
    EXPECT_FALSE(SaveUserItemFile(path, ListOf({{0, 2, 0}})));
    InjectWriteFaultForTests(kNoWriteFault);
    EXPECT_EQ(Slurp(path), "0\n1\n3\n1\n5\n12\n123");

    // A file that is there but cannot be read says so (its owner must not write over it).
    InjectUserItemReadFaultForTests(true);
    UserItemList none;
    EXPECT_EQ(LoadUserItemFile(path, none), UserItemFileState::Unreadable);
    InjectUserItemReadFaultForTests(false);
    EXPECT_EQ(none.Count(), 0u);
    std::filesystem::create_directory(dir / "folder");
    EXPECT_EQ(LoadUserItemFile((dir / "folder").string(), none), UserItemFileState::Unreadable);
}

}  // namespace
}  // namespace QX_TEST_FILE
