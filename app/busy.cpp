#include "app/busy.h"

#include <QApplication>
#include <QProgressDialog>
#include <algorithm>

BusyCursor::BusyCursor() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

BusyCursor::~BusyCursor() {
    QApplication::restoreOverrideCursor();
}

int WorkProgress::show_after_ms = 2000;

namespace {
// Between two looks at the clock and the event queue: often enough for Cancel
// and repaints to feel immediate, rarely enough to cost nothing.
constexpr qint64 look_interval_ms = 50;
constexpr int steps = 1000;
} // namespace

WorkProgress::WorkProgress(const QString& title, const QString& label, QWidget* parent)
    : title(title), label(label), parent(parent) {
    started.start();
}

WorkProgress::~WorkProgress() {
    finish();
}

void WorkProgress::finish() {
    delete dialog;
    dialog = nullptr;
}

void WorkProgress::last_stage(const QString& stage_label) {
    if (!dialog)
        return;
    dialog->setCancelButton(nullptr);
    dialog->setLabelText(stage_label);
    dialog->setValue(steps);
    // Shown before the work goes on without looking at events.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

bool WorkProgress::step(unsigned long long done, unsigned long long total) {
    if (was_cancelled)
        return false;
    if (looked && last_look.elapsed() < look_interval_ms)
        return true;
    looked = true;
    last_look.start();
    if (!dialog) {
        if (started.elapsed() < show_after_ms)
            return true;
        dialog = new QProgressDialog(label, "Cancel", 0, steps, parent);
        dialog->setWindowTitle(title);
        // Nothing else may run while the work holds half-built results.
        dialog->setWindowModality(Qt::ApplicationModal);
        dialog->setAutoClose(false);
        dialog->setAutoReset(false);
        dialog->setMinimumDuration(0);
        dialog->show();
        // The dialog can be clicked: an arrow with the busy sign.
        QApplication::changeOverrideCursor(Qt::BusyCursor);
    }
    const int value = total == 0 ? 0 : static_cast<int>(done * steps / total);
    dialog->setValue(std::min(value, steps - 1));
    QCoreApplication::processEvents();
    was_cancelled = dialog->wasCanceled();
    return !was_cancelled;
}
