// Shared helpers of the speech-text reader tests: the options and the tree check of the speech-text reader.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "convert/import/speech/ml_speech.h"
#include "convert_import/text_reader_fixture.h"

// Windows target 842 with the character check on (as for pasted text) or off (file import).
inline MlConvertOptions SpeechOptions(uint16_t skipCheck = 1) {
    MlConvertOptions options = ImportOptions();
    options.SkipSpeechCheck = skipCheck;
    return options;
}

// The tree the reader made of the text, checked against the entry point (see text_reader_fixture.h).
inline std::string SpeechTree(const std::string& text, const MlConvertOptions& options = SpeechOptions()) {
    return TextReaderTree<CMlMathSpeech>(
        text, options,
        [](const std::string& t, std::string& qxf, const MlConvertOptions& o) {
            return MlConvertMathSpeechToQxf(t, qxf, o);
        },
        [](CMlMathSpeech& reader, const std::string& t) { return reader.ReadMathSpeech(t); });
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
