/*
 * Converts a timer between its fields and its binary record, and puts the fields into words for
 * summaries. The record is a fixed header, three strings and, for an hourly schedule alone, a list
 * of 16-bit seconds ended by -1. The byte order of the two day groups in the header depends on
 * dayType. DaysStr takes day, month and year as bit masks, while Date1Str and Date2Str take the
 * same fields as plain numbers; none of them checks dayType, so the caller has to choose.
 */
#include "model/TimerResource.h"

#include "base/Bytes.h"
#include "base/Numbers.h"
#include "core/StringConversions.h"
#include "core/TimeUtilities.h"
#include "core/libc.h"
#include "model/ResourceExtensions.h"

namespace {
using TimerBlock = TimerResource::TimerMemoryBlock;

// One day group of the header with its numbers ready for use; bytes are swapped only in PutDay and
// GetDay.
struct DayFields {
    uint8_t dotw;
    int8_t weeks;
    uint16_t months;
    uint32_t days;
    uint32_t year;
};

// The field offsets count from at, the start of the group, so one function serves both groups. Any
// change here needs its mirror in GetDay.
void PutDay(platform::ByteWriter &header, qsizetype at, const DayFields &day, bool bigEndian)
{
    header.PutAt<uint8_t>(at + TimerBlock::kDotw, day.dotw);
    header.PutAt<int8_t>(at + TimerBlock::kWeeks, day.weeks);
    header.PutAt<uint16_t>(at + TimerBlock::kMonths, bigEndian ? libc::htons(day.months) : day.months);
    header.PutAt<uint32_t>(at + TimerBlock::kDays, bigEndian ? libc::htonl(day.days) : day.days);
    header.PutAt<uint32_t>(at + TimerBlock::kYear, bigEndian ? libc::htonl(day.year) : day.year);
}

// Undoes PutDay and needs the same bigEndian: with the wrong one, a month mask of 0xFFF0 would
// come out as 0xF0FF.
DayFields GetDay(const platform::ByteReader &header, qsizetype at, bool bigEndian)
{
    auto months = header.At<uint16_t>(at + TimerBlock::kMonths);
    auto days = header.At<uint32_t>(at + TimerBlock::kDays);
    auto year = header.At<uint32_t>(at + TimerBlock::kYear);
    return {header.At<uint8_t>(at + TimerBlock::kDotw), header.At<int8_t>(at + TimerBlock::kWeeks),
            bigEndian ? libc::ntohs(months) : months, bigEndian ? libc::ntohl(days) : days,
            bigEndian ? libc::ntohl(year) : year};
}

// Text forms the summaries are made of.

QString TwoDigits(int64_t value)
{
    return platform::FormatPattern(double(value), QStringLiteral("00"));
}

// The sign is set apart from the size, which is divided by 60: -90 gives "-" and the text of 1.5.
// Zero adds nothing, so the word before it stands alone.
QString OffsetSuffix(int64_t offset)
{
    if (offset == 0)
        return {};
    return (offset > 0 ? QStringLiteral("+") : QStringLiteral("-")) + StringConversions::FloatString(double(std::abs(offset)) / 60.0, 2, false);
}

// Names stand for the bits firstBit, firstBit + 1, ... counted from 0x80000000; runs of two or
// more set names read "first-last".
QString MakeRangeString(uint32_t bits, const QStringList &names, int firstBit)
{
    // The test for 32 comes before the shift, because shifting a 32-bit value by 32 or more is
    // undefined. Months pass firstBit 16 as their mask fills the low 16 bits, so January is
    // 0x8000.
    auto isSet = [&](int i) {
        int bit = firstBit + i;
        return bit < 32 && (bits & (0x80000000u >> bit)) != 0;
    };
    QStringList runs;
    const int count = int(names.size());
    for (int i = 0; i < count;) {
        if (!isSet(i)) {
            ++i;
            continue;
        }
        // Extends the run while the next name is set too, then goes on behind it: the month mask
        // 0xE100 gives "Jan-Mar, Aug".
        int last = i;
        while (last + 1 < count && isSet(last + 1))
            ++last;
        runs.append(last == i ? names[i] : names[i] + QLatin1Char('-') + names[last]);
        i = last + 1;
    }
    // No named bit is set, as with a mask of 0, so the number itself is shown instead of an empty
    // text.
    if (runs.isEmpty())
        return QStringLiteral("Unknown (") + platform::NumberText(int64_t(bits)) + QLatin1Char(')');
    return runs.join(QStringLiteral(", "));
}

QString DayOrdinal(int64_t day)
{
    static const char *const kSuffixes[] = {"th", "st", "nd", "rd"};
    // 11, 12 and 13 take "th" although they end in 1, 2 and 3, so the last two digits are looked
    // at first: 12 is "12th" but 22 is "22nd". The test for units above 3 keeps the index inside
    // the four suffixes. day must not be negative.
    int64_t tens = day % 100;
    int64_t units = day % 10;
    const char *suffix = (tens >= 11 && tens <= 13) || units > 3 ? "th" : kSuffixes[units];
    return platform::NumberText(day) + QLatin1String(suffix);
}

const QStringList &MonthNames()
{
    static const QStringList names = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    return names;
}

// Index 0 is "1st", which suits both a day number counted from 0 and the top bit of a day mask.
const QStringList &DayNames()
{
    static const QStringList names = [] {
        QStringList list;
        for (int d = 1; d <= 31; ++d)
            list.append(DayOrdinal(d));
        return list;
    }();
    return names;
}

const QStringList &YearNames()
{
    static const QStringList names = [] {
        QStringList list;
        // These are 32 years, one for each bit of the year mask, with 2014 at the top bit.
        for (int y = 2014; y <= 2045; ++y)
            list.append(QString::number(y));
        return list;
    }();
    return names;
}

QString MonthName(uint32_t month)
{
    // Months count from 0, so 11 is "Dec"; a number above that gives an empty text instead of an
    // index past the list.
    return month < 12 ? MonthNames()[int(month)] : QString();
}

// Sunday is 0x80 and Saturday 0x02; the lowest bit is not used. 0xA8 gives "S-T-T--".
QString WeekdayStrip(uint8_t dotw)
{
    static const char kLetters[] = "SMTWTFS";
    QString strip;
    for (int day = 0; day < 7; ++day)
        strip += (dotw & (0x80 >> day)) ? QLatin1Char(kLetters[day]) : QLatin1Char('-');
    return strip;
}

struct WeekdayWords {
    uint8_t mask;
    const char *plural;
    const char *shortWord;
};

// Masks with a word of their own: 254 is all seven days, 130 is Sunday and Saturday (128 + 2), and
// 124 is Monday to Friday. The null plural of 254 makes WeekdayWord fall back to the strip.
constexpr WeekdayWords kWeekdayWords[] = {
    {254, nullptr, "Week"},           {128, "Sundays", "Sun"},   {64, "Mondays", "Mon"},
    {32, "Tuesdays", "Tue"},          {16, "Wednesdays", "Wed"}, {8, "Thursdays", "Thu"},
    {4, "Fridays", "Fri"},            {2, "Saturdays", "Sat"},   {130, "Weekends", "Weekend"},
    {124, "Weekdays", "Weekdays"},
};

// Only an exact mask gets a word. Monday with Wednesday is 80, which has no row, so it reads
// "-M-W---".
QString WeekdayWord(uint8_t dotw, bool plural)
{
    for (const auto &words : kWeekdayWords) {
        if (words.mask != dotw)
            continue;
        const char *word = plural ? words.plural : words.shortWord;
        if (word)
            return QLatin1String(word);
    }
    return WeekdayStrip(dotw);
}

// Negative numbers count from the month's end. The space at the end of each text is needed, as
// DaysStr puts the weekday right behind it.
QString WeekPrefix(int8_t weeks)
{
    switch (weeks) {
    case 1: return QStringLiteral("1st ");
    case 2: return QStringLiteral("2nd ");
    case 3: return QStringLiteral("3rd ");
    case 4: return QStringLiteral("4th ");
    case 5: return QStringLiteral("5th ");
    case -1: return QStringLiteral("Last ");
    case -2: return QStringLiteral("2nd from Last ");
    case -3: return QStringLiteral("3rd from Last ");
    case -4: return QStringLiteral("4th from Last ");
    case -5: return QStringLiteral("5th from Last ");
    default: return QStringLiteral("? ");
    }
}

// A field with all its bits set means any. Day and month count from 0 and the year from 1900: day
// 24, month 11, year 125 gives "12/25/25". The tests run from more wildcards to fewer, and the
// later ones rely on the earlier having returned.
QString DateStr(uint32_t day, uint16_t month, uint32_t year)
{
    const bool anyDay = day == 0xFFFFFFFFu;
    const bool anyMonth = month == 0xFFFF;
    const bool anyYear = year == 0xFFFFFFFFu;
    const QString yearText = platform::NumberText(int64_t(year) + 1900);
    if (anyDay && anyMonth && anyYear)
        return QStringLiteral("*");
    if (anyDay && anyYear)
        return MonthName(month);
    if (anyMonth && anyYear)
        return day <= 30 ? DayNames()[int(day)] : platform::NumberText(int64_t(day) + 1) + QStringLiteral("th");
    if (anyDay && anyMonth)
        return yearText;
    if (anyDay)
        return MonthName(month) + QLatin1Char(' ') + yearText;
    QString text = anyMonth ? QStringLiteral("*/") : platform::NumberText(int64_t(month) + 1) + QLatin1Char('/');
    text += platform::NumberText(int64_t(day) + 1);
    if (!anyYear)
        text += QLatin1Char('/') + TwoDigits(int64_t(year) - 100);
    return text;
}
} // namespace

