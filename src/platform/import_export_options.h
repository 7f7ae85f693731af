// The import/export options: how equations go to the clipboard, how MathML, LaTeX, AsciiMath, speech text, SVG,
// EPS and PNG output is written, how foreign data is read, the Save As file-name format and the three default
// folders. They live in profile section "ImpExpOptions" (61 keys). The application holds the one record of the
// process: it loads it at start-up and saves it at exit, and nothing else writes the section. Converters and
// exporters take a copy of the value record before they work.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class Profile;

// The copyable value record. Flags hold 1 for on and 0 for off; 16-bit numbers are signed. Built as it stands,
// every field is 0 and the link empty; CImportExportOptions::GetFactoryValues gives the defaults.
struct ImpExpOptionValues {
    int32_t CompactFormat = 0;
    int32_t EPSRGBColor = 0;
    int32_t EPSByChar = 0;
    int32_t EPSIncludeTIFF = 0;
    int32_t EPSIncludeMathML = 0;
    int16_t MathMLExpFormat = 0;
    int16_t MathMLExpEntity = 0;
    int32_t MathMLExpQXFAnno = 0;
    int32_t MathMLExpTeXAnno = 0;
    int32_t MathMLExpContentMarkup = 0;
    int32_t MathMLExpHTMLHeader = 0;
    int32_t MathExpWarningComment = 0;
    int32_t MathMLImpUseMathBlockForMSWord = 0;
    int32_t MathMLImpIndentOutput = 0;
    int32_t MathMLImpMinimizeAttr = 0;
    int32_t MathMLImpAllMathtags = 0;
    int32_t MathMLImpQXFAnno = 0;
    int32_t MathMLImpTexAnno = 0;
    int32_t MathMLImpIgnoreDTDPath = 0;
    int32_t SVGExportEmbedQXFonts = 0;
    int32_t SVGExportXMLHeader = 0;
    int32_t EPSUseMinBoundingBox = 0;
    int32_t LaTeXExpQXFAnno = 0;
    int32_t LaTeXExpWarningComment = 0;
    int32_t LaTeXExpDocumentClass = 0;
    int16_t LaTeXExpMathStyle = 0;
    int16_t LaTeXExpNewLine = 0;
    int32_t LaTeXExpPackages = 0;  // bits 2 to 512: color, latexsym, mathabx, txfonts, pxfonts, wasysym,
                                   // MnSymbol, mathdesign, eurosym
    int32_t LaTeXImpAllBlocks = 0;
    int32_t LaTeXImpQXFAnno = 0;
    int32_t MathTypeImpMathML = 0;
    int32_t MathTypeImpMTEF = 0;
    int32_t ClipboardWMF = 0;
    int32_t ClipboardBITMAP = 0;
    int32_t PNGWhiteBackground = 0;
    int32_t ClipboardOLE = 0;
    int32_t ClipboardText = 0;
    int16_t ClipboardTextIdx = 0;  // 1 MathML, 2 AMS LaTeX, 3 LaTeX, 4 Plain TeX, 5 MediaWiki, 7 QXF
    int16_t OLE_Format2 = 0;
    int16_t AsciiMathDelimiter = 0;
    int32_t AsciiMathOmitAsterisk = 0;
    int16_t MathSpeechReadByWord = 0;
    int16_t MathSpeechReadByWholeNumber = 0;
    int16_t MathSpeechAllEndClause = 0;
    int16_t MathSpeechEndClause = 0;
    int16_t MathSpeechDashBetween = 0;
    int16_t MathSpeechUseLink = 0;  // 0 the system's speech, 1 the default link, 2 SpeechDefaultLink
    std::string SpeechDefaultLink;  // the address the speech text is appended to

    bool operator==(const ImpExpOptionValues&) const = default;
};

// The address of the text-to-speech page the speech text is appended to, unless the user chose another.
// The program knows no text-to-speech page of its own: the built-in link is empty until the user sets one.
inline constexpr const char* kDefaultSpeechLink = "";
// The longest speech link the options sheet takes.
inline constexpr size_t kMaxSpeechLinkLength = 126;
// True for a link the speak command may hand on: an absolute http:// or https:// address with a host, without
// blanks or control characters, of at most kMaxSpeechLinkLength characters.
bool IsAcceptableSpeechLink(std::string_view link);

class CImportExportOptions {
public:
    // Folder texts are file-system paths (bytes kept exactly).
    int32_t UseDafaultNameFormatSaveAs = 0;
    std::string UserDefineNameFormatSaveAs;
    int32_t NextValueInNameSaveAs = 0;
    int32_t UseDefaultPathSaveAs = 0;
    std::string DefaultPathSaveAs;
    int32_t UseDefaultPathConvert = 0;
    std::string DefaultPathConvert;
    int32_t UseDefaultPathStyleSet = 0;
    std::string DefaultPathStyleSet;
    int32_t ConvertFileSaveAsType = 0;
    std::string ConvertFileMacroFormat;
    int32_t ConvertFileNextNumber = 0;
    int32_t ConvertFileSaveLog = 0;

    // Every member at its default, the folders empty (Load fills them).
    CImportExportOptions();
    virtual ~CImportExportOptions();
    CImportExportOptions(const CImportExportOptions&) = default;
    CImportExportOptions& operator=(const CImportExportOptions&) = default;

    // Reads all 61 keys from the program's profile, each missing key taking its default, and makes this the
    // record that GetImpExpOption answers from for the rest of its life.
    void Load();
    // Reads all 61 keys from a given profile (GetImpExpOption is not affected).
    void Load(const Profile& profile);
    // Writes all 61 keys to the program's profile, or to a given one; false when the file could not be written.
    bool Save() const;
    bool Save(Profile& profile) const;

    ImpExpOptionValues GetValues() const { return values_; }
    void SetValues(const ImpExpOptionValues& values) { values_ = values; }
    static ImpExpOptionValues GetFactoryValues();

    std::string GetDefaultPathSaveAs() const { return DefaultPathSaveAs; }
    std::string GetDefaultPathConvert() const { return DefaultPathConvert; }
    std::string GetDefaultPathStyleSet() const { return DefaultPathStyleSet; }
    void SetDefaultPathSaveAs(std::string_view path) { DefaultPathSaveAs = path; }
    void SetDefaultPathConvert(std::string_view path) { DefaultPathConvert = path; }
    void SetDefaultPathStyleSet(std::string_view path) { DefaultPathStyleSet = path; }
    std::string GetUserDefineNameFormatSaveAs() const { return UserDefineNameFormatSaveAs; }
    void SetUserDefineNameFormatSaveAs(std::string_view format) { UserDefineNameFormatSaveAs = format; }

    // The value of one of the 61 keys (ASCII case ignored), as Load read it or as changed since; nothing for any
    // other key or for a key of the other kind (a number asked of a text key and the reverse).
    std::optional<int32_t> FindNumber(std::string_view key) const;
    std::optional<std::string> FindText(std::string_view key) const;
    // True for one of the 61 keys.
    static bool IsKey(std::string_view key);

    // The record loaded from the program's profile, null before any was (or after it went).
    static const CImportExportOptions* Loaded();

private:
    ImpExpOptionValues values_;
};

// The number of keys in section "ImpExpOptions".
inline constexpr size_t kImpExpOptionKeyCount = 61;
// The name of key i (0 to kImpExpOptionKeyCount - 1) in the stored order.
std::string_view ImpExpOptionKeyName(size_t index);
