#include "convert/tree/ml_base.h"

#include "convert/tree/ml_latex_plain.h"

#include "convert/tree/ml_vocab_unicode.h"
#include "convert/tree/ml_vocab_words.h"

#include <array>
#include <cmath>
#include <mutex>
#include <iterator>
#include <cctype>
#include <set>
#include <string_view>
#include <utility>

#include "convert/tree/ml_asciimath_names.h"
#include "convert/tree/ml_context.h"
#include "convert/tree/ml_error.h"
#include "convert/tree/ml_format.h"
#include "convert/tree/ml_preference.h"
#include "convert/tree/ml_row_text.h"
#include "convert/tree/ml_template.h"
#include "convert/tree/ml_tmpl2_support.h"
#include "convert/tree/ml_tree_storage.h"
#include "convert/tree/ml_vocab_symbols.h"
#include "convert/tree/ml_vocab_unicode.h"
#include "foundation/node_pool.h"

// ---------------------------------------------------------------------------------------------------------------
// Allocation

static_assert(sizeof(CMlBase) == 32);

const CMlAttribute MlElementStyle::kNeutral{};

CMlBase::CMlBase() {
    if (MlTreeStorage::CurrentHolds(this)) {
        state_ = kStored;
    }
}

MlTreeStorage* CMlBase::StorageOf() const { return IsStored() ? MlTreeStorage::OfElement(this) : nullptr; }

CMlBase::~CMlBase() {
    // A record in a tree storage goes with the storage.
    if (state_ == kOwnStyle) {
        delete Style.record_;
    }
}

CMlAttribute& CMlBase::EditStyle() {
    if ((state_ & kOwnStyle) == 0) {
        const CMlAttribute& shared = *Style.record_;
        if (IsStored()) {
            void* block = MlTreeStorage::OfElement(this)->Allocate(sizeof(CMlAttribute));
            if (block == nullptr) {
                throw std::bad_alloc();
            }
            Style.record_ = new (block) CMlAttribute(shared);
        } else {
            Style.record_ = new CMlAttribute(shared);
        }
        state_ |= kOwnStyle;
    }
    return *Style.record_;
}

void CMlBase::SetStyle(const CMlAttribute& record) {
    if (!IsStored()) {
        EditStyle() = record;
        return;
    }
    // An own record left behind lies in the storage and goes with it.
    Style.record_ = const_cast<CMlAttribute*>(MlTreeStorage::OfElement(this)->Share(record));
    state_ &= static_cast<uint8_t>(~kOwnStyle);
}

void CMlBase::AdoptIntoStorage() {
    if (!IsStored()) {
        return;
    }
    MlTreeStorage::OfElement(this)->Adopt(this);
}

void* CMlBase::operator new(size_t size) {
    void* block = MlAllocateTreeBlock(size);
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    return block;
}

void* CMlBase::operator new(size_t size, const std::nothrow_t&) noexcept {
    return MlAllocateTreeBlock(size);
}

void CMlBase::operator delete(CMlBase* element, std::destroying_delete_t) noexcept {
    const bool stored = element->IsStored();
    element->~CMlBase();
    if (stored) {
        MlTreeStorage::MarkGone(element);
    } else {
        NodeFree(element);
    }
}

void CMlBase::operator delete(void* block) noexcept {
    // The constructor did not finish, so the element may not know yet where it lies.
    if (MlTreeStorage::Holding(block) != nullptr) {
        MlTreeStorage::MarkGone(block);
    } else {
        NodeFree(block);
    }
}

void CMlBase::operator delete(void* block, const std::nothrow_t&) noexcept { operator delete(block); }

// ---------------------------------------------------------------------------------------------------------------
// Style record

const std::string* MlStyleText::Intern(std::string_view text) {
    if (text.empty()) {
        return nullptr;
    }
    // The texts this thread interned last, by their length and end bytes: each document's style records name the
    // same few fonts again, which are then found without the lock and the search of every text.
    thread_local std::array<const std::string*, 64> recent{};
    const size_t slot = (text.size() * 31 + static_cast<unsigned char>(text.front()) * 7 +
                         static_cast<unsigned char>(text.back())) %
                        recent.size();
    if (const std::string* known = recent[slot]; known != nullptr && *known == text) {
        return known;
    }
    // Never destroyed: style records in static objects may outlive it otherwise.
    static auto* const texts = new std::set<std::string, std::less<>>();
    static std::mutex mutex;
    const std::lock_guard<std::mutex> lock(mutex);
    auto it = texts->find(text);
    if (it == texts->end()) {
        it = texts->emplace(text).first;
    }
    recent[slot] = &*it;
    return &*it;
}

bool CMlAttribute::operator==(const CMlAttribute& other) const {
    const bool bitsEqual = StyleFlags == other.StyleFlags || StyleFlags == -1 || other.StyleFlags == -1;
    if (StyleIndex == other.StyleIndex && Color == other.Color && ColorId == other.ColorId && Unit == other.Unit &&
        Size == other.Size && bitsEqual && FontName == other.FontName && FontIndex == other.FontIndex) {
        return true;
    }
    return StyleFlags == 4 && other.StyleFlags == 0 && other.FontName == FontName.str() + " Italic" &&
           FontIndex == other.FontIndex;
}

bool CMlAttribute::IsCompatible(const CMlAttribute& other) const {
    return Color == other.Color && (Size == other.Size || Size == -1.0) &&
           (StyleFlags == other.StyleFlags || StyleFlags == -1) && StyleIndex != 33 && StyleIndex != 34 &&
           StyleIndex != 35;
}

