/*
 * Turns cues, stream cues and presets into one binary record and back. A record is a fixed header,
 * a channel mask, the levels unless it is a stream cue, and then a run of strings; a stream cue's
 * data follows at a fixed offset. The writer, the reader and IsWhole each work out where the
 * blocks lie from the type and channel count, so a change of layout has to be made in all three.
 * The copy constructor goes through the record too and carries over what the record holds.
 */
#include "model/CueResource.h"

#include "base/Bytes.h"
#include "base/Numbers.h"
#include "core/Logging.h"
#include "core/MemoryBlockExtensions.h"
#include "model/ZoneResource.h"

namespace {
// The header gives the rule count one byte and the channel count two, so larger counts could not
// be read back.
constexpr int kMaxCueRules = 255;
constexpr int64_t kMaxChannels = 65535;

// Older records kept one script in place of rules; it becomes the rule "whenever the cue runs,
// run this script".
QString RuleFromAction(const QString &action)
{
    return QStringLiteral("W:113") + QChar(0x1F) + QLatin1Char('0') + QChar(0x1D) + QChar(0x1D) +
           QStringLiteral("T:901") + QChar(0x1F) + action;
}

QByteArray Fitted(const QByteArray &buffer, qsizetype size)
{
    return ResourceExtensions::HeaderBytes(buffer, size);
}
} // namespace

// The mask takes one bit per channel and the levels one byte: 256 and 2048 bytes for the default
// 2048 channels. All bits start clear, so a new cue contains no channel.
CueResource::CueResource(int64_t id)
    : Resource(id), mask(kDefaultChannels / 8, '\0'), levels(kDefaultChannels, '\0')
{
}

CueResource::CueResource(const CueResource &source) : CueResource(source.resID)
{
    // The delegated constructor has set the defaults; writing the source and reading it back fills
    // in the rest. A field outside the record, such as newResource, stays at its default, and a
    // script still in the source's action arrives as the copy's first rule.
    StringValue(source.StringValue());
}

QString CueResource::FileExtension() const
{
    return type == kPreset ? QStringLiteral(".preset") : QStringLiteral(".cue");
}

QString CueResource::FileName() const
{
    // The same number names different files: preset 150 is "150.preset", cue 150 is "1.50.cue".
    if (type == kPreset)
        return platform::NumberText(resID) + FileExtension();
    // Always a point, whatever the user's locale: the device finds cues by these names.
    return platform::FormatPattern(double(resID) / 100.0, QStringLiteral("#####0.00"), QLatin1Char('.')) +
           FileExtension();
}

QString CueResource::IDString() const
{
    if (type == kPreset)
        return platform::NumberText(resID);
    return platform::NumberText(double(resID) / 100.0);
}

std::shared_ptr<Resource> CueResource::NewInstance() const
{
    return std::make_shared<CueResource>(-1);
}

bool CueResource::PartiallyLoaded() const
{
    // A stream that fills the loaded range to its end, 24576 - 4096 = 20480 bytes, is taken to go
    // on beyond it. Cues without stream data are never partial.
    return streamData && streamData->size() == kRangeLength - kStreamOffset;
}

std::optional<::Range> CueResource::Range() const
{
    return ::Range(0, kRangeLength);
}

