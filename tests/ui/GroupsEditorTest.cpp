// The Groups page in an editor window: its list of the show's group files, the properties pane and
// its channel text, storing on a device's card and in a project folder, and the live column.
#include <QApplication>
#include <QFile>
#include <QPointer>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

#include "EditorWindowTesting.h"
#include "NumberedPageTesting.h"
#include "PostedCalls.h"
#include "UiTesting.h"
#include "controls/ListControlFillerBar.h"
#include "controls/SuperPushButton.h"
#include "controls/SuperSpriteButton.h"
#include "controls/SuperTextField.h"
#include "core/StringConversions.h"
#include "editors/groups/GroupPropertiesPanel.h"
#include "editors/groups/GroupsEditorPanel.h"
#include "model/GroupResource.h"
#include "panels/DuplicateWindow.h"
#include "panels/QVResourceListBox.h"
#include "platform/MenuDispatcher.h"
#include "platform/MenuModel.h"

namespace {

using namespace EditorWindowTesting;
using NumberedPageTesting::RecordIn;
using UiTesting::TheApp;

// Builds the record through GroupResource itself, so the test files have the form the page reads.
// The channel text goes through GroupFromString: the default "1-4" sets the four highest bits of
// the first mask byte, 0xF0.
QByteArray GroupRecord(int64_t number, const QString &name, const QString &channels = "1-4")
{
    GroupResource group(number);
    group.name = name;
    group.mask(StringConversions::GroupFromString(channels));
    return group.StringValue();
}

// An absent or unopenable file gives empty bytes rather than a failure, so a test can call this
// again and again inside waitUntil while the store is still on its way.
QByteArray ReadProjectFile(const Project &project, const QString &path)
{
    QFile file(project.dir.filePath(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Binds the shared numbered-page tests to the Groups page and adds what they leave out: channel
// text, masks and the commands sent to the device. The two words given to the base match the paths
// checked below, as in groups/7.group.
class GroupsEditorTest : public NumberedPageTesting::NumberedPageTest<GroupsEditorPanel> {
protected:
    GroupsEditorTest() : NumberedPageTest("groups", "group") {}
    // Records made here differ in number and name alone; the channels stay at the default 1-4.
    QByteArray CardRecord(int64_t number, const QString &name) const override { return GroupRecord(number, name); }

    // Static, so it can be handed as a plain function to shared helpers such as
    // DeletesAskUnlessOptionIsHeld. Callers check the result before using it, since all that
    // follows works through this pointer.
    static GroupsEditorPanel *ShowGroups(EditorWindow *window) { return ShowPage(window, "Groups", "RESOURCES"); }

    // Pixels darker than the cell's background: the text drawn in it.
    static int InkIn(const QImage &image, const QRect &area)
    {
        // The HSV value is the largest of the three colour parts. The light grey 0xBB of a loading
        // row is 187 and the orange of an invalid one is 255, so neither counts as ink under the
        // limit of 160. Right and bottom of a QRect are inside it, hence the <= in both loops.
        int count = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                count += image.pixelColor(x, y).value() < 160 ? 1 : 0;
        return count;
    }

    // Counts all command requests since the fixture's device started. Opening a window may already
    // have sent some, so a test compares two counts instead of expecting zero.
    int CommandsSent() const
    {
        int count = 0;
        for (const QByteArray &target : fake.Targets())
            count += target.startsWith("/exe.cgi") ? 1 : 0;
        return count;
    }
};

// Follows channel text from the field through Apply to the project file. Until Apply, the text is
// merely pending: the mask keeps its old value, but group and page already count as edited. Apply
// parses the text, rewrites the field in its tidy form and stores the group.
TEST_F(GroupsEditorTest, TypedChannelsBecomeTheMaskOnlyWhenApplied)
{
    Project project;
    project.Write("groups/4.group", GroupRecord(4, "Front", "20"));
    EditorWindow *window = OpenWindow(project.device, project.ShowPath());
    GroupsEditorPanel *page = ShowGroups(window);
    ASSERT_TRUE(page);
    ASSERT_TRUE(waitUntil([&] { return AllRead(page, 1); }));
    ASSERT_TRUE(Select(page, 4));
    GroupPropertiesPanel *pane = page->propertiesPanel;

    // The mask holds one bit per channel, with channel 1 in the highest bit of the first byte.
    // "1,2,3,7" is binary 1110 0010, or 0xE2; in "10>12 + 5", channel 5 gives 0x08 in the first
    // byte and 10 to 12 give 0x70 in the second.
    struct Case {
        const char *typed;
        QByteArray mask;
        const char *shown;
    };
    // The cases also fix what the parser tolerates: channels out of order, ">" as a range sign,
    // "+" as a separator, text from an "x" on ignored, channel 0 dropped. No channels still makes
    // one zero byte; 16384 is the last bit of byte 2048.
    const Case cases[] = {
        {"1,2,3,7", QByteArray("\xE2", 1), "1-3, 7"},
        {"3, 1-2", QByteArray("\xE0", 1), "1-3"},
        {"10>12 + 5", QByteArray("\x08\x70", 2), "5, 10-12"},
        {"1-4x7", QByteArray("\xF0", 1), "1-4"},
        {"0, 5", QByteArray("\x08", 1), "5"},
        {"", QByteArray(1, '\0'), ""},
        {"16384", QByteArray(2047, '\0') + QByteArray(1, '\x01'), "16384"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        // Taken afresh in each round, so the checks look at the group the pane holds now.
        const auto group = pane->mGroup;
        ASSERT_TRUE(group);
        // A copy of the bytes, to compare with after typing; asking the group later would show the
        // changed mask on both sides.
        const QByteArray before = group->mask();
        Retype(pane->ChannelField, c.typed);
        // Typed, not yet channels: the group counts as changed all the same.
        EXPECT_EQ(group->mask(), before);
        EXPECT_TRUE(group->externalChanges);
        EXPECT_TRUE(page->touched());
        EXPECT_EQ(pane->ChannelField->Text(), c.typed);
        QTest::mouseClick(page->ApplyButton, Qt::LeftButton);
        EXPECT_EQ(pane->ChannelField->Text(), c.shown);
        EXPECT_FALSE(group->externalChanges);
        EXPECT_FALSE(page->touched());
        // The store ends after the click has returned, so the file is polled. It still holds the
        // mask of the round before until then, and no two neighbouring cases share a mask.
        ASSERT_TRUE(waitUntil([&] { return RecordIn<GroupResource>(ReadProjectFile(project, "groups/4.group")).mask() == c.mask; }));
        const GroupResource stored = RecordIn<GroupResource>(ReadProjectFile(project, "groups/4.group"));
        // The mask is as long as its highest channel needs: 2048 bytes after 16384, two after
        // channel 12, one for the rest.
        EXPECT_EQ(stored.maskBytes(), c.mask.size());
        EXPECT_EQ(stored.name, "Front");
        // The next round types into the same pane, so it has to wait until the list has been read
        // and the fields accept input again.
        ASSERT_TRUE(waitUntil([&] { return AllRead(page, 1) && pane->NumberField->isEnabled(); }));
    }
    // Nothing typed: Apply leaves the channels and their text as they are.
    const QByteArray kept = pane->mGroup->mask();
    pane->CopyFromFields(QVariant());
    EXPECT_EQ(pane->mGroup->mask(), kept);
    EXPECT_EQ(pane->ChannelField->Text(), "16384");
}

// Pending channel text belongs to the pane, in mEditedGroup, not to the group. It has to survive
// whatever shows the same group again, and must go when a different group arrives, or Apply would
// write one group's channels into another.
TEST_F(GroupsEditorTest, PendingChannelTextOutlivesARefreshButNotAnotherGroup)
{
    Project project;
    project.Write("groups/1.group", GroupRecord(1, "One", "1-2"));
    project.Write("groups/2.group", GroupRecord(2, "Two", "8"));
    EditorWindow *window = OpenWindow(project.device, project.ShowPath());
    GroupsEditorPanel *page = ShowGroups(window);
    ASSERT_TRUE(page);
    ASSERT_TRUE(waitUntil([&] { return AllRead(page, 2); }));
    ASSERT_TRUE(Select(page, 1));
    GroupPropertiesPanel *pane = page->propertiesPanel;
    // An unfinished range shows best whether the text is kept as typed: once parsed and written
    // out again, it would no longer end in a dash.
    Retype(pane->ChannelField, "5-");

    // The list read again from the folder: the half-typed range stays, the group still edited.
    int listings = 0;
    // The page is the context object, so the connection ends with it. Waiting for the count to
    // reach 1 proves that a new listing came in; AllRead alone is already true from the first one.
    QObject::connect(page->ObjectList, &QVResourceListBox::DirectoryUpdated, page, [&] { ++listings; });
    ChooseExtra(page, 2);
    ASSERT_TRUE(waitUntil([&] { return listings == 1 && AllRead(page, 2); }));
    EXPECT_EQ(pane->ChannelField->Text(), "5-");
    EXPECT_EQ(pane->mEditedGroup, "5-");
    EXPECT_TRUE(page->touched());
    EXPECT_EQ(page->ObjectList->selectedRow(), Row(page, 1));
    // A key in the name re-shows the group: the channel text is still what was typed.
    QTest::keyClicks(pane->NameField, "s");
    EXPECT_EQ(pane->ChannelField->Text(), "5-");
    // The name, unlike the channels, goes into the group with each key, so the list shows it at
    // once.
    EXPECT_EQ(page->ObjectList->Cell(Row(page, 1), 2), "Ones");

    // Emptied fields keep the text; showing the same group again brings it back.
    const auto one = pane->mGroup;
    pane->ClearFields();
    EXPECT_FALSE(pane->ChannelField->isEnabled());
    // An empty variant means the group the pane already has, so the pending text is still its own
    // and is put back instead of the stored "1-2".
    pane->CopyToFields(QVariant(), true);
    EXPECT_TRUE(pane->ChannelField->isEnabled());
    EXPECT_EQ(pane->ChannelField->Text(), "5-");

    // Another group handed in: the text is dropped, and the first group's channels are untouched.
    const auto two = page->ObjectList->rowData(Row(page, 2))->res;
    // A variant with a group in it replaces the one shown. The "*" in mEditedGroup then stands for
    // no pending text, which has to differ from an empty string: that is a valid entry meaning no
    // channels.
    pane->CopyToFields(QVariant::fromValue(two), false);
    EXPECT_EQ(pane->mEditedGroup, "*");
    EXPECT_EQ(pane->ChannelField->Text(), "8");
    EXPECT_EQ(StringConversions::GroupString(one->mask(), 1), "1-2");
    // Dropping the text does not clear the mark: the first group still carries its changed name.
    EXPECT_TRUE(one->externalChanges);
    // With no text pending, writing the fields back must leave the second group at 8; a leftover
    // "5-" would show up here.
    pane->CopyFromFields(QVariant());
    EXPECT_EQ(StringConversions::GroupString(std::dynamic_pointer_cast<GroupResource>(two)->mask(), 1), "8");
}

// Drives the pane alone, without page, list or device, so what is seen comes from the pane's own
// handling of its fields.
TEST_F(GroupsEditorTest, ThePaneWritesNumberAndNameAndShowsOnlyGroups)
{
    GroupPropertiesPanel pane;
    // Nothing handed in: an edit changes nothing and tells nothing.
    int changes = 0;
    QObject::connect(&pane, &GroupPropertiesPanel::DataChanged, &pane, [&] { ++changes; });
    pane.ClearFields();
    // ClearFields has disabled the field, and a disabled widget takes no keys. It is enabled by
    // hand so that the edit really reaches the pane while it holds no group.
    pane.NameField->setEnabled(true);
    QTest::keyClicks(pane.NameField, "x");
    EXPECT_EQ(changes, 0);

    auto group = std::make_shared<GroupResource>(7);
    // The pane shows a group only when this is set. The group numbered 8 at the end of the test
    // leaves it alone and gets empty, disabled fields.
    group->valid = true;
    group->name = "Wash";
    // QVariant keeps the exact type it is given, so the pointer is turned into a shared_ptr of the
    // base class first.
    pane.CopyToFields(QVariant::fromValue(std::shared_ptr<Resource>(group)), false);
    EXPECT_EQ(pane.NameField->Text(), "Wash");
    EXPECT_EQ(pane.NumberField->Text(), "7");

    struct NumberCase {
        const char *typed;
        int64_t newResID;
    };
    // newResID holds the number asked for, and the stored number stays as it is. On group 7,
    // typing 12 gives 12, typing 7 gives -1 for no change, and an empty field gives 0, which is
    // thus distinct from no change.
    for (const NumberCase &c : {NumberCase{"12", 12}, NumberCase{"7", -1}, NumberCase{"", 0}, NumberCase{"99999", 99999}}) {
        SCOPED_TRACE(c.typed);
        Retype(pane.NumberField, c.typed);
        EXPECT_EQ(group->newResID, c.newResID);
    }
    // No sixth digit.
    QTest::keyClicks(pane.NumberField, "9");
    EXPECT_EQ(pane.NumberField->Text(), "99999");
    EXPECT_EQ(group->newResID, 99999);

    // One retyped name may report several changes, one per key, so the check asks for more than
    // before rather than for a set count. The trailing space in the name is kept.
    const int before = changes;
    Retype(pane.NameField, "Back Wash ");
    EXPECT_EQ(group->name, "Back Wash ");
    EXPECT_GT(changes, before);

    // A pending number is shown in place of the stored one.
    group->newResID = 40;
    pane.CopyToFields(QVariant(), true);
    EXPECT_EQ(pane.NumberField->Text(), "40");
    // A group whose file held no group is not shown.
    auto unreadable = std::make_shared<GroupResource>(8);
    pane.CopyToFields(QVariant::fromValue(std::shared_ptr<Resource>(unreadable)), false);
    for (SuperTextField *field : {pane.NumberField, pane.NameField, pane.ChannelField}) {
        EXPECT_FALSE(field->isEnabled());
        EXPECT_EQ(field->Text(), "");
    }
}

// Covers which files become rows, their order, and how cells are drawn. Of the nine files five
// count: 3, 9, 10, 11 and 100. The extension matches in any letter case, while .bak, .grp, a file
// without extension and another type's file are left out.
TEST_F(GroupsEditorTest, TheListShowsEveryGroupFileInNumberOrder)
{
    Project project;
    project.Write("groups/3.GROUP", GroupRecord(3, "Doors"));
    project.Write("groups/3.group.bak", GroupRecord(3, "Old"));
    project.Write("groups/3.grp", GroupRecord(3, "Old"));
    project.Write("groups/readme", "x");
    project.Write("groups/4.timer", "x");
    // Channels 1, 3, 5 up to 999 have no neighbours that could merge into ranges, so the text
    // stays 500 numbers long and is sure to be wider than its column.
    QString everyOther;
    for (int channel = 1; channel < 1000; channel += 2)
        everyOther += QStringLiteral("%1,").arg(channel);
    project.Write("groups/100.group", GroupRecord(100, "Hundred", everyOther));
    project.Write("groups/10.group", GroupRecord(10, "Ten", ""));
    project.Write("groups/9.group", GroupRecord(9, "Nine", "1-3, 9"));
    project.Write("groups/11.group", "not a group");
    EditorWindow *window = OpenWindow(project.device, project.ShowPath());
    GroupsEditorPanel *page = ShowGroups(window);
    ASSERT_TRUE(page);
    ASSERT_TRUE(waitUntil([&] { return AllRead(page, 5); }));

    QStringList numbers;
    for (int row = 0; row < page->ObjectList->ListCount(); ++row)
        numbers << page->ObjectList->Cell(row, 1);
    // A number cell holds the stored number padded to eight digits, a slash and the pending
    // number, -1 for none. The order is by value: sorted by file name, 10 and 100 would come
    // before 9.
    EXPECT_EQ(numbers, QStringList({"00000003/-1", "00000009/-1", "00000010/-1", "00000011/-1", "00000100/-1"}));
    // The file that holds no group is a row that could not be read.
    EXPECT_EQ(page->ListCaption->Text(), "5 groups (1 could not be read)");
    EXPECT_EQ(page->ObjectList->Cell(Row(page, 9), 2), "Nine");
    EXPECT_EQ(page->ObjectList->Cell(Row(page, 9), 3), "1-3, 9");
    EXPECT_EQ(page->ObjectList->Cell(Row(page, 10), 3), "");
    EXPECT_EQ(page->ObjectList->ColumnWidths(), "30,72,40%");

    // A file that is no group: its number only, in orange; a row being read: in light grey.
    const int invalid = Row(page, 11);
    EXPECT_EQ(page->ObjectList->Cell(invalid, 2), "");
    EXPECT_EQ(page->ObjectList->Cell(invalid, 3), "");
    const QImage listed = ListPicture(page);
    EXPECT_GT(PixelsOf(listed, CellArea(page, invalid, 1), QColor(0xFF, 0x80, 0x00)), 0);
    EXPECT_EQ(PixelsOf(listed, CellArea(page, Row(page, 9), 1), QColor(0xFF, 0x80, 0x00)), 0);
    EXPECT_EQ(PixelsOf(listed, CellArea(page, Row(page, 9), 1), QColor(0xBB, 0xBB, 0xBB)), 0);
    EXPECT_EQ(PixelsOf(listed, CellArea(page, Row(page, 100), 1), QColor(0xBB, 0xBB, 0xBB)), 0);
    // The loading mark is set by hand for a single picture and taken back at once, so that the
    // later pictures show the row drawn as usual.
    page->ObjectList->rowData(Row(page, 100))->loading = true;
    const QImage reading = ListPicture(page);
    page->ObjectList->rowData(Row(page, 100))->loading = false;
    EXPECT_GT(PixelsOf(reading, CellArea(page, Row(page, 100), 1), QColor(0xBB, 0xBB, 0xBB)), 0);
    EXPECT_GT(PixelsOf(reading, CellArea(page, Row(page, 100), 3), QColor(0xBB, 0xBB, 0xBB)), 0);

    // Channels wider than their column end in an ellipsis inside it; the help tag has them all.
    const int wide = Row(page, 100);
    const QRect channels = CellArea(page, wide, 3);
    EXPECT_EQ(page->ObjectList->CellHelpTag(wide, 3), page->ObjectList->Cell(wide, 3));
    EXPECT_TRUE(page->ObjectList->Cell(wide, 3).endsWith("997, 999"));
    // Looks at a strip from 40 to 5 pixels before the right edge, where the shortened text must
    // still have ink. The next check wants the last three pixels empty, so the text ends inside
    // the cell.
    EXPECT_GT(InkIn(listed, channels.adjusted(channels.width() - 40, 0, -4, 0)), 0);
    EXPECT_EQ(InkIn(listed, channels.adjusted(channels.width() - 3, 0, 0, 0)), 0);
    // The shorter text of group 9 is drawn whole.
    EXPECT_GT(InkIn(listed, CellArea(page, Row(page, 9), 3)), 0);

    // A number typed but not applied: kept in the cell text, shown in parentheses.
    ASSERT_TRUE(Select(page, 9));
    // Taken after the row is selected, so the highlight is the same in both pictures and only the
    // drawn number can make them differ.
    const QImage before = ListPicture(page).copy(CellArea(page, Row(page, 9), 1));
    Retype(page->propertiesPanel->NumberField, "15");
    EXPECT_EQ(page->ObjectList->Cell(Row(page, 9), 1), "00000009/15");
    EXPECT_TRUE(page->touched());
    EXPECT_NE(ListPicture(page).copy(CellArea(page, Row(page, 9), 1)), before);
    // Back to its own number: nothing is edited any more.
    Retype(page->propertiesPanel->NumberField, "9");
    EXPECT_FALSE(page->touched());
    EXPECT_EQ(page->ObjectList->Cell(Row(page, 9), 1), "00000009/-1");
}

// Takes a page from an empty list through its first new record to the stored file, with the
// caption, menu text and buttons at each stage.
TEST_F(GroupsEditorTest, AnEmptyFolderAndOneGroupAreCounted)
{
    Project project({"groups/"});
    EditorWindow *window = OpenWindow(project.device, project.ShowPath());
    GroupsEditorPanel *page = ShowGroups(window);
    ASSERT_TRUE(page);
    ASSERT_TRUE(waitUntil([&] { return AllRead(page, 0); }));
    EXPECT_EQ(page->ListCaption->Text(), "No Groups (Click \"+\" to add a new Group)");
    EXPECT_FALSE(page->ApplyButton->isEnabled());
    EXPECT_FALSE(page->RevertButton->isEnabled());

    // File > New reads as the page's and makes group 1.
    window->activateWindow();
    // The menu goes by the focus, so the list has it before the items are enabled, and they are
    // enabled before the text is read.
    page->ObjectList->setFocus();
    platform::MenuDispatcher::EnableMenuItems(window);
    EXPECT_EQ(platform::MenuModel::Shared().Item("FileNew")->text, "New Group\u2026");
    ASSERT_TRUE(platform::MenuDispatcher::Choose(QStringLiteral("FileNew"), window));
    // A new record takes the highest listed number plus one: 1 in an empty list, and in the tests
    // below 10 after 9 and 101 after 100. It lives in the list as a row, but no file exists until
    // Save.
    EXPECT_EQ(page->Pending.Number(), 1);
    EXPECT_EQ(page->ListCaption->Text(), "1 group");
    EXPECT_EQ(page->propertiesPanel->NameField->Text(), "Untitled Group");
    EXPECT_EQ(page->ApplyButton->text(), "Save");
    EXPECT_TRUE(page->ApplyButton->isDefault());
    EXPECT_EQ(page->RevertButton->text(), "Cancel");
    EXPECT_TRUE(page->RevertButton->isEnabled());
    QTest::mouseClick(page->ApplyButton, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return AllRead(page, 1) && QFile::exists(project.dir.filePath("groups/1.group")); }));
    EXPECT_EQ(RecordIn<GroupResource>(ReadProjectFile(project, "groups/1.group")).name, "Untitled Group");
    // -1 means that no new record is waiting; the stored group is now an ordinary one.
    EXPECT_EQ(page->Pending.Number(), -1);
    EXPECT_FALSE(page->ApplyButton->isEnabled());
}

TEST_F(GroupsEditorTest, ARenumberAppliedBeforeTheLastIsAnsweredMovesTheFileWhereThatOneLeftIt)
{
    EditorWindow *window = OpenOnDevice({{3, "Exit"}, {5, "Five"}, {9, "Nine"}});
    ASSERT_TRUE(window);
    GroupsEditorPanel *page = ShowGroups(window);
    ASSERT_TRUE(page);
    // 2, 3, 5, 9, 10 and 100.
    ASSERT_TRUE(waitUntil([&] { return AllRead(page, 6); }));
    // A fatal check inside a helper leaves just that helper. The macro around the call ends this
    // test as well, so later steps do not run on a broken state.
    ASSERT_NO_FATAL_FAILURE(RenumbersAgainBeforeTheLastIsAnswered<GroupResource>(page, 6));
}

// Runs the storing steps one after another on one page, so each relies on the rows the last one
// left: 6 at first, 7 with the new group, 6 after one group has replaced another, and 7 again
// after the duplicate.
TEST_F(GroupsEditorTest, StoringOnTheCardFollowsEveryAnswerAndSendsNoCommand)
{
    EditorWindow *window = OpenOnDevice({{3, "Exit"}, {5, "Five"}, {9, "Nine"}});
    ASSERT_TRUE(window);
    GroupsEditorPanel *page = ShowGroups(window);
    ASSERT_TRUE(page);
    // 2, 3, 5, 9, 10 and 100.
    ASSERT_TRUE(waitUntil([&] { return AllRead(page, 6); }));
    GroupPropertiesPanel *pane = page->propertiesPanel;
    // The starting point for the last check of the test, which shows that storing, renumbering and
    // duplicating groups add no command request.
    const int commandsBefore = CommandsSent();

    // A new group after 100, numbered 7 before its first Save: stored as 7, nothing else written.
    QTest::mouseClick(page->NewButton, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(page->Pending.Number(), 101);
    Retype(pane->NumberField, "7");
    Retype(pane->ChannelField, "2, 4");
    QTest::mouseClick(page->ApplyButton, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return server.Exists("shows/Demo/groups/7.group"); }));
    // Channels 2 and 4 are 0x40 and 0x10, together 0x50.
    EXPECT_EQ(RecordIn<GroupResource>(server.ReadFile("shows/Demo/groups/7.group")).mask(), QByteArray("\x50", 1));
    EXPECT_FALSE(server.Exists("shows/Demo/groups/101.group"));
    ASSERT_TRUE(waitUntil([&] { return AllRead(page, 7) && page->ObjectList->selectedRow() == Row(page, 7); }));
    EXPECT_EQ(page->ApplyButton->text(), "Apply");
    EXPECT_FALSE(page->ApplyButton->isEnabled());

    // 3 onto 5 declined, 3 to the free 8, 8 onto 5.
    ASSERT_NO_FATAL_FAILURE(RenumbersOnTheCard<GroupResource>(page, 7, "Group"));

    // Revert of a stored group brings back what was read, twice over; of a new one, takes its row away.
    ASSERT_TRUE(Select(page, 2));
    // The second round shows that Revert works from a kept copy. Were that copy itself handed to
    // the pane, the edits of round two would change it and there would be nothing left to go back
    // to.
    for (int round = 0; round < 2; ++round) {
        Retype(pane->NameField, "Foyer");
        Retype(pane->NumberField, "44");
        Retype(pane->ChannelField, "9-12");
        EXPECT_TRUE(page->RevertButton->isEnabled());
        QTest::mouseClick(page->RevertButton, Qt::LeftButton);
        EXPECT_EQ(pane->NameField->Text(), TestShow::kGroups[0].name);
        EXPECT_EQ(pane->NumberField->Text(), "2");
        EXPECT_EQ(pane->ChannelField->Text(), "1-4");
        EXPECT_FALSE(page->touched());
        EXPECT_FALSE(page->RevertButton->isEnabled());
        EXPECT_EQ(page->ObjectList->Cell(Row(page, 2), 1), "00000002/-1");
    }
    ASSERT_NO_FATAL_FAILURE(RevertedNewRecordLeaves(page, 6, "Group"));

    // Duplicate 9 to 12 through the Extras menu, 101 proposed.
    ASSERT_NO_FATAL_FAILURE(DuplicatesThroughExtras<GroupResource>(page, 9, "Nine", "101", 12, 7));

    ASSERT_NO_FATAL_FAILURE(RefusedStoreIsTold(page, 13, 7, "Group"));

    EXPECT_EQ(CommandsSent(), commandsBefore) << "groups are stored as files only";
}

// A new group may be renumbered before its first Save. If the wanted number belongs to another
// file, the page asks first, and Cancel must cost neither the existing group nor the new one's
// other edits.
TEST_F(GroupsEditorTest, AProjectAsksBeforeANewGroupTakesANumberInUse)
{
    Project project;
    project.Write("groups/1.group", GroupRecord(1, "One"));
    project.Write("groups/2.group", GroupRecord(2, "Stage"));
    project.Write("groups/9.group", GroupRecord(9, "Nine"));
    EditorWindow *window = OpenWindow(project.device, project.ShowPath());
    GroupsEditorPanel *page = ShowGroups(window);
    ASSERT_TRUE(page);
    ASSERT_TRUE(waitUntil([&] { return AllRead(page, 3); }));
    GroupPropertiesPanel *pane = page->propertiesPanel;
    ScriptedUi &ui = ScriptedUi::Instance();

    // 1, 2 and 9 listed: the new group is 10.
    QTest::mouseClick(page->NewButton, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(page->Pending.Number(), 10);
    Retype(pane->NameField, "Encore");
    Retype(pane->NumberField, "2");
    // The answer is queued before the click, because the question comes up and is answered while
    // the click is being handled.
    ui.messageAnswers.enqueue(platform::MessageAnswer::Cancel);
    QTest::mouseClick(page->ApplyButton, Qt::LeftButton);
    EXPECT_EQ(ui.LastMessage(),
              "Are you sure you want to change the number of Group 10 to Group 2 which will overwrite the existing "
              "Group 2?");
    // Declined, nothing is stored: the group waits under its own number, still to save.
    ASSERT_TRUE(waitUntil([&] { return AllRead(page, 4); }));
    EXPECT_FALSE(QFile::exists(project.dir.filePath("groups/10.group")));
    EXPECT_EQ(RecordIn<GroupResource>(ReadProjectFile(project, "groups/2.group")).name, "Stage");
    EXPECT_EQ(page->Pending.Number(), 10);
    EXPECT_EQ(pane->NumberField->Text(), "10");
    EXPECT_EQ(pane->NameField->Text(), "Encore");
    QTest::mouseClick(page->ApplyButton, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(project.dir.filePath("groups/10.group")) && AllRead(page, 4); }));
    EXPECT_EQ(RecordIn<GroupResource>(ReadProjectFile(project, "groups/10.group")).name, "Encore");
}

// An edited group is stored when the user moves on, with no question. The same edit is left in
// four ways, and each must write group 1 and leave group 2 alone.
TEST_F(GroupsEditorTest, LeavingAnEditedGroupStoresItUnasked)
{
    Project project;
    project.Write("groups/1.group", GroupRecord(1, "One"));
    project.Write("groups/2.group", GroupRecord(2, "Two"));
    EditorWindow *window = OpenWindow(project.device, project.ShowPath());
    GroupsEditorPanel *page = ShowGroups(window);
    ASSERT_TRUE(page);
    ASSERT_TRUE(waitUntil([&] { return AllRead(page, 2); }));
    GroupPropertiesPanel *pane = page->propertiesPanel;
    ScriptedUi &ui = ScriptedUi::Instance();
    const auto nameOf = [&](const char *path) { return RecordIn<GroupResource>(ReadProjectFile(project, path)).name; };
    const auto channelsOf = [&](const char *path) {
        return StringConversions::GroupString(RecordIn<GroupResource>(ReadProjectFile(project, path)).mask(), 1);
    };

    struct Leave {
        const char *how;
        std::function<void()> leave;
    };
    // Each entry is run inside the loop below and captures page and window by reference. A failed
    // ASSERT in one of them ends only that lambda; the file checks after it still run.
    const Leave ways[] = {
        {"another row", [&] { ASSERT_TRUE(Select(page, 2)); }},
        {"another page",
         [&] {
             window->SelectItemByName("Macros", "RESOURCES");
             // Coming back must give the same page object, since the loop goes on using the page
             // and pane pointers taken at the start.
             ASSERT_EQ(ShowGroups(window), page);
         }},
        {"a new group", [&] { QTest::mouseClick(page->NewButton, Qt::LeftButton, {}, QPoint(5, 5)); }},
        {"a duplicate",
         [&] {
             page->DuplicateShowDialog();
             DuplicateWindow *dialog = ShownDuplicateWindow();
             ASSERT_TRUE(dialog);
             dialog->close();
         }},
    };
    int round = 0;
    for (const Leave &way : ways) {
        SCOPED_TRACE(way.how);
        // The "a new group" round leaves an unsaved record behind. Revert takes it away, so the
        // next round starts from the two stored groups again.
        if (page->Pending.Number() >= 0)
            QTest::mouseClick(page->RevertButton, Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return AllRead(page, 2); }));
        ASSERT_TRUE(Select(page, 1));
        // Name and channels differ in each round, "One 1" with channel 11 up to "One 4" with
        // channel 14, so a file left by an earlier round cannot pass for the new one.
        const QString name = QStringLiteral("One %1").arg(++round);
        Retype(pane->NameField, name);
        Retype(pane->ChannelField, QString::number(round + 10));
        // The number of messages so far; if it is the same after leaving, no question was asked.
        const qsizetype asked = ui.CountOf("message");
        way.leave();
        ASSERT_TRUE(waitUntil([&] { return nameOf("groups/1.group") == name; }));
        EXPECT_EQ(channelsOf("groups/1.group"), QString::number(round + 10));
        EXPECT_EQ(ui.CountOf("message"), asked);
        EXPECT_EQ(nameOf("groups/2.group"), "Two");
    }
}

