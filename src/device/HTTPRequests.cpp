#include "device/HTTPRequests.h"

#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <algorithm>
#include <vector>

#include "core/Logging.h"
#include "device/Brevant.h"
#include "device/DeviceCodes.h"
#include "device/DeviceHelpers.h"
#include "device/FirmwareUploadWatch.h"
#include "device/QVHTTPSocket.h"
#include "device/TransportCodes.h"

namespace {
// A command or a setting: the device acts on it, so it must not reach the device late.
bool ChangesDevice(const QString &path)
{
    return path.startsWith(QLatin1String("/exe.cgi")) || path.startsWith(QLatin1String("/set.cgi"));
}
} // namespace

HTTPRequests::HTTPRequests(Brevant &device)
    : mDevice(device), mNetwork(new QNetworkAccessManager(&device)), mPool([this] { ConnectionFreed(); }, kConnections)
{
    // Devices are on the local network: no proxy stands between.
    mNetwork->setProxy(QNetworkProxy::NoProxy);
    mExpiry.setSingleShot(true);
    mExpiry.setTimerType(Qt::PreciseTimer);
    connect(&mExpiry, &QTimer::timeout, this, &HTTPRequests::ExpireWaiting);
}

HTTPRequests::~HTTPRequests()
{
    ReleaseAll();
}

void HTTPRequests::ReleaseAll()
{
    mWaiting.clear();
    mExpiry.stop();
    mPool.ReleaseWhere([](QVHTTPSocket *socket) {
        socket->joined.clear();
        return true;
    });
}

void HTTPRequests::DequeueRequestsForListener(QVHTTPListener *listener)
{
    std::erase_if(mWaiting, [listener](Waiting &request) {
        for (JoinedRequest &joined : request.joined) {
            if (joined.listener.Is(listener))
                joined.listener.reset();
        }
        if (!request.listener.Is(listener))
            return false;
        // A request that joined it takes its place.
        for (JoinedRequest &joined : request.joined) {
            if (joined.listener) {
                request.listener = joined.listener;
                request.requestType = joined.requestType;
                request.userData = joined.userData;
                joined.listener.reset();
                return false;
            }
        }
        return true;
    });
    ScheduleExpiry();
    for (QVHTTPSocket *socket : mPool.Slots()) {
        if (!socket)
            continue;
        for (JoinedRequest &joined : socket->joined) {
            if (joined.listener.Is(listener))
                joined.listener.reset();
        }
        // A request that joined it takes its place; one whose outcome is being handed out goes on
        // for those that joined it.
        if (socket->listener.Is(listener) && !socket->HandOverToJoined() && socket->Delivering())
            socket->listener.reset();
    }
    mPool.ReleaseWhere([listener](QVHTTPSocket *socket) { return socket->listener.Is(listener); });
}

QVHTTPSocket *HTTPRequests::NextAvailableSocket()
{
    return mPool.TakeGivingBack(
        [this](int index) {
            auto *made = new QVHTTPSocket(mNetwork);
            made->index = index;
            made->SetTimeout(mDevice.HTTPTimeoutMs());
            return made;
        },
        [this] { qCWarning(lcDevice) << "an HTTP connection that holds no slot of" << mDevice.Address() << "was released"; });
}

bool HTTPRequests::Join(const QString &url, qint64 requestType, QVHTTPListener *listener, const QVariant &userData)
{
    JoinedRequest request{ListenerPointer<QVHTTPListener>(listener), requestType, userData};
    for (QVHTTPSocket *socket : mPool.Slots()) {
        // Only a twin whose answer has not begun: an older answer is no answer to this request.
        if (socket && !socket->IsReleased() && !socket->AnswerBegun() && socket->mURL == url) {
            if (listener)
                socket->joined.push_back(std::move(request));
            return true;
        }
    }
    for (Waiting &waiting : mWaiting) {
        if (!waiting.upload && waiting.url == url) {
            if (listener)
                waiting.joined.push_back(std::move(request));
            return true;
        }
    }
    return false;
}

void HTTPRequests::Send(const QString &path, qint64 requestType, QVHTTPListener *listener, const QVariant &userData,
                        bool once)
{
    if (!mDevice.IsReachable()) {
        qCDebug(lcDevice).noquote() << "Request" << DeviceHelpers::URLForLog(path) << "to" << mDevice.Address()
                                    << "not sent: the device is on no network of this computer";
        if (!listener)
            qCWarning(lcDevice).noquote() << "Request" << DeviceHelpers::URLForLog(path) << "to" << mDevice.Address()
                                          << "not sent: the device is on no network of this computer";
        // Error 110, as a time-out reads, but nothing went: the device cannot have carried it out.
        mDeclined.Answer(listener, requestType, userData, RequestOutcome::NotSent(TransportCodes::TimedOut));
        return;
    }
    const QString url = QStringLiteral("http://") + mDevice.Address() + path;
    if (once && Join(url, requestType, listener, userData)) {
        qCDebug(lcDevice).noquote() << "Request" << DeviceHelpers::URLForLog(url) << "joins the same one under way";
        return;
    }
    Waiting request;
    request.url = url;
    request.requestType = requestType;
    request.listener = ListenerPointer<QVHTTPListener>(listener);
    request.userData = userData;
    request.once = once;
    // Its time runs from now, not from when a connection frees.
    if (ChangesDevice(path) && mDevice.HTTPTimeoutMs() > 0)
        request.deadline = QDeadlineTimer(mDevice.HTTPTimeoutMs(), Qt::PreciseTimer);
    Wait(std::move(request));
}

