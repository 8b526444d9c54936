/*
 * Converts between the values the program stores and the texts it shows or reads: channel levels,
 * cue numbers, fade times, channel groups, addresses, colours, versions and durations. The
 * functions keep no changing state; two tables computed at compile time serve the hex and percent
 * texts. Several come in pairs, such as GroupFromString and GroupString, so a change to one format
 * has to be made on both sides. Typed text is read leniently, with extra pieces ignored and
 * numbers clamped, masked or skipped, depending on the function.
 */
#include "core/StringConversions.h"

#include "base/Numbers.h"
#include "core/IntegerExtensions.h"
#include "core/Logging.h"
#include "core/MemoryBlockExtensions.h"
#include "core/StringExtensions.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace StringConversions {

namespace {

// Two characters for every byte value, v at 2v: drawn for every channel cell, so no formatting.
constexpr std::array<char, 512> MakeHexTable()
{
    std::array<char, 512> table{};
    const char digits[] = "0123456789ABCDEF";
    for (int v = 0; v < 256; ++v) {
        // The high half of the byte comes first: for 0x2F, which is 47, places 94 and 95 hold '2'
        // and 'F'.
        table[2 * v] = digits[v >> 4];
        table[2 * v + 1] = digits[v & 0xF];
    }
    return table;
}

constexpr std::array<char, 512> MakePercentTable()
{
    std::array<char, 512> table{};
    for (int v = 0; v < 256; ++v) {
        int percent = (v * 200 + 255) / 510; // v x 100 / 255 to the nearest; no value lies halfway
        // Keeps the ends distinct: 1 would round to 0 and is raised to 1, and 254 would round to
        // 100 and is lowered to 99. Only a level of 0 reads as 0, and two characters are enough
        // for each entry.
        if (v > 0)
            percent = std::clamp(percent, 1, 99);
        if (v == 255) {
            table[2 * v] = 'F';
            table[2 * v + 1] = 'L';
        } else {
            // The leading space marks a one-digit entry; ValueToPercent looks for it and drops it.
            table[2 * v] = percent < 10 ? ' ' : char('0' + percent / 10);
            table[2 * v + 1] = char('0' + percent % 10);
        }
    }
    return table;
}

constexpr std::array<char, 512> HexTable = MakeHexTable();
constexpr std::array<char, 512> PercentTable = MakePercentTable();

QString Pattern(double value, const QString &pattern)
{
    return platform::FormatPatternLocale(value, pattern);
}

int HexPiece(const QString &piece)
{
    return int(IntegerExtensions::FromHexSAFE(piece) & 0xFF);
}

constexpr int64_t kMaxChannel = 16384;
constexpr qsizetype kMaskBytes = kMaxChannel / 8;

// One half of a fade text: "time" or "delay-time"; further pieces are ignored.
// A typed time too large for a float is held at the largest one, so that it is written back as read.
float FadeValue(const QString &text)
{
    const double value = platform::LeadingNumber(text);
    if (!std::isfinite(value))
        return 0;
    // The clamp comes before the conversion because a double outside the range of float has no
    // defined float value.
    constexpr double kLargest = std::numeric_limits<float>::max();
    return float(std::clamp(value, -kLargest, kLargest));
}

void ReadFadePart(const QString &part, float &delay, float &time)
{
    // "3-5" is a delay of 3 and a time of 5. A single piece leaves delay as the caller had it. The
    // minus sign is purely a separator here, so "-5" has an empty first piece and a time of 5.
    const QStringList pieces = part.split(QLatin1Char('-'));
    if (pieces.size() == 1) {
        time = FadeValue(pieces[0]);
    } else {
        delay = FadeValue(pieces[0]);
        time = FadeValue(pieces[1]);
    }
}

QString FadePartString(float delay, float time)
{
    // Without a delay only the time is written, the form that ReadFadePart takes as a time alone.
    if (delay == 0)
        return platform::NumberText(time);
    return platform::NumberText(delay) + QLatin1Char('-') + platform::NumberText(time);
}

// Bit i of a mask of any length (the shared bit test stops at 65535).
bool MaskBit(const QByteArray &mask, qsizetype i)
{
    // Bit 0 is the highest bit of the first byte: i = 10 tests byte 1 with 0x80 >> 2, which is
    // 0x20. Bits past the end of the mask read as clear.
    return i / 8 < mask.size() && (uint8_t(mask[i / 8]) & (0x80 >> (i % 8))) != 0;
}

} // namespace

