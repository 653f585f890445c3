#pragma once

#include "analyses/subsuperwindow.h"
#include "app/sessionchoices.h"
#include "app/tablesheet.h"
#include "output/writer.h"
#include "truthtable/truthtable.h"
#include "truthtable/truthtablewindow.h"

#include <QMainWindow>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <string>
#include <vector>

namespace Ui {
class MainWindow;
}

class QCloseEvent;
class QLabel;
class QPrinter;
class QJSEngine;
class QTableWidget;
class StringData;

// The application shell: the data sheet, the results pane and the menus.
// Commands of other subsystems are members defined in those subsystems'
// folders; this file only declares them. The results pane is the sink of the
// writers that commands of the desktop create.
class MainWindow : public QMainWindow, public ResultsSink {
    Q_OBJECT

public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // The data sheet as commands read and write it.
    Sheet& data_sheet() { return table_sheet; }
    const Sheet& data_sheet() const { return table_sheet; }

    // Column accessors: the only way commands read the data sheet.
    int column_index(const QString& name) const;
    QString get_cell(int row, int column) const;
    QString get_cell(int row, const QString& name) const;
    std::vector<float> get_column(const std::string& name) const;
    void get_columns(std::vector<std::string>& names) const;
    void get_variables(std::vector<std::string>& names, bool all) const;
    bool is_column_numeric(int column) const;
    bool is_case_selected(int row) const;
    // Sheet rows of the cases that get_column(name) returns, in its order.
    std::vector<int> get_case_rows(const std::string& name) const;
    // Analytic induction: appends the condition's values and the sheet rows
    // of the cases whose outcome passes the test (`op` against `value`) and
    // that have no empty cell in any of `conditions`.
    void get_column_ai(const std::string& condition, const std::string& outcome,
                       const std::string& op, double value, std::vector<float>& column,
                       std::vector<std::int32_t>& rows, std::vector<std::string>& conditions) const;
    void set_column_name(int column, const QString& name);

    void update_menus();
    bool save();
    bool eventFilter(QObject* watched, QEvent* event) override;

    // Results pane.
    void start_output();
    void output(const QString& text);
    void append(const QString& text) override { output(text); }
    void output_filename();
    // Prints the pane's text on the printer (Print Results after its dialog).
    void print_results(QPrinter& printer);

    // Reads a data file into the sheet (the Open command after its dialog).
    bool open_file(const QString& name);
    bool write_csv(const QString& file_name);
    QString file_name() const { return fileName; }
    // Analyze > Extended Reports: the truth table analyses add PRI figures,
    // the thresholds typed, model ambiguity and the remainders used.
    bool extended_reports() const;

    // The analysis model of the last truth table run, the case labels that
    // came with it (null when none were asked for) and the truth table window.
    TruthTable& get_truth_table() { return truth_table; }
    StringData* get_case_ids() const { return case_ids; }
    TruthTableWindow& get_truth_table_window() { return truth_table_window; }
    SubSuperWindow& get_sub_super_window() { return sub_super_window; }
    // The study script of this session: every command run through the menus
    // and dialogs, with its answers, one line each (app/studyscript.cpp).
    void record(const QString& line);
    // Records "extended on" or "extended off" when Extended Reports differs
    // from what the script says so far (off at its start): before each
    // analysis whose report it changes.
    void record_extended();
    const QStringList& recorded_script() const { return script_lines; }
    // The text Save Script writes for a script file named `name`: file names
    // relative to the script's folder.
    QString script_text(const QString& name) const;
    // Runs a script in the desktop; on a refused line shows "Script Problem"
    // and leaves the sheet and the pane as they were. True when it ran.
    bool run_study_script(const QString& name, const QString& text);

    // The dialogs' last choices in this session.
    SessionChoices& session_choices() { return choices; }

private slots:
    void on_actionNew_triggered();
    void on_actionNew_From_Expression_triggered();
    void on_actionOpen_triggered();
    void on_actionSave_triggered();
    void on_actionSave_As_triggered();
    void on_actionPrint_Results_triggered();
    void on_actionSave_Results_triggered();
    void on_actionSave_Script_triggered();
    void on_actionRun_Script_triggered();
    void on_actionQuit_triggered();
    void on_actionAddVariable_triggered();
    void on_actionDeleteVariable_triggered();
    void on_actionCompute_triggered();
    void on_actionRecode_triggered();
    void on_actionAddCases_triggered();
    void on_actionDeleteCase_triggered();
    void on_actionSelect_If_triggered();
    void on_actionCancel_Selection_triggered();
    void on_actionTruth_Table_Algorithm_triggered();
    void on_actionAnalytic_Induction_triggered();
    void on_actionNecessary_Conditions_triggered();
    void on_actionSet_Coincidence_triggered();
    void on_actionSubset_Superset_Analysis_triggered();
    void on_actionDescriptives_triggered();
    void on_actionXY_Plot_triggered();
    void on_actionExtended_Reports_triggered(bool on);
    void on_tableWidget_cellChanged(int row, int column);
    void on_tableWidget_itemSelectionChanged();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void set_modified(bool on);
    void size_results_pane();
    void remember_directory(const QString& file);
    // Write the sheet to a file and bind the window to it; false when nothing
    // was written, so that callers about to discard the sheet stop.
    bool save_to(const QString& name);
    bool save_as();
    // Save Results; true when the pane's text was written.
    bool save_results();
    // Asks whether to save the results added to the pane since the last Save
    // Results; false only when the user cancels or the saving fails.
    bool ask_save_results();
    // Before the sheet or the window goes: the data question, then the
    // results question.
    bool may_discard();

    TruthTable truth_table;
    bool modified = false;
    QString fileName;
    QString lastDirectory;
    StringData* case_ids = nullptr; // owned
    // The status line's count of selected cases after Select If and Cancel
    // Selection; empty for a sheet that was never selected from.
    QLabel* selection_count = nullptr;
    // Whether the pane holds results added since the last Save Results (or
    // since the user last chose to discard them).
    bool results_unsaved = false;
    TruthTableWindow truth_table_window;
    SubSuperWindow sub_super_window;
    SessionChoices choices;
    QStringList script_lines;
    bool script_extended = false;
    Ui::MainWindow* ui;
    TableSheet table_sheet;
};
