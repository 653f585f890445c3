// Graphs > XY Plot: not built yet.
#include "app/mainwindow.h"

void MainWindow::on_actionXY_Plot_triggered() {}
