// SPSS and Stata files, written here with the readstat library's own writer,
// opened through File > Open and lumbo analyze; saving them never touches
// the original.
#include "app/mainwindow.h"
#include "modal.h"
#include "process.h"
#include "sheet.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <readstat.h>

namespace {

// One variable of a file to write: its cells are the values as text, "."
// for the system-missing value and "M" for the format's own missing code
// (a declared user-missing 99 in SPSS, the tagged .a in Stata).
struct Column {
    QString name;
    readstat_type_t type;
    QStringList cells;
    QStringList labels; // "value=label"
};
using Columns = QList<Column>;

ssize_t write_bytes(const void* data, size_t length, void* file) {
    return static_cast<QFile*>(file)->write(static_cast<const char*>(data),
                                             static_cast<qint64>(length));
}

bool is_stata(const QString& path) { return path.endsWith(".dta"); }

readstat_label_set_t* add_labels(readstat_writer_t* writer, const QString& path,
                                 const Column& column) {
    const bool text = column.type == READSTAT_TYPE_STRING;
    // Stata labels whole numbers only.
    const readstat_type_t type = text              ? READSTAT_TYPE_STRING
                                 : is_stata(path) ? READSTAT_TYPE_INT32
                                                   : READSTAT_TYPE_DOUBLE;
    readstat_label_set_t* set =
        readstat_add_label_set(writer, type, ("labels_" + column.name).toUtf8().constData());
    for (const QString& entry : column.labels) {
        const QString value = entry.section('=', 0, 0);
        const QByteArray label = entry.section('=', 1).toUtf8();
        if (text)
            readstat_label_string_value(set, value.toUtf8().constData(), label.constData());
        else if (type == READSTAT_TYPE_INT32)
            readstat_label_int32_value(set, value.toInt(), label.constData());
        else
            readstat_label_double_value(set, value.toDouble(), label.constData());
    }
    return set;
}

readstat_error_t insert(readstat_writer_t* writer, const QString& path,
                        const readstat_variable_t* variable, const Column& column,
                        const QString& cell) {
    if (column.type == READSTAT_TYPE_STRING)
        return readstat_insert_string_value(writer, variable, cell.toUtf8().constData());
    if (cell == ".")
        return readstat_insert_missing_value(writer, variable);
    if (cell == "M")
        return is_stata(path) ? readstat_insert_tagged_missing_value(writer, variable, 'a')
                              : readstat_insert_double_value(writer, variable, 99);
    if (column.type == READSTAT_TYPE_FLOAT)
        return readstat_insert_float_value(writer, variable, cell.toFloat());
    return readstat_insert_double_value(writer, variable, cell.toDouble());
}

// Writes the columns in the format the file name's extension names.
bool write_stat_file(const QString& path, const Columns& columns) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    readstat_writer_t* writer = readstat_writer_init();
    readstat_set_data_writer(writer, write_bytes);
    std::vector<readstat_variable_t*> variables;
    for (const Column& column : columns) {
        int width = 0;
        for (const QString& cell : column.cells)
            width = std::max(width, cell.toUtf8().size());
        readstat_variable_t* v =
            readstat_add_variable(writer, column.name.toUtf8().constData(), column.type,
                                  column.type == READSTAT_TYPE_STRING ? std::max(width, 1) : 0);
        if (!column.labels.isEmpty())
            readstat_variable_set_label_set(v, add_labels(writer, path, column));
        if (!is_stata(path) && column.cells.contains("M"))
            readstat_variable_add_missing_double_value(v, 99);
        variables.push_back(v);
    }
    const long rows = columns.isEmpty() ? 0 : columns.first().cells.size();
    readstat_error_t status;
    if (is_stata(path)) {
        status = readstat_begin_writing_dta(writer, &file, rows);
    } else if (path.endsWith(".por")) {
        status = readstat_begin_writing_por(writer, &file, rows);
    } else {
        if (path.endsWith(".zsav"))
            readstat_writer_set_compression(writer, READSTAT_COMPRESS_BINARY);
        status = readstat_begin_writing_sav(writer, &file, rows);
    }
    for (long r = 0; r < rows && status == READSTAT_OK; ++r) {
        status = readstat_begin_row(writer);
        for (int c = 0; c < columns.size() && status == READSTAT_OK; ++c)
            status = insert(writer, path, variables[static_cast<std::size_t>(c)], columns[c],
                            columns[c].cells[static_cast<int>(r)]);
        if (status == READSTAT_OK)
            status = readstat_end_row(writer);
    }
    if (status == READSTAT_OK)
        status = readstat_end_writing(writer);
    readstat_writer_free(writer);
    if (status != READSTAT_OK)
        qWarning("readstat: %s", readstat_error_message(status));
    return status == READSTAT_OK;
}

