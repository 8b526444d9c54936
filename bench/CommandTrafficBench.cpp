// Many commands and polls to one device over its HTTP connections, each answered at once by a fake
// device on loopback: the cost of the device object's own handling of each request and its answer.
#include <QObject>
#include <benchmark/benchmark.h>
#include <type_traits>

#include "BenchDevice.h"
#include "FakeDevice.h"
#include "WaitUntil.h"
#include "device/QVHTTPListener.h"

namespace {

// Makes the request; false when the call says it never went (a device that still returns whether a
// request went), so that it is made again later.
template <typename Call>
bool Went(Call &&call)
{
    if constexpr (std::is_void_v<decltype(call())>) {
        call();
        return true;
    } else {
        return call() != decltype(call())::NotSent;
    }
}

// Keeps up to `width` requests under way, a command and a poll in turn, making the next as one ends.
class RequestPump : public QObject, public RequestOutcomeListener {
public:
    RequestPump(Brevant &device, int width) : mDevice(device), mWidth(width) {}

    // False when a request failed or the requests did not all end.
    bool Run(int count)
    {
        mLeft = count;
        mEnded = 0;
        mFailed = 0;
        Next();
        return waitUntil([&] { return mEnded == count; }, 120000) && mFailed == 0;
    }

    void HTTP_Complete(const RequestOutcome &outcome, qint64, const QVariant &) override
    {
        ++mEnded;
        --mUnderWay;
        if (!outcome.ok())
            ++mFailed;
        // From the event loop, once the connection that answered is free again.
        QMetaObject::invokeMethod(this, [this] { Next(); }, Qt::QueuedConnection);
    }

    int retries = 0;

private:
    void Next()
    {
        while (mUnderWay < mWidth && mLeft > 0) {
            const int n = mLeft;
            // Each poll asks for another playback, so no two are ever the same request.
            const bool went = n % 2 ? Went([&] { return mDevice.SendKelscript(QStringLiteral("GO %1").arg(n), this, n); })
                                    : Went([&] { return mDevice.RequestPlaybackValues(this, n); });
            if (!went) {
                ++retries;
                QMetaObject::invokeMethod(this, [this] { Next(); }, Qt::QueuedConnection);
                return;
            }
            --mLeft;
            ++mUnderWay;
        }
    }

    Brevant &mDevice;
    int mWidth;
    int mLeft = 0;
    int mUnderWay = 0;
    int mEnded = 0;
    int mFailed = 0;
};

void CommandTraffic(benchmark::State &state, int width)
{
    FakeDevice fake;
    if (!fake.Start()) {
        state.SkipWithError("the fake device did not start");
        return;
    }
    fake.Script("/exe.cgi", QByteArray("OK"));
    fake.Script("/get.cgi", QByteArray(512, 'v'));
    auto device = MakeBenchDevice(fake.Address());
    RequestPump pump(*device, width);
    const int count = int(state.range(0));
    for (auto _ : state) {
        if (!pump.Run(count)) {
            state.SkipWithError("a request failed or never ended");
            return;
        }
        state.PauseTiming();
        fake.requests.clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["retries"] = pump.retries;
}

void BM_CommandsAndPollsOnEveryConnection(benchmark::State &state)
{
    CommandTraffic(state, Brevant::kPoolSize);
}
BENCHMARK(BM_CommandsAndPollsOnEveryConnection)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_CommandsAndPollsOneAtATime(benchmark::State &state)
{
    CommandTraffic(state, 1);
}
BENCHMARK(BM_CommandsAndPollsOneAtATime)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace
