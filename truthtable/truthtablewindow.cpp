#include "truthtable/truthtablewindow.h"

#include "truthtable/printtable.h"

#include "app/mainwindow.h"
#include "app/numstrtablewidgetitem.h"
#include "app/placement.h"
#include "app/savefile.h"
#include "app/script.h"
#include "app/settings.h"
#include "dialogs/analysisdialog.h"
#include "engine/qca.h"
#include "truthtable/batchtable.h"
#include "truthtable/codedeletedialog.h"
#include "truthtable/contradictions.h"
#include "truthtable/cumulativepercentdelegate.h"
#include "truthtable/dialogchoices.h"
#include "truthtable/stringdata.h"
#include "truthtable/truthtable.h"
#include "ui_truthtablewindow.h"

#include "app/busy.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScreen>
#include <QScrollBar>
#include <QSignalMapper>
#include <QStatusBar>
#include <QTextStream>
#include <algorithm>
#include <map>

int TruthTableWindow::number_column = 0;

namespace {

// Cells with the same text are copies of one prototype: a copy shares the
// prototype's text and alignment until it is edited, which keeps a grid of
// 2^k rows within memory and time.
const NumStrTableWidgetItem& prototype(double value) {
    static std::map<double, NumStrTableWidgetItem> cells;
    return cells.try_emplace(value, value).first->second;
}

NumStrTableWidgetItem* copy_of(const NumStrTableWidgetItem& cell) {
    return new NumStrTableWidgetItem(cell);
}

NumStrTableWidgetItem* number_item(int n) {
    return copy_of(prototype(static_cast<double>(n)));
}

} // namespace

TruthTableWindow::TruthTableWindow(QWidget* parent)
    : QMainWindow(parent), ui(new Ui::TruthTableWindow), mapper(new QSignalMapper(this)) {
    ui->setupUi(this);
    // The first grid is sorted by its first column, descending, before it is
    // sorted by "number": the sort indicator starts there. A header without
    // sections would move the indicator past the columns as they are added.
    ui->tableWidget->setColumnCount(1);
    ui->tableWidget->horizontalHeader()->setSortIndicator(0, Qt::DescendingOrder);
    ui->tableWidget->setItemDelegate(new CumulativePercentDelegate(ui->tableWidget));
    connect(mapper, &QSignalMapper::mappedWidget, this, &TruthTableWindow::CellButtonClicked);
    ui->tableWidget->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ui->tableWidget, &QWidget::customContextMenuRequested, this,
            &TruthTableWindow::show_row_menu);
    connect(ui->tableWidget, &QTableWidget::itemChanged, this,
            &TruthTableWindow::exclude_cell_changed);
    connect(ui->tableWidget, &QTableWidget::itemChanged, this,
            &TruthTableWindow::cell_changed);
    // How many cases the table holds and how many a missing value left out,
    // shown before the user codes the table.
    case_count = new QLabel(this);
    case_count->setObjectName("case_count");
    statusBar()->addWidget(case_count);
}

TruthTableWindow::~TruthTableWindow() {
    delete ui;
}

QTableWidget* TruthTableWindow::table() const {
    return ui->tableWidget;
}

void TruthTableWindow::init(MainWindow* mw, TruthTable* tt, StringData* sd, bool analysis,
                            std::vector<int> codes, std::vector<int> extra) {
    main_window = mw;
    truth_table = tt;
    string_data = sd;
    analysis_mode = analysis;
    condition_codes = std::move(codes);
    extra_codes = std::move(extra);
    ui->specifyAnalysis->setText(analysis_mode ? "Run" : "Specify Analysis");
    ui->standardAnalyses->setVisible(!analysis_mode);
    ui->sendToOutput->setVisible(!analysis_mode);
    ui->excludeContradictory->setVisible(!analysis_mode);
    ui->actionDelete_and_code->setText(analysis_mode ? "Delete..." : "Delete and code...");
    const BusyCursor busy;
    rebuild_grid();
    fit_to_grid();
}

