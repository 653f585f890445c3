#include "app/mainwindow.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName("qca");
    QCoreApplication::setApplicationName("lumbo");
    MainWindow window;
    window.show();
    return app.exec();
}
