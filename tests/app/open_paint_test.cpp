// An opened document is drawn as soon as its window shows: opened from the command line, through File > Open, from
// the recent-file list and by a drop, the view shows the equation's ink before any key is sent.
#include "app_fixture.h"

#include <QImage>
#include <QMimeData>
#include <QPixmap>
#include <QUrl>

namespace apptest {
namespace QX_TEST_FILE {
namespace {

// A few letters and signs: plenty of ink.
const char* const kEquation =
    "\\INFORMATION\r{\r\\VERSION(5, 7, 0)\r}\r\\SETTING\r{\r}\r\\CONTENT\r{\r\\B{\\C(abc+xyz)}\r}\r";

class OpenPaintTest : public AppTest {
protected:
    // Pixels of the view's client area that are not white inside the equation's box (the view shows the equation
    // 3 pixels in from its top-left corner).
    static int InkInsideEquation(CQuintalexView* view) {
        QCoreApplication::processEvents();
        const QImage shot = view->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const ceq* root = view->Engine()->GetRoot();
        if (root == nullptr) {
            return -1;
        }
        const int left = CQuintalexView::kMargin;
        const int top = CQuintalexView::kMargin;
        const int right = std::min(shot.width(), left + root->box.Width());
        const int bottom = std::min(shot.height(), top + root->box.Height());
        int ink = 0;
        for (int y = top; y < bottom; ++y) {
            for (int x = left; x < right; ++x) {
                ink += (shot.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF ? 1 : 0;
            }
        }
        return ink;
    }
    void ExpectDrawn(const char* how) {
        SCOPED_TRACE(how);
        CQuintalexView* view = View();
        ASSERT_NE(view, nullptr);
        ASSERT_EQ(ContentOf(view->GetQuintalexDoc()), "\\B{\\C(abc)\\S(378)\\C(xyz)}") << "the file was read";
        ASSERT_GT(view->Engine()->GetRoot()->box.Width(), 0) << "laid out";
        EXPECT_GT(InkInsideEquation(view), 20);
    }
};

TEST_F(OpenPaintTest, OpenedEquationShowsBeforeAnyKey) {
    WriteFile(dir_ / "shown.qxf", kEquation);
    // From the command line.
    Start({QPath("shown.qxf")});
    ExpectDrawn("command line");
    // File > Open.
    const QString path = QPath("shown.qxf");
    CQuintalexApp::SetOpenPrompt([path] { return path; });
    app_->Router().Execute(57601);
    ExpectDrawn("File > Open");
    // The recent-file list.
    app_->Router().UpdateActions();
    app_->Router().Execute(57616);
    ExpectDrawn("recent file");
    // A drop on the main window.
    auto data = std::make_unique<QMimeData>();
    data->setUrls({QUrl::fromLocalFile(path)});
    ASSERT_EQ(Frame()->OpenDroppedFiles(data.get()), 1);
    ExpectDrawn("drop");
}

}  // namespace
}  // namespace QX_TEST_FILE
}  // namespace apptest