void TruthTableWindow::fit_to_grid() {
    QTableWidget* t = ui->tableWidget;
    const int frame = 2 * t->frameWidth();
    const int scroll_bar = t->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, t);
    int width = frame + scroll_bar;
    for (int c = 0; c < t->columnCount(); ++c)
        width += t->columnWidth(c);
    const QRect screen_area = screen() ? screen()->availableGeometry() : QRect(0, 0, 1024, 768);
    const QSize limit = screen_area.size() * 9 / 10;
    int height = frame + t->horizontalHeader()->sizeHint().height();
    for (int r = 0; r < t->rowCount() && height < limit.height(); ++r)
        height += t->rowHeight(r);
    // Margins beside the grid; menu bar, buttons and margins above and below.
    const QMargins margins = centralWidget()->layout()->contentsMargins();
    const int around_height = sizeHint().height() - t->sizeHint().height();
    QSize wanted(width + margins.left() + margins.right(), height + around_height);
    wanted = wanted.expandedTo(minimumSizeHint()).boundedTo(limit);
    // The size the window was designed at is the least it opens with.
    resize(wanted.expandedTo(QSize(800, 600)));

    // Over the main window, with the whole frame on its screen.
    place_over(this, parentWidget());
}

// ------------------------------------------------------------------ the grid

void TruthTableWindow::on_reset_clicked() {
    rebuild_grid();
    if (main_window)
        main_window->record("reset truth table");
}

void TruthTableWindow::rebuild_grid() {
    const QScopedValueRollback<bool> quiet(writing_cells, true);
    typed_thresholds.reset();
    excluded_rows.clear();
    exclude_column = -1;
    QTableWidget* t = ui->tableWidget;
    const int k = static_cast<int>(truth_table->condition_names.size());
    number_column = k;
    outcome_column = k + 1;
    cases_column = k + 2;
    consistency_column = string_data ? k + 3 : k + 2;

    t->setSortingEnabled(false);
    t->clear();
    t->setRowCount(0);
    t->setColumnCount(k + 2 + (string_data ? 1 : 0) + (analysis_mode ? 0 : 3));

    // In analysis mode the rows without cases are dropped. Leaving them out
    // here rather than removing them after the first sort gives the same
    // grid, since both sorts are stable, without removing rows one by one.
    std::vector<int> model_rows;
    model_rows.reserve(truth_table->rows.size());
    for (std::size_t r = 0; r < truth_table->rows.size(); ++r)
        if (!analysis_mode || truth_table->rows[r].nexist != 0)
            model_rows.push_back(static_cast<int>(r));
    t->setRowCount(static_cast<int>(model_rows.size()));
    for (int i = 0; i < static_cast<int>(model_rows.size()); ++i)
        fill_row(i, model_rows[static_cast<std::size_t>(i)]);

    // Sorting on re-sorts by the header's sort indicator (column 0 descending
    // until the user sorts by something else).
    t->setSortingEnabled(true);
    QStringList headers;
    for (const std::string& name : truth_table->condition_names)
        headers << QString::fromStdString(name);
    headers << "number" << QString::fromStdString(truth_table->outcome_name);
    if (string_data)
        headers << "cases";
    if (!analysis_mode)
        headers << "raw consist."
                << "PRI consist."
                << "SYM consist";
    t->setHorizontalHeaderLabels(headers);

    t->sortItems(number_column, Qt::DescendingOrder);
    // Every header and figure readable, the cumulative percentages and the
    // "cases" buttons included.
    t->resizeColumnsToContents();
    t->clearSelection();
    on_tableWidget_itemSelectionChanged();
    // Cases at exactly 0.5 in a condition are counted but shown in no row.
    QString status = case_count_text(truth_table->case_count(), truth_table->cases_left_out);
    const std::string half = truth_table->half_membership_text();
    if (!half.empty())
        status += "; " + QString::fromStdString(half);
    case_count->setText(status);
}

QString TruthTableWindow::case_count_text(unsigned long cases, unsigned long left_out) {
    QString text = cases == 1 ? QString("1 case") : QString("%1 cases").arg(cases);
    if (left_out > 0)
        text += QString(", %1 left out for missing values").arg(left_out);
    return text;
}

