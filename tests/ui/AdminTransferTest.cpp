// Whole shows between a device and the disk: the download and the upload windows.
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QMap>
#include <QPointer>
#include <QProgressBar>
#include <QSemaphore>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <functional>
#include <mutex>
#include <optional>

#include "AdminTesting.h"
#include "AtScopeExit.h"
#include "FakeDevice.h"
#include "FileBytes.h"
#include "IdentitySetup.h"
#include "LogCapture.h"
#include "PostedCalls.h"
#include "ScriptedUi.h"
#include "WaitUntil.h"
#include "WebDAVServer.h"
#include "admin/DownloadShowWindow.h"
#include "admin/UploadShowWindow.h"
#include "controls/SuperPushButton.h"
#include "device/Brevant.h"
#include "device/DeviceErrorText.h"
#include "device/TransportCodes.h"
#include "platform/Dialogs.h"
#include "platform/Ui.h"

namespace {

using platform::MessageAnswer;

// One multi-status listing: each entry a path below the card and whether it is a folder.
QByteArray TransferListing(const QList<std::pair<QByteArray, bool>> &entries)
{
    // The prefix D is bound to the namespace DAV:, under which WebDAV defines its element names,
    // so each element below has to carry the prefix to be read as part of a listing.
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<D:multistatus xmlns:D=\"DAV:\">\n";
    // Paths go in as given, without percent-encoding or XML escaping, so callers pass plain ASCII
    // names free of markup characters. A folder's path ends in a slash, as the scripted targets
    // for it do.
    for (const auto &[path, folder] : entries) {
        // The length is given as 1 for files and folders alike, although the scripted bodies
        // differ: cues/1.cue holds the two bytes "C1". A test built on this listing can't lean on
        // the size it names.
        xml += "<D:response><D:href>/sdcard/" + path + "</D:href><D:propstat><D:prop><D:resourcetype>"
               + QByteArray(folder ? "<D:collection/>" : "") + "</D:resourcetype><D:getcontentlength>1"
               "</D:getcontentlength></D:prop><D:status>HTTP/1.1 200 OK</D:status></D:propstat></D:response>\n";
    }
    return xml + "</D:multistatus>\n";
}

// The ASSERT leaves this helper but not the test that called it: the failure is recorded and the
// test goes on without the file.
void TransferWrite(const QString &path, const QByteArray &data)
{
    QDir().mkpath(QFileInfo(path).path());
    // WriteOnly empties a file that is already there, which lets a test change a file's content by
    // writing it again. The destructor closes the file at the end of the helper, so the bytes can
    // be read by others once it has returned.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(data);
}

// The names in folder, hidden ones included, in order: what a download left there.
QStringList TransferEntries(const QString &folder)
{
    // Without the Hidden flag a left-over arrival folder, which is hidden, would escape the tests
    // that expect nothing beside the show. A folder that doesn't exist gives an empty list too, so
    // an empty result covers both "made and emptied" and "not made".
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// The fixture pairs a scripted device with a temporary folder that stands for the user's disk.
// Windows open without blocking the test, which then drives them through waitUntil and sees their
// end when a QPointer to them turns null, as they delete themselves on closing.
class TransferWindowTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The scripted dialogs are one instance shared by the whole program, so messages and
        // answers left by an earlier test have to go before this one counts its own.
        ScriptedUi::Instance().Reset();
        // A fatal failure in SetUp makes googletest skip the test body, so a fake that couldn't
        // start doesn't lead to a row of timeouts. The device is set up on the fake after it has
        // started.
        ASSERT_TRUE(fake.Start());
        device = AdminTesting::AdminRackOn(fake);
        SetUpIdentity(device).serialNumber = "QV2-1";
    }
    void TearDown() override
    {
        // Some tests end right after clicking Cancel, and a failed ASSERT leaves a test in its
        // middle, so windows may still be open here. The list comes by value, so deleting a window
        // doesn't change the sequence being walked. Other top-level widgets stay.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<ShowTransferWindow *>(w))
                delete w;
        // Objects given to deleteLater go when their event is delivered, and no event loop runs
        // after the test. Delivering these events now lets them end while the fixture's device and
        // folder still exist.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Gives what was asked of the card in the order it reached the fake, as method and path: a GET
    // of "/sdcard/shows/Gala/show.cfg" becomes "GET shows/Gala/show.cfg", the 8 being the length
    // of "/sdcard/". The path stays as it was sent, percent-encoding included. Requests to other
    // places, such as commands, are left out.
    QList<QByteArray> SdCardRequests() const
    {
        QList<QByteArray> found;
        for (const FakeDevice::Request &r : fake.requests)
            if (r.target.startsWith("/sdcard/"))
                found << r.method + " " + r.target.mid(8);
        return found;
    }
    // The counterpart for commands sent to the device. The whole target is kept with its query, so
    // a test can compare the exact command in its encoded form.
    QList<QByteArray> Commands() const
    {
        QList<QByteArray> found;
        for (const QByteArray &t : fake.Targets())
            if (t.startsWith("/exe.cgi"))
                found << t;
        return found;
    }
    // Scripts a show three folders deep. Each listing names its own folder first, as a WebDAV
    // listing does, so a walk that didn't skip that entry would ask for the same folder again.
    // Sub-folders stand before files in places, so the order of requests shows the window's rule
    // and not the listing's. The entry "._show.cfg" has no reply of its own, as it is not to be
    // fetched.
    void ScriptGala()
    {
        fake.Script("/sdcard/shows/Gala/", FakeDevice::Reply(TransferListing({{"shows/Gala/", true},
                                                                              {"shows/Gala/cues/", true},
                                                                              {"shows/Gala/show.cfg", false},
                                                                              {"shows/Gala/stations/", true},
                                                                              {"shows/Gala/._show.cfg", false}}),
                                                             207));
        fake.Script("/sdcard/shows/Gala/cues/", FakeDevice::Reply(TransferListing({{"shows/Gala/cues/", true},
                                                                                   {"shows/Gala/cues/1.cue", false},
                                                                                   {"shows/Gala/cues/sub/", true}}),
                                                                  207));
        fake.Script("/sdcard/shows/Gala/cues/sub/",
                    FakeDevice::Reply(TransferListing({{"shows/Gala/cues/sub/", true}, {"shows/Gala/cues/sub/x.bin", false}}),
                                      207));
        fake.Script("/sdcard/shows/Gala/stations/",
                    FakeDevice::Reply(TransferListing({{"shows/Gala/stations/", true}, {"shows/Gala/stations/s.txt", false}}),
                                      207));
        fake.Script("/sdcard/shows/Gala/show.cfg", QByteArray("name = \"Gala\";\n"));
        fake.Script("/sdcard/shows/Gala/cues/1.cue", QByteArray("C1"));
        // The length is given because the data begins with a zero byte: taken as a C string it
        // would end there and the file would be empty.
        fake.Script("/sdcard/shows/Gala/cues/sub/x.bin", QByteArray("\0\1\2", 3));
        fake.Script("/sdcard/shows/Gala/stations/s.txt", QByteArray("S"));
    }
    // writeEnded: the window's, set before it starts.
    DownloadShowWindow *Download(const QString &destination, bool replaces = false,
                                 std::function<void(const QString &devicePath)> writeEnded = {})
    {
        // The window has no parent and no owner in the test: it deletes itself once closed, and
        // TearDown removes one that is still open. Callers therefore keep it in a QPointer rather
        // than a plain pointer.
        auto *w = new DownloadShowWindow(device, "shows/Gala/", destination, nullptr, replaces);
        // No pause between a finished transfer and the window's closing, so waiting for the window
        // to go takes no longer than the transfer. A window that stopped with an error stays open
        // regardless.
        w->closeDelayMs = 0;
        // This hook is handed in because it has to be in place before Open. The hooks and
        // connections that tests add afterwards still come in time as long as they are set before
        // the test's next waitUntil, which lets events run again.
        w->writeEnded = std::move(writeEnded);
        platform::Dialogs::Open(w);
        return w;
    }

    // Declared first and so destroyed last: the device that talks to it goes before it, and the
    // temporary folder goes before both.
    FakeDevice fake;
    std::shared_ptr<Brevant> device;
    // Stands for the user's disk and is removed with its content after TearDown, by which time the
    // windows that write into it are gone.
    QTemporaryDir local;
};

// The files of a folder come before its sub-folders, and the folders of one level before those
// below: stations is listed before cues/sub, although cues/sub was found first.
TEST_F(TransferWindowTest, TheGalaWalkFolderByFolder)
{
    ScriptGala();
    QPointer<DownloadShowWindow> w = Download(local.path());
    QList<int> bar;
    // The signal is sent when the value changes, so setting the same value twice leaves one entry.
    // Values set while the window opened aren't in the list, as the connection is made after that.
    QObject::connect(w->ProgressIndicator(), &QProgressBar::valueChanged, [&](int v) { bar << v; });
    QString finished;
    QString lastLine;
    // The label has to be read inside the signal: by the time the test's wait ends, the window and
    // its label are deleted.
    QObject::connect(w, &DownloadShowWindow::NotifyDownloadFinished, [&](DownloadShowWindow *window, const QString &folder) {
        finished = folder;
        lastLine = window->ProgressLabel()->text();
    });
    ASSERT_TRUE(waitUntil([&] { return w.isNull(); }, 10000));
    EXPECT_EQ(lastLine, "Done");
    // The full list, compared in order, also shows what was not asked for: the "._show.cfg" of the
    // listing is missing, and no folder is listed twice.
    EXPECT_EQ(SdCardRequests(), QList<QByteArray>({"PROPFIND shows/Gala/", "GET shows/Gala/show.cfg",
                                                   "PROPFIND shows/Gala/cues/", "GET shows/Gala/cues/1.cue",
                                                   "PROPFIND shows/Gala/stations/", "GET shows/Gala/stations/s.txt",
                                                   "PROPFIND shows/Gala/cues/sub/", "GET shows/Gala/cues/sub/x.bin"}));
    EXPECT_EQ(bar, QList<int>({1, 0, 2, 4}));
    EXPECT_EQ(finished, QDir(local.path()).filePath("Gala"));
    EXPECT_EQ(FileBytes(local.filePath("Gala/show.cfg")), "name = \"Gala\";\n");
    EXPECT_EQ(FileBytes(local.filePath("Gala/cues/sub/x.bin")), QByteArray("\0\1\2", 3));
    EXPECT_EQ(FileBytes(local.filePath("Gala/stations/s.txt")), "S");
    EXPECT_FALSE(QFileInfo::exists(local.filePath("Gala/._show.cfg")));
    // The hidden folder in which the show arrived would be listed here as well, so this also
    // checks that it is gone.
    EXPECT_EQ(TransferEntries(local.path()), QStringList({"Gala"})) << "nothing beside the show";
}

// A real server's listing: names with spaces and with characters of any code arrive percent-encoded
// as UTF-8 ("%C3%A9" for an e acute). Names are the UTF-8 bytes on the server's disk and on ours.
TEST_F(TransferWindowTest, AShowWithSpacesAndAccentedNamesComesWholeFromARealServer)
{
    WebDAVServer server;
    ASSERT_TRUE(server.Start()) << server.ErrorText().toStdString();
    // Requests below /sdcard/ are answered by the server from here on, but still pass through the
    // fake, which is why SdCardRequests can be used at the end.
    fake.PassSdCardTo(server);
    // The keys are raw UTF-8 bytes, spelled out so that the test doesn't depend on the source
    // file's encoding. Some literals are split in two because a hex escape takes in all hex digits
    // that follow: "\x9c" directly before "ber" would swallow the b and the e. QMap keeps its keys
    // sorted, which the comparison at the end relies on.
    const QMap<QByteArray, QByteArray> files{
        {"show.cfg", "name = \"Gala Nuit\";\n"},
        {"cues/Cue 1 \xc3\xa9t\xc3\xa9.cue", QByteArray("\0C1\xff", 4)},
        {"cues/Cue 2 \xe2\x80\x93 \xe6\x97\xa5\xe6\x9c\xac.cue", "C2"},
        // What an e acute's bytes read one at a time give, itself a name: it stays two characters.
        {"cues/\xc3\x83\xc2\xa9.cue", "C3"},
        {"Caf\xc3\xa9 Bar/s 2.txt", "S"},
        {"Caf\xc3\xa9 Bar/\xc3\x9c" "ber \xc5\x81\xc4\x99" "d\xc5\xba/100% #1.bin", "deep"},
        {"Caf\xc3\xa9 Bar/\xce\xa9 \xc3\xbf/\xc3\xa0.txt", "A"},
    };
    for (auto it = files.cbegin(); it != files.cend(); ++it)
        server.WriteFile(QStringLiteral("shows/Gala Nuit/") + QString::fromUtf8(it.key()), it.value());

    // Built by hand and not through Download, which asks for the show Gala.
    QPointer<DownloadShowWindow> w = new DownloadShowWindow(device, QStringLiteral("shows/Gala Nuit/"), local.path());
    w->closeDelayMs = 0;
    QString finished;
    QObject::connect(w, &DownloadShowWindow::NotifyDownloadFinished,
                     [&](DownloadShowWindow *, const QString &folder) { finished = folder; });
    platform::Dialogs::Open(w);
    ASSERT_TRUE(waitUntil([&] { return w.isNull(); }, 15000));
    EXPECT_EQ(finished, QDir(local.path()).filePath("Gala Nuit"));
    QMap<QByteArray, QByteArray> arrived;
    const QDir folder(local.filePath("Gala Nuit"));
    // Hidden files are included so that an unfinished or stray file in the show would turn up as
    // an extra key. Folders are not collected themselves, but show in the relative paths of their
    // files.
    for (QDirIterator it(folder.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();) {
        const QString path = it.next();
        // The name is turned back into the bytes the disk holds, so a name that was decoded
        // wrongly and stored as other characters doesn't match its key.
        arrived.insert(QFile::encodeName(folder.relativeFilePath(path)), FileBytes(path));
    }
    // Keys and values of both maps come in key order, so comparing the two lists one after the
    // other checks each file's name and then the content that belongs to it.
    EXPECT_EQ(arrived.keys(), files.keys());
    EXPECT_EQ(arrived.values(), files.values());
    // The blank in front of "shows" is the one SdCardRequests puts between method and path. The
    // show's own blank has to travel as %20.
    for (const QByteArray &request : SdCardRequests())
        EXPECT_TRUE(request.contains(" shows/Gala%20Nuit/")) << request.constData();
}

TEST_F(TransferWindowTest, AMissingShowStopsWithItsErrorAndCancelCloses)
{
    fake.Script("/sdcard/shows/Gala/", FakeDevice::Reply(QByteArray("none"), 404));
    QPointer<DownloadShowWindow> w = Download(local.path());
    // An error leaves the window open until the user closes it, so it can be read through the
    // pointer here, unlike after a download that went through.
    ASSERT_TRUE(waitUntil([&] { return w->ProgressLabel()->text().startsWith("Error"); }));
    EXPECT_EQ(w->ProgressLabel()->text(), "Error: \"shows/Gala/\" could not be downloaded. It was not found (error 404).");
    EXPECT_EQ(TransferEntries(local.path()), QStringList()) << "not even the folder it was to arrive in";
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->CancelButton()->isEnabled());
    w->CancelButton()->click();
    ASSERT_TRUE(waitUntil([&] { return w.isNull(); }));
    // A 404 is an answer and not a lost connection, so it isn't tried again: the one listing is
    // the one request.
    EXPECT_EQ(SdCardRequests().size(), 1);
}

TEST_F(TransferWindowTest, WithoutADeviceTheDownloadStopsWithItsReasonInsteadOfWaiting)
{
    // Built by hand because Download passes the fixture's device. With no device there is no
    // answer to wait for, so the window has to find the error by itself instead of waiting for a
    // reply or a timeout.
    QPointer<DownloadShowWindow> w = new DownloadShowWindow(nullptr, "shows/Gala/", local.path());
    platform::Dialogs::Open(w);
    ASSERT_TRUE(waitUntil([&] { return w->ProgressLabel()->text().startsWith("Error"); }));
    EXPECT_EQ(w->ProgressLabel()->text(), "Error: the device is no longer available.");
    EXPECT_TRUE(w->CancelButton()->isEnabled());
    w->CancelButton()->click();
    ASSERT_TRUE(waitUntil([&] { return w.isNull(); }));
    EXPECT_TRUE(fake.requests.isEmpty());
}

TEST_F(TransferWindowTest, ALostConnectionTriesAgainALittleLaterAndAFewTimesOnly)
{
    ScriptGala();
    fake.Script("/sdcard/shows/Gala/show.cfg", FakeDevice::Reply::HalfBody("name = \"Gala\";\n"));
    int drops = 0;
    // The counter goes up with each GET of show.cfg, and at the second one the script changes to
    // the whole file. The first two requests get half a body and the third gets the whole, which
    // makes the three GETs expected below.
    QObject::connect(&fake, &FakeDevice::RequestReceived, [&] {
        if (fake.requests.last().target == "/sdcard/shows/Gala/show.cfg" && ++drops == 2)
            fake.Script("/sdcard/shows/Gala/show.cfg", QByteArray("name = \"Gala\";\n"));
    });
    QPointer<DownloadShowWindow> w = Download(local.path());
    ASSERT_TRUE(waitUntil([&] { return w.isNull(); }, 10000));
    EXPECT_EQ(FileBytes(local.filePath("Gala/show.cfg")), "name = \"Gala\";\n");
    EXPECT_EQ(SdCardRequests().count("GET shows/Gala/show.cfg"), 3);

    // A connection that never holds: five more tries, then the error.
    fake.requests.clear();
    fake.Script("/sdcard/shows/Gala/show.cfg", FakeDevice::Reply::HalfBody("name = \"Gala\";\n"));
    // The handler above is still connected and would script the whole file again at a count of 2.
    // From -1000 the six requests of this round bring the counter to -994, so the file stays
    // broken.
    drops = -1000;
    // The first window is gone, so the pointer can be used again. The show from the first round
    // still lies in the destination, which doesn't matter here, as this download fails before it
    // would need the name.
    w = Download(local.path());
    ASSERT_TRUE(waitUntil([&] { return w->ProgressLabel()->text().startsWith("Error"); }, 10000));
    EXPECT_EQ(w->ProgressLabel()->text(),
              "Error: \"shows/Gala/show.cfg\" could not be downloaded. The connection to the device was lost.");
    // The first request is not a retry, hence the 1 added to the number of retries.
    EXPECT_EQ(SdCardRequests().count("GET shows/Gala/show.cfg"), 1 + ShowTransferWindow::kMaxRetries);
    w->CancelButton()->click();
}

TEST_F(TransferWindowTest, CancelWhileALostConnectionWaitsToBeTriedAgainClosesAndAsksNoMore)
{
    ScriptGala();
    fake.Script("/sdcard/shows/Gala/show.cfg", FakeDevice::Reply::HalfBody("name = \"Gala\";\n"));
    LogCapture log;
    // The line the test waits for is logged at info level, so that level is switched on before the
    // window opens. Seeing the line is the sign that the window is between two tries.
    log.SetRules("brevant.ui.info=true");
    QPointer<DownloadShowWindow> w = Download(local.path());
    // Far off: only Cancel can end the wait.
    w->retryDelayMs = 600000;
    ASSERT_TRUE(waitUntil([&] { return log.Holds("Trying \"shows/Gala/show.cfg\" again"); }));
    w->CancelButton()->click();
    ASSERT_TRUE(waitUntil([&] { return w.isNull(); }));
    // A single GET shows that the cancel dropped the retry and didn't bring it forward.
    EXPECT_EQ(SdCardRequests().count("GET shows/Gala/show.cfg"), 1);
}

TEST_F(TransferWindowTest, CancelWhileAFileComesWritesNothingMore)
{
    ScriptGala();
    fake.Script("/sdcard/shows/Gala/show.cfg", QByteArray("late"));
    // The fake notes a held request but keeps its answer back until Release, so the test decides
    // what happens between question and answer.
    FakeDevice::Held held = fake.Hold("/sdcard/shows/Gala/show.cfg");
    QPointer<DownloadShowWindow> w = Download(local.path());
    bool finished = false;
    QObject::connect(w, &DownloadShowWindow::NotifyDownloadFinished, [&] { finished = true; });
    // Cancel has to land while the file is under way; without this wait it could come before the
    // file was even asked for, which is another case.
    ASSERT_TRUE(waitUntil([&] { return held.Waiting() == 1; }));
    w->CancelButton()->click();
    // The window closes while the answer is still held, so closing doesn't depend on the device
    // answering.
    ASSERT_TRUE(waitUntil([&] { return w.isNull(); }));
    // The file's bytes arrive after the cancel.
    held.Release();
    // The late answer counts as dealt with once no WebDAV socket is busy. Checking for the file
    // earlier would prove nothing, as its bytes might still be on their way.
    ASSERT_TRUE(waitUntil([&] { return device->BusyWebDAVSockets() == 0; }));
    EXPECT_FALSE(QFileInfo::exists(local.filePath("Gala/show.cfg")));
    // The two are the show's listing and the GET that was held.
    EXPECT_EQ(SdCardRequests().size(), 2) << "nothing after the cancel";
    EXPECT_FALSE(finished);
}

TEST_F(TransferWindowTest, HostileListingsAndAReadOnlyDestination)
{
    // Of the entries besides the folder itself, ok.txt alone lies directly in the folder that was
    // listed. The others climb out of it, belong to another show, or lie a level deeper without
    // their own folder being listed, and no request may go out for them.
    fake.Script("/sdcard/shows/Gala/", FakeDevice::Reply(TransferListing({{"shows/Gala/", true},
                                                                          {"shows/Gala/../../escape.txt", false},
                                                                          {"shows/Other/x.txt", false},
                                                                          {"shows/Gala/a/b.txt", false},
                                                                          {"shows/Gala/ok.txt", false}}),
                                                         207));
    fake.Script("/sdcard/shows/Gala/ok.txt", QByteArray("ok"));
    // Answers a request for the folder above the show, should the walk climb to it. The exact list
    // of requests below would then show it.
    fake.Script("/sdcard/shows/", QByteArray("must not be fetched"));
    // The destination is a sub-folder so that an escape could be seen: "in/Gala/../../escape.txt"
    // leads to escape.txt directly in the temporary folder, where the test looks for it. The
    // folder "in" doesn't exist yet, so the download has to make it.
    QPointer<DownloadShowWindow> w = Download(local.filePath("in"));
    ASSERT_TRUE(waitUntil([&] { return w.isNull(); }, 10000));
    EXPECT_EQ(SdCardRequests(), QList<QByteArray>({"PROPFIND shows/Gala/", "GET shows/Gala/ok.txt"}));
    EXPECT_FALSE(QFileInfo::exists(local.filePath("escape.txt")));
    EXPECT_EQ(FileBytes(local.filePath("in/Gala/ok.txt")), "ok");

    // A destination that cannot be made: the download stops with the reason before it asks for anything.
    ScriptGala();
    // A file in the middle of the path keeps the folder from being made whatever rights the test
    // runs with, which taking away write permission would not.
    TransferWrite(local.filePath("blocked"), "a file where the destination's folder would go");
    fake.requests.clear();
    w = Download(local.filePath("blocked/in"));
    ASSERT_TRUE(waitUntil([&] { return w->ProgressLabel()->text().startsWith("Error creating"); }, 10000));
    EXPECT_EQ(w->ProgressLabel()->text(),
              "Error creating a folder in '" + QDir::toNativeSeparators(local.filePath("blocked/in")) + "'");
    EXPECT_TRUE(w->isVisible());
    // The destination is tried before the first request, so this failure costs the device nothing.
    EXPECT_TRUE(SdCardRequests().isEmpty()) << "nothing fetched into nowhere";
    w->CancelButton()->click();
    ASSERT_TRUE(waitUntil([&] { return w.isNull(); }));

    // A file the disk cannot take (a name longer than a file system allows): the download stops there,
    // named where the file was to lie, and what had come goes.
    const QByteArray tooLong(300, 'n');
    // show.cfg comes first and can be written, so there is something to remove when the file with
    // the 300-character name fails.
    fake.Script("/sdcard/shows/Gala/", FakeDevice::Reply(TransferListing({{"shows/Gala/", true},
                                                                          {"shows/Gala/show.cfg", false},
                                                                          {"shows/Gala/" + tooLong, false}}),
                                                         207));
    fake.Script("/sdcard/shows/Gala/" + tooLong, QByteArray("x"));
    fake.requests.clear();
    w = Download(local.filePath("long"));
    ASSERT_TRUE(waitUntil([&] { return w->ProgressLabel()->text().startsWith("Error writing"); }, 10000));
    EXPECT_EQ(w->ProgressLabel()->text(),
              "Error writing '" + QDir::toNativeSeparators(local.filePath("long/Gala/" + tooLong)) + "'");
    // The three are the listing, show.cfg and the long name.
    EXPECT_EQ(SdCardRequests().size(), 3) << "stopped at the file that could not be written";
    // The show.cfg that had arrived is gone with its folder. The destination folder itself may be
    // there or not; both give an empty list.
    EXPECT_EQ(TransferEntries(local.filePath("long")), QStringList()) << "nothing of the show left";
    w->CancelButton()->click();
}

// The files of a show whose listing was scripted, each with its own bytes: a listing of the show's
// folder with files and a sub-folder, then the sub-folder's.
void ScriptFiles(FakeDevice &fake, const QStringList &top, const QString &folder, const QStringList &below)
{
    // With an empty folder name the show is flat: no sub-folder entry and no second listing are
    // scripted. The list below has to be empty as well then, since its paths would otherwise hold
    // two slashes in a row.
    QList<std::pair<QByteArray, bool>> entries{{"shows/Gala/", true}};
    for (const QString &file : top)
        entries.append({"shows/Gala/" + file.toUtf8(), false});
    if (!folder.isEmpty())
        entries.append({"shows/Gala/" + folder.toUtf8() + "/", true});
    fake.Script("/sdcard/shows/Gala/", FakeDevice::Reply(TransferListing(entries), 207));
    QList<std::pair<QByteArray, bool>> sub{{"shows/Gala/" + folder.toUtf8() + "/", true}};
    for (const QString &file : below)
        sub.append({"shows/Gala/" + folder.toUtf8() + "/" + file.toUtf8(), false});
    if (!folder.isEmpty())
        fake.Script("/sdcard/shows/Gala/" + folder.toUtf8() + "/", FakeDevice::Reply(TransferListing(sub), 207));
    // The content follows from the file's own name, "bytes of a.txt" for a.txt, so a test can tell
    // that no two files were mixed up without keeping a table. A file in the sub-folder is named
    // without the folder: sub/s.txt holds "bytes of s.txt".
    for (const QString &file : top)
        fake.Script("/sdcard/shows/Gala/" + file.toUtf8(), "bytes of " + file.toUtf8());
    for (const QString &file : below)
        fake.Script("/sdcard/shows/Gala/" + folder.toUtf8() + "/" + file.toUtf8(), "bytes of " + file.toUtf8());
}

// The files a download's writer had written a piece of, in order, by their place below the show;
// noted on the writing thread.
class PiecesSeen {
public:
    // Takes the folder in which the show arrives, not the place it ends up in, since pieces are
    // written in the former.
    explicit PiecesSeen(const QString &arrival) : mArrival(arrival) {}
    void Note(const QString &file)
    {
        // The path below the arrival folder loses its ending: "sub/s.txt.part" there is noted as
        // "sub/s.txt". The path passed in has to hold ".part", since first() needs a length that
        // isn't negative.
        const QString place = QDir(mArrival).relativeFilePath(file);
        const std::lock_guard lock(mMutex);
        // One entry per piece, not per file: a file longer than one piece would be noted several
        // times. The tests that use this class have files of a few bytes, which take one piece
        // each.
        mFiles.append(place.first(place.lastIndexOf(".part")));
    }
    QStringList Files() const
    {
        // The list is copied while the lock is held, so the caller's copy can't change under it
        // when the writer notes another piece.
        const std::lock_guard lock(mMutex);
        return mFiles;
    }

private:
    const QString mArrival;
    // Guards mFiles, which the writing thread adds to while the test's thread reads it. It is
    // mutable so that the const Files() can lock it.
    mutable std::mutex mMutex;
    QStringList mFiles;
};

// The next file is asked for while the last one is written. A write that fails then stops the
// download with its reason in the window, once what had come is removed, and the file that comes
// after the stop is not written.
TEST_F(TransferWindowTest, AWriteThatFailsWhileTheNextFileComesStopsTheDownloadThere)
{
    ScriptFiles(fake, {"a.txt", "b.txt", "c.txt"}, {}, {});
    // Holding b.txt keeps one request open for the whole failure, so its answer can be let in
    // after the download has stopped.
    FakeDevice::Held held = fake.Hold("/sdcard/shows/Gala/b.txt");
    // a.txt's write waits, its bytes beside its place, until the test lets it finish; its failure
    // told, the writer waits again before it counts as idle.
    QSemaphore aWaits, goOn, aEnded, endOn;
    // An ASSERT that fails leaves the test early, and the writer would then sit in a hook until
    // its time ran out. Releasing a semaphore once more than needed does no harm. This object is
    // declared after the semaphores and so runs before they are destroyed.
    const AtScopeExit letGo([&] {
        goOn.release();
        endOn.release();
    });
    // This hook runs after the write of a file has ended. It holds the writer in the gap between
    // the failure and its going idle, in which the window must not report the error yet.
    QPointer<DownloadShowWindow> w = Download(local.path(), false, [&](const QString &devicePath) {
        if (QFileInfo(devicePath).fileName() == "a.txt") {
            aEnded.release();
            endOn.tryAcquire(1, 30000);
        }
    });
    // The folder is known as soon as Download has returned. It is noted here because the test
    // needs its path again after the failure.
    const QString arrival = w->ArrivalFolder();
    ASSERT_FALSE(arrival.isEmpty());
    // Here a.txt's bytes are written but the file has not been moved to its place, which gives the
    // test time to block that place. The thirty seconds are a limit: a test that goes wrong ends
    // instead of hanging.
    w->pieceWritten = [&](const QString &file, qint64) {
        if (QFileInfo(file).fileName() == "a.txt.part") {
            aWaits.release();
            goOn.tryAcquire(1, 30000);
        }
    };
    // Both have to hold at the same moment. available() looks at the semaphore without taking from
    // it, so asking again and again changes nothing.
    ASSERT_TRUE(waitUntil([&] { return aWaits.available() == 1 && held.Waiting() == 1; }, 10000))
        << "b.txt is asked for while a.txt is written";
    // A folder at a.txt's place: the finished file cannot be moved there.
    ASSERT_TRUE(QDir(arrival).mkpath("a.txt/in the way"));
    // The writer now tries to move a.txt.part to a.txt. A folder with something in it stands
    // there, so the move fails.
    goOn.release();
    // The window hears of the failure while the writer still holds what had come: no Error yet.
    ASSERT_TRUE(waitUntil([&] { return aEnded.available() == 1; }, 10000));
    // Calls queued for the window are run before the label is read. If the window told the error
    // too early, it would be seen here and not slip by.
    ASSERT_TRUE(PostedCallsDone());
    EXPECT_FALSE(w->ProgressLabel()->text().startsWith("Error")) << "told while what had come still lies there";
    EXPECT_TRUE(QFileInfo::exists(arrival));
    // The writer can become idle from here on, which lets what had come be removed and then the
    // error be shown.
    endOn.release();
    ASSERT_TRUE(waitUntil([&] { return w->ProgressLabel()->text().startsWith("Error"); }, 10000));
    EXPECT_EQ(w->ProgressLabel()->text(), "Error writing '" + QDir::toNativeSeparators(local.filePath("Gala/a.txt")) + "'");
    EXPECT_EQ(w->ProgressLabel()->palette().color(QPalette::WindowText), QColor(170, 0, 0));
    EXPECT_EQ(TransferEntries(local.path()), QStringList()) << "the hidden folder went with what had come";
    EXPECT_TRUE(w->isVisible());
    // b.txt's bytes come in with the window still open but stopped. The waits that follow let them
    // be handled before the folder is looked at again.
    held.Release();
    ASSERT_TRUE(waitUntil([&] { return device->BusyWebDAVSockets() == 0; }));
    ASSERT_TRUE(PostedCallsDone());
    EXPECT_EQ(TransferEntries(local.path()), QStringList()) << "b.txt, come after the stop, is not written";
    // c.txt isn't in the list: it would have been the next request after b.txt.
    EXPECT_EQ(SdCardRequests(), QList<QByteArray>({"PROPFIND shows/Gala/", "GET shows/Gala/a.txt", "GET shows/Gala/b.txt"}))
        << "nothing asked for after the stop";
    EXPECT_EQ(ScriptedUi::Instance().CountOf("message"), 0) << "told in the window alone";
    w->CancelButton()->click();
    ASSERT_TRUE(waitUntil([&] { return w.isNull(); }));
}

// A sub-folder the disk cannot take (a file stands at its place) stops the download with its reason,
// removes what had come and asks for nothing more.
TEST_F(TransferWindowTest, AFolderThatCannotBeMadeStopsTheDownloadThere)
{
    ScriptFiles(fake, {"a.txt"}, "sub", {"s.txt"});
    // The listing of sub is kept back so that the test can act before the window makes that folder
    // on the disk, which follows from the answer.
    FakeDevice::Held held = fake.Hold("/sdcard/shows/Gala/sub/");
    QPointer<DownloadShowWindow> w = Download(local.path());
    ASSERT_TRUE(waitUntil([&] { return held.Waiting() == 1; }, 10000));
    // A file under the name of the folder makes creating it fail. It goes into the arrival folder;
    // the error below still names the place the folder would have had in the finished show.
    TransferWrite(w->ArrivalFolder() + "/sub", "in the way");
    held.Release();
    ASSERT_TRUE(waitUntil([&] { return w->ProgressLabel()->text().startsWith("Error"); }, 10000));
    EXPECT_EQ(w->ProgressLabel()->text(), "Error creating '" + QDir::toNativeSeparators(local.filePath("Gala/sub")) + "'");
    // The count is taken once the error shows and compared after the sockets and the queued calls
    // have come to rest, so a request that slipped out after the stop would make the two differ.
    const qsizetype asked = SdCardRequests().size();
    ASSERT_TRUE(waitUntil([&] { return device->BusyWebDAVSockets() == 0; }));
    ASSERT_TRUE(PostedCallsDone());
    EXPECT_EQ(SdCardRequests().size(), asked) << "nothing asked for after the stop";
    EXPECT_EQ(TransferEntries(local.path()), QStringList()) << "nothing of the show left";
    w->CancelButton()->click();
    ASSERT_TRUE(waitUntil([&] { return w.isNull(); }));
}

// Files come faster than the disk takes them: every request is answered while the first file's write
// is held. They are written in the order they came, and the show takes its place only once the last
// is on the disk; Cancel or a failed write meanwhile writes none of those still waiting.
TEST_F(TransferWindowTest, FilesWaitingToBeWrittenGoInTheOrderTheyCame)
{
    // What the test does once the requests are answered and the first file's write still waits:
    // let it go on, cancel, or let it go on into a blocked place for the third file.
    enum class Then { LetGo, Cancel, ThirdPlaceTaken };
    const struct {
        const char *what;
        Then then;
        QStringList written; // the files the writer had written a piece of, in order
    } cases[] = {
        {"the write let go", Then::LetGo, {"a.txt", "b.txt", "c.txt", "d.txt", "e.txt", "sub/s.txt"}},
        {"Cancel", Then::Cancel, {"a.txt"}},
        {"the third file's place taken", Then::ThirdPlaceTaken, {"a.txt", "b.txt", "c.txt"}},
    };
    // The same eight requests hold for the three cases, because they have been answered before the
    // cases part ways.
    const QList<QByteArray> requests{"PROPFIND shows/Gala/",    "GET shows/Gala/a.txt",     "GET shows/Gala/b.txt",
                                     "GET shows/Gala/c.txt",    "GET shows/Gala/d.txt",     "GET shows/Gala/e.txt",
                                     "PROPFIND shows/Gala/sub/", "GET shows/Gala/sub/s.txt"};
    ScriptFiles(fake, {"a.txt", "b.txt", "c.txt", "d.txt", "e.txt"}, "sub", {"s.txt"});
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        fake.requests.clear();
        // A destination of its own for each case, so that a show or a remainder of the case before
        // can't be taken for this one's.
        QTemporaryDir destination;
        QPointer<DownloadShowWindow> w = Download(destination.path());
        const QString arrival = w->ArrivalFolder();
        bool finished = false;
        QObject::connect(w, &DownloadShowWindow::NotifyDownloadFinished, [&] { finished = true; });
        PiecesSeen seen(arrival);
        QSemaphore aWaits, goOn;
        const AtScopeExit letGo([&] { goOn.release(); });
        // The piece is noted before the wait, so a.txt is in the list even when Cancel comes while
        // its writer is held.
        w->pieceWritten = [&](const QString &file, qint64) {
            seen.Note(file);
            if (QFileInfo(file).fileName() == "a.txt.part") {
                aWaits.release();
                goOn.tryAcquire(1, 30000);
            }
        };
        // The number of requests alone isn't enough: the last one may have been sent and not yet
        // answered. With no socket busy either, the files behind a.txt have arrived and are
        // waiting in memory.
        ASSERT_TRUE(waitUntil([&] { return SdCardRequests().size() == requests.size() && device->BusyWebDAVSockets() == 0; },
                              10000))
            << "every request answered while the first file is written";
        ASSERT_TRUE(PostedCallsDone());
        // The hook for a.txt ran once and has not been let go, so the writer still stands at the
        // first file while the checks below are made.
        EXPECT_EQ(aWaits.available(), 1);
        EXPECT_FALSE(QFileInfo::exists(destination.filePath("Gala"))) << "nothing under the show's name yet";
        EXPECT_NE(w->ProgressLabel()->text(), "Done");
        EXPECT_FALSE(finished);
        switch (c.then) {
        case Then::LetGo:
            goOn.release();
            ASSERT_TRUE(waitUntil([&] { return w.isNull(); }, 10000));
            EXPECT_TRUE(finished);
            // The list of what was written serves as the list of files to check. The expected
            // content uses the bare name, as ScriptFiles does: "bytes of s.txt" for sub/s.txt.
            for (const QString &file : c.written)
                EXPECT_EQ(FileBytes(destination.filePath("Gala/" + file)), "bytes of " + QFileInfo(file).fileName().toUtf8());
            EXPECT_EQ(TransferEntries(destination.path()), QStringList({"Gala"}));
            break;
        case Then::Cancel:
            // The click has to come before the release. The other way round the writer could begin
            // b.txt first, and the list of files would depend on chance.
            w->CancelButton()->click();
            goOn.release();
            ASSERT_TRUE(waitUntil([&] { return w.isNull(); }, 10000));
            EXPECT_FALSE(finished);
            break;
        case Then::ThirdPlaceTaken:
            // a.txt and b.txt move into place as usual. c.txt gets its piece written beside its
            // place and fails when it is moved, so it is in the list of written files, and d.txt
            // is not.
            ASSERT_TRUE(QDir(arrival).mkpath("c.txt/in the way"));
            goOn.release();
            ASSERT_TRUE(waitUntil([&] { return w->ProgressLabel()->text().startsWith("Error"); }, 10000));
            EXPECT_EQ(w->ProgressLabel()->text(),
                      "Error writing '" + QDir::toNativeSeparators(destination.filePath("Gala/c.txt")) + "'");
            ASSERT_TRUE(waitUntil([&] { return TransferEntries(destination.path()).isEmpty(); }))
                << "what had come goes once the writer has let it be";
            EXPECT_FALSE(finished);
            w->CancelButton()->click();
            ASSERT_TRUE(waitUntil([&] { return w.isNull(); }));
            break;
        }
        // Whatever the windows queued has run before the lists are compared, so a late request or
        // message would be counted.
        ASSERT_TRUE(PostedCallsDone());
        EXPECT_EQ(seen.Files(), c.written);
        EXPECT_EQ(SdCardRequests(), requests) << "the same requests, in the same order, nothing after";
        if (c.then != Then::LetGo) {
            EXPECT_EQ(TransferEntries(destination.path()), QStringList()) << "nothing of the show left";
        }
        EXPECT_EQ(ScriptedUi::Instance().CountOf("message"), 0);
    }
}

