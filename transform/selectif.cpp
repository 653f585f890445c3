// Cases > Select If and Cancel Selection.
#include "transform/selectif.h"

#include "app/mainwindow.h"
#include "transform/prelude.h"
#include "transform/selectifdialog.h"
#include "ui_mainwindow.h"

#include <QJSEngine>
#include <QMessageBox>
#include <QSignalBlocker>

ConditionVariables condition_variables(const MainWindow& main_window,
                                       const std::vector<std::string>& numeric) {
    ConditionVariables v;
    for (const std::string& name : numeric) {
        const QString q = QString::fromStdString(name);
        if (!is_script_identifier(q))
            continue;
        v.names << q;
        v.columns.push_back(main_window.column_index(q));
    }
    return v;
}

QString check_condition_cells(const MainWindow& main_window, const ConditionVariables& variables,
                              int rows) {
    for (int r = 0; r < rows; ++r)
        for (int i = 0; i < variables.names.size(); ++i) {
            const QString text = main_window.get_cell(r, variables.columns[i]);
            double value = 0;
            if (!text.isEmpty() && !cell_number(text, value))
                return not_a_number_message(variables.names[i], r, text);
        }
    return QString();
}

bool condition_holds(QJSEngine& engine, const QString& condition,
                     const ConditionVariables& variables, const MainWindow& main_window,
                     int row) {
    QJSValue global = engine.globalObject();
    for (int i = 0; i < variables.names.size(); ++i) {
        const QString text = main_window.get_cell(row, variables.columns[i]);
        double value = 0;
        if (!text.isEmpty() && cell_number(text, value))
            global.setProperty(variables.names[i], value);
        else
            global.setProperty(variables.names[i], QJSValue(QJSValue::NullValue));
    }
    return engine.evaluate(condition).toBool();
}

void MainWindow::on_actionSelect_If_triggered() {
    std::vector<std::string> numeric;
    get_variables(numeric, false);
    SelectIfDialog dialog(numeric, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QString condition = dialog.expression();
    const ConditionVariables variables = condition_variables(*this, numeric);

    QJSEngine engine;
    QString error;
    if (!load_prelude(engine, error)) {
        QMessageBox::critical(this, "Select If Problem", error);
        return;
    }
    QTableWidget* sheet = ui->tableWidget;
    // Checked first, so that a bad cell leaves the selection as it was.
    const QString problem = check_condition_cells(*this, variables, sheet->rowCount());
    if (!problem.isEmpty()) {
        QMessageBox::critical(this, "Select If Problem", problem);
        return;
    }

    const bool was_modified = modified;
    start_output();
    output("select cases if " + condition + "\n\n");
    ui->actionCancel_Selection->setEnabled(false);
    {
        // Selecting cases is no edit of the data.
        const QSignalBlocker blocker(sheet);
        for (int r = 0; r < sheet->rowCount(); ++r) {
            const bool selected = condition_holds(engine, condition, variables, *this, r);
            if (!selected)
                ui->actionCancel_Selection->setEnabled(true);
            for (int c = 0; c < sheet->columnCount(); ++c) {
                QTableWidgetItem* item = sheet->item(r, c);
                if (!item)
                    continue;
                item->setFlags(selected ? item->flags() | Qt::ItemIsEnabled
                                        : item->flags() & ~Qt::ItemIsEnabled);
            }
        }
    }
    set_modified(was_modified);
}

void MainWindow::on_actionCancel_Selection_triggered() {
    const bool was_modified = modified;
    QTableWidget* sheet = ui->tableWidget;
    {
        const QSignalBlocker blocker(sheet);
        for (int r = 0; r < sheet->rowCount(); ++r)
            for (int c = 0; c < sheet->columnCount(); ++c)
                if (QTableWidgetItem* item = sheet->item(r, c))
                    item->setFlags(item->flags() | Qt::ItemIsEnabled);
    }
    ui->actionCancel_Selection->setEnabled(false);
    set_modified(was_modified);
}
