#include "exchange/import_failure.h"

#include "convert/tree/ml_error.h"
#include "platform/messages.h"

namespace {

ImportFailureCapture*& InnermostCapture() {
    static ImportFailureCapture* capture = nullptr;
    return capture;
}

}  // namespace

std::string ImportFailureReason(int32_t code, std::string_view notation) {
    const std::string as = "cannot be read as " + std::string(notation);
    switch (code) {
    case MlErrMemory: return "is too large to be read";
    case MlErrIllegalQxf:
    case MlErrQxfVersion: return "holds an equation that is damaged or of a later version";
    case MlErrIllegalMathML: return "is not a MathML document";
    case MlErrIllegalLatex: return as;
    case MlErrMathNotFound:
    case MlErrQxfNotFound: return "holds no equation";
    case MlErrIllegalMathType:
    case MlErrNoMtef:
    case MlErrIllegalMtef: return "holds MathType data that cannot be read";
    case MlErrMathTypeVersion: return "holds MathType data of a version that cannot be read";
    case MlErrNotAsciiMath: return "is not an AsciiMath text";
    case MlErrNotMathSpeech: return "is not a speech text";
    default: return as;
    }
}

std::string ImportFailureReason(std::string_view notation) {
    return ImportFailureReason(CMlError::Instance().GetCode(), notation);
}

ImportFailureCapture::ImportFailureCapture() : previous_(InnermostCapture()) { InnermostCapture() = this; }

ImportFailureCapture::~ImportFailureCapture() { InnermostCapture() = previous_; }

void ReportImportFailure(std::string_view notation, std::string_view source) {
    std::string reason = ImportFailureReason(notation);
    if (ImportFailureCapture* capture = InnermostCapture()) {
        capture->failed_ = true;
        capture->reason_ = std::move(reason);
        return;
    }
    Messages().Show(std::string(source) + " " + reason + ".");
}
