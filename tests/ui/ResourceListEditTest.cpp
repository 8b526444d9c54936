/*
 * Sends key presses to a QVResourceListBox and follows what they cause on three sides. The list's
 * file requests go to a ProbeOwner, which notes them in order as texts such as "store
 * timers/5.timer" and can be told to refuse a kind of them. Questions and beeps end in ScriptedUi,
 * whose answers must be queued before the key is pressed. Clipboard contents are made and read
 * back with ResourceBundle. Files are read and stored after the key press has returned, so tests
 * wait for the requests or for the project to settle before they look at the results.
 */
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "EditorWindowTesting.h"

#include "ResourceListProbe.h"
#include "ScriptedUi.h"
#include "WaitUntil.h"
#include "app/MainMenuBar.h"
#include "device/DeviceCodes.h"
#include "device/DeviceErrorText.h"
#include "model/CueResource.h"
#include "model/MacroResource.h"
#include "model/TimerResource.h"
#include "panels/DeviceLink.h"
#include "panels/QVResourceListBox.h"
#include "panels/ResourceBundle.h"
#include "platform/MenuDispatcher.h"
#include "platform/MenuModel.h"

// The Edit menu of an object list, reached by its shortcuts in a window with the program's menu
// bar, over an offline project: what is enabled, what goes on the clipboard, what is stored.

namespace {

std::shared_ptr<Resource> MakeTimer(int64_t id, const QString &name = {})
{
    auto timer = std::make_shared<TimerResource>();
    timer->resID = id;
    timer->name = name;
    return timer;
}

// Cue numbers count hundredths: 150 is shown as Cue 1.5 and 500 is stored as 5.00.cue. Presets use
// the same class but whole numbers, so 7 is 7.
std::shared_ptr<Resource> MakeCue(int64_t id, int64_t type = CueResource::kCue)
{
    auto cue = std::make_shared<CueResource>(id);
    cue->type = type;
    return cue;
}

// An empty list leaves the clipboard as it was, because an empty bundle is not copied. A test that
// wants no bundle has to clear the clipboard itself.
void PutOnClipboard(const QList<std::shared_ptr<Resource>> &objects)
{
    ResourceBundle bundle;
    for (const auto &res : objects)
        bundle.AddResource(res, res->resID, res->resType);
    bundle.CopyToClipboard();
}

class ResourceListEdit : public testing::Test {
protected:
    void SetUp() override
    {
        ui.Reset();
        QGuiApplication::clipboard()->clear();
        // The closing slash belongs to the path, since folders and file names are simply appended
        // to it.
        show = dir.path() + "/Demo/";
        // The folders the lists store into, as a show has them.
        for (const char *folder : {"timers", "cues", "presets/1"})
            QDir().mkpath(show + folder);
        owner = std::make_unique<ProbeOwner>(project, show);

        MainMenuBar::Instance();
        window.resize(500, 300);
        window.setMenuBar(platform::MenuModel::Shared().BuildMenuBar(&window));
        // The window owns the list as its parent and later as its central widget, so the fixture
        // keeps a plain pointer and does not delete it.
        list = new QVResourceListBox(&window);
        window.setCentralWidget(list);
        list->SetColumnCount(3);
        list->columnToSort = 1;
        list->SetSortedColumn(1);
        list->path = "timers/";
        list->className = "TimerResource";
        list->resourceName = "Timer";
        list->device(DeviceLink(&project));
        list->fileRequests(owner.get());
        // Column 1 is the sorted one, and its text is the number padded to eight digits. That way
        // 7 ("00000007") sorts before 10 ("00000010"); as plain text "10" would come first.
        list->GetCellText = [](const std::shared_ptr<Resource> &res, int64_t column) {
            return column == 1 && res ? QStringLiteral("%1").arg(res->resID, 8, 10, QLatin1Char('0')) : QString();
        };
        window.show();
        window.activateWindow();
        // The keys count on an active window and a focused list, and both may come only after some
        // events. If either fails, the test stops here and not at a puzzling later check.
        ASSERT_TRUE(waitUntil([this] { return QApplication::activeWindow() == &window; }));
        list->setFocus();
        ASSERT_TRUE(waitUntil([this] { return list->hasFocus(); }));
    }
    void TearDown() override { ui.Reset(); }

