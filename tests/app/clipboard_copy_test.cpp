// Copy, Cut and Copy As through the window system's clipboard, and the drag of an equation: the flavours each
// mask places, read back from the offscreen clipboard and from a recording drag.
#include "app_fixture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMessageBox>
#include <QMimeData>

#include <algorithm>
#include <functional>
#include <span>

#include "app/clipboard_flavours.h"
#include "app/equation_clipboard.h"
#include "app/file_kinds.h"
#include "app/framework/qt_platform.h"
#include "app/framework/drag_source.h"
#include "editing/caction_copy.h"
#include "exchange/equation_metafile.h"
#include "exchange/picture_carriers.h"
#include "exchange/qxf_text.h"
#include "foundation/qxzip.h"
#include "platform/canvas/cairo_canvas.h"
#include "platform/clipboard.h"
#include "platform/codepage.h"
#include "platform/clipboard_formats.h"
#include "platform/import_export_options.h"
#include "support/run_tool.h"
#include "support/xml_sweep.h"

namespace apptest {
namespace QX_TEST_FILE {
namespace {

mystring M(const std::string& s) {
    mystring m;
    m.Assign(s.data(), s.size());
    return m;
}

QString Q(std::string_view s) { return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size())); }

QStringList ClipboardFormats() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data != nullptr ? data->formats() : QStringList();
}

QByteArray ClipboardData(std::string_view mime) {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data != nullptr ? data->data(Q(mime)) : QByteArray();
}

std::string ClipboardText() { return ClipboardData(kMimeClipboardText).toStdString(); }

// The QXF text a PNG's carrier holds, decompressed.
std::string QxfInPng(const std::string& path) {
    std::string payload;
    if (!ReadPngEquation(path, payload)) {
        return {};
    }
    const std::vector<uint8_t> packed = DecodeQXFData(payload);
    size_t length = 0;
    qxzip_holder* text = qxzip_decompress(packed.data(), packed.size(), &length);
    if (text == nullptr || length < 10) {
        qxzip_free(text);
        return {};
    }
    std::string out(reinterpret_cast<const char*>(text->data), length - 10);
    qxzip_free(text);
    return out;
}

class ClipboardCopyTest : public AppTest {
protected:
    void SetOption(const char* key, int32_t value) {
        // The application's options record answers for its keys once loaded.
        ImpExpOptionValues values = app_->ImportExportOptions().GetValues();
        CImportExportOptions scratch;
        scratch.SetValues(values);
        AppProfile().WriteInt("ImpExpOptions", key, value);
        scratch.Load(AppProfile());
        app_->ImportExportOptions().SetValues(scratch.GetValues());
    }
    // Types an equation and gives its whole QXF text.
    mystring Equation(const char* keys) {
        Keys(keys);
        const std::string qxf = QxfOf(Doc());
        return M(qxf);
    }
};

