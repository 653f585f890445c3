#include "app/numstrtablewidgetitem.h"

NumStrTableWidgetItem::NumStrTableWidgetItem(double value)
    : QTableWidgetItem(QString::number(value, 'g', 6)) {
    setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

NumStrTableWidgetItem::NumStrTableWidgetItem(const QString& text) {
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (ok) {
        setText(QString::number(value, 'g', 6));
        setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    } else {
        setText(text);
    }
}

bool NumStrTableWidgetItem::operator<(const QTableWidgetItem& other) const {
    const QString mine = text();
    if (mine == QLatin1String("-"))
        return false;
    const QString theirs = other.text();
    if (theirs == QLatin1String("-"))
        return true;
    return mine.toDouble() < theirs.toDouble();
}
