// Command routing by id. Every target (view, document, frame, application) keeps one table of
// {id -> command, update}; the router asks the targets in order (active view, active document, main frame,
// application). The first target with an update entry decides the state of an id; without any update entry an
// id is enabled when some target has a command for it and disabled when none has. A disabled command does
// nothing, whether it comes from a menu or from its keys.
#pragma once

#include <QKeySequence>
#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

class QAction;
class QMenu;
class QObject;

// The state an update entry fills for one id.
class CmdUI {
public:
    explicit CmdUI(uint32_t id) : id_(id) {}
    uint32_t Id() const { return id_; }
    void Enable(bool on = true) { enabled_ = on; }
    void SetCheck(int state) { checked_ = state != 0; checkable_ = true; }
    void SetRadio(bool on = true) { radio_ = on; checked_ = on; checkable_ = true; }
    void SetText(const QString& text) { text_ = text; hasText_ = true; }

    bool IsEnabled() const { return enabled_; }
    bool IsChecked() const { return checked_; }
    bool IsCheckable() const { return checkable_; }
    bool IsRadio() const { return radio_; }
    bool HasText() const { return hasText_; }
    const QString& Text() const { return text_; }

private:
    uint32_t id_;
    bool enabled_ = true;
    bool checked_ = false;
    bool checkable_ = false;
    bool radio_ = false;
    bool hasText_ = false;
    QString text_;
};

class CommandTarget {
public:
    using Handler = std::function<void()>;
    using Updater = std::function<void(CmdUI&)>;

    virtual ~CommandTarget() = default;
    void OnCommand(uint32_t id, Handler handler) { commands_[id] = std::move(handler); }
    void OnUpdate(uint32_t id, Updater updater) { updates_[id] = std::move(updater); }
    const Handler* FindCommand(uint32_t id) const;
    const Updater* FindUpdate(uint32_t id) const;

private:
    std::map<uint32_t, Handler> commands_;
    std::map<uint32_t, Updater> updates_;
};

class CommandRouter {
public:
    using Chain = std::function<std::vector<CommandTarget*>()>;

    explicit CommandRouter(Chain chain) : chain_(std::move(chain)) {}

    // The state of an id as the targets give it now.
    CmdUI Query(uint32_t id) const;
    // Runs the command of an enabled id; false when it is disabled or has no command.
    bool Execute(uint32_t id);

    // One action per id. The text keeps its "&" and the keys after "\t"; those keys are bound only when
    // `bindKeys` is set. Triggering the action executes the id.
    QAction* AddAction(uint32_t id, const QString& text, QObject* parent, bool bindKeys);
    QAction* Action(uint32_t id) const;
    // Fills the actions' enable, check and text from the targets (before a menu opens and at idle).
    void UpdateActions();
    void UpdateMenu(QMenu* menu);
    // The id whose bound keys are this sequence; 0 when none.
    uint32_t AcceleratorFor(const QKeySequence& keys) const;

private:
    void Apply(QAction* action, uint32_t id);

    Chain chain_;
    std::map<uint32_t, QAction*> actions_;
    std::map<uint32_t, QString> baseTexts_;
    std::vector<std::pair<QKeySequence, uint32_t>> accelerators_;
};