TEST_F(ClipboardCopyTest, EachMaskPlacesItsFlavours) {
    Start();
    const mystring qxf = Equation("x+1");
    const QString own = Q(kMimeQuintalex);

    // A PNG alone, carrying the copied equation and passing pngcheck.
    QGuiApplication::clipboard()->clear();
    ASSERT_TRUE(CopyEquationToClipboard(qxf, kClipPng));
    EXPECT_EQ(ClipboardFormats(), QStringList{Q(kMimePng)});
    const std::string png = Path("copied.png");
    WriteFile(png, ClipboardData(kMimePng).toStdString());
    EXPECT_TRUE(std::system(("pngcheck -q '" + png + "' > /dev/null 2>&1").c_str()) == 0);
    EXPECT_EQ(QxfInPng(png), std::string(qxf.c_str(), qxf.GetLength()));

    // The embedding bits place nothing of their own and do not fail the copy.
    ASSERT_TRUE(CopyEquationToClipboard(qxf, 0xFF));
    EXPECT_EQ(ClipboardFormats(), QStringList{own});
    EXPECT_EQ(ClipboardData(kMimeQuintalex).toStdString(), std::string(qxf.c_str(), qxf.GetLength()));

    // The default options: the program's type, the two vector pictures, the bitmap and a plain PNG.
    ASSERT_TRUE(CopyEquationToClipboard(qxf, CopyFlavourMask()));
    EXPECT_EQ(ClipboardFormats(),
              (QStringList{own, Q(kMimePng), Q(kMimeClipboardBmp), Q(kMimeClipboardEmf), Q(kMimeClipboardSvg)}));
    EXPECT_TRUE(ClipboardData(kMimeClipboardBmp).startsWith("BM"));
    EXPECT_TRUE(ClipboardData(kMimePng).startsWith("\x89PNG"));
    EXPECT_TRUE(ClipboardData(kMimeClipboardSvg).contains("<svg"));
    EXPECT_EQ(ClipboardData(kMimeClipboardEmf).mid(40, 4), QByteArray(" EMF"));

    // The wrapped LaTeX of the fourth kind.
    ASSERT_TRUE(CopyEquationToClipboard(qxf, 0x1000F0));
    const std::string wrapped = ClipboardText();
    EXPECT_EQ(wrapped.rfind("[math]\n", 0), 0u) << wrapped;
    ASSERT_GE(wrapped.size(), 7u);
    EXPECT_EQ(wrapped.substr(wrapped.size() - 7), "[/math]") << wrapped;
    EXPECT_NE(wrapped.find("x+1"), std::string::npos) << wrapped;

    // Programs that paste plain text (terminals, xclip) find it under X's own names too, as Qt's own text
    // placement offers it.
    for (const std::string_view name : {kMimeText, kMimeClipboardUtf8String, kMimeClipboardString}) {
        EXPECT_EQ(ClipboardData(name).toStdString(), wrapped) << name;
    }
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), wrapped);
    EXPECT_EQ(Latin1OfUtf8("a\xC3\xA9\xE2\x88\x91"), "a\xE9?");

    // MathML and LaTeX together leave the LaTeX, and no MathML flavour.
    ASSERT_TRUE(CopyEquationToClipboard(qxf, kClipQxf | kClipMathML | kClipLatex));
    EXPECT_FALSE(ClipboardFormats().contains(Q(kMimeMathML)));
    EXPECT_EQ(ClipboardText().find("<math"), std::string::npos) << ClipboardText();
    EXPECT_NE(ClipboardText().find("x"), std::string::npos);

    // MathML alone is also offered as MathML and HTML.
    ASSERT_TRUE(CopyEquationToClipboard(qxf, kClipQxf | kClipMathML));
    EXPECT_TRUE(ClipboardFormats().contains(Q(kMimeMathML)));
    EXPECT_TRUE(ClipboardFormats().contains(Q(kMimeClipboardHtml)));
    EXPECT_NE(ClipboardText().find("<mi>x</mi>"), std::string::npos) << ClipboardText();
    const std::vector<std::string> messages = TakeMessages();
    EXPECT_TRUE(messages.empty()) << messages.front();
}

TEST_F(ClipboardCopyTest, ConverterOptionsFollowTheCopy) {
    Start();
    const mystring qxf = Equation("x");
    const std::string creator = "Quintalex Solo Win v8.42, MathML 2.0 converter, 2024.3.5 14:07";

    ASSERT_TRUE(CopyEquationToClipboard(qxf, kClipQxf | kClipMathML));
    EXPECT_NE(ClipboardText().find(creator), std::string::npos) << ClipboardText();
    SetOption("MathMLImpUseMathBlockForMSWord", 1);
    ASSERT_TRUE(CopyEquationToClipboard(qxf, kClipQxf | kClipMathML));
    EXPECT_EQ(ClipboardText().find("Quintalex Solo Win"), std::string::npos) << ClipboardText();

    // MediaWiki takes no packages, whatever the option says.
    SetOption("LaTeXExpPackages", 0);
    ASSERT_TRUE(CopyEquationToClipboard(qxf, kClipQxf | kClipWikiTex));
    const std::string none = ClipboardText();
    SetOption("LaTeXExpPackages", 0x3FE);
    ASSERT_TRUE(CopyEquationToClipboard(qxf, kClipQxf | kClipWikiTex));
    EXPECT_EQ(ClipboardText(), none);
}

