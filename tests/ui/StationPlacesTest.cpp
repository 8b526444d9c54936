// A station's places while another client deletes their files, on a controller's card and in a
// project folder, the row then read again (chosen, Revert, the device's trigger counter moving): a
// place of a station's counts (a button, contact, output or port) stays as an empty place, as one that
// never had a file, and takes what the user gives it; a variable-button station's button leaves once
// a listing of its folder ends without it. A place read as empty that another client fills before
// the user applies keeps that client's file.
#include <QFile>
#include <QTest>
#include <algorithm>
#include <iterator>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <tuple>
#include <vector>

#include "RecordBytes.h"
#include "ScriptedUi.h"
#include "StationsPageTesting.h"
#include "controls/SuperListBox.h"
#include "controls/SuperPushButton.h"
#include "controls/SuperTextField.h"
#include "device/DeviceCodes.h"
#include "device/DeviceErrorText.h"
#include "editors/stations/forms/OutputPropertiesPanel.h"
#include "editors/stations/forms/PortPropertiesPanel.h"
#include "editors/stations/forms/StationObjectPanel.h"
#include "editors/stations/forms/TriggerPropertiesPanel.h"
#include "model/OutputResource.h"
#include "model/PortResource.h"
#include "model/TriggerResource.h"

namespace station_places {
namespace {

enum class Where { Controller, Project };
// How the row whose file has gone comes to be read again.
enum class Way { Chosen, Revert, Counter };

using Case = std::tuple<Where, Way>;

// A blank record of the kind named "Exit", spelt out byte by byte.
QByteArray TriggerExit()
{
    QByteArray colours;
    for (int i = 0; i < 8; ++i)
        colours += Bytes({0, 0, 0, 0xFF});
    // No function, target 0, the parameter as text, four unused bytes, value 0, no colours, no fade
    // times, then the hold time, options, playback, indicator, where the rules start and how many there
    // are; the name, an empty parameter and the seven empty texts after it.
    return "T2" + Bytes({0xFF, 0}) + Bytes({0, 0, 0, 0x80}) + Zeros(4) + Zeros(4) + colours + Zeros(8) + Zeros(2) +
           Bytes({0, 0, 0, 0, 1, 0}) + "Exit" + Zeros(1) + Zeros(1) + Zeros(7);
}
QByteArray OutputExit()
{
    return "O1" + Zeros(30) + "Exit" + Zeros(1);
}
QByteArray PortExit()
{
    // 115200 bit/s, 8-N-1, no receive protocol, no options.
    return "P1" + Bytes({0x00, 0xC2, 0x01, 0x00}) + Zeros(26) + "Exit" + Zeros(1);
}

// The places of station 0, the controller's own: 8 buttons, contacts and outputs, and 2 ports.
struct Place {
    const char *kind;
    const char *extension;
    int64_t section;
    int64_t gone;  // the number whose file the other client deletes
    int64_t never; // a number that never had a file
    QByteArray (*exit)();
    bool counted; // read again when the device's trigger counter moves
    std::shared_ptr<Resource> Named(int64_t number, const QString &name) const
    {
        std::shared_ptr<Resource> record;
        if (section <= 2) {
            auto trigger = std::make_shared<TriggerResource>(number);
            trigger->resType = section - 1;
            trigger->name = name;
            trigger->fn = TriggerResource::kRuleList;
            record = trigger;
        } else if (section == 3) {
            auto output = std::make_shared<OutputResource>(number);
            output->name = name;
            record = output;
        } else {
            auto port = std::make_shared<PortResource>();
            port->resID = number;
            port->baud = 9600;
            port->name = name;
            record = port;
        }
        return record;
    }
    QString File(int64_t number) const { return QStringLiteral("stations/0/%1.%2").arg(number).arg(extension); }
};

const Place kPlaces[] = {
    {"button", "button", 1, 4, 5, TriggerExit, true},
    {"contact", "contact", 2, 4, 5, TriggerExit, true},
    {"output", "output", 3, 4, 5, OutputExit, false},
    {"port", "port", 4, 2, 1, PortExit, false},
};

// The Stations page of the shared show on a controller's card or in a project folder, with another
// client beside it.
class PlacesOnCard : public StationsPageTest {
protected:
    virtual bool OnController() const = 0;

