// The TeX-dialect writer: boxes and piles with their attribute groups, runs of equal attributes, function words,
// characters with their accents, spaces and the other leaf elements. Templates are written by
// tex_template_writer.cpp.
#include "texdialect/tex_writer.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <charconv>
#include <cmath>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "foundation/function_names.h"
#include "foundation/helpers.h"
#include "model/ceq.h"
#include "model/ceqn.h"
#include "model/ceqn_table.h"
#include "model/char_styles.h"
#include "model/color_table.h"
#include "model/info.h"
#include "model/style.h"
#include "model/unit.h"
#include "foundation/plain_tex_forms.h"
#include "platform/codepage.h"

thread_local uint8_t tex_root_form = 0;
thread_local myrbtree<yyfontdef_t> tex_fontdefs(&yyfontdef_compare, &yyfontdef_free);

namespace {

// The attribute bits that decide groups; 0x1, the reader's math-style mark, counts only for boxes and piles.
constexpr uint32_t kGroupBits = ceq::kMaskExplicitAttrib;
constexpr uint32_t kMathStyle = ceq::kFlagReaderMark;
constexpr uint32_t kBoxBits = kGroupBits | kMathStyle;
// The bits whose commands need a group around the run they apply to.
constexpr uint32_t kBracedBits = ceq::kFlagOwnSize | ceq::kFlagOwnSpacingClass | ceq::kFlagOwnFace |
                                 ceq::kFlagOwnPointSize | ceq::kFlagOwnStyleBits | ceq::kFlagExplicitOther;
// The attributes a nested level can be opened for, in the order their run lengths are compared.
constexpr uint32_t kLevelBits[] = {ceq::kFlagOwnSize,      ceq::kFlagOwnStyle,     ceq::kFlagOwnSpacingClass,
                                   ceq::kFlagOwnFace,      ceq::kFlagOwnPointSize, ceq::kFlagOwnStyleBits,
                                   ceq::kFlagExplicitOther};
constexpr uint32_t kLevelCount = sizeof kLevelBits / sizeof kLevelBits[0];

constexpr char kCr = kTexLineEnd;

// The equation of the export running now on this thread.
thread_local ceqn* g_equation = nullptr;

// The colour ids of the export's equation that are white (the content of a pasted phantom), those of any other
// colour but black (which plain TeX cannot set), and whether the writing is inside a phantom already.
struct white_colors {
    std::vector<uint32_t> ids;
    std::vector<uint32_t> coloured;
    bool inside = false;
};
thread_local white_colors g_white;

// Whether a space of the export has its kind in a comment already. A text with no word of the dialect's own is
// read back by the LaTeX reader, which gives the shared space words other kinds: the first space that LaTeX would
// read otherwise carries its kind even where the dialect's word alone reads back right, and so makes the text the
// dialect's.
thread_local bool g_spaceKindWritten = false;

white_colors WhiteColorsOf(const ceqn* equation) {
    white_colors white;
    if (equation == nullptr) {
        return white;
    }
    color_unit_t color;
    for (uint32_t i = 0; i < equation->colors.GetCount(); ++i) {
        int32_t r = 0;
        int32_t g = 0;
        int32_t b = 0;
        if (equation->colors.GetAt(i, &color)) {
            ceqn_color_table::GetRgb(color, &r, &g, &b);
            if (r == 255 && g == 255 && b == 255 && color.id != 0) {
                white.ids.push_back(color.id);
            } else if ((r != 0 || g != 0 || b != 0) && color.id != 0) {
                white.coloured.push_back(color.id);
            }
        }
    }
    return white;
}

// A tree read in one go lies in the node pool in the order the reader built it: forward on the whole, yet in steps
// back and forth within each item and, along a long row, several kilobytes from one sibling to the next, which the
// processor's prefetcher does not follow. A tree larger than the caches then waits on memory at nearly every node.
// A window asks for the memory from each node it is shown to a few kilobytes on, once per cache line: the nodes
// the walk reaches next mostly lie there. A node far behind or ahead of the window starts it again there. The
// scan that counts runs ahead of the writing keeps a window of its own, so that the two do not start each other's
// again. A prefetch never faults, wherever the address falls.
class prefetch_window {
public:
    void Show(const void* block) {
        constexpr uintptr_t kLine = 64;
        constexpr uintptr_t kAhead = 4096;
        constexpr uintptr_t kBehind = 16384;
        const uintptr_t at = reinterpret_cast<uintptr_t>(block) & ~(kLine - 1);
        if (at > to_ || at + kBehind < to_) {
            to_ = at;
        }
        for (const uintptr_t end = at + kAhead; to_ < end; to_ += kLine) {
            __builtin_prefetch(reinterpret_cast<const void*>(to_));
        }
    }
    void Reset() { to_ = 0; }

private:
    uintptr_t to_ = 0;
};

// Each thread writes with windows of its own: two exports running at once never move each other's.
thread_local prefetch_window g_writeWindow;
thread_local prefetch_window g_scanWindow;

// One export on this thread: its equation and fresh windows, and those of an export it runs inside back at the end.
class export_scope {
public:
    explicit export_scope(ceqn* equation)
        : equation_(g_equation),
          write_(g_writeWindow),
          scan_(g_scanWindow),
          white_(std::move(g_white)),
          spaceKindWritten_(g_spaceKindWritten) {
        g_equation = equation;
        g_writeWindow.Reset();
        g_scanWindow.Reset();
        g_white = WhiteColorsOf(equation);
        g_spaceKindWritten = false;
    }
    ~export_scope() {
        g_equation = equation_;
        g_writeWindow = write_;
        g_scanWindow = scan_;
        g_white = std::move(white_);
        g_spaceKindWritten = spaceKindWritten_;
    }
    export_scope(const export_scope&) = delete;
    export_scope& operator=(const export_scope&) = delete;

private:
    ceqn* equation_;
    prefetch_window write_;
    prefetch_window scan_;
    white_colors white_;
    bool spaceKindWritten_;
};

inline void PrefetchNodesAhead(const ceq* node) { g_writeWindow.Show(node); }

bool IsAsciiLetterCode(uint32_t code) { return (code >= 'a' && code <= 'z') || (code >= 'A' && code <= 'Z'); }

bool EndsWithLetter(const std::string& out) {
    return !out.empty() && IsAsciiLetterCode(static_cast<unsigned char>(out.back()));
}

// Whether the text ends with a control word ("\\cdot"), which a letter written next would lengthen.
bool EndsWithControlWord(const std::string& out) {
    size_t at = out.size();
    while (at > 0 && IsAsciiLetterCode(static_cast<unsigned char>(out[at - 1]))) {
        --at;
    }
    size_t backslashes = 0;
    while (at > backslashes && out[at - 1 - backslashes] == '\\') {
        ++backslashes;
    }
    return at < out.size() && backslashes % 2 == 1;
}

template <class Record>
const Record* InfoOf(const ceq* node) {
    const ceq_info* info = ceq::GetInfo(node);
    return info != nullptr && info->IsKindOf(Record::kClassName) ? static_cast<const Record*>(info) : nullptr;
}

const ceq* FirstAccent(const ceq* character) {
    const auto* info = InfoOf<cinfo_char>(character);
    return info != nullptr ? info->accentChain : nullptr;
}

bool IsTemplateOf(const ceq* node, uint32_t a, uint32_t b, uint32_t c) {
    return node != nullptr && node->kind == ceq::kTemplate &&
           (node->subtype == a || node->subtype == b || node->subtype == c);
}

bool IsScriptTemplate(const ceq* node) { return IsTemplateOf(node, 15, 16, 17); }

// A letter in the Function style: the reader gives these back from a backslash word.
bool IsFunctionLetter(const ceq* node) {
    return node != nullptr && node->kind == ceq::kChar && node->subtype == 0 && node->style == 1 &&
           IsAsciiLetterCode(node->param);
}

// Whether every node from `first` through `last` is a letter in the Function style.
bool AllFunctionLetters(const ceq* first, const ceq* last) {
    for (const ceq* n = first;; n = n->next) {
        if (!IsFunctionLetter(n)) {
            return false;
        }
        if (n == last) {
            return true;
        }
    }
}

// A character given the Text style (one of a kind whose own style is the Text style has none to give back): the
// reader gives these back from "\\text", which plain TeX sets in roman.
bool IsTextCharacter(const ceq* node) {
    return node != nullptr && node->kind == ceq::kChar && node->style == char_style::kText &&
           (node->flags & ceq::kFlagOwnStyle) != 0;
}

bool FontEqual(const ceq* a, const ceq* b) {
    return a->own.styleBits == b->own.styleBits && a->own.pointSize == b->own.pointSize && a->own.face == b->own.face;
}

// Size index, spacing class and font.
bool SameValues(const ceq* a, const ceq* b) {
    return ceq::GetSizeIndex(a) == ceq::GetSizeIndex(b) && a->spacingClass == b->spacingClass && FontEqual(a, b);
}

// ---- Attribute commands ----

void WriteSizeCommand(std::string& out, uint32_t size) {
    static const char* const kWords[] = {"\\fullstyle", "\\scriptstyle", "\\scriptscriptstyle", "\\symbolstyle",
                                         "\\scriptsymbolstyle"};
    if (size < 5) {
        out += kWords[size];
    }
}

void WriteClassCommand(std::string& out, uint32_t spacingClass) {
    static const char* const kWords[] = {"\\mathord", "\\mathop",    "",          "\\mathbin",
                                         "\\mathrel", "\\mathopen", "\\mathclose", "\\mathpunct"};
    if (spacingClass < 8) {
        out += kWords[spacingClass];
    }
}

// The faces an export names: each face a node of the equation has of its own gets a definition ("\\font\\facea=
// "Face"") the first time it is met, which the export puts in front of the equation's text, where the reader meets
// it before any use.
struct face_definitions {
    std::string text;    // the definitions, in the order the faces were met
    uint32_t count = 0;  // the definitions made
};
thread_local face_definitions* g_faces = nullptr;

// The letters that name the n-th definition: "facea" to "facez", "faceba", ... (letters only, as a control word's
// name is; no keyword, function or symbol of the dialect is spelled so).
void AppendFaceName(mystring& name, uint32_t n) {
    char letters[16];
    uint32_t used = 0;
    do {
        letters[used++] = static_cast<char>('a' + n % 26);
        n /= 26;
    } while (n != 0 && used < sizeof letters);
    name.Append("face");
    for (uint32_t i = used; i > 0; --i) {
        const char letter[2] = {letters[i - 1], '\0'};
        name.Append(letter);
    }
}

// The definition whose text is the face, made when the face has none yet; null for a face the reader could not
// take back whole (empty, too long for its value, or holding a quotation mark or a line end).
const yyfontdef_t* FaceDefinition(const mystring& face) {
    yyfontdef_t probe;
    probe.text = face;
    yyfontdef_t* found = nullptr;
    if (tex_fontdefs.Find(&probe, &found) && found != nullptr) {
        return found;
    }
    const std::string_view text(std::as_const(face).c_str(), face.GetLength());
    if (g_faces == nullptr || text.empty() || text.size() > kYyTextMax ||
        text.find_first_of("\"\r\n", 0) != std::string_view::npos || text.find('\0') != std::string_view::npos) {
        return nullptr;
    }
    auto* def = new yyfontdef_t;
    def->text = face;
    AppendFaceName(def->name, g_faces->count);
    if (!tex_fontdefs.Insert(def)) {
        delete def;
        return nullptr;
    }
    ++g_faces->count;
    // In a comment of its own: plain TeX would take the face for a font file and read its name on into the
    // characters after it.
    std::string definition = "\\font\\";
    definition.append(std::as_const(def->name).c_str(), def->name.GetLength());
    definition += "=\"";
    definition.append(text);
    definition += '"';
    tex_write_mark(g_faces->text, tex_mark_kind::Words, definition);
    return def;
}

// The name of the definition of the node's face, in a comment that ends with the line (plain TeX knows no face of
// the equation's).
void WriteFontCommand(std::string& out, const ceq* node) {
    if (const yyfontdef_t* def = FaceDefinition(node->own.face)) {
        tex_write_mark(out, tex_mark_kind::Words, "\\" + std::string(std::as_const(def->name).c_str(), def->name.GetLength()));
    }
}

// TeX's style word of a point size that is the script or script-script size of the equation's full size (0.7 and 0.5
// of it, as the LaTeX reader gives "\scriptstyle" and "\scriptscriptstyle"); null for any other size, which plain
// TeX has no word for.
const char* TexStyleOfPointSize(float pointSize) {
    float full = g_equation != nullptr ? g_equation->GetFullSizePoints() : 12.0f;
    if (!std::isfinite(full) || full < 1.0f) {
        full = 12.0f;
    }
    if (std::abs(pointSize - full * 0.7f) < 0.05f) {
        return "\\scriptstyle";
    }
    if (std::abs(pointSize - full * 0.5f) < 0.05f) {
        return "\\scriptscriptstyle";
    }
    return nullptr;
}

// "\size" with the point size in the C locale's digits (at most three decimals), in a comment that ends with the
// line: plain TeX has no such word.
void WritePointSizeWord(std::string& out, float pointSize) {
    if (!(pointSize > 0.0f) || !std::isfinite(pointSize)) {
        return;
    }
    char digits[32];
    const auto result = std::to_chars(digits, digits + sizeof digits, static_cast<double>(pointSize),
                                      std::chars_format::fixed, 3);
    if (result.ec != std::errc()) {
        return;
    }
    std::string text(digits, result.ptr);
    while (!text.empty() && text.back() == '0') {
        text.pop_back();
    }
    if (!text.empty() && text.back() == '.') {
        text.pop_back();
    }
    tex_write_mark(out, tex_mark_kind::Words, "\\size" + text);
}

// The size of a group, right after its opening brace: the "\size" mark, and for a script or script-script size TeX's
// style word of it, for TeX alone, so that plain TeX sets the group at the size the window draws it.
void WritePointSizeCommand(std::string& out, float pointSize) {
    WritePointSizeWord(out, pointSize);
    if (const char* style = TexStyleOfPointSize(pointSize)) {
        out += style;
        tex_write_mark(out, tex_mark_kind::TexOnly);
    }
}

void Note(const std::string& what, const std::string& form);

void WriteTextStyleCommand(std::string& out, uint32_t styleBits) {
    if (styleBits == 0) {
        out += "\\rm ";
    } else if ((styleBits & 3) == 3) {
        // Plain TeX has no bold italic for maths: bold, with the italic in a comment for the dialect's reader.
        out += "\\bf";
        tex_write_mark(out, tex_mark_kind::Words, "\\it");
        Note("bold italic", "\\bf");
    } else if ((styleBits & 1) != 0) {
        out += "\\bf ";
    } else if ((styleBits & 2) != 0) {
        out += "\\it ";
    }
}

// The bits of a box or pile whose commands must be written against its parent (all of them without one), and
// whether a group is opened for them.
struct box_commands {
    uint32_t bits = 0;
    bool group = false;
};

box_commands DecideCommands(const ceq* b, bool top, bool braces) {
    box_commands c;
    const uint32_t own = b->flags & kBoxBits;
    const ceq* p = b->parent;
    if (p == nullptr || top) {
        c.bits = own;
        c.group = true;
        return c;
    }
    const uint32_t pf = p->flags;
    if ((own & kMathStyle) != 0 && (pf & kMathStyle) == 0) {
        c.bits |= kMathStyle;
    }
    if ((own & ceq::kFlagOwnSize) != 0 && (pf & ceq::kFlagOwnSize) == 0 &&
        ceq::GetSizeIndex(b) != ceq::GetSizeIndex(p)) {
        c.bits |= ceq::kFlagOwnSize;
    }
    if ((own & ceq::kFlagOwnSpacingClass) != 0 && (pf & ceq::kFlagOwnSpacingClass) == 0 &&
        b->spacingClass != p->spacingClass) {
        c.bits |= ceq::kFlagOwnSpacingClass;
    }
    if ((own & ceq::kFlagOwnFace) != 0 && ((pf & ceq::kFlagOwnFace) == 0 || b->own.face != p->own.face)) {
        c.bits |= ceq::kFlagOwnFace;
    }
    if ((own & ceq::kFlagOwnPointSize) != 0 &&
        ((pf & ceq::kFlagOwnPointSize) == 0 || b->own.pointSize != p->own.pointSize)) {
        c.bits |= ceq::kFlagOwnPointSize;
    }
    if ((own & ceq::kFlagOwnStyleBits) != 0 &&
        ((pf & ceq::kFlagOwnStyleBits) == 0 || b->own.styleBits != p->own.styleBits)) {
        c.bits |= ceq::kFlagOwnStyleBits;
    }
    c.group = braces || c.bits != 0;
    return c;
}

// The commands of a box or pile up to and including the opening of its group.
void WriteBoxCommands(std::string& out, const ceq* b, const box_commands& c) {
    if ((c.bits & kMathStyle) != 0) {
        out += "\\mathstyle";
    }
    if ((c.bits & ceq::kFlagOwnSize) != 0) {
        WriteSizeCommand(out, ceq::GetSizeIndex(b));
    }
    if ((c.bits & ceq::kFlagOwnSpacingClass) != 0) {
        WriteClassCommand(out, b->spacingClass);
    }
    if (c.group) {
        out += '{';
    }
    if ((c.bits & ceq::kFlagOwnFace) != 0) {
        WriteFontCommand(out, b);
    }
    if ((c.bits & ceq::kFlagOwnPointSize) != 0) {
        WritePointSizeCommand(out, b->own.pointSize);
    }
    if ((c.bits & ceq::kFlagOwnStyleBits) != 0) {
        WriteTextStyleCommand(out, b->own.styleBits);
    }
}

// ---- Runs of equal attributes ----

// A walk over one sibling list, left to right. It remembers, for each attribute, where the last run it counted
// ends, so that a run is counted once however many nested levels start inside it.
class sibling_walk {
public:
    explicit sibling_walk(const ceq* first) : at_(first) {}

