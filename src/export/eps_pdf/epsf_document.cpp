// The EPS document: header comments, the dictionary set-up, the faces the body shows (epsf_type42.h), the prolog
// texts the body needs, the background, the body and the trailer.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "exchange/qxf_text.h"
#include "export/eps_pdf/epsf_format.h"
#include "export/eps_pdf/epsf_prolog.h"
#include "export/eps_pdf/epsf_type42.h"
#include "export/eps_pdf/epsf_writer.h"
#include "foundation/c_locale.h"
#include "foundation/qxzip.h"
#include "model/ceq.h"
#include "model/ceqn.h"
#include "model/qxf_writer.h"
#include "platform/clock.h"
#include "platform/import_switches.h"
#include "platform/messages.h"
#include "platform/profile.h"
#include "stretchy/stretch_common.h"

const char* const kEpsfUnresolvedFontWarning =
    "Could not get the PostScript name from a font used in the equation.\nQuintalex will compose the Postscript "
    "name but the EPS file may not be displayed/printed correctly.\nPlease see if it has the used face(Bold or "
    "Italic) and use with caution.";

namespace {

constexpr uint32_t kBlockLineChars = 100;

// The background rectangle of the document being written (layout units), set by the header.
myrect g_background;

constexpr int kBlockCompression = 1;

// The equation's QXF text, compressed and turned into 6-bit units; false when it cannot be compressed.
bool EncodeEquation(ceqn* equation, std::string& units) {
    units.clear();
    mystring qxf;
    ceqn_export_mgr writer;
    {
        // One switch of the thread's locale for the whole text, not one for each of its numbers.
        const CLocaleScope cLocale;
        if (!writer.WriteDocument(equation, qxf)) {
            return false;
        }
    }
    size_t packedLength = 0;
    // The fastest level: the block of a large equation is written on every save, and any level reads back.
    qxzip_holder* packed = qxzip_compress_level(qxf.c_str(), qxf.GetLength(), &packedLength, kBlockCompression);
    if (packed == nullptr) {
        return false;
    }
    qxf.Empty();
    EncodeSixBitGroups(std::span<const uint8_t>(packed->data, packedLength), units);
    qxzip_free(packed);
    return true;
}

// The header; the block from the units given, from the equation when none are given, left out when `encoded`
// is null and `withBlock` false. With `blockAt`, no block is written and its place is stored there. The fonts
// the text carries are listed after the document fonts.
void WriteHeader(ceqn* equation, mystring& full, const std::string* encoded, bool withBlock,
                 size_t* blockAt = nullptr, const std::vector<std::string>& supplied = {});

}  // namespace

void epsf_append_equation_block(std::string_view units, mystring& full) {
    full.Reserve(units.size() + (units.size() / kBlockLineChars + 1) * 4 + 32);
    epsf_append(full, "%%QXFDataBegin");
    for (size_t at = 0; at < units.size(); at += kBlockLineChars) {
        epsf_append(full, "\r%% ");
        epsf_append(full, units.data() + at, std::min<size_t>(kBlockLineChars, units.size() - at));
    }
    epsf_append(full, "\r%%QXFDataEnd\r");
}

void epsf_write_header(ceqn* equation, mystring& full) { WriteHeader(equation, full, nullptr, true); }

