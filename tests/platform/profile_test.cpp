/*
 * Checks that a Profile keeps named values in an ini-style text file and gives the caller's
 * default for whatever it cannot read. The Profile tests mostly write through one object, then
 * open a second on the same path or compare the raw bytes, so that what they check came from disk
 * and not from memory. The AppProfile tests use the one process-wide profile, whose place follows
 * XDG_CONFIG_HOME: they set that variable first and then call ReloadAppProfile, or values from an
 * earlier folder could still answer. Each test starts in a folder that FreshFolder has emptied.
 */
#include "platform/profile.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <string>

#include "platform/sandbox.h"

namespace QX_TEST_FILE {
namespace {

// Counts the direct entries of a folder, subfolders included but not entered, so a temporary left
// beside the profile shows up as one too many. The folder must exist, since the iterator throws
// otherwise.
size_t CountFiles(const std::string& dir) {
    size_t n = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        (void)entry;
        ++n;
    }
    return n;
}

}  // namespace

TEST(Profile, ValuesReadBackAfterReopeningWithNamesMatchedWithoutCase) {
    const std::string path = FreshFolder("reopen") + "/sub/v8.ini";  // the missing folder is created
    {
        Profile p(path);
        // A write outside a batch reaches the file before it returns, and its result tells whether
        // that worked, so this first one also proves that the missing folder was made.
        EXPECT_TRUE(p.WriteInt("QXSetting", "ralign", 2));
        EXPECT_TRUE(p.WriteInt("QXSetting", "SBound", -5));
        EXPECT_TRUE(p.WriteString("window size", "rect", "0001 0001 1000 0700"));
        EXPECT_TRUE(p.WriteInt("ImpExpOptions", "CompactFormat", 0));
        EXPECT_TRUE(p.WriteInt("qxsetting", "RALIGN", 1));  // the same key
    }
    Profile p(path);
    EXPECT_EQ(p.GetInt("QXSetting", "ralign", 9), 1);
    EXPECT_EQ(p.GetInt("QXSETTING", "sbound", 9), -5);
    EXPECT_EQ(p.GetString("Window Size", "Rect", ""), "0001 0001 1000 0700");
    EXPECT_EQ(p.GetInt("ImpExpOptions", "CompactFormat", 1), 0);
    EXPECT_EQ(p.GetInt("QXSetting", "missing", 42), 42);
    EXPECT_EQ(p.GetString("Nowhere", "rect", "dflt"), "dflt");
    // The file keeps the first spelling of each name, one section after another.
    EXPECT_EQ(ReadText(path),
              "[QXSetting]\nralign=1\nSBound=-5\n\n[window size]\nrect=0001 0001 1000 0700\n\n"
              "[ImpExpOptions]\nCompactFormat=0\n");
}

TEST(Profile, StringsKeysAndSectionsSurviveByteForByte) {
    const std::string path = FreshFolder("bytes") + "/v8.ini";
    // Values that a bare key=value line would damage: outer blanks would be trimmed, a line break
    // would split the entry, and the literal \x41 would read back as an escape unless its
    // backslash is escaped on writing.
    const std::string values[] = {
        "",         " leading",       "trailing ",   "  ",          "a=b=c",      "back\\slash\\",
        "line\nbreak\r\n", "\ttab\t", std::string("\x01\x1f\x7f", 3), "\xE9t\xE9 \x80\xFF", "[not a section]",
        ";not a comment", "#nor this", "\\x41 literally",
    };
    {
        Profile p(path);
        for (size_t i = 0; i < std::size(values); ++i) {
            ASSERT_TRUE(p.WriteString("QXSetting", "k" + std::to_string(i), values[i]));
        }
        // The section name holds ']' and the key holds '=', the characters that end a name, so
        // names need escaping as much as values do.
        ASSERT_TRUE(p.WriteString("odd [section]=;", "key=with ]brackets[ ;#", "v"));
    }
    Profile p(path);
    // Zero skipped lines shows that the reader understood everything the writer produced.
    EXPECT_EQ(p.SkippedLines(), 0u);
    for (size_t i = 0; i < std::size(values); ++i) {
        // The default differs from every stored value, so the empty string at k0 is told apart
        // from a key that was lost.
        EXPECT_EQ(p.GetString("QXSetting", "k" + std::to_string(i), "<default>"), values[i]) << i;
    }
    EXPECT_EQ(p.GetString("odd [section]=;", "key=with ]brackets[ ;#", ""), "v");
}

