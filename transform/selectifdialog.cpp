/*
 * Lets the user compose a case selection condition: the constructor fills three pick lists, each
 * click puts the picked text into the expression editor and clears that list's selection, and
 * accept() checks the names the expression uses before the dialog closes.
 */
#include "transform/selectifdialog.h"

#include "transform/expressionlists.h"
#include "ui_selectifdialog.h"

#include "app/checks.h"
#include "app/mainwindow.h"
#include "transform/compute.h"

SelectIfDialog::SelectIfDialog(const std::vector<std::string>& variables, QWidget* parent)
    : QDialog(parent), ui(new Ui::SelectIfDialog) {
    ui->setupUi(this);
    // The sheet's names come as std::string and are converted once, in their given order.
    QStringList names;
    for (const std::string& v : variables)
        names << QString::fromStdString(v);
    fill_list(ui->variables, names);
    fill_list(ui->functions, select_if_functions());
    fill_list(ui->operators, expression_operators());
}

SelectIfDialog::~SelectIfDialog() { delete ui; }

QString SelectIfDialog::expression() const { return ui->expression->toPlainText(); }

// Functions go in through insert_function, the operators and variables through insert_entry.
void SelectIfDialog::on_functions_itemClicked(QListWidgetItem* item) {
    insert_function(ui->expression, item->text());
    clear_selection(ui->functions);
}

void SelectIfDialog::on_operators_itemClicked(QListWidgetItem* item) {
    insert_entry(ui->expression, item->text());
    clear_selection(ui->operators);
}

void SelectIfDialog::on_variables_itemClicked(QListWidgetItem* item) {
    insert_entry(ui->expression, item->text());
    clear_selection(ui->variables);
}

void SelectIfDialog::accept() {
    const QStringList names = expression_names(expression());
    // Only a MainWindow parent is checked; with any other parent, or none, the dialog closes
    // without the check.
    if (const auto* main_window = qobject_cast<const MainWindow*>(parentWidget()))
        if (!check_names_unshared(this, *main_window, names))
            return;
    QDialog::accept();
}
