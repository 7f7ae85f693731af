#include "ui/frames/frame_bars.h"

#include <QApplication>
#include <QDockWidget>
#include <QGuiApplication>
#include <QMainWindow>
#include <QPointer>
#include <QResizeEvent>
#include <QScreen>
#include <QTimer>
#include <QToolBar>
#include <QWindow>

#include <algorithm>
#include <vector>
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
#include "ui/frames/palettes/palette_group_table.h"
#include "ui/frames/palettes/palette_bars.h"
#include "ui/frames/palettes/palette_zoom.h"
#include "ui/frames/palettes/tab_bar.h"
#include "ui/frames/palettes/tool_palette.h"
#include "ui/frames/mainframe.h"
#include "ui/frames/mainframe2.h"
#include "ui/frames/palettes/user_item_palette.h"
#include "ui/frames/size_info_bar.h"

namespace {

constexpr const char* kPlacementSection = "window size";

Profile& P() { return AppProfile(); }
int32_t Setting(const char* key, int32_t defaultValue) { return P().GetInt(kSettingSection, key, defaultValue); }
void Write(const char* key, int32_t value) { P().WriteInt(kSettingSection, key, value); }
void Write(const std::string& key, int32_t value) { P().WriteInt(kSettingSection, key, value); }

QRect VirtualDesktop() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->virtualGeometry() : QRect();
}

// The areas windows may take on each screen (the screens less their panels).
std::vector<QRect> ScreenWorkAreas() {
    std::vector<QRect> areas;
    for (const QScreen* screen : QGuiApplication::screens()) {
        if (screen != nullptr && !screen->availableGeometry().isEmpty()) {
            areas.push_back(screen->availableGeometry());
        }
    }
    return areas;
}

// The work area of the screen that shows most of `rect`, else the primary screen's.
QRect WorkAreaOf(const QRect& rect) {
    QRect area;
    int64_t shown = 0;
    for (const QRect& a : ScreenWorkAreas()) {
        const QRect common = a.intersected(rect);
        const int64_t n = common.isEmpty() ? 0 : int64_t{common.width()} * common.height();
        if (n > shown) {
            shown = n;
            area = a;
        }
    }
    if (shown == 0) {
        const QScreen* screen = QGuiApplication::primaryScreen();
        area = screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 800, 600);
    }
    return area;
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

QRect ReadPlacementRect(const std::string& text, const QRect& defaultRect, const std::vector<QRect>& screens) {
    if (text.empty()) {
        return KeepOnScreens(defaultRect, screens);
    }
    int64_t v[4] = {};
    const char* p = text.c_str();
    for (int64_t& value : v) {
        char* end = nullptr;
        errno = 0;
        const long long n = std::strtoll(p, &end, 10);
        if (end == p || errno == ERANGE || n < INT32_MIN || n > INT32_MAX) {
            return KeepOnScreens(defaultRect, screens);
        }
        value = n;
        p = end;
    }
    if (v[2] <= v[0] || v[3] <= v[1]) {
        return KeepOnScreens(defaultRect, screens);
    }
    // Kept to sizes a window can have, and to places a screen can show.
    const int64_t width = std::min<int64_t>(v[2] - v[0], 1 << 24);
    const int64_t height = std::min<int64_t>(v[3] - v[1], 1 << 24);
    const int64_t left = std::clamp<int64_t>(v[0], -(1 << 24), 1 << 24);
    const int64_t top = std::clamp<int64_t>(v[1], -(1 << 24), 1 << 24);
    return KeepOnScreens(QRect(static_cast<int>(left), static_cast<int>(top), static_cast<int>(width),
                               static_cast<int>(height)),
                         screens);
}

QRect KeepOnScreens(const QRect& rect, const std::vector<QRect>& screens) {
    if (screens.empty() || rect.isEmpty()) {
        return rect;
    }
    for (const QRect& area : screens) {
        if (area.contains(rect.topLeft())) {
            return rect;  // its title bar starts on a screen: where the user put it
        }
    }
    // The screen that shows most of it, else (a monitor that is gone) the nearest.
    auto shown = [&rect](const QRect& area) {
        const QRect common = area.intersected(rect);
        return common.isEmpty() ? int64_t{0} : int64_t{common.width()} * common.height();
    };
    auto distance = [&rect](const QRect& area) {
        const int64_t dx = std::max<int64_t>({int64_t{area.left()} - rect.right(), int64_t{rect.left()} - area.right(), 0});
        const int64_t dy = std::max<int64_t>({int64_t{area.top()} - rect.bottom(), int64_t{rect.top()} - area.bottom(), 0});
        return dx * dx + dy * dy;
    };
    const QRect area = *std::min_element(screens.begin(), screens.end(), [&](const QRect& a, const QRect& b) {
        const int64_t sa = shown(a), sb = shown(b);
        return sa != sb ? sa > sb : distance(a) < distance(b);
    });
    const int width = std::min(rect.width(), area.width());
    const int height = std::min(rect.height(), area.height());
    const int left = std::clamp(rect.left(), area.left(), area.left() + area.width() - width);
    const int top = std::clamp(rect.top(), area.top(), area.top() + area.height() - height);
    return QRect(left, top, width, height);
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
    // Along the top or bottom edge, a bar may be given less than it asks for (down to its first row): the rows
    // its palette wraps onto take only room the window has, and never hold the window taller.
    auto keepRowsUnheld = [bar](Qt::Orientation orientation) {
        if (orientation == Qt::Horizontal) {
            bar->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        }
    };
    keepRowsUnheld(bar->orientation());
    QObject::connect(bar, &QToolBar::orientationChanged, bar, keepRowsUnheld);
    return bar;
}

