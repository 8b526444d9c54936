#pragma once
#include <QByteArray>
#include <QString>
#include <ostream>

// Readable failure messages for Qt values in GoogleTest assertions.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QByteArray &bytes, std::ostream *os)
{
    *os << "bytes[" << bytes.size() << "] " << bytes.toHex(' ').toStdString();
}
