/*
 * Does the disk work and the arithmetic behind the clip cards with POSIX calls and plain
 * functions. Reading a folder joins two sources, the order file and a scan for clip files, and
 * both let a name through only if IsValidClipName accepts it. Paths are built by joining strings,
 * so a folder argument has to end in '/'. The grid, sorting, picture and label functions keep no
 * state; what lasts between calls is the removal hook and the remainder inside WheelRows.
 */
#include "ui/frames/clips/clip_rules.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <unordered_set>

#include "platform/paths.h"

namespace clips {

namespace {

// Hands out one static hook by reference, so that the setter can assign it and RemoveClipFile can
// test and call it. While it is empty, files are really unlinked.
std::function<RemoveResult(const std::string&)>& RemoveHook() {
    static std::function<RemoveResult(const std::string&)> hook;
    return hook;
}

// Independent of the locale; bytes from 0x80 up pass unchanged, so UTF-8 sequences stay whole.
unsigned char LowerAscii(unsigned char c) { return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + 32) : c; }

// Integer division rounding toward minus infinity.
int32_t FloorDiv(int32_t a, int32_t b) {
    int32_t q = a / b;
    // C++ division cuts toward zero, so an inexact quotient of mixed signs is one too high: -13 /
    // 115 gives 0 and becomes -1.
    if ((a % b != 0) && ((a < 0) != (b < 0))) {
        --q;
    }
    return q;
}

// The clip files of a folder in the order the file system lists them: name and file name, each name once.
std::vector<std::pair<std::string, std::string>> ListClipFiles(const std::string& folder) {
    std::vector<std::pair<std::string, std::string>> files;
    std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(folder.c_str()), &closedir);
    if (dir == nullptr) {
        return files;
    }
    std::unordered_set<std::string> seen;
    while (const dirent* entry = readdir(dir.get())) {
        std::string name = ClipNameFromFileName(entry->d_name);
        // "a.qxc" and "a.QXC" both yield the name "a"; the one listed first wins and the other is
        // passed over.
        if (!name.empty() && seen.insert(name).second) {
            files.emplace_back(std::move(name), entry->d_name);
        }
    }
    return files;
}

// The path check finds only the lower-case extension. The scan after it also finds a clip stored
// as "x.QXC", which would otherwise end up sharing its name with a second file.
bool ClipNameTaken(const std::string& folder, const std::string& name) {
    if (PathExists(folder + name + kClipExtension)) {
        return true;
    }
    for (const auto& file : ListClipFiles(folder)) {
        if (file.first == name) {
            return true;
        }
    }
    return false;
}

// Advances over one UTF-8 character (a stray byte counts as one).
size_t NextChar(std::string_view text, size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    size_t length = 1;
    if (lead >= 0xF0 && lead < 0xF8) {
        length = 4;
    } else if (lead >= 0xE0) {
        length = lead < 0xF0 ? 3 : 1;
    } else if (lead >= 0xC0) {
        length = 2;
    }
    size_t end = at + 1;
    // The lead byte only sets an upper bound. A sequence cut short stops at the first byte that is
    // no continuation byte or at the end of the text, so the result is at least at + 1 and never
    // beyond the size. The caller must pass an `at` inside the text.
    while (end < text.size() && end < at + length && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
        ++end;
    }
    return end;
}

}  // namespace

// ---- Names and files ----

bool IsValidClipName(std::string_view name) {
    if (name.empty() || name.size() > kMaxClipNameBytes || name.front() == '.') {
        return false;
    }
    for (const char ch : name) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '/' || c < 0x20 || c == 0x7F) {
            return false;
        }
    }
    return true;
}

std::string ClipNameFromFileName(std::string_view fileName) {
    const size_t ext = sizeof(kClipExtension) - 1;
    // A file called just ".qxc" has no name left and is turned away here, which also keeps the
    // substr below within range.
    if (fileName.size() <= ext) {
        return {};
    }
    const std::string_view tail = fileName.substr(fileName.size() - ext);
    for (size_t i = 0; i < ext; ++i) {
        if (LowerAscii(static_cast<unsigned char>(tail[i])) != static_cast<unsigned char>(kClipExtension[i])) {
            return {};
        }
    }
    const std::string_view name = fileName.substr(0, fileName.size() - ext);
    return IsValidClipName(name) ? std::string(name) : std::string();
}

