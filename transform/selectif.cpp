// Cases > Select If and Cancel Selection.
#include "transform/selectif.h"

#include "app/busy.h"
#include "app/mainwindow.h"
#include "transform/compute.h"
#include "transform/prelude.h"
#include "transform/scriptfunction.h"
#include "transform/selectifdialog.h"
#include "transform/sheetcells.h"
#include "ui_mainwindow.h"

#include <QJSEngine>
#include <QLabel>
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
            if (!cell_is_missing(text) && !cell_number(text, value))
                return not_a_number_message(variables.names[i], r, text);
        }
    return QString();
}

QString assignment_message(const QString& condition) {
    QString fixed;
    bool found = false;
    QChar quote;
    const int n = condition.size();
    for (int i = 0; i < n; ++i) {
        const QChar c = condition.at(i);
        fixed += c;
        if (!quote.isNull()) {
            if (c == QLatin1Char('\\') && i + 1 < n)
                fixed += condition.at(++i);
            else if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == QLatin1Char('"') || c == QLatin1Char('\'') || c == QLatin1Char('`')) {
            quote = c;
            continue;
        }
        if (c != QLatin1Char('='))
            continue;
        const QChar before = i > 0 ? condition.at(i - 1) : QChar();
        const QChar after = i + 1 < n ? condition.at(i + 1) : QChar();
        if (after == QLatin1Char('=') || after == QLatin1Char('>')) {
            // "==", "===", "=>": the rest of the operator is taken whole.
            while (i + 1 < n && condition.at(i + 1) == QLatin1Char('='))
                fixed += condition.at(++i);
            continue;
        }
        if (QString("=!<>").contains(before))
            continue;
        fixed += QLatin1Char('=');
        found = true;
    }
    if (!found)
        return QString();
    return "Use == to compare, as in " + fixed.trimmed() + ".";
}

QString selection_count_text(int selected, int cases) {
    return QString("%1 of %2 %3 selected")
        .arg(selected)
        .arg(cases)
        .arg(cases == 1 ? "case" : "cases");
}

namespace {

// A condition made ready for one command: only the variables it names are
// bound, as parameters, so that no column shadows the prelude or the
// engine's globals; the function is compiled once.
struct PreparedCondition {
    QString text;
    QStringList parameters;
    std::vector<int> columns;
    QJSValue function;
};

PreparedCondition prepare_condition(QJSEngine& engine, const QString& condition,
                                    const ConditionVariables& variables) {
    PreparedCondition p;
    p.text = comparable_name(condition);
    const QStringList named = expression_names(p.text);
    for (int i = 0; i < variables.names.size(); ++i) {
        const QString name = comparable_name(variables.names[i]);
        if (!named.contains(name) || p.parameters.contains(name))
            continue;
        p.parameters << name;
        p.columns.push_back(variables.columns[i]);
    }
    p.function = script_function(engine, p.text, p.parameters);
    return p;
}

bool prepared_holds(QJSEngine& engine, PreparedCondition& p, const MainWindow& main_window,
                    int row) {
    QJSValueList arguments;
    arguments.reserve(p.parameters.size());
    for (int column : p.columns) {
        const QString cell = main_window.get_cell(row, column);
        double value = 0;
        if (!cell.isEmpty() && cell_number(cell, value))
            arguments << QJSValue(value);
        else
            arguments << QJSValue(QJSValue::NullValue);
    }
    if (p.function.isCallable())
        return p.function.call(arguments).toBool();
    // Not a single expression: evaluated as a script over globals.
    QJSValue global = engine.globalObject();
    for (int i = 0; i < p.parameters.size(); ++i)
        global.setProperty(p.parameters[i], arguments[i]);
    return engine.evaluate(p.text).toBool();
}

} // namespace

bool condition_holds(QJSEngine& engine, const QString& condition,
                     const ConditionVariables& variables, const MainWindow& main_window,
                     int row) {
    PreparedCondition p = prepare_condition(engine, condition, variables);
    return prepared_holds(engine, p, main_window, row);
}

bool condition_rows(QJSEngine& engine, const QString& condition,
                    const ConditionVariables& variables, const MainWindow& main_window,
                    int rows, std::vector<char>& holds, const std::function<bool(int)>& step) {
    PreparedCondition p = prepare_condition(engine, condition, variables);
    holds.assign(static_cast<std::size_t>(rows), 0);
    for (int r = 0; r < rows; ++r) {
        if (step && !step(r))
            return false;
        holds[static_cast<std::size_t>(r)] = prepared_holds(engine, p, main_window, r) ? 1 : 0;
    }
    return true;
}

void MainWindow::on_actionSelect_If_triggered() {
    std::vector<std::string> numeric;
    get_variables(numeric, false);
    SelectIfDialog dialog(numeric, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QString condition = dialog.expression();
    const QString assignment = assignment_message(condition);
    if (!assignment.isEmpty()) {
        QMessageBox::critical(this, "Select If Problem", assignment);
        return;
    }
    const ConditionVariables variables = condition_variables(*this, numeric);
    const QString unusable = unusable_name(*this, condition);
    if (!unusable.isEmpty()) {
        QMessageBox::critical(this, "Select If Problem", unusable_name_message(unusable));
        return;
    }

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

    // Every case is judged before the selection changes, so that Cancel in
    // the progress dialog leaves the selection as it was.
    WorkProgress progress("Select If", "Selecting cases...", this);
    const int rows = sheet->rowCount();
    std::vector<char> selected_rows;
    if (!condition_rows(engine, condition, variables, *this, rows, selected_rows, [&](int r) {
            return progress.step(static_cast<unsigned long long>(r),
                                 static_cast<unsigned long long>(rows));
        }))
        return;
    progress.last_stage("Marking the cases...");

    const bool was_modified = modified;
    start_output();
    output("select cases if " + condition + "\n\n");
    ui->actionCancel_Selection->setEnabled(false);
    int selected_count = 0;
    {
        // Selecting cases is no edit of the data.
        const QSignalBlocker blocker(sheet);
        const SortingPause pause(sheet);
        for (int r = 0; r < rows; ++r) {
            const bool selected = selected_rows[static_cast<std::size_t>(r)] != 0;
            selected_count += selected ? 1 : 0;
            if (!selected)
                ui->actionCancel_Selection->setEnabled(true);
            sheet_select_case(sheet, r, selected);
        }
    }
    set_modified(was_modified);
    // How many cases the analyses will read, where the user looks next.
    selection_count->setText(selection_count_text(selected_count, sheet->rowCount()));
}

void MainWindow::on_actionCancel_Selection_triggered() {
    const bool was_modified = modified;
    QTableWidget* sheet = ui->tableWidget;
    {
        const QSignalBlocker blocker(sheet);
        const SortingPause pause(sheet);
        for (int r = 0; r < sheet->rowCount(); ++r)
            sheet_select_case(sheet, r, true);
    }
    ui->actionCancel_Selection->setEnabled(false);
    set_modified(was_modified);
    selection_count->setText(selection_count_text(sheet->rowCount(), sheet->rowCount()));
}
