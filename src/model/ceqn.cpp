/*
 * Sets up an equation's settings and works out from them how each node of its tree is drawn: face,
 * style bits, point size and vertical middle. The constructor copies the built-in tables into the
 * object, so later changes to styles, sizes, spacing or gaps touch this equation alone, while one
 * program-wide table object is shared by reference count. Table accessors replace an index out of
 * range by a fallback entry. Node queries read the node's own overrides first, where its kind
 * allows them, and then those tables. Symbols pass through GetEffectiveSymbol, so the chosen
 * summation and integral designs decide which font slot is used.
 */
#include "model/ceqn.h"

#include <cmath>
#include <cstring>
#include <utility>

#include "foundation/font/mychar.h"
#include "model/char_styles.h"
#include "model/element.h"
#include "model/info.h"
#include "model/qxf_equation.h"
#include "platform/fonts/program_fonts.h"

namespace {

// The program-wide tables, shared by every live equation.
ceqn_table* g_table = nullptr;
// Counts live equations; g_table exists exactly while this is above zero.
uint32_t g_tableReferences = 0;

// The faces of the fixed-face styles 33-37, used for character codes 32-127.
const char* FixedStyleFace(uint32_t style) {
    // These numbers lie past the style table, whose last entry is 32, so GetStyle would give entry
    // 0 for them. Null tells the caller to look in the table instead.
    switch (style) {
        case 33: return "QXa Fermat";
        case 34: return "QXa Pascal";
        case 35: return "QXa Fraktur";
        case 36: return "Arial";
        case 37: return "Courier New";
        default: return nullptr;
    }
}

// The flag alone is not enough: a node flagged with an empty face name falls back to its style's
// face.
bool HasOwnFace(const ceq* node) {
    return (node->flags & ceq::kFlagOwnFace) != 0 && !node->own.face.IsEmpty();
}

// Kinds drawn at the full size whatever their size index.
bool FullSizeKind(uint32_t kind) {
    // Kind 16 is left out of both ranges, so it is sized by its size index.
    return (kind >= 11 && kind <= 15) || (kind >= 17 && kind <= 20);
}

// Kinds drawn at their own point size when they have one. A stretchy symbol and an integral sign count too: a point
// size given to them (by a file, a paste or the point-size command) sizes their glyphs as a large operator's.
bool OwnPointSizeKind(uint32_t kind) {
    return kind == 5 || kind == 6 || kind == 7 || kind == 8 || kind == 9 || kind == 10 || kind == 21;
}

// The character the program's text faces hold at the hyphen's code.
constexpr char32_t kMinusSign = 0x2212;

void AssignFace(const char* text, mystring& out) {
    // A layout assigns every character's face again; most of the time the name is there already.
    const char* have = std::as_const(out).c_str();
    const uint32_t n = out.GetLength();
    uint32_t i = 0;
    while (i < n && text[i] != '\0' && text[i] == have[i]) {
        ++i;
    }
    // Both tests are needed: with "Arial" stored and "Arial Black" asked for, the loop stops at i
    // = n = 5, but text[5] is a space, so the name is assigned. text[n] is read only when the
    // first n characters matched, which keeps the read inside the text.
    if (i == n && text[n] == '\0') {
        return;
    }
    out = text;
}

}  // namespace

ceqn::ceqn() {
    if (g_table == nullptr) {
        g_table = new ceqn_table();
    }
    ++g_tableReferences;
    LoadDefaultTables();
    // Must follow LoadDefaultTables, which writes every style, size, spacing value and font name
    // and would overwrite whatever the settings had put there.
    QxfLoadDefaultSettings(*this);
    colors.AddDefaultColor();
}

ceqn::~ceqn() {
    ceq::Delete(root);
    root = nullptr;
    // The test for zero comes first so that the unsigned count cannot wrap. The last equation to
    // go frees the table and clears the pointer, and the next constructor then makes a new one.
    if (g_tableReferences > 0 && --g_tableReferences == 0) {
        delete g_table;
        g_table = nullptr;
    }
}

uint32_t ceqn::GetTableReferenceCount() {
    return g_tableReferences;
}

