// The folders a page lists or reads that another client moves or deletes while the page is shown:
// a listing that finds a folder missing makes only a kind's own folder at the top of the show; a
// cue stack, a zone, a station or a station's page that the card no longer lists has gone. The user
// is told once, over the page, the navigation list or the station and page menus show what the card
// holds, nothing more is read under the folder that went, and nothing is written into it, whatever
// the user does: the edit pending there stays in the pane, named as not stored.
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QPointer>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "EditorWindowTesting.h"
#include "QuitSignals.h"
#include "ScriptedUi.h"
#include "ShowOnFakeDevice.h"
#include "StationFileBytes.h"
#include "TestShow.h"
#include "UiTesting.h"
#include "UserChoices.h"
#include "WaitUntil.h"
#include "app/ClosingSheet.h"
#include "controls/SuperPushButton.h"
#include "controls/SuperSpriteButton.h"
#include "controls/SuperTextField.h"
#include "core/StringExtensions.h"
#include "device/OfflineProject.h"
#include "editors/cues/CuePropertiesPanel.h"
#include "editors/cues/CuesEditorPanel.h"
#include "editors/stations/writes/StationFileQueue.h"
#include "editors/stations/StationsEditorPanel.h"
#include "editors/stations/forms/TriggerPropertiesPanel.h"
#include "model/TriggerResource.h"
#include "model/CueResource.h"
#include "model/PageResource.h"
#include "model/Resource.h"
#include "panels/CueZonePanel.h"
#include "panels/QVPageMenu.h"
#include "panels/QVResourceListBox.h"
#include "panels/QVStationMenu.h"
#include "platform/Application.h"

namespace gone_folder {
namespace {

using EditorWindowTesting::CurrentPage;
using UiTesting::TheApp;

enum class Folder { CueStack, Zone, Station, StationPage };
enum class Taken { Moved, Deleted };
// What lists the folder again: the device's change counter of the page moving, or the page shown
// again on a device that keeps no counters (and in a project, which has none).
enum class Relisted { ByCounter, ByShowingAgain };
enum class Where { Controller, Project };

struct Shown {
    Folder folder;
    const char *name;
    // The folder under the show, and where another client moves it.
    QString path;
    QString movedTo;
    // The record edited, as the list holds it, and how the message names it; another record of the
    // list.
    QString record;
    QString recordName;
    QString other;
    // The change counter the page follows.
    int counter;
    // What the user is told, by hand.
    QString told;
    // The navigation list's item or section that shows it, and the children it should end with.
    QString item;
    QString parent;
};

const Shown kShown[] = {
    {Folder::CueStack, "CueStack", "cues/Main/", "cues/Main2/", "cues/Main/2.50.cue", "Cue 2.5",
     "cues/Main/1.00.cue", 0,
     "The cue stack \"Main\" is no longer on the card: it was moved or deleted there.", "Main", "Cues"},
    {Folder::Zone, "Zone", "presets/Stage/", "presets/Stage2/", "presets/Stage/4.preset", "Preset 4",
     "presets/Stage/5.preset", 4,
     "The zone \"Stage\" is no longer on the card: it was moved or deleted there.", "Stage", "Presets"},
    {Folder::Station, "Station", "stations/1/", "stations/31/", "stations/1/3.button", "Button 3",
     "stations/1/4.button", 5,
     "The station \"1: Lobby\" is no longer on the card: it was moved or deleted there.", "Stations", "TRIGGERS"},
    {Folder::StationPage, "StationPage", "stations/3/p1/", "stations/3/p2/", "stations/3/p1/1.button",
     "Button 1", "stations/3/p1/2.button", 5,
     "The page \"1: Welcome\" of the station \"3: Foyer Screen\" is no longer on the card: it was moved or deleted "
     "there.",
     "Stations", "TRIGGERS"},
};

void PrintTo(const Shown &shown, std::ostream *out)
{
    *out << shown.name;
}

bool IsWrite(const QByteArray &method)
{
    return method == "PUT" || method == "DELETE" || method == "MOVE" || method == "COPY" || method == "MKCOL";
}

// A preset of 2048 channels, none in it, fading up in a second; no link, no rules: spelt out by hand.
QByteArray PresetBytes(const QByteArray &name)
{
    QByteArray record = "C1" + QByteArray("\x02\x00", 2);
    record += QByteArray("\x00\x00\x80\x3F", 4) + QByteArray(16, '\0') + QByteArray(4, char(0xFF)) +
              QByteArray(33, '\0') + QByteArray(1, '\0') + QByteArray("\x00\x08", 2) + QByteArray(2048 / 8, '\0') +
              QByteArray(2048, '\0') + name + '\0' + '\0';
    return record;
}

// A page of the paged station besides its first, named as given (the page's record, as it is stored).
QByteArray PageBytes(const QByteArray &name)
{
    PageResource page(5);
    page.name = QString::fromLatin1(name);
    return page.StringValue();
}

class GoneFolderFixture : protected ShowOnFakeDevice {
protected:
    void Open(Where where, bool counters)
    {
        ScriptedUi::Instance().Reset();
        onCard = where == Where::Controller;
        if (onCard) {
            StartCard();
            server.WriteFile("shows/Demo/presets/Stage/4.preset", PresetBytes("Wash"));
            server.WriteFile("shows/Demo/presets/Stage/5.preset", PresetBytes("Fill"));
            server.WriteFile("shows/Demo/stations/3/p1/2.button", NewButtonBytes("Second"));
            server.WriteFile("shows/Demo/stations/3/p5/0.page", PageBytes("Lounge"));
            server.WriteFile("shows/Demo/presets/Side/7.preset", PresetBytes("Side"));
            StartDevice();
            // A device that keeps its change counters has them at 1 until the other client's change.
            Counters(counters ? 1 : 0);
            window = EditorWindowTesting::OpenWindow(device, "shows/Demo/");
        } else {
            QString error;
            ASSERT_TRUE(TestShow::Write(project.dir.path(), &error)) << error.toStdString();
            project.Write("presets/Stage/4.preset", PresetBytes("Wash"));
            project.Write("presets/Stage/5.preset", PresetBytes("Fill"));
            project.Write("stations/3/p1/2.button", NewButtonBytes("Second"));
            project.Write("stations/3/p5/0.page", PageBytes("Lounge"));
            project.Write("presets/Side/7.preset", PresetBytes("Side"));
            window = EditorWindowTesting::OpenWindow(project.device, project.ShowPath());
        }
        ASSERT_TRUE(window);
        ASSERT_TRUE(waitUntil([&] {
            return EditorWindowTesting::Children(window, "Cues") == TestShow::kCueStacks &&
                   EditorWindowTesting::Children(window, "Presets") == QStringList({"Side", TestShow::kZone});
        }, 15000));
    }

    void Close()
    {
        TheApp().SetQuitting(false);
        CloseShow();
    }

    void Counters(uint8_t value) { ScriptCounters(value); }
    // A status read with the page shown, so that the page has seen the counters as they are.
    [[nodiscard]] bool StatusSeen()
    {
        if (!onCard)
            return true;
        const qsizetype polls = fake.Targets().count("/get.cgi?req=ss");
        return waitUntil([&] { return fake.Targets().count("/get.cgi?req=ss") > polls + 1; }, 15000);
    }

    // -- The card, as another client reaches it.
    QString Full(const QString &path) const
    {
        return onCard ? server.SdCard() + "/shows/Demo/" + path : project.dir.filePath(path);
    }
    bool Exists(const QString &path) const { return QFileInfo::exists(Full(path)); }
    // Every file under the folder, by its path inside it.
    QMap<QString, QByteArray> Files(const QString &folder) const
    {
        QMap<QString, QByteArray> files;
        const QString root = Full(folder);
        QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            QFile read(file);
            if (read.open(QIODevice::ReadOnly))
                files.insert(QDir(root).relativeFilePath(file), read.readAll());
        }
        return files;
    }
    void TakeAway(const Shown &shown, Taken taken)
    {
        const QString from = StringExtensions::PathStripTrailingSlash(Full(shown.path));
        if (taken == Taken::Deleted) {
            ASSERT_TRUE(QDir(from).removeRecursively());
        } else {
            ASSERT_TRUE(QDir().rename(from, StringExtensions::PathStripTrailingSlash(Full(shown.movedTo))));
        }
        ASSERT_FALSE(Exists(shown.path));
        takenAt = fake.requests.size();
    }

