// The generated TrueType files: names, embedding bits, the one cmap, contours of every symbol row and the growth
// of the sized designs.
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include FT_SFNT_NAMES_H
#include FT_OUTLINE_H
#include FT_BBOX_H

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

#include "fontfiles/fontfiles_support.h"
#include "foundation/helpers.h"
#include "support/named_symbols.h"

namespace QX_TEST_FILE {
using namespace qxfonttest;

namespace {

const LayoutTable& Table() {
    static const LayoutTable t = ReadLayoutTable(QX_FONT_TABLE);
    return t;
}

struct FtLibrary {
    FT_Library lib = nullptr;
    FtLibrary() { FT_Init_FreeType(&lib); }
    ~FtLibrary() { FT_Done_FreeType(lib); }
};

FT_Library Ft() {
    static FtLibrary l;
    return l.lib;
}

using FacePtr = std::unique_ptr<FT_FaceRec_, decltype(&FT_Done_Face)>;

FacePtr OpenFace(const std::string& path) {
    FT_Face face = nullptr;
    if (FT_New_Face(Ft(), path.c_str(), 0, &face) != 0) {
        return FacePtr(nullptr, &FT_Done_Face);
    }
    return FacePtr(face, &FT_Done_Face);
}

// The glyph of a code, as the font's cmap reaches it through the Windows-1252 character.
FT_UInt GlyphOfCode(FT_Face face, uint32_t code) { return FT_Get_Char_Index(face, Cp1252ToUnicode(code)); }

TEST(FontFiles, EverySymbolRowHasContoursInEveryFaceOfItsSlot) {
    int checked = 0;
    for (const auto& file : Table().Files()) {
        auto face = OpenFace(file.path);
        ASSERT_TRUE(face) << file.path;
        for (const auto& [slot, groups] : Table().slot_groups) {
            if (std::find(groups.begin(), groups.end(), file.group) == groups.end()) {
                continue;
            }
            for (const auto& row : Table().symbols) {
                if (row.slot != slot) {
                    continue;
                }
                const FT_UInt gid = GlyphOfCode(face.get(), row.code);
                ASSERT_NE(gid, 0u) << file.postscript << " " << row.name;
                ASSERT_EQ(FT_Load_Glyph(face.get(), gid, FT_LOAD_NO_SCALE), 0);
                EXPECT_EQ(face->glyph->format, FT_GLYPH_FORMAT_OUTLINE);
                EXPECT_GT(face->glyph->outline.n_contours, 0) << file.postscript << " " << row.name;
                ++checked;
            }
        }
    }
    // Every row lands in at least one face: 713 rows in their own faces plus the three text rows.
    EXPECT_GT(checked, 716);
}

// Each one-glyph row of slot 12 grows strictly over its designs c .. c + n: the black-box height, or the width for
// the eight rows that stretch horizontally, measured at a pixel height of one em.
TEST(FontFiles, SizedDesignsGrowStrictly) {
    const std::set<std::string> horizontal = {"\\overbrace",  "\\underbrace", "\\overbracket", "\\underbracket",
                                              "\\overparen",  "\\underparen", "\\widetilde",   "\\widevarhat"};
    int rows = 0;
    for (const auto& file : Table().Files()) {
        if (file.group != "variablef") {
            continue;
        }
        auto face = OpenFace(file.path);
        ASSERT_TRUE(face) << file.path;
        ASSERT_EQ(FT_Set_Pixel_Sizes(face.get(), 0, face->units_per_EM), 0);
        rows = 0;
        for (const auto& row : Table().symbols) {
            if (row.slot != 12) {
                continue;
            }
            ++rows;
            const int n = row.code < 0x51 ? 2 : 4;
            const int shapes = row.name == "\\xint" ? 3 : 1;
            for (int s = 0; s < shapes; ++s) {
                const uint32_t first = row.code + static_cast<uint32_t>(s * (n + 1));
                FT_Pos previous = -1;
                for (int v = 0; v <= n; ++v) {
                    const FT_UInt gid = GlyphOfCode(face.get(), first + static_cast<uint32_t>(v));
                    ASSERT_NE(gid, 0u);
                    ASSERT_EQ(FT_Load_Glyph(face.get(), gid, FT_LOAD_NO_HINTING), 0);
                    const FT_Pos size = horizontal.count(row.name) ? face->glyph->metrics.width
                                                                   : face->glyph->metrics.height;
                    EXPECT_GT(size, previous) << file.postscript << " " << row.name << " shape " << s + 1
                                              << " design " << v;
                    previous = size;
                }
            }
        }
    }
    EXPECT_EQ(rows, 23);
}

// Names, embedding and family class as the name table and OS/2 state them, read back through fontconfig's scanner.
TEST(FontFiles, NamesEmbeddingAndClass) {
    for (const auto& file : Table().Files()) {
        const auto r = RunCommand("fc-scan --format '%{family}\\t%{style}\\t%{postscriptname}\\n' " + Quote(file.path));
        ASSERT_EQ(r.status, 0) << file.path;
        EXPECT_EQ(r.output, file.family + "\t" + file.subfamily + "\t" + file.postscript + "\n");

        auto face = OpenFace(file.path);
        ASSERT_TRUE(face) << file.path;
        EXPECT_EQ(FT_Get_FSType_Flags(face.get()), 0) << file.postscript;
        const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face.get(), FT_SFNT_OS2));
        ASSERT_NE(os2, nullptr);
        EXPECT_NE(os2->sFamilyClass >> 8, 12) << file.postscript;
        EXPECT_EQ(os2->fsType, 0);
        EXPECT_EQ(std::string(FT_Get_Postscript_Name(face.get())), file.postscript);
    }
}