// Copy as LaTeX or as "Plain TeX" opens the window's message only for what the text changes or loses, and the
// message says what the construct became; a text that keeps everything as drawn shows none.
TEST_F(ClipboardCopyTest, TexCopiesTellWhatTheTextChanged) {
    Start();
    const mystring typed = Equation("x");
    const std::string document(typed.c_str(), typed.GetLength());
    const size_t x = document.find("\\C(x)");
    ASSERT_NE(x, std::string::npos) << document;
    const struct {
        const char* Content;  // in place of the typed x
        uint32_t Mask;
        const char* Text;     // a piece of the copied text
        const char* Message;  // the message shown, "" for none
    } cases[] = {
        {"\\C(x)", kClipQxf | kClipLatex, "x", ""},
        // The whole document loads the package of the commands it writes, and tells nothing; a formula alone (the
        // bare text) names the package.
        {"\\C(x)\\S(200)\\C(0)", kClipQxf | kClipLatex, "\\usepackage{amssymb}\n\\begin{document}\n", ""},
        {"\\C(x)\\S(200)\\C(0)", kClipQxf | kClipLatexKind4, "x\\geqslant",
         "For better output : \xE2\xA9\xBE is written \\geqslant  Please use AMS-Latex,MnSymbol.\n"},
        {"\\C[,,,33,,,,1,0,](E)\\C([X])\\C[,,,33,,,,1,0,](E)\\C([Y])", kClipQxf | kClipLatex, "\\mathbb{E}", ""},
        // One notice a cause, even where the sign stands twice: the double-struck E of an expectation.
        {"\\C[,,,33,,,,1,0,](E)\\C([X])\\C[,,,33,,,,1,0,](E)\\C([Y])", kClipQxf | kClipLatexKind4, "\\mathbb{E}",
         "For better output : \xF0\x9D\x94\xBC is written \\mathbb{E}  Please use AMS-Latex,txfonts,pxfonts.\n"},
        {"\\C(x)\\S(200)\\C(0)", kClipQxf | kClipAmsLatex, "x\\geqslant", ""},
        {"\\T(46){\\B{\\C(ab)}\\V(19)}", kClipQxf | kClipAmsLatex, "\\overset{\\frown}{ab}",
         "For better output : over parentheses is written \\frown over it\n"},
        {"\\C(a)\\T(41){\\B{\\C(uv)}\\V(30)}\\C(b)", kClipQxf | kClipLatex, "\\longrightarrow",
         "For better output : long arrow is written \\longrightarrow with its text under it  Please use AMS-Latex.\n"},
        // "Plain TeX": a sign plain TeX has no word for, and a character above the code page.
        {"\\C(x)\\S(378)\\C(1)", kClipQxf | kClipTexDialect, "x+1", ""},
        {"\\C(x)\\S(200)\\C(0)", kClipQxf | kClipTexDialect, "x%@sign \\geqslant\n\\geq",
         "For better output : \\geqslant is written \\geq\n"},
        {"\\u(8874)", kClipQxf | kClipTexDialect, "%@code 22AA\n\\mathord{\\hbox{\\tt U+22AA}}",
         "For better output : \xE2\x8A\xAA (U+22AA) is written \\hbox{\\tt U+22AA}\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Content);
        const std::string qxf = document.substr(0, x) + c.Content + document.substr(x + 5);
        ASSERT_TRUE(CopyEquationToClipboard(M(qxf), c.Mask));
        EXPECT_NE(ClipboardText().find(c.Text), std::string::npos) << ClipboardText();
        const std::vector<std::string> messages = TakeMessages();
        if (*c.Message == '\0') {
            EXPECT_TRUE(messages.empty()) << messages.front();
        } else {
            EXPECT_EQ(messages, std::vector<std::string>{c.Message});
        }
    }
}

// The copy's notice box shows each sign as the copied text writes it, also a sign code page 1252 lacks: LaTeX
// pasted into the window and copied as LaTeX by Ctrl+C, with the window's own message boxes.
TEST_F(ClipboardCopyTest, TheCopysNoticeBoxShowsTheSignsAsTheCopiedTextWritesThem) {
    Start();
    SetOption("ClipboardText", 1);
    SetOption("ClipboardTextIdx", 3);  // LaTeX
    // A formula alone, whose notice names the package each sign needs (a whole document loads it and says nothing).
    SetOption("LaTeXExpDocumentClass", 0);
    QtMessageSink screen;
    ScopedMessageSink onScreen(screen);
    const struct {
        const char* Latex;
        const char* Sign;  // UTF-8
    } cases[] = {
        {"\\mathbb{E}[X]", "\xF0\x9D\x94\xBC"},
        {"a\\curvearrowright b", "\xE2\x86\xB7"},
        {"\\eth", "\xC3\xB0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Latex);
        app_->Router().Execute(57600);  // a new document
        QGuiApplication::clipboard()->setText(QString::fromLatin1(c.Latex));
        Key(Qt::Key_V, Qt::ControlModifier);
        Key(Qt::Key_A, Qt::ControlModifier);
        ScriptedModalRunner runner;
        QString shown;
        runner.Queue([&shown](QDialog& d) {
            auto* box = qobject_cast<QMessageBox*>(&d);
            EXPECT_NE(box, nullptr) << d.metaObject()->className();
            if (box != nullptr) {
                EXPECT_TRUE(box->isVisible());
                shown = box->text();
            }
            return static_cast<int>(QMessageBox::Ok);
        });
        Key(Qt::Key_C, Qt::ControlModifier);
        ASSERT_EQ(runner.shown.size(), 1u) << "one notice box";
        const QString sign = QString::fromUtf8(c.Sign);
        EXPECT_TRUE(shown.contains(sign)) << shown.toStdString();
        // Not its UTF-8 bytes read as code page 1252 ("\u00C3\u00B0" for the eth).
        EXPECT_FALSE(shown.contains(QString::fromStdString(Cp1252TextToUtf8(c.Sign)))) << shown.toStdString();
        // The copied text's comment says the same sentence.
        const QString copied = QString::fromUtf8(ClipboardText());
        const QString sentence = shown.section(QLatin1Char('\n'), 0, 0).section(QStringLiteral(" : "), 1);
        EXPECT_FALSE(sentence.isEmpty()) << shown.toStdString();
        EXPECT_TRUE(copied.contains(sentence)) << copied.toStdString() << "\n" << shown.toStdString();
    }
}

// LaTeX pasted into the window, copied with the MathML text flavour (and the SVG picture beside it) and saved as
// MathML and SVG: every text reads in xmllint, and an ampersand in an alphabet is an escaped ampersand.
TEST_F(ClipboardCopyTest, PastedAlphabetsCopyAndSaveAsWellFormedXml) {
    Start();
    SetOption("ClipboardText", 1);
    SetOption("ClipboardTextIdx", 1);
    SetOption("MathMLExpQXFAnno", 1);
    SetOption("MathMLExpTeXAnno", 1);
    const struct {
        const char* Latex;
        const char* Token;  // in the MathML copied; empty: not checked
    } cases[] = {
        {"\\mathsf{\\&}", "<mi mathvariant=\"sans-serif\">&amp;</mi>"},
        {"\\mathcal{\\&}", "<mi mathvariant=\"script\">&amp;</mi>"},
        {"\\texttt{R\\&D}", "<mi mathvariant=\"monospace\">&amp;</mi>"},
        {testtools::kXmlSweepTemplates, ""},
    };
    testtools::ScratchFolder scratch("qx_window_xml_");
    std::vector<std::string> files;
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].Latex);
        app_->Router().Execute(57600);  // a new document
        QGuiApplication::clipboard()->setText(QString::fromLatin1(cases[i].Latex));
        Key(Qt::Key_V, Qt::ControlModifier);
        Key(Qt::Key_A, Qt::ControlModifier);
        Key(Qt::Key_C, Qt::ControlModifier);
        EXPECT_TRUE(TakeMessages().empty());
        const std::string mathml = ClipboardData(kMimeMathML).toStdString();
        EXPECT_NE(mathml.find(cases[i].Token), std::string::npos) << mathml;
        const std::string name = "eq" + std::to_string(i);
        files.push_back(scratch.Write(name + "_copied.mml", mathml));
        files.push_back(scratch.Write(name + "_copied.svg", ClipboardData(kMimeClipboardSvg).toStdString()));
        for (const auto& [kind, extension] : {std::pair{kSaveKindMathML, ".mml"}, std::pair{7, ".svg"}}) {
            const std::string path = (scratch.Path() / (name + "_saved" + extension)).string();
            ASSERT_TRUE(Doc()->WriteCopy(kind, QString::fromStdString(path)));
            files.push_back(path);
        }
    }
    EXPECT_EQ(testtools::XmllintErrors(scratch, files), "");
}

