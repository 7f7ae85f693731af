// The EPS walker, the services every EPS drawer uses, and the drawers of characters, symbols, text runs, accents,
// large operators, wide symbols and boxes.
#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <string_view>

#include "elements/celem_char.h"
#include "export/box_rule.h"
#include "export/export_nodes.h"
#include "export/eps_pdf/epsf_fontname.h"
#include "export/eps_pdf/epsf_format.h"
#include "export/eps_pdf/epsf_glyph_shapes.h"
#include "export/eps_pdf/epsf_lines.h"
#include "export/eps_pdf/epsf_prolog.h"
#include "export/eps_pdf/epsf_type42.h"
#include "export/eps_pdf/epsf_writer.h"
#include "foundation/c_locale.h"
#include "model/ceq.h"
#include "model/ceqn.h"
#include "model/info.h"
#include "platform/fonts/code_mapping.h"
#include "platform/profile.h"
#include "platform/size_fields.h"

namespace {

// The show line of one glyph code at a position already in layout units.
void ShowCode(mystring& body, uint32_t code, double x, double y) {
    // The code is written as an octal escape, so a parenthesis or backslash can't break the
    // string: code 40, an opening parenthesis, becomes \050. The position is scaled from layout
    // units to points here, so callers must not scale it first.
    epsf_appendf(body, "(\\%03o) %.3f %.3f BUZ0sh\r", code, x * kEpsfScale, y * kEpsfScale);
    epsf_mark_text(kPrologShow);
    // The recorder is null when no faces are being recorded. It gets the code without a face, so
    // the face must have been selected through RecordFace beforehand.
    if (epsf_face_recorder* shown = epsf_face_recording(); shown != nullptr) {
        shown->ShowCode(code);
    }
}

// A font selection's face, for the faces the text carries.
void RecordFace(const mystring& name) {
    if (epsf_face_recorder* shown = epsf_face_recording(); shown != nullptr) {
        shown->Select(std::string_view(name.c_str(), name.GetLength()));
    }
}

// Takes edges in layout units and fills the area between them. Fractional edges are allowed, which
// the box rule relies on when it halves its thickness.
void Bar(mystring& body, double left, double top, double right, double bottom) {
    epsf_appendf(body, "%.3f %.3f %.3f %.3f BUZ0line\r", left * kEpsfScale, top * kEpsfScale, right * kEpsfScale,
                 bottom * kEpsfScale);
    epsf_mark_text(kPrologLine);
}

}  // namespace

// ---- Formatting ----

namespace {

// "%.3f" of a value that is a whole number of 1/32 (every layout coordinate times 0.03125), by integer arithmetic
// with the C library's rounding of exact halves to even. False for any other value.
bool AppendThirtySeconds(char*& at, double value) {
    // Multiplying by 32 is exact in binary, so the floor test tells precisely whether the value is
    // a whole number of thirty-seconds. The negated comparison also turns away NaN, and the limit
    // keeps infinities and oversized values from the integer conversion below.
    const double scaled = value * 32.0;
    if (!(std::fabs(scaled) < 1e12) || scaled != std::floor(scaled)) {
        return false;
    }
    const auto k = static_cast<int64_t>(scaled);
    // Taken from the value and not from k, because k loses the sign of negative zero, which printf
    // writes as -0.000.
    const bool negative = std::signbit(value);
    // One thirty-second is 31.25 thousandths, or 125 quarters of a thousandth. For k = 1 that
    // gives q = 31 and remainder 1, so 0.031.
    const uint64_t a = static_cast<uint64_t>(k < 0 ? -k : k) * 125u;  // thousandths times 4
    uint64_t q = a / 4;
    const uint64_t r = a % 4;
    // A remainder of 2 is an exact half and rounds to the even neighbour: k = 2 gives 62 remainder
    // 2 and stays 0.062, while k = 6 gives 187 remainder 2 and becomes 0.188.
    if (r > 2 || (r == 2 && (q & 1u) != 0)) {
        ++q;
    }
    char digits[24];
    int n = 0;
    uint64_t whole = q / 1000;
    // Digits come out lowest first and are copied in reverse below. The do loop runs at least
    // once, so a value below one still gets its leading zero.
    do {
        digits[n++] = static_cast<char>('0' + whole % 10);
        whole /= 10;
    } while (whole != 0);
    if (negative) {
        *at++ = '-';
    }
    while (n > 0) {
        *at++ = digits[--n];
    }
    const auto frac = static_cast<uint32_t>(q % 1000);
    *at++ = '.';
    *at++ = static_cast<char>('0' + frac / 100);
    *at++ = static_cast<char>('0' + frac / 10 % 10);
    *at++ = static_cast<char>('0' + frac % 10);
    return true;
}

// The precision of a "%f" or "%.<digits>f" conversion without flags or width, up to 17; -1 for any other.
int PlainFixedPrecision(std::string_view spec) {
    // A bare %f has the C library's default of six decimals.
    if (spec == "%f") {
        return 6;
    }
    // Only lengths 4 and 5 are possible, for one or two digits between the point and the f. A
    // width such as in %5.2f fails the prefix test and goes to the C library.
    if (spec.size() < 4 || spec.size() > 5 || spec.substr(0, 2) != "%." || spec.back() != 'f') {
        return -1;
    }
    int precision = 0;
    for (const char c : spec.substr(2, spec.size() - 3)) {
        if (c < '0' || c > '9') {
            return -1;
        }
        precision = precision * 10 + (c - '0');
    }
    return precision <= 17 ? precision : -1;
}

}  // namespace

