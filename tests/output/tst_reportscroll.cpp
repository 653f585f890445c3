// After a report, the results pane shows the report from its first line: a
// long report with that line at the top, a short one whole.
#include "app/mainwindow.h"
#include "commands.h"
#include "modal.h"

#include <QAction>
#include <QComboBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QtTest>

namespace {

// Finds the results pane by its object name; earlier output and the report both land there.
QPlainTextEdit* pane(MainWindow& mw) {
    return mw.findChild<QPlainTextEdit*>("results");
}

// Every condition and its negation, each on its own report line.
void necessary_answer(QWidget* d) {
    auto* first = d->findChild<QComboBox*>("condition1");
    for (int i = 0; i < first->count(); ++i) {
        // Items containing Y are skipped, so the outcome is never added as a condition.
        if (first->itemText(i).contains('Y'))
            continue;
        modal::set(d, "condition1", first->itemText(i));
        modal::click(d, "add");
    }
    modal::set(d, "outcome", "Y");
    modal::press_ok(d);
}

// Checks every variable in the list before pressing OK.
void descriptives_answer(QWidget* d) {
    auto* list = d->findChild<QListWidget*>("variables");
    for (int i = 0; i < list->count(); ++i)
        list->item(i)->setCheckState(Qt::Checked);
    modal::press_ok(d);
}

} // namespace

class TestReportScroll : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { QCOMPARE(modal::unexpected(), QStringList()); }
    void report_from_its_first_line_data();
    void report_from_its_first_line();
};

void TestReportScroll::report_from_its_first_line_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("messages");
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("long_report");
    QTest::newRow("long report") << "necessary.csv" << 0 << "actionNecessary_Conditions" << true;
    QTest::newRow("short report") << "descriptives.csv" << 1 << "actionDescriptives" << false;
}

void TestReportScroll::report_from_its_first_line() {
    QFETCH(QString, file);
    QFETCH(int, messages);
    QFETCH(QString, action);
    QFETCH(bool, long_report);
    MainWindow mw;
    mw.showNormal();
    // At a height of 300 the necessary conditions report is longer than the pane, and at 700 the
    // descriptives report fits. The lines > visible check confirms both cases.
    mw.setGeometry(100, 100, 1000, long_report ? 300 : 700);
    QVERIFY(QTest::qWaitForWindowExposed(&mw));
    // descriptives.csv is opened expecting one message, necessary.csv expecting none.
    if (messages)
        open_data_noting(mw, fixture(file), messages);
    else
        open_data(mw, fixture(file));
    // A long session already in the pane, and the user reading its end.
    for (int i = 0; i < 300; ++i)
        mw.output(QString("earlier line %1\n").arg(i));
    QCoreApplication::processEvents();
    QScrollBar* bar = pane(mw)->verticalScrollBar();
    bar->setValue(bar->maximum());

    modal::answer(long_report ? necessary_answer : descriptives_answer);
    mw.findChild<QAction*>(action)->trigger();
    QVERIFY(modal::wait_done());
    QCoreApplication::processEvents();

    // The report begins on line 300 (counting from 0).
    const int lines = pane(mw)->document()->blockCount() - 300;
    // The number of whole lines that fit in the viewport.
    const int visible = pane(mw)->viewport()->height() / pane(mw)->fontMetrics().lineSpacing();
    QCOMPARE(pane(mw)->document()->findBlockByNumber(299).text(), QString("earlier line 299"));
    QCOMPARE(lines > visible, long_report);
    // A long report must put its first line, block 300, at the top. QPlainTextEdit's vertical
    // scroll value counts lines. A short report must show whole: the view starts at or above block
    // 300, and the report's last line falls within the visible lines, with one line to spare.
    if (long_report)
        QCOMPARE(bar->value(), 300);
    else
        QVERIFY2(bar->value() <= 300 && 300 + lines <= bar->value() + visible + 1,
                 qPrintable(QString("%1 %2 %3").arg(bar->value()).arg(lines).arg(visible)));
    // The view must also be back at its left edge.
    QCOMPARE(pane(mw)->horizontalScrollBar()->value(), 0);
}

LUMBO_TEST_MAIN(TestReportScroll)
#include "tst_reportscroll.moc"
