// A new record refused because another client stored a file under its number meanwhile: the user is
// told once, the list is listed again and shows that file, "+" never proposes a number the card holds,
// and the record refused is not sent again when the user leaves the page or closes the window until
// it is changed or applied. Every page that makes new records, on a controller and in a project folder.
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

#include "EditorWindowTesting.h"
#include "ScriptedUi.h"
#include "ShowPlace.h"
#include "TestShow.h"
#include "TimecodeShown.h"
#include "UiTesting.h"
#include "WaitUntil.h"
#include "controls/ListControlFillerBar.h"
#include "controls/NewCueStackWindow.h"
#include "controls/SuperListBox.h"
#include "controls/SuperPushButton.h"
#include "controls/SuperSpriteButton.h"
#include "controls/SuperTextField.h"
#include "device/DeviceCodes.h"
#include "device/DeviceErrorText.h"
#include "editors/cues/CuePropertiesPanel.h"
#include "editors/cues/CuesEditorPanel.h"
#include "editors/stations/StationsEditorPanel.h"
#include "editors/timecode/TimecodePropertiesPanel.h"
#include "editors/zones/ZoneListPanel.h"
#include "model/CueResource.h"
#include "model/DMXTrigResource.h"
#include "model/GroupResource.h"
#include "model/MacroResource.h"
#include "model/RuleResource.h"
#include "model/StationResource.h"
#include "model/TimecodeResource.h"
#include "model/TimerResource.h"
#include "model/ZoneResource.h"
#include "panels/NumberedRecordPage.h"
#include "panels/QVResourceListBox.h"
#include "panels/QVStationMenu.h"
#include "platform/TextField.h"

namespace refused_new_record {
namespace {

using namespace EditorWindowTesting;
using RecordPageView::NameIn;

enum class Transport { Controller, ProjectFolder };

// A page that makes new records, and what the other client stores under the number "+" proposed.
struct NewRecordPage {
    const char *name;
    const char *item;
    const char *section;
    // The other client's record under that number, its folder set.
    std::function<std::shared_ptr<Resource>(int64_t number)> other;
    // What the user is told of the refusal of the record of that number.
    std::function<QString(int64_t number)> told;
    // The name a file of the page's kind holds.
    std::function<QString(const QByteArray &bytes)> nameIn;
    // How the question of overwriting it names the record of that number.
    std::function<QString(int64_t number)> asked;
};

void PrintTo(const std::tuple<NewRecordPage, Transport> &param, std::ostream *out)
{
    *out << std::get<0>(param).name;
}

template <class Record> std::function<std::shared_ptr<Resource>(int64_t)> Other(const char *folder)
{
    return [folder](int64_t number) -> std::shared_ptr<Resource> {
        auto record = std::make_shared<Record>();
        record->resID = number;
        record->name = QStringLiteral("Other Client");
        record->directory = QLatin1String(folder);
        return record;
    };
}

std::shared_ptr<Resource> OtherCue(int64_t number, bool preset)
{
    auto cue = std::make_shared<CueResource>(number);
    cue->name = QStringLiteral("Other Client");
    if (preset)
        cue->type = CueResource::kPreset;
    cue->directory = preset ? QStringLiteral("presets/Stage/") : QStringLiteral("cues/Main/");
    return cue;
}

std::function<QString(int64_t)> Told(const char *kind, int64_t per = 1)
{
    return [kind, per](int64_t number) {
        return QStringLiteral("%1 %2 could not be stored.").arg(QLatin1String(kind)).arg(number / per);
    };
}

std::function<QString(int64_t)> Named(const char *kind, int64_t per = 1)
{
    return [kind, per](int64_t number) { return QStringLiteral("%1 %2").arg(QLatin1String(kind)).arg(number / per); };
}

const NewRecordPage kNewRecordPages[] = {
    {"Macros", "Macros", "RESOURCES", Other<MacroResource>("macros/"), Told("Macro"), NameIn<MacroResource>,
     Named("Macro")},
    {"Groups", "Groups", "RESOURCES", Other<GroupResource>("groups/"), Told("Group"), NameIn<GroupResource>,
     Named("Group")},
    {"Timers", "Timers", "TRIGGERS", Other<TimerResource>("timers/"), Told("Timer"), NameIn<TimerResource>,
     Named("Timer")},
    // Told by its time, as the page shows it; asked about by its number, as the questions have it.
    {"Timecode", "Timecode", "TRIGGERS", Other<TimecodeResource>("timecode/"),
     [](int64_t number) { return "Timecode Event " + TimecodeShown(number) + " could not be stored."; },
     NameIn<TimecodeResource>, Named("Timecode Event")},
    {"GlobalRules", "Global Rules", "TRIGGERS", Other<RuleResource>("rules/"), Told("Rule"), NameIn<RuleResource>,
     Named("Rule")},
    {"DMXTriggers", "DMX", "TRIGGERS", Other<DMXTrigResource>("dmxtriggers/"), Told("DMX Trigger"),
     NameIn<DMXTrigResource>, Named("DMX Trigger")},
    {"Cues", "Main", "Cues", [](int64_t n) { return OtherCue(n, false); }, Told("Cue", 100), NameIn<CueResource>,
     Named("Cue", 100)},
    {"Presets", "Stage", "Presets", [](int64_t n) { return OtherCue(n, true); }, Told("Preset"), NameIn<CueResource>,
     Named("Preset")},
};

class RefusedNewRecordTest : public testing::TestWithParam<std::tuple<NewRecordPage, Transport>>,
                             protected ShowPlace {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(OpenShow(std::get<1>(GetParam()) == Transport::ProjectFolder));
        ASSERT_TRUE(waitUntil([&] { return Item(window, Page().item, Page().section) != nullptr; }, 15000));
    }
    void TearDown() override { CloseShowPlace(); }

