/*
 * Checks where the user's data is kept, how its folders are made on demand, and how files are
 * written and failures reported. Most folder tests point XDG_DOCUMENTS_DIR at a fresh folder, so
 * the expected paths are that folder, kTail and a sub-folder name. The getters tested for failure
 * return false and empty the path they were given. The folder counter, the message shown once and
 * the last write error outlive a single call, so tests reset them or compare differences.
 */
#include "platform/folders.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/messages.h"
#include "platform/paths.h"
#include "platform/resources.h"
#include "platform/sandbox.h"

namespace QX_TEST_FILE {
namespace {

// Three nested folders below the documents folder. The closing slash lets a sub-folder or file
// name be appended directly.
const std::string kTail = "Quintalex Equation Editor/Quintalex Mini/Quintalex User Data v7/";

}  // namespace

TEST(Folders, DocumentsFolderComesFromTheEnvironmentThenUserDirsThenHome) {
    const std::string home = FreshFolder("dochome");
    ScopedEnv h("HOME", home);
    // Both variables are redirected so that the user-dirs.dirs of whoever runs the test cannot
    // influence the result.
    ScopedEnv c("XDG_CONFIG_HOME", home + "/.config");
    std::filesystem::create_directories(home + "/.config");

    {
        ScopedEnv d("XDG_DOCUMENTS_DIR", "/srv/papers");
        EXPECT_EQ(GetDocumentsFolder(), "/srv/papers/");
    }
    // With the variable gone, the lookup has to go on to user-dirs.dirs and then to HOME. This
    // holds to the end of the test, except in the inner block that sets a relative value.
    ScopedEnv unset("XDG_DOCUMENTS_DIR", nullptr);
    EXPECT_EQ(GetDocumentsFolder(), home + "/Documents/");

    // The parser has to pass over the comment and the desktop entry, replace $HOME and undo the
    // backslash before each inner quote, giving the folder name Mes "Docs".
    WriteText(home + "/.config/user-dirs.dirs",
              "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
              "XDG_DOCUMENTS_DIR=\"$HOME/Mes \\\"Docs\\\"\"\n");
    EXPECT_EQ(GetDocumentsFolder(), home + "/Mes \"Docs\"/");
    WriteText(home + "/.config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"/data/docs\"\n");
    EXPECT_EQ(GetDocumentsFolder(), "/data/docs/");
    // Neither line is usable, the first for its relative path and the second for its missing
    // quotes, so the result falls back to Documents under HOME.
    WriteText(home + "/.config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"relative\"\nXDG_DOCUMENTS_DIR=unquoted\n");
    EXPECT_EQ(GetDocumentsFolder(), home + "/Documents/");
    {
        // A relative value in the environment counts as no value. The file still holds its two
        // unusable lines, so the fallback under HOME is reached again.
        ScopedEnv relative("XDG_DOCUMENTS_DIR", "not/absolute");
        EXPECT_EQ(GetDocumentsFolder(), home + "/Documents/");
    }
}

TEST(Folders, FirstCallCreatesFourNestedFoldersAndTheSecondNone) {
    const std::string docs = FreshFolder("docs4") + "/Documents";  // not there yet
    ScopedEnv d("XDG_DOCUMENTS_DIR", docs);
    std::string located;
    ASSERT_TRUE(LocateUserDataFolder(located));
    EXPECT_FALSE(std::filesystem::exists(docs));  // locating creates nothing

    // The counter runs on across calls, so only the difference counts: Documents itself plus the
    // three folders of kTail make four.
    const uint64_t before = CountFoldersCreated();
    std::string path = "junk";
    ASSERT_TRUE(GetUserDataFolder(path));
    EXPECT_EQ(path, docs + "/" + kTail);
    EXPECT_EQ(path, located);
    EXPECT_TRUE(IsDirectory(path));
    EXPECT_EQ(CountFoldersCreated() - before, 4u);

    std::string again;
    ASSERT_TRUE(GetUserDataFolder(again));
    EXPECT_EQ(again, path);
    EXPECT_EQ(CountFoldersCreated() - before, 4u);
}

TEST(Folders, FailureClearsThePathAndShowsTheMessageOnce) {
    const std::string root = FreshFolder("blocked");
    // A plain file stands where a folder is needed, so creating anything below it fails even for
    // root, which permission bits would not stop.
    WriteText(root + "/file", "not a folder");
    ScopedEnv d("XDG_DOCUMENTS_DIR", root + "/file/Documents");
    ScriptedMessageSink sink;
    ScopedMessageSink use(sink);
    // Whether the message was already shown is remembered between calls. Without this reset, a
    // failure in an earlier test could keep the message from appearing here.
    ResetUserDataFolderMessage();

    // The path is filled with old text before each call, so an empty result proves that this call
    // cleared it.
    std::string path = "old";
    EXPECT_FALSE(GetUserDataFolder(path));
    EXPECT_EQ(path, "");
    path = "old";
    EXPECT_FALSE(GetTemporaryFolder(path));
    EXPECT_EQ(path, "");
    path = "old";
    EXPECT_FALSE(GetStyleSetsFolder(path, false, ""));
    EXPECT_EQ(path, "");
    std::vector<std::string> groups{"stale"};
    ListClipGroups(groups);
    EXPECT_TRUE(groups.empty());

    // Four calls needed the blocked folder, yet only the first failure may show a box.
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0].text, kUserDataFolderError);
    EXPECT_EQ(sink.messages[0].text,
              "Can not create [Quintalex User Data v7] folder! \nPlease make sure that you have the right privilege "
              "to create a folder in the current location.");
}

