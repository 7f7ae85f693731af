// The equation view: shows one document's engine through a screen image the view owns. Every change renders
// the equation into the drawing context's image and presents it on the screen image; painting only copies the
// screen image to the window, it never lays out or renders. The equation stands 3 pixels in from the top and
// left edges; the scroll position is the engine's.
#pragma once

#include <QRegion>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <memory>

#include "app/framework/doc_view.h"
#include "elements/ceqn_draw.h"
#include "platform/canvas/cairo_canvas.h"
#include "ui/frames/clips/clip_rules.h"

class CQuintalexDoc;
class QMenu;
class ceqn_editor;
class cquintalexview_droptarget;

class CQuintalexView : public View {
public:
    static constexpr int32_t kMargin = 3;
    static constexpr uint32_t kDefaultZoom = 300;
    static constexpr uint32_t kMinZoom = 100;
    static constexpr uint32_t kMaxZoom = 3200;

    explicit CQuintalexView(CQuintalexDoc* document);
    ~CQuintalexView() override;

    CQuintalexDoc* GetQuintalexDoc() const;
    ceqn_editor* Engine() const;
    ceqn_draw& Draw() { return draw_; }

    // The screen image with the window origin at (-3, -3); releasing it shows what was drawn.
    class EquationDC {
    public:
        explicit EquationDC(CQuintalexView* view);
        ~EquationDC();
        EquationDC(const EquationDC&) = delete;
        EquationDC& operator=(const EquationDC&) = delete;
        Canvas* get() const { return canvas_; }
        explicit operator bool() const { return canvas_ != nullptr; }

    private:
        CQuintalexView* view_;
        Canvas* canvas_ = nullptr;
        mypoint oldOrigin_;
        // Where the notes of what is drawn on the screen image meanwhile begin (the window repaints only that).
        size_t firstChange_ = 0;
    };
    std::unique_ptr<EquationDC> GetEquationDC();

    // The screen image (what the window shows).
    const CairoCanvas* ScreenImage() const { return screen_.get(); }

    // ---- Drawing steps (counted) ----
    void LayoutRoot();         // incremental layout of the root box
    void RenderEquation();     // the drawing context renders
    // Hide the caret, present the rendered image, show the caret.
    void PresentSequence();
    // Layout, caret into view, scroll sizes and positions, render, present.
    void UpdateScrollSizes();
    // Scroll bars for a total size; positions from the engine's scroll origin.
    void SetScrollSizes(int32_t width, int32_t height);
    void SetScrollPositionsFromEngine();

    // ---- Keyboard ----
    void OnKeyDown(uint32_t key);
    void OnChar(uint32_t code);
    // The height in the palette bars at which the Menu-key digits and letters hit their groups, and the x of
    // group k (0 to 17): the middle of the k-th palette cell.
    static constexpr int32_t kPaletteKeyY = 24;
    static int32_t PaletteGroupKeyX(int32_t k);

    // ---- Mouse (points in client coordinates) ----
    void OnLButtonDown(QPoint point, Qt::KeyboardModifiers modifiers);
    void OnMouseMove(QPoint point, bool leftButtonDown);
    void OnLButtonUp();
    void OnLButtonDblClk(QPoint point);
    // Places the caret at a point given in client coordinates less the margin and starts a mouse selection.
    void BeginMouseSelection(int32_t x, int32_t y);
    // The point (client coordinates less the margin) lies in the selection as last painted.
    bool IsPointInSelection(int32_t x, int32_t y) const;
    // One tick of the drag-selection timer: the drag step at the last mouse position, the button held.
    void OnDragTimer();
    bool DragTimerOn() const { return dragTimer_.isActive(); }
    bool Selecting() const { return selecting_; }
    bool DragArmed() const { return dragArmed_; }
    // The last click was a double click, and a release followed it (process-wide, as the engine's marker).
    static bool& TripleClickFlag();

    // ---- Counters (tests and measurements) ----
    uint32_t Renders() const { return renders_; }
    uint32_t Layouts() const { return layouts_; }
    uint32_t Paints() const { return paints_; }
    // What the view asked its window to paint again and has not been painted yet.
    const QRegion& AskedToPaint() const { return asked_; }
    bool BlinkTimerOn() const { return blinkTimer_.isActive(); }
    // One tick of the caret's blink timer.
    void OnBlinkTimer();

    // ---- Drops and equation drags ----
    cquintalexview_droptarget& DropTarget() { return *dropTarget_; }
    // An equation drag started in this view is under way.
    bool DraggingOut() const { return draggingOut_; }
    void StopDragTimer() { dragTimer_.stop(); }

    // ---- The wheel ----
    // Whole notches of 120 are taken from the wheel's delta; the rest waits for the next turn. Ctrl steps the
    // zoom 100 (10 with Shift) per notch within 100..400 (the zoom is not stored); otherwise the clips window,
    // the user item bar or the colour window under the pointer scrolls by a line a notch. False when none of
    // them took the turn: the view scrolls itself.
    bool OnMouseWheel(int32_t delta, Qt::KeyboardModifiers modifiers, QPoint globalPoint);

    // ---- The pop-up menu of a right click ----
    void OnRButtonUp(QPoint point);
    // Shows the pop-up menu at a screen point (tests put a recording one in place; empty restores the menu's own
    // modal run).
    using PopupMenuRunner = std::function<void(QMenu& menu, QPoint screenPoint)>;
    static void SetPopupMenuRunner(PopupMenuRunner runner);

    // ---- Printing (the application's printer) ----
    void OnFilePrint(bool withDialog);
    void OnFilePrintPreview();

    void OnInitialUpdate() override;
    void OnActivateView(bool activate) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool event(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void OnSize(int32_t cx, int32_t cy);
    void KeyRefresh();
    // UpdateScrollSizes up to the rendering, without presenting it.
    void LayoutScrollAndRender();
    // The palette-bar part of a key: the bars' hover dropped, and with the Menu key held their labels and the
    // key's group. False when there is no main frame (the key is dropped).
    bool OfferPaletteGroupByKey(uint32_t key, bool paletteKeys);
    // One Ctrl+wheel step; false when it would leave 100..400.
    bool WheelZoomStep(int32_t step);
    // The palette bars' hover dropped and the user item palette refreshed (a press in the view).
    static void ResetPalettesOnPress();
    void AfterTyping();
    bool ResizeScreenImage(int32_t width, int32_t height);

    ceqn_draw draw_;
    std::unique_ptr<CairoCanvas> screen_;
    void StartBlinkTimer();
    void SetShortcutPrefix(int32_t prefix);
    void DragStep(QPoint client);

    QTimer blinkTimer_;
    QTimer dragTimer_;           // every 10 ms while the left button is held after a press in the view
    bool selecting_ = false;     // a mouse selection runs
    bool dragArmed_ = false;     // a press inside the selection may start dragging it
    QPoint press_;               // where that press was (client coordinates less the margin)
    QPoint lastMouse_;           // the last mouse position seen (client coordinates)
    QPoint lastDragPoint_{-1000000, -1000000};
    bool settingBars_ = false;
    std::unique_ptr<cquintalexview_droptarget> dropTarget_;
    bool draggingOut_ = false;   // an equation drag from this view runs
    clips::WheelRows zoomWheel_;  // Ctrl+wheel notches
    clips::WheelRows lineWheel_;  // wheel lines for the bars under the pointer
    uint32_t renders_ = 0;
    uint32_t layouts_ = 0;
    uint32_t paints_ = 0;
    QRegion asked_;
};

// "Zoom" of section "QXSetting": 300 when missing or outside 100..3200.
uint32_t ReadZoomSetting();
