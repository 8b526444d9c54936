// Every page that stores, against a card that refuses, cuts or never answers a store: the edit stays
// unapplied and can be applied again, the user is told once, and nothing is reloaded or written after
// it. A store the card takes but whose reload the device refuses is told once, and stays stored.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>
#include <QPointer>
#include <QTest>
#include <QUrl>
#include <algorithm>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <gtest/gtest.h>

#include "AdminTesting.h"
#include "DeviceMarker.h"
#include "EditorWindowTesting.h"
#include "FakeDevice.h"
#include "ScriptedUi.h"
#include "ShowOnFakeDevice.h"
#include "StationFileBytes.h"
#include "TestShow.h"
#include "UiTesting.h"
#include "UserChoices.h"
#include "WaitUntil.h"
#include "WebDAVServer.h"
#include "admin/NetworkSettingsWindow.h"
#include "admin/TimeSettingsWindow.h"
#include "app/ClosingSheet.h"
#include "app/EditorWindow.h"
#include "device/DeviceCodes.h"
#include "device/DeviceErrorText.h"
#include "controls/SuperCheckbox.h"
#include "controls/SuperPushButton.h"
#include "controls/SuperSpriteButton.h"
#include "controls/SuperTextField.h"
#include "controls/BarGraphControl.h"
#include "controls/NewCueStackWindow.h"
#include "controls/SuperListBox.h"
#include "controls/SuperTextArea.h"
#include "editors/cues/CuePropertiesPanel.h"
#include "editors/cues/CuesEditorPanel.h"
#include "editors/dmx/DMXEditorPanel.h"
#include "editors/dmx/DMXSettingsEditorPanel.h"
#include "editors/dmx/DMXTriggersEditorPanel.h"
#include "editors/dmx/DMXTriggersPropertiesPanel.h"
#include "editors/groups/GroupPropertiesPanel.h"
#include "editors/groups/GroupsEditorPanel.h"
#include "editors/macros/MacroPropertiesPanel.h"
#include "editors/macros/MacrosEditorPanel.h"
#include "editors/rules/RulePropertiesPanel.h"
#include "editors/rules/RulesEditorPanel.h"
#include "editors/settings/AudioEditorPanel.h"
#include "editors/settings/GeneralEditorPanel.h"
#include "editors/settings/LCDDisplayEditorPanel.h"
#include "editors/settings/LocationEditorPanel.h"
#include "editors/settings/ModelEditorPanel.h"
#include "editors/stations/forms/StationPropertiesPanel.h"
#include "editors/stations/StationsEditorPanel.h"
#include "editors/stations/writes/StationFileQueue.h"
#include "editors/timecode/TimecodeEditorPanel.h"
#include "editors/timecode/TimecodePropertiesPanel.h"
#include "editors/timers/TimerPanelHeader.h"
#include "editors/timers/TimersEditorPanel.h"
#include "editors/stations/layout/LayoutEditorPanel.h"
#include "editors/stations/layout/LayoutServerLink.h"
#include "editors/variables/DescriptionEditorPanel.h"
#include "editors/variables/VariablesEditorPanel.h"
#include "editors/zones/ZoneListPanel.h"
#include "panels/CueZonePanel.h"
#include "editors/files/DeviceFilesPanel.h"
#include "panels/QVFileBrowserListBox.h"
#include "panels/UploadFileWindow.h"
#include "panels/DuplicateWindow.h"
#include "model/CueResource.h"
#include "model/MacroResource.h"
#include "model/StationResource.h"
#include "panels/QVConfigEditorPanel.h"
#include "panels/QVStationMenu.h"
#include "panels/EditorPanelScrollContainer.h"
#include "panels/NumberedRecordPage.h"
#include "panels/QVResourceListBox.h"
#include "platform/ProgressWheel.h"

namespace StoreFaultsTesting {

using EditorWindowTesting::CurrentPage;

// How one page is brought to a single unapplied edit and applied.
struct StorePage {
    std::string name;
    // Opens the page in the window; without it the window's navigation shows item of section.
    std::function<QWidget *(EditorWindow *window, Brevant *device)> open;
    QString item;
    QString section;
    // Where the page's store goes, under the show's folder: a folder ("macros/") or a file ("show.cfg").
    QString storePath;
    // Makes one edit on the page shown; false when the page never got to where it can be edited.
    // quiet: no request of the show under way.
    std::function<bool(QWidget *page, const std::function<bool()> &quiet)> edit;
    std::function<void(QWidget *page)> apply;
    // The edit is there and not applied, and Apply can store it.
    std::function<bool(QWidget *page)> pending;
    // The command that makes the device take up what was stored; empty when nothing follows a store.
    QString reload;
    // What the page needs on the card beyond the shared show, written before the window opens.
    std::function<void(const WebDAVServer &card)> prepare;
    // What the user is told of a failed store, before the fault's explanation.
    QString failure;
    // That sentence names more than one ("The notes of "Demo""): the words after it agree.
    bool namesMany = false;
    // The stored file once the edit is on the card, spelt out whole: built from the file that was
    // there, a fault of the program's writer would be in both.
    std::function<QByteArray()> stored;
    // A renumbering's old file, under the show's folder: it stays while the new one is refused, and goes
    // only once the new one is stored.
    QString oldFile = {};
    // The store is the whole change; else files follow it (a station's), and it never counts as done
    // on its own.
    bool wholeInOneFile = true;
};

// CutWhileSending closes once the request's head is in; CutInTheBody once part of a body sent in pieces
// is in; CutWhileAnswering closes inside the answer.
enum class Fault {
    Forbidden,
    Conflict,
    ServerError,
    CutWhileSending,
    CutInTheBody,
    CutWhileAnswering,
    CutShortOfItsLength,
    NoAnswer
};

std::string FaultName(Fault fault)
{
    switch (fault) {
    case Fault::Forbidden:
        return "Forbidden";
    case Fault::Conflict:
        return "Conflict";
    case Fault::ServerError:
        return "ServerError";
    case Fault::CutWhileSending:
        return "CutWhileSending";
    case Fault::CutInTheBody:
        return "CutInTheBody";
    case Fault::CutWhileAnswering:
        return "CutWhileAnswering";
    case Fault::CutShortOfItsLength:
        return "CutShortOfItsLength";
    case Fault::NoAnswer:
        return "NoAnswer";
    }
    return {};
}

FakeDevice::Reply FaultReply(Fault fault)
{
    switch (fault) {
    case Fault::Forbidden:
        return FakeDevice::Reply("<html><body>Forbidden</body></html>", 403);
    case Fault::Conflict:
        return FakeDevice::Reply("<html><body>Conflict</body></html>", 409);
    case Fault::ServerError:
        return FakeDevice::Reply("<html><body>Internal Server Error</body></html>", 500);
    case Fault::CutWhileSending:
        return FakeDevice::Reply::CutRequest();
    case Fault::CutInTheBody:
        return FakeDevice::Reply::CutInTheBody();
    case Fault::CutWhileAnswering:
        return FakeDevice::Reply::HalfBody("OK, and more besides");
    case Fault::CutShortOfItsLength:
        return FakeDevice::Reply::ChunkedCut("OK, and more besides");
    case Fault::NoAnswer:
        return FakeDevice::Reply::Silent();
    }
    return {};
}

// Whether the request went out and no whole answer came back: the device may have done what it asked.
bool LeavesItUnknown(Fault fault)
{
    return fault != Fault::Forbidden && fault != Fault::Conflict && fault != Fault::ServerError;
}

// The sentence that leads the message of a store that failed so, from the one that says it failed:
// a store that went out and got no whole answer may have been written all the same.
QString Told(const QString &notStored, Fault fault)
{
    const QString tail = QStringLiteral(" could not be stored.");
    if (!LeavesItUnknown(fault) || !notStored.endsWith(tail))
        return notStored;
    return notStored.chopped(tail.size()) +
           QStringLiteral(" may or may not have been stored: no answer came from the device.");
}

// What the user is told once a store told as one that may or may not have been stored has been read
// back, lead and explanation.
struct ReadBackTold {
    QString message;
    QString explanation;
};

// The store as the page names it, from the sentence that says it failed.
QString StoreNamed(const QString &notStored)
{
    const QString tail = QStringLiteral(" could not be stored.");
    return notStored.endsWith(tail) ? notStored.chopped(tail.size()) : notStored;
}

// "was", or "were" after a name of more than one ("The notes of "Demo"").
QString Was(bool many)
{
    return many ? QStringLiteral("were") : QStringLiteral("was");
}

// The card holds what it held before: a file other than the one sent (found), or none. many: the
// store's name names more than one.
ReadBackTold NotStoredAfterAll(const QString &notStored, bool found, bool many = false)
{
    return {StoreNamed(notStored) + " " + Was(many) + QStringLiteral(" not stored."),
            found ? QStringLiteral("The device answered again: it does not hold what was sent.")
                  : QStringLiteral("The device answered again: it holds no such file.")};
}

// The card holds what was sent; whole: that was all of the change.
ReadBackTold StoredAfterAll(const QString &notStored, bool whole, bool many = false)
{
    if (whole)
        return {StoreNamed(notStored) + " " + Was(many) + QStringLiteral(" stored after all."),
                QStringLiteral("The device answered again: it holds what was sent.")};
    return {StoreNamed(notStored) + " " + Was(many) + QStringLiteral(" stored, but what should have followed ") +
                (many ? "them" : "it") + QStringLiteral(" was not."),
            QStringLiteral("The device answered again: it holds what was sent. The rest of the change is still to "
                           "apply.")};
}

// What the user is told of each fault, below the sentence of the page that failed.
QString Explanation(Fault fault)
{
    switch (fault) {
    case Fault::Forbidden:
        return QStringLiteral("It was refused (error 403): the card or folder may be read-only or full.");
    case Fault::Conflict:
        return QStringLiteral("The folder that should hold it does not exist (error 409).");
    case Fault::ServerError:
        return QStringLiteral("An internal error occurred on the device.");
    case Fault::CutWhileSending:
    case Fault::CutInTheBody:
    case Fault::CutWhileAnswering:
    case Fault::CutShortOfItsLength:
        return QStringLiteral("The connection to the device was lost.");
    case Fault::NoAnswer:
        return QStringLiteral("The device did not answer in time.");
    }
    return {};
}

// value in bytes bytes, the lowest first, as the records hold their numbers.
QByteArray Little(uint64_t value, int bytes)
{
    QByteArray field;
    for (int i = 0; i < bytes; ++i)
        field.append(char((value >> (8 * i)) & 0xFF));
    return field;
}

// A cue record's 64-byte head: letter, version, type, a nul; the fade up time and delay, fade down
// time and delay and follow time as floats; the linked cue (-1: none); the stream's fields, nought
// here; the rule count at 61 and the channel count at 62.
QByteArray CueHead(uint8_t type, const QByteArray &fadeTime, uint16_t channels)
{
    return QByteArray("C1", 2) + char(type) + '\0' + fadeTime + Little(0, 4) + fadeTime + Little(0, 4) +
           Little(0, 4) + QByteArray("\xff\xff\xff\xff", 4) + QByteArray(33, '\0') + '\0' + Little(channels, 2);
}

// The preset the zone's page is given, named name: 2048 channels, none of them in it, at level 0.
QByteArray PresetRecord(const QByteArray &name)
{
    return CueHead(2, Little(0, 4), 2048) + QByteArray(2048 / 8, '\0') + QByteArray(2048, '\0') + name + '\0' +
           '\0';
}

StorePage Telling(StorePage page, const QString &failure, std::function<QByteArray()> stored)
{
    page.failure = failure;
    page.stored = std::move(stored);
    return page;
}

bool IsWrite(const QByteArray &method)
{
    return method == "PUT" || method == "DELETE" || method == "MOVE" || method == "COPY" || method == "MKCOL";
}

// ---------------------------------------------------------------- the pages

void ClickListRow(QVResourceListBox *list, int row, int column)
{
    const QPoint at(list->ColumnLeft(column) + list->ColumnWidth(column) / 2,
                    list->HeadingHeight() + row * list->DefaultRowHeight() + list->DefaultRowHeight() / 2);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
}

void Retype(SuperTextField *field, const QString &text)
{
    field->setFocus();
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, text);
}

// The record of that number chosen with a click and read, field once it shows it; false when it never does.
template <class Page>
bool ChooseNumbered(Page *page, int64_t number, SuperTextField *field)
{
    QVResourceListBox *list = page->ObjectList;
    const auto row = [list, number] { return list->RowWithID(number, {}, 0); };
    if (!waitUntil([&] { return row() >= 0 && !list->rowData(row())->loading && !page->LoadIndicator->isVisible(); }, 15000))
        return false;
    ClickListRow(list, row(), list->ColumnCount() - 2);
    return waitUntil([&] {
        return list->selectedRow() == row() && field->isEnabled() && !field->Text().isEmpty() &&
               list->rowData(row())->res->valid;
    });
}

// A page of numbered records: the record of that number selected and read, its name retyped.
template <class Page>
StorePage Numbered(const std::string &name, const QString &item, const QString &section, const QString &storePath,
                   int64_t number, std::function<SuperTextField *(Page *)> nameField, const QString &reload = {})
{
    StorePage p;
    p.name = name;
    p.item = item;
    p.section = section;
    p.storePath = storePath;
    p.edit = [number, nameField](QWidget *panel, const std::function<bool()> &) {
        auto *page = qobject_cast<Page *>(panel);
        if (!page || !ChooseNumbered(page, number, nameField(page)))
            return false;
        SuperTextField *field = nameField(page);
        Retype(field, field->Text() + " Changed");
        return page->touched();
    };
    p.reload = reload;
    p.apply = [](QWidget *panel) {
        QTest::mouseClick(qobject_cast<Page *>(panel)->ApplyButton, Qt::LeftButton);
    };
    p.pending = [](QWidget *panel) {
        auto *page = qobject_cast<Page *>(panel);
        const QVResourceListRowDataPtr record = page->ObjectList->rowData(page->ObjectList->selectedRow());
        return page->touched() && page->ApplyButton->isEnabled() && record && record->unstored;
    };
    return p;
}

// The record of that number given the free number target: its number retyped, nothing else. The store
// goes to the new file; while it is refused the typed number stays in the field and on the row.
template <class Page>
StorePage Renumbered(StorePage p, int64_t number, int64_t target, std::function<SuperTextField *(Page *)> numberField)
{
    p.edit = [number, target, numberField](QWidget *panel, const std::function<bool()> &) {
        auto *page = qobject_cast<Page *>(panel);
        if (!page || !ChooseNumbered(page, number, numberField(page)))
            return false;
        Retype(numberField(page), QString::number(target));
        return page->touched();
    };
    const auto pending = p.pending;
    p.pending = [pending, number, target, numberField](QWidget *panel) {
        auto *page = qobject_cast<Page *>(panel);
        const QVResourceListRowDataPtr record = page->ObjectList->rowData(page->ObjectList->selectedRow());
        return pending(panel) && numberField(page)->Text() == QString::number(target) && record->res->resID == number &&
               record->res->newResID == target;
    };
    return p;
}

// The layout panel's server, as far as storing needs it: the station's folder, and no page editor.
class QuietLayoutServer : public LayoutServerLink {
public:
    bool Listen() override { return true; }
    void CloseServer() override {}
    quint16 ActualPort() const override { return 0; }
    QByteArray rootDir() const override { return "stations/3/html/"; }
    void SendMessageToWebsocketClients(const QByteArray &) override {}
};

// A cue of a stack, or a preset of a zone: the row chosen as a click does, its name changed as the
// General tab reports an edit.
StorePage CueList(const std::string &name, const QString &item, const QString &section, const QString &storePath,
                  int64_t number)
{
    StorePage p;
    p.name = name;
    p.item = item;
    p.section = section;
    p.storePath = storePath;
    p.edit = [number](QWidget *panel, const std::function<bool()> &quiet) {
        auto *page = qobject_cast<CuesEditorPanel *>(panel);
        if (!page)
            return false;
        QVResourceListBox *list = page->ObjectList();
        const auto row = [list, number] { return list->RowWithID(number, {}, 0); };
        if (!waitUntil([&] { return row() >= 0 && !list->rowData(row())->loading && !list->rowData(row())->dirty; }, 15000))
            return false;
        ClickListRow(list, row(), list->ColumnCount() - 2);
        // The record read again once chosen: an edit before that would be replaced by it.
        if (!waitUntil([&] { return page->shownCue() && page->shownCue()->resID == number && quiet(); }, 15000))
            return false;
        CuePropertiesPanel *general = page->propertiesPanel();
        if (!general || !waitUntil([&] { return general->NameField->isEnabled(); }))
            return false;
        Retype(general->NameField, page->shownCue()->name + QStringLiteral(" Changed"));
        return page->touched();
    };
    p.apply = [](QWidget *panel) {
        QTest::mouseClick(qobject_cast<CuesEditorPanel *>(panel)->ApplyButton(), Qt::LeftButton);
    };
    p.pending = [](QWidget *panel) {
        auto *page = qobject_cast<CuesEditorPanel *>(panel);
        const QVResourceListRowDataPtr record = page->ObjectList()->rowData(page->ObjectList()->selectedRow());
        return page->touched() && page->ApplyButton()->isEnabled() && record && record->unstored;
    };
    return p;
}

