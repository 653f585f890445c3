// Variables > Compute: not built yet.
#include "app/mainwindow.h"

void MainWindow::on_actionCompute_triggered() {}
