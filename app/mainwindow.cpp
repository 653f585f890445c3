/*
 * Builds the desktop shell around one data sheet and carries out its sheet commands. The
 * constructor wires the table widget into a TableSheet, the edit delegate, the header's rename
 * filter and sorter, and the results pane. The accessors hand each read to the sheet helpers over
 * table_sheet. Each editing command changes the sheet, appends its script line through record()
 * and calls set_modified(), which refreshes the menus through update_menus(). Before the sheet or
 * the window is dropped, may_discard() asks the data question, then the results question.
 */
#include "app/mainwindow.h"

#include "app/numstrtablewidgetitem.h"
#include "app/script.h"
#include "app/settings.h"
#include "app/sheetheader.h"
#include "data/datafile.h"
#include "data/statfile.h"
#include "transform/sheetedits.h"
#include "truthtable/stringdata.h"
#include "ui_mainwindow.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QTextDocument>
#include <cmath>

namespace {
// Add Cases creates empty rows; beyond this many the sheet stops being usable
// long before memory runs out, so the dialog does not offer more.
} // namespace

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent), ui(new Ui::MainWindow), table_sheet(nullptr) {
    ui->setupUi(this);
    // The TableSheet can wrap the widget only once setupUi has created it; the initializer list
    // gave it a null widget.
    table_sheet = TableSheet(ui->tableWidget);
    // The truth table window stays on top of this one and closes with it. It
    // becomes a child only after the sheet's widgets exist, so that a lookup
    // by object name from here ("tableWidget", "menuFile") finds this
    // window's widgets before the truth table window's namesakes.
    truth_table_window.setParent(this, truth_table_window.windowFlags());
    // The subset/superset window gets the same parenting: it stays above this window and closes
    // with it.
    sub_super_window.setParent(this, sub_super_window.windowFlags());
    ui->tableWidget->setItemDelegate(new SheetEditDelegate(ui->tableWidget));
    ui->tableWidget->horizontalHeader()->setSectionsMovable(true);
    // The filter goes on the header's viewport, where a scroll area's mouse events arrive;
    // eventFilter turns a double-click there into a rename.
    ui->tableWidget->horizontalHeader()->viewport()->installEventFilter(this);
    // Installed after the rename filter, so that it sees a double-click first.
    new HeaderClickSorter(ui->tableWidget);

    QFont font("Courier");
    font.setStyleHint(QFont::TypeWriter);
    ui->results->setFont(font);
    // Reports are laid out in columns of a type-writer face: a line is never
    // broken, the pane scrolls sideways instead.
    ui->results->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Runs once, here; later width changes go to the sheet through the stretch factors set inside.
    size_results_pane();
    // Every report reaches the pane as a change of its document, whichever
    // way it is inserted.
    connect(ui->results->document(), &QTextDocument::contentsChanged, this,
            [this] { results_unsaved = true; });

    selection_count = new QLabel(this);
    selection_count->setObjectName("selection_count");
    statusBar()->addWidget(selection_count);

    lastDirectory = app_settings().value("path").toString();
    ui->actionExtended_Reports->setChecked(app_settings().value("extendedReports", false).toBool());
    modified = false;
    showMaximized();
    update_menus();
}

void MainWindow::size_results_pane() {
    // Room for a report line of 80 characters, as long as the sheet keeps at
    // least two fifths of the window; the sheet takes every later change of
    // the window's width.
    const QPlainTextEdit* pane = ui->results;
    // In the type-writer face every character has the same advance, so this is the width of one
    // 80-column report line.
    const int line = pane->fontMetrics().horizontalAdvance(QString(80, QLatin1Char('M')));
    // Adds the document margin and frame on both sides, the vertical scroll bar and 2 pixels: a
    // 640-pixel line, margins of 4, a frame of 1 and a 16-pixel bar give 666.
    const int wanted = line + 2 * static_cast<int>(pane->document()->documentMargin()) +
                       2 * pane->frameWidth() +
                       pane->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, pane) + 2;
    const QScreen* screen = this->screen();
    // Without a screen the window's own width stands in; what remains after the layout margins and
    // the splitter handle is shared by both panes.
    const int total = (screen ? screen->availableGeometry().width() : width()) -
                      centralWidget()->layout()->contentsMargins().left() -
                      centralWidget()->layout()->contentsMargins().right() -
                      ui->splitter->handleWidth();
    // The pane is capped at three fifths: with total 1800 the cap is 1080, so the pane gets 666
    // and the sheet 1134; with total 1000 the cap of 600 wins.
    const int pane_width = std::min(wanted, total * 3 / 5);
    ui->splitter->setStretchFactor(0, 1);
    ui->splitter->setStretchFactor(1, 0);
    ui->splitter->setSizes({total - pane_width, pane_width});
}

