// The Timecode Events page: an event's number as its time and back, the list of the show's event
// files, and storing, renumbering, deleting and copying events on a device's card and in a project.
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QFile>
#include <QPointer>
#include <QTest>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>

#include "EditorWindowTesting.h"
#include "NumberedPageTesting.h"
#include "UiTesting.h"
#include "controls/ListControlFillerBar.h"
#include "controls/QVScriptButton.h"
#include "controls/QVScriptWindow.h"
#include "controls/SuperPushButton.h"
#include "controls/SuperSpriteButton.h"
#include "controls/SuperTextField.h"
#include "controls/TimecodeTextField.h"
#include "editors/timecode/TimecodeEditorPanel.h"
#include "editors/timecode/TimecodePropertiesPanel.h"
#include "model/TimecodeResource.h"
#include "panels/DuplicateWindow.h"
#include "panels/ScrollContainer.h"

namespace {

using namespace EditorWindowTesting;
using NumberedPageTesting::RecordIn;

// Encodes through TimecodeResource itself, so the fixture files follow whatever layout the class
// writes. The bytes are spelled out by hand in ANewEventIsSavedWithOneReloadAndItsExactRecord,
// which is where a change of layout shows.
QByteArray TimecodePageRecord(const QString &name, const QString &action = "GO 1")
{
    TimecodeResource event;
    event.name = name;
    event.action = action;
    return event.StringValue();
}

TEST(TimecodeNumbersTest, AnEventNumberBecomesItsPackedTimeAndBack)
{
    // back is kept apart from number because the way there can lose something: the packed form has
    // one byte for the hours, so a number of 256 hours or more, or a negative one, comes back as
    // another number.
    struct Case {
        int64_t number;
        uint32_t packed;
        const char *shown; // by the time field
        int64_t back;
    };
    // The decimal digits are taken in pairs from the right, each pair going into one byte: 120000
    // is 12 minutes, and 12 is 0x0C in the second byte. Pairs are not held to clock limits, so
    // 1996000 stays 01:99:60:00. Hours wrap at 256: 300 - 256 = 44, or 0x2C. For -1 the frames are
    // -1, which sets all 32 bits, and reading the four bytes of 255 back gives 257575755.
    const Case cases[] = {
        {1020304, 0x01020304, "01:02:03:04", 1020304},
        {0, 0x00000000, "00:00:00:00", 0},
        {1, 0x00000001, "00:00:00:01", 1},
        {1000000, 0x01000000, "01:00:00:00", 1000000},
        {120000, 0x000C0000, "00:12:00:00", 120000},
        {23595929, 0x173B3B1D, "23:59:59:29", 23595929},
        {1996000, 0x01633C00, "01:99:60:00", 1996000},
        {99999999, 0x63636363, "99:99:99:99", 99999999},
        {255999999, 0xFF636363, "255:99:99:99", 255999999},
        {256000000, 0x00000000, "00:00:00:00", 0},
        {300000000, 0x2C000000, "44:00:00:00", 44000000},
        {-1, 0xFFFFFFFF, "255:255:255:255", 255 * 1000000 + 255 * 10000 + 255 * 100 + 255},
    };
    // One field serves all the cases, so each new value also has to replace the text left by the
    // one before.
    TimecodeTextField field;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.number);
        const uint32_t packed = TimecodePropertiesPanel::ResIDToTimecode(c.number);
        EXPECT_EQ(packed, c.packed);
        field.timecode(packed);
        EXPECT_EQ(field.Text(), c.shown);
        EXPECT_EQ(TimecodePropertiesPanel::TimecodeToResID(packed), c.back);
    }
    // Every number the hours byte can hold comes back; a stride through them, and the ends.
    for (int64_t number = 0; number < 256000000; number += 9973)
        ASSERT_EQ(TimecodePropertiesPanel::TimecodeToResID(TimecodePropertiesPanel::ResIDToTimecode(number)), number);
    // The stride starts at 0 but its last number is 255996937, so the highest number that fits
    // needs a check of its own.
    EXPECT_EQ(TimecodePropertiesPanel::TimecodeToResID(TimecodePropertiesPanel::ResIDToTimecode(255999999)),
              255999999);
    // No 64-bit number overflows on its way (the sanitisers watch): only the low 32 bits of the sum count.
    const struct {
        // The largest value ends in 246775807 once its hours are cut: 9223372036854 hours leave
        // 246 (0xF6) modulo 256, followed by 77, 58 and 7. For the smallest value all four parts
        // are negative, and their sum modulo 2^32 is 0x09B2C5F8.
        int64_t number;
        uint32_t packed;
    } extremes[] = {
        {std::numeric_limits<int64_t>::max(), 0xF64D3A07},
        {std::numeric_limits<int64_t>::min(), 0x09B2C5F8},
        {std::numeric_limits<int64_t>::min() + 1, 0x09B2C5F9},
        {-256000000, 0x00000000},
        {int64_t(1) << 62, 0x7B264F04},
    };
    for (const auto &e : extremes) {
        SCOPED_TRACE(e.number);
        EXPECT_EQ(TimecodePropertiesPanel::ResIDToTimecode(e.number), e.packed);
    }
    // Unpacking starts from an unsigned value, so the result is never negative: 246 * 1000000 + 77
    // * 10000 + 58 * 100 + 7.
    EXPECT_EQ(TimecodePropertiesPanel::TimecodeToResID(0xF64D3A07), 246775807);
}

