#include "app/cli.h"
#include "app/mainwindow.h"
#include "app/webengine.h"

#include <QApplication>
#include <QFileInfo>

int main(int argc, char* argv[]) {
    // "lumbo analyze ...", "lumbo --help" and "lumbo --version" run without the desktop.
    if (is_command_line(argc, argv))
        return run_command_line(argc, argv);
    prepare_web_engine();
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName("qca");
    QCoreApplication::setApplicationName("lumbo");
    QCoreApplication::setApplicationVersion(lumbo_version());
    MainWindow window;
    window.show();
    // "lumbo FILE", as the desktop starts it for a data file: the file is
    // opened as File > Open opens it.
    const QString file = desktop_file_argument(QApplication::arguments());
    if (!file.isEmpty())
        window.open_file(QFileInfo(file).absoluteFilePath());
    return app.exec();
}
