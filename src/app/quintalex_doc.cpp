#include "app/quintalex_doc.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <new>
#include <string>
#include <sys/stat.h>
#include <utility>

#include "app/app_modes.h"
#include "app/file_dialogs.h"
#include "app/file_kinds.h"
#include "app/framework/byte_archive.h"
#include "app/quintalex_app.h"
#include "app/quintalex_view.h"
#include "convert/tree/ml_tree_storage.h"
#include "editing/ceqn_editor.h"
#include "editing/commands/paste_channel.h"
#include "elements/celem_box.h"
#include "exchange/import_failure.h"
#include "exchange/native_data.h"
#include "foundation/helpers.h"
#include "foundation/myinputstream.h"
#include "foundation/node_pool.h"
#include "model/ceq.h"
#include "model/qxf_equation.h"
#include "model/qxf_reader.h"
#include "model/qxf_writer.h"
#include "platform/codepage.h"
#include "platform/import_switches.h"
#include "platform/messages.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "ui/frames/clips/clips_palette.h"
#include "ui/frames/colour/colour_bar.h"
#include "ui/frames/mainframe.h"
#include "ui/frames/mainframe2.h"
#include "ui/dialogs/font_dialogs.h"
#include "ui/dialogs/preference_dialog.h"
#include "ui/dialogs/style_set_dialog.h"

