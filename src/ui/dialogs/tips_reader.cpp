/*
 * Hands out the tips of a text held in memory and supplies the file times and time text that go
 * with it. ReadNextTip draws pieces from ReadLine and skips those that are no tips; both move the
 * one shared position, which Seek can set to resume an earlier reading.
 */
#include "ui/dialogs/tips_reader.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdio>
#include <ctime>
#include <utility>

namespace {

FileTimeSource& TimeSource() {
    // Built on first use, so it is ready even for a call made while other statics are being
    // initialised. It starts empty.
    static FileTimeSource source;
    return source;
}

// A carriage return needs no test, as ReadLine has already dropped it.
bool IsTipStart(char c) { return c != ' ' && c != '\t' && c != '\n' && c != ';'; }

}  // namespace

bool TipsReader::Seek(int64_t position) {
    // A position equal to the length is accepted; the next read then meets the end and goes on at
    // the first line.
    if (position < 0 || static_cast<uint64_t>(position) > bytes_.size()) {
        return false;
    }
    position_ = static_cast<size_t>(position);
    return true;
}

bool TipsReader::ReadLine(std::string& line) {
    line.clear();
    // The line end counts towards the limit: 1500 characters and a line end come out as pieces of
    // 999 and 502.
    while (position_ < bytes_.size() && line.size() < kTipLineLimit) {
        const char c = bytes_[position_++];
        if (c == '\r') {
            continue;
        }
        line.push_back(c);
        if (c == '\n') {
            break;
        }
    }
    return !line.empty();
}

bool TipsReader::ReadNextTip(std::string& tip) {
    std::string line;
    // Each end of the file starts the reading again at the first line; the second end within one call means a
    // whole pass found no tip.
    int ends = 0;
    while (ends < 2) {
        if (!ReadLine(line)) {
            ++ends;
            position_ = 0;
            continue;
        }
        // ReadLine returns true only for a non-empty piece, so line[0] exists.
        if (IsTipStart(line[0])) {
            tip = line;
            return true;
        }
    }
    tip.clear();
    return false;
}

std::string CtimeText(int64_t seconds) {
    static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const time_t t = static_cast<time_t>(seconds);
    struct tm local {};
    if (localtime_r(&t, &local) == nullptr) {
        return std::string();
    }
    char text[64];
    // Own name tables keep the text independent of the locale. The day is padded to three places,
    // so 5 follows the month after two blanks.
    std::snprintf(text, sizeof text, "%.3s %.3s%3d %.2d:%.2d:%.2d %d", kDays[local.tm_wday % 7],
                  kMonths[local.tm_mon % 12], local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                  1900 + local.tm_year);
    return text;
}

bool FileCreationTime(const std::string& path, int64_t* seconds) {
#ifdef STATX_BTIME
    struct statx sx {};
    if (statx(AT_FDCWD, path.c_str(), 0, STATX_BTIME | STATX_MTIME, &sx) == 0) {
        // The mask tells which of the requested times were really filled in, so it is checked
        // before either is used.
        if ((sx.stx_mask & STATX_BTIME) != 0) {
            *seconds = sx.stx_btime.tv_sec;
            return true;
        }
        if ((sx.stx_mask & STATX_MTIME) != 0) {
            *seconds = sx.stx_mtime.tv_sec;
            return true;
        }
    }
#endif
    // Reached when statx is not compiled in, fails or supplies neither time.
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) {
        return false;
    }
    *seconds = st.st_mtime;
    return true;
}

void SetTipsFileTimeSource(FileTimeSource source) { TimeSource() = std::move(source); }

bool TipsFileTime(const std::string& path, int64_t* seconds) {
    const FileTimeSource& source = TimeSource();
    return source ? source(path, seconds) : FileCreationTime(path, seconds);
}