// Unlike the time field, this text is made from the number itself and not from the packed time.
// Hours are therefore not cut to a byte, and a negative number gets a single minus in front of its
// digits. The smallest 64-bit value is included because its magnitude does not fit in an int64_t,
// so simply negating it would overflow.
TEST(TimecodeNumbersTest, TheListDrawsANumberAsFourPairsOfDigits)
{
    EXPECT_EQ(TimecodeEditorPanel::TimecodeText(1020304), "01:02:03:04");
    EXPECT_EQ(TimecodeEditorPanel::TimecodeText(0), "00:00:00:00");
    EXPECT_EQ(TimecodeEditorPanel::TimecodeText(5930), "00:00:59:30");
    EXPECT_EQ(TimecodeEditorPanel::TimecodeText(255999999), "255:99:99:99");
    EXPECT_EQ(TimecodeEditorPanel::TimecodeText(-1), "-00:00:00:01");
    EXPECT_EQ(TimecodeEditorPanel::TimecodeText(std::numeric_limits<int64_t>::min()), "-9223372036854:77:58:08");
}

// Adds to the shared page fixture what is particular to events: the record written for one, the
// name of its file, typing into the time field, and looking up requests in the fake device's log.
// Tests on a device start from OpenEvents; tests in a project write their own files and call
// ShowEvents.
class TimecodeEditorTest : public NumberedPageTesting::NumberedPageTest<TimecodeEditorPanel> {
protected:
    TimecodeEditorTest() : NumberedPageTest("timecode", "tcevent") {}
    // The number is left unused because a record does not contain it; an event's number is known
    // from its file name alone. That is why a duplicate can be byte for byte the same as its
    // source.
    QByteArray CardRecord(int64_t, const QString &name) const override { return TimecodePageRecord(name); }

    // Pads to eight digits, so 100 becomes timecode/00000100.tcevent. The path is relative to the
    // show folder, which lets the same string serve for the card, for a project folder and for
    // matching the end of a request's target.
    static QString EventFile(int64_t number)
    {
        return QStringLiteral("timecode/%1.tcevent").arg(number, 8, 10, QLatin1Char('0'));
    }
    // Relative to the root of the card, with Demo as the show that the device tests work in.
    QString CardFile(int64_t number) const { return "shows/Demo/" + EventFile(number); }
    QByteArray Card(int64_t number) const { return server.ReadFile(CardFile(number)); }
    bool OnCard(int64_t number) const { return server.Exists(CardFile(number)); }

    // The show on a fake device with these events on its card, the page shown.
    TimecodeEditorPanel *OpenEvents(const QList<QPair<int64_t, QString>> &events)
    {
        // A null result means the window did not open; callers assert on the page before they use
        // it.
        EditorWindow *window = OpenOnDevice();
        if (!window)
            return nullptr;
        // Only these events: the shared show's own are taken away.
        QDir(server.SdCard() + "/shows/Demo/timecode").removeRecursively();
        // Made again even when no events are given, so that an empty list means an empty folder
        // and not a missing one.
        server.MakeFolder("shows/Demo/timecode");
        for (const auto &[number, name] : events)
            server.WriteFile(CardFile(number), TimecodePageRecord(name));
        // Comes last, so that the page is brought up over a folder that already holds its final
        // files.
        return ShowEvents(window);
    }

    static TimecodeEditorPanel *ShowEvents(EditorWindow *window) { return ShowPage(window, "Timecode", "TRIGGERS"); }

    // Clicks the event's row and waits for the pane to show it, read.
    static bool SelectEvent(TimecodeEditorPanel *page, int64_t number)
    {
        // The enabled time field stands for "read". It stays disabled for a file that holds no
        // event, so this cannot be used to select such a row; ClickRow is used there instead.
        return SelectHeld(page, number, [page] { return page->propertiesPanel->mEvent; },
                          [page] { return page->propertiesPanel->TimeField->isEnabled(); });
    }

