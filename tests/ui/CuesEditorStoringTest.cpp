// The cue list page's editing cycle on a device's card (a real WebDAV server behind a fake device)
// and in an offline project: edits and the touched state, Apply and Revert, renumbering onto a free
// or a taken number, new and deleted records, duplicates, and what each acknowledgement sets off.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>
#include <optional>

#include "IdentitySetup.h"
#include "EditorWindowTesting.h"
#include "FakeDevice.h"
#include "TestShow.h"
#include "UserChoices.h"
#include "WebDAVServer.h"
#include "app/EditorWindow.h"
#include "controls/SuperPushButton.h"
#include "controls/SuperSpriteButton.h"
#include "controls/SuperTextField.h"
#include "device/DeviceCodes.h"
#include "device/DeviceErrorText.h"
#include "editors/cues/CuePropertiesPanel.h"
#include "editors/cues/CueStackDialogs.h"
#include "editors/cues/CuesEditorPanel.h"
#include "model/CueResource.h"
#include "panels/DuplicateWindow.h"
#include "panels/QVResourceListBox.h"

namespace {

using namespace EditorWindowTesting;

enum class Where { Card, Project };

std::string WhereName(const testing::TestParamInfo<Where> &info)
{
    return info.param == Where::Card ? "OnTheCard" : "Offline";
}

// One show, opened in an editor window on a device's card or as an offline project, with the page
// of the stack "Main" shown and its two cues (1 and 2.5) read.
class CuesEditorStoringTest : public testing::TestWithParam<Where> {
protected:
    void SetUp() override
    {
        ScriptedUi::Instance().Reset();
        if (GetParam() == Where::Card) {
            ASSERT_TRUE(server.Start()) << server.ErrorText().toStdString();
            ASSERT_TRUE(fake.Start());
            fake.PassSdCardTo(server);
            fake.Script("/get.cgi", QByteArray());
            fake.Script("/exe.cgi", QByteArray("OK"));
        }
        OpenShow();
    }
    void TearDown() override { CloseShow(); }

    // The show as written afresh, in a new window, with the stack "Main" shown.
    void OpenShow()
    {
        ScriptedUi::Instance().Reset();
        QString error;
        QDir(ShowFolder() + "/cues").removeRecursively();
        ASSERT_TRUE(TestShow::Write(ShowFolder(), &error)) << error.toStdString();
        if (GetParam() == Where::Card) {
            device = Brevant::MakeShared(PolledController(fake.Address(), "QV2-31"));
            window = OpenWindow(device, "shows/Demo/");
        } else {
            device = project.device;
            window = OpenWindow(device, project.ShowPath());
        }
        ShowStack("Main", "Cues", 2);
    }
    void CloseShow()
    {
        CloseEditorWindows();
        if (GetParam() == Where::Card)
            device.reset();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        window = nullptr;
        page = nullptr;
        list = nullptr;
    }
    void ReopenShow()
    {
        CloseShow();
        OpenShow();
    }
    QString ShowFolder() const
    {
        return GetParam() == Where::Card ? server.SdCard() + "/shows/Demo" : project.dir.path();
    }

    void ShowStack(const QString &stack, const QString &parent, int rows)
    {
        ASSERT_TRUE(waitUntil([&] { return Children(window, parent).contains(stack); }, 10000));
        window->SelectItemByName(stack, parent);
        page = qobject_cast<CuesEditorPanel *>(CurrentPage(window));
        ASSERT_TRUE(page);
        list = page->ObjectList();
        ASSERT_TRUE(waitUntil([&] { return list->ListCount() == rows && Settled(); }, 10000));
    }

    // No request of the show under way, and every row that can be read read.
    bool Settled() const
    {
        if (device->BusyWebDAVSockets() != 0 || device->PendingOfflineReplies() != 0)
            return false;
        for (int row = 0; row < list->ListCount(); ++row) {
            // A new record or one the device has not taken is never read.
            const QVResourceListRowDataPtr record = list->rowData(row);
            const bool unsaved = record->unstored || (record->res && record->res->resID == page->newResource());
            if ((record->dirty || record->loading) && !unsaved)
                return false;
        }
        return true;
    }
    [[nodiscard]] bool Settle() { return waitUntil([&] { return Settled(); }, 10000); }

    // Chooses the row as a click does, and waits for its record to be read again.
    void Choose(int64_t id)
    {
        const int row = list->RowWithID(id, {}, 0);
        ASSERT_GE(row, 0) << id;
        Select(row);
        ASSERT_TRUE(waitUntil([&] { return page->shownCue() && page->shownCue()->resID == id && Settled(); }));
    }

    // A selection as the user makes it, which the page hears of: a click beside the go button, or
    // for -1 below the last row.
    void Select(int row)
    {
        const int x = list->ColumnLeft(1) + list->ColumnWidth(1) / 2;
        if (row >= 0) {
            UserChoices::ClickListRow(list, row, x);
            return;
        }
        list->SetScrollPosition(0);
        const int y = list->HeadingHeight() + list->ListCount() * list->DefaultRowHeight() + list->DefaultRowHeight() / 2;
        ASSERT_LT(y, list->viewport()->height()) << "no room below the rows";
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
    }