// Resets the layout settings only. The tree, zoom, title, colours and nudges stay as they are.
void ceqn::LoadDefaultTables() {
    for (uint32_t i = 0; i < kStyleCount; ++i) {
        const ceqn_style& s = ceqn_table::GetDefaultStyle(i);
        styles[i].face = s.face;
        styles[i].bits = s.bits;
    }
    for (uint32_t i = 0; i < kSizeCount; ++i) {
        sizes[i] = ceqn_table::GetDefaultSize(i);
    }
    for (uint32_t i = 0; i < kSpacingCount; ++i) {
        spacing[i] = ceqn_table::GetDefaultSpacing(i);
    }
    for (uint32_t i = 0; i < kFontCount; ++i) {
        fonts[i] = ceqn_table::GetDefaultFont2(0, i);
    }
    for (uint32_t r = 0; r < kGapRows; ++r) {
        for (uint32_t c = 0; c < kGapColumns; ++c) {
            // The whole grid is copied, including row 11, which holds the size switch words and
            // the option word rather than gaps between classes.
            gaps[r][c] = static_cast<int32_t>(ceqn_table::GetSpacingClassGap(r, c));
        }
    }
    sumStyle = kDefaultSumStyle;
    intStyle = kDefaultIntStyle;
    background = 0;
    leftArrow = *ceqn_table::GetDefaultLeftArrow();
    rightArrow = *ceqn_table::GetDefaultRightArrow();
}

// ---- Tables ----

cunit* ceqn::GetSize(uint32_t index) {
    // Entries 8 and 9 are never returned from here; code that must read or change them goes
    // through GetSizeUnit.
    if (index == 8) {
        index = 3;
    } else if (index == 9) {
        index = 4;
    }
    return &sizes[index < kSizeCount ? index : 0];
}

cunit* ceqn::GetSizeUnit(uint32_t index) {
    return &sizes[index < kSizeCount ? index : 0];
}

cunit* ceqn::GetSpacing(uint32_t index) {
    if (index < kSpacingCount) {
        return &spacing[index];
    }
    // Reset on every such call, so a value written through an earlier pointer is not read back as
    // spacing. All out-of-range calls share this one object, so a pointer kept from one of them
    // sees the next reset.
    scratchSpacing_ = cunit(cunit::kNumber, 0.0f);
    return &scratchSpacing_;
}

ceqn_style* ceqn::GetStyle(uint32_t index) {
    return &styles[index < kStyleCount ? index : 0];
}

mystring* ceqn::GetFontName(uint32_t slot) {
    return &fonts[slot < kFontCount ? slot : 0];
}

int32_t ceqn::GetGap(uint32_t left, uint32_t right) const {
    return left < kGapRows && right < kGapColumns ? gaps[left][right] : 0;
}

uint32_t ceqn::GetSizeSwitchWord(uint32_t sizeIndex) const {
    if (sizeIndex <= 8) {
        // Index 8 lands on column 10, the last of the row, which is also the option word: changing
        // an option bit changes the switch word of that size.
        return static_cast<uint32_t>(gaps[11][2 + sizeIndex]);
    }
    if (sizeIndex == 9) {
        return sumStyle;
    }
    if (sizeIndex == 10) {
        return intStyle;
    }
    return 0;
}

uint32_t ceqn::GetEffectiveSumStyle() const {
    // The stored number is left alone and only the answer is corrected. GetEffectiveSymbol
    // subtracts 1 from it, so the result must never be 0.
    return sumStyle >= 1 && sumStyle <= ceqn_table::kSumDesigns ? sumStyle : kDefaultSumStyle;
}

uint32_t ceqn::GetEffectiveIntStyle() const {
    return intStyle >= 1 && intStyle <= 3 ? intStyle : kDefaultIntStyle;
}

ceqn_symbol ceqn::GetEffectiveSymbol(uint32_t id) const {
    ceqn_symbol row = ceqn_table::GetSymbol(id);
    const ceqn_symbol* design = nullptr;
    const uint32_t d = GetEffectiveIntStyle();
    // The integral table is read in three groups of three rows, one group per symbol and one row
    // per design. With design 2, \int takes row 1, \oint row 4 and \xint row 7.
    switch (id) {
        case ceqn_table::kSumId: design = &ceqn_table::GetSumSymbol(GetEffectiveSumStyle() - 1); break;
        case ceqn_table::kIntId: design = &ceqn_table::GetIntegralSymbol(d - 1); break;
        case ceqn_table::kOintId: design = &ceqn_table::GetIntegralSymbol(d + 2); break;
        case ceqn_table::kXintId: design = &ceqn_table::GetIntegralSymbol(d + 5); break;
        default: break;
    }
    if (design != nullptr) {
        row.fontSlot = design->fontSlot;
        row.code = design->code;
    }
    return row;
}