namespace {

// Returns the free memory the allocator keeps to the system, where the allocator can.
void GiveFreedMemoryBack() {
    MlTreeStorage::FreeKeptChunks();
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

constexpr uint32_t kSpacingMaximumWidth = 117;
// A file with more equations than this asks before opening each in its own window; no file opens more windows
// than the limit.
constexpr int kSplitQuestionAbove = 20;
constexpr int kSplitWindowLimit = 200;

int32_t g_lastSaveKind = 0;

CQuintalexDoc::SaveAsPrompt& SaveAsHook() {
    static CQuintalexDoc::SaveAsPrompt prompt;
    return prompt;
}

FileReaders& InstalledReaders() {
    static FileReaders readers = CQuintalexDoc::DefaultFileReaders();
    return readers;
}

std::string Lower(const QString& path) { return path.toLower().toStdString(); }

bool Contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

std::string ToCp1252(const QString& text) { return Utf8ToCp1252Text(text.toStdString()); }

void ShowError(const std::string& utf8) { Messages().Show(Utf8ToCp1252Text(utf8)); }

// Reports the exception being handled as "Cannot <verb> "<path>"..."; an exception of any other kind goes on.
void ShowCaughtFailure(const char* verb, const QString& path) {
    const std::string head = std::string("Cannot ") + verb + " \"" + path.toStdString() + "\"";
    try {
        throw;
    } catch (uint32_t code) {
        ShowError(head + " (error " + std::to_string(code) + ").");
    } catch (const std::bad_alloc&) {
        ShowError(head + ": out of memory.");
    } catch (const std::exception& e) {
        ShowError(head + ": " + e.what() + ".");
    }
}

// The kind a plain Save writes under a path: one of the first nine its extension shows. Any other path gets ".qxf":
// a LaTeX or MathML file of several equations, or a PDF, is never overwritten by one equation's text.
int32_t DetectSaveKind(QString& path) {
    if (const int32_t kind = SaveKindOfName(path.toStdString()); kind >= 1 && kind <= 9) {
        return kind;
    }
    path += QLatin1String(".qxf");
    return 1;
}

}  // namespace

// ---- Construction ----

CQuintalexDoc::CQuintalexDoc() : engine_(std::make_unique<ceqn_editor>()), lastSaveKind_(g_lastSaveKind) {
    OnCommand(57643, [this] { OnEditUndo(); });
    OnUpdate(57643, [this](CmdUI& ui) { ui.Enable(engine_->actionManager.CanUndo()); });
    OnCommand(57644, [this] { OnEditRedo(); });
    OnUpdate(57644, [this](CmdUI& ui) { ui.Enable(engine_->actionManager.CanRedo()); });
    OnCommand(57637, [this] { OnEditPaste(); });
    OnCommand(32775, [this] { OnRefresh(); });
    OnCommand(57603, [this] { DoSave(GetPathName(), true); });
    OnCommand(57604, [this] { DoSave(QString(), true); });
    OnCommand(32881, [this] { OnSaveCopyAs(); });
    OnCommand(57602, [this] {
        if (SaveModified()) {
            OnCloseDocument();
        }
    });
    // Update belongs to an embedded run, which Linux has not.
    OnCommand(kUpdateCommand, [this] { OnFileUpdate(); });
    OnUpdate(kUpdateCommand, [](CmdUI& ui) { ui.Enable(false); });
    // Matrix rows and columns, and nudges: one engine call each, then the refresh.
    const struct {
        uint32_t id;
        bool (*run)(ceqn_editor&);
    } engineCommands[] = {
        {32982, [](ceqn_editor& e) { return e.DoMatrixAdd(1, 1); }},
        {32983, [](ceqn_editor& e) { return e.DoMatrixAdd(1, 0); }},
        {32929, [](ceqn_editor& e) { return e.DoMatrixAdd(2, 0); }},
        {32934, [](ceqn_editor& e) { return e.DoMatrixAdd(2, 1); }},
        {32930, [](ceqn_editor& e) { return e.DoMatrixDelete(1); }},
        {32931, [](ceqn_editor& e) { return e.DoMatrixDelete(2); }},
        {32953, [](ceqn_editor& e) { return e.NudgeLeft(); }},
        {32954, [](ceqn_editor& e) { return e.NudgeRight(); }},
        {32955, [](ceqn_editor& e) { return e.NudgeUp(); }},
        {32956, [](ceqn_editor& e) { return e.NudgeDown(); }},
        {32957, [](ceqn_editor& e) { return e.SetNudge(0, 0); }},
    };
    for (const auto& c : engineCommands) {
        OnCommand(c.id, [this, run = c.run] {
            run(*engine_);
            engine_->ScrollCaretIntoView();
            OnRefresh();
            SetModifiedFlag(engine_->modified != 0);
        });
    }
    AddFormatCommands();
    AddDialogCommands();
    AddElementDialogCommands();
    AddSizeStyleCommands();
    AddStyleSheetCommands();
    AddEditViewCommands();
    AddFormatRules();
    // Make a Clip (Ctrl+M): the selection becomes a new clip of the clips window.
    OnCommand(32819, [this] { MakeClipFromSelection(engine_.get()); });
    OnUpdate(32819, [this](CmdUI& ui) { ui.Enable(engine_->hasSelection != 0); });
    AddViewOptionCommands();
    AddElementStepCommands();
    AddSpeechCommands();
}

// A document destroyed without being closed keeps its autosave copy.
CQuintalexDoc::~CQuintalexDoc() {
    autosave_.Reset();
    // The node pools keep the slabs a freed tree leaves for the next tree; a closed document gives them back.
    engine_.reset();
    NodePoolsRelease();
    // What the allocator kept of the freed tree, its undo steps and its view goes back to the system once the
    // close has finished: a closed large document leaves the program no larger than before it.
    if (QCoreApplication* app = QCoreApplication::instance()) {
        QTimer::singleShot(0, app, [] { GiveFreedMemoryBack(); });
    } else {
        GiveFreedMemoryBack();
    }
}

int32_t CQuintalexDoc::ProcessLastSaveKind() { return g_lastSaveKind; }

void CQuintalexDoc::ResetLastSaveKindForTests() { g_lastSaveKind = 0; }

void CQuintalexDoc::SetSaveAsPrompt(SaveAsPrompt prompt) { SaveAsHook() = std::move(prompt); }

CQuintalexView* CQuintalexDoc::GetView() const { return dynamic_cast<CQuintalexView*>(FirstView()); }

bool CQuintalexDoc::OnNewDocument() {
    SetTitle(QStringLiteral("Equation"));
    CQuintalexView* view = GetView();
    if (view == nullptr) {
        return false;
    }
    if (engine_->modified == 1) {
        // A reused document starts a new, empty equation with an empty history: nothing of the old equation
        // can be undone back into it.
        ceq* box = celem_box::Create(0, 0);
        if (box == nullptr || !engine_->ReplaceEquation(box)) {
            ceq::DeleteTree(box);
            return false;
        }
        engine_->modified = 0;
        engine_->changedSinceAutosave = 0;
        engine_->ScrollCaretIntoView();
        ceq* root = engine_->GetRoot();
        view->SetScrollSizes(root->box.Width(), root->box.Height());
        view->SetScrollPositionsFromEngine();
        view->RenderEquation();
        auto dc = view->GetEquationDC();
        if (!dc) {
            return false;
        }
        view->Draw().HideCaret(dc->get());
        view->Draw().PresentImage(dc->get());
        view->Draw().ShowCaret(dc->get());
    }
    SetModifiedFlag(engine_->modified != 0);
    autosave_.Attach(engine_.get());
    return true;
}

void CQuintalexDoc::AutosaveIfDue() {
    if (IsAutoRecoverEnabled() == 0) {
        return;
    }
    if (!autosave_.IsAttached()) {
        autosave_.Attach(engine_.get());
        // Edits made before recovery was switched on are protected at once.
        if (engine_->modified != 0 || IsModified()) {
            engine_->changedSinceAutosave = 1;
        }
    }
    if (engine_->changedSinceAutosave != 0) {
        autosave_.Save();
    }
}

void CQuintalexDoc::SetTitle(const QString& title) {
    const std::string bytes = ToCp1252(title);
    engine_->title = mystring(bytes.c_str());
    Document::SetTitle(title);
}

void CQuintalexDoc::OnCloseDocument() {
    autosave_.Delete();
    engine_->changedSinceAutosave = 0;
    // The autosave timer's next tick only arms it again.
    cautosave_file::SetArmed(false);
    Document::OnCloseDocument();
    // The colour window lists the colours of the document now active, never this one's.
    ShowActiveDocumentColours(this);
}

bool CQuintalexDoc::Serialize(ByteArchive& archive) {
    if (archive.IsStoring()) {
        ceqn_export_mgr writer;
        mystring text;
        if (!writer.WriteDocument(engine_.get(), text)) {
            return false;
        }
        archive.Write(EncodeNativeData(std::string_view(text.c_str(), text.GetLength())));
        return true;
    }
    std::string_view text;
    switch (DecodeNativeData(archive.Remaining(), text)) {
    case NativeDataStatus::kOk:
        break;
    case NativeDataStatus::kUnsupported:
        Messages().Show(kUnsupportedFormat);
        return false;
    case NativeDataStatus::kShort:
    case NativeDataStatus::kTruncated:
        // A header promising more than the data holds.
        loadFailure_ = "is damaged: it ends inside the equation";
        return false;
    }
    archive.Read(kNativeHeaderSize + text.size());
    mybufferinputstream stream(text.data(), static_cast<uint32_t>(text.size()));
    if (LoadFromQxfStream(&stream) != 1) {
        return false;
    }
    if (CQuintalexView* view = GetView()) {
        view->RenderEquation();
        view->PresentSequence();
    }
    return true;
}

void CQuintalexDoc::OnFileUpdate() {
    if (GetView() == nullptr) {
        return;
    }
    for (View* view : Views()) {
        view->viewport()->update();
    }
    engine_->modified = 0;
    engine_->changedSinceAutosave = 0;
}

// ---- Redrawing ----

void CQuintalexDoc::OnRefresh() {
    CQuintalexView* view = GetView();
    ceq* root = engine_->GetRoot();
    if (view == nullptr || root == nullptr) {
        return;
    }
    auto dc = view->GetEquationDC();
    if (dc) {
        view->Draw().HideCaret(dc->get());
    }
    ceqn::SetFlagsRecursive(root, 0x4000, true);
    ceqn::SetFlagsRecursive(root, 0xA000, false);
    engine_->ForceLayoutBox(root);
    engine_->UpdateCaretRect();
    view->RenderEquation();
    if (dc) {
        view->Draw().PresentImage(dc->get());
        view->Draw().ShowCaret(dc->get());
    }
    dc.reset();
    // The total size here is the root's own, without the margin.
    view->SetScrollSizes(root->box.Width(), root->box.Height());
    view->SetScrollPositionsFromEngine();
    UpdateFormatCombos();
}

void CQuintalexDoc::RedrawAfterCommand(bool relayout, bool combos) {
    CQuintalexView* view = GetView();
    ceq* root = engine_->GetRoot();
    if (view == nullptr || root == nullptr) {
        return;
    }
    if (relayout) {
        view->LayoutRoot();
    }
    engine_->ScrollCaretIntoView();
    view->RenderEquation();
    view->PresentSequence();
    view->SetScrollSizes(root->box.Width(), root->box.Height());
    view->SetScrollPositionsFromEngine();
    if (combos) {
        UpdateFormatCombos();
    }
}

void CQuintalexDoc::RefreshAfterLoad(const QString& path, bool setTitle, bool rescroll, bool repaint,
                                     bool keepTitle) {
    if (setTitle && !keepTitle && !IsServerStartup() && !path.isEmpty()) {
        SetTitle(QFileInfo(path).fileName());
        SetPathName(path, true);
    }
    CQuintalexView* view = GetView();
    if (view == nullptr || engine_->GetRoot() == nullptr) {
        return;
    }
    if (rescroll) {
        engine_->ScrollCaretIntoView();
        ceq* root = engine_->GetRoot();
        view->SetScrollSizes(root->box.Width(), root->box.Height());
        view->SetScrollPositionsFromEngine();
        view->RenderEquation();
    }
    if (repaint) {
        auto dc = view->GetEquationDC();
        if (dc) {
            view->Draw().HideCaret(dc->get());
        }
        ceqn::SetFlagsRecursive(engine_->GetRoot(), 0x8000, false);
        view->RenderEquation();
        if (dc) {
            view->Draw().PresentImage(dc->get());
            view->Draw().ShowCaret(dc->get());
        }
    }
}

void CQuintalexDoc::UpdateFormatCombos() {
    // The boxes of the frame that holds this document's window: the embedded run's frame shows the record as it is.
    if (CQuintalexView* view = GetView()) {
        if (auto* embedded = dynamic_cast<CMainFrame2*>(view->window())) {
            embedded->UpdateFormatCombos(engine_.get());
            return;
        }
    }
    if (CMainFrame* frame = GetMainFrameWnd()) {
        frame->UpdateFormatCombos(engine_.get());
    }
}

void CQuintalexDoc::SetZoom(int32_t zoom) {
    const uint32_t z = static_cast<uint32_t>(std::clamp<int32_t>(zoom, CQuintalexView::kMinZoom,
                                                                  CQuintalexView::kMaxZoom));
    engine_->DoViewRate(z);
    engine_->ScrollCaretIntoView();
    if (CMainFrame* frame = GetMainFrameWnd()) {
        frame->SetZoomCombo(z);
    }
    OnRefresh();
}

void CQuintalexDoc::OnEditUndo() {
    engine_->actionManager.Undo();
    engine_->ScrollCaretIntoView();
    OnRefresh();
    SetModifiedFlag(engine_->modified != 0);
}

void CQuintalexDoc::OnEditRedo() {
    engine_->actionManager.Redo();
    engine_->ScrollCaretIntoView();
    OnRefresh();
    SetModifiedFlag(engine_->modified != 0);
}

void CQuintalexDoc::OnEditPaste() {
    {
        const PasteChannelScope channel;
        engine_->Paste();
    }
    engine_->ScrollCaretIntoView();
    OnRefresh();
    SetModifiedFlag(engine_->modified != 0);
}

// ---- Opening ----

int CQuintalexDoc::LoadFromQxfStream(myinputstream* stream) {
    if (stream == nullptr) {
        return 0;
    }
    ceqn_import_mgr reader(QxfBuiltInSettings());
    ceq* root = reader.Import(stream, 0, engine_.get());
    if (root == nullptr) {
        // A text cut short fails where its bytes run out.
        loadFailure_ = stream->Remaining() == 0 ? "is damaged: it ends inside the equation"
                                                 : "is damaged: its equation cannot be read";
        return 0;
    }
    if (!engine_->ReplaceEquation(root, &reader.settings)) {
        ceq::DeleteTree(root);
        return 0;
    }
    engine_->modified = 0;
    engine_->changedSinceAutosave = 0;
    SetModifiedFlag(false);
    // A plain Save writes the kind the file's name shows, never the kind of the run's last save.
    lastSaveKind_ = 0;
    return 1;
}

int CQuintalexDoc::OpenClipFile(const QString& path) {
    std::string bytes;
    std::string error;
    if (!ReadFileLimited(path.toStdString(), bytes, error, kEquationFileLimit)) {
        return 0;
    }
    // The clip file's 4-byte length prefix: skipped in a ".qxc" file, and wherever the content shows one.
    size_t start = 0;
    const FileContent content = FileContentOf(std::string_view(bytes).substr(0, kContentHeadBytes), bytes.size());
    if (content == FileContent::Clip || (content != FileContent::Qxf && Contains(Lower(path), ".qxc"))) {
        if (bytes.size() < 4) {
            return 0;
        }
        start = 4;
    }
    if (CMainFrame* frame = GetMainFrameWnd()) {
        frame->SetZoomCombo(engine_->zoom);
    }
    mybufferinputstream stream(bytes.data() + start, static_cast<uint32_t>(bytes.size() - start));
    const int loaded = LoadFromQxfStream(&stream);
    if (loaded == 1) {
        RefreshAfterLoad(path, true, true, true);
    }
    return loaded;
}

int CQuintalexDoc::ReadNativeFile(const QString& path) {
    std::string bytes;
    std::string error;
    if (!ReadFileLimited(path.toStdString(), bytes, error, kEquationFileLimit)) {
        return 0;
    }
    ByteArchive archive(std::move(bytes));
    if (!Serialize(archive)) {
        return 0;
    }
    RefreshAfterLoad(path, true, true, true);
    return 1;
}

// ---- Reading by file kind ----

FileReaders CQuintalexDoc::DefaultFileReaders() {
    FileReaders readers;
    readers[FileReader::OpenClipFile] = [](CQuintalexDoc& doc, const QString& path, int) {
        return doc.OpenClipFile(path);
    };
    InstallFileKindReaders(readers);
    return readers;
}

const FileReaders& CQuintalexDoc::GetFileReaders() { return InstalledReaders(); }

void CQuintalexDoc::SetFileReaders(std::optional<FileReaders> readers) {
    InstalledReaders() = readers ? std::move(*readers) : DefaultFileReaders();
}

int CQuintalexDoc::RunReader(FileReader reader, const QString& path, int block) {
    const FileReaders::Read& read = GetFileReaders()[reader];
    return read && read(*this, path, block) == 1 ? 1 : 0;
}

int CQuintalexDoc::RunReaders(const QString& path, const std::vector<ReaderStep>& steps) {
    for (const ReaderStep& step : steps) {
        if (RunReader(step.reader, path, step.block) == 1) {
            return 1;
        }
    }
    return 0;
}

int CQuintalexDoc::ReadAllBlocks(const QString& path, FileReader reader, const FileReaders::Count& count,
                                 const char* option, const std::vector<ReaderStep>& fallbacks) {
    int blocks = 1;
    bool counted = true;
    if (GetImpExpOption(option, 1) == 1 && !IsRunningEmbedded()) {
        counted = count && count(*this, path, blocks);
        // Many equations are opened in windows of their own only when the user agrees, and never too many.
        if (counted && blocks > kSplitQuestionAbove) {
            const std::string question = "This file holds " + std::to_string(blocks) +
                                         " equations. Open each in its own window?";
            if (Messages().Ask(question, MessageButtons::YesNo) != kMessageYes) {
                blocks = 1;
            }
        }
        blocks = std::min(blocks, kSplitWindowLimit);
    }
    int loaded = 0;
    for (int i = 1; counted && i <= blocks; ++i) {
        CQuintalexDoc* target = this;
        if (i > 1) {
            // Each further equation goes into a new document of its own; without one, the equations read so far
            // stay and nothing is said.
            DocTemplate* docTemplate = GetDocTemplate();
            target = docTemplate != nullptr ? dynamic_cast<CQuintalexDoc*>(docTemplate->OpenDocumentFile(QString()))
                                            : nullptr;
            if (target == nullptr) {
                return 1;
            }
        }
        if (target->RunReader(reader, path, i) != 1) {
            break;
        }
        loaded = 1;
    }
    return loaded == 1 ? 1 : RunReaders(path, fallbacks);
}

int CQuintalexDoc::OpenMathMLFile(const QString& path, const std::vector<ReaderStep>& fallbacks) {
    return ReadAllBlocks(path, FileReader::ImportMathTypeOrMathMLText, GetFileReaders().countMathML,
                         "MathMLImpAllMathtags", fallbacks);
}

int CQuintalexDoc::OpenTeXFile(const QString& path, bool testLatex, const std::vector<ReaderStep>& fallbacks) {
    if (testLatex) {
        const FileReaders::Test& isLatex = GetFileReaders().isLatexFile;
        if (!isLatex || !isLatex(*this, path)) {
            return RunReader(FileReader::ImportAsciiMathText, path);
        }
    }
    return ReadAllBlocks(path, FileReader::ImportLaTeXText, GetFileReaders().countLatex, "LaTeXImpAllBlocks",
                         fallbacks);
}

namespace {

// The first bytes of a regular file and its size; false with the reason when it cannot be read.
bool ReadFileHead(const std::string& path, std::string& head, uint64_t& size, std::string& reason) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        reason = std::string("cannot be read: ") + std::strerror(errno);
        return false;
    }
    if (S_ISDIR(info.st_mode)) {
        reason = "is a folder, not a file";
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        reason = "is not a file";
        return false;
    }
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) {
        reason = std::string("cannot be read: ") + std::strerror(errno);
        return false;
    }
    head.resize(kContentHeadBytes);
    head.resize(std::fread(head.data(), 1, head.size(), f));
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) {
        reason = "cannot be read";
        return false;
    }
    size = static_cast<uint64_t>(info.st_size);
    return true;
}

