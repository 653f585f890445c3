// A case left out by Select If is left out as a whole by every command that
// reads the sheet for an analysis, whatever cells its line lacks and whatever
// cells it gains later (Add Variable and typing, Compute).
#include "app/mainwindow.h"
#include "commands.h"
#include "modal.h"
#include "sheet.h"
#include "transform_helpers.h"
#include "truthtable/truthtablewindow.h"

#include <QComboBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QtTest>

namespace {

// shortline.csv: c2's line ends after A, so its B cell is absent. Select If
// S > 0 leaves c2 out; then the user adds N and types 1, 1, 0 into it, and
// Compute makes M = A (c2's M is computed too). The selected cases are c1
// (A = B = N = M = 1) and c3 (A = 0, B = 1, N = M = 0).
void prepare(MainWindow& mw) {
    open_data(mw, fixture("shortline.csv"));
    modal::answer(select_if_answer("S > 0"));
    run(mw, "actionSelect_If");
    modal::answer(modal::enter_text("N"));
    run(mw, "actionAddVariable");
    const int n = mw.column_index("N");
    const QStringList typed{"1", "1", "0"};
    for (int r = 0; r < typed.size(); ++r) // as typing into an absent cell makes it
        sheet(mw)->setItem(r, n, new QTableWidgetItem(typed[r]));
    modal::answer(compute_answer("M", "A"));
    run(mw, "actionCompute");
    mw.findChild<QPlainTextEdit*>("results")->clear();
}

modal::Answer choose_sets(const QStringList& sets, const char* set_button = nullptr,
                          const QString& outcome = QString()) {
    return [=](QWidget* dialog) {
        if (set_button)
            pick_variable(dialog, outcome, set_button);
        for (const QString& s : sets)
            pick_variable(dialog, s, "add");
        modal::press_ok(dialog);
    };
}

QString necessary(MainWindow& mw) {
    modal::answer([](QWidget* dialog) {
        for (const QString& c : {"A", "N+M"}) {
            const QStringList terms = QString(c).split('+');
            for (int i = 0; i < terms.size(); ++i) {
                auto* box = dialog->findChild<QComboBox*>(QString("condition%1").arg(i + 1));
                box->setCurrentIndex(box->findText(terms[i]));
            }
            modal::click(dialog, "add");
        }
        modal::set(dialog, "outcome", "B");
        modal::press_ok(dialog);
    });
    run(mw, "actionNecessary_Conditions");
    return pane(mw);
}

QString coincidence(MainWindow& mw) {
    modal::answer(choose_sets({"A", "B", "N"}));
    run(mw, "actionSet_Coincidence");
    return pane(mw);
}

QString subsuper(MainWindow& mw) {
    modal::answer(choose_sets({"A", "N"}, "set", "B"));
    run(mw, "actionSubset_Superset_Analysis");
    return sheet_text(mw.get_sub_super_window().table());
}

QString descriptives(MainWindow& mw) {
    modal::answer([](QWidget* dialog) {
        auto* list = dialog->findChild<QListWidget*>("variables");
        for (const QString& name : {"B", "N", "M"})
            list->findItems(name, Qt::MatchExactly).first()->setCheckState(Qt::Checked);
        modal::press_ok(dialog);
    });
    run(mw, "actionDescriptives");
    return pane(mw);
}

QString truth_table(MainWindow& mw) {
    run_truth_table(mw, select_variables("B", {"A", "N"}, "case"));
    return sheet_text(mw.get_truth_table_window().table());
}

QString induction(MainWindow& mw) {
    modal::answer([](QWidget* dialog) {
        pick_variable(dialog, "B", "set");
        modal::set(dialog, "outcome_op", ">");
        modal::set(dialog, "outcome_value", "0.5");
        pick_variable(dialog, "A", "add");
        pick_variable(dialog, "N", "add");
        modal::press_ok(dialog);
    });
    run(mw, "actionAnalytic_Induction");
    return sheet_text(mw.get_truth_table_window().table());
}

// What the plot reads: each variable's values and the rows they come from.
QString plot_input(MainWindow& mw) {
    QStringList lines;
    for (const char* name : {"B", "~N", "M"}) {
        QStringList values;
        for (float v : mw.get_column(name))
            values << QString::number(v);
        QStringList rows;
        for (int r : mw.get_case_rows(name))
            rows << QString::number(r);
        lines << QString(name) + ": " + values.join(' ') + " at " + rows.join(' ');
    }
    return lines.join('\n') + '\n';
}

} // namespace

