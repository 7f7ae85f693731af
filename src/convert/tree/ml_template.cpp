#include "convert/tree/ml_template.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

#include "convert/tree/ml_asciimath_names.h"
#include "convert/tree/ml_format.h"
#include "convert/tree/ml_integral.h"
#include "convert/tree/ml_line_string.h"
#include "convert/tree/ml_row_space.h"
#include "convert/tree/ml_row_text.h"
#include "convert/tree/ml_tree_storage.h"
#include "convert/tree/ml_vocab_symbols.h"
#include "convert/tree/ml_vocab_words.h"
#include "convert/tree/ml_vocab_unicode.h"
#include "foundation/node_pool.h"
#include "platform/codepage.h"

namespace {

// Whether the element is a character given by its code point that may belong to a run of text: beyond ASCII
// (what the window keeps as a code point), upright or plain, in a style or font of its own and without a strut.
bool IsTextCharacterOfCode(const CMlBase* element) {
    // Most elements of that kind are templates without a style of their own: asked before the cast.
    if (element->Kind != MlKindOther || element->Style->Set == 0) {
        return false;
    }
    const auto* unicode = dynamic_cast<const CMlUnicode*>(element);
    return unicode != nullptr && unicode->Code >= 0x80 && unicode->StrutKind == 0 &&
           (unicode->Style->StyleIndex == kMlTextStyleId ||
            (unicode->Style->StyleIndex == -1 && unicode->Style->FontIndex >= 0));
}

// The word space, a blank of the text it opens or ends, or stands in.
bool IsWordSpace(const CMlBase* element) {
    return element->Kind == MlKindSpace &&
           CMlSpace::GetLatexText(static_cast<const CMlSpace*>(element)->spaceKind) == "\\;";
}

// Whether a run of text (CMlTemplate::TextRunEnd) may begin at the element: a character in the text style or in a
// font of its own without a style, the word space, or a character given by its code point in a look of text. Any
// other element opens none: the quick answer for most of the elements of maths.
inline bool MayOpenText(const CMlBase* element) {
    switch (element->Kind) {
    case MlKindCharacter: {
        const CMlAttribute& style = *element->Style;
        return style.Set != 0 &&
               (style.StyleIndex == kMlTextStyleId || (style.StyleIndex == -1 && style.FontIndex >= 0));
    }
    case MlKindSpace:
        return IsWordSpace(element);
    case MlKindOther:
        return IsTextCharacterOfCode(element);
    default:
        return false;
    }
}

// UTF-8 text as UTF-16.
std::u16string MlUtf8ToUtf16(std::string_view utf8) {
    std::u16string out;
    for (size_t pos = 0; pos < utf8.size();) {
        uint32_t code = NextUtf8(utf8, pos);
        if (code < 0x20 && code != 0x09 && code != 0x0A && code != 0x0D) {
            code = '?';  // no control character reaches the document
        }
        if (code > 0xFFFF) {
            out += static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(code);
        }
    }
    return out;
}

// The thin space that keeps two function names apart ("ln tan", not the one word "lntan"), as TeX sets two
// operators side by side.
constexpr int32_t kFunctionNameGap = 9;

bool IsFunctionNameElement(const CMlBase* element) {
    if (element == nullptr || element->Kind != MlKindCharacter) {
        return false;
    }
    const CMlCharacter* character = element->AsCharacter();
    return character != nullptr && character->IsFunctionNameLook();
}

// Tells a character of a row which element follows it (see CMlCharacter::SetNextInRow).
void TellNextInRow(std::span<CMlBase* const> children, size_t i) {
    if (children[i]->Kind != MlKindCharacter) {
        return;
    }
    if (CMlCharacter* character = children[i]->AsCharacter(); character != nullptr) {
        character->SetNextInRow(i + 1 < children.size() ? children[i + 1] : nullptr);
    }
}

// Whether the element is a space the LaTeX kinds write as `latex` ("\\quad", "\\,"), or of the kind `kind`.
bool IsSpaceWritten(const CMlBase* element, std::string_view latex) {
    return element != nullptr && element->Kind == MlKindSpace &&
           CMlSpace::GetLatexText(static_cast<const CMlSpace*>(element)->spaceKind) == latex;
}

bool IsSpaceOfKind(const CMlBase* element, int32_t kind) {
    return element != nullptr && element->Kind == MlKindSpace && static_cast<const CMlSpace*>(element)->spaceKind == kind;
}

bool IsModName(const CMlBase* element) {
    return IsFunctionNameElement(element) && element->AsCharacter()->Text == "mod";
}

bool IsCharacterText(const CMlBase* element, std::string_view text) {
    return element != nullptr && element->Kind == MlKindCharacter && element->AsCharacter() != nullptr &&
           element->AsCharacter()->Text == text;
}

// The modulo forms as the LaTeX paste reads TeX's commands: "\\bmod" a third of an em on either side of the name,
// amsmath's "\\mod" a quad before it and two thin spaces after it, "\\pmod{n}" a quad, "(", the name, a third of an
// em, n and ")". `Last` is the last child the command stands for, from the space before it on; for \\pmod
// `Argument` is the first child of its argument.
struct ModForm {
    enum Kind { kNone, kBinary, kAms, kParenthesised } Form = kNone;
    uint32_t Last = 0;
    uint32_t Argument = 0;
};

constexpr int32_t kModThirdOfEm = 5;  // the space the paste reads either side of "\\bmod" and after \\pmod's name

ModForm ModFormAt(std::span<CMlBase* const> children, uint32_t i, uint32_t limit) {
    auto at = [&](uint32_t k) -> const CMlBase* { return k < limit ? children[k] : nullptr; };
    if (IsSpaceOfKind(at(i), kModThirdOfEm) && IsModName(at(i + 1)) && IsSpaceOfKind(at(i + 2), kModThirdOfEm)) {
        return {ModForm::kBinary, i + 2, 0};
    }
    if (!IsSpaceWritten(at(i), "\\quad")) {
        return {};
    }
    if (IsModName(at(i + 1)) && IsSpaceWritten(at(i + 2), "\\,") && IsSpaceWritten(at(i + 3), "\\,")) {
        return {ModForm::kAms, i + 3, 0};
    }
    if (!IsCharacterText(at(i + 1), "(") || !IsModName(at(i + 2)) || !IsSpaceOfKind(at(i + 3), kModThirdOfEm)) {
        return {};
    }
    // The argument runs to the parenthesis that closes the one before the name.
    uint32_t depth = 0;
    for (uint32_t k = i + 4; k < limit; ++k) {
        if (IsCharacterText(children[k], "(")) {
            ++depth;
        } else if (IsCharacterText(children[k], ")")) {
            if (depth == 0) {
                return {ModForm::kParenthesised, k, i + 4};
            }
            --depth;
        }
    }
    return {};
}

// Writes the modulo form the children from `first` on make as its LaTeX command; false when the name has a colour or
// style of its own (then each child is written as it stands).
bool AppendModLatex(std::string& out, CMlTemplate& row, std::span<CMlBase* const> children,
                    const MlLatexOptions& options, const ModForm& mod, uint32_t first, uint32_t limit) {
    CMlCharacter* name = children[mod.Form == ModForm::kParenthesised ? first + 2 : first + 1]->AsCharacter();
    // A name of a colour or style of its own is written as it stands, its spaces around it. The name alone is
    // written as an operator name of its letters.
    const bool ams = MlLatexHasAms(options);
    const std::string_view alone = ams ? "\\operatorname{mod}" : "\\mathop{\\mathrm{mod}}\\nolimits";
    const std::string written = name->GenerateLatex(options);
    if (written != alone) {
        // The binary form in a class of its own (\mathbin{\bmod}) keeps its class command around the command.
        const std::string_view command = MlTexClassCommand(name->SpacingClass);
        if (mod.Form != ModForm::kBinary || command.empty() ||
            written != std::string(command) + "{" + std::string(alone) + "}") {
            return false;
        }
        MlAppendLatex(out, std::string(command) + "{\\bmod}");
        return true;
    }
    switch (mod.Form) {
    case ModForm::kBinary: MlAppendLatex(out, "\\bmod"); return true;
    case ModForm::kParenthesised:
        MlAppendLatex(out, "\\pmod{" + row.GenerateChildrenLatex(mod.Argument, mod.Last, options) + "}");
        return true;
    case ModForm::kAms:
        // amsmath's command takes what follows as its argument: at the end of the row an empty one. LaTeX without
        // amsmath has no such command: the quad, the name and the thin spaces as they stand, the name an ordinary
        // atom as amsmath sets it (the group around the operator), which the paste reads as the name.
        if (ams) {
            MlAppendLatex(out, mod.Last + 1 < limit ? "\\mod" : "\\mod{}");
        } else {
            children[first]->AppendLatex(out, options);
            MlAppendLatex(out, "{\\mathop{\\mathrm{mod}}}");
            children[first + 2]->AppendLatex(out, options);
            children[first + 3]->AppendLatex(out, options);
        }
        return true;
    case ModForm::kNone: break;
    }
    return false;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// CMlTemplate

CMlTemplate::~CMlTemplate() {
    for (CMlBase* child : Children()) {
        delete child;
    }
    FreeChildList();
}

void CMlTemplate::FreeChildList() {
    // A list of an element in a storage lies in the storage too and goes with it.
    if (childCapacity_ != kInlineChildren && !IsStored()) {
        NodeFree(heap_);
    }
}

void CMlTemplate::GrowChildren() {
    if (childCapacity_ > std::numeric_limits<uint32_t>::max() / 2) {
        throw std::bad_alloc();
    }
    const uint32_t capacity = childCapacity_ < 4 ? 4 : childCapacity_ * 2;
    // The list of an element in a storage lies in the same storage, and goes with it.
    const size_t bytes = static_cast<size_t>(capacity) * sizeof(CMlBase*);
    MlTreeStorage* storage = StorageOf();
    auto* grown = static_cast<CMlBase**>(storage != nullptr ? storage->Allocate(bytes) : NodeAllocate(bytes));
    if (grown == nullptr) {
        throw std::bad_alloc();
    }
    std::memcpy(grown, Data(), childCount_ * sizeof(CMlBase*));
    FreeChildList();
    heap_ = grown;
    childCapacity_ = capacity;
}

void CMlTemplate::AddChild(CMlBase* child) {
    if (child == nullptr) {
        return;
    }
    if (childCount_ == childCapacity_) {
        try {
            GrowChildren();
        } catch (...) {
            // The child was handed over: it goes with the failure instead of leaking.
            delete child;
            throw;
        }
    }
    Data()[childCount_++] = child;
    child->Parent = this;
    if (IsStored() && !child->IsStored()) {
        // An element from elsewhere: the tree must be deleted element by element to free it.
        MlTreeStorage::OfElement(this)->NoteForeignChild();
    }
    if (child->Kind >= 0 && child->Kind < kCountedKinds && kindCounts_[child->Kind] != kSaturated) {
        ++kindCounts_[child->Kind];
    }
}

void CMlTemplate::InsertChild(uint32_t position, CMlBase* element) {
    const uint32_t before = childCount_;
    AddChild(element);
    if (childCount_ != before + 1 || position >= before) {
        return;
    }
    CMlBase** children = Data();
    std::rotate(children + position, children + before, children + childCount_);
}

CMlBase* CMlTemplate::GetChild(uint32_t position) const {
    return position < childCount_ ? Data()[position] : nullptr;
}

bool CMlTemplate::HasChildOfKind(int32_t kind) const {
    if (kind >= 0 && kind < kCountedKinds && kindCounts_[kind] != kSaturated) {
        return kindCounts_[kind] > 0;
    }
    for (const CMlBase* child : Children()) {
        if (child->Kind == kind) {
            return true;
        }
    }
    return false;
}

void CMlTemplate::RemoveLastChild() {
    if (childCount_ > 0) {
        const int32_t kind = Data()[childCount_ - 1]->Kind;
        if (kind >= 0 && kind < kCountedKinds && kindCounts_[kind] > 0 && kindCounts_[kind] != kSaturated) {
            --kindCounts_[kind];
        }
        --childCount_;
    }
}

void CMlTemplate::RemoveAllChildren() {
    childCount_ = 0;
    for (uint8_t& count : kindCounts_) {
        count = 0;
    }
}

bool CMlTemplate::GenerateMathML(CMlXMLDocument& document, const CMlXMLElement& parent, uint8_t contentMarkup,
                                 uint8_t groupInRow, const MlMathMLOptions& options) {
    if (childCount_ == 0) {
        CMlXMLElement target = CreateMathMLRoot(contentMarkup, document, parent);
        target.AppendChild(document.CreateElement("mspace"));
        return true;
    }
    CMlXMLElement current = parent;
    if (groupInRow == 1 && childCount_ >= 2) {
        CMlXMLElement row = document.CreateElement(contentMarkup == 1 ? "apply" : "mrow");
        parent.AppendChild(row);
        current = row;
    }
    return AppendChildrenMathML(document, current, contentMarkup, groupInRow, 0, childCount_, options);
}

bool CMlTemplate::GenerateChildrenMathML(CMlXMLDocument& document, const CMlXMLElement& parent, uint32_t begin,
                                         uint32_t end, const MlMathMLOptions& options) {
    return AppendChildrenMathML(document, parent, 0, 0, begin, std::min(end, childCount_), options);
}

namespace {

// The combining mark after a character goes into the token of the character that `parent` ends in ("<mi>R&#x338;
// </mi>"), where a script after it then takes both; false when the row ends in anything else.
bool PutMarkInLastToken(const CMlXMLElement& parent, const CMlBase* mark, CMlXMLDocument& document) {
    CMlXMLNode last;
    for (CMlXMLNode node = parent.GetFirstChild(); !node.IsNull(); node = node.GetNextSibling()) {
        last = node;
    }
    if (last.GetNodeType() != CMlXMLNode::kElementNode ||
        !(last.IsNamed("mi") || last.IsNamed("mn") || last.IsNamed("mo"))) {
        return false;
    }
    const uint32_t code = static_cast<const CMlUnicode*>(mark)->Code;
    CMlBase::AppendTextNode(MlEntityText(kMlNoName, 1, 0, code), document, CMlXMLElement(last));
    return true;
}

}  // namespace

bool CMlTemplate::AppendChildrenMathML(CMlXMLDocument& document, const CMlXMLElement& current, uint8_t contentMarkup,
                                       uint8_t groupInRow, uint32_t begin, uint32_t end,
                                       const MlMathMLOptions& options) {
    CMlBase* const* children = Data();
    for (uint32_t i = begin; i < end; ++i) {
        CMlBase* child = children[i];
        FetchAhead(child);
        const bool character = child->Kind == MlKindCharacter || IsTextCharacterOfCode(child);
        if (std::string text; contentMarkup != 1 && (character || child->Kind == MlKindSpace)) {
            // Neighbouring text-style characters of one style are one text: "Theorem 1:" is one "mtext", and
            // so is "don’t" with its apostrophe; a word space that opens or ends text is the text's blank.
            bool onlyLetters = true;
            const CMlBase* look = nullptr;
            if (const uint32_t next = TextRunEnd(i, text, onlyLetters, end, &look); next != i) {
                CMlCharacter::WriteMathMLText(*look, document, current, MlUtf8ToUtf16(text), options);
                i = next - 1;
                continue;
            }
        }
        if (contentMarkup != 1 && character) {
            if (child->Kind != MlKindCharacter) {
                if (!child->GenerateMathML(document, current, contentMarkup, groupInRow, options)) {
                    return false;
                }
                continue;
            }
            const auto* first = static_cast<const CMlCharacter*>(child);
            // A decimal point between digits belongs to the number: "12.34" is one "mn", not a point operator
            // between two numbers.
            uint32_t numberEnd = DecimalNumberEnd(i, end);
            if (numberEnd == i && (begin > 0 || end < childCount_)) {
                numberEnd = CutNumberEnd(i, begin, end);
            }
            if (numberEnd != i) {
                std::string number;
                for (uint32_t k = i; k < numberEnd; ++k) {
                    number += static_cast<const CMlCharacter*>(children[k])->Text;
                }
                // A number that begins with its point has the look of its digits.
                const CMlCharacter* look = first->IsPlainDigits() ? first : CharacterChild(i + 1, end);
                look->WriteMathMLNumber(document, current, number, options);
                i = numberEnd - 1;
                continue;
            }
        }
        if (contentMarkup != 1 && i > begin && IsFunctionNameElement(children[i - 1]) &&
            IsFunctionNameElement(child)) {
            // Two names side by side stay two: "ln tan x".
            CMlXMLElement gap = document.CreateElement("mspace");
            current.AppendChild(gap);
            gap.SetAttribute("width", CMlSpace::GetWidthText(kFunctionNameGap));
        }
        if (!child->GenerateMathML(document, current, contentMarkup, groupInRow, options)) {
            return false;
        }
        if (contentMarkup != 1 && i + 1 < end && children[i + 1]->Kind == MlKindOther &&
            MlIsNegatingMark(*children[i + 1]) && MlTakesNegatingMark(*child) &&
            PutMarkInLastToken(current, children[i + 1], document)) {
            ++i;
        }
    }
    return true;
}

const CMlCharacter* CMlTemplate::CharacterChild(uint32_t k, uint32_t end) const {
    CMlBase* const* children = Data();
    return k < std::min(end, childCount_) && children[k]->Kind == MlKindCharacter ? static_cast<const CMlCharacter*>(children[k])
                                                                   : nullptr;
}

uint32_t CMlTemplate::DecimalNumberEnd(uint32_t i, uint32_t end) const {
    const auto character = [this, end](uint32_t k) { return CharacterChild(k, end); };
    const CMlCharacter* first = character(i);
    if (first == nullptr || !first->IsPlainDigits()) {
        return i;
    }
    // Digits, the point and digits alike in colour and size: the number reads as one.
    const auto sameLook = [&](const CMlCharacter* other) {
        return other->Style->Color == first->Style->Color && other->Style->Size == first->Style->Size &&
               other->Style->Unit == first->Style->Unit && other->Style->NudgeX == 0 && other->Style->NudgeY == 0;
    };
    uint32_t k = i + 1;
    while (character(k) != nullptr && character(k)->IsPlainDigits() && sameLook(character(k))) {
        ++k;
    }
    const CMlCharacter* point = character(k);
    if (point == nullptr || point->Text != "." || point->WideText != 0 || point->Padding != 0 || !sameLook(point) ||
        first->Style->NudgeX != 0 || first->Style->NudgeY != 0) {
        return i;
    }
    uint32_t last = k + 1;
    while (character(last) != nullptr && character(last)->IsPlainDigits() && sameLook(character(last))) {
        ++last;
    }
    return last == k + 1 ? i : last;
}

uint32_t CMlTemplate::CutNumberEnd(uint32_t i, uint32_t begin, uint32_t end) const {
    const auto character = [this, end](uint32_t k) { return CharacterChild(k, end); };
    const auto plainPoint = [](const CMlCharacter* c) {
        return c != nullptr && c->Text == "." && c->WideText == 0 && c->Padding == 0 && c->Style->NudgeX == 0 &&
               c->Style->NudgeY == 0;
    };
    const CMlCharacter* first = character(i);
    const bool fromPoint = i == begin && begin > 0 && plainPoint(first);
    const uint32_t digitsFrom = fromPoint ? i + 1 : i;
    const CMlCharacter* digit = character(digitsFrom);
    if (digit == nullptr || !digit->IsPlainDigits() || digit->Style->NudgeX != 0 || digit->Style->NudgeY != 0) {
        return i;
    }
    const auto sameLook = [&](const CMlCharacter* other) {
        return other->Style->Color == digit->Style->Color && other->Style->Size == digit->Style->Size &&
               other->Style->Unit == digit->Style->Unit && other->Style->NudgeX == 0 && other->Style->NudgeY == 0;
    };
    if (fromPoint && !sameLook(first)) {
        return i;
    }
    uint32_t k = digitsFrom + 1;
    while (character(k) != nullptr && character(k)->IsPlainDigits() && sameLook(character(k))) {
        ++k;
    }
    if (fromPoint) {
        return k;
    }
    // Digits the part's end cuts from their point.
    const CMlCharacter* point = k == end ? CharacterChild(k) : nullptr;
    return k > i + 1 && plainPoint(point) && sameLook(point) ? k : i;
}

uint32_t CMlTemplate::TextRunEnd(uint32_t i, std::string& text, bool& onlyLetters, uint32_t end,
                                 const CMlBase** look) const {
    CMlBase* const* children = Data();
    const uint32_t limit = std::min(end, childCount_);
    // A word space is a blank of the text that it opens or ends in the text style.
    const auto isWordSpace = [&](uint32_t k) { return k < limit && IsWordSpace(children[k]); };
    if (isWordSpace(i)) {
        const CMlBase* inner = nullptr;
        const uint32_t after = TextRunEnd(i + 1, text, onlyLetters, end, &inner);
        if (after == i + 1 || inner->Style->StyleIndex != kMlTextStyleId) {
            return i;
        }
        text.insert(0, 1, ' ');
        onlyLetters = false;
        if (look != nullptr) {
            *look = inner;
        }
        return after;
    }
    const auto character = [children, limit](uint32_t k) {
        return k < limit && children[k]->Kind == MlKindCharacter ? static_cast<const CMlCharacter*>(children[k])
                                                                  : nullptr;
    };
    const auto textCode = [&](uint32_t k) {
        return k < limit && IsTextCharacterOfCode(children[k]) ? static_cast<const CMlUnicode*>(children[k]) : nullptr;
    };
    // Characters beyond the code page (a quotation mark, "ề") and signs in a font of their own ("(") may open
    // the text; its look is that of its first character of text.
    const auto fontOfItsOwn = [](const CMlCharacter* c) {
        const CMlAttribute& b = *c->Style;
        return c->WideText == 0 && c->Padding == 0 && b.Set != 0 && b.StyleIndex == -1 && b.FontIndex >= 0 &&
               (b.StyleFlags == 0 || b.StyleFlags == 1);
    };
    // Each child is asked once whether it is text.
    uint32_t firstAt = i;
    const CMlCharacter* first = character(firstAt);
    bool firstIsText = first != nullptr && first->IsTextStyle();
    while (textCode(firstAt) != nullptr || (first != nullptr && !firstIsText && fontOfItsOwn(first))) {
        ++firstAt;
        first = character(firstAt);
        firstIsText = first != nullptr && first->IsTextStyle();
    }
    // Characters of the double-byte code page in the text style are text of their own script ("日本語").
    const auto wideText = [](const CMlCharacter* c) {
        return c != nullptr && c->WideText == 1 && c->Padding == 0 && c->Style->Set != 0 &&
               c->Style->StyleIndex == kMlTextStyleId;
    };
    const bool opens = first != nullptr && (firstIsText || wideText(first));
    // Characters given by their code point in the text style are text without a character beside them.
    const CMlUnicode* firstCode = textCode(i);
    if (!opens && (firstCode == nullptr || firstCode->Style->StyleIndex != kMlTextStyleId)) {
        return i;
    }
    const CMlBase& lead = opens ? static_cast<const CMlBase&>(*first) : *firstCode;
    // A character after the first continues the text in its font, size and colour (a number in it, "1.5", is
    // text too); its style bits may differ by the kind of its first character.
    const auto continues = [&](const CMlCharacter* other) {
        if (other == nullptr || (other->WideText != 0 && !wideText(other)) ||
            (other->Padding >= 4 && other->Padding <= 6)) {
            return false;
        }
        if (other->IsTextStyle() || wideText(other)) {
            if (lead.Style->StyleFlags != 1 && other->Style->StyleFlags != 1) {
                return *lead.Style == *other->Style;
            }
            // Upright either way: a kind may mark the text style's letters plain and leave its signs unmarked.
            CMlAttribute a = *lead.Style;
            CMlAttribute b = *other->Style;
            for (CMlAttribute* s : {&a, &b}) {
                if (s->StyleFlags == 1) {
                    s->StyleFlags = 0;
                }
            }
            return a == b;
        }
        const CMlAttribute& a = *lead.Style;
        const CMlAttribute& b = *other->Style;
        return a.StyleIndex == -1 && b.Set != 0 && b.StyleIndex == -1 && b.FontIndex == a.FontIndex &&
               (b.StyleFlags == 0 || b.StyleFlags == 1) && b.Size == a.Size && b.Unit == a.Unit &&
               b.Color == a.Color && b.ColorId == a.ColorId && b.NudgeX == a.NudgeX && b.NudgeY == a.NudgeY;
    };
    // A character given by its code point continues the text in its size and colour, upright in a font of its
    // own or in the text's style: the window draws such a character from the text's face, which is then the font
    // it names, whatever the letters beside it name.
    const auto codeContinues = [&](const CMlUnicode* other) {
        if (other == nullptr) {
            return false;
        }
        const CMlAttribute& a = *lead.Style;
        const CMlAttribute& b = *other->Style;
        const bool sameStyle = a.StyleIndex == kMlTextStyleId ? b.StyleIndex == kMlTextStyleId
                                                              : b.StyleIndex == -1 && b.FontIndex >= 0;
        return sameStyle && (b.StyleFlags == 0 || b.StyleFlags == 1 || b.StyleFlags == a.StyleFlags) &&
               b.Size == a.Size && b.Unit == a.Unit && b.Color == a.Color && b.ColorId == a.ColorId &&
               b.NudgeX == a.NudgeX && b.NudgeY == a.NudgeY;
    };
    const auto appendText = [&text](const CMlCharacter& character) {
        const std::string& bytes = character.Text;
        if (character.WideText == 1) {
            text += DoubleByteTextToUtf8(bytes);
            return;
        }
        for (const char c : bytes) {
            const auto byte = static_cast<unsigned char>(c);
            if (byte != 0 && byte < 0x80) {
                text += c;  // ASCII as it stands
                continue;
            }
            const uint32_t code = Cp1252ToUnicode(byte);
            AppendUtf8(text, code != 0 ? code : 0xFFFD);
        }
    };
    text.clear();
    uint32_t next = i;
    if (opens) {
        for (uint32_t k = i; k < firstAt; ++k) {
            if (const CMlUnicode* code = textCode(k); code != nullptr && codeContinues(code)) {
                AppendUtf8(text, code->Code);
            } else if (const CMlCharacter* sign = character(k); sign != nullptr && continues(sign)) {
                appendText(*sign);
            } else {
                return i;
            }
        }
        appendText(*first);
        next = firstAt + 1;
    }
    for (;;) {
        if (const CMlCharacter* other = character(next); other != nullptr && continues(other)) {
            appendText(*other);
            ++next;
        } else if (codeContinues(textCode(next))) {
            AppendUtf8(text, textCode(next)->Code);
            ++next;
        } else if (isWordSpace(next) && (continues(character(next + 1)) || codeContinues(textCode(next + 1)))) {
            // A word space between two pieces of text is a blank of the text.
            text += ' ';
            ++next;
        } else {
            break;
        }
    }
    if (lead.Style->StyleIndex == kMlTextStyleId && isWordSpace(next)) {
        text += ' ';
        ++next;
    }
    onlyLetters = std::all_of(text.begin(), text.end(), [](char c) { return MlIsAsciiLetter(c); });
    if (look != nullptr) {
        *look = &lead;
    }
    return next;
}

std::string CMlTemplate::ChildrenQxf(const MlConvertOptions& options) {
    std::string text;
    AppendChildrenQxf(text, options);
    return text;
}

void CMlTemplate::AppendChildrenQxf(std::string& out, const MlConvertOptions& options) {
    const CMlBase* previous = nullptr;
    const std::span<CMlBase* const> children = Children();
    for (size_t i = 0; i < children.size(); ++i) {
        CMlBase* child = children[i];
        FetchAhead(child);
        TellNextInRow(children, i);
        if (IsFunctionNameElement(previous) && IsFunctionNameElement(child)) {
            // The target's thin space (an older one may know it by another kind).
            const int32_t gap = CMlSpace::FindLatexSpace("\\,", options.Platform, options.TargetVersion);
            if (gap != -1) {
                out += "\\SP(" + MlFormatInt(gap) + ")";
            }
        }
        child->AppendQxf(out, options);
        previous = child;
    }
}

void CMlTemplate::AppendRowQxf(std::string& out, const MlConvertOptions& options) {
    if (childCount_ == 1 && Data()[0]->Kind == MlKindBox) {
        AppendChildrenQxf(out, options);
        return;
    }
    out += "\\B{";
    AppendChildrenQxf(out, options);
    out += '}';
}

std::string CMlTemplate::GenerateQxf(const MlConvertOptions& options) {
    std::string text;
    AppendRowQxf(text, options);
    return text;
}

void CMlTemplate::ApplyScriptSize(int32_t& level, double& scriptSize, const std::string& scriptUnit,
                                  double& scriptScriptSize, const std::string& scriptScriptUnit) {
    for (CMlBase* child : Children()) {
        FetchAhead(child);
        child->ApplyScriptSize(level, scriptSize, scriptUnit, scriptScriptSize, scriptScriptUnit);
    }
}

void CMlTemplate::AppendChildrenLatex(std::string& out, const MlLatexOptions& options, uint32_t begin,
                                      uint32_t end) {
    const std::span<CMlBase* const> children = Children();
    const uint32_t limit = std::min(end, childCount_);
    for (size_t i = begin; i < limit; ++i) {
        CMlBase* child = children[i];
        FetchAhead(child);
        if (MayOpenText(child)) {
            // Text with more than letters (a hyphen, a point, a blank, a digit, an apostrophe) is one text group,
            // as it was typed: "\text{non-residue}", never a minus sign between two words.
            std::string text;
            bool onlyLetters = true;
            if (const uint32_t runEnd = TextRunEnd(static_cast<uint32_t>(i), text, onlyLetters, limit);
                runEnd != i && !onlyLetters) {
                // The run's colour, size and nudges are its first character's (a phantom's white keeps it out of
                // sight).
                MlAppendLatex(out, CMlCharacter::LatexTextInLook(*child, text, options));
                i = runEnd - 1;
                continue;
            }
        }
        if (child->Kind == MlKindCharacter) {
            static_cast<CMlCharacter*>(child)->SetWordNeighbours(i > 0 ? children[i - 1] : nullptr,
                                                                 i + 1 < children.size() ? children[i + 1] : nullptr);
        }
        if (IsSpaceWritten(child, "\\,") && i > begin && i + 1 < limit && IsFunctionNameElement(children[i - 1]) &&
            IsFunctionNameElement(children[i + 1])) {
            continue;  // TeX puts its thin space between two operators itself: "\ln\tan x"
        }
        if (const ModForm mod = child->Kind == MlKindSpace ? ModFormAt(children, static_cast<uint32_t>(i), limit)
                                                           : ModForm();
            mod.Form != ModForm::kNone) {
            if (AppendModLatex(out, *this, children, options, mod, static_cast<uint32_t>(i), limit)) {
                i = mod.Last;
                continue;
            }
        }
        if (i + 1 < limit && children[i + 1]->Kind == MlKindOther && MlIsNegatingMark(*children[i + 1]) &&
            MlTakesNegatingMark(*child)) {
            // The slash through the character: "\not R", as TeX reads it.
            MlAppendLatex(out, "\\not");
            child->AppendLatex(out, options);
            ++i;
            continue;
        }
        child->AppendLatex(out, options);
    }
}


std::string CMlTemplate::GenerateLatex(const MlLatexOptions& options) {
    std::string text;
    AppendChildrenLatex(text, options);
    return text;
}

std::string CMlTemplate::GenerateChildrenLatex(uint32_t begin, uint32_t end, const MlLatexOptions& options) {
    std::string text;
    AppendChildrenLatex(text, options, begin, end);
    return text;
}

namespace {

// White content (a pasted phantom) where the colour around it is another: AsciiMath's colour form keeps it
// invisible in its room.
bool IsWhiteHere(const CMlBase& element) {
    if (element.Style->Set == 0 || element.Style->Color != 0xFFFFFF) {
        return false;
    }
    bool colorDiffers = false, sizeDiffers = false, styleDiffers = false;
    element.DiffInheritedStyle(colorDiffers, sizeDiffers, styleDiffers, false);
    return colorDiffers;
}

}  // namespace

void CMlTemplate::AppendChildrenAsciiMath(std::string& out, const MlAsciiMathOptions& options) {
    const std::span<CMlBase* const> children = Children();
    bool white = false;
    size_t previousAt = out.size();
    for (size_t i = 0; i < children.size(); ++i) {
        FetchAhead(children[i]);
        if (MayOpenText(children[i])) {
            // A run of text (a hyphen, a point, a blank, an apostrophe in it) is one quoted text, as the other
            // notations write it.
            std::string text;
            bool onlyLetters = true;
            const auto limit = static_cast<uint32_t>(children.size());
            if (const uint32_t runEnd = TextRunEnd(static_cast<uint32_t>(i), text, onlyLetters, limit);
                runEnd != i && (!onlyLetters || runEnd > i + 1)) {
                if (IsWhiteHere(*children[i]) != white) {
                    white = !white;
                    out += white ? " color(white)(" : ")";
                }
                previousAt = out.size();
                out += CMlCharacter::AsciiMathTextOfUtf8(text);
                i = runEnd - 1;
                continue;
            }
        }
        const size_t at = out.size();
        TellNextInRow(children, i);
        if (IsWhiteHere(*children[i]) != white) {
            white = !white;
            out += white ? " color(white)(" : ")";
        }
        children[i]->AppendAsciiMath(out, options);
        // After a function word AsciiMath takes one expression as the word's argument: a child it would read
        // otherwise (a script or a fraction sign after its first part) stands in the invisible brackets.
        size_t childAt = at;
        // A function word is a character, the base of a script, or the last word of what stands before (the body
        // of a sum: "sum_a sin").
        if (i > 0) {
            switch (MlAsciiMathNeedsArgumentGroup(std::string_view(out).substr(previousAt, at - previousAt),
                                                  std::string_view(out).substr(at))) {
                case MlAsciiMathGroup::Next:
                    out += MlAsciiMathInvisibleClose(std::string_view(out).substr(at));
                    out.insert(at, "{:");
                    break;
                case MlAsciiMathGroup::Word:
                    // Only a script or a fraction later in the row may take the group as its base.
                    if (std::none_of(children.begin() + static_cast<std::ptrdiff_t>(i) + 1, children.end(),
                                     [](const CMlBase* child) {
                                         return child->Kind == MlKindScript || child->Kind == MlKindMultiScript ||
                                                child->Kind == MlKindFraction;
                                     })) {
                        break;
                    }
                    out.insert(at, ":}");
                    out.insert(previousAt, "{:");
                    childAt = at + 4;
                    break;
                case MlAsciiMathGroup::None: break;
            }
        }
        // Two children must not read as one name where they meet, nor as one number unless both are characters,
        // whose digits the other notations join into one number too. A full stop that follows no digit is a sign
        // of its own there, never a number's decimal point: before a digit it stands apart (". 2"; AsciiMath reads
        // ".2" as one number).
        const bool characters =
            i > 0 && children[i - 1]->Kind == MlKindCharacter && children[i]->Kind == MlKindCharacter;
        const bool loneStop = characters && childAt > 0 && childAt < out.size() && out[childAt - 1] == '.' &&
                              (childAt < 2 || !MlIsAsciiDigit(out[childAt - 2])) && MlIsAsciiDigit(out[childAt]);
        MlJoinAsciiMathAt(out, childAt, !characters || loneStop);
        previousAt = childAt;
    }
    if (white) {
        out += ")";
    }
}

std::string CMlTemplate::GenerateAsciiMath(const MlAsciiMathOptions& options) {
    std::string text;
    AppendChildrenAsciiMath(text, options);
    return text;
}

std::string CMlTemplate::GenerateWolframAlpha(const MlAsciiMathOptions& options) {
    std::string text;
    for (CMlBase* child : Children()) {
        FetchAhead(child);
        text += child->GenerateWolframAlpha(options);
    }
    return text;
}

void CMlTemplate::AppendChildrenSpeech(std::string& out, size_t start, const MlMathSpeechOptions& options) {
    int32_t previous = 0;
    for (CMlBase* child : Children()) {
        FetchAhead(child);
        if (child->Kind == MlKindCharacter) {
            int32_t kind = 0;
            const std::string words = child->GenerateMathSpeechWithKind(options, kind);
            if (words.empty()) {
                continue;
            }
            if (out.size() != start && !((options.ReadByWord == 1 && previous == 2 && kind == 2) ||
                                         (options.ReadByWholeNumber == 1 && previous == 1 && kind == 1))) {
                out += ' ';
            }
            out += words;
            previous = kind;
        } else {
            previous = 0;
            child->AppendMathSpeech(out, start, options);
        }
    }
}

std::string CMlTemplate::GenerateMathSpeech(const MlMathSpeechOptions& options) {
    std::string result;
    AppendChildrenSpeech(result, 0, options);
    return result;
}

double CMlTemplate::SignRatio(const CMlPreference& preference, int32_t level) const {
    return DrawsSignAtSymbolSize()
               ? preference.SignRatioAtScriptLevel(level, dynamic_cast<const CMlIntegral*>(this) != nullptr)
               : 0.0;
}

void CMlTemplate::SetColor(uint32_t color, int32_t colorId, uint8_t force) {
    // The template's own marks (a fence, a radical sign, an accent, an integral sign) take the colour with its
    // content.
    CMlBase::SetColor(color, colorId, force);
    for (CMlBase* child : Children()) {
        child->SetColor(color, colorId, force);
    }
}

void CMlTemplate::ResetStyle() {
    for (CMlBase* child : Children()) {
        child->ResetStyle();
    }
}

// ---------------------------------------------------------------------------------------------------------------
// CMlTopEquation

bool CMlTopEquation::GenerateMathML(CMlXMLDocument& document, const CMlXMLElement& parent, uint8_t,
                                    uint8_t, const MlMathMLOptions& options) {
    CMlXMLElement mstyle = document.CreateElement("mstyle");
    parent.AppendChild(mstyle);
    if (Style->StyleFlags != 0 && options.MinimizeAttr == 0) {
        const std::string variant = GetStyleString();
        if (!variant.empty()) {
            mstyle.SetAttribute("mathvariant", variant);
        }
    }
    if (options.MinimizeAttr == 0) {
        mstyle.SetAttribute("mathsize", GetSizeString());
    }
    if (Style->Color != 0) {
        mstyle.SetAttribute("mathcolor", GetColorString());
    }
    return CMlTemplate::GenerateMathML(document, mstyle, 0, 0, options);
}

void CMlTopEquation::ApplyScriptSize(int32_t& level, double& scriptSize, const std::string& scriptUnit,
                                     double& scriptScriptSize, const std::string& scriptScriptUnit) {
    scriptSize_ = scriptSize;
    scriptUnit_ = scriptUnit;
    scriptScriptSize_ = scriptScriptSize;
    scriptScriptUnit_ = scriptScriptUnit;
    CMlTemplate::ApplyScriptSize(level, scriptSize, scriptUnit, scriptScriptSize, scriptScriptUnit);
}

bool CMlTopEquation::GetScriptSize(int32_t level, double& size, std::string& unit) const {
    size = level <= 2 ? scriptSize_ : scriptScriptSize_;
    unit = level <= 2 ? scriptUnit_ : scriptScriptUnit_;
    return size > 0.0;
}

std::string CMlTopEquation::GenerateQxf(const MlConvertOptions& options) {
    std::string out;
    AppendQxf(out, options);
    return out;
}

void CMlTopEquation::AppendQxf(std::string& out, const MlConvertOptions& options) {
    const auto& children = Children();
    // The editor reads one element after "\CONTENT": the body stays unwrapped only when it is exactly one row or
    // one multi-line element. The body is written straight into `out`: an equation's text of megabytes is built
    // once instead of being copied into the block and out of it again.
    const bool single = children.size() == 1 &&
                        (children[0]->Kind == MlKindBox || children[0]->Kind == MlKindMultiLine);
    const bool wrapped = !children.empty() && !single;
    out += "\\CONTENT\n{\n";
    if (wrapped) {
        out += "\\B{";
    }
    AppendChildrenQxf(out, options);
    if (wrapped) {
        out += '}';
    }
    out += "\n}\n";
}

std::string CMlTopEquation::GenerateLatex(const MlLatexOptions& options) {
    return CMlTemplate::GenerateLatex(options);
}

std::string CMlTopEquation::GenerateAsciiMath(const MlAsciiMathOptions& options) {
    std::string text = CMlTemplate::GenerateAsciiMath(options);
    MlAsciiMathKeepListsApart(text);
    return text;
}

std::string CMlTopEquation::GenerateWolframAlpha(const MlAsciiMathOptions& options) {
    return CMlTemplate::GenerateWolframAlpha(options);
}

std::string CMlTopEquation::GenerateMathSpeech(const MlMathSpeechOptions& options) {
    std::string result;
    for (CMlBase* child : Children()) {
        FetchAhead(child);
        child->AppendMathSpeech(result, 0, options);
    }
    if (options.AllEndClause == 0) {
        while (!result.empty() && result.back() == ',') {
            result.pop_back();
        }
        return result;
    }
    if (options.EndClause != 0) {
        return result;
    }
    const size_t pos = result.rfind("end");
    if (pos == std::string::npos || pos < 2 || result[pos - 1] != ' ' || result.size() <= pos + 4) {
        return result;
    }
    const std::string separator = GetSpeechSeparator(options);
    if (result[pos + 3] != separator[0]) {
        return result;
    }
    if (result.find(' ', pos + 4) != std::string::npos) {
        return result;
    }
    return result.substr(0, pos - 1);
}
