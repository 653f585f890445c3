// Analyze > Set Coincidence: not built yet.
#include "app/mainwindow.h"

void MainWindow::on_actionSet_Coincidence_triggered() {}