void TruthTableWindow::fill_row(int grid_row, int model_row) {
    QTableWidget* t = ui->tableWidget;
    const CALC_DATA& row = truth_table->rows[static_cast<std::size_t>(model_row)];
    static const NumStrTableWidgetItem& zero = prototype(0.0);
    static const NumStrTableWidgetItem& one = prototype(1.0);
    static const NumStrTableWidgetItem dash = [] {
        NumStrTableWidgetItem cell{QString("-")};
        cell.setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return cell;
    }();
    const int k = number_column;
    for (int j = 0; j < k; ++j) {
        const bool present = (row.combination >> j) & 1;
        const int code = analysis_mode && j < static_cast<int>(condition_codes.size())
                             ? condition_codes[static_cast<std::size_t>(j)]
                             : 0;
        const bool contradicts = (code == 1 && !present) || (code == -1 && present);
        t->setItem(grid_row, j, copy_of(contradicts ? dash : present ? one : zero));
    }
    // The row's name in a study script: the configuration it was built for,
    // whatever the user types into its cells later.
    NumStrTableWidgetItem* number = number_item(row.nexist);
    QString name;
    for (int j = 0; j < k; ++j)
        name += (row.combination >> j) & 1 ? '1' : '0';
    number->setData(Qt::UserRole, name);
    t->setItem(grid_row, number_column, number);
    if (analysis_mode)
        t->setItem(grid_row, outcome_column, copy_of(one));

    if (string_data && !row.cases.empty()) {
        auto* button = new QPushButton("cases");
        button->setProperty("row", model_row);
        connect(button, &QPushButton::clicked, mapper, qOverload<>(&QSignalMapper::map));
        mapper->setMapping(button, button);
        t->setCellWidget(grid_row, cases_column, button);
    }

    // Remainders (rows without cases) get no consistency figures.
    if (analysis_mode)
        return;
    const RowConsistency figures = row_consistency(row);
    if (!figures.has_raw)
        return;
    t->setItem(grid_row, consistency_column,
               new NumStrTableWidgetItem(static_cast<double>(figures.raw)));
    // PRI and SYM are undefined when the cases lie wholly in both the outcome
    // and its negation; the PRI cell then holds a single space.
    t->setItem(grid_row, consistency_column + 1,
               figures.has_pri ? new NumStrTableWidgetItem(static_cast<double>(figures.pri))
                               : new NumStrTableWidgetItem(QString(" ")));
    if (figures.has_sym)
        t->setItem(grid_row, consistency_column + 2,
                   new NumStrTableWidgetItem(static_cast<double>(figures.sym)));
}

void TruthTableWindow::CellButtonClicked(QWidget* button) {
    const int row = button->property("row").toInt();
    QStringList labels;
    for (const std::string& label : truth_table->rows[static_cast<std::size_t>(row)].cases)
        labels << QString::fromStdString(label);
    QMessageBox box;
    // Labels are data: never read as markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(labels.isEmpty() ? QString("(no cases)") : labels.join("\n"));
    box.exec();
}

void TruthTableWindow::on_cancel_clicked() {
    hide();
}

// ------------------------------------------------------------ deleting rows

int TruthTableWindow::current_row() const {
    const QModelIndexList selected = ui->tableWidget->selectionModel()->selectedIndexes();
    return selected.isEmpty() ? -1 : selected.first().row();
}

void TruthTableWindow::on_tableWidget_itemSelectionChanged() {
    const bool selected = !ui->tableWidget->selectionModel()->selectedIndexes().isEmpty();
    ui->actionDelete_current_row->setEnabled(selected);
    ui->actionDelete_current_row_to_last_row->setEnabled(selected);
    ui->actionDelete_first_row_to_current_row->setEnabled(selected);
    const int r = current_row();
    const bool remainder = r >= 0 && is_remainder(r);
    ui->actionExclude->setEnabled(remainder);
    ui->actionExclude->setChecked(remainder && excluded_rows.count(row_configuration(r)));
}

