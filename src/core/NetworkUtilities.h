#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class QProcess;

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

// Public hosts that answer echo requests; only the default of the internet check.
QStringList DefaultInternetHosts();

} // namespace NetworkUtilities
