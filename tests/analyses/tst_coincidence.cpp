// Analyze > Set Coincidence as a user runs it: the sets chosen in the real
// dialog and the lines written to the results pane compared in full.
#include "analyses/coincidence.h"
#include "app/mainwindow.h"
#include "commands.h"
#include "modal.h"
#include "sheet.h"
#include "truthtable/truthtable.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtTest>

namespace {

QString pane(MainWindow& mw) {
    return mw.findChild<QPlainTextEdit*>("results")->toPlainText();
}

QStringList texts(QWidget* dialog, const char* list_name) {
    auto* list = dialog->findChild<QListWidget*>(list_name);
    QStringList result;
    for (int i = 0; i < list->count(); ++i)
        result << list->item(i)->text();
    return result;
}

bool enabled(QWidget* dialog, const char* name) {
    return dialog->findChild<QWidget*>(name)->isEnabled();
}

QPushButton* ok_button(QWidget* dialog) {
    return dialog->findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Ok);
}

// Makes the named variable current and presses Add, or Add Negated for "~".
void add(QWidget* dialog, const QString& name) {
    pick_variable(dialog, name, "add", "add_negated");
}

modal::Answer choose(const QStringList& sets) {
    return [=](QWidget* dialog) {
        QCOMPARE(dialog->windowTitle(), QString("Select Variables"));
        for (const QString& s : sets)
            add(dialog, s);
        modal::press_ok(dialog);
    };
}

void run(MainWindow& mw, const modal::Answer& answer) {
    modal::answer(answer);
    mw.findChild<QAction*>("actionSet_Coincidence")->trigger();
    QVERIFY(modal::wait_done());
}

} // namespace

class TestCoincidence : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { QCOMPARE(modal::unexpected(), QStringList()); }
    void lines_data();
    void lines();
    void a_set_and_its_negation();
    void dialog();
    void shared_name_is_refused();
    void too_many_sets();
};

// coincidence.csv: A = 1, .5, 0, .75; B = .5, 1, .75, .25;
// C = 0, .25, -, .5 (k3 missing); Z1 and Z2 are 0 throughout.
void TestCoincidence::lines_data() {
    QTest::addColumn<QStringList>("sets");
    QTest::addColumn<QString>("lines");
    // ~B = .5, 0, .25, .75. The triple and the pairs with C run over k1, k2
    // and k4; the pair A,~B over all four cases (k3 included: without it,
    // 1.25 / 2.25).
    QTest::newRow("three sets, longest group first")
        << QStringList{"A", "~B", "C"}
        << "coincidence(A,~B,C) = 0.222222\n" // .5 / 2.25
           "coincidence(A,~B) = 0.5\n"        // 1.25 / 2.5
           "coincidence(~B,C) = 0.333333\n"   // .5 / 1.5
           "coincidence(A,C) = 0.333333\n";   // .75 / 2.25
    QTest::newRow("chosen order") << QStringList{"B", "A"}
                                  << "coincidence(B,A) = 0.357143\n"; // 1.25 / 3.5
    QTest::newRow("one set writes no line") << QStringList{"A"} << QString();
    QTest::newRow("no membership at all") << QStringList{"Z1", "Z2"}
                                          << "coincidence(Z1,Z2) = nan\n";
}

void TestCoincidence::lines() {
    QFETCH(QStringList, sets);
    QFETCH(QString, lines);
    MainWindow mw;
    open_data(mw, fixture("coincidence.csv"));
    const TruthTable before = mw.get_truth_table();
    run(mw, choose(sets));
    QCOMPARE_TEXT(pane(mw), "File: " + mw.file_name() + "\n" + lines);
    // The main window's analysis table is not touched.
    QCOMPARE(mw.get_truth_table().column_names, before.column_names);
    QCOMPARE(mw.get_truth_table().condition_names, before.condition_names);
}

