/*
 * Fills a pop-up menu from a text of lines split at character 13 and selects by the ID in each
 * row's tag rather than by position. Selecting by ID raises a counter, so Event_Change still emits
 * Change but holds UserChanged back. A value no row carries is kept aside, and the next press
 * shows it as a temporary row at the top. Event_MouseDown has to come before a choice, because it
 * records the row that Event_Change compares with and returns to.
 */
#include "controls/SuperPopupMenu.h"

#include "base/Text.h"

namespace {
// Raises a suppression counter for the length of a scope.
class Hold {
public:
    explicit Hold(int64_t &counter) : mCounter(counter) { ++mCounter; }
    ~Hold() { --mCounter; }
    // A copy would count down once more than anything counted up.
    Hold(const Hold &) = delete;
    Hold &operator=(const Hold &) = delete;

private:
    int64_t &mCounter;
};
} // namespace

SuperPopupMenu::SuperPopupMenu(QWidget *parent) : platform::PopupMenu(parent) {}

int64_t SuperPopupMenu::itemIndex() const
{
    int index = ListIndex();
    return index < 0 ? -1 : RowTag(index);
}

void SuperPopupMenu::itemIndex(int64_t value)
{
    for (int row = 0; row < ListCount(); ++row) {
        int64_t tag = RowTag(row);
        // Asking for specialSeparatorID selects the first separator row instead, the row
        // Event_Change also settles on once the user has picked the special item.
        bool match = value != specialSeparatorID ? tag == value : tag == SeparatorID;
        if (match) {
            Hold hold(mDisableChangeEvents);
            SetListIndex(row);
            return;
        }
    }
    ClearSelection();
    mUnknownValue = value;
}

void SuperPopupMenu::BuildMenu(const QString &items)
{
    // Qt reports the selection lost when the rows go; that is no choice of the user's.
    Hold hold(mDisableChangeEvents);
    DeleteAllRows();
    mUnknownItem = false;
    mUnknownValue.reset();
    if (items.isEmpty())
        return;
    const QStringList lines = items.split(QChar(13));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        ItemLine item = ParseItemLine(lines[i], i);
        if (item.label == QLatin1String("-"))
            AddSeparatorRow(SeparatorID);
        else
            AddRow(item.label, item.id);
    }
}

void SuperPopupMenu::ClearSelection()
{
    Hold hold(mDisableChangeEvents);
    SetListIndex(-1);
    // Nothing is stored: no row names a value.
    mUnknownValue.reset();
}

void SuperPopupMenu::RebuildMenu(const QString &items, const QString &delimiter)
{
    // Both are read before BuildMenu, which drops the selection and the stored value. An ID the
    // new items lack is not lost: itemIndex then keeps it as the unknown value.
    const int64_t selected = itemIndex();
    const std::optional<int64_t> unknown = mUnknownValue;
    itemList = items;
    if (!delimiter.isEmpty())
        itemList.replace(delimiter, QString(QChar(13)));
    BuildMenu(itemList);
    // A menu showing no row goes on showing the value it showed, or none.
    if (selected != -1) {
        itemIndex(selected);
    } else if (unknown) {
        itemIndex(*unknown);
    }
}

void SuperPopupMenu::ReplaceRow(int64_t row, const QString &text)
{
    if (row < 0 || row >= ListCount())
        return;
    int64_t tag = RowTag(int(row));
    int selected = ListIndex();
    Hold hold(mDisableChangeEvents);
    RemoveRow(int(row));
    InsertRow(int(row), text, tag);
    SetListIndex(selected);
}

void SuperPopupMenu::SelectItemByName(const QString &name)
{
    for (int row = 0; row < ListCount(); ++row) {
        if (platform::SameText(RowText(row), name)) {
            // Not held back: this counts as the user's choice.
            SetListIndex(row);
            return;
        }
    }
}

void SuperPopupMenu::SelectSeparatorItem()
{
    Hold hold(mDisableChangeEvents);
    itemIndex(SeparatorID);
}

void SuperPopupMenu::xAddRow(const QString &text)
{
    itemList = itemList.isEmpty() ? text : itemList + QChar(13) + text;
    BuildMenu(itemList);
}

void SuperPopupMenu::xDeleteAllRows()
{
    itemList.clear();
    BuildMenu(itemList);
}

void SuperPopupMenu::Event_Change()
{
    emit Change();
    if (mDisableChangeEvents != 0)
        return;
    if (ListIndex() == mLastIndex)
        return;
    int64_t chosen = itemIndex();
    if (chosen == SeparatorID) {
        // The user may not choose a separator: back to the row chosen before.
        SetListIndex(int(mLastIndex));
    } else if (chosen == UnknownID) {
        Hold hold(mDisableChangeEvents);
        SetListIndex(-1);
    } else {
        emit UserChanged();
    }
    // UserChanged has gone out by now, so a handler called directly still reads specialSeparatorID
    // from itemIndex. The test for -1 matters because itemIndex also returns -1 when nothing is
    // selected.
    if (specialSeparatorID != -1 && itemIndex() == specialSeparatorID) {
        Hold hold(mDisableChangeEvents);
        itemIndex(SeparatorID);
    }
}

bool SuperPopupMenu::Event_MouseDown(int x, int y)
{
    if (MouseDown && MouseDown(x, y))
        return true;
    mLastIndex = ListIndex();
    // Undoes the swap Event_Change made, so that the menu opens on the special item rather than on
    // the separator.
    if (ListIndex() >= 0 && RowTag(ListIndex()) == SeparatorID) {
        for (int row = 0; row < ListCount(); ++row) {
            if (RowTag(row) == specialSeparatorID) {
                Hold hold(mDisableChangeEvents);
                SetListIndex(row);
                return false;
            }
        }
    }
    if (ListIndex() == -1 && !mUnknownItem && mUnknownValue) {
        Hold hold(mDisableChangeEvents);
        // With 42 stored, the row reads "* Undefined * (42)". It and the separator under it carry
        // UnknownID, so Event_Change turns down a choice of either.
        InsertRow(0, QStringLiteral("* Undefined * (") + QString::number(*mUnknownValue) + QLatin1Char(')'), UnknownID);
        InsertSeparatorRow(1, UnknownID);
        mUnknownItem = true;
    }
    if (mUnknownItem && ListIndex() >= 2) {
        // A real row is selected, so the two temporary rows go. Index 5 becomes 3, and mLastIndex
        // must follow or the next choice would be compared with the wrong row.
        int old = ListIndex();
        {
            Hold hold(mDisableChangeEvents);
            RemoveRow(1);
            RemoveRow(0);
            SetListIndex(old - 2);
        }
        mLastIndex = ListIndex();
        mUnknownItem = false;
    }
    return false;
}

void SuperPopupMenu::Event_Open()
{
    BuildMenu(itemList);
}
