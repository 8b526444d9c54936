#pragma once
#include <QByteArray>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>

// The published "sacn" package as a sender independent of the program: tools/setup.sh installs it,
// pinned, below the tree's build folder; tests/tools/sacn_npm_send.js drives it on loopback.
namespace NpmSACNSender {

inline QString PackageFolder()
{
    return qEnvironmentVariable("BREVANT_SOURCE_DIR") + QStringLiteral("/build/npm/node_modules/sacn");
}

inline bool Installed()
{
    return QFileInfo::exists(PackageFolder() + QStringLiteral("/package.json"));
}

// Starts the sender for universe on port: levels from slot 1, repeated at rate packets a second.
inline void Start(QProcess &process, quint16 port, int universe, const QString &name, const QByteArray &levels,
                  double seconds, double rate = 44)
{
    QStringList values;
    for (char level : levels)
        values << QString::number(quint8(level));
    process.start(QStringLiteral("node"),
                  {qEnvironmentVariable("BREVANT_SOURCE_DIR") + QStringLiteral("/tests/tools/sacn_npm_send.js"),
                   QStringLiteral("--module"), PackageFolder(), QStringLiteral("--port"), QString::number(port),
                   QStringLiteral("--universe"), QString::number(universe), QStringLiteral("--name"), name,
                   QStringLiteral("--levels"), values.join(u','), QStringLiteral("--rate"), QString::number(rate),
                   QStringLiteral("--seconds"), QString::number(seconds)});
}

} // namespace NpmSACNSender
