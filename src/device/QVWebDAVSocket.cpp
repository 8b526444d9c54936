#include "device/QVWebDAVSocket.h"

#include <QCoreApplication>
#include <QNetworkProxy>
#include <limits>

#include "base/SocketErrors.h"
#include "base/SocketIO.h"
#include "core/Logging.h"
#include "core/URLEncoding.h"
#include "device/Brevant.h"
#include "device/DeviceCodes.h"
#include "device/ListingSlice.h"
#include "device/RequestReply.h"
#include "device/TransportCodes.h"
#include "model/Resource.h"

namespace {

// While a body is read, Qt buffers at most this much; the rest goes from the connection straight into place.
constexpr qint64 kBodyReadBuffer = 16 * 1024;
// One turn of the event loop reads at most this much of a body (a few milliseconds); the rest waits
// for the next turn, so a large download never holds the window.
constexpr qint64 kBodyBytesPerTurn = 1024 * 1024;

const QByteArray kPropfindBody = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                                 "<D:propfind xmlns:D=\"DAV:\">\n"
                                 "<D:prop>\n"
                                 "<D:getlastmodified/>\n"
                                 "<D:getcontentlength/>\n"
                                 "<D:creationdate/>\n"
                                 "<D:resourcetype/>\n"
                                 "</D:prop>\n"
                                 "</D:propfind>\n";

// The acknowledgement a change request earns; 0 for any other method.
qint64 AckTypeOf(const QString &method)
{
    using namespace TransportCodes;
    const std::pair<const char *, qint64> types[] = {{"PUT", AckStored},   {"DELETE", AckDeleted},
                                                     {"MKCOL", AckFolderCreated}, {"MOVE", AckMoved},
                                                     {"COPY", AckCopied}};
    for (const auto &[name, type] : types)
        if (method.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return type;
    return 0;
}

// A show object target reads its record from the bytes.
bool FillShowObject(const QVariant &target, const QByteArray &bytes)
{
    if (target.metaType() != QMetaType::fromType<std::shared_ptr<Resource>>())
        return false;
    const auto resource = target.value<std::shared_ptr<Resource>>();
    if (!resource)
        return false;
    resource->StringValue(bytes);
    return true;
}

} // namespace

QVWebDAVSocket::QVWebDAVSocket(Brevant *device, const QString &showPath) : mPrefix(showPath), mBrevant(device)
{
    Q_ASSERT(device);
    if (device)
        device->CredentialDefaulted();
    // A device is reached directly, as its HTTP requests reach it: no proxy is looked for.
    setProxy(QNetworkProxy::NoProxy);
    mTimeoutTimer.setSingleShot(true);
    connect(&mTimeoutTimer, &QTimer::timeout, this, &QVWebDAVSocket::TimeoutAction);
    connect(this, &QTcpSocket::connected, this, &QVWebDAVSocket::Event_Connected);
    connect(this, &QTcpSocket::readyRead, this, &QVWebDAVSocket::Event_DataAvailable);
    connect(this, &QTcpSocket::errorOccurred, this, &QVWebDAVSocket::Event_Error);
    connect(this, &QTcpSocket::bytesWritten, this, [this] {
        RestartTimeout();
        WriteNextSourcePiece();
    });
}

QVWebDAVSocket::~QVWebDAVSocket() = default;

void QVWebDAVSocket::BeginNewRequest()
{
    mRequest.clear();
    mRequestHeaders = InternetHeaders();
    mReply = HTTPReplyReader(mMaxBodyBytes);
}

QByteArray QVWebDAVSocket::MakePath(const QString &path) const
{
    const QString address = mBrevant ? mBrevant->Address() : QString();
    // A show's settings file is named from the show's root ("/show.cfg"): one slash joins them.
    const bool joined = mPrefix.endsWith(u'/') && path.startsWith(u'/');
    const QString full = QStringLiteral("/sdcard/") + mPrefix + (joined ? path.mid(1) : path);
    const QString target = mBrevant ? mBrevant->CardSpellings().Spell(full) : URLEncoding::URLEncodePath(full);
    return address.toUtf8() + target.toUtf8();
}

void QVWebDAVSocket::SetRequestHeader(const QByteArray &name, const QByteArray &value)
{
    mRequestHeaders.AppendHeader(name, value);
}

void QVWebDAVSocket::GetDirectoryListingFromPath(const QString &path, QVWebDAVListener *aListener,
                                                 const QVariant &userData)
{
    listener = aListener;
    mUserData = userData;
    BeginNewRequest();
    mRequest[QStringLiteral("path")] = path;
    SetRequestHeader("Depth", "1");
    SendRequest("PROPFIND", MakePath(path), kPropfindBody);
}

void QVWebDAVSocket::GetDataForObjectAtPath(const QString &path, const QVariant &target, QVWebDAVListener *aListener,
                                            const QVariant &userData, std::optional<Range> range)
{
    listener = aListener;
    mUserData = userData;
    mObject = target;
    BeginNewRequest();
    mRequest[QStringLiteral("path")] = path;
    if (range)
        mRequestHeaders.SetHeader("Range", "bytes=" + QByteArray::number(range->StartPos) + "-"
                                               + QByteArray::number(range->EndPos() - 1));
    SendRequest("GET", MakePath(path), {});
}

void QVWebDAVSocket::PutDataAtPath(const QString &path, const QByteArray &data, QVWebDAVListener *aListener,
                                   const QVariant &userData, std::optional<Range> range, OnExisting onExisting)
{
    listener = aListener;
    mUserData = userData;
    BeginNewRequest();
    mRequest[QStringLiteral("path")] = path;
    if (onExisting == OnExisting::Refuse)
        mRequestHeaders.SetHeader("If-None-Match", "*");
    if (range)
        mRequestHeaders.SetHeader("Content-Range", "bytes " + QByteArray::number(range->StartPos) + "-"
                                                       + QByteArray::number(range->EndPos() - 1) + "/*");
    SendRequest("PUT", MakePath(path), data);
}

void QVWebDAVSocket::PutFileAtPath(const QString &path, std::unique_ptr<QIODevice> source, qint64 size,
                                   QVWebDAVListener *aListener, const QVariant &userData)
{
    listener = aListener;
    mUserData = userData;
    BeginNewRequest();
    mRequest[QStringLiteral("path")] = path;
    mPutSource = std::move(source);
    mPutSourceLeft = mPutSource ? qMax<qint64>(size, 0) : 0;
    SendRequest("PUT", MakePath(path), {});
}

void QVWebDAVSocket::DeleteFileAtPath(const QString &path, QVWebDAVListener *aListener, const QVariant &userData)
{
    listener = aListener;
    mUserData = userData;
    BeginNewRequest();
    mRequest[QStringLiteral("path")] = path;
    SendRequest("DELETE", MakePath(path), {});
}

void QVWebDAVSocket::CreateDirectory(const QString &path, QVWebDAVListener *aListener, const QVariant &userData)
{
    listener = aListener;
    mUserData = userData;
    BeginNewRequest();
    mRequest[QStringLiteral("path")] = path;
    SendRequest("MKCOL", MakePath(path), {});
}

void QVWebDAVSocket::MoveFile(const QString &source, const QString &destination, OnExisting onExisting,
                              QVWebDAVListener *aListener, const QVariant &userData)
{
    SendTransfer("MOVE", source, destination, onExisting, aListener, userData);
}

void QVWebDAVSocket::CopyFile(const QString &source, const QString &destination, OnExisting onExisting,
                              QVWebDAVListener *aListener, const QVariant &userData)
{
    SendTransfer("COPY", source, destination, onExisting, aListener, userData);
}

void QVWebDAVSocket::SendTransfer(const QByteArray &method, const QString &source, const QString &destination,
                                  OnExisting onExisting, QVWebDAVListener *aListener, const QVariant &userData)
{
    listener = aListener;
    mUserData = userData;
    BeginNewRequest();
    mRequest[QStringLiteral("srcPath")] = source;
    mRequest[QStringLiteral("dstPath")] = destination;
    SetRequestHeader("Destination", "http://" + MakePath(destination));
    // Without the header a WebDAV server replaces what is there.
    if (onExisting == OnExisting::Refuse)
        SetRequestHeader("Overwrite", "F");
    SendRequest(method, MakePath(source), {});
}

void QVWebDAVSocket::SendRequest(const QByteArray &method, const QByteArray &url, const QByteArray &body)
{
    mRequest[QStringLiteral("method")] = QString::fromLatin1(method);
    QByteArray rest = url;
    if (rest.startsWith("http://"))
        rest.remove(0, 7);
    const qsizetype slash = rest.indexOf('/');
    const QByteArray hostPart = slash < 0 ? rest : rest.left(slash);
    mLocalPath = slash < 0 ? QByteArray() : rest.mid(slash);
    QByteArray host = hostPart;
    quint16 port = 80;
    const qsizetype colon = hostPart.indexOf(':');
    if (colon >= 0) {
        host = hostPart.left(colon);
        port = quint16(hostPart.mid(colon + 1).toUInt());
    }

    // A device on port 80 sees the bare address, as it always has; any other port goes with it, as
    // servers that check Destination against Host need.
    mRequestHeaders.SetHeader("Host", port == 80 ? host : host + ':' + QByteArray::number(port));
    mRequestHeaders.SetHeader("User-Agent", "Brevant Studio/" + QCoreApplication::applicationVersion().toUtf8());
    if (mRequestHeaders.Value("Content-Type").isEmpty())
        mRequestHeaders.SetHeader("Content-Type", "text/plain");
    mRequestHeaders.SetHeader("Content-Length", QByteArray::number(mPutSource ? mPutSourceLeft : body.size()));
    mRequestHeaders.SetHeader("Accept", "*/*");
    mPutData = body;

    RestartTimeout();
    // The connection starts at once; no outcome of the request, not even a failure to connect, may
    // reach its listener before the call that made it has returned, so what the connection says
    // inside this call waits for the event loop.
    mInCall = true;
    connectToHost(QString::fromUtf8(host), port);
    mInCall = false;
}

void QVWebDAVSocket::Event_Connected()
{
    if (mReleased)
        return;
    if (mInCall) {
        QMetaObject::invokeMethod(this, [this] { Event_Connected(); }, Qt::QueuedConnection);
        return;
    }
    WriteRequestPacket();
}

void QVWebDAVSocket::WriteRequestPacket()
{
    // The credentials are those the device holds now, not when the request was made.
    const QString auth = mBrevant ? mBrevant->Identity().httpAuthCache : QString();
    if (!auth.isEmpty())
        mRequestHeaders.SetHeader("Authorization", "Basic " + auth.toUtf8());
    else
        mRequestHeaders.DeleteHeader("Authorization");

    QByteArray head = mRequest.value(QStringLiteral("method")).toString().toLatin1() + ' ' + mLocalPath
        + " HTTP/1.1\r\n" + mRequestHeaders.Source() + "\r\n\r\n";
    RestartTimeout();
    // A small request goes out in one piece, as devices have always had it; a large body is not
    // copied behind its head.
    constexpr qsizetype kJoinedBody = 64 * 1024;
    if (mPutData.size() <= kJoinedBody) {
        write(head + mPutData);
    } else {
        write(head);
        write(mPutData);
    }
    WriteNextSourcePiece();
    // Sent now, not when the event loop next comes round; the connections that wait for a request
    // to have gone close behind it, while the device answers.
    flush();
    platform::SocketIO::ConnectionsWaitNoLonger();
}

// Keeps one piece of a local file's body queued behind what the connection is sending; called again
// each time the connection has sent some, so a turn of the event loop reads at most one piece.
void QVWebDAVSocket::WriteNextSourcePiece()
{
    constexpr qint64 kSourcePiece = 512 * 1024;
    if (mReleased || !mPutSource || state() != QAbstractSocket::ConnectedState || bytesToWrite() >= kSourcePiece)
        return;
    if (mPutSourceLeft > 0) {
        QByteArray piece(qMin(kSourcePiece, mPutSourceLeft), Qt::Uninitialized);
        const qint64 got = mPutSource->read(piece.data(), piece.size());
        if (got <= 0) {
            // The server would wait for the rest for ever: the request ends here, and says why.
            const QString why = got == 0 ? QStringLiteral("it ended early") : mPutSource->errorString();
            qCWarning(lcWebDAV).noquote() << "PUT" << PathText() << "abandoned: the local file could not be read ("
                                          << why << ")," << mPutSourceLeft << "bytes short";
            ReportError(TransportCodes::LocalFileUnreadable);
            Release();
            return;
        }
        piece.truncate(got);
        mPutSourceLeft -= got;
        write(piece);
    }
    if (mPutSourceLeft == 0)
        mPutSource.reset();
}

void QVWebDAVSocket::SetTimeout(int ms)
{
    mTimeoutMs = ms;
    if (mTimeoutTimer.isActive()) {
        mTimeoutTimer.stop();
        RestartTimeout();
    }
}

void QVWebDAVSocket::RestartTimeout()
{
    if (mReleased || mHandingOver || mTimeoutMs <= 0)
        return;
    // Progress only notes when it came, and the timer looks at the note once it runs out: restarting
    // it at each piece of progress took a share of a small request's time.
    mLastProgress.start();
    if (!mTimeoutTimer.isActive())
        mTimeoutTimer.start(mTimeoutMs);
}

void QVWebDAVSocket::TimeoutAction()
{
    if (mReleased || mHandingOver)
        return;
    if (const qint64 silent = mLastProgress.elapsed(); silent < mTimeoutMs) {
        mTimeoutTimer.start(int(mTimeoutMs - silent));
        return;
    }
    abort();
    qCDebug(lcWebDAV).noquote() << mRequest.value(QStringLiteral("method")).toString() << PathText()
                                << "timed out after" << mTimeoutMs << "ms of silence";
    ReportError(TransportCodes::TimedOut);
    Release();
}

void QVWebDAVSocket::Event_DataAvailable()
{
    if (mReleased || mHandingOver)
        return;
    RestartTimeout();
    ReadReply(kBodyBytesPerTurn);
}

// Takes in what has arrived, up to budget bytes of the body; once the reply is whole, or refused, the
// request ends and the socket goes. A body cut off by the budget goes on in the next turn. A listing
// is read as it comes.
void QVWebDAVSocket::ReadReply(qint64 budget)
{
    ReadReplyBytes(budget);
    if (mListingReader && !mReleased && !mHandingOver)
        ReadListingAsItComes();
}

void QVWebDAVSocket::ReadListingAsItComes()
{
    const QByteArrayView body = mReply.BodySoFar();
    if (body.size() > mListingFed) {
        mListingReader->AddData(body.sliced(mListingFed));
        mListingFed = body.size();
    }
    const ListingSlice slice;
    while (!slice.Spent()) {
        std::optional<WebDAVMultiStatus::Member> member = mListingReader->Next();
        if (!member)
            return;
        mListed.append(std::move(*member));
    }
}

void QVWebDAVSocket::ReadReplyBytes(qint64 budget)
{
    using Stage = HTTPReplyReader::Stage;
    while (!mReleased && !mHandingOver) {
        switch (mReply.CurrentStage()) {
        case Stage::Head:
            if (!FeedReply(kBodyReadBuffer))
                return;
            break;
        case Stage::HeadRead:
            DispatchStatus();
            break;
        case Stage::Body: {
            if (budget <= 0) {
                if (!mReadQueued) {
                    mReadQueued = true;
                    QMetaObject::invokeMethod(this, [this] {
                        mReadQueued = false;
                        if (mReleased)
                            return;
                        RestartTimeout();
                        ReadReply(kBodyBytesPerTurn);
                    }, Qt::QueuedConnection);
                }
                return;
            }
            const qint64 before = mReply.BodySize();
            if (!ReadBody(budget))
                return;
            budget -= mReply.BodySize() - before;
            break;
        }
        case Stage::Done:
            FinishBody();
            return;
        case Stage::Refused:
            RefuseReply(mReply.RefusalKind() == HTTPReplyReader::Refusal::TooLarge ? TransportCodes::BodyTooLarge
                                                                                   : TransportCodes::MalformedReply,
                        mReply.RefusalText());
            return;
        }
    }
}

// Hands the reader up to max of the bytes Qt holds, leaving in Qt what it did not take; false when
// that changed nothing, so the rest must wait for more bytes.
bool QVWebDAVSocket::FeedReply(qint64 max)
{
    const qint64 available = qMin(bytesAvailable(), max);
    if (available <= 0)
        return false;
    const HTTPReplyReader::Stage before = mReply.CurrentStage();
    const QByteArray bytes = peek(available);
    const qsizetype taken = mReply.Feed(bytes);
    if (taken > 0)
        skip(taken);
    return taken > 0 || mReply.CurrentStage() != before;
}

void QVWebDAVSocket::RefuseReply(qint64 code, const QByteArray &why)
{
    qCWarning(lcWebDAV).noquote() << "Refused the reply to" << mRequest.value(QStringLiteral("method")).toString()
                                  << PathText() << "from" << peerName() + u':' + QString::number(peerPort()) << "("
                                  << why << ")";
    ReportError(code);
    Release();
}

void QVWebDAVSocket::DispatchStatus()
{
    const qint64 status = mReply.Status();
    if (status == 101) {
        RefuseReply(TransportCodes::MalformedReply, "a switch of protocols nobody asked for");
    } else if (status == TransportCodes::Unauthorized) {
        // The listener hears first, so a password prompt it opens still sees the earlier failures.
        HandleHTTPError(TransportCodes::Unauthorized);
        if (mBrevant)
            mBrevant->CredentialRefused();
        Release();
    } else if (status >= 200 && status <= 207) {
        if (mBrevant)
            mBrevant->CredentialAccepted();
        mReply.BeginBody(bytesAvailable() > 0);
        if (mRequest.value(QStringLiteral("method")).toString() == QLatin1String("PROPFIND"))
            mListingReader = std::make_unique<WebDAVMultiStatus::Reader>();
        const HTTPReplyReader::Framing framing = mReply.BodyFraming();
        if (mReply.CurrentStage() == HTTPReplyReader::Stage::Body
            && (framing == HTTPReplyReader::Framing::Length || framing == HTTPReplyReader::Framing::Chunked))
            setReadBufferSize(kBodyReadBuffer);
    } else if (const QString method = mRequest.value(QStringLiteral("method")).toString();
               status == TransportCodes::NotFound && method == QLatin1String("DELETE")) {
        // What is not there is as good as deleted, for every caller.
        qCDebug(lcWebDAV).noquote() << "DELETE" << PathText() << "found nothing to delete";
        HandleAck(DeviceCodes::Ack::Deleted);
        Release();
    } else if (status == DeviceCodes::RangeNotSatisfiable && method == QLatin1String("GET")
               && !mRequestHeaders.Value("Range").isEmpty()) {
        // A range that starts at or after the end of a shorter file: it holds nothing of it.
        HandleGetData(QByteArray());
        Release();
    } else {
        if (status == TransportCodes::Forbidden)
            qCInfo(lcWebDAV).noquote() << "Could not store the file \"" + PathText()
                    + "\" because permission was denied.";
        else if (status < 400 || status > 499)
            qCWarning(lcWebDAV) << "Unknown HTTP Result" << status << "for" << PathText();
        // Every refusal reaches the listener, so nobody waits for an outcome that never comes.
        HandleHTTPError(status);
        Release();
    }
}

// Reads body bytes straight into place where the framing allows, and feeds the reader the rest (a
// chunk's size line and line end), at most max bytes of the body; false when nothing more can be read now.
bool QVWebDAVSocket::ReadBody(qint64 max)
{
    // Of a body that ends by closing only what Qt holds is known to be there.
    const bool untilClose = mReply.BodyFraming() == HTTPReplyReader::Framing::UntilClose;
    const qint64 room = mReply.OpenBodyRoom(untilClose ? qMin(max, bytesAvailable()) : max);
    if (room > 0) {
        const qint64 got = platform::SocketIO::ReadInto(*this, mReply.BodyEnd(), room);
        if (got <= 0)
            return false;
        mReply.BodyWritten(got);
        return true;
    }
    if (mReply.CurrentStage() != HTTPReplyReader::Stage::Body)
        return true;
    return FeedReply(HTTPReplyReader::kMaxChunkSizeLine + 2);
}

void QVWebDAVSocket::FinishBody()
{
    DispatchMethod(mReply.TakeBody());
}

void QVWebDAVSocket::DispatchMethod(const QByteArray &body)
{
    const QString method = mRequest.value(QStringLiteral("method")).toString();
    using namespace TransportCodes;
    if (method == QLatin1String("PROPFIND")) {
        HandleDirectoryData(body);
        return;
    }
    if (method == QLatin1String("GET")) {
        HandleGetData(body);
    } else {
        const qint64 type = AckTypeOf(method);
        if (type != 0 && mReply.Status() == MultiStatus)
            HandleMultiStatusAck(body, type);
        else if (type != 0)
            HandleAck(type);
    }
    Release();
}

// A multi-status answer to a change lists the members the server could not change: the request
// failed, with the status of the first of them.
void QVWebDAVSocket::HandleMultiStatusAck(const QByteArray &body, qint64 type)
{
    const std::optional<QList<WebDAVMultiStatus::Member>> members = WebDAVMultiStatus::Parse(body);
    if (!members) {
        RefuseReply(TransportCodes::MalformedReply, "multi-status body is no multi-status document");
        return;
    }
    for (const WebDAVMultiStatus::Member &member : *members) {
        if (member.status == 0) {
            RefuseReply(TransportCodes::MalformedReply, "multi-status member without a status");
            return;
        }
        if (member.status < 200 || member.status > 299) {
            qCWarning(lcWebDAV).noquote() << mRequest.value(QStringLiteral("method")).toString() << PathText()
                                          << "failed: the server left" << member.href << "with status"
                                          << member.status;
            ReportError(member.status);
            return;
        }
    }
    HandleAck(type);
}

void QVWebDAVSocket::HandleDirectoryData(const QByteArray &body)
{
    // Nothing more comes on the connection: it goes, and no time-out or error of it counts now.
    mHandingOver = true;
    mTimeoutTimer.stop();
    platform::SocketIO::CloseWhenNextRequestHasGone(*this);
    if (!mListingReader)
        mListingReader = std::make_unique<WebDAVMultiStatus::Reader>();
    mListingReader->AddData(QByteArrayView(body).sliced(qMin(mListingFed, body.size())));
    mListingReader->Finish();
    HandOverListing();
}

// One slice: the document is read whole first, so that one found to be no listing further on hands
// over nothing; then its members go in order, and the end after them.
void QVWebDAVSocket::HandOverListing()
{
    if (mReleased)
        return;
    const ListingSlice slice;
    const auto later = [this] { QMetaObject::invokeMethod(this, [this] { HandOverListing(); }, Qt::QueuedConnection); };
    while (mListingReader) {
        if (std::optional<WebDAVMultiStatus::Member> member = mListingReader->Next()) {
            mListed.append(std::move(*member));
            if (slice.Spent()) {
                later();
                return;
            }
            continue;
        }
        const bool failed = mListingReader->Failed();
        mListingReader.reset();
        if (failed) {
            RefuseReply(TransportCodes::MalformedReply, "the listing is no multi-status document");
            return;
        }
        mFinished = true;
    }
    // A reply whose asker has gone since the last slice is handed only the end, which ends it; the
    // spellings of the rest are learnt all the same.
    bool handing = listener && !RequestReply::AskerGone(listener.get());
    while (mHandedOver < mListed.size()) {
        const WebDAVMultiStatus::Member &member = mListed[mHandedOver++];
        if (mBrevant)
            mBrevant->CardSpellings().Learn(member.path, member.spelling);
        if (!handing)
            continue;
        HandleDirectoryResponse(member);
        if (mReleased)
            return;
        handing = bool(listener);
        if (handing && mHandedOver < mListed.size() && slice.Spent()) {
            later();
            return;
        }
    }
    if (listener)
        mSendDirectoryTerminate = true;
    Release();
}

void QVWebDAVSocket::HandleDirectoryResponse(const WebDAVMultiStatus::Member &response)
{
    const QString prefix = QStringLiteral("/sdcard/") + mPrefix;
    if (!response.path.startsWith(prefix)) {
        qCWarning(lcWebDAV).noquote() << "Path did not start with prefix as expected:" << response.path;
        return;
    }
    const QString path = response.path.mid(prefix.size());
    // The show folder's own entry would have an empty path, which ends a listing: it is left out.
    if (path.isEmpty())
        return;
    if (listener)
        listener->FILE_ReceiveDirectoryItem(path, response.lastModified, response.size, response.folder, mUserData);
}

void QVWebDAVSocket::HandleGetData(const QByteArray &body)
{
    mFinished = true;
    if (!listener)
        return;
    if (mObject.isNull()) {
        listener->FILE_ReceiveObjectData(QVariant(body), mUserData);
    } else if (mObject.metaType() == QMetaType::fromType<QByteArray>()
               || mObject.metaType() == QMetaType::fromType<QString>()) {
        mObject = body;
        listener->FILE_ReceiveObjectData(QVariant(body), mUserData);
    } else if (FillShowObject(mObject, body)) {
        listener->FILE_ReceiveObjectData(mObject, mUserData);
    } else {
        qCWarning(lcWebDAV) << "Unknown object type in HandleGetData:" << mObject.metaType().name();
        listener->FILE_ReceiveObjectData(mObject, mUserData);
    }
}

void QVWebDAVSocket::HandleAck(qint64 type)
{
    mFinished = true;
    if (!listener)
        return;
    // The caller's own path comes back as given: it is plain text, not URL-encoded.
    listener->FILE_ReceiveACK(PathText(), type, mUserData);
}

void QVWebDAVSocket::HandleHTTPError(qint64 code)
{
    ReportError(code);
}

void QVWebDAVSocket::ReportError(qint64 code)
{
    ReportFailure(RequestOutcome::FromCode({}, code));
}

void QVWebDAVSocket::ReportFailure(const RequestOutcome &outcome)
{
    if (mFinished)
        return;
    mFinished = true;
    if (listener)
        listener->FILE_Failed(outcome, PathText(), mUserData);
}

QString QVWebDAVSocket::PathText() const
{
    if (mRequest.contains(QStringLiteral("path")))
        return mRequest.value(QStringLiteral("path")).toString();
    if (mRequest.contains(QStringLiteral("srcPath")) && mRequest.contains(QStringLiteral("dstPath")))
        return mRequest.value(QStringLiteral("srcPath")).toString() + u','
            + mRequest.value(QStringLiteral("dstPath")).toString();
    return {};
}

void QVWebDAVSocket::Event_Error()
{
    if (mReleased || mHandingOver)
        return;
    if (mInCall) {
        QMetaObject::invokeMethod(this, [this] { Event_Error(); }, Qt::QueuedConnection);
        return;
    }
    if (error() == QAbstractSocket::RemoteHostClosedError) {
        // What arrived before the close may complete the reply, or be a body that ends by closing.
        ReadReply(std::numeric_limits<qint64>::max());
        if (mReleased)
            return;
        if (mReply.EndOfInput()) {
            FinishBody();
            return;
        }
    }
    // A move or copy is reported too (with both paths), so its caller never waits for ever. Refused
    // or never found, the device never had the request: it was not sent, as an HTTP request tells it.
    const qint64 code = platform::SocketErrors::Code(error());
    if (error() == QAbstractSocket::ConnectionRefusedError || error() == QAbstractSocket::HostNotFoundError)
        ReportFailure(RequestOutcome::NotSent(code));
    else
        ReportError(code);
    Release();
}

void QVWebDAVSocket::Release()
{
    if (mReleased)
        return;
    mReleased = true;
    mTimeoutTimer.stop();
    platform::SocketIO::CloseWhenNextRequestHasGone(*this);
    mPutSource.reset();
    if (mGiveBack)
        std::exchange(mGiveBack, {})(this);
    if (mSendDirectoryTerminate) {
        mSendDirectoryTerminate = false;
        if (listener)
            listener->FILE_ReceiveDirectoryItem(QString(), QDateTime(), 0, false, mUserData);
    }
    deleteLater();
}
