#include "ui/frames/frame_bars.h"

#include <QApplication>
#include <QDockWidget>
#include <QGuiApplication>
#include <QMainWindow>
#include <QPointer>
#include <QResizeEvent>
#include <QScreen>
#include <QToolBar>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "app/app_modes.h"
#include "app/framework/dock_host.h"
#include "app/framework/palette_view_type.h"
#include "app/framework/window_metrics.h"
#include "app/quintalex_app.h"
#include "app/window_placement.h"
#include "platform/profile.h"
#include "ui/frames/clips/clips_window.h"
#include "ui/frames/colour/colour_bar.h"
#include "ui/frames/edit_bar.h"
#include "ui/frames/palettes/detached_palette_table.h"
#include "ui/frames/palettes/palette_bars.h"
#include "ui/frames/palettes/palette_zoom.h"
#include "ui/frames/palettes/tab_bar.h"
#include "ui/frames/palettes/tool_palette.h"
#include "ui/frames/mainframe.h"
#include "ui/frames/mainframe2.h"
#include "ui/frames/palettes/user_item_palette.h"
#include "ui/frames/size_info_bar.h"

namespace {

constexpr const char* kSetting = "QXSetting";
constexpr const char* kPlacementSection = "window size";

Profile& P() { return AppProfile(); }
int32_t Setting(const char* key, int32_t defaultValue) { return P().GetInt(kSetting, key, defaultValue); }
void Write(const char* key, int32_t value) { P().WriteInt(kSetting, key, value); }
void Write(const std::string& key, int32_t value) { P().WriteInt(kSetting, key, value); }

QRect VirtualDesktop() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->virtualGeometry() : QRect();
}

int32_t Saturate(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

CQuintalexApp::Settings AppSettings() {
    const CQuintalexApp* app = CQuintalexApp::Instance();
    return app != nullptr ? app->GetSettings() : CQuintalexApp::Settings{};
}

// The frame widths Qt's window reports around a window's own rectangle (0 before it is shown).
QMargins FrameMargins(const QWidget& window) {
    const QRect frame = window.frameGeometry();
    const QRect inner = window.geometry();
    return QMargins(inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
                    frame.bottom() - inner.bottom());
}

// Sizes the clips window by whole columns of cards when the user (the window system) resizes it.
class ClipsSizer final : public QObject {
public:
    ClipsSizer(QDockWidget* dock, const FrameBars& bars) : QObject(dock), dock_(dock), bars_(bars), last_(dock->size()) {
        dock->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != dock_ || event->type() != QEvent::Resize) {
            return false;
        }
        const QSize before = last_;
        last_ = static_cast<QResizeEvent*>(event)->size();
        // Only the window system's resizes are the user's; the program's own (and this one's) are not.
        if (event->spontaneous() && dock_->isFloating()) {
            const QSize snapped = bars_.SnapClipsWindow(before, last_);
            if (snapped != last_) {
                dock_->resize(snapped);
            }
        }
        return false;
    }

private:
    QDockWidget* dock_;
    const FrameBars& bars_;
    QSize last_;
};

}  // namespace

DetachedPaletteFlags& DetachedFlags() {
    if (CQuintalexApp* app = CQuintalexApp::Instance()) {
        return app->DetachedPalettes();
    }
    static DetachedPaletteFlags flags;
    return flags;
}

QRect ReadPlacementRect(const std::string& text, const QRect& defaultRect, const QRect& desktop) {
    if (text.empty()) {
        return defaultRect;
    }
    int64_t v[4] = {};
    const char* p = text.c_str();
    for (int64_t& value : v) {
        char* end = nullptr;
        errno = 0;
        const long long n = std::strtoll(p, &end, 10);
        if (end == p || errno == ERANGE || n < INT32_MIN || n > INT32_MAX) {
            return defaultRect;
        }
        value = n;
        p = end;
    }
    if (v[2] <= v[0] || v[3] <= v[1]) {
        return defaultRect;
    }
    // Kept to sizes a window can have.
    const int64_t width = std::min<int64_t>(v[2] - v[0], 1 << 24);
    const int64_t height = std::min<int64_t>(v[3] - v[1], 1 << 24);
    const QRect rect(static_cast<int>(v[0]), static_cast<int>(v[1]), static_cast<int>(width),
                     static_cast<int>(height));
    // A window stored on a screen that is gone would open out of sight.
    if (!desktop.isEmpty() && !desktop.intersects(rect)) {
        return defaultRect;
    }
    return rect;
}

