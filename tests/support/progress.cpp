/*
 * Sets WorkProgress::show_after_ms to zero so progress dialogs appear at once. A zero-interval
 * timer fires whenever the event loop runs, and on each firing it cancels every visible
 * QProgressDialog and keeps its title. The destructor puts back the saved delay.
 */
#include "progress.h"

#include "app/busy.h"

#include <QApplication>
#include <QProgressDialog>

ProgressCanceller::ProgressCanceller() : show_after(WorkProgress::show_after_ms) {
    WorkProgress::show_after_ms = 0;
    timer.setInterval(0);
    QObject::connect(&timer, &QTimer::timeout, [this] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* progress = qobject_cast<QProgressDialog*>(w))
                if (progress->isVisible()) {
                    cancelled_title = progress->windowTitle();
                    progress->cancel();
                }
    });
    timer.start();
}

ProgressCanceller::~ProgressCanceller() {
    WorkProgress::show_after_ms = show_after;
}
