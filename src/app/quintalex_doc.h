// The document of one equation: it owns its editing engine, opens QXF and clip files into it, saves it as QXF,
// and redraws its first view after commands.
#pragma once

#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/framework/doc_view.h"
#include "exchange/autosave_file.h"

class ByteArchive;
class COtherSizeDlg;
class CPreferenceDlg;
class CStyleSetDlg;
class ceq;
class ceqn_editor;
class myinputstream;
struct ceqn_current_format;
class CQuintalexView;

// The readers of the file kinds, named after the document operations they run.
enum class FileReader : uint8_t {
    OpenClipFile,
    OpenMetafile,
    OpenEpsFile,
    OpenPdfFile,
    OpenBmpFile,
    OpenJpegFile,
    OpenGifFile,
    OpenPngFile,
    OpenSvgFile,
    ImportMathTypeOrMathMLText,
    ImportLaTeXText,
    ImportAsciiMathText,
    ImportSpeechText,
};
constexpr size_t kFileReaderCount = 13;

class CQuintalexDoc;

// The one table through which every open reads a file: File Open by the chosen kind and the document's own open
// by the texts in the path. A reader takes the full path and the number (from 1) of the equation within the file
// that it is to read, and gives 1 when it loaded an equation, 0 otherwise; an empty entry is a reader the program
// does not have, which gives 0. Tests install a table of their own to see which readers run.
struct FileReaders {
    using Read = std::function<int(CQuintalexDoc& document, const QString& path, int block)>;
    using Count = std::function<bool(CQuintalexDoc& document, const QString& path, int& count)>;
    using Test = std::function<bool(CQuintalexDoc& document, const QString& path)>;

    std::array<Read, kFileReaderCount> read;
    // Whether a file's text is LaTeX (empty: it is not).
    Test isLatexFile;
    // How many equations a MathML file holds, and how many math segments a LaTeX file holds; false when the text
    // cannot be read as such (empty: never).
    Count countMathML;
    Count countLatex;

    Read& operator[](FileReader reader) { return read[static_cast<size_t>(reader)]; }
    const Read& operator[](FileReader reader) const { return read[static_cast<size_t>(reader)]; }
};

// One step of a reader list: the reader and the equation number it reads.
struct ReaderStep {
    FileReader reader;
    int block = 1;
};

class CQuintalexDoc : public Document {
public:
    // File kinds of saving.
    static constexpr int32_t kKindQxf = 1;
    // The Update command of an embedded run.
    static constexpr uint32_t kUpdateCommand = 57610;

    CQuintalexDoc();
    ~CQuintalexDoc() override;

    ceqn_editor* Engine() const { return engine_.get(); }
    CQuintalexView* GetView() const;
    // The document's autosave copy; attached when the document is made new or opened and recovery is on.
    cautosave_file& Autosave() { return autosave_; }
    // The autosave tick's work on this document while recovery is on: a document not yet protected (made or
    // opened while recovery was off) is attached, and a modified one then counts as changed; the copy is written
    // when the equation changed since its last copy.
    void AutosaveIfDue();

    // ---- Framework operations ----
    bool OnNewDocument() override;
    void SetTitle(const QString& title) override;
    bool OnOpenDocument(const QString& path) override;
    bool DoSave(const QString& path, bool replace) override;
    void OnCloseDocument() override;
    // The native data: storing writes the 28-byte header and the QXF text of the whole equation; loading reads
    // them and installs the equation (true when one was installed). A header of another format is refused with a
    // message, and anything that cannot be read leaves the equation as it was.
    bool Serialize(ByteArchive& archive);
    // Update of an embedded run: the views are updated and the document counts as unchanged. Linux has no
    // embedding, so the command stays disabled.
    void OnFileUpdate();

