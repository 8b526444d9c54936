#include "device/QVHTTPSocket.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

#include "device/Brevant.h"
#include "device/DeviceHelpers.h"
#include "platform/SocketErrors.h"

namespace {

const QByteArray kBoundary = "--0xZvIsVwAgGtHcQ";

// The program's socket codes for the network errors of a request that brought no page.
int ErrorCode(QNetworkReply::NetworkError error)
{
    using E = QNetworkReply::NetworkError;
    using S = QAbstractSocket::SocketError;
    switch (error) {
    case E::ConnectionRefusedError:
        return platform::SocketErrors::Code(S::ConnectionRefusedError);
    case E::RemoteHostClosedError:
        return platform::SocketErrors::Code(S::RemoteHostClosedError);
    case E::HostNotFoundError:
        return platform::SocketErrors::Code(S::HostNotFoundError);
    case E::TimeoutError:
        return platform::SocketErrors::TimedOut;
    case E::TemporaryNetworkFailureError:
    case E::NetworkSessionFailedError:
        return platform::SocketErrors::Code(S::NetworkError);
    case E::ProtocolInvalidOperationError:
    case E::ProtocolUnknownError:
    case E::ProtocolFailure:
    case E::UnknownNetworkError:
        return platform::SocketErrors::LostConnection;
    default:
        return platform::SocketErrors::OpenDriverError;
    }
}

} // namespace

QVHTTPSocket::QVHTTPSocket(Brevant *device, QNetworkAccessManager *network) : mBrevant(device), mNetwork(network)
{
    Q_ASSERT(device && network);
    mTimeoutTimer = new QTimer(this);
    mTimeoutTimer->setSingleShot(true);
    connect(mTimeoutTimer, &QTimer::timeout, this, &QVHTTPSocket::TimeoutTimerAction);
}

QVHTTPSocket::~QVHTTPSocket()
{
    if (mReply) {
        mReply->disconnect(this);
        mReply->abort();
        mReply->deleteLater();
    }
}

void QVHTTPSocket::SendGETRequest(const QString &url, qint64 requestType, QVHTTPListener *aListener,
                                  const QVariant &userData)
{
    mRequestType = requestType;
    listener = aListener;
    mUserData = userData;
    mURL = url;
    if (!mNetwork)
        return;
    QNetworkRequest request{QUrl(url)};
    // Devices answer each request on a fresh connection; no redirects are followed.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    Attach(mNetwork->get(request));
    if (mTimeoutTimer && mTimeoutMs > 0)
        mTimeoutTimer->start(mTimeoutMs);
}

void QVHTTPSocket::UploadFormData(const QString &url, const QString &fieldName, const QString &fileName,
                                  const QByteArray &data, QVHTTPListener *aListener)
{
    listener = aListener;
    mURL = url;
    QByteArray body;
    body += "--" + kBoundary + "\r\n";
    body += "Content-Disposition: form-data; name=\"" + fieldName.toUtf8() + "\"; filename=\""
        + QUrl::toPercentEncoding(fileName) + "\"\r\n";
    body += "Content-Type: application/octet-stream\r\n";
    body += "\r\n";
    body += data + "\r\n";
    body += "--" + kBoundary + "--\r\n\r\n";
    if (!mNetwork)
        return;
    QNetworkRequest request{QUrl(url)};
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("multipart/form-data; boundary=") + kBoundary);
    request.setRawHeader("User-Agent", "Brevant Studio");
    request.setRawHeader("Connection", "keep-alive");
    mReceiveProgress = true;
    Attach(mNetwork->post(request, body));
}

void QVHTTPSocket::Attach(QNetworkReply *reply)
{
    mReply = reply;
    mBody.clear();
    connect(reply, &QNetworkReply::readyRead, this, &QVHTTPSocket::ReplyReadyRead);
    connect(reply, &QNetworkReply::finished, this, &QVHTTPSocket::ReplyFinished);
}

void QVHTTPSocket::ReplyReadyRead()
{
    if (mReleased || !mReply)
        return;
    const QByteArray data = mReply->readAll();
    mBody += data;
    Event_ReceiveProgress(data);
}

void QVHTTPSocket::ReplyFinished()
{
    if (mReleased || !mReply)
        return;
    QNetworkReply *reply = mReply;
    mBody += reply->readAll();
    // Any page counts as a reply, an error page of the device included: the status is not passed on.
    if (reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid())
        Event_PageReceived(mBody);
    else
        Event_Error(ErrorCode(reply->error()));
}

void QVHTTPSocket::Event_PageReceived(const QByteArray &body)
{
    if (mTimeoutTimer)
        mTimeoutTimer->stop();
    if (listener && !body.isEmpty())
        listener->HTTP_ReceiveResponse(body, mRequestType, mUserData, 0);
    Release();
}

void QVHTTPSocket::Event_Error(qint64 code)
{
    if (mTimeoutTimer)
        mTimeoutTimer->stop();
    if (listener)
        listener->HTTP_ReceiveResponse(QByteArray(), mRequestType, mUserData, code);
    Release();
}

void QVHTTPSocket::Event_ReceiveProgress(const QByteArray &newData)
{
    if (!mReceiveProgress || !listener)
        return;
    // A line split across two arrivals is decoded as two lines, as the device's pages expect.
    const QList<QByteArray> lines = newData.split('\n');
    for (const QByteArray &line : lines) {
        const auto [progress, text] = DecodeProgressString(QString::fromUtf8(line));
        if (mReleased || !listener)
            return;
        listener->HTTP_ReceiveResponse(text.toUtf8(), 10, QVariant(progress), 0);
    }
}

QPair<qint64, QString> QVHTTPSocket::DecodeProgressString(const QString &line)
{
    const qsizetype close = line.indexOf(u']'); // 0-based; -1 when absent
    qint64 progress = -1;
    if (line.startsWith(u'[') && close >= 2) {
        const QString inner = line.mid(1, close - 1);
        qsizetype end = 0;
        while (end < inner.size() && (inner[end].isDigit() || (end == 0 && (inner[0] == u'-' || inner[0] == u'+'))))
            ++end;
        progress = qint64(inner.left(end).toLongLong());
    }
    return {progress, line.mid(close + 1)};
}

void QVHTTPSocket::TimeoutTimerAction()
{
    if (mReleased)
        return;
    // Close first, so that no page can follow the time-out.
    if (mReply) {
        mReply->disconnect(this);
        mReply->abort();
    }
    if (listener)
        listener->HTTP_ReceiveResponse(QByteArray(), mRequestType, mUserData, platform::SocketErrors::TimedOut);
    Release();
}

void QVHTTPSocket::Release()
{
    if (mReleased)
        return;
    mReleased = true;
    if (mTimeoutTimer) {
        mTimeoutTimer->stop();
        mTimeoutTimer->deleteLater();
        mTimeoutTimer = nullptr;
    }
    if (mReply) {
        mReply->disconnect(this);
        mReply->abort();
        mReply->deleteLater();
        mReply = nullptr;
    }
    if (mBrevant)
        mBrevant->ReleaseHTTPSocket(this);
    deleteLater();
}
