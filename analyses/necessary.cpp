// Analyze > Necessary Conditions: not built yet.
#include "app/mainwindow.h"

void MainWindow::on_actionNecessary_Conditions_triggered() {}