    const NewRecordPage &Page() const { return std::get<0>(GetParam()); }

    // Another client stores its record.
    void StoreElsewhere(const Resource &record) { Write(record.Path(), record.StringValue()); }
    QByteArray OnCard(const QString &path) const { return Read(path); }
    // Requests that reached the controller for that file since the request numbered from.
    int Asked(const QString &path, qsizetype from) const
    {
        int asked = 0;
        const QByteArray target = "/sdcard/shows/Demo/" + path.toUtf8();
        for (qsizetype i = from; i < fake.requests.size(); ++i)
            asked += fake.requests[i].target == target;
        return asked;
    }

    // The page's list and buttons.
    QVResourceListBox *List() const { return RecordPageView::List(page); }
    QAbstractButton *Button(const char *name) const { return page->findChild<QAbstractButton *>(name); }
    QWidget *NewButton() const { return page->findChild<QWidget *>("NewButton"); }
    int64_t Pending() const { return RecordPageView::Pending(page); }
    // The row holding exactly what the card holds of the record.
    bool Listed(const Resource &record) const
    {
        QVResourceListBox *list = List();
        for (int row = 0; list && row < list->ListCount(); ++row) {
            const QVResourceListRowDataPtr data = list->rowData(row);
            if (data->res && data->res->Path() == record.Path() && data->resCopy &&
                data->res->StringValue() == record.StringValue())
                return true;
        }
        return false;
    }
    bool Loaded() const
    {
        QVResourceListBox *list = List();
        for (int row = 0; list && row < list->ListCount(); ++row)
            if (list->rowData(row)->dirty && !list->rowData(row)->unstored && list->rowData(row)->res->resID != Pending())
                return false;
        return list && Quiet();
    }
    [[nodiscard]] bool Show()
    {
        if (!window->SelectItemByName(Page().item, Page().section))
            return false;
        page = CurrentPage(window);
        return page && waitUntil([&] { return Loaded(); }, 15000);
    }
    void Click(QWidget *button) { QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, 8)); }
    SuperTextField *NameField() const
    {
        if (auto *cues = qobject_cast<CuesEditorPanel *>(page))
            return cues->propertiesPanel()->NameField;
        if (auto *timecode = page->findChild<TimecodePropertiesPanel *>())
            return timecode->NameField;
        return page->findChild<SuperTextField *>("NameField");
    }
    void TypeName(const QString &name) const
    {
        SuperTextField *field = NameField();
        ASSERT_TRUE(field);
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, name);
    }
    // The methods of the requests that reached the controller for that file since from, in order.
    QList<QByteArray> Methods(const QString &path, qsizetype from) const
    {
        QList<QByteArray> methods;
        const QByteArray target = "/sdcard/shows/Demo/" + path.toUtf8();
        for (qsizetype i = from; i < fake.requests.size(); ++i)
            if (fake.requests[i].target == target)
                methods << fake.requests[i].method;
        return methods;
    }
    void ClickRow(int row) { RecordPageView::ClickRow(List(), row); }

    QVEditorPanel *page = nullptr;
};

