// Option records of one conversion. The callers fill them from the import/export options and pass them by
// reference; a field the caller does not fill stays zero.
#pragma once

#include <cstdint>
#include <string>

// Reading a foreign notation, and the target of the QXF text the readers write.
struct MlConvertOptions {
    uint16_t CompactFormat = 0;   // "CompactFormat"
    uint16_t Platform = 0;        // target of the QXF text: 0 Windows, 1 Mac
    uint16_t TargetVersion = 0;   // three-digit creator version, such as 842
    uint16_t ReplaceDtd = 0;      // "MathMLImpIgnoreDTDPath": replace a document type declaration the text has
    std::string DtdPath;          // the MathML entity file in the user-data folder
    uint16_t MathNumber = 0;      // 1-based number of the math element (MathML) or math segment (LaTeX) to read
    uint16_t OmitAsterisk = 0;    // "AsciiMathOmitAsterisk"
    uint16_t SkipSpeechCheck = 0; // speech text: 1 when the caller vouches for the characters (file import)
};

// The MathML renderer's script of the page form.
inline constexpr const char* kMlMathMLScriptAddress = "https://cdn.jsdelivr.net/npm/mathjax@3/es5/mml-chtml.js";

// QXF to MathML.
struct MlMathMLOptions {
    uint16_t CompactFormat = 0;   // "CompactFormat"
    uint16_t Format = 0;          // "MathMLExpFormat"
    uint16_t AlwaysOne = 1;       // fixed 1
    uint16_t ContentMarkup = 0;   // "MathMLExpContentMarkup"
    uint16_t Entity = 0;          // "MathMLExpEntity"
    uint16_t WarningComment = 0;  // "MathExpWarningComment"
    uint16_t HTMLHeader = 0;      // "MathMLExpHTMLHeader"
    uint16_t IndentOutput = 0;    // "MathMLImpIndentOutput"
    uint16_t MinimizeAttr = 0;    // "MathMLImpMinimizeAttr"
    // The script the page form loads to typeset its MathML (MathML in, HTML out); the page needs the network to
    // show the equation where the browser does not draw MathML itself.
    std::string ScriptAddress = kMlMathMLScriptAddress;
};

// LaTeX package bits of MlLatexOptions::Packages.
enum : uint32_t {
    MlLatexPackageAms = 1,
    MlLatexPackageColor = 2,
    MlLatexPackageLatexsym = 4,
    MlLatexPackageMathabx = 8,
    MlLatexPackageTxfonts = 16,
    MlLatexPackagePxfonts = 32,
    MlLatexPackageWasysym = 64,
    MlLatexPackageMnSymbol = 128,
    MlLatexPackageMathdesign = 256,
    MlLatexPackageEurosym = 512,
    MlLatexPackageTextcomp = 1024,
    MlLatexPackageFontenc = 2048,
};

// What the LaTeX writers used that a whole document's preamble gives: the common packages the commands they wrote
// need (MlLatexPackage bits, besides those the options chose) and the words of packages a TeX installation may lack
// whose drawings the preamble carries (bits by their row in kTexPackageWords).
struct MlLatexUsed {
    uint32_t Packages = 0;
    uint32_t Words = 0;
};

// QXF to LaTeX.
struct MlLatexOptions {
    uint16_t CompactFormat = 0;   // "CompactFormat"
    uint16_t Flavour = 0;         // 0 LaTeX, 1 AMS-LaTeX, 2 MediaWiki, 4 bare text (clipboard)
    uint32_t Packages = 0;        // "LaTeXExpPackages"
    uint16_t MathStyle = 0;       // "LaTeXExpMathStyle"
    uint16_t WarningComment = 0;  // "LaTeXExpWarningComment"
    uint16_t DocumentClass = 0;   // "LaTeXExpDocumentClass"
    std::string NewLine = "\n";   // line end chosen by "LaTeXExpNewLine"
    // Set by the entry point for the bare text (flavour 4): read by web renderers, which know amssymb's and
    // latexsym's commands and read any character, and loaded in no document.
    bool Bare = false;
    // Where the writers record what they used for the preamble of a whole document; null where no preamble is
    // written. The LaTeX front end points it at its own record for the one text it writes.
    MlLatexUsed* Used = nullptr;
};

// The packages a TeX installation carries with LaTeX itself: amsmath and amssymb, color, latexsym, textcomp and
// fontenc. A whole document loads the one a command it writes needs; the others (mathabx, txfonts, pxfonts, wasysym,
// MnSymbol, mathdesign, eurosym) only where the user chose them.
inline constexpr uint32_t kMlLatexCommonPackages = MlLatexPackageAms | MlLatexPackageColor | MlLatexPackageLatexsym |
                                                   MlLatexPackageTextcomp | MlLatexPackageFontenc;

// Whether the LaTeX is written as a whole document (LaTeX and AMS-LaTeX with the document option), whose preamble
// loads the packages its commands need; the bare text, MediaWiki and a formula alone name them in the notice.
inline bool MlLatexWritesDocument(const MlLatexOptions& options) {
    return (options.Flavour == 0 || options.Flavour == 1) && options.DocumentClass == 1 && !options.Bare;
}

// Whether the LaTeX written may use amsmath's commands: AMS-LaTeX and MediaWiki have them, plain LaTeX when the
// package is among the chosen ones.
inline bool MlLatexHasAms(const MlLatexOptions& options) {
    return options.Flavour == 1 || options.Flavour == 2 || (options.Packages & MlLatexPackageAms) != 0;
}

// Whether text and bold signs are written by amsmath's \text and \boldsymbol: where amsmath is at hand, and in the
// bare text, whose web renderers know these and neither LaTeX's \mbox nor \boldmath (its text groups become
// LaTeX's own \textrm where amsmath is not chosen).
inline bool MlLatexWritesAmsText(const MlLatexOptions& options) { return MlLatexHasAms(options) || options.Bare; }

// Whether the LaTeX is meant for the web's renderers (MediaWiki's and the bare text), which read maths alone: no
// text-mode boxes, shifts of TeX's own or commands of packages they lack.
inline bool MlLatexIsForWeb(const MlLatexOptions& options) {
    return options.Bare || (options.Flavour != 0 && options.Flavour != 1);
}

// The line end of the option "LaTeXExpNewLine": 1 CR, 2 CR LF, anything else LF.
inline std::string MlLatexNewLine(int option) {
    return option == 1 ? "\r" : option == 2 ? "\r\n" : "\n";
}

// QXF to AsciiMath and to Wolfram Alpha input.
struct MlAsciiMathOptions {
    uint16_t CompactFormat = 0;   // "CompactFormat"
    uint16_t Delimiter = 0;       // "AsciiMathDelimiter"
};

// QXF to speech text.
struct MlMathSpeechOptions {
    uint16_t CompactFormat = 0;       // "CompactFormat"
    uint16_t ReadByWord = 0;          // "MathSpeechReadByWord"
    uint16_t ReadByWholeNumber = 0;   // "MathSpeechReadByWholeNumber"
    uint16_t AllEndClause = 0;        // "MathSpeechAllEndClause"
    uint16_t EndClause = 0;           // "MathSpeechEndClause"
    uint16_t DashBetween = 0;         // "MathSpeechDashBetween"
};
