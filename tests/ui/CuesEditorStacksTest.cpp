// The settings menu of the cue list page and the stacks and zones it makes, renames and deletes, on
// a fake device whose card is a real WebDAV server: the menu as shown, the requests on the wire, the
// folders on the card and the navigation list afterwards.
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <ostream>
#include <string>

#include "CuesOnDevice.h"
#include "DeviceMarker.h"
#include "UserChoices.h"
#include "controls/NewCueStackWindow.h"
#include "controls/SuperPushButton.h"
#include "controls/SuperSpriteButton.h"
#include "controls/SuperTextField.h"
#include "device/DeviceErrorText.h"
#include "device/TransportCodes.h"
#include "editors/cues/CuePropertiesPanel.h"
#include "editors/cues/CueStackDialogs.h"
#include "panels/DuplicateWindow.h"
#include "device/RequestReply.h"
#include "platform/TextField.h"

namespace {

using EditorWindowTesting::Children;

// The tests work the page as a user does: Menu() picks a row of the settings popup by its index,
// Sheet() waits for the dialog this brings up, and keys or clicks finish it. Requests() and
// IndexOf() then read the fake device's log, which is in order of arrival. A request that must not
// happen can only be ruled out after waiting for something later, so such checks follow a wait for
// a final result or for a marker request.
class CuesEditorStacksTest : public CuesOnDevice {
protected:
    // Presses the settings button with the answer queued (-1: nothing chosen) and returns the menu.
    QList<platform::PopupEntry> Menu(CuesEditorPanel *page, int answer = -1)
    {
        ScriptedUi &ui = ScriptedUi::Instance();
        // The popups recorded so far are counted first, so that one left from an earlier call is
        // not taken for this one's.
        const qsizetype before = ui.popups.size();
        // The answer has to be queued before the click, because the popup is answered while the
        // click is being handled. Indexes count the separator too: 0 duplicate, 2 add, 3 rename, 4
        // delete.
        if (answer >= 0)
            ui.popupAnswers.enqueue(answer);
        QTest::mouseClick(page->SettingsButton(), Qt::LeftButton, {}, QPoint(8, 8));
        // No popup, or more than one, gives an empty list, which fails the caller's comparison
        // with the expected rows.
        if (ui.popups.size() != before + 1)
            return {};
        return ui.popups.last().entries;
    }
    // Puts the enabled state into the text, so one comparison of lists covers wording, order and
    // state.
    static QStringList Texts(const QList<platform::PopupEntry> &entries)
    {
        QStringList texts;
        for (const auto &e : entries)
            texts << e.text + (e.enabled ? "" : " (off)");
        return texts;
    }
    // Only a visible dialog counts, since one that was closed earlier may still be a child of the
    // window. Returns null when none appears in time, so callers assert on the result.
    template <typename Dialog> Dialog *Sheet()
    {
        Dialog *found = nullptr;
        if (!waitUntil([&] {
                for (Dialog *d : window->findChildren<Dialog *>())
                    if (d->isVisible())
                        found = d;
                return found != nullptr;
            }))
            return nullptr;
        return found;
    }
    // Targets are compared by their end, so the "/sdcard" prefix can be left out and "/" alone
    // counts the requests made for folders.
    int Requests(const QByteArray &method, const QByteArray &targetEnd) const
    {
        int n = 0;
        for (const FakeDevice::Request &r : fake.requests)
            n += r.method == method && r.target.endsWith(targetEnd);
        return n;
    }
    // Gives the place of the first match in the log, or -1 when there is none. Comparing two
    // places tells which request reached the device first.
    int IndexOf(const QByteArray &method, const QByteArray &targetEnd) const
    {
        for (int i = 0; i < fake.requests.size(); ++i)
            if (fake.requests[i].method == method && fake.requests[i].target.endsWith(targetEnd))
                return i;
        return -1;
    }
    static constexpr QChar kEllipsis = QChar(0x2026);
};

TEST_F(CuesEditorStacksTest, MenuRowsFollowTheIdiomTheStackAndTheSelection)
{
    CuesEditorPanel *list = Show("Cues", "RESOURCES", 0);
    ASSERT_TRUE(list);
    // The default list is not a stack itself, so renaming and deleting are off and name no stack,
    // while adding one is possible. Duplicating is off because no row is selected.
    EXPECT_EQ(Texts(Menu(list)),
              (QStringList{QString("Duplicate Cue%1 (off)").arg(kEllipsis), "-", QString("Add New Cue Stack%1").arg(kEllipsis),
                           QString("Rename Cue Stack%1 (off)").arg(kEllipsis),
                           QString("Delete Cue Stack%1 (off)").arg(kEllipsis)}));

    CuesEditorPanel *main = Show("Main", "Cues", 2);
    ASSERT_TRUE(main);
    EXPECT_EQ(Texts(Menu(main)),
              (QStringList{QString("Duplicate Cue%1 (off)").arg(kEllipsis), "-", QString("Add New Cue Stack%1").arg(kEllipsis),
                           QString("Rename \"Main\"%1").arg(kEllipsis), QString("Delete \"Main\"%1").arg(kEllipsis)}));
    main->ObjectList()->setSelectedRow(0);
    EXPECT_TRUE(Menu(main).value(0).enabled) << "duplicating needs a selected row";

    CuesEditorPanel *zone = Show("Stage", "Presets", 0);
    ASSERT_TRUE(zone);
    EXPECT_EQ(Texts(Menu(zone)),
              (QStringList{QString("Duplicate Preset%1 (off)").arg(kEllipsis), "-", QString("Add New Zone%1").arg(kEllipsis),
                           QString("Rename \"Stage\"%1").arg(kEllipsis), QString("Delete \"Stage\"%1").arg(kEllipsis)}));
    // A disabled row does nothing when it is chosen anyway.
    platform::MenuItem off(QStringLiteral("3"), QStringLiteral("Delete"));
    off.enabled = false;
    // The handler is called directly, past the popup, to show that it checks the item's state
    // itself and opens no delete dialog.
    zone->SettingsButton_MenuAction(off);
    EXPECT_EQ(window->findChildren<DeleteCueStackWindow *>().size(), 0);
}

TEST_F(CuesEditorStacksTest, ANewCueStackIsAFolderAndNothingIsSent)
{
    CuesEditorPanel *main = Show("Main", "Cues", 2);
    ASSERT_TRUE(main);
    Menu(main, 2);
    auto *sheet = Sheet<NewCueStackWindow>();
    ASSERT_TRUE(sheet);
    QTest::keyClicks(sheet->NameField(), "Encore");
    QTest::keyClick(sheet->NameField(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return Children(window, "Cues") == QStringList({"Encore", "Intro", "Main"}); }, 15000));
    EXPECT_TRUE(server.Exists("shows/Demo/cues/Encore"));
    EXPECT_EQ(Requests("MKCOL", "/shows/Demo/cues/Encore/"), 1);
    // A cue stack is nothing but a folder, so the device is sent no command, unlike with a zone,
    // whose changes end in LOAD ZONES.
    EXPECT_TRUE(Commands().isEmpty());
    EXPECT_EQ(EditorWindowTesting::CurrentPage(window), main) << "the new stack is not selected";
    EXPECT_EQ(window->SourceList()->SelectedItem(), EditorWindowTesting::Item(window, "Main", "Cues"));
    // Row 3 is the rename item, which is off when no stack is chosen. It being enabled shows that
    // rebuilding the navigation list did not lose the page's stack.
    EXPECT_TRUE(Menu(main).value(3).enabled) << "the stack shown is still the one chosen";
}

