// Faces, style bits, point sizes and middles of nodes.
#include <gtest/gtest.h>

#include <memory>

#include "foundation/font/mychar.h"
#include "model/ceqn.h"
#include "model/info.h"
#include "platform/fonts/fake_font_service.h"

namespace QX_TEST_FILE {
namespace {

// Copies the text out, because the mystring dies with this call. Returning std::string also makes
// EXPECT_EQ compare characters.
std::string FaceOf(ceqn& eq, const ceq* node) {
    mystring face;
    eq.GetNodeFontName(node, face);
    return face.c_str();
}

// Owns one node through unique_ptr, so it is freed even when a test leaves early on a failed
// ASSERT.
struct NodeHolder {
    std::unique_ptr<ceq> node;
    explicit NodeHolder(uint32_t kind, uint32_t subtype = 0, uint32_t param = 0)
        : node(ceq::Create(kind, subtype, param)) {}
    ceq* operator->() { return node.get(); }
    ceq* get() { return node.get(); }
};

TEST(NodeFaces, CharactersAndSymbols) {
    ceqn eq;
    EXPECT_EQ(FaceOf(eq, nullptr), "QXCenturyNew");  // slot 3

    // A symbol '+' (\plus, font slot 3) in style 0: its own face when it has one, else its row's slot.
    NodeHolder plus(ceq::kChar, 2, 378);
    EXPECT_EQ(FaceOf(eq, plus.get()), "QXCenturyNew");
    // Slots 1 and 3 start with the same face, so the slot is renamed to show which one was read.
    eq.fonts[3] = "Slot Three";
    EXPECT_EQ(FaceOf(eq, plus.get()), "Slot Three");
    plus->flags |= ceq::kFlagOwnFace;
    EXPECT_EQ(FaceOf(eq, plus.get()), "Slot Three");  // the flag without a face is no face
    plus->own.face = "Own Face";
    EXPECT_EQ(FaceOf(eq, plus.get()), "Own Face");
    plus->glyph.code = 'x';  // the row's glyph code decides, not what a layout last measured
    EXPECT_EQ(FaceOf(eq, plus.get()), "Own Face");
    NodeHolder times(ceq::kChar, 2, 464);  // only '+', '-' and '=' take an own face
    times->flags |= ceq::kFlagOwnFace;
    times->own.face = "Own Face";
    EXPECT_NE(FaceOf(eq, times.get()), "Own Face");

    NodeHolder alpha(ceq::kChar, 2, 57);  // \alpha, slot 4
    EXPECT_EQ(FaceOf(eq, alpha.get()), "QXCenturyOldGreek");
    // A style other than 0 outranks the slot of the symbol's row: with style 3 the face comes from
    // the equation's style table, not from slot 4.
    alpha->style = 3;
    eq.styles[3].face = "Greek Style";
    EXPECT_EQ(FaceOf(eq, alpha.get()), "Greek Style");
    NodeHolder bad(ceq::kChar, 2, 99999);  // unknown symbol: slot 1
    EXPECT_EQ(FaceOf(eq, bad.get()), "QXCenturyNew");

    // Styles 33 to 37 lie past the style table and stand for fixed faces. Codes 32 and 127 still
    // get the face of their style, while 31 and 200 get Times New Roman, even though style 2 gives
    // an x QXCenturyNew. Style 99 falls back to QXCenturyNew.
    const struct {
        uint32_t code;
        uint32_t style;
        const char* face;
    } letters[] = {
        {'A', 33, "QXa Fermat"}, {'A', 34, "QXa Pascal"}, {'A', 35, "QXa Fraktur"}, {'z', 36, "Arial"},
        {127, 37, "Courier New"}, {32, 33, "QXa Fermat"}, {200, 33, "Times New Roman"}, {31, 2, "Times New Roman"},
        {'x', 2, "QXCenturyNew"}, {'x', 8, "Courier New"}, {'x', 99, "QXCenturyNew"},
    };
    for (const auto& l : letters) {
        NodeHolder c(ceq::kChar, 0, l.code);
        c->style = l.style;
        EXPECT_EQ(FaceOf(eq, c.get()), l.face) << l.code << " in style " << l.style;
    }
    // An own face wins over a fixed-face style, so this A gets Mine despite style 33.
    NodeHolder own(ceq::kChar, 0, 'A');
    own->style = 33;
    own->flags |= ceq::kFlagOwnFace;
    own->own.face = "Mine";
    EXPECT_EQ(FaceOf(eq, own.get()), "Mine");
}

TEST(NodeFaces, OtherKinds) {
    ceqn eq;
    NodeHolder box(ceq::kBox);
    EXPECT_EQ(FaceOf(eq, box.get()), "QXCenturyNew");
    eq.fonts[1] = "Slot One";
    EXPECT_EQ(FaceOf(eq, box.get()), "Slot One");

    NodeHolder accent(ceq::kAccent, 2, 0);  // \Alpha's row: slot 4
    EXPECT_EQ(FaceOf(eq, accent.get()), "QXCenturyOldGreek");

    NodeHolder fence(ceq::kStretchy, 3);
    EXPECT_EQ(FaceOf(eq, fence.get()), "QXVariable2");
    auto* stretch = new cinfo_stretch();
    // The same fence uses slot 12 as one glyph and slot 9 otherwise, so the face depends on the
    // node's info as well as its subtype.
    stretch->oneGlyph = 1;
    fence->info = stretch;
    eq.fonts[12] = "Slot Twelve";
    EXPECT_EQ(FaceOf(eq, fence.get()), "Slot Twelve");
    // oneGlyph is still 1 here, yet slot 12 is not used: the fallback entry answers slot 9
    // regardless.
    fence->subtype = 0xFFFFFFFFu;  // the fallback fence: entry 70, slot 9
    EXPECT_EQ(FaceOf(eq, fence.get()), "QXVariable2");
    stretch->oneGlyph = 0x100;  // only the low byte counts
    fence->subtype = 3;
    EXPECT_EQ(FaceOf(eq, fence.get()), "QXVariable2");

    NodeHolder sum(ceq::kLargeOp, 450);
    auto* op = new cinfo_largeop();
    op->symbol = 450;
    op->count = 1;
    sum->info = op;
    EXPECT_EQ(FaceOf(eq, sum.get()), "QXVariable2");
    eq.sumStyle = 5;  // slot 4
    EXPECT_EQ(FaceOf(eq, sum.get()), "QXCenturyOldGreek");
    // The info's symbol decides, not the subtype, which is still 450. sumStyle 5 has no effect on
    // \bigcup, so the slot of its own row is used.
    op->symbol = 86;  // \bigcup, slot 9
    EXPECT_EQ(FaceOf(eq, sum.get()), "QXVariable2");

    NodeHolder wide(ceq::kWideSymbol, 523);  // \widehat, slot 11
    EXPECT_EQ(FaceOf(eq, wide.get()), "QXExtra");

    NodeHolder integral(ceq::kIntegral, 1);
    EXPECT_EQ(FaceOf(eq, integral.get()), "QXVariable2");
}

TEST(NodeStyleBits, ByKind) {
    ceqn eq;
    NodeHolder c(ceq::kChar, 0, 'x');
    c->style = 2;
    EXPECT_EQ(eq.GetNodeFontStyle(c.get()), 2u);
    // Style 22 reads its bits from the style table; 33 is past that table and gives 0. The node's
    // own bits take over once the flag is set.
    c->style = 22;
    EXPECT_EQ(eq.GetNodeFontStyle(c.get()), 1u);
    c->style = 33;
    EXPECT_EQ(eq.GetNodeFontStyle(c.get()), 0u);
    c->flags |= ceq::kFlagOwnStyleBits;
    c->own.styleBits = 3;
    EXPECT_EQ(eq.GetNodeFontStyle(c.get()), 3u);

    NodeHolder accent(ceq::kAccent);
    // Own bits without the flag are ignored, so a stale value in own.styleBits cannot show
    // through.
    accent->own.styleBits = 3;
    EXPECT_EQ(eq.GetNodeFontStyle(accent.get()), 0u);
    accent->flags |= ceq::kFlagOwnStyleBits;
    EXPECT_EQ(eq.GetNodeFontStyle(accent.get()), 3u);

    // These kinds answer 1 with no style set, where accents and boxes answer 0.
    for (uint32_t kind : {ceq::kStretchy, ceq::kLargeOp, ceq::kIntegral}) {
        NodeHolder n(kind);
        n->own.styleBits = 3;
        EXPECT_EQ(eq.GetNodeFontStyle(n.get()), 1u) << kind;
    }
    NodeHolder box(ceq::kBox);
    box->own.styleBits = 3;
    EXPECT_EQ(eq.GetNodeFontStyle(box.get()), 0u);
    NodeHolder odd(21);
    odd->own.styleBits = 3;
    EXPECT_EQ(eq.GetNodeFontStyle(odd.get()), 0u);
    EXPECT_EQ(eq.GetNodeFontStyle(nullptr), 0u);
}

TEST(NodePointSizes, ZoomedAndAtFullScale) {
    ceqn eq;
    // Point sizes come in pairs: GetNodePointSize includes the zoom, GetNodeSymbolPointSize does
    // not. Size 1 gives 12 * 0.5 = 6 without zoom and 12 with it.
    eq.zoom = 200;
    EXPECT_FLOAT_EQ(eq.GetNodePointSize(nullptr), 24.0f);
    EXPECT_FLOAT_EQ(eq.GetNodeSymbolPointSize(nullptr), 12.0f);

    NodeHolder script(ceq::kChar, 0, 'x');
    script->size = 1;  // 50 %
    EXPECT_FLOAT_EQ(eq.GetNodePointSize(script.get()), 12.0f);
    EXPECT_FLOAT_EQ(eq.GetNodeSymbolPointSize(script.get()), 6.0f);
    // An own point size replaces the size entry, and the zoom still applies on top: 20 becomes 40,
    // not 20 * 0.5 * 2.
    script->flags |= ceq::kFlagOwnPointSize;
    script->own.pointSize = 20.0f;
    EXPECT_FLOAT_EQ(eq.GetNodePointSize(script.get()), 40.0f);
    EXPECT_FLOAT_EQ(eq.GetNodeSymbolPointSize(script.get()), 20.0f);

    NodeHolder box(ceq::kBox);
    box->size = 3;
    box->flags |= ceq::kFlagOwnPointSize;  // boxes never take an own point size
    box->own.pointSize = 20.0f;
    EXPECT_FLOAT_EQ(eq.GetNodePointSize(box.get()), 12.0f * 1.45f * 2.0f);

    NodeHolder strut(ceq::kStrut);
    strut->size = 2;
    EXPECT_FLOAT_EQ(eq.GetNodePointSize(strut.get()), 24.0f);

    NodeHolder integral(ceq::kIntegral);
    integral->size = 4;  // stored 4 reads as 9, whose entry is 4 (70 %)
    EXPECT_FLOAT_EQ(eq.GetNodeSymbolPointSize(integral.get()), 12.0f * 0.7f);
    integral->flags |= ceq::kFlagOwnPointSize;  // an integral's sign takes its own point size, as an operator's
    integral->own.pointSize = 18.0f;
    EXPECT_FLOAT_EQ(eq.GetNodeSymbolPointSize(integral.get()), 18.0f);
    EXPECT_FLOAT_EQ(eq.GetNodePointSize(integral.get()), 36.0f);

    NodeHolder far(ceq::kChar, 0, 'x');
    far->size = 40;  // from a file: reads entry 0
    EXPECT_FLOAT_EQ(eq.GetNodeSymbolPointSize(far.get()), 12.0f);

    myfont font;
    eq.GetNodeFont(script.get(), font);
    EXPECT_FLOAT_EQ(font.size, 40.0f);
    EXPECT_STREQ(font.face.c_str(), "QXCenturyNew");
    eq.sizes[0] = cunit(cunit::kPoint, 0.0f);  // a point size of 0 keeps the font's size
    // The same font object is passed again so that it still holds 40 from the call before; a fresh
    // one would not show that the size was left alone.
    eq.GetNodeFont(nullptr, font);
    EXPECT_FLOAT_EQ(font.size, 40.0f);
}

TEST(NodeMiddle, BoxesAndCharacters) {
    auto fake = std::make_unique<FakeFontService>();
    // Faces have to be added before the move below, which leaves fake empty. The scope object then
    // supplies these fonts until the test ends.
    fake->AddFace(FakeFace::Standard("QXCenturyNew"));  // ascent 800, descent 200 per 1000
    ScopedReferenceFonts fonts(std::move(fake));
    ceqn eq;
    eq.zoom = 200;

    NodeHolder box(ceq::kBox);
    box->box.Set(3, 10, 40, 50);
    box->ink.Set(0, 0, 30, 21);
    EXPECT_EQ(eq.GetNodeMiddle(box.get()), 20);
    EXPECT_EQ(eq.GetNodeMiddle(nullptr), 0);

    // 12 pt at 200 %: 24 px, ascent 19, descent 5: (19 + 5) / 2 - 19 + baseline.
    NodeHolder x(ceq::kChar, 0, 'x');
    x->style = 2;
    // With the baseline at 20 the sum is 12 - 19 + 20 = 13.
    x->baseline = 20;
    EXPECT_EQ(eq.GetNodeMiddle(x.get()), 13);
    EXPECT_TRUE(x->glyph.face.IsEmpty());  // a query: the node's glyph is untouched
}

}  // namespace
}  // namespace QX_TEST_FILE
