#include "app/mainwindow.h"
#include "commands.h"
#include "data/datafile.h"
#include "data/sheet.h"
#include "modal.h"
#include "truthtable/stringdata.h"

#include <QFile>
#include <QtTest>
#include <memory>

// The sheet in memory that a run without a window reads into, against the
// desktop's sheet after File > Open: the same names, cells and column values,
// and the same cases left out once some are deselected.
class TestSheet : public QObject {
    Q_OBJECT
private slots:
    void same_as_the_desktop_data();
    void same_as_the_desktop();
    void edits();
};

namespace {

// Everything the column accessors give for a sheet, as text: names, cells,
// whether each column is numeric, each column's values and negated values,
// and the case labels of each column.
QString accessors_text(const Sheet& sheet) {
    QString text;
    for (int c = 0; c < sheet.column_count(); ++c) {
        const QString name = sheet.column_name(c);
        text += name + (sheet_column_numeric(sheet, c) ? " numeric:" : " text:");
        for (int r = 0; r < sheet.row_count(); ++r)
            text += " [" + sheet.cell(r, c) + "]";
        text += "\n values:";
        for (float v : sheet_column(sheet, name.toStdString()))
            text += " " + QString::number(static_cast<double>(v), 'g', 9);
        text += "\n negated:";
        for (float v : sheet_column(sheet, "~" + name.toStdString()))
            text += " " + QString::number(static_cast<double>(v), 'g', 9);
        std::unique_ptr<StringData> labels(sheet_case_labels(sheet, name));
        text += "\n labels:";
        for (const std::string& label : labels->lists[0])
            text += " <" + QString::fromStdString(label) + ">";
        text += "\n";
    }
    return text;
}

} // namespace

void TestSheet::same_as_the_desktop_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QList<int>>("deselected");
    QTest::newRow("crisp, all selected") << "crisp.csv" << QList<int>{};
    QTest::newRow("fuzzy, two cases out") << "fuzzy.csv" << QList<int>{0, 2};
    // Short lines: a deselected case stays out of every column, also of
    // those where its line held no field.
    QTest::newRow("short lines, short cases out") << "short.csv" << QList<int>{1, 2};
    QTest::newRow("decimal commas") << "decimal.CSV" << QList<int>{0};
    QTest::newRow("quoted fields") << "quoted.csv" << QList<int>{0};
    QTest::newRow("tab separated") << "basic.dat" << QList<int>{};
}

void TestSheet::same_as_the_desktop() {
    QFETCH(QString, file);
    QFETCH(QList<int>, deselected);
    const QString path = fixture(file);

    MainWindow mw;
    open_data(mw, path);
    MemorySheet memory;
    QFile data(path);
    QVERIFY(data.open(QIODevice::ReadOnly));
    DataFile reader(&data, &memory);
    QVERIFY(reader.read(path));

    for (int row : deselected) {
        mw.data_sheet().set_selected(row, false);
        memory.set_selected(row, false);
    }
    const QString desktop = accessors_text(mw.data_sheet());
    QCOMPARE(accessors_text(memory), desktop);
    // The main window's own accessors agree with its sheet's.
    for (int c = 0; c < memory.column_count(); ++c) {
        const std::string name = memory.column_name(c).toStdString();
        QCOMPARE(mw.get_column(name), sheet_column(memory, name));
    }
    QVERIFY(modal::unexpected().isEmpty());
}

void TestSheet::edits() {
    // The same edits on both sheets leave the same sheet.
    MainWindow mw;
    MemorySheet memory;
    for (Sheet* sheet : {static_cast<Sheet*>(&mw.data_sheet()), static_cast<Sheet*>(&memory)}) {
        sheet->load({"a", "b"}, {{"1", "0.50"}, {"2"}, {"x", "3", "dropped"}});
        sheet->add_column("c");
        sheet->add_rows(2);
        sheet->set_cell(4, 2, "0.25");
        sheet->set_cell(1, 1, "7");
        sheet->set_column_name(0, "first");
        sheet->remove_row(3);
        sheet->set_selected(2, false);
        sheet->remove_column(1);
    }
    QCOMPARE(memory.row_count(), 4);
    QCOMPARE(memory.column_count(), 2);
    QCOMPARE(accessors_text(mw.data_sheet()), accessors_text(memory));
    QCOMPARE(accessors_text(memory),
             QString("first numeric: [1] [2] [x] []\n values: 1 2 99\n negated: 0 -1 99\n"
                     " labels: <1> <2> <>\n"
                     "c numeric: [] [] [] [0.25]\n values: 99 99 0.25\n negated: 99 99 0.75\n"
                     " labels: <> <> <0.25>\n"));
}

LUMBO_TEST_MAIN(TestSheet)
#include "tst_sheet.moc"
