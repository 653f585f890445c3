#include "engine/qca.h"

#include "app/mainwindow.h"
#include "dialogs/intermediatedialog.h"
#include "dialogs/primeimplicantdialog.h"
#include "engine/minfun.h"
#include "engine/crpitbl.h"
#include "engine/crqm.h"
#include "engine/solution.h"
#include "engine/ttable.h"
#include "truthtable/truthtable.h"

#include <QApplication>
#include <QTableWidget>
#include <memory>

Solutions& solutions() {
    static Solutions all;
    return all;
}

namespace {

// Shows a busy cursor while the engine works; dialogs run without it.
struct BusyCursor {
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
};

// The character a grid cell gives in a row string. Cells that hold no
// code give '?', which the engine table rejects like any other non-code.
char cell_code(const QTableWidgetItem* item, bool condition) {
    const QString text = item ? item->text() : QString();
    if (!condition || text.size() == 1) {
        if (text.isEmpty() || text[0].unicode() > 255 || text[0].unicode() == 0)
            return '?';
        return static_cast<char>(text[0].unicode());
    }
    const double v = text.toDouble(); // not a number, the empty text included: 0
    if (v == 0)
        return '0';
    if (v == 1)
        return '1';
    if (v == 2)
        return '2';
    return '.';
}

} // namespace

std::vector<std::string> grid_row_strings(QTableWidget* grid, int outcome_column) {
    std::vector<std::string> rows;
    const int conditions = outcome_column - 1;
    for (int r = 0; r < grid->rowCount(); ++r) {
        std::string row;
        for (int c = 0; c < conditions; ++c)
            row += cell_code(grid->item(r, c), true);
        row += cell_code(grid->item(r, outcome_column), false);
        rows.push_back(row);
    }
    return rows;
}

QCA::QCA(MainWindow* main_window, QTableWidget* table, int outcome_column, TruthTable& truth_table,
         StringData* case_names, double consistency_cutoff, double frequency_cutoff)
    : consistency_cutoff(consistency_cutoff), truth_table(truth_table),
      frequency_cutoff(frequency_cutoff), main_window(main_window), case_names(case_names),
      table(table), outcome_column(outcome_column), writer(main_window) {}

TTable* QCA::start_min(const std::vector<std::string>* rows) {
    auto* tt = new TTable(false);
    tt->file_name = main_window->file_name().toStdString();
    const QTableWidgetItem* outcome = table->horizontalHeaderItem(outcome_column);
    tt->outcome_name = outcome ? outcome->text().toStdString() : std::string();
    std::vector<std::string> names;
    for (int c = 0; c < outcome_column - 1; ++c) {
        const QTableWidgetItem* h = table->horizontalHeaderItem(c);
        names.push_back(h ? h->text().toStdString() : std::string());
    }
    tt->set_ivars(names);
    for (int outcome_code = 0; outcome_code <= 2; ++outcome_code)
        TTable_ttSetMinFreq(tt, outcome_code, 1);
    if (rows) {
        TTable_ttInitMissing(tt);
        for (const std::string& row : *rows)
            TTable_ttAddRowStr(tt, row);
    } else {
        read_cr(tt, table);
    }
    TTable_ttSummarize(tt);
    return tt;
}

void QCA::read_cr(TTable* tt, QTableWidget* grid) {
    TTable_ttInitMissing(tt);
    for (const std::string& row : grid_row_strings(grid, outcome_column))
        TTable_ttAddRowStr(tt, row);
    TTable_ttSetToHeadP(tt);
}

bool QCA::qm(MinFun* mf) {
    writer.set_capture(true);
    MinFun_mfSetTT(mf, true);
    PrimeImplicantDialog* chart = nullptr;
    {
        BusyCursor busy;
        unsigned char error = 0;
        crQM_mfQM(mf, &error, writer);
        if (error) {
            writer.set_capture(false);
            return true;
        }
        PITable* pit = nullptr;
        crPITbl_pitCreate(&pit, mf);
        chart = crPITbl_pitReducePIstk(pit);
        crPITbl_pitDestroy(pit);
    }
    if (chart) {
        std::unique_ptr<PrimeImplicantDialog> owned(chart);
        if (owned->exec() != QDialog::Accepted) {
            writer.set_capture(false);
            return false;
        }
    }
    mf->write_crisp_solution(writer);
    writer.set_capture(false);
    return true;
}