std::vector<std::string> ParseClipList(std::string_view bytes) {
    std::vector<std::string> names;
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find('\n', start);
        if (end == std::string_view::npos) {
            end = bytes.size();
        }
        const std::string_view line = bytes.substr(start, end - start);
        // A carriage return is a control character, so a line ending in one fails this test and is
        // skipped as a whole.
        if (IsValidClipName(line)) {
            names.emplace_back(line);
        }
        // Without a final line feed `end` is the size, so `start` moves past it and the loop ends.
        start = end + 1;
    }
    return names;
}

std::string FormatClipList(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& name : names) {
        out += name;
        out += '\n';
    }
    return out;
}

std::string EncodeClipFile(std::string_view qxf) {
    std::string out;
    const uint32_t n = static_cast<uint32_t>(qxf.size());
    // Shifting writes the low byte first whatever the machine's byte order: a text of 300 bytes
    // starts with 2C 01 00 00.
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<char>((n >> (8 * i)) & 0xFF));
    }
    out.append(qxf);
    return out;
}

bool DecodeClipFile(std::string_view bytes, std::string& qxf) {
    qxf.clear();
    if (bytes.size() < 4) {
        return false;
    }
    uint64_t n = 0;
    for (int i = 0; i < 4; ++i) {
        n |= static_cast<uint64_t>(static_cast<unsigned char>(bytes[static_cast<size_t>(i)])) << (8 * i);
    }
    // The sum is taken in 64 bits; in 32 bits a length field of FF FF FF FF plus 4 would wrap to 3
    // and could match a short file.
    if (n + 4 != static_cast<uint64_t>(bytes.size())) {
        return false;
    }
    qxf.assign(bytes.substr(4));
    return true;
}

bool ReadClipFile(const std::string& path, std::string& qxf) {
    qxf.clear();
    std::string bytes;
    std::string error;
    if (!ReadFileLimited(path, bytes, error, kEquationFileLimit)) {
        return false;
    }
    return DecodeClipFile(bytes, qxf);
}

std::vector<StoredClip> ReadClipFolder(const std::string& folder) {
    std::vector<StoredClip> clips;
    std::string listBytes;
    std::string error;
    std::vector<std::string> listed;
    // Without a readable order file `listed` stays empty and the second pass below loads the clips
    // in listing order.
    if (ReadFileLimited(folder + kClipListName, listBytes, error, kEquationFileLimit)) {
        listed = ParseClipList(listBytes);
    }
    const auto files = ListClipFiles(folder);
    std::unordered_set<std::string> taken;
    const auto load = [&](const std::string& name, const std::string& fileName) {
        // The name is claimed before the file is read, so a file that fails to read is not tried
        // again by the second pass.
        if (!taken.insert(name).second) {
            return;
        }
        StoredClip clip;
        if (ReadClipFile(folder + fileName, clip.text)) {
            clip.name = name;
            clip.fileName = fileName;
            clips.push_back(std::move(clip));
        }
    };
    for (const std::string& name : listed) {
        if (taken.count(name) != 0) {
            continue;
        }
        const auto file = std::find_if(files.begin(), files.end(), [&](const auto& f) { return f.first == name; });
        if (file != files.end()) {
            load(file->first, file->second);
        } else {
            taken.insert(name);  // listed without a file: nothing to show
        }
    }
    // Picks up the clips that the order file does not mention; `load` passes over names already
    // handled.
    for (const auto& file : files) {
        load(file.first, file.second);
    }
    return clips;
}

bool SaveClipList(const std::string& folder, const std::vector<std::string>& names) {
    if (folder.empty() || !IsDirectory(folder)) {
        return false;
    }
    return WriteFileReplacing(folder + kClipListName, FormatClipList(names));
}