// The settings tab of the zone "Stage", its channels retyped and applied with the page's Apply.
StorePage ZoneSettings()
{
    StorePage p;
    p.name = "ZoneSettings";
    p.item = QString::fromLatin1(TestShow::kZone);
    p.section = QStringLiteral("Presets");
    p.storePath = QStringLiteral("presets/Stage/0.zone");
    p.reload = QStringLiteral("LOAD ZONES");
    p.edit = [](QWidget *panel, const std::function<bool()> &) {
        auto *page = qobject_cast<CuesEditorPanel *>(panel);
        if (!page)
            return false;
        page->ShowTabPanel(CuesEditorPanel::kZoneSettingsTab);
        if (!waitUntil([&] { return page->zonePanel() && page->zonePanel()->ChannelsField()->isEnabled(); }, 15000))
            return false;
        Retype(page->zonePanel()->ChannelsField(), QStringLiteral("3,1,2"));
        return page->zonePanel()->touched();
    };
    p.apply = [](QWidget *panel) {
        QTest::mouseClick(qobject_cast<CuesEditorPanel *>(panel)->ApplyButton(), Qt::LeftButton);
    };
    p.pending = [](QWidget *panel) {
        auto *page = qobject_cast<CuesEditorPanel *>(panel);
        return page->zonePanel() && page->zonePanel()->touched() && page->ApplyButton()->isEnabled();
    };
    return p;
}

// Station 1 chosen in the station menu, its name retyped in its properties panel.
StorePage Stations()
{
    StorePage p;
    p.name = "Stations";
    // The files that follow the station's record are decided once it is stored.
    p.wholeInOneFile = false;
    p.item = QStringLiteral("Stations");
    p.section = QStringLiteral("TRIGGERS");
    p.storePath = QStringLiteral("stations/1/station.cfg");
    p.reload = QStringLiteral("LOAD STATIONS");
    const auto settled = [](StationsEditorPanel *page, int64_t station) {
        return page->CurrentStationID() == station && !page->checkingRows() && !page->fileQueue().Busy() &&
               page->StationMenu()->SelectedRowData() && page->StationMenu()->SelectedRowData()->res &&
               !page->StationMenu()->SelectedRowData()->dirty;
    };
    p.edit = [settled](QWidget *panel, const std::function<bool()> &) {
        auto *page = qobject_cast<StationsEditorPanel *>(panel);
        if (!page || !waitUntil([&] { return settled(page, 0); }, 15000))
            return false;
        UserChoices::ChooseMenuRow(page->StationMenu(), 1);
        if (testing::Test::HasFatalFailure())
            return false;
        if (!waitUntil([&] { return settled(page, 1); }, 15000))
            return false;
        auto station = std::dynamic_pointer_cast<StationResource>(page->StationMenu()->SelectedRowData()->res);
        if (!station || !page->stationPanel() || !page->stationPanel()->NameField->isEnabled())
            return false;
        Retype(page->stationPanel()->NameField, station->name() + QStringLiteral(" Changed"));
        return page->touched();
    };
    p.apply = [](QWidget *panel) {
        QTest::mouseClick(qobject_cast<StationsEditorPanel *>(panel)->ApplyButton(), Qt::LeftButton);
    };
    p.pending = [](QWidget *panel) {
        auto *page = qobject_cast<StationsEditorPanel *>(panel);
        const QVResourceListRowDataPtr record = page->StationMenu()->SelectedRowData();
        return page->touched() && page->ApplyButton()->isEnabled() && record && record->res &&
               !record->res->IsEqualTo(record->resCopy.get());
    };
    return p;
}

void ClickSettingsRow(SuperListBox *list, int row, int x)
{
    if (row < list->ScrollPosition() || row >= list->ScrollPosition() + list->VisibleRowCount())
        list->SetScrollPosition(row);
    const QPoint at(x, (row - list->ScrollPosition()) * list->DefaultRowHeight() + list->DefaultRowHeight() / 2 +
                             list->HeadingHeight());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
}

// A page of one settings file, once the file has arrived: edit makes one change as the user would.
template <class Page>
StorePage Settings(const std::string &name, const QString &item, const QString &section, const QString &storePath,
                   const QString &reload, std::function<bool(Page *)> edit)
{
    StorePage p;
    p.name = name;
    p.item = item;
    p.section = section;
    p.storePath = storePath;
    p.reload = reload;
    p.edit = [edit](QWidget *panel, const std::function<bool()> &quiet) {
        auto *page = qobject_cast<Page *>(panel);
        if (!page || !waitUntil([&] { return page->configBackup != nullptr && quiet(); }, 15000))
            return false;
        return edit(page) && page->touched();
    };
    p.apply = [](QWidget *panel) { QTest::mouseClick(qobject_cast<Page *>(panel)->ApplyButton, Qt::LeftButton); };
    p.pending = [](QWidget *panel) { return qobject_cast<QVConfigEditorPanel *>(panel)->touched(); };
    return p;
}

// show.cfg spelt out as the shared show holds it, with what the settings pages change.
struct ShowText {
    QByteArray description = TestShow::kDescription;
    // Settings of the dmx group after its ports.
    QByteArray afterPorts;
    int volume = 60;
    int backlight = 204;
    // Groups and settings after the last group.
    QByteArray after;

    QByteArray Text() const
    {
        const auto universe = [](int channels) {
            return "        {\n            channels = " + QByteArray::number(channels) + ";\n        }";
        };
        const auto port = [](int universe, int direction) {
            return "        {\n            universe = " + QByteArray::number(universe) + ";\n            direction = " +
                   QByteArray::number(direction) + ";\n        }";
        };
        return "description = \"" + description + "\";\n"
               "dmx = {\n"
               "    universeCount = 2;\n"
               "    channelCount = 1024;\n"
               "    universes = (\n" + universe(512) + ",\n" + universe(512) + "\n    );\n"
               "    ports = (\n" + port(1, 1) + ",\n" + port(1, 2) + ",\n" + port(2, 1) + ",\n" + port(2, 2) +
               "\n    );\n" +
               afterPorts +
               "};\n"
               "audio = {\n    volume = " + QByteArray::number(volume) + ";\n};\n"
               "kelscript = {\n    udpReceive = \"local\";\n};\n"
               "station = {\n    onColor = \"FFFF00\";\n};\n"
               "smpte = {\n    skipEnable = 1;\n    skipSeconds = 120;\n};\n"
               "web = {\n    corsOrigin = \"*\";\n};\n"
               "lcd = {\n"
               "    top-left = 1;\n    top-right = 16;\n    bottom-left = 12;\n    bottom-right = 0;\n"
               "    backlight = " + QByteArray::number(backlight) + ";\n"
               "};\n" +
               after;
    }
};

// show.cfg with one change to the shared show's.
QByteArray ShowWith(const std::function<void(ShowText &)> &change)
{
    ShowText show;
    change(show);
    return show.Text();
}

// The Notes page, its text replaced by text.
StorePage Notes(const std::string &name, const QString &text)
{
    StorePage notes = Settings<DescriptionEditorPanel>(
        name, "Notes", "SETTINGS", QStringLiteral("show.cfg"), QStringLiteral("LOAD CONFIG"),
        [text](DescriptionEditorPanel *page) {
            if (!waitUntil([&] { return page->DescriptionField->isEnabled(); }))
                return false;
            page->DescriptionField->setFocus();
            page->DescriptionField->selectAll();
            page->DescriptionField->insertPlainText(text);
            return true;
        });
    notes.failure = QStringLiteral("The notes of \"Demo\" could not be stored.");
    notes.namesMany = true;
    notes.stored = [text] { return ShowWith([text](ShowText &show) { show.description = text.toUtf8(); }); };
    return notes;
}

std::vector<StorePage> SettingsPages()
{
    const QString show = QStringLiteral("show.cfg");
    const QString reload = QStringLiteral("LOAD CONFIG");
    std::vector<StorePage> pages;
    pages.push_back(Settings<GeneralEditorPanel>("General", "General", "SETTINGS", show, reload, [](GeneralEditorPanel *page) {
        ClickSettingsRow(page->SettingListBox, 0, 20);
        auto *audio = qobject_cast<AudioEditorPanel *>(page->mPanel.data());
        if (!audio)
            return false;
        Retype(audio->VolumeField, QStringLiteral("65"));
        return true;
    }));
    pages.push_back(Settings<LCDDisplayEditorPanel>("LCDDisplay", "LCD Display", "SETTINGS", show, reload,
                                                    [](LCDDisplayEditorPanel *page) {
                                                        Retype(page->BrightnessField, QStringLiteral("20"));
                                                        return true;
                                                    }));
    pages.push_back(Settings<LocationEditorPanel>("Location", "Location", "SETTINGS", show, reload,
                                                  [](LocationEditorPanel *page) {
                                                      Retype(page->DecLatField, QStringLiteral("-10.5"));
                                                      return true;
                                                  }));
    pages.push_back(Settings<ModelEditorPanel>("Hardware", "Hardware", "SETTINGS", show, reload, [](ModelEditorPanel *page) {
        // Any model but the one checked.
        for (int row = 0; row < page->ModelList->ListCount(); ++row) {
            if (page->ModelList->CellCheck(row, 0) != platform::ListBox::CheckStates::Checked) {
                ClickSettingsRow(page->ModelList, row, 200);
                return true;
            }
        }
        return false;
    }));
    pages.push_back(Settings<DMXEditorPanel>("DMXSettings", "DMX", "SETTINGS", show, reload, [](DMXEditorPanel *page) {
        SuperListBox *list = page->UniverseListBox;
        for (int row = 0; row < list->ListCount(); ++row)
            if (list->Cell(row, 0) == QStringLiteral("  Resources"))
                ClickSettingsRow(list, row, 40);
        auto *resources = qobject_cast<DMXSettingsEditorPanel *>(page->ScrollView->CurrentPanel());
        if (!resources)
            return false;
        // More playbacks than the show has.
        const QPoint segment = resources->PlaybackBarGraph->SegmentRect(2).center();
        QTest::mousePress(resources->PlaybackBarGraph, Qt::LeftButton, {}, segment);
        QTest::mouseRelease(resources->PlaybackBarGraph, Qt::LeftButton, {}, segment);
        return true;
    }));
    pages.push_back(Notes("Notes", QStringLiteral("Changed notes")));
    // Storing the variables' file sends no reload.
    pages.push_back(Settings<VariablesEditorPanel>("Variables", "Variables", "RESOURCES", QStringLiteral("variables.cfg"),
                                                   {}, [](VariablesEditorPanel *page) {
                                                       QTest::mouseClick(page->NewButton, Qt::LeftButton, {}, QPoint(8, 8));
                                                       QWidget *cell = page->List->ActiveCell();
                                                       if (!cell)
                                                           return false;
                                                       QTest::keyClicks(cell, QStringLiteral("Added"));
                                                       QTest::keyClick(cell, Qt::Key_Tab);
                                                       if (!page->List->ActiveCell())
                                                           return false;
                                                       QTest::keyClicks(page->List->ActiveCell(), QStringLiteral("7"));
                                                       QTest::keyClick(page->List->ActiveCell(), Qt::Key_Enter);
                                                       return true;
                                                   }));
    // Each page's file once its edit is stored.
    const std::map<std::string, std::function<QByteArray()>> stored = {
        {"General", [] { return ShowWith([](ShowText &show) { show.volume = 65; }); }},
        {"LCDDisplay", [] { return ShowWith([](ShowText &show) { show.backlight = 51; }); }},
        {"Location", [] {
             return ShowWith([](ShowText &show) {
                 show.after = "astro = {\n    latitude = -10.5;\n    longitude = -1.0;\n};\n";
             });
         }},
        {"Hardware", [] { return ShowWith([](ShowText &show) { show.after = "preferredModel = 160;\n"; }); }},
        {"DMXSettings", [] {
             const QByteArray playback = "        {\n            mode = 0;\n        }";
             return ShowWith([&](ShowText &show) {
                 show.afterPorts = "    playbackCount = 3;\n"
                                   "    playbacks = (\n" +
                                   playback + ",\n" + playback + ",\n" + playback + "\n    );\n";
             });
         }},
        // The variables in the page's order, by name; the new one with its default value.
        {"Variables", [] {
             return QByteArray("variables = (\n"
                               "    {\n        name = \"Added\";\n        value = \"7\";\n    },\n"
                               "    {\n        name = \"Count\";\n        value = \"\";\n        non-volatile = true;\n    },\n"
                               "    {\n        name = \"Scene\";\n        value = \"1\";\n    }\n"
                               ");\n");
         }},
    };
    // Each page's settings as its messages name them, with the show's name.
    const std::map<std::string, QString> named = {
        {"General", "General settings"},   {"LCDDisplay", "LCD Display settings"}, {"Location", "Location settings"},
        {"Hardware", "Hardware settings"}, {"DMXSettings", "DMX settings"},         {"Notes", "notes"},
        {"Variables", "variables"},
    };
    for (StorePage &page : pages) {
        page.failure = QStringLiteral("The %1 of \"Demo\" could not be stored.").arg(named.at(page.name));
        page.namesMany = true;
        if (!page.stored)
            page.stored = stored.at(page.name);
    }
    return pages;
}

// The page editor's own messages drive the panel: an edit, then the layout (a JSON text) it sends to
// be saved.
StorePage Layout(const std::string &name, const QByteArray &layoutText)
{
    StorePage layout;
    layout.name = name;
    layout.storePath = QStringLiteral("stations/3/html/");
    layout.open = [](EditorWindow *window, Brevant *device) -> QWidget * {
        // The stations page that would show it, for its window and device.
        auto *owner = new QVEditorPanel(window);
        owner->SetHost(window);
        owner->SetDevice(device);
        auto *panel = new LayoutEditorPanel(*owner, 3, 2, QStringLiteral("Tessel"), 800, 480,
                                            std::make_unique<QuietLayoutServer>(), window);
        QObject::connect(panel, &LayoutEditorPanel::Touched, panel,
                         [panel](bool on) { panel->setProperty("edited", on); });
        return panel;
    };
    layout.edit = [](QWidget *panel, const std::function<bool()> &) {
        qobject_cast<LayoutEditorPanel *>(panel)->WebsocketDataReceivedHandler(R"({"command":"touched"})");
        return panel->property("edited").toBool();
    };
    QByteArray quoted = layoutText;
    quoted.replace('\\', "\\\\").replace('"', "\\\"");
    const QByteArray save = R"({"command":"save_layout","data":")" + quoted + R"("})";
    layout.apply = [save](QWidget *panel) {
        auto *page = qobject_cast<LayoutEditorPanel *>(panel);
        page->DoApply();
        page->WebsocketDataReceivedHandler(save);
    };
    layout.pending = [](QWidget *panel) { return panel->property("edited").toBool(); };
    layout.reload = QStringLiteral("Load Page 3.2");
    layout.failure = QStringLiteral("The layout of page 2 of station 3 could not be stored.");
    layout.stored = [layoutText] { return layoutText; };
    return layout;
}