    // -- What the device was asked after the folder went.
    QStringList Since(qsizetype from) const
    {
        QStringList asked;
        for (qsizetype i = from; i < fake.requests.size(); ++i)
            asked << QString::fromLatin1(fake.requests[i].method + ' ' + fake.requests[i].target);
        return asked;
    }
    int Asked(const QByteArray &method, const QByteArray &target) const
    {
        int count = 0;
        for (qsizetype i = takenAt; i < fake.requests.size(); ++i)
            count += fake.requests[i].method == method && fake.requests[i].target == target;
        return count;
    }
    int AskedUnder(const QString &folder) const
    {
        const QByteArray under = "/sdcard/shows/Demo/" + folder.toUtf8();
        int count = 0;
        for (qsizetype i = takenAt; i < fake.requests.size(); ++i)
            count += fake.requests[i].target.startsWith(under);
        return count;
    }
    QStringList Writes() const
    {
        QStringList writes;
        for (qsizetype i = takenAt; i < fake.requests.size(); ++i)
            if (IsWrite(fake.requests[i].method))
                writes << QString::fromLatin1(fake.requests[i].method + ' ' + fake.requests[i].target);
        return writes;
    }

    bool Quiet() const { return onCard ? DeviceQuiet() : OfflineProject::PendingRepliesOfAll() == 0; }

    // -- The page.
    [[nodiscard]] bool ShowPage(const Shown &shown)
    {
        if (!EditorWindowTesting::ClickItem(window, shown.item, shown.parent))
            return false;
        page = CurrentPage(window);
        if (auto *stations = qobject_cast<StationsEditorPanel *>(page.data())) {
            const int64_t number = shown.path.section(u'/', 1, 1).toLongLong();
            if (!waitUntil([&] { return stations->StationMenu()->RowWithID(number, {}, 0) >= 0 && Settled(); }, 15000))
                return false;
            QTest::mouseClick(stations->StationMenu(), Qt::LeftButton, {}, QPoint(20, 10));
            stations->StationMenu()->hidePopup();
            stations->StationMenu()->setCurrentIndex(stations->StationMenu()->RowWithID(number, {}, 0));
            if (!waitUntil([&] { return stations->CurrentStationID() == number; }, 15000))
                return false;
            if (number == TestShow::kPagedStation &&
                !waitUntil([&] { return stations->CurrentPageID() == 1 && Settled(); }, 15000))
                return false;
        }
        return waitUntil([&] { return RowOf(shown.record) >= 0 && Settled(); }, 15000);
    }
    QVResourceListBox *List() const
    {
        if (auto *cues = qobject_cast<CuesEditorPanel *>(page.data()))
            return cues->ObjectList();
        if (auto *stations = qobject_cast<StationsEditorPanel *>(page.data()))
            return stations->NavigationList();
        return nullptr;
    }
    int RowOf(const QString &path) const
    {
        QVResourceListBox *list = List();
        for (int row = 0; list && row < list->ListCount(); ++row)
            if (const QVResourceListRowDataPtr record = list->rowData(row);
                record && record->res && !record->folder && record->res->Path() == path)
                return row;
        return -1;
    }
    bool Settled() const
    {
        QVResourceListBox *list = List();
        if (!list)
            return false;
        for (int row = 0; row < list->ListCount(); ++row)
            if (const QVResourceListRowDataPtr record = list->rowData(row);
                record && record->res && (record->dirty || record->loading))
                return false;
        if (auto *stations = qobject_cast<StationsEditorPanel *>(page.data());
            stations && (stations->checkingRows() || stations->fileQueue().Busy()))
            return false;
        return Quiet();
    }
    SuperTextField *NameField() const
    {
        if (auto *cues = qobject_cast<CuesEditorPanel *>(page.data()))
            return cues->propertiesPanel() ? cues->propertiesPanel()->NameField : nullptr;
        if (auto *stations = qobject_cast<StationsEditorPanel *>(page.data()))
            return stations->triggerPanel() ? stations->triggerPanel()->NameField : nullptr;
        return nullptr;
    }
    SuperPushButton *ApplyButton() const
    {
        if (auto *cues = qobject_cast<CuesEditorPanel *>(page.data()))
            return cues->ApplyButton();
        if (auto *stations = qobject_cast<StationsEditorPanel *>(page.data()))
            return stations->ApplyButton();
        return nullptr;
    }
    SuperPushButton *RevertButton() const
    {
        if (auto *cues = qobject_cast<CuesEditorPanel *>(page.data()))
            return cues->RevertButton();
        if (auto *stations = qobject_cast<StationsEditorPanel *>(page.data()))
            return stations->RevertButton();
        return nullptr;
    }
    QString ShownRecord() const
    {
        if (auto *cues = qobject_cast<CuesEditorPanel *>(page.data()))
            return cues->shownCue() ? cues->shownCue()->Path() : QString();
        if (auto *stations = qobject_cast<StationsEditorPanel *>(page.data()))
            return stations->CurrentRowData() && stations->CurrentRowData()->res ? stations->CurrentRowData()->res->Path()
                                                                                  : QString();
        return {};
    }
    // A click in the middle of the row, as the user chooses it.
    void ClickRow(int row) const
    {
        QVResourceListBox *list = List();
        list->SetScrollPosition(row);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          QPoint(list->viewport()->width() / 2,
                                 list->HeadingHeight() + (row - list->ScrollPosition()) * list->DefaultRowHeight() +
                                     list->DefaultRowHeight() / 2));
    }
    // Chooses the record and types the name ("Typed") over its own, without Apply.
    [[nodiscard]] bool Edit(const Shown &shown, const QString &name = QStringLiteral("Typed"))
    {
        const int row = RowOf(shown.record);
        if (row < 0)
            return false;
        ClickRow(row);
        if (!waitUntil([&] { return NameField() && NameField()->isEnabled() && ShownRecord() == shown.record && Settled(); },
                       15000))
            return false;
        SuperTextField *field = NameField();
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, name);
        return page->touched();
    }

    // The other client's change reaches the page: the counter moves, or the page is shown again
    // (left before the other client's change came).
    [[nodiscard]] bool Leave() { return EditorWindowTesting::ClickItem(window, "Macros", "RESOURCES"); }
    [[nodiscard]] bool Relist(const Shown &shown, Relisted run)
    {
        if (run == Relisted::ByCounter) {
            Counters(2);
            return true;
        }
        return EditorWindowTesting::ClickItem(window, shown.item, shown.parent);
    }
    // A cue or preset page stores its edit when it is left; the Stations page keeps it.
    static bool KeptWhenLeft(const Shown &shown)
    {
        return shown.folder == Folder::Station || shown.folder == Folder::StationPage;
    }

    // What the navigation list or the station or page menu shows where the folder was.
    QStringList ShownNames(const Shown &shown) const
    {
        QStringList names;
        auto *stations = qobject_cast<StationsEditorPanel *>(page.data());
        switch (shown.folder) {
        case Folder::CueStack:
        case Folder::Zone: return EditorWindowTesting::Children(window, shown.parent);
        case Folder::Station:
            for (int row = 0; stations && row < stations->StationMenu()->ListCount(); ++row)
                if (const QVResourceListRowDataPtr record = stations->StationMenu()->rowData(row))
                    names << QString::number(record->resID);
            return names;
        case Folder::StationPage:
            for (int64_t row = 0; stations && row < stations->PageMenu()->PageCount(); ++row)
                if (const QVResourceListRowDataPtr record = stations->PageMenu()->rowData(int(row)))
                    names << QString::number(record->resID);
            return names;
        }
        return names;
    }
    // What the card holds where the folder was, as the navigation or the menu orders it.
    QStringList CardNames(const Shown &shown) const
    {
        const QString parent = StringExtensions::PathDir(StringExtensions::PathStripTrailingSlash(shown.path));
        QStringList names = QDir(Full(parent)).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        const bool numbered = shown.folder == Folder::Station || shown.folder == Folder::StationPage;
        if (numbered) {
            QStringList numbers;
            for (const QString &name : std::as_const(names))
                if (name == QString::number(name.toLongLong()) || (name.startsWith('p') && name.mid(1).toLongLong() > 0))
                    numbers << QString::number(name.startsWith('p') ? name.mid(1).toLongLong() : name.toLongLong());
            std::sort(numbers.begin(), numbers.end(), [](const QString &a, const QString &b) { return a.toLongLong() < b.toLongLong(); });
            return numbers;
        }
        std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
            const int folded = QString::compare(a, b, Qt::CaseInsensitive);
            return folded != 0 ? folded < 0 : a < b;
        });
        return names;
    }
    // What the user is told: a project's folders are in the show's folder, not on a card.
    QString Told(const Shown &shown) const
    {
        return onCard ? shown.told : QString(shown.told).replace("no longer on the card", "no longer in the show's folder");
    }
    QString NothingPending(const Shown &shown) const
    {
        const QString listed = shown.folder == Folder::CueStack ? "The navigation list shows the cue stacks"
                               : shown.folder == Folder::Zone   ? "The navigation list shows the zones"
                               : shown.folder == Folder::Station ? "The station menu shows the stations"
                                                                 : "The page menu shows the pages";
        return "Nothing more is read or stored there. " + listed + (onCard ? " the card" : " the show's folder") +
               " holds now.";
    }
    static QString NotStored(const Shown &shown)
    {
        const QString until = shown.folder == Folder::Station       ? "choose another station or leave the page"
                              : shown.folder == Folder::StationPage ? "choose another page or leave the page"
                                                                    : "leave it";
        return shown.recordName + " is not stored: the changes stay on this page until you " + until +
               ", and nothing is stored there.";
    }

    // Another client moves the folder away, and the device's change counter has the page find it
    // gone: it says so, once, and the lists show what the card holds.
    void MovedAwayAndTold(const Shown &shown)
    {
        ASSERT_NO_FATAL_FAILURE(TakeAway(shown, Taken::Moved));
        ASSERT_TRUE(Relist(shown, Relisted::ByCounter));
        ASSERT_TRUE(waitUntil(
            [&] {
                return ScriptedUi::Instance().CountOf("message") == 1 &&
                       ShownNames(shown) == CardNames(shown) && Quiet();
            },
            15000))
            << Since(takenAt).join('\n').toStdString();
    }

    // -- Closing the window, or quitting, once the folder has gone.
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        window->activateWindow();
        ASSERT_TRUE(waitUntil([&] { return QApplication::activeWindow() == window; }));
        QWidget *keys = QApplication::focusWidget();
        QTest::keyClick(keys && keys->window() == window ? keys : window.data(), key, modifiers);
    }
    ClosingSheet *Sheet() const { return window ? window->closingSheet() : nullptr; }
    // Ctrl+W or Ctrl+Q, and Close on the sheet that asks about the changes that could not be stored.
    void CloseWithoutTheChanges(bool quit)
    {
        ASSERT_NO_FATAL_FAILURE(Press(quit ? Qt::Key_Q : Qt::Key_W, Qt::ControlModifier));
        ASSERT_TRUE(waitUntil([&] { return Sheet() && Sheet()->asking(); }, 15000));
        EXPECT_EQ(Sheet()->MessageLabel()->text(),
                  quit ? "Quit without the changes to \"Demo\" that could not be stored?"
                       : "Close \"Demo\" without the changes that could not be stored?");
        QTest::mouseClick(Sheet()->CloseButton(), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return window.isNull(); }, 15000));
    }
    // Nobody to ask: the window closes at once, what was not stored logged, never waiting out the bound.
    void QuitOnASignal()
    {
        const QuitSignals handlers(kNeverMs);
        std::raise(SIGTERM);
        ASSERT_TRUE(waitUntil([&] { return window.isNull(); }, 15000));
    }
    // Nothing written since the folder went, which stays gone, the other client's folder as it left it
    // (before), and nothing told but the one message.
    void NothingWrittenThere(const Shown &shown, const QMap<QString, QByteArray> &before)
    {
        EXPECT_EQ(Writes(), QStringList()) << Since(takenAt).join('\n').toStdString();
        EXPECT_FALSE(Exists(shown.path)) << "the folder came back";
        EXPECT_EQ(Files(shown.movedTo), before);
        EXPECT_EQ(ScriptedUi::Instance().CountOf("message"), 1) << ScriptedUi::Instance().LastMessage().toStdString();
    }

    EditorWindowTesting::Project project;
    QPointer<EditorWindow> window;
    QPointer<QVEditorPanel> page;
    bool onCard = true;
    qsizetype takenAt = 0;
};

