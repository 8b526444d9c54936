#pragma once

class DeviceCommands;
class DeviceFiles;
class DeviceLiveData;
class DeviceRequestQueue;
class DeviceSettings;
class DeviceStatus;

// The device as a page sees it: a few narrow faces, each for one job, so that a page never depends
// on the whole device. Each is none while the page has no device.
class PageDevice {
public:
    virtual DeviceStatus *deviceStatus() const = 0;
    virtual DeviceCommands *deviceCommands() const = 0;
    virtual DeviceSettings *deviceSettings() const = 0;
    virtual DeviceRequestQueue *deviceRequests() const = 0;
    // The card's files beyond the show, for what is put on the card from this computer.
    virtual DeviceFiles *deviceFiles() const = 0;
    // The records the live views poll for.
    virtual DeviceLiveData *deviceLiveData() const = 0;

protected:
    ~PageDevice() = default;
};