    // ---- Readers ----
    // QXF text from a stream replaces the equation; 1 on success, 0 (nothing changed) otherwise.
    int LoadFromQxfStream(myinputstream* stream);
    // A QXF file (or a clip file, whose 4-byte prefix is skipped); 1 on success.
    int OpenClipFile(const QString& path);
    // The framework's own reading: the 28-byte header, then the QXF text; 1 on success.
    int ReadNativeFile(const QString& path);
    // QXF text read from a file replaces the equation, and the document takes the file's name; 1 on success.
    int LoadQxfText(const std::string& qxf, const QString& path);
    // The files that carry the equation: PDF, EPS, metafiles and pictures; 1 when the equation was loaded.
    int OpenPdfFile(const QString& path);
    int OpenEpsFile(const QString& path);
    int OpenMetafile(const QString& path);
    int OpenBmpFile(const QString& path);
    int OpenJpegFile(const QString& path);
    int OpenGifFile(const QString& path);
    int OpenPngFile(const QString& path);
    int OpenSvgFile(const QString& path);
    // The text files: the n-th equation of a MathML file and the n-th math segment of a LaTeX file, each titled
    // after the file (n > 1: "eq-2.tex"), and AsciiMath and speech-text files; 1 when the equation was loaded.
    int ImportMathTypeOrMathMLText(const QString& path, int n);
    int ImportLaTeXText(const QString& path, int n);
    int ImportAsciiMathText(const QString& path);
    int ImportSpeechText(const QString& path);
    // Display math for the TeX dialect (UTF-8, read as ReadTexDisplayMathText reads it) replaces the equation, and
    // the document takes the title's name; the history is emptied. 1 on success; 0 (nothing changed) when the text
    // does not read.
    int InstallTexDialect(const std::string& text, const QString& title);
    // True when the program writes the save kind (QXF's writer aside).
    static bool HasKindWriter(int32_t kind);
    // Writes this document's equation in the kind (other than QXF) through a temporary beside the file; false, the
    // old file kept, when it could not be written: a file that cannot be written says so as the QXF save does
    // ("Cannot save ...: the file could not be written.", the reason, and "The old file is kept." where there was
    // one), the writers' other failures in their own boxes.
    bool WriteFileKind(int32_t kind, const QString& path);

    // Save Copy As: the equation written in the kind the dialog's filter (or, for the first filter, the name)
    // chooses, to a file the document does not take: its name, kinds and modified flags stay as they were.
    void OnSaveCopyAs();
    // The kind Save Copy As writes for a filter (1 to 11) and a typed path, by the rule Save As follows too: the
    // kind the path's extension shows, else the filter's with its extension appended; 0 for another filter.
    static int32_t SaveCopyKind(int32_t filter, QString& path);
    // Writes a copy in a kind (1 QXF, or any kind of WriteFileKind); true when written.
    bool WriteCopy(int32_t kind, const QString& path);

    // ---- Reading by file kind ----
    // Runs one reader of the table; 1 when it loaded an equation.
    int RunReader(FileReader reader, const QString& path, int block = 1);
    // Runs the readers in order until one loads an equation; 1 when one did.
    int RunReaders(const QString& path, const std::vector<ReaderStep>& steps);
    // A MathML file: every equation it holds (when "MathMLImpAllMathtags" is on and the program is not embedded),
    // the first here and each further one in a new document; the caller's fallbacks when the first fails.
    int OpenMathMLFile(const QString& path, const std::vector<ReaderStep>& fallbacks);
    // A TeX file: when testLatex is set and the text is not LaTeX, the AsciiMath reader alone; otherwise every math
    // segment (when "LaTeXImpAllBlocks" is on and the program is not embedded) as in OpenMathMLFile, with the
    // caller's fallbacks when the first fails.
    int OpenTeXFile(const QString& path, bool testLatex, const std::vector<ReaderStep>& fallbacks);
    // Reads a file into this document by what its content shows it to be (QXF text, native data, the signatures
    // of pictures, PDF, EPS and metafiles, SVG and MathML markup), and text by the kind its name shows; 1 when an
    // equation was loaded. A file that no reader takes gives 0 after one message naming it and the reason.
    int ReadFileIntoDocument(const QString& path);
    // The message of the last failed read: "\"eq.qxf\" is damaged: it ends inside the equation."
    std::string OpenFailureText(const QString& path) const;

    static const FileReaders& GetFileReaders();
    // The program's own table.
    static FileReaders DefaultFileReaders();
    // Adds the readers of the files that carry the equation (PDF, EPS, metafiles, pictures, SVG) to a table.
    static void InstallFileKindReaders(FileReaders& readers);
    // Installs a table (tests); an empty argument restores the program's own.
    static void SetFileReaders(std::optional<FileReaders> readers);

    // ---- Redrawing ----
    void OnRefresh();
    void RedrawAfterCommand(bool relayout, bool combos);
    void RefreshAfterLoad(const QString& path, bool setTitle, bool rescroll, bool repaint, bool keepTitle = false);
    void UpdateFormatCombos();
    // Zoom percentage, clamped to 100..3200.
    void SetZoom(int32_t zoom);

    int32_t LastSaveKind() const { return lastSaveKind_; }
    static int32_t ProcessLastSaveKind();
    static void ResetLastSaveKindForTests();

    // In place of the Save-As prompt (tests): returns the chosen path, empty on Cancel; the path is saved in the
    // kind its name shows.
    using SaveAsPrompt = std::function<QString(CQuintalexDoc& document)>;
    static void SetSaveAsPrompt(SaveAsPrompt prompt);

