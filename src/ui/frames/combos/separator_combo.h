// A combo box whose list draws dotted black lines under chosen entries, grouping them (the clips window's folder
// box). A position counts from the end when negative; no line is drawn under the last entry.
#pragma once

#include <QComboBox>

#include <vector>

class CSeparatorComboBox : public QComboBox {
public:
    explicit CSeparatorComboBox(QWidget* parent = nullptr);

    // Records a line under an entry; the first one makes the entries 3 pixels taller.
    void AddSeparator(int index);
    // The entries a line is drawn under now.
    std::vector<int> SeparatorRows() const;
    // How much taller than usual the entries are.
    int ExtraItemHeight() const { return positions_.empty() ? 0 : 3; }

private:
    std::vector<int> positions_;
};
