#include "editors/timers/TimerSummary.h"

#include "core/StringConversions.h"
#include "model/TimerResource.h"

namespace TimerSummary {

namespace {

// Collects the segments and counts their characters, so the caller can stop early.
class TimerSummaryBuilder {
public:
    explicit TimerSummaryBuilder(qsizetype limit) : mLimit(limit) {}

    bool Full() const { return mCount >= mLimit; }
    void Add(const QString &text, Style style)
    {
        if (Full())
            return;
        const QString shown = text.size() > mLimit - mCount ? text.left(mLimit - mCount) : text;
        mCount += shown.size();
        mSegments.append({shown, style});
    }
    void Plain(const QString &text) { Add(text, Style::Plain); }
    void Bold(const QString &text) { Add(text, Style::Bold); }
    // A timer's own text, or "<none>" in italic when it has none.
    void BoldOrNone(const QString &text)
    {
        if (text.isEmpty())
            Add(QStringLiteral("<none>"), Style::Italic);
        else
            Bold(text);
    }
    QList<Segment> Take() { return std::move(mSegments); }

private:
    qsizetype mLimit;
    qsizetype mCount = 0;
    QList<Segment> mSegments;
};

void TimerSummarySpan(TimerSummaryBuilder &out, const TimerResource &timer)
{
    out.Plain(timer.repeatSeconds == 0 ? QStringLiteral("From: ") : QStringLiteral("from "));
    out.Bold(timer.Time1Str());
    out.Plain(timer.offType == 2 ? QStringLiteral(" for ") : QStringLiteral(" to "));
    out.Bold(timer.Time2Str());
}

QString TimerSummarySchedule(const TimerResource &timer, qsizetype limit)
{
    QString list;
    for (const int16_t entry : timer.hourlySchedule) {
        if (!list.isEmpty())
            list += QStringLiteral(", ");
        list += StringConversions::SecondsToHourlyTime(entry);
        if (list.size() >= limit)
            break;
    }
    return list;
}

} // namespace

QList<Segment> Segments(const TimerResource &timer, qsizetype maxChars)
{
    TimerSummaryBuilder out(maxChars);
    // Times.
    if (timer.offType == 0) {
        out.Plain(QStringLiteral("At: "));
        out.Bold(timer.Time1Str());
    } else if (timer.repeatSeconds >= 1) {
        out.Plain(QStringLiteral("Every "));
        out.Bold(QString::number(timer.repeatSeconds));
        out.Plain(timer.repeatSeconds == 1 ? QStringLiteral(" second ") : QStringLiteral(" seconds "));
        TimerSummarySpan(out, timer);
    } else if (timer.repeatSeconds == TimerResource::kHourlySchedule) {
        out.Plain(QStringLiteral("At "));
        out.BoldOrNone(TimerSummarySchedule(timer, maxChars));
        out.Plain(QStringLiteral(" hourly "));
        TimerSummarySpan(out, timer);
    } else {
        TimerSummarySpan(out, timer);
    }
    // Days.
    if (timer.dayType == 1) {
        out.Plain(QStringLiteral(", From: "));
        out.Bold(timer.Date1Str());
        out.Plain(QStringLiteral(" to "));
        out.Bold(timer.Date2Str());
        if (!out.Full()) {
            const QString weekdays = timer.DOTWStr();
            if (!weekdays.isEmpty()) {
                out.Plain(QStringLiteral(", On: "));
                out.Bold(weekdays);
            }
        }
    } else if (timer.dayType == 2 && !out.Full()) {
        const QString days = timer.DaysStr();
        if (!days.isEmpty()) {
            out.Plain(QStringLiteral(", On: "));
            out.Bold(days);
        }
    }
    // Actions.
    if (timer.offType == 0 || timer.repeatSeconds != 0) {
        out.Plain(QStringLiteral(", Action: "));
        out.BoldOrNone(timer.activateAction);
    } else {
        out.Plain(QStringLiteral(", On Action: "));
        out.BoldOrNone(timer.activateAction);
        out.Plain(QStringLiteral(", Off Action: "));
        out.BoldOrNone(timer.deactivateAction);
    }
    return out.Take();
}

} // namespace TimerSummary