std::string FormatPlacementRect(const QRect& rect) {
    char text[64];
    std::snprintf(text, sizeof text, "%04d %04d %04d %04d", rect.left(), rect.top(), rect.left() + rect.width(),
                  rect.top() + rect.height());
    return text;
}

FrameBars::FrameBars(QMainWindow& frame, DockHost& docks, CommandRouter& router, bool embedded)
    : frame_(frame), docks_(docks), router_(router), embedded_(embedded) {}

FrameBars::~FrameBars() = default;

CColorListDialogBar* FrameBars::ColourWindow() const { return colourWindow_.data(); }

FrameBars* FrameBarsInUse() {
    if (CMainFrame* frame = GetMainFrameWnd()) {
        return &frame->Bars();
    }
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* frame2 = dynamic_cast<CMainFrame2*>(w)) {
            return &frame2->Bars();
        }
    }
    return nullptr;
}

QSize FrameBars::SnapClipsWindow(QSize before, QSize now) const {
    CMacroItemDialogBar* clips = ClipsWindow();
    if (clips == nullptr || now.width() == before.width()) {
        return now;
    }
    const int32_t frameSide = std::max(Metrics().FloatingOffsetX(), 0);
    const QSize inner = clips->CalcDynamicLayout(now.width() - frameSide, false);
    return QSize(inner.width() + frameSide, now.height());
}

CMacroItemDialogBar* FrameBars::ClipsWindow() const { return clipsWindow_.data(); }

CMacroPalette* FrameBars::ClipsPalette() const {
    return clipsWindow_ != nullptr ? clipsWindow_->Palette() : nullptr;
}

QPoint FrameBars::RestoredPoint(int32_t x, int32_t y) {
    myrect area;
    GetWorkAreaRect(area);
    const int64_t ox = std::max(Metrics().FloatingOffsetX(), 0);
    const int64_t oy = std::max(Metrics().FloatingOffsetY(), 0);
    return QPoint(ClampToRectX(Saturate(x - ox), area), ClampToRectY(Saturate(y - oy), area));
}

QToolBar* FrameBars::MakePaletteToolBar(const QString& title, QWidget* content) {
    auto* bar = new QToolBar(title, &frame_);
    bar->setObjectName(title);
    bar->setMovable(true);
    bar->setFloatable(true);
    bar->addWidget(content);
    return bar;
}

QDockWidget* FrameBars::MakeFloatingWindow(const QString& title, COccupiedBar* content) {
    auto* dock = new QDockWidget(title, &frame_);
    dock->setObjectName(title);
    dock->setWidget(content);
    return dock;
}

