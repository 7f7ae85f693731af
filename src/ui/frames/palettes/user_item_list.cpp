/*
 * Keeps an ordered list of palette entries without duplicates and turns it into file text and
 * back. Reading runs from LoadUserItemFile through ParseUserItemList and AddFromStrings to Add, so
 * entries from the file pass the same range and duplicate checks as dropped ones. Add and Move
 * both use up the drop mark, which has to be set anew before each of them. The read result tells
 * the caller whether the file may be written later.
 */
#include "ui/frames/palettes/user_item_list.h"

#include <algorithm>
#include <utility>

#include "platform/paths.h"

namespace {

// One flag for the whole process, set by the test hook and read by LoadUserItemFile; it stays on
// until it is switched off.
bool& ReadFault() {
    static bool fault = false;
    return fault;
}

// The value of a text as the file's reader takes it: leading blanks, an optional sign and the digits that
// follow; anything else reads as 0. Values beyond 32 bits saturate (and name no entry).
int64_t TextValue(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r')) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        // The cap of 2^40 keeps the next value * 10 far from 64-bit overflow and is still above
        // UINT32_MAX, so ToValue refuses a capped number.
        value = std::min<int64_t>(value * 10 + (text[i] - '0'), int64_t{1} << 40);
    }
    return negative ? -value : value;
}

// Kind, group and item of the file are unsigned 32-bit values; a negative one names no entry.
bool ToValue(int64_t v, uint32_t& out) {
    if (v < 0 || v > UINT32_MAX) {
        return false;
    }
    out = static_cast<uint32_t>(v);
    return true;
}

}  // namespace

int32_t UserItemList::Find(const PaletteItemRef& ref) const {
    const auto it = std::find(entries_.begin(), entries_.end(), ref);
    return it == entries_.end() ? -1 : static_cast<int32_t>(it - entries_.begin());
}

bool UserItemList::Add(const PaletteItemRef& ref) {
    // The mark is taken and cleared before the checks, so a refused entry leaves no stale mark
    // behind.
    const int32_t mark = std::exchange(dropMark_, -1);
    if (!IsPaletteItemInRange(ref) || Find(ref) >= 0) {
        return false;
    }
    if (mark >= 0 && mark < CountInt()) {
        entries_.insert(entries_.begin() + mark, ref);
    } else {
        entries_.push_back(ref);
    }
    return true;
}

bool UserItemList::Move(const PaletteItemRef& ref) {
    int32_t d = std::exchange(dropMark_, -1);
    const int32_t k = Find(ref);
    if (k < 0) {
        return false;
    }
    if (d < 0 || d > CountInt()) {
        d = CountInt();
    }
    if (d == k) {
        return false;
    }
    // The mark counts positions before the removal. In A B C D, moving A (k = 0) to mark 2 inserts
    // first, giving A B A C D, and then erases index 0: B A C D. Moving D (k = 3) to mark 1 erases
    // first, as that leaves index 1 in place: A D B C.
    if (d > k) {
        entries_.insert(entries_.begin() + d, ref);
        entries_.erase(entries_.begin() + k);
    } else {
        entries_.erase(entries_.begin() + k);
        entries_.insert(entries_.begin() + d, ref);
    }
    return true;
}

bool UserItemList::RemoveAt(int32_t index) {
    if (index < 0 || index >= CountInt()) {
        return false;
    }
    entries_.erase(entries_.begin() + index);
    return true;
}

bool UserItemList::AddFromStrings(std::string_view kind, std::string_view group, std::string_view item) {
    const int64_t k = TextValue(kind);
    if (k == 123) {
        return false;  // the end mark
    }
    PaletteItemRef ref;
    if (!ToValue(k, ref.kind) || !ToValue(TextValue(group), ref.group) || !ToValue(TextValue(item), ref.item)) {
        return false;
    }
    return Add(ref);
}

std::string FormatUserItemList(const UserItemList& list) {
    std::string text;
    for (const PaletteItemRef& ref : list.Entries()) {
        for (const uint32_t v : {ref.kind, ref.group, ref.item}) {
            text += std::to_string(v);
            text += '\n';
        }
    }
    text += "123";
    return text;
}

// The list is not emptied first; entries it already holds are refused by Add. The text
// "0\n2\n5\n123" gives four lines: the first three form one entry, and the lone fourth ends the
// loop.
void ParseUserItemList(std::string_view text, UserItemList& list) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // The carriage return goes before the length check, so it does not count toward the limit.
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        lines.push_back(line);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
    for (size_t i = 0; i < lines.size(); i += 3) {
        if (i + 3 > lines.size()) {
            break;  // the end mark, or an incomplete entry
        }
        const bool tooLong = std::any_of(lines.begin() + static_cast<std::ptrdiff_t>(i),
                                         lines.begin() + static_cast<std::ptrdiff_t>(i + 3),
                                         [](std::string_view l) { return l.size() > kUserItemLineLimit; });
        if (tooLong) {
            continue;
        }
        list.AddFromStrings(lines[i], lines[i + 1], lines[i + 2]);
    }
}

UserItemFileState LoadUserItemFile(const std::string& path, UserItemList& list) {
    std::string text, error;
    // Tested before the disk is touched, so the result is Unreadable even where no file exists.
    if (ReadFault()) {
        return UserItemFileState::Unreadable;
    }
    if (!ReadFileLimited(path, text, error, kEquationFileLimit)) {
        // Gone is the only state in which the file may be made anew.
        return PathExists(path) ? UserItemFileState::Unreadable : UserItemFileState::Missing;
    }
    ParseUserItemList(text, list);
    return UserItemFileState::Read;
}

bool SaveUserItemFile(const std::string& path, const UserItemList& list) {
    return WriteFileReplacing(path, FormatUserItemList(list));
}

void InjectUserItemReadFaultForTests(bool on) { ReadFault() = on; }
