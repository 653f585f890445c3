/*
 * A modal dialog that moves variable names between a list of offered variables, a single outcome
 * field and a table of chosen conditions. take_current and take_variable remove a name from the
 * list, the set and add slots place it, and return_variable (also reached by double-clicking a
 * condition) puts it back in its offered order. update_buttons runs after each move: it enables
 * the move buttons only while a list row is current, and OK only when an outcome and at least one
 * condition exist. restore replays a saved ConditionChoice into the freshly filled list and choice
 * reads the widgets back. OK validates, then copies choice() into the public result fields and
 * accepts.
 */
#include "truthtable/selectvariablesdialog.h"

#include "app/checks.h"
#include "app/mainwindow.h"
#include "app/sessionchoices.h"
#include "ui_selectvariablesdialog.h"

#include <QButtonGroup>
#include <QHeaderView>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>

namespace {
// The fixed height that add_condition gives each new condition row.
constexpr int row_height = 10;
}

SelectVariablesDialog::SelectVariablesDialog(std::vector<std::string> variables,
                                             std::vector<std::string>* case_variables,
                                             bool show_add_negated, bool outcome_test,
                                             QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint),
      outcome_test(outcome_test), ui(new Ui::SelectVariablesDialog),
      variable_list(std::move(variables)) {
    ui->setupUi(this);
    // In outcome-test mode the negated-outcome button is hidden, and the operator and value fields
    // are shown instead.
    ui->set_negated->setVisible(!outcome_test);
    ui->add_negated->setVisible(show_add_negated);
    ui->outcome_op->setVisible(outcome_test);
    ui->outcome_value->setVisible(outcome_test);
    if (outcome_test) {
        ui->label_2->setText("outcome equals 1 if...");
        // Column 0 holds the condition's name, and columns 1 and 2 hold the present and absent
        // radio buttons that add_condition places there.
        ui->causal_conditions->setColumnCount(3);
    }
    // With a null case_variables the case box stays empty, so get_case_id and choice() give an
    // empty label.
    if (case_variables)
        for (const std::string& name : *case_variables)
            ui->case_id->addItem(QString::fromStdString(name));

    ui->causal_conditions->setToolTip("Double-click a condition to put it back in the list.");
    fill_variables();
    // A current row is needed for update_buttons to enable the move buttons; with no variables
    // none is set and they stay disabled.
    if (ui->variables->count() > 0)
        ui->variables->setCurrentRow(0);
    ui->variables->setFocus();
    update_buttons();
}

SelectVariablesDialog::~SelectVariablesDialog() {
    delete ui;
}

void SelectVariablesDialog::fill_variables() {
    for (const std::string& name : variable_list)
        ui->variables->addItem(QString::fromStdString(name));
}

QString SelectVariablesDialog::take_current() {
    const int row = ui->variables->currentRow();
    if (!ui->variables->currentItem() || row < 0)
        return QString();
    // takeItem hands the item over to the caller, so it is deleted once its text is read.
    QListWidgetItem* item = ui->variables->takeItem(row);
    const QString text = item->text();
    delete item;
    return text;
}

bool SelectVariablesDialog::take_variable(const QString& name) {
    // One leading "~" is stripped so that a saved negated name finds its plain variable; for
    // example "~rich" takes "rich" out of the list.
    const QString plain = name.startsWith(QLatin1Char('~')) ? name.mid(1) : name;
    for (int row = 0; row < ui->variables->count(); ++row)
        if (ui->variables->item(row)->text() == plain) {
            delete ui->variables->takeItem(row);
            return true;
        }
    return false;
}

// A replaced outcome goes back to the list, so that it can still be chosen
// as a condition.
void SelectVariablesDialog::on_set_clicked() {
    if (!ui->variables->currentItem())
        return;
    // The new outcome is taken out first and the previous one is returned afterwards;
    // return_variable then makes the returned outcome the current row.
    const QString previous = ui->outcome->text();
    ui->outcome->setText(take_current());
    if (!previous.isEmpty())
        return_variable(previous);
    update_buttons();
}

void SelectVariablesDialog::on_set_negated_clicked() {
    if (!ui->variables->currentItem())
        return;
    const QString previous = ui->outcome->text();
    // The outcome keeps its "~", and return_variable strips it if the outcome is later replaced.
    ui->outcome->setText("~" + take_current());
    if (!previous.isEmpty())
        return_variable(previous);
    update_buttons();
}

void SelectVariablesDialog::on_add_clicked() {
    if (ui->variables->currentItem())
        add_condition(take_current());
}

void SelectVariablesDialog::on_add_negated_clicked() {
    if (ui->variables->currentItem())
        add_condition("~" + take_current());
}

