/*
 * Runs the subset/superset window. init enumerates every conjunction into `solution` once, and
 * fill writes those terms into the table widget, so Reset brings back every deleted row without
 * enumerating again. Row deletions act on the widget alone, and header clicks are kept in `sorts`,
 * each column once. script_line rebuilds both as a study-script line by comparing the terms still
 * shown with `solution`. Send to output records that line and then writes the rows in their shown
 * order through sub_super_report; Save to CSV writes the header and the cells as the table holds
 * them.
 */
#include "analyses/subsuperwindow.h"

#include "analyses/solutiontable.h"
#include "app/busy.h"
#include "app/mainwindow.h"
#include "app/script.h"
#include "app/savefile.h"
#include "output/writer.h"
#include "truthtable/truthtable.h"
#include "ui_subsuperwindow.h"

#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QSet>
#include <algorithm>

namespace {

// The columns after the term: consistency, coverage and the combined score.
const char* const letters = "crz";

// Gives an empty string for a cell that has no item, so callers need no null check.
QString cell_text(const QTableWidget* table, int row, int column) {
    const QTableWidgetItem* item = table->item(row, column);
    return item ? item->text() : QString();
}

} // namespace

// Reads only the first four columns, the term and the three figures of `letters`, in the table's
// current order with its sorts and deletions.
void write_sub_super(const QTableWidget* table, const QString& outcome, Writer& w) {
    std::vector<QStringList> rows;
    rows.reserve(static_cast<std::size_t>(table->rowCount()));
    for (int r = 0; r < table->rowCount(); ++r)
        rows.push_back({cell_text(table, r, 0), cell_text(table, r, 1), cell_text(table, r, 2),
                        cell_text(table, r, 3)});
    w.write(sub_super_report(rows, outcome));
}

SubSuperWindow::SubSuperWindow(QWidget* parent)
    : QMainWindow(parent), ui(new Ui::SubSuperWindow) {
    ui->setupUi(this);
    // Relabelling Ok keeps its accept role, so Send to output arrives at on_buttonBox_accepted.
    ui->buttonBox->button(QDialogButtonBox::Ok)->setText("Send to output");
    // An ActionRole button does not accept the dialog; it reaches only on_buttonBox_clicked, which
    // tells it apart by its text.
    ui->buttonBox->addButton("Save to CSV", QDialogButtonBox::ActionRole);
    // No column is sorted on until the user clicks a header: the rows first
    // show in their own order, longest term first.
    ui->tableWidget->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    connect(ui->tableWidget->horizontalHeader(), &QHeaderView::sortIndicatorChanged, this,
            &SubSuperWindow::sorted);
}

SubSuperWindow::~SubSuperWindow() {
    delete ui;
}

QTableWidget* SubSuperWindow::table() const {
    return ui->tableWidget;
}

void SubSuperWindow::init(TruthTable* tt, MainWindow* mw) {
    truth_table = tt;
    main_window = mw;
    BusyCursor busy;
    // The enumeration runs here only, and every later Reset reuses `solution` through fill.
    sub_super_terms(*truth_table, solution);
    fill();
}

void SubSuperWindow::fill() {
    if (!truth_table)
        return;
    BusyCursor busy;
    write_solution_table(ui->tableWidget, solution, *truth_table, letters);
    // Every row is back, in the order of the sort that holds.
    sorts.clear();
    const QHeaderView* header = ui->tableWidget->horizontalHeader();
    // After a refill, the header's current sort alone describes the row order, so the list
    // restarts from it. A section of -1, as the constructor sets, means that no column is sorted
    // on.
    if (header->sortIndicatorSection() >= 0)
        sorts.push_back({header->sortIndicatorSection(),
                         header->sortIndicatorOrder() == Qt::DescendingOrder});
    ui->tableWidget->resizeColumnsToContents();
    // A refill can drop the selection, so the delete actions are enabled again from the new state.
    on_tableWidget_itemSelectionChanged();
}

int SubSuperWindow::current_row() const {
    const QModelIndexList selected = ui->tableWidget->selectionModel()->selectedIndexes();
    // When several cells are selected, the row of the first selected index decides.
    return selected.isEmpty() ? -1 : selected.first().row();
}

void SubSuperWindow::on_tableWidget_itemSelectionChanged() {
    const bool selected = !ui->tableWidget->selectedItems().isEmpty();
    ui->actionDelete_current_row->setEnabled(selected);
    ui->actionDelete_current_row_to_last_row->setEnabled(selected);
    ui->actionDelete_first_row_to_current_row->setEnabled(selected);
}