TEST_F(CuesEditorStacksTest, ANewZoneGetsItsRecordThenOneLoadZones)
{
    CuesEditorPanel *stage = Show("Stage", "Presets", 0);
    ASSERT_TRUE(stage);
    Menu(stage, 2);
    auto *sheet = Sheet<NewCueStackWindow>();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->windowTitle(), "New Zone");
    QTest::keyClicks(sheet->NameField(), "Front");
    QTest::keyClick(sheet->NameField(), Qt::Key_Return);
    // The command is the last step of making a zone, so once it is seen, the folder and its record
    // must already be on the card.
    ASSERT_TRUE(waitUntil([&] { return Commands() == QStringList{"LOAD ZONES"}; }, 15000));
    ASSERT_TRUE(server.Exists("shows/Demo/presets/Front/0.zone"));
    ZoneResource stored;
    // With an argument StringValue() reads a record from text; without one it writes it. Parsing
    // the stored file checks its meaning and not its exact bytes.
    stored.StringValue(server.ReadFile("shows/Demo/presets/Front/0.zone"));
    EXPECT_EQ(stored.mask, QByteArray(ZoneResource::kMaskSize, '\0'));
    EXPECT_EQ(stored.playbackIndex, 0);
    const int put = IndexOf("PUT", "/shows/Demo/presets/Front/0.zone");
    // On the wire the command is part of a GET's query, with its space written as a plus sign.
    const int load = IndexOf("GET", "cmd=LOAD+ZONES");
    EXPECT_LT(IndexOf("MKCOL", "/shows/Demo/presets/Front/"), put);
    EXPECT_LT(put, load) << "the zones are reloaded only once the record is there";
    ASSERT_TRUE(waitUntil([&] { return Children(window, "Presets") == QStringList({"Front", "Stage"}); }, 15000));
    // Looked at again once the navigation list has been refreshed, so a second reload set off by
    // that refresh would be found.
    EXPECT_EQ(Commands(), QStringList{"LOAD ZONES"});
    EXPECT_EQ(window->SourceList()->SelectedItem(), EditorWindowTesting::Item(window, "Stage", "Presets"));
    EXPECT_TRUE(Menu(stage).value(4).enabled) << "the zone shown is still the one chosen";
}

