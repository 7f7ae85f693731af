#include "model/qxf_writer.h"

#include <algorithm>
#include <charconv>
#include <string_view>

#include "elements/celem_box.h"
#include "elements/celem_char.h"
#include "foundation/helpers.h"
#include "model/ceq.h"
#include "model/color_table.h"
#include "model/element.h"
#include "model/qxf_equation.h"
#include "model/info.h"
#include "model/qxf_tokens.h"
#include "platform/import_switches.h"
#include "platform/profile.h"

namespace {

std::string_view View(const mystring& s) { return std::string_view(s.c_str(), s.GetLength()); }

// A name item: the eight specials escaped, at most `limit` bytes of the name.
void AppendName(mystring& out, const mystring& name, size_t limit = SIZE_MAX) {
    std::string_view text = View(name);
    if (text.size() > limit) {
        text = text.substr(0, limit);
    }
    qxf::AppendEscaped(out, text);
}

void Line(mystring& out, const char* text) {
    out.Append(text);
    qxf::AppendLineEnd(out);
}

constexpr uint32_t kAlignBits = 0x3C0000;
// The own-format flags a block writes a field for.
constexpr uint32_t kValueBits = ceq::kFlagOwnSize | ceq::kFlagOwnStyle | ceq::kFlagOwnSpacingClass |
                                ceq::kFlagOwnFace | ceq::kFlagOwnPointSize | ceq::kFlagOwnStyleBits;

// Asks for the lines of a node the writer reads (all but the glyph a layout measured), so that they arrive while
// the node before it is written: a large tree's nodes lie in the order they were made, not in the order they
// are written, and each would otherwise stall the writer on its first field.
void PrefetchNodeForWriting(const ceq* node) {
    if (node == nullptr) {
        return;
    }
    const char* p = reinterpret_cast<const char*>(node);
    for (size_t at = 0; at < sizeof(ceq) - sizeof(mychar) + 63; at += 64) {  // a node need not start a line
        __builtin_prefetch(p + at, 0);
    }
}


}  // namespace

void QxfColorToRgb(const qxf_color& color, uint32_t* red, uint32_t* green, uint32_t* blue) {
    color_unit_t unit;
    QxfColorToUnit(color, unit);
    int32_t r = 0;
    int32_t g = 0;
    int32_t b = 0;
    ceqn_color_table::GetRgb(unit, &r, &g, &b);
    *red = static_cast<uint32_t>(r);
    *green = static_cast<uint32_t>(g);
    *blue = static_cast<uint32_t>(b);
}

ceqn_export_mgr::ceqn_export_mgr() { compact_ = GetImpExpOption("CompactFormat", 1) != 0; }

ceqn_export_mgr::~ceqn_export_mgr() { ResetFonts(); }

void ceqn_export_mgr::ResetFonts() {
    for (font_t*& head : fontHeads_) {
        while (head != nullptr) {
            font_t* next = head->next;
            delete head;
            head = next;
        }
    }
    nextFontId_ = 0;
}

uint32_t ceqn_export_mgr::GetFontId(const mystring& face) {
    const uint32_t hash = HashText31(face);
    font_t** head = &fontHeads_[hash % kFontBuckets];
    for (const font_t* f = *head; f != nullptr; f = f->next) {
        if (f->hash == hash && f->face == face) {
            return f->id;
        }
    }
    font_t* record = new font_t{hash, nextFontId_, face, *head};
    *head = record;
    return nextFontId_++;
}

void ceqn_export_mgr::WriteFontLines(mystring& out) const {
    for (const font_t* head : fontHeads_) {
        for (const font_t* f = head; f != nullptr; f = f->next) {
            qxf::AppendFormat(out, "\\FONT(%u,", f->id);
            AppendName(out, f->face);
            out.AppendChar(')');
            qxf::AppendLineEnd(out);
        }
    }
}

// ---- Whole texts ----

