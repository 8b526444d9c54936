// Storing and loading 1,000 cues on a WebDAV server through the device object, against the same
// 2,000 requests made by curl, one connection (and one process) per request.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>

#include "WebDAVServer.h"
#include "WaitUntil.h"
#include "device/Brevant.h"
#include "device/QVWebDAVListener.h"
#include "model/CueResource.h"

namespace {

constexpr int kCues = 1000;
const QString kShow = QStringLiteral("shows/Bench/");

// Counts acknowledgements, loaded objects and errors.
class Counter : public QObject, public QVWebDAVListener {
public:
    int acks = 0, loads = 0, errors = 0;
    void FILE_ReceiveACK(const QString &, qint64, const QVariant &) override { ++acks; }
    void FILE_ReceiveDirectoryItem(const QString &, const QDateTime &, qint64, bool, const QVariant &) override {}
    void FILE_ReceiveError(qint64, const QString &, const QVariant &) override { ++errors; }
    void FILE_ReceiveObjectData(const QVariant &, const QVariant &) override { ++loads; }
};

std::shared_ptr<CueResource> MakeCue(int id)
{
    auto cue = std::make_shared<CueResource>(id);
    cue->directory = QStringLiteral("cues/");
    cue->name = QStringLiteral("Cue %1").arg(id);
    cue->fadeUpTime = 1.5f;
    cue->rules << QStringLiteral("T:GO %1").arg(id);
    return cue;
}

// Sends each request when the device has a free socket; waits for all replies.
template <typename Send> bool RunAll(Brevant &device, Counter &counter, int expected, Send send)
{
    int next = 0;
    while (next < kCues) {
        if (send(next)) {
            ++next;
            continue;
        }
        if (counter.errors > 0)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    }
    return waitUntil([&] { return counter.errors > 0 || (expected <= counter.acks + counter.loads && device.BusyWebDAVSockets() == 0); },
                     120000)
        && counter.errors == 0;
}

double DeviceObjectRun(WebDAVServer &server)
{
    Brevant device;
    device.ipAddress = server.Address();
    device.isRemote = true;
    device.model = -1;
    Counter counter;
    QElapsedTimer timer;
    timer.start();
    const bool stored = RunAll(device, counter, kCues, [&](int i) {
        return device.RequestStoreResource(kShow, MakeCue(i + 1), &counter, i);
    });
    const bool loaded = stored && RunAll(device, counter, 2 * kCues, [&](int i) {
        auto cue = std::make_shared<CueResource>(i + 1);
        cue->directory = QStringLiteral("cues/");
        return device.RequestLoadResource(kShow, cue, &counter, i);
    });
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    return loaded ? ms : -1;
}

// One curl process per request, as many at once as the device object has sockets.
double CurlRun(WebDAVServer &server, const QString &recordFile, const QString &sampleRemotePath)
{
    QTemporaryDir out;
    const QString base = QStringLiteral("http://") + server.Address() + QStringLiteral("/sdcard/") + kShow;
    QList<QStringList> requests;
    for (int i = 0; i < kCues; ++i)
        // No "Expect: 100-continue" round trip: the device object sends its body at once too.
        requests.append({QStringLiteral("-sS"), QStringLiteral("-f"), QStringLiteral("-H"), QStringLiteral("Expect:"),
                         QStringLiteral("-T"), recordFile,
                         base + QStringLiteral("cues/curl%1.cue").arg(i + 1)});
    for (int i = 0; i < kCues; ++i)
        requests.append({QStringLiteral("-sS"), QStringLiteral("-f"), QStringLiteral("-o"),
                         out.filePath(QStringLiteral("%1").arg(i)), base + sampleRemotePath});
    QElapsedTimer timer;
    timer.start();
    int failures = 0;
    for (qsizetype start = 0; start < requests.size(); start += Brevant::kPoolSize) {
        QList<QProcess *> running;
        for (qsizetype i = start; i < std::min(start + Brevant::kPoolSize, requests.size()); ++i) {
            auto *process = new QProcess;
            process->start(QStringLiteral("curl"), requests[i]);
            running.append(process);
        }
        for (QProcess *process : running) {
            process->waitForFinished(30000);
            failures += process->exitStatus() != QProcess::NormalExit || process->exitCode() != 0;
            delete process;
        }
    }
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    return failures == 0 ? ms : -1;
}

void BM_CueStoreAndLoad(benchmark::State &state)
{
    WebDAVServer server;
    if (!server.Start()) {
        state.SkipWithError(("WebDAV server: " + server.ErrorText()).toStdString().c_str());
        return;
    }
    server.MakeFolder(kShow + QStringLiteral("cues"));
    const QByteArray record = MakeCue(1)->StringValue();
    QTemporaryDir dir;
    const QString recordFile = dir.filePath(QStringLiteral("record.cue"));
    {
        QFile file(recordFile);
        if (!file.open(QIODevice::WriteOnly) || file.write(record) != record.size()) {
            state.SkipWithError("record file");
            return;
        }
    }
    const QString sample = MakeCue(1)->Path();
    double deviceMs = 0, curlMs = 0;
    for (auto _ : state) {
        deviceMs = DeviceObjectRun(server);
        // The timing counts only if the cues really went to the server.
        const auto last = MakeCue(kCues);
        if (deviceMs >= 0 && server.ReadFile(kShow + last->Path()) != last->StringValue()) {
            state.SkipWithError("the stored cues are not on the server");
            return;
        }
        curlMs = CurlRun(server, recordFile, sample);
        if (deviceMs < 0 || curlMs < 0) {
            state.SkipWithError(deviceMs < 0 ? "a device object request failed" : "a curl request failed");
            return;
        }
        state.SetIterationTime((deviceMs + curlMs) / 1000.0);
    }
    state.counters["device_ms"] = deviceMs;
    state.counters["curl_ms"] = curlMs;
    state.counters["device_per_curl"] = deviceMs / curlMs;
    std::printf("%d cues stored and loaded: device object %.0f ms, curl %.0f ms, ratio %.2f\n", kCues, deviceMs,
                curlMs, deviceMs / curlMs);
}

BENCHMARK(BM_CueStoreAndLoad)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
