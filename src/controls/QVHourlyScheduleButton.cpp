/*
 * Draws a list of hourly times in a pill and keeps at most one editor window for it. The editor
 * gets a copy of mSchedule and hands a whole new list back through ChangeScheduleHandler, the one
 * path that emits UserChanged. mScheduleWindow marks an editor as open until its Closing signal
 * arrives.
 */
#include "controls/QVHourlyScheduleButton.h"

#include "controls/QVHourlyScheduleWindow.h"
#include "core/StringConversions.h"

namespace {
constexpr double kHue = 0.0833;
} // namespace

QVHourlyScheduleButton::QVHourlyScheduleButton(QWidget *parent) : PillButton(parent) {}

// The editor is let go, not closed: it reports to nobody once the button has gone.
QVHourlyScheduleButton::~QVHourlyScheduleButton() = default;

void QVHourlyScheduleButton::schedule(const std::optional<QList<qint16>> &values)
{
    // No value and an empty list end the same way: an empty schedule, shown as "None".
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

void QVHourlyScheduleButton::Event_Paint(platform::Graphics &g)
{
    g.SetTextSize(12);
    g.SetItalic(mSchedule.isEmpty());
    DrawPill(g, Text(), kHue, mSchedule.isEmpty());
}

void QVHourlyScheduleButton::OpenScheduleEditor()
{
    // A second request raises the open editor again, with the edits made in it so far.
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
    // Cleared before EditorClosed, because EditorOpen answers from this pointer.
    mScheduleWindow = nullptr;
    EditorClosed();
}
