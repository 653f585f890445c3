/*
 * Serves the chart by working each cell out when it is asked for, from the coverage lists or the
 * literals, plus one count per column of the checked primes that cover it. The constructor builds
 * the labels and counts how many primes cover each column. set_checked and set_all_checked keep
 * those counts and the uncovered tally in step, emit dataChanged for the check boxes and the
 * affected columns, then emit prime_toggled so the dialog can re-read all_covered. set_fit adds
 * the vertical header labels later.
 */
#include "dialogs/primeimplicantmodel.h"

#include <QBrush>
#include <algorithm>

PrimeImplicantModel::PrimeImplicantModel(const QStringList& columns, const QStringList& primes,
                                         const QStringList& coverage,
                                         std::function<QString(const QString&)> names,
                                         QObject* parent)
    : QAbstractTableModel(parent), coverage(coverage) {
    // Primes and columns go into the labels and into literals in list order, so row i of the view
    // and prime i of the PrimeChart are the same prime.
    for (const QString& p : primes) {
        prime_labels << names(p);
        literals.add_prime(p.toStdString());
    }
    for (const QString& c : columns) {
        column_labels << names(c);
        literals.add_column(c.toStdString());
    }
    checked.assign(primes.size(), 0);
    count.assign(columns.size(), 0);
    covering.assign(columns.size(), 0);
    // covering[j] counts every prime that covers column j, checked or not. It is fixed from here
    // on and is the most that count[j] can reach; this is the only pass over all cells.
    for (int i = 0; i < primes.size(); ++i)
        for (int j = 0; j < columns.size(); ++j)
            covering[j] += covers(i, j);
    // Nothing is checked yet, so every column with a covering prime starts uncovered; covering {2,
    // 0, 1} gives uncovered 2. A column that no prime covers never enters the tally, so
    // all_covered can hold while it stays open.
    for (int c : covering)
        uncovered += c != 0;
}

void PrimeImplicantModel::set_fit(const std::vector<float>& raw_coverage,
                                  const std::vector<float>& consistency) {
    fit_labels.clear();
    const auto figure = [](float v) { return QString::number(static_cast<double>(v), 'g', 6); };
    for (int i = 0; i < prime_labels.size(); ++i) {
        // If either list is shorter than the primes, no fit is shown at all rather than a part of
        // it.
        if (i >= static_cast<int>(raw_coverage.size()) || i >= static_cast<int>(consistency.size())) {
            fit_labels.clear();
            break;
        }
        fit_labels << "raw coverage " + figure(raw_coverage[i]) + "  consistency " +
                          figure(consistency[i]);
    }
    // With no rows, the range 0 to -1 would not be valid.
    if (rowCount() > 0)
        emit headerDataChanged(Qt::Vertical, 0, rowCount() - 1);
}

bool PrimeImplicantModel::covers(int prime, int column) const {
    // A non-empty list is indexed by prime, so it needs one entry per prime; columns past the end
    // of an entry's string count as not covered.
    if (!coverage.isEmpty()) {
        const QString& c = coverage[prime];
        return column < c.size() && c[column] == QLatin1Char('1');
    }
    return literals.covers(static_cast<std::size_t>(prime), static_cast<std::size_t>(column));
}

int PrimeImplicantModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : prime_labels.size();
}

int PrimeImplicantModel::columnCount(const QModelIndex& parent) const {
    // Column 0 holds the check box and name, so chart column j is model column j + 1.
    return parent.isValid() ? 0 : column_labels.size() + 1;
}

QVariant PrimeImplicantModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return QVariant();
    const int prime = index.row();
    if (index.column() == 0) {
        if (role == Qt::DisplayRole)
            return prime_labels[prime];
        if (role == Qt::CheckStateRole)
            return checked[prime] ? Qt::Checked : Qt::Unchecked;
        // The whole name, also where a narrow window cuts it.
        if (role == Qt::ToolTipRole)
            return prime_labels[prime];
        return QVariant();
    }
    const int column = index.column() - 1;
    switch (role) {
    case Qt::DisplayRole:
        return QStringLiteral(" ");
    case Qt::BackgroundRole:
        // Red while the prime covers the column and no checked prime does, gray once one does.
        if (!covers(prime, column))
            return QVariant();
        return QBrush(count[column] != 0 ? Qt::gray : Qt::red);
    case CountRole:
        return covers(prime, column) ? count[column] : 0;
    default:
        return QVariant();
    }
}

QVariant PrimeImplicantModel::headerData(int section, Qt::Orientation orientation,
                                         int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return section == 0 ? QString() : column_labels.value(section - 1);
    if (orientation == Qt::Vertical && (role == Qt::DisplayRole || role == Qt::ToolTipRole) &&
        section >= 0 && section < fit_labels.size())
        return fit_labels[section];
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags PrimeImplicantModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    if (index.column() == 0)
        return Qt::ItemIsEnabled | Qt::ItemIsUserCheckable;
    return Qt::ItemIsEnabled;
}

bool PrimeImplicantModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || index.column() != 0 || role != Qt::CheckStateRole)
        return false;
    // Any value but Qt::Checked unchecks the prime.
    set_checked(index.row(), value.toInt() == Qt::Checked);
    return true;
}

void PrimeImplicantModel::set_count(int column, int value) {
    // Columns that no prime covers stay at count 0 and out of the uncovered tally.
    if (covering[column] == 0)
        return;
    // Adds the change in whether the column is uncovered: count 0 to 1 gives 0 - 1 = -1, 1 to 0
    // gives +1, 2 to 1 gives 0.
    uncovered += (value == 0) - (count[column] == 0);
    count[column] = value;
}

// Every cell of a column shows the column's count, so a change repaints
// whole columns.
void PrimeImplicantModel::columns_changed(int first, int last) {
    emit dataChanged(index(0, first + 1), index(rowCount() - 1, last + 1),
                     {Qt::BackgroundRole, CountRole});
}

void PrimeImplicantModel::set_checked(int prime, bool on) {
    // Out-of-range rows and calls that change nothing return before any signal, so prime_toggled
    // fires only on a real change.
    if (prime < 0 || prime >= rowCount() || is_checked(prime) == on)
        return;
    checked[prime] = on;
    const QModelIndex box = index(prime, 0);
    emit dataChanged(box, box, {Qt::CheckStateRole});
    const int step = on ? 1 : -1;
    // Each covered column is repainted on its own, so a prime covering k columns emits k
    // dataChanged signals.
    for (int j = 0; j < static_cast<int>(count.size()); ++j)
        if (covers(prime, j)) {
            set_count(j, count[j] + step);
            columns_changed(j, j);
        }
    emit prime_toggled(prime);
}

void PrimeImplicantModel::set_all_checked(bool on) {
    std::fill(checked.begin(), checked.end(), on ? 1 : 0);
    // count takes covering (all checked) or 0, and set_count moves uncovered with it, to 0 when
    // all are checked.
    for (int j = 0; j < static_cast<int>(count.size()); ++j)
        set_count(j, on ? covering[j] : 0);
    if (rowCount() > 0) {
        emit dataChanged(index(0, 0), index(rowCount() - 1, 0), {Qt::CheckStateRole});
        if (!count.empty())
            columns_changed(0, static_cast<int>(count.size()) - 1);
    }
    // -1 tells listeners that any row may have changed.
    emit prime_toggled(-1);
}
