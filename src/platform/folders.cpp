/*
 * Works out where the user's files live and creates the folders on demand. FindUserDataFolder does
 * the central work: it starts from the documents folder, or from the program's own folder when
 * there is none, and either just composes the path or creates it level by level. The sub-folder
 * getters add one more level to its result, while listing the clip groups uses the composing form.
 * Paths are joined by plain appending, so each piece must end with '/' before the next is added.
 * The only state kept between calls is the flag that limits the failure message to one showing.
 */
#include "platform/folders.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cstdlib>
#include <memory>

#include "platform/messages.h"
#include "platform/paths.h"
#include "platform/resources.h"

const char kUserDataFolderError[] =
    "Can not create [Quintalex User Data v7] folder! \nPlease make sure that you have the right privilege to create "
    "a folder in the current location.";

namespace {

// user-dirs.dirs larger than this is not read.
constexpr size_t kMaxUserDirsBytes = 64 * 1024;

bool g_messageShown = false;

void ShowFolderMessageOnce() {
    if (!g_messageShown) {
        // Set before the message is shown, so that a further failure while it is up does not raise
        // a second one.
        g_messageShown = true;
        Messages().Show(kUserDataFolderError);
    }
}

// The XDG_DOCUMENTS_DIR line of user-dirs.dirs: XDG_DOCUMENTS_DIR="$HOME/..." or an absolute path.
std::string DocumentsFromUserDirs(const std::string& home) {
    // Each empty result below sends GetDocumentsFolder on to its last choice, "Documents/" in the
    // home folder.
    const std::string config = GetConfigHome();
    if (config.empty()) {
        return {};
    }
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen((config + "user-dirs.dirs").c_str(), "rbe"), &std::fclose);
    if (!file) {
        return {};
    }
    // At most the first 65536 bytes are looked at; the resize then cuts the buffer to what was
    // really read.
    std::string text(kMaxUserDirsBytes, '\0');
    text.resize(std::fread(text.data(), 1, text.size(), file.get()));
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        std::string_view line(text.data() + start, end - start);
        // Moved on before the line is examined, so that every continue below goes to the next
        // line. After a last line without a newline it lies past the end, which stops the loop.
        start = end + 1;
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) {
            line.remove_prefix(1);
        }
        constexpr std::string_view kKey = "XDG_DOCUMENTS_DIR=";
        if (line.substr(0, kKey.size()) != kKey) {
            continue;
        }
        line.remove_prefix(kKey.size());
        while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r')) {
            line.remove_suffix(1);
        }
        // The length test keeps a lone '"' from serving as both the opening and the closing quote.
        if (line.size() < 2 || line.front() != '"' || line.back() != '"') {
            continue;
        }
        line = line.substr(1, line.size() - 2);
        std::string value;
        for (size_t i = 0; i < line.size(); ++i) {
            // A backslash gives way to the character after it; one at the very end is kept.
            if (line[i] == '\\' && i + 1 < line.size()) {
                value += line[++i];
            } else {
                value += line[i];
            }
        }
        // The check of the sixth character keeps a name such as $HOMEDIR from matching. As home
        // ends with '/', that slash is dropped from the value: with home "/home/u/", "$HOME/Docs"
        // loses 6 characters and becomes "/home/u/Docs", while a bare "$HOME" loses 5 and becomes
        // "/home/u/".
        if (value.rfind("$HOME", 0) == 0 && (value.size() == 5 || value[5] == '/')) {
            if (home.empty()) {
                continue;
            }
            value = home + value.substr(value.size() > 5 ? 6 : 5);
        }
        if (!value.empty() && value.front() == '/') {
            return WithSlash(value);
        }
    }
    return {};
}

// Appends name + '/' to the path and makes sure that folder exists.
bool Step(std::string& path, std::string_view name) {
    // The path must already end with '/'. It stays extended even when the folder cannot be made,
    // so callers clear it on failure.
    path.append(name);
    path += '/';
    return MakeDirectory(path);
}

