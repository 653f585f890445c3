#pragma once

#include <QObject>

class QPlainTextEdit;

// Shows a new report from its first line. The pane follows its cursor down
// while a report is written, which leaves only the report's last line in
// view; once the command that writes it is done, the pane is scrolled so that
// the report's first line is at the top.
class ReportScroll : public QObject {
    Q_OBJECT

public:
    // A report (or a further piece of one) begins at the pane's end.
    static void report_starts(QPlainTextEdit* pane);

private:
    explicit ReportScroll(QPlainTextEdit* pane);
    void show_start();

    QPlainTextEdit* pane;
    int start = 0;
    bool pending = false;
};
