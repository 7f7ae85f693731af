/*
 * Resolves a numeric id to a handler and a state by walking the targets in order, and copies that
 * state onto the QAction objects of the menus. A triggered action and a translated key both end in
 * Execute, which asks for the state first, runs the first handler found and then refreshes the
 * actions. The public entry points advance the pass counter, and QueryInPass puts its value into
 * the CmdUI, so that updaters can share work within one pass. The target list is rebuilt for each
 * question, so a change of the active view counts at once.
 */
#include "app/framework/command_router.h"

#include <QAction>
#include <QMenu>
#include <QStringList>

#include <algorithm>

#include "app/virtual_keys.h"

const CommandTarget::Handler* CommandTarget::FindCommand(uint32_t id) const {
    const auto it = commands_.find(id);
    return it == commands_.end() ? nullptr : &it->second;
}

const CommandTarget::Updater* CommandTarget::FindUpdate(uint32_t id) const {
    const auto it = updates_.find(id);
    return it == updates_.end() ? nullptr : &it->second;
}

// Null entries of the chain are dropped here, so the callers can use each pointer without a test.
std::vector<CommandTarget*> CommandRouter::Targets() const {
    std::vector<CommandTarget*> targets;
    if (first_ != nullptr) {
        targets.push_back(first_);
    }
    if (chain_) {
        for (CommandTarget* target : chain_()) {
            if (target != nullptr) {
                targets.push_back(target);
            }
        }
    }
    return targets;
}

CmdUI CommandRouter::Query(uint32_t id) const {
    // Counted up before use: the first pass is 1, and 0 stays free to mean "no pass".
    ++pass_;
    return QueryInPass(id);
}

CmdUI CommandRouter::QueryInPass(uint32_t id) const {
    CmdUI ui(id, pass_);
    const std::vector<CommandTarget*> targets = Targets();
    for (CommandTarget* target : targets) {
        // An updater that sets only a check or a text leaves the id enabled, since a CmdUI starts
        // out enabled.
        if (const CommandTarget::Updater* update = target->FindUpdate(id)) {
            (*update)(ui);
            return ui;
        }
    }
    ui.Enable(std::any_of(targets.begin(), targets.end(),
                          [id](const CommandTarget* target) { return target->FindCommand(id) != nullptr; }));
    return ui;
}

bool CommandRouter::HasCommand(uint32_t id) const {
    const std::vector<CommandTarget*> targets = Targets();
    return std::any_of(targets.begin(), targets.end(),
                       [id](const CommandTarget* target) { return target->FindCommand(id) != nullptr; });
}

bool CommandRouter::Execute(uint32_t id) {
    if (!Query(id).IsEnabled()) {
        return false;
    }
    // The state and the handler may come from different targets: a view can disable an id whose
    // command sits in the application.
    for (CommandTarget* target : Targets()) {
        if (const CommandTarget::Handler* run = target->FindCommand(id)) {
            const CommandTarget::Handler handler = *run;  // a copy: the command may close its own target
            handler();
            UpdateActions();
            return true;
        }
    }
    return false;
}

QAction* CommandRouter::AddAction(uint32_t id, const QString& text, QObject* parent, bool bindKeys) {
    auto* action = new QAction(text, parent);
    action->setData(static_cast<uint>(id));
    actions_[id] = action;
    // Kept so that Apply can put the menu text back when an updater no longer sets one.
    baseTexts_[id] = text;
    const qsizetype tab = text.indexOf(QLatin1Char('\t'));
    uint32_t key = 0;
    uint32_t modifiers = 0;
    // For "Undo\tCtrl+Z" the part after the tab is "Ctrl+Z", which binds the key 'Z' with
    // kModCtrl.
    if (bindKeys && tab >= 0 && ParseKeys(text.mid(tab + 1), key, modifiers)) {
        AddAccelerator(key, modifiers, id);
    }
    // The connection ends with the action, but it holds a plain pointer to the router, which must
    // outlive its actions.
    QObject::connect(action, &QAction::triggered, action, [this, id] { Execute(id); });
    return action;
}

QAction* CommandRouter::Action(uint32_t id) const {
    const auto it = actions_.find(id);
    return it == actions_.end() ? nullptr : it->second;
}

