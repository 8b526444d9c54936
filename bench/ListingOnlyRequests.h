#pragma once
#include <QObject>
#include <QString>

#include "device/Brevant.h"
#include "device/RequestReply.h"
#include "device/ShowFileRequests.h"
#include "RefusingFileRequests.h"

// The file requests of a show for benchmarks that time listings only: a listing goes to the device,
// a load is taken and never answered, and every change is refused.
class ListingOnlyRequests : public QObject, public RefusingFileRequests<ShowFileRequests> {
public:
    ListingOnlyRequests(Brevant &device, QString show) : mDevice(device), mShow(std::move(show)) {}
    QString showPath() const override { return mShow; }
    void GetDirectoryListingFromPath(const QString &p, RequestReply *l) override
    {
        mDevice.GetDirectoryListingFromPath(mShow, p, l, {});
    }
    void RequestLoadResource(const std::shared_ptr<Resource> &, RequestReply *) override {}
private:
    Brevant &mDevice;
    QString mShow;
};
