// The Specify Analysis dialog: which kinds of truth table rows go to the
// rows to minimise, the constraints and the don't cares.
#include "dialogs/analysisdialog.h"
#include "modal.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

// Drives AnalysisDialog on its own, without a main window: its wording, the radio groups that
// allow one choice per row, and the three code strings it holds once accepted.
class TestAnalysisDialog : public QObject {
    Q_OBJECT
private slots:
    void form();
    void codes_data();
    void codes();
};

void TestAnalysisDialog::form() {
    AnalysisDialog dialog;
    QCOMPARE(dialog.windowTitle(), QString("Specify Analysis"));
    QCOMPARE(dialog.findChild<QLabel*>("label")->text(),
             QString("Select the Configurations to Minimize, those to use as Constrains on the "
                     "Solution (the solution will not imply these configurations), and those to "
                     "use as Don't Cares (none are required)."));
    QStringList rows;
    for (const char* name : {"positive_label", "negative_label", "dc_label", "remainder_label"})
        rows << dialog.findChild<QLabel*>(name)->text();
    QCOMPARE(rows, (QStringList{"Positive Cases (1)", "Negative Cases (0)", "Don't Care Cases (-)",
                                "Remainders"}));
    // One exclusive choice per row.
    dialog.findChild<QRadioButton*>("negative_dc")->click();
    // Clicking negative_true after negative_dc leaves only negative_true checked in that row,
    // while positive_true, the untouched default of another row, stays checked.
    dialog.findChild<QRadioButton*>("negative_true")->click();
    QVERIFY(!dialog.findChild<QRadioButton*>("negative_dc")->isChecked());
    QVERIFY(!dialog.findChild<QRadioButton*>("negative_false")->isChecked());
    QVERIFY(dialog.findChild<QRadioButton*>("positive_true")->isChecked());
}

// Each row kind has a code letter (1 positive, 0 negative, - don't care, L remainders), and each
// letter lands in exactly one of the three strings, always in the order 1, 0, -, L. By default
// only the positive rows are minimised and everything else counts as false.
void TestAnalysisDialog::codes_data() {
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QString>("minimise");
    QTest::addColumn<QString>("as_false");
    QTest::addColumn<QString>("dont_care");
    QTest::newRow("defaults") << QStringList() << "1"
                              << "0-L"
                              << "";
    QTest::newRow("remainders as don't cares") << QStringList{"remainder_dc"} << "1"
                                               << "0-"
                                               << "L";
    QTest::newRow("everything true")
        << QStringList{"negative_true", "dc_true", "remainder_true"} << "10-L"
        << ""
        << "";
    // Here positive and negative rows both go to don't care, which gives "10" there; the don't
    // care rows are minimised and remainders stay false.
    QTest::newRow("mixed") << QStringList{"positive_dc", "dc_true", "negative_dc"} << "-"
                           << "L"
                           << "10";
}

void TestAnalysisDialog::codes() {
    QFETCH(QStringList, clicks);
    QFETCH(QString, minimise);
    QFETCH(QString, as_false);
    QFETCH(QString, dont_care);
    AnalysisDialog dialog;
    for (const QString& name : clicks)
        dialog.findChild<QRadioButton*>(name)->click();
    // The three public strings are compared only after OK has accepted the dialog.
    dialog.findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Ok)->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(QString::fromStdString(dialog.codes_to_minimise), minimise);
    QCOMPARE(QString::fromStdString(dialog.codes_as_false), as_false);
    QCOMPARE(QString::fromStdString(dialog.codes_dont_care), dont_care);
}

LUMBO_TEST_MAIN(TestAnalysisDialog)
#include "tst_analysisdialog.moc"
