/*
 * Defines the logging category, with debug and info messages off by default.
 */
#include "base/Logging.h"

Q_LOGGING_CATEGORY(lcPlatform, "brevant.platform", QtWarningMsg)