    // An entry of the settings button's menu chosen (0: Duplicate); the window of type Shown it
    // opened, null when none shows.
    template <class Shown> Shown *ChooseSetting(int entry)
    {
        ScriptedUi::Instance().popupAnswers.enqueue(entry);
        QTest::mousePress(page->SettingsButton(), Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseRelease(page->SettingsButton(), Qt::LeftButton, {}, QPoint(5, 5));
        return EditorWindowTesting::ShownChild<Shown>(window);
    }

    // What the user types into the General tab for the record shown; what is left out is not touched.
    struct Typed {
        std::optional<QString> name = std::nullopt;
        std::optional<QString> number = std::nullopt;
        std::optional<QString> fades = std::nullopt;
    };
    void Edit(const Typed &typed)
    {
        ASSERT_TRUE(page->shownCue());
        CuePropertiesPanel *general = page->propertiesPanel();
        ASSERT_TRUE(general && general->NameField->isEnabled());
        if (typed.name)
            UserChoices::Retype(general->NameField, *typed.name);
        if (typed.number)
            UserChoices::Retype(general->NumberField, *typed.number);
        if (typed.fades)
            UserChoices::Retype(general->FadeField, *typed.fades);
    }

    QString FilePath(const QString &path) const
    {
        return ShowFolder() + u'/' + path;
    }
    bool Exists(const QString &path) const { return QFile::exists(FilePath(path)); }
    // Cue 1 is named "Outside" behind the page's back, so that only a read brings it; then it is
    // chosen, and "Typed" goes into it while its new read is on its way. asked: the row's record then.
    void TypeWhileCue1IsRead(int &row, std::shared_ptr<Resource> &asked)
    {
        Choose(250);
        std::optional<CueResource> onDisk = ReadCue("cues/Main/1.00.cue");
        ASSERT_TRUE(onDisk);
        onDisk->name = "Outside";
        QFile file(FilePath("cues/Main/1.00.cue"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(onDisk->StringValue()), onDisk->StringValue().size());
        file.close();
        row = list->RowWithID(100, {}, 0);
        ASSERT_GE(row, 0);
        // To be read again, as a listing that found its file changed leaves it.
        list->rowData(row)->dirty = true;
        Select(row);
        ASSERT_FALSE(Settled()) << "the new read is on its way";
        asked = list->rowData(row)->res;
        Edit({.name = "Typed"});
    }
    std::optional<CueResource> ReadCue(const QString &path) const
    {
        QFile file(FilePath(path));
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        CueResource cue;
        cue.StringValue(file.readAll());
        return cue;
    }
    // The stores and file changes that went to the device (none for an offline project).
    int DeviceWrites() const
    {
        int n = 0;
        for (const FakeDevice::Request &request : fake.requests)
            n += request.method == "PUT" || request.method == "MOVE" || request.method == "DELETE" ||
                 request.method == "COPY";
        return n;
    }
    bool ExeSent() const
    {
        for (const QByteArray &target : fake.Targets())
            if (target.startsWith("/exe.cgi"))
                return true;
        return false;
    }

    WebDAVServer server;
    FakeDevice fake;
    Project project;
    std::shared_ptr<Brevant> device;
    EditorWindow *window = nullptr;
    CuesEditorPanel *page = nullptr;
    QVResourceListBox *list = nullptr;
};

TEST_P(CuesEditorStoringTest, AnEditAndItsUndoLeaveNothingToApply)
{
    Choose(100);
    EXPECT_FALSE(page->touched());
    EXPECT_FALSE(page->ApplyButton()->isEnabled());
    Edit({.name = "Opening"});
    EXPECT_TRUE(page->touched());
    EXPECT_TRUE(page->ApplyButton()->isEnabled());
    EXPECT_TRUE(page->RevertButton()->isEnabled());
    EXPECT_EQ(page->ApplyButton()->text(), "Apply");
    EXPECT_EQ(page->RevertButton()->text(), "Revert");
    EXPECT_EQ(list->Cell(list->RowWithID(100, {}, 0), 2), "Opening") << "the row shows the edit at once";
    Edit({.name = "Cue 1"});
    EXPECT_FALSE(page->touched());
    EXPECT_FALSE(page->ApplyButton()->isEnabled());
    EXPECT_FALSE(page->RevertButton()->isEnabled());
    EXPECT_EQ(DeviceWrites(), 0);
}

TEST_P(CuesEditorStoringTest, ApplyStoresWhatIsShownAndRevertGoesBackToIt)
{
    Choose(100);
    Edit({.name = "Opening", .fades = "2/4"});
    page->ApplyButton()->click();
    EXPECT_FALSE(page->touched());
    EXPECT_FALSE(page->ApplyButton()->isEnabled());
    ASSERT_TRUE(Settle());
    std::optional<CueResource> stored = ReadCue("cues/Main/1.00.cue");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->name, "Opening");
    EXPECT_EQ(stored->fadeUpTime, 2);
    EXPECT_EQ(stored->fadeDownTime, 4);
    EXPECT_FALSE(list->rowData(list->RowWithID(100, {}, 0))->unstored);
    EXPECT_EQ(page->shownCue()->resID, 100) << "still shown after the listing the store set off";

    const int writes = DeviceWrites();
    Edit({.name = "Wrong"});
    ASSERT_TRUE(page->RevertButton()->isEnabled());
    page->RevertButton()->click();
    EXPECT_EQ(page->shownCue()->name, "Opening");
    EXPECT_EQ(list->Cell(list->RowWithID(100, {}, 0), 2), "Opening");
    EXPECT_FALSE(page->touched());
    EXPECT_FALSE(page->RevertButton()->isEnabled());
    ASSERT_TRUE(Settle());
    EXPECT_EQ(DeviceWrites(), writes) << "a revert sends nothing";
    EXPECT_EQ(ReadCue("cues/Main/1.00.cue")->name, "Opening");
    EXPECT_EQ(ScriptedUi::Instance().CountOf("message"), 0);
}

// Choosing a row still to be read reads it first; what is typed, or applied, before that read comes
// back is newer than what the read brings, and stays.
TEST_P(CuesEditorStoringTest, EditsMadeBeforeTheRowsNewReadComesBackStay)
{
    for (const bool applied : {false, true}) {
        SCOPED_TRACE(applied ? "applied" : "typed");
        const int64_t id = applied ? 100 : 250;
        const QString path = applied ? "cues/Main/1.00.cue" : "cues/Main/2.50.cue";
        const QString name = applied ? "Applied" : "Typed";
        Choose(applied ? 250 : 100);
        const int row = list->RowWithID(id, {}, 0);
        ASSERT_GE(row, 0);
        list->rowData(row)->dirty = true;
        Select(row);
        ASSERT_TRUE(page->shownCue() && page->shownCue()->resID == id);
        ASSERT_FALSE(Settled()) << "the new read is on its way";
        Edit({.name = name});
        if (applied)
            page->ApplyButton()->click();
        ASSERT_TRUE(Settle());
        EXPECT_EQ(page->shownCue()->name, name);
        EXPECT_EQ(list->Cell(list->RowWithID(id, {}, 0), 2), name);
        EXPECT_EQ(page->touched(), !applied);
        if (!applied) {
            page->ApplyButton()->click();
            ASSERT_TRUE(Settle());
        }
        EXPECT_EQ(ReadCue(path)->name, name);
    }
    EXPECT_EQ(ScriptedUi::Instance().CountOf("message"), 0);
}

// The chosen row's new read, come back after the user typed, leaves the edits and renews what Revert
// goes back to: the record as the device has it now.
TEST_P(CuesEditorStoringTest, ARowsNewReadAfterEditsRenewsWhatRevertGoesBackTo)
{
    int row = -1;
    std::shared_ptr<Resource> asked;
    ASSERT_NO_FATAL_FAILURE(TypeWhileCue1IsRead(row, asked));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(page->shownCue()->name, "Typed") << "the edit stays";
    EXPECT_TRUE(page->touched());
    ASSERT_TRUE(page->RevertButton()->isEnabled());
    page->RevertButton()->click();
    EXPECT_EQ(page->shownCue()->name, "Outside");
    EXPECT_EQ(list->Cell(list->RowWithID(100, {}, 0), 2), "Outside");
    EXPECT_FALSE(page->touched());
}

// A revert while the chosen row's new read is on its way puts a copy of the record last read into
// the row: the read was asked for an object the row no longer holds and is not written into the
// copy, and the row is read again, so it ends as the device has it.
TEST_P(CuesEditorStoringTest, ARevertWhileTheRowsNewReadIsOnItsWayEndsWithTheDevicesRecord)
{
    int row = -1;
    std::shared_ptr<Resource> asked;
    ASSERT_NO_FATAL_FAILURE(TypeWhileCue1IsRead(row, asked));
    ASSERT_TRUE(page->RevertButton()->isEnabled());
    page->RevertButton()->click();
    const std::shared_ptr<Resource> reverted = list->rowData(row)->res;
    ASSERT_NE(reverted, asked);
    EXPECT_EQ(std::static_pointer_cast<CueResource>(reverted)->name, "Cue 1");

    ASSERT_TRUE(Settle());
    const int now = list->RowWithID(100, {}, 0);
    ASSERT_GE(now, 0);
    EXPECT_EQ(list->rowData(now)->res, reverted) << "the row keeps the object the pane holds";
    EXPECT_EQ(page->shownCue(), reverted);
    EXPECT_EQ(page->shownCue()->name, "Outside");
    EXPECT_EQ(list->Cell(now, 2), "Outside");
    EXPECT_FALSE(page->touched());
    EXPECT_EQ(ScriptedUi::Instance().CountOf("message"), 0);
}

TEST_P(CuesEditorStoringTest, RenumberingOntoAFreeOrATakenNumber)
{
    const struct {
        const char *label;
        int64_t number;
        bool taken;
        std::optional<platform::MessageAnswer> answer; // to the question a taken number asks
        // Where the edited name ends up (none: nowhere, still to apply), and which files are left.
        const char *storedAt;
        QStringList files;
    } cases[] = {
        {"free", 300, false, std::nullopt, "cues/Main/3.00.cue", {"2.50.cue", "3.00.cue"}},
        {"taken, overwritten", 250, true, platform::MessageAnswer::Action, "cues/Main/2.50.cue", {"2.50.cue"}},
        {"taken, declined", 250, true, platform::MessageAnswer::Cancel, nullptr, {"1.00.cue", "2.50.cue"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        ReopenShow();
        if (c.answer)
            ScriptedUi::Instance().messageAnswers.enqueue(*c.answer);
        Choose(100);
        Edit({.name = "Moved", .number = QString::number(c.number / 100.0)});
        EXPECT_EQ(list->Cell(list->RowWithID(100, {}, 0), 1).section('/', 1).toLongLong(), c.number)
            << "the row's key holds the pending number";
        page->ApplyButton()->click();
        ASSERT_TRUE(Settle());
        ASSERT_TRUE(waitUntil([&] { return Settled() && page->touched() == !c.storedAt; }));
        EXPECT_EQ(ScriptedUi::Instance().CountOf("message"), c.taken ? 1 : 0);
        if (c.taken) {
            EXPECT_EQ(ScriptedUi::Instance().messages[0].message,
                      "Are you sure you want to change the number of Cue 1 to Cue 2.5 which will overwrite the "
                      "existing Cue 2.5?");
        }
        QStringList files = QDir(FilePath("cues/Main")).entryList(QDir::Files, QDir::Name);
        EXPECT_EQ(files, c.files);
        if (c.storedAt) {
            std::optional<CueResource> stored = ReadCue(c.storedAt);
            ASSERT_TRUE(stored);
            EXPECT_EQ(stored->name, "Moved");
        } else {
            const std::optional<CueResource> kept = ReadCue("cues/Main/1.00.cue");
            ASSERT_TRUE(kept) << "declining leaves the cue's file where it was";
            EXPECT_EQ(kept->name, "Cue 1") << "declining stores nothing";
            ASSERT_TRUE(page->shownCue());
            EXPECT_EQ(page->shownCue()->name, "Moved") << "the other edits stay to apply";
        }
        EXPECT_EQ(list->ListCount(), c.files.size());
        const int64_t shownAs = c.answer == platform::MessageAnswer::Action || !c.taken ? c.number : 100;
        ASSERT_TRUE(waitUntil([&] { return list->selectedRow() >= 0 && list->rowData(list->selectedRow())->resID == shownAs; }));
        EXPECT_EQ(list->rowData(list->selectedRow())->res->newResID, -1);
        EXPECT_FALSE(ExeSent()) << "no command follows a stored cue";
    }
}

// A number the list does not show may still be held by a file on the card (made since the listing):
// a renumbering or a duplicate onto it asks nothing and must not replace it, on a card that would
// replace it too. The device is asked for the file first, the user is told, and both files keep their
// bytes.
TEST_P(CuesEditorStoringTest, ANumberOnlyTheCardHoldsIsNeverReplacedUnasked)
{
    const struct {
        const char *label;
        std::function<void()> act;
        const char *told;
        // The request that would have replaced the file.
        const char *neverWent;
    } cases[] = {
        {"renumbered",
         [this] {
             Edit({.number = QStringLiteral("4")});
             page->ApplyButton()->click();
         },
         "Cue 4 could not be stored.", "MOVE"},
        {"duplicated",
         [this] {
             page->DuplicateShowDialog();
             QPointer<DuplicateWindow> dialog = window->findChild<DuplicateWindow *>();
             ASSERT_TRUE(dialog);
             QTest::keyClicks(dialog->NumberField, "4");
             QTest::keyClick(dialog->NumberField, Qt::Key_Return);
         },
         "Cue 1 could not be copied to Cue 4.", "COPY"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        ReopenShow();
        Choose(100);
        const QByteArray cue1 = [&] {
            QFile file(FilePath("cues/Main/1.00.cue"));
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        }();
        ASSERT_FALSE(cue1.isEmpty());
        // Behind the page's back: the list still shows cues 1 and 2.5 only.
        const QByteArray outside = "a cue another program stored";
        {
            QFile file(FilePath("cues/Main/4.00.cue"));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(outside);
        }
        fake.ignoresKeepGuards = true;
        c.act();
        ASSERT_TRUE(waitUntil([&] { return Settled() && ScriptedUi::Instance().CountOf("message") > 0; }, 10000));
        ASSERT_EQ(ScriptedUi::Instance().CountOf("message"), 1) << "no question, told once";
        EXPECT_EQ(ScriptedUi::Instance().messages[0].message, c.told);
        EXPECT_EQ(ScriptedUi::Instance().messages[0].explanation, DeviceErrorText(DeviceCodes::NumberTaken));
        QFile kept(FilePath("cues/Main/4.00.cue"));
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), outside);
        QFile first(FilePath("cues/Main/1.00.cue"));
        ASSERT_TRUE(first.open(QIODevice::ReadOnly));
        EXPECT_EQ(first.readAll(), cue1);
        for (const FakeDevice::Request &request : fake.requests) {
            if (request.method == "MOVE" || request.method == "COPY") {
                EXPECT_EQ(request.headers.value("overwrite"), "F") << request.target.constData();
            }
            EXPECT_NE(request.method, c.neverWent) << request.target.constData();
        }
    }
}

TEST_P(CuesEditorStoringTest, ANewCueIsSavedOrCancelledAndNeverLoaded)
{
    Choose(250);
    QTest::mouseClick(page->NewButton(), Qt::LeftButton, {}, QPoint(8, 8));
    const int row = list->RowWithID(300, {}, 0);
    ASSERT_GE(row, 0) << "the next whole cue number above 2.5";
    EXPECT_EQ(list->selectedRow(), row);
    ASSERT_TRUE(page->shownCue());
    EXPECT_EQ(page->shownCue()->name, "Untitled Cue");
    EXPECT_TRUE(page->shownCue()->newResource);
    EXPECT_EQ(page->newResource(), 300);
    EXPECT_EQ(page->ApplyButton()->text(), "Save");
    EXPECT_EQ(page->RevertButton()->text(), "Cancel");
    EXPECT_TRUE(page->ApplyButton()->isEnabled());
    EXPECT_TRUE(page->RevertButton()->isEnabled());
    ASSERT_TRUE(Settle());
    EXPECT_EQ(page->shownCue()->name, "Untitled Cue") << "nothing was read over it";
    EXPECT_EQ(ScriptedUi::Instance().CountOf("message"), 0);

    page->RevertButton()->click();
    EXPECT_LT(list->RowWithID(300, {}, 0), 0);
    EXPECT_FALSE(page->shownCue());
    EXPECT_EQ(page->newResource(), -1);
    EXPECT_FALSE(page->ApplyButton()->isEnabled());
    EXPECT_FALSE(Exists("cues/Main/3.00.cue"));

    QTest::mouseClick(page->NewButton(), Qt::LeftButton, {}, QPoint(8, 8));
    Edit({.name = "Finale"});
    page->ApplyButton()->click();
    EXPECT_EQ(page->ApplyButton()->text(), "Apply");
    EXPECT_EQ(page->RevertButton()->text(), "Revert");
    EXPECT_FALSE(page->ApplyButton()->isEnabled());
    ASSERT_TRUE(waitUntil([&] { return Settled() && list->ListCount() == 3; }));
    ASSERT_TRUE(ReadCue("cues/Main/3.00.cue"));
    EXPECT_EQ(ReadCue("cues/Main/3.00.cue")->name, "Finale");
    EXPECT_EQ(list->rowData(list->selectedRow())->resID, 300);
}

TEST_P(CuesEditorStoringTest, CtrlWStoresANewCueNeverSavedBeforeTheWindowCloses)
{
    QTest::mouseClick(page->NewButton(), Qt::LeftButton, {}, QPoint(8, 8));
    Edit({.name = "Finale"});
    ASSERT_FALSE(Exists("cues/Main/3.00.cue"));
    QPointer<EditorWindow> closing = window;
    closing->activateWindow();
    ASSERT_TRUE(waitUntil([&] { return QApplication::activeWindow() == closing; }));
    QWidget *keys = QApplication::focusWidget();
    QTest::keyClick(keys && keys->window() == closing ? keys : closing.data(), Qt::Key_W, Qt::ControlModifier);

    ASSERT_TRUE(waitUntil([&] { return closing.isNull() && EditorWindows().isEmpty(); }, 10000));
    QFile stored(FilePath("cues/Main/3.00.cue"));
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly)) << "the new cue reached the show before the window went";
    EXPECT_TRUE(stored.readAll().contains(QByteArray("Finale\0", 7)));
    EXPECT_EQ(ScriptedUi::Instance().CountOf("message"), 0) << ScriptedUi::Instance().LastMessage().toStdString();
    window = nullptr;
}

TEST_P(CuesEditorStoringTest, ANewCueOnATakenNumberAsksFirst)
{
    for (const auto answer : {platform::MessageAnswer::Cancel, platform::MessageAnswer::Action}) {
        SCOPED_TRACE(answer == platform::MessageAnswer::Action ? "overwrite" : "declined");
        ReopenShow();
        ScriptedUi::Instance().messageAnswers.enqueue(answer);
        QTest::mouseClick(page->NewButton(), Qt::LeftButton, {}, QPoint(8, 8));
        Edit({.name = "Typed", .number = "2.5"});
        page->ApplyButton()->click();
        const bool overwrite = answer == platform::MessageAnswer::Action;
        // Declined, the cue still waits to be saved.
        ASSERT_TRUE(waitUntil([&] { return Settled() && page->touched() != overwrite; }));
        ASSERT_EQ(ScriptedUi::Instance().CountOf("message"), 1) << "the number of cue 2.5 is not taken unasked";
        EXPECT_EQ(ScriptedUi::Instance().messages[0].message,
                  "Are you sure you want to change the number of Cue 3 to Cue 2.5 which will overwrite the existing "
                  "Cue 2.5?");
        if (overwrite) {
            EXPECT_EQ(ReadCue("cues/Main/2.50.cue")->name, "Typed");
            EXPECT_FALSE(Exists("cues/Main/3.00.cue"));
        } else {
            EXPECT_EQ(ReadCue("cues/Main/2.50.cue")->name, "Cue 2.5");
            EXPECT_FALSE(Exists("cues/Main/3.00.cue")) << "nothing is stored";
            EXPECT_EQ(page->newResource(), 300);
            EXPECT_EQ(page->shownCue()->name, "Typed");
        }
    }
}

TEST_P(CuesEditorStoringTest, WhileTheZoneTabHoldsTheButtonsTheCuesEditsWaitForThem)
{
    Choose(100);
    page->OverrideTouchedHandler(nullptr, true, false);
    EXPECT_TRUE(page->ApplyButton()->isEnabled());
    EXPECT_TRUE(page->RevertButton()->isEnabled());
    Edit({.name = "Held"});
    EXPECT_TRUE(page->touched());
    page->OverrideTouchedHandler(nullptr, false, false);
    EXPECT_FALSE(page->ApplyButton()->isEnabled()) << "the buttons follow the zone settings";
    EXPECT_FALSE(page->RevertButton()->isEnabled());
    // Apply now belongs to the zone tab, which a cue stack does not have: the cue is not stored.
    page->ApplyButton_Action();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(DeviceWrites(), 0);
    EXPECT_EQ(ReadCue("cues/Main/1.00.cue")->name, "Cue 1");
    page->OverrideTouchedHandler(nullptr, false, true);
    EXPECT_TRUE(page->ApplyButton()->isEnabled()) << "released: the cue's own edit shows again";
    EXPECT_TRUE(page->RevertButton()->isEnabled());
    page->ApplyButton()->click();
    ASSERT_TRUE(waitUntil([&] { return Settled() && ReadCue("cues/Main/1.00.cue")->name == "Held"; }, 10000));
}

TEST_P(CuesEditorStoringTest, ADeleteIsAskedAndFollowsTheDevice)
{
    Choose(250);
    ScriptedUi::Instance().messageAnswers.enqueue(platform::MessageAnswer::Cancel);
    QTest::mouseClick(page->DeleteButton(), Qt::LeftButton, {}, QPoint(8, 8));
    ASSERT_EQ(ScriptedUi::Instance().CountOf("message"), 1);
    EXPECT_EQ(ScriptedUi::Instance().messages[0].message, "Do you want to delete Cue 2.5 (Cue 2.5)?");
    EXPECT_EQ(ScriptedUi::Instance().messages[0].explanation, "This operation cannot be undone.");
    EXPECT_EQ(ScriptedUi::Instance().messages[0].actionText, "Delete");
    EXPECT_EQ(ScriptedUi::Instance().messages[0].icon, platform::MessageDialog::Icon::Stop);
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(Exists("cues/Main/2.50.cue"));
    EXPECT_EQ(DeviceWrites(), 0);

    ScriptedUi::Instance().messageAnswers.enqueue(platform::MessageAnswer::Action);
    QTest::mouseClick(page->DeleteButton(), Qt::LeftButton, {}, QPoint(8, 8));
    ASSERT_TRUE(waitUntil([&] { return Settled() && list->ListCount() == 1; }));
    EXPECT_FALSE(Exists("cues/Main/2.50.cue"));
    EXPECT_FALSE(page->shownCue()) << "the record shown was deleted";
    EXPECT_TRUE(page->viewPath().isEmpty());

    // With Option down nothing is asked.
    Choose(100);
    ScriptedUi::Instance().modifiers = Qt::AltModifier;
    page->DeleteSelectedCue();
    ScriptedUi::Instance().modifiers = Qt::NoModifier;
    ASSERT_TRUE(waitUntil([&] { return Settled() && list->ListCount() == 0; }));
    EXPECT_EQ(ScriptedUi::Instance().CountOf("message"), 2);
    EXPECT_FALSE(Exists("cues/Main/1.00.cue"));
    EXPECT_FALSE(ExeSent());
}

TEST_P(CuesEditorStoringTest, AStoreThatFailsStaysUnappliedAndIsToldOnce)
{
    QTest::mouseClick(page->NewButton(), Qt::LeftButton, {}, QPoint(8, 8));
    Edit({.name = "Nowhere"});
    ASSERT_TRUE(Settle());
    // A folder where the file should go: neither the card nor the project folder can take it.
    ASSERT_TRUE(QDir().mkpath(FilePath("cues/Main/3.00.cue")));
    page->ApplyButton()->click();
    ASSERT_TRUE(waitUntil([&] { return Settled() && ScriptedUi::Instance().CountOf("message") == 1; }, 10000));
    EXPECT_EQ(ScriptedUi::Instance().messages[0].message, "Cue 3 could not be stored.");
    const QVResourceListRowDataPtr record = list->rowData(list->selectedRow());
    ASSERT_TRUE(record && record->res);
    EXPECT_EQ(record->resID, 300);
    EXPECT_TRUE(record->unstored);
    EXPECT_EQ(std::static_pointer_cast<CueResource>(record->res)->name, "Nowhere");
    EXPECT_TRUE(page->touched()) << "not shown as applied";
    EXPECT_TRUE(page->ApplyButton()->isEnabled());
    EXPECT_EQ(page->ApplyButton()->text(), "Save") << "still never stored";
    EXPECT_EQ(page->RevertButton()->text(), "Cancel");

    // Another row and back: the edits are still there, still not shown as applied. Leaving the row
    // does not store it again unchanged: the device refused it for what is there, and said so. Sent
    // again, it would be refused and told again.
    Choose(100);
    EXPECT_FALSE(page->touched());
    ASSERT_TRUE(Settle());
    EXPECT_EQ(ScriptedUi::Instance().CountOf("message"), 1);
    Select(list->RowWithID(300, {}, 0));
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(page->shownCue());
    EXPECT_EQ(page->shownCue()->name, "Nowhere");
    EXPECT_TRUE(page->touched());

    // A listing keeps the row and its edits; a second Save once the way is clear stores them.
    list->RefreshListing(-1);
    ASSERT_TRUE(Settle());
    ASSERT_GE(list->RowWithID(300, {}, 0), 0);
    ASSERT_TRUE(QDir(FilePath("cues/Main/3.00.cue")).removeRecursively());
    list->setSelectedRow(list->RowWithID(300, {}, 0));
    page->ApplyButton()->click();
    ASSERT_TRUE(waitUntil([&] { return Settled() && ReadCue("cues/Main/3.00.cue").has_value(); }, 10000));
    EXPECT_EQ(ReadCue("cues/Main/3.00.cue")->name, "Nowhere");
    EXPECT_EQ(ScriptedUi::Instance().CountOf("message"), 1);
}

TEST_P(CuesEditorStoringTest, AnUnreadableRecordDoesNotStopTheRowsAfterIt)
{
    // Two rows listed after the page was read: the first has no file any more, the second has one.
    CueResource later(800);
    later.name = "Later";
    later.valid = true;
    QFile file(FilePath("cues/Main/8.00.cue"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(later.StringValue());
    file.close();
    list->AddResourceWithID(700, nullptr, {}, 0, QDateTime());
    list->AddResourceWithID(800, nullptr, {}, 0, QDateTime());
    list->RequestNextDirtyRow(&page->rowReads());
    ASSERT_TRUE(waitUntil([&] { return Settled(); }, 10000));
    const QVResourceListRowDataPtr missing = list->rowData(list->RowWithID(700, {}, 0));
    const QVResourceListRowDataPtr read = list->rowData(list->RowWithID(800, {}, 0));
    ASSERT_TRUE(missing && read);
    EXPECT_FALSE(missing->loading);
    EXPECT_FALSE(missing->res->valid) << "shown as unreadable";
    EXPECT_TRUE(read->res->valid);
    EXPECT_EQ(std::static_pointer_cast<CueResource>(read->res)->name, "Later");
    ASSERT_TRUE(waitUntil([] { return ScriptedUi::Instance().CountOf("message") == 1; }));
    EXPECT_EQ(ScriptedUi::Instance().messages[0].message, "Cue 7 could not be read.");
}

// A run of reads that ends on an edited row whose file another client removed (kept with its edits,
// the list going on by itself) ends for the page too: a row that cannot be read in a later run is told.
TEST_P(CuesEditorStoringTest, ARunEndingOnAnEditedRowWhoseFileWentLetsTheNextRunTellItsFailure)
{
    Choose(250);
    ASSERT_NO_FATAL_FAILURE(Edit({.name = QStringLiteral("Mine")}));
    ASSERT_TRUE(page->touched());
    const QVResourceListRowDataPtr edited = list->rowData(list->RowWithID(250, {}, 0));
    ASSERT_TRUE(edited);
    ASSERT_TRUE(QFile::remove(FilePath(edited->res->Path())));
    // The first row has no file; the edited row, marked as a listing that found its file changed
    // marks it, comes last.
    list->AddResourceWithID(120, nullptr, {}, 0, QDateTime());
    edited->dirty = true;
    list->RequestNextDirtyRow(&page->rowReads());
    ASSERT_TRUE(waitUntil([&] { return Settled() && !list->ReadUnderWay(); }, 10000));
    ASSERT_TRUE(waitUntil([] { return ScriptedUi::Instance().CountOf("message") == 1; }));
    EXPECT_EQ(ScriptedUi::Instance().messages[0].message, "Cue 1.2 could not be read.");
    ASSERT_TRUE(page->shownCue());
    EXPECT_EQ(page->shownCue()->name, "Mine") << "the edits stay";

    list->AddResourceWithID(900, nullptr, {}, 0, QDateTime());
    list->RequestNextDirtyRow(&page->rowReads());
    ASSERT_TRUE(waitUntil([] { return ScriptedUi::Instance().CountOf("message") == 2; }, 10000))
        << ScriptedUi::Instance().LastMessage().toStdString();
    EXPECT_EQ(ScriptedUi::Instance().messages[1].message, "Cue 9 could not be read.");
}

// ---------------------------------------------------------------- duplicates

// The decimal comma of a user's locale, for as long as a test runs.
class CuesDecimalComma {
public:
    CuesDecimalComma() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    ~CuesDecimalComma() { QLocale::setDefault(mSaved); }

private:
    QLocale mSaved;
};

TEST_P(CuesEditorStoringTest, DuplicateProposesTheNextWholeNumber)
{
    const struct {
        int64_t added; // a row listed besides cues 1 and 2.5; -1 none
        int64_t proposed;
        const char *field;
    } cases[] = {{-1, 300, "3"}, {1050, 1100, "11"}, {1100, 1200, "12"}};
    Choose(250);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.proposed);
        if (c.added >= 0)
            list->AddResourceWithID(c.added, std::make_shared<CueResource>(c.added), {}, 0, QDateTime());
        list->setSelectedRow(list->RowWithID(250, {}, 0));
        QPointer<DuplicateWindow> dialog = ChooseSetting<DuplicateWindow>(0);
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->srcID, 250);
        EXPECT_EQ(dialog->dstID, c.proposed);
        EXPECT_EQ(dialog->idMultiplier, 100);
        EXPECT_EQ(dialog->Caption->text(), "Create a copy of Cue 2.5 as Cue:");
        EXPECT_EQ(dialog->NumberField->Text(), c.field);
        dialog->CancelButton->click();
        ASSERT_TRUE(waitUntil([&] { return dialog.isNull(); }));
    }
    ASSERT_TRUE(waitUntil([&] { return device->BusyWebDAVSockets() == 0 && device->PendingOfflineReplies() == 0; }));
    EXPECT_EQ(DeviceWrites(), 0) << "cancelled: nothing copied";
}

