// How a failed conversion of MathML, LaTeX, AsciiMath, speech text or MathType data is told to the user: a plain
// reason from the conversion error's code, never the name of the routine that failed; and the capture through which
// a file's open collects the reason of its readers to say it once, with the file's name.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The reason of the conversion error now stored, as the rest of a sentence whose subject is the text read:
// "is not a MathML document", "holds no equation", "cannot be read as LaTeX", ... `notation` names what was
// read ("MathML", "LaTeX", "AsciiMath", "Speech").
std::string ImportFailureReason(std::string_view notation);
// The same for a stored error code.
std::string ImportFailureReason(int32_t code, std::string_view notation);

// While one lives, ReportImportFailure keeps the last failure here instead of showing it; captures nest, the
// innermost one taking the report.
class ImportFailureCapture {
public:
    ImportFailureCapture();
    ~ImportFailureCapture();
    ImportFailureCapture(const ImportFailureCapture&) = delete;
    ImportFailureCapture& operator=(const ImportFailureCapture&) = delete;

    bool Failed() const { return failed_; }
    // The reason of the last failure reported ("is not a MathML document").
    const std::string& Reason() const { return reason_; }

private:
    friend void ReportImportFailure(std::string_view notation, std::string_view source);
    ImportFailureCapture* previous_;
    bool failed_ = false;
    std::string reason_;
};

// A failed import of `source` (a file's name in double quotes, or "Error while importing MathML: the text") as
// `notation`: kept by the innermost capture, or shown as "<source> <reason>." when none lives.
void ReportImportFailure(std::string_view notation, std::string_view source);
