// Paste through the window: Ctrl+V, Insert, Shift+Insert and the Edit menu's Paste with what the window system's
// clipboard offers (the program's own equation, text, MathML), each one undo step.
#include "app_fixture.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>

#include "model/ceqn_table.h"
#include "model/char_styles.h"
#include "mtef/mtef_builder.h"
#include "platform/clipboard_formats.h"
#include "platform/fonts/program_fonts.h"
#include "support/run_tool.h"

namespace apptest {
namespace QX_TEST_FILE {
namespace {

class PasteKeysTest : public AppTest {
protected:
    testtools::ScratchFolder tools_{"qx_paste_"};
    std::string Content() { return qxftest::WriteElement(Doc()->Engine()->GetRoot()); }
    static void OfferText(const QString& text, const char* mime = nullptr) {
        auto* data = new QMimeData();
        data->setText(text);
        if (mime != nullptr) {
            data->setData(QString::fromLatin1(mime), text.toUtf8());
        }
        QGuiApplication::clipboard()->setMimeData(data);
    }
};

TEST_F(PasteKeysTest, CopyThenCtrlVDuplicatesAndCtrlZTakesItBack) {
    Start();
    Keys("ab");
    Key(Qt::Key_Left, Qt::ShiftModifier);  // b selected
    Key(Qt::Key_C, Qt::ControlModifier);
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    ASSERT_TRUE(data->hasFormat(QString::fromLatin1(kMimeQuintalex.data())));
    Key(Qt::Key_Home);  // ends the selection
    Key(Qt::Key_Home);
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Content(), "\\B{\\C(bab)}");
    EXPECT_TRUE(Doc()->IsModified());
    ASSERT_NE(Doc()->Engine()->actionManager.GetUndoTop(), nullptr);
    EXPECT_EQ(Doc()->Engine()->actionManager.GetUndoTop()->typeId, ceqn_action::kPaste);

    // Insert and Shift+Insert paste as well, at the caret after the first paste.
    Key(Qt::Key_Insert);
    EXPECT_EQ(Content(), "\\B{\\C(bbab)}");
    Key(Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(Content(), "\\B{\\C(bbbab)}");

    Key(Qt::Key_Z, Qt::ControlModifier);
    Key(Qt::Key_Z, Qt::ControlModifier);
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Content(), "\\B{\\C(ab)}");
    EXPECT_TRUE(TakeMessages().empty());
}

TEST_F(PasteKeysTest, TheEditMenusPasteTakesTextAndMathML) {
    Start();
    QAction* paste = app_->Router().Action(57637);
    ASSERT_NE(paste, nullptr);
    ASSERT_TRUE(Frame()->EditMenu()->actions().contains(paste));

    OfferText(QStringLiteral("x"));  // one character: typed
    app_->Router().UpdateActions();
    paste->trigger();
    EXPECT_EQ(Content(), "\\B{\\C(x)}");

    OfferText(QStringLiteral("<math><mi>y</mi></math>"), "application/mathml+xml");
    paste->trigger();
    EXPECT_EQ(Content(), "\\B{\\C(xy)}");
    EXPECT_EQ(Doc()->Engine()->actionManager.GetUndoTop()->typeId, ceqn_action::kPaste);
    EXPECT_TRUE(TakeMessages().empty());
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Content(), "\\B{\\C(x)}");
}

// A function name pasted as LaTeX is what the same letters typed in the window make: the same stored form, the
// function style, the same places on the screen. Two names pasted side by side stay apart there.
TEST_F(PasteKeysTest, PastedFunctionNamesLookAndStoreAsTyped) {
    Start();
    const auto row = [this] {
        std::vector<std::pair<uint32_t, int32_t>> styleAndLeft;
        QCoreApplication::processEvents();
        for (const ceq* c = Doc()->Engine()->GetRoot()->firstChild; c != nullptr; c = c->next) {
            styleAndLeft.emplace_back(c->style, c->box.left);
        }
        return styleAndLeft;
    };
    Keys("sinx");
    const std::string typed = Content();
    const auto typedRow = row();
    ASSERT_EQ(typedRow.size(), 4u) << typed;
    EXPECT_EQ(typedRow[0].first, char_style::kFunction);

    Show("\\B{}");
    OfferText(QStringLiteral("\\sin x"));
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Content(), typed);
    EXPECT_EQ(row(), typedRow);
    EXPECT_TRUE(View()->isVisible());

