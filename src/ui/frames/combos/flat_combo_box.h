// The flat boxes of the toolbar and the status bar: a flat border that rises while the pointer is over the box or
// the box has the focus and looks pressed while the left button is down; Alt+letter keys are swallowed while the
// box (or its edit) has the focus, so no menu opens from them; an editable box completes what is typed from its
// list (the first entry beginning with the text, ASCII case ignored, the completed tail selected). The style,
// style-set and zoom boxes are lists without an edit.
#pragma once

#include <QComboBox>

#include <functional>

class HFlatComboBox : public QComboBox {
public:
    enum class Look { Flat = 1, Raised = 2, Pressed = 3 };

    explicit HFlatComboBox(QWidget* parent = nullptr);

    // Gives the box an edit (with completion while auto complete is on).
    void MakeEditable();
    void SetAutoComplete(bool on) { autoComplete_ = on; }
    // The look drawn now.
    virtual Look CurrentLook() const;

    // Called before the list opens and after it closed.
    void SetDropDownHandler(std::function<void()> handler) { onDropDown_ = std::move(handler); }
    void SetCloseUpHandler(std::function<void()> handler) { onCloseUp_ = std::move(handler); }
    void showPopup() override;
    void hidePopup() override;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    // Completes the typed text from the list.
    virtual void Complete(const QString& typed);

private:
    void DrawLook(Look look);

    bool buttonDown_ = false;
    bool hovered_ = false;
    bool autoComplete_ = true;
    std::function<void()> onDropDown_;
    std::function<void()> onCloseUp_;
};

// The style box of the toolbar.
class CStyleComboBox : public HFlatComboBox {
public:
    using HFlatComboBox::HFlatComboBox;
};

// The style-set box of the toolbar.
class CStyleSetComboBox : public HFlatComboBox {
public:
    using HFlatComboBox::HFlatComboBox;
};

class QStatusBar;

// The zoom box on the status bar: always raised; its list is as high as the entries plus two when that fits on
// the screen.
class CStatusCombo : public HFlatComboBox {
public:
    using HFlatComboBox::HFlatComboBox;
    // Made on a status bar with the pane's width, the bar's font and the id as its name.
    bool Create(QStatusBar* bar, uint32_t paneId, int paneWidth);
    Look CurrentLook() const override { return Look::Raised; }
    void showPopup() override;
    // The list height the last drop-down asked for.
    int DropHeight() const { return dropHeight_; }

private:
    int dropHeight_ = 0;
};
