// Command routing by id. Every target (view, document, frame, application) keeps one table of
// {id -> command, update}; the router asks the targets in order (active view, active document, main frame,
// application). The first target with an update entry decides the state of an id; without any update entry an
// id is enabled when some target has a command for it and disabled when none has. A disabled command does
// nothing, whether it comes from a menu or from its keys.
//
// Keys are matched by virtual key and modifier bits (vk::kModCtrl, kModShift, kModAlt), so that a shifted symbol
// (Ctrl+Shift+5 arrives as Ctrl+Shift+%) finds the keys its menu text shows.
#pragma once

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
    explicit CmdUI(uint32_t id, uint64_t pass = 0) : id_(id), pass_(pass) {}
    uint32_t Id() const { return id_; }
    // The update pass asking (0: none, every question stands alone).
    uint64_t Pass() const { return pass_; }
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
    uint64_t pass_;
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
    // Whether some target has a command entry for the id.
    bool HasCommand(uint32_t id) const;

    // One action per id. The text keeps its "&" and the keys after "\t"; those keys are bound only when
    // `bindKeys` is set. Triggering the action executes the id.
    QAction* AddAction(uint32_t id, const QString& text, QObject* parent, bool bindKeys);
    QAction* Action(uint32_t id) const;
    // Fills the actions' enable, check and text from the targets (before a menu opens and at idle). Each call is
    // one update pass.
    void UpdateActions();
    void UpdateMenu(QMenu* menu);
    // A number that changes with every update pass (and with every query outside one): update entries that share
    // an expensive state compute it once per pass.
    uint64_t UpdatePass() const { return pass_; }

    // ---- Accelerators ----
    // Binds a key with its modifier bits to an id (a later binding of the same keys does not replace it).
    void AddAccelerator(uint32_t virtualKey, uint32_t modifiers, uint32_t id);
    // The id bound to the keys; 0 when none.
    uint32_t AcceleratorForKey(uint32_t virtualKey, uint32_t modifiers) const;
    // A key pressed in a frame: when the keys are bound to an id that some target has a command for, the id is
    // executed (nothing happens when it is disabled) and the key is taken. False: the key goes on to the view's
    // own key rows.
    bool TranslateAccelerator(uint32_t virtualKey, uint32_t modifiers);
    // The keys a menu text shows after its "\t" ("Ctrl+Shift+Z", "Shift+Ctrl+Alt+T", "Ctrl+.", "Del",
    // "Shift+return"), read case-insensitively; false when the text names no key.
    static bool ParseKeys(const QString& keys, uint32_t& virtualKey, uint32_t& modifiers);

    // A target asked before the chain (tests record the commands that keys and menus send with it); null removes
    // it.
    void SetFirstTarget(CommandTarget* target) { first_ = target; }

private:
    struct Accelerator {
        uint32_t virtualKey;
        uint32_t modifiers;
        uint32_t id;
    };
    std::vector<CommandTarget*> Targets() const;
    void Apply(QAction* action, uint32_t id);
    CmdUI QueryInPass(uint32_t id) const;

    Chain chain_;
    CommandTarget* first_ = nullptr;
    std::map<uint32_t, QAction*> actions_;
    std::map<uint32_t, QString> baseTexts_;
    std::vector<Accelerator> accelerators_;
    mutable uint64_t pass_ = 0;
};
