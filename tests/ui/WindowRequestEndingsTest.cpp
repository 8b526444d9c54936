// Every kind of file request a page makes through its editor window, on a controller and on an
// offline project folder, ended every way the window's path can end it: the page's own reply goes to
// the device, goes again with the password once the user gives it, and ends exactly once, after the
// call has returned, through the handler its ending calls for.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>
#include <algorithm>
#include <memory>

#include "EditorWindowTesting.h"
#include "FakeDevice.h"
#include "IdentitySetup.h"
#include "LogCapture.h"
#include "PostedCalls.h"
#include "RequestEndingsTesting.h"
#include "ShowOnFakeDevice.h"
#include "TestShow.h"
#include "UiTesting.h"
#include "WebDAVServer.h"
#include "app/EditorWindow.h"
#include "app/EditorWindowRequests.h"
#include "app/PasswordWindow.h"
#include "device/DeviceCodes.h"
#include "device/RequestOutcome.h"
#include "device/RequestReply.h"
#include "device/ShowWrite.h"
#include "device/TransportCodes.h"
#include "model/CueResource.h"
#include "model/MacroResource.h"

namespace {

using namespace EditorWindowTesting;

using Kind = EndingsKind;
enum class Ending { Done, Refused, Lost, OwnerGone, WrongKind, PasswordGiven, PasswordDeclined };
enum class Side { Controller, Offline };

const char *EndingLabel(Ending ending)
{
    switch (ending) {
    case Ending::Done: return "done";
    case Ending::Refused: return "refused";
    case Ending::Lost: return "lost";
    case Ending::OwnerGone: return "owner gone";
    case Ending::WrongKind: return "wrong kind";
    case Ending::PasswordGiven: return "password given";
    case Ending::PasswordDeclined: return "password declined";
    }
    return "?";
}

// The method and target of each kind's request on the controller's card.
QByteArray MethodOf(Kind kind)
{
    switch (kind) {
    case Kind::MakeFolder: return "MKCOL";
    case Kind::Delete: return "DELETE";
    case Kind::Move: return "MOVE";
    case Kind::Store: return "PUT";
    case Kind::Copy: return "COPY";
    case Kind::Read: return "GET";
    case Kind::Listing: return "PROPFIND";
    case Kind::Http: break;
    }
    return {};
}

QByteArray TargetOf(Kind kind)
{
    switch (kind) {
    case Kind::MakeFolder: return "/sdcard/shows/Demo/t/new/";
    case Kind::Delete: return "/sdcard/shows/Demo/t/b.macro";
    case Kind::Move: return "/sdcard/shows/Demo/t/m.macro";
    case Kind::Store: return "/sdcard/shows/Demo/t/s.macro";
    case Kind::Copy: return "/sdcard/shows/Demo/t/c.macro";
    case Kind::Read: return "/sdcard/shows/Demo/t/r.macro";
    case Kind::Listing: return "/sdcard/shows/Demo/t/d/";
    case Kind::Http: break;
    }
    return {};
}

// "admin:secret" and "admin:other" in Base64, as a Basic credential carries them.
const QByteArray kSecret = "YWRtaW46c2VjcmV0";
const QByteArray kOther = "YWRtaW46b3RoZXI=";

class WindowRequestEndingsTest : public testing::TestWithParam<Side>, protected ShowOnFakeDevice {
protected:
    void SetUp() override
    {
        ScriptedUi::Instance().Reset();
        if (Controller()) {
            ASSERT_NO_FATAL_FAILURE(StartCard());
            ASSERT_NO_FATAL_FAILURE(StartDevice());
            show = server.SdCard() + "/shows/Demo/";
            window = OpenWindow(device, "shows/Demo/");
        } else {
            ASSERT_TRUE(project.dir.isValid());
            show = project.ShowPath();
            window = OpenWindow(project.device, show);
        }
        ASSERT_TRUE(window);
        window->activateWindow();
        ASSERT_TRUE(Idle());
    }
    void TearDown() override
    {
        CloseShow();
        ScriptedUi::Instance().Reset();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    bool Controller() const { return GetParam() == Side::Controller; }

    // Nothing under way: the window's own listings are in.
    bool Idle() const
    {
        if (!Controller())
            return OfflineSettled();
        return waitUntil([&] { return device->BusyWebDAVSockets() == 0; });
    }

    // The case's files afresh in the show's folder t/: r.macro to read, b.macro to delete, m.macro to
    // move, c.macro to copy, d/ with one file to list, f.macro where a folder cannot be made.
    void Arrange(Kind kind, Ending ending)
    {
        QDir(show + "t").removeRecursively();
        ASSERT_TRUE(QDir().mkpath(show + "t/d"));
        for (const char *name : {"r.macro", "b.macro", "m.macro", "c.macro", "f.macro", "d/1.macro"}) {
            QFile file(show + "t/" + name);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write("alpha") == 5);
        }
        if (!Controller())
            return;
        fake.UnscriptPuts();
        fake.requiredCredential.clear();
        if (ending == Ending::Refused || ending == Ending::OwnerGone)
            fake.ScriptFile(MethodOf(kind), TargetOf(kind), FakeDevice::Reply("no", 403));
        else if (ending == Ending::Lost)
            fake.ScriptFile(MethodOf(kind), TargetOf(kind), FakeDevice::Reply::Malformed());
        else if (ending == Ending::PasswordGiven)
            fake.requiredCredential = kSecret;
        else if (ending == Ending::PasswordDeclined)
            fake.requiredCredential = kOther;
    }

