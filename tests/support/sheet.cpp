/*
 * Test helpers over tables and files: a table rendered as text, a generated CSV of 0/1 columns, a
 * file's raw bytes, and a cell edited through its own editor with real key presses.
 */
#include "sheet.h"

#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QTableWidget>
#include <QTextStream>
#include <QtTest>

QString sheet_text(const QTableWidget* table) {
    QStringList lines;
    QStringList header;
    for (int c = 0; c < table->columnCount(); ++c) {
        const QTableWidgetItem* h = table->horizontalHeaderItem(c);
        // "<>" tells a missing header item apart from one whose text is empty.
        header << (h ? h->text() : QString("<>"));
    }
    lines << header.join('|');
    for (int r = 0; r < table->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < table->columnCount(); ++c) {
            const QTableWidgetItem* item = table->item(r, c);
            cells << (item ? item->text() : QString("<>"));
        }
        lines << cells.join('|');
    }
    return lines.join('\n');
}

QStringList write_wide_crisp_file(const QString& path, int variables, int rows) {
    QStringList names;
    for (int j = 1; j <= variables; ++j)
        names << QString("V%1").arg(j);
    QFile f(path);
    // The names come back even when the file cannot be created.
    if (!f.open(QIODevice::WriteOnly))
        return names;
    QTextStream out(&f);
    out << names.join(',') << "\n";
    for (int r = 0; r < rows; ++r) {
        QStringList cells;
        for (int j = 0; j < variables; ++j)
            cells << QString::number((r + j) % 2);
        out << cells.join(',') << "\n";
    }
    return names;
}

QByteArray file_bytes(const QString& path) {
    QFile f(path);
    // The marker makes a file that cannot be opened differ from an empty one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

void type_into_cell(QTableWidget* table, int row, int column, const QString& text) {
    table->setCurrentCell(row, column);
    table->edit(table->currentIndex());
    // The editor just opened; those closed before are hidden until deleted.
    // Guarded: committing the text may delete the editor at once.
    QPointer<QLineEdit> editor;
    // Of the visible line edits under the viewport, the last one found is taken.
    for (auto* e : table->viewport()->findChildren<QLineEdit*>())
        if (e->isVisible())
            editor = e;
    QVERIFY(editor);
    // Selecting all first makes the typed text replace the cell's old text rather than extend it.
    editor->selectAll();
    if (text.isEmpty())
        QTest::keyClick(editor, Qt::Key_Delete);
    else
        QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    // The delegate writes the text back once the event loop runs.
    QTRY_VERIFY(!editor || !editor->isVisible());
}