double MlGetLatexUnitFactor(const std::string& unit) {
    // One table for the writer and the reader: a point is 50 units, so an inch is 72.27 points.
    constexpr double kPerPoint = 50.0;
    constexpr double kPerInch = kPerPoint * 72.27;
    constexpr double kPerCm = kPerInch / 2.54;
    if (unit == "em") return kMlNudgeUnitsPerEm;
    if (unit == "ex") return kMlNudgeUnitsPerEx;
    if (unit == "pt") return kPerPoint;
    if (unit == "in") return kPerInch;
    if (unit == "cm") return kPerCm;
    if (unit == "mm") return kPerCm / 10.0;
    if (unit == "pc") return kPerPoint * 12.0;
    return 1.0;
}

// ---------------------------------------------------------------------------------------------------------------
// Default slots

bool CMlBase::GenerateMathML(CMlXMLDocument&, const CMlXMLElement&, uint8_t, uint8_t, const MlMathMLOptions&) {
    return true;
}

std::string CMlBase::GenerateQxf(const MlConvertOptions&) { return std::string(); }

void CMlBase::ApplyScriptSize(int32_t& level, double& scriptSize, const std::string& scriptUnit,
                              double& scriptScriptSize, const std::string& scriptScriptUnit) {
    if (level == 1 || Style->Set == 0 || Style->Size != -1.0) {
        return;
    }
    if (level == 2) {
        EditStyle().Size = scriptSize;
        EditStyle().Unit = scriptUnit;
    } else {
        EditStyle().Size = scriptScriptSize;
        EditStyle().Unit = scriptScriptUnit;
    }
}

std::string CMlBase::GenerateLatex(const MlLatexOptions&) { return std::string(); }
void CMlBase::AppendLatex(std::string& out, const MlLatexOptions& options) {
    const size_t start = out.size();
    WriteLatex(out, options);
    MlJoinLatexAt(out, start);
}
std::string CMlBase::GenerateAsciiMath(const MlAsciiMathOptions&) { return std::string(); }
std::string CMlBase::GenerateWolframAlpha(const MlAsciiMathOptions&) { return std::string(); }
std::string CMlBase::GenerateMathSpeech(const MlMathSpeechOptions&) { return std::string(); }

void CMlBase::AppendMathSpeech(std::string& out, size_t start, const MlMathSpeechOptions& options) {
    const size_t before = out.size();
    if (before != start) {
        out += ' ';
    }
    const size_t own = out.size();
    WriteMathSpeech(out, options);
    if (out.size() == own) {
        // The element says nothing, and no blank goes before nothing.
        out.resize(before);
    }
}

void CMlBase::SetColor(uint32_t color, int32_t colorId, uint8_t force) {
    if (force == 0) {
        return;
    }
    EditStyle().Set = 1;
    EditStyle().Color = color;
    EditStyle().ColorId = colorId;
}

void CMlBase::ResetStyle() {
    if (Style->StyleFlags == -1 && !(Style->Set == 1 && Style->StyleIndex == kMlTextStyleId)) {
        EditStyle().StyleFlags = 0;
    }
}

std::string CMlBase::GenerateMathSpeechWithKind(const MlMathSpeechOptions& options, int32_t& kind) {
    kind = 0;
    return GenerateMathSpeech(options);
}

// ---------------------------------------------------------------------------------------------------------------
// Inherited style

const CMlAttribute* CMlBase::FindSetAncestor() const {
    // The depth of a tree is bounded by its readers; the walk only follows parent links upward.
    for (const CMlBase* p = Parent; p != nullptr; p = p->Parent) {
        if (p->Style->Set != 0) {
            return p->Style.get();
        }
    }
    return nullptr;
}

CMlAttribute CMlBase::GetInheritedAttribute() const {
    const CMlAttribute* found = FindSetAncestor();
    return found != nullptr ? *found : CMlAttribute();
}

CMlAttribute CMlBase::GetScaledInheritedAttribute(double factor) const {
    CMlAttribute copy = GetInheritedAttribute();
    if (copy.Size > 0.0) {
        copy.Size *= factor;
    }
    return copy;
}

int32_t CMlBase::PlaceLevel() const {
    int32_t level = 1;
    for (const CMlBase* child = this; child->Parent != nullptr; child = child->Parent) {
        const CMlTemplate* parent = child->Parent->AsTemplate();
        if (parent != nullptr && parent->DrawsChildSmaller(child)) {
            ++level;
        }
    }
    return level;
}

double CMlBase::GivenSizeOfSign() const {
    const CMlTemplate* parts = AsTemplate();
    if (parts == nullptr || !parts->DrawsSignAtSymbolSize()) {
        return Style->Size;
    }
    const double ratio = parts->SignRatio(CMlPreference::ReadersSizes(), PlaceLevel());
    return ratio > 0.0 ? std::round(Style->Size / ratio * 10.0) / 10.0 : Style->Size;
}

bool CMlBase::WritesOwnSize() const {
    // Each ancestor with a slot drawn smaller below it asks the same of its own ancestor: the chain is as long as
    // the scripts are deep, and a chain deeper than this is taken as asking nothing.
    thread_local int32_t t_depth = 0;
    constexpr int32_t kDeepest = 64;
    if (t_depth >= kDeepest) {
        return false;
    }
    ++t_depth;
    bool colorDiffers = false, sizeDiffers = false, styleDiffers = false;
    DiffInheritedStyle(colorDiffers, sizeDiffers, styleDiffers, true);
    --t_depth;
    return sizeDiffers;
}

