#pragma once

#include "output/writer.h"

#include <QString>
#include <QStringList>
#include <string>
#include <vector>

class MainWindow;
class MinFun;
class QTableWidget;
class Solution;
class StringData;
class TTable;
class TruthTable;

// Runs the minimisation of the coded truth table shown in the truth table
// window and writes the solutions into the results pane. The engine sees only
// what the grid shows; the fit measures are computed on the truth table's cases.
class QCA {
public:
    QCA(MainWindow* main_window, QTableWidget* table, int outcome_column, TruthTable& truth_table,
        StringData* case_names, double consistency_cutoff, double frequency_cutoff);

    // Complex, parsimonious and intermediate solutions, in that order.
    void minimize_standard(bool write_cases);
    // One run with the given matrix code strings (on-set, constraints, don't cares).
    void minimize(const std::string& mat1, const std::string& mat0, const std::string& dc,
                  bool write_cases, bool plain);

    // An engine truth table from the given row strings, or from the grid.
    TTable* start_min(const std::vector<std::string>* rows = nullptr);
    void read_cr(TTable* tt, QTableWidget* grid);
    // Runs the minimisation into the captured report; false when the user
    // cancelled the prime implicant chart.
    bool qm(MinFun* mf);
    // Writes the visible section of the last captured report.
    void elim_step_two(const std::string& name, bool write_cases, bool plain);
    // Asks for the expectations and derives the configurations of the
    // intermediate solution; false when the dialog was cancelled.
    bool intermediate_solution(std::vector<std::string>& rows);

private:
    double consistency_cutoff;
    TruthTable& truth_table;
    double frequency_cutoff;
    QStringList assumptions;
    MainWindow* main_window;
    StringData* case_names;
    QTableWidget* table;
    int outcome_column;
    Writer writer;
};

// The row strings the grid holds: one character per condition cell and the
// outcome cell's first character; cells that are not codes give characters
// the engine rejects.
std::vector<std::string> grid_row_strings(QTableWidget* grid, int outcome_column);

// The solutions of the last minimisation, kept for the life of the process:
// every analysis refills them and the intermediate step reads the other two.
struct Solutions;
Solutions& solutions();