    // The request of kind, as a page asks its window. refusable: on an offline folder, the paths its
    // file system refuses (a folder under a file, a move or copy or read of what is not there, a
    // store into a missing folder).
    void Issue(Kind kind, RequestReply *reply, bool refusable)
    {
        ShowFileRequests *files = window;
        const bool offlineRefusal = refusable && !Controller();
        switch (kind) {
        case Kind::MakeFolder: files->RequestCreateDirectory(offlineRefusal ? "t/f.macro/new/" : "t/new/", reply); return;
        case Kind::Delete: files->RequestDeletePath("t/b.macro", reply); return;
        case Kind::Move:
            files->RequestMoveFile(offlineRefusal ? "t/missing.macro" : "t/m.macro", "t/m2.macro", OnExisting::Refuse,
                                   reply);
            return;
        case Kind::Store: files->RequestStoreFile(offlineRefusal ? "t/missing/s.macro" : "t/s.macro", "stored", OnExisting::Replace, reply); return;
        case Kind::Copy:
            window->RequestCopyFile(offlineRefusal ? "t/missing.macro" : "t/c.macro", "t/c2.macro", OnExisting::Refuse,
                                    reply);
            return;
        case Kind::Read: files->RequestLoadFile(offlineRefusal ? "t/missing.macro" : "t/r.macro", reply); return;
        case Kind::Listing: files->GetDirectoryListingFromPath("t/d/", reply); return;
        case Kind::Http: break;
        }
        ADD_FAILURE() << "no file request of kind " << KindLabel(kind);
    }

    // The requests of kind the card was asked for, and those of them that carried credential.
    int Asked(Kind kind, const QByteArray &credential = {}) const
    {
        int count = 0;
        for (const FakeDevice::Request &request : fake.requests)
            count += request.method == MethodOf(kind) && request.target == TargetOf(kind) &&
                     (credential.isEmpty() || request.headers.value("authorization") == "Basic " + credential);
        return count;
    }

