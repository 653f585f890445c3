#pragma once

// The application run as a process, for tests of its command line.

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