// The dialog offers each variable once; the computation itself keeps a
// variable and its negation two sets, each negated once.
void TestCoincidence::a_set_and_its_negation() {
    const std::vector<float> a{1, 0.5f, 0, 0.75f};
    // min(a, 1 - a) = 0, .5, 0, .25; max = 1, .5, 1, .75: .75 / 3.25.
    QCOMPARE(coincidence_lines({"A", "~A"}, {a, a}), QStringList{"coincidence(A,~A) = 0.230769"});
    QCOMPARE(coincidence_lines({"~A", "A", "~A"}, {a, a, a}),
             (QStringList{"coincidence(~A,A,~A) = 0.230769", "coincidence(~A,~A) = 1",
                          "coincidence(~A,A) = 0.230769", "coincidence(A,~A) = 0.230769"}));
    // A missing value leaves only the groups that hold its variable.
    const std::vector<float> c{0, 0.25f, 99, 0.5f};
    QCOMPARE(coincidence_lines({"A", "C"}, {a, c}), QStringList{"coincidence(A,C) = 0.333333"});
}

void TestCoincidence::dialog() {
    MainWindow mw;
    open_data(mw, fixture("coincidence.csv"));
    modal::answer([](QWidget* d) {
        const QStringList all{"A", "B", "C", "Z1", "Z2"};
        QCOMPARE(texts(d, "variables"), all);
        QVERIFY(!enabled(d, "add") && !enabled(d, "add_negated"));
        QVERIFY(!ok_button(d)->isEnabled());
        add(d, "~B");
        add(d, "A");
        QCOMPARE(texts(d, "added_variables"), (QStringList{"~B", "A"}));
        QCOMPARE(texts(d, "variables"), (QStringList{"C", "Z1", "Z2"}));
        QVERIFY(ok_button(d)->isEnabled());

        QPushButton* reset =
            d->findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Reset);
        QCOMPARE(reset->text(), QString("Reset"));
        reset->click();
        QCOMPARE(texts(d, "variables"), all);
        QCOMPARE(texts(d, "added_variables"), QStringList());
        QVERIFY(!ok_button(d)->isEnabled());
        modal::reject(d);
    });
    mw.findChild<QAction*>("actionSet_Coincidence")->trigger();
    QVERIFY(modal::wait_done());
    // Cancel writes nothing, not even the file line.
    QCOMPARE(pane(mw), QString());
}

void TestCoincidence::shared_name_is_refused() {
    MainWindow mw;
    open_data(mw, fixture("coincidence.csv"));
    mw.set_column_name(4, "A"); // Z1 now shares the name of A
    QStringList seen;
    modal::answer([&](QWidget* d) {
        add(d, "B");
        d->findChild<QListWidget*>("variables")->setCurrentRow(2); // the second "A"
        modal::click(d, "add_negated");
        QCOMPARE(texts(d, "added_variables"), (QStringList{"B", "~A"}));
        modal::answer(modal::note(&seen));
        modal::press_ok(d);
        QVERIFY(d->isVisible());
        modal::reject(d);
    });
    mw.findChild<QAction*>("actionSet_Coincidence")->trigger();
    QVERIFY(modal::wait_done());
    QCOMPARE(seen, QStringList{"Invalid Variable: More than one column is named \"A\". Rename one "
                               "of them (double-click its header) before choosing it."});
    QCOMPARE(pane(mw), QString());
}

void TestCoincidence::too_many_sets() {
    QTemporaryDir dir;
    const QString path = dir.filePath("wide.csv");
    const QStringList names = write_wide_crisp_file(path, 17);
    MainWindow mw;
    open_data(mw, path);
    QString text, title;
    modal::answer(choose(names));
    modal::answer(modal::press_button(QMessageBox::Ok, &text, &title));
    mw.findChild<QAction*>("actionSet_Coincidence")->trigger();
    QVERIFY(modal::wait_done());
    QCOMPARE(title, QString("Too Many Sets"));
    QCOMPARE(text, QString("Set coincidence can take at most 16 sets; 17 were chosen."));
    QCOMPARE(pane(mw), QString());
}

LUMBO_TEST_MAIN(TestCoincidence)
#include "tst_coincidence.moc"