    Project project;
    QString show;
    EditorWindow *window = nullptr;
};

struct Case {
    Kind kind;
    Ending ending;
    // What the page's reply hears, in order; empty for a reply whose owner has gone.
    QStringList heard;
};

TEST_P(WindowRequestEndingsTest, EveryRequestGoesWithThePagesOwnReplyAndEndsOnceThroughTheHandlerItsEndingCalls)
{
    using K = Kind;
    using E = Ending;
    const QString refused = "failed refused 403";
    const QString malformed = "failed transport " + QString::number(TransportCodes::MalformedReply);
    const QString declined = "failed not-sent " + QString::number(DeviceCodes::PasswordNotGiven);
    const QStringList listing = {"listed t/d/", "listed t/d/1.macro", "ended"};
    QList<Case> cases;
    for (const K kind : {K::MakeFolder, K::Delete, K::Move, K::Store, K::Copy, K::Read, K::Listing}) {
        const QStringList done = kind == K::Read ? QStringList{"object alpha"} : kind == K::Listing ? listing
                                                                                                   : QStringList{"acknowledged"};
        cases.append({kind, E::Done, done});
        cases.append({kind, E::WrongKind, {malformed}});
        if (Controller()) {
            cases.append({kind, E::Refused, {refused}});
            cases.append({kind, E::Lost, {malformed}});
            cases.append({kind, E::OwnerGone, {}});
            // The same reply goes again once the password is given, and ends as the device answers it.
            cases.append({kind, E::PasswordGiven, done});
            cases.append({kind, E::PasswordDeclined, {declined}});
            continue;
        }
        // A project folder refuses a folder under a file, a move, copy or read of what is not there
        // (404, which the window checks against the show's folder first) and a store into a missing
        // folder (409, checked the same way). It has no connection to lose and no password to ask for.
        const QMap<K, QString> offlineRefusals = {{K::MakeFolder, "failed refused 403"},
                                                  {K::Move, "failed refused 404"},
                                                  {K::Store, "failed refused 409"},
                                                  {K::Copy, "failed refused 404"},
                                                  {K::Read, "failed refused 404"}};
        if (offlineRefusals.contains(kind)) {
            cases.append({kind, E::Refused, {offlineRefusals.value(kind)}});
            cases.append({kind, E::OwnerGone, {}});
        }
    }
    int prompts = 0;
    const auto passwordCases = std::count_if(cases.begin(), cases.end(), [](const Case &c) {
        return c.ending == E::PasswordGiven || c.ending == E::PasswordDeclined;
    });
    if (passwordCases > 0) {
        UiTesting::WhenModalUp<PasswordWindow>([&, passwordCases](PasswordWindow *dialog) {
            ++prompts;
            if (fake.requiredCredential == kSecret) {
                QTest::keyClicks(dialog->PasswordField(), "secret");
                QTest::keyClick(dialog->PasswordField(), Qt::Key_Return);
            } else {
                QTest::keyClick(dialog->PasswordField(), Qt::Key_Escape);
            }
            return prompts < passwordCases;
        });
    }
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(KindLabel(c.kind)) + " / " + EndingLabel(c.ending));
        ASSERT_NO_FATAL_FAILURE(Arrange(c.kind, c.ending));
        ScriptedUi::Instance().messages.clear();
        const int promptsBefore = prompts;
        const int askedBefore = Controller() ? Asked(c.kind) : 0;
        EndingsHeard heard;
        auto page = std::make_unique<QObject>();
        QPointer<RequestReply> reply = EndingsReply(page.get(), c.kind, c.ending == E::WrongKind, heard);
        LogCapture log;
        Issue(c.kind, reply, c.ending == E::Refused || c.ending == E::OwnerGone);
        if (c.ending == E::OwnerGone)
            page.reset();
        EXPECT_TRUE(heard.events.isEmpty()) << "heard inside the call";
        ASSERT_TRUE(waitUntil([&] { return reply.isNull(); }, 15000)) << "never ended";
        ASSERT_TRUE(PostedCallsDone());
        ASSERT_TRUE(Idle());
        EXPECT_EQ(heard.events, c.heard);
        EXPECT_EQ(heard.ends, c.heard.isEmpty() ? 0 : 1);
        const auto *requests = window->findChild<EditorWindowRequests *>();
        ASSERT_TRUE(requests);
        EXPECT_FALSE(requests->ChangesPending()) << "the window still counts the request as under way";
        if (c.ending == E::OwnerGone) {
            bool logged = false;
            for (const LogCapture::Line &line : log.lines)
                logged = logged || (line.type == QtWarningMsg && line.text.startsWith(KindLabel(c.kind)) &&
                                    line.text.contains(" failed"));
            EXPECT_TRUE(logged) << "the failure nobody heard is logged";
        }
        const bool password = c.ending == E::PasswordGiven || c.ending == E::PasswordDeclined;
        EXPECT_EQ(prompts - promptsBefore, password ? 1 : 0);
        if (c.ending == E::PasswordGiven) {
            EXPECT_EQ(Asked(c.kind) - askedBefore, 2) << "refused, then sent again";
            EXPECT_EQ(Asked(c.kind, kSecret), 1) << "sent again with the password given";
        }
        if (c.ending == E::PasswordDeclined) {
            ASSERT_TRUE(waitUntil([] { return !ScriptedUi::Instance().messages.isEmpty(); }));
            EXPECT_EQ(ScriptedUi::Instance().messages.first().message,
                      "The device \"Rack\" asked for a password and none was given.");
        }
        if (password)
            SetUpIdentity(*device).httpAuthCache.clear();
    }
    EXPECT_EQ(EditorWindows().size(), 1) << "the window stayed open";
}

