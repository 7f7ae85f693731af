/*
 * Builds the menus in one pass over the command table, so the order of its rows is the order of
 * the items. Each row gets its action from the router and its family picks the menu; a change of
 * family or a group-starting id puts a separator before it. The Automatic Styles and Nudge
 * submenus join their parents only when their first item comes. A File menu passed in must already
 * hold its own Save As and Close, since they are looked up before the pass.
 */
#include "ui/frames/command_menus.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QString>

#include <string_view>

#include "app/document_command_table.h"
#include "app/framework/command_router.h"

namespace {

using command_table::Family;

// Separators inside a family: the id that starts a new group.
bool StartsGroup(uint32_t id) {
    // These ids matter only between rows of one family, as a change of family separates by itself.
    switch (id) {
    case 57635:  // Cut
    case 57642:  // Select All
    case 33112:  // the copy-as items
    case 32922:  // Convert TeX
    case 32777:  // Font
    case 32912:  // the steps
    case 32873:  // Other Size
    case 32792:  // vertical alignment
    case 32937:  // line spacing
    case 33101:  // add lines
    case 32982:  // rows and columns
        return true;
    default:
        return false;
    }
}

// The action of an id: the router's when it has one already (a second frame, or a bar made first).
QAction* ActionFor(CommandRouter& router, const command_table::Row& row, QWidget* owner) {
    // An action the router already holds is returned as it is: its text, keys and tips are not set
    // again.
    if (QAction* action = router.Action(row.id)) {
        return action;
    }
    const QString text = row.text != nullptr ? QString::fromLatin1(row.text) : QString();
    const bool bindKeys =
        row.text != nullptr && !command_table::KeysShownOnly(row.id) && !command_table::EmbeddedOnly(row.id);
    QAction* action = router.AddAction(row.id, text, owner, bindKeys);
    std::string_view status;
    std::string_view tooltip;
    if (command_table::SplitPrompt(row.id, status, tooltip)) {
        // The views need not end in a zero byte, so their length is passed along.
        action->setStatusTip(QString::fromLatin1(status.data(), static_cast<qsizetype>(status.size())));
        if (!tooltip.empty()) {
            action->setToolTip(QString::fromLatin1(tooltip.data(), static_cast<qsizetype>(tooltip.size())));
        }
    }
    return action;
}

void UpdateBeforeShowing(QMenu* menu, CommandRouter& router) {
    // The menu is the connection's context, so the connection ends with it; the router is held by
    // reference and must outlive the menu.
    QObject::connect(menu, &QMenu::aboutToShow, menu, [&router, menu] { router.UpdateMenu(menu); });
}

}  // namespace

