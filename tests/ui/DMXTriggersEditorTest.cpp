// The DMX Triggers page in an editor window: its list of the show's trigger files with their sort
// keys and summaries, the editing states of its buttons, and storing on a device's card and in a
// project folder, with the device told to reload its triggers after each stored or deleted file.
#include <QApplication>
#include <QFile>
#include <QTest>
#include <functional>
#include <optional>
#include <gtest/gtest.h>

#include "EditorWindowTesting.h"
#include "NumberedPageTesting.h"
#include "PlainPicture.h"
#include "UiTesting.h"
#include "controls/GraphicsExtensions.h"
#include "controls/ListControlFillerBar.h"
#include "controls/SmartSplitter.h"
#include "controls/SuperPushButton.h"
#include "controls/SuperSpriteButton.h"
#include "controls/SuperTextField.h"
#include "core/PreferencesModule.h"
#include "editors/dmx/DMXTriggersEditorPanel.h"
#include "editors/dmx/DMXTriggersPropertiesPanel.h"
#include "model/DMXTrigResource.h"
#include "panels/ScrollContainer.h"
#include "platform/Graphics.h"

namespace {

using namespace EditorWindowTesting;

// Whenever this DMX trigger fires, then one action to choose.
QString DMXTrigTestRule()
{
    return DMXTriggersPropertiesPanel::NewRuleText();
}

QByteArray DMXTrigRecord(int64_t number, const QString &name, const std::function<void(DMXTrigResource &)> &more = {})
{
    DMXTrigResource trig;
    trig.resID = number;
    trig.name = name;
    if (more)
        more(trig);
    return trig.StringValue();
}

DMXTrigResource ReadDMXTrig(const QByteArray &record)
{
    DMXTrigResource trig(0);
    trig.StringValue(record);
    return trig;
}

class DMXTriggersEditorTest : public NumberedPageTesting::NumberedPageTest<DMXTriggersEditorPanel> {
protected:
    DMXTriggersEditorTest() : NumberedPageTest("dmxtriggers", "dmxtrig") {}
    QByteArray CardRecord(int64_t number, const QString &name) const override { return DMXTrigRecord(number, name); }

    static DMXTriggersEditorPanel *ShowTriggers(EditorWindow *window)
    {
        window->SelectItemByName("DMX", "TRIGGERS");
        return qobject_cast<DMXTriggersEditorPanel *>(CurrentPage(window));
    }

