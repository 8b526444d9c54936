// A device that answers a live view's poll with an error page or an empty page: every polled view shows
// no data or its error, never the page's text as data; it asks again, and shows data once the device
// answers again.
#include <QLabel>
#include <functional>

#include "IdentitySetup.h"
#include "LiveTesting.h"
#include "WaitUntil.h"
#include "base/Bytes.h"
#include "controls/LCDView.h"
#include "controls/SuperTextArea.h"
#include "core/PreferencesModule.h"
#include "device/DeviceCodes.h"
#include "device/TransportCodes.h"
#include "live/CPUInfoViewPanel.h"
#include "live/ClockViewPanel.h"
#include "live/LogViewPanel.h"
#include "live/QVPlaybackView.h"
#include "live/QVZonesView.h"
#include "live/StageView.h"
#include "live/StatusViewPanel.h"
#include "live/TimecodeViewPanel.h"
#include "live/VariableViewPanel.h"
#include "platform/ListBox.h"
#include "platform/ProgressWheel.h"

namespace {

using LiveReplies::CpuRecord;
using LiveReplies::StatusRecord;

// A time status record whose clock reads 3:07:09 PM, every other field zero.
QByteArray TimeStatus()
{
    platform::ByteWriter w;
    w.Bytes("QV");
    w.UInt16(1);
    w.UInt32(15 * 3600 + 7 * 60 + 9);
    // Signature, version and time take 8 bytes, and zeros fill the rest of the 76. The time is
    // 54429 seconds after midnight.
    w.Zeros(76 - 8);
    return w.Take();
}

// A timecode record that reads 01:56:34:12.
QByteArray Smpte()
{
    platform::ByteWriter w;
    w.Bytes("QV");
    w.UInt16(1);
    // The smallest unit comes first: frames 12, seconds 34, minutes 56, hours 1. The display shows
    // them in the opposite order.
    for (uint8_t b : {12, 34, 56, 1})
        w.UInt8(b);
    w.Zeros(8);
    return w.Take();
}

// The text expected after a failure with code: patterns with %1 take the code.
QString AfterFailure(const QString &pattern, qint64 code)
{
    // QString::arg logs a warning for a text without a place marker, so plain texts are returned
    // untouched. With 404, "HTTP: %1" becomes "HTTP: 404", while "Main, stale" stays as it is.
    return pattern.contains(QLatin1String("%1")) ? pattern.arg(code) : pattern;
}

// Joined to a view's text, so that one comparison covers both its data and the state of its
// poller.
QString StaleMark(LivePoller &poller)
{
    return poller.IsStale() ? QStringLiteral(", stale") : QString();
}

// One polled view: its poll, a good answer, what it shows of its data, and what it must show after an
// error page (%1 the status) and after an empty page.
struct PolledView {
    const char *name;
    QByteArray target;
    // Hands the view the outcome of its poll.
    std::function<void(QWidget *, const RequestOutcome &)> take;
    QByteArray good;
    // Makes the view as a child of host. device may be null when the test hands over the outcomes
    // itself.
    std::function<QWidget *(QWidget *host, Brevant *device)> make;
    // Starts the polling. It is kept apart from make so that a view can also be made and fed by
    // hand.
    std::function<void(QWidget *)> start;
    std::function<QString(QWidget *)> shows;
    QString goodShows;
    // Equal to goodShows where a failure leaves the last data standing with no mark in the text,
    // as with the variables.
    QString failedShows;
    QString emptyShows;
    // Views with a load wheel: whether it spins, what a request does to it, and whether it still
    // spins after an empty page.
    std::function<bool(QWidget *)> waiting = nullptr;
    std::function<void(QWidget *)> asking = nullptr;
    // True for a view that cannot take an empty page as an answer and so goes on waiting, as the
    // CPU view does.
    bool waitsAfterEmpty = false;
};

// The cast is unchecked: w has to be of the type that make of the same PolledView created.
template <typename View> View *As(QWidget *w)
{
    return static_cast<View *>(w);
}

// Hides the view's type: the closure keeps the member pointer and calls it on the widget after the
// cast, so views of different classes fit into one list of PolledView.
template <typename View> std::function<void(QWidget *, const RequestOutcome &)> Taking(void (View::*take)(const RequestOutcome &))
{
    return [take](QWidget *w, const RequestOutcome &outcome) { (As<View>(w)->*take)(outcome); };
}

QString StageShows(QWidget *w)
{
    const StageView *v = As<StageView>(w);
    if (!v->mData)
        return QStringLiteral("no data");
    // The text shows the first half of mData in hex: 10 20 05 06 gives n = 2 and "1020". A view
    // with no mData and one whose mData is empty get different texts, because the stage sources
    // differ in how they take an empty page.
    const qsizetype n = v->mData->size() / 2;
    if (n == 0)
        return QStringLiteral("no channels");
    return QStringLiteral("levels %1 of %2").arg(QString::fromLatin1(v->mData->left(n).toHex())).arg(v->mDataSource)
        + StaleMark(As<StageView>(w)->Poller());
}

PolledView Stage(const char *name, qint64 source, const QByteArray &target, const QByteArray &good,
                 const QString &emptyShows)
{
    // source goes into both closures, as viewSource when the view is made and beside the outcome
    // when one is handed over, so the two agree.
    return {name, target,
            [source](QWidget *w, const RequestOutcome &outcome) { As<StageView>(w)->TakeLevels(outcome, source); }, good,
            [source](QWidget *host, Brevant *device) {
                auto *v = new StageView(host);
                v->device = device;
                v->viewSource = source;
                return v;
            },
            [](QWidget *w) { As<StageView>(w)->Visible(true); }, StageShows,
            QStringLiteral("levels 1020 of %1").arg(source), QStringLiteral("levels 1020 of %1, stale").arg(source),
            emptyShows};
}

// Panels that poll while active.
template <typename Panel> QWidget *MakePanel(QWidget *host, Brevant *device)
{
    // Embedded as the hosts embed them: the panel opens, hidden, as it joins its parent.
    auto *panel = new Panel;
    panel->setParent(host);
    panel->SetDevice(device);
    panel->Visible(true);
    return panel;
}
template <typename Panel> void Activate(QWidget *w)
{
    // For panels the polling starts here, whereas the stage, playback and zone views start with
    // Visible(true).
    As<Panel>(w)->ActivatePanel();
}

QList<PolledView> Views()
{
    // The stage input replies with two bytes, not four, yet is expected to show 1020 too; as
    // StageShows reads half of mData, the view has to hold four bytes for it. The variables'
    // length is given because their text has zero bytes inside and would otherwise end after lamp.
    // An empty page is an empty list for the variables and an empty text for the log, an error for
    // the clock and the timecode, and no reason for playbacks, zones or CPU to drop what they
    // show.
    return {
        Stage("stage output", 255, "/get.cgi?req=po", QByteArray("\x10\x20\x05\x06", 4), "no channels"),
        Stage("stage input", 0, "/get.cgi?req=in", QByteArray("\x10\x20", 2), "no data"),
        Stage("stage playback", 3, "/get.cgi?req=p3", QByteArray("\x10\x20\x01\x01", 4), "no channels"),
        {"playbacks", "/get.cgi?req=fed", Taking(&QVPlaybackView::TakeFadeEngine), [] {
             // Built in a lambda that is called on the spot, since the entry needs an expression
             // and the playback needs a field set first.
             LiveReplies::Playback p;
             p.stackName = "Main";
             return LiveReplies::FadeEngine({p});
         }(),
         [](QWidget *host, Brevant *device) {
             auto *v = new QVPlaybackView(host);
             v->device = device;
             return v;
         },
         [](QWidget *w) { As<QVPlaybackView>(w)->Visible(true); },
         [](QWidget *w) {
             auto *v = As<QVPlaybackView>(w);
             QStringList stacks;
             for (const QVPlaybackView::EPIData &p : v->mPlaybackData)
                 stacks << p.stackName;
             return stacks.join(u'|') + StaleMark(v->Poller());
         },
         "Main", "Main, stale", "Main, stale"},
        {"zones", "/get.cgi?req=zones", Taking(&QVZonesView::TakeZones), LiveReplies::Zones({LiveReplies::Zone{"Stage"}}),
         [](QWidget *host, Brevant *device) {
             auto *v = new QVZonesView(host);
             v->device = device;
             return v;
         },
         [](QWidget *w) { As<QVZonesView>(w)->Visible(true); },
         [](QWidget *w) {
             auto *v = As<QVZonesView>(w);
             QStringList names;
             for (const QVZonesView::ZoneRecord &z : v->mZoneData)
                 names << QString::fromLatin1(z.name);
             return names.join(u'|') + StaleMark(v->Poller());
         },
         "Stage", "Stage, stale", "Stage, stale"},
        {"system clock", "/get.cgi?req=ts", Taking(&ClockViewPanel::TakeTimeStatus), TimeStatus(), MakePanel<ClockViewPanel>,
         Activate<ClockViewPanel>, [](QWidget *w) { return As<ClockViewPanel>(w)->TimeField->text(); },
         "3:07:09 PM", "An HTTP Error %1 Has Occurred", "An Unknown Error Occurred"},
        {"timecode", "/get.cgi?req=smpte", Taking(&TimecodeViewPanel::TakeSMPTEInfo), Smpte(), MakePanel<TimecodeViewPanel>,
         Activate<TimecodeViewPanel>, [](QWidget *w) { return As<TimecodeViewPanel>(w)->TimecodeDisplay->text(); },
         "01:56:34:12", "HTTP: %1", "   Error   "},
        {"variables", "/get.cgi?req=var&id=*", Taking(&VariableViewPanel::TakeVariables), QByteArray("lamp\0on\0\0", 9), MakePanel<VariableViewPanel>,
         Activate<VariableViewPanel>,
         [](QWidget *w) {
             platform::ListBox *table = As<VariableViewPanel>(w)->VariableTable;
             QStringList rows;
             for (int r = 0; r < table->ListCount(); ++r)
                 rows << table->Cell(r, 0) + "=" + table->Cell(r, 1);
             return rows.join(u'|');
         },
         "lamp=on", "lamp=on", "",
         [](QWidget *w) { return !As<VariableViewPanel>(w)->LoadIndicator->isHidden(); },
         [](QWidget *w) { As<VariableViewPanel>(w)->LoadIndicator->show(); }, false},
        {"CPU", "/get.cgi?req=cpu", Taking(&CPUInfoViewPanel::TakeCPUInfo), CpuRecord(), MakePanel<CPUInfoViewPanel>,
         Activate<CPUInfoViewPanel>, [](QWidget *w) { return As<CPUInfoViewPanel>(w)->UptimeLabel->text(); },
         "1 hours, 0 minutes", "1 hours, 0 minutes", "1 hours, 0 minutes",
         [](QWidget *w) { return !As<CPUInfoViewPanel>(w)->LoadIndicator->isHidden(); },
         [](QWidget *w) { As<CPUInfoViewPanel>(w)->LoadIndicator->show(); }, true},
        {"system log", "/get.cgi?req=log", Taking(&LogViewPanel::TakeLog), "Power on\n", MakePanel<LogViewPanel>,
         Activate<LogViewPanel>, [](QWidget *w) { return As<LogViewPanel>(w)->LogField->Text(); }, "Power on\n",
         "Power on\n", "", [](QWidget *w) { return !As<LogViewPanel>(w)->LoadIndicator->isHidden(); },
         [](QWidget *w) { As<LogViewPanel>(w)->LoadIndicator->show(); }, false},
    };
}

// What a device's web server sends for a request it does not know, and for one that failed.
FakeDevice::Reply NotFoundPage(const QByteArray &target)
{
    // Takes what follows "req=", which is four characters long: "/get.cgi?req=po" gives "Unknown
    // request po". The target has to contain it.
    return FakeDevice::Reply("Unknown request " + target.mid(target.indexOf("req=") + 4), 404);
}
const FakeDevice::Reply kServerErrorPage("<html><body><h1>500 Internal Server Error</h1></body></html>", 500);

class LiveErrorRepliesTest : public LiveTest {
protected:
    void SetUp() override
    {
        LiveTest::SetUp();
        // Short periods all round: a retry follows soon after each failure.
        const LivePollPeriods quick{1, 5, 10};
        LivePollPeriods::Defaults() = quick;
        for (LivePollPeriods *p : PanelPeriods()) {
            // Saved in the order of PanelPeriods(), by which TearDown puts them back, so index i
            // has to mean the same panel both times.
            mSaved.append(*p);
            *p = quick;
        }
        PreferencesModule::Preferences = std::make_unique<PreferencesModule::Prefs>(QStringLiteral("Error Pages"));
        host = std::make_unique<QWidget>();
        host->resize(700, 500);
        host->show();
    }
    void TearDown() override
    {
        // Views still under the host go with it, before the preferences and the device they may
        // use.
        host.reset();
        PreferencesModule::Preferences.reset();
        const QList<LivePollPeriods *> periods = PanelPeriods();
        for (qsizetype i = 0; i < periods.size(); ++i)
            *periods[i] = mSaved[i];
        LiveTest::TearDown();
    }
    // A panel class added to Views() needs its periods listed here too, or it keeps its own pace
    // in these tests.
    static QList<LivePollPeriods *> PanelPeriods()
    {
        return {&ClockViewPanel::PollPeriods(), &TimecodeViewPanel::PollPeriods(), &VariableViewPanel::PollPeriods(),
                &CPUInfoViewPanel::PollPeriods(), &LogViewPanel::PollPeriods()};
    }
    static void Deliver(const PolledView &kind, QWidget *view, const QByteArray &text, qint64 code)
    {
        // A real request shows the wheel before its answer comes. Doing the same here lets the
        // test see whether the outcome hides it; otherwise a wheel that was hidden all along would
        // pass.
        if (kind.asking)
            kind.asking(view);
        kind.take(view, LiveOutcome(text, code));
    }
    // Scripts reply and waits until the view has handled one answer to it and asked again.
    void AnswerWith(const PolledView &kind, const FakeDevice::Reply &reply)
    {
        fake.Script(kind.target, reply);
        const int before = CountOf(kind.target);
        // With 5 requests counted so far, the wait ends at 7: the sixth meets the new script, and
        // the seventh shows that the view went on after it. A failed ASSERT_TRUE leaves just this
        // function, so the caller's checks still run.
        ASSERT_TRUE(waitUntil([&] { return CountOf(kind.target) >= before + 2; }))
            << "the view asks again after " << reply.status;
    }