// Whether the file holds the mark with which this program's equation starts in a file of the content.
bool ShowsCarriedEquation(const std::string& path, FileContent content) {
    const std::string_view mark = CarriedEquationMark(content);
    std::string bytes;
    std::string error;
    return !mark.empty() && ReadFileLimited(path, bytes, error, kEquationFileLimit) &&
           bytes.find(mark) != std::string::npos;
}

}  // namespace

int CQuintalexDoc::OpenByContent(const QString& path) {
    using R = FileReader;
    openFailure_.clear();
    loadFailure_.clear();
    std::string head;
    uint64_t size = 0;
    if (!ReadFileHead(path.toStdString(), head, size, openFailure_)) {
        return 0;
    }
    const FileContent content = FileContentOf(head, size);
    const NamedKind named = NamedKindOf(path.toStdString());
    const bool plainText = Contains(Lower(path), ".txt");
    // The readers' own conversion messages are gathered here and said once, with the file's name.
    ImportFailureCapture capture;
    int loaded = 0;
    // The reason when the readers give none: what the content showed it to be, which held no equation.
    std::string reason = "holds no equation";
    auto isLatex = [&] {
        const FileReaders::Test& test = GetFileReaders().isLatexFile;
        return test && test(*this, path);
    };
    switch (content) {
    case FileContent::Empty: openFailure_ = "is empty"; return 0;
    case FileContent::Qxf:
    case FileContent::Clip: loaded = RunReader(R::OpenClipFile, path); break;
    case FileContent::Native: loaded = ReadNativeFile(path); break;
    case FileContent::Png: loaded = RunReader(R::OpenPngFile, path); break;
    case FileContent::Jpeg: loaded = RunReader(R::OpenJpegFile, path); break;
    case FileContent::Gif: loaded = RunReader(R::OpenGifFile, path); break;
    case FileContent::Bmp: loaded = RunReader(R::OpenBmpFile, path); break;
    case FileContent::Pdf: loaded = RunReader(R::OpenPdfFile, path); break;
    case FileContent::Eps: loaded = RunReader(R::OpenEpsFile, path); break;
    case FileContent::Metafile: loaded = RunReader(R::OpenMetafile, path); break;
    case FileContent::Svg: loaded = RunReader(R::OpenSvgFile, path); break;
    case FileContent::MathML:
        reason = "is not a MathML document";
        loaded = OpenMathMLFile(path, {});
        break;
    case FileContent::Text:
        // Text that no signature told: the name says which text reader; text no reader takes as math is refused.
        reason = std::string("is not ") + NamedKindPhrase(named);
        switch (named) {
        case NamedKind::AsciiMath: loaded = RunReader(R::ImportAsciiMathText, path); break;
        case NamedKind::Speech: loaded = RunReader(R::ImportSpeechText, path); break;
        case NamedKind::TeX:
            if (plainText && !isLatex()) {
                reason = std::string("is not ") + NamedKindPhrase(NamedKind::AsciiMath);
                loaded = RunReader(R::ImportAsciiMathText, path);
            } else {
                std::vector<ReaderStep> fallbacks;
                if (plainText) {
                    fallbacks.push_back({R::ImportAsciiMathText});
                }
                fallbacks.push_back({R::ImportMathTypeOrMathMLText, 1});
                loaded = OpenTeXFile(path, false, fallbacks);
            }
            break;
        case NamedKind::MathML:
        case NamedKind::None:
            // LaTeX text under another name still opens as LaTeX.
            if (isLatex()) {
                loaded = RunReaders(path, {{R::ImportLaTeXText, 1}});
            }
            break;
        case NamedKind::Qxf: loaded = RunReader(R::OpenClipFile, path); break;
        default: break;
        }
        break;
    case FileContent::Binary:
        reason = std::string("is not ") + NamedKindPhrase(named);
        // Bytes of no known signature: only a metafile's MathType data may still be read from them.
        if (named == NamedKind::Qxf || named == NamedKind::Metafile || named == NamedKind::None) {
            loaded = RunReader(R::OpenMetafile, path);
        }
        break;
    }
    if (loaded != 1) {
        // A damaged equation is named as such only where the content showed one; text that merely fails to read
        // as QXF is not a Quintalex file at all.
        const bool carrier = content != FileContent::Text && content != FileContent::Binary;
        // A picture, PDF, EPS, SVG or metafile that carries this program's equation, cut or garbled, is damaged
        // rather than a file without one.
        if (carrier && loadFailure_.empty() && !capture.Failed() && ShowsCarriedEquation(path.toStdString(), content)) {
            loadFailure_ = "is damaged: its equation cannot be read";
        }
        openFailure_ = carrier && !loadFailure_.empty() ? loadFailure_ : capture.Failed() ? capture.Reason() : reason;
    }
    return loaded;
}