    QByteArray Card(int64_t number) const { return server.ReadFile(CardPath(number)); }
    bool OnCard(int64_t number) const { return server.Exists(CardPath(number)); }
};

TEST_F(DMXTriggersEditorTest, TheListShowsEveryTriggerFileWithItsSortKeysAndSummary)
{
    Project project;
    project.Write("dmxtriggers/12.dmxtrig", DMXTrigRecord(12, "Twelve", [](DMXTrigResource &t) {
                      t.rules = {DMXTrigTestRule(), DMXTrigTestRule()};
                  }));
    project.Write("dmxtriggers/5.dmxtrig", DMXTrigRecord(5, "Sub", [](DMXTrigResource &t) {
                      t.mode = 1;
                      t.channel = 4;
                      t.invert = true;
                  }));
    project.Write("dmxtriggers/7.dmxtrig", DMXTrigRecord(7, "Script", [](DMXTrigResource &t) {
                      t.mode = 2;
                      t.action = "GO 1";
                      t.delay = 100;
                  }));
    project.Write("dmxtriggers/8.dmxtrig", "not a trigger");
    // Listed whatever the case of its extension.
    project.Write("dmxtriggers/2.DMXTRIG", DMXTrigRecord(2, "Two"));
    project.Write("dmxtriggers/9.dmxtrig.bak", DMXTrigRecord(9, "Old"));
    project.Write("dmxtriggers/readme", "x");
    EditorWindow *window = OpenWindow(project.device, project.ShowPath());
    DMXTriggersEditorPanel *page = ShowTriggers(window);
    ASSERT_TRUE(page);
    ASSERT_TRUE(waitUntil([&] { return AllRead(page, 5); }));

    // The file that holds no trigger is a row that could not be read.
    EXPECT_EQ(page->ListCaption->Text(), "5 DMX triggers (1 could not be read)");
    // No live column: the number comes first, and a device at hand adds none.
    EXPECT_EQ(page->ObjectList->ColumnCount(), 3);
    EXPECT_EQ(page->ObjectList->Heading(0), "Number");
    EXPECT_EQ(page->ObjectList->Heading(2), "Details");
    page->Columns->ShowLive(true);
    EXPECT_FALSE(page->Columns->LiveVisible());
    EXPECT_EQ(page->ObjectList->ColumnWidths(), "74,40%");
    EXPECT_GE(Row(page, 2), 0);
    struct Case {
        int64_t number;
        const char *numberText;
        const char *name;
        const char *details;
    };
    const Case cases[] = {
        {12, "00000012/-1", "Twelve", "00001 R 128 255 002"},
        {5, "00000005/-1", "Sub", "00005 S 01 I"},
        {7, "00000007/-1", "Script", ""},
        {8, "00000008/-1", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.number);
        const int row = Row(page, c.number);
        ASSERT_GE(row, 0);
        EXPECT_EQ(page->ObjectList->Cell(row, 0), c.numberText);
        EXPECT_EQ(page->ObjectList->Cell(row, 1), c.name);
        EXPECT_EQ(page->ObjectList->Cell(row, 2), c.details);
    }
    EXPECT_EQ(Row(page, 9), -1);

    // The file that holds no trigger: its number in orange; the others in the list's colour.
    const QImage listed = ListPicture(page);
    EXPECT_GT(PixelsOf(listed, CellArea(page, Row(page, 8), 0), QColor(0xFF, 0x80, 0x00)), 0);
    EXPECT_EQ(PixelsOf(listed, CellArea(page, Row(page, 5), 0), QColor(0xFF, 0x80, 0x00)), 0);
    // The summaries are painted; the unreadable row's summary is drawn from its blank fields.
    const QRect details = CellArea(page, Row(page, 12), 2);
    const QImage summary = listed.copy(details);
    EXPECT_LT(PixelsOf(summary, summary.rect(), summary.pixelColor(0, 0)), summary.width() * summary.height())
        << "the Details cell is painted";

    // Sorted by Details: by channel, range triggers before submasters.
    page->ObjectList->SetSortedColumn(2);
    page->ObjectList->SortWithNoUpdates();
    QStringList keys;
    for (int row = 0; row < page->ObjectList->ListCount(); ++row)
        if (!page->ObjectList->Cell(row, 2).isEmpty())
            keys << page->ObjectList->Cell(row, 2);
    EXPECT_EQ(keys, QStringList({"00001 R 128 255 002", "00005 S 01 I"}));
    page->ObjectList->SetSortedColumn(0);
    page->ObjectList->SortWithNoUpdates();

    // A number typed but not applied: kept in the cell text, drawn in parentheses.
    ASSERT_TRUE(Select(page, 12));
    const QImage before = ListPicture(page).copy(CellArea(page, Row(page, 12), 0));
    NumberedPageTest::Retype(page->propertiesPanel->NumberField, "15");
    EXPECT_EQ(page->ObjectList->Cell(Row(page, 12), 0), "00000012/15");
    EXPECT_NE(ListPicture(page).copy(CellArea(page, Row(page, 12), 0)), before);
}

// The list's column under that heading.
int DMXTrigListColumn(const QVResourceListBox *list, const QString &heading)
{
    for (int column = 0; column < list->ColumnCount(); ++column)
        if (list->Heading(column) == heading)
            return column;
    ADD_FAILURE() << "no column " << heading.toStdString();
    return -1;
}

QImage DMXTrigCellPicture(const std::function<void(platform::Graphics &)> &draw)
{
    return PlainPicture(420, 17, draw);
}

TEST_F(DMXTriggersEditorTest, NumbersAreGreyWhileReadOrangeWhenUnreadableAndAPendingOneInParentheses)
{
    Project project;
    project.Write("dmxtriggers/12.dmxtrig", DMXTrigRecord(12, "Twelve"));
    EditorWindow *window = OpenWindow(project.device, project.ShowPath());
    DMXTriggersEditorPanel *page = ShowTriggers(window);
    ASSERT_TRUE(page);
    ASSERT_TRUE(waitUntil([&] { return AllRead(page, 1); }));
    QVResourceListBox *list = page->ObjectList;
    const int column = DMXTrigListColumn(list, "Number");
    const QVResourceListRowDataPtr row = list->rowData(0);

    struct Case {
        const char *state;
        bool loading;
        bool valid;
        int64_t pending;
        const char *shown;
        QColor colour;
    };
    const QColor grey(0xBB, 0xBB, 0xBB);
    const QColor orange(0xFF, 0x80, 0x00);
    const Case cases[] = {
        {"read", false, true, -1, "12", Qt::black},
        {"renumbered, not applied", false, true, 15, "(15)", Qt::black},
        {"being read", true, true, -1, "12", grey},
        {"being read, was unreadable", true, false, -1, "12", grey},
        {"unreadable", false, false, -1, "12", orange},
        {"unreadable, renumbered", false, false, 15, "(15)", orange},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.state);
        row->loading = c.loading;
        row->res->valid = c.valid;
        row->res->newResID = c.pending;
        list->RefreshRow(0, false);
        const QImage painted = DMXTrigCellPicture([&](platform::Graphics &g) {
            EXPECT_TRUE(list->CellTextPaint(g, 0, column, 2, 12, false));
        });
        const QImage expected = DMXTrigCellPicture([&](platform::Graphics &g) {
            g.SetDrawingColor(c.colour);
            g.DrawText(c.shown, 2, 12);
        });
        EXPECT_EQ(painted, expected);
    }
}

