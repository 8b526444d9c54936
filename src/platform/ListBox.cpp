#include "platform/ListBox.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <QToolTip>
#include <algorithm>

#include "platform/Keys.h"
#include "platform/Numbers.h"
#include "platform/Text.h"

namespace platform {

namespace {
constexpr int IndentStep = 16;
constexpr int DisclosureWidth = 14;
constexpr int CheckBoxSize = 13;
constexpr int TextMargin = 4;
constexpr int ResizeGrip = 3;

QColor BaseColor() { return Qt::white; }
QColor HeadingColor() { return QColor(0xED, 0xED, 0xED); }
QColor HeadingLineColor() { return QColor(0xB4, 0xB4, 0xB4); }
QColor DisclosureColor() { return QColor(0x6D, 0x6D, 0x6D); }
} // namespace

ListBox::ListBox(QWidget *parent) : QAbstractScrollArea(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Presses raise the contextual menu themselves, in their place among the press events.
    setContextMenuPolicy(Qt::PreventContextMenu);
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
    verticalScrollBar()->setSingleStep(1);
    SetColumnCount(1);
}

ListBox::~ListBox() = default;

// ---------------------------------------------------------------- columns

void ListBox::SetColumnCount(int count)
{
    mColumnCount = std::max(1, count);
    mColumnTypes.resize(mColumnCount, ColumnTypes::Default);
    mSortDirections.resize(mColumnCount, SortAscending);
    while (mHeadings.size() < mColumnCount)
        mHeadings.append(QString());
    while (mHeadings.size() > mColumnCount)
        mHeadings.removeLast();
    if (mSortedColumn >= mColumnCount)
        mSortedColumn = -1;
    UpdateColumnLayout();
}

void ListBox::SetColumnWidths(const QString &widths)
{
    mColumnWidths = widths;
    UpdateColumnLayout();
}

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
            shares[c] = weight > 0 ? weight : 1;
            shareSum += shares[c];
        } else if (field.endsWith(QLatin1Char('%'))) {
            widths[c] = std::max(0, int(total * LeadingNumber(field) / 100));
            used += widths[c];
        } else {
            widths[c] = std::max(0, int(LeadingNumber(field)));
            used += widths[c];
        }
    }
    if (shareSum > 0) {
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
        widths[lastShared] += remaining - given;
    }
    return widths;
}

void ListBox::UpdateColumnLayout()
{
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
    UpdateScrollRange();
    viewport()->update();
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
    viewport()->update(0, 0, viewport()->width(), HeadingHeight());
}

// ---------------------------------------------------------------- rows

ListBox::Row ListBox::NewRow(const QString &text, int indent, bool folder)
{
    Row row;
    row.cells.append(text);
    row.id = mNextRowId++;
    row.indent = std::max(0, indent);
    row.folder = folder;
    return row;
}

void ListBox::InsertRowObject(int row, Row &&object)
{
    row = std::clamp(row, 0, ListCount());
    mRows.insert(mRows.begin() + row, std::move(object));
    mLastIndex = row;
    if (mAnchorRow >= row)
        ++mAnchorRow;
    if (mRowBatch == 0) {
        UpdateScrollRange();
        PlaceEditor();
    }
    viewport()->update();
}

ListBox::RowBatch::RowBatch(ListBox &list) : mList(list)
{
    ++mList.mRowBatch;
}

ListBox::RowBatch::~RowBatch()
{
    if (--mList.mRowBatch == 0) {
        mList.UpdateScrollRange();
        mList.PlaceEditor();
    }
}

void ListBox::AddRow(const QString &text)
{
    AddRow(QStringList{text});
}

void ListBox::AddRow(const QStringList &cells)
{
    int indent = 0;
    int at = ListCount();
    if (ValidRow(mExpandingRow)) {
        indent = mRows[mExpandingRow].indent + 1;
        at = ChildrenEnd(mExpandingRow);
    }
    Row row = NewRow(cells.value(0), indent, false);
    row.cells = cells.isEmpty() ? QStringList{QString()} : cells;
    InsertRowObject(at, std::move(row));
}

void ListBox::AddFolder(const QString &text)
{
    int indent = 0;
    int at = ListCount();
    if (ValidRow(mExpandingRow)) {
        indent = mRows[mExpandingRow].indent + 1;
        at = ChildrenEnd(mExpandingRow);
    }
    InsertRowObject(at, NewRow(text, indent, true));
}

void ListBox::InsertRow(int row, const QString &text, int indent)
{
    InsertRowObject(row, NewRow(text, indent, false));
}

void ListBox::InsertFolder(int row, const QString &text, int indent)
{
    InsertRowObject(row, NewRow(text, indent, true));
}

int ListBox::ChildrenEnd(int row) const
{
    if (!ValidRow(row))
        return row;
    const int indent = mRows[row].indent;
    int end = row + 1;
    while (end < ListCount() && mRows[end].indent > indent)
        ++end;
    return end;
}

int ListBox::ParentRow(int row) const
{
    if (!ValidRow(row))
        return -1;
    const int indent = mRows[row].indent;
    for (int r = row - 1; r >= 0; --r)
        if (mRows[r].indent < indent)
            return r;
    return -1;
}