QByteArray CueResource::Header(int64_t storedChannels, int ruleCount) const
{
    using B = CueMemoryBlock;
    // Starting from zeros gives the bytes no field covers (3, 28 to 31, 45 to 60) a fixed value.
    platform::ByteWriter header(QByteArray(B::kSize, '\0'));
    header.PutAt<uint8_t>(0, 'C');
    header.PutAt<uint8_t>(1, '1');
    header.PutAt<uint8_t>(B::kType, uint8_t(type));
    // Times are stored as the float's own 32 bits. A numeric conversion would drop the fraction:
    // 1.5 has to go out as 0x3FC00000, not as 1.
    header.PutAt<uint32_t>(B::kFadeUpTime, std::bit_cast<uint32_t>(fadeUpTime));
    header.PutAt<uint32_t>(B::kFadeUpDelay, std::bit_cast<uint32_t>(fadeUpDelay));
    header.PutAt<uint32_t>(B::kFadeDownTime, std::bit_cast<uint32_t>(fadeDownTime));
    header.PutAt<uint32_t>(B::kFadeDownDelay, std::bit_cast<uint32_t>(fadeDownDelay));
    header.PutAt<uint32_t>(B::kFollowTime, std::bit_cast<uint32_t>(followTime));
    // Signed, so that the default of -1 comes back as -1 and not as 4294967295.
    header.PutAt<int32_t>(B::kLinkCue, int32_t(linkCue));
    header.PutAt<uint32_t>(B::kStreamDuration, uint32_t(streamDuration));
    header.PutAt<uint32_t>(B::kStreamTrimBegin, uint32_t(streamTrimBegin));
    header.PutAt<uint32_t>(B::kStreamTrimEnd, uint32_t(streamTrimEnd));
    header.PutAt<uint8_t>(B::kStreamMode, uint8_t(streamMode));
    header.PutAt<uint8_t>(B::kRuleCount, uint8_t(ruleCount));
    header.PutAt<uint16_t>(B::kChannels, uint16_t(storedChannels));
    return header.Take();
}

void CueResource::AppendStrings(QByteArray &record, int ruleCount) const
{
    // The reader takes the strings by position, so an empty action is still written to hold its
    // place between the name and the rules.
    ResourceExtensions::AppendCString(record, name);
    ResourceExtensions::AppendCString(record, action);
    for (int i = 0; i < ruleCount; ++i)
        ResourceExtensions::AppendCString(record, rules[i]);
}

QByteArray CueResource::StringValue() const
{
    if (type != kCue && type != kStream && type != kPreset) {
        qCWarning(lcModel) << "Unknown cue type" << type;
        return {};
    }
    // The reader splits the blocks by the stored channel count, so the blocks are written to fit it
    // even when a caller left them another size; the rule count likewise matches the strings.
    int64_t storedChannels = std::clamp<int64_t>(channels, 0, kMaxChannels);
    // Rules past the 255th are left out of both the count and the strings.
    int ruleCount = int(std::min<qsizetype>(rules.size(), kMaxCueRules));

    QByteArray record = Header(storedChannels, ruleCount);
    // The reader divides by 8 in the same way, so both sides agree on where the mask ends even
    // when the count is no multiple of 8.
    record.append(Fitted(mask, qsizetype(storedChannels / 8)));
    if (type != kStream) {
        record.append(Fitted(levels, qsizetype(storedChannels)));
        AppendStrings(record, ruleCount);
        return record;
    }

    AppendStrings(record, ruleCount);
    // Strings that end exactly at the offset still fit; the padding below is then empty.
    if (record.size() > kStreamOffset) {
        // The stream would overwrite the strings: a record that reads back as something else.
        qCWarning(lcModel) << "Stream cue header too long:" << record.size() << "bytes";
        return {};
    }
    const QByteArray stream = streamData.value_or(QByteArray());
    // Zeros fill the gap up to the offset: with the strings ending at byte 400, 3696 of them bring
    // the stream to byte 4096.
    record.append(kStreamOffset - record.size(), '\0');
    record.append(stream);
    return record;
}