TEST_F(DMXTriggersEditorTest, TheDetailsSummaryFollowsTheTriggerWithItsValuesInBold)
{
    Project project;
    project.Write("dmxtriggers/4.dmxtrig", DMXTrigRecord(4, "Four"));
    EditorWindow *window = OpenWindow(project.device, project.ShowPath());
    DMXTriggersEditorPanel *page = ShowTriggers(window);
    ASSERT_TRUE(page);
    ASSERT_TRUE(waitUntil([&] { return AllRead(page, 1); }));
    QVResourceListBox *list = page->ObjectList;
    const int column = DMXTrigListColumn(list, "Details");
    const QVResourceListRowDataPtr row = list->rowData(0);
    const auto trig = std::dynamic_pointer_cast<DMXTrigResource>(row->res);
    ASSERT_TRUE(trig);

    struct Piece {
        QString text;
        bool bold;
    };
    struct Case {
        const char *trigger;
        std::function<void(DMXTrigResource &)> set;
        QList<Piece> pieces;
    };
    // Each case changes the same record in place: the row must never show an earlier summary.
    const Case cases[] = {
        {"range",
         [](DMXTrigResource &t) {
             t.mode = DMXTrigResource::kRange;
             t.channel = 0;
             t.rangeLow = 128;
             t.rangeHigh = 255;
             t.rules = {DMXTrigTestRule(), DMXTrigTestRule()};
         },
         {{"Channel: ", false}, {"1", true}, {", Range: ", false}, {"128", true}, {"\u2026", false},
          {"255", true}, {", Rules: ", false}, {"2", true}}},
        {"range, a rule added",
         [](DMXTrigResource &t) { t.rules << DMXTrigTestRule(); },
         {{"Channel: ", false}, {"1", true}, {", Range: ", false}, {"128", true}, {"\u2026", false},
          {"255", true}, {", Rules: ", false}, {"3", true}}},
        {"range, other levels",
         [](DMXTrigResource &t) {
             t.rangeLow = 7;
             t.rangeHigh = 90;
         },
         {{"Channel: ", false}, {"1", true}, {", Range: ", false}, {"7", true}, {"\u2026", false},
          {"90", true}, {", Rules: ", false}, {"3", true}}},
        {"inverted submaster",
         [](DMXTrigResource &t) {
             t.mode = DMXTrigResource::kSubmaster;
             t.channel = 4;
             t.playback = 0;
             t.invert = true;
         },
         {{"Channel: ", false}, {"5", true}, {", Submaster: ", false}, {"1", true}, {", Inverted", false}}},
        {"submaster",
         [](DMXTrigResource &t) {
             t.invert = false;
             t.playback = 2;
         },
         {{"Channel: ", false}, {"5", true}, {", Submaster: ", false}, {"3", true}}},
        {"act on change",
         [](DMXTrigResource &t) {
             t.mode = DMXTrigResource::kActOnChange;
             t.channel = 511;
             t.action = "GO 1";
             t.delay = 100;
         },
         {{"Channel: ", false}, {"512", true}, {", Act: ", false}, {"GO 1", true}, {", Delay: ", false},
          {"100", true}}},
        {"act on change, another action",
         [](DMXTrigResource &t) { t.action = "GO 2"; },
         {{"Channel: ", false}, {"512", true}, {", Act: ", false}, {"GO 2", true}, {", Delay: ", false},
          {"100", true}}},
        {"act on change, a line break in the action",
         [](DMXTrigResource &t) { t.action = "GO 2\\nGO 3"; },
         {{"Channel: ", false}, {"512", true}, {", Act: ", false}, {"GO 2\\nGO 3", true}, {", Delay: ", false},
          {"100", true}}},
        {"unknown mode", [](DMXTrigResource &t) { t.mode = 7; }, {}},
    };
    const auto printed = [](const QList<Piece> &pieces, bool boldValues) {
        return DMXTrigCellPicture([&](platform::Graphics &g) {
            g.SetTextSize(10);
            GraphicsExtensions::PrintOrigin(g, 2, 11, 99999);
            for (const Piece &piece : pieces) {
                if (piece.bold && boldValues)
                    GraphicsExtensions::PrintBold(g, piece.text);
                else
                    GraphicsExtensions::Print(g, piece.text);
            }
        });
    };
    const QImage blank = DMXTrigCellPicture([](platform::Graphics &) {});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.trigger);
        c.set(*trig);
        const QImage painted = DMXTrigCellPicture([&](platform::Graphics &g) {
            EXPECT_TRUE(list->CellTextPaint(g, 0, column, 2, 12, false));
        });
        EXPECT_EQ(painted, printed(c.pieces, true));
        if (!c.pieces.isEmpty())
            EXPECT_NE(painted, printed(c.pieces, false)) << "the values are bold";
        else
            EXPECT_EQ(painted, blank);
    }

    // A row being read shows no summary, whatever its record holds.
    trig->mode = DMXTrigResource::kRange;
    row->loading = true;
    const QImage loading = DMXTrigCellPicture([&](platform::Graphics &g) {
        EXPECT_TRUE(list->CellTextPaint(g, 0, column, 2, 12, false));
    });
    EXPECT_EQ(loading, blank);
    row->loading = false;
}

