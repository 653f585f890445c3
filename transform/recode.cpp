// Variables > Recode: not built yet.
#include "app/mainwindow.h"

void MainWindow::on_actionRecode_triggered() {}
