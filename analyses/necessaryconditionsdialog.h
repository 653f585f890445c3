#pragma once

#include <QDialog>

namespace Ui {
class NecessaryConditionsDialog;
}

class QAbstractButton;
class TruthTable;
struct NecessaryChoice;
class Writer;

// Composes the conditions to test (one to four terms joined by "+", each a
// variable or its negation) and the outcome; OK accepts them once every
// variable is a set, and the command runs the analysis with choice().
class NecessaryConditionsDialog : public QDialog {
    Q_OBJECT

public:
    NecessaryConditionsDialog(TruthTable& tt, Writer& w, QWidget* parent = nullptr);
    ~NecessaryConditionsDialog() override;

    // Puts back an earlier list and outcome, keeping only the conditions
    // whose variables the table still has.
    void restore(const NecessaryChoice& choice);
    NecessaryChoice choice() const;
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void on_add_clicked();
    void on_buttonBox_accepted();
    void on_buttonBox_clicked(QAbstractButton* button);
    void on_condition1_currentIndexChanged(int index);
    void on_condition2_currentIndexChanged(int index);
    void on_condition3_currentIndexChanged(int index);
    void on_outcome_currentIndexChanged(int index);
    // Takes the current condition out of the list (also the Delete key).
    void on_remove_clicked();
    void on_listWidget_currentRowChanged(int row);

private:
    // Empties the condition row and hides its third and fourth boxes.
    void reset_condition_row();
    void set_ok_enabled(bool on);
    // OK once there is an outcome and a condition to test.
    void update_ok();

    Ui::NecessaryConditionsDialog* ui;
    TruthTable& truth_table;
    Writer& writer;
};
