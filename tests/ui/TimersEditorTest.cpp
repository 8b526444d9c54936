// The Timers page in an editor window: the list of the show's timer files, reading them, the rows
// and run marks, storing on a device's card and in a project folder, and duplicating.
#include <QApplication>
#include <QLabel>
#include <QFile>
#include <QPointer>
#include <QTest>
#include <functional>
#include <optional>
#include <gtest/gtest.h>

#include "EditorWindowTesting.h"
#include "FakeDevice.h"
#include "NumberedPageTesting.h"
#include "RecordBytes.h"
#include "UiTesting.h"
#include "UserChoices.h"
#include "controls/ListControlFillerBar.h"
#include "controls/SmartSplitter.h"
#include "controls/QVScriptButton.h"
#include "controls/QVScriptWindow.h"
#include "controls/SuperPopupMenu.h"
#include "controls/SuperPushButton.h"
#include "controls/SuperTextArea.h"
#include "controls/SuperSpriteButton.h"
#include "controls/SuperTextField.h"
#include "core/PreferencesModule.h"
#include "editors/timers/TimerPanelDate.h"
#include "editors/timers/TimerPanelHeader.h"
#include "editors/timers/TimerPanelTime.h"
#include "editors/timers/TimersEditorPanel.h"
#include "model/TimerResource.h"
#include "panels/DuplicateWindow.h"
#include "panels/ScrollContainer.h"

namespace {

using namespace EditorWindowTesting;
using NumberedPageTesting::RecordIn;
using UiTesting::TheApp;

QByteArray TimersPageRecord(int64_t number, const QString &name, const QString &action = "GO 1")
{
    TimerResource timer;
    timer.resID = number;
    timer.name = name;
    timer.time = 8 * 3600;
    timer.activateAction = action;
    return timer.StringValue();
}

class TimersEditorTest : public NumberedPageTesting::NumberedPageTest<TimersEditorPanel> {
protected:
    TimersEditorTest() : NumberedPageTest("timers", "timer") {}
    QByteArray CardRecord(int64_t number, const QString &name) const override { return TimersPageRecord(number, name); }

    static TimersEditorPanel *ShowTimers(EditorWindow *window) { return ShowPage(window, "Timers", "TRIGGERS"); }

    // Clicks the timer's row and waits for the panes to hold its timer, read (the timer panes have no
    // number field to wait on).
    static bool Select(TimersEditorPanel *page, int64_t number)
    {
        return SelectHeld(page, number, [page] { return page->mTimer; });
    }

    // What the user types into the panes of the shown timer; what is left out is not touched.
    struct Typed {
        std::optional<QString> name = std::nullopt;
        std::optional<int64_t> number = std::nullopt;
        // A row of the time pane's first menu ("Sunrise").
        std::optional<QString> onTime = std::nullopt;
        std::optional<QString> action = std::nullopt;
    };
    static void Edit(TimersEditorPanel *page, const Typed &typed)
    {
        ASSERT_TRUE(page->mTimer);
        if (typed.name)
            Retype(page->panelHeader->NameField, *typed.name);
        if (typed.number)
            Retype(page->panelHeader->NumberField, QString::number(*typed.number));
        if (typed.onTime) {
            SuperPopupMenu *menu = page->panelTime->Time1Menu;
            int row = 0;
            while (row < menu->ListCount() && menu->RowText(row) != *typed.onTime)
                ++row;
            UserChoices::ChooseMenuIndex(menu, row);
        }
        if (typed.action) {
            QVScriptButton *button = page->panelTime->Time1Action;
            QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, 10));
            ASSERT_TRUE(button->ScriptWindow());
            button->ScriptWindow()->ScriptTextArea()->SetText(*typed.action);
            QTest::mouseClick(button->ScriptWindow()->OKButton(), Qt::LeftButton);
        }
    }

    QByteArray Card(int64_t number) const { return server.ReadFile(CardPath(number)); }
    bool OnCard(int64_t number) const { return server.Exists(CardPath(number)); }
};

