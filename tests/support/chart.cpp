/*
 * Reads and clicks the Prime Implicant Chart through its table's model and view, as a test sees
 * it. Model row i is prime i. Column 0 holds the prime's name and check state. Columns 1 onward
 * are chart columns, whose background brush and UserRole integer describe coverage and checked
 * counts. Every helper looks up "tableWidget" again, so it works on whichever dialog is passed.
 */
#include "chart.h"

#include <QAbstractItemModel>
#include <QBrush>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QtTest>

namespace chart {

QTableView* table(QWidget* dialog) {
    return dialog->findChild<QTableView*>("tableWidget");
}

int primes(QWidget* dialog) {
    return table(dialog)->model()->rowCount();
}

QString name(QWidget* dialog, int prime) {
    const QAbstractItemModel* m = table(dialog)->model();
    return m->data(m->index(prime, 0)).toString();
}

bool checked(QWidget* dialog, int prime) {
    const QAbstractItemModel* m = table(dialog)->model();
    // The check state comes back as an int and is compared with Qt::Checked, so a partly checked
    // state counts as unchecked.
    return m->data(m->index(prime, 0), Qt::CheckStateRole).toInt() == Qt::Checked;
}

void click(QWidget* dialog, int prime) {
    QTableView* view = table(dialog);
    const QModelIndex index = view->model()->index(prime, 0);
    // Scrolling first makes visualRect describe the row where it is now drawn in the viewport.
    view->scrollTo(index);
    QStyleOptionViewItem option;
    option.initFrom(view->viewport());
    option.rect = view->visualRect(index);
    // The option describes an item with a check indicator and text, so the style places the
    // indicator rectangle as for such an item. Its centre is where the click lands.
    option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
    option.text = name(dialog, prime);
    const QRect indicator =
        view->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, view);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, indicator.center());
}

void check(QWidget* dialog, const QStringList& names) {
    // primes() is read again on each pass. Each row whose name is listed gets one click, and
    // listed names the table lacks are ignored.
    for (int i = 0; i < primes(dialog); ++i)
        if (names.contains(name(dialog, i)))
            click(dialog, i);
}

QString colours(QWidget* dialog, int prime) {
    QString s;
    const QAbstractItemModel* m = table(dialog)->model();
    // Column 0 is skipped. A row whose cells are red, plain and gray gives "R.G".
    for (int j = 1; j < m->columnCount(); ++j) {
        const QVariant v = m->data(m->index(prime, j), Qt::BackgroundRole);
        const QBrush b = v.value<QBrush>();
        // A cell with no background gives an invalid variant and a NoBrush brush, both shown as
        // '.'. Any other colour or pattern gives '?'.
        if (!v.isValid() || b.style() == Qt::NoBrush)
            s += '.';
        else if (b.style() == Qt::SolidPattern && b.color() == QColor(Qt::red))
            s += 'R';
        else if (b.style() == Qt::SolidPattern && b.color() == QColor(Qt::gray))
            s += 'G';
        else
            s += '?';
    }
    return s;
}

QStringList coverage(QWidget* dialog) {
    QStringList list;
    for (int p = 0; p < primes(dialog); ++p) {
        QString row = colours(dialog, p);
        for (QChar& c : row)
            c = c == QLatin1Char('.') ? QLatin1Char('0') : QLatin1Char('1');
        list << row;
    }
    return list;
}

QList<int> counts(QWidget* dialog, int prime) {
    QList<int> list;
    const QAbstractItemModel* m = table(dialog)->model();
    for (int j = 1; j < m->columnCount(); ++j)
        list << m->data(m->index(prime, j), Qt::UserRole).toInt();
    return list;
}

} // namespace chart
