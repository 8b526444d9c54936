/*
 * Runs a QVResourceListBox against real storage and checks what it asks for, in what order, and
 * which rows are left. The list sends its requests to a ProbeOwner, which notes them and hands
 * them to a Brevant that works either on a temporary folder or on a WebDAV server started by the
 * fixture. When a listing ends, the DirectoryUpdated handler calls RequestNextDirtyRow, and from
 * then on the list asks for one load after another until no row is dirty. Answers come through the
 * event loop, so the tests wait on rows, signals and files before they compare the noted requests.
 */
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "EditorWindowTesting.h"

#include "IdentitySetup.h"
#include "ResourceListProbe.h"
#include "ScriptedUi.h"
#include "WaitUntil.h"
#include "WebDAVServer.h"
#include "base/Text.h"
#include "core/StringExtensions.h"
#include "model/MacroResource.h"
#include "panels/DeviceLink.h"
#include "panels/QVResourceListBox.h"
#include "panels/ResourceBundle.h"

// An object list kept in step with a show folder: an offline project on disk and a controller's
// WebDAV tree, through an owner of the show's file requests.

namespace {

// Builds the record from a macro made with 1, whatever file it is meant for. The rows still get
// their numbers from the file names: "Stage" stored as 2.macro is expected as "2:Stage".
QByteArray MacroRecord(const QString &name, const QString &action = "GO 1")
{
    MacroResource macro(1);
    macro.name = name;
    macro.action = action;
    return macro.StringValue();
}

// A failed ASSERT here leaves this helper but not the calling test, which goes on with the failure
// recorded. WriteOnly empties an existing file, so a second call replaces the record instead of
// adding to it.
void WriteFile(const QString &path, const QByteArray &data)
{
    // Makes the parent folders too, so a test can store into macros/ or macros/sub/ without
    // preparing them.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(data);
}

void SetTime(const QString &path, const QDateTime &when)
{
    QFile file(path);
    // setFileTime needs an open file, and ReadWrite keeps the content where WriteOnly would empty
    // it.
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(when, QFileDevice::FileModificationTime));
}

// A macro list over one show, set up as the numbered pages set up theirs, with what it said and asked.
class ListEditorFixture : public testing::Test {
protected:
    // Keeps a reference to device in the owner and a pointer to it in the list, so device has to
    // stay alive as long as requests can be made. Nothing is listed yet; that starts with Relist
    // or RefreshListing.
    void Open(Brevant &device, const QString &showPath)
    {
        owner = std::make_unique<ProbeOwner>(device, showPath);
        host = std::make_unique<QWidget>();
        host->resize(400, 300);
        objects = new QVResourceListBox(host.get());
        objects->setGeometry(0, 0, 400, 300);
        objects->path = "macros/";
        objects->className = "MacroResource";
        objects->resourceName = "Macro";
        objects->SetColumnCount(4);
        objects->SetColumnWidths("20,80,*,*");
        objects->SetHasHeading(true);
        objects->ValidateFilePath = [](const QString &relative) {
            return platform::SameText(StringExtensions::PathExtension(relative), "macro");
        };
        objects->MakeNewResource = [](int64_t number, int64_t kind) {
            std::shared_ptr<Resource> res = Resource::FromClassName("MacroResource");
            res->resID = number;
            res->resType = kind;
            return res;
        };
        // Column 1 is the sort key. Padding to eight digits makes the text order match the number
        // order: "00000002" comes before "00000010", while "2" would come after "10". Column 2
        // stays empty until the object is valid, which is how the tests tell a read row from one
        // that is merely listed.
        objects->GetCellText = [](const std::shared_ptr<Resource> &res, int64_t column) -> QString {
            if (!res)
                return {};
            if (column == 1)
                return QStringLiteral("%1").arg(res->resID, 8, 10, QLatin1Char('0')) + u'/' +
                       QString::number(res->newResID);
            auto *macro = dynamic_cast<const MacroResource *>(res.get());
            return column == 2 && res->valid && macro ? macro->name : QString();
        };
        objects->device(DeviceLink(&device));
        objects->fileRequests(owner.get());
        // The list files each object as it arrives and asks for the next itself.
        QObject::connect(objects, &QVResourceListBox::DirectoryUpdated,
                         [this] { objects->RequestNextDirtyRow(nullptr); });
        QObject::connect(objects, &QVResourceListBox::Loading, [this](bool on) { loading.append(on ? "T" : "F"); });
        // Connected after the handler that calls RequestNextDirtyRow. Qt runs direct connections
        // in the order they were made, so by the time updates rises the list has already looked
        // for its first load.
        QObject::connect(objects, &QVResourceListBox::DirectoryUpdated, [this] { ++updates; });
    }
    QVResourceListBox *list() const { return objects; }
    // What showing the page does: list the folder again, sorted by number.
    void Relist()
    {
        // Set again on each call, so a test that wants another sort column has to call
        // RefreshListing itself.
        objects->columnToSort = 1;
        objects->RefreshListing(-1);
    }
    // Shows the list and waits until its listing has ended and no row is left to load.
    [[nodiscard]] bool Show()
    {
        // No single sign is enough. updates rises when the listing ends, with loads still to come;
        // Loading also reports false between loads, as in T, T, F, T, F; and AnyDirty is false for
        // a list that has no rows yet. Comparing with the count from before the call keeps an
        // earlier listing from satisfying the wait.
        const int before = updates;
        Relist();
        return waitUntil([&] { return updates > before && loading.endsWith("F") && !AnyDirty(); });
    }
    bool AnyDirty() const
    {
        for (int row = 0; row < list()->ListCount(); ++row)
            if (list()->rowData(row)->dirty)
                return true;
        return false;
    }
    // One entry per row, number and name, in display order: "2:Stage" for a read macro, "2:" for
    // one whose name has not arrived.
    QStringList Rows() const
    {
        QStringList rows;
        for (int row = 0; row < list()->ListCount(); ++row)
            rows.append(QString::number(list()->rowData(row)->resID) + ":" + list()->Cell(row, 2));
        return rows;
    }

