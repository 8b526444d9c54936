#pragma once
#include <QLoggingCategory>

// The framework layer's category; the layers above declare theirs in core/Logging.h.
Q_DECLARE_LOGGING_CATEGORY(lcPlatform)
