#pragma once
#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QVariant>
#include <functional>
#include <vector>

#include "device/ListenerPointer.h"
#include "device/QVHTTPListener.h"

class QNetworkAccessManager;
class QNetworkReply;

// A request that asked for what another one under way already asks (a poll made again): it hears
// the same outcome, with its own request type and user data.
struct JoinedRequest {
    ListenerPointer<QVHTTPListener> listener;
    qint64 requestType = 0;
    QVariant userData;
};

// Carries one HTTP request to a device and hands its one outcome to the listener, then gives its slot
// back to the pool that made it: the page (status below 400, possibly empty) with code 0, an error page with
// its HTTP status as the code and its text, or a transport failure with its code and no text. A GET
// times out after 2000 ms; a firmware upload has no time-out and reports the progress lines the
// device writes while it works. A request sent without a listener logs its failure; a listener logs
// the failures it hears itself, so that one that polls can write a run of them once.
class QVHTTPSocket : public QObject {
    Q_OBJECT
public:
    static constexpr int kDefaultTimeoutMs = 2000;
    // The longest page read into memory; a longer one fails with TransportCodes::BodyTooLarge.
    static constexpr qint64 kDefaultMaxBodyBytes = qint64(64) * 1024 * 1024;
    // How much of a device's error page the log keeps.
    static constexpr qsizetype kLoggedPageBytes = 200;

    // A child of network, whose owner finds it, and its "time-out" timer, among its children.
    explicit QVHTTPSocket(QNetworkAccessManager *network);
    ~QVHTTPSocket() override;

    qint64 index = -1;
    ListenerPointer<QVHTTPListener> listener;
    QString mURL;
    // Heard after listener, in the order they joined.
    std::vector<JoinedRequest> joined;

    void SendGETRequest(const QString &url, qint64 requestType, QVHTTPListener *listener, const QVariant &userData);
    // False, with the socket released and nothing sent, when the request can't start.
    [[nodiscard]] bool UploadFormData(const QString &url, const QString &fieldName, const QString &fileName,
                                      const QByteArray &data, QVHTTPListener *listener);
    // The multipart body of a firmware upload, boundary and all.
    static QByteArray FormDataBody(const QString &fieldName, const QString &fileName, const QByteArray &data);
    // Stops the time-out, drops the connection and empties the pool slot; the socket is deleted later.
    void Release();
    void SetTimeout(int ms) { mTimeoutMs = ms; }
    void SetMaxBodyBytes(qint64 bytes) { mMaxBodyBytes = bytes; }
    bool IsReleased() const { return mReleased; }
    // The listener leaves: the first live request that joined takes its place. False when none did,
    // or when the outcome is being handed out already (the rest hear it all the same).
    bool HandOverToJoined();
    bool Delivering() const { return mDelivering; }
    // The device has begun to answer, or its answer is being handed out: a request made now must not
    // share it, as it would hear what the device held before it was asked.
    bool AnswerBegun() const;
    // Called once when the socket is released, to give its slot back; none for a socket of no pool.
    void GiveBackTo(std::function<void(QVHTTPSocket *)> giveBack) { mGiveBack = std::move(giveBack); }

    // "[25]Writing" gives 25 and "Writing"; a line without a leading "[n]" gives -1.
    static QPair<qint64, QString> DecodeProgressString(const QString &line);

protected:
    virtual void Event_PageReceived(const QByteArray &body);
    virtual void Event_Error(qint64 code);
    virtual void Event_ReceiveProgress(const QByteArray &newData);
    // A whole page whose status is 400 or more.
    virtual void Event_ErrorPage(int status);
    virtual void TimeoutTimerAction();

private:
    void Attach(QNetworkReply *reply);
    // Ends the request: the listener hears its outcome once, then the socket is released.
    void Deliver(const RequestOutcome &outcome);
    void LogUnheardFailure(const QByteArray &text, qint64 code) const;
    void ReplyFinished();
    void ReplyReadyRead();
    // The HTTP status of the reply so far, 0 while none arrived.
    int HttpStatus() const;

    std::function<void(QVHTTPSocket *)> mGiveBack;
    QPointer<QNetworkAccessManager> mNetwork;
    QPointer<QNetworkReply> mReply;
    QByteArray mBody;
    bool mReceiveProgress = false;
    qint64 mRequestType = 0;
    QTimer *mTimeoutTimer = nullptr;
    QVariant mUserData;
    bool mReleased = false;
    bool mDelivering = false;
    // A listener that was given and has gone since hears nothing; a request sent without one logs.
    bool mListenerGiven = false;
    // What the network said of a failure, for the log of one that nobody hears.
    QString mFailureDetail;
    int mTimeoutMs = kDefaultTimeoutMs;
    qint64 mMaxBodyBytes = kDefaultMaxBodyBytes;
};
