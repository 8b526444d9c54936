#pragma once
#include "live/LiveContainer.h"
#include "live/QVZonesView.h"

// The container of the Zones page: one zones view.
class ZonesContainer : public LiveContainer {
    Q_OBJECT
public:
    explicit ZonesContainer(QWidget *parent = nullptr);
    QVZonesView *ZonesView() const { return mZonesView; }

private:
    QVZonesView *mZonesView;
};
