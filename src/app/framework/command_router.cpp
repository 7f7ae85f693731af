#include "app/framework/command_router.h"

#include <QAction>
#include <QMenu>

const CommandTarget::Handler* CommandTarget::FindCommand(uint32_t id) const {
    const auto it = commands_.find(id);
    return it == commands_.end() ? nullptr : &it->second;
}

const CommandTarget::Updater* CommandTarget::FindUpdate(uint32_t id) const {
    const auto it = updates_.find(id);
    return it == updates_.end() ? nullptr : &it->second;
}

CmdUI CommandRouter::Query(uint32_t id) const {
    CmdUI ui(id);
    const std::vector<CommandTarget*> targets = chain_ ? chain_() : std::vector<CommandTarget*>{};
    for (CommandTarget* target : targets) {
        if (target == nullptr) {
            continue;
        }
        if (const CommandTarget::Updater* update = target->FindUpdate(id)) {
            (*update)(ui);
            return ui;
        }
    }
    bool handled = false;
    for (CommandTarget* target : targets) {
        if (target != nullptr && target->FindCommand(id) != nullptr) {
            handled = true;
            break;
        }
    }
    ui.Enable(handled);
    return ui;
}

bool CommandRouter::Execute(uint32_t id) {
    if (!Query(id).IsEnabled()) {
        return false;
    }
    const std::vector<CommandTarget*> targets = chain_ ? chain_() : std::vector<CommandTarget*>{};
    for (CommandTarget* target : targets) {
        if (target == nullptr) {
            continue;
        }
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
    baseTexts_[id] = text;
    const qsizetype tab = text.indexOf(QLatin1Char('\t'));
    if (bindKeys && tab >= 0) {
        const QKeySequence keys = QKeySequence::fromString(text.mid(tab + 1), QKeySequence::PortableText);
        if (!keys.isEmpty()) {
            action->setShortcut(keys);
            action->setShortcutContext(Qt::WindowShortcut);
            accelerators_.emplace_back(keys, id);
        }
    }
    QObject::connect(action, &QAction::triggered, action, [this, id] { Execute(id); });
    return action;
}

QAction* CommandRouter::Action(uint32_t id) const {
    const auto it = actions_.find(id);
    return it == actions_.end() ? nullptr : it->second;
}

void CommandRouter::Apply(QAction* action, uint32_t id) {
    const CmdUI ui = Query(id);
    action->setEnabled(ui.IsEnabled());
    action->setCheckable(ui.IsCheckable());
    if (ui.IsCheckable()) {
        action->setChecked(ui.IsChecked());
    }
    action->setText(ui.HasText() ? ui.Text() : baseTexts_[id]);
}

void CommandRouter::UpdateActions() {
    for (const auto& [id, action] : actions_) {
        Apply(action, id);
    }
}

void CommandRouter::UpdateMenu(QMenu* menu) {
    if (menu == nullptr) {
        return;
    }
    for (QAction* action : menu->actions()) {
        const auto it = std::find_if(actions_.begin(), actions_.end(),
                                     [action](const auto& entry) { return entry.second == action; });
        if (it != actions_.end()) {
            Apply(action, it->first);
        }
    }
}

uint32_t CommandRouter::AcceleratorFor(const QKeySequence& keys) const {
    for (const auto& [sequence, id] : accelerators_) {
        if (sequence == keys) {
            return id;
        }
    }
    return 0;
}