// ---------------------------------------------------------- excluding rows

Configuration TruthTableWindow::row_configuration(int row) const {
    Configuration c = 0;
    for (int j = 0; j < number_column; ++j)
        if (cell_value(row, j) == 1)
            c |= Configuration{1} << j;
    return c;
}

bool TruthTableWindow::is_remainder(int row) const {
    return !analysis_mode && has_cell(row, number_column) && cell_value(row, number_column) == 0;
}

void TruthTableWindow::show_row_menu(const QPoint& at) {
    const int row = ui->tableWidget->rowAt(at.y());
    if (row < 0)
        return;
    ui->tableWidget->setCurrentCell(row, std::max(0, ui->tableWidget->columnAt(at.x())));
    QMenu menu(this);
    menu.addAction(ui->actionExclude);
    menu.exec(ui->tableWidget->viewport()->mapToGlobal(at));
}

void TruthTableWindow::on_actionExclude_triggered(bool on) {
    const int r = current_row();
    if (r < 0 || !is_remainder(r))
        return;
    if (on)
        excluded_rows.insert(row_configuration(r));
    else
        excluded_rows.erase(row_configuration(r));
    show_exclude_column();
}

void TruthTableWindow::show_exclude_column() {
    QTableWidget* t = ui->tableWidget;
    const QSignalBlocker quiet(t);
    const bool sorting = t->isSortingEnabled();
    t->setSortingEnabled(false);
    if (exclude_column < 0) {
        exclude_column = t->columnCount();
        t->setColumnCount(exclude_column + 1);
        t->setHorizontalHeaderItem(exclude_column, new QTableWidgetItem("Exclude"));
    }
    for (int r = 0; r < t->rowCount(); ++r) {
        if (!is_remainder(r))
            continue;
        QTableWidgetItem* item = t->item(r, exclude_column);
        if (!item) {
            item = new QTableWidgetItem;
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            t->setItem(r, exclude_column, item);
        }
        item->setCheckState(excluded_rows.count(row_configuration(r)) ? Qt::Checked
                                                                       : Qt::Unchecked);
    }
    t->setSortingEnabled(sorting);
    t->viewport()->update();
}

void TruthTableWindow::exclude_cell_changed(QTableWidgetItem* item) {
    if (exclude_column < 0 || item->column() != exclude_column || !is_remainder(item->row()))
        return;
    if (item->checkState() == Qt::Checked)
        excluded_rows.insert(row_configuration(item->row()));
    else
        excluded_rows.erase(row_configuration(item->row()));
    on_tableWidget_itemSelectionChanged();
}

QStringList TruthTableWindow::row_names(int first, int count) const {
    QStringList names;
    for (int r = first; r < first + count; ++r) {
        const QTableWidgetItem* number = ui->tableWidget->item(r, number_column);
        names << (number ? number->data(Qt::UserRole).toString() : QString());
    }
    return names;
}

void TruthTableWindow::record_deleted_rows(int first, int count) {
    if (count <= 0)
        return;
    main_window->record("delete row " + row_names(first, count).join(' '));
}

void TruthTableWindow::cell_changed(QTableWidgetItem* item) {
    if (writing_cells || !main_window)
        return;
    const int column = item->column();
    const QString row = row_names(item->row(), 1).value(0);
    const QString text = script_word(item->text());
    if (column == outcome_column) {
        main_window->record("code " + row + ' ' + text);
        return;
    }
    QString cell;
    if (column < number_column)
        cell = script_word(
            QString::fromStdString(truth_table->condition_names[static_cast<std::size_t>(column)]));
    else if (column == number_column)
        cell = "number";
    else if (column == consistency_column)
        cell = "raw";
    else if (column == consistency_column + 1)
        cell = "pri";
    else
        return; // the SYM consistency, the case labels and the exclusions are not read here
    main_window->record("cell " + row + ' ' + cell + ' ' + text);
}

