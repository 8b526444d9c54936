/*
 * Stores a DMX input trigger as a 16-byte header followed by its strings, and reads it back. The
 * mode decides what the shared header fields mean and which strings follow the name: counted rules
 * for a range, one script for act on change, none for a submaster. The writer, the reader and
 * IsWhole each repeat that choice, so a new mode or string has to be added to all three.
 */
#include "model/DMXTrigResource.h"

#include "base/Bytes.h"
#include "model/ResourceExtensions.h"

namespace {
using B = DMXTrigResource::DMXTrigMemoryBlock;
// The rule count is a single byte in the header.
constexpr int kMaxTriggerRules = 255;

// The record's fields are 16 bits wide; an out-of-range value is held at the nearest end rather
// than wrapped round to an unrelated channel or time.
uint16_t Field16(int64_t value)
{
    // For example 70000 is stored as 65535, where a bare cast would give 4464, and -1 as 0 instead
    // of 65535.
    return uint16_t(std::clamp<int64_t>(value, 0, 65535));
}
} // namespace

DMXTrigResource::DMXTrigResource() : Resource(-1), rangeHigh(255), rangeLow(128)
{
}

DMXTrigResource::DMXTrigResource(int64_t id) : Resource(id)
{
}

QString DMXTrigResource::FileExtension() const
{
    return QStringLiteral(".dmxtrig");
}

std::shared_ptr<Resource> DMXTrigResource::NewInstance() const
{
    // The constructor without a number is used on purpose here: it brings the range 128 to 255,
    // while the one taking a number leaves the range at 0 to 0.
    return std::make_shared<DMXTrigResource>();
}

QByteArray DMXTrigResource::StringValue() const
{
    // Rules belong to range mode. In another mode any rules still held in memory are neither
    // counted nor written.
    const int ruleCount = mode == kRange ? int(std::min<qsizetype>(rules.size(), kMaxTriggerRules)) : 0;
    platform::ByteWriter header(QByteArray(B::kSize, '\0'));
    header.PutAt<uint8_t>(0, 'D');
    header.PutAt<uint8_t>(1, '1');
    header.PutAt<uint8_t>(B::kMode, uint8_t(mode));
    header.PutAt<uint16_t>(B::kChannel, Field16(channel));
    // The field at kFirst is shared: the lower end of the range, the playback or the delay,
    // depending on the mode.
    switch (mode) {
    case kRange:
        // The device expects the range to run upward.
        header.PutAt<uint16_t>(B::kFirst, Field16(std::min(rangeLow, rangeHigh)));
        // A range entered as 200 down to 50 is stored as 50 and 200. The object itself keeps its
        // order until it is read back from a record.
        header.PutAt<uint16_t>(B::kSecond, Field16(std::max(rangeLow, rangeHigh)));
        header.PutAt<uint8_t>(B::kRuleCount, uint8_t(ruleCount));
        break;
    case kSubmaster:
        header.PutAt<uint16_t>(B::kFirst, Field16(playback));
        header.PutAt<uint8_t>(B::kInvert, invert ? 1 : 0);
        break;
    case kActOnChange: header.PutAt<uint16_t>(B::kFirst, Field16(delay)); break;
    // For an unknown mode the record still carries the mode, the channel and the name.
    default: break;
    }

    QByteArray record = header.Take();
    ResourceExtensions::AppendCString(record, name);
    for (int i = 0; i < ruleCount; ++i)
        ResourceExtensions::AppendCString(record, rules[i]);
    // The script is written in this mode alone, even if empty, because the reader and IsWhole
    // expect a second string here.
    if (mode == kActOnChange)
        ResourceExtensions::AppendCString(record, action);
    return record;
}

void DMXTrigResource::StringValue(const QByteArray &record)
{
    const QByteArray headerBytes = ResourceExtensions::HeaderBytes(record, B::kSize);
    valid = headerBytes[0] == 'D' && headerBytes[1] == '1';
    if (!valid)
        return;

    platform::ByteReader header(headerBytes);
    channel = header.At<uint16_t>(B::kChannel);
    mode = header.At<uint8_t>(B::kMode);
    // The fields that belong to the other modes are not reset, so an object read into a second
    // time still holds their earlier values.
    switch (mode) {
    case kRange:
        rangeLow = header.At<uint16_t>(B::kFirst);
        rangeHigh = header.At<uint16_t>(B::kSecond);
        break;
    case kSubmaster:
        playback = header.At<uint16_t>(B::kFirst);
        invert = header.At<uint8_t>(B::kInvert) != 0;
        break;
    case kActOnChange: delay = header.At<uint16_t>(B::kFirst); break;
    default: break;
    }
    const int ruleCount = mode == kRange ? header.At<uint8_t>(B::kRuleCount) : 0;

    int64_t position = B::kSize;
    name = QString::fromUtf8(ResourceExtensions::GetNextCString(record, position));
    // The rules are appended below, so old ones have to go first, whatever the mode.
    rules.clear();
    for (int i = 0; i < ruleCount; ++i)
        rules.append(QString::fromUtf8(ResourceExtensions::GetNextCString(record, position)));
    if (mode == kActOnChange)
        action = QString::fromUtf8(ResourceExtensions::GetNextCString(record, position));
}

bool DMXTrigResource::IsWhole(const QByteArray &record) const
{
    // The name, a range trigger's counted rules, an action on change's script.
    if (!record.startsWith("D1") || record.size() < B::kSize)
        return false;
    const uint8_t kind = uint8_t(record[B::kMode]);
    // A range trigger with three rules needs four strings, an act on change trigger two, a
    // submaster one. The cast keeps counts above 127 from turning negative where char is signed.
    const int strings = 1 + (kind == kRange ? uint8_t(record[B::kRuleCount]) : 0) + (kind == kActOnChange ? 1 : 0);
    qsizetype position = B::kSize;
    return ResourceExtensions::SkipCStrings(record, position, strings);
}
