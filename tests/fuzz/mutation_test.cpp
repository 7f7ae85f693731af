// Bounded, repeatable mutation runs over the untrusted-input readers: a fixed seed turns the stored QXF fixtures
// (and a few template-heavy contents) into a few thousand damaged texts and containers. Every one must read or be
// refused cleanly under the sanitizers; what the editor accepts must write back into a text it accepts again, and a
// container must give back exactly what was packed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz/fuzz_targets.h"
#include "mtef/mtef_builder.h"

namespace QX_TEST_FILE {
namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in.good()) << path;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string WithContent(const std::string& header, const std::string& content) {
    const size_t at = header.find("\\CONTENT");
    return header.substr(0, at) + "\\CONTENT\r{\r" + content + "\r}\r";
}

// Contents beyond what the fixtures hold: templates of every shape, matrices, scripts, nested boxes.
const char* const kContents[] = {
    "\\B{\\T(1){\\B{\\C(x)}\\V[,,,2](3)}\\T(3){\\B{\\C(a)}\\B{\\C(b)}\\V(15)}}",
    "\\B{\\T(7){\\B{\\C(d)}\\B{\\C(n)}\\V(0)}\\T(16){\\B{\\C(i)}}\\T(51){}\\C(z)}",
    "\\B{\\T(58){\\B{\\C(x)}\\V[,,,,,,,2](0)}\\T(5){\\B{\\C(a)}\\B{\\C(b)}\\V(7)}}",
    "\\B{\\M(2,2){\\B{\\C(a)}\\B{\\C(b)}\\B{\\C(c)}\\B{\\C(d)}}}",
    "\\B{\\R(2,1){\\B{\\C(p)}\\B{\\C(q)}}\\R(1,1){\\B{\\C(r)}}}",
    "\\B{\\T(20,1){\\B{\\C(x)}\\B{\\C(2)}}\\T(21,1){\\B{\\C(y)}\\B{\\C(i)}\\B{\\C(j)}}}",
    "\\B{\\T(10,0){\\B{\\T(11,0){\\B{\\C(z)}\\V(40)\\V(41)}}\\V(91)\\V(93)}}",
    "\\B{\\HP{\\B{\\C(a)}}\\VP{\\B{\\C(b)}}\\A(2,12){\\C(f)}\\u(8734,233)\\W(ab)\\S(57,81)}",
};

// Pieces a mutation splices in: syntax bytes, element words and extreme numbers.
const char* const kPieces[] = {
    "\\",  "{",   "}",    "(",    ")",          "[",           "]",          ",",         "&",   "|",
    "#",   "\\B", "\\T",  "\\C",  "\\V",        "\\M",         "\\R",        "\\S",       "\\A", "\\LS",
    "\\u", "\\W", "\\HP", "\\VP", "\\I",        "\\L",         "\\CONTENT",  "\\SETTING", "\r",  "-1",
    "0",   "65535", "4294967295", "-2147483648", "99999999999999999999", "1e308", "nan",  "\x80", "\xff", "",
};

// A small generator with the same output on every platform.
class Rng {
public:
    explicit Rng(uint64_t seed) : state_(seed) {}
    uint64_t Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        return state_;
    }
    size_t Below(size_t n) { return n == 0 ? 0 : static_cast<size_t>(Next() % n); }

private:
    uint64_t state_;
};

// Pieces of MathML a mutation splices in: markup, declarations, entity references and encodings.
const char* const kMathMLPieces[] = {
    "<",        ">",          "/>",       "</",          "<mrow>",       "</mrow>",    "<math>",      "</math>",
    "<mi>",     "<mo>",       "&alpha;",  "&sum;",       "&undefined;",  "&#x0;",      "&#x1D504;",   "\"",
    "'",        "<!--",       "-->",      "<![CDATA[",   "]]>",          "<?xml ",     "?>",          "<!DOCTYPE math [",
    "]>",       "<!ENTITY e \"<mrow>&e;</mrow>\">", "<!ENTITY f SYSTEM \"/etc/hostname\">", "&f;",
    "<annotation encoding=\"Quintalex\">", "<semantics>", "<merror>", "m:",  "xmlns:m=\"u\"", "\xEF\xBB\xBF",
    "\xE9",    "\xFF",      "",
};

