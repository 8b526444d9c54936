#include "device/QVHTTPSocket.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>
#include <utility>

#include "core/Logging.h"
#include "device/DeviceErrorText.h"
#include "device/DeviceHelpers.h"
#include "device/TransportCodes.h"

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
        return TransportCodes::TimedOut;
    case E::TemporaryNetworkFailureError:
    case E::NetworkSessionFailedError:
        return platform::SocketErrors::Code(S::NetworkError);
    case E::ProtocolInvalidOperationError:
    case E::ProtocolUnknownError:
    case E::ProtocolFailure:
    case E::UnknownNetworkError:
        return TransportCodes::LostConnection;
    default:
        return platform::SocketErrors::OpenDriverError;
    }
}

} // namespace

QVHTTPSocket::QVHTTPSocket(QNetworkAccessManager *network) : QObject(network), mNetwork(network)
{
    Q_ASSERT(network);
    mTimeoutTimer = new QTimer(this);
    mTimeoutTimer->setObjectName(QStringLiteral("time-out"));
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
    mListenerGiven = aListener != nullptr;
    mUserData = userData;
    mURL = url;
    if (!mNetwork) {
        // The caller was told the request is under way: its answer comes later, as any other.
        QMetaObject::invokeMethod(
            this, [this] { Deliver(RequestOutcome::NotSent(TransportCodes::LostConnection)); }, Qt::QueuedConnection);
        return;
    }
    QNetworkRequest request{QUrl(url)};
    // Devices answer each request on a fresh connection; no redirects are followed.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    Attach(mNetwork->get(request));
    if (mTimeoutTimer && mTimeoutMs > 0)
        mTimeoutTimer->start(mTimeoutMs);
}

QByteArray QVHTTPSocket::FormDataBody(const QString &fieldName, const QString &fileName, const QByteArray &data)
{
    QByteArray body;
    body += "--" + kBoundary + "\r\n";
    body += "Content-Disposition: form-data; name=\"" + fieldName.toUtf8() + "\"; filename=\""
        + QUrl::toPercentEncoding(fileName) + "\"\r\n";
    body += "Content-Type: application/octet-stream\r\n";
    body += "\r\n";
    body += data + "\r\n";
    body += "--" + kBoundary + "--\r\n\r\n";
    return body;
}

bool QVHTTPSocket::UploadFormData(const QString &url, const QString &fieldName, const QString &fileName,
                                  const QByteArray &data, QVHTTPListener *aListener)
{
    listener = aListener;
    mListenerGiven = aListener != nullptr;
    mURL = url;
    const QUrl target(url);
    if (!mNetwork || !target.isValid() || target.host().isEmpty()) {
        listener.reset();
        Release();
        return false;
    }
    QNetworkRequest request{target};
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("multipart/form-data; boundary=") + kBoundary);
    request.setRawHeader("User-Agent", "Brevant Studio");
    request.setRawHeader("Connection", "keep-alive");
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    mReceiveProgress = true;
    Attach(mNetwork->post(request, FormDataBody(fieldName, fileName, data)));
    return true;
}

bool QVHTTPSocket::AnswerBegun() const
{
    if (mDelivering || !mBody.isEmpty())
        return true;
    return mReply && (mReply->isFinished() || mReply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid());
}

int QVHTTPSocket::HttpStatus() const
{
    return mReply ? mReply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() : 0;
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
    if (mBody.size() + mReply->bytesAvailable() > mMaxBodyBytes) {
        mFailureDetail = QStringLiteral("the page was longer than %1 bytes").arg(mMaxBodyBytes);
        mReply->disconnect(this);
        mReply->abort();
        Event_Error(TransportCodes::BodyTooLarge);
        return;
    }
    const QByteArray data = mReply->readAll();
    mBody += data;
    // The lines of an error page are no progress of the upload.
    if (HttpStatus() < 400)
        Event_ReceiveProgress(data);
}

