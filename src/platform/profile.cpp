/*
 * Keeps settings as text pairs in memory and mirrors them to one file. Reload reads the file whole
 * and Parse sorts its lines into sections_, where vectors keep the file order and case-blind
 * indexes map names to positions. Reads go through Find and touch no file; Store and DeleteKey
 * change memory, set dirty_ and call Save at once unless a Batch is open. Save turns the contents
 * back into text and replaces the file. The functions at the end read the one program profile, or
 * the loaded import/export record for its keys.
 */
#include "platform/profile.h"

#include "foundation/helpers.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "platform/import_export_options.h"
#include "platform/paths.h"

namespace {

// A settings file larger than this is not a settings file: it is ignored.
constexpr size_t kMaxProfileBytes = 16u << 20;

unsigned char LowerAscii(unsigned char c) { return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + 32) : c; }

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Returns a view into the same bytes. Parse calls it before Unescape, so blanks written as escapes
// survive.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) {
        s.remove_prefix(1);
    }
    while (!s.empty() && IsBlank(s.back())) {
        s.remove_suffix(1);
    }
    return s;
}

constexpr char kHex[] = "0123456789ABCDEF";

// Escapes a value, key or section name for the file. Names also escape the characters that structure a line.
std::string Escape(std::string_view s, bool name) {
    std::string out;
    out.reserve(s.size() + 4);
    for (size_t i = 0; i < s.size(); ++i) {
        // Unsigned, because a negative char would pass the test for control bytes and give kHex a
        // negative index.
        const auto c = static_cast<unsigned char>(s[i]);
        // Parse trims bare blanks at the ends, so an edge space must be escaped: a space followed
        // by a is written as \x20a.
        const bool edgeBlank = c == ' ' && (i == 0 || i + 1 == s.size());
        // Parse cuts a line at its first '=', so that character would split a key; a value may
        // hold it bare, as in a=b=c.
        const bool special = name && (c == '=' || c == '[' || c == ']' || c == ';' || c == '#');
        if (c == '\\') {
            out += "\\\\";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c < 0x20 || c == 0x7F || edgeBlank || special) {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

// Reverses Escape. On a false return out may hold the part decoded so far, so callers must not use
// it.
bool Unescape(std::string_view s, std::string& out) {
    out.clear();
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (c != '\\') {
            out += c;
            continue;
        }
        if (i + 1 >= s.size()) {
            return false;
        }
        const char e = s[++i];
        switch (e) {
            case '\\':
                out += '\\';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            case 'x': {
                if (i + 2 >= s.size()) {
                    return false;
                }
                const int hi = HexValue(s[i + 1]);
                const int lo = HexValue(s[i + 2]);
                if (hi < 0 || lo < 0) {
                    return false;
                }
                out += static_cast<char>(hi * 16 + lo);
                // Leaves i on the last digit; the loop's own step moves past it. For \x41 the byte
                // is 4 * 16 + 1 = 65.
                i += 2;
                break;
            }
            default:
                return false;
        }
    }
    return true;
}

bool ReadFile(const std::string& path, std::string& text) {
    text.clear();
    if (path.empty()) {
        return false;
    }
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || static_cast<uint64_t>(st.st_size) > kMaxProfileBytes) {
        close(fd);
        return false;
    }
    char buffer[16384];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            close(fd);
            text.clear();
            return false;
        }
        if (n == 0) {
            break;
        }
        text.append(buffer, static_cast<size_t>(n));
        // The file may grow after the size check, so the limit is held here again.
        if (text.size() > kMaxProfileBytes) {
            close(fd);
            text.clear();
            return false;
        }
    }
    close(fd);
    return true;
}

}  // namespace

// Must fold case just as NoCaseEqual does: names that compare equal but hash apart would not be
// found. Takes a view, so lookups build no string.
size_t Profile::NoCaseHash::operator()(std::string_view s) const noexcept {
    size_t h = 14695981039346656037ull;
    for (const char c : s) {
        h = (h ^ LowerAscii(static_cast<unsigned char>(c))) * 1099511628211ull;
    }
    return h;
}

bool Profile::NoCaseEqual::operator()(std::string_view a, std::string_view b) const noexcept {
    return AsciiEqualNoCase(a, b);
}

Profile::Profile(std::string path) : path_(std::move(path)) { Reload(); }

// batchDepth_ is kept, so a Batch open across a reload still holds writes back.
void Profile::Reload() {
    sections_.clear();
    sectionIndex_.clear();
    skippedLines_ = 0;
    dirty_ = false;
    std::string text;
    if (ReadFile(path_, text)) {
        Parse(text);
    }
}