TEST_P(CuesEditorStoringTest, DuplicateCopiesTheFileWithAPointWhateverTheLocale)
{
    CuesDecimalComma comma;
    Choose(250);
    // Pending edits are stored before the dialog opens.
    Edit({.name = "Copied"});
    QPointer<DuplicateWindow> dialog = ChooseSetting<DuplicateWindow>(0);
    ASSERT_TRUE(dialog);
    EXPECT_FALSE(page->touched());
    QTest::keyClicks(dialog->NumberField, "11");
    QTest::keyClick(dialog->NumberField, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] {
        return Settled() && list->ListCount() == 3 && list->selectedRow() >= 0 &&
               list->rowData(list->selectedRow())->resID == 1100;
    }, 10000)) << "the copy is listed and selected";
    ASSERT_TRUE(ReadCue("cues/Main/11.00.cue"));
    EXPECT_EQ(ReadCue("cues/Main/11.00.cue")->name, "Copied");
    EXPECT_EQ(ReadCue("cues/Main/2.50.cue")->name, "Copied");
    if (GetParam() == Where::Card) {
        QList<FakeDevice::Request> copies;
        for (const FakeDevice::Request &request : fake.requests)
            if (request.method == "COPY")
                copies << request;
        ASSERT_EQ(copies.size(), 1);
        EXPECT_EQ(copies[0].target, "/sdcard/shows/Demo/cues/Main/2.50.cue");
        EXPECT_TRUE(copies[0].headers.value("destination").endsWith("/sdcard/shows/Demo/cues/Main/11.00.cue"))
            << copies[0].headers.value("destination").toStdString();
    }
    EXPECT_FALSE(ExeSent());
}