namespace {

// The part of the record an element inherits that DiffInheritedStyle compares its own with.
struct InheritedLook {
    double Size = -1.0;
    MlStyleText Unit;
    uint32_t Color = 0;
    int32_t StyleFlags = -1;
    int32_t StyleIndex = -1;
    bool Turned = false;  // the size was turned through a ratio of the window's sizes
};

}  // namespace

// The size `found`, whose sign stands at the symbol size of its place, gives an element below it: `given`, the size
// it gives what it holds, but with the TeX kinds, where the element stands in a slot drawn smaller (the limits of a
// big operator or an integral whose size is written), that size in the ratio of the window's sizes of the two
// levels, as a size asked for it reads back. Rare: kept out of the common walk.
[[gnu::noinline]] double CMlBase::InheritedTurnedSize(const CMlBase* found, double given, bool scriptLevels) const {
    if (scriptLevels) {
        return given;
    }
    // The slots drawn smaller between the element and `found`.
    int32_t smaller = 0;
    for (const CMlBase* child = this; child != found; child = child->Parent) {
        const CMlTemplate* parent = child->Parent->AsTemplate();
        if (parent != nullptr && parent->DrawsChildSmaller(child)) {
            ++smaller;
        }
    }
    if (smaller > 0 && found->WritesOwnSize()) {
        const CMlPreference& preference = CMlPreference::ReadersSizes();
        const int32_t at = found->PlaceLevel();
        const double asked = preference.PointsAtScriptLevel(at);
        const double here = preference.PointsAtScriptLevel(at + smaller);
        if (asked > 0.0 && here > 0.0) {
            return given * (here / asked);
        }
    }
    return given;
}

void CMlBase::DiffInheritedStyle(bool& colorDiffers, bool& sizeDiffers, bool& styleDiffers, bool compareStyleIndex,
                                 bool scriptLevels) const {
    colorDiffers = sizeDiffers = styleDiffers = false;
    if (Style->Set == 0) {
        return;
    }
    // One walk to the top: the nearest ancestor with a record of its own, the scripts between the element and it,
    // and the element's script level in the equation. The depth of a tree is bounded by its readers.
    const CMlBase* found = nullptr;
    int32_t crossed = 0;
    int32_t level = 1;
    const CMlBase* top = this;
    if (scriptLevels) {
        for (const CMlBase* child = this; child->Parent != nullptr; child = child->Parent) {
            const CMlTemplate* parent = child->Parent->AsTemplate();
            if (parent != nullptr && parent->HoldsScript(child)) {
                ++level;
                if (found == nullptr) {
                    ++crossed;
                }
            }
            if (found == nullptr && child->Parent->Style->Set != 0) {
                found = child->Parent;
            }
            top = child->Parent;
        }
    } else {
        // The levels and the top matter only to script sizes, or where no ancestor has a record.
        for (const CMlBase* above = Parent; above != nullptr; above = above->Parent) {
            top = above;
            if (above->Style->Set != 0) {
                found = above;
                break;
            }
        }
    }
    InheritedLook inherited;
    if (found != nullptr) {
        const CMlAttribute& record = *found->Style;
        inherited.Size = record.Size;
        inherited.Unit = record.Unit;
        inherited.Color = record.Color;
        inherited.StyleFlags = record.StyleFlags;
        inherited.StyleIndex = record.StyleIndex;
        // A size turned through a ratio of the window's sizes is known to the tenth of a point the files keep.
        if (inherited.Size > 0.0) {
            if (const double given = found->GivenSize(); given != inherited.Size) {
                inherited.Size = InheritedTurnedSize(found, given, scriptLevels);
                inherited.Turned = true;
            }
        }
    } else if (top != this && top->Kind == MlKindTop && top->Style->Size > 0.0) {
        // Outside every element with a style of its own the equation's size holds, which its outermost "mstyle"
        // states: a size equal to it changes nothing.
        inherited.Size = top->Style->Size;
        inherited.Unit = top->Style->Unit;
    }
    if (scriptLevels && crossed > 0) {
        // Inside a script the renderer sets the script size: a size of the element's own that is not it is written,
        // even one equal to the equation's.
        double size = -1.0;
        std::string unit;
        const auto* equation = top->Kind == MlKindTop ? dynamic_cast<const CMlTopEquation*>(top) : nullptr;
        if (equation != nullptr && equation->GetScriptSize(level, size, unit)) {
            inherited.Size = size;
            inherited.Unit = unit;
            inherited.Turned = false;
        } else {
            inherited.Size = -1.0;  // not known: any size of the element's own differs
        }
    }
    colorDiffers = Style->Color != inherited.Color;
    // Points are written with the unit or without it.
    const auto unit = [](const MlStyleText& text) -> std::string_view {
        return text.empty() ? std::string_view("pt") : std::string_view(text.str());
    };
    const double own = GivenSize();
    const bool turned = inherited.Turned || own != Style->Size;
    const bool sameSize = own == inherited.Size || (turned && std::fabs(own - inherited.Size) < 0.05);
    sizeDiffers = own != -1.0 && (!sameSize || unit(Style->Unit) != unit(inherited.Unit));
    styleDiffers = Style->StyleFlags != inherited.StyleFlags ||
                   (compareStyleIndex && Style->StyleIndex != inherited.StyleIndex);
}

// ---------------------------------------------------------------------------------------------------------------
// MathML

