// The window of an equation edited for another program: a single-document window holding one view, with the
// same bars, floating windows, detached palettes and remembered layout as the main window (the same profile keys,
// so either frame leaves the layout the other one reads). Its title follows its document.
#pragma once

#include <QMainWindow>
#include <QTimer>

#include <cstdint>
#include <memory>

#include "app/framework/command_router.h"
#include "app/framework/dock_host.h"
#include "ui/frames/command_menus.h"

class CQuintalexDoc;
class ceqn_editor;
class FrameBars;
class FrameCommands;
class FormatBoxes;
class View;

// The message shown when an equation edited for another program is closed empty.
inline constexpr int32_t kEmptyEquationMessageId = 59391;

// No root, no first child, or an empty box as the first child.
bool IsEquationEmpty(const CQuintalexDoc& document);

class CMainFrame2 : public QMainWindow, public CommandTarget {
public:
    static constexpr int kDefaultLeft = 10, kDefaultTop = 10, kDefaultRight = 800, kDefaultBottom = 600;

    // The window of one document's view (the view becomes the window's centre).
    CMainFrame2(CommandRouter& router, CQuintalexDoc* document, View* view);
    ~CMainFrame2() override;

    FrameBars& Bars() { return *bars_; }
    FrameCommands& Commands() { return *commands_; }
    // The menus of the document's commands (a File menu with Update, Save Copy As and Close first, and
    // Import/Export Options).
    const CommandMenus& Menus() const { return menus_; }
    DockHost& Docks() { return docks_; }
    CQuintalexDoc* Document() const { return document_; }
    QRect DefaultRect() const {
        return QRect(QPoint(kDefaultLeft, kDefaultTop), QPoint(kDefaultRight - 1, kDefaultBottom - 1));
    }
    // Shows the window; the first call places it where a frame was last left.
    void ActivateFrame();
    // The format boxes and the status bar, as in the main window, acting on this window's document.
    FormatBoxes& Boxes() { return *boxes_; }
    // Shows the document's current-format record as it stands (it is neither marked stale nor worked out again):
    // the style pane, the style, size and font boxes (picas as a plain number with " pc"), the zoom, the colour
    // window's colours and the size window's values.
    void UpdateFormatCombos(ceqn_editor* engine);
    // Shows a zoom in the zoom box; the equation takes the keyboard back only after a zoom the list did not hold.
    void SetZoomCombo(uint32_t zoom);
    // The close: the empty-equation notice and the container update, the layout written, the autosave tick
    // stopped. False when the document refused to close.
    bool OnClose();
    bool IsAutosaveTimerActive() const { return autosave_.isActive(); }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    CommandRouter& router_;
    CQuintalexDoc* document_;
    DockHost docks_{*this};
    CommandMenus menus_;
    std::unique_ptr<FrameBars> bars_;
    std::unique_ptr<FrameCommands> commands_;
    std::unique_ptr<FormatBoxes> boxes_;
    QTimer autosave_;
    bool firstActivation_ = true;
    bool closing_ = false;
};
