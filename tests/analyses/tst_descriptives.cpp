// Analyze > Statistics > Descriptives as a user runs it, and the figures of
// one variable on their own.
#include "analyses/descriptives.h"
#include "app/mainwindow.h"
#include "commands.h"
#include "modal.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

namespace {

QString pane(MainWindow& mw) {
    return mw.findChild<QPlainTextEdit*>("results")->toPlainText();
}

QListWidgetItem* item(QWidget* dialog, const QString& name) {
    auto* list = dialog->findChild<QListWidget*>("variables");
    const QList<QListWidgetItem*> found = list->findItems(name, Qt::MatchExactly);
    if (found.isEmpty())
        qFatal("variable %s is not offered", qPrintable(name));
    return found.first();
}

QPushButton* ok_button(QWidget* dialog) {
    return dialog->findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Ok);
}

modal::Answer tick(const QStringList& names) {
    return [=](QWidget* dialog) {
        // The dialog opens with the session's last ticks: these replace them.
        auto* list = dialog->findChild<QListWidget*>("variables");
        for (int i = 0; i < list->count(); ++i)
            list->item(i)->setCheckState(Qt::Unchecked);
        for (const QString& name : names)
            item(dialog, name)->setCheckState(Qt::Checked);
        modal::press_ok(dialog);
    };
}

// Opens descriptives.csv with its last case left out, as Select If leaves it.
void open_fixture(MainWindow& mw) {
    // "abc" in the numeric column z: opening the file says so first.
    const QStringList opened = open_data_noting(mw, fixture("descriptives.csv"), 1);
    QCOMPARE(opened, QStringList{"Missing Values: These cells of numeric columns hold no number "
                                 "the analyses can use and are read as missing values:\n"
                                 "z: 1 cell, in row 2 (abc)"});
    QTableWidget* sheet = mw.findChild<QTableWidget*>("tableWidget");
    for (int c = 0; c < sheet->columnCount(); ++c)
        if (QTableWidgetItem* cell = sheet->item(6, c))
            cell->setFlags(cell->flags() & ~Qt::ItemIsEnabled);
}

const QString header =
    "Variable                Mean     Std. Dev.   Minimum    Maximum  N Cases Missing\n";

} // namespace

class TestDescriptives : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { QCOMPARE(modal::unexpected(), QStringList()); }
    void standard_deviation_data();
    void standard_deviation();
    void table();
    void ties_round_to_even();
    void dialog();
    void shared_name_is_refused();
};

void TestDescriptives::standard_deviation_data() {
    QTest::addColumn<QVector<double>>("values");
    QTest::addColumn<double>("mean");
    QTest::addColumn<double>("sd");
    QTest::newRow("population form") << QVector<double>{1, 2, 3, 4} << 2.5 << std::sqrt(1.25);
    QTest::newRow("one value") << QVector<double>{7} << 7.0 << 0.0;
    // 5 * (5 * .49) - 3.5^2 comes out a hair below 0 in double precision.
    QTest::newRow("equal values") << QVector<double>{0.7, 0.7, 0.7, 0.7, 0.7} << 0.7 << 0.0;
    QTest::newRow("none") << QVector<double>{} << 0.0 << 0.0;
}

void TestDescriptives::standard_deviation() {
    QFETCH(QVector<double>, values);
    QFETCH(double, mean);
    QFETCH(double, sd);
    Descriptives d;
    for (double v : values)
        d.add(v);
    QCOMPARE(d.n, values.size());
    QCOMPARE(d.mean(), mean);
    QCOMPARE(d.standard_deviation(), sd);
}

// descriptives.csv has seven cases; the last is deselected. x: 1, 2, 3, 4,
// an empty cell and "-". y: .7 five times and "-". z: 2, "abc" (missing, as in every analysis),
// two empty cells, "-" and 6. w: a value in the deselected case only.
void TestDescriptives::table() {
    MainWindow mw;
    open_fixture(mw);
    modal::answer(tick({"w", "y", "x", "z"}));
    mw.findChild<QAction*>("actionDescriptives")->trigger();
    QVERIFY(modal::wait_done());
    QCOMPARE_TEXT(pane(mw),
                  header +
                      "x                        2.5     1.118034          1          4        4       3\n"
                      "y                        0.7            0        0.7        0.7        5       2\n"
                      "z                          4            2          2          6        2       5\n"
                      "w                          0            0      1e+09     -1e+09        0       7\n");

    // A second table follows the first directly, with no title.
    modal::answer(tick({"x"}));
    mw.findChild<QAction*>("actionDescriptives")->trigger();
    QVERIFY(modal::wait_done());
    QVERIFY(pane(mw).endsWith(
        "       7\n" + header +
        "x                        2.5     1.118034          1          4        4       3\n"));
}

// ties.csv: W = 9829.25, 0.125. The standard deviation 4914.5625 and the
// maximum 9829.25 are exact ties at seven and five digits: they round to the
// even digit, as C's printf does; the mean 4914.6875 rounds up to even too.
void TestDescriptives::ties_round_to_even() {
    MainWindow mw;
    open_data(mw, fixture("ties.csv"));
    modal::answer(tick({"W"}));
    mw.findChild<QAction*>("actionDescriptives")->trigger();
    QVERIFY(modal::wait_done());
    QCOMPARE_TEXT(pane(mw),
                  header +
                      "W                   4914.688     4914.562      0.125     9829.2        2       0\n");
}

void TestDescriptives::dialog() {
    MainWindow mw;
    open_fixture(mw);
    modal::answer([](QWidget* d) {
        QCOMPARE(d->windowTitle(), QString("Descriptives"));
        auto* list = d->findChild<QListWidget*>("variables");
        QStringList names;
        for (int i = 0; i < list->count(); ++i) {
            names << list->item(i)->text();
            QCOMPARE(list->item(i)->checkState(), Qt::Unchecked);
        }
        QCOMPARE(names, (QStringList{"x", "y", "z", "w"}));
        QVERIFY(!ok_button(d)->isEnabled());
        item(d, "y")->setCheckState(Qt::Checked);
        QVERIFY(ok_button(d)->isEnabled());
        item(d, "y")->setCheckState(Qt::Unchecked);
        QVERIFY(!ok_button(d)->isEnabled());
        item(d, "x")->setCheckState(Qt::Checked);
        modal::reject(d);
    });
    mw.findChild<QAction*>("actionDescriptives")->trigger();
    QVERIFY(modal::wait_done());
    QCOMPARE(pane(mw), QString());
}

void TestDescriptives::shared_name_is_refused() {
    MainWindow mw;
    open_fixture(mw);
    mw.set_column_name(4, "x"); // w now shares the name of x
    QStringList seen;
    modal::answer([&](QWidget* d) {
        d->findChild<QListWidget*>("variables")->item(3)->setCheckState(Qt::Checked);
        modal::answer(modal::note(&seen));
        modal::press_ok(d);
        QVERIFY(d->isVisible());
        modal::reject(d);
    });
    mw.findChild<QAction*>("actionDescriptives")->trigger();
    QVERIFY(modal::wait_done());
    QCOMPARE(seen, QStringList{"Invalid Variable: More than one column is named \"x\". Rename one "
                               "of them (double-click its header) before choosing it."});
    QCOMPARE(pane(mw), QString());
}

LUMBO_TEST_MAIN(TestDescriptives)
#include "tst_descriptives.moc"
