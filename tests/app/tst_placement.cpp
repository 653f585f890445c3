// Windows and dialogs that commands open are placed over the main window,
// with their whole frame on its screen.
#include "app/mainwindow.h"
#include "app/placement.h"
#include "commands.h"
#include "modal.h"

#include <QAction>
#include <QScreen>
#include <QtTest>

namespace {

QString where(const QRect& r) {
    return QString("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// "inside" when the frame lies on the screen's free area, and "centred" when
// its centre is the owner's (to the pixel) unless the screen's edge moved it.
QString placement(const QRect& frame, const QRect& owner, const QRect& available) {
    QString text = available.contains(frame) ? "inside" : "outside " + where(frame);
    QRect centred = frame;
    centred.moveCenter(owner.center());
    if (available.contains(centred))
        text += (frame.center() - owner.center()).manhattanLength() <= 1
                    ? " centred"
                    : " off centre " + where(frame);
    return text;
}

} // namespace

class TestPlacement : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { QCOMPARE(modal::unexpected(), QStringList()); }
    void placed_over_the_main_window_data();
    void placed_over_the_main_window();
    void window_larger_than_the_screen();
};

void TestPlacement::placed_over_the_main_window_data() {
    QTest::addColumn<QRect>("main");
    QTest::addColumn<QString>("expected");
    QTest::newRow("maximised") << QRect() << "inside centred";
    QTest::newRow("left") << QRect(20, 40, 900, 700) << "inside centred";
    QTest::newRow("bottom right corner") << QRect(1100, 700, 480, 280) << "inside";
    QTest::newRow("top left corner") << QRect(0, 0, 300, 200) << "inside";
}

void TestPlacement::placed_over_the_main_window() {
    QFETCH(QRect, main);
    QFETCH(QString, expected);
    MainWindow mw;
    if (main.isValid()) {
        mw.showNormal();
        mw.setGeometry(main);
    }
    QVERIFY(QTest::qWaitForWindowExposed(&mw));
    open_data(mw, fixture("truthtable.csv"));
    const QRect available = mw.screen()->availableGeometry();
    const auto check = [&](const char* what, const QRect& frame) {
        QString seen = placement(frame, mw.frameGeometry(), available);
        if (!seen.startsWith(expected))
            QFAIL(qPrintable(QString("%1: %2 over %3").arg(what, seen, where(mw.frameGeometry()))));
    };

    run_truth_table(mw, select_variables("Y", {"A", "B"}));
    TruthTableWindow& tt = mw.get_truth_table_window();
    QVERIFY(tt.isVisible());
    check("truth table window", tt.frameGeometry());

    modal::answer([&](QWidget* d) {
        check("XY plot", d->frameGeometry());
        modal::reject(d);
    });
    mw.findChild<QAction*>("actionXY_Plot")->trigger();
    QVERIFY(modal::wait_done());

    modal::answer(select_variables("Y", {"A", "B"}));
    mw.findChild<QAction*>("actionSubset_Superset_Analysis")->trigger();
    QVERIFY(modal::wait_done());
    QVERIFY(mw.get_sub_super_window().isVisible());
    check("subset/superset window", mw.get_sub_super_window().frameGeometry());
}

void TestPlacement::window_larger_than_the_screen() {
    MainWindow mw;
    QVERIFY(QTest::qWaitForWindowExposed(&mw));
    const QRect available = mw.screen()->availableGeometry();
    QWidget window;
    window.resize(available.width() + 300, available.height() + 200);
    place_over(&window, &mw);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Shrunk to the screen (give or take the pixel of a border the window
    // system may add), its title bar at the top.
    const QRect frame = window.frameGeometry();
    QVERIFY2(frame.width() <= available.width() + 2 && frame.height() <= available.height() + 2,
             qPrintable(where(frame)));
    QCOMPARE(frame.top(), available.top());
    QVERIFY(frame.left() >= available.left());
}

LUMBO_TEST_MAIN(TestPlacement)
#include "tst_placement.moc"