    // The number of consecutive siblings from `node` (before `stop`) that carry the bit of kLevelBits[b].
    uint32_t RunLength(const ceq* node, const ceq* stop, uint32_t b) {
        const uint32_t index = IndexOf(node);
        if (index < end_[b]) {
            return end_[b] - index;
        }
        uint32_t end = index;
        for (const ceq* n = node; n != stop && (n->flags & kLevelBits[b]) != 0; n = n->next) {
            g_scanWindow.Show(n);
            ++end;
        }
        end_[b] = end;
        return end - index;
    }

private:
    // The walk only moves forward: `node` is the remembered node or one after it.
    uint32_t IndexOf(const ceq* node) {
        while (at_ != node && at_ != nullptr) {
            at_ = at_->next;
            ++index_;
        }
        return index_;
    }

    const ceq* at_;
    uint32_t index_ = 0;
    uint32_t end_[kLevelCount] = {};
};

// The bits of `candidates` whose runs from `node` are the longest; longer-lasting attributes get the outer groups.
uint32_t SharedAttributes(sibling_walk& walk, const ceq* node, const ceq* stop, uint32_t candidates) {
    uint32_t best = 0;
    uint32_t bits = 0;
    for (uint32_t b = 0; b < kLevelCount; ++b) {
        if ((candidates & kLevelBits[b]) == 0) {
            continue;
        }
        const uint32_t length = walk.RunLength(node, stop, b);
        if (length > best) {
            best = length;
            bits = kLevelBits[b];
        } else if (length == best && length != 0) {
            bits |= kLevelBits[b];
        }
    }
    return bits;
}

const ceq* WriteFunctionLetters(std::string& out, const ceq* first, const ceq* last);

// The members of a run, from `first` through `last`, as they stand.
void WriteMemberRange(std::string& out, const ceq* first, const ceq* last) {
    const ceq* stop = last->next;
    for (const ceq* n = first; n != stop;) {
        if (IsFunctionLetter(n)) {
            n = WriteFunctionLetters(out, n, last);
            continue;
        }
        if (IsTextCharacter(n)) {
            // A run of text, in one "\text" group; a script stands on the last character alone, in a group of
            // its own.
            const ceq* end = n;
            while (end != last && IsTextCharacter(end->next) && !IsScriptTemplate(end->next->next)) {
                end = end->next;
            }
            out += "\\text{";
            for (const ceq* c = n;; c = c->next) {
                tex_write_element(out, c);
                if (c == end) {
                    break;
                }
            }
            out += '}';
            n = end->next;
            continue;
        }
        if (n->kind == ceq::kTemplate && IsScriptTemplate(n->next)) {
            out += '{';
            tex_write_element(out, n);
            out += '}';
        } else {
            tex_write_element(out, n);
        }
        n = n->next;
    }
}

// ---- Phantoms ----

// What a node draws: nothing (a space, a strut), only white (a pasted phantom's content), or something shown.
enum class ink { none, white, shown };

bool IsWhite(uint32_t color) {
    return color != 0 && std::find(g_white.ids.begin(), g_white.ids.end(), color) != g_white.ids.end();
}

ink InkOf(const ceq* node);

ink InkOfList(const ceq* first) {
    ink found = ink::none;
    for (const ceq* n = first; n != nullptr; n = n->next) {
        const ink i = InkOf(n);
        if (i == ink::shown) {
            return i;
        }
        if (i == ink::white) {
            found = i;
        }
    }
    return found;
}

ink InkOf(const ceq* node) {
    switch (node->kind) {
        case ceq::kChar:
            for (const ceq* a = FirstAccent(node); a != nullptr; a = a->nextAccent) {
                if (!IsWhite(a->color)) {
                    return ink::shown;
                }
            }
            return IsWhite(node->color) ? ink::white : ink::shown;
        case ceq::kAccent:
        case ceq::kStretchy:
        case ceq::kLargeOp:
        case ceq::kWideSymbol:
        case ceq::kIntegral: return IsWhite(node->color) ? ink::white : ink::shown;
        // A structure draws what its slots and signs draw.
        case ceq::kBox:
        case ceq::kMultiBox:
        case ceq::kRowBox:
        case ceq::kTemplate: return InkOfList(node->firstChild);
        default: return ink::none;
    }
}

// The last member of the phantom that starts at `node` (before `stop`): the white members from it and what draws
// nothing between them. Null where none starts: at a member that draws something shown or nothing, and at a
// script, whose white content is a phantom inside it so that the script stays on its base.
const ceq* PhantomEnd(const ceq* node, const ceq* stop) {
    if (IsScriptTemplate(node) || InkOf(node) != ink::white) {
        return nullptr;
    }
    const ceq* end = node;
    for (const ceq* n = node->next; n != stop; n = n->next) {
        const ink i = InkOf(n);
        if (i == ink::shown) {
            break;
        }
        if (i == ink::white) {
            end = n;
        }
    }
    return end;
}

// White content as plain TeX's phantom, which keeps its room and shows nothing: "\\phantom{...}". A box alone
// lends its braces.
void WritePhantom(std::string& out, const ceq* first, const ceq* last) {
    const struct inside_scope {
        inside_scope() { g_white.inside = true; }
        ~inside_scope() { g_white.inside = false; }
    } inside;
    std::string content;
    if (first == last && first->kind == ceq::kBox) {
        tex_write_box(content, first, false, true);
    }
    out += "\\phantom";
    if (content.starts_with('{')) {
        out += content;
        return;
    }
    out += '{';
    WriteMemberRange(out, first, last);
    out += '}';
}

// The members of a run, from `first` through `last`: white content (a pasted phantom's) as a phantom.
void WriteMembers(std::string& out, const ceq* first, const ceq* last) {
    if (g_white.ids.empty() || g_white.inside) {
        WriteMemberRange(out, first, last);
        return;
    }
    const ceq* stop = last->next;
    const ceq* from = first;
    for (const ceq* n = first; n != stop;) {
        const ceq* end = PhantomEnd(n, stop);
        if (end == nullptr) {
            n = n->next;
            continue;
        }
        if (from != n) {
            WriteMemberRange(out, from, n->previous);
        }
        WritePhantom(out, n, end);
        n = from = end->next;
    }
    if (from != stop) {
        WriteMemberRange(out, from, last);
    }
}

// Writes siblings from `node` up to `stop` in groups of equal attributes; `inForce` are the bits whose commands
// already hold. Returns the node it stopped at: `stop`, or the first that lacks one of those bits.
const ceq* WriteRun(std::string& out, sibling_walk& walk, const ceq* node, const ceq* stop, uint32_t inForce,
                    const ceq* box) {
    while (node != stop) {
        const uint32_t bits = node->flags & kGroupBits;
        if ((bits & inForce) != inForce) {
            return node;
        }
        if (bits != inForce) {
            // A nested level for the attributes that last longest; the node carries them, so each level writes
            // at least the node itself.
            const uint32_t shared = SharedAttributes(walk, node, stop, bits & ~inForce);
            node = WriteRun(out, walk, node, stop, inForce | shared, box);
            continue;
        }
        const ceq* last = node;
        while (last->next != stop && (last->next->flags & kGroupBits) == inForce && SameValues(last->next, node)) {
            last = last->next;
            PrefetchNodesAhead(last);
        }
        bool group = false;
        const bool asBox = (box->flags & inForce) == inForce && SameValues(node, box);
        // A script stands on the last item before it, and a braced group would be the whole group: a symbol
        // (a Greek letter) that ends a run of several before a script gets a group of its own.
        if (!asBox && (inForce & kBracedBits) != 0 && last != node && IsScriptTemplate(last->next) &&
            last->kind == ceq::kChar && last->subtype == 2) {
            last = last->previous;
        }
        // A class word's group right before a script would read as an operator with limits or not at all: an
        // outer group makes the run the script's base.
        const bool shielded = !asBox && (inForce & ceq::kFlagOwnSpacingClass) != 0 && IsScriptTemplate(last->next);
        if (shielded) {
            out += '{';
        }
        // A word in the Function style with a look of its own: TeX takes a braced group for an ordinary symbol,
        // which sets the word against what follows it ("rankA"). A "\mathop" round the group, for TeX alone, gives
        // it the operator's spaces; a script after it keeps the group as its base.
        const bool operatorWord = !asBox && (inForce & kBracedBits) != 0 &&
                                  (inForce & ceq::kFlagOwnSpacingClass) == 0 && !IsScriptTemplate(last->next) &&
                                  AllFunctionLetters(node, last);
        if (operatorWord) {
            out += "\\mathop";
            tex_write_mark(out, tex_mark_kind::TexOnly);
            out += '{';
            tex_write_mark(out, tex_mark_kind::TexOnly);
        }
        if (!asBox) {
            if ((inForce & ceq::kFlagOwnSize) != 0) {
                WriteSizeCommand(out, ceq::GetSizeIndex(node));
            }
            if ((inForce & ceq::kFlagOwnSpacingClass) != 0) {
                WriteClassCommand(out, node->spacingClass);
            }
            group = (inForce & kBracedBits) != 0;
            if (group) {
                out += '{';
            }
            if ((inForce & ceq::kFlagOwnFace) != 0) {
                WriteFontCommand(out, node);
            }
            if ((inForce & ceq::kFlagOwnPointSize) != 0) {
                WritePointSizeCommand(out, node->own.pointSize);
            }
            if ((inForce & ceq::kFlagOwnStyleBits) != 0) {
                WriteTextStyleCommand(out, node->own.styleBits);
            }
        }
        WriteMembers(out, node, last);
        if (group) {
            out += '}';
        }
        if (operatorWord) {
            out += '}';
            tex_write_mark(out, tex_mark_kind::TexOnly);
        }
        if (shielded) {
            out += '}';
        }
        node = last->next;
    }
    return node;
}

// ---- Function words ----

// A backslash word's name inside the Function style's wrapper, chosen by the bold and italic bits of the
// equation's style 1; every form is balanced.
void WriteWrappedName(std::string& out, const mystring& word, uint32_t bits) {
    static const char* const kOpen[] = {"\\rm{", "\\bf{", "\\it{", "\\it{\\bf{"};
    out += kOpen[bits & 3];
    out.append(word.c_str() + 1, word.GetLength() - 1);
    out += (bits & 3) == 3 ? "}}" : "}";
}

uint32_t FunctionStyleBits() {
    return g_equation != nullptr ? g_equation->GetStyle(1)->bits : 0;
}

// Whether a chain of accents holds one written before its letter (positions 0, 2 and 4).
bool HoldsPrefixAccent(const ceq* first) {
    for (const ceq* a = first; a != nullptr; a = a->nextAccent) {
        if (a->subtype != 1) {
            return true;
        }
    }
    return false;
}

// Whether a letter carries an accent written before it.
bool HasPrefixAccent(const ceq* character) { return HoldsPrefixAccent(FirstAccent(character)); }

// Names longer than this are neither keywords, symbols nor function names.
constexpr uint32_t kLongestName = 40;

// The operator words by their first letter: where each letter's words start and end in the list (names with the
// same first letter are consecutive), both 0 for a letter no word starts with.
struct word_span {
    uint8_t begin = 0;
    uint8_t end = 0;
};
constexpr std::array<word_span, 128> OperatorWordSpans() {
    std::array<word_span, 128> spans{};
    constexpr size_t count = std::size(function_names::kOperatorWords);
    static_assert(count < 256);
    for (size_t i = 0; i < count; ++i) {
        word_span& span = spans[static_cast<unsigned char>(function_names::kOperatorWords[i].name[0]) & 0x7F];
        if (span.end == 0) {
            span.begin = static_cast<uint8_t>(i);
        }
        span.end = static_cast<uint8_t>(i + 1);
    }
    return spans;
}
constexpr std::array<word_span, 128> kOperatorWordSpans = OperatorWordSpans();
static_assert(std::all_of(std::begin(function_names::kOperatorWords), std::end(function_names::kOperatorWords),
                          [](const function_names::word_row& row) { return row.name.size() >= 2; }));

// The longest operator word the letters begin with (null for none): a function word plain TeX has no word for.
const function_names::word_row* OperatorWordAt(std::string_view letters) {
    if (letters.empty() || static_cast<unsigned char>(letters[0]) >= 128) {
        return nullptr;
    }
    const word_span span = kOperatorWordSpans[static_cast<unsigned char>(letters[0])];
    const function_names::word_row* found = nullptr;
    for (uint32_t i = span.begin; i < span.end; ++i) {
        const function_names::word_row& row = function_names::kOperatorWords[i];
        // Every word has two letters at least: the second tells most apart before the whole is compared.
        if (row.name.size() <= letters.size() && row.name[1] == letters[1] &&
            (found == nullptr || row.name.size() > found->name.size()) &&
            letters.compare(0, row.name.size(), row.name) == 0) {
            found = &row;
        }
    }
    return found;
}

// An operator word as plain TeX writes its own operators (\mathop{\rm lcm}\nolimits), limits under and over it in
// display style where the word takes them.
[[gnu::noinline]] void WriteOperatorWord(std::string& out, const function_names::word_row& word) {
    out += kTexOperatorOpen;
    out += word.name;
    out += '}';
    if (!word.limits_below) {
        out += kTexOperatorNoLimits;
    }
}

const ceq* WriteFunctionLetters(std::string& out, const ceq* first, const ceq* last) {
    const ceq* stop = last->next;
    const uint32_t firstBits = first->flags & kGroupBits;
    // The end of the run: function-style letters with the first's values and no attribute it lacks.
    const ceq* end = first;
    while (end != stop && IsFunctionLetter(end) && (end->flags & kGroupBits & ~firstBits) == 0 &&
           SameValues(end, first)) {
        end = end->next;
    }
    const uint32_t styleBits = FunctionStyleBits();
    const ceq* n = first;
    while (n != end) {
        // The word from here: the letters without accents.
        mystring word("\\");
        const ceq* wordEnd = n;
        while (wordEnd != end && FirstAccent(wordEnd) == nullptr && word.GetLength() <= kLongestName) {
            word.AppendChar(static_cast<char>(wordEnd->param));
            wordEnd = wordEnd->next;
        }
        const std::string_view letters(std::as_const(word).c_str() + 1, word.GetLength() - 1);
        const function_names::word_row* operatorWord = OperatorWordAt(letters);
        if (operatorWord != nullptr && operatorWord->name.size() == letters.size()) {
            // The whole word is an operator word, whatever else of the dialect's it spells (\diag).
            WriteOperatorWord(out, *operatorWord);
            n = wordEnd;
            continue;
        }
        if (yy_lookup_keyword(word) >= 0) {
            WriteWrappedName(out, word, styleBits);
            n = wordEnd;
            continue;
        }
        // The same word up to the first letter that differs from the run's first on the own-style mark.
        const ceq* symbolEnd = n;
        uint32_t symbolLetters = 0;
        while (symbolEnd != wordEnd &&
               (symbolEnd->flags & ceq::kFlagOwnStyle) == (first->flags & ceq::kFlagOwnStyle)) {
            ++symbolLetters;
            symbolEnd = symbolEnd->next;
        }
        // Mostly the whole word: its text serves as it is.
        mystring symbol;
        if (symbolEnd != wordEnd) {
            symbol.Assign(word.c_str(), symbolLetters + 1);
        }
        if (yy_lookup_symbol(symbolEnd == wordEnd ? word : symbol) >= 0) {
            if (symbolEnd == wordEnd && yy_lookup_function(letters) >= 0) {
                // A function name that is a symbol's name as well ("Re", "Im", which TeX sets as the letters ℜ ℑ):
                // the word as plain TeX writes its own operators, read back as the function's letters.
                WriteOperatorWord(out, function_names::word_row{letters, false});
                n = wordEnd;
                continue;
            }
            WriteWrappedName(out, symbolEnd == wordEnd ? word : symbol, styleBits);
            n = symbolEnd;
            continue;
        }
        int32_t index = -1;
        uint32_t length = 0;
        mystring name;
        name.Assign(word.c_str() + 1, word.GetLength() - 1);
        if (name.IsEmpty() || !ceqn::MatchName(name, &index, &length)) {
            length = 0;
        }
        // The longest name the letters begin with: a function name of the model, or an operator word.
        if (operatorWord != nullptr && operatorWord->name.size() > length) {
            WriteOperatorWord(out, *operatorWord);
            for (size_t i = 0; i < operatorWord->name.size(); ++i) {
                n = n->next;
            }
            continue;
        }
        if (length > 0) {
            const std::string_view matched(std::as_const(name).c_str(), length);
            if (yy_lookup_symbol(mystring(("\\" + std::string(matched)).c_str())) >= 0) {
                // A function name TeX sets as a letter ("\\Re" is ℜ): plain TeX's operator of its letters.
                WriteOperatorWord(out, function_names::word_row{matched, false});
            } else {
                out += '\\';
                out.append(name.c_str(), length);
            }
            for (uint32_t i = 0; i < length; ++i) {
                n = n->next;
            }
            continue;
        }
        if (HasPrefixAccent(n)) {
            // A backslash before an accent command would make a line break: the letter goes alone.
            tex_write_element(out, n);
            n = n->next;
            continue;
        }
        if (wordEnd != n) {
            // Letters that spell no name: an operator of those letters as plain TeX writes its own (a backslash
            // word of them is no word of plain TeX's), read back as the same letters in the Function style.
            WriteOperatorWord(out, function_names::word_row{letters, false});
            n = wordEnd;
            continue;
        }
        out += '\\';
        for (; n != end; n = n->next) {
            tex_write_element(out, n);
        }
    }
    const ceq* after = end;
    if ((after != nullptr && after->kind == ceq::kChar && after->subtype == 0 && IsAsciiLetterCode(after->param)) ||
        (after == nullptr && last->parent != nullptr && last->parent->parent != nullptr)) {
        out += ' ';
    }
    return end;
}

// ---- Characters plain TeX has no word for ----

// What an export changed for TeX's sake, one note a change (the same change noted once), in the order first noted;
// the details noted so far are kept in a set beside them.
thread_local std::vector<tex_note> g_notes;
thread_local std::unordered_set<std::string> g_noted;

void NoteDetail(const std::string& detail) {
    if (g_noted.find(detail) == g_noted.end()) {
        g_noted.insert(detail);
        g_notes.push_back(tex_note{"For better output", detail});
    }
}

std::string NoteText(std::string_view what, std::string_view form) {
    std::string detail(what);
    detail += " is written ";
    detail += form;
    return detail;
}

void Note(const std::string& what, const std::string& form) { NoteDetail(NoteText(what, form)); }

// The names of the symbol table that plain TeX sets as they stand, in byte order.
constexpr std::string_view kPlainNames[] = {
    "Delta", "Downarrow", "Gamma", "Im", "Lambda", "Leftarrow", "Leftrightarrow", "Longleftarrow", 
    "Longleftrightarrow", "Longrightarrow", "Omega", "P", "Phi", "Pi", "Psi", "Re", "Rightarrow", "S", "Sigma", 
    "Theta", "Uparrow", "Updownarrow", "Upsilon", "Vert", "Xi", "aleph", "alpha", "amalg", "angle", "approx", 
    "ast", "asymp", "backslash", "beta", "bigcap", "bigcirc", "bigcup", "bigodot", "bigoplus", "bigotimes", 
    "bigsqcup", "bigtriangledown", "bigtriangleup", "biguplus", "bigvee", "bigwedge", "bot", "bowtie", "bullet", 
    "cap", "cdot", "cdots", "chi", "circ", "clubsuit", "colon", "cong", "coprod", "cup", "dag", "dagger", 
    "dashv", "ddag", "ddagger", "ddots", "delta", "diamond", "diamondsuit", "div", "doteq", "downarrow", "ell", 
    "emptyset", "epsilon", "equiv", "eta", "exists", "flat", "forall", "frown", "gamma", "geq", "gets", "gg", 
    "hbar", "heartsuit", "hookleftarrow", "hookrightarrow", "imath", "in", "infty", "int", "iota", "jmath", 
    "kappa", "lambda", "langle", "lbrace", "lceil", "ldots", "leftarrow", "leftharpoondown", "leftharpoonup", 
    "leftrightarrow", "leq", "lfloor", "ll", "longleftarrow", "longleftrightarrow", "longmapsto", 
    "longrightarrow", "mapsto", "mid", "models", "mp", "mu", "nabla", "natural", "ne", "nearrow", "neg", "ni", 
    "not", "notin", "nu", "nwarrow", "odot", "oint", "omega", "ominus", "oplus", "oslash", "otimes", "parallel", 
    "partial", "perp", "phi", "pi", "pm", "prec", "preceq", "prime", "prod", "propto", "psi", "rangle", "rbrace", 
    "rceil", "rfloor", "rho", "rightarrow", "rightharpoondown", "rightharpoonup", "rightleftharpoons", "searrow", 
    "setminus", "sharp", "sigma", "sim", "simeq", "smallint", "smile", "spadesuit", "sqcap", "sqcup", 
    "sqsubseteq", "sqsupseteq", "star", "subset", "subseteq", "succ", "succeq", "sum", "supset", "supseteq", 
    "surd", "swarrow", "tau", "theta", "times", "to", "top", "triangle", "triangleleft", "triangleright", 
    "uparrow", "updownarrow", "uplus", "upsilon", "varepsilon", "varphi", "varpi", "varrho", "varsigma", 
    "vartheta", "vdash", "vdots", "vee", "vert", "wedge", "wp", "wr", "xi", "zeta",
};

bool PlainTexKnows(std::string_view name) {
    return std::binary_search(std::begin(kPlainNames), std::end(kPlainNames), name);
}

// A sign TeX has no form of: its name in type, the name's letters and the other bytes by their codes.
std::string NameInType(std::string_view name) {
    std::string form = "\\hbox{\\tt\\char92 ";
    for (const char c : name) {
        if (IsAsciiLetterCode(c)) {
            form += c;
        } else {
            form += "\\char" + std::to_string(static_cast<unsigned char>(c)) + ' ';
        }
    }
    return form + "}";
}

// The plain TeX form of a symbol row's name (without its backslash), or "" when plain TeX sets the name as it is
// and no form is needed.
std::string SymbolForm(std::string_view name) {
    const bool letters = std::all_of(name.begin(), name.end(), [](char c) { return IsAsciiLetterCode(c); });
    if (letters && PlainTexKnows(name)) {
        return std::string();
    }
    // The dialect's own spellings of signs plain TeX names otherwise.
    if (name == "Diamond") {
        return "\\diamond";
    }
    if (const plain_sign_form* f = PlainSignFormOfName(name)) {
        return std::string(f->form);
    }
    // A variant by its family's name: "\\triangle2" is a triangle, "\\circ2L" a circle.
    size_t letterCount = 0;
    while (letterCount < name.size() && IsAsciiLetterCode(name[letterCount])) {
        ++letterCount;
    }
    const std::string_view family = name.substr(0, letterCount);
    if (letterCount < name.size() && !family.empty()) {
        if (PlainTexKnows(family)) {
            return "\\" + std::string(family);
        }
        if (const plain_sign_form* f = PlainSignFormOfName(family)) {
            return std::string(f->form);
        }
        // The family's name is the sign's TeX name; the variant's mark is the dialect's alone.
        return NameInType(family);
    }
    return NameInType(name);
}

std::string HexOf(uint32_t code) {
    char digits[16];
    const auto result = std::to_chars(digits, digits + sizeof digits, code, 16);
    std::string hex(digits, result.ptr);
    for (char& c : hex) {
        c = static_cast<char>(c >= 'a' && c <= 'f' ? c - 'a' + 'A' : c);
    }
    return std::string(hex.size() < 4 ? 4 - hex.size() : 0, '0') + hex;
}

// Spaces and marks that show no ink of their own: the window shows them as room or not at all.
bool IsBlankCode(uint32_t code) {
    return (code >= 0x2000 && code <= 0x200F) || (code >= 0x2028 && code <= 0x202F) ||
           (code >= 0x205F && code <= 0x2064) || (code >= 0xFE00 && code <= 0xFE0F) || code == 0xFEFF ||
           (code >= 0xE0100 && code <= 0xE01EF) || code == 0x3000;
}

// A letter or digit of the styled alphabets by the face plain TeX has nearest.
std::string MathAlphabetForm(uint32_t code) {
    const plain_letter l = PlainLetterOf(code);
    if (l.alphabet == nullptr) {
        return std::string();
    }
    const bool small = l.letter >= 'a' && l.letter <= 'z';
    const std::string_view face = small && l.alphabet->plainSmall != nullptr ? l.alphabet->plainSmall : l.alphabet->plain;
    if (face.empty()) {
        return std::string(1, l.letter);
    }
    return "{" + std::string(face) + " " + l.letter + "}";
}

// A character in the text plain TeX's text fonts print it from: maths has no accents of text.
std::string TextBox(std::string_view text) { return "\\hbox{" + std::string(text) + "}"; }

// The form plain TeX sets for a character of a code point above the code page.
std::string CodeForm(uint32_t code) {
    if (code == 0x338) {
        // The combining long solidus after its character: plain TeX's slash set back over that character.
        return "\\mkern-12mu\\not\\mkern12mu";
    }
    if (const std::string_view word = PlainTexWordOfCode(code); !word.empty()) {
        return std::string(word);
    }
    if (const std::string_view text = tex_text_form_of(code); !text.empty()) {
        return TextBox(text);
    }
    if (const std::string letter = TexLetterText(code, tex_text_kind::plain); !letter.empty()) {
        return TextBox(letter);
    }
    if (const plain_sign_form* f = PlainSignFormOfCode(code)) {
        return std::string(f->form);
    }
    if (std::string alphabet = MathAlphabetForm(code); !alphabet.empty()) {
        return alphabet;
    }
    if (IsBlankCode(code)) {
        return std::string();
    }
    return "\\hbox{\\tt U+" + HexOf(code) + "}";
}

// Whether a form is one item TeX takes whole (a control word or symbol, or one byte), which keeps its own class.
bool IsSingleItem(std::string_view form) {
    if (form.size() == 1) {
        return true;
    }
    if (form.front() == '{') {
        // One group from its first byte to its last.
        return tex_group_end(form, 0) == form.size();
    }
    if (form.size() < 2 || form[0] != '\\') {
        return false;
    }
    if (form.size() == 2) {
        return true;
    }
    return std::all_of(form.begin() + 1, form.end(), [](char c) { return IsAsciiLetterCode(c); });
}

// Whether a character is set bold: the nearest of it and the boxes and templates round it that has bold and italic
// bits of its own has the bold one (the "\\bf" or "\\rm" written for those bits is in force there).
bool IsBold(const ceq* c) {
    for (const ceq* n = c; n != nullptr; n = n->parent) {
        if ((n->flags & ceq::kFlagOwnStyleBits) != 0) {
            return (n->own.styleBits & 1) != 0;
        }
    }
    return false;
}

// Whether plain TeX sets a form by a sign of its maths fonts that "\\bf" leaves in normal weight, which the word of
// the bold signs sets bold: a sign of ASCII other than a letter or digit, or a word plain TeX gives a sign's code
// by (not a macro, a delimiter, a big operator or a Greek capital, which "\\bf" sets bold itself).
// The signs of ASCII among them, by byte: asked for every byte written.
constexpr std::array<bool, 256> kBoldSignBytes = [] {
    std::array<bool, 256> table{};
    for (const char sign : std::string_view("+-=<>()[]/*|:;,.!?")) {
        table[static_cast<unsigned char>(sign)] = true;
    }
    return table;
}();

bool TakesBoldSign(std::string_view form) {
    if (form.size() == 1) {
        return kBoldSignBytes[static_cast<unsigned char>(form[0])];
    }
    if (form.size() < 3 || form[0] != '\\') {
        return false;
    }
    static constexpr std::string_view kWords[] = {
        "\\Im", "\\Leftarrow", "\\Leftrightarrow", "\\Re", "\\Rightarrow", "\\aleph", "\\alpha", "\\amalg",
        "\\approx", "\\ast", "\\asymp", "\\beta", "\\bigcirc", "\\bigtriangledown", "\\bigtriangleup",
        "\\bot", "\\bullet", "\\cap", "\\cdot", "\\chi", "\\circ", "\\clubsuit", "\\colon", "\\cup",
        "\\dagger", "\\dashv", "\\ddagger", "\\delta", "\\diamond", "\\diamondsuit", "\\div", "\\ell",
        "\\emptyset", "\\epsilon", "\\equiv", "\\eta", "\\exists", "\\flat", "\\forall", "\\frown",
        "\\gamma", "\\geq", "\\gets", "\\gg", "\\heartsuit", "\\imath", "\\in", "\\infty", "\\iota",
        "\\jmath", "\\kappa", "\\lambda", "\\leftarrow", "\\leftharpoondown", "\\leftharpoonup",
        "\\leftrightarrow", "\\leq", "\\ll", "\\mid", "\\mp", "\\mu", "\\nabla", "\\natural", "\\nearrow",
        "\\neg", "\\ni", "\\nu", "\\nwarrow", "\\odot", "\\omega", "\\ominus", "\\oplus", "\\oslash",
        "\\otimes", "\\parallel", "\\partial", "\\perp", "\\phi", "\\pi", "\\pm", "\\prec", "\\preceq",
        "\\prime", "\\propto", "\\psi", "\\rho", "\\rightarrow", "\\rightharpoondown", "\\rightharpoonup",
        "\\searrow", "\\setminus", "\\sharp", "\\sigma", "\\sim", "\\simeq", "\\smallint", "\\smile",
        "\\spadesuit", "\\sqcap", "\\sqcup", "\\sqsubseteq", "\\sqsupseteq", "\\star", "\\subset",
        "\\subseteq", "\\succ", "\\succeq", "\\supset", "\\supseteq", "\\swarrow", "\\tau", "\\theta",
        "\\times", "\\to", "\\top", "\\triangle", "\\triangleleft", "\\triangleright", "\\uplus",
        "\\upsilon", "\\varepsilon", "\\varphi", "\\varpi", "\\varrho", "\\varsigma", "\\vartheta",
        "\\vdash", "\\vee", "\\wedge", "\\wp", "\\wr", "\\xi", "\\zeta",
    };
    static_assert(std::is_sorted(std::begin(kWords), std::end(kWords)));
    // Asked for every sign's form: only the words of the form's first letter are searched.
    static const std::array<std::pair<uint8_t, uint8_t>, 128> kByLetter = [] {
        std::array<std::pair<uint8_t, uint8_t>, 128> ranges{};
        for (size_t i = 0; i < std::size(kWords); ++i) {
            auto& range = ranges[static_cast<unsigned char>(kWords[i][1]) & 0x7F];
            if (range.first == range.second) {
                range.first = static_cast<uint8_t>(i);
            }
            range.second = static_cast<uint8_t>(i + 1);
        }
        return ranges;
    }();
    static_assert(std::size(kWords) < 256);
    const unsigned char letter = static_cast<unsigned char>(form[1]);
    if (letter >= 128) {
        return false;
    }
    const auto [first, last] = kByLetter[letter];
    return std::binary_search(std::begin(kWords) + first, std::begin(kWords) + last, form);
}

// The word of the bold signs before a form of a bold character that needs it.
void WriteBoldSign(std::string& out, const ceq* c, bool takesBoldSign) {
    // The form first: asking whether the character is bold walks up its ancestors.
    if (takesBoldSign && IsBold(c)) {
        out += kTexBoldSignWord;
    }
}

void WriteBoldSign(std::string& out, const ceq* c, std::string_view form) {
    WriteBoldSign(out, c, TakesBoldSign(form));
}

// The character marked for the dialect's reader ("%" and its name or code point alone on a line) and the form
// TeX sets for it: as it stands when it is one item, in its class word otherwise; in braces when an accent
// stands on it, which takes one argument.
void WriteMarkedForm(std::string& out, tex_mark_kind kind, const std::string& mark, const std::string& form,
                     uint32_t spacingClass, bool accented) {
    tex_write_mark(out, kind, mark);
    std::string set;
    if (form.empty()) {
        set = "{}";
    } else if (IsSingleItem(form)) {
        set = form;
    } else {
        WriteClassCommand(set, spacingClass < 8 && spacingClass != 2 ? spacingClass : 0);
        set += '{';
        set += form;
        set += '}';
    }
    if (accented) {
        out += '{';
        out += set;
        out += '}';
    } else {
        out += set;
    }
}

// What a symbol row is written as, worked out once for the process (every export asks for the rows it writes): the
// form plain TeX sets for a row whose name it lacks ("" for a name it knows, and for the degree signs, which have a
// form of their own), and whether the name is also one of the model's function names.
struct symbol_writing {
    std::string name;
    std::string form;
    std::string note;  // what the note of the form says
    std::string texName;  // TeX's name for the row's glyph where it is another name ("\\varphi" for "\\phi")
    bool functionName = false;
    bool nameTakesBoldSign = false;  // whether a bold sign of the name or the form needs the word of the bold signs
    bool formTakesBoldSign = false;
    bool barRelation = false;        // "\\mid" or "\\parallel"
    bool readsAsOther = false;       // the name read bare is another row of the same glyph ("\\to", "\\notin")
    uint32_t spacingClass = 0;
};

// A symbol row's name as a note names it: the TeX name the user knows the sign by. A variant row's name carries a
// mark of the program's own after its family's name ("\\Diamond2", "\\circ2L"): the family's name, or "a variant
// of" it where the form is that very name.
std::string NamedInNotes(std::string_view name, std::string_view form) {
    size_t letters = 1;
    while (letters < name.size() && IsAsciiLetterCode(static_cast<unsigned char>(name[letters]))) {
        ++letters;
    }
    if (letters == name.size() || letters == 1) {
        return std::string(name);
    }
    const std::string_view family = name.substr(0, letters);
    return form == family ? "a variant of " + std::string(family) : std::string(family);
}

symbol_writing SymbolWritingOf(std::string_view name) {
    symbol_writing w;
    w.name = name;
    if (name.size() >= 2 && name != "\\degree" && name != "\\zzdegree") {
        w.form = SymbolForm(name.substr(1));
        w.note = NoteText(NamedInNotes(name, w.form), w.form);
    }
    w.texName = tex_glyph_name(name);
    w.functionName = name.size() > 1 && yy_lookup_function(name.substr(1)) >= 0;
    w.nameTakesBoldSign = TakesBoldSign(name);
    w.formTakesBoldSign = TakesBoldSign(w.form);
    w.barRelation = name == "\\mid" || name == "\\parallel";
    return w;
}

const symbol_writing& SymbolWriting(uint32_t row) {
    static const std::vector<symbol_writing> rows = [] {
        std::vector<symbol_writing> all(ceqn_table::kSymbolCount);
        for (uint32_t r = 0; r < ceqn_table::kSymbolCount; ++r) {
            all[r] = SymbolWritingOf(ceqn_table::GetSymbol(r).name);
            all[r].spacingClass = ceqn_table::GetSymbol(r).spacingClass;
            const int32_t read = yy_lookup_tex_symbol(mystring(all[r].name.c_str()));
            all[r].readsAsOther = read >= 0 && static_cast<uint32_t>(read) != r;
        }
        return all;
    }();
    if (row < rows.size()) {
        return rows[row];
    }
    thread_local symbol_writing other;
    other = SymbolWritingOf(ceqn_table::GetSymbol(row).name);
    other.spacingClass = ceqn_table::GetSymbol(row).spacingClass;
    return other;
}

void NoteSymbolForm(uint32_t row, const symbol_writing& w);

// The exports this thread has begun, the one running now last: a note made in an earlier one is made again.
thread_local uint64_t g_exportNumber = 0;

// What a character of a code point above the code page is written as, worked out once per code point and thread (a
// table of signs writes each of thousands of characters, most of them many times): the mark and the form TeX sets
// after it, and the note of the form.
struct code_writing {
    std::string marked;    // the mark and the form as it stands unaccented
    std::string mark;      // the mark alone
    std::string set;       // the form as it stands (under an accent it stands in braces)
    std::string note;      // the note's detail
    bool takesBoldSign = false;
    uint64_t notedIn = 0;  // the export that made its note last
};

// The note of a symbol row's form, made once an export.
void NoteSymbolForm(uint32_t row, const symbol_writing& w) {
    thread_local std::vector<uint64_t> notedIn;
    if (row >= ceqn_table::kSymbolCount) {
        NoteDetail(w.note);
        return;
    }
    if (notedIn.empty()) {
        notedIn.assign(ceqn_table::kSymbolCount, 0);
    }
    if (notedIn[row] != g_exportNumber) {
        notedIn[row] = g_exportNumber;
        NoteDetail(w.note);
    }
}

code_writing CodeWritingOf(uint32_t code) {
    code_writing w;
    const std::string form = CodeForm(code);
    const std::string hex = HexOf(code);
    tex_write_mark(w.mark, tex_mark_kind::Code, hex);
    WriteMarkedForm(w.set, tex_mark_kind::Code, hex, form, 0, false);
    w.set.erase(0, w.mark.size());
    w.marked = w.mark + w.set;
    std::string what;
    if (IsBlankCode(code)) {
        what = "U+" + hex;
    } else {
        AppendUtf8(what, code);
        what += " (U+" + hex + ")";
    }
    w.note = NoteText(what, form.empty() ? "{}" : form);
    w.takesBoldSign = TakesBoldSign(form);
    return w;
}

code_writing& CodeWriting(uint32_t code) {
    // The code points met so far; a text of more distinct ones than this starts the table afresh.
    constexpr size_t kMostKept = 1 << 16;
    thread_local std::unordered_map<uint32_t, code_writing> known;
    if (const auto found = known.find(code); found != known.end()) {
        return found->second;
    }
    if (known.size() >= kMostKept) {
        known.clear();
    }
    return known.emplace(code, CodeWritingOf(code)).first->second;
}

// A character of a code point above the code page: its marked form (the word of the bold signs before the mark,
// which TeX passes over to the form, where the character is bold).
void WriteCodeForm(std::string& out, uint32_t code, bool accented, const ceq* c) {
    code_writing& w = CodeWriting(code);
    if (accented) {
        out += w.mark;
        out += '{';
        out += w.set;
        out += '}';
    } else {
        WriteBoldSign(out, c, w.takesBoldSign);
        out += w.marked;
    }
    if (w.notedIn != g_exportNumber) {
        w.notedIn = g_exportNumber;
        NoteDetail(w.note);
    }
}

// A character of code page 1252 above 0x7F, whose byte plain TeX's fonts lack: the text plain TeX prints it from,
// which reads back as the character; the marked form of its code point where plain TeX has no such text.
void WriteCodePageCharacter(std::string& out, uint32_t code, bool accented, const ceq* c) {
    const uint32_t point = Cp1252ToUnicode(code);
    const std::string_view text = tex_text_form_of(point);
    if (text.empty()) {
        WriteCodeForm(out, point, accented, c);
        return;
    }
    if (accented) {
        out += '{';
    }
    out += TextBox(text);
    if (accented) {
        out += '}';
    }
}

// A letter, digit or sign of ASCII in one of the model's alphabets (styles 33 to 37: blackboard, calligraphic,
// fraktur, sans-serif, typewriter): a web address in typewriter keeps its colon and slashes in it. The tilde and the
// backslash are marked by their codes instead.
bool IsAlphabetLetter(const ceq* c) {
    return c->style >= kTexFirstAlphabetStyle && c->style < kTexFirstAlphabetStyle + std::size(kTexAlphabetWords) &&
           c->param > ' ' && c->param < 0x7F && c->param != '~' && c->param != '\\';
}

void WritePlainByte(std::string& out, const ceq* c, bool accented);

// Such a letter marked with its alphabet's word for the dialect's reader ("%\\mathbb R" alone on a line), then
// the face plain TeX has nearest, as for the letters of the mathematical alphabets of the code space.
void WriteAlphabetLetter(std::string& out, const ceq* c, bool accented) {
    static constexpr uint32_t kFirstCodes[] = {0x1D538, 0x1D49C, 0x1D504, 0x1D5A0, 0x1D670};
    // The digits of the code space's alphabets; the calligraphic and fraktur ones have none, and TeX sets the digit.
    static constexpr uint32_t kFirstDigits[] = {0x1D7D8, 0, 0, 0x1D7E2, 0x1D7F6};
    const uint32_t alphabet = c->style - kTexFirstAlphabetStyle;
    const auto letter = static_cast<char>(c->param);
    const std::string word(kTexAlphabetWords[alphabet]);
    if (!IsAsciiLetterCode(c->param) && !(letter >= '0' && letter <= '9')) {
        // A sign: the typewriter's own in text where plain TeX's text takes it as it stands, else the sign as TeX
        // sets it in maths (TeX's alphabets are of letters).
        std::string form;
        if (alphabet == 4 && std::string_view("#$%&^_{}").find(letter) == std::string_view::npos) {
            form = std::string("\\hbox{\\tt ") + letter + '}';
        } else {
            WritePlainByte(form, c, false);
        }
        WriteMarkedForm(out, tex_mark_kind::Alphabet, word + ' ' + letter, form, 0, accented);
        return;
    }
    std::string form;
    if (letter >= '0' && letter <= '9') {
        const uint32_t digits = kFirstDigits[alphabet];
        form = digits != 0 ? MathAlphabetForm(digits + static_cast<uint32_t>(letter - '0')) : std::string(1, letter);
    } else {
        const uint32_t index =
            letter <= 'Z' ? static_cast<uint32_t>(letter - 'A') : 26u + static_cast<uint32_t>(letter - 'a');
        form = MathAlphabetForm(kFirstCodes[alphabet] + index);
    }
    WriteMarkedForm(out, tex_mark_kind::Alphabet, word + ' ' + letter, form, 0, accented);
    // The calligraphic capitals and the typewriter letters are TeX's own; the other alphabets become a face.
    const bool own = (alphabet == 1 && letter >= 'A' && letter <= 'Z') || alphabet == 4;
    if (!own) {
        Note(word + "{" + letter + "}", form);
    }
}

// A double-byte character: marked by its code, then what TeX sets for its character in the program's double-byte
// code page. Its two bytes would stand for two characters of code page 1252, the page of the text.
void WriteDoubleByteForm(std::string& out, uint32_t code, bool accented) {
    const uint32_t point = DoubleByteToUnicode(static_cast<uint16_t>(code));
    const std::string mark = "DB+" + HexOf(code & 0xFFFF);
    const std::string form = point != 0 ? CodeForm(point) : "\\hbox{\\tt " + mark + "}";
    WriteMarkedForm(out, tex_mark_kind::DoubleByte, HexOf(code & 0xFFFF), form, 0, accented);
    std::string what;
    if (point == 0) {
        what = mark;
    } else if (IsBlankCode(point)) {
        what = "U+" + HexOf(point);
    } else {
        AppendUtf8(what, point);
        what += " (U+" + HexOf(point) + ")";
    }
    Note(what, form.empty() ? "{}" : form);
}

// ---- Characters and accents ----

// The word of the stroke through a content, or of the mark over it, that has the look of an accent kind plain TeX
// has no accent word for: the strokes 17, 18 and 22 to 24 (as the negation template's strokes of the same look),
// the arc 25 and the arrows and harpoons 26 to 29 (as the over marks); empty for any other kind.
std::string_view MarkWordOfAccent(uint32_t kind) {
    static constexpr struct {
        uint32_t kind;
        uint32_t stretchy;
    } kStrokes[] = {{17, 36}, {18, 37}, {22, 25}, {23, 22}, {24, 24}};
    for (const auto& stroke : kStrokes) {
        if (stroke.kind == kind) {
            for (const tex_strike_word& w : kTexStrikeWords) {
                if (w.stretchy == stroke.stretchy) {
                    return w.word;
                }
            }
        }
    }
    switch (kind) {
        case 25: return "\\overparen";
        case 26: return "\\overleftrightarrow";
        case 27: return "\\overrightarrow";
        case 28:
        case 29:
            for (const tex_harpoon_word& h : kTexHarpoonWords) {
                if (h.templ == 44 && h.stretchy == (kind == 28 ? 53u : 51u)) {
                    return h.word;
                }
            }
            break;
        default: break;
    }
    return std::string_view();
}

// Whether the accent is written as such a word, which takes the character as an argument in braces: a reader
// takes the braces' content as the argument, where the letters after an unbraced character could be read with it.
bool WritesMarkWord(const ceq* accent) {
    const auto* record = InfoOf<cinfo_accent>(accent);
    return record != nullptr && (accent->subtype == 0 || accent->subtype == 2 || accent->subtype == 4) &&
           !MarkWordOfAccent(record->kind).empty();
}

void OpenAccents(std::string& out, const ceq* first) {
    // From the last accent back to the first: prefix accents nest outermost first.
    const ceq* lastAccent = first;
    while (lastAccent->nextAccent != nullptr) {
        lastAccent = lastAccent->nextAccent;
    }
    for (const ceq* a = lastAccent;;) {
        if (a->subtype == 0 || a->subtype == 2 || a->subtype == 4) {
            tex_write_accent(out, a);
        }
        if (a != first || WritesMarkWord(a)) {
            out += '{';
        }
        if (a == first) {
            break;
        }
        // The chain is singly linked: find the accent before this one.
        const ceq* before = first;
        while (before->nextAccent != a) {
            before = before->nextAccent;
        }
        a = before;
    }
}

void CloseAccents(std::string& out, const ceq* first) {
    for (const ceq* a = first; a != nullptr; a = a->nextAccent) {
        if (a != first || WritesMarkWord(a)) {
            out += '}';
        }
        if (a->subtype == 1) {
            tex_write_accent(out, a);
        }
    }
}

void WritePlainByte(std::string& out, const ceq* c, bool accented) {
    const uint32_t code = c->param;
    switch (code) {
        // The apostrophe and the circumflex by the glyphs of the text font (in maths TeX reads them as a prime
        // and a superscript, and "\\^" is the accent of text).
        case '\'': case '^': out += TextBox(tex_text_form_of(code)); break;
        // The tilde: in maths TeX's tilde sign, as an ordinary character; "~" would be a tie, a space.
        case '~': {
            const bool bold = IsBold(c) && !accented;
            const std::string form = bold ? "{" + std::string(kTexBoldSignWord) + "\\sim}" : "{\\sim}";
            WriteMarkedForm(out, tex_mark_kind::Code, HexOf(code), form, 0, accented);
            break;
        }
        case '$': case '&': case '_': case '{': case '}':
            out += '\\';
            out += static_cast<char>(code);
            break;
        // The backslash and the blank are characters of the equation, marked by their codes: TeX's backslash sign
        // reads back as the sign, and TeX passes a blank over in maths; its control space stands for it.
        case '\\': WriteMarkedForm(out, tex_mark_kind::Code, HexOf(code), "{\\backslash}", 0, accented); break;
        case ' ': WriteMarkedForm(out, tex_mark_kind::Code, HexOf(code), "{\\ }", 0, accented); break;
        // The hyphen (a minus sign is a symbol): the text font's hyphen, which "-" is not in maths. An empty group
        // keeps it from a hyphen after it, which TeX would join with it into a dash as it does in text.
        case '-':
            out += kTexHyphenForm;
            if (c->next != nullptr && c->next->kind == ceq::kChar && c->next->subtype == 0 && c->next->param == '-') {
                out += "{}";
            }
            break;
        // "#" is TeX's parameter sign and "%" starts a comment: both are written escaped.
        case '#': out += "\\#"; break;
        case '%': out += "\\%"; break;
        default: {
            const char byte = static_cast<char>(code);
            if (!accented && kBoldSignBytes[static_cast<unsigned char>(byte)] && IsBold(c)) {
                out += kTexBoldSignWord;
            }
            out += byte;
            break;
        }
    }
}

// A symbol's TeX name. The relations "\\mid" and "\\parallel" right after a group would read back as the bar
// between a template's two slots ("{" slot "\\mid" slot "}"): a blank keeps them apart from the group.
// A name that is also one of the model's function names ("\\Re", "\\Im") would read back as the function's
// letters: the symbol is marked for the reader, and TeX sets the name.
// A sign set bold stands after the word of the bold signs (under an accent, which takes one argument that a group
// would make another, it stands alone).
// A symbol row plain TeX has no word for is written as its marked form, and one whose glyph TeX sets by another
// name by that name, marked.
void WriteSymbol(std::string& out, const ceq* c, bool accented) {
    const uint32_t row = c->param;
    const symbol_writing& w = SymbolWriting(row);
    if (!w.form.empty()) {
        if (!accented) {
            WriteBoldSign(out, c, w.formTakesBoldSign);
        }
        WriteMarkedForm(out, tex_mark_kind::Sign, w.name, w.form, w.spacingClass, accented);
        NoteSymbolForm(row, w);
        return;
    }
    if (w.functionName) {
        WriteMarkedForm(out, tex_mark_kind::Sign, w.name, w.name, w.spacingClass, accented);
        return;
    }
    if (!w.texName.empty()) {
        // TeX sets this row's glyph by another name, which read bare is that glyph: the mark keeps the row.
        if (!accented) {
            WriteBoldSign(out, c, w.nameTakesBoldSign);
        }
        WriteMarkedForm(out, tex_mark_kind::Sign, w.name, w.texName, w.spacingClass, accented);
        return;
    }
    if (w.readsAsOther) {
        // TeX's name of the glyph reads as the row the window's own input gives it: the mark keeps this one.
        if (!accented) {
            WriteBoldSign(out, c, w.nameTakesBoldSign);
        }
        WriteMarkedForm(out, tex_mark_kind::Sign, w.name, w.name, w.spacingClass, accented);
        return;
    }
    if (w.barRelation && !out.empty() && out.back() == '}') {
        out += ' ';
    }
    if (!accented) {
        WriteBoldSign(out, c, w.nameTakesBoldSign);
    }
    out += w.name;
}

// The combining long solidus (U+0338), which the window sets over the character before it.
bool IsCombiningSlash(const ceq* node) {
    return node != nullptr && node->kind == ceq::kChar && node->subtype == 0 && node->param == 0x338;
}

// Whether a character of the maths is followed by the combining solidus that it takes: it is written with the word
// of the negated character, the solidus with it. A half of a pair of surrogates, a solidus after a solidus,
// characters of text or of a function's name and a solidus of attributes other than its character's keep the
// solidus's own form.
bool TakesCombiningSlash(const ceq* c) {
    if (!IsCombiningSlash(c->next) || IsCombiningSlash(c) || IsTextCharacter(c) || IsTextCharacter(c->next) ||
        IsFunctionLetter(c) || (c->flags & kGroupBits) != (c->next->flags & kGroupBits) || !SameValues(c, c->next)) {
        return false;
    }
    return (c->subtype == 0 && (c->param < 0xD800 || c->param > 0xDFFF)) || c->subtype == 2 || c->subtype == 3;
}

// The class plain TeX gives a character where it stands alone: a sign row's own class, and plain TeX's classes of
// the signs of ASCII; every other character is ordinary.
uint32_t PlainClassOf(const ceq* c) {
    if (c->subtype == 2) {
        const uint32_t spacingClass = SymbolWriting(c->param).spacingClass;
        return spacingClass < 8 && spacingClass != 2 ? spacingClass : 0;
    }
    if (c->subtype != 0 || c->param > 0x7F) {
        return 0;
    }
    switch (static_cast<char>(c->param)) {
        case '+': case '-': case '*': return 3;
        case '=': case '<': case '>': case ':': return 4;
        case '(': case '[': return 5;
        case ')': case ']': case '!': case '?': return 6;
        case ',': case ';': return 7;
        default: return 0;
    }
}

void WriteCharacter(std::string& out, const ceq* c);

void WriteChar(std::string& out, const ceq* c) {
    if (IsCombiningSlash(c) && c->previous != nullptr && TakesCombiningSlash(c->previous)) {
        return;  // written with its character
    }
    if (!TakesCombiningSlash(c)) {
        WriteCharacter(out, c);
        return;
    }
    // The character in its class under the word that sets the slash over it; the class word ends the word.
    out += kTexNegatedWord;
    WriteClassCommand(out, PlainClassOf(c));
    out += '{';
    WriteCharacter(out, c);
    out += '}';
}

void WriteCharacter(std::string& out, const ceq* c) {
    const ceq* accents = FirstAccent(c);
    const auto prefixAccent = [accents] { return accents != nullptr && HoldsPrefixAccent(accents); };
    const bool braced = (accents != nullptr && IsScriptTemplate(c->next)) || IsTemplateOf(c->previous, 18, 19, 20);
    if (braced) {
        out += '{';
    }
    const bool afterText = c->previous != nullptr && c->previous->kind == ceq::kChar &&
                           (c->previous->subtype == 0 || c->previous->subtype == 3);
    switch (c->subtype) {
        case 0: {
            const uint32_t code = c->param;
            // Half of a pair of surrogates: the first writes the pair's character, the second nothing.
            if (code >= 0xDC00 && code <= 0xDFFF && c->previous != nullptr && c->previous->kind == ceq::kChar &&
                c->previous->subtype == 0 && c->previous->param >= 0xD800 && c->previous->param <= 0xDBFF) {
                break;
            }
            // A character before it that is no letter may have been written as a control word ("\\cdot" for the
            // middle dot); letters before it are a word's own.
            // An accent after the character before it may end in a word ("\\sptilde") as well.
            const bool afterLetter =
                afterText && IsAsciiLetterCode(c->previous->param) && FirstAccent(c->previous) == nullptr;
            if ((!afterText && EndsWithLetter(out)) || (!afterLetter && EndsWithControlWord(out))) {
                out += ' ';
            }
            if (accents != nullptr) {
                OpenAccents(out, accents);
                if (accents->subtype != 1) {
                    out += ' ';
                }
            }
            if (IsAlphabetLetter(c)) {
                WriteAlphabetLetter(out, c, prefixAccent());
            } else if (code == 301 || code == 464 || code == 465) {
                out += '-';  // the program's dashes
            } else if (code > 0xFF) {
                // A code from 0x100 is a code point, or the literal form of one whose value is a dash's.
                uint32_t point = CharCodeToCodePoint(code);
                const ceq* low = c->next;
                if (code >= 0xD800 && code <= 0xDBFF && low != nullptr && low->kind == ceq::kChar &&
                    low->subtype == 0 && low->param >= 0xDC00 && low->param <= 0xDFFF) {
                    point = 0x10000 + ((code - 0xD800) << 10) + (low->param - 0xDC00);
                }
                if (point >= 0xD800 && point <= 0xDFFF) {
                    point = 0xFFFD;
                }
                WriteCodeForm(out, point, prefixAccent(), c);
            } else if (code >= 0x80 && code <= 0xFF && Cp1252ToUnicode(code) != 0) {
                WriteCodePageCharacter(out, code, prefixAccent(), c);
            } else {
                WritePlainByte(out, c, prefixAccent());
            }
            if (accents != nullptr) {
                CloseAccents(out, accents);
            }
            break;
        }
        case 3:
            if (!afterText && EndsWithLetter(out)) {
                out += ' ';
            }
            if (accents != nullptr) {
                OpenAccents(out, accents);
            }
            WriteDoubleByteForm(out, c->param, prefixAccent());
            if (accents != nullptr) {
                CloseAccents(out, accents);
            }
            break;
        case 2:
            if (accents != nullptr) {
                OpenAccents(out, accents);
                WriteSymbol(out, c, prefixAccent());
                CloseAccents(out, accents);
            } else if (c->param == 187 || c->param == 291 || c->param == 378) {
                const char sign = c->param == 187 ? '=' : c->param == 291 ? '-' : '+';
                WriteBoldSign(out, c, std::string_view(&sign, 1));
                out += sign;
            } else {
                WriteSymbol(out, c, false);
            }
            break;
        default: break;
    }
    if (braced) {
        out += '}';
    }
}

// A space by its kind, as a word that TeX sets as a space: plain TeX's "\\," "\\>" "\\;" "\\quad" "\\ " for the
// kinds nearest each, the dialect's own "\\0" (nothing) and "\\1" (1 pt), and "\\!" for every negative kind. A
// kind its word reads back otherwise follows the word in a comment ("\\>%12" and a line end), and so does the
// first space LaTeX would read otherwise (see g_spaceKindWritten), so that every space reads back as its own kind.
void WriteSpace(std::string& out, uint32_t kind) {
    size_t word = 6;  // "\\ "
    switch (kind) {
        case 0: case 27: word = 1; break;  // 27 is as wide as 0
        case 1: case 18: case 23: case 24: word = 2; break;
        case 2: case 7: case 9: case 10: case 15: case 19: case 20: case 25: case 26: word = 3; break;
        case 3: case 8: case 11: case 12: case 16: case 17: case 21: case 22: word = 4; break;
        case 4: case 13: case 29: word = 5; break;
        case 6: case 14: case 28: word = 7; break;
        default:
            if (kind >= 30 && kind < kSpaceKindCount) {
                word = 0;
            }
            break;
    }
    const tex_space_word& written = kTexSpaceWords[word];
    out += written.word;
    if (kind >= kSpaceKindCount) {
        return;
    }
    const bool latexOtherwise = written.latexKind != kNoLatexKind && written.latexKind != kind;
    if (kind != written.kind || (latexOtherwise && !g_spaceKindWritten)) {
        tex_write_mark(out, tex_mark_kind::Space, std::to_string(kind));
        g_spaceKindWritten = true;
    }
}

// An integral sign by its decoration (0 plain, 1 contour, 2 clockwise, 3 anticlockwise) and its count of signs,
// in words plain TeX sets: "\\int" or "\\oint", each further sign joined by "\\!\\!\\!\\int", and the arrow of
// the two arrowed contour signs as a small arrow drawn across the contour before it. The dialect reader takes each
// of these back as the one sign.
void WriteIntegralSign(std::string& out, uint32_t decoration, uint32_t count) {
    if (decoration == 2 || decoration == 3) {
        out += decoration == 2 ? kClockwiseArrow : kAnticlockwiseArrow;
    }
    out += decoration == 0 ? "\\int" : "\\oint";
    for (uint32_t i = 1; i < count; ++i) {
        out += kJoinedIntegral;
    }
}

void WriteIntegralElement(std::string& out, const ceq* node) {
    if (node->subtype > 3) {
        return;
    }
    const auto* record = InfoOf<cinfo_largeop>(node);
    WriteIntegralSign(out, node->subtype, record != nullptr ? record->GetCount() : 1);
}

// A box or pile as it stands, with the top flag 1.
void WriteContent(std::string& out, const ceq* content, bool braces) {
    if (content == nullptr) {
        return;
    }
    if (content->kind == ceq::kBox) {
        tex_write_box(out, content, true, braces);
    } else if (content->kind == ceq::kMultiBox) {
        tex_write_pile(out, content, true, braces);
    }
}

// Whether a comment stands in the text: a "%" that no backslash escapes.
bool HasComment(std::string_view text) {
    for (size_t at = text.find('%'); at != std::string_view::npos; at = text.find('%', at + 1)) {
        size_t backslashes = 0;
        while (backslashes < at && text[at - 1 - backslashes] == '\\') {
            ++backslashes;
        }
        if (backslashes % 2 == 0) {
            return true;
        }
    }
    return false;
}

// The definitions of the dialect's words the written text uses, in the order of the definitions, found in one pass
// over the text: each control word (a backslash and its letters) or control symbol (a backslash and one byte).
std::string DefinitionsFor(std::string_view text) {
    // The defined words by their place in the definitions, the bytes they start with after the backslash, and the
    // pairs of that byte and their length: a word of another first byte or pair (most of the words written) is no
    // defined word, and is not looked up.
    struct defined_words {
        std::unordered_map<std::string_view, size_t> places;
        std::bitset<128> firsts;
        std::bitset<128 * 32> shapes;
    };
    static const defined_words kDefined = [] {
        defined_words words;
        for (size_t i = 0; i < std::size(kTexDefinitions); ++i) {
            const std::string_view word = kTexDefinitions[i].word;
            words.places.emplace(word, i);
            words.firsts.set(static_cast<unsigned char>(word[1]) % 128);
            words.shapes.set(static_cast<unsigned char>(word[1]) % 128 * 32 + std::min<size_t>(word.size(), 31));
        }
        return words;
    }();
    bool used[std::size(kTexDefinitions)] = {};
    size_t usedCount = 0;
    size_t firstUsed = std::size(kTexDefinitions);
    size_t lastUsed = 0;
    for (size_t at = text.find('\\'); at != std::string_view::npos && at + 1 < text.size() &&
                                      usedCount < std::size(kTexDefinitions);
         at = text.find('\\', at)) {
        const auto first = static_cast<unsigned char>(text[at + 1]);
        size_t end = at + 2;  // a control symbol, or the first letter of a word (no backslash among its letters)
        if (first < 128 && kDefined.firsts.test(first)) {
            if (IsAsciiLetterCode(first)) {
                while (end < text.size() && IsAsciiLetterCode(static_cast<unsigned char>(text[end]))) {
                    ++end;
                }
            }
            const size_t length = end - at;
            if (kDefined.shapes.test(first * 32 + std::min<size_t>(length, 31))) {
                if (const auto found = kDefined.places.find(text.substr(at, length));
                    found != kDefined.places.end() && !used[found->second]) {
                    used[found->second] = true;
                    ++usedCount;
                    firstUsed = std::min(firstUsed, found->second);
                    lastUsed = std::max(lastUsed, found->second + 1);
                }
            }
        }
        at = end;
    }
    std::string definitions;
    for (size_t i = firstUsed; i < lastUsed; ++i) {
        if (used[i]) {
            definitions += kTexDefinitions[i].definition;
        }
    }
    return definitions;
}

}  // namespace