void TruthTableWindow::on_actionDelete_current_row_triggered() {
    const int r = current_row();
    if (r < 0)
        return;
    record_deleted_rows(r, 1);
    ui->tableWidget->removeRow(r);
}

// Ranges are removed in one step: removing them row by row gives the same
// grid but takes quadratic time on large tables.
void TruthTableWindow::on_actionDelete_current_row_to_last_row_triggered() {
    const int r = current_row();
    QTableWidget* t = ui->tableWidget;
    if (r >= 0 && t->rowCount() > r) {
        record_deleted_rows(r, t->rowCount() - r);
        t->model()->removeRows(r, t->rowCount() - r);
    }
}

void TruthTableWindow::on_actionDelete_first_row_to_current_row_triggered() {
    const int r = current_row();
    if (r < 0)
        return;
    record_deleted_rows(0, r + 1);
    ui->tableWidget->model()->removeRows(0, r + 1);
}

double TruthTableWindow::cell_value(int row, int column) const {
    const QTableWidgetItem* item = ui->tableWidget->item(row, column);
    return item ? item->text().toDouble() : 0.0;
}

bool TruthTableWindow::has_cell(int row, int column) const {
    return ui->tableWidget->item(row, column) != nullptr;
}

std::optional<double> TruthTableWindow::shown_number(int row, int column) const {
    const QTableWidgetItem* item = ui->tableWidget->item(row, column);
    if (!item)
        return std::nullopt;
    bool ok = false;
    const double value = item->text().toDouble(&ok);
    if (!ok) {
        // The raw consistency has always been read as the grid's number, an
        // emptied cell as 0; only a PRI that the row does not show is absent.
        if (column == consistency_column)
            return 0.0;
        return std::nullopt;
    }
    return value;
}

void TruthTableWindow::on_actionDelete_and_code_triggered() {
    CodeDeleteDialog dialog(QString::fromStdString(truth_table->outcome_name), analysis_mode, this);
    // The last thresholds of the session, the PRI cut included: a rerun
    // that silently dropped one would code another table.
    dialog.set_texts(last_threshold_texts);
    if (dialog.exec() != QDialog::Accepted)
        return;
    last_threshold_texts = dialog.texts();
    const BusyCursor busy;
    CodingThresholds thresholds;
    thresholds.frequency = dialog.getDelete();
    thresholds.consistency = dialog.getCode();
    thresholds.pri = dialog.getPri();
    typed_thresholds = thresholds;
    const double frequency = thresholds.frequency;
    QTableWidget* t = ui->tableWidget;

    // Rows are removed after the walk, in runs of neighbours (removing them
    // one by one takes quadratic time on a large grid), so no row may move
    // during the walk: sorting is held off, else a code written into a grid
    // sorted by the outcome column would re-sort it. The grid was sorted
    // before, so switching sorting back on leaves the order as it was.
    t->setSortingEnabled(false);
    const QScopedValueRollback<bool> quiet(writing_cells, true);
    std::vector<std::pair<int, int>> doomed; // runs of rows to remove: first, count
    for (int i = 0; i < t->rowCount(); ++i) {
        if (frequency > cell_value(i, number_column)) {
            if (!doomed.empty() && doomed.back().first + doomed.back().second == i)
                ++doomed.back().second;
            else
                doomed.emplace_back(i, 1);
            continue;
        }
        if (analysis_mode)
            continue;
        // A row without cases kept by a threshold of 0 or less has no raw
        // consistency, and a blank PRI cell no PRI: below any threshold.
        const bool consistent = coded_positive(shown_number(i, consistency_column),
                                               shown_number(i, consistency_column + 1), thresholds);
        t->setItem(i, outcome_column, new NumStrTableWidgetItem(QString(consistent ? "1" : "0")));
    }
    for (auto run = doomed.rbegin(); run != doomed.rend(); ++run)
        t->model()->removeRows(run->first, run->second);
    t->setSortingEnabled(true);

    if (analysis_mode) {
        main_window->record("delete and code frequency " +
                            script_number_text(thresholds.frequency));
        return;
    }
    t->sortItems(consistency_column, Qt::DescendingOrder);
    t->setCurrentCell(0, consistency_column);
    QString line = "delete and code frequency " + script_number_text(thresholds.frequency) +
                   " consistency " + script_number_text(thresholds.consistency);
    if (thresholds.pri)
        line += " pri " + script_number_text(*thresholds.pri);
    main_window->record(line);
}