// The conversions the EPS lines use (%d %u %o %x %c %s %f with flags, width and precision, and %%), each written
// through the C library, except "%.3f" of whole thirty-seconds, the bulk of every body, written directly, and the
// other plain "%.<n>f", written by std::to_chars: the digits printf writes in the C locale, with no switch of the
// thread's locale per number. Only a "%f" with flags or a width goes through the C library in the C locale.
void epsf_appendf(mystring& out, const char* format, ...) {
    va_list args;
    va_start(args, format);
    char buffer[256];
    char* at = buffer;
    // Literal text collects in the buffer while most converted items go straight to out, so the
    // buffer has to be emptied before each conversion to keep the order.
    auto flush = [&]() {
        epsf_append(out, buffer, static_cast<size_t>(at - buffer));
        at = buffer;
    };
    for (const char* f = format; *f != '\0'; ++f) {
        // Keeps 64 bytes free. One pass adds at most a single literal character or one directly
        // written number, which has at most 16 characters: a sign, 11 whole digits, the point and
        // 3 decimals.
        if (at - buffer > static_cast<ptrdiff_t>(sizeof buffer) - 64) {
            flush();
        }
        if (*f != '%') {
            *at++ = *f;
            continue;
        }
        if (f[1] == '%') {
            *at++ = '%';
            ++f;
            continue;
        }
        const char* start = f++;
        // The end of the string is tested first because strchr also finds the terminating null and
        // would let the scan run past the format.
        while (*f != '\0' && std::strchr("0123456789.-+ #l", *f) != nullptr) {
            ++f;
        }
        // A conversion cut off by the end of the format is dropped; the text before it is still
        // flushed below.
        if (*f == '\0') {
            break;
        }
        const std::string spec(start, static_cast<size_t>(f - start + 1));
        flush();
        char item[128];
        int n = 0;
        switch (*f) {
        case 'f': {
            const double v = va_arg(args, double);
            // The number goes into the buffer just emptied, and continue moves the outer loop past
            // the conversion letter. When the function returns false it has written nothing, so
            // the slower routes can start afresh.
            if (spec == "%.3f" && AppendThirtySeconds(at, v)) {
                continue;
            }
            // Infinities and NaN are left to snprintf, which has its own spelling for them.
            if (const int precision = PlainFixedPrecision(spec); precision >= 0 && std::isfinite(v)) {
                n = static_cast<int>(FormatFixedCLocale(item, sizeof item, v, precision));
                break;
            }
            const CLocaleScope cLocale;  // a decimal point whatever the process's locale
            n = std::snprintf(item, sizeof item, spec.c_str(), v);
            break;
        }
        case 'd':
        case 'c':
            n = std::snprintf(item, sizeof item, spec.c_str(), va_arg(args, int));
            break;
        case 'u':
        case 'o':
        case 'x':
            n = std::snprintf(item, sizeof item, spec.c_str(), va_arg(args, unsigned));
            break;
        case 's': {
            // Strings go out directly and whole, so they are not bound by the size of item. A null
            // pointer writes nothing.
            const char* v = va_arg(args, const char*);
            epsf_append(out, v != nullptr ? v : "");
            continue;
        }
        default:
            continue;
        }
        if (n > 0) {
            // snprintf returns the length the full text would have had, so the count is capped at
            // the 127 characters item can hold.
            epsf_append(out, item, std::min(static_cast<size_t>(n), sizeof item - 1));
        }
    }
    flush();
    va_end(args);
}

