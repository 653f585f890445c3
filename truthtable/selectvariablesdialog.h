#pragma once

#include <QDialog>
#include <QString>
#include <string>
#include <vector>

namespace Ui {
class SelectVariablesDialog;
}

class QAbstractButton;
struct ConditionChoice;

// Picks an outcome and a list of causal conditions from the data sheet's
// variables. Three commands use it: the truth table algorithm, analytic
// induction (`outcome_test`: an outcome test and a present/absent code per
// condition) and subset/superset analysis (`show_add_negated`: negated
// conditions allowed).
class SelectVariablesDialog : public QDialog {
    Q_OBJECT

public:
    // `variables` are offered for outcome and conditions; `case_variables`
    // (may be null) fill the case label box.
    SelectVariablesDialog(std::vector<std::string> variables,
                          std::vector<std::string>* case_variables, bool show_add_negated,
                          bool outcome_test, QWidget* parent = nullptr);
    ~SelectVariablesDialog() override;

    void add_condition(QString name);
    void update_buttons();
    // The case label variable, or empty when no cases are to be shown.
    QString get_case_id() const;
    void show_add_negated();
    // OK refuses more conditions than this (0: no limit) with a message and
    // keeps the dialog open with the choice as it is, so that the user can
    // remove some.
    void set_max_conditions(int n) { max_conditions = n; }

    // Puts back an earlier choice of this dialog: the outcome and conditions
    // whose variables the list offers (others are dropped), the outcome test,
    // the codes and the case label choice.
    void restore(const ConditionChoice& choice);
    // The choice as it stands, for restore() next time.
    ConditionChoice choice() const;

    // Filled on OK.
    bool outcome_test;
    std::vector<std::string> selected_conditions;
    QString outcome_text;
    QString outcome_op_text;
    QString outcome_value_text;
    // Outcome-test mode: per condition 1 present, -1 absent, 0 neither.
    std::vector<int> condition_codes;

private slots:
    void on_set_clicked();
    void on_set_negated_clicked();
    void on_add_clicked();
    void on_add_negated_clicked();
    void on_variables_itemSelectionChanged();
    void on_outcome_value_textChanged(const QString& text);
    void on_show_solution_cases_clicked();
    void on_buttonBox_clicked(QAbstractButton* button);
    void on_buttonBox_accepted();
    void on_buttonBox_rejected();
    // Double-clicking a chosen condition puts its variable back in the list.
    void on_causal_conditions_cellDoubleClicked(int row, int column);

private:
    // Takes the current variable out of the list; empty when there is none.
    QString take_current();
    // Takes the named variable (without its "~") out of the list; false when
    // the list does not offer it.
    bool take_variable(const QString& name);
    // Puts a variable (a leading "~" is dropped) back in the list at its
    // place in the order the variables were offered, and makes it current.
    void return_variable(QString name);
    void fill_variables();

    Ui::SelectVariablesDialog* ui;
    std::vector<std::string> variable_list;
    int max_conditions = 0;
};
