#pragma once
#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <QWidget>

#include "panels/DeviceLink.h"
#include "panels/PageDevice.h"
#include "panels/PageHost.h"
#include "panels/PageWindow.h"
#include "platform/Openable.h"

class QAbstractButton;

// The base of every editor and view panel: its links to the device object and to the editor window
// (handed on to its child controls), its unsaved-edits flag, and the activation protocol through
// which a host shows, suspends, resumes and closes it. A panel is created hidden; it is shown only
// through Visible, so that its live child views hear of it.
class QVEditorPanel : public QWidget, public platform::Openable, public PageDevice, public PageWindow {
    Q_OBJECT
public:
    explicit QVEditorPanel(QWidget *parent = nullptr);
    ~QVEditorPanel() override;

    // The device as a whole, for a part of the panel made later to follow (a canvas, a panel inside it).
    const DeviceLink &deviceLink() const { return mDevice; }
    // Stores the device and hands it on to every canvas (as a field) and then its faces to every
    // controller among the panel's own controls; nil too, and on every call.
    void SetDevice(const DeviceLink &device);
    // PageDevice: the faces of the device above.
    DeviceStatus *deviceStatus() const override;
    DeviceCommands *deviceCommands() const override;
    DeviceSettings *deviceSettings() const override;
    DeviceRequestQueue *deviceRequests() const override;
    DeviceFiles *deviceFiles() const override;
    DeviceLiveData *deviceLiveData() const override;
    // The window that shows the panel. Stores it, hands it on to every canvas, and hands its controls
    // the show's files. Only a host calls it: a panel hands its window on by ShareHostOf.
    void SetHost(const PageHostPointer &window);
    void SetHost(PageHost *window) { SetHost(PageHostPointer(window)); }
    // A panel made by another is shown in the owner's window, following it, without either seeing
    // more of the window than its faces.
    void ShareHostOf(const QVEditorPanel &owner) { SetHost(owner.mHost); }
    bool hasHost() const { return mHost.data() != nullptr; }
    // PageWindow: the faces of the window above.
    ShowFileRequests *showFiles() const override;
    ShowFileCopy *showFileCopy() const override;
    ShowConfiguration *showConfiguration() const override;
    CommandLine *commandLine() const override;
    NavigationChoice *navigation() const override;
    CueStackList *cueStacks() const override;
    ZoneListLink *zoneListLink() const override;
    StackAndZoneLists *stackAndZoneLists() const override;
    StatusPageMemory *statusPageMemory() const override;
    QObject *windowObject() const override;
    bool touched() const { return _touched; }
    // TouchedChanged only on a change.
    void touched(bool value);

    // Does nothing when unchanged; otherwise VisibilityChanged, then the children, then the panel.
    virtual void Visible(bool visible);

    // Redraws never erase the background first, whatever is asked.
    virtual void Invalidate(bool eraseBackground = false);
    virtual void Refresh(bool eraseBackground = false);

    virtual void ApplyChanges() {}
    virtual void ClearFields() {}
    virtual void CopyFromFields(const QVariant &data) { Q_UNUSED(data) }
    // refresh false: show data; refresh true: refill from what is shown, changed in place.
    virtual void CopyToFields(const QVariant &data, bool refresh)
    {
        Q_UNUSED(data)
        Q_UNUSED(refresh)
    }
    virtual void NotifyPanelDidBecomeActive();
    virtual void NotifyPanelDidResume();
    virtual void NotifyPanelWillBecomeInactive();
    // False when the panel does not answer: it is then deactivated and closed.
    virtual bool NotifyPanelWillBeSuspended();

    // Closing the window: the edits not yet applied (HasPendingEdits) are stored as Apply stores
    // them, and the window waits for those stores. A page whose edits live elsewhere than in
    // touched() says so here.
    virtual void StorePendingEdits();
    // Edits of the user's that are not on the device: none applied, or an Apply that failed. A page
    // its load alone marked changed holds none.
    virtual bool HasPendingEdits() const { return touched(); }
    // Of those, the records whose edits the user chose at the overwrite question not to store over
    // what is there, as the page's messages name them ("Macro 3"); and whether others are pending.
    virtual QStringList DeclinedRecords() const { return {}; }
    virtual bool HasPendingEditsBesidesDeclined() const { return HasPendingEdits(); }
    // The others, what could not be stored, as the closing sheet names them in a sentence ("Macro 2",
    // "the LCD Display settings"); empty when the page has no names for them.
    virtual QStringList UnstoredNames() const { return {}; }
    // Stores the page runs by itself, not through an ObjectStore of the window, in the words of the
    // window's closing sheet ("the files of station 1"); empty once none is under way.
    virtual QStringList StoresUnderWay() const { return {}; }
    // The page's folder has gone from the card (another client moved or deleted it): its navigation
    // item leaves, but the page stays shown, with what it holds unstored, until the user leaves it.
    virtual bool StaysAfterItsItemLeft() const { return false; }
    // A page made afresh at each choice, just left: what it stored on leaving is not on the device
    // (the store is under way, or failed). Its window then keeps it, out of sight, and shows it again
    // in place of a new one, until StayEnded says it holds nothing the device lacks.
    virtual bool StaysWhenLeft() const { return false; }
    // Its navigation item left with a finished listing of the folder that held it: what the page
    // shows is no longer on the card.
    virtual void ItemLeftTheCard() {}

    // Written by the hosts just before activation.
    QVariant data;
    // Only the editor window reads and writes it.
    bool initialized = false;
    QPointer<QVEditorPanel> parentPanel;
    // Only the hosts write it.
    bool suspended = false;

    // Return and Enter press the default button, Escape the cancel button, when the key reaches the
    // panel (no control of it took the key) and the button is shown and enabled.
    void SetDefaultAndCancelButtons(QAbstractButton *defaultButton, QAbstractButton *cancelButton);

signals:
    void TouchedChanged(bool touched);
    // A store of the page's has ended, or what it holds is on the device after all: StaysWhenLeft
    // may have changed.
    void StayEnded();

protected:
    // One face of the window, for a part the panel makes to hold beyond a call: it follows the window
    // the panel is shown in.
    template <class Face>
    HostFace<Face> hostFace() const
    {
        return HostFace<Face>(mHost);
    }

    // The events a subclass handles; an unhandled one does nothing.
    virtual void Event_Open() {}
    virtual void Event_PanelDidBecomeActive() {}
    virtual void Event_PanelDidResume() {}
    virtual void Event_PanelWillBecomeInactive() {}
    virtual bool Event_PanelWillBeSuspended() { return false; }
    virtual void Event_TouchedChanged(bool value) { emit TouchedChanged(value); }
    virtual void Event_VisibilityChanged(bool visible) { Q_UNUSED(visible) }

    void RunOpen() override;
    bool event(QEvent *event) override;
    // A panel is opaque: what it leaves blank is its background, never what a page left there before.
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void NotifyChildren(bool visible);
    // Stops or goes on with the row loads of the lists the panel holds.
    void LoadRows(bool on);
    QList<QWidget *> OwnControls();

    DeviceLink mDevice;
    PageHostPointer mHost;
    bool _touched = false;
    QPointer<QAbstractButton> mDefaultButton;
    QPointer<QAbstractButton> mCancelButton;
};
