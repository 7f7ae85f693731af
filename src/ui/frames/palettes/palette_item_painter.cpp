#include "ui/frames/palettes/palette_item_painter.h"

#include <algorithm>
#include <iterator>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "editing/ceqn_editor.h"
#include "editing/palette/palette_dialogs.h"
#include "elements/celem_box.h"
#include "elements/ceqn_draw.h"
#include "foundation/helpers.h"
#include "foundation/myinputstream.h"
#include "model/ceq.h"
#include "model/ceqn_table.h"
#include "model/qxf_reader.h"
#include "platform/canvas/cairo_canvas.h"
#include "platform/messages.h"

namespace {

struct DialogItemText {
    PaletteItemRef item;
    const char* qxf;
};

// The items that open a dialog draw what the dialog stands for: a fence pair of two kinds, fences above and
// below, matrices with their dividing lines, the frame the frame dialog starts from, spaces of several widths.
constexpr DialogItemText kDialogItems[] = {
    {{0, 0, 23}, "\\CONTENT{\\B{\\T(0,2){\\B{}\\V(5)\\V(4)}}}"},
    {{0, 10, 24}, "\\CONTENT{\\B{\\T(46){\\B{\\T(45){\\B{}\\V(23)}}\\V(23)}}}"},
    {{0, 10, 25}, "\\CONTENT{\\B{\\T(46){\\B{\\T(45){\\B{}\\V(16)}}\\V(15)}}}"},
    {{0, 10, 26}, "\\CONTENT{\\B{\\T(46){\\B{\\T(45){\\B{}\\V(20)}}\\V(19)}}}"},
    {{0, 10, 27}, "\\CONTENT{\\B{\\T(46){\\B{\\T(45){\\B{}\\V(18)}}\\V(17)}}}"},
    {{0, 13, 9},
     "\\CONTENT{\\B{\\T(47,4,1,1,0){\\HL(23,0,0,0)\\HL(23,1,0,0)\\HL(23,2,0,0)\\R(0,1){\\B{}\\B{}\\B{}\\B{}}}}}"},
    {{0, 13, 10},
     "\\CONTENT{\\B{\\T(47,1,4,1,0){\\VL(22,0,0,0)\\VL(22,1,0,0)\\VL(22,2,0,0)\\R(0,1){\\B{}}\\R(0,1){\\B{}}"
     "\\R(0,1){\\B{}}\\R(0,1){\\B{}}}}}"},
    {{0, 13, 11},
     "\\CONTENT{\\B{\\T(47,4,4,1,0){\\HL(23,0,0,3)\\HL(23,1,0,3)\\HL(23,2,0,3)\\VL(22,0,0,3)\\VL(22,1,0,3)"
     "\\VL(22,2,0,3)\\R(0,1){\\B{}\\B{}\\B{}\\B{}}\\R(0,1){\\B{}\\B{}\\B{}\\B{}}\\R(0,1){\\B{}\\B{}\\B{}\\B{}}"
     "\\R(0,1){\\B{}\\B{}\\B{}\\B{}}}}}"},
    {{0, 14, 9}, "\\CONTENT{\\B{\\T(57){\\B{}\\V(38,10)}}}"},
    {{0, 15, 41}, "\\CONTENT{\\B{\\C(a)\\SP(2)\\C(b)\\SP(8)\\C(c)}}"},
};

// Where the items of a group are built: in a box that already holds a letter or one or two framed slots, the caret after
// `caretAfter` of them. A script stands beside its base letter (a left script before it); a space or an alignment
// mark stands between two framed slots, so that the space's width and the mark's place show; a strut stands
// beside a framed slot, whose height it keeps or hides a part of. The first entry that holds an item is its.
struct ItemSetting {
    uint32_t group;
    uint32_t firstItem, lastItem;
    const char* qxf;
    uint32_t caretAfter;
};
constexpr const char* kOneSlot = "\\CONTENT{\\B{\\B{}}}";
constexpr const char* kTwoSlots = "\\CONTENT{\\B{\\B{}\\B{}}}";
// Scripts stand beside a letter: beside an empty slot the script rules have no letter's height and depth to
// place a subscript below the baseline, and every script slot came out at the same place.
constexpr const char* kLetterBase = "\\CONTENT{\\B{\\C(x)}}";
constexpr ItemSetting kItemSettings[] = {
    {2, 3, 5, kLetterBase, 0},
    {2, 0, UINT32_MAX, kLetterBase, 1},
    {15, 0, UINT32_MAX, kTwoSlots, 1},
    {16, 0, UINT32_MAX, kOneSlot, 1},
    {17, 0, UINT32_MAX, kTwoSlots, 1},
};

const ItemSetting* FindItemSetting(const PaletteItemRef& item) {
    if (item.kind != kPaletteKindTemplate) {
        return nullptr;
    }
    for (const ItemSetting& entry : kItemSettings) {
        if (entry.group == item.group && item.item >= entry.firstItem && item.item <= entry.lastItem) {
            return &entry;
        }
    }
    return nullptr;
}

// What a group's face shows where its first item would not: a base with both its script slots, a letter under an
// accent, a letter struck through, a gap between two slots, a letter beside the strut that gives it the height of a
// parenthesis, and two lines aligned at their marks.
struct FaceSample {
    uint32_t group;
    const char* qxf;
};
constexpr FaceSample kFaceSamples[] = {
    {2, "\\CONTENT{\\B{\\C(x)\\T(15){\\B{}\\B{}}}}"},
    {3, "\\CONTENT{\\B{\\A(2,12){\\C(x)}}}"},
    {4, "\\CONTENT{\\B{\\A(4,1){\\C(x)}}}"},
    {15, "\\CONTENT{\\B{\\B{}\\SP(6)\\B{}}}"},
    {16, "\\CONTENT{\\B{\\C(x)\\MS}}"},
    {17, "\\CONTENT{\\M(0,0){\\B{\\C(x)&\\S(187)\\C(1)}\\B{\\C(2)\\C(y)&\\S(187)\\C(3)}}}"},
};

// The captions of the spaces (template group 15, items 0 to 20): the widths of the first row are parts of the
// letter M's width (an em), those of the second row the same parts of the point size, those of the third row
// fixed, up to the width of the font's space character. Neighbours a pixel apart, and the first two rows, which
// come out almost alike, are told apart by them.
constexpr const char* kSpaceCaptions[] = {
    "1/16 em",  "1/8 em",  "1/6 em",  "1/4 em",  "1/3 em",  "1/2 em",  "1 em",
    "1/16 size", "1/8 size", "1/6 size", "1/4 size", "1/3 size", "1/2 size", "1 size",
    "0 pt",     "0.5 pt",  "1 pt",    "2 pt",    "3 pt",    "4 pt",    "space",
};

// The captions of the struts (template group 16, items 0 to 5): their marks are a few pixels whatever the zoom, and
// the ascent and descent struts draw the same mark; the last three differ by where their mark aligns.
constexpr const char* kStrutCaptions[] = {"strut", "ascent", "descent", "centre", "left", "right"};

// The groups whose items are laid out larger than a template, because their cells tell each other apart only by
// small parts (an accent, a bar or an arrow's head, a fence's inner stroke, a stroke through a letter, a root's
// index, a matrix's rules, a strut's mark, where a script slot stands, how wide a space is): fences, scripts,
// accents, strokes, radicals, bars, arrows over and under, long arrows, matrices, spaces, struts.
constexpr uint32_t kGrownGroups[] = {0, 2, 3, 4, 5, 10, 11, 12, 13, 15, 16};
constexpr uint32_t kGrownScale = 2;

// Swallows beeps (a refused item beeps through its handler) and passes everything else on.
class QuietSink final : public MessageSink {
public:
    explicit QuietSink(MessageSink& next) : next_(next) {}
    int Ask(std::string_view text, MessageButtons buttons) override { return next_.Ask(text, buttons); }
    void Beep(uint32_t) override {}
    void Log(std::string_view text) override { next_.Log(text); }

private:
    MessageSink& next_;
};

// The dialog service without dialogs, installed for the object's lifetime.
class NoDialogs {
public:
    NoDialogs() : installed_(&PaletteDialogs()) { SetPaletteDialogs(&none_); }
    ~NoDialogs() { SetPaletteDialogs(installed_); }
    NoDialogs(const NoDialogs&) = delete;
    NoDialogs& operator=(const NoDialogs&) = delete;

private:
    palette_dialog_service none_;
    palette_dialog_service* installed_;
};

// The arrows over and under a slot stretch over two letters typed into it: over an empty slot they are as short as
// their heads, and every arrow looked alike.
bool FillsItsSlot(const PaletteItemRef& item) { return item.kind == kPaletteKindTemplate && item.group == 11; }
constexpr const char* kSlotLetters = "AB";

// Items that work on the character before the caret (accents and strokes) are shown on a letter.
bool NeedsCharacterBefore(const PaletteItemRef& item) {
    return item.kind == kPaletteKindTemplate && (item.group == 3 || (item.group == 4 && item.item < 7));
}

// The accent group's first item takes every accent off the letter before the caret: among the accented letters of
// its group it shows the bare letter that it leaves.
bool RemovesAccents(const PaletteItemRef& item) {
    return item.kind == kPaletteKindTemplate && item.group == 3 && item.item == 0;
}
constexpr const char* kBareLetterQxf = "\\CONTENT{\\B{\\C(x)}}";

}  // namespace

const char* PaletteDialogItemQxf(const PaletteItemRef& item) {
    for (const DialogItemText& entry : kDialogItems) {
        if (entry.item == item) {
            return entry.qxf;
        }
    }
    return nullptr;
}

const char* PaletteFaceSampleQxf(uint32_t kind, uint32_t group) {
    if (kind != kPaletteKindTemplate) {
        return nullptr;
    }
    for (const FaceSample& entry : kFaceSamples) {
        if (entry.group == group) {
            return entry.qxf;
        }
    }
    return nullptr;
}

uint32_t PaletteItemScale(const PaletteItemRef& item) {
    if (item.kind == kPaletteKindTemplate &&
        std::find(std::begin(kGrownGroups), std::end(kGrownGroups), item.group) != std::end(kGrownGroups)) {
        return kGrownScale;
    }
    return 1;
}

const char* PaletteItemCaptionQxf(const PaletteItemRef& item) {
    const auto captions = [](const auto& words) {
        std::vector<std::string> all;
        for (const char* caption : words) {
            all.push_back(std::string("\\CONTENT{\\B{\\C[,,,0,,,,,](") + caption + ")}}");
        }
        return all;
    };
    static const std::vector<std::string> spaces = captions(kSpaceCaptions);
    static const std::vector<std::string> struts = captions(kStrutCaptions);
    const std::vector<std::string>* texts = item.kind != kPaletteKindTemplate ? nullptr
                                            : item.group == 15                ? &spaces
                                            : item.group == 16                ? &struts
                                                                              : nullptr;
    return texts != nullptr && item.item < texts->size() ? (*texts)[item.item].c_str() : nullptr;
}

PaletteItemPainter::PaletteItemPainter() : engine_(std::make_unique<ceqn_editor>(ceqn_editor::kScratch)) {
    engine_->showEmptySlots = 1;
    engine_->showControls = 1;
}

PaletteItemPainter::~PaletteItemPainter() = default;

void PaletteItemPainter::Reset() {
    ceq* empty = celem_box::Create(0, 0);
    if (empty != nullptr) {
        engine_->ReplaceEquation(empty);
    }
}

bool PaletteItemPainter::LoadQxf(const char* text) {
    // The text is the content only; the reader wants a header and a settings block before it.
    const std::string whole = std::string("\\INFORMATION{}\\SETTING{}") + text;
    ceqn_import_mgr reader;
    mybufferinputstream stream(whole.data(), static_cast<uint32_t>(whole.size()));
    ceq* root = reader.Import(&stream, 0, engine_.get());
    if (root == nullptr) {
        return false;
    }
    if (!engine_->ReplaceEquation(root)) {
        ceq::DeleteTree(root);
        return false;
    }
    return true;
}

bool PaletteItemPainter::Insert(const PaletteItemRef& item) {
    ceqn_editor& e = *engine_;
    ceqn_do* handler =
        item.kind == kPaletteKindTemplate ? e.GetTemplateHandler(item.group) : e.GetSymbolHandler(item.group);
    if (handler == nullptr) {
        return false;
    }
    if (const ItemSetting* setting = FindItemSetting(item)) {
        // The item goes among the setting's slots, in the box that holds them.
        if (!LoadQxf(setting->qxf) || e.root == nullptr) {
            return false;
        }
        ceq* before = nullptr;
        for (uint32_t i = 0; i < setting->caretAfter; ++i) {
            before = before == nullptr ? e.root->firstChild : before->next;
            if (before == nullptr) {
                return false;
            }
        }
        e.currentBox = e.root;
        e.caretElement = before;
        e.formatStale = 1;
        e.UpdateCurrentFormat();
    } else if (NeedsCharacterBefore(item)) {
        e.TypeChar('x');
    }
    ceq_infoholder holder;
    const bool inserted = handler->InsertItem(item.item, holder);
    holder.Clear();
    if (inserted && FillsItsSlot(item) && e.currentBox != nullptr && e.currentBox->firstChild == nullptr) {
        // The letters in the slot the caret went into, under or over which the arrow stretches.
        for (const char* c = kSlotLetters; *c != '\0'; ++c) {
            e.TypeChar(static_cast<uint8_t>(*c));
        }
    }
    // The steps recorded on the way point into this scratch tree only.
    e.actionManager.Reset();
    e.DropSelection();
    return inserted;
}

bool PaletteItemPainter::Build(const PaletteItemRef& item) {
    Reset();
    if (item.kind > kPaletteKindSymbol || item.group >= kPaletteGroupCount) {
        return false;
    }
    if (const char* text = PaletteDialogItemQxf(item)) {
        return LoadQxf(text);
    }
    if (RemovesAccents(item)) {
        return LoadQxf(kBareLetterQxf);
    }
    // No dialog and no sound while items are built for their pictures.
    QuietSink quiet(Messages());
    ScopedMessageSink mute(quiet);
    NoDialogs noDialogs;
    const bool inserted = Insert(item);
    if (!inserted) {
        Reset();
    }
    return inserted;
}

bool PaletteItemPainter::BuildFaceSample(uint32_t kind, uint32_t group) {
    Reset();
    const char* text = PaletteFaceSampleQxf(kind, group);
    return text != nullptr && LoadQxf(text);
}

bool PaletteItemPainter::BuildFromQxf(const char* text) {
    Reset();
    if (text == nullptr || !LoadQxf(text)) {
        Reset();
        return false;
    }
    return true;
}

myrect PaletteItemPainter::Extent() const {
    const ceq* root = engine_->root;
    if (root == nullptr) {
        return myrect();
    }
    myrect r = root->box;
    const myrect& ink = root->ink;
    if (ink.right > ink.left && ink.bottom > ink.top) {
        r.left = std::min(r.left, ink.left);
        r.top = std::min(r.top, ink.top);
        r.right = std::max(r.right, ink.right);
        r.bottom = std::max(r.bottom, ink.bottom);
    }
    return r;
}

