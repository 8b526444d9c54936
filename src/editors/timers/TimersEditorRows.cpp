// The list's rows: their texts, the run-mark column, the numbers and the one-line summaries.
#include <QFontMetricsF>
#include <QStringList>
#include <algorithm>

#include "controls/ListControlFillerBar.h"
#include "core/GraphicsExtensions.h"
#include "core/Polygons.h"
#include "editors/timers/TimerSummary.h"
#include "editors/timers/TimersEditorPanel.h"
#include "model/TimerResource.h"
#include "panels/QVResourceListBox.h"
#include "platform/Graphics.h"
#include "platform/Numbers.h"

QString TimersEditorPanel::ObjectList_GetCellText(const std::shared_ptr<Resource> &res, int64_t column) const
{
    const auto timer = std::dynamic_pointer_cast<TimerResource>(res);
    if (!timer)
        return {};
    if (column == 1)
        return QStringLiteral("%1").arg(timer->resID, 8, 10, QLatin1Char('0')) + u'/' +
               QString::number(timer->newResID);
    if (!timer->valid)
        return {};
    if (column == 2)
        return timer->name;
    return {};
}

bool TimersEditorPanel::ObjectList_CellBackgroundPaint(platform::Graphics &g, int row, int column)
{
    if (column != 0 || row >= ObjectList->ListCount())
        return false;
    g.SetDrawingColor(QColor(0x33, 0x33, 0x33));
    g.FillRect(0, 0, g.Width(), g.Height());
    return true;
}

bool TimersEditorPanel::ObjectList_CellTextPaint(platform::Graphics &g, int row, int column, int x, int y)
{
    switch (column) {
    case 0:
        if (row != ObjectList->hoverRow) {
            g.SetDrawingColor(QColor(0x44, 0x44, 0x44));
            GraphicsExtensions::FillCenteredCircle(g, 11, 8, 2);
        } else {
            QColor colour(0xDD, 0xDD, 0xDD);
            if (ObjectList->hoverInButton)
                colour = QColor::fromHsv(colour.hsvHue(), colour.hsvSaturation(), colour.value() / 2);
            g.SetDrawingColor(colour);
            g.FillPolygon(QPolygonF(Polygons::PlaybackTriangle(11, 8)));
        }
        return true;
    case 1: {
        const QString text = ObjectList->Cell(row, 1);
        const qsizetype slash = text.indexOf(u'/');
        const int64_t number = platform::LeadingInteger(text.left(slash));
        const int64_t pending = slash >= 0 ? platform::LeadingInteger(text.mid(slash + 1)) : -1;
        const QString shown = pending == -1 ? QString::number(number) : u'(' + QString::number(pending) + u')';
        const QVResourceListRowDataPtr record = ObjectList->rowData(row);
        if (record && record->loading)
            g.SetDrawingColor(QColor(0xBB, 0xBB, 0xBB));
        else if (record && record->res && !record->res->valid)
            g.SetDrawingColor(QColor(0xFF, 0x80, 0x00));
        g.DrawText(shown, x, y);
        return true;
    }
    case 3: {
        g.SetTextSize(10);
        GraphicsExtensions::PrintOrigin(g, x, y - 1, 99999);
        const QVResourceListRowDataPtr record = ObjectList->rowData(row);
        if (!record || record->loading)
            return true;
        const auto timer = std::dynamic_pointer_cast<TimerResource>(record->res);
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
    default:
        return false;
    }
}

bool TimersEditorPanel::mLiveColumnVisible() const
{
    return !ObjectList->ColumnWidths().startsWith(u'0');
}

void TimersEditorPanel::SystemStatusChanged(Brevant::SystemStatus, bool isActive)
{
    ShowLiveColumn(isActive);
}

void TimersEditorPanel::ShowLiveColumn(bool visible)
{
    if (visible == mLiveColumnVisible())
        return;
    QStringList widths = ObjectList->ColumnWidths().split(u',');
    if (visible) {
        widths[0] = mLiveColumnWidth;
    } else {
        mLiveColumnWidth = widths[0];
        widths[0] = QStringLiteral("0");
    }
    ObjectList->SetColumnWidths(widths.join(u','));
}

void TimersEditorPanel::UpdateListCaption()
{
    if (!ObjectList)
        return;
    const int count = ObjectList->ListCount();
    if (count == 0)
        ListCaption->Text(QStringLiteral("No Timers (Click \"+\" to add a new Timer)"));
    else if (count == 1)
        ListCaption->Text(QStringLiteral("1 timer"));
    else
        ListCaption->Text(QStringLiteral("%1 timers").arg(count));
}
