#include "device/HTTPRequests.h"

#include <QFile>
#include <QFileInfo>

#include "base/SocketErrors.h"
#include "core/Logging.h"
#include "device/Brevant.h"
#include "device/DeviceHelpers.h"
#include "device/FirmwareUploadWatch.h"
#include "device/ListenerPointer.h"
#include "device/QVHTTPSocket.h"

RequestSent HTTPRequests::Send(const QString &path, qint64 requestType, QVHTTPListener *listener,
                               const QVariant &userData, bool once)
{
    if (!mDevice.IsReachable()) {
        qCDebug(lcDevice).noquote() << "Request" << DeviceHelpers::URLForLog(path) << "to" << mDevice.ipAddress
                                    << "not sent: the device is on no network of this computer";
        // Without a listener nobody has heard of it: the caller says so.
        if (!listener)
            return RequestSent::NotSent;
        // Refused at once: the listener hears why before the call returns.
        ListenerPointer<QVHTTPListener> target(listener);
        if (target)
            target->HTTP_ReceiveResponse(QByteArray(), requestType, userData, platform::SocketErrors::TimedOut);
        return RequestSent::Answered;
    }
    const QString url = QStringLiteral("http://") + mDevice.ipAddress + path;
    if (once && mDevice.IsURLInQueue(url)) {
        qCDebug(lcDevice).noquote() << "Request" << DeviceHelpers::URLForLog(url) << "not sent: the same one is still under way";
        return RequestSent::NotSent;
    }
    QVHTTPSocket *socket = mDevice.NextAvailableHTTPSocket();
    if (!socket)
        return RequestSent::NotSent;
    socket->SendGETRequest(url, requestType, listener, userData);
    return RequestSent::Sent;
}

RequestSent HTTPRequests::UploadFirmware(const QString &imageFile, QVHTTPListener *listener)
{
    QFile file(imageFile);
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcDevice) << "firmware image" << imageFile << "cannot be read:" << file.errorString();
        return RequestSent::NotSent;
    }
    const QByteArray data = file.readAll();
    // A short read would flash a cut image: refuse it rather than send it.
    if (file.error() != QFileDevice::NoError || data.size() != file.size()) {
        qCWarning(lcDevice) << "firmware image" << imageFile << "was read short; nothing sent";
        return RequestSent::NotSent;
    }
    QVHTTPSocket *socket = mDevice.NextAvailableHTTPSocket();
    if (!socket)
        return RequestSent::NotSent;
    // The watch is the device's child: a change of the device's inactivity reaches the uploads under way.
    auto *watch = new FirmwareUploadWatch(socket, listener, mDevice.uploadInactivityMs, &mDevice);
    if (!socket->UploadFormData(QStringLiteral("http://") + mDevice.ipAddress + QStringLiteral("/cgi-bin/qvupload.cgi"),
                                QStringLiteral("qvfile"), QFileInfo(imageFile).fileName(), data, watch)) {
        delete watch;
        return RequestSent::NotSent;
    }
    return RequestSent::Sent;
}