QDockWidget* FrameBars::MakeFloatingWindow(const QString& title, COccupiedBar* content) {
    auto* dock = new QDockWidget(title, &frame_);
    dock->setObjectName(title);
    dock->setWidget(content);
    return dock;
}

bool FrameBars::Create(const QRect& frameDefault) {
    // The frame's window first: the floating windows made below belong to it, and a window manager keeps them
    // above it. Its position is given as the frame's corner from the start (a window manager that decorates the
    // window later then keeps that corner where it was put).
    frame_.move(frame_.pos());
    frame_.winId();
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
    // The frame's format boxes tell the window the colour at the caret and whether a selection is active.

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
    // The floating windows the user never placed: beside the frame where it will open, clear of it (its bars and
    // palettes, its equation windows) and of each other.
    const struct {
        QWidget* bar;
        const char* xKey;
        const char* showKey;
    } floating[] = {{clipsBar_, "TLx", "MShow"}, {colorBar_, "CLx", "CShow"}, {sizeBar_, "SzBx", "SizeBarShow"}};
    std::vector<QWidget*> unplaced;
    for (const auto& f : floating) {
        if (!P().Has(kSettingSection, f.xKey)) {
            unplaced.push_back(f.bar);
        }
    }
    if (!unplaced.empty()) {
        const FramePlacement placement = ReadPlacement(frameDefault);
        // The frame opens no smaller than its bars let it.
        const QRect opens(placement.normal.topLeft(), placement.normal.size().expandedTo(frame_.minimumSizeHint()));
        PlaceFloatingWindows(placement.maximized != 0 ? WorkAreaOf(opens) : opens, unplaced);
        for (const auto& f : floating) {
            if (std::find(unplaced.begin(), unplaced.end(), f.bar) != unplaced.end()) {
                docks_.Show(f.bar, Setting(f.showKey, 1) == 1);
            }
        }
    }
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
    if (floatingKey == nullptr && !P().Has(kSettingSection, xKey)) {
        // Never placed by the user: Create places it beside the frame with the others.
    } else if (floats) {
        docks_.Float(bar, RestoredPoint(Setting(xKey, dx), Setting(yKey, dy)));
    }
    docks_.Show(bar, Setting(showKey, 1) == 1);
}

namespace {

// Which side of the main window's frame a floating window stands on, in the order they are filled: beside it on
// the right, below it, beside it on the left, above it, over it.
enum class FrameSide { kRight, kBelow, kLeft, kAbove, kOver };

FrameSide SideOfFrame(const QRect& window, const QRect& frame) {
    if (frame.isEmpty() || !window.intersects(frame)) {
        if (frame.isEmpty() || window.left() > frame.right()) {
            return FrameSide::kRight;
        }
        if (window.top() > frame.bottom()) {
            return FrameSide::kBelow;
        }
        return window.right() < frame.left() ? FrameSide::kLeft : FrameSide::kAbove;
    }
    return FrameSide::kOver;
}

// True when `a` is a better place than `b` (both on one side): along the work area's outer edge first, then from
// the corner where the first window stands (the top right beside the frame, the bottom right below or over it).
bool BetterPlace(FrameSide side, const QRect& a, const QRect& b) {
    switch (side) {
        case FrameSide::kRight:
            return a.right() != b.right() ? a.right() > b.right() : a.top() < b.top();
        case FrameSide::kLeft:
            return a.left() != b.left() ? a.left() < b.left() : a.top() < b.top();
        case FrameSide::kAbove:
            return a.top() != b.top() ? a.top() < b.top() : a.right() > b.right();
        case FrameSide::kBelow:
        case FrameSide::kOver:
            break;
    }
    return a.bottom() != b.bottom() ? a.bottom() > b.bottom() : a.right() > b.right();
}

}  // namespace

