#pragma once

#include "truthtable/batchtable.h"

#include <QDialog>
#include <string>

namespace Ui {
class AnalysisDialog;
}

// "Specify Analysis": assigns each kind of truth table row (positive cases 1,
// negative cases 0, don't cares -, remainders L) to the rows to minimise, the
// constraints or the don't cares of one minimisation run.
class AnalysisDialog : public QDialog {
    Q_OBJECT

public:
    explicit AnalysisDialog(QWidget* parent = nullptr);
    ~AnalysisDialog() override;

    // Filled on OK: the role chosen for each row kind, and the code strings
    // it gives (matrix_codes), one code letter per row kind, in the order 1, 0, -, L.
    SpecifiedAnalysis analysis;
    std::string codes_to_minimise; // the on-set (matrix 1)
    std::string codes_as_false;    // the constraints (matrix 0)
    std::string codes_dont_care;   // the don't cares

private slots:
    void on_buttonBox_accepted();
    void on_buttonBox_rejected();

private:
    Ui::AnalysisDialog* ui;
};