// One (3,1) subtable reaches each used code through its Windows-1252 character and its standard-encoding
// character, both giving the glyph named for the code; the cmap maps nothing else, so no carrier serves two codes.
TEST(FontFiles, CmapReachesEveryCodeThroughBothCarriers) {
    for (const auto& file : Table().Files()) {
        auto face = OpenFace(file.path);
        ASSERT_TRUE(face) << file.path;
        ASSERT_EQ(face->num_charmaps, 1) << file.postscript << ": a Macintosh subtable is left";
        EXPECT_EQ(face->charmaps[0]->platform_id, 3);
        EXPECT_EQ(face->charmaps[0]->encoding_id, 1);
        ASSERT_EQ(FT_Select_Charmap(face.get(), FT_ENCODING_UNICODE), 0);

        std::map<FT_ULong, FT_UInt> expected;
        const auto codes = Table().GroupCodes(file.group);
        for (const auto& [code, source] : codes) {
            const auto std = StandardEncoding(code);
            ASSERT_TRUE(std.has_value()) << std::hex << code;
            const FT_UInt named = FT_Get_Name_Index(face.get(), std->name);
            ASSERT_NE(named, 0u) << file.postscript << " " << std->name;
            EXPECT_EQ(FT_Get_Char_Index(face.get(), Cp1252ToUnicode(code)), named) << file.postscript << " " << code;
            EXPECT_EQ(FT_Get_Char_Index(face.get(), std->unicode), named) << file.postscript << " " << code;
            for (FT_ULong carrier : {static_cast<FT_ULong>(Cp1252ToUnicode(code)), FT_ULong(std->unicode)}) {
                const auto [it, fresh] = expected.emplace(carrier, named);
                EXPECT_TRUE(fresh || it->second == named) << "carrier " << std::hex << carrier << " serves two codes";
            }
        }
        std::map<FT_ULong, FT_UInt> mapped;
        FT_UInt gid = 0;
        for (FT_ULong ch = FT_Get_First_Char(face.get(), &gid); gid != 0; ch = FT_Get_Next_Char(face.get(), ch, &gid)) {
            mapped[ch] = gid;
        }
        EXPECT_EQ(mapped, expected) << file.postscript;
    }
}

