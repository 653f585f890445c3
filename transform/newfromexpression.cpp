// File > New From Expression.
#include "transform/newfromexpression.h"

#include "app/busy.h"
#include "app/mainwindow.h"
#include "app/numstrtablewidgetitem.h"
#include "ui_mainwindow.h"

#include <QBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QInputDialog>
#include <QLabel>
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

namespace {

// A newcomer's first question is the notation: one line of it under the
// input dialog's field. The dialog lays out its widgets only when it is
// shown, so the line joins the layout then.
class SyntaxHint : public QObject {
public:
    SyntaxHint(QInputDialog* dialog, const QString& text) : QObject(dialog), text(text) {
        dialog->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* dialog = qobject_cast<QInputDialog*>(watched);
        if (!dialog || event->type() != QEvent::Show || shown)
            return false;
        auto* layout = qobject_cast<QBoxLayout*>(dialog->layout());
        const auto* field = dialog->findChild<QLineEdit*>();
        if (!layout || !field)
            return false;
        shown = true;
        auto* hint = new QLabel(text, dialog);
        hint->setObjectName("syntaxHint");
        hint->setTextFormat(Qt::PlainText);
        const int at = layout->indexOf(const_cast<QLineEdit*>(field));
        layout->insertWidget(at >= 0 ? at + 1 : layout->count() - 1, hint);
        return false;
    }

private:
    QString text;
    bool shown = false;
};

} // namespace

void MainWindow::on_actionNew_From_Expression_triggered() {
    if (!save())
        return;
    QInputDialog dialog(this);
    dialog.setWindowTitle("New Truth Table");
    dialog.setLabelText("Expression:");
    dialog.setTextEchoMode(QLineEdit::Normal);
    SyntaxHint hint(&dialog, "Example: A*B + ~C");
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QString text = dialog.textValue();
    if (text.isEmpty())
        return;

    // A long expression takes a moment to read, and its sheet to build: the
    // busy cursor shows for both, but not over a message box.
    boolexpr::ParseResult parsed;
    {
        const BusyCursor busy;
        parsed = boolexpr::parse(text.toStdString());
    }
    if (parsed.status == boolexpr::ParseResult::invalid ||
        parsed.status == boolexpr::ParseResult::expectation ||
        parsed.status == boolexpr::ParseResult::too_deep) {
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
    {
        const BusyCursor busy;
        build_expression_sheet(*this, ui->tableWidget, parsed.tree, names);
    }
    // The generated sheet is a new one: it must never be saved over the file
    // the previous sheet came from, so it is untitled as after New.
    fileName.clear();
    setWindowTitle("Untitled");
    selection_count->clear();
    set_modified(true);
    start_output();
    output("new from expression: " + text + "\n\n");
    if (parsed.status == boolexpr::ParseResult::unparsed)
        QMessageBox::critical(this, "Parsing Error",
                              QString::fromStdString(boolexpr::message(parsed)), QMessageBox::Ok);
}
