// Variables > Compute.
#include "transform/compute.h"

#include "app/mainwindow.h"
#include "transform/computedialog.h"
#include "transform/prelude.h"
#include "transform/sheetcells.h"
#include "ui_mainwindow.h"

#include <QItemSelection>
#include <QJSEngine>
#include <QMessageBox>
#include <QTableWidget>
#include <algorithm>

namespace {

// A name starts at a letter and runs over letters, digits and "_", the
// characters a variable name may hold, so that a variable such as x_1 (which
// Compute itself may have made) can be used in the next expression.
bool name_start(QChar c) { return c.isLetter(); }
bool name_part(QChar c) { return c.isLetter() || c.isDigit() || c == QLatin1Char('_'); }

} // namespace

QStringList expression_names(const QString& expression) {
    QStringList names;
    int i = 0;
    const int n = expression.size();
    while (i < n) {
        if (!name_start(expression.at(i))) {
            ++i;
            continue;
        }
        const int start = i;
        while (i < n && name_part(expression.at(i)))
            ++i;
        if (i < n && expression.at(i) == QLatin1Char('('))
            continue; // a function
        names << expression.mid(start, i - start);
    }
    return names;
}

QString rewrite_negations(const QString& expression) {
    // The whole name after "~" is negated, digits included and up to the
    // first character that ends a name, so that ~x1 and fuzzyand(~A,B) read
    // as written.
    QString result;
    result.reserve(expression.size() + 16);
    int i = 0;
    const int n = expression.size();
    while (i < n) {
        const QChar c = expression.at(i);
        if (c == QLatin1Char('~') && i + 1 < n && name_start(expression.at(i + 1))) {
            int end = i + 1;
            while (end < n && name_part(expression.at(end)))
                ++end;
            result += expression.mid(i + 1, end - i - 1) + "_negated";
            i = end;
            continue;
        }
        result += c;
        ++i;
    }
    return result;
}

DualcalForm split_dualcal(const QString& expression, QStringList& arguments) {
    const QString text = expression.trimmed();
    if (!text.startsWith("dualcal("))
        return DualcalForm::none;
    if (!text.endsWith(QLatin1Char(')')))
        return DualcalForm::malformed;
    arguments = text.mid(8, text.size() - 9).split(QLatin1Char(','));
    if (arguments.size() != 5)
        return DualcalForm::malformed;
    for (const QString& a : arguments)
        if (a.trimmed().isEmpty())
            return DualcalForm::malformed;
    return DualcalForm::valid;
}

QString dualcal_message() {
    return "dualcal takes five arguments separated by commas: "
           "dualcal(x,n1,n2,n3,n4).";
}

CaseValues read_case(const MainWindow& main_window, const QStringList& names,
                     const std::vector<int>& columns, int row) {
    CaseValues result;
    result.values.assign(names.size(), 0.0);
    for (int i = 0; i < names.size(); ++i) {
        if (columns[i] < 0)
            continue; // no such column: the engine decides what the name means
        const QString text = main_window.get_cell(row, columns[i]);
        if (text.isEmpty()) {
            result.status = CaseValues::missing;
            return result;
        }
        if (!cell_number(text, result.values[i])) {
            result.status = CaseValues::not_a_number;
            result.bad_name = i;
            result.bad_text = text;
            return result;
        }
    }
    return result;
}

QString check_cases(const MainWindow& main_window, const QStringList& names,
                    const std::vector<int>& columns, int rows) {
    for (int r = 0; r < rows; ++r) {
        const CaseValues c = read_case(main_window, names, columns, r);
        if (c.status == CaseValues::not_a_number)
            return not_a_number_message(names[c.bad_name], r, c.bad_text);
    }
    return QString();
}

QString compute_case(QJSEngine& engine, const QString& expression, const QStringList& names,
                     const std::vector<int>& columns, const std::vector<double>& values) {
    QJSValue global = engine.globalObject();
    for (int i = 0; i < names.size(); ++i) {
        if (columns[i] < 0 || !is_script_identifier(names[i]))
            continue;
        global.setProperty(names[i], values[i]);
        global.setProperty(names[i] + "_negated", 1.0 - values[i]);
    }
    const double result = engine.evaluate(expression).toNumber();
    return QString::number(result, 'f', 2);
}