// ---- Drawer table ----

epsf_drawer_table& epsf_drawers() {
    // Filled once, on the first call, and shared by all later ones. The reference is not const, so
    // a change made through it affects every later walk.
    static epsf_drawer_table table = [] {
        epsf_drawer_table filled;
        epsf_install_line_drawers(filled);
        epsf_install_glyph_drawers(filled);
        return filled;
    }();
    return table;
}

// ---- Walker ----

void epsf_write_nodes(ceqn* equation, const epsf_items& items, mystring& body) {
    // Each item handed to the walker is the head of a chain. Font and colour are written once from
    // the head's node, then the drawer follows the next links itself, so the members of a chain
    // must share both.
    if (equation == nullptr) {
        return;
    }
    items.ForEach([equation, &body](const epsf_t* item) {
        if (item == nullptr || item->node == nullptr) {
            return;
        }
        const ceq* node = item->node;
        // Must come before the drawer, since the show lines use whatever font was selected last.
        // Kinds without glyphs write nothing here.
        epsf_select_font(equation, body, node);
        // epsf_write_box sets its own colours, because the background has to be painted before the
        // rule.
        if (node->kind != ceq::kBox && node->kind != ceq::kMultiBox) {
            epsf_set_color(body, equation, node->color, 0);
        }
        const epsf_drawer_table& drawers = epsf_drawers();
        epsf_drawer drawer = nullptr;
        switch (node->kind) {
        case ceq::kBox:
            drawer = epsf_write_box;
            break;
        case ceq::kTemplate:
            if (node->subtype == 57) {
                epsf_mark_text(kPrologLine);
                drawer = drawers.boxBackground;
            }
            break;
        case ceq::kChar:
            // The subtype decides how characters are written: 0 by glyph names, 2 as codes of an
            // 8-bit font, 3 as outlines of double-byte characters. Other subtypes have no drawer.
            switch (node->subtype) {
            case 0:
                drawer = epsf_write_glyph_names;
                break;
            case 2:
                drawer = epsf_write_char_space;
                break;
            case 3:
                drawer = epsf_write_text_run;
                break;
            default:
                break;
            }
            break;
        case ceq::kAccent:
            drawer = epsf_write_accent;
            break;
        case ceq::kStretchy:
            // The bound protects the table lookup; a slot may also be empty, which the null test
            // below handles.
            if (node->subtype < epsf_drawer_table::kStretchySlots) {
                drawer = drawers.stretchy[node->subtype];
            }
            break;
        case ceq::kLargeOp:
            drawer = epsf_write_largeop;
            break;
        case ceq::kWideSymbol:
            drawer = epsf_write_widesymbol;
            break;
        case ceq::kIntegral:
            drawer = drawers.integral;
            break;
        default:
            break;
        }
        // Without a drawer the item shows nothing, though its font or colour line may already have
        // been written.
        if (drawer != nullptr) {
            drawer(equation, body, item);
        }
    });
}

// ---- Colour ----

void epsf_set_color(mystring& body, ceqn* equation, uint32_t colorId, int32_t fallbackGray) {
    if (equation == nullptr) {
        return;
    }
    // Only colour mode 1 (grey) is written; every mode draws as it.
    const float limit = equation->GetSpacing(112)->value / 100.0f;
    color_unit_t color{};
    // A colour the equation doesn't know is written as the caller's fallback, 0 for black ink or 1
    // for a white background. This path writes no overprint line.
    if (!equation->GetColor(colorId, &color)) {
        epsf_appendf(body, "%d setgray\r", fallbackGray);
        return;
    }
    int32_t ink = 0;
    int32_t gray = 0;
    ceqn_color_table::GetGrayPercent(color, &ink, &gray);
    // The grey arrives as a percentage and setgray expects 0 to 1, so 35 becomes 0.35.
    const float g = static_cast<float>(gray) / 100.0f;
    const std::string text = FormatFloatTrimmed(g, 3);
    epsf_append(body, text.data(), text.size());
    epsf_append(body, " setgray\r");
    // A limit of zero or less leaves overprinting out of the body altogether. With a limit of 0.9,
    // a grey of 0.95 turns it on and 0.5 turns it off.
    if (limit > 0) {
        bool overprint = g >= limit;
        // The colour's own setting outranks the limit. An extra of 3 is tested first, so it turns
        // overprinting on even when flag is 2.
        if (color.extra == 3) {
            overprint = true;
        } else if (color.extra == 2 || color.flag == 2) {
            overprint = false;
        }
        epsf_append(body, overprint ? "true setoverprint\r" : "false setoverprint\r");
    }
}

