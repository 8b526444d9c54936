/*
 * Turns mouse, key and selection events of the platform list into item selections, hover feedback
 * and signals, and paints rows from the texts and tags they carry. A press or a navigation key
 * raises a flag, the selection is set, and Event_Change moves it off section rows before it reads
 * the flags to decide on UserChanged. Event_MouseMove records the row under the mouse, and the
 * press, drag, release and exit steps rely on that record. Section and item numbers are not
 * stored: two walks over the rows work them out afresh, under two different schemes.
 */
#include "controls/SuperListBox.h"

#include <QImage>
#include <QMouseEvent>

#include "base/Numbers.h"
#include "base/Text.h"
#include "platform/Keys.h"

namespace {
constexpr int IndentPixels = 12;
constexpr int PictureGap = 2;
constexpr int ButtonBandMargin = 4;
constexpr int DeadZoneReach = 3;
constexpr int DragTextLeft = 4;
constexpr int DragTextBaseline = 14;

QColor SectionShade() { return QColor(0xEE, 0xEE, 0xEE); }

// Restores a flag or counter however the step that raised it ends.
template <typename T> struct Restore {
    T &value;
    T saved;
    ~Restore() { value = saved; }
};
} // namespace

SuperListBox::SuperListBox(QWidget *parent) : platform::ListBox(parent) {}

bool SuperListBox::IsSectionRow(int row) const
{
    // A list whose names may begin with "-" switches section rows off with the property
    // "noSectionRows".
    return !property("noSectionRows").toBool() && Cell(row, 0).startsWith(QLatin1Char('-'));
}

// ---------------------------------------------------------------- selection

int SuperListBox::selectedRow() const
{
    return ListIndex();
}

void SuperListBox::setSelectedRow(int row)
{
    if (row == -1) {
        for (const int r : SelectedRows())
            SetSelected(r, false);
        return;
    }
    SetSelected(row, true);
    mLastSelectedRow = row;
}

QList<int> SuperListBox::SelectedRows() const
{
    QList<int> rows;
    for (int r = ListIndex(); r >= 0 && r < ListCount() && rows.size() < SelCount(); ++r)
        if (Selected(r))
            rows.append(r);
    return rows;
}

QString SuperListBox::GetSelectedItemName() const
{
    const int row = selectedRow();
    return row < 0 ? QString() : Cell(row, 0).trimmed();
}

// The first matching row wins, and section rows are compared too, with their leading "-". Only the
// cell is trimmed; name is taken as given.
int SuperListBox::FindRowByName(const QString &name) const
{
    for (int r = 0; r < ListCount(); ++r)
        if (platform::SameText(Cell(r, 0).trimmed(), name))
            return r;
    return -1;
}

int SuperListBox::FindRowByNameStartsWith(const QString &prefix) const
{
    for (int r = 0; r < ListCount(); ++r)
        if (platform::SameText(Cell(r, 0).left(prefix.size()), prefix))
            return r;
    return -1;
}

// ---------------------------------------------------------------- sections

void SuperListBox::WalkRowNumbering(const std::function<bool(int, int, int)> &visit) const
{
    // Numbers items from 0 within a section and gives section rows item -1. Rows before the first
    // section row are in section -1, and adjoining section rows share a number. For "a", "-S",
    // "b", "-T", "-U", "c" the pairs are (-1,0), (0,-1), (0,0), (1,-1), (1,-1), (1,0).
    int section = -1;
    int item = -1;
    bool previousIsSection = false;
    for (int r = 0; r < ListCount(); ++r) {
        const bool isSection = IsSectionRow(r);
        if (isSection) {
            if (!previousIsSection)
                ++section;
            item = -1;
        } else {
            ++item;
        }
        previousIsSection = isSection;
        if (!visit(r, section, item))
            return;
    }
}