// ---------------------------------------------------------------- told, shown as the card holds it

using Case = std::tuple<Shown, Taken, Relisted, Where>;

class GoneFolderTest : public testing::TestWithParam<Case>, protected GoneFolderFixture {
protected:
    const Shown &Page() const { return std::get<0>(GetParam()); }
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(Open(std::get<3>(GetParam()), std::get<2>(GetParam()) == Relisted::ByCounter));
        ASSERT_TRUE(ShowPage(Page()));
        ASSERT_TRUE(StatusSeen());
    }
    void TearDown() override { Close(); }
};

TEST_P(GoneFolderTest, AFolderAnotherClientTookAwayIsToldOnceAndNothingMoreIsReadOrMadeThere)
{
    const Shown &shown = std::get<0>(GetParam());
    const Taken taken = std::get<1>(GetParam());
    const Relisted run = std::get<2>(GetParam());
    const Where where = std::get<3>(GetParam());
    ScriptedUi &ui = ScriptedUi::Instance();
    ASSERT_TRUE(Edit(shown));
    if (run == Relisted::ByShowingAgain)
        ASSERT_TRUE(Leave());
    ASSERT_TRUE(waitUntil([&] { return Quiet(); }, 15000));
    const bool pending = run == Relisted::ByCounter || KeptWhenLeft(shown);
    const QMap<QString, QByteArray> before = Files(shown.path);
    ASSERT_FALSE(before.isEmpty());
    ASSERT_NO_FATAL_FAILURE(TakeAway(shown, taken));
    ASSERT_TRUE(Relist(shown, run));

    // A project lists a missing folder of a stack or zone as an empty one, and makes nothing.
    const bool listedEmpty = where == Where::Project && !KeptWhenLeft(shown);
    if (listedEmpty) {
        ASSERT_TRUE(waitUntil([&] { return List() && List()->ListCount() == 0 && Quiet(); }, 15000));
        EXPECT_EQ(ui.CountOf("message"), 0) << ui.LastMessage().toStdString();
        EXPECT_FALSE(Exists(shown.path)) << "viewing a page makes no folder";
        return;
    }

    ASSERT_TRUE(waitUntil([&] { return ui.CountOf("message") >= 1 && ShownNames(shown) == CardNames(shown); },
                          15000))
        << ShownNames(shown).join(',').toStdString() << "\n" << Since(takenAt).join('\n').toStdString();
    ASSERT_TRUE(waitUntil([&] { return Quiet(); }, 15000));
    ASSERT_EQ(ui.CountOf("message"), 1) << ui.LastMessage().toStdString();
    EXPECT_EQ(ui.messages.first().message, Told(shown));
    EXPECT_EQ(ui.messages.first().explanation, pending ? NotStored(shown) : NothingPending(shown));
    // The page stays while it is shown, with the edit it holds.
    ASSERT_TRUE(page);
    ASSERT_EQ(CurrentPage(window), page.data());
    EXPECT_EQ(page->HasPendingEdits(), pending);
    if (pending) {
        ASSERT_TRUE(NameField());
        EXPECT_EQ(NameField()->Text(), "Typed");
    }
    EXPECT_FALSE(ApplyButton()->isEnabled());

    // Nothing made; under the folder only what found it missing was asked (the one read or listing
    // a change of the device runs first; a listing and the chosen row's read together for a page
    // shown again), and the show's folder was looked for once at most.
    EXPECT_FALSE(Exists(shown.path)) << "the folder came back";
    if (taken == Taken::Moved) {
        EXPECT_EQ(Files(shown.movedTo), before) << "the other client's folder is as it left it";
    }
    if (onCard) {
        EXPECT_EQ(Writes(), QStringList()) << Since(takenAt).join('\n').toStdString();
        EXPECT_LE(AskedUnder(shown.path), run == Relisted::ByCounter ? 1 : 2) << Since(takenAt).join('\n').toStdString();
        EXPECT_LE(Asked("PROPFIND", "/sdcard/shows/Demo/"), 1) << Since(takenAt).join('\n').toStdString();
    }
    // Choosing its rows, and later changes of the device, read nothing there any more.
    const qsizetype after = fake.requests.size();
    for (int row = 0; List() && row < List()->ListCount(); ++row)
        ClickRow(row);
    if (onCard && run == Relisted::ByCounter) {
        Counters(3);
        ASSERT_TRUE(StatusSeen());
    }
    ASSERT_TRUE(waitUntil([&] { return Quiet(); }, 15000));
    for (qsizetype i = after; i < fake.requests.size(); ++i)
        EXPECT_FALSE(fake.requests[i].target.startsWith("/sdcard/shows/Demo/" + shown.path.toUtf8()))
            << fake.requests[i].method.constData() << " " << fake.requests[i].target.constData();
    EXPECT_EQ(ui.CountOf("message"), 1) << ui.LastMessage().toStdString();
}

