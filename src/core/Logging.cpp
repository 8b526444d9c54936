#include "core/Logging.h"

Q_LOGGING_CATEGORY(lcCore, "brevant.core", QtWarningMsg)
Q_LOGGING_CATEGORY(lcModel, "brevant.model", QtWarningMsg)
Q_LOGGING_CATEGORY(lcDevice, "brevant.device", QtWarningMsg)
Q_LOGGING_CATEGORY(lcDiscovery, "brevant.discovery", QtWarningMsg)
Q_LOGGING_CATEGORY(lcWebDAV, "brevant.webdav", QtWarningMsg)
Q_LOGGING_CATEGORY(lcHTTP, "brevant.http", QtWarningMsg)
Q_LOGGING_CATEGORY(lcOffline, "brevant.offline", QtWarningMsg)
Q_LOGGING_CATEGORY(lcControls, "brevant.controls", QtWarningMsg)
Q_LOGGING_CATEGORY(lcUi, "brevant.ui", QtWarningMsg)
