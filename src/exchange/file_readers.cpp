#include "exchange/file_readers.h"

#include <array>
#include <cstdint>
#include <fstream>
#include <limits>
#include <vector>

#include "convert/import/ml_import_entry_points.h"
#include "convert/tree/ml_vocab_unicode.h"
#include "exchange/equation_metafile.h"
#include "exchange/import_failure.h"
#include "exchange/metafile_reader.h"
#include "exchange/picture_carriers.h"
#include "exchange/qxf_text.h"
#include "foundation/myinputstream.h"
#include "foundation/mystring.h"
#include "mtef/mtef_import.h"
#include "mtef/mtef_state.h"
#include "convert/tree/ml_error.h"
#include "platform/codepage.h"
#include "platform/folders.h"
#include "platform/import_export_options.h"
#include "platform/messages.h"
#include "platform/paths.h"
#include "platform/profile.h"

namespace {

// The QXF text of a "QXF." text form (up to its first zero byte).
bool UnpackCarried(std::string_view text, std::string& qxf) {
    const std::vector<uint8_t> packed = DecodeQXFData(text.substr(0, text.find('\0')));
    return !packed.empty() && UnpackQXFContainer(packed, qxf);
}

uint32_t LittleEndian32(const char* p) {
    return static_cast<uint32_t>(static_cast<uint8_t>(p[0])) | static_cast<uint32_t>(static_cast<uint8_t>(p[1])) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(p[2])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(p[3])) << 24;
}

// A failed import of the file as `name`: its name and a plain reason, said once (or kept by the open that reads it).
void ShowTextImportError(std::string_view name, const std::string& path) {
    const size_t slash = path.rfind('/');
    const std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
    ReportImportFailure(name, "\"" + Utf8ToCp1252Text(file) + "\"");
}

bool ContainsText(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// Replaces the first occurrence of `from` by `to`.
void ReplaceFirst(std::string& text, std::string_view from, std::string_view to) {
    if (const size_t at = text.find(from); at != std::string::npos) {
        text.replace(at, from.size(), to);
    }
}

}  // namespace

bool ReadPdfEquation(const std::string& path, std::string& qxf, std::string& error) {
    qxf.clear();
    std::string bytes;
    if (!ReadFileLimited(path, bytes, error, kPdfMaxFileBytes)) {
        return false;
    }
    if (bytes.size() < kPdfMinFileBytes) {
        error = "The file is too short to be a PDF file with an equation.";
        return false;
    }
    std::string data;
    if (!ExtractQXFDataFromText(bytes, data) || !UnpackCarried(data, qxf)) {
        error = "The PDF file does not carry an equation.";
        return false;
    }
    return true;
}

bool ReadPictureEquation(PictureKind kind, const std::string& path, std::string& qxf, std::string& error) {
    qxf.clear();
    std::string payload;
    bool found = false;
    switch (kind) {
        case PictureKind::Bmp: found = ReadBmpEquation(path, payload); break;
        case PictureKind::Jpeg: found = ReadJpegEquation(path, payload); break;
        case PictureKind::Gif: found = ReadGifEquation(path, payload); break;
        case PictureKind::Png: found = ReadPngEquation(path, payload); break;
    }
    if (!found || payload.empty()) {
        error = "The picture does not carry an equation.";
        return false;
    }
    if (!UnpackCarried(payload, qxf)) {
        error = "The equation data of the picture is damaged.";
        return false;
    }
    return true;
}

bool ReadEpsBytes(const std::string& path, std::string& bytes, std::string& error) {
    bytes.clear();
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "The file cannot be opened.";
        return false;
    }
    in.seekg(0, std::ios::end);
    const std::streamoff end = in.tellg();
    if (end < 0) {
        error = "The file cannot be read.";
        return false;
    }
    const auto size = static_cast<uint64_t>(end);
    in.seekg(0);
    std::array<char, 32> header{};
    const bool dos = size >= header.size() && in.read(header.data(), header.size()) &&
                     static_cast<uint8_t>(header[0]) == 0xC5 && static_cast<uint8_t>(header[1]) == 0xD0 &&
                     static_cast<uint8_t>(header[2]) == 0xD3 && static_cast<uint8_t>(header[3]) == 0xC6;
    in.clear();
    uint64_t offset = 0;
    uint64_t length = std::min<uint64_t>(size, kEpsPlainLimit);
    if (dos) {
        offset = LittleEndian32(&header[4]);
        const uint64_t section = LittleEndian32(&header[8]);
        if (offset >= size) {
            error = "The EPS header points past the end of the file.";
            return false;
        }
        length = std::min<uint64_t>({section, size - offset, kEpsSectionLimit});
    }
    bytes.resize(static_cast<size_t>(length));
    in.seekg(static_cast<std::streamoff>(offset));
    if (!in.read(bytes.data(), static_cast<std::streamsize>(length))) {
        bytes.clear();
        error = "The file cannot be read.";
        return false;
    }
    return true;
}

