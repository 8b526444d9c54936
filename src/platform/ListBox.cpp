/*
 * Lays out the list's columns and rows, converts between control, viewport and cell coordinates,
 * and passes events on to their hooks or signals. The width text, the headings and the viewport's
 * width determine mWidths, a cache that UpdateColumnLayout renews after a change to any of them.
 * mTop mirrors the vertical scroll bar, which counts rows rather than pixels, and row positions
 * are measured from it. Row height, row count and heading height determine the bar's range, so
 * UpdateScrollRange has to follow changes to them.
 */
#include "platform/ListBox.h"

#include <QFontMetrics>
#include <QScrollBar>
#include <algorithm>

#include "base/Numbers.h"

namespace platform {

ListBox::ListBox(QWidget *parent) : QAbstractScrollArea(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Presses raise the contextual menu themselves, in their place among the press events.
    setContextMenuPolicy(Qt::PreventContextMenu);
    setMouseTracking(true);
    // The viewport is the widget under the mouse, so it needs tracking of its own for moves
    // without a button held.
    viewport()->setMouseTracking(true);
    verticalScrollBar()->setSingleStep(1);
    // The per-column lists start empty although mColumnCount is already 1; this call fills them
    // and computes the first widths.
    SetColumnCount(1);
}

ListBox::~ListBox() = default;

// ---------------------------------------------------------------- columns

void ListBox::SetColumnCount(int count)
{
    mColumnCount = std::max(1, count);
    // Columns that stay keep their type and sort direction; new ones get the defaults.
    mColumnTypes.resize(mColumnCount, ColumnTypes::Default);
    mSortDirections.resize(mColumnCount, SortAscending);
    while (mHeadings.size() < mColumnCount)
        mHeadings.append(QString());
    while (mHeadings.size() > mColumnCount)
        mHeadings.removeLast();
    // A sorted column that no longer exists leaves the list without one.
    if (mSortedColumn >= mColumnCount)
        mSortedColumn = -1;
    // Cells of columns gone are kept but no longer followed.
    mOrderColumn = -1;
    UpdateColumnLayout();
}

void ListBox::SetColumnWidths(const QString &widths)
{
    // Kept as text and parsed again at each layout, so percentages and shares follow the
    // viewport's width.
    mColumnWidths = widths;
    UpdateColumnLayout();
}

// Works in two passes: pixel and percentage columns take their width first, then the share columns
// divide the rest. Without headings, "30,25%,*,2*" in a 300 pixel viewport gives 30 and 75,
// leaving 195, which splits into 65 and 130.
QList<int> ListBox::ComputeColumnWidths() const
{
    const int total = viewport()->width();
    const QStringList fields = mColumnWidths.split(QLatin1Char(','));
    QList<int> widths(mColumnCount, 0);
    QList<double> shares(mColumnCount, 0);
    int used = 0;
    double shareSum = 0;
    for (int c = 0; c < mColumnCount; ++c) {
        QString field = c < fields.size() ? fields.at(c).trimmed() : QString();
        if (field.isEmpty())
            field = QStringLiteral("*");
        if (field.endsWith(QLatin1Char('*'))) {
            double weight = field.size() == 1 ? 1 : LeadingNumber(field.chopped(1));
            // A weight of zero or less counts as 1, so a share above 0 marks a share column in the
            // second pass.
            shares[c] = weight > 0 ? weight : 1;
            shareSum += shares[c];
        } else if (field.endsWith(QLatin1Char('%'))) {
            // The percentage is of the whole viewport, not of what other columns leave, and is
            // rounded down: 25% of 301 is 75.
            widths[c] = std::max(0, int(total * LeadingNumber(field) / 100));
            used += widths[c];
        } else {
            // A column of a given width is at least as wide as its heading's text.
            widths[c] = std::max({0, int(LeadingNumber(field)), HeadingWidth(c)});
            used += widths[c];
        }
    }
    if (shareSum > 0) {
        // Fixed columns may be wider than the viewport together; the share columns then get 0, not
        // a negative width.
        const int remaining = std::max(0, total - used);
        int given = 0;
        int lastShared = -1;
        for (int c = 0; c < mColumnCount; ++c) {
            if (shares[c] <= 0)
                continue;
            widths[c] = int(remaining * shares[c] / shareSum);
            given += widths[c];
            lastShared = c;
        }
        // Rounding down loses pixels, and the last share column takes them: 100 pixels over three
        // "*" columns give 33, 33 and 34. A positive shareSum guarantees that lastShared was set.
        widths[lastShared] += remaining - given;
    }
    return widths;
}

QFont ListBox::HeadingFont() const
{
    QFont headingFont = font();
    // A font set in points reports a pixel size of -1, so a fixed size stands in.
    if (headingFont.pixelSize() <= 0)
        headingFont.setPixelSize(12);
    return headingFont;
}

int ListBox::HeadingWidth(int column) const
{
    if (!mHasHeading || Heading(column).isEmpty())
        return 0;
    const int text = QFontMetrics(HeadingFont()).horizontalAdvance(Heading(column));
    // For a text 40 pixels wide, the sorted column needs 4 + 40 + 15 = 59 and any other 4 + 40 + 4
    // + 1 = 49.
    if (column == mSortedColumn)
        return TextMargin + text + SortArrowRoom;
    // The text's inset on both sides and the column's dividing line.
    return 2 * TextMargin + text + 1;
}

QList<DrawnText> ListBox::TextsDrawn() const
{
    QList<DrawnText> texts;
    if (!mHasHeading)
        return texts;
    const QFontMetrics metrics(HeadingFont());
    for (int column = 0; column < mColumnCount; ++column) {
        const int width = ColumnWidth(column);
        if (width <= 0 || Heading(column).isEmpty())
            continue;
        // Drawn at the inset and clipped short of the column's dividing line; the sort arrow is drawn
        // over the text's end.
        const int room = column == mSortedColumn && width > SortArrowRoom + 1 ? width - SortArrowRoom : width - 1;
        // A 60 pixel column leaves 60 - 15 - 4 = 41 when sorted and 60 - 1 - 4 = 55 otherwise. A
        // column narrower than the inset gives a negative room.
        texts.append({Heading(column), metrics.horizontalAdvance(Heading(column)), room - TextMargin});
    }
    return texts;
}

void ListBox::UpdateColumnLayout()
{
    // Renewed first, so that PlaceEditor and the repaint work with the new widths.
    mWidths = ComputeColumnWidths();
    PlaceEditor();
    viewport()->update();
}

int ListBox::ColumnWidth(int column) const
{
    return column >= 0 && column < mWidths.size() ? mWidths.at(column) : 0;
}

int ListBox::ColumnLeft(int column) const
{
    int left = 0;
    // A column past the end gives the sum of all widths, and a negative one gives 0.
    for (int c = 0; c < column && c < mWidths.size(); ++c)
        left += mWidths.at(c);
    return left;
}

ListBox::ColumnTypes ListBox::ColumnType(int column) const
{
    return column >= 0 && column < mColumnTypes.size() ? mColumnTypes.at(column) : ColumnTypes::Default;
}

void ListBox::SetColumnType(int column, ColumnTypes type)
{
    if (column < 0 || column >= mColumnCount)
        return;
    mColumnTypes[column] = type;
    viewport()->update();
}

void ListBox::SetHasHeading(bool on)
{
    mHasHeading = on;
    // The heading takes its height from the rows, so fewer or more of them fit and the range
    // changes.
    UpdateScrollRange();
    UpdateColumnLayout();
}

QString ListBox::Heading(int column) const
{
    return column >= 0 && column < mHeadings.size() ? mHeadings.at(column) : QString();
}

void ListBox::SetHeading(int column, const QString &text)
{
    if (column < 0 || column >= mColumnCount)
        return;
    mHeadings[column] = text;
    UpdateColumnLayout();
}

// ---------------------------------------------------------------- geometry and scrolling

void ListBox::SetDefaultRowHeight(int pixels)
{
    // Never below 1, because VisibleRowCount and RowAtViewportY divide by it.
    mRowHeight = std::max(1, pixels);
    UpdateScrollRange();
    PlaceEditor();
    viewport()->update();
}

int ListBox::VisibleRowCount() const
{
    // A row cut off at the bottom is not counted: a 207 pixel viewport with a 20 pixel heading and
    // 18 pixel rows gives 187 / 18 = 10.
    return std::max(0, (viewport()->height() - HeadingHeight()) / mRowHeight);
}

void ListBox::UpdateScrollRange()
{
    const int visible = VisibleRowCount();
    // The maximum is the first row of the last page: 25 rows with 10 visible give 15, which shows
    // rows 15 to 24.
    const int maximum = std::max(0, ListCount() - visible);
    QScrollBar *bar = verticalScrollBar();
    bar->setPageStep(std::max(1, visible));
    bar->setRange(0, maximum);
    // Read back after setRange, which moves the value when it falls outside the new range.
    mTop = bar->value();
}

void ListBox::SetScrollPosition(int row)
{
    // Brings the maximum up to date with the present row count before the clamp uses it.
    UpdateScrollRange();
    // Values before the first row show the first row; values past the end show the last page.
    verticalScrollBar()->setValue(std::clamp(row, 0, verticalScrollBar()->maximum()));
    mTop = verticalScrollBar()->value();
}

bool ListBox::ScrollBarVertical() const
{
    return verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff;
}

void ListBox::SetScrollBarVertical(bool on)
{
    setVerticalScrollBarPolicy(on ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

// The pixel offsets are ignored: the bar's value is itself the first row, and the whole viewport
// is redrawn instead of shifted.
void ListBox::scrollContentsBy(int, int)
{
    mTop = verticalScrollBar()->value();
    PlaceEditor();
    viewport()->update();
}

// Scrolls no further than needed: with rows 10 to 19 in view, row 25 makes 16 the first row and
// row 7 makes 7 the first. A row already in view moves nothing.
void ListBox::ScrollRowIntoView(int row)
{
    if (!ValidRow(row))
        return;
    // Counts at least one row even when none fits; with 0, bringing row 5 into view would scroll
    // to 5 - 0 + 1 = 6, past it.
    const int visible = std::max(1, VisibleRowCount());
    if (row < mTop)
        SetScrollPosition(row);
    else if (row >= mTop + visible)
        SetScrollPosition(row - visible + 1);
}

QPoint ListBox::ControlFromViewport(const QPoint &p) const
{
    return p + viewport()->geometry().topLeft();
}

QPoint ListBox::ViewportFromControl(const QPoint &p) const
{
    return p - viewport()->geometry().topLeft();
}

int ListBox::RowAtViewportY(int y) const
{
    // Checked before dividing, because a point in the heading just above the rows would round
    // towards zero and hit the top row.
    if (y < HeadingHeight() || y >= viewport()->height())
        return -1;
    // With mTop 5, a 20 pixel heading and 18 pixel rows, y 60 gives 5 + 40 / 18 = 7.
    const int row = mTop + (y - HeadingHeight()) / mRowHeight;
    return ValidRow(row) ? row : -1;
}

int ListBox::ColumnAtViewportX(int x) const
{
    if (x < 0)
        return -1;
    int left = 0;
    for (int c = 0; c < mWidths.size(); ++c) {
        // The right edge belongs to the next column, and a column of width 0 can never be hit.
        if (x < left + mWidths.at(c))
            return c;
        left += mWidths.at(c);
    }
    return -1;
}

int ListBox::RowFromXY(int x, int y) const
{
    const QPoint p = ViewportFromControl(QPoint(x, y));
    // The other axis is checked too, so a point beside the viewport, as over the scroll bar, has
    // no row.
    if (p.x() < 0 || p.x() >= viewport()->width())
        return -1;
    return RowAtViewportY(p.y());
}

int ListBox::ColumnFromXY(int x, int y) const
{
    const QPoint p = ViewportFromControl(QPoint(x, y));
    // Only the viewport's height limits y, so a column is also found over the heading and below
    // the last row.
    if (p.y() < 0 || p.y() >= viewport()->height())
        return -1;
    return ColumnAtViewportX(p.x());
}

QRect ListBox::CellRect(int row, int column) const
{
    // Not clipped to the view: with mTop 5, a 20 pixel heading and 18 pixel rows, row 3 starts at
    // 20 - 36 = -16.
    return QRect(ColumnLeft(column), HeadingHeight() + (row - mTop) * mRowHeight, ColumnWidth(column), mRowHeight);
}

void ListBox::InvalidateCell(int row, int column)
{
    const int top = HeadingHeight();
    QRect area(0, top, viewport()->width(), viewport()->height() - top);
    if (row >= 0) {
        // The row just past the whole ones may be partly in view, so it is still redrawn.
        if (row < mTop || row > mTop + VisibleRowCount())
            return;
        // setTop leaves the bottom edge in place and so changes the height, which is why setHeight
        // follows; setLeft and setWidth below pair the same way.
        area.setTop(top + (row - mTop) * mRowHeight);
        area.setHeight(mRowHeight);
    }
    if (column >= 0) {
        area.setLeft(ColumnLeft(column));
        area.setWidth(ColumnWidth(column));
    }
    viewport()->update(area);
}

void ListBox::InvalidateRows(int first, int end)
{
    first = std::max(first, mTop);
    // The range excludes end; the extra 1 takes in the row cut off at the bottom.
    end = std::min(end, mTop + VisibleRowCount() + 1);
    if (first >= end)
        return;
    const int top = HeadingHeight() + (first - mTop) * mRowHeight;
    viewport()->update(QRect(0, top, viewport()->width(), (end - first) * mRowHeight));
}

int ListBox::DisclosureLeft(int row) const
{
    return 2 + RowIndent(row) * IndentStep;
}

int ListBox::TextLeft(int row, int column) const
{
    int x = TextMargin;
    // At indent 2 the disclosure starts at 2 + 32 = 34 and the text at 34 + 14 + 2 = 50; a check
    // box moves the text to 67.
    if (column == 0 && Hierarchical)
        x = DisclosureLeft(row) + DisclosureWidth + 2;
    if (ColumnType(column) == ColumnTypes::CheckBox)
        x += CheckBoxSize + TextMargin;
    return x;
}

QPoint ListBox::TextPosition(int row, int column) const
{
    QFont cellFont = font();
    if (cellFont.pixelSize() <= 0)
        cellFont.setPixelSize(12);
    QFontMetrics metrics(cellFont);
    // The y is the text's baseline within the cell, centring ascent and descent: row height 18,
    // ascent 11 and descent 3 give 13, so the text spans 2 to 16.
    return QPoint(TextLeft(row, column), (mRowHeight + metrics.ascent() - metrics.descent()) / 2);
}

void ListBox::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    UpdateColumnLayout();
    UpdateScrollRange();
    // Repeated because UpdateScrollRange may have changed mTop after the layout placed the editor.
    PlaceEditor();
}

void ListBox::showEvent(QShowEvent *event)
{
    QAbstractScrollArea::showEvent(event);
    UpdateColumnLayout();
    UpdateScrollRange();
    // Last, so that what it runs finds the widths and scroll range up to date.
    OpenControl();
}

void ListBox::RunOpen()
{
    // Lets eventFilter see the window's events; a list that is itself the window needs no filter
    // for that.
    if (window() != this)
        window()->installEventFilter(this);
    Event_Open();
}

// ---------------------------------------------------------------- default notifications

bool ListBox::Event_CellBackgroundPaint(Graphics &g, int row, int column)
{
    // An unset hook answers false, as a handler that declines would. The test also keeps an empty
    // std::function from being called, which would throw.
    return CellBackgroundPaint && CellBackgroundPaint(g, row, column);
}

bool ListBox::Event_CellTextPaint(Graphics &g, int row, int column, int x, int y, bool dragImage)
{
    return CellTextPaint && CellTextPaint(g, row, column, x, y, dragImage);
}

bool ListBox::Event_CellClick(int row, int column, int x, int y)
{
    return CellClick && CellClick(row, column, x, y);
}

bool ListBox::Event_MouseDown(int x, int y)
{
    return MouseDown && MouseDown(x, y);
}

void ListBox::Event_MouseDrag(int x, int y)
{
    emit MouseDrag(x, y);
}

void ListBox::Event_MouseUp(int x, int y)
{
    emit MouseUp(x, y);
}

void ListBox::Event_MouseMove(int x, int y)
{
    emit MouseMove(x, y);
}

void ListBox::Event_MouseEnter()
{
    emit MouseEnter();
}

void ListBox::Event_MouseExit()
{
    emit MouseExit();
}

bool ListBox::Event_KeyDown(const QString &key)
{
    return KeyDown && KeyDown(key);
}

bool ListBox::Event_CellKeyDown(int row, int column, const QString &key)
{
    return CellKeyDown && CellKeyDown(row, column, key);
}

// An override has to call this default if connected slots are still to receive Change.
void ListBox::Event_Change()
{
    emit Change();
}

void ListBox::Event_DoubleClick()
{
    emit DoubleClick();
}

void ListBox::Event_ExpandRow(int row)
{
    emit ExpandRow(row);
}

void ListBox::Event_CollapseRow(int row)
{
    emit CollapseRow(row);
}

void ListBox::Event_CellAction(int row, int column)
{
    emit CellAction(row, column);
}

bool ListBox::Event_DragRow(DragItem &drag, int row)
{
    return DragRow && DragRow(drag, row);
}

bool ListBox::Event_DragReorderRows(int newPosition, int parentRow)
{
    // Without a hook the answer is false, which leaves the move to the list.
    return DragReorderRows && DragReorderRows(newPosition, parentRow);
}

bool ListBox::Event_ConstructContextualMenu(ContextualMenu &menu, int x, int y)
{
    return ConstructContextualMenu && ConstructContextualMenu(menu, x, y);
}

bool ListBox::Event_ContextualMenuAction(const ContextualMenu::Item &item)
{
    return ContextualMenuAction && ContextualMenuAction(item);
}

bool ListBox::Event_HeaderPressed(int column)
{
    return HeaderPressed && HeaderPressed(column);
}

bool ListBox::Event_CompareRows(int row1, int row2, int column, int &result)
{
    // The caller may read result only when this returns true; without a hook it stays untouched.
    return CompareRows && CompareRows(row1, row2, column, result);
}

bool ListBox::Event_DragEnter(const DragItem &drag, Qt::DropAction action)
{
    // True refuses here, so a list without this hook does not turn the drag away.
    return DragEnter && DragEnter(drag, action);
}

bool ListBox::Event_DragOver(int x, int y, const DragItem &drag, Qt::DropAction action)
{
    return DragOver && DragOver(x, y, drag, action);
}

void ListBox::Event_DragExit()
{
    emit DragExit();
}

void ListBox::Event_DropObject(const DragItem &drag, Qt::DropAction action)
{
    emit DropObject(drag, action);
}

// RunOpen calls this after installing the window's event filter, so slots on Open run with it in
// place.
void ListBox::Event_Open()
{
    emit Open();
}

void ListBox::Event_Close()
{
    emit Close();
}

void ListBox::Event_GotFocus()
{
    emit GotFocus();
}

void ListBox::Event_LostFocus()
{
    emit LostFocus();
}

} // namespace platform