bool FrameBars::Create() {
    // The main toolbar.
    editBar_ = new CEditBar(router_, &frame_);
    if (!editBar_->Create(&frame_, embedded_)) {
        return false;
    }
    docks_.AddToolBar(editBar_, DockEdge::Top);

    const QRect desktop = VirtualDesktop();

    // The tab bar, created hidden.
    auto* tab = new CTabDialogBar;
    tab->Create(nullptr, QStringLiteral("Tab"), QSize(600, 75));
    tabBar_ = MakePaletteToolBar(QStringLiteral("Tab"), tab);
    tabBar_->hide();

    // The clips window: its stored size, at least 165 plus the frame, at most the desktop.
    const int32_t frameSide = std::max(Metrics().FloatingOffsetX(), 0);
    const int32_t minimumClips = 165 + frameSide;
    int32_t clipsWidth = std::max(minimumClips, Setting("rMx2", minimumClips));
    int32_t clipsHeight = std::max(minimumClips, Setting("rMy2", 550));
    if (!desktop.isEmpty()) {
        clipsWidth = std::min(clipsWidth, std::max(desktop.width(), 1));
        clipsHeight = std::min(clipsHeight, std::max(desktop.height(), 1));
    }
    clipsWindow_ = new CMacroItemDialogBar;
    clipsWindow_->Create(nullptr, QSize(clipsWidth, clipsHeight));
    clipsBar_ = MakeFloatingWindow(QStringLiteral("Clips"), clipsWindow_);
    new ClipsSizer(clipsBar_, *this);

    sizeInfo_ = new CSizeInfoDialogBar;
    if (!sizeInfo_->Create(nullptr, CSizeInfoDialogBar::kBarId)) {
        return false;
    }
    sizeBar_ = MakeFloatingWindow(QStringLiteral("Size"), sizeInfo_);

    auto* colour = new CColorListDialogBar;
    if (!colour->Create(nullptr)) {
        delete colour;
        return false;
    }
    colourWindow_ = colour;
    colorBar_ = MakeFloatingWindow(QStringLiteral("Color"), colour);
    if (auto* main = dynamic_cast<CMainFrame*>(&frame_)) {
        // The format refresh tells the window the colour at the caret and whether a selection is active.
        main->SetColourWindowHook([window = QPointer<CColorListDialogBar>(colour)](int32_t colourId,
                                                                                  uint32_t backgroundId,
                                                                                  bool selection) {
            if (window != nullptr) {
                window->SetCurrentColors(colourId, backgroundId);
                window->EnableApply(selection);
            }
        });
    }

    // The palette bars: classic view 44 high, the grey views the docked item height plus 12.
    const int32_t paletteHeight =
        PaletteViewType() == kPaletteViewClassic ? 44 : PaletteZoom::Get().GetItemHeight(0) + 12;
    templatePalette_ = new CTemplateItemDialogBar;
    templatePalette_->Create(nullptr, QStringLiteral("Template"), QSize(615, paletteHeight));
    templateBar_ = MakePaletteToolBar(QStringLiteral("Template"), templatePalette_);
    symbolPalette_ = new CSymbolItemDialogBar;
    symbolPalette_->Create(nullptr, QStringLiteral("Symbol"), QSize(615, paletteHeight));
    symbolBar_ = MakePaletteToolBar(QStringLiteral("Symbol"), symbolPalette_);
    // The palettes in their bars; RefreshPalettes reaches the bars' palettes (never the tab bar's).
    auto* templates = new CTemplatePalette;
    templates->Create(templatePalette_, 1000);
    templatePalette_->SetPalette(templates);
    auto* symbols = new CSymbolPalette;
    symbols->Create(symbolPalette_, 1001);
    symbolPalette_->SetPalette(symbols);
    if (auto* main = dynamic_cast<CMainFrame*>(&frame_)) {
        main->SetPaletteHook(CMainFrame::kRefreshTemplateHover, [p = QPointer<CToolPalette>(templates)] {
            if (p) {
                p->ResetHover();
            }
        });
        main->SetPaletteHook(CMainFrame::kRefreshSymbolHover, [p = QPointer<CToolPalette>(symbols)] {
            if (p) {
                p->ResetHover();
            }
        });
    }
    userPalette_ = new CUserItemDialogBar;
    userPalette_->Create(nullptr, QStringLiteral("UserItem"), QSize(620, 60));
    userBar_ = MakePaletteToolBar(QStringLiteral("UserItem"), userPalette_);
    // The user's own items, drawn from the tab bar's palettes' pictures.
    auto* userItems = new CUserItemPalette;
    userItems->Create(userPalette_, 1000);
    userPalette_->SetPalette(userItems);
    userItems->SetSourcePalettes(tab->Templates(), tab->Symbols());
    if (auto* main = dynamic_cast<CMainFrame*>(&frame_)) {
        main->SetPaletteHook(CMainFrame::kRefreshUserItems, [p = QPointer<CUserItemPalette>(userItems)] {
            if (p) {
                p->Refresh();
            }
        });
    }

    // Docking: the always-floating windows, then the palette bars each on a row of its own along its stored edge.
    docks_.AddDockWindow(clipsBar_, DockEdge::Floating, true);
    docks_.AddDockWindow(sizeBar_, DockEdge::Floating, true);
    docks_.AddDockWindow(colorBar_, DockEdge::Floating, true);
    docks_.AddToolBar(templateBar_, DockHost::StyleToEdge(static_cast<uint32_t>(Setting("CPTemp2", 10240))), true);
    docks_.AddToolBar(symbolBar_, DockHost::StyleToEdge(static_cast<uint32_t>(Setting("CPSybl2", 10240))), true);
    docks_.AddToolBar(tabBar_, DockEdge::Top, true);
    docks_.AddToolBar(userBar_, DockHost::StyleToEdge(static_cast<uint32_t>(Setting("CurPos", 10240))), true);

    // Where the user left them.
    clipsBar_->resize(clipsWidth, clipsHeight);
    RestoreBar(clipsBar_, nullptr, "TLx", "TLy", "MShow");
    clipsBar_->resize(clipsWidth, clipsHeight);
    RestoreBar(colorBar_, nullptr, "CLx", "CLy", "CShow");
    RestoreBar(sizeBar_, nullptr, "SzBx", "SzBy", "SizeBarShow");
    RestoreBar(templateBar_, "TempFloating", "Trx", "Try", "TShow");
    RestoreBar(symbolBar_, "SymbolFloating", "Srx", "Sry", "SShow");
    RestoreBar(userBar_, "UserFloating", "Urx", "Ury", "UShow");
    RestoreBar(editBar_, "EditFloating", "Erx", "Ery", "EShow");
    userItems->LoadItemList();

    SetPaletteZoom();
    RestoreDetachedPalettes();
    return true;
}

