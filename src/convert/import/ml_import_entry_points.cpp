#include "convert/import/ml_import_entry_points.h"

#include "convert/export/ml_entry_points.h"
#include "convert/import/asciimath/ml_asciimath.h"
#include "convert/import/latex/ml_latex.h"
#include "convert/import/mathml/ml_mathml.h"
#include "convert/import/speech/ml_speech.h"
#include "convert/import/mathtype/ml_mathtype.h"
#include "convert/tree/ml_error.h"
#include "convert/tree/ml_vocab_unicode.h"

#include <algorithm>
#include <vector>

namespace {

// The part of the text the MathML reader is given: after leading blanks, line ends and tabs and a UTF-8
// byte-order mark, up to the first zero byte.
std::string_view MathMLInput(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\r' || text[i] == '\n' || text[i] == '\t')) {
        ++i;
    }
    if (text.substr(i, 3) == "\xEF\xBB\xBF") {
        i += 3;
    }
    std::string_view rest = text.substr(i);
    const size_t zero = rest.find('\0');
    return zero == std::string_view::npos ? rest : rest.substr(0, zero);
}

// Runs one MathML call: the input is bounded first, then body(input) runs inside the entry.
template <class Body>
bool RunMathML(const char* name, std::string_view text, Body&& body) {
    const MlConversionEntry entry(name, MlErrIllegalMathML);
    const std::string_view input = MathMLInput(text);
    if (input.size() > kMaxMathMLBytes) {
        MlReportError(MlErrIllegalMathML, name);
        return false;
    }
    return entry.Run([&] { return body(input); });
}

}  // namespace

MlConvertOptions MlEditorImportOptions(uint16_t compactFormat) {
    MlConvertOptions options;
    options.CompactFormat = compactFormat;
    options.Platform = 0;
    options.TargetVersion = 842;
    options.MathNumber = 1;
    return options;
}

bool MlConvertMathMLToQxf(std::string_view mathml, std::string& qxf, const MlConvertOptions& options) {
    return RunMathML("MlConvertMathMLToQxf", mathml, [&](std::string_view input) {
        CMlMathML reader(options);
        std::string result;
        if (!reader.ReadMathML(input) || !reader.OutputQxf(result)) {
            return false;
        }
        qxf = std::move(result);
        return true;
    });
}

bool MlGetMathMLAnnotations(std::string_view mathml, const MlConvertOptions& options, std::string& comment,
                            std::string& qxfAnnotation, std::string& texAnnotation) {
    return RunMathML("MlGetMathMLAnnotations", mathml, [&](std::string_view input) {
        CMlMathML reader(options);
        std::string c, q, t;
        if (!reader.GetQxfData(input, c, q, t)) {
            return false;
        }
        comment = std::move(c);
        qxfAnnotation = std::move(q);
        texAnnotation = std::move(t);
        return true;
    });
}

bool MlCheckMathML(std::string_view mathml, const MlConvertOptions& options, uint16_t& count) {
    return RunMathML("MlCheckMathML", mathml, [&](std::string_view input) {
        CMlMathML reader(options);
        uint16_t found = 0;
        if (!reader.CheckMathML(input, found)) {
            return false;
        }
        count = found;
        return true;
    });
}

// ---- LaTeX ----

namespace {

// Whether every brace of the text closes one opened before it and every one opened is closed; a brace after a
// backslash is a character, not a group.
bool BracesPair(std::string_view text) {
    size_t depth = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\') {
            ++i;
        } else if (text[i] == '{') {
            ++depth;
        } else if (text[i] == '}') {
            if (depth == 0) {
                return false;
            }
            --depth;
        }
    }
    return depth == 0;
}

// Braces right after a script sign, in a text whose braces pair: AsciiMath writes a script as a^2 or a^(2), LaTeX
// as a^{2} and x_{i}. AsciiMath's invisible brackets "{:" and ":}" after a script sign (e^{:i pi:}) make the text
// AsciiMath, and so does a brace that does not pair (x^{y).
bool HoldsLatexScriptBraces(std::string_view text) {
    bool braces = false;
    for (size_t i = text.find('{'); i != std::string_view::npos; i = text.find('{', i + 1)) {
        if (i == 0 || (text[i - 1] != '^' && text[i - 1] != '_')) {
            continue;
        }
        if (i + 1 < text.size() && text[i + 1] == ':') {
            return false;
        }
        braces = true;
    }
    return braces && BracesPair(text);
}