// ---- Entry ----

void tex_write_mark(std::string& out, tex_mark_kind kind, std::string_view argument) {
    out += kTexMarkStart;
    out += kTexMarkWords[static_cast<size_t>(kind)];
    if (!argument.empty()) {
        out += ' ';
        out += argument;
    }
    out += kCr;
}

void tex_export(std::string& out, ceqn* equation) {
    if (equation == nullptr) {
        return;
    }
    const export_scope scope(equation);
    ++g_exportNumber;
    g_notes.clear();
    g_noted.clear();
    tex_fontdefs.Reset();
    face_definitions faces;
    const struct faces_scope {
        face_definitions* outer;
        explicit faces_scope(face_definitions* own) : outer(g_faces) { g_faces = own; }
        ~faces_scope() { g_faces = outer; }
    } facesScope(&faces);
    out += "$$";
    const size_t start = out.size();
    WriteContent(out, equation->GetRoot(), false);
    const std::string_view body = std::string_view(out).substr(start);
    std::string front = DefinitionsFor(body) + faces.text;
    // A text whose comments carry what plain TeX cannot say is signed, so that the reader takes them.
    if (HasComment(body) || HasComment(front)) {
        front.insert(0, std::string(kTexSignature) + kCr);
    }
    out.insert(start, front);
    // An empty line would end TeX's paragraph inside the maths: a line end right after another is left out.
    const auto last = std::unique(out.begin() + static_cast<std::ptrdiff_t>(start), out.end(),
                                  [](char a, char b) { return a == kCr && b == kCr; });
    out.erase(last, out.end());
    out += "$$";
    tex_fontdefs.RemoveAll();
}

