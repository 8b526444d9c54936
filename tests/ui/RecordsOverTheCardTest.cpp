// Every store of a record a list shows, on each page that lists records (the numbered pages, cues,
// presets, a zone's settings, a station's buttons, contacts, outputs and ports), on a controller's card and in a project folder, while another client
// writes the same file after the page read it: Apply, leaving the row, closing the window and a
// renumber read the file first, in one step with the store (under the old number, for a renumber;
// by its range, for a cue), and store what the user changed laid over what the card holds now. A
// field both changed takes the user's; a file that is no whole record refuses the store in words and
// leaves the edit to apply; a file gone is stored again whole. What reaches the card is compared with
// the record spelt out by hand.
#include <QByteArray>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QPointer>
#include <QTest>
#include <bit>
#include <iterator>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "EditorWindowTesting.h"
#include "RecordBytes.h"
#include "RecordPagesOnTheCard.h"
#include "ScriptedUi.h"
#include "WaitUntil.h"
#include "controls/SuperPushButton.h"
#include "controls/SuperTextField.h"
#include "device/DeviceCodes.h"
#include "device/DeviceErrorText.h"
#include "editors/cues/CuePropertiesPanel.h"
#include "editors/cues/CuesEditorPanel.h"
#include "editors/stations/StationsEditorPanel.h"
#include "editors/stations/forms/TriggerPropertiesPanel.h"
#include "model/ZoneResource.h"
#include "panels/CueZonePanel.h"
#include "panels/QVResourceListBox.h"
#include "panels/ResourceBundle.h"
#include "platform/MenuDispatcher.h"

namespace records_over_the_card {
namespace {

using namespace record_pages;

// How the user's edit reaches the card.
enum class Store {
    Apply,
    // Another row chosen: the edited one is stored as it is left.
    LeaveRow,
    // The window closed with the edit not applied.
    CloseWindow,
    // The name and the number changed, then Apply: the record moves to the new number.
    Renumber,
    // Only the number changed.
    NumberOnly,
};

// What the card holds by then, against what the page read ("Beta", detail 1).
enum class Card {
    // Another client changed the record's other field (detail 7).
    Changed,
    // It changed the name too, the field the user changes.
    BothChanged,
    // It left a file that is no whole record: a cue cut short after its header, any other record
    // before the NUL that ends its last string.
    NotWhole,
    // It deleted the file.
    Gone,
};

const char *Name(Store store)
{
    static const char *const names[] = {"Apply", "LeaveRow", "CloseWindow", "Renumber", "NumberOnly"};
    return names[int(store)];
}

const char *Name(Card card)
{
    static const char *const names[] = {"Changed", "BothChanged", "NotWhole", "Gone"};
    return names[int(card)];
}

// The record of the page's second number as messages name it, and its file once the user has typed
// 35 for its number. Timecode events are numbered by their time, which no number
// typed renumbers: the shared store renumbers them as the others. Only a touch screen's buttons are
// numbered as the user types on the Stations page; its other records are its places.
struct Numbers {
    QString title;
    QString renumbered;
};

Numbers NumbersOf(const ClientPage &page)
{
    const QString name = QLatin1String(page.name);
    if (name == "Macros")
        return {"Macro 32", "macros/35.macro"};
    if (name == "Groups")
        return {"Group 32", "groups/35.group"};
    if (name == "Timers")
        return {"Timer 32", "timers/35.timer"};
    if (name == "GlobalRules")
        return {"Rule 32", "rules/35.rule"};
    if (name == "DMXTriggers")
        return {"DMX Trigger 32", "dmxtriggers/35.dmxtrig"};
    if (name == "Cues")
        return {"Cue 32", "cues/Main/35.00.cue"};
    if (name == "Presets")
        return {"Preset 32", "presets/Stage/35.preset"};
    if (name == "Buttons")
        return {"Button 4 of \"Lobby\"", {}};
    if (name == "Contacts")
        return {"Contact 4 of \"Controller\"", {}};
    if (name == "Outputs")
        return {"Output 4 of \"Controller\"", {}};
    if (name == "Ports")
        return {"Port 2 of \"Controller\"", {}};
    if (name == "ScreenButtons")
        return {"Button 4 of page 1 of \"Foyer Screen\"", "stations/3/p1/35.button"};
    return {"Timecode Event 00:00:00:32", {}};
}

QByteArray CutShort(const ClientPage &page, const QByteArray &record)
{
    return page.kind == Kind::Cues ? record.left(64) : record.chopped(1);
}

using Case = std::tuple<ClientPage, Where, Store, Card>;

void PrintTo(const Case &c, std::ostream *out)
{
    *out << std::get<0>(c).name << ' ' << Name(std::get<2>(c)) << ' ' << Name(std::get<3>(c));
}

class RecordsOverTheCardTest : public testing::TestWithParam<Case>, protected RecordPageOnTheCard {
protected:
    const ClientPage &Page() const override { return std::get<0>(GetParam()); }
    bool OnController() const override { return std::get<1>(GetParam()) == Where::Controller; }
    Store TheStore() const { return std::get<2>(GetParam()); }
    Card TheCard() const { return std::get<3>(GetParam()); }