std::vector<StorePage> Pages()
{
    std::vector<StorePage> pages;
    // Letter, version, not shown in the menu, then the name and the action, each ended by a nul.
    pages.push_back(Telling(Numbered<MacrosEditorPanel>("Macros", "Macros", "RESOURCES", "macros/", 1,
                                                        [](MacrosEditorPanel *page) { return page->propertiesPanel->NameField; }),
                            "Macro 1 could not be stored.", [] {
                                return QByteArray("M1", 2) + QByteArray(14, '\0') +
                                       QByteArray("House Changed\0GO 1\0", 19);
                            }));
    // Letter, version, the mask's length at 2, to 16; the mask (channels 1 to 4), the name and its nul.
    pages.push_back(Telling(Numbered<GroupsEditorPanel>("Groups", "Groups", "RESOURCES", "groups/", 2,
                                                        [](GroupsEditorPanel *page) { return page->propertiesPanel->NameField; }),
                            "Group 2 could not be stored.", [] {
                                return QByteArray("G1", 2) + Little(2, 2) + QByteArray(12, '\0') +
                                       QByteArray("\xf0\0", 2) + QByteArray("Front Changed\0", 14);
                            }));
    // Letter, version, type (at sunset), off type, enabled, day type, repeat seconds, on and off
    // times, two blocks of days of 16 bytes; then the name and the on and off actions, each with a nul.
    pages.push_back(Telling(Numbered<TimersEditorPanel>("Timers", "Timers", "TRIGGERS", "timers/", 5,
                                                        [](TimersEditorPanel *page) { return page->panelHeader->NameField; },
                                                        QStringLiteral("LOAD TIMERS")),
                            "Timer 5 could not be stored.", [] {
                                const QByteArray head = QByteArray("T1", 2) + '\x01' + '\0' + '\x01' + '\0' +
                                                        Little(0, 2) + Little(0, 4) + Little(0, 4);
                                const QByteArray days = QByteArray(16, '\0') + QByteArray(16, '\0');
                                return head + days + QByteArray("Dusk Changed\0GO 1\0\0", 19);
                            }));
    // Letter, version, to 16; the name and the action, each ended by a nul.
    pages.push_back(Telling(Numbered<TimecodeEditorPanel>(
                                "Timecode", "Timecode", "TRIGGERS", "timecode/", TestShow::kTimecodeEvent,
                                [](TimecodeEditorPanel *page) { return page->propertiesPanel->NameField; },
                                QStringLiteral("LOAD TIMECODE")),
                            "Timecode Event 01:02:30:45 could not be stored.", [] {
                                return QByteArray("L1", 2) + QByteArray(14, '\0') +
                                       QByteArray("Downbeat Changed\0GO 2\0", 22);
                            }));
    // Letter, version, to 32; the name, then the rule: "whenever the system has powered on", no
    // condition, "run GO 1", its sections parted by 0x1d and a phrase's fields by 0x1f.
    pages.push_back(Telling(Numbered<RulesEditorPanel>("GlobalRules", "Global Rules", "TRIGGERS", "rules/", 1,
                                                       [](RulesEditorPanel *page) { return page->propertiesPanel->NameField; },
                                                       QStringLiteral("LOAD STATIONS")),
                            "Rule 1 could not be stored.", [] {
                                return QByteArray("R1", 2) + QByteArray(30, '\0') +
                                       QByteArray("Power On Changed\0W:101\x1d\x1dT:901\x1fGO 1\0", 35);
                            }));
    // Letter, version, mode (range), a nul, the channel, the range's low and high ends, to 15, the
    // rule count; then the name. A range trigger keeps no action.
    pages.push_back(Telling(Numbered<DMXTriggersEditorPanel>(
                                "DMXTriggers", "DMX", "TRIGGERS", "dmxtriggers/", 1,
                                [](DMXTriggersEditorPanel *page) { return page->propertiesPanel->NameField; },
                                QStringLiteral("LOAD DMXTRIG")),
                            "DMX Trigger 1 could not be stored.", [] {
                                return QByteArray("D1", 2) + '\0' + '\0' + Little(1, 2) + Little(128, 2) +
                                       Little(255, 2) + QByteArray(5, '\0') + '\0' +
                                       QByteArray("Desk Fader Changed\0", 19);
                            }));

    // Renumbered: the old file stays until the new one is stored, then goes. The records hold no number.
    StorePage macro = Telling(Renumbered<MacrosEditorPanel>(
                                  Numbered<MacrosEditorPanel>("MacrosRenumbered", "Macros", "RESOURCES", "macros/", 1,
                                                              [](MacrosEditorPanel *page) { return page->propertiesPanel->NameField; }),
                                  1, 7, [](MacrosEditorPanel *page) { return page->propertiesPanel->NumberField; }),
                              "Macro 7 could not be stored.", [] {
                                  return QByteArray("M1", 2) + QByteArray(14, '\0') + QByteArray("House\0GO 1\0", 11);
                              });
    macro.oldFile = QStringLiteral("macros/1.macro");
    pages.push_back(macro);
    StorePage timer = Telling(Renumbered<TimersEditorPanel>(
                                  Numbered<TimersEditorPanel>("TimersRenumbered", "Timers", "TRIGGERS", "timers/", 5,
                                                              [](TimersEditorPanel *page) { return page->panelHeader->NameField; },
                                                              QStringLiteral("LOAD TIMERS")),
                                  5, 7, [](TimersEditorPanel *page) { return page->panelHeader->NumberField; }),
                              "Timer 7 could not be stored.", [] {
                                  const QByteArray head = QByteArray("T1", 2) + '\x01' + '\0' + '\x01' + '\0' +
                                                          Little(0, 2) + Little(0, 4) + Little(0, 4);
                                  const QByteArray days = QByteArray(16, '\0') + QByteArray(16, '\0');
                                  return head + days + QByteArray("Dusk\0GO 1\0\0", 11);
                              });
    timer.oldFile = QStringLiteral("timers/5.timer");
    pages.push_back(timer);

    pages.push_back(Layout("Layout", "{\"objects\":[]}"));

    // The head, the mask (channels 1 to 4 of 16), a level for each channel (1 to 4 at full), the name
    // and the empty action, each with its nul. Fades of 3 s: 3.0 as a little-endian float.
    pages.push_back(Telling(CueList("Cues", QString::fromLatin1(TestShow::kMainStack), QStringLiteral("Cues"),
                                    QStringLiteral("cues/Main/"), TestShow::kMainCues[0]),
                            "Cue 1 could not be stored.", [] {
                                const QByteArray threeSeconds("\0\0\x40\x40", 4);
                                return CueHead(0, threeSeconds, 16) + QByteArray("\xf0\0", 2) +
                                       QByteArray(4, '\xff') + QByteArray(12, '\0') +
                                       QByteArray("Cue 1 Changed\0\0", 15);
                            }));
    // The zone's one preset, which the shared show does not have, written by hand too.
    StorePage presets = CueList("Presets", QString::fromLatin1(TestShow::kZone), QStringLiteral("Presets"),
                                QStringLiteral("presets/Stage/"), 3);
    presets.prepare = [](const WebDAVServer &card) {
        card.WriteFile(QStringLiteral("shows/Demo/presets/Stage/3.preset"), PresetRecord("Wash"));
    };
    presets.failure = QStringLiteral("Preset 3 could not be stored.");
    presets.stored = [] { return PresetRecord("Wash Changed"); };
    pages.push_back(presets);
    // Channels 1 to 8 become 1 to 3: one bit per channel from the first, the highest bit first. The
    // record spelt out whole: letter, version, playback index 1, the mask from byte 32 on,
    // its 2048 bytes, and the trailer.
    pages.push_back(Telling(ZoneSettings(), "The settings of the zone \"Stage\" could not be stored.",
                            [] {
                                return QByteArray("Z1\x01", 3) + QByteArray(29, '\0') + QByteArray("\xe0", 1) +
                                       QByteArray(2047, '\0') + QByteArray(4, '\0');
                            }));
    // A station renamed keeps its settings as they were, its viewport among them.
    pages.push_back(Telling(Stations(), "Station 1 \"Lobby Changed\" could not be stored.",
                            [] {
                                return QByteArray("name = \"Lobby Changed\";\n"
                                                  "style = \"Marlowen\";\n"
                                                  "driverID = 1;\n"
                                                  "station = 1;\n"
                                                  "buttons = 8;\n");
                            }));
    for (StorePage &settings : SettingsPages())
        pages.push_back(std::move(settings));

    return pages;
}

const std::vector<StorePage> &AllPages()
{
    static const std::vector<StorePage> pages = Pages();
    return pages;
}

// Pages whose store is a body far longer than the device reads at a time, so that it is sent in pieces.
const std::vector<StorePage> &LargePages()
{
    static const std::vector<StorePage> pages = [] {
        const int pieces = int(5 * FakeDevice::kReadPiece / 10);
        return std::vector<StorePage>{
            Layout("LongLayout", "{\"objects\":[{\"text\":\"" + QByteArray("Go, Stop ").repeated(pieces) + "\"}]}"),
            Notes("LongNotes", QStringLiteral("Cue notes ").repeated(pieces)),
        };
    }();
    return pages;
}

std::vector<int> PageIndexes()
{
    std::vector<int> indexes;
    for (size_t i = 0; i < AllPages().size(); ++i)
        indexes.push_back(int(i));
    return indexes;
}

// The pages whose store is followed by a reload.
std::vector<int> ReloadingPageIndexes()
{
    std::vector<int> indexes;
    for (size_t i = 0; i < AllPages().size(); ++i)
        if (!AllPages()[i].reload.isEmpty())
            indexes.push_back(int(i));
    return indexes;
}

// ---------------------------------------------------------------- the fixture

class StoreFaults : protected ShowOnFakeDevice {
protected:
    void Begin() { ScriptedUi::Instance().Reset(); }
    void End()
    {
        CloseShow();
    }

    virtual const StorePage &page() const = 0;

    // The shared show on the fake device, its window open on the page.
    QWidget *OpenPage()
    {
        StartCard();
        if (page().prepare)
            page().prepare(server);
        StartDevice();
        // Only the cases that want a time-out get one: on a busy machine a command answered late must
        // not count as a failure of its own.
        device->SetHTTPTimeout(30000);
        // The settings the pages tell the device as they are edited (the variables' scopes, the LCD).
        fake.Script("/set.cgi", QByteArray("OK"));
        UiTesting::TheApp().InvokeEditorWindow(device, "shows/Demo/");
        // A generous limit: a sanitized build on two busy cores can take many seconds for the window.
        if (!waitUntil([] { return EditorWindowTesting::EditorWindows().size() == 1; }, 60000))
            return nullptr;
        window = EditorWindowTesting::EditorWindows().first();
        window->activateWindow();
        if (page().open)
            return page().open(window, device.get());
        if (!waitUntil([&] { return EditorWindowTesting::Item(window, page().item, page().section) != nullptr; }, 60000))
            return nullptr;
        window->SelectItemByName(page().item, page().section);
        return CurrentPage(window);
    }

    bool Quiet() const { return DeviceQuiet(); }

    // A request on the card's connections and one on the HTTP ones, each answered with every
    // connection of its kind free: what a finished request was still to set off went before them.
    bool Marked()
    {
        return WebDAVMarkerAnswered(*device, fake, "shows/Demo/show.cfg") && DeviceMarkerAnswered(*device, fake) &&
               waitUntil([&] { return Quiet(); }, 15000);
    }

    // The requests from the first one to the page's folder on.
    QList<FakeDevice::Request> FromFirstStore() const
    {
        const QByteArray prefix = StorePrefix();
        QList<FakeDevice::Request> from;
        for (const FakeDevice::Request &request : fake.requests)
            if (!from.isEmpty() || (request.method == "PUT" && Plain(request.target).startsWith(prefix)))
                from.append(request);
        return from;
    }

    // The page opened and edited, the device quiet after: the page, or null.
    QWidget *OpenedAndEdited()
    {
        QWidget *shown = OpenPage();
        if (!shown || !page().edit(shown, [this] { return Quiet(); }) || !waitUntil([&] { return Quiet(); }, 15000))
            return nullptr;
        return shown;
    }

    // Every request so far, for a failure's message.
    QString Sent() const
    {
        QStringList sent;
        for (const FakeDevice::Request &request : fake.requests)
            sent << QString::fromUtf8(request.method + " " + request.target);
        return sent.join(u'\n');
    }

    // Every store so far with what it carried, for a failure's message.
    QString StoresSent() const
    {
        QStringList sent;
        for (const FakeDevice::Request &request : fake.requests)
            if (request.method == "PUT")
                sent << QString::fromUtf8(request.target + " " + request.body.toPercentEncoding(" "));
        return sent.join(u'\n');
    }

    QByteArray StorePrefix() const { return "/sdcard/shows/Demo/" + page().storePath.toUtf8(); }
    // A target with a doubled slash taken as one: a settings page's file ("/show.cfg") may reach the
    // card as "shows/Demo//show.cfg".
    static QByteArray Plain(QByteArray target)
    {
        while (target.contains("//"))
            target.replace("//", "/");
        return target;
    }
    // Makes every store into the page's folder or file answer with reply, however the path is joined.
    void ScriptStores(const FakeDevice::Reply &reply)
    {
        fake.ScriptPut(StorePrefix(), reply);
        fake.ScriptPut("/sdcard/shows/Demo//" + page().storePath.toUtf8(), reply);
    }

    // The one message told since the first messagesBefore: the page's sentence and explanation.
    void ExpectToldOnce(qsizetype messagesBefore, const QString &failure, const QString &explanation) const
    {
        const ScriptedUi &ui = ScriptedUi::Instance();
        ASSERT_EQ(ui.messages.size(), messagesBefore + 1) << ui.LastMessage().toStdString();
        EXPECT_EQ(ui.messages.last().message, failure);
        EXPECT_EQ(ui.messages.last().explanation, explanation);
    }

    // The two messages told since the first messagesBefore: the failure, then what the store's read-back
    // found.
    void ExpectToldThenReadBack(qsizetype messagesBefore, const QString &failure, const QString &explanation,
                                const ReadBackTold &readBack) const
    {
        const ScriptedUi &ui = ScriptedUi::Instance();
        ASSERT_EQ(ui.messages.size(), messagesBefore + 2) << ui.LastMessage().toStdString();
        EXPECT_EQ(ui.messages[messagesBefore].message, failure);
        EXPECT_EQ(ui.messages[messagesBefore].explanation, explanation);
        EXPECT_EQ(ui.messages[messagesBefore + 1].message, readBack.message);
        EXPECT_EQ(ui.messages[messagesBefore + 1].explanation, readBack.explanation);
    }

    // The page opened and edited, then the store made to fail by makeFail and applied: the edit stays
    // pending, the user is told once what failed and why, nothing is reloaded or written after the
    // store; once the card takes stores again, Apply stores the edit.
    void FailedStoreKeepsTheEdit(const std::function<void()> &makeFail, Fault fault)
    {
        ScriptedUi &ui = ScriptedUi::Instance();
        QWidget *shown = OpenedAndEdited();
        ASSERT_TRUE(shown);
        const qsizetype messagesBefore = ui.messages.size();

        makeFail();
        page().apply(shown);
        ASSERT_TRUE(waitUntil([&] { return ui.messages.size() > messagesBefore; }, 15000));
        ASSERT_TRUE(waitUntil([&] { return Quiet(); }, 15000));
        // The markers are no stores: they must not end on the short time a silent store was given.
        device->SetWebDAVTimeoutOfNewRequests(30000);
        ASSERT_TRUE(Marked());

        const QList<FakeDevice::Request> after = FromFirstStore();
        ASSERT_FALSE(after.isEmpty()) << "the store reached the device: " << Sent().toStdString();
        const QString card = QUrl::fromPercentEncoding(Plain(after.first().target).mid(int(qstrlen("/sdcard/"))));
        // A store left unanswered is read back, and what the card holds told: what it held before.
        const qsizetype told = LeavesItUnknown(fault) ? 2 : 1;
        ASSERT_TRUE(waitUntil([&] { return ui.messages.size() >= messagesBefore + told; }, 15000))
            << ui.LastMessage().toStdString();
        if (LeavesItUnknown(fault)) {
            ExpectToldThenReadBack(messagesBefore, Told(page().failure, fault), Explanation(fault),
                                   NotStoredAfterAll(page().failure, server.Exists(card), page().namesMany));
        } else {
            ExpectToldOnce(messagesBefore, Told(page().failure, fault), Explanation(fault));
        }
        EXPECT_TRUE(page().pending(shown));
        if (!page().oldFile.isEmpty()) {
            EXPECT_TRUE(server.Exists("shows/Demo/" + page().oldFile)) << "the old file stays";
        }
        for (qsizetype i = 1; i < after.size(); ++i) {
            // A refusal for want of a folder asks for the page's own folder, which is there: the card
            // refuses that too, and nothing is written.
            if (fault == Fault::Conflict && after[i].method == "MKCOL" && Plain(after[i].target) == StorePrefix())
                continue;
            EXPECT_FALSE(IsWrite(after[i].method)) << after[i].method.constData() << " " << after[i].target.constData();
            EXPECT_FALSE(after[i].target.startsWith("/exe.cgi")) << after[i].target.constData();
        }

        // Once the card takes stores again, Apply stores the same edit.
        device->SetWebDAVTimeoutOfNewRequests(30000);
        fake.UnscriptPuts();
        if (page().storePath.endsWith(u'/'))
            QDir().mkpath(server.SdCard() + "/shows/Demo/" + page().storePath);
        const qsizetype stores = fake.requests.size();
        page().apply(shown);
        ASSERT_TRUE(waitUntil([&] { return !page().pending(shown) && Quiet() && fake.requests.size() > stores; }, 15000));
        if (!page().oldFile.isEmpty()) {
            // The old file goes, after the new one is stored.
            const QByteArray old = "/sdcard/shows/Demo/" + page().oldFile.toUtf8();
            ASSERT_TRUE(waitUntil([&] { return !server.Exists("shows/Demo/" + page().oldFile) && Quiet(); }, 15000));
            qsizetype put = -1, deleted = -1;
            for (qsizetype i = stores; i < fake.requests.size(); ++i) {
                const FakeDevice::Request &request = fake.requests[i];
                if (request.method == "PUT" && put < 0 && Plain(request.target) == "/sdcard/" + QUrl::toPercentEncoding(card, "/"))
                    put = i;
                if (request.method == "DELETE" && Plain(request.target) == old)
                    deleted = i;
            }
            EXPECT_GE(put, 0) << Sent().toStdString();
            EXPECT_GT(deleted, put) << Sent().toStdString();
        }
        const QByteArray stored = server.ReadFile(card);
        EXPECT_EQ(stored, page().stored()) << card.toStdString() << " holds\n" << stored.constData();
        EXPECT_EQ(ui.messages.size(), messagesBefore + told) << ui.LastMessage().toStdString();
    }

