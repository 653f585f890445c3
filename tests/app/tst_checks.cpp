// Commands that read variables as set memberships refuse a variable with a
// value outside 0 to 1, through each command's own dialog; descriptives
// and the other commands that take any numbers are not concerned.
#include "app/checks.h"
#include "app/mainwindow.h"
#include "commands.h"
#include "modal.h"

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QtTest>

namespace {

QString pane(MainWindow& mw) { return mw.findChild<QPlainTextEdit*>("results")->toPlainText(); }

// Answers the dialog of the command with an outcome (empty for set
// coincidence) and the sets chosen beside it, noting the box that follows
// OK when `seen` is given. Dialogs that stay open after a refusal are then closed.
modal::Answer choose(const QString& command, const QString& outcome, const QStringList& sets,
                     QStringList* seen) {
    return [=](QWidget* d) {
        // From a clean choice: dialogs open with the session's last one.
        reset_choice(d);
        if (command == "Necessary Conditions") {
            d->findChild<QListWidget*>("listWidget")->clear();
            for (const QString& s : sets) {
                modal::set(d, "condition1", s);
                modal::click(d, "add");
            }
            modal::set(d, "outcome", outcome);
        } else if (command == "Analytic Induction") {
            pick_variable(d, outcome, "set");
            modal::set(d, "outcome_op", ">");
            modal::set(d, "outcome_value", "0.5");
            for (const QString& s : sets)
                pick_variable(d, s, "add");
        } else {
            if (!outcome.isEmpty())
                pick_variable(d, outcome, "set");
            for (const QString& s : sets)
                pick_variable(d, s, "add");
        }
        if (seen)
            modal::answer(modal::note(seen));
        modal::press_ok(d);
        if (command == "Necessary Conditions" && d->isVisible())
            modal::reject(d);
    };
}

QAction* action_for(MainWindow& mw, const QString& command) {
    QString name = "action" + command;
    name.replace(' ', '_').replace('/', '_');
    auto* a = mw.findChild<QAction*>(name);
    if (!a)
        qFatal("no action %s", qPrintable(name));
    return a;
}

} // namespace

class TestChecks : public QObject {
    Q_OBJECT
private slots:
    void cleanup() {
        QCOMPARE(modal::unexpected(), QStringList());
        modal::reset();
    }
    void raw_variables_are_refused_data();
    void raw_variables_are_refused();
};

void TestChecks::raw_variables_are_refused_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("outcome");
    QTest::addColumn<QStringList>("sets");
    QTest::addColumn<QString>("message"); // empty: accepted
    // raw.csv: gdp 13 to 82 (one case missing), debt -0.5 to 1.5; eu, y and
    // green lie in 0 to 1, both ends included.
    const QString gdp = "gdp holds values from 13 to 82; calibrate it first (Variables > "
                        "Compute, calibrate)";
    const QString debt = "debt holds values from -0.5 to 1.5; calibrate it first (Variables > "
                         "Compute, calibrate)";
    QTest::newRow("truth table, condition")
        << "Truth Table Algorithm" << "y" << QStringList{"gdp", "eu"} << gdp;
    QTest::newRow("truth table, outcome and condition")
        << "Truth Table Algorithm" << "debt" << QStringList{"eu", "gdp"} << debt + "\n" + gdp;
    QTest::newRow("truth table, sets")
        << "Truth Table Algorithm" << "y" << QStringList{"eu", "green"} << QString();
    QTest::newRow("necessary conditions, condition")
        << "Necessary Conditions" << "y" << QStringList{"gdp"} << gdp;
    QTest::newRow("necessary conditions, outcome")
        << "Necessary Conditions" << "debt" << QStringList{"eu"} << debt;
    QTest::newRow("subset/superset")
        << "Subset/Superset Analysis" << "y" << QStringList{"eu", "gdp"} << gdp;
    QTest::newRow("set coincidence") << "Set Coincidence" << QString()
                                     << QStringList{"debt", "eu"} << debt;
    QTest::newRow("analytic induction, condition")
        << "Analytic Induction" << "y" << QStringList{"eu", "gdp"} << gdp;
    // The outcome of analytic induction only passes its test (y > 0.5 here,
    // gdp > 50 as well): any number will do.
    QTest::newRow("analytic induction, raw outcome")
        << "Analytic Induction" << "gdp" << QStringList{"eu", "green"} << QString();
}

void TestChecks::raw_variables_are_refused() {
    QFETCH(QString, command);
    QFETCH(QString, outcome);
    QFETCH(QStringList, sets);
    QFETCH(QString, message);
    MainWindow mw;
    open_data(mw, fixture("raw.csv"));
    const QString before = pane(mw);
    QStringList seen;
    modal::answer(choose(command, outcome, sets, message.isEmpty() ? nullptr : &seen));
    action_for(mw, command)->trigger();
    QVERIFY(modal::wait_done());
    if (message.isEmpty()) {
        // Accepted, without a box: the truth table window shows the table.
        QVERIFY(mw.get_truth_table_window().isVisible());
        return;
    }
    QCOMPARE(seen, QStringList{"Not a Set: " + message});
    // Nothing was analysed: no window, no report.
    QVERIFY(!mw.get_truth_table_window().isVisible());
    QVERIFY(!mw.get_sub_super_window().isVisible());
    QCOMPARE(pane(mw).remove(before), QString());
}

LUMBO_TEST_MAIN(TestChecks)
#include "tst_checks.moc"
