/*
 * Lets the user move variables from an offered list into a chosen list, each as it is or with a
 * "~" prefix for negation, and on OK copies the chosen texts into `chosen`. Moving takes the item
 * out of the offered list, so each offered variable can be added once, either way. Reset refills
 * the offered list from the names the dialog holds by reference, so the caller's vector must
 * outlive the dialog. update_buttons runs after each change: the add buttons follow the current
 * item, and OK needs at least one chosen set.
 */
#include "analyses/coincidencedialog.h"

#include "app/checks.h"
#include "app/mainwindow.h"
#include "ui_coincidencedialog.h"

#include <QPushButton>

CoincidenceDialog::CoincidenceDialog(const std::vector<std::string>& variables,
                                     MainWindow* main_window, QWidget* parent)
    : QDialog(parent), ui(new Ui::CoincidenceDialog), variable_list(variables),
      main_window(main_window) {
    ui->setupUi(this);
    fill_variables();
    update_buttons();
}

CoincidenceDialog::~CoincidenceDialog() {
    delete ui;
}

void CoincidenceDialog::fill_variables() {
    for (const std::string& name : variable_list)
        ui->variables->addItem(QString::fromStdString(name));
}

void CoincidenceDialog::restore(const QStringList& names) {
    for (const QString& name : names) {
        const bool negated = name.startsWith(QLatin1Char('~'));
        // The "~" is stripped for the lookup and put back by move_current. A name already moved is
        // no longer offered, so a duplicate in `names` is skipped.
        const auto found = ui->variables->findItems(negated ? name.mid(1) : name, Qt::MatchExactly);
        if (found.isEmpty())
            continue;
        ui->variables->setCurrentItem(found.first());
        move_current(negated ? "~" : "");
    }
    // Moving leaves no current item, so the first remaining variable becomes current, or none (-1)
    // when the list is empty.
    ui->variables->setCurrentRow(ui->variables->count() > 0 ? 0 : -1);
    update_buttons();
}

void CoincidenceDialog::update_buttons() {
    const bool current = ui->variables->currentItem() != nullptr;
    ui->add->setEnabled(current);
    ui->add_negated->setEnabled(current);
    ui->buttonBox->button(QDialogButtonBox::Ok)->setEnabled(ui->added_variables->count() > 0);
}

void CoincidenceDialog::on_variables_itemSelectionChanged() {
    update_buttons();
}

void CoincidenceDialog::move_current(const QString& prefix) {
    const int row = ui->variables->currentRow();
    if (!ui->variables->currentItem() || row < 0)
        return;
    // takeItem hands the item over to the caller; it is deleted once its text has been copied into
    // the chosen list.
    QListWidgetItem* item = ui->variables->takeItem(row);
    ui->added_variables->addItem(prefix + item->text());
    delete item;
    update_buttons();
}

void CoincidenceDialog::on_add_clicked() {
    move_current(QString());
}

void CoincidenceDialog::on_add_negated_clicked() {
    move_current("~");
}

void CoincidenceDialog::on_buttonBox_clicked(QAbstractButton* button) {
    // The Reset button is recognised by its text, and any other button is left to the dialog.
    if (button->text() != QLatin1String("Reset"))
        return;
    ui->variables->clear();
    ui->added_variables->clear();
    fill_variables();
    update_buttons();
}

void CoincidenceDialog::on_buttonBox_accepted() {
    QStringList names;
    for (int i = 0; i < ui->added_variables->count(); ++i)
        names << ui->added_variables->item(i)->text();
    // A name two columns share would read the first of them only.
    if (main_window && !check_names_unshared(this, *main_window, names))
        return;
    chosen.clear();
    for (const QString& name : names)
        chosen.push_back(name.toStdString());
    accept();
}
