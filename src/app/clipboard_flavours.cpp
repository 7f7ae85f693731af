#include "app/clipboard_flavours.h"

#include <unistd.h>

#include <cstdio>
#include <span>

#include "convert/export/ml_entry_points.h"
#include "convert/tree/ml_error.h"
#include "editing/ceqn_editor.h"
#include "exchange/equation_metafile.h"
#include "exchange/picture_carriers.h"
#include "exchange/picture_encoders.h"
#include "exchange/qxf_text.h"
#include "exchange/raster_image.h"
#include "export/svg/svg_file.h"
#include "foundation/qxzip.h"
#include "platform/canvas/cairo_canvas.h"
#include "platform/clipboard.h"
#include "platform/clipboard_formats.h"
#include "platform/folders.h"
#include "platform/import_export_options.h"
#include "platform/messages.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "platform/text_routines.h"
#include "texdialect/tex_writer.h"

namespace {

constexpr const char* kLongTexNote =
    "The length of TeX expression in the Clipboard is longer than 200 bytes.\nGoogle Docs Equation Editor may not "
    "display a longer expression.\n\nThis message can be turned On or Off from Preferences-Misc dialog.";
constexpr size_t kLongTexBytes = 200;

// An import/export option, with the factory value for a key the profile does not hold.
int32_t Option(std::string_view key) {
    static const CImportExportOptions factory;
    return GetImpExpOption(key, factory.FindNumber(key).value_or(0));
}
uint16_t Option16(std::string_view key) { return static_cast<uint16_t>(Option(key)); }

// Writes a file through `write` into a fresh temporary ("tmp" prefix) of the user's temporary folder and reads
// it back; the temporary is deleted in every case.
template <class Write>
bool ViaTemporaryFile(Write&& write, std::string& bytes) {
    bytes.clear();
    std::string folder;
    if (!GetTemporaryFolder(folder)) {
        return false;
    }
    std::string path = folder + "tmpXXXXXX";
    const int fd = mkstemp(path.data());
    if (fd < 0) {
        return false;
    }
    close(fd);
    bool ok = write(path);
    if (ok) {
        std::string error;
        ok = ReadFileLimited(path, bytes, error, kMaxClipboardRead);
    }
    std::remove(path.c_str());
    return ok;
}

// The "QXF." text of the compressed QXF text; empty when it cannot be compressed.
std::string QxfCarrierText(const mystring& qxf) {
    size_t packedLength = 0;
    qxzip_holder* packed = qxzip_compress(qxf.c_str(), qxf.GetLength(), &packedLength);
    if (packed == nullptr) {
        return {};
    }
    std::string text = EncodeQXFData(std::span<const uint8_t>(packed->data, packedLength));
    qxzip_free(packed);
    return text;
}

// Shows the warnings of the last conversion, when there are any.
void ShowWarnings() {
    const std::string warnings = CMlWarning::GetInstance().GetText();
    if (!warnings.empty()) {
        Messages().Show(warnings);
    }
}

void ShowExportError() {
    const CMlError& error = CMlError::Instance();
    Messages().Show("Error while Exporting!!\n" + error.GetErrorText() + " from " + error.GetDetail() + ".");
}

// The text flavour of the mask: false when a conversion failed (reported); `text` stays empty when none is asked.
bool BuildText(const mystring& qxfText, uint32_t mask, ceqn_editor& engine, std::string& text, bool& mathml) {
    const std::string qxf(qxfText.c_str(), qxfText.GetLength());
    std::string result;
    const auto convert = [&](bool ok, std::string& converted) {
        if (!ok) {
            ShowExportError();
            return false;
        }
        ShowWarnings();
        text = converted;
        return true;
    };

    if ((mask & kClipMathML) != 0) {
        MlMathMLOptions o;
        o.CompactFormat = Option16("CompactFormat");
        o.Format = Option16("MathMLExpFormat");
        o.AlwaysOne = 1;
        o.ContentMarkup = Option16("MathMLExpContentMarkup");
        o.Entity = Option16("MathMLExpEntity");
        o.WarningComment = Option16("MathExpWarningComment");
        o.HTMLHeader = Option16("MathMLExpHTMLHeader");
        o.IndentOutput = Option16("MathMLImpIndentOutput");
        o.MinimizeAttr = Option16("MathMLImpMinimizeAttr");
        std::string creator = ClipboardCreatorText(", MathML 2.0 converter, ");
        if (Option("MathMLImpUseMathBlockForMSWord") == 1) {
            o.WarningComment = 0;
            o.HTMLHeader = 0;
            creator.clear();
        }
        const std::string annotation = Option("MathMLExpQXFAnno") != 0 ? QxfCarrierText(qxfText) : std::string();
        result.clear();
        if (!convert(MlConvertQxfToMathML(qxf, result, o, creator, annotation, std::string()), result)) {
            return false;
        }
        mathml = true;
    }
    constexpr uint32_t kLatexBits = kClipLatex | kClipAmsLatex | kClipWikiTex | kClipLatexKind4;
    if ((mask & kLatexBits) != 0) {
        MlLatexOptions o;
        o.CompactFormat = Option16("CompactFormat");
        o.Flavour = (mask & kClipLatex) != 0 ? 0 : (mask & kClipAmsLatex) != 0 ? 1 : (mask & kClipWikiTex) != 0 ? 2 : 4;
        o.Packages = o.Flavour == 2 ? 0 : static_cast<uint32_t>(Option("LaTeXExpPackages"));
        o.MathStyle = Option16("LaTeXExpMathStyle");
        o.WarningComment = Option16("LaTeXExpWarningComment");
        o.DocumentClass = Option16("LaTeXExpDocumentClass");
        o.NewLine = MlLatexNewLine(Option("LaTeXExpNewLine"));
        std::string creator;
        std::string annotation;
        if ((mask & kClipLatexKind4) == 0) {
            creator = ClipboardCreatorText((mask & kClipAmsLatex) != 0 ? ", AMS LaTeX converter, "
                                           : (mask & kClipLatex) != 0  ? ", LaTeX converter, "
                                                                       : ", MediaWIKI(TeXvc) converter, ");
            if (Option("LaTeXExpQXFAnno") != 0) {
                annotation = QxfCarrierText(qxfText);
            }
        }
        result.clear();
        if (!MlConvertQxfToLatex(qxf, result, o, creator, annotation, std::string())) {
            ShowExportError();
            return false;
        }
        ShowWarnings();
        if ((mask & (kClipLatexKind4 | kClipLatexWrap)) != 0) {
            result = "[math]" + o.NewLine + result + "[/math]";
        }
        text = result;
        mathml = false;
    }
    if ((mask & kClipTexDialect) != 0) {
        const uint8_t savedForm = tex_root_form;
        const bool google = (mask & kClipLatexWrap) != 0;
        tex_root_form = google ? 1 : 0;
        std::string tex;
        tex_export(tex, &engine);
        tex_root_form = savedForm;
        if (google && AppProfile().GetInt("QXSetting", "GoogleEqTooLong", 1) != 0 && tex.size() >= kLongTexBytes) {
            Messages().Show(kLongTexNote);
        }
        text = tex;
        mathml = false;
    }
    if ((mask & kClipQxfText) != 0) {
        text = qxf;
        mathml = false;
    }
    if ((mask & kClipAsciiMath) != 0) {
        MlAsciiMathOptions o;
        o.CompactFormat = Option16("CompactFormat");
        o.Delimiter = Option16("AsciiMathDelimiter");
        result.clear();
        if (!convert(MlConvertQxfToAsciiMath(qxf, result, o), result)) {
            return false;
        }
        mathml = false;
    }
    if ((mask & kClipWolfram) != 0) {
        MlAsciiMathOptions o;
        o.CompactFormat = Option16("CompactFormat");
        o.Delimiter = Option16("AsciiMathDelimiter");
        result.clear();
        if (!convert(MlConvertQxfToWolframAlpha(qxf, result, o), result)) {
            return false;
        }
        mathml = false;
    }
    if ((mask & kClipSpeech) != 0) {
        MlMathSpeechOptions o;
        o.CompactFormat = Option16("CompactFormat");
        o.ReadByWord = Option16("MathSpeechReadByWord");
        o.ReadByWholeNumber = Option16("MathSpeechReadByWholeNumber");
        o.AllEndClause = Option16("MathSpeechAllEndClause");
        o.EndClause = Option16("MathSpeechEndClause");
        o.DashBetween = Option16("MathSpeechDashBetween");
        result.clear();
        if (!convert(MlConvertQxfToMathSpeech(qxf, result, o), result)) {
            return false;
        }
        mathml = false;
    }
    return true;
}

}  // namespace