void Profile::Parse(std::string_view text) {
    Section* current = nullptr;
    std::string name;
    std::string value;
    while (!text.empty()) {
        const size_t eol = text.find('\n');
        std::string_view line = text.substr(0, eol);
        text.remove_prefix(eol == std::string_view::npos ? text.size() : eol + 1);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        line = Trim(line);
        if (line.empty() || line.front() == ';' || line.front() == '#') {
            continue;
        }
        if (line.front() == '[') {
            // Cleared before the checks so that keys below a bad heading do not fall into the
            // section above it.
            current = nullptr;
            if (line.back() != ']' || line.size() < 2 || !Unescape(Trim(line.substr(1, line.size() - 2)), name) ||
                name.empty()) {
                ++skippedLines_;  // the keys below it belong to no section and are skipped too
                continue;
            }
            // A heading that comes twice, in whatever case, continues the first section and keeps
            // its spelling.
            auto it = sectionIndex_.find(std::string_view(name));
            if (it == sectionIndex_.end()) {
                it = sectionIndex_.emplace(name, sections_.size()).first;
                sections_.push_back(Section{name, {}, {}});
            }
            // Adding a section may move the vector's storage, so this pointer is taken again at
            // each heading, the only place where Parse adds sections.
            current = &sections_[it->second];
            continue;
        }
        const size_t eq = line.find('=');
        if (current == nullptr || eq == std::string_view::npos || !Unescape(Trim(line.substr(0, eq)), name) ||
            name.empty() || !Unescape(Trim(line.substr(eq + 1)), value)) {
            ++skippedLines_;
            continue;
        }
        const auto found = current->index.find(std::string_view(name));
        if (found != current->index.end()) {
            current->entries[found->second].value = value;  // a repeated key: the last one holds
        } else {
            current->index.emplace(name, current->entries.size());
            current->entries.push_back(Entry{name, value, false});
        }
    }
}

// A removed entry counts as missing. The pointer leads into the entry itself, so a later Store,
// DeleteKey or Reload can change or invalidate it.
const std::string* Profile::Find(std::string_view section, std::string_view key) const {
    const auto s = sectionIndex_.find(section);
    if (s == sectionIndex_.end()) {
        return nullptr;
    }
    const Section& sec = sections_[s->second];
    const auto k = sec.index.find(key);
    if (k == sec.index.end() || sec.entries[k->second].removed) {
        return nullptr;
    }
    return &sec.entries[k->second].value;
}

bool Profile::Has(std::string_view section, std::string_view key) const { return Find(section, key) != nullptr; }

int32_t Profile::GetInt(std::string_view section, std::string_view key, int32_t defaultValue) const {
    const std::string* text = Find(section, key);
    if (text == nullptr) {
        return defaultValue;
    }
    const std::string_view digits = Trim(*text);
    int64_t value = 0;
    const char* first = digits.data();
    const char* last = digits.data() + digits.size();
    if (first != last && *first == '+') {
        ++first;
    }
    const auto [ptr, ec] = std::from_chars(first, last, value, 10);
    // The whole text must be used up: 12x stops at the x and gives the default.
    if (first == last || ec != std::errc() || ptr != last || value < INT32_MIN || value > UINT32_MAX) {
        return defaultValue;
    }
    // Wraps through unsigned: 4294967295 becomes -1, 2147483648 becomes -2147483648.
    return static_cast<int32_t>(static_cast<uint32_t>(value));
}

std::string Profile::GetString(std::string_view section, std::string_view key, std::string_view defaultValue) const {
    const std::string* text = Find(section, key);
    return text != nullptr ? *text : std::string(defaultValue);
}

// Refuses empty names because Parse would skip them when the file is read back. Inside a Batch,
// true means only that the value is held in memory.
bool Profile::Store(std::string_view section, std::string_view key, std::string_view value) {
    if (section.empty() || key.empty()) {
        return false;
    }
    auto s = sectionIndex_.find(section);
    if (s == sectionIndex_.end()) {
        s = sectionIndex_.emplace(std::string(section), sections_.size()).first;
        sections_.push_back(Section{std::string(section), {}, {}});
    }
    Section& sec = sections_[s->second];
    const auto k = sec.index.find(key);
    if (k != sec.index.end()) {
        Entry& entry = sec.entries[k->second];
        if (!entry.removed && entry.value == value) {
            return true;  // unchanged: nothing to write
        }
        entry.value.assign(value);
        entry.removed = false;
    } else {
        sec.index.emplace(std::string(key), sec.entries.size());
        sec.entries.push_back(Entry{std::string(key), std::string(value), false});
    }
    dirty_ = true;
    return batchDepth_ > 0 ? true : Save();
}

bool Profile::WriteInt(std::string_view section, std::string_view key, int32_t value) {
    char digits[16];
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
    return Store(section, key, std::string_view(digits, static_cast<size_t>(end - digits)));
}

bool Profile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    return Store(section, key, value);
}