std::vector<QPoint> PlaceBesideFrame(const QRect& area, const QRect& frame, std::vector<QRect> taken,
                                     const std::vector<QSize>& sizes, int apart) {
    std::vector<QPoint> places;
    places.reserve(sizes.size());
    const QRect kept = frame.isEmpty() ? QRect() : frame.adjusted(-apart, -apart, apart, apart);
    for (const QSize& wanted : sizes) {
        const int w = std::max(std::min(wanted.width(), area.width()), 1);
        const int h = std::max(std::min(wanted.height(), area.height()), 1);
        // The places worth trying: against the area's edges, the frame's and those of the windows placed.
        std::vector<int> xs = {area.left(), area.right() + 1 - w, kept.right() + 1, kept.left() - w};
        std::vector<int> ys = {area.top(), area.bottom() + 1 - h, kept.bottom() + 1, kept.top() - h};
        for (const QRect& t : taken) {
            xs.insert(xs.end(), {t.left() - apart - w, t.right() + 1 + apart, t.left(), t.right() + 1 - w});
            ys.insert(ys.end(), {t.top() - apart - h, t.bottom() + 1 + apart, t.top(), t.bottom() + 1 - h});
        }
        bool found = false;
        FrameSide bestSide = FrameSide::kOver;
        QRect best;
        for (const int x : xs) {
            for (const int y : ys) {
                const QRect r(x, y, w, h);
                if (!area.contains(r) ||
                    std::any_of(taken.begin(), taken.end(), [&](const QRect& t) {
                        return r.intersects(t.adjusted(-apart, -apart, apart, apart));
                    })) {
                    continue;
                }
                const FrameSide side = SideOfFrame(r, kept);
                if (!found || side < bestSide || (side == bestSide && BetterPlace(side, r, best))) {
                    found = true;
                    bestSide = side;
                    best = r;
                }
            }
        }
        if (!found) {
            // No free room left: the area's top right corner.
            best = QRect(std::max(area.right() + 1 - w, area.left()), area.top(), w, h);
        }
        places.push_back(best.topLeft());
        taken.push_back(best);
    }
    return places;
}

void FrameBars::PlaceFloatingWindows(const QRect& frame, const std::vector<QWidget*>& windows) {
    const std::array<QWidget*, 3> all = {clipsBar_, colorBar_, sizeBar_};
    // A restored window's corner is held a little below the top of the screens (RestoredPoint): placed so from the
    // start, the windows keep their places from one start to the next.
    QRect area = WorkAreaOf(frame);
    myrect held;
    GetWorkAreaRect(held);
    area.setTop(std::min(std::max(area.top(), held.top), area.bottom()));
    // The windows staying where they are keep their room.
    std::vector<QRect> taken;
    for (QWidget* window : all) {
        if (window != nullptr && window->isVisibleTo(&frame_) &&
            std::find(windows.begin(), windows.end(), window) == windows.end()) {
            taken.push_back(window->frameGeometry());
        }
    }
    // Each window's frame: its own size with the floating frame's widths, the title bar's height while no floating
    // window has shown them yet (a window manager frames a window only after it is shown).
    int side = std::max(Metrics().FloatingOffsetX(), 0);
    int title = std::max(Metrics().FloatingOffsetY(), 0);
    if (title == 0) {
        title = Metrics().MinimumFloatingSize().height();
    }
    std::vector<QWidget*> placed;
    std::vector<QSize> sizes;
    for (QWidget* window : all) {
        if (window != nullptr && std::find(windows.begin(), windows.end(), window) != windows.end()) {
            const QSize own = window->size().expandedTo(window->sizeHint());
            placed.push_back(window);
            sizes.emplace_back(own.width() + 2 * side, own.height() + title + side);
        }
    }
    constexpr int kApart = 4;
    const std::vector<QPoint> places = PlaceBesideFrame(area, frame, std::move(taken), sizes, kApart);
    for (size_t i = 0; i < placed.size(); ++i) {
        docks_.Float(placed[i], places[i]);
    }
}

void FrameBars::ResetFloatingWindows() {
    PlaceFloatingWindows(frame_.frameGeometry(), {clipsBar_, colorBar_, sizeBar_});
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
        // A docked bar is hidden and shown again for the frame to lay its rows out anew; a floating bar, a window of
        // its own, takes its new size as it stands (hiding a window and showing it again at once can lose it to a
        // window manager that sees the hiding last).
        shown[i] = docks_.IsVisible(bars[i]) && !docks_.IsFloating(bars[i]);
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
    placement.normal = ReadPlacementRect(P().GetString(kPlacementSection, "rect", ""), defaultRect, ScreenWorkAreas());
    placement.iconic = P().GetInt(kPlacementSection, "icon", 0);
    placement.maximized = P().GetInt(kPlacementSection, "max", 0);
    return placement;
}

