// The bars of a main window and their remembered layout, written once for the main frame and the embedded run's
// frame (same bars, same profile keys): the main toolbar; the tab bar (hidden); the always-floating clips, size
// and colour windows; the template, symbol and user-item bars docked each on a row of its own along the top or
// bottom edge, or floating; the 36 detached palette windows. The window's own placement lives in section
// "window size", everything else in section "QXSetting", read while the bars are created and written when the
// frame closes.
#pragma once

#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/quintalex_app.h"

class CColorListDialogBar;
class CEditBar;
class CMacroItemDialogBar;
class CMacroPalette;
class COccupiedBar;
class CFloatDialogBar;
class CSizeInfoDialogBar;
class CSymbolItemDialogBar;
class CTemplateItemDialogBar;
class CUserItemDialogBar;
class CommandRouter;
class DockHost;
class FrameBars;
class QDockWidget;
class QMainWindow;
class QToolBar;
class QWidget;

// The bars of the main window in use: the main frame's, else the embedded run's frame's; null without either.
FrameBars* FrameBarsInUse();

// The flags of the detached palettes: the application's while it exists, otherwise the process's own.
DetachedPaletteFlags& DetachedFlags();

// The placement of a main window as stored: its outer rectangle in the normal state and the two state flags.
struct FramePlacement {
    QRect normal;  // the frame rectangle, right and bottom one past the last pixel as stored
    int32_t iconic = 0;
    int32_t maximized = 0;
};

// The stored "rect" text read as a normal rectangle: four whole numbers, right above left and bottom above top;
// otherwise the default. Either is kept on the screens (KeepOnScreens).
QRect ReadPlacementRect(const std::string& text, const QRect& defaultRect, const std::vector<QRect>& screens);
// A window rectangle kept where the user can reach it on `screens` (their work areas): one whose top-left corner
// (where its title bar starts) lies on a screen stays; any other moves whole onto the screen that shows most of
// it, or the nearest one when none does (a monitor that is gone), shrunk to that screen when larger. No screens:
// unchanged.
QRect KeepOnScreens(const QRect& rect, const std::vector<QRect>& screens);
// Places windows of the frame sizes `sizes`, in order, on the work area `area`, `apart` pixels clear of the main
// window's frame `frame` (none: empty), of the rectangles `taken` and of each other: beside the frame on the
// right (in columns from the area's right edge, each filled from the top), else below it (in rows from the
// area's bottom edge, each filled from the right), else on its left, else above it; where no side has room, over
// the frame from the area's bottom right corner; where nothing is free, at the area's top right corner. A window
// larger than the area is placed at the area's size. The frames' top-left corners.
std::vector<QPoint> PlaceBesideFrame(const QRect& area, const QRect& frame, std::vector<QRect> taken,
                                     const std::vector<QSize>& sizes, int apart);
// "%04d %04d %04d %04d" of left, top, right, bottom.
std::string FormatPlacementRect(const QRect& rect);

class FrameBars {
public:
    // `frame` is the window the bars belong to; `docks` holds them.
    FrameBars(QMainWindow& frame, DockHost& docks, CommandRouter& router, bool embedded);
    ~FrameBars();

    // Creates the main toolbar and every bar in order, docks and places them as the profile says, sets the
    // palette zoom and reopens the detached palettes recorded as open. The floating windows never placed stand
    // beside the frame at its stored placement (`frameDefault` when none is stored). False when a bar cannot be
    // created.
    bool Create(const QRect& frameDefault);

    // ---- Placement ----
    // The stored placement (the default rectangle when none is stored or the stored one is unusable).
    FramePlacement ReadPlacement(const QRect& defaultRect) const;
    // Shows the window at the stored placement.
    void RestorePlacement(const QRect& defaultRect);
    // The window's placement now.
    FramePlacement CurrentPlacement() const;
    void SavePlacement();

    // ---- Layout ----
    // Every bar key, in order.
    void SaveBarLayout();
    // The detached palettes' open flags and positions.
    void SaveDetachedPalettes();
    // Reopens the detached palettes recorded as open, at their stored places ("Align" last).
    void RestoreDetachedPalettes();