TEST_P(CuesEditorStoringTest, DuplicatingOntoATakenNumberAsksFirst)
{
    Choose(250);
    ScriptedUi::Instance().messageAnswers.enqueue(platform::MessageAnswer::Cancel);
    DuplicateWindow *declined = ChooseSetting<DuplicateWindow>(0);
    ASSERT_TRUE(declined);
    declined->NumberField->selectAll();
    QTest::keyClicks(declined->NumberField, "1");
    QTest::keyClick(declined->NumberField, Qt::Key_Return);
    ASSERT_EQ(ScriptedUi::Instance().CountOf("message"), 1);
    EXPECT_EQ(ScriptedUi::Instance().messages[0].message,
              "Are you sure you want to copy Cue 2.5 to Cue 1 which will overwrite the existing Cue 1?");
    ASSERT_TRUE(Settle());
    EXPECT_EQ(ReadCue("cues/Main/1.00.cue")->name, "Cue 1");
    EXPECT_EQ(DeviceWrites(), 0);

    ScriptedUi::Instance().messageAnswers.enqueue(platform::MessageAnswer::Action);
    DuplicateWindow *overwrite = ChooseSetting<DuplicateWindow>(0);
    ASSERT_TRUE(overwrite);
    overwrite->NumberField->selectAll();
    QTest::keyClicks(overwrite->NumberField, "1");
    QTest::keyClick(overwrite->NumberField, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return Settled() && ReadCue("cues/Main/1.00.cue")->name == "Cue 2.5"; }, 10000));
}