// ---- Fonts ----

void epsf_clean_postscript_name(const char* name, uint32_t length, mystring& out) {
    // Keeps only characters that can stand in a PostScript name after the slash, so "Times New
    // Roman" becomes "TimesNewRoman". out is emptied first, so name must not point into it.
    out.Empty();
    for (uint32_t i = 0; name != nullptr && i < length; ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        // The range test comes first, so a null byte never reaches strchr, which would match it
        // against the terminator.
        if (c <= 0x20 || c >= 0x7F || std::strchr("()<>[]{}/%", c) != nullptr) {
            continue;
        }
        epsf_append(out, static_cast<char>(c));
    }
}

// Looks in the font name table first, then among names made up earlier, and otherwise makes one
// from the family and style. Only the two low style bits count: 1 is bold, 2 italic. Whatever the
// source, the name is also entered in documentFonts, and the result is true on every path.
bool epsf_postscript_font_name(const mystring& family, uint32_t style, mystring& out) {
    epsf_writer_state& state = epsf_state();
    mystring found;
    bool known = epsf_font_names().Find(family, static_cast<int>(style & 3u), found);
    if (!known) {
        const uint32_t count = state.unresolvedFonts.GetCount();
        for (uint32_t i = 0; i < count; ++i) {
            const epsf_fontname_t* f = state.unresolvedFonts.GetItems()[i];
            if (f->style == (style & 3u) && f->family == family) {
                found = f->postScriptName;
                known = true;
                break;
            }
        }
    }
    if (known) {
        epsf_clean_postscript_name(found.c_str(), found.GetLength(), out);
    } else {
        const mystring& stored = family;
        epsf_clean_postscript_name(stored.c_str(), stored.GetLength(), out);
        mystring bold("Bold");
        mystring italic("Italic");
        int32_t at = 0;
        // A suffix is added only when the family name mentions neither Bold nor Italic. Style 3
        // turns "Foo Sans" into "FooSans-BoldItalic", but "Foo Bold" in style 2 stays "FooBold".
        if (!out.Find(bold.c_str(), bold.GetLength(), &at) && !out.Find(italic.c_str(), italic.GetLength(), &at)) {
            switch (style & 3u) {
            case 3:
                epsf_append(out, "-BoldItalic");
                break;
            case 1:
                epsf_append(out, "-Bold");
                break;
            case 2:
                epsf_append(out, "-Italic");
                break;
            default:
                break;
            }
        }
        // Remembers the made-up name so that the next request for this family and style finds it,
        // and so that epsf_list_unresolved_fonts can report it. If memory runs out, the name is
        // still returned and only the record is missing.
        auto* record = new (std::nothrow) epsf_fontname_t();
        if (record != nullptr) {
            record->family = family;
            record->postScriptName = out;
            record->style = style & 3u;
            // The list takes over the record only when the append succeeds; otherwise it is freed
            // here.
            if (!state.unresolvedFonts.Append(&record, 1)) {
                delete record;
            }
        }
    }
    // documentFonts holds each PostScript name once, even when several families clean down to the
    // same one.
    const uint32_t count = state.documentFonts.GetCount();
    for (uint32_t i = 0; i < count; ++i) {
        if (*state.documentFonts.GetItems()[i] == out) {
            return true;
        }
    }
    auto* name = new (std::nothrow) mystring(out);
    if (name != nullptr && !state.documentFonts.Append(&name, 1)) {
        delete name;
    }
    return true;
}

