#pragma once
#include <QObject>
#include <QString>

#include "RefusingFileRequests.h"
#include "device/Brevant.h"
#include "device/ShowFileRequests.h"

// The file requests of a show for benchmarks that time listings only: a listing goes to the device,
// a load is taken and never answered, and every change is refused.
class ListingOnlyRequests : public QObject, public RefusingFileRequests<ShowFileRequests> {
public:
    ListingOnlyRequests(Brevant &device, QString show) : mDevice(device), mShow(std::move(show)) {}
    QString showPath() const override { return mShow; }
    void GetDirectoryListingFromPath(const QString &p, QVWebDAVListener *l, const QVariant &u) override
    {
        mDevice.GetDirectoryListingFromPath(mShow, p, l, u);
    }
    void RequestLoadResource(const std::shared_ptr<Resource> &, QVWebDAVListener *, const QVariant &) override {}
private:
    Brevant &mDevice;
    QString mShow;
};
