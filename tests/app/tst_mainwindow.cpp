/*
 * Drives MainWindow through its widgets and public methods as a Qt Test suite. Small helpers find
 * the sheet and actions by object name, fill the sheet as a loaded file would, and click header
 * sections at their centre. Before an action is triggered, each dialog it will raise gets a
 * handler queued in order with modal::answer, and modal::wait_done is verified before results are
 * checked. The cleanup slot runs after each test function and fails if modal::unexpected reports
 * anything. Tests that size or click widgets show the window and wait until it is exposed.
 */
#include "app/mainwindow.h"
#include "app/numstrtablewidgetitem.h"
#include "commands.h"
#include "modal.h"
#include "sheet.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QInputDialog>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTableWidget>
#include <QtTest>

namespace {

// Every lookup goes by object name, so renaming a widget or action in the window breaks the tests
// that use it.
QTableWidget* sheet(MainWindow& mw) { return mw.findChild<QTableWidget*>("tableWidget"); }
QAction* action(MainWindow& mw, const char* name) { return mw.findChild<QAction*>(name); }

// A sheet as a loaded file leaves it: named columns of NumStrTableWidgetItem
// cells; "<>" leaves a cell absent. Loading is not an edit.
void fill(MainWindow& mw, const QStringList& names, const QList<QStringList>& rows) {
    QTableWidget* t = sheet(mw);
    // Blocking the table's signals keeps the window's item-change handling from running during the
    // fill, which is why later tests still see Save disabled after filling.
    const QSignalBlocker blocker(t);
    t->setColumnCount(names.size());
    t->setRowCount(rows.size());
    // Names go through the window rather than straight into the header items, so its own naming
    // rules apply (spaces are dropped, as names_and_cells shows).
    for (int c = 0; c < names.size(); ++c)
        mw.set_column_name(c, names[c]);
    // A row shorter than the name list leaves its trailing cells absent, just like "<>".
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c)
            if (rows[r][c] != "<>")
                t->setItem(r, c, new NumStrTableWidgetItem(rows[r][c]));
}