    // Types a time into the time field as eight digits, from its first place.
    static void TypeTime(TimecodeEditorPanel *page, const QString &digits)
    {
        // The digits are typed without colons: "01020304" gives 01:02:03:04. The position is set
        // after the focus, so whatever taking the focus does to the selection has no effect on
        // where typing begins. The time is left pending; storing it takes a click on the Apply
        // button.
        TimecodeTextField *field = page->propertiesPanel->TimeField;
        field->setFocus();
        field->SetSelStart(0);
        field->SetSelLength(0);
        QTest::keyClicks(field, digits);
    }

    // Compares the end of the target only, so callers pass EventFile's path without the show in
    // front of it. The count covers the whole log, not just the requests since the last step.
    int Sent(const QByteArray &method, const QString &file) const
    {
        int count = 0;
        for (const FakeDevice::Request &request : fake.requests)
            count += request.method == method && request.target.endsWith(file.toUtf8()) ? 1 : 0;
        return count;
    }
    // Where in the device's log a request came; -1 when it did not.
    int SentAt(const QByteArray &method, const QString &file) const
    {
        // Finds the earliest match, so for a file sent more than once this is the place of its
        // first request.
        for (int i = 0; i < fake.requests.size(); ++i)
            if (fake.requests[i].method == method && fake.requests[i].target.endsWith(file.toUtf8()))
                return i;
        return -1;
    }
};

// Follows one project folder through listing, drawing, a pending time and the blanked pane. The
// later picture comparisons rely on the row states set earlier being put back.
TEST_F(TimecodeEditorTest, TheListShowsEachEventFileAtItsTime)
{
    Project project;
    // Six files are written and four are to be listed. An extension in capitals counts, and so
    // does a file whose contents are no event; another extension or a file in an inner folder does
    // not.
    project.Write("timecode/00010203.TCEVENT", TimecodePageRecord("Upper", "GO 2"));
    project.Write("timecode/01020304.tcevent", TimecodePageRecord("Intro"));
    project.Write("timecode/00001000.tcevent", TimecodePageRecord("Ten seconds"));
    project.Write("timecode/00000007.tcevent", "not an event");
    project.Write("timecode/00000009.macro", TimecodePageRecord("Wrong kind"));
    project.Write("timecode/inner/00000005.tcevent", TimecodePageRecord("Inside"));
    EditorWindow *window = OpenWindow(project.device, project.ShowPath());
    TimecodeEditorPanel *page = ShowEvents(window);
    ASSERT_TRUE(page);
    ASSERT_TRUE(waitUntil([&] { return AllRead(page, 4); }));
    EXPECT_EQ(page->TitleLabel->text(), "Timecode Events");
    EXPECT_EQ(page->ObjectList->ColumnCount(), 3);
    EXPECT_EQ(page->ObjectList->Heading(0), "Timecode");
    // The file that holds no event is a row that could not be read.
    EXPECT_EQ(page->ListCaption->Text(), "4 Timecode Events (1 could not be read)");

    // The first cell reads as the stored number, a slash and the pending number, with -1 when none
    // is pending. The rows come in order of number, although the files were written in another
    // order.
    QStringList keys;
    for (int row = 0; row < page->ObjectList->ListCount(); ++row)
        keys << page->ObjectList->Cell(row, 0);
    EXPECT_EQ(keys, QStringList({"00000007/-1", "00001000/-1", "00010203/-1", "01020304/-1"}));
    EXPECT_EQ(page->ObjectList->Cell(Row(page, 1000), 1), "Ten seconds");
    EXPECT_EQ(page->ObjectList->Cell(Row(page, 1000), 2), "GO 1");
    const int bad = Row(page, 7);
    EXPECT_EQ(page->ObjectList->Cell(bad, 1), "");

    // Orange for the file that holds no event, grey while a row is read, else the list's colour.
    const QColor orange(0xFF, 0x80, 0x00), grey(0xBB, 0xBB, 0xBB);
    // Taken while no row is loading and nothing is pending, so orange can only come from the
    // unreadable file.
    const QImage listed = ListPicture(page);
    EXPECT_GT(PixelsOf(listed, CellArea(page, bad, 0), orange), 0);
    EXPECT_EQ(PixelsOf(listed, CellArea(page, Row(page, 1020304), 0), orange), 0);
    // Some pixels of a row already read may happen to have this grey, so they are counted first
    // and the loading row has to exceed them by more than 10.
    const int greyRead = PixelsOf(listed, CellArea(page, Row(page, 1020304), 0), grey);
    // The flag is set by hand, so the test need not catch the short time in which a row is really
    // being read. It is cleared again below, because the pictures compared later must show the row
    // as read.
    page->ObjectList->rowData(Row(page, 1020304))->loading = true;
    EXPECT_GT(PixelsOf(ListPicture(page), CellArea(page, Row(page, 1020304), 0), grey), greyRead + 10);
    page->ObjectList->rowData(Row(page, 1020304))->loading = false;

    // A time typed and not applied: the new time in brackets.
    ASSERT_TRUE(SelectEvent(page, 1020304));
    EXPECT_EQ(page->propertiesPanel->TimeField->Text(), "01:02:03:04");
    EXPECT_EQ(page->propertiesPanel->NameField->Text(), "Intro");
    // The same time typed changes nothing, and leaves the focus where the next typing is.
    TypeTime(page, "01020304");
    // Typing alone does not make an edit; the page compares the time with the stored one.
    EXPECT_FALSE(page->touched());
    const QRect cell = CellArea(page, Row(page, 1020304), 0);
    // Only this cell is compared, so changes elsewhere in the list do not matter. The same
    // rectangle can be used again later because a pending time does not move the row.
    const QImage before = ListPicture(page).copy(cell);
    TypeTime(page, "01020305");
    // The row is still found under its stored number. The pending half is the plain number,
    // without padding zeros.
    EXPECT_EQ(page->ObjectList->Cell(Row(page, 1020304), 0), "01020304/1020305");
    EXPECT_TRUE(page->touched());
    const QImage pending = ListPicture(page).copy(cell);
    EXPECT_NE(pending, before);
    // Typed back: no longer pending, nor touched.
    TypeTime(page, "01020304");
    EXPECT_EQ(page->ObjectList->Cell(Row(page, 1020304), 0), "01020304/-1");
    EXPECT_FALSE(page->touched());
    EXPECT_EQ(ListPicture(page).copy(cell), before);

    // The file that holds no event blanks the pane.
    ASSERT_TRUE(ClickRow(page, 7));
    // Waits for the selection only, since the pane never enables its time field for this file.
    ASSERT_TRUE(waitUntil([&] { return page->ObjectList->selectedRow() == Row(page, 7); }));
    EXPECT_FALSE(page->propertiesPanel->TimeField->isEnabled());
    EXPECT_EQ(page->propertiesPanel->NameField->Text(), "");
}