CMlXMLElement CMlBase::CreateMathMLRoot(uint8_t contentMarkup, CMlXMLDocument& document,
                                        const CMlXMLElement& parent) {
    if (contentMarkup != 1) {
        return parent;
    }
    CMlXMLElement semantics = document.CreateElement("semantics");
    parent.AppendChild(semantics);
    semantics.AppendChild(document.CreateElement("apply"));
    CMlXMLElement annotation = document.CreateElement("annotation-xml");
    annotation.SetAttribute("encoding", "MathML-Presentation");
    semantics.AppendChild(annotation);
    return annotation;
}

CMlXMLElement CMlBase::GenerateMathMLStyle(uint8_t contentMarkup, CMlXMLDocument& document,
                                           const CMlXMLElement& parent, uint8_t) {
    CMlXMLElement root = CreateMathMLRoot(contentMarkup, document, parent);
    bool colorDiffers = false, sizeDiffers = false, styleDiffers = false;
    DiffInheritedStyle(colorDiffers, sizeDiffers, styleDiffers, false, true);
    if (!colorDiffers && !sizeDiffers) {
        return root;
    }
    CMlXMLElement mstyle = document.CreateElement("mstyle");
    root.AppendChild(mstyle);
    if (colorDiffers && Style->Color != 0) {
        mstyle.SetAttribute("mathcolor", GetColorString());
    }
    if (sizeDiffers && Style->Size > 0.0 && Style->Unit != "%") {
        mstyle.SetAttribute("mathsize", GetSizeString());
    }
    if (styleDiffers && Style->StyleFlags != 0) {
        const std::string variant = GetStyleString();
        if (!variant.empty()) {
            mstyle.SetAttribute("mathvariant", variant);
        }
    }
    return mstyle;
}

std::string CMlBase::GetColorString() const { return MlFormatHexColor(Style->Color & 0xFFFFFFu); }

std::string CMlBase::GetSizeString() const {
    return MlFormatFixed1(GivenSize()) + (Style->Unit.empty() ? std::string("pt") : Style->Unit.str());
}

std::string CMlBase::GetStyleString() const {
    if (Style->StyleFlags < 0) {
        return std::string();
    }
    const bool bold = (Style->StyleFlags & 2) != 0;
    const bool italic = (Style->StyleFlags & 4) != 0;
    return bold && italic ? "bold-italic" : bold ? "bold" : italic ? "italic" : "";
}

std::string CMlBase::GetTokenVariant(bool styleDiffers, bool italicByDefault, bool minimize) const {
    if (Style->Set == 0 || Style->StyleFlags < 0) {
        return std::string();
    }
    std::string variant = GetStyleString();
    if (!italicByDefault) {
        // Numbers, operators, text and names are upright by default: a style of their own (bold digits) is
        // written whether or not attributes are minimised, which leaves out only what the default style gives.
        return styleDiffers && Style->StyleFlags != 0 ? variant : std::string();
    }
    if (variant.empty()) {
        variant = "normal";
    }
    // MathML draws a one-letter identifier italic: an upright or bold letter must say so.
    if (variant == "italic" && (!styleDiffers || minimize)) {
        return std::string();
    }
    return variant;
}

void CMlBase::AppendTextNode(const std::string& text, CMlXMLDocument& document, const CMlXMLElement& parent) {
    if (text == "?") {
        parent.AppendChild(document.CreateTextNode(text));
    } else if (text.compare(0, 2, "#x") == 0) {
        parent.AppendChild(document.CreateTextNode("&" + text + ";"));
    } else {
        parent.AppendChild(document.CreateEntityReference(text));
    }
}

namespace {

// The characters as the text of a generator's text node (see CMlBase::AppendCharacters).
template <class Char>
std::basic_string<Char> MathMLCharacters(std::basic_string_view<Char> text, bool keepBlanks) {
    static constexpr Char kAmpersand[] = {'&', 'a', 'm', 'p', ';'};
    static constexpr Char kNoBreakSpace[] = {'&', '#', 'x', 'A', '0', ';'};
    std::basic_string<Char> out;
    out.reserve(text.size() + 8);
    for (const Char c : text) {
        if (c == Char('&')) {
            out.append(std::begin(kAmpersand), std::end(kAmpersand));
        } else if (keepBlanks && c == Char(' ')) {
            out.append(std::begin(kNoBreakSpace), std::end(kNoBreakSpace));
        } else {
            out.push_back(c);
        }
    }
    return out;
}

}  // namespace

void CMlBase::AppendCharacters(std::string_view text, CMlXMLDocument& document, const CMlXMLElement& parent,
                               bool keepBlanks) {
    parent.AppendChild(document.CreateTextNode(MathMLCharacters(text, keepBlanks)));
}

void CMlBase::AppendCharacters(std::u16string_view text, CMlXMLDocument& document, const CMlXMLElement& parent,
                               bool keepBlanks) {
    parent.AppendChild(document.CreateTextNodeUtf16(MathMLCharacters(text, keepBlanks)));
}

void CMlBase::AppendCodeComment(const std::string& message, int32_t code, CMlXMLDocument& document,
                                const CMlXMLElement& parent) {
    parent.AppendChild(document.CreateComment(message + " : " + MlFormatInt(code)));
}

// ---------------------------------------------------------------------------------------------------------------
// QXF attribute list: [nudge x, nudge y, size index, style index, spacing class, font index, point size,
// style bits, colour id, alignment]