TEST_P(RefusedNewRecordTest, ARefusedNewRecordListsTheFileKeptAndIsNotSentAgainUnasked)
{
    ScriptedUi &ui = ScriptedUi::Instance();
    ASSERT_TRUE(Show());
    Click(NewButton());
    ASSERT_TRUE(waitUntil([&] { return Pending() > 0 && Button("ApplyButton")->isEnabled(); }));
    const int64_t number = Pending();
    ASSERT_EQ(Button("ApplyButton")->text(), "Save");
    const std::shared_ptr<Resource> other = Page().other(number);
    ASSERT_FALSE(QFileInfo::exists(Local(other->Path())));
    ASSERT_NO_FATAL_FAILURE(StoreElsewhere(*other));

    Click(Button("ApplyButton"));
    ASSERT_TRUE(waitUntil([&] { return ui.messages.size() == 1 && Listed(*other) && Quiet(); }, 15000))
        << ui.LastMessage().toStdString();
    EXPECT_EQ(ui.messages.first().message, Page().told(number));
    EXPECT_EQ(ui.messages.first().explanation, DeviceErrorText(DeviceCodes::NumberTaken));
    EXPECT_EQ(OnCard(other->Path()), other->StringValue()) << "kept";
    EXPECT_EQ(Pending(), number) << "the user's record still waits, with what was typed";

    // Closing the window stores nothing of it: the sheet asks whether to close without it.
    const qsizetype mark = Mark();
    ASSERT_EQ(AskedOnClosing(window, [&] { return Quiet(); }), UnstoredQuestion());
    // Nor does leaving the page.
    ASSERT_TRUE(window->SelectItemByName("Notes", "SETTINGS"));
    ASSERT_TRUE(waitUntil([&] { return Quiet(); }));
    EXPECT_EQ(ui.messages.size(), 1) << ui.LastMessage().toStdString();
    if (!Offline()) {
        EXPECT_EQ(Asked(other->Path(), mark), 0) << "nothing of it reached the device";
    }
    EXPECT_EQ(OnCard(other->Path()), other->StringValue());

    // Back on the page, "+" passes the number the card holds by.
    ASSERT_TRUE(Show());
    if (Pending() >= 0 && Button("RevertButton")->isEnabled())
        Click(Button("RevertButton"));
    ASSERT_EQ(Pending(), -1);
    ASSERT_TRUE(Listed(*other));
    Click(NewButton());
    ASSERT_TRUE(waitUntil([&] { return Pending() > 0; }));
    EXPECT_GT(Pending(), number);
    EXPECT_FALSE(QFileInfo::exists(Local(Page().other(Pending())->Path())));
    EXPECT_EQ(ui.messages.size(), 1) << ui.LastMessage().toStdString();
}