MainWindow::~MainWindow() {
    // case_ids is owned as a raw pointer and may still be null, which delete accepts.
    delete case_ids;
    delete ui;
}

// ---------------------------------------------------------------- accessors

int MainWindow::column_index(const QString& name) const {
    return sheet_column_index(table_sheet, name);
}

QString MainWindow::get_cell(int row, int column) const { return table_sheet.cell(row, column); }

QString MainWindow::get_cell(int row, const QString& name) const {
    const int column = column_index(name);
    // A name missing from the sheet yields an empty string instead of a read at column -1.
    return column < 0 ? QString() : get_cell(row, column);
}

std::vector<float> MainWindow::get_column(const std::string& name) const {
    return sheet_column(table_sheet, name);
}

void MainWindow::get_columns(std::vector<std::string>& names) const {
    // Every column name, numeric or not, is appended to names; the vector is not cleared first.
    get_variables(names, true);
}

void MainWindow::get_variables(std::vector<std::string>& names, bool all) const {
    // Names are appended in the sheet's column order.
    for (int c = 0; c < table_sheet.column_count(); ++c)
        if (all || is_column_numeric(c))
            names.push_back(table_sheet.column_name(c).toStdString());
}

bool MainWindow::is_column_numeric(int column) const {
    return sheet_column_numeric(table_sheet, column);
}

bool MainWindow::is_case_selected(int row) const {
    return sheet_case_selected(ui->tableWidget, row);
}

void MainWindow::set_column_name(int column, const QString& name) {
    QString plain = name;
    // Spaces are dropped from the header, so "Age group" becomes "Agegroup".
    plain.remove(QLatin1Char(' '));
    ui->tableWidget->setHorizontalHeaderItem(column, new QTableWidgetItem(plain));
}

// ---------------------------------------------------------------- state

void MainWindow::update_menus() {
    const QTableWidget* t = ui->tableWidget;
    const bool has_columns = t->columnCount() > 0;
    const bool has_rows = t->rowCount() > 0;
    const bool has_selection = !t->selectedRanges().isEmpty();

    ui->actionAddCases->setEnabled(has_columns);
    ui->actionAnalytic_Induction->setEnabled(has_columns);
    ui->actionDeleteCase->setEnabled(has_selection);
    ui->actionDeleteVariable->setEnabled(has_selection);
    // Analyses that need cases are enabled only while the sheet has at least one row.
    for (QAction* a : {ui->actionDescriptives, ui->actionNecessary_Conditions, ui->actionRecode,
                       ui->actionSet_Coincidence, ui->actionSubset_Superset_Analysis,
                       ui->actionTruth_Table_Algorithm, ui->actionXY_Plot})
        a->setEnabled(has_rows);
    // Save follows the modified flag, so changes to it go through set_modified to keep the menu in
    // step.
    ui->actionSave->setEnabled(modified);
}

void MainWindow::set_modified(bool on) {
    modified = on;
    update_menus();
}

void MainWindow::remember_directory(const QString& file) {
    lastDirectory = QFileInfo(file).absolutePath();
    app_settings().setValue("path", lastDirectory);
}

// The && short-circuits: a cancelled or failed data save ends here without the results question.
bool MainWindow::may_discard() { return save() && ask_save_results(); }

