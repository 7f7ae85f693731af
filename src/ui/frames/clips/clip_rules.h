// The rules of the clips window that need no window: clip files and their names, the order file, reading a clip
// folder, the card grid, sorting, the card picture's fit, the label's shortening, the window's width snapping and
// the clip folders on disk.
//
// A clip is one equation stored in "<name>.qxc" of a clip folder: a 32-bit little-endian length N and N bytes of
// QXF text. "Clips.lst" beside the clips keeps their order, one name and a line feed each. Names are the file
// system's bytes (UTF-8 in practice), kept exactly as they are spelled on disk.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/myrect.h"

namespace clips {

inline constexpr char kClipListName[] = "Clips.lst";
inline constexpr char kClipExtension[] = ".qxc";
// The longest name: with ".qxc" it fills a file name of 255 bytes.
inline constexpr size_t kMaxClipNameBytes = 251;
// Unique names are sought up to this number.
inline constexpr int32_t kMaxUniqueClipNumber = 100000;

// Message ids.
inline constexpr uint32_t kCantRenameClip = 57661;    // "Can't rename the clip."
inline constexpr uint32_t kCantRemoveClip = 57662;    // "Can't remove clip and qxc-file."
inline constexpr uint32_t kFolderExists = 59509;      // "Folder already exists"
inline constexpr uint32_t kFolderNotCreated = 59510;  // "Failed to create folder..."
inline constexpr uint32_t kFolderNotRenamed = 59511;  // "Failed to change folder name"
inline constexpr uint32_t kFolderNotDeleted = 59512;  // "Failed to delete folder"
inline constexpr char kCouldNotSaveClip[] = "Could not save the clip.";

// ---- Names and files ----

// One plain file name: not empty, at most kMaxClipNameBytes bytes, no '/', NUL or other control character, not
// starting with '.' (which also rules out "." and "..").
bool IsValidClipName(std::string_view name);
// A clip folder name follows the same rule.
inline bool IsValidClipFolderName(std::string_view name) { return IsValidClipName(name); }

// The name of a clip file: the file name less its ".qxc" (in any case), spelled as on disk; empty when the file
// is no clip file or the name is not valid.
std::string ClipNameFromFileName(std::string_view fileName);

// The order file's names: lines ended by a line feed, the last one also without; empty lines and names that are
// not valid are skipped; duplicates are kept (the reader loads a name once).
std::vector<std::string> ParseClipList(std::string_view bytes);
// Each name and a line feed.
std::string FormatClipList(const std::vector<std::string>& names);

// The bytes of a clip file, and back: true only when the bytes are the length and exactly that many more.
std::string EncodeClipFile(std::string_view qxf);
bool DecodeClipFile(std::string_view bytes, std::string& qxf);
// Reads a clip file; false for a missing or unreadable file, a file larger than the equation file limit (not
// read) or one whose length field does not match its size.
bool ReadClipFile(const std::string& path, std::string& qxf);

// A clip as it is stored: its name and the file it was read from (in its folder).
struct StoredClip {
    std::string name;
    std::string fileName;
    std::string text;
};

// The clips of a folder (a path ending in '/') in their shown order: the names of the order file first, each
// once, then the other clip files in the order the file system lists them. Files that do not read are left out.
std::vector<StoredClip> ReadClipFolder(const std::string& folder);
// Writes the order file (replacing the old one safely); false when it cannot be written.
bool SaveClipList(const std::string& folder, const std::vector<std::string>& names);

// A new clip file "<name>.qxc" with the text; false when the name is taken or the file cannot be written (then
// no file is left behind).
bool CreateClipFile(const std::string& folder, const std::string& name, std::string_view qxf);
// The first "<base>-<n>" (n = 1, 2, ...) that names no clip file in the folder; false when the folder is missing
// or none is free up to kMaxUniqueClipNumber.
bool MakeUniqueClipName(const std::string& folder, const std::string& base, std::string& name);

enum class RemoveResult { Removed, Missing, Failed };
// Removes a clip file.
RemoveResult RemoveClipFile(const std::string& path);
// Tests: every later RemoveClipFile answers what the hook returns (null ends it).
void SetRemoveClipHookForTests(std::function<RemoveResult(const std::string& path)> hook);

// Gives a clip's file a new name, never replacing another file; false when the new name is not valid or taken or
// the rename fails.
bool RenameClipFile(const std::string& folder, const std::string& fileName, const std::string& newName);

// ---- The card grid (pixels of the palette's client area) ----

inline constexpr int32_t kCardWidth = 110;
inline constexpr int32_t kCardHeight = 85;
inline constexpr int32_t kPitchX = 115;
inline constexpr int32_t kPitchY = 105;

// Rows, a partly shown last one counted; 0 below 23 pixels.
int32_t GridRows(int32_t height);
// Whole card columns: (width - 23) / 115, which is 0 or negative below 138 pixels.
int32_t GridColumns(int32_t width);
// The columns laid out: at least one.
int32_t LayoutColumns(int32_t width);
// The cell of row r, column c: 114 x 104 pixels on a pitch of 115 x 105.
myrect CellRect(int32_t row, int32_t column);
// Rows needed for `count` clips (columns at least 1).
int32_t TotalRows(int32_t count, int32_t columns);
// The first row shown, clamped so that the last rows show when the grid is scrolled past its end.
int32_t ClampFirstRow(int32_t firstRow, int32_t totalRows, int32_t rows);
// The first row after selecting `index`: unchanged while the index lies in a shown row before the last one,
// else the index's row.
int32_t FirstRowForSelection(int32_t index, int32_t firstRow, int32_t columns, int32_t rows);

// ---- Sorting ----

// Names compared as lower-cased copies (ASCII letters), byte by byte unsigned: <0, 0, >0.
int CompareClipNames(std::string_view a, std::string_view b);
// The order of the names after an exchange sort (ascending or descending; equal names keep their order): the
// permutation of their indices.
std::vector<size_t> SortOrder(const std::vector<std::string>& names, bool descending);

// ---- The card picture ----

// The room of the equation on a card, and its place.
inline constexpr int32_t kFitWidth = 86;
inline constexpr int32_t kFitHeight = 61;
struct CardFit {
    float scale = 1.0f;  // 1 when the picture keeps its size
    int32_t width = 0;
    int32_t height = 0;
    int32_t x = 0;  // where the picture's corner lands on the card
    int32_t y = 0;
};
CardFit FitCardPicture(int32_t width, int32_t height);

// ---- Labels and the window ----

// The label of a name: the whole name when every prefix up to one character short of it is at most 98 pixels
// wide; else the longest prefix that, followed by "...", is narrower than 99 pixels (empty when none is).
// Characters are whole UTF-8 sequences; `width` measures a text.
std::string ShortenLabel(std::string_view name, const std::function<int32_t(std::string_view)>& width);

// The floating width after the user drags it to `length`: 115 m + 49 for the largest m >= 1 with
// 115 m - 20 <= length, unchanged below 95, never below `minimum`.
int32_t SnapClipsWidth(int32_t length, int32_t current, int32_t minimum = 160);

// "%4d " and the singular below 2, the plural from 2 on.
std::string FormatClipCount(int32_t count, std::string_view one, std::string_view many);

// Wheel deltas summed until they make whole rows of 120 each; the rows (positive up) to scroll now.
class WheelRows {
public:
    int32_t Add(int32_t delta);

private:
    int32_t rest_ = 0;
};

// ---- Clip folders (under the clips folder, a path ending in '/') ----

// 0 on success, else the message id: kFolderExists or kFolderNotCreated. Makes the folder and its empty order
// file; a name that is not valid makes nothing.
uint32_t CreateClipFolder(const std::string& clipsFolder, const std::string& name);
// 0, kFolderExists or kFolderNotRenamed; never replaces an existing folder.
uint32_t RenameClipFolder(const std::string& clipsFolder, const std::string& oldName, const std::string& newName);
// Deletes the folder's files and then the folder; stops at a subfolder or a file it cannot delete (what was
// deleted stays deleted). False on any failure.
bool DeleteClipFolder(const std::string& clipsFolder, const std::string& name);

}  // namespace clips
