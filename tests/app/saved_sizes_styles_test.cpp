// Equations changed by the window's size and style commands, saved and opened again: every kind of element comes
// back as it was saved, so that the reopened equation draws as the saved one did and its next save writes the same
// bytes. Function names keep their function style after a size change, spaces keep the size they are drawn at, big
// operators and integrals keep theirs.
#include "app_fixture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>

#include <algorithm>
#include <functional>

#include "app/framework/dialog_items.h"
#include "app/framework/modal_runner.h"
#include "support/render_png.h"
#include "ui/dialogs/font_dialogs.h"

namespace apptest {
namespace QX_TEST_FILE {
namespace {

class SavedSizesStylesTest : public AppTest {
public:  // the commands of the tables run them
    // A new document holding the text as pasted (a LaTeX or MathML text) or as typed ("typed:" and the keys).
    void NewEquation(const std::string& text) {
        app_->Router().Execute(57600);
        if (text.rfind("typed:", 0) == 0) {
            Keys(text.substr(6).c_str());
            return;
        }
        QGuiApplication::clipboard()->setText(QString::fromUtf8(text.c_str()));
        Key(Qt::Key_V, Qt::ControlModifier);
    }
    void Menu(uint32_t id) {
        QAction* action = app_->Router().Action(id);
        ASSERT_NE(action, nullptr) << id;
        app_->Router().UpdateActions();
        ASSERT_TRUE(action->isEnabled()) << id;
        action->trigger();
    }
    // Size > Other Size with the value typed in points.
    void OtherSize(const char* points) {
        ScriptedModalRunner runner;
        runner.Queue([points](QDialog& dialog) {
            auto* value = GetDlgItem<QLineEdit>(&dialog, COtherSizeDlg::kValueEdit);
            EXPECT_NE(value, nullptr);
            if (value != nullptr) {
                value->setFocus();
                value->selectAll();
                QTest::keyClicks(value, QString::fromLatin1(points));
            }
            return static_cast<int>(QDialog::Accepted);
        });
        Menu(32873);
        EXPECT_EQ(runner.shown.size(), 1u);
    }
    // The drawing of the active document's equation at 300 %, as PNG bytes.
    std::string Drawn(const std::string& name) {
        std::string error;
        EXPECT_TRUE(RenderEquationToPng(*Doc()->Engine(), 300, Path(name), &error)) << error;
        return ReadFile(Path(name));
    }
    bool SaveAs(const std::string& name) {
        const QString path = QPath(name);
        CQuintalexDoc::SetSaveAsPrompt([path](CQuintalexDoc&) { return path; });
        return Doc()->DoSave(QString(), true);
    }
    // The height of the first element of the kind after a save as `name` and an open; -1 when there is none.
    int32_t ReopenedHeight(const std::string& name, uint32_t kind) {
        EXPECT_TRUE(SaveAs(name));
        CQuintalexDoc* opened = app_->OpenDocumentFile(QPath(name));
        const ceq* reopened = opened != nullptr ? FirstOfKind(opened, kind) : nullptr;
        return reopened != nullptr ? reopened->box.Height() : -1;
    }
    // The content section of a saved text.
    static std::string Content(const std::string& qxf) {
        const size_t at = qxf.find("\\CONTENT");
        return at == std::string::npos ? std::string() : qxf.substr(at);
    }
};

struct Command {
    const char* Name;
    std::function<void(SavedSizesStylesTest&)> Run;
};

// Every size and style command of the window over every kind of element: the selection changed, saved as QXF and
// opened; the opened equation draws as the saved one and saves to the same content.
TEST_F(SavedSizesStylesTest, EverySizeAndStyleCommandSurvivesASaveAndAnOpen) {
    Start();
    const char* const equations[] = {
        "$$\\sin x+\\log y+\\lim_{n\\to\\infty}a_n+\\max(p,q)$$",
        "typed:sin t",
        "$a\\,b\\;c\\quad d\\!e\\qquad f$",
        "$$\\sum_{k=1}^{n}k^2+\\prod_i x_i$$",
        "$$\\int_0^1 f\\,dx+\\oint_C g+\\iint_D h$$",
        "$\\left(\\frac{a}{b}\\right)+\\sqrt[3]{x}$",
        "$\\hat{x}+\\vec{v}+\\bar{y}$",
        "$\\alpha+\\beta\\le\\Gamma$",
        "$\\begin{pmatrix}a&b\\\\c&d\\end{pmatrix}$",
        "$\\text{if }x>0$",
    };
    const Command commands[] = {
        {"Other Size 13.5", [](SavedSizesStylesTest& t) { t.OtherSize("13.5"); }},
        {"24 pt", [](SavedSizesStylesTest& t) { t.Menu(32871); }},
        {"Subscript", [](SavedSizesStylesTest& t) { t.Menu(32785); }},
        {"Sub-subscript", [](SavedSizesStylesTest& t) { t.Menu(32786); }},
        {"Symbol", [](SavedSizesStylesTest& t) { t.Menu(32787); }},
        {"Sub-symbol", [](SavedSizesStylesTest& t) { t.Menu(32788); }},
        {"Bold", [](SavedSizesStylesTest& t) { t.Menu(32799); }},
        {"Italic", [](SavedSizesStylesTest& t) { t.Menu(32798); }},
        {"Bold Italic", [](SavedSizesStylesTest& t) { t.Menu(32943); }},
        {"Function", [](SavedSizesStylesTest& t) { t.Menu(32779); }},
        {"Text", [](SavedSizesStylesTest& t) { t.Menu(32783); }},
        // A point size after a size index: the elements keep no index the file does not hold.
        {"Subscript, Other Size 13.5", [](SavedSizesStylesTest& t) { t.Menu(32785); t.OtherSize("13.5"); }},
        {"Symbol, 18 pt", [](SavedSizesStylesTest& t) { t.Menu(32787); t.Menu(32870); }},
        {"Sub-subscript, + 1 pt", [](SavedSizesStylesTest& t) { t.Menu(32786); t.Menu(32912); }},
        {"Sub-symbol, 24 pt", [](SavedSizesStylesTest& t) { t.Menu(32788); t.Menu(32871); }},
        {"Other Size 13.5, Subscript", [](SavedSizesStylesTest& t) { t.OtherSize("13.5"); t.Menu(32785); }},
    };
    int n = 0;
    for (const char* equation : equations) {
        for (const Command& command : commands) {
            SCOPED_TRACE(std::string(equation) + " / " + command.Name);
            const std::string name = "eq" + std::to_string(++n);
            NewEquation(equation);
            Key(Qt::Key_A, Qt::ControlModifier);
            ASSERT_EQ(Doc()->Engine()->hasSelection, 1);
            command.Run(*this);
            ASSERT_TRUE(Doc()->IsModified());
            const std::string drawn = Drawn(name + "-saved.png");
            ASSERT_TRUE(SaveAs(name + ".qxf"));
            const std::string saved = Content(ReadFile(Path(name + ".qxf")));
            ASSERT_FALSE(saved.empty());
            CQuintalexDoc* source = Doc();
            CQuintalexDoc* opened = app_->OpenDocumentFile(QPath(name + ".qxf"));
            ASSERT_NE(opened, nullptr);
            ASSERT_NE(opened, source);
            EXPECT_EQ(Content(QxfOf(opened)), saved);
            EXPECT_TRUE(Drawn(name + "-opened.png") == drawn) << "the reopened equation draws otherwise";
            opened->OnCloseDocument();
            source->OnCloseDocument();
        }
    }
    EXPECT_TRUE(TakeMessages().empty());
}


// Every node's size index (as layout reads it), own size and point size, in tree order.
std::string SizeState(CQuintalexDoc* doc) {
    std::string out;
    std::vector<const ceq*> nodes{doc->Engine()->GetRoot()};
    while (!nodes.empty()) {
        const ceq* n = nodes.back();
        nodes.pop_back();
        out += std::to_string(n->kind) + ":" + std::to_string(ceq::GetSizeIndex(n)) + "/" +
               std::to_string(n->flags & (ceq::kFlagOwnSize | ceq::kFlagOwnPointSize)) + "/" +
               std::to_string(n->own.pointSize) + " ";
        const size_t at = nodes.size();
        for (const ceq* c = n->firstChild; c != nullptr; c = c->next) {
            nodes.push_back(c);
        }
        std::reverse(nodes.begin() + static_cast<std::ptrdiff_t>(at), nodes.end());
    }
    return out;
}

// A size index and a point size after it: Undo gives back each state before, Redo each state after, to the size
// index of every element.
TEST_F(SavedSizesStylesTest, UndoAndRedoRestoreEachStepOfASizeAndAPointSize) {
    Start();
    const Command compounds[] = {
        {"Subscript, Other Size 13.5", [](SavedSizesStylesTest& t) { t.Menu(32785); t.OtherSize("13.5"); }},
        {"Symbol, 18 pt", [](SavedSizesStylesTest& t) { t.Menu(32787); t.Menu(32870); }},
    };
    for (const Command& compound : compounds) {
        for (const char* equation : {"$$\\sum_{k=1}^{n}k^2+\\int_0^1 f\\,dx$$", "typed:ab+c"}) {
            SCOPED_TRACE(std::string(equation) + " / " + compound.Name);
            NewEquation(equation);
            Key(Qt::Key_A, Qt::ControlModifier);
            const std::string before = SizeState(Doc());
            const std::string contentBefore = ContentOf(Doc());
            compound.Run(*this);
            const std::string after = SizeState(Doc());
            const std::string contentAfter = ContentOf(Doc());
            ASSERT_NE(after, before);
            Key(Qt::Key_Z, Qt::ControlModifier);
            const std::string between = SizeState(Doc());
            const std::string contentBetween = ContentOf(Doc());
            EXPECT_NE(between, after);
            EXPECT_NE(between, before);
            Key(Qt::Key_Z, Qt::ControlModifier);
            EXPECT_EQ(SizeState(Doc()), before);
            EXPECT_EQ(ContentOf(Doc()), contentBefore);
            Key(Qt::Key_Y, Qt::ControlModifier);
            EXPECT_EQ(SizeState(Doc()), between);
            EXPECT_EQ(ContentOf(Doc()), contentBetween);
            Key(Qt::Key_Y, Qt::ControlModifier);
            EXPECT_EQ(SizeState(Doc()), after);
            EXPECT_EQ(ContentOf(Doc()), contentAfter);
        }
    }
}

// The characters of the top row with their style: "f" function, "v" variable, "-" any other.
std::string Styles(CQuintalexDoc* doc) {
    std::string out;
    for (const ceq* n = doc->Engine()->GetRoot()->firstChild; n != nullptr; n = n->next) {
        if (n->kind == ceq::kChar && n->subtype == 0) {
            out += n->style == 1 ? 'f' : n->style == 2 ? 'v' : '-';
        }
    }
    return out;
}

// A function name after a size or face change is a function name again in every file that carries the equation,
// apart from the letter after it; the second save writes what the first did.
TEST_F(SavedSizesStylesTest, FunctionNamesComeBackAsFunctionNamesFromEveryFile) {
    Start();
    const Command changes[] = {
        {"Other Size 13.5", [](SavedSizesStylesTest& t) { t.OtherSize("13.5"); }},
        {"24 pt", [](SavedSizesStylesTest& t) { t.Menu(32871); }},
        {"Subscript", [](SavedSizesStylesTest& t) { t.Menu(32785); }},
        {"Symbol", [](SavedSizesStylesTest& t) { t.Menu(32787); }},
        {"Bold", [](SavedSizesStylesTest& t) { t.Menu(32799); }},
    };
    int n = 0;
    for (const Command& change : changes) {
        for (const char* kind : {".qxf", ".eps", ".pdf", ".svg", ".png"}) {
            SCOPED_TRACE(std::string(change.Name) + " " + kind);
            const std::string name = "f" + std::to_string(++n) + kind;
            NewEquation("typed:sin t+cos x");
            Key(Qt::Key_A, Qt::ControlModifier);
            change.Run(*this);
            EXPECT_EQ(Styles(Doc()), "fffvfffv");
            const std::string before = Content(QxfOf(Doc()));
            EXPECT_EQ(before.find("(sint)"), std::string::npos) << before;
            CQuintalexDoc* source = Doc();
            if (std::string(kind) == ".pdf") {
                ASSERT_TRUE(source->WriteFileKind(27, QPath(name)));
            } else {
                ASSERT_TRUE(SaveAs(name));
            }
            CQuintalexDoc* opened = app_->OpenDocumentFile(QPath(name));
            ASSERT_NE(opened, nullptr);
            ASSERT_NE(opened, source);
            EXPECT_EQ(Styles(opened), "fffvfffv");
            EXPECT_EQ(Content(QxfOf(opened)), before);
            opened->OnCloseDocument();
            source->SetModifiedFlag(false);
            source->OnCloseDocument();
        }
    }
    EXPECT_TRUE(TakeMessages().empty());
}

// Spaces set in a script's size keep it in the file: the reopened equation is as wide as the saved one.
TEST_F(SavedSizesStylesTest, SpacesKeepTheSizeTheyAreDrawnAt) {
    Start();
    for (const uint32_t size : {32785u, 32786u, 32787u}) {
        SCOPED_TRACE(size);
        NewEquation("$a\\,b\\;c\\quad d$");
        Key(Qt::Key_A, Qt::ControlModifier);
        Menu(size);
        ceqn_editor* e = Doc()->Engine();
        ASSERT_TRUE(e->DoViewRate(300));
        const int32_t width = e->GetRoot()->box.Width();
        const std::string name = "spaces" + std::to_string(size) + ".qxf";
        ASSERT_TRUE(SaveAs(name));
        const std::string saved = ReadFile(Path(name));
        EXPECT_NE(saved.find("\\SP[,," + std::to_string(size - 32784) + ",,,,,,,](9)"), std::string::npos) << Content(saved);
        CQuintalexDoc* opened = app_->OpenDocumentFile(QPath(name));
        ASSERT_NE(opened, nullptr);
        ASSERT_TRUE(opened->Engine()->DoViewRate(300));
        EXPECT_EQ(opened->Engine()->GetRoot()->box.Width(), width);
        EXPECT_EQ(Content(QxfOf(opened)), Content(saved));
    }
}

// A size asked for a group reaches its big operator and integral signs, as TeX sets them, and the file keeps it.
TEST_F(SavedSizesStylesTest, AGroupsSizeReachesItsSigns) {
    Start();
    const struct {
        const char* Plain;
        const char* Sized;
        uint32_t Kind;
    } cases[] = {
        {"$\\sum_{i=1}^n i$", "${\\Large \\sum_{i=1}^n i}$", ceq::kLargeOp},
        {"$\\sum_{i=1}^n i$", "${\\huge \\sum_{i=1}^n i}$", ceq::kLargeOp},
        {"$\\prod_{i} x_i$", "$a{\\Large \\prod_{i} x_i}$", ceq::kLargeOp},
        {"<math><munderover><mo>&#x2211;</mo><mi>i</mi><mi>n</mi></munderover><mi>i</mi></math>",
         "<math><mstyle mathsize=\"20pt\"><munderover><mo>&#x2211;</mo><mi>i</mi><mi>n</mi></munderover>"
         "<mi>i</mi></mstyle></math>",
         ceq::kLargeOp},
        {"$\\int_0^1 f$", "${\\Large \\int_0^1 f}$", ceq::kIntegral},
        {"$\\oint_C g$", "$a{\\huge \\oint_C g}$", ceq::kIntegral},
        {"<math><msubsup><mo>&#x222B;</mo><mn>0</mn><mn>1</mn></msubsup><mi>f</mi></math>",
         "<math><mstyle mathsize=\"20pt\"><msubsup><mo>&#x222B;</mo><mn>0</mn><mn>1</mn></msubsup>"
         "<mi>f</mi></mstyle></math>",
         ceq::kIntegral},
    };
    const auto sign = FirstOfKind;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Sized);
        NewEquation(c.Plain);
        const ceq* plain = sign(Doc(), c.Kind);
        ASSERT_NE(plain, nullptr);
        const int32_t plainHeight = plain->box.Height();
        NewEquation(c.Sized);
        const ceq* sized = sign(Doc(), c.Kind);
        ASSERT_NE(sized, nullptr);
        EXPECT_GT(sized->box.Height(), plainHeight) << ContentOf(Doc());
        EXPECT_EQ(ReopenedHeight(std::string("sign") + std::to_string(&c - cases) + ".qxf", c.Kind),
                  sized->box.Height());
    }
}

// Size > Other Size draws the big operator and integral signs of the selection at the size asked, and the file
// keeps it.
TEST_F(SavedSizesStylesTest, OtherSizeReachesOperatorAndIntegralSigns) {
    Start();
    const struct {
        const char* Equation;
        uint32_t Kind;
    } cases[] = {
        {"$$\\int_0^1 f\\,dx$$", ceq::kIntegral},
        {"$$\\oint_C g$$", ceq::kIntegral},
        {"$$\\sum_{k=1}^{n}k^2$$", ceq::kLargeOp},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Equation);
        NewEquation(c.Equation);
        const ceq* plain = FirstOfKind(Doc(), c.Kind);
        ASSERT_NE(plain, nullptr);
        const int32_t plainHeight = plain->box.Height();
        Key(Qt::Key_A, Qt::ControlModifier);
        OtherSize("30");
        const ceq* sized = FirstOfKind(Doc(), c.Kind);
        ASSERT_NE(sized, nullptr);
        EXPECT_GT(sized->box.Height(), plainHeight);
        EXPECT_EQ(ReopenedHeight(std::string("other") + std::to_string(&c - cases) + ".qxf", c.Kind),
                  sized->box.Height());
    }
}

}  // namespace
}  // namespace QX_TEST_FILE
}  // namespace apptest
