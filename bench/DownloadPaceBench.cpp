// Download Show of a show of 3,001 small files from a WebDAV server on loopback, beside libcurl
// making the same requests in the same run: each folder's listing, then each file fetched and
// written to the disk, one request at a time, each on a connection of its own (the server keeps
// none open, as a device does not). The two take turns, and the figure is the median of the runs'
// ratios. The target is at most 1.15 times curl's time.
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>
#include <vector>

#include "admin/DownloadShowWindow.h"
#include "BenchDevice.h"
#include "BenchRuns.h"
#include "device/Brevant.h"
#include "platform/Dialogs.h"
#include "WebDAVServer.h"

namespace {

constexpr double kPaceTarget = 1.15;
// A run fails only above this: on a shared machine a busy neighbour slows one side of a turn by a
// third or more, while a thread started and joined for each file, as the window once did, took it
// to about 1.7.
constexpr double kPaceCeiling = 1.5;

constexpr int kPaceFolders = 30;
constexpr int kPaceFilesPerFolder = 100;
constexpr int kPaceShowFiles = kPaceFolders * kPaceFilesPerFolder + 1;

// The show's folders and files below the card, as the window walks them: the show's folder, its
// file, then each folder with its files.
struct PaceShow {
    QStringList folders;           // "shows/Gala/", "shows/Gala/f00/"...
    QList<QStringList> filesUnder; // the files of each folder, in the same order
};

// Small files of sizes from 64 bytes to about 1.5 KiB, each with bytes of its own.
QByteArray PaceFileBytes(int folder, int file)
{
    QByteArray bytes = QStringLiteral("cue %1.%2\n").arg(folder).arg(file).toLatin1();
    bytes += QByteArray(64 + (folder * 131 + file * 37) % 1500, char('a' + (folder + file) % 26));
    return bytes;
}

PaceShow WritePaceShow(const WebDAVServer &server)
{
    PaceShow show;
    show.folders << QStringLiteral("shows/Gala/");
    show.filesUnder << QStringList{QStringLiteral("shows/Gala/show.cfg")};
    server.WriteFile(QStringLiteral("shows/Gala/show.cfg"), "name = \"Gala\";\n");
    for (int folder = 0; folder < kPaceFolders; ++folder) {
        const QString path = QStringLiteral("shows/Gala/f%1/").arg(folder, 2, 10, QLatin1Char('0'));
        QStringList files;
        for (int file = 0; file < kPaceFilesPerFolder; ++file) {
            files << path + QStringLiteral("c%1.cue").arg(file);
            server.WriteFile(files.last(), PaceFileBytes(folder, file));
        }
        show.folders << path;
        show.filesUnder << files;
    }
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

// Whether every file of the show stands below root with its bytes.
bool PaceShowArrived(const QString &root)
{
    int count = 0;
    for (QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext(); it.next())
        ++count;
    if (count != kPaceShowFiles)
        return false;
    for (int folder = 0; folder < kPaceFolders; ++folder)
        for (int file : {0, kPaceFilesPerFolder - 1}) {
            QFile arrived(QStringLiteral("%1/f%2/c%3.cue").arg(root).arg(folder, 2, 10, QLatin1Char('0')).arg(file));
            if (!arrived.open(QIODevice::ReadOnly) || arrived.readAll() != PaceFileBytes(folder, file))
                return false;
        }
    return true;
}

// How long a run took, and how much of it the thread spent working.
struct PaceRun {
    double ms = -1;
    double cpuMs = 0;
};

// The window's download into destination; no time when it did not end.
PaceRun PaceByTheWindow(const std::shared_ptr<Brevant> &device, const QString &destination)
{
    const double cpu = PaceThreadCpuMs();
    QElapsedTimer clock;
    clock.start();
    QPointer<DownloadShowWindow> window = new DownloadShowWindow(device, QStringLiteral("shows/Gala/"), destination);
    window->closeDelayMs = 0;
    QEventLoop loop;
    QObject::connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
    QTimer::singleShot(300000, &loop, &QEventLoop::quit);
    platform::Dialogs::Open(window);
    loop.exec();
    const PaceRun run{double(clock.nsecsElapsed()) / 1e6, PaceThreadCpuMs() - cpu};
    if (window) {
        delete window;
        return {};
    }
    return run;
}

// libcurl making the same requests as the window, in the same order: each folder listed (the same
// body, Depth 1), its files fetched and each written to its file, as "curl --create-dirs -o" would.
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

    // The whole show into destination; no time, with why, when a request failed.
    PaceRun Run(const PaceShow &show, const QString &destination, QString &why)
    {
        const double cpu = PaceThreadCpuMs();
        QElapsedTimer clock;
        clock.start();
        for (qsizetype i = 0; i < show.folders.size(); ++i) {
            if (!List(show.folders[i], why))
                return {};
            const QString folder = Local(destination, show.folders[i]);
            if (!QDir().mkpath(folder)) {
                why = "could not make " + folder;
                return {};
            }
            for (const QString &file : show.filesUnder[i])
                if (!Fetch(file, Local(destination, file), why))
                    return {};
        }
        return {double(clock.nsecsElapsed()) / 1e6, PaceThreadCpuMs() - cpu};
    }

private:
    static QString Local(const QString &destination, const QString &devicePath)
    {
        return QDir(destination).filePath(devicePath.mid(int(qstrlen("shows/"))));
    }
    static size_t Discard(char *, size_t size, size_t count, void *) { return size * count; }
    static size_t IntoFile(char *data, size_t size, size_t count, void *file)
    {
        return std::fwrite(data, size, count, static_cast<FILE *>(file)) * size;
    }
    bool Perform(const QString &path, long expected, QString &why)
    {
        CURL *h = mHandle.get();
        const QByteArray url = mBase + path.toUtf8();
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
    const PaceShow show = WritePaceShow(server);
    const auto device = MakeBenchDevice(server.Address());
    PaceCurl curl(server.Address());
    std::vector<double> windowMs, curlMs, ratios;
    for (auto _ : state) {
        // Each takes its turn first, so that a drift of the machine's load weighs on both alike.
        const bool windowFirst = ratios.size() % 2 == 0;
        QTemporaryDir windowCopy, curlCopy;
        PaceRun window, byCurl;
        QString why;
        for (int turn = 0; turn < 2 && why.isEmpty(); ++turn) {
            if ((turn == 0) == windowFirst) {
                window = PaceByTheWindow(device, windowCopy.path());
                if (window.ms < 0 || !PaceShowArrived(QDir(windowCopy.path()).filePath(QStringLiteral("Gala"))))
                    why = QStringLiteral("the window's download did not end whole");
            } else {
                byCurl = curl.Run(show, curlCopy.path(), why);
                if (why.isEmpty() && !PaceShowArrived(QDir(curlCopy.path()).filePath(QStringLiteral("Gala"))))
                    why = QStringLiteral("curl's copy of the show is not whole");
            }
        }
        if (!why.isEmpty()) {
            state.SkipWithError(why.toStdString().c_str());
            return;
        }
        state.SetIterationTime(window.ms / 1000);
        windowMs.push_back(window.ms);
        curlMs.push_back(byCurl.ms);
        ratios.push_back(window.ms / byCurl.ms);
        std::printf("run %zu: window %.0f ms (%.3f ms a file, the thread working %.0f ms), curl %.0f ms (%.3f ms a "
                    "file, working %.0f ms): %.3f times curl's\n",
                    ratios.size(), window.ms, window.ms / kPaceShowFiles, window.cpuMs, byCurl.ms,
                    byCurl.ms / kPaceShowFiles, byCurl.cpuMs, ratios.back());
    }
    const double ratio = PaceMedian(ratios);
    const double fewest = *std::min_element(ratios.begin(), ratios.end());
    const double most = *std::max_element(ratios.begin(), ratios.end());
    state.counters["window_ms"] = PaceMedian(windowMs);
    state.counters["curl_ms"] = PaceMedian(curlMs);
    state.counters["times_curl"] = ratio;
    state.counters["times_curl_min"] = fewest;
    state.counters["times_curl_max"] = most;
    std::printf("Download Show of %d files: %.3f times curl's time (median of %zu runs; %.3f to %.3f), %s the "
                "target of %.2f\n",
                kPaceShowFiles, ratio, ratios.size(), fewest, most, ratio <= kPaceTarget ? "within" : "over",
                kPaceTarget);
    if (kBenchTimesJudged && ratios.size() > 1 && ratio > kPaceCeiling)
        state.SkipWithError(QStringLiteral("the window took %1 times curl's time, over the ceiling of %2")
                                .arg(ratio, 0, 'f', 3)
                                .arg(kPaceCeiling)
                                .toStdString()
                                .c_str());
}
BENCHMARK(BM_DownloadShow3000FilesBesideCurl)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(BenchIterations(7));

} // namespace