TEST_F(DMXTriggersEditorTest, TheCaptionCountsTheTriggers)
{
    struct Case {
        int count;
        const char *caption;
    };
    const Case cases[] = {{0, "No DMX triggers (Click \"+\" to add a new DMX Trigger)"}, {1, "1 DMX trigger"},
                          {3, "3 DMX triggers"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.count);
        Project project({"dmxtriggers/"});
        for (int i = 1; i <= c.count; ++i)
            project.Write(QString("dmxtriggers/%1.dmxtrig").arg(i), DMXTrigRecord(i, "T"));
        EditorWindow *window = OpenWindow(project.device, project.ShowPath());
        DMXTriggersEditorPanel *page = ShowTriggers(window);
        ASSERT_TRUE(page);
        ASSERT_TRUE(waitUntil([&] { return AllRead(page, c.count) && page->ListCaption->Text() == c.caption; }))
            << page->ListCaption->Text().toStdString();
        CloseEditorWindows();
    }
}

TEST_F(DMXTriggersEditorTest, TheButtonsFollowTheEditingState)
{
    Project project;
    project.Write("dmxtriggers/3.dmxtrig", DMXTrigRecord(3, "Three"));
    project.Write("dmxtriggers/7.dmxtrig", DMXTrigRecord(7, "Seven"));
    EditorWindow *window = OpenWindow(project.device, project.ShowPath());
    DMXTriggersEditorPanel *page = ShowTriggers(window);
    ASSERT_TRUE(page);
    ASSERT_TRUE(waitUntil([&] { return AllRead(page, 2); }));
    DMXTriggersPropertiesPanel *pane = page->propertiesPanel;

    struct State {
        const char *step;
        std::function<void()> act;
        const char *apply;
        const char *revert;
        bool applyOn;
        bool revertOn;
    };
    const State states[] = {
        {"selected", [&] { ASSERT_TRUE(Select(page, 3)); }, "Apply", "Revert", false, false},
        {"edited", [&] { NumberedPageTest::Retype(pane->ChannelField, "9"); }, "Apply", "Revert", true, true},
        {"old value typed back", [&] { NumberedPageTest::Retype(pane->ChannelField, "1"); }, "Apply", "Revert",
         false, false},
        {"new", [&] { QTest::mouseClick(page->NewButton, Qt::LeftButton, {}, QPoint(5, 5)); }, "Save", "Cancel", true,
         true},
        {"cancelled", [&] { QTest::mouseClick(page->RevertButton, Qt::LeftButton); }, "Apply", "Revert", false,
         false},
    };
    for (const State &s : states) {
        SCOPED_TRACE(s.step);
        s.act();
        EXPECT_EQ(page->ApplyButton->text(), s.apply);
        EXPECT_EQ(page->RevertButton->text(), s.revert);
        EXPECT_EQ(page->ApplyButton->isEnabled(), s.applyOn);
        EXPECT_EQ(page->RevertButton->isEnabled(), s.revertOn);
    }
    EXPECT_EQ(page->ObjectList->ListCount(), 2) << "the new trigger's row went with Cancel";
    EXPECT_EQ(page->Pending.Number(), -1);

    // New takes the number after the highest, selected, with the record's defaults.
    QTest::mouseClick(page->NewButton, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(page->Pending.Number(), 8);
    EXPECT_EQ(page->ObjectList->selectedRow(), Row(page, 8));
    EXPECT_EQ(pane->NameField->Text(), "Untitled DMX Trigger");
    EXPECT_EQ(pane->RangeLowField->Text(), "128");
    EXPECT_EQ(pane->height(), 307);
    EXPECT_EQ(page->ScrollView->contentHeight(), 307);
    EXPECT_FALSE(QFile::exists(project.dir.filePath("dmxtriggers/8.dmxtrig"))) << "nothing stored yet";
    // Leaving the row stores it, unasked.
    ASSERT_TRUE(Select(page, 7));
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(project.dir.filePath("dmxtriggers/8.dmxtrig")); }));
    EXPECT_EQ(page->Pending.Number(), -1);
    NumberedPageTest::Retype(pane->NameField, "Seventh");
    window->SelectItemByName("Timers", "TRIGGERS");
    // Leaving the page stores it, once the store has read the file.
    const auto seventh = [&] {
        QFile seven(project.dir.filePath("dmxtriggers/7.dmxtrig"));
        return seven.open(QIODevice::ReadOnly) ? ReadDMXTrig(seven.readAll()).name : QString();
    };
    EXPECT_TRUE(waitUntil([&] { return seventh() == "Seventh"; })) << seventh().toStdString();
}