// A window that closes first while it holds a page's failure back, for the check of the show's folder
// or for the password it asks for: the reply still ends, once, as its request ended, and nothing is
// told over the window that has gone. Before, it was left open for ever.
using WindowClosesFirstTest = WindowRequestEndingsTest;

TEST_P(WindowClosesFirstTest, AFailureTheWindowHoldsEndsOnceWhenTheWindowClosesFirst)
{
    struct HeldCase {
        const char *what;
        QString path;
        std::function<void()> arrange;
        QString heard;
    };
    const QList<HeldCase> cases = {
        {"the check of the show's folder", "t/missing.macro", [] {}, "failed refused 404"},
        {"the password", "t/r.macro", [this] { fake.requiredCredential = kOther; }, "failed refused 401"},
    };
    for (const HeldCase &c : cases) {
        SCOPED_TRACE(c.what);
        if (!window)
            window = OpenWindow(device, "shows/Demo/");
        ASSERT_TRUE(window && Idle());
        ASSERT_NO_FATAL_FAILURE(Arrange(Kind::Read, Ending::Done));
        c.arrange();
        ScriptedUi::Instance().messages.clear();
        // The check lists the show's folder: its answer waits.
        FakeDevice::Held check = fake.Hold("/sdcard/shows/Demo/", "PROPFIND");
        const auto *requests = window->findChild<EditorWindowRequests *>();
        ASSERT_TRUE(requests);
        EndingsHeard heard;
        QObject page;
        QPointer<RequestReply> reply = EndingsReply(&page, Kind::Read, false, heard);
        window->RequestLoadFile(c.path, reply);
        ASSERT_TRUE(waitUntil([&] {
            return requests->CheckingShowFolder() || qobject_cast<PasswordWindow *>(QApplication::activeModalWidget());
        }, 15000)) << "the failure was never held";
        EXPECT_TRUE(heard.events.isEmpty());

        QPointer<EditorWindow> closing = window;
        window->CloseWindow();
        window = nullptr;
        ASSERT_TRUE(waitUntil([&] { return reply.isNull(); }, 15000)) << "left open when the window closed";
        EXPECT_EQ(heard.events, QStringList{c.heard});
        EXPECT_EQ(heard.ends, 1);
        ASSERT_TRUE(waitUntil([&] { return closing.isNull(); }));
        check.Release();
        ASSERT_TRUE(PostedCallsDone());
        EXPECT_TRUE(ScriptedUi::Instance().messages.isEmpty()) << ScriptedUi::Instance().LastMessage().toStdString();
        fake.requiredCredential.clear();
    }
}

// A renumber a device refuses partway for want of a password (set on it while the renumber went): once
// the user gives it, only the request refused goes again, with the guard it carried, never the
// renumber from its start, and the renumber ends once, stored.
using RenumberAfterPasswordTest = WindowRequestEndingsTest;

