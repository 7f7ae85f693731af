// Reading "tips.txt", one tip at a time: a tip is a line whose first character is none of blank, tab, line end
// and ';' (those lines are comments and spacing). Carriage returns are dropped, a line longer than 999 characters
// gives several tips, and after the last line the reading goes on at the first. Positions are byte offsets into
// the file, so that the next run continues after the last tip shown.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

// The compiled-in tips file, written into the style-sets folder when none is there.
inline constexpr uint32_t kTipsResource = 3510;
inline constexpr size_t kTipLineLimit = 999;
// A larger file is not read: the dialog treats it as missing.
inline constexpr size_t kTipsFileLimit = 4u * 1024u * 1024u;

class TipsReader {
public:
    // Takes the file's bytes.
    explicit TipsReader(std::string bytes) : bytes_(std::move(bytes)) {}

    // Moves to a byte position; false (the position unchanged) outside 0 to the file's length.
    bool Seek(int64_t position);
    int64_t Position() const { return static_cast<int64_t>(position_); }

    // The next tip, line end included. When a whole pass through the file finds no tip, the tip is empty and
    // false is returned.
    bool ReadNextTip(std::string& tip);

private:
    // One line piece of at most 999 characters (carriage returns dropped); false at the end of the file.
    bool ReadLine(std::string& line);

    std::string bytes_;
    size_t position_ = 0;
};

// The ctime text ("Tue Mar  5 14:07:09 2024") of a time in seconds since 1970, in local time and the C locale,
// without a line end.
std::string CtimeText(int64_t seconds);

// The creation time of a file: its birth time where the file system keeps one, else its modification time.
// False when the file cannot be examined.
bool FileCreationTime(const std::string& path, int64_t* seconds);

// Replaces the file-time source (tests); an empty function restores FileCreationTime.
using FileTimeSource = std::function<bool(const std::string& path, int64_t* seconds)>;
void SetTipsFileTimeSource(FileTimeSource source);
bool TipsFileTime(const std::string& path, int64_t* seconds);
