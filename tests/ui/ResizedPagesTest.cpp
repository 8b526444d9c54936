// A page kept while another shows hears of the window's resizes only when it shows again: its panes
// and what they hold come back exactly where the window's size puts them, however it was resized
// meanwhile.
#include <QApplication>
#include <QHash>
#include <QTest>
#include <gtest/gtest.h>

#include "EditorWindowTesting.h"
#include "PostedCalls.h"
#include "TestShow.h"
#include "controls/SuperCheckbox.h"
#include "controls/SuperPushButton.h"
#include "controls/SuperTextArea.h"
#include "controls/SuperTextField.h"
#include "editors/macros/MacroPropertiesPanel.h"
#include "editors/macros/MacrosEditorPanel.h"
#include "model/MacroResource.h"
#include "panels/QVResourceListBox.h"
#include "panels/ScrollContainer.h"
#include "platform/Canvas.h"

namespace {

using namespace EditorWindowTesting;

// The second size is larger in both directions, so going from one to the other changes both the
// width and the height the panes have to follow.
const QSize kDefaultSize(800, 600);
const QSize kEnlarged(1400, 1000);

class ResizedPagesTest : public testing::Test {
protected:
    void SetUp() override { ScriptedUi::Instance().Reset(); }
    // Windows are closed while the scripted dialogs are still in place, and the script is reset
    // only afterwards. The ScriptedUi instance is shared by the tests, so what closing leaves in
    // it must not reach the next one.
    void TearDown() override
    {
        ScriptedUi::Instance().CloseWindows([] { CloseEditorWindows(); });
        ScriptedUi::Instance().Reset();
    }

    // Where a control is in the page, so that a scrolled or moved pane counts too.
    static QRect InPage(QWidget *page, QWidget *control)
    {
        // geometry() would be relative to the direct parent and stay equal when a whole pane
        // shifts. mapTo adds up the offsets of the parents between control and page, so a shifted
        // pane shows in each control it holds.
        return QRect(control->mapTo(page, QPoint(0, 0)), control->size());
    }

    // Every control shown in the page's scrolling areas, named by its place among its parents.
    static QHash<QString, QRect> ScrolledLayout(QWidget *page)
    {
        QHash<QString, QRect> layout;
        // isVisibleTo(page) asks whether a control would show if the page did, so a control hidden
        // by itself or inside a hidden parent is left out.
        for (ScrollContainer *view : page->findChildren<ScrollContainer *>()) {
            QWidget *canvas = view->ScrollCanvas();
            for (QWidget *control : canvas->findChildren<QWidget *>()) {
                if (!control->isVisibleTo(page))
                    continue;
                QString name;
                // The name is built from the control outwards, each parent put in front: the third
                // child of a pane that is the canvas's first child ends as "Pane#@0/Field#@2/".
                // The index tells apart siblings of one class without object names. It follows the
                // order of children(), so a sibling inserted or raised between two looks changes
                // the name, and Moved reports it as gone and new.
                for (QWidget *w = control; w != canvas; w = w->parentWidget())
                    name = QStringLiteral("%1#%2@%3/")
                               .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName())
                               .arg(w->parentWidget()->children().indexOf(w)) +
                           name;
                layout.insert(name, InPage(page, control));
            }
        }
        return layout;
    }

    // The controls placed otherwise than before, or shown or gone since.
    static QStringList Moved(const QHash<QString, QRect> &now, const QHash<QString, QRect> &before)
    {
        QStringList moved;
        const auto text = [](const QRect &r) {
            return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
        };
        // This pass finds what is gone or has another rectangle, and the second finds what is only
        // in the later layout. An empty result therefore means that both layouts hold the same
        // controls at the same places.
        for (auto it = before.cbegin(); it != before.cend(); ++it) {
            if (!now.contains(it.key()))
                moved << it.key() + QStringLiteral(" gone");
            else if (now.value(it.key()) != it.value())
                moved << it.key() + u' ' + text(now.value(it.key())) + QStringLiteral(", was ") + text(it.value());
        }
        for (auto it = now.cbegin(); it != now.cend(); ++it)
            if (!before.contains(it.key()))
                moved << it.key() + QStringLiteral(" new");
        // QHash has no fixed order, so sorting keeps the failure text the same from run to run.
        moved.sort();
        return moved;
    }