// The pictures LibreOffice Writer takes (the PNG, else the BMP; it pastes none of the metafile and SVG flavours)
// are drawn for print: 300 pixels an inch as their headers say, so that they have the size of the copy rate's
// picture (a point a pixel) and 300/72 times its pixels; the PNG still carries the equation. Copied with Ctrl+C and
// with the default options' flavours, at two copy rates.
TEST_F(ClipboardCopyTest, ThePicturesAreDrawnForPrint) {
    Start();
    const mystring qxf = Equation("x+1");
    const auto u32 = [](const QByteArray& b, qsizetype at, bool bigEndian) {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) {
            v = v << 8 | static_cast<uint32_t>(static_cast<uint8_t>(b[at + (bigEndian ? i : 3 - i)]));
        }
        return v;
    };
    for (const int rate : {100, 200}) {
        SCOPED_TRACE(rate);
        AppProfile().WriteInt("QXSetting", "CopyRate", rate);
        ASSERT_EQ(GetCopyRate(), rate);
        // The copy rate's picture.
        std::unique_ptr<EquationSnapshot> snapshot =
            EquationSnapshot::Read(std::string_view(qxf.c_str(), qxf.GetLength()), static_cast<uint32_t>(rate));
        ASSERT_NE(snapshot, nullptr);
        CairoCanvas screen;
        ASSERT_TRUE(MakeEquationBitmap(&snapshot->Engine(), snapshot->Root(), static_cast<uint32_t>(rate), screen));

        for (const bool carrier : {false, true}) {
            SCOPED_TRACE(carrier ? "the PNG carrying the equation" : "the plain PNG");
            QGuiApplication::clipboard()->clear();
            if (carrier) {
                Key(Qt::Key_A, Qt::ControlModifier);
                Key(Qt::Key_C, Qt::ControlModifier);
                EXPECT_TRUE(TakeMessages().empty());
                const std::string path = Path("copied.png");
                WriteFile(path, ClipboardData(kMimePng).toStdString());
                EXPECT_FALSE(QxfInPng(path).empty()) << "the equation the PNG carries";
            } else {
                ASSERT_TRUE(CopyEquationToClipboard(qxf, CopyFlavourMask()));
            }
            const QByteArray bmp = ClipboardData(kMimeClipboardBmp);
            ASSERT_GE(bmp.size(), 54);
            ASSERT_TRUE(bmp.startsWith("BM"));
            EXPECT_EQ(u32(bmp, 14 + 24, false), 11811u) << "pixels per meter across";
            EXPECT_EQ(u32(bmp, 14 + 28, false), 11811u) << "pixels per meter down";
            const QByteArray png = ClipboardData(kMimePng);
            const qsizetype phys = png.indexOf("pHYs");
            ASSERT_GT(phys, 0);
            EXPECT_EQ(png.indexOf("pHYs", phys + 4), -1) << "one pHYs chunk";
            EXPECT_EQ(u32(png, phys + 4, true), 11811u);
            EXPECT_EQ(u32(png, phys + 8, true), 11811u);
            EXPECT_EQ(png[phys + 12], '\x01') << "per metre";
            QImage print[2];
            ASSERT_TRUE(print[0].loadFromData(bmp, "BMP"));
            ASSERT_TRUE(print[1].loadFromData(png, "PNG")) << "the chunk's check sum holds";
            for (const QImage& image : print) {
                EXPECT_EQ(image.size(), print[0].size());
                // Both are bounded by their ink, each measured at its own size: the copy rate's picture, a few
                // pixels tall at 100 %, may round a pixel either way at each edge.
                const double scale = 300.0 / 72.0;
                EXPECT_NEAR(image.width(), screen.Width() * scale, std::max(0.06 * image.width(), 2 * scale));
                EXPECT_NEAR(image.height(), screen.Height() * scale, std::max(0.06 * image.height(), 2 * scale));
                EXPECT_EQ(image.dotsPerMeterX(), 11811);
                bool ink = false;
                for (int y = 0; y < image.height() && !ink; ++y) {
                    for (int x = 0; x < image.width() && !ink; ++x) {
                        ink = qAlpha(image.pixel(x, y)) > 192 && qGray(image.pixel(x, y)) < 64;
                    }
                }
                EXPECT_TRUE(ink);
            }
        }
    }
}

