/*
 * Paints the list inside the scroll area's viewport, touching only the rows and cells that the
 * paint event marks as dirty. Each cell is drawn in its own coordinates, background first, then
 * triangle, check box and text, and the event handlers can take over the background or the text.
 * The line marking a reorder target and the heading come last, over the cells. The geometry is
 * shared with the mouse code, so a shape moved here must also move in the hit tests.
 */
#include "platform/ListBox.h"

#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>

namespace platform {

namespace {
QColor ListBaseColor() { return Qt::white; }
QColor ListHeadingColor() { return QColor(0xED, 0xED, 0xED); }
QColor ListHeadingLineColor() { return QColor(0xB4, 0xB4, 0xB4); }
QColor ListDisclosureColor() { return QColor(0x6D, 0x6D, 0x6D); }
} // namespace

// ---------------------------------------------------------------- painting

void ListBox::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    painter.setFont(font());
    // Rows redrawn apart (a row read, one that moved) are painted alone, not with the rows between them.
    const QRegion &region = event->region();
    const QRect dirty = event->rect();
    const int top = HeadingHeight();
    // Slots count rows down from the first visible one. With a heading of 20 and rows of 18, a
    // dirty area from y 56 to 91 gives slots 36/18 = 2 to 71/18 = 3. A dirty area starting inside
    // the heading gives a negative offset, which is raised to slot 0.
    const int firstSlot = std::max(0, (dirty.top() - top) / mRowHeight);
    const int lastSlot = std::max(0, (dirty.bottom() - top) / mRowHeight);
    int columnsRight = 0;
    for (int width : mWidths)
        columnsRight += width;

    // Slots below the last row are visited too, so that their cells get a background.
    for (int slot = firstSlot; slot <= lastSlot; ++slot) {
        const int row = mTop + slot;
        const int y = top + slot * mRowHeight;
        for (int c = 0; c < mColumnCount; ++c) {
            const QRect cell(ColumnLeft(c), y, ColumnWidth(c), mRowHeight);
            // The bounding rectangle may span rows that need no repaint; the test against the
            // region leaves those out, as well as columns without width.
            if (cell.width() > 0 && region.intersects(cell))
                PaintCell(painter, row, c, cell);
        }
    }
    if (columnsRight < viewport()->width())
        painter.fillRect(QRect(columnsRight, top, viewport()->width() - columnsRight, viewport()->height()),
                         ListBaseColor());

    // The line shows where the block would land: below the target when moving down, above it when
    // moving up. From row 2 to 5 the boundary is 6, the lower edge of row 5; from 5 to 2 it is 2,
    // the upper edge of row 2.
    if (mReordering && mReorderTarget >= 0) {
        const int from = mRows.IndexOf(mReorderRowId);
        const int boundary = mReorderTarget > from ? mReorderTarget + 1 : mReorderTarget;
        const int y = top + (boundary - mTop) * mRowHeight;
        painter.fillRect(QRect(0, y - 1, viewport()->width(), 2), palette().color(QPalette::Highlight));
    }
    // Drawn after the rows so that nothing of them shows over the heading.
    if (mHasHeading && dirty.top() < top)
        PaintHeading(painter);
}

void ListBox::PaintCell(QPainter &painter, int row, int column, const QRect &rect)
{
    painter.save();
    // From here on the cell's corner is (0, 0), for the handlers as well as for the painting
    // below; the clip keeps them from drawing over neighbouring cells.
    painter.translate(rect.topLeft());
    painter.setClipRect(QRect(0, 0, rect.width(), rect.height()));
    {
        Graphics g(&painter, rect.width(), rect.height());
        // A handler that returns true has painted the background itself, so the selection colour
        // is then its own concern.
        if (!Event_CellBackgroundPaint(g, row, column))
            PaintDefaultBackground(g, row);
    }
    // Checked after the background event, whose handler may have changed the rows; slots past the
    // end stop here with just a background.
    if (ValidRow(row)) {
        if (column == 0 && Hierarchical && mRows.IsFolder(row))
            PaintDisclosure(painter, row, rect);
        if (ColumnType(column) == ColumnTypes::CheckBox)
            PaintCheckBox(painter, row, column, rect);
        Graphics g(&painter, rect.width(), rect.height());
        const bool highlighted = mRows.Selected(row);
        // The highlight text colour goes with the focused background. Without focus the selection
        // is light grey, and the ordinary text colour stays readable on it.
        g.SetDrawingColor(palette().color(highlighted && hasFocus() ? QPalette::HighlightedText : QPalette::Text));
        const QPoint at = TextPosition(row, column);
        if (!Event_CellTextPaint(g, row, column, at.x(), at.y(), false))
            g.DrawText(Cell(row, column), at.x(), at.y());
    }
    painter.restore();
}

