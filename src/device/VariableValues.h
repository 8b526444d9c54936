#pragma once
#include <QByteArray>
#include <QList>
#include <QString>

// The device's reply to the variables request: name and value pairs, each NUL-terminated, up to an
// empty name. A "*" pair only separates two runs of variables and is no variable.
namespace VariableValues {

struct Entry {
    QString name;
    QString value;
};

// Names and values are UTF-8 where they read as such; older firmware writes Latin-1, taken byte for
// byte. A value cut off by the reply's end reads as empty.
QList<Entry> Read(const QByteArray &reply);

} // namespace VariableValues