namespace {

bool TargetReadsNudges(const MlConvertOptions& options) {
    return (options.Platform == 0 && options.TargetVersion >= 370) ||
           (options.Platform == 1 && options.TargetVersion >= 570);
}

std::string QxfAttribute(const MlConvertOptions& options, const CMlAttribute& s, int32_t mode, bool sizeFlag,
                         bool fromStyle) {
    const bool mac = options.Platform == 1;
    if (s.Set == 0) {
        return mac && options.TargetVersion < 570 ? "[,,,,,,,,,1]" : "";
    }
    if (s.StyleFlags == 1 && s.ColorId == 0 && s.FontIndex == -1 && s.NudgeX == 0 && s.NudgeY == 0 &&
        s.StyleIndex == -1) {
        return "";
    }
    const bool nudges = (mode == 0 || mode == 2) && TargetReadsNudges(options);
    std::string out = "[";
    if (nudges && s.NudgeX != 0) out += MlFormatInt(s.NudgeX);
    out += ',';
    if (nudges && s.NudgeY != 0) out += MlFormatInt(s.NudgeY);
    out += ",,";
    if (s.StyleIndex != -1) out += MlFormatInt(s.StyleIndex);
    out += ",,";
    if (mode >= 2) {
        out += ",,,";
        out += MlFormatInt(s.ColorId);
        out += ',';
    } else {
        if (s.FontIndex != -1 && (s.StyleIndex == -1 || (s.StyleIndex & 32) == 0)) {
            out += MlFormatInt(s.FontIndex);
        }
        if (sizeFlag) {
            out += ',';
            if (fromStyle || s.Size != -1.0) out += MlFormatG6(s.Size);
            out += ',';
        } else {
            out += ",,";
        }
        if (fromStyle || s.StyleFlags != -1) out += MlFormatInt(s.StyleFlags);
        out += ',';
        // A colour is written whatever the style bits: the editor reads the colour id on its own, and an element
        // coloured without bits of its own (a plain or inherited style) would otherwise lose its colour. Colour 0
        // stands beside bits of the element's own only: with none (the text style names them) it would read back
        // as plain bits.
        if (fromStyle || (s.StyleFlags != 0 && s.StyleFlags != -1) || s.ColorId != 0) out += MlFormatInt(s.ColorId);
        out += ',';
        if (mac) out += '1';
    }
    out += ']';
    return out;
}

}  // namespace

std::string CMlBase::GenerateQxfAttribute(const MlConvertOptions& options, int32_t mode, bool sizeFlag) const {
    return QxfAttribute(options, Style, mode, sizeFlag, false);
}

std::string CMlBase::GenerateQxfAttributeFromStyle(const MlConvertOptions& options, const CMlAttribute& style,
                                                   int32_t mode, bool sizeFlag) {
    return QxfAttribute(options, style, mode, sizeFlag, true);
}

std::string CMlBase::GenerateQxfAttributeOf(const MlConvertOptions& options, const CMlAttribute& style, int32_t mode,
                                            bool sizeFlag) {
    return QxfAttribute(options, style, mode, sizeFlag, false);
}

std::string CMlBase::GenerateQxfAttributeForMac(const MlConvertOptions& options) const {
    return options.Platform == 1 ? GenerateQxfAttribute(options, 2, true) : std::string();
}

std::string CMlBase::WithQxfSpacingClass(std::string attributes, int32_t spacingClass) {
    if (spacingClass < 0) {
        return attributes;
    }
    if (attributes.empty()) {
        attributes = "[,,,,,,,,]";
    }
    // The class stands after the fourth comma; a list of fewer positions is filled up to it.
    size_t at = 1;
    for (int32_t commas = 0; commas < 4; ++commas) {
        const size_t comma = attributes.find(',', at);
        if (comma == std::string::npos) {
            attributes.insert(attributes.size() - 1, static_cast<size_t>(4 - commas), ',');
            at = attributes.size() - 1;
            break;
        }
        at = comma + 1;
    }
    const size_t end = attributes.find_first_of(",]", at);
    attributes.replace(at, end - at, MlFormatInt(spacingClass));
    return attributes;
}

// ---------------------------------------------------------------------------------------------------------------
// LaTeX

namespace {

constexpr uint32_t kMlLatexWhite = 0xFFFFFF;

}  // namespace

bool CMlBase::LatexAttributeAddsNothing(const MlLatexOptions& options) const {
    if (Style->Set == 0) {
        return true;
    }
    bool colorDiffers = false;
    bool sizeDiffers = false;
    bool styleDiffers = false;
    DiffInheritedStyle(colorDiffers, sizeDiffers, styleDiffers, true);
    return !(colorDiffers && ((options.Packages & MlLatexPackageColor) != 0 || Style->Color == kMlLatexWhite)) &&
           !styleDiffers && !sizeDiffers && Style->NudgeX == 0 && Style->NudgeY == 0;
}

void CMlBase::ApplyLatexAttributeAt(std::string& out, size_t start, const MlLatexOptions& options) const {
    if (LatexAttributeAddsNothing(options)) {
        return;
    }
    const std::string text = out.substr(start);
    out.resize(start);
    out += GenerateLatexAttribute(text, options);
}

