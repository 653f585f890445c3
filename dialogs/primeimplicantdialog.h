#pragma once

#include <QDialog>
#include <QStringList>
#include <memory>
#include <vector>

class MinFun;
class PrimeImplicantModel;
class QTableView;

// The width of a chart's prime cell that shows the check box and the whole
// name, in the view's font and style.
int prime_cell_width(const QTableView* view, const QString& name);

namespace Ui {
class PrimeImplicantDialog;
}

// The part of the prime implicant chart that the reduction leaves open: one
// row per tied prime, one column per truth table row still to explain. The
// user checks primes until every column is covered; OK adds the checked
// primes to the solution of the MinFun, in row order.
//
// The table is a view over PrimeImplicantModel, which paints the cells from
// the primes and columns, so thousands of tied primes open at once.
class PrimeImplicantDialog : public QDialog {
    Q_OBJECT
public:
    // columns: one "0"/"1" string per chart column (a "-" where the row has
    // a don't care); primes: one "0"/"1"/"-" string per prime; coverage: per
    // prime, "1" or "0" per chart column, or empty when a prime covers
    // exactly the columns that hold each of its literals (as the reduction
    // hands them over).
    PrimeImplicantDialog(const QStringList& columns, const QStringList& primes,
                         const QStringList& coverage, MinFun* mf, QWidget* parent = nullptr);
    ~PrimeImplicantDialog() override;

    // exec() result of "All Minimal Solutions": the user asks for every
    // minimal cover rather than one chosen by hand; nothing is added to the
    // solution of the MinFun.
    static constexpr int AllMinimal = 2;

    // Names the solution being built ("parsimonious") in the line that says
    // what the chart is for.
    void set_solution(const QString& name);
    // Condition names for "1", "~" and the name for "0", separated by blanks.
    QString build_names(const QString& configuration) const;
    // Shows each prime's raw coverage and consistency at the start of its
    // row, so that a tie can be broken on the fit.
    void set_prime_fit(const std::vector<float>& raw_coverage,
                       const std::vector<float>& consistency);
    // OK is enabled exactly when no chart cell is red.
    void update_buttons();

    const QStringList columns;
    const QStringList primes;
    const QStringList coverage;

private slots:
    void on_selectAll_clicked();
    void on_reset_clicked();
    void on_ok_clicked();
    void on_cancel_clicked();
    void on_allMinimal_clicked();

private:
    // A prime was checked or unchecked.
    void on_checkbox_clicked(int row);
    void size_columns();
    void fit_to_chart();

    MinFun* mf;
    std::unique_ptr<Ui::PrimeImplicantDialog> ui;
    PrimeImplicantModel* model;
};