void epsf_select_font(ceqn* equation, mystring& body, const ceq* node) {
    if (equation == nullptr || node == nullptr) {
        return;
    }
    // Only kinds that may show glyphs in the node's own face get a font line; for the others the
    // body stays untouched.
    switch (node->kind) {
    case ceq::kChar:
    case ceq::kAccent:
    case ceq::kLargeOp:
    case ceq::kWideSymbol:
    case ceq::kIntegral:
        break;
    default:
        return;
    }
    // The line is put together in three steps, giving for instance "12.000 /TimesNewRoman BUZ0sf":
    // size first, then the name as a literal, which is the order BUZ0sf pops them in.
    epsf_appendf(body, "%.3f /", static_cast<double>(equation->GetNodeSymbolPointSize(node)));
    mystring family;
    equation->GetNodeGlyphFace(node, family);
    mystring name;
    epsf_postscript_font_name(family, equation->GetNodeFontStyle(node), name);
    epsf_append(body, name);
    epsf_append(body, " BUZ0sf\r");
    epsf_mark_text(kPrologFonts);
    RecordFace(name);
}

// Stretches a single glyph to fill the rectangle. It measures the glyph unstretched, selects the
// font with separate factors across and down, and shows the code at an origin corrected for that
// stretch. The font line has to come before the show line.
void epsf_select_scaled_font(ceqn* equation, mystring& body, const myrect& rect, const mystring& family,
                             uint32_t style, float pointSize, uint16_t code) {
    (void)equation;
    mychar glyph;
    glyph.face = family;
    glyph.style = style;
    // A size of zero or less leaves the glyph at its default size for measuring, while the font
    // line still carries the size as given.
    if (pointSize > 0) {
        glyph.size = pointSize;
    }
    glyph.code = code;
    glyph.Measure(3200.0f);
    // Extents below 1 count as 1, so an empty rectangle or a glyph without ink can't lead to a
    // division by zero.
    const double w = rect.Width() < 1 ? 1.0 : rect.Width();
    const double h = rect.Height() < 1 ? 1.0 : rect.Height();
    const double gw = glyph.bounds.Width() < 1 ? 1.0 : glyph.bounds.Width();
    const double gh = glyph.bounds.Height() < 1 ? 1.0 : glyph.bounds.Height();
    // BUZ0vsf expects thousandths: a glyph 200 wide in a rectangle 300 wide gives 1500.000, a
    // stretch of 1.5.
    epsf_appendf(body, "%.3f %.3f %.3f /", static_cast<double>(pointSize), 1000.0 * w / gw, 1000.0 * h / gh);
    mystring name;
    epsf_postscript_font_name(family, style, name);
    epsf_append(body, name);
    epsf_append(body, " BUZ0vsf\r");
    epsf_mark_text(kPrologFonts);
    RecordFace(name);
    // The glyph is stretched by w / gw across: its ink starts at the rectangle's left edge.
    const double x = rect.left - glyph.bearing * (w / gw);
    // The glyph's top offset is scaled by h / gh before the rectangle's bottom is added. With a
    // factor of 1 this is the same formula as in WriteSymbolGlyphs.
    const double y = glyph.bounds.top * h / gh + rect.bottom + 1;
    ShowCode(body, code, x, y);
}

// Takes layout units, and relies on the caller having already selected the font the code belongs
// to.
void epsf_show_char(mystring& body, int32_t x, int32_t y, uint16_t code) { ShowCode(body, code, x, y); }

// Writes each family once with its styles after it, and families separated by semicolons. Records
// for A bold, A bold italic and B plain give "A -Bold -BoldItalic; B". An empty list gives an
// empty string.
void epsf_list_unresolved_fonts(mystring& out) {
    out.Empty();
    myarray<epsf_fontname_t*>& list = epsf_state().unresolvedFonts;
    const uint32_t count = list.GetCount();
    if (count == 0) {
        return;
    }
    // The list's own heap sort, by family (byte-wise), then by style so that the order does not hang on the heap.
    class by_family : public myarray<const epsf_fontname_t*> {
    public:
        int CompareItems(const epsf_fontname_t* const* a, const epsf_fontname_t* const* b) const override {
            const int c = mystring::Compare((*a)->family, (*b)->family);
            if (c != 0) {
                return c;
            }
            return (*a)->style < (*b)->style ? -1 : ((*a)->style > (*b)->style ? 1 : 0);
        }
    };
    by_family sorted;
    for (uint32_t i = 0; i < count; ++i) {
        const epsf_fontname_t* record = list.GetItems()[i];
        // Only pointers are copied, so the sorting leaves the shared list in its own order and the
        // records remain with it.
        sorted.Append(&record, 1);
    }
    sorted.Sort();
    const mystring* previous = nullptr;
    bool written = false;
    for (uint32_t i = 0; i < sorted.GetCount(); ++i) {
        const epsf_fontname_t* f = sorted.GetItems()[i];
        // Sorting has put equal families next to each other, so comparing with the previous record
        // is enough. An empty family name at the start is not written and brings no separator.
        const bool differs = previous == nullptr ? f->family.GetLength() != 0 : !(f->family == *previous);
        if (differs) {
            if (written) {
                epsf_append(out, "; ");
            }
            epsf_append(out, f->family);
            written = true;
        }
        previous = &f->family;
        switch (f->style) {
        case 1:
            epsf_append(out, " -Bold");
            break;
        case 2:
            epsf_append(out, " -Italic");
            break;
        case 3:
            epsf_append(out, " -BoldItalic");
            break;
        default:
            break;
        }
    }
}

