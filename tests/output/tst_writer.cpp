/*
 * Tests the Writer that formats report text and hands it to a sink. The Writer writes numbers as
 * QString::number does with 'g' and six significant digits, can pad them to a width, and can
 * capture output in its buffer instead of the sink. Each test builds a Writer on one sink and
 * compares the final text: a MainWindow's "results" pane, a StringSink, a DeviceSink over a
 * QSaveFile, or no sink with capture on. The last two tests trigger the Save Results and Print
 * Results actions. They queue modal answers before triggering and wait until every answer has run.
 */
#include "app/mainwindow.h"
#include "modal.h"
#include "output/writer.h"

#include <QApplication>
#include <QAction>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QSaveFile>
#include <QtTest>
#include <cstring>
#include <limits>
#include <vector>

class TestWriter : public QObject {
    Q_OBJECT
private slots:
    void numbers_data();
    void numbers();
    void capture();
    void numbers_as_qt_formats_them();
    void long_report_reaches_every_sink_whole();
    void sinks_data();
    void sinks();
    void report_goes_to_the_end();
    void save_results_writes_the_pane();
    void print_results_can_be_cancelled();
};

void TestWriter::numbers_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("expected");
    // A width of -1 picks the one-argument write. The rows show six significant digits with
    // trailing zeros dropped: 1234567 becomes "1.23457e+06", 0.00001 becomes "1e-05" and 1.0
    // becomes "1".
    QTest::newRow("two thirds") << 2.0 / 3.0 << -1 << "0.666667";
    QTest::newRow("one") << 1.0 << -1 << "1";
    QTest::newRow("large") << 1234567.0 << -1 << "1.23457e+06";
    QTest::newRow("small") << 0.00001 << -1 << "1e-05";
    QTest::newRow("half") << 0.5 << -1 << "0.5";
    QTest::newRow("twelve") << 12.0 << -1 << "12";
    // A width pads on the right: "0.5" plus five spaces makes 8 characters. Text longer than the
    // width (11 characters against 4) is left whole, and text of exactly the width gets no
    // padding.
    QTest::newRow("padded") << 0.5 << 8 << "0.5     ";
    QTest::newRow("too wide to pad") << 1234567.0 << 4 << "1.23457e+06";
    QTest::newRow("exact width") << 0.85 << 4 << "0.85";
}

void TestWriter::numbers() {
    QFETCH(double, value);
    QFETCH(int, width);
    QFETCH(QString, expected);
    // With no sink and capture on, everything written lands only in the buffer.
    Writer w(nullptr);
    w.set_capture(true);
    if (width < 0)
        w.write(value);
    else
        w.write(value, static_cast<unsigned>(width));
    QCOMPARE(w.buffer, expected);
}

void TestWriter::capture() {
    MainWindow mw;
    auto* pane = mw.findChild<QPlainTextEdit*>("results");
    Writer w(&mw);
    // spaces(0) adds nothing and spaces(2) adds two, so this gives "a", "  ", "b", "3", "-4", "5".
    // Long and unsigned long print as plain integers.
    w.write("a").spaces(0).spaces(2).write('b').write(3).write(-4L).write(5UL).nl();
    QCOMPARE(pane->toPlainText(), QString("a  b3-45\n"));

    // While capture is on the pane stays unchanged. The std::string is decoded as UTF-8, and the
    // float 0.25 prints as "0.25".
    w.set_capture(true);
    w.write(std::string("caf\xc3\xa9")).write(0.25f).write(QString("!"));
    QCOMPARE(pane->toPlainText(), QString("a  b3-45\n"));
    // Turning capture off keeps the buffer and sends later writes to the pane again. Turning it
    // back on starts an empty buffer.
    w.set_capture(false);
    QCOMPARE(w.buffer, QString::fromUtf8("caf\xc3\xa9" "0.25!"));
    w.write("x");
    QCOMPARE(w.buffer, QString::fromUtf8("caf\xc3\xa9" "0.25!"));
    QCOMPARE(pane->toPlainText(), QString("a  b3-45\nx"));
    w.set_capture(true);
    QCOMPARE(w.buffer, QString());
}

