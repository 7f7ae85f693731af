// The document of one equation: it owns its editing engine, opens QXF and clip files into it, saves it as QXF,
// and redraws its first view after commands.
#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/framework/doc_view.h"

class ceqn_editor;
class myinputstream;
class CQuintalexView;

class CQuintalexDoc : public Document {
public:
    // File kinds of saving.
    static constexpr int32_t kKindQxf = 1;

    CQuintalexDoc();
    ~CQuintalexDoc() override;

    ceqn_editor* Engine() const { return engine_.get(); }
    CQuintalexView* GetView() const;

    // ---- Framework operations ----
    bool OnNewDocument() override;
    void SetTitle(const QString& title) override;
    bool OnOpenDocument(const QString& path) override;
    bool DoSave(const QString& path, bool replace) override;
    void OnCloseDocument() override;

    // ---- Readers ----
    // QXF text from a stream replaces the equation; 1 on success, 0 (nothing changed) otherwise.
    int LoadFromQxfStream(myinputstream* stream);
    // A QXF file (or a clip file, whose 4-byte prefix is skipped); 1 on success.
    int OpenClipFile(const QString& path);
    // The framework's own reading: the 28-byte header, then the QXF text; 1 on success.
    int ReadNativeFile(const QString& path);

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

    // The Save-As prompt: returns the chosen path, empty on Cancel. Tests replace it.
    using SaveAsPrompt = std::function<QString(CQuintalexDoc& document)>;
    static void SetSaveAsPrompt(SaveAsPrompt prompt);

    // The text of the empty-file fallback and the width question.
    static constexpr const char* kIncorrectFormat = "This file has incorrect Quintalex Format.";
    static constexpr const char* kUnsupportedFormat = "Does not Support this file format!";
    static constexpr const char* kTooWide =
        "The width of this equation exceeds the Maximum Width specified in the Define Spacing dialog. \n\nDo you "
        "still want to save?";

private:
    int OpenByKind(const QString& path);
    void EmptyFileFallback(const QString& path);
    bool WriteQxf(const QString& path);
    void OnEditUndo();
    void OnEditRedo();

    std::unique_ptr<ceqn_editor> engine_;
    int32_t lastSaveKind_;
};

// Reads a whole file of at most `limit` bytes; false with a message in `error` when it cannot.
bool ReadWholeFile(const std::string& path, std::string& out, std::string& error, size_t limit);
