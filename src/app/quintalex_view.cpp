/*
 * Turns Qt's keyboard, mouse, wheel and drop events for one scrollable window into operations of
 * the document's engine, and keeps an off-screen image of the equation from which the window is
 * painted. A handler typically changes the engine, then lays out, scrolls, renders and presents,
 * in that order, because each step uses the result of the one before. Drawing on the image goes
 * through GetEquationDC, whose end asks Qt to repaint the touched area; paintEvent itself only
 * copies pixels. Mouse points lose kMargin and gain the engine's scrollOrigin to become equation
 * coordinates. The engine's scroll origin is the master and the scroll bars follow it.
 */
#include "app/quintalex_view.h"

#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QMenu>
#include <QImage>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QResizeEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/app_modes.h"
#include "app/framework/palette_view_type.h"
#include "app/framework/qt_platform.h"
#include "app/quintalex_app.h"
#include "app/quintalex_doc.h"
#include "app/equation_clipboard.h"
#include "app/view_drop_target.h"
#include "app/view_printing.h"
#include "app/virtual_keys.h"
#include "editing/caction_copy.h"
#include "editing/ceqn_editor.h"
#include "editing/commands/paste_channel.h"
#include "model/ceqn.h"
#include "model/ceq.h"
#include "platform/clock.h"
#include "foundation/helpers.h"
#include "platform/codepage.h"
#include "platform/keyboard.h"
#include "platform/messages.h"
#include "platform/profile.h"
#include "ui/frames/clips/clip_rules.h"
#include "ui/frames/clips/clips_palette.h"
#include "ui/frames/clips/clips_window.h"
#include "ui/frames/colour/colour_bar.h"
#include "ui/frames/format_boxes.h"
#include "ui/frames/frame_bars.h"
#include "ui/frames/mainframe.h"
#include "ui/frames/palettes/palette_bars.h"
#include "ui/frames/palettes/palette_geometry.h"
#include "ui/frames/palettes/palette_zoom.h"

namespace {

// These ids go to the application's command router, except kCmdCloseAll, which the constructor
// binds here. The print and clip numbers also appear as literals in the constructor and in the
// pop-up menu, so they have to change together.
constexpr uint32_t kCmdNew = 57600;
constexpr uint32_t kCmdOpen = 57601;
constexpr uint32_t kCmdClose = 57602;
constexpr uint32_t kCmdSave = 57603;
constexpr uint32_t kCmdRefresh = 32775;
constexpr uint32_t kCmdPrint = 57607;
constexpr uint32_t kCmdMakeClip = 32819;
constexpr uint32_t kCmdZoomStepIn = 59401;
constexpr uint32_t kCmdZoomStepOut = 59402;
constexpr uint32_t kCmdCloseAll = 32902;

}  // namespace

// A stored zoom outside the limits gives the default rather than the nearest limit. The test is
// made on the signed value, so a negative setting is caught before the conversion to unsigned.
uint32_t ReadZoomSetting() {
    const int32_t zoom = AppProfile().GetInt("QXSetting", "Zoom", CQuintalexView::kDefaultZoom);
    if (zoom < static_cast<int32_t>(CQuintalexView::kMinZoom) || zoom > static_cast<int32_t>(CQuintalexView::kMaxZoom)) {
        return CQuintalexView::kDefaultZoom;
    }
    return static_cast<uint32_t>(zoom);
}

// ---- The device context of the screen image ----

CQuintalexView::EquationDC::EquationDC(CQuintalexView* view) : view_(view) {
    // Without a usable image canvas_ is not taken; GetEquationDC then returns null and the
    // destructor has nothing to restore.
    if (view_ != nullptr && view_->screen_ && view_->screen_->Ok()) {
        canvas_ = view_->screen_.get();
        // Moves the origin by the same margin that the mouse handlers subtract, and keeps the old
        // origin for the destructor.
        oldOrigin_ = canvas_->SetWindowOrigin(-kMargin, -kMargin);
        // Remembers where this context starts in the log of drawn rectangles. The log stays pinned
        // until the destructor has read it.
        firstChange_ = view_->draw_.PinWindowLog();
    }
}

// Ends one drawing pass: the origin is put back and the rectangles logged during the pass become a
// repaint request.
CQuintalexView::EquationDC::~EquationDC() {
    if (canvas_ == nullptr) {
        return;
    }
    canvas_->SetWindowOrigin(oldOrigin_.x, oldOrigin_.y);
    // The window paints again only what was drawn on its image.
    const std::vector<myrect>& log = view_->draw_.WindowLog();
    QRegion region;
    // Starts at the remembered index: with firstChange_ 5 and 8 entries in the log, only entries
    // 5, 6 and 7 are joined.
    for (size_t i = firstChange_; i < log.size(); ++i) {
        const myrect& r = log[i];
        region += QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
    }
    // The log was read by reference, so it may be unpinned only after the loop.
    view_->draw_.UnpinWindowLog();
    region &= view_->viewport()->rect();
    if (!region.isEmpty()) {
        view_->viewport()->update(region);
        // asked_ gathers the area that still waits for a paint; paintEvent takes away what it has
        // painted.
        view_->asked_ += region;
    }
}

// Gives null when there is no usable image, so callers test the result before drawing. The
// object's lifetime is the drawing pass: the repaint is asked for when it is destroyed, not when
// something is drawn.
std::unique_ptr<CQuintalexView::EquationDC> CQuintalexView::GetEquationDC() {
    auto dc = std::make_unique<EquationDC>(this);
    if (!*dc) {
        return nullptr;
    }
    return dc;
}

// ---- Creation ----

CQuintalexView::CQuintalexView(CQuintalexDoc* document) : View(document) {
    setFocusPolicy(Qt::StrongFocus);
    // Qt sends composed text to a widget only with this attribute set; without it inputMethodEvent
    // would get nothing.
    setAttribute(Qt::WA_InputMethodEnabled);
    // Qt then does not clear the viewport before a paint, so paintEvent has to cover the whole
    // exposed area itself.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setAttribute(Qt::WA_NoSystemBackground);
    setMinimumSize(40, 30);
    resize(400, 200);
    QObject::connect(&dragTimer_, &QTimer::timeout, this, [this] { OnDragTimer(); });
    // Close All: the active document is closed as many times as there are documents with a view.
    OnCommand(kCmdCloseAll, [] {
        CQuintalexApp* app = CQuintalexApp::Instance();
        CMainFrame* frame = GetMainFrameWnd();
        if (app == nullptr || app->GetDocManager() == nullptr || frame == nullptr) {
            return;
        }
        // The number is settled before the first close is posted, so closing cannot alter the list
        // while it is walked. Documents without a view are not counted.
        size_t count = 0;
        for (Document* doc : app->GetDocManager()->AllDocuments()) {
            count += doc->FirstView() != nullptr ? 1 : 0;
        }
        for (size_t i = 0; i < count; ++i) {
            frame->PostFileClose();
        }
    });
    // The prefix commands: the next key inserts a template, a symbol or a Greek letter.
    OnCommand(32896, [this] { SetShortcutPrefix(1); });
    OnCommand(32897, [this] { SetShortcutPrefix(2); });
    OnCommand(32898, [this] { SetShortcutPrefix(3); });
    // Drops: from creation on.
    dropTarget_ = std::make_unique<cquintalexview_droptarget>(this);
    // The drag handlers use dropTarget_ without testing it, so it has to exist before drops are
    // accepted.
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    // Printing: with the print dialog, without it, and the preview of the same pages.
    OnCommand(57607, [this] { OnFilePrint(true); });
    OnCommand(57608, [this] { OnFilePrint(false); });
    OnCommand(57609, [this] { OnFilePrintPreview(); });
    QObject::connect(&blinkTimer_, &QTimer::timeout, this, [this] { OnBlinkTimer(); });
    ceqn_editor* engine = document != nullptr ? document->Engine() : nullptr;
    draw_.SetEditor(engine);
    if (engine == nullptr) {
        return;
    }
    // Each new view starts at the stored zoom, whatever zoom other open views have.
    const uint32_t zoom = ReadZoomSetting();
    engine->zoom = zoom;
    engine->paintedZoom = zoom;
    engine->DoViewRate(zoom);
    // The zoom box set here is the main window's, so an embedded run leaves it alone.
    if (!IsRunningEmbedded()) {
        if (CMainFrame* frame = GetMainFrameWnd()) {
            frame->SetZoomCombo(zoom);
        }
    }
}

