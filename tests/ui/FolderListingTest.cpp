#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <utility>

#include "device/DeviceCodes.h"
#include "device/DeviceErrorText.h"
#include "device/RequestOutcome.h"
#include "device/RequestReply.h"
#include "device/SystemStatus.h"
#include "device/TransportCodes.h"
#include "FakeDevice.h"
#include "IdentitySetup.h"
#include "model/MacroResource.h"
#include "model/PageResource.h"
#include "model/StationResource.h"
#include "panels/DeviceLink.h"
#include "panels/FolderListing.h"
#include "panels/QVPageMenu.h"
#include "panels/QVResourceListBox.h"
#include "panels/QVStationMenu.h"
#include "PostedCalls.h"
#include "RefusingFileRequests.h"
#include "ResourceListProbe.h"
#include "ScriptedUi.h"
#include "WaitUntil.h"
#include "WebDAVServer.h"

// The listing helper every list of a show folder goes through: the listing, its end and its
// failures, and the loading of changed rows one at a time; then the three lists on top of it when
// a request is not taken.

namespace {

QByteArray FolderListingMacro(const QString &name)
{
    MacroResource macro(1);
    macro.name = name;
    macro.action = "GO 1";
    return macro.StringValue();
}

// A page's rows of the macros folder, kept through the helper alone: each listed file becomes a
// dirty row, the end of the listing starts the loads, and every report is written down.
class MacroRowsHost {
public:
    explicit MacroRowsHost(FolderListing &listing, ProbeOwner &owner) : mOwner(owner)
    {
        listing.entryListed = [this](const QString &path, const QDateTime &, qint64, bool isFolder, const QVariant &) {
            if (isFolder || !path.endsWith(".macro"))
                return;
            const int64_t number = QFileInfo(path).completeBaseName().toLongLong();
            auto record = std::make_shared<QVResourceListRowData>();
            auto macro = std::make_shared<MacroResource>(number);
            macro->directory = "macros/";
            record->res = macro;
            record->resID = number;
            record->dirty = true;
            record->loading = true;
            rows.append(record);
        };
        listing.listingEnded = [this, &listing](const QVariant &) {
            ++ended;
            if (loadAtEnd)
                listing.LoadNextDirtyRow(nullptr);
        };
        listing.listingFailed = [this](const RequestOutcome &outcome, const QString &folder, const QVariant &) {
            failures.append(QString::number(outcome.code()) + " " + folder);
        };
        listing.rowCount = [this] { return int(rows.size()); };
        listing.rowAt = [this](int row) { return rows.value(row); };
        listing.loading = [this](bool on) { loading.append(on ? "T" : "F"); };
        listing.rowLoaded = [this](const QVResourceListRowDataPtr &record) {
            NoteAnswer();
            loaded.append(static_cast<MacroResource *>(record->res.get())->name);
        };
        listing.rowLoadFailed = [this](const QVResourceListRowDataPtr &record, const RequestOutcome &outcome) {
            NoteAnswer();
            failedLoads.append(QString::number(record->resID) + ":" + QString::number(outcome.code()));
        };
        listing.fileRequests = [this] { return &mOwner; };
    }