CommandMenus BuildCommandMenus(QMenuBar* bar, QMenu* fileMenu, CommandRouter& router, QWidget* owner,
                               bool embedded) {
    CommandMenus menus;
    menus.file = fileMenu;
    if (menus.file == nullptr) {
        menus.file = bar->addMenu(QStringLiteral("&File"));
        UpdateBeforeShowing(menus.file, router);
    }
    menus.edit = bar->addMenu(QStringLiteral("&Edit"));
    menus.view = bar->addMenu(QStringLiteral("&View"));
    menus.format = bar->addMenu(QStringLiteral("F&ormat"));
    menus.style = bar->addMenu(QStringLiteral("&Style"));
    menus.size = bar->addMenu(QStringLiteral("Si&ze"));
    // Two submenus, each standing in its menu after a separator once its first item is added.
    QMenu* automatic = new QMenu(QStringLiteral("&Automatic Styles"), menus.style);
    QMenu* nudge = new QMenu(QStringLiteral("&Nudge"), menus.edit);
    // Null for a top-level menu, which the loop below also uses to tell submenus from the rest.
    auto parentOf = [&](QMenu* menu) -> QMenu* {
        return menu == automatic ? menus.style : menu == nudge ? menus.edit : nullptr;
    };
    for (QMenu* menu : {menus.edit, menus.view, menus.format, menus.style, menus.size, automatic, nudge}) {
        UpdateBeforeShowing(menu, router);
    }

    // Where each family stands.
    auto menuOf = [&](Family family) -> QMenu* {
        switch (family) {
        case Family::Document: return menus.file;
        case Family::Edit: return menus.edit;
        case Family::Display:
        case Family::Zoom: return menus.view;
        case Family::Alignment:
        case Family::Templates:
        case Family::Lines:
        case Family::Matrices: return menus.format;
        case Family::Styles:
        case Family::SizeIndices:
        case Family::Face:
        case Family::StyleSheet:
        case Family::Dialogs: return menus.style;
        case Family::AutomaticStyles: return automatic;
        case Family::PointSizes: return menus.size;
        case Family::Nudges: return nudge;
        }
        return nullptr;
    };

    QAction* saveAs = nullptr;
    QAction* close = nullptr;
    // An action without data, such as a separator, reads as id 0 and matches neither.
    for (QAction* a : menus.file->actions()) {
        const uint32_t id = a->data().toUInt();
        if (id == 57604) {
            saveAs = a;
        } else if (id == 32901) {
            close = a;
        }
    }

    Family previous = Family::Document;
    for (const command_table::Row& row : command_table::Rows()) {
        if (command_table::EmbeddedOnly(row.id) && !embedded) {
            continue;
        }
        // Made before the text is tested, so that ids without a menu text still have an action in
        // the router.
        QAction* action = ActionFor(router, row, owner);
        if (row.text == nullptr) {
            continue;
        }
        QMenu* menu = menuOf(row.family);
        if (row.family == Family::Document) {
            // The item is appended, so it stands first only while its row comes before the other
            // View rows.
            if (row.id == 32775) {
                menus.view->addAction(action);  // Refresh heads the View menu
                continue;
            }
            if (row.id == 32901 && close != nullptr) {
                continue;  // the frame's File menu has it
            }
            if (row.id == 57610) {
                // With an empty menu `before` is null, and insertAction then appends.
                QAction* before = menus.file->actions().isEmpty() ? nullptr : menus.file->actions().front();
                menus.file->insertAction(before, action);
                continue;
            }
            if (row.id == 32881 && saveAs != nullptr) {
                const QList<QAction*> actions = menus.file->actions();
                const qsizetype at = actions.indexOf(saveAs);
                // Inserting before the action that follows Save As: at index 3 of 6, that is the
                // one at index 4. When Save As is last, null appends.
                menus.file->insertAction(at + 1 < actions.size() ? actions[at + 1] : nullptr, action);
                continue;
            }
            menu->addAction(action);
            continue;
        }
        if (menu == nullptr) {
            continue;
        }
        QMenu* parent = parentOf(menu);
        // An empty menu gets no separator, which also makes the back() call below valid.
        if (!menu->isEmpty() && (row.family != previous || StartsGroup(row.id))) {
            if (parent != nullptr) {
                // a submenu's own items follow each other
            } else if (!menu->actions().back()->isSeparator()) {
                menu->addSeparator();
            }
        }
        // Joining the parent at the first item keeps a submenu without items out of the menu.
        if (parent != nullptr && menu->isEmpty()) {
            if (!parent->isEmpty() && !parent->actions().back()->isSeparator()) {
                parent->addSeparator();
            }
            parent->addMenu(menu);
        }
        menu->addAction(action);
        // After a submenu's items this holds the submenu's family, so the parent's next item
        // differs from it and gets a separator. Document rows leave it unchanged.
        previous = row.family;
    }
    // The keys of ids that show none of their own.
    for (const command_table::ExtraKey& key : command_table::ExtraKeys()) {
        router.AddAccelerator(key.virtualKey, key.modifiers, key.id);
    }
    return menus;
}
