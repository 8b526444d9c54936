#pragma once
#include <QLoggingCategory>

// One category per layer, so a user chasing a fault can switch on just the part that misbehaves:
// QT_LOGGING_RULES="brevant.webdav.debug=true". Warnings (a dropped request, a refused reply, a record
// that does not parse) are on by default.
#include "base/Logging.h" // lcPlatform

Q_DECLARE_LOGGING_CATEGORY(lcCore)
Q_DECLARE_LOGGING_CATEGORY(lcModel)
Q_DECLARE_LOGGING_CATEGORY(lcDevice)
Q_DECLARE_LOGGING_CATEGORY(lcDiscovery)
Q_DECLARE_LOGGING_CATEGORY(lcWebDAV)
Q_DECLARE_LOGGING_CATEGORY(lcHTTP)
Q_DECLARE_LOGGING_CATEGORY(lcOffline)
Q_DECLARE_LOGGING_CATEGORY(lcControls)
Q_DECLARE_LOGGING_CATEGORY(lcUi)