// Countries with a string, a labelled number, numbers with every kind of
// missing value. Portable files take names in capitals only.
Columns countries(const QString& first_name = "country") {
    return {{first_name, READSTAT_TYPE_STRING, {"Austria", "Belgium", "New Zealand", ""}, {}},
            {"EU", READSTAT_TYPE_DOUBLE, {"1", "1", "0", "."}, {"0=no", "1=yes"}},
            {"GDP", READSTAT_TYPE_DOUBLE, {"0.25", "1234567.5", "M", "-3"}, {}},
            {"Y", READSTAT_TYPE_DOUBLE, {"1", "0", "1", "0"}, {"1=high"}}};
}

const QString countries_sheet = "country|EU|GDP|Y\n"
                                "Austria|1|0.25|1\n"
                                "Belgium|1|1234567.5|0\n"
                                "New Zealand|0||1\n"
                                "||-3|0";

QTableWidget* sheet(MainWindow& mw) { return mw.findChild<QTableWidget*>("tableWidget"); }
QString pane(MainWindow& mw) { return mw.findChild<QPlainTextEdit*>("results")->toPlainText(); }

void trigger(MainWindow& mw, const char* action) { mw.findChild<QAction*>(action)->trigger(); }

QStringList open(MainWindow& mw, const QString& path, int messages) {
    QStringList seen;
    modal::answer(modal::choose_file(path));
    for (int i = 0; i < messages; ++i)
        modal::answer(modal::note(&seen));
    trigger(mw, "actionOpen");
    modal::wait_done();
    return seen;
}

} // namespace

Q_DECLARE_METATYPE(Columns)

class TestStatFile : public QObject {
    Q_OBJECT
private slots:
    void cleanup() {
        QCOMPARE(modal::unexpected(), QStringList());
        modal::reset();
    }
    void open_file_data();
    void open_file();
    void damaged_file_leaves_the_sheet_data();
    void damaged_file_leaves_the_sheet();
    void save_asks_for_a_csv_name();
    void analyze_reads_it();
    void text_of_several_lines_round_trip();
    void declared_cases_beyond_the_file_are_refused();
};

void TestStatFile::open_file_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<Columns>("columns");
    QTest::addColumn<QString>("cells");
    QTest::addColumn<QString>("labels");
    QTest::addColumn<QStringList>("messages");
    const QString labels = "Value labels of EU: 0 = no, 1 = yes\n"
                           "Value labels of Y: 1 = high\n";
    for (const char* file : {"countries.sav", "countries.zsav", "countries.dta"})
        QTest::newRow(file) << file << countries() << countries_sheet << labels << QStringList();
    QTest::newRow("countries.por") << "countries.por" << countries("COUNTRY")
                                   << QString(countries_sheet).replace("country|", "COUNTRY|")
                                   << QString(labels) << QStringList();
    QTest::newRow("Stata floats as typed")
        << "floats.dta"
        << Columns{{"share", READSTAT_TYPE_FLOAT, {"0.1", "0.35", "1e-07", "M"}, {}}}
        << "share\n0.1\n0.35\n1e-07\n" << QString() << QStringList();
    QTest::newRow("string labels, a name lumbo refuses")
        << "names.sav"
        << Columns{{"Q1.a", READSTAT_TYPE_DOUBLE, {"2", "3"}, {}},
                   {"party", READSTAT_TYPE_STRING, {"L", "C"}, {"C=Conservative", "L=Labour"}}}
        << "Q1.a|party\n2|L\n3|C" << "Value labels of party: C = Conservative, L = Labour\n"
        << QStringList{"Invalid Variable: The variable Q1.a is not valid. The character . is not "
                       "allowed."};
}

// The sheet holds the numbers, not the labels; missing values are empty
// cells; the labels are listed once in the pane, the title is the file.
void TestStatFile::open_file() {
    QFETCH(QString, file);
    QFETCH(Columns, columns);
    QFETCH(QString, cells);
    QFETCH(QString, labels);
    QFETCH(QStringList, messages);
    QTemporaryDir dir;
    const QString path = dir.filePath(file);
    QVERIFY(write_stat_file(path, columns));
    MainWindow mw;
    QCOMPARE(open(mw, path, messages.size()), messages);
    QCOMPARE_TEXT(sheet_text(sheet(mw)), cells);
    QCOMPARE_TEXT(pane(mw), labels.isEmpty() ? QString() : labels + "\n");
    QCOMPARE(mw.windowTitle(), path);
    QCOMPARE(mw.file_name(), path);
}

