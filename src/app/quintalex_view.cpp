#include "app/quintalex_view.h"

#include <QFocusEvent>
#include <QImage>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QResizeEvent>
#include <QScrollBar>

#include <algorithm>
#include <cstring>
#include <string>

#include "app/app_modes.h"
#include "app/framework/qt_platform.h"
#include "app/quintalex_app.h"
#include "app/quintalex_doc.h"
#include "app/virtual_keys.h"
#include "editing/ceqn_editor.h"
#include "model/ceq.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/messages.h"
#include "platform/profile.h"
#include "ui/frames/mainframe.h"

namespace {

constexpr uint32_t kCmdNew = 57600;
constexpr uint32_t kCmdOpen = 57601;
constexpr uint32_t kCmdClose = 57602;
constexpr uint32_t kCmdSave = 57603;
constexpr uint32_t kCmdRefresh = 32775;

}  // namespace

uint32_t ReadZoomSetting() {
    const int32_t zoom = AppProfile().GetInt("QXSetting", "Zoom", CQuintalexView::kDefaultZoom);
    if (zoom < static_cast<int32_t>(CQuintalexView::kMinZoom) || zoom > static_cast<int32_t>(CQuintalexView::kMaxZoom)) {
        return CQuintalexView::kDefaultZoom;
    }
    return static_cast<uint32_t>(zoom);
}

// ---- The device context of the screen image ----

CQuintalexView::EquationDC::EquationDC(CQuintalexView* view) : view_(view) {
    if (view_ != nullptr && view_->screen_ && view_->screen_->Ok()) {
        canvas_ = view_->screen_.get();
        oldOrigin_ = canvas_->SetWindowOrigin(-kMargin, -kMargin);
    }
}

CQuintalexView::EquationDC::~EquationDC() {
    if (canvas_ != nullptr) {
        canvas_->SetWindowOrigin(oldOrigin_.x, oldOrigin_.y);
        view_->viewport()->update();
    }
}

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
    setAttribute(Qt::WA_InputMethodEnabled);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setAttribute(Qt::WA_NoSystemBackground);
    setMinimumSize(40, 30);
    resize(400, 200);
    QObject::connect(&blinkTimer_, &QTimer::timeout, this, [this] {
        if (auto dc = GetEquationDC()) {
            draw_.BlinkCaret(dc->get());
        }
    });
    ceqn_editor* engine = document != nullptr ? document->Engine() : nullptr;
    draw_.SetEditor(engine);
    if (engine == nullptr) {
        return;
    }
    const uint32_t zoom = ReadZoomSetting();
    engine->zoom = zoom;
    engine->paintedZoom = zoom;
    engine->DoViewRate(zoom);
    if (!IsRunningEmbedded()) {
        if (CMainFrame* frame = GetMainFrameWnd()) {
            frame->SetZoomCombo(zoom);
        }
    }
}

CQuintalexView::~CQuintalexView() = default;

CQuintalexDoc* CQuintalexView::GetQuintalexDoc() const { return dynamic_cast<CQuintalexDoc*>(GetDocument()); }

ceqn_editor* CQuintalexView::Engine() const {
    CQuintalexDoc* doc = GetQuintalexDoc();
    return doc != nullptr ? doc->Engine() : nullptr;
}

void CQuintalexView::OnInitialUpdate() {
    ceqn_editor* e = Engine();
    if (e != nullptr && e->GetRoot() != nullptr) {
        SetScrollSizes(e->GetRoot()->box.Width() + kMargin, e->GetRoot()->box.Height() + kMargin);
    }
}

void CQuintalexView::OnActivateView(bool activate) {
    // The bars that follow the active document come with the palettes.
    CQuintalexApp* app = CQuintalexApp::Instance();
    CQuintalexDoc* doc = GetQuintalexDoc();
    if (activate || app == nullptr || doc == nullptr || app->GetSettings().AutoSaveWhenSuspended == 0 ||
        doc->Engine()->modified == 0) {
        return;
    }
    // A modified document with a file of a known kind is saved when its window stops being the active one. The
    // document leaving is the one saved, not the one becoming active.
    const std::string path = doc->GetPathName().toStdString();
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
    auto next = std::make_unique<CairoCanvas>();
    if (!next->Create(std::max(width, 1), std::max(height, 1))) {
        return false;
    }
    next->FillRect({0, 0, next->Width(), next->Height()}, CanvasBrush::Solid(kCanvasWhite));
    if (screen_ && screen_->Ok()) {
        // What the window showed stays where it was.
        next->BitBlt(0, 0, std::min(width, screen_->Width()), std::min(height, screen_->Height()), *screen_, 0, 0);
    }
    screen_ = std::move(next);
    return true;
}