    // Members go in reverse order, so host deletes the list, its child, while the owner that the
    // list sends its requests to still exists. objects is a plain pointer and deletes nothing.
    std::unique_ptr<ProbeOwner> owner;
    std::unique_ptr<QWidget> host;
    QVResourceListBox *objects = nullptr;
    QStringList loading;
    int updates = 0;
};

// The show folder is made but macros/ is not. WriteFile creates it with the first file, and the
// test of a missing folder relies on its absence.
class OfflineListEditor : public ListEditorFixture {
protected:
    void SetUp() override
    {
        show = dir.path() + "/Demo/";
        QDir().mkpath(show);
        Open(project, show);
    }
    QTemporaryDir dir;
    QString show;
    Brevant project;
};

TEST_F(OfflineListEditor, ListsTheKindsFilesAndLoadsThemOneAtATime)
{
    WriteFile(show + "macros/1.macro", MacroRecord("House lights"));
    WriteFile(show + "macros/2.macro", MacroRecord("Stage"));
    WriteFile(show + "macros/notes.txt", "not a macro");
    WriteFile(show + "macros/sub/4.macro", MacroRecord("Elsewhere"));

    // What the list showed as each load was asked for.
    QMap<QString, QStringList> rowsAtLoad;
    QMap<QString, QString> firstNumberCell;
    // heard runs before the request is handed on, so the rows are caught as they stand before that
    // load can change them.
    owner->heard = [&](const QString &request) {
        rowsAtLoad[request] = Rows();
        firstNumberCell[request] = list()->Cell(0, 1);
    };
    Relist();
    // The owner is asked within Relist itself, before any event has been handled.
    EXPECT_EQ(owner->requests, QStringList({"list macros/"}));
    // Once the listing is in, exactly one load is asked for, the next only when the first object
    // has been filed.
    ASSERT_TRUE(waitUntil([&] { return !AnyDirty() && loading.size() == 5; }));
    EXPECT_EQ(rowsAtLoad.value("load macros/1.macro"), QStringList({"1:", "2:"}))
        << "rows still loading show only their number";
    EXPECT_EQ(firstNumberCell.value("load macros/1.macro"), "00000001/-1");
    EXPECT_EQ(rowsAtLoad.value("load macros/2.macro"), QStringList({"1:House lights", "2:"}))
        << "the second is asked for once the first has been filed";
    // The first T is the listing. DirectoryUpdated then starts load 1, which gives the second T,
    // and the F that closes the listing follows it. Load 2 gives the third T, and the last F comes
    // when nothing is left to load. Waiting for all five matters because AnyDirty is also false
    // before the listing has brought a row.
    EXPECT_EQ(loading, QStringList({"T", "T", "F", "T", "F"}));
    EXPECT_EQ(owner->requests, QStringList({"list macros/", "load macros/1.macro", "load macros/2.macro"}));
    EXPECT_EQ(Rows(), QStringList({"1:House lights", "2:Stage"}));
    auto record = list()->rowData(0);
    EXPECT_FALSE(record->loading);
    ASSERT_NE(record->resCopy, nullptr);
    // Two separate objects with equal record text, not one object shared under two names.
    EXPECT_NE(record->resCopy, record->res);
    EXPECT_EQ(record->resCopy->StringValue(), record->res->StringValue());
}

