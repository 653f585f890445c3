/*
 * Tests how data files are read into the main window's sheet and written back, both through the
 * File actions and through the reader's own functions. Window tests queue one modal answer per
 * dialog, in the order the dialogs will open, then trigger the action and wait until every answer
 * is used. Each test then compares the sheet as sheet_text renders it: '|' between cells, a line
 * break between rows, and '<>' for a cell the row never reached. The random tests use fixed seeds,
 * so every run sees the same cases, and they check the reader against character-by-character
 * versions kept in this file. After each test, any dialog that opened without a queued answer
 * makes it fail.
 */
#include "app/mainwindow.h"
#include "app/numstrtablewidgetitem.h"
#include "data/celltext.h"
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
#include <random>

namespace {

// Every window test reaches the sheet through this lookup by object name, so renaming the table
// widget breaks all of them at once.
QTableWidget* sheet(MainWindow& mw) { return mw.findChild<QTableWidget*>("tableWidget"); }

// QVERIFY2 returns only from this helper, so a missing action fails the test, while the caller's
// remaining lines still run.
void trigger(MainWindow& mw, const char* action) {
    QAction* a = mw.findChild<QAction*>(action);
    QVERIFY2(a, action);
    a->trigger();
}

// The QFile closes when it leaves scope, which flushes the bytes before the caller opens the same
// path.
void write_file(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// File > Open through the real dialog, answering the given number of message boxes.
QStringList open(MainWindow& mw, const QString& path, int messages = 0) {
    // The file chooser is answered first because it opens before any message box. Each later box
    // is recorded into seen as its title and text joined by a colon, which is the form the tests
    // compare.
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
    // An empty list means every dialog the test opened found an answer waiting. A dialog nobody
    // answered shows up here and fails the test.
    void cleanup() { QCOMPARE(modal::unexpected(), QStringList()); }
    void open_fixture_data();
    void open_fixture();
    void save_and_reopen_gives_back_every_value();
    void line_break_in_a_cell_keeps_its_case();
    void ordinary_file_is_written_unchanged();
    void ordinary_files_saved_as_before_data();
    void ordinary_files_saved_as_before();
    void refused_file_keeps_the_sheet_data();
    void refused_file_keeps_the_sheet();
    void text_in_numeric_columns_is_missing();
    void one_column_empty_rows_survive_saving();
    void random_sheets_round_trip();
    void split_fields_data();
    void split_fields();
    void random_lines_split_as_before();
    void non_numbers_message_as_before();
    void random_files_parse_as_before();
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

// Each row names a fixture, the sheet text it must give, and the boxes expected in the order they
// open. '-' is kept as text, and '<>' marks a cell that the file's line never reached.
void TestDataFile::open_fixture_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("comma") << "basic.csv" << "name|x|y\nGhana|1|0.5\nKenya|0|3.5\nMali|-|1e+06"
                           << QStringList();
    QTest::newRow("tab") << "basic.dat" << "name|x|y\nGhana|1|0.5\nKenya|0|3.5" << QStringList();
    // A column with no name is still loaded, with an empty header. A single box reports the
    // problem.
    QTest::newRow("blank") << "blanks.txt" << "x||y\n1||2\n3|4|5"
                           << QStringList{"Invalid Variable: Column 2 has no name."};
    // The upper-case extension is still accepted. In this semicolon file, "1,5" comes back as 1.5.
    QTest::newRow("semicolon with decimal commas")
        << "decimal.CSV" << "a|b|c\n1.5|2|3" << QStringList();
    QTest::newRow("quotes and backslashes")
        << "quoted.csv" << "id|text|n\n1|3,5|2\n2|New York|3\n3|a,b|4\n4|say \"hi\"|5"
        << QStringList();
    QTest::newRow("doubled quotes") << "doubledquotes.csv" << "text|n\nSay \"hi\"|1\na\"|2\n|3"
                                    << QStringList();
    // Short lines leave their last cells absent.
    QTest::newRow("short lines") << "short.csv" << "a|b|c\n1|2|3\n4|5|<>\n6|<>|<>"
                                 << QStringList();
    QTest::newRow("trailing delimiter") << "trailing.csv" << "a|b|c\n1|2|<>\n4|<>|<>"
                                        << QStringList();
    // 31234567 needs more than the 24 bits a float keeps exactly, so the sheet must hold the text
    // as written rather than a converted value.
    QTest::newRow("every digit kept")
        << "precision.csv"
        << "id|pop|x\n1000001|31234567|3.5\n1000002|0.1234567|-2.5e-12" << QStringList();
    QTest::newRow("labels keep inner blanks, numbers lose padding")
        << "labels.csv" << "name|x\nNew York|0.75\nCape Town|1\nSmith, John|0.5" << QStringList();
    QTest::newRow("one column with an empty row") << "onecolumn.csv" << "x\n1\n\n3" << QStringList();
    QTest::newRow("doubled byte-order mark") << "doublebom.csv" << "a|b\n1|2" << QStringList();
    // All bad names share one box, and the columns load under those names anyway. The second "ok"
    // is the one flagged as a duplicate.
    QTest::newRow("invalid names in one box")
        << "badnames.csv" << "myvar|my-var|2x|ok|ok\n1|2|3|4|5"
        << QStringList{"Invalid Variable: 3 variable names are not valid:\n"
                       "my-var: The character - is not allowed.\n"
                       "2x: The first character must be a letter.\n"
                       "ok: There is already a variable with the name ok."};
    // Seven names are invalid: a-1, the empty second name, 2b, the second ok, e-2, f-3 and g-4.
    // The box lists the first five and sums up the other two as "and 2 more".
    QTest::newRow("many invalid names")
        << "manybadnames.csv" << "a-1||2b|ok|ok|cd|e-2|f-3|g-4\n1|2|3|4|5|6|7|8|9"
        << QStringList{"Invalid Variable: 7 variable names are not valid:\n"
                       "a-1: The character - is not allowed.\n"
                       "column 2 has no name\n"
                       "2b: The first character must be a letter.\n"
                       "ok: There is already a variable with the name ok.\n"
                       "e-2: The character - is not allowed.\n"
                       "and 2 more."};
    // In x, the cells n/a, high and nan count (3 cells, the first in case row 2), while '-' is an
    // ordinary missing value and is not counted. In y, "0,75" in a comma file and 1e999 count (2
    // cells, the first in row 3).
    QTest::newRow("text in numeric columns")
        << "nonnumeric.csv" << "name|x|y\nA|0.5|1\nB|n/a|0\nC|high|0,75\nD|nan|1e999\nE|-|0.2"
        << QStringList{"Missing Values: These cells of numeric columns hold no number the analyses "
                       "can use and are read as missing values:\n"
                       "x: 3 cells, first in row 2 (n/a)\n"
                       "y: 2 cells, first in row 3 (0,75)"};
    QTest::newRow("empty line ends the data")
        << "blankline.csv" << "x|y\n1|2\n3|4\n5|6"
        << QStringList{"Data Not Read: Reading stopped at the empty line 5. 2 lines after it "
                       "were not read."};
    // A spreadsheet's cell of several lines is one quoted field: each line
    // break becomes a blank, an empty line inside it ends nothing.
    QTest::newRow("quoted fields over several lines")
        << "multiline.csv" << "name|A|Y\na b|1|0\nthree  lines|0|1\nc|1|1" << QStringList();
    // CR LF and bare CR line ends must give the same rows as plain LF.
    QTest::newRow("CR LF") << "crlf.csv" << "x|y\n1|2\n3|4" << QStringList();
    QTest::newRow("bare CR") << "cr.csv" << "x|y\n1|2\n3|4" << QStringList();
    // The byte-order mark is dropped before the header is read, so the first name starts with c.
    // The non-ASCII name is loaded even though the box rejects it.
    QTest::newRow("UTF-8 with byte-order mark")
        << "utf8.csv" << QString::fromUtf8("caf\xc3\xa9|y\n\xc3\xa9t\xc3\xa9|2")
        << QStringList{QString::fromUtf8("Invalid Variable: The variable caf\xc3\xa9 is not "
                                         "valid. The character \xc3\xa9 is not allowed.")};
}

void TestDataFile::open_fixture() {
    QFETCH(QString, file);
    QFETCH(QString, expected);
    QFETCH(QStringList, messages);
    // Adding a variable to a new sheet leaves unsaved edits. The Discard answer queued below is
    // therefore taken by the save question that Open asks first.
    MainWindow mw;
    // A sheet with unsaved edits is replaced only after the user discards them.
    trigger(mw, "actionNew");
    modal::answer(modal::enter_text("old"));
    trigger(mw, "actionAddVariable");
    QVERIFY(modal::wait_done());
    // This answer is queued before the ones open() adds, because the save question comes before
    // the file chooser.
    modal::answer(modal::press_button(QMessageBox::Discard));
    QCOMPARE(open(mw, fixture(file), messages.size()), messages);
    QCOMPARE(sheet_text(sheet(mw)), expected);
    // After a load, the title is the full path of the file, and Save stays disabled until the
    // sheet is edited.
    QCOMPARE(mw.windowTitle(), fixture(file));
    QVERIFY(!mw.findChild<QAction*>("actionSave")->isEnabled());
    QVERIFY(sheet(mw)->isSortingEnabled());
}

// Backslashes escape quotes inside quoted fields and commas or backslashes outside them. The
// reader must accept both forms in names and values.
void TestDataFile::save_and_reopen_gives_back_every_value() {
    QTemporaryDir dir;
    const QString path = dir.filePath("round.csv");
    // Loaded names and values may hold every character the reader accepts.
    write_file(path, "\"a,b\",\"q\\\"t\",plain\n"
                     "\"x,y\",\"say \\\"hi\\\"\",1.5\n"
                     "back\\\\slash,\"3,5\",-\n"
                     ",\"\\\\\\\"\",\n");
    MainWindow mw;
    // One box reports both invalid names, yet both columns are loaded under them.
    QStringList seen = open(mw, path, 1);
    QCOMPARE(seen, QStringList{"Invalid Variable: 2 variable names are not valid:\n"
                               "a,b: The character , is not allowed.\n"
                               "q\"t: The character \" is not allowed."}); // yet loaded
    const QString loaded = sheet_text(sheet(mw));
    // The last line has two fields. The first is empty, and the quoted one reads
    // backslash-backslash as '\' and backslash-quote as '"', giving \". The empty field after the
    // final comma is dropped, so the third cell shows '<>'.
    QCOMPARE(loaded, QString("a,b|q\"t|plain\nx,y|say \"hi\"|1.5\nback\\slash|3,5|-\n|\\\"|<>"));

    const QString copy = dir.filePath("copy.csv");
    modal::answer(modal::choose_file(copy));
    trigger(mw, "actionSave_As");
    QVERIFY(modal::wait_done());
    // Save As retitles the window with the new path.
    QCOMPARE(mw.windowTitle(), copy);

    MainWindow again;
    // The saved names are still invalid, so reopening raises the same single box.
    open(again, copy, 1);
    QCOMPARE(sheet_text(sheet(again)), loaded);
}

// A cell that holds a line break is written in quotes, so that the case
// stays one line of the file; read again, the break is a blank.
void TestDataFile::line_break_in_a_cell_keeps_its_case() {
    MainWindow mw;
    open(mw, fixture("basic.csv"));
    // A lone LF in one label and a CR LF pair in another test both kinds of line break.
    sheet(mw)->item(0, 0)->setText("Gha\nna");
    sheet(mw)->item(1, 0)->setText("Ken\r\nya");
    QTemporaryDir dir;
    const QString out = dir.filePath("out.csv");
    QVERIFY(mw.write_csv(out));
    // Names are always quoted, labels holding a break are quoted, and plain labels and numbers are
    // not. The CR LF stays inside its quotes as written.
    QCOMPARE(file_bytes(out), QByteArray("\"name\",\"x\",\"y\"\n\"Gha\nna\",1,0.5\n"
                                         "\"Ken\r\nya\",0,3.5\nMali,-,1e+06\n"));
    MainWindow again;
    open(again, out);
    // On reading, each break becomes one blank, and a CR LF pair also gives a single blank rather
    // than two.
    QCOMPARE(sheet_text(sheet(again)), QString("name|x|y\nGha na|1|0.5\nKen ya|0|3.5\nMali|-|1e+06"));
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

void TestDataFile::ordinary_files_saved_as_before_data() {
    QTest::addColumn<QString>("file");
    // Each file under saved/ is what saving the fixture has always written.
    for (const char* name : {"basic.csv", "basic.dat", "cr.csv", "crisp.csv", "crlf.csv",
                             "cyclic.csv", "decimal.CSV", "dontcare.csv", "fuzzy.csv", "short.csv",
                             "trailing.csv", "truthtable.csv", "truthtable_crisp.csv",
                             "truthtable_wide.csv"})
        QTest::newRow(name) << QString(name);
}

// The written bytes must match the stored file byte for byte. Saving a second time from the
// reopened copy must give the same bytes, so writing and reading reach a fixed point after one
// save.
void TestDataFile::ordinary_files_saved_as_before() {
    QFETCH(QString, file);
    MainWindow mw;
    open(mw, fixture(file));
    QTemporaryDir dir;
    const QString out = dir.filePath("out.csv");
    QVERIFY(mw.write_csv(out));
    QCOMPARE(file_bytes(out), file_bytes(fixture("saved/" + file + ".saved")));
    // Saving what was saved changes nothing more.
    MainWindow again;
    open(again, out);
    QVERIFY(again.write_csv(dir.filePath("again.csv")));
    QCOMPARE(file_bytes(dir.filePath("again.csv")), file_bytes(out));
}

// Each refused file leaves the previous sheet in place. The message names the first line that
// shows the file is not UTF-8 text.
void TestDataFile::refused_file_keeps_the_sheet_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty") << "empty.csv" << "Data Not Read: The file is empty.";
    QTest::newRow("NUL byte") << "nul.csv"
                              << "Data Not Read: The file does not look like a text data file "
                                 "(line 3 holds a NUL byte).";
    QTest::newRow("UTF-16") << "utf16.csv"
                            << "Data Not Read: The file does not look like a text data file "
                               "(line 1 is not valid UTF-8).";
    QTest::newRow("Latin-1") << "latin1.csv"
                             << "Data Not Read: The file does not look like a text data file "
                                "(line 2 is not valid UTF-8).";
    QTest::newRow("empty first line")
        << "emptyfirst.csv"
        << "Data Not Read: Reading stopped at the empty line 1. 2 lines after it were not read.";
}

// The edit makes Open ask about saving first. After Discard, a refused file must still leave the
// edited sheet, the file name and the title as they were.
void TestDataFile::refused_file_keeps_the_sheet() {
    QFETCH(QString, file);
    QFETCH(QString, message);
    MainWindow mw;
    open(mw, fixture("basic.csv"));
    sheet(mw)->item(0, 1)->setText("7"); // an edit the user then discards
    // The snapshot is taken after the edit, so the comparison shows that the refusal restored
    // nothing and replaced nothing.
    const QString before = sheet_text(sheet(mw));
    QStringList seen;
    modal::answer(modal::press_button(QMessageBox::Discard));
    modal::answer(modal::choose_file(fixture(file)));
    modal::answer(modal::note(&seen));
    trigger(mw, "actionOpen");
    QVERIFY(modal::wait_done());
    QCOMPARE(seen, QStringList{message});
    QCOMPARE(sheet_text(sheet(mw)), before);
    QCOMPARE(mw.file_name(), fixture("basic.csv"));
    QCOMPARE(mw.windowTitle(), fixture("basic.csv"));
}

// get_column gives 99 for a missing cell. In x, n/a, high, nan and '-' all give 99.
void TestDataFile::text_in_numeric_columns_is_missing() {
    MainWindow mw;
    open(mw, fixture("nonnumeric.csv"), 1);
    QCOMPARE(mw.get_column("x"), (std::vector<float>{0.5f, 99, 99, 99, 99}));
    // Negation gives 1 minus the value: 1 becomes 0, 0 becomes 1, and 0.2 becomes 0.8. Missing
    // cells stay 99 rather than becoming -98.
    QCOMPARE(mw.get_column("~y"), (std::vector<float>{0, 1, 99, 99, 0.8f}));
    std::vector<std::string> numeric;
    // With false, only x and y are returned, so the text column name is left out even though the
    // other two columns hold text cells.
    mw.get_variables(numeric, false);
    QCOMPARE(numeric, (std::vector<std::string>{"x", "y"}));
    // Beyond the range of the analyses' values is no number either.
    sheet(mw)->item(0, 1)->setText("1e300");
    QCOMPARE(mw.get_column("x").front(), 99.0f);
}

void TestDataFile::one_column_empty_rows_survive_saving() {
    MainWindow mw;
    modal::answer(modal::enter_text("x"));
    trigger(mw, "actionAddVariable");
    QVERIFY(modal::wait_done());
    // AddVariable made one row, so three more cases give four rows with indices 0 to 3.
    modal::answer(modal::enter_int(3));
    trigger(mw, "actionAddCases");
    QVERIFY(modal::wait_done());
    sheet(mw)->setItem(0, 0, new QTableWidgetItem("1"));
    sheet(mw)->setItem(3, 0, new QTableWidgetItem("4"));
    // Row 2 has an empty cell, row 3 none at all.
    sheet(mw)->setItem(1, 0, new QTableWidgetItem(""));
    QTemporaryDir dir;
    const QString path = dir.filePath("one.csv");
    QVERIFY(mw.write_csv(path));
    // Both the empty-text item and the absent item are written as "". A truly empty line would end
    // reading at that point.
    QCOMPARE(file_bytes(path), QByteArray("\"x\"\n1\n\"\"\n\"\"\n4\n"));
    MainWindow again;
    open(again, path);
    QCOMPARE(sheet_text(sheet(again)), QString("x\n1\n\n\n4"));
    // Both middle cases read back as missing (99).
    QCOMPARE(again.get_column("x"), (std::vector<float>{1, 99, 99, 4}));
}

namespace {

// A number with 1 to 17 significant digits, either sign, often an exponent.
QString random_number(std::mt19937& rng) {
    // There are 1 to 17 digits. A point at position digits means no point at all. For example,
    // digits 3 with point 0 gives ".123", which becomes "0.123".
    const int digits = 1 + static_cast<int>(rng() % 17);
    QString mantissa;
    for (int i = 0; i < digits; ++i)
        mantissa += QChar('0' + static_cast<int>(rng() % 10));
    const int point = static_cast<int>(rng() % (digits + 1));
    if (point < digits)
        mantissa.insert(point, '.');
    if (mantissa.startsWith('.'))
        mantissa.prepend('0');
    // About one number in three is negative, and half of them get an exponent from -30 to 20.
    QString text = (rng() % 3 == 0 ? "-" : "") + mantissa;
    if (rng() % 2 == 0)
        text += QString("e%1").arg(static_cast<int>(rng() % 51) - 30);
    return text;
}

// A label: a letter first (so it is never a number), then letters, blanks
// inside, commas, quotes, backslashes, semicolons and non-ASCII letters.
QString random_label(std::mt19937& rng) {
    static const QString first = QString::fromUtf8("abcXYZ\xc3\xa9\xc3\x9f\xd0\xb6");
    static const QString rest =
        QString::fromUtf8("abz XY ,\";\\'.-\xc3\xa9\xc3\xbc\xc3\x9f\xd0\xb6\xe4\xb8\xad");
    // A letter always comes first, so no label can be read as a number, and no label begins with a
    // blank.
    QString label = first[static_cast<int>(rng() % first.size())];
    const int length = static_cast<int>(rng() % 12);
    for (int i = 0; i < length; ++i)
        label += rest[static_cast<int>(rng() % rest.size())];
    // The reader trims labels that hold blanks, so a trailing blank would not come back. Chopping
    // it keeps the round trip exact.
    while (label.endsWith(' '))
        label.chop(1);
    return label;
}

} // namespace

void TestDataFile::random_sheets_round_trip() {
    std::mt19937 rng(20261213);
    QTemporaryDir dir;
    // There are 25 sheets of 1 to 6 columns and 1 to 30 rows. The fixed seed makes every run write
    // the same files.
    for (int round = 0; round < 25; ++round) {
        MainWindow mw;
        QTableWidget* t = sheet(mw);
        const int columns = 1 + static_cast<int>(rng() % 6);
        const int rows = 1 + static_cast<int>(rng() % 30);
        t->setColumnCount(columns);
        t->setRowCount(rows);
        std::vector<bool> numeric(static_cast<std::size_t>(columns));
        for (int c = 0; c < columns; ++c) {
            mw.set_column_name(c, QString("v%1").arg(c));
            // About two columns in three get numbers and the rest get labels.
            numeric[static_cast<std::size_t>(c)] = rng() % 3 != 0;
        }
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < columns; ++c) {
                // One cell in ten gets null text and one in ten gets '-'. The rest get a number or
                // a label depending on the column.
                const int kind = static_cast<int>(rng() % 10);
                QString text = kind == 0 ? QString() : kind == 1 ? QString("-")
                               : numeric[static_cast<std::size_t>(c)] ? random_number(rng)
                                                                      : random_label(rng);
                t->setItem(r, c, new NumStrTableWidgetItem(text));
            }
        }
        const QString path = dir.filePath(QString("round%1.csv").arg(round));
        QVERIFY(mw.write_csv(path));
        MainWindow again;
        open(again, path);
        QTableWidget* back = sheet(again);
        QCOMPARE(back->columnCount(), columns);
        QCOMPARE(back->rowCount(), rows);
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < columns; ++c) {
                // The text must come back unchanged. When it parses as a number, the value must
                // match as well, which catches precision lost on either side.
                const QString text = mw.get_cell(r, c);
                QCOMPARE(again.get_cell(r, c), text);
                double value = 0;
                if (NumStrTableWidgetItem::to_number(text, &value))
                    QCOMPARE(again.get_cell(r, c).toDouble(), value);
            }
        }
        for (int c = 0; c < columns; ++c) {
            const std::string name = "v" + std::to_string(c);
            // The float columns the analyses use must also agree, missing cells included.
            QCOMPARE(again.get_column(name), mw.get_column(name));
        }
    }
}

