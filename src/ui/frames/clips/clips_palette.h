// The clips palette: the equations stored in one clip folder shown as a grid of cards (a picture of the equation
// scaled to fit and the clip's name), with a vertical scroll bar. A double click or "Insert Equation" inserts a
// clip into the active equation; cards are dragged into equations and within the palette to reorder the clips;
// an equation dropped on the palette, or made a clip by the document, is stored as a new clip file. Clips are
// renamed in place, deleted with their files and sorted by name. The order is written to the folder's
// "Clips.lst" when the palette leaves the folder or goes.
#pragma once

#include <QFont>
#include <QImage>
#include <QPlainTextEdit>
#include <QPoint>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/myrect.h"
#include "ui/frames/clips/clip_rules.h"

class QScrollBar;
class QTimer;
class ceqn_editor;

// One clip of the palette.
struct ClipItem {
    QImage card;           // 110 x 85, the equation drawn on the card
    std::string name;      // file-system bytes
    std::string fileName;  // its file in the folder ("<name>.qxc" for clips made here)
    std::string text;      // the QXF text
};

class CMacroPalette;

// The in-place editor of a clip's name: Escape cancels, losing the focus commits.
class ClipNameEdit : public QPlainTextEdit {
public:
    explicit ClipNameEdit(CMacroPalette* palette);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    CMacroPalette* palette_;
};

class CMacroPalette : public QWidget {
    Q_OBJECT

public:
    static constexpr int kControlId = 1005;
    static constexpr int kRenameEditId = 1010;
    // Commands of the card's context menu.
    static constexpr int kCmdRename = 32887, kCmdDelete = 32888, kCmdAscend = 32890, kCmdDescend = 32891,
                         kCmdInsert = 32892, kCmdCopy = 32893;
    static constexpr uint32_t kDragScrollMs = 200;

    explicit CMacroPalette(QWidget* parent = nullptr);
    ~CMacroPalette() override;

    // Makes the label font and the rename editor and shows the default folder.
    bool Create(QWidget* parent, int id = kControlId);

    // ---- Folders ----
    // Saves the order of the folder shown and shows another (empty: the default folder).
    void OpenFolder(const std::string& folder);
    const std::string& FolderName() const { return folder_; }
    // The clip folder's path (ending in '/'); false when it cannot be had.
    bool FolderPath(std::string& path) const;
    // The clip path of a name; false when the folder cannot be had.
    bool MakeClipPath(const std::string& name, std::string& path) const;
    // Writes the order file of the folder shown.
    void SaveClipList() const;

    // ---- Clips ----
    // Stores an equation as a clip: with a name as read from a file, without one under a new unique name (its
    // file is then written); at a point (a drop) before the card there, else at the end. False when the text
    // holds no equation, its card cannot be drawn or its file cannot be written.
    bool AddClip(const std::string& text, const std::optional<std::string>& name = std::nullopt,
                 const std::optional<QPoint>& point = std::nullopt, const std::string& fileName = {});
    int32_t Count() const { return static_cast<int32_t>(items_.size()); }
    const ClipItem& Item(int32_t index) const { return *items_[static_cast<size_t>(index)]; }
    std::vector<std::string> Names() const;
    bool Descending() const { return descending_; }
    int32_t Selection() const { return selection_; }

    // ---- Grid ----
    // The client area (without the scroll bar).
    QSize ClientSize() const;
    int32_t Rows() const { return clips::GridRows(ClientSize().height()); }
    int32_t Columns() const { return clips::LayoutColumns(ClientSize().width()); }
    int32_t FirstRow() const { return firstRow_; }
    int32_t FirstItem() const { return firstItem_; }
    // The cell of the clip at an index when it is shown, else an empty rectangle.
    myrect ItemCell(int32_t index) const;
    // The shown clip whose cell holds the point: its index, else the clip count (and false).
    bool HitTestItem(QPoint point, int32_t& index) const;
    void SelectItem(int32_t index);
    void ScrollBy(int32_t steps);
    // Lays the grid out again and repaints.
    void Redraw();
    QScrollBar* ScrollBar() const { return scrollBar_; }
    // The label drawn under a card.
    QString LabelText(const std::string& name) const;
    const QFont& LabelFont() const { return labelFont_; }

    // ---- Sorting ----
    void SortItems(bool descending);
    void ToggleSort();

    // ---- Commands (the context menu's, the double click's, the rename editor's) ----
    void RunCommand(int id);
    bool InsertSelected();
    void CopySelected();
    void BeginRename();
    void DeleteSelected();
    bool Renaming() const { return renaming_; }
    ClipNameEdit* RenameEdit() const { return renameEdit_; }
    // The rename editor lost the focus (commit) or Escape was pressed (cancel).
    void EndRename(bool commit);
    // Moves the dragged clip before the clip at a point (after the last one beside the cards).
    void MoveItem(QPoint point);
    // While a drag is over the palette: the clip before which a drop lands (-1 none).
    int32_t InsertionMark() const { return insertionMark_; }
    bool Dragging() const { return dragging_; }
    // Scrolls a row when the point rests in the top or bottom 30 pixels and 200 ms passed since the last step.
    void DragScroll(QPoint point);

signals:
    void countChanged();
    void sortChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // The card of an equation; a null image when the text holds no equation or the card cannot be drawn.
    QImage DrawThumbnail(const std::string& text) const;
    void LayoutCells();
    void ReleaseItems();
    void LoadFolder();
    void StartDrag();
    bool AcceptsDrag(const QMimeData* data) const;
    void CommitRename();

    std::vector<std::unique_ptr<ClipItem>> items_;
    QScrollBar* scrollBar_ = nullptr;
    ClipNameEdit* renameEdit_ = nullptr;
    QTimer* scrollTimer_ = nullptr;
    QPoint scrollPoint_;
    QFont labelFont_;
    std::string folder_;
    int32_t firstRow_ = 0;
    int32_t firstItem_ = 0;
    bool renaming_ = false;
    int32_t selection_ = -1;
    bool buttonDown_ = false;
    QPoint buttonDownPoint_;
    bool dragging_ = false;
    int32_t insertionMark_ = -1;
    int32_t dragSource_ = -1;
    uint32_t lastDragScroll_ = 0;
    bool descending_ = false;
    bool created_ = false;
    bool loaded_ = false;  // a folder is shown: its order is written when the palette leaves it
    clips::WheelRows wheel_;
};

// The clips palette of the frame in use; null when there is none.
CMacroPalette* ClipsPaletteInUse();
// Stores the engine's selection as a new clip of the frame's clips palette; false without a selection, a palette
// or when the clip is not stored.
bool MakeClipFromSelection(ceqn_editor* engine);