// A group of one sign, in a text whose braces pair: LaTeX's way to set a punctuation mark or an operator as an
// ordinary character (the decimal comma 1{,}5, a plus {+} that takes no space). AsciiMath has no use for braces
// around a sign alone.
bool HoldsLatexSignGroup(std::string_view text) {
    static constexpr std::string_view kSigns = ",.;:!?+-*/=<>|'";
    for (size_t i = text.find('{'); i != std::string_view::npos; i = text.find('{', i + 1)) {
        const size_t sign = text.find_first_not_of(' ', i + 1);
        const size_t close = sign == std::string_view::npos ? sign : text.find_first_not_of(' ', sign + 1);
        if (close != std::string_view::npos && text[close] == '}' && kSigns.find(text[sign]) != std::string_view::npos) {
            return BracesPair(text);
        }
    }
    return false;
}

// The text before a comment that closes it: a "%" after a blank or a line end, with no line end after it but those
// that end the text (a text copied with its last line end reads as the same text without it). AsciiMath has no
// comments and a "%" there is a percent sign ("50 % of x"), so the comment only counts where the text before it is
// LaTeX by itself: then its words (a back quote, a brace, "amath") say nothing of the text's kind.
std::string_view BeforeClosingComment(std::string_view text) {
    const size_t end = text.find_last_not_of(" \t\r\n");
    if (end == std::string_view::npos) {
        return text;
    }
    const std::string_view kept = text.substr(0, end + 1);
    const size_t percent = kept.rfind('%');
    if (percent == std::string_view::npos || percent == 0 ||
        std::string_view(" \t\r\n").find(kept[percent - 1]) == std::string_view::npos ||
        kept.find_first_of("\r\n", percent) != std::string_view::npos ||
        kept.find_first_not_of(" \t\r\n") >= percent - 1) {
        return text;
    }
    return kept.substr(0, percent - 1);
}

// Runs one LaTeX call: the input is bounded first, then body(input) runs inside the entry.
template <class Body>
bool RunLatex(const char* name, std::string_view text, Body&& body) {
    const MlConversionEntry entry(name, MlErrIllegalLatex);
    const std::string_view input = MlSkipByteOrderMark(text);
    if (input.size() > kMaxLatexBytes) {
        MlReportError(MlErrIllegalLatex, name);
        return false;
    }
    return entry.Run([&] { return body(input); });
}

}  // namespace

bool MlConvertLatexToQxf(std::string_view latex, std::string& qxf, const MlConvertOptions& options, bool& handedBack,
                         std::string& handedBackText) {
    return RunLatex("MlConvertLatexToQxf", latex, [&](std::string_view input) {
        CMlLatex reader(options);
        bool back = false;
        std::string backText;
        std::string result;
        if (!reader.ReadLatex(input, back, backText)) {
            return false;
        }
        if (back) {
            handedBack = true;
            handedBackText = std::move(backText);
            return true;
        }
        if (!reader.OutputQxf(result)) {
            return false;
        }
        handedBack = false;
        qxf = std::move(result);
        return true;
    });
}

bool MlReadLatexHeader(std::string_view latex, const MlConvertOptions& options, std::string& translator,
                       std::string& version, std::string& tex, bool& handedBack, std::string& handedBackText) {
    return RunLatex("MlReadLatexHeader", latex, [&](std::string_view input) {
        CMlLatex reader(options);
        std::string t, v, x, backText;
        bool back = false;
        if (!reader.ReadHeader(input, t, v, x, back, backText)) {
            return false;
        }
        translator = std::move(t);
        version = std::move(v);
        tex = std::move(x);
        handedBack = back;
        if (back) {
            handedBackText = std::move(backText);
        }
        return true;
    });
}

bool MlCountLatexMath(std::string_view latex, const MlConvertOptions& options, uint16_t& count, bool fallBack) {
    return RunLatex("MlCountLatexMath", latex, [&](std::string_view input) {
        CMlLatex reader(options);
        return reader.CountMath(input, count, fallBack);
    });
}

MlLatexMathLayout MlFindLatexMath(std::string_view latex) {
    const std::string_view text = MlSkipByteOrderMark(latex);
    const size_t skipped = latex.size() - text.size();
    std::vector<std::array<size_t, 4>> places;
    MlLatexMathLayout layout;
    CMlLatex::FindLayout(text, places, layout.Closed);
    layout.Segments.reserve(places.size());
    for (const std::array<size_t, 4>& p : places) {
        layout.Segments.push_back({p[0] + skipped, p[1] + skipped, p[2] + skipped, p[3] + skipped});
    }
    if (!places.empty()) {
        constexpr std::string_view kBlanks = " \t\r\n";
        const size_t after = places[0][3];
        layout.FirstIsWhole = text.find_first_not_of(kBlanks) == places[0][0] &&
                              (after == text.size() || text.find_first_not_of(kBlanks, after) == std::string_view::npos);
    }
    return layout;
}

