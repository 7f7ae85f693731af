/*
 * Writes and removes the two per-user files that tie the program into a freedesktop desktop, then
 * has the desktop's caches rebuilt. Registration turns the program's path into an Exec argument,
 * writes the desktop entry first and the MIME package second, and refreshes the caches only when
 * both are in place. Removal works out the two paths afresh from the environment, so it finds the
 * files only if the data folder is still the one used at registration.
 */
#include "platform/desktop_registration.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/paths.h"

extern char** environ;

namespace {

// The kinds File Open reads: the program's own files, metafiles, PDF and EPS, pictures, SVG, MathML and HTML,
// TeX, AsciiMath and speech text.
constexpr const char* kOpenedTypes =
    "application/x-quintalex-qxf;image/wmf;image/x-wmf;image/emf;application/pdf;application/postscript;"
    "image/bmp;image/jpeg;image/gif;image/png;image/svg+xml;application/mathml+xml;application/xml;text/html;"
    "text/x-tex;text/plain;";

// An empty runner skips the refresh. The folder names are joined on directly, which relies on
// dataHome ending with '/'.
void RefreshCaches(const std::string& dataHome, const ToolRunner& runner) {
    if (!runner) {
        return;
    }
    runner({"update-mime-database", dataHome + "mime"});
    runner({"update-desktop-database", dataHome + "applications"});
}

// ENOENT counts as success, so removing twice works. The error text is touched only on a real
// failure.
bool RemoveFile(const std::string& path, std::string& error) {
    if (std::remove(path.c_str()) != 0 && errno != ENOENT) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace

std::string GetDataHome() {
    // An empty or relative value is passed over, as the XDG rules accept only absolute paths here,
    // and the home folder is used instead.
    if (const char* data = std::getenv("XDG_DATA_HOME"); data != nullptr && data[0] == '/') {
        std::string path = data;
        if (path.back() != '/') {
            path += '/';
        }
        return path;
    }
    const std::string home = GetHomeFolder();
    return home.empty() ? std::string() : home + ".local/share/";
}

std::string DesktopEntryPath(const std::string& dataHome) { return dataHome + "applications/quintalex.desktop"; }

std::string MimePackagePath(const std::string& dataHome) { return dataHome + "mime/packages/quintalex.xml"; }

// Two layers of escaping run in this order because the second must also double the backslashes the
// first adds: /a$b becomes "/a\$b" and then "/a\\$b", and one backslash in a path ends up as four.
// On false, out is left as it was.
bool QuoteExecArgument(const std::string& path, std::string& out) {
    // Inside the quotes '"', '`', '$' and '\' take a backslash; a literal '%' is written "%%".
    std::string quoted = "\"";
    for (const char c : path) {
        // Plain char may be signed; without the cast the bytes of a UTF-8 name could be negative
        // and be refused as control characters.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            return false;
        }
        if (c == '"' || c == '`' || c == '$' || c == '\\') {
            quoted += '\\';
        } else if (c == '%') {
            quoted += '%';
        }
        quoted += c;
    }
    quoted += '"';
    // The key's value is a string of the entry file, where a backslash is itself written "\\".
    out.clear();
    for (const char c : quoted) {
        if (c == '\\') {
            out += '\\';
        }
        out += c;
    }
    return true;
}

// The argument goes in verbatim, so it must already have passed through QuoteExecArgument. The %F
// stands outside its quotes, where the launcher replaces it with the chosen files.
std::string DesktopEntryText(const std::string& execArgument) {
    return std::string("[Desktop Entry]\n"
                       "Type=Application\n"
                       "Name=Quintalex\n"
                       "GenericName=Equation Editor\n"
                       "Comment=Compose mathematical equations\n"
                       "Exec=") +
           execArgument +
           " %F\n"
           "Terminal=false\n"
           "Categories=Education;Math;\n"
           "MimeType=" +
           kOpenedTypes + "\n";
}

std::string MimePackageText() {
    return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                       "  <mime-type type=\"") +
           kQxfMimeType +
           "\">\n"
           "    <comment>Quintalex Equation</comment>\n"
           "    <glob pattern=\"*.qxf\"/>\n"
           "  </mime-type>\n"
           "</mime-info>\n";
}

int RunTool(const std::vector<std::string>& arguments) {
    if (arguments.empty()) {
        return -1;
    }
    // The pointers borrow the strings of arguments, which outlive the spawn call; the list must
    // end with a null pointer.
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
        return -1;
    }
    int status = 0;
    // A signal can interrupt the wait. Giving up then would lose the exit status and leave the
    // child unreaped.
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            return -1;
        }
    }
    // A tool ended by a signal has no exit status, so it gives -1 too.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool RegisterDesktopIntegration(const std::string& programPath, std::string& error, const ToolRunner& runner) {
    error.clear();
    const std::string dataHome = GetDataHome();
    if (dataHome.empty()) {
        error = "No data folder (neither XDG_DATA_HOME nor HOME is set).";
        return false;
    }
    std::string exec;
    // The emptiness test must come first, since front() of an empty string is undefined.
    if (programPath.empty() || programPath.front() != '/' || !QuoteExecArgument(programPath, exec)) {
        error = "The program's path cannot be written in a desktop entry: " + programPath;
        return false;
    }
    const std::string entry = DesktopEntryPath(dataHome);
    const std::string package = MimePackagePath(dataHome);
    if (!MakeDirectories(dataHome + "applications") || !WriteFileReplacing(entry, DesktopEntryText(exec))) {
        error = "Cannot write " + entry;
        return false;
    }
    // When this step fails, the entry written above stays on disk and the caches are not
    // refreshed.
    if (!MakeDirectories(dataHome + "mime/packages") || !WriteFileReplacing(package, MimePackageText())) {
        error = "Cannot write " + package;
        return false;
    }
    RefreshCaches(dataHome, runner);
    return true;
}

bool UnregisterDesktopIntegration(std::string& error, const ToolRunner& runner) {
    error.clear();
    const std::string dataHome = GetDataHome();
    if (dataHome.empty()) {
        error = "No data folder (neither XDG_DATA_HOME nor HOME is set).";
        return false;
    }
    // Both removals run before their results are combined, so a failure of the first does not skip
    // the second. If both fail, error tells of the package.
    const bool entryRemoved = RemoveFile(DesktopEntryPath(dataHome), error);
    const bool packageRemoved = RemoveFile(MimePackagePath(dataHome), error);
    const bool removed = entryRemoved && packageRemoved;
    RefreshCaches(dataHome, runner);
    return removed;
}