TEST_F(TimersEditorTest, TheTimerFilesAreListedInNumberOrderAndReadOneAtATime)
{
    // The reads of timer files under way at once, at most.
    int peak = 0;
    QObject::connect(&fake, &FakeDevice::RequestReceived, &fake, [&] {
        int now = 0;
        for (auto it = fake.inFlight.cbegin(); it != fake.inFlight.cend(); ++it)
            if (it.key().contains("/timers/") && !it.key().endsWith("/timers/"))
                now += it.value();
        peak = std::max(peak, now);
    });
    EditorWindow *window = OpenOnDevice();
    ASSERT_TRUE(window);
    server.WriteFile("shows/Demo/timers/7.TIMER", TimersPageRecord(7, "Loud"));
    server.WriteFile("shows/Demo/timers/8.timer.bak", TimersPageRecord(8, "Old"));
    server.WriteFile("shows/Demo/timers/readme", "x");
    TimersEditorPanel *page = ShowTimers(window);
    ASSERT_TRUE(page);
    ASSERT_TRUE(waitUntil([&] { return AllRead(page, 4); }, 10000));

    QStringList numbers;
    for (int row = 0; row < page->ObjectList->ListCount(); ++row)
        numbers << page->ObjectList->Cell(row, 1);
    EXPECT_EQ(numbers, QStringList({"00000005/-1", "00000007/-1", "00000040/-1", "00000300/-1"}));
    EXPECT_EQ(page->ObjectList->Cell(Row(page, 5), 2), "Dusk");
    EXPECT_EQ(page->ObjectList->Cell(Row(page, 300), 2), "Office Hours");
    EXPECT_EQ(page->ListCaption->Text(), "4 timers");

    // The reads went in list order, the next asked for only once the last had been answered.
    QList<QByteArray> reads;
    for (const FakeDevice::Request &request : fake.requests)
        if (request.method == "GET" && request.target.contains("/timers/"))
            reads << request.target.mid(request.target.lastIndexOf('/') + 1);
    EXPECT_EQ(reads, QList<QByteArray>({"5.timer", "7.timer", "40.timer", "300.timer"}));
    EXPECT_EQ(peak, 1);
}

TEST_F(TimersEditorTest, AnUnreadableTimerFileIsMarkedAndTheOthersStillRead)
{
    Project project;
    project.Write("timers/11.timer", "not a timer");
    TimersEditorPanel *page = nullptr;
    ASSERT_NO_FATAL_FAILURE(OpensWithAnUnreadableRecord(project, ShowTimers, 4, "Timer", page));

    // Numbers: orange for a file that is no timer, light grey while loading, as set otherwise.
    const QImage listed = ListPicture(page);
    EXPECT_GT(PixelsOf(listed, CellArea(page, Row(page, 11), 1), QColor(0xFF, 0x80, 0x00)), 0);
    EXPECT_EQ(PixelsOf(listed, CellArea(page, Row(page, 1), 1), QColor(0xFF, 0x80, 0x00)), 0);
    EXPECT_EQ(page->ObjectList->Cell(Row(page, 11), 2), "");
    page->ObjectList->rowData(Row(page, 1))->loading = true;
    const QImage loading = ListPicture(page);
    EXPECT_GT(PixelsOf(loading, CellArea(page, Row(page, 1), 1), QColor(0xBB, 0xBB, 0xBB)), 0);
    EXPECT_EQ(PixelsOf(loading, CellArea(page, Row(page, 11), 1), QColor(0xBB, 0xBB, 0xBB)), 0);
    // Still loading: no summary drawn, where a read row has one.
    const QRect idle = CellArea(page, Row(page, 1), 3);
    const QRect read = CellArea(page, Row(page, 3), 3);
    const QColor paper = loading.pixelColor(idle.topLeft());
    EXPECT_EQ(PixelsOf(loading, idle, paper), idle.width() * idle.height());
    EXPECT_LT(PixelsOf(loading, read, paper), read.width() * read.height());
}

TEST_F(TimersEditorTest, TheRunColumnShowsAMarkUnderThePointerAndAPendingNumberInParentheses)
{
    Project project;
    project.Write("timers/5.timer", TimersPageRecord(5, "Five"));
    project.Write("timers/6.timer", TimersPageRecord(6, "Six"));
    EditorWindow *window = OpenWindow(project.device, project.ShowPath());
    TimersEditorPanel *page = ShowTimers(window);
    ASSERT_TRUE(page);
    ASSERT_TRUE(waitUntil([&] { return AllRead(page, 2); }));

    const QImage listed = ListPicture(page);
    const QRect first = CellArea(page, 0, 0);
    EXPECT_EQ(listed.pixelColor(first.left() + 1, first.top() + 1), QColor(0x33, 0x33, 0x33));
    EXPECT_EQ(listed.pixelColor(first.left() + 11, first.top() + 8), QColor(0x44, 0x44, 0x44));
    EXPECT_EQ(listed.pixelColor(first.left() + 4, first.top() + 8), QColor(0x33, 0x33, 0x33));
    // Below the last row the column keeps the list's own background.
    const QRect below = CellArea(page, 2, 0);
    EXPECT_NE(listed.pixelColor(below.left() + 1, below.top() + 1), QColor(0x33, 0x33, 0x33));
    page->ObjectList->hoverRow = 0;
    const QImage hovered = ListPicture(page);
    EXPECT_EQ(hovered.pixelColor(first.left() + 9, first.top() + 8), QColor(0xDD, 0xDD, 0xDD));
    EXPECT_EQ(hovered.pixelColor(first.left() + 4, first.top() + 8), QColor(0x33, 0x33, 0x33));
    page->ObjectList->hoverInButton = true;
    EXPECT_EQ(ListPicture(page).pixelColor(first.left() + 9, first.top() + 8), QColor(0x6E, 0x6E, 0x6E));
    page->ObjectList->hoverInButton = false;
    page->ObjectList->hoverRow = -1;
    // The selected row's run cell stays dark.
    ASSERT_TRUE(Select(page, 6));
    const QRect selected = CellArea(page, Row(page, 6), 0);
    EXPECT_EQ(ListPicture(page).pixelColor(selected.left() + 1, selected.top() + 1), QColor(0x33, 0x33, 0x33));

    // A number typed and not applied: in the cell text, drawn as "(7)".
    const QImage before = ListPicture(page).copy(CellArea(page, Row(page, 6), 1));
    Edit(page, {.number = 7});
    EXPECT_EQ(page->ObjectList->Cell(Row(page, 6), 1), "00000006/7");
    EXPECT_TRUE(page->touched());
    const QImage pending = ListPicture(page).copy(CellArea(page, Row(page, 6), 1));
    EXPECT_NE(pending, before);
    // More ink than the plain number: the parentheses around it.
    const auto ink = [](const QImage &cell) {
        int count = 0;
        for (int y = 0; y < cell.height(); ++y)
            for (int x = 0; x < cell.width(); ++x)
                count += cell.pixelColor(x, y) != cell.pixelColor(0, 0) ? 1 : 0;
        return count;
    };
    page->ObjectList->SetCell(Row(page, 5), 1, "00000007/-1");
    const QImage plain = ListPicture(page).copy(CellArea(page, Row(page, 5), 1));
    page->ObjectList->SetCell(Row(page, 5), 1, "00000005/7");
    EXPECT_GT(ink(ListPicture(page).copy(CellArea(page, Row(page, 5), 1))), ink(plain) + 4);
}

