/*
 * Finds the PostScript name of a font family in a given style by reading the name tables of the
 * font files themselves. The first Find scans the font folders; each file's name table becomes one
 * face, or one face for each font of a collection, holding a record of names for each language.
 * The faces stay in memory in the order they were read, and a lookup walks them in that order, so
 * the scan order decides which file wins when several match. RemoveAll drops the faces and makes
 * the next Find scan again.
 */
#include "export/eps_pdf/epsf_fontname.h"

#include <fcntl.h>
#include <fontconfig/fontconfig.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <new>
#include <set>

#include "platform/codepage.h"
#include "platform/fonts/font_service.h"
#include "platform/fonts/program_fonts.h"

// A font file opened for reading: bounded reads at absolute offsets.
class cepsf_fontfile {
public:
    explicit cepsf_fontfile(const std::string& path) {
        fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        struct stat st {};
        // Only a regular file has an st_size that Read can check ranges against, so a folder or
        // device is closed again and counts as not open.
        if (fd_ >= 0 && (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode))) {
            ::close(fd_);
            fd_ = -1;
        }
        size_ = fd_ >= 0 ? static_cast<uint64_t>(st.st_size) : 0;
    }
    ~cepsf_fontfile() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    // A copy would close the same descriptor a second time.
    cepsf_fontfile(const cepsf_fontfile&) = delete;
    cepsf_fontfile& operator=(const cepsf_fontfile&) = delete;

    bool IsOpen() const { return fd_ >= 0; }
    uint64_t Size() const { return size_; }
    // False when the range does not lie wholly inside the file or cannot be read.
    bool Read(uint64_t offset, void* out, size_t n) const {
        // The offset is tested first so that size_ - offset cannot wrap below zero; comparing n
        // with that difference also avoids an overflow in offset + n.
        if (fd_ < 0 || offset > size_ || n > size_ - offset) {
            return false;
        }
        auto* p = static_cast<uint8_t*>(out);
        size_t done = 0;
        while (done < n) {
            const ssize_t r = ::pread(fd_, p + done, n - done, static_cast<off_t>(offset + done));
            // Zero means the file has become shorter than the size taken at opening; it fails like
            // an error, or the loop would never end.
            if (r <= 0) {
                return false;
            }
            done += static_cast<size_t>(r);
        }
        return true;
    }

private:
    int fd_ = -1;
    uint64_t size_ = 0;
};

namespace {

uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] << 8 | p[1]); }
uint32_t U32(const uint8_t* p) {
    return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | uint32_t{p[3]};
}

// Given to the record array when it is built; the class itself deletes a record only when
// appending it failed.
void ReleaseRecord(epsf_fontinfo_t** item) {
    if (item != nullptr) {
        delete *item;
    }
}
void ReleaseFace(cepsf_fontinfo** item) {
    if (item != nullptr) {
        delete *item;
    }
}

bool IsCollection(const uint8_t* head) { return head[0] == 't' && head[1] == 't' && head[2] == 'c' && head[3] == 'f' && head[4] == 0; }

// Compares the end of the name without regard to case. `ext` must be lower case and without the
// dot, since only the name's letters are lowered: for "a.TTF" and "ttf" the dot is looked for at
// index 1.
bool HasExtension(const std::string& name, const char* ext) {
    const size_t n = std::char_traits<char>::length(ext);
    if (name.size() < n + 1 || name[name.size() - n - 1] != '.') {
        return false;
    }
    for (size_t i = 0; i < n; ++i) {
        if (std::tolower(static_cast<unsigned char>(name[name.size() - n + i])) != ext[i]) {
            return false;
        }
    }
    return true;
}

}  // namespace

// Rates a language for Best; higher is better and -1 is never chosen. The low ten bits are the
// primary language, so the regional forms rank alike: 0x409 and 0x809 both give 9 and rank 1.
int epsf_language_rank(uint16_t language) {
    switch (language & 0x3FF) {
    case 0: return 2;
    case 9: return 1;
    case 43: return 0;
    default: return -1;
    }
}

// Stops at the first zero unit, and an odd last byte is ignored.
std::string epsf_utf16be_to_cp1252(const uint8_t* bytes, size_t length) {
    std::string utf8;
    for (size_t i = 0; i + 1 < length; i += 2) {
        uint32_t cp = U16(bytes + i);
        if (cp == 0) {
            break;
        }
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 3 < length) {
            const uint32_t low = U16(bytes + i + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                // Joins a surrogate pair: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
                // 0x1F600. The extra step of i skips the low half, which would otherwise be read
                // again as a lone surrogate.
                cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                i += 2;
            }
        }
        AppendUtf8(utf8, cp);  // a lone surrogate becomes U+FFFD, which the code page lacks
    }
    std::string out = Utf8ToCp1252Text(utf8);
    // Without a zero character find gives npos, the largest size, so min keeps the whole text.
    out.resize(std::min(out.size(), out.find('\0')));
    return out;
}

