// File > New From Expression: not built yet.
#include "app/mainwindow.h"

void MainWindow::on_actionNew_From_Expression_triggered() {}