// The list is made anew when the show becomes the device's active show, or stops being it. The
// stack the user chose stays chosen, for the settings menu too; its page is neither shown nor read
// again, and nothing is stored.
TEST_F(CuesEditorStacksTest, TheStackChosenStaysChosenWhenTheShowBecomesActiveOrNot)
{
    // Returns true only when the change is complete and the log has settled. The marker is a
    // request asked for after the listings, so once it is answered, what the change set off before
    // it has been logged.
    const auto showActive = [&](bool active) {
        // Counted before the change, so that only a listing made because of it can end the wait.
        const int zoneListings = Requests("PROPFIND", "/shows/Demo/presets/");
        device->RunningShowChanged(active ? "shows/Demo/" : "shows/Other/");
        device->SystemStatusObserversNotify(EditorWindowTesting::Status());
        // The zones are listed once the stacks are; the marker comes back after both.
        return window->isShowActive() == active &&
               waitUntil([&] { return Requests("PROPFIND", "/shows/Demo/presets/") > zoneListings; }, 15000) &&
               WebDAVMarkerAnswered(*device, fake, "shows/Demo/show.cfg");
    };
    // Starting from not active makes both passes of the loop below real changes, first to active
    // and then back.
    ASSERT_TRUE(showActive(false));
    ASSERT_TRUE(EditorWindowTesting::ClickItem(window, "Main", "Cues"));
    auto *main = qobject_cast<CuesEditorPanel *>(EditorWindowTesting::CurrentPage(window));
    ASSERT_TRUE(main);
    ASSERT_TRUE(waitUntil([&] { return main->ObjectList()->ListCount() == 2; }, 15000));
    // Lets the reads of the page's own cues finish, so that none of them is logged after the count
    // taken in the loop and mistaken for a new one.
    ASSERT_TRUE(WebDAVMarkerAnswered(*device, fake, "shows/Demo/show.cfg"));

    for (const bool active : {true, false}) {
        SCOPED_TRACE(active ? "active" : "not active");
        const qsizetype before = fake.requests.size();
        ASSERT_TRUE(showActive(active));
        // Looked up again in each pass, because the list has been made anew and an item fetched
        // earlier would belong to the old one.
        const NQSourceListItem::Ptr stack = EditorWindowTesting::Item(window, "Main", "Cues");
        ASSERT_TRUE(stack);
        EXPECT_EQ(window->SourceList()->SelectedItem(), stack);
        EXPECT_EQ(window->SelectedSourceListItem(), stack);
        EXPECT_EQ(EditorWindowTesting::CurrentPage(window), main);
        // Leaves out the first three rows, which are the duplicate item, the separator and the add
        // item. The two that remain must still name the stack.
        EXPECT_EQ(Texts(Menu(main)).mid(3), (QStringList{QString("Rename \"Main\"%1").arg(kEllipsis),
                                                          QString("Delete \"Main\"%1").arg(kEllipsis)}));
        QList<QByteArray> card;
        // Only requests to the card are collected, which leaves out commands and status requests
        // sent to the device itself.
        for (qsizetype i = before; i < fake.requests.size(); ++i)
            if (fake.requests[i].target.startsWith("/sdcard/"))
                card << fake.requests[i].method + ' ' + fake.requests[i].target;
        // The whole list is compared, so a cue read again or a file stored would appear as an
        // extra entry. The last GET is the marker's own.
        EXPECT_EQ(card, (QList<QByteArray>{"PROPFIND /sdcard/shows/Demo/cues/", "PROPFIND /sdcard/shows/Demo/presets/",
                                           "GET /sdcard/shows/Demo/show.cfg"}))
            << "the navigation's listings only";
    }
}

TEST_F(CuesEditorStacksTest, AZoneReloadTheDeviceRefusesIsToldOnceOverTheWindow)
{
    CuesEditorPanel *stage = Show("Stage", "Presets", 0);
    ASSERT_TRUE(stage);
    // Set up before the zone is made, because the reload goes out without further input as soon as
    // the record is stored.
    fake.Script("/exe.cgi", FakeDevice::Reply::Malformed());
    Menu(stage, 2);
    auto *sheet = Sheet<NewCueStackWindow>();
    ASSERT_TRUE(sheet);
    QTest::keyClicks(sheet->NameField(), "Front");
    QTest::keyClick(sheet->NameField(), Qt::Key_Return);
    ScriptedUi &ui = ScriptedUi::Instance();
    ASSERT_TRUE(waitUntil([&] { return ui.CountOf("message") == 1; }, 15000));
    // The command did reach the device; it is only its answer that cannot be read.
    EXPECT_TRUE(Commands().contains("LOAD ZONES"));
    // An answer that is no HTTP leaves unknown whether the device took the change up.
    EXPECT_EQ(ui.LastMessage(),
              "The change may or may not have been taken up (\"LOAD ZONES\"): no answer came from the device.");
    // The unreadable answer is explained to the user as a lost connection.
    EXPECT_EQ(ui.messages.last().explanation, DeviceErrorText(TransportCodes::LostConnection));
    EXPECT_EQ(ui.messageWindows.last(), window);
    EXPECT_TRUE(server.Exists("shows/Demo/presets/Front/0.zone")) << "the zone itself is made";
}