bool MlIsLatexText(std::string text) {
    if (const std::string_view before = BeforeClosingComment(text);
        before.size() < text.size() && MlIsLatexText(std::string(before))) {
        return true;
    }
    if (text.find("amath") != std::string::npos) {
        return false;
    }
    if (text.find('$') == std::string::npos) {
        // Back quotes around a part of the text, the first within its first 100 characters: AsciiMath. TeX's
        // quotation marks are not such a pair: its opening quotes are doubled back quotes (``) and a back quote
        // is closed by an apostrophe (`word').
        for (size_t quote = text.find('`'); quote != std::string::npos && quote < 100;) {
            const size_t next = text.find('`', quote + 1);
            if (next == std::string::npos) {
                break;
            }
            if (next > quote + 1 && text.find('\'', quote + 1) > next) {
                return false;
            }
            quote = next;
        }
    }
    const std::string_view input = MlSkipByteOrderMark(text);
    if (input.size() <= kMaxLatexBytes) {
        // The count is a query: what the search records is put back as it was.
        CMlError& error = CMlError::Instance();
        const int32_t code = error.GetCode();
        const std::string location = error.GetDetail();
        const std::vector<CMlWarning::Record> warnings = CMlWarning::GetInstance().GetRecords();
        uint16_t count = 0;
        CMlLatex(MlEditorImportOptions(0)).CountMath(input, count, false);
        error.Clear();
        if (code != MlErrNone) {
            error.Set(code, location);
        }
        CMlWarning::GetInstance().Clear();
        for (const CMlWarning::Record& record : warnings) {
            CMlWarning::GetInstance().Add(record.Message, record.Detail);
        }
        if (count > 0) {
            return true;
        }
    }
    // A backslash before anything but a blank or a digit (or at the very end).
    for (size_t i = text.find('\\'); i != std::string::npos; i = text.find('\\', i + 1)) {
        if (i + 1 >= text.size()) {
            return true;
        }
        const char next = text[i + 1];
        if (next != ' ' && !(next >= '0' && next <= '9')) {
            return true;
        }
    }
    return HoldsLatexScriptBraces(text) || HoldsLatexSignGroup(text);
}

// ---- AsciiMath ----

bool MlConvertAsciiMathToQxf(std::string_view asciiMath, std::string& qxf, const MlConvertOptions& options) {
    static constexpr const char* kName = "MlConvertAsciiMathToQxf";
    const MlConversionEntry entry(kName, MlErrNotAsciiMath);
    // Characters of other scripts are taken in UTF-8.
    const bool utf8 = asciiMath.size() <= kMaxAsciiMathBytes && MlValidUtf8(asciiMath) == asciiMath;
    auto plain = [utf8](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte == 9 || byte == 10 || byte == 13 || (byte >= 32 && byte <= 127) || (byte >= 0x80 && utf8);
    };
    if (asciiMath.empty() || asciiMath.size() > kMaxAsciiMathBytes ||
        !std::all_of(asciiMath.begin(), asciiMath.end(), plain)) {
        MlReportError(MlErrNotAsciiMath, kName);
        return false;
    }
    return entry.Run([&] {
        CMlAsciiMath reader(options);
        std::string result;
        if (!reader.ReadAsciiMath(asciiMath) || !reader.OutputQxf(result)) {
            return false;
        }
        qxf = std::move(result);
        return true;
    });
}

bool MlConvertMathTypeToQxf(const void* data, size_t length, std::string& qxf, const MlConvertOptions& options) {
    constexpr const char* kName = "MlConvertMathTypeToQxf";
    const MlConversionEntry entry(kName, MlErrIllegalMathType);
    if (length > CMlMathType::kMaxInput) {
        MlReportError(MlErrIllegalMathType, kName);
        return false;
    }
    return entry.Run([&] {
        CMlMathType reader(options);
        std::string result;
        if (!reader.ReadMTEF(static_cast<const uint8_t*>(data), length) || !reader.OutputQxf(result)) {
            return false;
        }
        qxf = std::move(result);
        return true;
    });
}

// ---- Speech text ----

bool MlConvertMathSpeechToQxf(std::string_view speech, std::string& qxf, const MlConvertOptions& options) {
    static constexpr const char* kName = "MlConvertMathSpeechToQxf";
    const MlConversionEntry entry(kName, MlErrNotMathSpeech);
    if (speech.size() > kMaxSpeechBytes) {
        MlReportError(MlErrNotMathSpeech, kName);
        return false;
    }
    return entry.Run([&] {
        CMlMathSpeech reader(options);
        std::string result;
        if (!reader.ReadMathSpeech(speech) || !reader.OutputQxf(result)) {
            return false;
        }
        qxf = std::move(result);
        return true;
    });
}