CQuintalexView::~CQuintalexView() = default;

// Null when there is no document or it is of another class; callers test for it.
CQuintalexDoc* CQuintalexView::GetQuintalexDoc() const { return dynamic_cast<CQuintalexDoc*>(GetDocument()); }

// Null without a document, which is why the handlers begin by testing the engine.
ceqn_editor* CQuintalexView::Engine() const {
    CQuintalexDoc* doc = GetQuintalexDoc();
    return doc != nullptr ? doc->Engine() : nullptr;
}

// Only stores the number in the engine; nothing is drawn or inserted until a later key uses it.
void CQuintalexView::SetShortcutPrefix(int32_t prefix) {
    if (ceqn_editor* e = Engine()) {
        e->shortcutPrefix = prefix;
    }
}

void CQuintalexView::OnInitialUpdate() {
    ceqn_editor* e = Engine();
    if (e == nullptr || e->GetRoot() == nullptr) {
        return;
    }
    // A new or just opened document shows from its top-left corner, where its caret is. A scroll worked out
    // while the window had no size yet (opening from the command line) would keep the equation out of sight
    // until the first key. It is drawn at once: laid out, every node painted again, presented, and the window
    // asked to paint.
    // The top-left corner is the equation's, or as far left and up as a nudged element is drawn.
    LayoutRoot();
    e->scrollOrigin = e->ScrollFloor();
    ceqn::SetFlagsRecursive(e->GetRoot(), ceq::kFlagPaintValid, false);
    // The ranges are set before the positions, because a scroll bar clamps a new value to the
    // range it has at that moment.
    SetScrollSizes(e->GetRoot()->box.Width() + kMargin, e->GetRoot()->box.Height() + kMargin);
    SetScrollPositionsFromEngine();
    RenderEquation();
    PresentSequence();
    viewport()->update();
    // The update above asks for the whole viewport, so the waiting area is set to all of it
    // instead of being added to.
    asked_ = viewport()->rect();
}

void CQuintalexView::OnActivateView(bool activate) {
    // The bars that follow the active document come with the palettes.
    CQuintalexApp* app = CQuintalexApp::Instance();
    CQuintalexDoc* doc = GetQuintalexDoc();
    if (activate) {
        // The colour window lists the active document's colours.
        ShowActiveDocumentColours(nullptr);
    }
    // Saving on leaving needs the setting to be on and the engine's modified mark to be set, so an
    // unchanged document is not written again.
    if (activate || app == nullptr || doc == nullptr || app->GetSettings().AutoSaveWhenSuspended == 0 ||
        doc->Engine()->modified == 0) {
        return;
    }
    // A modified document with a file of a known kind is saved when its window stops being the active one. The
    // document leaving is the one saved, not the one becoming active.
    const std::string path = doc->GetPathName().toStdString();
    // A document with an empty path matches none of these kinds and is left unsaved, without a
    // question.
    for (const char* kind : {".qxf", ".tex", ".txt", ".png", ".jpg", ".jpeg", ".gif", ".svg", ".wmf", ".pdf", ".bmp",
                             ".xml", ".html", ".mathml", ".mml", ".latex", ".lat", ".amath", ".mathtxt"}) {
        if (path.find(kind) != std::string::npos) {
            doc->DoSave(doc->GetPathName(), true);
            return;
        }
    }
}

// ---- Images and sizes ----

bool CQuintalexView::ResizeScreenImage(int32_t width, int32_t height) {
    // The new image is completed before it replaces the old one, so a failed Create leaves the old
    // image in use.
    auto next = std::make_unique<CairoCanvas>();
    // A window without width or height still gets an image of at least one pixel.
    if (!next->Create(std::max(width, 1), std::max(height, 1))) {
        return false;
    }
    // The white ground covers the strips that a larger window adds beyond the copied old picture.
    next->FillRect({0, 0, next->Width(), next->Height()}, CanvasBrush::Solid(kCanvasWhite));
    if (screen_ && screen_->Ok()) {
        // What the window showed stays where it was.
        next->BitBlt(0, 0, std::min(width, screen_->Width()), std::min(height, screen_->Height()), *screen_, 0, 0);
    }
    // The assignment destroys the old image, so draw_ is given the new pointer at once. An
    // EquationDC holds the old canvas by plain pointer, so none may be open while the image is
    // replaced.
    screen_ = std::move(next);
    draw_.SetWindowImage(screen_.get());
    return true;
}

void CQuintalexView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // The viewport's size is passed, which leaves out the scroll bars.
    OnSize(viewport()->width(), viewport()->height());
}

void CQuintalexView::OnSize(int32_t cx, int32_t cy) {
    ceqn_editor* e = Engine();
    if (e == nullptr) {
        return;
    }
    // A repeated size with a usable image needs no work; a missing image is made even when the
    // size is the same.
    if (cx == e->viewRect.Width() && cy == e->viewRect.Height() && e->viewRect.left == 0 && e->viewRect.top == 0 &&
        screen_ && screen_->Ok()) {
        return;
    }
    const int32_t previousWidth = e->viewRect.Width();
    const int32_t previousHeight = e->viewRect.Height();
    e->previousViewRect = e->viewRect;
    e->viewRect.Set(0, 0, cx, cy);
    if (!ResizeScreenImage(cx, cy)) {
        return;
    }
    if (e->GetRoot() != nullptr) {
        SetScrollSizes(e->GetRoot()->box.Width() + kMargin, e->GetRoot()->box.Height() + kMargin);
    }
    auto dc = GetEquationDC();
    // CreateBuffers stands before the size test so that the buffers are made for every new size.
    // Rendering follows only when a side grew: 300 by 200 to 400 by 150 renders, while 400 by 200
    // to 300 by 150 does not, since the copied picture already holds what is visible.
    if (dc && draw_.CreateBuffers() && (cx > previousWidth || cy > previousHeight)) {
        RenderEquation();
        draw_.HideCaret(dc->get());
        draw_.PresentImage(dc->get());
        draw_.ShowCaret(dc->get());
    }
}