// ---- One face ----

cepsf_fontinfo::cepsf_fontinfo() : records_(ReleaseRecord) {}
cepsf_fontinfo::~cepsf_fontinfo() = default;

// Looks at the records of all languages, while the style and the PostScript name come from Best
// alone; a face can thus be found by a localized family name too.
bool cepsf_fontinfo::HasFamily(const mystring& name) const {
    for (uint32_t i = 0; i < records_.GetCount(); ++i) {
        if (records_.GetItems()[i]->family == name) {
            return true;
        }
    }
    return false;
}

// The record of the highest ranking language; on a tie the first one stays, as the comparison is
// strict. Null when there are no records or none has a ranked language.
const epsf_fontinfo_t* cepsf_fontinfo::Best() const {
    const epsf_fontinfo_t* best = nullptr;
    int bestRank = -1;
    for (uint32_t i = 0; i < records_.GetCount(); ++i) {
        const epsf_fontinfo_t* r = records_.GetItems()[i];
        const int rank = epsf_language_rank(r->language);
        if (rank > bestRank) {
            best = r;
            bestRank = rank;
        }
    }
    return best;
}

bool cepsf_fontinfo::GetPostScriptName(mystring& out) const {
    const epsf_fontinfo_t* best = Best();
    if (best == nullptr) {
        return false;
    }
    out = best->postScriptName;
    return true;
}

// Bold counts 1 and italic 2, so "Bold Italic" gives 3. A face without a usable record gives 0
// like a regular one, but Find still passes over it because GetPostScriptName fails.
int cepsf_fontinfo::GetStyle() const {
    const epsf_fontinfo_t* best = Best();
    if (best == nullptr) {
        return 0;
    }
    std::string sub(best->subfamily.c_str(), best->subfamily.GetLength());
    for (char& c : sub) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    int style = sub.find("italic") != std::string::npos ? 2 : 0;
    if (sub.find("bold") != std::string::npos) {
        style += 1;
    }
    return style;
}

// Finds the language's record or appends an empty one, which records_ then owns. Null when memory
// runs out or the append fails; the new record is deleted here in that case, as nothing else holds
// it.
epsf_fontinfo_t* cepsf_fontinfo::GetRecord(uint16_t language) {
    for (uint32_t i = 0; i < records_.GetCount(); ++i) {
        if (records_.GetItems()[i]->language == language) {
            return records_.GetItems()[i];
        }
    }
    auto* record = new (std::nothrow) epsf_fontinfo_t();
    if (record == nullptr) {
        return nullptr;
    }
    record->language = language;
    if (!records_.Append(&record, 1)) {
        delete record;
        return nullptr;
    }
    return record;
}

// Records are kept by language alone, so a later entry with the same language and name id replaces
// the earlier one, whatever its platform.
void cepsf_fontinfo::SetName(const mystring& name, uint16_t language, uint16_t nameId) {
    epsf_fontinfo_t* r = GetRecord(language);
    if (r == nullptr) {
        return;
    }
    switch (nameId) {
    case 1: r->family = name; break;
    case 2: r->subfamily = name; break;
    case 6: r->postScriptName = name; break;
    default: break;
    }
}

// ---- The resolver ----

cepsf_fontname::cepsf_fontname() : faces_(ReleaseFace) {}
cepsf_fontname::~cepsf_fontname() = default;

// Takes over the face, which is deleted when it cannot be appended; the caller must not use it
// afterwards.
void cepsf_fontname::AddFont(cepsf_fontinfo* face) {
    if (face != nullptr && !faces_.Append(&face, 1)) {
        delete face;
    }
}

void cepsf_fontname::RemoveAll() {
    faces_.RemoveAll();
    scanned_ = false;
}