void TestDataFile::split_fields_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("fields");
    // An empty field inside the line is kept, but a trailing delimiter adds no field. Only a
    // quoted empty field at the end counts.
    QTest::newRow("plain") << "a,b,c" << QStringList{"a", "b", "c"};
    QTest::newRow("empty inside, none at the end") << "a,,b," << QStringList{"a", "", "b"};
    QTest::newRow("quoted empty at the end") << "a,\"\"" << QStringList{"a", ""};
    QTest::newRow("only a quoted empty field") << "\"\"" << QStringList{""};
    // Inside quotes, a doubled quote gives one quote. The backslash row shows the escape working
    // both inside quotes and on a delimiter outside them.
    QTest::newRow("doubled quotes") << "\"Say \"\"hi\"\"\",x" << QStringList{"Say \"hi\"", "x"};
    QTest::newRow("backslash escapes") << "\"a\\\"b\",c\\,d" << QStringList{"a\"b", "c,d"};
    QTest::newRow("quoted delimiter") << "\"a,b\",c" << QStringList{"a,b", "c"};
}

void TestDataFile::split_fields() {
    QFETCH(QString, line);
    QFETCH(QStringList, fields);
    QStringList got;
    for (const QString& f : DataFile::split_fields(line, QLatin1Char(',')))
        got << f;
    QCOMPARE(got, fields);
}

