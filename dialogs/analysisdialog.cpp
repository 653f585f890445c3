/*
 * Reads the row roles chosen in the Designer form when OK is pressed, derives the matrix code
 * strings from them and closes the dialog; Cancel only rejects.
 */
#include "dialogs/analysisdialog.h"

#include "ui_analysisdialog.h"

AnalysisDialog::AnalysisDialog(QWidget* parent) : QDialog(parent), ui(new Ui::AnalysisDialog) {
    ui->setupUi(this);
}

AnalysisDialog::~AnalysisDialog() {
    delete ui;
}

void AnalysisDialog::on_buttonBox_accepted() {
    const auto role = [](const QRadioButton* as_true, const QRadioButton* as_false) {
        // A kind whose true and false buttons are both unchecked is a don't care.
        return as_true->isChecked()    ? RowRole::minimise
               : as_false->isChecked() ? RowRole::constrain
                                       : RowRole::dont_care;
    };
    analysis.positive = role(ui->positive_true, ui->positive_false);
    analysis.negative = role(ui->negative_true, ui->negative_false);
    analysis.dont_care = role(ui->dc_true, ui->dc_false);
    analysis.remainders = role(ui->remainder_true, ui->remainder_false);
    // The codes depend on all four roles, so they are computed only after every role is set.
    const MatrixCodes codes = matrix_codes(analysis);
    codes_to_minimise = codes.minimise;
    codes_as_false = codes.constrain;
    codes_dont_care = codes.dont_care;
    accept();
}

void AnalysisDialog::on_buttonBox_rejected() {
    reject();
}
