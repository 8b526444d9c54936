// Storing and loading 1,000 cues on a WebDAV server through the device object, and loading and storing
// one 100 MiB file, against the same requests made by curl on one kept-alive connection to the same server.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "BenchRuns.h"
#include "WebDAVServer.h"
#include "WaitUntil.h"
#include "device/Brevant.h"
#include "device/QVWebDAVListener.h"
#include "model/CueResource.h"

namespace {

constexpr int kStoredCues = 1000;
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

// Sends every request at once (they wait for the device's connections); waits for all replies.
template <typename Send> bool RunAll(Brevant &device, Counter &counter, int expected, Send send)
{
    for (int next = 0; next < kStoredCues; ++next)
        send(next);
    return waitUntil([&] { return counter.errors > 0 || (expected <= counter.acks + counter.loads && device.BusyWebDAVSockets() == 0); },
                     120000)
        && counter.errors == 0;
}

double DeviceObjectRun(WebDAVServer &server)
{
    Brevant device(DeviceIdentity::AddedByAddress(server.Address()));
    Counter counter;
    QElapsedTimer timer;
    timer.start();
    const bool stored = RunAll(device, counter, kStoredCues, [&](int i) {
        const auto cue = MakeCue(i + 1);
        return device.RequestStoreResource(kShow, cue, cue->Path(), OnExisting::Replace, &counter, i);
    });
    const bool loaded = stored && RunAll(device, counter, 2 * kStoredCues, [&](int i) {
        auto cue = std::make_shared<CueResource>(i + 1);
        cue->directory = QStringLiteral("cues/");
        return device.RequestLoadResource(kShow, cue, &counter, i);
    });
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    return loaded ? ms : -1;
}

// One curl process for the lines of a configuration file, each URL in turn on one kept-alive connection.
// Milliseconds, or -1 when a request failed.
double CurlConfigRun(const QByteArray &config)
{
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("curl.cfg")));
    if (!file.open(QIODevice::WriteOnly) || file.write(config) != config.size())
        return -1;
    file.close();
    QProcess curl;
    QElapsedTimer timer;
    timer.start();
    // No "Expect: 100-continue" round trip: the device object sends its body at once too.
    curl.start(QStringLiteral("curl"), {QStringLiteral("-sS"), QStringLiteral("-f"), QStringLiteral("-H"),
                                        QStringLiteral("Expect:"), QStringLiteral("-K"), file.fileName()});
    const bool finished = curl.waitForFinished(300000);
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    return finished && curl.exitStatus() == QProcess::NormalExit && curl.exitCode() == 0 ? ms : -1;
}

// The same 2,000 requests from one curl process: 1,000 stores, then 1,000 loads.
double CurlRun(WebDAVServer &server, const QString &recordFile, const QString &sampleRemotePath)
{
    const QByteArray base = "http://" + server.Address().toLatin1() + "/sdcard/" + kShow.toLatin1();
    QByteArray stores, loads;
    for (int i = 0; i < kStoredCues; ++i) {
        stores += "url = \"" + base + "cues/curl" + QByteArray::number(i + 1) + ".cue\"\n";
        stores += "upload-file = \"" + recordFile.toLatin1() + "\"\n";
        loads += "url = \"" + base + sampleRemotePath.toLatin1() + "\"\noutput = \"/dev/null\"\n";
    }
    const double storeMs = CurlConfigRun(stores);
    const double loadMs = storeMs < 0 ? -1 : CurlConfigRun(loads);
    return loadMs < 0 ? -1 : storeMs + loadMs;
}

void BM_CueStoreAndLoad(benchmark::State &state)
{
    WebDAVServer server;
    server.SetKeepAlive(true); // for curl; the device object still makes one connection per request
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
        curlMs = CurlRun(server, recordFile, sample);
        // The timing counts only if the cues really went to the server.
        const auto last = MakeCue(kStoredCues);
        if (deviceMs >= 0 && server.ReadFile(kShow + last->Path()) != last->StringValue()) {
            state.SkipWithError("the stored cues are not on the server");
            return;
        }
        if (deviceMs < 0 || curlMs < 0) {
            state.SkipWithError(deviceMs < 0 ? "a device object request failed" : "a curl request failed");
            return;
        }
        state.SetIterationTime((deviceMs + curlMs) / 1000.0);
    }
    state.counters["device_ms"] = deviceMs;
    state.counters["curl_ms"] = curlMs;
    state.counters["device_per_curl"] = deviceMs / curlMs;
    std::printf("%d cues stored and loaded: device object %.0f ms, curl %.0f ms, ratio %.2f\n", kStoredCues, deviceMs,
                curlMs, deviceMs / curlMs);
}

