// Every command that writes a file the user chose: a write that fails half
// way leaves the old file byte for byte as it was and says why, and a name
// typed without an extension gets the one of the dialog's filter.
#include "analyses/subsuperwindow.h"
#include "app/mainwindow.h"
#include "app/savefile.h"
#include "app/settings.h"
#include "commands.h"
#include "modal.h"
#include "sheet.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QTableWidget* sheet(MainWindow& mw) { return mw.findChild<QTableWidget*>("tableWidget"); }

void write_file(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

void trigger(QWidget& w, const char* name) {
    QAction* a = w.findChild<QAction*>(name);
    if (!a)
        qFatal("no action %s", name);
    a->trigger();
}

// The data of every command: subsuper.csv copied to data.csv and opened, so
// that Save has a file, and one cell edited, so that there is something to
// save; a line in the results pane, so that Save Results has something too.
void prepare(MainWindow& mw, const QString& data) {
    // The dialogs start in the test's folder, not in one a former run left.
    const QString folder = QFileInfo(data).absolutePath();
    app_settings().setValue("ttpath", folder);
    app_settings().setValue("path", folder);
    QVERIFY(QFile::copy(fixture("subsuper.csv"), data));
    open_data(mw, data);
    sheet(mw)->item(0, 1)->setText("0.25");
    mw.output("a report line\n");
}

// Runs one of the writing commands, answering its save dialog with `typed`
// (nothing for Save, which writes to the sheet's own file) and, when the
// chosen file exists, the question whether to replace it. The window of the
// truth table and of subset/superset analysis are opened first. The box
// that follows, if `seen` is given, is noted.
void run_writer(MainWindow& mw, const QString& command, const QString& typed,
                QStringList* seen = nullptr) {
    if (command == "truth table") {
        run_truth_table(mw, select_variables("Y", {"A", "B"}));
    } else if (command == "subset/superset") {
        modal::answer([](QWidget* d) {
            reset_choice(d); // the dialog opens with the session's last choice
            pick_variable(d, "Y", "set");
            pick_variable(d, "A", "add");
            pick_variable(d, "B", "add");
            modal::press_ok(d);
        });
        trigger(mw, "actionSubset_Superset_Analysis");
        QVERIFY(modal::wait_done());
    }
    if (command != "Save") {
        modal::answer(modal::choose_file(typed));
        if (QFileInfo::exists(with_default_suffix(typed, command == "Save Results" ? "txt" : "csv")))
            modal::answer(modal::press_button(QMessageBox::Yes));
    }
    if (seen)
        modal::answer(modal::note(seen));
    if (command == "Save")
        trigger(mw, "actionSave");
    else if (command == "Save As")
        trigger(mw, "actionSave_As");
    else if (command == "Save Results")
        trigger(mw, "actionSave_Results");
    else if (command == "truth table")
        trigger(mw.get_truth_table_window(), "actionSave_as_CSV");
    else
        for (QAbstractButton* b :
             mw.get_sub_super_window().findChild<QDialogButtonBox*>("buttonBox")->buttons())
            if (b->text() == "Save to CSV")
                b->click();
}

} // namespace

class TestSaveFile : public QObject {
    Q_OBJECT
private slots:
    void cleanup() {
        fail_file_writes_after(-1);
        const QStringList unexpected = modal::unexpected();
        QVERIFY2(unexpected.isEmpty(), qPrintable(unexpected.join('\n')));
        modal::reset();
    }
    void failed_write_keeps_the_old_file_data();
    void failed_write_keeps_the_old_file();
    void name_without_extension_gets_the_filter_s_data();
    void name_without_extension_gets_the_filter_s();
    void saved_data_opens_again();
};

void TestSaveFile::failed_write_keeps_the_old_file_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("target"); // in the test's folder; empty: the data file
    QTest::addColumn<bool>("data");      // whether the sheet's own state is at stake
    QTest::newRow("Save") << "Save" << QString() << true;
    QTest::newRow("Save As") << "Save As" << "other.csv" << true;
    QTest::newRow("Save Results") << "Save Results" << "results.txt" << false;
    QTest::newRow("truth table") << "truth table" << "table.csv" << false;
    QTest::newRow("subset/superset") << "subset/superset" << "terms.csv" << false;
}

