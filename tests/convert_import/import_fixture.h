// Shared set-up of the reader tests: options naming the fixture DTD, a clean conversion state around each test,
// and the editor's reader to check what the readers write.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "convert/tree/ml_context.h"
#include "convert/tree/ml_error.h"
#include "convert/import/ml_import_entry_points.h"
#include "convert/tree/ml_xml.h"

inline std::string ImportFixturePath(const std::string& name) {
    return std::string(QX_TEST_DATA_DIR) + "/convert_import/" + name;
}

inline std::string ImportReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in.good()) << path;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Windows target 842, the fixture DTD, the first math element.
inline MlConvertOptions ImportOptions(uint16_t mathNumber = 1, uint16_t replaceDtd = 0) {
    MlConvertOptions options = MlEditorImportOptions();
    options.ReplaceDtd = replaceDtd;
    options.DtdPath = ImportFixturePath("dtd");
    options.MathNumber = mathNumber;
    return options;
}

class ImportTest : public ::testing::Test {
protected:
    void SetUp() override { MlResetConversionContext(); }
    void TearDown() override { MlResetConversionContext(); }

    static int32_t ErrorCode() { return CMlError::Instance().GetCode(); }
    static std::string ErrorAt() { return CMlError::Instance().GetDetail(); }
    static size_t WarningCount() { return CMlWarning::GetInstance().GetRecords().size(); }
};