TEST_F(GroupsEditorTest, DeletingAsksUnlessOptionIsHeldAndEmptiesThePaneOfTheGroupShown)
{
    // The shared test does the deleting; the lambda adds this page's own check, that the name
    // field is disabled once the group shown is gone.
    DeletesAskUnlessOptionIsHeld(ShowGroups, Select, "Group", [](GroupsEditorPanel *page) {
        EXPECT_FALSE(page->propertiesPanel->NameField->isEnabled());
    });
}

TEST_F(GroupsEditorTest, AnUnreadableGroupIsMarkedTheOthersLoadAndItCannotBeCopied)
{
    Project project;
    project.Write("groups/4.group", GroupRecord(4, "Four"));
    GroupsEditorPanel *page = nullptr;
    // The helper fills in the page pointer, which is why it starts as null and the call is
    // wrapped: after a fatal failure there it might not be usable.
    ASSERT_NO_FATAL_FAILURE(OpensWithAnUnreadableRecord(project, ShowGroups, 4, "Group", page));
    EXPECT_EQ(page->ObjectList->Cell(Row(page, 4), 2), "Four");

    // Copying it would store a blank group: a beep, and nothing written.
    const int beeps = ScriptedUi::Instance().beeps;
    page->Storer->Duplicate(2, 9);
    EXPECT_EQ(ScriptedUi::Instance().beeps, beeps + 1);
    // That a file is absent proves little while work is still queued, so the posted calls are run
    // to their end first.
    ASSERT_TRUE(PostedCallsDone());
    EXPECT_FALSE(QFile::exists(project.dir.filePath("groups/9.group")));
}