namespace {

// The splitting of a line character by character, as every line was split
// before plain lines took a shorter way.
std::vector<QString> split_by_characters(const QString& line, QChar delimiter) {
    // This is the reference splitter. had_quotes remembers that the current field used quotes, so
    // a field written as "" is still pushed at the end of the line.
    std::vector<QString> fields;
    QString field;
    bool quoted = false;
    bool had_quotes = false;
    const QChar quote = QLatin1Char('"');
    const int n = line.size();
    for (int i = 0; i < n; ++i) {
        const QChar ch = line[i];
        if (ch == quote) {
            had_quotes = true;
            // A doubled quote counts as an escaped quote only inside a quoted part. Outside one,
            // the first quote opens the quotes instead.
            if (quoted && i + 1 < n && line[i + 1] == quote) {
                field += quote;
                ++i;
            } else {
                quoted = !quoted;
            }
        } else if (ch == QLatin1Char('\\')) {
            // A backslash takes the next character as it stands. A lone backslash at the end of
            // the line is kept as itself.
            field += (i + 1 < n) ? line[++i] : ch;
        } else if (ch == delimiter && !quoted) {
            fields.push_back(field);
            field.clear();
            had_quotes = false;
        } else {
            field += ch;
        }
    }
    // An empty last field with no quotes is dropped, which is why "a,,b," splits into a, the empty
    // field and b.
    if (!field.isEmpty() || had_quotes)
        fields.push_back(field);
    return fields;
}

// The message as it was made column by column, each cell read as text.
QString non_numbers_column_by_column(const DataText& data) {
    // At most ten columns are named in the box. Any more are summed up in a last line, "and N more
    // columns."
    constexpr int listed = 10;
    QStringList lines;
    int columns_found = 0;
    for (std::size_t c = 0; c < data.names.size(); ++c) {
        bool numeric = false;
        std::size_t r = 0;
        // A column counts as numeric when its first non-empty cell is a number. Rows too short to
        // reach column c are passed over.
        for (; r < data.rows.size(); ++r) {
            const std::vector<QString>& row = data.rows[r];
            if (c < row.size() && !row[c].isEmpty()) {
                numeric = text_to_number(row[c]);
                break;
            }
        }
        if (!numeric)
            continue;
        int count = 0;
        std::size_t first_row = 0;
        // The scan carries on from the row that decided the column. That row holds a number, so it
        // is never counted.
        for (; r < data.rows.size(); ++r) {
            const std::vector<QString>& row = data.rows[r];
            // Empty cells and '-' are ordinary missing values and are not listed.
            if (c >= row.size() || row[c].isEmpty() || row[c] == QLatin1String("-"))
                continue;
            float value = 0;
            if (text_to_value(row[c], &value))
                continue;
            if (count++ == 0)
                first_row = r;
        }
        if (count == 0)
            continue;
        if (++columns_found > listed)
            continue;
        // Names and cell texts longer than 40 characters are cut to 40 and end with an ellipsis.
        const QString name = data.names[c].size() <= 40
                                 ? data.names[c]
                                 : data.names[c].left(40) + QString::fromUtf8("\u2026");
        const QString first = data.rows[first_row][c];
        const QString shown = first.size() <= 40 ? first : first.left(40) + QString::fromUtf8("\u2026");
        // For example, this gives "x: 3 cells, first in row 2 (n/a)", or for a single cell "y: 1
        // cell, in row 4 (high)". The row is the data row counted from 1.
        lines << QString("%1: %2, %3 row %4 (%5)")
                     .arg(name)
                     .arg(count == 1 ? QString("1 cell") : QString("%1 cells").arg(count))
                     .arg(count == 1 ? "in" : "first in")
                     .arg(first_row + 1)
                     .arg(shown);
    }
    if (columns_found == 0)
        return QString();
    QString text = "These cells of numeric columns hold no number the analyses can use and are "
                   "read as missing values:\n" +
                   lines.join("\n");
    if (columns_found > listed)
        text += QString("\nand %1 more columns.").arg(columns_found - listed);
    return text;
}

// A cell text of any form a number, a near-number or text can take.
QString random_field(std::mt19937& rng) {
    // A field joins 0 to 5 of these pieces, so it may be empty. One field in three is replaced by
    // a decimal in [0, 1] with 0 to 5 decimals.
    static const char* const pieces[] = {"0", "1", "5", "9", "00", ".", "-", "+", "e", "E", "e-",
                                         "x", " ", ",", "\"", "\\", "inf", "nan", "0.", "12345678",
                                         "e300", "e39", "e38", "3.4"};
    QString text;
    const int parts = static_cast<int>(rng() % 6);
    for (int i = 0; i < parts; ++i)
        text += QString::fromLatin1(pieces[rng() % (sizeof pieces / sizeof pieces[0])]);
    if (rng() % 3 == 0)
        text = QString::number((rng() % 10001) / 10000.0, 'f', static_cast<int>(rng() % 6));
    return text;
}

} // namespace