TEST_F(CuesEditorStacksTest, ANameInUseInAnyCaseIsRefusedWithAMessage)
{
    // Kept to show at the end that the refused names left the existing cue as it was, not merely
    // that its folder is still there.
    const QByteArray mainCue = server.ReadFile("shows/Demo/cues/Main/1.00.cue");
    CuesEditorPanel *intro = Show("Intro", "Cues", 0);
    ASSERT_TRUE(intro);
    ScriptedUi &ui = ScriptedUi::Instance();

    Menu(intro, 2);
    auto *create = Sheet<NewCueStackWindow>();
    ASSERT_TRUE(create);
    QTest::keyClicks(create->NameField(), "mAIN");
    QTest::keyClick(create->NameField(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return ui.CountOf("message") == 1; }, 15000));
    // The message quotes the name as it was typed, not as the existing stack spells it.
    EXPECT_TRUE(ui.LastMessage().contains("\"mAIN\"")) << ui.LastMessage().toStdString();
    Menu(intro, 3);
    auto *rename = Sheet<RenameCueStackWindow>();
    ASSERT_TRUE(rename);
    // The field opens with the old name selected, so typing replaces "Intro" and does not add to
    // it.
    QTest::keyClicks(rename->NameField(), "MAIN");
    QTest::keyClick(rename->NameField(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return ui.CountOf("message") == 2; }, 15000));

    CuesEditorPanel *stage = Show("Stage", "Presets", 0);
    ASSERT_TRUE(stage);
    const QByteArray zoneRecord = server.ReadFile("shows/Demo/presets/Stage/0.zone");
    Menu(stage, 2);
    auto *createZone = Sheet<NewCueStackWindow>();
    ASSERT_TRUE(createZone);
    QTest::keyClicks(createZone->NameField(), "stage");
    QTest::keyClick(createZone->NameField(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return ui.CountOf("message") == 3; }, 15000));

    // Checked after the third refusal, so these cover all the attempts together: no folder made,
    // none moved and no zone record written.
    EXPECT_EQ(Requests("MKCOL", "/"), 0);
    EXPECT_EQ(Requests("MOVE", "/"), 0);
    EXPECT_EQ(Requests("PUT", ".zone"), 0);
    EXPECT_EQ(server.ReadFile("shows/Demo/cues/Main/1.00.cue"), mainCue);
    EXPECT_EQ(server.ReadFile("shows/Demo/presets/Stage/0.zone"), zoneRecord);
    EXPECT_TRUE(Commands().isEmpty());
    EXPECT_EQ(Children(window, "Cues"), TestShow::kCueStacks);
}

// A stack or zone another client made behind the list's back: a new one or a rename onto its name
// is refused in words, its folder is kept as it is, and the navigation list then shows it.
struct CardOnlyName {
    // One way of running into a name that only the card knows. It also serves as the last part of
    // the test's name.
    const char *name;
    const char *page;
    // The heading in the navigation list. It also decides whether the message speaks of a cue
    // stack or a zone.
    const char *parent;
    // The number of rows the page must list before the test goes on.
    int rows;
    int menuRow; // 2: Add New, 3: Rename
    // The file the other client stores. Its folder, "Hidden", is what makes the name taken.
    const char *file;
    // What the navigation list shows under the heading once the refusal has made it read the card
    // again.
    QStringList children;
};

// Found by gtest through the argument's type. Without it a failure would print the raw bytes of
// the struct.
void PrintTo(const CardOnlyName &c, std::ostream *out)
{
    *out << c.name;
}

class CuesEditorStacksCardOnly : public CuesEditorStacksTest, public ::testing::WithParamInterface<CardOnlyName> {};

TEST_P(CuesEditorStacksCardOnly, ANameOnlyTheCardHoldsIsRefusedAndTheListShowsIt)
{
    const CardOnlyName &c = GetParam();
    CuesEditorPanel *page = Show(c.page, c.parent, c.rows);
    ASSERT_TRUE(page);
    // This need not be a readable record, since the test only checks that the same bytes are still
    // there afterwards.
    const QByteArray theirs("another client's record");
    // Written only after the page has been shown, so the navigation list does not know the name
    // and the clash can be found only by asking the card.
    server.WriteFile(c.file, theirs);
    ScriptedUi &ui = ScriptedUi::Instance();
    // The log is checked from here on, which leaves out the requests made while the page was being
    // opened.
    const qsizetype from = fake.requests.size();

    Menu(page, c.menuRow);
    platform::TextField *field = nullptr;
    if (c.menuRow == 2) {
        auto *create = Sheet<NewCueStackWindow>();
        ASSERT_TRUE(create);
        field = create->NameField();
    } else {
        auto *rename = Sheet<RenameCueStackWindow>();
        ASSERT_TRUE(rename);
        field = rename->NameField();
        // The rename dialog starts with the old name in its field, so it is emptied before the new
        // name is typed.
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
    }
    QTest::keyClicks(field, "Hidden");
    QTest::keyClick(field, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return ui.CountOf("message") == 1; }, 15000));
    const QString kind = QString::fromLatin1(c.parent) == "Cues" ? "cue stack" : "zone";
    EXPECT_EQ(ui.messages.first().message, "There is already a " + kind + " called \"Hidden\".");
    ASSERT_TRUE(waitUntil([&] { return Children(window, c.parent) == c.children; }, 15000))
        << Children(window, c.parent).join(',').toStdString();
    // Finding the clash and refreshing the list may only read. A MKCOL, MOVE, PUT or DELETE here
    // would mean that the other client's folder had been touched or risked.
    for (qsizetype i = from; i < fake.requests.size(); ++i) {
        const QByteArray &method = fake.requests[i].method;
        EXPECT_TRUE(method == "GET" || method == "PROPFIND")
            << method.constData() << " " << fake.requests[i].target.constData();
    }
    EXPECT_EQ(server.ReadFile(c.file), theirs);
    // Counted again after the list has been refreshed, since the refresh must not bring up a
    // second message.
    EXPECT_EQ(ui.CountOf("message"), 1) << ui.LastMessage().toStdString();
}

