// LaTeX text into elements: characters, double-byte characters, the operator characters as symbols and the
// symbols of the symbol table, each with the style record that names only what differs from the default style
// of its class.
#include <algorithm>
#include <new>

#include "convert/import/common/ml_reader_styles.h"
#include "convert/import/latex/ml_latex.h"
#include "convert/import/latex/ml_latex_text.h"
#include "convert/tree/ml_error.h"
#include "convert/tree/ml_vocab_symbols.h"
#include "convert/tree/ml_vocab_unicode.h"
#include "convert/tree/ml_vocab_words.h"
#include "foundation/helpers.h"
#include "platform/codepage.h"

namespace {

constexpr const char* kReadText = "CMlLatex::ReadText";
constexpr const char* kLatexCreateCharacter = "CMlLatex::CreateCharacter";
constexpr const char* kLatexCreateSymbol = "CMlLatex::CreateSymbol";
// Where the alphabets end and the scripts of East Asia (their punctuation, kana and ideographs) begin.
constexpr uint32_t kFirstIdeographicCode = 0x3000;

bool AppendCharacter(std::string text, uint8_t wide, const CMlAttribute& style, CMlTemplate* parent) {
    auto* character = new (std::nothrow) CMlCharacter(std::move(text), wide, 0);
    if (character == nullptr) {
        MlReportError(MlErrMemory, kLatexCreateCharacter);
        return false;
    }
    parent->AddChild(character);
    character->SetStyle(style);
    return true;
}

// True for a letter of code page 1252: the ASCII letters and the accented and other Latin letters above them.
bool IsLetter1252(char byte) {
    if (MlIsAsciiLetterByte(byte)) {
        return true;
    }
    const auto code = static_cast<unsigned char>(byte);
    return code >= 0x80 && MlIsScriptLetter(Cp1252ToUnicode(code));
}

// The character at `pos` as its code page 1252 byte when it is a letter beyond ASCII that the code page holds
// ("\xFC" for the two bytes of an u with diaeresis); 0 otherwise.
char Letter1252At(std::string_view text, size_t pos, size_t& length) {
    const uint32_t code = MlLatexDecode(text, pos, length);
    if (length < 2 || !MlIsScriptLetter(code)) {
        return 0;
    }
    const uint32_t byte = UnicodeToCp1252(code);
    return byte <= 0xFF ? static_cast<char>(byte) : 0;
}


// The style class of a character by its first byte.
int32_t ClassOf(std::string_view text, int32_t styleFlags) {
    if (text.empty()) {
        return CMlLatex::kClassOther;
    }
    if (IsLetter1252(text[0])) {
        return styleFlags == 1 ? CMlLatex::kClassPlain : CMlLatex::kClassLetter;
    }
    return MlIsAsciiDigitByte(text[0]) ? CMlLatex::kClassDigit : CMlLatex::kClassOther;
}

}  // namespace

bool CMlLatex::ReadText(std::string_view text, const CMlAttribute& style, CMlTemplate* parent) {
    // Letters of Windows-1252 beyond ASCII ("ü", "é") join the run as their byte, so that a word stays one
    // element in one style; any other character beyond ASCII, and an operator character, is set on its own.
    bool perCharacter = false;
    bool accented = false;
    for (size_t pos = 0; pos < text.size() && !perCharacter;) {
        size_t length = 1;
        if (Letter1252At(text, pos, length) != 0) {
            accented = true;
        } else {
            perCharacter = length > 1 || MlGetOperatorSymbolId(text.substr(pos, 1)) != -1;
        }
        pos += length;
    }
    if (!perCharacter) {
        // Single-byte text is one element ("sin" is one character element, not three); a byte that starts no
        // valid sequence stands for its Windows-1252 character.
        std::string run;
        if (accented) {
            run.reserve(text.size());
            for (size_t pos = 0; pos < text.size();) {
                size_t length = 1;
                const char letter = Letter1252At(text, pos, length);
                run += letter != 0 ? letter : text[pos];
                pos += length;
            }
        } else {
            run.assign(text);
        }
        const CMlAttribute own = GetCharacterAttribute(run, style);
        return AppendCharacter(std::move(run), 0, own, parent);
    }
    for (size_t pos = 0; pos < text.size();) {
        size_t length = 1;
        const uint32_t code = MlLatexDecode(text, pos, length);
        const std::string_view one = text.substr(pos, length);
        pos += length;
        if (length > 1) {
            if (!CreateWideCharacter(code, one, style, parent)) {
                return false;
            }
            continue;
        }
        if (const int32_t id = MlGetOperatorSymbolId(one); id != -1) {
            // The operator characters take the default style of their class, at the size in force.
            CMlAttribute own = DefaultStyles[kClassOther];
            if (own.Size == style.Size) {
                own.Set = 0;
            } else {
                own.Size = style.Size;
                own.SizeAsked = style.SizeAsked;
            }
            auto* symbol = new (std::nothrow) CMlSymbol(id, 0);
            if (symbol == nullptr) {
                MlReportError(MlErrMemory, kReadText);
                return false;
            }
            parent->AddChild(symbol);
            symbol->SetStyle(own);
            continue;
        }
        if (!AppendCharacter(std::string(one), 0, GetCharacterAttribute(one, style), parent)) {
            return false;
        }
    }
    return true;
}

