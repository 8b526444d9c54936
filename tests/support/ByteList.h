#pragma once
#include <QByteArray>
#include <initializer_list>

// Bytes written as numbers, as a test spells out a record or a reply.
inline QByteArray ByteList(std::initializer_list<int> values)
{
    QByteArray bytes;
    for (int v : values)
        bytes.append(char(v));
    return bytes;
}
