#pragma once
#include <QByteArray>
#include <QVariant>

#include "device/RequestOutcome.h"

// Receives the outcome of a device's HTTP request, exactly once, from the event loop after the
// request call has returned (a firmware upload's progress lines come before it, each an answer of
// type DeviceCodes::Request::UploadProgress).
// Implementers are QObjects: the device keeps them as QPointer and drops a reply whose listener is gone.
class QVHTTPListener {
public:
    virtual ~QVHTTPListener() = default;

    // The one outcome. By default it is handed on as text and one integer, below.
    virtual void HTTP_Complete(const RequestOutcome &outcome, qint64 requestType, const QVariant &userData)
    {
        HTTP_ReceiveResponse(outcome.page(), requestType, userData, outcome.legacyCode());
    }

    // The same outcome as text and one integer:
    // - errorCode 0: the device's page, status below 400; text may be empty, which is an answer too;
    // - errorCode 400 to 599: the device answered with that HTTP status; text is its page, for the log
    //   and for messages, never data to show;
    // - any other code: a transport failure (110 a time-out or an unreachable device, the socket codes
    //   of TransportCodes.h) or a request that never went (DeviceCodes), text empty.
    virtual void HTTP_ReceiveResponse(const QByteArray &text, qint64 requestType, const QVariant &userData,
                                      qint64 errorCode) = 0;
};

// A listener written against the outcome: one handed the integer form reads it back as the outcome.
class RequestOutcomeListener : public QVHTTPListener {
public:
    void HTTP_Complete(const RequestOutcome &outcome, qint64 requestType, const QVariant &userData) override = 0;
    void HTTP_ReceiveResponse(const QByteArray &text, qint64 requestType, const QVariant &userData,
                              qint64 errorCode) final
    {
        HTTP_Complete(RequestOutcome::FromCode(text, errorCode), requestType, userData);
    }
};
