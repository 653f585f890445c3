#pragma once

// Feedback while a command computes: a busy cursor for work that takes more
// than a moment, and a progress dialog with Cancel for work that can take
// longer than a few seconds.

#include <QElapsedTimer>
#include <QPointer>
#include <QString>

class QProgressDialog;
class QWidget;

// Shows the busy cursor for its lifetime.
class BusyCursor {
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

// A busy cursor at once; once the work has run for `show_after_ms`, an
// application-modal progress dialog whose Cancel button (or closing it) asks
// the work to stop. The work calls step() as it goes and stops when it
// returns false; events are processed only inside step(), and only while the
// dialog is up, so that a quick computation runs undisturbed.
class WorkProgress {
public:
    WorkProgress(const QString& title, const QString& label, QWidget* parent);
    ~WorkProgress();
    WorkProgress(const WorkProgress&) = delete;
    WorkProgress& operator=(const WorkProgress&) = delete;

    // `done` of `total` units of work; false once the user has cancelled.
    bool step(unsigned long long done, unsigned long long total);
    bool cancelled() const { return was_cancelled; }
    // The last part of the work, which cannot be cancelled: a dialog already
    // up says so and loses its Cancel button.
    void last_stage(const QString& stage_label);
    // Closes the dialog; the busy cursor stays until destruction.
    void finish();

    // Work shorter than this never shows the dialog.
    static int show_after_ms;

private:
    BusyCursor cursor;
    QString title;
    QString label;
    QPointer<QWidget> parent;
    QProgressDialog* dialog = nullptr;
    QElapsedTimer started;
    QElapsedTimer last_look;
    bool looked = false;
    bool was_cancelled = false;
};
