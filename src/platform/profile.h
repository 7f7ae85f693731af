// The settings profile: named values in sections, kept in one text file,
// $XDG_CONFIG_HOME/Quintalex Equation Editor/v8.ini, with the sections "QXSetting", "ImpExpOptions" and
// "window size". The whole file is held in memory, so reads are cheap at any moment; every write rewrites the
// file through a temporary beside it and a rename, so a failed write never damages the stored settings.
//
// File form: "[section]" lines and "key=value" lines; blank lines and lines starting with ';' or '#' are ignored.
// Values are bytes (code page 1252) kept exactly: backslash, control bytes, and blanks at either end are written
// as escapes (\\, \n, \r, \t, \xHH). A line that cannot be read is skipped, so its key reads as its default.
// Section and key names are matched without regard to ASCII case.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class Profile {
public:
    // A profile stored in the given file (read at once; a missing or unreadable file gives an empty profile).
    // An empty path keeps the profile in memory only.
    explicit Profile(std::string path);

    const std::string& Path() const { return path_; }

    // The stored integer, or the default when the key is missing or its text is not a whole decimal number in
    // the range -2147483648 .. 4294967295 (values above 2147483647 read as their 32-bit two's complement).
    int32_t GetInt(std::string_view section, std::string_view key, int32_t defaultValue) const;
    // The stored text, or the default when the key is missing.
    std::string GetString(std::string_view section, std::string_view key, std::string_view defaultValue) const;
    bool Has(std::string_view section, std::string_view key) const;

    // Store a value (written as a decimal number for integers). False when the file could not be written; the
    // value is still in effect for this run.
    bool WriteInt(std::string_view section, std::string_view key, int32_t value);
    bool WriteString(std::string_view section, std::string_view key, std::string_view value);
    // Removes a key; false when the file could not be written.
    bool DeleteKey(std::string_view section, std::string_view key);

    // Reads the file again, dropping values held only in memory.
    void Reload();

    // Lines of the last read that could not be understood and were skipped.
    size_t SkippedLines() const { return skippedLines_; }

    // Holds back file writes until the outermost batch ends, then writes once (for writers of many keys).
    class Batch {
    public:
        explicit Batch(Profile& profile);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
        // Writes now; false when the file could not be written.
        bool Flush();

    private:
        Profile& profile_;
    };

    // The file text of the current contents.
    std::string Serialize() const;

private:
    struct NoCaseHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const noexcept;
    };
    struct NoCaseEqual {
        using is_transparent = void;
        bool operator()(std::string_view a, std::string_view b) const noexcept;
    };
    using Index = std::unordered_map<std::string, size_t, NoCaseHash, NoCaseEqual>;

    struct Entry {
        std::string key;
        std::string value;
        bool removed = false;
    };
    struct Section {
        std::string name;
        std::vector<Entry> entries;
        Index index;
    };

    const std::string* Find(std::string_view section, std::string_view key) const;
    bool Store(std::string_view section, std::string_view key, std::string_view value);
    void Parse(std::string_view text);
    bool Save();

    std::string path_;
    std::vector<Section> sections_;
    Index sectionIndex_;
    size_t skippedLines_ = 0;
    int batchDepth_ = 0;
    bool dirty_ = false;
};

// The section of the program's own settings.
inline constexpr const char* kSettingSection = "QXSetting";

// The path of the program's profile file; empty when no configuration folder can be found.
std::string GetProfilePath();

// The program's profile, read on first use.
Profile& AppProfile();
// Reads the program's profile again from the current profile path (after the configuration folder changed).
void ReloadAppProfile();

// Import/export options of section "ImpExpOptions". Once the application's record was loaded
// (CImportExportOptions::Load) its 61 keys answer from that record, as changed since; before, and for any other
// key, the profile is read with the caller's default. A number asked of a text key gives the default.
int32_t GetImpExpOption(std::string_view key, int32_t defaultValue);
std::string GetImpExpOption(std::string_view key, std::string_view defaultValue);
// "EPSUseMinBoundingBox", default on: every picture of an equation (EPS, PDF, SVG, the raster pictures and the
// metafile) is bounded by the ink it draws rather than by the layout's full frame.
bool UseMinimumPictureBounds();

// Exchange settings of section "QXSetting", read from the program's profile at each call.
int32_t GetCopyRate();           // "CopyRate", default 100: zoom percentage of clipboard pictures
int32_t GetExportRate();         // "ExportRate", default 200: zoom percentage of exported pictures
int32_t IsAutoRecoverEnabled();  // "CheckAutoRecover2", default 0: autosave and recovery are on when not 0