// Pieces of the TeX dialect a mutation splices in: delimiters, scripts, line breaks, keywords, definitions, long runs.
const char* const kTexPieces[] = {
    "$",       "$$",        "{",        "}",          "^",         "_",          "&",        "'",
    "\\\\",    "\\cr",      "\\",       "%",          "\\left(",   "\\right)",  "\\left.",  "\\right.",
    "\\frac",  "\\over",    "\\sqrt[",  "]",          "\\root",    "\\of",      "\\int",    "\\!",
    "\\sum",   "\\limits",  "\\above",  "\\size",     "\\font\\q=\"Q\"", "\\q", "\\alpha", "\\sin",
    "\\hat",   "\\matrix",  "\\cases",  "\\abovewithdelims", "\\mathstyle", "\\eqleft", "\\xiiiint", "\x82",
    "\xff\xfe", "99999999999", "\\def",   "\\Vert",     "",
};

std::string Mutate(const std::vector<std::string>& seeds, Rng& rng,
                   const char* const* pieces = kPieces, size_t pieceCount = std::size(kPieces)) {
    std::string text = seeds[rng.Below(seeds.size())];
    const size_t steps = 1 + rng.Below(4);
    for (size_t s = 0; s < steps; ++s) {
        const size_t at = rng.Below(text.size() + 1);
        switch (rng.Below(7)) {
        case 0:  // flip a byte
            if (at < text.size()) {
                text[at] = static_cast<char>(text[at] ^ (1u << rng.Below(8)));
            }
            break;
        case 1:  // cut a range
            text.erase(at, rng.Below(64));
            break;
        case 2:  // splice in a piece
            text.insert(at, pieces[rng.Below(pieceCount)]);
            break;
        case 3: {  // repeat a range
            const std::string range = text.substr(at, rng.Below(48));
            for (size_t n = rng.Below(6); n > 0; --n) {
                text.insert(at, range);
            }
            break;
        }
        case 4:  // cut the tail
            text.resize(at);
            break;
        case 5: {  // a range of another seed
            const std::string& other = seeds[rng.Below(seeds.size())];
            const size_t from = rng.Below(other.size());
            text.insert(at, other.substr(from, rng.Below(96)));
            break;
        }
        default: {  // a digit run replaced by an extreme number
            size_t d = text.find_first_of("0123456789", at);
            if (d != std::string::npos) {
                size_t end = text.find_first_not_of("0123456789", d);
                text.replace(d, (end == std::string::npos ? text.size() : end) - d, kPieces[29 + rng.Below(8)]);
            }
            break;
        }
        }
    }
    return text;
}

std::vector<std::string> EditorSeeds() {
    const std::string data = QX_TEST_DATA_DIR;
    const std::string document = ReadFile(data + "/qxf/document.qxf");
    std::vector<std::string> seeds = {document, ReadFile(data + "/qxf/content/every_element.qxf")};
    for (const char* content : kContents) {
        seeds.push_back(WithContent(document, content));
    }
    return seeds;
}

std::vector<std::string> ConverterSeeds() {
    const std::string data = QX_TEST_DATA_DIR;
    const std::string compact = ReadFile(data + "/convert_export/header_compact.qxf");
    std::vector<std::string> seeds = {compact};
    for (const char* content : kContents) {
        seeds.push_back(WithContent(compact, content));
    }
    return seeds;
}

TEST(MutationRun, EditorReaderSurvivesDamagedTextsAndWritesBackReadableText) {
    const std::vector<std::string> seeds = EditorSeeds();
    // The stored documents read; the extra contents only serve as material for the mutations.
    EXPECT_TRUE(qxfuzz::EditorRead(seeds[0]));
    EXPECT_TRUE(qxfuzz::EditorRead(seeds[1]));
    Rng rng(0x51F0C0DEull);
    int accepted = 0;
    constexpr int kRuns = 2500;
    for (int i = 0; i < kRuns; ++i) {
        const std::string text = Mutate(seeds, rng);
        std::string written;
        if (qxfuzz::EditorRead(text, &written)) {
            ++accepted;
            EXPECT_TRUE(qxfuzz::EditorRead(written)) << "run " << i << ": written text refused";
        }
    }
    // Both outcomes occur: the damage is neither always fatal nor always harmless.
    EXPECT_GT(accepted, kRuns / 20);
    EXPECT_LT(accepted, kRuns);
}