// A refused new record is an edit the device does not have, whichever row the page shows by now:
// closing the window asks about it. Its Save then meets the other client's file in the list: the user
// is asked whether to save over it, and Cancel stores nothing and leaves the record to apply, while
// Overwrite stores it over that file.
TEST_P(RefusedNewRecordTest, ARefusedNewRecordLeftForAnotherRowIsAskedAboutOnClosingAndOnSaveOverTheFileListed)
{
    ScriptedUi &ui = ScriptedUi::Instance();
    ASSERT_TRUE(Show());
    Click(NewButton());
    ASSERT_TRUE(waitUntil([&] { return Pending() > 0 && Button("ApplyButton")->isEnabled(); }));
    const int64_t number = Pending();
    ASSERT_NO_FATAL_FAILURE(TypeName("Mine"));
    const std::shared_ptr<Resource> other = Page().other(number);
    const QString path = other->Path();
    ASSERT_NO_FATAL_FAILURE(StoreElsewhere(*other));
    Click(Button("ApplyButton"));
    ASSERT_TRUE(waitUntil([&] { return ui.messages.size() == 1 && Listed(*other) && Quiet(); }, 15000))
        << ui.LastMessage().toStdString();
    // Only the card held it: refused in words.
    EXPECT_EQ(ui.messages.first().message, Page().told(number));
    EXPECT_EQ(ui.messages.first().explanation, DeviceErrorText(DeviceCodes::NumberTaken));

    // The user goes on to another record: the page shows nothing edited.
    QVResourceListBox *list = List();
    const auto pendingRow = [&] {
        for (int row = 0; row < list->ListCount(); ++row)
            if (list->rowData(row)->newRecord && list->rowData(row)->resID == number)
                return row;
        return -1;
    };
    int another = -1;
    for (int row = 0; row < list->ListCount() && another < 0; ++row)
        if (row != pendingRow() && list->rowData(row)->res)
            another = row;
    ASSERT_GE(another, 0);
    ASSERT_NO_FATAL_FAILURE(ClickRow(another));
    ASSERT_TRUE(waitUntil([&] { return list->selectedRow() == another && !page->touched() && Quiet(); }, 15000));
    ASSERT_EQ(ui.messages.size(), 1) << ui.LastMessage().toStdString();

    // Closing asks.
    ASSERT_EQ(AskedOnClosing(window, [&] { return Quiet(); }), UnstoredQuestion());

    // Its Save: the list shows the number now, and the user is asked. Cancel stores nothing.
    ASSERT_GE(pendingRow(), 0);
    ASSERT_NO_FATAL_FAILURE(ClickRow(pendingRow()));
    ASSERT_TRUE(waitUntil([&] { return list->selectedRow() == pendingRow() && Button("ApplyButton")->isEnabled(); }));
    qsizetype mark = Mark();
    ui.messageAnswers.enqueue(platform::MessageAnswer::Cancel);
    Click(Button("ApplyButton"));
    ASSERT_TRUE(waitUntil([&] { return ui.messages.size() == 2 && Quiet(); }, 15000)) << ui.LastMessage().toStdString();
    const QString name = Page().asked(number);
    EXPECT_EQ(ui.messages[1].message,
              "Are you sure you want to save " + name + " which will overwrite the existing " + name + "?");
    EXPECT_EQ(ui.messages[1].explanation, "This operation cannot be undone.");
    EXPECT_EQ(ui.messages[1].actionText, "Overwrite");
    EXPECT_EQ(OnCard(path), other->StringValue()) << "Cancel stores nothing";
    if (!Offline()) {
        EXPECT_EQ(Asked(path, mark), 0) << "nothing of it reached the device";
    }
    EXPECT_EQ(Pending(), number) << "the record still waits";
    EXPECT_TRUE(Button("ApplyButton")->isEnabled());

    // Overwrite: the user's record replaces the other client's file, with no look first.
    mark = Mark();
    ui.messageAnswers.enqueue(platform::MessageAnswer::Action);
    Click(Button("ApplyButton"));
    ASSERT_TRUE(waitUntil([&] { return ui.messages.size() == 3 && Page().nameIn(OnCard(path)) == "Mine" && Quiet(); },
                          15000))
        << ui.LastMessage().toStdString() << " / " << Page().nameIn(OnCard(path)).toStdString();
    EXPECT_EQ(ui.messages[2].message, ui.messages[1].message);
    EXPECT_EQ(Pending(), -1) << "stored, it waits no longer";
    if (!Offline()) {
        // Stored once, then read again with the list.
        const QList<QByteArray> methods = Methods(path, mark);
        ASSERT_FALSE(methods.isEmpty());
        EXPECT_EQ(methods.first(), "PUT");
        EXPECT_EQ(methods.count("PUT"), 1);
    }
    ASSERT_TRUE(waitUntil([&] { return Quiet(); }));
    int rows = 0;
    for (int row = 0; row < list->ListCount(); ++row)
        rows += list->rowData(row)->res && list->rowData(row)->resID == number;
    EXPECT_EQ(rows, 1) << "one row under that number, the user's";
    EXPECT_EQ(ui.messages.size(), 3) << ui.LastMessage().toStdString();
    EXPECT_FALSE(window.isNull());
}