TEST_F(TimersEditorTest, TheRunColumnFollowsTheDeviceAndRunsOnlyForTheActiveShow)
{
    EditorWindow *window = OpenOnDevice();
    ASSERT_TRUE(window);
    TimersEditorPanel *page = ShowTimers(window);
    ASSERT_TRUE(page);
    ASSERT_TRUE(waitUntil([&] { return AllRead(page, 3); }));
    ASSERT_TRUE(page->Columns->LiveVisible());
    QWidget *viewport = page->ObjectList->viewport();
    ScriptedUi &ui = ScriptedUi::Instance();

    // Only the on action of an on/off timer runs, and the selection stays.
    const int evening = Row(page, 40);
    Hover(viewport, CellCentre(page, evening, 0));
    Mouse(viewport, QEvent::MouseButtonPress, CellCentre(page, evening, 0), Qt::LeftButton);
    Mouse(viewport, QEvent::MouseButtonRelease, CellCentre(page, evening, 0), Qt::NoButton);
    ASSERT_TRUE(waitUntil([&] { return Commands("GO+1") == 1; }));
    EXPECT_EQ(page->ObjectList->selectedRow(), -1);
    // Released outside the mark: nothing runs.
    const int office = Row(page, 300);
    Hover(viewport, CellCentre(page, office, 0));
    Mouse(viewport, QEvent::MouseButtonPress, CellCentre(page, office, 0), Qt::LeftButton);
    Mouse(viewport, QEvent::MouseMove, CellCentre(page, office, 2), Qt::LeftButton);
    Mouse(viewport, QEvent::MouseButtonRelease, CellCentre(page, office, 2), Qt::NoButton);
    Hover(viewport, CellCentre(page, evening, 0));
    Mouse(viewport, QEvent::MouseButtonPress, CellCentre(page, evening, 0), Qt::LeftButton);
    Mouse(viewport, QEvent::MouseButtonRelease, CellCentre(page, evening, 0), Qt::NoButton);
    ASSERT_TRUE(waitUntil([&] { return Commands("GO+1") == 2; }));
    EXPECT_EQ(Commands("GO+2"), 0);
    EXPECT_EQ(Commands("RELEASE+1"), 0);

    // The time pane's test of a script: an empty one only asks whether it could be sent.
    EXPECT_TRUE(page->TestScriptHandler(page->panelTime, ""));
    EXPECT_TRUE(page->TestScriptHandler(page->panelTime, "GO 3"));
    ASSERT_TRUE(waitUntil([&] { return Commands("GO+3") == 1; }));

    // A width the user gave the column comes back after it was hidden.
    page->ObjectList->SetColumnWidths("44,72,30%");
    // The device runs another show: the marks go, and a timer of this show does not run.
    QStringList fields(19);
    fields[0] = "QV2-77";
    fields[3] = "Rack";
    fields[7] = "200";
    fields[11] = "shows/Other/";
    ASSERT_TRUE(device->UpdateFromPingResponse(fields, 1));
    ASSERT_TRUE(waitUntil([&] { return !page->Columns->LiveVisible(); }, 8000));
    EXPECT_EQ(page->ObjectList->ColumnWidths(), "0,72,30%");
    EXPECT_EQ(page->Columns->HiddenLiveWidth(), "44");
    const int beeps = ui.beeps;
    page->DoExecuteTimerInRow(office);
    EXPECT_EQ(ui.beeps, beeps + 1);
    page->DoExecuteTimerInRow(99);
    EXPECT_EQ(ui.beeps, beeps + 2);
    EXPECT_FALSE(page->TestScriptHandler(page->panelTime, "GO 3"));
    ASSERT_TRUE(waitUntil([&] { return ui.beeps == beeps + 3; })) << "the device declines it";
    page->Columns->ShowLive(false);
    EXPECT_EQ(page->Columns->HiddenLiveWidth(), "44");
    page->Columns->ShowLive(true);
    EXPECT_EQ(page->ObjectList->ColumnWidths(), "44,72,30%");
    EXPECT_EQ(Commands("GO+2"), 0);
    EXPECT_EQ(Commands("GO+3"), 1);
}