void TestStatFile::damaged_file_leaves_the_sheet_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("message");
    QTest::newRow("text named .sav")
        << "text.sav"
        << "The file could not be read as SPSS data: Unable to read from file.";
    QTest::newRow("text named .dta")
        << "text.dta"
        << "The file could not be read as Stata data: This version of the file format is not "
           "supported.";
}

void TestStatFile::damaged_file_leaves_the_sheet() {
    QFETCH(QString, file);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QString good = dir.filePath("countries.sav");
    QVERIFY(write_stat_file(good, countries()));
    const QString bad = dir.filePath(file);
    QFile text(bad);
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("country,EU\nAustria,1\n");
    text.close();
    MainWindow mw;
    open(mw, good, 0);
    // The value labels listed on opening are results of their own: the next
    // Open asks about them first.
    modal::answer(modal::press_button(QMessageBox::Discard));
    QCOMPARE(open(mw, bad, 1), QStringList{"Data Not Read: " + message});
    QCOMPARE_TEXT(sheet_text(sheet(mw)), countries_sheet);
    QCOMPARE(mw.file_name(), good);

    const Run run = run_lumbo({"analyze", bad, "--outcome", "Y", "--conditions", "EU"});
    QCOMPARE(run.err, "lumbo analyze: cannot read \"" + bad + "\": " + message + "\n");
    QCOMPARE(run.status, 1);
}

// Save offers the data as a .csv beside the original, refuses to write over
// a file of a statistics package, and the original stays byte for byte.
void TestStatFile::save_asks_for_a_csv_name() {
    QTemporaryDir dir;
    const QString original = dir.filePath("countries.sav");
    QVERIFY(write_stat_file(original, countries()));
    const QByteArray before = file_bytes(original);
    MainWindow mw;
    open(mw, original, 0);
    sheet(mw)->item(0, 2)->setText("0.5");

    QString offered;
    modal::answer([&offered](QWidget* w) {
        auto* d = qobject_cast<QFileDialog*>(w);
        QVERIFY(d);
        offered = d->selectedFiles().value(0);
        modal::choose_file(d->directory().filePath("countries.sav"))(w);
    });
    modal::answer(modal::press_button(QMessageBox::Yes)); // replace the existing file?
    QString refusal;
    modal::answer(modal::press_button(QMessageBox::Ok, &refusal));
    trigger(mw, "actionSave");
    QVERIFY(modal::wait_done());
    QCOMPARE(offered, dir.filePath("countries.csv"));
    QCOMPARE(refusal, QString("The data are saved as comma-separated text only; a file of that "
                              "type would be overwritten with it. Please choose a name ending "
                              "in .csv."));
    QCOMPARE(file_bytes(original), before);
    QCOMPARE(mw.file_name(), original);

    const QString csv = dir.filePath("countries.csv");
    modal::answer(modal::choose_file(csv));
    trigger(mw, "actionSave");
    QVERIFY(modal::wait_done());
    QCOMPARE(file_bytes(original), before);
    QCOMPARE(QString::fromUtf8(file_bytes(csv)),
             QString("\"country\",\"EU\",\"GDP\",\"Y\"\n"
                     "Austria,1,0.5,1\n"
                     "Belgium,1,1234567.5,0\n"
                     "New Zealand,0,,1\n"
                     ",,-3,0\n"));
    QCOMPARE(mw.file_name(), csv);
    QCOMPARE(mw.windowTitle(), csv);
}