void CommandRouter::Apply(QAction* action, uint32_t id) {
    const CmdUI ui = QueryInPass(id);
    action->setEnabled(ui.IsEnabled());
    action->setCheckable(ui.IsCheckable());
    if (ui.IsCheckable()) {
        // Qt flips a checkable action by itself when it is triggered; this sets the state the
        // targets report.
        action->setChecked(ui.IsChecked());
    }
    const QString& text = ui.HasText() ? ui.Text() : baseTexts_[id];
    if (action->text() != text) {
        action->setText(text);
    }
}

void CommandRouter::UpdateActions() {
    ++pass_;
    for (const auto& [id, action] : actions_) {
        Apply(action, id);
    }
}

void CommandRouter::UpdateMenu(QMenu* menu) {
    if (menu == nullptr) {
        return;
    }
    ++pass_;
    for (QAction* action : menu->actions()) {
        // Separators and submenu entries are not in the map and stay as they are; the actions
        // inside a submenu are not reached from here.
        const auto it = std::find_if(actions_.begin(), actions_.end(),
                                     [action](const auto& entry) { return entry.second == action; });
        if (it != actions_.end()) {
            Apply(action, it->first);
        }
    }
}

// ---- Accelerators ----

void CommandRouter::AddAccelerator(uint32_t virtualKey, uint32_t modifiers, uint32_t id) {
    if (virtualKey == 0 || AcceleratorForKey(virtualKey, modifiers) != 0) {
        return;
    }
    accelerators_.push_back({virtualKey, modifiers, id});
}

uint32_t CommandRouter::AcceleratorForKey(uint32_t virtualKey, uint32_t modifiers) const {
    for (const Accelerator& a : accelerators_) {
        // The modifier bits must be equal, so Ctrl+Shift+Z does not find a binding for Ctrl+Z.
        if (a.virtualKey == virtualKey && a.modifiers == modifiers) {
            return a.id;
        }
    }
    return 0;
}

bool CommandRouter::TranslateAccelerator(uint32_t virtualKey, uint32_t modifiers) {
    const uint32_t id = AcceleratorForKey(virtualKey, modifiers);
    if (id == 0 || !HasCommand(id)) {
        return false;
    }
    Execute(id);  // a disabled command does nothing, and its keys go no further
    return true;
}

// The last part is the key and those before it are modifiers in any order. On false, `modifiers`
// may already hold bits.
bool CommandRouter::ParseKeys(const QString& keys, uint32_t& virtualKey, uint32_t& modifiers) {
    virtualKey = 0;
    modifiers = 0;
    const QStringList parts = keys.trimmed().split(QLatin1Char('+'));
    if (parts.isEmpty()) {
        return false;
    }
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
        const QString part = parts[i].trimmed().toLower();
        if (part == QLatin1String("ctrl")) {
            modifiers |= vk::kModCtrl;
        } else if (part == QLatin1String("shift")) {
            modifiers |= vk::kModShift;
        } else if (part == QLatin1String("alt")) {
            modifiers |= vk::kModAlt;
        } else {
            return false;
        }
    }
    // "Ctrl++" never gets here: it splits into "Ctrl" and two empty parts, and the empty middle
    // one is no modifier.
    const QString key = parts.back().trimmed().toLower();
    if (key.size() == 1) {
        const char16_t c = key[0].unicode();
        if (c >= u'a' && c <= u'z') {
            // Letters take their upper-case code: 'z' gives 65 + 25 = 90, which is 'Z'.
            virtualKey = static_cast<uint32_t>('A' + (c - u'a'));
        } else if (c >= u'0' && c <= u'9') {
            virtualKey = static_cast<uint32_t>(c);
        } else if (c == u'.') {
            virtualKey = vk::kOemPeriod;
        } else if (c == u',') {
            virtualKey = vk::kOemComma;
        } else if (c == u';') {
            virtualKey = vk::kOemSemicolon;
        }
    } else if (key == QLatin1String("del") || key == QLatin1String("delete")) {
        virtualKey = vk::kDelete;
    } else if (key == QLatin1String("return") || key == QLatin1String("enter")) {
        virtualKey = vk::kReturn;
    } else if (key == QLatin1String("left")) {
        virtualKey = vk::kLeft;
    } else if (key == QLatin1String("right")) {
        virtualKey = vk::kRight;
    } else if (key == QLatin1String("up")) {
        virtualKey = vk::kUp;
    } else if (key == QLatin1String("down")) {
        virtualKey = vk::kDown;
    } else if (key == QLatin1String("home")) {
        virtualKey = vk::kHome;
    }
    // A name without a branch above, such as "F5", leaves the key at 0 and fails.
    return virtualKey != 0;
}
