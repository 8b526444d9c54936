#include "device/QVWebDAVSocket.h"

#include <QCoreApplication>
#include <QDomDocument>

#include "core/Logging.h"
#include "core/URLEncoding.h"
#include "device/Brevant.h"
#include "device/DeviceHelpers.h"
#include "device/TransportCodes.h"
#include "model/Resource.h"
#include "platform/Numbers.h"
#include "platform/SocketErrors.h"
#include "platform/SocketIO.h"

namespace {

constexpr qsizetype kMaxHeaderBlock = 64 * 1024;
// While a body is read, Qt buffers at most this much; the rest goes from the connection straight into
// place. It stays above the longest chunk size line, which is looked for in Qt's buffer.
constexpr qint64 kBodyReadBuffer = 16 * 1024;
// A stated body this large asks for large pages.
constexpr qint64 kLargeBody = 4 * 1024 * 1024;
const QString kDAV = QStringLiteral("DAV:");

const QByteArray kPropfindBody = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                                 "<D:propfind xmlns:D=\"DAV:\">\n"
                                 "<D:prop>\n"
                                 "<D:getlastmodified/>\n"
                                 "<D:getcontentlength/>\n"
                                 "<D:creationdate/>\n"
                                 "<D:resourcetype/>\n"
                                 "</D:prop>\n"
                                 "</D:propfind>\n";

bool IsDAV(const QDomNode &node, const char *localName)
{
    return node.isElement() && node.namespaceURI() == kDAV
        && node.localName().compare(QLatin1String(localName), Qt::CaseInsensitive) == 0;
}

// Depth-first, pre-order search below node (node itself not compared).
QDomElement FindChildWithName(const QDomNode &node, const char *localName)
{
    for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (IsDAV(child, localName))
            return child.toElement();
        QDomElement below = FindChildWithName(child, localName);
        if (!below.isNull())
            return below;
    }
    return {};
}

// "Tue, 03 Dec 2019 10:15:07 GMT": the device stamps its times in GMT.
QDateTime ParseHTTPDate(const QString &text)
{
    const QStringList fields = text.split(u' ', Qt::SkipEmptyParts);
    if (fields.size() < 5)
        return {};
    static const char *const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    int month = 1;
    bool known = false;
    for (int i = 0; i < 12; ++i) {
        if (fields[2].compare(QLatin1String(months[i]), Qt::CaseInsensitive) == 0) {
            month = i + 1;
            known = true;
        }
    }
    if (!known)
        qCWarning(lcWebDAV).noquote() << "Unknown month abbreviation" << fields[2];
    const QStringList time = fields[4].split(u':');
    if (time.size() < 3)
        return {};
    const QDate date(fields[3].toInt(), month, fields[1].toInt());
    const QTime clock(time[0].toInt(), time[1].toInt(), time[2].toInt());
    if (!date.isValid() || !clock.isValid())
        return {};
    return QDateTime(date, clock, Qt::UTC);
}

// The size of a chunk from its size line (CR LF included), or nullopt when the line is no size. More
// than 15 significant digits is no size either: no body comes near 2^60 bytes, and the sum must not wrap.
std::optional<qint64> ChunkSize(const QByteArray &line)
{
    qsizetype end = line.size();
    while (end > 0 && (line[end - 1] == '\n' || line[end - 1] == '\r'))
        --end;
    qint64 size = 0;
    qsizetype digits = 0;
    qsizetype significant = 0;
    for (; digits < end; ++digits) {
        const int value = platform::HexDigit(line[digits]);
        if (value < 0)
            break;
        if (size > 0 || value > 0)
            ++significant;
        if (significant > 15)
            return std::nullopt;
        size = size * 16 + value;
    }
    if (digits == 0)
        return std::nullopt;
    // A chunk extension (";name=value") may follow, after optional blanks.
    if (digits < end && line[digits] != ';' && line[digits] != ' ' && line[digits] != '\t')
        return std::nullopt;
    return size;
}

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