TimerResource::TimerResource() : Resource(-1)
{
}

QString TimerResource::FileExtension() const
{
    return QStringLiteral(".timer");
}

std::shared_ptr<Resource> TimerResource::NewInstance() const
{
    return std::make_shared<TimerResource>();
}

QByteArray TimerResource::StringValue() const
{
    platform::ByteWriter header(QByteArray(TimerBlock::kSize, '\0'));
    header.PutAt<uint8_t>(0, 'T');
    header.PutAt<uint8_t>(1, '1');
    header.PutAt<uint8_t>(TimerBlock::kTimerType, uint8_t(timerType));
    header.PutAt<uint8_t>(TimerBlock::kOffType, uint8_t(offType));
    header.PutAt<uint8_t>(TimerBlock::kEnabled, enabled);
    header.PutAt<uint8_t>(TimerBlock::kDayType, uint8_t(dayType));
    header.PutAt<int16_t>(TimerBlock::kRepeatSeconds, repeatSeconds);
    header.PutAt<int32_t>(TimerBlock::kTime, int32_t(time));
    header.PutAt<int32_t>(TimerBlock::kOffTime, int32_t(offTime));
    // The device reads the byte it finds, so the order follows the stored day type byte.
    const bool bigEndian = uint8_t(dayType) == kPatternDays;
    PutDay(header, TimerBlock::kDay1, {day1_dotw, day1_weeks, day1_months, day1_days, day1_year}, bigEndian);
    PutDay(header, TimerBlock::kDay2, {day2_dotw, day2_weeks, day2_months, day2_days, day2_year}, bigEndian);

    QByteArray record = header.Take();
    // The strings have no tags or lengths, so their order is all that tells them apart;
    // StringValue(record) and IsWhole rely on it.
    ResourceExtensions::AppendCString(record, name);
    ResourceExtensions::AppendCString(record, activateAction);
    ResourceExtensions::AppendCString(record, deactivateAction);
    // A list held with any other repeatSeconds is not written, and reading the record back leaves
    // it empty.
    if (repeatSeconds == kHourlySchedule) {
        platform::ByteWriter schedule;
        for (int16_t second : hourlySchedule) {
            // -1 ends the list; it can't be a value of it.
            if (second != -1)
                schedule.Int16(second);
        }
        schedule.Int16(-1);
        record.append(schedule.Data());
    }
    return record;
}