void SubSuperWindow::on_actionDelete_current_row_triggered() {
    const int r = current_row();
    // Only the widget loses the row, while `solution` keeps its term for Reset and for
    // script_line.
    if (r >= 0)
        ui->tableWidget->removeRow(r);
}

// Ranges go in one step: row by row gives the same table in quadratic time.
void SubSuperWindow::on_actionDelete_current_row_to_last_row_triggered() {
    const int r = current_row();
    QTableWidget* t = ui->tableWidget;
    // With 10 rows and row 3 current, removeRows(3, 7) leaves rows 0 to 2.
    if (r >= 0 && t->rowCount() > r)
        t->model()->removeRows(r, t->rowCount() - r);
}

void SubSuperWindow::on_actionDelete_first_row_to_current_row_triggered() {
    const int r = current_row();
    if (r >= 0)
        ui->tableWidget->model()->removeRows(0, r + 1);
}

void SubSuperWindow::sorted(int column, Qt::SortOrder order) {
    if (column < 0)
        return;
    // A sort by a column settles the order among every earlier sort's ties
    // but its own, so an earlier sort by the same column no longer counts.
    sorts.erase(std::remove_if(sorts.begin(), sorts.end(),
                               [column](const SubSuperSort& s) { return s.column == column; }),
                sorts.end());
    sorts.push_back({column, order == Qt::DescendingOrder});
}

QString SubSuperWindow::script_line() const {
    QString line = "subset superset " +
                   script_word(QString::fromStdString(truth_table->outcome_name)) + " conditions";
    for (const std::string& name : truth_table->condition_names)
        line += ' ' + script_word(QString::fromStdString(name));
    // The rows taken out, by their positions in the order the table first
    // showed them (each term is there once).
    QSet<QString> shown;
    for (int r = 0; r < ui->tableWidget->rowCount(); ++r)
        shown.insert(cell_text(ui->tableWidget, r, 0));
    QString deleted;
    // Positions count from 1 in `solution`'s order. Example: five terms with the rows of terms 2
    // and 5 deleted give " delete 2 5".
    for (std::size_t i = 0; i < solution.terms.size(); ++i)
        if (!shown.contains(QString::fromStdString(solution.terms[i].to_string())))
            deleted += ' ' + QString::number(i + 1);
    if (!deleted.isEmpty())
        line += " delete" + deleted;
    // Sorts are written in the order they were applied, so replaying them gives the same row
    // order.
    for (const SubSuperSort& sort : sorts)
        line += " sort " + sub_super_column_names().value(sort.column) +
                (sort.descending ? " descending" : " ascending");
    return line + " send";
}

void SubSuperWindow::on_buttonBox_accepted() {
    // The script line needs the truth table, but the report is written even without it, under an
    // empty outcome name.
    if (main_window && truth_table)
        main_window->record(script_line());
    Writer w(main_window);
    write_sub_super(ui->tableWidget,
                    truth_table ? QString::fromStdString(truth_table->outcome_name) : QString(),
                    w);
    // The window is hidden rather than closed, because it lives on and is refilled by each run.
    hide();
}

void SubSuperWindow::on_buttonBox_clicked(QAbstractButton* button) {
    const QString text = button->text();
    if (text == QLatin1String("Cancel"))
        hide();
    else if (text == QLatin1String("Reset"))
        fill();
    else if (text == QLatin1String("Save to CSV"))
        save_csv();
}

void SubSuperWindow::save_csv() {
    const QString name =
        ask_save_file_name(this, "Save File", QString(), "Comma Separated (*.csv)", "csv");
    // An empty name means the dialog was cancelled.
    if (name.isEmpty())
        return;
    const QTableWidget* t = ui->tableWidget;
    QStringList header;
    for (int c = 0; c < t->columnCount(); ++c) {
        const QTableWidgetItem* h = t->horizontalHeaderItem(c);
        // Header names are quoted, while the cells are written as they stand.
        header << '"' + (h ? h->text() : QString()) + '"';
    }
    QByteArray bytes = header.join(',').toUtf8() + '\n';
    for (int r = 0; r < t->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < t->columnCount(); ++c)
            cells << cell_text(t, r, c);
        bytes += cells.join(',').toUtf8() + '\n';
    }
    write_whole_file(this, name, bytes);
}
