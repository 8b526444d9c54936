#pragma once
#include <QByteArray>
#include <QFile>
#include <QString>

// A file's bytes as the disk holds them, or "<missing>" where it cannot be read: an expectation that
// fails then says the file was not there, where an empty array would pass for an empty file.
inline QByteArray FileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}
