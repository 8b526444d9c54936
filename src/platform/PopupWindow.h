#pragma once
#include <QColor>
#include <QWidget>

// A borderless pop-up window placed under the control that opened it. It closes itself when it stops
// being the active window (Event_Deactivate, which a subclass may override to report first or to stay
// open) and raises Closing exactly once, just before it closes; a deactivation that follows its own
// closing is ignored. It deletes itself later when closed.
namespace platform {

class PopupWindow : public QWidget {
    Q_OBJECT
public:
    // parent: usually the window of the anchor, so the pop-up stays above it and dies with it.
    explicit PopupWindow(QWidget *parent = nullptr);

    // Top-left corner at the anchor's left edge, below bottom points under its top (the anchor's
    // height when below is negative), plus dx and dy; the offsets of every container between the
    // anchor and its window count. With keepOnScreen the window is then moved onto the anchor's
    // screen: above the anchor when there is no room below, left when it would stick out at the right.
    void PlaceBelow(QWidget *anchor, int dx = 0, int dy = 0, int below = -1, bool keepOnScreen = true);

    // Shows the window in front and makes it the active window.
    void Popup();

    // Raises Closing and closes, once; false when already closing. A close from outside (close())
    // raises Closing too.
    bool CloseSelf();
    bool IsClosing() const { return mClosing; }

    void SetBackgroundColor(const QColor &color);

    // What a deactivation does; also the tests' way to deactivate the window.
    void Deactivate();
    // A dialog of its own is the active window now.
    bool OwnsActiveWindow() const;

signals:
    void Closing();

protected:
    // The window stopped being the active window. Closes it.
    virtual void Event_Deactivate();

    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    bool mClosing = false;
};

} // namespace platform