void TimerResource::StringValue(const QByteArray &record)
{
    // Header fields that a short record lacks read as zero. A wrong mark returns before any field
    // but valid is changed.
    const QByteArray headerBytes = ResourceExtensions::HeaderBytes(record, TimerBlock::kSize);
    valid = headerBytes[0] == 'T' && headerBytes[1] == '1';
    if (!valid)
        return;

    platform::ByteReader header(headerBytes);
    timerType = header.At<uint8_t>(TimerBlock::kTimerType);
    offType = header.At<uint8_t>(TimerBlock::kOffType);
    dayType = header.At<uint8_t>(TimerBlock::kDayType);
    enabled = header.At<uint8_t>(TimerBlock::kEnabled);
    repeatSeconds = header.At<int16_t>(TimerBlock::kRepeatSeconds);
    time = header.At<int32_t>(TimerBlock::kTime);
    offTime = header.At<int32_t>(TimerBlock::kOffTime);
    // dayType has to be read before the day groups, since it tells their byte order.
    const bool bigEndian = dayType == kPatternDays;
    DayFields day1 = GetDay(header, TimerBlock::kDay1, bigEndian);
    DayFields day2 = GetDay(header, TimerBlock::kDay2, bigEndian);
    day1_dotw = day1.dotw;
    day1_weeks = day1.weeks;
    day1_months = day1.months;
    day1_days = day1.days;
    day1_year = day1.year;
    day2_dotw = day2.dotw;
    day2_weeks = day2.weeks;
    day2_months = day2.months;
    day2_days = day2.days;
    day2_year = day2.year;

    int64_t position = TimerBlock::kSize;
    name = QString::fromUtf8(ResourceExtensions::GetNextCString(record, position));
    activateAction = QString::fromUtf8(ResourceExtensions::GetNextCString(record, position));
    deactivateAction = QString::fromUtf8(ResourceExtensions::GetNextCString(record, position));

    // Cleared in every case, so that reading a second record into the same timer does not add to
    // the first one's list or keep it.
    hourlySchedule.clear();
    if (repeatSeconds == kHourlySchedule) {
        // -1 is both the end mark and the answer when fewer than two bytes are left. A list
        // without its end mark therefore stops too, although the position no longer moves then.
        for (int16_t second = ResourceExtensions::GetNextInt16(record, position, -1); second != -1;
             second = ResourceExtensions::GetNextInt16(record, position, -1))
            hourlySchedule.append(second);
    }
}