void double_click_header(MainWindow& mw, int column) {
    QHeaderView* h = sheet(mw)->horizontalHeader();
    // The point sits at the horizontal middle of the section in viewport coordinates, and
    // sectionViewportPosition already allows for scrolling. The vertical position is the middle of
    // the header.
    const QPoint at(h->sectionViewportPosition(column) + h->sectionSize(column) / 2,
                    h->height() / 2);
    QTest::mouseDClick(h->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

void click_header(MainWindow& mw, int column) {
    QHeaderView* h = sheet(mw)->horizontalHeader();
    const QPoint at(h->sectionViewportPosition(column) + h->sectionSize(column) / 2,
                    h->height() / 2);
    QTest::mouseClick(h->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

} // namespace

class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this after every test function, so any dialog that appeared without a queued
    // handler fails the test that raised it.
    void cleanup() { QCOMPARE(modal::unexpected(), QStringList()); }
    void menus_and_title();
    void get_column_data();
    void get_column();
    void deselected_cases_are_left_out();
    void is_column_numeric_data();
    void is_column_numeric();
    void names_and_cells();
    void number_cells();
    void missing_cells_sort_last();
    void rename_variable();
    void rename_keeps_the_row_order();
    void columns_fit_their_contents();
    void results_pane_keeps_lines_whole();
    void add_and_delete();
    void add_cases_is_capped();
    void enabled_actions_follow_the_sheet();
};

void TestMainWindow::menus_and_title() {
    MainWindow mw;
    QCOMPARE(mw.windowTitle(), QString("lumbo"));
    QStringList menus;
    for (QAction* a : mw.menuBar()->actions())
        menus << a->text();
    // The comparison covers both the order and the exact text of the top-level menus.
    QCOMPARE(menus, (QStringList{"File", "Variables", "Cases", "Analyze", "Graphs"}));
    const QList<QPair<const char*, const char*>> shortcuts = {
        {"actionNew", "Ctrl+N"},  {"actionNew_From_Expression", "Ctrl+E"},
        {"actionOpen", "Ctrl+O"}, {"actionSave", "Ctrl+S"},
        {"actionPrint_Results", "Ctrl+P"}, {"actionQuit", "Ctrl+Q"},
        {"actionTruth_Table_Algorithm", "Ctrl+T"}};
    for (const auto& s : shortcuts)
        QCOMPARE(action(mw, s.first)->shortcut().toString(), QString(s.second));
    // A fresh window has nothing selected, so there is nothing to cancel.
    QVERIFY(!action(mw, "actionCancel_Selection")->isEnabled());
    action(mw, "actionNew")->trigger();
    QCOMPARE(mw.windowTitle(), QString("Untitled"));
}

void TestMainWindow::get_column_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QVector<float>>("values");
    // Text that is no number ("abc") is missing, never a membership of 0.
    QTest::newRow("plain") << "x" << QVector<float>{0.2f, 99, 99, 99, 99};
    // With a leading "~" each value v becomes 1 - v, so 0.2 gives 0.8, while the missing code 99
    // is passed through unchanged.
    QTest::newRow("negated") << "~x" << QVector<float>{0.8f, 99, 99, 99, 99};
    // An unknown column, negated or not, yields an empty vector rather than a vector of missing
    // codes.
    QTest::newRow("unknown") << "z" << QVector<float>{};
    QTest::newRow("unknown negated") << "~z" << QVector<float>{};
    QTest::newRow("case-sensitive") << "X" << QVector<float>{};
}

void TestMainWindow::get_column() {
    QFETCH(QString, name);
    QFETCH(QVector<float>, values);
    MainWindow mw;
    // The five rows give one real value followed by every kind of missing cell: empty, dash,
    // non-numeric text and absent.
    fill(mw, {"x"}, {{"0.2"}, {""}, {"-"}, {"abc"}, {"<>"}});
    const std::vector<float> got = mw.get_column(name.toStdString());
    // The result is converted so that it can be compared against the data column's QVector type.
    QCOMPARE(QVector<float>(got.begin(), got.end()), values);
}

void TestMainWindow::deselected_cases_are_left_out() {
    MainWindow mw;
    fill(mw, {"x", "y"}, {{"1", "5"}, {"2", "6"}, {"3", "7"}, {"4", "8"}});
    for (int c = 0; c < 2; ++c) {
        QTableWidgetItem* item = sheet(mw)->item(1, c);
        // Clearing ItemIsEnabled on both cells of row 1 marks that case as deselected. get_column
        // skips it, yet get_cell still returns its text, as the next lines check.
        item->setFlags(item->flags() & ~Qt::ItemIsEnabled);
    }
    QCOMPARE(mw.get_column("x"), (std::vector<float>{1, 3, 4}));
    QCOMPARE(mw.get_column("y"), (std::vector<float>{5, 7, 8}));
    QCOMPARE(mw.get_cell(1, 0), QString("2"));
}

void TestMainWindow::is_column_numeric_data() {
    QTest::addColumn<QStringList>("cells");
    QTest::addColumn<bool>("numeric");
    // In these rows the first cell that is present and non-empty decides the verdict. A leading
    // "-" makes the column non-numeric even though numbers follow it, and text after a number does
    // not change a numeric verdict.
    QTest::newRow("dash first") << QStringList{"", "-", "1", "2"} << false;
    QTest::newRow("number then text") << QStringList{"<>", "1", "x"} << true;
    QTest::newRow("text") << QStringList{"Ghana"} << false;
    QTest::newRow("all empty") << QStringList{"", "<>"} << false;
    QTest::newRow("exponent") << QStringList{"1e+06"} << true;
}

void TestMainWindow::is_column_numeric() {
    QFETCH(QStringList, cells);
    QFETCH(bool, numeric);
    MainWindow mw;
    QList<QStringList> rows;
    // Each value becomes its own row in the single column "v".
    for (const QString& c : cells)
        rows << QStringList{c};
    fill(mw, {"v"}, rows);
    QCOMPARE(mw.is_column_numeric(0), numeric);
}

void TestMainWindow::names_and_cells() {
    MainWindow mw;
    fill(mw, {"name", "x", "y"}, {{"Ghana", "1", "0.5"}, {"Mali", "0", "<>"}});
    QCOMPARE(mw.column_index("x"), 1);
    // column_index matches names case-sensitively and returns -1 when nothing matches.
    QCOMPARE(mw.column_index("X"), -1);
    QCOMPARE(mw.get_cell(0, QString("name")), QString("Ghana"));
    // An absent cell and an unknown column both yield a null QString.
    QCOMPARE(mw.get_cell(1, QString("y")), QString());
    QCOMPARE(mw.get_cell(0, QString("none")), QString());
    std::vector<std::string> names{"kept"};
    // get_variables appends to the vector, keeping "kept", and with false the text column "name"
    // is left out. get_columns lists every column.
    mw.get_variables(names, false);
    QCOMPARE(names, (std::vector<std::string>{"kept", "x", "y"}));
    names.clear();
    mw.get_columns(names);
    QCOMPARE(names, (std::vector<std::string>{"name", "x", "y"}));
    // The space is dropped, so the column becomes reachable as "casename".
    mw.set_column_name(0, "case name");
    QCOMPARE(mw.column_index("casename"), 0);
}

void TestMainWindow::number_cells() {
    // Numbers print with six significant digits, switching to exponent form for 1e6.
    QCOMPARE(NumStrTableWidgetItem(1.0 / 3).text(), QString("0.333333"));
    QCOMPARE(NumStrTableWidgetItem(1e6).text(), QString("1e+06"));
    // Numeric text is parsed and printed again, so "3.50" becomes "3.5" and is right-aligned.
    // Plain text keeps its own text and alignment 0.
    QCOMPARE(NumStrTableWidgetItem("3.50").text(), QString("3.5"));
    QCOMPARE(NumStrTableWidgetItem("3.50").textAlignment(), int(Qt::AlignRight | Qt::AlignVCenter));
    QCOMPARE(NumStrTableWidgetItem("Ghana").text(), QString("Ghana"));
    QCOMPARE(NumStrTableWidgetItem("Ghana").textAlignment(), 0);
}

void TestMainWindow::missing_cells_sort_last() {
    MainWindow mw;
    fill(mw, {"x"}, {{"-"}, {"10"}, {""}, {"9"}, {"-"}, {"-2"}});
    sheet(mw)->sortItems(0, Qt::AscendingOrder);
    // The sort is numeric, so 9 comes before 10. The empty cell lands between -2 and 9, and both
    // "-" cells go last.
    QCOMPARE(sheet_text(sheet(mw)), QString("x\n-2\n\n9\n10\n-\n-"));
}

void TestMainWindow::rename_variable() {
    MainWindow mw;
    mw.show();
    QVERIFY(QTest::qWaitForWindowExposed(&mw));
    fill(mw, {"a", "b"}, {{"1", "2"}});
    QVERIFY(!action(mw, "actionSave")->isEnabled());

    QString prefilled;
    QStringList seen;
    // The first handler records what the rename dialog shows and then submits "2x", which starts
    // with a digit. The second handler captures the warning text.
    modal::answer([&](QWidget* w) {
        auto* d = qobject_cast<QInputDialog*>(w);
        prefilled = d->windowTitle() + "/" + d->labelText() + "/" + d->textValue();
        d->setTextValue("2x");
        d->accept();
    });
    modal::answer(modal::note(&seen));
    double_click_header(mw, 1);
    QVERIFY(modal::wait_done());
    QCOMPARE(prefilled, QString("Rename Variable/Variable/b"));
    QCOMPARE(seen, QStringList{"Invalid Variable: The first character must be a letter."});
    // A rejected rename leaves both the header and the cells unchanged.
    QCOMPARE(sheet_text(sheet(mw)), QString("a|b\n1|2"));

    modal::answer(modal::enter_text("a"));
    modal::answer(modal::note(&seen));
    double_click_header(mw, 1);
    QVERIFY(modal::wait_done());
    QCOMPARE(seen.last(), QString("Invalid Variable: There is already a variable with the name a."));

    // The current name again: nothing happens, no message.
    modal::answer(modal::enter_text("b"));
    double_click_header(mw, 1);
    QVERIFY(modal::wait_done());
    // The short wait gives a warning box time to open, so the following check proves that none was
    // shown.
    QTest::qWait(100);
    QVERIFY(!QApplication::activeModalWidget());

    modal::answer(modal::enter_text("gdp"));
    double_click_header(mw, 1);
    QVERIFY(modal::wait_done());
    QCOMPARE(sheet_text(sheet(mw)), QString("a|gdp\n1|2"));
    QVERIFY(!action(mw, "actionSave")->isEnabled()); // a rename is not an edit
}

void TestMainWindow::rename_keeps_the_row_order() {
    MainWindow mw;
    mw.show();
    QVERIFY(QTest::qWaitForWindowExposed(&mw));
    fill(mw, {"x", "name"}, {{"3", "c"}, {"1", "a"}, {"2", "b"}});
    // The double-click interval sets how long the tests wait for a single click's delayed sort.
    const int interval = QApplication::doubleClickInterval();

    // A double-click as the user makes it: a click, then the double-click.
    modal::answer(modal::enter_text("y"));
    click_header(mw, 0);
    double_click_header(mw, 0);
    QVERIFY(modal::wait_done());
    // Waiting past the interval gives a pending single-click sort time to fire. The unchanged row
    // order then proves that the click opening the double-click did not sort.
    QTest::qWait(interval + 200);
    QCOMPARE(sheet_text(sheet(mw)), QString("y|name\n3|c\n1|a\n2|b"));

    // A single click still sorts, once the time for a second click is over;
    // the next one reverses the order.
    click_header(mw, 0);
    // The sort only happens after the double-click interval has run out, so the wait allows the
    // interval plus a margin.
    QVERIFY(QTest::qWaitFor(
        [&] { return sheet_text(sheet(mw)) == "y|name\n1|a\n2|b\n3|c"; }, interval + 2000));
    click_header(mw, 0);
    QVERIFY(QTest::qWaitFor(
        [&] { return sheet_text(sheet(mw)) == "y|name\n3|c\n2|b\n1|a"; }, interval + 2000));
    // The second click flips the header's sort indicator to descending.
    QCOMPARE(sheet(mw)->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
}

void TestMainWindow::columns_fit_their_contents() {
    MainWindow mw;
    mw.show();
    QVERIFY(QTest::qWaitForWindowExposed(&mw));
    // In the fixture, column 0 holds case names, column 1 has a header wider than its cells, and
    // column 2 holds very long text.
    open_data(mw, fixture("longnames.csv"));
    QTableWidget* t = sheet(mw);
    const QFontMetrics metrics = t->fontMetrics();
    // Case names show whole; a very long text is cut at a sensible width.
    QVERIFY(t->columnWidth(0) > metrics.horizontalAdvance("UnitedKingdom"));
    // Column 1 is at least as wide as its header needs, so the header text is not cut.
    QVERIFY(t->columnWidth(1) >= t->horizontalHeader()->sectionSizeHint(1));
    // The cut-off width is 40 average characters.
    QVERIFY(t->columnWidth(2) <= metrics.averageCharWidth() * 40);
    QVERIFY(t->columnWidth(2) > t->columnWidth(0));

    // Sorting and editing keep the widths.
    const QList<int> widths{t->columnWidth(0), t->columnWidth(1), t->columnWidth(2)};
    t->sortItems(0, Qt::DescendingOrder);
    t->item(1, 0)->setText("Ng");
    // Neither sorting nor editing re-fits the columns, so the widths stay exactly as they were.
    QCOMPARE((QList<int>{t->columnWidth(0), t->columnWidth(1), t->columnWidth(2)}), widths);
}

void TestMainWindow::results_pane_keeps_lines_whole() {
    MainWindow mw;
    mw.show();
    QVERIFY(QTest::qWaitForWindowExposed(&mw));
    auto* pane = mw.findChild<QPlainTextEdit*>("results");
    QCOMPARE(pane->lineWrapMode(), QPlainTextEdit::NoWrap);
    // Room for a line of 80 characters beside the sheet.
    const int line = pane->fontMetrics().horizontalAdvance(QString(80, 'M'));
    const auto* splitter = mw.findChild<QSplitter*>("splitter");
    QVERIFY(QTest::qWaitFor([&] {
        // In a narrow window the pane only needs three fifths of the splitter less 40 px. The
        // check waits because the layout settles after the window is shown.
        return pane->viewport()->width() >= std::min(line, splitter->width() * 3 / 5 - 40);
    }));
    // The sheet keeps about two fifths of the splitter, with 20 px of slack.
    QVERIFY(sheet(mw)->width() >= splitter->width() * 2 / 5 - 20);
}

void TestMainWindow::add_and_delete() {
    MainWindow mw;
    // With no columns there is nothing to add cases to.
    QVERIFY(!action(mw, "actionAddCases")->isEnabled());
    modal::answer(modal::enter_text("x"));
    action(mw, "actionAddVariable")->trigger();
    QVERIFY(modal::wait_done());
    // Adding the first variable also creates one row with an absent cell. Unlike a load, this
    // counts as an edit and enables Save.
    QCOMPARE(sheet_text(sheet(mw)), QString("x\n<>"));
    QVERIFY(action(mw, "actionSave")->isEnabled());

    QStringList seen;
    modal::answer(modal::enter_text("my x"));
    modal::answer(modal::note(&seen));
    action(mw, "actionAddVariable")->trigger();
    QVERIFY(modal::wait_done());
    QCOMPARE(seen, QStringList{"Invalid Variable: Spaces are not allowed."});

    modal::answer(modal::enter_text("y"));
    action(mw, "actionAddVariable")->trigger();
    QVERIFY(modal::wait_done());
    // Two cases are added to the one existing row, giving three rows.
    modal::answer(modal::enter_int(2));
    action(mw, "actionAddCases")->trigger();
    QVERIFY(modal::wait_done());
    QCOMPARE(sheet(mw)->rowCount(), 3);
    // The marker text shows which row a later deletion removes.
    sheet(mw)->setItem(1, 0, new QTableWidgetItem("middle"));

    QString asked;
    // The current cell's column chooses which variable the delete action asks about.
    sheet(mw)->setCurrentCell(1, 1);
    modal::answer(modal::press_button(QMessageBox::Yes, &asked));
    action(mw, "actionDeleteVariable")->trigger();
    QVERIFY(modal::wait_done());
    QCOMPARE(asked, QString("Do you want to delete the variable \"y\"?"));
    QCOMPARE(sheet_text(sheet(mw)), QString("x\n<>\nmiddle\n<>"));

    sheet(mw)->setCurrentCell(1, 0);
    // Answering No leaves the row count unchanged. The Yes that follows removes current row 1, so
    // "middle" disappears.
    modal::answer(modal::press_button(QMessageBox::No, &asked));
    action(mw, "actionDeleteCase")->trigger();
    QVERIFY(modal::wait_done());
    QCOMPARE(asked, QString("Do you want to delete the selected case?"));
    QCOMPARE(sheet(mw)->rowCount(), 3);
    modal::answer(modal::press_button(QMessageBox::Yes));
    action(mw, "actionDeleteCase")->trigger();
    QVERIFY(modal::wait_done());
    QCOMPARE(sheet_text(sheet(mw)), QString("x\n<>\n<>"));
}

void TestMainWindow::add_cases_is_capped() {
    MainWindow mw;
    fill(mw, {"x"}, {{"1"}});
    int maximum = 0;
    QString texts;
    // The handler asks for 5 more than the dialog allows. The spin box clamps the value, so
    // exactly the maximum of 1000000 rows is added.
    modal::answer([&](QWidget* w) {
        auto* d = qobject_cast<QInputDialog*>(w);
        maximum = d->intMaximum();
        texts = d->windowTitle() + "/" + d->labelText();
        d->setIntValue(maximum + 5);
        d->accept();
    });
    action(mw, "actionAddCases")->trigger();
    QVERIFY(modal::wait_done());
    QCOMPARE(maximum, 1000000);
    QCOMPARE(texts, QString("Add Cases/Number of cases to add:"));
    QCOMPARE(sheet(mw)->rowCount(), 1 + 1000000);
}

void TestMainWindow::enabled_actions_follow_the_sheet() {
    MainWindow mw;
    // These actions are checked as disabled on an empty sheet and enabled once it holds a row.
    const char* need_rows[] = {"actionDescriptives", "actionNecessary_Conditions",
                               "actionRecode", "actionSet_Coincidence",
                               "actionSubset_Superset_Analysis", "actionTruth_Table_Algorithm",
                               "actionXY_Plot"};
    for (const char* a : need_rows)
        QVERIFY2(!action(mw, a)->isEnabled(), a);
    QVERIFY(!action(mw, "actionDeleteCase")->isEnabled());
    fill(mw, {"x"}, {{"1"}});
    // The fill blocked the table's signals, so the menus are refreshed explicitly.
    mw.update_menus();
    for (const char* a : need_rows)
        QVERIFY2(action(mw, a)->isEnabled(), a);
    QVERIFY(action(mw, "actionAnalytic_Induction")->isEnabled());
    // Making a cell current enables both deletion actions.
    sheet(mw)->setCurrentCell(0, 0);
    QVERIFY(action(mw, "actionDeleteCase")->isEnabled());
    QVERIFY(action(mw, "actionDeleteVariable")->isEnabled());
    // Filling was not an edit, so Save stays disabled until the user's change below.
    QVERIFY(!action(mw, "actionSave")->isEnabled());
    sheet(mw)->item(0, 0)->setText("2"); // a user's edit
    QVERIFY(action(mw, "actionSave")->isEnabled());
}

LUMBO_TEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
