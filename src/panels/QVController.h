#pragma once

class DeviceStatus;
class PageDevice;
class ShowFileRequests;

// Child controls of a panel that take the panel's device and the window's show files. Each setter only
// stores what it takes; the panel calls them after it has stored its own.
class QVController {
public:
    virtual ~QVController() = default;
    // The device the control works with; none while it has none (its window is on its way out).
    virtual DeviceStatus *deviceStatus() const = 0;
    // Takes the faces of device the control works with, each none when device has none.
    virtual void device(const PageDevice &device) = 0;
    // The show's files, which the control lists or reads; none while the panel has no window.
    virtual ShowFileRequests *fileRequests() const = 0;
    virtual void fileRequests(ShowFileRequests *requests) = 0;
};
