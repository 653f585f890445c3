#include "analyses/subsuperwindow.h"

#include "analyses/solutiontable.h"
#include "app/busy.h"
#include "app/mainwindow.h"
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
#include <algorithm>

namespace {

// The columns after the term: consistency, coverage and the combined score.
const char* const letters = "crz";

QString cell_text(const QTableWidget* table, int row, int column) {
    const QTableWidgetItem* item = table->item(row, column);
    return item ? item->text() : QString();
}

QString padded(QString text, int width) {
    if (text.length() < width)
        text += QString(width - text.length(), QLatin1Char(' '));
    return text;
}

} // namespace

void write_sub_super(const QTableWidget* table, const QString& outcome, Writer& w) {
    // The report is put together first and handed over in one piece: a pane
    // insertion per cell takes minutes for the largest tables.
    QString text =
        "************************\nSUBSET/SUPERSET ANALYSIS\n************************\n\n";
    text += "Outcome: " + outcome + "\n\n";

    int longest = 0;
    for (int r = 0; r < table->rowCount(); ++r)
        longest = std::max(longest, static_cast<int>(cell_text(table, r, 0).length()));
    const int width = 5 + longest;
    const QString margin(width, QLatin1Char(' '));

    text += margin;
    for (const char* l = letters; *l; ++l)
        text += *l == 'r' ? "   raw     " : *l == 'u' ? "  unique   " : "           ";
    text += "\n" + margin;
    for (const char* l = letters; *l; ++l)
        text += *l == 'c'                 ? "consistency "
                : *l == 'r' || *l == 'u' ? " coverage   "
                                         : "  combined  ";
    text += "\n" + margin;
    for (const char* l = letters; *l; ++l)
        text += "----------  ";
    text += "\n";

    for (int r = 0; r < table->rowCount(); ++r) {
        text += padded(cell_text(table, r, 0), width);
        text += padded(cell_text(table, r, 1), 12);
        text += padded(cell_text(table, r, 2), 12);
        text += cell_text(table, r, 3) + "\n";
    }
    w.write(text);
}

SubSuperWindow::SubSuperWindow(QWidget* parent)
    : QMainWindow(parent), ui(new Ui::SubSuperWindow) {
    ui->setupUi(this);
    ui->buttonBox->button(QDialogButtonBox::Ok)->setText("Send to output");
    ui->buttonBox->addButton("Save to CSV", QDialogButtonBox::ActionRole);
    // No column is sorted on until the user clicks a header: the rows first
    // show in their own order, longest term first.
    ui->tableWidget->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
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
    sub_super_terms(*truth_table, solution);
    fill();
}

void SubSuperWindow::fill() {
    if (!truth_table)
        return;
    BusyCursor busy;
    write_solution_table(ui->tableWidget, solution, *truth_table, letters);
    ui->tableWidget->resizeColumnsToContents();
    on_tableWidget_itemSelectionChanged();
}

int SubSuperWindow::current_row() const {
    const QModelIndexList selected = ui->tableWidget->selectionModel()->selectedIndexes();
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
    if (r >= 0)
        ui->tableWidget->removeRow(r);
}

// Ranges go in one step: row by row gives the same table in quadratic time.
void SubSuperWindow::on_actionDelete_current_row_to_last_row_triggered() {
    const int r = current_row();
    QTableWidget* t = ui->tableWidget;
    if (r >= 0 && t->rowCount() > r)
        t->model()->removeRows(r, t->rowCount() - r);
}

void SubSuperWindow::on_actionDelete_first_row_to_current_row_triggered() {
    const int r = current_row();
    if (r >= 0)
        ui->tableWidget->model()->removeRows(0, r + 1);
}

void SubSuperWindow::on_buttonBox_accepted() {
    Writer w(main_window);
    write_sub_super(ui->tableWidget,
                    truth_table ? QString::fromStdString(truth_table->outcome_name) : QString(),
                    w);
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
    if (name.isEmpty())
        return;
    const QTableWidget* t = ui->tableWidget;
    QStringList header;
    for (int c = 0; c < t->columnCount(); ++c) {
        const QTableWidgetItem* h = t->horizontalHeaderItem(c);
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
