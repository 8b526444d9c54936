#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

#include "device/Brevant.h"
#include "device/RequestReply.h"
#include "editors/stations/StationsEditorPanel.h"
#include "model/StationResource.h"
#include "OfflineReplies.h"
#include "PageHostStub.h"
#include "panels/QVResourceListBox.h"
#include "panels/QVStationMenu.h"

// The Stations page listing a touch-screen station's folder of 1,000 button files into its
// navigation list, offline: the listing, the rows in number order and the end of the listing must
// take under 100 ms.

namespace {

constexpr int kStationsBenchButtons = 1000;

const QString &StationsBenchShow()
{
    static QTemporaryDir dir;
    static const QString show = [] {
        const QString path = dir.path() + "/Show/";
        QDir().mkpath(path + "stations/1");
        // Written in an order other than the numbers', as a card lists them.
        for (int i = kStationsBenchButtons; i >= 1; --i) {
            QFile file(path + QStringLiteral("stations/1/%1.button").arg(i));
            if (file.open(QIODevice::WriteOnly))
                file.write("B");
        }
        return path;
    }();
    return show;
}

// Listings go to the offline project; loads are taken and never answered.
class StationsBenchHost : public PageHostStub {
public:
    explicit StationsBenchHost(Brevant &device) : mDevice(device) {}
    QString showPath() const override { return StationsBenchShow(); }
    void GetDirectoryListingFromPath(const QString &path, RequestReply *listener) override
    {
        mDevice.GetDirectoryListingFromPath(StationsBenchShow(), path, listener, {});
    }
    void RequestLoadResource(const std::shared_ptr<Resource> &, RequestReply *) override {}

private:
    Brevant &mDevice;
};

void BM_StationsListAThousandButtonFiles(benchmark::State &state)
{
    DeviceIdentity projectIdentity;
    projectIdentity.localFile = QDir(StationsBenchShow());
    projectIdentity.online = false;
    Brevant project(projectIdentity);
    StationsBenchHost host(project);
    StationsEditorPanel page;
    page.SetHost(&host);
    page.NavigationList()->fileRequests(&host);
    page.StationMenu()->fileRequests(&host);
    auto station = std::make_shared<StationResource>(1);
    if (!station->name(QStringLiteral("Wall")) || !station->style(QStringLiteral("Tessel"))) {
        state.SkipWithError("the station's texts were refused");
        return;
    }
    station->driverID(4);
    station->buttons(-1);
    station->directory = QStringLiteral("stations/1/");
    page.StationMenu()->AddResourceWithID(1, station, QStringLiteral("1"), 0, QDateTime());
    page.StationMenu()->itemIndex(1);
    for (auto _ : state) {
        page.BuildNavigationList(station, false);
        AwaitOfflineReplies();
        benchmark::DoNotOptimize(page.NavigationList()->ListCount());
    }
    // A row each, besides the headings.
    if (page.NavigationList()->ListCount() < kStationsBenchButtons)
        state.SkipWithError("the buttons were not listed");
}
BENCHMARK(BM_StationsListAThousandButtonFiles)->Unit(benchmark::kMillisecond);

} // namespace
