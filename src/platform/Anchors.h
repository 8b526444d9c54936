#pragma once
#include <QObject>
#include <QSize>

class QWidget;

// Edge locks of the program's absolutely placed controls. A control locked to an edge of its parent
// keeps its distance to that edge when the parent is resized; locked to both opposite edges it
// stretches. Unlocked edges keep the control where it is (left and top). A control squeezed below
// nothing keeps the size it lacks, and grows back to where it was when the parent grows again.
namespace platform {

class Anchors : public QObject {
    Q_OBJECT
public:
    enum Edge { Left = 1, Top = 2, Right = 4, Bottom = 8 };

    // Sets the locks of control (a combination of Edge); the parent's next resize applies them.
    static void Lock(QWidget *control, int edges);
    static int Locks(const QWidget *control);
    static bool HasLocks(const QWidget *control);
    // A hidden parent hears of its resizes only when shown: code that places a control for the
    // parent's new size first has the locked controls, and theirs in turn, follow the resize here.
    // False when parent has no locked controls.
    static bool FollowPendingResize(QWidget *parent);
    static bool LockedLeft(const QWidget *control) { return Locks(control) & Left; }
    static bool LockedTop(const QWidget *control) { return Locks(control) & Top; }
    static bool LockedRight(const QWidget *control) { return Locks(control) & Right; }
    static bool LockedBottom(const QWidget *control) { return Locks(control) & Bottom; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit Anchors(QWidget *parent);
    // Moves the locked controls by the parent's change of size since the last one seen.
    void Follow(QWidget *parent, QSize size);

    // A hidden widget's resizes arrive as one event without its old size when it is shown, so the
    // size the controls were last placed for is kept here.
    QSize mPlacedFor;
};

} // namespace platform