bool ceqn_export_mgr::WriteDocument(const qxf_settings& settings, const mystring& title, ceq* root, mystring& out) {
    ResetFonts();
    out.Empty();
    // The settings list the fonts the content uses, so the content is written first, straight into `out`, and
    // the smaller header is put before it in place: no second buffer of the document's size is filled and copied.
    mystring head;
    WriteInformation(title, head);
    WriteContent(root, out);
    WriteSettings(settings, head);
    const mystring& content = out;
    const uint32_t contentLength = content.GetLength();
    if (head.GetLength() != 0) {
        if (contentLength != 0) {
            out.Overwrite(head.GetLength(), content.c_str(), contentLength);
        }
        out.Overwrite(0, static_cast<const mystring&>(head).c_str(), head.GetLength());
    }
    ResetFonts();
    return true;
}

bool ceqn_export_mgr::WriteSettingsOnly(const qxf_settings& settings, const mystring& title, mystring& out) {
    ResetFonts();
    out.Empty();
    WriteInformation(title, out);
    WriteSettings(settings, out);
    return true;
}

namespace {

// The colour table as "\\CLR" lines (the program's own record) followed by "\\COLOR" lines (plain RGB for older
// readers), in table order.
void WriteColorLines(const qxf_settings& settings, mystring& out) {
    for (const qxf_color& c : settings.colors) {
        qxf::AppendFormat(out, "\\CLR(%u,", c.id);
        AppendName(out, c.name, qxf_settings::kColorNameBytes);
        qxf::AppendFormat(out, ",%d,%d,%d,%d,%d,%d,%2.1f,%d)", c.model, c.flag, c.channels[0], c.channels[1],
                          c.channels[2], c.channels[3], static_cast<double>(c.tint),
                          static_cast<int16_t>(c.extra & 0xFFFF));
        qxf::AppendLineEnd(out);
    }
    for (const qxf_color& c : settings.colors) {
        uint32_t r = 0;
        uint32_t g = 0;
        uint32_t b = 0;
        QxfColorToRgb(c, &r, &g, &b);
        qxf::AppendFormat(out, "\\COLOR(%u,", c.id);
        AppendName(out, c.name, qxf_settings::kColorNameBytes);
        qxf::AppendFormat(out, ",%f,%f,%f,%2.1f)", r / 255.0, g / 255.0, b / 255.0, static_cast<double>(c.tint));
        qxf::AppendLineEnd(out);
    }
}

}  // namespace

bool ceqn_export_mgr::WriteColors(const qxf_settings& settings, const mystring& title, mystring& out) {
    out.Empty();
    WriteInformation(title, out);
    Line(out, "\\SETTING");
    Line(out, "{");
    WriteColorLines(settings, out);
    qxf::AppendFormat(out, "\\BKCLR(%u)", settings.background);
    qxf::AppendLineEnd(out);
    Line(out, "}");
    qxf::AppendLineEnd(out);
    return true;
}

// ---- Parts ----

void ceqn_export_mgr::WriteInformation(const mystring& title, mystring& out) {
    Line(out, "\\INFORMATION");
    Line(out, "{");
    Line(out, "\\CREATOR(Quintalex Solo Win v8.42)");
    out.Append("\\TITLE(");
    if (title.IsEmpty()) {
        out.Append("Quintalex Document");
    } else {
        // Control bytes and bytes from 0x80 up become spaces; specials are escaped so the title reads back.
        std::string clean(title.c_str(), title.GetLength());
        for (char& c : clean) {
            const unsigned char b = static_cast<unsigned char>(c);
            if (b < 0x20 || b >= 0x80) {
                c = ' ';
            }
        }
        qxf::AppendEscaped(out, clean);
    }
    out.AppendChar(')');
    qxf::AppendLineEnd(out);
    Line(out, "\\VERSION(5, 7, 0)");
    mystring date;
    FormatDateTimeLong(date);
    out.Append("\\DATE(");
    out.Append(date);
    out.AppendChar(')');
    qxf::AppendLineEnd(out);
    Line(out, "\\EXPLAIN()");
    Line(out, "}");
    qxf::AppendLineEnd(out);
}

