#pragma once
#include <QHash>
#include <QObject>
#include <QString>
#include <memory>
#include <utility>

#include "device/Brevant.h"
#include "device/RequestReply.h"
#include "model/Resource.h"
#include "PageHostStub.h"
#include "panels/QVResourceListBox.h"

// A page's window, as far as its files go: listings and reads go to the device's show (a
// controller's or a project's), every read counted by its file.
class CountingHost : public QObject, public PageHostStub {
public:
    CountingHost(Brevant &device, QString show) : mDevice(device), mShow(std::move(show)) {}
    QString showPath() const override { return mShow; }
    void GetDirectoryListingFromPath(const QString &p, RequestReply *l) override
    {
        mDevice.GetDirectoryListingFromPath(mShow, p, l, {});
    }
    void RequestLoadResource(const std::shared_ptr<Resource> &r, RequestReply *l) override
    {
        ++reads;
        ++readsOf[r->Path()];
        mDevice.RequestLoadResource(mShow, r, l, {});
    }
    int reads = 0;
    QHash<QString, int> readsOf;

private:
    Brevant &mDevice;
    QString mShow;
};

// The list holds that many rows, each read.
inline bool AllRowsRead(QVResourceListBox *list, int records)
{
    if (list->ListCount() != records)
        return false;
    for (int row = 0; row < list->ListCount(); ++row)
        if (list->rowData(row)->dirty || list->rowData(row)->loading)
            return false;
    return true;
}
