// File Open and Save As through the real dialogs: the filters and the files they list, the "already opened" test,
// the readers each kind runs with their fallbacks, the proposed Save As name and the naming options stored.
#include "app_fixture.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QScreen>

#include <algorithm>
#include <map>
#include <utility>

#include "app/file_dialogs.h"
#include "app/framework/modal_runner.h"
#include "platform/folders.h"
#include "platform/paths.h"

namespace apptest {
namespace QX_TEST_FILE {
namespace {

// Table() pairs these names with the reader table by index, so the order must follow the slots of
// FileReaders::read. Adding a reader without adding its name here leaves a null pointer at the
// end, and building a std::string from that is undefined.
const char* const kReaderNames[kFileReaderCount] = {
    "OpenClipFile", "OpenMetafile", "OpenEpsFile",  "OpenPdfFile",  "OpenBmpFile",
    "OpenJpegFile", "OpenGifFile",  "OpenPngFile",  "OpenSvgFile",  "ImportMathTypeOrMathMLText",
    "ImportLaTeXText", "ImportAsciiMathText", "ImportSpeechText"};

// A reader table that records every call and answers as told.
struct FakeReaders {
    // Holds readers, LaTeX tests and counters in one list in call order, so a single comparison
    // checks both which functions ran and in what sequence.
    std::vector<std::string> calls;
    std::map<std::string, int> results;  // reader name -> result; 0 when missing
    bool latex = false;
    // Tests may change the counts, the results and the LaTeX answer after Table() was installed,
    // because the functions read these members at each call.
    int mathmlCount = -1;  // below 0: the text cannot be counted
    int latexCount = -1;

    // The functions made here keep a pointer to this object. It must stay in place and alive for
    // as long as files are opened through the installed table.
    FileReaders Table() {
        FileReaders table;
        for (size_t i = 0; i < kFileReaderCount; ++i) {
            const std::string name = kReaderNames[i];
            // The name is captured by value because the loop's string is gone when the reader
            // runs. Block numbers start at 1: the first equation is recorded under the plain name,
            // the second as "OpenPngFile#2" for example.
            table.read[i] = [this, name](CQuintalexDoc&, const QString&, int block) {
                calls.push_back(block > 1 ? name + "#" + std::to_string(block) : name);
                const auto it = results.find(name);
                // 0 means the reader did not take the file, so by default each fake reader refuses
                // and the whole chain of fallbacks becomes visible in calls.
                return it == results.end() ? 0 : it->second;
            };
        }
        table.isLatexFile = [this](CQuintalexDoc&, const QString&) {
            calls.push_back("isLatexFile");
            return latex;
        };
        // The value is held by reference to the member, not copied, so setting mathmlCount = 3
        // later changes what an already installed counter answers.
        auto counter = [this](const char* name, const int& value) {
            return [this, name, &value](CQuintalexDoc&, const QString&, int& count) {
                calls.push_back(name);
                // A negative value makes the counting itself fail and leaves count untouched,
                // which is a different answer from a successful count of 0.
                if (value < 0) {
                    return false;
                }
                count = value;
                return true;
            };
        };
        table.countMathML = counter("countMathML", mathmlCount);
        table.countLatex = counter("countLatex", latexCount);
        return table;
    }
};

// Adds the steps a user takes in a file dialog to the application fixture. The helpers are meant
// to be called from inside a handler queued on a ScriptedModalRunner, while the dialog exists.
class FilePromptTest : public AppTest {
protected:
    void TearDown() override {
        // The reader table is set through a static function and so outlives the test's document
        // and its local fakes. Without this reset a later test would call into a FakeReaders
        // object that is gone.
        CQuintalexDoc::SetFileReaders(std::nullopt);
        AppTest::TearDown();
    }

