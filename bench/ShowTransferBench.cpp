/*
 * Times a show's download and upload through the real windows and through bare device requests,
 * and the building of a large upload queue. Each transfer benchmark starts its own servers, writes
 * the show on the side it is read from, and runs the event loop until the window is gone or the
 * walker or storer has ended. Failures and timeouts end a benchmark through SkipWithError. Window
 * and device-alone figures are reported separately, so their ratio has to be read from the output.
 */
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

#include "admin/DownloadShowWindow.h"
#include "admin/UploadShowWindow.h"
#include "BenchDevice.h"
#include "BenchRuns.h"
#include "device/Brevant.h"
#include "device/QVWebDAVListener.h"
#include "FakeDevice.h"
#include "panels/UploadFileWindow.h"
#include "platform/Dialogs.h"
#include "ShowWalker.h"
#include "WaitUntil.h"
#include "WebDAVServer.h"

// A show of 1,000 files of 4 KiB in 50 folders, down from and up to a device (a WebDAV server on
// loopback behind the fake controller): each window must stay within 1.2 times the same requests
// made by the device object alone, one at a time. And an upload of 20,000 files queued in under
// 200 ms.

namespace {

constexpr int kTransferFolders = 50;
constexpr int kTransferFilesPerFolder = 20;

void TransferBenchWrite(const QString &path, const QByteArray &data)
{
    // QFile does not create missing folders, so the parent path is made first.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(data);
}

// The show's files below root: folder f00 to f49, each with 20 files of 4 KiB.
void TransferBenchShow(const QString &root)
{
    // Folder 7, file 3 becomes f07/file3.dat, filled with 4,096 times the letter d. Folder numbers
    // are padded to two digits, so that sorting by name keeps their order.
    for (int folder = 0; folder < kTransferFolders; ++folder)
        for (int file = 0; file < kTransferFilesPerFolder; ++file)
            TransferBenchWrite(QStringLiteral("%1/f%2/file%3.dat").arg(root).arg(folder, 2, 10, QLatin1Char('0')).arg(file),
                               QByteArray(4096, char('a' + file % 26)));
}

// A device on loopback whose card is the WebDAV server's folder.
struct TransferBenchDevice {
    // Members are destroyed in reverse order: the hold on the device is dropped before the fake
    // controller and the server it talks to go away.
    WebDAVServer server;
    FakeDevice fake;
    std::shared_ptr<Brevant> device;

    // The order counts: both servers must run before they are joined and before the fake's address
    // is used to make the device. On false, device stays null and must not be used.
    bool Start()
    {
        if (!server.Start() || !fake.Start())
            return false;
        fake.PassSdCardTo(server);
        fake.Script("/exe.cgi", QByteArray("OK"));
        device = MakeBenchDevice(fake.Address());
        return true;
    }
};

// The upload's requests by the device object alone: a folder made, then its files, then its
// sub-folders, one request at a time.
class TransferBenchStorer : public QObject, public QVWebDAVListener {
public:
    explicit TransferBenchStorer(Brevant &device) : mDevice(device) {}
    // Queues the whole tree before the first request, then spins the event loop until Next or an
    // error sets mDone. False means a failed step or no end within two minutes. Clearing the steps
    // lets a run follow one that broke off half way.
    bool Run(const QString &localFolder, const QString &devicePath)
    {
        mSteps.clear();
        Queue(localFolder, devicePath);
        mDone = mFailed = false;
        Next();
        return waitUntil([this] { return mDone; }, 120000) && !mFailed;
    }
    void FILE_ReceiveACK(const QString &, qint64, const QVariant &) override
    {
        // The next request leaves from the event loop, not from inside the reply's callback, so
        // calls do not nest deeper with every file. The timer is bound to this object and does not
        // fire once it is destroyed.
        QTimer::singleShot(0, this, [this] { Next(); });
    }
    void FILE_ReceiveDirectoryItem(const QString &, const QDateTime &, qint64, bool, const QVariant &) override {}
    // An error also sets mDone, or Run would wait out its full two minutes.
    void FILE_ReceiveError(qint64, const QString &, const QVariant &) override { mFailed = mDone = true; }
    void FILE_ReceiveObjectData(const QVariant &, const QVariant &) override {}

private:
    void Queue(const QString &local, const QString &device)
    {
        // The trailing slash marks a step as a folder to make; Next tells the two kinds apart by
        // it alone. A folder comes before its contents, because WebDAV refuses to create anything
        // below a missing parent. For Gala the steps start shows/Gala/, shows/Gala/f00/,
        // shows/Gala/f00/file0.dat, and come to 1 + 50 + 1,000.
        mSteps.append({local, device + u'/'});
        QStringList folders;
        for (const QFileInfo &entry : QDir(local).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name)) {
            if (entry.isDir())
                folders << entry.fileName();
            else
                mSteps.append({entry.filePath(), device + u'/' + entry.fileName()});
        }
        for (const QString &folder : std::as_const(folders))
            Queue(local + u'/' + folder, device + u'/' + folder);
    }
    void Next()
    {
        if (mSteps.isEmpty()) {
            mDone = true;
            return;
        }
        const auto [local, target] = mSteps.takeFirst();
        if (target.endsWith(u'/')) {
            mDevice.RequestCreateDirectory(QString(), target, this, QVariant());
        } else if (QFile file(local); file.open(QIODevice::ReadOnly)) {
            mDevice.RequestStoreFile(QString(), target, file.readAll(), OnExisting::Replace, this, QVariant());
        } else {
            // Without a request no reply would come to carry the run on, so an unreadable local
            // file ends it here as failed.
            mFailed = mDone = true;
        }
    }