namespace {

// Whether \mathbf sets all of the text bold: Latin letters and digits alone (a group of them too).
bool LatexIsLettersAndDigits(std::string_view text) {
    bool any = false;
    for (const char c : text) {
        if (MlIsAsciiLetter(c) || (c >= '0' && c <= '9')) {
            any = true;
        } else if (c != '{' && c != '}' && c != ' ') {
            return false;
        }
    }
    return any;
}

// What the text group that is the whole of `text` holds ("\text{...}", "\mbox{...}", "\textrm{...}"); empty where
// the text is anything else.
std::string_view LatexSoleTextGroup(std::string_view text) {
    for (const std::string_view command : {"\\text{", "\\mbox{", "\\textrm{"}) {
        if (!text.starts_with(command) || !text.ends_with('}')) {
            continue;
        }
        int32_t depth = 0;
        for (size_t at = command.size() - 1; at < text.size(); ++at) {
            if (text[at] == '\\') {
                ++at;  // an escaped brace or any control symbol
            } else if (text[at] == '{') {
                ++depth;
            } else if (text[at] == '}' && --depth == 0) {
                return at + 1 == text.size() ? text.substr(command.size(), at - command.size()) : std::string_view();
            }
        }
    }
    return {};
}

}  // namespace

std::string CMlBase::GenerateLatexColor(const std::string& text, const MlLatexOptions& options) const {
    if (Style->Set == 0) {
        return text;
    }
    bool colorDiffers = false, sizeDiffers = false, styleDiffers = false;
    DiffInheritedStyle(colorDiffers, sizeDiffers, styleDiffers, true);
    // KaTeX takes no colour model ("\color[rgb]"): white content (a pasted phantom) is the phantom in the web's
    // copies.
    const bool web = MlLatexIsForWeb(options);
    const bool webPhantom = web && Style->Color == kMlLatexWhite;
    if (colorDiffers && web && !webPhantom) {
        // The web's renderers have their colours at hand. The bare text: the web colour, which KaTeX and MathJax
        // set exactly. MediaWiki, whose checker takes colour names and the rgb model: a name where the colour has
        // one that means it in LaTeX, KaTeX and MathJax alike, else the rgb model below, which MediaWiki and
        // MathJax set and KaTeX refuses.
        static constexpr struct {
            uint32_t Rgb;
            const char* Name;
        } kSharedNames[] = {{0x000000, "black"}, {0xFF0000, "red"},     {0x0000FF, "blue"},
                            {0x00FFFF, "cyan"},  {0xFF00FF, "magenta"}, {0xFFFF00, "yellow"}};
        std::string name;
        if (options.Bare) {
            static constexpr char kHex[] = "0123456789ABCDEF";
            name = "#";
            for (int shift = 20; shift >= 0; shift -= 4) {
                name += kHex[(Style->Color >> shift) & 0xF];
            }
        }
        for (const auto& row : kSharedNames) {
            if (name.empty() && row.Rgb == (Style->Color & 0xFFFFFF)) {
                name = row.Name;
            }
        }
        if (!name.empty()) {
            return "{\\color{" + name + "}{" + text + "}}";
        }
    }
    if (colorDiffers && ((options.Packages & MlLatexPackageColor) != 0 || options.Flavour == 2) && !webPhantom) {
        auto channel = [](uint32_t v) { return MlFormatG6(static_cast<double>(v & 0xFF) / 255.0); };
        return "{\\color[rgb]{" + channel(Style->Color >> 16) + "," + channel(Style->Color >> 8) + "," +
               channel(Style->Color) + "}{" + text + "}}";
    }
    if (colorDiffers && Style->Color == kMlLatexWhite) {
        // White content (a pasted phantom) stays invisible, and keeps its room, where no colour can be written.
        return "\\phantom{" + text + "}";
    }
    if (colorDiffers) {
        // Without the colour package the text is set in black, which the copy says.
        const char* const detail = "colour is written in black";
        MlReportWarning(kMlLatexFormNote, detail);
        return options.WarningComment == 1
                   ? text + CMlBase::MakeLatexComment(kMlLatexFormNote, detail, options.NewLine)
                   : text;
    }
    return text;
}