const std::vector<tex_note>& tex_export_notes() { return g_notes; }

void tex_note_form(const std::string& what, const std::string& form) { Note(what, form); }

void tex_export(mystring& out, ceqn* equation) {
    std::string text;
    tex_export(text, equation);
    out.Append(text.data(), text.size());
}

// ---- Boxes and piles ----

void tex_write_box(std::string& out, const ceq* box, bool top, bool braces) {
    if (box == nullptr) {
        return;
    }
    sibling_walk walk(box->firstChild);
    if ((box->flags & kGroupBits) != 0) {
        const box_commands c = DecideCommands(box, top, braces);
        WriteBoxCommands(out, box, c);
        const ceq* rest = WriteRun(out, walk, box->firstChild, nullptr, box->flags & kGroupBits, box);
        // Children that lack one of the box's attributes are written all the same, inside its group.
        while (rest != nullptr) {
            rest = WriteRun(out, walk, rest, nullptr, 0, box);
        }
        if (c.group) {
            out += '}';
        }
        return;
    }
    if (braces) {
        out += '{';
    }
    WriteRun(out, walk, box->firstChild, nullptr, 0, box);
    if (braces) {
        out += '}';
    }
}

// A number of a TeX length: fixed-point, at most five decimals, no trailing zeros ("" for zero).
static std::string TexLengthNumber(double value, int decimals = 5) {
    char buffer[64];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    std::string number(buffer, written.ec == std::errc() ? written.ptr : buffer);
    if (number.empty()) {
        return number;
    }
    while (number.back() == '0') {
        number.pop_back();
    }
    if (number.back() == '.') {
        number.pop_back();
    }
    return number == "0" || number == "-0" ? std::string() : number;
}