namespace {

// Whether a quote is open at the end of the line, quotes and backslashes
// read as the reader reads them.
bool quote_left_open(const QString& line) {
    // A backslash skips the next character, as in the reader, so an escaped quote opens nothing. A
    // doubled quote toggles twice and leaves the state unchanged.
    bool open = false;
    for (int i = 0; i < line.size(); ++i) {
        if (line[i] == QLatin1Char('\\'))
            ++i;
        else if (line[i] == QLatin1Char('"'))
            open = !open;
    }
    return open;
}

// The text a field gives its cell, as the reader makes it.
QString cell_text_of(const QString& field, bool decimal_commas) {
    // Fields with no blank, and no comma when decimal commas apply, are taken as they are.
    // Otherwise the blanks are removed and commas become points. For example, " 3,5 " gives 3.5
    // when that is a number, and "New York " falls back to the trimmed "New York".
    const bool has_blank = field.contains(QLatin1Char(' '));
    const bool has_comma = decimal_commas && field.contains(QLatin1Char(','));
    if (!has_blank && !has_comma)
        return field;
    QString number = field;
    if (has_blank)
        number.remove(QLatin1Char(' '));
    if (has_comma)
        number.replace(QLatin1Char(','), QLatin1Char('.'));
    if (text_to_number(number))
        return number;
    return field.trimmed();
}

} // namespace

