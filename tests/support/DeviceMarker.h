#pragma once
#include <QByteArray>
#include <QString>
#include <QVariant>

#include "FakeDevice.h"
#include "WaitUntil.h"
#include "device/Brevant.h"

// Sends one harmless request to the device and waits until the fake device has answered it and the
// device has no more than `held` connections busy. Requests to one device queue for its connections
// in order, so whatever was on its way before the marker has ended by then: judge "nothing more came
// of it" after this, never after a bare spin of the event loop.
inline bool DeviceMarkerAnswered(Brevant &device, FakeDevice &fake, int held = 0)
{
    static const QByteArray kTarget = "/set.cgi?dst=keep-alive&time=1";
    fake.Script("/set.cgi?dst=keep-alive", QByteArray("OK"));
    const auto before = fake.Targets().count(kTarget);
    device.RequestSetKeepAlive(1, nullptr, 0);
    return waitUntil([&] {
        return fake.Targets().count(kTarget) > before && fake.inFlight.value(kTarget) == 0 &&
               device.BusyHTTPSockets() <= held;
    });
}

// The same through the device's WebDAV connections: loads file (a path on its card) and waits until
// the fake device has passed the request on and every WebDAV connection is free again, its answer in.
inline bool WebDAVMarkerAnswered(Brevant &device, const FakeDevice &fake, const QString &file)
{
    const auto received = [&] {
        int n = 0;
        for (const FakeDevice::Request &r : fake.requests)
            n += r.method == "GET" && r.target.endsWith(file.toUtf8());
        return n;
    };
    const int before = received();
    device.RequestLoadFile(QString(), file, nullptr, QVariant());
    return waitUntil([&] { return received() > before && device.BusyWebDAVSockets() == 0; }, 15000);
}

// Every answer the device still owes has come (the command that has it take up an Apply among them),
// or its time-out has ended it: a test that let the device go with one in flight would hear of it
// only then, as a failure nobody caused. A fixture's TearDown, before the device goes.
inline void LetDeviceAnswer(const Brevant &device)
{
    (void)waitUntil([&] { return device.BusyHTTPSockets() == 0 && device.BusyWebDAVSockets() == 0; }, 15000);
}
