#pragma once
#include <QElapsedTimer>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

#include "device/HTTPReplyReader.h"
#include "device/InternetHeaders.h"
#include "device/ListenerPointer.h"
#include "device/OnExisting.h"
#include "device/QVWebDAVListener.h"
#include "device/WebDAVMultiStatus.h"
#include "model/Range.h"

class Brevant;

// The program's own HTTP/1.1 client for a device's WebDAV tree: one request on one connection,
// whose outcome reaches the listener once; then the socket gives back its slot to the pool that made it.
class QVWebDAVSocket : public QTcpSocket {
    Q_OBJECT
public:
    // Every request ends within this many milliseconds of silence unless the device says otherwise.
    static constexpr int kDefaultTimeoutMs = 30000;
    // The longest reply body read into memory; a longer one fails with TransportCodes::BodyTooLarge.
    static constexpr qint64 kDefaultMaxBodyBytes = qint64(512) * 1024 * 1024;

    QVWebDAVSocket(Brevant *device, const QString &showPath);
    ~QVWebDAVSocket() override;

    ListenerPointer<QVWebDAVListener> listener;
    QString mPrefix;

    void CopyFile(const QString &source, const QString &destination, OnExisting onExisting,
                  QVWebDAVListener *listener, const QVariant &userData);
    void CreateDirectory(const QString &path, QVWebDAVListener *listener, const QVariant &userData);
    void DeleteFileAtPath(const QString &path, QVWebDAVListener *listener, const QVariant &userData);
    // target: null (data delivered as bytes), bytes (replaced by the data) or a show object filled from them.
    void GetDataForObjectAtPath(const QString &path, const QVariant &target, QVWebDAVListener *listener,
                                const QVariant &userData, std::optional<Range> range = std::nullopt);
    void GetDirectoryListingFromPath(const QString &path, QVWebDAVListener *listener, const QVariant &userData);
    void MoveFile(const QString &source, const QString &destination, OnExisting onExisting,
                  QVWebDAVListener *listener, const QVariant &userData);
    // onExisting Refuse: a file already at path is kept, and the store fails with 412.
    void PutDataAtPath(const QString &path, const QByteArray &data, QVWebDAVListener *listener,
                       const QVariant &userData, std::optional<Range> range = std::nullopt,
                       OnExisting onExisting = OnExisting::Replace);
    // A PUT whose body is the first size bytes of an open local file, read a piece at a time as the
    // connection takes them, so neither the whole file nor the wait for it holds the window. A file
    // that ends early or cannot be read fails the request with TransportCodes::LocalFileUnreadable.
    void PutFileAtPath(const QString &path, std::unique_ptr<QIODevice> source, qint64 size,
                       QVWebDAVListener *listener, const QVariant &userData);
    // Closes the connection, frees the pool slot and ends a listing; the socket is deleted later.
    void Release();

    // Milliseconds without progress after which the request fails with 110; 0 waits for ever. A
    // request under way counts its silence from now.
    void SetTimeout(int ms);
    void SetMaxBodyBytes(qint64 bytes) { mMaxBodyBytes = bytes; }
    bool IsReleased() const { return mReleased; }
    // Called once when the socket is released, to give its slot back; none for a socket of no pool.
    void GiveBackTo(std::function<void(QVWebDAVSocket *)> giveBack) { mGiveBack = std::move(giveBack); }

protected:
    virtual void Event_Connected();
    virtual void Event_DataAvailable();
    virtual void Event_Error();

private:
    // MOVE and COPY: the same request to a Destination.
    void SendTransfer(const QByteArray &method, const QString &source, const QString &destination,
                      OnExisting onExisting, QVWebDAVListener *listener, const QVariant &userData);
    void BeginNewRequest();
    QByteArray MakePath(const QString &path) const;
    void SendRequest(const QByteArray &method, const QByteArray &url, const QByteArray &body);
    void SetRequestHeader(const QByteArray &name, const QByteArray &value);
    void WriteRequestPacket();
    void WriteNextSourcePiece();
    void TimeoutAction();
    void RestartTimeout();

    void ReadReply(qint64 budget);
    void ReadReplyBytes(qint64 budget);
    // Reads as much of a listing as has come, within a slice of the event loop.
    void ReadListingAsItComes();
    bool FeedReply(qint64 max);
    void DispatchStatus();
    bool ReadBody(qint64 max);
    void FinishBody();
    void RefuseReply(qint64 code, const QByteArray &why);
    void DispatchMethod(const QByteArray &body);
    void HandleMultiStatusAck(const QByteArray &body, qint64 type);
    // A listing is read and handed over a slice at a time, each from the event loop (ListingSlice),
    // so that a folder of thousands of entries never holds the window; the request keeps its slot
    // until its end has been handed over.
    void HandleDirectoryData(const QByteArray &body);
    void HandOverListing();
    void HandleDirectoryResponse(const WebDAVMultiStatus::Member &response);
    void HandleGetData(const QByteArray &body);
    void HandleAck(qint64 type);
    void HandleHTTPError(qint64 code);
    void ReportError(qint64 code);
    void ReportFailure(const RequestOutcome &outcome);
    QString PathText() const;

    QPointer<Brevant> mBrevant;
    std::function<void(QVWebDAVSocket *)> mGiveBack;
    QByteArray mLocalPath;
    QVariant mObject;
    HTTPReplyReader mReply;
    QByteArray mPutData;
    // A body sent from a local file: the file, and how much of it is still to go.
    std::unique_ptr<QIODevice> mPutSource;
    qint64 mPutSourceLeft = 0;
    InternetHeaders mRequestHeaders;
    QMap<QString, QVariant> mRequest;
    bool mSendDirectoryTerminate = false;
    // The listing being read and how much of its body it has been given, the members read, and how
    // many of them have been handed over.
    std::unique_ptr<WebDAVMultiStatus::Reader> mListingReader;
    qint64 mListingFed = 0;
    QList<WebDAVMultiStatus::Member> mListed;
    qsizetype mHandedOver = 0;
    bool mHandingOver = false; // the connection has done its part: only the listing's slices are left
    QVariant mUserData;
    bool mReleased = false;
    bool mFinished = false; // the listener has had its one outcome
    bool mReadQueued = false; // the rest of a body is read in the next turn
    bool mInCall = false;     // inside the call that made the request, where no outcome may come
    QTimer mTimeoutTimer;
    QElapsedTimer mLastProgress; // when the request last went on
    int mTimeoutMs = kDefaultTimeoutMs;
    qint64 mMaxBodyBytes = kDefaultMaxBodyBytes;
};