    // The shared show, with the files the other client wrote before the window opened.
    [[nodiscard]] bool OpenWith(const std::function<void()> &beforehand)
    {
        if (!OnController()) {
            beforehand();
            return Open() != nullptr;
        }
        StartCard();
        beforehand();
        StartDevice();
        // The device answers everything here: no command may run out of time on a slow machine.
        device->SetHTTPTimeout(60000);
        window = EditorWindowTesting::OpenWindow(device, "shows/Demo/");
        return Settle() != nullptr;
    }

    // The other client, on the card or in the project folder.
    QString FullPath(const QString &file) const { return OtherClientPath(OnController(), project, file); }
    void Write(const QString &file, const QByteArray &bytes) { OtherClientWrite(OnController(), project, file, bytes); }
    void Remove(const QString &file) { ASSERT_TRUE(QFile::remove(FullPath(file))) << file.toStdString(); }
    bool Exists(const QString &file) const { return QFile::exists(FullPath(file)); }


    // Stores sent to the card since the window opened.
    int Writes() const
    {
        int count = 0;
        for (const FakeDevice::Request &request : fake.requests)
            count += request.method == "PUT" || request.method == "DELETE" || request.method == "MOVE" ? 1 : 0;
        return count;
    }

    QVResourceListRowDataPtr RowRecord(int row) const { return row >= 0 ? page->NavigationList()->rowData(row) : nullptr; }
    // The panel of the button, contact, output or port shown; null when none is.
    StationObjectPanel *Panel() const
    {
        if (page->triggerPanel())
            return page->triggerPanel();
        if (page->outputPanel())
            return page->outputPanel();
        return page->portPanel();
    }
    QString ShownName() const
    {
        StationObjectPanel *panel = Panel();
        return panel && panel->NameField && panel->NameField->isEnabled() ? panel->NameField->Text() : "<none>";
    }
    SuperTextField *NameField() const { return Panel() ? Panel()->NameField : nullptr; }
    // Chooses the row and waits until it is read and shown.
    [[nodiscard]] bool ChooseRow(int row, const QString &name)
    {
        Click(row);
        return waitUntil([&] { return page->NavigationList()->selectedRow() == row && ShownName() == name && Quiet(); },
                         15000);
    }
    int Messages() const { return int(ScriptedUi::Instance().CountOf("message")); }

};

class StationPlacesTest : public PlacesOnCard, public testing::WithParamInterface<Case> {
protected:
    bool OnController() const override { return std::get<0>(GetParam()) == Where::Controller; }
    Way HowRead() const { return std::get<1>(GetParam()); }

    // The places the case can read again: the trigger counter stands for buttons and contacts alone.
    std::vector<Place> PlacesReadAgain() const
    {
        std::vector<Place> places;
        for (const Place &place : kPlaces)
            if (HowRead() != Way::Counter || place.counted)
                places.push_back(place);
        return places;
    }

