#include "output/reportscroll.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>

ReportScroll::ReportScroll(QPlainTextEdit* pane) : QObject(pane), pane(pane) {
    setObjectName("reportScroll");
}

void ReportScroll::report_starts(QPlainTextEdit* pane) {
    auto* scroll = pane->findChild<ReportScroll*>("reportScroll", Qt::FindDirectChildrenOnly);
    if (!scroll)
        scroll = new ReportScroll(pane);
    if (scroll->pending)
        return;
    // Every piece a command writes comes before control returns to the
    // event loop, so the first piece since then begins the report.
    scroll->pending = true;
    scroll->start = pane->document()->characterCount() - 1;
    QMetaObject::invokeMethod(scroll, &ReportScroll::show_start, Qt::QueuedConnection);
}

void ReportScroll::show_start() {
    pending = false;
    const QTextBlock block = pane->document()->findBlock(start);
    if (!block.isValid())
        return;
    // The pane does not wrap lines: one step of its scroll bar is one line.
    pane->verticalScrollBar()->setValue(block.firstLineNumber());
    pane->horizontalScrollBar()->setValue(0);
}
