#pragma once
#include <QByteArray>
#include <cstdint>

#include "core/FadeTimes.h"

// What every record reader and writer shares.
namespace ResourceExtensions {

// One NUL-terminated string from position (counted from 0); position moves past the NUL. Without a
// NUL at or after position the answer is empty and position moves on by one.
QByteArray GetNextCString(const QByteArray &data, int64_t &position);

// Whether count strings, each ended by its NUL, follow from position (counted from 0) in record;
// position moves past those there are. A record cut short inside one does not hold it.
bool SkipCStrings(const QByteArray &record, qsizetype &position, int count);

// One little-endian value of an Int16 list; position moves on by two. When the two bytes are not
// both inside data: defaultValue (its low 16 bits) and position stays.
int16_t GetNextInt16(const QByteArray &data, int64_t &position, int64_t defaultValue);

// The first size bytes of a record, filled up with zeros when the record is shorter.
QByteArray HeaderBytes(const QByteArray &record, qsizetype size);

// Text as a record string: its UTF-8 bytes and one NUL. A NUL inside the text would end the string
// early and shift every later field, so the text is cut there.
void AppendCString(QByteArray &record, const QString &text);

} // namespace ResourceExtensions
