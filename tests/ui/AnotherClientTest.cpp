// Every page with a list of records, on a controller's card and in a project folder, while another
// client writes to the same show: a row chosen shows what the card holds now, edits typed before
// that answer keep what the other client changed in the fields left alone, Revert goes back to what
// the card holds, a record whose file has gone leaves the list (a station's fixed button stays, as
// an empty place), and the pages that follow the device's change counters do all that for the row
// being edited too.
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTest>
#include <bit>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <ostream>
#include <tuple>
#include <vector>

#include "EditorWindowTesting.h"
#include "RecordBytes.h"
#include "ScriptedUi.h"
#include "ShowOnFakeDevice.h"
#include "TestShow.h"
#include "UiTesting.h"
#include "WaitUntil.h"
#include "controls/SuperPushButton.h"
#include "controls/SuperTextField.h"
#include "device/OfflineProject.h"
#include "editors/cues/CuePropertiesPanel.h"
#include "editors/cues/CuesEditorPanel.h"
#include "editors/stations/writes/StationFileQueue.h"
#include "editors/stations/StationsEditorPanel.h"
#include "editors/stations/forms/OutputPropertiesPanel.h"
#include "editors/stations/forms/PortPropertiesPanel.h"
#include "editors/stations/forms/TriggerPropertiesPanel.h"
#include "model/Resource.h"
#include "panels/NumberedRecordPage.h"
#include "panels/QVResourceListBox.h"
#include "panels/QVStationMenu.h"
#include "platform/ProgressWheel.h"