TEST_F(TimecodeEditorTest, ANewEventIsSavedWithOneReloadAndItsExactRecord)
{
    TimecodeEditorPanel *page = OpenEvents({});
    ASSERT_TRUE(page);
    // Zero rows would not tell an empty folder from a listing still to come, so the load indicator
    // has to be gone as well.
    ASSERT_TRUE(waitUntil([&] { return AllRead(page, 0) && !page->LoadIndicator->isVisible(); }));
    EXPECT_EQ(page->ListCaption->Text(), "No Timecode Events (Click \"+\" to add a new Event)");

    QTest::mouseClick(page->NewButton, Qt::LeftButton, {}, QPoint(5, 5));
    // With nothing listed the numbering starts at 1. The event is listed and counted at once,
    // though no file exists for it yet.
    EXPECT_EQ(page->Pending.Number(), 1);
    EXPECT_EQ(page->ListCaption->Text(), "1 Timecode Event");
    EXPECT_EQ(page->propertiesPanel->TimeField->Text(), "00:00:00:01");
    EXPECT_EQ(page->propertiesPanel->NameField->Text(), "Untitled Timecode Event");
    EXPECT_EQ(page->ApplyButton->text(), "Save");
    EXPECT_EQ(page->RevertButton->text(), "Cancel");
    EXPECT_TRUE(page->propertiesPanel->TimeField->hasFocus());

    TypeTime(page, "01020304");
    page->propertiesPanel->NameField->setFocus();
    page->propertiesPanel->NameField->selectAll();
    QTest::keyClicks(page->propertiesPanel->NameField, "Opening");
    QTest::mouseClick(page->ApplyButton, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return OnCard(1020304) && AllRead(page, 1) && Commands("LOAD+TIMECODE") == 1; }));
    // The expected record is 25 bytes: sixteen that are zero except for the first two, then the
    // seven letters of the name with their terminator, then one more terminator for an empty
    // string, as no action was entered.
    QByteArray record(16, '\0');
    record[0] = 'L';
    record[1] = '1';
    record += "Opening";
    record += '\0';
    record += '\0';
    EXPECT_EQ(Card(1020304), record);
    EXPECT_FALSE(OnCard(1)) << "a new event takes the time typed, it is not stored under its first number";
    EXPECT_EQ(page->ApplyButton->text(), "Apply");
    EXPECT_FALSE(page->ApplyButton->isEnabled());
    ASSERT_TRUE(waitUntil([&] { return page->ObjectList->selectedRow() == Row(page, 1020304); }));
    // One store, one reload: nothing further once the listing has settled and the device is idle.
    ASSERT_TRUE(waitUntil([&] { return DeviceQuiet() && device->BusyHTTPSockets() == 0; }));
    // Checked a second time because the earlier wait ended as soon as the count reached 1; a
    // surplus reload would only show after the device went idle.
    EXPECT_EQ(Commands("LOAD+TIMECODE"), 1);
    EXPECT_EQ(Sent("PUT", EventFile(1020304)), 1);

    // New numbers follow the highest as plain decimals.
    QTest::mouseClick(page->NewButton, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(page->Pending.Number(), 1020305);
    EXPECT_EQ(page->propertiesPanel->TimeField->Text(), "01:02:03:05");
    // Deleting the event that was never stored is a Cancel: nothing is sent.
    ScriptedUi::Instance().modifiers = Qt::AltModifier;
    QTest::mouseClick(page->DeleteButton, Qt::LeftButton, {}, QPoint(5, 5));
    // ScriptedUi is a single shared instance, so a modifier left set would also apply to the
    // clicks that follow.
    ScriptedUi::Instance().modifiers = Qt::NoModifier;
    // -1 means that no new event is waiting to be saved.
    EXPECT_EQ(page->Pending.Number(), -1);
    EXPECT_EQ(Row(page, 1020305), -1);
    EXPECT_EQ(page->ListCaption->Text(), "1 Timecode Event");
    EXPECT_EQ(Sent("DELETE", EventFile(1020305)), 0);
}