    // The panes fill their area's width and are not squeezed away.
    static void ExpectPanesFilled(QWidget *page)
    {
        // Looks only at direct children of the canvas, which are the panes; controls deeper down
        // have widths of their own. This holds without a remembered layout, so it also catches
        // panes that were wrong before and after alike.
        for (ScrollContainer *view : page->findChildren<ScrollContainer *>()) {
            if (!view->isVisibleTo(page))
                continue;
            for (QWidget *pane : view->ScrollCanvas()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
                if (!pane->isVisibleTo(page))
                    continue;
                EXPECT_EQ(pane->width(), view->ScrollCanvas()->width()) << pane->metaObject()->className();
                EXPECT_GT(pane->height(), 0) << pane->metaObject()->className();
            }
        }
    }

    // Both kinds of pending work must be over before a layout is measured or a page is left. The
    // second wait is skipped when the first fails, so callers assert the result.
    static bool Settled() { return OfflineSettled() && PostedCallsDone(); }
};

// Uses the model's own writer, so the file put into the project has the form the program itself
// stores.
QByteArray MacroRecord(int64_t number, const QString &name, const QString &script)
{
    MacroResource macro(number);
    macro.name = name;
    macro.action = script;
    return macro.StringValue();
}

TEST_F(ResizedPagesTest, TheMacroPaneTakesTypingAfterTheWindowShrankWhileGroupsShowed)
{
    Project project;
    project.Write("macros/1.macro", MacroRecord(1, "House", "GO 1"));
    EditorWindow *window = OpenWindow(project.device, project.ShowPath());
    // The size is set before the page is first opened, so the rectangle taken below is that of a
    // page which has seen no resize while hidden.
    ASSERT_TRUE(ResizeContent(window, kDefaultSize));
    ASSERT_TRUE(ClickItem(window, "Macros", "RESOURCES"));
    auto *page = qobject_cast<MacrosEditorPanel *>(CurrentPage(window));
    ASSERT_TRUE(page);
    QVResourceListBox *list = page->ObjectList;
    // The count is tested first, as there is no row 0 to look at until the listing has arrived.
    ASSERT_TRUE(waitUntil([&] { return list->ListCount() == 1 && !list->rowData(0)->loading; }));
    // The heading takes up the top of the viewport, so the first row starts below it. With a
    // heading of 20 and rows of 18 the click falls at y = 29, the middle of row 0.
    const QPoint row(list->ColumnLeft(2) + 5, list->HeadingHeight() + list->DefaultRowHeight() / 2);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row);
    MacroPropertiesPanel *pane = page->propertiesPanel;
    // The pane is filled some time after the click, so the name from the record tells that the
    // macro has reached the fields.
    ASSERT_TRUE(waitUntil([&] { return pane->NameField->Text() == "House"; }));
    ASSERT_TRUE(Settled());
    const QRect script = InPage(page, pane->ActionField);

    ASSERT_TRUE(ResizeContent(window, kEnlarged));
    // Taken while the page is on show, as the measure for the second enlargement at the end.
    const QRect scriptEnlarged = InPage(page, pane->ActionField);
    ASSERT_TRUE(ClickItem(window, "Groups", "RESOURCES"));
    ASSERT_TRUE(Settled());
    ASSERT_TRUE(ResizeContent(window, kDefaultSize));
    ASSERT_TRUE(ClickItem(window, "Macros", "RESOURCES"));
    // The same object must come back. A page built anew would have the right layout without having
    // missed a resize.
    ASSERT_EQ(CurrentPage(window), page);
    ASSERT_TRUE(Settled());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row);
    ASSERT_TRUE(Settled());

    EXPECT_EQ(pane->width(), page->ScrollView->ScrollCanvas()->width());
    EXPECT_GE(pane->height(), MacroPropertiesPanel::kDesignHeight);
    EXPECT_EQ(InPage(page, pane->ActionField), script);
    // A click in the middle of the Script area lands there, and what is typed is in the macro.
    const QPoint middle = pane->ActionField->mapTo(window, pane->ActionField->rect().center());
    // childAt gives the deepest visible widget at the point, so a control lying over the Script
    // area would be found here. A child of the field counts as a hit too, since a text area can
    // take its clicks in an inner widget.
    QWidget *hit = window->childAt(middle);
    ASSERT_TRUE(hit);
    EXPECT_TRUE(hit == pane->ActionField || pane->ActionField->isAncestorOf(hit)) << hit->metaObject()->className();
    QTest::mouseClick(hit, Qt::LeftButton, {}, hit->mapFrom(window, middle));
    // The click may leave the caret anywhere in the text. Ctrl+End moves it behind "GO 1", so that
    // typing " ALL" gives "GO 1 ALL".
    QTest::keyClick(pane->ActionField, Qt::Key_End, Qt::ControlModifier);
    // The keys go to whichever widget has the focus, not to the field by name, so the text arrives
    // only if the click gave the field the focus.
    QTest::keyClicks(QApplication::focusWidget(), " ALL");
    EXPECT_EQ(pane->ActionField->Text(), "GO 1 ALL");
    EXPECT_TRUE(page->touched());

    // Enlarged again, the Script area stretches as before and ends above the controls below it.
    ASSERT_TRUE(ResizeContent(window, kEnlarged));
    EXPECT_EQ(InPage(page, pane->ActionField), scriptEnlarged);
    EXPECT_LE(pane->ActionField->geometry().bottom(), pane->ShowInLCDCheckbox->geometry().top());
    EXPECT_LE(pane->ActionField->geometry().bottom(), pane->TestButton->geometry().top());
    // At the larger size the pane follows the height of the view: a view 900 high gives a pane of
    // 884.
    EXPECT_EQ(pane->height(), page->ScrollView->height() - 16);
}