std::string CaseName(const testing::TestParamInfo<Case> &info)
{
    const auto &[shown, taken, run, where] = info.param;
    return std::string(shown.name) + (taken == Taken::Moved ? "_Moved" : "_Deleted") +
           (run == Relisted::ByCounter ? "_ByCounter" : "_ShownAgain") + (where == Where::Controller ? "" : "_InAProject");
}

std::vector<Case> TakenCases()
{
    std::vector<Case> cases;
    for (const Shown &shown : kShown)
        for (const Taken taken : {Taken::Moved, Taken::Deleted}) {
            cases.emplace_back(shown, taken, Relisted::ByCounter, Where::Controller);
            cases.emplace_back(shown, taken, Relisted::ByShowingAgain, Where::Controller);
            cases.emplace_back(shown, taken, Relisted::ByShowingAgain, Where::Project);
        }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Folders, GoneFolderTest, testing::ValuesIn(TakenCases()), CaseName);

// ---------------------------------------------------------------- nothing written into it

// What the user does once told: another row chosen first, then the window closed or the program quit.
enum class Action { Apply, Leave, Delete, CloseWindow, Quit, OtherRowThenClose, OtherRowThenQuit, Signal };

using WriteCase = std::tuple<Shown, Action>;

class GoneFolderWriteTest : public testing::TestWithParam<WriteCase>, protected GoneFolderFixture {
protected:
    const Shown &Page() const { return std::get<0>(GetParam()); }
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(Open(Where::Controller, true));
        ASSERT_TRUE(ShowPage(Page()));
        ASSERT_TRUE(StatusSeen());
    }
    void TearDown() override { Close(); }
};

TEST_P(GoneFolderWriteTest, NothingIsWrittenIntoAFolderThatHasGone)
{
    const Shown &shown = std::get<0>(GetParam());
    const Action action = std::get<1>(GetParam());
    ASSERT_TRUE(Edit(shown));
    ASSERT_TRUE(waitUntil([&] { return Quiet(); }, 15000));
    const QMap<QString, QByteArray> before = Files(shown.path);
    ASSERT_NO_FATAL_FAILURE(MovedAwayAndTold(shown));
    ASSERT_TRUE(page);

    switch (action) {
    case Action::Apply:
        QTest::mouseClick(ApplyButton(), Qt::LeftButton);
        NameField()->setFocus();
        ASSERT_NO_FATAL_FAILURE(Press(Qt::Key_Return));
        EXPECT_EQ(NameField()->Text(), "Typed") << "the edit stays in the pane";
        break;
    case Action::Leave:
        ASSERT_TRUE(EditorWindowTesting::ClickItem(window, "Macros", "RESOURCES"));
        break;
    case Action::Delete:
        if (auto *cues = qobject_cast<CuesEditorPanel *>(page.data())) {
            QTest::mouseClick(cues->DeleteButton(), Qt::LeftButton);
            cues->ObjectList()->setFocus();
            QTest::keyClick(cues->ObjectList(), Qt::Key_Delete);
        } else if (auto *stations = qobject_cast<StationsEditorPanel *>(page.data())) {
            // The station of a page that went is still the card's, and deleting it a choice of its own.
            if (shown.folder == Folder::Station)
                QTest::mouseClick(stations->StationDeleteButton(), Qt::LeftButton, {}, QPoint(8, 8));
            QTest::mouseClick(stations->PageDeleteButton(), Qt::LeftButton, {}, QPoint(8, 8));
            QTest::mouseClick(stations->ResourceDeleteButton(), Qt::LeftButton, {}, QPoint(8, 8));
        }
        break;
    case Action::OtherRowThenClose:
    case Action::OtherRowThenQuit: {
        // The edit left for another row stays, not stored, while the page is shown.
        ClickRow(RowOf(shown.other));
        ASSERT_TRUE(waitUntil([&] { return ShownRecord() == shown.other && Quiet(); }, 15000))
            << ShownRecord().toStdString();
        EXPECT_TRUE(page->HasPendingEdits());
        ClickRow(RowOf(shown.record));
        ASSERT_TRUE(waitUntil([&] { return ShownRecord() == shown.record && NameField() && Quiet(); }, 15000));
        EXPECT_EQ(NameField()->Text(), "Typed");
        EXPECT_TRUE(page->touched());
        EXPECT_FALSE(ApplyButton()->isEnabled());
        ClickRow(RowOf(shown.other));
        ASSERT_TRUE(waitUntil([&] { return ShownRecord() == shown.other && Quiet(); }, 15000));
    }
        [[fallthrough]];
    case Action::CloseWindow:
    case Action::Quit:
        ASSERT_NO_FATAL_FAILURE(CloseWithoutTheChanges(action == Action::Quit || action == Action::OtherRowThenQuit));
        break;
    case Action::Signal:
        ASSERT_NO_FATAL_FAILURE(QuitOnASignal());
        break;
    }
    ASSERT_TRUE(waitUntil([&] { return Quiet(); }, 15000));
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (action == Action::Leave && shown.folder != Folder::Station && shown.folder != Folder::StationPage) {
        EXPECT_TRUE(page.isNull()) << "left, the page of a folder that has gone closes";
    }
    NothingWrittenThere(shown, before);
}

std::string WriteCaseName(const testing::TestParamInfo<WriteCase> &info)
{
    static const char *const kActions[] = {"Apply", "Leave", "Delete", "CloseWindow", "Quit", "OtherRowThenClose",
                                           "OtherRowThenQuit", "Signal"};
    return std::string(std::get<0>(info.param).name) + "_" + kActions[int(std::get<1>(info.param))];
}

