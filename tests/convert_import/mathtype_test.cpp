// The MathType reader: the carriers it finds MTEF data in, the record frame (versions, attribute records, nesting)
// and the MTEF 5 element records, with the faults of malformed data.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "convert_import/reader_exports.h"
#include "convert/export/ml_entry_points.h"
#include "convert/import/mathtype/ml_mathtype.h"
#include "convert/import/mathtype/ml_mathtype_chars.h"
#include "convert/import/ml_import_entry_points.h"
#include "convert/tree/ml_arrow.h"
#include "convert/tree/ml_fence.h"
#include "convert/tree/ml_fraction.h"
#include "convert/tree/ml_frame.h"
#include "convert/tree/ml_integral.h"
#include "convert/tree/ml_largeop.h"
#include "convert/tree/ml_matrix.h"
#include "convert/tree/ml_root.h"
#include "convert/tree/ml_script.h"
#include "convert/tree/ml_strike.h"
#include "convert/tree/ml_underover.h"
#include "convert/tree/ml_multiline.h"
#include "convert/tree/ml_template.h"
#include "convert/tree/ml_vocab_words.h"
#include "convert_export/qxf_tree_dump.h"
#include "convert_import/import_fixture.h"
#include "fuzz/fuzz_targets.h"
#include "platform/codepage.h"

namespace QX_TEST_FILE {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes Hex(const std::string& text) {
    Bytes out;
    std::string digits;
    for (const char c : text) {
        if (std::isxdigit(static_cast<unsigned char>(c)) != 0) {
            digits.push_back(c);
        }
    }
    for (size_t i = 0; i + 1 < digits.size(); i += 2) {
        out.push_back(static_cast<uint8_t>(std::stoi(digits.substr(i, 2), nullptr, 16)));
    }
    return out;
}

Bytes Fixture(const std::string& name) {
    const std::string text = ImportReadFile(ImportFixturePath("mathtype/" + name));
    return Bytes(text.begin(), text.end());
}

Bytes Join(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& part : parts) {
        out.insert(out.end(), part.begin(), part.end());
    }
    return out;
}

// The MTEF 5 header: version 5, Windows, MathType 6, application key "A", options 0.
const Bytes kHeader = Hex("05 01 00 06 00 41 00 00");
const Bytes kBare = Hex("05 01 00 06 00 41 00 00 01 00 02 00 83 78 00 00 00");

const char* const kItalicX =
    "Top k=1 set=1 f=0 si=-1\n"
    "  Box k=3 set=1 f=0 si=-1\n"
    "    Char \"x\" strut=0 k=9 set=1 f=4 si=-1\n";

class MathType : public ImportTest {
protected:
    // Reads the data with a fresh reader; the tree's dump, or "" when the read failed.
    std::string Read(const Bytes& data) {
        reader_ = std::make_unique<CMlMathType>(ImportOptions());
        if (!reader_->ReadMTEF(data.data(), data.size())) {
            return "";
        }
        return QxfDumpTree(*reader_->GetTopEquation());
    }
    // The records after the header, read inside one LINE.
    std::string ReadLine(const Bytes& records) {
        return Read(Join({kHeader, Hex("01 00"), records, Hex("00")}));
    }
    // The element of the first line at the index.
    const CMlBase* LineChild(int32_t index) const {
        const CMlTemplate* line = reader_->GetTopEquation()->GetChild(0)->AsTemplate();
        return line->GetChild(static_cast<uint32_t>(index));
    }
    std::string Warnings() const { return CMlWarning::GetInstance().GetText(); }

    std::unique_ptr<CMlMathType> reader_;
};

TEST_F(MathType, EveryCarrierGivesTheSameTree) {
    const struct {
        const char* Name;
        Bytes Data;
        int32_t Kind;
    } cases[] = {
        {"bare", kBare, CMlMathType::kKindBare},
        {"text lines", Fixture("text_lines.txt"), CMlMathType::kKindText},
        {"annotation", Fixture("annotation.xml"), CMlMathType::kKindText},
        {"placeable metafile", Fixture("placeable.wmf"), CMlMathType::kKindPlaceableWmf},
        {"standard metafile", Fixture("standard.wmf"), CMlMathType::kKindWmf},
        {"PICT with file header", Fixture("pict_header.pict"), CMlMathType::kKindPict},
        {"PICT without file header", Fixture("pict_bare.pict"), CMlMathType::kKindPict},
        {"Mac bare", Hex("05 00 00 06 00 41 00 00 01 00 02 00 83 78 00 00 00"), CMlMathType::kKindBare},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        MlResetConversionContext();
        EXPECT_EQ(Read(c.Data), kItalicX) << ErrorCode() << " " << ErrorAt();
        EXPECT_EQ(reader_->GetDataKind(), c.Kind);
        std::string qxf;
        ASSERT_TRUE(MlConvertMathTypeToQxf(c.Data.data(), c.Data.size(), qxf, ImportOptions()));
        EXPECT_TRUE(qxfuzz::EditorRead(qxf)) << qxf;
        NoteReaderQxf(qxf);
    }
}