int ListBox::RowIndexById(quint64 id) const
{
    for (int r = 0; r < ListCount(); ++r)
        if (mRows[r].id == id)
            return r;
    return -1;
}

void ListBox::RemoveRows(int first, int end)
{
    first = std::max(0, first);
    end = std::min(end, ListCount());
    if (first >= end)
        return;
    bool selectionLost = false;
    for (int r = first; r < end; ++r) {
        selectionLost = selectionLost || mRows[r].selected;
        if (mEditor && mRows[r].id == mEditRowId) {
            // The edited row is gone: the edit ends without a result.
            QLineEdit *editor = mEditor;
            mEditor = nullptr;
            editor->removeEventFilter(this);
            editor->hide();
            editor->deleteLater();
        }
    }
    mRows.erase(mRows.begin() + first, mRows.begin() + end);
    if (mAnchorRow >= end)
        mAnchorRow -= end - first;
    else if (mAnchorRow >= first)
        mAnchorRow = -1;
    if (mLastIndex >= ListCount())
        mLastIndex = ListCount() - 1;
    UpdateScrollRange();
    PlaceEditor();
    viewport()->update();
    if (selectionLost)
        Event_Change();
}

void ListBox::RemoveRow(int row)
{
    if (!ValidRow(row))
        return;
    RemoveRows(row, mRows[row].folder ? ChildrenEnd(row) : row + 1);
}

void ListBox::DeleteAllRows()
{
    mTop = 0;
    mAnchorRow = -1;
    mLastIndex = -1;
    RemoveRows(0, ListCount());
    verticalScrollBar()->setValue(0);
}

QString ListBox::Cell(int row, int column) const
{
    if (!ValidRow(row) || column < 0)
        return {};
    return mRows[row].cells.value(column);
}

void ListBox::SetCell(int row, int column, const QString &text)
{
    if (!ValidRow(row) || column < 0 || column >= mColumnCount)
        return;
    QStringList &cells = mRows[row].cells;
    while (cells.size() <= column)
        cells.append(QString());
    cells[column] = text;
    InvalidateCell(row, column);
}

QVariant ListBox::RowTag(int row) const
{
    return ValidRow(row) ? mRows[row].tag : QVariant();
}

void ListBox::SetRowTag(int row, const QVariant &tag)
{
    if (ValidRow(row))
        mRows[row].tag = tag;
}

QVariant ListBox::CellTag(int row, int column) const
{
    if (!ValidRow(row) || column < 0)
        return {};
    return mRows[row].cellTags.value(column);
}

void ListBox::SetCellTag(int row, int column, const QVariant &tag)
{
    if (!ValidRow(row) || column < 0 || column >= mColumnCount)
        return;
    QList<QVariant> &tags = mRows[row].cellTags;
    if (tags.size() <= column)
        tags.resize(column + 1);
    tags[column] = tag;
}

ListBox::CheckStates ListBox::CellCheck(int row, int column) const
{
    if (!ValidRow(row) || column < 0)
        return CheckStates::Unchecked;
    return mRows[row].checks.value(column, CheckStates::Unchecked);
}

void ListBox::SetCellCheck(int row, int column, CheckStates state)
{
    if (!ValidRow(row) || column < 0 || column >= mColumnCount)
        return;
    QList<CheckStates> &checks = mRows[row].checks;
    if (checks.size() <= column)
        checks.resize(column + 1, CheckStates::Unchecked);
    checks[column] = state;
    InvalidateCell(row, column);
}

QString ListBox::CellHelpTag(int row, int column) const
{
    if (!ValidRow(row) || column < 0)
        return {};
    return mRows[row].helpTags.value(column);
}

void ListBox::SetCellHelpTag(int row, int column, const QString &text)
{
    if (!ValidRow(row) || column < 0 || column >= mColumnCount)
        return;
    QStringList &tags = mRows[row].helpTags;
    while (tags.size() <= column)
        tags.append(QString());
    tags[column] = text;
}

// ---------------------------------------------------------------- hierarchy

int ListBox::RowIndent(int row) const
{
    return ValidRow(row) ? mRows[row].indent : 0;
}

bool ListBox::RowIsFolder(int row) const
{
    return ValidRow(row) && mRows[row].folder;
}

void ListBox::SetRowIsFolder(int row, bool folder)
{
    if (!ValidRow(row) || mRows[row].folder == folder)
        return;
    if (!folder)
        SetExpanded(row, false);
    if (ValidRow(row))
        mRows[row].folder = folder;
    InvalidateCell(row, 0);
}

bool ListBox::Expanded(int row) const
{
    return ValidRow(row) && mRows[row].expanded;
}