QString CueNumberFromID(int32_t id)
{
    if (id == -1)
        return QStringLiteral("-");
    if (id == -2)
        return QStringLiteral("Active Channels");
    if (id < 0)
        return QStringLiteral("Unknown");
    // Ids count hundredths of a cue, so 150 is cue 1.5. Whole cues such as 200 take a pattern
    // without a decimal point.
    if (id % 100 == 0)
        return platform::FormatPattern(double(id / 100), QStringLiteral("######"));
    // Always a point: cue numbers are typed and stored that way whatever the locale.
    return platform::FormatPattern(double(id) / 100, QStringLiteral("######.##"), QLatin1Char('.'));
}

ResourceExtensions::FadeTimes FadeTimesFromString(const QString &text)
{
    ResourceExtensions::FadeTimes fades;
    const QStringList parts = text.split(QLatin1Char('/'));
    // Without a slash the one part serves both directions. "2/3-4" is up time 2, down delay 3 and
    // down time 4; parts after a second slash are ignored.
    if (parts.size() == 1) {
        ReadFadePart(parts[0], fades.upDelay, fades.upTime);
        fades.downDelay = fades.upDelay;
        fades.downTime = fades.upTime;
    } else {
        ReadFadePart(parts[0], fades.upDelay, fades.upTime);
        ReadFadePart(parts[1], fades.downDelay, fades.downTime);
    }
    return fades;
}

QString FadeTimeString(const ResourceExtensions::FadeTimes &fades)
{
    // Equal halves are written once, which FadeTimesFromString expands to both directions again.
    if (fades.upTime == fades.downTime && fades.upDelay == fades.downDelay)
        return FadePartString(fades.upDelay, fades.upTime);
    return FadePartString(fades.upDelay, fades.upTime) + QLatin1Char('/') +
           FadePartString(fades.downDelay, fades.downTime);
}

QByteArray GroupFromString(const QString &text)
{
    // Starts at full size because numbers may come in any order, and is cut to the highest channel
    // at the end.
    QByteArray mask(kMaskBytes, '\0');
    int64_t highestBit = 0;
    bool rangeMode = false;
    int64_t previous = 0; // 0: none yet, so a leading range starts at channel 1
    int64_t number = -1;  // -1: no digits collected

    auto finishNumber = [&] {
        // Cleared before the range check, so a refused number is not carried into the next one.
        // With no digits collected, n is -1 and the call does nothing, which makes repeated
        // separators harmless.
        const int64_t n = number;
        number = -1;
        if (n <= 0 || n > kMaxChannel)
            return; // ignored: neither the range mode nor the previous number changes
        if (!rangeMode) {
            MemoryBlockExtensions::BitSet(mask, n - 1, true);
        } else {
            // In "3-5" the 3 is already set and the loop fills 3 to 5. A falling range such as
            // "5-3" runs the loop zero times, leaving only channel 5, but 3 becomes the previous
            // number.
            for (int64_t c = std::max<int64_t>(previous, 1); c <= n; ++c)
                MemoryBlockExtensions::BitSet(mask, c - 1, true);
        }
        highestBit = std::max(highestBit, n - 1);
        previous = n;
    };

    for (const QChar c : text) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            // Any number of digits; past the last channel it only has to stay out of range.
            number = std::min<int64_t>(std::max<int64_t>(number, 0) * 10 + (c.unicode() - '0'), kMaxChannel + 1);
            continue;
        }
        finishNumber();
        // A space ends a number but leaves the range mode alone: in "1-5 8" the 8 continues the
        // range and fills 5 to 8, while in "1 5" both are single channels.
        if (c.isSpace())
            continue;
        // A comma or plus returns to single channels, and another unknown character ends the
        // reading; what was collected before it stands.
        if (c == QLatin1Char(',') || c == QLatin1Char('+'))
            rangeMode = false;
        else if (c == QLatin1Char('-') || c == QLatin1Char('>'))
            rangeMode = true;
        else
            break;
    }
    // The last number has no separator after it, so it is finished here.
    finishNumber();
    // A highest channel of 9 is bit 8 and leaves two bytes. Text without a usable number leaves
    // one zero byte, not an empty mask.
    mask.truncate(highestBit / 8 + 1);
    return mask;
}