// The names become part of the test names, so they have to be unique and made of letters, digits
// or underscores only.
INSTANTIATE_TEST_SUITE_P(
    Names, CuesEditorStacksCardOnly,
    testing::Values(CardOnlyName{"NewStack", "Intro", "Cues", 0, 2, "shows/Demo/cues/Hidden/4.00.cue",
                                 {"Hidden", "Intro", "Main"}},
                    CardOnlyName{"RenamedStack", "Intro", "Cues", 0, 3, "shows/Demo/cues/Hidden/4.00.cue",
                                 {"Hidden", "Intro", "Main"}},
                    CardOnlyName{"RenamedZone", "Stage", "Presets", 0, 3, "shows/Demo/presets/Hidden/0.zone",
                                 {"Hidden", "Stage"}}),
    [](const testing::TestParamInfo<CardOnlyName> &info) { return std::string(info.param.name); });

TEST_F(CuesEditorStacksTest, RenamingByKeysMovesTheFolderAndSelectsTheNewName)
{
    CuesEditorPanel *main = Show("Main", "Cues", 2);
    ASSERT_TRUE(main);
    Menu(main, 3);
    auto *sheet = Sheet<RenameCueStackWindow>();
    ASSERT_TRUE(sheet);
    // With the whole name selected, the first key typed replaces it.
    EXPECT_EQ(sheet->NameField()->selectedText(), "Main");
    // A change of letter case only, or an empty name, sends nothing.
    QTest::keyClicks(sheet->NameField(), "MAIN");
    QTest::keyClick(sheet->NameField(), Qt::Key_Return);
    sheet->NameField()->selectAll();
    QTest::keyClick(sheet->NameField(), Qt::Key_Backspace);
    QTest::keyClick(sheet->NameField(), Qt::Key_Return);
    // Both refused attempts leave the dialog open, so the user can go on typing in the same field.
    ASSERT_TRUE(sheet->isVisible());
    QTest::keyClicks(sheet->NameField(), "Finale");
    QTest::keyClick(sheet->NameField(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return Children(window, "Cues") == QStringList({"Finale", "Intro"}); }, 15000));
    // A wait of its own, because the new name may be in the list before it is selected.
    ASSERT_TRUE(waitUntil([&] { return window->SelectedSourceListItem() &&
                                       window->SelectedSourceListItem()->Name == "Finale"; }, 15000));
    // Exactly one move also shows that neither of the two earlier attempts sent anything.
    EXPECT_EQ(Requests("MOVE", "/shows/Demo/cues/Main/"), 1);
    EXPECT_TRUE(server.Exists("shows/Demo/cues/Finale/1.00.cue"));
    EXPECT_FALSE(server.Exists("shows/Demo/cues/Main"));
    EXPECT_TRUE(Commands().isEmpty()) << "nothing is sent for a cue stack";
}

// The edits of the stack shown are stored into its folder before the folder moves: the move is
// asked for only once the device has answered that store, however long the answer takes.
TEST_F(CuesEditorStacksTest, RenamingTheShownStackMovesItOnlyOnceTheStoreOfItsEditsIsAnswered)
{
    CuesEditorPanel *main = Show("Main", "Cues", 2);
    ASSERT_TRUE(main);
    QVResourceListBox *list = main->ObjectList();
    // The click lands in the number column. The live column to its left has actions of its own, so
    // a click there might do more than select the row.
    UserChoices::ClickListRow(list, RowOf(main, 100), list->ColumnLeft(1) + 4);
    // The edit needs the cue's record to be shown and its panel built. Cue 1.00 has the id 100.
    ASSERT_TRUE(waitUntil([&] { return main->shownCue() && main->shownCue()->resID == 100 && main->propertiesPanel(); }));
    SuperTextField *name = main->propertiesPanel()->NameField;
    name->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(waitUntil([&] { return name->hasFocus(); }));
    name->selectAll();
    QTest::keyClicks(name, "Opening");
    // The rest depends on there being an unstored edit: without one the rename would have no store
    // to wait for.
    ASSERT_TRUE(main->touched());

    // From here the fake device takes this PUT but keeps its answer back until Release(), which
    // gives the test a fixed moment in which the store is under way.
    FakeDevice::Held store = fake.Hold("/sdcard/shows/Demo/cues/Main/1.00.cue", "PUT");
    Menu(main, 3);
    auto *sheet = Sheet<RenameCueStackWindow>();
    ASSERT_TRUE(sheet);
    QTest::keyClicks(sheet->NameField(), "Finale");
    QTest::keyClick(sheet->NameField(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return store.Waiting() == 1; }, 15000));

    // A request asked for after the store comes back while the store's answer is held.
    bool markerRead = false;
    auto *marker = RequestReply::ForObject(window, "a marker");
    marker->objectArrived = [&](const QVariant &) { markerRead = true; };
    device->RequestLoadFile(QString(), "shows/Demo/show.cfg", marker, QVariant());
    ASSERT_TRUE(waitUntil([&] { return markerRead; }, 15000));
    // The marker's answer shows that the device goes on serving requests, so a move that did not
    // wait for the store would have been logged by now.
    EXPECT_EQ(Requests("MOVE", "/"), 0) << "no move while the store is unanswered";
    EXPECT_TRUE(server.Exists("shows/Demo/cues/Main/1.00.cue"));

    store.Release();
    ASSERT_TRUE(waitUntil([&] { return Children(window, "Cues") == QStringList({"Finale", "Intro"}); }, 15000));
    const int put = IndexOf("PUT", "/shows/Demo/cues/Main/1.00.cue");
    const int move = IndexOf("MOVE", "/shows/Demo/cues/Main/");
    // A missing PUT would have the place -1, which lies before any move and would let the next
    // check pass.
    ASSERT_GE(put, 0);
    EXPECT_GT(move, put);
    EXPECT_EQ(Requests("MOVE", "/"), 1);
    // The page that gives way to the new name asks nothing more of the old folder, whose answers
    // would race the move.
    for (int i = put + 1; i < fake.requests.size(); ++i)
        EXPECT_FALSE(fake.requests[i].method != "MOVE" && fake.requests[i].target.contains("/cues/Main/"))
            << fake.requests[i].method.toStdString() << " " << fake.requests[i].target.toStdString();
    EXPECT_TRUE(fake.requests[put].body.contains("Opening"));
    // The renamed folder holds exactly the bytes that were stored, so the edit moved along with
    // the stack.
    EXPECT_EQ(server.ReadFile("shows/Demo/cues/Finale/1.00.cue"), fake.requests[put].body);
    EXPECT_FALSE(server.Exists("shows/Demo/cues/Main"));
    EXPECT_EQ(ScriptedUi::Instance().CountOf("message"), 0);
}

