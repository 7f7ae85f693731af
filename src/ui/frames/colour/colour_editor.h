// The dialog that creates or edits one colour ("Edit Color Name & Color Value"): its name, typed or made from the
// values; its mode (RGB, CMYK, grey or a web colour) with the mode's values; and a sample of the colour. Values
// can be typed, picked from a colour dialog or, in the Web mode, chosen among the named web colours.
#pragma once

#include <QColor>
#include <QDialog>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

#include "model/color_table.h"
#include "ui/frames/colour/colour_rules.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The sample: a rectangle filled with one colour.
class CColorStatic : public QWidget {
public:
    explicit CColorStatic(QWidget* parent = nullptr) : QWidget(parent) {}
    // Stores the colour (0x00BBGGRR) and repaints.
    void SetColor(uint32_t colorRef);
    uint32_t Color() const { return color_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    uint32_t color_ = 0;
};

class CColorNameValue : public QDialog {
public:
    static constexpr int kDialogId = 3222;
    static constexpr const char* kCaption = "Edit Color Name & Color Value";

    // A new colour, or one edited from a record.
    explicit CColorNameValue(QWidget* parent = nullptr);
    CColorNameValue(const color_unit_t& record, QWidget* parent);

    // Shows the dialog modally through the program's modal runner; QDialog::Accepted or Rejected.
    int DoModal();
    // Stores the dialog's result in the record; its tint and other fields stay.
    void GetColorRecord(color_unit_t& record) const;
    // The name as typed (code page 1252 bytes), which may be longer than a record holds.
    const std::string& TypedName() const { return values_.name; }
    const colour_rules::ColourEditorValues& Values() const { return values_; }

    // The colour picker: the initial colour in, the chosen colour out (none on Cancel). By default the
    // toolkit's colour dialog with every part shown.
    using Picker = std::function<std::optional<QColor>(const QColor& initial, QWidget* parent)>;
    static void SetPicker(Picker picker);

    // ---- The controls ----
    QLineEdit* NameEdit() const { return name_; }
    QCheckBox* AutoNameBox() const { return autoName_; }
    QComboBox* ModeBox() const { return mode_; }
    QComboBox* WebBox() const { return web_; }
    QLabel* WebNamesLabel() const { return webNames_; }
    QLineEdit* ValueEdit(int k) const { return edits_[static_cast<size_t>(k)]; }
    QLabel* ValueLabel(int k) const { return labels_[static_cast<size_t>(k)]; }
    QLabel* UnitLabel(int k) const { return units_[static_cast<size_t>(k)]; }
    CColorStatic* Sample() const { return sample_; }
    QPushButton* PickButton() const { return pick_; }
    QPushButton* OkButton() const { return ok_; }
    QPushButton* CancelButton() const { return cancel_; }
    QGroupBox* SeparationGroup() const { return separationGroup_; }
    QGroupBox* OverprintGroup() const { return overprintGroup_; }

private:
    void Build();
    // Fills the lists and shows the values (the dialog's start, on every run).
    void InitDialog();
    // Shows every value in its control, the controls arranged for the mode.
    void Show();
    void OnModeChanged(int mode);
    void OnValueEdited(int k);
    void OnWebPicked(int index);
    void OnNameEdited(const QString& text);
    void OnPickColor();

    colour_rules::ColourEditorValues values_;
    bool showing_ = false;
    QLineEdit* name_ = nullptr;
    QCheckBox* autoName_ = nullptr;
    QComboBox* mode_ = nullptr;
    QComboBox* web_ = nullptr;
    QLabel* webNames_ = nullptr;
    std::array<QLabel*, 4> labels_{};
    std::array<QLineEdit*, 4> edits_{};
    std::array<QLabel*, 4> units_{};
    CColorStatic* sample_ = nullptr;
    QPushButton* pick_ = nullptr;
    QGroupBox* separationGroup_ = nullptr;
    std::array<QRadioButton*, 2> separation_{};
    QGroupBox* overprintGroup_ = nullptr;
    std::array<QRadioButton*, 3> overprint_{};
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
};
