#include "app/clipboard_flavours.h"

#include <span>

#include <zlib.h>

#include "app/text_exports.h"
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
#include "platform/codepage.h"
#include "platform/import_export_options.h"
#include "platform/messages.h"
#include "platform/profile.h"
#include "platform/text_routines.h"
#include "texdialect/tex_writer.h"

namespace {

constexpr const char* kLongTexNote =
    "The length of TeX expression in the Clipboard is longer than 200 bytes.\nGoogle Docs Equation Editor may not "
    "display a longer expression.\n\nThis message can be turned On or Off from Preferences-Misc dialog.";
constexpr size_t kLongTexBytes = 200;

// The picture flavours (the PNG and the BMP) are drawn for print, at 300 pixels an inch where the copy rate's
// picture has 72 (a point a pixel), and say so in their headers, so that word processors (LibreOffice Writer takes
// the PNG, else the BMP) place them at the size of the picture and print them sharp. A picture that large cannot be
// drawn is drawn at the copy rate.
constexpr uint32_t kPrintDotsPerInch = 300;
constexpr uint32_t kScreenDotsPerInch = 72;
constexpr int32_t kPrintPixelsPerMeter = 11811;  // 300 an inch

// Sets the resolution the PNG's pHYs chunk tells (one is added after the header chunk where there is none); the
// bytes stay as they are when they are not a PNG whose chunks lie within them.
void SetPngResolution(std::string& png, uint32_t pixelsPerMeter) {
    constexpr size_t kSignature = 8;
    const auto get32 = [&png](size_t at) {
        return uint32_t{static_cast<uint8_t>(png[at])} << 24 | uint32_t{static_cast<uint8_t>(png[at + 1])} << 16 |
               uint32_t{static_cast<uint8_t>(png[at + 2])} << 8 | uint32_t{static_cast<uint8_t>(png[at + 3])};
    };
    const auto bytes32 = [](uint32_t v) {
        return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                           static_cast<char>(v)};
    };
    std::string data = "pHYs" + bytes32(pixelsPerMeter) + bytes32(pixelsPerMeter) + '\x01';  // per metre
    data += bytes32(static_cast<uint32_t>(
        crc32(crc32(0, nullptr, 0), reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size()))));
    if (png.size() < kSignature + 12 || png.compare(0, kSignature, "\x89PNG\r\n\x1a\n") != 0) {
        return;
    }
    size_t afterHeader = 0;
    for (size_t at = kSignature; at + 12 <= png.size();) {
        const uint32_t length = get32(at);
        if (length > png.size() - at - 12) {
            return;
        }
        const std::string_view type(png.data() + at + 4, 4);
        if (type == "pHYs" && length == 9) {
            png.replace(at + 4, data.size(), data);
            return;
        }
        if (type == "IHDR") {
            afterHeader = at + 12 + length;
        }
        if (type == "IDAT" || type == "IEND") {
            break;
        }
        at += 12 + size_t{length};
    }
    if (afterHeader != 0) {
        png.insert(afterHeader, bytes32(9) + data);
    }
}