    // Rows as a host files its objects: given, stored, loaded.
    void AddLoaded(const std::shared_ptr<Resource> &res)
    {
        // Adding sorts the row into place, so its record is looked up by the object and not taken
        // from the end. Clearing both flags makes the row count as read from the device; a row
        // still loading refuses to be copied or cut.
        list->AddResourceWithID(res->resID, res, "", 0, QDateTime());
        auto record = list->rowData(list->RowWithResource(res));
        record->dirty = false;
        record->loading = false;
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier)
    {
        QTest::keyClick(list, key, modifiers);
    }
    bool Enabled(const char *item)
    {
        // The items keep the state of the last update, so they are brought up to date for this
        // window before one is asked about.
        platform::MenuDispatcher::EnableMenuItems(&window);
        return platform::MenuModel::Shared().IsEnabled(QString::fromLatin1(item));
    }
    // Gives the numbers from the top row down, so comparing with it checks the sorting as well as
    // the contents.
    QList<int64_t> Numbers()
    {
        QList<int64_t> numbers;
        for (int row = 0; row < list->ListCount(); ++row)
            numbers.append(list->rowData(row)->resID);
        return numbers;
    }

    ScriptedUi &ui = ScriptedUi::Instance();
    // Members are destroyed from the last to the first: the window goes with its list, then the
    // owner and the project the list was given, and the folder last. Moving the window up would
    // let the list outlive them.
    QTemporaryDir dir;
    QString show;
    Brevant project;
    std::unique_ptr<ProbeOwner> owner;
    QMainWindow window;
    QVResourceListBox *list = nullptr;
};

TEST_F(ResourceListEdit, ItemsAreEnabledBySelectionAndTheClipboardsClass)
{
    AddLoaded(MakeTimer(3));
    // Cut and copy depend on the selection alone. Paste ignores it and needs an object of the
    // list's class anywhere in the bundle: a macro followed by a timer is enough for a timer list,
    // a macro alone is not.
    const struct {
        bool selected;
        QList<std::shared_ptr<Resource>> clipboard; // empty: no bundle
        QString className;
        bool cut, copy, paste;
    } cases[] = {
        {false, {}, "TimerResource", false, false, false},
        {true, {}, "TimerResource", true, true, false},
        {true, {MakeTimer(1)}, "TimerResource", true, true, true},
        {false, {std::make_shared<MacroResource>(1)}, "TimerResource", false, false, false},
        {false, {std::make_shared<MacroResource>(1), MakeTimer(2)}, "TimerResource", false, false, true},
        {true, {MakeTimer(1)}, "MacroResource", true, true, false},
        {true, {MakeTimer(1)}, "", true, true, false}, // the station navigation list
    };
    for (const auto &c : cases) {
        // Cleared first, or a case without objects would still see the bundle of the case before.
        QGuiApplication::clipboard()->clear();
        if (!c.clipboard.isEmpty())
            PutOnClipboard(c.clipboard);
        list->className = c.className;
        list->setSelectedRow(c.selected ? 0 : -1);
        const QString label = QStringLiteral("selected %1, %2 objects, list of %3")
                                  .arg(c.selected)
                                  .arg(c.clipboard.size())
                                  .arg(c.className);
        EXPECT_EQ(Enabled("EditCut"), c.cut) << label.toStdString();
        EXPECT_EQ(Enabled("EditCopy"), c.copy) << label.toStdString();
        EXPECT_EQ(Enabled("EditPaste"), c.paste) << label.toStdString();
    }

    // A host that sets the items itself has the last word.
    list->EnableMenuItems = [] {
        platform::MenuModel::Shared().SetEnabled("EditCopy", false);
        platform::MenuModel::Shared().SetEnabled("EditPaste", true);
        return true;
    };
    list->setSelectedRow(0);
    QGuiApplication::clipboard()->clear();
    EXPECT_FALSE(Enabled("EditCopy"));
    EXPECT_TRUE(Enabled("EditPaste"));
}

TEST_F(ResourceListEdit, CopyPutsTheSelectedObjectOnTheClipboardAndCutAlsoDeletesItsFile)
{
    AddLoaded(MakeTimer(3, "Dawn"));
    AddLoaded(MakeTimer(7, "Dusk"));
    list->SelectRowWithID(7);
    Key(Qt::Key_C);
    auto bundle = ResourceBundle::GetFromClipboard();
    ASSERT_NE(bundle, nullptr);
    ASSERT_EQ(bundle->res.size(), 1);
    EXPECT_EQ(bundle->resID[0], 7);
    // Row 1 is timer 7, since the rows are sorted 3, 7.
    EXPECT_EQ(bundle->res[0]->StringValue(), list->rowData(1)->res->StringValue());
    EXPECT_TRUE(owner->requests.isEmpty()) << "a copy leaves the device alone";

    list->SelectRowWithID(3);
    Key(Qt::Key_X);
    bundle = ResourceBundle::GetFromClipboard();
    ASSERT_NE(bundle, nullptr);
    // value(0) gives 0 for an empty list where an index would stop the program, so a failed cut
    // shows as a plain mismatch.
    EXPECT_EQ(bundle->resID.value(0), 3);
    EXPECT_EQ(owner->requests, QStringList({"delete timers/3.timer"}));
    EXPECT_EQ(ui.CountOf("message"), 0) << "a cut asks nothing";
    EXPECT_EQ(Numbers(), (QList<int64_t>{3, 7})) << "the row stays until the listing after the delete";
}

TEST_F(ResourceListEdit, CopyOrCutOfARowStillLoadingBeepsAndLeavesEverythingAlone)
{
    // A row from a listing whose object has not arrived yet holds an empty object.
    list->MakeNewResource = [](int64_t id, int64_t) { return MakeTimer(id); };
    list->ValidateFilePath = [](const QString &) { return true; };
    // A listing is played in by hand, with no request for the object behind it, so the row stays
    // in its loading state.
    list->ListedEntry("timers/4.timer", QDateTime::currentDateTimeUtc(), false);
    list->ListingEnded(QString());
    ASSERT_TRUE(list->rowData(0)->loading);
    // Something known lies on the clipboard, so a copy that went through in spite of the beep
    // would show as number 4 in place of 1.
    PutOnClipboard({MakeTimer(1, "Earlier")});
    list->setSelectedRow(0);

    Key(Qt::Key_C);
    Key(Qt::Key_X);
    EXPECT_EQ(ui.beeps, 2);
    auto bundle = ResourceBundle::GetFromClipboard();
    ASSERT_NE(bundle, nullptr);
    EXPECT_EQ(bundle->resID.value(0), 1) << "the clipboard keeps what it held";
    EXPECT_EQ(owner->Count("delete"), 0) << "the real file is not deleted";

    // No selection: a beep too.
    list->setSelectedRow(-1);
    // True means that the command was dealt with, not that something was copied.
    EXPECT_TRUE(list->EditCopy_Action());
    EXPECT_EQ(ui.beeps, 3);
}

TEST_F(ResourceListEdit, PastingAFreeNumberStoresItWithoutAQuestion)
{
    AddLoaded(MakeTimer(3));
    PutOnClipboard({MakeTimer(5, "Noon")});
    Key(Qt::Key_V);
    EXPECT_EQ(ui.CountOf("message"), 0);
    EXPECT_EQ(Numbers(), (QList<int64_t>{3, 5}));
    EXPECT_EQ(list->rowData(list->selectedRow())->resID, 5);
    // The number is also kept for the next listing, so that the pasted row can be selected again
    // when the rows are refreshed.
    EXPECT_EQ(list->selectIDAfterRefresh, 5);
    // A number the list did not show is read first: only a file not there lets the store go.
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(show + "timers/5.timer"); }));
    EXPECT_EQ(owner->requests, QStringList({"read timers/5.timer", "store timers/5.timer"}));
    ASSERT_TRUE(EditorWindowTesting::OfflineSettled());
    // Once the store has been answered, resCopy holds what the device has. Here it equals res, so
    // the row has no unsaved difference.
    auto pasted = list->rowData(list->RowWithID(5, "", 0));
    EXPECT_FALSE(pasted->unstored) << "the project has it";
    ASSERT_TRUE(pasted->resCopy);
    EXPECT_EQ(pasted->resCopy->StringValue(), pasted->res->StringValue());
}

