#include "platform/clipboard.h"

namespace {

EquationClipboard*& Installed() {
    static EquationClipboard* clipboard = nullptr;
    return clipboard;
}

}  // namespace

EquationClipboard* SetEquationClipboard(EquationClipboard* clipboard) {
    EquationClipboard* previous = Installed();
    Installed() = clipboard;
    return previous;
}

EquationClipboard* GetEquationClipboard() { return Installed(); }

bool CopyEquationToClipboard(const mystring& qxf, uint32_t mask) {
    EquationClipboard* clipboard = Installed();
    return clipboard != nullptr && clipboard->CopyEquation(qxf, mask);
}

RecordingEquationClipboard::RecordingEquationClipboard() : previous_(SetEquationClipboard(this)) {}

RecordingEquationClipboard::~RecordingEquationClipboard() {
    if (GetEquationClipboard() == this) {
        SetEquationClipboard(previous_);
    }
}

bool RecordingEquationClipboard::CopyEquation(const mystring& qxf, uint32_t mask) {
    copies.push_back(Copy{std::string(qxf.c_str(), qxf.GetLength()), mask});
    return result;
}