// A delete or a copy of one of the stack's cues that the device has not answered yet holds the move
// back as a store does: the folder moves only once it has ended, and the renamed stack holds what the
// user chose.
struct HeldChange {
    const char *name;
    // The method both selects what Start() does and names the request whose answer is held back.
    QByteArray method;
    // What the stack's folder holds under its new name once both are done.
    QStringList present;
    // Files that must be gone from the renamed folder. A delete overtaken by the move would leave
    // its file here.
    QStringList absent;
    // The messages the user sees: the delete asks first, and nothing fails.
    int messages;
};

class CuesEditorStacksHeldChange : public CuesEditorStacksTest, public ::testing::WithParamInterface<HeldChange> {
protected:
    // Deletes cue 2.5, or copies it as cue 11, as the user does.
    void Start(CuesEditorPanel *main)
    {
        // A failed ASSERT in this method ends only the method and not the test. The caller then
        // waits in vain for the held request and fails there.
        QVResourceListBox *list = main->ObjectList();
        UserChoices::ClickListRow(list, RowOf(main, 250), list->ColumnLeft(1) + 4);
        ASSERT_TRUE(waitUntil([&] { return main->shownCue() && main->shownCue()->resID == 250; }));
        if (GetParam().method == "DELETE") {
            // Deleting asks for confirmation, so the answer is queued before the click that brings
            // up the question.
            ScriptedUi::Instance().messageAnswers.enqueue(platform::MessageAnswer::Action);
            QTest::mouseClick(main->DeleteButton(), Qt::LeftButton, {}, QPoint(8, 8));
            return;
        }
        // Row 0 is the duplicate item, which is enabled because the click above has selected a
        // row.
        Menu(main, 0);
        auto *dialog = Sheet<DuplicateWindow>();
        ASSERT_TRUE(dialog);
        // Typing replaces whatever number the dialog suggests. The number 11 becomes the file
        // 11.00.cue.
        dialog->NumberField->selectAll();
        QTest::keyClicks(dialog->NumberField, "11");
        QTest::keyClick(dialog->NumberField, Qt::Key_Return);
    }
};

