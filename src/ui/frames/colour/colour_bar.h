// The floating "Color" window: the program's own colours (kept in the user-data folder's "Color/UserDefaultColor")
// beside the colours of the active equation, arrows that copy a colour from one list to the other, a panel that
// names the colour at the caret and the backgrounds, and the buttons that create, delete, edit and apply colours
// as text, box, frame or whole-equation background.
#pragma once

#include <QFont>
#include <QPainterPath>
#include <QPointer>

#include <cstdint>
#include <functional>

#include "model/color_table.h"
#include "ui/frames/colour/colour_list.h"
#include "ui/frames/palettes/palette_bars.h"

class CQuintalexDoc;
class QPushButton;
class ceq;

class CColorListDialogBar : public COccupiedBar {
public:
    static constexpr uint32_t kApplicationListId = 2003;
    static constexpr uint32_t kDocumentListId = 2004;
    static constexpr int kNewId = 10001, kDeleteId = 10002, kReAssignId = 10003, kApplyId = 10004,
                         kApplyBoxId = 10005, kApplyFullId = 10006;
    static constexpr int32_t kNoColour = 2097151;  // nothing shown yet
    static constexpr uint32_t kPanelShowsClickMs = 3000;

    explicit CColorListDialogBar(QWidget* parent = nullptr);
    ~CColorListDialogBar() override;

    // Builds the lists, buttons and fonts and loads the program's colours.
    bool Create(QWidget* parent);

    // ---- Called by the frame, the views and the documents ----
    // Shows a document's colour table in the document list (none empties it) and selects its colour 0.
    void SetDocumentColors(ceqn_color_table* table);
    // Where the window finds the document it acts on: the main window's active document unless a frame of a
    // single document (the embedded run's window) names its own.
    void SetDocumentSource(std::function<CQuintalexDoc*()> source) { documentSource_ = std::move(source); }
    // Lists the colours of the document it acts on, never those of `closing`.
    void ShowDocumentColours(const CQuintalexDoc* closing);
    // Repaints both lists.
    void RefreshLists();
    // The colour at the caret (-1 when it varies); the background id is not used.
    void SetCurrentColors(int32_t colourId, uint32_t backgroundId);
    void EnableApply(bool enable);
    // A wheel turn at a screen point: the list under it scrolls; true when the point is in the window.
    bool ScrollIfUnderPoint(int32_t steps, QPoint screenPoint);

    // ---- The program's colours ----
    // Reads "UserDefaultColor": a missing file gives the nine built-in colours; a file that cannot be read or
    // parsed gives them too and is renamed aside before the next save writes over it.
    void LoadUserColors();
    // Writes the colours to "UserDefaultColor" (through a temporary); false when nothing was written.
    bool SaveUserColors();
    ceqn_color_table& ApplicationColors() { return appColors_; }

    // ---- Operations behind the buttons and the lists ----
    void OnNew();
    void OnDelete();
    void OnReAssign();
    void OnApply();
    void OnApplyBoxBackground();
    void OnApplyFullBackground();
    void UpdateArrows();
    void SelectDocumentColor(uint32_t id);
    // The id to apply: the document list's chosen colour, else the application list's (copied into the
    // document when it has no such colour), else 0.
    uint32_t ChooseApplyColor();
    int OnListClick(uint32_t code);
    int OnListDoubleClick();

    // ---- What the window shows (tests) ----
    CColorList* ApplicationList() const { return appList_; }
    CColorList* DocumentList() const { return docList_; }
    QPushButton* Button(int id) const;
    bool RightArrowEnabled() const { return rightEnabled_; }
    bool LeftArrowEnabled() const { return leftEnabled_; }
    const QPainterPath& RightArrow() const { return rightArrow_; }
    const QPainterPath& LeftArrow() const { return leftArrow_; }
    int32_t CurrentColourId() const { return currentId_; }
    // The panel's record, name and value line as they would be drawn now (empty when the panel is blank).
    bool PanelColour(color_unit_t* out) const;
    QString PanelName() const;
    QString PanelValues() const;
    // The names of the box background row and the frame or full background row (empty when none).
    QString BoxBackgroundName() const;
    QString FullBackgroundName() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    struct Backgrounds {
        ceq* box = nullptr;       // the box at the caret
        ceq* fillBox = nullptr;   // the fill box of the frame around it, if any
        uint32_t boxId = 0;       // the box's background id
        uint32_t fullId = 0;      // the frame's fill box's or the equation's background id
        bool inFrame = false;
    };
    CQuintalexDoc* ActiveDocument() const;
    // The active document when the document list shows its table.
    CQuintalexDoc* ListedDocument() const;
    Backgrounds FindBackgrounds(CQuintalexDoc* doc) const;
    // Sets the buttons' texts and states from the document's backgrounds.
    void UpdateBackgroundButtons();
    // The document's table changed: the document is modified and drawn again.
    void DocumentTableChanged();
    // Runs the editor until its result passes the checks or is cancelled; true with the record on OK.
    bool EditColour(color_unit_t& record, bool reassign, const ceqn_color_table* table);
    void ApplyBackground(ceq* box, uint32_t currentId);
    bool PanelShowsClick() const;
    QString CutName(const char* name) const;

    CColorList* appList_ = nullptr;
    CColorList* docList_ = nullptr;
    QPushButton* buttons_[6] = {};
    QPainterPath rightArrow_;
    QPainterPath leftArrow_;
    bool rightEnabled_ = false;
    bool leftEnabled_ = false;
    int pressedArrow_ = 0;  // 1 left, 2 right
    QFont labelFont_;
    QFont infoFont_;
    QFont panelFont_;
    ceqn_color_table appColors_;
    int32_t currentId_ = kNoColour;
    std::function<CQuintalexDoc*()> documentSource_;
    uint32_t lastClickTick_ = 0;
    bool clickRecent_ = false;
    bool unreadableFile_ = false;
};

// Shows the active document's colours in the colour window of the frame in use; a closing document is never shown.
void ShowActiveDocumentColours(const CQuintalexDoc* closing);
