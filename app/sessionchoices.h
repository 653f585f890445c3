#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// What the user last chose in each dialog that picks variables, kept for the
// rest of the session (not in the settings: a new session starts afresh), so
// that running an analysis again with one thing changed does not mean
// picking every variable again. A dialog restores only the names its sheet
// still has.

// The outcome and conditions dialog, per command that uses it.
struct ConditionChoice {
    bool made = false;
    QString outcome;
    QStringList conditions;
    // Analytic induction: the outcome test and a code per condition (1
    // present, -1 absent, 0 either).
    QString outcome_op;
    QString outcome_value;
    std::vector<int> codes;
    bool show_cases = false;
    QString case_id;
};

struct NecessaryChoice {
    bool made = false;
    QStringList conditions;
    QString outcome;
};

struct XYPlotChoice {
    bool made = false;
    QString x;
    QString y;
    bool negate_x = false;
    bool negate_y = false;
    QString case_id;
    bool case_labels = false;
};

struct SessionChoices {
    ConditionChoice truth_table;
    ConditionChoice induction;
    ConditionChoice subset_superset;
    NecessaryChoice necessary;
    QStringList coincidence;
    bool coincidence_made = false;
    QStringList descriptives;
    bool descriptives_made = false;
    XYPlotChoice xy_plot;
};
