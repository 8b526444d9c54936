/*
 * Turns a hub datagram into an event, an event into a line of text, and decides from that text
 * whether the filters show it. No state is kept between calls. MakeLine fixes the order that
 * AreFieldsVisible reads back by index: stamp, event, station, button, hub, source. The brackets
 * SourceName writes are the ones GetIPAdddressFromSource looks for, so a change to either format
 * must be made on both sides.
 */
#include "device/MerrowTraffic.h"

#include <QStringList>
#include <cmath>

#include "base/Numbers.h"
#include "base/Text.h"
#include "core/StringExtensions.h"

namespace MerrowTraffic {

int FieldAt(const QByteArray &datagram, int offset)
{
    int value = 0;
    // The size check lets a short datagram through: a field cut off after one digit keeps that
    // digit, one wholly past the end reads 0. "1F" gives 1 * 16 + 15 = 31.
    for (int i = offset; i < offset + kFieldWidth && i < datagram.size(); ++i) {
        const int digit = platform::HexDigit(datagram[i]);
        if (digit < 0)
            break;
        value = value * 16 + digit;
    }
    return value;
}

std::optional<MerrowEvent> Decode(const QByteArray &datagram)
{
    // A datagram too short to hold both letters matches no type below and yields no event.
    const QString type = QString::fromLatin1(datagram.mid(kTypeOffset, 2)).toUpper();
    int fields[4];
    for (int i = 0; i < 4; ++i)
        fields[i] = FieldAt(datagram, kFieldOffset + i * kFieldWidth);
    if (type == QLatin1String("BD"))
        return MerrowEvent{QStringLiteral("P~Press"), fields[0], fields[1], fields[2]};
    if (type == QLatin1String("BM"))
        return MerrowEvent{QStringLiteral("H~Hold"), fields[0], fields[1], fields[2]};
    if (type == QLatin1String("BU"))
        return MerrowEvent{QStringLiteral("R~Release"), fields[0], fields[1], fields[2]};
    // Here the first field is the indicator's value and the other three move up by one: after
    // "IS", "1F020304" gives "31~Indicator", station 2, button 3, hub 4.
    if (type == QLatin1String("IS"))
        return MerrowEvent{QString::number(fields[0]) + QStringLiteral("~Indicator"), fields[1], fields[2], fields[3]};
    return std::nullopt;
}

QString SourceName(const QString &address, const std::optional<QString> &deviceName)
{
    return deviceName ? *deviceName + QStringLiteral(" [") + address + QLatin1Char(']') : address;
}

QString GetIPAdddressFromSource(const QString &source)
{
    const qsizetype open = source.indexOf(QLatin1Char('['));
    if (open < 0)
        return source;
    // With no "]" at all, whatever follows the "[" is returned: "Desk [abc" gives "abc".
    const qsizetype close = source.indexOf(QLatin1Char(']'));
    // A "]" before the "[" (or none) leaves nothing between them.
    if (close <= open)
        return close < 0 ? source.mid(open + 1) : QString();
    return source.mid(open + 1, close - open - 1);
}

namespace {
// One channel of 0xRRGGBB scaled by factor, cut to a whole value as the framework's colour does.
uint32_t Dimmed(uint32_t channel, double factor)
{
    // The mask drops the higher channels a caller's shift leaves in place.
    return uint32_t(int((channel & 0xFF) * factor));
}
} // namespace

uint32_t GetColorFromValue(int64_t value)
{
    static constexpr uint32_t kMerrowDotColours[8] = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF,
                                                      0xFFFF00, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
    // The low three bits play no part: 79 / 8 = 9, and 9 % 8 = 1, red. A negative remainder reads
    // as black instead of indexing before the table.
    const int64_t index = (value / 8) % 8;
    uint32_t colour = index >= 0 ? kMerrowDotColours[index] : 0;
    double factor = 1.0;
    // 79 / 64 = 1, so the red of 79 is dimmed by 0.6 to 0x990000. Values from 192 up keep full
    // brightness.
    switch (value / 64) {
    case 0: factor = 0.4; break;
    case 1: factor = 0.6; break;
    case 2: factor = 0.8; break;
    default: break;
    }
    if (factor < 1.0)
        colour = (Dimmed(colour >> 16, factor) << 16) | (Dimmed(colour >> 8, factor) << 8) | Dimmed(colour, factor);
    return colour;
}

QString MakeLine(const QTime &time, const QString &event, int station, int button, int hub, const QString &source)
{
    const QString stamp = time.toString(QStringLiteral("HH:mm:ss")) + QStringLiteral(": ");
    // Five bars still split into six fields; the numbers and source passed in are dropped.
    if (event.isEmpty())
        return stamp + QStringLiteral("|||||");
    return stamp + QLatin1Char('|') + event + QLatin1Char('|') + QString::number(station) + QLatin1Char('|')
        + QString::number(button) + QLatin1Char('|') + QString::number(hub) + QLatin1Char('|') + source;
}

QString KindOf(const QString &eventField)
{
    const qsizetype tilde = eventField.indexOf(QLatin1Char('~'));
    return tilde < 0 ? eventField : eventField.left(tilde);
}

namespace {
// A numeric criterion: the line's number, cut to an integer, against the field's number whole.
bool MerrowNumberDiffers(const QString &lineField, const QString &filterText)
{
    // The filter's number is not cut, so one that reads as 2.5 matches no line.
    const double wanted = platform::LeadingNumber(filterText);
    const double have = std::trunc(platform::LeadingNumber(lineField));
    return have != wanted;
}
} // namespace

bool IsLineVisible(const QString &line, const Filters &filters)
{
    return AreFieldsVisible(line.split(QLatin1Char('|')), filters);
}

bool AreFieldsVisible(const QStringList &fields, const Filters &filters)
{
    // A line with too few fields reads as having empty ones, not past the end of the list.
    auto field = [&fields](int i) { return i < fields.size() ? fields[i] : QString(); };
    const QString kind = KindOf(field(1));
    // A mark has no kind and stays visible whatever the filters say.
    if (kind.isEmpty())
        return true;
    if ((platform::SameText(kind, QStringLiteral("P")) && !filters.press)
        || (platform::SameText(kind, QStringLiteral("H")) && !filters.hold)
        || (platform::SameText(kind, QStringLiteral("R")) && !filters.release))
        return false;
    if (StringExtensions::IsANumber(kind) && !filters.indicator)
        return false;
    // The text is compared with the address alone, not the device name before it. A line without a
    // source, or below without a hub, passes its filter; station and button have no such
    // exemption.
    if (filters.source && !field(5).isEmpty()
        && !platform::SameText(GetIPAdddressFromSource(field(5)), filters.sourceText))
        return false;
    if (filters.hubID && !field(4).isEmpty() && MerrowNumberDiffers(field(4), filters.hubIDText))
        return false;
    if (filters.station && MerrowNumberDiffers(field(2), filters.stationText))
        return false;
    if (filters.button && MerrowNumberDiffers(field(3), filters.buttonText))
        return false;
    return true;
}

QString EventCaption(int64_t captured, int64_t shown)
{
    // Tested before the equality below, which 0 of 0 would also meet.
    if (captured == 0)
        return QStringLiteral("No Events Captured");
    if (captured == shown)
        return QStringLiteral("Showing All ") + QString::number(captured) + QStringLiteral(" Events");
    return QStringLiteral("Showing ") + QString::number(shown) + QStringLiteral(" of ") + QString::number(captured)
        + QStringLiteral(" Event") + (captured > 1 ? QStringLiteral("s") : QString());
}

} // namespace MerrowTraffic