QString GroupString(const QByteArray &mask, int64_t firstChannel)
{
    QString text;
    qsizetype runStart = -1;
    const qsizetype bits = 8 * mask.size();
    // Runs one step past the last bit, where set is false, so that a run reaching the end of the
    // mask is closed by the same branch. With firstChannel 1, bits 0, 1, 2 and 4 give "1-3, 5".
    for (qsizetype i = 0; i <= bits; ++i) {
        const bool set = i < bits && MaskBit(mask, i);
        if (set && runStart < 0) {
            if (!text.isEmpty())
                text += QStringLiteral(", ");
            text += platform::NumberText(int64_t(firstChannel + i));
            runStart = i;
        } else if (!set && runStart >= 0) {
            if (i > runStart + 1)
                text += QLatin1Char('-') + platform::NumberText(int64_t(firstChannel + i - 1));
            runStart = -1;
        }
    }
    return text;
}

QString MakeRangeString(int64_t pattern, const QString &names, int64_t count, int64_t firstBit)
{
    const QStringList lines = names.split(QLatin1Char('\n'));
    // Lines count from 1; a line beyond the list gives an empty name.
    auto name = [&](int64_t line) { return line >= 1 && line <= lines.size() ? lines[line - 1] : QString(); };
    QString text;
    bool any = false;
    int64_t runStart = -1;
    for (int64_t i = 0; i < count; ++i) {
        const bool set = IntegerExtensions::BitTest(pattern, firstBit + i);
        if (set && runStart < 0) {
            if (any)
                text += QStringLiteral(", ");
            text += name(i + 1);
            any = true;
            runStart = i;
        } else if (!set && runStart >= 0) {
            // The run ended at bit i - 1, whose name is line i. A run of a single bit gets no
            // second name.
            if (i > runStart + 1)
                text += QLatin1Char('-') + name(i);
            runStart = -1;
        }
    }
    // This loop stops at count, so a run that is still open is closed here. With the names A, B
    // and C and all three bits set, the text is "A-C".
    if (runStart >= 0 && count > runStart + 1)
        text += QLatin1Char('-') + name(count);
    if (!any)
        return QStringLiteral("Unknown (") + platform::NumberText(pattern) + QLatin1Char(')');
    return text;
}

QString FloatString(double value, int64_t decimals, bool fixedDecimals)
{
    static const char *const fixed[] = {"0", "0.0", "0.00", "0.000", "0.0000", "0.00000"};
    static const char *const optional[] = {"0", "0.#", "0.##", "0.###", "0.####", "0.#####"};
    QString pattern;
    // Outside 0 to 5 the tables would be read past their ends; the pattern then stays empty and a
    // warning is logged.
    if (decimals >= 0 && decimals <= 5)
        pattern = QString::fromLatin1(fixedDecimals ? fixed[decimals] : optional[decimals]);
    else
        qCWarning(lcCore) << "FloatStr: Format not defined for" << decimals << "decimals";
    QString text = Pattern(value, pattern);
    // An optional pattern such as "0.##" can leave a bare separator behind a whole number, and the
    // locale may make it a point or a comma.
    if (text.endsWith(QLatin1Char('.')) || text.endsWith(QLatin1Char(',')))
        text.chop(1);
    return text;
}

QString AddressToArtNetString(uint16_t address)
{
    // Splits the address into 7 bits of net and 4 bits each of subnet and universe, and drops the
    // top bit. Net is shown from 1 and the others in hex from 0: 0x0123 gives "2:2:3".
    int net = (address >> 8) & 0x7F;
    int subNet = (address >> 4) & 0xF;
    int universe = address & 0xF;
    return QStringLiteral("%1:%2:%3").arg(net + 1).arg(subNet, 0, 16).arg(universe, 0, 16).toUpper();
}