TEST_F(OfflineListEditor, AnUnchangedRelistingLoadsNothingAndAChangedFileIsLoadedAgain)
{
    WriteFile(show + "macros/1.macro", MacroRecord("One"));
    WriteFile(show + "macros/2.macro", MacroRecord("Two"));
    ASSERT_TRUE(Show());
    // Holding the pointer keeps the old object alive, so a new object cannot turn up at the same
    // address and pass for it further down.
    const auto first = list()->rowData(0)->res;

    owner->requests.clear();
    loading.clear();
    ASSERT_TRUE(Show());
    EXPECT_EQ(owner->requests, QStringList({"list macros/"}));
    // With nothing dirty, RequestNextDirtyRow reports F at once, and the end of the listing adds
    // its own F.
    EXPECT_EQ(loading, QStringList({"T", "F", "F"}));
    EXPECT_EQ(list()->rowData(0)->res, first);

    WriteFile(show + "macros/2.macro", MacroRecord("Two, changed"));
    // A file rewritten right after its first load could carry the same modification time. An hour
    // back is clearly different, and an earlier time counts as a change just as a later one does.
    SetTime(show + "macros/2.macro", QDateTime::currentDateTimeUtc().addSecs(-3600));
    owner->requests.clear();
    ASSERT_TRUE(Show());
    EXPECT_EQ(owner->requests, QStringList({"list macros/", "load macros/2.macro"}));
    EXPECT_EQ(Rows(), QStringList({"1:One", "2:Two, changed"}));
}

TEST_F(OfflineListEditor, VanishedFilesLoseTheirRowsButNotTheUnsavedObject)
{
    WriteFile(show + "macros/1.macro", MacroRecord("One"));
    WriteFile(show + "macros/2.macro", MacroRecord("Two"));
    ASSERT_TRUE(Show());

    // The host's new object, not yet stored.
    list()->IsResourceUnsaved = [](const std::shared_ptr<Resource> &res) { return res && res->resID == 9; };
    list()->AddResourceWithID(9, std::make_shared<MacroResource>(9), "", 0, QDateTime());
    ASSERT_TRUE(QFile::remove(show + "macros/1.macro"));
    owner->requests.clear();
    // Show would not do here: row 9 is added dirty and is never loaded, so its wait for clean rows
    // would run out.
    Relist();
    ASSERT_TRUE(waitUntil([&] { return loading.endsWith("F"); }));
    EXPECT_EQ(Rows(), QStringList({"2:Two", "9:"}));
    EXPECT_EQ(owner->requests, QStringList({"list macros/"})) << "the unsaved object is not loaded";
}

TEST_F(OfflineListEditor, AListingOvertakenByALaterOneDropsNoRowAndMovesNoSelection)
{
    WriteFile(show + "macros/1.macro", MacroRecord("One"));
    WriteFile(show + "macros/2.macro", MacroRecord("Two"));
    WriteFile(show + "macros/3.macro", MacroRecord("Three"));
    ASSERT_TRUE(Show());
    list()->setSelectedRow(1);

    // Two listings under way; the earlier one read the folder before 2 and 3 were stored in it.
    owner->holdLists = true;
    Relist();
    // The first has left before the second is asked.
    QCoreApplication::sendPostedEvents();
    Relist();
    ASSERT_EQ(owner->heldLists.size(), 2);
    const int before = updates;
    // Taken at its word, this answer would remove rows 2 and 3, and the selection on row 1 with
    // them.
    owner->AnswerList(0, {"macros/", "macros/1.macro"});
    EXPECT_EQ(Rows(), QStringList({"1:One", "2:Two", "3:Three"}));
    EXPECT_EQ(list()->selectedRow(), 1);
    EXPECT_EQ(updates, before) << "the earlier listing tells the page nothing";

    // The later one decides.
    owner->AnswerList(1, {"macros/", "macros/1.macro", "macros/3.macro"});
    EXPECT_EQ(updates, before + 1);
    // The held answer carries a file time of its own, so the remaining rows may count as changed.
    // They keep the names they have until a new object arrives.
    EXPECT_EQ(Rows(), QStringList({"1:One", "3:Three"}));
}

