// Quintalex start-up: the Qt application, then the editor's own start-up with the command-line arguments.
#include <QApplication>
#include <QStringList>

#include "app/quintalex_app.h"

int main(int argc, char** argv) {
    QApplication qt(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quintalex"));
    QStringList arguments = QApplication::arguments();
    if (!arguments.isEmpty()) {
        arguments.removeFirst();
    }
    int result = 0;
    {
        CQuintalexApp app;
        if (!app.InitInstance(arguments)) {
            return 0;
        }
        result = app.ExitInstance(QApplication::exec());
    }
    return result;
}