// The extra space after a line of a pile, as plain TeX puts space between the rows of an alignment
// ("\noalign{\vskip6pt}" after the row's "\cr"): the window's points in TeX's points where the reader takes
// them back to the same length, else in big points (the window's own); millimetres and inches as they are, a
// percentage of the size in ems; the other units in big points.
static std::string SpaceLength(const cunit& space) {
    if (space.value == 0.0f || !std::isfinite(space.value)) {
        return std::string();
    }
    // The window's units in its points (a percentage taken of a 12-point size); no line's space is longer than
    // a hundred inches.
    static constexpr double kPoints[] = {0.0, 0.12, 1.0, 0.708661, 2.83465, 72.0, 12.0};
    const uint32_t unit = space.unit < std::size(kPoints) ? space.unit : 0;
    const double value = space.value;
    const double points = std::clamp(value * kPoints[unit], -7200.0, 7200.0);
    std::string length;
    switch (unit) {
    // A percentage's six digits stay whole in ems ("1ex", 43.0554 %, is 0.430554em).
    case cunit::kPercent: length = TexLengthNumber(value / 100.0, 7) + "em"; break;
    case cunit::kMillimetre: length = TexLengthNumber(std::clamp(value, -2540.0, 2540.0)) + "mm"; break;
    case cunit::kInch: length = TexLengthNumber(std::clamp(value, -100.0, 100.0)) + "in"; break;
    default: {
        // The reader's value, as the window keeps it (a float, six digits written).
        const std::string tex = TexLengthNumber(points * 72.27 / 72.0);
        double written = 0.0;
        std::from_chars(tex.data(), tex.data() + tex.size(), written);
        const auto sixDigits = [](double v) {
            char text[32];
            const auto end =
                std::to_chars(text, text + sizeof text, static_cast<float>(v), std::chars_format::general, 6);
            return std::string(text, end.ec == std::errc() ? end.ptr : text);
        };
        const bool inTexPoints = sixDigits(written * 72.0 / 72.27) == sixDigits(points);
        length = inTexPoints ? tex + "pt" : TexLengthNumber(points) + "bp";
        break;
    }
    }
    return length.size() <= 2 ? std::string() : length;
}

