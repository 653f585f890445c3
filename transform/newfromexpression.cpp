// File > New From Expression.
#include "transform/newfromexpression.h"

#include "app/mainwindow.h"
#include "app/numstrtablewidgetitem.h"
#include "ui_mainwindow.h"

#include <QHeaderView>
#include <QInputDialog>
#include <QMessageBox>
#include <QSignalBlocker>

QString too_many_variables_message(int variables) {
    return QString("An expression may use at most %1 variables; this one uses %2.")
        .arg(max_expression_variables)
        .arg(variables);
}

void build_expression_sheet(MainWindow& main_window, QTableWidget* sheet,
                            const boolexpr::node& tree, const std::vector<std::string>& names) {
    const int k = static_cast<int>(names.size());
    const int rows = 1 << k;
    sheet->setSortingEnabled(false);
    sheet->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    {
        // Building the sheet is one change, reported once by the caller.
        const QSignalBlocker blocker(sheet);
        sheet->clear();
        sheet->setColumnCount(k + 1);
        sheet->setRowCount(rows);
        for (int j = 0; j < k; ++j)
            main_window.set_column_name(j, QString::fromStdString(names[j]));
        main_window.set_column_name(k, "y");
        std::vector<bool> values(k);
        for (int r = 0; r < rows; ++r) {
            for (int j = 0; j < k; ++j) {
                values[j] = (r >> (k - 1 - j)) & 1;
                sheet->setItem(r, j, new NumStrTableWidgetItem(values[j] ? "1" : "0"));
            }
            const bool y = boolexpr::evaluate(tree, names, values);
            sheet->setItem(r, k, new NumStrTableWidgetItem(y ? "1" : "0"));
        }
    }
    sheet->setSortingEnabled(true);
}

void MainWindow::on_actionNew_From_Expression_triggered() {
    if (!save())
        return;
    bool ok = false;
    const QString text = QInputDialog::getText(this, "New Truth Table", "Expression:",
                                               QLineEdit::Normal, QString(), &ok);
    if (!ok || text.isEmpty())
        return;

    const boolexpr::ParseResult parsed = boolexpr::parse(text.toStdString());
    if (parsed.status == boolexpr::ParseResult::invalid ||
        parsed.status == boolexpr::ParseResult::expectation) {
        QMessageBox::critical(this, "Parsing Error",
                              QString::fromStdString(boolexpr::message(parsed)), QMessageBox::Ok);
        return;
    }
    const std::vector<std::string> names = boolexpr::variables(parsed.tree);
    if (static_cast<int>(names.size()) > max_expression_variables) {
        QMessageBox::critical(this, "Parsing Error",
                              too_many_variables_message(static_cast<int>(names.size())),
                              QMessageBox::Ok);
        return;
    }
    build_expression_sheet(*this, ui->tableWidget, parsed.tree, names);
    set_modified(true);
    if (parsed.status == boolexpr::ParseResult::unparsed)
        QMessageBox::critical(this, "Parsing Error",
                              QString::fromStdString(boolexpr::message(parsed)), QMessageBox::Ok);
}