// Number texts are looked up by value once made: every value, made or looked
// up, and whatever else the table held, gives QString::number's text.
void TestWriter::numbers_as_qt_formats_them() {
    // A fixed seed makes the random values the same on every run.
    QRandomGenerator random(20261213);
    std::vector<double> values{0.0, -0.0, 1.0, -1.0, 0.5, 1e6, 999999.5, 1234565.0, 1e-5, 99.0,
                               std::numeric_limits<double>::infinity(),
                               -std::numeric_limits<double>::infinity(),
                               std::numeric_limits<double>::quiet_NaN(),
                               std::numeric_limits<double>::denorm_min(),
                               std::numeric_limits<double>::max(),
                               std::numeric_limits<double>::lowest()};
    for (int i = 0; i < 30000; ++i) {
        // Memberships as data files hold them, read in single precision,
        // and their complements; then any float and any double at all.
        const float membership = static_cast<float>(random.bounded(10001) / 10000.0);
        values.push_back(membership);
        values.push_back(1.0f - membership);
        // Random bit patterns copied into a float and a double reach every kind of value: NaNs,
        // infinities, subnormals and extremes.
        quint32 fbits = random.generate();
        float f;
        std::memcpy(&f, &fbits, sizeof f);
        values.push_back(f);
        quint64 dbits = random.generate64();
        double d;
        std::memcpy(&d, &dbits, sizeof d);
        values.push_back(d);
    }
    Writer w(nullptr);
    w.set_capture(true);
    QString expected;
    // The second pass writes each value again after the first pass, so both a first text and a
    // repeated one are checked against QString::number.
    for (int pass = 0; pass < 2; ++pass)
        for (double v : values) {
            // The float write is expected to match the float widened back to double and formatted
            // the same way, not the original double.
            w.write(v).write(',').write(v, 12).write(static_cast<float>(v)).nl();
            const QString six = QString::number(v, 'g', 6);
            expected += six + ',' + six.leftJustified(12) +
                        QString::number(double(static_cast<float>(v)), 'g', 6) + '\n';
        }
    QCOMPARE(w.buffer, expected);
}

// Text gathered into blocks for a file reaches it whole and in order, ASCII
// and other text alike, as the same report does a string.
void TestWriter::long_report_reaches_every_sink_whole() {
    // Forty thousand lines with growing padding take the text past 1 MiB (checked below), so the
    // file sink must pass many blocks.
    const auto write_report = [](ResultsSink* target) {
        Writer w(target);
        for (int i = 0; i < 40000; ++i) {
            w.write("case").write(i).write(" (").write(i / 7.0).write(",");
            // Every thousandth line adds non-ASCII text, so block contents mix ASCII and
            // multi-byte UTF-8.
            if (i % 1000 == 0)
                w.write(std::string("caf\xc3\xa9")).write(QString::fromUtf8("\xce\xbb"));
            // i % 70 gives 0 to 69 trailing spaces per line.
            w.write(")").spaces(static_cast<unsigned long>(i % 70)).nl();
        }
    };
    QString text;
    StringSink string_sink(&text);
    write_report(&string_sink);
    QVERIFY(text.size() > 1 << 20);

    QTemporaryDir dir;
    const QString path = dir.filePath("report.txt");
    QSaveFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    DeviceSink target(&file);
    write_report(&target);
    // ok() reports that the sink's writes succeeded; it is checked before the commit publishes the
    // file.
    QVERIFY(target.ok());
    QVERIFY(file.commit());
    QFile written(path);
    QVERIFY(written.open(QIODevice::ReadOnly));
    // The file must hold exactly the UTF-8 encoding of the string sink's text.
    QCOMPARE(written.readAll(), text.toUtf8());
}

// The same report reaches every kind of sink as the same text: the pane, a
// string and a file written through a QSaveFile all end up holding it.
void TestWriter::sinks_data() {
    QTest::addColumn<QString>("sink");
    QTest::newRow("pane") << "pane";
    QTest::newRow("string") << "string";
    QTest::newRow("file") << "file";
}