void ListBox::SetExpanded(int row, bool expanded)
{
    if (!ValidRow(row) || !mRows[row].folder || mRows[row].expanded == expanded)
        return;
    mRows[row].expanded = expanded;
    InvalidateCell(row, 0);
    if (expanded) {
        const int saved = mExpandingRow;
        mExpandingRow = row;
        Event_ExpandRow(row);
        mExpandingRow = saved;
        return;
    }
    const quint64 id = mRows[row].id;
    Event_CollapseRow(row);
    // The handler may have moved or removed rows; find the folder again.
    const int now = RowIndexById(id);
    if (now >= 0 && !mRows[now].expanded)
        RemoveRows(now + 1, ChildrenEnd(now));
}

// ---------------------------------------------------------------- selection

QList<int> ListBox::SelectedIndexes() const
{
    QList<int> rows;
    for (int r = 0; r < ListCount(); ++r)
        if (mRows[r].selected)
            rows.append(r);
    return rows;
}

void ListBox::ChangeSelection(const std::function<bool()> &apply)
{
    if (!apply())
        return;
    viewport()->update();
    Event_Change();
}

int ListBox::ListIndex() const
{
    for (int r = 0; r < ListCount(); ++r)
        if (mRows[r].selected)
            return r;
    return -1;
}

void ListBox::SetListIndex(int row)
{
    if (row != -1 && !ValidRow(row))
        return;
    ChangeSelection([&] {
        bool changed = false;
        for (int r = 0; r < ListCount(); ++r) {
            const bool want = r == row;
            if (mRows[r].selected != want) {
                mRows[r].selected = want;
                changed = true;
            }
        }
        return changed;
    });
    if (row >= 0)
        mAnchorRow = row;
}

bool ListBox::Selected(int row) const
{
    return ValidRow(row) && mRows[row].selected;
}

void ListBox::SetSelected(int row, bool selected)
{
    if (!ValidRow(row))
        return;
    if (selected && SelectionType == SelectionTypes::Single) {
        SetListIndex(row);
        return;
    }
    ChangeSelection([&] {
        if (mRows[row].selected == selected)
            return false;
        mRows[row].selected = selected;
        return true;
    });
}

int ListBox::SelCount() const
{
    return int(std::count_if(mRows.begin(), mRows.end(), [](const Row &r) { return r.selected; }));
}

// ---------------------------------------------------------------- geometry and scrolling

void ListBox::SetDefaultRowHeight(int pixels)
{
    mRowHeight = std::max(1, pixels);
    UpdateScrollRange();
    PlaceEditor();
    viewport()->update();
}

int ListBox::VisibleRowCount() const
{
    return std::max(0, (viewport()->height() - HeadingHeight()) / mRowHeight);
}

void ListBox::UpdateScrollRange()
{
    const int visible = VisibleRowCount();
    const int maximum = std::max(0, ListCount() - visible);
    QScrollBar *bar = verticalScrollBar();
    bar->setPageStep(std::max(1, visible));
    bar->setRange(0, maximum);
    mTop = bar->value();
}