// Every line of a file, plain or quoted, gives the cells that splitting it
// and making each field a cell text gives, also beyond the texts the reader
// remembers.
void TestDataFile::random_files_parse_as_before() {
    std::mt19937 rng(77);
    // Each delimiter gets six files. The first holds 90000 lines of plain numbers to exercise a
    // large file, and the other five hold 3000 lines of random fields.
    for (const char delimiter : {',', '\t', ' ', ';'}) {
        for (int round = 0; round < 6; ++round) {
            const bool many = round == 0;
            QByteArray bytes = "a" + QByteArray(1, delimiter == ';' ? ';' : delimiter) + "b\n";
            std::vector<QString> lines;
            const int count = many ? 90000 : 3000;
            for (int i = 0; i < count; ++i) {
                QString line;
                const int fields = 1 + static_cast<int>(rng() % 5);
                for (int f = 0; f < fields; ++f) {
                    if (f > 0)
                        line += QLatin1Char(delimiter);
                    QString field = many ? QString::number(i * 7 + f)
                                         : random_field(rng).remove(QLatin1Char('\n'));
                    // About one field in nine gets padded with blanks and one in eleven has its
                    // points turned into commas. These are the cases cell_text_of handles.
                    if (rng() % 9 == 0)
                        field = " " + field + " ";
                    if (rng() % 11 == 0)
                        field.replace(QLatin1Char('.'), QLatin1Char(','));
                    line += field;
                }
                if (rng() % 5 == 0)
                    line += QLatin1Char(delimiter);
                // An empty line would end the data, as the blankline fixture shows, so it is
                // replaced by "x".
                if (line.isEmpty())
                    line = "x";
                // A quote left open joins the lines up to the one that closes
                // it (a field over several lines); only the last line of
                // the file may leave one open.
                while (i + 1 < count && quote_left_open(line))
                    line += QLatin1Char('"'); // a second one when a backslash took the first
                lines.push_back(line);
                bytes += line.toUtf8() + "\n";
            }
            // Semicolon files are parsed with a comma given as the delimiter. Their rows are still
            // expected split at semicolons, with decimal commas turned into points.
            const DataText data = DataFile::parse(bytes, delimiter == ';' ? ',' : delimiter);
            QVERIFY(data.error.isEmpty());
            const QChar sep = QLatin1Char(delimiter);
            std::size_t r = 0;
            for (const QString& line : lines) {
                QVERIFY(r < data.rows.size());
                std::vector<QString> expected = DataFile::split_fields(line, sep);
                for (QString& value : expected)
                    value = cell_text_of(value, delimiter == ';');
                const std::vector<QString>& got = data.rows[r++];
                QCOMPARE(got.size(), expected.size());
                for (std::size_t k = 0; k < got.size(); ++k) {
                    QCOMPARE(got[k], expected[k]);
                    // The reader must agree on null as well as on text, so an absent field and an
                    // empty one stay apart.
                    QCOMPARE(got[k].isNull(), expected[k].isNull());
                }
            }
            // Every row must come from one of the written lines, so no line was split into two
            // rows or joined with another.
            QCOMPARE(r, data.rows.size());
        }
    }
}