// The card's copy of group 5 changes behind the list's back, then the group is read while edits
// are pending. The edits stay, and Revert goes back to the new copy. The helper is given the name
// to expect; the channels are checked here, 30 being the newly read value.
TEST_F(GroupsEditorTest, ASelectedGroupReadAfterEditsKeepsThemAndRenewsWhatRevertRestores)
{
    EditorWindow *window = OpenOnDevice({{5, "Five"}});
    ASSERT_TRUE(window);
    GroupsEditorPanel *page = ShowGroups(window);
    ASSERT_TRUE(page);
    ASSERT_TRUE(waitUntil([&] { return AllRead(page, 4); }));
    // Changed on the card since the list read it.
    ASSERT_NO_FATAL_FAILURE(ReadAfterEditsKeepsThem<GroupResource>(page, GroupRecord(5, "Backstage", "30"), "Backstage"));
    EXPECT_EQ(page->propertiesPanel->ChannelField->Text(), "30");
}

// Closes the window between sending a store and its answer. The request still has to reach the
// card, and the late answer must not touch the destroyed page.
TEST_F(GroupsEditorTest, AReplyAfterThePageHasClosedIsDropped)
{
    EditorWindow *window = OpenOnDevice();
    ASSERT_TRUE(window);
    // A QPointer turns null when its object is destroyed, so the test can watch the page go
    // without holding a dangling pointer.
    QPointer<GroupsEditorPanel> page = ShowGroups(window);
    ASSERT_TRUE(page);
    ASSERT_TRUE(waitUntil([&] { return AllRead(page, 3); }));
    ASSERT_TRUE(Select(page, 10));
    Retype(page->propertiesPanel->NameField, "Closing");
    QTest::mouseClick(page->ApplyButton, Qt::LeftButton);
    // The window closes with the store on its way; its answer finds no page.
    CloseEditorWindows();
    // Objects given to deleteLater wait for a DeferredDelete event, so these are delivered by hand
    // here.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(waitUntil([&] { return page.isNull(); }));
    ASSERT_TRUE(waitUntil([&] { return RecordIn<GroupResource>(server.ReadFile("shows/Demo/groups/10.group")).name == "Closing"; }));
}

