// The floating "Clips" window around the clips palette: a folder box above it ("Default Clips", "Manage Clip
// Folders..." and the named clip folders), the clip count below it at the left and the sort direction at the
// right (a click toggles it); and the folder manager with its name dialog, which make, rename and delete the
// named clip folders on disk.
#pragma once

#include <QDialog>
#include <QLabel>

#include <cstdint>
#include <string>

#include "ui/frames/clips/clips_palette.h"
#include "ui/frames/palettes/palette_bars.h"

class CSeparatorComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

class CMacroItemDialogBar : public COccupiedBar {
public:
    static constexpr int kFolderBoxId = 1006;
    static constexpr int kSortLabelId = 1007;
    static constexpr int32_t kSmallestSize = 160;

    explicit CMacroItemDialogBar(QWidget* parent = nullptr);

    // Builds the folder box, the palette (which shows the default folder) and the labels.
    bool Create(QWidget* parent, QSize size);

    CMacroPalette* Palette() const { return palette_; }
    CSeparatorComboBox* FolderBox() const { return folderBox_; }
    QLabel* CountLabel() const { return countLabel_; }
    QLabel* SortLabel() const { return sortLabel_; }

    // A wheel turn at a screen point: the palette scrolls when the point lies in the window.
    bool ScrollIfUnderPoint(int32_t steps, QPoint screenPoint);
    void UpdateCount();
    void ClearCount();
    void UpdateSortLabel();
    // The named folders again, under the separator; the default folder chosen.
    void RefreshFolderBox();
    // The folder box's choice: 0 the default folder, 1 the folder manager, 2 and on a named folder.
    void OnFolderChosen(int index);
    // The floating size after the user drags the width (or, with `lengthY`, the height) to `length`.
    QSize CalcDynamicLayout(int32_t length, bool lengthY);
    QSize FloatingSize() const { return floating_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void PlaceSortLabel(int width, int height);

    CMacroPalette* palette_ = nullptr;
    CSeparatorComboBox* folderBox_ = nullptr;
    QLabel* countLabel_ = nullptr;
    QLabel* sortLabel_ = nullptr;
    int32_t countLabelWidth_ = 50;
    QSize floating_;
};

// The name of a new folder, or the new name of one: OK makes or renames the folder on disk and stays open with a
// message when that fails.
class CMacroItemFolderNameDialog : public QDialog {
public:
    static constexpr int kPromptId = 1283;
    static constexpr int kNameId = 1282;

    // An empty `name` asks for a new folder.
    CMacroItemFolderNameDialog(const QString& title, const QString& prompt, const std::string& name,
                               QWidget* parent = nullptr);

    // The name given (file-system bytes).
    const std::string& Name() const { return name_; }
    QLineEdit* NameEdit() const { return edit_; }

    void accept() override;

private:
    std::string initial_;
    std::string name_;
    std::string clipsFolder_;
    QLineEdit* edit_ = nullptr;
};

// "Manage Clip forders": the named clip folders, sorted, with New, Rename, Delete and Close.
class CMacroItemFolderDialog : public QDialog {
public:
    static constexpr int kListId = 1280;
    static constexpr int kNewId = 1281;
    static constexpr int kRenameId = 1282;
    static constexpr int kDeleteId = 1283;

    explicit CMacroItemFolderDialog(QWidget* parent = nullptr);

    QListWidget* List() const { return list_; }
    QPushButton* Button(int id) const;

    void OnNew();
    void OnRename();
    void OnDelete();

private:
    void UpdateButtons();
    std::string SelectedName() const;

    QListWidget* list_ = nullptr;
    QPushButton* new_ = nullptr;
    QPushButton* rename_ = nullptr;
    QPushButton* delete_ = nullptr;
};