namespace {

// Puts a window's frame (title bar and borders included) at `rect`: the frame's corner at the rectangle's corner,
// the window's own rectangle the rest once the frame's widths are known. Positions given by the frame's corner
// keep a window manager that decorates the window later from adding its title bar's height on each start.
void PlaceFrameAt(QWidget& window, const QRect& rect) {
    const QMargins m = FrameMargins(window);
    window.resize(std::max(rect.width() - m.left() - m.right(), 1), std::max(rect.height() - m.top() - m.bottom(), 1));
    // A window's position is its frame's corner; the frame's own window was made so that a window manager
    // keeps that corner (FrameBars::Create).
    window.move(rect.topLeft());
}

// Fits the frame to its stored rectangle once the window system has put its frame around it (a window manager
// does that after the window is shown); gives up after a few seconds, or when the window is no longer normal.
class PlacementSettler final : public QObject {
public:
    PlacementSettler(QWidget& window, const QRect& rect) : QObject(&window), window_(window), rect_(rect) {
        timer_.setInterval(20);
        QObject::connect(&timer_, &QTimer::timeout, this, [this] { Check(); });
        timer_.start();
    }

private:
    void Check() {
        const bool normal =
            (window_.windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)) == 0;
        if (!normal || ++ticks_ > 150) {
            deleteLater();
            timer_.stop();
            return;
        }
        if (!window_.isVisible() || FrameMargins(window_).isNull()) {
            return;
        }
        // The window manager may still be placing it: a few tries, a little apart.
        if (window_.frameGeometry() == rect_ || tries_ == 3) {
            timer_.stop();
            deleteLater();
            return;
        }
        if (tries_ == 0 || ticks_ - lastTry_ >= 10) {
            PlaceFrameAt(window_, rect_);
            ++tries_;
            lastTry_ = ticks_;
        }
    }

    QWidget& window_;
    QRect rect_;
    QTimer timer_;
    int ticks_ = 0;
    int tries_ = 0;
    int lastTry_ = 0;
};

}  // namespace

void FrameBars::RestorePlacement(const QRect& defaultRect) {
    const FramePlacement placement = ReadPlacement(defaultRect);
    frame_.setWindowState(Qt::WindowNoState);
    PlaceFrameAt(frame_, placement.normal);
    if (placement.iconic != 0) {
        frame_.setAttribute(Qt::WA_ShowWithoutActivating, true);
    }
    frame_.show();
    // The floating windows, shown before the frame, stand above it (a platform without stacking has nothing to
    // change).
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) {
        for (QObject* child : frame_.children()) {
            auto* window = qobject_cast<QWidget*>(child);
            if (window != nullptr && window->isWindow() && window->isVisible() &&
                (qobject_cast<QDockWidget*>(window) != nullptr || qobject_cast<QToolBar*>(window) != nullptr)) {
                window->raise();
            }
        }
    }
    // The window's own rectangle lies inside the frame the window system put around it: known at once here, or
    // when a window manager has decorated the window.
    unsettledNormal_.reset();
    if (!FrameMargins(frame_).isNull()) {
        PlaceFrameAt(frame_, placement.normal);
    } else {
        new PlacementSettler(frame_, placement.normal);
        // A window opened maximized or minimized keeps the stored rectangle until it is first shown normal.
        if (placement.iconic != 0 || placement.maximized != 0) {
            unsettledNormal_ = std::make_pair(placement.normal, frame_.size());
        }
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
    if (!normal && unsettledNormal_ && inner.size() == unsettledNormal_->second) {
        placement.normal = unsettledNormal_->first;
    }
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
            // The size the user gave its items, for the next start.
            Write(key + " cx", window->Sizes().floating.cx);
            Write(key + " cy", window->Sizes().floating.cy);
        } else {
            Write(key, 0);
        }
    }
}

void FrameBars::RestoreDetachedPalettes() {
    auto restore = [this](int i) {
        const std::string key = DetachedPalette(i).key;
        if (P().GetInt(kSettingSection, key, 0) != 1 ||
            !FloatPalette(i, RestoredPoint(P().GetInt(kSettingSection, key + " x", 10),
                                           P().GetInt(kSettingSection, key + " y", 10)))) {
            return;
        }
        CFloatDialogBar* window = detached_[static_cast<size_t>(i)];
        const int32_t cx = P().GetInt(kSettingSection, key + " cx", 0);
        const int32_t cy = P().GetInt(kSettingSection, key + " cy", 0);
        if (cx > 0 && cy > 0) {
            window->SetFloatingSize(BarExtent{cx, cy});
        }
        // All of it on the screen, as the main window.
        window->KeepOnScreen();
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
        if (!bar->Create(&frame_, row.kind, row.group, picture,
                         QString::fromLatin1(PaletteGroupName(row.kind, row.group)))) {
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
