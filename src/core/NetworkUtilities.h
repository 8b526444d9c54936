#pragma once
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QThread>
#include <atomic>
#include <functional>
#include <memory>

class QProcess;
class QTimer;

// Whether a device address is on one of the computer's subnets, and whether the internet answers.
namespace NetworkUtilities {

// One IPv4 address of the computer with its subnet mask, both dotted texts.
struct NetworkInterface {
    QString address;
    QString mask;
};

// The computer's IPv4 addresses; interfaces without one are left out, since an empty mask matches every host.
QList<NetworkInterface> SystemInterfaces();

// True when host lies in the subnet of one of interfaces.
bool IsHostReachable(const QString &host, const QList<NetworkInterface> &interfaces);
bool IsHostReachable(const QString &host);

// One echo request through the system's ping; true only when an echo reply came back.
bool PingHost(const QString &host);
// Whether host may go to ping as its last argument: not empty, no option, no spaces or control
// characters.
bool IsPingableHost(const QString &host);
// The arguments of one echo request to host, waiting at most a second for the reply.
QStringList PingArguments(const QString &host);
// ping's own limit is 1 s; a ping that runs this long has hung.
constexpr int kPingDeadlineMs = 2000;
// Whether the ping process, run with merged output channels, ended after an echo reply. Reads its
// output.
bool PingAnswered(QProcess &ping);
// True when ping's output holds an echo reply line (not an error report such as "Destination Host Unreachable").
bool IsEchoReply(const QByteArray &pingOutput);

// Public hosts that answer echo requests; only the default of the internet test.
QStringList DefaultInternetHosts();
// Pings hosts in order and answers true at the first reply.
bool IsInternetReachable(const QStringList &hosts = DefaultInternetHosts(),
                         const std::function<bool(const QString &)> &ping = PingHost);

// Runs the internet test on its own thread; a timer on the owner's thread polls the one result and
// raises InternetReachable there, once.
class InternetReachabilityChecker : public QThread {
    Q_OBJECT
public:
    explicit InternetReachabilityChecker(QObject *parent = nullptr, QStringList hosts = DefaultInternetHosts(),
                                         int startDelayMs = 2500);
    ~InternetReachabilityChecker() override;

    void StartChecking();
    // -1 while unknown, then 1 reachable or 0 not.
    int64_t Result() const { return mResult.load(); }
    bool TimerRunning() const { return mTimer != nullptr; }

signals:
    void InternetReachable(InternetReachabilityChecker *checker, bool reachable);

protected:
    void run() override { Event_Run(); }
    virtual void Event_Run();

private:
    void TimerAction();

    QStringList mHosts;
    int mStartDelayMs;
    std::atomic<int64_t> mResult{-1};
    QTimer *mTimer = nullptr; // from StartChecking until the answer is reported
};

} // namespace NetworkUtilities
