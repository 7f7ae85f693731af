// The Format menu's items as the structure around the caret enables, checks and relabels them, read after the
// menu's aboutToShow.
#include "app_fixture.h"

#include <QAction>
#include <QMenu>

#include "model/info.h"

namespace apptest {
namespace QX_TEST_FILE {
namespace {

class FormatRulesTest : public AppTest {
protected:
    ceqn_editor* E() { return Doc()->Engine(); }
    // The item of an id after the Format menu's aboutToShow; ids without an item are queried as the idle pass does.
    CmdUI Read(uint32_t id) {
        QAction* action = app_->Router().Action(id);
        if (action == nullptr || !Frame()->FormatMenu()->actions().contains(action)) {
            return app_->Router().Query(id);
        }
        emit Frame()->FormatMenu()->aboutToShow();
        CmdUI ui(id);
        ui.Enable(action->isEnabled());
        ui.SetCheck(action->isChecked() ? 1 : 0);
        ui.SetText(action->text());
        return ui;
    }
    bool Enabled(uint32_t id) { return Read(id).IsEnabled(); }
    bool Checked(uint32_t id) { return Read(id).IsChecked(); }
    std::string TextOf(uint32_t id) { return Read(id).Text().toStdString(); }
    void Caret(ceq* box, ceq* element) {
        E()->hasSelection = 0;
        E()->currentBox = box;
        E()->caretElement = element;
        E()->formatStale = 1;
    }
    void Select(ceq* box) {
        E()->currentBox = E()->selFromBox = E()->selToBox = box;
        E()->selFromElement = nullptr;
        E()->selToElement = E()->caretElement = ceq::LastSibling(box->firstChild);
        E()->hasSelection = 1;
        E()->formatStale = 1;
    }
    static cinfo_align* Align(ceq* node) { return static_cast<cinfo_align*>(node->info); }
};

TEST_F(FormatRulesTest, FenceAndTemplateItemsFollowTheCaret) {
    Start();
    // A fraction inside a fence: the search walks all ancestors.
    Show("\\B{\\T(0,0){\\B{\\T(6){\\B{\\C(x)}\\B{\\C(y)}\\V(23)}}\\V(3)\\V(4)}}");
    ceq* fence = E()->GetRoot()->firstChild;
    ceq* fraction = fence->firstChild->firstChild;
    ceq* numerator = fraction->firstChild;
    Caret(numerator, numerator->firstChild);
    EXPECT_TRUE(Enabled(32795));
    EXPECT_TRUE(Enabled(32796));
    EXPECT_TRUE(Enabled(33122));
    EXPECT_FALSE(Enabled(32975)) << "no script around";
    EXPECT_TRUE(Enabled(32974));

    const struct {
        int32_t height;
        bool raise, lower, reset;
        const char* text;
    } heights[] = {
        {10, false, true, true, "Reset Fence Height [+10]"},
        {0, true, true, false, "Reset Fence Height [0]"},
        {-10, true, false, true, "Reset Fence Height [-10]"},
        {3, true, true, true, "Reset Fence Height [+3]"},
    };
    for (const auto& h : heights) {
        Align(fence)->value = h.height;
        EXPECT_EQ(Enabled(32971), h.raise) << h.height;
        EXPECT_EQ(Enabled(32972), h.lower) << h.height;
        EXPECT_EQ(Enabled(32973), h.reset) << h.height;
        EXPECT_EQ(TextOf(32973), h.text);
    }

    // A selection in the fence: none of the fence items.
    Select(numerator);
    for (uint32_t id : {32795u, 33122u, 32975u, 32974u, 32971u, 32972u, 32973u, 32796u}) {
        EXPECT_FALSE(Enabled(id)) << id;
    }
}

TEST_F(FormatRulesTest, LineRulesAndAlignmentMarks) {
    Start();
    Show("\\M(0,0){\\B{\\C(a)}\\B{\\C(b)}\\B{\\C(c)}}");
    ceq* first = E()->GetRoot()->firstChild;
    ceq* second = first->next;
    Caret(first, first->firstChild);
    EXPECT_FALSE(Enabled(33101));
    EXPECT_EQ(TextOf(33101), "Add Line Above");
    EXPECT_TRUE(Enabled(33104));
    EXPECT_EQ(TextOf(33104), "Add Line Below");
    EXPECT_FALSE(Checked(33106));
    EXPECT_TRUE(Enabled(32937));
    first->flags |= 0x200000;
    EXPECT_EQ(TextOf(33104), "Delete Line Below");
    EXPECT_TRUE(Checked(33106));
    EXPECT_FALSE(Checked(33105));
    Caret(second, second->firstChild);
    EXPECT_EQ(TextOf(33101), "Delete Line Above");
    EXPECT_TRUE(Checked(33103));
    EXPECT_EQ(TextOf(33104), "Add Line Below");

    // The caret in a line: the line alignment is marked and offered.
    EXPECT_TRUE(Enabled(32789));
    EXPECT_TRUE(Checked(32789));
    EXPECT_FALSE(Checked(32790));
    EXPECT_FALSE(Enabled(32794)) << "no row box";

    // Two multi-line parts aligned left and centre in one line, both selected: no mark, the items stay offered.
    Show("\\M(0,0){\\B{\\M(0,0){\\B{\\C(a)}\\B{\\C(b)}}\\M(1,0){\\B{\\C(c)}\\B{\\C(d)}}}\\B{\\C(e)}}");
    Select(E()->GetRoot()->firstChild);
    for (uint32_t id : {32789u, 32790u, 32791u}) {
        EXPECT_FALSE(Checked(id)) << id;
        EXPECT_TRUE(Enabled(id)) << id;
    }
    EXPECT_TRUE(Checked(32793)) << "both parts sit on the base line";
}

TEST_F(FormatRulesTest, IntegralLimitAndMatrixItems) {
    Start();
    // A fixed-height integral, then the stretchy form.
    Show("\\B{\\T(30){\\B{\\C(f)}\\I(0,2)}}");
    ceq* integral = E()->GetRoot()->firstChild;
    Caret(integral->firstChild, integral->firstChild->firstChild);
    EXPECT_TRUE(Enabled(33120));
    EXPECT_EQ(TextOf(33120), "Change to Variable Height Integral");
    EXPECT_TRUE(Enabled(32977));
    ASSERT_TRUE(app_->Router().Execute(33120));
    integral = E()->GetRoot()->firstChild;
    Caret(integral->firstChild, integral->firstChild->firstChild);
    EXPECT_EQ(TextOf(33120), "Change to Fixed Height Integral");
    EXPECT_FALSE(Enabled(33121)) << "no limits";

    // Limits in script position.
    Show("\\B{\\T(31){\\B{\\C(f)}\\B{\\C(a)}\\I(0,2)}}");
    ceq* limits = E()->GetRoot()->firstChild;
    Caret(limits->firstChild, limits->firstChild->firstChild);
    EXPECT_TRUE(Enabled(33121));
    EXPECT_EQ(TextOf(33121), "Change Limit Position to Under-Over");

    // A 2 x 2 matrix: the caret in a cell offers the row and column items.
    Show("\\B{\\T(47,2,2,0,1){\\R(1,0){\\B{\\C(a)}\\B{\\C(b)}}\\R(1,0){\\B{\\C(c)}\\B{\\C(d)}}}}");
    ceq* matrix = E()->GetRoot()->firstChild;
    ceq* cell = ceq::GetChildAt(ceq::GetChildAt(matrix, 1), 0);
    ASSERT_NE(cell, nullptr);
    Caret(cell, cell->firstChild);
    for (uint32_t id : {32929u, 32930u, 32931u, 32934u, 32982u, 32983u, 32933u, 32932u}) {
        EXPECT_TRUE(Enabled(id)) << id;
    }
    Caret(E()->GetRoot(), matrix);
    EXPECT_FALSE(Enabled(32930)) << "the caret after the matrix";
    EXPECT_TRUE(Enabled(32933)) << "the matrix is the caret element";
    Select(cell);
    for (uint32_t id : {32929u, 32930u, 32931u, 32934u, 32982u, 32983u, 32933u, 32932u}) {
        EXPECT_FALSE(Enabled(id)) << id;
    }
}

}  // namespace
}  // namespace QX_TEST_FILE
}  // namespace apptest