// Unlike in WalkRowNumbering, a section row shares item 0 with the first item below it, and no
// section is below 0. The rows "a", "-S", "b", "-T", "-U", "c" give (0,0), (1,0), (1,0), (2,0),
// (2,0), (2,0). Numbers from one walk must not be handed to a method built on the other.
void SuperListBox::WalkSelectionNumbering(const std::function<bool(int, int, int)> &visit) const
{
    int section = -1;
    int item = -1;
    bool previousIsSection = false;
    for (int r = 0; r < ListCount(); ++r) {
        const bool isSection = IsSectionRow(r);
        if (isSection && !previousIsSection) {
            ++section;
            item = 0;
        } else if (!previousIsSection) {
            ++item;
        }
        // Items above the first section row count as section 0, which makes the first section row
        // after them section 1.
        if (section < 0)
            section = 0;
        previousIsSection = isSection;
        if (!visit(r, section, item))
            return;
    }
}

// Finds the first item row, not the section row above it; -1 when the section holds no items.
// Passing -1 finds an item above the first section row, if there is one.
int SuperListBox::GetFirstRowOfSection(int section) const
{
    int found = -1;
    WalkRowNumbering([&](int row, int rowSection, int) {
        if (rowSection == section && !IsSectionRow(row)) {
            found = row;
            return false;
        }
        return true;
    });
    return found;
}

void SuperListBox::GetSectionAndItemFromRow(int row, int &section, int &item) const
{
    section = -1;
    item = -1;
    WalkRowNumbering([&](int r, int rowSection, int rowItem) {
        // The last row visited up to the one asked for leaves its numbers, so a row past the end
        // gives those of the last row and a negative one gives -1 for both.
        if (r > row)
            return false;
        section = rowSection;
        item = rowItem;
        return true;
    });
}

// Uses the selection numbering, so it can differ from GetSectionAndItemFromRow: for "a", "-S", "b"
// the row "b" is in section 1 here and in 0 there.
int SuperListBox::RowSection(int row) const
{
    int section = -1;
    WalkSelectionNumbering([&](int r, int rowSection, int) {
        if (r > row)
            return false;
        section = rowSection;
        return true;
    });
    return section;
}

void SuperListBox::GetSectionedSelection(int &section, int &item) const
{
    section = -1;
    item = -1;
    const int selected = selectedRow();
    if (selected < 0)
        return;
    WalkSelectionNumbering([&](int r, int rowSection, int rowItem) {
        if (r != selected)
            return true;
        section = rowSection;
        item = rowItem;
        return false;
    });
}

void SuperListBox::SetSectionedSelection(int section, int item)
{
    // The numbering follows the texts alone, so it is read once; selecting never changes it.
    QList<bool> matches;
    // A section row can match along with the first item under it, as both carry item 0;
    // Event_Change then moves the selection off the section row. Rows that don't match are
    // deselected.
    WalkSelectionNumbering([&](int, int rowSection, int rowItem) {
        matches.append(rowSection == section && rowItem == item);
        return true;
    });
    for (int r = 0; r < ListCount(); ++r)
        SetSelected(r, matches.value(r, false));
}

// ---------------------------------------------------------------- display and order

void SuperListBox::InvalidateAllCells()
{
    for (int r = 0; r < ListCount(); ++r)
        for (int c = 0; c < ColumnCount(); ++c)
            InvalidateCell(r, c);
}

bool SuperListBox::IsSelectionVisible() const
{
    // Whole rows only: a height of 205 with rows of 20 gives 10, so with row 5 at the top, rows 5
    // to 14 count as visible.
    const int visible = height() / DefaultRowHeight();
    const int selected = selectedRow();
    const int top = ScrollPosition();
    return selected >= 0 && top <= selected && selected <= top + visible - 1;
}

void SuperListBox::ScrollSelectionToMiddle()
{
    const int selected = selectedRow();
    if (selected < 0)
        return;
    const int visible = height() / DefaultRowHeight();
    SetScrollPosition(int(selected - visible / 2.0));
}

void SuperListBox::MakeSureSelectionIsVisible()
{
    if (!IsSelectionVisible())
        ScrollSelectionToMiddle();
}

void SuperListBox::SortWithNoUpdates()
{
    // A count rather than a flag, with the old value saved before it rises, so calls can nest.
    // forceUserChanged still gets through, as Event_Change tests it first.
    Restore<qint64> restore{mSurpressUserChanged, mSurpressUserChanged};
    ++mSurpressUserChanged;
    Sort();
}

// ---------------------------------------------------------------- change, keys, rows