bool CMlLatex::ReadTextModeCharacters(std::string_view text, const CMlAttribute& style, CMlTemplate* parent) {
    // What stands in plain text is text, as the window's Text style holds it: a quotation mark, a dash, a hyphen,
    // a digit, a Greek or Cyrillic letter are characters of the words, never a sign, a number or a symbol of the
    // maths between them.
    if (plainText_) {
        return AppendText(text, style, parent, kLatexCreateCharacter);
    }
    bool ascii = std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    // A dash or a quotation mark of code page 1252 is a character of the text as a hyphen is: the word around it
    // stays one word in one face ("don’t").
    std::string byte;
    if (size_t length = 0; !ascii && MlLatexDecode(text, 0, length) != 0 && length == text.size()) {
        bool mapped = false;
        byte = Utf8ToCp1252Text(text, &mapped);
        if (mapped && byte.size() == 1 && !IsLetter1252(byte[0])) {
            text = byte;
            ascii = true;
        }
    }
    // The characters only a command names ("\\&", "\\%" ...) are read as the command's character.
    const bool named = text.size() == 1 && std::string_view("#$&_%{}").find(text[0]) != std::string_view::npos;
    CMlAttribute own = style;
    CutFaceWord(own);
    const int32_t styleClass = own.StyleFlags == 1 ? kClassPlain : kClassLetter;
    // A letter of an alphabet beyond the code page and the double-byte one ("đ", "ề", "α") is a character of the
    // text in the text's style too: the word it stands in stays one word in one face.
    if (size_t length = 0; !ascii && text.size() > 1) {
        const uint32_t code = MlLatexDecode(text, 0, length);
        bool mapped = false;
        if (length == text.size() && code >= 0x80 && code < kFirstIdeographicCode && MlIsScriptLetter(code) &&
            UnicodeToTwoByteCode(code) == 0 &&
            (Utf8ToCp1252Text(text, &mapped), !mapped)) {
            auto* character = new (std::nothrow) CMlUnicode(code, 0);
            if (character == nullptr) {
                MlReportError(MlErrMemory, kLatexCreateCharacter);
                return false;
            }
            parent->AddChild(character);
            character->SetStyle(ReduceToClass(own, styleClass));
            return true;
        }
    }
    if (!ascii || named || text.empty() || IsLetter1252(text[0])) {
        return ReadText(text, style, parent);
    }
    // A hyphen, a point, a comma or a digit in text is a character of the text, in the text's style: no minus
    // sign, no operator, no number in the maths style between the words.
    return AppendCharacter(std::string(text), 0, ReduceToClass(own, styleClass), parent);
}

bool CMlLatex::CreateWideCharacter(uint32_t code, std::string_view bytes, const CMlAttribute& style,
                                   CMlTemplate* parent) {
    // A combining mark after a sign that, with the mark, is a sign of its own ("⩽" and U+0338): that sign.
    if (const int32_t count = parent->GetChildCount(); count > 0) {
        if (CMlBase* last = parent->GetChild(static_cast<uint32_t>(count - 1)); last->Kind == MlKindSymbol) {
            auto* symbol = static_cast<CMlSymbol*>(last);
            if (const int32_t id = MlFindSymbolByUnicodeAndMark(MlGetSymbolUnicode(symbol->SymbolId), code);
                id != -1) {
                symbol->SymbolId = id;
                return true;
            }
        }
    }
    // A character of Windows-1252 is that byte.
    bool mapped = false;
    const std::string single = Utf8ToCp1252Text(bytes, &mapped);
    if (mapped && single.size() == 1) {
        return AppendCharacter(single, 0, GetCharacterAttribute(single, style), parent);
    }
    // A character of the symbol table is that symbol.
    if (const int32_t id = MlFindSymbolByUnicode(code); id != -1) {
        return CreateSymbol(id, 0, style, parent);
    }
    // A character of the double-byte code page is a double-byte character in the text font.
    if (const uint16_t wide = UnicodeToTwoByteCode(code); wide != 0) {
        std::string text{static_cast<char>(wide >> 8), static_cast<char>(wide & 0xFF)};
        CMlAttribute own = style;
        if (!TextFont.empty()) {
            own.FontName = TextFont;
            own.Set = 1;
            own.FontIndex = Preference->GetFontIndex(TextFont, true);
        }
        return AppendCharacter(std::move(text), 1, own, parent);
    }
    // Any other character is kept as its code point.
    auto* character = new (std::nothrow) CMlUnicode(code, 0);
    if (character == nullptr) {
        MlReportError(MlErrMemory, kLatexCreateCharacter);
        return false;
    }
    parent->AddChild(character);
    character->SetStyle(GetCharacterAttribute(std::string_view(), style));
    return true;
}

