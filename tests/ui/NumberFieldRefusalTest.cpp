// The Number field of every page of numbered records, typed into and pasted over on the device's
// show: digits only, a refused key or paste beeps and the last good text comes back, a note beside
// the field says why, leading zeros go and an emptied field reads 0 once the record is shown again,
// and no number above 2147483647 is taken; a group's takes five digits, a station page's is pinned
// to 1..999 as it is typed and refused at Apply when 0. Apply then renumbers the record to what the
// field reads, and to nothing else.
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "DeviceMarker.h"
#include "EditorWindowTesting.h"
#include "PostedCalls.h"
#include "ScriptedUi.h"
#include "ShowOnFakeDevice.h"
#include "UiTesting.h"
#include "WaitUntil.h"
#include "app/EditorWindow.h"
#include "controls/SuperPushButton.h"
#include "controls/SuperTextField.h"
#include "editors/stations/forms/PagePropertiesPanel.h"
#include "editors/stations/writes/StationFileQueue.h"
#include "editors/stations/forms/StationPropertiesPanel.h"
#include "editors/stations/StationsEditorPanel.h"
#include "editors/stations/forms/TriggerPropertiesPanel.h"
#include "panels/NumberNameFields.h"
#include "panels/NumberedRecordPage.h"
#include "panels/QVResourceListBox.h"
#include "panels/QVStationMenu.h"

