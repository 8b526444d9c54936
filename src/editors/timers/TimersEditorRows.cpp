// The list's rows: the names, the one-line summaries, and running a timer's action at once.
#include <QFontMetricsF>
#include <algorithm>

#include "controls/GraphicsExtensions.h"
#include "device/DeviceStatus.h"
#include "editors/timers/TimerSummary.h"
#include "editors/timers/TimersEditorPanel.h"
#include "model/TimerResource.h"
#include "panels/DeviceCommand.h"
#include "panels/QVResourceListBox.h"
#include "platform/Graphics.h"
#include "platform/Ui.h"

bool TimersEditorPanel::PaintDetail(platform::Graphics &g, int row, int x, int y)
{
    g.SetTextSize(10);
    GraphicsExtensions::PrintOrigin(g, x, y - 1, 99999);
    const QVResourceListRowDataPtr record = ObjectList->rowData(row);
    if (!record || record->loading)
        return true;
    const auto timer = RecordOf(record->res);
    if (!timer)
        return true;
    // What lies past the cell's right edge is never seen: the summary is built only as far as the
    // narrowest characters could reach, and a segment that runs past the edge is cut once, here,
    // so the print cursor does not have to search for where it ends.
    const double room = g.Width() - x;
    const QFontMetricsF plainMetrics(g.Font());
    const double narrowest = std::max(1.0, std::min({plainMetrics.horizontalAdvance(u'i'),
                                                     plainMetrics.horizontalAdvance(u'.'),
                                                     plainMetrics.horizontalAdvance(u' ')}) - 1.0);
    const qsizetype visible = std::max<qsizetype>(1, qsizetype(room / narrowest) + 1);
    for (const TimerSummary::Segment &segment : TimerSummary::Segments(*timer, visible)) {
        g.SetBold(segment.style == TimerSummary::Style::Bold);
        g.SetItalic(segment.style == TimerSummary::Style::Italic);
        const double left = g.Width() - double(GraphicsExtensions::Cursor().printX);
        QString shown = segment.text;
        if (double(shown.size()) * narrowest > left)
            shown = QFontMetricsF(g.Font()).elidedText(shown, Qt::ElideRight, std::max(0.0, left));
        switch (segment.style) {
        case TimerSummary::Style::Plain:
            GraphicsExtensions::Print(g, shown, -1, false);
            break;
        case TimerSummary::Style::Bold:
            GraphicsExtensions::PrintBold(g, shown, -1, false);
            break;
        case TimerSummary::Style::Italic:
            GraphicsExtensions::PrintItalic(g, shown, -1, false);
            break;
        }
        // Past the cell's right edge nothing more shows.
        if (GraphicsExtensions::Cursor().printX >= g.Width())
            break;
    }
    return true;
}

void TimersEditorPanel::DoExecuteTimerInRow(int row)
{
    const QVResourceListRowDataPtr record = ObjectList->rowData(row);
    const auto timer = record ? RecordOf(record->res) : nullptr;
    DeviceCommands *device = deviceCommands();
    DeviceStatus *status = deviceStatus();
    if (!timer || !device) {
        platform::Ui::Current().Beep();
        return;
    }
    if (timer->activateAction.isEmpty())
        return;
    // Actions run only while an editor window shows the show the device runs.
    if (!status->HasActiveWindow()) {
        platform::Ui::Current().Beep();
        return;
    }
    DeviceCommand::Send(device, timer->activateAction,
                        {window(), QStringLiteral("The action of timer %1 could not be run.").arg(record->resID),
                         {QStringLiteral("The action of timer %1").arg(record->resID), QStringLiteral("run")}});
}