    void SetUp() override { ASSERT_NO_FATAL_FAILURE(OpenPage()); }
    void TearDown() override { ClosePage(); }

    bool Renumbers() const { return TheStore() == Store::Renumber || TheStore() == Store::NumberOnly; }
    SuperTextField *NumberField() const
    {
        if (auto *cues = qobject_cast<CuesEditorPanel *>(page))
            return cues->propertiesPanel()->NumberField;
        if (auto *stations = qobject_cast<StationsEditorPanel *>(page))
            return stations->triggerPanel() ? stations->triggerPanel()->NumberField : nullptr;
        return page->findChild<SuperTextField *>("NumberField");
    }
    // The card's file, as far as a store of bytes writes it: a cue's store writes over the start of
    // its file.
    QByteArray Stored(const QString &file, const QByteArray &bytes) const
    {
        return Page().kind == Kind::Cues ? Read(file).left(bytes.size()) : Read(file);
    }
    // The row of the record stored in file.
    int RowOfFile(const QString &file) const
    {
        for (int row = 0; row < list->ListCount(); ++row)
            if (const QVResourceListRowDataPtr record = list->rowData(row);
                record && record->res && !record->folder && record->res->Path() == file)
                return row;
        return -1;
    }
    // The requests of the card's file from mark on, as method and what they carry of a range.
    QList<const FakeDevice::Request *> RequestsOf(const QString &file, qsizetype mark) const
    {
        QList<const FakeDevice::Request *> found;
        for (qsizetype i = mark; i < fake.requests.size(); ++i)
            if (fake.requests[i].target == "/sdcard/shows/Demo/" + file.toUtf8())
                found << &fake.requests[i];
        return found;
    }
};

TEST_P(RecordsOverTheCardTest, TheStoreKeepsWhatAnotherClientChangedAndTheUsersEdit)
{
    ScriptedUi &ui = ScriptedUi::Instance();
    const ClientPage &p = Page();
    const Numbers numbers = NumbersOf(p);
    ASSERT_TRUE(Choose(p.secondNumber, "Beta"));
    const qsizetype mark = fake.requests.size();

    switch (TheCard()) {
    case Card::Changed: Write(p.second, p.record("Beta", 7)); break;
    case Card::BothChanged: Write(p.second, p.record("Theirs", 7)); break;
    case Card::NotWhole: Write(p.second, CutShort(p, p.record("Beta", 7))); break;
    case Card::Gone: Remove(p.second); break;
    }
    const QByteArray cardBefore = Read(p.second);
    if (TheStore() != Store::NumberOnly)
        Retype("Typed");
    if (Renumbers()) {
        NumberField()->setFocus();
        NumberField()->selectAll();
        QTest::keyClick(NumberField(), Qt::Key_Backspace);
        QTest::keyClicks(NumberField(), "35");
    }
    ASSERT_TRUE(page->touched());

    QPointer<EditorWindow> shown = window;
    switch (TheStore()) {
    case Store::Apply:
    case Store::Renumber:
    case Store::NumberOnly: QTest::mouseClick(ApplyButton(), Qt::LeftButton); break;
    case Store::LeaveRow: ClickRow(p.firstNumber); break;
    case Store::CloseWindow: window->close(); break;
    }

    const QString file = Renumbers() ? numbers.renumbered : p.second;
    if (TheCard() == Card::NotWhole) {
        // Refused in words, once; the card's file as the other client left it, the edit still to apply.
        ASSERT_TRUE(waitUntil([&] { return ui.CountOf("message") == 1 && Settled(); }, 15000));
        EXPECT_EQ(ui.LastMessage(), numbers.title + " could not be stored.");
        EXPECT_EQ(ui.messages.last().explanation, RecordNotWholeText(!OnController()));
        EXPECT_EQ(Read(p.second), cardBefore);
        EXPECT_EQ(ShownName(), "Typed");
        EXPECT_TRUE(page->touched());
        EXPECT_TRUE(ApplyButton()->isEnabled());
        EXPECT_TRUE(Record(p.secondNumber)->unstored);
        // Left as it was refused, it is not stored again unasked, nor told again.
        ClickRow(p.firstNumber);
        ASSERT_TRUE(waitUntil([&] { return ShownName() == "Alpha"; }) && WaitSettled())
            << ShownName().toStdString() << " selected " << list->selectedRow() << " first " << Row(p.firstNumber)
            << " touched " << page->touched() << " msgs " << ui.CountOf("message");
        EXPECT_EQ(Read(p.second), cardBefore);
        EXPECT_EQ(ui.CountOf("message"), 1) << ui.LastMessage().toStdString();
        return;
    }

    // The user's name over the other client's record; a file gone is stored again whole.
    const QByteArray expected = TheCard() == Card::Gone              ? p.record("Typed", 1)
                                : TheStore() == Store::NumberOnly ? p.record("Beta", 7)
                                                                  : p.record("Typed", 7);
    ASSERT_TRUE(waitUntil([&] { return Stored(file, expected) == expected; }, 15000))
        << Read(file).toHex().constData() << "\nnot\n" << expected.toHex().constData();
    if (TheStore() == Store::CloseWindow) {
        ASSERT_TRUE(waitUntil([&] { return shown.isNull(); }, 15000)) << "the window closes once stored";
        window = nullptr;
    } else {
        ASSERT_TRUE(WaitSettled());
    }
    EXPECT_EQ(ui.CountOf("message"), 0) << ui.LastMessage().toStdString();
    if (Renumbers())
        EXPECT_FALSE(QFile::exists(FullPath(p.second))) << "the old number's file goes";

    if (OnController()) {
        // One read of the file, before its store or move, and nothing else: a cue's by its range.
        const QString read = p.second;
        const auto requests = RequestsOf(read, mark);
        ASSERT_FALSE(requests.isEmpty());
        EXPECT_EQ(requests.first()->method, "GET");
        if (p.kind == Kind::Cues)
            EXPECT_EQ(requests.first()->headers.value("range"), "bytes=0-24575");
        qsizetype reads = 0;
        for (const FakeDevice::Request *request : requests) {
            if (request->method != "GET")
                break;
            ++reads;
        }
        EXPECT_EQ(reads, 1);
    }
    if (TheStore() == Store::CloseWindow || TheStore() == Store::LeaveRow)
        return;
    // What is stored is shown, and is what Revert goes back to.
    const int row = RowOfFile(file);
    ASSERT_GE(row, 0);
    const QVResourceListRowDataPtr record = list->rowData(row);
    ASSERT_TRUE(record && record->res && record->resCopy);
    EXPECT_EQ(record->res->StringValue(), expected);
    EXPECT_EQ(record->resCopy->StringValue(), expected);
    EXPECT_EQ(ShownName(), TheStore() == Store::NumberOnly ? "Beta" : "Typed");
    EXPECT_FALSE(page->touched());
}

std::vector<Case> Cases()
{
    std::vector<Case> cases;
    std::vector<ClientPage> pages(std::begin(kPages), std::end(kPages));
    pages.insert(pages.end(), std::begin(kStationPlaces), std::end(kStationPlaces));
    pages.push_back(kScreenButtons);
    for (const ClientPage &page : pages) {
        for (const Where where : {Where::Controller, Where::Project}) {
            for (const Card card : {Card::Changed, Card::BothChanged, Card::NotWhole, Card::Gone})
                cases.emplace_back(page, where, Store::Apply, card);
            cases.emplace_back(page, where, Store::LeaveRow, Card::Changed);
            cases.emplace_back(page, where, Store::CloseWindow, Card::Changed);
            if (!NumbersOf(page).renumbered.isEmpty()) {
                cases.emplace_back(page, where, Store::Renumber, Card::Changed);
                cases.emplace_back(page, where, Store::NumberOnly, Card::Changed);
            }
        }
    }
    return cases;
}

std::string CaseName(const testing::TestParamInfo<Case> &info)
{
    const auto &[page, where, store, card] = info.param;
    return std::string(page.name) + (where == Where::Controller ? "OnAController" : "InAProject") + Name(store) +
           Name(card);
}

INSTANTIATE_TEST_SUITE_P(Pages, RecordsOverTheCardTest, testing::ValuesIn(Cases()), CaseName);

const ClientPage &PageNamed(const char *name)
{
    for (const ClientPage &page : kPages)
        if (QLatin1String(page.name) == QLatin1String(name))
            return page;
    return kPages[0];
}

// ---------------------------------------------------------------- the requests of a store

// What a store of a macro sends the device, on a controller: an Apply and a renumber read the file
// once first, in one step with the store; a paste reads nothing of what it replaces, and looks only
// for a number the list did not show. Macros 41-60 are on the card beside the page's two.
class MacroStoreRequestsTest : public testing::Test, protected RecordPageOnTheCard {
protected:
    const ClientPage &Page() const override { return PageNamed("Macros"); }
    bool OnController() const override { return true; }

