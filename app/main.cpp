#include "app/cli.h"
#include "app/mainwindow.h"
#include "app/webengine.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    // "lumbo analyze ..." and "lumbo --help" run without the desktop.
    if (is_command_line(argc, argv))
        return run_command_line(argc, argv);
    prepare_web_engine();
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName("qca");
    QCoreApplication::setApplicationName("lumbo");
    MainWindow window;
    window.show();
    return app.exec();
}
