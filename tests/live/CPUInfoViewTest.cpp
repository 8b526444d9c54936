/*
 * Feeds the CPU view with made-up records and reads the results back from its labels, bars and
 * lamps. CpuReply turns its fields into the bytes of a record, and Reply gives them straight to
 * TakeCPUInfo, so tests that use it can check right after the call. The polling test scripts the
 * fake device instead and waits for requests to be counted. Poll periods are shared by the panel
 * class, so the fixture shortens them for a test and puts them back.
 */
#include <QApplication>
#include <QLabel>
#include <cmath>

#include "LiveTesting.h"
#include "Pixels.h"
#include "WaitUntil.h"
#include "base/Bytes.h"
#include "controls/BarGraph.h"
#include "controls/LEDIndicator.h"
#include "live/CPUInfoViewPanel.h"
#include "platform/ProgressWheel.h"

namespace {

// The CPU record as a device writes it.
struct CpuReply {
    int32_t uptime = 0;
    uint32_t loads[3] = {0, 0, 0};
    uint32_t total = 0, free = 0, unit = 1, used = 0;

    QByteArray Bytes() const
    {
        // The record is 64 bytes: uptime at 0, loads at 4, 8 and 12, total at 16, free at 20, unit
        // at 52 and used at 60. The 28 zeros after free are what bring unit to 52.
        platform::ByteWriter w;
        w.Int32(uptime);
        for (uint32_t l : loads)
            w.UInt32(l);
        w.UInt32(total);
        w.UInt32(free);
        w.Zeros(52 - 24);
        w.UInt32(unit);
        w.Zeros(4);
        w.UInt32(used);
        return w.Take();
    }
};

class CPUInfoViewTest : public LiveTest {
protected:
    void SetUp() override
    {
        LiveTest::SetUp();
        // PollPeriods() gives a reference, so the old values are copied before the next statement
        // overwrites them.
        saved = CPUInfoViewPanel::PollPeriods();
        CPUInfoViewPanel::PollPeriods() = {1, 60, 60};
        host = std::make_unique<QWidget>();
        view = new CPUInfoViewPanel(host.get());
        view->SetDevice(device.get());
        view->Visible(true);
    }
    void TearDown() override
    {
        // The view is the host's child and goes with it, before the base fixture's teardown and
        // while the device it was given still exists.
        host.reset();
        CPUInfoViewPanel::PollPeriods() = saved;
        LiveTest::TearDown();
    }
    void Reply(const CpuReply &r) { view->TakeCPUInfo(RequestOutcome::Answer(r.Bytes())); }

    std::unique_ptr<QWidget> host;
    CPUInfoViewPanel *view = nullptr;
    LivePollPeriods saved;
};

TEST_F(CPUInfoViewTest, PollsAtOnceThenEachPeriodAndStopsWhenDeactivated)
{
    fake.Script("/get.cgi?req=cpu", CpuReply{}.Bytes());
    view->ActivatePanel();
    EXPECT_EQ(device->SystemStatusObservers().size(), 1);
    ASSERT_TRUE(waitUntil([&] { return CountOf("/get.cgi?req=cpu") >= 3; }));
    view->DeactivatePanel();
    EXPECT_FALSE(view->IsActive());
    EXPECT_TRUE(device->SystemStatusObservers().isEmpty());
}

TEST_F(CPUInfoViewTest, LoadsShowTheirNumberAndColour)
{
    struct Case {
        uint32_t word;
        const char *text;
        float bar;
    };
    // A load word is a fraction of 65536. 0.6 * 65536 is 39321.6, cut to 39321, so below60 is
    // 39320 (0.59998) and below60 + 2 is 39322 (0.60001): both print as 0.60 but lie on different
    // sides of the level. The same holds for 55704 and 55706 around 0.85.
    const uint32_t below60 = uint32_t(0.6 * 65536) - 1, below85 = uint32_t(0.85 * 65536) - 1;
    // A load of 0 is still expected to give the bar 0.05, while a load above 1 reaches it
    // unclipped: 98304 / 65536 = 1.5.
    const Case cases[] = {
        {0, "0.00", 0.05f},
        {32768, "0.50", 0.5f},
        {below60, "0.60", float(below60 / 65536.0)},
        {below60 + 2, "0.60", float((below60 + 2) / 65536.0)},
        {below85, "0.85", float(below85 / 65536.0)},
        {below85 + 2, "0.85", float((below85 + 2) / 65536.0)},
        {98304, "1.50", 1.5f},
    };
    QList<QColor> colours;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.word);
        CpuReply r;
        r.loads[0] = c.word;
        r.total = 100;
        Reply(r);
        EXPECT_EQ(view->LoadLabels[0]->text(), c.text);
        EXPECT_FLOAT_EQ(view->LoadBars[0]->value(), c.bar);
        colours << view->LoadBars[0]->ColorFor(view->LoadBars[0]->value());
    }
    // Below 0.6 one colour, from 0.6 another, from 0.85 a third.
    EXPECT_EQ(colours[0], colours[2]);
    EXPECT_NE(colours[2], colours[3]);
    EXPECT_EQ(colours[3], colours[4]);
    EXPECT_NE(colours[4], colours[5]);
    EXPECT_EQ(colours[5], colours[6]);
}

