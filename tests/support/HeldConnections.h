#pragma once
#include <QObject>
#include <QPointer>
#include <memory>
#include <vector>

#include "FakeDevice.h"
#include "device/Brevant.h"
#include "device/QVHTTPListener.h"

// Takes every HTTP connection of a device with requests that the fake device never answers, and
// gives them back one at a time, so a test decides when a connection frees. The network layer keeps
// at most six connections to one host and queues the rest: a request that takes a freed slot reaches
// the wire only once the held requests queued before it have been let go too.
class HeldConnections {
public:
    HeldConnections(Brevant &device, FakeDevice &fake) : mDevice(&device)
    {
        fake.Script(kHeldTarget, FakeDevice::Reply::Silent());
    }
    ~HeldConnections() { FreeAll(); }

    // True when every connection is taken.
    bool Fill()
    {
        while (mDevice && mDevice->BusyHTTPSockets() < Brevant::kPoolSize) {
            mHolds.push_back(std::make_unique<Hold>());
            mDevice->RequestButtonValues(mHolds.back().get(), qint64(mHolds.size()));
        }
        return mDevice != nullptr;
    }
    void FreeOne()
    {
        if (mHolds.empty())
            return;
        if (mDevice)
            mDevice->DequeueRequestsForListener(mHolds.back().get());
        mHolds.pop_back();
    }
    void FreeAll()
    {
        while (!mHolds.empty())
            FreeOne();
    }
    int Held() const { return int(mHolds.size()); }

    static constexpr const char *kHeldTarget = "/get.cgi?req=bv";

private:
    class Hold : public QObject, public QVHTTPListener {
    public:
        void HTTP_ReceiveResponse(const QByteArray &, qint64, const QVariant &, qint64) override {}
    };
    QPointer<Brevant> mDevice;
    std::vector<std::unique_ptr<Hold>> mHolds;
};