// Lines without quotes take a shorter way through the splitting; every line
// still gives the fields it gave before.
void TestDataFile::random_lines_split_as_before() {
    std::mt19937 rng(1312);
    for (const char delimiter : {',', ';', '\t', ' '}) {
        // There are 20000 random lines per delimiter, which may include quotes, backslashes and
        // padding from random_field.
        for (int i = 0; i < 20000; ++i) {
            QString line;
            const int fields = static_cast<int>(rng() % 6);
            for (int f = 0; f < fields; ++f) {
                // Sometimes a delimiter leads the line, so the first field is empty.
                if (f > 0 || rng() % 5 == 0)
                    line += QLatin1Char(delimiter);
                line += random_field(rng);
            }
            if (rng() % 4 == 0)
                line += QLatin1Char(delimiter);
            // The shorter path and the reference must give the same count, text and nullness for
            // every field.
            const std::vector<QString> got = DataFile::split_fields(line, QLatin1Char(delimiter));
            const std::vector<QString> expected = split_by_characters(line, QLatin1Char(delimiter));
            QCOMPARE(got.size(), expected.size());
            for (std::size_t k = 0; k < got.size(); ++k) {
                QCOMPARE(got[k], expected[k]);
                QCOMPARE(got[k].isNull(), expected[k].isNull());
            }
        }
    }
}