TEST_P(RenumberAfterPasswordTest, OnlyTheRequestRefusedGoesAgainWithItsGuard)
{
    struct Case {
        const char *what;
        bool cue;
        // The request after whose arrival the device asks for the password.
        QByteArray passwordAfter;
        QStringList wire;
    };
    const QList<Case> renumbers = {
        {"a whole record, its store refused", false, "GET",
         {"GET t/5.macro", "PUT t/5.macro If-None-Match: *", "PUT t/5.macro If-None-Match: * with the password",
          "DELETE t/3.macro with the password"}},
        {"a whole record, its old file's delete refused", false, "PUT",
         {"GET t/5.macro", "PUT t/5.macro If-None-Match: *", "DELETE t/3.macro", "DELETE t/3.macro with the password"}},
        {"a cue, its range refused after the move", true, "MOVE",
         {"GET t/0.05.cue", "MOVE t/0.03.cue Overwrite: F", "PUT t/0.05.cue Content-Range: bytes 0-24575/*",
          "PUT t/0.05.cue Content-Range: bytes 0-24575/* with the password"}},
    };
    int prompts = 0;
    UiTesting::WhenModalUp<PasswordWindow>([&](PasswordWindow *dialog) {
        ++prompts;
        QTest::keyClicks(dialog->PasswordField(), "secret");
        QTest::keyClick(dialog->PasswordField(), Qt::Key_Return);
        return prompts < int(renumbers.size());
    });
    const QByteArray prefix = "/sdcard/shows/Demo/";
    for (const Case &c : renumbers) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(Arrange(Kind::Store, Ending::Done));
        std::shared_ptr<Resource> record;
        if (c.cue) {
            auto cue = std::make_shared<CueResource>(3);
            cue->name = "Mine";
            record = cue;
        } else {
            auto macro = std::make_shared<MacroResource>();
            macro->resID = 3;
            macro->name = "Mine";
            record = macro;
        }
        record->directory = "t/";
        record->valid = true;
        const QString oldFile = show + record->Path();
        QFile old(oldFile);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly) && old.write(QByteArray(4096, 'o')) == 4096);
        old.close();
        record->newResID = 5;
        const qsizetype mark = fake.requests.size();
        auto armed = std::make_shared<QMetaObject::Connection>();
        // The device's own polls are GETs too: only the renumber's requests count.
        *armed = QObject::connect(&fake, &FakeDevice::RequestReceived, window, [this, armed, c, prefix] {
            if (fake.requests.last().method != c.passwordAfter || !fake.requests.last().target.startsWith(prefix))
                return;
            QObject::disconnect(*armed);
            fake.requiredCredential = kSecret;
        });
        QObject page;
        QStringList heard;
        const int promptsBefore = prompts;
        QPointer<RequestReply> reply = RequestReply::ForChange(&page, "the renumber", DeviceCodes::Ack::Stored);
        reply->acknowledged = [&heard](const QString &path) { heard << "stored " + path; };
        reply->failed = [&heard](const RequestOutcome &outcome, const QString &path) {
            heard << "failed " + path + ' ' + DescribeOutcome(outcome);
        };
        const QString newPath = c.cue ? "t/0.05.cue" : "t/5.macro";
        ShowWrite::StoreResource(record).OnTaken(ShowWrite::Taken::Refuse).Send(window, reply);
        ASSERT_TRUE(waitUntil([&] { return reply.isNull() && !heard.isEmpty(); }, 15000)) << "never ended";
        ASSERT_TRUE(Idle());
        EXPECT_EQ(heard, QStringList{"stored " + newPath});
        EXPECT_EQ(prompts - promptsBefore, 1);
        QStringList wire;
        for (qsizetype i = mark; i < fake.requests.size(); ++i) {
            const FakeDevice::Request &request = fake.requests[i];
            if (!request.target.startsWith(prefix + "t/"))
                continue;
            QString line = QString::fromLatin1(request.method + ' ' + request.target.mid(prefix.size()));
            for (const QByteArray name : {"if-none-match", "overwrite", "content-range"})
                if (request.headers.contains(name))
                    line += ' ' + QString::fromLatin1(name == "if-none-match" ? "If-None-Match"
                                                      : name == "overwrite"   ? "Overwrite"
                                                                              : "Content-Range") +
                            ": " + QString::fromLatin1(request.headers.value(name));
            if (request.headers.value("authorization") == "Basic " + kSecret)
                line += " with the password";
            wire << line;
        }
        EXPECT_EQ(wire, c.wire);
        EXPECT_FALSE(QFile::exists(oldFile));
        EXPECT_TRUE(QFile::exists(show + newPath));
        EXPECT_EQ(record->resID, 5);
        EXPECT_EQ(record->newResID, -1);
        fake.requiredCredential.clear();
        SetUpIdentity(*device).httpAuthCache.clear();
    }
}

INSTANTIATE_TEST_SUITE_P(Controller, RenumberAfterPasswordTest, testing::Values(Side::Controller),
                         [](const testing::TestParamInfo<Side> &) { return std::string("Controller"); });

INSTANTIATE_TEST_SUITE_P(Controller, WindowClosesFirstTest, testing::Values(Side::Controller),
                         [](const testing::TestParamInfo<Side> &) { return std::string("Controller"); });

INSTANTIATE_TEST_SUITE_P(Sides, WindowRequestEndingsTest, testing::Values(Side::Controller, Side::Offline),
                         [](const testing::TestParamInfo<Side> &info) {
                             return info.param == Side::Controller ? "Controller" : "OfflineFolder";
                         });

} // namespace