// Fills path with the user-data folder, creating each missing level when create is set.
bool FindUserDataFolder(std::string& path, bool create) {
    path.clear();
    const std::string documents = GetDocumentsFolder();
    if (!documents.empty()) {
        path = documents;
        // Without create the path is only composed: true does not mean that the folder exists.
        if (!create) {
            path += "Quintalex Equation Editor/Quintalex Mini/Quintalex User Data v7/";
            return true;
        }
        // The && chain makes each parent before its child and stops at the first failure. The
        // program's folder is not tried after that; it serves only when no documents folder is
        // known.
        if (MakeDirectory(path) && Step(path, "Quintalex Equation Editor") && Step(path, "Quintalex Mini") &&
            Step(path, "Quintalex User Data v7")) {
            return true;
        }
        path.clear();
        ShowFolderMessageOnce();
        return false;
    }
    // No documents folder: the program's own folder.
    path = GetProgramFolder();
    if (path.empty()) {
        // Reached with create unset as well, so a mere lookup can also show the message.
        ShowFolderMessageOnce();
        return false;
    }
    if (!create) {
        path += "Quintalex User Data v7/";
        return true;
    }
    if (Step(path, "Quintalex User Data v7")) {
        return true;
    }
    path.clear();
    ShowFolderMessageOnce();
    return false;
}

// GetUserDataFolder has already emptied the path when it fails, so only a failed Step needs the
// clearing here. That last level fails without a message.
bool SubFolder(std::string& path, std::string_view name) {
    if (!GetUserDataFolder(path)) {
        return false;
    }
    if (!Step(path, name)) {
        path.clear();
        return false;
    }
    return true;
}

// A '/' or ".." could lead out of the parent folder, and a zero byte would cut the name short once
// it is passed on as a C string.
bool IsPlainName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

}  // namespace

std::string GetDocumentsFolder() {
    const char* env = std::getenv("XDG_DOCUMENTS_DIR");
    // Only an absolute value counts; an empty or relative one falls through to user-dirs.dirs.
    if (env != nullptr && env[0] == '/') {
        return WithSlash(env);
    }
    const std::string home = GetHomeFolder();
    std::string fromFile = DocumentsFromUserDirs(home);
    if (!fromFile.empty()) {
        return fromFile;
    }
    return home.empty() ? std::string() : home + "Documents/";
}

bool LocateUserDataFolder(std::string& path) { return FindUserDataFolder(path, false); }

bool GetUserDataFolder(std::string& path) { return FindUserDataFolder(path, true); }

bool GetClipsFolder(std::string& path, std::string_view group) {
    if (group.empty()) {
        return SubFolder(path, "Clips");
    }
    if (!IsPlainName(group) || !GetUserDataFolder(path)) {
        // Needed for a refused name, where path may still hold what the caller passed in.
        path.clear();
        return false;
    }
    path += "Clips/";
    if (!Step(path, group)) {  // only the group folder is created: a missing Clips folder fails
        path.clear();
        return false;
    }
    return true;
}

bool GetStyleSetsFolder(std::string& path, bool useOverride, std::string_view overridePath) {
    if (useOverride && overridePath.size() > 2) {
        const std::string chosen(overridePath);
        // An unusable choice is no error: the default StyleSets folder is taken instead. The
        // chosen folder is never created.
        if (chosen.find('\0') == std::string::npos && IsDirectory(chosen)) {
            path = WithSlash(chosen);
            return true;
        }
    }
    return SubFolder(path, "StyleSets");
}

bool GetColorFolder(std::string& path) { return SubFolder(path, "Color"); }

bool GetTemporaryFolder(std::string& path) { return SubFolder(path, "Temporary"); }

bool GetAutoRecoveryFolder(std::string& path) { return SubFolder(path, "AutoRecovery"); }

bool GetMathMLDtdPath(std::string& path) {
    std::string folder;
    // Cleared first and set only at the end, so every failure leaves it empty.
    path.clear();
    if (!GetUserDataFolder(folder)) {
        return false;
    }
    const std::string file = folder + "MATHML.DTD";
    if (!PathExists(file)) {
        std::string bytes;
        if (!LoadResourceText(kMathMLDtdResource, bytes) || !WriteFileReplacing(file, bytes)) {
            return false;
        }
    }
    path = file;
    return true;
}

void ListClipGroups(std::vector<std::string>& groups) {
    groups.clear();
    std::string clips;
    if (!LocateUserDataFolder(clips)) {
        return;
    }
    clips += "Clips/";
    std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(clips.c_str()), &closedir);
    if (!dir) {
        return;
    }
    while (const dirent* entry = readdir(dir.get())) {
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..") {
            continue;
        }
        // Some file systems report no entry type, and a link may point to a folder, so these two
        // cases are looked up by path; a link to a folder thus counts as a group.
        bool isDir = entry->d_type == DT_DIR;
        if (entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK) {
            isDir = IsDirectory(clips + std::string(name));
        }
        if (isDir) {
            groups.emplace_back(name);
        }
    }
}

void ResetUserDataFolderMessage() { g_messageShown = false; }
