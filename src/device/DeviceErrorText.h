#pragma once
#include <QString>
#include <QtGlobal>

// A sentence for the user that says why a request to a device or an offline project failed, from any
// code a listener is handed (socket codes, HTTP statuses, the transport's and the device's own).
QString DeviceErrorText(qint64 errorCode);