    // The page opened and edited, the store taken and the reload after it answered with reply: the
    // edit counts as stored, the reload went once, and the user is told once that it failed.
    void FailedReloadIsToldOnce(const FakeDevice::Reply &reply)
    {
        ScriptedUi &ui = ScriptedUi::Instance();
        QWidget *shown = OpenedAndEdited();
        ASSERT_TRUE(shown);
        const qsizetype messagesBefore = ui.CountOf("message");
        const QByteArray reload = "/exe.cgi?usr=-1&cmd=" + page().reload.toUtf8().replace(' ', '+');
        fake.Script(reload, reply);

        page().apply(shown);
        ASSERT_TRUE(waitUntil([&] { return ui.CountOf("message") > messagesBefore; }, 15000));
        ASSERT_TRUE(waitUntil([&] { return Quiet(); }, 15000));
        ASSERT_TRUE(Marked());

        EXPECT_EQ(ui.CountOf("message"), messagesBefore + 1) << ui.LastMessage().toStdString();
        EXPECT_TRUE(ui.LastMessage().contains(page().reload)) << ui.LastMessage().toStdString();
        EXPECT_FALSE(page().pending(shown)) << "the store itself went through";
        const QList<FakeDevice::Request> after = FromFirstStore();
        ASSERT_FALSE(after.isEmpty()) << "the store reached the device: " << Sent().toStdString();
        // A reload lost on the way may be tried again; it is told once all the same.
        EXPECT_GE(std::count_if(after.cbegin(), after.cend(),
                                [&](const FakeDevice::Request &request) { return request.target == reload; }),
                  1);
    }

    // Gone once the window has closed, as a store that went through after all lets it.
    QPointer<EditorWindow> window;
};

class StoreFaultsTest : public testing::TestWithParam<std::tuple<int, Fault>>, protected StoreFaults {
protected:
    void SetUp() override { Begin(); }
    void TearDown() override { End(); }
    const StorePage &page() const override { return AllPages()[size_t(std::get<0>(GetParam()))]; }
};

TEST_P(StoreFaultsTest, AFailedStoreKeepsTheEditTellsOnceAndReloadsNothing)
{
    const Fault fault = std::get<1>(GetParam());
    FailedStoreKeepsTheEdit([&] {
        ScriptStores(FaultReply(fault));
        if (fault != Fault::NoAnswer)
            return;
        // Once the device has the unanswered store, its silence is cut short so that it ends; nothing
        // else is under way then, and later requests wait as long as ever.
        auto once = std::make_shared<QMetaObject::Connection>();
        *once = QObject::connect(&fake, &FakeDevice::RequestReceived, device.get(), [this, once] {
            const FakeDevice::Request &last = fake.requests.last();
            if (last.method != "PUT" || !Plain(last.target).startsWith(StorePrefix()))
                return;
            QObject::disconnect(*once);
            device->SetWebDAVTimeout(1);
            device->SetWebDAVTimeoutOfNewRequests(30000);
        });
    }, fault);
}

INSTANTIATE_TEST_SUITE_P(Pages, StoreFaultsTest,
                         testing::Combine(testing::ValuesIn(PageIndexes()),
                                          testing::Values(Fault::Forbidden, Fault::Conflict, Fault::ServerError,
                                                          Fault::CutWhileSending, Fault::CutWhileAnswering,
                                                          Fault::CutShortOfItsLength,
                                                          Fault::NoAnswer)),
                         [](const testing::TestParamInfo<std::tuple<int, Fault>> &info) {
                             return AllPages()[size_t(std::get<0>(info.param))].name + "_" +
                                    FaultName(std::get<1>(info.param));
                         });

class LargeStoreFaultsTest : public testing::TestWithParam<size_t>, protected StoreFaults {
protected:
    void SetUp() override { Begin(); }
    void TearDown() override { End(); }
    const StorePage &page() const override { return LargePages()[GetParam()]; }
};

TEST_P(LargeStoreFaultsTest, AStoreCutInTheMiddleOfItsBodyKeepsTheEditAndIsToldOnce)
{
    FailedStoreKeepsTheEdit([&] { ScriptStores(FaultReply(Fault::CutInTheBody)); }, Fault::CutInTheBody);
    if (HasFatalFailure())
        return;
    // The device had part of the body when it closed, not all of it.
    const QList<FakeDevice::Request> after = FromFirstStore();
    ASSERT_FALSE(after.isEmpty());
    const qsizetype length = after.first().headers.value("content-length").toLongLong();
    EXPECT_GT(length, 4 * FakeDevice::kReadPiece);
    EXPECT_GT(after.first().body.size(), 0);
    EXPECT_LT(after.first().body.size(), length);
}

INSTANTIATE_TEST_SUITE_P(Pages, LargeStoreFaultsTest, testing::Range(size_t(0), LargePages().size()),
                         [](const testing::TestParamInfo<size_t> &info) { return LargePages()[info.param].name; });

enum class ReloadFault { ServerError, NoHTTP, ShortOfItsLength };

FakeDevice::Reply ReloadFaultReply(ReloadFault fault)
{
    switch (fault) {
    case ReloadFault::ServerError:
        return FakeDevice::Reply("<html><body>Internal Server Error</body></html>", 500);
    case ReloadFault::NoHTTP:
        return FakeDevice::Reply::Malformed();
    case ReloadFault::ShortOfItsLength:
        return FakeDevice::Reply::ChunkedShort("OK, reloading");
    }
    return {};
}

std::string ReloadFaultName(ReloadFault fault)
{
    switch (fault) {
    case ReloadFault::ServerError:
        return "_ServerError";
    case ReloadFault::NoHTTP:
        return "_NoHTTP";
    case ReloadFault::ShortOfItsLength:
        return "_ShortOfItsLength";
    }
    return {};
}

class ReloadFaultsTest : public testing::TestWithParam<std::tuple<int, ReloadFault>>, protected StoreFaults {
protected:
    void SetUp() override { Begin(); }
    void TearDown() override { End(); }
    const StorePage &page() const override { return AllPages()[size_t(std::get<0>(GetParam()))]; }
};

TEST_P(ReloadFaultsTest, AReloadThatFailsAfterAStoreIsToldOnce)
{
    FailedReloadIsToldOnce(ReloadFaultReply(std::get<1>(GetParam())));
}

INSTANTIATE_TEST_SUITE_P(Pages, ReloadFaultsTest,
                         testing::Combine(testing::ValuesIn(ReloadingPageIndexes()),
                                          testing::Values(ReloadFault::ServerError, ReloadFault::NoHTTP,
                                                          ReloadFault::ShortOfItsLength)),
                         [](const testing::TestParamInfo<std::tuple<int, ReloadFault>> &info) {
                             return AllPages()[size_t(std::get<0>(info.param))].name +
                                    ReloadFaultName(std::get<1>(info.param));
                         });

// ---------------------------------------------------------------- a store the card took unanswered

// The card takes the store, and its answer never reaches the program, which stops waiting and says
// that the edit may or may not have been stored. The device answers what comes next: the page reads
// back what the card holds, and an edit the card holds as sent counts as stored (a change of more
// than the one file stays pending: the rest of it was never written).
class UnansweredStoreTest : public testing::TestWithParam<int>, protected StoreFaults {
protected:
    void SetUp() override { Begin(); }
    void TearDown() override { End(); }
    const StorePage &page() const override { return AllPages()[size_t(GetParam())]; }
};

TEST_P(UnansweredStoreTest, AStoreTheCardTookWithoutAnsweringIsReadBackAndShownAsTheCardHoldsIt)
{
    ScriptedUi &ui = ScriptedUi::Instance();
    QWidget *shown = OpenedAndEdited();
    ASSERT_TRUE(shown);
    const qsizetype messagesBefore = ui.messages.size();
    const qsizetype requestsBefore = fake.requests.size();

    FakeDevice::Held answers = fake.Hold(StorePrefix(), "PUT");
    FakeDevice::Held doubled = fake.Hold("/sdcard/shows/Demo//" + page().storePath.toUtf8(), "PUT");
    page().apply(shown);
    // Written on the card, its answer held: the program stops waiting for it.
    ASSERT_TRUE(waitUntil([&] { return answers.Ready() + doubled.Ready() >= 1; }, 15000)) << Sent().toStdString();
    device->SetWebDAVTimeout(1);
    device->SetWebDAVTimeoutOfNewRequests(30000);
    ASSERT_TRUE(waitUntil([&] { return ui.messages.size() > messagesBefore; }, 15000));

    qsizetype put = -1;
    for (qsizetype i = requestsBefore; i < fake.requests.size() && put < 0; ++i)
        if (fake.requests[i].method == "PUT" && Plain(fake.requests[i].target).startsWith(StorePrefix()))
            put = i;
    ASSERT_GE(put, 0) << Sent().toStdString();
    const QByteArray stored = fake.requests[put].target;
    const QString card = QUrl::fromPercentEncoding(Plain(stored).mid(int(qstrlen("/sdcard/"))));
    EXPECT_EQ(server.ReadFile(card), page().stored());
    // The file the store went to, read again after it.
    const auto readBack = [&] {
        for (qsizetype i = put + 1; i < fake.requests.size(); ++i)
            if (fake.requests[i].method == "GET" && Plain(fake.requests[i].target) == Plain(stored))
                return true;
        return false;
    };
    if (page().wholeInOneFile) {
        ASSERT_TRUE(waitUntil([&] { return !page().pending(shown) && Quiet(); }, 15000)) << Sent().toStdString();
        EXPECT_TRUE(readBack());
        // A renumbering's old file goes, as it goes with a store that was answered.
        if (!page().oldFile.isEmpty()) {
            EXPECT_FALSE(server.Exists("shows/Demo/" + page().oldFile));
        }
        if (!page().reload.isEmpty()) {
            // The device is told to take up what it holds.
            const QByteArray reload = "/exe.cgi?usr=-1&cmd=" + page().reload.toUtf8().replace(' ', '+');
            const auto sent = fake.requests.mid(put);
            EXPECT_TRUE(std::any_of(sent.cbegin(), sent.cend(),
                                    [&](const FakeDevice::Request &request) { return request.target == reload; }))
                << Sent().toStdString();
        }
    } else {
        ASSERT_TRUE(waitUntil([&] { return readBack() && Quiet(); }, 15000)) << Sent().toStdString();
        ASSERT_TRUE(Marked());
        EXPECT_TRUE(page().pending(shown));
    }
    // What the read-back found is told, after the failure: the store landed.
    ASSERT_TRUE(waitUntil([&] { return ui.messages.size() >= messagesBefore + 2; }, 15000))
        << ui.LastMessage().toStdString();
    ExpectToldThenReadBack(messagesBefore, Told(page().failure, Fault::NoAnswer), Explanation(Fault::NoAnswer),
                           StoredAfterAll(page().failure, page().wholeInOneFile, page().namesMany));
    EXPECT_EQ(server.ReadFile(card), page().stored());
    answers.Release();
    doubled.Release();
}

INSTANTIATE_TEST_SUITE_P(Pages, UnansweredStoreTest, testing::ValuesIn(PageIndexes()),
                         [](const testing::TestParamInfo<int> &info) { return AllPages()[size_t(info.param)].name; });

// The Macros page with its list read, and nothing under way.
class FrozenDeviceTest : public testing::Test, protected StoreFaults {
protected:
    void SetUp() override { Begin(); }
    void TearDown() override { End(); }
    const StorePage &page() const override { return AllPages().front(); }
    MacrosEditorPanel *ListedMacros()
    {
        auto *macros = qobject_cast<MacrosEditorPanel *>(OpenPage());
        const auto listed = [&] {
            return macros->ObjectList->ListCount() == int(std::size(TestShow::kMacros)) && Quiet() &&
                   !macros->LoadIndicator->isVisible();
        };
        return macros && waitUntil(listed, 15000) ? macros : nullptr;
    }
    // The name the pane shows, and whether Apply and Revert can be pressed and what they read.
    static std::string Pane(MacrosEditorPanel *macros)
    {
        return macros->propertiesPanel->NameField->Text().toStdString() + " | " +
               macros->ApplyButton->text().toStdString() + (macros->ApplyButton->isEnabled() ? " on" : " off") +
               " | " + macros->RevertButton->text().toStdString() +
               (macros->RevertButton->isEnabled() ? " on" : " off");
    }
};

// A new macro saved while the device is frozen: once it answers again the page reads what it
// holds and shows the macro as stored, also when the user comes back to the page.
TEST_F(FrozenDeviceTest, ANewRecordSavedWhileTheDeviceIsFrozenShowsAsTheDeviceHoldsItOnceItAnswers)
{
    ScriptedUi &ui = ScriptedUi::Instance();
    MacrosEditorPanel *macros = ListedMacros();
    ASSERT_TRUE(macros);
    QTest::mouseClick(macros->NewButton, Qt::LeftButton, {}, QPoint(8, 8));
    SuperTextField *name = macros->propertiesPanel->NameField;
    ASSERT_TRUE(waitUntil([&] { return name->isEnabled() && name->Text() == "Untitled Macro"; }));
    ASSERT_TRUE(waitUntil([&] { return Quiet(); }, 15000));
    Retype(name, "Frozen Name");

    // The device freezes as the store goes, once it has said that no macro 3 is there: neither its
    // status nor its card answers any more, and what reaches the card is written all the same.
    // The status poll under way is the held one, so no status record reaches the page until the
    // test lets it go.
    FakeDevice::Held polls = fake.Hold("/get.cgi?req=ss");
    ASSERT_TRUE(waitUntil([&] { return polls.Waiting() >= 1; }, 15000));
    FakeDevice::Held stores = fake.Hold("/sdcard/shows/Demo/macros/", "PUT");
    QTest::mouseClick(macros->ApplyButton, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return server.Exists("shows/Demo/macros/3.macro") && stores.Ready() >= 1; }, 15000))
        << Sent().toStdString();
    FakeDevice::Held reads = fake.Hold("/sdcard/shows/Demo/macros/", "GET");
    // The program stops waiting for the store; what it reads then reaches the device and waits.
    device->SetWebDAVTimeout(1);
    device->SetWebDAVTimeoutOfNewRequests(30000);
    ASSERT_TRUE(waitUntil([&] { return !ui.messages.isEmpty(); }, 15000));
    EXPECT_EQ(ui.messages.last().message, "Macro 3 may or may not have been stored: no answer came from the device.");
    const auto readsOfIt = [&] {
        return std::count_if(fake.requests.cbegin(), fake.requests.cend(), [](const FakeDevice::Request &request) {
            return request.method == "GET" && request.target == "/sdcard/shows/Demo/macros/3.macro";
        });
    };
    // The look before the store, then the read after it, which the program stops waiting for too.
    ASSERT_TRUE(waitUntil([&] { return readsOfIt() >= 2 && reads.Waiting() >= 1; }, 15000)) << Sent().toStdString();
    device->SetWebDAVTimeout(1);
    device->SetWebDAVTimeoutOfNewRequests(30000);
    ASSERT_TRUE(waitUntil([&] { return device->BusyWebDAVSockets() == 0; }, 15000));
    EXPECT_EQ(readsOfIt(), 2) << "no read again before the device answers";
    // Nothing known yet: the edit is what the user made, still to be saved, and nothing more is told.
    EXPECT_EQ(Pane(macros), "Frozen Name | Save on | Cancel on");
    EXPECT_EQ(ui.messages.size(), 1) << ui.LastMessage().toStdString();

    // The device answers again.
    stores.Release();
    reads.Release();
    polls.Release();
    ASSERT_TRUE(waitUntil([&] { return Pane(macros) == "Frozen Name | Apply off | Revert off" && Quiet(); }, 15000))
        << Pane(macros) << "\n" << Sent().toStdString();
    MacroResource onCard;
    onCard.StringValue(server.ReadFile("shows/Demo/macros/3.macro"));
    EXPECT_EQ(onCard.name, "Frozen Name");
    const QVResourceListRowDataPtr record = macros->ObjectList->rowData(macros->ObjectList->RowWithID(3, {}, 0));
    ASSERT_TRUE(record);
    EXPECT_FALSE(record->unstored);
    EXPECT_EQ(macros->Pending.Number(), -1);
    // What was told as unknown is told as known.
    ASSERT_TRUE(waitUntil([&] { return ui.messages.size() >= 2; })) << ui.LastMessage().toStdString();
    EXPECT_EQ(ui.messages.size(), 2) << ui.LastMessage().toStdString();
    EXPECT_EQ(ui.messages.last().message, "Macro 3 was stored after all.");
    EXPECT_EQ(ui.messages.last().explanation, "The device answered again: it holds what was sent.");

    // Shown again, the page reads the macro from the card.
    window->SelectItemByName("Groups", "RESOURCES");
    window->SelectItemByName("Macros", "RESOURCES");
    ASSERT_TRUE(waitUntil([&] {
        const int row = macros->ObjectList->RowWithID(3, {}, 0);
        return row >= 0 && !macros->ObjectList->rowData(row)->dirty && !macros->ObjectList->rowData(row)->loading &&
               Quiet();
    }, 15000)) << Sent().toStdString();
    ClickListRow(macros->ObjectList, macros->ObjectList->RowWithID(3, {}, 0), macros->ObjectList->ColumnCount() - 2);
    ASSERT_TRUE(waitUntil([&] { return Pane(macros) == "Frozen Name | Apply off | Revert off" && Quiet(); }, 15000))
        << Pane(macros);
}