INSTANTIATE_TEST_SUITE_P(Folders, GoneFolderWriteTest,
                         testing::Combine(testing::ValuesIn(kShown),
                                          testing::Values(Action::Apply, Action::Leave, Action::Delete,
                                                          Action::CloseWindow, Action::Quit, Action::OtherRowThenClose,
                                                          Action::OtherRowThenQuit, Action::Signal)),
                         WriteCaseName);

// ---------------------------------------------------------------- the zone's own settings

// What the user does with the zone's settings edited, once told its folder has gone.
enum class ZoneAction { Leave, OtherTab, CloseWindow, Quit, Signal };

class GoneZoneSettingsTest : public testing::TestWithParam<ZoneAction>, protected GoneFolderFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(Open(Where::Controller, true));
        ASSERT_TRUE(ShowPage(kShown[1]));
        ASSERT_TRUE(StatusSeen());
    }
    void TearDown() override { Close(); }
};

// The zone's settings tab holds an edit when its folder goes: leaving the page, another tab, closing
// the window or quitting stores nothing of it there, as for a preset's edit.
TEST_P(GoneZoneSettingsTest, AZonesSettingsEditedAreNotStoredIntoItsFolderThatHasGone)
{
    const Shown &shown = kShown[1];
    ScriptedUi &ui = ScriptedUi::Instance();
    auto *cues = qobject_cast<CuesEditorPanel *>(page.data());
    ASSERT_TRUE(cues);
    QTest::mouseClick(cues->Tab(CuesEditorPanel::kZoneSettingsTab), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return cues->zonePanel() && cues->zonePanel()->ChannelsField()->isEnabled() && Quiet(); },
                          15000));
    SuperTextField *channels = cues->zonePanel()->ChannelsField();
    channels->setFocus();
    channels->selectAll();
    QTest::keyClick(channels, Qt::Key_Backspace);
    QTest::keyClicks(channels, "3,1,2");
    ASSERT_TRUE(cues->zonePanel()->touched());
    const QMap<QString, QByteArray> before = Files(shown.path);
    ASSERT_NO_FATAL_FAILURE(MovedAwayAndTold(shown));
    EXPECT_EQ(ui.messages.first().message, shown.told);
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->HasPendingEdits());

    switch (GetParam()) {
    case ZoneAction::Leave:
        ASSERT_TRUE(Leave());
        break;
    case ZoneAction::OtherTab:
        QTest::mouseClick(cues->Tab(CuesEditorPanel::kGeneralTab), Qt::LeftButton);
        ASSERT_FALSE(cues->zonePanel());
        break;
    case ZoneAction::CloseWindow:
    case ZoneAction::Quit:
        ASSERT_NO_FATAL_FAILURE(CloseWithoutTheChanges(GetParam() == ZoneAction::Quit));
        break;
    case ZoneAction::Signal:
        ASSERT_NO_FATAL_FAILURE(QuitOnASignal());
        break;
    }
    ASSERT_TRUE(waitUntil([&] { return Quiet(); }, 15000));
    NothingWrittenThere(shown, before);
}

std::string ZoneActionName(const testing::TestParamInfo<ZoneAction> &info)
{
    static const char *const kNames[] = {"Leave", "OtherTab", "CloseWindow", "Quit", "Signal"};
    return kNames[int(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Actions, GoneZoneSettingsTest,
                         testing::Values(ZoneAction::Leave, ZoneAction::OtherTab, ZoneAction::CloseWindow,
                                         ZoneAction::Quit, ZoneAction::Signal),
                         ZoneActionName);

// ---------------------------------------------------------------- found by a read

using ReadCase = std::tuple<Shown, Taken>;

// A device without change counters, the case's page shown: the page learns of the other client's
// change only when it asks the card.
template <class Case>
class ShownWithoutCounters : public testing::TestWithParam<Case>, protected GoneFolderFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(Open(Where::Controller, false));
        ASSERT_TRUE(ShowPage(std::get<0>(this->GetParam())));
        ASSERT_TRUE(StatusSeen());
    }
    void TearDown() override { Close(); }
};

// Here by reading the row the user chooses.
class GoneFolderReadTest : public ShownWithoutCounters<ReadCase> {};

// A row chosen after its stack's or zone's folder went reads nothing there: the folder is listed
// again, and the page says the folder has gone, as a listing that finds it missing does.
TEST_P(GoneFolderReadTest, ARowReadAfterItsFolderWentTellsTheFolderGone)
{
    const Shown &shown = std::get<0>(GetParam());
    const Taken taken = std::get<1>(GetParam());
    ScriptedUi &ui = ScriptedUi::Instance();
    ASSERT_TRUE(waitUntil([&] { return Quiet(); }, 15000));
    const QMap<QString, QByteArray> before = Files(shown.path);
    ASSERT_NO_FATAL_FAILURE(TakeAway(shown, taken));
    const int row = RowOf(shown.record);
    ASSERT_GE(row, 0);
    ClickRow(row);

    ASSERT_TRUE(waitUntil([&] { return ui.CountOf("message") >= 1 && ShownNames(shown) == CardNames(shown) &&
                                       Quiet(); },
                          15000))
        << ShownNames(shown).join(',').toStdString() << "\n" << Since(takenAt).join('\n').toStdString();
    ASSERT_EQ(ui.CountOf("message"), 1) << ui.LastMessage().toStdString();
    EXPECT_EQ(ui.messages.first().message, Told(shown));
    EXPECT_EQ(ui.messages.first().explanation, NothingPending(shown));
    ASSERT_TRUE(page);
    EXPECT_EQ(CurrentPage(window), page.data());
    EXPECT_FALSE(ApplyButton()->isEnabled());
    EXPECT_EQ(Writes(), QStringList()) << Since(takenAt).join('\n').toStdString();
    EXPECT_FALSE(Exists(shown.path)) << "the folder came back";
    if (taken == Taken::Moved) {
        EXPECT_EQ(Files(shown.movedTo), before);
    }
    // The row's read and the folder's listing, nothing more.
    EXPECT_LE(AskedUnder(shown.path), 2) << Since(takenAt).join('\n').toStdString();

    const qsizetype after = fake.requests.size();
    for (int other = 0; List() && other < List()->ListCount(); ++other)
        ClickRow(other);
    ASSERT_TRUE(waitUntil([&] { return Quiet(); }, 15000));
    for (qsizetype i = after; i < fake.requests.size(); ++i)
        EXPECT_FALSE(fake.requests[i].target.startsWith("/sdcard/shows/Demo/" + shown.path.toUtf8()))
            << fake.requests[i].method.constData() << " " << fake.requests[i].target.constData();
    EXPECT_EQ(ui.CountOf("message"), 1) << ui.LastMessage().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Folders, GoneFolderReadTest,
                         testing::Combine(testing::Values(kShown[0], kShown[1]),
                                          testing::Values(Taken::Moved, Taken::Deleted)),
                         [](const testing::TestParamInfo<ReadCase> &info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) == Taken::Moved ? "_Moved" : "_Deleted");
                         });

// ---------------------------------------------------------------- found by a store or the navigation

// How a page without change counters first learns that its stack's or zone's folder went, an edit
// pending: its Apply, refused by the card for want of the folder, or the navigation listed again
// (as another stack made or renamed does) without its item.
// Or the row left for another, which stores its edit.
enum class LearntBy { Apply, NavigationListed, OtherRow };

using LearntCase = std::tuple<Shown, LearntBy>;

class GoneFolderLearntTest : public ShownWithoutCounters<LearntCase> {};