namespace another_client {
namespace {

using EditorWindowTesting::CurrentPage;

QByteArray Little(uint64_t value, int bytes)
{
    QByteArray field;
    for (int i = 0; i < bytes; ++i)
        field.append(char((value >> (8 * i)) & 0xFF));
    return field;
}

QByteArray Text(const QByteArray &text)
{
    return text + '\0';
}

QByteArray Go(int detail)
{
    return "GO " + QByteArray::number(detail);
}

// A rule that runs a command line once the device has powered on, its phrases parted as stored.
QByteArray PowerOnRule(int detail)
{
    return "W:101\x1d\x1dT:901\x1f" + Go(detail);
}

// The records the pages are given, spelt out by hand: each has its name and one other field that
// the other client changes, told by detail (1 or 7).
QByteArray MacroRecord(const QByteArray &name, int detail)
{
    return "M1" + Zeros(14) + Text(name) + Text(Go(detail));
}

// Channels 1-4, or 5-8.
QByteArray GroupRecord(const QByteArray &name, int detail)
{
    return "G1" + Little(1, 2) + Zeros(12) + char(detail == 1 ? 0xF0 : 0x0F) + Text(name);
}

// At midnight every day, enabled, running its detail's command line.
QByteArray TimerRecord(const QByteArray &name, int detail)
{
    return "T1" + Bytes({0, 0, 1, 0}) + Zeros(2) + Little(0, 4) + Little(0, 4) + Zeros(32) + Text(name) +
           Text(Go(detail)) + Text("");
}

QByteArray TimecodeRecord(const QByteArray &name, int detail)
{
    return "L1" + Zeros(14) + Text(name) + Text(Go(detail));
}

QByteArray RuleRecord(const QByteArray &name, int detail)
{
    return "R1" + Zeros(30) + Text(name) + Text(PowerOnRule(detail));
}

// A range trigger from 128 to 255 on channel detail + 1, no rules.
QByteArray DMXTriggerRecord(const QByteArray &name, int detail)
{
    return "D1" + Bytes({0, 0}) + Little(detail, 2) + Little(128, 2) + Little(255, 2) + Zeros(6) + Text(name);
}

// A cue (or a preset) of 2048 channels, none in it, fading up in detail seconds; no link, no rules.
QByteArray CueRecord(uint8_t type, const QByteArray &name, int detail)
{
    return "C1" + Bytes({type, 0}) + Little(std::bit_cast<uint32_t>(float(detail)), 4) + Zeros(16) +
           Bytes({0xFF, 0xFF, 0xFF, 0xFF}) + Zeros(33) + Bytes({0}) + Little(2048, 2) + Zeros(2048 / 8) +
           Zeros(2048) + Text(name) + Text("");
}

// A button running its one rule, no colours set.
QByteArray ButtonRecord(const QByteArray &name, int detail)
{
    QByteArray colours;
    for (int i = 0; i < 8; ++i)
        colours += Bytes({0, 0, 0, 0xFF});
    // Function and target, the parameter (none), the value, the colours, the fade times, then the
    // hold time, options, playback, indicator, where the rules start and how many there are.
    return "T2" + Bytes({0, 0}) + Little(0x80000000u, 4) + Zeros(4) + Little(0, 4) + colours + Zeros(8) + Zeros(2) +
           Bytes({0, 0, 0, 0, 1, 1}) + Text(name) + Text(PowerOnRule(detail));
}

// An output holds only its name.
QByteArray OutputRecord(const QByteArray &name, int)
{
    return "O1" + Zeros(30) + Text(name);
}

// A port at 9600 bit/s (detail 1) or 19200, 8-N-1, no receive protocol, no options.
QByteArray PortRecord(const QByteArray &name, int detail)
{
    return "P1" + Little(detail == 1 ? 9600 : 19200, 4) + Zeros(26) + Text(name);
}

enum class Kind { Numbered, Cues, Buttons };

struct ClientPage {
    const char *name;
    const char *item;
    const char *section;
    Kind kind;
    // The files of the two records the page is given, under the show's folder.
    QString first;
    QString second;
    int64_t firstNumber;
    int64_t secondNumber;
    std::function<QByteArray(const QByteArray &name, int detail)> record;
    // The device's change counter the page follows; -1 for none.
    int counter = -1;
    // The station whose records they are, on the Stations page.
    int64_t station = 1;
};

enum class Where { Controller, Project };

using Case = std::tuple<ClientPage, Where>;

void PrintTo(const ClientPage &page, std::ostream *out)
{
    *out << page.name;
}

const ClientPage kPages[] = {
    {"Macros", "Macros", "RESOURCES", Kind::Numbered, "macros/31.macro", "macros/32.macro", 31, 32, MacroRecord},
    {"Groups", "Groups", "RESOURCES", Kind::Numbered, "groups/31.group", "groups/32.group", 31, 32, GroupRecord, 2},
    {"Timers", "Timers", "TRIGGERS", Kind::Numbered, "timers/31.timer", "timers/32.timer", 31, 32, TimerRecord},
    {"GlobalRules", "Global Rules", "TRIGGERS", Kind::Numbered, "rules/31.rule", "rules/32.rule", 31, 32,
     RuleRecord},
    {"Timecode", "Timecode", "TRIGGERS", Kind::Numbered, "timecode/00000031.tcevent", "timecode/00000032.tcevent",
     31, 32, TimecodeRecord},
    {"DMXTriggers", "DMX", "TRIGGERS", Kind::Numbered, "dmxtriggers/31.dmxtrig", "dmxtriggers/32.dmxtrig", 31, 32,
     DMXTriggerRecord},
    {"Cues", "Main", "Cues", Kind::Cues, "cues/Main/31.00.cue", "cues/Main/32.00.cue", 3100, 3200,
     [](const QByteArray &name, int detail) { return CueRecord(0, name, detail); }, 0},
    {"Presets", "Stage", "Presets", Kind::Cues, "presets/Stage/31.preset", "presets/Stage/32.preset", 31, 32,
     [](const QByteArray &name, int detail) { return CueRecord(2, name, detail); }, 4},
    // Buttons 3 and 4 of station 1, which has eight.
    {"Buttons", "Stations", "TRIGGERS", Kind::Buttons, "stations/1/3.button", "stations/1/4.button", 3, 4,
     ButtonRecord, 5},
};

// The other records a station shows beside its buttons: those of station 0, the controller's own,
// which has eight contacts and outputs and two ports.
const ClientPage kStationPlaces[] = {
    {"Contacts", "Stations", "TRIGGERS", Kind::Buttons, "stations/0/3.contact", "stations/0/4.contact", 3, 4,
     ButtonRecord, 5, 0},
    {"Outputs", "Stations", "TRIGGERS", Kind::Buttons, "stations/0/3.output", "stations/0/4.output", 3, 4,
     OutputRecord, -1, 0},
    {"Ports", "Stations", "TRIGGERS", Kind::Buttons, "stations/0/1.port", "stations/0/2.port", 1, 2, PortRecord, -1,
     0},
};

class AnotherClientTest : public testing::TestWithParam<Case>, protected ShowOnFakeDevice {
protected:
    const ClientPage &Page() const { return std::get<0>(GetParam()); }
    bool OnController() const { return std::get<1>(GetParam()) == Where::Controller; }