// ---- Handlers ----

const ceqn_element* ceqn::GetTemplateHandler(uint32_t number) {
    return number < kTemplateHandlerCount ? GetTemplateTableEntry(number) : nullptr;
}

const ceqn_element* ceqn::GetVariableHandler(uint32_t number) {
    return GetVariableTableEntry(number < kVariableHandlerCount - 1 ? number : kVariableHandlerCount - 1);
}

// The result may be null, for a null node or a template number past the table, while a stretchy
// number always maps to some entry.
const ceqn_element* ceqn::GetHandler(const ceq* node) {
    if (node == nullptr) {
        return nullptr;
    }
    if (node->kind == ceq::kTemplate) {
        return GetTemplateHandler(node->subtype);
    }
    if (node->kind == ceq::kStretchy) {
        return GetVariableHandler(node->subtype);
    }
    return GetElementHandlerForKind(node->kind);
}

// ---- Colours ----

bool ceqn::GetColor(uint32_t id, color_unit_t* out) const {
    return colors.FindById(id, out, nullptr);
}

bool ceqn::SetColorTable(const ceqn_color_table* other) {
    if (other == nullptr) {
        return false;
    }
    // Must come before RemoveAll: copying the table onto itself would otherwise empty it first and
    // lose every colour.
    if (other == &colors) {
        return true;
    }
    colors.RemoveAll();
    color_unit_t c;
    for (uint32_t i = 0; i < other->GetCount(); ++i) {
        if (other->GetAt(i, &c)) {
            colors.Add(&c);
        }
    }
    if (other->GetCount() == 0) {
        colors.AddDefaultColor();
    }
    return true;
}

// ---- Points and zoom ----

float ceqn::GetFullSizePoints() const {
    return sizes[0].ToPoints(0.0f);
}


float ceqn::UnitToZoomedPoints(uint32_t unit, float value, float basePoints) const {
    const float points = cunit(unit, value).Convert(cunit::kPoint, basePoints);
    return points * static_cast<float>(zoom) / 100.0f;
}

float ceqn::ScaleToSize(float pointSize, float length) const {
    float full = GetFullSizePoints();
    // The finite test is needed beside the comparison, because NaN < 1 is false and would slip
    // through into the division. With a full size of 12, a length of 10 at point size 6 gives 5.
    if (!std::isfinite(full) || full < 1.0f) {
        full = 12.0f;
    }
    return pointSize / full * length;
}

float ceqn::GetSpaceWidth(uint32_t kind, float p) const {
    return GetSpaceKindWidth(kind, p, zoom);
}

uint32_t ceqn::ScriptSizeOf(uint32_t sizeIndex) {
    // Repeated steps settle: text goes 0, 1, 2, 10 and then stays at 10, symbols go from 3 to 4
    // and stay. The step from 8 to 9 mirrors 3 to 4, as GetSize reads those indices as the same
    // entries.
    switch (sizeIndex) {
        case 0: return 1;
        case 1: return 2;
        case 2: return 10;
        case 3: return 4;
        case 8: return 9;
        default: return sizeIndex;
    }
}

uint32_t ceqn::SymbolSizeOf(uint32_t sizeIndex) {
    switch (sizeIndex) {
        case 0: return 3;
        case 1: case 2: return 4;
        default: return sizeIndex;
    }
}

// ---- Node fonts ----

namespace {
// The text without the length check the writable accessor makes.
const char* TextOf(const mystring* s) { return s->c_str(); }
}  // namespace