    // The message of a native-data header of another format, and the width question.
    static constexpr const char* kUnsupportedFormat = "Does not Support this file format!";
    static constexpr const char* kTooWide =
        "The width of this equation exceeds the Maximum Width specified in the Define Spacing dialog. \n\nDo you "
        "still want to save?";

    // ---- Format and template-attribute commands ----
    // The face, style, size-index and line-alignment commands, Change Integral Height and Change Limit
    // Position: each calls one engine operation and redraws.
    void OnFormatBold();
    void OnFormatItalic();
    void OnFormatBoldItalic();
    void OnFormatPlain();
    // Line alignment with the mask and codes the engine takes; `hideCaret` hides the caret on the first view
    // first (nothing happens without one); `redrawOnly` redraws without a full refresh.
    void OnLineAlign(int32_t mask, uint32_t horizontal, uint32_t vertical, bool hideCaret, bool redrawOnly);

    // ---- Matrix, font, other-size and preferences dialogs ----
    // Runs the matrix dialog on a matrix and, after OK, puts the matrix it builds in its place (one recorded
    // command). True when nothing had to change or the change was made; false without a matrix or when the new
    // matrix could not be built or put in place.
    bool ChangeMatrixDialog(ceq* matrix);
    // Font...: face, style and size of the selection, each left as it is when the dialog leaves it unchosen.
    void OnFormatFont();
    // Other Size...: one size, typed in any unit, for the whole selection.
    void OnFormatOtherSize();
    // Preferences...: the application-wide switches.
    void OnPreferences();

    // ---- Element format dialogs ----
    // Fence Alignment, Adjust Fence Height, Change Fence Type, Template Alignment, the large-operator alignment,
    // Super/Subscript Alignment and Line Spacing for this Line: each finds its template (or line) at the caret,
    // runs its dialog and applies the choice as recorded commands.
    void OnFenceAlignment();
    void OnAdjustFenceHeight();
    void OnChangeFenceType();
    void OnTemplateAlignment();
    void OnLargeOpAlignment();
    void OnScriptBoxAlignment();
    void OnLineSpacing();
    // The dialogs' callbacks: each hides the caret on the first view, records one engine command on the template
    // (or line) at the caret and refreshes; nothing without a view or a target. The steps take -10..10 only.
    void ApplyFenceDialogChoice(uint32_t value);
    void AdjustFenceHeight(int32_t step);
    void ApplyHorizontalFenceHeight(int32_t step);
    void ApplyVerticalAlignment(uint32_t value);
    void ApplyLargeOpDialogChoice(uint32_t value);
    void ApplyLineSpacing(uint32_t leadingUnit, float leading, uint32_t trailingUnit, float trailing);
    // A spacing entry the dialogs write directly (no undo step); a change marks the document modified and
    // changed since the last autosave.
    void WriteSpacingEntry(uint32_t index, uint32_t unit, float value);

    // ---- Size, style, face and colour commands ----
    // A point size for the selected parts (added to each part's own size when `relative`), then the redraw with
    // a new layout; nothing happens without a selection.
    void SetSelectionSize(double points, bool relative);
    // A font face for the selected parts; names shorter than 3 characters change nothing. True when applied.
    bool SetSelectionFont(const QString& face);
    // The colour window's three operations: the selection's text colour; the background of a box (the current
    // box when none is given); the whole equation's background. Each does nothing without a view; true when the
    // equation changed.
    bool ApplyColorFromBar1(uint32_t colourId);
    bool ApplyColorFromBar2(uint32_t colourId, ceq* box = nullptr);
    bool ApplyColorFromBar3(uint32_t colourId);
    // The current-format record as the update entries read it: computed at most once per update pass.
    const ceqn_current_format& FormatForUpdate(const CmdUI& ui);
    // How often FormatForUpdate computed the record (tests).
    uint32_t FormatComputations() const { return formatComputations_; }

    // ---- Style-definition sheet and style sets ----
    // Define Style, Define Size, Define Spacing: the style-definition sheet shown first on page 1, 2 or 0 (3 is
    // the Shape page, which OnDefineSpacingSheet opens for the space palette's item).
    void OnDefineStyleSheet(int page);
    void OnDefineSpacingSheet();
    // StyleSet...: the document's one style-set dialog, made on first use.
    void OnStyleSet();
    CStyleSetDlg* StyleSetDialog() const { return styleSetDlg_.get(); }
    // Writes the equation's settings (settings-only QXF text) as the file new equations start from, replacing
    // it whole; a failed write keeps the old file and shows a message naming it. True when written.
    bool SaveDefaultStyleSet();