// Every page kept while another shows whose panes lie in a scrolling area: shown, enlarged, left for
// another page, shrunk, shown again and enlarged again, each control is where it was at that size.
TEST_F(ResizedPagesTest, PanesComeBackWhereTheyWereAfterResizesWhileHidden)
{
    Project project;
    QString error;
    ASSERT_TRUE(TestShow::Write(project.dir.path(), &error)) << error.toStdString();
    EditorWindow *window = OpenWindow(project.device, project.ShowPath());
    struct Case {
        const char *item;
        const char *parent;
    };
    const Case cases[] = {
        {"Cues", "RESOURCES"},       {"Groups", "RESOURCES"}, {"Macros", "RESOURCES"},
        {"Stations", "TRIGGERS"},    {"Timers", "TRIGGERS"},  {"Timecode", "TRIGGERS"},
        {"Global Rules", "TRIGGERS"}, {"DMX", "TRIGGERS"},
    };
    // One window serves all the cases. Each ends enlarged, so the next has to set the default size
    // before it opens its page.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.item);
        ASSERT_TRUE(ResizeContent(window, kDefaultSize));
        ASSERT_TRUE(ClickItem(window, c.item, c.parent));
        QWidget *page = CurrentPage(window);
        ASSERT_TRUE(page);
        ASSERT_TRUE(Settled());
        const QHash<QString, QRect> small = ScrolledLayout(page);
        // With no controls found the comparisons below would pass without checking anything.
        ASSERT_FALSE(small.isEmpty());
        ASSERT_TRUE(ResizeContent(window, kEnlarged));
        ASSERT_TRUE(Settled());
        const QHash<QString, QRect> large = ScrolledLayout(page);

        // Notes is none of the pages in the table, so going there hides the page under test in
        // every case.
        ASSERT_TRUE(ClickItem(window, "Notes", "SETTINGS"));
        ASSERT_TRUE(Settled());
        // The shrink happens while the page is hidden, so it can take effect on the panes only
        // when the page is opened again.
        ASSERT_TRUE(ResizeContent(window, kDefaultSize));
        ASSERT_TRUE(ClickItem(window, c.item, c.parent));
        ASSERT_EQ(CurrentPage(window), page);
        ASSERT_TRUE(Settled());
        ExpectPanesFilled(page);
        // Comparing with an empty list, rather than testing a flag, makes a failure print each
        // control with its old and new rectangle.
        EXPECT_EQ(Moved(ScrolledLayout(page), small), QStringList());
        ASSERT_TRUE(ResizeContent(window, kEnlarged));
        ASSERT_TRUE(Settled());
        ExpectPanesFilled(page);
        EXPECT_EQ(Moved(ScrolledLayout(page), large), QStringList());
    }
}

} // namespace
