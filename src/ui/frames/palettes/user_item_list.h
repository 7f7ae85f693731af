// The entries of the user item palette and their file, without any window: the user's own row of favourite
// template and symbol items, in display order, and "UserItemList.qxd" of the user-data folder (three decimal
// lines per entry, kind, group and item, each ended by a line feed, then "123" without one).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ui/frames/palettes/palette_group_table.h"

class UserItemList {
public:
    const std::vector<PaletteItemRef>& Entries() const { return entries_; }
    size_t Count() const { return entries_.size(); }
    int32_t CountInt() const { return static_cast<int32_t>(entries_.size()); }
    // The list index a drop would insert before (the entry count: after the last); -1 when no drag is over.
    int32_t DropMark() const { return dropMark_; }
    void SetDropMark(int32_t mark) { dropMark_ = mark; }

    // The index of an equal entry (same kind, group and item); -1 when there is none.
    int32_t Find(const PaletteItemRef& ref) const;
    // Adds an entry that names a cell of its group's grid and is not in the list yet: before the entry at the
    // drop mark when the mark is an entry's index, else at the end. The drop mark is cleared either way. True
    // when the entry was added.
    bool Add(const PaletteItemRef& ref);
    // Moves the equal entry just before the entry at the drop mark (a mark outside the list: to the end); the
    // drop mark is cleared. False when no equal entry exists or the entry stays where it was.
    bool Move(const PaletteItemRef& ref);
    // Removes the entry at an index; false when there is none.
    bool RemoveAt(int32_t index);
    // One entry as read from the file: each text as a whole number (a text that is not a number is 0); kind 123
    // is the end mark and adds nothing. True when an entry was added.
    bool AddFromStrings(std::string_view kind, std::string_view group, std::string_view item);

private:
    std::vector<PaletteItemRef> entries_;
    int32_t dropMark_ = -1;
};

// The file name inside the user-data folder.
inline constexpr const char kUserItemFileName[] = "UserItemList.qxd";
// The longest line an entry's value may have; a longer line makes its entry unreadable (the entry is skipped).
inline constexpr size_t kUserItemLineLimit = 9;

// The file text of a list.
std::string FormatUserItemList(const UserItemList& list);
// Adds the entries of a file text: lines are read whole and taken three at a time; an entry with a line longer
// than the limit or an incomplete last one is skipped, and reading goes on with the next entry.
void ParseUserItemList(std::string_view text, UserItemList& list);

enum class UserItemFileState {
    Missing,     // no file: nothing read, the list may be written
    Read,        // the entries were read
    Unreadable,  // the file is there but could not be read: it must not be written over
};
// Reads the file at the path into the list.
UserItemFileState LoadUserItemFile(const std::string& path, UserItemList& list);
// Writes the list through a temporary beside the file (a failed write leaves the old file as it was).
bool SaveUserItemFile(const std::string& path, const UserItemList& list);
// Tests: every later read of the file fails as an unreadable file would (false ends it).
void InjectUserItemReadFaultForTests(bool on);
