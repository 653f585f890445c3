// Analyze > Statistics > Descriptives: not built yet.
#include "app/mainwindow.h"

void MainWindow::on_actionDescriptives_triggered() {}