    void MoreRecords() override
    {
        for (int number = 41; number <= 60; ++number)
            Write(QStringLiteral("macros/%1.macro").arg(number), MacroRecord("Listed", 1));
    }
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(OpenPage()); }
    void TearDown() override { ClosePage(); }

    // The requests of the show's files from mark on, as method and path within the show; the status
    // polls and commands aside.
    QStringList FileRequests(qsizetype mark) const
    {
        static const QByteArray show = "/sdcard/shows/Demo/";
        QStringList asked;
        for (qsizetype i = mark; i < fake.requests.size(); ++i)
            if (fake.requests[i].target.startsWith(show))
                asked << QString::fromUtf8(fake.requests[i].method + ' ' + fake.requests[i].target.mid(show.size()));
        return asked;
    }
    // The requests the device saw from mark on, the status polls aside.
    QStringList AllRequests(qsizetype mark) const
    {
        QStringList asked;
        for (qsizetype i = mark; i < fake.requests.size(); ++i)
            if (!fake.requests[i].target.startsWith("/get.cgi?req=ss"))
                asked << QString::fromUtf8(fake.requests[i].method + ' ' + fake.requests[i].target);
        return asked;
    }

    // Twenty macros on the clipboard, spelt out as a copy puts them there, numbered from first.
    static void CopyTwenty(int first)
    {
        QByteArray bundle;
        for (int number = first; number < first + 20; ++number) {
            const QByteArray record = MacroRecord("Pasted", number);
            bundle += "MacroResource," + QByteArray::number(number) + ",0," + QByteArray::number(record.size()) + ',' +
                      record;
        }
        auto *data = new QMimeData;
        data->setData(ResourceBundle::kClipboardType, bundle);
        QGuiApplication::clipboard()->setMimeData(data);
    }
    void Paste()
    {
        window->activateWindow();
        list->setFocus();
        ASSERT_TRUE(waitUntil([&] { return list->hasFocus(); }));
        ASSERT_TRUE(platform::MenuDispatcher::Choose(QStringLiteral("EditPaste"), window));
    }
};

TEST_F(MacroStoreRequestsTest, AnApplyReadsTheFileOnceBeforeItsStore)
{
    ASSERT_TRUE(Choose(32, "Beta"));
    const qsizetype mark = fake.requests.size();
    Retype("Typed");
    ASSERT_TRUE(Applied("macros/32.macro", MacroRecord("Typed", 1)));
    qInfo().noquote() << "an Apply of a macro's name:" << AllRequests(mark).join(", ");
    // The read in one step with the store, the store, then the folder listed and the row read as
    // after any change.
    EXPECT_EQ(AllRequests(mark).size(), FileRequests(mark).size()) << AllRequests(mark).join(", ").toStdString();
    EXPECT_EQ(FileRequests(mark), QStringList({"GET macros/32.macro", "PUT macros/32.macro", "PROPFIND macros/",
                                               "GET macros/32.macro"}))
        << AllRequests(mark).join(", ").toStdString();
}

TEST_F(MacroStoreRequestsTest, ARenumberReadsTheOldFileOnceBeforeItsStore)
{
    ASSERT_TRUE(Choose(32, "Beta"));
    const qsizetype mark = fake.requests.size();
    SuperTextField *number = page->findChild<SuperTextField *>("NumberField");
    ASSERT_TRUE(number);
    number->setFocus();
    number->selectAll();
    QTest::keyClick(number, Qt::Key_Backspace);
    QTest::keyClicks(number, "35");
    ASSERT_TRUE(Applied("macros/35.macro", MacroRecord("Beta", 1)));
    ASSERT_TRUE(waitUntil([&] { return !QFile::exists(FullPath("macros/32.macro")) && Settled(); }, 15000));
    qInfo().noquote() << "a renumber of a macro:" << AllRequests(mark).join(", ");
    // The old file read, the new number looked for (it is not listed), stored there, the old deleted;
    // then the folder listed and the row read as after any change.
    EXPECT_EQ(AllRequests(mark).size(), FileRequests(mark).size()) << AllRequests(mark).join(", ").toStdString();
    EXPECT_EQ(FileRequests(mark), QStringList({"GET macros/32.macro", "GET macros/35.macro", "PUT macros/35.macro",
                                               "DELETE macros/32.macro", "PROPFIND macros/", "GET macros/35.macro"}))
        << AllRequests(mark).join(", ").toStdString();
}

TEST_F(MacroStoreRequestsTest, APasteOverListedMacrosReadsNoneOfThem)
{
    CopyTwenty(41);
    ScriptedUi &ui = ScriptedUi::Instance();
    for (int i = 0; i < 20; ++i)
        ui.messageAnswers.enqueue(platform::MessageAnswer::Action);
    const qsizetype mark = fake.requests.size();
    ASSERT_NO_FATAL_FAILURE(Paste());
    ASSERT_EQ(ui.CountOf("message"), 20) << "asked once for each listed number";
    EXPECT_EQ(ui.messages.last().actionText, "Replace");
    const auto allStored = [&] {
        for (int number = 41; number <= 60; ++number)
            if (Read(QStringLiteral("macros/%1.macro").arg(number)) != MacroRecord("Pasted", number))
                return false;
        return true;
    };
    ASSERT_TRUE(waitUntil([&] { return allStored() && Settled(); }, 30000));
    qInfo().noquote() << "a paste of 20 listed macros:" << AllRequests(mark).join(", ");
    const QStringList asked = FileRequests(mark);
    for (int number = 41; number <= 60; ++number) {
        const QString file = QStringLiteral("macros/%1.macro").arg(number);
        const qsizetype put = asked.indexOf("PUT " + file);
        ASSERT_GE(put, 0) << file.toStdString();
        EXPECT_EQ(asked.count("PUT " + file), 1) << file.toStdString();
        EXPECT_FALSE(asked.mid(0, put).contains("GET " + file)) << asked.join(", ").toStdString();
    }
    EXPECT_EQ(ui.CountOf("message"), 20) << ui.LastMessage().toStdString();
}

TEST_F(MacroStoreRequestsTest, APasteUnderFreeNumbersOnlyLooksForEach)
{
    CopyTwenty(71);
    const qsizetype mark = fake.requests.size();
    ASSERT_NO_FATAL_FAILURE(Paste());
    const auto allStored = [&] {
        for (int number = 71; number <= 90; ++number)
            if (Read(QStringLiteral("macros/%1.macro").arg(number)) != MacroRecord("Pasted", number))
                return false;
        return true;
    };
    ASSERT_TRUE(waitUntil([&] { return allStored() && Settled(); }, 30000));
    qInfo().noquote() << "a paste of 20 macros under free numbers:" << AllRequests(mark).join(", ");
    const QStringList asked = FileRequests(mark);
    for (int number = 71; number <= 90; ++number) {
        const QString file = QStringLiteral("macros/%1.macro").arg(number);
        const qsizetype put = asked.indexOf("PUT " + file);
        ASSERT_GE(put, 0) << file.toStdString();
        // The look that keeps a file come meanwhile, and nothing more.
        EXPECT_EQ(asked.mid(0, put).count("GET " + file), 1) << asked.join(", ").toStdString();
    }
    EXPECT_EQ(ScriptedUi::Instance().CountOf("message"), 0) << ScriptedUi::Instance().LastMessage().toStdString();
}

// ---------------------------------------------------------------- a stream cue

// A stream cue of 16 channels fading up in detail seconds, its recording running to length bytes,
// past the range a cue is read and stored by.
QByteArray StreamCueFile(const QByteArray &name, int detail, qsizetype length)
{
    QByteArray file = "C1" + Bytes({1, 0}) + Little(std::bit_cast<uint32_t>(float(detail)), 4) + Zeros(16) +
                      Bytes({0xFF, 0xFF, 0xFF, 0xFF}) + Zeros(33) + Bytes({0}) + Little(16, 2) + Zeros(2) + Text(name) +
                      Text("");
    file += Zeros(4096 - file.size());
    for (qsizetype i = file.size(); i < length; ++i)
        file.append(char(i * 7 % 251));
    return file;
}

class StreamCueOverTheCardTest : public testing::TestWithParam<Where>, protected RecordPageOnTheCard {
protected:
    const ClientPage &Page() const override { return PageNamed("Cues"); }
    bool OnController() const override { return GetParam() == Where::Controller; }