// The style must match exactly, in the form GetStyle gives; there is no fallback to another style
// of the family. `out` is left untouched when nothing is found.
bool cepsf_fontname::Find(const mystring& family, int style, mystring& out) {
    if (!scanned_) {
        Scan();
    }
    auto ask = [this, style, &out](const mystring& name) {
        for (uint32_t i = 0; i < faces_.GetCount(); ++i) {
            const cepsf_fontinfo* face = faces_.GetItems()[i];
            mystring found;
            if (face->HasFamily(name) && face->GetStyle() == style && face->GetPostScriptName(found)) {
                out = found;
                return true;
            }
        }
        return false;
    };
    if (ask(family)) {
        return true;
    }
    // Added on Linux: a family the system does not have is drawn on screen with its stand-in (Times New Roman
    // with Liberation Serif, ...); the EPS names that file's face rather than a name no interpreter knows.
    const std::string_view asked(family.c_str(), family.GetLength());
    const std::string_view substitute = SubstituteFontFamily(asked);
    if (substitute != asked) {
        const mystring other(std::string(substitute).c_str());
        return ask(other);
    }
    return false;
}

// Folders set in folders_ replace the whole default list. Otherwise the program's own folder comes
// first, so that among files of the same extension its faces are found before the system's.
std::vector<std::string> cepsf_fontname::ScanFolders() const {
    if (!folders_.empty()) {
        return folders_;
    }
    std::vector<std::string> out;
    const std::string own = GetProgramFontsFolder();
    if (!own.empty()) {
        out.push_back(own);
    }
    if (FcConfig* config = FcConfigGetCurrent(); config != nullptr) {
        if (FcStrList* dirs = FcConfigGetFontDirs(config); dirs != nullptr) {
            while (FcChar8* dir = FcStrListNext(dirs)) {
                out.emplace_back(reinterpret_cast<const char*>(dir));
            }
            // Frees the list and its strings, which were copied into `out` above. The
            // configuration is only borrowed, so it is not released.
            FcStrListDone(dirs);
        }
    }
    return out;
}

void cepsf_fontname::Scan() {
    if (scanned_) {
        // Without this a repeated scan would append every face a second time.
        RemoveAll();
    }
    filesRead_ = 0;
    // Each folder's regular files in byte order of name; a file reached twice (folders overlap, links) is read
    // once.
    std::vector<std::vector<std::string>> files;
    std::set<std::string> seen;
    for (const std::string& folder : ScanFolders()) {
        std::vector<std::string> names;
        std::error_code ec;
        // The error_code forms keep a missing or unreadable folder from throwing; it just adds no
        // files, or only those listed before the error.
        for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
            std::error_code fileEc;
            if (it->is_regular_file(fileEc)) {
                names.push_back(it->path().filename().string());
            }
        }
        // A directory is listed in no fixed order; sorting keeps the choice between several
        // matching faces the same from run to run.
        std::sort(names.begin(), names.end());
        std::vector<std::string> paths;
        for (const std::string& n : names) {
            const std::string path = (std::filesystem::path(folder) / n).string();
            std::error_code canonEc;
            const std::string key = std::filesystem::weakly_canonical(path, canonEc).string();
            // The resolved path is only the key for spotting repeats; where it cannot be made, the
            // plain path serves. The file is opened by the path it was first met under.
            if (seen.insert(canonEc ? path : key).second) {
                paths.push_back(path);
            }
        }
        files.push_back(std::move(paths));
    }
    static const char* const kExtensions[] = {"ttf", "ttc", "otf"};
    // The extension is the outer loop, so .ttf files of all folders come before any .ttc file, and
    // .otf files come last.
    for (const char* ext : kExtensions) {
        for (const auto& folder : files) {
            for (const std::string& path : folder) {
                if (!HasExtension(path, ext)) {
                    continue;
                }
                // Counts files tried, including those that turn out to be unreadable.
                ++filesRead_;
                if (ext[1] == 't' && ext[2] == 'f') {
                    ReadTtf(path);
                } else if (ext[1] == 't') {
                    ReadTtc(path);
                } else {
                    ReadOtf(path);
                }
            }
        }
    }
    scanned_ = true;
}

bool cepsf_fontname::ReadTtf(const std::string& path) {
    cepsf_fontfile file(path);
    return file.IsOpen() && ReadFontAt(file, 0);
}

// Reads a collection: the font count is at byte 8 and the 4-byte font offsets start at byte 12, so
// the entry of font 2 is at 20. One font that cannot be read does not stop the others, and the
// result is true once the header was accepted.
bool cepsf_fontname::ReadTtc(const std::string& path) {
    cepsf_fontfile file(path);
    uint8_t head[12];
    if (!file.IsOpen() || !file.Read(0, head, sizeof head) || !IsCollection(head)) {
        return false;
    }
    const uint32_t count = std::min(U32(head + 8), kMaxCollectionFonts);
    for (uint32_t i = 0; i < count; ++i) {
        uint8_t entry[4];
        if (!file.Read(12 + 4 * uint64_t{i}, entry, sizeof entry)) {
            break;  // the offset list ends before the count says
        }
        ReadFontAt(file, U32(entry));
    }
    return true;
}