TEST_F(ResourceListEdit, APasteNotSentKeepsItsRowUnstoredAndIsToldOnce)
{
    AddLoaded(MakeTimer(3));
    PutOnClipboard({MakeTimer(5, "Noon")});
    // Only the store is refused; the read before it still goes through.
    owner->refuse = {"store"};
    Key(Qt::Key_V);
    EXPECT_EQ(Numbers(), (QList<int64_t>{3, 5})) << "the pasted object keeps its row";
    auto pasted = list->rowData(list->RowWithID(5, "", 0));
    EXPECT_TRUE(pasted->unstored);
    EXPECT_FALSE(pasted->resCopy) << "nothing counts as on the device";
    EXPECT_FALSE(QFile::exists(show + "timers/5.timer"));
    // The row is there as soon as the key press returns, but the message comes later and has to be
    // waited for.
    ASSERT_TRUE(waitUntil([&] { return ui.CountOf("message") == 1; }));
    EXPECT_EQ(ui.LastMessage(), "Timer 5 could not be stored.");
    EXPECT_EQ(ui.messages.last().explanation, DeviceErrorText(DeviceCodes::DeviceGone));

    // A listing that does not find its file neither removes the row nor reads over its object.
    owner->refuse.clear();
    // Emptied so that the comparison below shows only what the new listing asks for.
    owner->requests.clear();
    list->RefreshListing(-1);
    ASSERT_TRUE(EditorWindowTesting::OfflineSettled());
    // Timer 3 was put into the list without a file in the project, so the listing removes it.
    // Timer 5 has no file either and stays because it is marked unstored.
    EXPECT_EQ(Numbers(), (QList<int64_t>{5}));
    EXPECT_FALSE(list->RequestNextDirtyRow(nullptr));
    EXPECT_EQ(owner->requests, QStringList({"list timers/"}));
    // Compares the pointers: it is the very object that was pasted, not an equal one read in its
    // place.
    EXPECT_EQ(list->rowData(0)->res, pasted->res);
    EXPECT_EQ(ui.CountOf("message"), 1);
}