// A new macro whose store the card took without answering, saved again before anything was read
// back: the file under its number holds what its own store sent, so it is the macro's own and is
// stored over, not refused as another client's.
TEST_F(FrozenDeviceTest, ANewRecordSavedAgainAfterItsUnansweredStoreFindsItsOwnFile)
{
    ScriptedUi &ui = ScriptedUi::Instance();
    MacrosEditorPanel *macros = ListedMacros();
    ASSERT_TRUE(macros);
    QTest::mouseClick(macros->NewButton, Qt::LeftButton, {}, QPoint(8, 8));
    SuperTextField *name = macros->propertiesPanel->NameField;
    ASSERT_TRUE(waitUntil([&] { return name->isEnabled() && name->Text() == "Untitled Macro"; }));
    Retype(name, "Mine");

    FakeDevice::Held stores = fake.Hold("/sdcard/shows/Demo/macros/", "PUT");
    QTest::mouseClick(macros->ApplyButton, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return stores.Ready() >= 1; }, 15000)) << Sent().toStdString();
    // What is read from now on waits until the test lets it go.
    FakeDevice::Held reads = fake.Hold("/sdcard/shows/Demo/macros/", "GET");
    device->SetWebDAVTimeout(1);
    device->SetWebDAVTimeoutOfNewRequests(30000);
    ASSERT_TRUE(waitUntil([&] { return !ui.messages.isEmpty(); }, 15000));
    ASSERT_TRUE(waitUntil([&] { return reads.Waiting() >= 1 && macros->ApplyButton->isEnabled(); }, 15000));
    EXPECT_EQ(Pane(macros), "Mine | Save on | Cancel on");

    QTest::mouseClick(macros->ApplyButton, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return reads.Waiting() >= 2; }, 15000)) << Sent().toStdString();
    reads.Release();
    stores.Release();
    ASSERT_TRUE(waitUntil([&] { return Pane(macros) == "Mine | Apply off | Revert off" && Quiet(); }, 15000))
        << Pane(macros) << "\n" << Sent().toStdString();
    ASSERT_TRUE(Marked());
    EXPECT_EQ(ui.messages.size(), 1) << ui.LastMessage().toStdString();
    MacroResource onCard;
    onCard.StringValue(server.ReadFile("shows/Demo/macros/3.macro"));
    EXPECT_EQ(onCard.name, "Mine");
    QList<QByteArray> puts;
    for (const FakeDevice::Request &request : fake.requests)
        if (request.method == "PUT" && request.target == "/sdcard/shows/Demo/macros/3.macro")
            puts << request.headers.value("if-none-match");
    // The first guarded, as every new record's; the second over the macro's own file.
    EXPECT_EQ(puts, (QList<QByteArray>{"*", ""}));
}

// A store that never reached the card, while another client changed the file: once the device
// answers, the edit stays pending and Revert goes back to what the card holds now.
TEST_F(FrozenDeviceTest, RevertAfterAnUnansweredStoreGoesBackToWhatTheDeviceHolds)
{
    ScriptedUi &ui = ScriptedUi::Instance();
    MacrosEditorPanel *macros = ListedMacros();
    ASSERT_TRUE(macros);
    SuperTextField *name = macros->propertiesPanel->NameField;
    ASSERT_TRUE(ChooseNumbered(macros, 1, name));
    ASSERT_TRUE(waitUntil([&] { return name->Text() == "House" && Quiet(); }, 15000));
    Retype(name, "Mine");

    ScriptStores(FaultReply(Fault::NoAnswer));
    auto once = std::make_shared<QMetaObject::Connection>();
    *once = QObject::connect(&fake, &FakeDevice::RequestReceived, device.get(), [this, once] {
        const FakeDevice::Request &last = fake.requests.last();
        if (last.method != "PUT" || !Plain(last.target).startsWith(StorePrefix()))
            return;
        QObject::disconnect(*once);
        // Another client's macro 1 is there by the time the device answers again.
        server.WriteFile("shows/Demo/macros/1.macro", QByteArray("M1", 2) + QByteArray(14, '\0') +
                                                          QByteArray("Theirs\0GO 9\0", 12));
        device->SetWebDAVTimeout(1);
        device->SetWebDAVTimeoutOfNewRequests(30000);
    });
    QTest::mouseClick(macros->ApplyButton, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !ui.messages.isEmpty(); }, 15000));
    const auto readBack = [&] {
        return std::any_of(fake.requests.cbegin(), fake.requests.cend(), [](const FakeDevice::Request &request) {
            return request.method == "GET" && request.target == "/sdcard/shows/Demo/macros/1.macro";
        });
    };
    ASSERT_TRUE(waitUntil([&] { return Quiet() && readBack(); }, 15000));
    ASSERT_TRUE(Marked());
    EXPECT_EQ(Pane(macros), "Mine | Apply on | Revert on");

    QTest::mouseClick(macros->RevertButton, Qt::LeftButton);
    EXPECT_EQ(Pane(macros), "Theirs | Apply off | Revert off");
    EXPECT_EQ(macros->propertiesPanel->ActionField->Text(), "GO 9");
    // The failure, then what the read found.
    ASSERT_TRUE(waitUntil([&] { return ui.messages.size() >= 2; })) << ui.LastMessage().toStdString();
    ASSERT_EQ(ui.messages.size(), 2) << ui.LastMessage().toStdString();
    EXPECT_EQ(ui.messages.last().message, "Macro 1 was not stored.");
    EXPECT_EQ(ui.messages.last().explanation, "The device answered again: it does not hold what was sent.");
}

// A file dropped on the Sounds or Web Pages page, whose upload the card took without answering: the
// folder is listed again, and shows the file as the card holds it.
class UnansweredUploadTest : public testing::TestWithParam<int>, protected StoreFaults {
protected:
    void SetUp() override
    {
        Begin();
        where.name = GetParam() == 0 ? "Sounds" : "WebPages";
        where.item = GetParam() == 0 ? "Sounds" : "Web Pages";
        where.section = "RESOURCES";
        where.storePath = GetParam() == 0 ? "audio/" : "web/";
    }
    void TearDown() override { End(); }
    const StorePage &page() const override { return where; }
    StorePage where;
};

TEST_P(UnansweredUploadTest, TheFolderIsListedAgainAndShowsWhatTheCardHolds)
{
    auto *files = qobject_cast<DeviceFilesPanel *>(OpenPage());
    ASSERT_TRUE(files);
    QVFileBrowserListBox *list = files->ObjectList;
    const auto row = [&](const QString &name) {
        for (int r = 0; r < list->ListCount(); ++r)
            if (list->Cell(r, 0) == name)
                return r;
        return -1;
    };
    ASSERT_TRUE(waitUntil([&] { return list->ListCount() == 1 && Quiet(); }, 15000));
    QTemporaryDir local;
    const QString name = GetParam() == 0 ? "gong.wav" : "extra.html";
    const QByteArray bytes(20000, 'g');
    {
        QFile file(local.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
    QPointer<UploadFileWindow> upload;
    list->UploadWindowMade = [&](UploadFileWindow *made) {
        made->closeDelayMs = 0;
        upload = made;
    };

    FakeDevice::Held stores = fake.Hold(StorePrefix(), "PUT");
    UiTesting::DropFiles(list->viewport(), {local.filePath(name)});
    ASSERT_TRUE(waitUntil([&] { return stores.Ready() >= 1; }, 15000)) << Sent().toStdString();
    EXPECT_EQ(row(name), -1);
    device->SetWebDAVTimeout(1);
    device->SetWebDAVTimeoutOfNewRequests(30000);

    ASSERT_TRUE(waitUntil([&] { return row(name) >= 0 && Quiet(); }, 15000)) << Sent().toStdString();
    EXPECT_EQ(server.ReadFile("shows/Demo/" + where.storePath + name), bytes);
    ASSERT_TRUE(upload);
    const QString told = upload->ProgressLabel()->text();
    EXPECT_TRUE(told.contains(name) && told.contains("may or may not have been stored")) << told.toStdString();
    upload->CancelButton()->click();
    stores.Release();
}

INSTANTIATE_TEST_SUITE_P(Pages, UnansweredUploadTest, testing::Values(0, 1),
                         [](const testing::TestParamInfo<int> &info) { return info.param == 0 ? "Sounds" : "WebPages"; });

// The card itself answers 409 to a store into a zone's folder that has gone: a store never brings a
// zone back.
class StoreIntoAMissingFolderTest : public testing::Test, protected StoreFaults {
protected:
    void SetUp() override { Begin(); }
    void TearDown() override { End(); }
    const StorePage &page() const override
    {
        for (const StorePage &p : AllPages())
            if (p.name == "Presets")
                return p;
        return AllPages().front();
    }
};

// The zone's folder deleted by another client under the page: the card's conflict tells the zone
// gone, once, naming the preset not stored; nothing is written after, and the folder is not made again.
TEST_F(StoreIntoAMissingFolderTest, TheCardsConflictTellsTheZoneGoneAndWritesNothingMore)
{
    ScriptedUi &ui = ScriptedUi::Instance();
    QWidget *shown = OpenedAndEdited();
    ASSERT_TRUE(shown);
    const qsizetype messagesBefore = ui.messages.size();
    const QString folder = server.SdCard() + "/shows/Demo/" + page().storePath;
    ASSERT_TRUE(QDir(folder).removeRecursively());

    page().apply(shown);
    ASSERT_TRUE(waitUntil([&] { return ui.messages.size() > messagesBefore && Quiet(); }, 15000));
    ASSERT_TRUE(Marked());
    ExpectToldOnce(messagesBefore, QStringLiteral("The zone \"Stage\" is no longer on the card: it was moved or deleted there."),
                   QStringLiteral("Preset 3 is not stored: the changes stay on this page until you leave it, and nothing "
                                  "is stored there."));
    const QList<FakeDevice::Request> after = FromFirstStore();
    ASSERT_FALSE(after.isEmpty()) << "the store reached the device: " << Sent().toStdString();
    for (qsizetype i = 1; i < after.size(); ++i) {
        EXPECT_FALSE(IsWrite(after[i].method)) << after[i].method.constData() << " " << after[i].target.constData();
        EXPECT_FALSE(after[i].target.startsWith("/exe.cgi")) << after[i].target.constData();
    }
    EXPECT_FALSE(QDir(folder).exists()) << "the zone's folder came back";
}

// Station 1 given web access with a user and password: its record, its password file and its web
// folder's access file are stored in that order. The access file is refused.
class StationFilesFaultTest : public testing::Test, protected StoreFaults {
protected:
    void SetUp() override { Begin(); }
    void TearDown() override { End(); }
    const StorePage &page() const override
    {
        for (const StorePage &p : AllPages())
            if (p.name == "Stations")
                return p;
        return AllPages().front();
    }
    QByteArray Card(const char *path) const { return server.ReadFile(QStringLiteral("shows/Demo/stations/1/") + path); }
};

TEST_F(StationFilesFaultTest, AFailureInTheMiddleLeavesTheFilesBeforeItStoredAndTellsWhichFailed)
{
    ScriptedUi &ui = ScriptedUi::Instance();
    auto *shown = qobject_cast<StationsEditorPanel *>(OpenPage());
    ASSERT_TRUE(shown);
    ASSERT_TRUE(page().edit(shown, [this] { return Quiet(); }));
    StationPropertiesPanel *station = shown->stationPanel();
    ASSERT_TRUE(station);
    QTest::mouseClick(station->WebAccessCheckBox, Qt::LeftButton, {}, QPoint(6, 10));
    ASSERT_TRUE(waitUntil([&] { return station->PasswordCheckBox->isVisible(); }));
    QTest::mouseClick(station->PasswordCheckBox, Qt::LeftButton, {}, QPoint(6, 10));
    Retype(station->PasswordNameField, QStringLiteral("crew"));
    Retype(station->PasswordKeyField, QStringLiteral("secret"));
    ASSERT_TRUE(page().pending(shown));
    ASSERT_TRUE(waitUntil([&] { return Quiet(); }, 15000));
    const QByteArray layout = Card("html/0.layout");
    const qsizetype messagesBefore = ui.messages.size();

    fake.ScriptPut("/sdcard/shows/Demo/stations/1/html/.htaccess", FaultReply(Fault::Forbidden));
    page().apply(shown);
    ASSERT_TRUE(waitUntil([&] { return ui.messages.size() > messagesBefore; }, 15000));
    ASSERT_TRUE(waitUntil([&] { return Quiet(); }, 15000));
    ASSERT_TRUE(Marked());

    ExpectToldOnce(messagesBefore, "The web access settings of \"Lobby Changed\" could not be stored.",
                   Explanation(Fault::Forbidden));
    EXPECT_TRUE(page().pending(shown));
    // What went before the failure is on the card; nothing after it was written, nor reloaded.
    const QByteArray record = "name = \"Lobby Changed\";\n"
                              "style = \"Marlowen\";\n"
                              "driverID = 1;\n"
                              "station = 1;\n"
                              "buttons = 8;\n"
                              "webAccess = 1;\n"
                              "userName = \"crew\";\n"
                              "password = \"secret\";\n";
    // The password's SHA-1, in base 64.
    const QByteArray passwords = "crew:{SHA}5en6G6MezRroT3XKqkdPOmY/BfQ=\n";
    EXPECT_EQ(Card("station.cfg"), record) << Card("station.cfg").constData();
    EXPECT_EQ(Card("htpasswd"), passwords);
    EXPECT_FALSE(server.Exists("shows/Demo/stations/1/html/.htaccess"));
    EXPECT_EQ(Card("html/0.layout"), layout);
    const QList<FakeDevice::Request> after = FromFirstStore();
    ASSERT_FALSE(after.isEmpty());
    QList<QByteArray> writes;
    for (const FakeDevice::Request &request : after) {
        if (IsWrite(request.method))
            writes << request.method + ' ' + Plain(request.target);
        EXPECT_FALSE(request.target.startsWith("/exe.cgi")) << request.target.constData();
    }
    EXPECT_EQ(writes, (QList<QByteArray>{"PUT /sdcard/shows/Demo/stations/1/station.cfg",
                                         "PUT /sdcard/shows/Demo/stations/1/htpasswd",
                                         "PUT /sdcard/shows/Demo/stations/1/html/.htaccess"}));

    // Applied again once the card takes it: every file holds the edit.
    fake.UnscriptPuts();
    page().apply(shown);
    ASSERT_TRUE(waitUntil([&] { return !page().pending(shown) && Quiet(); }, 15000));
    ASSERT_TRUE(Marked());
    EXPECT_EQ(Card("station.cfg"), record);
    EXPECT_EQ(Card("htpasswd"), passwords);
    EXPECT_EQ(Card("html/.htaccess"), ProtectedStationAccess(1));
    EXPECT_EQ(Card("html/0.layout"), layout);
    EXPECT_EQ(ui.messages.size(), messagesBefore + 1) << ui.LastMessage().toStdString();
}

// ---------------------------------------------------------------- a new zone

// The Zones page, where a new zone is made.
const StorePage &ZonesPage()
{
    static const StorePage zones = [] {
        StorePage p;
        p.name = "Zones";
        p.item = QStringLiteral("Zones");
        p.section = QStringLiteral("RESOURCES");
        p.storePath = QStringLiteral("presets/");
        return p;
    }();
    return zones;
}

// The zone list once it has read its rows.
bool ZoneListSettled(ZoneListPanel *list, int rows)
{
    if (list->ObjectList()->ListCount() != rows)
        return false;
    for (int row = 0; row < rows; ++row) {
        const ZoneListRowDataPtr record = list->RowRecord(row);
        if (!record || record->dirtyDirectory || record->dirtyConfig || record->loading)
            return false;
    }
    return true;
}

// "+" on the Zones page, the name typed, Create pressed.
void TypeNewZone(QWidget *window, ZoneListPanel *list, const QString &name)
{
    QTest::mouseClick(list->NewButton(), Qt::LeftButton, {}, QPoint(8, 8));
    NewCueStackWindow *sheet = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        for (auto *d : window->findChildren<NewCueStackWindow *>())
            if (d->isVisible())
                sheet = d;
        return sheet != nullptr;
    }));
    QTest::keyClicks(sheet->NameField(), name);
    QTest::mouseClick(sheet->CreateButton(), Qt::LeftButton);
}