std::string tex_space_after_length(const ceq* line) {
    const cinfo_box* info = line != nullptr ? cinfo_box::Of(line->info) : nullptr;
    return info != nullptr ? SpaceLength(info->spaceAfter) : std::string();
}

std::string tex_space_between(const ceq* upper, const ceq* lower) {
    const cinfo_box* above = upper != nullptr ? cinfo_box::Of(upper->info) : nullptr;
    const cinfo_box* below = lower != nullptr ? cinfo_box::Of(lower->info) : nullptr;
    cunit space = above != nullptr ? above->spaceAfter : cunit(cunit::kPoint, 0.0f);
    if (below != nullptr && below->spaceBefore.value != 0.0f && std::isfinite(below->spaceBefore.value)) {
        // TeX puts space between two rows only below the upper one ("\noalign" after its "\cr").
        Note("the space above a row", "below the row before it");
        if (space.value == 0.0f || !std::isfinite(space.value)) {
            space = below->spaceBefore;
        } else if (space.unit == below->spaceBefore.unit) {
            space.value += below->spaceBefore.value;
        } else {
            space = cunit(cunit::kPoint,
                          space.Convert(cunit::kPoint, 12.0f) + below->spaceBefore.Convert(cunit::kPoint, 12.0f));
        }
    }
    return SpaceLength(space);
}

