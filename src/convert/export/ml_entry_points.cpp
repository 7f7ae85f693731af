/*
 * Runs each export as one guarded transaction: a parser reads the QXF text, a front end generates
 * from that parser into a local string, and the caller's string is replaced only if both succeed.
 * RunConversion supplies the error handling and the final move; RunTextConversion adds a UTF-8
 * repair for the notations that need it. The public functions differ in the parser, the front end
 * and any clean-up of the result.
 */
#include "convert/export/ml_entry_points.h"

#include "convert/export/ml_frontend_latex.h"
#include "convert/export/ml_frontend_mathml.h"
#include "convert/export/ml_frontend_text.h"
#include "convert/export/qxf_parser.h"
#include "convert/tree/ml_error.h"
#include "convert/tree/ml_vocab_unicode.h"

bool MlConversionEntry::Finish(bool ok) const {
    // An error already recorded by the parser or generator is more precise, so the fallback does
    // not replace it.
    if (!ok && CMlError::Instance().GetCode() == MlErrNone) {
        MlReportError(fallbackCode_, name_);
    }
    return ok;
}

bool MlConversionEntry::Fail(uint32_t thrownCode) const {
    // Run passes std::bad_alloc on as code 1 too, so both forms of memory failure are reported
    // alike.
    MlReportError(thrownCode == 1 ? MlErrMemory : fallbackCode_, name_);
    return false;
}

namespace {

// A run of blanks becomes one blank, in place.
void CollapseBlanksInPlace(std::string& text) {
    size_t to = 0;
    for (size_t from = 0; from < text.size(); ++from) {
        const char c = text[from];
        // The write position never passes the read position, so nothing unread is overwritten: "a
        // b" skips the second blank, writes 'b' at index 2 and is cut to 3 characters. Only the
        // space character counts; tabs and line ends stay.
        if (c == ' ' && to > 0 && text[to - 1] == ' ') {
            continue;
        }
        text[to++] = c;
    }
    text.resize(to);
}

}  // namespace

std::string MlCollapseBlanks(std::string_view text) {
    std::string out(text);
    CollapseBlanksInPlace(out);
    return out;
}

namespace {

// Runs one conversion: `body` reads and generates into a local text and returns whether both succeeded; the
// caller's output is replaced only then. Low-level failures thrown inside become recorded errors.
template <class Body>
bool RunConversion(const char* name, std::string& out, Body&& body) {
    // Built before the body runs, so that errors and warnings recorded by the body belong to this
    // conversion.
    const MlConversionEntry entry(name);
    return entry.Run([&] {
        std::string result;
        if (!body(result)) {
            return false;
        }
        // Reached only when the body returned true; a false result or an exception leaves the
        // caller's text as it was.
        out = std::move(result);
        return true;
    });
}

// A conversion to a text notation: its text is UTF-8, whatever bytes a generator left in it.
template <class Body>
bool RunTextConversion(const char* name, std::string& out, Body&& body) {
    return RunConversion(name, out, [&](std::string& result) {
        if (!body(result)) {
            return false;
        }
        // Comes after the body, so it also covers what the body did to the text after generating
        // it.
        MlMakeValidUtf8(result);
        return true;
    });
}

}  // namespace

bool MlConvertQxfToMathML(const std::string& qxf, std::string& mathml, const MlMathMLOptions& options,
                          const std::string& comment, const std::string& qxfAnnotation,
                          const std::string& texAnnotation) {
    return RunConversion("MlConvertQxfToMathML", mathml, [&](std::string& result) {
        CMlQxf parser(options, comment, qxfAnnotation, texAnnotation);
        // The front end is created only after a successful read, and it refers to the parser,
        // which therefore has to be a local that outlives it.
        return parser.ReadQxf(qxf) && CMlQxfMathMLFrontEnd(parser).GenerateMathMLDocument(result);
    });
}

bool MlConvertQxfToLatex(const std::string& qxf, std::string& latex, const MlLatexOptions& options,
                         const std::string& translator, const std::string& qxfAnnotation,
                         const std::string& texAnnotation) {
    return RunTextConversion("MlConvertQxfToLatex", latex, [&](std::string& result) {
        MlLatexOptions copy = options;
        // The bare flavour is a request to the front end, so the parser's copy gets flavour 0 with
        // Bare set, while GetLatex below still receives the caller's original value to choose the
        // wrapping.
        if (copy.Flavour == CMlQxfLtxFrontEnd::kBareFlavour) {
            copy.Flavour = 0;
            copy.Bare = true;
        }
        CMlQxfLtx parser(copy, translator, qxfAnnotation, texAnnotation);
        return parser.ReadQxf(qxf) && CMlQxfLtxFrontEnd(parser).GetLatex(result, options.Flavour);
    });
}

bool MlConvertQxfToAsciiMath(const std::string& qxf, std::string& asciiMath, const MlAsciiMathOptions& options) {
    return RunTextConversion("MlConvertQxfToAsciiMath", asciiMath, [&](std::string& result) {
        CMlQxfAsciiMath parser(options);
        if (!parser.ReadQxf(qxf) || !CMlQxfAsciiMathFrontEnd(parser).GetAsciiMath(result)) {
            return false;
        }
        // Done on the local result, before it reaches the caller.
        CollapseBlanksInPlace(result);
        return true;
    });
}

bool MlConvertQxfToWolframAlpha(const std::string& qxf, std::string& wolframAlpha,
                                const MlAsciiMathOptions& options) {
    return RunTextConversion("MlConvertQxfToWolframAlpha", wolframAlpha, [&](std::string& result) {
        CMlQxfAsciiMath parser(options);
        // Shares the AsciiMath parser and options; only the generating call differs.
        if (!parser.ReadQxf(qxf) || !CMlQxfAsciiMathFrontEnd(parser).GetWolframAlpha(result)) {
            return false;
        }
        CollapseBlanksInPlace(result);
        return true;
    });
}

bool MlConvertQxfToMathSpeech(const std::string& qxf, std::string& speech, const MlMathSpeechOptions& options) {
    return RunTextConversion("MlConvertQxfToMathSpeech", speech, [&](std::string& result) {
        CMlQxfMathSpeech parser(options);
        // Blanks are not collapsed here, so the spacing is what the speech generator wrote.
        return parser.ReadQxf(qxf) && CMlQxfMathSpeechFrontEnd(parser).GetSpeechText(result);
    });
}
