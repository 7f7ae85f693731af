// The commands of a main window over its bars, written once for the main frame and the embedded run's frame:
// the bar and window toggles, the reset of the floating places, hiding and closing every detached palette, the
// palette sizes of the docked palettes and of the detached windows, the palette look (kept for the next start)
// and the Math Input Panel; with the View menu items that show them.
#pragma once

#include <cstdint>
#include <memory>

class CommandRouter;
class CommandTarget;
class FrameBars;
class MathInputControl;
class QMainWindow;
class QMenu;
class QWidget;

class FrameCommands {
public:
    static constexpr uint32_t kTabBar = 32821, kClipsWindow = 32822, kColorWindow = 32904, kSizeInfoWindow = 32969,
                              kTemplateBar = 32832, kSymbolBar = 32833, kUserItemBar = 32823, kNudgeWindow = 32968,
                              kResetLocations = 32984, kHideDetached = 32981, kCloseDetached = 32997,
                              kList100 = 32991, kList150 = 32992, kList200 = 32993, kList300 = 33107,
                              kWindow100 = 32994, kWindow150 = 32995, kWindow200 = 32996, kWindow300 = 33108,
                              kLegacyView = 33003, kLightGrayView = 33004, kDarkGrayView = 33005,
                              kMathInputPanel = 33123, kUpdateEquation = 32939;
    static constexpr int kRestartMessageId = 59516;

    // Registers the commands on the frame's target; `embedded` chooses the embedded run's frame's rules.
    FrameCommands(QMainWindow& frame, CommandTarget& target, FrameBars& bars, CommandRouter& router, bool embedded);
    ~FrameCommands();
    FrameCommands(const FrameCommands&) = delete;
    FrameCommands& operator=(const FrameCommands&) = delete;

    // Appends the toggles, the floating and detached-palette items, the "Palette Size" submenu and the palette
    // looks to a View menu.
    void AddViewMenuItems(QMenu* view);
    QMenu* PaletteSizeMenu() const { return sizeMenu_; }

    // Shows a hidden bar, hides a shown one.
    void ToggleBar(QWidget* bar);
    // The size, clips and colour windows to their fixed floating places; the palette bars too when they float.
    void ResetFloatingPlaces();
    void ToggleDetachedPalettesHidden();
    void CloseDetachedPalettes();
    // The zoom of the docked palettes (100, 150, 200).
    void SetListZoom(int32_t percent);
    // The zoom of the detached palette windows (100, 150, 200).
    void SetWindowZoom(int32_t percent);
    // Keeps a palette look for the next start.
    void SetViewType(int32_t viewType);
    // The "Palette Size" submenu opens: the 300 percent items leave it in the classic view; a stored 300 becomes
    // 200 in the grey views.
    void ApplyThreeHundredRule(QMenu* menu);
    void ToggleMathInputPanel();

    // ---- Keyboard access to the palettes ----
    void ResetPaletteBars();
    void ShowPaletteShortcutLabels();
    bool TemplateBarCommand(int32_t x, int32_t y);
    bool SymbolBarCommand(int32_t x, int32_t y);
    void ReshowPaletteBars();

private:
    void Register();

    QMainWindow& frame_;
    CommandTarget& target_;
    FrameBars& bars_;
    CommandRouter& router_;
    bool embedded_;
    QMenu* sizeMenu_ = nullptr;
    std::unique_ptr<MathInputControl> mathInput_;
};