TEST_P(CuesEditorStacksHeldChange, RenamingTheShownStackMovesItOnlyOnceTheChangeIsAnswered)
{
    CuesEditorPanel *main = Show("Main", "Cues", 2);
    ASSERT_TRUE(main);
    const QByteArray first = server.ReadFile("shows/Demo/cues/Main/1.00.cue");
    const QByteArray cue = server.ReadFile("shows/Demo/cues/Main/2.50.cue");
    // A COPY is addressed to its source, as a DELETE is to its victim, so the same path serves for
    // both cases.
    FakeDevice::Held change = fake.Hold("/sdcard/shows/Demo/cues/Main/2.50.cue", GetParam().method);
    Start(main);
    ASSERT_TRUE(waitUntil([&] { return change.Waiting() == 1; }, 15000));

    Menu(main, 3);
    auto *sheet = Sheet<RenameCueStackWindow>();
    ASSERT_TRUE(sheet);
    QTest::keyClicks(sheet->NameField(), "Finale");
    QTest::keyClick(sheet->NameField(), Qt::Key_Return);
    // The dialog closing shows that the rename has been accepted. The marker must be asked for
    // after that, or its answer would say nothing about a move.
    ASSERT_TRUE(waitUntil([&] { return !sheet->isVisible(); }, 15000));
    // A request asked for after the rename comes back while the change's answer is held.
    bool markerRead = false;
    auto *marker = RequestReply::ForObject(window, "a marker");
    marker->objectArrived = [&](const QVariant &) { markerRead = true; };
    device->RequestLoadFile(QString(), "shows/Demo/show.cfg", marker, QVariant());
    ASSERT_TRUE(waitUntil([&] { return markerRead; }, 15000));
    EXPECT_EQ(Requests("MOVE", "/"), 0) << "no move while the " << GetParam().name << " is unanswered";
    EXPECT_TRUE(server.Exists("shows/Demo/cues/Main/1.00.cue"));

    change.Release();
    ASSERT_TRUE(waitUntil([&] { return Children(window, "Cues") == QStringList({"Finale", "Intro"}); }, 15000));
    const int held = IndexOf(GetParam().method, "/shows/Demo/cues/Main/2.50.cue");
    const int move = IndexOf("MOVE", "/shows/Demo/cues/Main/");
    ASSERT_GE(held, 0);
    EXPECT_GT(move, held);
    EXPECT_EQ(Requests("MOVE", "/"), 1);
    EXPECT_FALSE(server.Exists("shows/Demo/cues/Main"));
    // The copy 11.00.cue is expected to have the same bytes as 2.50.cue, because the device copies
    // the file as it is and the new number is only in its name.
    for (const QString &file : GetParam().present)
        EXPECT_EQ(server.ReadFile("shows/Demo/cues/Finale/" + file), file == "1.00.cue" ? first : cue)
            << file.toStdString();
    for (const QString &file : GetParam().absent)
        EXPECT_FALSE(server.Exists("shows/Demo/cues/Finale/" + file)) << file.toStdString();
    EXPECT_EQ(ScriptedUi::Instance().CountOf("message"), GetParam().messages);
}

INSTANTIATE_TEST_SUITE_P(
    DeleteAndCopy, CuesEditorStacksHeldChange,
    ::testing::Values(HeldChange{"delete", "DELETE", {"1.00.cue"}, {"2.50.cue"}, 1},
                      HeldChange{"copy", "COPY", {"1.00.cue", "2.50.cue", "11.00.cue"}, {}, 0}),
    [](const ::testing::TestParamInfo<HeldChange> &info) { return std::string(info.param.name); });

// Only the stack's own stores hold a move back: another request of the window under way (a record
// still being read) does not.
TEST_F(CuesEditorStacksTest, ARenameIsNotHeldBackByARequestThatIsNoStoreOfTheStack)
{
    // Set before the page is shown, since the page reads its records as soon as it has listed
    // them.
    FakeDevice::Held read = fake.Hold("/sdcard/shows/Demo/cues/Main/2.50.cue", "GET");
    CuesEditorPanel *main = Show("Main", "Cues", 2);
    ASSERT_TRUE(main);
    // The rows come from the folder's listing, so the page is complete and usable while this one
    // record is still unread.
    ASSERT_TRUE(waitUntil([&] { return read.Waiting() == 1; }, 15000));

    Menu(main, 3);
    auto *sheet = Sheet<RenameCueStackWindow>();
    ASSERT_TRUE(sheet);
    QTest::keyClicks(sheet->NameField(), "Finale");
    QTest::keyClick(sheet->NameField(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return Requests("MOVE", "/shows/Demo/cues/Main/") == 1; }, 15000))
        << "the move goes while the read is still unanswered";
    // Proves that the read was still open when the move went out, and had not simply ended in
    // time.
    EXPECT_EQ(read.Waiting(), 1);
    ASSERT_TRUE(waitUntil([&] { return Children(window, "Cues") == QStringList({"Finale", "Intro"}); }, 15000));
    EXPECT_TRUE(server.Exists("shows/Demo/cues/Finale/2.50.cue"));
    read.Release();
    // Waits until the late answer has been dealt with, so that a message it caused would be
    // counted below.
    ASSERT_TRUE(waitUntil([&] { return read.Waiting() == 0 && device->BusyWebDAVSockets() == 0; }, 15000));
    EXPECT_EQ(Requests("PUT", "/"), 0);
    EXPECT_EQ(ScriptedUi::Instance().CountOf("message"), 0);
}

TEST_F(CuesEditorStacksTest, RenamingAZoneReloadsTheZones)
{
    CuesEditorPanel *stage = Show("Stage", "Presets", 0);
    ASSERT_TRUE(stage);
    Menu(stage, 3);
    auto *sheet = Sheet<RenameCueStackWindow>();
    ASSERT_TRUE(sheet);
    sheet->NameField()->selectAll();
    QTest::keyClicks(sheet->NameField(), "Wings");
    // Uses the button instead of the Return key, so both ways of confirming a rename are covered
    // by these tests.
    QTest::mouseClick(sheet->RenameButton(), Qt::LeftButton);
    // The device keeps its own idea of the zones, so unlike a cue stack a renamed zone needs one
    // reload, and only one.
    ASSERT_TRUE(waitUntil([&] { return Commands() == QStringList{"LOAD ZONES"}; }, 15000));
    EXPECT_TRUE(server.Exists("shows/Demo/presets/Wings/0.zone"));
    ASSERT_TRUE(waitUntil([&] { return Children(window, "Presets") == QStringList{"Wings"}; }, 15000));
}

