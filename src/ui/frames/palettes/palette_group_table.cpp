/*
 * Keeps the palette groups in one constant table and answers lookups on it in both directions. A
 * kind and a group index the table directly, while a picture id is searched for row by row. The
 * other functions build on the record lookup, so a bad kind or group ends as null, 0, false or an
 * empty name and not as a read past the table. Nothing here changes at run time, so the functions
 * may be called in any order.
 */
#include "ui/frames/palettes/palette_group_table.h"

#include "ui/frames/palettes/palette_zoom.h"

namespace {

// A row's position is its group number, so its order must match the names in PaletteGroupName and
// the group numbers used elsewhere. Within a row the column counts of the two grids are equal and
// only the rows grow, which gives an item the same number in both.
constexpr PaletteGroupRecord kGroups[2][kPaletteGroupCount] = {
    {
        {"cdo_fence", 157, 192, 4, 6, 2352, 2535, 4, 6},
        {"cdo_fraction", 158, 193, 2, 3, 2356, 2515, 2, 4},
        {"cdo_sbspscript", 160, 195, 3, 3, 2465, 2645, 3, 3},
        {"cdo_accent", 171, 206, 3, 8, 2311, 2490, 3, 8},
        {"cdo_negate", 170, 205, 7, 2, 2410, 2595, 7, 2},
        {"cdo_root", 159, 194, 2, 5, 2450, 2630, 2, 6},
        {"cdo_integral", 163, 198, 5, 4, 2368, 2550, 5, 8},
        {"cdo_sum", 162, 197, 3, 2, 2470, 2650, 3, 2},
        {"cdo_largeop", 164, 199, 5, 4, 2380, 2555, 5, 8},
        {"cdo_limit", 161, 196, 4, 3, 2395, 2570, 4, 3},
        {"cdo_overbar", 165, 200, 4, 4, 2435, 2615, 4, 7},
        {"cdo_overarrow", 166, 201, 5, 2, 2420, 2575, 5, 3},
        {"cdo_longarrow", 167, 202, 3, 6, 2364, 2580, 3, 9},
        {"cdo_matrix", 168, 203, 3, 5, 2400, 2585, 3, 5},
        {"cdo_box", 169, 204, 2, 5, 2328, 2510, 2, 5},
        {"cdo_space", 173, 208, 7, 6, 2430, 2640, 7, 6},
        {"cdo_phantom", 174, 209, 3, 2, 2440, 2620, 3, 2},
        {"cdo_align", 172, 207, 2, 1, 2315, 2495, 2, 1},
    },
    {
        {"cdo_ugreek", 186, 221, 4, 6, 2460, 2635, 4, 7},
        {"cdo_lgreek", 187, 222, 4, 7, 2390, 2565, 4, 8},
        {"cdo_arrow", 179, 214, 8, 8, 2320, 2500, 8, 12},
        {"cdo_cup", 175, 210, 4, 8, 2336, 2520, 4, 8},
        {"cdo_ncup", 1576, 1573, 4, 9, 2405, 2590, 4, 9},
        {"cdo_leq", 180, 215, 4, 7, 2385, 2560, 4, 12},
        {"cdo_nleq", 1577, 1574, 4, 4, 2415, 2600, 4, 7},
        {"cdo_triangle", 178, 213, 4, 8, 2480, 2660, 4, 10},
        {"cdo_dddot", 182, 217, 3, 8, 2475, 2655, 3, 8},
        {"cdo_doteqdot", 183, 218, 4, 8, 2340, 2540, 4, 11},
        {"cdo_pm", 176, 211, 4, 7, 2445, 2625, 4, 10},
        {"cdo_oplus", 177, 212, 4, 6, 2425, 2610, 4, 6},
        {"cdo_therefore", 185, 220, 4, 5, 2348, 2530, 4, 5},
        {"cdo_etc", 188, 223, 4, 9, 2344, 2525, 4, 11},
        {"cdo_shap", 1578, 1575, 4, 3, 2455, 2605, 4, 7},
        {"cdo_mathbb", 189, 224, 4, 7, 2324, 2505, 4, 7},
        {"cdo_mathcal", 190, 225, 4, 7, 2332, 2485, 4, 7},
        {"cdo_mathfrak", 191, 226, 4, 7, 2360, 2545, 4, 7},
    },
};

}  // namespace