TEST_F(ResourceListEdit, ATakenNumberAsksAndEachAnswerDoesItsOwnThing)
{
    const struct {
        const char *label;
        QString className, resourceName, path;
        QList<std::shared_ptr<Resource>> rows;
        std::shared_ptr<Resource> pasted;
        platform::MessageAnswer answer;
        QString message, explanation;
        QStringList stores;
        int64_t selected;
    } cases[] = {
        {"timer as new", "TimerResource", "Timer", "timers/", {MakeTimer(3), MakeTimer(7)}, MakeTimer(3),
         platform::MessageAnswer::Alternate, "Timer 3 already exists.",
         "Do you want to replace it with the one being pasted, or paste as a new timer?", {"read timers/8.timer", "store timers/8.timer"}, 8},
        {"cue as new from 4.5", "CueResource", "Cue", "cues/", {MakeCue(150), MakeCue(450)}, MakeCue(150),
         platform::MessageAnswer::Alternate, "Cue 1.5 already exists.",
         "Do you want to replace it with the one being pasted, or paste as a new cue?", {"read cues/5.00.cue", "store cues/5.00.cue"}, 500},
        {"cue as new from 5", "CueResource", "Cue", "cues/", {MakeCue(500)}, MakeCue(500),
         platform::MessageAnswer::Alternate, "Cue 5 already exists.",
         "Do you want to replace it with the one being pasted, or paste as a new cue?", {"read cues/6.00.cue", "store cues/6.00.cue"}, 600},
        {"preset as new", "CueResource", "Cue", "presets/1/", {MakeCue(7, CueResource::kPreset)},
         MakeCue(7, CueResource::kPreset), platform::MessageAnswer::Alternate, "Cue 7 already exists.",
         "Do you want to replace it with the one being pasted, or paste as a new cue?", {"read presets/1/8.preset", "store presets/1/8.preset"},
         8},
        {"replace", "TimerResource", "Timer", "timers/", {MakeTimer(3), MakeTimer(7)}, MakeTimer(3),
         platform::MessageAnswer::Action, "Timer 3 already exists.",
         "Do you want to replace it with the one being pasted, or paste as a new timer?", {"store timers/3.timer"}, 3},
        {"cancel", "TimerResource", "Timer", "timers/", {MakeTimer(3)}, MakeTimer(3),
         platform::MessageAnswer::Cancel, "Timer 3 already exists.",
         "Do you want to replace it with the one being pasted, or paste as a new timer?", {}, -1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        ui.Reset();
        owner->requests.clear();
        // All cases use the same list, so the rows, the number to select and the noted requests of
        // the case before are removed first.
        list->DeleteAllRows();
        list->className = c.className;
        list->resourceName = c.resourceName;
        list->path = c.path;
        list->selectIDAfterRefresh = -1;
        for (const auto &res : c.rows)
            AddLoaded(res);
        // Held so that the check after a replace can tell a new object in the row from the old one
        // with changed contents.
        const auto replaced = list->rowData(0)->res;
        PutOnClipboard({c.pasted});
        // The question opens during the key press, so its answer has to be waiting already.
        ui.messageAnswers.enqueue(c.answer);
        Key(Qt::Key_V);

        ASSERT_EQ(ui.messages.size(), 1);
        const platform::MessageDialog &asked = ui.messages[0];
        EXPECT_EQ(asked.message, c.message);
        EXPECT_EQ(asked.explanation, c.explanation);
        EXPECT_EQ(asked.actionText, "Replace");
        EXPECT_EQ(asked.alternateText, "Paste as New");
        EXPECT_FALSE(asked.cancelText.isEmpty());
        EXPECT_EQ(asked.icon, platform::MessageDialog::Icon::Caution);
        // A new number is stored once the read of it has found no file.
        ASSERT_TRUE(waitUntil([&] { return owner->requests.size() >= c.stores.size(); }));
        EXPECT_EQ(owner->requests, c.stores);
        const int selected = list->selectedRow();
        EXPECT_EQ(selected < 0 ? -1 : list->rowData(selected)->resID, c.selected);
        if (c.answer == platform::MessageAnswer::Action) {
            ASSERT_TRUE(EditorWindowTesting::OfflineSettled()) << "the store's answer";
            // Replace is the only case with this answer, and its number is 3.
            auto record = list->rowData(list->RowWithID(3, "", 0));
            EXPECT_NE(record->res, replaced);
            EXPECT_EQ(record->res->directory, c.path);
            ASSERT_NE(record->resCopy, nullptr);
            EXPECT_EQ(record->resCopy->StringValue(), record->res->StringValue());
            // The number of rows is unchanged: the pasted object took over the row and did not add
            // a second one.
            EXPECT_EQ(list->ListCount(), c.rows.size());
        }
        if (c.answer == platform::MessageAnswer::Cancel) {
            EXPECT_EQ(list->ListCount(), c.rows.size());
        }
    }
}

TEST_F(ResourceListEdit, ReplaceFindsItsRowAgainAfterTheQuestion)
{
    AddLoaded(MakeTimer(3, "Old"));
    AddLoaded(MakeTimer(7));
    const auto pasted = MakeTimer(3, "New");
    PutOnClipboard({pasted});
    // While the question is up a listing brings rows that sort in front of row 3.
    ui.whileMessageOpen = [this] {
        AddLoaded(MakeTimer(1));
        AddLoaded(MakeTimer(2));
    };
    ui.messageAnswers.enqueue(platform::MessageAnswer::Action);
    Key(Qt::Key_V);
    ASSERT_EQ(Numbers(), (QList<int64_t>{1, 2, 3, 7}));
    auto three = list->rowData(list->RowWithID(3, "", 0));
    auto *timer = dynamic_cast<TimerResource *>(three->res.get());
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->name, "New");
    EXPECT_FALSE(list->rowData(0)->resCopy) << "the row that moved into its place is untouched";
    EXPECT_EQ(list->rowData(list->selectedRow()), three);
}

