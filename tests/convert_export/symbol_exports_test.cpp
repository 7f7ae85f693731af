// Every sign the program's fonts draw is written as a character: a symbol alone in an equation goes through the
// MathML, AsciiMath and speech writers without a "?" in its place.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "convert/symbol_glyph_rows.h"
#include "convert_export/export_test_support.h"
#include "qx_symbol_codes.h"

namespace QX_TEST_FILE {
namespace {

TEST_F(ExportTest, EverySymbolTheFontsDrawIsWrittenAsACharacter) {
    // Ids in any of the four lists are skipped below. They may overlap, since the set keeps each
    // id once.
    std::set<int> pieces;
    for (const std::vector<int>& ids :
         {symbolrows::Segments(), symbolrows::kUnnamedDesigns, symbolrows::kAccentMarks, symbolrows::kUnheld}) {
        pieces.insert(ids.begin(), ids.end());
    }
    // Failures are gathered here and compared once at the end, so a single run names every symbol
    // that is lost and by which writer.
    std::string lost;
    int written = 0;
    for (int id = 0; id < static_cast<int>(qx::fontlayout::kSymbolCount); ++id) {
        if (pieces.contains(id)) {
            continue;
        }
        MlResetConversionContext();
        const ExportOutputs out = ExportConvertAll(QxfWithContent("\\B{\\S(" + std::to_string(id) + ")}"));
        const std::string name = std::string(qx::fontlayout::kSymbolNames[static_cast<size_t>(id)]) + " (" +
                                 std::to_string(id) + ")";
        // Looks for the question mark as a character reference or as a whole operator, not for any
        // "?" in the markup.
        if (out.MathML.find("&#x003F;") != std::string::npos || out.MathML.find("<mo>?</mo>") != std::string::npos) {
            lost += name + " MathML: " + out.MathML + "\n";
        }
        // A result of nothing but blanks counts as lost too.
        const size_t first = out.AsciiMath.find_first_not_of(' ');
        if (first == std::string::npos || out.AsciiMath.find('?') != std::string::npos) {
            lost += name + " AsciiMath: \"" + out.AsciiMath + "\"\n";
        }
        if (out.Speech.empty() || out.Speech.find('?') != std::string::npos) {
            lost += name + " speech: \"" + out.Speech + "\"\n";
        }
        ++written;
    }
    EXPECT_EQ(lost, "");
    // Guards against an empty pass: if the lists above grew to cover nearly all ids, lost would be
    // empty without much having been tested.
    EXPECT_GT(written, 640);
}

}  // namespace
}  // namespace QX_TEST_FILE
