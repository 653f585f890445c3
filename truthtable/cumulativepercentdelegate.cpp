/*
 * Draws the truth table grid's number cells with a running percentage of cases when the grid is
 * sorted by that column in descending order, and otherwise leaves them to the default delegate.
 * The constructor connects the model's data, layout, reset and row and column signals to
 * invalidate, which only marks the cached shares stale. display_text rebuilds the shares from the
 * whole column the next time a percentage cell is painted or measured. paint and sizeHint both go
 * through display_text, so a cell is sized for the same text it is drawn with. cumulative_shares
 * and with_percent hold the arithmetic.
 */
#include "truthtable/cumulativepercentdelegate.h"

#include "truthtable/truthtablewindow.h"

#include <QApplication>
#include <QHeaderView>
#include <QTableView>

// The view must already have its model: the connections go to the model it holds now, not to one
// set later.
CumulativePercentDelegate::CumulativePercentDelegate(QTableView* view)
    : QStyledItemDelegate(view), view(view) {
    QAbstractItemModel* model = view->model();
    connect(model, &QAbstractItemModel::dataChanged, this, &CumulativePercentDelegate::invalidate);
    connect(model, &QAbstractItemModel::layoutChanged, this,
            &CumulativePercentDelegate::invalidate);
    connect(model, &QAbstractItemModel::modelReset, this, &CumulativePercentDelegate::invalidate);
    connect(model, &QAbstractItemModel::rowsInserted, this, &CumulativePercentDelegate::invalidate);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &CumulativePercentDelegate::invalidate);
    connect(model, &QAbstractItemModel::rowsMoved, this, &CumulativePercentDelegate::invalidate);
    connect(model, &QAbstractItemModel::columnsInserted, this,
            &CumulativePercentDelegate::invalidate);
    connect(model, &QAbstractItemModel::columnsRemoved, this,
            &CumulativePercentDelegate::invalidate);
}

// Only marks the cache, so an edit does not rescan the column when no percentage is shown.
void CumulativePercentDelegate::invalidate() {
    stale = true;
}

std::vector<double>
CumulativePercentDelegate::cumulative_shares(const std::vector<long long>& numbers) {
    // The total is summed first so each share divides by the whole column: numbers {3, 1} give
    // total 4 and shares {0.75, 1.0}.
    long long total = 0;
    for (long long n : numbers)
        total += n;
    std::vector<double> result;
    // A zero total gives an empty vector instead of dividing by zero.
    if (total == 0)
        return result;
    // Each row's share is added on its own, in row order.
    result.reserve(numbers.size());
    double cum = 0;
    for (long long n : numbers) {
        // Each quotient is rounded before it is added, so the last entry may differ slightly from
        // 1.0.
        cum += static_cast<double>(n) / static_cast<double>(total);
        result.push_back(cum);
    }
    return result;
}

QString CumulativePercentDelegate::with_percent(const QString& text, double share) {
    // Rounds to the nearest tenth of a percent, then drops the tenth: a share of 0.4567 gives
    // 456.7 + 0.5 = 457.2, cast to 457, divided by 10 gives 45.
    const long long percent = static_cast<long long>(share * 1000 + 0.5) / 10;
    return text + "     (" + QString::number(percent) + "%)";
}

// True only for the number column while the view can sort and its sort indicator is on that
// column, descending.
bool CumulativePercentDelegate::shows_percent(const QModelIndex& index) const {
    const int column = TruthTableWindow::number_column;
    const QHeaderView* header = view->horizontalHeader();
    return index.column() == column && view->isSortingEnabled() &&
           header->sortIndicatorSection() == column &&
           header->sortIndicatorOrder() == Qt::DescendingOrder;
}

QString CumulativePercentDelegate::display_text(const QModelIndex& index) const {
    const QString text = index.data().toString();
    if (!shows_percent(index))
        return text;
    // Rows are read and indexed by model row, the same numbering that index.row() uses below.
    if (stale) {
        const QAbstractItemModel* model = index.model();
        const int column = TruthTableWindow::number_column;
        std::vector<long long> numbers(static_cast<std::size_t>(model->rowCount()));
        // Each cell's text is parsed as a double and truncated; a text that does not parse counts
        // as 0.
        for (int r = 0; r < model->rowCount(); ++r)
            numbers[static_cast<std::size_t>(r)] =
                static_cast<long long>(model->index(r, column).data().toString().toDouble());
        shares = cumulative_shares(numbers);
        stale = false;
    }
    // With no cases in the whole grid there is no percentage to show.
    if (shares.empty())
        return text;
    return with_percent(text, shares[static_cast<std::size_t>(index.row())]);
}

void CumulativePercentDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                      const QModelIndex& index) const {
    if (!shows_percent(index)) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // Drawn as the default delegate would, with the longer text.
    QStyleOptionViewItem opt = option;
    // initStyleOption fills in the font, palette and original text, and the text is then replaced.
    initStyleOption(&opt, index);
    opt.text = display_text(index);
    const QWidget* widget = option.widget;
    // Falls back to the application style when the option carries no widget.
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
}

QSize CumulativePercentDelegate::sizeHint(const QStyleOptionViewItem& option,
                                          const QModelIndex& index) const {
    if (!shows_percent(index))
        return QStyledItemDelegate::sizeHint(option, index);
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    opt.text = display_text(index);
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    // Measured with the text that paint draws, so the column can widen to fit the percentage.
    return style->sizeFromContents(QStyle::CT_ItemViewItem, &opt, QSize(), widget);
}