TEST_F(ResourceListEdit, PasteStoresOnlyObjectsOfTheListsClass)
{
    // The timer lies between two macros, so the paste has to pass over an object of another class
    // both before and after it.
    PutOnClipboard({std::make_shared<MacroResource>(4), MakeTimer(6), std::make_shared<MacroResource>(9)});
    Key(Qt::Key_V);
    ASSERT_TRUE(waitUntil([&] { return owner->requests.size() >= 2; }));
    EXPECT_EQ(owner->requests, QStringList({"read timers/6.timer", "store timers/6.timer"}));
    EXPECT_EQ(Numbers(), (QList<int64_t>{6}));

    // A host that pastes by itself sees every object first.
    QStringList offered;
    // The host is offered all three objects, including the macros this list would pass over. Its
    // true means the object is taken care of, so the list itself requests nothing.
    list->PasteResource = [&](const std::shared_ptr<Resource> &res) {
        offered.append(res->ClassName());
        return true;
    };
    owner->requests.clear();
    Key(Qt::Key_V);
    EXPECT_EQ(offered, QStringList({"MacroResource", "TimerResource", "MacroResource"}));
    EXPECT_TRUE(owner->requests.isEmpty());
}

TEST_F(ResourceListEdit, PasteWithoutABundleIsNotHandled)
{
    QGuiApplication::clipboard()->setText("plain text");
    // The action is called directly because its result matters here: false tells the caller that
    // the list did nothing with the command.
    EXPECT_FALSE(list->EditPaste_Action());
    EXPECT_TRUE(owner->requests.isEmpty());
}