TEST(Profile, MalformedLinesGiveDefaultsAndGoodLinesStillRead) {
    const std::string path = FreshFolder("bad") + "/v8.ini";
    // The last piece has NUL bytes in it, so its length is given: a plain C string would end at
    // the first NUL. The 13 bytes are the 12 written characters and the literal's own terminator.
    WriteText(path, std::string("orphan=1\n"                 // before any section
                                "[QXSetting\n"                // unterminated section header
                                "lost=2\n"                    // belongs to no section
                                "[QXSetting]\r\n"             // CRLF file
                                "  ralign = 2  \r\n"          // blanks around names and values
                                "noequals\n"
                                "=novalue\n"
                                "bad=\\q escape\n"
                                "cut=\\x4\n"
                                "num1=12abc\n"
                                "num2=99999999999\n"
                                "num3=0x10\n"
                                "num4=1.5\n"
                                "num5=\n"
                                "num6=4294967295\n"
                                "num7=+7\n"
                                "num8=-2147483648\n"
                                "num9=-2147483649\n"
                                "; comment\n"
                                "# comment\n"
                                "bin=\x01\x02\n"
                                "[]\n"
                                "empty=3\n"
                                "[QXSetting]\n"
                                "ralign=1\n") +  // a repeated key: the last one holds
                                std::string("\0\0garbage\0=\n", 13));
    Profile p(path);
    // Both [QXSetting] headers feed the same section, so the later ralign=1 replaces the 2 read
    // from the CRLF line.
    EXPECT_EQ(p.GetInt("QXSetting", "ralign", 0), 1);
    EXPECT_EQ(p.GetInt("QXSetting", "orphan", -1), -1);
    EXPECT_EQ(p.GetInt("QXSetting", "lost", -1), -1);
    // A broken escape discards the whole entry. The caller gets the default, not the part of the
    // text before or after the backslash.
    EXPECT_EQ(p.GetString("QXSetting", "bad", "d"), "d");
    EXPECT_EQ(p.GetString("QXSetting", "cut", "d"), "d");
    // The key under "[]" must not fall into the section that was open before it.
    EXPECT_EQ(p.GetInt("QXSetting", "empty", -1), -1);
    EXPECT_EQ(p.GetString("QXSetting", "bin", ""), "\x01\x02");  // raw control bytes are kept as they stand
    const struct {
        const char* key;
        int32_t expect;
    } numbers[] = {{"num1", -1}, {"num2", -1}, {"num3", -1},         {"num4", -1},     {"num5", -1},
                   {"num6", -1}, {"num7", 7},  {"num8", INT32_MIN}, {"num9", -1}};
    // With -1 as the default, a refused number and one that really reads as -1 look alike. That is
    // why num6 and num2 are asked again below with 5: num6 still gives -1, num2 gives the default.
    for (const auto& n : numbers) {
        EXPECT_EQ(p.GetInt("QXSetting", n.key, -1), n.expect) << n.key;
    }
    EXPECT_EQ(p.GetInt("QXSetting", "num6", 5), -1);  // 0xFFFFFFFF reads as -1, not as the default
    EXPECT_EQ(p.GetInt("QXSetting", "num2", 5), 5);
    // A lower bound, so the test does not fix whether each line under a broken header is counted
    // too.
    EXPECT_GE(p.SkippedLines(), 8u);
}