std::string CQuintalexDoc::OpenFailureText(const QString& path) const {
    const std::string reason = openFailure_.empty() ? "holds no equation" : openFailure_;
    return "\"" + QFileInfo(path).fileName().toStdString() + "\" " + reason + ".";
}

int CQuintalexDoc::ReadFileIntoDocument(const QString& path) {
    MissingFontList().Empty();
    const int loaded = OpenByContent(path);
    if (loaded != 1) {
        ShowError(OpenFailureText(path));
        return 0;
    }
    lastSaveKind_ = 0;  // a plain Save keeps the kind the name shows
    CheckUsedFonts();
    return 1;
}

bool CQuintalexDoc::OnOpenDocument(const QString& path) {
    try {
        // A file that no reader takes opens no window: the framework closes this document.
        if (ReadFileIntoDocument(path) != 1) {
            return false;
        }
        autosave_.Attach(engine_.get());
        return true;
    } catch (...) {
        ShowCaughtFailure("open", path);
    }
    return false;
}

// ---- Saving ----

const char* const CQuintalexDoc::kOldFileKept = "The old file is kept.";
const char* const CQuintalexDoc::kEquationNotWritten = "the equation could not be written";
const char* const CQuintalexDoc::kPictureNotDrawn = "the picture of the equation could not be drawn";

