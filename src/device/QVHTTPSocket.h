#pragma once
#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QVariant>

#include "device/ListenerPointer.h"
#include "device/QVHTTPListener.h"

class Brevant;
class QNetworkAccessManager;
class QNetworkReply;

// Carries one HTTP request to a device and hands its outcome to the listener, then frees its slot
// in the device's pool. A GET times out after 2000 ms; a firmware upload has no time-out and
// reports the progress lines the device writes while it works.
class QVHTTPSocket : public QObject {
    Q_OBJECT
public:
    static constexpr int kDefaultTimeoutMs = 2000;

    QVHTTPSocket(Brevant *device, QNetworkAccessManager *network);
    ~QVHTTPSocket() override;

    qint64 index = -1;
    ListenerPointer<QVHTTPListener> listener;
    QString mURL;

    void SendGETRequest(const QString &url, qint64 requestType, QVHTTPListener *listener, const QVariant &userData);
    void UploadFormData(const QString &url, const QString &fieldName, const QString &fileName, const QByteArray &data,
                        QVHTTPListener *listener);
    // Stops the time-out, drops the connection and empties the pool slot; the socket is deleted later.
    void Release();
    void SetTimeout(int ms) { mTimeoutMs = ms; }
    bool IsReleased() const { return mReleased; }

    // "[25]Writing" gives 25 and "Writing"; a line without a leading "[n]" gives -1.
    static QPair<qint64, QString> DecodeProgressString(const QString &line);

protected:
    virtual void Event_PageReceived(const QByteArray &body);
    virtual void Event_Error(qint64 code);
    virtual void Event_ReceiveProgress(const QByteArray &newData);
    virtual void TimeoutTimerAction();

private:
    void Attach(QNetworkReply *reply);
    void ReplyFinished();
    void ReplyReadyRead();

    QPointer<Brevant> mBrevant;
    QPointer<QNetworkAccessManager> mNetwork;
    QPointer<QNetworkReply> mReply;
    QByteArray mBody;
    bool mReceiveProgress = false;
    qint64 mRequestType = 0;
    QTimer *mTimeoutTimer = nullptr;
    QVariant mUserData;
    bool mReleased = false;
    int mTimeoutMs = kDefaultTimeoutMs;
};
