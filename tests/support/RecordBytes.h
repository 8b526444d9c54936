#pragma once
#include <QByteArray>
#include <initializer_list>

// Records and replies written out byte by byte, as the tests spell them.
inline QByteArray Bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(char(v));
    return out;
}

inline QByteArray Zeros(qsizetype count)
{
    return QByteArray(count, '\0');
}