// "HTTP/1.1 423 Locked" gives 423; anything else 0.
qint64 StatusOfLine(const QByteArray &line)
{
    const QList<QByteArray> fields = line.trimmed().split(' ');
    bool ok = false;
    const qint64 code = fields.value(1).toLongLong(&ok);
    return fields.value(0).startsWith("HTTP/") && ok && code >= 100 && code <= 999 ? code : 0;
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
    if (device && device->httpAuthCache.isEmpty())
        device->httpAuthCache = QString::fromLatin1(QByteArray("admin:").toBase64());
    mTimeoutTimer.setSingleShot(true);
    connect(&mTimeoutTimer, &QTimer::timeout, this, &QVWebDAVSocket::TimeoutAction);
    connect(this, &QTcpSocket::connected, this, &QVWebDAVSocket::Event_Connected);
    connect(this, &QTcpSocket::readyRead, this, &QVWebDAVSocket::Event_DataAvailable);
    connect(this, &QTcpSocket::errorOccurred, this, &QVWebDAVSocket::Event_Error);
    connect(this, &QTcpSocket::bytesWritten, this, &QVWebDAVSocket::RestartTimeout);
}

QVWebDAVSocket::~QVWebDAVSocket() = default;

void QVWebDAVSocket::BeginNewRequest()
{
    mRequest.clear();
    mRequestHeaders = InternetHeaders();
    mBody.clear();
    mBodySize = 0;
    mExpectedLength = 0;
    mChunkLeft = 0;
    mFraming = Framing::Empty;
    mChunkPart = ChunkPart::SizeLine;
    mHeaderBlockSize = 0;
    mHaveStatusLine = false;
    mHTTPVersion.clear();
    mResultCode = 0;
    mReceivedHeaders = InternetHeaders();
    mState = ReplyState::AwaitingHeaders;
}