TEST_F(DMXTriggersEditorTest, StoringOnTheCardReloadsTheTriggersOncePerStoredOrDeletedFile)
{
    EditorWindow *window = OpenOnDevice({{3, "Three"}, {5, "Five"}});
    ASSERT_TRUE(window);
    DMXTriggersEditorPanel *page = ShowTriggers(window);
    ASSERT_TRUE(page);
    // The demo show's trigger 1 and the two written here.
    ASSERT_TRUE(waitUntil([&] { return AllRead(page, 3); }));
    DMXTriggersPropertiesPanel *pane = page->propertiesPanel;
    ScriptedUi &ui = ScriptedUi::Instance();

    // A new trigger saved: one store and one reload.
    QTest::mouseClick(page->NewButton, Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_EQ(page->Pending.Number(), 6);
    NumberedPageTest::Retype(pane->ChannelField, "10");
    QTest::mouseClick(page->ApplyButton, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return OnCard(6) && Commands("LOAD+DMXTRIG") == 1; }));
    EXPECT_EQ(ReadDMXTrig(Card(6)).channel, 9);
    ASSERT_TRUE(waitUntil([&] { return AllRead(page, 4); }));

    // 3 to 9: stored under 9, then the old file deleted; a reload for each.
    ASSERT_TRUE(Select(page, 3));
    NumberedPageTest::Retype(pane->NumberField, "9");
    QTest::mouseClick(page->ApplyButton, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return OnCard(9) && !OnCard(3) && Commands("LOAD+DMXTRIG") == 3; }));
    ASSERT_TRUE(waitUntil([&] { return AllRead(page, 4) && Row(page, 3) < 0 && Row(page, 9) >= 0; }));
    EXPECT_EQ(ReadDMXTrig(Card(9)).name, "Three");

    // 9 to 5 while 5 exists: asked, and with Overwrite row 5 holds the edited trigger.
    ASSERT_TRUE(Select(page, 9));
    NumberedPageTest::Retype(pane->NumberField, "5");
    ui.messageAnswers.enqueue(platform::MessageAnswer::Action);
    QTest::mouseClick(page->ApplyButton, Qt::LeftButton);
    EXPECT_EQ(ui.LastMessage(), "Are you sure you want to change the number of DMX Trigger 9 to DMX Trigger 5 which "
                                "will overwrite the existing DMX Trigger 5?");
    ASSERT_TRUE(waitUntil([&] { return ReadDMXTrig(Card(5)).name == "Three" && !OnCard(9) && AllRead(page, 3); }));
    EXPECT_EQ(page->ObjectList->Cell(Row(page, 5), 1), "Three");
    ASSERT_TRUE(waitUntil([&] { return Commands("LOAD+DMXTRIG") == 5; }));

    // Deleting asks with the trigger's name; Option skips the question. The device reloads.
    ASSERT_TRUE(Select(page, 5));
    ui.messageAnswers.enqueue(platform::MessageAnswer::Cancel);
    QTest::mouseClick(page->DeleteButton, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(ui.LastMessage(), "Do you want to delete the DMX Trigger \"Three\"?");
    ui.modifiers = Qt::AltModifier;
    QTest::mouseClick(page->DeleteButton, Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_TRUE(waitUntil([&] { return !OnCard(5) && AllRead(page, 2) && Commands("LOAD+DMXTRIG") == 6; }));
    // The delete that went ahead came after the one refused: that one sent nothing.
    qsizetype deletes = 0;
    for (const FakeDevice::Request &request : fake.requests)
        deletes += request.method == "DELETE" && request.target.endsWith("/5.dmxtrig");
    EXPECT_EQ(deletes, 1);
    ASSERT_TRUE(waitUntil([&] { return DeviceQuiet(); }));
    EXPECT_EQ(Commands("LOAD+DMXTRIG"), 6);
    // The last reply reaches the page from the event loop after the device has gone quiet.
    EXPECT_TRUE(waitUntil([&] { return !pane->NumberField->isEnabled(); }))
        << "the pane of the deleted trigger is emptied";
    EXPECT_EQ(Commands("LOAD+DMXTRIG"), 6);
}

TEST_F(DMXTriggersEditorTest, TheSplitterStaysWithinItsRangeAndIsRememberedPerStep)
{
    struct Case {
        std::optional<int64_t> stored;
        int top;
    };
    const Case cases[] = {{std::nullopt, 178}, {0, 178}, {-5, 178}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored.value_or(-999));
        UiTesting::FreshPreferences();
        if (c.stored)
            PreferencesModule::Preferences->SetIntegerValue("SplitterPosiitonDMXTrig", *c.stored);
        Project project;
        EditorWindow *window = OpenWindow(project.device, project.ShowPath());
        DMXTriggersEditorPanel *page = ShowTriggers(window);
        ASSERT_TRUE(page);
        page->resize(620, 389);
        EXPECT_EQ(page->Splitter->y(), c.top);
        CloseEditorWindows();
    }

    // At the design size the splitter's limits are 100 and 245; each step of a drag moves the
    // list's edge and the panes below with the bar and is stored.
    UiTesting::FreshPreferences();
    DMXTriggersEditorPanel page;
    page.setAttribute(Qt::WA_DontShowOnScreen);
    page.show();
    page.resize(620, 389);
    EXPECT_EQ(page.Splitter->MinLimit, 100);
    EXPECT_EQ(page.Splitter->MaxLimit, 245);
    const int start = page.Splitter->y();
    const QRect list = page.ObjectList->geometry();
    const QRect below = page.ScrollView->geometry();
    const int newButton = page.NewButton->y();
    struct Drag {
        int by;
        int top;
    };
    // A drag stops 30 pixels inside either limit, where the controls on that side keep their room.
    const Drag drags[] = {{20, start + 20}, {100, 215}, {-400, 130}, {40, 170}};
    for (const Drag &drag : drags) {
        SCOPED_TRACE(drag.by);
        UiTesting::DragSplitter(page.Splitter, drag.by);
        const int moved = drag.top - start;
        EXPECT_EQ(page.Splitter->y(), drag.top);
        EXPECT_EQ(page.ObjectList->geometry(), list.adjusted(0, 0, 0, moved));
        EXPECT_EQ(page.ScrollView->geometry(), below.adjusted(0, moved, 0, 0));
        EXPECT_EQ(page.NewButton->y(), newButton + moved);
        EXPECT_EQ(PreferencesModule::Preferences->IntegerValue("SplitterPosiitonDMXTrig", -1), drag.top);
    }

    // The page opened next puts the bar where the drag left it.
    Project project;
    DMXTriggersEditorPanel *opened = ShowTriggers(OpenWindow(project.device, project.ShowPath()));
    ASSERT_TRUE(opened);
    opened->resize(620, 389);
    EXPECT_EQ(opened->Splitter->y(), 170);
    CloseEditorWindows();
    UiTesting::FreshPreferences();
}

} // namespace