// The name table holds equal Macintosh English and Windows English records (readers that prefer either find the
// same names), and the licence texts of the sources lie beside the fonts.
TEST(FontFiles, NameRecordsAgreeAndLicencesLieBeside) {
    for (const auto& file : Table().Files()) {
        auto face = OpenFace(file.path);
        ASSERT_TRUE(face) << file.path;
        std::map<FT_UShort, std::string> mac;
        std::map<FT_UShort, std::string> win;
        for (FT_UInt i = 0, n = FT_Get_Sfnt_Name_Count(face.get()); i < n; ++i) {
            FT_SfntName name;
            ASSERT_EQ(FT_Get_Sfnt_Name(face.get(), i, &name), 0);
            const std::string bytes(reinterpret_cast<const char*>(name.string), name.string_len);
            if (name.platform_id == 1 && name.encoding_id == 0 && name.language_id == 0) {
                mac[name.name_id] = bytes;
            } else if (name.platform_id == 3 && name.encoding_id == 1 && name.language_id == 0x409) {
                std::string ascii;  // UTF-16BE; the names are ASCII
                for (size_t k = 0; k + 1 < bytes.size(); k += 2) {
                    ascii += bytes[k] == 0 ? bytes[k + 1] : '?';
                }
                win[name.name_id] = ascii;
            } else {
                ADD_FAILURE() << file.postscript << ": unexpected name record platform " << name.platform_id;
            }
        }
        for (FT_UShort id : {1, 2, 3, 4, 5, 6}) {
            ASSERT_TRUE(mac.count(id) && win.count(id)) << file.postscript << " name " << id;
            EXPECT_EQ(mac[id], win[id]) << file.postscript << " name " << id;
        }
        EXPECT_EQ(win[1], file.family);
        EXPECT_EQ(win[2], file.subfamily);
        EXPECT_EQ(win[6], file.postscript);
        EXPECT_NE(win[0].find("Copyright"), std::string::npos) << file.postscript << ": " << win[0];
    }
    const struct {
        const char* file;
        const char* text;
    } licences[] = {{"LICENSE-STIX.txt", "SIL OPEN FONT LICENSE Version 1.1"},
                    {"LICENSE-TeX-Gyre.txt", "GUST Font License"},
                    {"LICENSE-TeX-Gyre-Math.txt", "GUST Font License"}};
    for (const auto& l : licences) {
        std::ifstream in(FontDir() + "/" + l.file);
        std::stringstream text;
        text << in.rdbuf();
        EXPECT_NE(text.str().find(l.text), std::string::npos) << l.file;
    }
}

// An extension segment's ink runs its whole length: from the face's descent to its ascent for the vertical segments,
// over the whole advance for the horizontal ones, so segments set one after another join.
TEST(FontFiles, ExtensionSegmentsSpanTheirFullLength) {
    int segments = 0;
    for (const auto& file : Table().Files()) {
        if (file.group != "variable") {
            continue;
        }
        auto face = OpenFace(file.path);
        ASSERT_TRUE(face) << file.path;
        const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(face.get(), FT_SFNT_HHEA));
        ASSERT_NE(hhea, nullptr);
        segments = 0;
        for (const auto& row : Table().symbols) {
            if (row.slot != 9 || row.name.size() < 3 || row.name.compare(row.name.size() - 2, 2, "ex") != 0) {
                continue;
            }
            ++segments;
            ASSERT_EQ(FT_Load_Glyph(face.get(), GlyphOfCode(face.get(), row.code), FT_LOAD_NO_SCALE), 0);
            FT_BBox box;
            FT_Outline_Get_BBox(&face->glyph->outline, &box);
            const bool horizontal = row.name.rfind("\\over", 0) == 0 || row.name.rfind("\\under", 0) == 0;
            if (horizontal) {
                EXPECT_NEAR(box.xMin, 0, 1) << file.postscript << " " << row.name;
                EXPECT_NEAR(box.xMax, face->glyph->metrics.horiAdvance, 1) << file.postscript << " " << row.name;
            } else {
                EXPECT_NEAR(box.yMin, hhea->Descender, 1) << file.postscript << " " << row.name;
                EXPECT_NEAR(box.yMax, hhea->Ascender, 1) << file.postscript << " " << row.name;
            }
        }
    }
    // Parentheses, brackets, braces, white and open brackets, integral, and the six horizontal segments.
    EXPECT_EQ(segments, 17);
}