// The box of cells that are no numbers says what it said when each column
// was read on its own, for sheets of random texts of every form.
void TestDataFile::non_numbers_message_as_before() {
    std::mt19937 rng(2024);
    int messages = 0;
    for (int round = 0; round < 400; ++round) {
        DataText data;
        // Rows hold 0 to columns+1 fields, so some rows stop short of the last columns and others
        // run past the named ones.
        const int columns = 1 + static_cast<int>(rng() % 14);
        for (int c = 0; c < columns; ++c)
            data.names.push_back(QString("v%1").arg(c));
        const int rows = static_cast<int>(rng() % 40);
        // Mostly numbers, so that most columns are numeric.
        const unsigned odd = 2 + rng() % 20;
        for (int r = 0; r < rows; ++r) {
            std::vector<QString> row;
            const int fields = static_cast<int>(rng() % static_cast<unsigned>(columns + 2));
            for (int f = 0; f < fields; ++f)
                row.push_back(rng() % odd == 0
                                  ? random_field(rng)
                                  : QString::number((rng() % 10001) / 10000.0, 'f', 4));
            data.rows.push_back(row);
        }
        const QString expected = non_numbers_column_by_column(data);
        QCOMPARE(DataFile::non_numbers_message(data), expected);
        messages += expected.isEmpty() ? 0 : 1;
    }
    // At least 50 of the 400 sheets must produce a message, so the message text is compared and
    // not only the empty result.
    QVERIFY(messages > 50);
}

