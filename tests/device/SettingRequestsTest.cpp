#include <gtest/gtest.h>

#include "FakeDevice.h"
#include "RecordingListener.h"
#include "WaitUntil.h"
#include "device/Brevant.h"
#include "device/DeviceCodes.h"

namespace {

// A setting the device is sent as the user moves a control, and the request of each value, written
// out by hand.
struct SettingCase {
    const char *name;
    std::function<void(Brevant &, qint64 value, QVHTTPListener *, qint64 userData)> send;
    // The request's target up to its value: what the fake device holds.
    QByteArray prefix;
};

void PrintTo(const SettingCase &c, std::ostream *os)
{
    *os << c.name;
}

const SettingCase kSettings[] = {
    {"Volume", [](Brevant &d, qint64 v, QVHTTPListener *l, qint64 u) { d.RequestSetAudioVolume(v, l, u); },
     "/set.cgi?dst=audio&volume="},
    {"Backlight", [](Brevant &d, qint64 v, QVHTTPListener *l, qint64 u) { d.RequestSetLCDBacklight(v, l, u); },
     "/set.cgi?dst=lcd&backlight="},
    {"DisplayField", [](Brevant &d, qint64 v, QVHTTPListener *l, qint64 u) { d.RequestSetLCDField(2, v, l, u); },
     "/set.cgi?dst=lcd&field=2&id="},
    {"StationColour",
     [](Brevant &d, qint64 v, QVHTTPListener *l, qint64 u) { d.RequestSetStationColor(1, 2, "on", uint32_t(v), l, u); },
     "/set.cgi?dst=stcol&station=1&button=2&on="},
    {"TimecodeSkip", [](Brevant &d, qint64 v, QVHTTPListener *l, qint64 u) { d.RequestSetTimecodeSkip(v, l, u); },
     "/exe.cgi?usr=-1&cmd=%22smpte.skipSeconds%22+%3D+"},
};

// The values a user moves through, in order, and how each reaches the wire after the prefix.
constexpr qint64 kValues[] = {10, 20, 30, 40};
QByteArray Written(const SettingCase &c, qint64 value)
{
    // A colour is six hexadecimal digits.
    if (QByteArray(c.name) == "StationColour")
        return QByteArray::number(value, 16).toUpper().rightJustified(6, '0');
    return QByteArray::number(value);
}

class SettingRequests : public testing::TestWithParam<SettingCase> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fake.Start());
        fake.Script("/set.cgi", QByteArray("OK"));
        fake.Script("/exe.cgi", QByteArray("OK"));
        DeviceIdentity identity;
        identity.ipAddress = fake.Address();
        identity.isRemote = true;
        device = std::make_unique<Brevant>(identity);
    }
    // The outcome each value's listener heard, by its user data, once heard.
    std::optional<RecordingListener::Call> Heard(qint64 userData) const
    {
        for (const RecordingListener::Call &call : listener.calls)
            if (call.userData == QVariant(userData))
                return call;
        return std::nullopt;
    }

    FakeDevice fake;
    std::unique_ptr<Brevant> device;
    RecordingListener listener;
};

// The device holds its answer to the first value while the user moves on: the values after it never
// race it on other connections. The first goes alone, the ones between it and the last are dropped
// (each told so), and the last goes once the first has been answered: the device ends at the last.
TEST_P(SettingRequests, AValueSentWhileTheLastIsUnansweredGoesAfterItAndOnlyTheLatestWaits)
{
    const SettingCase &c = GetParam();
    FakeDevice::Held held = fake.Hold(c.prefix);
    for (qint64 i = 0; i < qint64(std::size(kValues)); ++i)
        c.send(*device, kValues[i], &listener, i);
    // The two between are told, from the event loop, that a later value went in their place.
    ASSERT_TRUE(waitUntil([&] { return held.Waiting() == 1 && Heard(1) && Heard(2); }));
    for (qint64 dropped : {1, 2}) {
        EXPECT_EQ(Heard(dropped)->errorCode, DeviceCodes::Superseded) << dropped;
        EXPECT_EQ(Heard(dropped)->outcome, RequestOutcome::NotSent(DeviceCodes::Superseded));
    }
    EXPECT_FALSE(Heard(0)) << "the first is still unanswered";
    EXPECT_FALSE(Heard(3)) << "the last waits for it";
    EXPECT_EQ(fake.Targets(c.prefix), QList<QByteArray>{c.prefix + Written(c, 10)}) << "nothing raced the first";
    EXPECT_EQ(device->BusyHTTPSockets(), 2) << "the one under way and the one waiting";

    held.Release();
    ASSERT_TRUE(waitUntil([&] { return Heard(0) && Heard(3) && device->BusyHTTPSockets() == 0; }));
    EXPECT_EQ(Heard(0)->errorCode, 0);
    EXPECT_EQ(Heard(3)->errorCode, 0);
    EXPECT_EQ(Heard(3)->text, "OK");
    EXPECT_EQ(fake.Targets(c.prefix), (QList<QByteArray>{c.prefix + Written(c, 10), c.prefix + Written(c, 40)}));
    EXPECT_EQ(listener.calls.size(), 4) << "each value heard once";
}