TEST_F(TimersEditorTest, AnActionTheDeviceDidNotRunIsToldOnceOverTheWindow)
{
    EditorWindow *window = OpenOnDevice();
    ASSERT_TRUE(window);
    TimersEditorPanel *page = ShowTimers(window);
    ASSERT_TRUE(page);
    ASSERT_TRUE(waitUntil([&] { return AllRead(page, 3); }));
    ExpectRefusedCommandToldOnce(
        window, [&] { ClickRunMark(page, Row(page, 40)); }, "/exe.cgi?usr=-1&cmd=GO+1",
        "The action of timer 40 could not be run.");
}

TEST_F(TimersEditorTest, StoringOnTheCardReloadsTheTimersOncePerStoredFile)
{
    EditorWindow *window = OpenOnDevice({{6, "Six"}});
    ASSERT_TRUE(window);
    TimersEditorPanel *page = ShowTimers(window);
    ASSERT_TRUE(page);
    ASSERT_TRUE(waitUntil([&] { return AllRead(page, 4); }));
    ScriptedUi &ui = ScriptedUi::Instance();

    // Touched by comparison with what was read: the old name back is untouched again.
    ASSERT_TRUE(Select(page, 5));
    Edit(page, {.name = "Dawn"});
    EXPECT_TRUE(page->touched());
    EXPECT_TRUE(page->ApplyButton->isEnabled());
    EXPECT_TRUE(page->RevertButton->isEnabled());
    Edit(page, {.name = "Dusk"});
    EXPECT_FALSE(page->touched());
    EXPECT_FALSE(page->ApplyButton->isEnabled());

    Edit(page, {.name = "Dawn", .onTime = "Sunrise"});
    QTest::mouseClick(page->ApplyButton, Qt::LeftButton);
    EXPECT_FALSE(page->touched());
    ASSERT_TRUE(waitUntil([&] { return RecordIn<TimerResource>(Card(5)).name == "Dawn" && Commands("LOAD+TIMERS") == 1; }));
    // The show's timer 5 made a sunrise timer: "T", "1", at sunrise, no off time, enabled, every
    // day, no repeat, no offset, no dates; then the name, the activate action and an empty
    // deactivate action.
    EXPECT_EQ(Card(5), Bytes({'T', '1', 2, 0, 1, 0, 0, 0}) + Zeros(40) + QByteArray("Dawn\0GO 1\0", 11));

    // To a free number: stored there, the old file deleted, one reload for the one store; the panes
    // stay on the timer under its new path.
    ASSERT_TRUE(waitUntil([&] { return AllRead(page, 4); }));
    Edit(page, {.number = 9});
    EXPECT_TRUE(page->touched());
    QTest::mouseClick(page->ApplyButton, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return OnCard(9) && !OnCard(5) && AllRead(page, 4) && Row(page, 5) < 0; }));
    EXPECT_EQ(RecordIn<TimerResource>(Card(9)).name, "Dawn");
    EXPECT_EQ(page->mViewPath, "timers/9.timer");
    ASSERT_TRUE(waitUntil([&] { return page->ObjectList->selectedRow() == Row(page, 9); }));
    EXPECT_TRUE(page->mTimer);
    ASSERT_TRUE(waitUntil([&] { return Commands("LOAD+TIMERS") >= 2; }));

    // Onto the listed 40, declined: nothing is stored or reloaded, and the other edits stay to apply
    // under 9.
    ASSERT_TRUE(Select(page, 9));
    Edit(page, {.name = "Late", .number = 40});
    ui.messageAnswers.enqueue(platform::MessageAnswer::Cancel);
    QTest::mouseClick(page->ApplyButton, Qt::LeftButton);
    EXPECT_EQ(ui.LastMessage(), "Are you sure you want to change the number of Timer 9 to Timer 40 which will "
                                "overwrite the existing Timer 40?");
    EXPECT_EQ(page->mTimer->newResID, -1);
    EXPECT_EQ(page->mTimer->name, "Late");
    EXPECT_TRUE(page->ApplyButton->isEnabled());
    EXPECT_EQ(RecordIn<TimerResource>(Card(9)).name, "Dawn");
    EXPECT_EQ(RecordIn<TimerResource>(Card(40)).name, "Evening");
    // Applied now, under its own number, the edits go.
    QTest::mouseClick(page->ApplyButton, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return RecordIn<TimerResource>(Card(9)).name == "Late" && Commands("LOAD+TIMERS") == 3; }));

    // Onto 40, overwriting: one row of 40 holds the timer.
    ASSERT_TRUE(waitUntil([&] { return AllRead(page, 4); }));
    ASSERT_TRUE(Select(page, 9));
    Edit(page, {.number = 40});
    ui.messageAnswers.enqueue(platform::MessageAnswer::Action);
    QTest::mouseClick(page->ApplyButton, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return RecordIn<TimerResource>(Card(40)).name == "Late" && !OnCard(9) && AllRead(page, 3); }));
    EXPECT_EQ(page->ObjectList->Cell(Row(page, 40), 2), "Late");
    ASSERT_TRUE(waitUntil([&] { return Commands("LOAD+TIMERS") == 4; }));

    // A store the card refuses is told, never shows as applied and reloads nothing.
    server.MakeFolder("shows/Demo/timers/301.timer");
    QTest::mouseClick(page->NewButton, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(page->Pending.Number(), 301);
    QTest::mouseClick(page->ApplyButton, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return ui.LastMessage() == "Timer 301 could not be stored."; }));
    EXPECT_TRUE(page->touched());
    EXPECT_TRUE(page->ApplyButton->isEnabled());
    EXPECT_EQ(page->ApplyButton->text(), "Save");
    EXPECT_TRUE(page->ObjectList->rowData(page->ObjectList->selectedRow())->unstored);
    EXPECT_EQ(Commands("LOAD+TIMERS"), 4);
}