// The text face measures the space widths: 'M', 'n' with ink, the space with an advance and no ink.
TEST(FontFiles, TimesFaceHoldsTheSpaceWidthCharacters) {
    for (const char* name : {"QXTimes", "QXTimes-Bold", "QXTimes-Italic", "QXTimes-BoldItalic"}) {
        auto face = OpenFace(FontDir() + "/" + name + ".ttf");
        ASSERT_TRUE(face) << name;
        for (uint32_t code : {uint32_t('M'), uint32_t('n'), uint32_t(' ')}) {
            const FT_UInt gid = GlyphOfCode(face.get(), code);
            ASSERT_NE(gid, 0u) << name << " " << char(code);
            ASSERT_EQ(FT_Load_Glyph(face.get(), gid, FT_LOAD_NO_SCALE), 0);
            EXPECT_GT(face->glyph->metrics.horiAdvance, 0) << name << " " << char(code);
            EXPECT_EQ(face->glyph->outline.n_contours > 0, code != ' ') << name << " " << char(code);
        }
    }
}

// A mirrored glyph keeps its source's advance and lies mirrored within it; a scaled one scales its advance once.
TEST(FontFiles, TransformedGlyphsKeepTheirAdvance) {
    const auto code = [](const char* name) {
        for (const auto& r : Table().symbols) {
            if (r.name == name) {
                return r.code;
            }
        }
        ADD_FAILURE() << name;
        return 0u;
    };
    for (const char* file : {"QXRelation", "QXRelation-Bold", "QXaRelation-Italic"}) {
        auto face = OpenFace(FontDir() + "/" + file + ".ttf");
        ASSERT_TRUE(face) << file;
        FT_BBox box[2];
        FT_Pos advance[2];
        const char* names[2] = {"\\approx", "\\backapprox"};
        for (int i = 0; i < 2; ++i) {
            ASSERT_EQ(FT_Load_Glyph(face.get(), GlyphOfCode(face.get(), code(names[i])), FT_LOAD_NO_SCALE), 0);
            FT_Outline_Get_BBox(&face->glyph->outline, &box[i]);
            advance[i] = face->glyph->metrics.horiAdvance;
        }
        EXPECT_EQ(advance[1], advance[0]) << file;
        if (std::string(file).find("Italic") == std::string::npos) {
            EXPECT_NEAR(box[1].xMin, advance[0] - box[0].xMax, 1) << file;
            EXPECT_NEAR(box[1].xMax, advance[0] - box[0].xMin, 1) << file;
        }
    }
    // \longrightleftarrows is the arrow pair stretched to one and a half times its width, advance included.
    auto arrows = OpenFace(FontDir() + "/QXArrow.ttf");
    ASSERT_TRUE(arrows);
    ASSERT_EQ(FT_Load_Glyph(arrows.get(), GlyphOfCode(arrows.get(), code("\\rightleftarrows")), FT_LOAD_NO_SCALE), 0);
    const FT_Pos plain = arrows->glyph->metrics.horiAdvance;
    ASSERT_EQ(FT_Load_Glyph(arrows.get(), GlyphOfCode(arrows.get(), code("\\longrightleftarrows")), FT_LOAD_NO_SCALE),
              0);
    EXPECT_NEAR(arrows->glyph->metrics.horiAdvance, plain * 3 / 2, 1);
}

}  // namespace

namespace {

// The outline of a code's glyph as its points and contour ends, in font units.
std::vector<long> OutlineOf(FT_Face face, uint32_t code) {
    std::vector<long> out;
    const FT_UInt gid = GlyphOfCode(face, code);
    if (gid == 0 || FT_Load_Glyph(face, gid, FT_LOAD_NO_SCALE) != 0) {
        return out;
    }
    const FT_Outline& o = face->glyph->outline;
    for (int i = 0; i < o.n_points; ++i) {
        out.push_back(o.points[i].x);
        out.push_back(o.points[i].y);
    }
    for (int i = 0; i < o.n_contours; ++i) {
        out.push_back(-1 - o.contours[i]);
    }
    return out;
}

}  // namespace