void CQuintalexView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    OnSize(viewport()->width(), viewport()->height());
}

void CQuintalexView::OnSize(int32_t cx, int32_t cy) {
    ceqn_editor* e = Engine();
    if (e == nullptr) {
        return;
    }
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
    if (dc && draw_.CreateBuffers() && (cx > previousWidth || cy > previousHeight)) {
        RenderEquation();
        draw_.HideCaret(dc->get());
        draw_.PresentImage(dc->get());
        draw_.ShowCaret(dc->get());
    }
}

void CQuintalexView::paintEvent(QPaintEvent* event) {
    ++paints_;
    QPainter painter(viewport());
    if (!screen_ || !screen_->Ok()) {
        painter.fillRect(event->rect(), Qt::white);
        return;
    }
    const QImage image(screen_->Data(), screen_->Width(), screen_->Height(), screen_->Stride(),
                       QImage::Format_ARGB32_Premultiplied);
    painter.drawImage(event->rect().topLeft(), image, event->rect());
}

void CQuintalexView::SetScrollSizes(int32_t width, int32_t height) {
    settingBars_ = true;
    const int32_t w = viewport()->width();
    const int32_t h = viewport()->height();
    horizontalScrollBar()->setRange(0, std::max(0, width - w));
    horizontalScrollBar()->setPageStep(std::max(1, w));
    horizontalScrollBar()->setSingleStep(std::max(1, w / 10));
    verticalScrollBar()->setRange(0, std::max(0, height - h));
    verticalScrollBar()->setPageStep(std::max(1, h));
    verticalScrollBar()->setSingleStep(std::max(1, h / 10));
    settingBars_ = false;
}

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

void CQuintalexView::scrollContentsBy(int, int) {
    if (settingBars_) {
        return;
    }
    ceqn_editor* e = Engine();
    if (e == nullptr) {
        return;
    }
    const mypoint next{horizontalScrollBar()->value(), verticalScrollBar()->value()};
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

void CQuintalexView::RenderEquation() {
    if (Engine() != nullptr) {
        ++renders_;
        draw_.Render();
    }
}

void CQuintalexView::PresentSequence() {
    if (auto dc = GetEquationDC()) {
        draw_.HideCaret(dc->get());
        draw_.PresentImage(dc->get());
        draw_.ShowCaret(dc->get());
    }
}

void CQuintalexView::UpdateScrollSizes() {
    ceqn_editor* e = Engine();
    if (e == nullptr || e->GetRoot() == nullptr) {
        return;
    }
    LayoutRoot();
    e->ScrollCaretIntoView();
    SetScrollSizes(e->GetRoot()->box.Width() + kMargin, e->GetRoot()->box.Height() + kMargin);
    SetScrollPositionsFromEngine();
    RenderEquation();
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
    if (!blinkTimer_.isActive()) {
        blinkTimer_.start(static_cast<int>(std::min<uint32_t>(GetClock().CaretBlinkMs(), 60000)));
    }
}

void CQuintalexView::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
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
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            keyPressEvent(key);
            return true;
        }
    }
    return QAbstractScrollArea::event(event);
}