void CQuintalexView::paintEvent(QPaintEvent* event) {
    ++paints_;
    asked_ -= event->region();
    // Drops waiting parts that fell outside the viewport when it became smaller.
    asked_ &= viewport()->rect();
    QPainter painter(viewport());
    if (!screen_ || !screen_->Ok()) {
        painter.fillRect(event->rect(), Qt::white);
        return;
    }
    // This QImage wraps the screen image's own memory without copying it, so it may be used only
    // while screen_ stays in place.
    const QImage image(screen_->Data(), screen_->Width(), screen_->Height(), screen_->Stride(),
                       QImage::Format_ARGB32_Premultiplied);
    // Source and target are the same rectangle, so the image is shown pixel for pixel. The caret
    // is already part of it.
    painter.drawImage(event->rect().topLeft(), image, event->rect());
}

void CQuintalexView::SetScrollSizes(int32_t width, int32_t height) {
    // The sizes are the equation's box: a nudged element drawn past its right or bottom edge can be scrolled to
    // as well. One drawn past its left or top edge lies before the equation's origin: the bars start there.
    mypoint floor{0, 0};
    if (ceqn_editor* e = Engine(); e != nullptr && e->GetRoot() != nullptr) {
        floor = e->ScrollFloor();
        myrect box;
        myrect ink;
        e->GetBounds(box, ink);
        const myrect& root = e->GetRoot()->box;
        // Only what sticks out past the root's box is added: with the root ending at 500, ink
        // ending at 530 adds 30 and ink ending at 480 adds 0. The sums are made in 64 bits and
        // capped afterwards, so they cannot overflow.
        const int64_t right = std::max<int64_t>(0, int64_t{std::max(box.right, ink.right)} - root.right);
        const int64_t bottom = std::max<int64_t>(0, int64_t{std::max(box.bottom, ink.bottom)} - root.bottom);
        width = static_cast<int32_t>(std::min<int64_t>(INT32_MAX, width + right));
        height = static_cast<int32_t>(std::min<int64_t>(INT32_MAX, height + bottom));
    }
    // Changing a range can move a bar's value, which makes Qt call scrollContentsBy. The flag
    // keeps that call from changing the engine's origin and rendering in the middle of an update.
    settingBars_ = true;
    const int32_t w = viewport()->width();
    const int32_t h = viewport()->height();
    // The range ends where the last window-wide part begins: with floor 0 and width 900, a 400
    // wide viewport gives 0 to 500. When everything fits, both ends equal the floor and there is
    // nothing to scroll.
    horizontalScrollBar()->setRange(floor.x, std::max(floor.x, width - w));
    horizontalScrollBar()->setPageStep(std::max(1, w));
    horizontalScrollBar()->setSingleStep(std::max(1, w / 10));
    verticalScrollBar()->setRange(floor.y, std::max(floor.y, height - h));
    verticalScrollBar()->setPageStep(std::max(1, h));
    verticalScrollBar()->setSingleStep(std::max(1, h / 10));
    settingBars_ = false;
}

// Copies the engine's origin to the bars without causing a rendering. The ranges must already fit
// the origin, or the bars clamp it.
void CQuintalexView::SetScrollPositionsFromEngine() {
    ceqn_editor* e = Engine();
    if (e == nullptr) {
        return;
    }
    settingBars_ = true;
    horizontalScrollBar()->setValue(e->scrollOrigin.x);
    verticalScrollBar()->setValue(e->scrollOrigin.y);
    settingBars_ = false;
}

// Runs when the user moves a bar. Qt's distances are ignored, because the new origin is read from
// the bars' absolute values.
void CQuintalexView::scrollContentsBy(int, int) {
    if (settingBars_) {
        return;
    }
    ceqn_editor* e = Engine();
    if (e == nullptr) {
        return;
    }
    const mypoint next{horizontalScrollBar()->value(), verticalScrollBar()->value()};
    // Bars that already agree with the engine cost no layout and no rendering.
    if (next == e->scrollOrigin) {
        return;
    }
    // A scroll is a new rendering from the new origin; window contents are never moved.
    e->scrollOrigin = next;
    LayoutRoot();
    RenderEquation();
    PresentSequence();
}

// ---- Drawing steps ----

void CQuintalexView::LayoutRoot() {
    ceqn_editor* e = Engine();
    if (e != nullptr && e->GetRoot() != nullptr) {
        ++layouts_;
        e->LayoutBox(e->GetRoot());
    }
}

// Renders into the buffers of draw_ only; the result reaches the screen image when PresentImage is
// called.
void CQuintalexView::RenderEquation() {
    if (Engine() != nullptr) {
        ++renders_;
        draw_.Render();
    }
}

// Puts the last rendering on the screen image and the caret on top of it. The caret is hidden
// first because the copy would overwrite it, and the window's repaint is asked for when the
// context ends.
void CQuintalexView::PresentSequence() {
    if (auto dc = GetEquationDC()) {
        draw_.HideCaret(dc->get());
        draw_.PresentImage(dc->get());
        draw_.ShowCaret(dc->get());
    }
}

// The order is fixed: the caret can be scrolled into view only after layout has placed it, the
// bars take the resulting sizes and origin, and rendering comes last because it draws from that
// origin. Nothing is presented here; that is left to the caller.
void CQuintalexView::LayoutScrollAndRender() {
    ceqn_editor* e = Engine();
    if (e == nullptr || e->GetRoot() == nullptr) {
        return;
    }
    LayoutRoot();
    e->ScrollCaretIntoView();
    SetScrollSizes(e->GetRoot()->box.Width() + kMargin, e->GetRoot()->box.Height() + kMargin);
    SetScrollPositionsFromEngine();
    RenderEquation();
}

// Unlike KeyRefresh, it presents the new rendering without hiding or showing the caret.
void CQuintalexView::UpdateScrollSizes() {
    ceqn_editor* e = Engine();
    if (e == nullptr || e->GetRoot() == nullptr) {
        return;
    }
    LayoutScrollAndRender();
    if (auto dc = GetEquationDC()) {
        draw_.PresentImage(dc->get());
    }
}

// ---- Focus and caret ----

void CQuintalexView::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    if (auto dc = GetEquationDC()) {
        draw_.ShowCaret(dc->get());
    }
    // A timer that is already running is left alone, so its current interval is not cut short.
    if (!blinkTimer_.isActive()) {
        // The cap keeps the conversion to int in range: a blink time of 0xFFFFFFFF would turn
        // negative, but gives 60000 ms here.
        blinkTimer_.start(static_cast<int>(std::min<uint32_t>(GetClock().CaretBlinkMs(), 60000)));
    }
}

void CQuintalexView::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    // With the timer still running, the next tick could draw the caret again after it was hidden
    // below.
    blinkTimer_.stop();
    if (auto dc = GetEquationDC()) {
        draw_.HideCaret(dc->get());
    }
}

// ---- Keyboard ----

bool CQuintalexView::event(QEvent* event) {
    // Tab and Backtab reach the key handler instead of moving the focus.
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Qt reports Shift+Tab as Key_Backtab, so both keys are tested.
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            keyPressEvent(key);
            return true;
        }
    }
    return QAbstractScrollArea::event(event);
}

