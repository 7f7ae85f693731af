// Starts a program with an argument list (never through a shell), standard input from /dev/null, and gives its exit
// code and what it wrote to standard output and standard error together.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

// Skips the test with the reason `why`, or fails it where scripts/test runs it (testtools::ToolsRequired).
#define QX_SKIP_WITHOUT_TOOL(why)                                                                   \
    do {                                                                                            \
        if (::testtools::ToolsRequired()) {                                                         \
            GTEST_FAIL() << why << " (scripts/test installs it: the check may not be skipped here)"; \
        }                                                                                           \
        GTEST_SKIP() << why;                                                                        \
    } while (false)

namespace testtools {

// scripts/test installs every program the tests read their outputs with and sets QX_REQUIRE_TOOLS: there a missing
// program, package or locale fails the test; elsewhere (a developer's machine) the test is skipped with the reason.
inline bool ToolsRequired() {
    const char* required = std::getenv("QX_REQUIRE_TOOLS");
    return required != nullptr && *required != '\0';
}

struct ToolResult {
    int Exit = -1;          // -1 when the program could not be started or did not exit normally
    bool Started = false;
    std::string Output;     // standard output and standard error together
};

// `outputPath` is a scratch file that receives the output.
inline ToolResult RunTool(const std::vector<std::string>& args, const std::string& outputPath) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    std::vector<char*> argv;
    for (const std::string& a : args) {
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    ToolResult result;
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        return result;
    }
    result.Started = true;
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    result.Exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(outputPath, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    result.Output = text.str();
    return result;
}

// A folder of one test's own below the temporary folder, removed with everything in it at the end; files are
// written into it and tools run with their output caught there. A tool that cannot be started fails the test.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& prefix)
        : dir_(std::filesystem::temp_directory_path() / (prefix + std::to_string(::getpid()))) {
        std::filesystem::create_directories(dir_);
    }
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& Path() const { return dir_; }

    // The path of the written file.
    std::string Write(const std::string& name, const std::string& text) const {
        const std::filesystem::path path = dir_ / name;
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }
    ToolResult Run(const std::vector<std::string>& args) const {
        const ToolResult result = RunTool(args, (dir_ / "tool.out").string());
        if (!result.Started) {
            ADD_FAILURE() << args[0] << " cannot be started (scripts/test installs it)";
        }
        return result;
    }

private:
    std::filesystem::path dir_;
};

// Whether each of the programs can be started here (each is asked for its version, its output caught in the scratch
// folder).
inline bool ToolsStart(const ScratchFolder& scratch, std::initializer_list<const char*> tools) {
    for (const char* tool : tools) {
        if (!RunTool({tool, "-v"}, (scratch.Path() / "probe.out").string()).Started) {
            return false;
        }
    }
    return true;
}

}  // namespace testtools
