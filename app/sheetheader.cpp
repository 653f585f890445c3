#include "app/sheetheader.h"

#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QStyle>
#include <QTableWidget>

HeaderClickSorter::HeaderClickSorter(QTableWidget* table)
    : QObject(table), table(table), header(table->horizontalHeader()) {
    // The header sorts on the release of the first click of a double-click;
    // clicks are judged here instead, and a click sorts only once the time
    // for a second click has passed. The header keeps its sort indicator and
    // the table its sorting, so changing the indicator still sorts.
    header->setSectionsClickable(false);
    pending.setSingleShot(true);
    pending.setInterval(QApplication::doubleClickInterval());
    connect(&pending, &QTimer::timeout, this, &HeaderClickSorter::sort_now);
    header->viewport()->installEventFilter(this);
}

int HeaderClickSorter::section_at(const QPoint& pos) const {
    const int section = header->logicalIndexAt(pos.x());
    if (section < 0)
        return -1;
    const int grip = header->style()->pixelMetric(QStyle::PM_HeaderGripMargin, nullptr, header);
    const int left = header->sectionViewportPosition(section);
    const int right = left + header->sectionSize(section);
    const bool first = header->visualIndex(section) == 0;
    if ((!first && pos.x() < left + grip) || pos.x() > right - grip)
        return -1;
    return section;
}

bool HeaderClickSorter::eventFilter(QObject*, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        pressed_section = mouse->button() == Qt::LeftButton ? section_at(mouse->pos()) : -1;
        pressed_at = mouse->pos();
        // The release of a double-click can go astray while the rename dialog
        // is up; a new press starts afresh.
        after_double_click = false;
        break;
    }
    case QEvent::MouseButtonRelease: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const int section = pressed_section;
        pressed_section = -1;
        // The release that ends a double-click is no click of its own.
        if (after_double_click) {
            after_double_click = false;
            break;
        }
        // A drag moves or resizes a section and sorts nothing.
        const bool dragged = (mouse->pos() - pressed_at).manhattanLength() >=
                             QApplication::startDragDistance();
        if (mouse->button() != Qt::LeftButton || section < 0 || dragged ||
            section_at(mouse->pos()) != section)
            break;
        pending_section = section;
        pending.start();
        break;
    }
    case QEvent::MouseButtonDblClick:
        pending.stop();
        pending_section = -1;
        after_double_click = true;
        break;
    default:
        break;
    }
    return false;
}

void HeaderClickSorter::sort_now() {
    const int section = pending_section;
    pending_section = -1;
    if (section < 0 || section >= table->columnCount())
        return;
    // As the header would: a first click sorts ascending, the next one flips.
    const Qt::SortOrder order = header->sortIndicatorSection() == section &&
                                        header->sortIndicatorOrder() == Qt::AscendingOrder
                                    ? Qt::DescendingOrder
                                    : Qt::AscendingOrder;
    if (table->isSortingEnabled())
        header->setSortIndicator(section, order);
}

void fit_columns_to_contents(QTableWidget* table) {
    // Forty characters of the sheet's type: long labels show whole, a column
    // of long texts does not push the others out of sight.
    const int widest = table->fontMetrics().averageCharWidth() * 40;
    table->resizeColumnsToContents();
    for (int c = 0; c < table->columnCount(); ++c)
        if (table->columnWidth(c) > widest)
            table->setColumnWidth(c, widest);
}
