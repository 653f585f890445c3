#pragma once

// The data sheet's column header: sorting by a click that waits to see
// whether the click is the start of a double-click (which renames the
// variable and must leave the row order alone), and column widths that fit
// the contents of a freshly opened sheet.

#include <QObject>
#include <QPoint>
#include <QTimer>

class QHeaderView;
class QTableWidget;

class HeaderClickSorter : public QObject {
    Q_OBJECT

public:
    // Takes over click sorting from the header of `table`. Install it after
    // any filter that handles double-clicks on the header, so that it sees
    // them first and passes them on.
    explicit HeaderClickSorter(QTableWidget* table);

    bool eventFilter(QObject* watched, QEvent* event) override;

    // The section a click sorts by (-1 beside every section or on the grip
    // between two sections, which resizes).
    int section_at(const QPoint& pos) const;

private slots:
    void sort_now();

private:
    QTableWidget* table;
    QHeaderView* header;
    QTimer pending;
    int pending_section = -1;
    int pressed_section = -1;
    QPoint pressed_at;
    bool after_double_click = false;
};

// Widens or narrows every column to its header and cells, none wider than a
// sensible maximum, so that names and labels show whole.
void fit_columns_to_contents(QTableWidget* table);
