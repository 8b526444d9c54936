#include "core/NetworkUtilities.h"

#include "core/StringConversions.h"

#include <QNetworkInterface>
#include <QProcess>
#include <QRegularExpression>

namespace NetworkUtilities {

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

} // namespace NetworkUtilities
