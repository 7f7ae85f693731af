// The editor started offscreen with an empty profile, a scripted message sink and a fixed clock; files go to a
// temporary folder inside the test's sandbox.
#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QStringList>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/app_modes.h"
#include "app/file_dialogs.h"
#include "app/framework/modal_runner.h"
#include "app/quintalex_app.h"
#include "app/quintalex_doc.h"
#include "app/quintalex_view.h"
#include "editing/ceqn_editor.h"
#include "model/ceq.h"
#include "model/qxf_equation.h"
#include "model/qxf_reader.h"
#include "model/qxf_support.h"
#include "model/qxf_writer.h"
#include "platform/clock.h"
#include "platform/import_export_options.h"
#include "platform/messages.h"
#include "platform/profile.h"
#include "platform/speech/voice.h"
#include "support/read_file.h"
#include "ui/frames/mainframe.h"

namespace apptest {

using testfiles::ReadFile;

inline void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// The whole QXF text of a document's equation.
inline std::string QxfOf(CQuintalexDoc* doc) {
    ceqn_export_mgr writer;
    mystring out;
    writer.WriteDocument(doc->Engine(), out);
    return std::string(out.c_str(), out.GetLength());
}

// The content element alone.
inline std::string ContentOf(CQuintalexDoc* doc) {
    ceqn_export_mgr writer;
    mystring out;
    ceq* root = doc->Engine()->GetRoot();
    writer.WriteNode(&out, root, root);
    return std::string(out.c_str(), out.GetLength());
}

// The first element of the kind in the document's equation; null when it holds none.
inline const ceq* FirstOfKind(CQuintalexDoc* doc, uint32_t kind) {
    std::vector<const ceq*> nodes{doc->Engine()->GetRoot()};
    while (!nodes.empty()) {
        const ceq* n = nodes.back();
        nodes.pop_back();
        if (n->kind == kind) {
            return n;
        }
        for (const ceq* c = n->firstChild; c != nullptr; c = c->next) {
            nodes.push_back(c);
        }
    }
    return nullptr;
}

class AppTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Each test starts from an empty profile, empty user folders (style sets, recovery copies) and an empty
        // file folder, whatever the tests before it in the same process left behind.
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_DOCUMENTS_DIR"}) {
            if (const char* folder = std::getenv(name); folder != nullptr && *folder != '\0') {
                std::error_code ec;
                for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
                    std::filesystem::remove_all(entry.path(), ec);
                }
            }
        }
        dir_ = std::filesystem::path(std::getenv("HOME")) / "files";
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        ReloadAppProfile();
        SetMessageSink(&sink_);
        SetClock(&clock_);
        // No tip of the day and no speech engine at start-up, unless a test asks for them.
        CQuintalexApp::SetStartupTips([] {});
        SetVoiceFactory([] { return std::unique_ptr<SpeechVoice>(); });
    }
    void TearDown() override {
        CQuintalexDoc::SetSaveAsPrompt(nullptr);
        CQuintalexApp::SetOpenPrompt(nullptr);
        app_.reset();
        CQuintalexApp::SetStartupTips(nullptr);
        SetVoiceFactory(nullptr);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        SetMessageSink(nullptr);
        SetClock(nullptr);
    }

    void Start(const QStringList& arguments = {}) {
        CMyDocManager::ResetCounterForTests();
        CQuintalexDoc::ResetLastSaveKindForTests();
        app_ = std::make_unique<CQuintalexApp>();
        ASSERT_TRUE(app_->InitInstance(arguments));
        // Autosave ticks come only from the tests that drive them, however long a test takes.
        Frame()->SetAutosaveIntervalForTests(24 * 60 * 60 * 1000);
        Frame()->show();
        QCoreApplication::processEvents();
    }
    CMainFrame* Frame() const { return app_->MainFrame(); }
    // An import/export option as the options sheet would store it.
    void SetOption(const char* key, int32_t value) {
        CImportExportOptions scratch;
        scratch.SetValues(app_->ImportExportOptions().GetValues());
        AppProfile().WriteInt("ImpExpOptions", key, value);
        scratch.Load(AppProfile());
        app_->ImportExportOptions().SetValues(scratch.GetValues());
    }
    // Installs an equation read from QXF content in the active document and shows it.
    void Show(const std::string& content) {
        ceqn_import_mgr reader(QxfBuiltInSettings());
        ceq* root = qxftest::ImportText(qxftest::Text("", content), reader, 0);
        ASSERT_NE(root, nullptr) << content;
        ASSERT_TRUE(Doc()->Engine()->ReplaceEquation(root));
        View()->UpdateScrollSizes();
    }
    CQuintalexDoc* Doc() const { return GetActiveQuintalexDoc(); }
    // Runs a Format menu item the way a click does; an id without one through the command router.
    void RunFormatItem(uint32_t id) {
        QAction* action = app_->Router().Action(id);
        app_->Router().UpdateActions();
        if (action != nullptr && Frame()->FormatMenu()->actions().contains(action)) {
            action->trigger();
        } else {
            app_->Router().Execute(id);
        }
    }
    // The caret in a box after an element (none: at the box's start), with no selection, and the current format
    // and caret worked out there.
    void PlaceCaret(ceq* box, ceq* element) {
        ceqn_editor* e = Doc()->Engine();
        e->DropSelection();
        e->currentBox = box;
        e->caretElement = element;
        e->formatStale = 1;
        e->UpdateCurrentFormat();
        e->UpdateCaretRect();
    }
    CQuintalexView* View() const { return GetActiveQuintalexView(); }
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    QString QPath(const std::string& name) const { return QString::fromStdString(Path(name)); }
    // Runs Save Copy As from the menu command with a filter (from 1) and a typed name; the filter texts shown go to
    // `filters` when given.
    void SaveCopy(int filter, const QString& name, std::vector<std::string>* filters = nullptr) {
        ScriptedModalRunner runner;
        runner.Queue([&](QDialog& dialog) {
            auto* file = dynamic_cast<CKSFileDialog*>(&dialog);
            EXPECT_NE(file, nullptr);
            EXPECT_EQ(dialog.windowTitle().toStdString(), "Save Copy As");
            auto* combo = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
            if (filters != nullptr) {
                for (int i = 0; i < combo->count(); ++i) {
                    filters->push_back(combo->itemText(i).toStdString());
                }
            }
            file->setDirectory(QString::fromStdString(dir_.string()));
            combo->setCurrentIndex(filter - 1);
            emit combo->activated(filter - 1);
            file->FileNameBox()->setText(name);
            return static_cast<int>(QDialog::Accepted);
        });
        app_->Router().Execute(32881);
        EXPECT_EQ(runner.shown.size(), 1u);
    }
    std::string ZoomText() const { return Frame()->ZoomBox()->currentText().toStdString(); }
    void Keys(const char* text) { QTest::keyClicks(View(), QString::fromLatin1(text)); }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(View(), key, modifiers);
    }
    // Clipboard copies of the text kind `kind` (the options page's index) alone: no equation of ours beside the
    // text (annotation, page header, document), so that a paste reads the text.
    void CopyTextAlone(int kind) {
        SetOption("ClipboardText", 1);
        SetOption("ClipboardTextIdx", kind);
        for (const char* key : {"LaTeXExpQXFAnno", "MathMLExpQXFAnno", "MathMLExpTeXAnno", "MathMLExpHTMLHeader",
                                "LaTeXExpDocumentClass"}) {
            SetOption(key, 0);
        }
    }
    // A new document holding the text as Ctrl+V pastes it; its content. The messages stay to be taken.
    std::string PasteInNewDocument(const std::string& text) {
        app_->Router().Execute(57600);
        QApplication::clipboard()->setText(QString::fromUtf8(text.c_str()));
        Key(Qt::Key_V, Qt::ControlModifier);
        return ContentOf(Doc());
    }
    // The whole equation copied as text: with Ctrl+C, or (kind 0) Copy As LaTeX's "[math]" text. What the window
    // said of the copy goes to `notes` where given, one message a line.
    std::string CopyWholeAsText(int kind, std::string* notes = nullptr) {
        Key(Qt::Key_A, Qt::ControlModifier);
        if (kind == 0) {
            EXPECT_TRUE(Doc()->Engine()->CopyAsLaTeX(8));
        } else {
            Key(Qt::Key_C, Qt::ControlModifier);
        }
        const std::vector<std::string> messages = TakeMessages();
        if (notes != nullptr) {
            notes->clear();
            for (const std::string& message : messages) {
                *notes += message + "\n";
            }
        }
        return QApplication::clipboard()->text().toStdString();
    }
    // The messages shown since the last call.
    std::vector<std::string> TakeMessages() {
        std::vector<std::string> out;
        for (const auto& m : sink_.messages) {
            out.push_back(m.text);
        }
        sink_.messages.clear();
        return out;
    }

    std::filesystem::path dir_;
    ScriptedMessageSink sink_;
    FixedClock clock_{LocalTime{2024, 3, 5, 14, 7, 9, 0}, 1000};
    std::unique_ptr<CQuintalexApp> app_;
};

}  // namespace apptest
