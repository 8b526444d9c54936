// The one-line summary of a timer in the Timers list, as styled segments.
#include <gtest/gtest.h>

#include "editors/timers/TimerSummary.h"
#include "model/TimerResource.h"

namespace {

using TimerSummary::Segment;
using TimerSummary::Style;

Segment SummaryPlain(const char *text)
{
    return {QString::fromUtf8(text), Style::Plain};
}
Segment SummaryBold(const char *text)
{
    return {QString::fromUtf8(text), Style::Bold};
}
// Stands for an empty action as well as for an hourly schedule without entries.
const Segment kSummaryNone = {QStringLiteral("<none>"), Style::Italic};

// 8:00 PM, run "GO 1".
TimerResource SummaryTimer()
{
    // Fields not set here keep their defaults, and the first case relies on those meaning a single
    // action on every day.
    TimerResource timer;
    timer.valid = true;
    timer.time = 20 * 3600;
    timer.activateAction = QStringLiteral("GO 1");
    return timer;
}

// Writes each segment in brackets, with stars round bold and underscores round italic text: "At: "
// and a bold "8:00 PM" become [At: ][*8:00 PM*]. Comparing these strings checks the split into
// segments too, so " second " and "from " must stay two segments and not merge into one.
std::string DescribeSummary(const QList<Segment> &segments)
{
    std::string text;
    for (const Segment &segment : segments) {
        const char *mark = segment.style == Style::Bold ? "*" : segment.style == Style::Italic ? "_" : "";
        text += std::string("[") + mark + segment.text.toStdString() + mark + "]";
    }
    return text;
}

// set alters a fresh SummaryTimer before it is summarised. It is a plain function pointer, so the
// lambdas in the tables cannot capture anything.
struct TimerSummaryCase {
    const char *what;
    void (*set)(TimerResource &);
    QList<Segment> expected;
};

TEST(TimerSummaryTest, EachKindOfTimerReadsAsItsOwnSentence)
{
    const TimerSummaryCase cases[] = {
        {"single action", [](TimerResource &) {}, {SummaryPlain("At: "), SummaryBold("8:00 PM"), SummaryPlain(", Action: "), SummaryBold("GO 1")}},
        {"single action without action", [](TimerResource &t) { t.activateAction.clear(); },
         {SummaryPlain("At: "), SummaryBold("8:00 PM"), SummaryPlain(", Action: "), kSummaryNone}},
        {"single action keeps its off time out",
         [](TimerResource &t) {
             // offType stays 0, and that alone decides: neither the off time nor the repeat may
             // appear in the sentence.
             t.offTime = 3600;
             t.repeatSeconds = 5;
         },
         {SummaryPlain("At: "), SummaryBold("8:00 PM"), SummaryPlain(", Action: "), SummaryBold("GO 1")}},
        {"on/off to a clock time",
         [](TimerResource &t) {
             t.offType = 1;
             t.offTime = 23 * 3600 + 1800;
             t.deactivateAction = QStringLiteral("RELEASE 1");
         },
         {SummaryPlain("From: "), SummaryBold("8:00 PM"), SummaryPlain(" to "), SummaryBold("11:30 PM"), SummaryPlain(", On Action: "), SummaryBold("GO 1"), SummaryPlain(", Off Action: "),
          SummaryBold("RELEASE 1")}},
        {"on/off for a duration, no off action",
         [](TimerResource &t) {
             t.offType = 2;
             // As a duration, 5400 seconds reads "1h 30m"; a clock time of the same value would
             // name an hour of the day instead.
             t.offTime = 5400;
         },
         {SummaryPlain("From: "), SummaryBold("8:00 PM"), SummaryPlain(" for "), SummaryBold("1h 30m"), SummaryPlain(", On Action: "), SummaryBold("GO 1"), SummaryPlain(", Off Action: "),
          kSummaryNone}},
        {"repeating every second",
         [](TimerResource &t) {
             t.offType = 1;
             t.offTime = 21 * 3600;
             // An interval of 1 takes the singular " second "; 90 in the next case takes " seconds
             // " and is not turned into minutes.
             t.repeatSeconds = 1;
         },
         {SummaryPlain("Every "), SummaryBold("1"), SummaryPlain(" second "), SummaryPlain("from "), SummaryBold("8:00 PM"), SummaryPlain(" to "), SummaryBold("9:00 PM"), SummaryPlain(", Action: "),
          SummaryBold("GO 1")}},
        {"repeating every 90 seconds for a duration",
         [](TimerResource &t) {
             t.offType = 2;
             t.offTime = 600;
             t.repeatSeconds = 90;
         },
         {SummaryPlain("Every "), SummaryBold("90"), SummaryPlain(" seconds "), SummaryPlain("from "), SummaryBold("8:00 PM"), SummaryPlain(" for "), SummaryBold("10m"), SummaryPlain(", Action: "),
          SummaryBold("GO 1")}},
        {"hourly schedule",
         [](TimerResource &t) {
             t.offType = 1;
             t.offTime = 22 * 3600;
             t.repeatSeconds = -1;
             // The entries are seconds past the hour, listed in stored order without sorting. Zero
             // parts are dropped, so 900 is "15m" and 30 is "30s", except that 0 itself reads
             // "0m".
             t.hourlySchedule = {0, 900, 930, 30};
         },
         {SummaryPlain("At "), SummaryBold("0m, 15m, 15m30s, 30s"), SummaryPlain(" hourly "), SummaryPlain("from "), SummaryBold("8:00 PM"), SummaryPlain(" to "), SummaryBold("10:00 PM"),
          SummaryPlain(", Action: "), SummaryBold("GO 1")}},
        {"hourly schedule without entries",
         [](TimerResource &t) {
             t.offType = 1;
             t.offTime = 22 * 3600;
             t.repeatSeconds = -1;
         },
         {SummaryPlain("At "), kSummaryNone, SummaryPlain(" hourly "), SummaryPlain("from "), SummaryBold("8:00 PM"), SummaryPlain(" to "), SummaryBold("10:00 PM"), SummaryPlain(", Action: "),
          SummaryBold("GO 1")}},
        {"a repeat below -1 is the span alone, with one action",
         [](TimerResource &t) {
             t.offType = 3;
             t.offTime = 0;
             // With no interval and no schedule to announce, the sentence begins directly with the
             // lower-case "from ", and the single action label replaces the on and off pair.
             t.repeatSeconds = -5;
         },
         {SummaryPlain("from "), SummaryBold("8:00 PM"), SummaryPlain(" to "), SummaryBold("Sunset"), SummaryPlain(", Action: "), SummaryBold("GO 1")}},
    };
    for (const TimerSummaryCase &c : cases) {
        TimerResource timer = SummaryTimer();
        c.set(timer);
        EXPECT_EQ(DescribeSummary(TimerSummary::Segments(timer)), DescribeSummary(c.expected)) << c.what;
    }
}

// Date texts cannot be written into the table, so "$1", "$2" and "$days" mark their places and are
// filled in from the timer before the comparison.
TEST(TimerSummaryTest, TheDaysComeBetweenTheTimesAndTheActions)
{
    const TimerSummaryCase cases[] = {
        {"between two dates on weekdays",
         [](TimerResource &t) {
             t.dayType = 1;
             // 124 sets bits 2 to 6, the five days that read "Weekdays". 254 in the next case sets
             // bits 1 to 7, all seven days, and the ", On: " part disappears.
             t.day1_dotw = 124;
         },
         {SummaryPlain("At: "), SummaryBold("8:00 PM"), SummaryPlain(", From: "), SummaryBold("$1"), SummaryPlain(" to "), SummaryBold("$2"), SummaryPlain(", On: "), SummaryBold("Weekdays"),
          SummaryPlain(", Action: "), SummaryBold("GO 1")}},
        {"between two dates, every weekday",
         [](TimerResource &t) {
             t.dayType = 1;
             t.day1_dotw = 254;
         },
         {SummaryPlain("At: "), SummaryBold("8:00 PM"), SummaryPlain(", From: "), SummaryBold("$1"), SummaryPlain(" to "), SummaryBold("$2"), SummaryPlain(", Action: "), SummaryBold("GO 1")}},
        {"only specific days",
         [](TimerResource &t) {
             t.dayType = 2;
             t.day1_dotw = 130;
             // Twelve month bits here and thirty-one day bits below replace the single-bit values
             // that the loop puts in first.
             t.day1_months = 0xFFF0;
             t.day1_days = 0xFFFFFFFEu;
         },
         {SummaryPlain("At: "), SummaryBold("8:00 PM"), SummaryPlain(", On: "), SummaryBold("$days"), SummaryPlain(", Action: "), SummaryBold("GO 1")}},
        {"every day says nothing of days",
         [](TimerResource &t) {
             t.dayType = 0;
             // The mask would read "Weekdays" in a dated timer; with dayType 0 it has to be
             // ignored.
             t.day1_dotw = 124;
         },
         {SummaryPlain("At: "), SummaryBold("8:00 PM"), SummaryPlain(", Action: "), SummaryBold("GO 1")}},
    };
    for (const TimerSummaryCase &c : cases) {
        TimerResource timer = SummaryTimer();
        // Filled in before set runs, so a case can overwrite the date fields it needs to; the
        // other order would undo the third case's masks.
        timer.day1_year = 2026;
        timer.day1_months = 0x0800;
        timer.day1_days = 0x00400000;
        timer.day2_year = 2026;
        timer.day2_months = 0x0040;
        timer.day2_days = 0x00000400;
        c.set(timer);
        // The date texts are the record's own; what is checked here is where they go.
        QList<Segment> expected = c.expected;
        // Runs after set, so the texts come from the same record that is summarised. Only a
        // segment whose whole text is a marker is replaced, and its style stays.
        for (Segment &segment : expected) {
            if (segment.text == "$1")
                segment.text = timer.Date1Str();
            else if (segment.text == "$2")
                segment.text = timer.Date2Str();
            else if (segment.text == "$days")
                segment.text = timer.DaysStr();
        }
        // With empty date texts the comparison below could pass without showing where the dates
        // go.
        ASSERT_FALSE(timer.Date1Str().isEmpty()) << c.what;
        EXPECT_EQ(DescribeSummary(TimerSummary::Segments(timer)), DescribeSummary(expected)) << c.what;
    }
}

TEST(TimerSummaryTest, ALongActionOrScheduleIsBuiltOnlyAsFarAsACellCanShow)
{
    TimerResource timer = SummaryTimer();
    timer.offType = 1;
    timer.offTime = 22 * 3600;
    timer.repeatSeconds = -1;
    // One entry for each second of the hour, 0 to 3599, which makes the schedule text alone far
    // longer than the limit used below.
    for (int second = 0; second < 3600; ++second)
        timer.hourlySchedule.append(int16_t(second));
    timer.activateAction = QString(10240, u'x');
    const QList<Segment> full = TimerSummary::Segments(timer);
    // The nine are "At ", the schedule, " hourly ", "from ", the start, " to ", the end, ",
    // Action: " and the action. Without a limit the action keeps all 10240 characters.
    ASSERT_EQ(full.size(), 9);
    EXPECT_EQ(full.last().text.size(), 10240);

    const QList<Segment> shortened = TimerSummary::Segments(timer, 300);
    qsizetype characters = 0;
    for (const Segment &segment : shortened)
        characters += segment.text.size();
    // The limit counts characters over all segments together, not for each one: "At " uses 3 of
    // the 300, leaving 297 for what follows.
    EXPECT_EQ(characters, 300);
    // What is built is the start of the whole.
    ASSERT_GE(shortened.size(), 2);
    // The first segment fits and stays whole, while the schedule is cut but must still begin like
    // the full one. The size check above has to come first, as index 1 is read here.
    EXPECT_EQ(shortened[0], full[0]);
    EXPECT_TRUE(full[1].text.startsWith(shortened[1].text));
}

} // namespace