const char* ceqn::GetNodeFontNameText(const ceq* node) {
    if (node == nullptr) {
        return TextOf(GetFontName(3));
    }
    switch (node->kind) {
        case ceq::kChar:
            // Subtype 2 is a symbol, whose param is a symbol id; for other subtypes param is the
            // character code itself.
            if (node->subtype != 2) {
                if (HasOwnFace(node)) {
                    return node->own.face.c_str();
                }
                // The style's face serves only codes 32 to 127. Any other code without a face of
                // its own is drawn from style 7's face, even in the fixed-face styles.
                if (node->param >= 32 && node->param <= 127) {
                    const char* fixed = FixedStyleFace(node->style);
                    return fixed != nullptr ? fixed : TextOf(&GetStyle(node->style)->face);
                }
                return TextOf(&GetStyle(7)->face);
            }
            // In these three styles the style's face wins over the symbol's font slot and over a
            // face of the node's own.
            if (node->style == 3 || node->style == 4 || node->style == 10) {
                return TextOf(&GetStyle(node->style)->face);
            }
            {
                // The symbol's glyph code decides, as its row gives it (not as a layout last measured it).
                const ceqn_symbol row = GetEffectiveSymbol(node->param);
                // Only these three signs follow the node's own face; other symbols ignore it and
                // keep the font slot of their row.
                if ((row.code == '+' || row.code == '-' || row.code == '=') && HasOwnFace(node)) {
                    return node->own.face.c_str();
                }
                return TextOf(GetFontName(row.fontSlot));
            }
        case ceq::kAccent:
            return TextOf(GetFontName(GetEffectiveSymbol(node->param).fontSlot));
        case ceq::kStretchy: {
            const ceq_info* info = node->info;
            // The class is checked before the cast, since info may be absent or of another kind.
            // Without a one-glyph result the face is that of slot 9.
            if (info != nullptr && info->IsKindOf(cinfo_stretch::kClassName) &&
                static_cast<const cinfo_stretch*>(info)->IsOneGlyph()) {
                return TextOf(GetFontName(ceqn_table::GetStretchFontSlot(node->subtype)));
            }
            return TextOf(GetFontName(9));
        }
        case ceq::kLargeOp: {
            uint32_t id = node->subtype;
            const ceq_info* info = node->info;
            // Once layout information of this class is attached, its symbol replaces the subtype
            // as the id to look up.
            if (info != nullptr && info->IsKindOf(cinfo_largeop::kClassName)) {
                id = static_cast<const cinfo_largeop*>(info)->symbol;
            }
            return TextOf(GetFontName(GetEffectiveSymbol(id).fontSlot));
        }
        case ceq::kWideSymbol:
            return TextOf(GetFontName(GetEffectiveSymbol(node->subtype).fontSlot));
        case ceq::kIntegral:
            return TextOf(GetFontName(GetEffectiveSymbol(ceqn_table::kIntId).fontSlot));
        default:
            return TextOf(GetFontName(1));
    }
}

bool ceqn::IsTextHyphen(const ceq* node) {
    return node != nullptr && node->kind == ceq::kChar && node->subtype == 0 && node->param == '-' &&
           (node->style == char_style::kText || (node->flags & ceq::kFlagOwnFace) != 0);
}

const char* ceqn::GetNodeGlyphFaceText(const ceq* node) {
    const char* face = GetNodeFontNameText(node);
    if (!IsTextHyphen(node) || ProgramFontCharacter(face, '-') != kMinusSign) {
        return face;
    }
    const char* text = TextOf(&GetStyle(char_style::kText)->face);
    // If the Text style's face also holds the minus sign at this code, switching would gain
    // nothing, so the node keeps its own face.
    return ProgramFontCharacter(text, '-') != kMinusSign ? text : face;
}

void ceqn::GetNodeGlyphFace(const ceq* node, mystring& out) { AssignFace(GetNodeGlyphFaceText(node), out); }

void ceqn::GetNodeFontName(const ceq* node, mystring& out) { AssignFace(GetNodeFontNameText(node), out); }

uint32_t ceqn::GetNodeFontStyle(const ceq* node) const {
    if (node == nullptr || node->kind < 1 || node->kind > 20) {
        return 0;
    }
    switch (node->kind) {
        case ceq::kChar:
            if ((node->flags & ceq::kFlagOwnStyleBits) != 0) {
                return node->own.styleBits;
            }
            // Styles 33-37 give 0 here, unlike GetStyle, which would hand out the bits of entry 0.
            return node->style < kStyleCount ? styles[node->style].bits : 0;
        case ceq::kAccent:
            return (node->flags & ceq::kFlagOwnStyleBits) != 0 ? node->own.styleBits : 0;
        case ceq::kStretchy:
        case ceq::kLargeOp:
        case ceq::kIntegral:
            // Only bold survives for these signs; any other bit stored in the node is masked out.
            // The own-style flag is not consulted.
            return node->own.styleBits & kFontStyleBold;
        default:
            return 0;
    }
}

float ceqn::SizeEntryPoints(const ceq* node) {
    uint32_t index = node->size;
    // The reverse of the mapping in GetSize: an integral sign at index 3 or 4 asks for the points
    // of 8 or 9, so it is looked up apart from other symbols of the same index.
    if (node->kind == ceq::kIntegral) {
        if (index == 3) {
            index = 8;
        } else if (index == 4) {
            index = 9;
        }
    }
    return GetSizeIndexPoints(index);
}