// Files that come faster than the disk takes them wait in memory only up to a bound: beyond it the
// next request waits until the writer has begun enough of them.
TEST_F(TransferWindowTest, TheNextRequestWaitsWhileTheFilesWaitingToBeWrittenFillTheirBound)
{
    // Two such files together pass the bound, while one alone doesn't. With a bound of 100 they
    // would be 51 each: after b 51 wait and c may still be asked for, after c 102 wait and d may
    // not.
    const qsizetype half = DownloadShowWindow::kWaitingBytes / 2 + 1;
    const QByteArray b(half, 'b'), c(half, 'c');
    fake.Script("/sdcard/shows/Gala/", FakeDevice::Reply(TransferListing({{"shows/Gala/", true},
                                                                          {"shows/Gala/a.txt", false},
                                                                          {"shows/Gala/b.bin", false},
                                                                          {"shows/Gala/c.bin", false},
                                                                          {"shows/Gala/d.txt", false}}),
                                                         207));
    fake.Script("/sdcard/shows/Gala/a.txt", QByteArray("A"));
    fake.Script("/sdcard/shows/Gala/b.bin", b);
    fake.Script("/sdcard/shows/Gala/c.bin", c);
    fake.Script("/sdcard/shows/Gala/d.txt", QByteArray("D"));
    QPointer<DownloadShowWindow> w = Download(local.path());
    QSemaphore goOn;
    const AtScopeExit letGo([&] { goOn.release(); });
    // Holding a.txt alone is enough: one writer takes the files in order, so b and c can't be
    // begun while it waits.
    w->pieceWritten = [&](const QString &file, qint64) {
        if (QFileInfo(file).fileName() == "a.txt.part")
            goOn.tryAcquire(1, 30000);
    };
    const QList<QByteArray> upToC{"PROPFIND shows/Gala/", "GET shows/Gala/a.txt", "GET shows/Gala/b.bin",
                                  "GET shows/Gala/c.bin"};
    ASSERT_TRUE(waitUntil([&] { return SdCardRequests() == upToC && device->BusyWebDAVSockets() == 0; }, 10000));
    // A request for d.txt made in answer to c's arrival would go out in these queued calls, so the
    // checks after it can tell a request held back from one that is merely late.
    ASSERT_TRUE(PostedCallsDone());
    // b and c wait, a little over the bound between them.
    EXPECT_EQ(device->BusyWebDAVSockets(), 0) << "d.txt is not asked for";
    EXPECT_EQ(SdCardRequests(), upToC);
    goOn.release();
    ASSERT_TRUE(waitUntil([&] { return w.isNull(); }, 15000));
    // The request that waited goes out by itself once the writer has moved on, and the ones before
    // it are not repeated.
    EXPECT_EQ(SdCardRequests(), upToC + QList<QByteArray>{"GET shows/Gala/d.txt"});
    EXPECT_EQ(FileBytes(local.filePath("Gala/a.txt")), "A");
    // Compared inside EXPECT_TRUE so that a difference doesn't print both files, as EXPECT_EQ
    // would.
    EXPECT_TRUE(FileBytes(local.filePath("Gala/b.bin")) == b);
    EXPECT_TRUE(FileBytes(local.filePath("Gala/c.bin")) == c);
    EXPECT_EQ(FileBytes(local.filePath("Gala/d.txt")), "D");
}