TEST_F(TimersEditorTest, NewTimersAreNumberedAfterTheHighestAndSavedOrCancelled)
{
    Project project;
    project.Write("timers/1.timer", TimersPageRecord(1, "One"));
    project.Write("timers/2.timer", TimersPageRecord(2, "Two"));
    project.Write("timers/9.timer", TimersPageRecord(9, "Nine"));
    EditorWindow *window = OpenWindow(project.device, project.ShowPath());
    TimersEditorPanel *page = ShowTimers(window);
    ASSERT_TRUE(page);
    ASSERT_TRUE(waitUntil([&] { return AllRead(page, 3); }));
    ScriptedUi &ui = ScriptedUi::Instance();

    QTest::mouseClick(page->NewButton, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(page->Pending.Number(), 10);
    ASSERT_TRUE(page->mTimer);
    EXPECT_EQ(page->mTimer->name, "Untitled Timer");
    EXPECT_EQ(page->mTimer->enabled, 1);
    EXPECT_EQ(page->ObjectList->selectedRow(), Row(page, 10));
    EXPECT_EQ(page->ApplyButton->text(), "Save");
    EXPECT_EQ(page->RevertButton->text(), "Cancel");
    EXPECT_TRUE(page->ApplyButton->isEnabled());
    EXPECT_TRUE(page->RevertButton->isEnabled());
    EXPECT_EQ(page->ListCaption->Text(), "4 timers");

    // Cancel: the row goes, the panes blank, nothing is written.
    QTest::mouseClick(page->RevertButton, Qt::LeftButton);
    EXPECT_EQ(page->Pending.Number(), -1);
    EXPECT_EQ(Row(page, 10), -1);
    EXPECT_FALSE(page->mTimer);
    EXPECT_EQ(page->ListCaption->Text(), "3 timers");
    EXPECT_FALSE(page->touched());

    // Save: 10.timer, with the new timer's own record.
    QTest::mouseClick(page->NewButton, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseClick(page->ApplyButton, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(project.dir.filePath("timers/10.timer")) && AllRead(page, 4); }));
    QFile ten(project.dir.filePath("timers/10.timer"));
    ASSERT_TRUE(ten.open(QIODevice::ReadOnly));
    // "T", "1", a clock time of 00:00:00, enabled, every day, then the name and two empty actions.
    EXPECT_EQ(ten.readAll(), Bytes({'T', '1', 0, 0, 1}) + Zeros(43) + QByteArray("Untitled Timer\0\0", 17));
    EXPECT_EQ(page->ApplyButton->text(), "Apply");
    EXPECT_FALSE(page->ApplyButton->isEnabled());

    // A new timer given a listed number asks first; declined, nothing is stored and it waits under
    // its own, still to save.
    QTest::mouseClick(page->NewButton, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(page->Pending.Number(), 11);
    Edit(page, {.name = "Encore", .number = 2});
    ui.messageAnswers.enqueue(platform::MessageAnswer::Cancel);
    QTest::mouseClick(page->ApplyButton, Qt::LeftButton);
    EXPECT_EQ(ui.LastMessage(), "Are you sure you want to change the number of Timer 11 to Timer 2 which will "
                                "overwrite the existing Timer 2?");
    ASSERT_TRUE(waitUntil([&] { return AllRead(page, 5); }));
    EXPECT_FALSE(QFile::exists(project.dir.filePath("timers/11.timer")));
    QFile two(project.dir.filePath("timers/2.timer"));
    ASSERT_TRUE(two.open(QIODevice::ReadOnly));
    EXPECT_EQ(RecordIn<TimerResource>(two.readAll()).name, "Two");
    EXPECT_EQ(page->Pending.Number(), 11);
    EXPECT_EQ(page->mTimer->name, "Encore");
    EXPECT_TRUE(page->ApplyButton->isEnabled());
    QTest::mouseClick(page->RevertButton, Qt::LeftButton);
    EXPECT_EQ(page->Pending.Number(), -1);

    // "+" while a new timer is pending stores it first.
    QTest::mouseClick(page->NewButton, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(page->Pending.Number(), 11);
    page->mTimer->name = "Pending";
    QTest::mouseClick(page->NewButton, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(page->Pending.Number(), 12);
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(project.dir.filePath("timers/11.timer")); }));
}

