// Putting an equation on the clipboard. The copy commands write the selection as QXF text and hand it here with a
// mask of the flavours the clipboard should offer; the installed clipboard produces each flavour from the text.
// Without an installed clipboard nothing is copied and the copy fails. The application installs the window
// system's clipboard; tests install a recording one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/mystring.h"

// Flavour mask bits. A group counts as asked when any of its bits is set.
inline constexpr uint32_t kClipOleObject = 0x0000000F;  // the equation as an embedded object
inline constexpr uint32_t kClipQxf = 0x000000F0;        // the program's own format: the QXF text
inline constexpr uint32_t kClipMetafile = 0x00000F00;   // enhanced metafile picture
inline constexpr uint32_t kClipBitmap = 0x00001000;
inline constexpr uint32_t kClipPng = 0x00002000;        // PNG picture carrying the equation
inline constexpr uint32_t kClipTexDialect = 0x00010000;
inline constexpr uint32_t kClipLatex = 0x00020000;
inline constexpr uint32_t kClipAmsLatex = 0x00040000;
inline constexpr uint32_t kClipWikiTex = 0x00080000;     // MediaWiki (TeXvc)
inline constexpr uint32_t kClipLatexKind4 = 0x00100000;  // LaTeX of the fourth kind
inline constexpr uint32_t kClipLatexWrap = 0x00200000;   // companion of the fourth kind (a modifier)
inline constexpr uint32_t kClipMathML = 0x00400000;
inline constexpr uint32_t kClipQxfText = 0x00800000;     // the QXF text as plain text
inline constexpr uint32_t kClipAsciiMath = 0x01000000;
inline constexpr uint32_t kClipSpeech = 0x02000000;
inline constexpr uint32_t kClipWolfram = 0x04000000;

class EquationClipboard {
public:
    virtual ~EquationClipboard() = default;
    // Offers the equation (QXF text, code page 1252 bytes) in the flavours of the mask; false when the clipboard
    // could not be filled (the failure is reported by the implementation).
    virtual bool CopyEquation(const mystring& qxf, uint32_t mask) = 0;
};

// Installs a clipboard (not owned; it must outlive its use) and returns the previous one; null removes it.
EquationClipboard* SetEquationClipboard(EquationClipboard* clipboard);
// The installed clipboard, or null.
EquationClipboard* GetEquationClipboard();

// Hands the text and mask to the installed clipboard; false when none is installed or it fails.
bool CopyEquationToClipboard(const mystring& qxf, uint32_t mask);

// Records every copy and answers with `result`; installed for the object's lifetime.
class RecordingEquationClipboard final : public EquationClipboard {
public:
    struct Copy {
        std::string qxf;
        uint32_t mask = 0;
    };

    RecordingEquationClipboard();
    ~RecordingEquationClipboard() override;
    RecordingEquationClipboard(const RecordingEquationClipboard&) = delete;
    RecordingEquationClipboard& operator=(const RecordingEquationClipboard&) = delete;

    bool CopyEquation(const mystring& qxf, uint32_t mask) override;

    std::vector<Copy> copies;
    bool result = true;

private:
    EquationClipboard* previous_;
};

// ---- Reading: the clipboard and dropped data as a set of named flavours ----

// Nothing larger than this is read from a flavour.
inline constexpr size_t kMaxClipboardRead = size_t{64} << 20;

// Data offered under names (MIME types, or the names of the object flavours): what paste reads from the clipboard
// and what a drop hands over.
class ClipboardData {
public:
    virtual ~ClipboardData() = default;
    // The flavour is offered.
    virtual bool HasFormat(std::string_view name) const = 0;
    // The bytes of a flavour; false (and `out` empty) when it is not offered, cannot be read or is larger than
    // kMaxClipboardRead.
    virtual bool GetData(std::string_view name, std::string& out) const = 0;
};

// Flavours held in memory: the tests' clipboard, and a snapshot of anything else.
class MemoryClipboardData final : public ClipboardData {
public:
    bool HasFormat(std::string_view name) const override;
    bool GetData(std::string_view name, std::string& out) const override;
    void Set(std::string_view name, std::string_view bytes);
    void Clear() { flavours_.clear(); }

private:
    std::vector<std::pair<std::string, std::string>> flavours_;
};

// Installs the clipboard paste reads (not owned; it must outlive its use) and returns the previous one; null
// removes it. Without one, paste finds nothing on the clipboard.
ClipboardData* SetClipboardReader(ClipboardData* reader);
ClipboardData* GetClipboardReader();

// Installs a reader for the lifetime of the object.
class ScopedClipboardReader {
public:
    explicit ScopedClipboardReader(ClipboardData& reader) : previous_(SetClipboardReader(&reader)) {}
    ~ScopedClipboardReader() { SetClipboardReader(previous_); }
    ScopedClipboardReader(const ScopedClipboardReader&) = delete;
    ScopedClipboardReader& operator=(const ScopedClipboardReader&) = delete;

private:
    ClipboardData* previous_;
};