// The .xls file holds plain CSV text, yet it is refused by its extension alone, and the sheet,
// title and file name stay as they were.
void TestDataFile::unsupported_extension_is_refused() {
    QTemporaryDir dir;
    const QString xls = dir.filePath("data.xls");
    write_file(xls, "a,b\n1,2\n");
    MainWindow mw;
    open(mw, fixture("basic.csv"));
    const QString before = sheet_text(sheet(mw));

    QStringList seen = open(mw, xls, 1);
    QCOMPARE(seen, QStringList{"Error: The file type is not supported. Data files must end in "
                               ".csv, .dat, .txt, .sav, .zsav, .por or .dta."});
    QCOMPARE(sheet_text(sheet(mw)), before);
    QCOMPARE(mw.windowTitle(), fixture("basic.csv"));
    QCOMPARE(mw.file_name(), fixture("basic.csv"));
}

void TestDataFile::unreadable_file_keeps_the_sheet() {
    QTemporaryDir dir;
    // A folder with a .csv name passes the extension check but cannot be opened as a file.
    QVERIFY(QDir(dir.path()).mkdir("folder.csv"));
    MainWindow mw;
    open(mw, fixture("basic.dat"));
    const QString before = sheet_text(sheet(mw));
    QStringList seen;
    modal::answer(modal::note(&seen));
    // open_file is called directly with no dialog, so only the error box needs an answer, and it
    // returns false.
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
    // Choosing Save on an unsaved sheet opens Save As. Cancelling that dialog must also stop New.
    modal::answer(modal::press_button(QMessageBox::Save, &asked));
    modal::answer(modal::cancel()); // the Save As dialog
    trigger(mw, "actionNew");
    QVERIFY(modal::wait_done());
    QCOMPARE(asked, QString("Do you want to save the data?"));
    // The sheet keeps its one variable and its one row, which has no cell. The title stays "lumbo"
    // because the sheet was never saved, and Save stays enabled.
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
    // The write error comes from opening the path, which is now a folder. New then leaves the
    // edited sheet, the title and the enabled Save as they were.
    QCOMPARE(seen, QStringList{"Error opening file: Unable to open file " + path +
                               ": Filename refers to a directory"});
    QCOMPARE(sheet_text(sheet(mw)), QString("x\n2"));
    QCOMPARE(mw.windowTitle(), path);
    QVERIFY(mw.findChild<QAction*>("actionSave")->isEnabled());
}

void TestDataFile::closing_asks_to_save() {
    MainWindow mw;
    mw.show();
    // The window must be shown for visibility to change. close() returns false when Cancel is
    // chosen and true once the edits are discarded.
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
    // Names are checked against the existing names A and Y. An empty message means the name is
    // valid.
    QTest::newRow("valid") << "GDP_1" << "";
    QTest::newRow("empty") << "" << "The first character must be a letter.";
    QTest::newRow("digit first") << "2x" << "The first character must be a letter.";
    QTest::newRow("underscore first") << "_x" << "The first character must be a letter.";
    QTest::newRow("blank") << "a b" << "Spaces are not allowed.";
    // Characters are checked from left to right, and the first offender decides the message. A
    // blank is reported as "Spaces are not allowed."
    QTest::newRow("first offender decides") << "a-b c" << "The character - is not allowed.";
    QTest::newRow("blank before other") << "a b-c" << "Spaces are not allowed.";
    // The duplicate check is case-sensitive, so "y" passes while "Y" is refused.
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
    // Unlike split_fields, a trailing delimiter here gives an empty last field, and an empty line
    // gives one empty field.
    QTest::newRow("term") << "A*b*C" << '*' << QStringList{"A", "b", "C"};
    QTest::newRow("empty") << "" << '*' << QStringList{""};
    QTest::newRow("trailing delimiter") << "A*" << '*' << QStringList{"A", ""};
    // With ';', decimal commas become points in every field except the last, and quotes are taken
    // as ordinary characters.
    QTest::newRow("decimal commas but the last") << "1,5;2,5" << ';' << QStringList{"1.5", "2,5"};
    QTest::newRow("no quoting") << "\"a,b\"" << ',' << QStringList{"\"a", "b\""};
}

void TestDataFile::parse_line() {
    QFETCH(QString, line);
    QFETCH(char, delimiter);
    QFETCH(QStringList, fields);
    // The stale entry must be gone afterwards, which shows that parse_line replaces the vector's
    // contents rather than appending to them.
    std::vector<std::string> out{"stale"};
    ::parse_line(line.toUtf8().constData(), out, delimiter);
    QStringList got;
    for (const std::string& f : out)
        got << QString::fromStdString(f);
    QCOMPARE(got, fields);
}

LUMBO_TEST_MAIN(TestDataFile)
#include "tst_datafile.moc"
