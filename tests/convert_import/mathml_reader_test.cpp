// The MathML reader's three operations through their entry points: counting and selecting math elements, the
// comment and annotations beside one, the text prepared for the parser, and hostile input.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <string>

#include "convert/export/ml_entry_points.h"
#include "convert/import/mathml/ml_mathml.h"
#include "convert/import/ml_import_entry_points.h"
#include "convert_export/qxf_fixture.h"
#include "convert_import/import_fixture.h"
#include "fuzz/fuzz_targets.h"

namespace QX_TEST_FILE {
namespace {

using MathMLReader = ImportTest;

// Starts from 0xFFFF, a number no test here expects, so a count left unwritten shows up as a
// mismatch. A failed check is recorded with the error detail and the value is still returned,
// since a function that returns a value cannot use ASSERT.
uint16_t Count(const std::string& text, const MlConvertOptions& options = ImportOptions()) {
    uint16_t count = 0xFFFF;
    EXPECT_TRUE(MlCheckMathML(text, options, count)) << CMlError::Instance().GetDetail();
    return count;
}

// The content block of a QXF text: what the reader wrote, without the dated header.
std::string ContentOf(const std::string& qxf) {
    // Without the marker the result is empty and the comparison simply fails; substr(npos) would
    // throw instead.
    const size_t at = qxf.find("\\CONTENT");
    return at == std::string::npos ? std::string() : qxf.substr(at);
}

TEST_F(MathMLReader, CountsMathElementsAndReadsTheOneSelected) {
    // One element without a prefix and one with a prefix bound to the MathML namespace, at
    // different depths: both count. Each holds a different child, so a warning tells which of the
    // two was read.
    const std::string text = "<body><math><maction/></math><p><m:math xmlns:m='http://www.w3.org/1998/Math/MathML'>"
                             "<m:malignmark/></m:math></p></body>";
    EXPECT_EQ(Count(text), 2);
    // The second is read: its one element gives the only warning.
    CMlMathML second(ImportOptions(2));
    ASSERT_TRUE(second.ReadMathML(text));
    ASSERT_EQ(WarningCount(), 1u);
    // The detail carries the local name, without the m: prefix of the source.
    EXPECT_EQ(CMlWarning::GetInstance().GetRecords()[0].Detail, "malignmark");
    std::string qxf;
    EXPECT_TRUE(MlConvertMathMLToQxf(text, qxf, ImportOptions(1)));
    // Selection counts from one, so with two elements 0 and 3 are the nearest values outside the
    // range on either side.
    for (uint16_t index : {0, 3}) {
        EXPECT_FALSE(MlConvertMathMLToQxf(text, qxf, ImportOptions(index)));
        EXPECT_EQ(ErrorCode(), MlErrIllegalMathML);
        EXPECT_EQ(ErrorAt(), "CMlMathML::ReadMathML");
    }
    // The annotation call refuses the same index with the same code, but it reports its own place,
    // GetQxfData instead of ReadMathML.
    std::string comment, annotation, tex;
    EXPECT_FALSE(MlGetMathMLAnnotations(text, ImportOptions(3), comment, annotation, tex));
    EXPECT_EQ(ErrorCode(), MlErrIllegalMathML);
    EXPECT_EQ(ErrorAt(), "CMlMathML::GetQxfData");
}

TEST_F(MathMLReader, MathInsideAnotherMathIsNotCounted) {
    // The inner math sits in the annotation-xml of the outer one, so two start tags give a count
    // of 1.
    EXPECT_EQ(Count("<math><semantics><mi>x</mi><annotation-xml encoding='MathML-Content'><math><ci>x</ci></math>"
                    "</annotation-xml></semantics></math>"),
              1);
    // Text without math is a successful check with the count 0, not an error; Count would record a
    // failure otherwise.
    EXPECT_EQ(Count("<html><p>no math here</p></html>"), 0);
}

TEST_F(MathMLReader, EmptyMathGivesQxfTheEditorOpens) {
    std::string qxf;
    ASSERT_TRUE(MlConvertMathMLToQxf("<math/>", qxf, ImportOptions()));
    EXPECT_NE(qxf.find("\\INFORMATION"), std::string::npos);
    EXPECT_NE(qxf.find("\\SETTING"), std::string::npos);
    // An element without children still yields one empty \B{} block, not an empty content section.
    EXPECT_EQ(ContentOf(qxf), "\\CONTENT\n{\n\\B{}\n}\n");
    EXPECT_TRUE(qxfuzz::EditorRead(qxf));
    EXPECT_EQ(ErrorCode(), MlErrNone);
}

TEST_F(MathMLReader, LeadingBlanksAndByteOrderMarkChangeNothingAndAZeroByteEndsTheText) {
    std::string plain, dressed;
    ASSERT_TRUE(MlConvertMathMLToQxf("<math><merror/></math>", plain, ImportOptions()));
    // The mark comes after the blanks here, so the reader has to get past both in this order;
    // skipping a mark only at offset zero would not be enough.
    ASSERT_TRUE(MlConvertMathMLToQxf("\r\n\n \t\xEF\xBB\xBF<math><merror/></math>", dressed, ImportOptions()));
    EXPECT_EQ(ContentOf(dressed), ContentOf(plain));
    EXPECT_EQ(Count(std::string("\n\xEF\xBB\xBF<r><math/><math/></r>")), 2);
    // The explicit length 15 is 7 + 1 + 7 bytes. Without it the string constructor would stop at
    // the zero byte itself and the test would pass without the reader ever seeing the second
    // element.
    EXPECT_EQ(Count(std::string("<math/>\0<math/>", 15)), 1);
}

TEST_F(MathMLReader, UnsupportedTargetVersionFailsBeforeAnyFileIsOpened) {
    MlConvertOptions options = ImportOptions();
    options.TargetVersion = 100;
    // The counter is a running total for the process, so it is taken before the call and compared
    // afterwards. An equal value shows the version is checked before the DTD is opened.
    const uint64_t opened = CMlXMLDocument::GetOpenedFileCount();
    // A marker value: a refused conversion must leave the caller's output as it was.
    std::string qxf = "kept";
    EXPECT_FALSE(MlConvertMathMLToQxf("<math/>", qxf, options));
    EXPECT_EQ(ErrorCode(), MlErrQxfVersion);
    EXPECT_EQ(ErrorAt(), "CMlMathML::ReadMathML");
    EXPECT_EQ(qxf, "kept");
    EXPECT_EQ(CMlXMLDocument::GetOpenedFileCount(), opened);
}

TEST_F(MathMLReader, CommentAndAnnotationsBesideTheMathElement) {
    // Filled beforehand, so an empty result proves the call cleared the string and did not just
    // leave it alone. The second call below relies on the same effect with "c" and "Q" left over
    // from the first.
    std::string comment = "x", annotation = "x", tex = "x";
    ASSERT_TRUE(MlGetMathMLAnnotations("<!--c--><math><semantics><mi>x</mi><annotation encoding=\"Quintalex\">Q"
                                       "</annotation></semantics></math>",
                                       ImportOptions(), comment, annotation, tex));
    EXPECT_EQ(comment, "c");
    EXPECT_EQ(annotation, "Q");
    EXPECT_EQ(tex, "");
    // A first child has no comment before it; an annotation of another encoding is not looked into.
    ASSERT_TRUE(MlGetMathMLAnnotations("<p><math><annotation encoding='TeX'>t</annotation><annotation "
                                       "encoding='Other'><annotation encoding='Quintalex'>no</annotation>"
                                       "</annotation></math></p>",
                                       ImportOptions(), comment, annotation, tex));
    EXPECT_EQ(comment, "");
    EXPECT_EQ(annotation, "");
    EXPECT_EQ(tex, "t");
}

// What the MathML export writes reads back: one math element, its comment and its QXF annotation, with the DTD
// switch off and on.
TEST_F(MathMLReader, ExportedMathMLReadsBack) {
    // The three strings passed to the export below return by separate ways: the generator as the
    // comment, the QXF text as the annotation, and the empty TeX text as no annotation at all.
    const std::string source = QxfWithContent("\\B{\\C(x)\\S(57)\\S(450)}");
    for (uint16_t header : {0, 1}) {
        MlMathMLOptions exportOptions;
        exportOptions.CompactFormat = 1;
        exportOptions.HTMLHeader = header;
        exportOptions.Format = 1;
        exportOptions.Entity = 2;
        std::string page;
        ASSERT_TRUE(MlConvertQxfToMathML(source, page, exportOptions, "Gen", "QXF.abc", ""));
        // Guards the test itself: without a reference in the page, reading it back would not show
        // that entities are resolved through the DTD.
        ASSERT_NE(page.find("&"), std::string::npos) << "named entities expected";
        for (uint16_t replace : {0, 1}) {
            SCOPED_TRACE("header " + std::to_string(header) + " replace " + std::to_string(replace));
            EXPECT_EQ(Count(page, ImportOptions(1, replace)), 1);
            std::string comment, annotation, tex;
            ASSERT_TRUE(MlGetMathMLAnnotations(page, ImportOptions(1, replace), comment, annotation, tex))
                << CMlError::Instance().GetDetail();
            // The blanks inside the comment marks are kept; the reader does not trim.
            EXPECT_EQ(comment, " Gen ");
            EXPECT_EQ(annotation, "QXF.abc");
            EXPECT_EQ(tex, "");
            std::string qxf;
            EXPECT_TRUE(MlConvertMathMLToQxf(page, qxf, ImportOptions(1, replace)));
        }
    }
}

TEST_F(MathMLReader, DtdReferenceFromTheOptionsPath) {
    // An empty path gives the bare file name. A path already ending in that name, in any mix of
    // case, is kept as written; any other is taken as a directory and gets a slash only if it
    // lacks one. So /home/u/mathml, which has no extension, becomes /home/u/mathml/MATHML.DTD.
    const struct {
        const char* path;
        const char* reference;
    } cases[] = {
        {"", "MATHML.DTD"},
        {"/home/u/data", "/home/u/data/MATHML.DTD"},
        {"/home/u/data/", "/home/u/data/MATHML.DTD"},
        {"/home/u/data/MATHML.DTD", "/home/u/data/MATHML.DTD"},
        {"/home/u/data/mathml.dtd", "/home/u/data/mathml.dtd"},
        {"/home/u/data/MathML.Dtd", "/home/u/data/MathML.Dtd"},
        {"/home/u/mathml", "/home/u/mathml/MATHML.DTD"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CMlMathML::GetDtdReference(c.path), c.reference) << c.path;
    }
}

TEST_F(MathMLReader, PreparedTextKeepsTheDeclarationsThatMatter) {
    const std::string ref = "/d/MATHML.DTD";
    // The quoted "x>y" values check that the end of the declaration is found outside quotes and
    // the subset; stopping at the first > would cut it in the middle of an entity. With replace
    // on, the declared name html also becomes math, while the subset is kept.
    const struct {
        const char* text;
        bool replace;
        const char* prepared;
    } cases[] = {
        {"<math/>", false, "<!DOCTYPE math SYSTEM \"/d/MATHML.DTD\">\n<math/>"},
        // A leading declaration stays in front, with its encoding.
        {"<?xml version='1.0' encoding='ISO-8859-1'?><math/>", false,
         "<?xml version='1.0' encoding='ISO-8859-1'?><!DOCTYPE math SYSTEM \"/d/MATHML.DTD\">\n<math/>"},
        // The document's own declaration keeps its name and subset; its external identifier is replaced.
        {"<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML//EN\" \"http://x/y.dtd\"><html/>", false,
         "<!DOCTYPE html SYSTEM \"/d/MATHML.DTD\"><html/>"},
        {"<!DOCTYPE html [<!ENTITY a \"x>y\">]><html/>", false,
         "<!DOCTYPE html SYSTEM \"/d/MATHML.DTD\" [<!ENTITY a \"x>y\">]><html/>"},
        {"<!DOCTYPE html [<!ENTITY a \"x>y\">]><?xml-stylesheet href='s'?><html/>", true,
         "<!DOCTYPE math SYSTEM \"/d/MATHML.DTD\" [<!ENTITY a \"x>y\">]><!-- xml-stylesheet removed  --><html/>"},
        // Instructions after the declaration become comments; those in comments are left alone.
        {"<!DOCTYPE math><?xml-stylesheet href='s'?><math><!-- <?xml x?> --></math>", false,
         "<!DOCTYPE math SYSTEM \"/d/MATHML.DTD\"><!-- xml removed  --><math><!-- <?xml x?> --></math>"},
        // An unclosed declaration is left to the parser when the switch is off.
        {"<!DOCTYPE math [<math/>", false, "<!DOCTYPE math [<math/>"},
    };
    for (const auto& c : cases) {
        std::string out;
        ASSERT_TRUE(CMlMathML::PrepareText(c.text, ref, c.replace, out)) << c.text;
        EXPECT_EQ(out, c.prepared) << c.text;
    }
    std::string out = "kept";
    // The subset has no closing bracket. With the switch on this is refused and the output stays
    // untouched, unlike the last case above, where the text passes through unchanged.
    EXPECT_FALSE(CMlMathML::PrepareText("<!DOCTYPE math [<!ENTITY a 'b'> <math/>", ref, true, out));
    EXPECT_EQ(out, "kept");
}

TEST_F(MathMLReader, InternalSubsetsAndEncodingsSurvive) {
    // The subset declares q but not alpha, so one reference depends on the document's own subset
    // surviving and the other is left to the DTD.
    const std::string subset = "<!DOCTYPE math [<!ENTITY q \"x>y\">]><math><mi>&q;&alpha;</mi></math>";
    for (uint16_t replace : {0, 1}) {
        EXPECT_EQ(Count(subset, ImportOptions(1, replace)), 1);
    }
    uint16_t count = 0;
    // The same unclosed subset fails at different stages: with the switch on, text preparation
    // refuses it as illegal MathML; with it off, the parser meets it and reports a parse error.
    EXPECT_FALSE(MlCheckMathML("<!DOCTYPE math [<!ENTITY q 'x'> <math/>", ImportOptions(1, 1), count));
    EXPECT_EQ(ErrorCode(), MlErrIllegalMathML);
    EXPECT_EQ(ErrorAt(), "CMlMathML::ReadMathML");
    EXPECT_FALSE(MlCheckMathML("<!DOCTYPE math [<!ENTITY q 'x'> <math/>", ImportOptions(1, 0), count));
    EXPECT_EQ(ErrorCode(), MlErrParse);

    // A lone E9 byte is not valid UTF-8, so the text parses only if the encoding declaration is
    // still in front after the DOCTYPE has been inserted.
    const std::string latin1 = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<math><semantics><mi>x</mi>"
                               "<annotation encoding=\"TeX\">\xE9</annotation></semantics></math>";
    std::string comment, annotation, tex;
    ASSERT_TRUE(MlGetMathMLAnnotations(latin1, ImportOptions(), comment, annotation, tex))
        << CMlError::Instance().GetDetail();
    // The annotation comes back as the single byte E9, not as the two bytes UTF-8 would use.
    EXPECT_EQ(tex, "\xE9");
}

// Every parse opens the entity DTD and nothing else.
TEST_F(MathMLReader, UntrustedPagesOpenNoOtherFile) {
    const std::string page = ImportReadFile("/usr/share/doc/blahtexml/examples/HTML+MathML.xml");
    ASSERT_FALSE(page.empty()) << "Debian package blahtexml";
    // Makes sure the sample really names outside addresses; otherwise the file count below would
    // prove little.
    ASSERT_NE(page.find("http://"), std::string::npos);
    for (uint16_t replace : {0, 1}) {
        const uint64_t opened = CMlXMLDocument::GetOpenedFileCount();
        EXPECT_EQ(Count(page, ImportOptions(1, replace)), 7);
        EXPECT_EQ(CMlXMLDocument::GetOpenedFileCount(), opened + 1);
    }
    // Three ways to reach outside: a general entity on a local file, one on a network address, and
    // a parameter entity that is expanded within the subset itself.
    const std::string external = "<!DOCTYPE math [<!ENTITY f SYSTEM \"/etc/hostname\"><!ENTITY w SYSTEM "
                                 "\"http://127.0.0.1:9/x\"><!ENTITY % p SYSTEM \"/etc/hostname\"> %p;]>"
                                 "<math><mi>&f;&w;</mi></math>";
    for (uint16_t replace : {0, 1}) {
        const uint64_t opened = CMlXMLDocument::GetOpenedFileCount();
        std::string comment, annotation, tex;
        // The call succeeds although the content of f and w is never fetched; the counter rises by
        // one, for the DTD.
        EXPECT_TRUE(MlGetMathMLAnnotations(external, ImportOptions(1, replace), comment, annotation, tex));
        EXPECT_EQ(CMlXMLDocument::GetOpenedFileCount(), opened + 1);
    }
}

TEST_F(MathMLReader, ExpansionNestingAndSizeAreBounded) {
    // Each level refers ten times to the one before, so l9 would expand to 10^9 copies of "lol",
    // about 3 GB, from a text of a few hundred bytes.
    std::string laughs = "<!DOCTYPE math [<!ENTITY l0 \"lol\">";
    for (int i = 1; i <= 9; ++i) {
        laughs += "<!ENTITY l" + std::to_string(i) + " \"";
        for (int k = 0; k < 10; ++k) laughs += "&l" + std::to_string(i - 1) + ";";
        laughs += "\">";
    }
    laughs += "]><math><mi>&l9;</mi></math>";
    uint16_t count = 0;
    EXPECT_FALSE(MlCheckMathML(laughs, ImportOptions(), count));
    EXPECT_EQ(ErrorCode(), MlErrParse);

    // The math element is itself a level, so both loops start at 1: nested(3) is math around two
    // mrow elements. This makes the limit below exact, accepted at kMaxElementDepth and refused
    // one deeper.
    auto nested = [](size_t levels) {
        std::string text = "<math>";
        for (size_t i = 1; i < levels; ++i) text += "<mrow>";
        for (size_t i = 1; i < levels; ++i) text += "</mrow>";
        return text + "</math>";
    };
    EXPECT_EQ(Count(nested(CMlMathML::kMaxElementDepth)), 1);
    // Far past the limit, so a walk that recursed before checking the depth would risk running out
    // of stack. Each entry point must refuse such nesting and name its own place.
    const std::string deep = nested(100000);
    EXPECT_FALSE(MlCheckMathML(nested(CMlMathML::kMaxElementDepth + 1), ImportOptions(), count));
    EXPECT_EQ(ErrorAt(), "CMlMathML::CheckMathML");
    std::string qxf;
    EXPECT_FALSE(MlConvertMathMLToQxf(deep, qxf, ImportOptions()));
    EXPECT_EQ(ErrorCode(), MlErrIllegalMathML);
    EXPECT_EQ(ErrorAt(), "CMlMathML::ReadMathML");
    std::string comment, annotation, tex;
    EXPECT_FALSE(MlGetMathMLAnnotations(deep, ImportOptions(), comment, annotation, tex));
    EXPECT_EQ(ErrorAt(), "CMlMathML::GetQxfData");

    // 9 << 20 is 9437184 blanks, so size alone is the reason for refusal; the nesting is a single
    // level.
    std::string huge = "<math>" + std::string(9u << 20, ' ') + "</math>";
    // The parses above may have left a high peak that would hide a new allocation. After the
    // reset, an unchanged peak shows the text was refused before the parser took memory for it.
    CMlXMLDocument::ResetMemoryPeak();
    const size_t peak = CMlXMLDocument::GetMemoryPeak();
    EXPECT_FALSE(MlCheckMathML(huge, ImportOptions(), count));
    EXPECT_EQ(ErrorCode(), MlErrIllegalMathML);
    EXPECT_EQ(ErrorAt(), "MlCheckMathML");
    EXPECT_EQ(CMlXMLDocument::GetMemoryPeak(), peak);
}

// The reader never changes the process locale; the text font follows the user's locale all the same.
TEST_F(MathMLReader, LocaleIsReadNotSet) {
    // A null second argument only queries. The result is copied because a later setlocale call may
    // overwrite the returned storage.
    const std::string before = std::setlocale(LC_CTYPE, nullptr);
    // The flag keeps an unset variable apart from one set to an empty string, so the environment
    // can be restored exactly.
    struct Saved {
        std::string name;
        bool had;
        std::string value;
    } saved[] = {{"LC_ALL", false, ""}, {"LC_CTYPE", false, ""}, {"LANG", false, ""}};
    // LC_ALL overrides LC_CTYPE, which overrides LANG; all three are cleared so that LANG alone
    // decides below. The value is copied before unsetenv, which may invalidate the pointer from
    // getenv.
    for (Saved& s : saved) {
        const char* v = std::getenv(s.name.c_str());
        s.had = v != nullptr;
        s.value = v != nullptr ? v : "";
        unsetenv(s.name.c_str());
    }
    setenv("LANG", "ja_JP.UTF-8", 1);
    CMlMathML reader(ImportOptions());
    EXPECT_TRUE(reader.ReadMathML("<math/>"));
    EXPECT_EQ(reader.GetTextFont(), "MS UI Gothic");
    unsetenv("LANG");
    // A new reader with none of the three variables set: the font name is empty, so the name above
    // came from LANG.
    CMlMathML plain(ImportOptions());
    EXPECT_TRUE(plain.ReadMathML("<math/>"));
    EXPECT_EQ(plain.GetTextFont(), "");
    // The checks since the variables were cleared use EXPECT, not ASSERT, so a failure cannot skip
    // this and leak the changed environment into later tests.
    for (const Saved& s : saved) {
        if (s.had) setenv(s.name.c_str(), s.value.c_str(), 1); else unsetenv(s.name.c_str());
    }
    EXPECT_EQ(std::setlocale(LC_CTYPE, nullptr), before);
}

}  // namespace
}  // namespace QX_TEST_FILE