void CQuintalexView::keyPressEvent(QKeyEvent* event) {
    const ScopedEventModifiers modifiers(event->modifiers());
    if (event->key() == Qt::Key_Escape) {
        event->accept();  // consumed before any accelerator
        return;
    }
    // Keys bound to a command run it (when it is enabled) and nothing else: a disabled command's keys never
    // reach the key tables below.
    const QKeySequence keys(event->keyCombination());
    if (CQuintalexApp* app = CQuintalexApp::Instance()) {
        if (const uint32_t id = app->Router().AcceleratorFor(keys)) {
            app->Router().Execute(id);
            event->accept();
            return;
        }
    }
    QPointer<CQuintalexView> self(this);
    OnKeyDown(QtKeyToVirtualKey(event->key()));
    if (self.isNull() || Engine() == nullptr) {
        return;
    }
    const QString text = event->text();
    for (qsizetype i = 0; i < text.size() && !self.isNull(); ++i) {
        const char32_t u = text[i].unicode();
        if (u < 0x20 && u != 8 && u != 9 && u != 13) {
            // Control characters of Ctrl chords carry no typing.
            OnChar(u);
            continue;
        }
        std::string utf8;
        AppendUtf8(utf8, static_cast<uint32_t>(u));
        bool mapped = true;
        const std::string bytes = Utf8ToCp1252Text(utf8, &mapped);
        if (!mapped || bytes.size() != 1) {
            Messages().Beep(kBeepDefault);
            continue;
        }
        OnChar(static_cast<uint8_t>(bytes[0]));
    }
    event->accept();
}

void CQuintalexView::keyReleaseEvent(QKeyEvent* event) {
    const ScopedEventModifiers modifiers(event->modifiers());
    if (CQuintalexDoc* doc = GetQuintalexDoc()) {
        doc->UpdateFormatCombos();
    }
    QAbstractScrollArea::keyReleaseEvent(event);
}

void CQuintalexView::OnKeyDown(uint32_t key) {
    ceqn_editor* e = Engine();
    if (e == nullptr) {
        return;
    }
    if (key == vk::kShift || key == vk::kControl || key == vk::kLWin || key == vk::kRWin || key == vk::kApps ||
        key == vk::kMenu || key == 0) {
        return;
    }
    const Qt::KeyboardModifiers mods = ScopedEventModifiers::Current();
    CQuintalexApp* app = CQuintalexApp::Instance();
    auto send = [app](uint32_t id) {
        if (app != nullptr) {
            app->Router().Execute(id);
        }
    };
    if (mods.testFlag(Qt::AltModifier)) {
        if (key == vk::kBack) {
            e->actionManager.Undo();
        }
        KeyRefresh();
        return;
    }
    if (mods.testFlag(Qt::ControlModifier)) {
        switch (key) {
        case 'D':
            send(kCmdRefresh);
            return;
        case 'N':
            if (!IsRunningEmbedded()) {
                send(kCmdNew);
            }
            return;
        case 'O':
            send(kCmdOpen);
            return;
        case 'S':
            send(kCmdSave);
            return;
        case 'W':
            send(kCmdClose);
            return;
        case 'Y':
            e->actionManager.Redo();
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
    // The plain keys' rows come with movement, deletion and Enter; typing arrives as characters.
}

void CQuintalexView::KeyRefresh() {
    if (auto dc = GetEquationDC()) {
        draw_.HideCaret(dc->get());
    }
    UpdateScrollSizes();
    if (auto dc = GetEquationDC()) {
        draw_.PresentImage(dc->get());
        draw_.ShowCaret(dc->get());
    }
    if (CQuintalexDoc* doc = GetQuintalexDoc()) {
        doc->SetModifiedFlag(Engine()->modified != 0);
        doc->UpdateFormatCombos();
    }
}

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
    if (code == 8 || code == 9 || code == 13) {
        return;
    }
    e->TypeChar(static_cast<uint16_t>(code), 0);
    AfterTyping();
}

void CQuintalexView::AfterTyping() {
    KeyRefresh();
}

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
        const uint32_t u = NextUtf8(utf8, pos);
        if (u == '\n') {
            continue;
        }
        std::string one;
        AppendUtf8(one, u);
        bool mapped = true;
        const std::string bytes = Utf8ToCp1252Text(one, &mapped);
        if (!mapped || bytes.size() != 1) {
            Messages().Beep(kBeepDefault);
            continue;
        }
        e->TypeChar(static_cast<uint8_t>(bytes[0]), 0);
    }
    if (CQuintalexDoc* doc = GetQuintalexDoc()) {
        doc->RefreshAfterLoad(QString(), false, true, true);
        doc->SetModifiedFlag(e->modified != 0);
    }
    event->accept();
}
