#pragma once
#include <QFile>
#include <QString>

// The system's Python, where the Debian packages the helper scripts import (aiosmtpd, websockets)
// lie, ahead of any other python3 that comes first on PATH; python3 from PATH where it is missing.
inline QString SystemPython()
{
    const QString system = QStringLiteral("/usr/bin/python3");
    return QFile::exists(system) ? system : QStringLiteral("python3");
}