std::string ClipboardCreatorText(std::string_view phrase) {
    std::string date;
    FormatDateTimeShort(date);
    std::string text = "Quintalex Solo Win v8.42";
    text += phrase;
    text += date;
    return text;
}

bool BuildEquationFlavours(const mystring& qxf, uint32_t mask, std::vector<ClipboardFlavour>& out) {
    out.clear();
    const int32_t rate = GetCopyRate();
    const uint32_t zoom = rate > 0 ? static_cast<uint32_t>(rate) : 100;
    std::unique_ptr<EquationSnapshot> snapshot = EquationSnapshot::Read(std::string_view(qxf.c_str(), qxf.GetLength()), zoom);
    if (snapshot == nullptr) {
        return false;
    }
    ceqn_editor& engine = snapshot->Engine();
    std::string emf;
    if (!WriteEmfWithEquation(&engine, zoom, nullptr, emf)) {
        return false;
    }
    CairoCanvas bitmap;
    const bool haveBitmap = MakeEquationBitmap(&engine, snapshot->Root(), zoom, bitmap);

    bool result = true;
    const auto add = [&out](std::string_view mime, std::string bytes) {
        out.push_back({std::string(mime), std::move(bytes)});
    };
    if ((mask & kClipQxf) != 0) {
        add(kMimeQuintalex, std::string(qxf.c_str(), qxf.GetLength()));
    }
    if ((mask & kClipPng) != 0) {
        const std::string payload = QxfCarrierText(qxf);
        if (!payload.empty()) {
            std::string png;
            if (haveBitmap && ViaTemporaryFile([&](const std::string& path) {
                    return SavePngWithEquation(path, bitmap, payload);
                }, png)) {
                add(kMimePng, std::move(png));
            } else {
                result = false;
            }
        }
    }
    if ((mask & kClipBitmap) != 0) {
        RasterImage image;
        std::string bmp;
        if (haveBitmap && image.CreateFromBitmap(bitmap, 24) &&
            ViaTemporaryFile([&](const std::string& path) { return WriteBmpFile(image, path); }, bmp)) {
            add(kMimeClipboardBmp, std::move(bmp));
        } else {
            result = false;
        }
        if ((mask & kClipPng) == 0) {
            std::string png;
            if (haveBitmap && ViaTemporaryFile([&](const std::string& path) { return bitmap.WritePng(path); }, png)) {
                add(kMimePng, std::move(png));
            } else {
                result = false;
            }
        }
    }
    if ((mask & kClipMetafile) != 0) {
        add(kMimeClipboardEmf, std::move(emf));
        std::string svg;
        std::string error;
        if (svg_equation_document(&engine, svg, error)) {
            add(kMimeClipboardSvg, std::move(svg));
        } else {
            result = false;
        }
    }
    std::string text;
    bool mathml = false;
    if (!BuildText(qxf, mask, engine, text, mathml)) {
        result = false;
    }
    if (!text.empty()) {
        const std::string utf8 = AnsiToUtf8(text);
        add(kMimeClipboardText, utf8);
        if (mathml) {
            add(kMimeMathML, utf8);
            add(kMimeClipboardHtml, utf8);
        }
    }
    return result;
}