// LOAD+TIMECODE is counted from the start of the test, so each number below builds on the last. A
// renumbering adds two, one for the store and one for the delete; a plain store adds one. That
// gives 2, then 3 for the new name, 5 after overwriting and 6 after the new event. A step added in
// between shifts all the later counts.
TEST_F(TimecodeEditorTest, ANewTimeStoresTheNewFileThenDeletesTheOldAndReloadsTwice)
{
    TimecodeEditorPanel *page = OpenEvents({{1000000, "Intro"}, {1000100, "Verse"}});
    ASSERT_TRUE(page);
    ASSERT_TRUE(waitUntil([&] { return AllRead(page, 2); }));
    ScriptedUi &ui = ScriptedUi::Instance();

    ASSERT_TRUE(SelectEvent(page, 1000000));
    TypeTime(page, "01000050");
    QTest::mouseClick(page->ApplyButton, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return OnCard(1000050) && !OnCard(1000000) && AllRead(page, 2); }));
    EXPECT_EQ(RecordIn<TimecodeResource>(Card(1000050)).name, "Intro");
    // The store has to go first, so that the event is on the card under one number or the other at
    // each moment. The wait above has already seen both take effect, so both requests are in the
    // log.
    EXPECT_LT(SentAt("PUT", EventFile(1000050)), SentAt("DELETE", EventFile(1000000)));
    ASSERT_TRUE(waitUntil([&] { return Commands("LOAD+TIMECODE") == 2; }));
    ASSERT_TRUE(waitUntil([&] { return page->ObjectList->selectedRow() == Row(page, 1000050); }));
    EXPECT_EQ(page->propertiesPanel->TimeField->Text(), "01:00:00:50");

    // Onto the listed 01:00:01:00, declined: nothing is stored, and the other edit stays to apply
    // under the event's own time, which the pane shows again; applied then, it is stored there.
    ASSERT_TRUE(SelectEvent(page, 1000050));
    page->propertiesPanel->NameField->setFocus();
    page->propertiesPanel->NameField->selectAll();
    QTest::keyClicks(page->propertiesPanel->NameField, "Start");
    TypeTime(page, "01000100");
    // Queued before the click, because the question is asked and answered while the click is
    // handled; LastMessage can be read right after it.
    ui.messageAnswers.enqueue(platform::MessageAnswer::Cancel);
    QTest::mouseClick(page->ApplyButton, Qt::LeftButton);
    EXPECT_EQ(ui.LastMessage(), "Are you sure you want to change the number of Timecode Event 1000050 to Timecode "
                                "Event 1000100 which will overwrite the existing Timecode Event 1000100?");
    ASSERT_FALSE(ui.messages.isEmpty());
    EXPECT_EQ(ui.messages.last().actionText, "Overwrite");
    EXPECT_EQ(page->propertiesPanel->TimeField->Text(), "01:00:00:50");
    // Declining drops the typed time but not the typed name, which is what keeps the page touched.
    EXPECT_TRUE(page->touched());
    EXPECT_EQ(RecordIn<TimecodeResource>(Card(1000050)).name, "Intro");
    // No answer is queued this time: the number is back to the event's own, so there is nothing to
    // overwrite and nothing to ask.
    QTest::mouseClick(page->ApplyButton, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return RecordIn<TimecodeResource>(Card(1000050)).name == "Start"; }));
    EXPECT_EQ(RecordIn<TimecodeResource>(Card(1000100)).name, "Verse");
    ASSERT_TRUE(waitUntil([&] { return Commands("LOAD+TIMECODE") == 3 && AllRead(page, 2); }));

    // Overwriting: one row at 01:00:01:00 holds the event.
    ASSERT_TRUE(SelectEvent(page, 1000050));
    TypeTime(page, "01000100");
    ui.messageAnswers.enqueue(platform::MessageAnswer::Action);
    QTest::mouseClick(page->ApplyButton, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] {
        // Two events have become one, so a single row must be left: neither the old number's row
        // nor a second one for the overwritten event may remain.
        return RecordIn<TimecodeResource>(Card(1000100)).name == "Start" && !OnCard(1000050) && AllRead(page, 1);
    }));
    EXPECT_EQ(page->ObjectList->Cell(Row(page, 1000100), 1), "Start");
    ASSERT_TRUE(waitUntil([&] { return Commands("LOAD+TIMECODE") == 5; }));

    // A new event given a listed time asks too; declined, nothing is stored, and it keeps its own time,
    // stored there once saved; 01:00:01:00 stays.
    QTest::mouseClick(page->NewButton, Qt::LeftButton, {}, QPoint(5, 5));
    // One above the highest listed number, which is 1000100 since the overwrite.
    EXPECT_EQ(page->Pending.Number(), 1000101);
    TypeTime(page, "01000100");
    ui.messageAnswers.enqueue(platform::MessageAnswer::Cancel);
    QTest::mouseClick(page->ApplyButton, Qt::LeftButton);
    EXPECT_EQ(ui.LastMessage(), "Are you sure you want to change the number of Timecode Event 1000101 to Timecode "
                                "Event 1000100 which will overwrite the existing Timecode Event 1000100?");
    EXPECT_FALSE(OnCard(1000101));
    EXPECT_EQ(page->Pending.Number(), 1000101);
    EXPECT_EQ(page->propertiesPanel->TimeField->Text(), "01:00:01:01");
    QTest::mouseClick(page->ApplyButton, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return OnCard(1000101) && AllRead(page, 2); }));
    EXPECT_EQ(RecordIn<TimecodeResource>(Card(1000100)).name, "Start");

    // A store the card refuses stays unsaved and is told; nothing is reloaded for it.
    ASSERT_TRUE(waitUntil([&] { return Commands("LOAD+TIMECODE") == 6; }));
    // A folder with the name of the coming file makes the store fail. The number is known
    // beforehand: 1000101 is the highest, so the next new event gets 1000102.
    server.MakeFolder(CardFile(1000102));
    QTest::mouseClick(page->NewButton, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(page->Pending.Number(), 1000102);
    QTest::mouseClick(page->ApplyButton, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return ui.LastMessage() == "Timecode Event 01:00:01:02 could not be stored."; }));
    EXPECT_TRUE(page->touched());
    EXPECT_EQ(page->ApplyButton->text(), "Save");
    // The count was allowed to reach 6 before the failing store, so a reload caused by the failure
    // would show here as a seventh.
    EXPECT_EQ(Commands("LOAD+TIMECODE"), 6);
}

