/*
 * Prepares the web view's engine for this process before the application object exists, switching
 * its sandbox off and noting it when running as root.
 */
#include "app/webengine.h"

#include <QCoreApplication>
#include <QtGlobal>
#include <unistd.h>

bool switch_off_sandbox_for_root(bool running_as_root, std::FILE* note) {
    // A sandbox already switched off from outside is left alone, so the note appears and true
    // returns only when this call switches it off.
    if (!running_as_root || qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        return false;
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    if (note)
        std::fputs("lumbo: running as root, so the web view's sandbox is switched off "
                   "(the plot page is built by lumbo and loads nothing from outside).\n",
                   note);
    return true;
}

void prepare_web_engine() {
    // The web view shares its graphics contexts with the widgets.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    switch_off_sandbox_for_root(geteuid() == 0, stderr);
}
