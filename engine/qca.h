#pragma once

#include "output/writer.h"

#include <QString>
#include <QStringList>
#include <string>
#include <vector>

class MainWindow;
class QTableWidget;
class StringData;
class TruthTable;

// Runs the minimisation of the coded truth table shown in the truth table
// window and writes the solutions into the results pane.
class QCA {
public:
    QCA(MainWindow* main_window, QTableWidget* table, int outcome_column, TruthTable& truth_table,
        StringData* case_names, double consistency_cutoff, double frequency_cutoff);

    // Complex, parsimonious and intermediate solutions, in that order.
    void minimize_standard(bool write_cases);
    // One run with the given matrix code strings (on-set, constraints, don't cares).
    void minimize(const std::string& mat1, const std::string& mat0, const std::string& dc,
                  bool write_cases, bool plain);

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
