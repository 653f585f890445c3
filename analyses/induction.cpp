// Analyze > Analytic Induction: not built yet.
#include "app/mainwindow.h"

void MainWindow::on_actionAnalytic_Induction_triggered() {}