namespace {

// The box in whole points, rounded outwards from the exact box as "%.3f" writes it (so that it holds the exact
// box as a reader of that line sees it), then the exact box: readers that take the first line's numbers as
// integers get a box that holds the picture.
void WriteBoundingBox(mystring& full, double left, double bottom, double right, double top) {
    const double exact[4] = {left, bottom, right, top};
    double written[4];
    for (int i = 0; i < 4; ++i) {
        char text[400];
        const size_t n = FormatFixedCLocale(text, sizeof text, exact[i], 3);
        written[i] = exact[i];
        std::from_chars(text, text + n, written[i]);
    }
    const auto whole = [](double v) { return static_cast<int>(std::clamp(v, -2e9, 2e9)); };
    epsf_appendf(full, "%%%%BoundingBox: %d %d %d %d\r", whole(std::floor(written[0])),
                 whole(std::floor(written[1])), whole(std::ceil(written[2])), whole(std::ceil(written[3])));
    epsf_appendf(full, "%%%%HiResBoundingBox: %.3f %.3f %.3f %.3f\r", left, bottom, right, top);
}

void WriteHeader(ceqn* equation, mystring& full, const std::string* encoded, bool withBlock, size_t* blockAt,
                 const std::vector<std::string>& supplied) {
    if (equation == nullptr || equation->root == nullptr) {
        return;
    }
    constexpr double s = kEpsfScale;
    epsf_append(full, "%!PS-Adobe-3.0 EPSF-3.0\r");
    const double mL = equation->SpacingPoints(57);
    const double mR = equation->SpacingPoints(58);
    const double mT = equation->SpacingPoints(59);
    const double mB = equation->SpacingPoints(60);
    myrect A;
    myrect B;
    mypoint shift;
    equation->GetDrawnRects(equation->root, A, B, &shift);
    const double L = std::min(A.left, B.left);
    const double T = std::min(A.top, B.top);
    const double R = std::max(A.right, B.right);
    const double Bot = std::max(A.bottom, B.bottom);
    // The picture's bounds, the same for every kind of picture: the ink drawn (the default) or the full frame.
    const myrect P = equation->GetPictureBounds(equation->root, UseMinimumPictureBounds());
    // The pad round the bounds in double: a side at the 32-bit limit stays out of int arithmetic.
    const double PL = P.left - 3.0;
    const double PT = P.top - 3.0;
    const double PR = P.right + 3.0;
    const double PB = P.bottom + 3.0;
    // A layout near the 32-bit limit (a fence stretched from a huge height level) saturates here.
    g_background.Set(stretchy::Trunc(P.left - 32 * mL - 6), stretchy::Trunc(P.top - 32 * mT - 6),
                     stretchy::Trunc(P.right + 32 * mR + 6), stretchy::Trunc(P.bottom + 32 * mB + 6));
    // The body draws at the layout's places; the page flips it about Bot, so that a layout y of v lies at
    // Bot - v on the page and x stays as it is. Every nudged element is in A and B wherever its nudge carries it,
    // left of and above the root's corner too.
    WriteBoundingBox(full, PL * s - mL, (Bot - PB) * s - mB, PR * s + mR, (Bot - PT) * s + mT);
    epsf_appendf(full, "%%%%Creator: Quintalex Solo Win %s\r", "v8.42");
    epsf_appendf(full, "%%%%Title: %s\r", "Quintalex Equation EPS");
    const LocalTime now = GetClock().Now();
    epsf_appendf(full, "%%%%CreationDate: %d.%d.%d\r", now.year, now.month, now.day);
    epsf_appendf(full, "%%%%DefaultFontSize: %.1f\r", static_cast<double>(equation->GetFullSizePoints()));
    const myarray<mystring*>& fonts = epsf_state().documentFonts;
    for (uint32_t i = 0; i < fonts.GetCount(); ++i) {
        epsf_append(full, i == 0 ? "%%DocumentFonts: " : "%%+ ");
        epsf_append(full, *fonts.GetItems()[i]);
        epsf_append(full, "\r");
    }
    for (size_t i = 0; i < supplied.size(); ++i) {
        epsf_append(full, i == 0 ? "%%DocumentSuppliedResources: font " : "%%+ font ");
        epsf_append(full, supplied[i].c_str(), supplied[i].size());
        epsf_append(full, "\r");
    }
    epsf_appendf(full, "%%%%Baseline: %.3f\r", B.bottom * s + mT);
    const myrect& root = equation->root->box;
    epsf_appendf(full, "%%%%Dimensions: H=%.4fin, W=%.4fin\r", root.Height() / 2304.0, root.Width() / 2304.0);
    // The page of the PDF conversion: the bounding box's rectangle, in body space.
    epsf_appendf(full, "%%%%QXPageBox: %.3f %.3f %.3f %.3f\r", PL * s - mL, PT * s - mT, PR * s + mR, PB * s + mB);
    epsf_append(full, "%%LanguageLevel: 2\r");
    // Left out when the text cannot be compressed.
    if (blockAt != nullptr) {
        *blockAt = full.GetLength();
    } else if (encoded != nullptr) {
        epsf_append_equation_block(*encoded, full);
    } else if (std::string units; withBlock && EncodeEquation(equation, units)) {
        epsf_append_equation_block(units, full);
    }
    epsf_append(full, "%%EndComments\r");
    epsf_append(full, "/QXDEF save def 40 dict begin\r");
    epsf_appendf(full, "1 -1 %.3f %.3f translate scale\r", 0.0, Bot * s);
    epsf_append(full, GetInsertBaseLineSetting() != 0 ? "/SHOWBSLINE 1 def\r" : "/SHOWBSLINE 0 def\r");
    const double xl = (L - 1) * s - mL;
    const double xr = (R + 1) * s + mR;
    // The root's baseline, moved with the equation where it is nudged as a whole.
    const double y = (static_cast<double>(equation->root->box.top) + shift.y + equation->root->baseline + 1) * s;
    epsf_appendf(full,
                 "SHOWBSLINE 1 eq {0 1.0 1.0 0 setcmykcolor .7 setlinewidth %.3f %.3f moveto %.3f %.3f lineto stroke "
                 "\r 0 0 0 0 setcmykcolor .1 setlinewidth %.3f %.3f moveto %.3f %.3f lineto stroke} if\r",
                 xl, y, xr, y, xl + 0.1, y, xr - 0.1, y);
}

}  // namespace

