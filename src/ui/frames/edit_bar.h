// The main toolbar: the file, alignment, bold and italic, undo and window buttons, each running its command id
// through the command router (a command that nothing handles stays disabled). The Open button carries a menu
// arrow listing the recent files. In front of the buttons stand the format boxes: font name, style, size and style
// set, in a 9-point dialog font.
#pragma once

#include <QImage>
#include <QToolBar>

#include <cstdint>
#include <vector>

class CommandRouter;
class CStyleComboBox;
class CStyleSetComboBox;
class HFlatComboBox;
class HFontComboBox;
class QMenu;
class QToolButton;

class CEditBar : public QToolBar {
public:
    static constexpr uint32_t kBarId = 59392;
    static constexpr uint32_t kOpenId = 57601;
    static constexpr uint32_t kUpdateEquationId = 32939;
    // The buttons after the format boxes, in order; 0 is a separator. The embedded run adds "Update equation".
    static std::vector<uint32_t> ButtonIds(bool embedded);

    explicit CEditBar(CommandRouter& router, QWidget* parent = nullptr);
    // Builds the buttons (of the embedded run's bar when `embedded`).
    bool Create(QWidget* parent, bool embedded);

    // ---- The format boxes ----
    static constexpr uint32_t kFontBoxId = 57501;
    static constexpr uint32_t kSizeBoxId = 57502;
    static constexpr uint32_t kStyleBoxId = 57503;
    static constexpr uint32_t kStyleSetBoxId = 57504;
    HFontComboBox* FontBox() const { return fontBox_; }
    HFlatComboBox* SizeBox() const { return sizeBox_; }
    CStyleComboBox* StyleBox() const { return styleBox_; }
    CStyleSetComboBox* StyleSetBox() const { return styleSetBox_; }

    QToolButton* OpenButton() const { return openButton_; }
    QMenu* RecentMenu() const { return recentMenu_; }
    // The button of a command id; null when the bar has none.
    QToolButton* Button(uint32_t id) const;
    // The picture of a button, drawn by the program (19 x 17 pixels).
    static QImage ButtonPicture(uint32_t id);

private:
    bool CreateBoxes();

    CommandRouter& router_;
    HFontComboBox* fontBox_ = nullptr;
    HFlatComboBox* sizeBox_ = nullptr;
    CStyleComboBox* styleBox_ = nullptr;
    CStyleSetComboBox* styleSetBox_ = nullptr;
    QToolButton* openButton_ = nullptr;
    QMenu* recentMenu_ = nullptr;
};