void FrameBars::RestoreBar(QWidget* bar, const char* floatingKey, const char* xKey, const char* yKey,
                           const char* showKey) {
    struct Default {
        const char* key;
        int32_t x, y;
    };
    static constexpr Default kDefaults[] = {{"TLx", 740, 80}, {"CLx", 600, 270}, {"SzBx", 670, 80}, {"Trx", 30, 250},
                                            {"Srx", 30, 305}, {"Urx", 30, 360},  {"Erx", 30, 30}};
    int32_t dx = 0, dy = 0;
    for (const Default& d : kDefaults) {
        if (std::string_view(d.key) == xKey) {
            dx = d.x;
            dy = d.y;
        }
    }
    const bool floats = floatingKey == nullptr || Setting(floatingKey, 0) == 1;
    if (floats) {
        docks_.Float(bar, RestoredPoint(Setting(xKey, dx), Setting(yKey, dy)));
    }
    docks_.Show(bar, Setting(showKey, 1) == 1);
}

void FrameBars::SetPaletteZoom() {
    const CQuintalexApp::Settings settings = AppSettings();
    PaletteZoom::Get().SetLevelFromPercent(0, settings.PaletteIconList2);
    PaletteZoom::Get().SetLevelFromPercent(1, settings.PaletteIconWin2);
    const bool classic = PaletteViewType() == kPaletteViewClassic;
    if (classic) {
        SetDetachedPaletteZoom(settings.PaletteIconWin2);
    }
    ResizePaletteBars(settings.PaletteIconList2);
    frame_.update();
    if (!classic) {
        ReopenDetachedPalettes();
    }
}

void FrameBars::ResizePaletteBars(int32_t percent) {
    QToolBar* bars[] = {templateBar_, symbolBar_, userBar_};
    bool shown[3] = {};
    for (int i = 0; i < 3; ++i) {
        shown[i] = docks_.IsVisible(bars[i]);
        if (shown[i]) {
            docks_.Show(bars[i], false);
        }
    }
    CPaletteItemBar* palettes[] = {templatePalette_, symbolPalette_, userPalette_};
    const bool classic = PaletteViewType() == kPaletteViewClassic;
    for (CPaletteItemBar* palette : palettes) {
        if (classic) {
            palette->SetZoomPercent(percent);
        } else {
            palette->RecalcForZoom();
        }
    }
    for (int i = 0; i < 3; ++i) {
        if (shown[i]) {
            docks_.Show(bars[i], true);
        }
    }
}

// ---- Placement ----

FramePlacement FrameBars::ReadPlacement(const QRect& defaultRect) const {
    FramePlacement placement;
    placement.normal = ReadPlacementRect(P().GetString(kPlacementSection, "rect", ""), defaultRect, VirtualDesktop());
    placement.iconic = P().GetInt(kPlacementSection, "icon", 0);
    placement.maximized = P().GetInt(kPlacementSection, "max", 0);
    return placement;
}

