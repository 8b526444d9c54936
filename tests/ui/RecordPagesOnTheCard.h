#pragma once
// The pages that list records, on a controller's card and in a project folder, each given two records
// another client writes too: the records spelt out by hand, each with its name and one other field,
// and the page as the user reaches it (a row chosen, its name typed, Apply).
#include <QDateTime>
#include <QFile>
#include <QTest>
#include <bit>
#include <functional>
#include <iterator>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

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
#include "editors/stations/StationsEditorPanel.h"
#include "editors/stations/forms/OutputPropertiesPanel.h"
#include "editors/stations/forms/PortPropertiesPanel.h"
#include "editors/stations/forms/TriggerPropertiesPanel.h"
#include "editors/stations/writes/StationFileQueue.h"
#include "model/Resource.h"
#include "panels/NumberedRecordPage.h"
#include "panels/QVResourceListBox.h"
#include "panels/QVStationMenu.h"

namespace record_pages {

inline QByteArray Little(uint64_t value, int bytes)
{
    QByteArray field;
    for (int i = 0; i < bytes; ++i)
        field.append(char((value >> (8 * i)) & 0xFF));
    return field;
}

inline QByteArray Text(const QByteArray &text)
{
    return text + '\0';
}

inline QByteArray Go(int detail)
{
    return "GO " + QByteArray::number(detail);
}

// A rule that runs a command line once the device has powered on, its phrases parted as stored.
inline QByteArray PowerOnRule(int detail)
{
    return "W:101\x1d\x1dT:901\x1f" + Go(detail);
}

// The records the pages are given, spelt out by hand: each has its name and one other field that
// the other client changes, told by detail (1 or 7).
inline QByteArray MacroRecord(const QByteArray &name, int detail)
{
    return "M1" + Zeros(14) + Text(name) + Text(Go(detail));
}

// Channels 1-4, or 5-8.
inline QByteArray GroupRecord(const QByteArray &name, int detail)
{
    return "G1" + Little(1, 2) + Zeros(12) + char(detail == 1 ? 0xF0 : 0x0F) + Text(name);
}

// At midnight every day, enabled, running its detail's command line.
inline QByteArray TimerRecord(const QByteArray &name, int detail)
{
    return "T1" + Bytes({0, 0, 1, 0}) + Zeros(2) + Little(0, 4) + Little(0, 4) + Zeros(32) + Text(name) +
           Text(Go(detail)) + Text("");
}

inline QByteArray TimecodeRecord(const QByteArray &name, int detail)
{
    return "L1" + Zeros(14) + Text(name) + Text(Go(detail));
}

inline QByteArray RuleRecord(const QByteArray &name, int detail)
{
    return "R1" + Zeros(30) + Text(name) + Text(PowerOnRule(detail));
}

// A range trigger from 128 to 255 on channel detail + 1, no rules.
inline QByteArray DMXTriggerRecord(const QByteArray &name, int detail)
{
    return "D1" + Bytes({0, 0}) + Little(detail, 2) + Little(128, 2) + Little(255, 2) + Zeros(6) + Text(name);
}

// A cue (or a preset) of 2048 channels, none in it, fading up in detail seconds; no link, no rules.
inline QByteArray CueRecord(uint8_t type, const QByteArray &name, int detail)
{
    return "C1" + Bytes({type, 0}) + Little(std::bit_cast<uint32_t>(float(detail)), 4) + Zeros(16) +
           Bytes({0xFF, 0xFF, 0xFF, 0xFF}) + Zeros(33) + Bytes({0}) + Little(2048, 2) + Zeros(2048 / 8) +
           Zeros(2048) + Text(name) + Text("");
}

// A button running its one rule, no colours set.
inline QByteArray ButtonRecord(const QByteArray &name, int detail)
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
inline QByteArray OutputRecord(const QByteArray &name, int)
{
    return "O1" + Zeros(30) + Text(name);
}

// A port at 9600 bit/s (detail 1) or 19200, 8-N-1, no receive protocol, no options.
inline QByteArray PortRecord(const QByteArray &name, int detail)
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

inline void PrintTo(const ClientPage &page, std::ostream *out)
{
    *out << page.name;
}

inline const ClientPage kPages[] = {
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
inline const ClientPage kStationPlaces[] = {
    {"Contacts", "Stations", "TRIGGERS", Kind::Buttons, "stations/0/3.contact", "stations/0/4.contact", 3, 4,
     ButtonRecord, 5, 0},
    {"Outputs", "Stations", "TRIGGERS", Kind::Buttons, "stations/0/3.output", "stations/0/4.output", 3, 4,
     OutputRecord, -1, 0},
    {"Ports", "Stations", "TRIGGERS", Kind::Buttons, "stations/0/1.port", "stations/0/2.port", 1, 2, PortRecord, -1,
     0},
};

// A touch screen's buttons, whose station numbers them as the user types: buttons 3 and 4 of page 1
// of station 3, beside its own button 1.
inline const ClientPage kScreenButtons = {
    "ScreenButtons", "Stations", "TRIGGERS", Kind::Buttons, "stations/3/p1/3.button", "stations/3/p1/4.button",
    3, 4, ButtonRecord, -1, 3};

// A page of ClientPage's with its two records, on the card or in the project; Page() and
// OnController() say which.
class RecordPageOnTheCard : protected ShowOnFakeDevice {
protected:
    virtual ~RecordPageOnTheCard() = default;
    virtual const ClientPage &Page() const = 0;
    virtual bool OnController() const = 0;

    // The show with the page's two records, "Alpha" and "Beta" of detail 1, its window open on the page.
    void OpenPage()
    {
        ScriptedUi::Instance().Reset();
        if (OnController()) {
            StartCard();
            Write(Page().first, Page().record("Alpha", 1));
            Write(Page().second, Page().record("Beta", 1));
            MoreRecords();
            StartDevice();
            Counters(1);
            window = EditorWindowTesting::OpenWindow(device, "shows/Demo/");
        } else {
            QString error;
            ASSERT_TRUE(TestShow::Write(project.dir.path(), &error)) << error.toStdString();
            Write(Page().first, Page().record("Alpha", 1));
            Write(Page().second, Page().record("Beta", 1));
            MoreRecords();
            window = EditorWindowTesting::OpenWindow(project.device, project.ShowPath());
        }
        ASSERT_TRUE(window);
        ASSERT_TRUE(waitUntil([&] { return EditorWindowTesting::Item(window, Page().item, Page().section) != nullptr; },
                              15000));
        ASSERT_TRUE(ShowPage());
    }

    // What else the show holds when the page opens, written as the two records are.
    virtual void MoreRecords() {}

    void ClosePage()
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
        page = EditorWindowTesting::CurrentPage(window);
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
        // A long list (a station's every place) is scrolled to the row first, as the user would.
        if (row < list->ScrollPosition() || row >= list->ScrollPosition() + list->VisibleRowCount())
            list->SetScrollPosition(row);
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

} // namespace record_pages
