// Save Copy As through its own dialog, the text files (MathML, LaTeX, the TeX dialect, AsciiMath, speech text)
// written and opened again, and files of several equations opened one window each, with the question before many
// and the limit on windows.
#include "app_fixture.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "app/file_dialogs.h"
#include "app/file_kinds.h"
#include "app/framework/modal_runner.h"
#include "app/text_exports.h"
#include "platform/codepage.h"
#include "platform/import_export_options.h"
#include "support/ink_compare.h"
#include "support/run_tool.h"
#include "texdialect/tex_writer.h"

namespace apptest {
namespace QX_TEST_FILE {
namespace {

class FileKindsTest : public AppTest {
protected:
    void TearDown() override {
        CQuintalexDoc::SetFileReaders(std::nullopt);
        AppTest::TearDown();
    }
    static std::string Body(const std::string& qxf) {
        const size_t at = qxf.find("\\SETTING");
        return at == std::string::npos ? qxf : qxf.substr(at);
    }
    bool SaveAs(CQuintalexDoc* doc, const std::string& name) {
        const QString path = QPath(name);
        CQuintalexDoc::SetSaveAsPrompt([path](CQuintalexDoc&) { return path; });
        return doc->DoSave(QString(), true);
    }
    size_t DocumentCount() const { return app_->GetDocManager()->AllDocuments().size(); }
    std::vector<std::string> Titles() const {
        std::vector<std::string> titles;
        for (Document* doc : app_->GetDocManager()->AllDocuments()) {
            titles.push_back(doc->GetTitle().toStdString());
        }
        return titles;
    }
};

// Save Copy As writes every kind its filters and names choose, and the document keeps its name, its kinds and its
// modified flags; the MathML and LaTeX copies open again as the same equation.
TEST_F(FileKindsTest, SaveCopyAsWritesAnyKindAndChangesNothing) {
    Start();
    CQuintalexDoc* doc = Doc();
    Keys("y=2x+1");
    ASSERT_TRUE(SaveAs(doc, "eq.qxf"));
    Keys("+z");
    ASSERT_TRUE(doc->IsModified());
    const std::string text = QxfOf(doc);
    TakeMessages();

    std::vector<std::string> filters;
    SaveCopy(8, QStringLiteral("copy"), &filters);  // SVG, the bare name taking the filter's extension
    EXPECT_EQ(filters, (std::vector<std::string>{"Quintalex file (*.qxf)", "Quintalex WMF (*.wmf)",
                                                 "Quintalex PDF (*.pdf)", "BMP file (*.bmp)", "JPEG file (*.jpg)",
                                                 "GIF file (*.gif)", "PNG file (*.png)", "SVG file (*.svg)",
                                                 "AsciiMath file (*.txt, *.amath)", "Speech Text file (*.mathtxt)",
                                                 "EPS file (*.eps)"}));
    EXPECT_NE(ReadFile(Path("copy.svg")).find("<svg"), std::string::npos);
    // A typed extension of a known kind wins over the filter, as in Save As.
    SaveCopy(7, QStringLiteral("typed.svg"));
    EXPECT_NE(ReadFile(Path("typed.svg")).find("<svg"), std::string::npos);
    SaveCopy(1, QStringLiteral("rich.eps"));
    EXPECT_EQ(ReadFile(Path("rich.eps")).substr(0, 4), "%!PS");
    EXPECT_FALSE(std::filesystem::exists(dir_ / "rich.eps.qxf"));
    SaveCopy(3, QStringLiteral("eq.pdf"));
    EXPECT_EQ(ReadFile(Path("eq.pdf")).substr(0, 5), "%PDF-");
    SaveCopy(1, QStringLiteral("eq.xml"));  // by the name: MathML
    EXPECT_NE(ReadFile(Path("eq.xml")).find("<math"), std::string::npos);
    SaveCopy(1, QStringLiteral("eq.tex"));  // AMS-LaTeX with the program's annotation
    EXPECT_NE(ReadFile(Path("eq.tex")).find("%Quintalex "), std::string::npos);
    SaveCopy(1, QStringLiteral("eq.notes"));
    EXPECT_EQ(ReadFile(Path("eq.notes.qxf")), text);
    EXPECT_TRUE(TakeMessages().empty());

    EXPECT_EQ(doc->GetTitle().toStdString(), "eq.qxf");
    EXPECT_TRUE(doc->GetPathName().endsWith(QLatin1String("eq.qxf")));
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(doc->Engine()->modified, 1);
    EXPECT_EQ(doc->LastSaveKind(), 1);
    EXPECT_EQ(CQuintalexDoc::ProcessLastSaveKind(), 1);

    // Cancel writes nothing.
    {
        ScriptedModalRunner runner;
        runner.QueueReject();
        app_->Router().Execute(32881);
        EXPECT_EQ(runner.shown.size(), 1u);
    }

    for (const char* name : {"eq.xml", "eq.tex", "eq.pdf", "rich.eps"}) {
        CQuintalexDoc* opened = app_->OpenDocumentFile(QPath(name));
        ASSERT_NE(opened, nullptr) << name;
        EXPECT_EQ(Body(QxfOf(opened)), Body(text)) << name;
        EXPECT_EQ(opened->GetTitle().toStdString(), name);
        EXPECT_FALSE(opened->IsModified());
        EXPECT_EQ(opened->LastSaveKind(), 0);
    }
    EXPECT_TRUE(TakeMessages().empty());
}

// A sum, a fraction, a root and alpha pasted as LaTeX and saved through Save Copy As as EPS: ghostscript, with no
// font of the system or of the program to fall back on, draws the file with the faces it carries and looks for none.
TEST_F(FileKindsTest, SavedEpsDrawsWithTheFacesItCarries) {
    Start();
    QGuiApplication::clipboard()->setText(QStringLiteral("\\sum_{k=1}^{n}\\frac{\\alpha}{\\sqrt{k}}"));
    Key(Qt::Key_V, Qt::ControlModifier);
    ASSERT_NE(QxfOf(Doc()).find("\\L("), std::string::npos) << QxfOf(Doc());
    TakeMessages();
    SaveCopy(11, QStringLiteral("sum.eps"));
    const std::string eps = ReadFile(Path("sum.eps"));
    ASSERT_EQ(eps.substr(0, 4), "%!PS");
    EXPECT_NE(eps.find("%%DocumentSuppliedResources: font "), std::string::npos);
    testtools::ScratchFolder tools("qx_eps_fonts_");
    const std::string png = (tools.Path() / "sum.png").string();
    const testtools::ToolResult r =
        tools.Run({"gs", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-dNOPLATFONTS", "-dEPSCrop", "-sDEVICE=pnggray", "-r144",
                   "-sOutputFile=" + png, Path("sum.eps"), "-c", "showpage"});
    EXPECT_EQ(r.Exit, 0) << r.Output;
    for (const char* word : {"Substituting", "Can't find", "Error"}) {
        EXPECT_EQ(r.Output.find(word), std::string::npos) << word << " in\n" << r.Output;
    }
    EXPECT_GT(std::filesystem::file_size(png), 200u);
    EXPECT_TRUE(TakeMessages().empty());
}

// An equation with a sum, a fraction, a root, a Greek letter and a negated two-line relation, pasted as LaTeX and
// saved through Save Copy As as SVG on a fresh installation: librsvg, with the system's fonts only (no other
// machine has the program's faces), draws it as pdftoppm draws the PDF export of the same equation, and the
// program opens the SVG again as the same equation. With the option off the glyphs are text again.
TEST_F(FileKindsTest, SavedSvgDrawsAsThePdfWithoutTheProgramsFonts) {
    AppProfile().WriteInt("QXSetting", "ExportRate", 100);  // the SVG page in points, as the PDF's
    Start();
    QGuiApplication::clipboard()->setText(
        QStringLiteral("x=\\frac{a+b}{c}+\\sum_{i=1}^{n} i^2+\\sqrt{\\alpha}+a\\ngeqq b"));
    Key(Qt::Key_V, Qt::ControlModifier);
    const std::string text = QxfOf(Doc());
    ASSERT_NE(text.find("\\L("), std::string::npos) << text;
    TakeMessages();
    SaveCopy(8, QStringLiteral("eq.svg"));
    SaveCopy(3, QStringLiteral("eq.pdf"));
    EXPECT_TRUE(TakeMessages().empty());
    const std::string svg = ReadFile(Path("eq.svg"));
    ASSERT_NE(svg.find("<svg"), std::string::npos);
    EXPECT_NE(svg.find("<use "), std::string::npos);
    EXPECT_EQ(svg.find("<text"), std::string::npos) << svg.substr(0, 2000);

    testtools::ScratchFolder tools("qx_svg_pdf_");
    const std::string conf = tools.Write(
        "fonts.conf", "<?xml version=\"1.0\"?><fontconfig><include ignore_missing=\"yes\">/etc/fonts/fonts.conf"
                      "</include><cachedir>" + (tools.Path() / "cache").string() + "</cachedir></fontconfig>");
    const auto drawSvg = [&](const std::string& file, const std::string& png) {
        const char* saved = std::getenv("FONTCONFIG_FILE");
        const std::string restore = saved != nullptr ? saved : "";
        ::setenv("FONTCONFIG_FILE", conf.c_str(), 1);
        const testtools::ToolResult r = tools.Run(
            {"rsvg-convert", "--dpi-x", "288", "--dpi-y", "288", "--background-color", "white", "-o", png, file});
        if (saved != nullptr) {
            ::setenv("FONTCONFIG_FILE", restore.c_str(), 1);
        } else {
            ::unsetenv("FONTCONFIG_FILE");
        }
        EXPECT_EQ(r.Exit, 0) << r.Output;
    };
    const std::string svgPng = (tools.Path() / "svg.png").string();
    drawSvg(Path("eq.svg"), svgPng);
    const std::string prefix = (tools.Path() / "pdf").string();
    const testtools::ToolResult r = tools.Run({"pdftoppm", "-png", "-r", "288", "-singlefile", Path("eq.pdf"), prefix});
    ASSERT_EQ(r.Exit, 0) << r.Output;
    InkBox fromSvg;
    InkBox fromPdf;
    size_t svgInk = 0;
    size_t pdfInk = 0;
    ASSERT_TRUE(FindInkBox(svgPng, fromSvg, &svgInk));
    ASSERT_TRUE(FindInkBox(prefix + ".png", fromPdf, &pdfInk));
    const auto within = [](double value, double reference, double share) {
        return std::abs(value - reference) <= share * reference;
    };
    EXPECT_TRUE(within(static_cast<double>(svgInk), static_cast<double>(pdfInk), 0.05)) << svgInk << " " << pdfInk;
    const int svgWidth = fromSvg.right - fromSvg.left + 1;
    const int pdfWidth = fromPdf.right - fromPdf.left + 1;
    const int svgHeight = fromSvg.bottom - fromSvg.top + 1;
    const int pdfHeight = fromPdf.bottom - fromPdf.top + 1;
    EXPECT_TRUE(within(svgWidth, pdfWidth, 0.03)) << svgWidth << " " << pdfWidth;
    EXPECT_TRUE(within(svgHeight, pdfHeight, 0.03)) << svgHeight << " " << pdfHeight;

    CQuintalexDoc* opened = app_->OpenDocumentFile(QPath("eq.svg"));
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(Body(QxfOf(opened)), Body(text));
    EXPECT_TRUE(TakeMessages().empty());

    // The option off: the glyphs are text in the program's faces, and the file still opens.
    SetOption("SVGExportEmbedQXFonts", 0);
    SaveCopy(8, QStringLiteral("text.svg"));
    const std::string asText = ReadFile(Path("text.svg"));
    EXPECT_NE(asText.find("<text "), std::string::npos) << asText.substr(0, 3000);
    EXPECT_NE(asText.find("font-family=\"QX"), std::string::npos);
    opened = app_->OpenDocumentFile(QPath("text.svg"));
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(Body(QxfOf(opened)), Body(text));
}

// Every kind the program writes opens again through File Open with its default filter, as the same equation; in
// Save As the kind a typed extension shows wins over the filter and a bare name takes the filter's, as in Save Copy
// As; EPS goes through Save As and Open.
TEST_F(FileKindsTest, EveryWrittenKindOpensWithTheDefaultFilter) {
    AppProfile().WriteInt("QXSetting", "NoticeFontWMF", 0);  // no notice after the metafile
    Start();
    CQuintalexDoc* doc = Doc();
    Keys("y=2x+1");
    const std::string text = QxfOf(doc);
    const QString dir = QString::fromStdString(dir_.string());
    auto openWithDefaultFilter = [&](const char* name) {
        ScriptedModalRunner runner;
        runner.Queue([&](QDialog& dialog) {
            auto* file = dynamic_cast<CKSFileDialog*>(&dialog);
            EXPECT_EQ(file->GetFilterIndex(), 1);
            file->setDirectory(dir);
            file->FileNameBox()->setText(QString::fromLatin1(name));
            return static_cast<int>(QDialog::Accepted);
        });
        app_->Router().Execute(57601);
    };
    for (const char* name : {"k.qxf", "k.wmf", "k.bmp", "k.jpg", "k.gif", "k.png", "k.svg", "k.pdf", "k.eps",
                             "k.html", "k.tex", "k.txt", "k.mathtxt"}) {
        SaveCopy(1, QString::fromLatin1(name));
        ASSERT_TRUE(std::filesystem::exists(dir_ / name)) << name;
        const size_t before = DocumentCount();
        openWithDefaultFilter(name);
        EXPECT_EQ(DocumentCount(), before + 1) << name;
        EXPECT_EQ(Doc()->GetTitle().toStdString(), name);
        EXPECT_EQ(ContentOf(Doc()), ContentOf(doc)) << name;
        EXPECT_TRUE(TakeMessages().empty()) << name;
    }

    // Save As: PNG chosen, x.svg typed: SVG in x.svg; eq.final typed: a PNG named eq.final.png.
    auto saveAs = [&](int filter, const char* typed) {
        ScriptedModalRunner runner;
        runner.Queue([&](QDialog& dialog) {
            auto* file = dynamic_cast<CKSFileDialog*>(&dialog);
            file->setDirectory(dir);
            auto* combo = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
            combo->setCurrentIndex(filter - 1);
            emit combo->activated(filter - 1);
            file->FileNameBox()->setText(QString::fromLatin1(typed));
            return static_cast<int>(QDialog::Accepted);
        });
        return doc->DoSave(QString(), true);
    };
    ASSERT_TRUE(saveAs(6, "x.svg"));
    EXPECT_NE(ReadFile(Path("x.svg")).find("<svg"), std::string::npos);
    EXPECT_EQ(doc->GetTitle().toStdString(), "x.svg");
    EXPECT_EQ(doc->LastSaveKind(), 7);
    ASSERT_TRUE(saveAs(6, "eq.final"));
    EXPECT_EQ(ReadFile(Path("eq.final.png")).substr(1, 3), "PNG");
    EXPECT_FALSE(std::filesystem::exists(dir_ / "eq.final"));
    ASSERT_TRUE(saveAs(10, "r"));
    EXPECT_EQ(ReadFile(Path("r.eps")).substr(0, 4), "%!PS");
    EXPECT_EQ(doc->LastSaveKind(), kSaveKindEps);
    openWithDefaultFilter("r.eps");
    EXPECT_EQ(Doc()->GetTitle().toStdString(), "r.eps");
    EXPECT_EQ(ContentOf(Doc()), ContentOf(doc));
    EXPECT_TRUE(TakeMessages().empty());
}

// The kinds no prompt offers have their writers: the line end and packages of the LaTeX options, and the TeX
// dialect's own text. Text files are UTF-8.
TEST_F(FileKindsTest, TextKindsFollowTheirOptionsAndAreUtf8) {
    Start();
    Keys("a+1");
    SetOption("LaTeXExpNewLine", 2);
    ASSERT_TRUE(Doc()->WriteCopy(22, QPath("crlf.tex")));
    const std::string latex = ReadFile(Path("crlf.tex"));
    EXPECT_NE(latex.find("\r\n"), std::string::npos);
    EXPECT_EQ(latex.find("\n\n"), std::string::npos);
    SetOption("LaTeXExpNewLine", 0);
    SetOption("LaTeXExpPackages", 0);
    ASSERT_TRUE(Doc()->WriteCopy(24, QPath("wiki0.tex")));
    SetOption("LaTeXExpPackages", 0x3FE);
    ASSERT_TRUE(Doc()->WriteCopy(24, QPath("wiki.tex")));
    EXPECT_EQ(ReadFile(Path("wiki.tex")), ReadFile(Path("wiki0.tex")));

    std::string dialect;
    tex_export(dialect, Doc()->Engine());
    ASSERT_FALSE(dialect.empty());
    ASSERT_TRUE(Doc()->WriteCopy(23, QPath("dialect.tex")));
    EXPECT_EQ(ReadFile(Path("dialect.tex")), Cp1252TextToUtf8(dialect));

    // AsciiMath and speech text open again through their readers.
    const std::string text = QxfOf(Doc());
    for (const char* name : {"eq.txt", "eq.amath", "eq.mathtxt"}) {
        ASSERT_TRUE(Doc()->WriteCopy(QString::fromLatin1(name).endsWith(QLatin1String("mathtxt")) ? 9 : 8,
                                     QPath(name)));
        CQuintalexDoc* opened = app_->OpenDocumentFile(QPath(name));
        ASSERT_NE(opened, nullptr) << name;
        EXPECT_NE(ContentOf(opened).find('1'), std::string::npos) << ContentOf(opened);
        EXPECT_EQ(opened->GetTitle().toStdString(), name);
        EXPECT_FALSE(opened->IsModified());
    }
    EXPECT_TRUE(TakeMessages().empty());

    // A character of the code page is written in the text plain TeX prints it from, the file in UTF-8.
    Show("\\B{\\C(\xE9\xB1\xD7\xB5)}");
    for (int32_t kind : {23}) {
        ASSERT_TRUE(Doc()->WriteCopy(kind, QPath("accent")));
        const std::string written = ReadFile(Path("accent"));
        EXPECT_NE(written.find("\\hbox{\\'e}"), std::string::npos) << kind << ": " << written;
        EXPECT_EQ(Cp1252TextToUtf8(Utf8ToCp1252Text(written)), written) << kind << ": " << written;
    }
}

// A LaTeX file of two display formulas: the second opens in a window of its own, titled eq-2.tex, built by the TeX
// dialect with nothing to undo; a plain Save of it writes QXF beside it, whatever kind the run saved last.
TEST_F(FileKindsTest, SplitLatexFileOpensOneWindowPerFormula) {
    Start();
    Keys("p");
    ASSERT_TRUE(SaveAs(Doc(), "last.png"));
    ASSERT_EQ(CQuintalexDoc::ProcessLastSaveKind(), 6);
    WriteFile(dir_ / "eq.tex", "$$a$$ and $$b^2$$");
    const size_t before = DocumentCount();
    TakeMessages();
    CQuintalexDoc* first = app_->OpenDocumentFile(QPath("eq.tex"));
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(TakeMessages().empty());
    ASSERT_EQ(DocumentCount(), before + 2);
    EXPECT_EQ(first->GetTitle().toStdString(), "eq.tex");
    CQuintalexDoc* second = Doc();
    ASSERT_NE(second, first);
    EXPECT_EQ(second->GetTitle().toStdString(), "eq-2.tex");
    EXPECT_NE(ContentOf(second).find("b"), std::string::npos) << ContentOf(second);
    EXPECT_FALSE(second->IsModified());
    EXPECT_EQ(second->LastSaveKind(), 0);
    app_->Router().UpdateActions();
    EXPECT_FALSE(app_->Router().Action(57643)->isEnabled()) << "Undo";
    Keys("c");
    ASSERT_TRUE(second->DoSave(second->GetPathName(), true));
    EXPECT_TRUE(std::filesystem::exists(dir_ / "eq-2.tex.qxf"));
    EXPECT_FALSE(std::filesystem::exists(dir_ / "eq-2.tex"));
    EXPECT_EQ(ReadFile(Path("eq-2.tex.qxf")).rfind("\\INFORMATION", 0), 0u);
}

// A display formula of a LaTeX file that goes to the TeX dialect is read by the LaTeX reader when the dialect does
// not know a word of it (\le) or its recovery drops a part that the LaTeX reader reads (\frac 1x); a part both
// readers drop is reported when the window opens.
TEST_F(FileKindsTest, DisplayFormulasTheDialectCannotReadOpenAsMeant) {
    Start();
    struct Case {
        const char* text;
        const char* content;
        size_t messages;
    } cases[] = {
        {"$$a$$ and $$a \\le b$$", "\\B{\\C(a)\\S(257)\\C(b)}", 0},
        {"$$a$$ and $$x + {a \\atopwithdelims x y b} + y^$$", "\\B{}", 1},
        {"$$a$$ and $$x + {a \\atopwithdelims x y b} + y$$",
         "\\B{\\C(x)\\S(378)\\T(52){\\B{\\C(a)}\\B{\\C(b)}}\\S(378)\\C(y)}", 0},
        {"$$a$$ and $$\\frac 1x$$", "\\B{\\T(6){\\B{\\C(x)}\\B{\\C(1)}\\V(23)}}", 0},
        {"$$a$$ and $$f\\left(x_{1}\\right)$$", "\\B{\\C(f)\\T(0,3){\\B{\\C(x)\\T(16){\\B{\\C(1)}}}\\V(3)\\V(4)}}", 0},
        {"$$a$$ and $$\\operatorname{sin}x$$", "\\B{\\C(sin)\\C(x)}", 0},
        {"$$a$$ and $$\\scriptstyle a$$", "\\B{\\C[,,,,,,8.4,,,](a)}", 0},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string name = "display" + std::to_string(n++) + ".tex";
        WriteFile(dir_ / name, c.text);
        TakeMessages();
        ASSERT_NE(app_->OpenDocumentFile(QPath(name)), nullptr);
        EXPECT_EQ(ContentOf(Doc()), c.content);
        EXPECT_EQ(TakeMessages().size(), c.messages);
    }
}

// Content markup opens as MathML whatever the file's name, with or without the MathML namespace.
TEST_F(FileKindsTest, ContentMarkupOpensAsMathMLWithOrWithoutTheNamespace) {
    Start();
    const std::string bare = "<math><apply><power/><ci>x</ci><cn>2</cn></apply></math>";
    const std::string named =
        "<math xmlns=\"http://www.w3.org/1998/Math/MathML\"><apply><power/><ci>x</ci><cn>2</cn></apply></math>";
    int n = 0;
    for (const char* extension : {".xml", ".mml", ".txt", ".tex", ""}) {
        for (const std::string* text : {&bare, &named}) {
            const std::string name = "content" + std::to_string(n++) + extension;
            SCOPED_TRACE(name + ": " + *text);
            WriteFile(dir_ / name, *text);
            TakeMessages();
            ASSERT_NE(app_->OpenDocumentFile(QPath(name)), nullptr);
            EXPECT_EQ(ContentOf(Doc()), "\\B{\\C(x)\\T(17){\\B{\\C(2)}}}");
            EXPECT_TRUE(TakeMessages().empty());
        }
    }
}

TEST_F(FileKindsTest, SegmentsOfALatexFileAndTheSplittingOption) {
    Start();
    WriteFile(dir_ / "three.tex", "first $a$, then $b$ and $c$.");
    size_t before = DocumentCount();
    ASSERT_NE(app_->OpenDocumentFile(QPath("three.tex")), nullptr);
    EXPECT_EQ(DocumentCount(), before + 3);
    std::vector<std::string> titles = Titles();
    EXPECT_EQ(std::vector<std::string>(titles.end() - 3, titles.end()),
              (std::vector<std::string>{"three.tex", "three-2.tex", "three-3.tex"}));
    EXPECT_NE(ContentOf(Doc()).find("c"), std::string::npos);

    SetOption("LaTeXImpAllBlocks", 0);
    before = DocumentCount();
    ASSERT_NE(app_->OpenDocumentFile(QPath("three.tex")), nullptr);
    EXPECT_EQ(DocumentCount(), before + 1);
    EXPECT_TRUE(TakeMessages().empty());
}

// More than 20 equations ask once; No opens the first alone, Yes every one; never more than 200 windows.
TEST_F(FileKindsTest, ManyEquationsAskFirstAndAreLimited) {
    Start();
    std::string page = "<html><body>";
    for (int i = 0; i < 25; ++i) {
        page += "<math><mi>x</mi></math>";
    }
    for (const char* name : {"many.xml", "many2.xml", "many3.xml"}) {
        WriteFile(dir_ / name, page + "</body></html>");
    }
    size_t before = DocumentCount();
    TakeMessages();
    sink_.QueueAnswer(kMessageNo);
    ASSERT_NE(app_->OpenDocumentFile(QPath("many.xml")), nullptr);
    EXPECT_EQ(DocumentCount(), before + 1);
    EXPECT_EQ(TakeMessages(),
              (std::vector<std::string>{"This file holds 25 equations. Open each in its own window?"}));
    sink_.QueueAnswer(kMessageYes);
    before = DocumentCount();
    ASSERT_NE(app_->OpenDocumentFile(QPath("many2.xml")), nullptr);
    EXPECT_EQ(DocumentCount(), before + 25);
    EXPECT_EQ(TakeMessages().size(), 1u);

    // 20 open without a question.
    page = "<html><body>";
    for (int i = 0; i < 20; ++i) {
        page += "<math><mn>1</mn></math>";
    }
    WriteFile(dir_ / "twenty.mml", page + "</body></html>");
    before = DocumentCount();
    ASSERT_NE(app_->OpenDocumentFile(QPath("twenty.mml")), nullptr);
    EXPECT_EQ(DocumentCount(), before + 20);
    EXPECT_TRUE(TakeMessages().empty());

    // The limit, with a reader table that counts far more.
    FileReaders table = CQuintalexDoc::DefaultFileReaders();
    int reads = 0;
    table.countMathML = [](CQuintalexDoc&, const QString&, int& count) {
        count = 65535;
        return true;
    };
    table[FileReader::ImportMathTypeOrMathMLText] = [&reads](CQuintalexDoc&, const QString&, int) {
        ++reads;
        return 1;
    };
    CQuintalexDoc::SetFileReaders(table);
    sink_.QueueAnswer(kMessageYes);
    before = DocumentCount();
    ASSERT_NE(app_->OpenDocumentFile(QPath("many3.xml")), nullptr);
    EXPECT_EQ(reads, 200);
    EXPECT_EQ(DocumentCount(), before + 200);
    EXPECT_EQ(TakeMessages(),
              (std::vector<std::string>{"This file holds 65535 equations. Open each in its own window?"}));
}

// Text that no signature tells goes by the first kind named anywhere in the path, folders included; a ".txt" file
// the LaTeX reader refuses goes through AsciiMath and MathML before one message naming the file and the reason.
TEST_F(FileKindsTest, RowsByThePathAndTheFallbacksOfARefusedTextFile) {
    Start();
    std::vector<std::string> calls;
    FileReaders table;
    const char* const names[kFileReaderCount] = {
        "OpenClipFile", "OpenMetafile", "OpenEpsFile", "OpenPdfFile", "OpenBmpFile", "OpenJpegFile", "OpenGifFile",
        "OpenPngFile", "OpenSvgFile", "ImportMathTypeOrMathMLText", "ImportLaTeXText", "ImportAsciiMathText",
        "ImportSpeechText"};
    for (size_t i = 0; i < kFileReaderCount; ++i) {
        const std::string name = names[i];
        table.read[i] = [&calls, name](CQuintalexDoc&, const QString&, int) {
            calls.push_back(name);
            return 0;
        };
    }
    table.isLatexFile = [](CQuintalexDoc&, const QString&) { return true; };
    table.countLatex = [](CQuintalexDoc&, const QString&, int& count) {
        count = 1;
        return true;
    };
    CQuintalexDoc::SetFileReaders(table);
    std::filesystem::create_directories(dir_ / "eq.png files");
    WriteFile(dir_ / "eq.png files" / "a.qxf", "not an equation");
    WriteFile(dir_ / "refused.txt", "$\frac{$");
    TakeMessages();
    EXPECT_EQ(app_->OpenDocumentFile(QPath("eq.png files/a.qxf")), nullptr);
    EXPECT_EQ(calls, (std::vector<std::string>{"OpenClipFile"}));
    EXPECT_EQ(TakeMessages(), (std::vector<std::string>{"\"a.qxf\" is not a Quintalex equation file."}));
    calls.clear();
    EXPECT_EQ(app_->OpenDocumentFile(QPath("refused.txt")), nullptr);
    EXPECT_EQ(calls, (std::vector<std::string>{"ImportLaTeXText", "ImportAsciiMathText", "ImportMathTypeOrMathMLText"}));
    EXPECT_EQ(TakeMessages(), (std::vector<std::string>{"\"refused.txt\" is not a LaTeX document."}));
}

// A document that is not the active one is saved as itself, in pictures too.
TEST_F(FileKindsTest, AnotherDocumentsPictureCarriesItsOwnEquation) {
    Start();
    CQuintalexDoc* saved = Doc();
    Keys("q");
    const std::string text = QxfOf(saved);
    app_->Router().Execute(57600);
    ASSERT_NE(Doc(), saved);
    Keys("w");
    ASSERT_TRUE(SaveAs(saved, "other.png"));
    CQuintalexDoc* opened = app_->OpenDocumentFile(QPath("other.png"));
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(Body(QxfOf(opened)), Body(text));
}

}  // namespace
}  // namespace QX_TEST_FILE
}  // namespace apptest
