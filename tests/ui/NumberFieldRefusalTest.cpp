// The Number field of every page of numbered records: a text that is no number the record can take
// (a time, letters, a number beyond the page's numbers), typed or pasted, stays in the field as it
// came, and Apply refuses it in words naming the field and why; nothing is renumbered, stored or
// sent.
#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

#include "DeviceMarker.h"
#include "EditorWindowTesting.h"
#include "PostedCalls.h"
#include "FieldEntry.h"
#include "ScriptedUi.h"
#include "ShowOnFakeDevice.h"
#include "UiTesting.h"
#include "UserChoices.h"
#include "WaitUntil.h"
#include "app/EditorWindow.h"
#include "controls/SuperPushButton.h"
#include "controls/SuperTextField.h"
#include "editors/stations/PagePropertiesPanel.h"
#include "editors/stations/StationFileQueue.h"
#include "editors/stations/StationPropertiesPanel.h"
#include "editors/stations/StationsEditorPanel.h"
#include "editors/stations/TriggerPropertiesPanel.h"
#include "panels/NumberedRecordPage.h"
#include "panels/QVPageMenu.h"
#include "panels/QVResourceListBox.h"
#include "panels/QVStationMenu.h"

namespace {

class NumberFieldRefusalTest;

struct NumberedPageCase {
    std::string name;
    // The page shown with its record chosen; the record's Number field.
    std::function<SuperTextField *(NumberFieldRefusalTest &)> open;
    // The page's Apply button.
    std::function<QAbstractButton *(NumberFieldRefusalTest &)> apply;
    // The record's file on the card, which stays as it is.
    QString file;
    QString notStored;
    QString highest;  // the highest number the record can take
    QString beyond;   // one above it
};

class NumberFieldRefusalTest : public testing::TestWithParam<size_t>, protected ShowOnFakeDevice {
public:
    void SetUp() override
    {
        UiTesting::CloseAllWindows();
        ScriptedUi::Instance().Reset();
        StartCard();
        StartDevice();
        fake.Script("/set.cgi", QByteArray("OK"));
        window = EditorWindowTesting::OpenWindow(device, "shows/Demo/");
        ASSERT_TRUE(waitUntil([&] { return window->config() != nullptr; }, 15000));
    }
    void TearDown() override
    {
        ScriptedUi::Instance().CloseWindows([this] {
            EditorWindowTesting::CloseEditorWindows();
            UiTesting::CloseAllWindows();
            device.reset();
        });
        PutBackApp();
        QApplication::clipboard()->clear();
    }

    // A page of numbered records with every row read, the record of number chosen on its name.
    SuperTextField *NumberedRecord(const QString &item, const QString &section, int64_t number)
    {
        window->SelectItemByName(item, section);
        auto *page = qobject_cast<NumberedRecordPage *>(EditorWindowTesting::CurrentPage(window));
        if (!page)
            return nullptr;
        QVResourceListBox *list = page->ObjectList;
        const auto read = [&] {
            if (list->ListCount() == 0 || device->BusyWebDAVSockets() != 0)
                return false;
            for (int row = 0; row < list->ListCount(); ++row)
                if (list->rowData(row)->loading || list->rowData(row)->dirty)
                    return false;
            return list->RowWithID(number, {}, 0) >= 0;
        };
        if (!waitUntil(read, 15000))
            return nullptr;
        const int row = list->RowWithID(number, {}, 0);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          QRect(list->ColumnLeft(2), list->HeadingHeight() + row * list->DefaultRowHeight(),
                                list->ColumnWidth(2), list->DefaultRowHeight())
                              .center());
        auto *field = page->findChild<SuperTextField *>(QStringLiteral("NumberField"));
        const bool shown = field && waitUntil([&] {
            return field->isEnabled() && field->Text() == QString::number(number) && device->BusyWebDAVSockets() == 0;
        });
        return shown ? field : nullptr;
    }
    NumberedRecordPage *ShownNumberedPage() const
    {
        return qobject_cast<NumberedRecordPage *>(EditorWindowTesting::CurrentPage(window));
    }

