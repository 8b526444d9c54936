#pragma once
#include <QPolygonF>
#include <QString>
#include <cstdint>

#include "controls/NQSourceListItem.h"
#include "platform/ListBox.h"

// The editor window's sidebar: named sections, each with a tree of items up to three levels deep,
// drawn with icons, badges, eject and custom buttons and disclosure triangles. The tree is the
// truth; the rows are rebuilt from it. Refused requests never throw: they leave a code and a
// developer's message in ErrorCode and ErrorMessage, to be read right after the call.
//
// The vertical scroll bar stays hidden, but the list scrolls (wheel, and to keep the selection in
// view); pointer rows include the scroll position.
class NQSourceList : public platform::ListBox {
    Q_OBJECT
public:
    using Item = NQSourceListItem::Ptr;

    explicit NQSourceList(QWidget *parent = nullptr);

    // 0, 1 or 2: the look (any other value draws nothing and indents nothing).
    int Style = 0;

    int64_t ErrorCode() const { return mErrorCode; }
    QString ErrorMessage() const { return mErrorMessage; }
    int64_t LastItemIndex() const { return mLastItemIndex; }
    Item Root() const { return mRoot; }
    Item LastItemClicked() const { return mLastItemClicked; }
    Item ItemBeingDragged() const { return mItemBeingDragged; }
    bool HasFocus() const { return mHasFocus; }

    // Items.
    void AppendItem(const Item &item, const Item &parent);
    void AppendItem(const Item &item, const QString &sectionName, int64_t level1Index, int64_t level2Index);
    void AppendItemSorted(const Item &item, const Item &parent);
    void InsertItem(const Item &item, const QString &sectionName, int64_t level1Index, int64_t level2Index,
                    int64_t level3Index);
    void RemoveItem(const Item &item);
    void RemoveItem(const QString &sectionName, int64_t level1Index, int64_t level2Index, int64_t level3Index);
    Item ChildWithParent(const QString &childName, const QString &parentName) const;

    // Sections.
    void AppendSection(const QString &name, bool collapsible, bool allowChildDragReordering);
    void InsertEmptySection(const QString &name, int64_t index, bool collapsible);
    void InsertSection(const Item &section, int64_t index);
    void RemoveSection(const QString &name);
    int64_t SectionCount();
    bool SectionWithNameExists(const QString &name);
    Item GetSection(const QString &name);

    // Rows and expansion.
    void Clear();
    void Rebuild();
    Item ItemAtRowNumber(int64_t row);
    int64_t RowNumberOfItem(const Item &item);
    void ExpandItem(const Item &item);
    void ExpandItemAtRow(int64_t row);
    void CollapseItemAtRow(int64_t row);
    void ExpandSection(const QString &name);
    void CollapseSection(const QString &name);
    void ExpandItemAtIndex(bool includeChildren, const QString &sectionName, int64_t level1Index, int64_t level2Index);
    void CollapseItemAtIndex(bool includeChildren, const QString &sectionName, int64_t level1Index,
                             int64_t level2Index);

    // Selection. The signal of the same name reports a selection; connect it with qOverload.
    Item SelectedItem();
    bool SelectItem(const Item &item);
    bool SelectRow(int64_t row);
    // Selects the item's row without reporting a choice, for an item already chosen (a rebuilt list
    // carrying the selection over); false when it has no row.
    bool ShowSelected(const Item &item);

    // The triangles' points: x1, y1, x2, y2, x3, y3 after an unused 0.
    static QList<int> CollapsedDisclosedTriangle(int x);
    static QList<int> ExpandedDisclosedTriangle(int x);
    // An item's indent by look and level.
    static int Indent(int style, int64_t level);
    // The item under the pointer, or none.
    Item ItemUnderMouse();

signals:
    void CellBackgroundPaint(platform::Graphics &g, int row, int column);
    void CellTextPaint(platform::Graphics &g, int row, int column, int x, int y);
    void ClickedButton(NQSourceListItem::Ptr item);
    void ClickedEjectButton(NQSourceListItem::Ptr item);
    void CollapsedItem(NQSourceListItem::Ptr item);
    void ContextualClickedItem(NQSourceListItem::Ptr item);
    void DoubleClickedItem(NQSourceListItem::Ptr item);
    void DraggingItem(NQSourceListItem::Ptr item);
    void ExpandedItem(NQSourceListItem::Ptr item);
    void SelectedItem(NQSourceListItem::Ptr item);

protected:
    void Event_Open() override;
    bool Event_CellBackgroundPaint(platform::Graphics &g, int row, int column) override;
    bool Event_CellTextPaint(platform::Graphics &g, int row, int column, int x, int y, bool dragImage) override;
    bool Event_CellClick(int row, int column, int x, int y) override;
    bool Event_MouseDown(int x, int y) override;
    void Event_MouseMove(int x, int y) override;
    void Event_MouseEnter() override;
    void Event_MouseExit() override;
    bool Event_KeyDown(const QString &key) override;
    void Event_DoubleClick() override;
    void Event_GotFocus() override;
    void Event_LostFocus() override;
    bool Event_DragRow(platform::DragItem &drag, int row) override;
    bool Event_DragReorderRows(int newPosition, int parentRow) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void Initialise();
    void ResetErrors();
    void SetError(int64_t code, const QString &message);
    // A name as an error message shows it: in double quotes.
    static QString Quoted(const QString &name);
    void SetExpandedAtIndex(bool expanded, bool includeChildren, const QString &sectionName, int64_t level1Index,
                            int64_t level2Index);

    void AddToSourceList(const Item &item, int depth);
    void ExpandRow(const Item &node, int depth);
    // The shared row walk: the node at row, or the row of item.
    Item WalkToRow(int64_t row) const;
    int64_t WalkToItem(const NQSourceListItem *item) const;
    void OpenAncestors(const Item &item);
    void ShowSelectedRow(int64_t row);
    int64_t HoveredRow(int y) const;

    bool ActiveLook() const;
    bool FocusedLook() const;
    void HighlightRow(platform::Graphics &g);
    void DrawSection(const Item &item, platform::Graphics &g, int row);
    void DrawItem(const Item &item, platform::Graphics &g, int row);
    void DrawBadgeList(platform::Graphics &g, const Item &item);
    void DrawEjectButton(platform::Graphics &g, const Item &item, bool selected);
    void DrawBadge(const Item &item, platform::Graphics &g, bool selected);
    void DrawCustomButton(platform::Graphics &g, const Item &item);
    QString EjectIcon() const;
    void Deselect(int row);

    Item mRoot;
    Item mLastItemClicked;
    Item mItemBeingDragged;
    bool mHasFocus = false;
    int64_t LastRowInvalidated = 0;
    int64_t mErrorCode = 0;
    QString mErrorMessage;
    int64_t mLastItemIndex = 0;
    int mMouseX = 0;
    int mMouseY = 0;
};