namespace {

const SymbolRow* RowNamed(const std::string& name) {
    for (const auto& r : Table().symbols) {
        if (r.name == name) {
            return &r;
        }
    }
    ADD_FAILURE() << name;
    return nullptr;
}

// The font files of a symbol row's slot.
std::vector<FontFile> FilesOfSlot(int slot) {
    std::vector<FontFile> out;
    const auto& groups = Table().slot_groups.at(slot);
    for (const auto& file : Table().Files()) {
        if (std::find(groups.begin(), groups.end(), file.group) != groups.end()) {
            out.push_back(file);
        }
    }
    return out;
}

// The ink box of a code's glyph in font units; false when the code has no glyph.
bool InkOf(FT_Face face, uint32_t code, FT_BBox& box) {
    const FT_UInt gid = GlyphOfCode(face, code);
    if (gid == 0 || FT_Load_Glyph(face, gid, FT_LOAD_NO_SCALE) != 0 || face->glyph->outline.n_points == 0) {
        return false;
    }
    FT_Outline_Get_BBox(&face->glyph->outline, &box);
    return true;
}

}  // namespace

// A sign is drawn as itself, not as the sign it is easily taken for: each pair of rows has different outlines in
// every face of its slot, or, for signs of two slots, in the faces of the same style (the negated two-line
// relations once showed the not-equal forms, the var forms their plain twins, the long double arrows the short
// ones, the star operator the big black star, the two-line subset and superset forms with their strokes the
// one-line relation, \lneq the "neither less nor equal" sign, and the small, narrow and wide variants their
// neighbours).
TEST(FontFiles, EachSignLooksUnlikeItsLookAlike) {
    const std::pair<const char*, const char*> pairs[] = {
        {"\\ngeqq", "\\gneqq"},           {"\\nleqq", "\\lneqq"},           {"\\ngeqq", "\\ngeq"},
        {"\\nleqq", "\\nleq"},            {"\\subsetneqq", "\\subsetneq"},  {"\\supsetneqq", "\\supsetneq"},
        {"\\varsubsetneqq", "\\subsetneqq"}, {"\\varsupsetneqq", "\\supsetneqq"},
        {"\\varsubsetneqq", "\\subsetneq"},  {"\\varsupsetneqq", "\\supsetneq"},
        {"\\varsubsetneq", "\\subsetneq"},   {"\\varsupsetneq", "\\supsetneq"},
        {"\\Longleftarrow", "\\Leftarrow"},  {"\\Longrightarrow", "\\Rightarrow"},
        {"\\star", "\\bigstar"},           {"\\ast", "\\bigast"},
        {"\\varsubsetneqqleft", "\\subsetneq"},  {"\\varsubsetneqqvert", "\\subsetneq"},
        {"\\varsubsetneqqright", "\\subsetneq"}, {"\\varsupsetneqqleft", "\\supsetneq"},
        {"\\varsupsetneqqvert", "\\supsetneq"},  {"\\varsupsetneqqright", "\\supsetneq"},
        {"\\varsubsetneqqleft", "\\subsetneqq"}, {"\\varsubsetneqqvert", "\\subsetneqq"},
        {"\\varsubsetneqqright", "\\subsetneqq"}, {"\\varsupsetneqqleft", "\\supsetneqq"},
        {"\\varsupsetneqqvert", "\\supsetneqq"},  {"\\varsupsetneqqright", "\\supsetneqq"},
        {"\\varsubsetneqqleft", "\\varsubsetneqqvert"},  {"\\varsubsetneqqleft", "\\varsubsetneqqright"},
        {"\\varsubsetneqqvert", "\\varsubsetneqqright"}, {"\\varsupsetneqqleft", "\\varsupsetneqqvert"},
        {"\\varsupsetneqqleft", "\\varsupsetneqqright"}, {"\\varsupsetneqqvert", "\\varsupsetneqqright"},
        // Signs that once took a neighbour's character.
        {"\\lneq", "\\nleq"},          {"\\gneq", "\\ngeq"},          {"\\nleqslant", "\\nleq"},
        {"\\ngeqslant", "\\ngeq"},     {"\\circeq", "\\doteq"},       {"\\divideontimes", "\\ast"},
        {"\\lessapprox", "\\lesssim"}, {"\\gtrapprox", "\\gtrsim"},   {"\\lesseqqgtr", "\\lesseqgtr"},
        {"\\gtreqqless", "\\gtreqless"}, {"\\precapprox", "\\precsim"}, {"\\succapprox", "\\succsim"},
        {"\\preceq", "\\preccurlyeq"}, {"\\succeq", "\\succcurlyeq"}, {"\\precnapprox", "\\precnsim"},
        {"\\succnapprox", "\\succnsim"},
        // Variants drawn smaller, with two lines, narrower, wider or in another design than their neighbours.
        {"\\nsubsetsmall", "\\nsubset"}, {"\\nsupsetsmall", "\\nsupset"}, {"\\ninsmall", "\\nin"},
        {"\\nnismall", "\\nni"},         {"\\subsetsmall", "\\subset"},   {"\\supsetsmall", "\\supset"},
        {"\\capsmall", "\\cap"},         {"\\cupsmall", "\\cup"},         {"\\nsubseteqq", "\\nsubseteq"},
        {"\\nsupseteqq", "\\nsupseteq"}, {"\\euro2", "\\euro"},          {"\\euro3", "\\euro"},
        {"\\euro3", "\\euro2"},          {"\\hbar", "\\hslash"},         {"\\hbarwide", "\\hbar"},
        {"\\hbarwide", "\\hslash"},
    };
    size_t compared = 0;
    for (const auto& [one, other] : pairs) {
        const SymbolRow* a = RowNamed(one);
        const SymbolRow* b = RowNamed(other);
        ASSERT_TRUE(a != nullptr && b != nullptr);
        const std::vector<FontFile> others = FilesOfSlot(b->slot);
        for (const auto& file : FilesOfSlot(a->slot)) {
            // The same face, or the first face of the other slot in the same style.
            const auto twin = std::find_if(others.begin(), others.end(), [&](const FontFile& f) {
                return a->slot == b->slot ? f.path == file.path : f.subfamily == file.subfamily;
            });
            ASSERT_NE(twin, others.end()) << file.postscript << " " << other;
            auto face = OpenFace(file.path);
            auto otherFace = OpenFace(twin->path);
            ASSERT_TRUE(face && otherFace) << file.path;
            const std::vector<long> first = OutlineOf(face.get(), a->code);
            const std::vector<long> second = OutlineOf(otherFace.get(), b->code);
            ASSERT_FALSE(first.empty()) << file.postscript << " " << one;
            ASSERT_FALSE(second.empty()) << twin->postscript << " " << other;
            EXPECT_NE(first, second) << file.postscript << ": " << one << " is drawn as " << other;
            ++compared;
        }
    }
    EXPECT_GE(compared, std::size(pairs) * 4);
}

