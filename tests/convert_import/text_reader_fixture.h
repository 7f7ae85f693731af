// The tree check both plain-text readers' tests share: a text through the conversion entry point, whose QXF text
// the editor's reader must open, and the tree the reader built, one line per element.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "convert_import/reader_exports.h"
#include "convert/import/ml_import_entry_points.h"
#include "convert_export/treaders_fixture.h"
#include "convert_import/import_fixture.h"
#include "fuzz/fuzz_targets.h"

// The tree a `Reader` made of the text below the top element, after the same text went through `convert` (the
// entry point) with the same outcome (a QXF text the editor opens, or the same error). A failure reads
// "FAIL <code> <location>". `read` runs the reader on the text.
template <class Reader, class Convert, class Read>
std::string TextReaderTree(const std::string& text, const MlConvertOptions& options, Convert convert, Read read) {
    MlResetConversionContext();
    std::string qxf;
    const bool converted = convert(text, qxf, options);
    const int32_t code = CMlError::Instance().GetCode();
    const std::string where = CMlError::Instance().GetDetail();
    if (converted) {
        EXPECT_EQ(code, MlErrNone) << text << ": " << where;
        EXPECT_TRUE(qxfuzz::EditorRead(qxf)) << text;
        NoteReaderQxf(qxf);
    }
    MlResetConversionContext();
    Reader reader(options);
    const bool wasRead = read(reader, text);
    std::string out;
    if (!wasRead) {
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
