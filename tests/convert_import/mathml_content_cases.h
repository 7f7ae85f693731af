// A table of content MathML cases through the reader: each checked as a tree dump, by a piece of the QXF text
// (which the editor's reader must open) and by the warnings of the read.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "convert_import/mathml_cases.h"

struct ContentCase {
    const char* Content;
    const char* Expected;  // the tree dump; a failed read starts with "FAIL <code> <location>"
    const char* QxfPiece;  // a piece of the QXF content; null for a failed read
    const char* Warnings;  // "message : detail" lines
    uint16_t Platform = 0;
    uint16_t Version = 842;
};

inline void RunContentCases(const std::vector<ContentCase>& cases) {
    for (const ContentCase& c : cases) {
        SCOPED_TRACE(c.Content);
        const MlConvertOptions options = Target(c.Platform, c.Version);
        EXPECT_EQ(Tree(c.Content, options), c.Expected);
        EXPECT_EQ(CMlWarning::GetInstance().GetText(), c.Warnings);
        if (c.QxfPiece != nullptr) {
            const std::string qxf = Qxf(c.Content, options);
            EXPECT_NE(qxf.find(c.QxfPiece), std::string::npos) << qxf;
        }
    }
}