INSTANTIATE_TEST_SUITE_P(Pages, RefusedNewRecordTest,
                         testing::Combine(testing::ValuesIn(kNewRecordPages),
                                          testing::Values(Transport::Controller, Transport::ProjectFolder)),
                         [](const testing::TestParamInfo<std::tuple<NewRecordPage, Transport>> &info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) == Transport::Controller ? "_Controller"
                                                                                      : "_ProjectFolder");
                         });

// ---------------------------------------------------------------- a zone and a station

// The show's window on a controller or in a project folder, as the pages that make named or
// numbered folders see it.
class RefusedNewFolderTest : public testing::TestWithParam<Transport>, protected ShowPlace {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(OpenShow(GetParam() == Transport::ProjectFolder));
        ASSERT_TRUE(waitUntil([&] { return Item(window, "Stations", "TRIGGERS") != nullptr && Quiet(); }, 15000));
    }
    void TearDown() override { CloseShowPlace(); }
    int Stores(const QString &path, qsizetype from) const
    {
        int stores = 0;
        for (qsizetype i = from; !Offline() && i < fake.requests.size(); ++i)
            stores += fake.requests[i].method == "PUT" && fake.requests[i].target == "/sdcard/shows/Demo/" + path.toUtf8();
        return stores;
    }
};

TEST_P(RefusedNewFolderTest, AZoneAnotherClientMadeMeanwhileIsListedAndKept)
{
    ScriptedUi &ui = ScriptedUi::Instance();
    ASSERT_TRUE(window->SelectItemByName("Zones", "RESOURCES"));
    auto *zones = qobject_cast<ZoneListPanel *>(CurrentPage(window));
    ASSERT_TRUE(zones);
    ASSERT_TRUE(waitUntil([&] { return zones->ObjectList()->ListCount() == 1 && Quiet(); }, 15000));

    QTest::mouseClick(zones->NewButton(), Qt::LeftButton, {}, QPoint(8, 8));
    NewCueStackWindow *sheet = ShownChild<NewCueStackWindow>(window);
    ASSERT_TRUE(sheet);
    QTest::keyClicks(sheet->NameField(), QStringLiteral("Wash"));
    // Another client makes the zone, its record in its folder, while the name is typed.
    ZoneResource other(0);
    other.playbackIndex = 3;
    other.directory = QStringLiteral("presets/Wash/");
    ASSERT_NO_FATAL_FAILURE(Write(other.Path(), other.StringValue()));
    QTest::mouseClick(sheet->CreateButton(), Qt::LeftButton);

    ASSERT_TRUE(waitUntil([&] { return ui.messages.size() == 1 && zones->GetRowForZoneName("Wash") >= 0 && Quiet(); },
                          15000))
        << ui.LastMessage().toStdString();
    EXPECT_EQ(ui.messages.first().message, Offline() ? "The record of the zone \"Wash\" could not be stored."
                                                     : "The zone \"Wash\" could not be created.");
    const ZoneListRowDataPtr row = zones->RowRecord(zones->GetRowForZoneName("Wash"));
    ASSERT_TRUE(waitUntil([&] { return !row->loading; }));
    EXPECT_EQ(row->playback, 4) << "the other client's record, read";
    EXPECT_EQ(Read(other.Path()), other.StringValue()) << "kept";
    EXPECT_EQ(zones->ListCaption()->Text(), "2 zones");
}

