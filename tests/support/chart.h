#pragma once

// Working the Prime Implicant Chart as a user does: its table shows one row
// per tied prime with a check box and the prime's name, and one column per
// row still to explain, whose cells are red, gray or plain.

#include <QList>
#include <QString>
#include <QStringList>

class QWidget;
class QTableView;

namespace chart {

QTableView* table(QWidget* dialog);
int primes(QWidget* dialog);
// The name beside a prime's check box, and whether it is checked.
QString name(QWidget* dialog, int prime);
bool checked(QWidget* dialog, int prime);
// Clicks a prime's check box where its indicator is (scrolling to it first).
void click(QWidget* dialog, int prime);
// Checks the primes shown by these names.
void check(QWidget* dialog, const QStringList& names);
// "R" red, "G" gray, "." plain, per chart cell of one prime's row.
QString colours(QWidget* dialog, int prime);
// Per prime, "1" or "0" per chart column: whether the prime covers the
// column, which is where its cell is coloured.
QStringList coverage(QWidget* dialog);
// The count of checked primes covering each chart cell's column, per cell of
// one prime's row (0 where the prime does not cover the column).
QList<int> counts(QWidget* dialog, int prime);

} // namespace chart
