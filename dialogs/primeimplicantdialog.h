#pragma once

#include <QDialog>
#include <QStringList>
#include <memory>

class MinFun;

namespace Ui {
class PrimeImplicantDialog;
}

// The part of the prime implicant chart that the reduction leaves open: one
// row per tied prime, one column per truth table row still to explain. The
// user checks primes until every column is covered; OK adds the checked
// primes to the solution of the MinFun, in row order.
class PrimeImplicantDialog : public QDialog {
    Q_OBJECT
public:
    // columns: one "0"/"1" string per chart column; primes: one "0"/"1"/"-"
    // string per prime; coverage: per prime, "1" or "0" per chart column.
    PrimeImplicantDialog(const QStringList& columns, const QStringList& primes,
                         const QStringList& coverage, MinFun* mf, QWidget* parent = nullptr);
    ~PrimeImplicantDialog() override;

    // Condition names for "1", "~" and the name for "0", separated by blanks.
    QString build_names(const QString& configuration) const;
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

private:
    // Connected to every prime's check box.
    void on_checkbox_clicked();
    bool prime_covers(int prime, int column) const;
    void paint(int prime, int column, int count);

    MinFun* mf;
    std::unique_ptr<Ui::PrimeImplicantDialog> ui;
};