TEST_F(MathType, TextFormsDecode) {
    CMlMathType reader(ImportOptions());
    auto extract = [&reader](const std::string& text) {
        MlResetConversionContext();
        return reader.ExtractMTEF(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    };
    // "@" terminates: the "!" inside the data is no data character and no terminator.
    ASSERT_TRUE(extract("MathType@MTEF@5@1@+-\nfeaa!gaqq@\n"));
    EXPECT_EQ(reader.GetMtef(), Hex("05 01 00 06 00 41"));
    // Four characters give three bytes, five give six, the missing values taken as 0.
    ASSERT_TRUE(extract("MathType!MTEF!\nfeaa!"));
    EXPECT_EQ(reader.GetMtef().size(), 3u);
    ASSERT_TRUE(extract("MathType!MTEF!\nfeaag!"));
    EXPECT_EQ(reader.GetMtef(), Hex("05 01 00 06 00 00"));
    // The marker line contributes nothing, except what follows a carriage return used alone as a line end.
    ASSERT_TRUE(extract("xx MathType!MTEF!5!1!+-\rfeaa\rfe\naa!"));
    EXPECT_EQ(reader.GetMtef(), Hex("05 01 00 05 01 00"));
    // The annotation line: "=" is the value 63 and "@" the end.
    ASSERT_TRUE(extract("<annotation encoding='MathType-MTEF'>MathType@MTEF@5@5@+=feaa=@</annotation>"));
    EXPECT_EQ(reader.GetMtef(), Hex("05 01 00 3f 00 00"));
    // No terminator: no MTEF text.
    EXPECT_FALSE(extract("MathType!MTEF!\nfeaa"));
    EXPECT_EQ(ErrorCode(), MlErrNoMtef);
    EXPECT_EQ(ErrorAt(), "CMlMathType::ReadEncoded");
    EXPECT_TRUE(reader.GetMtef().empty());
}

TEST_F(MathType, CarrierFailuresSayWhere) {
    Bytes badSum = Fixture("pict_bare.pict");
    badSum[600 + 8] ^= 1;  // the check sum of the comment
    Bytes formatZero = badSum;
    formatZero[600 + 5] = 0;
    Bytes early(700, 0);
    const Bytes comment = Join({Hex("4d 41 54 48 00 01 00 11"), Hex("05 d8"), kBare});
    std::copy(comment.begin(), comment.end(), early.begin() + 100);
    early[0] = 700 >> 8;
    early[1] = 700 & 0xFF;
    Bytes version7 = Fixture("placeable.wmf");
    Bytes version200 = version7;
    // The MTEF data follows the comment's "MathTypeUU" and its 16-bit length.
    const std::string marker = "MathTypeUU";
    const size_t mtefAt =
        static_cast<size_t>(std::search(version7.begin(), version7.end(), marker.begin(), marker.end()) -
                            version7.begin()) + marker.size() + 2;
    ASSERT_EQ(version7[mtefAt], 5);
    version7[mtefAt] = 7;
    version200[mtefAt] = 200;
    Bytes negative = Fixture("pict_bare.pict");
    negative[600 + 6] = 0xFF;
    Bytes longComment = Fixture("standard.wmf");
    longComment[0x3E] = 0xF0;  // the MathType comment's length
    const struct {
        const char* Name;
        Bytes Data;
        int32_t Code;
        const char* Location;
    } cases[] = {
        {"wrong check sum", badSum, MlErrNoMtef, "CMlMathType::ReadPICT"},
        {"MATH before offset 512", early, MlErrNoMtef, "CMlMathType::ReadPICT"},
        {"unknown bare header", Hex("05 01 00 07"), MlErrIllegalMathType, "CMlMathType::ExtractMTData"},
        {"version 7", version7, MlErrMathTypeVersion, "CMlMathType::Read_mt version : 7"},
        {"version 200", version200, MlErrMathTypeVersion, "CMlMathType::Read_mt version : -56"},
        {"negative PICT length", negative, MlErrMemory, "CMlMathType::ReadPICT"},
        {"comment longer than its record", longComment, MlErrNoMtef, "CMlMathType::ReadWMF"},
        {"metafile without a comment", Join({Hex("01 00 09 00 00 03 0c 00 00 00 00 00 06 00 00 00 00 00"),
                                             Hex("03 00 00 00 00 00")}),
         MlErrNoMtef, "CMlMathType::ReadWMF"},
        {"metafile record beyond the data", Join({Hex("01 00 09 00 00 03 0c 00 00 00 00 00 06 00 00 00 00 00"),
                                                  Hex("ff 00 00 00 26 06")}),
         MlErrNoMtef, "CMlMathType::ReadWMF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        MlResetConversionContext();
        EXPECT_EQ(Read(c.Data), "");
        EXPECT_EQ(ErrorCode(), c.Code);
        EXPECT_EQ(ErrorAt(), c.Location);
        EXPECT_TRUE(reader_->GetMtef().empty());
    }
    MlResetConversionContext();
    EXPECT_EQ(Read(formatZero), kItalicX);
}

TEST_F(MathType, BareDataOfPictLengthsIsReadAsBare) {
    Bytes windows = kBare;
    windows.resize(1281, 0);
    EXPECT_EQ(Read(windows), kItalicX);
    EXPECT_EQ(reader_->GetDataKind(), CMlMathType::kKindBare);
    Bytes mac = Hex("05 00 00 06 00 41 00 00 01 00 02 00 83 78 00 00");
    mac.resize(1280, 0);
    EXPECT_EQ(Read(mac), kItalicX);
}

TEST_F(MathType, SizeRecords) {
    const struct {
        const char* Record;
        double Size;
    } cases[] = {
        {"09 65 80 01", 12.0},  // 384 / 32
        {"09 65 8f 01", 12.0},  // 399 / 32, the fraction dropped
        {"09 06 00", 6.0},
        {"09 05 00", 5.0},
        {"09 64 00 40 00", 12.0 + 2.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Record);
        ASSERT_NE(ReadLine(Join({Hex(c.Record), Hex("02 00 83 78 00")})), "");
        EXPECT_DOUBLE_EQ(LineChild(0)->Style->Size, c.Size);
    }
    // SUBSYM is size id 4; the attribute records go on applying to the records after them.
    ASSERT_NE(ReadLine(Hex("0e 02 00 83 78 00 02 00 83 79 00")), "");
    const double subsym = reader_->GetPreferenceSize(4, 2, 12.0);
    EXPECT_DOUBLE_EQ(LineChild(0)->Style->Size, subsym);
    EXPECT_DOUBLE_EQ(LineChild(1)->Style->Size, subsym);
    EXPECT_LT(subsym, 12.0);
}

TEST_F(MathType, ColourRecords) {
    // Two equal definitions make one entry, so the third is ordinal 1 (COLOR 2).
    ASSERT_NE(ReadLine(Hex("10 00 e8 03 00 00 00 00  10 00 e8 03 00 00 00 00  10 00 00 00 e8 03 00 00"
                           "0f 02 02 00 83 78 00  0f 01 02 00 83 79 00  0f 09 02 00 83 7a 00")),
              "");
    EXPECT_EQ(LineChild(0)->Style->Color, 0x00FF00u);
    EXPECT_EQ(LineChild(1)->Style->Color, 0xFF0000u);
    // An undefined ordinal leaves the colour as it was.
    EXPECT_EQ(LineChild(2)->Style->Color, 0xFF0000u);
    // Components above 1000 are clamped and never spill into the next one.
    ASSERT_NE(ReadLine(Hex("10 00 d0 07 00 00 00 00 0f 01 02 00 83 78 00")), "");
    EXPECT_EQ(LineChild(0)->Style->Color, 0xFF0000u);
}

TEST_F(MathType, FontRecords) {
    ASSERT_NE(ReadLine(Hex("11 01 54 69 6d 65 73 00 08 01 03 02 00 83 78 00 08 01 00 02 00 83 79 00")), "");
    EXPECT_EQ(LineChild(0)->Style->StyleFlags, 6);
    EXPECT_EQ(LineChild(1)->Style->StyleFlags, 1);
    EXPECT_GE(LineChild(0)->Style->FontIndex, 0);
}

TEST_F(MathType, FutureRecordsAndTheEnd) {
    Bytes skipped = Join({kHeader, Hex("64 ff 2c 01"), Bytes(300, 0x55), Hex("01 00 02 00 83 78 00 00 00")});
    EXPECT_EQ(Read(skipped), kItalicX);
    EXPECT_EQ(Read(Join({kHeader, Hex("63 01 00 02 00 83 78 00 00")})), "");
    EXPECT_EQ(ErrorCode(), MlErrIllegalMtef);
    EXPECT_EQ(ErrorAt(), "CMlMathType::Read_v5_element");
    // Without the final ENDs.
    EXPECT_EQ(Read(Join({kHeader, Hex("01 00 02 00 83 78 00")})), kItalicX);
}

TEST_F(MathType, LinesAndCharacters) {
    EXPECT_EQ(ReadLine(Hex("01 01")), "Top k=1 set=1 f=0 si=-1\n  Box k=3 set=1 f=0 si=-1\n");
    EXPECT_EQ(ReadLine(Hex("01 00 00 02 00 83 78 00")),
              "Top k=1 set=1 f=0 si=-1\n"
              "  Box k=3 set=1 f=0 si=-1\n"
              "    Box k=3 set=1 f=0 si=-1\n"
              "    Char \"x\" strut=0 k=9 set=1 f=4 si=-1\n");
    // Function typeface: the style flags stay, style index 1. Extra symbols: 0x2124 is a plain Z.
    ASSERT_NE(ReadLine(Hex("02 00 82 78 00 02 00 8b 24 21")), "");
    EXPECT_EQ(QxfDumpElement(*LineChild(0)), "Char \"x\" strut=0 k=9 set=1 f=0 si=1");
    EXPECT_EQ(QxfDumpElement(*LineChild(1)), "Char \"Z\" strut=0 k=9 set=1 f=0 si=1");
    // A character whose typeface needs a code it does not carry, and typefaces not converted.
    ASSERT_NE(ReadLine(Hex("02 20 81 02 00 84 61 00 02 00 8d 41 00 02 00 98 41 00")), "");
    EXPECT_EQ(reader_->GetTopEquation()->GetChild(0)->AsTemplate()->GetChildCount(), 0);
    EXPECT_EQ(Warnings(),
              "The Equation was not converted : Character\n"
              "The Equation was not converted : Character\n"
              "The Equation was not converted : Character\n"
              "The Equation was not converted : Space\n");
    // Typeface 0 is malformed.
    EXPECT_EQ(ReadLine(Hex("02 00 80 41 00")), "");
    EXPECT_EQ(ErrorCode(), MlErrIllegalMtef);
    EXPECT_EQ(ErrorAt(), "CMlMathTYpe::Read_v5_char");
}

TEST_F(MathType, WideCharactersNeverBecomeTheirLowByte) {
    ASSERT_TRUE(SetDoubleByteCodePage(932));
    ASSERT_NE(ReadLine(Hex("02 00 81 2d 4e")), "");
    const CMlBase* made = LineChild(0);
    ASSERT_NE(made, nullptr);
    ASSERT_EQ(made->GetKind(), MlKindCharacter);
    const auto* character = static_cast<const CMlCharacter*>(made);
    EXPECT_EQ(character->WideText, 1);
    EXPECT_EQ(character->Text, "\x92\x86");
    // A trail byte that is a backslash in QXF text (U+8868 is 95 5C in code page 932): kept, and escaped where
    // the text is written, so the editor reads the same character back.
    ASSERT_NE(ReadLine(Hex("02 00 81 68 88")), "");
    ASSERT_EQ(LineChild(0)->GetKind(), MlKindCharacter);
    EXPECT_EQ(static_cast<const CMlCharacter*>(LineChild(0))->Text, "\x95\\");
    EXPECT_EQ(Warnings(), "");
    // A code the code page lacks as well: kept as its code point, as the direct import keeps it.
    ASSERT_NE(ReadLine(Hex("02 00 81 01 0e 02 00 83 78 00")), "");
    EXPECT_EQ(QxfDumpElement(*LineChild(0)), "Unicode 3585 strut=0 k=0 set=1 f=0 si=7");
    EXPECT_EQ(QxfDumpElement(*LineChild(1)), "Char \"x\" strut=0 k=9 set=1 f=4 si=-1");
    EXPECT_EQ(Warnings(), "");
}

TEST_F(MathType, Embellishments) {
    // A dot, then a prime: the prime is outside the dot, the dot outside the character.
    ASSERT_NE(ReadLine(Hex("02 01 83 78 00 06 00 02 06 00 05 00")), "");
    EXPECT_EQ(QxfDumpTree(*LineChild(0)),
              "Accent pos=1 code=5 t=-1 k=7 set=1 f=0 si=-1\n"
              "  Box k=3 set=0 f=-1 si=-1\n"
              "    Accent pos=2 code=8 t=-1 k=7 set=1 f=0 si=-1\n"
              "      Box k=3 set=0 f=-1 si=-1\n"
              "        Char \"x\" strut=0 k=9 set=1 f=4 si=-1\n");
    // A type the format does not define: the warning, nothing made.
    ASSERT_NE(ReadLine(Hex("06 00 26")), "");
    EXPECT_EQ(reader_->GetTopEquation()->GetChild(0)->AsTemplate()->GetChildCount(), 0);
    EXPECT_EQ(Warnings(), "The Equation was not converted : Over equation\n");
    // Marks under a character: a dot in an under-script template, a bar in the under-decoration template.
    ASSERT_NE(ReadLine(Hex("02 01 83 78 00 06 00 19 00 02 01 83 79 00 06 00 1d 00")), "");
    const auto* under = dynamic_cast<const CMlScript*>(LineChild(0));
    ASSERT_NE(under, nullptr);
    EXPECT_EQ(QxfDumpTree(*under->GetLower()),
              "Box k=3 set=0 f=-1 si=-1\n  Symbol 171 strut=0 k=4 set=0 f=0 si=-1\n");
    const auto* bar = dynamic_cast<const CMlUnderOver*>(LineChild(1));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->TemplateNumber, 45);
    EXPECT_EQ(bar->SymbolKind, 23);
}

TEST_F(MathType, PilesAndMatrices) {
    // Pile alignment 4 (at the relation) is the multi-line's code 3; an alignment mark sets its flag.
    ASSERT_NE(ReadLine(Hex("04 00 04 01 01 00 02 00 81 61 00 02 00 97 00 00 00 01 00 02 00 81 62 00 00 00")), "");
    const CMlBase* pile = LineChild(0);
    ASSERT_EQ(pile->GetKind(), MlKindMultiLine);
    const auto* lines = static_cast<const CMlMultiLine*>(pile);
    EXPECT_EQ(lines->horizontalAlign, 3);
    EXPECT_EQ(lines->GetLineCount(), 2);
    EXPECT_EQ(lines->hasAlignment, 1);
    // A 2 x 3 matrix reads six cells and its END; the record after it belongs to the line.
    const std::string cells = "01 00 02 00 88 31 00 00 01 00 02 00 88 32 00 00 01 01 "
                              "01 00 02 00 88 34 00 00 01 01 01 00 02 00 88 36 00 00";
    ASSERT_NE(ReadLine(Hex("05 00 00 02 01 02 03 00 00 " + cells + " 00 02 00 83 78 00")), "");
    const auto* matrix = dynamic_cast<const CMlMatrix*>(LineChild(0));
    ASSERT_NE(matrix, nullptr);
    EXPECT_EQ(matrix->GetRows(), 2);
    EXPECT_EQ(matrix->GetColumns(), 3);
    EXPECT_EQ(QxfDumpTree(*matrix->GetCell(1, 2)),
              "Box k=3 set=0 f=-1 si=-1\n  Box k=3 set=1 f=0 si=-1\n    Char \"6\" strut=0 k=9 set=1 f=0 si=-1\n");
    EXPECT_EQ(QxfDumpElement(*LineChild(1)), "Char \"x\" strut=0 k=9 set=1 f=4 si=-1");
}

TEST_F(MathType, MalformedRecordsFailCleanly) {
    const std::string fourCells = "01 00 02 00 88 31 00 00 01 01 01 01 01 01 00";
    const struct {
        const char* Name;
        Bytes Data;
        int32_t Code;
        const char* Location;
    } cases[] = {
        {"matrix with -1 rows", Join({kHeader, Hex("01 00 05 00 00 02 01 ff 03 00 00 00")}), MlErrIllegalMtef,
         "CMlMathType::Read_v5_matrix"},
        {"END after four of six cells", Join({kHeader, Hex("01 00 05 00 00 02 01 02 03 00 00"), Hex(fourCells)}),
         MlErrIllegalMathType, "MlConvertMathTypeToQxf"},
        {"MTEF 3 record type 15", Hex("03 01 01 03 00 01 0f 00"), MlErrIllegalMtef, "CMlMathType::Read_v3_element"},
        {"pile holding a character", Join({kHeader, Hex("01 00 04 00 01 01 02 00 83 78 00 00 00")}),
         MlErrIllegalMtef, "CMlMathType::Read_v5_pile"},
        {"pile without lines", Join({kHeader, Hex("01 00 04 00 01 01 00 00")}), MlErrIllegalMtef,
         "CMlMathType::Read_v5_pile"},
        {"matrix without rows", Join({kHeader, Hex("01 00 05 00 00 02 01 00 03 00 00 00 00")}), MlErrIllegalMtef,
         "CMlMathType::Read_v5_matrix"},
        {"matrix of 33 columns", Join({kHeader, Hex("01 00 05 00 00 02 01 01 21 00 00 00 00")}), MlErrIllegalMtef,
         "CMlMathType::Read_v5_matrix"},
        {"header only", kHeader, MlErrIllegalMtef, "CMlMathType::OutputQxf"},
        {"truncated header", Hex("05 01 00 06 00 41"), MlErrIllegalMtef, "CMlMathType::Read_v5_header"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        std::string qxf = "kept";
        EXPECT_FALSE(MlConvertMathTypeToQxf(c.Data.data(), c.Data.size(), qxf, ImportOptions()));
        EXPECT_EQ(qxf, "kept");
        EXPECT_EQ(ErrorCode(), c.Code);
        EXPECT_EQ(ErrorAt(), c.Location);
    }
}

TEST_F(MathType, NudgesAreSigned) {
    // Two bytes dx + 128 and dy + 128, or 128, 128 and two signed 16-bit offsets.
    ASSERT_NE(ReadLine(Hex("02 08 82 7e 83 78 00 02 08 80 80 ff ff fe ff 83 79 00")), "");
    EXPECT_EQ(LineChild(0)->Style->NudgeX, 2);
    EXPECT_EQ(LineChild(0)->Style->NudgeY, -2);
    EXPECT_EQ(LineChild(1)->Style->NudgeX, -1);
    EXPECT_EQ(LineChild(1)->Style->NudgeY, -2);
}

TEST_F(MathType, DeepNestingIsRefused) {
    Bytes deep = kHeader;
    for (int i = 0; i < 10000; ++i) {
        deep.push_back(1);
        deep.push_back(0);
    }
    EXPECT_EQ(Read(deep), "");
    EXPECT_EQ(ErrorCode(), MlErrIllegalMtef);
    EXPECT_EQ(ErrorAt(), "CMlMathType::Read_v5_line");
    // Just inside the bound the tree is built and written.
    Bytes inside = kHeader;
    for (int i = 0; i < CMlMathType::kMaxNesting - 2; ++i) {
        inside.push_back(1);
        inside.push_back(0);
    }
    inside.insert(inside.end(), {2, 0, 0x83, 0x78, 0});
    std::string qxf;
    ASSERT_TRUE(MlConvertMathTypeToQxf(inside.data(), inside.size(), qxf, ImportOptions()))
        << ErrorCode() << " " << ErrorAt();
    EXPECT_TRUE(qxfuzz::EditorRead(qxf));
    // Embellishments nest too.
    Bytes embellished = Join({kHeader, Hex("01 00 02 01 83 78 00")});
    for (int i = 0; i < 300; ++i) {
        embellished.insert(embellished.end(), {6, 0, 2});
    }
    EXPECT_EQ(Read(embellished), "");
    EXPECT_EQ(ErrorAt(), "CMlMathType::Read_v5_EmbellFromCharOption");
}

TEST_F(MathType, EveryTruncationEndsCleanly) {
    for (const Bytes& whole : {kBare, Fixture("every_record.bin"), Fixture("templates5.bin"),
                               Fixture("templates3.bin")}) {
        std::string qxf;
        ASSERT_TRUE(MlConvertMathTypeToQxf(whole.data(), whole.size(), qxf, ImportOptions()))
            << ErrorCode() << " " << ErrorAt();
        EXPECT_TRUE(qxfuzz::EditorRead(qxf));
        for (size_t n = 0; n < whole.size(); ++n) {
            SCOPED_TRACE(n);
            // A copy of exactly n bytes, so that the sanitizer sees any read past them.
            const Bytes part(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n));
            std::string out;
            if (MlConvertMathTypeToQxf(part.data(), part.size(), out, ImportOptions())) {
                EXPECT_TRUE(qxfuzz::EditorRead(out));
            } else {
                EXPECT_GE(ErrorCode(), MlErrIllegalMathType);
                EXPECT_LE(ErrorCode(), MlErrMathTypeVersion);
            }
        }
    }
}

TEST_F(MathType, EveryRecordKind) {
    ASSERT_NE(Read(Fixture("every_record.bin")), "") << ErrorCode() << " " << ErrorAt();
    const CMlBase* x = LineChild(0);
    EXPECT_EQ(x->Style->Size, 12.0);
    EXPECT_EQ(x->Style->Color, 0xFF0000u);
    // The font style definition before the line: bold italic, in the defined font.
    EXPECT_EQ(x->Style->StyleFlags, 6);
    EXPECT_GE(x->Style->FontIndex, 0);
    const CMlTemplate* line = reader_->GetTopEquation()->GetChild(0)->AsTemplate();
    EXPECT_EQ(line->Style->NudgeX, 2);
    EXPECT_EQ(line->Style->NudgeY, -2);
    EXPECT_EQ(QxfDumpElement(*line->GetChild(line->GetChildCount() - 1)), "Char \"A\" strut=0 k=9 set=1 f=6 si=33");
    EXPECT_EQ(Warnings(), "");
}

TEST_F(MathType, OversizedInputIsRefusedBeforeAnyCopy) {
    static const uint8_t byte = 5;
    std::string qxf;
    // The length alone decides: nothing past the first byte is looked at.
    EXPECT_FALSE(MlConvertMathTypeToQxf(&byte, CMlMathType::kMaxInput + 1, qxf, ImportOptions()));
    EXPECT_EQ(ErrorCode(), MlErrIllegalMathType);
    EXPECT_EQ(ErrorAt(), "MlConvertMathTypeToQxf");
}

// --- templates ---

// MTEF 5 records: an italic character, a line, a template (one-byte variation, template options 0).
Bytes Ch5(char c) { return {2, 0, 0x83, static_cast<uint8_t>(c), 0}; }
Bytes Line5(const Bytes& content) { return Join({{1, 0}, content, {0}}); }
Bytes Tmpl5(int selector, int variation, const Bytes& content) {
    return Join({{3, 0, static_cast<uint8_t>(selector), static_cast<uint8_t>(variation), 0}, content, {0}});
}
// MTEF 3: the header, then records whose options are the tag's high four bits.
const Bytes kHeader3 = Hex("03 01 01 03 00");
Bytes Ch3(char c) { return {2, 0x83, static_cast<uint8_t>(c), 0}; }
Bytes Line3(const Bytes& content) { return Join({{1}, content, {0}}); }
Bytes Tmpl3(int selector, int variation, const Bytes& content) {
    return Join({{3, static_cast<uint8_t>(selector), static_cast<uint8_t>(variation), 0}, content, {0}});
}

// The element a template made, its numbers and codes.
std::string Describe(const CMlBase& element) {
    auto n = [](int32_t v) { return " " + std::to_string(v); };
    if (const auto* e = dynamic_cast<const CMlFence*>(&element)) {
        return "Fence" + n(e->GetFenceKind()) + n(e->GetOpenCode()) + n(e->GetCloseCode());
    }
    if (const auto* e = dynamic_cast<const CMlFraction*>(&element)) {
        return "Fraction" + n(e->GetVariant());
    }
    if (const auto* e = dynamic_cast<const CMlRoot*>(&element)) {
        return "Root" + n(e->GetTemplateNumber());
    }
    if (const auto* e = dynamic_cast<const CMlUnderOver*>(&element)) {
        return "UnderOver" + n(e->TemplateNumber) + n(e->SymbolKind);
    }
    if (const auto* e = dynamic_cast<const CMlLongArrow*>(&element)) {
        return "LongArrow" + n(e->variant) + n(e->arrow);
    }
    if (const auto* e = dynamic_cast<const CMlIntegral*>(&element)) {
        return "Integral" + n(e->GetVariant());
    }
    if (const auto* e = dynamic_cast<const CMlSum*>(&element)) {
        return "Sum" + n(e->GetTemplateNumber()) + n(e->GetSymbolId());
    }
    if (const auto* e = dynamic_cast<const CMlUpperLowerHorizontal*>(&element)) {
        return "HFence" + n(e->templateNumber) + n(e->symbolCode);
    }
    if (const auto* e = dynamic_cast<const CMlTempBox*>(&element)) {
        return "TempBox" + n(e->frameStyle);
    }
    if (const auto* e = dynamic_cast<const CMlThrough*>(&element)) {
        return "Through" + n(e->strikeKind);
    }
    const std::string dump = QxfDumpElement(element);
    return dump.substr(0, dump.find(" k="));
}

// The characters under an element, in tree order.
std::string Letters(const CMlBase& element) {
    if (const auto* c = dynamic_cast<const CMlCharacter*>(&element)) {
        return c->Text;
    }
    std::string out;
    if (const auto* t = dynamic_cast<const CMlTemplate*>(&element)) {
        for (int32_t i = 0; i < t->GetChildCount(); ++i) {
            out += Letters(*t->GetChild(static_cast<uint32_t>(i)));
        }
    }
    return out;
}

struct TemplateCase {
    int Version;
    int Selector;
    int Variation;
    int Slots;       // each a line holding one letter from "a" on
    int Characters;  // template characters, letters from "p" on
    const char* Element;
    const char* Letters;
};

// One fixture per selector of both versions: its simplest valid variation, a letter in each slot and each
// template character.
const TemplateCase kTemplateCases[] = {
    {5, 0, 3, 1, 2, "Fence 0 9 10", "a"},
    {5, 1, 3, 1, 2, "Fence 0 3 4", "a"},
    {5, 2, 3, 1, 2, "Fence 0 7 8", "a"},
    {5, 3, 3, 1, 2, "Fence 0 5 6", "a"},
    {5, 4, 3, 1, 2, "Fence 0 22 22", "a"},
    {5, 5, 3, 1, 2, "Fence 0 24 24", "a"},
    {5, 6, 3, 1, 2, "Fence 0 11 12", "a"},
    {5, 7, 3, 1, 2, "Fence 0 13 14", "a"},
    {5, 8, 3, 1, 2, "Fence 0 33 34", "a"},
    {5, 9, 0x10, 1, 2, "Fence 0 3 4", "a"},
    {5, 10, 0, 2, 0, "Root 11", "a"},
    {5, 11, 0, 2, 0, "Fraction 6", "ab"},
    {5, 12, 0, 1, 0, "UnderOver 45 23", "a"},
    {5, 13, 0, 1, 0, "UnderOver 46 23", "a"},
    {5, 14, 0x14, 2, 1, "LongArrow 42 29", "a"},
    {5, 15, 0x31, 3, 1, "Integral 32", "acb"},
    {5, 16, 0x30, 3, 1, "Sum 37 450", "acb"},
    {5, 17, 0x30, 3, 1, "Sum 37 389", "acb"},
    {5, 18, 0x30, 3, 1, "Sum 37 145", "acb"},
    {5, 19, 0x30, 3, 1, "Sum 37 86", "acb"},
    {5, 20, 0x30, 3, 1, "Sum 37 84", "acb"},
    {5, 21, 0x30, 3, 1, "Script t=24", "pbc"},
    {5, 22, 0x30, 3, 1, "Script t=27", "pbc"},
    {5, 23, 0x10, 3, 0, "Script t=22", "ab"},
    {5, 24, 1, 2, 1, "HFence 3 15", "ab"},
    {5, 25, 1, 2, 1, "HFence 3 17", "ab"},
    {5, 26, 1, 2, 0, "Fraction 14", "ab"},
    {5, 27, 0, 2, 0, "MultiScript pre=[] post=[16]", "a"},
    {5, 28, 0, 2, 0, "MultiScript pre=[] post=[17]", "b"},
    {5, 29, 0, 2, 0, "MultiScript pre=[] post=[15]", "ab"},
    {5, 30, 3, 2, 3, "Fence 0 9 10", "ab"},
    {5, 31, 2, 1, 1, "UnderOver 44 30", "a"},
    {5, 32, 0, 1, 1, "UnderOver 46 41", "a"},
    {5, 33, 0, 1, 1, "UnderOver 46 42", "a"},
    {5, 34, 0, 1, 1, "UnderOver 46 19", "a"},
    {5, 35, 0, 1, 1, "UnderOver 46 17", "a"},
    {5, 36, 1, 1, 0, "Through 23", "a"},
    {5, 37, 0x1E, 1, 0, "TempBox 0", "a"},
    {3, 0, 0, 1, 2, "Fence 0 9 10", "a"},
    {3, 1, 0, 1, 2, "Fence 0 3 4", "a"},
    {3, 2, 0, 1, 2, "Fence 0 7 8", "a"},
    {3, 3, 0, 1, 2, "Fence 0 5 6", "a"},
    {3, 4, 0, 1, 2, "Fence 0 22 22", "a"},
    {3, 5, 0, 1, 2, "Fence 0 24 24", "a"},
    {3, 6, 0, 1, 2, "Fence 0 11 12", "a"},
    {3, 7, 0, 1, 2, "Fence 0 13 14", "a"},
    {3, 8, 0, 1, 2, "Fence 0 5 5", "a"},
    {3, 9, 0, 1, 2, "Fence 0 6 6", "a"},
    {3, 10, 0, 1, 2, "Fence 0 6 5", "a"},
    {3, 11, 0, 1, 2, "Fence 0 5 4", "a"},
    {3, 12, 0, 1, 2, "Fence 0 3 6", "a"},
    {3, 13, 0, 2, 0, "Root 11", "a"},
    {3, 14, 0, 2, 0, "Fraction 6", "ab"},
    {3, 15, 2, 2, 0, "MultiScript pre=[] post=[15]", "ab"},
    {3, 16, 0, 1, 0, "UnderOver 45 23", "a"},
    {3, 17, 0, 1, 0, "UnderOver 46 23", "a"},
    {3, 18, 0, 2, 1, "LongArrow 42 29", "ba"},
    {3, 19, 0, 2, 1, "LongArrow 42 30", "ba"},
    {3, 20, 0, 2, 1, "LongArrow 42 31", "ba"},
    {3, 21, 0, 3, 1, "Integral 30", "acb"},
    {3, 22, 0, 3, 2, "Integral 30", "acb"},
    {3, 23, 0, 3, 3, "Integral 30", "acb"},
    {3, 24, 0, 3, 1, "Integral 34", "acb"},
    {3, 25, 1, 3, 2, "Integral 33", "acb"},
    {3, 26, 1, 3, 3, "Integral 33", "acb"},
    {3, 27, 0, 2, 1, "HFence 3 15", "ab"},
    {3, 28, 0, 2, 1, "HFence 4 16", "ab"},
    {3, 29, 1, 3, 1, "Sum 39 450", "acb"},
    {3, 30, 1, 3, 1, "Sum 37 450", "acb"},
    {3, 31, 1, 3, 1, "Sum 39 389", "acb"},
    {3, 32, 1, 3, 1, "Sum 37 389", "acb"},
    {3, 33, 1, 3, 1, "Sum 39 145", "acb"},
    {3, 34, 1, 3, 1, "Sum 37 145", "acb"},
    {3, 35, 1, 3, 1, "Sum 39 86", "acb"},
    {3, 36, 1, 3, 1, "Sum 37 86", "acb"},
    {3, 37, 1, 3, 1, "Sum 39 84", "acb"},
    {3, 38, 1, 3, 1, "Sum 37 84", "acb"},
    {3, 39, 2, 3, 0, "Script t=21", "abc"},
    {3, 40, 0, 2, 0, "Fraction 14", "ab"},
    {3, 41, 0, 2, 0, "Fraction 8", "ab"},
    {3, 42, 2, 3, 1, "Script t=24", "pbc"},
    {3, 43, 2, 3, 1, "Script t=27", "pbc"},
    {3, 44, 2, 2, 0, "MultiScript pre=[18] post=[]", "ab"},
    {3, 45, 0, 2, 3, "Fence 0 9 10", "ab"},
    {3, 46, 0, 1, 0, "UnderOver 43 29", "a"},
    {3, 47, 0, 1, 0, "UnderOver 44 29", "a"},
    {3, 48, 0, 1, 0, "UnderOver 46 19", "a"},
};

// The template record of a case: its slots, then its characters.
Bytes TemplateFixture(const TemplateCase& c) {
    Bytes content;
    for (int i = 0; i < c.Slots; ++i) {
        const Bytes letter = c.Version == 5 ? Ch5(static_cast<char>('a' + i)) : Ch3(static_cast<char>('a' + i));
        const Bytes line = c.Version == 5 ? Line5(letter) : Line3(letter);
        content.insert(content.end(), line.begin(), line.end());
    }
    for (int i = 0; i < c.Characters; ++i) {
        const Bytes letter = c.Version == 5 ? Ch5(static_cast<char>('p' + i)) : Ch3(static_cast<char>('p' + i));
        content.insert(content.end(), letter.begin(), letter.end());
    }
    return c.Version == 5 ? Tmpl5(c.Selector, c.Variation, content) : Tmpl3(c.Selector, c.Variation, content);
}

// A whole equation: the records inside one line, followed by the character z.
Bytes Equation(int version, const Bytes& records) {
    if (version == 5) {
        return Join({kHeader, Line5(Join({records, Ch5('z')}))});
    }
    return Join({kHeader3, Line3(Join({records, Ch3('z')}))});
}

// The case's template inside a template that is read over: a two-way harpoon vector arrow in MTEF 5 (a warning),
// a script of variation 3 in MTEF 3 (nothing made).
Bytes ReadOver(const TemplateCase& c) {
    if (c.Version == 5) {
        return Tmpl5(31, 0x0B, Join({Line5(TemplateFixture(c)), Ch5('v')}));
    }
    return Tmpl3(15, 3, Join({Line3(TemplateFixture(c)), Bytes{0x11}}));
}

TEST_F(MathType, EveryTemplateSelector) {
    for (const TemplateCase& c : kTemplateCases) {
        SCOPED_TRACE("MTEF " + std::to_string(c.Version) + " selector " + std::to_string(c.Selector));
        CMlWarning::GetInstance().Clear();
        ASSERT_NE(Read(Equation(c.Version, TemplateFixture(c))), "") << ErrorCode() << " " << ErrorAt();
        EXPECT_EQ(Describe(*LineChild(0)), c.Element);
        EXPECT_EQ(Letters(*LineChild(0)), c.Letters);
        EXPECT_EQ(Letters(*LineChild(1)), "z");
        EXPECT_EQ(Warnings(), "");
        // Its QXF text opens in the editor.
        const Bytes data = Equation(c.Version, TemplateFixture(c));
        std::string qxf;
        ASSERT_TRUE(MlConvertMathTypeToQxf(data.data(), data.size(), qxf, ImportOptions()));
        EXPECT_TRUE(qxfuzz::EditorRead(qxf)) << qxf;
        // Read over, it consumes exactly its own records.
        ASSERT_NE(Read(Equation(c.Version, ReadOver(c))), "") << ErrorCode() << " " << ErrorAt();
        const CMlTemplate* line = reader_->GetTopEquation()->GetChild(0)->AsTemplate();
        ASSERT_EQ(line->GetChildCount(), 1);
        EXPECT_EQ(Letters(*LineChild(0)), "z");
    }
}

TEST_F(MathType, EveryTruncationOfEveryTemplateEndsCleanly) {
    for (const TemplateCase& c : kTemplateCases) {
        const Bytes whole = Equation(c.Version, TemplateFixture(c));
        for (size_t n = 0; n < whole.size(); ++n) {
            SCOPED_TRACE("MTEF " + std::to_string(c.Version) + " selector " + std::to_string(c.Selector) + " at " +
                         std::to_string(n));
            const Bytes part(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n));
            std::string out;
            if (MlConvertMathTypeToQxf(part.data(), part.size(), out, ImportOptions())) {
                EXPECT_TRUE(qxfuzz::EditorRead(out));
            } else {
                EXPECT_GE(ErrorCode(), MlErrIllegalMathType);
                EXPECT_LE(ErrorCode(), MlErrMathTypeVersion);
            }
        }
    }
}