// ----------------------------------------------------------------- saving

void TruthTableWindow::on_actionSave_as_CSV_triggered() {
    QSettings& settings = app_settings();
    const QString name = ask_save_file_name(this, "Save File", settings.value("ttpath").toString(),
                                            "Comma Separated (*.csv)", "csv");
    if (name.isEmpty())
        return;
    settings.setValue("ttpath", QFileInfo(name).absolutePath());

    QByteArray bytes;
    QTextStream out(&bytes);
    out.setCodec("UTF-8");
    const QTableWidget* t = ui->tableWidget;
    for (int c = 0; c < t->columnCount(); ++c) {
        const QTableWidgetItem* header = t->horizontalHeaderItem(c);
        out << (c > 0 ? "," : "") << '"' << (header ? header->text() : QString()) << '"';
    }
    out << '\n';
    for (int r = 0; r < t->rowCount(); ++r) {
        for (int c = 0; c < t->columnCount(); ++c) {
            const QTableWidgetItem* item = t->item(r, c);
            out << (c > 0 ? "," : "");
            // The cases column holds buttons: the file gets their labels, in
            // one quoted field since a label may hold the delimiter.
            const QWidget* button = t->cellWidget(r, c);
            if (button && button->property("row").isValid()) {
                QStringList labels;
                const int row = button->property("row").toInt();
                for (const std::string& label : truth_table->rows[static_cast<std::size_t>(row)].cases)
                    labels << QString::fromStdString(label);
                out << '"' << labels.join(", ").replace('"', "\"\"") << '"';
            } else {
                out << (item ? item->text() : QString());
            }
        }
        out << '\n';
    }
    out.flush();
    write_whole_file(this, name, bytes);
}

// ----------------------------------------------------------- minimisation

std::vector<TableRow> TruthTableWindow::grid_rows() const {
    const QTableWidget* t = ui->tableWidget;
    const int k = number_column;
    std::vector<TableRow> rows(static_cast<std::size_t>(t->rowCount()));
    const std::pair<int, TableCell> cells[] = {{number_column, TableCell::number},
                                               {outcome_column, TableCell::outcome},
                                               {consistency_column, TableCell::raw},
                                               {consistency_column + 1, TableCell::pri}};
    for (int r = 0; r < t->rowCount(); ++r) {
        TableRow& row = rows[static_cast<std::size_t>(r)];
        // A cell without an item reads as an empty text would, except that
        // the consistencies are then not shown at all.
        row.conditions.assign(static_cast<std::size_t>(k), '0');
        for (int j = 0; j < k; ++j)
            if (const QTableWidgetItem* item = t->item(r, j))
                set_cell(row, TableCell::condition, j, item->text());
        for (const auto& cell : cells)
            if (const QTableWidgetItem* item = t->item(r, cell.first))
                set_cell(row, cell.second, 0, item->text());
        row.name = row_names(r, 1).value(0).toStdString();
    }
    return rows;
}

void TruthTableWindow::on_standardAnalyses_clicked() {
    QTableWidget* t = ui->tableWidget;
    for (int r = 0; r < t->rowCount(); ++r) {
        const QTableWidgetItem* outcome = t->item(r, outcome_column);
        if (!outcome || outcome->text().isEmpty()) {
            QMessageBox box;
            box.setText("Please code Outcome variable first.");
            box.exec();
            return;
        }
    }
    DialogChoices choices(this);
    const CodedTruthTable coded = coded_rows(grid_rows(), truth_table->condition_names,
                                             truth_table->outcome_name, main_window->file_name());
    QCA qca(choices, Writer(main_window), coded.table, *truth_table, string_data,
            coded.consistency_cutoff, coded.frequency_cutoff);
    QStringList exclusions;
    prepare(qca, coded.table, true, &exclusions);
    qca.minimize_standard(string_data != nullptr);
    if (choices.cancelled || qca.too_many_primes)
        return;
    main_window->record_extended();
    for (const QString& line : choices.script_lines)
        main_window->record(line);
    main_window->record("standard analyses" +
                        (exclusions.isEmpty() ? QString() : " exclude " + exclusions.join(' ')));
}