TEST_F(TimersEditorTest, EditsAreAppliedUnaskedWhenTheRowChangesThePageLeavesOrACopyIsMade)
{
    Project project;
    project.Write("timers/1.timer", TimersPageRecord(1, "One"));
    project.Write("timers/2.timer", TimersPageRecord(2, "Two"));
    EditorWindow *window = OpenWindow(project.device, project.ShowPath());
    TimersEditorPanel *page = ShowTimers(window);
    ASSERT_TRUE(page);
    ASSERT_TRUE(waitUntil([&] { return AllRead(page, 2); }));
    const auto onDisk = [&](int64_t number) {
        QFile file(project.dir.filePath(QStringLiteral("timers/%1.timer").arg(number)));
        return file.open(QIODevice::ReadOnly) ? RecordIn<TimerResource>(file.readAll()).name : QString();
    };
    const qsizetype asked = ScriptedUi::Instance().CountOf("message");

    ASSERT_TRUE(Select(page, 1));
    Edit(page, {.name = "Row change"});
    ASSERT_TRUE(Select(page, 2));
    // Each store reads the file first: it is on the disk once the project has answered that read.
    EXPECT_TRUE(waitUntil([&] { return onDisk(1) == "Row change"; })) << onDisk(1).toStdString();

    Edit(page, {.name = "Suspended"});
    window->SelectItemByName("Macros", "RESOURCES");
    EXPECT_TRUE(waitUntil([&] { return onDisk(2) == "Suspended"; })) << onDisk(2).toStdString();
    EXPECT_TRUE(page->suspended);
    // Back again: the same list and selection, no new listing.
    EXPECT_EQ(ShowTimers(window), page);
    EXPECT_EQ(page->ObjectList->selectedRow(), Row(page, 2));

    ASSERT_TRUE(waitUntil([&] { return AllRead(page, 2); }));
    ASSERT_TRUE(Select(page, 1));
    Edit(page, {.name = "Before new"});
    QTest::mouseClick(page->NewButton, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(waitUntil([&] { return onDisk(1) == "Before new"; })) << onDisk(1).toStdString();
    QTest::mouseClick(page->RevertButton, Qt::LeftButton);

    ASSERT_TRUE(waitUntil([&] { return AllRead(page, 2); }));
    ASSERT_TRUE(Select(page, 2));
    Edit(page, {.name = "Before copy"});
    ChooseExtra(page, 0);
    DuplicateWindow *dialog = ShownDuplicateWindow();
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(waitUntil([&] { return onDisk(2) == "Before copy"; })) << onDisk(2).toStdString();
    dialog->reject();
    EXPECT_EQ(ScriptedUi::Instance().CountOf("message"), asked);
}

TEST_F(TimersEditorTest, RevertBringsBackWhatWasReadAgainAndAgain)
{
    Project project;
    project.Write("timers/4.timer", TimersPageRecord(4, "Four"));
    EditorWindow *window = OpenWindow(project.device, project.ShowPath());
    TimersEditorPanel *page = ShowTimers(window);
    ASSERT_TRUE(page);
    ASSERT_TRUE(waitUntil([&] { return AllRead(page, 1); }));
    ASSERT_TRUE(Select(page, 4));
    EXPECT_EQ(page->panelTime->y(), page->panelHeader->y() + page->panelHeader->height());
    EXPECT_EQ(page->panelDate->y(), page->panelTime->y() + page->panelTime->height());
    for (const char *name : {"First", "Second"}) {
        Edit(page, {.name = name, .action = "GO 9"});
        EXPECT_EQ(page->ObjectList->Cell(Row(page, 4), 2), name);
        ASSERT_TRUE(page->RevertButton->isEnabled());
        QTest::mouseClick(page->RevertButton, Qt::LeftButton);
        EXPECT_FALSE(page->touched());
        EXPECT_FALSE(page->RevertButton->isEnabled());
        ASSERT_TRUE(page->mTimer);
        EXPECT_EQ(page->mTimer->name, "Four");
        EXPECT_EQ(page->mTimer->activateAction, "GO 1");
        EXPECT_EQ(page->mTimer, page->ObjectList->rowData(Row(page, 4))->res) << "the panes edit the row's timer";
        EXPECT_EQ(page->ObjectList->Cell(Row(page, 4), 2), "Four");
    }
    // A pending number alone is an edit, and Revert takes it back too.
    Edit(page, {.number = 8});
    EXPECT_TRUE(page->touched());
    QTest::mouseClick(page->RevertButton, Qt::LeftButton);
    EXPECT_EQ(page->mTimer->newResID, -1);
    EXPECT_EQ(page->mTimer, page->ObjectList->rowData(Row(page, 4))->res);
}

TEST_F(TimersEditorTest, AReadThatArrivesAfterEditsKeepsThemAndTakesTheRestFromTheCard)
{
    Project project;
    project.Write("timers/4.timer", TimersPageRecord(4, "Four"));
    EditorWindow *window = OpenWindow(project.device, project.ShowPath());
    TimersEditorPanel *page = ShowTimers(window);
    ASSERT_TRUE(page);
    ASSERT_TRUE(waitUntil([&] { return AllRead(page, 1); }));
    // The file changed behind the page's back.
    project.Write("timers/4.timer", TimersPageRecord(4, "Four", "GO 4"));
    page->ObjectList->rowData(Row(page, 4))->dirty = true;
    // The click asks for a read that an offline project answers later; the edit comes first.
    QTest::mouseClick(page->ObjectList->viewport(), Qt::LeftButton, {}, CellCentre(page, Row(page, 4), 2));
    ASSERT_TRUE(page->mTimer);
    Edit(page, {.name = "Typed"});
    const auto record = page->ObjectList->rowData(Row(page, 4));
    ASSERT_TRUE(waitUntil([&] { return record->resCopy && record->resCopy->IsEqualTo(record->resCopy.get()) &&
                                       std::static_pointer_cast<TimerResource>(record->resCopy)->activateAction ==
                                           "GO 4"; }));
    EXPECT_EQ(page->mTimer, record->res);
    EXPECT_EQ(page->mTimer->name, "Typed");
    EXPECT_TRUE(page->touched());
    // A listing that finds the file changed again reads it: the name typed stays, the action takes
    // what the card holds now, and that is what Revert goes back to.
    project.Write("timers/4.timer", TimersPageRecord(4, "Four", "GO 5"));
    QFile changed(project.dir.filePath("timers/4.timer"));
    ASSERT_TRUE(changed.open(QIODevice::ReadWrite));
    ASSERT_TRUE(changed.setFileTime(QDateTime::currentDateTimeUtc().addSecs(60), QFileDevice::FileModificationTime));
    changed.close();
    page->ObjectList->RefreshListing(-1);
    // The edited row's read is not the list's loading: its answer, the card's copy, is the marker.
    ASSERT_TRUE(waitUntil([&] { return record->resCopy && std::static_pointer_cast<TimerResource>(record->resCopy)
                                                              ->activateAction == "GO 5"; }));
    EXPECT_EQ(page->mTimer, record->res);
    EXPECT_EQ(page->mTimer->name, "Typed");
    EXPECT_EQ(page->mTimer->activateAction, "GO 5");
    EXPECT_TRUE(page->touched());

    QTest::mouseClick(page->RevertButton, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !page->touched() && page->mTimer->name == "Four"; }));
    EXPECT_EQ(page->mTimer->activateAction, "GO 5");
}