// A new zone is its folder, then its record in it, then LOAD ZONES. Either step refused, cut or
// unanswered is told once, by its own sentence, and nothing after it is written or reloaded.
enum class ZoneStep { Folder, Record };

class ZoneCreationFaultsTest : public testing::TestWithParam<std::tuple<ZoneStep, Fault>>, protected StoreFaults {
protected:
    void SetUp() override { Begin(); }
    void TearDown() override { End(); }
    const StorePage &page() const override { return ZonesPage(); }
    static bool Settled(ZoneListPanel *list, int rows) { return ZoneListSettled(list, rows); }
    void NewZone(ZoneListPanel *list, const QString &name) { TypeNewZone(window, list, name); }
    QList<FakeDevice::Request> Since(qsizetype from) const { return fake.requests.mid(from); }
};

TEST_P(ZoneCreationFaultsTest, AFailedStepIsToldOnceAndNothingAfterItIsWritten)
{
    const auto [step, fault] = GetParam();
    ScriptedUi &ui = ScriptedUi::Instance();
    auto *list = qobject_cast<ZoneListPanel *>(OpenPage());
    ASSERT_TRUE(list);
    ASSERT_TRUE(waitUntil([&] { return Settled(list, 1) && Quiet(); }, 15000));
    const qsizetype messagesBefore = ui.messages.size();
    const qsizetype requestsBefore = fake.requests.size();

    const QByteArray folder = "/sdcard/shows/Demo/presets/Wash/";
    if (step == ZoneStep::Folder)
        fake.ScriptFile("MKCOL", folder, FaultReply(fault));
    else
        fake.ScriptPut(folder + "0.zone", FaultReply(fault));
    // Short for the unanswered step alone, so that it ends; the outcome is the same if it ends before
    // the device has it. The folder made before an unanswered record keeps a time it cannot run out
    // of: the record's request is made only once the folder's has reached the device.
    QMetaObject::Connection shorten;
    if (fault == Fault::NoAnswer && step == ZoneStep::Folder) {
        device->SetWebDAVTimeoutOfNewRequests(500);
    } else if (fault == Fault::NoAnswer) {
        shorten = QObject::connect(&fake, &FakeDevice::RequestReceived, &fake, [&] {
            const FakeDevice::Request &last = fake.requests.last();
            if (last.method == "MKCOL" && last.target == folder)
                device->SetWebDAVTimeoutOfNewRequests(500);
        });
    }
    NewZone(list, QStringLiteral("Wash"));
    ASSERT_TRUE(waitUntil([&] { return ui.messages.size() > messagesBefore; }, 15000));
    ASSERT_TRUE(waitUntil([&] { return Quiet(); }, 15000));
    QObject::disconnect(shorten);
    device->SetWebDAVTimeoutOfNewRequests(30000);
    ASSERT_TRUE(Marked());

    // A record left unanswered is read back, and found not there.
    const qsizetype told = step == ZoneStep::Record && LeavesItUnknown(fault) ? 2 : 1;
    ASSERT_TRUE(waitUntil([&] { return ui.messages.size() >= messagesBefore + told; }, 15000))
        << ui.LastMessage().toStdString();
    const QString record = QStringLiteral("The record of the zone \"Wash\" could not be stored.");
    if (step == ZoneStep::Folder) {
        ExpectToldOnce(messagesBefore, "The zone \"Wash\" could not be created.", Explanation(fault));
        EXPECT_FALSE(server.Exists("shows/Demo/presets/Wash"));
    } else {
        if (told == 2) {
            ExpectToldThenReadBack(messagesBefore, Told(record, fault), Explanation(fault),
                                   NotStoredAfterAll(record, false));
        } else {
            ExpectToldOnce(messagesBefore, Told(record, fault), Explanation(fault));
        }
        EXPECT_TRUE(server.Exists("shows/Demo/presets/Wash")) << "the folder went before the record";
        EXPECT_FALSE(server.Exists("shows/Demo/presets/Wash/0.zone"));
    }
    for (const FakeDevice::Request &request : Since(requestsBefore)) {
        EXPECT_FALSE(request.target.startsWith("/exe.cgi")) << request.target.constData();
        if (step == ZoneStep::Folder) {
            EXPECT_NE(request.method, "PUT") << request.target.constData();
        }
    }
    EXPECT_EQ(list->GetRowForZoneName(QStringLiteral("Wash")), -1);

    // Made again once the card takes it: the record is a zone on playback 1 with no channels.
    fake.UnscriptPuts();
    const qsizetype again = fake.requests.size();
    NewZone(list, QStringLiteral("Wash"));
    ASSERT_TRUE(waitUntil([&] { return fake.Targets().mid(again).contains("/exe.cgi?usr=-1&cmd=LOAD+ZONES"); }, 15000))
        << ui.LastMessage().toStdString();
    ASSERT_TRUE(waitUntil([&] { return Settled(list, 2) && Quiet(); }, 15000));
    EXPECT_EQ(server.ReadFile("shows/Demo/presets/Wash/0.zone"), "Z1" + QByteArray(2082, '\0'));
    EXPECT_EQ(ui.messages.size(), messagesBefore + told) << ui.LastMessage().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Steps, ZoneCreationFaultsTest,
                         testing::Combine(testing::Values(ZoneStep::Folder, ZoneStep::Record),
                                          testing::Values(Fault::Forbidden, Fault::Conflict, Fault::ServerError,
                                                          Fault::CutWhileSending, Fault::CutWhileAnswering,
                                                          Fault::CutShortOfItsLength,
                                                          Fault::NoAnswer)),
                         [](const testing::TestParamInfo<std::tuple<ZoneStep, Fault>> &info) {
                             return std::string(std::get<0>(info.param) == ZoneStep::Folder ? "Folder_" : "Record_") +
                                    FaultName(std::get<1>(info.param));
                         });

// ---------------------------------------------------------------- the administration windows

// A settings window of a device added by address. What it sends is one set.cgi request, not a store:
// refused, cut or unanswered, it is told once, the window stays open with what the user typed, and
// nothing else is sent; the next OK that the device takes closes it.
struct AdminWindow {
    std::string name;
    // The read the window makes as it opens, and the device's answer; empty when it reads nothing.
    QByteArray read;
    QByteArray readReply;
    std::function<QDialog *(const std::shared_ptr<Brevant> &device)> open;
    // What it read is shown.
    std::function<bool(QDialog *window)> ready;
    // The user's changes, and whether the window still shows them.
    std::function<void(QDialog *window)> type;
    std::function<bool(QDialog *window)> typed;
    std::function<bool(QDialog *window)> sending;
    std::function<SuperPushButton *(QDialog *window)> ok;
    QString failure;
    // What the user is told instead when the settings went and no whole answer came.
    QString unsure;
    // Whether a request sent is the settings with the user's changes in them.
    std::function<bool(const QByteArray &target)> carries;
};

const std::vector<AdminWindow> &AdminWindows()
{
    static const std::vector<AdminWindow> windows = [] {
        std::vector<AdminWindow> all;
        AdminWindow network;
        network.name = "NetworkSettings";
        network.open = [](const std::shared_ptr<Brevant> &device) -> QDialog * {
            return new NetworkSettingsWindow(device);
        };
        network.ready = [](QDialog *) { return true; };
        network.type = [](QDialog *window) {
            auto *w = static_cast<NetworkSettingsWindow *>(window);
            Retype(w->DeviceNameField(), QStringLiteral("Front of House"));
            Retype(w->IPFieldA(), QStringLiteral("192.168.1.77"));
        };
        network.typed = [](QDialog *window) {
            auto *w = static_cast<NetworkSettingsWindow *>(window);
            return w->DeviceNameField()->Text() == QStringLiteral("Front of House") &&
                   w->IPFieldA()->Text() == QStringLiteral("192.168.1.77");
        };
        network.sending = [](QDialog *window) { return static_cast<NetworkSettingsWindow *>(window)->Sending(); };
        network.ok = [](QDialog *window) { return static_cast<NetworkSettingsWindow *>(window)->OKButton(); };
        network.failure = QStringLiteral("The network settings could not be set on \"Stage\".");
        network.unsure =
            QStringLiteral("The network settings may or may not have been set: no answer came from \"Stage\".");
        network.carries = [](const QByteArray &target) {
            return target == "/set.cgi?dst=net&name=Front+of+House&interfaces=1&gateway=192.168.1.1"
                             "&ipA=192.168.1.77&subA=255.255.255.0&dhcpA=0&ipB=0.0.0.0&subB=0.0.0.0&dhcpB=0";
        };
        all.push_back(network);

        AdminWindow time;
        time.name = "TimeSettings";
        time.read = "/get.cgi?req=ti";
        time.readReply = "|Asia/Tokyo";
        time.open = [](const std::shared_ptr<Brevant> &device) -> QDialog * {
            return new TimeSettingsWindow(device, nullptr, DiscoveryEndpoint());
        };
        // Set by hand, in the device's zone.
        time.ready = [](QDialog *window) {
            auto *w = static_cast<TimeSettingsWindow *>(window);
            return w->GetTimezone() == QStringLiteral("Asia/Tokyo") && w->SetTimePopup()->itemIndex() == 1;
        };
        time.type = [](QDialog *window) { static_cast<TimeSettingsWindow *>(window)->SetTimezone("Europe/Paris"); };
        time.typed = [](QDialog *window) {
            auto *w = static_cast<TimeSettingsWindow *>(window);
            return w->GetTimezone() == QStringLiteral("Europe/Paris") && w->SetTimePopup()->itemIndex() == 1;
        };
        time.sending = [](QDialog *window) { return static_cast<TimeSettingsWindow *>(window)->Sending(); };
        time.ok = [](QDialog *window) { return static_cast<TimeSettingsWindow *>(window)->OKButton(); };
        time.failure = QStringLiteral("The time settings could not be set on \"Stage\".");
        time.unsure = QStringLiteral("The time settings may or may not have been set: no answer came from \"Stage\".");
        // The date and time follow the clock; the zone is the user's.
        time.carries = [](const QByteArray &target) {
            return target.startsWith("/set.cgi?") && target.endsWith("&timezone=Europe%2FParis");
        };
        all.push_back(time);
        return all;
    }();
    return windows;
}

class AdminStoreFaultsTest : public testing::TestWithParam<std::tuple<size_t, Fault>> {
protected:
    void SetUp() override
    {
        ScriptedUi::Instance().Reset();
        TimeSettingsWindow::SetTimeZoneListForTesting(QStringLiteral("Asia/Tokyo\nEurope/Paris\n"));
    }
    void TearDown() override
    {
        ScriptedUi::Instance().CloseWindows([this] { delete shown.data(); });
        TimeSettingsWindow::SetTimeZoneListForTesting(std::nullopt);
        ScriptedUi::Instance().Reset();
    }
    const AdminWindow &Window() const { return AdminWindows()[std::get<0>(GetParam())]; }

    // A controller with one LAN, added by address at the fake device.
    std::shared_ptr<Brevant> Stage() const
    {
        std::shared_ptr<Brevant> device = AdminTesting::AdminRackOn(fake);
        AdminTesting::MakeStageWithOneLAN(*device);
        // Only the case that wants a time-out meets one: a request answered late on a busy machine
        // is no failure of its own.
        device->SetHTTPTimeout(30000);
        return device;
    }

    FakeDevice fake;
    std::shared_ptr<Brevant> device;
    QPointer<QDialog> shown;
};

TEST_P(AdminStoreFaultsTest, AFailedSettingsRequestIsToldOnceAndTheWindowKeepsWhatWasTyped)
{
    const Fault fault = std::get<1>(GetParam());
    ScriptedUi &ui = ScriptedUi::Instance();
    ASSERT_TRUE(fake.Start());
    if (!Window().read.isEmpty())
        fake.Script(Window().read, Window().readReply);
    device = Stage();
    shown = Window().open(device);
    shown->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(shown));
    ASSERT_TRUE(waitUntil([&] { return Window().ready(shown) && device->BusyHTTPSockets() == 0; }));
    Window().type(shown);
    ASSERT_TRUE(Window().typed(shown));

    // The requests the program gives its network layer, each counted once it has ended: that layer
    // may send one again on a broken connection, and a copy can reach the device after the failure
    // is told, so what the wire carries cannot say how often the program asked.
    const auto asked = std::make_shared<int>(0);
    for (QNetworkAccessManager *network : device->findChildren<QNetworkAccessManager *>())
        QObject::connect(network, &QNetworkAccessManager::finished, network,
                         [asked, carries = Window().carries](QNetworkReply *reply) {
                             *asked += carries(reply->url().toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority));
                         });
    fake.Script("/set.cgi", FaultReply(fault));
    // Short, so that the unanswered request ends; nothing else is under way to be cut short by it.
    const int timeout = device->HTTPTimeoutMs();
    if (fault == Fault::NoAnswer)
        device->SetHTTPTimeout(2000); // still after the request has reached the device on a stalled thread
    const qsizetype before = fake.requests.size();
    Window().ok(shown)->click();
    EXPECT_TRUE(Window().sending(shown));
    EXPECT_FALSE(Window().ok(shown)->isEnabled()) << "one request at a time";
    ASSERT_TRUE(waitUntil([&] { return !ui.messages.isEmpty() && !Window().sending(shown); }, 15000));
    device->SetHTTPTimeout(timeout);
    ASSERT_TRUE(DeviceMarkerAnswered(*device, fake));

    ASSERT_EQ(ui.messages.size(), 1) << ui.LastMessage().toStdString();
    EXPECT_EQ(ui.messages.first().message, LeavesItUnknown(fault) ? Window().unsure : Window().failure);
    EXPECT_EQ(ui.messages.first().explanation, Explanation(fault));
    EXPECT_TRUE(shown->isVisible()) << "nothing was taken, so nothing closes";
    EXPECT_TRUE(Window().ok(shown)->isEnabled());
    EXPECT_TRUE(Window().typed(shown));
    // The settings went, asked for once and not again after the failure; the wire carried them (as
    // often as the network layer sent them) and the marker, nothing else.
    EXPECT_EQ(*asked, 1);
    ASSERT_GT(fake.requests.size(), before);
    EXPECT_TRUE(Window().carries(fake.requests[before].target)) << fake.requests[before].target.constData();
    for (qsizetype i = before; i < fake.requests.size(); ++i)
        EXPECT_TRUE(Window().carries(fake.requests[i].target) ||
                    fake.requests[i].target.startsWith("/set.cgi?dst=keep-alive"))
            << fake.requests[i].target.constData();

    // Sent again and taken: the window closes, and the failure stays told once.
    fake.Script("/set.cgi", QByteArray("OK"));
    const qsizetype again = fake.requests.size();
    Window().ok(shown)->click();
    ASSERT_TRUE(waitUntil([&] { return !shown->isVisible(); }, 15000));
    EXPECT_EQ(shown->result(), int(QDialog::Accepted));
    EXPECT_EQ(ui.messages.size(), 1) << ui.LastMessage().toStdString();
    EXPECT_EQ(*asked, 2) << "asked for once more";
    ASSERT_GT(fake.requests.size(), again);
    EXPECT_TRUE(Window().carries(fake.requests[again].target)) << fake.requests[again].target.constData();
}