INSTANTIATE_TEST_SUITE_P(Each, SettingRequests, testing::ValuesIn(kSettings),
                         [](const testing::TestParamInfo<SettingCase> &info) { return std::string(info.param.name); });

using SettingRequestsApart = SettingRequests;

// Settings wait only for themselves: another field of the display, the backlight and a colour of
// another button go while the first field's answer is held.
TEST_F(SettingRequestsApart, EachSettingWaitsOnlyForItsOwn)
{
    FakeDevice::Held held = fake.Hold("/set.cgi?dst=lcd&field=2&id=");
    device->RequestSetLCDField(2, 5, &listener, 0);
    ASSERT_TRUE(waitUntil([&] { return held.Waiting() == 1; }));
    device->RequestSetLCDField(1, 6, &listener, 1);
    device->RequestSetLCDBacklight(77, &listener, 2);
    device->RequestSetStationColor(1, 3, "on", 0x123456, &listener, 3);
    device->RequestSetStationColor(1, 2, "off", 0x654321, &listener, 4);
    ASSERT_TRUE(waitUntil([&] { return Heard(1) && Heard(2) && Heard(3) && Heard(4); }));
    for (qint64 other = 1; other <= 4; ++other)
        EXPECT_EQ(Heard(other)->errorCode, 0) << other;
    const QList<QByteArray> targets = fake.Targets();
    for (const QByteArray target :
         {"/set.cgi?dst=lcd&field=1&id=6", "/set.cgi?dst=lcd&backlight=77", "/set.cgi?dst=stcol&station=1&button=3&on=123456",
          "/set.cgi?dst=stcol&station=1&button=2&off=654321"})
        EXPECT_TRUE(targets.contains(target)) << target.constData();
    held.Release();
    ASSERT_TRUE(waitUntil([&] { return Heard(0).has_value(); }));
}

// A listener that goes while its value waits hears nothing, and its value is never sent; the one
// under way still ends before anything else of its setting would go.
TEST_F(SettingRequestsApart, AWithdrawnValueWaitingIsNeverSent)
{
    FakeDevice::Held held = fake.Hold("/set.cgi?dst=audio&volume=");
    RecordingListener first;
    device->RequestSetAudioVolume(10, &first, 0);
    device->RequestSetAudioVolume(20, &listener, 1);
    ASSERT_TRUE(waitUntil([&] { return held.Waiting() == 1; }));
    device->DequeueRequestsForListener(&listener);
    EXPECT_EQ(device->BusyHTTPSockets(), 1) << "only the one under way";
    held.Release();
    ASSERT_TRUE(waitUntil([&] { return first.calls.size() == 1 && device->BusyHTTPSockets() == 0; }));
    EXPECT_EQ(first.calls[0].errorCode, 0);
    // Another value after it goes at once, and behind it the device has been asked nothing more.
    device->RequestSetAudioVolume(30, &first, 2);
    ASSERT_TRUE(waitUntil([&] { return first.calls.size() == 2; }));
    EXPECT_EQ(fake.Targets(),
              (QList<QByteArray>{"/set.cgi?dst=audio&volume=10", "/set.cgi?dst=audio&volume=30"}));
    EXPECT_TRUE(listener.calls.isEmpty());
}

} // namespace
