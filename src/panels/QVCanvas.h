#pragma once
#include "panels/DeviceLink.h"
#include "panels/PageHost.h"
#include "platform/Canvas.h"

// The custom-drawn controls that work with a device: they hold the device and the editor window, and
// tell their subclass when they are shown or hidden (the live views poll only while shown).
class QVCanvas : public platform::Canvas {
    Q_OBJECT
public:
    explicit QVCanvas(QWidget *parent = nullptr);
    ~QVCanvas() override;

    // Plain fields: assigning raises nothing.
    DeviceLink device;
    // The show's configuration, from the window the canvas is shown in.
    HostFace<ShowConfiguration> configuration;

    // Does nothing when unchanged; otherwise VisibilityChanged first, then the control changes.
    void Visible(bool visible);

signals:
    void VisibilityChanged(bool visible);

protected:
    virtual void Event_Open() {}
    virtual void Event_VisibilityChanged(bool visible) { emit VisibilityChanged(visible); }

    void Open() override;
};
