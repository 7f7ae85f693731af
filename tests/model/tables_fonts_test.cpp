// Every symbol row, in each of the three default font sets, reaches a drawn glyph of the program's own fonts.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "model/ceqn.h"
#include "platform/fonts/font_service.h"
#include "platform/fonts/program_fonts.h"

namespace QX_TEST_FILE {
namespace {

// Font files are named after the face without its blanks, so "QXa Extra" has to be compared as
// "QXaExtra".
std::string WithoutBlanks(std::string s) {
    std::erase(s, ' ');
    return s;
}

class RealFonts : public ::testing::Test {
protected:
    void SetUp() override {
        // The reference font service is shared by the whole program, so the old one is kept and
        // put back in TearDown for the tests that follow.
        previous_ = ReplaceReferenceFonts(MakeSystemFontService());
        folder_ = GetProgramFontsFolder();
        ASSERT_FALSE(folder_.empty());
        ASSERT_TRUE(RegisterProgramFonts()) << folder_;
    }
    void TearDown() override { ReplaceReferenceFonts(std::move(previous_)); }

    // The handle of a face at 100 px, checked to come from that face's own file in the program's folder.
    FontHandle Open(const std::string& face) {
        // Many symbol rows share a face, so each face is opened and checked against its file once
        // and then served from the map.
        auto it = handles_.find(face);
        if (it != handles_.end()) {
            return it->second;
        }
        const FontHandle h = ReferenceFonts().Open(face, false, false, 100, 2);
        const std::filesystem::path file = ReferenceFonts().ResolvedFile(h);
        // A font service may answer with a substitute when a face is missing, and a substitute
        // could well have the glyph. The folder and the file name show that the program's own font
        // was opened.
        EXPECT_TRUE(std::filesystem::equivalent(file.parent_path(), folder_)) << face << " -> " << file;
        const std::string stem = file.stem().string();
        // The stem counts up to the first '-', so a style suffix is ignored; without a '-' the
        // whole stem is compared.
        EXPECT_EQ(stem.substr(0, stem.find('-')), WithoutBlanks(face)) << face << " -> " << file;
        handles_.emplace(face, h);
        return h;
    }

    bool HasContours(const std::string& face, uint32_t code) {
        FontGlyphPath path;
        // A blank glyph can have an outline with no operations, so success alone is not enough.
        return ReferenceFonts().GlyphOutline(Open(face), code, false, path) && !path.ops.empty();
    }

    std::unique_ptr<FontService> previous_;
    std::string folder_;
    std::map<std::string, FontHandle> handles_;
};

TEST_F(RealFonts, EverySymbolRowOfEveryDefaultFontSetHasAGlyph) {
    EXPECT_FALSE(HasContours("QXArrow", 0x80));  // the fonts leave 0x80-0xA0 empty: the check can fail
    for (uint32_t set = 0; set < ceqn_table::kFontSets; ++set) {
        ceqn eq;
        for (uint32_t slot = 0; slot < ceqn::kFontCount; ++slot) {
            eq.fonts[slot] = ceqn_table::GetDefaultFont2(set, slot);
        }
        for (uint32_t id = 0; id < ceqn_table::kSymbolCount; ++id) {
            const ceqn_symbol row = eq.GetEffectiveSymbol(id);
            const std::string face = eq.GetFontName(row.fontSlot)->c_str();
            EXPECT_TRUE(HasContours(face, row.code)) << "set " << set << ": " << row.name << " code " << row.code
                                                     << " in " << face;
        }
        // Every summation and integral design too.
        for (uint32_t design = 1; design <= 6; ++design) {
            eq.sumStyle = design;
            // Sums are tried in designs 1 to 6 but integrals only in 1 to 3; for 4 to 6 the
            // integral goes back to design 1.
            eq.intStyle = design <= 3 ? design : 1;
            for (uint32_t id : {ceqn_table::kSumId, ceqn_table::kIntId, ceqn_table::kOintId, ceqn_table::kXintId}) {
                const ceqn_symbol row = eq.GetEffectiveSymbol(id);
                EXPECT_TRUE(HasContours(eq.GetFontName(row.fontSlot)->c_str(), row.code))
                    << "set " << set << ": " << row.name << " design " << design;
            }
        }
    }
}

}  // namespace
}  // namespace QX_TEST_FILE
