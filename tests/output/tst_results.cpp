// The results pane's reports are not lost without a question, and print
// whole however long their lines are.
#include "app/mainwindow.h"
#include "commands.h"
#include "modal.h"
#include "sheet.h"
#include "output/printing.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QtTest>

namespace {

// Fires a main-window action found by its object name.
void trigger(MainWindow& mw, const char* name) { mw.findChild<QAction*>(name)->trigger(); }

// A message box's text and the button pressed, and a file dialog: what a
// command showed, in order.
modal::Answer record(QStringList* shown, int button) {
    // Returns an answer that records the dialog's text and then presses button, so a test can
    // check which questions came and in what order.
    return [=](QWidget* w) {
        shown->append(modal::text(w));
        modal::press(w, button);
    };
}

} // namespace

class TestResults : public QObject {
    Q_OBJECT
private slots:
    void cleanup() {
        QCOMPARE(modal::unexpected(), QStringList());
        modal::reset();
    }
    void results_are_offered_before_they_go_data();
    void results_are_offered_before_they_go();
    void data_question_comes_first();
    void saved_or_discarded_results_are_not_asked_for_again();
    void long_lines_fit_the_page_data();
    void long_lines_fit_the_page();
};

void TestResults::results_are_offered_before_they_go_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("goes_on");
    // Each command meets the results question. Save and Discard let it go on, and Cancel stops it.
    for (const char* command : {"New", "Open", "close"}) {
        QTest::addRow("%s, Save", command) << command << int(QMessageBox::Save) << true;
        QTest::addRow("%s, Discard", command) << command << int(QMessageBox::Discard) << true;
        QTest::addRow("%s, Cancel", command) << command << int(QMessageBox::Cancel) << false;
    }
    // Quit going on would end the test program's event loops.
    QTest::newRow("Quit, Cancel") << "Quit" << int(QMessageBox::Cancel) << false;
}

void TestResults::results_are_offered_before_they_go() {
    QFETCH(QString, command);
    QFETCH(int, answer);
    QFETCH(bool, goes_on);
    QTemporaryDir dir;
    MainWindow mw;
    mw.show();
    QVERIFY(QTest::qWaitForWindowExposed(&mw));
    // A line in the pane leaves unsaved results, so the question must be asked.
    mw.output("a report line\n");

    QStringList shown;
    // Answers are queued in the order the dialogs come: the question first, then the file dialog
    // for Save, and for Open the dialog that picks the data.
    modal::answer(record(&shown, answer));
    const QString saved = dir.filePath("results.txt");
    if (answer == QMessageBox::Save)
        modal::answer(modal::choose_file(dir.filePath("results")));
    bool file_dialog = false;
    if (command == "Open" && goes_on)
        modal::answer([&](QWidget* w) {
            file_dialog = qobject_cast<QFileDialog*>(w) != nullptr;
            modal::reject(w);
        });
    bool closed = false;
    // QWidget::close returns whether the window actually closed, which Cancel must prevent.
    if (command == "close")
        closed = mw.close();
    else
        trigger(mw, qPrintable("action" + command));
    QVERIFY(modal::wait_done());

    QCOMPARE(shown, QStringList{"Do you want to save the results?"});
    // The report reaches the file only with Save.
    QCOMPARE(file_bytes(saved),
             answer == QMessageBox::Save ? QByteArray("a report line\n") : QByteArray("<unreadable>"));
    if (command == "New")
        QCOMPARE(mw.windowTitle(), goes_on ? QString("Untitled") : QString("lumbo"));
    else if (command == "Open")
        QCOMPARE(file_dialog, goes_on);
    else if (command == "close")
        QCOMPARE(closed, goes_on);
    // The pane keeps its text whatever the answer.
    QCOMPARE(mw.findChild<QPlainTextEdit*>("results")->toPlainText(), QString("a report line\n"));
}

// The added variable leaves data unsaved, so New asks about the data before the results.
void TestResults::data_question_comes_first() {
    MainWindow mw;
    modal::answer(modal::enter_text("v"));
    trigger(mw, "actionAddVariable");
    QVERIFY(modal::wait_done());
    mw.output("a report line\n");

    // Cancelling the data question asks nothing more.
    QStringList shown;
    modal::answer(record(&shown, QMessageBox::Cancel));
    trigger(mw, "actionNew");
    QVERIFY(modal::wait_done());
    QCOMPARE(shown, QStringList{"Do you want to save the data?"});
    QCOMPARE(mw.windowTitle(), QString("lumbo"));

    shown.clear();
    modal::answer(record(&shown, QMessageBox::Discard));
    modal::answer(record(&shown, QMessageBox::Discard));
    trigger(mw, "actionNew");
    QVERIFY(modal::wait_done());
    QCOMPARE(shown, (QStringList{"Do you want to save the data?", "Do you want to save the results?"}));
    QCOMPARE(mw.windowTitle(), QString("Untitled"));
}

