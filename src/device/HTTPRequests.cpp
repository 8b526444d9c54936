#include "device/HTTPRequests.h"

#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkProxy>

#include "core/Logging.h"
#include "device/Brevant.h"
#include "device/DeviceHelpers.h"
#include "device/FirmwareUploadWatch.h"
#include "device/QVHTTPSocket.h"
#include "device/TransportCodes.h"

HTTPRequests::HTTPRequests(Brevant &device, std::function<void()> freed)
    : mDevice(device), mNetwork(new QNetworkAccessManager(&device)), mPool(std::move(freed))
{
    // Devices are on the local network: no proxy stands between.
    mNetwork->setProxy(QNetworkProxy::NoProxy);
}

HTTPRequests::~HTTPRequests()
{
    ReleaseAll();
}

void HTTPRequests::ReleaseAll()
{
    mPool.ReleaseWhere([](QVHTTPSocket *) { return true; });
}

void HTTPRequests::DequeueRequestsForListener(QVHTTPListener *listener)
{
    mPool.ReleaseWhere([listener](QVHTTPSocket *socket) { return socket->listener.Is(listener); });
}

bool HTTPRequests::IsURLInQueue(const QString &url) const
{
    return mPool.Any([&](const QVHTTPSocket *socket) { return socket->mURL == url; });
}

QVHTTPSocket *HTTPRequests::NextAvailableSocket()
{
    QVHTTPSocket *socket = mPool.TakeGivingBack(
        [this](int index) {
            auto *made = new QVHTTPSocket(mNetwork);
            made->index = index;
            made->SetTimeout(mDevice.HTTPTimeoutMs());
            return made;
        },
        [this] { qCWarning(lcDevice) << "an HTTP connection that holds no slot of" << mDevice.Address() << "was released"; });
    if (!socket && lcDevice().isWarningEnabled()) {
        QStringList urls;
        for (const QVHTTPSocket *busy : mPool.Slots())
            urls << DeviceHelpers::URLForLog(busy->mURL);
        qCWarning(lcDevice) << "request to" << mDevice.Address() << "dropped: every HTTP connection is busy with"
                            << urls;
    }
    return socket;
}

RequestSent HTTPRequests::Send(const QString &path, qint64 requestType, QVHTTPListener *listener,
                               const QVariant &userData, bool once)
{
    if (!mDevice.IsReachable()) {
        qCDebug(lcDevice).noquote() << "Request" << DeviceHelpers::URLForLog(path) << "to" << mDevice.Address()
                                    << "not sent: the device is on no network of this computer";
        // Without a listener nobody has heard of it: the caller says so.
        if (!listener)
            return RequestSent::NotSent;
        mDeclined.Answer(listener, requestType, userData, RequestOutcome::TransportFailure(TransportCodes::TimedOut));
        return RequestSent::Declined;
    }
    const QString url = QStringLiteral("http://") + mDevice.Address() + path;
    if (once && IsURLInQueue(url)) {
        qCDebug(lcDevice).noquote() << "Request" << DeviceHelpers::URLForLog(url) << "not sent: the same one is still under way";
        return RequestSent::NotSent;
    }
    QVHTTPSocket *socket = NextAvailableSocket();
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
    QVHTTPSocket *socket = NextAvailableSocket();
    if (!socket)
        return RequestSent::NotSent;
    // The watch is the device's child: a change of the device's inactivity reaches the uploads under way.
    auto *watch = new FirmwareUploadWatch(socket, listener, mDevice.UploadInactivityMs(), &mDevice);
    if (!socket->UploadFormData(QStringLiteral("http://") + mDevice.Address() + QStringLiteral("/cgi-bin/qvupload.cgi"),
                                QStringLiteral("qvfile"), QFileInfo(imageFile).fileName(), data, watch)) {
        delete watch;
        return RequestSent::NotSent;
    }
    return RequestSent::Sent;
}