namespace {

class NumberFieldRefusalTest;

// How a page's Number field keeps what comes: as most do (digits up to 2147483647), as a group's
// (five digits), or as a station page's (pinned to 1..999 as typed).
enum class Range { Digits, Group, Page };

struct NumberedPageCase {
    std::string name;
    Range range;
    int64_t first; // the record's number in the shared show
    // The page shown with the record of that number chosen; the record's Number field.
    std::function<SuperTextField *(NumberFieldRefusalTest &, int64_t number)> open;
    // The page's Apply button.
    std::function<QAbstractButton *(NumberFieldRefusalTest &)> apply;
    // A file of the record's under that number, which a renumbering moves unchanged.
    std::function<QString(int64_t number)> file;
    // What Apply of 0 tells, for a page that cannot take 0 (none: 0 is stored).
    QString zeroRefused;
};

enum class Way { Typed, Pasted, Emptied };

// What a field shows after an entry, and what is said.
struct Outcome {
    const char *text; // "=": the number the record had
    int beeps;
    const char *note;
};

struct EntryCase {
    const char *name;
    Way way;
    const char *text;
    Outcome digits;
    std::optional<Outcome> group; // where a group's field differs
    std::optional<Outcome> page;  // where a station page's field differs
};

// Run in this order on one record: each row starts from the number the row before left.
const EntryCase kEntries[] = {
    // Typed, the colons of a time beep and stay out, its digits are kept; a page's pins as it goes.
    {"time typed", Way::Typed, "00:02:00:00", {"20000", 3, "Digits only"}, {}, Outcome{"999", 9, "From 1 to 999"}},
    // Pasted, the time is one entry and is refused whole.
    {"time pasted", Way::Pasted, "00:02:00:00", {"=", 1, "Digits only"}, {}, {}},
    {"emptied", Way::Emptied, "", {"0", 0, ""}, {}, {}},
    {"zeros typed", Way::Typed, "007", {"7", 0, ""}, {}, Outcome{"107", 1, "From 1 to 999"}},
    {"zeros pasted", Way::Pasted, "0042", {"42", 0, ""}, {}, {}},
    {"beyond typed", Way::Typed, "2147483648", {"214748364", 1, "Up to 2147483647"}, Outcome{"21474", 0, ""},
     Outcome{"999", 7, "From 1 to 999"}},
    {"beyond pasted", Way::Pasted, "2147483648", {"=", 1, "Up to 2147483647"}, Outcome{"21474", 0, ""},
     Outcome{"999", 1, "From 1 to 999"}},
    {"largest pasted", Way::Pasted, "2147483647", {"2147483647", 0, ""}, Outcome{"21474", 0, ""},
     Outcome{"999", 1, "From 1 to 999"}},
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
        CloseShow();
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
        list->SetScrollPosition(row);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          QRect(list->ColumnLeft(2),
                                list->HeadingHeight() + (row - list->ScrollPosition()) * list->DefaultRowHeight(),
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

    // The Stations page on station number, every row of it read and no file work under way; its
    // settings shown unless another of its rows is to be chosen.
    StationsEditorPanel *Station(int64_t number, bool settings = true)
    {
        window->SelectItemByName(QStringLiteral("Stations"), QStringLiteral("TRIGGERS"));
        auto *stations = qobject_cast<StationsEditorPanel *>(EditorWindowTesting::CurrentPage(window));
        if (!stations)
            return nullptr;
        const auto settled = [&] {
            if (stations->checkingRows() || stations->fileQueue().Busy() || device->BusyWebDAVSockets() != 0)
                return false;
            QVResourceListBox *list = stations->NavigationList();
            for (int row = 0; row < list->ListCount(); ++row)
                if (list->rowData(row)->dirty || list->rowData(row)->loading)
                    return false;
            return true;
        };
        if (!waitUntil([&] { return settled() && stations->StationMenu()->RowWithID(number, {}, 0) >= 0; }, 15000))
            return nullptr;
        if (stations->CurrentStationID() != number)
            stations->StationMenu()->SetListIndex(stations->StationMenu()->RowWithID(number, {}, 0));
        return waitUntil(
                   [&] {
                       return stations->CurrentStationID() == number && settled() &&
                              (stations->stationPanel() || !settings);
                   },
                   15000)
                   ? stations
                   : nullptr;
    }
    StationsEditorPanel *Stations() const
    {
        return qobject_cast<StationsEditorPanel *>(EditorWindowTesting::CurrentPage(window));
    }
    // The row of the station's navigation list that is wanted, clicked.
    bool ClickNavigationRow(StationsEditorPanel *stations, const std::function<bool(int row)> &wanted)
    {
        QVResourceListBox *list = stations->NavigationList();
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

    // Every request on its way has ended and every call it posted has run.
    bool Quiet()
    {
        const auto idle = [&] {
            StationsEditorPanel *stations = Stations();
            return device->BusyWebDAVSockets() == 0 && !(stations && stations->fileQueue().Busy());
        };
        return waitUntil(idle, 15000) && DeviceMarkerAnswered(*device, fake) && PostedCallsDone() && idle();
    }

    EditorWindow *window = nullptr;
};

const std::vector<NumberedPageCase> &Pages()
{
    const auto numberedApply = [](NumberFieldRefusalTest &t) -> QAbstractButton * {
        return t.ShownNumberedPage() ? t.ShownNumberedPage()->ApplyButton : nullptr;
    };
    const auto stationsApply = [](NumberFieldRefusalTest &t) -> QAbstractButton * {
        return t.Stations() ? t.Stations()->ApplyButton() : nullptr;
    };
    const auto numbered = [](const char *item, const char *section) {
        return [item, section](NumberFieldRefusalTest &t, int64_t number) {
            return t.NumberedRecord(QString::fromLatin1(item), QString::fromLatin1(section), number);
        };
    };
    const auto under = [](const char *folder, const char *extension) {
        return [folder, extension](int64_t number) {
            return QString::fromLatin1(folder) + QString::number(number) + QString::fromLatin1(extension);
        };
    };
    static const std::vector<NumberedPageCase> pages{
        {"Macro", Range::Digits, 1, numbered("Macros", "RESOURCES"), numberedApply, under("macros/", ".macro"), {}},
        {"Group", Range::Group, 2, numbered("Groups", "RESOURCES"), numberedApply, under("groups/", ".group"), {}},
        {"Timer", Range::Digits, 5, numbered("Timers", "TRIGGERS"), numberedApply, under("timers/", ".timer"), {}},
        {"Rule", Range::Digits, 1, numbered("Global Rules", "TRIGGERS"), numberedApply, under("rules/", ".rule"), {}},
        {"DMXTrigger", Range::Digits, 1, numbered("DMX", "TRIGGERS"), numberedApply,
         under("dmxtriggers/", ".dmxtrig"), {}},
        // The folder moves whole: a button of the station in it stays as it was.
        {"Station", Range::Digits, 1,
         [](NumberFieldRefusalTest &t, int64_t number) -> SuperTextField * {
             StationsEditorPanel *stations = t.Station(number);
             return stations ? stations->stationPanel()->NumberField : nullptr;
         },
         stationsApply, under("stations/", "/1.button"), QStringLiteral("Station 0 already exists.")},
        {"StationButton", Range::Digits, 1,
         [](NumberFieldRefusalTest &t, int64_t number) -> SuperTextField * {
             // Only a station of as many buttons as it is given has buttons to renumber: the paged one.
             StationsEditorPanel *stations = t.Station(3, false);
             if (!stations || !t.ClickNavigationRow(stations, [&](int row) {
                     const auto record = stations->NavigationList()->rowData(row);
                     return record->res && record->res->ClassName() == "TriggerResource" &&
                            record->res->resID == number;
                 }))
                 return nullptr;
             return waitUntil([&] { return stations->triggerPanel() != nullptr; }) ? stations->triggerPanel()->NumberField
                                                                                  : nullptr;
         },
         stationsApply, under("stations/3/p1/", ".button"), {}},
        // The page's folder and its layout move together; the layout is a file the move alone touches.
        {"StationPage", Range::Page, 1,
         [](NumberFieldRefusalTest &t, int64_t) -> SuperTextField * {
             StationsEditorPanel *stations = t.Station(3, false);
             if (!stations || !t.ClickNavigationRow(stations, [&](int row) {
                     return stations->NavigationList()->Cell(row, 0) == "Page Settings";
                 }))
                 return nullptr;
             return waitUntil([&] { return stations->pagePanel() != nullptr; }) ? stations->pagePanel()->NumberField
                                                                               : nullptr;
         },
         stationsApply, under("stations/3/html/", ".layout"),
         QStringLiteral("That page number is invalid. Please use a page number from 1 to 999.")},
    };
    return pages;
}

void Enter(SuperTextField *field, Way way, const QString &text)
{
    field->setFocus(Qt::OtherFocusReason);
    field->selectAll();
    switch (way) {
    case Way::Typed: QTest::keyClicks(field, text); break;
    case Way::Pasted:
        QApplication::clipboard()->setText(text);
        QTest::keySequence(field, QKeySequence::Paste);
        break;
    case Way::Emptied: QTest::keyClick(field, Qt::Key_Backspace); break;
    }
}

TEST_P(NumberFieldRefusalTest, EachEntryLeavesTheNumberItsPartKeepsAndApplyStoresThatNumber)
{
    const NumberedPageCase &page = Pages()[GetParam()];
    ScriptedUi &ui = ScriptedUi::Instance();
    int64_t number = page.first;
    for (const EntryCase &entry : kEntries) {
        SCOPED_TRACE(std::string(entry.name) + " from " + std::to_string(number));
        // A station's progress window took the activation while it was up.
        window->activateWindow();
        ASSERT_TRUE(waitUntil([&] { return window->isActiveWindow(); }));
        SuperTextField *field = page.open(*this, number);
        ASSERT_TRUE(field);
        QAbstractButton *apply = page.apply(*this);
        ASSERT_TRUE(apply);
        const QString before = "shows/Demo/" + page.file(number);
        const QByteArray held = server.ReadFile(before);
        ASSERT_FALSE(held.isEmpty()) << before.toStdString();

        ui.Reset();
        Enter(field, entry.way, QString::fromLatin1(entry.text));
        const Outcome &expected = page.range == Range::Group && entry.group ? *entry.group
                                  : page.range == Range::Page && entry.page ? *entry.page
                                                                            : entry.digits;
        const QString shown = *expected.text == '=' ? QString::number(number) : QString::fromLatin1(expected.text);
        EXPECT_EQ(field->Text(), shown);
        EXPECT_EQ(ui.beeps, expected.beeps);
        QLabel *note = NumberNameFields::NoteOf(field);
        ASSERT_TRUE(note);
        EXPECT_EQ(note->text(), QString::fromLatin1(expected.note));
        EXPECT_EQ(ui.CountOf("message"), 0) << "nothing but the note says why";

        // Said in passing: gone once the user leaves the field.
        field->clearFocus();
        EXPECT_EQ(note->text(), "");

        const int64_t typed = shown.toLongLong();
        const QString refusal = typed == 0 ? page.zeroRefused : QString();
        const int64_t stored = refusal.isEmpty() ? typed : number;
        EXPECT_EQ(apply->isEnabled(), typed != number) << "a number the record has is no edit";
        if (apply->isEnabled())
            QTest::mouseClick(apply, Qt::LeftButton);
        const QString after = "shows/Demo/" + page.file(stored);
        if (stored != number)
            ASSERT_TRUE(waitUntil([&] { return server.Exists(after) && !server.Exists(before); }, 15000))
                << after.toStdString();
        ASSERT_TRUE(Quiet());
        EXPECT_EQ(server.ReadFile(after), held) << "moved as it was";
        EXPECT_EQ(server.Exists(before), stored == number);
        ASSERT_EQ(ui.CountOf("message"), refusal.isEmpty() ? 0 : 1);
        if (!refusal.isEmpty())
            EXPECT_EQ(ui.messages.last().message, refusal);
        number = stored;
    }
}

INSTANTIATE_TEST_SUITE_P(Pages, NumberFieldRefusalTest, testing::Range(size_t(0), Pages().size()),
                         [](const testing::TestParamInfo<size_t> &info) { return Pages()[info.param].name; });

} // namespace
