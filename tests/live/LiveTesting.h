#pragma once
#include <QApplication>
#include <QList>
#include <QObject>
#include <QPointer>
#include <gtest/gtest.h>
#include <memory>

#include "FakeDevice.h"
#include "PageHostStub.h"
#include "base/Bytes.h"
#include "device/Brevant.h"
#include "device/QVShowConfig.h"
#include "device/RequestOutcome.h"
#include "panels/ConfigChangedObserver.h"
#include "panels/LivePoller.h"
#include "panels/PageHost.h"

// Replies as a device writes them, built field by field on the test side.
namespace LiveReplies {

struct Playback {
    uint8_t version = 2;
    uint8_t flags = 0;
    uint8_t mode = 0;
    int32_t curCueID = -1;
    int32_t nextCueID = -1;
    int32_t linkCueID = -1;
    float nextUpTime = 0, nextUpDelay = 0, nextDownTime = 0, nextDownDelay = 0, nextFollowTime = 0;
    uint8_t submaster = 255;
    uint32_t fadeElapsed = 0, fadeTotal = 0;
    float followRemaining = 0, followTotal = 0;
    uint32_t streamPosition = 0, streamLength = 0;
    QByteArray stackName, curCueName, nextCueName;

    QByteArray Bytes() const
    {
        platform::ByteWriter w;
        w.UInt8(version);
        w.UInt8(0);
        w.UInt8(flags);
        w.UInt8(mode);
        w.Zeros(4);
        w.Int32(curCueID);
        w.Int32(nextCueID);
        w.Int32(linkCueID);
        w.Float(nextUpTime);
        w.Float(nextUpDelay);
        w.Float(nextDownTime);
        w.Float(nextDownDelay);
        w.Float(nextFollowTime);
        w.UInt8(submaster);
        w.Zeros(3);
        w.UInt32(fadeElapsed);
        w.UInt32(fadeTotal);
        w.Float(followRemaining);
        w.Float(followTotal);
        w.UInt32(streamPosition);
        w.UInt32(streamLength);
        w.Zeros(12);
        w.FixedBytes(stackName, 16);
        w.FixedBytes(curCueName, 32);
        w.FixedBytes(nextCueName, 32);
        return w.Take();
    }
};

struct Universe {
    Universe(uint16_t c = 512, uint8_t rxp = 0, int16_t rxs = 0, uint16_t rxu = 0, uint32_t rxq = 0, uint8_t txp = 0,
             uint8_t txs = 0, uint16_t txu = 0, uint32_t txq = 0)
        : channels(c), rxProtocol(rxp), rxStatus(rxs), rxUniverse(rxu), rxPort(rxq), txProtocol(txp), txStatus(txs),
          txUniverse(txu), txPort(txq)
    {
    }
    uint16_t channels = 512;
    uint8_t rxProtocol = 0;
    int16_t rxStatus = 0;
    uint16_t rxUniverse = 0;
    uint32_t rxPort = 0;
    uint8_t txProtocol = 0;
    uint8_t txStatus = 0;
    uint16_t txUniverse = 0;
    uint32_t txPort = 0;

    QByteArray Bytes() const
    {
        platform::ByteWriter w;
        w.Zeros(4);
        w.UInt16(channels);
        w.UInt8(rxProtocol);
        w.UInt8(0);
        w.Int16(rxStatus);
        w.UInt16(rxUniverse);
        w.UInt32(rxPort);
        w.UInt8(txProtocol);
        w.UInt8(txStatus);
        w.UInt16(txUniverse);
        w.UInt32(txPort);
        return w.Take();
    }
};

struct Port {
    Port(uint8_t u = 1, uint8_t d = 1, int16_t s = 0) : universe(u), direction(d), status(s) {}
    uint8_t universe = 1;
    uint8_t direction = 1;
    int16_t status = 0;

    QByteArray Bytes() const
    {
        platform::ByteWriter w;
        w.Zeros(2);
        w.UInt8(universe);
        w.UInt8(direction);
        w.Zeros(2);
        w.Int16(status);
        return w.Take();
    }
};

// The fade-engine reply; counts default to the records given.
inline QByteArray FadeEngine(const QList<Playback> &playbacks, const QList<Universe> &universes = {},
                             const QList<Port> &ports = {}, int playbackCount = -1, int universeCount = -1,
                             int portCount = -1, int16_t version = 1, const QByteArray &signature = "QV")
{
    platform::ByteWriter w;
    w.Bytes(signature.left(2));
    w.Int16(version);
    w.UInt8(uint8_t(playbackCount < 0 ? playbacks.size() : playbackCount));
    w.UInt8(0);
    w.UInt8(uint8_t(universeCount < 0 ? universes.size() : universeCount));
    w.UInt8(0);
    w.UInt8(uint8_t(portCount < 0 ? ports.size() : portCount));
    w.Zeros(7);
    for (const Playback &p : playbacks)
        w.Bytes(p.Bytes());
    for (const Universe &u : universes)
        w.Bytes(u.Bytes());
    for (const Port &p : ports)
        w.Bytes(p.Bytes());
    return w.Take();
}

struct Zone {
    Zone(QByteArray n = {}, uint8_t j = 0, QList<std::pair<uint32_t, uint32_t>> p = {}, int count = -1)
        : name(std::move(n)), joinNumber(j), presets(std::move(p)), countOverride(count)
    {
    }
    QByteArray name;
    uint8_t joinNumber = 0;
    QList<std::pair<uint32_t, uint32_t>> presets; // number, state
    int countOverride = -1;                       // the count written, when not the entries'