// A folder of the show's name made while the show comes, which the download was not to replace: it
// stays as it was, and the show takes the next free name beside it, told.
TEST_F(TransferWindowTest, AFolderOfTheShowsNameItWasNotToReplaceStaysAndTheShowGoesBesideIt)
{
    ScriptGala();
    // With 1.cue held the download stays in its middle, where the test can change the destination
    // before the show is moved into place.
    FakeDevice::Held held = fake.Hold("/sdcard/shows/Gala/cues/1.cue");
    QPointer<DownloadShowWindow> w = Download(local.path());
    QString finished;
    QObject::connect(w, &DownloadShowWindow::NotifyDownloadFinished,
                     [&](DownloadShowWindow *, const QString &folder) { finished = folder; });
    ASSERT_TRUE(waitUntil([&] { return held.Waiting() == 1; }));
    EXPECT_FALSE(QFileInfo::exists(local.filePath("Gala"))) << "nothing under the show's name while it comes";
    TransferWrite(local.filePath("Gala/show.cfg"), "mine");
    // A plain file takes a name as much as a folder does: "Gala" is a folder, "Gala 2" a file, so
    // "Gala 3" is the first free one.
    TransferWrite(local.filePath("Gala 2"), "a file in the way");
    held.Release();
    ScriptedUi &ui = ScriptedUi::Instance();
    ASSERT_TRUE(waitUntil([&] { return w.isNull() && ui.CountOf("message") == 1; }, 10000));
    EXPECT_EQ(ui.LastMessage(), "The show \"Gala\" was downloaded as \"Gala 3\".");
    EXPECT_EQ(ui.messages.last().explanation, "A folder named \"Gala\" is already in '"
                                                  + QDir::toNativeSeparators(local.path()) + "'; it stays as it was.");
    // The signal names the folder the show really got, not the one it was meant for, so a listener
    // opens the right copy.
    EXPECT_EQ(finished, QDir(local.path()).filePath("Gala 3"));
    // The single file shows that the download wasn't merged into the folder either.
    EXPECT_EQ(TransferEntries(local.filePath("Gala")), QStringList({"show.cfg"}));
    EXPECT_EQ(FileBytes(local.filePath("Gala/show.cfg")), "mine");
    EXPECT_EQ(FileBytes(local.filePath("Gala 2")), "a file in the way");
    EXPECT_EQ(FileBytes(local.filePath("Gala 3/show.cfg")), "name = \"Gala\";\n");
    EXPECT_EQ(FileBytes(local.filePath("Gala 3/cues/sub/x.bin")), QByteArray("\0\1\2", 3));
    EXPECT_EQ(TransferEntries(local.path()), QStringList({"Gala", "Gala 2", "Gala 3"}));
}