// Copied as MathML with Ctrl+C, the MathML type holds the bare math element, which xmllint reads as one "math"
// element and which pastes back as the same equation; the page the options ask for (MathMLExpHTMLHeader, on by
// default) goes to the HTML type and the text only, and without it the HTML type holds the math element too.
TEST_F(ClipboardCopyTest, TheMathMLTypeHoldsTheMathElementAndThePageGoesWhereTheOptionsAskForIt) {
    Start();
    SetOption("ClipboardText", 1);
    SetOption("ClipboardTextIdx", 1);  // MathML
    testtools::ScratchFolder scratch("qx_window_mathml_");
    const auto copy = [this](const char* latex) {
        app_->Router().Execute(57600);  // a new document
        QGuiApplication::clipboard()->setText(QString::fromLatin1(latex));
        Key(Qt::Key_V, Qt::ControlModifier);
        const std::string pasted = ContentOf(Doc());
        Key(Qt::Key_A, Qt::ControlModifier);
        Key(Qt::Key_C, Qt::ControlModifier);
        EXPECT_TRUE(TakeMessages().empty());
        return pasted;
    };
    const auto isPage = [](const std::string& text) {
        return text.find("<!DOCTYPE") != std::string::npos || text.find("<script") != std::string::npos ||
               text.find("<html") != std::string::npos;
    };
    const char* const formulas[] = {"\\prod\\left(1+\\frac{1}{i^2}\\right)",
                                    "\\hat{x}+\\begin{pmatrix}a&b\\end{pmatrix}"};
    for (const int header : {1, 0}) {
        SetOption("MathMLExpHTMLHeader", header);
        for (const char* formula : formulas) {
            SCOPED_TRACE(std::string(formula) + (header == 1 ? " with the page" : " without the page"));
            const std::string pasted = copy(formula);
            const std::string mathml = ClipboardData(kMimeMathML).toStdString();
            EXPECT_EQ(mathml.rfind("<math ", 0), 0u) << mathml;
            ASSERT_GE(mathml.size(), 7u);
            EXPECT_EQ(mathml.substr(mathml.size() - 7), "</math>") << mathml;
            EXPECT_FALSE(isPage(mathml)) << mathml;
            EXPECT_EQ(mathml.find("<!--"), std::string::npos) << mathml;
            // The annotation the options ask for travels inside the element.
            EXPECT_NE(mathml.find("<annotation encoding=\"Quintalex\">"), std::string::npos) << mathml;
            const std::string file = scratch.Write("copied.mml", mathml);
            const testtools::ToolResult root = scratch.Run({"xmllint", "--xpath", "name(/*)", file});
            EXPECT_EQ(root.Exit, 0) << root.Output;
            EXPECT_EQ(root.Output, "math\n") << root.Output;

            const std::string html = ClipboardData(kMimeClipboardHtml).toStdString();
            EXPECT_EQ(isPage(html), header == 1) << html;
            EXPECT_EQ(html, ClipboardText());
            EXPECT_NE(html.find(mathml.substr(mathml.find("<semantics"))), std::string::npos) << html;

            // The MathML type alone pastes back as the equation copied.
            app_->Router().Execute(57600);
            QGuiApplication::clipboard()->setText(QString::fromUtf8(mathml.c_str()));
            Key(Qt::Key_V, Qt::ControlModifier);
            EXPECT_EQ(ContentOf(Doc()), pasted) << mathml;
            TakeMessages();
        }
    }
    // Without the annotation the element holds the formula alone.
    SetOption("MathMLExpQXFAnno", 0);
    Key(Qt::Key_A, Qt::ControlModifier);
    Key(Qt::Key_C, Qt::ControlModifier);
    const std::string bare = ClipboardData(kMimeMathML).toStdString();
    EXPECT_EQ(bare.find("annotation"), std::string::npos) << bare;
    EXPECT_EQ(bare.find("mfenced"), std::string::npos) << bare;
    EXPECT_NE(bare.find("<mo fence=\"true\" form=\"prefix\" stretchy=\"true\">(</mo>"), std::string::npos) << bare;
}