TEST_F(MathType, FractionTemplate) {
    EXPECT_EQ(Read(Hex("05 01 00 06 00 41 00 00 01 00 03 00 0B 00 00 01 00 02 00 83 61 00 00 01 00 02 00 83 62 00 00 "
                       "00 00")),
              "Top k=1 set=1 f=0 si=-1\n"
              "  Box k=3 set=1 f=0 si=-1\n"
              "    CMlFraction k=12 set=1 f=0 si=-1\n"
              "      Box k=3 set=0 f=-1 si=-1\n"
              "        Box k=3 set=1 f=0 si=-1\n"
              "          Char \"a\" strut=0 k=9 set=1 f=4 si=-1\n"
              "      Box k=3 set=0 f=-1 si=-1\n"
              "        Box k=3 set=1 f=0 si=-1\n"
              "          Char \"b\" strut=0 k=9 set=1 f=4 si=-1\n");
    EXPECT_EQ(Describe(*LineChild(0)), "Fraction 6");
}

TEST_F(MathType, FencesAndTheirDelimiters) {
    // MTEF 5 variation 1 is the opening delimiter alone; MTEF 3 variation 0 is both.
    ASSERT_NE(Read(Equation(5, Tmpl5(1, 1, Join({Line5(Ch5('a')), Ch5('(')})))), "");
    EXPECT_EQ(Describe(*LineChild(0)), "Fence 1 3 -1");
    ASSERT_NE(Read(Equation(3, Tmpl3(1, 0, Join({Line3(Ch3('a')), Ch3('('), Ch3(')')})))), "");
    EXPECT_EQ(Describe(*LineChild(0)), "Fence 0 3 4");
    // A size record in front of the closing character sizes that delimiter alone.
    ASSERT_NE(Read(Equation(5, Tmpl5(1, 3, Join({Line5(Ch5('a')), Ch5('('), Hex("09 65 80 02"), Ch5(')')})))), "");
    auto* fence = dynamic_cast<CMlFence*>(reader_->GetTopEquation()->GetChild(0)->AsTemplate()->GetChild(0));
    ASSERT_NE(fence, nullptr);
    const std::string text = fence->GenerateQxf(ImportOptions());
    const size_t open = text.find("\\V");
    const size_t close = text.find("\\V", open + 1);
    ASSERT_NE(close, std::string::npos) << text;
    const std::string openText = text.substr(open, close - open);
    const std::string closeText = text.substr(close);
    EXPECT_EQ(openText.find(",20,"), std::string::npos) << text;
    EXPECT_NE(closeText.find(",20,"), std::string::npos) << text;
}