// The folder the user agreed to replace taken away while the show comes, and another put under its
// name: that one is not the agreed one; it stays as it was, and the show goes beside it, told.
TEST_F(TransferWindowTest, AFolderThatCameInPlaceOfTheOneAgreedToIsNotReplaced)
{
    ScriptGala();
    TransferWrite(local.filePath("Gala/show.cfg"), "agreed");
    FakeDevice::Held held = fake.Hold("/sdcard/shows/Gala/cues/1.cue");
    // The agreement to replace is for the folder that stands there as the window opens, the one
    // holding "agreed".
    QPointer<DownloadShowWindow> w = Download(local.path(), true);
    ASSERT_TRUE(waitUntil([&] { return held.Waiting() == 1; }));
    // The name is the same afterwards but the folder is another one, so a window that went by the
    // name alone would remove "theirs".
    ASSERT_TRUE(QDir(local.filePath("Gala")).removeRecursively());
    TransferWrite(local.filePath("Gala/show.cfg"), "theirs");
    held.Release();
    ScriptedUi &ui = ScriptedUi::Instance();
    ASSERT_TRUE(waitUntil([&] { return w.isNull() && ui.CountOf("message") == 1; }, 10000));
    // Nothing else takes the name this time, so the first number tried, 2, is free.
    EXPECT_EQ(ui.LastMessage(), "The show \"Gala\" was downloaded as \"Gala 2\".");
    EXPECT_EQ(ui.messages.last().explanation, "The folder \"Gala\" in '" + QDir::toNativeSeparators(local.path())
                                                  + "' is not the one you agreed to replace: it came there while the "
                                                    "show was downloading, and stays as it was.");
    EXPECT_EQ(TransferEntries(local.filePath("Gala")), QStringList({"show.cfg"}));
    EXPECT_EQ(FileBytes(local.filePath("Gala/show.cfg")), "theirs");
    EXPECT_EQ(FileBytes(local.filePath("Gala 2/show.cfg")), "name = \"Gala\";\n");
    EXPECT_EQ(TransferEntries(local.path()), QStringList({"Gala", "Gala 2"}));
}