void CQuintalexView::keyPressEvent(QKeyEvent* event) {
    // Makes this event's modifiers available through ScopedEventModifiers::Current, where
    // OnKeyDown and OnChar read them; it has to live until the handler ends.
    const ScopedEventModifiers modifiers(event->modifiers(), event->nativeModifiers());
    if (event->key() == Qt::Key_Menu) {
        // Qt's modifiers do not tell that the Menu key is held, so its state is noted here and
        // cleared on release. OfferPaletteGroupByKey depends on it.
        QtKeyboardState::NoteAppsKey(true);
    }
    if (event->key() == Qt::Key_Escape) {
        event->accept();  // consumed before any accelerator
        return;
    }
    // The frame's accelerators come before the view's key rows: keys bound to a command run it (when it is
    // enabled) and nothing else, so a disabled command's keys never reach the key tables below. Keys of an id
    // that no target has a command for go on.
    if (CQuintalexApp* app = CQuintalexApp::Instance(); app != nullptr && RunKeyAccelerator(app->Router(), *event)) {
        event->accept();
        return;
    }
    // A key can run a command that closes the document and destroys this view, so the pointer is
    // tested before any member is used again.
    QPointer<CQuintalexView> self(this);
    // The key goes first and its characters after it: the key step may set swallowNextChar, which
    // the first OnChar then uses up.
    OnKeyDown(QtKeyToVirtualKey(event->key(), event->nativeScanCode()));
    if (self.isNull() || Engine() == nullptr) {
        return;
    }
    // Whole characters: a character beyond U+FFFF arrives as a surrogate pair.
    const QList<uint> text = event->text().toUcs4();
    for (qsizetype i = 0; i < text.size() && !self.isNull(); ++i) {
        const char32_t u = text[i];
        if (u == 0x7F) {
            continue;  // the Delete key's character: the key-down did the work
        }
        if (u < 0x20 && u != 8 && u != 9 && u != 13) {
            // Control characters of Ctrl chords carry no typing.
            OnChar(u);
            continue;
        }
        // A character of code page 1252 is its byte; any other is kept as its code point.
        OnChar(CodePointToCharCode(static_cast<uint32_t>(u)));
    }
    event->accept();
}

void CQuintalexView::keyReleaseEvent(QKeyEvent* event) {
    const ScopedEventModifiers modifiers(event->modifiers(), event->nativeModifiers());
    // While a key is held, Qt can send releases marked as auto-repeat. Counting them would end the
    // held state too early.
    if (event->key() == Qt::Key_Menu && !event->isAutoRepeat()) {
        QtKeyboardState::NoteAppsKey(false);
    }
    if (CQuintalexDoc* doc = GetQuintalexDoc()) {
        doc->UpdateFormatCombos();
    }
    if (event->key() == Qt::Key_Menu && !event->isAutoRepeat() && !IsRunningEmbedded()) {
        // The bars lose their key labels.
        if (CMainFrame* frame = GetMainFrameWnd()) {
            frame->ReshowPaletteBars();
        }
        event->accept();
        return;
    }
    QAbstractScrollArea::keyReleaseEvent(event);
}

// Offers a key to its users in a fixed order: the palette bars, the engine's own tables, Alt,
// Ctrl, and last the plain editing keys. The first that takes it ends the handling. Typed text is
// not handled here but arrives later through OnChar.
void CQuintalexView::OnKeyDown(uint32_t key) {
    ceqn_editor* e = Engine();
    if (e == nullptr) {
        return;
    }
    CQuintalexApp* app = CQuintalexApp::Instance();
    const bool paletteKeys = app == nullptr || app->PaletteKeysEnabled();
    // Outside an embedded run a key needs the main window; without one it is dropped.
    if (!IsRunningEmbedded() && !OfferPaletteGroupByKey(key, paletteKeys)) {
        return;
    }
    if (key == vk::kShift || key == vk::kControl || key == vk::kLWin || key == vk::kRWin || key == vk::kApps ||
        key == vk::kMenu || key == 0) {
        return;
    }
    // The engine's key tables come first.
    if (e->OnCtrlShortcut(key, 0) || (paletteKeys && e->OnPaletteKey(key, 0))) {
        // A key taken by the tables may have changed the content or moved the caret, so the
        // format, the caret rectangle and the goal column are brought up to date before drawing,
        // and the Shift flags end here.
        e->UpdateCurrentFormat();
        e->UpdateCaretRect();
        e->UpdateGoalColumn();
        e->extendingSelection = e->shiftNavigation = 0;
        KeyRefresh();
        return;
    }
    const Qt::KeyboardModifiers mods = ScopedEventModifiers::Current();
    const bool shift = mods.testFlag(Qt::ShiftModifier);
    // The virtual-key codes from kPrior to kDown are consecutive and cover Page Up, Page Down,
    // End, Home and the four arrows.
    if (key >= vk::kPrior && key <= vk::kDown && shift) {
        e->extendingSelection = e->shiftNavigation = 1;
        // The anchor is set only when a selection begins. With one already there the old anchor
        // stays, so further Shift moves stretch it from the same end.
        if (e->hasSelection == 0) {
            e->anchorBox = e->currentBox;
            e->anchorElement = e->caretElement;
        }
    }
    auto send = [app](uint32_t id) {
        if (app != nullptr) {
            app->Router().Execute(id);
        }
    };
    if (mods.testFlag(Qt::AltModifier)) {
        // Alt+Backspace undoes; any other Alt key that gets this far only redraws.
        if (key == vk::kBack) {
            e->actionManager.Undo();
        }
        KeyRefresh();
        return;
    }
    if (mods.testFlag(Qt::ControlModifier)) {
        // The Shift flags stay set on this path until the next key of the plain or the engine's tables.
        switch (key) {
        case vk::kPrior:
        case vk::kHome:
        case vk::kUp:
            e->MoveTop();
            break;
        case vk::kNext:
        case vk::kEnd:
        case vk::kDown:
            e->MoveBottom();
            break;
        case vk::kLeft:
            e->MoveHome();
            break;
        case vk::kRight:
            e->MoveEnd();
            break;
        case vk::kDelete:
            e->Delete();
            break;
        case 'A':
            e->SelectAll();
            break;
        case 'C':
            if (e->hasSelection != 0 && !e->Copy()) {
                Messages().Show("Could not register Quintalex equation to the Clipboard.");
            }
            break;
        case 'D':
            send(kCmdRefresh);
            // The commands in this switch return instead of breaking: what they run may close the
            // document, and KeyRefresh below must not use a destroyed view.
            return;
        case 'M':
            send(kCmdMakeClip);
            return;
        case 'N':
            if (!IsRunningEmbedded()) {
                send(kCmdNew);
            }
            return;
        case 'O':
            send(kCmdOpen);
            return;
        case 'P':
            send(kCmdPrint);
            return;
        case 'S':
            send(kCmdSave);
            return;
        case 'W':
            send(kCmdClose);
            return;
        case 'V': {
            // The scope object lives until the closing brace, so it covers just this paste. The
            // Insert key pastes without it.
            const PasteChannelScope channel;
            e->Paste();
            break;
        }
        case 'X':
            if (e->hasSelection != 0) {
                e->Cut();
            }
            break;
        case 'Y':
            // Redone and painted as the Redo command does (a redone palette item comes back selected; the
            // picture is drawn again whole rather than over what the undone step left).
            e->actionManager.Redo();
            if (CQuintalexDoc* doc = GetQuintalexDoc()) {
                // OnRefresh takes the place of KeyRefresh here, so the scrolling and the modified
                // flag are seen to on this path; only without a document does the key fall through
                // to KeyRefresh.
                e->ScrollCaretIntoView();
                doc->OnRefresh();
                doc->SetModifiedFlag(e->modified != 0);
                return;
            }
            break;
        case 'Z':
            e->actionManager.Undo();
            break;
        default:
            break;
        }
        KeyRefresh();
        return;
    }
    // The plain keys; Insert comes with its command, typing arrives as characters.
    switch (key) {
    case vk::kReturn:
        // Shift+Enter turns the TeX typed left of the caret (or the selected TeX) into structure.
        if (shift) {
            PasteConvertTexAtCaret(*e);
        } else {
            e->Return();
        }
        break;
    case vk::kBack:
        e->BackDelete();
        break;
    case vk::kInsert:
        // With or without Shift; the paste channel is left as it is (clear between pastes).
        e->Paste();
        break;
    case vk::kDelete:
        // Shift+Delete cuts only when something is selected; otherwise it deletes like the plain
        // key.
        if (e->hasSelection != 0 && e->currentBox != nullptr && shift) {
            e->Cut();
        } else {
            e->Delete();
        }
        break;
    case vk::kTab:
        if (shift) {
            e->BackTab();
        } else {
            e->Tab();
        }
        break;
    case vk::kPrior:
        if (shift) {
            send(kCmdZoomStepIn);
        } else {
            e->MoveTop();
        }
        break;
    case vk::kNext:
        if (shift) {
            send(kCmdZoomStepOut);
        } else {
            e->MoveBottom();
        }
        break;
    case vk::kEnd:
        e->MoveEnd();
        break;
    case vk::kHome:
        e->MoveHome();
        break;
    case vk::kLeft:
        e->MoveLeft();
        break;
    case vk::kRight:
        e->MoveRight();
        break;
    case vk::kUp:
        e->MoveUp();
        break;
    case vk::kDown:
        e->MoveDown();
        break;
    default:
        // Keys that type something end here without a redraw; OnChar redraws once their character
        // is in.
        return;
    }
    // Of these keys only Tab leaves lastNavKind standing, so its value lasts through a run of Tabs
    // and ends with the next other key.
    if (key != vk::kTab) {
        e->lastNavKind = 0;
    }
    if (e->extendingSelection != 0) {
        // Runs after the move, when both ends of the selection are known, and before the extending
        // flag is cleared.
        e->NormalizeSelection();
    }
    e->UpdateCurrentFormat();
    e->UpdateCaretRect();
    // Up and Down keep the goal column, so the caret can return to its old horizontal place after
    // crossing a shorter line. The other keys set a new one.
    if (key != vk::kUp && key != vk::kDown) {
        e->UpdateGoalColumn();
    }
    e->extendingSelection = e->shiftNavigation = 0;
    KeyRefresh();
}

