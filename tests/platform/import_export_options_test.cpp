// The import/export options record: defaults, flag and number rules, the round trip through the profile, the
// answers GetImpExpOption gives once the record is loaded, and the speech-link check.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/folders.h"
#include "platform/import_export_options.h"
#include "platform/profile.h"
#include "platform/sandbox.h"

namespace QX_TEST_FILE {
namespace {

struct NumberDefault {
    const char* key;
    int32_t value;
};

// The defaults of every number and flag key, written out independently of the record's own table.
const NumberDefault kNumberDefaults[] = {
    {"CompactFormat", 1}, {"EPSRGBColor", 0}, {"EPSByChar", 1}, {"EPSIncludeTIFF", 1}, {"EPSIncludeMathML", 0},
    {"MathMLExpFormat", 2}, {"MathMLExpEntity", 0}, {"MathMLExpQXFAnno", 1}, {"MathMLExpTeXAnno", 0},
    {"MathMLExpContentMarkup", 0}, {"MathMLExpHTMLHeader", 1}, {"MathExpWarningComment", 1},
    {"MathMLImpUseMathBlockForMSWord", 0}, {"MathMLImpIndentOutput", 1}, {"MathMLImpMinimizeAttr", 1},
    {"MathMLImpAllMathtags", 1}, {"MathMLImpQXFAnno", 1}, {"MathMLImpTexAnno", 0}, {"MathMLImpIgnoreDTDPath", 1},
    {"SVGExportEmbedQXFonts", 1}, {"SVGExportXMLHeader", 1}, {"EPSUseMinBoundingBox", 1}, {"LaTeXExpQXFAnno", 1},
    {"LaTeXExpWarningComment", 1}, {"LaTeXExpDocumentClass", 1}, {"LaTeXExpMathStyle", 0}, {"LaTeXExpNewLine", 0},
    {"LaTeXExpPackages", 0}, {"LaTeXImpAllBlocks", 1}, {"LaTeXImpQXFAnno", 1}, {"MathTypeImpMathML", 0},
    {"MathTypeImpMTEF", 1}, {"ClipboardWMF", 1}, {"ClipboardBITMAP", 1}, {"PNGWhiteBackground", 0},
    {"ClipboardOLE", 0}, {"ClipboardText", 0}, {"ClipboardTextIdx", 1}, {"OLE_Format2", 0},
    {"AsciiMathDelimiter", 0}, {"AsciiMathOmitAsterisk", 0}, {"MathSpeechReadByWord", 1},
    {"MathSpeechReadByWholeNumber", 1}, {"MathSpeechAllEndClause", 0}, {"MathSpeechEndClause", 0},
    {"MathSpeechDashBetween", 1}, {"MathSpeechUseLink", 0}, {"UseDafaultNameFormatSaveAs", 1},
    {"NextValueInNameSaveAs", 1}, {"UseDefaultPathSaveAs", 0}, {"UseDefaultPathConvert", 0},
    {"UseDefaultPathStyleSet", 0}, {"ConvertFileSaveAsType", 0}, {"ConvertFileNextNumber", 1},
    {"ConvertFileSaveLog", 0},
};

std::string FreshProfilePath(const std::string& name) { return FreshFolder(name) + "/v8.ini"; }

TEST(ImportExportOptions, AnEmptyProfileGivesEveryDefaultAndTheDocumentsFolder) {
    const std::string documents = FreshFolder("documents with ä") + "/";
    ScopedEnv env("XDG_DOCUMENTS_DIR", documents);
    const Profile profile(FreshProfilePath("empty"));
    CImportExportOptions options;
    options.Load(profile);
    for (const NumberDefault& d : kNumberDefaults) {
        EXPECT_EQ(options.FindNumber(d.key), d.value) << d.key;
    }
    EXPECT_EQ(options.FindText("SpeechDefaultLink"), std::string(kDefaultSpeechLink));
    EXPECT_EQ(options.GetUserDefineNameFormatSaveAs(), "{DOCNAME}");
    EXPECT_EQ(options.ConvertFileMacroFormat, "{DOCNAME}");
    EXPECT_EQ(options.GetDefaultPathSaveAs(), documents);
    EXPECT_EQ(options.GetDefaultPathConvert(), documents);
    EXPECT_EQ(options.GetDefaultPathStyleSet(), documents);
    // 55 numbers and flags and 6 texts: every key is known and the record equals the factory values.
    EXPECT_EQ(std::size(kNumberDefaults) + 6, kImpExpOptionKeyCount);
    for (size_t i = 0; i < kImpExpOptionKeyCount; ++i) {
        EXPECT_TRUE(CImportExportOptions::IsKey(ImpExpOptionKeyName(i))) << i;
    }
    EXPECT_EQ(options.GetValues(), CImportExportOptions::GetFactoryValues());
    // No text-to-speech page is built in: the link is empty until the user sets one, and an empty link is no
    // address to open.
    EXPECT_EQ(std::string(kDefaultSpeechLink), "");
    EXPECT_FALSE(IsAcceptableSpeechLink(kDefaultSpeechLink));
}

TEST(ImportExportOptions, FlagsAreOnOnlyForOneAndNumbersKeepTheirValueInTheirWidth) {
    const std::string path = FreshProfilePath("rules");
    WriteText(path,
              "[ImpExpOptions]\n"
              "ClipboardWMF=2\n"           // a flag stored as 2 is off
              "EPSRGBColor=1\n"
              "SVGExportEmbedQXFonts=0\n"  // a stored off holds against the default on
              "CompactFormat=-1\n"
              "UseDefaultPathSaveAs=7\n"
              "LaTeXExpPackages=580\n"     // numbers, not flags
              "NextValueInNameSaveAs=12\n"
              "ConvertFileSaveAsType=3\n"
              "MathSpeechUseLink=5\n"
              "MathSpeechReadByWord=2\n"
              "MathMLExpFormat=65538\n"    // 16 bits: 2
              "LaTeXExpNewLine=-3\n"
              "MathSpeechAllEndClause=0\n"
              "MathSpeechEndClause=1\n"
              "DefaultPathStyleSet=/data/Formeln \xC3\xA4/\n"
              "SpeechDefaultLink=https://speech.example/say?q=\n");
    Profile profile(path);
    CImportExportOptions options;
    options.Load(profile);
    const ImpExpOptionValues v = options.GetValues();
    EXPECT_EQ(v.ClipboardWMF, 0);
    EXPECT_EQ(v.EPSRGBColor, 1);
    EXPECT_EQ(v.SVGExportEmbedQXFonts, 0);
    EXPECT_EQ(v.CompactFormat, 0);
    EXPECT_EQ(options.UseDefaultPathSaveAs, 0);
    EXPECT_EQ(v.LaTeXExpPackages, 580);
    EXPECT_EQ(options.NextValueInNameSaveAs, 12);
    EXPECT_EQ(options.ConvertFileSaveAsType, 3);
    EXPECT_EQ(v.MathSpeechUseLink, 5);
    EXPECT_EQ(v.MathSpeechReadByWord, 2);
    EXPECT_EQ(v.MathMLExpFormat, 2);
    EXPECT_EQ(v.LaTeXExpNewLine, -3);
    EXPECT_EQ(v.MathSpeechAllEndClause, 0);
    EXPECT_EQ(v.MathSpeechEndClause, 0);  // only said while all blocks get one
    EXPECT_EQ(options.GetDefaultPathStyleSet(), "/data/Formeln \xC3\xA4/");
    EXPECT_EQ(v.SpeechDefaultLink, "https://speech.example/say?q=");

    // Save writes flags as 1 or 0 and everything else as it stands; a fresh load reads the same record.
    ASSERT_TRUE(options.Save(profile));
    Profile reread(path);
    EXPECT_EQ(reread.GetString("ImpExpOptions", "ClipboardWMF", ""), "0");
    EXPECT_EQ(reread.GetString("ImpExpOptions", "CompactFormat", ""), "0");
    EXPECT_EQ(reread.GetString("ImpExpOptions", "SVGExportEmbedQXFonts", ""), "0");
    EXPECT_EQ(reread.GetString("ImpExpOptions", "MathSpeechUseLink", ""), "5");
    EXPECT_EQ(reread.GetString("ImpExpOptions", "LaTeXExpNewLine", ""), "-3");
    EXPECT_EQ(reread.GetString("ImpExpOptions", "MathSpeechEndClause", ""), "0");
    for (size_t i = 0; i < kImpExpOptionKeyCount; ++i) {
        EXPECT_TRUE(reread.Has("ImpExpOptions", ImpExpOptionKeyName(i))) << ImpExpOptionKeyName(i);
    }
    CImportExportOptions again;
    again.Load(reread);
    EXPECT_EQ(again.GetValues(), v);
    EXPECT_EQ(again.GetDefaultPathStyleSet(), options.GetDefaultPathStyleSet());

    // With both end-clause switches on, both stay on.
    reread.WriteInt("ImpExpOptions", "MathSpeechAllEndClause", 1);
    reread.WriteInt("ImpExpOptions", "MathSpeechEndClause", 1);
    again.Load(reread);
    EXPECT_EQ(again.GetValues().MathSpeechEndClause, 1);
}

TEST(ImportExportOptions, ACopyTakenBeforeAChangeKeepsItsValues) {
    CImportExportOptions options;
    const ImpExpOptionValues copy = options.GetValues();
    ImpExpOptionValues changed = copy;
    changed.ClipboardWMF = 0;
    changed.SpeechDefaultLink = "https://other.example/?text=";
    options.SetValues(changed);
    EXPECT_EQ(copy.ClipboardWMF, 1);
    EXPECT_EQ(copy.SpeechDefaultLink, kDefaultSpeechLink);
    EXPECT_EQ(options.GetValues(), changed);
}

TEST(ImportExportOptions, GetImpExpOptionAnswersFromTheLoadedRecordOnly) {
    const std::string config = FreshFolder("loaded");
    ScopedEnv env("XDG_CONFIG_HOME", config);
    ReloadAppProfile();
    Profile& profile = AppProfile();
    ASSERT_TRUE(profile.WriteInt("ImpExpOptions", "CompactFormat", 2));
    ASSERT_TRUE(profile.WriteInt("ImpExpOptions", "SomeOtherKey", 9));
    // Nothing loaded: the profile as it stands.
    EXPECT_EQ(CImportExportOptions::Loaded(), nullptr);
    EXPECT_EQ(GetImpExpOption("CompactFormat", 1), 2);
    {
        CImportExportOptions options;
        options.Load(profile);  // a given profile does not make the process record
        EXPECT_EQ(CImportExportOptions::Loaded(), nullptr);
        options.Load();
        EXPECT_EQ(CImportExportOptions::Loaded(), &options);
        EXPECT_EQ(GetImpExpOption("CompactFormat", 1), 0);  // 2 counts as off
        EXPECT_EQ(GetImpExpOption("compactformat", 1), 0);
        EXPECT_EQ(GetImpExpOption("SomeOtherKey", 0), 9);  // outside the record: the profile
        EXPECT_EQ(GetImpExpOption("MathMLExpFormat", 0), 2);
        EXPECT_EQ(GetImpExpOption("DefaultPathStyleSet", 5), 5);  // a text key asked for a number
        EXPECT_EQ(GetImpExpOption("MathMLExpFormat", "x"), "2");
        // Changes in memory answer at once; the profile is not written until Save.
        ImpExpOptionValues v = options.GetValues();
        v.ClipboardWMF = 0;
        options.SetValues(v);
        options.SetDefaultPathStyleSet("/styles/");
        EXPECT_EQ(GetImpExpOption("ClipboardWMF", 1), 0);
        EXPECT_EQ(GetImpExpOption("DefaultPathStyleSet", ""), "/styles/");
        EXPECT_FALSE(profile.Has("ImpExpOptions", "ClipboardWMF"));
        ASSERT_TRUE(options.Save());
        EXPECT_EQ(profile.GetInt("ImpExpOptions", "ClipboardWMF", 1), 0);
        EXPECT_EQ(profile.GetInt("ImpExpOptions", "CompactFormat", 1), 0);
    }
    // The record went: the profile again.
    EXPECT_EQ(CImportExportOptions::Loaded(), nullptr);
    EXPECT_EQ(GetImpExpOption("ClipboardWMF", 1), 0);
    EXPECT_EQ(GetImpExpOption("DefaultPathStyleSet", ""), "/styles/");
}

TEST(ImportExportOptions, OnlyPlainWebAddressesServeAsSpeechLinks) {
    const struct {
        std::string link;
        bool accepted;
    } cases[] = {
        {"https://speech.example/?text=", true},
        {"http://speech.example/say?lang=en&text=", true},
        {"HTTPS://Speech.Example/?text=", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"/usr/bin/speak?text=", false},
        {"speech.example/?text=", false},
        {"https://", false},
        {"https:///etc/passwd", false},
        {"https://speech.example/ ?text=", false},
        {"https://speech.example/\t?text=", false},
        {std::string("https://speech.example/\n"), false},
        {"ftp://speech.example/", false},
        {"", false},
        {"https://e.example/" + std::string(kMaxSpeechLinkLength - 18, 'a'), true},
        {"https://e.example/" + std::string(kMaxSpeechLinkLength - 17, 'a'), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsAcceptableSpeechLink(c.link), c.accepted) << c.link;
    }
}

}  // namespace
}  // namespace QX_TEST_FILE