void ListBox::PaintDefaultBackground(Graphics &g, int row)
{
    if (Selected(row))
        g.SetDrawingColor(hasFocus() ? palette().color(QPalette::Highlight) : QColor(0xD4, 0xD4, 0xD4));
    else
        g.SetDrawingColor(ListBaseColor());
    g.FillRect(0, 0, g.Width(), g.Height());
}

void ListBox::PaintDisclosure(QPainter &painter, int row, const QRect &rect)
{
    const double left = DisclosureLeft(row) + 2;
    const double middle = rect.height() / 2.0;
    QPolygonF triangle;
    // An expanded folder points down, a collapsed one right. In a row 18 high the middle is 9, so
    // the open triangle spans y 6 to 13 and the closed one y 4 to 14.
    if (mRows.IsExpanded(row))
        triangle << QPointF(left, middle - 3) << QPointF(left + 9, middle - 3) << QPointF(left + 4.5, middle + 4);
    else
        triangle << QPointF(left + 2, middle - 5) << QPointF(left + 2, middle + 5) << QPointF(left + 8, middle);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ListDisclosureColor());
    painter.drawPolygon(triangle);
    painter.restore();
}

void ListBox::PaintCheckBox(QPainter &painter, int row, int column, const QRect &rect)
{
    // HandlePress works out the same left edge to decide whether a click hits the box; the two
    // must stay equal.
    const int left = TextLeft(row, column) - CheckBoxSize - TextMargin;
    const QRect box(left, (rect.height() - CheckBoxSize) / 2, CheckBoxSize, CheckBoxSize);
    painter.save();
    painter.setPen(QColor(0x80, 0x80, 0x80));
    painter.setBrush(Qt::white);
    // A one-pixel outline reaches one pixel beyond the rectangle's width and height, hence the
    // reduction by 1.
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    const CheckStates state = CellCheck(row, column);
    painter.setPen(QPen(Qt::black, 2));
    // Unchecked matches neither branch and leaves the box empty.
    if (state == CheckStates::Checked) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.drawPolyline(QPolygonF() << QPointF(box.left() + 3, box.top() + 6.5)
                                         << QPointF(box.left() + 5.5, box.top() + 9.5)
                                         << QPointF(box.left() + 10, box.top() + 3.5));
    } else if (state == CheckStates::Indeterminate) {
        painter.drawLine(box.left() + 3, box.center().y(), box.right() - 3, box.center().y());
    }
    painter.restore();
}

void ListBox::PaintHeading(QPainter &painter)
{
    const int height = mHeadingHeight;
    painter.fillRect(QRect(0, 0, viewport()->width(), height), ListHeadingColor());
    painter.setPen(ListHeadingLineColor());
    painter.drawLine(0, height - 1, viewport()->width(), height - 1);
    const QFont headingFont = HeadingFont();
    painter.setFont(headingFont);
    QFontMetrics metrics(headingFont);
    // Centres the text by its ascent and descent: height 20, ascent 12 and descent 4 give baseline
    // 14, with the text between 2 and 18.
    const int baseline = (height + metrics.ascent() - metrics.descent()) / 2;
    for (int c = 0; c < mColumnCount; ++c) {
        const int left = ColumnLeft(c);
        const int width = ColumnWidth(c);
        if (width <= 0)
            continue;
        painter.setPen(ListHeadingLineColor());
        painter.drawLine(left + width - 1, 3, left + width - 1, height - 4);
        painter.setPen(Qt::black);
        painter.save();
        // One pixel narrower than the column, so that a long title cannot run over the separator
        // just drawn.
        painter.setClipRect(QRect(left, 0, width - 1, height));
        painter.drawText(left + TextMargin, baseline, Heading(c));
        // Columns too narrow for the arrow go without it. Ascending points up, descending down,
        // and the arrow ends 5 pixels before the column's right edge.
        if (c == mSortedColumn && width > SortArrowRoom + 1) {
            const double x = left + width - 12;
            const double y = height / 2.0;
            QPolygonF arrow;
            if (ColumnSortDirection(c) == SortAscending)
                arrow << QPointF(x, y + 2) << QPointF(x + 7, y + 2) << QPointF(x + 3.5, y - 3);
            else
                arrow << QPointF(x, y - 2) << QPointF(x + 7, y - 2) << QPointF(x + 3.5, y + 3);
            painter.setPen(Qt::NoPen);
            painter.setBrush(ListDisclosureColor());
            painter.drawPolygon(arrow);
        }
        painter.restore();
    }
}

} // namespace platform
