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
// new file gets. On failure the temporary is gone.
bool WriteTemporaryBeside(const std::string& path, std::string_view bytes, std::string& temp) {
    if (path.empty() || path.back() == '/') {
        return false;
    }
    if (g_writeFault == 0) {
        return false;
    }
    temp = path + ".XXXXXX";
    const int fd = mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    bool ok = true;
    const char* data = bytes.data();
    size_t left = bytes.size();
    size_t room = g_writeFault;
    while (ok && left > 0) {
        if (room == 0) {
            ok = false;  // the injected full disk
            break;
        }
        const ssize_t n = write(fd, data, std::min(left, room));
        if (n > 0 && room != kNoWriteFault) {
            room -= static_cast<size_t>(n);
        }
        if (n < 0) {
            ok = errno == EINTR;
            continue;
        }
        data += n;
        left -= static_cast<size_t>(n);
    }
    // Keep the permissions of the file being replaced; a new file gets what the process's file-creation mask
    // leaves of read-write for all (the temporary was made owner-only).
    if (ok) {
        struct stat st {};
        const mode_t mode = stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : (0666 & ~CurrentUmask());
        ok = fchmod(fd, mode) == 0;
    }
    ok = ok && fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    if (!ok) {
        unlink(temp.c_str());
    }
    return ok;
}

}  // namespace

bool WriteFileReplacing(const std::string& path, std::string_view bytes) {
    std::string temp;
    if (!WriteTemporaryBeside(path, bytes, temp)) {
        return false;
    }
    if (rename(temp.c_str(), path.c_str()) != 0) {
        unlink(temp.c_str());
        return false;
    }
    return true;
}

bool WriteFileNew(const std::string& path, std::string_view bytes) {
    std::string temp;
    if (!WriteTemporaryBeside(path, bytes, temp)) {
        return false;
    }
    if (!RenameNoReplace(temp, path)) {
        unlink(temp.c_str());
        return false;
    }
    return true;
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

void InjectWriteFaultForTests(size_t bytes) { g_writeFault = bytes; }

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
