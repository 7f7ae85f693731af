// Every modal dialog of the program runs through one replaceable runner. The program's runner is the dialog's own
// modal loop; a test installs a runner that drives the dialog's widgets, ends it with OK or Cancel and records
// what was shown, so that a dialog can be tested from its menu command without a display.
#pragma once

#include <QDialog>
#include <QString>

#include <deque>
#include <functional>
#include <vector>

// Runs a dialog modally and gives its result (QDialog::Accepted, QDialog::Rejected or the value given to done()).
using ModalRunner = std::function<int(QDialog& dialog)>;

// Runs the dialog through the runner in use.
int RunModal(QDialog& dialog);
// Installs a runner and returns the one it replaces; an empty runner restores the modal loop.
ModalRunner SetModalRunner(ModalRunner runner);

// A test's runner: each dialog shown is recorded (window title and class name) and handed, shown but without a
// modal loop, to the next queued step, which drives its widgets and returns the result. The step may end the
// dialog itself (accept(), reject(), a button click); its return value is used when it did not. With no step
// left a dialog is cancelled. Installed for the object's lifetime.
class ScriptedModalRunner {
public:
    using Step = std::function<int(QDialog& dialog)>;
    struct Shown {
        QString title;
        QString className;
    };

    ScriptedModalRunner();
    ~ScriptedModalRunner();
    ScriptedModalRunner(const ScriptedModalRunner&) = delete;
    ScriptedModalRunner& operator=(const ScriptedModalRunner&) = delete;

    void Queue(Step step) { steps_.push_back(std::move(step)); }
    // Steps that only press OK or Cancel.
    void QueueAccept();
    void QueueReject();

    std::vector<Shown> shown;

private:
    int Run(QDialog& dialog);

    std::deque<Step> steps_;
    ModalRunner previous_;
};
