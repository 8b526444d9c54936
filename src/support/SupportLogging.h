#pragma once
#include <QLoggingCategory>

// The splash, update check, crash reports and diagnostic windows: "brevant.support".
Q_DECLARE_LOGGING_CATEGORY(lcSupport)
