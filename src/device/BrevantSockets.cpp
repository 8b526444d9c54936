// The device's two pools of connections belong to its transports: HTTP requests and WebDAV file
// requests. A request that finds its pool full waits for a connection, and counts as busy meanwhile.
#include "device/Brevant.h"

#include "device/HTTPRequests.h"
#include "device/OfflineRequests.h"
#include "device/RequestReply.h"
#include "device/SettingRequests.h"
#include "device/WebDAVShowFiles.h"

int Brevant::BusyHTTPSockets() const
{
    // A setting waiting for the one before it is under way too.
    return mHTTPRequests->Busy() + mSettingRequests->Waiting();
}

int Brevant::BusyWebDAVSockets() const
{
    // A request waiting for a connection is under way too: the device has not settled.
    return mWebDAVFiles->Busy() + int(mWebDAVFiles->Waiting());
}

void Brevant::DequeueRequestsForListener(QVHTTPListener *listener)
{
    mHTTPRequests->DequeueRequestsForListener(listener);
    mHTTPRequests->Forget(listener);
    mOfflineRequests->Forget(listener);
    mDeclinedTests.Forget(listener);
    mSettingRequests->Forget(listener);
}

void Brevant::DequeueRequestsOf(RequestReply *reply)
{
    DequeueRequestsForListener(reply);
}