    // "ln" and "tan": a gap between the names wider than between the letters of one.
    Show("\\B{}");
    OfferText(QStringLiteral("\\ln\\tan x"));
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Content(), "\\B{\\C(ln)\\SP(9)\\C(tan)\\C(x)}");
    std::vector<const ceq*> nodes;
    for (const ceq* c = Doc()->Engine()->GetRoot()->firstChild; c != nullptr; c = c->next) {
        nodes.push_back(c);
    }
    ASSERT_EQ(nodes.size(), 7u);
    const int32_t withinName = nodes[1]->box.left - nodes[0]->box.right;
    const int32_t betweenNames = nodes[3]->box.left - nodes[1]->box.right;
    EXPECT_GT(betweenNames, withinName);
    EXPECT_EQ(nodes[3]->style, char_style::kFunction);
    EXPECT_TRUE(TakeMessages().empty());
}

// A number pasted as LaTeX is the number typed in the window: one run with its decimal point, the digits in the
// number style and the point without one. Pasted text keeps its hyphen inside the one run of text.
TEST_F(PasteKeysTest, PastedNumbersAndTextStoreAsTyped) {
    Start();
    const auto styles = [this] {
        std::vector<uint32_t> list;
        for (const ceq* c = Doc()->Engine()->GetRoot()->firstChild; c != nullptr; c = c->next) {
            list.push_back(c->style);
        }
        return list;
    };
    Keys("12.34");
    EXPECT_EQ(Content(), "\\B{\\C(12.34)}");
    const std::vector<uint32_t> typed = styles();
    ASSERT_EQ(typed.size(), 5u);
    EXPECT_EQ(typed[0], char_style::kNumber);
    EXPECT_EQ(typed[2], 0u);

    Show("\\B{}");
    OfferText(QStringLiteral("12.34"));
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Content(), "\\B{\\C(12.34)}");
    EXPECT_EQ(styles(), typed);

    Show("\\B{}");
    OfferText(QStringLiteral("\\text{non-residue}"));
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Content(), "\\B{\\C[,,,7,,,,,,](non-residue)}");
    EXPECT_TRUE(View()->isVisible());
    EXPECT_TRUE(TakeMessages().empty());
}