TEST_P(CuesEditorStoringTest, AnUnreadRowIsCopiedFromItsOwnFolder)
{
    CueResource unread(700);
    unread.name = "Unread";
    unread.valid = true;
    QFile file(FilePath("cues/Main/7.00.cue"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(unread.StringValue());
    file.close();
    // Listed, not read, and nothing shown in the tabs.
    list->AddResourceWithID(700, nullptr, {}, 0, QDateTime());
    Select(-1);
    ASSERT_TRUE(waitUntil([&] { return page->viewPath().isEmpty(); }));
    page->Storer().Duplicate(700, 900);
    ASSERT_TRUE(waitUntil([&] { return Settled() && Exists("cues/Main/9.00.cue"); }, 10000));
    EXPECT_EQ(ReadCue("cues/Main/9.00.cue")->name, "Unread");
}

TEST_P(CuesEditorStoringTest, APresetIsMadeNumberedAndCopiedAsAPreset)
{
    CueResource preset(3);
    preset.type = CueResource::kPreset;
    preset.name = "Wash";
    preset.valid = true;
    QFile file(FilePath("presets/Stage/3.preset"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(preset.StringValue());
    file.close();
    ShowStack(TestShow::kZone, "Presets", 1);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_FALSE(page->cueIdiom());

    QTest::mouseClick(page->NewButton(), Qt::LeftButton, {}, QPoint(8, 8));
    ASSERT_TRUE(page->shownCue());
    EXPECT_EQ(page->shownCue()->resID, 4);
    EXPECT_EQ(page->shownCue()->type, CueResource::kPreset);
    EXPECT_EQ(page->shownCue()->name, "Untitled Preset");
    page->ApplyButton()->click();
    ASSERT_TRUE(waitUntil([&] { return Settled() && Exists("presets/Stage/4.preset"); }, 10000));
    EXPECT_EQ(ReadCue("presets/Stage/4.preset")->name, "Untitled Preset");

    list->setSelectedRow(list->RowWithID(3, {}, 0));
    QPointer<DuplicateWindow> dialog = ChooseSetting<DuplicateWindow>(0);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->Caption->text(), "Create a copy of Preset 3 as Preset:");
    EXPECT_EQ(dialog->dstID, 5);
    QTest::keyClicks(dialog->NumberField, "8");
    QTest::keyClick(dialog->NumberField, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return Settled() && Exists("presets/Stage/8.preset"); }, 10000));
    EXPECT_EQ(ReadCue("presets/Stage/8.preset")->name, "Wash");
    ASSERT_TRUE(waitUntil([&] { return list->selectedRow() >= 0 && list->rowData(list->selectedRow())->resID == 8; }));

    ScriptedUi::Instance().messageAnswers.enqueue(platform::MessageAnswer::Cancel);
    page->DeleteSelectedCue();
    ASSERT_GE(ScriptedUi::Instance().CountOf("message"), 1);
    EXPECT_EQ(ScriptedUi::Instance().LastMessage(), "Do you want to delete Preset 8 (Wash)?");
    EXPECT_FALSE(ExeSent()) << "no command follows stored or copied presets";
}

// Renaming the stack shown stores its unapplied edits first, in the folder that then moves: none
// are lost, and none are written into the old folder afterwards.
TEST_P(CuesEditorStoringTest, RenamingTheStackShownStoresItsEditsBeforeTheFolderMoves)
{
    Choose(100);
    Edit({.name = "Opening"});
    ASSERT_TRUE(page->touched());
    QPointer<RenameCueStackWindow> sheet = ChooseSetting<RenameCueStackWindow>(3);
    ASSERT_TRUE(sheet);
    QTest::keyClicks(sheet->NameField(), "Finale");
    QTest::keyClick(sheet->NameField(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return Exists("cues/Finale/1.00.cue") && !Exists("cues/Main"); }, 10000));
    EXPECT_EQ(ReadCue("cues/Finale/1.00.cue")->name, "Opening");
    ASSERT_TRUE(waitUntil([&] { return Children(window, "Cues").contains("Finale"); }, 10000));
    window->SelectItemByName("Intro", "Cues");
    ASSERT_TRUE(waitUntil([&] { return device->BusyWebDAVSockets() == 0 && device->PendingOfflineReplies() == 0; }));
    EXPECT_FALSE(Exists("cues/Main")) << "nothing is stored into the old folder as the page goes";
    EXPECT_EQ(ReadCue("cues/Finale/1.00.cue")->name, "Opening");
}