TEST(Profile, UnreadableOrHugeFilesGiveAnEmptyProfile) {
    const std::string dir = FreshFolder("unreadable");
    std::filesystem::create_directories(dir + "/v8.ini");  // a folder where the file should be
    Profile asDir(dir + "/v8.ini");
    EXPECT_EQ(asDir.GetInt("QXSetting", "x", 3), 3);
    EXPECT_FALSE(asDir.WriteInt("QXSetting", "x", 4));  // cannot replace a folder
    EXPECT_EQ(asDir.GetInt("QXSetting", "x", 3), 4);    // but the value holds for this run
    // The one entry is the v8.ini folder itself.
    EXPECT_EQ(CountFiles(dir), 1u);                     // no temporary left behind

    const std::string huge = dir + "/huge.ini";
    // The comma expression writes the file before resize_file grows it, as resize_file needs an
    // existing file. The result is 17 MiB with a well-formed x=1 at its start, so only the size
    // can be the reason for the default below.
    std::filesystem::resize_file((WriteText(huge, "[QXSetting]\nx=1\n"), huge), 17u << 20);
    Profile big(huge);
    EXPECT_EQ(big.GetInt("QXSetting", "x", 3), 3);

    // An empty path means there is no file: each write reports false, yet the value can be read
    // back from memory.
    Profile memoryOnly("");
    EXPECT_FALSE(memoryOnly.WriteInt("QXSetting", "x", 1));
    EXPECT_EQ(memoryOnly.GetInt("QXSetting", "x", 0), 1);
}

TEST(Profile, AFailedWriteLeavesTheOldFileWhole) {
    const std::string dir = FreshFolder("failwrite");
    const std::string path = dir + "/v8.ini";
    Profile p(path);
    ASSERT_TRUE(p.WriteString("QXSetting", "keep", "me"));
    const std::string before = ReadText(path);

    // Limit the size of files this process may write, so that the temporary cannot be completed.
    auto* oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft one
    // again afterwards. SIGXFSZ has to be ignored by now, because its default action ends the
    // process instead of letting the write fail.
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    // The 10000-byte value cannot fit under the 4096-byte limit. The result is kept and checked
    // only after the limit is lifted, so that the test's own output is not cut off by it.
    const bool written = p.WriteString("QXSetting", "big", std::string(10000, 'x'));
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(written);
    EXPECT_EQ(ReadText(path), before);
    // Only v8.ini remains, so the unfinished temporary was removed.
    EXPECT_EQ(CountFiles(dir), 1u);
    EXPECT_EQ(Profile(path).GetString("QXSetting", "keep", ""), "me");
}

TEST(Profile, BatchWritesOnceAtTheEnd) {
    const std::string path = FreshFolder("batch") + "/v8.ini";
    Profile p(path);
    {
        Profile::Batch batch(p);
        for (int i = 0; i < 61; ++i) {
            // Inside a batch a write returns true although nothing has reached the disk yet, so
            // this result says nothing about the file.
            EXPECT_TRUE(p.WriteInt("ImpExpOptions", "opt" + std::to_string(i), i));
        }
        EXPECT_FALSE(std::filesystem::exists(path));
        {
            Profile::Batch inner(p);
            p.WriteInt("ImpExpOptions", "inner", 1);
        }
        EXPECT_FALSE(std::filesystem::exists(path));  // only the outermost batch writes
    }
    // The batch has ended by now. Reading opt60, the last of the 61 keys, and the key from the
    // nested batch shows that one write carried both.
    Profile reread(path);
    EXPECT_EQ(reread.GetInt("ImpExpOptions", "opt60", -1), 60);
    EXPECT_EQ(reread.GetInt("ImpExpOptions", "inner", -1), 1);
}

TEST(Profile, DeleteKeyAndReload) {
    const std::string path = FreshFolder("delete") + "/v8.ini";
    Profile p(path);
    p.WriteInt("QXSetting", "a", 1);
    p.WriteInt("QXSetting", "b", 2);
    EXPECT_TRUE(p.DeleteKey("qxsetting", "A"));
    EXPECT_FALSE(p.Has("QXSetting", "a"));
    EXPECT_EQ(ReadText(path), "[QXSetting]\nb=2\n");
    p.WriteInt("QXSetting", "a", 3);  // comes back at its old place
    EXPECT_EQ(ReadText(path), "[QXSetting]\na=3\nb=2\n");
    // Changes the file behind the open profile. Reload must drop what is in memory, so a=3, which
    // the new text lacks, has to vanish as well.
    WriteText(path, "[QXSetting]\nb=7\n");
    p.Reload();
    EXPECT_EQ(p.GetInt("QXSetting", "b", 0), 7);
    EXPECT_FALSE(p.Has("QXSetting", "a"));
}