bool TimerResource::IsWhole(const QByteArray &record) const
{
    // The name and the two scripts, then an hourly schedule's seconds up to the -1 that ends them.
    qsizetype position = TimerBlock::kSize;
    if (!record.startsWith("T1") || !ResourceExtensions::SkipCStrings(record, position, 3))
        return false;
    const platform::ByteReader read(record);
    // Finding the three strings behind the header proves that the header is complete, so this
    // field lies inside the record.
    if (read.At<int16_t>(TimerBlock::kRepeatSeconds) != kHourlySchedule)
        return true;
    // The steps of two start at the list's first byte, so two 0xFF bytes that belong to
    // neighbouring values are not taken for the end. A single byte left over is not read.
    for (; position + 2 <= record.size(); position += 2)
        if (read.At<int16_t>(position) == -1)
            return true;
    return false;
}

QString TimerResource::Time1Str() const
{
    if (timerType == 0)
        return TimeUtilities::SecondsToTime(time, true);
    // A type other than 0, 1 and 2 has no word, and just the offset is shown.
    QString word = timerType == 1 ? QStringLiteral("Sunset") : timerType == 2 ? QStringLiteral("Sunrise") : QString();
    return word + OffsetSuffix(time);
}

QString TimerResource::Time2Str() const
{
    // offType is numbered differently from timerType: 1 is a time of day, 2 a duration, and sunset
    // and sunrise are 3 and 4 instead of 1 and 2.
    if (offType == 1)
        return TimeUtilities::SecondsToTime(offTime, true);
    if (offType == 2)
        return StringConversions::SecondsToShortDuration(offTime, true);
    QString word = offType == 3 ? QStringLiteral("Sunset") : offType == 4 ? QStringLiteral("Sunrise") : QString();
    return word + OffsetSuffix(offTime);
}