    // ---- Detached palettes ----
    // Shows palette `index` floating with its frame's corner at a screen point (created on first use).
    bool FloatPalette(int index, QPoint screenPoint);
    // The same for the window of a group (a tear-off); false for no such group.
    bool ShowDetachedPalette(uint32_t kind, uint32_t group, QPoint screenPoint);
    void HideDetachedPalettes();
    void ShowDetachedPalettes();
    void SetDetachedPaletteZoom(int32_t percent);
    void ReopenDetachedPalette(int index);
    void ReopenDetachedPalettes();
    // Takes down the window of every detached palette (each is made again when next shown).
    void DestroyDetachedPalettes();
    CFloatDialogBar* DetachedWindow(int index) const;
    // The template, symbol and user-item bars at a docked palette zoom: the visible ones hidden, stretched by the
    // percent (classic view) or laid out for the zoom level already set (grey views), and shown again.
    void ResizePaletteBars(int32_t percent);

    // ---- The bars ----
    CEditBar* EditBar() const { return editBar_; }
    QToolBar* TabBar() const { return tabBar_; }
    QDockWidget* ClipsBar() const { return clipsBar_; }
    // The clips window inside it and its palette (none once they are gone).
    CMacroItemDialogBar* ClipsWindow() const;
    CMacroPalette* ClipsPalette() const;
    // The size the clips window takes when the user sizes it from `before` to `now` (outer sizes): a new width
    // snaps to whole columns of clip cards and shows the first row; a change of height alone is kept.
    QSize SnapClipsWindow(QSize before, QSize now) const;
    QDockWidget* SizeBar() const { return sizeBar_; }
    CSizeInfoDialogBar* SizeInfo() const { return sizeInfo_; }
    QDockWidget* ColorBar() const { return colorBar_; }
    // The colour window inside it (none once it is gone).
    CColorListDialogBar* ColourWindow() const;
    QToolBar* TemplateBar() const { return templateBar_; }
    QToolBar* SymbolBar() const { return symbolBar_; }
    QToolBar* UserItemBar() const { return userBar_; }
    CTemplateItemDialogBar* TemplatePaletteBar() const { return templatePalette_; }
    CSymbolItemDialogBar* SymbolPaletteBar() const { return symbolPalette_; }
    CUserItemDialogBar* UserItemPaletteBar() const { return userPalette_; }
    DockHost& Docks() const { return docks_; }

    // Puts `windows` (of the clips, colour and size windows) beside the main window's frame `frame`, clear of it,
    // of each other and of the other two when shown (PlaceBesideFrame, clips first), on the work area of the
    // screen that shows most of the frame. Create places so the windows the user never placed.
    void PlaceFloatingWindows(const QRect& frame, const std::vector<QWidget*>& windows);
    // Reset Loc: the clips, colour and size windows beside the frame as it stands.
    void ResetFloatingWindows();

    // A restored point: the stored corner less the floating frame's offsets, held inside the work area.
    static QPoint RestoredPoint(int32_t x, int32_t y);

private:
    QToolBar* MakePaletteToolBar(const QString& title, QWidget* content);
    QDockWidget* MakeFloatingWindow(const QString& title, COccupiedBar* content);
    void RestoreBar(QWidget* bar, const char* floatingKey, const char* xKey, const char* yKey, const char* showKey);
    void SetPaletteZoom();

    QMainWindow& frame_;
    DockHost& docks_;
    CommandRouter& router_;
    bool embedded_;
    CEditBar* editBar_ = nullptr;
    QToolBar* tabBar_ = nullptr;
    QDockWidget* clipsBar_ = nullptr;
    QPointer<CMacroItemDialogBar> clipsWindow_;
    QDockWidget* sizeBar_ = nullptr;
    CSizeInfoDialogBar* sizeInfo_ = nullptr;
    QDockWidget* colorBar_ = nullptr;
    QPointer<CColorListDialogBar> colourWindow_;
    QToolBar* templateBar_ = nullptr;
    QToolBar* symbolBar_ = nullptr;
    QToolBar* userBar_ = nullptr;
    CTemplateItemDialogBar* templatePalette_ = nullptr;
    CSymbolItemDialogBar* symbolPalette_ = nullptr;
    CUserItemDialogBar* userPalette_ = nullptr;
    std::array<CFloatDialogBar*, 36> detached_{};
    // The stored frame rectangle and the window size it was given, while a window restored maximized or minimized
    // before its frame's widths were known has not yet been shown normal.
    std::optional<std::pair<QRect, QSize>> unsettledNormal_;
};
