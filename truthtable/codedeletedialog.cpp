#include "truthtable/codedeletedialog.h"

#include "ui_codedeletedialog.h"

CodeDeleteDialog::CodeDeleteDialog(QString outcome_name, bool analysis_mode, QWidget* parent)
    : QDialog(parent), ui(new Ui::CodeDeleteDialog) {
    ui->setupUi(this);
    if (analysis_mode) {
        ui->label_2->hide();
        ui->code_edit->hide();
    } else {
        ui->label_2->setText("and set " + outcome_name + " to 1 for rows with consist >=");
    }
}

CodeDeleteDialog::~CodeDeleteDialog() { delete ui; }

double CodeDeleteDialog::getDelete() const { return ui->delete_edit->text().toDouble(); }

double CodeDeleteDialog::getCode() const { return ui->code_edit->text().toDouble(); }

void CodeDeleteDialog::on_ok_clicked() { accept(); }

void CodeDeleteDialog::on_cancel_clicked() { reject(); }