float ceqn::GetNodePointSize(const ceq* node) {
    const float z = static_cast<float>(zoom) / 100.0f;
    if (node == nullptr || FullSizeKind(node->kind)) {
        return GetFullSizePoints() * z;
    }
    // An own size of 0 or less counts as none. The own size is zoomed like any other: 10 points at
    // a zoom of 150 give 15.
    if (OwnPointSizeKind(node->kind) && (node->flags & ceq::kFlagOwnPointSize) != 0 && node->own.pointSize > 0) {
        return node->own.pointSize * z;
    }
    return SizeEntryPoints(node) * z;
}

// Follows the same order of choices as GetNodePointSize, without the zoom. Keep the two in step,
// or a node's size at 100 % and its zoomed size stop being proportional.
float ceqn::GetNodeSymbolPointSize(const ceq* node) {
    if (node == nullptr || FullSizeKind(node->kind)) {
        return GetFullSizePoints();
    }
    if (OwnPointSizeKind(node->kind) && (node->flags & ceq::kFlagOwnPointSize) != 0 && node->own.pointSize > 0) {
        return node->own.pointSize;
    }
    return SizeEntryPoints(node);
}

void ceqn::GetNodeFont(const ceq* node, myfont& out) {
    // This is the node's own face; the replacement GetNodeGlyphFace makes for a text hyphen is not
    // applied.
    GetNodeFontName(node, out.face);
    out.style = GetNodeFontStyle(node);
    const float size = GetNodePointSize(node);
    if (size > 0) {
        out.SetSize(size, false);
    }
}

int32_t ceqn::GetNodeMiddle(const ceq* node) {
    if (node == nullptr) {
        return 0;
    }
    if (node->kind != ceq::kChar) {
        return node->box.top + node->ink.Height() / 2;
    }
    myfont font;
    // Works on a copy, so the glyph stored in the node keeps its font and measurements.
    static_cast<const myfont&>(node->glyph).CopyTo(font);
    GetNodeFontName(node, font.face);
    font.style = GetNodeFontStyle(node);
    // The unzoomed size is set because the zoom is handed to Measure below; a size already zoomed
    // would count it twice.
    const float size = GetNodeSymbolPointSize(node);
    if (size > 0) {
        font.SetSize(size, false);
    }
    font.Measure(static_cast<float>(zoom));
    // Half the glyph's full height, measured down from its top at baseline - ascent. Ascent 20,
    // descent 6 and baseline 30 give 13 - 20 + 30 = 23, midway between 10 and 36. The sum is done
    // in 64 bits so that large metrics do not overflow.
    const int64_t middle = (static_cast<int64_t>(font.ascent) + font.descent) / 2 - font.ascent + node->baseline;
    return static_cast<int32_t>(middle);
}

void ceqn::RenameVariableFont(mystring& name) {
    static const char* const kNames[] = {"VariableA", "VariableB", "VariableC", "VariableD"};
    constexpr uint32_t kSearchBytes = 64;
    constexpr uint32_t kNameLength = 9;
    // c_str() ends the text at its first NUL byte (a name read from a file may hold one), so the length is taken
    // after it: otherwise the tail below would be measured against the longer, stale length.
    const char* text = name.c_str();
    const uint32_t length = name.GetLength() < kSearchBytes ? name.GetLength() : kSearchBytes;
    // The letter takes precedence over the position: a name holding VariableB and, later,
    // VariableA has the latter renamed. Only one occurrence is changed.
    for (const char* pattern : kNames) {
        // Written as a sum because length - kNameLength would wrap for names shorter than 9 bytes.
        // A match must lie wholly within the searched bytes.
        for (uint32_t i = 0; i + kNameLength <= length; ++i) {
            if (std::memcmp(text + i, pattern, kNameLength) == 0) {
                mystring renamed;
                // Keeps everything up to the last letter of the match, then adds F and the rest.
                // For "My VariableC 2", i is 3: 11 bytes are kept and the tail is 14 - 3 - 9 = 2
                // bytes. The tail uses the full length, so text past the search limit survives.
                // The result is built apart because text points into name.
                renamed.Assign(text, i + kNameLength - 1);
                renamed.AppendChar('F');
                renamed.Append(text + i + kNameLength, name.GetLength() - i - kNameLength);
                name = renamed;
                return;
            }
        }
    }
}