void QCA::elim_step_two(const std::string& name, bool write_cases, bool plain) {
    const QStringList lines = writer.buffer.split(QLatin1Char('\n'));
    int heading = -1;
    bool copying = true;
    for (int i = 0; i < lines.size(); ++i) {
        if (lines[i].contains("TRUTH TABLE SUMMARY"))
            copying = false;
        if (lines[i].contains("TRUTH TABLE SOLUTION")) {
            heading = i;
            break;
        }
        if (copying)
            writer.write(lines[i]).nl();
    }

    const QString upper = QString::fromStdString(name).toUpper();
    writer.write("--- ").write(upper).write(" SOLUTION ---").nl();
    if (frequency_cutoff != 0)
        writer.write("frequency cutoff: ").write(frequency_cutoff).nl();
    if (consistency_cutoff != 0)
        writer.write("consistency cutoff: ").write(consistency_cutoff).nl();

    Solution* solution = &solutions().intermediate;
    if (upper == "COMPLEX") {
        solution = &solutions().complex;
    } else if (upper == "PARSIMONIOUS") {
        solution = &solutions().parsimonious;
    } else {
        if (!plain) {
            writer.write("Assumptions:").nl();
            for (const QString& a : assumptions)
                writer.write(a).nl();
        }
        assumptions.clear();
    }
    solution->terms.clear();
    if (heading < 0)
        return;

    // The heading is followed by an empty line, then one term per line.
    for (int i = heading + 2; i < lines.size() && !lines[i].isEmpty(); ++i)
        solution->add_term(lines[i].toStdString(), truth_table);
    solution->write(truth_table, plain ? "ru" : "ruc", true, plain, writer);
    if (write_cases)
        solution->write_cases(truth_table, case_names, plain, writer);
}

bool QCA::intermediate_solution(std::vector<std::string>& rows) {
    IntermediateDialog dialog(truth_table.condition_names, truth_table.outcome_name,
                              table->window());
    if (dialog.exec() != QDialog::Accepted)
        return false;

    Term expectations(std::vector<int>(truth_table.condition_names.size(), -1));
    bool any = false;
    for (size_t i = 0; i < dialog.expectations.size(); ++i) {
        const std::string& name = truth_table.condition_names[i];
        const int e = dialog.expectations[i];
        if (e == 0)
            assumptions << QString::fromStdString("~" + name + " (absent)");
        else if (e == 1)
            assumptions << QString::fromStdString(name + " (present)");
        const int j = truth_table.index_of_conditions_name(name);
        if (e != -1 && j >= 0) {
            expectations.values[j] = e;
            any = true;
        }
    }

    Solutions& all = solutions();
    all.intermediate.terms.clear();
    if (any) {
        for (size_t c = 0; c < all.complex.terms.size(); ++c) {
            bool derived = false;
            for (size_t p = 0; p < all.parsimonious.terms.size(); ++p) {
                if (!all.complex.terms[c].is_subset(all.parsimonious.terms[p]))
                    continue;
                Term combined = expectations;
                all.parsimonious.make_consistent(static_cast<int>(p), combined);
                Term result;
                all.complex.make_intermediate(static_cast<int>(c), combined, result);
                all.intermediate.terms.push_back(result);
                derived = true;
            }
            if (!derived)
                all.intermediate.terms.push_back(all.complex.terms[c]);
        }
    }
    const Solution& source = all.intermediate.terms.empty() ? all.complex : all.intermediate;
    for (const Term& t : source.terms)
        t.expand(rows);
    return true;
}

namespace {

// Frees what one minimisation step created, whichever way it ends.
struct Engine {
    std::unique_ptr<TTable> table;
    std::unique_ptr<MinFun> function;
};

} // namespace

void QCA::minimize_standard(bool write_cases) {
    Engine engine;
    engine.table.reset(start_min());
    engine.function.reset(new MinFun(engine.table.get()));

    MinFun_mfSetMat1(engine.function.get(), "1");
    if (!qm(engine.function.get()))
        return;
    elim_step_two("complex", write_cases, false);

    MinFun_mfSetMat1(engine.function.get(), "1-L");
    if (!qm(engine.function.get()))
        return;
    elim_step_two("parsimonious", write_cases, false);

    std::vector<std::string> rows;
    if (!intermediate_solution(rows))
        return;
    Engine intermediate;
    intermediate.table.reset(start_min(&rows));
    intermediate.function.reset(new MinFun(intermediate.table.get()));
    MinFun_mfSetMat1(intermediate.function.get(), "1");
    MinFun_mfSetMat0(intermediate.function.get(), "0L");
    MinFun_mfSetMatdc(intermediate.function.get(), "-");
    if (qm(intermediate.function.get()))
        elim_step_two("intermediate", write_cases, false);
}

void QCA::minimize(const std::string& mat1, const std::string& mat0, const std::string& dc,
                   bool write_cases, bool plain) {
    Engine engine;
    engine.table.reset(start_min());
    engine.function.reset(new MinFun(engine.table.get()));
    MinFun_mfSetMat1(engine.function.get(), mat1.c_str());
    MinFun_mfSetMat0(engine.function.get(), mat0.c_str());
    MinFun_mfSetMatdc(engine.function.get(), dc.c_str());
    if (qm(engine.function.get()))
        elim_step_two("truth table", write_cases, plain);
}
