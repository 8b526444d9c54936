#pragma once
#include <QCoreApplication>
#include <QDir>
#include <QString>

// A folder inside the build folder for pictures the tests leave to look at: the one CTest names,
// else the one holding the test program, never the current folder, the root or the system's
// temporary folder.
inline QString TestOutputFolder(const QString &name)
{
    QString build = qEnvironmentVariable("BREVANT_BUILD_DIR");
    if (build.isEmpty())
        build = QCoreApplication::applicationDirPath();
    const QString folder = build + QLatin1Char('/') + name;
    QDir().mkpath(folder);
    return folder;
}