// What Compute wrote is scrolled into view and selected, so that the user
// sees the values at once, also in a wide sheet.
static void show_computed_columns(QTableWidget* sheet, const QList<int>& written) {
    QItemSelection selection;
    int last = -1;
    for (int column : written) {
        if (column < 0 || sheet->rowCount() == 0)
            continue;
        selection.select(sheet->model()->index(0, column),
                         sheet->model()->index(sheet->rowCount() - 1, column));
        last = column;
    }
    if (last < 0)
        return;
    const int row = std::max(0, sheet->currentRow());
    sheet->selectionModel()->setCurrentIndex(sheet->model()->index(row, last),
                                             QItemSelectionModel::NoUpdate);
    sheet->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    sheet->scrollTo(sheet->model()->index(row, last));
}

void MainWindow::on_actionCompute_triggered() {
    std::vector<std::string> variables;
    get_variables(variables, false);
    ComputeDialog dialog(variables, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QString target = dialog.target();
    const QString expression = dialog.expression();

    QStringList names = expression_names(expression);
    std::vector<int> columns;
    for (const QString& name : names)
        columns.push_back(column_index(name));

    QJSEngine engine;
    QString error;
    if (!load_prelude(engine, error)) {
        QMessageBox::critical(this, "Compute Problem", error);
        return;
    }

    const QString rewritten = rewrite_negations(expression);
    QStringList arguments;
    const DualcalForm form = split_dualcal(rewritten, arguments);
    if (form == DualcalForm::malformed) {
        QMessageBox::critical(this, "Compute Problem", dualcal_message());
        return;
    }
    // Every value is checked before anything is written, so a bad cell
    // leaves the sheet as it was.
    const QString problem = check_cases(*this, names, columns, ui->tableWidget->rowCount());
    if (!problem.isEmpty()) {
        QMessageBox::critical(this, "Compute Problem", problem);
        return;
    }

    start_output();
    output("compute: " + target + " = " + expression + "\n\n");

    if (form == DualcalForm::valid) {
        const QString& x = arguments[0];
        compute(target + "HI",
                "calibrate(" + x + "," + arguments[1] + "," + arguments[2] + "," + arguments[3] + ")",
                names, columns, engine);
        compute(target + "LO",
                "calibrate(" + x + "," + arguments[4] + "," + arguments[3] + "," + arguments[2] + ")",
                names, columns, engine);
    } else {
        compute(target, rewritten, names, columns, engine);
    }
    set_modified(true);
    show_computed_columns(ui->tableWidget,
                          form == DualcalForm::valid
                              ? QList<int>{column_index(target + "HI"), column_index(target + "LO")}
                              : QList<int>{column_index(target)});
}

void MainWindow::compute(const QString& target, const QString& expression, QStringList& names,
                         std::vector<int>& columns, QJSEngine& engine) {
    QTableWidget* sheet = ui->tableWidget;
    int column = column_index(target);
    if (column >= 0) {
        if (QMessageBox::question(this, "Replace Variable",
                                  "Variable " + target +
                                      " exists. Replace it with computed values?",
                                  QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
            return;
    } else {
        column = sheet->columnCount();
        sheet->setColumnCount(column + 1);
        set_column_name(column, target);
    }
    if (sheet->rowCount() == 0)
        on_actionAddCases_triggered();
    if (sheet->rowCount() == 0)
        return;

    const SortingPause pause(sheet);
    for (int r = 0; r < sheet->rowCount(); ++r) {
        const CaseValues c = read_case(*this, names, columns, r);
        if (c.status == CaseValues::not_a_number) {
            // Checked before the command wrote anything; kept for callers
            // that come here directly.
            QMessageBox::critical(this, "Compute Problem",
                                  not_a_number_message(names[c.bad_name], r, c.bad_text));
            return;
        }
        const QString text = c.status == CaseValues::missing
                                 ? QString()
                                 : compute_case(engine, expression, names, columns, c.values);
        set_cell_text(sheet, r, column, text);
    }
}