    std::unique_ptr<QWidget> host;

private:
    QList<LivePollPeriods> mSaved;
};

TEST_F(LiveErrorRepliesTest, EachViewShowsAnErrorPageAndAnEmptyPageAsWhatTheyAreNeverAsData)
{
    for (const PolledView &kind : Views()) {
        SCOPED_TRACE(kind.name);
        // No device: nothing but what the test hands it reaches the view.
        QWidget *view = kind.make(host.get(), nullptr);
        const QByteArray notFound = NotFoundPage(kind.target).body;
        struct Step {
            QByteArray text;
            qint64 code;
            QString shows;
            bool waits;
        };
        // Code 0 means that a reply arrived, so no text with 0 is an empty page, while no text
        // with 110 is a failure. Good replies in between give the next step data to keep or
        // replace, and 500 followed straight by 110 tries two failures in a row. For the timecode
        // the texts run 01:56:34:12, HTTP: 404, 01:56:34:12, HTTP: 500, HTTP: 110, 01:56:34:12,
        // Error, 01:56:34:12.
        const Step steps[] = {
            {kind.good, 0, kind.goodShows, false},
            {notFound, 404, AfterFailure(kind.failedShows, 404), true},
            {kind.good, 0, kind.goodShows, false},
            {kServerErrorPage.body, 500, AfterFailure(kind.failedShows, 500), true},
            {{}, 110, AfterFailure(kind.failedShows, 110), true},
            {kind.good, 0, kind.goodShows, false},
            {{}, 0, kind.emptyShows, kind.waitsAfterEmpty},
            {kind.good, 0, kind.goodShows, false},
        };
        for (const Step &step : steps) {
            SCOPED_TRACE(step.code);
            Deliver(kind, view, step.text, step.code);
            EXPECT_EQ(kind.shows(view), step.shows);
            // Views without a wheel have an empty function here, and calling that would throw.
            if (kind.waiting) {
                EXPECT_EQ(kind.waiting(view), step.waits);
            }
        }
        delete view;
    }
}

TEST_F(LiveErrorRepliesTest, EachViewKeepsAskingThroughErrorAndEmptyPagesAndRecovers)
{
    for (const PolledView &kind : Views()) {
        SCOPED_TRACE(kind.name);
        // Scripted before start, so that even the first poll gets the good answer.
        fake.Script(kind.target, kind.good);
        QWidget *view = kind.make(host.get(), device.get());
        kind.start(view);
        ASSERT_TRUE(waitUntil([&] { return kind.shows(view) == kind.goodShows; })) << kind.shows(view).toStdString();

        // The last three end without a whole answer, so the text carries the transport's code and
        // not an HTTP status. They use the good reply's own bytes to show that a body cut off is
        // not taken for data.
        const struct {
            const char *what;
            FakeDevice::Reply reply;
            QString shows;
            bool waits;
        } failures[] = {
            {"not found", NotFoundPage(kind.target), AfterFailure(kind.failedShows, 404), true},
            {"server error", kServerErrorPage, AfterFailure(kind.failedShows, 500), true},
            {"empty page", FakeDevice::Reply(QByteArray()), kind.emptyShows, kind.waitsAfterEmpty},
            {"no answer", FakeDevice::Reply::Silent(), AfterFailure(kind.failedShows, TransportCodes::TimedOut), true},
            {"body cut", FakeDevice::Reply::HalfBody(kind.good),
             AfterFailure(kind.failedShows, TransportCodes::LostConnection), true},
            {"body shorter than its stated length", FakeDevice::Reply::ChunkedShort(kind.good),
             AfterFailure(kind.failedShows, TransportCodes::LostConnection), true},
        };
        for (const auto &failure : failures) {
            SCOPED_TRACE(failure.what);
            // Short, so that an unanswered poll ends soon; it ends the same if before the device has it.
            device->SetHTTPTimeout(failure.reply.mode == FakeDevice::Reply::Mode::Never ? 300 : 2000);
            AnswerWith(kind, failure.reply);
            device->SetHTTPTimeout(2000);
            EXPECT_EQ(kind.shows(view), failure.shows);
            // A request shows the wheel and only a good answer hides it again.
            if (kind.waiting && failure.waits) {
                // With waits false nothing is checked: AnswerWith returns after a further request,
                // which may have shown the wheel again.
                EXPECT_TRUE(kind.waiting(view));
            }
            fake.Script(kind.target, kind.good);
            EXPECT_TRUE(waitUntil([&] { return kind.shows(view) == kind.goodShows; }))
                << "shows " << kind.shows(view).toStdString() << " once the device answers again";
        }
        delete view;
        // A poll may still be out when its view is deleted. The next round starts once the fake
        // device has none in flight for this target.
        ASSERT_TRUE(waitUntil([&] { return fake.inFlight.value(kind.target) == 0; }));
    }
}

TEST_F(LiveErrorRepliesTest, StageLevelsThatSpellAServerErrorAreStillLevels)
{
    StageView view;
    // The bytes begin like the text of a status line, but the outcome is an answer, so they count
    // as data. Sent twice they make 24 bytes, two halves of 12.
    const QByteArray levels = "500 Internal";
    view.TakeLevels(RequestOutcome::Answer(levels + levels), 255);
    ASSERT_TRUE(view.mData);
    EXPECT_EQ(*view.mData, levels + levels);
    EXPECT_FALSE(view.Poller().IsStale());
}

// The front panel and the command line's context come from the device's own polls.

QByteArray ContextV2(uint8_t playback)
{
    // 40 bytes, with the version first and the playback second; the rest is zero.
    QByteArray v2(40, '\0');
    v2[0] = 2;
    v2[1] = char(playback);
    return v2;
}

TEST_F(LiveErrorRepliesTest, FrontPanelAndCommandContextKeepTheirLastRecordThroughErrorPages)
{
    auto *panel = new StatusViewPanel(host.get());
    panel->SetDevice(device.get());
    panel->ActivatePanel();
    // Replies go in at the point where the device takes those of its own polls. The last argument
    // is the error code, 0 for none.
    device->HTTP_ReceiveResponse(StatusRecord("Ready"), DeviceCodes::Request::SystemStatus, QVariant(), 0);
    device->HTTP_ReceiveResponse(ContextV2(6), DeviceCodes::Request::CommandContext, QVariant(), 0);
    ASSERT_EQ(panel->LCDDisplay->text(), "Ready");
    ASSERT_EQ(device->CommandContext().playback, 6);

    for (const qint64 code : {404, 500}) {
        SCOPED_TRACE(code);
        device->HTTP_ReceiveResponse("Unknown request ss", DeviceCodes::Request::SystemStatus, QVariant(), code);
        device->HTTP_ReceiveResponse("Unknown request ecc", DeviceCodes::Request::CommandContext, QVariant(), code);
        EXPECT_EQ(panel->LCDDisplay->text(), "Ready");
        EXPECT_EQ(device->CommandContext().playback, 6);
        EXPECT_EQ(device->RefreshPeriod(), 3000) << "failures slow the polls down";
        EXPECT_FALSE(device->localNetworkError()) << "the device answered";
    }

    // Empty pages: no status record to show, and no context.
    device->HTTP_ReceiveResponse({}, DeviceCodes::Request::SystemStatus, QVariant(), 0);
    EXPECT_EQ(panel->LCDDisplay->text(), "Ready");
    // An empty page still counts as an answer, so the period drops from 3000 back to 1000 although
    // the display has nothing new to show.
    EXPECT_EQ(device->RefreshPeriod(), 1000);
    device->HTTP_ReceiveResponse({}, DeviceCodes::Request::CommandContext, QVariant(), 0);
    // Unlike the status, an empty context replaces the old one: playback 6 gives way to a default
    // CmdContext.
    EXPECT_EQ(device->CommandContext(), Brevant::CmdContext());

    device->HTTP_ReceiveResponse(StatusRecord("Go"), DeviceCodes::Request::SystemStatus, QVariant(), 0);
    device->HTTP_ReceiveResponse(ContextV2(2), DeviceCodes::Request::CommandContext, QVariant(), 0);
    EXPECT_EQ(panel->LCDDisplay->text(), "Go");
    EXPECT_EQ(device->CommandContext().playback, 2);
    panel->DeactivatePanel();
}

TEST_F(LiveErrorRepliesTest, TheDevicesOwnPollsGoOnThroughErrorAndEmptyPages)
{
    auto *panel = new StatusViewPanel(host.get());
    panel->SetDevice(device.get());
    panel->ActivatePanel();
    // Both replies are scripted before the model is set, since that starts the polls, and the wait
    // below needs both records.
    fake.Script("/get.cgi?req=ss", StatusRecord("Ready"));
    fake.Script("/get.cgi?req=ecc", ContextV2(6));
    SetUpIdentity(device).model = 100; // polled from now on
    device->RefreshContextAfterDelay(100);
    ASSERT_TRUE(waitUntil([&] { return panel->LCDDisplay->text() == "Ready" && device->CommandContext().playback == 6; }));

    // The empty status page is paired with a good context, because an empty context would reset
    // the playback and the check for 6 below would fail.
    const FakeDevice::Reply pages[][2] = {
        {FakeDevice::Reply("Unknown request ss", 404), FakeDevice::Reply("Unknown request ecc", 404)},
        {FakeDevice::Reply(QByteArray()), FakeDevice::Reply(ContextV2(6))},
    };
    for (const auto &[status, context] : pages) {
        SCOPED_TRACE(status.status);
        fake.Script("/get.cgi?req=ss", status);
        fake.Script("/get.cgi?req=ecc", context);
        // Two more polls at three seconds apart take about six, hence the limit of 15000 ms. The
        // second one shows that the device went on after the first.
        const int before = CountOf("/get.cgi?req=ss");
        // After a failure the next poll comes three seconds later, as it does on a device.
        ASSERT_TRUE(waitUntil([&] { return CountOf("/get.cgi?req=ss") >= before + 2; }, 15000));
        EXPECT_EQ(panel->LCDDisplay->text(), "Ready");
        EXPECT_EQ(device->CommandContext().playback, 6);
    }
    fake.Script("/get.cgi?req=ss", StatusRecord("Go"));
    EXPECT_TRUE(waitUntil([&] { return panel->LCDDisplay->text() == "Go"; }, 15000));
    panel->DeactivatePanel();
}

} // namespace
