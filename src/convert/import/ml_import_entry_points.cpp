#include "convert/import/ml_import_entry_points.h"

#include "convert/export/ml_entry_points.h"
#include "convert/import/mathml/ml_mathml.h"
#include "convert/tree/ml_error.h"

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