bool Profile::DeleteKey(std::string_view section, std::string_view key) {
    const auto s = sectionIndex_.find(section);
    if (s == sectionIndex_.end()) {
        return true;
    }
    Section& sec = sections_[s->second];
    const auto k = sec.index.find(key);
    if (k == sec.index.end() || sec.entries[k->second].removed) {
        return true;
    }
    // Marked rather than erased, since the index holds positions and erasing would shift those of
    // the entries behind it.
    sec.entries[k->second].removed = true;
    sec.entries[k->second].value.clear();
    dirty_ = true;
    return batchDepth_ > 0 ? true : Save();
}

// Writes sections and keys in their stored order. Parse does not keep comment lines or skipped
// lines, so a save drops them from the file; a section whose keys are all removed keeps its
// heading.
std::string Profile::Serialize() const {
    std::string out;
    for (const Section& sec : sections_) {
        if (!out.empty()) {
            out += '\n';
        }
        out += '[';
        out += Escape(sec.name, true);
        out += "]\n";
        for (const Entry& entry : sec.entries) {
            if (entry.removed) {
                continue;
            }
            out += Escape(entry.key, true);
            out += '=';
            out += Escape(entry.value, false);
            out += '\n';
        }
    }
    return out;
}

bool Profile::Save() {
    if (path_.empty()) {
        return false;
    }
    const std::string text = Serialize();
    const size_t slash = path_.rfind('/');
    // Makes the folder when it is missing. A bare file name, or a file directly under the root,
    // has no folder to make.
    if (slash != std::string::npos && slash > 0 && !MakeDirectories(path_.substr(0, slash))) {
        return false;
    }
    if (!WriteFileReplacing(path_, text)) {
        return false;
    }
    // Reached only after the file is in place; a failure leaves dirty_ set, so the end of a later
    // Batch tries again.
    dirty_ = false;
    return true;
}

// Batches nest by counting. The profile is held by reference and must outlive the batch.
Profile::Batch::Batch(Profile& profile) : profile_(profile) { ++profile_.batchDepth_; }

// Only the outermost batch writes, and the result of that write is dropped; call Flush first to
// learn of a failure. The test for a depth above 0 matters after ReloadAppProfile, whose
// assignment sets the count to 0 under an open batch.
Profile::Batch::~Batch() {
    if (profile_.batchDepth_ > 0 && --profile_.batchDepth_ == 0 && profile_.dirty_) {
        profile_.Save();
    }
}

bool Profile::Batch::Flush() { return !profile_.dirty_ || profile_.Save(); }

std::string GetProfilePath() {
    const std::string config = GetConfigHome();
    if (config.empty()) {
        return {};
    }
    return config + "Quintalex Equation Editor/v8.ini";
}

namespace {

std::unique_ptr<Profile>& AppProfileSlot() {
    static std::unique_ptr<Profile> profile;
    return profile;
}

}  // namespace

Profile& AppProfile() {
    auto& slot = AppProfileSlot();
    if (!slot) {
        slot = std::make_unique<Profile>(GetProfilePath());
    }
    return *slot;
}

void ReloadAppProfile() {
    auto& slot = AppProfileSlot();
    if (slot) {
        *slot = Profile(GetProfilePath());  // keeps references to the program's profile valid
    } else {
        slot = std::make_unique<Profile>(GetProfilePath());
    }
}

// A key that belongs to the loaded record does not fall back to the profile: without a number
// there, the caller's default is returned.
int32_t GetImpExpOption(std::string_view key, int32_t defaultValue) {
    if (const CImportExportOptions* options = CImportExportOptions::Loaded();
        options != nullptr && CImportExportOptions::IsKey(key)) {
        return options->FindNumber(key).value_or(defaultValue);
    }
    return AppProfile().GetInt("ImpExpOptions", key, defaultValue);
}

// Unlike the number form, a record key with neither text nor number falls through to the profile.
std::string GetImpExpOption(std::string_view key, std::string_view defaultValue) {
    if (const CImportExportOptions* options = CImportExportOptions::Loaded();
        options != nullptr && CImportExportOptions::IsKey(key)) {
        if (std::optional<std::string> text = options->FindText(key)) {
            return *text;
        }
        if (std::optional<int32_t> number = options->FindNumber(key)) {
            return std::to_string(*number);  // as the profile holds it
        }
    }
    return AppProfile().GetString("ImpExpOptions", key, defaultValue);
}

// The int default selects the number overload; any value but 0 counts as on.
bool UseMinimumPictureBounds() { return GetImpExpOption("EPSUseMinBoundingBox", 1) != 0; }

int32_t GetCopyRate() { return AppProfile().GetInt("QXSetting", "CopyRate", 100); }

int32_t GetExportRate() { return AppProfile().GetInt("QXSetting", "ExportRate", 200); }

int32_t IsAutoRecoverEnabled() { return AppProfile().GetInt("QXSetting", "CheckAutoRecover2", 0); }
