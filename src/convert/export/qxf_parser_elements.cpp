// Readers of the element commands: boxes, alignment marks, character runs, double-byte text, symbols, Unicode
// characters and spaces.
#include <algorithm>
#include <cstdint>
#include <new>
#include <string>
#include <utility>

#include "convert/export/qxf_parser.h"
#include "convert/tree/ml_error.h"
#include "convert/tree/ml_format.h"
#include "convert/tree/ml_row_box.h"
#include "convert/tree/ml_row_marks.h"
#include "convert/tree/ml_row_space.h"
#include "convert/tree/ml_vocab_symbols.h"
#include "convert/tree/ml_vocab_tables.h"
#include "convert/tree/ml_vocab_unicode.h"
#include "convert/tree/ml_vocab_words.h"
#include "foundation/font/mychar.h"
#include "foundation/helpers.h"
#include "foundation/qxf_block.h"

namespace {

// The code point of a character code of two bytes: the program's figure, en and em dashes (widened hyphens) are
// U+2012, U+2013 and U+2014; any other code is the code point it holds.
uint32_t MlCodePointOfTwoByteCode(uint32_t code) {
    switch (code) {
    case kCodeFigureDash: return 0x2012;
    case kCodeEnDash: return 0x2013;
    case kCodeEmDash: return 0x2014;
    default: return CharCodeToCodePoint(code);
    }
}

// Style id of a character: 2 an ASCII letter, 6 an ASCII digit, 0 anything else (bytes 0x80 to 0xFF included).
int32_t CharacterClass(char c) {
    if (MlIsAsciiLetter(c)) return 2;
    if (MlIsAsciiDigit(c)) return 6;
    return 0;
}

// A new element added to the container, or null after error 1 at the reader.
template <typename T, typename... Args>
T* AddElement(const CMlQxfParser& parser, CMlTemplate* container, const char* reader, Args&&... args) {
    auto* element = new (std::nothrow) T(std::forward<Args>(args)...);
    if (element == nullptr) {
        parser.Fail(MlErrMemory, reader);
        return nullptr;
    }
    container->AddChild(element);
    return element;
}

// Splits the parameters into items and reads the attribute block; false with error 3 at the reader when no
// parameter stands there (the block is read either way).
bool SplitItemsAndBlock(const CMlQxfParser& parser, std::string_view options, std::string_view parameters,
                        std::vector<std::string_view>& items, CMlAttribute& block, int8_t& spacingClass,
                        const char* reader) {
    CMlQxfParser::SplitParametersInto(parameters, items);
    parser.ReadAttribute(options, block, &spacingClass);
    if (items.empty()) {
        parser.Fail(MlErrIllegalQxf, reader);
        return false;
    }
    return true;
}

// The combining long solidus negates the one character before it: the last character of a run before it becomes
// an element of its own, which the writers negate as a whole ("\not R", "<mi>R&#x338;</mi>"). A function name
// stays whole.
bool SplitNegatedCharacter(const CMlQxfParser& parser, CMlTemplate* container) {
    const int32_t count = container->GetChildCount();
    CMlCharacter* run = count > 0 ? container->GetChild(static_cast<uint32_t>(count - 1))->AsCharacter() : nullptr;
    if (run == nullptr || run->WideText != 0 || run->Text.size() < 2 || MlIsFunctionName(run->Text)) {
        return true;
    }
    auto* single = AddElement<CMlCharacter>(parser, container, "ReadUnicode", run->Text.substr(run->Text.size() - 1),
                                            0, run->Padding);
    if (single == nullptr) {
        return false;
    }
    single->SetStyle(*run->Style);
    single->SpacingClass = run->SpacingClass;
    single->OwnItalic = run->OwnItalic;
    run->Text.pop_back();
    return true;
}

}  // namespace