bool MainWindow::save() {
    if (!modified)
        return true;
    QMessageBox box(this);
    box.setText("Do you want to save the data?");
    box.setStandardButtons(QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
    box.setDefaultButton(QMessageBox::Save);
    const int answer = box.exec();
    if (answer == QMessageBox::Discard)
        return true;
    if (answer != QMessageBox::Save)
        return false;
    // Only a write that really happened lets the caller discard the sheet.
    const bool written = statfile::needs_new_name(fileName) ? save_as() : save_to(fileName);
    // Either save path may have changed the modified flag, so the menus are refreshed.
    update_menus();
    return written;
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (may_discard())
        event->accept();
    else
        event->ignore();
}

void MainWindow::on_tableWidget_cellChanged(int row, int column) {
    // A cell the user typed into (the commands write theirs otherwise) is a
    // line of the study script.
    const auto* delegate = dynamic_cast<const SheetEditDelegate*>(ui->tableWidget->itemDelegate());
    if (delegate && delegate->typing())
        record(QString("set %1 ").arg(row + 1) + script_column_words(table_sheet, column) + " " +
               script_word(table_sheet.cell(row, column)));
    set_modified(true);
}

void MainWindow::on_tableWidget_itemSelectionChanged() { update_menus(); }

// ---------------------------------------------------------------- commands

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::MouseButtonDblClick)
        return QMainWindow::eventFilter(watched, event);

    QHeaderView* header = ui->tableWidget->horizontalHeader();
    const auto* mouse = static_cast<QMouseEvent*>(event);
    // The position is rounded to a whole pixel; logicalIndexAt maps it through the current visual
    // order, which matters because sections are movable.
    const int column = header->logicalIndexAt(static_cast<int>(std::lround(mouse->localPos().x())));
    // Returning true ends the double-click's handling, even when it hit no section.
    if (column < 0)
        return true;

    const QTableWidgetItem* h = ui->tableWidget->horizontalHeaderItem(column);
    const QString current = h ? h->text() : QString();
    bool ok = false;
    const QString name = QInputDialog::getText(this, "Rename Variable", "Variable",
                                               QLineEdit::Normal, current, &ok);
    if (!ok || name.isEmpty() || name == current)
        return true;

    // The script words are taken before the rename, since afterwards they would name the new
    // variable.
    const QString old_words = script_column_words(table_sheet, column);
    // An empty message means the rename was accepted and done.
    const QString message = rename_variable(table_sheet, column, name);
    if (!message.isEmpty()) {
        QMessageBox::critical(this, "Invalid Variable", message, QMessageBox::Ok);
        return true;
    }
    // A rename is not an edit of the data: the modified flag stays as it is.
    record("rename " + old_words + " " + script_word(name));
    return true;
}

void MainWindow::on_actionAddCases_triggered() {
    bool ok = false;
    // The starting value 0 lies below the minimum of 1, so the dialog starts at 1.
    const int n = QInputDialog::getInt(this, "Add Cases", "Number of cases to add:", 0, 1,
                                       max_cases_to_add, 1, &ok);
    if (!ok)
        return;
    table_sheet.add_rows(n);
    record(QString("add cases %1").arg(n));
    set_modified(true);
}

void MainWindow::on_actionAddVariable_triggered() {
    bool ok = false;
    const QString name =
        QInputDialog::getText(this, "Add Variable", "Variable:", QLineEdit::Normal, QString(), &ok);
    if (!ok || name.isEmpty())
        return;
    const QString message = add_variable(table_sheet, name);
    if (!message.isEmpty()) {
        QMessageBox::critical(this, "Invalid Variable", message, QMessageBox::Ok);
        return;
    }
    record("add variable " + script_word(name));
    set_modified(true);
}

void MainWindow::on_actionDeleteCase_triggered() {
    if (QMessageBox::question(this, "Delete Case", "Do you want to delete the selected case?",
                              QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    // Only the current row goes, even when more rows are selected; the script names it 1-based.
    const int row = ui->tableWidget->currentRow();
    if (row < 0)
        return;
    table_sheet.remove_row(row);
    record(QString("delete cases %1").arg(row + 1));
    set_modified(true);
}

void MainWindow::on_actionDeleteVariable_triggered() {
    const int column = ui->tableWidget->currentColumn();
    // A column without a header item leaves the question with an empty name.
    const QTableWidgetItem* h = column < 0 ? nullptr : ui->tableWidget->horizontalHeaderItem(column);
    const QString name = h ? h->text() : QString();
    if (QMessageBox::question(this, "Delete Variable",
                              "Do you want to delete the variable \"" + name + "\"?",
                              QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    if (column < 0)
        return;
    // Recorded before the removal, because script_column_words reads the column as it still
    // stands.
    record("delete variable " + script_column_words(table_sheet, column));
    table_sheet.remove_column(column);
    set_modified(true);
}

void MainWindow::on_actionNew_triggered() {
    if (!may_discard())
        return;
    fileName.clear();
    setWindowTitle("Untitled");
    // Clearing the widget empties the sheet too, since table_sheet works on this widget.
    ui->tableWidget->setRowCount(0);
    ui->tableWidget->setColumnCount(0);
    selection_count->clear();
    set_modified(false);
    // "new" is recorded only after the user agreed to discard, so a cancelled New leaves the
    // script unchanged.
    record("new");
}

void MainWindow::on_actionQuit_triggered() {
    // Quit asks the same questions as closing the window.
    if (may_discard())
        QCoreApplication::quit();
}