void FrameBars::RestorePlacement(const QRect& defaultRect) {
    const FramePlacement placement = ReadPlacement(defaultRect);
    frame_.setWindowState(Qt::WindowNoState);
    frame_.move(placement.normal.topLeft());
    frame_.resize(placement.normal.size());
    if (placement.iconic != 0) {
        frame_.setAttribute(Qt::WA_ShowWithoutActivating, true);
    }
    frame_.show();
    // The window's own rectangle lies inside the frame the window system put around it.
    const QMargins m = FrameMargins(frame_);
    if (!m.isNull()) {
        frame_.move(placement.normal.topLeft());
        frame_.resize(std::max(placement.normal.width() - m.left() - m.right(), 1),
                      std::max(placement.normal.height() - m.top() - m.bottom(), 1));
    }
    if (placement.iconic != 0) {
        frame_.setWindowState(placement.maximized != 0 ? (Qt::WindowMinimized | Qt::WindowMaximized)
                                                       : Qt::WindowMinimized);
        frame_.setAttribute(Qt::WA_ShowWithoutActivating, false);
    } else if (placement.maximized != 0) {
        frame_.setWindowState(Qt::WindowMaximized);
    }
}

FramePlacement FrameBars::CurrentPlacement() const {
    FramePlacement placement;
    const Qt::WindowStates state = frame_.windowState();
    const bool normal = (state & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)) == 0;
    const QRect inner = normal || !frame_.normalGeometry().isValid() ? frame_.geometry() : frame_.normalGeometry();
    placement.normal = inner.marginsAdded(FrameMargins(frame_));
    if ((state & Qt::WindowMinimized) != 0) {
        placement.iconic = 1;
        placement.maximized = (state & Qt::WindowMaximized) != 0 ? 1 : 0;
    } else if ((state & Qt::WindowMaximized) != 0) {
        placement.maximized = 1;
    }
    return placement;
}

void FrameBars::SavePlacement() {
    const FramePlacement placement = CurrentPlacement();
    Profile::Batch batch(P());
    P().WriteString(kPlacementSection, "rect", FormatPlacementRect(placement.normal));
    P().WriteInt(kPlacementSection, "icon", placement.iconic);
    P().WriteInt(kPlacementSection, "max", placement.maximized);
}

// ---- Layout ----

void FrameBars::SaveBarLayout() {
    Profile::Batch batch(P());
    Write("MShow", docks_.IsVisible(clipsBar_) ? 1 : 0);
    Write("CShow", docks_.IsVisible(colorBar_) ? 1 : 0);
    if (docks_.IsFloating(clipsBar_)) {
        const QRect r = docks_.WindowRect(clipsBar_);
        Write("TLx", r.left());
        Write("TLy", r.top());
        Write("rMx2", std::max(r.width(), 160));
        Write("rMy2", std::max(r.height(), 160));
    }
    if (docks_.IsFloating(colorBar_)) {
        const QRect r = docks_.WindowRect(colorBar_);
        Write("CLx", r.left());
        Write("CLy", r.top());
    }
    Write("SizeBarShow", docks_.IsVisible(sizeBar_) ? 1 : 0);
    const QRect sizeRect = docks_.WindowRect(sizeBar_);
    Write("SzBx", sizeRect.left());
    Write("SzBy", sizeRect.top());
    const struct {
        QWidget* bar;
        const char* x;
        const char* y;
        const char* show;
        const char* floating;
        const char* edge;
    } bars[] = {{symbolBar_, "Srx", "Sry", "SShow", "SymbolFloating", "CPSybl2"},
                {templateBar_, "Trx", "Try", "TShow", "TempFloating", "CPTemp2"},
                {userBar_, "Urx", "Ury", "UShow", "UserFloating", "CurPos"},
                {editBar_, "Erx", "Ery", "EShow", "EditFloating", nullptr}};
    for (const auto& b : bars) {
        const QRect r = docks_.WindowRect(b.bar);
        Write(b.x, r.left());
        Write(b.y, r.top());
    }
    for (const auto& b : bars) {
        Write(b.show, docks_.IsVisible(b.bar) ? 1 : 0);
    }
    for (const auto& b : bars) {
        Write(b.floating, docks_.IsFloating(b.bar) ? 1 : 0);
    }
    // The edge of a docked bar; a floating bar keeps the edge it last had.
    for (const char* key : {"CurPos", "CPSybl2", "CPTemp2"}) {
        for (const auto& b : bars) {
            if (b.edge != nullptr && std::string_view(b.edge) == key && !docks_.IsFloating(b.bar)) {
                Write(key, static_cast<int32_t>(DockHost::EdgeToStyle(docks_.GetDockEdge(b.bar))));
            }
        }
    }
    Write("OtherSize", 0);
}