void SuperListBox::Event_Change()
{
    // The selection never rests on a section row: move on to the row below it.
    for (int selected = selectedRow(); selected >= 0 && IsSectionRow(selected); selected = selectedRow()) {
        // selectedRow gives the first selected row, so in a multiple selection the section row
        // must be cleared or the loop would find it again.
        if (SelectionType == SelectionTypes::Multiple)
            SetSelected(selected, false);
        if (selected + 1 < ListCount())
            setSelectedRow(selected + 1);
        else if (SelectionType == SelectionTypes::Single)
            setSelectedRow(-1); // a section row at the end has nothing below it
    }
    mLastSelectedRow = selectedRow();
    platform::ListBox::Event_Change();
    // forceUserChanged overrides the suppression and lasts for one change. Both it and mMouseDown
    // are cleared after the signal, so that a later change by code isn't reported.
    if (forceUserChanged || ((mMouseDown || mKeyboardNav) && mSurpressUserChanged == 0))
        emit UserChanged();
    mMouseDown = false;
    forceUserChanged = false;
}

bool SuperListBox::Event_KeyDown(const QString &key)
{
    if (platform::ListBox::Event_KeyDown(key))
        return true;
    const char16_t code = key.isEmpty() ? 0 : key.at(0).unicode();
    if (code == platform::Keys::Home || code == platform::Keys::End || code == platform::Keys::PageUp ||
        code == platform::Keys::PageDown)
        return JumpKey(code);
    if (code != platform::Keys::Up && code != platform::Keys::Down)
        return false;
    const int current = selectedRow();
    // With nothing selected, Up starts from ListCount and so reaches the last item row, while Down
    // starts from -1 and reaches the first.
    int target = current;
    if (code == platform::Keys::Up) {
        if (target < 0)
            target = ListCount();
        do
            --target;
        while (target >= 0 && IsSectionRow(target));
        if (target < 0)
            return true;
    } else {
        do
            ++target;
        while (target < ListCount() && IsSectionRow(target));
        if (target >= ListCount())
            return true;
    }
    if (SelectionWillChange && SelectionWillChange(current, target))
        return true;
    {
        // Event_Change reads the flag, so it must be up while the row is set, and it is down again
        // however this block is left.
        Restore<bool> restore{mKeyboardNav, false};
        mKeyboardNav = true;
        setSelectedRow(target);
    }
    MakeSureSelectionIsVisible();
    return true;
}

bool SuperListBox::JumpKey(char16_t code)
{
    // Shift with these keys extends a multiple selection; that stays the toolkit's.
    if (SelectionType != SelectionTypes::Single)
        return false;
    const int count = ListCount();
    if (count == 0)
        return true;
    const int current = selectedRow();
    const int page = std::max(1, VisibleRowCount());
    int target = 0;
    int step = 1;
    switch (code) {
    case platform::Keys::Home: target = 0; step = 1; break;
    case platform::Keys::End: target = count - 1; step = -1; break;
    case platform::Keys::PageUp: target = std::max(0, (current < 0 ? 0 : current) - page); step = -1; break;
    default: target = std::min(count - 1, (current < 0 ? 0 : current) + page); step = 1; break;
    }
    // Land on an item row: on in the key's direction, else back the other way.
    int row = target;
    while (row >= 0 && row < count && IsSectionRow(row))
        row += step;
    // Example: 20 rows, a page of 8, Page Down from row 15. The sum 23 is cut to 19; if that is a
    // section row, the first walk runs off to 20 and this one turns back from 19 to 18.
    if (row < 0 || row >= count) {
        row = target;
        while (row >= 0 && row < count && IsSectionRow(row))
            row -= step;
    }
    // Off the list after both walks means there are only section rows. Landing on the current row
    // is no change, so SelectionWillChange is not asked.
    if (row < 0 || row >= count || row == current)
        return true;
    if (SelectionWillChange && SelectionWillChange(current, row))
        return true;
    {
        Restore<bool> restore{mKeyboardNav, false};
        mKeyboardNav = true;
        setSelectedRow(row);
    }
    MakeSureSelectionIsVisible();
    return true;
}

void SuperListBox::Event_CollapseRow(int row)
{
    // Lowered first, so that a selection change that comes with the collapse isn't reported as the
    // user's. Event_ExpandRow does the same.
    mMouseDown = false;
    platform::ListBox::Event_CollapseRow(row);
}