class TestCaseSelection : public QObject {
    Q_OBJECT
private slots:
    void cleanup() {
        QCOMPARE(modal::unexpected(), QStringList());
        modal::reset();
    }
    void readers_leave_the_case_out_data();
    void readers_leave_the_case_out();
    void selection_is_the_case_s();
};

void TestCaseSelection::readers_leave_the_case_out_data() {
    QTest::addColumn<QString>("reader");
    QTest::addColumn<QString>("expected");
    const QString file = "File: " + fixture("shortline.csv") + "\n";
    // Over c1 and c3: B = 1, 1; A = 1, 0; N + M = 1, 0.
    QTest::newRow("necessary conditions")
        << "necessary"
        << "\n\nAnalysis of Necessary Conditions\n\nOutcome variable: B\n\n"
           "Conditions tested:\n"
           "     Consistency    Coverage\n"
           "A    0.500000       1.000000\n"
           "N+M  0.500000       1.000000\n";
    // min / max per case: c1 1/1, c3 0/1, and for A,N 0/0 at c3.
    QTest::newRow("set coincidence") << "coincidence"
                                     << file + "coincidence(A,B,N) = 0.5\n"
                                               "coincidence(A,B) = 0.5\n"
                                               "coincidence(A,N) = 1\n"
                                               "coincidence(B,N) = 0.5\n";
    QTest::newRow("subset/superset")
        << "subsuper"
        << "terms|consistency|coverage|combined\n"
           "A*N|1.000000|0.500000|0.703562\n"
           "A|1.000000|0.500000|0.703562\n"
           "N|1.000000|0.500000|0.703562";
    // c2 is counted under Missing, as every deselected case.
    QTest::newRow("descriptives")
        << "descriptives"
        << "Variable                Mean     Std. Dev.   Minimum    Maximum  N Cases Missing\n"
                  "B                          1            0          1          1        2       1\n"
                  "N                        0.5          0.5          0          1        2       1\n"
                  "M                        0.5          0.5          0          1        2       1\n";
    QTest::newRow("truth table") << "truth table"
                                 << "A|N|number|B|cases|raw consist.|PRI consist.|SYM consist\n"
                                    "1|1|1|<>|<>|1|1|1\n"
                                    "0|0|1|<>|<>|1|1|1\n"
                                    "1|0|0|<>|<>|<>|<>|<>\n"
                                    "0|1|0|<>|<>|<>|<>|<>";
    // B > 0.5 holds for c1 and c3.
    QTest::newRow("analytic induction") << "induction"
                                        << "A|N|number|B\n"
                                           "1|1|1|1\n"
                                           "0|0|1|1";
    QTest::newRow("xy plot") << "plot"
                             << "B: 1 1 at 0 2\n"
                                "~N: 0 1 at 0 2\n"
                                "M: 1 0 at 0 2\n";
}

void TestCaseSelection::readers_leave_the_case_out() {
    QFETCH(QString, reader);
    QFETCH(QString, expected);
    MainWindow mw;
    prepare(mw);
    QString seen;
    if (reader == "necessary")
        seen = necessary(mw);
    else if (reader == "coincidence")
        seen = coincidence(mw);
    else if (reader == "subsuper")
        seen = subsuper(mw);
    else if (reader == "descriptives")
        seen = descriptives(mw);
    else if (reader == "truth table")
        seen = truth_table(mw);
    else if (reader == "induction")
        seen = induction(mw);
    else
        seen = plot_input(mw);
    QCOMPARE_TEXT(seen, expected);
}

// Select If disables every cell of a case it leaves out, those a short line
// lacks included; Cancel Selection brings the whole case back.
void TestCaseSelection::selection_is_the_case_s() {
    MainWindow mw;
    open_data(mw, fixture("shortline.csv"));
    QVERIFY(sheet(mw)->item(1, 3) == nullptr);
    modal::answer(select_if_answer("S > 0"));
    run(mw, "actionSelect_If");
    QCOMPARE(sheet_text(sheet(mw)), QString("case|S|A|B\nc1|1|1|1\nc2|0|1|\nc3|1|0|1"));
    for (int c = 0; c < 4; ++c)
        QVERIFY(!(sheet(mw)->item(1, c)->flags() & Qt::ItemIsEnabled));
    QVERIFY(!mw.is_case_selected(1));
    QVERIFY(mw.is_case_selected(0) && mw.is_case_selected(2));
    run(mw, "actionCancel_Selection");
    for (int r = 0; r < 3; ++r)
        QVERIFY(mw.is_case_selected(r));
    QCOMPARE(mw.get_column("B"), (std::vector<float>{1, 99, 1}));
}

LUMBO_TEST_MAIN(TestCaseSelection)
#include "tst_caseselection.moc"
