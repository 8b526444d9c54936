#pragma once
#include <QObject>
#include <QStringList>
#include <QTimer>

#include "core/NetworkUtilities.h"

class QProcess;

// Whether the internet answers, asked without blocking: the hosts are pinged in order through the
// system's ping, each as a process whose end the event loop reports, and each with its own
// deadline in case ping hangs. Answers once: true at the first echo reply, false when no host
// replied. Nothing is pinged before Start, and a second Start does nothing.
class InternetCheck : public QObject {
    Q_OBJECT
public:
    explicit InternetCheck(QStringList hosts = NetworkUtilities::DefaultInternetHosts(), QObject *parent = nullptr,
                           int pingDeadlineMs = NetworkUtilities::kPingDeadlineMs);
    ~InternetCheck() override;

    // Pings the first host from the event loop, so the answer never comes inside this call.
    void Start();
    bool Running() const { return mStarted && !mAnswered; }

signals:
    void Answered(bool reachable);

private:
    void PingNext();
    void PingEnded(bool replied);
    void DropPing();

    QStringList mHosts;
    qsizetype mNext = 0;
    QProcess *mPing = nullptr;
    QTimer mDeadline;
    bool mStarted = false;
    bool mAnswered = false;
};
