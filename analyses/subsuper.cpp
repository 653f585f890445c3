// Analyze > Subset/Superset Analysis: not built yet.
#include "app/mainwindow.h"

void MainWindow::on_actionSubset_Superset_Analysis_triggered() {}
