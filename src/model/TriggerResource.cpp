#include "model/TriggerResource.h"

#include <QRegularExpression>
#include <cmath>

#include "base/Bytes.h"
#include "base/Numbers.h"
#include "core/Logging.h"
#include "core/StringExtensions.h"
#include "model/ResourceExtensions.h"

namespace {
using TriggerBlock = TriggerResource::TriggerMemoryBlock;
constexpr int kEmptyStringsAfterParameter = 7;

// The parameter goes into the header as a number only when the whole text is one (so a command
// line that starts with a number keeps its words), and only when the number reads back as itself.
std::optional<int32_t> ParameterNumber(const QString &text)
{
    static const QRegularExpression wholeNumber(
        QStringLiteral("^(?:[+-]?(?:\\d+\\.?\\d*|\\.\\d+)(?:[eE][+-]?\\d+)?|&[hH][0-9A-Fa-f]+)$"));
    if (!StringExtensions::IsANumber(text) || !wholeNumber.match(text).hasMatch())
        return std::nullopt;
    const double whole = std::trunc(platform::LeadingNumber(text));
    if (!(whole > double(INT32_MIN) && whole <= double(INT32_MAX)))
        return std::nullopt;
    return int32_t(whole);
}
} // namespace

TriggerResource::TriggerResource(int64_t id) : Resource(id)
{
    colors.fill(UInt32ToColor(kNoColor));
}

uint32_t TriggerResource::ColorToUInt32(uint32_t color)
{
    // Red and blue change places; green and transparency stay.
    return (color & 0xFF00FF00u) | ((color >> 16) & 0xFFu) | ((color & 0xFFu) << 16);
}

uint32_t TriggerResource::UInt32ToColor(uint32_t value)
{
    return ColorToUInt32(value);
}

QString TriggerResource::FileExtension() const
{
    switch (resType) {
    case 0: return QStringLiteral(".button");
    case 1: return QStringLiteral(".contact");
    default: return {};
    }
}

bool TriggerResource::IsEmpty() const
{
    for (uint32_t color : colors) {
        if (ColorToUInt32(color) != kNoColor)
            return false;
    }
    return name.isEmpty() && rules.isEmpty() && fn == kNoFunction && target == 0 && param1 == QLatin1String("0") &&
           value == 0 && optionFlags == 0 && indicatorMode == 0;
}

std::shared_ptr<Resource> TriggerResource::NewInstance() const
{
    return std::make_shared<TriggerResource>(-1);
}

QByteArray TriggerResource::StringValue() const
{
    const std::optional<int32_t> number = ParameterNumber(param1);
    // Only a rule list stores its rules; the object keeps them either way.
    const int ruleCount = fn == kRuleList ? int(std::min<qsizetype>(rules.size(), kMaxRules)) : 0;

    platform::ByteWriter header(QByteArray(TriggerBlock::kSize, '\0'));
    header.PutAt<uint8_t>(0, 'T');
    header.PutAt<uint8_t>(1, '2');
    header.PutAt<uint8_t>(TriggerBlock::kFn, fn);
    header.PutAt<uint8_t>(TriggerBlock::kTarget, target);
    header.PutAt<int32_t>(TriggerBlock::kParameter, number.value_or(kParameterIsText));
    header.PutAt<int32_t>(TriggerBlock::kValue, int32_t(value));
    for (size_t i = 0; i < colors.size(); ++i)
        header.PutAt<uint32_t>(TriggerBlock::kColors + qsizetype(4 * i), ColorToUInt32(colors[i]));
    header.PutAt<uint32_t>(TriggerBlock::kFadeUpTime, std::bit_cast<uint32_t>(fadeUpTime));
    header.PutAt<uint32_t>(TriggerBlock::kFadeDownTime, std::bit_cast<uint32_t>(fadeDownTime));
    header.PutAt<uint8_t>(TriggerBlock::kRecordHoldTime, recordHoldTime);
    header.PutAt<uint8_t>(TriggerBlock::kOptionFlags, uint8_t(optionFlags));
    header.PutAt<uint8_t>(TriggerBlock::kPlaybackIndex, playbackIndex);
    header.PutAt<uint8_t>(TriggerBlock::kIndicatorMode, indicatorMode);
    header.PutAt<uint8_t>(TriggerBlock::kRuleStartIndex, 1);
    header.PutAt<uint8_t>(TriggerBlock::kRuleCount, uint8_t(ruleCount));

    QByteArray record = header.Take();
    ResourceExtensions::AppendCString(record, name);
    if (fn == kRuleList) {
        for (int i = 0; i < ruleCount; ++i)
            ResourceExtensions::AppendCString(record, rules[i]);
    } else {
        ResourceExtensions::AppendCString(record, number ? QString() : param1);
        record.append(kEmptyStringsAfterParameter, '\0');
    }
    return record;
}