    // The row shown is read again as the case has it: chosen after the other row, Revert of what was
    // typed into it, or the device's trigger counter moving.
    void ReadAgain(int row, int other, const QString &otherName)
    {
        switch (HowRead()) {
        case Way::Chosen:
            ASSERT_TRUE(ChooseRow(other, otherName));
            Click(row);
            return;
        case Way::Revert:
            ASSERT_TRUE(NameField());
            Retype(NameField(), "Typed");
            ASSERT_TRUE(page->touched());
            QTest::mouseClick(page->RevertButton(), Qt::LeftButton);
            return;
        case Way::Counter:
            ASSERT_NO_FATAL_FAILURE(MoveCounter());
            return;
        }
    }
};

// A place of the station's counts whose file has gone stays where it was, empty as a place that never
// had a file, is chosen as one, and Apply stores what the user gives it.
TEST_P(StationPlacesTest, AFixedPlaceWhoseFileHasGoneStaysEmptyAndTakesAnAction)
{
    ASSERT_TRUE(OpenWith([&] {
        for (const Place &place : kPlaces) {
            Write(place.File(place.gone), place.Named(place.gone, "Alpha")->StringValue());
            Remove(place.File(place.never));
        }
    }));
    ASSERT_TRUE(Choose(0));
    QVResourceListBox *list = page->NavigationList();
    for (const Place &place : PlacesReadAgain()) {
        SCOPED_TRACE(place.kind);
        const int row = Row(place.section, int(place.gone - 1));
        const int never = Row(place.section, int(place.never - 1));
        ASSERT_GE(row, 0);
        ASSERT_GE(never, 0);
        ASSERT_EQ(RowRecord(row)->res->StringValue(), place.Named(place.gone, "Alpha")->StringValue());
        ASSERT_FALSE(RowRecord(never)->res->valid) << "never read";
        const QString neverText = list->Cell(never, 0);
        const int rows = list->ListCount();
        const int messages = Messages();
        const int writes = Writes();

        if (HowRead() == Way::Counter) {
            // Another row is shown: the place is read by the counter alone.
            ASSERT_TRUE(ChooseRow(never, ""));
        } else {
            ASSERT_TRUE(ChooseRow(row, "Alpha"));
        }
        Remove(place.File(place.gone));
        ASSERT_NO_FATAL_FAILURE(ReadAgain(row, never, ""));
        ASSERT_TRUE(waitUntil([&] {
            const QVResourceListRowDataPtr record = RowRecord(row);
            return record && record->res && !record->res->valid && !record->resCopy && Quiet();
        }, 15000)) << list->Cell(row, 0).toStdString();

        // The same place, as one that never had a file.
        EXPECT_EQ(list->ListCount(), rows);
        const QVResourceListRowDataPtr record = RowRecord(row);
        EXPECT_EQ(record->resID, place.gone);
        EXPECT_EQ(record->res->resID, place.gone);
        EXPECT_EQ(record->res->Path(), place.File(place.gone));
        EXPECT_EQ(record->res->StringValue(), RowRecord(never)->res->StringValue());
        EXPECT_FALSE(record->dirty);
        const QString key = QStringLiteral("%1/-1: ").arg(place.gone, 4, 10, QLatin1Char('0'));
        EXPECT_EQ(list->Cell(row, 0), key + "#EMPTY") << "an empty place, not one still to be read";
        EXPECT_EQ(neverText, QStringLiteral("%1/-1: #EMPTY").arg(place.never, 4, 10, QLatin1Char('0')));
        if (HowRead() != Way::Counter) {
            EXPECT_EQ(list->selectedRow(), row);
            EXPECT_EQ(ShownName(), "") << "nothing of the file is shown";
            EXPECT_FALSE(page->touched());
            EXPECT_FALSE(page->ApplyButton()->isEnabled());
        } else {
            EXPECT_EQ(list->selectedRow(), never) << "the row shown stays";
        }
        EXPECT_FALSE(Exists(place.File(place.gone))) << "nothing made again";
        EXPECT_EQ(Messages(), messages) << ScriptedUi::Instance().LastMessage().toStdString();
        if (OnController())
            EXPECT_EQ(Writes(), writes);

        // Chosen again, as the user gives it an action.
        if (HowRead() == Way::Counter)
            ASSERT_TRUE(ChooseRow(row, ""));
        ASSERT_TRUE(NameField());
        Retype(NameField(), "Exit");
        ASSERT_TRUE(page->ApplyButton()->isEnabled());
        ApplyAndWait();
        EXPECT_EQ(ShowFile(OnController(), place.File(place.gone)), place.exit());
        EXPECT_EQ(list->Cell(row, 0), key + "Exit");
        EXPECT_FALSE(page->touched());
        EXPECT_EQ(Messages(), messages) << ScriptedUi::Instance().LastMessage().toStdString();
    }
}

// A place that never had a file, read again, shows the file another client has given it since: when
// chosen, on Revert of what was typed into it, and when the device's trigger counter moves.
TEST_P(StationPlacesTest, AnEmptyPlaceReadAgainShowsTheFileAnotherClientGaveIt)
{
    ASSERT_TRUE(OpenWith([&] {
        for (const Place &place : kPlaces)
            Remove(place.File(place.never));
    }));
    ASSERT_TRUE(Choose(0));
    for (const Place &place : PlacesReadAgain()) {
        SCOPED_TRACE(place.kind);
        const int row = Row(place.section, int(place.never - 1));
        const int other = Row(place.section, int(place.gone - 1));
        ASSERT_GE(row, 0);
        const QByteArray later = place.Named(place.never, "Later")->StringValue();
        const int messages = Messages();
        const int writes = Writes();

        if (HowRead() == Way::Counter)
            ASSERT_TRUE(ChooseRow(other, ""));
        else
            ASSERT_TRUE(ChooseRow(row, ""));
        ASSERT_FALSE(RowRecord(row)->res->valid);
        Write(place.File(place.never), later);
        ASSERT_NO_FATAL_FAILURE(ReadAgain(row, other, ""));
        ASSERT_TRUE(waitUntil([&] {
            const QVResourceListRowDataPtr record = RowRecord(row);
            return record && record->resCopy && record->resCopy->StringValue() == later && Quiet();
        }, 15000)) << page->NavigationList()->Cell(row, 0).toStdString();
        EXPECT_EQ(RowRecord(row)->res->StringValue(), later);
        EXPECT_EQ(page->NavigationList()->Cell(row, 0), QStringLiteral("%1/-1: Later").arg(place.never, 4, 10, QLatin1Char('0')));
        if (HowRead() != Way::Counter) {
            EXPECT_EQ(ShownName(), "Later");
            EXPECT_FALSE(page->touched());
        }
        EXPECT_EQ(ShowFile(OnController(), place.File(place.never)), later) << "the other client's file stays";
        EXPECT_EQ(Messages(), messages) << ScriptedUi::Instance().LastMessage().toStdString();
        if (OnController())
            EXPECT_EQ(Writes(), writes);
    }
}

// A variable-button station's buttons are the files of its folder: one whose file has gone leaves at
// the end of the listing its read asks for, which also brings the buttons another client added.
TEST_P(StationPlacesTest, AListedButtonWhoseFileHasGoneLeavesAtTheEndOfTheListing)
{
    const QString folder = "stations/3/p1/";
    const auto button = [](int64_t number, const QString &name) {
        TriggerResource record(number);
        record.name = name;
        return record.StringValue();
    };
    ASSERT_TRUE(OpenWith([&] {
        Write(folder + "2.button", button(2, "Second"));
        Write(folder + "3.button", button(3, "Third"));
    }));
    ASSERT_TRUE(Choose(TestShow::kPagedStation));
    QVResourceListBox *list = page->NavigationList();
    const auto buttons = [&] {
        QList<int64_t> numbers;
        for (int item = 0, row = Row(1, 0); row >= 0; row = Row(1, ++item))
            numbers << RowRecord(row)->resID;
        return numbers;
    };
    ASSERT_TRUE(waitUntil([&] { return buttons() == QList<int64_t>({1, 2, 3}) && Quiet(); }, 15000));
    const int messages = Messages();
    const int writes = Writes();

    ASSERT_TRUE(ChooseRow(Row(1, HowRead() == Way::Counter ? 2 : 1), HowRead() == Way::Counter ? "Third" : "Second"));
    const qsizetype before = fake.requests.size();
    Remove(folder + "2.button");
    Write(folder + "5.button", button(5, "Fifth"));
    ASSERT_NO_FATAL_FAILURE(ReadAgain(Row(1, 1), Row(1, 2), "Third"));
    ASSERT_TRUE(waitUntil([&] { return buttons() == QList<int64_t>({1, 3, 5}) && Quiet(); }, 15000))
        << testing::PrintToString(buttons());
    EXPECT_EQ(list->Cell(Row(1, 2), 0), "0005/-1: Fifth") << "the listed button is read";
    if (HowRead() == Way::Counter) {
        // The row shown was another: it stays chosen, the same button.
        ASSERT_TRUE(page->triggerPanel());
        EXPECT_EQ(list->selectedRow(), Row(1, 1));
        EXPECT_EQ(page->triggerPanel()->record, RowRecord(Row(1, 1))->res);
        EXPECT_EQ(ShownName(), "Third");
    } else {
        EXPECT_EQ(list->selectedRow(), -1);
        EXPECT_EQ(page->triggerPanel(), nullptr) << "nothing is shown of it";
        EXPECT_FALSE(page->touched());
        EXPECT_FALSE(page->ApplyButton()->isEnabled());
    }
    EXPECT_FALSE(Exists(folder + "2.button")) << "nothing made again";
    EXPECT_EQ(Messages(), messages) << ScriptedUi::Instance().LastMessage().toStdString();
    if (OnController()) {
        EXPECT_EQ(Writes(), writes);
        // The read found the file gone; the row went only with the listing that followed.
        qsizetype read = -1;
        qsizetype listed = -1;
        for (qsizetype i = before; i < fake.requests.size(); ++i) {
            const FakeDevice::Request &request = fake.requests[i];
            if (request.method == "GET" && request.target == "/sdcard/shows/Demo/stations/3/p1/2.button")
                read = i;
            else if (request.method == "PROPFIND" && request.target == "/sdcard/shows/Demo/stations/3/p1/" && read >= 0)
                listed = i;
        }
        EXPECT_GE(read, 0);
        EXPECT_GT(listed, read);
    }
}

// ---------------------------------------------------------------- an empty place another client fills

// Records written by hand: a trigger with no function (0xFF) or the rule list (0x00), an output and a
// port at 9600 bit/s, each named. A trigger running its rules ends with its name; one of another
// function goes on with its parameter and the seven texts after it, here all empty.
QByteArray TriggerNamed(const QByteArray &name, int function)
{
    QByteArray colours;
    for (int i = 0; i < 8; ++i)
        colours += Bytes({0, 0, 0, 0xFF});
    return "T2" + Bytes({function, 0}) + Bytes({0, 0, 0, 0x80}) + Zeros(4) + Zeros(4) + colours + Zeros(8) +
           Zeros(2) + Bytes({0, 0, 0, 0, 1, 0}) + name + Zeros(1) + (function == 0x00 ? QByteArray() : Zeros(1 + 7));
}
QByteArray OutputNamed(const QByteArray &name)
{
    return "O1" + Zeros(30) + name + Zeros(1);
}
QByteArray PortAt9600(const QByteArray &name)
{
    return "P1" + Bytes({0x80, 0x25, 0x00, 0x00}) + Zeros(26) + name + Zeros(1);
}

// A place a page reads as having no file: station 0's button, contact, output and port (the
// controller's own, of fixed counts).
struct EmptyPlace {
    const char *name;
    int64_t section; // of the navigation list
    int64_t number;  // the place another client fills
    int64_t spare;   // a place nobody fills
    const char *extension;
    // What the other client writes, what the place holds then with the user's name over it, and
    // what the user's name alone stores.
    QByteArray (*theirs)();
    QByteArray (*mineOverTheirs)();
    QByteArray (*mineAlone)();
    const char *told;
    QString File(int64_t n) const { return QStringLiteral("stations/0/%1.%2").arg(n).arg(QLatin1String(extension)); }
};

const EmptyPlace kEmptyPlaces[] = {
    {"Button", 1, 3, 6, "button", [] { return TriggerNamed("Theirs", 0x00); }, [] { return TriggerNamed("Mine", 0x00); },
     [] { return TriggerNamed("Mine", 0xFF); }, "Button 3 of \"Controller\" could not be stored."},
    {"Contact", 2, 3, 6, "contact", [] { return TriggerNamed("Theirs", 0x00); },
     [] { return TriggerNamed("Mine", 0x00); }, [] { return TriggerNamed("Mine", 0xFF); },
     "Contact 3 of \"Controller\" could not be stored."},
    {"Output", 3, 3, 6, "output", [] { return OutputNamed("Theirs"); }, [] { return OutputNamed("Mine"); },
     [] { return OutputNamed("Mine"); }, "Output 3 of \"Controller\" could not be stored."},
    {"Port", 4, 1, 2, "port", [] { return PortAt9600("Theirs"); }, [] { return PortAt9600("Mine"); },
     [] { return "P1" + Bytes({0x00, 0xC2, 0x01, 0x00}) + Zeros(26) + "Mine" + Zeros(1); },
     "Port 1 of \"Controller\" could not be stored."},
};

using EmptyPlaceCase = std::tuple<Where, size_t>;

class EmptyPlaceTakenTest : public PlacesOnCard, public testing::WithParamInterface<EmptyPlaceCase> {
protected:
    bool OnController() const override { return std::get<0>(GetParam()) == Where::Controller; }
    const EmptyPlace &Place() const { return kEmptyPlaces[std::get<1>(GetParam())]; }