void TestResults::saved_or_discarded_results_are_not_asked_for_again() {
    QTemporaryDir dir;
    MainWindow mw;
    mw.output("first report\n");
    // Saving through the command means the same report is not offered again.
    modal::answer(modal::choose_file(dir.filePath("results.txt")));
    trigger(mw, "actionSave_Results");
    QVERIFY(modal::wait_done());
    trigger(mw, "actionNew"); // nothing to ask: an unexpected box fails the test
    QCOMPARE(mw.windowTitle(), QString("Untitled"));

    // A report added after saving is asked for; once discarded, not again.
    mw.output("second report\n");
    QStringList shown;
    modal::answer(record(&shown, QMessageBox::Discard));
    trigger(mw, "actionNew");
    QVERIFY(modal::wait_done());
    // Nothing is asked this time: the discarded report is not offered again.
    trigger(mw, "actionNew");
    QCOMPARE(shown, QStringList{"Do you want to save the results?"});
}

void TestResults::long_lines_fit_the_page_data() {
    QTest::addColumn<int>("length");       // characters of the long line
    QTest::addColumn<bool>("scaled");      // the font is made smaller
    QTest::addColumn<int>("lines");        // lines the long line takes on the page
    QTest::newRow("short line") << 60 << false << 1;
    QTest::newRow("a little too wide: smaller font") << 100 << true << 1;
    QTest::newRow("far too wide: wraps") << 400 << true << 3;
}

void TestResults::long_lines_fit_the_page() {
    QFETCH(int, length);
    QFETCH(bool, scaled);
    QFETCH(int, lines);
    QTemporaryDir dir;
    // A high-resolution A4 PDF printer sets the page width the text must fit.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setOutputFileName(dir.filePath("results.pdf"));
    QFont font("Courier", 10);
    font.setStyleHint(QFont::TypeWriter);
    QString line;
    // Repeats "termN " pieces, then cuts the line to exactly length characters.
    for (int i = 0; line.size() < length; ++i)
        line += QString("term%1 ").arg(i % 10);
    line.truncate(length);
    const QString text = "Solution\n" + line + "\nlast line";

    // The returned document may shrink the font for a line a little too wide and wrap one far too
    // wide, but its text stays the same.
    const std::unique_ptr<QTextDocument> document = results_print_document(text, font, printer);
    QCOMPARE(document->toPlainText(), text);
    const qreal size = document->defaultFont().pointSizeF();
    QCOMPARE(size < 10, scaled);
    // The font never goes below smallest_print_point_size, so the 400-character line wraps into 3
    // lines instead.
    QVERIFY(size >= smallest_print_point_size);
    document->documentLayout(); // laid out
    // The usable width is the page width less the root frame's margin on both sides.
    const qreal margin = document->rootFrame()->frameFormat().toFrameFormat().margin();
    const qreal width = document->pageSize().width() - 2 * margin;
    int line_count = 0;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        const QTextLayout* layout = block.layout();
        // Half a unit allows for rounding in the measured line widths.
        for (int i = 0; i < layout->lineCount(); ++i)
            QVERIFY2(layout->lineAt(i).naturalTextWidth() <= width + 0.5,
                     qPrintable(QString("line %1 of block %2 is wider than the page")
                                    .arg(i)
                                    .arg(block.blockNumber())));
        // Block 1 is the long line, between "Solution" and "last line".
        if (block.blockNumber() == 1)
            line_count = layout->lineCount();
    }
    QCOMPARE(line_count, lines);

    // Through the command's printing: a PDF of one page.
    MainWindow mw;
    // The same text sent through the window's print command must produce a non-empty PDF.
    mw.output(text);
    mw.print_results(printer);
    QVERIFY(QFileInfo(dir.filePath("results.pdf")).size() > 0);
}

LUMBO_TEST_MAIN(TestResults)
#include "tst_results.moc"
