// Download Show of a show of 2,998 small files in 34 folders from the tests' fake device on
// loopback (running on a thread of its own, its card Apache's WebDAV behind it), beside libcurl in the
// same run: curl making the very requests the window made, each folder's listing and each file, in the
// window's order, one at a time, each on a connection of its own that it asks the device to close; and
// curl making the window's GETs alone. Each file curl fetches is written to the disk, as "curl
// --create-dirs -o" would. Each file passes through the fake device and Apache both, so it takes
// longer than from Apache alone, as one from a device does. The device object making the window's
// requests alone, its bodies dropped, runs too: what it takes beyond curl is the device layer's, the
// window's own share is what the window takes beyond it. The four take turns, each run another first,
// and each figure is the median and range of the runs. Every download must be byte-identical to the
// card, and every window's requests those of the first, in its order. The targets: the window within
// curl's time for the same requests, and within 1.15 times curl's GETs alone.
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QMap>
#include <QPointer>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>
#include <vector>

#include "admin/DownloadShowWindow.h"
#include "BenchDevice.h"
#include "BenchRuns.h"
#include "FakeDevice.h"
#include "device/Brevant.h"
#include "platform/Dialogs.h"
#include "ShowWalker.h"
#include "WebDAVServer.h"

namespace {

// The window at most curl's time for the same requests, and at most 1.15 times curl's GETs alone.
constexpr double kPaceTarget = 1.0;
constexpr double kGetsTarget = 1.15;
// A median fails the run only above this: on a shared machine a busy neighbour slows one side of a
// turn by a third or more, while a thread started and joined for each file, as the window once did,
// took it to about 1.7 times curl's GETs.
constexpr double kPaceCeiling = 1.5;

// A show's files below the card by path, with their bytes.
struct PaceShow {
    QMap<QString, QByteArray> files;
};

// A show as a programmer's may be: cue stacks, the numbered records of each kind, zones, stations
// with their buttons and a web folder; small files of 100 bytes to about 1.6 KiB, each its own.
PaceShow MakePaceShow()
{
    PaceShow show;
    const QString root = QStringLiteral("shows/Gala/");
    const auto add = [&](const QString &folder, int count, const std::function<QString(int)> &name) {
        for (int i = 1; i <= count; ++i) {
            const QString path = folder + name(i);
            QByteArray bytes = path.toUtf8() + '\n';
            bytes += QByteArray(60 + (qsizetype(show.files.size()) * 37) % 1500, char('a' + i % 26));
            show.files.insert(path, bytes);
        }
    };
    const auto numbered = [](const char *suffix) {
        return [suffix](int n) { return QString::number(n) + QLatin1String(suffix); };
    };
    show.files.insert(root + "show.cfg", "name = \"Gala\";\n");
    show.files.insert(root + "variables.cfg", "variables = ( );\n");
    for (int stack = 1; stack <= 12; ++stack)
        add(root + QStringLiteral("cues/Act %1/").arg(stack), 125, [](int n) { return QStringLiteral("%1.00.cue").arg(n); });
    add(root + "macros/", 400, numbered(".macro"));
    add(root + "groups/", 200, numbered(".group"));
    add(root + "timers/", 150, numbered(".timer"));
    add(root + "rules/", 100, numbered(".rule"));
    add(root + "dmxtriggers/", 50, numbered(".dmxtrigger"));
    for (int zone = 1; zone <= 6; ++zone)
        add(root + QStringLiteral("presets/Zone %1/").arg(zone), 25, numbered(".zone"));
    for (int station = 1; station <= 6; ++station) {
        const QString folder = root + QStringLiteral("stations/%1/").arg(station);
        add(folder, 1, [](int) { return QStringLiteral("station.cfg"); });
        add(folder, 40, numbered(".button"));
    }
    add(root + "web/", 200, [](int n) { return QStringLiteral("page%1.html").arg(n); });
    return show;
}

// The processor time this thread has taken, in milliseconds: the share of a run's time that is the
// program's own work rather than a wait for the server.
double PaceThreadCpuMs()
{
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Where a file of the show lies in a copy made into destination.
QString PaceLocal(const QString &destination, const QString &devicePath)
{
    return QDir(destination).filePath(devicePath.mid(int(qstrlen("shows/"))));
}

// Whether the copy of the show in destination holds every file with its bytes, and nothing more.
bool PaceShowArrived(const PaceShow &show, const QString &destination)
{
    qsizetype count = 0;
    for (QDirIterator it(PaceLocal(destination, QStringLiteral("shows/Gala")), QDir::Files | QDir::Hidden,
                         QDirIterator::Subdirectories);
         it.hasNext(); it.next())
        ++count;
    if (count != show.files.size())
        return false;
    for (auto it = show.files.cbegin(); it != show.files.cend(); ++it) {
        QFile arrived(PaceLocal(destination, it.key()));
        if (!arrived.open(QIODevice::ReadOnly) || arrived.readAll() != it.value())
            return false;
    }
    return true;
}

// How long a run took, and how much of it the thread spent working.
struct PaceRun {
    double ms = -1;
    double cpuMs = 0;
};

// Times run on this thread.
PaceRun PaceTimed(const std::function<bool()> &run)
{
    const double cpu = PaceThreadCpuMs();
    QElapsedTimer clock;
    clock.start();
    if (!run())
        return {};
    return {double(clock.nsecsElapsed()) / 1e6, PaceThreadCpuMs() - cpu};
}

// The window's download into destination; false when it did not end.
bool PaceByTheWindow(const std::shared_ptr<Brevant> &device, const QString &destination)
{
    QPointer<DownloadShowWindow> window = new DownloadShowWindow(device, QStringLiteral("shows/Gala/"), destination);
    window->closeDelayMs = 0;
    QEventLoop loop;
    QObject::connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
    QTimer::singleShot(300000, &loop, &QEventLoop::quit);
    platform::Dialogs::Open(window);
    loop.exec();
    if (!window)
        return true;
    delete window;
    return false;
}

// One request as the device had it.
struct PaceRequest {
    QByteArray method;
    QByteArray target; // path as sent
    bool operator==(const PaceRequest &) const = default;
};

// The tests' fake device in front of server, on a thread of its own: curl holds this thread while it
// waits for an answer, and the device must answer it all the same.
class PaceDevice {
public:
    explicit PaceDevice(const WebDAVServer &server) : mDevice(new FakeDevice)
    {
        mDevice->moveToThread(&mThread);
        QObject::connect(&mThread, &QThread::finished, mDevice, &QObject::deleteLater);
        mThread.start();
        QMetaObject::invokeMethod(
            mDevice,
            [this, &server] {
                mStarted = mDevice->Start();
                mDevice->PassSdCardTo(server);
            },
            Qt::BlockingQueuedConnection);
    }
    ~PaceDevice()
    {
        mThread.quit();
        mThread.wait();
    }
    PaceDevice(const PaceDevice &) = delete;
    PaceDevice &operator=(const PaceDevice &) = delete;

    bool Started() const { return mStarted; }
    QString Address() const { return QStringLiteral("127.0.0.1:%1").arg(Port()); }
    // The requests it has had since it was last asked, in the order they came.
    QList<PaceRequest> TakeRequests()
    {
        QList<PaceRequest> taken;
        QMetaObject::invokeMethod(
            mDevice,
            [this, &taken] {
                for (const FakeDevice::Request &request : std::as_const(mDevice->requests))
                    taken.append({request.method, request.target});
                mDevice->requests.clear();
            },
            Qt::BlockingQueuedConnection);
        return taken;
    }

private:
    quint16 Port() const
    {
        quint16 port = 0;
        QMetaObject::invokeMethod(mDevice, [this, &port] { port = mDevice->Port(); }, Qt::BlockingQueuedConnection);
        return port;
    }
    QThread mThread;
    FakeDevice *mDevice;
    bool mStarted = false;
};

// libcurl making requests as the window made them: a listing with the window's body and Depth 1, its
// answer dropped; a file written to its place in a copy of the show, its folder made with the first.
// Each goes on a connection of its own, which the device is asked to close. Where each request goes
// and where its file lies are worked out before the clock starts, so that curl's time is its own.
class PaceCurl {
public:
    PaceCurl()
        : mListing(curl_easy_init(), &curl_easy_cleanup), mFetching(curl_easy_init(), &curl_easy_cleanup)
    {
        mClose = curl_slist_append(mClose, "Connection: close");
        mListingHeaders = curl_slist_append(mListingHeaders, "Depth: 1");
        mListingHeaders = curl_slist_append(mListingHeaders, "Content-Type: text/plain");
        mListingHeaders = curl_slist_append(mListingHeaders, "Connection: close");
        // The body the program's listing sends.
        static const char kBody[] = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                                    "<D:propfind xmlns:D=\"DAV:\">\n"
                                    "<D:prop>\n"
                                    "<D:getlastmodified/>\n"
                                    "<D:getcontentlength/>\n"
                                    "<D:creationdate/>\n"
                                    "<D:resourcetype/>\n"
                                    "</D:prop>\n"
                                    "</D:propfind>\n";
        CURL *listing = mListing.get();
        curl_easy_setopt(listing, CURLOPT_CUSTOMREQUEST, "PROPFIND");
        curl_easy_setopt(listing, CURLOPT_HTTPHEADER, mListingHeaders);
        curl_easy_setopt(listing, CURLOPT_POSTFIELDS, kBody);
        curl_easy_setopt(listing, CURLOPT_POSTFIELDSIZE, long(sizeof kBody - 1));
        curl_easy_setopt(listing, CURLOPT_WRITEFUNCTION, &PaceCurl::Discard);
        curl_easy_setopt(listing, CURLOPT_FORBID_REUSE, 1L);
        CURL *fetching = mFetching.get();
        curl_easy_setopt(fetching, CURLOPT_HTTPHEADER, mClose);
        curl_easy_setopt(fetching, CURLOPT_WRITEFUNCTION, &PaceCurl::IntoFile);
        curl_easy_setopt(fetching, CURLOPT_FORBID_REUSE, 1L);
    }
    ~PaceCurl()
    {
        curl_slist_free_all(mListingHeaders);
        curl_slist_free_all(mClose);
    }
    PaceCurl(const PaceCurl &) = delete;
    PaceCurl &operator=(const PaceCurl &) = delete;

    // The requests as curl makes them from address, their files into destination.
    struct Request {
        QByteArray url;
        QByteArray file;   // none for a listing
        QByteArray folder; // the file's folder where it is the first of it, to be made
    };
    static std::vector<Request> Prepare(const QList<PaceRequest> &requests, const QString &address,
                                        const QString &destination)
    {
        std::vector<Request> prepared;
        QString folder;
        for (const PaceRequest &request : requests) {
            Request made;
            made.url = "http://" + address.toLatin1() + request.target;
            if (request.method != "PROPFIND") {
                const QString devicePath = QUrl::fromPercentEncoding(request.target).mid(int(qstrlen("/sdcard/")));
                const QString local = PaceLocal(destination, devicePath);
                made.file = QFile::encodeName(local);
                if (const QString at = QFileInfo(local).path(); at != folder) {
                    made.folder = QFile::encodeName(at);
                    folder = at;
                }
            }
            prepared.push_back(std::move(made));
        }
        return prepared;
    }

    // The requests, one at a time; false, with why, when one failed.
    bool Run(const std::vector<Request> &requests, QString &why)
    {
        for (const Request &request : requests) {
            if (request.file.isEmpty()) {
                if (!Perform(mListing.get(), request.url, 207, why))
                    return false;
                continue;
            }
            if (!request.folder.isEmpty() && !QDir().mkpath(QFile::decodeName(request.folder))) {
                why = "could not make " + QFile::decodeName(request.folder);
                return false;
            }
            const std::unique_ptr<FILE, int (*)(FILE *)> file(std::fopen(request.file.constData(), "wb"), &std::fclose);
            if (!file) {
                why = "could not write " + QFile::decodeName(request.file);
                return false;
            }
            curl_easy_setopt(mFetching.get(), CURLOPT_WRITEDATA, file.get());
            if (!Perform(mFetching.get(), request.url, 200, why))
                return false;
        }
        return true;
    }

private:
    static size_t Discard(char *, size_t size, size_t count, void *) { return size * count; }
    static size_t IntoFile(char *data, size_t size, size_t count, void *file)
    {
        return std::fwrite(data, size, count, static_cast<FILE *>(file)) * size;
    }
    static bool Perform(CURL *h, const QByteArray &url, long expected, QString &why)
    {
        curl_easy_setopt(h, CURLOPT_URL, url.constData());
        const CURLcode code = curl_easy_perform(h);
        long status = 0;
        curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
        if (code == CURLE_OK && status == expected)
            return true;
        why = QStringLiteral("curl: %1 answered %2 (%3)")
                  .arg(QString::fromLatin1(url))
                  .arg(status)
                  .arg(QString::fromUtf8(curl_easy_strerror(code)));
        return false;
    }

    std::unique_ptr<CURL, void (*)(CURL *)> mListing;
    std::unique_ptr<CURL, void (*)(CURL *)> mFetching;
    curl_slist *mListingHeaders = nullptr;
    curl_slist *mClose = nullptr;
};

// The median and range of a list of figures.
struct PaceSpread {
    double median = 0;
    double least = 0;
    double most = 0;
};

PaceSpread PaceSpreadOf(const std::vector<double> &values)
{
    if (values.empty())
        return {};
    return {BenchMedian(values), *std::min_element(values.begin(), values.end()),
            *std::max_element(values.begin(), values.end())};
}

void BM_DownloadShow3000FilesBesideCurl(benchmark::State &state)
{
    WebDAVServer server;
    if (!server.Start()) {
        state.SkipWithError(("WebDAV server: " + server.ErrorText()).toStdString().c_str());
        return;
    }
    const PaceShow show = MakePaceShow();
    for (auto it = show.files.cbegin(); it != show.files.cend(); ++it)
        server.WriteFile(it.key(), it.value());
    PaceDevice fake(server);
    if (!fake.Started()) {
        state.SkipWithError("the fake device did not start");
        return;
    }
    const auto device = MakeBenchDevice(fake.Address());
    PaceCurl curl;
    ShowWalker walker(*device);
    // A first download, untimed, says which requests the window makes and in which order.
    QList<PaceRequest> requests, gets;
    {
        QTemporaryDir first;
        if (!PaceByTheWindow(device, first.path()) || !PaceShowArrived(show, first.path())) {
            state.SkipWithError("the window's first download did not end whole");
            return;
        }
        requests = fake.TakeRequests();
        QCryptographicHash digest(QCryptographicHash::Sha1);
        for (const PaceRequest &request : std::as_const(requests)) {
            digest.addData(request.method + ' ' + request.target + '\n');
            if (request.method == "GET")
                gets.append(request);
        }
        // Two builds that make the same requests in the same order print the same digest.
        std::printf("the window's requests: %lld, their digest %s\n", static_cast<long long>(requests.size()),
                    digest.result().toHex().constData());
    }
    enum { kWindow, kDevice, kCurl, kCurlGets, kContenders };
    static const char *const kNames[kContenders] = {"window", "device alone", "curl", "curl's GETs"};
    std::vector<double> ms[kContenders], windowPerCurl, windowPerGets, devicePerCurl;
    // curl making these requests into destination, its copy checked against the card.
    const auto byCurl = [&](const QList<PaceRequest> &made, const QString &destination, const char *notWhole,
                            QString &why) {
        const auto prepared = PaceCurl::Prepare(made, fake.Address(), destination);
        const PaceRun run = PaceTimed([&] { return curl.Run(prepared, why); });
        if (why.isEmpty() && !PaceShowArrived(show, destination))
            why = QString::fromUtf8(notWhole);
        fake.TakeRequests();
        return run;
    };
    for (auto _ : state) {
        QTemporaryDir windowCopy, curlCopy, getsCopy;
        PaceRun runs[kContenders];
        QString why;
        // Each takes its turn first, so that a drift of the machine's load weighs on all alike.
        for (int turn = 0; turn < kContenders && why.isEmpty(); ++turn) {
            switch ((turn + int(windowPerCurl.size())) % kContenders) {
            case kWindow:
                runs[kWindow] = PaceTimed([&] { return PaceByTheWindow(device, windowCopy.path()); });
                if (runs[kWindow].ms < 0 || !PaceShowArrived(show, windowCopy.path()))
                    why = QStringLiteral("the window's download did not end whole");
                else if (fake.TakeRequests() != requests)
                    why = QStringLiteral("the window's requests were not those of its first download");
                break;
            case kDevice:
                runs[kDevice] = PaceTimed([&] { return walker.Run(QStringLiteral("shows/Gala/")); });
                if (runs[kDevice].ms < 0)
                    why = QStringLiteral("a request of the device object failed");
                fake.TakeRequests();
                break;
            case kCurl:
                runs[kCurl] = byCurl(requests, curlCopy.path(), "curl's copy of the show is not whole", why);
                break;
            case kCurlGets:
                runs[kCurlGets] = byCurl(gets, getsCopy.path(), "the copy of curl's GETs is not whole", why);
                break;
            }
        }
        if (!why.isEmpty()) {
            state.SkipWithError(why.toStdString().c_str());
            return;
        }
        state.SetIterationTime(runs[kWindow].ms / 1000);
        for (int c = 0; c < kContenders; ++c)
            ms[c].push_back(runs[c].ms);
        windowPerCurl.push_back(runs[kWindow].ms / runs[kCurl].ms);
        windowPerGets.push_back(runs[kWindow].ms / runs[kCurlGets].ms);
        devicePerCurl.push_back(runs[kDevice].ms / runs[kCurl].ms);
        std::printf("run %zu:", windowPerCurl.size());
        for (int c = 0; c < kContenders; ++c)
            std::printf(" %s %.0f ms (%.3f ms a file, the thread working %.0f ms);", kNames[c], runs[c].ms,
                        runs[c].ms / double(show.files.size()), runs[c].cpuMs);
        std::printf(" window %.3f times curl's, %.3f times curl's GETs\n", windowPerCurl.back(), windowPerGets.back());
    }
    const PaceSpread perCurl = PaceSpreadOf(windowPerCurl);
    const PaceSpread perGets = PaceSpreadOf(windowPerGets);
    state.counters["window_ms"] = BenchMedian(ms[kWindow]);
    state.counters["device_ms"] = BenchMedian(ms[kDevice]);
    state.counters["curl_ms"] = BenchMedian(ms[kCurl]);
    state.counters["curl_gets_ms"] = BenchMedian(ms[kCurlGets]);
    state.counters["times_curl"] = perCurl.median;
    state.counters["times_curl_min"] = perCurl.least;
    state.counters["times_curl_max"] = perCurl.most;
    state.counters["times_gets"] = perGets.median;
    state.counters["times_gets_min"] = perGets.least;
    state.counters["times_gets_max"] = perGets.most;
    state.counters["device_times_curl"] = BenchMedian(devicePerCurl);
    std::printf("Download Show of %lld files in %lld requests: %.3f times the time of curl making the same "
                "requests (median of %zu runs; %.3f to %.3f), %s the target of %.2f; %.3f times curl's GETs alone "
                "(%.3f to %.3f), %s the target of %.2f; the device object alone %.3f times curl's\n",
                static_cast<long long>(show.files.size()), static_cast<long long>(requests.size()), perCurl.median,
                windowPerCurl.size(), perCurl.least, perCurl.most, perCurl.median <= kPaceTarget ? "within" : "over",
                kPaceTarget, perGets.median, perGets.least, perGets.most,
                perGets.median <= kGetsTarget ? "within" : "over", kGetsTarget, BenchMedian(devicePerCurl));
    if (kBenchTimesJudged && windowPerGets.size() > 1 && perGets.median > kPaceCeiling)
        state.SkipWithError(QStringLiteral("the window took %1 times curl's time, over the ceiling of %2")
                                .arg(perGets.median, 0, 'f', 3)
                                .arg(kPaceCeiling)
                                .toStdString()
                                .c_str());
}
BENCHMARK(BM_DownloadShow3000FilesBesideCurl)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(BenchIterations(15));

} // namespace
