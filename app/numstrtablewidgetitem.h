#pragma once

#include <QTableWidgetItem>

// Cell type of the data sheet and the result grids: numeric text is shown
// re-formatted with six significant digits and right-aligned, and columns
// sort numerically with missing cells ("-") last.
class NumStrTableWidgetItem : public QTableWidgetItem {
public:
    explicit NumStrTableWidgetItem(double value);
    explicit NumStrTableWidgetItem(const QString& text);

    bool operator<(const QTableWidgetItem& other) const override;
};