// The binary operators TeX centres on the math axis sit there in every face: the middle of their ink is the
// middle of the minus sign's in the text faces of the same style (the asterisk and the star once stood 220 and 44
// units above it, drawn from the raised text asterisk and the big star).
TEST(FontFiles, AsteriskAndStarOperatorsSitOnTheAxis) {
    const SymbolRow* minus = RowNamed("\\minus");
    ASSERT_NE(minus, nullptr);
    std::map<std::string, std::vector<double>> axes;  // by style: the minus sign's middle in every text face
    for (const auto& file : FilesOfSlot(minus->slot)) {
        auto face = OpenFace(file.path);
        ASSERT_TRUE(face) << file.path;
        FT_BBox box;
        ASSERT_TRUE(InkOf(face.get(), minus->code, box)) << file.postscript;
        axes[file.subfamily].push_back((box.yMin + box.yMax) / 2.0);
    }
    int checked = 0;
    for (const char* name : {"\\ast", "\\star"}) {
        const SymbolRow* row = RowNamed(name);
        ASSERT_NE(row, nullptr);
        for (const auto& file : FilesOfSlot(row->slot)) {
            auto face = OpenFace(file.path);
            ASSERT_TRUE(face) << file.path;
            FT_BBox box;
            ASSERT_TRUE(InkOf(face.get(), row->code, box)) << file.postscript << " " << name;
            const double middle = (box.yMin + box.yMax) / 2.0;
            ASSERT_FALSE(axes[file.subfamily].empty()) << file.subfamily;
            for (const double axis : axes[file.subfamily]) {
                EXPECT_NEAR(middle, axis, 1.0) << file.postscript << " " << name;
            }
            ++checked;
        }
    }
    EXPECT_EQ(checked, 2 * 8);
}