std::string CMlBase::GenerateLatexAttribute(const std::string& text, const MlLatexOptions& options) const {
    if (Style->Set == 0) {
        return text;
    }
    bool colorDiffers = false, sizeDiffers = false, styleDiffers = false;
    DiffInheritedStyle(colorDiffers, sizeDiffers, styleDiffers, true);
    const bool latexKind = options.Flavour == 0 || options.Flavour == 1;
    std::string r = colorDiffers ? GenerateLatexColor(text, options) : text;

    if (styleDiffers) {
        const int32_t index = Style->StyleIndex;
        // Unset style bits (-1) carry neither bold nor italic.
        const int32_t bits = Style->StyleFlags < 0 ? 0 : Style->StyleFlags;
        const bool bold = (bits & 2) != 0;
        const bool italic = (bits & 4) != 0;
        bool note = false;
        bool uprightGreek = false;
        auto wrap = [&r](std::string_view command) {
            std::string wrapped;
            wrapped.reserve(command.size() + r.size() + 2);
            wrapped.append(command).append(1, '{').append(r).append(1, '}');
            r = std::move(wrapped);
        };
        if (index >= 33 && index <= 37) {
            static const char* const kAlphabets[] = {"\\mathbb", "\\mathcal", "\\mathfrak", "\\mathsf", "\\mathtt"};
            // Plain LaTeX has neither double-struck nor fraktur letters: the alphabet of the packages that have it,
            // with the note that names them.
            note = (index == 33 || index == 35) && !LatexHasAlphabets(options);
            wrap(kAlphabets[index - 33]);
        } else if (index != -1 && (index & 32) != 0) {
            // another alphabet style: nothing to write
        } else if (bold && (italic || !LatexIsLettersAndDigits(text))) {
            // \mathbf makes only Latin letters and digits bold: Greek letters, signs and operators keep their
            // normal face in it. Those take the bold symbol. TeX has no upright small Greek letter: a bold one is
            // set in its bold italic, the window's bold of its italic α, with the note.
            uprightGreek = !italic && Kind == MlKindSymbol &&
                           MlInSymbolSetB(static_cast<const CMlSymbol*>(this)->SymbolId);
            if (MlLatexWritesAmsText(options)) {
                // amsmath's bold symbol keeps the size of where it stands (in a script too), and reads back.
                wrap("\\boldsymbol");
            } else if (latexKind) {
                r = MlPlainLatexBold(r);
            } else {
                wrap("\\mathit");
            }
        } else if (bold) {
            wrap("\\mathbf");
        } else if (const std::string_view inner = LatexSoleTextGroup(text); italic && !inner.empty()) {
            // Text (a letter LaTeX sets in text only, "\text{\'{e}}") is set italic by the text command of its
            // face: \mathit leaves the text inside it upright.
            r = "\\textit{" + std::string(inner) + "}";
            if (colorDiffers) {
                r = GenerateLatexColor(r, options);
            }
        } else if (italic) {
            // A control word is set italic; a word that is already "\mathit{...}" says so itself.
            const bool italicWord = text.starts_with("\\mathit{") && text.find('}') == text.size() - 1;
            // A small Greek letter is italic in TeX's own face ("\alpha"), which no command changes.
            const bool smallGreek =
                Kind == MlKindSymbol && MlInSymbolSetB(static_cast<const CMlSymbol*>(this)->SymbolId);
            if (!text.empty() && text[0] == '\\' && !italicWord && !smallGreek) {
                wrap("\\mathit");
            }
        } else if (!text.empty() && MlIsAsciiLetter(text[0]) && (index & 2) != 0) {
            wrap("\\mathrm");
        }
        if (uprightGreek) {
            r = MlLatexNearestForm("an upright bold small Greek letter", "bold italic", "", options) + r;
        }
        if (note) {
            // The letter the window shows (a capital of the alphabet), else the style's name.
            const uint32_t shown = text.size() == 1 ? MlGetAlphabetCapitalCode(text[0], index) : 0;
            NoteAlphabetPackages(r, shown != 0 ? MlCodePointUtf8(shown)
                                               : std::string(index == 33 ? "The double-struck style"
                                                                         : "The fraktur style"),
                                 r, options);
        }
    }

    return GenerateLatexSizeAndNudges(std::move(r), sizeDiffers, options);
}

std::string CMlBase::LatexSizeCommand() const { return MlCurrentPreference().GetLatexSizeCommand(GivenSize()); }

std::string CMlBase::GenerateLatexSizeAndNudges(std::string r, bool sized, const MlLatexOptions& options) const {
    const bool web = MlLatexIsForWeb(options);
    if (sized) {
        if (web) {
            // The web's renderers take LaTeX's size commands in maths, and have no \mbox. The script and script
            // script sizes (0.7 and 0.5 of the base) are the styles of those names, exact where a size word is
            // only the nearest.
            const double base = MlCurrentPreference().GetLatexBaseSize();
            const double size = GivenSize();
            const char* style = std::abs(size - base * 0.7) < 0.05   ? "\\scriptstyle"
                                : std::abs(size - base * 0.5) < 0.05 ? "\\scriptscriptstyle"
                                                                     : nullptr;
            r = "{" + (style != nullptr ? std::string(style) : LatexSizeCommand()) + " " + r + "}";
        } else {
            r = "\\mbox{" + LatexSizeCommand() + " $" + r + "$}";
        }
    }
    if (web && Style->NudgeY != 0) {
        // The web's renderers share no command that shifts maths up or down (TeX's \raise and \lower, LaTeX's
        // \raisebox): the item stands on the baseline, with the note.
        r = MlLatexNearestForm("A raised or lowered item", "without its shift", "", options) + r;
    } else if (Style->NudgeY != 0) {
        const double v = Style->NudgeY / kMlNudgeUnitsPerEx;
        if (v > 0) {
            r = "\\lower" + MlFormatFixed1(v) + "ex\\hbox{$" + r + "$}";
        } else {
            r = "\\raise" + MlFormatFixed1(-v) + "ex\\hbox{$" + r + "$}";
        }
    }
    if (Style->NudgeX != 0) {
        r = "\\kern" + MlFormatFixed1(Style->NudgeX / kMlNudgeUnitsPerEm) + "em" + r;
    }
    return r;
}

std::string CMlBase::WrapBracket(const std::string& text, int32_t mode) {
    if (mode == 1) return "{" + text + "}";
    if (mode == 2) return "[" + text + "]";
    return std::string();
}

std::string CMlBase::GetLatexPackageNotice(uint32_t packages) {
    static const struct {
        uint32_t bit;
        const char* name;
    } kNames[] = {{1, "AMS-Latex"},    {4, "latexsym"},    {8, "mathabx"},  {16, "txfonts"},
                  {32, "pxfonts"},     {64, "wasysym"},    {128, "MnSymbol"}, {256, "mathdesign"},
                  {512, "eurosym"},    {1024, "textcomp"}, {2048, "fontenc"}};
    if (packages == 0) {
        return std::string();
    }
    std::string names;
    for (const auto& n : kNames) {
        if ((packages & n.bit) != 0) {
            if (!names.empty()) names += ',';
            names += n.name;
        }
    }
    return "  Please use " + names + ".";
}