// Records the open document's QXF text at every message box.
class WatchingSink final : public MessageSink {
public:
    explicit WatchingSink(std::function<std::string()> watch) : watch_(std::move(watch)) {}
    int Ask(std::string_view text, MessageButtons) override {
        shown.emplace_back(text);
        seen.push_back(watch_());
        return 1;
    }
    void Beep(uint32_t) override {}
    void Log(std::string_view) override {}
    std::vector<std::string> shown;
    std::vector<std::string> seen;

private:
    std::function<std::string()> watch_;
};

TEST_F(ClipboardCopyTest, ACopyLeavesTheOpenDocumentAloneAndNeedsNone) {
    Start();
    Keys("y");
    // A long equation copied for Google Docs: the note on its length shows while the copy runs.
    std::string keys;
    for (int i = 0; i < 120; ++i) {
        keys += "a+";
    }
    keys += "b";
    std::string longQxf;
    {
        // The long equation is typed into the document, taken as text and undone again.
        Keys(keys.c_str());
        longQxf = QxfOf(Doc());
        Key(Qt::Key_Z, Qt::ControlModifier);
    }
    const std::string docText = QxfOf(Doc());
    WatchingSink sink([this] { return QxfOf(Doc()); });
    {
        ScopedMessageSink scope(sink);
        EXPECT_TRUE(CopyEquationToClipboard(M(longQxf),
                                            kClipQxf | kClipTexDialect | kClipLatexWrap));
    }
    ASSERT_EQ(sink.shown.size(), 1u);
    EXPECT_EQ(sink.shown[0].rfind("The length of TeX expression in the Clipboard is longer than 200 bytes.", 0), 0u);
    EXPECT_EQ(sink.seen[0], docText);
    EXPECT_EQ(QxfOf(Doc()), docText);
    EXPECT_GE(ClipboardText().size(), 200u);

    // No document at all: the clipboard still takes the equation.
    app_.reset();
    QCoreApplication::processEvents();
    ASSERT_EQ(GetActiveQuintalexDoc(), nullptr);
    QtEquationClipboard clipboard;
    QGuiApplication::clipboard()->clear();
    EXPECT_TRUE(clipboard.CopyEquation(M(longQxf),
                                       kClipQxf | kClipMetafile | kClipBitmap | kClipPng));
    EXPECT_EQ(ClipboardFormats().size(), 5);
}

