// Shared helpers of the speech-text reader tests: a text through the conversion entry point, whose QXF text the
// editor's reader must open, and the tree the reader built, one line per element.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "convert/import/ml_import_entry_points.h"
#include "convert/import/speech/ml_speech.h"
#include "convert_export/treaders_fixture.h"
#include "convert_import/import_fixture.h"
#include "fuzz/fuzz_targets.h"

// Windows target 842 with the character check on (as for pasted text) or off (file import).
inline MlConvertOptions SpeechOptions(uint16_t skipCheck = 1) {
    MlConvertOptions options = ImportOptions();
    options.SkipSpeechCheck = skipCheck;
    return options;
}

// The tree the reader made of the text below the top element, after the same text went through the entry point
// with the same outcome (a QXF text the editor opens, or the same error). A failure reads "FAIL <code> <location>".
inline std::string SpeechTree(const std::string& text, const MlConvertOptions& options = SpeechOptions()) {
    MlResetConversionContext();
    std::string qxf;
    const bool converted = MlConvertMathSpeechToQxf(text, qxf, options);
    const int32_t code = CMlError::Instance().GetCode();
    const std::string where = CMlError::Instance().GetDetail();
    if (converted) {
        EXPECT_EQ(code, MlErrNone) << text << ": " << where;
        EXPECT_TRUE(qxfuzz::EditorRead(qxf)) << text;
    }
    MlResetConversionContext();
    CMlMathSpeech reader(options);
    const bool read = reader.ReadMathSpeech(text);
    std::string out;
    if (!read) {
        out = "FAIL " + std::to_string(CMlError::Instance().GetCode()) + " " + CMlError::Instance().GetDetail() + "\n";
        EXPECT_FALSE(converted) << text;
        EXPECT_EQ(code, CMlError::Instance().GetCode()) << text;
        EXPECT_EQ(where, CMlError::Instance().GetDetail()) << text;
    } else {
        EXPECT_TRUE(converted) << text << ": " << code << " " << where;
    }
    const CMlTopEquation* top = reader.GetTopEquation();
    for (int32_t i = 0; top != nullptr && i < top->GetChildCount(); ++i) {
        TreadersDump(*top->GetChild(static_cast<uint32_t>(i)), 0, out);
    }
    MlResetConversionContext();
    return out;
}

struct SpeechCase {
    const char* Text;
    const char* Expected;
    uint16_t SkipCheck = 1;
};

inline void RunSpeechCases(const std::vector<SpeechCase>& cases) {
    for (const SpeechCase& c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(SpeechTree(c.Text, SpeechOptions(c.SkipCheck)), c.Expected);
    }
}