bool CMlQxfParser::ReadBox(std::string_view body, CMlTemplate* container) {
    auto* box = AddElement<CMlBox>(*this, container, "ReadBox");
    return box != nullptr && ReadContent(body, box);
}

bool CMlQxfParser::ReadAlign(CMlTemplate* container) {
    if (AddElement<CMlAlign>(*this, container, "ReadAlign") == nullptr) {
        return false;
    }
    // The nearest line of a multi-line element above the mark aligns its lines.
    for (CMlBase* element = container; element != nullptr; element = element->GetParent()) {
        CMlBase* parent = element->GetParent();
        if (element->GetKind() == MlKindBox && parent != nullptr && parent->GetKind() == MlKindMultiLine) {
            if (auto* multiLine = dynamic_cast<CMlTemplate*>(parent)) {
                multiLine->hasAlignment = 1;
            }
            break;
        }
    }
    return true;
}

// Style flags of a character with an attribute block: by the block's style id.
int32_t CMlQxfParser::CharacterFlags(const CMlAttribute& block, int32_t characterClass) const {
    const int32_t id = block.StyleIndex;
    if (id >= 0 && id <= 10) {
        const int32_t flags = StyleAttributes[id].StyleFlags;
        if (flags == 0 && characterClass == 2 && GetVariantInfo().PlainFlagForLetters) {
            return 1;  // explicitly plain
        }
        return flags;
    }
    if (id >= 0 && (id & 0x20) != 0) {
        return 0;  // alphabet styles carry no bold or italic
    }
    // No style id, or one without a style record (11 to 31 and others): the block's own flags.
    return block.StyleFlags != 0 ? block.StyleFlags : StyleAttributes[characterClass].StyleFlags;
}

bool CMlQxfParser::ReadCharacter(std::string_view options, std::string_view parameters, int32_t strut,
                                 CMlTemplate* container) {
    std::vector<std::string_view>& items = parameterItems_;
    SplitParametersInto(parameters, items);
    if (items.empty()) {
        Fail(MlErrIllegalQxf, "ReadCharacter");
        return false;
    }
    CMlAttribute block;
    int8_t spacingClass = -1;
    ReadAttribute(options, block, &spacingClass);
    // A block that gives nothing but the spacing class leaves the characters as no block does (none is read as
    // none already).
    if (!options.empty() && qxf_block::GivesNoneBut(options, qxf_block::kSpacingClass)) {
        block = CMlAttribute{};
    }
    characterBlock_ = options;

    // The characters of all items, escapes resolved; the separating commas are not characters. One item without
    // an escape (most runs) is its own characters, read where it stands.
    std::string unescaped;
    std::string_view run = items[0];
    if (items.size() > 1 || std::find(run.begin(), run.end(), '\\') != run.end()) {
        for (std::string_view item : items) {
            for (size_t k = 0; k < item.size(); ++k) {
                if (item[k] == '\\') {
                    if (++k >= item.size()) {
                        break;
                    }
                }
                unescaped.push_back(item[k]);
            }
        }
        run = unescaped;
    }
    if (run.empty()) {
        Fail(MlErrIllegalQxf, "ReadCharacter");
        return false;
    }
    // A byte from 1 to 4 and the byte after it are one character code of two bytes (the program's dashes are
    // written so): it becomes the character it stands for, between the runs of one-byte characters around it.
    size_t start = 0;
    for (size_t k = 0; k < run.size(); ++k) {
        const auto high = static_cast<unsigned char>(run[k]);
        if (high < 1 || high > 4) {
            continue;
        }
        if (k > start && !ReadCharacterRun(run.substr(start, k - start), block, spacingClass, strut, container)) {
            return false;
        }
        if (k + 1 < run.size()) {
            const uint32_t code = (static_cast<uint32_t>(high) << 8) | static_cast<unsigned char>(run[k + 1]);
            auto* character = AddElement<CMlUnicode>(*this, container, "ReadCharacter", MlCodePointOfTwoByteCode(code),
                                                     strut);
            if (character == nullptr) {
                return false;
            }
            character->SetStyle(block);
            character->SpacingClass = spacingClass;
            ++k;
        }
        // A lone first byte at the end stands for no character.
        start = k + 1;
    }
    return start >= run.size() || ReadCharacterRun(run.substr(start), block, spacingClass, strut, container);
}