    void SetUp() override
    {
        ScriptedUi::Instance().Reset();
        if (OnController()) {
            StartCard();
            Write(Page().first, Page().record("Alpha", 1));
            Write(Page().second, Page().record("Beta", 1));
            StartDevice();
            Counters(1);
            window = EditorWindowTesting::OpenWindow(device, "shows/Demo/");
        } else {
            QString error;
            ASSERT_TRUE(TestShow::Write(project.dir.path(), &error)) << error.toStdString();
            Write(Page().first, Page().record("Alpha", 1));
            Write(Page().second, Page().record("Beta", 1));
            window = EditorWindowTesting::OpenWindow(project.device, project.ShowPath());
        }
        ASSERT_TRUE(window);
        ASSERT_TRUE(waitUntil([&] { return EditorWindowTesting::Item(window, Page().item, Page().section) != nullptr; },
                              15000));
        ASSERT_TRUE(ShowPage());
    }

    void TearDown() override
    {
        if (held)
            held->Release();
        CloseShow();
    }

    // The device's status from now on, with the page's counter (and every other) at value.
    void Counters(uint8_t value) { ScriptCounters(value); }

    // -- The show's files, as the other client writes them.
    QString FullPath(const QString &file) const { return OtherClientPath(OnController(), project, file); }
    void Write(const QString &file, const QByteArray &bytes)
    {
        OtherClientWrite(OnController(), project, file, bytes);
        // Later than any listing so far can have seen it.
        QFile written(FullPath(file));
        ASSERT_TRUE(written.open(QIODevice::ReadWrite));
        ASSERT_TRUE(written.setFileTime(QDateTime::currentDateTime().addSecs(++mTimeStep * 10),
                                        QFileDevice::FileModificationTime));
    }
    QByteArray Read(const QString &file) const
    {
        QFile read(FullPath(file));
        return read.open(QIODevice::ReadOnly) ? read.readAll() : QByteArray();
    }
    void Remove(const QString &file) { ASSERT_TRUE(QFile::remove(FullPath(file))); }

    // The reads of file that reached the device.
    int Reads(const QString &file) const
    {
        const QByteArray target = "/sdcard/shows/Demo/" + file.toUtf8();
        int count = 0;
        for (const FakeDevice::Request &request : fake.requests)
            count += request.method == "GET" && request.target == target ? 1 : 0;
        return count;
    }
    int Stores() const
    {
        int count = 0;
        for (const FakeDevice::Request &request : fake.requests)
            count += request.method == "PUT" ? 1 : 0;
        return count;
    }

