// Variables > Compute.
#include "transform/compute.h"

#include "app/busy.h"
#include "app/mainwindow.h"
#include "transform/computedialog.h"
#include "transform/prelude.h"
#include "transform/scriptfunction.h"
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
// A combining accent continues a name, as in a name typed decomposed.
bool name_part(QChar c) {
    return c.isLetter() || c.isDigit() || c == QLatin1Char('_') || c.isMark();
}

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
        if (cell_is_missing(text)) {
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

namespace {

// What the compiled expression of one command takes: each name that is a
// column and can be a script variable, once, with its negation.
struct Bindings {
    QStringList parameters;        // name, name_negated, ...
    std::vector<std::size_t> from; // the index into the case's values of each pair
};

Bindings bindings(const QStringList& names, const std::vector<int>& columns) {
    Bindings b;
    for (int i = 0; i < names.size(); ++i) {
        const QString name = comparable_name(names[i]);
        if (columns[i] < 0 || !is_script_identifier(name) || b.parameters.contains(name))
            continue;
        b.parameters << name << name + "_negated";
        b.from.push_back(static_cast<std::size_t>(i));
    }
    return b;
}

// The value of the expression for one case: through the compiled function
// when there is one; else (a list of statements, or no valid text at all)
// evaluated as a script over globals, as it always was.
QJSValue evaluate_case(QJSEngine& engine, QJSValue& function, const QString& expression,
                       const Bindings& b, const std::vector<double>& values) {
    QJSValueList arguments;
    arguments.reserve(b.parameters.size());
    for (std::size_t i : b.from)
        arguments << values[i] << 1.0 - values[i];
    if (function.isCallable())
        return function.call(arguments);
    QJSValue global = engine.globalObject();
    for (int i = 0; i < b.parameters.size(); ++i)
        global.setProperty(b.parameters[i], arguments[i]);
    return engine.evaluate(expression);
}

QString cell_text(const QJSValue& value) {
    return QString::number(value.toNumber(), 'f', 2);
}

} // namespace

QString compute_case(QJSEngine& engine, const QString& expression, const QStringList& names,
                     const std::vector<int>& columns, const std::vector<double>& values) {
    const Bindings b = bindings(names, columns);
    const QString text = comparable_name(expression);
    QJSValue function = script_function(engine, text, b.parameters);
    return cell_text(evaluate_case(engine, function, text, b, values));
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

QString unknown_name(const QString& typed, const MainWindow& main_window, QJSEngine& engine) {
    static const QStringList words{"true",   "false",      "null", "undefined", "typeof",
                                   "void",   "instanceof", "in",   "new",       "this",
                                   "delete", "function",   "var",  "let",       "const",
                                   "return", "if",         "else"};
    const QJSValue global = engine.globalObject();
    const QString expression = comparable_name(typed);
    const int n = expression.size();
    int i = 0;
    while (i < n) {
        const QChar c = expression.at(i);
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            // Quoted text names nothing.
            for (++i; i < n && expression.at(i) != c; ++i)
                if (expression.at(i) == QLatin1Char('\\'))
                    ++i;
            ++i;
            continue;
        }
        if (c.isDigit()) {
            // A number, with its exponent or hexadecimal digits: 1e5, 0x1F.
            while (i < n && (name_part(expression.at(i)) || expression.at(i) == QLatin1Char('.')))
                ++i;
            continue;
        }
        if (!name_start(c)) {
            ++i;
            continue;
        }
        const int start = i;
        while (i < n && name_part(expression.at(i)))
            ++i;
        const QString name = expression.mid(start, i - start);
        int before = start - 1;
        while (before >= 0 && expression.at(before).isSpace())
            --before;
        if (before >= 0 && expression.at(before) == QLatin1Char('.'))
            continue; // a property, as in Math.PI
        int after = i;
        while (after < n && expression.at(after).isSpace())
            ++after;
        if (after < n && expression.at(after) == QLatin1Char('('))
            continue; // a function: one the engine lacks gives an error of its own
        if (script_column(main_window, name) >= 0 || words.contains(name) ||
            global.hasProperty(name))
            continue; // a variable, a word of the language, a function or constant
        return name;
    }
    return QString();
}

QString unknown_name_message(const QString& name) {
    return "There is no variable named " + name + "; the names are case-sensitive.";
}

ComputedTexts compute_texts(const MainWindow& main_window, QJSEngine& engine,
                            const QString& expression, const QStringList& names,
                            const std::vector<int>& columns, int rows,
                            const std::function<bool(int)>& step) {
    // Compiled once for the command, called once per case.
    const Bindings b = bindings(names, columns);
    const QString text = comparable_name(expression);
    QJSValue function = script_function(engine, text, b.parameters);
    ComputedTexts computed;
    computed.texts.reserve(rows);
    for (int r = 0; r < rows; ++r) {
        if (step && !step(r)) {
            computed.cancelled = true;
            return computed;
        }
        const CaseValues c = read_case(main_window, names, columns, r);
        if (c.status != CaseValues::complete) {
            computed.texts << QString();
            continue;
        }
        const QJSValue value = evaluate_case(engine, function, text, b, c.values);
        if (value.isError())
            computed.error = value.toString();
        computed.texts << cell_text(value);
    }
    return computed;
}

QString no_number_message(const ComputedTexts& computed) {
    bool complete = false;
    for (const QString& text : computed.texts) {
        if (text.isEmpty())
            continue; // a case with a missing input
        if (text != QLatin1String("nan"))
            return QString();
        complete = true;
    }
    if (!complete)
        return QString();
    // The engine's own words say why, when it has any.
    return "The expression gives no number for any case, so nothing was computed." +
           (computed.error.isEmpty() ? QString() : "\n" + computed.error);
}

void MainWindow::on_actionCompute_triggered() {
    std::vector<std::string> variables;
    get_variables(variables, false);
    ComputeDialog dialog(variables, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QString target = dialog.target();
    const QString expression = dialog.expression();

    QStringList names = expression_names(comparable_name(expression));
    std::vector<int> columns;
    for (const QString& name : names)
        columns.push_back(script_column(*this, name));
    const QString unusable = unusable_name(*this, expression);
    if (!unusable.isEmpty()) {
        QMessageBox::critical(this, "Compute Problem", unusable_name_message(unusable));
        return;
    }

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
    // A misspelt name or a placeholder left from the function list would
    // give a column of nan.
    const QString unknown = unknown_name(expression, *this, engine);
    if (!unknown.isEmpty()) {
        QMessageBox::critical(this, "Compute Problem", unknown_name_message(unknown));
        return;
    }
    // Every value is checked before anything is written, so a bad cell
    // leaves the sheet as it was.
    const QString problem = check_cases(*this, names, columns, ui->tableWidget->rowCount());
    if (!problem.isEmpty()) {
        QMessageBox::critical(this, "Compute Problem", problem);
        return;
    }

    QStringList targets{target};
    QStringList expressions{rewritten};
    if (form == DualcalForm::valid) {
        const QString& x = arguments[0];
        targets = QStringList{target + "HI", target + "LO"};
        expressions = QStringList{
            "calibrate(" + x + "," + arguments[1] + "," + arguments[2] + "," + arguments[3] + ")",
            "calibrate(" + x + "," + arguments[4] + "," + arguments[3] + "," + arguments[2] + ")"};
    }
    if (ui->tableWidget->rowCount() == 0)
        on_actionAddCases_triggered();
    if (ui->tableWidget->rowCount() == 0)
        return;
    // Every value is computed before anything is written, so that an
    // expression giving no number at all, or Cancel in the progress dialog,
    // leaves the sheet as it was.
    const int rows = ui->tableWidget->rowCount();
    std::vector<QStringList> results;
    {
        WorkProgress progress("Compute", "Computing " + target + "...", this);
        const unsigned long long total = static_cast<unsigned long long>(rows) * expressions.size();
        for (const QString& e : expressions) {
            const unsigned long long before = static_cast<unsigned long long>(rows) * results.size();
            ComputedTexts computed =
                compute_texts(*this, engine, e, names, columns, rows,
                              [&](int r) { return progress.step(before + r, total); });
            if (computed.cancelled)
                return;
            const QString none = no_number_message(computed);
            if (!none.isEmpty()) {
                progress.finish();
                QMessageBox::critical(this, "Compute Problem", none);
                return;
            }
            results.push_back(std::move(computed.texts));
        }
    }

    start_output();
    output("compute: " + target + " = " + expression + "\n\n");
    for (std::size_t i = 0; i < results.size(); ++i)
        write_computed(targets[static_cast<int>(i)], results[i]);
    set_modified(true);
    QList<int> written;
    for (const QString& t : targets)
        written << column_index(t);
    show_computed_columns(ui->tableWidget, written);
}

void MainWindow::write_computed(const QString& target, const QStringList& texts) {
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
    const BusyCursor busy;
    const SortingPause pause(sheet);
    for (int r = 0; r < sheet->rowCount() && r < texts.size(); ++r)
        set_cell_text(sheet, r, column, texts[r]);
}
