#include "platform/paths.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

namespace {

uint64_t g_foldersCreated = 0;
size_t g_writeFault = kNoWriteFault;
int g_writeFaultError = ENOSPC;
// Why this thread's last replacing or new-file write failed (0: it did not, or no system error was given).
thread_local int t_lastWriteError = 0;

}  // namespace

std::string WithSlash(std::string path) {
    if (!path.empty() && path.back() != '/') {
        path += '/';
    }
    return path;
}

std::string GetHomeFolder() {
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') {
        return WithSlash(home);
    }
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
    passwd pw{};
    passwd* result = nullptr;
    if (getpwuid_r(getuid(), &pw, buffer.data(), buffer.size(), &result) == 0 && result != nullptr &&
        result->pw_dir != nullptr && result->pw_dir[0] == '/') {
        return WithSlash(result->pw_dir);
    }
    return {};
}

std::string GetConfigHome() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config != nullptr && config[0] == '/') {
        return WithSlash(config);
    }
    const std::string home = GetHomeFolder();
    return home.empty() ? std::string() : home + ".config/";
}

std::string GetProgramFolder() {
    std::vector<char> buffer(4096);
    for (;;) {
        const ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (n < 0) {
            return {};
        }
        if (static_cast<size_t>(n) < buffer.size()) {
            std::string path(buffer.data(), static_cast<size_t>(n));
            const size_t slash = path.rfind('/');
            if (slash == std::string::npos) {
                return {};
            }
            return path.substr(0, slash + 1);
        }
        if (buffer.size() >= (1u << 20)) {
            return {};
        }
        buffer.resize(buffer.size() * 2);
    }
}

bool IsDirectory(const std::string& path) {
    struct stat st {};
    return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool PathExists(const std::string& path) {
    struct stat st {};
    return !path.empty() && lstat(path.c_str(), &st) == 0;
}

bool MakeDirectory(const std::string& path, bool* created) {
    if (created != nullptr) {
        *created = false;
    }
    if (path.empty()) {
        return false;
    }
    if (mkdir(path.c_str(), 0777) == 0) {
        ++g_foldersCreated;
        if (created != nullptr) {
            *created = true;
        }
        return true;
    }
    return errno == EEXIST && IsDirectory(path);
}

bool MakeDirectories(const std::string& path) {
    if (path.empty()) {
        return false;
    }
    if (IsDirectory(path)) {
        return true;
    }
    // Create each missing level from the top down.
    for (size_t pos = path.find('/', 1); ; pos = path.find('/', pos + 1)) {
        const std::string prefix = pos == std::string::npos ? path : path.substr(0, pos);
        if (!prefix.empty() && !IsDirectory(prefix) && !MakeDirectory(prefix)) {
            return false;
        }
        if (pos == std::string::npos) {
            return true;
        }
    }
}

uint64_t CountFoldersCreated() { return g_foldersCreated; }

namespace {

// The process's file-creation mask, read without changing it (Linux reports it in /proc/self/status); where
// that line is missing, the mask is set and put back at once.
mode_t CurrentUmask() {
    if (FILE* f = std::fopen("/proc/self/status", "re")) {
        char line[256];
        unsigned mask = 0;
        bool found = false;
        while (!found && std::fgets(line, sizeof line, f) != nullptr) {
            found = std::sscanf(line, "Umask: %o", &mask) == 1;
        }
        std::fclose(f);
        if (found) {
            return static_cast<mode_t>(mask & 0777);
        }
    }
    const mode_t mask = umask(022);
    umask(mask);
    return mask;
}

}  // namespace

namespace {

// Writes the bytes to a new temporary beside `path` (named in `temp`) with the permissions the target keeps or a
// new file gets. Gives 0, or the system's error number of the step that failed (the temporary then gone).
int WriteTemporaryBeside(const std::string& path, std::string_view bytes, std::string& temp) {
    if (path.empty()) {
        return ENOENT;
    }
    if (path.back() == '/') {
        return EISDIR;
    }
    if (g_writeFault == 0) {
        return g_writeFaultError;  // the injected failure: no temporary can be made
    }
    temp = path + ".XXXXXX";
    const int fd = mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        return errno;
    }
    int error = 0;
    const char* data = bytes.data();
    size_t left = bytes.size();
    size_t room = g_writeFault;
    while (error == 0 && left > 0) {
        if (room == 0) {
            error = g_writeFaultError;  // the injected failure part way through
            break;
        }
        const ssize_t n = write(fd, data, std::min(left, room));
        if (n < 0) {
            if (errno != EINTR) {
                error = errno;
            }
            continue;
        }
        if (n == 0) {
            error = EIO;  // a write that takes nothing and says nothing
            break;
        }
        if (room != kNoWriteFault) {
            room -= static_cast<size_t>(n);
        }
        data += n;
        left -= static_cast<size_t>(n);
    }
    // Keep the permissions of the file being replaced; a new file gets what the process's file-creation mask
    // leaves of read-write for all (the temporary was made owner-only).
    if (error == 0) {
        struct stat st {};
        const mode_t mode = stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : (0666 & ~CurrentUmask());
        if (fchmod(fd, mode) != 0) {
            error = errno;
        }
    }
    // A full disk may show only when the data reach it.
    if (error == 0 && fsync(fd) != 0) {
        error = errno;
    }
    if (close(fd) != 0 && error == 0) {
        error = errno;
    }
    if (error != 0) {
        unlink(temp.c_str());
    }
    return error;
}

// Keeps the reason of a failed write for LastWriteError and gives the write's result.
bool Written(int error) {
    t_lastWriteError = error;
    if (error != 0) {
        errno = error;
    }
    return error == 0;
}

}  // namespace