void ListBox::SetScrollPosition(int row)
{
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

void ListBox::scrollContentsBy(int, int)
{
    mTop = verticalScrollBar()->value();
    PlaceEditor();
    viewport()->update();
}

void ListBox::ScrollRowIntoView(int row)
{
    if (!ValidRow(row))
        return;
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
    if (y < HeadingHeight() || y >= viewport()->height())
        return -1;
    const int row = mTop + (y - HeadingHeight()) / mRowHeight;
    return ValidRow(row) ? row : -1;
}

int ListBox::ColumnAtViewportX(int x) const
{
    if (x < 0)
        return -1;
    int left = 0;
    for (int c = 0; c < mWidths.size(); ++c) {
        if (x < left + mWidths.at(c))
            return c;
        left += mWidths.at(c);
    }
    return -1;
}

int ListBox::RowFromXY(int x, int y) const
{
    const QPoint p = ViewportFromControl(QPoint(x, y));
    if (p.x() < 0 || p.x() >= viewport()->width())
        return -1;
    return RowAtViewportY(p.y());
}

int ListBox::ColumnFromXY(int x, int y) const
{
    const QPoint p = ViewportFromControl(QPoint(x, y));
    if (p.y() < 0 || p.y() >= viewport()->height())
        return -1;
    return ColumnAtViewportX(p.x());
}

QRect ListBox::CellRect(int row, int column) const
{
    return QRect(ColumnLeft(column), HeadingHeight() + (row - mTop) * mRowHeight, ColumnWidth(column), mRowHeight);
}

void ListBox::InvalidateCell(int row, int column)
{
    const int top = HeadingHeight();
    QRect area(0, top, viewport()->width(), viewport()->height() - top);
    if (row >= 0) {
        if (row < mTop || row > mTop + VisibleRowCount())
            return;
        area.setTop(top + (row - mTop) * mRowHeight);
        area.setHeight(mRowHeight);
    }
    if (column >= 0) {
        area.setLeft(ColumnLeft(column));
        area.setWidth(ColumnWidth(column));
    }
    viewport()->update(area);
}

int ListBox::DisclosureLeft(int row) const
{
    return 2 + RowIndent(row) * IndentStep;
}

int ListBox::TextLeft(int row, int column) const
{
    int x = TextMargin;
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
    return QPoint(TextLeft(row, column), (mRowHeight + metrics.ascent() - metrics.descent()) / 2);
}

// ---------------------------------------------------------------- sorting

void ListBox::SetSortedColumn(int column)
{
    mSortedColumn = column >= 0 && column < mColumnCount ? column : -1;
    viewport()->update(0, 0, viewport()->width(), HeadingHeight());
}

int ListBox::ColumnSortDirection(int column) const
{
    return mSortDirections.value(column, SortAscending);
}

void ListBox::SetColumnSortDirection(int column, int direction)
{
    if (column < 0 || column >= mColumnCount)
        return;
    mSortDirections[column] = direction < 0 ? SortDescending : SortAscending;
}

void ListBox::Sort()
{
    const int column = mSortedColumn;
    if (column < 0 || mRows.empty())
        return;
    const int direction = ColumnSortDirection(column);
    const QList<int> before = SelectedIndexes();

    auto compare = [&](int a, int b) {
        int result = 0;
        if (!Event_CompareRows(a, b, column, result))
            result = CompareText(mRows[a].cells.value(column), mRows[b].cells.value(column));
        return result * direction < 0;
    };
    // Each folder's children sort among themselves and stay under it.
    std::vector<int> order;
    order.reserve(mRows.size());
    std::function<void(int, int)> sortRange = [&](int begin, int end) {
        std::vector<int> heads;
        for (int r = begin; r < end; r = ChildrenEnd(r))
            heads.push_back(r);
        std::stable_sort(heads.begin(), heads.end(), compare);
        for (int head : heads) {
            order.push_back(head);
            const int childEnd = ChildrenEnd(head);
            if (childEnd > head + 1)
                sortRange(head + 1, childEnd);
        }
    };
    sortRange(0, ListCount());

    std::vector<Row> sorted;
    sorted.reserve(mRows.size());
    for (int index : order)
        sorted.push_back(std::move(mRows[index]));
    mRows = std::move(sorted);
    mAnchorRow = -1;
    PlaceEditor();
    viewport()->update();
    if (SelectedIndexes() != before)
        Event_Change();
}

void ListBox::PressHeader(int column)
{
    if (column < 0 || column >= mColumnCount || Event_HeaderPressed(column))
        return;
    SetSortedColumn(column);
    Sort();
}

// ---------------------------------------------------------------- painting

void ListBox::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    painter.setFont(font());
    const QRect dirty = event->rect();
    const int top = HeadingHeight();
    const int firstSlot = std::max(0, (dirty.top() - top) / mRowHeight);
    const int lastSlot = std::max(0, (dirty.bottom() - top) / mRowHeight);
    int columnsRight = 0;
    for (int width : mWidths)
        columnsRight += width;

    for (int slot = firstSlot; slot <= lastSlot; ++slot) {
        const int row = mTop + slot;
        const int y = top + slot * mRowHeight;
        for (int c = 0; c < mColumnCount; ++c) {
            const QRect cell(ColumnLeft(c), y, ColumnWidth(c), mRowHeight);
            if (cell.width() > 0 && cell.intersects(dirty))
                PaintCell(painter, row, c, cell);
        }
    }
    if (columnsRight < viewport()->width())
        painter.fillRect(QRect(columnsRight, top, viewport()->width() - columnsRight, viewport()->height()),
                         BaseColor());

    if (mReordering && mReorderTarget >= 0) {
        const int from = RowIndexById(mReorderRowId);
        const int boundary = mReorderTarget > from ? mReorderTarget + 1 : mReorderTarget;
        const int y = top + (boundary - mTop) * mRowHeight;
        painter.fillRect(QRect(0, y - 1, viewport()->width(), 2), palette().color(QPalette::Highlight));
    }
    if (mHasHeading && dirty.top() < top)
        PaintHeading(painter);
}

