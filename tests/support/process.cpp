/*
 * Starts a program as a child process with a given environment, waits for it and gathers its
 * status and its UTF-8 standard output and error into a Run. Both lumbo helpers start LUMBO_BINARY
 * with the display variables removed. run_script_in_folder first writes the script into a
 * temporary folder and runs from there. It then looks for out.txt before that folder is removed on
 * return.
 */
#include "process.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QProcessEnvironment>

Run run_process(const QString& program, const QStringList& args,
                const QProcessEnvironment& env, int timeout_ms) {
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, args);
    Run r;
    // On timeout the killed child is waited for before r is returned with status -1 and no output.
    if (!p.waitForFinished(timeout_ms)) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    // A crash also gives -1, so a caller cannot tell it from a timeout.
    r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

Run run_lumbo(const QStringList& args) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    env.remove("QT_QPA_PLATFORM");
    return run_process(LUMBO_BINARY, args, env, 60000);
}

ScriptRun run_script_in_folder(const QString& script) {
    ScriptRun result;
    QTemporaryDir dir;
    QFile file(dir.filePath("study.lumbo"));
    // A failed or short write returns status -1 and wrote_output false without starting lumbo.
    if (!file.open(QIODevice::WriteOnly) || file.write(script.toUtf8()) != script.toUtf8().size())
        return result;
    file.close();
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    env.remove("QT_QPA_PLATFORM");
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(dir.path());
    p.start(LUMBO_BINARY, {"run", "study.lumbo", "--output", "out.txt"});
    if (p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit)
        result.run.status = p.exitCode();
    result.run.out = QString::fromUtf8(p.readAllStandardOutput());
    result.run.err = QString::fromUtf8(p.readAllStandardError());
    // This is checked while dir still exists; its destructor removes the folder and out.txt on
    // return.
    result.wrote_output = QFile::exists(dir.filePath("out.txt"));
    return result;
}