void ceqn_export_mgr::WriteSettings(const qxf_settings& s, mystring& out) {
    Line(out, "\\SETTING");
    Line(out, "{");
    out.Append("\\SSNAME(");
    AppendName(out, s.styleSetName);
    out.AppendChar(')');
    qxf::AppendLineEnd(out);
    const char* styleWord = compact_ ? "\\st(" : "\\STYLE(";
    const char* sizeWord = compact_ ? "\\sz(" : "\\SIZE(";
    const char* spacingWord = compact_ ? "\\sp(" : "\\SPACING(";
    const char* fontWord = compact_ ? "\\qf(" : "\\QXFONTS(";
    for (uint32_t i = 0; i < qxf_settings::kStyles; ++i) {
        const ceqn_style& style = s.styles[qxf_settings::FileToEquationStyle(i)];
        out.Append(styleWord);
        qxf::AppendFormat(out, "%u,", i);
        AppendName(out, style.face);
        qxf::AppendFormat(out, ", %d)", static_cast<int32_t>(style.bits));
        qxf::AppendLineEnd(out);
    }
    for (uint32_t i = 0; i < qxf_settings::kSizes; ++i) {
        out.Append(sizeWord);
        qxf::AppendFormat(out, "%u,%d,%g)", i, static_cast<int32_t>(s.sizes[i].unit),
                          static_cast<double>(s.sizes[i].value));
        qxf::AppendLineEnd(out);
    }
    for (uint32_t i = 0; i < qxf_settings::kSpacing; ++i) {
        out.Append(spacingWord);
        qxf::AppendFormat(out, "%u,%d,%g)", i, static_cast<int32_t>(s.spacing[i].unit),
                          static_cast<double>(s.spacing[i].value));
        qxf::AppendLineEnd(out);
    }
    for (uint32_t row = 0; row < qxf_settings::kGapRows; ++row) {
        qxf::AppendFormat(out, "\\GAP(%u", row);
        for (uint32_t i = 0; i < qxf_settings::kGapColumns; ++i) {
            qxf::AppendFormat(out, ",%d", s.gaps[row][i]);
        }
        out.AppendChar(')');
        qxf::AppendLineEnd(out);
    }
    qxf::AppendFormat(out, "\\ROOT(%.4g,%.4g,%.4g,%.4g,%.4g)", static_cast<double>(s.root[0]),
                      static_cast<double>(s.root[1]), static_cast<double>(s.root[2]), static_cast<double>(s.root[3]),
                      static_cast<double>(s.root[4]));
    qxf::AppendLineEnd(out);
    for (uint32_t i = 0; i < qxf_settings::kFonts; ++i) {
        out.Append(fontWord);
        qxf::AppendFormat(out, "%u,", i);
        AppendName(out, s.fonts[i], 1023);
        out.AppendChar(')');
        qxf::AppendLineEnd(out);
    }
    const ceqn_glyph* glyphs[2] = {&s.arrowLeft, &s.arrowRight};
    for (int g = 0; g < 2; ++g) {
        const ceqn_glyph& glyph = *glyphs[g];
        qxf::AppendFormat(out, "%s%d,%d,%d,%d", g == 0 ? "\\al(" : "\\ar(", static_cast<int32_t>(glyph.count),
                          static_cast<int32_t>(glyph.value), static_cast<int32_t>(glyph.width),
                          static_cast<int32_t>(glyph.height));
        for (uint32_t i = 0; i < glyph.points.GetCount(); ++i) {
            const mypoint* p = glyph.points.Get(i);
            qxf::AppendFormat(out, ",%d,%d", p->x, p->y);
        }
        out.AppendChar(')');
        qxf::AppendLineEnd(out);
    }
    WriteFontLines(out);
    WriteColorLines(s, out);
    qxf::AppendFormat(out, "\\BKCLR(%u)", s.background);
    qxf::AppendLineEnd(out);
    qxf::AppendFormat(out, "\\SUM(%d)", s.sumStyle);
    qxf::AppendLineEnd(out);
    qxf::AppendFormat(out, "\\INT(%d)", s.integralStyle);
    qxf::AppendLineEnd(out);
    qxf::AppendFormat(out, "\\SHOWBASE(%u)", s.showBase);
    qxf::AppendLineEnd(out);
    Line(out, "}");
}

