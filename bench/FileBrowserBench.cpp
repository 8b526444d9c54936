#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "device/Brevant.h"
#include "device/EditorWindowRequests.h"
#include "panels/QVFileBrowserListBox.h"

// The device file browser filled from an offline project's folder of 2,000 files: the whole
// refresh, from the request to the sorted rows, as the sounds page does when it becomes active.

namespace {

class ProjectFiles : public EditorWindowRequests {
public:
    ProjectFiles(Brevant *device, QString showPath) : mDevice(device), mShowPath(std::move(showPath)) {}
    QString showPath() const override { return mShowPath; }
    bool GetDirectoryListingFromPath(const QString &path, QVWebDAVListener *listener,
                                     const QVariant &userData) override
    {
        return mDevice->GetDirectoryListingFromPath(mShowPath, path, listener, userData);
    }
    bool RequestLoadResource(const std::shared_ptr<Resource> &, QVWebDAVListener *, const QVariant &) override
    {
        return false;
    }
    bool RequestCreateDirectory(const QString &, QVWebDAVListener *, const QVariant &) override { return false; }
    bool RequestDeletePath(const QString &, QVWebDAVListener *, const QVariant &) override { return false; }
    bool RequestMoveFile(const QString &, const QString &, QVWebDAVListener *, const QVariant &) override
    {
        return false;
    }
    bool RequestStoreFile(const QString &, const QByteArray &, QVWebDAVListener *, const QVariant &) override
    {
        return false;
    }
    bool RequestStoreResource(const std::shared_ptr<Resource> &, QVWebDAVListener *, const QVariant &) override
    {
        return false;
    }

private:
    Brevant *mDevice;
    QString mShowPath;
};

void FileBrowserFill2000(benchmark::State &state)
{
    QTemporaryDir project;
    QDir().mkpath(project.path() + "/audio");
    // Names in no particular order, some differing only in letter case.
    for (int i = 0; i < 2000; ++i) {
        const int n = (i * 7919) % 2000;
        QFile file(project.path() + QStringLiteral("/audio/%1Track %2.wav").arg(n % 3 ? "" : "a").arg(n));
        file.open(QIODevice::WriteOnly);
        file.write("x");
    }
    auto device = Brevant::MakeShared(); // no address: an offline project
    ProjectFiles files(device.get(), project.path() + "/");
    QVFileBrowserListBox list;
    list.path = QStringLiteral("audio/");
    list.brevant(device.get());
    list.fileRequests(&files);
    list.resize(600, 400);
    list.show();
    QApplication::processEvents();
    for (auto _ : state) {
        list.DeleteAllRows();
        list.RefreshListing(list.path, -1);
        // The rows are painted once.
        QApplication::processEvents();
    }
    state.counters["rows"] = list.ListCount();
}
BENCHMARK(FileBrowserFill2000)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace
