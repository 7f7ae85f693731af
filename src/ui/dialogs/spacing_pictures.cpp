#include "ui/dialogs/spacing_pictures.h"

#include <algorithm>
#include <vector>

#include "app/framework/resources.h"
#include "ui/dialogs/sample_pictures.h"
#include "ui/frames/controls/custom_controls.h"

namespace {

using S = SampleSide;

constexpr int32_t kPreviewW = 120;
constexpr int32_t kPreviewH = 179;
constexpr int32_t kTabStrip = 250;
constexpr int32_t kTabIcon = 30;
constexpr int32_t kClassFirst = 1662;
constexpr int32_t kClassLast = 1672;
constexpr int32_t kFunctionPicture = 1568;

// What each page's previews show.
constexpr const char* kPageSamples[kSpacingPageCount] = {
    // Fences: a parenthesised sum.
    "\\B{\\T(0,2){\\B{\\C(x)\\C(+)\\C(y)}\\V(3)\\V(4)}}",
    // Fractions: a over b.
    "\\B{\\T(6){\\B{\\C(b)}\\B{\\C(a)}\\V(23)}}",
    // Limits: lim with a limit below and above.
    "\\B{\\T(27){\\B{\\C(l)\\C(i)\\C(m)}\\B{\\C(n)}\\B{\\C(k)}}}",
    // Scripts to a character: left scripts, x, right scripts.
    "\\B{\\T(18){\\B{\\C(j)}\\B{\\C(k)}}\\C(x)\\T(15){\\B{\\C(i)}\\B{\\C(2)}}}",
    // Scripts to a template: scripts after a parenthesis.
    "\\B{\\T(0,2){\\B{\\C(x)}\\V(3)\\V(4)}\\T(15){\\B{\\C(i)}\\B{\\C(2)}}}",
    // Radicals with an index.
    "\\B{\\T(12,0){\\B{\\C(x)}\\B{\\C(3)}\\V(0)}}",
    // Square roots.
    "\\B{\\T(11,0){\\B{\\C(x)\\C(+)\\C(y)}\\V(0)}}",
    // A sum and an integral with their limits.
    "\\B{\\T(37,0){\\B{\\C(a)}\\B{\\C(k)}\\B{\\C(n)}\\L(450,1)}\\T(32){\\B{\\C(f)}\\B{\\C(a)}\\B{\\C(b)}\\I(0,1)}}",
    // A matrix of two rows and columns.
    "\\B{\\T(47,2,2,1,0){\\R(0,1){\\B{\\C(a)}\\B{\\C(c)}}\\R(0,1){\\B{\\C(b)}\\B{\\C(d)}}}}",
    // A vector arrow and a long arrow with text over and under it.
    "\\B{\\T(44){\\B{\\C(v)}\\V(30)}\\T(40){\\B{\\C(y)}\\B{\\C(x)}\\V(30)}}",
    // A bar over and a bar under.
    "\\B{\\T(46){\\B{\\C(x)}\\V(23)}\\T(45){\\B{\\C(a)\\C(b)}\\V(16)}}",
    // A framed box and a circled one.
    "\\B{\\T(57){\\B{\\C(x)}\\V(38,0)}\\T(57){\\B{\\C(y)}\\V(38,3)}}",
    // A negated character.
    "\\B{\\T(56){\\B{\\C(x)}\\V(21)}}",
    // A character with a prime, a right accent and an upper accent on a template.
    "\\B{\\A(1,5){\\C(f)}\\T(50){\\B{\\C(y)}\\A(1,12)}\\T(49){\\B{\\C(a)\\C(b)}\\A(2,3)}}",
    // Two lines.
    "\\M(0,0){\\B{\\C(a)\\C(+)\\C(b)}\\B{\\C(c)\\C(=)\\C(d)}}",
    // An enlarged parenthesis and a variable integral.
    "\\B{\\T(0,2){\\B{\\T(6){\\B{\\C(b)}\\B{\\C(a)}\\V(23)}}\\V(3)\\V(4)}\\T(30){\\B{\\C(f)}\\I(0,2)}}",
    // The exported picture's frame around an equation, E = mc squared.
    "\\B{\\T(57){\\B{\\C(E)\\C(=)\\C(m)\\C(c)\\T(17){\\B{\\C(2)}}}\\V(38,0)}}",
    // Spacing between classes.
    "\\B{\\C(a)\\C(+)\\C(b)}",
};

// What each tab icon shows: the page's subject on empty slots.
constexpr const char* kTabSamples[kSpacingPageCount] = {
    "\\B{\\T(0,2){\\B{}\\V(3)\\V(4)}}",
    "\\B{\\T(6){\\B{}\\B{}\\V(23)}}",
    "\\B{\\T(27){\\B{}\\B{}\\B{}}}",
    "\\B{\\C(x)\\T(15){\\B{}\\B{}}}",
    "\\B{\\T(15){\\B{}\\B{}}}",
    "\\B{\\T(12,0){\\B{}\\B{}\\V(0)}}",
    "\\B{\\T(11,0){\\B{}\\V(0)}}",
    "\\B{\\T(35){\\B{}\\L(450,1)}}",
    "\\B{\\T(47,3,3,1,0){\\R(0,1){\\B{}\\B{}\\B{}}\\R(0,1){\\B{}\\B{}\\B{}}\\R(0,1){\\B{}\\B{}\\B{}}}}",
    "\\B{\\T(44){\\B{}\\V(30)}}",
    "\\B{\\T(46){\\B{}\\V(23)}}",
    "\\B{\\T(57){\\B{\\T(57){\\B{}\\V(38,0)}}\\V(38,0)}}",
    "\\B{\\T(56){\\B{}\\V(21)}}",
    "\\B{\\A(1,6){\\C(x)}}",
    "\\B{\\B{}}",
    "\\B{\\T(30){\\B{}\\I(0,1)}\\T(0,2){\\B{}\\V(3)\\V(4)}}",
    "\\B{\\T(57){\\B{}\\V(38,0)}}",
    "\\B{\\C(a)\\C(+)\\C(b)}",
};

struct RowMark {
    uint8_t index;
    SampleMark mark;
};

// The length each row measures, between two edges of its page's sample.
constexpr RowMark kRowMarks[] = {
    // Fences: 0.0 the contents, 0.1 and 0.2 the two parentheses.
    {0, {{"0.1", S::kTop}, {"0.0", S::kTop}}},
    {1, {{"0.1", S::kRight}, {"0.0", S::kLeft}}},
    {2, {{"0.0", S::kRight}, {"0.2", S::kLeft}}},
    {3, {{"0.1", S::kLeft}, {"0.1", S::kRight}}},
    {61, {{"0.0", S::kBottom}, {"0.1", S::kBottom}}},
    {83, {{"0.0", S::kLeft}, {"0.0", S::kRight}}},
    {84, {{"0.1", S::kTop}, {"0.1", S::kBottom}}},
    {99, {{"0.2", S::kLeft}, {"0.2", S::kRight}}},
    // Fractions: 0.0 and 0.1 the parts, 0.2 the bar.
    {4, {{"0.1", S::kBaseline}, {"0.2", S::kTop}}},
    {5, {{"0.2", S::kBottom}, {"0.0", S::kBaseline}}},
    {6, {{"0.2", S::kLeft}, {"0.1", S::kLeft}}},
    {7, {{"0.2", S::kTop}, {"0.2", S::kBottom}}},
    {8, {{"0.2", S::kTop}, {"0.2", S::kBottom}}},
    {9, {{"0.1", S::kRight}, {"0.0", S::kLeft}}},
    {95, {{"0.1", S::kBottom}, {"0.2", S::kTop}}},
    {126, {{"0.2", S::kLeft}, {"0.2", S::kRight}}},
    {127, {{"0.2", S::kTop}, {"0.0", S::kBottom}}},
    // Limits: 0.0 the operator, 0.1 below, 0.2 above.
    {10, {{"0.2", S::kBaseline}, {"0.0", S::kBaseline}}},
    {11, {{"0.0", S::kBaseline}, {"0.1", S::kBaseline}}},
    {12, {{"0.0", S::kBottom}, {"0.1", S::kTop}}},
    // Scripts to a character: 0 the left scripts, 1 the character, 2 the right scripts.
    {13, {{"2.1", S::kBaseline}, {"1", S::kBaseline}}},
    {14, {{"1", S::kBaseline}, {"2.0", S::kBaseline}}},
    {15, {{"1", S::kRight}, {"2.1", S::kLeft}}},
    {16, {{"2.1", S::kRight}, {"2", S::kRight}}},
    {62, {{"1", S::kRight}, {"2.0", S::kLeft}}},
    {63, {{"2.0", S::kRight}, {"2", S::kRight}}},
    {103, {{"0.1", S::kRight}, {"1", S::kLeft}}},
    {104, {{"0.0", S::kRight}, {"1", S::kLeft}}},
    // Scripts to a template: 0 the parenthesis, 1 the scripts.
    {87, {{"1.1", S::kBaseline}, {"0", S::kTop}}},
    {88, {{"0", S::kBottom}, {"1.0", S::kBaseline}}},
    {89, {{"0", S::kRight}, {"1.1", S::kLeft}}},
    {90, {{"0", S::kRight}, {"1.0", S::kLeft}}},
    {91, {{"1", S::kTop}, {"1.1", S::kTop}}},
    {115, {{"0.2", S::kRight}, {"1.1", S::kLeft}}},
    {116, {{"0.2", S::kRight}, {"1.0", S::kLeft}}},
    {118, {{"1.1", S::kBottom}, {"1.0", S::kTop}}},
    // Radicals: 0.0 the radicand, 0.1 the index, 0.2 the sign.
    {22, {{"0.2", S::kTop}, {"0.0", S::kTop}}},
    {23, {{"0.0", S::kBottom}, {"0.2", S::kBottom}}},
    {24, {{"0.1", S::kBottom}, {"0.0", S::kTop}}},
    {25, {{"0.1", S::kLeft}, {"0.2", S::kLeft}}},
    {26, {{"0.2", S::kLeft}, {"0.0", S::kLeft}}},
    {27, {{"0.0", S::kRight}, {"0.2", S::kRight}}},
    {28, {{"0.2", S::kTop}, {"0.0", S::kTop}}},
    {29, {{"0.0", S::kTop}, {"0.0", S::kBaseline}}},
    {75, {{"0.0", S::kLeft}, {"0.0", S::kRight}}},
    {120, {{"0.1", S::kBottom}, {"0.2", S::kBottom}}},
    // Square roots: 0.0 the radicand, 0.1 the sign.
    {74, {{"0.1", S::kLeft}, {"0.0", S::kLeft}}},
    {85, {{"0.1", S::kTop}, {"0.0", S::kTop}}},
    {94, {{"0.1", S::kTop}, {"0.0", S::kTop}}},
    {76, {{"0.0", S::kBaseline}, {"0.1", S::kBottom}}},
    {77, {{"0.0", S::kBottom}, {"0.1", S::kBottom}}},
    {78, {{"0.1", S::kLeft}, {"0.0", S::kLeft}}},
    {79, {{"0.1", S::kLeft}, {"0.0", S::kLeft}}},
    {80, {{"0.1", S::kLeft}, {"0.0", S::kLeft}}},
    {81, {{"0.1", S::kLeft}, {"0.1", S::kRight}}},
    {82, {{"0.1", S::kLeft}, {"0.1", S::kRight}}},
    // Sum (0) and integral (1): slots 0 the argument, 1 below, 2 above, 3 the symbol.
    {30, {{"0.3", S::kTop}, {"0.2", S::kBottom}}},
    {31, {{"0.3", S::kBottom}, {"0.1", S::kTop}}},
    {32, {{"0.3", S::kRight}, {"0.0", S::kLeft}}},
    {119, {{"1.3", S::kRight}, {"1.0", S::kLeft}}},
    {113, {{"1.3", S::kLeft}, {"1.1", S::kLeft}}},
    {114, {{"1.3", S::kLeft}, {"1.3", S::kRight}}},
    {92, {{"0.2", S::kBottom}, {"0.1", S::kTop}}},
    {129, {{"1.3", S::kTop}, {"1.0", S::kTop}}},
    // Matrix: 0.0 and 0.1 the columns.
    {17, {{"0.0.0", S::kBaseline}, {"0.0.1", S::kBaseline}}},
    {93, {{"0.0.0", S::kBottom}, {"0.0.1", S::kTop}}},
    {18, {{"0.0.0", S::kLeft}, {"0.1.0", S::kLeft}}},
    {19, {{"0.0", S::kRight}, {"0.1", S::kLeft}}},
    {20, {{"0", S::kLeft}, {"0.0", S::kLeft}}},
    {21, {{"0", S::kTop}, {"0.0", S::kTop}}},
    // Arrows: 0 the vector (0.0 the letter, 0.1 the arrow), 1 the long arrow (1.0, 1.1 the texts, 1.2 the arrow).
    {48, {{"0.1", S::kBottom}, {"0.0", S::kTop}}},
    {49, {{"1.2", S::kBottom}, {"1.0", S::kTop}}},
    {50, {{"1.1", S::kBottom}, {"1.2", S::kTop}}},
    {51, {{"1.2", S::kBottom}, {"1.0", S::kBaseline}}},
    {64, {{"1.2", S::kLeft}, {"1.2", S::kRight}}},
    {70, {{"0.1", S::kLeft}, {"0.1", S::kRight}}},
    {72, {{"0.0", S::kRight}, {"0.1", S::kRight}}},
    {86, {{"0.1", S::kLeft}, {"0.0", S::kLeft}}},
    {107, {{"0.0", S::kLeft}, {"0.1", S::kLeft}}},
    {144, {{"1.2", S::kTop}, {"1", S::kBaseline}}},
    // Over and under: 0 the bar over (0.0, 0.1 the bar), 1 the bar under (1.0, 1.1 the bar).
    {33, {{"0.1", S::kBottom}, {"0.0", S::kTop}}},
    {34, {{"1.0", S::kBottom}, {"1.1", S::kTop}}},
    {35, {{"0.1", S::kTop}, {"0.1", S::kBottom}}},
    {36, {{"0.1", S::kBottom}, {"0.0", S::kTop}}},
    {124, {{"1.0", S::kBottom}, {"1.1", S::kTop}}},
    {71, {{"0.1", S::kLeft}, {"0.1", S::kRight}}},
    {73, {{"0.1", S::kLeft}, {"0.0", S::kLeft}}},
    {105, {{"0.0", S::kRight}, {"0.1", S::kRight}}},
    {106, {{"1.0", S::kRight}, {"1.1", S::kRight}}},
    {125, {{"0", S::kTop}, {"0.1", S::kTop}}},
    // Boxes: 0 the frame (0.0, 0.1 the frame), 1 the circle (1.0, 1.1).
    {41, {{"0.1", S::kTop}, {"0.0", S::kBaseline}}},
    {42, {{"0.0", S::kBaseline}, {"0.1", S::kBottom}}},
    {43, {{"0.1", S::kLeft}, {"0.0", S::kLeft}}},
    {44, {{"0.0", S::kRight}, {"0.1", S::kRight}}},
    {45, {{"0.1", S::kTop}, {"0.0", S::kTop}}},
    {137, {{"1.1", S::kLeft}, {"1.0", S::kLeft}}},
    {138, {{"1.1", S::kTop}, {"1.0", S::kTop}}},
    {139, {{"1.0", S::kRight}, {"1.1", S::kRight}}},
    {135, {{"1.0", S::kBottom}, {"1.1", S::kBottom}}},
    {136, {{"1.0", S::kRight}, {"1", S::kRight}}},
    // Negates: 0.0 the character, 0.1 the stroke.
    {46, {{"0.1", S::kTop}, {"0.0", S::kTop}}},
    {131, {{"0.0", S::kBottom}, {"0.1", S::kBottom}}},
    {132, {{"0.0", S::kRight}, {"0.1", S::kRight}}},
    {47, {{"0.1", S::kLeft}, {"0.1", S::kRight}}},
    // Accents: 0 the primed character, 1 the right accent (1.0, 1.1), 2 the upper accent (2.0, 2.1).
    {37, {{"0", S::kTop}, {"0", S::kBaseline}}},
    {39, {{"0", S::kTop}, {"0", S::kBaseline}}},
    {40, {{"0", S::kRight}, {"1", S::kLeft}}},
    {100, {{"0", S::kLeft}, {"0", S::kRight}}},
    {101, {{"0", S::kLeft}, {"0", S::kRight}}},
    {102, {{"0", S::kRight}, {"1", S::kLeft}}},
    {108, {{"1.0", S::kRight}, {"1.1", S::kLeft}}},
    {109, {{"2.1", S::kBottom}, {"2.0", S::kTop}}},
    {110, {{"1.0", S::kLeft}, {"1.0", S::kRight}}},
    {111, {{"1.1", S::kBaseline}, {"1.0", S::kTop}}},
    // Lines: 0 and 1 the two lines.
    {55, {{"0", S::kBaseline}, {"1", S::kBaseline}}},
    {56, {{"0", S::kBaseline}, {"1", S::kBaseline}}},
    {65, {{"0", S::kBottom}, {"1", S::kTop}}},
    {66, {{"0", S::kBottom}, {"1", S::kTop}}},
    {96, {{"0", S::kTop}, {"0", S::kBaseline}}},
    {97, {{"0", S::kBaseline}, {"0", S::kBottom}}},
    {98, {{"1", S::kBaseline}, {"1", S::kBottom}}},
    {128, {{"0", S::kLeft}, {"0", S::kRight}}},
    // Enlarging: 0 the parenthesis (0.1 its left part), 1 the integral (1.1 the symbol).
    {67, {{"0.1", S::kTop}, {"0.1", S::kBottom}}},
    {68, {{"0.0", S::kLeft}, {"0.0", S::kRight}}},
    {69, {{"1.1", S::kTop}, {"1.1", S::kBottom}}},
    // Export: 0.1 the frame of the exported picture, 0.0 the equation.
    {57, {{"0.1", S::kLeft}, {"0.0", S::kLeft}}},
    {58, {{"0.0", S::kRight}, {"0.1", S::kRight}}},
    {59, {{"0.1", S::kTop}, {"0.0", S::kTop}}},
    {60, {{"0.0", S::kBottom}, {"0.1", S::kBottom}}},
    {112, {{"0.0.0", S::kLeft}, {"0.0.0", S::kRight}}},
    {122, {{"0.0.0", S::kLeft}, {"0.0.0", S::kRight}}},
    {117, {{"0.1", S::kLeft}, {"0.1", S::kRight}}},
    {130, {{"0.0", S::kBaseline}, {"0.1", S::kBottom}}},
};

// The Baseline Location cards: three lines with the chosen level marked.
constexpr const char* kBaselineSample = "\\M(0,0){\\B{\\C(a)}\\B{\\C(b)}\\B{\\C(c)}}";
constexpr SampleMark kBaselineMarks[6] = {
    {{"0", S::kBaseline}, {"0", S::kBaseline}}, {{"1", S::kBaseline}, {"1", S::kBaseline}},
    {{"2", S::kBaseline}, {"2", S::kBaseline}}, {{"", S::kBottom}, {"", S::kBottom}},
    {{"", S::kTop}, {"", S::kTop}},             {{"1", S::kBaseline}, {"", S::kBottom}},
};

// The spacing-class cards: the class name, then a formula whose characters of that class are marked.
struct ClassCard {
    const char* content;
    SampleMark mark;
};
constexpr ClassCard kClassCards[11] = {
    {"\\M(0,0){\\B{\\C[,,,0,,,,,,](Ordinary)}\\B{\\C(a)\\C(b)}}", {{"1.0", S::kLeft}, {"1.1", S::kRight}}},
    {"\\M(0,0){\\B{\\C[,,,0,,,,,,](Large op)}\\B{\\T(35){\\B{\\C(x)}\\L(450,1)}}}", {{"1.0.1", S::kLeft}, {"1.0.1", S::kRight}}},
    {"\\M(0,0){\\B{\\C[,,,0,,,,,,](Single op)}\\B{\\C(-)\\C(a)}}", {{"1.0", S::kLeft}, {"1.0", S::kRight}}},
    {"\\M(0,0){\\B{\\C[,,,0,,,,,,](Binary op)}\\B{\\C(a)\\C(+)\\C(b)}}", {{"1.1", S::kLeft}, {"1.1", S::kRight}}},
    {"\\M(0,0){\\B{\\C[,,,0,,,,,,](Relation)}\\B{\\C(a)\\C(=)\\C(b)}}", {{"1.1", S::kLeft}, {"1.1", S::kRight}}},
    {"\\M(0,0){\\B{\\C[,,,0,,,,,,](Opening)}\\B{\\C([)\\C(a)}}", {{"1.0", S::kLeft}, {"1.0", S::kRight}}},
    {"\\M(0,0){\\B{\\C[,,,0,,,,,,](Closing)}\\B{\\C(a)\\C(])}}", {{"1.1", S::kLeft}, {"1.1", S::kRight}}},
    {"\\M(0,0){\\B{\\C[,,,0,,,,,,](Punctuation)}\\B{\\C(a)\\C(;)\\C(b)}}", {{"1.1", S::kLeft}, {"1.1", S::kRight}}},
    {"\\M(0,0){\\B{\\C[,,,0,,,,,,](Inner)}\\B{\\C(a)\\T(6){\\B{\\C(y)}\\B{\\C(x)}\\V(23)}}}", {{"1.1", S::kLeft}, {"1.1", S::kRight}}},
    {"\\M(0,0){\\B{\\C[,,,0,,,,,,](Function)}\\B{\\C(sin)\\C(x)}}", {{"1.2", S::kRight}, {"1.3", S::kLeft}}},
    {"\\M(0,0){\\B{\\C[,,,0,,,,,,](Function)}\\B{\\C(log)\\C(y)}}", {{"1.0", S::kRight}, {"1.1", S::kLeft}}},
};

// The function spacing card: around a function name, and between its characters.
constexpr const char* kFunctionSample = "\\M(0,0){\\B{\\C(sin)\\C(x)}\\B{\\C(log)\\C(y)}}";
constexpr SampleMark kFunctionMarks[2] = {{{"0.2", S::kRight}, {"0.3", S::kLeft}},
                                          {{"1.0", S::kRight}, {"1.1", S::kLeft}}};

const SampleMark* RowMarkFor(uint32_t index) {
    for (const RowMark& row : kRowMarks) {
        if (row.index == index) {
            return &row.mark;
        }
    }
    return nullptr;
}

QImage DrawTabStrip() {
    QImage strip(kTabIcon * kSpacingPageCount, kTabIcon, QImage::Format_RGB32);
    strip.fill(qRgb(255, 0, 255));
    for (int page = 0; page < kSpacingPageCount; ++page) {
        // Drawn large and shrunk onto a white icon, then turned grey on the key colour.
        QImage icon = DrawSampleCard(kTabIcon + 2, kTabIcon + 2, kTabSamples[page], nullptr, 0, 400, 1);
        if (icon.isNull()) {
            continue;
        }
        icon = icon.copy(1, 1, kTabIcon, kTabIcon);
        for (int y = 0; y < icon.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(icon.scanLine(y));
            for (int x = 0; x < icon.width(); ++x) {
                const QRgb c = line[x] & 0xFFFFFF;
                if (c == (qRgb(236, 236, 236) & 0xFFFFFF) || c == (qRgb(176, 176, 176) & 0xFFFFFF) ||
                    c == (qRgb(255, 0, 255) & 0xFFFFFF)) {
                    line[x] = qRgb(255, 255, 255);
                }
            }
        }
        const QImage grey = GreyOnKey(icon);
        for (int y = 0; y < kTabIcon; ++y) {
            const auto* from = reinterpret_cast<const QRgb*>(grey.constScanLine(y));
            auto* to = reinterpret_cast<QRgb*>(strip.scanLine(y)) + page * kTabIcon;
            std::copy(from, from + kTabIcon, to);
        }
    }
    return strip;
}

std::vector<int32_t> RowPreviewIds() {
    std::vector<int32_t> ids;
    for (const SpacingRow& row : SpacingRows()) {
        ids.push_back(row.preview);
    }
    for (int16_t id : kBaselinePreviews) {
        ids.push_back(id);
    }
    return ids;
}

}  // namespace