    // -- The page.
    [[nodiscard]] bool ShowPage()
    {
        window->SelectItemByName(Page().item, Page().section);
        page = CurrentPage(window);
        if (Page().kind == Kind::Buttons) {
            auto *stations = qobject_cast<StationsEditorPanel *>(page);
            const int64_t station = Page().station;
            if (!stations ||
                !waitUntil([&] { return stations->StationMenu()->RowWithID(station, {}, 0) >= 0 && Settled(); }, 15000))
                return false;
            const int row = stations->StationMenu()->RowWithID(station, {}, 0);
            if (stations->StationMenu()->ListIndex() != row) {
                QTest::mouseClick(stations->StationMenu(), Qt::LeftButton, {}, QPoint(20, 10));
                stations->StationMenu()->hidePopup();
                stations->StationMenu()->setCurrentIndex(row);
            }
            if (!waitUntil([&] { return stations->CurrentStationID() == station; }))
                return false;
        }
        list = List();
        if (!list)
            return false;
        list->resize(list->width(), list->HeadingHeight() + (list->ListCount() + 4) * list->DefaultRowHeight());
        return waitUntil([&] { return Row(Page().secondNumber) >= 0 && Settled(); }, 15000);
    }

    QVResourceListBox *List() const
    {
        switch (Page().kind) {
        case Kind::Numbered: return qobject_cast<NumberedRecordPage *>(page)->ObjectList;
        case Kind::Cues: return qobject_cast<CuesEditorPanel *>(page)->ObjectList();
        case Kind::Buttons: return qobject_cast<StationsEditorPanel *>(page)->NavigationList();
        }
        return nullptr;
    }
    // The name field of the record shown; null when none shows.
    SuperTextField *NameField() const
    {
        switch (Page().kind) {
        case Kind::Numbered: return page->findChild<SuperTextField *>("NameField");
        case Kind::Cues: return qobject_cast<CuesEditorPanel *>(page)->propertiesPanel()->NameField;
        case Kind::Buttons: {
            auto *stations = qobject_cast<StationsEditorPanel *>(page);
            if (stations->triggerPanel())
                return stations->triggerPanel()->NameField;
            if (stations->outputPanel())
                return stations->outputPanel()->NameField;
            return stations->portPanel() ? stations->portPanel()->NameField : nullptr;
        }
        }
        return nullptr;
    }
    QString ShownName() const
    {
        SuperTextField *field = NameField();
        return field && field->isEnabled() ? field->Text() : QString();
    }
    SuperPushButton *ApplyButton() const
    {
        switch (Page().kind) {
        case Kind::Numbered: return qobject_cast<NumberedRecordPage *>(page)->ApplyButton;
        case Kind::Cues: return qobject_cast<CuesEditorPanel *>(page)->ApplyButton();
        case Kind::Buttons: return qobject_cast<StationsEditorPanel *>(page)->ApplyButton();
        }
        return nullptr;
    }
    SuperPushButton *RevertButton() const
    {
        switch (Page().kind) {
        case Kind::Numbered: return qobject_cast<NumberedRecordPage *>(page)->RevertButton;
        case Kind::Cues: return qobject_cast<CuesEditorPanel *>(page)->RevertButton();
        case Kind::Buttons: return qobject_cast<StationsEditorPanel *>(page)->RevertButton();
        }
        return nullptr;
    }

    // The row of one of the two records, found by its file.
    int Row(int64_t number) const
    {
        const QString file = number == Page().firstNumber ? Page().first : Page().second;
        for (int row = 0; row < list->ListCount(); ++row) {
            const QVResourceListRowDataPtr record = list->rowData(row);
            if (record && record->res && !record->folder && record->res->Path() == file)
                return row;
        }
        return -1;
    }
    QVResourceListRowDataPtr Record(int64_t number) const { return list->rowData(Row(number)); }
    // The record's file has gone, as the list shows it: its row left, or for a station's button, a
    // place of its count, the row stays as a place that never had a file.
    bool ShownGone(int64_t number) const
    {
        if (Page().kind != Kind::Buttons)
            return Row(number) < 0;
        const QVResourceListRowDataPtr record = Row(number) >= 0 ? Record(number) : nullptr;
        return record && record->res && !record->res->valid && !record->resCopy && !record->dirty;
    }