// Offline, each poll of the live column is answered that there is no device: nothing it shows is
// old. On the card, a reply that is no cue stack's state marks it.
TEST_P(CuesEditorStoringTest, OnlyADeviceWhoseRepliesFailMarksTheLiveColumn)
{
    for (int i = 0; i < 3; ++i) {
        page->Live().Poller().Tick();
        if (GetParam() == Where::Project) {
            ASSERT_TRUE(waitUntil([&] { return !page->Live().Poller().Outstanding(); }));
        }
    }
    if (GetParam() == Where::Project) {
        EXPECT_FALSE(page->Live().Poller().IsStale());
        EXPECT_FALSE(page->Live().Poller().Outstanding());
    } else {
        EXPECT_TRUE(page->Live().Poller().IsStale());
    }
}

TEST_P(CuesEditorStoringTest, ASavedNewCueCanBeDeletedWithoutChoosingItAgain)
{
    QTest::mouseClick(page->NewButton(), Qt::LeftButton, {}, page->NewButton()->rect().center());
    ASSERT_EQ(list->selectedRow(), list->RowWithID(300, {}, 0));
    EXPECT_TRUE(page->DeleteButton()->isEnabled()) << "a cue never saved is dropped with \"\u2212\" as with the Delete key";
    page->ApplyButton()->click();
    ASSERT_TRUE(waitUntil([&] { return Settled() && Exists("cues/Main/3.00.cue"); }, 10000));
    ASSERT_EQ(list->selectedRow(), list->RowWithID(300, {}, 0));
    EXPECT_TRUE(page->DeleteButton()->isEnabled());

    ScriptedUi::Instance().messageAnswers.enqueue(platform::MessageAnswer::Action);
    QTest::mouseClick(page->DeleteButton(), Qt::LeftButton, {}, page->DeleteButton()->rect().center());
    ASSERT_TRUE(waitUntil([&] { return Settled() && !Exists("cues/Main/3.00.cue"); }, 10000));
    EXPECT_EQ(list->RowWithID(300, {}, 0), -1);
    EXPECT_EQ(ScriptedUi::Instance().CountOf("message"), 1) << "the question only";
}

