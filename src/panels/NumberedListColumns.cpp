#include "panels/NumberedListColumns.h"

#include <QPolygonF>
#include <QStringList>
#include <utility>

#include "base/Numbers.h"
#include "controls/GraphicsExtensions.h"
#include "controls/Polygons.h"
#include "model/Resource.h"
#include "panels/QVResourceListBox.h"
#include "platform/Graphics.h"

NumberedListColumns::NumberedListColumns(QVResourceListBox *list, Layout layout, Hooks hooks)
    : mList(list), mLayout(std::move(layout)), mHooks(std::move(hooks))
{
    mList->SetColumnCount(mLayout.live ? 4 : 3);
    mList->SetColumnWidths(mLayout.widths);
    mList->SetHasHeading(true);
    if (mLayout.live)
        mList->SetHeading(0, QStringLiteral(" "));
    mList->SetHeading(ListColumn(1), mLayout.numberHeading);
    mList->SetHeading(ListColumn(2), QStringLiteral("Name"));
    mList->SetHeading(ListColumn(3), mLayout.detailHeading);
    mList->GetCellText = [this](const std::shared_ptr<Resource> &res, int64_t column) {
        return CellText(res, column);
    };
    mList->CellBackgroundPaint = [this](platform::Graphics &g, int row, int column) {
        return PaintBackground(g, row, column);
    };
    mList->CellTextPaint = [this](platform::Graphics &g, int row, int column, int x, int y, bool) {
        return PaintText(g, row, column, x, y);
    };
}

void NumberedListColumns::Reset() const
{
    mList->columnToSort = ListColumn(1);
    mList->hoverColumn = mLayout.live && mLayout.liveRuns ? 0 : -1;
}

bool NumberedListColumns::LiveVisible() const
{
    return mLayout.live && !mList->ColumnWidths().startsWith(u'0');
}

void NumberedListColumns::ShowLive(bool visible)
{
    if (!mLayout.live || visible == LiveVisible())
        return;
    QStringList widths = mList->ColumnWidths().split(u',');
    if (visible) {
        widths[0] = mHiddenLiveWidth;
    } else {
        mHiddenLiveWidth = widths[0];
        widths[0] = QStringLiteral("0");
    }
    mList->SetColumnWidths(widths.join(u','));
}

void NumberedListColumns::SetRowStateColour(platform::Graphics &g, const QVResourceListRowDataPtr &record)
{
    if (record && record->loading)
        g.SetDrawingColor(QColor(0xBB, 0xBB, 0xBB));
    else if (record && record->res && !record->res->valid)
        g.SetDrawingColor(QColor(0xFF, 0x80, 0x00));
}

QString NumberedListColumns::CellText(const std::shared_ptr<Resource> &res, int64_t listColumn) const
{
    if (!res)
        return {};
    const int64_t column = mLayout.live ? listColumn : listColumn + 1;
    // Leading zeros make the text order of the column the order of the numbers.
    if (column == 1)
        return QStringLiteral("%1").arg(res->resID, 8, 10, QLatin1Char('0')) + u'/' + QString::number(res->newResID);
    if (!res->valid)
        return {};
    if (column == 2)
        return mHooks.name(res);
    if (column == 3)
        return mHooks.detail(res);
    return {};
}

bool NumberedListColumns::PaintBackground(platform::Graphics &g, int row, int column) const
{
    if (!mLayout.live || column != 0 || row >= mList->ListCount())
        return false;
    g.SetDrawingColor(QColor(0x33, 0x33, 0x33));
    g.FillRect(0, 0, g.Width(), g.Height());
    return true;
}

bool NumberedListColumns::PaintText(platform::Graphics &g, int row, int listColumn, int x, int y) const
{
    const int column = mLayout.live ? listColumn : listColumn + 1;
    switch (column) {
    case 0:
        PaintLiveButton(g, row);
        return true;
    case 1: {
        const QString text = mList->Cell(row, ListColumn(1));
        const qsizetype slash = text.indexOf(u'/');
        const int64_t number = platform::LeadingInteger(text.left(slash));
        const int64_t pending = slash >= 0 ? platform::LeadingInteger(text.mid(slash + 1)) : -1;
        SetRowStateColour(g, mList->rowData(row));
        // A number wider than its column ends in an ellipsis, never in a digit that is not its last.
        const QString shown = pending == -1 ? mHooks.number(number) : u'(' + mHooks.number(pending) + u')';
        g.DrawText(GraphicsExtensions::Truncate(shown, g, g.Width() - x), x, y);
        return true;
    }
    case 3:
        return mHooks.paintDetail(g, row, x, y);
    default:
        return false;
    }
}

void NumberedListColumns::PaintLiveButton(platform::Graphics &g, int row) const
{
    if (row != mList->hoverRow) {
        g.SetDrawingColor(QColor(0x44, 0x44, 0x44));
        GraphicsExtensions::FillCenteredCircle(g, 11, 8, 2);
        return;
    }
    QColor colour(0xDD, 0xDD, 0xDD);
    if (mList->hoverInButton)
        colour = QColor::fromHsv(colour.hsvHue(), colour.hsvSaturation(), colour.value() / 2);
    g.SetDrawingColor(colour);
    g.FillPolygon(QPolygonF(Polygons::PlaybackTriangle(11, 8)));
}
