#pragma once
#include <QLatin1Char>
#include <QString>
#include <cstdint>

// A timecode event's number as its page shows it and the program's messages name it (1023046 reads
// 01:02:30:46), written out here rather than by the page's own text.
inline QString TimecodeShown(int64_t number)
{
    return QStringLiteral("%1:%2:%3:%4")
        .arg(number / 1000000, 2, 10, QLatin1Char('0'))
        .arg(number / 10000 % 100, 2, 10, QLatin1Char('0'))
        .arg(number / 100 % 100, 2, 10, QLatin1Char('0'))
        .arg(number % 100, 2, 10, QLatin1Char('0'));
}
