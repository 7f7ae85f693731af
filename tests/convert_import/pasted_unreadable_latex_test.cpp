// A pasted text that the LaTeX reader cannot read: the user is told so, and the window then holds the text typed as
// it stands, every character of it, as Paste as Text types it; never a part of it that another reader made out. (The
// TeX dialect's display math that the dialect reads whole is still read so: the KaTeX rows' test has one.)
#include <gtest/gtest.h>

#include <string>

#include "convert_import/pasted_window_content.h"

namespace QX_TEST_FILE {
namespace {

constexpr const char* kCannotBeRead = "Error while importing LaTeX: the text cannot be read as LaTeX.";

// The content of the window after Paste as Text of `text` into an empty equation.
std::string TypedContent(const std::string& text) {
    const testtools::WindowDocument window = testtools::window_detail::InWindow(std::string(), [&](ceqn_editor& e) {
        MemoryClipboardData clip;
        const ScopedClipboardReader clipScope(clip);
        clip.Set(kMimeText, text);
        PasteChannelScope channel;
        channel.AsText();
        EXPECT_TRUE(e.Paste()) << text;
    });
    MlResetConversionContext();
    return WithoutLineEnds(LatexContentOf(window.Saved));
}

TEST(PastedUnreadableLatex, IsTypedWholeAfterItsMessage) {
    const char* const texts[] = {
        // An escaped dollar, then a dollar no partner closes: the TeX dialect read "bc" of it.
        "a \\$ b $ c",
        // Dollars that end the formula early, inside and outside a text box.
        "\\text{$x$}$+y",
        "\\mbox{$\\mbox{b}}$+c",
        "p \\$ q $ r \\frac{1}{2}",
        // The TeX dialect's own display math, whose reading would leave the unclosed group out.
        "$\\frac{a$",
        // A formula, then a dollar no partner closes: the formula alone dropped the rest ("b" of the first).
        "$\\mbox{$\\mbox{b}}$+c$",
        "$x$ costs $5",
        // A dollar of the text's own closed the formula read whole ("\\\\" read as a line break, "$" lost).
        "\\\\$",
        // Between dollars, where the TeX dialect read the escaped dollar as the end, or a comment took the rest.
        "$\\$",
        "$ab\\$",
        "$\\\\\\$",
        "$a%\\]%$",
        " $a\\mbox{}%\\$",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        const testtools::WindowDocument window = testtools::PasteInWindow(text);
        MlResetConversionContext();
        EXPECT_EQ(window.Messages, std::vector<std::string>{kCannotBeRead});
        EXPECT_EQ(WithoutLineEnds(LatexContentOf(window.Saved)), TypedContent(text));
    }
    // Every character in its place, the blanks typed as spaces.
    EXPECT_EQ(TypedContent("a \\$ b $ c"), "\\B{\\C(a)\\SP(5)\\C(\\\\$)\\SP(5)\\C(b)\\SP(5)\\C($)\\SP(5)\\C(c)}");
}

// A display opening inside a text command's group opens no formula (TeX sets no display in a box): the box and the
// letters after it are read, not an empty formula before them. A formula with nothing in it converts nothing: the
// text is typed as it stands.
TEST(PastedUnreadableLatex, NoEmptyFormulaTakesThePlaceOfTheText) {
    ExpectPastes({
        {"\\text{\\[\\]abc}", "\\B{\\C(\\\\\\[\\\\\\])\\C[,,,7,,,,,,](abc)}"},
        {"a\\mbox{\\[\\]b}", "\\B{\\C(a)\\C(\\\\\\[\\\\\\])\\C[,,,7,,,,,,](b)}"},
    });
    for (const char* text : {"\\[\\]", "\\(\\)", "$$ $$"}) {
        SCOPED_TRACE(text);
        const testtools::WindowDocument window = testtools::PasteInWindow(text);
        MlResetConversionContext();
        EXPECT_TRUE(window.Messages.empty());
        EXPECT_EQ(WithoutLineEnds(LatexContentOf(window.Saved)), TypedContent(text));
    }
}

// A text with an escaped dollar that reads is read (the dollar sign), not typed.
TEST(PastedUnreadableLatex, AReadableTextIsStillRead) {
    const testtools::WindowDocument window = testtools::PasteInWindow("a \\$ b");
    MlResetConversionContext();
    EXPECT_TRUE(window.Messages.empty());
    EXPECT_EQ(WithoutLineEnds(LatexContentOf(window.Saved)), "\\B{\\C(a)\\S(583)\\C(b)}");
}

}  // namespace
}  // namespace QX_TEST_FILE