bool WriteFileReplacing(const std::string& path, std::string_view bytes) {
    std::string temp;
    if (const int error = WriteTemporaryBeside(path, bytes, temp); error != 0) {
        return Written(error);
    }
    if (rename(temp.c_str(), path.c_str()) != 0) {
        const int error = errno;
        unlink(temp.c_str());
        return Written(error);
    }
    return Written(0);
}

bool WriteFileNew(const std::string& path, std::string_view bytes) {
    std::string temp;
    if (const int error = WriteTemporaryBeside(path, bytes, temp); error != 0) {
        return Written(error);
    }
    if (!RenameNoReplace(temp, path)) {
        const int error = errno;
        unlink(temp.c_str());
        return Written(error);
    }
    return Written(0);
}

bool RenameNoReplace(const std::string& from, const std::string& to) {
    if (from.empty() || to.empty()) {
        errno = ENOENT;
        return false;
    }
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return true;
    }
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) {
        return false;
    }
    // A file system without the no-replace rename: a file is linked under the new name (which fails when the
    // name is taken) and its old name removed; a folder is moved only while the new name is free.
    struct stat st {};
    if (lstat(from.c_str(), &st) != 0) {
        return false;
    }
    if (!S_ISDIR(st.st_mode)) {
        if (link(from.c_str(), to.c_str()) != 0) {
            return false;
        }
        unlink(from.c_str());
        return true;
    }
    struct stat target {};
    if (lstat(to.c_str(), &target) == 0) {
        errno = EEXIST;
        return false;
    }
    return rename(from.c_str(), to.c_str()) == 0;
}

void InjectWriteFaultForTests(size_t bytes, int error) {
    g_writeFault = bytes;
    g_writeFaultError = error != 0 ? error : ENOSPC;
}

int LastWriteError() { return t_lastWriteError; }

void ClearLastWriteError() { t_lastWriteError = 0; }

std::string WriteErrorText(int error) {
    switch (error) {
        case 0: return {};
        case ENOSPC: return "There is no space left on the disk.";
        case EDQUOT: return "The disk space allowed to the user is used up.";
        case EACCES:
        case EPERM: return "There is no permission to write in the folder.";
        case EROFS: return "The folder is on a read-only disk.";
        case ENOENT: return "The folder is gone.";
        case ENOTDIR: return "A part of the folder's path is not a folder.";
        case EISDIR: return "A folder has the file's name.";
        case ENAMETOOLONG: return "The file's name is too long.";
        case EIO: return "The disk reported an error.";
        default: break;
    }
    // Any other reason in the system's own words.
    std::string text = std::strerror(error);
    if (!text.empty() && text.back() != '.') {
        text += '.';
    }
    return text;
}

bool ReadFileLimited(const std::string& path, std::string& out, std::string& error, size_t limit) {
    out.clear();
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    struct stat info {};
    if (fstat(fd, &info) != 0) {
        error = std::strerror(errno);
        close(fd);
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        error = "it is not a regular file";
        close(fd);
        return false;
    }
    if (static_cast<unsigned long long>(info.st_size) > limit) {
        error = "it is too large for an equation";
        close(fd);
        return false;
    }
    char buffer[65536];
    bool ok = true;
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            error = "it could not be read";
            ok = false;
            break;
        }
        if (n == 0) {
            break;
        }
        // The file may have grown since it was measured.
        if (out.size() + static_cast<size_t>(n) > limit) {
            error = "it is too large for an equation";
            ok = false;
            break;
        }
        try {
            out.append(buffer, static_cast<size_t>(n));
        } catch (const std::bad_alloc&) {
            error = "out of memory";
            ok = false;
            break;
        }
    }
    close(fd);
    if (!ok) {
        out.clear();
    }
    return ok;
}
