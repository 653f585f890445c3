// Variables > Recode.
#include "transform/recode.h"

#include "app/busy.h"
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

    QTableWidget* sheet = ui->tableWidget;
    const int rows = sheet->rowCount();
    // The new values are worked out before any is written, so that Cancel
    // in the progress dialog leaves the sheet as it was.
    struct Written {
        int row;
        QString text;
    };
    const bool code_new = dialog.code_new();
    QStringList sources;
    if (code_new)
        sources << dialog.from();
    else
        for (const QString& name : dialog.variables())
            sources << name;
    std::vector<std::vector<Written>> columns;
    WorkProgress progress("Recode", "Recoding...", this);
    const unsigned long long total = static_cast<unsigned long long>(sources.size()) * rows;
    unsigned long long done = 0;
    for (const QString& name : sources) {
        const int column = column_index(name);
        std::vector<Written> written;
        for (int r = 0; r < rows && (column >= 0 || code_new); ++r, ++done) {
            if (!progress.step(done, total))
                return;
            QString text;
            if (recode_cell(dialog.rules(), get_cell(r, column), text))
                written.push_back({r, text});
        }
        columns.push_back(std::move(written));
    }
    progress.last_stage("Writing the values...");

    QString echo = "recode:\n";
    for (const Rule* rule : dialog.rules())
        echo += rule->text() + "\n";
    start_output();
    output(echo + "\n");

    const SortingPause pause(sheet);
    for (int i = 0; i < sources.size(); ++i) {
        int column = column_index(sources[i]);
        if (code_new) {
            column = sheet->columnCount();
            sheet->setColumnCount(column + 1);
            set_column_name(column, dialog.new_name());
        }
        if (column < 0)
            continue;
        for (const Written& w : columns[static_cast<std::size_t>(i)])
            put_number_cell(sheet, w.row, column, w.text);
    }
    set_modified(true);
}
