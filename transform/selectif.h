#pragma once

// The parts of Cases > Select If that need no dialog.

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class MainWindow;
class QJSEngine;

// The numeric variables a condition can use: the names that can be script
// variables, with their columns. Other names are left out of the engine.
struct ConditionVariables {
    QStringList names;
    std::vector<int> columns;
};
ConditionVariables condition_variables(const MainWindow& main_window,
                                       const std::vector<std::string>& numeric);

// The refusal for the first cell of those variables that holds neither a
// number nor nothing, or an empty text when every case can be evaluated.
QString check_condition_cells(const MainWindow& main_window, const ConditionVariables& variables,
                              int rows);

// A single "=" assigns instead of comparing, so that the condition holds for
// every case: the refusal for a condition with an "=" that is not part of
// "==", "!=", "<=", ">=" (or "=>"), outside quoted text, showing the
// condition with "==" in its place; empty when there is none.
QString assignment_message(const QString& condition);

// "11 of 20 cases selected": the sheet's rows, and those whose cells are
// all enabled.
QString selection_count_text(int selected, int cases);

// Evaluates the condition for one case in an engine holding the prelude: each
// variable the condition names is a parameter holding the case's number, or
// null for a missing cell. A condition that fails counts as true, as the
// engine converts its error.
bool condition_holds(QJSEngine& engine, const QString& condition,
                     const ConditionVariables& variables, const MainWindow& main_window,
                     int row);

// The condition compiled once and judged for every row (holds: 1 or 0 per
// row). `step`, when given, is asked before each row and stops the work by
// returning false; the result is then false and `holds` incomplete.
bool condition_rows(QJSEngine& engine, const QString& condition,
                    const ConditionVariables& variables, const MainWindow& main_window,
                    int rows, std::vector<char>& holds,
                    const std::function<bool(int)>& step = nullptr);