TEST_F(ClipboardCopyTest, ADragCarriesItsOwnDataAndLeavesTheClipboard) {
    Start();
    const mystring qxf = Equation("z");
    QGuiApplication::clipboard()->setText("keep");
    RecordingDragSource drags;
    drags.result = Qt::CopyAction;
    EquationDragFlag = true;
    EXPECT_EQ(BeginEquationDrag(qxf, 0xFF), Qt::CopyAction);
    EquationDragFlag = false;
    ASSERT_EQ(drags.drags.size(), 1u);
    EXPECT_EQ(drags.drags[0].Data(Q(kMimeQuintalex)).toStdString(), std::string(qxf.c_str(), qxf.GetLength()));
    EXPECT_EQ(drags.drags[0].allowed, Qt::CopyAction | Qt::MoveAction | Qt::LinkAction);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString("keep"));

    // Text that holds no equation: the message, and no drag.
    EXPECT_EQ(BeginEquationDrag(mystring("not an equation"), 0xFF), Qt::IgnoreAction);
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Could not register Quintalex equation to the Clipboard."});
    EXPECT_EQ(drags.drags.size(), 1u);
    // Nothing at all for an empty text.
    EXPECT_EQ(BeginEquationDrag(mystring(""), 0xFF), Qt::IgnoreAction);
    EXPECT_TRUE(TakeMessages().empty());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString("keep"));
}

}  // namespace
}  // namespace QX_TEST_FILE
}  // namespace apptest

