#pragma once

#include <QStyledItemDelegate>
#include <vector>

class QTableView;

// Paints the "number" cells of the truth table grid, while the grid is sorted
// by "number" in descending order, with the cumulative percentage of cases
// down to that row appended, e.g. "12     (45%)". Only the painted text
// changes: the cell's value, sorting and the saved file are untouched.
class CumulativePercentDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    // Watches the view's model: the running shares are kept between paints
    // and recomputed after any change to the grid.
    explicit CumulativePercentDelegate(QTableView* view);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    // Room for the painted text, the percentage included.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The text painted for a cell of the view.
    QString display_text(const QModelIndex& index) const;

    // Cumulative shares of a list of numbers in order: entry r is the sum of
    // numbers[0..r], each divided by their total. Empty when the total is 0.
    static std::vector<double> cumulative_shares(const std::vector<long long>& numbers);
    // "12" and a share of 0.45 give "12     (45%)".
    static QString with_percent(const QString& text, double share);

public slots:
    void invalidate();

private:
    bool shows_percent(const QModelIndex& index) const;

    QTableView* view;
    mutable bool stale = true;
    mutable std::vector<double> shares;
};