bool FindMathTypeMathML(std::string_view text, std::string& mathml) {
    mathml.clear();
    std::string copy;
    copy.reserve(text.size());
    for (const char c : text) {
        if (c != '%' && c != '\r' && c != '\n' && c != '\0') {
            copy.push_back(c);
        }
    }
    const size_t mark = copy.find("MathType@Translator@5@5@MathML2");
    if (mark == std::string::npos) {
        return false;
    }
    const size_t begin = copy.find("<math", mark);
    if (begin == std::string::npos) {
        return false;
    }
    constexpr std::string_view kEnd = "</math>";
    const size_t end = copy.find(kEnd, begin);
    if (end == std::string::npos) {
        return false;
    }
    mathml = copy.substr(begin, end + kEnd.size() - begin);
    static constexpr std::pair<std::string_view, std::string_view> kBlanks[] = {
        {"<?xmlversion", "<?xml version"},
        {"mathdisplay='block'", "math display='block' "},
        {"annotationencoding", "annotation encoding"},
        {"mtablecolumnalign", "mtable columnalign"},
        {"mstyledisplaystyle", "mstyle displaystyle"},
        {"mfracbevelled", "mfrac bevelled"},
        {"mostretchy", "mo stretchy"},
        {"mtdcolumnalign", "mtd columnalign"},
        {"mtrcolumnalign", "mtr columnalign"},
        {"mtablegroupalign", "mtable groupalign"},
        {"mtablecolumnlines", "mtable columnlines"},
        {"mtablerowlines", "mtable rowlines"},
        {"mstylescriptlevel", "mstyle scriptlevel"},
        {"moveraccent", "mover accent"},
        {"munderaccent", "munder accent"},
        {"mspacedepth", "mspace depth"},
        {"mstylefontsize", "mstyle fontsize"},
        {"mpaddedwidth", "mpadded width"},
        {"mimathvariant", "mi mathvariant"},
    };
    for (const auto& [from, to] : kBlanks) {
        ReplaceFirst(mathml, from, to);
    }
    return true;
}

int32_t ImpExpOptionValue(std::string_view key) {
    static const CImportExportOptions factory;
    return GetImpExpOption(key, factory.FindNumber(key).value_or(0));
}

MlConvertOptions FileImportOptions(bool forMathML) {
    MlConvertOptions options = MlEditorImportOptions(static_cast<uint16_t>(ImpExpOptionValue("CompactFormat")));
    if (forMathML) {
        options.ReplaceDtd = static_cast<uint16_t>(GetImpExpOption("MathMLImpIgnoreDTDPath", 1));
        std::string dtd;
        if (GetMathMLDtdPath(dtd)) {
            options.DtdPath = dtd;
        }
    }
    return options;
}

bool ReadEpsFile(const std::string& path, bool mathMLPreferred, const QxfLoader& load, std::string& error) {
    std::string bytes;
    if (!ReadEpsBytes(path, bytes, error)) {
        return false;
    }
    std::string qxf;
    if (std::string data; ExtractQXFDataFromText(bytes, data) && UnpackCarried(data, qxf) && load(qxf)) {
        return true;
    }
    if (std::string mathml; mathMLPreferred && FindMathTypeMathML(bytes, mathml) &&
                            MlConvertMathMLToQxf(mathml, qxf, FileImportOptions(true)) && load(qxf)) {
        return true;
    }
    CMlError::Instance().Clear();
    if (MlConvertMathTypeToQxf(bytes.data(), bytes.size(), qxf, FileImportOptions(false)) && load(qxf)) {
        return true;
    }
    // Why the MathType reader refused the data, for the message when nothing else reads.
    int32_t mathTypeCode = CMlError::Instance().GetCode();
    const std::string mathTypeAt = CMlError::Instance().GetDetail();
    if (mathTypeCode < MlErrIllegalMathType || mathTypeCode > MlErrMathTypeVersion) {
        mathTypeCode = MlErrIllegalMtef;  // read, but the equation written did not load
    }
    mybufferinputstream stream(bytes.data(), static_cast<uint32_t>(bytes.size()));
    if (mystring text; mtef_find_in_text(stream, text)) {
        if (mystring out; mtef_import(text.c_str(), text.GetLength(), true, out) &&
                          load(std::string(out.c_str(), out.GetLength()))) {
            return true;
        }
    }
    if (!ContainsText(bytes, "MathType!MTEF!") && !ContainsText(bytes, "MathType@MTEF@")) {
        error = "The EPS file does not carry an equation.";
        return false;
    }
    // MathType data that cannot be read: the MathML the file carries as well, when it was not read first.
    if (std::string mathml; !mathMLPreferred && FindMathTypeMathML(bytes, mathml) &&
                            MlConvertMathMLToQxf(mathml, qxf, FileImportOptions(true)) && load(qxf)) {
        return true;
    }
    // The file's reason: the MathType data in it cannot be read.
    MlReportError(mathTypeCode, mathTypeAt);
    ShowTextImportError("MathType", path);
    error = "The MathType data in the EPS file cannot be read.";
    return false;
}

