#include "app/mainwindow.h"
#include "app/webengine.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    prepare_web_engine();
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName("qca");
    QCoreApplication::setApplicationName("lumbo");
    MainWindow window;
    window.show();
    return app.exec();
}
