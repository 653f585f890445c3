/*
 * Collects the Delete and code thresholds as text and hands them out as numbers. In analysis mode
 * the consistency and PRI fields and their labels are hidden, so only the frequency threshold is
 * asked for. OK checks each visible field with read_number_field before accepting, and texts and
 * set_texts carry the three raw strings between runs.
 */
#include "truthtable/codedeletedialog.h"

#include "app/checks.h"
#include "ui_codedeletedialog.h"

CodeDeleteDialog::CodeDeleteDialog(QString outcome_name, bool analysis_mode, QWidget* parent)
    : QDialog(parent), ui(new Ui::CodeDeleteDialog) {
    ui->setupUi(this);
    if (analysis_mode) {
        ui->label_2->hide();
        ui->code_edit->hide();
        ui->label_3->hide();
        ui->pri->hide();
    } else {
        // The outcome's name is spliced into the label, so the sentence names the variable that
        // will be coded 1.
        ui->label_2->setText("and set " + outcome_name + " to 1 for rows with consist >=");
    }
}

CodeDeleteDialog::~CodeDeleteDialog() {
    delete ui;
}

double CodeDeleteDialog::getDelete() const {
    return ui->delete_edit->text().toDouble();
}

double CodeDeleteDialog::getCode() const {
    return ui->code_edit->text().toDouble();
}

std::optional<double> CodeDeleteDialog::getPri() const {
    // A hidden field gives none even when set_texts has put a value into it, so in analysis mode
    // no PRI threshold is ever reported.
    if (ui->pri->isHidden() || ui->pri->text().trimmed().isEmpty())
        return std::nullopt;
    return ui->pri->text().trimmed().toDouble();
}

QStringList CodeDeleteDialog::texts() const {
    return {ui->delete_edit->text(), ui->code_edit->text(), ui->pri->text()};
}

void CodeDeleteDialog::set_texts(const QStringList& texts) {
    // A list of any other length leaves all three fields as they were.
    if (texts.size() != 3)
        return;
    ui->delete_edit->setText(texts[0]);
    ui->code_edit->setText(texts[1]);
    ui->pri->setText(texts[2]);
}

void CodeDeleteDialog::on_ok_clicked() {
    // A threshold that is not a number would silently delete or code every
    // row: OK is refused until both fields hold numbers.
    double value = 0;
    // The parsed number is thrown away; only whether each field reads as a number decides, and the
    // getters parse the text again.
    if (!read_number_field(this, ui->delete_edit->text(), "the frequency threshold", value))
        return;
    if (!ui->code_edit->isHidden() &&
        !read_number_field(this, ui->code_edit->text(), "the consistency threshold", value))
        return;
    // An empty PRI field is accepted without a check and means no PRI threshold.
    if (!ui->pri->isHidden() && !ui->pri->text().trimmed().isEmpty() &&
        !read_number_field(this, ui->pri->text(), "the PRI consistency threshold", value))
        return;
    accept();
}

void CodeDeleteDialog::on_cancel_clicked() {
    reject();
}