void QVHTTPSocket::ReplyFinished()
{
    if (mReleased || !mReply)
        return;
    QNetworkReply *reply = mReply;
    if (mBody.size() + reply->bytesAvailable() > mMaxBodyBytes) {
        ReplyReadyRead();
        return;
    }
    mBody += reply->readAll();
    // A page cut short by the network is an error; a whole page is an answer, even an empty one.
    const int error = int(reply->error());
    const int status = HttpStatus();
    // Qt files the device's error pages under its content, protocol and server errors; they still
    // came whole, and their status says what went wrong.
    const bool networkFailure = (error > 0 && error < 200) || (error >= 300 && error < 400 && status < 400);
    if (!networkFailure && reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid()) {
        if (status >= TransportCodes::FirstHTTPError) {
            Event_ErrorPage(status);
            return;
        }
        // The network layer may end a reply whose connection closed in its body as if it were whole;
        // a page shorter than the length it stated was cut short. (A coded body's stated length is
        // that of its coded form.)
        const QVariant stated = reply->header(QNetworkRequest::ContentLengthHeader);
        if (stated.isValid() && !reply->hasRawHeader("Content-Encoding") && mBody.size() < stated.toLongLong()) {
            mFailureDetail = QStringLiteral("the page was cut short at %1 of %2 bytes")
                                 .arg(mBody.size())
                                 .arg(stated.toLongLong());
            Event_Error(ErrorCode(QNetworkReply::RemoteHostClosedError));
            return;
        }
        Event_PageReceived(mBody);
        return;
    }
    mFailureDetail = reply->errorString();
    // Refused or never found, the device never had the request.
    if (reply->error() == QNetworkReply::ConnectionRefusedError || reply->error() == QNetworkReply::HostNotFoundError) {
        Deliver(RequestOutcome::NotSent(ErrorCode(reply->error())));
        return;
    }
    Event_Error(ErrorCode(reply->error()));
}

void QVHTTPSocket::Event_PageReceived(const QByteArray &body)
{
    Deliver(RequestOutcome::Answer(body));
}

void QVHTTPSocket::Event_Error(qint64 code)
{
    Deliver(RequestOutcome::TransportFailure(code));
}

void QVHTTPSocket::Event_ErrorPage(int status)
{
    // The device's page says why, for the log and for messages; it is never the data asked for. A
    // device that refuses a firmware image must not look like one that took it.
    Deliver(RequestOutcome::Refusal(status, mBody));
}

void QVHTTPSocket::Deliver(const RequestOutcome &outcome)
{
    if (mReleased)
        return;
    if (mTimeoutTimer)
        mTimeoutTimer->stop();
    mDelivering = true;
    if (listener)
        listener->HTTP_Complete(outcome, mRequestType, mUserData);
    else if (!mListenerGiven && !outcome.ok())
        LogUnheardFailure(outcome.page(), outcome.code());
    // By index: a listener's handler may forget the requests of another that joined.
    for (size_t i = 0; i < joined.size(); ++i) {
        const JoinedRequest request = joined[i];
        if (request.listener)
            request.listener->HTTP_Complete(outcome, request.requestType, request.userData);
    }
    joined.clear();
    Release();
}

void QVHTTPSocket::LogUnheardFailure(const QByteArray &text, qint64 code) const
{
    // Nobody waits for this reply, so the log is the only place its failure shows.
    const QString said = text.isEmpty()
        ? QString()
        : QStringLiteral(" The device said: ") + QString::fromUtf8(text.left(kLoggedPageBytes)).simplified();
    const QString detail = mFailureDetail.isEmpty() ? QString() : QStringLiteral(" (") + mFailureDetail + u')';
    qCWarning(lcHTTP).noquote() << "Request" << DeviceHelpers::URLForLog(mURL) << "failed with" << DeviceErrorLogText(code)
                                << detail + said;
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
        listener->HTTP_Complete(RequestOutcome::Answer(text.toUtf8()), TransportCodes::UploadProgress,
                                QVariant(progress));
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
    mFailureDetail = QStringLiteral("no page within %1 ms").arg(mTimeoutMs);
    Deliver(RequestOutcome::TransportFailure(TransportCodes::TimedOut));
}

bool QVHTTPSocket::HandOverToJoined()
{
    if (mDelivering)
        return false;
    while (!joined.empty()) {
        JoinedRequest next = std::move(joined.front());
        joined.erase(joined.begin());
        if (next.listener) {
            listener = next.listener;
            mListenerGiven = true;
            mRequestType = next.requestType;
            mUserData = next.userData;
            return true;
        }
    }
    return false;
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
    if (mGiveBack)
        std::exchange(mGiveBack, {})(this);
    deleteLater();
}
