// The window-system measures the bar layout needs: how far a floating bar's own window lies inside the frame the
// window manager puts around it, the smallest size of a floating window and the screen height. The window
// system's measures are learnt from a shown floating bar (0 until one was seen); tests install fixed ones.
#pragma once

#include <QSize>

class QWidget;

class WindowMetrics {
public:
    virtual ~WindowMetrics() = default;
    // The bar window's top-left corner less the floating frame's top-left corner; never negative.
    virtual int FloatingOffsetX() const = 0;
    virtual int FloatingOffsetY() const = 0;
    virtual QSize MinimumFloatingSize() const = 0;
    virtual int ScreenHeight() const = 0;
    // A floating bar window has been shown: the window system's measures learn from it.
    virtual void LearnFromFloatingWindow(const QWidget& window) {}
};

// The window system's measures.
class QtWindowMetrics final : public WindowMetrics {
public:
    int FloatingOffsetX() const override { return offsetX_; }
    int FloatingOffsetY() const override { return offsetY_; }
    QSize MinimumFloatingSize() const override;
    int ScreenHeight() const override;
    void LearnFromFloatingWindow(const QWidget& window) override;

private:
    int offsetX_ = 0;
    int offsetY_ = 0;
};

// Fixed measures of a test.
class ScriptedWindowMetrics final : public WindowMetrics {
public:
    int FloatingOffsetX() const override { return offsetX; }
    int FloatingOffsetY() const override { return offsetY; }
    QSize MinimumFloatingSize() const override { return minimumFloating; }
    int ScreenHeight() const override { return screenHeight; }

    int offsetX = 0;
    int offsetY = 0;
    QSize minimumFloating{32, 32};
    int screenHeight = 768;
};

// The measures in use (the window system's unless a test installed others).
WindowMetrics& Metrics();
// Installs measures (not owned) and returns the previous ones; null restores the window system's.
WindowMetrics* SetWindowMetrics(WindowMetrics* metrics);
