#include "app/framework/modal_runner.h"

#include <QCoreApplication>
#include <QPointer>

#include "app/framework/text_fitting.h"

namespace {

ModalRunner& Runner() {
    static ModalRunner runner;
    return runner;
}

}  // namespace

int RunModal(QDialog& dialog) {
    // Texts measured in this system's fonts get the room they need before the dialog shows.
    FitTextsToControls(&dialog);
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