// Goes through the three ways a delete can run: declined, confirmed, and with the modifier held so
// that no question comes. Each one works on what the one before left in the list.
TEST_F(TimecodeEditorTest, DeletingAsksUnlessOptionIsHeldAndEachDeleteReloads)
{
    TimecodeEditorPanel *page = OpenEvents({{100, "Cue A"}, {200, "Cue B"}});
    ASSERT_TRUE(page);
    ASSERT_TRUE(waitUntil([&] { return AllRead(page, 2); }));
    ScriptedUi &ui = ScriptedUi::Instance();

    ASSERT_TRUE(SelectEvent(page, 200));
    ui.messageAnswers.enqueue(platform::MessageAnswer::Cancel);
    QTest::mouseClick(page->DeleteButton, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(ui.LastMessage(), "Do you want to delete the Timecode Event \"Cue B\"?");
    ASSERT_FALSE(ui.messages.isEmpty());
    EXPECT_EQ(ui.messages.last().explanation, "This operation cannot be undone.");
    EXPECT_EQ(ui.messages.last().actionText, "Delete");
    // A declined delete leaves the event selected, so the next click on the button asks about the
    // same one.
    EXPECT_EQ(Sent("DELETE", EventFile(200)), 0);

    ui.messageAnswers.enqueue(platform::MessageAnswer::Action);
    QTest::mouseClick(page->DeleteButton, Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_TRUE(waitUntil([&] { return AllRead(page, 1) && Row(page, 200) < 0; }));
    EXPECT_FALSE(OnCard(200));
    // No other event is selected in place of the deleted one; the pane goes blank and the page
    // keeps no path to the file that is gone.
    EXPECT_FALSE(page->propertiesPanel->TimeField->isEnabled());
    EXPECT_TRUE(page->mViewPath.isEmpty());
    ASSERT_TRUE(waitUntil([&] { return Commands("LOAD+TIMECODE") == 1; }));

    ASSERT_TRUE(SelectEvent(page, 100));
    // The messages so far are counted first, so an unchanged count afterwards proves that the
    // delete went through without asking.
    const qsizetype asked = ui.CountOf("message");
    ui.modifiers = Qt::AltModifier;
    QTest::mouseClick(page->DeleteButton, Qt::LeftButton, {}, QPoint(5, 5));
    ui.modifiers = Qt::NoModifier;
    ASSERT_TRUE(waitUntil([&] { return AllRead(page, 0) && Commands("LOAD+TIMECODE") == 2; }));
    EXPECT_EQ(ui.CountOf("message"), asked);
    EXPECT_EQ(page->ListCaption->Text(), "No Timecode Events (Click \"+\" to add a new Event)");
}

// Covers the menu item with and without a selection, a copy to a free number and a declined copy
// onto a listed one.
TEST_F(TimecodeEditorTest, ADuplicateIsProposedAfterTheHighestAndKeepsTheSourcesRecord)
{
    TimecodeEditorPanel *page = OpenEvents({{5, "Five"}, {7, "Seven"}});
    ASSERT_TRUE(page);
    ASSERT_TRUE(waitUntil([&] { return AllRead(page, 2); }));
    ScriptedUi &ui = ScriptedUi::Instance();

    // The menu is built before any event is selected: the duplicate item is there, but disabled.
    const platform::MenuItem none = page->SettingsButton->BuildMenu().value();
    ASSERT_EQ(none.children.size(), 3);
    EXPECT_EQ(none.children[0].text, "Duplicate Timecode Event\u2026");
    EXPECT_FALSE(none.children[0].enabled);

    ASSERT_TRUE(SelectEvent(page, 5));
    ChooseExtra(page, 0);
    DuplicateWindow *dialog = ShownDuplicateWindow();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->Caption->text(), "Create a copy of Timecode Event 5 as Timecode Event:");
    // The proposal is the highest number plus one, 7 + 1 = 8. The gap at 6 is not used, although
    // the source is 5.
    EXPECT_EQ(dialog->NumberField->Text(), "8");
    QTest::mouseClick(dialog->DuplicateButton, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return OnCard(8) && AllRead(page, 3) && page->ObjectList->selectedRow() == Row(page, 8); }));
    // Compares the raw bytes and not just the name, so a field lost or rewritten in copying would
    // show.
    EXPECT_EQ(Card(8), Card(5));
    ASSERT_TRUE(waitUntil([&] { return Commands("LOAD+TIMECODE") == 1; }));

    ASSERT_TRUE(SelectEvent(page, 5));
    ChooseExtra(page, 0);
    DuplicateWindow *onto = ShownDuplicateWindow();
    ASSERT_TRUE(onto);
    // 7 is listed, so the copy has to ask first; with the answer Cancel the event there keeps its
    // record.
    ui.messageAnswers.enqueue(platform::MessageAnswer::Cancel);
    DuplicateAs(onto, 7);
    EXPECT_EQ(ui.LastMessage(), "Are you sure you want to copy Timecode Event 5 to Timecode Event 7 which will "
                                "overwrite the existing Timecode Event 7?");
    EXPECT_EQ(RecordIn<TimecodeResource>(Card(7)).name, "Seven");
}