TEST_F(MathType, IntegralTemplates) {
    // One sign with lower and upper limits beside it: template 32, the limits in the first script size.
    ASSERT_NE(Read(Equation(5, Tmpl5(15, 0x31, Join({Line5(Ch5('a')), Line5(Ch5('b')), Line5(Ch5('c')),
                                                     Ch5('i')})))),
              "");
    const auto* integral = dynamic_cast<const CMlIntegral*>(LineChild(0));
    ASSERT_NE(integral, nullptr);
    EXPECT_EQ(integral->GetVariant(), 32);
    const double limitSize = reader_->GetPreferenceSize(1, 2, 12.0);
    EXPECT_GT(limitSize, 0.0);
    EXPECT_EQ(Letters(*integral->GetLowerLimit()), "b");
    EXPECT_EQ(integral->GetLowerLimit()->GetChild(0)->Style->Size, limitSize);
    EXPECT_EQ(integral->GetUpperLimit()->GetChild(0)->Style->Size, limitSize);
    EXPECT_NE(integral->GetIntegrand()->GetChild(0)->Style->Size, limitSize);
    // A double integral reads both its signs: the next character is read as such.
    ASSERT_NE(Read(Equation(5, Tmpl5(15, 0x02, Join({Line5(Ch5('a')), Line5({}), Line5({}), Ch5('i'),
                                                     Ch5('i')})))),
              "");
    EXPECT_EQ(Describe(*LineChild(0)), "Integral 30");
    EXPECT_EQ(Letters(*LineChild(1)), "z");
}