static void WriteSpaceBetweenLines(std::string& out, const ceq* line) {
    const std::string length = tex_space_between(line, line->next);
    if (length.empty()) {
        return;
    }
    out += "\\noalign{\\vskip";
    out += length;
    out += '}';
    out += kCr;
}

void tex_write_pile(std::string& out, const ceq* pile, bool top, bool braces) {
    if (pile == nullptr) {
        return;
    }
    out += kCr;
    box_commands c;
    if ((pile->flags & kGroupBits) != 0) {
        c = DecideCommands(pile, top, false);
        WriteBoxCommands(out, pile, c);
        out += kCr;
    }
    const auto* record = InfoOf<cinfo_multibox>(pile);
    const uint32_t align = record != nullptr ? record->first : 0;
    const uint32_t vertical = record != nullptr ? record->second : 0;
    // Plain TeX sets lines only inside an alignment: every pile stands in "\eqalign{...}", which the reader
    // passes over. The dialect's alignment words follow it in a comment, the vertical one outside the horizontal
    // one ("\eqalign%\eqtop\eqcenter" and a line end), the alignment at a sign by its number ("\eqalign3").
    // A pile that is a slot stands in braces for TeX alone (an empty comment after each tells the reader to pass
    // them over): a word of TeX's before it takes one argument, which "\eqalign" would be.
    if (braces) {
        out += '{';
        tex_write_mark(out, tex_mark_kind::TexOnly);
    }
    out += "\\eqalign";
    std::string words;
    if (vertical == 1) {
        words += "\\eqtop";
    } else if (vertical == 2) {
        words += "\\eqbottom";
    }
    if (align == 1) {
        words += "\\eqcenter";
    } else if (align == 2) {
        words += "\\eqright";
    } else if (align >= 3 && align <= 9) {
        // Alone, the digit is an alignment mark of its own.
        if (!words.empty()) {
            words += "\\eqalign";
            words += static_cast<char>('0' + align);
        } else {
            tex_write_mark(out, tex_mark_kind::Align, std::string(1, static_cast<char>('0' + align)));
        }
    }
    if (!words.empty()) {
        tex_write_mark(out, tex_mark_kind::Words, words);
    }
    out += '{';
    if (words.empty()) {
        out += kCr;
    }
    for (const ceq* line = pile->firstChild; line != nullptr; line = line->next) {
        if (line->kind == ceq::kBox) {
            tex_write_box(out, line, false, true);
        } else {
            tex_write_slot(out, line);
        }
        out += "\\cr";
        out += kCr;
        if (line->next != nullptr) {
            WriteSpaceBetweenLines(out, line);
        }
    }
    // No empty line before the closing brace: TeX would take it for the end of a paragraph inside the maths.
    out += '}';
    if (braces) {
        out += '}';
        tex_write_mark(out, tex_mark_kind::TexOnly);
    }
    if (c.group) {
        out += kCr;
        out += '}';
    }
}

