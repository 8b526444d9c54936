#pragma once
#include <QByteArray>
#include <QVariant>

// Receives the outcome of a device's HTTP request, exactly once (a firmware upload's progress lines
// come before it):
// - errorCode 0: the device's page, status below 400; text may be empty, which is an answer too;
// - errorCode 400 to 599: the device answered with that HTTP status; text is its page, for the log
//   and for messages, never data to show;
// - any other code: a transport failure (110 a time-out or an unreachable device, the socket codes
//   of TransportCodes.h), text empty.
// Implementers are QObjects: the device keeps them as QPointer and drops a reply whose listener is gone.
class QVHTTPListener {
public:
    virtual ~QVHTTPListener() = default;

    virtual void HTTP_ReceiveResponse(const QByteArray &text, qint64 requestType, const QVariant &userData,
                                      qint64 errorCode) = 0;
};