// ---- Drawers ----

void epsf_write_char_space(ceqn* equation, mystring& body, const epsf_t* item) {
    if (equation == nullptr) {
        return;
    }
    // True for a chain of one item; a following item without a node ends the chain just as a null
    // link does.
    const bool single = item != nullptr && (item->next == nullptr || item->next->node == nullptr);
    // Every item of a chain has the same style and face: the Greek test is made once.
    const bool foreignGreek = item != nullptr && item->node != nullptr &&
                              (item->node->style == 3 || item->node->style == 4) &&
                              !equation->IsOwnGreekFont(item->node);
    for (const epsf_t* i = item; i != nullptr && i->node != nullptr; i = i->next) {
        const ceq* n = i->node;
        uint32_t code = equation->GetEffectiveSymbol(n->param).code;
        bool remapped = false;
        if (foreignGreek) {
            // The fallback table covers single-byte codes only, so a larger code passes through
            // unchanged but still counts as remapped.
            if (code <= 0xFF) {
                code = celem_char::GreekFallbackCode(static_cast<uint16_t>(code));
            }
            remapped = true;
        }
        const double x = epsf_glyph_x(i, n);
        const double y = epsf_glyph_y(i, n);
        // A lone remapped Greek letter is shown with a space behind it in the same string. Members
        // of a longer chain are shown without one.
        if (remapped && i == item && single) {
            epsf_appendf(body, "(\\%03o\\40) %.3f %.3f BUZ0sh\r", code, x * kEpsfScale, y * kEpsfScale);
            epsf_mark_text(kPrologShow);
            if (epsf_face_recorder* shown = epsf_face_recording(); shown != nullptr) {
                shown->ShowCode(code);
                // The space is part of the shown string, so it is recorded as well as the letter.
                shown->ShowByte(' ');
            }
        } else {
            ShowCode(body, code, x, y);
        }
    }
}

// Double-byte characters: an 8-bit font cannot show the two bytes of one, so each is drawn from its outline with
// its code point beside it.
void epsf_write_text_run(ceqn* equation, mystring& body, const epsf_t* item) {
    if (equation == nullptr) {
        return;
    }
    for (const epsf_t* i = item; i != nullptr && i->node != nullptr; i = i->next) {
        const ceq* n = i->node;
        // The character code is the low 16 bits of the parameter, holding both bytes of the
        // double-byte character.
        const uint32_t code = static_cast<uint32_t>(n->param) & 0xFFFFu;
        const char32_t character = CodeToCharacter(code, true);
        if (character == 0) {
            continue;  // a code the double-byte code page does not assign: the screen draws nothing either
        }
        mystring family;
        equation->GetNodeFontName(n, family);
        // The rectangle bounds the ink while the outline is placed by its origin, so the bearing
        // is taken off: left edge 100 with bearing 4 gives 96. The baseline is found likewise from
        // the bottom edge and the descent.
        const double x = static_cast<double>(i->rect.left) - n->glyph.bearing;
        const double y = static_cast<double>(i->rect.bottom) - n->glyph.descent + 1;
        epsf_show_outlined_char(body, family, equation->GetNodeFontStyle(n), equation->GetNodeSymbolPointSize(n),
                                code, true, character, x, y);
    }
}

