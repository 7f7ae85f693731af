// PostScript names of installed faces: the program's own fonts, and synthetic files that show the language
// ranks, the styles, the caps and every out-of-range offset, count and length.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "export/eps_pdf/epsf_fontname.h"

namespace QX_TEST_FILE {
namespace {

struct NameRecord {
    uint16_t platform;
    uint16_t encoding;
    uint16_t language;
    uint16_t nameId;
    std::string text;  // UTF-8 for encoding 1 (written as UTF-16BE), bytes otherwise
    int32_t offsetShift = 0;  // moves the string's offset (to put it outside the table)
};

void Put16(std::string& s, uint32_t v) {
    s += static_cast<char>(v >> 8 & 0xFF);
    s += static_cast<char>(v & 0xFF);
}
void Put32(std::string& s, uint32_t v) {
    Put16(s, v >> 16);
    Put16(s, v & 0xFFFF);
}

std::string Utf16be(const std::string& utf8) {
    std::string out;
    for (size_t i = 0; i < utf8.size();) {
        uint32_t c = static_cast<unsigned char>(utf8[i]);
        size_t n = 1;
        if (c >= 0xF0) {
            c &= 0x07;
            n = 4;
        } else if (c >= 0xE0) {
            c &= 0x0F;
            n = 3;
        } else if (c >= 0xC0) {
            c &= 0x1F;
            n = 2;
        }
        for (size_t k = 1; k < n; ++k) {
            c = c << 6 | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        }
        i += n;
        if (c >= 0x10000) {
            Put16(out, 0xD800 + ((c - 0x10000) >> 10));
            Put16(out, 0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            Put16(out, c);
        }
    }
    return out;
}

// A name table holding the records.
std::string NameTable(const std::vector<NameRecord>& records) {
    std::string strings;
    std::string head;
    Put16(head, 0);
    Put16(head, static_cast<uint32_t>(records.size()));
    Put16(head, static_cast<uint32_t>(6 + 12 * records.size()));
    for (const NameRecord& r : records) {
        const std::string bytes = r.encoding == 1 ? Utf16be(r.text) : r.text;
        Put16(head, r.platform);
        Put16(head, r.encoding);
        Put16(head, r.language);
        Put16(head, r.nameId);
        Put16(head, static_cast<uint32_t>(bytes.size()));
        Put16(head, static_cast<uint32_t>(static_cast<int32_t>(strings.size()) + r.offsetShift));
        strings += bytes;
    }
    return head + strings;
}

// One font (offset table, a "head" record, the "name" record, then the name table) placed at `base` of its file.
std::string Font(const std::vector<NameRecord>& records, uint32_t base = 0, uint32_t version = 0x00010000) {
    const std::string table = NameTable(records);
    std::string s;
    Put32(s, version);
    Put16(s, 2);
    Put16(s, 0);
    Put16(s, 0);
    Put16(s, 0);
    s += "head";
    Put32(s, 0);
    Put32(s, 0);
    Put32(s, 0);
    s += "NAME";  // the tag is compared without regard to case
    Put32(s, 0);
    Put32(s, base + 12 + 32);
    Put32(s, static_cast<uint32_t>(table.size()));
    return s + table;
}

std::vector<NameRecord> Names(const std::string& family, const std::string& sub, const std::string& ps,
                              uint16_t language = 0x409) {
    return {{3, 1, language, 1, family}, {3, 1, language, 2, sub}, {3, 1, language, 6, ps}};
}

class Resolver : public ::testing::Test {
protected:
    void SetUp() override {
        const char* home = std::getenv("HOME");
        dir_ = std::filesystem::path(home != nullptr ? home : ".") / "fonts-synthetic";
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        names.SetFolders({dir_.string()});
    }
    std::string Write(const std::string& name, const std::string& bytes) {
        const std::string path = (dir_ / name).string();
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    std::string Find(const char* family, int style) {
        mystring out("(none)");
        return names.Find(family, style, out) ? std::string(out.c_str()) : std::string("-");
    }

    cepsf_fontname names;
    std::filesystem::path dir_;
};

TEST(ResolverRanks, LanguageRanksLookAtTheLowTenBits) {
    EXPECT_EQ(epsf_language_rank(0), 2);
    EXPECT_EQ(epsf_language_rank(0x400), 2);
    EXPECT_EQ(epsf_language_rank(0x409), 1);
    EXPECT_EQ(epsf_language_rank(43), 0);
    EXPECT_EQ(epsf_language_rank(0x40C), -1);
}

TEST(ResolverNames, Utf16NamesBecomeCodePage1252) {
    const std::string bytes = Utf16be("Caf\xC3\xA9 \xE2\x82\xAC \xE4\xB8\xAD \xF0\x9F\x98\x80");
    EXPECT_EQ(epsf_utf16be_to_cp1252(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()),
              "Caf\xE9 \x80 ? ?");
    const char raw[] = "\xD8\x00\x00" "A\x00\x00\x00" "B";  // a lone high surrogate, A, then the end
    const std::string lone(raw, sizeof raw - 1);
    EXPECT_EQ(epsf_utf16be_to_cp1252(reinterpret_cast<const uint8_t*>(lone.data()), lone.size()), "?A");
}

TEST_F(Resolver, RanksStylesAndFamilies) {
    // Files are read in byte order of name within each extension pass: ttf, ttc, otf.
    std::vector<NameRecord> both = Names("Syn", "Bold", "Syn-Win");
    for (const NameRecord& r : std::vector<NameRecord>{{1, 0, 0, 1, "Syn"}, {1, 0, 0, 2, "Regular"}, {1, 0, 0, 6, "Syn-Mac"}}) {
        both.push_back(r);
    }
    Write("a-both.ttf", Font(both));
    Write("b-french.ttf", Font(Names("Fr", "Regular", "Fr-Only", 0x40C)));
    Write("c-french.TTF", Font(Names("Fr", "Regular", "Fr-English")));
    Write("d-bolditalic.ttf", Font(Names("Mix", "Bold Italic", "Mix-BoldItalic")));
    Write("e-semibold.ttf", Font(Names("Semi", "SemiBold", "Semi-SemiBold")));
    Write("f-oblique.ttf", Font(Names("Obl", "Oblique", "Obl-Oblique")));
    Write("g-truetype.otf", Font(Names("Flavour", "Regular", "Flavour-TT")));
    Write("h-collection.otf", "ttcf" + std::string(8, '\0') + Font(Names("Refused", "Regular", "Refused")));
    Write("i-nothing.txt", Font(Names("Text", "Regular", "Text")));

    // The Macintosh record in language 0 beats the Windows record in 0x409 for the name and the style.
    EXPECT_EQ(Find("Syn", 0), "Syn-Mac");
    EXPECT_EQ(Find("Syn", 1), "-");
    // A face named only in a language without rank has the family but never answers; later faces do.
    EXPECT_EQ(Find("Fr", 0), "Fr-English");
    EXPECT_TRUE(names.GetFace(1)->HasFamily("Fr"));
    mystring none;
    EXPECT_FALSE(names.GetFace(1)->GetPostScriptName(none));
    EXPECT_EQ(names.GetFace(1)->GetStyle(), 0);
    // Styles from the subfamily.
    EXPECT_EQ(Find("Mix", 1), "-");
    EXPECT_EQ(Find("Mix", 3), "Mix-BoldItalic");
    EXPECT_EQ(Find("Semi", 1), "Semi-SemiBold");
    EXPECT_EQ(Find("Obl", 0), "Obl-Oblique");
    EXPECT_EQ(Find("Obl", 2), "-");
    // The family is compared byte for byte.
    EXPECT_EQ(Find("syn", 0), "-");
    // An "otf" with TrueType outlines is read; one that is a collection is refused; other extensions are not read.
    EXPECT_EQ(Find("Flavour", 0), "Flavour-TT");
    EXPECT_EQ(Find("Refused", 0), "-");
    EXPECT_FALSE(names.ReadOtf((dir_ / "h-collection.otf").string()));
    EXPECT_EQ(Find("Text", 0), "-");
    EXPECT_EQ(names.GetScannedFileCount(), 8u);
    // A failed Find leaves the output as it was.
    mystring kept("kept");
    EXPECT_FALSE(names.Find("Nobody", 0, kept));
    EXPECT_EQ(std::string(kept.c_str()), "kept");
}

TEST_F(Resolver, ScansOnceUnlessScannedAgain) {
    Write("a.ttf", Font(Names("One", "Regular", "One")));
    EXPECT_EQ(Find("One", 0), "One");
    Write("b.ttf", Font(Names("Two", "Regular", "Two")));
    EXPECT_EQ(Find("Two", 0), "-");  // fonts installed after the scan are not seen
    names.Scan();
    EXPECT_EQ(Find("Two", 0), "Two");
    EXPECT_EQ(names.GetFaceCount(), 2u);
}

TEST_F(Resolver, CapsOnCollectionsAndNameRecords) {
    // A collection of 12 fonts contributes its first 10.
    std::string ttc = "ttcf";
    Put32(ttc, 0x00010000);
    Put32(ttc, 12);
    uint32_t at = 12 + 4 * 12;
    std::vector<std::string> fonts;
    for (uint32_t i = 0; i < 12; ++i) {
        fonts.push_back(Font(Names("Coll" + std::to_string(i), "Regular", "Coll" + std::to_string(i)), at));
        Put32(ttc, at);
        at += static_cast<uint32_t>(fonts.back().size());
    }
    for (const std::string& f : fonts) {
        ttc += f;
    }
    EXPECT_TRUE(names.ReadTtc(Write("coll.ttc", ttc)));
    EXPECT_EQ(names.GetFaceCount(), 10u);

    // A name table of 150 records (one language each) is read to its 100th.
    std::vector<NameRecord> many;
    for (uint16_t i = 0; i < 150; ++i) {
        many.push_back({3, 1, static_cast<uint16_t>(0x1000 + i), 1, "Many"});
    }
    names.RemoveAll();
    EXPECT_TRUE(names.ReadTtf(Write("many.ttf", Font(many))));
    ASSERT_EQ(names.GetFaceCount(), 1u);
    EXPECT_EQ(names.GetFace(0)->GetCount(), 100u);
}

TEST_F(Resolver, DamagedFilesAreReadSafely) {
    // numTables 0xFFFF in a 100-byte file.
    std::string huge;
    Put32(huge, 0x00010000);
    Put16(huge, 0xFFFF);
    huge.resize(100, '\0');
    EXPECT_FALSE(names.ReadTtf(Write("huge.ttf", huge)));

    // A name table past the end of the file.
    std::string past = Font(Names("Past", "Regular", "Past"));
    past.resize(past.size() - 10);
    EXPECT_FALSE(names.ReadTtf(Write("past.ttf", past)));
    std::string far = Font(Names("Far", "Regular", "Far"));
    far[12 + 16 + 8] = '\x7F';  // the table's offset far beyond the file
    EXPECT_FALSE(names.ReadTtf(Write("far.ttf", far)));

    // A string past its table: that record is skipped, the others are kept.
    std::vector<NameRecord> records = Names("Str", "Regular", "Str-PS");
    records.push_back({3, 1, 0x409, 1, "Other", 0x7000});
    EXPECT_TRUE(names.ReadTtf(Write("string.ttf", Font(records))));

    // A collection claiming 2^32 - 1 fonts with a short offset list.
    std::string ttc = "ttcf";
    Put32(ttc, 0x00010000);
    Put32(ttc, 0xFFFFFFFF);
    Put32(ttc, 16);
    ttc += Font(Names("Short", "Regular", "Short"), 16);
    EXPECT_TRUE(names.ReadTtc(Write("short.ttc", ttc)));
    // A file too short for any header.
    EXPECT_FALSE(names.ReadTtc(Write("tiny.ttc", "ttcf")));
    EXPECT_FALSE(names.ReadOtf(Write("tiny.otf", "OTTO")));
    EXPECT_FALSE(names.ReadTtf((dir_ / "missing.ttf").string()));
    EXPECT_FALSE(names.ReadTtf(dir_.string()));

    // Only the two sound faces came in, with their names.
    ASSERT_EQ(names.GetFaceCount(), 2u);
    mystring ps;
    EXPECT_TRUE(names.GetFace(0)->GetPostScriptName(ps));
    EXPECT_EQ(std::string(ps.c_str()), "Str-PS");
    EXPECT_TRUE(names.GetFace(0)->HasFamily("Str"));
    EXPECT_FALSE(names.GetFace(0)->HasFamily("Other"));
    EXPECT_TRUE(names.GetFace(1)->HasFamily("Short"));
}

TEST(ResolverProgramFonts, FindsTheProgramsFacesAndTheStandIns) {
    cepsf_fontname names;
    names.SetFolders({QX_FONT_DIR});
    mystring out;
    ASSERT_TRUE(names.Find("QXArrow", 1, out));
    EXPECT_EQ(std::string(out.c_str()), "QXArrow-Bold");
    ASSERT_TRUE(names.Find("QXa Arrow", 3, out));
    EXPECT_EQ(std::string(out.c_str()), "QXaArrow-BoldItalic");
    EXPECT_FALSE(names.Find("qxarrow", 0, out));

    // The default folders: the program's own, then every folder fontconfig scans.
    cepsf_fontname installed;
    ASSERT_TRUE(installed.Find("Times New Roman", 0, out));
    EXPECT_EQ(std::string(out.c_str()), "LiberationSerif");
    ASSERT_TRUE(installed.Find("QXArrow", 2, out));
    EXPECT_EQ(std::string(out.c_str()), "QXArrow-Italic");
    EXPECT_GT(installed.GetScannedFileCount(), 100u);
}

}  // namespace
}  // namespace QX_TEST_FILE
