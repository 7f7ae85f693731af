// An idle window does no work that grows with its document: while nothing happens, its idle ticks neither bring
// the command states up to date (some of them walk the equation) nor lay out, draw or paint it; what the user does
// brings the states up to date at the next tick.
#include "app_fixture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <functional>

#include "app/framework/command_router.h"
#include "convert/tree/ml_tree_storage.h"

namespace apptest {
namespace QX_TEST_FILE {
namespace {

class IdleWorkTest : public AppTest {
protected:
    // Waits until the window's idle timer has ticked `ticks` more times.
    bool WaitTicks(uint64_t ticks) {
        const uint64_t until = Frame()->IdleTicks() + ticks;
        return QTest::qWaitFor([&] { return Frame()->IdleTicks() >= until; }, 60000);
    }
    uint64_t Passes() { return app_->Router().UpdatePass(); }
};

TEST_F(IdleWorkTest, IdleTicksDoNoWorkUntilSomethingChanges) {
    Start();
    // A long run of typed characters, pasted: Convert TeX's state looks along the run before the caret.
    QString text;
    for (int i = 0; i < 2000; ++i) {
        text += QStringLiteral("x+");
    }
    text += QLatin1Char('y');
    auto* data = new QMimeData();
    data->setText(text);
    QGuiApplication::clipboard()->setMimeData(data);
    Key(Qt::Key_V, Qt::ControlModifier);
    ASSERT_NE(Doc()->Engine()->GetRoot()->firstChild, nullptr);
    ASSERT_TRUE(WaitTicks(2));

    const uint64_t passes = Passes();
    const uint32_t layouts = View()->Layouts();
    const uint32_t renders = View()->Renders();
    const uint64_t updates = Frame()->IdleUpdates();
    ASSERT_TRUE(WaitTicks(8));
    EXPECT_EQ(Passes(), passes) << "the command states were asked again with nothing changed";
    EXPECT_EQ(Frame()->IdleUpdates(), updates);
    EXPECT_EQ(View()->Layouts(), layouts);
    EXPECT_EQ(View()->Renders(), renders);

    // A key typed into the equation, a clipboard change and a document made active each bring the states up to
    // date at the next tick, once.
    const struct {
        const char* what;
        std::function<void()> change;
    } changes[] = {
        {"a key typed", [&] { Keys("z"); }},
        {"the clipboard changed",
         [] {
             auto* other = new QMimeData();
             other->setText(QStringLiteral("a"));
             QGuiApplication::clipboard()->setMimeData(other);
         }},
        {"a new document", [&] { ASSERT_TRUE(app_->Router().Execute(57600)); }},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.what);
        c.change();
        const uint64_t before = Frame()->IdleUpdates();
        ASSERT_TRUE(WaitTicks(2));
        EXPECT_GE(Frame()->IdleUpdates(), before + 1);
        const uint64_t settled = Passes();
        ASSERT_TRUE(WaitTicks(4));
        EXPECT_EQ(Passes(), settled);
    }
    for (Document* doc : app_->GetDocManager()->AllDocuments()) {
        doc->SetModifiedFlag(false);
    }
}

// A closed document gives back what the converters kept for their next tree as well as its own nodes.
TEST_F(IdleWorkTest, AClosedDocumentLeavesNoConverterChunksKept) {
    Start();
    auto* data = new QMimeData();
    data->setText(QStringLiteral("\\frac{a+b}{c}+\\sum_{k=1}^{n} k^{2}"));
    QGuiApplication::clipboard()->setMimeData(data);
    Key(Qt::Key_V, Qt::ControlModifier);
    ASSERT_NE(Doc()->Engine()->GetRoot()->firstChild, nullptr);
    ASSERT_GT(MlTreeStorage::KeptChunkCount(), 0u) << "the pasted LaTeX went through a conversion tree";
    Doc()->SetModifiedFlag(false);
    ASSERT_TRUE(app_->Router().Execute(57602));  // File Close
    ASSERT_TRUE(QTest::qWaitFor([] { return MlTreeStorage::KeptChunkCount() == 0; }, 10000));
}

}  // namespace
}  // namespace QX_TEST_FILE
}  // namespace apptest
