// Font-name drop-down lists: sorted face names, each entry owning a record of its font type and face. A face is
// listed once: a second entry of the same whole name (ASCII case ignored) is refused, found through an index of
// the listed names. TrueType entries carry the TrueType mark (picture 32384) before their name.
#pragma once

#include <QAbstractListModel>
#include <QComboBox>

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

// The font types of an entry's record; plain entries have none.
inline constexpr uint32_t kFontTypeTrueType = 4;
inline constexpr int32_t kTrueTypeMarkPicture = 32384;

// The key two face names are compared by: the name with ASCII letters in lower case.
std::string FontFaceKey(std::string_view face);
// Whether two face names are the same face: whole names equal, ASCII case ignored.
bool SameFontFace(std::string_view a, std::string_view b);

// The entries of a font list, in sorted order.
class FontListModel : public QAbstractListModel {
public:
    struct Entry {
        std::string face;   // code page 1252 bytes
        bool hasRecord;     // false for a plain entry
        uint32_t type;      // the record's font type
    };
    // The role giving an entry's font type (-1 for a plain entry).
    static constexpr int kTypeRole = Qt::UserRole + 1;

    using QAbstractListModel::QAbstractListModel;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    // Inserts at the sorted position; -1 when an entry of that face is there already.
    int Insert(Entry entry);
    // Many entries at once (a list being filled): duplicates of listed faces and of each other are left out.
    void InsertMany(std::vector<Entry> entries);
    void Clear();
    const Entry* At(int row) const;

private:
    struct Row {
        Entry entry;
        std::string key;  // FontFaceKey of the face
    };
    static bool RowLess(const Row& a, const Row& b);
    std::vector<Row> rows_;
    std::unordered_set<std::string> keys_;
};

class CFontComboBox : public QComboBox {
public:
    explicit CFontComboBox(QWidget* parent = nullptr);

    // Adds a face with a record of its type; the new entry's index, or -1 when an entry of the same face exists.
    int AddFont(std::string_view face, uint32_t type);
    // Adds a face without a record; -1 when an entry of the same face exists.
    int AddPlainFont(std::string_view face);
    // Adds many entries at once, as AddFont and AddPlainFont would one by one.
    void AddFonts(std::vector<FontListModel::Entry> entries);
    // Empties the list and its records.
    void ClearFonts();
    // The record of an entry: its type, or -1 for a plain entry or an index out of range.
    int32_t FontType(int index) const;
    // The entry whose face equals `face` (whole name, ASCII case ignored); -1 when none.
    int FindFace(std::string_view face) const;

private:
    FontListModel* model_;
};

// The same list under its own name, as the Style page uses it.
class CFontComboBoxEx : public CFontComboBox {
public:
    using CFontComboBox::CFontComboBox;
};

// Registers the drawing of the TrueType mark (once).
void RegisterFontTypePicture();