namespace apptest {
namespace QX_TEST_FILE {
namespace {

// Formulas pasted with Ctrl+V and copied with Ctrl+C as a whole LaTeX or AMS-LaTeX document: pdflatex compiles the
// copy as written (its preamble loads what the body uses), and the copy pasted back is the same equation.
TEST_F(ClipboardCopyTest, WholeDocumentsCompileAsWrittenAndPasteBack) {
    Start();
    const testtools::ScratchFolder tools("qx_document_copy_");
    const char* const formulas[] = {
        "\\left\\{x\\in\\mathbb{R} : x^{2}<2\\right\\}",
        "a\\geqslant b\\Box c\\ltimes d\\therefore e\\blacktriangleright f",
        "\\ulcorner x\\lrcorner+\\lmoustache x\\rmoustache+\\arrowvert+\\maltese+\\iiiint f",
    };
    SetOption("ClipboardText", 1);
    for (const int index : {3, 2}) {  // LaTeX, AMS-LaTeX
        SetOption("ClipboardTextIdx", index);
        for (const char* formula : formulas) {
            SCOPED_TRACE(formula);
            app_->Router().Execute(57600);
            QGuiApplication::clipboard()->setText(QString::fromLatin1(formula));
            Key(Qt::Key_V, Qt::ControlModifier);
            const std::string pasted = ContentOf(Doc());
            Key(Qt::Key_A, Qt::ControlModifier);
            Key(Qt::Key_C, Qt::ControlModifier);
            const std::string copy = ClipboardText();
            EXPECT_TRUE(TakeMessages().empty()) << copy;
            ASSERT_EQ(copy.rfind("\\documentclass", 0), 0u) << copy;
            const std::string file = tools.Write("copy.tex", copy);
            const testtools::ToolResult run = tools.Run({"pdflatex", "-interaction=nonstopmode", "-halt-on-error",
                                                         "-output-directory=" + tools.Path().string(), file});
            EXPECT_EQ(run.Exit, 0) << copy << run.Output;
            app_->Router().Execute(57600);
            QGuiApplication::clipboard()->setText(QString::fromUtf8(copy.c_str()));
            Key(Qt::Key_V, Qt::ControlModifier);
            EXPECT_EQ(ContentOf(Doc()), pasted) << copy;
            TakeMessages();
        }
    }
}

}  // namespace
}  // namespace QX_TEST_FILE
}  // namespace apptest
