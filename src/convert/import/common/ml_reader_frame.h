// The frame the format readers share: the copy of the caller's options, the header record, the settings block and
// the conversion tree of one read, the text font of the user's locale and the 11 default style records; the
// preamble every read starts with and the QXF output every reader ends with.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "convert/tree/ml_base.h"
#include "convert/tree/ml_context.h"
#include "convert/tree/ml_error.h"
#include "convert/tree/ml_information.h"
#include "convert/tree/ml_options.h"
#include "convert/tree/ml_preference.h"
#include "convert/tree/ml_template.h"
#include "convert/tree/ml_tree_storage.h"

class CMlReaderFrame {
public:
    // Style ids of the default style records: 0 math, 1 function, 2 variables, 3 lower-case Greek, 4 upper-case
    // Greek, 5 vector, 6 numbers, 7 text, 8 and 9 user styles, 10 operators.
    static constexpr int32_t kStyleCount = 11;
    // Deepest nesting of bodies the editor's QXF reader opens; the QXF output refuses deeper content, so that
    // nothing a reader returns is refused when it is loaded.
    static constexpr int32_t kMaxQxfNesting = 256;

    CMlReaderFrame(const CMlReaderFrame&) = delete;
    CMlReaderFrame& operator=(const CMlReaderFrame&) = delete;
    virtual ~CMlReaderFrame();

    // The header, settings and content blocks of what was read, joined. Content nested deeper than
    // kMaxQxfNesting bodies is refused with the reader's format error at "<class>::OutputQxf"; `out` is then left
    // as it was. Before a successful read there is nothing to write: false, error 12.
    bool OutputQxf(std::string& out);

    const MlConvertOptions& GetOptions() const { return Options; }
    CMlInformation* GetInformation() const { return Information.get(); }
    CMlPreference* GetPreference() const { return Preference.get(); }
    CMlTopEquation* GetTopEquation() const { return TopEquation.get(); }
    const std::string& GetTextFont() const { return TextFont; }
    const CMlAttribute& GetDefaultStyle(int32_t styleId) const { return DefaultStyles.at(styleId); }

    // Leaves to a default style record what it gives: a set record compatible with it is set no more; any other
    // loses the size and the style flags it shares with it.
    static void LeaveToDefault(CMlAttribute& style, const CMlAttribute& standard);
    // A font name ending in a blank and a face word ("Bold Italic", "Italic", "Bold"): when the style flags
    // already hold that face they lose it, else the name loses the word and its blank.
    static void CutFaceWord(CMlAttribute& style);

    // The deepest nesting of bodies ("{" ... "}" outside the parameter and attribute groups) in a QXF content
    // block, its own outer braces not counted.
    static int32_t MeasureQxfNesting(std::string_view content);

    // The character at `pos` of a reader's text, `pos` moved past it: a UTF-8 sequence, else one byte of code
    // page 1252 (a byte the code page leaves unassigned gives U+FFFD).
    static uint32_t NextTextCharacter(std::string_view text, size_t& pos);
    // A new element for a character of a text that is not ASCII: the symbol it is, the character of code page
    // 1252 it is, or else the character kept as its code point, never "?". Null when memory runs out.
    static CMlBase* NewCharacterElement(uint32_t codePoint);
    // A reader's character text into `box`: each run of ASCII through `appendRun` (a callable taking the run and
    // returning false on failure), each other character as NewCharacterElement makes it, with `style`. False on
    // failure; running out of memory is error 1 at `location`.
    template <class AppendRun>
    static bool AppendTextCharacters(std::string_view text, const CMlAttribute& style, CMlTemplate* box,
                                     const char* location, AppendRun&& appendRun) {
        size_t runStart = 0;
        for (size_t pos = 0; pos < text.size();) {
            if (static_cast<unsigned char>(text[pos]) < 0x80) {
                ++pos;
                continue;
            }
            if (pos > runStart && !appendRun(std::string(text.substr(runStart, pos - runStart)))) {
                return false;
            }
            CMlBase* element = NewCharacterElement(NextTextCharacter(text, pos));
            if (element == nullptr) {
                MlReportError(MlErrMemory, location);
                return false;
            }
            box->AddChild(element);
            element->SetStyle(style);
            runStart = pos;
        }
        return runStart >= text.size() || appendRun(std::string(text.substr(runStart)));
    }

protected:
    // The style of a character of text read with `style`: the text style (style id 7) with, of `style`, only what
    // the text asked for beyond it (bold or italic, a size, a colour, nudges), as the window's Text style holds
    // typed text.
    CMlAttribute TextStyleOf(const CMlAttribute& style) const;
    // The record of a sign of the code page that a reader sets in the text face (the text style's record, as the
    // window's fonts draw it there), read with `style`: at the size of its place unless the text asked for one.
    CMlAttribute TextFaceOf(const CMlAttribute& style) const;
    // Text into `box` as the window's Text style holds typed text, whichever notation it came in: the characters
    // of code page 1252 in runs, a character of an East Asian script that the double-byte code page holds as that
    // character in the locale's text font, any other character (a Greek or Cyrillic letter, a quotation mark) as
    // its code point, all characters of the text in TextStyleOf(`style`), never signs or symbols; the blanks
    // (spaces, tabs, line ends, no-break spaces) between two characters and at either end one word space each;
    // control characters left out. Running out of memory is error 1 at `location`.
    bool AppendText(std::string_view text, const CMlAttribute& style, CMlTemplate* box, const char* location);

