#include "app/mainwindow.h"
#include "data/datafile.h"
#include "modal.h"
#include "sheet.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QInputDialog>
#include <QMessageBox>
#include <QTableWidget>
#include <QtTest>

namespace {

QTableWidget* sheet(MainWindow& mw) { return mw.findChild<QTableWidget*>("tableWidget"); }

void trigger(MainWindow& mw, const char* action) {
    QAction* a = mw.findChild<QAction*>(action);
    QVERIFY2(a, action);
    a->trigger();
}

QByteArray file_bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

void write_file(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// File > Open through the real dialog, answering the given number of message boxes.
QStringList open(MainWindow& mw, const QString& path, int messages = 0) {
    QStringList seen;
    modal::answer(modal::choose_file(path));
    for (int i = 0; i < messages; ++i)
        modal::answer(modal::note(&seen));
    trigger(mw, "actionOpen");
    modal::wait_done();
    return seen;
}

} // namespace

class TestDataFile : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { QCOMPARE(modal::unexpected(), QStringList()); }
    void open_fixture_data();
    void open_fixture();
    void save_and_reopen_gives_back_every_value();
    void ordinary_file_is_written_unchanged();
    void unsupported_extension_is_refused();
    void unreadable_file_keeps_the_sheet();
    void cancelled_save_as_stops_new();
    void failed_write_stops_new();
    void closing_asks_to_save();
    void valid_var_data();
    void valid_var();
    void parse_line_data();
    void parse_line();
};

void TestDataFile::open_fixture_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("comma") << "basic.csv" << "name|x|y\nGhana|1|0.5\nKenya|0|3.5\nMali|-|1e+06"
                           << QStringList();
    QTest::newRow("tab") << "basic.dat" << "name|x|y\nGhana|1|0.5\nKenya|0|3.5" << QStringList();
    QTest::newRow("blank") << "blanks.txt" << "x||y\n1||2\n3|4|5"
                           << QStringList{"Invalid Variable: The variable  is not valid. The "
                                          "first character must be a letter."};
    QTest::newRow("semicolon with decimal commas")
        << "decimal.CSV" << "a|b|c\n1.5|2|3" << QStringList();
    QTest::newRow("quotes and backslashes")
        << "quoted.csv" << "id|text|n\n1|3,5|2\n2|NewYork|3\n3|a,b|4\n4|say\"hi\"|5"
        << QStringList();
    QTest::newRow("short lines padded") << "short.csv" << "a|b|c\n1|2|3\n4|5|\n6||"
                                        << QStringList();
    QTest::newRow("trailing delimiter") << "trailing.csv" << "a|b|c\n1|2|<>\n4||<>"
                                        << QStringList();
    QTest::newRow("invalid names")
        << "badnames.csv" << "myvar|my-var|2x|ok|ok\n1|2|3|4|5"
        << QStringList{"Invalid Variable: The variable my-var is not valid. The character - is "
                       "not allowed.",
                       "Invalid Variable: The variable 2x is not valid. The first character "
                       "must be a letter.",
                       "Invalid Variable: The variable ok is not valid. There is already a "
                       "variable with the name ok."};
    QTest::newRow("empty line ends the data")
        << "blankline.csv" << "x|y\n1|2\n3|4\n5|6"
        << QStringList{"Data Not Read: Reading stopped at the empty line 5. 2 lines after it "
                       "were not read."};
    QTest::newRow("CR LF") << "crlf.csv" << "x|y\n1|2\n3|4" << QStringList();
    QTest::newRow("bare CR") << "cr.csv" << "x|y\n1|2\n3|4" << QStringList();
    QTest::newRow("UTF-8 with byte-order mark")
        << "utf8.csv" << QString::fromUtf8("caf\xc3\xa9|y\n\xc3\xa9t\xc3\xa9|2")
        << QStringList{QString::fromUtf8("Invalid Variable: The variable caf\xc3\xa9 is not "
                                         "valid. The character \xc3\xa9 is not allowed.")};
}

