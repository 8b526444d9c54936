#pragma once
#include <QPointer>

#include "device/Brevant.h"
#include "platform/Canvas.h"

// The base of the live views: the device and editor window that the view's host writes, and the
// visibility change that starts and stops a view's polling.
class LiveCanvas : public platform::Canvas {
    Q_OBJECT
public:
    explicit LiveCanvas(QWidget *parent = nullptr);

    QPointer<Brevant> brevant;
    QPointer<QObject> editorWindow;

    // Raises Event_VisibilityChanged with the new value when it differs from the current one, then
    // changes the visibility; the same value again does nothing.
    void SetVisible(bool visible);
    bool IsShown() const { return mShown; }

    // Asks for the whole view to be drawn again, never erasing first.
    void Invalidate(bool eraseBackground = false);
    void Refresh(bool eraseBackground = false);

    // The view's close: its host closes it with its container or its window.
    void CloseView();

protected:
    virtual void Event_VisibilityChanged(bool) {}
    virtual void Event_Close() {}
    void Close() override;

private:
    bool mShown = false;
    bool mClosed = false;
};