bool CMlLatex::CreateSymbol(int32_t id, int32_t characterClass, const CMlAttribute& style, CMlTemplate* parent) {
    auto* symbol = new (std::nothrow) CMlSymbol(id, characterClass);
    if (symbol == nullptr) {
        MlReportError(MlErrMemory, kLatexCreateSymbol);
        return false;
    }
    CMlAttribute own = style;
    if (own.Set == 1) {
        const int32_t styleClass = MlInSymbolSetA(id)   ? kClassCapitalGreek
                                   : MlInSymbolSetB(id) ? kClassSmallGreek
                                                        : kClassOther;
        // TeX's italic ("\\mathit", "\\varGamma") slants the capital Greek letters, which are letters of the
        // variable family there; a small Greek letter keeps its own face. The bold symbol sets a small Greek letter
        // in TeX's bold italic, as the window's bold makes its italic Greek letter.
        if (styleClass == kClassSmallGreek) {
            constexpr int32_t kBoldItalic = 6;
            own.StyleFlags = boldSymbol_ && own.StyleFlags != -1 && (own.StyleFlags & 2) != 0
                                 ? kBoldItalic
                                 : MlSmallGreekStyleFlags(own.StyleFlags);
        }
        LeaveToDefault(own, DefaultStyles[static_cast<size_t>(styleClass)]);
    }
    parent->AddChild(symbol);
    symbol->SetStyle(own);
    return true;
}

CMlAttribute CMlLatex::GetCharacterAttribute(std::string_view text, const CMlAttribute& style) {
    CMlAttribute own = style;
    const bool letter = !text.empty() && IsLetter1252(text[0]);
    constexpr int32_t kFunctionStyleId = 1;
    if (letter && own.StyleIndex == kFunctionStyleId) {
        // A function name in the Function style keeps that style, which no default gives, and its face with it;
        // its size and colour as for any letters.
        own.Set = 1;
        own.FontIndex = -1;
        if (own.Size == DefaultStyles[static_cast<size_t>(kFunctionStyleId)].Size) {
            own.Size = -1.0;
        }
        return own;
    }
    const bool ownAlphabet = own.StyleIndex != -1 && (own.StyleIndex & 32) != 0;
    // Italic that the text asks for (\mathit, \textit, \it) looks like a letter's default, yet it is the letters'
    // own: kept as their attribute, so that no function name is found in them ("single" stays one word).
    const bool askedItalic = letter && !ownAlphabet && own.StyleFlags != -1 && (own.StyleFlags & 4) != 0;
    if (letter && own.StyleFlags == 0 && !ownAlphabet) {
        own.StyleFlags = 4;
    } else if (letter && boldSymbol_ && own.StyleFlags == 2 && !ownAlphabet) {
        own.StyleFlags = 6;  // \boldsymbol{v}: the letter keeps its italic
    }
    CutFaceWord(own);
    CMlAttribute reduced = ReduceToClass(own, ClassOf(text, own.StyleFlags));
    if (askedItalic && own.StyleFlags != -1 && (own.StyleFlags & 4) != 0) {
        reduced.Set = 1;
        reduced.StyleFlags = own.StyleFlags;
    }
    return reduced;
}

CMlAttribute CMlLatex::ReduceToClass(CMlAttribute own, int32_t styleClass) const {
    const CMlAttribute& standard = DefaultStyles[static_cast<size_t>(styleClass)];
    bool reduce = true;
    if (own.Set == 1) {
        if (own == standard && own.NudgeX == 0 && own.NudgeY == 0) {
            own.Set = 0;
        } else if (own.IsCompatible(standard)) {
            own.Set = 0;
            reduce = false;
        }
    }
    if (reduce) {
        if (standard.Size == own.Size) {
            own.Size = -1.0;
        }
        if (standard.StyleFlags == own.StyleFlags) {
            own.StyleFlags = -1;
        }
    }
    if (own.Set == 1 && own.FontName != standard.FontName) {
        own.FontIndex = Preference->GetFontIndex(own.FontName, true);
    }
    return own;
}