namespace {

// The ink box of a glyph in ems (font units over the face's units per em).
struct EmBox {
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};

bool EmInk(FT_Face face, FT_UInt gid, EmBox& box) {
    if (gid == 0 || FT_Load_Glyph(face, gid, FT_LOAD_NO_SCALE) != 0 || face->glyph->outline.n_points == 0) {
        return false;
    }
    FT_BBox b;
    FT_Outline_Get_BBox(&face->glyph->outline, &b);
    const double em = face->units_per_EM;
    box = {b.xMin / em, b.yMin / em, b.xMax / em, b.yMax / em};
    return true;
}

bool SameBox(const EmBox& a, const EmBox& b) {
    constexpr double kSlack = 0.01;
    return std::abs(a.xMin - b.xMin) < kSlack && std::abs(a.yMin - b.yMin) < kSlack &&
           std::abs(a.xMax - b.xMax) < kSlack && std::abs(a.yMax - b.yMax) < kSlack;
}

}  // namespace

// The female and male signs are drawn from their own characters, U+2640 and U+2642 (the male row once drew the
// earth sign U+2641): in every regular face of their slot the glyph has the ink box of the source face's
// character (the male sign's is not the earth sign's).
TEST(FontFiles, FemaleAndMaleSignsAreDrawnFromTheirCharacters) {
    const std::string sourcePath = "/usr/share/fonts/opentype/stix/STIXGeneral-Regular.otf";
    auto source = OpenFace(sourcePath);
    ASSERT_TRUE(source) << sourcePath;
    EmBox earth;
    ASSERT_TRUE(EmInk(source.get(), FT_Get_Char_Index(source.get(), 0x2641), earth));
    size_t compared = 0;
    for (const auto& [name, character] : {std::pair<const char*, uint32_t>{"\\female", 0x2640},
                                          {"\\male", 0x2642}}) {
        SCOPED_TRACE(name);
        const SymbolRow* row = RowNamed(name);
        ASSERT_NE(row, nullptr);
        EmBox want;
        ASSERT_TRUE(EmInk(source.get(), FT_Get_Char_Index(source.get(), character), want));
        if (character == 0x2642) {
            ASSERT_FALSE(SameBox(want, earth));  // the female sign has the earth sign's box
        }
        for (const auto& file : FilesOfSlot(row->slot)) {
            if (file.subfamily != "Regular") {
                continue;
            }
            auto face = OpenFace(file.path);
            ASSERT_TRUE(face) << file.path;
            EmBox got;
            ASSERT_TRUE(EmInk(face.get(), GlyphOfCode(face.get(), row->code), got)) << file.postscript;
            EXPECT_TRUE(SameBox(got, want)) << file.postscript << ": " << got.xMin << " " << got.yMin << " "
                                            << got.xMax << " " << got.yMax;
            ++compared;
        }
    }
    EXPECT_GE(compared, 2u);
}