TEST_F(TimersEditorTest, DeletingAsksUnlessOptionIsHeldAndBlanksThePanesOfTheTimerShown)
{
    DeletesAskUnlessOptionIsHeld(ShowTimers, Select, "Timer", [](TimersEditorPanel *page) {
        EXPECT_FALSE(page->mTimer);
        EXPECT_TRUE(page->mViewPath.isEmpty());
        EXPECT_FALSE(page->DeleteButton->isEnabled());
        // The blank panes stand one under the other, each by its own height.
        EXPECT_EQ(page->panelTime->y(), page->panelHeader->y() + page->panelHeader->height());
        EXPECT_EQ(page->panelDate->y(), page->panelTime->y() + page->panelTime->height());
    });
}

TEST_F(TimersEditorTest, ADuplicateIsProposedAfterTheHighestAndStoresTheSourcesRecord)
{
    EditorWindow *window = OpenOnDevice();
    ASSERT_TRUE(window);
    TimersEditorPanel *page = ShowTimers(window);
    ASSERT_TRUE(page);
    ASSERT_TRUE(waitUntil([&] { return AllRead(page, 3); }));
    ScriptedUi &ui = ScriptedUi::Instance();

    // No selection: the menus offer it disabled.
    const platform::MenuItem none = page->SettingsButton->BuildMenu().value();
    ASSERT_EQ(none.children.size(), 3);
    EXPECT_EQ(none.children[0].text, "Duplicate Timer\u2026");
    EXPECT_FALSE(none.children[0].enabled);
    EXPECT_EQ(none.children[1].text, "-");
    EXPECT_EQ(none.children[2].text, "Refresh");
    EXPECT_TRUE(none.children[2].enabled);

    ASSERT_TRUE(Select(page, 300));
    EXPECT_TRUE(page->SettingsButton->BuildMenu().value().children[0].enabled);
    ui.popupAnswers.enqueue(0);
    QTest::mousePress(page->SettingsButton, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(page->SettingsButton, Qt::LeftButton, {}, QPoint(5, 5));
    DuplicateWindow *dialog = ShownDuplicateWindow();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->Caption->text(), "Create a copy of Timer 300 as Timer:");
    EXPECT_EQ(dialog->NumberField->Text(), "301");
    QTest::mouseClick(dialog->DuplicateButton, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] {
        return OnCard(301) && AllRead(page, 4) && page->ObjectList->selectedRow() == Row(page, 301);
    }));
    EXPECT_EQ(Card(301), Card(300)) << "the copy's record is the source's, name included";
    ASSERT_TRUE(waitUntil([&] { return Commands("LOAD+TIMERS") == 1; }));

    // Onto a listed number asks; declined, nothing is written.
    ASSERT_TRUE(Select(page, 5));
    ChooseExtra(page, 0);
    DuplicateWindow *onto = ShownDuplicateWindow();
    ASSERT_TRUE(onto);
    ui.messageAnswers.enqueue(platform::MessageAnswer::Cancel);
    DuplicateAs(onto, 40);
    EXPECT_EQ(ui.LastMessage(),
              "Are you sure you want to copy Timer 5 to Timer 40 which will overwrite the existing Timer 40?");
    EXPECT_EQ(RecordIn<TimerResource>(Card(40)).name, "Evening");

    // A row not read yet would copy a blank timer: refused with a beep, also when it was listed
    // afresh while the dialog was open.
    ChooseExtra(page, 0);
    DuplicateWindow *blank = ShownDuplicateWindow();
    ASSERT_TRUE(blank);
    page->ObjectList->rowData(Row(page, 5))->loading = true;
    const int beeps = ui.beeps;
    DuplicateAs(blank, 77);
    EXPECT_EQ(ui.beeps, beeps + 1);
    EXPECT_FALSE(OnCard(77));
}