TEST_F(TimecodeEditorTest, InAProjectNothingIsSentAndEachStoreListsTheFolderAgain)
{
    Project project;
    project.Write("timecode/00000100.tcevent", TimecodePageRecord("One second"));
    EditorWindow *window = OpenWindow(project.device, project.ShowPath());
    TimecodeEditorPanel *page = ShowEvents(window);
    ASSERT_TRUE(page);
    ASSERT_TRUE(waitUntil([&] { return AllRead(page, 1); }));

    // The new event starts as 101, one above the listed 100, and is given 200 before it is saved.
    // No file may therefore appear under 101.
    QTest::mouseClick(page->NewButton, Qt::LeftButton, {}, QPoint(5, 5));
    TypeTime(page, "00000200");
    QTest::mouseClick(page->ApplyButton, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(project.dir.filePath(EventFile(200))) && AllRead(page, 2); }));
    EXPECT_FALSE(QFile::exists(project.dir.filePath(EventFile(101))));
    EXPECT_EQ(page->ObjectList->selectedRow(), Row(page, 200));
    // Listing the folder again must leave the pane and the row sharing one event object. If the
    // pane kept an older one, the next edit would go to an object that the list no longer shows.
    EXPECT_EQ(page->propertiesPanel->mEvent, page->ObjectList->rowData(Row(page, 200))->res);

    // Renumbered in place: the file moves, the row follows the event, not its old place.
    TypeTime(page, "00000050");
    QTest::mouseClick(page->ApplyButton, Qt::LeftButton);
    // The new file existing is not enough to go on: the project may still have replies
    // outstanding, among them the one for removing the old file, which is checked next.
    ASSERT_TRUE(waitUntil([&] {
        return QFile::exists(project.dir.filePath(EventFile(50))) && OfflineProject::PendingRepliesOfAll() == 0 &&
               AllRead(page, 2);
    }));
    EXPECT_FALSE(QFile::exists(project.dir.filePath(EventFile(200))));
    ASSERT_TRUE(waitUntil([&] { return page->ObjectList->selectedRow() == Row(page, 50); }));
    EXPECT_EQ(page->ObjectList->Cell(Row(page, 50), 1), "Untitled Timecode Event");
    EXPECT_EQ(page->propertiesPanel->TimeField->Text(), "00:00:00:50");
}