INSTANTIATE_TEST_SUITE_P(Windows, AdminStoreFaultsTest,
                         testing::Combine(testing::Range(size_t(0), AdminWindows().size()),
                                          testing::Values(Fault::Forbidden, Fault::Conflict, Fault::ServerError,
                                                          Fault::CutWhileAnswering, Fault::CutShortOfItsLength,
                                                          Fault::NoAnswer)),
                         [](const testing::TestParamInfo<std::tuple<size_t, Fault>> &info) {
                             return AdminWindows()[std::get<0>(info.param)].name + "_" +
                                    FaultName(std::get<1>(info.param));
                         });

// ---------------------------------------------------------------- a declined renumbering

struct DeclinedCase {
    std::string page;
    int64_t from;
    int64_t onto;
    QString file; // the records' files in the show: "macros/%1.macro"
    std::function<SuperTextField *(QWidget *)> numberField;
};

const std::vector<DeclinedCase> &DeclinedCases()
{
    static const std::vector<DeclinedCase> cases = {
        {"Macros", 1, 2, "macros/%1.macro",
         [](QWidget *page) { return qobject_cast<MacrosEditorPanel *>(page)->propertiesPanel->NumberField; }},
        {"Groups", 2, 10, "groups/%1.group",
         [](QWidget *page) { return qobject_cast<GroupsEditorPanel *>(page)->propertiesPanel->NumberField; }},
        {"Timers", 5, 40, "timers/%1.timer",
         [](QWidget *page) { return qobject_cast<TimersEditorPanel *>(page)->panelHeader->NumberField; }},
    };
    return cases;
}

class DeclinedRenumberTest : public testing::TestWithParam<size_t>, protected StoreFaults {
protected:
    void SetUp() override { Begin(); }
    void TearDown() override { End(); }
    const DeclinedCase &Case() const { return DeclinedCases()[GetParam()]; }
    const StorePage &page() const override
    {
        for (const StorePage &p : AllPages())
            if (p.name == Case().page)
                return p;
        return AllPages().front();
    }
    QByteArray Card(int64_t number) const { return server.ReadFile("shows/Demo/" + Case().file.arg(number)); }
};

// Only the number changed, onto a record that is there, and the overwrite declined: nothing to store.
TEST_P(DeclinedRenumberTest, OnlyTheNumberChangedAndTheOverwriteDeclinedStoresNothing)
{
    ScriptedUi &ui = ScriptedUi::Instance();
    auto *shown = qobject_cast<NumberedRecordPage *>(OpenPage());
    ASSERT_TRUE(shown);
    QVResourceListBox *list = shown->ObjectList;
    const auto row = [&](int64_t number) { return list->RowWithID(number, {}, 0); };
    ASSERT_TRUE(waitUntil([&] { return row(Case().onto) >= 0 && row(Case().from) >= 0 && Quiet() && !shown->LoadIndicator->isVisible(); }, 15000));
    ClickListRow(list, row(Case().from), list->ColumnCount() - 2);
    SuperTextField *number = Case().numberField(shown);
    ASSERT_TRUE(waitUntil([&] {
        return list->selectedRow() == row(Case().from) && number->isEnabled() &&
               number->Text() == QString::number(Case().from) && list->rowData(row(Case().from))->res->valid;
    }));
    ASSERT_TRUE(waitUntil([&] { return Quiet(); }, 15000));
    Retype(number, QString::number(Case().onto));
    ASSERT_TRUE(shown->touched());
    const QByteArray from = Card(Case().from), onto = Card(Case().onto);
    const qsizetype requests = fake.requests.size();

    ui.messageAnswers.enqueue(platform::MessageAnswer::Cancel);
    QTest::mouseClick(shown->ApplyButton, Qt::LeftButton);
    EXPECT_TRUE(ui.LastMessage().contains("overwrite")) << ui.LastMessage().toStdString();
    EXPECT_EQ(number->Text(), QString::number(Case().from));
    EXPECT_FALSE(shown->touched());
    EXPECT_FALSE(shown->ApplyButton->isEnabled());
    ASSERT_TRUE(waitUntil([&] { return Quiet(); }, 15000));
    ASSERT_TRUE(Marked());
    for (qsizetype i = requests; i < fake.requests.size(); ++i) {
        EXPECT_FALSE(IsWrite(fake.requests[i].method)) << fake.requests[i].target.constData();
        EXPECT_FALSE(fake.requests[i].target.startsWith("/exe.cgi")) << fake.requests[i].target.constData();
    }
    EXPECT_EQ(Card(Case().from), from);
    EXPECT_EQ(Card(Case().onto), onto);
    const QVResourceListRowDataPtr kept = list->rowData(row(Case().from));
    ASSERT_TRUE(kept) << "the record is listed under its own number still";
    EXPECT_FALSE(kept->unstored);
}

INSTANTIATE_TEST_SUITE_P(Pages, DeclinedRenumberTest, testing::Range(size_t(0), DeclinedCases().size()),
                         [](const testing::TestParamInfo<size_t> &info) { return DeclinedCases()[info.param].page; });

// ---------------------------------------------------------------- a number taken behind the list's back

struct UnlistedTargetCase {
    DeclinedCase renumber; // onto: a number the list does not show
    QString failure;       // what the user is told of the store under that number
};

const std::vector<UnlistedTargetCase> &UnlistedTargetCases()
{
    static const std::vector<UnlistedTargetCase> cases = {
        {{"Macros", 1, 7, "macros/%1.macro",
          [](QWidget *page) { return qobject_cast<MacrosEditorPanel *>(page)->propertiesPanel->NumberField; }},
         "Macro 7 could not be stored."},
        {{"Groups", 2, 7, "groups/%1.group",
          [](QWidget *page) { return qobject_cast<GroupsEditorPanel *>(page)->propertiesPanel->NumberField; }},
         "Group 7 could not be stored."},
        {{"Timers", 5, 7, "timers/%1.timer",
          [](QWidget *page) { return qobject_cast<TimersEditorPanel *>(page)->panelHeader->NumberField; }},
         "Timer 7 could not be stored."},
        {{"GlobalRules", 1, 7, "rules/%1.rule",
          [](QWidget *page) { return qobject_cast<RulesEditorPanel *>(page)->propertiesPanel->NumberField; }},
         "Rule 7 could not be stored."},
        {{"DMXTriggers", 1, 7, "dmxtriggers/%1.dmxtrig",
          [](QWidget *page) { return qobject_cast<DMXTriggersEditorPanel *>(page)->propertiesPanel->NumberField; }},
         "DMX Trigger 7 could not be stored."},
    };
    return cases;
}

// The shared show on the fake device's card, or in a project folder, its window open on the page.
class EitherTransport : protected StoreFaults {
protected:
    virtual bool Offline() const = 0;

    QWidget *OpenEither() { return Offline() ? OpenProjectPage() : OpenPage(); }
    QWidget *OpenProjectPage()
    {
        QString error;
        EXPECT_TRUE(TestShow::Write(project.dir.path(), &error)) << error.toStdString();
        window = EditorWindowTesting::OpenWindow(project.device, project.ShowPath());
        if (!waitUntil([&] { return EditorWindowTesting::Item(window, page().item, page().section) != nullptr; }, 60000))
            return nullptr;
        window->SelectItemByName(page().item, page().section);
        return CurrentPage(window);
    }
    // A file of the show, by its path in the show's folder; empty when there is none.
    QByteArray ReadShowFile(const QString &path) const
    {
        if (!Offline())
            return server.ReadFile("shows/Demo/" + path);
        QFile file(project.dir.filePath(path));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Another client writes a file of the show.
    void WriteShowFile(const QString &path, const QByteArray &bytes)
    {
        if (Offline())
            project.Write(path, bytes);
        else
            server.WriteFile("shows/Demo/" + path, bytes);
    }
    bool Settled() const { return Offline() ? OfflineProject::PendingRepliesOfAll() == 0 : Quiet(); }
    // Nothing under way, nor anything a finished request was still to set off.
    void Settle()
    {
        ASSERT_TRUE(waitUntil([&] { return Settled(); }, 15000));
        if (!Offline()) {
            ASSERT_TRUE(Marked());
        }
    }

    EditorWindowTesting::Project project;
};

// A renumbering onto a number whose file another client wrote after the list was read: the user was
// never asked, so that file stays whole, the old one too, on a controller's card and in a project.
class UnlistedTargetTest : public testing::TestWithParam<std::tuple<size_t, bool>>, protected EitherTransport {
protected:
    void SetUp() override { Begin(); }
    void TearDown() override { End(); }
    const UnlistedTargetCase &Case() const { return UnlistedTargetCases()[std::get<0>(GetParam())]; }
    bool Offline() const override { return std::get<1>(GetParam()); }
    const StorePage &page() const override
    {
        for (const StorePage &p : AllPages())
            if (p.name == Case().renumber.page)
                return p;
        return AllPages().front();
    }

    QString File(int64_t number) const { return Case().renumber.file.arg(number); }
    QByteArray Read(int64_t number) const { return ReadShowFile(File(number)); }
    void WriteBehindTheList(int64_t number, const QByteArray &bytes) { WriteShowFile(File(number), bytes); }
    // The page, once its list shows the record to renumber and nothing is under way; null if it never does.
    NumberedRecordPage *ListedPage()
    {
        auto *shown = qobject_cast<NumberedRecordPage *>(OpenEither());
        const auto listed = [&] {
            return shown->ObjectList->RowWithID(Case().renumber.from, {}, 0) >= 0 && Settled() &&
                   !shown->LoadIndicator->isVisible();
        };
        return shown && waitUntil(listed, 15000) ? shown : nullptr;
    }
};

TEST_P(UnlistedTargetTest, TheFileUnderTheNewNumberIsKeptAndTheRefusalTold)
{
    ScriptedUi &ui = ScriptedUi::Instance();
    const DeclinedCase &c = Case().renumber;
    NumberedRecordPage *shown = ListedPage();
    ASSERT_TRUE(shown);
    QVResourceListBox *list = shown->ObjectList;
    const auto row = [&](int64_t number) { return list->RowWithID(number, {}, 0); };
    ASSERT_LT(row(c.onto), 0);
    ClickListRow(list, row(c.from), list->ColumnCount() - 2);
    SuperTextField *number = c.numberField(shown);
    ASSERT_TRUE(waitUntil([&] {
        return list->selectedRow() == row(c.from) && number->isEnabled() && number->Text() == QString::number(c.from) &&
               list->rowData(row(c.from))->res->valid && Settled();
    }, 15000));
    const QByteArray theirs("written by another client");
    WriteBehindTheList(c.onto, theirs);
    const QByteArray old = Read(c.from);
    ASSERT_FALSE(old.isEmpty());
    Retype(number, QString::number(c.onto));
    ASSERT_TRUE(shown->touched());
    const qsizetype messagesBefore = ui.messages.size();
    const qsizetype requests = fake.requests.size();

    QTest::mouseClick(shown->ApplyButton, Qt::LeftButton);
    // Told, or (what must not be) their file written over.
    ASSERT_TRUE(waitUntil([&] { return ui.messages.size() > messagesBefore || Read(c.onto) != theirs; }, 15000));
    ASSERT_TRUE(waitUntil([&] { return Settled(); }, 15000));
    if (!Offline()) {
        ASSERT_TRUE(Marked());
    }

    // The device is asked for the file before anything goes, and what it finds there refuses the store.
    ExpectToldOnce(messagesBefore, Case().failure, DeviceErrorText(DeviceCodes::NumberTaken));
    EXPECT_EQ(Read(c.onto), theirs);
    EXPECT_EQ(Read(c.from), old);
    for (qsizetype i = requests; i < fake.requests.size(); ++i)
        EXPECT_NE(fake.requests[i].method, QByteArray("DELETE")) << fake.requests[i].target.constData();
    // The typed number stays pending, as after any store that did not go through.
    EXPECT_EQ(number->Text(), QString::number(c.onto));
    EXPECT_TRUE(shown->touched());
    EXPECT_TRUE(shown->ApplyButton->isEnabled());
    ASSERT_GE(row(c.from), 0);
    const QVResourceListRowDataPtr record = list->rowData(row(c.from));
    ASSERT_TRUE(record->res);
    EXPECT_EQ(record->res->resID, c.from);
    EXPECT_EQ(record->res->newResID, c.onto);
    EXPECT_TRUE(record->unstored);
}

// A new record and a duplicate given a number whose file another client wrote after the list was
// read: nobody was asked about that number, so its file stays whole and the refusal is told.
TEST_P(UnlistedTargetTest, ANewRecordOrADuplicateKeepsTheFileUnderItsNumber)
{
    ScriptedUi &ui = ScriptedUi::Instance();
    const DeclinedCase &c = Case().renumber;
    NumberedRecordPage *shown = ListedPage();
    ASSERT_TRUE(shown);
    QVResourceListBox *list = shown->ObjectList;
    const auto row = [&](int64_t number) { return list->RowWithID(number, {}, 0); };
    ASSERT_LT(row(c.onto), 0);
    const QByteArray theirs("written by another client");
    WriteBehindTheList(c.onto, theirs);
    // A card that replaces what it is sent: only the look for the file before the store keeps theirs.
    fake.ignoresKeepGuards = true;
    const auto settle = [&] { Settle(); };

    // Duplicate, from the settings button's menu, onto that number.
    ClickListRow(list, row(c.from), list->ColumnCount() - 2);
    ASSERT_TRUE(waitUntil([&] {
        return list->selectedRow() == row(c.from) && list->rowData(row(c.from))->res->valid && Settled();
    }, 15000));
    qsizetype messagesBefore = ui.messages.size();
    ui.popupAnswers.enqueue(0);
    QTest::mousePress(shown->SettingsButton, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(shown->SettingsButton, Qt::LeftButton, {}, QPoint(5, 5));
    DuplicateWindow *dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        for (QWidget *widget : QApplication::allWidgets())
            if (auto *found = qobject_cast<DuplicateWindow *>(widget); found && found->isVisible())
                dialog = found;
        return dialog != nullptr;
    }));
    dialog->NumberField->selectAll();
    QTest::keyClicks(dialog->NumberField, QString::number(c.onto));
    QTest::mouseClick(dialog->DuplicateButton, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return ui.messages.size() > messagesBefore || Read(c.onto) != theirs; }, 15000));
    settle();
    ExpectToldOnce(messagesBefore, Case().failure, DeviceErrorText(DeviceCodes::NumberTaken));
    EXPECT_EQ(Read(c.onto), theirs);
    // Listed again, the list shows their file.
    EXPECT_TRUE(waitUntil([&] { return row(c.onto) >= 0 && Settled(); }, 15000));

    // A new record, given another number whose file another client wrote meanwhile, and applied:
    // refused too, and still pending.
    const int64_t later = c.onto + 10;
    ASSERT_LT(row(later), 0);
    WriteBehindTheList(later, theirs);
    const QString laterFailure =
        QString(Case().failure).replace(QString::number(c.onto), QString::number(later));
    messagesBefore = ui.messages.size();
    QTest::mouseClick(shown->NewButton, Qt::LeftButton, {}, QPoint(8, 8));
    SuperTextField *number = c.numberField(shown);
    ASSERT_TRUE(waitUntil([&] { return number->isEnabled() && shown->touched(); }));
    Retype(number, QString::number(later));
    QTest::mouseClick(shown->ApplyButton, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return ui.messages.size() > messagesBefore || Read(later) != theirs; }, 15000));
    settle();
    ExpectToldOnce(messagesBefore, laterFailure, DeviceErrorText(DeviceCodes::NumberTaken));
    EXPECT_EQ(Read(later), theirs);
    EXPECT_EQ(number->Text(), QString::number(later));
    EXPECT_TRUE(shown->touched());
    EXPECT_TRUE(shown->ApplyButton->isEnabled());
    // Nothing was sent to be stored under either number.
    for (const FakeDevice::Request &request : fake.requests)
        EXPECT_FALSE(request.method == "PUT" && (request.target.endsWith(File(c.onto).toUtf8()) ||
                                                 request.target.endsWith(File(later).toUtf8())))
            << Sent().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Pages, UnlistedTargetTest,
                         testing::Combine(testing::Range(size_t(0), UnlistedTargetCases().size()), testing::Bool()),
                         [](const testing::TestParamInfo<std::tuple<size_t, bool>> &info) {
                             return UnlistedTargetCases()[std::get<0>(info.param)].renumber.page +
                                    (std::get<1>(info.param) ? "_Offline" : "_Controller");
                         });