    // `className` names the reader in location texts; `formatError` is its code for malformed input.
    CMlReaderFrame(const MlConvertOptions& options, const char* className, int32_t formatError);

    // The preamble of a read: fresh header record, settings block and tree; the target's format version (error 7
    // at `location` when it has none); the default settings; the text font; the base size and colour 0 into the
    // default style records; the settings and the target published for the conversion. False on failure.
    bool BeginRead(const char* location);

    // Leaves the size of every element to the place where it stands, unless the text asked for that size: a
    // character, a sign, a fence, an accent, a brace, a bar, a fraction bar, a radical or an integral sign then takes
    // the size of its place (a script's inside a script), as it does when typed in the editor's own templates. A
    // template left with nothing else of its own (nudges, colour, style, font) is no record of its own; a character
    // keeps its record, which names its face. A size the text asked for goes to the script level it was asked at:
    // an element read under the ask inside a script of that level (or deeper) keeps the ratio the window's sizes
    // give that script to the level of the ask (the settings' subscript size, sub-subscript size and the size below
    // it), as TeX sets the scripts of a larger text smaller; a size asked inside the script itself stays as asked.
    // Run once the tree is built.
    void LeaveSizesToPlace();
    // The number of a new ask of a size (CMlAttribute::SizeAsked), never 0.
    uint16_t NewSizeAsk() {
        if (++sizeAsks_ == 0) {
            sizeAsks_ = 1;
        }
        return sizeAsks_;
    }

    // The storage the elements of the tree come from; a reader makes it current (MlTreeStorageScope) while it
    // builds.
    MlTreeStorage& TreeStorage() { return treeStorage_; }

    MlConvertOptions Options;
    std::string TextFont;
    std::array<CMlAttribute, kStyleCount> DefaultStyles{};

private:
    void ReleaseTree();
    // The default style records of the target from the freshly loaded settings; false when the settings give no
    // base size.
    bool MakeDefaultStyles(std::array<CMlAttribute, kStyleCount>& styles) const;

    const char* className_;
    int32_t formatError_;
    uint16_t sizeAsks_ = 0;
    // Declared before the tree so that it outlives it.
    MlTreeStorage treeStorage_;

protected:
    std::unique_ptr<CMlInformation> Information;
    std::unique_ptr<CMlPreference> Preference;
    std::unique_ptr<CMlTopEquation> TopEquation;

private:
    // Declared last so it goes first: the published settings are withdrawn before they are deleted.
    std::optional<MlConversionScope> scope_;
};

// Moves `pos` past spaces and control bytes (every byte up to 0x20, and 0x7F), whatever the user's locale.
void MlSkipBlanks(std::string_view text, size_t& pos);
// The text without its leading and trailing spaces; tabs and line ends stay.
std::string MlTrimBlanks(std::string_view text);
