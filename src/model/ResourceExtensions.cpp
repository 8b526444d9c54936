/*
 * Reads NUL-ended strings and 16-bit numbers from record bytes and appends strings to a record.
 * The caller holds the position and each successful read moves it on, so fields have to be read in
 * the order they were written. The GetNext functions answer with a default when data runs out,
 * while SkipCStrings reports it.
 */
#include "model/ResourceExtensions.h"

#include "base/Bytes.h"

namespace ResourceExtensions {

QByteArray GetNextCString(const QByteArray &data, int64_t &position)
{
    // The range is tested first because indexOf counts a negative start from the end, so -1 would
    // search from the last byte.
    qsizetype zero = position >= 0 && position < data.size() ? data.indexOf('\0', qsizetype(position)) : -1;
    if (zero < 0) {
        position += 1;
        return {};
    }
    QByteArray text = data.mid(qsizetype(position), zero - qsizetype(position));
    position = zero + 1;
    return text;
}

bool SkipCStrings(const QByteArray &record, qsizetype &position, int count)
{
    for (int i = 0; i < count; ++i) {
        const qsizetype zero = position >= 0 && position < record.size() ? record.indexOf('\0', position) : -1;
        if (zero < 0)
            return false;
        position = zero + 1;
    }
    return true;
}

int16_t GetNextInt16(const QByteArray &data, int64_t &position, int64_t defaultValue)
{
    if (position < 0 || position + 2 > data.size())
        return int16_t(uint16_t(uint64_t(defaultValue) & 0xFFFF));
    int16_t value = platform::ByteReader(data).At<int16_t>(qsizetype(position));
    position += 2;
    return value;
}

QByteArray HeaderBytes(const QByteArray &record, qsizetype size)
{
    return platform::FixedField(record, size);
}

void AppendCString(QByteArray &record, const QString &text)
{
    QByteArray bytes = text.toUtf8();
    qsizetype zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes.truncate(zero);
    record.append(bytes);
    record.append('\0');
}

} // namespace ResourceExtensions
