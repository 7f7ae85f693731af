// Sized delimiters pasted through the window (TeX's \big family, MathML's minsize as KaTeX and MathJax write it)
// keep the size the text asks for: the window draws them that tall whatever they hold, and every copy writes them
// so that they read back as they are.
#include "app_fixture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>

#include <array>
#include <regex>

#include "app/text_exports.h"
#include "support/ink_rows.h"
#include "support/row_gaps.h"

namespace apptest {
namespace QX_TEST_FILE {
namespace {

class PastedSizedDelimitersTest : public AppTest {
protected:
    // The stored content of a new document holding the text as pasted.
    std::string Pasted(const std::string& text) {
        app_->Router().Execute(57600);
        QGuiApplication::clipboard()->setText(QString::fromUtf8(text.c_str()));
        Key(Qt::Key_V, Qt::ControlModifier);
        return ContentOf(Doc());
    }
    // The copy of the equation shown as a text file kind.
    std::string Copy(int32_t kind) {
        std::string text;
        EXPECT_TRUE(BuildTextFile(*Doc()->Engine(), kind, text)) << kind;
        return text;
    }
    // The whole equation copied with Ctrl+C as the text kind of the options page (1 MathML, 2 AMS LaTeX, 3 LaTeX,
    // 4 Plain TeX, 5 MediaWiki), or (0) Copy As LaTeX's "[math]" text for the web.
    std::string CopyAs(int kind) {
        CopyTextAlone(kind);
        return CopyWholeAsText(kind);
    }
};

// The room the row of "a", a sized bar, "b", "=", "c" puts on either side of the bar and of the equals sign beyond
// their advances: {before the bar, after it, before "=", after it}.
std::array<int32_t, 4> GapsOfBarAndEquals(ceqn_editor& e) {
    const ceq* a = e.GetRoot()->firstChild;
    const ceq* bar = a != nullptr ? a->next : nullptr;
    const ceq* b = bar != nullptr ? bar->next : nullptr;
    const ceq* equals = b != nullptr ? b->next : nullptr;
    if (equals == nullptr || equals->next == nullptr || bar->kind != ceq::kTemplate || equals->kind != ceq::kChar) {
        ADD_FAILURE() << "the row is not a, bar, b, =, c";
        return {-1, -1, -1, -1};
    }
    return {bar->box.left - a->box.left - (a->glyph.advance - a->glyph.bearing),
            b->box.left - bar->box.right - b->glyph.bearing, testtools::ClassGap(b, equals),
            testtools::ClassGap(equals, equals->next)};
}

// The first and last rows of the view's picture with ink between two columns (-1, -1 with none).
std::pair<int, int> InkRows(const QImage& shot, int left, int right) {
    return testtools::InkRowsBetween(shot.width(), shot.height(), left, right, [&shot](int x, int y) {
        const QRgb c = shot.pixel(x, y);
        return qRed(c) < 200 && qGreen(c) < 200 && qBlue(c) < 200;
    });
}

// The content without its attribute blocks: the size a copy's reader gives a delimiter is the text's own.
std::string WithoutAttributes(const std::string& content) {
    return std::regex_replace(content, std::regex(R"(\[[^\]]*\])"), "");
}

// The window draws each sized delimiter as tall as TeX does, in ems of the text (1.2, 1.8, 2.4 and 3 for the four
// words, TeX's parenthesis being one em tall), at every zoom, whatever it holds: a tall fraction inside a "\\Bigg"
// pair leaves it at its size.
TEST_F(PastedSizedDelimitersTest, DrawnAsTallAsTexDrawsThem) {
    Start();
    const std::string content =
        Pasted("$(x) \\bigl( x \\bigr) F\\Big|_a^b \\bigg[ y \\bigg] \\Bigg\\{ \\frac{a}{b} \\Bigg\\}$");
    ASSERT_EQ(WithoutAttributes(content),
              "\\B{\\C(\\()\\C(x)\\C(\\))\\T(0,5,1){\\B{\\C(x)}\\V(3)\\V(4)}\\C(F)\\T(2,5,3){\\B{}\\V(22)}"
              "\\T(15){\\B{\\C(a)}\\B{\\C(b)}}\\T(0,5,6){\\B{\\C(y)}\\V(5)\\V(6)}"
              "\\T(0,5,8){\\B{\\T(6){\\B{\\C(b)}\\B{\\C(a)}\\V(23)}}\\V(7)\\V(8)}}");
    Key(Qt::Key_End);
    ceqn_editor* e = Doc()->Engine();
    for (const uint32_t zoom : {100u, 200u, 400u}) {
        SCOPED_TRACE("zoom " + std::to_string(zoom));
        Doc()->ApplyViewZoom(zoom);
        QCoreApplication::processEvents();
        if (auto dc = View()->GetEquationDC()) {
            View()->Draw().HideCaret(dc->get());
        }
        const QImage shot = View()->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const int m = CQuintalexView::kMargin;
        // The ink height of a node as the view shows it.
        auto inkHeight = [&](ceq* node) {
            myrect box;
            myrect ink;
            e->GetAbsoluteRects(node, box, ink);
            const auto [top, bottom] = InkRows(shot, m + box.left, m + box.right);
            return top < 0 ? 0 : bottom - top + 1;
        };
        ceq* root = e->GetRoot()->firstChild;
        ASSERT_GT(inkHeight(root), 0);  // the text's own "(" is drawn
        // TeX's sizes are in ems of the text (its parenthesis is one em tall): the document's 12 points, zoomed.
        const double em = 12.0 * zoom / 100.0;
        const struct {
            int Index;        // the fence's place in the row
            double TexRatio;  // the height TeX draws, in parentheses of the text
        } fences[] = {{3, 1.2}, {5, 1.8}, {7, 2.4}, {8, 3.0}};
        double previous = 1.0;
        for (const auto& f : fences) {
            ceq* fence = root;
            for (int k = 0; k < f.Index; ++k) {
                fence = fence->next;
            }
            // Each delimiter of the fence (after its slot).
            // The window draws the fence a whole number of quarter ems taller than the text: within a twentieth of TeX.
            for (ceq* side = fence->firstChild->next; side != nullptr; side = side->next) {
                const double ratio = inkHeight(side) / em;
                EXPECT_NEAR(ratio, f.TexRatio, 0.06 * f.TexRatio) << "fence " << f.Index;
                EXPECT_GT(ratio, previous) << "fence " << f.Index;
            }
            previous = inkHeight(fence->firstChild->next) / em;
        }
    }
}

// Every copy the window makes keeps the size: the LaTeX kinds, Plain TeX, MediaWiki and MathML paste back as the
// equation; AsciiMath and speech text write the delimiters at the text's size with a note.
TEST_F(PastedSizedDelimitersTest, CopiesPasteBackAtTheirSize) {
    Start();
    const std::string pasted = Pasted("$F(x)\\Big|_a^b \\big( x \\big) \\Bigg[ x \\Bigg] \\bigl[ x \\bigr]$");
    for (const int32_t kind : {22, 21, 23, 24, 25}) {
        SCOPED_TRACE(kind);
        Show(pasted);
        const std::string copy = Copy(kind);
        EXPECT_EQ(copy.find("\\left"), std::string::npos) << copy;
        EXPECT_EQ(WithoutAttributes(Pasted(copy)), WithoutAttributes(pasted)) << copy;
    }
    TakeMessages();
    for (const int32_t kind : {8, 9}) {
        SCOPED_TRACE(kind);
        Show(pasted);
        EXPECT_FALSE(Copy(kind).empty());
        const std::vector<std::string> messages = TakeMessages();
        ASSERT_FALSE(messages.empty());
        EXPECT_NE(messages.back().find("fence of a fixed height"), std::string::npos) << messages.back();
    }
}

// "\\bigm|" (and its larger sizes, "\\|" and "\\vert" as well) is TeX's relation of that size: the window keeps its
// height and spaces it as the relation "=" of the same row on either side, where the plain "\\big|" keeps the room of
// an ordinary sign. Saved and opened again it keeps the class; a file without a class (as older ones hold the bar)
// opens as it did. Every copy writes it as the relation and pastes back as the same equation.
TEST_F(PastedSizedDelimitersTest, ARelationOfASizeIsSpacedAndCopiedAsARelation) {
    Start();
    const struct {
        const char* Tex;
        const char* Bar;  // the bar as the window holds it
    } relations[] = {
        {"$a \\bigm| b = c$", "\\T[,,,,4,,,,,](2,5,1){\\B{}\\V[,,,,,,012,,,,](22)}"},
        {"$a \\Bigm| b = c$", "\\T[,,,,4,,,,,](2,5,3){\\B{}\\V[,,,,,,012,,,,](22)}"},
        {"$a \\biggm\\| b = c$", "\\T[,,,,4,,,,,](2,5,6){\\B{}\\V[,,,,,,012,,,,](24)}"},
        {"$a \\Biggm\\vert b = c$", "\\T[,,,,4,,,,,](2,5,8){\\B{}\\V[,,,,,,012,,,,](22)}"},
    };
    for (const auto& relation : relations) {
        SCOPED_TRACE(relation.Tex);
        const std::string content = Pasted(relation.Tex);
        ASSERT_EQ(content, std::string("\\B{\\C(a)") + relation.Bar + "\\C(b)\\S(187)\\C(c)}");
        const std::array<int32_t, 4> gaps = GapsOfBarAndEquals(*Doc()->Engine());
        EXPECT_GT(gaps[2], 0);
        EXPECT_EQ(gaps[0], gaps[2]);
        EXPECT_EQ(gaps[1], gaps[3]);
        // Saved and opened again: the same content, spaced the same.
        Show(content);
        EXPECT_EQ(ContentOf(Doc()), content);
        EXPECT_EQ(GapsOfBarAndEquals(*Doc()->Engine()), gaps);
    }
    // The plain sized bar keeps no room of a relation; an older file's bar (no class) opens as that bar.
    const std::string plain = Pasted("$a \\big| b = c$");
    ASSERT_EQ(plain, "\\B{\\C(a)\\T(2,5,1){\\B{}\\V[,,,,,,012,,,,](22)}\\C(b)\\S(187)\\C(c)}");
    const std::array<int32_t, 4> plainGaps = GapsOfBarAndEquals(*Doc()->Engine());
    EXPECT_LT(plainGaps[0], plainGaps[2]);
    EXPECT_LT(plainGaps[1], plainGaps[3]);
    const std::string older = "\\B{\\C(a)\\T(2,5,1){\\B{}\\V(22)}\\C(b)\\S(187)\\C(c)}";
    Show(older);
    EXPECT_EQ(ContentOf(Doc()), older);
    EXPECT_EQ(GapsOfBarAndEquals(*Doc()->Engine()), plainGaps);
    // Every copy writes the relation and pastes back as it was; the sized pair and the plain bar stay theirs.
    const struct {
        int Kind;
        const char* Holds;
    } copies[] = {{3, "\\bigm|"}, {2, "\\bigm|"}, {5, "\\bigm|"}, {0, "\\bigm|"}, {4, "\\bigm|"},
                  {1, "lspace=\"0.2778em\""}};
    const std::string tex = "$\\bigl( a \\bigm| b \\bigr) \\big| c$";
    for (const auto& copy : copies) {
        SCOPED_TRACE(copy.Kind);
        const std::string content = Pasted(tex);
        ASSERT_EQ(content,
                  "\\B{\\T(0,5,1){\\B{\\C(a)\\T[,,,,4,,,,,](2,5,1){\\B{}\\V[,,,,,,012,,,,](22)}\\C(b)}"
                  "\\V[,,,,,,012,,,,](3)\\V[,,,,,,012,,,,](4)}\\T(2,5,1){\\B{}\\V[,,,,,,012,,,,](22)}\\C(c)}");
        const std::string text = CopyAs(copy.Kind);
        EXPECT_NE(text.find(copy.Holds), std::string::npos) << text;
        const std::string back = Pasted(text);
        EXPECT_EQ(WithoutAttributes(back), WithoutAttributes(content)) << text;
        EXPECT_NE(back.find("\\T[,,,,4,,,,,](2,5,1)"), std::string::npos) << text << "\n" << back;
        EXPECT_EQ(back.find("\\T[,,,,4,,,,,](2,5,1)"), back.rfind("\\T[,,,,4")) << back;
    }
}

}  // namespace
}  // namespace QX_TEST_FILE
}  // namespace apptest
