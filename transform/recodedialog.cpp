/*
 * Collects recode rules and targets for Variables > Recode. The given variables are listed both in
 * the based-on box and as a checkable list. The mode buttons swap between the new-variable widgets
 * and that list, and each change that affects the choice calls update_ok. Add builds a Rule from
 * the checked buttons and appends it to rule_list and to the rules list, row for row, which Remove
 * relies on. The dialog owns the rules, so a caller must use rules() before the dialog is
 * destroyed.
 */
#include "transform/recodedialog.h"

#include "transform/rule.h"
#include "ui_recodedialog.h"

#include "app/checks.h"
#include "app/mainwindow.h"

#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

RecodeDialog::RecodeDialog(const std::vector<std::string>& variables, QWidget* parent)
    : QDialog(parent), ui(new Ui::RecodeDialog) {
    ui->setupUi(this);
    // Matches the pattern that a script's recode into accepts for a new name.
    ui->new_variable->setValidator(new QRegularExpressionValidator(
        QRegularExpression("[A-Za-z][A-Za-z0-9_]*"), ui->new_variable));
    for (const std::string& v : variables) {
        const QString name = QString::fromStdString(v);
        ui->from->addItem(name);
        auto* item = new QListWidgetItem(name, ui->variables);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    // The in-place list starts hidden; show_code_widgets swaps it with the new-variable widgets.
    ui->variables->hide();
    update_ok();
}

// Every rule is deleted, so pointers taken from rules() dangle afterwards.
RecodeDialog::~RecodeDialog() {
    for (Rule* r : rule_list)
        delete r;
    delete ui;
}

bool RecodeDialog::code_new() const { return ui->code->isChecked(); }

QString RecodeDialog::new_name() const { return ui->new_variable->text(); }

QString RecodeDialog::from() const { return ui->from->currentText(); }

std::vector<QString> RecodeDialog::variables() const {
    std::vector<QString> names;
    for (int i = 0; i < ui->variables->count(); ++i)
        if (ui->variables->item(i)->checkState() == Qt::Checked)
            names.push_back(ui->variables->item(i)->text());
    return names;
}

// OK needs a rule. For a new variable it also needs a name that is not empty and differs from
// every listed variable. In place it needs at least one checked variable.
void RecodeDialog::update_ok() {
    bool ok = !rule_list.empty();
    if (ok && code_new()) {
        const QString name = new_name();
        ok = !name.isEmpty();
        for (int i = 0; ok && i < ui->variables->count(); ++i)
            if (ui->variables->item(i)->text() == name)
                ok = false;
    } else if (ok) {
        ok = !variables().empty();
    }
    ui->buttonBox->button(QDialogButtonBox::Ok)->setEnabled(ok);
}

void RecodeDialog::show_code_widgets(bool code) {
    for (QWidget* w : {static_cast<QWidget*>(ui->name), static_cast<QWidget*>(ui->new_variable),
                       static_cast<QWidget*>(ui->based_on), static_cast<QWidget*>(ui->from)})
        w->setVisible(code);
    ui->variables->setVisible(!code);
    update_ok();
}

void RecodeDialog::on_code_clicked() { show_code_widgets(true); }

void RecodeDialog::on_recode_clicked() { show_code_widgets(false); }

bool RecodeDialog::refuse(const QString& title, QWidget* field) {
    QMessageBox::critical(this, title, "Please enter a value");
    field->setFocus();
    return false;
}

// The new value's text is checked only when value_new is checked. It is stored even for a rule to
// missing, where text() ignores it. When none of the five old-value buttons tried below is
// checked, the rule is else.
void RecodeDialog::on_add_clicked() {
    if (ui->value_new->isChecked() && ui->value_new_value->text().isEmpty()) {
        refuse("Value Required", ui->value_new_value);
        return;
    }
    const QString new_value = ui->value_new_value->text();
    const bool to_missing = ui->missing_new->isChecked();
    Rule* rule = nullptr;
    if (ui->value_old->isChecked()) {
        if (ui->value_old_value->text().isEmpty()) {
            refuse("Value Required", ui->value_old_value);
            return;
        }
        rule = new Value(ui->value_old_value->text(), to_missing, new_value);
    } else if (ui->missing_old->isChecked()) {
        rule = new Missing(to_missing, new_value);
    } else if (ui->range_low_high->isChecked()) {
        if (ui->lh_low->text().isEmpty()) {
            refuse("Low Value Required", ui->lh_low);
            return;
        }
        if (ui->lh_high->text().isEmpty()) {
            refuse("High Value Required", ui->lh_high);
            return;
        }
        rule = new LowHigh(ui->lh_low->text(), ui->lh_high->text(), to_missing, new_value);
    } else if (ui->range_lowest_high->isChecked()) {
        if (ui->high->text().isEmpty()) {
            refuse("High Value Required", ui->high);
            return;
        }
        rule = new LowestHigh(ui->high->text(), to_missing, new_value);
    } else if (ui->range_low_highest->isChecked()) {
        if (ui->low->text().isEmpty()) {
            refuse("Low Value Required", ui->low);
            return;
        }
        rule = new LowHighest(ui->low->text(), to_missing, new_value);
    } else {
        rule = new Otherwise(to_missing, new_value);
    }
    rule_list.push_back(rule);
    ui->rules->addItem(rule->text());
    update_ok();
}

void RecodeDialog::on_remove_clicked() {
    const QList<QListWidgetItem*> selected = ui->rules->selectedItems();
    if (selected.isEmpty())
        return;
    // Only the first selected item is removed, and its row is also the index of its rule.
    const int row = ui->rules->row(selected.first());
    delete ui->rules->takeItem(row);
    delete rule_list[static_cast<size_t>(row)];
    rule_list.erase(rule_list.begin() + row);
    update_ok();
}

void RecodeDialog::on_rules_itemSelectionChanged() {
    ui->remove->setEnabled(!ui->rules->selectedItems().isEmpty());
}

void RecodeDialog::on_variables_itemChanged(QListWidgetItem*) { update_ok(); }

void RecodeDialog::on_new_variable_textEdited(const QString&) { update_ok(); }

// Typing in a field checks its button, so the rule kind follows the field being edited.
void RecodeDialog::on_value_old_value_textChanged(const QString&) {
    ui->value_old->setChecked(true);
}

void RecodeDialog::on_lh_low_textChanged(const QString&) { ui->range_low_high->setChecked(true); }

void RecodeDialog::on_lh_high_textChanged(const QString&) { ui->range_low_high->setChecked(true); }

void RecodeDialog::on_high_textChanged(const QString&) { ui->range_lowest_high->setChecked(true); }

void RecodeDialog::on_low_textChanged(const QString&) { ui->range_low_highest->setChecked(true); }

void RecodeDialog::on_value_new_value_textChanged(const QString&) {
    ui->value_new->setChecked(true);
}

void RecodeDialog::accept() {
    QStringList names;
    if (code_new())
        names << from();
    else
        for (const QString& v : variables())
            names << v;
    // The shared-name check runs only under the main window; with any other parent the dialog
    // accepts without it.
    if (const auto* main_window = qobject_cast<const MainWindow*>(parentWidget()))
        if (!check_names_unshared(this, *main_window, names))
            return;
    QDialog::accept();
}