// ---------------------------------------------------------------- a new record's number taken meanwhile

// A page that makes new records with "+", and where they go.
struct NewRecordCase {
    std::string name;
    QString item, section;
    // The file of the record "+" makes first, by the number the listing leaves free.
    QString file;
    QString failure;
    std::function<QVResourceListBox *(QWidget *page)> list;
    // The rows the listing shows.
    int rows;
    std::function<SuperSpriteButton *(QWidget *page)> plus;
    std::function<SuperPushButton *(QWidget *page)> save;
};

template <class Page>
NewRecordCase NumberedNew(const std::string &name, const QString &item, const QString &section, const QString &file,
                          const QString &failure, int rows)
{
    return {name,
            item,
            section,
            file,
            failure,
            [](QWidget *page) { return qobject_cast<Page *>(page)->ObjectList; },
            rows,
            [](QWidget *page) { return qobject_cast<Page *>(page)->NewButton; },
            [](QWidget *page) { return qobject_cast<Page *>(page)->ApplyButton; }};
}

NewRecordCase CueListNew(const std::string &name, const QString &item, const QString &section, const QString &file,
                         const QString &failure, int rows)
{
    return {name,
            item,
            section,
            file,
            failure,
            [](QWidget *page) { return qobject_cast<CuesEditorPanel *>(page)->ObjectList(); },
            rows,
            [](QWidget *page) { return qobject_cast<CuesEditorPanel *>(page)->NewButton(); },
            [](QWidget *page) { return qobject_cast<CuesEditorPanel *>(page)->ApplyButton(); }};
}

const std::vector<NewRecordCase> &NewRecordCases()
{
    static const std::vector<NewRecordCase> cases = {
        NumberedNew<MacrosEditorPanel>("Macros", "Macros", "RESOURCES", "macros/3.macro", "Macro 3 could not be stored.", 2),
        NumberedNew<GroupsEditorPanel>("Groups", "Groups", "RESOURCES", "groups/101.group",
                                       "Group 101 could not be stored.", 3),
        NumberedNew<TimersEditorPanel>("Timers", "Timers", "TRIGGERS", "timers/301.timer",
                                       "Timer 301 could not be stored.", 3),
        NumberedNew<TimecodeEditorPanel>("Timecode", "Timecode", "TRIGGERS", "timecode/01023046.tcevent",
                                         "Timecode Event 01:02:30:46 could not be stored.", 1),
        NumberedNew<RulesEditorPanel>("GlobalRules", "Global Rules", "TRIGGERS", "rules/2.rule",
                                      "Rule 2 could not be stored.", 1),
        NumberedNew<DMXTriggersEditorPanel>("DMXTriggers", "DMX", "TRIGGERS", "dmxtriggers/2.dmxtrig",
                                            "DMX Trigger 2 could not be stored.", 1),
        CueListNew("Cues", QString::fromLatin1(TestShow::kMainStack), "Cues", "cues/Main/3.00.cue",
                   "Cue 3 could not be stored.", 2),
        CueListNew("Presets", QString::fromLatin1(TestShow::kZone), "Presets", "presets/Stage/1.preset",
                   "Preset 1 could not be stored.", 0),
    };
    return cases;
}

// "+" proposes the number after the listing's highest; a file another client stored under it since
// is found before anything is stored, on a card that would replace it and in a project folder.
class NewRecordNumberTest : public testing::TestWithParam<std::tuple<size_t, bool>>, protected EitherTransport {
protected:
    void SetUp() override
    {
        Begin();
        where.name = Case().name;
        where.item = Case().item;
        where.section = Case().section;
    }
    void TearDown() override { End(); }
    const NewRecordCase &Case() const { return NewRecordCases()[std::get<0>(GetParam())]; }
    bool Offline() const override { return std::get<1>(GetParam()); }
    const StorePage &page() const override { return where; }
    // The page with its list read and nothing under way; null if it never gets there.
    QWidget *ListedPage()
    {
        QWidget *shown = OpenEither();
        if (!shown)
            return nullptr;
        QVResourceListBox *list = Case().list(shown);
        const auto listed = [&] {
            if (list->ListCount() != Case().rows || !Settled())
                return false;
            for (int row = 0; row < list->ListCount(); ++row)
                if (list->rowData(row)->dirty || list->rowData(row)->loading)
                    return false;
            return true;
        };
        return waitUntil(listed, 15000) ? shown : nullptr;
    }
    // The PUTs of the new record's file so far, with their If-None-Match headers.
    QList<QByteArray> StoresOfTheFile() const
    {
        QList<QByteArray> stores;
        for (const FakeDevice::Request &request : fake.requests)
            if (request.method == "PUT" && Plain(request.target) == "/sdcard/shows/Demo/" + Case().file.toUtf8())
                stores << request.headers.value("if-none-match");
        return stores;
    }

    StorePage where;
};

TEST_P(NewRecordNumberTest, AFileAnotherClientStoredUnderTheNumberIsKeptAndTheRecordStaysNew)
{
    ScriptedUi &ui = ScriptedUi::Instance();
    QWidget *shown = ListedPage();
    ASSERT_TRUE(shown);
    ASSERT_TRUE(ReadShowFile(Case().file).isEmpty());
    const QByteArray theirs("written by another client");
    WriteShowFile(Case().file, theirs);
    // A card that replaces what it is sent: only the look for the file before the store keeps theirs.
    fake.ignoresKeepGuards = true;
    const qsizetype messagesBefore = ui.messages.size();

    QTest::mouseClick(Case().plus(shown), Qt::LeftButton, {}, QPoint(8, 8));
    SuperPushButton *save = Case().save(shown);
    ASSERT_TRUE(waitUntil([&] { return save->isEnabled() && save->text() == "Save"; }));
    QTest::mouseClick(save, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return ui.messages.size() > messagesBefore || ReadShowFile(Case().file) != theirs; }, 15000));
    Settle();

    ExpectToldOnce(messagesBefore, Case().failure, DeviceErrorText(DeviceCodes::NumberTaken));
    EXPECT_EQ(ReadShowFile(Case().file), theirs);
    EXPECT_TRUE(StoresOfTheFile().isEmpty()) << Sent().toStdString();
    // Still the new record, to be saved once it has a number of its own.
    EXPECT_TRUE(save->isEnabled());
    EXPECT_EQ(save->text(), "Save");
}

// Under a number nothing holds, the record is stored once the device has said so, guarded still
// against a file that comes before the store.
TEST_P(NewRecordNumberTest, UnderAFreeNumberTheRecordIsStoredWithItsGuard)
{
    ScriptedUi &ui = ScriptedUi::Instance();
    QWidget *shown = ListedPage();
    ASSERT_TRUE(shown);
    QTest::mouseClick(Case().plus(shown), Qt::LeftButton, {}, QPoint(8, 8));
    SuperPushButton *save = Case().save(shown);
    ASSERT_TRUE(waitUntil([&] { return save->isEnabled() && save->text() == "Save"; }));
    const qsizetype requestsBefore = fake.requests.size();
    QTest::mouseClick(save, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !ReadShowFile(Case().file).isEmpty() && !save->isEnabled(); }, 15000));
    Settle();
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.LastMessage().toStdString();
    EXPECT_EQ(save->text(), "Apply");
    if (Offline())
        return;
    QList<QByteArray> asked;
    const QByteArray target = "/sdcard/shows/Demo/" + Case().file.toUtf8();
    for (qsizetype i = requestsBefore; i < fake.requests.size(); ++i)
        if (Plain(fake.requests[i].target) == target && fake.requests[i].method != "PROPFIND")
            asked << fake.requests[i].method + " " + fake.requests[i].headers.value("if-none-match");
    ASSERT_GE(asked.size(), 2) << Sent().toStdString();
    EXPECT_EQ(asked.mid(0, 2), (QList<QByteArray>{"GET ", "PUT *"}));
}

INSTANTIATE_TEST_SUITE_P(Pages, NewRecordNumberTest,
                         testing::Combine(testing::Range(size_t(0), NewRecordCases().size()), testing::Bool()),
                         [](const testing::TestParamInfo<std::tuple<size_t, bool>> &info) {
                             return NewRecordCases()[std::get<0>(info.param)].name +
                                    (std::get<1>(info.param) ? "_Offline" : "_Controller");
                         });

// A zone another client made after the list was read, under the name the user gives a new one: its
// folder is there already, and its record stays as that client stored it, on a card that would
// replace it and in a project folder.
class ZoneRecordTakenTest : public testing::TestWithParam<bool>, protected EitherTransport {
protected:
    void SetUp() override { Begin(); }
    void TearDown() override { End(); }
    bool Offline() const override { return GetParam(); }
    const StorePage &page() const override { return ZonesPage(); }
};

TEST_P(ZoneRecordTakenTest, TheOtherClientsRecordIsKeptAndTheUserTold)
{
    ScriptedUi &ui = ScriptedUi::Instance();
    auto *list = qobject_cast<ZoneListPanel *>(OpenEither());
    ASSERT_TRUE(list);
    ASSERT_TRUE(waitUntil([&] { return ZoneListSettled(list, 1) && Settled(); }, 15000));
    // A zone record as another client stored it: not the blank one a new zone gets.
    const QByteArray theirs = "Z1" + QByteArray(2081, '\0') + '\x05';
    WriteShowFile("presets/Wash/0.zone", theirs);
    // Its folder came between the device's making it for this client and the record's store.
    fake.ScriptFile("MKCOL", "/sdcard/shows/Demo/presets/Wash/", FakeDevice::Reply("", 201));
    fake.ignoresKeepGuards = true;
    const qsizetype messagesBefore = ui.messages.size();
    const qsizetype requestsBefore = fake.requests.size();

    TypeNewZone(window, list, QStringLiteral("Wash"));
    ASSERT_TRUE(waitUntil([&] { return ui.messages.size() > messagesBefore; }, 15000));
    Settle();
    ExpectToldOnce(messagesBefore, "The record of the zone \"Wash\" could not be stored.",
                   DeviceErrorText(DeviceCodes::NumberTaken));
    EXPECT_EQ(ReadShowFile("presets/Wash/0.zone"), theirs);
    for (const FakeDevice::Request &request : fake.requests.mid(requestsBefore)) {
        EXPECT_NE(request.method, "PUT") << request.target.constData();
        EXPECT_FALSE(request.target.startsWith("/exe.cgi")) << request.target.constData();
    }
}

INSTANTIATE_TEST_SUITE_P(Transports, ZoneRecordTakenTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool> &info) {
                             return std::string(info.param ? "Offline" : "Controller");
                         });

// ---------------------------------------------------------------- closing the window

// Every page that stores, its edit left unapplied and the window closed with Ctrl+W: the edit is
// stored as Apply stores it, the window waits for the store and what follows it, and a store the card
// refuses is told once and leaves the choice to the user, the edit still pending if the window stays.
class ClosingWithAnEditTest : public testing::TestWithParam<int>, protected StoreFaults {
protected:
    void SetUp() override { Begin(); }
    void TearDown() override { End(); }
    const StorePage &page() const override { return AllPages()[size_t(GetParam())]; }

    // The page opened and edited, nothing of the show under way.
    QWidget *Edited()
    {
        QWidget *shown = OpenPage();
        if (!shown || !page().edit(shown, [this] { return Quiet(); }) || !waitUntil([&] { return Quiet(); }, 15000))
            return nullptr;
        return shown;
    }
    // Ctrl+W as the user presses it, in the field that has the keys.
    void PressCtrlW()
    {
        window->activateWindow();
        ASSERT_TRUE(waitUntil([&] { return QApplication::activeWindow() == window; }));
        QWidget *keys = QApplication::focusWidget();
        QTest::keyClick(keys && keys->window() == window ? keys : window, Qt::Key_W, Qt::ControlModifier);
    }
    // The file the page's store went to, under the card.
    QString StoredFile() const
    {
        const QList<FakeDevice::Request> from = FromFirstStore();
        if (from.isEmpty())
            return {};
        return QUrl::fromPercentEncoding(Plain(from.first().target).mid(int(qstrlen("/sdcard/"))));
    }
    static bool Closed() { return EditorWindowTesting::EditorWindows().isEmpty(); }
};

TEST_P(ClosingWithAnEditTest, CtrlWStoresTheUnappliedEditAndClosesOnceTheDeviceHasTakenItUp)
{
    ScriptedUi &ui = ScriptedUi::Instance();
    QWidget *shown = Edited();
    ASSERT_TRUE(shown);
    const qsizetype messagesBefore = ui.messages.size();

    PressCtrlW();
    ASSERT_TRUE(waitUntil([] { return Closed(); }, 15000)) << Sent().toStdString();

    const QString card = StoredFile();
    ASSERT_FALSE(card.isEmpty()) << "the edit reached the card: " << Sent().toStdString();
    EXPECT_EQ(server.ReadFile(card), page().stored()) << card.toStdString() << ", the stores sent:\n"
                                                      << StoresSent().toStdString();
    if (!page().oldFile.isEmpty()) {
        EXPECT_FALSE(server.Exists("shows/Demo/" + page().oldFile)) << "the old file went before the window";
    }
    // The device was told to take the file up before the window went: nothing of it was left behind.
    if (!page().reload.isEmpty()) {
        const QByteArray reload = "/exe.cgi?usr=-1&cmd=" + page().reload.toUtf8().replace(' ', '+');
        EXPECT_TRUE(fake.Targets().contains(reload)) << Sent().toStdString();
    }
    EXPECT_EQ(ui.messages.size(), messagesBefore) << ui.LastMessage().toStdString();
}

TEST_P(ClosingWithAnEditTest, ARefusedStoreIsToldOnceAndDontCloseKeepsTheWindowWithTheEdit)
{
    ScriptedUi &ui = ScriptedUi::Instance();
    QWidget *shown = Edited();
    ASSERT_TRUE(shown);
    const qsizetype messagesBefore = ui.messages.size();
    ScriptStores(FaultReply(Fault::ServerError));

    PressCtrlW();
    ASSERT_TRUE(waitUntil([&] { return !window || (window->closingSheet() && window->closingSheet()->asking()); },
                          15000))
        << Sent().toStdString();
    ASSERT_TRUE(window) << "the window closed without asking: " << Sent().toStdString();
    ExpectToldOnce(messagesBefore, page().failure, Explanation(Fault::ServerError));
    ClosingSheet *sheet = window->closingSheet();
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(sheet->MessageLabel()->text(), "Close \"Demo\" without the changes that could not be stored?");
    // As the sheet names it: as the failure does, without the show's name, which the sheet names already.
    const QString named = StoreNamed(page().failure).remove(QStringLiteral(" of \"Demo\""));
    EXPECT_EQ(sheet->ExplanationLabel()->text(), named + " could not be stored. They are lost when the window closes. "
                                                         "Don't Close keeps it open, with the changes still to apply.");
    EXPECT_EQ(sheet->CloseButton()->text(), "Close Anyway");
    EXPECT_EQ(sheet->KeepButton()->text(), "Don't Close");

    QTest::mouseClick(sheet->KeepButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return window && !window->isClosing() && !window->closingSheet(); }));
    ASSERT_TRUE(Marked());
    EXPECT_FALSE(Closed());
    EXPECT_TRUE(page().pending(shown));
    const QString card = StoredFile();
    ASSERT_FALSE(card.isEmpty()) << Sent().toStdString();
    EXPECT_NE(server.ReadFile(card), page().stored());

    // Once the card takes stores again, closing stores the same edit and the window goes.
    fake.UnscriptPuts();
    if (page().storePath.endsWith(u'/'))
        QDir().mkpath(server.SdCard() + "/shows/Demo/" + page().storePath);
    PressCtrlW();
    ASSERT_TRUE(waitUntil([] { return Closed(); }, 15000)) << Sent().toStdString();
    EXPECT_EQ(server.ReadFile(card), page().stored()) << card.toStdString();
    EXPECT_EQ(ui.messages.size(), messagesBefore + 1) << ui.LastMessage().toStdString();
}

// The pages the window shows itself; the layout editor's page is reached through the Stations page.
std::vector<int> WindowPageIndexes()
{
    std::vector<int> indexes;
    for (size_t i = 0; i < AllPages().size(); ++i)
        if (!AllPages()[i].open)
            indexes.push_back(int(i));
    return indexes;
}

INSTANTIATE_TEST_SUITE_P(Pages, ClosingWithAnEditTest, testing::ValuesIn(WindowPageIndexes()),
                         [](const testing::TestParamInfo<int> &info) { return AllPages()[size_t(info.param)].name; });

} // namespace StoreFaultsTesting