    static CKSFileDialog& FileDialog(QDialog& dialog) {
        // The runner hands over a plain QDialog. The cast both gives access to the file dialog's
        // own methods and checks that the command opened that kind of dialog; the class name is
        // printed if not.
        auto* file = dynamic_cast<CKSFileDialog*>(&dialog);
        EXPECT_NE(file, nullptr) << dialog.metaObject()->className();
        return *file;
    }
    // Picks a filter (from 1) in the file-type box as the user does.
    static void PickFilter(QDialog& dialog, int index) {
        auto* combo = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        // A failed ASSERT in this helper leaves only the helper, not the test that called it.
        ASSERT_NE(combo, nullptr);
        // Filters count from 1 as in GetFilterIndex, combo entries from 0: filter 13 is entry 12.
        combo->setCurrentIndex(index - 1);
        // Qt sends activated only for a choice made by the user, not for setCurrentIndex, so it is
        // sent by hand to run whatever the dialog does on a real pick.
        emit combo->activated(index - 1);
    }
    // Types a name into the file-name box, which has the focus as when the user types.
    static void TypeName(QDialog& dialog, const QString& name) {
        QLineEdit* box = FileDialog(dialog).FileNameBox();
        ASSERT_NE(box, nullptr);
        // A widget gets the keyboard focus only in the active window, so the dialog is activated
        // before the box asks for the focus.
        QApplication::setActiveWindow(&dialog);
        box->setFocus();
        // Removes a name the dialog proposed; otherwise the typed characters would be added to it.
        box->clear();
        QTest::keyClicks(box, name);
        EXPECT_TRUE(box->hasFocus());
    }
    // The names the dialog lists in its folder, once they are all there.
    static QStringList Listed(QDialog& dialog, const QStringList& expected) {
        auto& file = FileDialog(dialog);
        auto* list = file.findChild<QListView*>(QStringLiteral("listView"));
        QStringList names;
        // Polled until the list matches. Each call starts from an empty list and asks for the root
        // again, since the folder shown and its rows may still be changing while events are
        // processed.
        auto read = [&] {
            names.clear();
            const QModelIndex root = list->rootIndex();
            for (int row = 0; row < list->model()->rowCount(root); ++row) {
                names.push_back(list->model()->index(row, 0, root).data().toString());
            }
            // The order in the view does not matter here, but the comparison does depend on order,
            // so expected lists must be given in sorted, case-sensitive order.
            names.sort();
            return names == expected;
        };
        // Waits at most 5 seconds. The result is dropped on purpose: names then holds the last
        // reading, and the caller's comparison prints the actual entries instead of a bare
        // timeout.
        static_cast<void>(QTest::qWaitFor(read, 5000));  // the caller compares what is there
        return names;
    }
    size_t DocumentCount() const { return app_->GetDocManager()->AllDocuments().size(); }
    // An import/export option as the program sees it (from the application's record once it runs).
    static std::string Option(const char* key) { return GetImpExpOption(key, "(none)"); }
};

TEST_F(FilePromptTest, TypedNameGetsTheKindsExtension) {
    Start();
    Keys("x+1");
    // Taken before the file is opened, so that the later comparison is with the equation as typed
    // and not with the reopened document itself.
    const std::string content = ContentOf(Doc());
    WriteFile(dir_ / "eq.qxf", QxfOf(Doc()));
    const QString dir = QString::fromStdString(dir_.string());
    ScriptedModalRunner runner;
    // Execute does not return before the dialog is done, so the user's actions are queued first.
    // The handler's return value becomes the result of the dialog.
    runner.Queue([&](QDialog& dialog) {
        FileDialog(dialog).setDirectory(dir);
        PickFilter(dialog, 1);
        // Only "eq" is typed while the file is eq.qxf. Opening it therefore proves that filter 1
        // supplied the extension.
        TypeName(dialog, QStringLiteral("eq"));
        return static_cast<int>(QDialog::Accepted);
    });
    app_->Router().Execute(57601);
    ASSERT_EQ(runner.shown.size(), 1u);
    EXPECT_EQ(runner.shown[0].title.toStdString(), "Open");
    EXPECT_EQ(runner.shown[0].className.toStdString(), "CKSFileDialog");
    ASSERT_NE(Doc(), nullptr);
    EXPECT_EQ(Doc()->GetTitle().toStdString(), "eq.qxf");
    EXPECT_EQ(ContentOf(Doc()), content);
    EXPECT_TRUE(TakeMessages().empty());

    // Under the all-files filter the texts in the path decide: a folder named like a picture does not.
    std::filesystem::create_directories(dir_ / "x.png");
    std::filesystem::copy_file(dir_ / "eq.qxf", dir_ / "x.png" / "in.qxf");
    runner.Queue([&](QDialog& dialog) {
        FileDialog(dialog).setDirectory(dir);
        // Filter 13 is the all-files entry, so it gives no hint of the kind. The typed path
        // contains ".png" in its folder and ".qxf" in its file name, and the equation must still
        // load as a qxf file.
        PickFilter(dialog, 13);
        TypeName(dialog, QStringLiteral("x.png/in.qxf"));
        return static_cast<int>(QDialog::Accepted);
    });
    app_->Router().Execute(57601);
    EXPECT_EQ(Doc()->GetTitle().toStdString(), "in.qxf");
    EXPECT_EQ(QFileInfo(Doc()->GetPathName()).dir().dirName().toStdString(), "x.png");
    EXPECT_EQ(ContentOf(Doc()), content);
    EXPECT_TRUE(TakeMessages().empty());

    // Cancel opens nothing.
    const size_t before = DocumentCount();
    runner.QueueReject();
    app_->Router().Execute(57601);
    EXPECT_EQ(DocumentCount(), before);
}

TEST_F(FilePromptTest, FiltersShowTheirTextAndListByTheirPatterns) {
    // The names are picked so that each pattern has a near miss: an upper-case extension, a name
    // without extension, and .mathtxt, which ends in the letters "txt" but is not *.txt.
    for (const char* name : {"a.qxf", "b.QXC", "c.txt", "d.html", "e.mml", "f.mathtxt", "g", "h.amath"}) {
        WriteFile(dir_ / name, "x");
    }
    std::filesystem::create_directories(dir_ / "sub");
    Start();
    const QString dir = QString::fromStdString(dir_.string());
    ScriptedModalRunner runner;
    runner.Queue([&](QDialog& dialog) {
        auto* combo = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        EXPECT_EQ(combo->count(), 13);
        // Entry 8 is filter 9, because the combo counts from 0.
        EXPECT_EQ(combo->itemText(8).toStdString(), "MathML file (*.html, *.htm, *.xml, *.mml, *.mathml)");
        EXPECT_EQ(combo->itemText(10).toStdString(), "AsciiMath file (*.txt, *.amath)");
        EXPECT_EQ(FileDialog(dialog).GetFilterIndex(), 1);
        FileDialog(dialog).setDirectory(dir);
        // b.QXC under filter 1 shows that the patterns ignore case. c.txt belongs to both filter
        // 10 and filter 11, g appears only under 13, and the folder "sub" stays listed under every
        // filter so that the user can still enter it.
        const struct {
            int filter;
            QStringList names;
        } cases[] = {
            {1, {"a.qxf", "b.QXC", "sub"}},
            {9, {"d.html", "e.mml", "sub"}},
            {10, {"c.txt", "sub"}},
            {11, {"c.txt", "h.amath", "sub"}},
            {12, {"f.mathtxt", "sub"}},
            {13, {"a.qxf", "b.QXC", "c.txt", "d.html", "e.mml", "f.mathtxt", "g", "h.amath", "sub"}},
        };
        for (const auto& c : cases) {
            PickFilter(dialog, c.filter);
            EXPECT_EQ(FileDialog(dialog).GetFilterIndex(), c.filter);
            EXPECT_EQ(Listed(dialog, c.names), c.names) << "filter " << c.filter;
        }
        // Ends the dialog as Cancel, so none of the dummy files, which hold just "x", is handed to
        // a reader.
        return static_cast<int>(QDialog::Rejected);
    });
    app_->Router().Execute(57601);
    EXPECT_EQ(runner.shown.size(), 1u);
}

TEST_F(FilePromptTest, DialogOpensLeftOfAndAboveTheScreenCentre) {
    Start();
    // Gives the focus a known place before the dialog opens, so that its return can be checked at
    // the end of the test.
    View()->setFocus();
    QPoint at;
    QWidget* parent = nullptr;
    Qt::WindowModality modality = Qt::NonModal;
    ScriptedModalRunner runner;
    runner.Queue([&](QDialog& dialog) {
        // Position, parent and modality are copied out while the dialog is up, because the dialog
        // may be gone once the command returns.
        at = dialog.pos();
        parent = dialog.parentWidget();
        modality = dialog.windowModality();
        return static_cast<int>(QDialog::Rejected);
    });
    app_->Router().Execute(57601);
    const QRect screen = Frame()->screen()->geometry();
    // The offsets are fixed and start from the centre of the screen the frame is on. For a screen
    // of 800 x 600 at the origin this gives 400 - 230 = 170 and 300 - 180 = 120.
    EXPECT_EQ(at, QPoint(screen.x() + screen.width() / 2 - 230, screen.y() + screen.height() / 2 - 180));
    // Run on an offscreen screen of 800 x 600 by the test FileDialogs.Offscreen800x600.
    const char* expected = std::getenv("QX_EXPECT_SCREEN");
    // Without the variable only the formula above is checked, since the screen size is then
    // unknown. With it, the literal result also guards against a wrong screen size.
    if (expected != nullptr && std::string(expected) == "800x600") {
        EXPECT_EQ(at, QPoint(170, 120));
    }
    EXPECT_EQ(parent, Frame());
    EXPECT_NE(modality, Qt::NonModal);
    EXPECT_EQ(Frame()->focusWidget(), View()) << "the focus goes back";
}

// Open and Save As start in the user's documents folder, else the home folder, whatever folder the program was
// started from; after a file was chosen, in that file's folder for the rest of the run.
TEST_F(FilePromptTest, DialogsStartInTheDocumentsFolderThenInTheLastChosenFolder) {
    // Started from another folder, as from the source checkout.
    struct CurrentFolder {
        // Read when the object is made, that is before setCurrent below. The destructor puts the
        // folder back even when an ASSERT leaves the test early, so later tests do not inherit it.
        QString saved = QDir::currentPath();
        ~CurrentFolder() { QDir::setCurrent(saved); }
    } restore;
    ASSERT_TRUE(QDir::setCurrent(QString::fromStdString(dir_.string())));
    const QString documents = QString::fromStdString(GetDocumentsFolder());
    ASSERT_FALSE(documents.isEmpty());
    ASSERT_TRUE(QDir().mkpath(documents));
    const QString home = QDir(QString::fromStdString(GetHomeFolder())).absolutePath();
    // If both folders were the same, a dialog that wrongly started in the current folder would
    // pass unnoticed.
    ASSERT_NE(QDir(documents).absolutePath(), QDir::currentPath());
    Start();
    // The File menu's Open, as the menu bar holds it now (the menus are made again as documents come and go).
    auto open = [this] {
        for (QAction* action : Frame()->menuBar()->actions()) {
            // Menu texts carry '&' marks for the access keys, so they are removed before
            // comparing. The text is a copy; the action itself keeps its mark.
            if (action->menu() == nullptr || action->text().remove(QLatin1Char('&')) != QStringLiteral("File")) {
                continue;
            }
            for (QAction* item : action->menu()->actions()) {
                // A menu text may hold the shortcut after a tab, so only the part before the first
                // tab is compared.
                if (item->text().remove(QLatin1Char('&')).section(QLatin1Char('\t'), 0, 0) == QStringLiteral("Open...")) {
                    item->trigger();
                    return true;
                }
            }
        }
        return false;
    };
    // The folder each dialog opens in, by the File menu's Open and by Save As of the equation.
    auto startFolders = [&] {
        ScriptedModalRunner runner;
        QString opened;
        QString saved;
        // One handler is queued just before each dialog, so the first reads the folder of Open and
        // the second that of Save As.
        runner.Queue([&](QDialog& dialog) {
            opened = FileDialog(dialog).directory().absolutePath();
            return static_cast<int>(QDialog::Rejected);
        });
        EXPECT_TRUE(open());
        runner.Queue([&](QDialog& dialog) {
            saved = FileDialog(dialog).directory().absolutePath();
            return static_cast<int>(QDialog::Rejected);
        });
        QString name;
        int32_t kind = 1;
        CQuintalexApp::PromptSaveAs(name, QStringLiteral("Save As"), 0, *Doc(), kind);
        EXPECT_EQ(runner.shown.size(), 2u);
        return std::make_pair(opened.toStdString(), saved.toStdString());
    };
    const std::string inDocuments = QDir(documents).absolutePath().toStdString();
    EXPECT_EQ(startFolders(), std::make_pair(inDocuments, inDocuments));

    // Without a documents folder: the home folder.
    ASSERT_TRUE(QDir(documents).removeRecursively());
    EXPECT_EQ(startFolders(), std::make_pair(home.toStdString(), home.toStdString()));
    // The folder is made again because the last check in this test expects a new run to start in
    // it.
    ASSERT_TRUE(QDir().mkpath(documents));

    // A file chosen (opened) in a folder: the next dialogs start there, Cancel changes nothing.
    Keys("x");
    std::filesystem::create_directories(dir_ / "picked");
    WriteFile(dir_ / "picked" / "eq.qxf", QxfOf(Doc()));
    {
        ScriptedModalRunner runner;
        runner.Queue([&](QDialog& dialog) {
            FileDialog(dialog).setDirectory(QPath("picked"));
            TypeName(dialog, QStringLiteral("eq.qxf"));
            return static_cast<int>(QDialog::Accepted);
        });
        ASSERT_TRUE(open());
        ASSERT_EQ(Doc()->GetTitle().toStdString(), "eq.qxf");
    }
    // Save As of a document that has a file starts in that file's folder. Only a document without
    // a path shows the remembered folder, which is what the next check is about.
    app_->Router().Execute(57600);  // File New: a document without a file
    ASSERT_TRUE(Doc()->GetPathName().isEmpty());
    const std::string picked = QPath("picked").toStdString();
    EXPECT_EQ(startFolders(), std::make_pair(picked, picked));
    // The next run starts in the documents folder again.
    app_.reset();
    QCoreApplication::processEvents();
    Start();
    EXPECT_EQ(startFolders(), std::make_pair(inDocuments, inDocuments));
}

TEST_F(FilePromptTest, AnOpenDocumentIsNotOpenedAgain) {
    Start();  // Equation-1
    WriteFile(dir_ / "a.qxf", QxfOf(Doc()));
    // This file and the next differ only in the case of the first letter, so the test needs a file
    // system that tells them apart.
    WriteFile(dir_ / "Equation-1.qxf", QxfOf(Doc()));
    WriteFile(dir_ / "equation-1.qxf", QxfOf(Doc()));
    ASSERT_NE(app_->OpenDocumentFile(QPath("a.qxf")), nullptr);
    ASSERT_EQ(Doc()->GetTitle().toStdString(), "a.qxf");
    const QString dir = QString::fromStdString(dir_.string());
    // The open documents are Equation-1, which has no file yet, and a.qxf. Typing "a" is refused
    // after the extension is added, "equation-1.qxf" passes because case counts, and "Equation-1"
    // passes although the same name with its extension is refused.
    const struct {
        const char* typed;
        bool refused;
    } cases[] = {{"Equation-1.qxf", true}, {"a", true}, {"equation-1.qxf", false}, {"Equation-1", false}};
    for (const auto& c : cases) {
        // Drops the messages of the previous case, so that shown holds only what this attempt
        // reports.
        TakeMessages();
        const size_t before = DocumentCount();
        ScriptedModalRunner runner;
        runner.Queue([&](QDialog& dialog) {
            FileDialog(dialog).setDirectory(dir);
            TypeName(dialog, QString::fromLatin1(c.typed));
            return static_cast<int>(QDialog::Accepted);
        });
        app_->Router().Execute(57601);
        const std::vector<std::string> shown = TakeMessages();
        if (c.refused) {
            ASSERT_EQ(shown.size(), 1u) << c.typed;
            EXPECT_EQ(shown[0], "File already opened!");
            EXPECT_EQ(DocumentCount(), before) << c.typed;
        } else {
            EXPECT_TRUE(std::find(shown.begin(), shown.end(), "File already opened!") == shown.end()) << c.typed;
            // The accepted cases add a document each, so the count is taken anew in every turn
            // rather than once before the loop.
            EXPECT_EQ(DocumentCount(), before + 1) << c.typed;
        }
    }
}

// Whatever the filter, the content decides the reader, then the name; a file no reader takes says why once, names
// the file and leaves no window.
TEST_F(FilePromptTest, ContentDecidesTheReaderWhateverTheFilter) {
    Start();
    const std::string qxf = QxfOf(Doc());
    // The length is given because the bytes include a zero, at which a plain C string would end.
    const std::string noise("\x01\x9C\x02\xF3\x00\x7F\x11", 7);
    // Each fake reader refuses, so calls shows the full chain for a file. named.qxf holds PNG
    // bytes and goes to OpenPngFile despite its name and filter. notes.txt has no telling content,
    // so its name leads to the LaTeX test and, as that says no, to the AsciiMath reader.
    const struct {
        const char* name;
        std::string bytes;
        int32_t filter;
        std::vector<std::string> calls;
    } cases[] = {
        {"pic.png", "\x89PNG\r\n\x1A\nIHDR", kOpenQxf, {"OpenPngFile"}},
        {"named.qxf", "\x89PNG\r\n\x1A\nIHDR", kOpenQxf, {"OpenPngFile"}},
        {"x.dat", "%PDF-1.4\n", kOpenQxf, {"OpenPdfFile"}},
        {"d.svg", "<?xml version=\"1.0\"?><svg/>", kOpenQxf, {"OpenSvgFile"}},
        {"e.eps", "%!PS-Adobe-3.0 EPSF-3.0\r", kOpenPng, {"OpenEpsFile"}},
        {"w.wmf", std::string("\xD7\xCD\xC6\x9A\0\0", 6), kOpenQxf, {"OpenMetafile"}},
        {"g.gif", "GIF89a", kOpenAllFiles, {"OpenGifFile"}},
        {"m.html", "<html><math><mi>x</mi></math></html>", kOpenQxf, {"countMathML"}},
        {"notes.txt", "x+1", kOpenQxf, {"isLatexFile", "ImportAsciiMathText"}},
        {"s.mathtxt", "x plus 1", kOpenQxf, {"ImportSpeechText"}},
        {"r.tex", "$x$", kOpenQxf, {"countLatex", "ImportMathTypeOrMathMLText"}},
        {"q.qxf", qxf.substr(0, qxf.size() / 2), kOpenQxf, {"OpenClipFile"}},
        {"random.mml", noise, kOpenQxf, {}},
        {"random.tex", noise, kOpenAllFiles, {}},
        {"random.dat", noise, kOpenAllFiles, {"OpenMetafile"}},
        {"words.mml", "just words", kOpenQxf, {"isLatexFile"}},
        {"empty.svg", "", kOpenQxf, {}},
    };
    // Makes the open document differ from the text in qxf, so a failed open that replaced its
    // content would show up in the comparison below.
    Keys("a");
    const std::string before = QxfOf(Doc());
    for (const auto& c : cases) {
        WriteFile(dir_ / c.name, c.bytes);
        // A new fake per file starts with an empty call list. Its table must be installed before
        // the file is opened.
        FakeReaders fake;
        CQuintalexDoc::SetFileReaders(fake.Table());
        TakeMessages();
        const size_t documents = DocumentCount();
        app_->OpenChosenFile(QPath(c.name), c.filter);
        EXPECT_EQ(fake.calls, c.calls) << c.name;
        const std::vector<std::string> shown = TakeMessages();
        ASSERT_EQ(shown.size(), 1u) << c.name;
        // rfind with position 0 matches only at the very start, so this checks that the message
        // begins with the quoted file name, without its folder.
        EXPECT_EQ(shown[0].rfind("\"" + std::string(c.name) + "\" ", 0), 0u) << shown[0];
        EXPECT_EQ(DocumentCount(), documents) << c.name;
        EXPECT_EQ(QxfOf(Doc()), before) << "the open document is unchanged";
    }

    // The path the reader is given carries the filter's extension when the name typed shows none and no file of
    // that bare name is there; a reader that loads ends the list without a message.
    const struct {
        const char* typed;
        int32_t kind;
        const char* given;
    } names[] = {{"drawing", kOpenSvg, "drawing.svg"}, {"v1.2", kOpenQxf, "v1.2.qxf"},
                 {"m", kOpenMathML, "m.html"},         {"a.b/notes", kOpenTeX, "a.b/notes.tex"},
                 {"eq.final", kOpenQxf, "eq.final"},   {"any", kOpenAllFiles, "any"},
                 {"bare", kOpenQxf, "bare"}};
    // A dot in a folder's name is no extension of the file.
    std::filesystem::create_directories(dir_ / "a.b");
    for (const char* file :
         {"drawing.svg", "v1.2.qxf", "m.html", "a.b/notes.tex", "eq.final", "any", "bare", "bare.qxf"}) {
        WriteFile(dir_ / file, qxf);
    }
    for (const auto& n : names) {
        QString given;
        FileReaders table;
        // Every slot records the path and returns 1, so it does not matter which reader is chosen:
        // the first one called takes the file and reveals the path it was given.
        for (auto& read : table.read) {
            read = [&given](CQuintalexDoc&, const QString& path, int) {
                given = path;
                return 1;
            };
        }
        CQuintalexDoc::SetFileReaders(table);
        app_->OpenChosenFile(QPath(n.typed), n.kind);
        EXPECT_EQ(given, QPath(n.given));
        EXPECT_TRUE(TakeMessages().empty()) << n.typed;
    }

    // A reader that fails by an exception is reported; the next reader does not run and no window stays.
    FileReaders throwing;
    // random.dat was written by the first loop, where its content led to OpenMetafile. That reader
    // now throws 4, and this number must appear in the message.
    throwing[FileReader::OpenMetafile] = [](CQuintalexDoc&, const QString&, int) -> int { throw uint32_t{4}; };
    bool clipTried = false;
    // Returns 1, so if the program went on after the exception, this reader would both set the
    // flag and leave a new document behind.
    throwing[FileReader::OpenClipFile] = [&clipTried](CQuintalexDoc&, const QString&, int) {
        clipTried = true;
        return 1;
    };
    CQuintalexDoc::SetFileReaders(throwing);
    const size_t documents = DocumentCount();
    app_->OpenChosenFile(QPath("random.dat"), kOpenAllFiles);
    EXPECT_FALSE(clipTried);
    EXPECT_EQ(DocumentCount(), documents);
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Cannot open \"" + Path("random.dat") + "\" (error 4)."});
}

TEST_F(FilePromptTest, SplitFilesAndTheDocumentsOwnOpen) {
    Start();
    // Three MathML equations: three documents, no message.
    FakeReaders fake;
    // With a count of 3 and a reader that succeeds, the file is counted once and then read three
    // times, for blocks 1, 2 and 3, each into its own document.
    fake.mathmlCount = 3;
    fake.results["ImportMathTypeOrMathMLText"] = 1;
    CQuintalexDoc::SetFileReaders(fake.Table());
    WriteFile(dir_ / "three.mml", "<math><mi>a</mi></math><math><mi>b</mi></math><math><mi>c</mi></math>");
    size_t before = DocumentCount();
    TakeMessages();
    app_->OpenChosenFile(QPath("three.mml"), kOpenAllFiles);
    EXPECT_EQ(fake.calls, (std::vector<std::string>{"countMathML", "ImportMathTypeOrMathMLText",
                                                    "ImportMathTypeOrMathMLText#2", "ImportMathTypeOrMathMLText#3"}));
    EXPECT_EQ(DocumentCount(), before + 3);
    EXPECT_TRUE(TakeMessages().empty());

    // With the option off, only the first; a LaTeX file whose counting fails takes the kind's fallbacks.
    ImpExpOptionValues values = app_->ImportExportOptions().GetValues();
    // With the option at 0 the file is not even counted: the expected list has one read and no
    // countMathML, though the fake would still answer 3.
    values.MathMLImpAllMathtags = 0;
    app_->ImportExportOptions().SetValues(values);
    fake.calls.clear();
    app_->OpenChosenFile(QPath("three.mml"), kOpenAllFiles);
    EXPECT_EQ(fake.calls, (std::vector<std::string>{"ImportMathTypeOrMathMLText"}));
    fake.calls.clear();
    // latexCount is still -1, so countLatex fails and the fallback reader runs. For a .tex name
    // the LaTeX test is not asked, as the expected list shows.
    fake.latex = true;
    WriteFile(dir_ / "l.tex", "$a$ and $b$");
    app_->OpenChosenFile(QPath("l.tex"), kOpenAllFiles);
    EXPECT_EQ(fake.calls, (std::vector<std::string>{"countLatex", "ImportMathTypeOrMathMLText"}));

    // The document's own open (command line, recent files, drops) runs the same readers: text that no signature
    // tells goes by its name.
    const struct {
        const char* name;
        std::vector<std::string> calls;
    } rows[] = {
        {"x.wmf", {}},
        {"y.mathtxt", {"ImportSpeechText"}},
        {"z.txt", {"isLatexFile", "countLatex", "ImportAsciiMathText", "ImportMathTypeOrMathMLText"}},
        {"z.tex", {"countLatex", "ImportMathTypeOrMathMLText"}},
        {"m.xml", {"isLatexFile", "ImportLaTeXText"}},
    };
    // Takes back the success set for the MathML reader, so each row runs through its whole chain,
    // returns no document and reports exactly once.
    fake.results.clear();
    for (const auto& row : rows) {
        fake.calls.clear();
        WriteFile(dir_ / row.name, "not an equation");
        EXPECT_EQ(app_->OpenDocumentFile(QPath(row.name)), nullptr);
        EXPECT_EQ(fake.calls, row.calls) << row.name;
        EXPECT_EQ(TakeMessages().size(), 1u) << row.name;
    }
}

TEST_F(FilePromptTest, SaveAsProposesTheSavedDocumentsNameAndCountsOn) {
    // Written to the profile before Start, because the running application works from its own
    // record of these options.
    AppProfile().WriteInt("ImpExpOptions", "UseDafaultNameFormatSaveAs", 0);
    AppProfile().WriteString("ImpExpOptions", "UserDefineNameFormatSaveAs", "{DOCNAME}-{#3}");
    AppProfile().WriteInt("ImpExpOptions", "NextValueInNameSaveAs", 7);
    Start();
    CQuintalexDoc* first = Doc();
    ASSERT_EQ(first->GetTitle().toStdString(), "Equation-1");
    Keys("a+b");
    const std::string text = QxfOf(first);
    // The document to be saved is now not the active one. A proposed name built from the active
    // document would begin with "Equation-2".
    app_->Router().Execute(57600);  // Equation-2 becomes the active document
    ASSERT_NE(Doc(), first);
    const QString dir = QString::fromStdString(dir_.string());

    // Cancel writes nothing and stores nothing.
    const std::string options = AppProfile().Serialize();
    QString proposed;
    ScriptedModalRunner runner;
    runner.Queue([&](QDialog& dialog) {
        proposed = FileDialog(dialog).FileNameBox()->text();
        FileDialog(dialog).setDirectory(dir);
        return static_cast<int>(QDialog::Rejected);
    });
    // The empty path makes DoSave ask for a name, and false tells that the user cancelled.
    EXPECT_FALSE(first->DoSave(QString(), true));
    // {DOCNAME} gives the title "Equation-1" and {#3} writes the next value 7 with three digits,
    // hence "Equation-1-007".
    EXPECT_EQ(proposed.toStdString(), "Equation-1-007");
    EXPECT_EQ(AppProfile().Serialize(), options);
    EXPECT_EQ(Option("NextValueInNameSaveAs"), "7");
    EXPECT_EQ(Option("UseDafaultNameFormatSaveAs"), "0");
    EXPECT_FALSE(std::filesystem::exists(dir_ / "Equation-1-007.qxf"));
    EXPECT_TRUE(first->IsModified());

    int32_t filter = 0;
    // Nothing is typed this time, so the proposed name itself is what gets saved. It is again
    // number 007, because the cancelled dialog did not use the number up.
    runner.Queue([&](QDialog& dialog) {
        proposed = FileDialog(dialog).FileNameBox()->text();
        filter = FileDialog(dialog).GetFilterIndex();
        FileDialog(dialog).setDirectory(dir);
        return static_cast<int>(QDialog::Accepted);
    });
    ASSERT_TRUE(first->DoSave(QString(), true));
    ASSERT_EQ(runner.shown.size(), 2u);
    EXPECT_EQ(runner.shown[1].title.toStdString(), "Save As");
    EXPECT_EQ(runner.shown[1].className.toStdString(), "CNamingMacroSaveFileDialog");
    EXPECT_EQ(proposed.toStdString(), "Equation-1-007");
    EXPECT_EQ(filter, 1);
    EXPECT_EQ(ReadFile(dir_ / "Equation-1-007.qxf"), text);
    EXPECT_EQ(first->GetTitle().toStdString(), "Equation-1-007.qxf");
    EXPECT_EQ(first->GetPathName(), QPath("Equation-1-007.qxf"));
    EXPECT_EQ(first->LastSaveKind(), 1);
    // The number moves on from 7 to 8 only after the save went through; the format and the choice
    // of the user's format are kept as they were.
    EXPECT_EQ(Option("NextValueInNameSaveAs"), "8");
    EXPECT_EQ(Option("UseDafaultNameFormatSaveAs"), "0");
    EXPECT_EQ(Option("UserDefineNameFormatSaveAs"), "{DOCNAME}-{#3}");
    // The profile has them once the program ends.
    app_->ExitInstance();
    EXPECT_EQ(AppProfile().GetInt("ImpExpOptions", "NextValueInNameSaveAs", 0), 8);
}

TEST_F(FilePromptTest, NamingPanelChangesTheProposedName) {
    Start();
    // Fixes the date that the date macros insert, so the expected names can be written out as
    // literals.
    clock_.SetTime(LocalTime{2018, 3, 5, 10, 4, 9, 0});
    const QString dir = QString::fromStdString(dir_.string());
    ScriptedModalRunner runner;
    runner.Queue([&](QDialog& dialog) {
        QLineEdit* box = FileDialog(dialog).FileNameBox();
        auto* byDefault = dialog.findChild<QRadioButton*>(QStringLiteral("defaultFormat"));
        auto* user = dialog.findChild<QRadioButton*>(QStringLiteral("userFormat"));
        auto* format = dialog.findChild<QLineEdit*>(QStringLiteral("nameFormat"));
        auto* next = dialog.findChild<QLineEdit*>(QStringLiteral("nextValue"));
        auto* help = dialog.findChild<QLabel*>(QStringLiteral("macroHelp"));
        // An ASSERT cannot be used here because the handler returns a value. The explicit test
        // reports the failure and cancels the dialog before any null pointer is used.
        if (byDefault == nullptr || user == nullptr || format == nullptr || next == nullptr || help == nullptr) {
            ADD_FAILURE() << "the naming panel is missing";
            return static_cast<int>(QDialog::Rejected);
        }
        // The stored defaults.
        EXPECT_TRUE(byDefault->isChecked());
        EXPECT_EQ(format->text().toStdString(), "{DOCNAME}");
        EXPECT_EQ(next->text().toStdString(), "1");
        EXPECT_EQ(help->text().toStdString(), "Macros : {DOCNAME}{#}-{#5}{Y}{M}{D}{H}{m}{S}\n{Y2}{M2}{D2}{H2}{m2}{S2}");
        EXPECT_EQ(box->text().toStdString(), "Equation-1");
        // Clicks on the buttons' labels.
        auto click = [](QRadioButton* radio) {
            // The click goes near the left edge at half height, since a radio button reacts only
            // over its mark and label and its centre may lie beyond them.
            QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(8, radio->height() / 2));
        };
        click(user);
        // The user's format is still the stored "{DOCNAME}", so switching to it leaves the name as
        // it was.
        EXPECT_EQ(box->text().toStdString(), "Equation-1");
        format->selectAll();
        // The box follows the format as it is typed. At the end {Y} gives 2018, {M2} 03, {D2} 05
        // and {#2} writes the next value 1 as 01.
        QTest::keyClicks(format, QStringLiteral("eq{Y}{M2}{D2}-{#2}"));
        EXPECT_EQ(box->text().toStdString(), "eq20180305-01");
        next->selectAll();
        QTest::keyClicks(next, QStringLiteral("4x2"));  // digits only
        EXPECT_EQ(next->text().toStdString(), "42");
        EXPECT_EQ(box->text().toStdString(), "eq20180305-42");
        // Going to the default format and back shows that the typed format and number are kept
        // while the other choice is active.
        click(byDefault);
        EXPECT_EQ(box->text().toStdString(), "Equation-1");
        click(user);
        EXPECT_EQ(box->text().toStdString(), "eq20180305-42");
        FileDialog(dialog).setDirectory(dir);
        return static_cast<int>(QDialog::Accepted);
    });
    ASSERT_TRUE(Doc()->DoSave(QString(), true));
    EXPECT_TRUE(std::filesystem::exists(dir_ / "eq20180305-42.qxf"));
    EXPECT_EQ(Option("UseDafaultNameFormatSaveAs"), "0");
    EXPECT_EQ(Option("UserDefineNameFormatSaveAs"), "eq{Y}{M2}{D2}-{#2}");
    // 42 was used for the saved file, so the stored next value is 43.
    EXPECT_EQ(Option("NextValueInNameSaveAs"), "43");