void SelectVariablesDialog::add_condition(QString name) {
    QTableWidget* table = ui->causal_conditions;
    const int row = table->rowCount();
    table->insertRow(row);
    auto* item = new QTableWidgetItem(name);
    // The name stands for a variable of the list: it is put back by a
    // double-click, not edited.
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    table->setItem(row, 0, item);
    if (outcome_test) {
        // The group is parented to the table, so the table owns it; the radio buttons are owned by
        // their cells once setCellWidget runs.
        auto* group = new QButtonGroup(table);
        group->setExclusive(true);
        auto* present = new QRadioButton("present");
        auto* absent = new QRadioButton("absent");
        group->addButton(present);
        group->addButton(absent);
        // An exclusive group never unchecks by itself: clicking the checked
        // code again takes the condition back to "either".
        for (QRadioButton* code : {present, absent}) {
            code->setToolTip("Click a checked code again to clear it.");
            // pressed fires before the click toggles the button, so was_checked records the state
            // from before the click, and clicked reads it afterwards.
            connect(code, &QAbstractButton::pressed, code,
                    [code] { code->setProperty("was_checked", code->isChecked()); });
            connect(code, &QAbstractButton::clicked, group, [code, group] {
                if (!code->property("was_checked").toBool())
                    return;
                // setChecked(false) on the checked member of an exclusive group does nothing, so
                // exclusivity is lifted just for that call.
                group->setExclusive(false);
                code->setChecked(false);
                group->setExclusive(true);
            });
        }
        table->setCellWidget(row, 1, present);
        table->setCellWidget(row, 2, absent);
        table->resizeColumnsToContents();
    }
    table->setRowHeight(row, row_height);
    update_buttons();
}

void SelectVariablesDialog::update_buttons() {
    const bool current = ui->variables->currentItem() != nullptr;
    ui->set->setEnabled(current);
    ui->set_negated->setEnabled(current);
    ui->add->setEnabled(current);
    ui->add_negated->setEnabled(current);
    // For example, in outcome-test mode with outcome "y" and one condition but an empty value
    // field, OK stays disabled.
    const bool complete = !ui->outcome->text().isEmpty() && ui->causal_conditions->rowCount() > 0 &&
                          (!outcome_test || !ui->outcome_value->text().isEmpty());
    ui->buttonBox->button(QDialogButtonBox::Ok)->setEnabled(complete);
}

void SelectVariablesDialog::on_variables_itemSelectionChanged() {
    update_buttons();
}

void SelectVariablesDialog::on_outcome_value_textChanged(const QString&) {
    update_buttons();
}

void SelectVariablesDialog::on_show_solution_cases_clicked() {
    ui->case_id->setEnabled(ui->show_solution_cases->isChecked());
}

void SelectVariablesDialog::on_buttonBox_clicked(QAbstractButton* button) {
    // Reset is recognised by its text. It empties the outcome, list and table and refills the list
    // from variable_list, so every variable is offered again in its first order; the outcome value
    // and case choice are kept.
    if (button->text() != QLatin1String("Reset"))
        return;
    ui->outcome->clear();
    ui->variables->clear();
    ui->causal_conditions->setRowCount(0);
    fill_variables();
    update_buttons();
}

void SelectVariablesDialog::on_buttonBox_accepted() {
    // The outcome test's value is a threshold: OK is refused on bad text.
    double value = 0;
    // Only the check's result is used here, and outcome_value_text keeps the typed text.
    if (outcome_test && !read_number_field(this, ui->outcome_value->text(), "the outcome value", value))
        return;
    const int chosen = ui->causal_conditions->rowCount();
    // For example, with max_conditions 8 and 9 rows, the message shows and the return leaves the
    // choice as it is.
    if (max_conditions > 0 && chosen > max_conditions) {
        QMessageBox::critical(this, "Too Many Conditions",
                              QString("A truth table can have at most %1 causal conditions; "
                                      "%2 were chosen.")
                                  .arg(max_conditions)
                                  .arg(chosen),
                              QMessageBox::Ok);
        return;
    }
    // A name that two columns share would read the first of them for both:
    // the dialog stays open until the user has renamed one.
    if (const auto* main_window = qobject_cast<const MainWindow*>(parentWidget())) {
        QStringList names{ui->outcome->text()};
        for (int row = 0; row < ui->causal_conditions->rowCount(); ++row)
            if (const QTableWidgetItem* item = ui->causal_conditions->item(row, 0))
                names << item->text();
        if (!get_case_id().isEmpty())
            names << get_case_id();
        if (!check_names_unshared(this, *main_window, names))
            return;
    }
    QStringList conditions;
    for (int row = 0; row < ui->causal_conditions->rowCount(); ++row)
        if (const QTableWidgetItem* item = ui->causal_conditions->item(row, 0))
            conditions << item->text();
    if (!check_conditions_differ_in_more_than_case(this, conditions))
        return;
    // The public fields are written only after every check has passed, so a refused OK leaves the
    // earlier results in place.
    const ConditionChoice chosen_now = choice();
    outcome_text = chosen_now.outcome;
    outcome_op_text = chosen_now.outcome_op;
    outcome_value_text = chosen_now.outcome_value;
    selected_conditions.clear();
    for (const QString& name : chosen_now.conditions)
        selected_conditions.push_back(name.toStdString());
    condition_codes = chosen_now.codes;
    accept();
}