// The device reports one change counter per folder. The page compares the one for groups with the
// last it recorded and lists again when they differ; with another show active it hides the live
// column and compares nothing.
TEST_F(GroupsEditorTest, TheLiveColumnFollowsTheGroupCounterAndTheActiveShow)
{
    Project project;
    project.Write("groups/1.group", GroupRecord(1, "One"));
    EditorWindow *window = OpenWindow(project.device, project.ShowPath());
    GroupsEditorPanel *page = ShowGroups(window);
    ASSERT_TRUE(page);
    ASSERT_TRUE(waitUntil([&] { return AllRead(page, 1); }));
    int listings = 0;
    QObject::connect(page->ObjectList, &QVResourceListBox::DirectoryUpdated, page, [&] { ++listings; });
    // Builds a status with slot 2 for the groups and the slots on either side set to something
    // else, so that reading a wrong slot would cause an unexpected listing.
    const auto counted = [](uint8_t groups, uint8_t others) {
        Brevant::SystemStatus status = Status();
        status.setResChangeSeed(2, groups);
        // The counters of the other folders are not the page's.
        status.setResChangeSeed(1, others);
        status.setResChangeSeed(3, others);
        return status;
    };

    // One status report and the state expected after it. The listings add up over the rows, so a
    // listing that arrives late and unwanted still upsets the count of a later row.
    struct Report {
        uint8_t counter;
        uint8_t others;
        bool active;
        int listings;
        const char *widths;
    };
    // The counter is a byte that wraps, so any difference counts, not just a higher value. While
    // another show is active, 9 is not recorded; when the show is back, 9 is compared with the old
    // 0 and brings listing 2.
    const Report reports[] = {
        {255, 0, true, 0, "30,72,40%"}, // the first only records the counter
        {255, 0, true, 0, "30,72,40%"}, // unchanged
        {255, 4, true, 0, "30,72,40%"}, // another folder changed
        {0, 4, true, 1, "30,72,40%"},   // 255 to 0 is a change
        {0, 4, false, 1, "0,72,40%"},   // another show: the column goes, nothing compared
        {9, 4, false, 1, "0,72,40%"},
        {9, 4, true, 2, "30,72,40%"},   // back, and the counter moved meanwhile
        {3, 4, true, 3, "30,72,40%"},   // down is a change too
    };
    for (const Report &report : reports) {
        SCOPED_TRACE(testing::Message() << int(report.counter) << " " << int(report.others) << " " << report.active);
        page->SystemStatusChanged(counted(report.counter, report.others), report.active);
        ASSERT_TRUE(waitUntil([&] { return listings == report.listings && AllRead(page, 1); }));
        EXPECT_EQ(page->ObjectList->ColumnWidths(), report.widths);
    }
    // The width the column had before it was hidden is remembered, which is how "0,72,40%" can go
    // back to "30,72,40%".
    EXPECT_EQ(page->Columns->HiddenLiveWidth(), "30");
    EXPECT_EQ(page->mLastGroupSeed, 3);
}