bool ReadMetafileFile(const std::string& path, const QxfLoader& load, std::string& error) {
    const std::optional<EnhMetafile> metafile = LoadEnhMetaFileFromPath(path);
    if (!metafile) {
        error = "The file is not a metafile.";
        return false;
    }
    const MetafileCapture capture = ScanMetafileComments(*metafile);
    std::string qxf;
    if (capture.equation.size() > kMetafileEquationHeader) {
        const std::string_view data = std::string_view(capture.equation).substr(kMetafileEquationHeader);
        if (UnpackQXFContainer(std::span(reinterpret_cast<const uint8_t*>(data.data()), data.size()), qxf) &&
            load(qxf)) {
            return true;
        }
    }
    if (!capture.mathType.empty()) {
        const std::string& data = capture.mathType;
        if (MlConvertMathTypeToQxf(data.data(), data.size(), qxf, FileImportOptions(false)) && load(qxf)) {
            return true;
        }
        if (mystring out; mtef_import(data.data(), data.size(), false, out) &&
                          load(std::string(out.c_str(), out.GetLength()))) {
            return true;
        }
    }
    error = "The metafile does not carry an equation.";
    return false;
}

// ---- Text files ----

namespace {

bool HasUtf8Sequences(std::string_view text) {
    bool wide = false;
    for (size_t pos = 0; pos < text.size();) {
        const size_t at = pos;
        if (static_cast<uint8_t>(text[pos]) < 0x80) {
            ++pos;
            continue;
        }
        if (NextUtf8(text, pos) == 0xFFFD && pos == at + 1) {
            return false;  // not UTF-8: a byte of the code page
        }
        wide = true;
    }
    return wide;
}

MlConvertOptions NumberedImportOptions(bool forMathML, int n) {
    MlConvertOptions options = FileImportOptions(forMathML);
    options.MathNumber = static_cast<uint16_t>(n);
    return options;
}

// LaTeX text read by the LaTeX reader: QXF loaded, or display math handed on to the TeX dialect.
bool ConvertLatexText(std::string_view latex, const MlConvertOptions& options, const TextFileTarget& target) {
    std::string qxf;
    bool handedBack = false;
    std::string tex;
    if (!MlConvertLatexToQxf(latex, qxf, options, handedBack, tex)) {
        return false;
    }
    if (handedBack) {
        return target.loadTexDialect && target.loadTexDialect(Utf8OfText(tex));
    }
    return target.loadQxf(qxf);
}

}  // namespace

bool ReadTextFile(const std::string& path, std::string& text, std::string& error) {
    if (!ReadFileLimited(path, text, error, kEquationFileLimit)) {
        text.clear();
        return false;
    }
    if (const size_t zero = text.find('\0'); zero != std::string::npos) {
        text.resize(zero);
    }
    return true;
}

std::string ProgramBytesOfText(std::string_view text) {
    return HasUtf8Sequences(text) ? Utf8ToCp1252Text(text) : std::string(text);
}

std::string Utf8OfText(std::string_view text) {
    return HasUtf8Sequences(text) ? std::string(text) : Cp1252TextToUtf8(text);
}

std::string NumberedFileTitle(std::string_view path, int n) {
    if (n <= 1) {
        return std::string(path);
    }
    const std::string number = "-" + std::to_string(n);
    const size_t dot = path.rfind('.');
    if (dot == std::string_view::npos) {
        return std::string(path) + number;
    }
    return std::string(path.substr(0, dot)) + number + std::string(path.substr(dot));
}

std::string DisplayMathPairs(std::string text) {
    const size_t first = text.find("$$");
    if (first == std::string::npos) {
        return text;
    }
    text.replace(first, 2, "\\[");
    if (const size_t second = text.find("$$", first + 2); second != std::string::npos) {
        text.replace(second, 2, "\\]");
    }
    return text;
}

