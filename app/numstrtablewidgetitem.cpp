/*
 * Cells of the data sheet and result grids: numeric text is right-aligned and sorting compares
 * values, while the static helpers forward to the shared cell-text functions.
 */
#include "app/numstrtablewidgetitem.h"

#include "data/celltext.h"

NumStrTableWidgetItem::NumStrTableWidgetItem(double value)
    : QTableWidgetItem(QString::number(value, 'g', 6)) {
    setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

NumStrTableWidgetItem::NumStrTableWidgetItem(const QString& text)
    : QTableWidgetItem(shown_cell_text(text)) {
    if (text_to_number(text))
        setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

bool NumStrTableWidgetItem::to_number(const QString& text, double* value) {
    return text_to_number(text, value);
}

bool NumStrTableWidgetItem::to_value(const QString& text, float* value) {
    return text_to_value(text, value);
}

QString NumStrTableWidgetItem::number_text(double value) { return ::number_text(value); }

bool NumStrTableWidgetItem::operator<(const QTableWidgetItem& other) const {
    const QString mine = text();
    // A missing cell "-" never sorts before another, and every other cell sorts before it, so
    // missing cells gather last in ascending order.
    if (mine == QLatin1String("-"))
        return false;
    const QString theirs = other.text();
    if (theirs == QLatin1String("-"))
        return true;
    return mine.toDouble() < theirs.toDouble();
}