void TestDataFile::open_fixture() {
    QFETCH(QString, file);
    QFETCH(QString, expected);
    QFETCH(QStringList, messages);
    MainWindow mw;
    // A sheet with unsaved edits is replaced only after the user discards them.
    trigger(mw, "actionNew");
    modal::answer(modal::enter_text("old"));
    trigger(mw, "actionAddVariable");
    QVERIFY(modal::wait_done());
    modal::answer(modal::press_button(QMessageBox::Discard));
    QCOMPARE(open(mw, fixture(file), messages.size()), messages);
    QCOMPARE(sheet_text(sheet(mw)), expected);
    QCOMPARE(mw.windowTitle(), fixture(file));
    QVERIFY(!mw.findChild<QAction*>("actionSave")->isEnabled());
    QVERIFY(sheet(mw)->isSortingEnabled());
}

void TestDataFile::save_and_reopen_gives_back_every_value() {
    QTemporaryDir dir;
    const QString path = dir.filePath("round.csv");
    // Loaded names and values may hold every character the reader accepts.
    write_file(path, "\"a,b\",\"q\\\"t\",plain\n"
                     "\"x,y\",\"say \\\"hi\\\"\",1.5\n"
                     "back\\\\slash,\"3,5\",-\n"
                     ",\"\\\\\\\"\",\n");
    MainWindow mw;
    QStringList seen = open(mw, path, 2);
    QCOMPARE(seen.size(), 2); // a,b and q"t are not valid names, yet are loaded
    const QString loaded = sheet_text(sheet(mw));
    QCOMPARE(loaded, QString("a,b|q\"t|plain\nx,y|say\"hi\"|1.5\nback\\slash|3,5|-\n|\\\"|"));

    const QString copy = dir.filePath("copy.csv");
    modal::answer(modal::choose_file(copy));
    trigger(mw, "actionSave_As");
    QVERIFY(modal::wait_done());
    QCOMPARE(mw.windowTitle(), copy);

    MainWindow again;
    open(again, copy, 2);
    QCOMPARE(sheet_text(sheet(again)), loaded);
}

void TestDataFile::ordinary_file_is_written_unchanged() {
    MainWindow mw;
    open(mw, fixture("basic.csv"));
    // Deselected cases are data too: they are saved.
    sheet(mw)->item(1, 0)->setFlags(sheet(mw)->item(1, 0)->flags() & ~Qt::ItemIsEnabled);
    QTemporaryDir dir;
    QVERIFY(mw.write_csv(dir.filePath("out.csv")));
    QCOMPARE(file_bytes(dir.filePath("out.csv")),
             QByteArray("\"name\",\"x\",\"y\"\nGhana,1,0.5\nKenya,0,3.5\nMali,-,1e+06\n"));
}

void TestDataFile::unsupported_extension_is_refused() {
    QTemporaryDir dir;
    const QString xls = dir.filePath("data.xls");
    write_file(xls, "a,b\n1,2\n");
    MainWindow mw;
    open(mw, fixture("basic.csv"));
    const QString before = sheet_text(sheet(mw));

    QStringList seen = open(mw, xls, 1);
    QCOMPARE(seen, QStringList{"Error: The file type is not supported. Data files must end in "
                               ".csv, .dat or .txt."});
    QCOMPARE(sheet_text(sheet(mw)), before);
    QCOMPARE(mw.windowTitle(), fixture("basic.csv"));
    QCOMPARE(mw.file_name(), fixture("basic.csv"));
}

void TestDataFile::unreadable_file_keeps_the_sheet() {
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir("folder.csv"));
    MainWindow mw;
    open(mw, fixture("basic.dat"));
    const QString before = sheet_text(sheet(mw));
    QStringList seen;
    modal::answer(modal::note(&seen));
    QVERIFY(!mw.open_file(dir.filePath("folder.csv")));
    QCOMPARE(seen, QStringList{"Error: Could not open file"});
    QCOMPARE(sheet_text(sheet(mw)), before);
    QCOMPARE(mw.file_name(), fixture("basic.dat"));
    QCOMPARE(mw.windowTitle(), fixture("basic.dat"));
}

