/*
 * Writes a timecode script as a 16-byte header marked L1 and two NUL-ended strings, name and then
 * action, and reads them back. The position that starts the script is not in the record: it is
 * resID alone, from which the file name and the shown timecode are made.
 */
#include "model/TimecodeResource.h"

#include "base/Numbers.h"
#include "core/StringConversions.h"
#include "model/ResourceExtensions.h"

TimecodeResource::TimecodeResource(int64_t id) : Resource(id)
{
}

QString TimecodeResource::FileExtension() const
{
    return QStringLiteral(".tcevent");
}

QString TimecodeResource::FileName() const
{
    return platform::FormatPattern(double(resID), QStringLiteral("00000000")) + FileExtension();
}

QString TimecodeResource::IDString() const
{
    // Takes the decimal digits in pairs from the right and packs each pair as one byte, hours
    // highest: 1023045 gives frames 45, seconds 30, minutes 2 and hours 1, packed as 0x01021E2D.
    const int64_t frames = resID % 100;
    const int64_t seconds = (resID / 100) % 100;
    const int64_t minutes = (resID / 10000) % 100;
    const int64_t hours = resID / 1000000;
    const uint32_t packed = (uint32_t(hours & 0xFF) << 24) | (uint32_t(minutes & 0xFF) << 16) |
                            (uint32_t(seconds & 0xFF) << 8) | uint32_t(frames & 0xFF);
    return StringConversions::LTCString(packed);
}

std::shared_ptr<Resource> TimecodeResource::NewInstance() const
{
    return std::make_shared<TimecodeResource>(-1);
}

QByteArray TimecodeResource::StringValue() const
{
    QByteArray record(kHeaderSize, '\0');
    record[0] = 'L';
    record[1] = '1';
    ResourceExtensions::AppendCString(record, name);
    ResourceExtensions::AppendCString(record, action);
    return record;
}

void TimecodeResource::StringValue(const QByteArray &record)
{
    const QByteArray header = ResourceExtensions::HeaderBytes(record, kHeaderSize);
    // A wrong mark leaves name and action as they were, so valid has to be checked before they are
    // used.
    valid = header[0] == 'L' && header[1] == '1';
    if (!valid)
        return;
    int64_t position = kHeaderSize;
    name = QString::fromUtf8(ResourceExtensions::GetNextCString(record, position));
    action = QString::fromUtf8(ResourceExtensions::GetNextCString(record, position));
}

bool TimecodeResource::IsWhole(const QByteArray &record) const
{
    qsizetype position = kHeaderSize;
    return record.startsWith("L1") && ResourceExtensions::SkipCStrings(record, position, 2);
}
