#pragma once

// The application run as a process, for tests of its command line.

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

struct Run {
    int status = -1; // -1: crashed or timed out
    QString out;
    QString err;
};

// Runs the built lumbo with the arguments and no display, so that a run that
// needed one would fail.
Run run_lumbo(const QStringList& args);

// Runs `lumbo run study.lumbo --output out.txt` on the script text in a
// folder of its own, from that folder, so that a message names the script
// as given. The run's status and output, and whether out.txt was written.
struct ScriptRun {
    Run run;
    bool wrote_output = false;
};
ScriptRun run_script_in_folder(const QString& script);

// Checks that the script is refused as `lumbo run` refuses a line: the
// message ("study.lumbo:N: ...") on standard error, status 1, nothing on
// standard output and no output file.
#define QVERIFY_SCRIPT_REFUSED(script, message)                                                    \
    do {                                                                                           \
        const ScriptRun refused_ = run_script_in_folder(script);                                   \
        QCOMPARE(refused_.run.err, (message) + QString("\n"));                                      \
        QCOMPARE(refused_.run.status, 1);                                                          \
        QVERIFY(!refused_.wrote_output);                                                           \
        QCOMPARE(refused_.run.out, QString());                                                     \
    } while (false)

// Runs any program and collects its status and output (UTF-8); status -1 when
// it crashed or did not finish within `timeout_ms`.
Run run_process(const QString& program, const QStringList& args,
                const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment(),
                int timeout_ms = 300000);
