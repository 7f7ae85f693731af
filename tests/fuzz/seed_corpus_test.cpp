// The fuzz targets' stored inputs: fuzz/targets.tsv and kTargets name the same targets; every seed is one its
// reader accepts, and together the QXF seeds hold every template number and every element word; every stored crash
// input (tests/data/fuzz/regressions/<target>/) runs through its target cleanly.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz/fuzz_targets.h"
#include "model/element.h"

extern int yynerrs;  // the TeX-dialect parser's count of syntax errors

namespace QX_TEST_FILE {
namespace {

namespace fs = std::filesystem;

// Seeds lie in a folder named after their target directly below this root. FilesIn gives an empty
// list for a folder that does not exist, so a loop over seeds passes without a single check then;
// the target table test below catches that for each entry of kTargets.
const fs::path kFuzzData = fs::path(QX_TEST_DATA_DIR) / "fuzz";

// Reads in binary mode so that NUL bytes and line ends reach the reader under test unchanged. A
// file that cannot be opened gives an empty string rather than an error, and the caller's own
// check has to notice it.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The files of a folder in name order; none when it does not exist.
std::vector<fs::path> FilesIn(const fs::path& folder) {
    std::vector<fs::path> files;
    if (fs::is_directory(folder)) {
        for (const auto& entry : fs::directory_iterator(folder)) {
            if (entry.is_regular_file()) {
                files.push_back(entry.path());
            }
        }
    }
    // The directory iterator promises no order, so the sort keeps the order of runs and failure
    // messages the same on each machine.
    std::sort(files.begin(), files.end());
    return files;
}

// Compares two sets, so the order of the entries and repeated names make no difference, while a
// target present on one side alone fails the last line.
TEST(FuzzSeeds, TargetTableAndTargetListAgree) {
    // The table lies in the source tree, two levels above the test data folder. Without the check
    // on the stream, an unreadable table would show up as a list of names that disagree.
    std::ifstream list(fs::path(QX_TEST_DATA_DIR) / "../../fuzz/targets.tsv");
    ASSERT_TRUE(list.good());
    std::set<std::string> listed;
    for (std::string line; std::getline(list, line);) {
        if (!line.empty() && line[0] != '#') {
            // The name is the text before the first tab. A line without a tab counts as a name in
            // full, since find then returns npos and substr takes the whole line.
            listed.insert(line.substr(0, line.find('\t')));
        }
    }
    std::set<std::string> built;
    for (const qxfuzz::Target& target : qxfuzz::kTargets) {
        built.insert(std::string(target.name));
        EXPECT_FALSE(FilesIn(kFuzzData / target.name).empty()) << target.name << " has no seeds";
    }
    EXPECT_EQ(listed, built);
}

TEST(FuzzSeeds, EditorSeedsReadAndHoldEveryTemplateAndElement) {
    std::string written;
    for (const fs::path& seed : FilesIn(kFuzzData / "qxf")) {
        std::string back;
        EXPECT_TRUE(qxfuzz::EditorRead(ReadBytes(seed), &back)) << seed;
        EXPECT_TRUE(qxfuzz::EditorOpen(ReadBytes(seed))) << seed;
        written += back;
    }
    // What the reader built and the writer wrote again, so a seed the reader skips in part counts for nothing.
    std::set<int> templates;
    // Matches \T( and \T[...]( followed by digits. Group 1 is the optional bracket part and group
    // 2 the number, so both \T(57 and \T[x](57 give 57.
    const std::regex templateWord(R"(\\T(\[[^\]]*\])?\((\d+))");
    for (std::sregex_iterator it(written.begin(), written.end(), templateWord), end; it != end; ++it) {
        templates.insert(std::stoi((*it)[2].str()));
    }
    // Template numbers run from 0 to kTemplateHandlerCount - 1. Raising the count therefore calls
    // for a seed that holds the new number and survives the reader and writer.
    for (int number = 0; number < static_cast<int>(kTemplateHandlerCount); ++number) {
        EXPECT_TRUE(templates.count(number) == 1) << "no seed holds template " << number;
    }
    for (const char* word : {"\\B", "\\C", "\\S", "\\A", "\\u", "\\W", "\\SP", "\\MS", "\\MSA", "\\MSD", "\\MSH",
                             "\\HF", "\\VP", "\\HP", "\\L", "\\I", "\\VS", "\\V", "\\M", "\\R", "\\LS"}) {
        // The word already starts with one backslash; the one put before it makes the pair an
        // escaped backslash in the pattern. The lookahead refuses a following letter, so \SP does
        // not pass for \S, nor \MSA for \MS.
        const std::regex element(std::string("\\") + word + "(?![A-Za-z])");
        EXPECT_TRUE(std::regex_search(written, element)) << "no seed holds " << word;
    }
}

TEST(FuzzSeeds, ConverterSeedsReadInEveryVariant) {
    const std::vector<fs::path> seeds = FilesIn(kFuzzData / "qxf_convert");
    for (const fs::path& seed : seeds) {
        const std::string text = ReadBytes(seed);
        for (QxfVariant variant : qxfuzz::kVariants) {
            EXPECT_TRUE(qxfuzz::ConvertRead(text, variant)) << seed << " variant " << static_cast<int>(variant);
        }
    }
}

TEST(FuzzSeeds, MathMLSeedsConvertAndOpen) {
    for (const fs::path& seed : FilesIn(kFuzzData / "mathml")) {
        const qxfuzz::MathMLOutcome outcome = qxfuzz::MathMLRead(ReadBytes(seed));
        EXPECT_TRUE(outcome.Converted && outcome.Opened && !outcome.Refused) << seed;
    }
}

TEST(FuzzSeeds, LatexSeedsConvertOrHandBack) {
    for (const fs::path& seed : FilesIn(kFuzzData / "latex")) {
        const qxfuzz::LatexOutcome outcome = qxfuzz::LatexRead(ReadBytes(seed));
        // Two results are good: converted and opened, or handed back. A seed that converted but
        // did not open fails unless it was handed back, and a fault fails in either case.
        EXPECT_TRUE((outcome.Converted && outcome.Opened) || outcome.HandedBack) << seed;
        EXPECT_FALSE(outcome.Fault) << seed;
    }
}

TEST(FuzzSeeds, ContainerSeedsUnpack) {
    for (const fs::path& seed : FilesIn(kFuzzData / "qxzip")) {
        std::string payload;
        EXPECT_TRUE(qxfuzz::ZipRead(ReadBytes(seed), &payload)) << seed;
    }
}

TEST(FuzzSeeds, FontNameSeedsGiveFaces) {
    for (const fs::path& seed : FilesIn(kFuzzData / "fontname")) {
        cepsf_fontname names;
        const std::string ext = seed.extension().string();
        // The extension picks the reader, and what is neither .ttc nor .otf goes to ReadTtf. The
        // comparison is case-sensitive, so a seed named .OTF would be read as TrueType. The
        // readers take the path, not the bytes.
        const bool read = ext == ".ttc" ? names.ReadTtc(seed.string())
                                        : (ext == ".otf" ? names.ReadOtf(seed.string()) : names.ReadTtf(seed.string()));
        EXPECT_TRUE(read) << seed;
        EXPECT_GE(names.GetFaceCount(), 1u) << seed;
    }
}

TEST(FuzzSeeds, TexDialectSeedsParseWithoutSyntaxErrors) {
    for (const fs::path& seed : FilesIn(kFuzzData / "texdialect")) {
        // The target's own entry runs first. The text is then parsed a second time straight
        // through yy_input and tex_import, because yynerrs is asked for as well: a true result
        // alone does not count as a parse without syntax errors.
        EXPECT_TRUE(qxfuzz::TexDialectRead(ReadBytes(seed))) << seed;
        const std::string text = ReadBytes(seed);
        yy_input.Assign(text.data(), text.size());
        EXPECT_TRUE(tex_import()) << seed;
        EXPECT_EQ(yynerrs, 0) << seed;
    }
}

TEST(FuzzSeeds, MathTypeSeedsImport) {
    for (const fs::path& seed : FilesIn(kFuzzData / "mtef-direct")) {
        const qxfuzz::MtefDirectOutcome outcome = qxfuzz::MtefDirectRead(ReadBytes(seed));
        EXPECT_GE(outcome.Imported, 1) << seed << ": " << MtefState().failure;
        EXPECT_FALSE(outcome.Unloadable) << seed;
    }
}

TEST(FuzzSeeds, SvgSeedsCarryEquationsTheEditorReads) {
    for (const fs::path& seed : FilesIn(kFuzzData / "svg")) {
        std::string data;
        // Each stage feeds the next: the text found in the SVG is decoded to bytes, the bytes are
        // unpacked, and the payload goes to the editor's reader. The ASSERT forms end the whole
        // test at the first seed whose stage fails, as the later stages would have nothing to work
        // on.
        ASSERT_TRUE(svg_read_qxfdata(ReadBytes(seed), data)) << seed;
        const std::vector<uint8_t> packed = DecodeQXFData(data);
        std::string payload;
        // The view borrows the bytes of packed without copying them and carries their length, so
        // NUL bytes do not cut the container short.
        ASSERT_TRUE(qxfuzz::ZipRead(std::string_view(reinterpret_cast<const char*>(packed.data()), packed.size()),
                                    &payload))
            << seed;
        EXPECT_TRUE(qxfuzz::EditorRead(payload)) << seed;
    }
}

TEST(FuzzSeeds, MetafileSeedsCarryEquationsTheEditorReads) {
    const std::vector<fs::path> seeds = FilesIn(kFuzzData / "metafile");
    ASSERT_FALSE(seeds.empty());
    for (const fs::path& seed : seeds) {
        const std::string bytes = ReadBytes(seed);
        // The three parsers are tried in turn, enhanced, plain and placeable, and a later one runs
        // when those before it gave nothing.
        std::optional<EnhMetafile> metafile = ParseEnhMetafile(bytes);
        if (!metafile) {
            metafile = ParsePlainWmf(bytes);
        }
        if (!metafile) {
            metafile = ParsePlaceableWmf(bytes);
        }
        ASSERT_TRUE(metafile.has_value()) << seed;
        const MetafileCapture capture = ScanMetafileComments(*metafile);
        // The container starts 13 bytes into the captured comment data. The size check keeps
        // substr(13) in range, as a shorter string would make it throw, and also makes sure that
        // at least one byte is left to unpack.
        ASSERT_GT(capture.equation.size(), 13u) << seed;
        std::string payload;
        ASSERT_TRUE(qxfuzz::ZipRead(std::string_view(capture.equation).substr(13), &payload)) << seed;
        EXPECT_TRUE(qxfuzz::EditorRead(payload)) << seed;
    }
}

TEST(FuzzSeeds, EpsSeedsCarryEquationsTheEditorReads) {
    const std::vector<fs::path> seeds = FilesIn(kFuzzData / "eps");
    EXPECT_GE(seeds.size(), 3u);
    for (const fs::path& seed : seeds) {
        std::string loaded;
        std::string error;
        // The callback keeps the text it is given and returns the editor's verdict on it. A
        // non-empty loaded afterwards shows that the callback was reached with an equation.
        EXPECT_TRUE(ReadEpsFile(seed.string(), true, [&](const std::string& qxf) {
            loaded = qxf;
            return qxfuzz::EditorRead(qxf);
        }, error)) << seed << ": " << error;
        EXPECT_FALSE(loaded.empty()) << seed;
    }
}

TEST(FuzzSeeds, MathTypeReaderSeedsConvert) {
    const std::vector<fs::path> seeds = FilesIn(kFuzzData / "mtef");
    EXPECT_GE(seeds.size(), 4u);
    for (const fs::path& seed : seeds) {
        const qxfuzz::MathTypeOutcome outcome = qxfuzz::MathTypeRead(ReadBytes(seed));
        EXPECT_TRUE(outcome.Converted && outcome.Opened) << seed;
    }
}

TEST(FuzzRegression, StoredCrashInputsRunThroughTheirTargetCleanly) {
    size_t inputs = 0;
    for (const qxfuzz::Target& target : qxfuzz::kTargets) {
        for (const fs::path& input : FilesIn(kFuzzData / "regressions" / target.name)) {
            SCOPED_TRACE(input.string());
            // The result is not looked at: the test is that run comes back without a crash or an
            // exception. The trace names the input in failures reported from inside.
            target.run(ReadBytes(input));
            ++inputs;
        }
    }
    // Guards against a moved or renamed folder, with which the loops would find nothing and the
    // test would pass.
    EXPECT_GT(inputs, 0u);
}

TEST(FuzzSeeds, AsciiMathSeedsConvertAndOpen) {
    for (const fs::path& seed : FilesIn(kFuzzData / "asciimath")) {
        const qxfuzz::AsciiMathOutcome outcome = qxfuzz::AsciiMathRead(ReadBytes(seed));
        EXPECT_TRUE(outcome.Converted && outcome.Opened && !outcome.Unrecorded) << seed;
    }
}

TEST(FuzzSeeds, SpeechSeedsConvertAndOpen) {
    for (const fs::path& seed : FilesIn(kFuzzData / "speech")) {
        const qxfuzz::SpeechOutcome outcome = qxfuzz::SpeechRead(ReadBytes(seed));
        EXPECT_TRUE(outcome.Converted && outcome.Opened && !outcome.Unrecorded) << seed;
    }
}

TEST(FuzzSeeds, DataObjectSeedsGiveEquationsTheEditorReads) {
    const std::vector<fs::path> seeds = FilesIn(kFuzzData / "dataobject");
    EXPECT_GE(seeds.size(), 3u);
    for (const fs::path& seed : seeds) {
        const std::string bytes = ReadBytes(seed);
        const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
        CDataObjectTranslator translator;
        std::string qxf;
        // The native text is tried when the MathType extraction returns false. Both write into
        // qxf, so the editor check below works on whichever succeeded.
        EXPECT_TRUE(translator.ExtractMathType(data, bytes.size(), qxf) ||
                    translator.ExtractNativeText(data, bytes.size(), qxf))
            << seed;
        EXPECT_TRUE(qxfuzz::EditorRead(qxf)) << seed;
    }
}

}  // namespace
}  // namespace QX_TEST_FILE
