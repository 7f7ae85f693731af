// Test entry point: every test case gets a private HOME and XDG folders of its own, so nothing a test writes
// (profile, user-data folders, font caches) touches the real user's files, and a case never sees what the cases
// before it in the same process left there. A process runs many cases (ctest starts one process per shard).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

std::filesystem::path g_sandbox;
int g_caseCount = 0;

// Points HOME and the XDG folders at fresh, empty folders below `root`.
void UseFolders(const std::filesystem::path& root) {
    const std::filesystem::path home = root / "home";
    const struct {
        const char* name;
        std::filesystem::path path;
    } dirs[] = {
        {"HOME", home},
        {"XDG_CONFIG_HOME", home / ".config"},
        {"XDG_DATA_HOME", home / ".local/share"},
        {"XDG_CACHE_HOME", home / ".cache"},
        {"XDG_DOCUMENTS_DIR", home / "Documents"},
    };
    for (const auto& d : dirs) {
        std::error_code ec;
        std::filesystem::create_directories(d.path, ec);
        setenv(d.name, d.path.c_str(), 1);
    }
}

void MakeSandbox() {
    std::string templ = (std::filesystem::temp_directory_path() / "qxtest-XXXXXX").string();
    if (mkdtemp(templ.data()) == nullptr) {
        return;
    }
    g_sandbox = templ;
    UseFolders(g_sandbox / "process");
}

void RemoveSandbox() {
    if (!g_sandbox.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(g_sandbox, ec);
    }
}

// Gives each case its own folders before its fixture is set up, and removes them after it.
class CaseFolders : public testing::EmptyTestEventListener {
public:
    void OnTestStart(const testing::TestInfo&) override {
        if (g_sandbox.empty()) {
            return;
        }
        current_ = g_sandbox / ("case-" + std::to_string(++g_caseCount));
        UseFolders(current_);
    }
    void OnTestEnd(const testing::TestInfo&) override {
        if (current_.empty()) {
            return;
        }
        UseFolders(g_sandbox / "process");
        std::error_code ec;
        std::filesystem::remove_all(current_, ec);
        current_.clear();
    }

private:
    std::filesystem::path current_;
};

}  // namespace

int main(int argc, char** argv) {
    MakeSandbox();
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new CaseFolders);
    const int rc = RUN_ALL_TESTS();
    RemoveSandbox();
    return rc;
}
