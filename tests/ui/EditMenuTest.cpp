// The editor window's Edit menu on every page: Undo, Cut, Copy and Clear are offered only where they
// would act, and where offered they act.
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "EditorWindowTesting.h"
#include "TestShow.h"
#include "UiTesting.h"
#include "UserChoices.h"
#include "controls/NQSourceList.h"
#include "controls/SuperListBox.h"
#include "panels/EditorPanelView.h"

namespace {

using namespace EditorWindowTesting;

const QStringList kItems = {"Undo", "Cut", "Copy", "Clear"};

class EditMenuTest : public testing::Test {
protected:
    void SetUp() override
    {
        ScriptedUi::Instance().Reset();
        QString error;
        ASSERT_TRUE(TestShow::Write(folder.path() + "/Demo", &error)) << error.toStdString();
        DeviceIdentity identity;
        identity.localFile = QDir(folder.path() + "/Demo");
        identity.online = false;
        identity.serialNumber = "PROJECT";
        device = Brevant::MakeShared(identity);
        window = OpenWindow(device, folder.path() + "/Demo/");
        window->activateWindow();
        ASSERT_TRUE(waitUntil([&] { return QApplication::activeWindow() == window; }));
        ASSERT_TRUE(waitUntil([&] { return Children(window, "Cues") == TestShow::kCueStacks; }));
    }
    void TearDown() override
    {
        CloseEditorWindows();
        UiTesting::CloseAllWindows();
        ScriptedUi::Instance().Reset();
    }

    // The navigation item chosen with a click.
    void Show(const QString &name, const QString &parent)
    {
        NQSourceList *list = window->SourceList();
        const NQSourceListItem::Ptr item = Item(window, name, parent);
        ASSERT_TRUE(item) << parent.toStdString() << "/" << name.toStdString();
        const int row = int(list->RowNumberOfItem(item));
        if (row < list->ScrollPosition() || row >= list->ScrollPosition() + list->VisibleRowCount())
            list->SetScrollPosition(row);
        const int y = (row - list->ScrollPosition()) * list->DefaultRowHeight() + list->DefaultRowHeight() / 2;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(list->viewport()->width() / 2, y));
        // Presets shows its one zone's page a moment later.
        ASSERT_TRUE(waitUntil([&] { return CurrentPage(window) != nullptr; }));
        ASSERT_TRUE(OfflineSettled());
    }

    QAction *EditAction(const QString &text)
    {
        QMenu *menu = EditMenu();
        for (QAction *action : menu->actions())
            if (action->text().remove('&').trimmed() == text)
                return action;
        ADD_FAILURE() << "no " << text.toStdString();
        return nullptr;
    }
    QMenu *EditMenu()
    {
        for (QAction *title : window->menuBar()->actions())
            if (title->text().remove('&') == "Edit")
                return title->menu();
        return nullptr;
    }
    QAction *EditTitle()
    {
        return EditMenu()->menuAction();
    }

    // Which of Undo, Cut, Copy and Clear the Edit menu offers, read from the opened menu.
    QStringList Offered()
    {
        QStringList offered;
        UserChoices::OpenMenuBarMenu(window->menuBar(), EditTitle());
        if (testing::Test::HasFatalFailure())
            return offered;
        for (const QString &item : kItems)
            if (QAction *action = EditAction(item); action && action->isEnabled())
                offered << item;
        UserChoices::CloseMenu(EditMenu());
        // Back to the control, as a click on it would bring the user.
        FocusOn(mFocus);
        return offered;
    }

    // The item chosen from the opened Edit menu with a click.
    void Choose(const QString &item)
    {
        ASSERT_NO_FATAL_FAILURE(UserChoices::OpenMenuBarMenu(window->menuBar(), EditTitle()));
        QMenu *menu = EditMenu();
        QAction *action = EditAction(item);
        ASSERT_TRUE(action && action->isEnabled()) << item.toStdString();
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
        ASSERT_TRUE(waitUntil([menu] { return !menu->isVisible(); }));
    }

    // The control the Edit menu is to act on, given the keyboard.
    void FocusOn(QWidget *control)
    {
        mFocus = control;
        window->activateWindow();
        control->setFocus(Qt::MouseFocusReason);
        EXPECT_TRUE(waitUntil([&] { return control->hasFocus(); }));
    }

    // The page's record list: its largest list in view.
    SuperListBox *RecordList()
    {
        SuperListBox *largest = nullptr;
        for (SuperListBox *list : CurrentPage(window)->findChildren<SuperListBox *>()) {
            if (!list->isVisible())
                continue;
            if (!largest || list->width() * list->height() > largest->width() * largest->height())
                largest = list;
        }
        return largest;
    }

