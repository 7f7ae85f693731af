// The toolbar's font box: every installed outline family (TrueType and CFF fonts marked with the TrueType glyph,
// other outline fonts with the device glyph; bitmap faces and vertical-writing "@" names never listed), sorted
// once in the user's collation order, below up to six recently chosen names that are underlined as a group.
// Typed names complete from the list; closing the list on a text that names no entry empties it.
#pragma once

#include <QAbstractListModel>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "ui/frames/combos/flat_combo_box.h"
#include "ui/frames/combos/format_combo_rules.h"

class FontService;

// The picture of the font glyphs: two 15-pixel images side by side, 0 the device glyph, 1 the TrueType glyph,
// RGB(255, 0, 255) transparent.
inline constexpr int32_t kFontGlyphsPicture = 149;
void RegisterFontGlyphsPicture();

// The font entry of a face, as the box keeps it.
struct CFontObj {
    bool recent = false;
    uint32_t type = 0;  // 1 TrueType, 2 device
};

// The faces a font service lists for the box: (name, type) in its order.
std::vector<std::pair<std::string, uint32_t>> ListableFaces(FontService& fonts);

class FontBoxModel : public QAbstractListModel {
public:
    static constexpr int kRecentRole = Qt::UserRole + 1;
    static constexpr int kTypeRole = Qt::UserRole + 2;
    using QAbstractListModel::QAbstractListModel;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    format_combos::FontBoxList& List() { return list_; }
    const format_combos::FontBoxList& List() const { return list_; }
    void AppendBlank() {
        const int row = rowCount();
        beginInsertRows(QModelIndex(), row, row);
        list_.AppendBlank();
        endInsertRows();
    }
    void BeginChange() { beginResetModel(); }
    void EndChange() { endResetModel(); }

private:
    format_combos::FontBoxList list_;
};

class HFontComboBox : public HFlatComboBox {
public:
    explicit HFontComboBox(QWidget* parent = nullptr);

    // Lists the faces of the font service (names already listed stay) and selects "QXTimes".
    void FillFontList();
    void FillFontList(FontService& fonts);
    void AppendBlank();
    // Moves a face to the top of the recent names and selects it there; false for a face not listed.
    bool MoveToRecent(const QString& face);
    // Selects the entry holding exactly the face (code page 1252 bytes, ASCII case ignored); the blank entry for
    // an empty face. False, leaving the box alone, when no entry holds it.
    bool SelectFace(std::string_view face);
    CFontObj FontObj(const QString& face) const;
    int RecentCount() const { return model_->List().RecentCount(); }
    const FontBoxModel& Model() const { return *model_; }

    void hidePopup() override;

private:
    FontBoxModel* model_;
};
