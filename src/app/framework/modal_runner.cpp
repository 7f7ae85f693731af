#include "app/framework/modal_runner.h"

#include <QAbstractSpinBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPointer>

#include "app/framework/text_fitting.h"

namespace {

// A dialog opens as Tab leaves a field: its first field, when the Tab order starts with one, holds the focus with
// its whole text selected, so that what is typed first replaces the value shown. A dialog that chose where its
// focus goes keeps that choice.
void SelectFirstField(QDialog& dialog) {
    if (dialog.focusWidget() != nullptr) {
        return;
    }
    for (QWidget* w = dialog.nextInFocusChain(); w != nullptr && w != &dialog; w = w->nextInFocusChain()) {
        if (!w->isWindow() && (w->focusPolicy() & Qt::TabFocus) != 0 && w->isEnabled() && w->isVisibleTo(&dialog)) {
            if (qobject_cast<QLineEdit*>(w) != nullptr || qobject_cast<QAbstractSpinBox*>(w) != nullptr) {
                // Taken while the dialog is hidden, the focus is handed to the field with the reason Tab gives
                // when the dialog shows, and the field selects its text.
                w->setFocus(Qt::TabFocusReason);
            }
            return;
        }
    }
}

ModalRunner& Runner() {
    static ModalRunner runner;
    return runner;
}

}  // namespace

int RunModal(QDialog& dialog) {
    // Texts measured in this system's fonts get the room they need before the dialog shows.
    FitTextsToControls(&dialog);
    SelectFirstField(dialog);
    if (Runner()) {
        return Runner()(dialog);
    }
    return dialog.exec();
}

ModalRunner SetModalRunner(ModalRunner runner) {
    ModalRunner previous = std::move(Runner());
    Runner() = std::move(runner);
    return previous;
}

ScriptedModalRunner::ScriptedModalRunner() {
    previous_ = SetModalRunner([this](QDialog& dialog) { return Run(dialog); });
}

ScriptedModalRunner::~ScriptedModalRunner() { SetModalRunner(std::move(previous_)); }

void ScriptedModalRunner::QueueAccept() {
    Queue([](QDialog&) { return static_cast<int>(QDialog::Accepted); });
}

void ScriptedModalRunner::QueueReject() {
    Queue([](QDialog&) { return static_cast<int>(QDialog::Rejected); });
}

int ScriptedModalRunner::Run(QDialog& dialog) {
    shown.push_back({dialog.windowTitle(), QString::fromLatin1(dialog.metaObject()->className())});
    if (steps_.empty()) {
        return QDialog::Rejected;
    }
    Step step = std::move(steps_.front());
    steps_.pop_front();
    // The dialog reports how it was ended, whether by the step's own clicks or by its return value.
    int ended = -1;
    QPointer<QDialog> guard(&dialog);
    const QMetaObject::Connection connection =
        QObject::connect(&dialog, &QDialog::finished, &dialog, [&ended](int result) { ended = result; });
    dialog.show();
    QCoreApplication::processEvents();
    const int result = step(dialog);
    QCoreApplication::processEvents();
    if (guard.isNull()) {
        return ended >= 0 ? ended : result;
    }
    // OK and Cancel go through the dialog's own handlers, which may keep it open (a refused value).
    if (ended < 0) {
        if (result == QDialog::Accepted) {
            dialog.accept();
        } else if (result == QDialog::Rejected) {
            dialog.reject();
        } else {
            dialog.done(result);
        }
    }
    if (guard.isNull()) {
        return ended >= 0 ? ended : result;
    }
    QObject::disconnect(connection);
    if (ended < 0) {
        // The dialog refused to end: a test has nobody to answer it, so it counts as cancelled.
        dialog.hide();
        return QDialog::Rejected;
    }
    return ended;
}