void CueResource::StringValue(const QByteArray &record)
{
    using B = CueMemoryBlock;
    const QByteArray headerBytes = ResourceExtensions::HeaderBytes(record, B::kSize);
    // A record with another letter or version only clears valid; the other fields keep what they
    // held.
    valid = headerBytes[0] == 'C' && headerBytes[1] == '1';
    if (!valid)
        return;

    platform::ByteReader header(headerBytes);
    channels = header.At<uint16_t>(B::kChannels);
    fadeUpTime = std::bit_cast<float>(header.At<uint32_t>(B::kFadeUpTime));
    fadeUpDelay = std::bit_cast<float>(header.At<uint32_t>(B::kFadeUpDelay));
    fadeDownTime = std::bit_cast<float>(header.At<uint32_t>(B::kFadeDownTime));
    fadeDownDelay = std::bit_cast<float>(header.At<uint32_t>(B::kFadeDownDelay));
    followTime = std::bit_cast<float>(header.At<uint32_t>(B::kFollowTime));
    linkCue = header.At<int32_t>(B::kLinkCue);
    streamDuration = header.At<uint32_t>(B::kStreamDuration);
    streamMode = header.At<uint8_t>(B::kStreamMode);
    streamTrimBegin = header.At<uint32_t>(B::kStreamTrimBegin);
    streamTrimEnd = header.At<uint32_t>(B::kStreamTrimEnd);
    type = header.At<uint8_t>(B::kType);
    const int ruleCount = header.At<uint8_t>(B::kRuleCount);

    int64_t position = B::kSize;
    // A record cut short yields a shorter mask or fewer levels here, which is why ChannelValue
    // checks the size of levels as well as the channel count.
    mask = record.mid(qsizetype(position), qsizetype(channels / 8));
    position += channels / 8;
    levels = record.mid(qsizetype(position), qsizetype(channels));
    // A stream cue stores no levels, so its strings follow the mask directly. With 2048 channels
    // they start at 64 + 256 = 320, in the other types at 320 + 2048 = 2368.
    if (type != kStream)
        position += channels;

    name = QString::fromUtf8(ResourceExtensions::GetNextCString(record, position));
    action = QString::fromUtf8(ResourceExtensions::GetNextCString(record, position));
    rules.clear();
    // The old script goes in front of the stored rules. Clearing action makes the next write store
    // it as a counted rule; left in place, it would be added again each time the record is read.
    if (!action.isEmpty()) {
        rules.append(RuleFromAction(action));
        action.clear();
    }
    for (int i = 0; i < ruleCount; ++i)
        rules.append(QString::fromUtf8(ResourceExtensions::GetNextCString(record, position)));

    // A stream cue gets a value even when no data follows the header part, while the other types
    // get none; PartiallyLoaded relies on this.
    if (type == kStream)
        streamData = record.size() > kStreamOffset ? record.mid(kStreamOffset) : QByteArray();
    else
        streamData.reset();
}

bool CueResource::IsWhole(const QByteArray &record) const
{
    using B = CueMemoryBlock;
    // The size is checked before the channel count is read from the header's last two bytes.
    if (!record.startsWith("C1") || record.size() < B::kSize)
        return false;
    const platform::ByteReader header(record);
    const int64_t count = header.At<uint16_t>(B::kChannels);
    // The mask and, but for a stream cue, the levels of its channels; then the name, the script and
    // the rules the header counts.
    qsizetype position = qsizetype(B::kSize + count / 8 + (header.At<uint8_t>(B::kType) == kStream ? 0 : count));
    // The name and the script are present even when empty, so a cue with three rules needs five
    // complete strings.
    return ResourceExtensions::SkipCStrings(record, position, 2 + header.At<uint8_t>(B::kRuleCount));
}

int64_t CueResource::ChannelValue(int64_t channel, const ZoneResource *zone) const
{
    if (type == kStream)
        return -1;
    // This test also keeps channel 0 and negative numbers out of the subtraction below.
    if (channel < 1 || channel > channels)
        return zone ? 0 : -1;
    auto bit = uint16_t(channel - 1);
    // A zone's mask replaces the cue's own and is not combined with it: a channel in the zone
    // gives its stored level even if the cue's mask leaves it out.
    const QByteArray &activeMask = zone ? zone->mask : mask;
    if (!MemoryBlockExtensions::BitTest(activeMask, bit))
        return -1;
    // A record cut short has fewer levels than channels: the missing ones are unknown, not 0.
    if (bit >= levels.size())
        return -1;
    // Where char is signed, a level of 255 would come out as -1, the answer for a channel that is
    // not in the cue, without this cast.
    return uint8_t(levels[bit]);
}

ResourceExtensions::FadeTimes CueResource::fadeTimes() const
{
    return {fadeUpTime, fadeUpDelay, fadeDownTime, fadeDownDelay};
}

void CueResource::fadeTimes(const ResourceExtensions::FadeTimes &fades)
{
    fadeUpTime = fades.upTime;
    fadeUpDelay = fades.upDelay;
    fadeDownTime = fades.downTime;
    fadeDownDelay = fades.downDelay;
}
