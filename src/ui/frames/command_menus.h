// The menus of the document's commands, built from the command table for both frames: the File menu's document
// items, then Edit, View, Format, Style and Size. Every id of the table with a menu text is one action in one
// menu; ids without a text get an action in no menu. The keys a text shows are bound as frame accelerators,
// except where another key row of the view serves them.
#pragma once

class CommandRouter;
class QMenu;
class QMenuBar;
class QWidget;

struct CommandMenus {
    QMenu* file = nullptr;
    QMenu* edit = nullptr;
    QMenu* view = nullptr;
    QMenu* format = nullptr;
    QMenu* style = nullptr;
    QMenu* size = nullptr;
};

// `fileMenu`: the frame's File menu (null: one is made first); the document's items are added to it (Save Copy
// As after Save As, and for the embedded frame Update at its top and Close). `owner` owns the new actions.
CommandMenus BuildCommandMenus(QMenuBar* bar, QMenu* fileMenu, CommandRouter& router, QWidget* owner, bool embedded);