    // The place shown, read as having no file, and the user's edit of it: the name "Mine".
    [[nodiscard]] bool ShowEmpty(int64_t number)
    {
        const int row = Row(Place().section, int(number - 1));
        return row >= 0 && ChooseRow(row, "") && RowRecord(row)->withoutFile;
    }
    void Edit()
    {
        ASSERT_TRUE(NameField());
        Retype(NameField(), "Mine");
    }
    void Apply()
    {
        QTest::mouseClick(page->ApplyButton(), Qt::LeftButton);
        EXPECT_TRUE(waitUntil([&] { return Quiet(); }, 15000));
    }
    QByteArray Stored(int64_t number) { return ShowFile(OnController(), Place().File(number)); }
};

// Another client gives the place a file after the page read it as having none: Apply is refused in
// words, that file is kept byte for byte and read into the place, under the user's edit, which stays
// to apply; Revert goes to that file. A place nobody filled takes the user's edit, stored.
TEST_P(EmptyPlaceTakenTest, AFileAnotherClientGaveThePlaceIsKeptAndReadIntoIt)
{
    const EmptyPlace &place = Place();
    ASSERT_TRUE(OpenWith([&] {
        Remove(place.File(place.number));
        Remove(place.File(place.spare));
    }));
    ASSERT_TRUE(Choose(0));
    ASSERT_TRUE(ShowEmpty(place.number));
    const QByteArray theirs = place.theirs();
    Write(place.File(place.number), theirs);
    const int messages = Messages();
    ASSERT_NO_FATAL_FAILURE(Edit());
    ASSERT_TRUE(page->ApplyButton()->isEnabled());
    Apply();

    ScriptedUi &ui = ScriptedUi::Instance();
    ASSERT_EQ(Messages(), messages + 1) << ui.LastMessage().toStdString();
    EXPECT_EQ(ui.LastMessage(), place.told);
    EXPECT_EQ(ui.messages.last().explanation, DeviceErrorText(DeviceCodes::NumberTaken));
    EXPECT_EQ(ShowFile(OnController(), place.File(place.number)), theirs) << "the other client's file is kept";
    // Read into the place, the user's edit over it, still to apply.
    const QVResourceListRowDataPtr record = page->CurrentRowData();
    ASSERT_TRUE(record && record->res);
    ASSERT_TRUE(waitUntil([&] { return record->resCopy && Quiet(); }, 15000));
    EXPECT_EQ(record->resCopy->StringValue(), theirs);
    EXPECT_EQ(record->res->StringValue(), place.mineOverTheirs());
    EXPECT_EQ(ShownName(), "Mine");
    EXPECT_EQ(page->NavigationList()->Cell(page->NavigationList()->selectedRow(), 0),
              QStringLiteral("%1/-1: Mine").arg(place.number, 4, 10, QLatin1Char('0')));
    EXPECT_TRUE(page->touched());
    EXPECT_TRUE(page->ApplyButton()->isEnabled());
    EXPECT_EQ(Messages(), messages + 1) << ui.LastMessage().toStdString();

    // Revert goes to the other client's file.
    QTest::mouseClick(page->RevertButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return Quiet(); }, 15000));
    EXPECT_EQ(ShownName(), "Theirs");
    EXPECT_FALSE(page->touched());
    EXPECT_EQ(ShowFile(OnController(), place.File(place.number)), theirs);