    void SetUp() override { ASSERT_NO_FATAL_FAILURE(OpenPage()); }
    void TearDown() override { ClosePage(); }
};

TEST_P(StreamCueOverTheCardTest, AStreamCueIsReadAndStoredByItsRangeAndItsTailStays)
{
    constexpr qsizetype kRange = 24576;
    constexpr qsizetype kLength = kRange + 5000;
    const ClientPage &p = Page();
    Write(p.second, StreamCueFile("Beta", 1, kLength));
    ASSERT_TRUE(Choose(p.secondNumber, "Beta"));
    const qsizetype mark = fake.requests.size();
    Write(p.second, StreamCueFile("Beta", 7, kLength));
    Retype("Typed");
    QTest::mouseClick(ApplyButton(), Qt::LeftButton);

    // The name typed over the other client's fade, the recording on the card to its end.
    const QByteArray expected = StreamCueFile("Typed", 7, kLength);
    ASSERT_TRUE(waitUntil([&] { return Read(p.second) == expected; }, 15000))
        << Read(p.second).left(120).toHex().constData();
    ASSERT_TRUE(WaitSettled());
    EXPECT_EQ(ScriptedUi::Instance().CountOf("message"), 0) << ScriptedUi::Instance().LastMessage().toStdString();
    if (!OnController())
        return;
    const QByteArray target = "/sdcard/shows/Demo/" + p.second.toUtf8();
    QList<FakeDevice::Request> requests;
    for (qsizetype i = mark; i < fake.requests.size(); ++i)
        if (fake.requests[i].target == target)
            requests << fake.requests[i];
    ASSERT_GE(requests.size(), 2);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].headers.value("range"), "bytes=0-24575") << "read by its range";
    EXPECT_EQ(requests[1].method, "PUT");
    EXPECT_EQ(requests[1].headers.value("content-range"), "bytes 0-24575/*");
    EXPECT_EQ(requests[1].body, expected.left(kRange)) << "no body past the range";
}