    // Every row read, nothing on its way.
    bool Settled() const
    {
        const QVResourceListBox *rows = List();
        if (!rows)
            return false;
        for (int row = 0; row < rows->ListCount(); ++row)
            if (const auto record = const_cast<QVResourceListBox *>(rows)->rowData(row);
                record && record->res && (record->dirty || record->loading))
                return false;
        if (auto *stations = qobject_cast<StationsEditorPanel *>(page); stations &&
                                                                         (stations->checkingRows() ||
                                                                          stations->fileQueue().Busy()))
            return false;
        // The command that has the device take up an Apply is on its way too until it is answered.
        return OnController() ? device->BusyWebDAVSockets() == 0 && device->BusyHTTPSockets() == 0
                              : OfflineProject::PendingRepliesOfAll() == 0;
    }
    [[nodiscard]] bool WaitSettled() { return waitUntil([&] { return Settled(); }, 15000); }

    void ClickRow(int64_t number)
    {
        const int row = Row(number);
        ASSERT_GE(row, 0);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          QPoint(list->viewport()->width() / 2, list->HeadingHeight() +
                                                                    (row - list->ScrollPosition()) *
                                                                        list->DefaultRowHeight() +
                                                                    list->DefaultRowHeight() / 2));
    }
    // Chooses the record and waits until its name shows.
    [[nodiscard]] bool Choose(int64_t number, const QString &name)
    {
        ClickRow(number);
        return waitUntil([&] { return ShownName() == name; }) && WaitSettled();
    }
    void Retype(const QString &text)
    {
        SuperTextField *field = NameField();
        ASSERT_TRUE(field && field->isEnabled());
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
    }
    // Apply, and the store on the card.
    [[nodiscard]] testing::AssertionResult Applied(const QString &file, const QByteArray &bytes)
    {
        if (!ApplyButton()->isEnabled())
            return testing::AssertionFailure() << "Apply is not enabled";
        QTest::mouseClick(ApplyButton(), Qt::LeftButton);
        // A cue is written over the start of its file: what lies past its record stays.
        const auto stored = [&] {
            return Page().kind == Kind::Cues ? Read(file).left(bytes.size()) : Read(file);
        };
        if (!waitUntil([&] { return stored() == bytes; }, 15000))
            return testing::AssertionFailure() << "stored " << Read(file).toHex().constData() << "\nnot "
                                               << bytes.toHex().constData();
        if (!WaitSettled())
            return testing::AssertionFailure() << "not settled";
        return testing::AssertionSuccess();
    }

    // The reads of the page's files from now on wait for the test (on a controller).
    void HoldReads()
    {
        if (OnController())
            held = std::make_unique<FakeDevice::Held>(fake.Hold("/sdcard/shows/Demo/" + Page().second.toUtf8(), "GET"));
    }
    [[nodiscard]] bool ReleaseReads()
    {
        if (!held)
            return true;
        if (!waitUntil([&] { return held->Ready() == 1; }, 15000))
            return false;
        held->Release();
        held.reset();
        return true;
    }