// Bytes nobody would write by chance, longer than one piece of a download's writing.
QByteArray LargeDownload()
{
    // Two whole pieces and 12345 bytes more, so the writing takes three steps, the last of them
    // shorter. The bytes start out uninitialised, as the loop sets each of them.
    QByteArray bytes(2 * DownloadShowWindow::kWritePiece + 12345, Qt::Uninitialized);
    // The first term repeats after 256 bytes; the second adds one more for every 4093 bytes, so a
    // piece written twice or at the wrong offset doesn't match. Byte 1 is 13, and byte 4093 is 217
    // + 1 = 218. The same bytes come from each call, so a test can call this again to compare.
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = char((i * 13 + i / 4093) & 0xff);
    return bytes;
}

// What the disk held after one piece of a download was written: the file being written, its size,
// what stood at the file's own place beside it then, and at its place in the show's folder.
struct PieceSeen {
    QString file;
    // The count the hook reports, from the start of the file and not of the piece.
    qint64 written = 0;
    // The size read from the disk at that moment. It equals the count above only if the piece has
    // left the program's own buffers by then.
    qint64 onDisk = -1;
    // Looks at the finished name in the arrival folder, where nothing may stand until the file is
    // whole.
    QByteArray inPlace;
    // Looks at the same name in the folder being replaced, where the old copy has to stay until
    // the show is complete.
    QByteArray inShow;
    // Lets the test compare a whole list of these at once.
    bool operator==(const PieceSeen &) const = default;
};

// The bytes at path, or "<none>".
QByteArray InPlace(const QString &path)
{
    // The marker keeps a missing file apart from an empty one, which would both give no bytes.
    return QFileInfo::exists(path) ? FileBytes(path) : QByteArray("<none>");
}

