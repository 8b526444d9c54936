#include "core/NetworkUtilities.h"

#include "core/StringConversions.h"

#include <QDeadlineTimer>
#include <QNetworkInterface>
#include <QProcess>
#include <QRegularExpression>
#include <QTimer>

namespace NetworkUtilities {

namespace {

constexpr int kPollMs = 500;

} // namespace

QList<NetworkInterface> SystemInterfaces()
{
    QList<NetworkInterface> list;
    const QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &interface : interfaces)
        for (const QNetworkAddressEntry &entry : interface.addressEntries())
            if (entry.ip().protocol() == QAbstractSocket::IPv4Protocol)
                list.append({entry.ip().toString(), entry.netmask().toString()});
    return list;
}

bool IsHostReachable(const QString &host, const QList<NetworkInterface> &interfaces)
{
    const uint32_t address = StringConversions::StringToIP(host);
    for (const NetworkInterface &interface : interfaces) {
        const uint32_t mask = StringConversions::StringToIP(interface.mask);
        if ((StringConversions::StringToIP(interface.address) & mask) == (address & mask))
            return true;
    }
    return false;
}

bool IsHostReachable(const QString &host)
{
    return IsHostReachable(host, SystemInterfaces());
}

bool IsEchoReply(const QByteArray &pingOutput)
{
    // "64 bytes from 127.0.0.1: icmp_seq=1 ttl=64 time=0.05 ms". Error reports carry icmp_seq too
    // ("From 10.0.0.1 icmp_seq=1 Destination Host Unreachable"), and ping's own complaints quote
    // the host text, so only a line that starts as a reply counts.
    const QRegularExpression reply(QStringLiteral("^\\d+ bytes from \\S+.* icmp_seq=\\d+"),
                                   QRegularExpression::MultilineOption);
    return reply.match(QString::fromLatin1(pingOutput)).hasMatch();
}

bool IsPingableHost(const QString &host)
{
    // An argument list, never a shell; a host that ping would read as an option is no host.
    if (host.isEmpty() || host.startsWith(QLatin1Char('-')))
        return false;
    for (QChar c : host)
        if (c.isSpace() || c.category() == QChar::Other_Control)
            return false;
    return true;
}

QStringList PingArguments(const QString &host)
{
    return {QStringLiteral("-c"), QStringLiteral("1"), QStringLiteral("-W"), QStringLiteral("1"), host};
}

bool PingHost(const QString &host)
{
    if (!IsPingableHost(host))
        return false;
    QProcess ping;
    ping.setProcessChannelMode(QProcess::MergedChannels);
    ping.start(QStringLiteral("ping"), PingArguments(host));
    if (!ping.waitForStarted(kPingDeadlineMs))
        return false;
    if (!ping.waitForFinished(kPingDeadlineMs)) {
        ping.kill();
        ping.waitForFinished(kPingDeadlineMs);
    }
    return PingAnswered(ping);
}

bool PingAnswered(QProcess &ping)
{
    // Linux ping ends with 0 only when a reply came back; the output must show the reply as well.
    return ping.state() == QProcess::NotRunning && ping.error() != QProcess::FailedToStart
           && ping.exitStatus() == QProcess::NormalExit && ping.exitCode() == 0 && IsEchoReply(ping.readAll());
}

QStringList DefaultInternetHosts()
{
    return {QStringLiteral("1.1.1.1"), QStringLiteral("8.8.8.8"), QStringLiteral("9.9.9.9")};
}

bool IsInternetReachable(const QStringList &hosts, const std::function<bool(const QString &)> &ping)
{
    for (const QString &host : hosts)
        if (ping(host))
            return true;
    return false;
}

InternetReachabilityChecker::InternetReachabilityChecker(QObject *parent, QStringList hosts, int startDelayMs)
    : QThread(parent), mHosts(std::move(hosts)), mStartDelayMs(startDelayMs)
{
}

InternetReachabilityChecker::~InternetReachabilityChecker()
{
    // A window may close while the test runs: stop at the next host and wait for the thread.
    requestInterruption();
    wait();
}

void InternetReachabilityChecker::StartChecking()
{
    if (mTimer || isRunning() || isFinished())
        return; // a checker checks once
    mTimer = new QTimer(this);
    mTimer->setInterval(kPollMs);
    connect(mTimer, &QTimer::timeout, this, &InternetReachabilityChecker::TimerAction);
    mTimer->start();
    start();
}

void InternetReachabilityChecker::Event_Run()
{
    QDeadlineTimer delay(mStartDelayMs);
    while (!delay.hasExpired() && !isInterruptionRequested())
        QThread::msleep(20);
    bool reachable = false;
    for (const QString &host : mHosts) {
        if (isInterruptionRequested())
            break;
        if (PingHost(host)) {
            reachable = true;
            break;
        }
    }
    mResult.store(reachable ? 1 : 0);
}

void InternetReachabilityChecker::TimerAction()
{
    const int64_t result = mResult.load();
    if (result < 0)
        return;
    mTimer->stop();
    mTimer->deleteLater();
    mTimer = nullptr;
    emit InternetReachable(this, result == 1);
}

} // namespace NetworkUtilities