void CQuintalexDoc::ShowSaveFailure(const QString& path, const char* what) {
    ShowError("Cannot save \"" + path.toStdString() + "\": " + what + ".");
}

bool CQuintalexDoc::FileStandsAt(const QString& path) {
    const QFileInfo info(path);
    return info.exists() && !info.isDir();
}

void CQuintalexDoc::ShowFileNotWritten(const QString& path, bool hadFile) {
    // The reason the system gave for the failed write (a full disk, a folder without permission, a folder that is
    // gone), where it gave one.
    const std::string reason = WriteErrorText(LastWriteError());
    ShowError("Cannot save \"" + path.toStdString() + "\": the file could not be written." +
              (reason.empty() ? std::string() : " " + reason) +
              (hadFile ? std::string(" ") + kOldFileKept : std::string()));
}

bool CQuintalexDoc::WriteQxf(const QString& path) {
    // Whether there is an old file to keep is known only before the write: a failed write leaves none behind.
    const bool hadFile = FileStandsAt(path);
    ClearLastWriteError();
    ceqn_export_mgr writer;
    mystring text;
    if (!writer.WriteDocument(engine_.get(), text)) {
        ShowSaveFailure(path, kEquationNotWritten);
        return false;
    }
    if (!QxfWriteFileAtomically(path.toStdString(), text.c_str(), text.GetLength())) {
        ShowFileNotWritten(path, hadFile);
        return false;
    }
    return true;
}