    EditorWindowTesting::Project project;
    EditorWindow *window = nullptr;
    QVEditorPanel *page = nullptr;
    QVResourceListBox *list = nullptr;
    std::unique_ptr<FakeDevice::Held> held;
    int mTimeStep = 0;
};

TEST_P(AnotherClientTest, AChosenRowIsReadAgainAndShowsWhatTheCardHoldsNow)
{
    ASSERT_TRUE(Choose(Page().firstNumber, "Alpha"));
    ASSERT_EQ(Record(Page().secondNumber)->res->StringValue(), Page().record("Beta", 1));
    const int reads = Reads(Page().second);

    Write(Page().second, Page().record("Changed", 7));
    ASSERT_TRUE(Choose(Page().secondNumber, "Changed"));
    EXPECT_EQ(Record(Page().secondNumber)->res->StringValue(), Page().record("Changed", 7));
    EXPECT_EQ(Record(Page().secondNumber)->resCopy->StringValue(), Page().record("Changed", 7));
    EXPECT_FALSE(page->touched());
    if (OnController()) {
        EXPECT_EQ(Reads(Page().second), reads + 1) << "read once more";
        EXPECT_EQ(Stores(), 0);
    }
    EXPECT_EQ(Read(Page().second), Page().record("Changed", 7));
    EXPECT_EQ(ScriptedUi::Instance().CountOf("message"), 0) << ScriptedUi::Instance().LastMessage().toStdString();
}

TEST_P(AnotherClientTest, EditsTypedBeforeTheReadAnswersKeepTheOtherClientsChangeToTheRest)
{
    ASSERT_TRUE(Choose(Page().firstNumber, "Alpha"));
    Write(Page().second, Page().record("Beta", 7));
    HoldReads();
    ClickRow(Page().secondNumber);
    // Typed before the card's answer can have come.
    ASSERT_EQ(ShownName(), "Beta");
    Retype("Typed");
    ASSERT_TRUE(ReleaseReads());
    ASSERT_TRUE(waitUntil([&] {
        const QVResourceListRowDataPtr record = Record(Page().secondNumber);
        return record && record->resCopy && record->resCopy->StringValue() == Page().record("Beta", 7);
    }, 15000)) << "the read renews the saved copy";
    EXPECT_EQ(ShownName(), "Typed");
    EXPECT_TRUE(page->touched());

    ASSERT_TRUE(Applied(Page().second, Page().record("Typed", 7)));
    EXPECT_EQ(ScriptedUi::Instance().CountOf("message"), 0) << ScriptedUi::Instance().LastMessage().toStdString();
}

TEST_P(AnotherClientTest, RevertGoesBackToWhatTheCardHolds)
{
    ASSERT_TRUE(Choose(Page().secondNumber, "Beta"));
    Retype("Typed");
    ASSERT_TRUE(page->touched());
    Write(Page().second, Page().record("Changed", 7));

    QTest::mouseClick(RevertButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return ShownName() == "Changed"; }, 15000));
    ASSERT_TRUE(WaitSettled());
    EXPECT_FALSE(page->touched());
    EXPECT_FALSE(ApplyButton()->isEnabled());
    EXPECT_EQ(Record(Page().secondNumber)->resCopy->StringValue(), Page().record("Changed", 7));

    // A small edit on top of what the card holds keeps the rest of it.
    Retype("Final");
    ASSERT_TRUE(Applied(Page().second, Page().record("Final", 7)));
    EXPECT_EQ(ScriptedUi::Instance().CountOf("message"), 0) << ScriptedUi::Instance().LastMessage().toStdString();
}

TEST_P(AnotherClientTest, ARecordWhoseFileHasGoneLeavesTheList)
{
    ASSERT_TRUE(Choose(Page().secondNumber, "Beta"));
    ASSERT_TRUE(Choose(Page().firstNumber, "Alpha"));
    const int rows = list->ListCount();
    Remove(Page().second);

    ClickRow(Page().secondNumber);
    ASSERT_TRUE(waitUntil([&] { return ShownGone(Page().secondNumber); }, 15000));
    ASSERT_TRUE(WaitSettled());
    if (Page().kind == Kind::Buttons) {
        // Button 4 of an eight-button station is a place with or without its file: it stays chosen,
        // empty.
        EXPECT_EQ(list->ListCount(), rows);
        EXPECT_EQ(list->selectedRow(), Row(Page().secondNumber));
        EXPECT_EQ(ShownName(), "") << "nothing of the file is shown";
    } else {
        EXPECT_EQ(list->ListCount(), rows - 1);
        EXPECT_EQ(list->selectedRow(), -1);
        EXPECT_EQ(ShownName(), "") << "nothing is shown of it";
    }
    EXPECT_FALSE(page->touched());
    EXPECT_FALSE(ApplyButton()->isEnabled());
    // The card holds what it holds: nothing to tell, nothing made again.
    EXPECT_EQ(ScriptedUi::Instance().CountOf("message"), 0) << ScriptedUi::Instance().LastMessage().toStdString();
    EXPECT_FALSE(QFile::exists(FullPath(Page().second)));
    if (OnController()) {
        EXPECT_EQ(Stores(), 0);
    }

    // The other record is as it was.
    ASSERT_TRUE(Choose(Page().firstNumber, "Alpha"));
}