bool ImportMathMLFile(const std::string& path, int n, const TextFileTarget& target) {
    std::string text;
    std::string error;
    if (!ReadTextFile(path, text, error)) {
        return false;
    }
    const MlConvertOptions options = NumberedImportOptions(true, n);
    std::string comment;
    std::string qxfAnnotation;
    std::string texAnnotation;
    if (!MlGetMathMLAnnotations(text, options, comment, qxfAnnotation, texAnnotation)) {
        return false;
    }
    std::string qxf;
    // What the program wrote into its own MathML is trusted over the MathML itself.
    if (ImpExpOptionValue("MathMLImpQXFAnno") != 0 && !qxfAnnotation.empty() && UnpackCarried(qxfAnnotation, qxf) &&
        target.loadQxf(qxf)) {
        return true;
    }
    if (ImpExpOptionValue("MathMLImpTexAnno") != 0 && !texAnnotation.empty() && n == 1 &&
        ConvertLatexText(DisplayMathPairs(texAnnotation), options, target)) {
        return true;
    }
    if (ImpExpOptionValue("MathTypeImpMTEF") != 0 && n == 1 && ContainsText(text, "MathType@MTEF@") &&
        MlConvertMathTypeToQxf(text.data(), text.size(), qxf, options) && target.loadQxf(qxf)) {
        return true;
    }
    if (MlConvertMathMLToQxf(text, qxf, options) && target.loadQxf(qxf)) {
        return true;
    }
    ShowTextImportError("MathML", path);
    return false;
}

bool ImportLatexFile(const std::string& path, int n, const TextFileTarget& target) {
    std::string text;
    std::string error;
    if (!ReadTextFile(path, text, error)) {
        return false;
    }
    const MlConvertOptions options = NumberedImportOptions(false, n);
    std::string translator;
    std::string annotation;
    std::string tex;
    bool handedBack = false;
    std::string handedBackText;
    if (!MlReadLatexHeader(text, options, translator, annotation, tex, handedBack, handedBackText)) {
        return false;
    }
    std::string qxf;
    if (ImpExpOptionValue("LaTeXImpQXFAnno") != 0 && !annotation.empty() && UnpackCarried(annotation, qxf) &&
        target.loadQxf(qxf)) {
        return true;
    }
    if (ImpExpOptionValue("MathTypeImpMTEF") != 0 && n == 1 && ContainsText(text, "MathType!MTEF!") &&
        MlConvertMathTypeToQxf(text.data(), text.size(), qxf, options) && target.loadQxf(qxf)) {
        return true;
    }
    if (ConvertLatexText(DisplayMathPairs(text), options, target)) {
        return true;
    }
    ShowTextImportError("LaTeX", path);
    return false;
}

bool ImportPlainTextFile(PlainTextNotation notation, const std::string& path, const QxfLoader& load) {
    std::string text;
    std::string error;
    if (!ReadTextFile(path, text, error)) {
        return false;
    }
    MlConvertOptions options = FileImportOptions(false);
    // Both readers take UTF-8; a byte that is not UTF-8 is a character of code page 1252.
    const std::string bytes = MlValidUtf8(text);
    std::string qxf;
    bool converted = false;
    if (notation == PlainTextNotation::AsciiMath) {
        options.OmitAsterisk = static_cast<uint16_t>(ImpExpOptionValue("AsciiMathOmitAsterisk"));
        converted = MlConvertAsciiMathToQxf(bytes, qxf, options);
    } else {
        options.SkipSpeechCheck = 1;  // a file's words are the user's own choice
        converted = MlConvertMathSpeechToQxf(bytes, qxf, options);
    }
    if (converted && load(qxf)) {
        return true;
    }
    ShowTextImportError(notation == PlainTextNotation::AsciiMath ? "AsciiMath" : "Speech", path);
    return false;
}

bool CountMathMLEquations(const std::string& path, int& count) {
    std::string text;
    std::string error;
    uint16_t found = 0;
    if (!ReadTextFile(path, text, error) || !MlCheckMathML(text, FileImportOptions(true), found)) {
        return false;
    }
    count = found;
    return true;
}

bool CountLatexSegments(const std::string& path, int& count) {
    std::string text;
    std::string error;
    uint16_t found = 0;
    if (!ReadTextFile(path, text, error) || !MlCountLatexMath(text, FileImportOptions(false), found, true)) {
        return false;
    }
    count = found;
    return true;
}

bool IsLatexTextFile(const std::string& path) {
    std::string text;
    std::string error;
    return ReadTextFile(path, text, error) && MlIsLatexText(text);
}
