#include "device/FirmwareUploadWatch.h"

#include "base/SocketErrors.h"
#include "core/Logging.h"
#include "device/DeviceCodes.h"
#include "device/QVHTTPSocket.h"

FirmwareUploadWatch::FirmwareUploadWatch(QVHTTPSocket *socket, QVHTTPListener *listener, int inactivityMs,
                                         QObject *parent)
    : QObject(parent), mSocket(socket), mListener(listener)
{
    mInactivity.setSingleShot(true);
    mInactivity.setInterval(inactivityMs);
    connect(&mInactivity, &QTimer::timeout, this, &FirmwareUploadWatch::Stalled);
    // A socket that goes away without a final reply (its device destroyed) ends the watch too.
    connect(socket, &QObject::destroyed, this, &FirmwareUploadWatch::Finish);
    if (inactivityMs > 0)
        mInactivity.start();
}

void FirmwareUploadWatch::HTTP_Complete(const RequestOutcome &outcome, qint64 requestType, const QVariant &userData)
{
    const bool progress = requestType == DeviceCodes::Request::UploadProgress && outcome.ok();
    if (progress && mInactivity.interval() > 0)
        mInactivity.start();
    else if (!progress)
        Finish();
    if (mListener)
        mListener->HTTP_Complete(outcome, requestType, userData);
}

void FirmwareUploadWatch::SetInactivity(int ms)
{
    mInactivity.setInterval(ms);
    if (ms > 0 && mSocket)
        mInactivity.start();
    else
        mInactivity.stop();
}

void FirmwareUploadWatch::Stalled()
{
    qCWarning(lcDevice) << "firmware upload ended: the device said nothing for" << mInactivity.interval() << "ms";
    if (QVHTTPSocket *socket = mSocket) {
        // The socket goes quietly; its slot in the pool is free again.
        socket->listener.reset();
        socket->Release();
    }
    if (mListener)
        mListener->HTTP_Complete(RequestOutcome::TransportFailure(platform::SocketErrors::TimedOut),
                                 DeviceCodes::Request::UploadFinished, QVariant());
    Finish();
}

void FirmwareUploadWatch::Finish()
{
    mInactivity.stop();
    mSocket = nullptr;
    deleteLater();
}