    // The page's first text control in view that holds text the user may change.
    QWidget *TextControl()
    {
        for (QWidget *widget : CurrentPage(window)->findChildren<QWidget *>()) {
            if (!widget->isVisible() || !widget->isEnabled())
                continue;
            if (auto *line = qobject_cast<QLineEdit *>(widget); line && !line->isReadOnly() && !line->text().isEmpty())
                return line;
            if (auto *area = qobject_cast<QPlainTextEdit *>(widget);
                area && !area->isReadOnly() && !area->toPlainText().isEmpty())
                return area;
        }
        return nullptr;
    }
    static QString TextOf(QWidget *control)
    {
        if (auto *line = qobject_cast<QLineEdit *>(control))
            return line->text();
        return qobject_cast<QPlainTextEdit *>(control)->toPlainText();
    }

    static bool ClipboardHolds()
    {
        const QMimeData *data = QApplication::clipboard()->mimeData();
        return data && !data->formats().isEmpty();
    }

    QTemporaryDir folder;
    QWidget *mFocus = nullptr;
    std::shared_ptr<Brevant> device;
    EditorWindow *window = nullptr;
};

struct Page {
    const char *parent;
    const char *item;
    // With a record selected in the page's list: what the menu offers. Empty: a page of settings,
    // whose text is selected instead.
    QStringList withRecord;
    bool listsARecord = true; // the test show holds a record for the page's list
};

// Every page of an offline show. The lists of show objects copy and cut them; the lists of zones,
// of the card's files and of variables have nothing to put on the clipboard.
const Page kPages[] = {
    {"Cues", "Main", {"Cut", "Copy"}},
    {"RESOURCES", "Groups", {"Cut", "Copy"}},
    {"RESOURCES", "Zones", {}},
    {"RESOURCES", "Presets", {}, false},
    {"RESOURCES", "Macros", {"Cut", "Copy"}},
    {"RESOURCES", "Sounds", {}},
    {"RESOURCES", "Web Pages", {}},
    {"RESOURCES", "Variables", {}},
    {"TRIGGERS", "Stations", {}}, // its first row, the controller's own station, is no object to copy
    {"TRIGGERS", "Timers", {"Cut", "Copy"}},
    {"TRIGGERS", "Timecode", {"Cut", "Copy"}},
    {"TRIGGERS", "Global Rules", {"Cut", "Copy"}},
    {"TRIGGERS", "DMX", {"Cut", "Copy"}},
    {"SETTINGS", "Hardware", {}, false}, // its list offers models to choose, not records
    {"SETTINGS", "General", {}},
    {"SETTINGS", "DMX", {}},
    {"SETTINGS", "LCD Display", {}},
    {"SETTINGS", "Location", {}},
    {"SETTINGS", "Notes", {}},
};

TEST_F(EditMenuTest, EachItemIsOfferedOnlyWhereItActs)
{
    for (const Page &page : kPages) {
        SCOPED_TRACE(std::string(page.parent) + "/" + page.item);
        ASSERT_NO_FATAL_FAILURE(Show(page.item, page.parent));
        SuperListBox *list = RecordList();
        if (list) {
            // The list has the focus and nothing is selected: nothing to cut, copy, clear or undo.
            FocusOn(list);
            list->setSelectedRow(-1);
            EXPECT_EQ(Offered(), QStringList());
            if (!page.listsARecord)
                continue;

            int row = 0;
            while (row < list->ListCount() && list->Cell(row, 0).startsWith('-'))
                ++row;
            ASSERT_LT(row, list->ListCount()) << "the page lists a record";
            UserChoices::ClickListRow(list, row, 40);
            ASSERT_TRUE(OfflineSettled());
            ASSERT_EQ(list->SelCount(), 1);
            const QStringList offered = Offered();
            EXPECT_EQ(offered, page.withRecord);
            // What is offered acts: the record goes to the clipboard.
            for (const QString &item : {QString("Copy"), QString("Cut")}) {
                if (!offered.contains(item))
                    continue;
                QApplication::clipboard()->clear();
                ASSERT_TRUE(waitUntil([] { return !ClipboardHolds(); }));
                ASSERT_NO_FATAL_FAILURE(Choose(item));
                ASSERT_TRUE(OfflineSettled());
                EXPECT_TRUE(ClipboardHolds()) << item.toStdString();
            }
            continue;
        }
        // A page of settings: one of its texts, the cursor at its end, has nothing selected and
        // nothing typed.
        QWidget *text = TextControl();
        ASSERT_TRUE(text) << "the page has a text to edit";
        FocusOn(text);
        QTest::keyClick(text, Qt::Key_End);
        const QString before = TextOf(text);
        EXPECT_EQ(Offered(), QStringList());
        // All of it selected: Copy takes it, Clear takes it away, and Undo, where offered, puts it back.
        ASSERT_NO_FATAL_FAILURE(Choose("Select All"));
        EXPECT_EQ(Offered(), QStringList({"Cut", "Copy", "Clear"}));
        ASSERT_NO_FATAL_FAILURE(Choose("Copy"));
        EXPECT_EQ(QApplication::clipboard()->text(), before);
        ASSERT_NO_FATAL_FAILURE(Choose("Clear"));
        EXPECT_NE(TextOf(text), before);
        if (Offered().contains("Undo")) {
            ASSERT_NO_FATAL_FAILURE(Choose("Undo"));
            EXPECT_EQ(TextOf(text), before);
        }
    }
}

} // namespace