void HTTPRequests::UploadFirmware(const QString &imageFile, QVHTTPListener *listener)
{
    QFile file(imageFile);
    QByteArray data;
    bool whole = file.open(QIODevice::ReadOnly);
    if (whole) {
        data = file.readAll();
        // A short read would flash a cut image: refuse it rather than send it.
        whole = file.error() == QFileDevice::NoError && data.size() == file.size();
    }
    if (!whole) {
        qCWarning(lcDevice) << "firmware image" << imageFile << "cannot be read whole:" << file.errorString()
                            << "; nothing sent";
        mDeclined.Answer(listener, 0, QVariant(), RequestOutcome::NotSent(TransportCodes::LocalFileUnreadable));
        return;
    }
    Waiting request;
    request.url = QStringLiteral("http://") + mDevice.Address() + QStringLiteral("/cgi-bin/qvupload.cgi");
    request.listener = ListenerPointer<QVHTTPListener>(listener);
    request.upload = true;
    request.fileName = QFileInfo(imageFile).fileName();
    request.image = data;
    Wait(std::move(request));
}

void HTTPRequests::Wait(Waiting request)
{
    // Those already waiting go first, so requests leave in the order they were made.
    if (mWaiting.empty()) {
        if (QVHTTPSocket *socket = NextAvailableSocket()) {
            Start(socket, request);
            return;
        }
    }
    qCDebug(lcDevice).noquote() << "Request" << DeviceHelpers::URLForLog(request.url)
                                << "waits for a free connection to" << mDevice.Address();
    mWaiting.push_back(std::move(request));
    ScheduleExpiry();
}

void HTTPRequests::Start(QVHTTPSocket *socket, Waiting &request)
{
    socket->joined = std::move(request.joined);
    // What is left of its time; at least a moment, as it was not up when the connection was taken.
    if (request.deadline)
        socket->SetTimeout(int(std::max<qint64>(1, request.deadline->remainingTime())));
    if (!request.upload) {
        socket->SendGETRequest(request.url, request.requestType, request.listener.get(), request.userData);
        return;
    }
    // The watch is the device's child: a change of the device's inactivity reaches the uploads under way.
    auto *watch = new FirmwareUploadWatch(socket, request.listener.get(), mDevice.UploadInactivityMs(), &mDevice);
    if (!socket->UploadFormData(request.url, QStringLiteral("qvfile"), request.fileName, request.image, watch)) {
        delete watch;
        mDeclined.Answer(request.listener.get(), request.requestType, request.userData,
                         RequestOutcome::NotSent(DeviceCodes::NotStarted));
    }
}

void HTTPRequests::ConnectionFreed()
{
    if (!mWaiting.empty() && !mServePosted) {
        mServePosted = true;
        QMetaObject::invokeMethod(this, [this] { ServeWaiting(); }, Qt::QueuedConnection);
    }
}

void HTTPRequests::ServeWaiting()
{
    mServePosted = false;
    // A freed connection goes to no request whose time is up.
    ExpireWaiting();
    while (!mWaiting.empty()) {
        QVHTTPSocket *socket = NextAvailableSocket();
        if (!socket)
            return;
        Waiting next = std::move(mWaiting.front());
        mWaiting.pop_front();
        Start(socket, next);
    }
    ScheduleExpiry();
}

void HTTPRequests::ExpireWaiting()
{
    std::vector<Waiting> expired;
    for (auto it = mWaiting.begin(); it != mWaiting.end();) {
        if (it->deadline && it->deadline->hasExpired()) {
            expired.push_back(std::move(*it));
            it = mWaiting.erase(it);
        } else {
            ++it;
        }
    }
    const RequestOutcome outcome = RequestOutcome::NotSent(DeviceCodes::NoConnectionInTime);
    for (Waiting &request : expired) {
        const QString url = DeviceHelpers::URLForLog(request.url);
        if (request.listener || !request.joined.empty())
            qCInfo(lcDevice).noquote() << "Request" << url << "not sent: every connection to" << mDevice.Address()
                                       << "was busy until its time was up";
        else
            qCWarning(lcDevice).noquote() << "Request" << url << "not sent: every connection to" << mDevice.Address()
                                          << "was busy until its time was up";
        mDeclined.Answer(request.listener.get(), request.requestType, request.userData, outcome);
        for (JoinedRequest &joined : request.joined)
            mDeclined.Answer(joined.listener.get(), joined.requestType, joined.userData, outcome);
    }
    ScheduleExpiry();
}

void HTTPRequests::ScheduleExpiry()
{
    std::optional<qint64> next;
    for (const Waiting &request : mWaiting) {
        if (!request.deadline)
            continue;
        const qint64 left = request.deadline->remainingTime();
        next = next ? std::min(*next, left) : left;
    }
    if (!next) {
        mExpiry.stop();
        return;
    }
    mExpiry.start(int(std::max<qint64>(0, *next)));
}