TEST_F(MathType, VariationsOfOneSelector) {
    const struct {
        const char* Name;
        Bytes Data;
        const char* Element;  // "" for a failure
        int32_t Code;
        const char* Location;
    } cases[] = {
        {"box with round corners and four sides", Equation(5, Tmpl5(37, 0x1F, Line5(Ch5('a')))), "TempBox 0", 0, ""},
        {"strike both diagonals", Equation(5, Tmpl5(36, 6, Line5(Ch5('a')))), "Through 37", 0, ""},
        {"MTEF 3 sum below and above", Equation(3, Tmpl3(29, 1, Join({Line3(Ch3('a')), Line3({}), Line3({}),
                                                                       Ch3('S')}))),
         "Sum 39 450", 0, ""},
        {"MTEF 3 variation 11: the bit the fraction tests", Equation(3, Tmpl3(14, 11, Join({Line3(Ch3('a')),
                                                                                        Line3(Ch3('b'))}))),
         "Fraction 7", 0, ""},
        {"MTEF 3 sum of variation 0x11", Equation(3, Tmpl3(30, 0x11, Join({Line3(Ch3('a')), Line3({}), Line3({}),
                                                                            Ch3('S')}))),
         "Sum 37 450", 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        std::string qxf = "kept";
        const bool converted = MlConvertMathTypeToQxf(c.Data.data(), c.Data.size(), qxf, ImportOptions());
        if (std::string(c.Element).empty()) {
            EXPECT_FALSE(converted);
            EXPECT_EQ(qxf, "kept");
            EXPECT_EQ(ErrorCode(), c.Code);
            EXPECT_EQ(ErrorAt(), c.Location);
            continue;
        }
        ASSERT_TRUE(converted) << ErrorCode() << " " << ErrorAt();
        EXPECT_TRUE(qxfuzz::EditorRead(qxf));
        ASSERT_NE(Read(c.Data), "");
        EXPECT_EQ(Describe(*LineChild(0)), c.Element);
    }
}

TEST_F(MathType, LaterRecordsAreSkippedWhereverTheyStand) {
    // A comment record before the line, a record of tag 255 inside it: skipped by their length wherever they
    // stand, and between a template's slots never taken for a slot.
    EXPECT_EQ(Read(Join({kHeader, Hex("66 03 61 62 00 01 00 ff 01 09 02 00 83 78 00 00 00")})), kItalicX);
    ASSERT_NE(Read(Equation(5, Tmpl5(11, 0, Join({Line5(Ch5('a')), Hex("64 02 01 02"), Line5(Ch5('b'))})))), "");
    EXPECT_EQ(Describe(*LineChild(0)), "Fraction 6");
    EXPECT_EQ(Letters(*LineChild(0)), "ab");
}

TEST_F(MathType, TemplatesTheTargetCannotHoldAreReadOver) {
    // A vector arrow with a harpoon pointing both ways: the warning, the template consumed.
    ASSERT_NE(Read(Equation(5, Tmpl5(31, 0x0B, Join({Line5(Ch5('a')), Ch5('v')})))), "");
    EXPECT_EQ(Warnings(), "The Equation was not converted : vector\n");
    ASSERT_EQ(reader_->GetTopEquation()->GetChild(0)->AsTemplate()->GetChildCount(), 1);
    EXPECT_EQ(Letters(*LineChild(0)), "z");
    // A selector outside the table, or a variation without a template: the warning, its records read over, the
    // equation goes on.
    for (const Bytes& unknown : {
             Equation(3, Tmpl3(49, 0, Line3(Ch3('a')))),
             Equation(5, Tmpl5(40, 0, Line5(Ch5('a')))),
             Equation(3, Tmpl3(29, 3, Join({Line3(Ch3('a')), Line3({}), Line3({}), Ch3('S')}))),
             Equation(3, Tmpl3(34, 2, Join({Line3(Ch3('a')), Line3({}), Line3({}), Ch3('S')}))),
             Equation(3, Tmpl3(24, 3, Join({Line3(Ch3('a')), Line3({}), Line3({}), Ch3('i')}))),
             Equation(5, Tmpl5(14, 0x10, Join({Line5({}), Line5({}), Ch5('>')}))),
             Equation(5, Tmpl5(1, 0, Join({Line5(Ch5('a')), Ch5('(')}))),
             Equation(5, Tmpl5(37, 0x08, Line5(Ch5('a')))),
             Equation(5, Tmpl5(30, 0, Join({Line5(Ch5('a')), Line5(Ch5('b')), Ch5('<'), Ch5('>')}))),
         }) {
        ASSERT_NE(Read(unknown), "");
        const std::string warnings = Warnings();
        EXPECT_EQ(warnings.substr(warnings.rfind(" : ")), " : Template\n");
        ASSERT_EQ(reader_->GetTopEquation()->GetChild(0)->AsTemplate()->GetChildCount(), 1);
        EXPECT_EQ(Letters(*LineChild(0)), "z");
    }
    // An MTEF 3 script of variation 3 makes nothing and reads both its slots.
    ASSERT_NE(Read(Equation(3, Tmpl3(15, 3, Join({Line3(Ch3('a')), Line3(Ch3('b'))})))), "");
    ASSERT_EQ(reader_->GetTopEquation()->GetChild(0)->AsTemplate()->GetChildCount(), 1);
    EXPECT_EQ(Letters(*LineChild(0)), "z");
}

TEST_F(MathType, Mtef3Records) {
    // A null line (tag 0x11) makes nothing.
    ASSERT_NE(Read(Join({kHeader3, Line3(Join({{0x11}, Ch3('x')}))})), "");
    EXPECT_EQ(reader_->GetTopEquation()->GetChild(0)->AsTemplate()->GetChildCount(), 1);
    // The function typeface: style index 1, or -1 with the automatic option.
    ASSERT_NE(Read(Join({kHeader3, Line3(Hex("02 82 73 00 12 82 73 00"))})), "");
    EXPECT_EQ(LineChild(0)->Style->StyleIndex, 1);
    EXPECT_EQ(LineChild(1)->Style->StyleIndex, -1);
    // Space 2 is space code 1 in MTEF 3; MTEF 5's 0xEF02 is space code 7.
    ASSERT_NE(Read(Join({kHeader3, Line3(Hex("02 98 02 00"))})), "");
    EXPECT_EQ(Describe(*LineChild(0)), "Space 1");
    ASSERT_NE(ReadLine(Hex("02 00 98 02 ef")), "");
    EXPECT_EQ(Describe(*LineChild(0)), "Space 7");
    // Typeface 12 vanishes without a warning.
    ASSERT_NE(Read(Join({kHeader3, Line3(Join({Hex("02 8c 41 00"), Ch3('x')}))})), "");
    EXPECT_EQ(Letters(*reader_->GetTopEquation()), "x");
    EXPECT_EQ(Warnings(), "");
    // Embellishment 19 is the frown accent in MTEF 3 as in MTEF 5.
    ASSERT_NE(Read(Join({kHeader3, Line3(Hex("22 83 78 00 06 13 00 00"))})), "");
    EXPECT_EQ(Warnings(), "");
    EXPECT_EQ(QxfDumpElement(*LineChild(0)), "Accent pos=2 code=25 t=-1 k=7 set=1 f=0 si=-1");
    EXPECT_EQ(Letters(*reader_->GetTopEquation()), "x");
}

// The frown and smile marks come out of the exports as the characters and commands of their look: U+2322 and
// U+2323 in MathML (never a "?"), \frown and \smile over or under the base in LaTeX (the bare text is plain LaTeX,
// without amsmath's \overset: the frown over the base stands as its limit, braced so that the whole is one atom).
TEST_F(MathType, FrownAndSmileMarksExportAsTheirCharacters) {
    const struct {
        const char* Embellishment;
        const char* Character;
        const char* Latex;
    } cases[] = {
        {"13", "&#x2322;", "{\\mathop{x}\\limits^{\\frown}}"},
        {"1f", "&#x2322;", "\\mathop{x}\\limits_{\\frown}"},
        {"20", "&#x2323;", "\\mathop{x}\\limits_{\\smile}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Embellishment);
        const Bytes data = Join({kHeader3, Line3(Hex(std::string("22 83 78 00 06 ") + c.Embellishment + " 00 00"))});
        std::string qxf;
        MlResetConversionContext();
        ASSERT_TRUE(MlConvertMathTypeToQxf(data.data(), data.size(), qxf, ImportOptions()));
        // Exported as the editor writes the equation it opened.
        std::string written;
        ASSERT_TRUE(qxfuzz::EditorRead(qxf, &written)) << qxf;
        qxf = written;
        MlMathMLOptions mathmlOptions;
        mathmlOptions.CompactFormat = 1;
        std::string mathml;
        ASSERT_TRUE(MlConvertQxfToMathML(qxf, mathml, mathmlOptions, "", "", ""))
            << qxf << CMlError::Instance().GetDetail();
        EXPECT_NE(mathml.find(c.Character), std::string::npos) << mathml;
        EXPECT_EQ(mathml.find("&#x003F;"), std::string::npos) << mathml;
        MlLatexOptions latexOptions;
        latexOptions.CompactFormat = 1;
        latexOptions.Flavour = 4;
        std::string latex;
        ASSERT_TRUE(MlConvertQxfToLatex(qxf, latex, latexOptions, "", "", ""));
        EXPECT_EQ(latex, std::string(c.Latex) + "\n");
        EXPECT_EQ(Warnings(), "");
    }
}

TEST_F(MathType, Mtef3EmbellishmentKeepsItsNudge) {
    // x with a dot whose record carries the nudge (2, -2), then the byte an MTEF 3 EMBELL has after its type.
    const Bytes dotted = Hex("22 83 78 00 86 82 7e 02 00 00");
    ASSERT_NE(Read(Join({kHeader3, Line3(dotted)})), "");
    EXPECT_EQ(Describe(*LineChild(0)).rfind("Accent", 0), 0u);
    EXPECT_EQ(LineChild(0)->Style->NudgeX, 2);
    EXPECT_EQ(LineChild(0)->Style->NudgeY, -2);
    // Read over, the nudge bytes are consumed with it.
    ASSERT_NE(Read(Equation(3, Tmpl3(15, 3, Join({Line3(dotted), Line3({})})))), "");
    ASSERT_EQ(reader_->GetTopEquation()->GetChild(0)->AsTemplate()->GetChildCount(), 1);
    EXPECT_EQ(Letters(*LineChild(0)), "z");
}

TEST_F(MathType, TemplateEquationsOfBothVersions) {
    const struct {
        const char* Name;
        size_t Elements;
        const char* Warnings;
    } cases[] = {
        {"templates5.bin", 12, "The Equation was not converted : vector\n"},
        {"templates3.bin", 13, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const Bytes data = Fixture(c.Name);
        std::string qxf;
        ASSERT_TRUE(MlConvertMathTypeToQxf(data.data(), data.size(), qxf, ImportOptions()))
            << ErrorCode() << " " << ErrorAt();
        EXPECT_TRUE(qxfuzz::EditorRead(qxf));
        EXPECT_EQ(Warnings(), c.Warnings);
        ASSERT_NE(Read(data), "");
        const CMlTemplate* line = reader_->GetTopEquation()->GetChild(0)->AsTemplate();
        ASSERT_EQ(static_cast<size_t>(line->GetChildCount()), c.Elements);
        EXPECT_EQ(Letters(*line->GetChild(line->GetChildCount() - 1)), "z");
    }
}

TEST_F(MathType, NestedTemplatesStopAtTheNestingLimit) {
    Bytes nested = Line5(Ch5('a'));
    for (int i = 0; i < 300; ++i) {
        nested = Line5(Tmpl5(11, 0, Join({nested, Line5(Ch5('b'))})));
    }
    const Bytes data = Join({kHeader, nested});
    EXPECT_EQ(Read(data), "");
    EXPECT_EQ(ErrorCode(), MlErrIllegalMtef);
    std::string qxf = "kept";
    EXPECT_FALSE(MlConvertMathTypeToQxf(data.data(), data.size(), qxf, ImportOptions()));
    EXPECT_EQ(qxf, "kept");
}

}  // namespace

namespace {

// A font name gives its letters an alphabet only when it names a maths alphabet face: "Gothic" is the name of the
// far-east sans-serif faces and "Script" of handwriting text faces, whose letters stay plain.
TEST(MathTypeFontNames, OnlyMathsAlphabetFacesGiveAnAlphabet) {
    const struct {
        const char* name;
        int32_t alphabet;
    } cases[] = {
        {"MS Gothic", 0},         {"Yu Gothic", 0},         {"Century Gothic", 0},    {"MS PGothic", 0},
        {"Segoe Script", 0},      {"Brush Script MT", 0},   {"Times New Roman", 0},   {"Symbol", 0},
        {"Lucida Calligraphy", 0}, {"Euclid Fraktur", 35},  {"Euclid Math One", 34},  {"Euclid Math Two", 33},
        {"Double-Struck", 33},    {"Blackboard Bold", 33},  {nullptr, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MlMathTypeAlphabetOfFont(c.name), c.alphabet) << (c.name != nullptr ? c.name : "(none)");
    }
}

// The root's index of a real cube root: a LINE with no size record before it, holding a nudged 3. It takes the
// script size, the size a SUB record before it gives, and not the radicand's.
TEST_F(MathType, RootIndexTakesTheScriptSize) {
    auto sizes = [this](const Bytes& index) {
        const Bytes data = Join({kHeader, Hex("01 00 03 00 0a 01 00 01 00 02 00 83 78 00 00"), index, Hex("00 00 00")});
        EXPECT_NE(Read(data), "") << ErrorCode() << " " << ErrorAt();
        const auto* root = dynamic_cast<const CMlRoot*>(LineChild(0));
        EXPECT_NE(root, nullptr);
        // The size of the character in a slot (inside the box of the slot's line).
        auto character = [](const CMlBase* slot) {
            while (slot != nullptr && slot->GetKind() == MlKindBox && slot->AsTemplate()->GetChildCount() == 1) {
                slot = slot->AsTemplate()->GetChild(0);
            }
            return slot != nullptr && slot->GetKind() == MlKindCharacter ? slot->Style->Size : 0.0;
        };
        return root == nullptr ? std::pair<double, double>(0, 0)
                               : std::pair<double, double>(character(root->GetRadicand()),
                                                           character(root->GetIndex()));
    };
    const auto bare = sizes(Hex("01 00 02 08 6e 68 88 33 00 00"));
    const auto withSub = sizes(Hex("0b 01 00 02 08 6e 68 88 33 00 00"));
    EXPECT_EQ(bare.first, 12.0);
    EXPECT_LT(bare.second, bare.first);
    EXPECT_EQ(bare.second, withSub.second);
    // A size record of the index's own still decides: 10 pt.
    EXPECT_EQ(sizes(Hex("01 00 09 65 40 01 02 08 6e 68 88 33 00 00")).second, 10.0);
}

// A fraction's denominator that opens with a subscript template, as a real document holds it (S at 10 pt with
// its own subscript 0): the MathML and LaTeX of the equation the editor opens keep S and 0, the script standing
// on an empty base. (Both MathType paths give the editor the same equation: tests/mtef/mtef_both_paths_test.cpp.)
TEST_F(MathType, ScriptThatOpensALineKeepsItsContentInTheExports) {
    const Bytes data = Join({kHeader, Hex("01 00 03 00 0b 00 00 01 00 02 00 83 61 00 00"),
                             Hex("01 00 03 00 1b 00 00 0b 01 00 09 65 40 01 02 00 83 53 00 0a 03 00 1b 00 00 0b 01 "
                                 "00 09 65 00 01 02 00 88 30 00 00 0b 01 01 00 00 01 01 00 00"),
                             Hex("00 00 00")});
    std::string qxf;
    MlResetConversionContext();
    ASSERT_TRUE(MlConvertMathTypeToQxf(data.data(), data.size(), qxf, ImportOptions()));
    {
        std::string written;
        ASSERT_TRUE(qxfuzz::EditorRead(qxf, &written)) << qxf;
        MlMathMLOptions mathmlOptions;
        mathmlOptions.CompactFormat = 1;
        std::string mathml;
        ASSERT_TRUE(MlConvertQxfToMathML(written, mathml, mathmlOptions, "", "", ""));
        const size_t denominator = mathml.find("</mi>", mathml.find("<mfrac>"));
        ASSERT_NE(denominator, std::string::npos) << mathml;
        const std::string after = mathml.substr(denominator);
        EXPECT_NE(after.find(">S</mi>"), std::string::npos) << mathml;
        EXPECT_NE(after.find(">0</mn>"), std::string::npos) << mathml;
        EXPECT_NE(after.find("<msub>"), std::string::npos) << mathml;
        MlLatexOptions latexOptions;
        latexOptions.CompactFormat = 1;
        latexOptions.Flavour = 4;
        std::string latex;
        ASSERT_TRUE(MlConvertQxfToLatex(written, latex, latexOptions, "", "", ""));
        EXPECT_EQ(latex.rfind("\\frac{a}{{}_{", 0), 0u) << latex;
        // The bare text's sizes as the web's renderers read them, in maths.
        EXPECT_NE(latex.find("{\\footnotesize S}"), std::string::npos) << latex;
        EXPECT_NE(latex.find("{\\scriptsize 0}"), std::string::npos) << latex;
    }
}

}  // namespace
}  // namespace QX_TEST_FILE