// The text flavour of the mask in UTF-8: false when a conversion failed (reported); `text` stays empty when none is
// asked. The converters write UTF-8; the TeX dialect and QXF text are the program's bytes. When the text is MathML,
// `mathml` holds the bare math element of the same equation (no page, no comment line), else it is empty.
bool BuildText(const mystring& qxfText, uint32_t mask, ceqn_editor& engine, std::string& text, std::string& mathml) {
    const std::string qxf(qxfText.c_str(), qxfText.GetLength());
    std::string result;
    const auto convert = [&](bool ok, std::string& converted) {
        if (!ReportExport(ok)) {
            return false;
        }
        text = converted;
        return true;
    };

    if ((mask & kClipMathML) != 0) {
        const MlMathMLOptions o = MathMLExportOptions();
        const std::string creator = ExportOption("MathMLImpUseMathBlockForMSWord") == 1
                                        ? std::string()
                                        : ClipboardCreatorText(", MathML 2.0 converter, ");
        const std::string annotation = ExportOption("MathMLExpQXFAnno") != 0 ? PackQXFText(qxf) : std::string();
        // The MathML type holds MathML: the math element alone, whatever page the options wrap the text in.
        MlMathMLOptions bare = o;
        bare.HTMLHeader = 0;
        std::string element;
        const bool haveElement = MlConvertQxfToMathML(qxf, element, bare, std::string(), annotation, std::string());
        result.clear();
        if (!convert(MlConvertQxfToMathML(qxf, result, o, creator, annotation, std::string()), result)) {
            return false;
        }
        mathml = haveElement ? std::move(element) : std::string();
    }
    constexpr uint32_t kLatexBits = kClipLatex | kClipAmsLatex | kClipWikiTex | kClipLatexKind4;
    if ((mask & kLatexBits) != 0) {
        const MlLatexOptions o = LatexExportOptions(
            (mask & kClipLatex) != 0 ? 0 : (mask & kClipAmsLatex) != 0 ? 1 : (mask & kClipWikiTex) != 0 ? 2 : 4);
        std::string creator;
        std::string annotation;
        if ((mask & kClipLatexKind4) == 0) {
            creator = LatexCreatorText(o.Flavour);
            if (ExportOption("LaTeXExpQXFAnno") != 0) {
                annotation = PackQXFText(qxf);
            }
        }
        result.clear();
        if (!ReportExport(MlConvertQxfToLatex(qxf, result, o, creator, annotation, std::string()))) {
            return false;
        }
        if ((mask & (kClipLatexKind4 | kClipLatexWrap)) != 0) {
            result = "[math]" + o.NewLine + result + "[/math]";
        }
        text = result;
        mathml.clear();
    }
    if ((mask & kClipTexDialect) != 0) {
        const uint8_t savedForm = tex_root_form;
        const bool google = (mask & kClipLatexWrap) != 0;
        tex_root_form = google ? 1 : 0;
        std::string tex;
        tex_export(tex, &engine);
        tex_root_form = savedForm;
        ReportTexDialectNotes();
        if (google && AppProfile().GetInt("QXSetting", "GoogleEqTooLong", 1) != 0 && tex.size() >= kLongTexBytes) {
            Messages().Show(kLongTexNote);
        }
        text = AnsiToUtf8(tex);
        mathml.clear();
    }
    if ((mask & kClipQxfText) != 0) {
        text = AnsiToUtf8(qxf);
        mathml.clear();
    }
    if ((mask & kClipAsciiMath) != 0) {
        const MlAsciiMathOptions o = AsciiMathExportOptions();
        result.clear();
        if (!convert(MlConvertQxfToAsciiMath(qxf, result, o), result)) {
            return false;
        }
        mathml.clear();
    }
    if ((mask & kClipWolfram) != 0) {
        const MlAsciiMathOptions o = AsciiMathExportOptions();
        result.clear();
        if (!convert(MlConvertQxfToWolframAlpha(qxf, result, o), result)) {
            return false;
        }
        mathml.clear();
    }
    if ((mask & kClipSpeech) != 0) {
        const MlMathSpeechOptions o = SpeechExportOptions();
        result.clear();
        if (!convert(MlConvertQxfToMathSpeech(qxf, result, o), result)) {
            return false;
        }
        mathml.clear();
    }
    return true;
}

}  // namespace

std::string Latin1OfUtf8(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    size_t pos = 0;
    while (pos < utf8.size()) {
        const uint32_t code = NextUtf8(utf8, pos);
        out += code <= 0xFF ? static_cast<char>(code) : '?';
    }
    return out;
}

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
    CairoCanvas print;
    const bool sharp = (mask & (kClipPng | kClipBitmap)) != 0 &&
                       MakeEquationBitmap(&engine, snapshot->Root(), zoom * kPrintDotsPerInch / kScreenDotsPerInch,
                                          print);
    CairoCanvas bitmap;
    const bool haveBitmap = !sharp && MakeEquationBitmap(&engine, snapshot->Root(), zoom, bitmap);
    const CairoCanvas& picture = sharp ? print : bitmap;
    const bool havePicture = sharp || haveBitmap;

    bool result = true;
    const auto add = [&out](std::string_view mime, std::string bytes) {
        out.push_back({std::string(mime), std::move(bytes)});
    };
    if ((mask & kClipQxf) != 0) {
        add(kMimeQuintalex, std::string(qxf.c_str(), qxf.GetLength()));
    }
    if ((mask & kClipPng) != 0) {
        const std::string payload = PackQXFText(std::string_view(qxf.c_str(), qxf.GetLength()));
        if (!payload.empty()) {
            std::vector<uint8_t> png;
            if (havePicture && MakePngWithEquation(picture, payload, png)) {
                std::string bytes(png.begin(), png.end());
                if (sharp) {
                    SetPngResolution(bytes, kPrintPixelsPerMeter);
                }
                add(kMimePng, std::move(bytes));
            } else {
                result = false;
            }
        }
    }
    if ((mask & kClipBitmap) != 0) {
        RasterImage image;
        std::string bmp;
        if (havePicture && image.CreateFromBitmap(picture, 24) && sharp) {
            image.SetResolution(kPrintPixelsPerMeter);
        }
        if (image.IsValid() && MakeBmpFileBytes(image, bmp)) {
            add(kMimeClipboardBmp, std::move(bmp));
        } else {
            result = false;
        }
        if ((mask & kClipPng) == 0) {
            std::string png;
            if (havePicture && picture.EncodePng(png)) {
                if (sharp) {
                    SetPngResolution(png, kPrintPixelsPerMeter);
                }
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
    std::string mathml;
    if (!BuildText(qxf, mask, engine, text, mathml)) {
        result = false;
    }
    if (!text.empty()) {
        add(kMimeClipboardText, text);
        // The names a plain text travels under on X: terminals and xclip ask for UTF8_STRING or STRING.
        add(std::string(kMimeText), text);
        add(std::string(kMimeClipboardUtf8String), text);
        add(std::string(kMimeClipboardString), Latin1OfUtf8(text));
        if (!mathml.empty()) {
            add(kMimeMathML, std::move(mathml));
            // A page as the options ask for it (MathMLExpHTMLHeader), else the math element, which HTML holds.
            add(kMimeClipboardHtml, text);
        }
    }
    return result;
}