bool CQuintalexDoc::DoSave(const QString& givenPath, bool replace) {
    try {
        // The width of the document being saved, whether or not it is the active one.
        if (engine_->GetRoot() == nullptr) {
            return false;
        }
        myrect bounds;
        myrect ink;
        engine_->GetBounds(bounds, ink);
        const cunit* maxWidth = engine_->GetSpacing(kSpacingMaximumWidth);
        if (maxWidth != nullptr) {
            const float limit =
                engine_->UnitToZoomedPoints(maxWidth->unit, maxWidth->value, engine_->GetFullSizePoints());
            if (limit > 0.0f && static_cast<float>(bounds.Width()) > limit) {
                if (Messages().Ask(kTooWide, MessageButtons::YesNo) != kMessageYes) {
                    return false;
                }
            }
        }
        QString path = givenPath;
        int32_t kind = lastSaveKind_;
        if (path.isEmpty()) {
            if (SaveAsHook()) {
                path = SaveAsHook()(*this);
                kind = 0;
            } else if (!CQuintalexApp::PromptSaveAs(
                           path, replace ? QStringLiteral("Save As") : QStringLiteral("Save Copy As"),
                           kFileDialogHideReadOnly | kFileDialogPathMustExist | kFileDialogOverwritePrompt, *this,
                           kind)) {
                path.clear();
            }
            if (path.isEmpty()) {
                return false;
            }
            // The kind a typed extension shows wins over the filter; a name showing none takes the filter's.
            std::string settled = path.toStdString();
            kind = SettleSaveKind(settled, kind);
            path = QString::fromStdString(settled);
        } else if (kind <= 1 || !HasKindWriter(kind)) {
            kind = DetectSaveKind(path);
        }
        if (kind != kKindQxf && !HasKindWriter(kind)) {
            Messages().Show(kUnsupportedFormat);
            return false;
        }
        if (!(kind == kKindQxf ? WriteQxf(path) : WriteFileKind(kind, path))) {
            return false;
        }
        // The kind is the document's only once its file holds it: after a failed Save As a plain Save writes the
        // document's own file in its own kind, never in the kind that was not written.
        lastSaveKind_ = kind;
        g_lastSaveKind = kind;
        if (replace) {
            RefreshAfterLoad(path, true, false, false);
        }
        engine_->modified = 0;
        engine_->changedSinceAutosave = 0;
        SetModifiedFlag(false);
        return true;
    } catch (...) {
        ShowCaughtFailure("save", givenPath);
    }
    return false;
}

