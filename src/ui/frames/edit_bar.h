// The main toolbar: the file, alignment, bold and italic, undo and window buttons, each running its command id
// through the command router (a command that nothing handles stays disabled). The Open button carries a menu
// arrow listing the recent files. The four leading places of the bar are kept for the format boxes.
#pragma once

#include <QImage>
#include <QToolBar>

#include <cstdint>
#include <vector>

class CommandRouter;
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

    QToolButton* OpenButton() const { return openButton_; }
    QMenu* RecentMenu() const { return recentMenu_; }
    // The button of a command id; null when the bar has none.
    QToolButton* Button(uint32_t id) const;
    // The picture of a button, drawn by the program (19 x 17 pixels).
    static QImage ButtonPicture(uint32_t id);

private:
    CommandRouter& router_;
    QToolButton* openButton_ = nullptr;
    QMenu* recentMenu_ = nullptr;
};
