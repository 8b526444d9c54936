/*
 * Runs the menu dispatcher against a real main window whose bar is built from the shared menu
 * model. The fixture fills the model with one Edit menu of three items and puts the focus on a
 * small control inside a panel, so a command can climb from control to panel to window. The tests
 * register handlers and enablers along that chain, then trigger commands by direct call, key press
 * or the menu's open signal. The model is shared by the whole process, so it is emptied before and
 * after each test, and focus must have settled before a command is sent.
 */
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <gtest/gtest.h>

#include "WaitUntil.h"
#include "platform/MenuDispatcher.h"
#include "platform/MenuModel.h"

namespace {

namespace Menus = platform::MenuDispatcher;

class MenuDispatcherTest : public testing::Test {
protected:
    void SetUp() override
    {
        platform::MenuModel &model = platform::MenuModel::Shared();
        // The model outlives the fixture. Leftovers from an earlier test would join the bar, and
        // the tests reach the Edit menu as the bar's first action.
        model.Clear();
        platform::MenuItem edit(QStringLiteral("EditMenu"), QStringLiteral("Edit"));
        edit.children = {{QStringLiteral("EditCopy"), QStringLiteral("Copy"), QKeySequence::Copy},
                         {QStringLiteral("EditPaste"), QStringLiteral("Paste"), QKeySequence::Paste},
                         {QStringLiteral("ShowRules"), QStringLiteral("Rules"), QKeySequence(Qt::CTRL | Qt::Key_R)}};
        model.AddMenu(edit);

        window.resize(400, 300);
        window.setMenuBar(model.BuildMenuBar(&window));
        panel = new QWidget(&window);
        window.setCentralWidget(panel);
        control = new QWidget(panel);
        control->setFocusPolicy(Qt::StrongFocus);
        control->setGeometry(10, 10, 50, 20);
        window.show();
        window.activateWindow();
        // Activation and focus come through the window system and may arrive late, so both are
        // waited for. Until the window is active the control does not report focus, and a command
        // would have no start at the control.
        ASSERT_TRUE(waitUntil([this] { return QApplication::activeWindow() == &window; }));
        control->setFocus();
        ASSERT_TRUE(waitUntil([this] { return control->hasFocus(); }));
    }

    // The window is a member and is destroyed only after this call, so its bar briefly outlives
    // the model's content.
    void TearDown() override { platform::MenuModel::Shared().Clear(); }

    // Matches on the item name kept in the action's data, not on the shown text, and gives null
    // when no action carries it. findChildren searches recursively, so actions owned by objects
    // further below the bar are found too.
    QAction *Action(const QString &name)
    {
        for (QAction *action : window.menuBar()->findChildren<QAction *>())
            if (action->data().toString() == name)
                return action;
        return nullptr;
    }