// The pointer leads into the constant table, so it stays valid for the whole run and the caller
// must not free it.
const PaletteGroupRecord* FindPaletteGroup(uint32_t kind, uint32_t group) {
    if (kind > 1 || group >= kPaletteGroupCount) {
        return nullptr;
    }
    return &kGroups[kind][group];
}

// The first match wins, so the id ranges of different groups must not overlap. Id 2358, for
// example, is 2356 + 2: the face of template group 1 at level 2.
std::optional<PalettePictureId> FindPalettePicture(int32_t id) {
    for (uint32_t kind = 0; kind < 2; ++kind) {
        for (uint32_t group = 0; group < kPaletteGroupCount; ++group) {
            const PaletteGroupRecord& g = kGroups[kind][group];
            if (id == g.classicFace || id == g.classicDropDown) {
                return PalettePictureId{kind, group, id == g.classicFace, true, 0};
            }
            for (uint32_t level = 0; level < kPaletteZoomLevels; ++level) {
                const int32_t k = static_cast<int32_t>(level);
                if (id == g.faceBase + k || id == g.dropDownBase + k) {
                    return PalettePictureId{kind, group, id == g.faceBase + k, false, level};
                }
            }
        }
    }
    return std::nullopt;
}

int32_t PalettePictureIdOf(uint32_t kind, uint32_t group, bool face, bool classic, uint32_t level) {
    const PaletteGroupRecord* g = FindPaletteGroup(kind, group);
    // The level counts only for per-zoom pictures; a classic request ignores it.
    if (g == nullptr || (!classic && level >= kPaletteZoomLevels)) {
        return 0;
    }
    if (classic) {
        return face ? g->classicFace : g->classicDropDown;
    }
    // For template group 1, the drop-down of level 3 is 2515 + 3 = 2518.
    return (face ? g->faceBase : g->dropDownBase) + static_cast<int32_t>(level);
}

PaletteGrid PaletteGroupGrid(const PaletteGroupRecord& group, bool classic) {
    return classic ? PaletteGrid{group.classicColumns, group.classicRows} : PaletteGrid{group.columns, group.rows};
}

bool IsPaletteItemInRange(const PaletteItemRef& ref) {
    const PaletteGroupRecord* record = FindPaletteGroup(ref.kind, ref.group);
    // Both counts must be positive before the casts below, since a negative one would become a
    // huge unsigned limit.
    if (record == nullptr || record->columns <= 0 || record->rows <= 0) {
        return false;
    }
    // An item can pass here and still lie beyond the classic grid: template group 6 has 5 x 8 = 40
    // per-zoom items but only 5 x 4 = 20 classic ones.
    return ref.item < static_cast<uint32_t>(record->columns) * static_cast<uint32_t>(record->rows);
}

const char* PaletteGroupName(uint32_t kind, uint32_t group) {
    static constexpr const char* kNames[2][kPaletteGroupCount] = {
        {"Fences", "Fractions", "Scripts", "Accents", "Negation", "Radicals", "Integrals", "Sums", "Large Operators",
         "Limits", "Bars", "Arrows", "Long Arrows", "Matrices", "Boxes", "Spaces", "Phantoms", "Alignment"},
        {"Upper-case Greek", "Lower-case Greek", "Arrows", "Set Operations and Membership",
         "Negated Sets and Membership", "Order Relations", "Negated Order Relations",
         "Triangles and Related Operators", "Dots and Quotation Marks", "Equivalence and Similarity Relations",
         "Operators", "Circled and Boxed Operators", "Quantifiers and Letter-like Symbols", "Miscellaneous Symbols",
         "Geometric Shapes", "Blackboard Bold", "Calligraphic", "Fraktur"},
    };
    // The fallback is an empty string and not null, because PaletteItemToolTip builds a
    // std::string straight from the result.
    return kind <= 1 && group < kPaletteGroupCount ? kNames[kind][group] : "";
}