// Gives the horizontal place on a palette bar that stands for group k, so that a key can open the
// group through the same call as a pointer there. The classic palettes derive it from their scale
// (100 without an application), the others from the current metrics.
int32_t CQuintalexView::PaletteGroupKeyX(int32_t k) {
    if (PaletteViewType() == kPaletteViewClassic) {
        const CQuintalexApp* app = CQuintalexApp::Instance();
        return ClassicGroupKeyX(ClassicScale(app != nullptr ? app->GetSettings().PaletteIconList2 : 100), k);
    }
    return PerZoomGroupKeyX(PaletteZoom::Get().Metrics(0), k);
}

// The result says whether the key may go on, not whether a group was opened: it is false only
// without a main window. The engine is used without a test, so the caller must have checked it.
bool CQuintalexView::OfferPaletteGroupByKey(uint32_t key, bool paletteKeys) {
    CMainFrame* frame = GetMainFrameWnd();
    if (frame == nullptr) {
        return false;
    }
    // Done for each key, also when palette keys are off or the Menu key is up, so the bars do not
    // keep an earlier state.
    frame->ResetPaletteBars();
    if (!paletteKeys || !Keyboard().IsAppsKeyDown()) {
        return true;
    }
    // With the Menu key held the bars show their group keys; a digit or letter opens its group as if the
    // pointer were over it, and is not typed. 1-9, 0 and A-H are the template bar's groups, I-Z the symbol bar's.
    Engine()->paletteKeyState = 0;
    frame->ShowPaletteShortcutLabels();
    int32_t group = -1;
    bool templates = true;
    // Key 1 gives template group 0, key 0 gives 9 and C gives 2 + 10 = 12. The symbol bar counts
    // from 0 again, so K gives its group 2. Other keys leave group at -1 and open nothing.
    if (key >= '1' && key <= '9') {
        group = static_cast<int32_t>(key - '1');
    } else if (key == '0') {
        group = 9;
    } else if (key >= 'A' && key <= 'H') {
        group = static_cast<int32_t>(key - 'A') + 10;
    } else if (key >= 'I' && key <= 'Z') {
        group = static_cast<int32_t>(key - 'I');
        templates = false;
    }
    if (group >= 0) {
        // The character of this same key press still follows; OnChar drops it and clears the mark.
        Engine()->swallowNextChar = 1;
        const int32_t x = PaletteGroupKeyX(group);
        if (templates) {
            frame->TemplateBarCommand(x, kPaletteKeyY);
        } else {
            frame->SymbolBarCommand(x, kPaletteKeyY);
        }
    }
    return true;
}

// The common end of keys and typing: the caret is hidden, the changed equation is laid out,
// scrolled and rendered, and the picture and caret are presented together. Callers have already
// checked that there is an engine.
void CQuintalexView::KeyRefresh() {
    if (auto dc = GetEquationDC()) {
        draw_.HideCaret(dc->get());
    }
    // The rendering is presented once, with the caret.
    LayoutScrollAndRender();
    if (auto dc = GetEquationDC()) {
        draw_.PresentImage(dc->get());
        draw_.ShowCaret(dc->get());
    }
    if (CQuintalexDoc* doc = GetQuintalexDoc()) {
        // The flag is copied from the engine, so this step can clear it as well as set it.
        doc->SetModifiedFlag(Engine()->modified != 0);
        doc->UpdateFormatCombos();
    }
}

// Receives one typed character after its key went through OnKeyDown, and drops those that the key
// step has already dealt with.
void CQuintalexView::OnChar(uint32_t code) {
    ceqn_editor* e = Engine();
    if (e == nullptr) {
        return;
    }
    if (e->swallowNextChar != 0) {
        e->swallowNextChar = 0;
        return;
    }
    const Qt::KeyboardModifiers mods = ScopedEventModifiers::Current();
    if (mods.testFlag(Qt::ControlModifier) || mods.testFlag(Qt::AltModifier)) {
        return;
    }
    // Without an element at the caret there is nothing to attach a script to, and ^ or _ is typed
    // as an ordinary character.
    if (mods.testFlag(Qt::ShiftModifier) && e->caretElement != nullptr && (code == '^' || code == '_')) {
        // After an element, Shift+^ and Shift+_ make its superscript or subscript, the caret in it.
        e->InsertTemplate(2, code == '^' ? 0 : 1);
        KeyRefresh();
        return;
    }
    // Backspace, Tab and Return did their work in OnKeyDown; typing their characters would act on
    // them twice.
    if (code == 8 || code == 9 || code == 13) {
        return;
    }
    e->TypeChar(code, 0);
    AfterTyping();
}

void CQuintalexView::AfterTyping() {
    KeyRefresh();
}