bool CreateClipFile(const std::string& folder, const std::string& name, std::string_view qxf) {
    // The length must fit the 32-bit field at the head of the file; the limit leaves room for
    // those four bytes as well.
    if (folder.empty() || !IsValidClipName(name) || qxf.size() > UINT32_MAX - 4) {
        return false;
    }
    return WriteFileNew(folder + name + kClipExtension, EncodeClipFile(qxf));
}

bool MakeUniqueClipName(const std::string& folder, const std::string& base, std::string& name) {
    name.clear();
    if (folder.empty() || !IsDirectory(folder)) {
        return false;
    }
    // The folder is listed once and then asked by name, so trying many numbers does not scan it
    // again. With "clip-1" taken, base "clip" gives "clip-2"; an empty base gives "-1" first.
    std::unordered_set<std::string> used;
    for (const auto& file : ListClipFiles(folder)) {
        used.insert(file.first);
    }
    for (int32_t n = 1; n <= kMaxUniqueClipNumber; ++n) {
        std::string candidate = base + '-' + std::to_string(n);
        // The path is also checked on disk, which notices a file that appeared after the listing.
        // A base too long or otherwise not valid fails for each number, so the search runs to its
        // end and returns false.
        if (used.count(candidate) == 0 && !PathExists(folder + candidate + kClipExtension) &&
            IsValidClipName(candidate)) {
            name = std::move(candidate);
            return true;
        }
    }
    return false;
}

RemoveResult RemoveClipFile(const std::string& path) {
    if (RemoveHook()) {
        return RemoveHook()(path);
    }
    if (unlink(path.c_str()) == 0) {
        return RemoveResult::Removed;
    }
    // A file that is already gone is told apart from a real failure, so that a caller can still
    // drop its card.
    return errno == ENOENT ? RemoveResult::Missing : RemoveResult::Failed;
}

void SetRemoveClipHookForTests(std::function<RemoveResult(const std::string& path)> hook) {
    RemoveHook() = std::move(hook);
}

bool RenameClipFile(const std::string& folder, const std::string& fileName, const std::string& newName) {
    // The clip's own present name counts as taken too, so a caller has to sort out an unchanged
    // name before calling.
    if (folder.empty() || !IsValidClipName(newName) || ClipNameTaken(folder, newName)) {
        return false;
    }
    return RenameNoReplace(folder + fileName, folder + newName + kClipExtension);
}

// ---- The card grid ----

int32_t GridRows(int32_t height) { return height < 23 ? 0 : (height - 23) / kPitchY + 1; }

// A width of 253 gives 2 columns. A width of 10 gives -1, where plain division would give 0;
// LayoutColumns raises both to 1.
int32_t GridColumns(int32_t width) { return FloorDiv(width - 23, kPitchX); }

int32_t LayoutColumns(int32_t width) { return std::max(1, GridColumns(width)); }

// Neighbouring cells leave one pixel free: column 0 spans x from 11 up to but not including 125,
// and column 1 begins at 126. Rows follow the same pattern, with 115 and 116.
myrect CellRect(int32_t row, int32_t column) {
    return myrect(11 + kPitchX * column, 11 + kPitchY * row, 125 + kPitchX * column, 115 + kPitchY * row);
}

int32_t TotalRows(int32_t count, int32_t columns) {
    columns = std::max(1, columns);
    count = std::max(0, count);
    // Rounds up, so 7 clips in 3 columns need 9 / 3 = 3 rows. The 64-bit sum cannot overflow for a
    // count near the 32-bit limit.
    return static_cast<int32_t>((static_cast<int64_t>(count) + columns - 1) / columns);
}

int32_t ClampFirstRow(int32_t firstRow, int32_t totalRows, int32_t rows) {
    if (firstRow > totalRows) {
        firstRow = totalRows;
    }
    if (totalRows < firstRow + rows) {
        // GridRows counts a partly shown row, so the end position leaves one row free below the
        // clips. With 5 rows in all and 3 shown, the first row is at most 3, which shows rows 3
        // and 4 in full. A grid shorter than the window comes out at 0 or below and ends at 0.
        firstRow = totalRows - rows + 1;
    }
    return std::max(0, firstRow);
}

