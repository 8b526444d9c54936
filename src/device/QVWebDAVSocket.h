#pragma once
#include <QMap>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>
#include <QVariant>
#include <optional>

#include "device/InternetHeaders.h"
#include "device/ListenerPointer.h"
#include "device/QVWebDAVListener.h"
#include "model/Range.h"

class Brevant;
class QDomElement;

// The program's own HTTP/1.1 client for a device's WebDAV tree: one request on one connection,
// whose outcome reaches the listener once; then the socket gives back its slot in the device's pool.
class QVWebDAVSocket : public QTcpSocket {
    Q_OBJECT
public:
    // A reply that is no HTTP, or a listing that is no multi-status document.
    static constexpr int kMalformedReply = 100;
    // Every request ends within this many milliseconds of silence unless the device says otherwise.
    static constexpr int kDefaultTimeoutMs = 30000;

    QVWebDAVSocket(Brevant *device, const QString &showPath);
    ~QVWebDAVSocket() override;

    ListenerPointer<QVWebDAVListener> listener;
    QString mPrefix;

    void CopyFile(const QString &source, const QString &destination, QVWebDAVListener *listener,
                  const QVariant &userData);
    void CreateDirectory(const QString &path, QVWebDAVListener *listener, const QVariant &userData);
    void DeleteFileAtPath(const QString &path, QVWebDAVListener *listener, const QVariant &userData);
    // target: null (data delivered as bytes), bytes (replaced by the data) or a show object filled from them.
    void GetDataForObjectAtPath(const QString &path, const QVariant &target, QVWebDAVListener *listener,
                                const QVariant &userData, std::optional<Range> range = std::nullopt);
    void GetDirectoryListingFromPath(const QString &path, QVWebDAVListener *listener, const QVariant &userData);
    void MoveFile(const QString &source, const QString &destination, QVWebDAVListener *listener,
                  const QVariant &userData);
    void PutDataAtPath(const QString &path, const QByteArray &data, QVWebDAVListener *listener,
                       const QVariant &userData, std::optional<Range> range = std::nullopt);
    // Closes the connection, frees the pool slot and ends a listing; the socket is deleted later.
    void Release();

    // Milliseconds without progress after which the request fails with 110; 0 waits for ever.
    void SetTimeout(int ms) { mTimeoutMs = ms; }
    bool IsReleased() const { return mReleased; }

protected:
    virtual void Event_Connected();
    virtual void Event_DataAvailable();
    virtual void Event_Error();

private:
    // MOVE and COPY: the same request to a Destination.
    void SendTransfer(const QByteArray &method, const QString &source, const QString &destination,
                      QVWebDAVListener *listener, const QVariant &userData);
    enum class ReplyState { AwaitingHeaders, AwaitingBody };

    void BeginNewRequest();
    QByteArray MakePath(const QString &path) const;
    void SendRequest(const QByteArray &method, const QByteArray &url, const QByteArray &body);
    void SetRequestHeader(const QByteArray &name, const QByteArray &value);
    void WriteRequestPacket();
    void TimeoutAction();
    void RestartTimeout();

    bool ReadHeaderBlock();
    void DispatchStatus();
    void FrameBody();
    void DispatchMethod(const QByteArray &body);
    bool HandleDirectoryData(const QByteArray &body);
    void HandleDirectoryResponse(const QDomElement &response);
    void HandleGetData(const QByteArray &body);
    void HandleAck(qint64 type);
    void HandleHTTPError(qint64 code);
    void ReportError(qint64 code);
    QString PathText() const;

    QPointer<Brevant> mBrevant;
    QByteArray mLocalPath;
    QVariant mObject;
    QByteArray mPartialContent; // bytes of the reply after the header block
    QByteArray mHeaderBytes;    // the reply while its header block is incomplete
    QByteArray mPutData;
    InternetHeaders mReceivedHeaders;
    InternetHeaders mRequestHeaders;
    QMap<QString, QVariant> mRequest;
    qint64 mResultCode = 0;
    bool mSendDirectoryTerminate = false;
    QVariant mUserData;
    ReplyState mState = ReplyState::AwaitingHeaders;
    bool mReleased = false;
    bool mFinished = false; // the listener has had its one outcome
    QTimer mTimeoutTimer;
    int mTimeoutMs = kDefaultTimeoutMs;
};
