/*
 * Lets the user build conditions of one to four terms from combo boxes that list every table
 * column plainly and with "~", collect them in a list, and choose an outcome. The condition boxes
 * are revealed and enabled from left to right as earlier ones get a value. "-->" joins the chosen
 * terms with "+" and appends them to the list. OK is enabled only when there is an outcome and at
 * least one listed condition, and accepting checks names and sets through MainWindow when the
 * writer's sink is one. restore() and choice() carry the list and outcome to and from a
 * NecessaryChoice.
 */
#include "analyses/necessaryconditionsdialog.h"

#include "app/checks.h"
#include "app/mainwindow.h"
#include "app/sessionchoices.h"
#include "output/writer.h"
#include "truthtable/truthtable.h"
#include "ui_necessaryconditionsdialog.h"

#include <QKeyEvent>
#include <QPushButton>

NecessaryConditionsDialog::NecessaryConditionsDialog(TruthTable& tt, Writer& w, QWidget* parent)
    : QDialog(parent), ui(new Ui::NecessaryConditionsDialog), truth_table(tt), writer(w) {
    ui->setupUi(this);
    // Each column name goes into every box as a pair, the plain name first and the "~" form
    // second, so all five boxes hold the same items in the same order.
    for (const std::string& name : truth_table.column_names) {
        const QString plain = QString::fromStdString(name);
        for (QComboBox* box :
             {ui->outcome, ui->condition1, ui->condition2, ui->condition3, ui->condition4}) {
            box->addItem(plain);
            box->addItem("~" + plain);
        }
    }
    ui->plus2->hide();
    ui->condition3->hide();
    ui->plus3->hide();
    ui->condition4->hide();
    // Filling an empty QComboBox selects its first item, so every box is set back to index -1 to
    // start with no choice.
    for (QComboBox* box :
         {ui->outcome, ui->condition1, ui->condition2, ui->condition3, ui->condition4})
        box->setCurrentIndex(-1);
    ui->add->setEnabled(false);
    ui->condition2->setEnabled(false);
    ui->remove->setEnabled(false);
    // The filter routes the Delete key on the list to on_remove_clicked.
    ui->listWidget->installEventFilter(this);
    set_ok_enabled(false);
}

// A saved condition is kept only if every "+"-separated term is an exact item of condition1. For
// example, "A+~B" needs both "A" and "~B" in that box. An outcome that is no longer listed is left
// unchosen.
void NecessaryConditionsDialog::restore(const NecessaryChoice& choice) {
    if (!choice.made)
        return;
    for (const QString& condition : choice.conditions) {
        bool known = true;
        for (const QString& term : condition.split('+'))
            known = known && ui->condition1->findText(term) >= 0;
        if (known)
            ui->listWidget->addItem(condition);
    }
    const int outcome = ui->outcome->findText(choice.outcome);
    if (outcome >= 0)
        ui->outcome->setCurrentIndex(outcome);
    // update_ok runs last so that the OK state reflects both the restored list and the restored
    // outcome, whichever of them is missing.
    update_ok();
}

NecessaryChoice NecessaryConditionsDialog::choice() const {
    NecessaryChoice c;
    c.made = true;
    // Conditions are taken in list order. The outcome text is empty when none is chosen.
    for (int i = 0; i < ui->listWidget->count(); ++i)
        c.conditions << ui->listWidget->item(i)->text();
    c.outcome = ui->outcome->currentText();
    return c;
}

bool NecessaryConditionsDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ui->listWidget && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        on_remove_clicked();
        // Returning true consumes the Delete key so the list widget does not handle it as well.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void NecessaryConditionsDialog::update_ok() {
    set_ok_enabled(ui->outcome->currentIndex() != -1 && ui->listWidget->count() > 0);
}

void NecessaryConditionsDialog::on_remove_clicked() {
    const int row = ui->listWidget->currentRow();
    if (row < 0)
        return;
    // takeItem hands the item back without freeing it, so it is deleted here. Emptying the list
    // disables OK through update_ok.
    delete ui->listWidget->takeItem(row);
    update_ok();
}

void NecessaryConditionsDialog::on_listWidget_currentRowChanged(int row) {
    ui->remove->setEnabled(row >= 0);
}