TEST_F(CPUInfoViewTest, MemoryInMegabytesWithoutOverflowOrDivisionByZero)
{
    struct Case {
        const char *what;
        CpuReply reply;
        const char *used;
        const char *percent;
    };
    const uint32_t mb = 1048576;
    // The braces fill CpuReply in order: uptime, loads, total, free, unit, used. Counts are in
    // units, so 128 * 256 pages of 4096 bytes make 128 MB. A used of 0 is worked out as total less
    // free: 128 - 96 = 32 MB, a quarter.
    const Case cases[] = {
        {"used given", {0, {}, 128 * mb, 7, 1, 32 * mb}, "32.00 MB", "25.0%"},
        {"used from free", {0, {}, 128 * mb, 96 * mb, 1, 0}, "32.00 MB", "25.0%"},
        {"pages", {0, {}, 128 * 256, 0, 4096, 32 * 256}, "32.00 MB", "25.0%"},
        {"8 GiB of pages", {0, {}, 2 * mb, 0, 4096, mb / 2}, "2048.00 MB", "25.0%"},
        {"no total", {0, {}, 0, 0, 4096, 0}, "0.00 MB", "-"},
        {"no unit", {0, {}, 100, 0, 0, 10}, "0.00 MB", "-"},
        // Worked out from total and free, the widest counts and unit pass 63 bits.
        {"widest counts", {0, {}, 0xFFFFFFFF, 0, 0xFFFFFFFF, 0}, "17592186044416.00 MB", "100.0%"},
        {"more free than total", {0, {}, 100, 200, 1, 0}, "-", "-"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Reply(c.reply);
        EXPECT_EQ(view->MemoryUsageLabel->text(), c.used);
        EXPECT_EQ(view->MemoryLabel->text(), c.percent);
    }
}

TEST_F(CPUInfoViewTest, UptimeAndUnreadableReplies)
{
    CpuReply r;
    r.uptime = 86400 + 3600 + 61;
    r.total = 1;
    Reply(r);
    const QString shown = view->UptimeLabel->text();
    EXPECT_EQ(shown, "1 days, 1 hours, 1 minutes");
    r.uptime = -60;
    Reply(r);
    EXPECT_EQ(view->UptimeLabel->text(), "-") << "no device has run for less than no time";
    r.uptime = 86400 + 3600 + 61;
    Reply(r);
    // Shown by hand, as if a request were out. The checks ask isHidden() because the host is not
    // shown, which would make isVisible() false whatever the view did.
    view->LoadIndicator->show();
    for (const QByteArray &bad : {r.Bytes().left(63), QByteArray("x")}) {
        view->TakeCPUInfo(RequestOutcome::Answer(bad));
        EXPECT_EQ(view->UptimeLabel->text(), shown);
        EXPECT_FALSE(view->LoadIndicator->isHidden());
    }
    view->TakeCPUInfo(RequestOutcome::TransportFailure(110));
    EXPECT_FALSE(view->LoadIndicator->isHidden());
    view->TakeCPUInfo(RequestOutcome::Answer(r.Bytes() + QByteArray(1 << 20, '\x7F')));
    EXPECT_TRUE(view->LoadIndicator->isHidden());
}

TEST_F(CPUInfoViewTest, ProcessLampsFollowTheStatus)
{
    const QColor grey(0x66, 0x66, 0x66), green(0x00, 0xFF, 0x44), red(0xFF, 0x00, 0x22);
    for (LEDIndicator *led : view->ProcessLEDs)
        EXPECT_EQ(led->onColor, grey);
    // 4096 is bit 12, one past the twelve lamps, so it must light none of them; 2048 is the last
    // lamp and 4095 is all twelve.
    for (uint32_t mask : {0u, 4095u, 4096u, 2048u, 1u, 16u}) {
        Brevant::SystemStatus status;
        platform::ByteWriter w;
        w.UInt32(mask);
        status.PutAt(Brevant::SystemStatus::kServicesRunning, w.Take());
        view->SystemStatusChanged(status, mask & 1);
        for (int bit = 0; bit < 12; ++bit)
            EXPECT_EQ(view->ProcessLEDs[bit]->onColor, (mask >> bit) & 1 ? green : red) << mask << " bit " << bit;
    }
    EXPECT_EQ(view->ProcessLabels[4]->text(), "Stream Recorder");
    EXPECT_EQ(view->ProcessLabels[4]->geometry().topLeft(), QPoint(68, 243)) << "left column, third row";
}

TEST_F(CPUInfoViewTest, BarsChangeColourAtTheirLevels)
{
    struct Case {
        float load;
        QRgb fill;
    };
    const Case cases[] = {{0.59f, 0x00FF44}, {0.6f, 0xFFDD00}, {0.84f, 0xFFDD00}, {0.85f, 0xFF0022}};
    for (const Case &c : cases) {
        CpuReply r;
        // Rounded up, so that 0.6f becomes 39322 and reaches the level, where 39321 would fall
        // just short of it.
        r.loads[0] = uint32_t(std::ceil(c.load * 65536.0));
        r.total = 1;
        Reply(r);
        const QImage bar = view->LoadBars[0]->grab().toImage();
        const int filled = int(bar.width() * 0.5);
        EXPECT_EQ(Pixels::Rgb(bar, filled, bar.height() / 2), c.fill) << c.load;
        EXPECT_NE(Pixels::Rgb(bar, bar.width() - 4, bar.height() / 2), c.fill) << "the rest is left empty";
    }
}

} // namespace