bool epsf_write_equation(ceqn* equation, mystring& full, mystring& body, bool carryFaces) {
    if (equation == nullptr) {
        return false;
    }
    if (epsf_state().equation != nullptr) {
        return false;  // an export is running
    }
    epsf_clear_unresolved_fonts();
    epsf_clear_document_fonts();
    full.Empty();
    epsf_reset_procedure_marks();
    // The header needs the equation laid out at the export zoom; it is written apart, and the equation block and
    // the full text are made once the draw items are gone, so that they, the body and the full text are never
    // held at once.
    mystring head;
    size_t blockAt = 0;
    // The faces the body shows, carried in the text so that it draws alike wherever it is opened.
    std::string fonts;
    {
        epsf_export_scope scope(equation);
        if (!scope.Ok()) {
            return false;
        }
        // The drawers tell the recorder what they show in which face as they write the body.
        epsf_face_recorder shown;
        {
            struct Recording {
                explicit Recording(epsf_face_recorder* r) { epsf_state().faces = r; }
                ~Recording() { epsf_state().faces = nullptr; }
                Recording(const Recording&) = delete;
                Recording& operator=(const Recording&) = delete;
            } recording(carryFaces ? &shown : nullptr);
            epsf_write_nodes(equation, scope.Items(), body);
        }
        std::vector<std::string> supplied;
        if (carryFaces) {
            std::vector<std::string> faces;
            const myarray<mystring*>& listed = epsf_state().documentFonts;
            for (uint32_t i = 0; i < listed.GetCount(); ++i) {
                faces.emplace_back(listed.GetItems()[i]->c_str(), listed.GetItems()[i]->GetLength());
            }
            epsf_embed_fonts(faces, shown.Uses(), supplied, fonts);
        }
        WriteHeader(equation, head, nullptr, false, &blockAt, supplied);
    }
    // The block: left out when the text cannot be compressed.
    std::string units;
    const bool encoded = EncodeEquation(equation, units);
    constexpr size_t kPrologAndEnd = 32768;
    epsf_reserve(full, head.GetLength() + fonts.size() + kPrologAndEnd + units.size() + units.size() / 25 +
                           body.GetLength());
    epsf_append(full, head.c_str(), blockAt);
    if (encoded) {
        epsf_append_equation_block(units, full);
    }
    std::string().swap(units);
    epsf_append(full, head.c_str() + blockAt, head.GetLength() - blockAt);
    head.Empty();
    epsf_append(full, fonts.data(), fonts.size());
    std::string().swap(fonts);
    if (equation->background >= 2) {
        epsf_mark_text(kPrologLine);
    }
    epsf_append_prolog(full);
    if (equation->background > 1) {
        epsf_append(full, "gsave\r");
        epsf_set_color(full, equation, equation->background, 1);
        const myrect& r = g_background;
        epsf_appendf(full, "%.3f %.3f %.3f %.3f BUZ0line\r", r.left * kEpsfScale, r.top * kEpsfScale,
                     r.right * kEpsfScale, r.bottom * kEpsfScale);
        epsf_append(full, "grestore\r");
    }
    epsf_append(full, body);
    epsf_append(full, "end QXDEF restore\r");
    if (epsf_state().unresolvedFonts.GetCount() != 0) {
        mystring text;
        epsf_list_unresolved_fonts(text);
        text.Append("\n\n");
        text.Append(kEpsfUnresolvedFontWarning);
        Messages().Show(std::string_view(text.c_str(), text.GetLength()));
        epsf_clear_unresolved_fonts();
    }
    epsf_clear_document_fonts();
    return true;
}
