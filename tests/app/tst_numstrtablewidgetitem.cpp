// The data cell type: numbers shown in their shortest exact text, other text
// kept as typed.
#include "app/numstrtablewidgetitem.h"
#include "modal.h"

#include <QApplication>
#include <QtTest>
#include <cmath>
#include <random>

class TestNumStrTableWidgetItem : public QObject {
    Q_OBJECT
private slots:
    void from_text_data();
    void from_text();
    void shortest_text_reads_back_exactly();
    void from_double_keeps_six_digits();
};

// Each row gives the typed text, the text the cell then shows, and whether the cell takes it as a
// number. Trailing zeros go ("3.50" shows "3.5"), a million shows as "1e+06" while "1000001" keeps
// all seven digits, and a decimal comma, "nan", "inf" and "1e999" stay text as typed.
void TestNumStrTableWidgetItem::from_text_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("number");
    QTest::newRow("trailing zero") << "3.50" << "3.5" << true;
    QTest::newRow("seven digits") << "1000001" << "1000001" << true;
    QTest::newRow("eight digits") << "31234567" << "31234567" << true;
    QTest::newRow("a million") << "1000000" << "1e+06" << true;
    QTest::newRow("six digits") << "0.333333" << "0.333333" << true;
    QTest::newRow("seventeen digits") << "0.30000000000000004" << "0.30000000000000004" << true;
    QTest::newRow("small with many digits") << "0.000012345678" << "1.2345678e-05" << true;
    QTest::newRow("negative exponent") << "-2.5E-12" << "-2.5e-12" << true;
    QTest::newRow("padded") << " 0.5 " << "0.5" << true;
    QTest::newRow("label") << "New York" << "New York" << false;
    QTest::newRow("decimal comma") << "0,75" << "0,75" << false;
    QTest::newRow("missing") << "-" << "-" << false;
    QTest::newRow("empty") << "" << "" << false;
    QTest::newRow("nan") << "nan" << "nan" << false;
    QTest::newRow("infinity") << "inf" << "inf" << false;
    QTest::newRow("beyond the double range") << "1e999" << "1e999" << false;
}

// Each row builds one cell, and its shown text, the verdict of to_number on the raw text and right
// alignment must all agree, so only number cells are right aligned.
void TestNumStrTableWidgetItem::from_text() {
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QFETCH(bool, number);
    const NumStrTableWidgetItem cell(text);
    QCOMPARE(cell.text(), shown);
    QCOMPARE(NumStrTableWidgetItem::to_number(text), number);
    QCOMPARE(cell.textAlignment() == (Qt::AlignRight | Qt::AlignVCenter), number);
}

// Values are plus or minus 10 raised to a uniform exponent in [-40, 40), the sign taken from one
// draw's parity, with a fixed seed so every run checks the same 20000 values.
void TestNumStrTableWidgetItem::shortest_text_reads_back_exactly() {
    std::mt19937_64 rng(11);
    std::uniform_real_distribution<double> exponent(-40, 40);
    for (int i = 0; i < 20000; ++i) {
        const double v = (rng() % 2 ? -1 : 1) * std::pow(10.0, exponent(rng));
        const QString text = NumStrTableWidgetItem::number_text(v);
        QCOMPARE(text.toDouble(), v);
        // Never longer than it needs to be: no shorter 'g' text reads back.
        if (text.length() > QString::number(v, 'g', 6).length()) {
            bool shorter_reads_back = false;
            for (int p = 6; p < 17 && !shorter_reads_back; ++p) {
                const QString candidate = QString::number(v, 'g', p);
                if (candidate.length() < text.length() && candidate.toDouble() == v)
                    shorter_reads_back = true;
            }
            QVERIFY2(!shorter_reads_back, qPrintable(text));
        }
    }
}

// Unlike the text constructor, a cell built from a double rounds to six significant digits, so
// 1000001.0 shows "1e+06" though typed "1000001" stays whole.
void TestNumStrTableWidgetItem::from_double_keeps_six_digits() {
    // Result grids show figures as the reports do.
    QCOMPARE(NumStrTableWidgetItem(1.0 / 3).text(), QString("0.333333"));
    QCOMPARE(NumStrTableWidgetItem(1000001.0).text(), QString("1e+06"));
}

LUMBO_TEST_MAIN(TestNumStrTableWidgetItem)
#include "tst_numstrtablewidgetitem.moc"