void TestSaveFile::failed_write_keeps_the_old_file() {
    QFETCH(QString, command);
    QFETCH(QString, target);
    QFETCH(bool, data);
    QTemporaryDir dir;
    const QString data_file = dir.filePath("data.csv");
    MainWindow mw;
    prepare(mw, data_file);
    const QString path = target.isEmpty() ? data_file : dir.filePath(target);
    // Longer than what gets written before the failure, so that a cut-off
    // copy would show.
    QByteArray old = file_bytes(data_file);
    if (!target.isEmpty()) {
        old = QByteArray("the old contents of ") + target.toUtf8() + "\n" + QByteArray(300, 'x');
        write_file(path, old);
    }
    const QStringList before = QDir(dir.path()).entryList(QDir::Files);

    // The device fills up after 10 bytes.
    fail_file_writes_after(10, "No space left on device");
    QStringList seen;
    run_writer(mw, command, path, &seen);
    QVERIFY(modal::wait_done());

    QCOMPARE(seen, QStringList{"Error writing file: Unable to write file " + path +
                               ": No space left on device. The file on disk is unchanged."});
    QCOMPARE(file_bytes(path), old);
    // Nothing is left beside it either.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), before);
    if (data) {
        QVERIFY(mw.findChild<QAction*>("actionSave")->isEnabled());
        QCOMPARE(mw.windowTitle(), data_file);
        QCOMPARE(mw.file_name(), data_file);
    }

    // Once the device has room again the same command writes the file.
    fail_file_writes_after(-1);
    run_writer(mw, command, path);
    QVERIFY(modal::wait_done());
    QVERIFY(file_bytes(path) != old);
    if (data)
        QVERIFY(!mw.findChild<QAction*>("actionSave")->isEnabled());
}

void TestSaveFile::name_without_extension_gets_the_filter_s_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");
    QTest::newRow("Save As, no extension") << "Save As" << "energy" << "energy.csv";
    QTest::newRow("Save As, own extension kept") << "Save As" << "energy.v2" << "energy.v2";
    QTest::newRow("Save As, .txt kept") << "Save As" << "energy.txt" << "energy.txt";
    QTest::newRow("Save Results, no extension") << "Save Results" << "report" << "report.txt";
    QTest::newRow("Save Results, .log kept") << "Save Results" << "report.log" << "report.log";
    QTest::newRow("truth table, no extension") << "truth table" << "table" << "table.csv";
    QTest::newRow("subset/superset, no extension")
        << "subset/superset" << "terms" << "terms.csv";
}

void TestSaveFile::name_without_extension_gets_the_filter_s() {
    QFETCH(QString, command);
    QFETCH(QString, typed);
    QFETCH(QString, written);
    QTemporaryDir dir;
    MainWindow mw;
    prepare(mw, dir.filePath("data.csv"));
    run_writer(mw, command, dir.filePath(typed));
    QVERIFY(modal::wait_done());
    QStringList files = QDir(dir.path()).entryList(QDir::Files);
    files.removeOne("data.csv");
    QCOMPARE(files, QStringList{written});
    if (command == "Save As")
        QCOMPARE(mw.windowTitle(), dir.filePath(written));
}

void TestSaveFile::saved_data_opens_again() {
    // Saved as "energy", the file opens again as energy.csv with the sheet
    // as it was saved.
    QTemporaryDir dir;
    MainWindow mw;
    prepare(mw, dir.filePath("data.csv"));
    const QString saved = sheet_text(sheet(mw));
    run_writer(mw, "Save As", dir.filePath("energy"));
    QVERIFY(modal::wait_done());
    MainWindow again;
    open_data(again, dir.filePath("energy.csv"));
    QCOMPARE(again.windowTitle(), dir.filePath("energy.csv"));
    QCOMPARE(sheet_text(sheet(again)), saved);
}

LUMBO_TEST_MAIN(TestSaveFile)
#include "tst_savefile.moc"