void TruthTableWindow::prepare(QCA& qca, const CodedTable& coded, bool exclusions,
                               QStringList* script_words) {
    qca.extended = main_window->extended_reports();
    qca.memory = &parsimonious_memory;
    if (typed_thresholds)
        qca.threshold_lines = threshold_lines(*typed_thresholds);
    if (!exclusions)
        return;
    const int k = static_cast<int>(coded.condition_names.size());
    const Configurations held = coded_configurations(coded.rows, k);
    std::set<Configuration> excluded;
    for (Configuration c : excluded_rows)
        if (!held.count(c))
            excluded.insert(c);
    if (ui->excludeContradictory->isChecked()) {
        // The negated outcome is coded with the thresholds typed here, the
        // defaults when the grid was coded by hand.
        const BusyCursor busy;
        const ContradictoryAssumptions contradictory = contradictory_simplifying_assumptions(
            *truth_table, coded, typed_thresholds.value_or(CodingThresholds()), held);
        excluded.insert(contradictory.found.begin(), contradictory.found.end());
        qca.exclusion_notes = contradictory.notes(truth_table->outcome_name);
    }
    if (script_words) {
        // The rows marked, as 0/1 strings in condition order, after the
        // contradictory assumptions (which the script derives again).
        if (ui->excludeContradictory->isChecked())
            *script_words << "contradictory";
        for (Configuration c : excluded_rows) {
            if (held.count(c))
                continue;
            QString configuration;
            for (int j = 0; j < k; ++j)
                configuration += (c >> j) & 1 ? '1' : '0';
            *script_words << configuration;
        }
    }
    qca.excluded.assign(excluded.begin(), excluded.end());
}

// The coded table as text in the pane, for a paper's appendix.
void TruthTableWindow::on_sendToOutput_clicked() {
    main_window->output(truth_table_text(grid_rows(), *truth_table, string_data != nullptr));
    main_window->record("print truth table");
}

void TruthTableWindow::on_specifyAnalysis_clicked() {
    if (analysis_mode) {
        const std::vector<TableRow> rows = grid_rows();
        if (std::any_of(rows.begin(), rows.end(), only_dashes)) {
            QMessageBox::critical(this, "Invalid Row", "Row with only dashes not allowed.",
                                  QMessageBox::Ok);
            return;
        }
        DialogChoices choices(this);
        const CodedTruthTable coded = coded_rows(rows, truth_table->condition_names,
                                                 truth_table->outcome_name, main_window->file_name());
        QCA qca(choices, Writer(main_window), coded.table, *truth_table, string_data, 0,
                coded.frequency_cutoff);
        minimize_induction(qca, string_data != nullptr);
        if (choices.cancelled || qca.too_many_primes)
            return;
        for (const QString& line : choices.script_lines)
            main_window->record(line);
        main_window->record("run induction");
        return;
    }
    AnalysisDialog dialog(this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    DialogChoices choices(this);
    const CodedTruthTable coded = coded_rows(grid_rows(), truth_table->condition_names,
                                             truth_table->outcome_name, main_window->file_name());
    QCA qca(choices, Writer(main_window), coded.table, *truth_table, string_data,
            coded.consistency_cutoff, coded.frequency_cutoff);
    prepare(qca, coded.table, false);
    minimize_specified(qca, dialog.analysis, string_data != nullptr);
    if (choices.cancelled || qca.too_many_primes)
        return;
    main_window->record_extended();
    for (const QString& line : choices.script_lines)
        main_window->record(line);
    main_window->record(specify_analysis_line(dialog.analysis));
}