void TestWriter::sinks() {
    QFETCH(QString, sink);
    // 2/3 at width 11 is "0.666667" plus three spaces. Then 12, one space, "1e-05" and "-3" follow
    // with no separators.
    const QString expected = QString::fromUtf8("caf\xc3\xa9 0.666667   \n12 1e-05-3\n");
    const auto write_report = [](ResultsSink* target) {
        Writer w(target);
        w.write(std::string("caf\xc3\xa9")).spaces(1).write(2.0 / 3.0, 11).nl();
        // Captured text stays out of the sink.
        w.set_capture(true).write("hidden").set_capture(false);
        w.write(12).spaces(1).write(0.00001).write(-3).nl();
    };
    if (sink == "pane") {
        MainWindow mw;
        // Each sink starts with "before\n", so the report must be appended, not replace what is
        // there.
        mw.output("before\n");
        write_report(&mw);
        QCOMPARE(mw.findChild<QPlainTextEdit*>("results")->toPlainText(), "before\n" + expected);
    } else if (sink == "string") {
        QString text = "before\n";
        StringSink target(&text);
        write_report(&target);
        QCOMPARE(text, "before\n" + expected);
    } else {
        QTemporaryDir dir;
        const QString path = dir.filePath("report.txt");
        QSaveFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        DeviceSink target(&file);
        write_report(&target);
        QVERIFY(target.ok());
        QVERIFY(!QFile::exists(path)); // nothing reaches the name before the commit
        QVERIFY(file.commit());
        QFile written(path);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(), expected.toUtf8());
    }
}

void TestWriter::report_goes_to_the_end() {
    MainWindow mw;
    auto* pane = mw.findChild<QPlainTextEdit*>("results");
    mw.output("first line\nsecond line\n");
    // A selection from 3 to 8 inside the first line must not draw the report in; it still goes
    // after all text.
    QTextCursor c = pane->textCursor();
    c.setPosition(3);
    c.setPosition(8, QTextCursor::KeepAnchor);
    pane->setTextCursor(c);
    Writer(&mw).write("report").nl();
    QCOMPARE(pane->toPlainText(), QString("first line\nsecond line\nreport\n"));
    // With no data file open, output_filename adds "File: " with an empty name.
    mw.output_filename();
    QCOMPARE(pane->toPlainText(), QString("first line\nsecond line\nreport\nFile: \n"));
}

void TestWriter::save_results_writes_the_pane() {
    MainWindow mw;
    mw.output("line one\nline two");
    QTemporaryDir dir;
    const QString path = dir.filePath("results.txt");
    {
        // The old file is longer than the new text, so any leftover "z" would show a partial
        // overwrite instead of a replacement.
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(5000, 'z'));
    }
    // Answers are used in the order the dialogs appear: the file dialog first, then the question
    // about replacing the file.
    modal::answer(modal::choose_file(path));
    modal::answer(modal::press_button(QMessageBox::Yes)); // overwrite the existing file
    mw.findChild<QAction*>("actionSave_Results")->trigger();
    QVERIFY(modal::wait_done());
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The pane text has no trailing newline, and the file holds it byte for byte.
    QCOMPARE(f.readAll(), QByteArray("line one\nline two"));
    QVERIFY(modal::unexpected().isEmpty());
}

void TestWriter::print_results_can_be_cancelled() {
    MainWindow mw;
    QString title;
    // This answer records the print dialog's title before rejecting it. Because
    // modal::unexpected() must be empty afterwards, cancelling may open no further box.
    modal::answer([&](QWidget* w) {
        title = w->windowTitle();
        modal::reject(w);
    });
    mw.findChild<QAction*>("actionPrint_Results")->trigger();
    QVERIFY(modal::wait_done());
    QCOMPARE(title, QString("Print Document"));
    QVERIFY(modal::unexpected().isEmpty());
}

// The main function prepares the display and per-program settings before creating QApplication,
// then runs these tests.
LUMBO_TEST_MAIN(TestWriter)
#include "tst_writer.moc"