TEST_F(TransferWindowTest, LargeFilesAreWrittenBesideTheirPlaceAndMovedInOnlyWhenWhole)
{
    const QByteArray big = LargeDownload();
    fake.Script("/sdcard/shows/Gala/", FakeDevice::Reply(TransferListing({{"shows/Gala/", true},
                                                                          {"shows/Gala/new.bin", false},
                                                                          {"shows/Gala/big.bin", false}}),
                                                         207));
    fake.Script("/sdcard/shows/Gala/new.bin", big);
    fake.Script("/sdcard/shows/Gala/big.bin", big);
    // An older copy of one of the two files, so that the test covers a file that is new and one
    // that is replaced.
    TransferWrite(local.filePath("Gala/big.bin"), "the old copy");
    QPointer<DownloadShowWindow> w = Download(local.path(), true);
    // Looked at on the writing thread; read here only once the window, which waits for it, is gone.
    QList<PieceSeen> seen;
    // The path of the show's folder is copied into the hook; the list is captured by reference and
    // filled from the writing thread.
    w->pieceWritten = [&, show = local.filePath("Gala")](const QString &file, qint64 written) {
        const QString place = file.first(file.lastIndexOf(".part"));
        seen.append({QFileInfo(file).fileName(), written, QFileInfo(file).size(), InPlace(place),
                     InPlace(show + "/" + QFileInfo(place).fileName())});
    };
    ASSERT_TRUE(waitUntil([&] { return w.isNull(); }, 15000));
    constexpr qint64 piece = DownloadShowWindow::kWritePiece;
    const qint64 all = big.size();
    // The sizes grow within a file: one piece, two, then two and 12345 bytes. big.bin still shows
    // the old copy at its last piece, and new.bin isn't in the show's folder at its last, as the
    // show takes its place after both are whole.
    EXPECT_EQ(seen, QList<PieceSeen>({{"new.bin.part", piece, piece, "<none>", "<none>"},
                                      {"new.bin.part", 2 * piece, 2 * piece, "<none>", "<none>"},
                                      {"new.bin.part", all, all, "<none>", "<none>"},
                                      {"big.bin.part", piece, piece, "<none>", "the old copy"},
                                      {"big.bin.part", 2 * piece, 2 * piece, "<none>", "the old copy"},
                                      {"big.bin.part", all, all, "<none>", "the old copy"}}));
    EXPECT_TRUE(FileBytes(local.filePath("Gala/new.bin")) == big);
    EXPECT_TRUE(FileBytes(local.filePath("Gala/big.bin")) == big);
    // Neither a ".part" file nor a put-aside old copy remains.
    EXPECT_EQ(TransferEntries(local.filePath("Gala")), QStringList({"big.bin", "new.bin"}));
}

TEST_F(TransferWindowTest, TheWindowAnswersWhileAFileIsWritten)
{
    fake.Script("/sdcard/shows/Gala/", FakeDevice::Reply(TransferListing({{"shows/Gala/", true},
                                                                          {"shows/Gala/big.bin", false}}),
                                                         207));
    fake.Script("/sdcard/shows/Gala/big.bin", LargeDownload());
    QPointer<DownloadShowWindow> w = Download(local.path());
    // The first piece's write is held until the window has run a turn of its own.
    QSemaphore writing, answered;
    // The count equals one piece after the first write alone, so the later pieces go through
    // without waiting.
    w->pieceWritten = [&](const QString &, qint64 written) {
        if (written == DownloadShowWindow::kWritePiece) {
            writing.release();
            answered.tryAcquire(1, 30000);
        }
    };
    ASSERT_TRUE(waitUntil([&] { return writing.available() == 1; }, 15000));
    bool ran = false;
    // The call is made from the window's own thread, where a direct call would run at once and
    // prove nothing. Queued, it runs only if the event loop turns while the writer is held.
    QMetaObject::invokeMethod(w, [&] { ran = true; }, Qt::QueuedConnection);
    EXPECT_TRUE(waitUntil([&] { return ran; }));
    answered.release();
    ASSERT_TRUE(waitUntil([&] { return w.isNull(); }, 15000));
    EXPECT_TRUE(FileBytes(local.filePath("Gala/big.bin")) == LargeDownload());
}

TEST_F(TransferWindowTest, CancelWhileALargeFileIsWrittenLeavesNoHalfFile)
{
    const QByteArray big = LargeDownload();
    fake.Script("/sdcard/shows/Gala/", FakeDevice::Reply(TransferListing({{"shows/Gala/", true},
                                                                          {"shows/Gala/a.bin", false},
                                                                          {"shows/Gala/b.bin", false}}),
                                                         207));
    fake.Script("/sdcard/shows/Gala/a.bin", big);
    fake.Script("/sdcard/shows/Gala/b.bin", big);
    // Cancel is clicked once the named file stands one piece written; its writing waits for the click.
    const auto cancelAfterOnePiece = [](DownloadShowWindow *w, const QString &name, bool &cancelled) {
        // The name is copied because the hook outlives the call that set it, while the flag stays
        // a reference to the test's variable.
        w->pieceWritten = [w, name, &cancelled](const QString &file, qint64 written) {
            // Looks for both the file and the count, so a smaller file, or a later piece of the
            // same one, passes without a click.
            if (QFileInfo(file).fileName() != name || written != DownloadShowWindow::kWritePiece)
                return;
            QSemaphore clicked;
            // The hook runs on the writing thread, and a button may be clicked only on the
            // window's. The call is therefore queued there, and the semaphore keeps the writer
            // where it is until the click has been handled.
            QMetaObject::invokeMethod(w, [w, &cancelled, &clicked] {
                cancelled = true;
                w->CancelButton()->click();
                clicked.release();
            });
            clicked.tryAcquire(1, 30000);
        };
    };

    // The first file is cancelled halfway: nothing of it, nor of the show, stays.
    QPointer<DownloadShowWindow> w = Download(local.path());
    bool cancelled = false;
    cancelAfterOnePiece(w, "a.bin.part", cancelled);
    ASSERT_TRUE(waitUntil([&] { return w.isNull(); }, 15000));
    // Without this the test could pass on a window that closed for another reason before the hook
    // had clicked.
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(TransferEntries(local.path()), QStringList());

    // Replacing a folder, the second file is cancelled halfway, the first having come whole: the
    // folder stays as it was, with nothing beside it, and nothing is told.
    fake.Script("/sdcard/shows/Gala/a.bin", QByteArray("small"));
    // The folder to be replaced holds a b.bin but no a.bin. If the a.bin that had come whole were
    // moved in by itself, the listing below would show it.
    TransferWrite(local.filePath("Gala/b.bin"), "the old copy");
    w = Download(local.path(), true);
    cancelled = false;
    cancelAfterOnePiece(w, "b.bin.part", cancelled);
    ASSERT_TRUE(waitUntil([&] { return w.isNull(); }, 15000));
    ASSERT_TRUE(PostedCallsDone());
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(TransferEntries(local.path()), QStringList({"Gala"}));
    EXPECT_EQ(TransferEntries(local.filePath("Gala")), QStringList({"b.bin"}));
    EXPECT_EQ(FileBytes(local.filePath("Gala/b.bin")), "the old copy");
    // A cancel is the user's own doing, so no message box follows it.
    EXPECT_EQ(ScriptedUi::Instance().CountOf("message"), 0);
}

TEST_F(TransferWindowTest, AStreamOfProgressLinesIsThinnedAndALineSetAtOnceStays)
{
    // Never shown, so nothing is fetched.
    DownloadShowWindow w(device, "shows/Gala/", local.path());
    QLabel *line = w.ProgressLabel();
    w.AddPassingProgress("Downloading Gala/a");
    EXPECT_EQ(line->text(), "Downloading Gala/a") << "the first of a stream shows at once";
    // The newer line takes the place of the one still waiting, so b is not shown at all: the label
    // goes from a to c.
    w.AddPassingProgress("Downloading Gala/b");
    w.AddPassingProgress("Downloading Gala/c");
    EXPECT_EQ(line->text(), "Downloading Gala/a") << "the next ones wait their turn";
    ASSERT_TRUE(waitUntil([&] { return line->text() == "Downloading Gala/c"; })) << "and the latest of them shows";
    // d has to wait, as c has just been shown. The direct line after it takes effect at once and
    // drops d, so a finished download can't be followed by an older line.
    w.AddPassingProgress("Downloading Gala/d");
    w.AddProgress("Done");
    EXPECT_EQ(line->text(), "Done");
    // The waiting line was dropped with its turn: a new one shows at once instead of after it.
    w.AddPassingProgress("Downloading Gala/e");
    EXPECT_EQ(line->text(), "Downloading Gala/e");
    EXPECT_TRUE(fake.requests.isEmpty());
}

TEST_F(TransferWindowTest, ALineLongerThanTheWindowLosesItsMiddleAndKeepsItWholeAsItsTip)
{
    DownloadShowWindow w(device, "shows/Gala/", local.path());
    QLabel *line = w.ProgressLabel();
    // The path is 300 characters of "deep/" repeated, which is wider than the window's line.
    const QString text = "Starting download of \"Gala\" to '/" + QString("deep/").repeated(60) + "Gala'.";
    w.AddProgress(text);
    // Measured with the label's own font, so the check holds whatever font the test machine has.
    EXPECT_LE(line->fontMetrics().horizontalAdvance(line->text()), line->width());
    EXPECT_TRUE(line->text().startsWith("Starting download of \"Gala\" to '/deep/")) << line->text().toStdString();
    EXPECT_TRUE(line->text().endsWith("/Gala'.")) << line->text().toStdString();
    EXPECT_EQ(line->toolTip(), text);
    w.AddProgress("Done");
    EXPECT_EQ(line->text(), "Done");
    // The tip belongs to a shortened line. A line that fits has to clear it, or it would still
    // show the text of the one before.
    EXPECT_TRUE(line->toolTip().isEmpty());
}

// ---- upload ----

class UploadShowTest : public TransferWindowTest {
protected:
    void SetUp() override
    {
        // Has to run first, as it readies the dialogs and the device the uploads use.
        TransferWindowTest::SetUp();
        show = local.filePath("Gala");
        TransferWrite(show + "/show.cfg", "name = \"Gala\";\n");
        // B is written before A, so the order of the upload can't be taken from the order in which
        // the folders were made.
        TransferWrite(show + "/B/b.txt", "b");
        TransferWrite(show + "/A/a.txt", "a");
        TransferWrite(show + "/A/deep/d.txt", "d");
        // This file and "._Icon" are not to be uploaded, while ".hidden" is: a dot in front of a
        // name isn't reason enough to leave a file out.
        TransferWrite(show + "/.DS_Store", "x");
        TransferWrite(show + "/._Icon", "x");
        TransferWrite(show + "/.hidden", "h");
    }
    // The signals are connected before Open, so an upload that stops at once is counted as well.
    // The counters belong to the fixture and outlive the windows, which TearDown deletes.
    UploadShowWindow *Upload()
    {
        auto *w = new UploadShowWindow(device, show);
        w->closeDelayMs = 0;
        QObject::connect(w, &UploadShowWindow::NotifyUploadFinished, [this] { ++finishes; });
        QObject::connect(w, &QDialog::finished, [this] { ++closes; });
        platform::Dialogs::Open(w);
        return w;
    }
    // The folder Upload sends. A test can point it elsewhere before it calls Upload.
    QString show;
    int finishes = 0;
    int closes = 0;
};