// The pages that follow a change counter of the device's status, on a controller (a project has no
// counters).
class AnotherClientCounterTest : public AnotherClientTest {};

// The device raises the page's counter when another client changes its folder: the row being edited
// is read too, its edits laid over what the card holds now, and a record whose file has gone goes.
TEST_P(AnotherClientCounterTest, ACounterThatMovesReadsTheEditedRowUnderTheEdits)
{
    // A status read with the page shown: its counter is the one the page compares with.
    const qsizetype polls = fake.Targets().count("/get.cgi?req=ss");
    ASSERT_TRUE(waitUntil([&] { return fake.Targets().count("/get.cgi?req=ss") > polls + 1; }, 15000));
    ASSERT_TRUE(Choose(Page().secondNumber, "Beta"));
    Retype("Typed");
    const int reads = Reads(Page().second);
    Write(Page().second, Page().record("Beta", 7));
    Remove(Page().first);
    Counters(2);

    ASSERT_TRUE(waitUntil([&] {
        const QVResourceListRowDataPtr record = Record(Page().secondNumber);
        return record && record->resCopy && record->resCopy->StringValue() == Page().record("Beta", 7) &&
               ShownGone(Page().firstNumber);
    }, 15000));
    ASSERT_TRUE(WaitSettled());
    EXPECT_GT(Reads(Page().second), reads);
    EXPECT_EQ(ShownName(), "Typed");
    EXPECT_TRUE(page->touched());
    EXPECT_EQ(Stores(), 0);

    ASSERT_TRUE(Applied(Page().second, Page().record("Typed", 7)));
    EXPECT_EQ(ScriptedUi::Instance().CountOf("message"), 0) << ScriptedUi::Instance().LastMessage().toStdString();
}

// A device that comes back after it stopped answering, perhaps restarted on another card, moves no
// counter: the row shown with edits is read again all the same, its edits laid over what the card
// holds now, which Revert goes back to.
class AnotherClientReturnTest : public AnotherClientTest {};

TEST_P(AnotherClientReturnTest, ADeviceBackReadsTheEditedRowUnderTheEdits)
{
    ASSERT_TRUE(Choose(Page().secondNumber, "Beta"));
    Retype("Typed");
    ASSERT_TRUE(page->touched());
    ASSERT_TRUE(StopAnswering(held));
    Write(Page().second, Page().record("Beta", 7));
    const int reads = Reads(Page().second);
    held->Release();

    // An output holds nothing but its name: only its read tells it was read again.
    ASSERT_TRUE(waitUntil([&] {
        const QVResourceListRowDataPtr record = Record(Page().secondNumber);
        return Reads(Page().second) > reads && record && record->resCopy &&
               record->resCopy->StringValue() == Page().record("Beta", 7);
    }, 15000)) << "the shown row is read again";
    ASSERT_TRUE(WaitSettled());
    EXPECT_EQ(Reads(Page().second), reads + 1);
    EXPECT_EQ(ShownName(), "Typed");
    EXPECT_TRUE(page->touched());
    EXPECT_EQ(Stores(), 0);

    ASSERT_TRUE(Applied(Page().second, Page().record("Typed", 7)));
    EXPECT_EQ(ScriptedUi::Instance().CountOf("message"), 0) << ScriptedUi::Instance().LastMessage().toStdString();
}