QString ColorToString(uint32_t color)
{
    // The number holds transparency, red, green and blue from the top byte down, while the text
    // puts transparency last and omits it when zero: 0x80FF0010 gives "FF001080".
    QString text = ValueToHex(uint8_t(color >> 16)) + ValueToHex(uint8_t(color >> 8)) + ValueToHex(uint8_t(color));
    const uint8_t transparency = uint8_t(color >> 24);
    if (transparency != 0)
        text += ValueToHex(transparency);
    return text;
}

uint32_t StringToColor(const QString &text)
{
    auto byte = [&text](int at) { return uint32_t(HexPiece(text.mid(at, 2))) & 0xFF; };
    // The positions mirror ColorToString: the fourth pair of digits goes to the top byte.
    return (byte(6) << 24) | (byte(0) << 16) | (byte(2) << 8) | byte(4);
}

uint32_t HTMLToColor(const QString &text)
{
    if (!text.startsWith(QLatin1Char('#')))
        return 0;
    QString digits;
    if (text.size() == 4) {
        // The short form doubles each digit, so "#F80" is read as FF8800.
        for (qsizetype i = 1; i < 4; ++i)
            digits += QString(2, text[i]);
    } else if (text.size() == 7) {
        digits = text.right(6);
    } else {
        return 0;
    }
    int64_t value = platform::LeadingInteger(QStringLiteral("&h") + digits);
    // The top byte stays zero. Text in another form also gives 0, so a caller cannot tell it from
    // black.
    return uint32_t(value) & 0xFFFFFF;
}

QString FileSizeString(int64_t size)
{
    // Units step by 1000, not 1024: 1500 bytes are 1.5 KB. Negative sizes also take this branch.
    if (size < 1000)
        return platform::NumberText(size) + QStringLiteral(" bytes");
    double x = double(size) / 1000;
    if (x < 1000)
        return FloatString(x, 1, true) + QStringLiteral("KB");
    if (x / 1000 < 1000)
        return FloatString(x / 1000, 1, true) + QStringLiteral("MB");
    return FloatString(x / 1000000, 1, true) + QStringLiteral("GB");
}

QString FileTypeFromPath(const QString &path)
{
    // Comes before the extension is looked at, so a folder whose name ends in ".txt" is still a
    // folder.
    if (StringExtensions::PathIsDirectory(path))
        return QStringLiteral("Folder");
    const QString extension = StringExtensions::PathExtension(path).toLower();
    if (extension.isEmpty())
        return QStringLiteral("Document");
    static const QHash<QString, QString> kinds = {
        {QStringLiteral("gif"), QStringLiteral("GIF Image")},     {QStringLiteral("jpg"), QStringLiteral("JPEG Image")},
        {QStringLiteral("jpeg"), QStringLiteral("JPEG Image")},   {QStringLiteral("js"), QStringLiteral("JavaScript")},
        {QStringLiteral("log"), QStringLiteral("Log File")},      {QStringLiteral("mp3"), QStringLiteral("MP3 Audio")},
        {QStringLiteral("pl"), QStringLiteral("Perl Script")},    {QStringLiteral("png"), QStringLiteral("PNG Image")},
        {QStringLiteral("py"), QStringLiteral("Python Script")},  {QStringLiteral("rb"), QStringLiteral("Ruby Script")},
        {QStringLiteral("rtf"), QStringLiteral("Rich Text")},     {QStringLiteral("swf"), QStringLiteral("Flash Document")},
        {QStringLiteral("svg"), QStringLiteral("SVG Image")},     {QStringLiteral("txt"), QStringLiteral("Plain Text")},
        {QStringLiteral("wav"), QStringLiteral("WAV Audio")},     {QStringLiteral("zip"), QStringLiteral("ZIP Archive")},
    };
    auto kind = kinds.constFind(extension);
    if (kind != kinds.constEnd())
        return *kind;
    // An extension outside the table is shown in capitals: "abc" gives "ABC Document".
    return extension.toUpper() + QStringLiteral(" Document");
}

