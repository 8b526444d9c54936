#pragma once
#include <QAbstractItemView>
#include <QTest>
#include <gtest/gtest.h>

#include "WaitUntil.h"
#include "controls/SuperPopupMenu.h"
#include "platform/ListBox.h"

// Choices made as the user makes them, so that a page hears of them only through its controls.
namespace UserChoices {

// The row of menu at index (as ListIndex counts): the menu opened with a press, the row taken from
// its open list with Return.
inline void ChooseMenuIndex(SuperPopupMenu *menu, int index)
{
    ASSERT_GE(index, 0);
    ASSERT_LT(index, menu->ListCount());
    QTest::mouseClick(menu, Qt::LeftButton, {}, QPoint(20, menu->height() / 2));
    ASSERT_TRUE(waitUntil([menu] { return menu->view()->isVisible(); }));
    QAbstractItemView *view = menu->view();
    // The list may have gained an "* Undefined *" row and its separator at the top.
    const int shownRow = index + int(menu->rowOffset());
    view->setCurrentIndex(view->model()->index(shownRow, 0));
    ASSERT_TRUE(waitUntil([view, shownRow] { return view->currentIndex().row() == shownRow; }));
    QTest::keyClick(view, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([menu] { return !menu->view()->isVisible(); }));
}

// The row of menu that carries id.
inline void ChooseMenuRow(SuperPopupMenu *menu, int64_t id)
{
    int row = -1;
    for (int i = 0; i < menu->ListCount(); ++i)
        if (menu->RowTag(i) == id && !menu->IsSeparatorRow(i))
            row = i;
    ASSERT_GE(row, 0) << "no row " << id << " in " << menu->objectName().toStdString();
    ChooseMenuIndex(menu, row);
}

// A click on row of list, scrolled into view first, x pixels from the list's left.
inline void ClickListRow(platform::ListBox *list, int row, int x = 20)
{
    ASSERT_GE(row, 0);
    if (row < list->ScrollPosition() || row >= list->ScrollPosition() + list->VisibleRowCount())
        list->SetScrollPosition(row);
    const QPoint at(x, (row - list->ScrollPosition()) * list->DefaultRowHeight() + list->DefaultRowHeight() / 2 +
                           list->HeadingHeight());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

} // namespace UserChoices