int32_t CQuintalexDoc::SaveCopyKind(int32_t filter, QString& path) {
    const std::vector<FileKindFilter>& filters = SaveCopyKindFilters();
    if (filter < 1 || static_cast<size_t>(filter) > filters.size()) {
        return 0;
    }
    // The same rule as Save As.
    std::string settled = path.toStdString();
    const int32_t kind = SettleSaveKind(settled, filters[static_cast<size_t>(filter - 1)].kind);
    path = QString::fromStdString(settled);
    return kind;
}

bool CQuintalexDoc::WriteCopy(int32_t kind, const QString& path) {
    try {
        if (kind == kKindQxf) {
            return WriteQxf(path);
        }
        if (!HasKindWriter(kind)) {
            Messages().Show(kUnsupportedFormat);
            return false;
        }
        return WriteFileKind(kind, path);
    } catch (...) {
        ShowCaughtFailure("save", path);
    }
    return false;
}

void CQuintalexDoc::OnSaveCopyAs() {
    CKSFileDialog dialog(false, QString(),
                         kFileDialogOverwritePrompt | kFileDialogHideReadOnly | kFileDialogPathMustExist,
                         SaveCopyKindFilters(), GetMainFrameWnd());
    dialog.setWindowTitle(QStringLiteral("Save Copy As"));
    if (dialog.DoModal() != 1) {
        return;
    }
    QString path = dialog.GetPathName();
    if (path.isEmpty()) {
        return;
    }
    // No width question, and the document keeps its name, kinds and modified flags whatever is written.
    const int32_t kind = SaveCopyKind(dialog.GetFilterIndex(), path);
    if (kind != 0) {
        WriteCopy(kind, path);
    }
}