TEST_F(UploadShowTest, TheShowGoesFolderFirstAndKeepsAnExistingShow)
{
    WebDAVServer server;
    ASSERT_TRUE(server.Start()) << server.ErrorText().toStdString();
    // A folder can be made only where its parent exists, so the server needs "shows" before the
    // first MKCOL.
    server.MakeFolder("shows");
    fake.PassSdCardTo(server);
    // A link back up the tree would never end: links are not followed.
    ASSERT_TRUE(QFile::link(show, show + "/A/loop"));
    QPointer<UploadShowWindow> w = Upload();
    ASSERT_TRUE(waitUntil([&] { return w.isNull(); }, 15000));
    // A folder is made before what lies in it, then its files go, then its sub-folders one after
    // the other: A with all below it is done before B begins. Names go in sorted order, and the
    // link "loop" doesn't appear.
    EXPECT_EQ(SdCardRequests(), QList<QByteArray>({"MKCOL shows/Gala/", "PUT shows/Gala/.hidden",
                                                   "PUT shows/Gala/show.cfg", "MKCOL shows/Gala/A/",
                                                   "PUT shows/Gala/A/a.txt", "MKCOL shows/Gala/A/deep/",
                                                   "PUT shows/Gala/A/deep/d.txt", "MKCOL shows/Gala/B/",
                                                   "PUT shows/Gala/B/b.txt"}));
    EXPECT_EQ(server.ReadFile("shows/Gala/A/deep/d.txt"), "d");
    EXPECT_EQ(finishes, 1);

    // The same show again: the device refuses its folder, nothing more goes and no command either.
    server.WriteFile("shows/Gala/show.cfg", "old");
    fake.requests.clear();
    w = Upload();
    ASSERT_TRUE(waitUntil([&] { return w->ProgressLabel()->text() == "ERROR: Cannot overwrite existing show file."; }));
    EXPECT_TRUE(w->isVisible());
    // This window made nothing on the device, so it closes without a question and without a
    // removal. Deleting here would take the show that was there before.
    w->CancelButton()->click();
    ASSERT_TRUE(waitUntil([&] { return w.isNull(); }));
    EXPECT_EQ(SdCardRequests(), QList<QByteArray>({"MKCOL shows/Gala/"}));
    EXPECT_TRUE(Commands().isEmpty());
    EXPECT_EQ(server.ReadFile("shows/Gala/show.cfg"), "old");
    EXPECT_EQ(finishes, 1);
}

TEST_F(UploadShowTest, CancelAsksAndDeletesTheShowOnceAndClosesOnce)
{
    fake.Script("/sdcard/shows/Gala/", FakeDevice::Reply(QByteArray(), 201));
    fake.Script("/sdcard/shows/Gala/.hidden", QByteArray());
    // Kept in an optional because the later rounds put a new hold in its place.
    std::optional<FakeDevice::Held> put = fake.Hold("/sdcard/shows/Gala/.hidden");
    // The answer in time closes the window, without the finish event.
    fake.Script("/exe.cgi", QByteArray("OK"));
    ScriptedUi &ui = ScriptedUi::Instance();
    // The answer is queued before the click that asks for it. Action is the button named "Remove".
    ui.messageAnswers.enqueue(MessageAnswer::Action);
    QPointer<UploadShowWindow> w = Upload();
    ASSERT_TRUE(waitUntil([&] { return put->Waiting() == 1; }));
    w->CancelButton()->click();
    EXPECT_EQ(w->ProgressLabel()->text(), "Cancelling");
    // With the button off, a second click can't ask again or send a second removal.
    EXPECT_FALSE(w->CancelButton()->isEnabled());
    // The item under way is let to its end before the removal goes, so a file can't be stored
    // after its show was deleted.
    put->Release();
    ASSERT_TRUE(waitUntil([&] { return w.isNull(); }, 10000));
    ASSERT_EQ(ui.messages.size(), 1) << "asked first";
    EXPECT_EQ(ui.messages[0].message, "Remove the part of the show \"Gala\" uploaded so far from \"Rack\"?");
    EXPECT_EQ(ui.messages[0].actionText, "Remove");
    EXPECT_EQ(ui.messages[0].cancelText, "Keep");
    EXPECT_TRUE(ui.messages[0].cancelIsDefault);
    // The command is form-encoded: + stands for a blank and %22 for a quote, so it reads DELETE
    // SHOW "Gala".
    EXPECT_EQ(Commands(), QList<QByteArray>({"/exe.cgi?usr=-1&cmd=DELETE+SHOW+%22Gala%22"}));
    EXPECT_EQ(SdCardRequests().size(), 2) << "nothing after the item under way";
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(finishes, 0);
    ASSERT_TRUE(PostedCallsDone());
    EXPECT_EQ(ui.CountOf("message"), 1) << "the show went: nothing to tell";

    // A device that answers late: the window closes after its three seconds, once, with the event.
    ui.Reset();
    ui.messageAnswers.enqueue(MessageAnswer::Action);
    fake.requests.clear();
    closes = 0;
    // The request's own limit of ten seconds has to be longer than the window's three, or the
    // request would fail first and the test would see another case.
    device->SetHTTPTimeout(10000);
    FakeDevice::Held command = fake.Hold("/exe.cgi");
    put = fake.Hold("/sdcard/shows/Gala/.hidden");
    w = Upload();
    ASSERT_TRUE(waitUntil([&] { return put->Waiting() == 1; }));
    w->CancelButton()->click();
    put->Release();
    ASSERT_TRUE(waitUntil([&] { return w.isNull(); }, 10000));
    // The command has reached the device and its answer is still held, so the window closed on its
    // own time and not because of a reply.
    EXPECT_EQ(command.Waiting(), 1) << "closed with the answer still to come";
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(finishes, 1);
    command.Release();
    // Waits for the late answer to be taken in, as the counts below could otherwise be checked
    // before it had a chance to change them.
    ASSERT_TRUE(waitUntil([&] { return device->BusyHTTPSockets() == 0; }));
    EXPECT_EQ(closes, 1) << "the late answer closes nothing more";
    EXPECT_EQ(finishes, 1);
    EXPECT_EQ(Commands().size(), 1);

    // Kept: nothing goes from the device, and the device's shows are listed with the part that stayed.
    ui.Reset();
    // No answer is queued after the reset, so the question ends as Keep, its default.
    fake.requests.clear();
    closes = 0;
    finishes = 0;
    put = fake.Hold("/sdcard/shows/Gala/.hidden");
    w = Upload();
    ASSERT_TRUE(waitUntil([&] { return put->Waiting() == 1; }));
    w->CancelButton()->click();
    put->Release();
    ASSERT_TRUE(waitUntil([&] { return w.isNull(); }, 10000));
    EXPECT_EQ(ui.CountOf("message"), 1);
    ASSERT_TRUE(PostedCallsDone());
    EXPECT_TRUE(Commands().isEmpty()) << "the removal would have gone before the window closed";
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(finishes, 1);
}