TEST(Folders, SubFoldersEndWithASlashAndExist) {
    const std::string docs = FreshFolder("subs");
    ScopedEnv d("XDG_DOCUMENTS_DIR", docs);
    const std::string base = docs + "/" + kTail;
    const struct {
        bool (*get)(std::string&);
        const char* name;
    } cases[] = {{GetColorFolder, "Color/"}, {GetTemporaryFolder, "Temporary/"},
                 {GetAutoRecoveryFolder, "AutoRecovery/"}};
    // These three getters share one signature and fit in a table; GetClipsFolder also takes a
    // group name and is checked separately below, where leaving the name out and passing an empty
    // one must agree.
    for (const auto& c : cases) {
        std::string path;
        ASSERT_TRUE(c.get(path)) << c.name;
        EXPECT_EQ(path, base + c.name);
        EXPECT_TRUE(IsDirectory(path)) << c.name;
    }
    std::string none;
    std::string empty;
    ASSERT_TRUE(GetClipsFolder(none));
    ASSERT_TRUE(GetClipsFolder(empty, ""));
    EXPECT_EQ(none, base + "Clips/");
    EXPECT_EQ(empty, none);
}

TEST(Folders, ClipGroupsAreCreatedOnlyInsideAnExistingClipsFolder) {
    const std::string docs = FreshFolder("clips");
    ScopedEnv d("XDG_DOCUMENTS_DIR", docs);
    const std::string base = docs + "/" + kTail;
    std::string path;
    EXPECT_FALSE(GetClipsFolder(path, "Group"));  // no Clips folder yet: only the last folder is made
    EXPECT_EQ(path, "");
    // Without a group name the whole chain down to Clips is created, after which the same group
    // request succeeds.
    ASSERT_TRUE(GetClipsFolder(path));
    ASSERT_TRUE(GetClipsFolder(path, "Group"));
    EXPECT_EQ(path, base + "Clips/Group/");
    // A group name must be a single plain folder name. Dots alone or a slash could lead to Clips
    // itself, to a nested folder or out of Clips, so they are refused and the path is emptied.
    for (const char* bad : {"..", ".", "a/b", "../../escape"}) {
        path = "x";
        EXPECT_FALSE(GetClipsFolder(path, bad)) << bad;
        EXPECT_EQ(path, "") << bad;
    }
    EXPECT_FALSE(std::filesystem::exists(base + "escape"));
}