void ListBox::PaintCell(QPainter &painter, int row, int column, const QRect &rect)
{
    painter.save();
    painter.translate(rect.topLeft());
    painter.setClipRect(QRect(0, 0, rect.width(), rect.height()));
    {
        Graphics g(&painter, rect.width(), rect.height());
        if (!Event_CellBackgroundPaint(g, row, column))
            PaintDefaultBackground(g, row);
    }
    if (ValidRow(row)) {
        if (column == 0 && Hierarchical && mRows[row].folder)
            PaintDisclosure(painter, row, rect);
        if (ColumnType(column) == ColumnTypes::CheckBox)
            PaintCheckBox(painter, row, column, rect);
        Graphics g(&painter, rect.width(), rect.height());
        const bool highlighted = mRows[row].selected;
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
        g.SetDrawingColor(BaseColor());
    g.FillRect(0, 0, g.Width(), g.Height());
}

void ListBox::PaintDisclosure(QPainter &painter, int row, const QRect &rect)
{
    const double left = DisclosureLeft(row) + 2;
    const double middle = rect.height() / 2.0;
    QPolygonF triangle;
    if (mRows[row].expanded)
        triangle << QPointF(left, middle - 3) << QPointF(left + 9, middle - 3) << QPointF(left + 4.5, middle + 4);
    else
        triangle << QPointF(left + 2, middle - 5) << QPointF(left + 2, middle + 5) << QPointF(left + 8, middle);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(DisclosureColor());
    painter.drawPolygon(triangle);
    painter.restore();
}

void ListBox::PaintCheckBox(QPainter &painter, int row, int column, const QRect &rect)
{
    const int left = TextLeft(row, column) - CheckBoxSize - TextMargin;
    const QRect box(left, (rect.height() - CheckBoxSize) / 2, CheckBoxSize, CheckBoxSize);
    painter.save();
    painter.setPen(QColor(0x80, 0x80, 0x80));
    painter.setBrush(Qt::white);
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    const CheckStates state = CellCheck(row, column);
    painter.setPen(QPen(Qt::black, 2));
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
    painter.fillRect(QRect(0, 0, viewport()->width(), height), HeadingColor());
    painter.setPen(HeadingLineColor());
    painter.drawLine(0, height - 1, viewport()->width(), height - 1);
    QFont headingFont = font();
    if (headingFont.pixelSize() <= 0)
        headingFont.setPixelSize(12);
    painter.setFont(headingFont);
    QFontMetrics metrics(headingFont);
    const int baseline = (height + metrics.ascent() - metrics.descent()) / 2;
    for (int c = 0; c < mColumnCount; ++c) {
        const int left = ColumnLeft(c);
        const int width = ColumnWidth(c);
        if (width <= 0)
            continue;
        painter.setPen(HeadingLineColor());
        painter.drawLine(left + width - 1, 3, left + width - 1, height - 4);
        painter.setPen(Qt::black);
        painter.save();
        painter.setClipRect(QRect(left, 0, width - 1, height));
        painter.drawText(left + TextMargin, baseline, Heading(c));
        if (c == mSortedColumn && width > 16) {
            const double x = left + width - 12;
            const double y = height / 2.0;
            QPolygonF arrow;
            if (ColumnSortDirection(c) == SortAscending)
                arrow << QPointF(x, y + 2) << QPointF(x + 7, y + 2) << QPointF(x + 3.5, y - 3);
            else
                arrow << QPointF(x, y - 2) << QPointF(x + 7, y - 2) << QPointF(x + 3.5, y + 3);
            painter.setPen(Qt::NoPen);
            painter.setBrush(DisclosureColor());
            painter.drawPolygon(arrow);
        }
        painter.restore();
    }
}

void ListBox::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    UpdateColumnLayout();
    UpdateScrollRange();
    PlaceEditor();
}

void ListBox::showEvent(QShowEvent *event)
{
    QAbstractScrollArea::showEvent(event);
    UpdateColumnLayout();
    UpdateScrollRange();
    OpenControl();
}

void ListBox::RunOpen()
{
    if (window() != this)
        window()->installEventFilter(this);
    Event_Open();
}

// ---------------------------------------------------------------- mouse

void ListBox::mousePressEvent(QMouseEvent *event)
{
    HandlePress(event);
}

void ListBox::HandlePress(QMouseEvent *event)
{
    const Qt::MouseButton button = event->button();
    if (button != Qt::LeftButton && button != Qt::RightButton)
        return;
    if (mEditor)
        FinishEdit(true);
    if (focusPolicy() & Qt::ClickFocus)
        setFocus(Qt::MouseFocusReason);

    const QPoint point = event->position().toPoint();
    const QPoint control = ControlFromViewport(point);
    mPressActive = true;
    mPressClaimed = false;
    mDragCandidate = false;
    mPressRow = -1;
    mPressPoint = point;
    mContextualClick = button == Qt::RightButton;
    struct EndOfPress {
        bool &flag;
        ~EndOfPress() { flag = false; }
    } endOfPress{mContextualClick};

    mPressClaimed = Event_MouseDown(control.x(), control.y());
    if (mPressClaimed)
        return;
    if (mHasHeading && point.y() < mHeadingHeight) {
        if (!mContextualClick)
            HandleHeadingPress(point);
        return;
    }

    const int row = RowAtViewportY(point.y());
    const int column = ColumnAtViewportX(point.x());
    if (ValidRow(row) && column == 0 && Hierarchical && mRows[row].folder && !mContextualClick) {
        const int left = ColumnLeft(0) + DisclosureLeft(row);
        if (point.x() >= left && point.x() < left + DisclosureWidth) {
            SetExpanded(row, !Expanded(row));
            return;
        }
    }

    if (ValidRow(row) && column >= 0) {
        const QRect cell = CellRect(row, column);
        const bool wasSelected = Selected(row);
        if (!Event_CellClick(row, column, point.x() - cell.left(), point.y() - cell.top()) && ValidRow(row)) {
            const int boxLeft = cell.left() + TextLeft(row, column) - CheckBoxSize - TextMargin;
            const bool onBox = ColumnType(column) == ColumnTypes::CheckBox && point.x() >= boxLeft &&
                               point.x() < boxLeft + CheckBoxSize;
            if (mContextualClick) {
                if (!Selected(row))
                    SetListIndex(row);
            } else {
                SelectByClick(row, event->modifiers());
                if (onBox && ValidRow(row)) {
                    const bool checked = CellCheck(row, column) == CheckStates::Checked;
                    SetCellCheck(row, column, checked ? CheckStates::Unchecked : CheckStates::Checked);
                    Event_CellAction(row, column);
                } else if (ColumnType(column) == ColumnTypes::TextField && wasSelected && SelCount() == 1 &&
                           event->modifiers() == Qt::NoModifier) {
                    EditCell(row, column);
                } else {
                    mPressRow = row;
                    mDragCandidate = EnableDrag || EnableDragReorder;
                }
            }
        }
    } else if (!mContextualClick) {
        // A press below the last row selects nothing.
        SetListIndex(-1);
    }

    if (mContextualClick)
        ShowContextualMenu(control, event->globalPosition().toPoint());
}