void epsf_write_accent(ceqn* equation, mystring& body, const epsf_t* item) {
    if (equation == nullptr) {
        return;
    }
    for (const epsf_t* i = item; i != nullptr && i->node != nullptr; i = i->next) {
        const ceq* n = i->node;
        // A node without an accent record is passed over, and the rest of the chain is still
        // drawn.
        const cinfo_accent* info = ExportInfoOf<cinfo_accent>(n);
        if (info == nullptr) {
            continue;
        }
        const myrect& r = i->rect;
        // The bar thickness for the double bars of kinds 22 and 24, read as a signed number.
        const double t = static_cast<int32_t>(n->param);
        switch (info->kind) {
        case 1:
        case 23:
            Bar(body, r.left, r.top, r.right, r.bottom);
            break;
        case 22:
            // Two horizontal bars lying inside the rectangle: with top 100, bottom 140 and
            // thickness 8 they cover 100 to 108 and 132 to 140. Kind 24 does the same with the
            // left and right edges.
            Bar(body, r.left, r.top, r.right, r.top + t);
            Bar(body, r.left, r.bottom - t, r.right, r.bottom);
            break;
        case 24:
            Bar(body, r.left, r.top, r.left + t, r.bottom);
            Bar(body, r.right - t, r.top, r.right, r.bottom);
            break;
        default:
            // Any other kind is one glyph from a symbol row. Row 0 means the kind has no symbol,
            // and nothing is drawn.
            if (const uint32_t row = AccentSymbolRow(info->kind); row != 0) {
                const uint32_t code = equation->GetEffectiveSymbol(row).code;
                ShowCode(body, code, epsf_glyph_x(i, n), epsf_glyph_y(i, n));
            }
            break;
        }
    }
}

namespace {

// Shared by large operators and wide symbols, which differ only in where the symbol row comes
// from: the operator's record or the node's subtype. The walker has already selected the font.
void WriteSymbolGlyphs(ceqn* equation, mystring& body, const epsf_t* item, bool largeOp) {
    if (equation == nullptr) {
        return;
    }
    for (const epsf_t* i = item; i != nullptr && i->node != nullptr; i = i->next) {
        const ceq* n = i->node;
        uint32_t id = n->subtype;
        if (largeOp) {
            const cinfo_largeop* info = ExportInfoOf<cinfo_largeop>(n);
            if (info == nullptr) {
                continue;
            }
            id = info->symbol;
        }
        const uint32_t code = equation->GetEffectiveSymbol(id).code;
        // Moves from the ink rectangle to the glyph origin, using the metrics stored in the node,
        // so these must have been measured at the size the font line selects.
        const double x = static_cast<double>(i->rect.left) - n->glyph.bearing;
        const double y = static_cast<double>(i->rect.bottom) + n->glyph.bounds.top + 1;
        ShowCode(body, code, x, y);
    }
}

}  // namespace

void epsf_write_largeop(ceqn* equation, mystring& body, const epsf_t* item) {
    WriteSymbolGlyphs(equation, body, item, true);
}

void epsf_write_widesymbol(ceqn* equation, mystring& body, const epsf_t* item) {
    WriteSymbolGlyphs(equation, body, item, false);
}

void epsf_write_box(ceqn* equation, mystring& body, const epsf_t* item) {
    if (equation == nullptr || item == nullptr || item->node == nullptr) {
        return;
    }
    // Measured once from the first node's size and used for the whole chain, so its boxes are
    // expected to share that size.
    const box_rule_metrics rule = BoxRuleMetrics(equation, item->node->size);
    const double t = rule.thickness;
    for (const epsf_t* i = item; i != nullptr && i->node != nullptr; i = i->next) {
        const ceq* b = i->node;
        const myrect& r = i->rect;
        if (b->background != 0) {
            // The saved graphics state keeps the background's grey and overprint setting from
            // reaching whatever is drawn next.
            epsf_append(body, "gsave\r");
            // Fallback 1 makes an unknown background white, where the fallback of 0 used for ink
            // would hide the content under black.
            epsf_set_color(body, equation, b->background, 1);
            Bar(body, r.left, r.top, r.right, r.bottom);
            epsf_append(body, "grestore\r");
        }
        box_rule_span span;
        // A box without a rule keeps its painted background and draws nothing more.
        if (!BoxRuleSpan(b, r, rule.extension, span)) {
            continue;
        }
        // The walker writes no colour for boxes, so it is set here, after the background and just
        // before the rule.
        epsf_set_color(body, equation, b->color, 0);
        // The thickness is a double, so halving loses nothing: a thickness of 5 reaches 2.5 to
        // each side of the centre.
        Bar(body, span.left, span.centre - t / 2, span.right, span.centre + t / 2);
    }
}
