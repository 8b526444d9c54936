#include "device/QVWebDAVSocket.h"

#include <QCoreApplication>
#include <QDomDocument>

#include "device/Brevant.h"
#include "core/DebugExtensions.h"
#include "core/StringExtensions.h"
#include "core/URLEncoding.h"
#include "device/DeviceHelpers.h"
#include "model/Resource.h"
#include "platform/SocketErrors.h"

namespace {

constexpr qsizetype kMaxHeaderBlock = 64 * 1024;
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
        DebugExtensions::Log(QStringLiteral("Unknown month abbreviation ") + fields[2]);
    const QStringList time = fields[4].split(u':');
    if (time.size() < 3)
        return {};
    const QDate date(fields[3].toInt(), month, fields[1].toInt());
    const QTime clock(time[0].toInt(), time[1].toInt(), time[2].toInt());
    if (!date.isValid() || !clock.isValid())
        return {};
    return QDateTime(date, clock, Qt::UTC);
}

// Chunked transfer coding: the decoded body, or nullopt while incomplete. malformed is set when the
// bytes can never form a chunked body.
std::optional<QByteArray> Dechunk(const QByteArray &body, bool &malformed)
{
    QByteArray result;
    qsizetype pos = 0;
    malformed = false;
    for (;;) {
        const qsizetype lineEnd = body.indexOf("\r\n", pos);
        if (lineEnd < 0) {
            if (body.size() - pos > 1024)
                malformed = true;
            return std::nullopt;
        }
        const int64_t size = StringExtensions::HexValue(QString::fromLatin1(body.mid(pos, qMin<qsizetype>(lineEnd - pos, 32))));
        if (size < 0) {
            malformed = true;
            return std::nullopt;
        }
        if (size == 0)
            return result; // the last chunk; trailers are not looked at
        const qsizetype dataStart = lineEnd + 2;
        if (body.size() - dataStart < size + 2)
            return std::nullopt;
        result.append(body.constData() + dataStart, qsizetype(size));
        pos = dataStart + qsizetype(size) + 2;
    }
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
    mPartialContent.clear();
    mHeaderBytes.clear();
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

    mRequestHeaders.SetHeader("Host", host);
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

    QByteArray packet = mRequest.value(QStringLiteral("method")).toString().toLatin1() + ' ' + mLocalPath
        + " HTTP/1.1\r\n" + mRequestHeaders.Source() + "\r\n\r\n" + mPutData;
    RestartTimeout();
    write(packet);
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
    ReportError(platform::SocketErrors::TimedOut);
    Release();
}

void QVWebDAVSocket::Event_DataAvailable()
{
    if (mReleased)
        return;
    RestartTimeout();
    const QByteArray bytes = readAll();
    if (mState == ReplyState::AwaitingHeaders) {
        mHeaderBytes += bytes;
        if (!ReadHeaderBlock())
            return;
        DispatchStatus();
    } else {
        mPartialContent += bytes;
        FrameBody();
    }
}

// Gathers the status line and header block across reads; false while they are incomplete.
bool QVWebDAVSocket::ReadHeaderBlock()
{
    const qsizetype end = mHeaderBytes.indexOf("\r\n\r\n");
    if (end < 0) {
        if (mHeaderBytes.size() > kMaxHeaderBlock || (mHeaderBytes.size() >= 5 && !mHeaderBytes.startsWith("HTTP/"))) {
            ReportError(kMalformedReply);
            Release();
        }
        return false;
    }
    const QList<QByteArray> lines = mHeaderBytes.left(end).split('\n');
    mPartialContent = mHeaderBytes.mid(end + 4);
    mHeaderBytes.clear();

    const QList<QByteArray> status = lines.value(0).trimmed().split(' ');
    bool ok = false;
    mResultCode = status.value(1).toLongLong(&ok);
    if (!status.value(0).startsWith("HTTP/") || !ok || mResultCode < 100 || mResultCode > 999) {
        ReportError(kMalformedReply);
        Release();
        return false;
    }
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].endsWith('\r') ? lines[i].chopped(1) : lines[i];
        const qsizetype colon = line.indexOf(':');
        if (colon >= 0)
            mReceivedHeaders.AppendHeader(line.left(colon), line.mid(colon + 1).trimmed());
    }
    mState = ReplyState::AwaitingBody;
    return true;
}

void QVWebDAVSocket::DispatchStatus()
{
    if (mResultCode == 401) {
        // The listener hears first, so a password prompt it opens still sees the earlier failures.
        HandleHTTPError(401);
        if (mBrevant)
            mBrevant->authFailCount += 1;
        Release();
    } else if (mResultCode >= 200 && mResultCode <= 207) {
        if (mBrevant)
            mBrevant->authFailCount = 0;
        FrameBody();
    } else {
        if (mResultCode == 403)
            DebugExtensions::Log(QStringLiteral("Could not store the file \"") + PathText()
                               + QStringLiteral("\" because permission was denied."));
        else if (mResultCode < 400 || mResultCode > 499)
            DebugExtensions::Log(QStringLiteral("Unknown HTTP Result ") + QString::number(mResultCode));
        // Every refusal reaches the listener, so nobody waits for an outcome that never comes.
        HandleHTTPError(mResultCode);
        Release();
    }
}

void QVWebDAVSocket::FrameBody()
{
    if (mReleased)
        return;
    QByteArray body;
    if (mReceivedHeaders.Value("Transfer-Encoding").trimmed().compare("chunked", Qt::CaseInsensitive) == 0) {
        bool malformed = false;
        const auto decoded = Dechunk(mPartialContent, malformed);
        if (malformed) {
            ReportError(kMalformedReply);
            Release();
            return;
        }
        if (!decoded)
            return;
        body = *decoded;
    } else {
        bool ok = false;
        const QByteArray lengthText = mReceivedHeaders.Value("Content-Length").trimmed();
        qint64 expected = lengthText.isEmpty() ? 0 : lengthText.split('.').value(0).toLongLong(&ok);
        if (!lengthText.isEmpty() && (!ok || expected < 0)) {
            ReportError(kMalformedReply);
            Release();
            return;
        }
        // Without a length only an empty body is complete; one that ends by closing is a lost connection.
        if (mPartialContent.size() < expected || (lengthText.isEmpty() && !mPartialContent.isEmpty()))
            return;
        // Bytes beyond the announced length are not part of this reply.
        body = mPartialContent.left(expected);
    }
    DispatchMethod(body);
}

void QVWebDAVSocket::DispatchMethod(const QByteArray &body)
{
    const QString method = mRequest.value(QStringLiteral("method")).toString();
    if (method == QLatin1String("PROPFIND")) {
        if (!HandleDirectoryData(body))
            ReportError(kMalformedReply);
    } else if (method == QLatin1String("GET"))
        HandleGetData(body);
    else if (method == QLatin1String("PUT"))
        HandleAck(4);
    else if (method == QLatin1String("DELETE"))
        HandleAck(2);
    else if (method == QLatin1String("MKCOL"))
        HandleAck(1);
    else if (method == QLatin1String("MOVE"))
        HandleAck(3);
    else if (method == QLatin1String("COPY"))
        HandleAck(5);
    Release();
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
        DebugExtensions::Log(QStringLiteral("Path did not start with prefix as expected"));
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
        DebugExtensions::Log(QStringLiteral("Unknown object type in HandleGetData"));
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
