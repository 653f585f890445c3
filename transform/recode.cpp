// Variables > Recode.
#include "transform/recode.h"

#include "app/mainwindow.h"
#include "transform/prelude.h"
#include "transform/recodedialog.h"
#include "transform/rule.h"
#include "transform/sheetcells.h"
#include "ui_mainwindow.h"

bool recode_cell(const std::vector<Rule*>& rules, const QString& cell, QString& result) {
    double value = 0;
    const bool missing = cell.isEmpty() || cell == QLatin1String("-") || !cell_number(cell, value);
    bool matched = false;
    for (const Rule* rule : rules) {
        const bool hit = missing ? dynamic_cast<const Missing*>(rule) || dynamic_cast<const Otherwise*>(rule)
                                 : rule->matches(static_cast<float>(value));
        if (!hit)
            continue;
        matched = true;
        result = rule->to_missing() ? QString("99") : rule->new_value();
    }
    return matched;
}

void MainWindow::on_actionRecode_triggered() {
    std::vector<std::string> numeric;
    get_variables(numeric, false);
    RecodeDialog dialog(numeric, this);
    if (dialog.exec() != QDialog::Accepted)
        return;

    QString echo = "recode:\n";
    for (const Rule* rule : dialog.rules())
        echo += rule->text() + "\n";
    start_output();
    output(echo + "\n");

    QTableWidget* sheet = ui->tableWidget;
    const SortingPause pause(sheet);
    if (dialog.code_new()) {
        const int source = column_index(dialog.from());
        const int column = sheet->columnCount();
        sheet->setColumnCount(column + 1);
        set_column_name(column, dialog.new_name());
        for (int r = 0; r < sheet->rowCount(); ++r) {
            QString text;
            if (recode_cell(dialog.rules(), get_cell(r, source), text))
                put_number_cell(sheet, r, column, text);
        }
    } else {
        for (const QString& name : dialog.variables()) {
            const int column = column_index(name);
            if (column < 0)
                continue;
            for (int r = 0; r < sheet->rowCount(); ++r) {
                QString text;
                if (recode_cell(dialog.rules(), get_cell(r, column), text))
                    put_number_cell(sheet, r, column, text);
            }
        }
    }
    set_modified(true);
}
