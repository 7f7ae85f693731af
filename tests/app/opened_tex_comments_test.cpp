// A TeX file opened in the window: a user's comment is a comment, whatever it holds, as TeX reads it; the window's
// own "Plain TeX" copy of the equation, saved as a file, opens as the same equation.
#include "app_fixture.h"

#include <string>

#include "texdialect/tex_writer.h"

namespace QX_TEST_FILE {
namespace {

using apptest::AppTest;
using apptest::ContentOf;
using apptest::WriteFile;

class OpenedTexCommentsTest : public AppTest {
protected:
    // The content of the equation the file opens as.
    std::string Opened(const std::string& name, const std::string& text) {
        WriteFile(Path(name), text);
        CQuintalexDoc* doc = app_->OpenDocumentFile(QPath(name));
        EXPECT_NE(doc, nullptr) << text;
        return doc != nullptr ? ContentOf(doc) : std::string();
    }
};

TEST_F(OpenedTexCommentsTest, AUsersCommentIsACommentAndTheCopyOpensAsItself) {
    Start();
    const struct {
        const char* Text;
        const char* Without;
    } cases[] = {
        {"$$x_i %\\cdot\n+ y$$", "$$x_i \n+ y$$"},
        {"$$a=b %\\leq\n+c$$", "$$a=b \n+c$$"},
        {"$$a+b %\\mathbb R\nc$$", "$$a+b \nc$$"},
        {"$$x %U+2200\ny$$", "$$x \ny$$"},
        {"$$\\left%3\n(a\\right)+x\\,%12\ny$$", "$$\\left\n(a\\right)+x\\,\ny$$"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        const std::string stem = std::to_string(n++);
        const std::string content = Opened("user" + stem + ".tex", c.Text);
        EXPECT_EQ(content, Opened("plain" + stem + ".tex", c.Without));
        std::string copy;
        tex_export(copy, Doc()->Engine());
        SCOPED_TRACE(copy);
        EXPECT_EQ(Opened("copy" + stem + ".tex", copy), content);
    }
}

}  // namespace
}  // namespace QX_TEST_FILE