TEST_F(ResourceListEdit, DeleteKeysGoToTheHostAndArrowsStillMove)
{
    AddLoaded(MakeTimer(1));
    AddLoaded(MakeTimer(2));
    int deletes = 0;
    QObject::connect(list, &QVResourceListBox::DeleteSelectedItems, [&] { ++deletes; });
    // The list only emits the signal and leaves the deleting to the host, so it does so even when
    // there is no selected row to delete.
    list->setSelectedRow(-1);
    Key(Qt::Key_Backspace, Qt::NoModifier);
    Key(Qt::Key_Delete, Qt::NoModifier);
    EXPECT_EQ(deletes, 2) << "with no row selected too";
    list->setSelectedRow(0);
    // The list handles some keys itself, and this shows that the others still reach the ordinary
    // row navigation.
    Key(Qt::Key_Down, Qt::NoModifier);
    EXPECT_EQ(list->selectedRow(), 1);
    EXPECT_EQ(deletes, 2);
}

TEST_F(ResourceListEdit, TheOverwriteQuestionsAskOnlyForATakenNumber)
{
    AddLoaded(MakeTimer(3));
    // Neither 4 nor -2 is in the list, so both calls return true without a question.
    EXPECT_TRUE(list->VerifyResourceCopy(4, "Timer 1", "Timer 4", ""));
    EXPECT_TRUE(list->VerifyResourceCopy(-2, "Timer 1", "Timer -2", ""));
    EXPECT_EQ(ui.CountOf("message"), 0);

    ui.messageAnswers.enqueue(platform::MessageAnswer::Cancel);
    EXPECT_FALSE(list->VerifyResourceCopy(3, "Timer 1", "Timer 3", ""));
    // The same call with the other answer: Action lets the copy go ahead, Cancel above stops it.
    ui.messageAnswers.enqueue(platform::MessageAnswer::Action);
    EXPECT_TRUE(list->VerifyResourceCopy(3, "Timer 1", "Timer 3", ""));
    ASSERT_EQ(ui.messages.size(), 2);
    EXPECT_EQ(ui.messages[0].message, "Are you sure you want to copy Timer 1 to Timer 3 which will overwrite the existing Timer 3?");
    EXPECT_EQ(ui.messages[0].explanation, "This operation cannot be undone.");
    EXPECT_EQ(ui.messages[0].actionText, "Overwrite");
    EXPECT_TRUE(ui.messages[0].alternateText.isEmpty());

    auto moved = MakeTimer(5);
    // A number that does not change is no move, so nothing is asked; 8 is free and passes as well.
    // Only 3, which another timer has, brings up the third question.
    moved->newResID = 5;
    EXPECT_TRUE(list->VerifyResourceMove(moved, "Timer 5", "Timer 5", ""));
    moved->newResID = 8;
    EXPECT_TRUE(list->VerifyResourceMove(moved, "Timer 5", "Timer 8", ""));
    // Still the two questions from the copies above.
    EXPECT_EQ(ui.messages.size(), 2);
    moved->newResID = 3;
    ui.messageAnswers.enqueue(platform::MessageAnswer::Cancel);
    EXPECT_FALSE(list->VerifyResourceMove(moved, "Timer 5", "Timer 3", ""));
    ASSERT_EQ(ui.messages.size(), 3);
    EXPECT_EQ(ui.messages[2].message,
              "Are you sure you want to change the number of Timer 5 to Timer 3 which will overwrite the existing Timer 3?");
    EXPECT_EQ(ui.messages[2].icon, platform::MessageDialog::Icon::Caution);
}

} // namespace