std::string CaseName(const testing::TestParamInfo<Case> &info)
{
    return std::string(std::get<0>(info.param).name) +
           (std::get<1>(info.param) == Where::Controller ? "OnAController" : "InAProject");
}

// A file of random bytes holds no record: its row is counted with the rows not read, and is read
// again each time it is chosen, showing the record once the file holds one. Failing again is only
// logged.
// The lists of records read one file at a time; a station's buttons are read with their station.
class UnreadableRowTest : public AnotherClientTest {};

TEST_P(UnreadableRowTest, ARowWhoseFileHeldNoRecordIsReadAgainWhenChosen)
{
    QByteArray garbage("\xFF\xFE");
    for (uint32_t seed = 7; garbage.size() < 300;) {
        seed = seed * 1103515245u + 12345u;
        garbage.append(char(seed >> 24));
    }
    const auto counted = [&] { return Settled() && list->Failures().notRead == 1; };
    Write(Page().second, garbage);
    ClickRow(Page().secondNumber);
    ASSERT_TRUE(waitUntil(counted, 15000));
    ASSERT_TRUE(Choose(Page().firstNumber, "Alpha"));

    int reads = Reads(Page().second);
    ClickRow(Page().secondNumber);
    ASSERT_TRUE(waitUntil(counted, 15000));
    if (OnController())
        EXPECT_EQ(Reads(Page().second), reads + 1) << "read again when chosen";
    EXPECT_EQ(ScriptedUi::Instance().CountOf("message"), 0) << ScriptedUi::Instance().LastMessage().toStdString();

    Write(Page().second, Page().record("Changed", 7));
    ASSERT_TRUE(Choose(Page().firstNumber, "Alpha"));
    reads = Reads(Page().second);
    ASSERT_TRUE(Choose(Page().secondNumber, "Changed"));
    EXPECT_EQ(Record(Page().secondNumber)->res->StringValue(), Page().record("Changed", 7));
    EXPECT_EQ(list->Failures().notRead, 0);
    if (OnController())
        EXPECT_EQ(Reads(Page().second), reads + 1);
    EXPECT_EQ(ScriptedUi::Instance().CountOf("message"), 0) << ScriptedUi::Instance().LastMessage().toStdString();
}

std::vector<ClientPage> CountedPages()
{
    std::vector<ClientPage> pages;
    for (const ClientPage &page : kPages)
        if (page.counter >= 0)
            pages.push_back(page);
    return pages;
}

INSTANTIATE_TEST_SUITE_P(Pages, AnotherClientTest,
                         testing::Combine(testing::ValuesIn(kPages), testing::Values(Where::Controller, Where::Project)),
                         CaseName);
std::vector<ClientPage> RecordPages()
{
    std::vector<ClientPage> pages;
    for (const ClientPage &page : kPages)
        if (page.kind != Kind::Buttons)
            pages.push_back(page);
    return pages;
}

INSTANTIATE_TEST_SUITE_P(Pages, UnreadableRowTest,
                         testing::Combine(testing::ValuesIn(RecordPages()), testing::Values(Where::Controller, Where::Project)),
                         CaseName);
std::vector<ClientPage> PagesAndStationPlaces()
{
    std::vector<ClientPage> pages(std::begin(kPages), std::end(kPages));
    pages.insert(pages.end(), std::begin(kStationPlaces), std::end(kStationPlaces));
    return pages;
}

INSTANTIATE_TEST_SUITE_P(Pages, AnotherClientReturnTest,
                         testing::Combine(testing::ValuesIn(PagesAndStationPlaces()),
                                          testing::Values(Where::Controller)),
                         CaseName);
INSTANTIATE_TEST_SUITE_P(Pages, AnotherClientCounterTest,
                         testing::Combine(testing::ValuesIn(CountedPages()), testing::Values(Where::Controller)),
                         CaseName);

} // namespace
} // namespace another_client
