// Shared helpers of the AsciiMath reader tests: the options and the tree check of the AsciiMath reader.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "convert/import/asciimath/ml_asciimath.h"
#include "convert_import/text_reader_fixture.h"

// Windows target 842 (or the version given), asterisks kept unless asked.
inline MlConvertOptions AsciiMathOptions(uint16_t version = 842, uint16_t omitAsterisk = 0) {
    MlConvertOptions options = ImportOptions();
    options.TargetVersion = version;
    options.OmitAsterisk = omitAsterisk;
    return options;
}

// The tree the reader made of the text, checked against the entry point (see text_reader_fixture.h).
inline std::string AsciiMathTree(const std::string& text, const MlConvertOptions& options = AsciiMathOptions()) {
    return TextReaderTree<CMlAsciiMath>(
        text, options,
        [](const std::string& t, std::string& qxf, const MlConvertOptions& o) {
            return MlConvertAsciiMathToQxf(t, qxf, o);
        },
        [](CMlAsciiMath& reader, const std::string& t) { return reader.ReadAsciiMath(t); });
}

struct AsciiMathCase {
    const char* Text;
    const char* Expected;
    uint16_t Version = 842;
    uint16_t OmitAsterisk = 0;
};

inline void RunAsciiMathCases(const std::vector<AsciiMathCase>& cases) {
    for (const AsciiMathCase& c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(AsciiMathTree(c.Text, AsciiMathOptions(c.Version, c.OmitAsterisk)), c.Expected);
    }
}