QByteArray QVWebDAVSocket::MakePath(const QString &path) const
{
    const QString address = mBrevant ? mBrevant->ipAddress : QString();
    return address.toUtf8() + URLEncoding::URLEncodePath(QStringLiteral("/sdcard/") + mPrefix + path).toUtf8();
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
                                   const QVariant &userData, std::optional<Range> range)
{
    listener = aListener;
    mUserData = userData;
    BeginNewRequest();
    mRequest[QStringLiteral("path")] = path;
    if (range)
        mRequestHeaders.SetHeader("Content-Range", "bytes " + QByteArray::number(range->StartPos) + "-"
                                                       + QByteArray::number(range->EndPos() - 1) + "/*");
    SendRequest("PUT", MakePath(path), data);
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

void QVWebDAVSocket::MoveFile(const QString &source, const QString &destination, QVWebDAVListener *aListener,
                              const QVariant &userData)
{
    SendTransfer("MOVE", source, destination, aListener, userData);
}

void QVWebDAVSocket::CopyFile(const QString &source, const QString &destination, QVWebDAVListener *aListener,
                              const QVariant &userData)
{
    SendTransfer("COPY", source, destination, aListener, userData);
}

void QVWebDAVSocket::SendTransfer(const QByteArray &method, const QString &source, const QString &destination,
                                  QVWebDAVListener *aListener, const QVariant &userData)
{
    listener = aListener;
    mUserData = userData;
    BeginNewRequest();
    mRequest[QStringLiteral("srcPath")] = source;
    mRequest[QStringLiteral("dstPath")] = destination;
    SetRequestHeader("Destination", "http://" + MakePath(destination));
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
    mRequestHeaders.SetHeader("Content-Length", QByteArray::number(body.size()));
    mRequestHeaders.SetHeader("Accept", "*/*");
    mPutData = body;

    RestartTimeout();
    connectToHost(QString::fromUtf8(host), port);
}

void QVWebDAVSocket::Event_Connected()
{
    if (mReleased)
        return;
    WriteRequestPacket();
}

void QVWebDAVSocket::WriteRequestPacket()
{
    // The credentials are those the device holds now, not when the request was made.
    const QString auth = mBrevant ? mBrevant->httpAuthCache : QString();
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
}

void QVWebDAVSocket::RestartTimeout()
{
    if (mReleased)
        return;
    if (mTimeoutMs > 0)
        mTimeoutTimer.start(mTimeoutMs);
}

void QVWebDAVSocket::TimeoutAction()
{
    if (mReleased)
        return;
    abort();
    qCDebug(lcWebDAV).noquote() << mRequest.value(QStringLiteral("method")).toString() << PathText()
                                << "timed out after" << mTimeoutMs << "ms of silence";
    ReportError(TransportCodes::TimedOut);
    Release();
}

void QVWebDAVSocket::Event_DataAvailable()
{
    if (mReleased)
        return;
    RestartTimeout();
    ReadReply();
}

// Takes in what has arrived; once the reply is whole, or refused, the request ends and the socket goes.
void QVWebDAVSocket::ReadReply()
{
    while (!mReleased) {
        if (mState == ReplyState::AwaitingHeaders) {
            if (!ReadHeaderBlock())
                return;
            DispatchStatus();
        } else {
            if (ReadBody())
                FinishBody();
            return;
        }
    }
}

void QVWebDAVSocket::RefuseReply(qint64 code, const char *why)
{
    qCWarning(lcWebDAV).noquote() << "Refused the reply to" << mRequest.value(QStringLiteral("method")).toString()
                                  << PathText() << "from" << peerName() + u':' + QString::number(peerPort()) << "("
                                  << why << ")";
    ReportError(code);
    Release();
}

// Reads the status line and header lines as they arrive, leaving the body in the socket; true once
// the block is complete.
bool QVWebDAVSocket::ReadHeaderBlock()
{
    while (canReadLine()) {
        // The line is buffered whole: room for what is buffered is enough. (Qt's readLine(max) would
        // make room for the longest allowed line on every call, a fresh mapping each time.)
        const qint64 room = qMin(bytesAvailable(), qint64(kMaxHeaderBlock) + 1);
        QByteArray line(qsizetype(room) + 1, Qt::Uninitialized);
        const qint64 got = readLine(line.data(), room + 1);
        line.truncate(qsizetype(qMax(got, qint64(0))));
        mHeaderBlockSize += line.size();
        if (mHeaderBlockSize > kMaxHeaderBlock) {
            RefuseReply(TransportCodes::MalformedReply, "header block too long");
            return false;
        }
        while (line.endsWith('\n') || line.endsWith('\r'))
            line.chop(1);
        if (!mHaveStatusLine) {
            mResultCode = StatusOfLine(line);
            if (mResultCode == 0) {
                RefuseReply(TransportCodes::MalformedReply, "no HTTP status line");
                return false;
            }
            mHTTPVersion = line.left(line.indexOf(' '));
            mHaveStatusLine = true;
            continue;
        }
        if (line.isEmpty())
            return true;
        const qsizetype colon = line.indexOf(':');
        if (colon >= 0)
            mReceivedHeaders.AppendHeader(line.left(colon), line.mid(colon + 1).trimmed());
    }
    if (mHeaderBlockSize + bytesAvailable() > kMaxHeaderBlock)
        RefuseReply(TransportCodes::MalformedReply, "header block too long");
    else if (!mHaveStatusLine && bytesAvailable() >= 5 && !peek(5).startsWith("HTTP/"))
        RefuseReply(TransportCodes::MalformedReply, "no HTTP status line");
    return false;
}

void QVWebDAVSocket::DispatchStatus()
{
    if (mResultCode >= 100 && mResultCode <= 199 && mResultCode != 101) {
        // An interim reply (100 Continue, 102 Processing): the final one follows on the same connection.
        qCDebug(lcWebDAV) << "interim reply" << mResultCode << "to" << PathText();
        mHaveStatusLine = false;
        mResultCode = 0;
        mReceivedHeaders = InternetHeaders();
    } else if (mResultCode == 101) {
        RefuseReply(TransportCodes::MalformedReply, "a switch of protocols nobody asked for");
    } else if (mResultCode == TransportCodes::Unauthorized) {
        // The listener hears first, so a password prompt it opens still sees the earlier failures.
        HandleHTTPError(TransportCodes::Unauthorized);
        if (mBrevant)
            mBrevant->authFailCount += 1;
        Release();
    } else if (mResultCode >= 200 && mResultCode <= 207) {
        if (mBrevant)
            mBrevant->authFailCount = 0;
        if (BeginBody())
            mState = ReplyState::AwaitingBody;
    } else {
        if (mResultCode == TransportCodes::Forbidden)
            qCInfo(lcWebDAV).noquote() << "Could not store the file \"" + PathText()
                    + "\" because permission was denied.";
        else if (mResultCode < 400 || mResultCode > 499)
            qCWarning(lcWebDAV) << "Unknown HTTP Result" << mResultCode << "for" << PathText();
        // Every refusal reaches the listener, so nobody waits for an outcome that never comes.
        HandleHTTPError(mResultCode);
        Release();
    }
}

// Decides from the headers how the body ends; false when they contradict themselves or announce too much.
bool QVWebDAVSocket::BeginBody()
{
    if (mReceivedHeaders.Value("Transfer-Encoding").trimmed().compare("chunked", Qt::CaseInsensitive) == 0) {
        mFraming = Framing::Chunked;
        setReadBufferSize(kBodyReadBuffer);
        return true;
    }
    // Every length the reply states, however written, must be the same one.
    std::optional<qint64> length;
    for (const QByteArray &value : mReceivedHeaders.Values("Content-Length")) {
        const QList<QByteArray> items = value.trimmed().isEmpty() ? QList<QByteArray>{"0"} : value.split(',');
        for (const QByteArray &item : items) {
            bool ok = false;
            // A fraction is cut off.
            const qint64 stated = item.trimmed().split('.').value(0).toLongLong(&ok);
            if (!ok || stated < 0 || (length && *length != stated)) {
                RefuseReply(TransportCodes::MalformedReply, "Content-Length is no single length");
                return false;
            }
            length = stated;
        }
    }
    if (length) {
        mExpectedLength = *length;
        mFraming = *length == 0 ? Framing::Empty : Framing::Length;
        if (mFraming == Framing::Empty)
            return true;
        if (!GrowBody(*length))
            return false;
        setReadBufferSize(kBodyReadBuffer);
        return true;
    }
    bool closes = mHTTPVersion == "HTTP/1.0";
    for (const QByteArray &option : mReceivedHeaders.Value("Connection").split(','))
        closes = closes || option.trimmed().compare("close", Qt::CaseInsensitive) == 0;
    // Without a length the server's close ends the body. A device's reply with neither length nor
    // body bytes has none, as do 204 and 304 replies.
    if (mResultCode == 204 || mResultCode == 304 || (!closes && bytesAvailable() == 0))
        mFraming = Framing::Empty;
    else
        mFraming = Framing::UntilClose;
    return true;
}

// Makes room for a body of size bytes; false (the reply refused) beyond the limit.
bool QVWebDAVSocket::GrowBody(qint64 size)
{
    if (size > mMaxBodyBytes) {
        RefuseReply(TransportCodes::BodyTooLarge,
                    QByteArray("body over the limit of " + QByteArray::number(mMaxBodyBytes) + " bytes").constData());
        return false;
    }
    if (size <= mBody.size())
        return true;
    // A stated length is allocated once; a body of unknown length doubles its room as it grows.
    const qint64 room = mFraming == Framing::Length ? size : qMin(mMaxBodyBytes, qMax(size, 2 * qint64(mBody.size())));
    try {
        mBody.resize(qsizetype(room));
    } catch (const std::bad_alloc &) {
        RefuseReply(TransportCodes::BodyTooLarge, "no memory for the body");
        return false;
    }
    // Only a body allocated once: a growing one is moved by the system as a whole, which large pages prevent.
    if (mFraming == Framing::Length && room >= kLargeBody)
        platform::SocketIO::PreferLargePages(mBody.data(), room);
    return true;
}

// Reads body bytes straight into place; true once the body is complete.
bool QVWebDAVSocket::ReadBody()
{
    switch (mFraming) {
    case Framing::Empty:
        return true;
    case Framing::Length: {
        // Bytes beyond the stated length are not part of this reply and stay unread.
        mBodySize += platform::SocketIO::ReadInto(*this, mBody.data() + mBodySize, mExpectedLength - mBodySize);
        return mBodySize == mExpectedLength;
    }
    case Framing::Chunked:
        return ReadChunked();
    case Framing::UntilClose: {
        const qint64 available = bytesAvailable();
        if (available > 0 && GrowBody(mBodySize + available)) {
            const qint64 got = read(mBody.data() + mBodySize, available);
            if (got > 0)
                mBodySize += got;
        }
        return false; // only the server's close ends it
    }
    }
    return false;
}

// The chunked transfer coding, decoded as its bytes arrive.
bool QVWebDAVSocket::ReadChunked()
{
    constexpr qint64 kMaxSizeLine = 1024;
    for (;;) {
        switch (mChunkPart) {
        case ChunkPart::SizeLine: {
            if (!canReadLine()) {
                if (bytesAvailable() > kMaxSizeLine)
                    RefuseReply(TransportCodes::MalformedReply, "chunk size line too long");
                return false;
            }
            const QByteArray line = readLine(kMaxSizeLine + 1);
            const std::optional<qint64> size = line.endsWith('\n') ? ChunkSize(line) : std::nullopt;
            if (!size) {
                RefuseReply(TransportCodes::MalformedReply, "no chunk size");
                return false;
            }
            if (*size == 0)
                return true; // the last chunk; trailers are not looked at
            if (!GrowBody(mBodySize + *size))
                return false;
            mChunkLeft = *size;
            mChunkPart = ChunkPart::Data;
            break;
        }
        case ChunkPart::Data: {
            const qint64 got = platform::SocketIO::ReadInto(*this, mBody.data() + mBodySize, mChunkLeft);
            if (got <= 0)
                return false;
            mBodySize += got;
            mChunkLeft -= got;
            if (mChunkLeft > 0)
                return false;
            mChunkPart = ChunkPart::DataEnd;
            break;
        }
        case ChunkPart::DataEnd: {
            char end[2] = {};
            const qint64 got = peek(end, 2);
            if ((got >= 1 && end[0] != '\r') || (got == 2 && end[1] != '\n')) {
                RefuseReply(TransportCodes::MalformedReply, "chunk data not followed by CR LF");
                return false;
            }
            if (got < 2)
                return false;
            skip(2);
            mChunkPart = ChunkPart::SizeLine;
            break;
        }
        }
    }
}

void QVWebDAVSocket::FinishBody()
{
    mBody.truncate(qsizetype(mBodySize));
    DispatchMethod(mBody);
}

void QVWebDAVSocket::DispatchMethod(const QByteArray &body)
{
    const QString method = mRequest.value(QStringLiteral("method")).toString();
    using namespace TransportCodes;
    if (method == QLatin1String("PROPFIND")) {
        if (!HandleDirectoryData(body))
            RefuseReply(MalformedReply, "the listing is no multi-status document");
    } else if (method == QLatin1String("GET")) {
        HandleGetData(body);
    } else {
        const qint64 type = AckTypeOf(method);
        if (type != 0 && mResultCode == MultiStatus)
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
    QDomDocument document;
    if (!document.setContent(body, true) || !IsDAV(document.documentElement(), "multistatus")) {
        RefuseReply(TransportCodes::MalformedReply, "multi-status body is no multi-status document");
        return;
    }
    const QDomElement root = document.documentElement();
    for (QDomNode child = root.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (!IsDAV(child, "response"))
            continue;
        const qint64 status = StatusOfLine(FindChildWithName(child, "status").text().toLatin1());
        if (status == 0) {
            RefuseReply(TransportCodes::MalformedReply, "multi-status member without a status");
            return;
        }
        if (status < 200 || status > 299) {
            qCWarning(lcWebDAV).noquote() << mRequest.value(QStringLiteral("method")).toString() << PathText()
                                          << "failed: the server left"
                                          << FindChildWithName(child, "href").text().trimmed() << "with status"
                                          << status;
            ReportError(status);
            return;
        }
    }
    HandleAck(type);
}

bool QVWebDAVSocket::HandleDirectoryData(const QByteArray &body)
{
    QDomDocument document;
    if (!document.setContent(body, true))
        return false;
    const QDomElement root = document.documentElement();
    if (!IsDAV(root, "multistatus"))
        return false;
    mFinished = true;
    for (QDomNode child = root.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (IsDAV(child, "response"))
            HandleDirectoryResponse(child.toElement());
        if (mReleased)
            return true;
    }
    if (listener)
        mSendDirectoryTerminate = true;
    return true;
}

void QVWebDAVSocket::HandleDirectoryResponse(const QDomElement &response)
{
    QString href;
    QString dateText;
    qint64 size = 0;
    bool isDirectory = false;
    for (QDomNode child = response.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (IsDAV(child, "href")) {
            href = DeviceHelpers::DecodePath(child.toElement().text().trimmed());
        } else if (IsDAV(child, "propstat")) {
            const QDomElement modified = FindChildWithName(child, "getlastmodified");
            if (!modified.isNull() && modified.hasChildNodes())
                dateText = modified.text();
            const QDomElement type = FindChildWithName(child, "resourcetype");
            if (!type.isNull() && type.hasChildNodes())
                isDirectory = true;
            const QDomElement length = FindChildWithName(child, "getcontentlength");
            if (!length.isNull() && length.hasChildNodes())
                size = length.text().trimmed().split(u'.').value(0).toLongLong();
        }
    }
    // Some servers write absolute URLs as hrefs.
    if (href.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)) {
        const qsizetype slash = href.indexOf(u'/', 7);
        href = slash < 0 ? QStringLiteral("/") : href.mid(slash);
    }
    const QString prefix = QStringLiteral("/sdcard/") + mPrefix;
    if (!href.startsWith(prefix)) {
        qCWarning(lcWebDAV).noquote() << "Path did not start with prefix as expected:" << href;
        return;
    }
    if (listener)
        listener->FILE_ReceiveDirectoryItem(href.mid(prefix.size()), ParseHTTPDate(dateText), size, isDirectory,
                                            mUserData);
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
    if (mFinished)
        return;
    mFinished = true;
    if (listener)
        listener->FILE_ReceiveError(code, PathText(), mUserData);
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
    if (mReleased)
        return;
    if (error() == QAbstractSocket::RemoteHostClosedError) {
        // What arrived before the close may complete the reply, or be a body that ends by closing.
        ReadReply();
        if (mReleased)
            return;
        if (mState == ReplyState::AwaitingBody && mFraming == Framing::UntilClose) {
            FinishBody();
            return;
        }
    }
    // A move or copy is reported too (with both paths), so its caller never waits for ever.
    ReportError(platform::SocketErrors::Code(error()));
    Release();
}

void QVWebDAVSocket::Release()
{
    if (mReleased)
        return;
    mReleased = true;
    mTimeoutTimer.stop();
    abort();
    if (mBrevant)
        mBrevant->ReleaseWebDAVSocket(this);
    if (mSendDirectoryTerminate) {
        mSendDirectoryTerminate = false;
        if (listener)
            listener->FILE_ReceiveDirectoryItem(QString(), QDateTime(), 0, false, mUserData);
    }
    deleteLater();
}
