#pragma once
#include <QString>
#include <QtGlobal>

class Brevant;

// A sentence for the user that says why a request to a device or an offline project failed, from any
// code a listener is handed (socket codes, HTTP statuses, the transport's and the device's own).
QString DeviceErrorText(qint64 errorCode);

// The code that says why a request the device did not take was not sent, for a caller with no
// listener: the device is on no network of this computer, or none of its connections was free.
qint64 NotSentCode(const Brevant &device);
// After a request with a listener that the device did not take: true when the device, not on any
// network of this computer, has already answered the listener with TransportCodes::TimedOut; false
// when the listener heard nothing and the caller must tell it.
bool NotSentWasAnswered(const Brevant &device);