bool CMlQxfParser::ReadCharacterRun(std::string_view run, const CMlAttribute& block, int8_t spacingClass,
                                    int32_t strut, CMlTemplate* container) {
    const int32_t runClass = CharacterClass(run[0]);
    bool uniform = true;
    for (char c : run) {
        if (CharacterClass(c) != runClass) {
            uniform = false;
            break;
        }
    }

    // The style of a character of the class: the text's own style for it without a block (given as it stands,
    // not copied), else the block with the flags it gives that class; a function name upright.
    auto setStyle = [&](CMlCharacter* character, int32_t characterClass, bool functionName) {
        if (block.Set == 0 && !functionName) {
            character->SetStyle(StyleAttributes[characterClass]);
            return;
        }
        CMlAttribute style = block.Set == 0 ? StyleAttributes[characterClass] : block;
        if (block.Set != 0) {
            style.StyleFlags = CharacterFlags(block, characterClass);
        }
        if (functionName) {
            style.StyleFlags = 0;
        }
        character->SetStyle(style);
    };

    // A run in a font of its own, upright and without a style is what the readers make of text: a hyphen, a
    // point, a comma or a digit in it belongs to the text ("non-residue"), so the run stays one element.
    const bool textFont = block.Set != 0 && block.StyleIndex == -1 && block.FontIndex >= 0 &&
                          (block.StyleFlags == 0 || block.StyleFlags == 1);
    if (uniform || textFont) {
        auto* character = AddElement<CMlCharacter>(*this, container, "ReadCharacter", std::string(run), 0, strut);
        if (character == nullptr) {
            return false;
        }
        // A function name stays the function's, upright, unless the block says how its letters look (a nudge, a
        // size, a spacing class or a colour say nothing of it). Only a run of two or more letters can be a name
        // (every name is), and the block is asked last: few runs are a name.
        const bool functionName = uniform && runClass == 2 && run.size() > 1 && MlIsFunctionName(run) &&
                                  (block.Set == 0 || !qxf_block::BlockSaysLetterStyle(characterBlock_));
        setStyle(character, runClass, functionName);
        // Italic bits of the block itself, not of a style: the italic is the run's own.
        character->OwnItalic = block.Set != 0 && block.StyleIndex == -1 && block.StyleFlags == 4;
        character->SpacingClass = spacingClass;
        return true;
    }
    for (char c : run) {
        auto* character = AddElement<CMlCharacter>(*this, container, "ReadCharacter", std::string(1, c), 0, strut);
        if (character == nullptr) {
            return false;
        }
        setStyle(character, CharacterClass(c), false);
        character->SpacingClass = spacingClass;
    }
    return true;
}

bool CMlQxfParser::ReadDoubleByteCharacter(std::string_view options, std::string_view parameters, int32_t strut,
                                           CMlTemplate* container) {
    std::vector<std::string_view>& items = parameterItems_;
    SplitParametersInto(parameters, items);
    // The block is read but, as in the editor's own output, not given to the characters, except the text style:
    // characters of text stay text.
    CMlAttribute block;
    ReadAttribute(options, block);
    const bool text = block.Set != 0 && block.StyleIndex == kMlTextStyleId;
    // The editor escapes each byte of a pair on its own (a trail byte may be a bracket, comma or backslash):
    // escapes are resolved before the bytes are paired.
    std::string bytes;
    for (std::string_view item : items) {
        bytes.clear();
        for (size_t k = 0; k < item.size(); ++k) {
            if (item[k] == '\\' && k + 1 < item.size()) {
                ++k;
            }
            bytes.push_back(item[k]);
        }
        for (size_t k = 0; k < bytes.size(); k += 2) {
            auto* character = AddElement<CMlCharacter>(*this, container, "ReadCharacter", bytes.substr(k, 2), 1, strut);
            if (character == nullptr) {
                return false;
            }
            if (text) {
                character->SetStyle(block);
            }
        }
    }
    return true;
}