namespace {

// The pixels a glyph inks at 250 pixels per em (a quarter pixel a unit of a 1000-unit em), unhinted, as
// (x, y) with y upwards from the baseline.
std::set<std::pair<int, int>> InkPixels(FT_Face face, FT_UInt gid) {
    std::set<std::pair<int, int>> ink;
    if (gid == 0 || FT_Set_Pixel_Sizes(face, 0, 250) != 0 ||
        FT_Load_Glyph(face, gid, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0 ||
        FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) {
        return ink;
    }
    const FT_Bitmap& b = face->glyph->bitmap;
    for (unsigned row = 0; row < b.rows; ++row) {
        for (unsigned col = 0; col < b.width; ++col) {
            if (b.buffer[static_cast<ptrdiff_t>(row) * b.pitch + col] >= 128) {
                ink.emplace(face->glyph->bitmap_left + static_cast<int>(col),
                            face->glyph->bitmap_top - static_cast<int>(row));
            }
        }
    }
    return ink;
}

// The pixels of `mark` moved so that the middle of its ink box lies on the middle of `base`'s, added to `base`:
// a sign struck through as the font build lays a combining mark over its character.
std::set<std::pair<int, int>> Overlaid(std::set<std::pair<int, int>> base, const std::set<std::pair<int, int>>& mark) {
    const auto middle = [](const std::set<std::pair<int, int>>& s) {
        int x0 = INT32_MAX, y0 = INT32_MAX, x1 = INT32_MIN, y1 = INT32_MIN;
        for (const auto& [x, y] : s) {
            x0 = std::min(x0, x);
            x1 = std::max(x1, x);
            y0 = std::min(y0, y);
            y1 = std::max(y1, y);
        }
        return std::pair<double, double>((x0 + x1) / 2.0, (y0 + y1) / 2.0);
    };
    if (base.empty() || mark.empty()) {
        return base;
    }
    const auto [bx, by] = middle(base);
    const auto [mx, my] = middle(mark);
    const int dx = static_cast<int>(std::lround(bx - mx));
    const int dy = static_cast<int>(std::lround(by - my));
    for (const auto& [x, y] : mark) {
        base.emplace(x + dx, y + dy);
    }
    return base;
}

// How much two inks agree: the pixels both ink over the pixels either inks.
double Agreement(const std::set<std::pair<int, int>>& a, const std::set<std::pair<int, int>>& b) {
    size_t both = 0;
    for (const auto& p : a) {
        both += b.count(p);
    }
    const size_t either = a.size() + b.size() - both;
    return either == 0 ? 0.0 : static_cast<double>(both) / static_cast<double>(either);
}

}  // namespace

// Each symbol row draws the character its TeX name means, not the look-alike it once drew: in every regular face
// of its slot the glyph's ink is the ink of that character in the source face (with the negation stroke laid over
// it for the struck-through slanted pair), and plainly not the ink of the character it was taken for.
TEST(FontFiles, NamedSymbolsDrawTheCharacterTheirNameMeans) {
    const std::string sourcePath = "/usr/share/fonts/opentype/stix/STIXGeneral-Regular.otf";
    auto source = OpenFace(sourcePath);
    ASSERT_TRUE(source) << sourcePath;
    const auto sourceInk = [&](uint32_t c) { return InkPixels(source.get(), FT_Get_Char_Index(source.get(), c)); };
    size_t compared = 0;
    std::vector<namedsymbols::NamedSymbol> rows(std::begin(namedsymbols::kNamedSymbols),
                                                std::end(namedsymbols::kNamedSymbols));
    // The double dagger, once drawn as the dagger; its character is also row 158's (\ddag), which the readers of
    // characters take, so it stands here alone.
    rows.push_back({159, "\\ddagger", 0x2021, 0, 0x2020});
    for (const namedsymbols::NamedSymbol& s : rows) {
        SCOPED_TRACE(s.name);
        const SymbolRow* row = RowNamed(s.name);
        ASSERT_NE(row, nullptr);
        ASSERT_EQ(row->id, s.id);
        std::set<std::pair<int, int>> meant = sourceInk(s.character);
        ASSERT_FALSE(meant.empty()) << std::hex << s.character;
        if (s.mark != 0) {
            meant = Overlaid(meant, sourceInk(s.mark));
        }
        const std::set<std::pair<int, int>> mistaken = sourceInk(s.mistaken);
        ASSERT_FALSE(mistaken.empty()) << std::hex << s.mistaken;
        for (const auto& file : FilesOfSlot(row->slot)) {
            if (file.subfamily != "Regular") {
                continue;
            }
            auto face = OpenFace(file.path);
            ASSERT_TRUE(face) << file.path;
            const std::set<std::pair<int, int>> drawn = InkPixels(face.get(), GlyphOfCode(face.get(), row->code));
            ASSERT_FALSE(drawn.empty()) << file.postscript;
            EXPECT_GE(Agreement(drawn, meant), 0.9) << file.postscript << " does not draw U+" << std::hex
                                                     << s.character;
            EXPECT_LE(Agreement(drawn, mistaken), 0.75) << file.postscript << " draws U+" << std::hex << s.mistaken;
            ++compared;
        }
    }
    EXPECT_GE(compared, rows.size() * 2);
}
}  // namespace QX_TEST_FILE