TEST(AppProfile, LivesUnderTheConfigFolderAndServesImportExportOptions) {
    const std::string config = FreshFolder("config");
    ScopedEnv env("XDG_CONFIG_HOME", config);
    EXPECT_EQ(GetProfilePath(), config + "/Quintalex Equation Editor/v8.ini");
    // The process-wide profile may still hold what another test loaded, so it is read again once
    // the variable points to the empty folder.
    ReloadAppProfile();
    Profile& profile = AppProfile();
    // Without the section, the caller's defaults.
    EXPECT_EQ(GetImpExpOption("CompactFormat", 1), 1);
    EXPECT_EQ(GetImpExpOption("UseDefaultPathStyleSet", 0), 0);
    EXPECT_EQ(GetImpExpOption("DefaultPathStyleSet", "/docs/"), "/docs/");

    ASSERT_TRUE(profile.WriteInt("ImpExpOptions", "CompactFormat", 0));
    ASSERT_TRUE(profile.WriteString("ImpExpOptions", "DefaultPathStyleSet", "/styles"));
    EXPECT_EQ(GetImpExpOption("compactformat", 1), 0);
    EXPECT_EQ(GetImpExpOption("DefaultPathStyleSet", ""), "/styles");
    EXPECT_EQ(GetImpExpOption("DefaultPathStyleSet", 5), 5);  // text is not a number: the default

    // A reload keeps references valid and reads what is on disk.
    WriteText(GetProfilePath(), "[ImpExpOptions]\nCompactFormat=1\n");
    ReloadAppProfile();
    // Callers may keep the reference from AppProfile across a reload, because the object is
    // refilled in place and not replaced.
    EXPECT_EQ(&AppProfile(), &profile);
    EXPECT_EQ(GetImpExpOption("CompactFormat", 0), 1);

    // Relative configuration folders are not trusted: the home folder's .config is used instead.
    ScopedEnv relative("XDG_CONFIG_HOME", "relative/dir");
    // The inner override ends before the outer one, as locals are destroyed in reverse order, so
    // the variable steps back through both earlier states.
    EXPECT_EQ(GetProfilePath(), std::string(std::getenv("HOME")) + "/.config/Quintalex Equation Editor/v8.ini");
}

TEST(AppProfile, ExchangeSettingsAreReadAtEachCall) {
    const std::string config = FreshFolder("exchange");
    ScopedEnv env("XDG_CONFIG_HOME", config);
    ReloadAppProfile();
    // The folder is empty, so these are the built-in defaults: 100, 200 and off.
    EXPECT_EQ(GetCopyRate(), 100);
    EXPECT_EQ(GetExportRate(), 200);
    EXPECT_EQ(IsAutoRecoverEnabled(), 0);
    Profile& profile = AppProfile();
    ASSERT_TRUE(profile.WriteInt("QXSetting", "CopyRate", 150));
    ASSERT_TRUE(profile.WriteInt("QXSetting", "ExportRate", 400));
    ASSERT_TRUE(profile.WriteInt("QXSetting", "CheckAutoRecover2", 1));
    // No reload comes between the write and this call, so a value cached by the getter would fail
    // here.
    EXPECT_EQ(GetCopyRate(), 150);
    EXPECT_EQ(GetExportRate(), 400);
    EXPECT_EQ(IsAutoRecoverEnabled(), 1);
    ASSERT_TRUE(profile.WriteString("QXSetting", "CopyRate", "fast"));
    // The earlier 150 was overwritten by the text, and the getter falls back to its default, not
    // to the last good number.
    EXPECT_EQ(GetCopyRate(), 100);  // not a number: the default
}
}  // namespace QX_TEST_FILE