// Takes only text the input method has committed; events without any go to the base class. The
// characters do not pass through OnChar, so neither modifiers nor swallowNextChar affect them.
void CQuintalexView::inputMethodEvent(QInputMethodEvent* event) {
    ceqn_editor* e = Engine();
    const QString commit = event->commitString();
    if (e == nullptr || commit.isEmpty()) {
        QAbstractScrollArea::inputMethodEvent(event);
        return;
    }
    const std::string utf8 = commit.toStdString();
    size_t pos = 0;
    while (pos < utf8.size()) {
        // NextUtf8 moves pos past the character it returns, so the loop goes forward also on the
        // branches that skip one.
        const uint32_t u = NextUtf8(utf8, pos);
        // A carriage return breaks the line; a line feed is skipped.
        if (u == '\r') {
            e->Return();
            continue;
        }
        if (u == '\n') {
            continue;
        }
        // Zero and U+FFFD, the Unicode replacement character, are not typed.
        if (u == 0 || u == 0xFFFD) {
            continue;
        }
        e->TypeChar(CodePointToCharCode(u), 0);
    }
    if (CQuintalexDoc* doc = GetQuintalexDoc()) {
        // The whole text is inserted before this single refresh. With setTitle false the empty
        // path does not become the document's title.
        doc->RefreshAfterLoad(QString(), false, true, true);
        doc->SetModifiedFlag(e->modified != 0);
    }
    event->accept();
}

// ---- Mouse ----

bool& CQuintalexView::TripleClickFlag() {
    // One flag serves all views of the process, as the engine's DoubleClickMarker does.
    // OnLButtonUp reads and writes the two together to recognise a third click.
    static bool flag = false;
    return flag;
}

void CQuintalexView::OnBlinkTimer() {
    if (auto dc = GetEquationDC()) {
        draw_.BlinkCaret(dc->get());
    }
}

void CQuintalexView::StartBlinkTimer() {
    // Starting a running timer restarts it, so after a click the caret stays as drawn for a full
    // interval.
    blinkTimer_.start(static_cast<int>(std::min<uint32_t>(GetClock().CaretBlinkMs(), 60000)));
}

// Takes a point without the margin but also without the scroll origin: the selection region is
// kept in window coordinates, unlike the points given to ClickAt.
bool CQuintalexView::IsPointInSelection(int32_t x, int32_t y) const {
    const ceqn_editor* e = Engine();
    return e != nullptr && e->hasSelection != 0 && e->selectionRegion != nullptr && e->selectionRegion->Contains(x, y);
}

void CQuintalexView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    const ScopedEventModifiers modifiers(event->modifiers());
    // Kept because the drag timer has no position of its own and repeats the last one.
    lastMouse_ = event->position().toPoint();
    OnLButtonDown(lastMouse_, event->modifiers());
    event->accept();
}

void CQuintalexView::mouseMoveEvent(QMouseEvent* event) {
    const ScopedEventModifiers modifiers(event->modifiers());
    lastMouse_ = event->position().toPoint();
    OnMouseMove(lastMouse_, event->buttons().testFlag(Qt::LeftButton));
    event->accept();
}

void CQuintalexView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        OnRButtonUp(event->position().toPoint());
        event->accept();
        return;
    }
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mouseReleaseEvent(event);
        return;
    }
    const ScopedEventModifiers modifiers(event->modifiers());
    lastMouse_ = event->position().toPoint();
    OnLButtonUp();
    event->accept();
}

void CQuintalexView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mouseDoubleClickEvent(event);
        return;
    }
    const ScopedEventModifiers modifiers(event->modifiers());
    lastMouse_ = event->position().toPoint();
    OnLButtonDblClk(lastMouse_);
    event->accept();
}

// A press does one of three things: with Shift it extends the selection, inside the selection it
// only arms a drag, and elsewhere it places the caret and starts selecting.
void CQuintalexView::OnLButtonDown(QPoint point, Qt::KeyboardModifiers modifiers) {
    ceqn_editor* e = Engine();
    if (e == nullptr) {
        return;
    }
    const int32_t x = point.x() - kMargin;
    const int32_t y = point.y() - kMargin;
    ResetPalettesOnPress();
    if (modifiers.testFlag(Qt::ShiftModifier)) {
        // Extend by click, from the anchor (the caret when nothing is selected).
        e->extendingSelection = 1;
        if (e->hasSelection == 0) {
            e->anchorBox = e->currentBox;
            e->anchorElement = e->caretElement;
        }
        if (auto dc = GetEquationDC()) {
            draw_.HideCaret(dc->get());
        }
        // With x 50 and a scroll origin of 100, the selection is extended to 150 in the equation.
        e->ExtendSelectionTo({e->scrollOrigin.x + x, e->scrollOrigin.y + y});
        e->extendingSelection = 0;
        RenderEquation();
        PresentSequence();
        return;
    }
    // The selection is left untouched, because the press may become a drag or a third click. If a
    // drag is still armed from an earlier press, this press places the caret instead.
    if (IsPointInSelection(x, y) && !dragArmed_) {
        dragArmed_ = true;
        press_ = QPoint(x, y);
        return;
    }
    selecting_ = true;
    dragArmed_ = false;
    BeginMouseSelection(x, y);
    e->paletteKeyState = 0;
}

void CQuintalexView::ResetPalettesOnPress() {
    if (CMainFrame* frame = GetMainFrameWnd()) {
        frame->ResetPaletteBars();
    }
    RefreshPalettes(0xFFFFFFFFu);
}

void CQuintalexView::BeginMouseSelection(int32_t x, int32_t y) {
    ceqn_editor* e = Engine();
    if (e == nullptr) {
        return;
    }
    blinkTimer_.stop();
    // The click takes effect with or without an image; only hiding and showing the caret need one.
    if (auto dc = GetEquationDC()) {
        draw_.HideCaret(dc->get());
        e->ClickAt({e->scrollOrigin.x + x, e->scrollOrigin.y + y});
        draw_.ShowCaret(dc->get());
    } else {
        e->ClickAt({e->scrollOrigin.x + x, e->scrollOrigin.y + y});
    }
    if (CQuintalexDoc* doc = GetQuintalexDoc()) {
        doc->SetModifiedFlag(e->modified != 0);
    }
    StartBlinkTimer();
    // Steps the selection every 10 ms, so it goes on scrolling while the pointer rests outside the
    // view and sends no moves.
    dragTimer_.start(10);
    // A point no mouse can report, so that the first DragStep is not taken for a repeated
    // position.
    lastDragPoint_ = QPoint(-1000000, -1000000);
    dragArmed_ = false;
}

void CQuintalexView::OnMouseMove(QPoint point, bool leftButtonDown) {
    if (dragArmed_ && leftButtonDown) {
        // Moving from the press inside the selection drags the selection's equation out of the view. Without a
        // selection to write the press stays armed.
        const QPoint at(point.x() - kMargin, point.y() - kMargin);
        mystring qxf;
        // Until the pointer leaves the pressed pixel, or while no selection text can be written,
        // no drag starts.
        if (at == press_ || !WriteSelectionText(Engine(), qxf)) {
            return;
        }
        // Other events are handled while the drag runs and may destroy this view, so its members
        // are reset only if it still exists. EquationDragFlag is not a member and is cleared in
        // either case.
        QPointer<CQuintalexView> self(this);
        EquationDragFlag = true;
        draggingOut_ = true;
        BeginEquationDrag(qxf, 0xFF, this);
        EquationDragFlag = false;
        if (!self.isNull()) {
            draggingOut_ = false;
            dragArmed_ = false;
        }
        return;
    }
    if (selecting_ && leftButtonDown) {
        DragStep(point);
    }
}

void CQuintalexView::OnDragTimer() {
    if (selecting_) {
        DragStep(lastMouse_);
    }
}