    // The default format chosen again: only the choice is stored.
    runner.Queue([&](QDialog& dialog) {
        auto* byDefault = dialog.findChild<QRadioButton*>(QStringLiteral("defaultFormat"));
        QTest::mouseClick(byDefault, Qt::LeftButton, {}, QPoint(8, byDefault->height() / 2));
        // The name, or the existing file it names, which the dialog then shows in full.
        EXPECT_EQ(FileDialog(dialog).FileNameBox()->text().left(13).toStdString(), "eq20180305-42");
        FileDialog(dialog).setDirectory(dir);
        TypeName(dialog, QStringLiteral("other"));
        return static_cast<int>(QDialog::Accepted);
    });
    ASSERT_TRUE(Doc()->DoSave(QString(), true));
    EXPECT_TRUE(std::filesystem::exists(dir_ / "other.qxf"));
    EXPECT_EQ(Option("UseDafaultNameFormatSaveAs"), "1");
    EXPECT_EQ(Option("UserDefineNameFormatSaveAs"), "eq{Y}{M2}{D2}-{#2}");
    // The counter stays at 43, because a save under the default format does not use a number.
    EXPECT_EQ(Option("NextValueInNameSaveAs"), "43");
}

TEST_F(FilePromptTest, SaveAsKindsFoldersAndReplacing) {
    Start();
    const QString dir = QString::fromStdString(dir_.string());
    // The remembered kind is preselected only from 1 to 9; Cancel gives no kind back.
    const struct {
        int32_t remembered;
        int32_t shown;
    } kinds[] = {{12, 1}, {6, 6}, {0, 1}, {9, 9}, {-1, 1}};
    for (const auto& k : kinds) {
        ScriptedModalRunner runner;
        int32_t shown = 0;
        QString text;
        runner.Queue([&](QDialog& dialog) {
            shown = FileDialog(dialog).GetFilterIndex();
            text = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"))->currentText();
            return static_cast<int>(QDialog::Rejected);
        });
        QString name;
        // kind goes in as the remembered kind and comes out as the chosen one. After Cancel it
        // must still hold the input, even where the dialog showed another filter, as with 12 shown
        // as 1.
        int32_t kind = k.remembered;
        EXPECT_FALSE(CQuintalexApp::PromptSaveAs(name, QStringLiteral("Save As"), 0, *Doc(), kind));
        EXPECT_EQ(shown, k.shown) << k.remembered;
        EXPECT_EQ(text.toStdString(), SaveKindFilters()[static_cast<size_t>(k.shown - 1)].text);
        EXPECT_EQ(kind, k.remembered);
    }

    // The default folder, when switched on and present.
    std::filesystem::create_directories(dir_ / "start");
    // Covers the option off with an existing folder, the option on with a folder that was not
    // created, and the option on with an existing one. Only the last may decide where the dialog
    // opens.
    const struct {
        int use;
        const char* folder;
        bool there;
    } folders[] = {{0, "start", false}, {1, "missing", false}, {1, "start", true}};
    for (const auto& f : folders) {
        app_->ImportExportOptions().UseDefaultPathSaveAs = f.use;
        app_->ImportExportOptions().SetDefaultPathSaveAs((dir_ / f.folder).string());
        ScriptedModalRunner runner;
        QString opened;
        runner.Queue([&](QDialog& dialog) {
            opened = FileDialog(dialog).directory().absolutePath();
            return static_cast<int>(QDialog::Rejected);
        });
        QString name;
        int32_t kind = 1;
        CQuintalexApp::PromptSaveAs(name, QStringLiteral("Save As"), 0, *Doc(), kind);
        EXPECT_EQ(opened == QPath(f.folder), f.there) << f.folder << " " << f.use;
    }
    // Switched off again so that the next check sees the document's own folder and not this option
    // at work.
    app_->ImportExportOptions().UseDefaultPathSaveAs = 0;

    // A document that has a file starts in that file's folder.
    std::filesystem::create_directories(dir_ / "own");
    // Only the folder "own" is created, not the file eq.qxf. The start folder comes from the path
    // the document carries.
    Doc()->SetPathName(QPath("own/eq.qxf"), false);
    {
        ScriptedModalRunner runner;
        QString opened;
        runner.Queue([&](QDialog& dialog) {
            opened = FileDialog(dialog).directory().absolutePath();
            return static_cast<int>(QDialog::Rejected);
        });
        QString name;
        int32_t kind = 1;
        CQuintalexApp::PromptSaveAs(name, QStringLiteral("Save As"), 0, *Doc(), kind);
        EXPECT_EQ(opened, QPath("own"));
    }

    // A stored next value outside 1..29,999 reads as 1.
    app_->ImportExportOptions().UseDafaultNameFormatSaveAs = 0;
    app_->ImportExportOptions().SetUserDefineNameFormatSaveAs("n{#3}");
    // 0 and 30000 are the nearest values outside the range on either side. Each is read as 1,
    // which {#3} writes as 001.
    for (int32_t stored : {0, 30000, -5}) {
        app_->ImportExportOptions().NextValueInNameSaveAs = stored;
        ScriptedModalRunner runner;
        QString proposed;
        runner.Queue([&](QDialog& dialog) {
            proposed = FileDialog(dialog).FileNameBox()->text();
            return static_cast<int>(QDialog::Rejected);
        });
        QString name;
        int32_t kind = 1;
        CQuintalexApp::PromptSaveAs(name, QStringLiteral("Save As"), 0, *Doc(), kind);
        EXPECT_EQ(proposed.toStdString(), "n001") << stored;
    }
    app_->ImportExportOptions().UseDafaultNameFormatSaveAs = 1;

    // A kind picked in the dialog comes back with the full path, its extension added to a bare name.
    auto choose = [&](int filter, const char* typed) {
        // filter and typed are captured by value because they are parameters of choose, which has
        // returned by the time the dialog runs. Only dir and the other locals of the test may be
        // held by reference.
        return [&, filter, typed](QDialog& dialog) {
            FileDialog(dialog).setDirectory(dir);
            PickFilter(dialog, filter);
            TypeName(dialog, QString::fromLatin1(typed));
            return static_cast<int>(QDialog::Accepted);
        };
    };
    {
        // Another filter changes the extension of a name that has one.
        ScriptedModalRunner runner;
        std::vector<std::string> names;
        runner.Queue([&](QDialog& dialog) {
            TypeName(dialog, QStringLiteral("eq.png"));
            // Each pick starts from the name the previous one left, so the extension is replaced
            // each time: eq.png, eq.txt, eq.mathtxt, eq.qxf, eq.jpg. An added extension would give
            // eq.png.txt.
            for (int filter : {8, 9, 1, 4}) {
                PickFilter(dialog, filter);
                names.push_back(FileDialog(dialog).FileNameBox()->text().toStdString());
            }
            return static_cast<int>(QDialog::Rejected);
        });
        QString name;
        int32_t kind = 6;
        CQuintalexApp::PromptSaveAs(name, QStringLiteral("Save As"), 0, *Doc(), kind);
        EXPECT_EQ(names, (std::vector<std::string>{"eq.txt", "eq.mathtxt", "eq.qxf", "eq.jpg"}));
    }
    {
        ScriptedModalRunner runner;
        runner.Queue(choose(6, "pic"));
        QString name;
        // Starts at 1 while the handler picks filter 6, so a 6 afterwards can only come from the
        // dialog.
        int32_t kind = 1;
        ASSERT_TRUE(CQuintalexApp::PromptSaveAs(name, QStringLiteral("Save As"), 0, *Doc(), kind));
        EXPECT_EQ(name, QPath("pic.png"));
        EXPECT_EQ(kind, 6);
    }

    // Replacing a file is asked; No keeps the dialog open and nothing is chosen.
    WriteFile(dir_ / "old.qxf", "old");
    for (int answer : {kMessageNo, kMessageYes}) {
        TakeMessages();
        // The answer to the replace question is queued before the dialog runs, since the question
        // comes up while the dialog is still open.
        sink_.QueueAnswer(answer);
        ScriptedModalRunner runner;
        runner.Queue(choose(1, "old"));
        QString name;
        int32_t kind = 1;
        // The earlier calls pass 0 for the flags; this one asks for the overwrite question. "old"
        // is typed but the message names old.qxf, so the extension is added before the file is
        // looked up.
        EXPECT_EQ(CQuintalexApp::PromptSaveAs(name, QStringLiteral("Save As"), kFileDialogOverwritePrompt, *Doc(),
                                              kind),
                  answer == kMessageYes);
        const std::vector<std::string> shown = TakeMessages();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0], "old.qxf already exists.\nDo you want to replace it?");
    }
    // The content is unchanged even after Yes, because PromptSaveAs only chooses a path and kind
    // and leaves the writing to its caller.
    EXPECT_EQ(ReadFile(dir_ / "old.qxf"), "old");
}

}  // namespace
}  // namespace QX_TEST_FILE
}  // namespace apptest