QString TimerResource::DOTWStr() const
{
    // Empty when the weekday does not limit the timer (254 is every day), or when a week of the
    // month is set, which DaysStr words instead.
    if (day1_weeks != 0 || day1_dotw == 254)
        return {};
    return WeekdayWord(day1_dotw, true);
}

QString TimerResource::Date1Str() const
{
    return DateStr(day1_days, day1_months, day1_year);
}

QString TimerResource::Date2Str() const
{
    return DateStr(day2_days, day2_months, day2_year);
}

// Joins a part for each field that limits the days and leaves out a field that allows everything,
// so a timer without limits gives an empty text.
QString TimerResource::DaysStr() const
{
    QStringList parts;
    if (day1_weeks != 0 || day1_dotw != 254) {
        if (day1_weeks == 0)
            parts.append(WeekdayWord(day1_dotw, true));
        else
            parts.append(WeekPrefix(day1_weeks) + WeekdayWord(day1_dotw, false));
    }

    // 0xFFF0 is all twelve months, January at the top and the low four bits unused. Thus 0xE000 is
    // January to March and 0xAAA0 is January, March and so on to November.
    if (day1_months != 0xFFF0) {
        switch (day1_months) {
        case 0xAAA0: parts.append(QStringLiteral("Odd Months")); break;
        case 0x5550: parts.append(QStringLiteral("Even Months")); break;
        case 0xE000: parts.append(QStringLiteral("1st Quarter")); break;
        case 0x1C00: parts.append(QStringLiteral("2nd Quarter")); break;
        case 0x0380: parts.append(QStringLiteral("3rd Quarter")); break;
        case 0x0070: parts.append(QStringLiteral("4th Quarter")); break;
        default: parts.append(MakeRangeString(day1_months, MonthNames(), 16)); break;
        }
    }

    // The 31 days fill all bits but the lowest, so 0xFFFFFFFE is every day. The top bit is the
    // 1st, which makes 0xAAAAAAAA the odd days.
    if (day1_days != 0xFFFFFFFEu) {
        if (day1_days == 0xAAAAAAAAu)
            parts.append(QStringLiteral("Odd Days"));
        else if (day1_days == 0x55555554u)
            parts.append(QStringLiteral("Even Days"));
        else
            parts.append(MakeRangeString(day1_days, DayNames(), 0));
    }

    // The top bit is 2014, an even year, so the odd and even patterns are the other way round from
    // the days. In 0x22222222 the first set bit is the third from the top, 2016, and then every
    // fourth year; 0xDDDDDDDD is its complement.
    if (day1_year != 0xFFFFFFFFu) {
        switch (day1_year) {
        case 0x55555555u: parts.append(QStringLiteral("Odd Years")); break;
        case 0xAAAAAAAAu: parts.append(QStringLiteral("Even Years")); break;
        case 0x22222222u: parts.append(QStringLiteral("Leap Years")); break;
        case 0xDDDDDDDDu: parts.append(QStringLiteral("Non-Leap Years")); break;
        default: parts.append(MakeRangeString(day1_year, YearNames(), 0)); break;
        }
    }
    return parts.join(QStringLiteral(", "));
}