void TestDataFile::cancelled_save_as_stops_new() {
    MainWindow mw;
    modal::answer(modal::enter_text("kept"));
    trigger(mw, "actionAddVariable");
    QVERIFY(modal::wait_done());
    QVERIFY(mw.findChild<QAction*>("actionSave")->isEnabled());

    QString asked;
    modal::answer(modal::press_button(QMessageBox::Save, &asked));
    modal::answer(modal::cancel()); // the Save As dialog
    trigger(mw, "actionNew");
    QVERIFY(modal::wait_done());
    QCOMPARE(asked, QString("Do you want to save the data?"));
    QCOMPARE(sheet_text(sheet(mw)), QString("kept\n<>"));
    QCOMPARE(mw.windowTitle(), QString("lumbo"));
    QVERIFY(mw.findChild<QAction*>("actionSave")->isEnabled());
}

void TestDataFile::failed_write_stops_new() {
    QTemporaryDir dir;
    const QString path = dir.filePath("data.csv");
    write_file(path, "x\n1\n");
    MainWindow mw;
    open(mw, path);
    sheet(mw)->item(0, 0)->setText("2");
    // The file's place is taken by a folder, so the write must fail.
    QVERIFY(QFile::remove(path));
    QVERIFY(QDir(dir.path()).mkdir("data.csv"));

    QStringList seen;
    modal::answer(modal::press_button(QMessageBox::Save));
    modal::answer(modal::note(&seen));
    trigger(mw, "actionNew");
    QVERIFY(modal::wait_done());
    QCOMPARE(seen, QStringList{"Error opening file: Unable to open file " + path});
    QCOMPARE(sheet_text(sheet(mw)), QString("x\n2"));
    QCOMPARE(mw.windowTitle(), path);
    QVERIFY(mw.findChild<QAction*>("actionSave")->isEnabled());
}

void TestDataFile::closing_asks_to_save() {
    MainWindow mw;
    mw.show();
    QVERIFY(QTest::qWaitForWindowExposed(&mw));
    modal::answer(modal::enter_text("v"));
    trigger(mw, "actionAddVariable");
    QVERIFY(modal::wait_done());

    modal::answer(modal::press_button(QMessageBox::Cancel));
    QVERIFY(!mw.close());
    QVERIFY(modal::wait_done());
    QVERIFY(mw.isVisible());

    modal::answer(modal::press_button(QMessageBox::Discard));
    QVERIFY(mw.close());
    QVERIFY(modal::wait_done());
    QVERIFY(!mw.isVisible());
}

void TestDataFile::valid_var_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    QTest::newRow("valid") << "GDP_1" << "";
    QTest::newRow("empty") << "" << "The first character must be a letter.";
    QTest::newRow("digit first") << "2x" << "The first character must be a letter.";
    QTest::newRow("underscore first") << "_x" << "The first character must be a letter.";
    QTest::newRow("blank") << "a b" << "Spaces are not allowed.";
    QTest::newRow("first offender decides") << "a-b c" << "The character - is not allowed.";
    QTest::newRow("blank before other") << "a b-c" << "Spaces are not allowed.";
    QTest::newRow("duplicate") << "Y" << "There is already a variable with the name Y.";
    QTest::newRow("case matters") << "y" << "";
}

void TestDataFile::valid_var() {
    QFETCH(QString, name);
    QFETCH(QString, message);
    QCOMPARE(::valid_var(name.toUtf8().constData(), {"A", "Y"}), message);
}

void TestDataFile::parse_line_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<char>("delimiter");
    QTest::addColumn<QStringList>("fields");
    QTest::newRow("term") << "A*b*C" << '*' << QStringList{"A", "b", "C"};
    QTest::newRow("empty") << "" << '*' << QStringList{""};
    QTest::newRow("trailing delimiter") << "A*" << '*' << QStringList{"A", ""};
    QTest::newRow("decimal commas but the last") << "1,5;2,5" << ';' << QStringList{"1.5", "2,5"};
    QTest::newRow("no quoting") << "\"a,b\"" << ',' << QStringList{"\"a", "b\""};
}

void TestDataFile::parse_line() {
    QFETCH(QString, line);
    QFETCH(char, delimiter);
    QFETCH(QStringList, fields);
    std::vector<std::string> out{"stale"};
    ::parse_line(line.toUtf8().constData(), out, delimiter);
    QStringList got;
    for (const std::string& f : out)
        got << QString::fromStdString(f);
    QCOMPARE(got, fields);
}

LUMBO_TEST_MAIN(TestDataFile)
#include "tst_datafile.moc"
