// Cases > Select If and Cancel Selection: the dialog, the progress and the
// status line around the commands of transform/selectif.cpp.
#include "app/busy.h"
#include "app/mainwindow.h"
#include "app/script.h"
#include "transform/selectif.h"
#include "transform/selectifdialog.h"
#include "transform/sheetcells.h"
#include "ui_mainwindow.h"

#include <QLabel>
#include <QMessageBox>
#include <QSignalBlocker>

void MainWindow::on_actionSelect_If_triggered() {
    std::vector<std::string> numeric;
    get_variables(numeric, false);
    SelectIfDialog dialog(numeric, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QString condition = single_line(dialog.expression());
    SelectIfCommand command(table_sheet, condition);
    const QString problem = command.check();
    if (!problem.isEmpty()) {
        QMessageBox::critical(this, "Select If Problem", problem);
        return;
    }

    // Every case is judged before the selection changes, so that Cancel in
    // the progress dialog leaves the selection as it was.
    WorkProgress progress("Select If", "Selecting cases...", this);
    if (!command.judge([&](unsigned long long done, unsigned long long total) {
            return progress.step(done, total);
        }))
        return;
    if (!command.error().isEmpty()) {
        progress.finish();
        QMessageBox::critical(this, "Select If Problem", command.error());
        return;
    }
    progress.last_stage("Marking the cases...");

    record("select if " + script_expression(condition));
    const bool was_modified = modified;
    QTableWidget* sheet = ui->tableWidget;
    int selected = 0;
    {
        // Selecting cases is no edit of the data.
        const QSignalBlocker blocker(sheet);
        const SortingPause pause(sheet);
        selected = command.apply(table_sheet, *this);
    }
    ui->actionCancel_Selection->setEnabled(selected < sheet->rowCount());
    set_modified(was_modified);
    // How many cases the analyses will read, where the user looks next.
    selection_count->setText(selection_count_text(selected, sheet->rowCount()));
}

void MainWindow::on_actionCancel_Selection_triggered() {
    const bool was_modified = modified;
    QTableWidget* sheet = ui->tableWidget;
    {
        const QSignalBlocker blocker(sheet);
        const SortingPause pause(sheet);
        cancel_selection(table_sheet);
    }
    record("cancel selection");
    ui->actionCancel_Selection->setEnabled(false);
    set_modified(was_modified);
    selection_count->setText(selection_count_text(sheet->rowCount(), sheet->rowCount()));
}