// One step of selecting with the button held, run by mouse moves and by the timer: scrolls when
// the pointer is at or past an edge, then extends the selection to the pointer.
void CQuintalexView::DragStep(QPoint client) {
    ceqn_editor* e = Engine();
    if (e == nullptr || e->GetRoot() == nullptr) {
        return;
    }
    const int32_t x = client.x() - kMargin;
    const int32_t y = client.y() - kMargin;
    const QRect rc = viewport()->rect();
    const int32_t left = rc.left();
    const int32_t top = rc.top();
    // QRect::right() would be one less than left plus width, so the edge is computed to lie just
    // past the last pixel.
    const int32_t right = rc.left() + rc.width();
    const int32_t bottom = rc.top() + rc.height();
    const mypoint before = e->scrollOrigin;
    // The content is the equation's box with every nudged element, wherever it is drawn.
    const myrect content = e->ScrollContent();
    const int32_t totalWidth = content.Width() + kMargin;
    const int32_t totalHeight = content.Height() + kMargin;
    bool outside = false;
    // Each step moves the origin by 5, which makes about 500 a second from the 10 ms timer.
    // Nothing scrolls when the content fits the window.
    if (x <= left) {
        outside = true;
        if (totalWidth > rc.width() - kMargin) {
            e->ScrollBy(-5, 0);
        }
    } else if (x >= right) {
        outside = true;
        if (totalWidth > rc.width() - kMargin) {
            e->ScrollBy(5, 0);
        }
    }
    if (y <= top) {
        outside = true;
        if (totalHeight > rc.height() - kMargin) {
            e->ScrollBy(0, -5);
        }
    } else if (y >= bottom) {
        outside = true;
        if (totalHeight > rc.height() - kMargin) {
            e->ScrollBy(0, 5);
        }
    }
    const bool scrolled = !(e->scrollOrigin == before);
    // At the end of the scroll range the selection stays as it is, and the timer's ticks cost no
    // rendering.
    if (outside && !scrolled) {
        return;
    }
    // Inside the view a resting pointer changes nothing. Outside it the same point still counts,
    // since the content has moved beneath it.
    if (!outside && QPoint(x, y) == lastDragPoint_) {
        return;
    }
    lastDragPoint_ = QPoint(x, y);
    // The point is held to the visible area, so the selection grows to the edge just scrolled into
    // view and not beyond.
    const int32_t cx = std::clamp(x, left, right);
    const int32_t cy = std::clamp(y, top, bottom);
    if (auto dc = GetEquationDC()) {
        draw_.HideCaret(dc->get());
    }
    e->ExtendSelectionTo({e->scrollOrigin.x + cx, e->scrollOrigin.y + cy});
    RenderEquation();
    PresentSequence();
    SetScrollPositionsFromEngine();
}

void CQuintalexView::OnLButtonUp() {
    ceqn_editor* e = Engine();
    if (e == nullptr) {
        return;
    }
    uint8_t& doubleClick = ceqn_editor::DoubleClickMarker();
    bool& tripleClick = TripleClickFlag();
    if (doubleClick != 0 && tripleClick) {
        // A third press inside the selection after a double click, released: the whole box.
        blinkTimer_.stop();
        if (auto dc = GetEquationDC()) {
            draw_.HideCaret(dc->get());
            e->SelectCurrentBox();
            doubleClick = 0;
            tripleClick = false;
            draw_.ShowCaret(dc->get());
        } else {
            e->SelectCurrentBox();
            doubleClick = 0;
            tripleClick = false;
        }
        selecting_ = false;
        dragTimer_.stop();
        return;
    }
    // A double click sets the marker and its release sets this flag; if the next press lands
    // inside the selection, its release finds both set and selects the whole box. A release with
    // the marker at 0 clears the flag again.
    tripleClick = doubleClick != 0;
    selecting_ = false;
    dragTimer_.stop();
    // Marked stale first, so that the format is worked out anew for the place or selection the
    // mouse left.
    e->formatStale = 1;
    e->UpdateCurrentFormat();
    if (CQuintalexDoc* doc = GetQuintalexDoc()) {
        doc->UpdateFormatCombos();
    }
}

void CQuintalexView::OnLButtonDblClk(QPoint point) {
    ceqn_editor* e = Engine();
    if (e == nullptr) {
        return;
    }
    blinkTimer_.stop();
    // With the marker already set, the caret is not placed again and the run is selected from
    // where it stands.
    if (ceqn_editor::DoubleClickMarker() == 0) {
        e->ClickAt({e->scrollOrigin.x + point.x() - kMargin, e->scrollOrigin.y + point.y() - kMargin});
    }
    if (auto dc = GetEquationDC()) {
        draw_.HideCaret(dc->get());
        e->SelectRunAtCaret();
        ceqn_editor::DoubleClickMarker() = 1;
        draw_.ShowCaret(dc->get());
    } else {
        e->SelectRunAtCaret();
        ceqn_editor::DoubleClickMarker() = 1;
    }
}

// ---- Printing ----

void CQuintalexView::OnFilePrint(bool withDialog) {
    ceqn_editor* e = Engine();
    CQuintalexApp* app = CQuintalexApp::Instance();
    if (e == nullptr || app == nullptr) {
        return;
    }
    QPrinter& printer = app->Printer();
    // Cancelling the dialog prints nothing. Without a dialog the application's printer is used as
    // it stands.
    if (withDialog && !RunPrintDialog(PrintDialogKind::Print, printer, {}, this)) {
        return;
    }
    PrintEquation(*e, printer);
}

void CQuintalexView::OnFilePrintPreview() {
    ceqn_editor* e = Engine();
    CQuintalexApp* app = CQuintalexApp::Instance();
    if (e == nullptr || app == nullptr) {
        return;
    }
    QPointer<CQuintalexView> self(this);
    // The preview calls back for its pages while the dialog is open, so view and engine are
    // checked at each call. PrintEquation draws the pages, as it does for real printing.
    RunPrintDialog(PrintDialogKind::Preview, app->Printer(), [self](QPrinter* target) {
        if (!self.isNull() && self->Engine() != nullptr && target != nullptr) {
            PrintEquation(*self->Engine(), *target);
        }
    }, this);
}

// ---- The wheel ----

void CQuintalexView::wheelEvent(QWheelEvent* event) {
    // Only vertical turning counts; a purely horizontal one has delta 0 and goes to the base
    // class.
    const int32_t delta = event->angleDelta().y();
    if (delta == 0 || !OnMouseWheel(delta, event->modifiers(), event->globalPosition().toPoint())) {
        QAbstractScrollArea::wheelEvent(event);  // the view's own scrolling
        return;
    }
    event->accept();
}

