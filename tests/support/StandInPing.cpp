/*
 * Puts a shell script named ping first in PATH, so that the program's pings run it instead of the
 * system's. The two sides talk through files in a temporary directory: Tell writes a host's
 * answer, OpenGate creates the file that gated pings wait for, and the script leaves its calls and
 * the process id of a hanging one to be read back. PATH belongs to the whole process, so the
 * destructor restores it.
 */
#include "StandInPing.h"

#include <QDir>
#include <QFile>

namespace {
// Waits in small steps for the gate, so the test's own loop is what decides when a ping ends.
const char kStandInPingScript[] = R"(#!/bin/sh
dir=$(dirname "$0")
for host in "$@"; do :; done
how=lost
[ -f "$dir/hosts/$host" ] && how=$(cat "$dir/hosts/$host")
# A hanging call is known by its process before its call is recorded.
case "$how" in
hang|gate\ hang) echo $$ > "$dir/hung";;
esac
echo "$*" >> "$dir/calls"
case "$how" in
gate\ *)
    while [ ! -e "$dir/gate" ]; do sleep 0.02; done
    how=${how#gate };;
esac
case "$how" in
reply)
    echo "PING $host ($host) 56(84) bytes of data."
    echo "64 bytes from $host: icmp_seq=1 ttl=64 time=0.05 ms"
    exit 0;;
error)
    echo "From 10.0.0.1 icmp_seq=1 Destination Host Unreachable"
    exit 0;;
replyfails)
    echo "64 bytes from $host: icmp_seq=1 ttl=64 time=0.05 ms"
    exit 1;;
hang)
    exec sleep 600;;
*)
    echo "1 packets transmitted, 0 received, 100% packet loss, time 0ms"
    exit 1;;
esac
)";

// These words have to match the case labels in the script; one it does not know falls to its last
// branch and counts as lost.
QByteArray StandInPingWord(StandInPing::Answer answer)
{
    switch (answer) {
    case StandInPing::Answer::Reply: return "reply";
    case StandInPing::Answer::Lost: return "lost";
    case StandInPing::Answer::ErrorReport: return "error";
    case StandInPing::Answer::ReplyButFails: return "replyfails";
    case StandInPing::Answer::Hang: return "hang";
    }
    return "lost";
}
} // namespace

StandInPing::StandInPing() : mSavedPath(qgetenv("PATH"))
{
    // Each early return leaves mValid false and PATH as it was.
    if (!mDir.isValid() || !QDir(mDir.path()).mkpath(QStringLiteral("hosts")))
        return;
    QFile script(mDir.filePath(QStringLiteral("ping")));
    if (!script.open(QIODevice::WriteOnly) || script.write(kStandInPingScript) < 0)
        return;
    // Closed before it can be run: this flushes the text, and Linux refuses to execute a file
    // still open for writing.
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The old PATH stays behind the directory because the script itself needs dirname, cat and
    // sleep.
    qputenv("PATH", QFile::encodeName(mDir.path()) + ':' + mSavedPath);
    mValid = true;
}

StandInPing::~StandInPing()
{
    qputenv("PATH", mSavedPath);
}

void StandInPing::Tell(const QString &host, Answer answer, bool gated)
{
    QFile file(mDir.filePath(QStringLiteral("hosts/") + host));
    // The script reads this file as a ping starts, so a later Tell affects only later pings. A
    // gated Hang is written as "gate hang": the script waits for the gate, strips "gate " and goes
    // on as "hang".
    if (file.open(QIODevice::WriteOnly))
        file.write((gated ? QByteArray("gate ") : QByteArray()) + StandInPingWord(answer));
}

void StandInPing::OpenGate()
{
    // Only the file's existence matters. Nothing here removes it, so gated pings started later
    // pass straight through.
    QFile(mDir.filePath(QStringLiteral("gate"))).open(QIODevice::WriteOnly);
}

QStringList StandInPing::Calls() const
{
    QFile file(mDir.filePath(QStringLiteral("calls")));
    // The file appears with the first ping, so its absence means no calls.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLocal8Bit(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

qint64 StandInPing::HungPid() const
{
    QFile file(mDir.filePath(QStringLiteral("hung")));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    // The script writes its own process id and then replaces itself with sleep by exec, so the
    // number stays valid for the hanging process. A later hang overwrites it.
    return file.readAll().trimmed().toLongLong();
}

void StandInPing::RemoveFromPath()
{
    QFile::remove(mDir.filePath(QStringLiteral("ping")));
    // The saved PATH is left out this time, so the system's ping is not found either.
    qputenv("PATH", QFile::encodeName(mDir.path()));
}
