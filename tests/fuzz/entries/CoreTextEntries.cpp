// The core readers of outside text: URLs, numbers and time texts.
#include <cmath>

#include "FuzzEntries.h"
#include "base/Numbers.h"
#include "core/IntegerExtensions.h"
#include "core/StringConversions.h"
#include "core/StringExtensions.h"
#include "core/TimeUtilities.h"
#include "core/URLEncoding.h"

using namespace StringConversions;

namespace FuzzEntries {

// A path or query text from a device reply, a listing or the user.
bool URLText(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(Bytes(data, size));
    URLEncoding::URLDecode(text);
    // Spelt as a server that names files in UTF-8 spells it, every text decodes back to itself.
    if (URLEncoding::URLDecode(QString::fromLatin1(text.toUtf8().toPercentEncoding("/"))) != text)
        return false;
    // So does the program's own encoding, unless one character of 194 to 244 stands before one of 128
    // to 191: their two escapes spell a UTF-8 character, which decoding must prefer.
    for (qsizetype i = 1; i < text.size(); ++i)
        if (text[i - 1].unicode() >= 0xC2 && text[i - 1].unicode() <= 0xF4 && text[i].unicode() >= 0x80
            && text[i].unicode() <= 0xBF)
            return true;
    return URLEncoding::URLDecode(URLEncoding::URLEncodePath(text)) == text
        && URLEncoding::URLDecode(URLEncoding::URLEncodeString(text)) == text;
}

QList<QByteArray> URLTextSeeds()
{
    return {"shows/Demo/cues/1.cue", "a%20b+c%2Fd", "%C3%A9%E2%82%AC%", "%zz%4", "caf\xc3\xa9 \xe2\x82\xac/x'y~",
            "%FF%FE%80"};
}

// Number texts: the first eight bytes are also read as a double for the writers.
bool NumberText(const uint8_t *data, size_t size)
{
    Reader reader(data, size);
    const double value = reader.Take<double>();
    const QString text = QString::fromUtf8(Bytes(data, size));

    platform::LeadingNumber(text);
    platform::LeadingInteger(text);
    IntegerExtensions::FromHexSAFE(text);
    StringExtensions::HexValue(text);
    StringExtensions::IsANumber(text);
    VersionStringToNumber(text);
    StringToColor(text);
    HTMLToColor(text);
    platform::FormatPattern(value, text.left(64));
    platform::FormatPattern(3.25, text.left(64));

    // The writers' texts read back as the values written.
    if (std::isfinite(value)) {
        if (platform::LeadingNumber(platform::NumberText(value)) != value)
            return false;
        const float single = float(value);
        if (std::isfinite(single) && float(platform::LeadingNumber(platform::NumberText(single))) != single)
            return false;
    }
    const int64_t whole = int64_t(reader.Take<uint64_t>());
    if (platform::LeadingInteger(platform::NumberText(whole)) != whole)
        return false;
    const uint32_t address = StringToIP(text);
    if (StringToIP(IPToString(address)) != address)
        return false;
    const QByteArray mask = GroupFromString(text);
    if (GroupFromString(GroupString(mask, 1)) != mask)
        return false;
    return true;
}

QList<QByteArray> NumberTextSeeds()
{
    return {"-12.5e3xyz", "&hFFFFFFFFFFFFFFFF", "3.1.5b2", "1-4, 8", "1>4+8", "127.0.0.1", "#ABC", "#1a2b3c",
            "FF8000", "0.##", "#,##0.00%", "9999999999.9999999999.9", "1e400", "0x1F"};
}

// Fade and duration texts, and the time values the clock views write: the first bytes are also
// read as the values to write.
bool TimeText(const uint8_t *data, size_t size)
{
    Reader reader(data, size);
    const float seconds = reader.Take<float>();
    const int64_t count = reader.Take<int64_t>();
    const uint32_t packed = reader.Take<uint32_t>();
    const QString text = QString::fromUtf8(Bytes(data, size));

    TimecodeString(seconds, 0);
    TimecodeString(seconds, 1);
    LTCString(packed);
    SecondsToDuration(count, true);
    SecondsToShortDuration(count, false);
    SecondsToHourlyTime(count);
    SecondsToMMSS(count);
    TimeUtilities::SecondsToTime(count, true);
    TimeUtilities::LightString(count);
    int64_t hour = 0, minute = 0, second = 0, total = 0;
    TimeUtilities::ConvertSecondsToHMS(count, hour, minute, second);
    // Whatever the parts, the time lands within one day and at most every part was clamped.
    const int clamped = TimeUtilities::ConvertHMSToSeconds(total, count, count / 7, count / 13);
    if (clamped < 0 || clamped > 3 || total < 0 || total >= 86400)
        return false;
    TimeUtilities::DateString(count % 40, count % 14, count, count % 8);

    // A fade text read once writes a text that reads back to the same fades.
    const ResourceExtensions::FadeTimes fades = FadeTimesFromString(text);
    if (!ResourceExtensions::FadeTimesEqual(FadeTimesFromString(FadeTimeString(fades)), fades))
        return false;
    ResourceExtensions::FadeTimes raw;
    raw.StringValue(Bytes(data, size));
    const float values[] = {raw.upTime, raw.upDelay, raw.downTime, raw.downDelay};
    bool writable = true;
    for (float v : values)
        writable = writable && std::isfinite(v) && v >= 0;
    if (writable && !ResourceExtensions::FadeTimesEqual(FadeTimesFromString(FadeTimeString(raw)), raw))
        return false;
    return true;
}

QList<QByteArray> TimeTextSeeds()
{
    return {"1-2/3-4", "1.5s-2x", "0-5/1", "2/", "/4", "0.1", QByteArray("\x00\x00\xc0\x7f", 4) + "12345678abcd",
            QByteArray("\x00\x00\x80\x7f\xff\xff\xff\xff\xff\xff\xff\x7f", 12)};
}

} // namespace FuzzEntries