INSTANTIATE_TEST_SUITE_P(Transports, StreamCueOverTheCardTest, testing::Values(Where::Controller, Where::Project),
                         [](const testing::TestParamInfo<Where> &info) {
                             return std::string(info.param == Where::Controller ? "OnAController" : "InAProject");
                         });

// ---------------------------------------------------------------- a zone's settings

// A zone's record as the card holds it: letter, version, its playback counted from 0, reserved to 32,
// the first two bytes of its mask given, the rest of its 2048 and four bytes after them.
QByteArray ZoneRecord(uint8_t playback, uint8_t first, uint8_t second = 0)
{
    return "Z1" + Bytes({playback}) + Zeros(29) + Bytes({first, second}) + Zeros(2046 + 4);
}

using ZoneCase = std::tuple<Where, Store, Card>;

// The zone tab of the presets of zone "Stage", which holds channels 1-4 on playback 1 as the page reads
// it; the user types channels 5-8 and another client moves the zone to playback 3 (and, both changing
// the channels, gives it 9-12).
class ZoneOverTheCardTest : public testing::TestWithParam<ZoneCase>, protected RecordPageOnTheCard {
protected:
    const ClientPage &Page() const override { return PageNamed("Presets"); }
    bool OnController() const override { return std::get<0>(GetParam()) == Where::Controller; }
    Store TheStore() const { return std::get<1>(GetParam()); }
    Card TheCard() const { return std::get<2>(GetParam()); }