BENCHMARK(BM_CueStoreAndLoad)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// A 100 MiB file loaded and stored through the device object, and by curl; each the median of a few
// runs, the two taking turns so that a busy spell of the machine falls on both.
constexpr qsizetype kLargeSize = 100 * 1024 * 1024;
// A sanitized debug build (the test build runs every benchmark once) only shows that the path works:
// one run, and its times judge nothing.
constexpr int kLargeRuns = kBenchTimesJudged ? 5 : 1;
// On loopback the device object takes about as long as curl (within 1.2 times on a quiet machine).
// The ceiling is far above that because a shared build machine can slow either side of one
// comparison by half again; only a real regression, such as a copy of the body or a page fault per
// read, takes the device object past twice curl's time.
constexpr double kLargeCeiling = 2.0;

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Keeps the one loaded file, so that its bytes are checked once the clock has stopped (and freed
// then), as a caller that uses the file keeps it.
class LargeFileListener : public QObject, public QVWebDAVListener {
public:
    int acks = 0, loads = 0, errors = 0;
    QByteArray loaded;
    void FILE_ReceiveACK(const QString &, qint64, const QVariant &) override { ++acks; }
    void FILE_ReceiveDirectoryItem(const QString &, const QDateTime &, qint64, bool, const QVariant &) override {}
    void FILE_ReceiveError(qint64, const QString &, const QVariant &) override { ++errors; }
    void FILE_ReceiveObjectData(const QVariant &data, const QVariant &) override
    {
        ++loads;
        loaded = data.toByteArray();
    }
};

// One request through a fresh device object: milliseconds from the request until its outcome is in
// and its connection is given back, or -1 with why when it failed.
template <typename Send, typename Check>
double LargeRequestRun(WebDAVServer &server, Send send, Check check, std::string &why)
{
    Brevant device(DeviceIdentity::AddedByAddress(server.Address()));
    LargeFileListener listener;
    QElapsedTimer timer;
    timer.start();
    send(device, listener);
    if (!waitUntil([&] { return listener.acks + listener.loads + listener.errors > 0 && device.BusyWebDAVSockets() == 0; },
                   120000)) {
        why = "the device object never finished";
        return -1;
    }
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    if (listener.errors > 0 || !check(listener)) {
        why = "the device object did not move the file";
        return -1;
    }
    return ms;
}

// Times the device object and curl in turns; reports both medians and their ratio, and an error when
// the ratio is over the ceiling in an optimised build.
template <typename DeviceRun>
void CompareLargeTransfer(benchmark::State &state, const char *what, DeviceRun deviceRun, const QByteArray &curlConfig)
{
    std::vector<double> deviceTimes, curlTimes;
    for (auto _ : state) {
        deviceTimes.clear();
        curlTimes.clear();
        for (int run = 0; run < kLargeRuns; ++run) {
            std::string why;
            const double device = deviceRun(why);
            if (device < 0) {
                state.SkipWithError(why.c_str());
                return;
            }
            const double curl = CurlConfigRun(curlConfig);
            if (curl < 0) {
                state.SkipWithError("curl did not move the file");
                return;
            }
            deviceTimes.push_back(device);
            curlTimes.push_back(curl);
        }
        state.SetIterationTime((Median(deviceTimes) + Median(curlTimes)) / 1000.0);
    }
    const double deviceMs = Median(deviceTimes), curlMs = Median(curlTimes);
    const double ratio = deviceMs / curlMs;
    state.counters["device_ms"] = deviceMs;
    state.counters["curl_ms"] = curlMs;
    state.counters["device_per_curl"] = ratio;
    std::printf("100 MiB %s (median of %d): device object %.0f ms, curl %.0f ms, ratio %.2f\n", what, kLargeRuns,
                deviceMs, curlMs, ratio);
    if (kBenchTimesJudged && ratio > kLargeCeiling) {
        const std::string error = std::string("100 MiB ") + what + ": the device object took "
            + std::to_string(ratio) + " times curl's time, over the ceiling of " + std::to_string(kLargeCeiling);
        state.SkipWithError(error.c_str());
    }
}

void BM_LargeFileLoad(benchmark::State &state)
{
    WebDAVServer server;
    server.SetKeepAlive(true);
    if (!server.Start()) {
        state.SkipWithError(("WebDAV server: " + server.ErrorText()).toStdString().c_str());
        return;
    }
    const QByteArray data = PatternBytes(kLargeSize);
    server.WriteFile(kShow + QStringLiteral("big.bin"), data);
    const QByteArray url = "http://" + server.Address().toLatin1() + "/sdcard/" + kShow.toLatin1() + "big.bin";
    CompareLargeTransfer(
        state, "loaded",
        [&](std::string &why) {
            return LargeRequestRun(
                server,
                [&](Brevant &device, LargeFileListener &listener) {
                    return device.RequestLoadFile(kShow, QStringLiteral("big.bin"), &listener, {});
                },
                [&](const LargeFileListener &listener) { return listener.loaded == data; }, why);
        },
        "url = \"" + url + "\"\noutput = \"/dev/null\"\n");
}

BENCHMARK(BM_LargeFileLoad)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_LargeFileStore(benchmark::State &state)
{
    WebDAVServer server;
    server.SetKeepAlive(true);
    if (!server.Start()) {
        state.SkipWithError(("WebDAV server: " + server.ErrorText()).toStdString().c_str());
        return;
    }
    server.MakeFolder(kShow);
    const QByteArray data = PatternBytes(kLargeSize);
    QTemporaryDir dir;
    const QString upload = dir.filePath(QStringLiteral("big.bin"));
    {
        QFile file(upload);
        if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size()) {
            state.SkipWithError("the file for curl to store");
            return;
        }
    }
    const QByteArray url = "http://" + server.Address().toLatin1() + "/sdcard/" + kShow.toLatin1() + "curl.bin";
    CompareLargeTransfer(
        state, "stored",
        [&](std::string &why) {
            return LargeRequestRun(
                server,
                [&](Brevant &device, LargeFileListener &listener) {
                    return device.RequestStoreFile(kShow, QStringLiteral("device.bin"), data, OnExisting::Replace, &listener, {});
                },
                [&](const LargeFileListener &listener) {
                    return listener.acks == 1 && server.ReadFile(kShow + QStringLiteral("device.bin")) == data;
                },
                why);
        },
        "url = \"" + url + "\"\nupload-file = \"" + upload.toLatin1() + "\"\noutput = \"/dev/null\"\n");
}

BENCHMARK(BM_LargeFileStore)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