void tex_write_slot(std::string& out, const ceq* node) {
    if (node == nullptr) {
        return;
    }
    if (node->kind == ceq::kBox) {
        tex_write_box(out, node, false, true);
    } else if (node->kind == ceq::kMultiBox) {
        tex_write_pile(out, node, false, true);
    }
}

// ---- Elements ----

namespace {

// The point size of a template's own sign (a fraction's bar, a root's sign, a fence), which the window draws the
// template at: the template's node keeps no size of its own, its sign does. 0 for none.
float TemplateSignSize(const ceq* t) {
    for (const ceq* c = t->firstChild; c != nullptr; c = c->next) {
        if (c->kind == ceq::kStretchy && (c->flags & ceq::kFlagOwnPointSize) != 0 && c->own.pointSize > 0.0f) {
            return c->own.pointSize;
        }
    }
    return 0.0f;
}

// Where the group a text opens with its first brace closes: at its last byte, or npos. Escaped braces and comments
// (the marks) are passed over.
size_t ClosingOfFirstGroup(std::string_view text) {
    if (text.empty() || text.front() != '{') {
        return std::string_view::npos;
    }
    size_t depth = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\\') {
            ++i;
        } else if (c == '%') {
            while (i + 1 < text.size() && text[i + 1] != kCr) {
                ++i;
            }
        } else if (c == '{') {
            ++depth;
        } else if (c == '}' && --depth == 0) {
            return i;
        }
    }
    return std::string_view::npos;
}

// A template at the size of its sign: its text in a group that opens with the size, for the reader, which gives it
// to the template's sign. A template TeX writes as an infix in a group of its own ("{a\over b}") takes the size in
// that group. A script or script-script size is TeX's style word besides, in front of the group in braces for TeX
// alone: TeX sets a fraction in the style in force round its group, a style word inside it would stand in the
// numerator.
void WriteTemplateAtItsSize(std::string& out, const ceq* t) {
    const float size = TemplateSignSize(t);
    if (size <= 0.0f) {
        tex_write_template(out, t);
        return;
    }
    std::string text;
    tex_write_template(text, t);
    std::string_view inner(text);
    if (!inner.empty() && ClosingOfFirstGroup(inner) == inner.size() - 1) {
        inner = inner.substr(1, inner.size() - 2);
    }
    const char* style = TexStyleOfPointSize(size);
    if (style != nullptr) {
        out += '{';
        tex_write_mark(out, tex_mark_kind::TexOnly);
        out += style;
        tex_write_mark(out, tex_mark_kind::TexOnly);
    }
    out += '{';
    WritePointSizeWord(out, size);
    out.append(inner);
    out += '}';
    if (style != nullptr) {
        out += '}';
        tex_write_mark(out, tex_mark_kind::TexOnly);
    }
}

}  // namespace

std::string tex_rule_at_point_size(float pointSize) {
    if (TexStyleOfPointSize(pointSize) == nullptr) {
        return {};
    }
    // Plain TeX's default rule is 0.4pt at its full size.
    const float full = g_equation != nullptr ? g_equation->GetFullSizePoints() : 12.0f;
    const std::string number = TexLengthNumber(0.4 * static_cast<double>(pointSize / full), 3);
    return number.empty() ? std::string() : number + "pt";
}

void tex_write_element(std::string& out, const ceq* node) {
    PrefetchNodesAhead(node);
    if (node->color != 0 && !g_white.coloured.empty() &&
        std::find(g_white.coloured.begin(), g_white.coloured.end(), node->color) != g_white.coloured.end()) {
        Note("colour", "in black");  // plain TeX has no colour
    }
    switch (node->kind) {
        case ceq::kTemplate: WriteTemplateAtItsSize(out, node); break;
        // A box or pile standing in a row (a pile in an equation template's slot) keeps its content in braces.
        case ceq::kBox: tex_write_box(out, node, false, true); break;
        case ceq::kMultiBox: tex_write_pile(out, node, false, true); break;
        case ceq::kChar: WriteChar(out, node); break;
        case ceq::kAccent: tex_write_accent(out, node); break;
        case ceq::kIntegral: WriteIntegralElement(out, node); break;
        case ceq::kStrut:
        case ceq::kAscentStrut:
        case ceq::kDescentStrut: out += "\\mathstrut"; break;
        case ceq::kVPhantom: {
            const auto* record = InfoOf<cinfo_phantom>(node);
            if (record != nullptr && record->content != nullptr) {
                out += "\\vphantom";
                WriteContent(out, record->content, true);
            }
            break;
        }
        case ceq::kAlignMark: out += '&'; break;
        case ceq::kSpace: WriteSpace(out, node->subtype); break;
        case ceq::kFill: out += "\\hfill"; break;
        default: break;
    }
}


void tex_write_accent(std::string& out, const ceq* accent) {
    // Prefix commands (positions 0, 2, 4) and following ones (position 1) by accent kind; "" for none.
    // Kinds 17 to 20 stand for the following forms alone (their other forms are written above): the double acute
    // and the ring after the character are the text font's glyphs, as the other marks after it.
    static const char* const kPrefix[] = {"\\not",  "\\midbar", "\\bar",   "\\vec",   "\\tilde", "",
                                          "",       "",         "\\dot",   "\\ddot",  "\\dddot", "\\check",
                                          "\\hat",  "\\breve",  "\\acute", "\\grave", "\\bprime", "",
                                          "",       "",         ""};
    static const char* const kFollowing[] = {"",       "",          "\\spbar",    "",          "\\sptilde", "'",
                                             "''",     "'''",       "\\spdot",    "\\spddot",  "\\spdddot", "\\spcheck",
                                             "\\sphat", "\\spbreve", "\\spacute", "\\spgrave", "",          "",
                                             "",       "\\spdacute", "\\spring"};
    static_assert(sizeof kPrefix == sizeof kFollowing);
    const auto* record = InfoOf<cinfo_accent>(accent);
    if (record == nullptr) {
        return;
    }
    if (record->kind == 20 && accent->subtype != 1 && accent->subtype != 3) {
        // The ring has no word in plain TeX: its glyph by code, which the dialect's reader takes back.
        out += "\\mathaccent\"7017 ";
        Note("the ring accent", "\\mathaccent\"7017");
        return;
    }
    if (record->kind == 19 && accent->subtype != 1 && accent->subtype != 3) {
        // The double acute: the glyph of TeX's text font, by a word defined in front.
        out += kTexDoubleAcuteWord;
        return;
    }
    if (record->kind == 21 && accent->subtype == 1) {
        // The degree sign after its base: a superscript ring of plain TeX's, by a word defined in front.
        out += "\\spdegree";
        return;
    }
    const uint32_t position = accent->subtype;
    if (const std::string_view mark = MarkWordOfAccent(record->kind);
        !mark.empty() && (position == 0 || position == 2 || position == 4)) {
        // Strokes through a character and marks over it that plain TeX has no accent for: the word of the
        // stroke or mark of the same look over a content, defined in front where plain TeX lacks it.
        out += mark;
        if (record->kind == 25) {
            Note("the arc accent", "an arc of the brace's ends (\\overparen)");
        } else if (record->kind < 25) {
            Note("a stroke through", "signs and rules laid over (" + std::string(mark) + ")");
        }
        return;
    }
    if (record->kind >= sizeof kPrefix / sizeof kPrefix[0]) {
        return;
    }
    if (record->kind == 16 && position != 1 && position != 3) {
        // Plain TeX has no reversed prime: the word defined in front sets the grave accent's stroke.
        Note("the reversed prime", "the grave accent's stroke (\\bprime)");
    }
    if (position == 0 || position == 2 || position == 4) {
        out += kPrefix[record->kind];
    } else if (position == 1) {
        out += kFollowing[record->kind];
    }
}

void tex_write_template_integral(std::string& out, const ceq* sign) {
    if (sign == nullptr) {
        return;
    }
    if (sign->kind == ceq::kStretchy) {
        // A sign that grows with its integrand is written as the sign itself, which TeX sizes by the style.
        const uint32_t decoration = sign->subtype == 1    ? 0
                                    : sign->subtype == 2  ? 1
                                    : sign->subtype == 43 ? 2
                                    : sign->subtype == 44 ? 3
                                                          : 4;
        if (decoration < 4 && sign->param >= 1) {
            WriteIntegralSign(out, decoration, sign->param < 3 ? sign->param : 3);
        }
    } else if (sign->kind == ceq::kIntegral) {
        WriteIntegralElement(out, sign);
    }
}