bool ceqn_export_mgr::WriteContent(ceq* root, mystring& out) {
    Line(out, "\\CONTENT");
    Line(out, "{");
    if (root == nullptr) {
        return false;
    }
    if (root->kind == ceq::kBox || root->kind == ceq::kMultiBox || root->kind == ceq::kRowBox) {
        WriteNode(&out, root, root);
    }
    qxf::AppendLineEnd(out);
    Line(out, "}");
    return true;
}

// ---- Nodes ----

ceq* ceqn_export_mgr::WriteNode(mystring* out, ceq* node, ceq* stop) {
    if (out == nullptr || node == nullptr) {
        return nullptr;
    }
    qxf::ReserveAhead(*out, 512);
    if (node->info != nullptr) {
        __builtin_prefetch(node->info, 0);  // its record lies in a pool of its own; the attributes come first
    }
    PrefetchNodeForWriting(node->firstChild);
    PrefetchNodeForWriting(node->next);
    ceq* next = nullptr;
    if (node->kind == ceq::kTemplate) {
        next = WriteTemplate(out, node);
    } else if (node->kind == ceq::kStretchy) {
        next = WriteVariable(out, node);
    } else if (node->kind == ceq::kChar) {
        // A run of characters ends at the stop node.
        next = celem_char::WriteCharacters(this, out, node, stop);
    } else if (const ceqn_element* handler = GetElementHandlerForKind(node->kind)) {
        next = handler->Write(this, out, node);
    } else {
        // A node of no known kind is left out; the rest of its row is still written.
        next = node->next;
    }
    if (stop != nullptr && (node == stop || next == stop->next)) {
        return nullptr;
    }
    return next;
}

void ceqn_export_mgr::WriteChildren(mystring* out, ceq* node) {
    if (node == nullptr) {
        return;
    }
    for (ceq* child = node->firstChild; child != nullptr;) {
        child = WriteNode(out, child, nullptr);
    }
}

ceq* ceqn_export_mgr::WriteTemplate(mystring* out, ceq* node) {
    if (node->subtype >= kTemplateHandlerCount) {
        return node->next;
    }
    out->Append("\\T");
    WriteAttributes(out, node, kTemplateMask);
    const ceqn_element* handler = GetTemplateTableEntry(node->subtype);
    return handler != nullptr ? handler->Write(this, out, node) : node->next;
}

ceq* ceqn_export_mgr::WriteVariable(mystring* out, ceq* node) {
    // Subtypes outside the table are written by the fallback entry, which keeps the node's own subtype.
    const uint32_t entry = node->subtype < kVariableHandlerCount - 1 ? node->subtype : kVariableHandlerCount - 1;
    out->Append("\\V");
    WriteAttributes(out, node, kVariableMask);
    const ceqn_element* handler = GetVariableTableEntry(entry);
    return handler != nullptr ? handler->Write(this, out, node) : node->next;
}