// Asked twice before the event loop goes on, the folder is listed once: nothing can have changed on
// the card between the two asks that the listing does not see.
TEST_F(OfflineListEditor, AListingAskedAgainBeforeItHasLeftJoinsIt)
{
    WriteFile(show + "macros/1.macro", MacroRecord("One"));
    WriteFile(show + "macros/2.macro", MacroRecord("Two"));
    ASSERT_TRUE(Show());
    // Set after Show, which needs its own listing answered.
    owner->holdLists = true;
    Relist();
    Relist();
    ASSERT_EQ(owner->heldLists.size(), 1);
    const int before = updates;
    owner->AnswerList(0, {"macros/", "macros/2.macro"});
    EXPECT_EQ(updates, before + 1) << "the later ask hears the answer";
    EXPECT_EQ(Rows(), QStringList({"2:Two"}));
}

// Offline the list simply ends up empty and sends no "mkdir", unlike on a controller, where the
// missing folder is created and listed again.
TEST_F(OfflineListEditor, AMissingFolderListsAsEmptyWithoutBeingCreated)
{
    ASSERT_TRUE(Show());
    EXPECT_EQ(list()->ListCount(), 0);
    EXPECT_EQ(owner->requests, QStringList({"list macros/"}));
    EXPECT_FALSE(QDir(show + "macros").exists());
}

TEST_F(OfflineListEditor, AnObjectThatCannotBeReadDoesNotHoldUpTheOthers)
{
    WriteFile(show + "macros/1.macro", MacroRecord("One"));
    WriteFile(show + "macros/2.macro", MacroRecord("Two"));
    WriteFile(show + "macros/3.macro", MacroRecord("Three"));
    Relist();
    // The second file goes between its listing and its load.
    ASSERT_TRUE(QFile::remove(show + "macros/2.macro"));
    // The name in the third row shows that the load after the failed one was asked for and filed.
    ASSERT_TRUE(waitUntil([&] { return list()->Cell(2, 2) == "Three"; }));
    EXPECT_EQ(owner->Count("load macros/2.macro"), 1) << "asked for once, not again and again";
    // Row 2 stays because the listing named it; its name is empty because its content never came.
    EXPECT_EQ(Rows(), QStringList({"1:One", "2:", "3:Three"}));
}

TEST_F(OfflineListEditor, RowsReadTakeThePlaceTheirTextGivesThemAndTheSelectionGoesWithThem)
{
    const QStringList names = {"Fog", "blackout", "Strobe", "Chase", "Ambient", "dim"};
    for (int i = 0; i < names.size(); ++i)
        WriteFile(show + QStringLiteral("macros/%1.macro").arg(i + 1), MacroRecord(names[i]));
    // Sorted by name, which only a read brings; macro 3 chosen once the rows are listed.
    owner->heard = [&](const QString &request) {
        // Picks macro 3 at the first load, when the rows exist but none has been read. The test on
        // selectedRow keeps later loads from choosing again, so any later move of the selection is
        // the list's own work.
        if (request.startsWith("load") && list()->selectedRow() < 0)
            list()->SelectRowWithID(3);
    };
    // Relist would set the sort column back to 1.
    objects->columnToSort = 2;
    objects->RefreshListing(-1);
    ASSERT_TRUE(waitUntil([&] { return updates > 0 && loading.endsWith("F") && !AnyDirty(); }));
    // A sort that minded letter case would put "blackout" and "dim" after "Strobe".
    EXPECT_EQ(Rows(), QStringList({"5:Ambient", "2:blackout", "4:Chase", "6:dim", "1:Fog", "3:Strobe"}));
    // rowData gives null for row -1, so the next line needs a selected row.
    ASSERT_GE(list()->selectedRow(), 0);
    EXPECT_EQ(list()->rowData(list()->selectedRow())->resID, 3);
    EXPECT_EQ(list()->SelCount(), 1);
}