// ---- Format and template-attribute commands ----

void CQuintalexDoc::AddFormatCommands() {
    auto refresh = [this] {
        engine_->ScrollCaretIntoView();
        OnRefresh();
        SetModifiedFlag(engine_->modified != 0);
    };
    OnCommand(32799, [this] { OnFormatBold(); });
    OnCommand(32798, [this] { OnFormatItalic(); });
    OnCommand(32943, [this] { OnFormatBoldItalic(); });
    OnCommand(32872, [this] { OnFormatPlain(); });
    // Math Default and the styles.
    OnCommand(32778, [this, refresh] {
        engine_->DoDefaultStyle();
        refresh();
    });
    const std::pair<uint32_t, uint32_t> styles[] = {{32779, 1}, {32780, 2}, {32781, 5}, {32782, 6}, {32783, 7}};
    for (const auto& [id, code] : styles) {
        const uint32_t style = code;
        OnCommand(id, [this, refresh, style] {
            engine_->DoEqStyle(style);
            refresh();
        });
    }
    // Subscript, Sub-subscript, Symbol and Sub-symbol.
    for (uint32_t index = 1; index <= 4; ++index) {
        OnCommand(32784 + index, [this, index] {
            engine_->DoEqSize(index);
            RedrawAfterCommand(true, false);
            SetModifiedFlag(engine_->modified != 0);
        });
    }
    // Line alignment: mask, horizontal and vertical codes; the caret hidden first; a plain redraw after.
    struct Align {
        uint32_t id;
        int32_t mask;
        uint32_t horizontal, vertical;
        bool hide, redrawOnly;
    };
    const Align aligns[] = {
        {32789, 1, 0, 0, true, true},  {32790, 1, 1, 0, true, true},  {32794, 2, 0, 2, true, true},
        {32791, 1, 2, 0, true, false}, {32792, 2, 0, 1, false, false}, {32793, 2, 0, 0, false, false},
        {32940, 1, 3, 0, true, false}, {32941, 1, 4, 0, true, false}, {32942, 1, 5, 0, true, false},
        {32950, 1, 6, 0, true, false},
    };
    for (const Align& a : aligns) {
        OnCommand(a.id, [this, a] { OnLineAlign(a.mask, a.horizontal, a.vertical, a.hide, a.redrawOnly); });
    }
    OnCommand(33120, [this, refresh] {
        engine_->ChangeVariableIntegral();
        refresh();
    });
    OnCommand(33121, [this, refresh] {
        engine_->ChangeLimitPosition();
        refresh();
    });
}

void CQuintalexDoc::OnFormatBold() {
    engine_->UpdateCurrentFormat();
    engine_->DoFace(1, (engine_->currentFormat.fontStyle & 1) != 0 ? 0 : 1);
    engine_->ScrollCaretIntoView();
    OnRefresh();
    SetModifiedFlag(engine_->modified != 0);
}

void CQuintalexDoc::OnFormatItalic() {
    engine_->UpdateCurrentFormat();
    engine_->DoFace(2, (engine_->currentFormat.fontStyle & 2) != 0 ? 0 : 1);
    engine_->ScrollCaretIntoView();
    OnRefresh();
    SetModifiedFlag(engine_->modified != 0);
}

void CQuintalexDoc::OnFormatBoldItalic() {
    engine_->UpdateCurrentFormat();
    // Both off when both are on, else both on; the second half only after the first succeeded.
    const uint32_t on = (engine_->currentFormat.fontStyle & 3) == 3 ? 0 : 1;
    if (engine_->DoFace(1, on)) {
        engine_->DoFace(2, on);
    }
    engine_->ScrollCaretIntoView();
    OnRefresh();
    SetModifiedFlag(engine_->modified != 0);
}

void CQuintalexDoc::OnFormatPlain() {
    engine_->DoFace(1, 0);
    if (engine_->hasSelection != 0) {
        engine_->DoFace(2, 0);
        engine_->ScrollCaretIntoView();
        OnRefresh();
    }
    SetModifiedFlag(engine_->modified != 0);
}

void CQuintalexDoc::OnLineAlign(int32_t mask, uint32_t horizontal, uint32_t vertical, bool hideCaret,
                                bool redrawOnly) {
    CQuintalexView* view = GetView();
    if (hideCaret) {
        if (view == nullptr) {
            return;
        }
        if (auto dc = view->GetEquationDC()) {
            view->Draw().HideCaret(dc->get());
        }
    }
    engine_->DoAlign(mask, horizontal, vertical);
    if (redrawOnly) {
        RedrawAfterCommand(false, false);
        SetModifiedFlag(engine_->modified != 0);
        return;
    }
    engine_->ScrollCaretIntoView();
    OnRefresh();
    SetModifiedFlag(engine_->modified != 0);
}