bool cepsf_fontname::ReadOtf(const std::string& path) {
    cepsf_fontfile file(path);
    uint8_t head[12];
    if (!file.IsOpen() || !file.Read(0, head, sizeof head) || IsCollection(head)) {
        return false;
    }
    return ReadFontAt(file, 0);
}

// `start` is where the font's table directory begins: 0 in a single font, the listed offset in a
// collection. The table offsets in it count from the start of the file, so `start` is not added to
// them. True means the name table was read, even when no face came of it.
bool cepsf_fontname::ReadFontAt(cepsf_fontfile& file, uint32_t start) {
    uint8_t offsetTable[12];
    if (!file.Read(start, offsetTable, sizeof offsetTable)) {
        return false;
    }
    const uint16_t numTables = U16(offsetTable + 4);
    if (numTables == 0) {
        return false;
    }
    uint64_t tableOffset = 0;
    uint64_t tableLength = 0;
    bool found = false;
    for (uint32_t i = 0; i < numTables && !found; ++i) {
        uint8_t record[16];
        // Summed in 64 bits, since `start` can be any 32-bit value and the sum could wrap to a
        // place inside the file.
        if (!file.Read(uint64_t{start} + 12 + 16 * uint64_t{i}, record, sizeof record)) {
            return false;  // the directory runs past the end of the file
        }
        if (std::tolower(record[0]) == 'n' && std::tolower(record[1]) == 'a' && std::tolower(record[2]) == 'm' &&
            std::tolower(record[3]) == 'e') {
            tableOffset = U32(record + 8);
            tableLength = U32(record + 12);
            found = true;
        }
    }
    // A name table that does not lie wholly inside the file contributes nothing.
    if (!found || tableOffset > file.Size() || tableLength > file.Size() - tableOffset || tableLength < 6) {
        return false;
    }
    // The checks above limit this allocation to the file's size and guarantee the 6 header bytes
    // read below.
    std::vector<uint8_t> table(static_cast<size_t>(tableLength));
    if (!file.Read(tableOffset, table.data(), table.size())) {
        return false;
    }
    auto* face = new (std::nothrow) cepsf_fontinfo();
    if (face == nullptr) {
        return false;
    }
    const uint32_t count = std::min<uint32_t>(U16(table.data() + 2), kMaxNameRecords);
    // Counts from the start of the name table, as do the sums made with it.
    const uint64_t stringOffset = U16(table.data() + 4);
    for (uint32_t i = 0; i < count; ++i) {
        const uint64_t at = 6 + 12 * uint64_t{i};
        if (at + 12 > tableLength) {
            break;  // the record list runs past the table
        }
        const uint8_t* r = table.data() + at;
        const uint16_t platform = U16(r);
        const uint16_t encoding = U16(r + 2);
        const uint16_t language = U16(r + 4);
        const uint16_t nameId = U16(r + 6);
        const uint64_t length = U16(r + 8);
        const uint64_t offset = stringOffset + U16(r + 10);
        // Name ids 1, 2 and 6 are the family, the subfamily and the PostScript name, the three
        // that SetName stores.
        if ((platform != 1 && platform != 3) || (nameId != 1 && nameId != 2 && nameId != 6)) {
            continue;
        }
        if (offset + length > tableLength) {
            continue;  // the string lies outside the table
        }
        const uint8_t* bytes = table.data() + offset;
        std::string text;
        if (encoding == 0) {
            text.assign(reinterpret_cast<const char*>(bytes), static_cast<size_t>(length));
            text.resize(std::min(text.size(), text.find('\0')));
        } else if (encoding == 1) {
            text = epsf_utf16be_to_cp1252(bytes, static_cast<size_t>(length));
        } else {
            continue;
        }
        // An empty string must not replace a name already set for the language.
        if (!text.empty()) {
            face->SetName(mystring(text.c_str()), language, nameId);
        }
    }
    // No usable name was found, so the face could never match and is not kept.
    if (face->GetCount() == 0) {
        delete face;
    } else {
        AddFont(face);
    }
    return true;
}

// Built on the first call and shared from then on, so the folders are scanned once for all lookups
// until RemoveAll. Find may fill the face list, so calls from several threads must not overlap.
cepsf_fontname& epsf_font_names() {
    static cepsf_fontname names;
    return names;
}
