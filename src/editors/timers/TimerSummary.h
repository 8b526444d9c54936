#pragma once
#include <QList>
#include <QString>

class TimerResource;

// The one-line summary of a timer in the list: when it fires, on which days and what it runs, as
// segments printed one after the other in their own styles.
namespace TimerSummary {

enum class Style { Plain, Bold, Italic };

struct Segment {
    QString text;
    Style style = Style::Plain;
    bool operator==(const Segment &other) const = default;
};

// The segments of the summary. Building stops once maxChars characters are in: a cell never shows
// more characters than it is pixels wide, so a long action or schedule is not built in full.
QList<Segment> Segments(const TimerResource &timer, qsizetype maxChars = 1 << 20);

} // namespace TimerSummary
