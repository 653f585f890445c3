// Analyze > Truth Table Algorithm.
#include "app/mainwindow.h"

void MainWindow::on_actionTruth_Table_Algorithm_triggered() {}