    QMainWindow window;
    // Both widgets belong to window through Qt parenting and die with it, so the fixture never
    // deletes them.
    QWidget *panel = nullptr;
    QWidget *control = nullptr;
    QStringList calls;
};

TEST_F(MenuDispatcherTest, TheFocusedControlIsAskedFirstThenWhatContainsIt)
{
    Menus::Register(&window, QStringLiteral("EditCopy"), [this] {
        calls.append(QStringLiteral("window"));
        return true;
    });
    // False declines the command and hands it to the next container, true ends the walk. With
    // control and panel declining, the list reads control, panel, window.
    Menus::Register(panel, QStringLiteral("EditCopy"), [this] {
        calls.append(QStringLiteral("panel"));
        return false;
    });
    Menus::Register(control, QStringLiteral("EditCopy"), [this] {
        calls.append(QStringLiteral("control"));
        return false;
    });
    EXPECT_TRUE(Menus::Choose(QStringLiteral("EditCopy"), &window));
    EXPECT_EQ(calls, QStringList({"control", "panel", "window"}));

    calls.clear();
    // Registered again for the same widget and name, this time accepting. A single entry in the
    // list shows that the earlier, declining handler did not run as well and that the walk stopped
    // here.
    Menus::Register(control, QStringLiteral("EditCopy"), [this] {
        calls.append(QStringLiteral("control"));
        return true;
    });
    EXPECT_TRUE(Menus::Choose(QStringLiteral("EditCopy"), &window));
    EXPECT_EQ(calls, QStringList({"control"}));
}

TEST_F(MenuDispatcherTest, ShortcutsAskTheEnablersFirst)
{
    bool allowed = false;
    int shown = 0;
    Menus::Register(&window, QStringLiteral("ShowRules"), [&] {
        ++shown;
        return true;
    });
    // The enabler captures allowed by reference and is asked at each key press, so flipping the
    // variable is enough. The first Ctrl+R finds the item disabled and shown stays 0, the second
    // raises it to 1.
    Menus::RegisterEnabler(control, [&] { platform::MenuModel::Shared().SetEnabled(QStringLiteral("ShowRules"), allowed); });
    QTest::keyClick(control, Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(shown, 0);
    allowed = true;
    QTest::keyClick(control, Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(shown, 1);
}

TEST_F(MenuDispatcherTest, EveryWindowBuildsItsOwnBarFromTheModel)
{
    QMainWindow other;
    other.setMenuBar(platform::MenuModel::Shared().BuildMenuBar(&other));
    EXPECT_NE(other.menuBar(), window.menuBar());
    EXPECT_EQ(other.menuBar()->actions().size(), 1);
    EXPECT_EQ(other.menuBar()->actions().first()->text(), QStringLiteral("Edit"));

    // An item nobody handles is disabled when the menu opens.
    Menus::Register(control, QStringLiteral("EditPaste"), [] { return true; });
    QMenu *edit = window.menuBar()->actions().first()->menu();
    // Emitting the signal has the item states worked out as on opening, without a popup on the
    // screen.
    emit edit->aboutToShow();
    EXPECT_TRUE(Action(QStringLiteral("EditPaste"))->isEnabled());
    EXPECT_FALSE(Action(QStringLiteral("ShowRules"))->isEnabled());
    emit edit->aboutToHide();
}

// The items of menu that carry a check box, each marked + when checked, - when not.
QStringList CheckBoxes(const QMenu *menu)
{
    QStringList names;
    for (QAction *action : menu->actions())
        if (action->isCheckable())
            names.append(action->data().toString() + (action->isChecked() ? "+" : "-"));
    return names;
}

// A checkable action is drawn with an empty box while unchecked: only an item whose state holds, as
// an enabler of the window's focus chain says when the menu opens, has one.
TEST_F(MenuDispatcherTest, OnlyAnItemWhoseStateHoldsCarriesACheckBox)
{
    bool rulesShown = false;
    Menus::RegisterEnabler(control, [&] { platform::MenuModel::Shared().SetChecked(QStringLiteral("ShowRules"), rulesShown); });
    QMenu *edit = window.menuBar()->actions().first()->menu();
    EXPECT_EQ(CheckBoxes(edit), QStringList());

    rulesShown = true;
    emit edit->aboutToShow();
    EXPECT_EQ(CheckBoxes(edit), QStringList({"ShowRules+"}));
    emit edit->aboutToHide();

    // Another window has no such enabler: the mark stays with the window whose state it shows.
    QMainWindow other;
    other.setMenuBar(platform::MenuModel::Shared().BuildMenuBar(&other));
    QMenu *otherEdit = other.menuBar()->actions().first()->menu();
    emit otherEdit->aboutToShow();
    EXPECT_EQ(CheckBoxes(otherEdit), QStringList());
    emit otherEdit->aboutToHide();

    // Opening again must take the box away, not only the mark: an action left checkable but
    // unchecked would be listed as ShowRules- here.
    rulesShown = false;
    emit edit->aboutToShow();
    EXPECT_EQ(CheckBoxes(edit), QStringList());
    emit edit->aboutToHide();
}

TEST_F(MenuDispatcherTest, TextFieldsFallBackOnTheirOwnEditing)
{
    auto *field = new QLineEdit(panel);
    field->setText(QStringLiteral("abc"));
    field->show();
    field->setFocus();
    ASSERT_TRUE(waitUntil([field] { return field->hasFocus(); }));
    // No handler is registered for EditCopy in this test, so only the focused field can answer.
    // Copying needs a selection: without one QLineEdit leaves the clipboard as it was.
    field->selectAll();
    EXPECT_TRUE(Menus::Choose(QStringLiteral("EditCopy"), &window));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("abc"));
}

} // namespace