void ListBox::HandleHeadingPress(const QPoint &point)
{
    if (ColumnsResizable) {
        for (int c = 0; c < mColumnCount; ++c) {
            const int right = ColumnLeft(c) + ColumnWidth(c);
            if (std::abs(point.x() - right) <= ResizeGrip) {
                mResizingColumn = c;
                mResizeStartX = point.x();
                mResizeStartWidth = ColumnWidth(c);
                return;
            }
        }
    }
    const int column = ColumnAtViewportX(point.x());
    if (column < 0 || Event_HeaderPressed(column))
        return;
    if (column == mSortedColumn)
        SetColumnSortDirection(column, -ColumnSortDirection(column));
    SetSortedColumn(column);
    Sort();
}

void ListBox::SelectByClick(int row, Qt::KeyboardModifiers modifiers)
{
    if (SelectionType == SelectionTypes::Multiple && (modifiers & Qt::ControlModifier)) {
        SetSelected(row, !Selected(row));
        mAnchorRow = row;
        return;
    }
    if (SelectionType == SelectionTypes::Multiple && (modifiers & Qt::ShiftModifier) && ValidRow(mAnchorRow)) {
        MoveSelectionTo(row, true);
        return;
    }
    SetListIndex(row);
}

void ListBox::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint point = event->position().toPoint();
    const QPoint control = ControlFromViewport(point);
    if (mResizingColumn >= 0) {
        QStringList widths;
        for (int c = 0; c < mColumnCount; ++c)
            widths.append(QString::number(c == mResizingColumn
                                              ? std::max(8, mResizeStartWidth + point.x() - mResizeStartX)
                                              : ColumnWidth(c)));
        SetColumnWidths(widths.join(QLatin1Char(',')));
        return;
    }
    if (mPressActive && (event->buttons() & (Qt::LeftButton | Qt::RightButton))) {
        if (mPressClaimed) {
            Event_MouseDrag(control.x(), control.y());
            return;
        }
        if (mReordering) {
            const int target = ReorderTarget(point.y());
            if (target != mReorderTarget) {
                mReorderTarget = target;
                viewport()->update();
            }
            return;
        }
        if (mDragCandidate && (point - mPressPoint).manhattanLength() >= QApplication::startDragDistance()) {
            mDragCandidate = false;
            StartRowDrag();
        }
        return;
    }
    if (mHasHeading && ColumnsResizable && point.y() < mHeadingHeight) {
        bool onBorder = false;
        for (int c = 0; c < mColumnCount && !onBorder; ++c)
            onBorder = std::abs(point.x() - (ColumnLeft(c) + ColumnWidth(c))) <= ResizeGrip;
        viewport()->setCursor(onBorder ? Qt::SplitHCursor : Qt::ArrowCursor);
    }
    Event_MouseMove(control.x(), control.y());
}

void ListBox::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint point = event->position().toPoint();
    const QPoint control = ControlFromViewport(point);
    if (mResizingColumn >= 0) {
        mResizingColumn = -1;
        return;
    }
    if (!mPressActive)
        return;
    mPressActive = false;
    mDragCandidate = false;
    if (mPressClaimed) {
        mPressClaimed = false;
        Event_MouseUp(control.x(), control.y());
        return;
    }
    if (mReordering)
        FinishReorder(point.y());
}

void ListBox::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The second press of a double click is a press like the first.
    HandlePress(event);
    const QPoint point = event->position().toPoint();
    if (event->button() == Qt::LeftButton && !mPressClaimed && !(mHasHeading && point.y() < mHeadingHeight))
        Event_DoubleClick();
}

void ListBox::enterEvent(QEnterEvent *event)
{
    QAbstractScrollArea::enterEvent(event);
    Event_MouseEnter();
}

void ListBox::leaveEvent(QEvent *event)
{
    QAbstractScrollArea::leaveEvent(event);
    Event_MouseExit();
}

void ListBox::ShowContextualMenu(const QPoint &controlPoint, const QPoint &globalPoint)
{
    ContextualMenu menu;
    if (!Event_ConstructContextualMenu(menu, controlPoint.x(), controlPoint.y()))
        return;
    if (const ContextualMenu::Item *chosen = menu.Popup(globalPoint)) {
        const ContextualMenu::Item item = *chosen;
        Event_ContextualMenuAction(item);
    }
}

