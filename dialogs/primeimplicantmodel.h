#pragma once

#include "engine/crpitbl.h"

#include <QAbstractTableModel>
#include <QStringList>
#include <functional>
#include <vector>

// The prime implicant chart as the dialog shows it: one row per tied prime,
// column 0 its check box and name, then one column per truth table row still
// to explain. A chart cell is red while the prime covers the column and no
// checked prime does, gray once one does, plain where the prime does not
// cover the column. The cells are worked out when painted, from the primes'
// and columns' literals and one count of checked covering primes per column,
// so the chart takes memory for its primes plus its columns only.
class PrimeImplicantModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // Role of a chart cell's count of checked primes covering its column (0
    // where the prime does not cover it).
    static constexpr int CountRole = Qt::UserRole;

    // columns: one "0"/"1"/"-" string per chart column; primes: one
    // "0"/"1"/"-" string per prime; coverage: per prime "1" or "0" per chart
    // column, or empty to take coverage from the literals (a prime covers a
    // column when each of its literals is one of the column's). names gives
    // the display name of a string.
    PrimeImplicantModel(const QStringList& columns, const QStringList& primes,
                        const QStringList& coverage,
                        std::function<QString(const QString&)> names, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Checking or unchecking a prime (column 0, check state role).
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    bool covers(int prime, int column) const;
    bool is_checked(int prime) const { return checked[prime] != 0; }
    void set_checked(int prime, bool on);
    void set_all_checked(bool on);
    // Every column that some prime covers is covered by a checked prime.
    bool all_covered() const { return uncovered == 0; }
    // The display names, for sizing the view.
    const QStringList& prime_names() const { return prime_labels; }
    const QStringList& column_names() const { return column_labels; }
    // Each prime's raw coverage and consistency, shown beside its row.
    void set_fit(const std::vector<float>& raw_coverage, const std::vector<float>& consistency);

signals:
    // A prime was checked or unchecked (-1: all of them at once).
    void prime_toggled(int prime);

private:
    void set_count(int column, int count);
    void columns_changed(int first, int last);

    QStringList prime_labels;
    QStringList fit_labels; // per prime, empty until set_fit
    QStringList column_labels;
    QStringList coverage;
    PrimeChart literals; // coverage from the literals, when no lists are given
    std::vector<char> checked;
    std::vector<int> count;    // checked primes covering each column
    std::vector<int> covering; // primes covering each column
    int uncovered = 0;         // columns with covering primes but none checked
};