void FrameBars::SaveDetachedPalettes() {
    Profile::Batch batch(P());
    const bool hidden = DetachedFlags().DetachedPalettesHidden == 1;
    for (int i = 0; i < kDetachedPaletteCount; ++i) {
        const std::string key = DetachedPalette(i).key;
        CFloatDialogBar* window = detached_[static_cast<size_t>(i)];
        if (window != nullptr && docks_.IsFloating(window) && (hidden || docks_.IsVisible(window))) {
            const QRect r = docks_.WindowRect(window);
            Write(key, 1);
            Write(key + " x", r.left());
            Write(key + " y", r.top());
        } else {
            Write(key, 0);
        }
    }
}

void FrameBars::RestoreDetachedPalettes() {
    auto restore = [this](int i) {
        const std::string key = DetachedPalette(i).key;
        if (P().GetInt(kSetting, key, 0) == 1) {
            FloatPalette(i, RestoredPoint(P().GetInt(kSetting, key + " x", 10), P().GetInt(kSetting, key + " y", 10)));
        }
    };
    for (int i = 0; i < kDetachedPaletteCount; ++i) {
        if (i != kDetachedPaletteRestoredLast) {
            restore(i);
        }
    }
    restore(kDetachedPaletteRestoredLast);
}

// ---- Detached palettes ----

CFloatDialogBar* FrameBars::DetachedWindow(int index) const {
    return index >= 0 && index < kDetachedPaletteCount ? detached_[static_cast<size_t>(index)] : nullptr;
}

bool FrameBars::FloatPalette(int index, QPoint screenPoint) {
    if (index < 0 || index >= kDetachedPaletteCount) {
        return false;
    }
    DetachedFlags().DetachedPalettesOpened = 1;
    CFloatDialogBar*& window = detached_[static_cast<size_t>(index)];
    if (window == nullptr) {
        const DetachedPaletteRow& row = DetachedPalette(index);
        auto* bar = new CFloatDialogBar(&frame_);
        bar->setObjectName(QString::fromLatin1(row.key));
        bar->Content()->SetZoomPercent(AppSettings().PaletteIconWin2);
        const int32_t picture = DetachedPalettePicture(index, PaletteViewType(), PaletteZoom::Get().GetLevel(1));
        if (!bar->Create(&frame_, row.kind, row.group, picture, QStringLiteral(" "))) {
            delete bar;
            return false;
        }
        docks_.AddDockWindow(bar, DockEdge::Floating, true);
        window = bar;
    } else {
        docks_.Show(window, true);
    }
    return docks_.Float(window, screenPoint);
}

bool FrameBars::ShowDetachedPalette(uint32_t kind, uint32_t group, QPoint screenPoint) {
    const int index = DetachedPaletteIndex(kind, group);
    return index >= 0 && FloatPalette(index, screenPoint);
}

void FrameBars::HideDetachedPalettes() {
    for (CFloatDialogBar* window : detached_) {
        if (window != nullptr && docks_.IsFloating(window) && docks_.IsVisible(window)) {
            docks_.Show(window, false);
        }
    }
}

void FrameBars::ShowDetachedPalettes() {
    for (CFloatDialogBar* window : detached_) {
        if (window != nullptr && docks_.IsFloating(window) && !docks_.IsVisible(window)) {
            docks_.Show(window, true);
        }
    }
}

void FrameBars::SetDetachedPaletteZoom(int32_t percent) {
    for (CFloatDialogBar* window : detached_) {
        if (window != nullptr) {
            window->SetZoomPercent(percent);
        }
    }
}

void FrameBars::ReopenDetachedPalette(int index) {
    CFloatDialogBar*& window = detached_[static_cast<size_t>(index)];
    if (window == nullptr) {
        return;
    }
    window->RecalcSizes();
    if (!docks_.IsFloating(window) || !docks_.IsVisible(window)) {
        return;
    }
    // Made again with the current picture, where it stood.
    const QPoint corner = window->frameGeometry().topLeft();
    docks_.Show(window, false);
    docks_.Remove(window);
    delete window;
    window = nullptr;
    FloatPalette(index, corner);
}

void FrameBars::DestroyDetachedPalettes() {
    for (CFloatDialogBar*& window : detached_) {
        if (window != nullptr) {
            docks_.Remove(window);
            delete window;
            window = nullptr;
        }
    }
}

void FrameBars::ReopenDetachedPalettes() {
    for (int i = 0; i < kDetachedPaletteCount; ++i) {
        ReopenDetachedPalette(i);
    }
}