const char* SpacingPageSample(SpacingPageKind page) {
    return kPageSamples[page < kSpacingPageCount ? page : kSpacingFence];
}

QImage DrawSpacingPicture(int32_t id) {
    if (id == kTabStrip) {
        return DrawTabStrip();
    }
    if (id == kFunctionPicture) {
        // Shown by a picture control, whose transparent colour is another one.
        QImage card = DrawSampleCard(kPreviewW, kPreviewW / 2, kFunctionSample, kFunctionMarks, 2, 300, 5);
        const QRgb from = qRgb(255, 0, 255);
        const QRgb to = qRgb(static_cast<int>(CanvasRed(kBitmapItemKey)), static_cast<int>(CanvasGreen(kBitmapItemKey)),
                             static_cast<int>(CanvasBlue(kBitmapItemKey)));
        for (int y = 0; y < card.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(card.scanLine(y));
            for (int x = 0; x < card.width(); ++x) {
                if ((line[x] & 0xFFFFFF) == (from & 0xFFFFFF)) {
                    line[x] = to;
                }
            }
        }
        return card;
    }
    if (id >= kClassFirst && id <= kClassLast) {
        const ClassCard& card = kClassCards[id - kClassFirst];
        return DrawSampleCard(kPreviewW, kPreviewH, card.content, &card.mark, 1);
    }
    for (int k = 0; k < 6; ++k) {
        if (kBaselinePreviews[k] == id) {
            return DrawSampleCard(kPreviewW, kPreviewH, kBaselineSample, &kBaselineMarks[k], 1);
        }
    }
    for (const SpacingRow& row : SpacingRows()) {
        if (row.preview == id) {
            const SampleMark* mark = RowMarkFor(row.index);
            return DrawSampleCard(kPreviewW, kPreviewH, kPageSamples[row.page], mark, mark != nullptr ? 1 : 0);
        }
    }
    return QImage();
}

void RegisterSpacingPictures() {
    static const bool registered = [] {
        for (int32_t id : RowPreviewIds()) {
            RegisterBitmapGenerator(id, id, DrawSpacingPicture);
        }
        RegisterBitmapGenerator(kClassFirst, kClassLast, DrawSpacingPicture);
        RegisterBitmapGenerator(kFunctionPicture, kFunctionPicture, DrawSpacingPicture);
        RegisterBitmapGenerator(kTabStrip, kTabStrip, DrawSpacingPicture);
        return true;
    }();
    (void)registered;
}
