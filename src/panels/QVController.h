#pragma once

class DeviceStatus;
class PageDevice;
class PageHost;

// Child controls of a panel that take the panel's device and editor window. Each setter only
// stores what it takes; the panel calls them after it has stored its own.
class QVController {
public:
    virtual ~QVController() = default;
    // The device the control works with; none while it has none (its window is on its way out).
    virtual DeviceStatus *deviceStatus() const = 0;
    // Takes the faces of device the control works with, each none when device has none.
    virtual void device(const PageDevice &device) = 0;
    virtual PageHost *host() const = 0;
    virtual void host(PageHost *window) = 0;
};