TEST(MutationRun, ConverterParsersSurviveDamagedTexts) {
    const std::vector<std::string> seeds = ConverterSeeds();
    for (size_t i = 0; i < seeds.size(); ++i) {
        for (QxfVariant variant : qxfuzz::kVariants) {
            EXPECT_TRUE(qxfuzz::ConvertRead(seeds[i], variant)) << "seed " << i << " variant " << static_cast<int>(variant);
        }
    }
    Rng rng(0xC0417E47ull);
    int accepted = 0;
    constexpr int kRuns = 3000;
    for (int i = 0; i < kRuns; ++i) {
        const std::string text = Mutate(seeds, rng);
        if (qxfuzz::ConvertRead(text, qxfuzz::kVariants[i % 4])) {
            ++accepted;
        }
    }
    EXPECT_GT(accepted, kRuns / 20);
    EXPECT_LT(accepted, kRuns);
}

// The MathML reader on damaged texts: each is read or refused with a recorded error, and every QXF text it writes
// opens in the editor's reader.
TEST(MutationRun, MathMLReaderReadsOrRefusesDamagedTexts) {
    std::vector<std::string> seeds;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(QX_TEST_DATA_DIR) + "/convert_import/seeds")) {
        seeds.push_back(ReadFile(entry.path().string()));
    }
    std::sort(seeds.begin(), seeds.end());
    ASSERT_GE(seeds.size(), 4u);
    for (size_t i = 0; i < seeds.size(); ++i) {
        const qxfuzz::MathMLOutcome outcome = qxfuzz::MathMLRead(seeds[i]);
        EXPECT_TRUE(outcome.Converted && outcome.Opened) << "seed " << i;
    }
    Rng rng(0x3A7A3A71ull);
    int converted = 0;
    int refused = 0;
    constexpr int kRuns = 2500;
    for (int i = 0; i < kRuns; ++i) {
        const std::string text = Mutate(seeds, rng, kMathMLPieces, std::size(kMathMLPieces));
        const qxfuzz::MathMLOutcome outcome = qxfuzz::MathMLRead(text);
        EXPECT_FALSE(outcome.Unrecorded) << "run " << i << ": a failure without an error";
        if (outcome.Converted) {
            ++converted;
            EXPECT_TRUE(outcome.Opened) << "run " << i << ": the editor refuses the QXF text";
        }
        refused += outcome.Refused ? 1 : 0;
    }
    EXPECT_GT(converted, kRuns / 20);
    EXPECT_GT(refused, kRuns / 20);
}

// Pieces of LaTeX a mutation splices in: delimiters, braces, scripts, commands and characters of several lengths.
const char* const kLatexPieces[] = {
    "$",     "$$",     "\\[",    "\\]",     "{",       "}",        "^",      "_",       "\\",     "%",
    "\n",    "\r\n",   " ",      "#",       "&",       "\\int",    "\\sum",  "\\alpha", "\\frac", "\\limits",
    "\\left(", "\\right)", "\\over", "\\cr",    "\\kern",  "\\mathop", "\\verb|", "<math>",  "\xC3\xA9", "\xE4\xB8\xAD",
    "\xF0\x9F\x98\x80", "\x80", "\xEF\xBB\xBF", "\\begin{array}", "\\end{array}", "",
    "\\sqrt[", "]", "\\\\", "\\hline", "\\begin{pmatrix}", "\\end{pmatrix}", "\\color[rgb]", "\\displaystyle",
    "\\left.", "\\right.", "\\stackrel", "\\rlap", "\\oalign", "\\crcr", "\\raise", "\\bar",
};

