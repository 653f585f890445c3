#pragma once

#include <QMainWindow>
#include <QStringList>
#include "truthtable/batchtable.h"
#include "truthtable/contradictions.h"

#include <optional>
#include <set>
#include <vector>

namespace Ui {
class TruthTableWindow;
}

class MainWindow;
class QLabel;
class QSignalMapper;
class QCA;
class QPoint;
class QTableWidget;
class QTableWidgetItem;
class StringData;
class TruthTable;

// The window in which the user prepares a calculated truth table for
// minimisation: one grid row per configuration, sorted, pruned and coded by
// the user. The minimisation reads the grid, not the model, so every deletion
// and code made here is what gets minimised.
//
// In truth table mode the outcome column is left to be coded and three
// consistency columns are shown; in analysis mode (analytic induction) the
// outcome is 1 throughout and "Run" starts a plain minimisation.
class TruthTableWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit TruthTableWindow(QWidget* parent = nullptr);
    ~TruthTableWindow() override;

    // Takes new (non-owning) model pointers and the mode, then rebuilds the
    // grid. `codes` holds one code per condition in analysis mode: 1 present,
    // -1 absent, 0 either; `extra` is kept but not used.
    void init(MainWindow* mw, TruthTable* tt, StringData* sd, bool analysis_mode,
              std::vector<int> codes, std::vector<int> extra);

    QTableWidget* table() const;
    bool is_analysis_mode() const { return analysis_mode; }
    int get_outcome_column() const { return outcome_column; }
    int get_consistency_column() const { return consistency_column; }
    int get_cases_column() const { return cases_column; }
    // The "Exclude" column, shown once a row is excluded; -1 before.
    int get_exclude_column() const { return exclude_column; }
    // The configurations marked "Exclude" (kept until the grid is rebuilt).
    const std::set<Configuration>& excluded() const { return excluded_rows; }

    // Column of "number"; one value for the process, since the cumulative
    // percentage delegate reads it as well.
    static int number_column;

    // The status line: "18 cases, 2 left out for missing values".
    static QString case_count_text(unsigned long cases, unsigned long left_out);

public slots:
    void on_reset_clicked();
    void on_cancel_clicked();
    void on_standardAnalyses_clicked();
    void on_sendToOutput_clicked();
    void on_specifyAnalysis_clicked();
    void on_tableWidget_itemSelectionChanged();
    void on_actionDelete_current_row_triggered();
    void on_actionDelete_current_row_to_last_row_triggered();
    void on_actionDelete_first_row_to_current_row_triggered();
    void on_actionDelete_and_code_triggered();
    void on_actionSave_as_CSV_triggered();
    void CellButtonClicked(QWidget* button);
    // Marks the current row, which must have no cases, as excluded from the
    // simplifying assumptions, or takes the mark off.
    void on_actionExclude_triggered(bool on);

private:
    // Builds the grid from the model: every row, none coded (init and Reset).
    void rebuild_grid();
    void fill_row(int grid_row, int model_row);
    // The rows as the grid holds them, for the minimisation.
    std::vector<TableRow> grid_rows() const;
    // The study script's names of grid rows first to first + count - 1: their
    // condition cells as 0/1 strings.
    QStringList row_names(int first, int count) const;
    // Records the rows first to first + count - 1 as deleted by hand, before
    // they go.
    void record_deleted_rows(int first, int count);
    // Records a text typed into a cell the minimisation reads.
    void cell_changed(QTableWidgetItem* item);
    // The configuration a grid row shows (bit j: condition j present).
    Configuration row_configuration(int row) const;
    bool is_remainder(int row) const;
    // Adds the "Exclude" column: a check box on every row without cases.
    void show_exclude_column();
    void show_row_menu(const QPoint& at);
    void exclude_cell_changed(QTableWidgetItem* item);
    // What Standard Analyses and Specify Analysis tell the minimisation
    // beyond the grid: the extended report, the thresholds typed, exclusions.
    // `script_words`, when given, receives what the script line of the
    // analysis says about the exclusions.
    void prepare(QCA& qca, const CodedTable& coded, bool exclusions,
                 QStringList* script_words = nullptr);
    // Sizes the window to show every column (and as many rows as fit) where
    // the screen allows.
    void fit_to_grid();
    // Row of the selected cell, -1 when nothing is selected.
    int current_row() const;
    double cell_value(int row, int column) const;
    bool has_cell(int row, int column) const;
    // The number a cell shows; none when the cell is absent or (PRI) blank.
    std::optional<double> shown_number(int row, int column) const;

    Ui::TruthTableWindow* ui;
    QSignalMapper* mapper;
    QLabel* case_count;
    MainWindow* main_window = nullptr;
    TruthTable* truth_table = nullptr;
    StringData* string_data = nullptr;
    bool analysis_mode = false;
    std::vector<int> condition_codes;
    std::vector<int> extra_codes;
    int outcome_column = 1;
    int consistency_column = 2;
    int cases_column = 2;
    // The thresholds last typed into Delete and code for this grid; none
    // until the user codes it that way (Reset and init forget them).
    std::optional<CodingThresholds> typed_thresholds;
    // The fields of the last Delete and code of the session, whatever the
    // table, which the dialog opens with; empty before the first.
    QStringList last_threshold_texts;
    // The parsimonious solutions of this session's standard analyses.
    ParsimoniousMemory parsimonious_memory;
    std::set<Configuration> excluded_rows;
    int exclude_column = -1;
    // Set while the window itself writes cells, which are not the user's
    // codes to record.
    bool writing_cells = false;
};
