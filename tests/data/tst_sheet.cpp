#include "app/mainwindow.h"
#include "commands.h"
#include "data/datafile.h"
#include "data/sheet.h"
#include "modal.h"
#include "truthtable/stringdata.h"

#include <QFile>
#include <QtTest>
#include <cmath>
#include <cstring>
#include <memory>
#include <random>

// The sheet in memory that a run without a window reads into, against the
// desktop's sheet after File > Open: the same names, cells and column values,
// and the same cases left out once some are deselected.
class TestSheet : public QObject {
    Q_OBJECT
private slots:
    void same_as_the_desktop_data();
    void same_as_the_desktop();
    void edits();
    void kept_values_are_the_texts_values();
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

// A view of a sheet that keeps no values, so that sheet_column() reads the
// cell texts themselves.
class TextsOnly : public Sheet {
public:
    explicit TextsOnly(Sheet& inner) : inner(inner) {}
    int row_count() const override { return inner.row_count(); }
    int column_count() const override { return inner.column_count(); }
    QString column_name(int column) const override { return inner.column_name(column); }
    QString cell(int row, int column) const override { return inner.cell(row, column); }
    bool is_selected(int row) const override { return inner.is_selected(row); }
    void set_cell(int row, int column, const QString& text) override {
        inner.set_cell(row, column, text);
    }
    void set_selected(int row, bool on) override { inner.set_selected(row, on); }
    void set_column_name(int column, const QString& name) override {
        inner.set_column_name(column, name);
    }
    void add_column(const QString& name) override { inner.add_column(name); }
    void remove_column(int column) override { inner.remove_column(column); }
    void add_rows(int count) override { inner.add_rows(count); }
    void remove_row(int row) override { inner.remove_row(row); }
    void load(const std::vector<QString>& names,
              const std::vector<std::vector<QString>>& rows) override {
        inner.load(names, rows);
    }

private:
    Sheet& inner;
};

// Cell texts of every kind a data file or an edit puts into a cell: numbers
// in many forms, the same ones again and again, missing values and text.
QString random_cell(std::mt19937& rng) {
    static const char* const odd[] = {"",     "-",    "x",     "n/a",  "nan",   "inf",  "-inf",
                                      "1e300", "1e30", "-1e39", "3.4e38", " 0.5", "0,75", "+1",
                                      "-0",   "5.",   ".5",    "007",  "0.50",  "1e-50", "99",
                                      "0x10", "1 2",  "2485470590312810"};
    switch (rng() % 4) {
    case 0:
        return QString::fromLatin1(odd[rng() % (sizeof odd / sizeof odd[0])]);
    case 1:
        return QString::number((rng() % 10001) / 10000.0, 'f', 4);
    case 2:
        return QString::number((rng() % 21) / 20.0);
    default: {
        const double scale = std::pow(10.0, static_cast<int>(rng() % 13) - 6);
        return QString::number((static_cast<double>(rng()) / rng.max() - 0.3) * scale, 'g',
                               1 + static_cast<int>(rng() % 17));
    }
    }
}

} // namespace

// The values the sheet in memory keeps beside its texts are what reading the
// texts gives, after loading and after every kind of edit.
void TestSheet::kept_values_are_the_texts_values() {
    std::mt19937 rng(1213);
    for (int round = 0; round < 40; ++round) {
        MemorySheet memory;
        TextsOnly texts(memory);
        const int columns = 1 + static_cast<int>(rng() % 5);
        // The first rounds hold columns of texts that seldom repeat, such as
        // case names, long enough that the sheet stops looking them up.
        const bool long_columns = round < 2;
        const int rows = long_columns ? 3000 : static_cast<int>(rng() % 60);
        std::vector<QString> names;
        for (int c = 0; c < columns; ++c)
            names.push_back(QString("v%1").arg(c));
        std::vector<std::vector<QString>> cells(static_cast<std::size_t>(rows));
        for (auto& row : cells) {
            const int fields = static_cast<int>(rng() % static_cast<unsigned>(columns + 2));
            for (int f = 0; f < fields; ++f)
                row.push_back(long_columns && rng() % 4 != 0 ? QString::number(rng() % 100000 / 7.0)
                                                            : random_cell(rng));
        }
        memory.load(names, cells);
        for (int edit = 0; edit < 20; ++edit) {
            const int kind = static_cast<int>(rng() % 6);
            if (kind == 0 && memory.row_count() > 0 && memory.column_count() > 0)
                memory.set_cell(static_cast<int>(rng() % static_cast<unsigned>(memory.row_count())),
                                static_cast<int>(rng() % static_cast<unsigned>(memory.column_count())),
                                random_cell(rng));
            else if (kind == 1)
                memory.add_rows(1 + static_cast<int>(rng() % 3));
            else if (kind == 2 && memory.row_count() > 0)
                memory.remove_row(static_cast<int>(rng() % static_cast<unsigned>(memory.row_count())));
            else if (kind == 3)
                memory.add_column(QString("w%1").arg(edit));
            else if (kind == 4 && memory.column_count() > 1)
                memory.remove_column(
                    static_cast<int>(rng() % static_cast<unsigned>(memory.column_count())));
            else if (kind == 5 && memory.row_count() > 0)
                memory.set_selected(static_cast<int>(rng() % static_cast<unsigned>(memory.row_count())),
                                    rng() % 2 == 0);
            for (int c = 0; c < memory.column_count(); ++c) {
                const std::string name = memory.column_name(c).toStdString();
                const std::vector<float> kept = sheet_column(memory, name);
                const std::vector<float> read = sheet_column(texts, name);
                QCOMPARE(kept.size(), read.size());
                QVERIFY(std::memcmp(kept.data(), read.data(), kept.size() * sizeof(float)) == 0);
                const std::vector<float> negated = sheet_column(memory, "~" + name);
                const std::vector<float> read_negated = sheet_column(texts, "~" + name);
                QVERIFY(std::memcmp(negated.data(), read_negated.data(),
                                    negated.size() * sizeof(float)) == 0);
            }
        }
    }
}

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
