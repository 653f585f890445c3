/*
 * Returns one settings store, built on first call and shared by every later call.
 */
#include "app/settings.h"

QSettings& app_settings() {
    static QSettings settings("qca", "lumbo");
    return settings;
}
