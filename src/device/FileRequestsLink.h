#pragma once
#include <QObject>
#include <QPointer>

#include "device/ShowFileRequests.h"

// A list's link to the owner of the show's files (the editor window, or another owner in tests).
// When the owner is a QObject the link notices it going and then answers none.
class FileRequestsLink {
public:
    ShowFileRequests *Get() const { return mTracked && !mObject ? nullptr : mRequests; }
    void Set(ShowFileRequests *requests)
    {
        mRequests = requests;
        mObject = dynamic_cast<QObject *>(requests);
        mTracked = mObject != nullptr;
    }

private:
    ShowFileRequests *mRequests = nullptr;
    QPointer<QObject> mObject;
    bool mTracked = false;
};