    // The Stations page on station number, every row of it read and no file work under way.
    StationsEditorPanel *Station(int64_t number)
    {
        window->SelectItemByName(QStringLiteral("Stations"), QStringLiteral("TRIGGERS"));
        auto *stations = qobject_cast<StationsEditorPanel *>(EditorWindowTesting::CurrentPage(window));
        if (!stations)
            return nullptr;
        const auto settled = [&](int64_t station) {
            if (stations->CurrentStationID() != station || stations->mCheckingRows || stations->mFileQueue->Busy() ||
                device->BusyWebDAVSockets() != 0)
                return false;
            QVResourceListBox *list = stations->NavigationList;
            for (int row = 0; row < list->ListCount(); ++row)
                if (list->rowData(row)->dirty || list->rowData(row)->loading)
                    return false;
            return true;
        };
        if (!waitUntil([&] { return settled(0) && stations->StationMenu->ListCount() == 4; }, 15000))
            return nullptr;
        stations->StationMenu->SetListIndex(stations->StationMenu->RowWithID(number, {}, 0));
        return waitUntil([&] { return settled(number) && stations->stationPanel; }, 15000) ? stations : nullptr;
    }
    StationsEditorPanel *Stations() const
    {
        return qobject_cast<StationsEditorPanel *>(EditorWindowTesting::CurrentPage(window));
    }
    // The row of the station's navigation list that reads text, clicked.
    bool ClickNavigationRow(StationsEditorPanel *stations, const std::function<bool(int row)> &wanted)
    {
        QVResourceListBox *list = stations->NavigationList;
        for (int row = 0; row < list->ListCount(); ++row) {
            if (!wanted(row))
                continue;
            list->SetScrollPosition(row);
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                              QPoint(100, (row - list->ScrollPosition()) * list->DefaultRowHeight() + 10));
            return waitUntil([&] { return device->BusyWebDAVSockets() == 0; });
        }
        return false;
    }

    // What the card was asked to change, and the commands the device was given.
    QList<QByteArray> Changes() const
    {
        QList<QByteArray> changes;
        for (const FakeDevice::Request &r : fake.requests) {
            const bool cardChange = r.target.startsWith("/sdcard/") && r.method != "GET" && r.method != "PROPFIND";
            if (cardChange || r.target.startsWith("/exe.cgi"))
                changes << r.method + ' ' + r.target;
        }
        return changes;
    }

    EditorWindow *window = nullptr;
};

const std::vector<NumberedPageCase> &Pages()
{
    const auto numberedApply = [](NumberFieldRefusalTest &t) -> QAbstractButton * {
        return t.ShownNumberedPage() ? t.ShownNumberedPage()->ApplyButton : nullptr;
    };
    const auto stationsApply = [](NumberFieldRefusalTest &t) -> QAbstractButton * {
        return t.Stations() ? t.Stations()->ApplyButton : nullptr;
    };
    static const std::vector<NumberedPageCase> pages{
        {"Macro", [](NumberFieldRefusalTest &t) { return t.NumberedRecord("Macros", "RESOURCES", 1); }, numberedApply,
         "macros/1.macro", "Macro 1 was not stored.", "2147483647", "2147483648"},
        {"Group", [](NumberFieldRefusalTest &t) { return t.NumberedRecord("Groups", "RESOURCES", 2); }, numberedApply,
         "groups/2.group", "Group 2 was not stored.", "99999", "100000"},
        {"Timer", [](NumberFieldRefusalTest &t) { return t.NumberedRecord("Timers", "TRIGGERS", 5); }, numberedApply,
         "timers/5.timer", "Timer 5 was not stored.", "2147483647", "2147483648"},
        {"Rule", [](NumberFieldRefusalTest &t) { return t.NumberedRecord("Global Rules", "TRIGGERS", 1); },
         numberedApply, "rules/1.rule", "Rule 1 was not stored.", "2147483647", "2147483648"},
        {"DMXTrigger", [](NumberFieldRefusalTest &t) { return t.NumberedRecord("DMX", "TRIGGERS", 1); },
         numberedApply, "dmxtriggers/1.dmxtrig", "DMX Trigger 1 was not stored.", "2147483647", "2147483648"},
        {"Station",
         [](NumberFieldRefusalTest &t) -> SuperTextField * {
             StationsEditorPanel *stations = t.Station(1);
             return stations ? stations->stationPanel->NumberField : nullptr;
         },
         stationsApply, "stations/1/station.cfg", "The changes were not stored.", "2147483647", "2147483648"},
        {"StationButton",
         [](NumberFieldRefusalTest &t) -> SuperTextField * {
             // Only a station of as many buttons as it is given has buttons to renumber: the paged one.
             StationsEditorPanel *stations = t.Station(3);
             if (!stations || !t.ClickNavigationRow(stations, [&](int row) {
                     const auto record = stations->NavigationList->rowData(row);
                     return record->res && record->res->ClassName() == "TriggerResource" && record->res->resID == 1;
                 }))
                 return nullptr;
             return waitUntil([&] { return stations->triggerPanel != nullptr; }) ? stations->triggerPanel->NumberField
                                                                                  : nullptr;
         },
         stationsApply, "stations/3/p1/1.button", "The changes were not stored.", "2147483647", "2147483648"},
        {"StationPage",
         [](NumberFieldRefusalTest &t) -> SuperTextField * {
             StationsEditorPanel *stations = t.Station(3);
             if (!stations || !t.ClickNavigationRow(stations, [&](int row) {
                     return stations->NavigationList->Cell(row, 0) == "Page Settings";
                 }))
                 return nullptr;
             return waitUntil([&] { return stations->pagePanel != nullptr; }) ? stations->pagePanel->NumberField
                                                                               : nullptr;
         },
         stationsApply, "stations/3/p1/0.page", "The changes were not stored.", "999", "1000"},
    };
    return pages;
}

