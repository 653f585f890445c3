#pragma once

#include <QSettings>

// The process-wide settings store (organisation "qca", application "lumbo").
QSettings& app_settings();
