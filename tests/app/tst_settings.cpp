// Choices kept in the settings outlive the window: a new start reads them.
// This program keeps its settings in a folder of its own, so that switching a
// report option here cannot reach the test programs that run beside it.
#include "app/mainwindow.h"
#include "app/settings.h"
#include "modal.h"

#include <QAction>
#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

class TestSettings : public QObject {
    Q_OBJECT

private slots:
    void extended_reports_are_kept();
};

void TestSettings::extended_reports_are_kept() {
    // Off by default.
    {
        MainWindow mw;
        QVERIFY(!mw.findChild<QAction*>("actionExtended_Reports")->isChecked());
        QVERIFY(!mw.extended_reports());
        mw.findChild<QAction*>("actionExtended_Reports")->trigger();
        QVERIFY(mw.extended_reports());
    }
    // In the file, as a new start reads it, and in the next window.
    app_settings().sync();
    QCOMPARE(QSettings("qca", "lumbo").value("extendedReports").toBool(), true);
    MainWindow next;
    QVERIFY(next.findChild<QAction*>("actionExtended_Reports")->isChecked());
    next.findChild<QAction*>("actionExtended_Reports")->trigger();
    app_settings().sync();
    QCOMPARE(QSettings("qca", "lumbo").value("extendedReports").toBool(), false);
    MainWindow last;
    QVERIFY(!last.findChild<QAction*>("actionExtended_Reports")->isChecked());
}

int main(int argc, char** argv) {
    prepare_test_application();
    QTemporaryDir settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    QApplication app(argc, argv);
    TestSettings test;
    const int status = QTest::qExec(&test, argc, argv);
    // The file really was in the folder of its own.
    if (!QFileInfo::exists(settings.filePath("qca/lumbo.conf"))) {
        std::fprintf(stderr, "the settings were not written to %s\n", qPrintable(settings.path()));
        return 1;
    }
    return status;
}

#include "tst_settings.moc"
