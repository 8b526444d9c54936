#pragma once
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QVariant>
#include <functional>
#include <memory>

class Brevant;
class PasswordWindow;
class QVWebDAVListener;
class QWidget;
class WindowFileRequest;

// The file requests of one editor window on their way to its device. It counts the changes (stores,
// moves, copies, deletions, new folders) under way, so that the window can say when one waits for
// the device; and it holds the requests the device refused for want of a password: the user is
// asked once for all of them, in the prompt the Navigator uses, and they go again with the password
// given. A prompt cancelled tells the refusal once; each held request then ends, told to its
// listener as not sent (DeviceCodes::PasswordNotGiven), which pages leave to the window to tell.
class EditorWindowRequests : public QObject {
    Q_OBJECT
public:
    // How long a change may be under way before the window says it waits for the device.
    static constexpr int kWaitingMs = 1000;

    enum class Kind { Read, Change };
    // Sends the request with the reply given in place of the caller's listener; called again, with
    // a new reply, when a refused request goes again.
    using Sender = std::function<void(QVWebDAVListener *via)>;

    EditorWindowRequests(std::shared_ptr<Brevant> device, QWidget *window);

    // ack: the DeviceCodes::Ack a change ends with, 0 for a read. resendable false: the request reads
    // its source as it goes and cannot go twice; its refusal reaches its listener as it came, and the
    // password is asked for all the same.
    void Send(qint64 ack, QVWebDAVListener *listener, const QString &path, const QVariant &userData, Sender send,
              bool resendable = true);

    // A change has been under way for kWaitingMs or more and has not ended.
    bool ChangeWaiting() const { return mChangeWaiting; }
    // A change is under way, or refused for want of a password and held to go again.
    bool ChangesPending() const { return mChangesUnderWay > 0 || !mHeld.isEmpty(); }

signals:
    void ChangeWaitingChanged();
    // ChangesPending may have changed.
    void ChangesPendingChanged();

private:
    friend class WindowFileRequest;
    void Started(WindowFileRequest *request);
    void Stopped(WindowFileRequest *request);
    // A request the device refused for want of a password.
    void Refused(WindowFileRequest *request);
    void Ask();
    void PasswordTaken();
    void PasswordDeclined();

    std::shared_ptr<Brevant> mDevice;
    QPointer<QWidget> mWindow;
    QList<QPointer<WindowFileRequest>> mHeld;
    QPointer<PasswordWindow> mPrompt;
    bool mAskPending = false;
    qint64 mFailCount = 0;
    int mChangesUnderWay = 0;
    bool mChangeWaiting = false;
    QTimer mWaitingTimer;
};