// ---------------------------------------------------------------- on a controller

class WebDAVListEditor : public ListEditorFixture {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no test meets a list that
        // Open has not built. The server has to be started before its address is read for the
        // identity.
        ASSERT_TRUE(server.Start()) << server.ErrorText().toStdString();
        DeviceIdentity &identity = SetUpIdentity(device);
        identity.ipAddress = server.Address();
        identity.isRemote = true;
        identity.model = -1;
        server.MakeFolder("shows/Demo");
        Open(device, "shows/Demo/");
    }
    WebDAVServer server;
    Brevant device;
};

TEST_F(WebDAVListEditor, AMissingFolderIsCreatedAndListedAgain)
{
    ASSERT_TRUE(Show());
    EXPECT_EQ(owner->requests, QStringList({"list macros/", "mkdir macros/", "list macros/"}));
    EXPECT_TRUE(server.Exists("shows/Demo/macros"));
    // Two listings went out but the page hears of one: the listing that found no folder is not
    // reported.
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(list()->ListCount(), 0);
}

TEST_F(WebDAVListEditor, FollowsTheServersFilesAndCopiesCutsAndPastesThere)
{
    ScriptedUi::Instance().Reset();
    server.WriteFile("shows/Demo/macros/1.macro", MacroRecord("One"));
    // An action other than the default makes the byte comparison after the paste cover more than
    // the name.
    server.WriteFile("shows/Demo/macros/2.macro", MacroRecord("Two", "GO 2"));
    ASSERT_TRUE(Show());
    EXPECT_EQ(Rows(), QStringList({"1:One", "2:Two"}));

    // A file added and one removed on the server appear when the list is shown again.
    server.WriteFile("shows/Demo/macros/5.macro", MacroRecord("Five"));
    ASSERT_TRUE(QFile::remove(server.SdCard() + "/shows/Demo/macros/1.macro"));
    owner->requests.clear();
    ASSERT_TRUE(Show());
    EXPECT_EQ(Rows(), QStringList({"2:Two", "5:Five"}));
    EXPECT_EQ(owner->requests, QStringList({"list macros/", "load macros/5.macro"}));

    // Copy 2, Paste, "Paste as New": the next free number holds 2's bytes.
    list()->SelectRowWithID(2);
    EXPECT_TRUE(list()->EditCopy_Action());
    // Queued before the paste, whose question has to find its answer waiting.
    ScriptedUi::Instance().messageAnswers.enqueue(platform::MessageAnswer::Alternate);
    EXPECT_TRUE(list()->EditPaste_Action());
    ASSERT_TRUE(waitUntil([&] { return server.Exists("shows/Demo/macros/6.macro"); }));
    // The file can exist while its upload is still running, so the bytes are compared once no
    // socket is busy.
    ASSERT_TRUE(waitUntil([&] { return device.BusyWebDAVSockets() == 0; }));
    EXPECT_EQ(server.ReadFile("shows/Demo/macros/6.macro"), server.ReadFile("shows/Demo/macros/2.macro"));
    // The new number follows the highest one, 5, although 1, 3 and 4 are free, and the pasted row
    // becomes the selected one.
    EXPECT_EQ(list()->rowData(list()->selectedRow())->resID, 6);

    // Cut 5: its file goes, then, with the listing that follows, its row.
    list()->SelectRowWithID(5);
    EXPECT_TRUE(list()->EditCut_Action());
    ASSERT_TRUE(waitUntil([&] { return !server.Exists("shows/Demo/macros/5.macro"); }));
    ASSERT_TRUE(waitUntil([&] { return list()->RowWithID(5, "", 0) < 0; }));
    ASSERT_TRUE(waitUntil([&] { return !AnyDirty(); }));
    EXPECT_EQ(Rows(), QStringList({"2:Two", "6:Two"}));
    auto cut = ResourceBundle::GetFromClipboard();
    ASSERT_NE(cut, nullptr);
    ASSERT_EQ(cut->res.size(), 1);
    // The clipboard still holds the object with its old number after both file and row are gone.
    EXPECT_EQ(cut->resID.value(0), 5);
}

} // namespace