    // Nobody fills the next: the edit is stored.
    ASSERT_TRUE(ShowEmpty(place.spare));
    ASSERT_NO_FATAL_FAILURE(Edit());
    Apply();
    EXPECT_EQ(Stored(place.spare), place.mineAlone());
    EXPECT_FALSE(page->touched());
    EXPECT_EQ(Messages(), messages + 1) << ui.LastMessage().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Places, EmptyPlaceTakenTest,
                         testing::Combine(testing::Values(Where::Controller, Where::Project),
                                          testing::Range(size_t(0), std::size(kEmptyPlaces))),
                         [](const testing::TestParamInfo<EmptyPlaceCase> &info) {
                             return std::string(kEmptyPlaces[std::get<1>(info.param)].name) +
                                    (std::get<0>(info.param) == Where::Controller ? "OnAController" : "InAProject");
                         });

std::string CaseName(const testing::TestParamInfo<Case> &info)
{
    const char *ways[] = {"Chosen", "Revert", "Counter"};
    return std::string(std::get<0>(info.param) == Where::Controller ? "OnAController" : "InAProject") +
           ways[int(std::get<1>(info.param))];
}

// A project has no change counters.
INSTANTIATE_TEST_SUITE_P(Ways, StationPlacesTest,
                         testing::Values(Case{Where::Controller, Way::Chosen}, Case{Where::Controller, Way::Revert},
                                         Case{Where::Controller, Way::Counter}, Case{Where::Project, Way::Chosen},
                                         Case{Where::Project, Way::Revert}),
                         CaseName);

} // namespace
} // namespace station_places
