#include "sheet.h"

#include <QTableWidget>

QString sheet_text(const QTableWidget* table) {
    QStringList lines;
    QStringList header;
    for (int c = 0; c < table->columnCount(); ++c) {
        const QTableWidgetItem* h = table->horizontalHeaderItem(c);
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
