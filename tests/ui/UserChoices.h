#pragma once
#include <QAbstractItemView>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <gtest/gtest.h>

#include "ScriptedUi.h"
#include "WaitUntil.h"
#include "controls/ColorPropertyButton.h"
#include "controls/ColorPropertyWindow.h"
#include "controls/SuperPopupMenu.h"
#include "controls/rules/QVRulePart.h"
#include "controls/rules/QVRuleView.h"
#include "platform/BevelButton.h"
#include "platform/ListBox.h"
#include "platform/Toolbar.h"

// Choices made as the user makes them, so that a page hears of them only through its controls.
namespace UserChoices {

// Text typed into widget key by key; a character no key of Qt Test's table makes comes as the text
// of a key press, as a keyboard layout or input method sends it.
inline void Type(QWidget *widget, const QString &text)
{
    for (QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClick(widget, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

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

// The field's text replaced as the user replaces it: all of it selected and deleted, then typed.
template <class Field> void Retype(Field *field, const QString &text)
{
    field->setFocus();
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, text);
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

// Where row of list lies in its viewport, x pixels from the list's left, once scrolled into view.
inline QPoint ListRowPoint(platform::ListBox *list, int row, int x = 20)
{
    if (row < list->ScrollPosition() || row >= list->ScrollPosition() + list->VisibleRowCount())
        list->SetScrollPosition(row);
    return {x, (row - list->ScrollPosition()) * list->DefaultRowHeight() + list->DefaultRowHeight() / 2 +
                   list->HeadingHeight()};
}

// The menu of title, opened by a click on the title in bar.
inline void OpenMenuBarMenu(QMenuBar *bar, QAction *title)
{
    QMenu *menu = title->menu();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(bar->isVisible());
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(title).center());
    ASSERT_TRUE(waitUntil([menu] { return menu->isVisible(); })) << title->text().toStdString();
}

// The submenu of item in the open menu, opened from the keyboard: the item made current, then Right.
inline void OpenSubmenu(QMenu *menu, QAction *item)
{
    ASSERT_TRUE(menu->isVisible());
    QMenu *submenu = item->menu();
    ASSERT_NE(submenu, nullptr);
    for (int keys = 0; menu->activeAction() != item && keys <= menu->actions().size(); ++keys)
        QTest::keyClick(menu, Qt::Key_Up);
    ASSERT_EQ(menu->activeAction(), item);
    QTest::keyClick(menu, Qt::Key_Right);
    ASSERT_TRUE(waitUntil([submenu] { return submenu->isVisible(); })) << item->text().toStdString();
}

// The open menu closed with Escape.
inline void CloseMenu(QMenu *menu)
{
    QTest::keyClick(menu, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([menu] { return !menu->isVisible(); }));
}

// The open menu of bar closed with Escape, and a second Escape that leaves the bar, which the first
// left with the keyboard, handing the focus back to where it was.
inline void CloseMenuBarMenu(QMenuBar *bar, QMenu *menu)
{
    CloseMenu(menu);
    ASSERT_TRUE(bar->hasFocus());
    QTest::keyClick(bar, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([bar] { return !bar->hasFocus(); }));
}

// An item of the window's menu bar chosen as the user chooses it: its menu opened from its title,
// the item clicked. An item that is off fails, its menu closed again.
inline void ChooseMenuBarItem(QMainWindow *window, const QString &title, const QString &item)
{
    QMenuBar *bar = window->menuBar();
    QAction *titleAction = nullptr;
    for (QAction *action : bar->actions())
        if (action->text().remove('&') == title)
            titleAction = action;
    ASSERT_TRUE(titleAction) << title.toStdString();
    ASSERT_NO_FATAL_FAILURE(OpenMenuBarMenu(bar, titleAction));
    QMenu *menu = titleAction->menu();
    QAction *chosen = nullptr;
    for (QAction *action : menu->actions())
        if (action->text().remove('&').trimmed() == item)
            chosen = action;
    if (!chosen || !chosen->isEnabled()) {
        CloseMenu(menu);
        if (bar->hasFocus())
            QTest::keyClick(bar, Qt::Key_Escape);
        FAIL() << title.toStdString() << " > " << item.toStdString() << (chosen ? " is off" : " is not there");
    }
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(chosen).center());
    ASSERT_TRUE(waitUntil([menu] { return !menu->isVisible(); }));
}

// Whether the window's menu bar offers title > item, read from the opened menu, closed again.
inline bool MenuBarItemOn(QMainWindow *window, const QString &title, const QString &item)
{
    QMenuBar *bar = window->menuBar();
    QAction *titleAction = nullptr;
    for (QAction *action : bar->actions())
        if (action->text().remove('&') == title)
            titleAction = action;
    EXPECT_TRUE(titleAction) << title.toStdString();
    if (!titleAction)
        return false;
    OpenMenuBarMenu(bar, titleAction);
    QMenu *menu = titleAction->menu();
    bool on = false, found = false;
    for (QAction *action : menu->actions())
        if (action->text().remove('&').trimmed() == item) {
            found = true;
            on = action->isEnabled();
        }
    EXPECT_TRUE(found) << item.toStdString();
    CloseMenu(menu);
    // A menu opened with a click leaves the bar without the keyboard, unless the window had none.
    if (bar->hasFocus())
        QTest::keyClick(bar, Qt::Key_Escape);
    return on;
}

// A click on the toolbar's button for item.
inline void ClickToolItem(platform::Toolbar *bar, platform::ToolItem *item)
{
    QWidget *button = bar->widgetForAction(item->action());
    ASSERT_TRUE(button);
    ASSERT_TRUE(button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
}

// A click on row of list, scrolled into view first, x pixels from the list's left.
inline void ClickListRow(platform::ListBox *list, int row, int x = 20)
{
    ASSERT_GE(row, 0);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, ListRowPoint(list, row, x));
}

// A double-click on row of list; a row past the last is the empty space below the rows.
inline void DoubleClickListRow(platform::ListBox *list, int row, int x = 20)
{
    ASSERT_GE(row, 0);
    const QPoint at = ListRowPoint(list, row, x);
    ASSERT_LT(at.y(), list->viewport()->height()) << "the row is in view";
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

// A colour chosen as the user chooses it: a click on the button's first swatch opens its colour
// window, Tab walks to the state at row (in the window's order), the keys pick in the grid (a letter
// or digit a colour each, an arrow the next cell, Backspace "Default"), a flash pattern (0 to 15) is
// taken from the "Flash Pattern" menu, and Esc closes the window.
inline void KeyColour(ColorPropertyButton *colours, int row, const QList<Qt::Key> &keys, int pattern = -1)
{
    // What the button shows, and so where a click lands, is known once it has been drawn.
    ASSERT_TRUE(waitUntil([colours] { return colours->isVisible() && colours->PreferredWidth() > 0; }));
    QTest::mouseClick(colours, Qt::LeftButton, {}, QPoint(5, colours->height() / 2));
    ColorPropertyWindow *window = colours->ColorWindow();
    ASSERT_NE(window, nullptr);
    platform::ListBox *states = window->Source();
    ASSERT_GE(row, 0);
    ASSERT_LT(row, states->ListCount());
    for (int tabs = 0; states->ListIndex() != row && tabs < states->ListCount(); ++tabs)
        QTest::keyClick(states, Qt::Key_Tab);
    ASSERT_EQ(states->ListIndex(), row);
    for (Qt::Key key : keys)
        QTest::keyClick(states, key);
    if (pattern >= 0) {
        ASSERT_TRUE(window->FlashButton()->isEnabled());
        ScriptedUi &ui = ScriptedUi::Instance();
        ui.popupAnswers.enqueue(pattern);
        QTest::mouseClick(window->FlashButton(), Qt::LeftButton);
        ASSERT_TRUE(ui.popupAnswers.isEmpty()) << "the pattern menu opened";
    }
    QTest::keyClick(states, Qt::Key_Escape);
    ASSERT_EQ(colours->ColorWindow(), nullptr);
}

// The part of view of that type for parameter k of phrase (0: the phrase's kind), once a paint has
// placed it where the user sees it; nullptr before.
inline std::shared_ptr<QVRulePart> ShownRulePart(const QVRuleView *view, const QVRulePhrase *phrase, qsizetype k,
                                                 QVRulePart::PartType type)
{
    for (const auto &part : view->Parts())
        if (part->phrase == phrase && part->phraseIndex == k && part->type == type && part->height > 0)
            return part;
    return nullptr;
}

inline void ClickRulePart(QVRuleView *view, const QVRulePhrase *phrase, qsizetype k, QVRulePart::PartType type)
{
    ASSERT_TRUE(view->isVisible());
    std::shared_ptr<QVRulePart> part;
    ASSERT_TRUE(waitUntil([&] { return (part = ShownRulePart(view, phrase, k, type)) != nullptr; }));
    QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(int(part->x + 3), int(part->y + 5)));
}

// Row shownRow of the menu of parameter k of phrase, counted as the open menu shows its rows, the
// separators included.
inline void ChooseRuleMenuRow(QVRuleView *view, const QVRulePhrase *phrase, qsizetype k, int shownRow)
{
    ScriptedUi &ui = ScriptedUi::Instance();
    ui.popupAnswers.enqueue(shownRow);
    ClickRulePart(view, phrase, k, QVRulePart::Menu);
    ASSERT_TRUE(ui.popupAnswers.isEmpty()) << "the menu opened";
}

// Keys typed into the field of parameter k of phrase; the click on the field selects its text, so
// the first key replaces it.
inline void TypeInRuleField(QVRuleView *view, const QVRulePhrase *phrase, qsizetype k, const QString &keys)
{
    ClickRulePart(view, phrase, k, QVRulePart::TextField);
    ASSERT_NE(view->focusPart(), nullptr);
    ASSERT_EQ(view->focusPart()->phrase, phrase);
    QTest::keyClicks(view, keys);
}

// A row button of view (rows counted as the view counts them: the whenever phrase 0, conditions from
// 1, actions from -1): the pointer moves onto its line, which shows the line's buttons, then clicks.
inline void ClickRuleRowButton(QVRuleView *view, int64_t row, QVRulePart::ButtonType type)
{
    ASSERT_TRUE(view->isVisible());
    std::shared_ptr<QVRulePart> button;
    ASSERT_TRUE(waitUntil([&] {
        button = nullptr;
        for (const auto &part : view->Parts())
            if (part->type == QVRulePart::RowButton && part->index == row && part->variation == type &&
                part->height > 0)
                button = part;
        return button != nullptr;
    }));
    QTest::mouseMove(view, QPoint(2, 2)); // Qt drops a move to where the pointer already is
    QTest::mouseMove(view, QPoint(5, int(button->y + 5)));
    ASSERT_TRUE(button->visible);
    QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(int(button->x + 3), int(button->y + 5)));
}

} // namespace UserChoices