TEST(Folders, ListClipGroupsListsOnlySubFolders) {
    const std::string docs = FreshFolder("list");
    ScopedEnv d("XDG_DOCUMENTS_DIR", docs);
    std::vector<std::string> groups{"stale"};
    ListClipGroups(groups);
    EXPECT_TRUE(groups.empty());  // no Clips folder

    std::string clips;
    ASSERT_TRUE(GetClipsFolder(clips));
    // The last name holds the byte 0xE9, which is not valid UTF-8 there; it must come back from
    // the listing byte for byte.
    for (const char* name : {"Greek", "My Clips", "\xE9quations"}) {
        std::string group;
        ASSERT_TRUE(GetClipsFolder(group, name));
    }
    WriteText(clips + "loose.qxc", "file, not a group");
    // A link to a folder counts as a group, unlike the loose file above.
    std::filesystem::create_directory_symlink(clips + "Greek", clips + "Linked");
    ListClipGroups(groups);
    // Directory order is unspecified, hence the sort. std::string compares bytes as unsigned, so
    // the name starting with 0xE9 comes last.
    std::sort(groups.begin(), groups.end());
    EXPECT_EQ(groups, (std::vector<std::string>{"Greek", "Linked", "My Clips", "\xE9quations"}));
}

TEST(Folders, StyleSetsFolderTakesAnExistingChosenFolder) {
    const std::string docs = FreshFolder("styles");
    ScopedEnv d("XDG_DOCUMENTS_DIR", docs);
    const std::string own = docs + "/" + kTail + "StyleSets/";
    const std::string chosen = FreshFolder("chosen");
    const struct {
        bool use;
        std::string overridePath;
        std::string expect;
    } cases[] = {
        {true, chosen, chosen + "/"},
        {true, chosen + "/", chosen + "/"},
        {false, chosen, own},
        {true, chosen + "/missing", own},
        {true, "/t", own},  // two characters or fewer are ignored, even for an existing folder
        {true, "", own},
        {true, docs + std::string("/x\0y", 4), own},  // a NUL byte never reaches the file system
    };
    for (const auto& c : cases) {
        std::string path;
        // An unusable choice is not a failure: the call still returns true and gives the user's
        // own StyleSets folder. A usable choice gets a closing slash if it has none.
        ASSERT_TRUE(GetStyleSetsFolder(path, c.use, c.overridePath)) << c.overridePath;
        EXPECT_EQ(path, c.expect) << c.overridePath;
    }
    EXPECT_TRUE(IsDirectory(own));
}

TEST(Paths, WriteFileReplacingKeepsPermissionsAndLeavesNoTemporary) {
    const std::string dir = FreshFolder("replace");
    const std::string path = dir + "/file.txt";
    ASSERT_TRUE(WriteFileReplacing(path, "one"));
    // The mode differs from what common masks leave, such as 0644, so a replacement that merely
    // created a new file would be noticed.
    std::filesystem::permissions(path, std::filesystem::perms(0640));
    // The explicit length keeps the NUL and what follows it; a plain literal would end after
    // "two".
    ASSERT_TRUE(WriteFileReplacing(path, std::string("two\0bytes", 9)));
    EXPECT_EQ(ReadText(path), std::string("two\0bytes", 9));
    EXPECT_EQ(std::filesystem::status(path).permissions(), std::filesystem::perms(0640));
    // A new file gets the permissions the file-creation mask leaves, as any file the user creates.
    for (const mode_t mask : {mode_t{022}, mode_t{077}}) {
        const mode_t old = umask(mask);
        const std::string fresh = dir + "/fresh" + std::to_string(mask) + ".txt";
        const bool written = WriteFileReplacing(fresh, "new");
        // The mask belongs to the whole process and is put back before the assertion, which would
        // leave the test on failure with the mask still changed.
        umask(old);
        ASSERT_TRUE(written);
        // Mask 022 gives 0644 and mask 077 gives 0600.
        EXPECT_EQ(std::filesystem::status(fresh).permissions(), std::filesystem::perms(0666 & ~mask)) << mask;
        // Removed so that the count at the end sees file.txt alone; a forgotten temporary would
        // make it two.
        std::filesystem::remove(fresh);
    }
    EXPECT_FALSE(WriteFileReplacing(dir + "/missing/file.txt", "x"));
    EXPECT_FALSE(WriteFileReplacing(dir, "x"));  // a folder is never replaced
    EXPECT_TRUE(IsDirectory(dir));
    size_t files = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        (void)e;
        ++files;
    }
    EXPECT_EQ(files, 1u);
}

