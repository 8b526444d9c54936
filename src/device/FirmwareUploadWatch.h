#pragma once
#include <QObject>
#include <QPointer>
#include <QTimer>

#include "device/ListenerPointer.h"
#include "device/QVHTTPListener.h"

class QVHTTPSocket;

// Stands between a firmware upload's socket and its listener and ends the upload when the device
// has said nothing for inactivityMs: a device that takes the image and then goes silent must not
// hold a connection of its pool for ever. Every progress line restarts the wait. The listener then
// hears the time-out (code 110) as the upload's final reply. Deletes itself once the upload ends.
class FirmwareUploadWatch : public QObject, public RequestOutcomeListener {
    Q_OBJECT
public:
    // parent: the device, so that the watch goes with it.
    FirmwareUploadWatch(QVHTTPSocket *socket, QVHTTPListener *listener, int inactivityMs, QObject *parent);

    void HTTP_Complete(const RequestOutcome &outcome, qint64 requestType, const QVariant &userData) override;
    // A new limit, counted from now; 0 waits for ever.
    void SetInactivity(int ms);
    // How long the device may still say nothing, in milliseconds; -1 without a limit.
    int SilenceLeftMs() const { return mInactivity.isActive() ? mInactivity.remainingTime() : -1; }

private:
    void Stalled();
    void Finish();

    QPointer<QVHTTPSocket> mSocket;
    ListenerPointer<QVHTTPListener> mListener;
    QTimer mInactivity;
};