// Told once that the folder has gone, with the edit named as not stored and kept in the pane; no
// second refusal, nothing made, and nothing more sent into the folder.
TEST_P(GoneFolderLearntTest, AnEditPendingInAFolderThatWentIsToldGoneOnceAndStoredNoMore)
{
    const Shown &shown = std::get<0>(GetParam());
    const LearntBy by = std::get<1>(GetParam());
    ScriptedUi &ui = ScriptedUi::Instance();
    ASSERT_TRUE(Edit(shown));
    ASSERT_TRUE(waitUntil([&] { return Quiet(); }, 15000));
    const QMap<QString, QByteArray> before = Files(shown.path);
    ASSERT_NO_FATAL_FAILURE(TakeAway(shown, Taken::Moved));
    if (by == LearntBy::Apply) {
        QTest::mouseClick(ApplyButton(), Qt::LeftButton);
    } else if (by == LearntBy::OtherRow) {
        // The left row's store held: the other row's read finds the folder gone first, and the
        // record on its way is named as not stored all the same.
        FakeDevice::Held store = fake.Hold("/sdcard/shows/Demo/" + shown.record.toUtf8(), "PUT");
        ClickRow(RowOf(shown.other));
        ASSERT_TRUE(waitUntil([&] { return ui.CountOf("message") >= 1 && store.Ready() >= 1; }, 15000))
            << Since(takenAt).join('\n').toStdString();
        store.Release();
    } else {
        window->RefreshCueStacks();
    }
    ASSERT_TRUE(waitUntil([&] { return ui.CountOf("message") >= 1 && ShownNames(shown) == CardNames(shown) &&
                                       Quiet(); },
                          15000))
        << ShownNames(shown).join(',').toStdString() << "\n" << Since(takenAt).join('\n').toStdString();
    ASSERT_EQ(ui.CountOf("message"), 1) << ui.LastMessage().toStdString();
    EXPECT_EQ(ui.messages.first().message, Told(shown));
    EXPECT_EQ(ui.messages.first().explanation, NotStored(shown));
    ASSERT_TRUE(page);
    EXPECT_EQ(CurrentPage(window), page.data()) << "the page stays shown with its edit";
    if (by == LearntBy::OtherRow) {
        ClickRow(RowOf(shown.record));
        ASSERT_TRUE(waitUntil([&] { return ShownRecord() == shown.record && NameField() && Quiet(); }, 15000));
    }
    EXPECT_EQ(NameField()->Text(), "Typed");
    EXPECT_FALSE(ApplyButton()->isEnabled());

    // Leaving the page stores nothing either.
    ASSERT_TRUE(EditorWindowTesting::ClickItem(window, "Macros", "RESOURCES"));
    ASSERT_TRUE(waitUntil([&] { return Quiet(); }, 15000));
    // The Apply's own store went, and the card refused it: nothing else.
    const QStringList stores = by != LearntBy::NavigationListed ? QStringList("PUT /sdcard/shows/Demo/" + shown.record)
                                                                : QStringList();
    EXPECT_EQ(Writes(), stores) << Since(takenAt).join('\n').toStdString();
    EXPECT_FALSE(Exists(shown.path)) << "the folder came back";
    EXPECT_EQ(Files(shown.movedTo), before);
    EXPECT_EQ(ui.CountOf("message"), 1) << ui.LastMessage().toStdString();
}

std::string LearntCaseName(const testing::TestParamInfo<LearntCase> &info)
{
    static const char *const kBy[] = {"_Apply", "_NavigationListed", "_OtherRow"};
    return std::string(std::get<0>(info.param).name) + kBy[int(std::get<1>(info.param))];
}

INSTANTIATE_TEST_SUITE_P(Folders, GoneFolderLearntTest,
                         testing::Combine(testing::Values(kShown[0], kShown[1]),
                                          testing::Values(LearntBy::Apply, LearntBy::NavigationListed,
                                                          LearntBy::OtherRow)),
                         LearntCaseName);

// A station's and a page's folder have no navigation item: a store's refusal is how they are learnt.
INSTANTIATE_TEST_SUITE_P(Stations, GoneFolderLearntTest,
                         testing::Combine(testing::Values(kShown[2], kShown[3]),
                                          testing::Values(LearntBy::Apply, LearntBy::OtherRow)),
                         LearntCaseName);

// ---------------------------------------------------------------- gone, then back

// How the page first hears that the folder went: a store refused for want of it (409), a listing
// that does not find it (404), a read under it that does not find its file (404), or the device's
// change counter moving. A project folder knows no counters and lists a missing folder as empty.
enum class Heard { Store, Listing, Read, Counter };

// The paged station as a whole: its page's buttons lie under it.
const Shown kPagedStation = {Folder::Station, "PagedStation", "stations/3/", "stations/33/", "stations/3/p1/1.button",
                             "Button 1", "stations/3/p1/2.button", 5,
                             "The station \"3: Foyer Screen\" is no longer on the card: it was moved or deleted there.",
                             "Stations", "TRIGGERS"};

using BackCase = std::tuple<Shown, Heard, Where>;

class GoneAndBackTest : public testing::TestWithParam<BackCase>, protected GoneFolderFixture {
protected:
    const Shown &Page() const { return std::get<0>(GetParam()); }
    Heard How() const { return std::get<1>(GetParam()); }
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(Open(std::get<2>(GetParam()), How() == Heard::Counter));
        ASSERT_TRUE(ShowPage(Page()));
        ASSERT_TRUE(StatusSeen());
    }
    void TearDown() override { Close(); }

    StationsEditorPanel *Stations() const { return qobject_cast<StationsEditorPanel *>(page.data()); }
    bool IsStation() const { return Page().folder == Folder::Station || Page().folder == Folder::StationPage; }
    // The folder a look for the shown one lists: the navigation's, or the menu's.
    QByteArray Parent() const
    {
        return "/sdcard/shows/Demo/" +
               StringExtensions::PathDir(StringExtensions::PathStripTrailingSlash(Page().path)).toUtf8();
    }
    // The other client, before it moves the folder back, gives another of its records a new name:
    // only a read of it after that shows it.
    void MoveBack()
    {
        QFile other(Full(Page().movedTo + Page().other.mid(Page().path.size())));
        ASSERT_TRUE(other.exists());
        ASSERT_TRUE(other.open(QIODevice::ReadWrite));
        std::unique_ptr<Resource> record;
        if (IsStation())
            record = std::make_unique<TriggerResource>(0);
        else
            record = std::make_unique<CueResource>(0);
        record->StringValue(other.readAll());
        if (auto *cue = dynamic_cast<CueResource *>(record.get()))
            cue->name = "Again";
        if (auto *button = dynamic_cast<TriggerResource *>(record.get()))
            button->name = "Again";
        ASSERT_TRUE(other.resize(0));
        ASSERT_TRUE(other.seek(0));
        other.write(record->StringValue());
        other.close();
        ASSERT_TRUE(QDir().rename(StringExtensions::PathStripTrailingSlash(Full(Page().movedTo)),
                                  StringExtensions::PathStripTrailingSlash(Full(Page().path))));
        backAt = fake.requests.size();
    }
    QString NameOf(const QString &path) const
    {
        const QVResourceListRowDataPtr record = RowOf(path) >= 0 ? List()->rowData(RowOf(path)) : nullptr;
        if (const auto *cue = dynamic_cast<const CueResource *>(record ? record->res.get() : nullptr))
            return cue->name;
        if (const auto *button = dynamic_cast<const TriggerResource *>(record ? record->res.get() : nullptr))
            return button->name;
        return {};
    }
    // The records of the list under the folder that were read since it came back.
    QStringList ReadSinceBack() const
    {
        QStringList read;
        for (qsizetype i = backAt; i < fake.requests.size(); ++i)
            if (fake.requests[i].method == "GET")
                read << QString::fromLatin1(fake.requests[i].target).remove("/sdcard/shows/Demo/");
        return read;
    }
    // The list's records of the folder on the card, by their paths, but the one edited, which keeps
    // its edits and is not read over.
    QStringList RecordsOnCard() const
    {
        QStringList records;
        const QString extension = Page().record.section(u'.', -1);
        for (const QString &file : Files(Page().path).keys()) {
            const QString path = Page().path + file;
            if (path.endsWith("." + extension) && path != Page().record &&
                StringExtensions::PathDir(path) == StringExtensions::PathDir(Page().record))
                records << path;
        }
        return records;
    }
    void Choose(SuperPopupMenu *menu, int64_t id)
    {
        ASSERT_NO_FATAL_FAILURE(UserChoices::ChooseMenuRow(menu, id));
        ASSERT_TRUE(waitUntil([&] { return Settled(); }, 15000));
    }

    qsizetype backAt = 0;
};