bool ceqn_export_mgr::WriteAttributes(mystring* out, ceq* node, uint32_t mask, uint32_t also) {
    if (out == nullptr || node == nullptr) {
        return false;
    }
    const bool boxLike = node->kind == ceq::kBox || (node->kind == ceq::kTemplate && node->subtype == 57);
    // A block is written only when one of its fields holds a value: a flag whose field stays empty (a colour flag
    // of colour 0) would write "[,,,,,,,,,]", which reads back as no block at all.
    const uint32_t has = (node->flags | also) & mask;
    const bool alignment = node->kind == ceq::kBox && (has & kAlignBits) != 0;
    // A box's background must reach the file even without its flag, or a save would lose it.
    const bool background = (mask & ceq::kFlagBackground) != 0 && node->background > 1 &&
                            ((node->flags & ceq::kFlagBackground) != 0 || boxLike);
    const bool write = (has & kValueBits) != 0 || alignment || background || node->nudge.x != 0 ||
                       node->nudge.y != 0 || node->color != 0;
    if (!write) {
        return false;
    }
    // The block is gathered on the stack and appended once: at most twelve numbers of eleven characters and
    // their separators, and what the face and point size take is appended where they stand.
    qxf::text_block text(*out);
    text.Put('[');
    if (node->nudge.x != 0) {
        text.PutInt(node->nudge.x);
    }
    text.Put(',');
    if (node->nudge.y != 0) {
        text.PutInt(node->nudge.y);
    }
    text.Put(',');
    if ((has & ceq::kFlagOwnSize) != 0) {
        uint32_t size = node->size;
        if (node->kind == ceq::kIntegral) {
            size = size == 3 ? 8 : size == 4 ? 9 : size;
        }
        text.PutInt(static_cast<int32_t>(size));
    }
    text.Put(',');
    if ((has & ceq::kFlagOwnStyle) != 0) {
        text.PutInt(static_cast<int32_t>(node->style));
    }
    text.Put(',');
    if ((has & ceq::kFlagOwnSpacingClass) != 0) {
        text.PutInt(static_cast<int32_t>(node->spacingClass));
    }
    text.Put(',');
    if ((has & ceq::kFlagOwnFace) != 0) {
        mystring face;
        GetNodeFace(node, face);
        text.PutInt(static_cast<int32_t>(GetFontId(face)));
    }
    text.Put(',');
    if ((has & ceq::kFlagOwnPointSize) != 0) {
        text.Flush();
        qxf::AppendFormat(*out, "%03.3g", static_cast<double>(node->own.pointSize));
    }
    text.Put(',');
    if ((has & ceq::kFlagOwnStyleBits) != 0) {
        uint32_t sum = 0;
        for (uint32_t k = 0; k < 5; ++k) {
            if ((node->own.styleBits & (1u << k)) != 0) {
                sum += 1u << (k + 1);
            }
        }
        text.PutInt(static_cast<int32_t>(sum == 0 ? 1 : sum));
    }
    text.Put(',');
    if (node->color > 0) {
        text.PutUInt(node->color);
    }
    text.Put(',');
    if (node->kind == ceq::kBox && (mask & kAlignBits) != 0) {
        uint32_t align = 0;
        if ((node->flags & ceq::kFlagBoxAlignLow) != 0) {
            align += 1;
        }
        if ((node->flags & ceq::kFlagBoxAlignHigh) != 0) {
            align += 2;
        }
        if ((node->flags & ceq::kFlagRuleUnderLine) != 0) {
            align += 4;
        } else if ((node->flags & ceq::kFlagRuleUnderBlock) != 0) {
            align += 8;
        }
        if (align != 0) {
            text.PutUInt(align);
        }
        text.Put(',');
        if ((mask & ceq::kFlagBackground) != 0 && node->background > 1) {
            text.PutUInt(node->background);
        }
    } else if ((mask & ceq::kFlagBackground) != 0) {
        text.Put(',');
        if (node->background > 1 && ((node->flags & ceq::kFlagBackground) != 0 || boxLike)) {
            text.PutUInt(node->background);
        }
    }
    text.Put(']');
    text.Flush();
    return true;
}

// ---- Selection ----

namespace {

ceq* LastChild(ceq* box) {
    ceq* c = box != nullptr ? box->firstChild : nullptr;
    while (c != nullptr && c->next != nullptr) {
        c = c->next;
    }
    return c;
}

}  // namespace

bool ceqn_export_mgr::WriteSelection(const qxf_settings& settings, const mystring& title,
                                     const qxf_selection& sel, mystring& out) {
    if (sel.state == 0 || sel.startBox == nullptr || sel.endBox == nullptr) {
        return false;
    }
    if (sel.state == 1 && sel.caret != nullptr && sel.caret->parent != nullptr &&
        (sel.caret->parent->kind == ceq::kTemplate || sel.caret->parent->kind == ceq::kChar)) {
        return false;
    }
    if (sel.startBox == sel.endBox && sel.startBox->firstChild == nullptr) {
        return false;
    }
    ResetFonts();
    mystring content;
    WriteSelectionContent(sel, content);
    WriteInformation(title, out);
    WriteSettings(settings, out);
    out.Append(content);
    ResetFonts();
    return true;
}

