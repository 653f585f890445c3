#include "dialogs/analysisdialog.h"

#include "ui_analysisdialog.h"

AnalysisDialog::AnalysisDialog(QWidget* parent) : QDialog(parent), ui(new Ui::AnalysisDialog) {
    ui->setupUi(this);
}

AnalysisDialog::~AnalysisDialog() { delete ui; }

void AnalysisDialog::on_buttonBox_accepted() {
    const struct {
        char code;
        const QRadioButton* as_true;
        const QRadioButton* as_false;
    } kinds[] = {{'1', ui->positive_true, ui->positive_false},
                 {'0', ui->negative_true, ui->negative_false},
                 {'-', ui->dc_true, ui->dc_false},
                 {'L', ui->remainder_true, ui->remainder_false}};
    codes_to_minimise.clear();
    codes_as_false.clear();
    codes_dont_care.clear();
    for (const auto& kind : kinds) {
        if (kind.as_true->isChecked())
            codes_to_minimise += kind.code;
        else if (kind.as_false->isChecked())
            codes_as_false += kind.code;
        else
            codes_dont_care += kind.code;
    }
    accept();
}

void AnalysisDialog::on_buttonBox_rejected() { reject(); }