QString Hex32(uint32_t value)
{
    return QStringLiteral("%1").arg(value, 8, 16, QLatin1Char('0')).toUpper();
}

QString Hex8(uint8_t value)
{
    return ValueToHex(value);
}

QString IPToString(uint32_t address)
{
    return QStringLiteral("%1.%2.%3.%4")
        .arg(address >> 24)
        .arg((address >> 16) & 0xFF)
        .arg((address >> 8) & 0xFF)
        .arg(address & 0xFF);
}

uint32_t StringToIP(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char('.'));
    uint32_t address = 0;
    // Always builds four bytes, the first part ending up highest. Missing parts count as 0, extra
    // ones are ignored, and a part above 255 keeps only its low 8 bits, so 256 becomes 0.
    for (int i = 0; i < 4; ++i) {
        uint32_t byte = i < parts.size() ? uint32_t(platform::LeadingInteger(parts[i]) & 0xFF) : 0;
        address = (address << 8) | byte;
    }
    return address;
}

QString ValueToHex(uint8_t value)
{
    return QString::fromLatin1(HexTable.data() + 2 * value, 2);
}

QString ValueToPercent(uint8_t value)
{
    const char *entry = PercentTable.data() + 2 * value;
    return entry[0] == ' ' ? QString(QLatin1Char(entry[1])) : QString::fromLatin1(entry, 2);
}

uint64_t VersionStringToNumber(const QString &version)
{
    const QStringList parts = version.split(QLatin1Char('.'));
    int64_t major = platform::LeadingInteger(parts.value(0));
    int64_t minor = platform::LeadingInteger(parts.value(1));
    int64_t build = 0;
    // A release ranks as 3, above the letters d, a and b, which take 0, 1 and 2 from their place
    // in the array below.
    int64_t stage = 3;
    int64_t stageNumber = 0;
    if (parts.size() >= 3) {
        const QString &third = parts[2];
        build = platform::LeadingInteger(third);
        // Only a stage letter among the first three characters counts.
        const char letters[] = {'d', 'a', 'b'};
        for (int s = 0; s < 3; ++s) {
            qsizetype at = third.indexOf(QLatin1Char(letters[s]), 0, Qt::CaseInsensitive);
            if (at >= 0 && at < 3) {
                stage = s;
                stageNumber = platform::LeadingInteger(third.mid(at + 1));
                break;
            }
        }
    }
    // Numbers too large for the result saturate, so an absurd version still orders above every real one.
    const __int128 number = __int128(major) * 1000000000 + __int128(minor) * 10000000 + __int128(build) * 100000 +
                            stage * 10000 + stageNumber;
    if (number < 0)
        return 0;
    if (number > __int128(std::numeric_limits<uint64_t>::max()))
        return std::numeric_limits<uint64_t>::max();
    return uint64_t(number);
}

QString LTCString(uint32_t timecode)
{
    const QString pattern = QStringLiteral("00");
    // One byte per field, hours at the top: 0x01020304 gives "01:02:03:04".
    return Pattern(timecode >> 24, pattern) + QLatin1Char(':') + Pattern((timecode >> 16) & 0xFF, pattern) +
           QLatin1Char(':') + Pattern((timecode >> 8) & 0xFF, pattern) + QLatin1Char(':') +
           Pattern(timecode & 0xFF, pattern);
}

namespace {

struct Split {
    int64_t days, hours, minutes, seconds;
};

Split SplitSeconds(int64_t s)
{
    // Each unit takes what the larger ones left over: 90061 is 1 day, 1 hour, 1 minute and 1
    // second. Truncation is toward zero, so a negative input gives parts that are negative or
    // zero.
    Split p{};
    p.days = int64_t(std::trunc(double(s) / 86400));
    p.hours = int64_t(std::trunc(double(s - 86400 * p.days) / 3600));
    p.minutes = int64_t(std::trunc(double(s - 86400 * p.days - 3600 * p.hours) / 60));
    p.seconds = s - 86400 * p.days - 3600 * p.hours - 60 * p.minutes;
    return p;
}

QString N(int64_t value)
{
    return platform::NumberText(value);
}

} // namespace