void ceqn_export_mgr::WriteSelectionContent(const qxf_selection& sel, mystring& out) {
    Line(out, "\\CONTENT");
    Line(out, "{");
    if (sel.startBox->kind == ceq::kMultiBox) {
        WriteNode(&out, sel.startBox, sel.startBox);
    } else if (sel.startBox != sel.endBox) {
        // Lines of one multi-line box: the earlier line first (by place: negative line spacing can put a later
        // line higher on the page).
        ceq* firstBox = sel.startBox;
        ceq* firstBoundary = sel.startBoundary;
        ceq* lastBox = sel.endBox;
        ceq* lastBoundary = sel.endBoundary;
        if (ceq::ComesBefore(lastBox, firstBox)) {
            std::swap(firstBox, lastBox);
            std::swap(firstBoundary, lastBoundary);
        }
        uint32_t pieces = firstBox->firstChild != nullptr ? 1 : 0;
        for (ceq* b = firstBox->next; b != nullptr && b != lastBox; b = b->next) {
            ++pieces;
        }
        if (lastBoundary != nullptr) {
            ++pieces;
        }
        ceq* parent = firstBox->parent;
        const bool wrap = pieces >= 2 && parent != nullptr;
        if (wrap) {
            out.Append("\\M");
            WriteAttributes(&out, parent, 0x2);
            uint32_t rows = 0;
            uint32_t columns = 0;
            if (parent->info != nullptr && parent->info->IsKindOf(cinfo_multibox::kClassName)) {
                const auto* info = static_cast<const cinfo_multibox*>(parent->info);
                rows = info->first;
                columns = info->second;
            }
            qxf::AppendFormat(out, "(%u,%u){", rows, columns);
        }
        if (firstBox->firstChild != nullptr) {
            out.Append("\\B");
            WriteAttributes(&out, firstBox, kBoxMask);
            out.AppendChar('{');
            // The line's spacing goes with its line break, which the selection holds.
            celem_box::WriteLineSpaces(&out, firstBox, true, true);
            ceq* from = firstBoundary != nullptr ? firstBoundary->next : firstBox->firstChild;
            for (ceq* n = from; n != nullptr;) {
                n = WriteNode(&out, n, nullptr);
            }
            out.AppendChar('}');
        }
        for (ceq* b = firstBox->next; b != nullptr && b != lastBox; b = b->next) {
            WriteNode(&out, b, b);
        }
        if (lastBoundary != nullptr) {
            out.Append("\\B");
            WriteAttributes(&out, lastBox, kBoxMask);
            out.AppendChar('{');
            // The space above the last line goes with the break before it; the break after it is not selected.
            celem_box::WriteLineSpaces(&out, lastBox, true, false);
            for (ceq* n = lastBox->firstChild; n != nullptr;) {
                n = WriteNode(&out, n, lastBoundary);
            }
            out.AppendChar('}');
        }
        if (wrap) {
            out.AppendChar('}');
        }
    } else {
        // One box: the run between the two boundaries, ordered by their places among the box's children (marks,
        // fills and negative spaces make left edges useless; the run must be the one a removal takes out).
        ceq* box = sel.startBox;
        ceq* left = sel.startBoundary;
        ceq* right = sel.endBoundary;
        if (right == nullptr || (left != nullptr && ceq::ComesBefore(right, left))) {
            std::swap(left, right);
        }
        out.Append("\\B");
        WriteAttributes(&out, box, kBoxMask);
        out.AppendChar('{');
        if (left != nullptr && left == right) {
            // Both boundaries at one place: an empty run.
        } else {
            ceq* from = left != nullptr ? left->next : box->firstChild;
            ceq* stop = right != nullptr ? right : LastChild(box);
            for (ceq* n = from; n != nullptr;) {
                n = WriteNode(&out, n, stop);
            }
        }
        out.AppendChar('}');
    }
    // A copied selection has no CR before its closing brace.
    Line(out, "}");
}