// ---------------------------------------------------------------- dragging

void ListBox::StartRowDrag()
{
    if (!ValidRow(mPressRow))
        return;
    DragItem drag;
    if (!Event_DragRow(drag, mPressRow) || !ValidRow(mPressRow))
        return;
    if (EnableDragReorder) {
        mReordering = true;
        mReorderRowId = mRows[mPressRow].id;
        mReorderTarget = mPressRow;
        viewport()->update();
        return;
    }
    BeginDrag(drag);
}

void ListBox::BeginDrag(DragItem &drag)
{
    auto *qdrag = new QDrag(this);
    if (!drag.DragPicture.isNull()) {
        qdrag->setPixmap(QPixmap::fromImage(drag.DragPicture));
        qdrag->setHotSpot(QPoint(mPressPoint.x(), (mPressPoint.y() - HeadingHeight()) % mRowHeight));
    }
    qdrag->setMimeData(drag.TakeData());
    qdrag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
}

int ListBox::ReorderTarget(int viewportY) const
{
    if (viewportY < HeadingHeight())
        return std::min(mTop, std::max(0, ListCount() - 1));
    const int row = mTop + (viewportY - HeadingHeight()) / mRowHeight;
    return std::clamp(row, 0, ListCount());
}

void ListBox::FinishReorder(int viewportY)
{
    mReordering = false;
    viewport()->update();
    const int from = RowIndexById(mReorderRowId);
    if (from < 0)
        return;
    const int to = ReorderTarget(viewportY);
    if (!Event_DragReorderRows(to, ParentRow(to)))
        MoveRowBlock(from, to);
}

void ListBox::MoveRowBlock(int from, int to)
{
    const int end = mRows[from].folder ? ChildrenEnd(from) : from + 1;
    if (to >= from && to < end)
        return;
    const QList<int> before = SelectedIndexes();
    std::vector<Row> block(std::make_move_iterator(mRows.begin() + from), std::make_move_iterator(mRows.begin() + end));
    mRows.erase(mRows.begin() + from, mRows.begin() + end);
    const int size = end - from;
    // The row lands where the row under the drop was: after it going down, before it going up.
    int at = to > from ? to - size + 1 : to;
    at = std::clamp(at, 0, ListCount());
    mRows.insert(mRows.begin() + at, std::make_move_iterator(block.begin()), std::make_move_iterator(block.end()));
    mAnchorRow = -1;
    PlaceEditor();
    viewport()->update();
    if (SelectedIndexes() != before)
        Event_Change();
}

void ListBox::SetAcceptDrops(bool on)
{
    setAcceptDrops(on);
    viewport()->setAcceptDrops(on);
}

void ListBox::dragEnterEvent(QDragEnterEvent *event)
{
    DragItem drag(event->mimeData());
    if (Event_DragEnter(drag, event->proposedAction()))
        event->ignore();
    else
        event->acceptProposedAction();
}

void ListBox::dragMoveEvent(QDragMoveEvent *event)
{
    DragItem drag(event->mimeData());
    const QPoint control = ControlFromViewport(event->position().toPoint());
    if (Event_DragOver(control.x(), control.y(), drag, event->proposedAction()))
        event->ignore();
    else
        event->acceptProposedAction();
}

void ListBox::dragLeaveEvent(QDragLeaveEvent *)
{
    Event_DragExit();
}

void ListBox::dropEvent(QDropEvent *event)
{
    DragItem drag(event->mimeData());
    event->acceptProposedAction();
    Event_DropObject(drag, event->proposedAction());
}

// ---------------------------------------------------------------- keys and focus

void ListBox::keyPressEvent(QKeyEvent *event)
{
    const QString key = Keys::KeyText(*event);
    if (key.isEmpty()) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    if (Event_KeyDown(key))
        return;
    if (HandleOwnKey(key, event->modifiers()))
        return;
    event->ignore();
}

bool ListBox::HandleOwnKey(const QString &key, Qt::KeyboardModifiers modifiers)
{
    const char16_t code = key.at(0).unicode();
    const bool extend = (modifiers & Qt::ShiftModifier) && SelectionType == SelectionTypes::Multiple;
    const int current = ListIndex();
    const int count = ListCount();
    const int page = std::max(1, VisibleRowCount());
    if (count == 0)
        return code == Keys::Up || code == Keys::Down || code == Keys::Home || code == Keys::End ||
               code == Keys::PageUp || code == Keys::PageDown;
    switch (code) {
    case Keys::Up: MoveSelectionTo(current < 0 ? count - 1 : std::max(0, current - 1), extend); return true;
    case Keys::Down: MoveSelectionTo(current < 0 ? 0 : std::min(count - 1, current + 1), extend); return true;
    case Keys::Home: MoveSelectionTo(0, extend); return true;
    case Keys::End: MoveSelectionTo(count - 1, extend); return true;
    case Keys::PageUp: MoveSelectionTo(std::max(0, (current < 0 ? 0 : current) - page), extend); return true;
    case Keys::PageDown: MoveSelectionTo(std::min(count - 1, (current < 0 ? 0 : current) + page), extend); return true;
    case Keys::Left:
        if (Hierarchical && current >= 0) {
            if (mRows[current].folder && mRows[current].expanded)
                SetExpanded(current, false);
            else if (ParentRow(current) >= 0)
                MoveSelectionTo(ParentRow(current), false);
            return true;
        }
        return false;
    case Keys::Right:
        if (Hierarchical && current >= 0) {
            SetExpanded(current, true);
            return true;
        }
        return false;
    default: return false;
    }
}