TEST_P(RefusedNewFolderTest, AStationAnotherClientStoredMeanwhileIsListedAndTheRefusedOneNotSentAgain)
{
    ScriptedUi &ui = ScriptedUi::Instance();
    ASSERT_TRUE(window->SelectItemByName("Stations", "TRIGGERS"));
    auto *stations = qobject_cast<StationsEditorPanel *>(CurrentPage(window));
    ASSERT_TRUE(stations);
    const auto settled = [&] {
        for (int row = 0; row < stations->StationMenu()->ListCount(); ++row)
            if (const auto record = stations->StationMenu()->rowData(row); record && record->dirty)
                return false;
        return stations->StationMenu()->RowWithID(TestShow::kStationCount - 1, {}, 0) >= 0 && !stations->checkingRows() &&
               Quiet();
    };
    ASSERT_TRUE(waitUntil(settled, 15000));

    QTest::mouseClick(stations->StationAddButton(), Qt::LeftButton, {}, QPoint(8, 8));
    ASSERT_TRUE(waitUntil([&] { return stations->newResource() > 0 && stations->ApplyButton()->isEnabled(); }));
    const int64_t number = stations->newResource();
    ASSERT_EQ(number, TestShow::kStationCount);
    // Another client stores a station of that number.
    const QString path = QStringLiteral("stations/%1/station.cfg").arg(number);
    const QByteArray others = Read(QStringLiteral("stations/1/station.cfg"));
    ASSERT_FALSE(others.isEmpty());
    ASSERT_NO_FATAL_FAILURE(Write(path, others));

    QTest::mouseClick(stations->ApplyButton(), Qt::LeftButton);
    const auto listed = [&] {
        for (int row = 0; row < stations->StationMenu()->ListCount(); ++row)
            if (const auto record = stations->StationMenu()->rowData(row);
                record && record->resID == number && !record->newRecord && record->resCopy &&
                record->resCopy->StringValue() == others)
                return true;
        return false;
    };
    ASSERT_TRUE(waitUntil([&] { return ui.messages.size() == 1 && listed() && Quiet(); }, 15000))
        << ui.LastMessage().toStdString();
    EXPECT_TRUE(ui.messages.first().message.endsWith(" could not be stored.")) << ui.LastMessage().toStdString();
    EXPECT_EQ(Read(path), others) << "kept";
    // The user's station still waits, under a free number: the menu lists the card's under its own.
    ASSERT_EQ(stations->newResource(), number + 1) << "the user's station still waits";
    EXPECT_EQ(stations->CurrentStation()->newResID, number) << "the number taken, typed for the user to change";

    // Closing the window stores nothing of it: the sheet asks whether to close without it.
    const qsizetype mark = Offline() ? 0 : fake.requests.size();
    ASSERT_EQ(AskedOnClosing(window, [&] { return Quiet(); }), UnstoredQuestion());
    EXPECT_EQ(ui.messages.size(), 1) << ui.LastMessage().toStdString();
    EXPECT_EQ(Stores(path, mark), 0);
    EXPECT_EQ(Read(path), others);

    // Cancelled, "+" passes the number the card holds by.
    QTest::mouseClick(stations->RevertButton(), Qt::LeftButton);
    ASSERT_EQ(stations->newResource(), -1);
    EXPECT_TRUE(listed());
    QTest::mouseClick(stations->StationAddButton(), Qt::LeftButton, {}, QPoint(8, 8));
    ASSERT_TRUE(waitUntil([&] { return stations->newResource() > 0; }));
    EXPECT_EQ(stations->newResource(), number + 1);
    EXPECT_EQ(ui.messages.size(), 1) << ui.LastMessage().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Transports, RefusedNewFolderTest,
                         testing::Values(Transport::Controller, Transport::ProjectFolder),
                         [](const testing::TestParamInfo<Transport> &info) {
                             return info.param == Transport::Controller ? "Controller" : "ProjectFolder";
                         });

} // namespace
} // namespace refused_new_record