    QList<QVResourceListRowDataPtr> rows;
    bool loadAtEnd = true;
    int ended = 0;
    QStringList failures, loading, loaded, failedLoads;
    // The most loads that were asked for and not yet answered, seen as each answer came.
    int mostInFlight = 0;

private:
    void NoteAnswer()
    {
        const int inFlight = mOwner.Count("load ") - int(loaded.size() + failedLoads.size());
        mostInFlight = std::max(mostInFlight, inFlight);
    }
    ProbeOwner &mOwner;
};

// -------------------------------------------------------------- one at a time, offline and on a controller

enum class FolderListingBackend { OfflineProject, WebDAVServer };

class FolderListingLoads : public testing::TestWithParam<FolderListingBackend> {
protected:
    void SetUp() override
    {
        ScriptedUi::Instance().Reset();
        if (GetParam() == FolderListingBackend::OfflineProject) {
            ASSERT_TRUE(dir.isValid());
            show = dir.path() + "/Demo/";
            folder = show + "macros/";
            owner = std::make_unique<ProbeOwner>(device, show);
        } else {
            ASSERT_TRUE(server.Start()) << server.ErrorText().toStdString();
            DeviceIdentity &identity = SetUpIdentity(device);
            identity.ipAddress = server.Address();
            identity.isRemote = true;
            identity.model = -1;
            folder = server.SdCard() + "/shows/Demo/macros/";
            owner = std::make_unique<ProbeOwner>(device, "shows/Demo/");
        }
        QDir().mkpath(folder);
        host = std::make_unique<MacroRowsHost>(listing, *owner);
    }
    void Write(const QString &name, const QByteArray &data)
    {
        QFile file(folder + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(data);
    }

    QTemporaryDir dir;
    WebDAVServer server;
    Brevant device;
    QString show, folder;
    std::unique_ptr<ProbeOwner> owner;
    FolderListing listing;
    std::unique_ptr<MacroRowsHost> host;
};

TEST_P(FolderListingLoads, EachChangedRowIsLoadedAloneAndTheEndIsToldOnce)
{
    const QStringList names = {"One", "Two", "Three", "Four", "Five"};
    for (int i = 0; i < names.size(); ++i)
        ASSERT_NO_FATAL_FAILURE(Write(QString::number(i + 1) + ".macro", FolderListingMacro(names[i])));
    listing.List("macros/");
    ASSERT_TRUE(waitUntil([&] { return host->loaded.size() == names.size() && host->loading.endsWith("F"); }));
    EXPECT_EQ(host->ended, 1);
    EXPECT_TRUE(host->failures.isEmpty());
    EXPECT_EQ(host->mostInFlight, 1);
    EXPECT_EQ(owner->Count("load "), names.size()) << owner->requests.join('\n').toStdString();
    QStringList inRowOrder;
    for (const auto &record : host->rows) {
        EXPECT_FALSE(record->dirty || record->loading);
        ASSERT_TRUE(record->resCopy);
        EXPECT_EQ(record->resCopy->StringValue(), record->res->StringValue()) << "the copy is of what was read";
        inRowOrder.append(static_cast<MacroResource *>(record->res.get())->name);
    }
    EXPECT_EQ(host->loaded, inRowOrder);
    EXPECT_EQ(listing.ListingsUnderWay(), 0);
    // Nothing is left to load: nothing more is asked for.
    EXPECT_FALSE(listing.LoadNextDirtyRow(nullptr));
    EXPECT_EQ(owner->Count("load "), names.size());
    EXPECT_EQ(ScriptedUi::Instance().CountOf("message"), 0);
}

TEST_P(FolderListingLoads, AnObjectThatCannotBeReadIsMarkedReadAndTheOthersStillLoad)
{
    ASSERT_NO_FATAL_FAILURE(Write("1.macro", FolderListingMacro("One")));
    ASSERT_NO_FATAL_FAILURE(Write("2.macro", FolderListingMacro("Two")));
    ASSERT_NO_FATAL_FAILURE(Write("3.macro", FolderListingMacro("Three")));
    host->loadAtEnd = false;
    listing.List("macros/");
    ASSERT_TRUE(waitUntil([&] { return host->ended == 1; }));
    ASSERT_TRUE(QFile::remove(folder + "2.macro"));
    EXPECT_TRUE(listing.LoadNextDirtyRow(nullptr));
    ASSERT_TRUE(waitUntil([&] { return host->loading.endsWith("F"); }));
    EXPECT_EQ(host->loaded, QStringList({"One", "Three"}));
    EXPECT_EQ(host->failedLoads, QStringList({"2:404"}));
    EXPECT_FALSE(host->rows[1]->dirty) << "not asked for again until a listing finds it changed";
    EXPECT_EQ(owner->Count("load macros/2.macro"), 1);
    EXPECT_EQ(ScriptedUi::Instance().CountOf("message"), 0) << "the row says it, not a message";
}

// A read on its way while the row's object is edited and stored brings the file as it was: the
// edit stays, and the row is read again. Loaded by the helper itself and for a listener alike.
class ChainReader : public QObject {
public:
    ChainReader()
    {
        reads.owner = this;
        reads.arrived = [this](const std::shared_ptr<Resource> &object) { arrived << object; };
        reads.failed = [this](const RequestOutcome &outcome, const QString &path) {
            errors << QString::number(outcome.code()) + ' ' + path;
        };
    }
    QList<std::shared_ptr<Resource>> arrived;
    QStringList errors;
    RowReads reads;
};

TEST_P(FolderListingLoads, AReadOvertakenByAStoredEditLeavesTheEditAndReadsAgain)
{
    ASSERT_NO_FATAL_FAILURE(Write("1.macro", FolderListingMacro("One")));
    host->loadAtEnd = false;
    listing.List("macros/");
    ASSERT_TRUE(waitUntil([&] { return host->ended == 1 && host->rows.size() == 1; }));
    const QVResourceListRowDataPtr row = host->rows[0];
    const std::shared_ptr<Resource> object = row->res;
    const auto name = [&] { return static_cast<MacroResource *>(object.get())->name; };

    for (const bool withListener : {false, true}) {
        SCOPED_TRACE(withListener ? "for a listener" : "by the helper");
        const QString before = withListener ? "Stored" : "One";
        const QString edit = withListener ? "Again" : "Stored";
        row->dirty = true;
        ChainReader listener;
        const int loads = owner->Count("load ");
        ASSERT_TRUE(listing.LoadNextDirtyRow(withListener ? &listener.reads : nullptr));
        ASSERT_EQ(owner->Count("load "), loads + 1);
        // The edit, stored while the read is on its way.
        static_cast<MacroResource *>(object.get())->name = edit;
        ASSERT_NO_FATAL_FAILURE(Write("1.macro", FolderListingMacro(edit)));
        if (withListener) {
            // The listener never asks for the next row: the row is read again all the same.
            ASSERT_TRUE(waitUntil([&] { return listener.arrived.size() == 2 && host->loading.endsWith("F"); }));
            EXPECT_NE(listener.arrived[0], object) << "handed a copy no row holds";
            EXPECT_TRUE(listener.errors.isEmpty());
            EXPECT_EQ(listener.arrived[1], object) << "read again into the row's own object";
            EXPECT_EQ(owner->Count("load "), loads + 2);
            EXPECT_FALSE(row->dirty);
        } else {
            ASSERT_TRUE(waitUntil([&] { return host->loaded.size() == 1 && host->loading.endsWith("F"); }));
            EXPECT_EQ(owner->Count("load "), loads + 2) << "read again";
            EXPECT_FALSE(row->dirty);
            ASSERT_TRUE(row->resCopy);
            EXPECT_EQ(row->resCopy->StringValue(), FolderListingMacro(edit));
        }
        EXPECT_EQ(row->res, object) << "the row keeps the object panes hold";
        EXPECT_EQ(name(), edit) << "was " << before.toStdString();
    }
    EXPECT_EQ(ScriptedUi::Instance().CountOf("message"), 0);
}

// One read at a time for a listener too, however often it asks; a chosen row goes next, read before
// or not, unless it is being read, and only the row chosen last; while stopped nothing is asked for,
// and going on reads the rest, each once.
TEST_P(FolderListingLoads, OneReadAtATimeAChosenRowNextAndNothingWhileStopped)
{
    for (int n = 1; n <= 5; ++n)
        ASSERT_NO_FATAL_FAILURE(Write(QString::number(n) + ".macro", FolderListingMacro(QString::number(n))));
    host->loadAtEnd = false;
    listing.List("macros/");
    ASSERT_TRUE(waitUntil([&] { return host->ended == 1 && host->rows.size() == 5; }));
    std::sort(host->rows.begin(), host->rows.end(), [](const auto &a, const auto &b) { return a->resID < b->resID; });
    // A listener that never asks for the next row itself.
    ChainReader listener;
    ASSERT_TRUE(listing.LoadNextDirtyRow(&listener.reads));
    ASSERT_TRUE(listing.LoadNextDirtyRow(&listener.reads));
    ASSERT_TRUE(listing.LoadNextDirtyRow(nullptr));
    EXPECT_EQ(owner->requests.filter("load "), QStringList{"load macros/1.macro"});
    EXPECT_TRUE(listing.ReadFirst(host->rows[0], &listener.reads)) << "being read";
    EXPECT_TRUE(listing.ReadFirst(host->rows[3], &listener.reads));
    EXPECT_EQ(owner->Count("load "), 1);

    // The chosen row goes next; the page is left while its read is on its way.
    owner->heard = [&](const QString &request) {
        if (request == "load macros/4.macro")
            listing.StopLoading();
    };
    ASSERT_TRUE(waitUntil([&] { return listener.arrived.size() == 2; }));
    EXPECT_EQ(owner->requests.filter("load "), QStringList({"load macros/1.macro", "load macros/4.macro"}));
    EXPECT_TRUE(listing.ReadFirst(host->rows[0], &listener.reads)) << "read already, and read once more";
    EXPECT_FALSE(listing.LoadNextDirtyRow(&listener.reads)) << "stopped";
    EXPECT_TRUE(listing.ReadFirst(host->rows[4], &listener.reads)) << "chosen in its place";
    EXPECT_EQ(owner->Count("load "), 2);

    listing.GoOnLoading();
    EXPECT_EQ(owner->requests.last(), "load macros/5.macro");
    ASSERT_TRUE(waitUntil([&] { return listener.arrived.size() == 5 && host->loading.endsWith("F"); }));
    EXPECT_EQ(owner->requests.filter("load "),
              QStringList({"load macros/1.macro", "load macros/4.macro", "load macros/5.macro", "load macros/2.macro",
                           "load macros/3.macro"}));
    for (const QVResourceListRowDataPtr &row : host->rows)
        EXPECT_FALSE(row->dirty);
    EXPECT_EQ(ScriptedUi::Instance().CountOf("message"), 0);
}

// A read that comes back after the owner began editing the row, read before, leaves the edits and
// becomes what Revert goes back to; a row the owner holds edits of is not read at all.
TEST_P(FolderListingLoads, AReadOvertakenByUnsavedEditsKeepsThemAndRenewsTheSavedCopy)
{
    ASSERT_NO_FATAL_FAILURE(Write("1.macro", FolderListingMacro("One")));
    ASSERT_NO_FATAL_FAILURE(Write("2.macro", FolderListingMacro("Two")));
    listing.List("macros/");
    ASSERT_TRUE(waitUntil([&] { return host->loaded.size() == 2 && host->loading.endsWith("F"); }));
    const QVResourceListRowDataPtr row = host->rows[0];
    const std::shared_ptr<Resource> object = row->res;
    std::shared_ptr<Resource> edited;
    listing.isUnsaved = [&](const std::shared_ptr<Resource> &res) { return res == edited; };

    // Changed on the card; the row is to be read again, and the user types while it is on its way.
    ASSERT_NO_FATAL_FAILURE(Write("1.macro", FolderListingMacro("Outside")));
    row->dirty = true;
    ChainReader listener;
    ASSERT_TRUE(listing.LoadNextDirtyRow(&listener.reads));
    static_cast<MacroResource *>(object.get())->name = "Typed";
    edited = object;
    ASSERT_TRUE(waitUntil([&] { return listener.arrived.size() == 1 && host->loading.endsWith("F"); }));
    EXPECT_NE(listener.arrived[0], object) << "handed what came, which no row holds";
    EXPECT_EQ(row->res, object);
    EXPECT_EQ(static_cast<MacroResource *>(object.get())->name, "Typed");
    EXPECT_FALSE(row->dirty) << "read for this listing";
    ASSERT_TRUE(row->resCopy);
    EXPECT_EQ(static_cast<MacroResource *>(row->resCopy.get())->name, "Outside");
    EXPECT_EQ(row->resCopy->resID, 1);
    EXPECT_EQ(owner->Count("load macros/1.macro"), 2);

    // Edits held before the read would be asked for: the row waits until they are applied or dropped.
    host->rows[1]->dirty = true;
    edited = host->rows[1]->res;
    EXPECT_FALSE(listing.LoadNextDirtyRow(&listener.reads));
    EXPECT_EQ(owner->Count("load macros/2.macro"), 1);
    EXPECT_EQ(ScriptedUi::Instance().CountOf("message"), 0);
}

// A row chosen that was read before is read once more: what another client wrote since reaches the
// row, once, and the chain goes on to the rows still to be read.
TEST_P(FolderListingLoads, AChosenRowReadBeforeIsReadOnceMore)
{
    ASSERT_NO_FATAL_FAILURE(Write("1.macro", FolderListingMacro("One")));
    ASSERT_NO_FATAL_FAILURE(Write("2.macro", FolderListingMacro("Two")));
    listing.List("macros/");
    ASSERT_TRUE(waitUntil([&] { return host->loaded.size() == 2 && host->loading.endsWith("F"); }));
    ASSERT_NO_FATAL_FAILURE(Write("2.macro", FolderListingMacro("Outside")));
    const QVResourceListRowDataPtr row = host->rows[1];
    const std::shared_ptr<Resource> object = row->res;

    ASSERT_TRUE(listing.ReadFirst(row));
    EXPECT_TRUE(listing.ReadFirst(row)) << "on its way";
    EXPECT_EQ(owner->Count("load macros/2.macro"), 2) << "asked for once more, not twice";
    ASSERT_TRUE(waitUntil([&] { return host->loaded.size() == 3 && host->loading.endsWith("F"); }));
    EXPECT_EQ(host->loaded.last(), "Outside");
    EXPECT_EQ(row->res, object) << "the row keeps the object panes hold";
    ASSERT_TRUE(row->resCopy);
    EXPECT_EQ(row->resCopy->StringValue(), FolderListingMacro("Outside"));
    EXPECT_EQ(owner->Count("load "), 3);
    EXPECT_EQ(ScriptedUi::Instance().CountOf("message"), 0);
}

// Where the owner says which objects it never stored, the edits of any other row are read under:
// the fields the user changed keep the edits, the others take what the file holds now, which
// becomes the saved copy. A new record is never read.
TEST_P(FolderListingLoads, EditsOfARowReadBeforeAreLaidOverWhatItsFileHoldsNow)
{
    ASSERT_NO_FATAL_FAILURE(Write("1.macro", FolderListingMacro("One")));
    ASSERT_NO_FATAL_FAILURE(Write("2.macro", FolderListingMacro("Two")));
    listing.List("macros/");
    ASSERT_TRUE(waitUntil([&] { return host->loaded.size() == 2 && host->loading.endsWith("F"); }));
    std::shared_ptr<Resource> edited = host->rows[0]->res;
    std::shared_ptr<Resource> made = host->rows[1]->res;
    listing.isUnsaved = [&](const std::shared_ptr<Resource> &res) { return res == edited || res == made; };
    listing.isNew = [&](const std::shared_ptr<Resource> &res) { return res == made; };
    QList<QVResourceListRowDataPtr> kept;
    listing.rowEditsKept = [&](const QVResourceListRowDataPtr &record) { kept << record; };

    MacroResource outside(1);
    outside.name = "One";
    outside.action = "GO 7";
    ASSERT_NO_FATAL_FAILURE(Write("1.macro", outside.StringValue()));
    static_cast<MacroResource *>(edited.get())->name = "Typed";
    for (const QVResourceListRowDataPtr &row : host->rows)
        row->dirty = true;
    ASSERT_TRUE(listing.LoadNextDirtyRow(nullptr));
    ASSERT_TRUE(waitUntil([&] { return kept.size() == 1 && host->loading.endsWith("F"); }));
    EXPECT_EQ(kept[0], host->rows[0]);
    EXPECT_EQ(host->rows[0]->res, edited);
    const auto *macro = static_cast<MacroResource *>(edited.get());
    EXPECT_EQ(macro->name, "Typed");
    EXPECT_EQ(macro->action, "GO 7");
    EXPECT_EQ(host->rows[0]->resCopy->StringValue(), outside.StringValue());
    EXPECT_FALSE(host->rows[0]->dirty);
    EXPECT_EQ(owner->Count("load macros/2.macro"), 1) << "the new record is not read";
    EXPECT_EQ(ScriptedUi::Instance().CountOf("message"), 0);
}

// A read answered "not found" takes its row out where the owner follows gone files, for a listener
// too, and the chain goes on; a row holding edits the device does not have keeps them and stays.
// Nothing is told: the card holds what it holds.
TEST_P(FolderListingLoads, ARowWhoseFileHasGoneIsTakenOutUnlessItHoldsEdits)
{
    for (int n = 1; n <= 4; ++n)
        ASSERT_NO_FATAL_FAILURE(Write(QString::number(n) + ".macro", FolderListingMacro(QString::number(n))));
    listing.List("macros/");
    ASSERT_TRUE(waitUntil([&] { return host->loaded.size() == 4 && host->loading.endsWith("F"); }));
    std::sort(host->rows.begin(), host->rows.end(), [](const auto &a, const auto &b) { return a->resID < b->resID; });
    const QVResourceListRowDataPtr edited = host->rows[2];
    listing.isUnsaved = [&](const std::shared_ptr<Resource> &res) { return res == edited->res; };
    listing.isNew = [](const std::shared_ptr<Resource> &) { return false; };
    QStringList gone;
    listing.rowGone = [&](const QVResourceListRowDataPtr &record) {
        gone << QString::number(record->resID);
        host->rows.removeAll(record);
        return true;
    };
    for (const int n : {2, 3})
        ASSERT_TRUE(QFile::remove(folder + QString::number(n) + ".macro"));

    for (const QVResourceListRowDataPtr &row : host->rows)
        row->dirty = true;
    ChainReader listener;
    ASSERT_TRUE(listing.LoadNextDirtyRow(&listener.reads));
    ASSERT_TRUE(waitUntil([&] { return listener.arrived.size() == 2 && host->loading.endsWith("F"); }));
    EXPECT_EQ(gone, QStringList{"2"});
    ASSERT_EQ(host->rows.size(), 3);
    EXPECT_EQ(host->rows[1], edited) << "kept with its edits";
    EXPECT_FALSE(edited->dirty);
    EXPECT_TRUE(listener.errors.isEmpty()) << listener.errors.join('\n').toStdString();
    EXPECT_TRUE(host->failedLoads.isEmpty());
    EXPECT_EQ(owner->Count("load "), 4 + 4);
    EXPECT_EQ(ScriptedUi::Instance().CountOf("message"), 0);
}

INSTANTIATE_TEST_SUITE_P(Backends, FolderListingLoads,
                         testing::Values(FolderListingBackend::OfflineProject, FolderListingBackend::WebDAVServer),
                         [](const testing::TestParamInfo<FolderListingBackend> &info) {
                             return info.param == FolderListingBackend::OfflineProject ? "Offline" : "WebDAV";
                         });

// -------------------------------------------------------------- failures

class FolderListingFailures : public testing::Test {
protected:
    void SetUp() override
    {
        ScriptedUi::Instance().Reset();
        ASSERT_TRUE(fake.Start());
        DeviceIdentity &identity = SetUpIdentity(device);
        identity.ipAddress = fake.Address();
        identity.isRemote = true;
        identity.model = -1;
        owner = std::make_unique<ProbeOwner>(device, "shows/Demo/");
        host = std::make_unique<MacroRowsHost>(listing, *owner);
    }
    // Waits for the one message and for the helper to have nothing left under way.
    [[nodiscard]] bool Told()
    {
        return waitUntil([&] {
            return ScriptedUi::Instance().CountOf("message") == 1 && listing.ListingsUnderWay() == 0 &&
                   device.BusyWebDAVSockets() == 0;
        });
    }

