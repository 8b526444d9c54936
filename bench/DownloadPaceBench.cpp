// Download Show of a show of 2,998 small files in 34 folders from a WebDAV server on loopback, beside
// libcurl making the same requests in the same run: each folder's listing, then each file fetched and
// written to the disk, one request at a time, each on a connection of its own (the server keeps none
// open, as a device does not). The device object making the same requests alone, its bodies dropped,
// runs too: what it takes beyond curl is the device layer's, the window's own share is what the window
// takes beyond it. The three take turns, and each figure is the median of the runs. The target is a
// window within 1.15 times curl's time.
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QMap>
#include <QPointer>
#include <QTemporaryDir>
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
#include "device/Brevant.h"
#include "platform/Dialogs.h"
#include "ShowWalker.h"
#include "WebDAVServer.h"

namespace {

constexpr double kPaceTarget = 1.15;
// A run fails only above this: on a shared machine a busy neighbour slows one side of a turn by a
// third or more, while a thread started and joined for each file, as the window once did, took it
// to about 1.7.
constexpr double kPaceCeiling = 1.5;

// A show's files below the card by path, with their bytes, and its folders in the order curl lists
// them (each before its sub-folders).
struct PaceShow {
    QMap<QString, QByteArray> files;
    QStringList folders;
};

// A show as a programmer's may be: cue stacks, the numbered records of each kind, zones, stations
// with their buttons and a web folder; small files of 100 bytes to about 1.6 KiB, each its own.
PaceShow MakePaceShow()
{
    PaceShow show;
    const QString root = QStringLiteral("shows/Gala/");
    show.folders << root;
    const auto add = [&](const QString &folder, int count, const std::function<QString(int)> &name) {
        if (!show.folders.contains(folder))
            show.folders << folder;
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
    show.folders << root + "cues/";
    for (int stack = 1; stack <= 12; ++stack)
        add(root + QStringLiteral("cues/Act %1/").arg(stack), 125, [](int n) { return QStringLiteral("%1.00.cue").arg(n); });
    add(root + "macros/", 400, numbered(".macro"));
    add(root + "groups/", 200, numbered(".group"));
    add(root + "timers/", 150, numbered(".timer"));
    add(root + "rules/", 100, numbered(".rule"));
    add(root + "dmxtriggers/", 50, numbered(".dmxtrigger"));
    show.folders << root + "presets/";
    for (int zone = 1; zone <= 6; ++zone)
        add(root + QStringLiteral("presets/Zone %1/").arg(zone), 25, numbered(".zone"));
    show.folders << root + "stations/";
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

// libcurl making the same requests as the window: each folder listed (the same body, Depth 1), its
// files fetched and each written to its file, as "curl --create-dirs -o" would.
class PaceCurl {
public:
    explicit PaceCurl(const QString &address)
        : mBase("http://" + address.toLatin1() + "/sdcard/"), mHandle(curl_easy_init(), &curl_easy_cleanup)
    {
        mListingHeaders = curl_slist_append(mListingHeaders, "Depth: 1");
        mListingHeaders = curl_slist_append(mListingHeaders, "Content-Type: text/plain");
    }
    ~PaceCurl() { curl_slist_free_all(mListingHeaders); }
    PaceCurl(const PaceCurl &) = delete;
    PaceCurl &operator=(const PaceCurl &) = delete;

    // The whole show into destination; false, with why, when a request failed.
    bool Run(const PaceShow &show, const QString &destination, QString &why)
    {
        for (const QString &folder : show.folders) {
            if (!List(folder, why))
                return false;
            const QString local = PaceLocal(destination, folder);
            if (!QDir().mkpath(local)) {
                why = "could not make " + local;
                return false;
            }
            for (auto it = show.files.lowerBound(folder); it != show.files.cend() && it.key().startsWith(folder); ++it)
                if (it.key().indexOf(u'/', folder.size()) < 0 && !Fetch(it.key(), PaceLocal(destination, it.key()), why))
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
    bool Perform(const QString &path, long expected, QString &why)
    {
        CURL *h = mHandle.get();
        const QByteArray url = mBase + QUrl::toPercentEncoding(path, "/");
        curl_easy_setopt(h, CURLOPT_URL, url.constData());
        curl_easy_setopt(h, CURLOPT_FORBID_REUSE, 1L);
        const CURLcode code = curl_easy_perform(h);
        long status = 0;
        curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
        if (code == CURLE_OK && status == expected)
            return true;
        why = QStringLiteral("curl: %1 answered %2 (%3)").arg(path).arg(status).arg(QString::fromUtf8(curl_easy_strerror(code)));
        return false;
    }
    bool List(const QString &folder, QString &why)
    {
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
        CURL *h = mHandle.get();
        curl_easy_reset(h);
        curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, "PROPFIND");
        curl_easy_setopt(h, CURLOPT_HTTPHEADER, mListingHeaders);
        curl_easy_setopt(h, CURLOPT_POSTFIELDS, kBody);
        curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE, long(sizeof kBody - 1));
        curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &PaceCurl::Discard);
        return Perform(folder, 207, why);
    }
    bool Fetch(const QString &path, const QString &local, QString &why)
    {
        const std::unique_ptr<FILE, int (*)(FILE *)> file(std::fopen(QFile::encodeName(local).constData(), "wb"),
                                                          &std::fclose);
        if (!file) {
            why = "could not write " + local;
            return false;
        }
        CURL *h = mHandle.get();
        curl_easy_reset(h);
        curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &PaceCurl::IntoFile);
        curl_easy_setopt(h, CURLOPT_WRITEDATA, file.get());
        return Perform(path, 200, why);
    }

    QByteArray mBase;
    std::unique_ptr<CURL, void (*)(CURL *)> mHandle;
    curl_slist *mListingHeaders = nullptr;
};

double PaceMedian(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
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
    const auto device = MakeBenchDevice(server.Address());
    PaceCurl curl(server.Address());
    ShowWalker walker(*device);
    enum { kWindow, kDevice, kCurl, kContenders };
    static const char *const kNames[kContenders] = {"window", "device alone", "curl"};
    std::vector<double> ms[kContenders], windowPerCurl, devicePerCurl;
    for (auto _ : state) {
        QTemporaryDir windowCopy, curlCopy;
        PaceRun runs[kContenders];
        QString why;
        // Each takes its turn first, so that a drift of the machine's load weighs on all alike.
        for (int turn = 0; turn < kContenders && why.isEmpty(); ++turn) {
            switch ((turn + int(windowPerCurl.size())) % kContenders) {
            case kWindow:
                runs[kWindow] = PaceTimed([&] { return PaceByTheWindow(device, windowCopy.path()); });
                if (runs[kWindow].ms < 0 || !PaceShowArrived(show, windowCopy.path()))
                    why = QStringLiteral("the window's download did not end whole");
                break;
            case kDevice:
                runs[kDevice] = PaceTimed([&] { return walker.Run(QStringLiteral("shows/Gala/")); });
                if (runs[kDevice].ms < 0)
                    why = QStringLiteral("a request of the device object failed");
                break;
            case kCurl:
                runs[kCurl] = PaceTimed([&] { return curl.Run(show, curlCopy.path(), why); });
                if (why.isEmpty() && !PaceShowArrived(show, curlCopy.path()))
                    why = QStringLiteral("curl's copy of the show is not whole");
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
        devicePerCurl.push_back(runs[kDevice].ms / runs[kCurl].ms);
        std::printf("run %zu:", windowPerCurl.size());
        for (int c = 0; c < kContenders; ++c)
            std::printf(" %s %.0f ms (%.3f ms a file, the thread working %.0f ms);", kNames[c], runs[c].ms,
                        runs[c].ms / double(show.files.size()), runs[c].cpuMs);
        std::printf(" window %.3f times curl's\n", windowPerCurl.back());
    }
    const double ratio = PaceMedian(windowPerCurl);
    const double fewest = *std::min_element(windowPerCurl.begin(), windowPerCurl.end());
    const double most = *std::max_element(windowPerCurl.begin(), windowPerCurl.end());
    state.counters["window_ms"] = PaceMedian(ms[kWindow]);
    state.counters["device_ms"] = PaceMedian(ms[kDevice]);
    state.counters["curl_ms"] = PaceMedian(ms[kCurl]);
    state.counters["times_curl"] = ratio;
    state.counters["times_curl_min"] = fewest;
    state.counters["times_curl_max"] = most;
    state.counters["device_times_curl"] = PaceMedian(devicePerCurl);
    std::printf("Download Show of %lld files: %.3f times curl's time (median of %zu runs; %.3f to %.3f), %s the "
                "target of %.2f; the device object alone %.3f times curl's\n",
                static_cast<long long>(show.files.size()), ratio, windowPerCurl.size(), fewest, most,
                ratio <= kPaceTarget ? "within" : "over", kPaceTarget, PaceMedian(devicePerCurl));
    if (kBenchTimesJudged && windowPerCurl.size() > 1 && ratio > kPaceCeiling)
        state.SkipWithError(QStringLiteral("the window took %1 times curl's time, over the ceiling of %2")
                                .arg(ratio, 0, 'f', 3)
                                .arg(kPaceCeiling)
                                .toStdString()
                                .c_str());
}
BENCHMARK(BM_DownloadShow3000FilesBesideCurl)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(BenchIterations(9));

} // namespace
