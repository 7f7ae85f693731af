// A binomial pasted through the window (\binom{n}{k}, {n\choose k}) is drawn with parentheses that enclose both of
// its parts, as the parentheses of \left(\frac{n}{k}\right) beside it enclose the fraction, at every zoom.
#include "app_fixture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

#include "support/ink_rows.h"

namespace apptest {
namespace QX_TEST_FILE {
namespace {

class PastedBinomialTest : public AppTest {};

// The first and last rows of the view's picture with ink (any grey from the edges of smoothed glyphs on) between
// two columns (-1, -1 with none).
std::pair<int, int> InkRows(const QImage& shot, int left, int right) {
    return testtools::InkRowsBetween(shot.width(), shot.height(), left, right, [&shot](int x, int y) {
        const QRgb c = shot.pixel(x, y);
        return qRed(c) < 200 && qGreen(c) < 200 && qBlue(c) < 200;
    });
}

TEST_F(PastedBinomialTest, ParenthesesEncloseBothParts) {
    Start();
    auto* data = new QMimeData();
    data->setText(QStringLiteral("\\binom{n}{k}\\left(\\frac{n}{k}\\right){n\\choose k}"));
    QGuiApplication::clipboard()->setMimeData(data);
    Key(Qt::Key_V, Qt::ControlModifier);
    const std::string content = ContentOf(Doc());
    ASSERT_EQ(content, "\\B{\\T(0,3){\\B{\\T(52){\\B{\\C(n)}\\B{\\C(k)}}}\\V(3)\\V(4)}"
                       "\\T(0,3){\\B{\\T(6){\\B{\\C(k)}\\B{\\C(n)}\\V(23)}}\\V(3)\\V(4)}"
                       "\\T(0,3){\\B{\\T(52){\\B{\\C(n)}\\B{\\C(k)}}}\\V(3)\\V(4)}}");
    Key(Qt::Key_End);
    ceqn_editor* e = Doc()->Engine();
    for (const uint32_t zoom : {100u, 150u, 200u, 300u, 400u}) {
        SCOPED_TRACE("zoom " + std::to_string(zoom));
        Doc()->ApplyViewZoom(zoom);
        QCoreApplication::processEvents();
        // The caret's line under the row would count as the parts' ink whenever the blink has it drawn.
        if (auto dc = View()->GetEquationDC()) {
            View()->Draw().HideCaret(dc->get());
        }
        const QImage shot = View()->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const int m = CQuintalexView::kMargin;
        int index = 0;
        for (ceq* fence = e->GetRoot()->firstChild; fence != nullptr; fence = fence->next, ++index) {
            SCOPED_TRACE("fence " + std::to_string(index));
            ceq* slot = fence->firstChild;
            ceq* left = slot->next;
            ceq* right = left->next;
            myrect box;
            myrect ink;
            // The parts' ink as the view shows it, between the fences.
            e->GetAbsoluteRects(slot, box, ink);
            const auto [partsTop, partsBottom] = InkRows(shot, m + box.left, m + box.right);
            ASSERT_GE(partsTop, 0);
            for (ceq* side : {left, right}) {
                e->GetAbsoluteRects(side, box, ink);
                const auto [top, bottom] = InkRows(shot, m + box.left, m + box.right);
                ASSERT_GE(top, 0) << "the parenthesis is drawn";
                // Up to a pixel of the parts' outermost ink may reach past the parenthesis's thin end.
                EXPECT_LE(top, partsTop + 1) << (side == left ? "left" : "right");
                EXPECT_GE(bottom, partsBottom - 1) << (side == left ? "left" : "right");
            }
        }
        EXPECT_EQ(index, 3);
    }
}

}  // namespace
}  // namespace QX_TEST_FILE
}  // namespace apptest