// True means the turn was used up. With Ctrl it zooms this view; otherwise it is offered to the
// bars under the pointer, and false leaves it to the view's own scrolling.
bool CQuintalexView::OnMouseWheel(int32_t delta, Qt::KeyboardModifiers modifiers, QPoint globalPoint) {
    if (modifiers.testFlag(Qt::ControlModifier)) {
        if (Engine() == nullptr) {
            return true;
        }
        const int32_t step = modifiers.testFlag(Qt::ShiftModifier) ? 10 : 100;
        // Small turns are added up, and a count of 0 makes no step. From zoom 200, three notches
        // up give 300 and 400; the third step is refused and ends the loop.
        const int32_t notches = zoomWheel_.Add(delta);
        for (int32_t i = 0; i < std::abs(notches); ++i) {
            if (!WheelZoomStep(notches > 0 ? step : -step)) {
                break;
            }
        }
        return true;
    }
    CMainFrame* frame = GetMainFrameWnd();
    if (frame == nullptr) {
        return false;
    }
    // The bars that scroll by the wheel, in this order, each when shown and under the pointer.
    FrameBars& bars = frame->Bars();
    const int32_t lines = lineWheel_.Add(delta);
    if (CMacroItemDialogBar* clips = bars.ClipsWindow(); clips != nullptr && clips->ScrollIfUnderPoint(lines, globalPoint)) {
        return true;
    }
    if (CUserItemDialogBar* user = bars.UserItemPaletteBar();
        user != nullptr && user->isVisible() && user->ScrollByWheel(lines, globalPoint.x(), globalPoint.y())) {
        return true;
    }
    if (CColorListDialogBar* colours = bars.ColourWindow();
        colours != nullptr && colours->ScrollIfUnderPoint(lines, globalPoint)) {
        return true;
    }
    lineWheel_ = clips::WheelRows();  // the view scrolls by its own measure
    return false;
}

bool CQuintalexView::WheelZoomStep(int32_t step) {
    ceqn_editor* e = Engine();
    ceq* root = e != nullptr ? e->GetRoot() : nullptr;
    // One context is held through the whole step, so the window is asked to repaint once, on
    // return.
    auto dc = GetEquationDC();
    if (root == nullptr || !dc) {
        return false;
    }
    const int32_t zoom = static_cast<int32_t>(e->zoom) + step;
    // The wheel stops at 400 even though other commands zoom further. A step past a limit is
    // refused, not shortened: 350 plus 100 stays at 350.
    if (zoom < static_cast<int32_t>(kMinZoom) || zoom > 400) {
        return false;
    }
    draw_.HideCaret(dc->get());
    e->zoom = static_cast<uint32_t>(zoom);
    // The zoom box of the window this view stands in (the main window or the embedded run's).
    if (FormatBoxes* boxes = FormatBoxes::Of(this)) {
        boxes->SetZoomCombo(e->zoom);
    }
    // A new zoom concerns every node, so the flags are changed through the whole tree before the
    // forced layout.
    ceqn::SetFlagsRecursive(root, 0x4000, true);
    ceqn::SetFlagsRecursive(root, 0xA000, false);
    e->ForceLayoutBox(root);
    // The caret's rectangle comes from the new layout, and the scrolling in turn needs that
    // rectangle.
    e->UpdateCaretRect();
    e->UpdateGoalColumn();
    e->ScrollCaretIntoView();
    SetScrollSizes(root->box.Width() + kMargin, root->box.Height() + kMargin);
    SetScrollPositionsFromEngine();
    RenderEquation();
    draw_.PresentImage(dc->get());
    draw_.ShowCaret(dc->get());
    return true;
}

// ---- Drops ----

void CQuintalexView::dragEnterEvent(QDragEnterEvent* event) {
    // Entering is the first step over the view.
    dragMoveEvent(event);
}

// The drop target decides for each position. Its action is set on the event before accepting, so
// that the drag source and the pointer show what a drop here would do.
void CQuintalexView::dragMoveEvent(QDragMoveEvent* event) {
    const Qt::DropAction action = dropTarget_->OnDragOver(event->mimeData(), event->position().toPoint());
    if (action == Qt::IgnoreAction) {
        event->ignore();
        return;
    }
    event->setDropAction(action);
    event->accept();
}

void CQuintalexView::dragLeaveEvent(QDragLeaveEvent* event) {
    dropTarget_->OnDragLeave();
    event->accept();
}

void CQuintalexView::dropEvent(QDropEvent* event) {
    if (dropTarget_->OnDrop(event->mimeData(), event->position().toPoint())) {
        // The drop is reported as a copy, so a source has no reason to remove what was dragged.
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

// ---- The pop-up menu ----

namespace {

// One runner for the process, empty until set. While it is empty, OnRButtonUp shows the menu
// itself.
CQuintalexView::PopupMenuRunner& PopupRunner() {
    static CQuintalexView::PopupMenuRunner runner;
    return runner;
}

}  // namespace

void CQuintalexView::SetPopupMenuRunner(PopupMenuRunner runner) { PopupRunner() = std::move(runner); }

void CQuintalexView::contextMenuEvent(QContextMenuEvent* event) {
    // The menu opens on the right button's release only; the keyboard's menu key opens nothing.
    event->accept();
}

// Builds the pop-up menu anew for each right-button release, so its items show the state of the
// commands at that moment.
void CQuintalexView::OnRButtonUp(QPoint point) {
    CQuintalexApp* app = CQuintalexApp::Instance();
    if (app == nullptr) {
        return;
    }
    CommandRouter& router = app->Router();
    struct Item {
        uint32_t id;  // 0: a separator
        const char* text;
    };
    // Each item as its command's update entry states it; an id no target has a command for stays disabled.
    auto fill = [&router](QMenu* menu, std::initializer_list<Item> items) {
        for (const Item& item : items) {
            if (item.id == 0) {
                menu->addSeparator();
                continue;
            }
            QAction* action = menu->addAction(QString::fromLatin1(item.text));
            const CmdUI ui = router.Query(item.id);
            action->setEnabled(ui.IsEnabled());
            if (ui.HasText()) {
                action->setText(ui.Text());  // as Speak Selection becomes Speak All without a selection
            }
            if (ui.IsCheckable()) {
                action->setCheckable(true);
                action->setChecked(ui.IsChecked());
            }
            // The id is copied because item refers to the initializer list, which is gone by the
            // time the action is triggered.
            const uint32_t id = item.id;
            QObject::connect(action, &QAction::triggered, action, [&router, id] { router.Execute(id); });
        }
    };
    QWidget* owner = window();
    // The menu is a local object that owns its submenus and actions, so a runner has to be done
    // with it before it returns.
    QMenu menu(owner);
    fill(&menu, {{57643, "&Undo"}, {57644, "&Redo"}, {0, nullptr}, {57635, "Cu&t "}, {57634, "&Copy"},
                 {57637, "&Paste"}, {32927, "Paste as &Text"}, {0, nullptr}});
    QMenu* copyAs = menu.addMenu(QStringLiteral("Copy As"));
    fill(copyAs, {{33112, "PNG"}, {32998, "AsciiMath"}, {32999, "Speech Text"}, {32923, "MathML"}, {32925, "LaTeX"},
                  {32300, "Wolfram Alpha"}});
    fill(&menu, {{33000, "Speak Selection"}, {32819, "Make a Clip"}});
    QMenu* alignment = menu.addMenu(QStringLiteral("Alignment Options"));
    fill(alignment, {{32975, "Super/Subscript Alignment..."}, {32796, "Template Alignment..."},
                     {33120, "Change Integral Height"}, {33121, "Change Limit Position"}});
    fill(&menu, {{0, nullptr}, {32938, "Define Spacing..."}, {32811, "Define Style..."}, {32874, "Define Size..."},
                 {0, nullptr}, {32900, "StyleSet..."}, {32875, "Preferences..."}});
    // The point is relative to the viewport, while a menu is placed in screen coordinates.
    const QPoint screen = viewport()->mapToGlobal(point);
    if (PopupRunner()) {
        PopupRunner()(menu, screen);
    } else {
        menu.exec(screen);
    }
}
