/*
 * Collects a target name and an expression for Compute, with clickable lists of the given
 * variables, the functions and the operators that insert their text into the expression editor.
 * Every edit of either field re-runs update_buttons, which keeps OK enabled only while both fields
 * hold text and the target matches no listed variable. On OK, accept first refuses names that two
 * columns of the main window's sheet share, and only then closes the dialog.
 */
#include "transform/computedialog.h"

#include "transform/expressionlists.h"
#include "ui_computedialog.h"

#include "app/checks.h"
#include "app/mainwindow.h"
#include "transform/compute.h"

#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

ComputeDialog::ComputeDialog(const std::vector<std::string>& variables, QWidget* parent)
    : QDialog(parent), ui(new Ui::ComputeDialog) {
    ui->setupUi(this);
    // The validator lets the target hold only a letter followed by letters, digits and "_", but an
    // empty field stays possible, which is why update_buttons also checks for emptiness.
    ui->target->setValidator(new QRegularExpressionValidator(
        QRegularExpression("[A-Za-z][A-Za-z0-9_]*"), ui->target));
    QStringList names;
    for (const std::string& v : variables)
        names << QString::fromStdString(v);
    fill_list(ui->variables, names);
    fill_list(ui->functions, compute_functions());
    fill_list(ui->operators, expression_operators());
    // Called once here so that OK starts disabled while both fields are empty.
    update_buttons();
}

ComputeDialog::~ComputeDialog() { delete ui; }

QString ComputeDialog::expression() const { return ui->expression->toPlainText(); }

QString ComputeDialog::target() const { return ui->target->text(); }

void ComputeDialog::update_buttons() {
    const QString name = target();
    bool ok = !name.isEmpty() && !expression().isEmpty();
    // The comparison is exact text, so a target that differs from a listed variable only in case
    // still enables OK.
    for (int i = 0; ok && i < ui->variables->count(); ++i)
        if (ui->variables->item(i)->text() == name)
            ok = false;
    ui->buttonBox->button(QDialogButtonBox::Ok)->setEnabled(ok);
}

void ComputeDialog::on_expression_textChanged() { update_buttons(); }

void ComputeDialog::on_target_textChanged(const QString&) { update_buttons(); }

void ComputeDialog::on_functions_itemClicked(QListWidgetItem* item) {
    insert_function(ui->expression, item->text());
    clear_selection(ui->functions);
}

void ComputeDialog::on_operators_itemClicked(QListWidgetItem* item) {
    insert_entry(ui->expression, item->text());
    clear_selection(ui->operators);
}

void ComputeDialog::on_variables_itemClicked(QListWidgetItem* item) {
    insert_entry(ui->expression, item->text());
    clear_selection(ui->variables);
}

void ComputeDialog::accept() {
    // The names keep their repeats and end with the target; when the parent is not a MainWindow
    // the check is skipped and the dialog closes at once.
    QStringList names = expression_names(expression());
    names << target();
    if (const auto* main_window = qobject_cast<const MainWindow*>(parentWidget()))
        if (!check_names_unshared(this, *main_window, names))
            return;
    QDialog::accept();
}
