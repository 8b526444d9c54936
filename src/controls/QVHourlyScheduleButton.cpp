#include "controls/QVHourlyScheduleButton.h"

#include <algorithm>

#include "controls/QVHourlyScheduleWindow.h"
#include "core/StringConversions.h"

namespace {
constexpr double kHue = 0.0833;
} // namespace

QVHourlyScheduleButton::QVHourlyScheduleButton(QWidget *parent) : platform::Canvas(parent) {}

// The editor is let go, not closed: it reports to nobody once the button has gone.
QVHourlyScheduleButton::~QVHourlyScheduleButton() = default;

void QVHourlyScheduleButton::schedule(const std::optional<QList<qint16>> &values)
{
    mSchedule.clear();
    if (values)
        for (qint16 value : *values)
            mSchedule.append(value);
    update();
}

QString QVHourlyScheduleButton::Text() const
{
    if (mSchedule.isEmpty())
        return QStringLiteral("None");
    QStringList entries;
    for (qint16 value : mSchedule)
        entries.append(StringConversions::SecondsToHourlyTime(value));
    return entries.join(QStringLiteral(", "));
}

QString QVHourlyScheduleButton::Truncate(platform::Graphics &g, const QString &text, int64_t maxWidth) const
{
    if (g.TextWidth(text) <= maxWidth)
        return text;
    const QString ellipsis = QStringLiteral("\u2026");
    for (qsizetype n = text.size() - 2; n >= 0; --n) {
        const QString candidate = text.left(n) + ellipsis;
        if (g.TextWidth(candidate) <= maxWidth)
            return candidate;
    }
    return ellipsis;
}

void QVHourlyScheduleButton::Event_Paint(platform::Graphics &g)
{
    g.SetTextSize(12);
    const QString text = Text();
    const double dim = mSchedule.isEmpty() ? 0.25 : 1;
    g.SetItalic(mSchedule.isEmpty());
    const int64_t w = std::min<int64_t>(int64_t(g.TextWidth(text) + 16 + 4), width());
    mPreferredWidth = w;
    const bool enabled = isEnabled();
    const double saturation = (mHighlighted ? 0.6 : 0.15) * dim;
    g.SetDrawingColor(enabled ? QColor::fromHsvF(kHue, saturation, 1) : QColor::fromHsvF(0, 0, 0.9));
    g.FillRoundRect(0, 0, w, height(), 16, 16);
    g.SetDrawingColor(enabled ? QColor::fromHsvF(kHue, saturation, 0.7) : QColor::fromHsvF(0, 0, 0.8));
    g.DrawRoundRect(0, 0, w, height(), 16, 16);
    const QString shown = Truncate(g, text, w - 16);
    if (!enabled)
        g.SetDrawingColor(QColor::fromHsvF(0, 0, 0.7));
    else if (shown == QLatin1String("None"))
        g.SetDrawingColor(QColor::fromHsvF(kHue, 0.15, 0.7));
    else
        g.SetDrawingColor(QColor::fromHsvF(kHue, 1, 0.2));
    g.DrawText(shown, 8, int(g.TextAscent() + (height() - g.TextHeight()) / 2));
}

bool QVHourlyScheduleButton::Event_MouseDown(int x, int)
{
    if (x > mPreferredWidth)
        return false;
    if (!mScheduleWindow) {
        mHighlighted = true;
        update();
    }
    return true;
}

void QVHourlyScheduleButton::Event_MouseUp(int, int)
{
    if (mHighlighted) {
        OpenScheduleEditor();
        update();
    }
}

void QVHourlyScheduleButton::Event_MouseExit()
{
    if (mHighlighted && !mScheduleWindow) {
        mHighlighted = false;
        update();
    }
}

void QVHourlyScheduleButton::OpenScheduleEditor()
{
    if (mScheduleWindow) {
        mScheduleWindow->Popup();
        return;
    }
    auto *window = new QVHourlyScheduleWindow(this, mSchedule, 0, 0, -1);
    mScheduleWindow = window;
    connect(window, &platform::PopupWindow::Closing, this, [this, window] { ScheduleEditorClosingHandler(window); });
    connect(window, &QVHourlyScheduleWindow::ChangeSchedule, this,
            [this, window](const QList<qint16> &values) { ChangeScheduleHandler(window, values); });
    window->Popup();
}

void QVHourlyScheduleButton::ChangeScheduleHandler(QObject *, const QList<qint16> &values)
{
    mSchedule = values;
    update();
    emit UserChanged();
}

void QVHourlyScheduleButton::ScheduleEditorClosingHandler(QVHourlyScheduleWindow *)
{
    mHighlighted = false;
    mScheduleWindow = nullptr;
    update();
}