    static constexpr const char *kZoneFile = "presets/Stage/0.zone";

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(OpenPage());
        Write(kZoneFile, ZoneRecord(0, 0xF0));
        auto *presets = qobject_cast<CuesEditorPanel *>(page);
        ASSERT_TRUE(presets);
        QTest::mouseClick(presets->Tab(CuesEditorPanel::kZoneSettingsTab), Qt::LeftButton, {}, QPoint(8, 8));
        ASSERT_TRUE(waitUntil([&] { return Tab() && Tab()->ChannelsField()->isEnabled(); }, 15000));
        ASSERT_EQ(Tab()->ChannelsField()->Text(), "1-4");
        ASSERT_TRUE(WaitSettled());
    }
    void TearDown() override { ClosePage(); }

    CueZonePanel *Tab() const
    {
        auto *presets = qobject_cast<CuesEditorPanel *>(page);
        return presets ? presets->zonePanel() : nullptr;
    }
};

TEST_P(ZoneOverTheCardTest, TheZonesStoreKeepsWhatAnotherClientChangedAndTheUsersEdit)
{
    ScriptedUi &ui = ScriptedUi::Instance();
    switch (TheCard()) {
    case Card::Changed: Write(kZoneFile, ZoneRecord(2, 0xF0)); break;
    case Card::BothChanged: Write(kZoneFile, ZoneRecord(2, 0, 0xF0)); break;
    case Card::NotWhole: Write(kZoneFile, ZoneRecord(2, 0xF0).left(100)); break;
    case Card::Gone: Remove(kZoneFile); break;
    }
    const QByteArray cardBefore = Read(kZoneFile);
    SuperTextField *channels = Tab()->ChannelsField();
    channels->setFocus();
    channels->selectAll();
    QTest::keyClicks(channels, "5-8");
    ASSERT_TRUE(Tab()->touched());
    QPointer<EditorWindow> shown = window;
    if (TheStore() == Store::Apply)
        QTest::mouseClick(ApplyButton(), Qt::LeftButton);
    else
        window->close();

    if (TheCard() == Card::NotWhole) {
        ASSERT_TRUE(waitUntil([&] { return ui.CountOf("message") == 1 && Settled(); }, 15000));
        EXPECT_EQ(ui.LastMessage(), "The settings of the zone \"Stage\" could not be stored.");
        EXPECT_EQ(ui.messages.last().explanation, RecordNotWholeText(!OnController()));
        EXPECT_EQ(Read(kZoneFile), cardBefore);
        if (TheStore() == Store::Apply) {
            EXPECT_TRUE(Tab()->touched()) << "the edit is still to apply";
            EXPECT_TRUE(ApplyButton()->isEnabled());
        }
        return;
    }
    const QByteArray expected = TheCard() == Card::Gone ? ZoneRecord(0, 0x0F) : ZoneRecord(2, 0x0F);
    ASSERT_TRUE(waitUntil([&] { return Read(kZoneFile) == expected; }, 15000)) << Read(kZoneFile).left(40).toHex().constData();
    EXPECT_EQ(ui.CountOf("message"), 0) << ui.LastMessage().toStdString();
    if (TheStore() != Store::Apply) {
        ASSERT_TRUE(waitUntil([&] { return shown.isNull(); }, 15000)) << "the window closes once stored";
        window = nullptr;
        return;
    }
    ASSERT_TRUE(WaitSettled());
    // Shown as stored: the other client's playback with the user's channels, nothing left to apply.
    EXPECT_EQ(Tab()->zone()->StringValue(), expected);
    EXPECT_EQ(Tab()->originalZone()->StringValue(), expected);
    EXPECT_FALSE(Tab()->touched());
}

std::vector<ZoneCase> ZoneCases()
{
    std::vector<ZoneCase> cases;
    for (const Where where : {Where::Controller, Where::Project}) {
        for (const Card card : {Card::Changed, Card::BothChanged, Card::NotWhole, Card::Gone})
            cases.emplace_back(where, Store::Apply, card);
        // Closing the window stores the tab's edits as Apply does (a page left keeps them, to apply).
        cases.emplace_back(where, Store::CloseWindow, Card::Changed);
    }
    return cases;
}

std::string ZoneCaseName(const testing::TestParamInfo<ZoneCase> &info)
{
    const auto &[where, store, card] = info.param;
    return std::string(where == Where::Controller ? "OnAController" : "InAProject") +
           Name(store) + Name(card);
}

INSTANTIATE_TEST_SUITE_P(Transports, ZoneOverTheCardTest, testing::ValuesIn(ZoneCases()), ZoneCaseName);

} // namespace
} // namespace records_over_the_card