// Typed key by key into the field, or pasted over what it holds.
void Enter(SuperTextField *field, const QString &text, Entry entry)
{
    field->setFocus(Qt::OtherFocusReason);
    field->selectAll();
    if (entry == Entry::Typed) {
        QTest::keyClicks(field, text);
    } else {
        QApplication::clipboard()->setText(text);
        QTest::keySequence(field, QKeySequence::Paste);
    }
}

TEST_P(NumberFieldRefusalTest, ATextTheNumberCannotTakeStaysAndApplyRefusesItInWords)
{
    const NumberedPageCase &page = Pages()[GetParam()];
    SuperTextField *field = page.open(*this);
    ASSERT_TRUE(field);
    QAbstractButton *apply = page.apply(*this);
    ASSERT_TRUE(apply);
    const QByteArray stored = server.ReadFile("shows/Demo/" + page.file);
    ASSERT_FALSE(stored.isEmpty());
    const QString range = " is not a whole number from " + QString(page.name == "StationPage" ? "1" : "0") +
                          " to " + page.highest + ": ";
    const QString takes = QStringLiteral(". It takes digits only, as in 7.");
    const struct {
        QString text;
        QString why;
    } texts[] = {
        {"00:02:00:00", "it holds \":\", which is not a digit"},
        {"Lobby", "it holds \"L\", which is not a digit"},
        {page.beyond, page.beyond + " is above " + page.highest},
    };
    ScriptedUi &ui = ScriptedUi::Instance();
    fake.requests.clear();
    for (const auto &c : texts) {
        for (const Entry entry : {Entry::Typed, Entry::Pasted}) {
            SCOPED_TRACE(c.text.toStdString() + EntryName(entry));
            ui.Reset();
            ASSERT_NO_FATAL_FAILURE(Enter(field, c.text, entry));
            EXPECT_EQ(field->Text(), c.text) << "what came stays as it came";
            EXPECT_EQ(ui.beeps, 0);
            ASSERT_TRUE(apply->isEnabled());
            QTest::mouseClick(apply, Qt::LeftButton);
            ASSERT_TRUE(waitUntil([&] { return ui.CountOf("message") == 1; }));
            EXPECT_EQ(ui.messages.last().message, page.notStored);
            EXPECT_EQ(ui.messages.last().explanation, "The Number \"" + c.text + "\"" + range + c.why + takes);
            EXPECT_EQ(field->Text(), c.text) << "left for the user to mend";
            EXPECT_TRUE(field->hasFocus());
            EXPECT_TRUE(apply->isEnabled()) << "the edit is still to apply";
        }
    }
    ASSERT_TRUE(DeviceMarkerAnswered(*device, fake));
    ASSERT_TRUE(waitUntil([&] { return device->BusyWebDAVSockets() == 0; }));
    ASSERT_TRUE(PostedCallsDone());
    EXPECT_EQ(ui.CountOf("message"), 1);
    EXPECT_TRUE(Changes().isEmpty()) << Changes().join(" | ").toStdString();
    EXPECT_EQ(server.ReadFile("shows/Demo/" + page.file), stored);
}

INSTANTIATE_TEST_SUITE_P(Pages, NumberFieldRefusalTest, testing::Range(size_t(0), Pages().size()),
                         [](const testing::TestParamInfo<size_t> &info) { return Pages()[info.param].name; });

} // namespace
