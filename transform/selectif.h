#pragma once

// The parts of Cases > Select If that need no dialog.

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QJSEngine;
class ResultsSink;
class Sheet;

// The numeric variables a condition can use: the names that can be script
// variables, with their columns. Other names are left out of the engine.
struct ConditionVariables {
    QStringList names;
    std::vector<int> columns;
};
ConditionVariables condition_variables(const Sheet& sheet,
                                       const std::vector<std::string>& numeric);

// The refusal for the first cell of those variables that holds neither a
// number nor nothing, or an empty text when every case can be evaluated.
QString check_condition_cells(const Sheet& sheet, const ConditionVariables& variables,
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
                     const ConditionVariables& variables, const Sheet& sheet,
                     int row);

// The condition compiled once and judged for every row (holds: 1 or 0 per
// row). `step`, when given, is asked before each row and stops the work by
// returning false; the result is then false and `holds` incomplete.
bool condition_rows(QJSEngine& engine, const QString& condition,
                    const ConditionVariables& variables, const Sheet& sheet,
                    int rows, std::vector<char>& holds,
                    const std::function<bool(int)>& step = nullptr);

// Cases > Select If as one command on a sheet: the desktop runs it with its
// dialog's condition and a study script's select if line with its text.
class SelectIfCommand {
public:
    SelectIfCommand(const Sheet& sheet, const QString& condition);
    ~SelectIfCommand();
    SelectIfCommand(const SelectIfCommand&) = delete;
    SelectIfCommand& operator=(const SelectIfCommand&) = delete;

    // The refusal of the condition on this sheet (the text of the "Select
    // If Problem" box, or of "Invalid Variable" for a name two columns
    // share), or an empty text.
    QString check();
    // Judges every case before the selection changes; false when `step`
    // (done, total) stopped the work. A condition that ran past the time
    // limit or out of memory is refused with error(); nothing may then be
    // applied.
    bool judge(const std::function<bool(unsigned long long, unsigned long long)>& step = nullptr);
    const QString& error() const { return failure; }
    // Appends the report ("select cases if COND") and selects the cases the
    // condition holds for, deselecting the others. Returns how many are
    // selected.
    int apply(Sheet& sheet, ResultsSink& sink) const;

private:
    const Sheet& sheet;
    QString condition;
    std::unique_ptr<QJSEngine> engine;
    ConditionVariables variables;
    std::vector<char> holds;
    QString failure;
};

// Cases > Cancel Selection: every case selected again.
void cancel_selection(Sheet& sheet);