// A failed write keeps the reason the system gave, for the box that tells the user: real failures (a folder that is
// gone, a path through a file, a folder's own name) and injected ones (a full disk part way through, a folder
// without permission, as root sees none); a write that goes through clears it. The old file stays as it was.
TEST(Paths, AFailedWriteKeepsTheSystemsReason) {
    const std::string dir = FreshFolder("reasons");
    const std::string path = dir + "/file.txt";
    ASSERT_TRUE(WriteFileReplacing(path, "old"));
    EXPECT_EQ(LastWriteError(), 0);
    const struct {
        std::string path;
        int error;
        int newError;  // of WriteFileNew, which never takes a name in use
    } real[] = {
        {dir + "/gone/file.txt", ENOENT, ENOENT},
        {path + "/file.txt", ENOTDIR, ENOTDIR},
        {dir, EISDIR, EEXIST},
    };
    for (const auto& c : real) {
        EXPECT_FALSE(WriteFileReplacing(c.path, "x")) << c.path;
        EXPECT_EQ(LastWriteError(), c.error) << c.path;
        EXPECT_FALSE(WriteFileNew(c.path, "x")) << c.path;
        EXPECT_EQ(LastWriteError(), c.newError) << c.path;
    }
    // Room 0 and room 2 are both too small for the eight bytes of "new text". Whatever the error,
    // the old content must survive, so the target cannot be touched before the new text is written
    // whole.
    for (const size_t room : {size_t{0}, size_t{2}}) {
        for (const int error : {ENOSPC, EACCES, ENOENT, EROFS}) {
            InjectWriteFaultForTests(room, error);
            EXPECT_FALSE(WriteFileReplacing(path, "new text"));
            // The injected fault stays in force until it is switched off; doing so leaves the
            // recorded error alone, as the next check shows.
            InjectWriteFaultForTests(kNoWriteFault);
            EXPECT_EQ(LastWriteError(), error) << room;
            EXPECT_EQ(ReadText(path), "old");
        }
    }
    // Without a stated error the injected failure is a full disk's.
    InjectWriteFaultForTests(3);
    EXPECT_FALSE(WriteFileReplacing(path, "new text"));
    InjectWriteFaultForTests(kNoWriteFault);
    EXPECT_EQ(LastWriteError(), ENOSPC);
    ClearLastWriteError();
    EXPECT_EQ(LastWriteError(), 0);
    // This failure records a reason again after the explicit clear, so the zero below can only
    // come from the successful write.
    EXPECT_FALSE(WriteFileReplacing(dir + "/gone/file.txt", "x"));
    ASSERT_TRUE(WriteFileReplacing(path, "new"));
    EXPECT_EQ(LastWriteError(), 0);
    EXPECT_EQ(ReadText(path), "new");
    size_t files = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        (void)e;
        ++files;
    }
    EXPECT_EQ(files, 1u) << "no temporary is left behind";
}

// The reasons in words: the three the user meets most, each its own; any other in the system's words, as a
// sentence; none for no error.
TEST(Paths, WriteErrorTextSaysWhichReason) {
    EXPECT_EQ(WriteErrorText(ENOSPC), "There is no space left on the disk.");
    EXPECT_EQ(WriteErrorText(EACCES), "There is no permission to write in the folder.");
    EXPECT_EQ(WriteErrorText(ENOENT), "The folder is gone.");
    EXPECT_EQ(WriteErrorText(0), "");
    // EMLINK has no wording of its own. The expected text is built from strerror because the
    // system's words depend on the C library and locale.
    const std::string other = WriteErrorText(EMLINK);
    EXPECT_EQ(other, std::string(std::strerror(EMLINK)) + ".");
}