uint32_t CMlBase::LatexAlphabetPackages() {
    return MlLatexPackageAms | MlLatexPackageTxfonts | MlLatexPackagePxfonts;
}

bool CMlBase::LatexHasAlphabets(const MlLatexOptions& options) {
    const bool latexKind = options.Flavour == 0 || options.Flavour == 1;
    return !latexKind || (options.Packages & LatexAlphabetPackages()) != 0;
}

void CMlBase::NoteAlphabetPackages(std::string& text, const std::string& shown, const std::string& written,
                                   const MlLatexOptions& options) {
    if (MlLatexLoadsPackageOf(LatexAlphabetPackages(), options)) {
        return;
    }
    const std::string message = "For better output";
    const std::string detail = shown + " is written " + written + GetLatexPackageNotice(LatexAlphabetPackages());
    if (options.WarningComment == 1) {
        text += MakeLatexComment(message, detail, options.NewLine);
    }
    MlReportWarning(message, detail);
}

std::string CMlBase::MakeLatexComment(const std::string& first, const std::string& second,
                                      const std::string& third) {
    return "%" + first + ":" + second + third;
}

// ---------------------------------------------------------------------------------------------------------------
// AsciiMath, Wolfram Alpha and speech

std::string CMlBase::WrapParenthesis(const std::string& text) {
    return text.size() >= 2 ? "(" + text + ")" : text;
}

void CMlBase::AppendAsciiMathParenthesised(std::string& out, CMlBase* element, const MlAsciiMathOptions& options) {
    const size_t open = out.size();
    out += '(';
    const size_t start = out.size();
    element->AppendAsciiMath(out, options);
    const bool bare = out.size() - start == 1 && std::isalnum(static_cast<unsigned char>(out[start])) != 0;
    if (bare) {
        out.erase(open, 1);
        MlJoinAsciiMathAt(out, open);
        return;
    }
    // "(" and ":" would read as an angle bracket, and so would ":" and ")".
    MlJoinAsciiMathAt(out, start);
    const size_t close = out.size();
    out += ')';
    MlJoinAsciiMathAt(out, close);
}

void CMlBase::AppendAsciiMathScripts(std::string& base, CMlBase* subscript, CMlBase* superscript,
                                     const MlAsciiMathOptions& options) {
    if (subscript == nullptr && superscript == nullptr) {
        return;
    }
    if (!MlAsciiMathIsOneExpression(base)) {
        const std::string_view close = MlAsciiMathInvisibleClose(base);
        base.insert(0, "{:");
        MlJoinAsciiMathAt(base, 2);
        MlAppendAsciiMath(base, close);
    }
    if (subscript != nullptr) {
        base += '_';
        AppendAsciiMathParenthesised(base, subscript, options);
    }
    if (superscript != nullptr) {
        base += '^';
        AppendAsciiMathParenthesised(base, superscript, options);
    }
}

void CMlBase::AppendAsciiMathArgument(std::string& out, CMlBase* element, const MlAsciiMathOptions& options) {
    out += '(';
    const size_t start = out.size();
    element->AppendAsciiMath(out, options);
    MlJoinAsciiMathAt(out, start);
    const size_t close = out.size();
    out += ')';
    MlJoinAsciiMathAt(out, close);
}

void CMlBase::AppendAsciiMathCell(std::string& out, CMlBase* element, const MlAsciiMathOptions& options) {
    const size_t start = out.size();
    element->AppendAsciiMath(out, options);
    if (MlAsciiMathHasOpenComma(std::string_view(out).substr(start))) {
        out += MlAsciiMathInvisibleClose(std::string_view(out).substr(start));
        out.insert(start, "{:");
        return;
    }
    // After "(" and before ")", a colon would make an angle bracket.
    MlJoinAsciiMathAt(out, start);
    if (!out.empty() && out.back() == ':') {
        out += ' ';
    }
}

std::string CMlBase::TrimBlanks(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) {
        return std::string();
    }
    const size_t last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

std::string CMlBase::StripParentheses(const std::string& text) {
    if (text.size() >= 2 && text.front() == '(' && text.back() == ')') {
        return TrimBlanks(text.substr(1, text.size() - 2));
    }
    return TrimBlanks(text);
}

std::string CMlBase::GetSpeechSeparator(const MlMathSpeechOptions& options) {
    return options.DashBetween == 1 ? "-" : " ";
}

void CMlBase::AppendSpeechWords(std::string& out, std::string_view words, const MlMathSpeechOptions& options,
                                int32_t mode) {
    if (mode == 1 || mode == 3) {
        out += ' ';
    }
    const size_t start = out.size();
    out += words;
    if (options.DashBetween == 1) {
        for (size_t i = start; i < out.size(); ++i) {
            if (out[i] == ' ') out[i] = '-';
        }
    }
    if (mode == 2 || mode == 3) {
        out += ' ';
    }
}

std::string CMlBase::JoinSpeechWords(const std::string& words, const MlMathSpeechOptions& options, int32_t mode) {
    std::string r = words;
    if (options.DashBetween == 1) {
        for (char& c : r) {
            if (c == ' ') c = '-';
        }
    }
    if (mode == 1 || mode == 3) r.insert(r.begin(), ' ');
    if (mode == 2 || mode == 3) r.push_back(' ');
    return r;
}

bool CMlBase::ParentHasChildOfKind(int32_t kind) const {
    const CMlTemplate* parent = Parent != nullptr ? Parent->AsTemplate() : nullptr;
    return parent != nullptr && parent->HasChildOfKind(kind);
}