// The mark in the first column selects a group on the device and leaves the list's own selection
// alone. It acts on release over the cell where the press began, like a button.
TEST_F(GroupsEditorTest, TheTriangleSelectsTheGroupOnTheDevice)
{
    EditorWindow *window = OpenOnDevice({{5, "Five"}});
    ASSERT_TRUE(window);
    GroupsEditorPanel *page = ShowGroups(window);
    ASSERT_TRUE(page);
    ASSERT_TRUE(waitUntil([&] { return AllRead(page, 4); }));
    // The live column has to be visible, or there is no mark to press.
    ASSERT_TRUE(page->Columns->LiveVisible());
    QWidget *viewport = page->ObjectList->viewport();
    const auto sent = [&](const QByteArray &target) { return fake.Targets().count(target); };

    // A pending number does not change what is selected on the device.
    ASSERT_TRUE(Select(page, 5));
    // The file is still number 5 on the device until Apply, so the command must be U5 and not U12.
    Retype(page->propertiesPanel->NumberField, "12");
    const int row = Row(page, 5);
    const QPoint mark = CellCentre(page, row, 0);
    Mouse(viewport, QEvent::MouseMove, mark, Qt::NoButton);
    const QImage hovered = ListPicture(page);
    // This point lies inside the drawn mark. It is light grey under the mouse and darker while
    // pressed, so the two pictures tell the states apart.
    EXPECT_EQ(hovered.pixelColor(CellArea(page, row, 0).topLeft() + QPoint(9, 8)), QColor(0xDD, 0xDD, 0xDD));
    Mouse(viewport, QEvent::MouseButtonPress, mark, Qt::LeftButton);
    EXPECT_EQ(ListPicture(page).pixelColor(CellArea(page, row, 0).topLeft() + QPoint(9, 8)), QColor(0x6E, 0x6E, 0x6E));
    Mouse(viewport, QEvent::MouseButtonRelease, mark, Qt::NoButton);
    ASSERT_TRUE(waitUntil([&] { return sent("/exe.cgi?usr=0&cmd=U5") == 1; }));
    EXPECT_EQ(page->ObjectList->selectedRow(), row) << "the selection stays";

    // Pressed and let go elsewhere: nothing is sent.
    Mouse(viewport, QEvent::MouseMove, CellCentre(page, Row(page, 2), 0), Qt::NoButton);
    Mouse(viewport, QEvent::MouseButtonPress, CellCentre(page, Row(page, 2), 0), Qt::LeftButton);
    // The press was on the mark of group 2, the release is in its name column. Whether U2 was sent
    // is checked at the end, after a later command has gone out and a stray one would have had
    // time to show.
    Mouse(viewport, QEvent::MouseMove, CellCentre(page, Row(page, 2), 2), Qt::LeftButton);
    Mouse(viewport, QEvent::MouseButtonRelease, CellCentre(page, Row(page, 2), 2), Qt::NoButton);

    // Below the last row: a beep and nothing sent.
    const int beeps = ScriptedUi::Instance().beeps;
    const int sentBefore = int(fake.Targets().size());
    // Rows count from 0, so ListCount() is the first row past the end.
    ClickRunMark(page, page->ObjectList->ListCount());
    EXPECT_EQ(ScriptedUi::Instance().beeps, beeps + 1);
    EXPECT_EQ(int(fake.Targets().size()), sentBefore);
    // With a playback, the playback goes first.
    page->DoSelectGroupInRow(Row(page, 10), 3);
    ASSERT_TRUE(waitUntil([&] { return sent("/exe.cgi?usr=0&cmd=P3+U10") == 1; }));
    EXPECT_EQ(sent("/exe.cgi?usr=0&cmd=U2"), 0);
    EXPECT_EQ(sent("/exe.cgi?usr=0&cmd=U5"), 1);
}

// The helper gets the action, the request to be refused and the text to expect. The message names
// the group by its number, as the command does.
TEST_F(GroupsEditorTest, AGroupTheDeviceDidNotSelectIsToldOnceOverTheWindow)
{
    EditorWindow *window = OpenOnDevice({{5, "Five"}});
    ASSERT_TRUE(window);
    GroupsEditorPanel *page = ShowGroups(window);
    ASSERT_TRUE(page);
    ASSERT_TRUE(waitUntil([&] { return AllRead(page, 4); }));
    ExpectRefusedCommandToldOnce(
        window, [&] { ClickRunMark(page, Row(page, 5)); }, "/exe.cgi?usr=0&cmd=U5",
        "Group 5 could not be selected on the device.");
}

} // namespace