TEST_F(TimersEditorTest, TheSplitterStartsWhereItWasLeftAndStopsAboveTheBottom)
{
    struct Case {
        std::optional<int64_t> stored;
        int top;
    };
    const Case cases[] = {{std::nullopt, 178}, {0, 178}, {-20, 178}, {200, 200}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored.value_or(-999));
        UiTesting::FreshPreferences();
        if (c.stored)
            PreferencesModule::Preferences->SetIntegerValue("SplitterPositionTimer", *c.stored);
        Project project;
        EditorWindow *window = OpenWindow(project.device, project.ShowPath());
        TimersEditorPanel *page = ShowTimers(window);
        ASSERT_TRUE(page);
        EXPECT_EQ(page->Splitter->y(), c.top);
        CloseEditorWindows();
    }

    // At the design size the splitter stops 100 points above the scroll view's bottom: 245.
    TimersEditorPanel page;
    page.setAttribute(Qt::WA_DontShowOnScreen);
    page.show();
    page.resize(700, 500);
    EXPECT_EQ(page.Splitter->MaxLimit, 356);
    page.resize(620, 389);
    EXPECT_EQ(page.ScrollView->geometry(), QRect(12, 189, 596, 156));
    EXPECT_EQ(page.Splitter->MaxLimit, 245);
    // A drag is remembered for the next page.
    const int start = page.Splitter->y();
    UiTesting::DragSplitter(page.Splitter, 12);
    EXPECT_EQ(page.Splitter->y(), start + 12);
    EXPECT_EQ(PreferencesModule::Preferences->IntegerValue("SplitterPositionTimer", -1), start + 12);
    UiTesting::FreshPreferences();
}

TEST_F(TimersEditorTest, RepliesThatArriveAfterTheWindowClosedAreDropped)
{
    EditorWindow *window = OpenOnDevice();
    ASSERT_TRUE(window);
    TimersEditorPanel *page = ShowTimers(window);
    ASSERT_TRUE(page);
    ASSERT_TRUE(waitUntil([&] { return AllRead(page, 3); }));
    ASSERT_TRUE(Select(page, 40));
    Edit(page, {.name = "Closing"});
    const qsizetype before = fake.requests.size();
    // A store, a read and a listing on their way while the window goes.
    QTest::mouseClick(page->ApplyButton, Qt::LeftButton);
    QTest::mouseClick(page->ObjectList->viewport(), Qt::LeftButton, {}, CellCentre(page, Row(page, 5), 2));
    page->ObjectList->RefreshListing(-1);
    QPointer<TimersEditorPanel> gone(page);
    CloseEditorWindows();
    EXPECT_FALSE(gone);
    // Whatever the device was still asked is answered into nothing.
    ASSERT_TRUE(waitUntil([&] { return DeviceQuiet(); }));
    EXPECT_GT(fake.requests.size(), before);
}

} // namespace