// The page is left in two ways: by changing to another page, which keeps it alive, and by closing
// the window, which destroys it while a store is still under way.
TEST_F(TimecodeEditorTest, LeavingWithEditsStoresThemAndALateAcknowledgementFindsNothingGone)
{
    TimecodeEditorPanel *page = OpenEvents({{1000, "Ten"}});
    ASSERT_TRUE(page);
    ASSERT_TRUE(waitUntil([&] { return AllRead(page, 1); }));
    ASSERT_TRUE(SelectEvent(page, 1000));
    page->propertiesPanel->NameField->setFocus();
    page->propertiesPanel->NameField->selectAll();
    QTest::keyClicks(page->propertiesPanel->NameField, "Ten!");
    EXPECT_TRUE(page->touched());
    // Another page: the edits go out and this one is kept, hidden.
    EditorWindow *window = EditorWindows().first();
    // Becomes null when the page is deleted, so it can tell a hidden page from a destroyed one
    // without touching freed memory.
    QPointer<TimecodeEditorPanel> kept(page);
    // Apply is never clicked here; leaving the page is what sends the edited name.
    window->SelectItemByName("Timers", "TRIGGERS");
    ASSERT_TRUE(waitUntil([&] { return RecordIn<TimecodeResource>(Card(1000)).name == "Ten!"; }));
    ASSERT_TRUE(kept);
    ASSERT_TRUE(waitUntil([&] { return Commands("LOAD+TIMECODE") == 1; }));

    // A store on its way while the window closes: its answer reaches nothing, its reload still goes.
    window->SelectItemByName("Timecode", "TRIGGERS");
    // Coming back shows the same page object, so the plain pointer may still be used below.
    ASSERT_EQ(CurrentPage(window), page);
    ASSERT_TRUE(SelectEvent(page, 1000));
    TypeTime(page, "00001001");
    // Noted before the click, so that the growth checked at the end comes from this store and what
    // follows it.
    const qsizetype before = fake.requests.size();
    QTest::mouseClick(page->ApplyButton, Qt::LeftButton);
    // Closed straight after the click with no wait between them, so that the store's answer
    // arrives when the page is no longer there.
    CloseEditorWindows();
    // Objects given to deleteLater are destroyed only when this event is delivered, so without it
    // the page could still exist at the check below.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(kept);
    ASSERT_TRUE(waitUntil([&] { return DeviceQuiet(); }));
    // The page is gone by now, yet its requests must have reached the device: closing the window
    // may not drop the store.
    EXPECT_GT(fake.requests.size(), before);
}

} // namespace