uint32_t PaletteItemPainter::Paint(CairoCanvas& canvas, const myrect& cell, uint32_t zoom, bool enlargeSmall) {
    ceqn_editor& e = *engine_;
    ceq* root = e.root;
    if (root == nullptr || root->firstChild == nullptr) {
        return 0;
    }
    const int32_t room = 2;  // one pixel on each side
    const int32_t availW = std::max(1, cell.Width() - room);
    const int32_t availH = std::max(1, cell.Height() - room);
    uint32_t z = std::max(zoom, kPaletteMinItemZoom);
    if (enlargeSmall) {
        // A small mark is drawn larger, as far as its ink then covers a share of the cell.
        e.zoom = z;
        e.ForceLayoutBox(root);
        const myrect& ink = root->ink.IsFlat() ? root->box : root->ink;
        const double share = static_cast<double>(ink.Width()) * ink.Height() /
                             (static_cast<double>(std::max(1, cell.Width())) * std::max(1, cell.Height()));
        if (share > 0 && share < kPaletteSmallItemShare) {
            const double grow = std::min<double>(kPaletteSmallItemGrowth, std::sqrt(kPaletteSmallItemShare / share));
            z = static_cast<uint32_t>(TruncToInt(z * grow));
        }
    }
    myrect extent;
    for (;;) {
        e.zoom = z;
        e.ForceLayoutBox(root);
        extent = Extent();
        const int32_t w = std::max(1, extent.Width());
        const int32_t h = std::max(1, extent.Height());
        if ((w <= availW && h <= availH) || z == kPaletteMinItemZoom) {
            break;
        }
        // Shrink by the overshoot; layout rounding may leave it a little large, so always step down by some.
        const double f = std::min(static_cast<double>(availW) / w, static_cast<double>(availH) / h);
        uint32_t next = static_cast<uint32_t>(TruncToInt(z * f));
        next = std::min(next, z - std::max<uint32_t>(1, z / 50));
        z = std::max(next, kPaletteMinItemZoom);
    }
    const int32_t x = cell.left + (cell.Width() - extent.Width()) / 2;
    const int32_t y = cell.top + (cell.Height() - extent.Height()) / 2;
    // Logical point (extent.left, extent.top) lands on device (x, y).
    const int32_t ox = extent.left - x;
    const int32_t oy = extent.top - y;
    const mypoint savedOrigin = canvas.SetWindowOrigin(ox, oy);
    myrect clip = cell;
    clip.Offset(ox, oy);
    canvas.SetClipRect(clip);
    canvas.SetBkMode(BackgroundMode::Transparent);
    // The tree is drawn where its root's box stands; the root of a laid-out equation stands at its own origin.
    ceqn_draw draw(&e);
    draw.DrawBox(&canvas, root);
    canvas.ResetClip();
    canvas.SetWindowOrigin(savedOrigin.x, savedOrigin.y);
    return z;
}

namespace {

// What tells a variant symbol from the row it varies, named after its command in the tooltip: the cells of a
// variant and its neighbour differ by size, lines or design only.
struct VariantNote {
    uint32_t symbol;
    const char* note;
};
constexpr VariantNote kVariantNotes[] = {
    {218, "h with a level bar"},
    {222, "h with a slanted stroke"},
    {568, "upright h with a wide bar"},
    {191, "euro sign"},
    {540, "narrow euro sign"},
    {541, "wide euro sign"},
    {329, "one line under the relation"},
    {333, "one line under the relation"},
    {330, "two lines under the relation"},
    {334, "two lines under the relation"},
    {606, "small \\nsubset"},
    {607, "small \\nsupset"},
    {608, "small \\nin"},
    {609, "small \\nni"},
    {610, "small \\ninlslash"},
    {611, "small \\ninrslash"},
    {612, "small \\nnilslash"},
    {613, "small \\nnirslash"},
    {657, "small \\subset"},
    {658, "small \\supset"},
    {659, "small \\cap"},
    {660, "small \\cup"},
    {661, "small \\in"},
    {662, "small \\ni"},
};

}  // namespace

std::string PaletteItemToolTip(const PaletteItemRef& item) {
    if (RemovesAccents(item)) {
        return "Remove Accents";
    }
    PaletteItemPainter painter;
    if (!painter.Build(item)) {
        return {};
    }
    std::string group = PaletteGroupName(item.kind, item.group);
    const ceq* root = painter.Engine().GetRoot();
    const ceq* only = root != nullptr ? root->firstChild : nullptr;
    if (only == nullptr || only->next != nullptr || only->kind != ceq::kChar) {
        return group;
    }
    // A symbol by its command; a styled letter by its group and the letter.
    if (only->subtype == 2) {
        std::string name = ceqn_table::GetSymbol(only->param).name;
        for (const VariantNote& variant : kVariantNotes) {
            if (variant.symbol == only->param) {
                name = name + " (" + variant.note + ")";
            }
        }
        return name;
    }
    if (only->param >= 'A' && only->param <= 'Z') {
        return group + " " + static_cast<char>(only->param);
    }
    return group;
}