    QByteArray Bytes() const
    {
        platform::ByteWriter w;
        w.FixedBytes(name, 16);
        w.UInt8(0);
        w.UInt8(joinNumber);
        w.UInt16(uint16_t(countOverride < 0 ? presets.size() : countOverride));
        for (const auto &[number, state] : presets) {
            w.UInt32(number);
            w.UInt32(state);
        }
        return w.Take();
    }
};

inline QByteArray Zones(const QList<Zone> &zones, int zoneCount = -1, int16_t version = 1,
                        const QByteArray &signature = "QV")
{
    platform::ByteWriter w;
    w.Bytes(signature.left(2));
    w.Int16(version);
    w.UInt16(0);
    w.UInt16(uint16_t(zoneCount < 0 ? zones.size() : zoneCount));
    for (const Zone &z : zones)
        w.Bytes(z.Bytes());
    return w.Take();
}

// A CPU record of one hour's uptime.
inline QByteArray CpuRecord()
{
    platform::ByteWriter w;
    w.Int32(3600);
    w.Zeros(60);
    return w.Take();
}

// A status record whose display reads lcd.
inline QByteArray StatusRecord(const QByteArray &lcd)
{
    Brevant::SystemStatus status;
    status.PutAt(0, "QV\x02");
    status.setLcdData(lcd);
    return status.StringValue();
}

} // namespace LiveReplies

// A table's (page, code) pair as the outcome a poll ends in: code 0 the device's answer, an HTTP
// status its refusal with the page, any other code a transport failure.
inline RequestOutcome LiveOutcome(const QByteArray &page, qint64 code)
{
    if (code == 0)
        return RequestOutcome::Answer(page);
    if (code >= 200 && code <= 999)
        return RequestOutcome::Refusal(code, page);
    return RequestOutcome::TransportFailure(code);
}

// An editor window as far as the monitors see one: a show configuration read from text, a command
// line that counts its focus requests, and a list of configuration observers.
class FakeEditorWindow : public QObject, public PageHostStub {
public:
    explicit FakeEditorWindow(const QByteArray &configText = {})
        : mConfig(std::make_unique<QVShowConfig>(nullptr, QStringLiteral("/show/")))
    {
        if (!configText.isEmpty())
            mConfig->UpdateConfigData(configText);
    }
    QVShowConfig *config() const override { return hasConfig ? mConfig.get() : nullptr; }
    void CommandFieldSetFocus() override { ++focusRequests; }
    void ConfigChangedObserverAdd(ConfigChangedObserver *observer) override
    {
        if (mConfig->config)
            observer->ConfigChanged(mConfig->config);
        observers.append(observer);
    }
    void ConfigChangedObserverRemove(ConfigChangedObserver *observer) override { observers.removeOne(observer); }
    void ChangeConfig(const QByteArray &text)
    {
        mConfig->UpdateConfigData(text);
        for (ConfigChangedObserver *o : QList<ConfigChangedObserver *>(observers))
            o->ConfigChanged(mConfig->config);
    }

    bool hasConfig = true;
    int focusRequests = 0;
    QList<ConfigChangedObserver *> observers;

private:
    std::unique_ptr<QVShowConfig> mConfig;
};

// A device on loopback, periods shortened for the duration of a test.
class LiveTest : public testing::Test {
protected:
    void SetUp() override
    {
        mSavedPeriods = LivePollPeriods::Defaults();
        LivePollPeriods::Defaults() = periods;
        ASSERT_TRUE(fake.Start());
        DeviceIdentity identity = DeviceIdentity::AddedByAddress(fake.Address());
        identity.deviceName = "Stage Left";
        device = std::make_unique<Brevant>(identity);
        device->SetHTTPTimeout(2000);
    }
    void TearDown() override
    {
        device.reset();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        LivePollPeriods::Defaults() = mSavedPeriods;
    }
    int CountOf(const QByteArray &target) const { return int(fake.Targets().count(target)); }

    LivePollPeriods periods{1, 20, 400};
    FakeDevice fake;
    std::unique_ptr<Brevant> device;

private:
    LivePollPeriods mSavedPeriods;
};