// A hyphen in pasted text, from LaTeX or MathML, stays a hyphen: one run of text in the file, no operator gaps on
// either side of it on the screen, drawn from a face that holds a hyphen, and a hyphen-minus in the text of the
// saved PDF and SVG.
TEST_F(PasteKeysTest, AHyphenInPastedTextIsAHyphen) {
    // The SVG copy below writes its glyphs as text, whose characters can be read.
    AppProfile().WriteInt("ImpExpOptions", "SVGExportEmbedQXFonts", 0);
    Start();
    const struct {
        std::string name;
        QString text;
        const char* mime;
        std::string stored;
    } cases[] = {
        {"latex", QStringLiteral("\\text{non-residue}"), nullptr, "\\B{\\C[,,,7,,,,,,](non-residue)}"},
        {"mathml", QStringLiteral("<math><mtext>non-residue</mtext></math>"), "application/mathml+xml",
         "\\B{\\C[,,,7,,,,,,](non-residue)}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        Show("\\B{}");
        OfferText(c.text, c.mime);
        Key(Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(Content(), c.stored);
        QCoreApplication::processEvents();
        std::vector<const ceq*> nodes;
        for (const ceq* n = Doc()->Engine()->GetRoot()->firstChild; n != nullptr; n = n->next) {
            nodes.push_back(n);
        }
        ASSERT_EQ(nodes.size(), 11u);
        const ceq* hyphen = nodes[3];
        ASSERT_EQ(hyphen->kind, ceq::kChar);
        ASSERT_EQ(hyphen->subtype, 0u);
        EXPECT_EQ(hyphen->param, uint32_t{'-'});
        // Each character starts where the one before it ends its glyph: no gap before or after the hyphen.
        for (size_t i = 2; i <= 3; ++i) {
            const ceq* left = nodes[i];
            const ceq* right = nodes[i + 1];
            EXPECT_EQ(right->box.left - left->box.left,
                      left->glyph.advance - left->glyph.bearing + right->glyph.bearing)
                << "after character " << i;
        }
        EXPECT_NE(ProgramFontCharacter(hyphen->glyph.face.c_str(), '-'), U'\u2212') << hyphen->glyph.face.c_str();

        SaveCopy(3, QString::fromStdString(c.name + ".pdf"));
        const testtools::ToolResult text = tools_.Run({"pdftotext", Path(c.name + ".pdf"), "-"});
        ASSERT_EQ(text.Exit, 0) << text.Output;
        std::string compact;
        for (const char ch : text.Output) {
            if (ch != ' ' && ch != '\n' && ch != '\f') {
                compact += ch;
            }
        }
        EXPECT_EQ(compact, "non-residue") << text.Output;

        SaveCopy(8, QString::fromStdString(c.name + ".svg"));
        const std::string svg = ReadFile(Path(c.name + ".svg"));
        EXPECT_NE(svg.find(">-</text>"), std::string::npos) << svg;
        EXPECT_EQ(svg.find("&#8722;"), std::string::npos) << svg;
        EXPECT_EQ(TakeMessages(), std::vector<std::string>{});
    }

    // A minus sign of maths stays the minus symbol, with a gap on either side.
    Show("\\B{}");
    OfferText(QStringLiteral("a-b"));
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Content(), "\\B{\\C(a)\\S(291)\\C(b)}");
    QCoreApplication::processEvents();
    const ceq* a = Doc()->Engine()->GetRoot()->firstChild;
    ASSERT_NE(a->next, nullptr);
    EXPECT_GT(a->next->box.left - a->box.left, a->glyph.advance - a->glyph.bearing + a->next->glyph.bearing);
}

// Two back quotes together are two characters of an AsciiMath formula (TeX's opening double quote as the LaTeX copy
// writes it), as AsciiMath reads them; a text whose back-quoted parts hold nothing pastes no empty formula.
TEST_F(PasteKeysTest, PastedBackQuotesAreCharactersAndNothingPastesEmpty) {
    Start();
    OfferText(QStringLiteral("a `` b"));
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Content(), "\\B{\\C(a)\\C(``)\\C(b)}");
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{});
    // Blank parts are no AsciiMath: the text goes on to the LaTeX reader, whose math drops the blanks.
    const std::pair<const char*, const char*> blanks[] = {{"` `", "\\B{\\C(``)}"}, {"`  ` `\t`", "\\B{\\C(````)}"}};
    for (const auto& [blank, content] : blanks) {
        Show("\\B{}");
        OfferText(QString::fromUtf8(blank));
        Key(Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(Content(), content) << blank;
        EXPECT_EQ(TakeMessages(), std::vector<std::string>{});
    }
}

// A comment that closes a LaTeX text, with no line end after it or with the text's last line end, leaves the text
// LaTeX whatever it holds (a back quote, a brace); a percent sign after a blank in a text that is no LaTeX by itself
// stays the sign, with the last line end or without it.
TEST_F(PasteKeysTest, AClosingCommentLeavesTheTextLatex) {
    Start();
    OfferText(QStringLiteral("x^{2}+1"));
    Key(Qt::Key_V, Qt::ControlModifier);
    const std::string bare = Content();
    for (const char* commented :
         {"x^{2}+1 % see `a` and `b`", "x^{2}+1 % a { b", "x^{2}+1\t%amath", "x^{2}+1 % see `a` and `b`\n",
          "x^{2}+1 % a { b\r\n", "x^{2}+1\n% see `a` and `b`\n\n", "x^{2}+1 % `a` `b` \n"}) {
        Show("\\B{}");
        OfferText(QString::fromUtf8(commented));
        Key(Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(Content(), bare) << commented;
    }
    const std::pair<const char*, const char*> percents[] = {
        {"50 % of x", "\\B{\\C(50)\\C(%)\\C(ofx)}"},
        {"x+1 % c", "\\B{\\C(x)\\S(378)\\C(1)\\C(%)\\C(c)}"},
        {"50 % of x\n", "\\B{\\C(50)\\C(%)\\C(ofx)}"},
        {"x+1 % c\n", "\\B{\\C(x)\\S(378)\\C(1)\\C(%)\\C(c)}"},
        {"x+1 % c\r\n", "\\B{\\C(x)\\S(378)\\C(1)\\C(%)\\C(c)}"},
    };
    for (const auto& [percent, content] : percents) {
        Show("\\B{}");
        OfferText(QString::fromUtf8(percent));
        Key(Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(Content(), content) << percent;
    }
    EXPECT_TRUE(TakeMessages().empty());
}

// A text TeX cannot read whole is typed whole after the message, every character in its place, as one step to undo:
// no part of it another reading makes out (the first formula of "$\\mbox{$\\mbox{b}}$+c$" is "b").
TEST_F(PasteKeysTest, ATextTexCannotReadWholeIsTypedWholeAfterItsMessage) {
    Start();
    for (const char* text : {"$\\mbox{$\\mbox{b}}$+c$", "\\text{$x$}$+y", "$ab\\$", "\\\\$"}) {
        SCOPED_TRACE(text);
        Show("\\B{}");
        OfferText(QString::fromLatin1(text));
        Key(Qt::Key_V, Qt::ControlModifier);
        std::string typed;
        for (const ceq* n = Doc()->Engine()->GetRoot()->firstChild; n != nullptr; n = n->next) {
            ASSERT_EQ(n->kind, ceq::kChar) << Content();
            typed += n->subtype == 2 ? static_cast<char>(ceqn_table::GetSymbol(n->param).code)
                                     : static_cast<char>(n->param);
        }
        EXPECT_EQ(typed, text) << Content();
        EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Error while importing LaTeX: the text cannot be read as LaTeX."});
        Key(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(Content(), "\\B{}");
    }
}

TEST_F(PasteKeysTest, AnUnreadableEquationChangesNothing) {
    Start();
    Keys("ab");
    auto* data = new QMimeData();
    data->setData(QString::fromLatin1(kMimeQuintalex.data()), QByteArray(60, 'z'));
    QGuiApplication::clipboard()->setMimeData(data);
    Key(Qt::Key_A, Qt::ControlModifier);
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Content(), "\\B{\\C(ab)}");
    EXPECT_EQ(Doc()->Engine()->hasSelection, 1);
    EXPECT_EQ(Doc()->Engine()->actionManager.GetUndoTop()->typeId, ceqn_action::kChar);
    const std::vector<std::string> messages = TakeMessages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("could not be pasted"), std::string::npos) << messages[0];
}

// MathType text the reader refuses: after its message the paste goes on without the MathType data lines. The bare
// data (a 3 KB block) leaves nothing to paste; the TeX that MathType's translators write after the data, in comment
// lines, is pasted. Readable MathType text pastes its equation.
TEST_F(PasteKeysTest, MathTypeDataThatCannotBeReadIsLeftOutOfThePaste) {
    Start();
    Keys("ab");
    MtefV5Builder unreadable;
    unreadable.Line();
    for (int i = 0; i < 400; ++i) {
        unreadable.Var('x');
    }
    unreadable.Raw({0x50}).End().End();  // a record tag no list holds
    const std::string block = "MathType!MTEF!5!1!+-\n" + unreadable.Text() + "\n";
    ASSERT_GT(block.size(), 2500u);
    const std::string message = "Error while importing MathType: the text holds MathType data that cannot be read.";
    OfferText(QString::fromStdString(block));
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Content(), "\\B{\\C(ab)}");
    EXPECT_EQ(Doc()->Engine()->actionManager.GetUndoTop()->typeId, ceqn_action::kChar);
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{message});

    // As a TeX translator writes it: the data in comment lines, then the TeX.
    std::string commented = "%MathType!MTEF!5!1!+-\r\n";
    const std::string data = unreadable.Text();
    for (size_t at = 0; at < data.size(); at += 60) {
        commented += "% " + data.substr(at, 60) + "\r\n";
    }
    commented += "%MathType!End!5!1!\r\n$x^2$\r\n";
    OfferText(QString::fromStdString(commented));
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Content(), "\\B{\\C(abx)\\T(17){\\B{\\C(2)}}}");
    EXPECT_EQ(Doc()->Engine()->actionManager.GetUndoTop()->typeId, ceqn_action::kPaste);
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{message});
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Content(), "\\B{\\C(ab)}");

    MtefV5Builder readable;
    readable.Line().Var('z').End().End();
    OfferText(QString::fromStdString("MathType!MTEF!5!1!+-\n" + readable.Text() + "\n"));
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_NE(Content(), "\\B{\\C(ab)}");
    EXPECT_NE(Content().find("z)"), std::string::npos) << Content();
    EXPECT_EQ(Doc()->Engine()->actionManager.GetUndoTop()->typeId, ceqn_action::kPaste);
    EXPECT_TRUE(TakeMessages().empty());
}

}  // namespace
}  // namespace QX_TEST_FILE
}  // namespace apptest