    Brevant &mDevice;
    QList<std::pair<QString, QString>> mSteps;
    bool mDone = false;
    bool mFailed = false;
};

void BM_DownloadShow1000FilesByTheWindow(benchmark::State &state)
{
    TransferBenchDevice bench;
    if (!bench.Start()) {
        state.SkipWithError("the WebDAV server or the fake device did not start");
        return;
    }
    TransferBenchShow(bench.server.SdCard() + "/shows/Gala");
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir destination;
        state.ResumeTiming();
        // The QPointer turns null when the window is deleted, and that is the sign of the end the
        // wait below looks for. A close delay of 0 keeps the window's pause before closing out of
        // the figure.
        QPointer<DownloadShowWindow> window = new DownloadShowWindow(bench.device, "shows/Gala/", destination.path());
        window->closeDelayMs = 0;
        platform::Dialogs::Open(window);
        if (!waitUntil([&] { return window.isNull(); }, 120000)) {
            state.SkipWithError("the download did not end");
            return;
        }
        state.PauseTiming();
        if (!QFile::exists(destination.filePath("Gala/f49/file19.dat")))
            state.SkipWithError("the download left files out");
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DownloadShow1000FilesByTheWindow)->Unit(benchmark::kMillisecond)->Iterations(BenchIterations(3));

void BM_DownloadShow1000FilesByTheDeviceAlone(benchmark::State &state)
{
    TransferBenchDevice bench;
    if (!bench.Start()) {
        state.SkipWithError("the WebDAV server or the fake device did not start");
        return;
    }
    TransferBenchShow(bench.server.SdCard() + "/shows/Gala");
    // One walker serves all rounds, since Run resets its lists and flags.
    ShowWalker walker(*bench.device);
    for (auto _ : state) {
        if (!walker.Run("shows/Gala/")) {
            state.SkipWithError("a request failed");
            return;
        }
    }
}
BENCHMARK(BM_DownloadShow1000FilesByTheDeviceAlone)->Unit(benchmark::kMillisecond)->Iterations(BenchIterations(3));

void BM_UploadShow1000FilesByTheWindow(benchmark::State &state)
{
    TransferBenchDevice bench;
    QTemporaryDir local;
    if (!bench.Start()) {
        state.SkipWithError("the WebDAV server or the fake device did not start");
        return;
    }
    bench.server.MakeFolder("shows");
    TransferBenchShow(local.filePath("Gala"));
    for (auto _ : state) {
        state.PauseTiming();
        // The last round's copy is removed off the clock, so that every round creates its files
        // instead of replacing them. In the first round there is nothing to remove.
        QDir(bench.server.SdCard() + "/shows/Gala").removeRecursively();
        state.ResumeTiming();
        QPointer<UploadShowWindow> window = new UploadShowWindow(bench.device, local.filePath("Gala"));
        window->closeDelayMs = 0;
        platform::Dialogs::Open(window);
        if (!waitUntil([&] { return window.isNull(); }, 120000)) {
            state.SkipWithError("the upload did not end");
            return;
        }
        state.PauseTiming();
        if (!bench.server.Exists("shows/Gala/f49/file19.dat"))
            state.SkipWithError("the upload left files out");
        state.ResumeTiming();
    }
}
BENCHMARK(BM_UploadShow1000FilesByTheWindow)->Unit(benchmark::kMillisecond)->Iterations(BenchIterations(3));

void BM_UploadShow1000FilesByTheDeviceAlone(benchmark::State &state)
{
    TransferBenchDevice bench;
    QTemporaryDir local;
    if (!bench.Start()) {
        state.SkipWithError("the WebDAV server or the fake device did not start");
        return;
    }
    // The storer's first step makes shows/Gala/, so its parent must already be there.
    bench.server.MakeFolder("shows");
    TransferBenchShow(local.filePath("Gala"));
    TransferBenchStorer storer(*bench.device);
    for (auto _ : state) {
        state.PauseTiming();
        QDir(bench.server.SdCard() + "/shows/Gala").removeRecursively();
        state.ResumeTiming();
        if (!storer.Run(local.filePath("Gala"), "shows/Gala")) {
            state.SkipWithError("a request failed");
            return;
        }
    }
}
BENCHMARK(BM_UploadShow1000FilesByTheDeviceAlone)->Unit(benchmark::kMillisecond)->Iterations(BenchIterations(3));

void BM_UploadQueueOf20000Files(benchmark::State &state)
{
    QTemporaryDir local;
    for (int folder = 0; folder < 100; ++folder)
        for (int file = 0; file < 200; ++file)
            TransferBenchWrite(QStringLiteral("%1/site/d%2/p%3.html").arg(local.path()).arg(folder).arg(file), "x");
    qsizetype queued = 0;
    for (auto _ : state) {
        // The window is never opened and gets null for its first two arguments: the time covers
        // its construction, which fills the queue, the reading of the paths and its destruction.
        UploadFileWindow window(nullptr, nullptr, QStringLiteral("web/"), {local.filePath("site")});
        queued = window.PendingPaths().size();
    }
    // 100 folders of 200 files give 20,000; the 101 are the d folders and the site folder itself.
    if (queued != 20000 + 101)
        state.SkipWithError("the queue does not hold every file and folder");
}
BENCHMARK(BM_UploadQueueOf20000Files)->Unit(benchmark::kMillisecond);

} // namespace
