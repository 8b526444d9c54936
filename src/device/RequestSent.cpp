/*
 * Logs a warning for a request never sent; Sent and Declined pass silently.
 */
#include "device/RequestSent.h"

#include "core/Logging.h"

void LogIfNotSent(RequestSent result, const QString &what)
{
    if (result == RequestSent::NotSent)
        qCWarning(lcDevice).noquote() << what << "not sent: the device was out of reach or had no connection free";
}