    // ---- Edit and View commands ----
    // Select All on the first view: the caret hidden, the whole equation selected, the caret shown again (the
    // equation is neither laid out nor rendered).
    void OnEditSelectAll();
    // Show Controls: the marks of spaces, struts and alignment marks on or off, the first view repainted.
    void OnShowControls();

    // ---- Display switches, zoom, element steps, line rules, style sets, used fonts and speech ----
    // The View menu's fixed zooms: each sets that zoom on the first view, shows it in the zoom box and redraws.
    void OnZoom100();
    void OnZoom150();
    void OnZoom200();
    void OnZoom300();
    void OnZoom400();
    // Sets a zoom (100..3200) through the first view: the caret hidden, the zoom applied, the equation rendered
    // and presented, the scroll sizes, the zoom box and the refresh; nothing without a view.
    void ApplyViewZoom(uint32_t zoom);
    // Zoom in and out one step (also Shift+PgUp and Shift+PgDn) along 100, 200, 300, 400, 600, 800, 1600, 3200:
    // the zoom set and the views refreshed; a beep at the end of the list or off it. The zoom is not stored.
    void OnZoomStep(bool in);
    // The next zoom of that list; 0 at its end or off it.
    static uint32_t NextZoomStep(uint32_t zoom, bool in);
    // Replaces the equation's spacing, styles, sizes, font names, gap table, designs and arrowheads with those of
    // a style-set file (colours and background stay). A missing, short, oversized or unreadable file shows "The
    // specified StyleSet file is not found or invalid." with its path and changes nothing. True when applied.
    bool ImportStyleSetFile(const QString& path);
    // After a file was opened: reports the fonts of slots 3 to 15 (and those the reader missed) that are not
    // installed, a missing face with an installed variant partner taking the partner's name silently.
    void CheckUsedFonts();
    // Speak: the selection's (or the whole equation's) speech text spoken by the voice or opened as a page.
    void OnSpeak();
    // Speaks a text (code page 1252) with the process voice, stopping what it speaks; the TTS message without one.
    static void SpeakText(const std::string& text);
    // The address a speech text is opened at: `link` followed by the text percent-encoded as UTF-8 (unreserved
    // characters kept); empty when the link is not an acceptable http:// or https:// address.
    static QString SpeechPageAddress(const std::string& link, const std::string& speech);

private:
    void AddViewOptionCommands();
    void AddElementStepCommands();
    void AddSpeechCommands();

private:
    void AddEditViewCommands();
    void AddFormatRules();

private:
    void AddStyleSheetCommands();
    std::unique_ptr<CStyleSetDlg> styleSetDlg_;

private:
    void AddSizeStyleCommands();
    uint64_t formatPass_ = 0;
    uint32_t formatComputations_ = 0;

private:
    void AddDialogCommands();
    // Made on first use and kept for the document's life.
    std::unique_ptr<COtherSizeDlg> otherSizeDlg_;
    std::unique_ptr<CPreferenceDlg> preferenceDlg_;

    // The reading of ReadFileIntoDocument without its message: 1, or 0 with the reason kept.
    int OpenByContent(const QString& path);
    // Reads each equation of a file with the reader, as many as the counter finds when the option is on.
    int ReadAllBlocks(const QString& path, FileReader reader, const FileReaders::Count& count, const char* option,
                      const std::vector<ReaderStep>& fallbacks);
    bool WriteQxf(const QString& path);
    // "Cannot save "<path>": <what>." in a message box; the reasons every save shares.
    static void ShowSaveFailure(const QString& path, const char* what);
    // Whether a file (not a folder) stands at a path: a save that fails leaves it as it was.
    static bool FileStandsAt(const QString& path);
    // A file that could not be written: "Cannot save "<path>": the file could not be written.", then the reason the
    // system gave for the last failed write ("There is no space left on the disk.", ...) where it gave one, and "The
    // old file is kept." where a file stood at the path before the save (`hadFile`).
    static void ShowFileNotWritten(const QString& path, bool hadFile);
    static const char* const kOldFileKept;
    static const char* const kEquationNotWritten;
    static const char* const kPictureNotDrawn;
    void OnEditUndo();
    void OnEditRedo();
    // Paste: the clipboard's equation or text at the caret (the paste channel cleared first).
    void OnEditPaste();
    void AddFormatCommands();
    void AddElementDialogCommands();
    bool HideCaretOnFirstView();

    std::unique_ptr<ceqn_editor> engine_;
    int32_t lastSaveKind_;
    // Why the last open failed ("is empty"), and why the last QXF text did not load; empty when nothing failed.
    std::string openFailure_;
    std::string loadFailure_;
    cautosave_file autosave_;
};
