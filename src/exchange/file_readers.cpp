#include "exchange/file_readers.h"

#include <array>
#include <cstdint>
#include <fstream>
#include <limits>
#include <vector>

#include "convert/import/ml_import_entry_points.h"
#include "exchange/equation_metafile.h"
#include "exchange/metafile_reader.h"
#include "exchange/picture_carriers.h"
#include "exchange/qxf_text.h"
#include "foundation/myinputstream.h"
#include "foundation/mystring.h"
#include "mtef/mtef_import.h"
#include "mtef/mtef_state.h"
#include "platform/folders.h"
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

MlConvertOptions FileImportOptions(bool forMathML) {
    MlConvertOptions options;
    options.CompactFormat = static_cast<uint16_t>(GetImpExpOption("CompactFormat", 0));
    options.Platform = 0;
    options.TargetVersion = 842;
    options.MathNumber = 1;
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
    if (MlConvertMathTypeToQxf(bytes.data(), bytes.size(), qxf, FileImportOptions(false)) && load(qxf)) {
        return true;
    }
    mybufferinputstream stream(bytes.data(), static_cast<uint32_t>(bytes.size()));
    if (mystring text; mtef_find_in_text(stream, text)) {
        if (mystring out; mtef_import(text.c_str(), text.GetLength(), true, out) &&
                          load(std::string(out.c_str(), out.GetLength()))) {
            return true;
        }
    }
    error = "The EPS file does not carry an equation.";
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