void SuperListBox::Event_ExpandRow(int row)
{
    mMouseDown = false;
    platform::ListBox::Event_ExpandRow(row);
}

void SuperListBox::Event_Open()
{
    mLastSelectedRow = -1;
    platform::ListBox::Event_Open();
    hoverDeadZone = QPoint(0, 0);
}

bool SuperListBox::EditCopy_Action()
{
    return HandleEditCopy && HandleEditCopy();
}

bool SuperListBox::EditCut_Action()
{
    return HandleEditCut && HandleEditCut();
}

bool SuperListBox::EditPaste_Action()
{
    return HandleEditPaste && HandleEditPaste();
}

// ---------------------------------------------------------------- drag picture

bool SuperListBox::Event_DragRow(platform::DragItem &drag, int row)
{
    if (!platform::ListBox::Event_DragRow(drag, row))
        return false;
    if (!dragRealImage)
        return true;
    QImage picture(width(), DefaultRowHeight(), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    {
        platform::Graphics g(&picture);
        g.SetTextSize(0);
        const QStringList widths = ColumnWidths().split(QLatin1Char(','));
        double x = DragTextLeft;
        for (int c = 0; c < ColumnCount(); ++c) {
            const bool drawn = CellTextPaint && CellTextPaint(g, row, c, int(x), DragTextBaseline, true);
            if (!drawn)
                g.DrawText(Cell(row, c), int(x), DragTextBaseline);
            // Moves x on to the next column. In a list 200 wide with widths "50%,30", column 1
            // starts at 4 + 100 = 104 and column 2 at 134.
            const QString width = widths.value(c).trimmed();
            if (width.endsWith(QLatin1Char('%')))
                x = int(x + this->width() * platform::LeadingNumber(width) / 100.0);
            else
                x = int(x + platform::LeadingNumber(width));
        }
    }
    drag.DragPicture = picture;
    return true;
}

// ---------------------------------------------------------------- painting

bool SuperListBox::Event_CellBackgroundPaint(platform::Graphics &g, int row, int column)
{
    if (platform::ListBox::Event_CellBackgroundPaint(g, row, column))
        return true;
    if (row < 0 || row >= ListCount())
        return false;
    const QString text = Cell(row, 0);
    if (!IsSectionRow(row) || text.size() < 2)
        return false;
    g.SetDrawingColor(SectionShade());
    g.FillRect(0, 0, g.Width(), g.Height());
    return true;
}

bool SuperListBox::Event_CellTextPaint(platform::Graphics &g, int row, int column, int x, int y, bool dragImage)
{
    // Moves leftwards as pictures are placed. In a cell 200 wide, a button picture of 16 is drawn
    // at 182, then a badge of 12 at 168.
    double right = g.Width();
    if (const auto button = ButtonObject(row)) {
        const Picture &picture = button->hover ? button->buttonHover : button->buttonNormal;
        if (picture) {
            g.DrawPicture(*picture, g.Width() - picture->width() - PictureGap,
                          (g.Height() - picture->height()) / 2.0);
            right -= picture->width() + PictureGap;
        }
    }
    for (const Picture &badge : BadgeList(row)) {
        if (!badge)
            continue;
        right -= badge->width() + PictureGap;
        g.DrawPicture(*badge, right, (g.Height() - badge->height()) / 2.0);
    }
    // Comes before any text, because it may move x, and both CellTextPaint and the default text
    // then start at the moved place.
    if (CellIconPaint)
        CellIconPaint(g, row, column, x, y);

    const QString first = Cell(row, 0);
    if (!IsSectionRow(row)) {
        if (CellTextPaint && CellTextPaint(g, row, column, x, y, dragImage))
            return true;
        if (column == 0 && Indent)
            x += IndentPixels;
        g.DrawText(Cell(row, column), x, y);
        return true;
    }
    // Section rows don't reach CellTextPaint or the indent; column 0 loses its leading "-".
    g.SetBold(true);
    g.DrawText(column == 0 ? first.mid(1) : Cell(row, column), x, y);
    return true;
}

// ---------------------------------------------------------------- clicks and mouse

bool SuperListBox::Event_CellClick(int row, int column, int x, int y)
{
    if (row < ListCount() && !IsSectionRow(row))
        return platform::ListBox::Event_CellClick(row, column, x, y);
    return true;
}

void SuperListBox::mousePressEvent(QMouseEvent *event)
{
    platform::ListBox::mousePressEvent(event);
    // Whatever this press changed has been handled by now; a later change made by code must not
    // count as the user's because the press left the selection as it was.
    mMouseDown = false;
}

void SuperListBox::mouseDoubleClickEvent(QMouseEvent *event)
{
    platform::ListBox::mouseDoubleClickEvent(event);
    mMouseDown = false;
}

bool SuperListBox::Event_MouseDown(int x, int y)
{
    mMouseDown = false;
    if (platform::ListBox::Event_MouseDown(x, y))
        return true;
    const int column = ColumnFromXY(x, y);
    const int row = RowFromXY(x, y);

    // Needs an earlier Event_MouseMove to have found the mouse over the button, as only that sets
    // mHoverButton to a row. The action comes on the press, unlike that of the hover column, which
    // waits for the release.
    if (column == 0 && ButtonObject(row) && mHoverButton == row) {
        emit ButtonAction(row);
        return true;
    }
    if (hoverColumn >= 0 && column == hoverColumn) {
        hoverInButton = true;
        mHoverMouseDown = true;
        if (hoverDeadZone)
            *hoverDeadZone = QPoint(0, 0);
        InvalidateCell(row, hoverColumn);
        // A contextual click is over at the press: with both flags cleared, the release emits no
        // HoverAction.
        if (IsContextualClick()) {
            emit HoverContextualAction(row, x, y);
            mHoverMouseDown = false;
            hoverInButton = false;
        }
        return true;
    }
    if (row != mLastSelectedRow && SelectionWillChange && SelectionWillChange(mLastSelectedRow, row))
        return true;
    mMouseDown = true;
    return false;
}

// Leaves mHoverButton as it is, so callers must set it anew.
void SuperListBox::UnhoverButton()
{
    if (mHoverButton == -1)
        return;
    // The hovered row may have lost its button, or the row itself, since the mouse came.
    if (const auto button = ButtonObject(mHoverButton); button && button->hover) {
        button->hover = false;
        InvalidateCell(mHoverButton, 0);
    }
}

void SuperListBox::Event_MouseMove(int x, int y)
{
    const int column = ColumnFromXY(x, y);
    const int row = RowFromXY(x, y);
    bool overButton = false;

    if (column == 0) {
        if (const auto button = ButtonObject(row)) {
            const int normalWidth = button->buttonNormal ? button->buttonNormal->width() : 0;
            // With a list 200 wide and a picture of 16, x must be above 180. Without a normal
            // picture the band is just the last few pixels.
            if (x > width() - normalWidth - ButtonBandMargin) {
                if (mHoverButton != row)
                    UnhoverButton();
                mHoverButton = row;
                overButton = true;
                if (!button->hover) {
                    button->hover = true;
                    InvalidateCell(row, 0);
                }
            }
        }
    }
    if (!overButton && mHoverButton != -1) {
        UnhoverButton();
        mHoverButton = -1;
    }

    // Moves near the last release leave hoverRow alone: after one at (120, 40) that holds for x
    // from 117 to 123 and y from 37 to 43. The first move outside ends the zone.
    if (hoverDeadZone && hoverDeadZone->x() != 0) {
        const QPoint zone = *hoverDeadZone;
        if (x >= zone.x() - DeadZoneReach && x <= zone.x() + DeadZoneReach && y >= zone.y() - DeadZoneReach &&
            y <= zone.y() + DeadZoneReach)
            return;
        *hoverDeadZone = QPoint(0, 0);
    }

    if (column == hoverColumn) {
        if (row != hoverRow) {
            if (hoverRow >= 0)
                InvalidateCell(hoverRow, hoverColumn);
            hoverRow = row;
            InvalidateCell(hoverRow, hoverColumn);
        }
    } else if (hoverRow >= 0) {
        InvalidateCell(hoverRow, hoverColumn);
        hoverRow = -1;
    }
}

void SuperListBox::Event_MouseDrag(int x, int y)
{
    if (hoverRow < 0)
        return;
    // The pressed row stays in hoverRow through the drag, so leaving its cell disarms the release
    // and coming back arms it again.
    const bool inside = ColumnFromXY(x, y) == hoverColumn && RowFromXY(x, y) == hoverRow;
    if (inside != hoverInButton) {
        hoverInButton = inside;
        InvalidateCell(hoverRow, hoverColumn);
    }
}

void SuperListBox::Event_MouseUp(int x, int y)
{
    mHoverMouseDown = false;
    if (!hoverInButton)
        return;
    hoverInButton = false;
    emit HoverAction(hoverRow);
    if (hoverDeadZone)
        *hoverDeadZone = QPoint(x, y);
    InvalidateCell(hoverRow, hoverColumn);
}

void SuperListBox::Event_MouseExit()
{
    if (mHoverButton != -1) {
        if (const auto button = ButtonObject(mHoverButton))
            button->hover = false;
        InvalidateCell(mHoverButton, 0);
        mHoverButton = -1;
    }
    // While the button is held, hoverRow is kept, so that dragging back in can arm the press
    // again; otherwise the hover ends here.
    if (mHoverMouseDown) {
        if (hoverInButton) {
            hoverInButton = false;
            InvalidateCell(hoverRow, hoverColumn);
        }
    } else if (hoverRow >= 0) {
        InvalidateCell(hoverRow, hoverColumn);
        hoverRow = -1;
    }
}

// ---------------------------------------------------------------- badges and buttons

SuperListBox::PictureList SuperListBox::BadgeList(int row) const
{
    const QVariant tag = RowTag(row);
    if (tag.metaType() != QMetaType::fromType<PictureList>())
        return {};
    return tag.value<PictureList>();
}

void SuperListBox::SetBadgeList(int row, const PictureList &badges)
{
    // Takes the place of whatever the row tag held, so a row can't keep both badges and a tag of
    // the owner's.
    SetRowTag(row, QVariant::fromValue(badges));
    viewport()->update();
}

void SuperListBox::BadgeAdd(int row, const Picture &picture, bool first)
{
    PictureList badges = BadgeList(row);
    // Compares pointers, not pixels: the same object is added once, an equal copy again.
    for (const Picture &badge : badges)
        if (badge.get() == picture.get())
            return;
    if (first)
        badges.prepend(picture);
    else
        badges.append(picture);
    SetBadgeList(row, badges);
    InvalidateCell(row, 0);
}

void SuperListBox::BadgeRemove(int row, const Picture &picture)
{
    PictureList badges = BadgeList(row);
    for (qsizetype i = 0; i < badges.size(); ++i) {
        if (badges.at(i).get() == picture.get()) {
            badges.removeAt(i);
            SetBadgeList(row, badges);
            InvalidateCell(row, 0);
            return;
        }
    }
}

void SuperListBox::ButtonAdd(int row, const Picture &normal, const Picture &hover)
{
    auto button = std::make_shared<SuperListBoxButton>();
    button->buttonNormal = normal;
    button->buttonHover = hover;
    SetButtonObject(row, button);
    InvalidateCell(row, 0);
}

std::shared_ptr<SuperListBoxButton> SuperListBox::ButtonObject(int row) const
{
    // The result shares the stored button, which is how the mouse code changes hover without
    // writing the tag back.
    const QVariant tag = CellTag(row, 0);
    if (tag.metaType() != QMetaType::fromType<std::shared_ptr<SuperListBoxButton>>())
        return nullptr;
    return tag.value<std::shared_ptr<SuperListBoxButton>>();
}

void SuperListBox::SetButtonObject(int row, const std::shared_ptr<SuperListBoxButton> &button)
{
    // An empty QVariant fails the type test in ButtonObject, so the row then has no button.
    SetCellTag(row, 0, button ? QVariant::fromValue(button) : QVariant());
    viewport()->update();
}

void SuperListBox::ButtonRemove(int row)
{
    if (!ButtonObject(row))
        return;
    // Otherwise a button added to this row later could be pressed before the mouse had been found
    // over it.
    if (mHoverButton == row)
        mHoverButton = -1;
    SetButtonObject(row, nullptr);
}
