// Graphs > XY Plot.
#include "app/mainwindow.h"

#include "analyses/xyplotdialog.h"
#include "app/placement.h"
#include "ui_mainwindow.h"

void MainWindow::on_actionXY_Plot_triggered() {
    std::vector<std::string> variables;
    std::vector<std::string> columns;
    get_variables(variables, false);
    get_columns(columns);
    XYPlotDialog dialog(variables, columns, this, nullptr);
    // The dialog has no parent to be centred on: it is placed over this
    // window by hand.
    place_over(&dialog, this);
    dialog.exec();
}

// The rows that get_column skips are the cases deselected by Select If; the
// same rule gives each returned value its row.
std::vector<int> MainWindow::get_case_rows(const std::string& name) const {
    std::vector<int> rows;
    std::string plain = name;
    if (!plain.empty() && plain[0] == '~')
        plain.erase(0, 1);
    const int column = column_index(QString::fromStdString(plain));
    if (column < 0)
        return rows;
    const QTableWidget* t = ui->tableWidget;
    for (int r = 0; r < t->rowCount(); ++r)
        if (sheet_case_selected(t, r))
            rows.push_back(r);
    return rows;
}