int32_t FirstRowForSelection(int32_t index, int32_t firstRow, int32_t columns, int32_t rows) {
    columns = std::max(1, columns);
    const int64_t first = static_cast<int64_t>(firstRow) * columns;
    // The last shown row is left out because it may be cut off. With first row 2, 3 columns and 3
    // rows, indices 6 to 11 keep the position, while index 12 makes row 4 the first.
    const int64_t last = (static_cast<int64_t>(firstRow) + rows - 1) * columns;
    if (index < first || index >= last) {
        return std::max(0, index) / columns;
    }
    return firstRow;
}

// ---- Sorting ----

int CompareClipNames(std::string_view a, std::string_view b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const unsigned char x = LowerAscii(static_cast<unsigned char>(a[i]));
        const unsigned char y = LowerAscii(static_cast<unsigned char>(b[i]));
        if (x != y) {
            return x < y ? -1 : 1;
        }
    }
    // When one name begins with the other, the shorter comes first. Digits compare as bytes, so
    // "clip-10" sorts before "clip-2".
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

std::vector<size_t> SortOrder(const std::vector<std::string>& names, bool descending) {
    std::vector<size_t> order(names.size());
    for (size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    for (size_t i = 0; i < order.size(); ++i) {
        for (size_t j = i + 1; j < order.size(); ++j) {
            const int c = CompareClipNames(names[order[i]], names[order[j]]);
            // Only indices are exchanged; the names stay put and the caller rearranges its own
            // items. After pass i, order[i] is settled: for "b", "a" ascending the result is 1, 0.
            if (descending ? c < 0 : c > 0) {
                std::swap(order[i], order[j]);
            }
        }
    }
    return order;
}

// ---- The card picture ----

CardFit FitCardPicture(int32_t width, int32_t height) {
    CardFit fit;
    width = std::max(0, width);
    height = std::max(0, height);
    fit.width = width;
    fit.height = height;
    if (width > kFitWidth || height > kFitHeight) {
        // One factor for both sides keeps the proportions, and pictures are only ever shrunk. A
        // picture of 172 x 61 gets 0.5, becomes 86 x 30 and lands at x 12, y 27. The inner max
        // keeps a zero side from dividing by zero.
        fit.scale = std::min(static_cast<float>(kFitWidth) / static_cast<float>(std::max(1, width)),
                             static_cast<float>(kFitHeight) / static_cast<float>(std::max(1, height)));
        fit.width = static_cast<int32_t>(static_cast<float>(width) * fit.scale);
        // Cutting to whole pixels can leave 0 for a very flat picture: 8600 x 50 gives a height of
        // 0.5, hence 0. DrawThumbnail checks for this before it scales.
        fit.height = static_cast<int32_t>(static_cast<float>(height) * fit.scale);
    }
    fit.x = (kFitWidth - fit.width) / 2 + 12;
    fit.y = (kFitHeight - fit.height) / 2 + 12;
    return fit;
}

// ---- Labels and the window ----

std::string ShortenLabel(std::string_view name, const std::function<int32_t(std::string_view)>& width) {
    // Prefix ends of 1, 2, ... characters.
    std::vector<size_t> ends;
    for (size_t at = 0; at < name.size(); at = NextChar(name, at)) {
        ends.push_back(NextChar(name, at));
    }
    // The full length doubles as "none was too wide". The loop stops one character short of it, so
    // a real hit is always smaller. An empty name leaves both at 0 and comes back empty.
    size_t tooWide = ends.size();  // the first prefix (in characters) wider than 98 pixels
    for (size_t k = 0; k + 1 < ends.size(); ++k) {
        if (width(name.substr(0, ends[k])) > 98) {
            tooWide = k + 1;
            break;
        }
    }
    if (tooWide == ends.size()) {
        return std::string(name);
    }
    // Shortens from the first prefix that was too wide until the dots fit as well. At 7 pixels a
    // character, a name of 20 is first too wide at 15 characters (105), and 11 characters with the
    // dots make 98, which fits.
    for (size_t k = tooWide; k >= 1; --k) {
        std::string text(name.substr(0, ends[k - 1]));
        text += "...";
        if (width(text) < 99) {
            return text;
        }
    }
    return {};
}

int32_t SnapClipsWidth(int32_t length, int32_t current, int32_t minimum) {
    int32_t width = current;
    if (length >= 95) {
        // Dragging to 95 gives m = 1 and a width of 164; dragging to 300 gives m = 2 and 279.
        const int32_t m = std::max(1, (length + 20) / kPitchX);
        width = kPitchX * m + 49;
    }
    return std::max(width, minimum);
}

std::string FormatClipCount(int32_t count, std::string_view one, std::string_view many) {
    char number[32];
    // Pads to four places, so 5 gives three spaces, the digit and a space before the word.
    std::snprintf(number, sizeof number, "%4d ", count);
    std::string out(number);
    out.append(count < 2 ? one : many);
    return out;
}

int32_t WheelRows::Add(int32_t delta) {
    if ((delta > 0 && rest_ < 0) || (delta < 0 && rest_ > 0)) {
        rest_ = 0;  // a turn the other way starts afresh
    }
    rest_ += delta;
    // Division cuts toward zero, so both directions behave alike. Deltas of 50 and 80 make 130:
    // one row, with 10 kept. A following -30 drops that 10 and leaves -30, which is no row yet.
    const int32_t rows = rest_ / 120;
    rest_ -= rows * 120;
    return rows;
}

// ---- Clip folders ----

uint32_t CreateClipFolder(const std::string& clipsFolder, const std::string& name) {
    if (clipsFolder.empty() || !IsValidClipFolderName(name)) {
        return kFolderNotCreated;
    }
    const std::string path = clipsFolder + name;
    if (PathExists(path)) {
        return kFolderExists;
    }
    if (mkdir(path.c_str(), 0777) != 0) {
        // Covers a folder that appeared between the check above and mkdir. errno must be read
        // before another call can change it.
        return errno == EEXIST ? kFolderExists : kFolderNotCreated;
    }
    if (!WriteFileNew(path + "/" + kClipListName, {})) {
        // Without its order file the new folder is taken away again, so a failed creation does not
        // block the name for the next try.
        rmdir(path.c_str());
        return kFolderNotCreated;
    }
    return 0;
}

uint32_t RenameClipFolder(const std::string& clipsFolder, const std::string& oldName, const std::string& newName) {
    if (clipsFolder.empty() || !IsValidClipFolderName(oldName) || !IsValidClipFolderName(newName)) {
        return kFolderNotRenamed;
    }
    const std::string to = clipsFolder + newName;
    if (PathExists(to)) {
        return kFolderExists;
    }
    if (!RenameNoReplace(clipsFolder + oldName, to)) {
        // Relies on errno as the rename left it, so nothing may be called in between.
        return errno == EEXIST ? kFolderExists : kFolderNotRenamed;
    }
    return 0;
}

bool DeleteClipFolder(const std::string& clipsFolder, const std::string& name) {
    if (clipsFolder.empty() || !IsValidClipFolderName(name)) {
        return false;
    }
    const std::string path = clipsFolder + name + "/";
    {
        // The enclosing block closes the directory before rmdir runs on it.
        std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(path.c_str()), &closedir);
        if (dir == nullptr) {
            return false;
        }
        // Names are collected before the first unlink, because POSIX does not say what readdir
        // returns for entries removed while a listing is under way.
        std::vector<std::string> entries;
        while (const dirent* entry = readdir(dir.get())) {
            const std::string entryName = entry->d_name;
            if (entryName != "." && entryName != "..") {
                entries.push_back(entryName);
            }
        }
        for (const std::string& entryName : entries) {
            const std::string entryPath = path + entryName;
            struct stat st {};
            // lstat looks at a symbolic link itself, so a link to a folder is unlinked like a file
            // and its target is left alone.
            if (lstat(entryPath.c_str(), &st) != 0 || S_ISDIR(st.st_mode) || unlink(entryPath.c_str()) != 0) {
                return false;
            }
        }
    }
    return rmdir(path.c_str()) == 0;
}

}  // namespace clips