TEST_F(UploadShowTest, ADeleteRefusedAfterCancelIsToldNamingTheShowLeftAndTheShowsAreListedAgain)
{
    // The device can refuse in two ways, by an error status or by a normal reply whose text says
    // so. In both the show is still there, and the user has to hear of it.
    const struct {
        const char *what;
        FakeDevice::Reply reply;
        QString why;
    } cases[] = {
        {"an error page", FakeDevice::Reply(QByteArray("busy"), 500),
         "The device did not remove it. An internal error occurred on the device."},
        {"a refusal in words", FakeDevice::Reply(QByteArray("Error: the show is in use")),
         "The device did not remove it. It answered: Error: the show is in use"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedUi &ui = ScriptedUi::Instance();
        ui.Reset();
        ui.messageAnswers.enqueue(MessageAnswer::Action);
        fake.requests.clear();
        // The counters run on through the loop, so they start from zero for each case.
        finishes = 0;
        closes = 0;
        fake.Script("/sdcard/shows/Gala/", FakeDevice::Reply(QByteArray(), 201));
        fake.Script("/sdcard/shows/Gala/.hidden", QByteArray());
        FakeDevice::Held put = fake.Hold("/sdcard/shows/Gala/.hidden");
        fake.Script("/exe.cgi", c.reply);
        QPointer<UploadShowWindow> w = Upload();
        ASSERT_TRUE(waitUntil([&] { return put.Waiting() == 1; }));
        w->CancelButton()->click();
        put.Release();
        ASSERT_TRUE(waitUntil([&] { return w.isNull(); }, 10000));
        EXPECT_EQ(Commands(), QList<QByteArray>({"/exe.cgi?usr=-1&cmd=DELETE+SHOW+%22Gala%22"}));
        // The first message is the question, the second the report that the removal failed.
        ASSERT_TRUE(waitUntil([&] { return ui.CountOf("message") == 2; }));
        EXPECT_EQ(ui.LastMessage(), "The part of the show \"Gala\" uploaded so far is still on \"Rack\".");
        EXPECT_EQ(ui.messages.last().explanation, c.why);
        EXPECT_EQ(finishes, 1) << "the Navigator lists the device's shows again";
        EXPECT_EQ(closes, 1);
    }
}

TEST_F(UploadShowTest, CancelWhileALostConnectionWaitsToBeTriedAgainEndsAtOnceAndSendsItNoMore)
{
    fake.Script("/sdcard/shows/Gala/", FakeDevice::Reply(QByteArray(), 201));
    // The reply is scripted for the PUT, and the connection breaks while the file is being sent,
    // which leads to another try later.
    fake.ScriptPut("/sdcard/shows/Gala/.hidden", FakeDevice::Reply::CutRequest());
    fake.Script("/exe.cgi", QByteArray("OK"));
    LogCapture log;
    // As with the download, the log line is the sign that the wait for the next try has begun.
    log.SetRules("brevant.ui.info=true");
    ScriptedUi::Instance().messageAnswers.enqueue(MessageAnswer::Action);
    QPointer<UploadShowWindow> w = Upload();
    // Far off: only Cancel can end the wait.
    w->retryDelayMs = 600000;
    ASSERT_TRUE(waitUntil([&] { return log.Holds("Trying \"shows/Gala/.hidden\" again"); }));
    w->CancelButton()->click();
    ASSERT_TRUE(waitUntil([&] { return w.isNull(); }));
    // The show's folder had been made before the connection broke, so there is a part to remove
    // although no file arrived.
    EXPECT_EQ(Commands(), QList<QByteArray>({"/exe.cgi?usr=-1&cmd=DELETE+SHOW+%22Gala%22"}));
    EXPECT_EQ(SdCardRequests(), QList<QByteArray>({"MKCOL shows/Gala/", "PUT shows/Gala/.hidden"}));
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(finishes, 0);
}

TEST_F(UploadShowTest, AStopThenCancelAndNamesThatCannotTravel)
{
    fake.Script("/sdcard/shows/Gala/", FakeDevice::Reply(QByteArray(), 201));
    // 507 is the WebDAV status for too little storage. It is an answer, so the upload stops
    // instead of trying again.
    fake.Script("/sdcard/shows/Gala/.hidden", FakeDevice::Reply(QByteArray("full"), 507));
    fake.Script("/exe.cgi", QByteArray("OK"));
    ScriptedUi &ui = ScriptedUi::Instance();
    ui.messageAnswers.enqueue(MessageAnswer::Action);
    QPointer<UploadShowWindow> w = Upload();
    const QString failure = "\"shows/Gala/.hidden\" was not stored. The device's card is full.";
    ASSERT_TRUE(waitUntil([&] { return w->ProgressLabel()->text().startsWith("ERROR"); }));
    EXPECT_EQ(w->ProgressLabel()->text(), "ERROR: " + failure) << "in words, not by its number";
    EXPECT_TRUE(w->CancelButton()->isEnabled());
    // After the stop nothing is running that could be cancelled, so the button says what it does
    // now. It still asks about the part that arrived.
    EXPECT_EQ(w->CancelButton()->text(), "Close");
    w->CancelButton()->click();
    ASSERT_TRUE(waitUntil([&] { return w.isNull(); }, 10000));
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages[0].message, "The show \"Gala\" was only partly uploaded to \"Rack\".");
    // The reason from the window is repeated in the question, so the user decides knowing why the
    // upload stopped.
    EXPECT_EQ(ui.messages[0].explanation, failure + " Remove what arrived from the device, or keep it there?");
    EXPECT_EQ(Commands(), QList<QByteArray>({"/exe.cgi?usr=-1&cmd=DELETE+SHOW+%22Gala%22"}))
        << "the folder this window made goes, as the user said";
    EXPECT_EQ(closes, 1);

    const QString quoteOrBreak = QStringLiteral("ERROR: A show name may not hold a double quote, a backslash or a line break.");
    // Names the device can't take. Letters up to U+00FF are allowed, so the é of "Café" (U+00E9)
    // passes and the file below it is what stops that upload, while the € (U+20AC) of "Tour €"
    // stops it by the show's own name.
    const struct {
        QString show;
        QString file; // one more file in the show
        QString told;
    } names[] = {
        {"Ga\"la", {}, quoteOrBreak},
        {"Ga\\la", {}, quoteOrBreak},
        {"Ga\nla", {}, quoteOrBreak},
        {QString::fromUtf8("Tour \u20ac"), {},
         QString::fromUtf8("ERROR: \"Tour \u20ac\" holds \"\u20ac\" (U+20AC): names on a Brevant hold letters up to "
                           "\"\u00ff\" (U+00FF).")},
        // A name deep in the show: judged before the show's folder is made.
        {QString::fromUtf8("Caf\u00e9"), QString::fromUtf8("web/\u6f14.html"),
         QString::fromUtf8("ERROR: \"\u6f14.html\" holds \"\u6f14\" (U+6F14): names on a Brevant hold letters up to "
                           "\"\u00ff\" (U+00FF).")},
    };
    // No answers are queued for these windows: nothing was made on the device, so closing them
    // asks nothing.
    for (const auto &name : names) {
        SCOPED_TRACE(name.show.toStdString());
        fake.requests.clear();
        show = local.filePath(name.show);
        QDir().mkpath(show);
        TransferWrite(show + "/show.cfg", "x");
        if (!name.file.isEmpty())
            TransferWrite(show + u'/' + name.file, "x");
        w = Upload();
        ASSERT_TRUE(waitUntil([&] { return w->ProgressLabel()->text().startsWith("ERROR"); }));
        EXPECT_EQ(w->ProgressLabel()->text(), name.told);
        w->CancelButton()->click();
        ASSERT_TRUE(waitUntil([&] { return w.isNull(); }));
        EXPECT_TRUE(fake.requests.isEmpty()) << "nothing sent for such a name";
    }
}

// A device that froze while a file went may have taken the file whole: the window says so in words,
// removes nothing on its own, and Close asks first. A removal that goes unanswered as well is told as
// one that may or may not have happened.
TEST_F(UploadShowTest, AnUnansweredItemIsToldAsMayOrMayNotAndNothingGoesWithoutAsking)
{
    fake.Script("/sdcard/shows/Gala/", FakeDevice::Reply(QByteArray(), 201));
    fake.Script("/sdcard/shows/Gala/.hidden", FakeDevice::Reply::Silent());
    fake.Script("/exe.cgi", FakeDevice::Reply::Silent());
    // Only the unanswered requests get a short time: the show's folder, which is answered, is made
    // before the file that is not, whose request is made once the folder's has reached the device.
    QObject::connect(&fake, &FakeDevice::RequestReceived, &fake, [this] {
        const FakeDevice::Request &last = fake.requests.last();
        // The shorter limit is set when the MKCOL arrives and applies to requests made after it.
        // Set from the start, it could cut short the MKCOL as well on a slow machine and the test
        // would stop at the wrong item.
        if (last.method == "MKCOL" && last.target == "/sdcard/shows/Gala/")
            device->SetWebDAVTimeoutOfNewRequests(1000);
    });
    ScriptedUi &ui = ScriptedUi::Instance();
    ui.messageAnswers.enqueue(MessageAnswer::Action);
    QPointer<UploadShowWindow> w = Upload();
    // No answer is not a refusal: the file may have been stored, so the text has to leave both
    // open and name the device that stayed silent.
    const QString failure = "\"shows/Gala/.hidden\" may or may not have been stored: no answer came from \"Rack\". "
                            + DeviceErrorText(TransportCodes::TimedOut);
    ASSERT_TRUE(waitUntil([&] { return w->ProgressLabel()->text().startsWith("ERROR"); }, 10000));
    EXPECT_EQ(w->ProgressLabel()->text(), "ERROR: " + failure);
    EXPECT_TRUE(w->ProgressLabel()->toolTip().isEmpty()) << "shown whole, not cut short";
    // A removal sent without asking would be on its way after these queued calls, so the two
    // checks below would catch it.
    ASSERT_TRUE(PostedCallsDone());
    EXPECT_TRUE(Commands().isEmpty()) << "nothing is removed without a word";
    EXPECT_EQ(ui.CountOf("message"), 0);

    // The removal the user agrees to next is the one command sent, and it goes unanswered.
    device->SetHTTPTimeout(1000);
    w->CancelButton()->click();
    // Two messages: the question, then, after the second without an answer, the report about the
    // removal.
    ASSERT_TRUE(waitUntil([&] { return ui.CountOf("message") == 2; }, 10000));
    EXPECT_EQ(ui.messages[0].message, "The show \"Gala\" was only partly uploaded to \"Rack\".");
    EXPECT_EQ(ui.messages[0].explanation, failure + " Remove what arrived from the device, or keep it there?");
    // The command went out once. It isn't sent again after the silence, as the first may have been
    // carried out.
    EXPECT_EQ(Commands(), QList<QByteArray>({"/exe.cgi?usr=-1&cmd=DELETE+SHOW+%22Gala%22"}));
    EXPECT_EQ(ui.messages[1].message, "The part of the show \"Gala\" uploaded so far may or may not have been "
                                      "removed: no answer came from \"Rack\".");
    EXPECT_EQ(ui.messages[1].explanation, DeviceErrorText(TransportCodes::TimedOut));
    ASSERT_TRUE(waitUntil([&] { return w.isNull(); }));
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(finishes, 1) << "the device's shows are listed again";
}

// A folder whose name ends in a blank goes up as the show without it, as a show made on the device
// would be named.
TEST_F(UploadShowTest, BlanksAroundTheFoldersNameAreNoPartOfTheShowsName)
{
    WebDAVServer server;
    ASSERT_TRUE(server.Start()) << server.ErrorText().toStdString();
    server.MakeFolder("shows");
    fake.PassSdCardTo(server);
    // The blank belongs to the folder on the disk, so the files are still read from "Tour " while
    // the requests below name "Tour".
    show = local.filePath("Tour ");
    TransferWrite(show + "/show.cfg", "name = \"Tour\";\n");
    TransferWrite(show + "/cues/1.cue", "C1");
    QPointer<UploadShowWindow> w = Upload();
    EXPECT_EQ(w->TitleLabel()->text(), "Uploading Tour");
    ASSERT_TRUE(waitUntil([&] { return w.isNull(); }, 15000));
    EXPECT_EQ(SdCardRequests(), QList<QByteArray>({"MKCOL shows/Tour/", "PUT shows/Tour/show.cfg",
                                                   "MKCOL shows/Tour/cues/", "PUT shows/Tour/cues/1.cue"}));
    EXPECT_EQ(server.ReadFile("shows/Tour/cues/1.cue"), "C1");
    EXPECT_EQ(finishes, 1);
}

TEST_F(UploadShowTest, AProjectFolderTakesNoShowUpload)
{
    // A device without an address is a project folder on this computer: it has no show tree.
    device = Brevant::MakeShared();
    // An empty folder becomes the current one, so that anything written by a relative path would
    // turn up there and be seen.
    QTemporaryDir cwd;
    const QString saved = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(cwd.path()));
    QPointer<UploadShowWindow> w = Upload();
    // The result is kept and checked later, because an ASSERT here would leave the test before the
    // current folder is set back. The pointer is tested first in case the window has closed.
    const bool refused =
        waitUntil([&] { return w && w->ProgressLabel()->text().startsWith("ERROR: A show can only be uploaded"); });
    // The current folder belongs to the whole process, and cwd is removed at the end of this test.
    // Without this line the tests after it would run in a folder that no longer exists.
    QDir::setCurrent(saved);
    ASSERT_TRUE(refused);
    EXPECT_TRUE(QDir(cwd.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
    w->CancelButton()->click();
    ASSERT_TRUE(waitUntil([&] { return w.isNull(); }));
    EXPECT_EQ(finishes, 0);
}

} // namespace
