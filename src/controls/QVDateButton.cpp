/*
 * Puts a date mask into words according to dateType and paints them in the pill; an empty string
 * means no restriction and is painted as a faint "Any" text. A click creates a QVDateWindow or
 * brings back the one still open. A mask it reports is stored through date() before UserChanged is
 * raised, so listeners read the new value. When the window closes, its pointer is cleared and the
 * pill returns to rest.
 */
#include "controls/QVDateButton.h"

#include "controls/QVDateWindow.h"
#include "core/StringConversions.h"

namespace {
QString Ordinal(int day)
{
    // 11 to 13 take "th" although they end in 1 to 3, so the last two digits are tested first: 11
    // gives "11th", 21 gives "21st".
    const int lastTwo = day % 100;
    const char *suffix = "th";
    if (lastTwo < 11 || lastTwo > 13) {
        switch (day % 10) {
        case 1: suffix = "st"; break;
        case 2: suffix = "nd"; break;
        case 3: suffix = "rd"; break;
        default: break;
        }
    }
    return QString::number(day) + QLatin1String(suffix);
}

// Both ends are included: 2014 to 2045 gives 32 names, one for each bit of a year mask.
QString Lines(int first, int last, bool ordinals)
{
    QStringList names;
    for (int i = first; i <= last; ++i)
        names.append(ordinals ? Ordinal(i) : QString::number(i));
    return names.join(u'\n');
}
} // namespace

QVDateButton::QVDateButton(QWidget *parent) : PillButton(parent) {}

// The editor is let go, not closed: it reports to nobody once the button has gone.
QVDateButton::~QVDateButton() = default;

void QVDateButton::date(int64_t value)
{
    mDate = value;
    update();
}

QString QVDateButton::GetDateString() const
{
    const int64_t value = mDate;
    switch (dateType) {
    case 0: {
        // 254 is 0xFE, the seven day bits from Sunday at 0x80 to Saturday at 0x02, with ordinal 0.
        // The whole value is compared, so all days with an ordinal, such as 0x1FE, go on to get
        // their "of the Month" wording.
        if (value == 254)
            return {};
        QString days;
        if (value == 130)
            days = QStringLiteral("Weekends");
        else if (value == 124)
            days = QStringLiteral("Weekdays");
        else
            days = StringConversions::MakeRangeString(
                value, QStringLiteral("Sunday\nMonday\nTuesday\nWednesday\nThursday\nFriday\nSaturday"), 7, 24);
        // 1 to 5 count from the start of the month, 255 down to 251 from its end. An ordinal of
        // 254 picks fromLast[0], "2nd from Last"; 6 to 250 have no wording and show a question
        // mark.
        const int ordinal = int((value >> 8) & 0xFF);
        static const char *const first[] = {"1st ", "2nd ", "3rd ", "4th ", "5th "};
        static const char *const fromLast[] = {"2nd from Last ", "3rd from Last ", "4th from Last ", "5th from Last "};
        const QString ofMonth = QStringLiteral(" of the Month");
        if (ordinal == 0)
            return days;
        if (ordinal >= 1 && ordinal <= 5)
            return QLatin1String(first[ordinal - 1]) + days + ofMonth;
        if (ordinal == 255)
            return QStringLiteral("Last ") + days + ofMonth;
        if (ordinal >= 251)
            return QLatin1String(fromLast[254 - ordinal]) + days + ofMonth;
        return QStringLiteral("? ") + days + ofMonth;
    }
    case 1:
        // The months fill bits 15 down to 4 with January highest, so 0xE000 is January to March.
        switch (value) {
        case 0xFFF0: return {};
        case 0xAAA0: return QStringLiteral("Odd Months");
        case 0x5550: return QStringLiteral("Even Months");
        case 0xE000: return QStringLiteral("1st Quarter");
        case 0x1C00: return QStringLiteral("2nd Quarter");
        case 0x380: return QStringLiteral("3rd Quarter");
        case 0x70: return QStringLiteral("4th Quarter");
        default:
            return StringConversions::MakeRangeString(
                value,
                QStringLiteral("January\nFebruary\nMarch\nApril\nMay\nJune\nJuly\nAugust\nSeptember\nOctober\n"
                               "November\nDecember"),
                12, 16);
        }
    case 2:
        // Day 1 is the top bit and the lowest bit is unused, so all 31 days make 0xFFFFFFFE.
        switch (value) {
        case 0xFFFFFFFE: return {};
        case 0xAAAAAAAA: return QStringLiteral("Odd Days");
        case 0x55555554: return QStringLiteral("Even Days");
        default: return StringConversions::MakeRangeString(value, Lines(1, 31, true), 31, 0);
        }
    case 3:
        // 2014 is the top bit. The first bit set in 0x22222222 is two places below it, 2016, and
        // the pattern repeats every four years.
        switch (value) {
        case 0xFFFFFFFF: return {};
        case 0x55555555: return QStringLiteral("Odd Years");
        case 0xAAAAAAAA: return QStringLiteral("Even Years");
        case 0x22222222: return QStringLiteral("Leap Years");
        case 0xDDDDDDDD: return QStringLiteral("Non-Leap Years");
        default: return StringConversions::MakeRangeString(value, Lines(2014, 2045, false), 32, 0);
        }
    default:
        return QStringLiteral("Unknown Type (") + QString::number(dateType) + u')';
    }
}

void QVDateButton::Event_Paint(platform::Graphics &g)
{
    QString text = GetDateString();
    double hue = 0.6;
    const bool any = text.isEmpty();
    if (!any) {
        text.replace(u'\n', QStringLiteral(", "));
        if (text.startsWith(QLatin1String("Unknown")))
            hue = 0;
    } else {
        static const char *const anyTexts[] = {"Any Day of the Week", "Any Month", "Any Day", "Any Year"};
        text = dateType >= 0 && dateType < 4 ? QLatin1String(anyTexts[dateType]) : QString();
        // Has to come before DrawPill, which measures the text to size the pill.
        g.SetItalic(true);
    }
    DrawPill(g, text, hue, any);
}

void QVDateButton::OpenDateEditor()
{
    // Reached when the pill is clicked with its editor open; a second window would leave the first
    // one untracked.
    if (mDateWindow) {
        mDateWindow->Popup();
        return;
    }
    mDateWindow = new QVDateWindow(this, dateType, uint32_t(mDate));
    connect(mDateWindow, &platform::PopupWindow::Closing, this, [this] { ScriptEditorClosing(mDateWindow); });
    QVDateWindow *window = mDateWindow;
    connect(mDateWindow, &QVDateWindow::ChangeDate, this, [this, window](quint32 mask) { ChangeDate(window, mask); });
    mDateWindow->Popup();
}

void QVDateButton::ChangeDate(QVDateWindow *, quint32 value)
{
    date(int64_t(value));
    emit UserChanged();
}

void QVDateButton::ScriptEditorClosing(QVDateWindow *)
{
    // Cleared by hand because the window still exists while it raises Closing, and EditorOpen()
    // would go on answering true.
    mDateWindow = nullptr;
    EditorClosed();
}

