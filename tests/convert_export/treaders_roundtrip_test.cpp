// Template elements read from QXF text, written back by their own QXF writers for a Windows 8.42 target and
// read again give the same tree.
#include "convert_export/treaders_fixture.h"

namespace QX_TEST_FILE {
namespace {

// Each content is read, dumped and written, then the written text goes through the same steps.
// Both the two dumps and the two written texts must agree, so a slot or number that changes on the
// way through reader and writer shows up.
class TreadersRoundTripTest : public QxfTest {};

// The tree of the content and the QXF text its top-level elements write.
std::string ReadAndWrite(const std::string& content, std::string& written) {
    MlResetConversionContext();
    MlConversionScope scope;
    auto parser = QxfMakeParser(QxfVariant::MathML);
    if (!parser->ReadQxf(QxfWithContent(content))) {
        // On failure written is left as it was, so the caller checks the returned text before
        // using it.
        return "FAIL " + CMlError::Instance().GetDetail();
    }
    MlConvertOptions options;
    options.Platform = 0;
    options.TargetVersion = 842;
    std::string dump;
    written.clear();
    const CMlTopEquation& top = *parser->GetTopEquation();
    for (int32_t i = 0; i < top.GetChildCount(); ++i) {
        CMlBase* child = top.GetChild(static_cast<uint32_t>(i));
        TreadersDump(*child, 0, dump);
        // Just the top-level elements are asked to write, and each supplies its nested content.
        // The result is bare content without the document around it, so it can go through
        // QxfWithContent again.
        written += child->GenerateQxf(options);
    }
    return dump;
}

TEST_F(TreadersRoundTripTest, EveryFamilyReadsBackAsWritten) {
    // Different letters in the slots make a swap visible. Template 6 reads "d" and then "n" but
    // dumps the numerator "n" first, so a writer that followed the dump's order would exchange the
    // two on the second read.
    const char* contents[] = {
        "\\T(0){\\B{\\C(x)}\\V(3)\\V(4)}",
        "\\T(6){\\B{\\C(d)}\\B{\\C(n)}\\V(23)}",
        "\\T(12){\\B{\\C(x)}\\B{\\C(3)}\\V(0)}",
        "\\T(24){\\B{\\C(b)}\\B{\\C(l)}\\B{\\C(u)}\\V(0)}",
        "\\T(39){\\B{\\C(o)}\\B{\\C(l)}\\B{\\C(u)}\\L(450,1)}",
        "\\T(32){\\B{\\C(f)}\\B{\\C(a)}\\B{\\C(b)}\\I(0,2)}",
        "\\T(40){\\B{\\C(u)}\\B{\\C(o)}\\V(30)}",
        "\\T(45){\\B{\\C(a)}\\V(16)}",
        "\\T(53){\\B{\\C(x)}\\VS(523)}",
        "\\T(56){\\B{\\C(x)}\\V(21)}",
        "\\T(57){\\B{\\C(x)}\\V(38,2)}",
        "\\T(3){\\B{\\C(a)}\\B{\\C(b)}\\V(15)}",
        "\\T(47,2,2,0,0){\\HL(23,0,0,1)\\R(0,2){\\B{\\C(a)}\\B{\\C(b)}}\\R(0,2){\\B{\\C(c)}\\B{\\C(d)}}}",
    };
    for (const char* content : contents) {
        std::string written;
        const std::string first = ReadAndWrite(content, written);
        ASSERT_EQ(first.rfind("FAIL", 0), std::string::npos) << content << ": " << first;
        ASSERT_FALSE(written.empty()) << content;
        std::string rewritten;
        const std::string second = ReadAndWrite(written, rewritten);
        // The comparison is with the first tree and not with the source text, so the writer may
        // spell a command differently as long as it reads back alike.
        EXPECT_EQ(second, first) << content << "\nwritten: " << written;
        // Comparing the texts as well covers what the dump does not print, such as a change in
        // matrix alignment between the two passes.
        EXPECT_EQ(rewritten, written) << content;
    }
}

}  // namespace
}  // namespace QX_TEST_FILE
