#pragma once
#include <QString>
#include <QtGlobal>


// A sentence for the user that says why a request to a device or an offline project failed, from any
// code a listener is handed (socket codes, HTTP statuses, the transport's and the device's own).
QString DeviceErrorText(qint64 errorCode);
// The same sentence for the log, led by the code itself, which the sentence may leave out.
QString DeviceErrorLogText(qint64 errorCode);

// True for a code that is the device's HTTP error status (400 to 599): the device answered, and its
// page says why.
bool IsHTTPStatusError(qint64 code);
