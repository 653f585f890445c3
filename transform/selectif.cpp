// Cases > Select If and Cancel Selection: not built yet.
#include "app/mainwindow.h"

void MainWindow::on_actionSelect_If_triggered() {}
void MainWindow::on_actionCancel_Selection_triggered() {}
