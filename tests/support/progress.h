#pragma once

// A user who presses Cancel as soon as a command's progress dialog is up.

#include <QString>
#include <QTimer>

// While it lives, every progress dialog shows at once (as it does for long
// work); until stop(), each one is cancelled as soon as it is visible and its
// title recorded.
class ProgressCanceller {
public:
    ProgressCanceller();
    ~ProgressCanceller();
    ProgressCanceller(const ProgressCanceller&) = delete;
    ProgressCanceller& operator=(const ProgressCanceller&) = delete;

    // Stops cancelling; dialogs still show at once.
    void stop() { timer.stop(); }
    // The title of the last dialog cancelled, empty when none was.
    QString title() const { return cancelled_title; }

private:
    QTimer timer;
    QString cancelled_title;
    int show_after;
};