NecessaryConditionsDialog::~NecessaryConditionsDialog() {
    delete ui;
}

void NecessaryConditionsDialog::set_ok_enabled(bool on) {
    ui->buttonBox->button(QDialogButtonBox::Ok)->setEnabled(on);
}

// Each box of the row is shown once the one before it has a value, and is
// enabled once the one right before it has a value, so that the terms are
// filled from left to right.
void NecessaryConditionsDialog::on_condition1_currentIndexChanged(int index) {
    const bool chosen = index != -1;
    ui->condition2->setEnabled(chosen);
    ui->plus2->setVisible(chosen);
    ui->condition3->setVisible(chosen);
    // Box 3 is enabled only if box 2 already holds a value, which covers box 1 being cleared and
    // chosen again while box 2 kept its choice.
    ui->condition3->setEnabled(ui->condition2->currentIndex() != -1);
    // A condition needs its first term: "-->" has nothing to add without it.
    ui->add->setEnabled(chosen);
}

void NecessaryConditionsDialog::on_condition2_currentIndexChanged(int index) {
    const bool chosen = index != -1;
    ui->condition3->setEnabled(chosen);
    ui->plus3->setVisible(chosen);
    ui->condition4->setVisible(chosen);
    // Box 4 follows the same rule one step later: it is shown once box 2 has a value and enabled
    // only when box 3 has one.
    ui->condition4->setEnabled(ui->condition3->currentIndex() != -1);
}

void NecessaryConditionsDialog::on_condition3_currentIndexChanged(int index) {
    ui->condition4->setEnabled(index != -1);
}

void NecessaryConditionsDialog::on_outcome_currentIndexChanged(int index) {
    // This handler only ever enables OK; Reset and removals turn it off through their own calls.
    if (index != -1 && ui->listWidget->count() > 0)
        set_ok_enabled(true);
}

void NecessaryConditionsDialog::reset_condition_row() {
    ui->plus2->hide();
    ui->condition3->hide();
    ui->plus3->hide();
    ui->condition4->hide();
    for (QComboBox* box : {ui->condition1, ui->condition2, ui->condition3, ui->condition4})
        box->setCurrentIndex(-1);
}

// Terms are taken left to right, box 1 first and then each later box that has a value. For
// example, "A" and "~B" become the list entry "A+~B".
void NecessaryConditionsDialog::on_add_clicked() {
    if (ui->condition1->currentIndex() == -1)
        return;
    QStringList terms{ui->condition1->currentText()};
    for (QComboBox* box : {ui->condition2, ui->condition3, ui->condition4})
        if (box->currentIndex() != -1)
            terms << box->currentText();
    // A name two columns share would read the first of them only.
    if (auto* mw = dynamic_cast<MainWindow*>(writer.sink); mw && !check_names_unshared(this, *mw, terms))
        return;
    ui->listWidget->addItem(terms.join('+'));
    // The row is cleared after each addition so the next condition starts from an empty box 1.
    reset_condition_row();
    if (ui->outcome->currentIndex() != -1)
        set_ok_enabled(true);
}

void NecessaryConditionsDialog::on_buttonBox_clicked(QAbstractButton* button) {
    // The Reset button is recognised by its text. It clears the condition row and the outcome but
    // keeps the listed conditions.
    if (button->text() != QLatin1String("Reset"))
        return;
    reset_condition_row();
    ui->outcome->setCurrentIndex(-1);
    set_ok_enabled(false);
}

void NecessaryConditionsDialog::on_buttonBox_accepted() {
    auto* mw = dynamic_cast<MainWindow*>(writer.sink);
    if (mw && !check_names_unshared(this, *mw, {ui->outcome->currentText()}))
        return;
    // The set check gets the outcome and every term of every listed condition, each as written,
    // "~" included.
    QStringList sets{ui->outcome->currentText()};
    for (int i = 0; i < ui->listWidget->count(); ++i)
        sets << ui->listWidget->item(i)->text().split('+');
    // The dialog stays open with the choice when a variable is not a set.
    if (mw && !check_sets(this, *mw, sets))
        return;
    // accept() is reached only after both checks pass or when there is no MainWindow to check
    // against.
    accept();
}
