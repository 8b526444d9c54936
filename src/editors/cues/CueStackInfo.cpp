#include "editors/cues/CueStackInfo.h"

#include <algorithm>

#include "base/Bytes.h"
#include "panels/UnsendableText.h"

namespace {

constexpr qsizetype kCueStackInfoHeaderBytes = 4;
constexpr qsizetype kCueStackInfoRecordType = 20;
constexpr qsizetype kCueStackInfoZonePlayback = 21;
constexpr qsizetype kCueStackInfoPairCount = 22;
constexpr qsizetype kCueStackInfoData = 24;
constexpr qsizetype kCueStackInfoHeaderBytesSize = 16;

} // namespace

std::optional<CueStackInfo> CueStackInfo::Decode(const QByteArray &reply)
{
    if (reply.size() < 2 || QChar::toUpper(uint(uchar(reply[0]))) != 'Q' ||
        QChar::toUpper(uint(uchar(reply[1]))) != 'V')
        return std::nullopt;
    // Only the record's own bytes count; what a longer reply carries after them is not ours.
    const QByteArray bytes = reply.left(kSize);
    platform::ByteReader r(bytes);
    CueStackInfo info;
    info.signature = bytes.left(2);
    info.headerWord = r.At<uint16_t>(2);
    r.Seek(kCueStackInfoHeaderBytes);
    info.headerBytes = r.Bytes(kCueStackInfoHeaderBytesSize);
    info.recordType = r.At<uint8_t>(kCueStackInfoRecordType);
    info.zonePlayback = r.At<uint8_t>(kCueStackInfoZonePlayback);
    info.pairCount = r.At<uint16_t>(kCueStackInfoPairCount);
    r.Seek(kCueStackInfoData);
    for (uint32_t &value : info.data)
        value = r.UInt32();
    return info;
}

int CueStackInfo::UsedPairs() const
{
    return std::min<int>(pairCount, kMaxPairs);
}

QString CueStackInfo::LiveText(bool cueIdiom, int resID) const
{
    QString text;
    auto add = [&text](uint64_t number) {
        if (!text.isEmpty())
            text += QLatin1Char(',');
        text += QString::number(number);
    };
    for (int k = 0; k < UsedPairs(); ++k) {
        const uint32_t first = data[size_t(2 * k)];
        const uint32_t second = data[size_t(2 * k + 1)];
        if (cueIdiom) {
            if (int64_t(first & ~kMarked) != resID)
                continue;
            add((first & kMarked) ? uint64_t(second) + kMarked : uint64_t(second));
        } else {
            if (int64_t(first) != resID || second == 0)
                continue;
            add(second == 1 ? uint64_t(zonePlayback) : uint64_t(zonePlayback) + kMarked);
        }
    }
    return text;
}

namespace CueStackCommands {

bool NameIsSendable(const QString &name)
{
    return !UnsendableText::FirstRefused(name, UnsendableText::Rule::QuotesAndLineBreaks);
}

QString CueNumberText(int resID)
{
    const int64_t id = resID;
    const int64_t magnitude = id < 0 ? -id : id;
    QString text = (id < 0 ? QStringLiteral("-") : QString()) + QString::number(magnitude / 100);
    const int64_t hundredths = magnitude % 100;
    if (hundredths != 0) {
        QString fraction = QStringLiteral("%1").arg(hundredths, 2, 10, QLatin1Char('0'));
        while (fraction.endsWith(QLatin1Char('0')))
            fraction.chop(1);
        text += QLatin1Char('.') + fraction;
    }
    return text;
}

std::optional<QString> PlayCue(const QString &stackName, int resID, int playback)
{
    if (!NameIsSendable(stackName))
        return std::nullopt;
    QString text;
    if (playback >= 1)
        text = QStringLiteral("P") + QString::number(playback) + QLatin1Char(' ');
    text += QStringLiteral("STACK \"") + stackName + QStringLiteral("\" Q") + CueNumberText(resID) +
            QLatin1Char('G');
    return text;
}

std::optional<QString> PlayPreset(const QString &zoneName, int resID, int level)
{
    if (!NameIsSendable(zoneName))
        return std::nullopt;
    QString text = QStringLiteral("ZONE \"") + zoneName + QStringLiteral("\" PR") + QString::number(resID);
    text += level == 100 ? QStringLiteral("ON") : QLatin1Char('@') + QString::number(level);
    return text;
}

} // namespace CueStackCommands