    FakeDevice fake;
    Brevant device;
    std::unique_ptr<ProbeOwner> owner;
    FolderListing listing;
    std::unique_ptr<MacroRowsHost> host;
};

TEST_F(FolderListingFailures, EveryWayAListingFailsEndsInOneFailureAndOneMessage)
{
    const struct {
        const char *label;
        FakeDevice::Reply reply;
        bool createMissingFolder;
        qint64 code;
        QStringList requests;
    } cases[] = {
        {"server error", FakeDevice::Reply("boom", 500), false, 500, {"list macros/"}},
        {"refused", FakeDevice::Reply("no", 403), false, 403, {"list macros/"}},
        {"no such folder", FakeDevice::Reply("gone", 404), false, 404, {"list macros/"}},
        {"a folder that cannot be made either", FakeDevice::Reply("gone", 404), true, 404,
         {"list macros/", "mkdir macros/"}},
        {"no HTTP", FakeDevice::Reply::Malformed(), false, TransportCodes::MalformedReply, {"list macros/"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        ScriptedUi::Instance().Reset();
        host->failures.clear();
        host->ended = 0;
        owner->requests.clear();
        // Each case a failure not told before: a folder told of is told again only once listed.
        listing.Forget("macros/");
        fake.Script("/sdcard/shows/Demo/macros/", c.reply);
        listing.createMissingFolder = c.createMissingFolder;
        listing.List("macros/");
        ASSERT_TRUE(Told());
        EXPECT_EQ(host->failures, QStringList{QString::number(c.code) + " macros/"});
        EXPECT_EQ(host->ended, 0);
        EXPECT_EQ(owner->requests, c.requests);
        const platform::MessageDialog &told = ScriptedUi::Instance().messages.last();
        EXPECT_EQ(told.message, "The folder \"macros/\" could not be listed.");
        // A listing reads: refused, it could not be read.
        EXPECT_EQ(told.explanation, DeviceReadErrorText(c.code));
    }
}

TEST_F(FolderListingFailures, AListingNothingCarriesFailsOnceAfterTheCallReturns)
{
    owner->refuse = {"list"};
    listing.List("macros/", 7);
    EXPECT_TRUE(host->failures.isEmpty()) << "failed inside the call";
    ASSERT_TRUE(Told());
    EXPECT_EQ(host->failures, QStringList{QString::number(DeviceCodes::DeviceGone) + " macros/"});
    EXPECT_EQ(listing.ListingsUnderWay(), 0);
    const platform::MessageDialog &told = ScriptedUi::Instance().messages.last();
    EXPECT_EQ(told.message, "The folder \"macros/\" could not be listed.");
    EXPECT_EQ(told.explanation, "The device has been removed, so the request was not sent.");

    // A missing folder whose creation nothing carries fails the same way, once (the first failure
    // forgotten, so that this one is news).
    ScriptedUi::Instance().Reset();
    listing.Forget("macros/");
    host->failures.clear();
    owner->refuse = {"mkdir"};
    listing.createMissingFolder = true;
    listing.List("macros/");
    ASSERT_TRUE(Told());
    EXPECT_EQ(host->failures, QStringList{QString::number(DeviceCodes::DeviceGone) + " macros/"});
}

TEST_F(FolderListingFailures, ALoadNothingCarriesLeavesItsRowDirtyAndStopsTheLoading)
{
    fake.Script("/sdcard/shows/Demo/macros/", FakeDevice::Reply("gone", 404));
    auto record = std::make_shared<QVResourceListRowData>();
    record->res = std::make_shared<MacroResource>(4);
    record->res->directory = "macros/";
    record->resID = 4;
    record->dirty = true;
    record->loading = true;
    host->rows = {record};
    owner->refuse = {"load"};
    EXPECT_TRUE(listing.LoadNextDirtyRow(nullptr));
    EXPECT_TRUE(host->failedLoads.isEmpty()) << "failed inside the call";
    ASSERT_TRUE(waitUntil([&] { return host->loading.endsWith("F"); }));
    EXPECT_EQ(host->loading, QStringList({"T", "F"}));
    EXPECT_EQ(host->failedLoads, QStringList{"4:" + QString::number(DeviceCodes::DeviceGone)});
    EXPECT_TRUE(record->dirty) << "asked for again by the next load";
    ASSERT_TRUE(Told());
    EXPECT_EQ(ScriptedUi::Instance().LastMessage(), "\"macros/4.macro\" could not be read.");

    // Taken again: it is asked for, and its failure on the device marks it read.
    owner->refuse.clear();
    host->loading.clear();
    EXPECT_TRUE(listing.LoadNextDirtyRow(nullptr));
    ASSERT_TRUE(waitUntil([&] { return host->loading.endsWith("F"); }));
    EXPECT_EQ(host->failedLoads.last(), "4:404");
    EXPECT_FALSE(record->dirty);
}

TEST(FolderListingCreates, AMissingFolderIsMadeAndListedAgainOnce)
{
    ScriptedUi::Instance().Reset();
    WebDAVServer server;
    ASSERT_TRUE(server.Start()) << server.ErrorText().toStdString();
    server.MakeFolder("shows/Demo");
    Brevant device(DeviceIdentity::AddedByAddress(server.Address()));
    ProbeOwner owner(device, "shows/Demo/");
    FolderListing listing;
    MacroRowsHost host(listing, owner);
    listing.createMissingFolder = true;
    listing.List("macros/");
    ASSERT_TRUE(waitUntil([&] { return host.ended == 1; }));
    EXPECT_EQ(owner.requests, QStringList({"list macros/", "mkdir macros/", "list macros/"}));
    EXPECT_TRUE(server.Exists("shows/Demo/macros"));
    EXPECT_TRUE(host.failures.isEmpty());
    EXPECT_EQ(ScriptedUi::Instance().CountOf("message"), 0);
}

// A folder below a kind's folder that a listing does not find is never made: the folders that hold
// it are listed from the kind's folder down, and one they no longer list has gone (another client
// moved or deleted it), which the owner hears without a message. One they do list, or a look that
// fails, ends as the listing's failure, told as any is.
TEST(FolderListingLooks, AMissingFolderBelowAKindsFolderIsLookedForAboveAndNeverMade)
{
    const struct {
        const char *label;
        QString folder;
        // Answers the device gives before the card sees the request: PROPFIND prefix and status.
        QList<std::pair<QByteArray, int>> scripted;
        QString gone;
        QStringList failures;
        QStringList requests;
        QString told;
    } cases[] = {
        {"a cue stack the stacks' folder no longer lists", "cues/Encore/", {}, "cues/Encore/", {},
         {"list cues/Encore/", "list cues/"}, {}},
        {"a page its station no longer lists", "stations/3/p2/", {}, "stations/3/p2/", {},
         {"list stations/3/p2/", "list stations/", "list stations/3/"}, {}},
        {"a page of a station that has gone", "stations/4/p1/", {}, "stations/4/", {},
         {"list stations/4/p1/", "list stations/"}, {}},
        {"a folder its parent lists after its own listing missed it", "cues/Main/",
         {{"/sdcard/shows/Demo/cues/Main/", 404}}, {}, {"404 cues/Main/"}, {"list cues/Main/", "list cues/"},
         "The folder \"cues/Main/\" could not be listed."},
        {"a look that fails", "cues/Encore/",
         {{"/sdcard/shows/Demo/cues/Encore/", 404}, {"/sdcard/shows/Demo/cues/", 500}}, {}, {"500 cues/Encore/"},
         {"list cues/Encore/", "list cues/"}, "The folder \"cues/Encore/\" could not be listed."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        ScriptedUi::Instance().Reset();
        WebDAVServer server;
        ASSERT_TRUE(server.Start()) << server.ErrorText().toStdString();
        server.MakeFolder("shows/Demo/cues/Main");
        server.MakeFolder("shows/Demo/stations/3/p1");
        FakeDevice fake;
        ASSERT_TRUE(fake.Start());
        fake.PassSdCardTo(server);
        for (const auto &[prefix, status] : c.scripted)
            fake.ScriptFile("PROPFIND", prefix, FakeDevice::Reply("", status));
        const bool there = server.Exists("shows/Demo/" + c.folder);
        Brevant device(DeviceIdentity::AddedByAddress(fake.Address()));
        ProbeOwner owner(device, "shows/Demo/");
        FolderListing listing;
        MacroRowsHost host(listing, owner);
        listing.createMissingFolder = true;
        QStringList gone;
        listing.folderGone = [&gone](const QString &folder, const QString &listed, const QVariant &) {
            gone << folder + " for " + listed;
        };
        listing.List(c.folder);
        ASSERT_TRUE(waitUntil([&] { return listing.ListingsUnderWay() == 0 && device.BusyWebDAVSockets() == 0; }));
        EXPECT_EQ(owner.requests, c.requests);
        EXPECT_EQ(gone, c.gone.isEmpty() ? QStringList() : QStringList(c.gone + " for " + c.folder));
        EXPECT_EQ(host.failures, c.failures);
        EXPECT_EQ(host.ended, 0);
        if (c.told.isEmpty()) {
            EXPECT_EQ(ScriptedUi::Instance().CountOf("message"), 0) << ScriptedUi::Instance().LastMessage().toStdString();
        } else {
            ASSERT_TRUE(waitUntil([] { return ScriptedUi::Instance().CountOf("message") == 1; }));
            EXPECT_EQ(ScriptedUi::Instance().LastMessage(), c.told);
        }
        EXPECT_EQ(server.Exists("shows/Demo/" + c.folder), there) << "made";
        EXPECT_EQ(listing.FailedFolders(), c.failures.isEmpty() ? QStringList() : QStringList(c.folder))
            << "only a failure is asked again";
    }
}

// -------------------------------------------------------------- every ending moves it on

// A show's file requests held until the test ends each one the way a case says.
class HeldListingRequests : public QObject, public RefusingFileRequests<ShowFileRequests> {
public:
    struct Held {
        QString request;
        QPointer<QObject> reply;
        QVWebDAVListener *listener = nullptr;
        std::shared_ptr<Resource> object;
    };
    QList<Held> held;

    void GetDirectoryListingFromPath(const QString &p, RequestReply *l) override
    {
        held.append({"list " + p, dynamic_cast<QObject *>(l), l, nullptr});
    }
    void RequestLoadResource(const std::shared_ptr<Resource> &r, RequestReply *l) override
    {
        held.append({"load " + r->Path(), dynamic_cast<QObject *>(l), l, r});
    }
    QStringList Requests() const
    {
        QStringList all;
        for (const Held &h : held)
            all << h.request;
        return all;
    }
};

enum class FolderListingEnding { Entries, Object, Refused, Lost, NotSent, Acknowledged, OwnerGone };

// Ends a held request as the transport would, had it ended so.
void EndHeldRequest(const HeldListingRequests::Held &held, FolderListingEnding ending)
{
    ASSERT_TRUE(held.reply) << "ended before its end came";
    QVWebDAVListener *to = held.listener;
    switch (ending) {
    case FolderListingEnding::Entries:
        to->FILE_ReceiveDirectoryItem("macros/2.macro", QDateTime(QDate(2026, 1, 1), QTime(12, 0), Qt::UTC), 10, false,
                                      {});
        to->FILE_ReceiveDirectoryItem(QString(), QDateTime(), 0, false, {});
        return;
    case FolderListingEnding::Object:
    case FolderListingEnding::OwnerGone: {
        std::shared_ptr<Resource> object = held.object ? held.object : std::make_shared<MacroResource>(9);
        object->StringValue(FolderListingMacro("Read"));
        to->FILE_ReceiveObjectData(QVariant::fromValue(object), {});
        return;
    }
    case FolderListingEnding::Refused:
        to->FILE_Failed(RequestOutcome::Refusal(500), "macros/", {});
        return;
    case FolderListingEnding::Lost:
        to->FILE_Failed(RequestOutcome::TransportFailure(TransportCodes::LostConnection), "macros/", {});
        return;
    case FolderListingEnding::NotSent:
        to->FILE_Failed(RequestOutcome::NotSent(DeviceCodes::DeviceGone), "macros/", {});
        return;
    case FolderListingEnding::Acknowledged:
        to->FILE_ReceiveACK("macros/", DeviceCodes::Ack::Stored, {});
        return;
    }
}

QVResourceListRowDataPtr FolderListingDirtyRow(int64_t number)
{
    auto record = std::make_shared<QVResourceListRowData>();
    record->res = std::make_shared<MacroResource>(number);
    record->res->directory = "macros/";
    record->resID = number;
    record->dirty = true;
    record->loading = true;
    return record;
}

// However a listing or a read ends (its answer, a refusal, a lost connection, nothing to carry it,
// an answer of the wrong kind, or a reader gone before it came), it ends once and leaves nothing
// under way: the next read goes, by itself where the chain goes on, else when asked for.
TEST(FolderListingEndings, EveryWayARequestEndsLetsTheNextReadGo)
{
    using E = FolderListingEnding;
    const QString malformed = QString::number(TransportCodes::MalformedReply);
    const QString lost = QString::number(TransportCodes::LostConnection);
    const QString gone = QString::number(DeviceCodes::DeviceGone);
    const struct {
        const char *label;
        bool read; // a row's read, else the folder's listing
        E ending;
        // The owner's reports: "listed <path>", "ended", "failed <code>", "loaded <name>",
        // "read failed <row>:<code>".
        QStringList reported;
        int messages;
        QString next; // the read that follows
    } cases[] = {
        {"a listing's entries and end", false, E::Entries, {"listed macros/2.macro", "ended"}, 0, "load macros/1.macro"},
        {"a listing answered with an object", false, E::Object, {"failed " + malformed}, 1, "load macros/1.macro"},
        {"a listing refused", false, E::Refused, {"failed 500"}, 1, "load macros/1.macro"},
        {"a listing lost", false, E::Lost, {"failed " + lost}, 1, "load macros/1.macro"},
        {"a listing not sent", false, E::NotSent, {"failed " + gone}, 1, "load macros/1.macro"},
        {"a listing acknowledged", false, E::Acknowledged, {"failed " + malformed}, 1, "load macros/1.macro"},
        {"a read's object", true, E::Object, {"loaded Read"}, 0, "load macros/2.macro"},
        {"a read refused", true, E::Refused, {"read failed 1:500"}, 0, "load macros/2.macro"},
        {"a read lost", true, E::Lost, {"read failed 1:" + lost}, 0, "load macros/2.macro"},
        // Never sent: the row stays to be read, and the chain waits for the next ask.
        {"a read not sent", true, E::NotSent, {"read failed 1:" + gone}, 1, "load macros/1.macro"},
        {"a read acknowledged", true, E::Acknowledged, {"read failed 1:" + malformed}, 0, "load macros/2.macro"},
        {"a read answered with a listing", true, E::Entries, {"read failed 1:" + malformed}, 0, "load macros/2.macro"},
        // The page that asked for the read has gone: what came reaches nobody, and the row is read
        // again when the next one asks.
        {"a read whose reader has gone", true, E::OwnerGone, {}, 0, "load macros/1.macro"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        ScriptedUi::Instance().Reset();
        HeldListingRequests requests;
        auto helper = std::make_unique<FolderListing>();
        FolderListing &listing = *helper;
        QStringList reported;
        QList<QVResourceListRowDataPtr> rows{FolderListingDirtyRow(1)};
        listing.fileRequests = [&requests] { return &requests; };
        listing.rowCount = [&rows] { return int(rows.size()); };
        listing.rowAt = [&rows](int row) { return rows.value(row); };
        listing.entryListed = [&reported](const QString &path, const QDateTime &, qint64, bool, const QVariant &) {
            reported << "listed " + path;
        };
        listing.listingEnded = [&reported](const QVariant &) { reported << "ended"; };
        listing.listingFailed = [&reported](const RequestOutcome &outcome, const QString &, const QVariant &) {
            reported << "failed " + QString::number(outcome.code());
        };
        listing.rowLoaded = [&reported](const QVResourceListRowDataPtr &record) {
            reported << "loaded " + static_cast<MacroResource *>(record->res.get())->name;
        };
        listing.rowLoadFailed = [&reported](const QVResourceListRowDataPtr &record, const RequestOutcome &outcome) {
            reported << "read failed " + QString::number(record->resID) + ":" + QString::number(outcome.code());
        };
        auto reader = std::make_unique<ChainReader>();
        if (c.read) {
            rows.append(FolderListingDirtyRow(2));
            ASSERT_TRUE(listing.LoadNextDirtyRow(c.ending == E::OwnerGone ? &reader->reads : nullptr));
        } else {
            listing.List("macros/");
        }
        ASSERT_EQ(requests.held.size(), 1);
        if (c.ending == E::OwnerGone)
            reader.reset();
        ASSERT_NO_FATAL_FAILURE(EndHeldRequest(requests.held[0], c.ending));
        ASSERT_TRUE(PostedCallsDone());
        EXPECT_EQ(reported, c.reported);
        EXPECT_EQ(listing.ListingsUnderWay(), 0);
        EXPECT_EQ(ScriptedUi::Instance().CountOf("message"), c.messages);
        if (requests.held.size() == 1)
            listing.LoadNextDirtyRow(nullptr);
        ASSERT_EQ(requests.held.size(), 2) << requests.Requests().join(", ").toStdString();
        EXPECT_EQ(requests.held[1].request, c.next);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(requests.held[0].reply.isNull()) << "the first request has ended";
        // The read still held ends with the helper gone: nobody hears it.
        helper.reset();
        for (const HeldListingRequests::Held &held : requests.held)
            if (held.reply)
                held.listener->FILE_Failed(RequestOutcome::Refusal(500), "macros/", {});
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// -------------------------------------------------------------- asking again

// What failed is asked again at the device's next good status and when the owner is shown again;
// what fails again then is only logged, and asked once more only after the device has stopped
// answering and come back, or when shown again: a device that answers its status but not the list is
// not asked at every poll. The owner hears what the list could not get as it changes.
TEST(FolderListingAsksAgain, WhatFailedIsAskedAgainOnceTheDeviceAnswersAgainAndWhenShownAgain)
{
    ScriptedUi &ui = ScriptedUi::Instance();
    ui.Reset();
    HeldListingRequests requests;
    Brevant device;
    DeviceIdentity &identity = SetUpIdentity(device);
    identity.ipAddress = "127.0.0.1:9";
    identity.isRemote = true;
    identity.model = -1; // never polled: the test brings its status
    FolderListing listing;
    QList<QVResourceListRowDataPtr> rows{FolderListingDirtyRow(1)};
    int changes = 0;
    listing.fileRequests = [&requests] { return &requests; };
    listing.deviceStatus = [&device] { return &device; };
    listing.rowCount = [&rows] { return int(rows.size()); };
    listing.rowAt = [&rows](int row) { return rows.value(row); };
    listing.failuresChanged = [&changes] { ++changes; };
    const auto status = [] {
        SystemStatus record;
        record.PutAt(SystemStatus::kSignature, QByteArray("QV"));
        record.PutAt(SystemStatus::kVersion, QByteArray("\x02\x00", 2));
        return record;
    };
    const auto end = [&](int request, FolderListingEnding ending) {
        ASSERT_EQ(requests.held.size(), request + 1) << requests.Requests().join(", ").toStdString();
        ASSERT_NO_FATAL_FAILURE(EndHeldRequest(requests.held[request], ending));
        ASSERT_TRUE(PostedCallsDone());
    };

    // The listing fails: told, said, and asked again at the next good status.
    listing.List("macros/");
    ASSERT_NO_FATAL_FAILURE(end(0, FolderListingEnding::Lost));
    EXPECT_EQ(ui.CountOf("message"), 1);
    EXPECT_EQ(ui.LastMessage(), "The folder \"macros/\" could not be listed.");
    EXPECT_TRUE(listing.Failures().listingFailed);
    EXPECT_EQ(changes, 1);
    device.SystemStatusObserversNotify(status());
    ASSERT_EQ(requests.held.size(), 2);
    EXPECT_EQ(requests.held[1].request, "list macros/");

    // It fails again: not told, still said; the device's next poll asks nothing, its return does.
    ASSERT_NO_FATAL_FAILURE(end(1, FolderListingEnding::Refused));
    EXPECT_EQ(ui.CountOf("message"), 1);
    EXPECT_TRUE(listing.Failures().listingFailed);
    device.SystemStatusObserversNotify(status());
    EXPECT_EQ(requests.held.size(), 2) << "not asked at every poll";
    device.SystemStatusObserversFailed(RequestOutcome::TransportFailure(TransportCodes::TimedOut));
    EXPECT_EQ(requests.held.size(), 2);
    device.SystemStatusObserversNotify(status());
    ASSERT_EQ(requests.held.size(), 3);
    ASSERT_NO_FATAL_FAILURE(end(2, FolderListingEnding::Entries));
    EXPECT_FALSE(listing.Failures().listingFailed);

    // A row whose read failed, and an owner out of sight: nothing is asked until it is shown again.
    listing.LoadNextDirtyRow(nullptr);
    ASSERT_NO_FATAL_FAILURE(end(3, FolderListingEnding::Lost));
    EXPECT_EQ(listing.Failures().notRead, 1);
    EXPECT_FALSE(rows[0]->dirty) << "the rows after it still read";
    listing.StopLoading();
    device.SystemStatusObserversFailed(RequestOutcome::TransportFailure(TransportCodes::TimedOut));
    device.SystemStatusObserversNotify(status());
    EXPECT_EQ(requests.held.size(), 4) << "nothing for a page out of sight";
    listing.GoOnLoading();
    ASSERT_EQ(requests.held.size(), 5);
    EXPECT_EQ(requests.held[4].request, "load macros/1.macro");
    ASSERT_NO_FATAL_FAILURE(end(4, FolderListingEnding::Object));
    EXPECT_EQ(listing.Failures(), ListFailures());
    EXPECT_EQ(ui.CountOf("message"), 1);
    const int told = changes;

    // Nothing failed: a good status asks nothing.
    device.SystemStatusObserversFailed(RequestOutcome::TransportFailure(TransportCodes::TimedOut));
    device.SystemStatusObserversNotify(status());
    listing.StopLoading();
    listing.GoOnLoading();
    EXPECT_EQ(requests.held.size(), 5);
    EXPECT_EQ(changes, told);
}

// -------------------------------------------------------------- the three lists, when nothing is taken

template <typename List> struct FolderListingListKind;
template <> struct FolderListingListKind<QVResourceListBox> {
    static constexpr const char *folder = "macros/";
    static void AddDirtyRow(QVResourceListBox &list)
    {
        list.AddResourceWithID(4, std::make_shared<MacroResource>(4), QString(), 0, QDateTime());
    }
};
template <> struct FolderListingListKind<QVStationMenu> {
    static constexpr const char *folder = "stations/";
    static void AddDirtyRow(QVStationMenu &menu)
    {
        menu.AddResourceWithID(4, std::make_shared<StationResource>(4), "4", 0, QDateTime());
    }
};
template <> struct FolderListingListKind<QVPageMenu> {
    static constexpr const char *folder = "stations/1/";
    static void AddDirtyRow(QVPageMenu &menu)
    {
        auto page = std::make_shared<PageResource>(4);
        page->directory = "stations/1/p4/";
        menu.AddResourceWithID(4, page, "p4", 0, QDateTime());
    }
};

template <typename List> class ListsWithoutAConnection : public testing::Test {
protected:
    void SetUp() override
    {
        ScriptedUi::Instance().Reset();
        ASSERT_TRUE(dir.isValid());
        owner = std::make_unique<ProbeOwner>(project, dir.path() + "/Demo/");
        list.device(DeviceLink(&project));
        list.fileRequests(owner.get());
        list.path = FolderListingListKind<List>::folder;
    }
    QTemporaryDir dir;
    Brevant project; // an offline project
    std::unique_ptr<ProbeOwner> owner;
    List list;
};

using FolderListingThreeLists = testing::Types<QVResourceListBox, QVStationMenu, QVPageMenu>;
TYPED_TEST_SUITE(ListsWithoutAConnection, FolderListingThreeLists);

TYPED_TEST(ListsWithoutAConnection, AListingNotSentStopsLoadingAndIsToldOnce)
{
    this->owner->refuse = {"list"};
    QSignalSpy loading(&this->list, &TypeParam::Loading);
    QSignalSpy updated(&this->list, &TypeParam::DirectoryUpdated);
    this->list.RefreshListing(-1);
    EXPECT_EQ(loading.size(), 1) << "the failure came inside the call";
    ASSERT_TRUE(waitUntil([&] { return loading.size() == 2; }));
    EXPECT_TRUE(loading[0].at(0).toBool());
    EXPECT_FALSE(loading[1].at(0).toBool()) << "no listing is under way";
    EXPECT_EQ(updated.size(), 0) << "rows are not swept by a listing that never ran";
    ASSERT_TRUE(waitUntil([] { return ScriptedUi::Instance().CountOf("message") == 1; }));
    EXPECT_EQ(ScriptedUi::Instance().LastMessage(),
              QStringLiteral("The folder \"%1\" could not be listed.").arg(FolderListingListKind<TypeParam>::folder));
    // Nothing more follows.
    ASSERT_TRUE(waitUntil([&] { return loading.size() == 2 && ScriptedUi::Instance().CountOf("message") == 1; }));
}

TYPED_TEST(ListsWithoutAConnection, ALoadNotSentStopsLoadingAndKeepsTheRowDirty)
{
    FolderListingListKind<TypeParam>::AddDirtyRow(this->list);
    this->owner->refuse = {"load"};
    QSignalSpy loading(&this->list, &TypeParam::Loading);
    EXPECT_TRUE(this->list.RequestNextDirtyRow(nullptr)) << "a read went";
    EXPECT_EQ(loading.size(), 1) << "the failure came inside the call";
    ASSERT_TRUE(waitUntil([&] { return loading.size() == 2; }));
    EXPECT_FALSE(loading.last().at(0).toBool());
    EXPECT_EQ(this->owner->Count("load "), 1);
    EXPECT_TRUE(this->list.rowData(this->list.RowWithID(4, QString(), 0))->dirty);
    ASSERT_TRUE(waitUntil([] { return ScriptedUi::Instance().CountOf("message") == 1; }));
    EXPECT_TRUE(ScriptedUi::Instance().LastMessage().contains("could not be read"));
    EXPECT_EQ(ScriptedUi::Instance().messages.last().explanation, DeviceErrorText(DeviceCodes::DeviceGone));
}

TYPED_TEST(ListsWithoutAConnection, AListingTheDeviceRefusesKeepsTheRowsAndIsToldOnce)
{
    FakeDevice fake;
    ASSERT_TRUE(fake.Start());
    fake.Script("/sdcard/shows/Demo/", FakeDevice::Reply("boom", 500));
    Brevant controller(DeviceIdentity::AddedByAddress(fake.Address()));
    ProbeOwner owner(controller, "shows/Demo/");
    this->list.device(DeviceLink(&controller));
    this->list.fileRequests(&owner);
    FolderListingListKind<TypeParam>::AddDirtyRow(this->list);
    const auto record = this->list.rowData(this->list.RowWithID(4, QString(), 0));
    QSignalSpy loading(&this->list, &TypeParam::Loading);
    QSignalSpy updated(&this->list, &TypeParam::DirectoryUpdated);
    this->list.RefreshListing(-1);
    ASSERT_TRUE(waitUntil([&] { return !loading.isEmpty() && !loading.last().at(0).toBool(); }));
    ASSERT_TRUE(waitUntil([] { return ScriptedUi::Instance().CountOf("message") == 1; }));
    EXPECT_EQ(ScriptedUi::Instance().messages.last().explanation, DeviceErrorText(500));
    EXPECT_EQ(updated.size(), 0);
    EXPECT_EQ(this->list.rowData(this->list.RowWithID(4, QString(), 0)), record) << "the row stays as it was";
    ASSERT_TRUE(waitUntil([&] { return controller.BusyWebDAVSockets() == 0; }));
    EXPECT_EQ(ScriptedUi::Instance().CountOf("message"), 1);
    this->list.fileRequests(nullptr);
}

TYPED_TEST(ListsWithoutAConnection, AListWhoseDeviceWentNeitherAsksNorAsserts)
{
    auto gone = std::make_unique<Brevant>();
    this->list.device(DeviceLink(gone.get()));
    EXPECT_EQ(this->list.deviceStatus(), gone.get());
    gone.reset();
    EXPECT_EQ(this->list.deviceStatus(), nullptr);
    QSignalSpy loading(&this->list, &TypeParam::Loading);
    this->list.RefreshListing(3);
    EXPECT_TRUE(loading.isEmpty());
    EXPECT_TRUE(this->owner->requests.isEmpty());
    EXPECT_EQ(ScriptedUi::Instance().CountOf("message"), 0);
}

TYPED_TEST(ListsWithoutAConnection, WithoutItsDeviceAListNeitherAsksNorAsserts)
{
    this->list.device(DeviceLink());
    QSignalSpy loading(&this->list, &TypeParam::Loading);
    this->list.RefreshListing(3);
    EXPECT_TRUE(loading.isEmpty());
    EXPECT_TRUE(this->owner->requests.isEmpty());
    EXPECT_EQ(ScriptedUi::Instance().CountOf("message"), 0);
}

} // namespace