TEST(Paths, MakeDirectoriesBuildsEveryLevel) {
    const std::string dir = FreshFolder("mkdirs");
    EXPECT_TRUE(MakeDirectories(dir + "/a/b/c"));
    EXPECT_TRUE(IsDirectory(dir + "/a/b/c"));
    // A closing slash and folders that already exist are both fine.
    EXPECT_TRUE(MakeDirectories(dir + "/a/b/c/"));
    WriteText(dir + "/f", "");
    EXPECT_FALSE(MakeDirectories(dir + "/f/g"));
    // Starts as true so that the false below proves the call set it. An existing folder is a
    // success that created nothing, while a plain file of that name is a failure.
    bool created = true;
    EXPECT_TRUE(MakeDirectory(dir + "/a", &created));
    EXPECT_FALSE(created);
    EXPECT_FALSE(MakeDirectory(dir + "/f", &created));
}

TEST(MathMLDtd, WrittenOnceFromTheResourceAndAnExistingFileIsKept) {
    // The Documents folder does not exist yet, so asking for the DTD path also has to build the
    // folders above it.
    const std::string docs = FreshFolder("dtd") + "/Documents";
    ScopedEnv d("XDG_DOCUMENTS_DIR", docs);
    std::string resource;
    ASSERT_TRUE(LoadResourceText(kMathMLDtdResource, resource));

    std::string path = "junk";
    ASSERT_TRUE(GetMathMLDtdPath(path));
    EXPECT_EQ(path, docs + "/" + kTail + "MATHML.DTD");
    EXPECT_EQ(ReadText(path), resource);

    // A second call writes nothing: a changed file stays as it is, whatever its content.
    WriteText(path, "abc");
    std::string again;
    ASSERT_TRUE(GetMathMLDtdPath(again));
    EXPECT_EQ(again, path);
    EXPECT_EQ(ReadText(path), "abc");
    EXPECT_EQ(std::filesystem::file_size(path), 3u);
}

TEST(MathMLDtd, AFailedWriteGivesFalseAndNoFile) {
    const std::string docs = FreshFolder("dtdfail") + "/Documents";
    ScopedEnv d("XDG_DOCUMENTS_DIR", docs);
    std::string folder;
    // The folders are made before the limit is set, so that the DTD write is the step that fails.
    ASSERT_TRUE(GetUserDataFolder(folder));

    // Limit the size of files this process may write, so that the DTD cannot be written whole (a full disk).
    auto* oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    // Only the soft limit is lowered, as a process without privileges could not raise the hard one
    // again. 4096 bytes cannot hold the DTD: its 2117 declarations need over 19000 bytes for their
    // "<!ENTITY " openings alone.
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    std::string path = "junk";
    const bool written = GetMathMLDtdPath(path);
    // Restored before any check, since the limit would also apply to test output sent to a file.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(written);
    EXPECT_EQ(path, "");
    EXPECT_TRUE(std::filesystem::is_empty(folder));  // neither the file nor its temporary

    // Without a user-data folder there is no path either.
    ScopedEnv blocked("XDG_DOCUMENTS_DIR", folder + "MATHML.DTD/x");
    WriteText(folder + "MATHML.DTD", "x");
    ScriptedMessageSink sink;
    ScopedMessageSink useSink(sink);
    path = "junk";
    EXPECT_FALSE(GetMathMLDtdPath(path));
    EXPECT_EQ(path, "");
}

TEST(Resources, TheEntityDtdIsFlatAndUnknownIdsGiveNothing) {
    std::string dtd;
    ASSERT_TRUE(LoadResourceText(kMathMLDtdResource, dtd));
    size_t declarations = 0;
    for (size_t at = dtd.find("<!ENTITY "); at != std::string::npos; at = dtd.find("<!ENTITY ", at + 1)) {
        ++declarations;
    }
    EXPECT_EQ(declarations, 2117u);  // the MathML sets, then the names only the XHTML sets add
    EXPECT_EQ(dtd.find('%'), std::string::npos);  // no parameter entity is declared or used
    EXPECT_NE(dtd.find("W3C"), std::string::npos);
    // The spaces are part of the match, so the padding of the resource's columns must stay as it
    // is.
    EXPECT_NE(dtd.find("<!ENTITY alpha            \"&#x003B1;\" >"), std::string::npos);

    std::string out = "left over";
    // An unknown id must also empty the text left from before, not just return false.
    EXPECT_FALSE(LoadResourceText(1, out));
    EXPECT_EQ(out, "");
}
}  // namespace QX_TEST_FILE
