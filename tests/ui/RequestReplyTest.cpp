#include <QApplication>
#include <QPointer>
#include <gtest/gtest.h>

#include "FakeDevice.h"
#include "IdentitySetup.h"
#include "LogCapture.h"
#include "ScriptedUi.h"
#include "WaitUntil.h"
#include "device/Brevant.h"
#include "device/DeviceCodes.h"
#include "panels/RequestReply.h"

// Each request's own listener: its answer reaches the handlers of that request and no other, whatever
// order the answers come in, and nobody once the object that asked has gone.

namespace {

// What reached which handler, in order.
struct Heard {
    QStringList events;
};

RequestReply *Observed(QObject *owner, const QString &name, Heard &heard)
{
    auto *reply = RequestReply::For(owner, name);
    reply->answered = [&heard, name](const RequestOutcome &outcome) {
        heard.events << name + " answered " + QString::fromUtf8(outcome.page()) + " " + QString::number(outcome.legacyCode());
    };
    reply->acknowledged = [&heard, name](const QString &path, qint64 ackType) {
        heard.events << name + " acknowledged " + path + " " + QString::number(ackType);
    };
    reply->entryListed = [&heard, name](const QString &path, const QDateTime &, qint64, bool) {
        heard.events << name + " listed " + path;
    };
    reply->listingEnded = [&heard, name] { heard.events << name + " ended"; };
    reply->objectArrived = [&heard, name](const QVariant &data) {
        heard.events << name + " object " + QString::fromUtf8(data.toByteArray());
    };
    reply->failed = [&heard, name](qint64 code, const QString &path) {
        heard.events << name + " failed " + QString::number(code) + " " + path;
    };
    return reply;
}

void DeleteLaterNow()
{
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class RequestReplyTest : public testing::Test {
protected:
    void SetUp() override
    {
        ScriptedUi::Instance().Reset();
        ASSERT_TRUE(fake.Start());
        DeviceIdentity &identity = SetUpIdentity(controller);
        identity.ipAddress = fake.Address();
        identity.isRemote = true;
        identity.model = -1;
    }
    void TearDown() override { DeleteLaterNow(); }

    bool Idle() const { return controller.BusyWebDAVSockets() == 0 && controller.BusyHTTPSockets() == 0; }

    FakeDevice fake;
    Brevant controller;
    QObject page;
    Heard heard;
};

TEST_F(RequestReplyTest, TwoRequestsOfOnePageAnsweredInTheOppositeOrderEachReachTheirOwnHandler)
{
    fake.Script("/sdcard/shows/Demo/a.macro", QByteArray("alpha"));
    fake.Script("/sdcard/shows/Demo/b.macro", FakeDevice::Reply("", 204));
    FakeDevice::Held read = fake.Hold("/sdcard/shows/Demo/a.macro");
    FakeDevice::Held deletion = fake.Hold("/sdcard/shows/Demo/b.macro");
    QPointer<RequestReply> load = Observed(&page, "load", heard);
    QPointer<RequestReply> remove = Observed(&page, "delete", heard);
    controller.RequestLoadFile("shows/Demo/", "a.macro", load, QVariant());
    controller.RequestDeletePath("shows/Demo/", "b.macro", remove, QVariant());
    ASSERT_TRUE(waitUntil([&] { return read.Waiting() == 1 && deletion.Waiting() == 1; }));

    deletion.Release();
    ASSERT_TRUE(waitUntil([&] { return heard.events.size() == 1; }));
    EXPECT_EQ(heard.events.first(), "delete acknowledged b.macro " + QString::number(DeviceCodes::Ack::Deleted));
    read.Release();
    ASSERT_TRUE(waitUntil([&] { return heard.events.size() == 2 && Idle(); }));
    EXPECT_EQ(heard.events.last(), "load object alpha");
    DeleteLaterNow();
    EXPECT_TRUE(load.isNull() && remove.isNull()) << "each goes once its request has ended";
}

TEST_F(RequestReplyTest, AListingReachesItsHandlersToItsEndAndAFailureOnlyItsOwn)
{
    fake.Script("/sdcard/shows/Demo/gone.macro", FakeDevice::Reply("Forbidden", 403));
    QPointer<RequestReply> load = Observed(&page, "load", heard);
    controller.RequestLoadFile("shows/Demo/", "gone.macro", load, QVariant());
    ASSERT_TRUE(waitUntil([&] { return !heard.events.isEmpty() && Idle(); }));
    ASSERT_EQ(heard.events.size(), 1);
    EXPECT_TRUE(heard.events.first().startsWith("load failed 403")) << heard.events.first().toStdString();

    // Entries, then the end: the request ends with the end, and what comes after reaches nobody.
    heard.events.clear();
    QPointer<RequestReply> listing = Observed(&page, "listing", heard);
    listing->FILE_ReceiveDirectoryItem("macros/1.macro", QDateTime(), 10, false, QVariant());
    listing->FILE_ReceiveDirectoryItem("macros/2.macro", QDateTime(), 10, false, QVariant());
    listing->FILE_ReceiveDirectoryItem(QString(), QDateTime(), 0, false, QVariant());
    listing->FILE_ReceiveError(500, "macros/", QVariant());
    EXPECT_EQ(heard.events, QStringList({"listing listed macros/1.macro", "listing listed macros/2.macro",
                                         "listing ended"}));
    DeleteLaterNow();
    EXPECT_TRUE(listing.isNull());
}

TEST_F(RequestReplyTest, AnAnswerAfterThePageClosedReachesNobodyAndAFailureIsLogged)
{
    const struct {
        const char *name;
        FakeDevice::Reply reply;
        bool logged;
    } cases[] = {
        {"taken", FakeDevice::Reply("OK"), false},
        {"refused", FakeDevice::Reply("Server error", 500), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        heard.events.clear();
        fake.Script("/exe.cgi", c.reply);
        FakeDevice::Held held = fake.Hold("/exe.cgi");
        auto *closing = new QObject;
        QPointer<RequestReply> command = Observed(closing, "command", heard);
        controller.SendKelscript("LOAD ZONES", command, QVariant(), -1);
        ASSERT_TRUE(waitUntil([&] { return held.Waiting() == 1; }));
        delete closing;
        LogCapture log;
        held.Release();
        ASSERT_TRUE(waitUntil([&] { return Idle() && command.isNull(); }));
        EXPECT_TRUE(heard.events.isEmpty()) << heard.events.join(", ").toStdString();
        EXPECT_EQ(ScriptedUi::Instance().CountOf("message"), 0);
        bool failureLogged = false;
        for (const LogCapture::Line &line : log.lines)
            failureLogged = failureLogged || (line.type == QtWarningMsg && line.text.contains("command failed"));
        EXPECT_EQ(failureLogged, c.logged);
    }
}

TEST_F(RequestReplyTest, ARequestNothingCarriesEndsOnceAfterTheCall)
{
    // A file request with no window to carry it: its failure handler hears it from the event loop,
    // with the path asked for.
    QPointer<RequestReply> load = Observed(&page, "load", heard);
    load->NotSent("a.macro");
    EXPECT_TRUE(heard.events.isEmpty()) << "told inside the call";
    ASSERT_TRUE(waitUntil([&] { return !heard.events.isEmpty(); }));
    EXPECT_EQ(heard.events, QStringList({"load failed " + QString::number(DeviceCodes::DeviceGone) + " a.macro"}));
    DeleteLaterNow();
    EXPECT_TRUE(load.isNull());
}

} // namespace