// Another client moves the folder the page shows away and back: the page tells it gone once, in
// words, whichever way it first hears of it; the navigation or the menus show what the card holds;
// the folder's parent is listed no more than once for it, and nothing is read or written under it
// once it is known gone, nor is an edit applied there. Moved back, it is learnt at the next look:
// every record of it read, and an edit turns Apply on.
TEST_P(GoneAndBackTest, AFolderMovedAwayIsToldGoneOnceAndLearntBackAtTheNextLook)
{
    const Shown &shown = Page();
    ScriptedUi &ui = ScriptedUi::Instance();
    bool edited = false;
    switch (How()) {
    case Heard::Store:
        ASSERT_TRUE(Edit(shown));
        edited = true;
        ASSERT_TRUE(waitUntil([&] { return Quiet(); }, 15000));
        ASSERT_NO_FATAL_FAILURE(TakeAway(shown, Taken::Moved));
        QTest::mouseClick(ApplyButton(), Qt::LeftButton);
        break;
    case Heard::Listing:
        if (shown.folder == Folder::Station) {
            // Another station shown meanwhile; this one chosen again lists its pages.
            ASSERT_NO_FATAL_FAILURE(Choose(Stations()->StationMenu(), 1));
            ASSERT_NO_FATAL_FAILURE(TakeAway(shown, Taken::Moved));
            ASSERT_NO_FATAL_FAILURE(UserChoices::ChooseMenuRow(Stations()->StationMenu(), TestShow::kPagedStation));
        } else if (shown.folder == Folder::StationPage) {
            // Another page shown meanwhile; this one chosen again lists its buttons.
            ASSERT_NO_FATAL_FAILURE(Choose(Stations()->PageMenu(), 5));
            ASSERT_NO_FATAL_FAILURE(TakeAway(shown, Taken::Moved));
            ASSERT_NO_FATAL_FAILURE(UserChoices::ChooseMenuRow(Stations()->PageMenu(), 1));
        } else {
            // Left, and shown again: its list is listed again.
            ASSERT_TRUE(Leave());
            ASSERT_TRUE(waitUntil([&] { return Quiet(); }, 15000));
            ASSERT_NO_FATAL_FAILURE(TakeAway(shown, Taken::Moved));
            ASSERT_TRUE(EditorWindowTesting::ClickItem(window, shown.item, shown.parent));
        }
        break;
    case Heard::Read:
        ASSERT_NO_FATAL_FAILURE(TakeAway(shown, Taken::Moved));
        ClickRow(RowOf(shown.other));
        break;
    case Heard::Counter:
        ASSERT_NO_FATAL_FAILURE(TakeAway(shown, Taken::Moved));
        Counters(2);
        break;
    }
    ASSERT_TRUE(waitUntil([&] { return ui.CountOf("message") >= 1 && ShownNames(shown) == CardNames(shown) && Quiet(); },
                          15000))
        << ShownNames(shown).join(',').toStdString() << "\n" << Since(takenAt).join('\n').toStdString();
    ASSERT_EQ(ui.CountOf("message"), 1) << ui.LastMessage().toStdString();
    EXPECT_EQ(ui.messages.first().message, Told(shown));
    ASSERT_TRUE(page);
    EXPECT_EQ(CurrentPage(window), page.data());
    EXPECT_TRUE(page->isVisibleTo(window)) << "the page shown is drawn";
    EXPECT_FALSE(ApplyButton()->isEnabled());
    if (onCard) {
        EXPECT_LE(Asked("PROPFIND", Parent()), 1) << Since(takenAt).join('\n').toStdString();
        EXPECT_LE(Asked("PROPFIND", "/sdcard/shows/Demo/"), 1) << Since(takenAt).join('\n').toStdString();
    }

    // What a stack or zone told gone plays is asked no more.
    const QByteArray poll = shown.folder == Folder::CueStack ? "/get.cgi?req=csi&name=" + shown.item.toUtf8()
                                                              : "/get.cgi?req=pzi&name=" + shown.item.toUtf8();
    if (onCard && !IsStation()) {
        const qsizetype polled = fake.Targets().count(poll);
        ASSERT_TRUE(StatusSeen());
        ASSERT_TRUE(StatusSeen());
        EXPECT_EQ(fake.Targets().count(poll), polled) << "polled while its folder is gone";
    }

    // An edit there is applied nowhere, and nothing more is read or written under the folder.
    const qsizetype told = fake.requests.size();
    // (A station chosen again has not shown its page's buttons yet.)
    if (!edited && RowOf(shown.record) >= 0) {
        ASSERT_TRUE(Edit(shown));
        edited = true;
    }
    EXPECT_FALSE(ApplyButton()->isEnabled());
    QTest::mouseClick(ApplyButton(), Qt::LeftButton);
    for (int row = 0; List() && row < List()->ListCount(); ++row)
        if (row != RowOf(shown.record))
            ClickRow(row);
    if (RowOf(shown.record) >= 0)
        ClickRow(RowOf(shown.record));
    ASSERT_TRUE(waitUntil([&] { return Quiet(); }, 15000));
    for (qsizetype i = told; i < fake.requests.size(); ++i)
        EXPECT_FALSE(fake.requests[i].target.startsWith("/sdcard/shows/Demo/" + shown.path.toUtf8()))
            << fake.requests[i].method.constData() << " " << fake.requests[i].target.constData();
    EXPECT_EQ(Writes(), How() == Heard::Store && onCard ? QStringList("PUT /sdcard/shows/Demo/" + shown.record)
                                                       : QStringList())
        << Since(takenAt).join('\n').toStdString();
    EXPECT_FALSE(Exists(shown.path)) << "the folder came back";

    // Moved back: the next look learns it, as the device's counter moves, or as the page is shown
    // again (a station's), or another item of the navigation is chosen (a stack's or zone's page,
    // which closes once left).
    ASSERT_NO_FATAL_FAILURE(MoveBack());
    if (How() == Heard::Counter) {
        Counters(3);
    } else if (IsStation()) {
        ASSERT_TRUE(Leave());

        ASSERT_TRUE(EditorWindowTesting::ClickItem(window, shown.item, shown.parent));
    } else {
        ASSERT_TRUE(EditorWindowTesting::ClickItem(window, shown.folder == Folder::CueStack ? "Intro" : "Side",
                                                   shown.folder == Folder::CueStack ? "Cues" : "Presets"));
        ASSERT_TRUE(waitUntil([&] { return EditorWindowTesting::Children(window, shown.parent).contains(shown.item) && Quiet(); },
                              15000))
            << EditorWindowTesting::Children(window, shown.parent).join(',').toStdString();
        ASSERT_TRUE(ShowPage(shown));
    }
    ASSERT_TRUE(waitUntil([&] { return ShownNames(shown) == CardNames(shown) && RowOf(shown.record) >= 0 && Settled(); },
                          15000))
        << ShownNames(shown).join(',').toStdString() << "\n" << Since(backAt).join('\n').toStdString();
    ASSERT_TRUE(page);
    EXPECT_EQ(CurrentPage(window), page.data());
    EXPECT_TRUE(page->isVisibleTo(window)) << "the page shown is drawn";
    EXPECT_EQ(NameOf(shown.other), "Again") << "read as the card holds it now\n" << Since(backAt).join('\n').toStdString();
    if (onCard) {
        for (const QString &record : RecordsOnCard())
            EXPECT_TRUE(ReadSinceBack().contains(record)) << record.toStdString() << " not read\n"
                                                          << Since(backAt).join('\n').toStdString();
    }
    // The Stations page keeps what it holds unstored whichever page is shown: the edit made while the
    // folder was gone is the row's still, now to apply or revert, and applied it reaches the card.
    if (edited && KeptWhenLeft(shown)) {
        ClickRow(RowOf(shown.record));
        ASSERT_TRUE(waitUntil([&] { return ShownRecord() == shown.record && NameField() && Settled(); }, 15000));
        EXPECT_EQ(NameField()->Text(), "Typed") << "the edit made while the folder was gone";
        EXPECT_TRUE(page->touched());
        EXPECT_TRUE(ApplyButton()->isEnabled());
        EXPECT_TRUE(RevertButton()->isEnabled());
        QTest::mouseClick(ApplyButton(), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return !page->touched() && Settled(); }, 15000))
            << Since(backAt).join('\n').toStdString();
        QFile stored(Full(shown.record));
        ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
        TriggerResource button(0);
        button.StringValue(stored.readAll());
        EXPECT_EQ(button.name, "Typed");
        EXPECT_EQ(ui.CountOf("message"), 1) << ui.LastMessage().toStdString();
    }
    ASSERT_TRUE(Edit(shown, QStringLiteral("Retyped")));
    EXPECT_TRUE(ApplyButton()->isEnabled());
    EXPECT_EQ(ui.CountOf("message"), 1) << ui.LastMessage().toStdString();
    if (onCard && !IsStation()) {
        const qsizetype polled = fake.Targets().count(poll);
        EXPECT_TRUE(waitUntil([&] { return fake.Targets().count(poll) > polled; }, 15000)) << "polled again once back";
    }
}

