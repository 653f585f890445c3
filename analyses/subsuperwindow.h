#pragma once

#include "analyses/subsuperterms.h"
#include "engine/solution.h"

#include <QMainWindow>
#include <QString>

namespace Ui {
class SubSuperWindow;
}

class MainWindow;
class QAbstractButton;
class QTableWidget;
class TruthTable;
class Writer;

// Every conjunction of the chosen conditions, scored against the outcome
// (consistency, coverage, combined score) in a sortable table. The user may
// delete rows, restore them, save the table as a CSV file or send it to the
// results pane. One window lives with the main window and is refilled by each
// run of the command.
class SubSuperWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit SubSuperWindow(QWidget* parent = nullptr);
    ~SubSuperWindow() override;

    // Enumerates and scores the conjunctions of the table's conditions and
    // fills the window with them.
    void init(TruthTable* tt, MainWindow* mw);

    QTableWidget* table() const;
    const Solution& terms() const { return solution; }

public slots:
    void on_buttonBox_accepted();
    void on_buttonBox_clicked(QAbstractButton* button);
    void on_actionDelete_current_row_triggered();
    void on_actionDelete_current_row_to_last_row_triggered();
    void on_actionDelete_first_row_to_current_row_triggered();
    void on_tableWidget_itemSelectionChanged();
    // A click on a header sorted the table by that column.
    void sorted(int column, Qt::SortOrder order);

private:
    // Shows the stored terms, every one of them, in the view's current order.
    void fill();
    void save_csv();
    // Row of the selected cell, -1 when nothing is selected.
    int current_row() const;

    Ui::SubSuperWindow* ui;
    TruthTable* truth_table = nullptr;
    MainWindow* main_window = nullptr;
    Solution solution;
    // The sorts since the table was last filled, each column once, in the
    // order that gives the rows' order (the rows taken out aside).
    std::vector<SubSuperSort> sorts;
    // The script line of what the window sends: the analysis, the rows
    // taken out and the sorts.
    QString script_line() const;
};

// The table as a fixed-width report under the outcome's name: the rows as the
// table shows them.
void write_sub_super(const QTableWidget* table, const QString& outcome, Writer& w);
