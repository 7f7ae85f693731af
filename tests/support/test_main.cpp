// Test entry point: every test process gets a private HOME and XDG folders, so nothing a test writes (profile,
// user-data folders, font caches) touches the real user's files, and tests never see each other's state.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

std::filesystem::path g_sandbox;

void MakeSandbox() {
    std::string templ = (std::filesystem::temp_directory_path() / "qxtest-XXXXXX").string();
    if (mkdtemp(templ.data()) == nullptr) {
        return;
    }
    g_sandbox = templ;
    const std::filesystem::path home = g_sandbox / "home";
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

void RemoveSandbox() {
    if (!g_sandbox.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(g_sandbox, ec);
    }
}

}  // namespace

int main(int argc, char** argv) {
    MakeSandbox();
    testing::InitGoogleTest(&argc, argv);
    const int rc = RUN_ALL_TESTS();
    RemoveSandbox();
    return rc;
}
