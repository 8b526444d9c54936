#pragma once
#include <QWidget>

#include "panels/DeviceLink.h"
#include "panels/PageHost.h"

class QVCanvas;

// The container of one live view: it hands the device to its view once, when it opens, and takes
// the view's height as its own.
class LiveContainer : public QWidget {
    Q_OBJECT
public:
    explicit LiveContainer(QWidget *parent = nullptr);
    ~LiveContainer() override;

    // The panel's device, which the container hands on whole to its view.
    const DeviceLink &device() const { return mDevice; }
    // Stored only: the view gets the device when the container opens.
    void device(const DeviceLink &device) { mDevice = device; }
    // The show's configuration, from the page's window. Stored only, like the device: the view gets
    // it when the container opens.
    ShowConfiguration *configuration() const { return mConfiguration.data(); }
    void configuration(const HostFace<ShowConfiguration> &face) { mConfiguration = face; }

    QVCanvas *View() const { return mView; }

    // Runs once, after the container is embedded: the view gets the device and is shown.
    void Open();
    // Closes the view (its polling stops) and lets the container go.
    void Close();
    bool IsClosed() const { return mClosed; }

    void Invalidate(bool eraseBackground = false);
    void Refresh(bool eraseBackground = false);

signals:
    void SizeChanged(LiveContainer *sender);

protected:
    // The view is made by the subclass, invisible, at (0, 0) with the container's width.
    void SetView(QVCanvas *view);
    void ViewSizeChanged();
    virtual void Event_Open();
    virtual void Event_Close() {}
    void resizeEvent(QResizeEvent *event) override;

private:
    DeviceLink mDevice;
    HostFace<ShowConfiguration> mConfiguration;
    QVCanvas *mView = nullptr;
    bool mOpened = false;
    bool mClosed = false;
};
