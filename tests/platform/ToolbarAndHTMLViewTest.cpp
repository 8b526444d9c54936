/*
 * Checks the toolbar through real windows and mouse clicks, and the web view through direct calls
 * to its page. The toolbar tests build items with Button, put them into a ToolbarWindow and
 * compare the toolbar's own list with the actions Qt shows. The web view tests set the view's
 * handlers, or queue answers in the shared ScriptedUi, and then call the page as the web engine
 * would. In the dialog test the order matters, since answers are taken in the order they were
 * queued.
 */
#include <QMainWindow>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include "ScriptedUi.h"
#include "platform/HTMLView.h"
#include "platform/Toolbar.h"

using platform::ToolItem;

namespace {

// Makes an item whose help tag follows from its caption: "First" gives "First help", which a test
// later reads back as the tool tip. The item is returned unowned, for the caller to hand to a
// toolbar.
ToolItem *Button(const QString &name, const QString &caption, ToolItem::Style style = ToolItem::Style::PushButton)
{
    auto *item = new ToolItem(name, style);
    item->setCaption(caption);
    item->setHelpTag(caption + " help");
    return item;
}

struct ToolbarWindow {
    QMainWindow window;
    // Made without a parent; addToolBar in the constructor hands it to the window, which then
    // deletes it.
    platform::Toolbar *toolbar = new platform::Toolbar;
    ToolbarWindow()
    {
        window.addToolBar(toolbar);
        window.resize(600, 200);
    }
    QToolButton *ButtonOf(ToolItem *item)
    {
        // Null when the item has no widget in the toolbar or when that widget is not a tool
        // button.
        return qobject_cast<QToolButton *>(toolbar->widgetForAction(item->action()));
    }
};

TEST(Toolbar, ItemsKeepTheirOrderAndSettings)
{
    ToolbarWindow w;
    w.toolbar->Append(Button("One", "First"));
    w.toolbar->Append(new ToolItem("Space", ToolItem::Style::FlexibleSpace));
    w.toolbar->Append(Button("Three", "Third"));
    // Inserting at 1 puts the item before the one now there: One, Space, Three becomes One, Two,
    // Space, Three.
    w.toolbar->Insert(1, Button("Two", "Second"));
    ASSERT_EQ(w.toolbar->Count(), 4);
    QStringList names;
    for (int i = 0; i < w.toolbar->Count(); ++i)
        names << w.toolbar->Item(i)->name();
    EXPECT_EQ(names, QStringList({"One", "Two", "Space", "Three"}));
    EXPECT_EQ(w.toolbar->actions().size(), 4);
    // The toolbar's list and Qt's actions must keep the same order, or a click would stand for
    // another item.
    EXPECT_EQ(w.toolbar->actions()[1], w.toolbar->Item(1)->action());
    // With four items the last index is 3. One past either end gives null.
    EXPECT_EQ(w.toolbar->Item(4), nullptr);
    EXPECT_EQ(w.toolbar->Item(-1), nullptr);
    EXPECT_EQ(w.toolbar->ItemNamed("Three")->action()->text(), "Third");
    EXPECT_EQ(w.toolbar->ItemNamed("Three")->action()->toolTip(), "Third help");
    // The later items move down by one, and the action goes along with its item.
    w.toolbar->Remove(0);
    EXPECT_EQ(w.toolbar->Item(0)->name(), "Two");
    EXPECT_EQ(w.toolbar->actions().size(), 3);
}

TEST(Toolbar, AClickOnAnEnabledButtonRaisesActionWithItsItem)
{
    ToolbarWindow w;
    ToolItem *open = Button("OpenItem", "Open");
    ToolItem *off = Button("OffItem", "Off");
    w.toolbar->Append(open);
    w.toolbar->Append(off);
    off->setEnabled(false);
    QSignalSpy actions(w.toolbar, &platform::Toolbar::Action);
    w.window.show();
    QTest::mouseClick(w.ButtonOf(open), Qt::LeftButton);
    QTest::mouseClick(w.ButtonOf(off), Qt::LeftButton);
    // Both buttons were clicked, so a count of one shows that the disabled one raised nothing.
    ASSERT_EQ(actions.size(), 1);
    EXPECT_EQ(actions[0][0].value<ToolItem *>(), open);
    EXPECT_FALSE(w.ButtonOf(off)->isEnabled());
}

TEST(Toolbar, AToggleKeepsThePushedStateItsHostGives)
{
    ToolbarWindow w;
    ToolItem *toggle = Button("Pane", "Pane", ToolItem::Style::ToggleButton);
    w.toolbar->Append(toggle);
    toggle->setPushed(true);
    w.window.show();
    // The user's click would un-push it; the host decides, and here it leaves it as it was.
    QTest::mouseClick(w.ButtonOf(toggle), Qt::LeftButton);
    EXPECT_TRUE(toggle->pushed());
    // Qt flips a checkable action on a click by itself, so the item's state and the action's are
    // checked separately: they must agree again afterwards.
    EXPECT_TRUE(toggle->action()->isChecked());
    toggle->setPushed(false);
    EXPECT_FALSE(toggle->action()->isChecked());
}

TEST(Toolbar, OpenIsRaisedOnceWhenFirstShown)
{
    ToolbarWindow w;
    // Watching starts before the window is shown, as a later spy would miss the one signal.
    QSignalSpy opens(w.toolbar, &platform::Toolbar::Open);
    EXPECT_EQ(opens.size(), 0);
    w.window.show();
    w.window.hide();
    w.window.show();
    EXPECT_EQ(opens.size(), 1);
}

TEST(HTMLView, NavigationsAndNewWindowsGoThroughTheViewsEvents)
{
    platform::HTMLView view;
    // Without handlers every navigation passes and no window opens.
    EXPECT_TRUE(view.htmlPage()->AcceptNavigation(QUrl("https://example.invalid/")));
    EXPECT_EQ(view.htmlPage()->NewWindowPage(), nullptr);

    QStringList asked;
    // The handler's answer is the reverse of the page's: true cancels the load. An address ending
    // in page.html gives false here, so AcceptNavigation returns true.
    view.CancelLoad = [&](const QString &url) {
        asked << url;
        return !url.endsWith("page.html");
    };
    // The handler names a view, and the page that opens is that view's own.
    view.NewWindow = [&] { return &view; };
    EXPECT_TRUE(view.htmlPage()->AcceptNavigation(QUrl("file:///pages/page.html")));
    EXPECT_FALSE(view.htmlPage()->AcceptNavigation(QUrl("https://example.invalid/other")));
    EXPECT_EQ(asked, QStringList({"file:///pages/page.html", "https://example.invalid/other"}));
    EXPECT_EQ(view.htmlPage()->NewWindowPage(), view.page());
}

// The page's own dialogs, reached as the web engine reaches them.
class PageWithDialogs : public platform::HTMLPage {
public:
    using HTMLPage::HTMLPage;
    using HTMLPage::chooseFiles;
    using HTMLPage::javaScriptAlert;
    using HTMLPage::javaScriptConfirm;
};

// A page's alert, confirm and file choosers are the program's own messages and choosers, over its
// view: they wait as the program's do, and a test answers them as it answers those.
TEST(HTMLView, APagesAlertsConfirmsAndChoosersAreTheProgramsOwn)
{
    ScriptedUi &ui = ScriptedUi::Instance();
    platform::HTMLView view;
    PageWithDialogs page(&view);
    // The page's text as it is: the message shows it as plain text.
    const QStringList texts = {"Saved <all> cues", "Rock & Roll", "<b>Main</b>", "\"Main\" & 'Intro'"};
    for (const QString &text : texts)
        page.javaScriptAlert(QUrl(), text);
    ASSERT_EQ(ui.messages.size(), texts.size());
    for (qsizetype i = 0; i < texts.size(); ++i)
        EXPECT_EQ(ui.messages[i].message, texts[i]);
    EXPECT_EQ(ui.messageWindows[0], &view);
    // Emptied so that the indexes below count from the confirms: messages[1] is the second of
    // them.
    ui.messages.clear();
    ui.messageWindows.clear();

    // Taken in order: the first confirm gets Action and returns true, the second gets Cancel and
    // returns false.
    ui.messageAnswers << platform::MessageAnswer::Action << platform::MessageAnswer::Cancel;
    EXPECT_TRUE(page.javaScriptConfirm(QUrl(), QStringLiteral("Delete the stack?")));
    EXPECT_FALSE(page.javaScriptConfirm(QUrl(), QStringLiteral("Delete the stack?")));
    EXPECT_EQ(ui.messages[1].cancelText, "Cancel");
    EXPECT_EQ(ui.messages[1].message, "Delete the stack?");

    // Two answers for three choosers: a file, then a folder, and the third finds the queue empty,
    // which counts as cancelled and gives an empty list.
    ui.fileAnswers << QStringLiteral("/shows/cues.txt") << QStringLiteral("/shows");
    EXPECT_EQ(page.chooseFiles(QWebEnginePage::FileSelectOpen, {}, {}), QStringList({"/shows/cues.txt"}));
    EXPECT_EQ(page.chooseFiles(QWebEnginePage::FileSelectUploadFolder, {}, {}), QStringList({"/shows"}));
    EXPECT_EQ(page.chooseFiles(QWebEnginePage::FileSelectOpen, {}, {}), QStringList()) << "cancelled";
    // The cancelled chooser was shown too, so it counts among the two.
    EXPECT_EQ(ui.CountOf(QStringLiteral("open")), 2);
    EXPECT_EQ(ui.CountOf(QStringLiteral("folder")), 1);
}

} // namespace