// lumbo analyze gives the report of the same data in a comma-separated
// file, but for the file's name.
void TestStatFile::analyze_reads_it() {
    QTemporaryDir dir;
    const QString csv = dir.filePath("countries.csv");
    QFile text(csv);
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("country,EU,GDP,Y\nAustria,1,0.25,1\nBelgium,1,1234567.5,0\nNew Zealand,0,,1\n"
               ",,-3,0\n");
    text.close();
    const QStringList options{"--outcome", "Y", "--conditions", "EU", "--cons", "0.5"};
    const Run expected = run_lumbo(QStringList{"analyze", csv} << options);
    QCOMPARE(expected.status, 0);
    QVERIFY(expected.out.contains("--- COMPLEX SOLUTION ---"));
    for (const char* file : {"countries.sav", "countries.dta"}) {
        const QString path = dir.filePath(file);
        QVERIFY(write_stat_file(path, countries()));
        const Run run = run_lumbo(QStringList{"analyze", path} << options);
        // The case without a name or EU is missing in both readings.
        QCOMPARE(run.err, expected.err);
        QCOMPARE(run.err,
                 QString("lumbo analyze: warning: 1 of 4 cases left out for missing values (EU 1)\n"));
        QCOMPARE(run.status, 0);
        QCOMPARE_TEXT(run.out, QString(expected.out).replace(csv, path));
    }
}

// Open-text answers hold line breaks. fixtures/notes.sav (written by the
// readstat tool from a CSV file) has cases c1, c2, c3; the note of c1 is
// "first line", a line break and "second line". A cell holds one line, so
// the break is read as a blank; saved and opened again, the sheet holds the
// same three cases with the same numbers.
void TestStatFile::text_of_several_lines_round_trip() {
    const QString cells = "id|note|A|Y\n"
                          "c1|first line second line|1|1\n"
                          "c2|plain|0|1\n"
                          "c3|x, \"quoted\"|1|0";
    QTemporaryDir dir;
    MainWindow mw;
    open(mw, fixture("notes.sav"), 0);
    QCOMPARE_TEXT(sheet_text(sheet(mw)), cells);
    const QString csv = dir.filePath("out.csv");
    modal::answer(modal::choose_file(csv));
    trigger(mw, "actionSave");
    QVERIFY(modal::wait_done());
    const QByteArray saved = "\"id\",\"note\",\"A\",\"Y\"\n"
                             "c1,first line second line,1,1\n"
                             "c2,plain,0,1\n"
                             "c3,\"x, \\\"quoted\\\"\",1,0\n";
    QCOMPARE(file_bytes(csv), saved);
    MainWindow again;
    open(again, csv, 0);
    QCOMPARE_TEXT(sheet_text(sheet(again)), cells);

    // A study script does the same: open, save, open again.
    const QString script = dir.filePath("study.lumbo");
    QFile text(script);
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write(("open \"" + fixture("notes.sav") +
                "\"\nsave script.csv\nopen script.csv\nsave again.csv\n")
                   .toUtf8());
    text.close();
    const Run run = run_lumbo({"run", script});
    QCOMPARE(run.err, QString());
    QCOMPARE(run.status, 0);
    QCOMPARE(file_bytes(dir.filePath("script.csv")), saved);
    QCOMPARE(file_bytes(dir.filePath("again.csv")), saved);
}

// A file that declares far more cases than it holds (here 2,147,483,647, a
// change of four bytes of the header) is refused like any damaged file:
// File > Open, lumbo analyze and a script, without reserving memory for the
// count it declares.
void TestStatFile::declared_cases_beyond_the_file_are_refused() {
    QTemporaryDir dir;
    QByteArray bytes = file_bytes(fixture("notes.sav"));
    // The case count of the header: a 32-bit number at byte 80.
    QCOMPARE(bytes.mid(80, 4), QByteArray("\x03\0\0\0", 4));
    const QString message =
        "The file could not be read as SPSS data: File did not contain the expected number of rows.";
    for (const QByteArray& count : {QByteArray("\xff\xff\xff\x7f", 4),
                                    QByteArray("\x40\x42\x0f\0", 4)}) { // 10^6
        bytes.replace(80, 4, count);
        const QString path = dir.filePath("notes.sav");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();

        MainWindow mw;
        QCOMPARE(open(mw, path, 1), QStringList{"Data Not Read: " + message});
        QCOMPARE(mw.file_name(), QString());

        const Run run = run_lumbo({"analyze", path, "--outcome", "Y", "--conditions", "A"});
        QCOMPARE(run.err, "lumbo analyze: cannot read \"" + path + "\": " + message + "\n");
        QCOMPARE(run.status, 1);

        QFile text(dir.filePath("study.lumbo"));
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("open notes.sav\n");
        text.close();
        const Run script = run_lumbo({"run", dir.filePath("study.lumbo")});
        QCOMPARE(script.err, dir.filePath("study.lumbo") +
                                 ":1: cannot read \"notes.sav\": " + message + "\n");
        QCOMPARE(script.status, 1);
    }
}

LUMBO_TEST_MAIN(TestStatFile)
#include "tst_statfile.moc"