TEST_F(CuesEditorStacksTest, DeletingByKeysRemovesTheFolderAndSendsNothing)
{
    CuesEditorPanel *main = Show("Main", "Cues", 2);
    ASSERT_TRUE(main);
    // Unapplied edits go with the folder: nothing is stored into it as the page goes.
    main->touched(true);
    // The page may be destroyed together with its stack. A QPointer becomes null then, where a
    // plain pointer would dangle.
    QPointer<CuesEditorPanel> page(main);
    Menu(main, 4);
    auto *sheet = Sheet<DeleteCueStackWindow>();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->Caption()->text(), "Are you sure you want to delete the cue stack \"Main\"?");
    QTest::keyClick(sheet, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return Children(window, "Cues") == QStringList{"Intro"}; }, 15000));
    EXPECT_FALSE(server.Exists("shows/Demo/cues/Main"));
    EXPECT_EQ(Requests("DELETE", "/shows/Demo/cues/Main/"), 1);
    // Either outcome will do: the page is gone, or it has given up its edits and has nothing left
    // to store.
    EXPECT_TRUE(page.isNull() || !page->touched());
    // Going to another page is a moment at which edits would be stored, so the test does it on
    // purpose and waits for the traffic to end before counting.
    window->SelectItemByName("Intro", "Cues");
    ASSERT_TRUE(waitUntil([&] { return device->BusyWebDAVSockets() == 0; }, 15000));
    EXPECT_EQ(Requests("PUT", ".cue"), 0);
    EXPECT_FALSE(server.Exists("shows/Demo/cues/Main"));
    EXPECT_TRUE(Commands().isEmpty());
}

// The deletion of a stack's folder has its own outcome: a refusal is told once, and the stack stays.
TEST_F(CuesEditorStacksTest, ADeletionTheDeviceRefusesIsToldAndTheStackStays)
{
    CuesEditorPanel *main = Show("Main", "Cues", 2);
    ASSERT_TRUE(main);
    // 423 is WebDAV's status for a locked resource. Only the deletion of this folder is answered
    // with it.
    fake.ScriptDelete("/sdcard/shows/Demo/cues/Main/", FakeDevice::Reply{QByteArray("locked"), 423});
    Menu(main, 4);
    auto *sheet = Sheet<DeleteCueStackWindow>();
    ASSERT_TRUE(sheet);
    QTest::keyClick(sheet, Qt::Key_Return);
    ScriptedUi &ui = ScriptedUi::Instance();
    ASSERT_TRUE(waitUntil([&] { return ui.CountOf("message") == 1; }, 15000));
    EXPECT_EQ(ui.LastMessage(), "The cue stack \"Main\" could not be deleted.");
    EXPECT_EQ(ui.messages.last().explanation, DeviceErrorText(423));
    // The refused request is not sent a second time.
    EXPECT_EQ(Requests("DELETE", "/shows/Demo/cues/Main/"), 1);
    EXPECT_TRUE(server.Exists("shows/Demo/cues/Main/1.00.cue"));
    EXPECT_EQ(Children(window, "Cues"), TestShow::kCueStacks);
}

TEST_F(CuesEditorStacksTest, TheDefaultListsFolderIsNeverDeleted)
{
    CuesEditorPanel *list = Show("Cues", "RESOURCES", 0);
    ASSERT_TRUE(list);
    // Called directly because the menu item is disabled for the default list. Neither call may
    // lead to a deletion, not even the one that passes the name of an existing stack.
    list->DeleteCueStackHandler(nullptr, "");
    list->DeleteCueStackHandler(nullptr, "Main");
    // Any DELETE set off by the calls would have been sent before this later request was answered,
    // so the count of 0 below is final.
    ASSERT_TRUE(WebDAVMarkerAnswered(*device, fake, "shows/Demo/show.cfg"));
    EXPECT_EQ(Requests("DELETE", "/"), 0);
    EXPECT_TRUE(server.Exists("shows/Demo/cues/Main/1.00.cue"));
}

// A stored zone's reload is sent by its store; the page's handler of the update sends none of its own.
TEST_F(CuesEditorStacksTest, ZoneTabUpdatesAreTakenWithoutASecondReload)
{
    CuesEditorPanel *stage = Show("Stage", "Presets", 0);
    ASSERT_TRUE(stage);
    // Requests left from opening the page have to end first, so that the later wait covers only
    // what the handler might send.
    ASSERT_TRUE(waitUntil([&] { return device->BusyHTTPSockets() == 0; }, 15000));
    auto zone = std::make_shared<ZoneResource>(0);
    stage->ZoneUpdatedHandler(nullptr, zone, false);
    // The pointers are compared: the page takes over the very record it is given, and it does so
    // with either value of the last argument.
    EXPECT_EQ(stage->zone(), zone);
    auto stored = std::make_shared<ZoneResource>(0);
    stage->ZoneUpdatedHandler(nullptr, stored, true);
    EXPECT_EQ(stage->zone(), stored);
    // If the handler had sent a reload, it would have ended by now and be among the commands
    // checked next.
    ASSERT_TRUE(waitUntil([&] { return device->BusyHTTPSockets() == 0; }, 15000));
    EXPECT_TRUE(Commands().isEmpty());
}

} // namespace