void ListBox::MoveSelectionTo(int row, bool extend)
{
    if (!ValidRow(row))
        return;
    if (extend && ValidRow(mAnchorRow)) {
        const int low = std::min(row, mAnchorRow);
        const int high = std::max(row, mAnchorRow);
        ChangeSelection([&] {
            bool changed = false;
            for (int r = 0; r < ListCount(); ++r) {
                const bool want = r >= low && r <= high;
                if (mRows[r].selected != want) {
                    mRows[r].selected = want;
                    changed = true;
                }
            }
            return changed;
        });
    } else {
        SetListIndex(row);
    }
    ScrollRowIntoView(row);
}

void ListBox::focusInEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
    Event_GotFocus();
}

void ListBox::focusOutEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
    Event_LostFocus();
}

// ---------------------------------------------------------------- editing

void ListBox::EditCell(int row, int column)
{
    if (!ValidRow(row) || column < 0 || column >= mColumnCount)
        return;
    if (mEditor) {
        if (mRows[row].id == mEditRowId && column == mEditColumn)
            return;
        const quint64 target = mRows[row].id;
        FinishEdit(true);
        row = RowIndexById(target);
        if (row < 0 || mEditor)
            return;
    }
    ScrollRowIntoView(row);
    mEditor = new QLineEdit(viewport());
    mEditRowId = mRows[row].id;
    mEditColumn = column;
    mEditOriginal = Cell(row, column);
    mEditor->setText(mEditOriginal);
    mEditor->selectAll();
    mEditor->installEventFilter(this);
    PlaceEditor();
    mEditor->show();
    mEditor->setFocus(Qt::OtherFocusReason);
}

QLineEdit *ListBox::ActiveCell() const
{
    return mEditor;
}

void ListBox::PlaceEditor()
{
    if (!mEditor)
        return;
    const int row = RowIndexById(mEditRowId);
    if (row < mTop || row >= mTop + VisibleRowCount() + 1) {
        mEditor->setGeometry(-1000, -1000, 10, 10);
        return;
    }
    const QRect cell = CellRect(row, mEditColumn);
    const int left = TextLeft(row, mEditColumn) - 2;
    mEditor->setGeometry(cell.adjusted(left, 0, 0, 0));
}

void ListBox::FinishEdit(bool keep)
{
    QLineEdit *editor = mEditor;
    if (!editor)
        return;
    mEditor = nullptr;
    const bool hadFocus = editor->hasFocus();
    const QString text = editor->text();
    editor->removeEventFilter(this);
    editor->hide();
    editor->deleteLater();
    const int row = RowIndexById(mEditRowId);
    const int column = mEditColumn;
    mEditRowId = 0;
    mEditColumn = -1;
    if (row < 0)
        return;
    SetCell(row, column, keep ? text : mEditOriginal);
    if (hadFocus)
        setFocus(Qt::OtherFocusReason);
    Event_CellAction(row, column);
}

bool ListBox::eventFilter(QObject *watched, QEvent *event)
{
    if (mEditor && watched == mEditor) {
        if (event->type() == QEvent::KeyPress) {
            auto *keyEvent = static_cast<QKeyEvent *>(event);
            const QString key = Keys::KeyText(*keyEvent);
            if (key.isEmpty())
                return false;
            if (Event_CellKeyDown(RowIndexById(mEditRowId), mEditColumn, key))
                return true;
            switch (key.at(0).unicode()) {
            case Keys::Escape: FinishEdit(false); return true;
            case Keys::Return:
            case Keys::Enter:
            case Keys::Tab: FinishEdit(true); return true;
            default: return false;
            }
        }
        if (event->type() == QEvent::FocusOut) {
            auto *focusEvent = static_cast<QFocusEvent *>(event);
            if (focusEvent->reason() != Qt::ActiveWindowFocusReason && focusEvent->reason() != Qt::PopupFocusReason)
                FinishEdit(true);
        }
        return false;
    }
    if (watched == window() && event->type() == QEvent::Close)
        Event_Close();
    return QAbstractScrollArea::eventFilter(watched, event);
}

bool ListBox::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const int row = RowAtViewportY(help->pos().y());
        const int column = ColumnAtViewportX(help->pos().x());
        const QString text = CellHelpTag(row, column);
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), text, viewport(), CellRect(row, column));
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

// ---------------------------------------------------------------- default notifications

bool ListBox::Event_CellBackgroundPaint(Graphics &g, int row, int column)
{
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
    return CompareRows && CompareRows(row1, row2, column, result);
}

bool ListBox::Event_DragEnter(const DragItem &drag, Qt::DropAction action)
{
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