// The LaTeX reader on damaged texts: each is read, handed back or refused with a recorded error, and every QXF
// text it writes opens in the editor's reader.
TEST(MutationRun, LatexReaderReadsOrRefusesDamagedTexts) {
    std::vector<std::string> seeds;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(QX_TEST_DATA_DIR) + "/fuzz/latex")) {
        seeds.push_back(ReadFile(entry.path().string()));
    }
    std::sort(seeds.begin(), seeds.end());
    ASSERT_GE(seeds.size(), 4u);
    Rng rng(0x1A7E5EEDull);
    int converted = 0;
    int refused = 0;
    constexpr int kRuns = 1500;
    for (int i = 0; i < kRuns; ++i) {
        const std::string text = Mutate(seeds, rng, kLatexPieces, std::size(kLatexPieces));
        const qxfuzz::LatexOutcome outcome = qxfuzz::LatexRead(text);
        EXPECT_FALSE(outcome.Fault) << "run " << i << ": " << text;
        if (outcome.Converted) {
            ++converted;
            EXPECT_TRUE(outcome.Opened) << "run " << i << ": the editor refuses the QXF text of " << text;
        }
        refused += outcome.Refused ? 1 : 0;
    }
    EXPECT_GT(converted, kRuns / 20);
    EXPECT_GT(refused, kRuns / 50);
}

// The TeX-dialect reader on damaged texts: each is read or refused cleanly, with and without nodes being built,
// the caller's text comes back unchanged, and an equation tree built from an accepted text writes QXF text that
// the editor's reader reads back (TexDialectRead stops the run otherwise).
TEST(MutationRun, TexDialectReaderReadsOrRefusesDamagedTexts) {
    std::vector<std::string> seeds;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(QX_TEST_DATA_DIR) + "/fuzz/texdialect")) {
        seeds.push_back(ReadFile(entry.path().string()));
    }
    std::sort(seeds.begin(), seeds.end());
    ASSERT_GE(seeds.size(), 4u);
    for (size_t i = 0; i < seeds.size(); ++i) {
        EXPECT_TRUE(qxfuzz::TexDialectRead(seeds[i])) << "seed " << i;
    }
    // Long runs and deep nesting as material too.
    seeds.push_back("$$" + std::string(400, 'a') + "\\\\" + std::string(300, 'b') + "$$");
    seeds.push_back("$$" + std::string(190, '{') + "x" + std::string(190, '}') + "$$");
    Rng rng(0x7E8D1A1Eull);
    int accepted = 0;
    constexpr int kRuns = 3000;
    for (int i = 0; i < kRuns; ++i) {
        const std::string text = Mutate(seeds, rng, kTexPieces, std::size(kTexPieces));
        accepted += qxfuzz::TexDialectRead(text) ? 1 : 0;
    }
    EXPECT_GT(accepted, kRuns / 20);
    EXPECT_LT(accepted, kRuns);
}

// Pieces of MTEF a mutation splices in: record tags with and without options, extreme counts and selectors,
// the comment-line marker and the text form's end.
const char* const kMtefPieces[] = {
    "\x01", "\x11", "\x91", "\x21", "\x02", "\x22", "\x03", "\x04", "\x05", "\x06", "\x07", "\x08",
    "\x09", "\x0A", "\x0E", "\x0F", "\x80", "\x7F", "\xFF", "\x96(", "\x96\xF2", "\x03\x30\x0B\x01",
    "\x05\x01\x01\x20\x20", "\x06\x02", "\x08\x01\x01", "%MTEF!\r\n%", "\r\n%", "!", "daaa", "",
};

// The direct MathType import over the MTEF seeds and damaged copies of them, binary and in the text form: each
// gives a text the editor's reader opens, or false with nothing written.
TEST(MutationRun, DirectMathTypeImportGivesLoadableTextOrFalse) {
    std::vector<std::string> seeds;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(QX_TEST_DATA_DIR) + "/fuzz/mtef-direct")) {
        seeds.push_back(ReadFile(entry.path().string()));
    }
    std::sort(seeds.begin(), seeds.end());
    ASSERT_GE(seeds.size(), 4u);
    // The text form of every binary seed joins them, so damage reaches the 6-bit decoding as well.
    const size_t binaries = seeds.size();
    for (size_t i = 0; i < binaries; ++i) {
        seeds.push_back(MtefTextForm(seeds[i]));
    }
    for (const std::string& seed : seeds) {
        EXPECT_FALSE(qxfuzz::MtefDirectRead(seed).Unloadable);
    }
    Rng rng(0x4D7E3F00ull);
    int imported = 0;
    constexpr int kRuns = 2000;
    for (int i = 0; i < kRuns; ++i) {
        const std::string bytes = Mutate(seeds, rng, kMtefPieces, std::size(kMtefPieces));
        const qxfuzz::MtefDirectOutcome outcome = qxfuzz::MtefDirectRead(bytes);
        EXPECT_FALSE(outcome.Unloadable) << "run " << i;
        imported += outcome.Imported > 0 ? 1 : 0;
    }
    EXPECT_GT(imported, kRuns / 20);
    EXPECT_LT(imported, kRuns);
}

