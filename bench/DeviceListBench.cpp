#include <QApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

#include "app/AppPictures.h"
#include "app/QVDeviceListBox.h"
#include "device/Brevant.h"

// The navigator's device list with 200 devices, one of them expanded and holding 500 shows that
// arrive entry by entry, as a directory listing delivers them.

namespace {

struct BigList {
    // Destroyed last: the devices go with the benchmark, not at the next one's first turn of the event
    // loop, where two hundred of them would start polling and open a connection each.
    struct DeleteDevicesAtEnd {
        ~DeleteDevicesAtEnd() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    } deleteDevicesAtEnd;
    QVDeviceListBox list;
    std::vector<std::shared_ptr<Brevant>> devices;
    Brevant *target = nullptr;

    BigList()
    {
        AppPictures::Register();
        list.resize(668, 400);
        for (int i = 0; i < 200; ++i) {
            DeviceIdentity identity;
            identity.deviceName = QStringLiteral("Rack %1").arg(i, 3, 10, QLatin1Char('0'));
            identity.serialNumber = QStringLiteral("QV2-%1").arg(i);
            // Nothing answers here; the row's own requests end at once.
            identity.ipAddress = QStringLiteral("127.0.0.1:9");
            identity.isRemote = true;
            identity.model = 200;
            auto device = Brevant::MakeShared(identity);
            list.AddDeviceToList(device);
            devices.push_back(device);
        }
        target = devices[100].get();
        list.SetExpanded(list.RowForDevice(target), true);
    }
    void ListShows(int count)
    {
        // Names in an order that makes every entry land somewhere inside the run.
        for (int i = 0; i < count; ++i) {
            const int n = (i * 7919) % count;
            list.ShowListed(target, QStringLiteral("shows/Show %1/").arg(n, 4, 10, QLatin1Char('0')));
        }
        list.ShowsListingEnded();
    }
};

void BM_DeviceList_List500Shows(benchmark::State &state)
{
    BigList big;
    for (auto _ : state) {
        big.list.MarkRowsForDelete(big.target);
        big.list.DeleteMarkedRows();
        big.ListShows(500);
    }
    state.counters["rows"] = big.list.ListCount();
}
BENCHMARK(BM_DeviceList_List500Shows)->Unit(benchmark::kMillisecond);

void BM_DeviceList_ScrollStep(benchmark::State &state)
{
    BigList big;
    big.ListShows(500);
    QImage image(big.list.size(), QImage::Format_ARGB32_Premultiplied);
    int top = 0;
    for (auto _ : state) {
        top = (top + 1) % 600;
        big.list.SetScrollPosition(top);
        big.list.render(&image);
    }
}
BENCHMARK(BM_DeviceList_ScrollStep)->Unit(benchmark::kMicrosecond);

} // namespace