bool CMlQxfParser::ReadSymbol(std::string_view options, std::string_view parameters, int32_t strut,
                              CMlTemplate* container) {
    std::vector<std::string_view>& items = parameterItems_;
    CMlAttribute block;
    int8_t spacingClass = -1;
    if (!SplitItemsAndBlock(*this, options, parameters, items, block, spacingClass, "ReadSymbol")) {
        return false;
    }
    for (std::string_view item : items) {
        const int32_t id = ReadInt(item);
        auto* symbol = AddElement<CMlSymbol>(*this, container, "ReadSymbol", id, strut);
        if (symbol == nullptr) {
            return false;
        }
        const int32_t styleId = MlInSymbolSetA(id) ? 4 : MlInSymbolSetB(id) ? 3 : 0;
        CMlAttribute style;
        if (block.Set == 0) {
            style = StyleAttributes[styleId];
        } else {
            style = block;
            if (block.StyleFlags == 0) {
                style.StyleFlags = StyleAttributes[styleId].StyleFlags;
            }
        }
        // Outside MathML a Greek letter given a block without style flags is marked italic (plain on a Mac).
        if (GetVariantInfo().GreekSymbolFlags && block.Set == 1 && (styleId == 3 || styleId == 4) &&
            style.StyleFlags == 0) {
            style.StyleFlags = CreatorPlatform == 1 ? 1 : 4;
        }
        symbol->SetStyle(style);
        symbol->SpacingClass = spacingClass;
    }
    return true;
}

bool CMlQxfParser::ReadUnicode(std::string_view options, std::string_view parameters, int32_t strut,
                               CMlTemplate* container) {
    std::vector<std::string_view>& items = parameterItems_;
    CMlAttribute block;
    int8_t spacingClass = -1;
    if (!SplitItemsAndBlock(*this, options, parameters, items, block, spacingClass, "ReadUnicode")) {
        return false;
    }
    for (size_t k = 0; k < items.size(); ++k) {
        // Items are 16-bit units; a high surrogate and the low one after it are one code point, and so is a
        // single item above U+FFFF.
        const int64_t value = ReadInt(items[k]);
        uint32_t code = static_cast<uint32_t>(value) & 0xFFFFu;
        if (value >= 0xD800 && value <= 0xDBFF && k + 1 < items.size()) {
            const int64_t low = ReadInt(items[k + 1]);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                code = 0x10000u + ((static_cast<uint32_t>(value) - 0xD800u) << 10) + (static_cast<uint32_t>(low) - 0xDC00u);
                ++k;
            }
        } else if (value > 0xFFFF && value <= 0x10FFFF) {
            code = static_cast<uint32_t>(value);
        }
        if (MlIsNegatingMark(code) && !SplitNegatedCharacter(*this, container)) {
            return false;
        }
        auto* unicode = AddElement<CMlUnicode>(*this, container, "ReadUnicode", code, strut);
        if (unicode == nullptr) {
            return false;
        }
        unicode->SetStyle(block);
        unicode->SpacingClass = spacingClass;
    }
    return true;
}

bool CMlQxfParser::ReadSpace(std::string_view parameters, CMlTemplate* container) {
    std::vector<std::string_view>& items = parameterItems_;
    SplitParametersInto(parameters, items);
    if (items.empty()) {
        Fail(MlErrIllegalQxf, "ReadSpace");
        return false;
    }
    return AddElement<CMlSpace>(*this, container, "ReadSpace", ReadInt(items[0])) != nullptr;
}