// The clicked column is ignored: any cell of the row returns its condition.
void SelectVariablesDialog::on_causal_conditions_cellDoubleClicked(int row, int) {
    QTableWidget* table = ui->causal_conditions;
    const QTableWidgetItem* item = table->item(row, 0);
    if (!item)
        return;
    const QString name = item->text();
    table->removeRow(row);
    return_variable(name);
    update_buttons();
}

void SelectVariablesDialog::return_variable(QString name) {
    if (name.startsWith(QLatin1Char('~')))
        name.remove(0, 1);
    // Back at its place in the order the variables were offered.
    const auto rank = [this](const QString& variable) {
        const auto found =
            std::find(variable_list.begin(), variable_list.end(), variable.toStdString());
        return found - variable_list.begin();
    };
    int at = 0;
    while (at < ui->variables->count() && rank(ui->variables->item(at)->text()) < rank(name))
        ++at;
    ui->variables->insertItem(at, name);
    ui->variables->setCurrentRow(at);
}

void SelectVariablesDialog::restore(const ConditionChoice& choice) {
    // A choice that was never made leaves the dialog as the constructor set it up.
    if (!choice.made)
        return;
    // The outcome is set, with any "~" kept, only when the list still offers its variable.
    if (!choice.outcome.isEmpty() && take_variable(choice.outcome))
        ui->outcome->setText(choice.outcome);
    for (int i = 0; i < choice.conditions.size(); ++i) {
        const QString& name = choice.conditions[i];
        if (!take_variable(name))
            continue;
        add_condition(name);
        // A skipped condition adds no row, so the last row is the one just added. A positive code
        // checks column 1 (present) and a negative one checks column 2 (absent).
        if (outcome_test && i < static_cast<int>(choice.codes.size()) && choice.codes[i] != 0) {
            const int row = ui->causal_conditions->rowCount() - 1;
            if (auto* code = qobject_cast<QRadioButton*>(
                    ui->causal_conditions->cellWidget(row, choice.codes[i] > 0 ? 1 : 2)))
                code->setChecked(true);
        }
    }
    if (outcome_test) {
        const int op = ui->outcome_op->findText(choice.outcome_op);
        if (op >= 0)
            ui->outcome_op->setCurrentIndex(op);
        ui->outcome_value->setText(choice.outcome_value);
    }
    // The case settings are restored only when the saved label is among the case variables.
    // setChecked does not emit clicked, so the slot is called by hand to match case_id's enabled
    // state.
    const int case_id = ui->case_id->findText(choice.case_id);
    if (case_id >= 0) {
        ui->case_id->setCurrentIndex(case_id);
        ui->show_solution_cases->setChecked(choice.show_cases);
        on_show_solution_cases_clicked();
    }
    if (ui->variables->count() > 0)
        ui->variables->setCurrentRow(0);
    update_buttons();
}

ConditionChoice SelectVariablesDialog::choice() const {
    ConditionChoice c;
    c.made = true;
    c.outcome = ui->outcome->text();
    const QTableWidget* table = ui->causal_conditions;
    for (int row = 0; row < table->rowCount(); ++row) {
        const QTableWidgetItem* item = table->item(row, 0);
        // A row without an item still adds an empty name, which keeps conditions and codes aligned
        // row for row.
        c.conditions << (item ? item->text() : QString());
        if (!outcome_test)
            continue;
        const auto* present = qobject_cast<QRadioButton*>(table->cellWidget(row, 1));
        const auto* absent = qobject_cast<QRadioButton*>(table->cellWidget(row, 2));
        c.codes.push_back(present && present->isChecked() ? 1
                          : absent && absent->isChecked() ? -1
                                                          : 0);
    }
    c.outcome_op = ui->outcome_op->currentText();
    c.outcome_value = ui->outcome_value->text();
    c.show_cases = ui->show_solution_cases->isChecked();
    c.case_id = ui->case_id->currentText();
    return c;
}

void SelectVariablesDialog::on_buttonBox_rejected() {
    reject();
}

QString SelectVariablesDialog::get_case_id() const {
    // The result is empty while showing cases is off, even if a label is selected in the box.
    return ui->show_solution_cases->isChecked() ? ui->case_id->currentText() : QString();
}

// Only the button's size changes here; whether it shows is decided in the constructor.
void SelectVariablesDialog::show_add_negated() {
    ui->add_negated->resize(114, 32);
}
