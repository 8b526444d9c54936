#pragma once
#include <cstdint>

class PageDevice;
class PageWindow;
class QVPageMenu;

// The Stations page as its forms see it: the device and the window as the page reaches them, and
// the station and page shown. A form is handed it when made.
class StationFormHost {
public:
    virtual const PageDevice &pageDevice() const = 0;
    virtual const PageWindow &pageWindow() const = 0;

    // The station and page shown; -1 for none.
    virtual int64_t CurrentStationID() const = 0;
    virtual int64_t CurrentPageID() const = 0;
    // The station shown numbers its buttons freely (a touch screen's).
    virtual bool IsVariableButtonStation() const = 0;
    // The number of the new station that waits to be stored; -1 while none does.
    virtual int64_t newResource() const = 0;
    // The station's pages, asked whether a number is taken.
    virtual QVPageMenu *PageMenu() const = 0;

protected:
    ~StationFormHost() = default;
};
