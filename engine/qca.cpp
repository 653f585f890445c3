#include "engine/qca.h"

QCA::QCA(MainWindow* main_window, QTableWidget* table, int outcome_column, TruthTable& truth_table,
         StringData* case_names, double consistency_cutoff, double frequency_cutoff)
    : consistency_cutoff(consistency_cutoff), truth_table(truth_table),
      frequency_cutoff(frequency_cutoff), main_window(main_window), case_names(case_names),
      table(table), outcome_column(outcome_column), writer(main_window) {}

// The driver is built on top of the engine and the solution terms.
void QCA::minimize_standard(bool) {}

void QCA::minimize(const std::string&, const std::string&, const std::string&, bool, bool) {}
