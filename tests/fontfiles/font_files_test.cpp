// The generated TrueType files: names, embedding bits, the one cmap, contours of every symbol row and the growth
// of the sized designs.
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <map>
#include <memory>
#include <set>
#include <sstream>

#include "fontfiles/fontfiles_support.h"
#include "foundation/helpers.h"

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

}  // namespace
