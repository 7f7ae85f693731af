// Shared quantities of the template layouts.
#include <cmath>

#include "foundation/font/myfont.h"
#include "foundation/helpers.h"
#include "stretchy/horizontal.h"
#include "templates/layout_template.h"

namespace qxtlayout {

namespace {

const cinfo_align* AlignInfo(const ceq* node) {
    const ceq_info* info = ceq::GetInfo(node);
    return info != nullptr && info->IsKindOf(cinfo_align::kClassName) ? static_cast<const cinfo_align*>(info)
                                                                       : nullptr;
}

int32_t ToDevice(float zoomedPoints, int32_t resolution) {
    return MulDiv(TruncToInt(zoomedPoints), resolution, kDeviceResolution);
}

}  // namespace

uint32_t AlignOf(const ceq* node) {
    const cinfo_align* a = AlignInfo(node);
    return a != nullptr ? a->align : 0;
}

uint32_t ModeOf(const ceq* node) {
    const cinfo_align* a = AlignInfo(node);
    return a != nullptr ? a->mode : 0;
}

int32_t ValueOf(const ceq* node) {
    const cinfo_align* a = AlignInfo(node);
    return a != nullptr ? a->value : 0;
}

float SizePoints(ceqn* eq, const ceq* node) { return eq->GetSizeIndexPoints(ceq::GetSizeIndex(node)); }

float EntryAt(ceqn* eq, uint32_t entry, float points) {
    const cunit* u = eq->GetSpacing(entry);
    return eq->UnitToZoomedPoints(u->unit, u->value, points);
}

int32_t DeviceX(float zoomedPoints) { return ToDevice(zoomedPoints, GetDeviceResolutionX()); }
int32_t DeviceY(float zoomedPoints) { return ToDevice(zoomedPoints, GetDeviceResolutionY()); }

int32_t EntryDevice(ceqn* eq, uint32_t entry, const ceq* sizeNode) {
    return DeviceX(EntryAt(eq, entry, SizePoints(eq, sizeNode)));
}

int32_t EntryRounded(ceqn* eq, uint32_t entry, const ceq* sizeNode) {
    return RoundToInt(EntryAt(eq, entry, SizePoints(eq, sizeNode)));
}

int32_t One(ceqn* eq) { return TruncToInt(eq->ApplyZoom(1.0f)); }
float Z1(ceqn* eq) { return eq->ApplyZoom(1.0f); }
int32_t Z2(ceqn* eq) { return TruncToInt(eq->ApplyZoom(2.0f)); }

int32_t StrokeThickness(ceqn* eq, const ceq* t, const ceq* indexNode, const ceq* stroke, bool boldFactor,
                        bool truncate) {
    const uint32_t k = ceq::LineThicknessSpacingIndex(indexNode);
    float value = EntryAt(eq, k, SizePoints(eq, t));
    if (boldFactor && stroke != nullptr && (eq->GetNodeFontStyle(stroke) & kFontStyleBold) != 0) {
        value *= 1.0f + eq->GetSpacing(99)->value / 100.0f;
    }
    const int32_t whole = truncate ? TruncToInt(value) : RoundToInt(value);
    return whole > 1 ? whole : 1;
}

FontMetrics PrepareTemplateFont(ceqn* eq, ceq* t, uint32_t styleBits, bool wholePoints) {
    myfont& font = t->glyph;
    eq->GetNodeFontName(t, font.face);
    font.style = styleBits;
    const float size = eq->GetNodeSymbolPointSize(t);
    if (size > 0) {
        font.SetSize(wholePoints ? static_cast<float>(RoundToInt(size)) : size, false);
    }
    font.ascent = 0;
    font.descent = 0;
    font.myfont::Measure(static_cast<float>(eq->zoom));
    return FontMetrics{font.ascent, font.descent};
}

int32_t CentredBaseline(int32_t top, int32_t bottom, const FontMetrics& m) {
    const int64_t sum = static_cast<int64_t>(m.ascent) + m.descent;
    const int64_t half = sum > 0 ? sum / 2 : 0;
    return SatInt((static_cast<int64_t>(top) + bottom) / 2 - half + m.ascent);
}

namespace {

const ceq* LastRow(const ceq* multi) {
    const ceq* last = multi->firstChild;
    while (last != nullptr && last->next != nullptr) {
        last = last->next;
    }
    return last;
}

}  // namespace

int32_t FirstLineBaseline(const ceq* slot) {
    if (slot == nullptr) {
        return 0;
    }
    if (slot->kind == ceq::kMultiBox && slot->firstChild != nullptr) {
        return SatAdd(slot->firstChild->box.top, slot->firstChild->baseline);
    }
    return slot->baseline;
}

int32_t LastLineBaseline(const ceq* slot) {
    if (slot == nullptr) {
        return 0;
    }
    if (slot->kind == ceq::kMultiBox) {
        if (const ceq* row = LastRow(slot); row != nullptr) {
            return SatAdd(row->box.top, row->baseline);
        }
    }
    return slot->baseline;
}

void StretchRule(ceqn* eq, ceq* rule, int32_t width, int32_t thickness) {
    if (rule == nullptr) {
        return;
    }
    switch (rule->subtype) {
        case 25: cvariable_horizontal_double_line::Stretch(eq, rule, width, thickness); break;
        case 58: cvariable_horizontal_triple_line::Stretch(eq, rule, width, thickness); break;
        case 59: cvariable_horizontal_transparent_line::Stretch(eq, rule, width, thickness); break;
        default: cvariable_horizontal_line::Stretch(eq, rule, width, thickness); break;
    }
}

}  // namespace qxtlayout