// Pieces of MathType data a mutation splices in: MTEF 5 record tags and option bytes, MTEF 3 tags and template
// variations, counts and lengths at their extremes, carrier markers and the text form's characters.
const char* const kMathTypePieces[] = {
    "\x01", "\x02", "\x03", "\x04", "\x05", "\x06", "\x07", "\x08", "\x09", "\x0E", "\x0F", "\x10",
    "\x11", "\x12", "\x13", "\x64", "\x7F", "\x80", "\xFF", "\x80\x80", "\xFF\xFF", "\x05\x01\x00\x06",
    "\x03\x01\x01\x03", "\x22", "\x86", "\x0B", "\x1F", "\x30",
    "MATH", "MathTypeUU", "MathType!MTEF!", "MathType@MTEF@", "!", "@", "\n", "daaa", "",
};

// The MathType reader over its carrier and record seeds and damaged copies of them: each gives a text the
// editor's reader opens, or false with an error recorded and the output untouched.
TEST(MutationRun, MathTypeReaderGivesLoadableTextOrARecordedError) {
    std::vector<std::string> seeds;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(QX_TEST_DATA_DIR) + "/fuzz/mtef")) {
        seeds.push_back(ReadFile(entry.path().string()));
    }
    std::sort(seeds.begin(), seeds.end());
    ASSERT_GE(seeds.size(), 4u);
    for (const std::string& seed : seeds) {
        const qxfuzz::MathTypeOutcome outcome = qxfuzz::MathTypeRead(seed);
        EXPECT_TRUE(outcome.Converted && outcome.Opened) << CMlError::Instance().GetDetail();
    }
    Rng rng(0x4D54454Full);
    int converted = 0;
    constexpr int kRuns = 2000;
    for (int i = 0; i < kRuns; ++i) {
        const std::string bytes = Mutate(seeds, rng, kMathTypePieces, std::size(kMathTypePieces));
        const qxfuzz::MathTypeOutcome outcome = qxfuzz::MathTypeRead(bytes);
        EXPECT_FALSE(outcome.Unrecorded) << "run " << i;
        EXPECT_FALSE(outcome.Converted && !outcome.Opened) << "run " << i;
        converted += outcome.Converted ? 1 : 0;
    }
    EXPECT_GT(converted, kRuns / 20);
    EXPECT_LT(converted, kRuns);
}

TEST(MutationRun, ContainerReaderRefusesDamageAndKeepsWhatWasPacked) {
    const std::vector<std::string> seeds = EditorSeeds();
    std::vector<std::string> packed;
    for (const std::string& seed : seeds) {
        size_t length = 0;
        qxzip_holder* holder = qxzip_compress(seed.data(), seed.size(), &length);
        ASSERT_NE(holder, nullptr);
        packed.emplace_back(reinterpret_cast<const char*>(holder->data), length);
        qxzip_free(holder);
        std::string back;
        ASSERT_TRUE(qxfuzz::ZipRead(packed.back(), &back));
        EXPECT_EQ(back, seed);
    }
    Rng rng(0x2C0DEC0Dull);
    int unpacked = 0;
    constexpr int kRuns = 1500;
    for (int i = 0; i < kRuns; ++i) {
        const std::string bytes = Mutate(packed, rng);
        std::string back;
        if (qxfuzz::ZipRead(bytes, &back)) {
            ++unpacked;
            // The length field and the checksum guard what comes out: it is one of the packed texts.
            bool known = false;
            for (const std::string& seed : seeds) {
                known = known || back == seed;
            }
            EXPECT_TRUE(known) << "run " << i;
        }
    }
    EXPECT_LT(unpacked, kRuns);
}