QString SecondsToDuration(int64_t seconds, bool withSeconds)
{
    const Split p = SplitSeconds(seconds);
    const QString days = N(p.days) + QStringLiteral(" days, ");
    const QString hours = N(p.hours) + QStringLiteral(" hours, ");
    const QString minutesComma = N(p.minutes) + QStringLiteral(" minutes, ");
    const QString minutes = N(p.minutes) + QStringLiteral(" minutes");
    const QString secs = N(p.seconds) + QStringLiteral(" seconds");
    // Leading units that are zero are left out, but zeros after the first shown unit stay: 3605
    // gives "1 hours, 0 minutes, 5 seconds".
    if (withSeconds) {
        if (p.days > 0)
            return days + hours + minutesComma + secs;
        if (p.hours >= 1)
            return hours + minutesComma + secs;
        if (p.minutes < 1)
            return secs;
        return minutesComma + secs;
    }
    if (p.days > 0)
        return days + hours + minutes;
    if (p.hours < 1)
        return minutes;
    return hours + minutes;
}

QString SecondsToShortDuration(int64_t seconds, bool withSeconds)
{
    const Split p = SplitSeconds(seconds);
    // Unlike the long form, zero units are left out in the middle too: 3605 gives "1h 5s".
    QStringList items;
    if (p.days > 0)
        items << N(p.days) + QLatin1Char('d');
    if (p.hours > 0)
        items << N(p.hours) + QLatin1Char('h');
    if (p.minutes > 0)
        items << N(p.minutes) + QLatin1Char('m');
    if (withSeconds && p.seconds > 0)
        items << N(p.seconds) + QLatin1Char('s');
    // Nothing was above zero, so the smallest unit asked for stands in for an empty text.
    if (items.isEmpty())
        return withSeconds ? QStringLiteral("0s") : QStringLiteral("0m");
    return items.join(QLatin1Char(' '));
}

QString SecondsToHourlyTime(int64_t seconds)
{
    int64_t m = seconds / 60;
    int64_t r = seconds - 60 * m;
    QString text;
    // Minutes are not split into hours, so 3605 gives "60m5s". The test for r makes 0 read "0m"
    // instead of nothing.
    if (m > 0 || r == 0)
        text += N(m) + QLatin1Char('m');
    if (r > 0)
        text += N(r) + QLatin1Char('s');
    return text;
}

QString SecondsToMMSS(int64_t seconds)
{
    int64_t m = seconds / 60;
    // Minutes may pass 59: 3605 gives "60:05". The colon belongs to the pattern of the seconds.
    return Pattern(double(m), QStringLiteral("#00")) + Pattern(double(seconds - 60 * m), QStringLiteral("\\:00"));
}

QString TimecodeString(float seconds, int64_t style)
{
    // A length from a damaged record can be anything; converting it to whole hours must stay defined.
    constexpr float kLongest = 1e9f;
    // NaN is handled first because std::clamp would pass it through, and converting it to an
    // integer is undefined.
    float t = std::isnan(seconds) ? 0.0f : std::clamp(seconds, -kLongest, kLongest);
    int64_t h = int64_t(std::trunc(double(t) / 3600));
    t = float(double(t) - 3600.0 * double(h));
    int64_t m = int64_t(std::trunc(double(t) / 60));
    t = float(double(t) - 60.0 * double(m));
    if (style == 0)
        return Pattern(double(h), QStringLiteral("00")) + QLatin1Char(':') + Pattern(double(m), QStringLiteral("00")) +
               QLatin1Char(':') + Pattern(double(t), QStringLiteral("00.00"));
    QString text;
    if (h > 0)
        text += N(h) + QStringLiteral(" hours ");
    // Once hours are shown the minutes appear even when zero. A length of 75.5 has no hours and
    // reads as 1 minutes and 15.50 seconds.
    if (h > 0 || m > 0)
        text += N(m) + QStringLiteral(" minutes ");
    return text + Pattern(double(t), QStringLiteral("#0.00")) + QStringLiteral(" seconds");
}

} // namespace StringConversions