void TriggerResource::StringValue(const QByteArray &record)
{
    const QByteArray headerBytes = ResourceExtensions::HeaderBytes(record, TriggerBlock::kSize);
    const char version = headerBytes[1];
    valid = headerBytes[0] == 'T' && (version == '1' || version == '2');
    if (!valid)
        return;

    platform::ByteReader header(headerBytes);
    fn = header.At<uint8_t>(TriggerBlock::kFn);
    target = header.At<uint8_t>(TriggerBlock::kTarget);
    const int32_t parameter = header.At<int32_t>(TriggerBlock::kParameter);
    param1 = platform::NumberText(int64_t(parameter));
    value = header.At<int32_t>(TriggerBlock::kValue);
    fadeUpTime = std::bit_cast<float>(header.At<uint32_t>(TriggerBlock::kFadeUpTime));
    fadeDownTime = std::bit_cast<float>(header.At<uint32_t>(TriggerBlock::kFadeDownTime));
    recordHoldTime = header.At<uint8_t>(TriggerBlock::kRecordHoldTime);
    optionFlags = header.At<uint8_t>(TriggerBlock::kOptionFlags);
    playbackIndex = header.At<uint8_t>(TriggerBlock::kPlaybackIndex);
    indicatorMode = header.At<uint8_t>(TriggerBlock::kIndicatorMode);
    for (size_t i = 0; i < colors.size(); ++i) {
        // Version 1 records carry no colours.
        colors[i] = UInt32ToColor(version == '2' ? header.At<uint32_t>(TriggerBlock::kColors + qsizetype(4 * i)) : kNoColor);
    }

    int64_t position = TriggerBlock::kSize;
    name = QString::fromUtf8(ResourceExtensions::GetNextCString(record, position));
    if (fn == kRuleList) {
        const int ruleStartIndex = header.At<uint8_t>(TriggerBlock::kRuleStartIndex);
        if (ruleStartIndex != 1) {
            qCWarning(lcModel) << "Trigger Format Not Understood (ruleStartIndex =" << ruleStartIndex << ")";
            return;
        }
        rules.clear();
        const int ruleCount = header.At<uint8_t>(TriggerBlock::kRuleCount);
        for (int i = 0; i < ruleCount; ++i)
            rules.append(QString::fromUtf8(ResourceExtensions::GetNextCString(record, position)));
    } else {
        const QString text = QString::fromUtf8(ResourceExtensions::GetNextCString(record, position));
        if (parameter == kParameterIsText)
            param1 = text;
    }
}

bool TriggerResource::IsWhole(const QByteArray &record) const
{
    // The name, then a rule list's counted rules, or a function's one text.
    if (!record.startsWith("T1") && !record.startsWith("T2"))
        return false;
    const QByteArray header = ResourceExtensions::HeaderBytes(record, TriggerBlock::kSize);
    const bool ruleList = uint8_t(header[TriggerBlock::kFn]) == kRuleList;
    if (record.size() < TriggerBlock::kSize || (ruleList && uint8_t(header[TriggerBlock::kRuleStartIndex]) != 1))
        return false;
    qsizetype position = TriggerBlock::kSize;
    return ResourceExtensions::SkipCStrings(record, position, 1 + (ruleList ? uint8_t(header[TriggerBlock::kRuleCount]) : 1));
}

QString TriggerResource::TargetName() const
{
    switch (target) {
    case 0: return QStringLiteral("Channel");
    case 1: return QStringLiteral("Group");
    case 2: return QStringLiteral("Submaster");
    case 3: return QStringLiteral("Cue");
    case 4: return QStringLiteral("Preset");
    case 5: return QStringLiteral("Variable");
    default: return QStringLiteral("?");
    }
}

bool TriggerResource::UsesTarget() const
{
    return fn >= 1 && fn <= 10;
}

bool TriggerResource::UsesParam1() const
{
    return UsesTarget() || fn == 51 || fn == 52 || fn == 53;
}

bool TriggerResource::UsesPlaybackIndex() const
{
    return UsesTarget() && (target == 0 || target == 1 || target == 3);
}

bool TriggerResource::UsesValue() const
{
    return (fn == 1 || fn == 3 || fn == 7 || fn == 8 || fn == 9) && target != 3;
}

bool TriggerResource::UsesFadeTime() const
{
    return target != 5;
}

bool TriggerResource::UsesPushHoldRecord() const
{
    return fn == 1 || fn == 3;
}

bool TriggerResource::UsesPushHoldAdjust() const
{
    return (fn == 1 || fn == 3) && target != 3 && target != 5;
}
