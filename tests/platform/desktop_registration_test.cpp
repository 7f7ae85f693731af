// The desktop integration: the two files under the data folder, checked by the desktop's own tools, and their
// removal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/desktop_registration.h"
#include "sandbox.h"

namespace QX_TEST_FILE {
namespace {

TEST(DesktopRegistration, EntryAndFileTypeAreValidAndFoundByTheMimeDatabase) {
    const std::string data = FreshFolder("xdgdata");
    ScopedEnv env("XDG_DATA_HOME", data);
    // The path gathers the characters that need care in an Exec line: space, both quotes, dollar,
    // backquote and percent.
    const std::string program = "/opt/odd dir/it's \"q\" $x `y` 100%/quintalex";
    std::vector<std::vector<std::string>> ran;
    std::string error;
    // The callback receives each tool command, records it and still runs it, so the test sees both
    // the order of the commands and the files the real tools produce.
    ASSERT_TRUE(RegisterDesktopIntegration(program, error, [&](const std::vector<std::string>& arguments) {
        ran.push_back(arguments);
        return RunTool(arguments);
    })) << error;
    const std::string entry = data + "/applications/quintalex.desktop";
    const std::string package = data + "/mime/packages/quintalex.xml";
    ASSERT_EQ(ran.size(), 2u);
    EXPECT_EQ(ran[0], (std::vector<std::string>{"update-mime-database", data + "/mime"}));
    EXPECT_EQ(ran[1], (std::vector<std::string>{"update-desktop-database", data + "/applications"}));

    const std::string text = ReadText(entry);
    // Two escapings are stacked. Inside the quoted argument a quote, dollar or backquote gets a
    // backslash, and the desktop file's string rules then double that backslash, so " is stored as
    // \\". A percent sign is doubled because a single one starts a field code such as the closing
    // %F.
    EXPECT_NE(text.find("Exec=\"/opt/odd dir/it's \\\\\"q\\\\\" \\\\$x \\\\`y\\\\` 100%%/quintalex\" %F\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("MimeType=application/x-quintalex-qxf;"), std::string::npos);
    EXPECT_EQ(RunTool({"desktop-file-validate", entry}), 0);

    // The cache the MIME database built maps the pattern to the type.
    const std::string globs = ReadText(data + "/mime/globs2");
    // A globs2 line is weight:type:pattern; the search starts at the first colon so that the
    // weight does not matter.
    EXPECT_NE(globs.find(":application/x-quintalex-qxf:*.qxf"), std::string::npos) << globs;
    EXPECT_NE(ReadText(package).find("<comment>Quintalex Equation</comment>"), std::string::npos);

    // The tools have to run again here: deleting the package file alone would leave the pattern in
    // the globs2 cache.
    ASSERT_TRUE(UnregisterDesktopIntegration(error, RunTool)) << error;
    EXPECT_FALSE(std::filesystem::exists(entry));
    EXPECT_FALSE(std::filesystem::exists(package));
    EXPECT_EQ(ReadText(data + "/mime/globs2").find("quintalex"), std::string::npos);
    // Removing again is no error.
    EXPECT_TRUE(UnregisterDesktopIntegration(error, nullptr)) << error;
}

TEST(DesktopRegistration, PathsTheEntryCannotCarryAreRefused) {
    const std::string data = FreshFolder("xdgdata2");
    ScopedEnv env("XDG_DATA_HOME", data);
    std::string error;
    EXPECT_FALSE(RegisterDesktopIntegration("relative/quintalex", error, nullptr));
    // A newline would end the Exec line early and turn the rest of the path into a line of its
    // own.
    EXPECT_FALSE(RegisterDesktopIntegration("/bin/with\nnewline", error, nullptr));
    EXPECT_FALSE(std::filesystem::exists(data + "/applications/quintalex.desktop"));
    // A program that cannot be started gives -1, which no exit status from 0 to 255 can be
    // mistaken for.
    EXPECT_EQ(RunTool({"/nonexistent/tool"}), -1);
}

}  // namespace
}  // namespace QX_TEST_FILE
