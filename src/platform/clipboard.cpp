/*
 * Holds two independent process-wide slots, one for the clipboard that receives copies and one for
 * the reader that paste uses, with in-memory implementations of both. Each setter swaps the
 * pointer and returns the old one, which lets a temporary replacement put it back.
 */
#include "platform/clipboard.h"

namespace {

// Returns a reference so that the same call serves for reading and assigning.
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
    // Restores only while this object is still installed; a clipboard installed later stays in
    // place.
    if (GetEquationClipboard() == this) {
        SetEquationClipboard(previous_);
    }
}

bool RecordingEquationClipboard::CopyEquation(const mystring& qxf, uint32_t mask) {
    // The explicit length keeps zero bytes inside the text.
    copies.push_back(Copy{std::string(qxf.c_str(), qxf.GetLength()), mask});
    return result;
}

// ---- Reading ----

namespace {

ClipboardData*& InstalledReader() {
    static ClipboardData* reader = nullptr;
    return reader;
}

}  // namespace

bool MemoryClipboardData::HasFormat(std::string_view name) const {
    for (const auto& [key, bytes] : flavours_) {
        if (key == name) {
            return true;
        }
    }
    return false;
}

bool MemoryClipboardData::GetData(std::string_view name, std::string& out) const {
    // Cleared first, so both failure returns leave it empty.
    out.clear();
    for (const auto& [key, bytes] : flavours_) {
        if (key == name) {
            // Exactly 64 MiB still passes; HasFormat reports the flavour whatever its size.
            if (bytes.size() > kMaxClipboardRead) {
                return false;
            }
            out = bytes;
            return true;
        }
    }
    return false;
}

void MemoryClipboardData::Set(std::string_view name, std::string_view bytes) {
    for (auto& [key, stored] : flavours_) {
        if (key == name) {
            stored.assign(bytes);
            return;
        }
    }
    flavours_.emplace_back(std::string(name), std::string(bytes));
}

ClipboardData* SetClipboardReader(ClipboardData* reader) {
    ClipboardData* previous = InstalledReader();
    InstalledReader() = reader;
    return previous;
}

ClipboardData* GetClipboardReader() { return InstalledReader(); }
