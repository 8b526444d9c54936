#pragma once
#include <QByteArray>
#include <initializer_list>

// Record fixtures are written out byte by byte in the tests.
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
