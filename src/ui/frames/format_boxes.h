// The format controls both frames share: the toolbar's font, style, size and style-set boxes, the status bar with
// its style pane and zoom box, and the format at the caret shown in them, in the colour window and in the size
// window. The main window and the embedded run's window each hold one, over their own bars and document.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>
#include <string>

class CEditBar;
class CQuintalexDoc;
class CStatusCombo;
class CommandRouter;
class FrameBars;
class QComboBox;
class QLabel;
class QMainWindow;
class QWidget;
class ceqn_editor;

class FormatBoxes : public QObject {
public:
    static constexpr uint32_t kZoomBoxId = 32846;
    // The document the boxes act on (null when there is none) and the window that takes the keyboard back.
    using DocumentSource = std::function<CQuintalexDoc*()>;
    using ViewSource = std::function<QWidget*()>;

    // Builds the status bar of `frame` and connects the boxes of the bars' toolbar. `embedded`: the embedded run's
    // frame, which shows the format record as it stands, writes picas as a plain number with " pc", and takes
    // the keyboard back after showing a zoom only when the zoom is not one of the five listed ones.
    FormatBoxes(QMainWindow& frame, CommandRouter& router, FrameBars& bars, bool embedded, DocumentSource document,
                ViewSource view);
    ~FormatBoxes() override;

    // ---- The status bar ----
    QComboBox* ZoomBox() const;
    // The text the style pane was last given ("\t" centres).
    const QString& StylePaneText() const { return stylePaneText_; }
    // 100, 150, 200, 300 and 400 select items 0 to 4; any other value is written into item 5 as "%d%%".
    void SetZoomCombo(uint32_t zoom);
    // The user chose a zoom item: it is applied to the document.
    void OnZoomSelected(int index);

    // ---- Showing the format ----
    // Shows the format at the caret: the style in the status bar, the style, size and font boxes, the zoom, the
    // colour window's colours and the size window's values.
    void UpdateFormatCombos(ceqn_editor* engine);
    // Shows a point size in the size box in the document's unit.
    void ShowPointSize(ceqn_editor* engine, float points);
    // Shows the size window's values again.
    void UpdateSizeBar();

    // ---- The box notifications ----
    // A face, style or size item picked, the size list opening, a typed size applied (Enter in the size box), the
    // style-set list opening and an entry picked in it.
    void OnFontBoxPicked(int index);
    void OnStyleBoxPicked(int index);
    void OnSizeBoxPicked(int index);
    void OnSizeBoxDropDown();
    void ApplyTypedSize();
    void OnStyleSetDropDown();
    void OnStyleSetPicked(int index);

    // The reader of style-set files: (document, path) -> whether it applied the file. Until one is installed the
    // style-set box lists its files disabled.
    using StyleSetImporter = std::function<bool(CQuintalexDoc& document, const std::string& path)>;
    static void SetStyleSetImporter(StyleSetImporter importer);
    static bool HasStyleSetImporter();

    // The boxes of the frame that holds `widget` (the embedded run's frame, else the main window); null when none.
    static FormatBoxes* Of(const QWidget* widget);

private:
    void BuildStatusBar();
    void ConnectBoxes();
    void FocusView();
    void RemoveStyleSetFiles();

    QMainWindow& frame_;
    CommandRouter& router_;
    FrameBars& bars_;
    const bool embedded_;
    DocumentSource document_;
    ViewSource view_;
    QPointer<CEditBar> editBar_;
    CStatusCombo* zoomBox_ = nullptr;
    QLabel* stylePane_ = nullptr;
    QLabel* emptyPane_ = nullptr;
    QString stylePaneText_;
};
