#pragma once

// The answers a user gives to the dialogs of the commands that change the
// sheet or write to the results pane, for tests that drive a whole study.

#include "modal.h"

#include <QString>
#include <QStringList>

class QWidget;

namespace steps {

// Variables > Compute: the target and the expression.
modal::Answer compute(const QString& target, const QString& expression);
// Variables > Select If: the condition.
modal::Answer select_if(const QString& condition);
// Adds one Recode rule written as the dialog lists it ("1 through 5 -> 1",
// "missing -> 0", "otherwise -> missing", "lowest through 3 -> 0", "4
// through highest -> 1", "5 -> 1") by filling its fields and pressing Add.
void add_rule(QWidget* dialog, const QString& rule);
// Variables > Recode into a new variable from one variable, by rules written
// as the dialog lists them ("1 through 5 -> 1", "missing -> 0", "otherwise ->
// missing", "lowest through 3 -> 0", "4 through highest -> 1", "5 -> 1").
modal::Answer recode_into(const QStringList& rules, const QString& new_name,
                          const QString& from);
// Necessary Conditions, from a reset choice: each condition composed in the row of boxes ("A+B"
// for a union), then the outcome.
modal::Answer necessary(const QString& outcome, const QStringList& conditions);
// Set Coincidence, from a reset choice: the sets added in order, "~" by Add Negated.
modal::Answer coincidence(const QStringList& sets);
// Descriptives: the variables ticked.
modal::Answer descriptives(const QStringList& names);
// Select Variables of the subset/superset analysis: the outcome and the
// conditions ("~" for the negated buttons), from a reset choice.
modal::Answer outcome_and_conditions(const QString& outcome, const QStringList& conditions);
// Analytic Induction: the outcome test, the conditions each "present",
// "absent" or "either", and the case label variable.
modal::Answer induction(const QString& outcome, const QString& op, const QString& value,
                        const QStringList& conditions, const QStringList& codes,
                        const QString& case_id = QString());
// A tied prime implicant chart answered by hand: its primes ticked in chart
// order until they cover every column, then OK.
void tick_until_covered(QWidget* chart);
// The Intermediate Solution dialog: per condition 1 present, 0 absent, -1
// either.
void expectations(QWidget* dialog, const QList<int>& codes);

} // namespace steps