std::vector<BackCase> BackCases()
{
    std::vector<BackCase> cases;
    for (const Shown &shown : {kShown[0], kShown[1], kPagedStation, kShown[3]}) {
        for (const Heard heard : {Heard::Store, Heard::Listing, Heard::Read, Heard::Counter})
            cases.emplace_back(shown, heard, Where::Controller);
        for (const Heard heard : {Heard::Store, Heard::Read})
            cases.emplace_back(shown, heard, Where::Project);
    }
    return cases;
}

std::string BackCaseName(const testing::TestParamInfo<BackCase> &info)
{
    static const char *const kHeard[] = {"Store", "Listing", "Read", "Counter"};
    const auto &[shown, heard, where] = info.param;
    return std::string(shown.name) + "_" + kHeard[int(heard)] + (where == Where::Controller ? "" : "_InAProject");
}

INSTANTIATE_TEST_SUITE_P(Folders, GoneAndBackTest, testing::ValuesIn(BackCases()), BackCaseName);

// ---------------------------------------------------------------- what a listing still makes

struct KindFolder {
    const char *name;
    const char *item;
    const char *section;
    QString folder;
};

const KindFolder kKindFolders[] = {
    {"Macros", "Macros", "RESOURCES", "macros/"},      {"Groups", "Groups", "RESOURCES", "groups/"},
    {"Timers", "Timers", "TRIGGERS", "timers/"},       {"GlobalRules", "Global Rules", "TRIGGERS", "rules/"},
    {"Timecode", "Timecode", "TRIGGERS", "timecode/"}, {"DMXTriggers", "DMX", "TRIGGERS", "dmxtriggers/"},
    {"Sounds", "Sounds", "RESOURCES", "audio/"},       {"WebPages", "Web Pages", "RESOURCES", "web/"},
    {"Stations", "Stations", "TRIGGERS", "stations/"},
};

void PrintTo(const KindFolder &kind, std::ostream *out)
{
    *out << kind.name;
}

using KindCase = std::tuple<KindFolder, Where>;

class KindFolderTest : public testing::TestWithParam<KindCase>, protected GoneFolderFixture {
protected:
    void TearDown() override { Close(); }
};

// A kind's own folder that the show lacks is made by the listing of its page on a controller, and
// then listed as the empty folder it is; a project lists it as empty and makes nothing.
TEST_P(KindFolderTest, AKindsOwnFolderMissingIsMadeByItsListingOnAController)
{
    const KindFolder &kind = std::get<0>(GetParam());
    const Where where = std::get<1>(GetParam());
    ASSERT_NO_FATAL_FAILURE(Open(where, false));
    ASSERT_TRUE(QDir(Full(kind.folder)).removeRecursively());
    takenAt = fake.requests.size();
    ASSERT_TRUE(EditorWindowTesting::ClickItem(window, kind.item, kind.section));
    if (where == Where::Controller) {
        ASSERT_TRUE(waitUntil([&] { return Exists(kind.folder) && Quiet(); }, 15000)) << Since(takenAt).join('\n').toStdString();
        EXPECT_EQ(Asked("MKCOL", "/sdcard/shows/Demo/" + kind.folder.toUtf8()), 1);
        EXPECT_EQ(Writes(), QStringList("MKCOL /sdcard/shows/Demo/" + kind.folder)) << Since(takenAt).join('\n').toStdString();
    } else {
        ASSERT_TRUE(waitUntil([&] { return Quiet(); }, 15000));
        EXPECT_FALSE(Exists(kind.folder)) << "a project's folder is not made by viewing its page";
    }
    EXPECT_EQ(ScriptedUi::Instance().CountOf("message"), 0) << ScriptedUi::Instance().LastMessage().toStdString();
}

std::string KindCaseName(const testing::TestParamInfo<KindCase> &info)
{
    return std::string(std::get<0>(info.param).name) +
           (std::get<1>(info.param) == Where::Controller ? "OnAController" : "InAProject");
}

INSTANTIATE_TEST_SUITE_P(Kinds, KindFolderTest,
                         testing::Combine(testing::ValuesIn(kKindFolders),
                                          testing::Values(Where::Controller, Where::Project)),
                         KindCaseName);

// ---------------------------------------------------------------- a folder inside one still listed

class StationWebFolderTest : public testing::TestWithParam<Where>, protected GoneFolderFixture {
protected:
    void TearDown() override { Close(); }
};

// Station 2 has no web folder yet: shown, it gets one with a blank layout, without a word, since the
// card still lists the station.
TEST_P(StationWebFolderTest, AStationStillListedHasItsMissingWebFolderMade)
{
    ASSERT_NO_FATAL_FAILURE(Open(GetParam(), false));
    ASSERT_FALSE(Exists("stations/2/html"));
    ASSERT_TRUE(EditorWindowTesting::ClickItem(window, "Stations", "TRIGGERS"));
    page = CurrentPage(window);
    auto *stations = qobject_cast<StationsEditorPanel *>(page.data());
    ASSERT_TRUE(stations);
    ASSERT_TRUE(waitUntil([&] { return stations->StationMenu()->RowWithID(2, {}, 0) >= 0 && Settled(); }, 15000));
    takenAt = fake.requests.size();
    QTest::mouseClick(stations->StationMenu(), Qt::LeftButton, {}, QPoint(20, 10));
    stations->StationMenu()->hidePopup();
    stations->StationMenu()->setCurrentIndex(stations->StationMenu()->RowWithID(2, {}, 0));
    ASSERT_TRUE(waitUntil([&] { return Exists("stations/2/html/0.layout") && Settled(); }, 15000));
    if (onCard) {
        EXPECT_EQ(Writes().mid(0, 2), QStringList({"MKCOL /sdcard/shows/Demo/stations/2/html/",
                                                   "PUT /sdcard/shows/Demo/stations/2/html/0.layout"}));
        EXPECT_EQ(Writes().count("MKCOL /sdcard/shows/Demo/stations/2/html/"), 1);
    }
    EXPECT_TRUE(Exists("stations/2/station.cfg"));
    EXPECT_EQ(ScriptedUi::Instance().CountOf("message"), 0) << ScriptedUi::Instance().LastMessage().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Places, StationWebFolderTest, testing::Values(Where::Controller, Where::Project),
                         [](const testing::TestParamInfo<Where> &info) {
                             return std::string(info.param == Where::Controller ? "OnAController" : "InAProject");
                         });

} // namespace
} // namespace gone_folder