// Pieces of AsciiMath a mutation splices in: delimiters, brackets, keywords, prefixes, scripts and bytes the
// reader refuses.
const char* const kAsciiMathPieces[] = {
    "`",    "amath", "endamath", "(",     ")",  "[",  "]",    "{:",   ":}",   "(:",  "|",  ",",  "/",   "//",
    "_",    "^",     "\"",      "sqrt ", "root", "stackrel", "text", "hat", "bb",  "bbb", "CC", "->", "sum_", "int^",
    "\n",  "\xE9", "\f",      "((((((((", "))))",  "(a,b),(c,d)", "",
};

// The AsciiMath reader on damaged texts: each is read or refused with a recorded error, and every QXF text it
// writes opens in the editor's reader.
TEST(MutationRun, AsciiMathReaderReadsOrRefusesDamagedTexts) {
    std::vector<std::string> seeds;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(QX_TEST_DATA_DIR) + "/fuzz/asciimath")) {
        seeds.push_back(ReadFile(entry.path().string()));
    }
    std::sort(seeds.begin(), seeds.end());
    ASSERT_GE(seeds.size(), 4u);
    for (size_t i = 0; i < seeds.size(); ++i) {
        const qxfuzz::AsciiMathOutcome outcome = qxfuzz::AsciiMathRead(seeds[i]);
        EXPECT_TRUE(outcome.Converted && outcome.Opened && !outcome.Unrecorded) << "seed " << i;
    }
    Rng rng(0xA5C11A7Bull);
    int converted = 0;
    constexpr int kRuns = 1000;
    for (int i = 0; i < kRuns; ++i) {
        const std::string text = Mutate(seeds, rng, kAsciiMathPieces, std::size(kAsciiMathPieces));
        const qxfuzz::AsciiMathOutcome outcome = qxfuzz::AsciiMathRead(text);
        EXPECT_FALSE(outcome.Unrecorded) << "run " << i << ": " << text;
        EXPECT_TRUE(outcome.Opened) << "run " << i << ": " << text;
        converted += outcome.Converted ? 1 : 0;
    }
    EXPECT_GT(converted, kRuns / 10);
    EXPECT_LT(converted, kRuns);
}

// Pieces of speech text a mutation splices in: construct words, their closing words, marks and bytes the check
// refuses.
const char* const kSpeechPieces[] = {
    " fraction ", " over ", " end fraction", " open ", " left parenthesis ", " right parenthesis ", " close",
    " sub ",      " super ", " end sub",     " table 2 by 2 ", " row 1 ", " column 2 ", " end table",
    " integral ", " sum ",  " squareroot ", " root index ", " root ", " newline ", " capital ", " bold ", ",",
    "-",          "+",      "\xE9",        " fraction fraction fraction ", "",
};

// The speech-text reader on damaged texts: each is read or refused with a recorded error, and every QXF text it
// writes opens in the editor's reader.
TEST(MutationRun, SpeechReaderReadsOrRefusesDamagedTexts) {
    std::vector<std::string> seeds;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(QX_TEST_DATA_DIR) + "/fuzz/speech")) {
        seeds.push_back(ReadFile(entry.path().string()));
    }
    std::sort(seeds.begin(), seeds.end());
    ASSERT_GE(seeds.size(), 4u);
    for (size_t i = 0; i < seeds.size(); ++i) {
        const qxfuzz::SpeechOutcome outcome = qxfuzz::SpeechRead(seeds[i]);
        EXPECT_TRUE(outcome.Converted && outcome.Opened && !outcome.Unrecorded) << "seed " << i;
    }
    Rng rng(0x5BEEC417ull);
    int converted = 0;
    constexpr int kRuns = 1000;
    for (int i = 0; i < kRuns; ++i) {
        const std::string text = Mutate(seeds, rng, kSpeechPieces, std::size(kSpeechPieces));
        const qxfuzz::SpeechOutcome outcome = qxfuzz::SpeechRead(text);
        EXPECT_FALSE(outcome.Unrecorded) << "run " << i << ": " << text;
        EXPECT_TRUE(outcome.Opened) << "run " << i << ": " << text;
        converted += outcome.Converted ? 1 : 0;
    }
    EXPECT_GT(converted, kRuns / 10);
}

}  // namespace
}  // namespace QX_TEST_FILE