// A new record, and a copy made with Duplicate, are shown on the General tab whichever tab showed
// before: the tab drawn chosen is the one shown, and a new record has its Save and Cancel.
TEST_P(CuesEditorStoringTest, ANewRecordOrACopyShowsTheGeneralTab)
{
    enum class Made { New, Copy };
    const struct {
        const char *stack;
        const char *parent;
        int tab;
        Made made;
        int64_t number; // of the record made
        const char *file;
        const char *name;
    } cases[] = {
        {TestShow::kZone, "Presets", CuesEditorPanel::kZoneSettingsTab, Made::New, 2, "presets/Stage/2.preset",
         "Untitled Preset"},
        {TestShow::kZone, "Presets", CuesEditorPanel::kContentsTab, Made::New, 2, "presets/Stage/2.preset",
         "Untitled Preset"},
        {"Main", "Cues", CuesEditorPanel::kContentsTab, Made::New, 300, "cues/Main/3.00.cue", "Untitled Cue"},
        {TestShow::kZone, "Presets", CuesEditorPanel::kZoneSettingsTab, Made::Copy, 7, "presets/Stage/7.preset",
         "Warm"},
        {"Main", "Cues", CuesEditorPanel::kContentsTab, Made::Copy, 700, "cues/Main/7.00.cue", "Cue 1"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.stack) + " " + std::to_string(c.tab) + (c.made == Made::New ? " new" : " copy"));
        CloseShow();
        ASSERT_TRUE(QDir(FilePath("presets")).removeRecursively());
        OpenShow();
        CueResource warm(1);
        warm.type = CueResource::kPreset;
        warm.name = "Warm";
        QDir().mkpath(FilePath("presets/Stage"));
        QFile preset(FilePath("presets/Stage/" + warm.FileName()));
        ASSERT_TRUE(preset.open(QIODevice::WriteOnly));
        preset.write(warm.StringValue());
        preset.close();
        if (QString(c.parent) == "Presets")
            ShowStack(c.stack, c.parent, 1);
        const int64_t first = list->rowData(0)->resID;
        Choose(first);
        page->Tab(c.tab)->click();
        ASSERT_TRUE(page->Tab(c.tab)->Value());

        if (c.made == Made::New) {
            QTest::mouseClick(page->NewButton(), Qt::LeftButton, {}, QPoint(8, 8));
        } else {
            QPointer<DuplicateWindow> dialog = ChooseSetting<DuplicateWindow>(0);
            ASSERT_TRUE(dialog);
            dialog->NumberField->selectAll();
            QTest::keyClicks(dialog->NumberField, QString::number(c.number >= 100 ? c.number / 100 : c.number));
            QTest::keyClick(dialog->NumberField, Qt::Key_Return);
        }
        ASSERT_TRUE(waitUntil([&] {
            return list->selectedRow() >= 0 && list->rowData(list->selectedRow())->resID == c.number && Settled();
        }, 10000));
        for (int tab = 0; tab < CuesEditorPanel::kTabCount; ++tab)
            EXPECT_EQ(page->Tab(tab)->Value(), tab == CuesEditorPanel::kGeneralTab) << "tab " << tab;
        ASSERT_TRUE(page->propertiesPanel());
        EXPECT_TRUE(page->propertiesPanel()->isVisible());
        EXPECT_FALSE(page->zonePanel());
        EXPECT_FALSE(page->contentsPanel());
        EXPECT_EQ(page->propertiesPanel()->NameField->Text(), c.name);
        if (c.made == Made::Copy) {
            EXPECT_EQ(page->ApplyButton()->text(), "Apply");
            EXPECT_FALSE(page->ApplyButton()->isEnabled());
            ASSERT_TRUE(ReadCue(c.file));
            EXPECT_EQ(ReadCue(c.file)->name, c.name);
            continue;
        }
        EXPECT_EQ(page->ApplyButton()->text(), "Save");
        EXPECT_EQ(page->RevertButton()->text(), "Cancel");
        EXPECT_TRUE(page->ApplyButton()->isEnabled());
        EXPECT_TRUE(page->RevertButton()->isEnabled());
        EXPECT_FALSE(Exists(c.file));
        QTest::mouseClick(page->ApplyButton(), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return Settled() && Exists(c.file); }, 10000));
        ASSERT_TRUE(ReadCue(c.file));
        EXPECT_EQ(ReadCue(c.file)->name, c.name);
    }
}

INSTANTIATE_TEST_SUITE_P(Shows, CuesEditorStoringTest, testing::Values(Where::Card, Where::Project), WhereName);

} // namespace
