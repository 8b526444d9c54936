/*
 * Carries an editor panel from hidden construction through opening, display and leaving, and
 * passes what a host gives it on to its child controls. The device and the window are kept here,
 * and the accessors hand out narrower views of those two stored links. A host's activation,
 * resume, leave or suspend call runs the subclass's event first and then starts or stops the row
 * loading of the lists below the panel. Opening runs when the panel gains a parent or at the first
 * Visible call, and it has to come before the visibility events so that the children are ready for
 * them.
 */
#include "panels/QVEditorPanel.h"

#include <QAbstractButton>
#include <QEvent>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>

#include "core/DebugExtensions.h"
#include "panels/FolderListing.h"
#include "panels/ListRetry.h"
#include "panels/PageHost.h"
#include "panels/QVCanvas.h"
#include "panels/QVController.h"
#include "panels/QVResourceListBox.h"
#include "platform/WindowControls.h"

QVEditorPanel::QVEditorPanel(QWidget *parent) : QWidget(parent)
{
    // The panel keeps a control list of its own: its setters and visibility stop at nested panels
    // and embedded containers.
    platform::WindowControls::MarkAsContainer(this);
    // With this attribute Qt doesn't clear the widget before painting, so paintEvent has to fill
    // the whole exposed area itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // An explicit hide keeps the panel hidden when its parent is shown, and makes isHidden true
    // until Visible(true) is called.
    hide();
}

QVEditorPanel::~QVEditorPanel() = default;

void QVEditorPanel::SetDefaultAndCancelButtons(QAbstractButton *defaultButton, QAbstractButton *cancelButton)
{
    mDefaultButton = defaultButton;
    mCancelButton = cancelButton;
}

void QVEditorPanel::keyPressEvent(QKeyEvent *event)
{
    QAbstractButton *button = nullptr;
    // The Enter key of the number pad arrives with KeypadModifier set, so that one modifier is let
    // through. Shift+Return or Ctrl+Enter leaves button null and goes on to QWidget.
    if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
            button = mDefaultButton;
        else if (event->key() == Qt::Key_Escape)
            button = mCancelButton;
    }
    // isVisible is also false when an ancestor is hidden, so a button on a page out of sight isn't
    // pressed. A button already deleted reads as null through its QPointer.
    if (button && button->isVisible() && button->isEnabled()) {
        button->click();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void QVEditorPanel::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), palette().color(backgroundRole()));
}

DeviceStatus *QVEditorPanel::deviceStatus() const
{
    return mDevice.deviceStatus();
}

DeviceCommands *QVEditorPanel::deviceCommands() const
{
    return mDevice.deviceCommands();
}

DeviceSettings *QVEditorPanel::deviceSettings() const
{
    return mDevice.deviceSettings();
}

DeviceRequestQueue *QVEditorPanel::deviceRequests() const
{
    return mDevice.deviceRequests();
}

DeviceFiles *QVEditorPanel::deviceFiles() const
{
    return mDevice.deviceFiles();
}

DeviceLiveData *QVEditorPanel::deviceLiveData() const
{
    return mDevice.deviceLiveData();
}

QList<QWidget *> QVEditorPanel::OwnControls()
{
    return platform::WindowControls::ControlsOf(this);
}

void QVEditorPanel::SetDevice(const DeviceLink &device)
{
    mDevice = device;
    // The list is read again at every step: a child may add or remove controls when told.
    for (qsizetype i = 0; i < OwnControls().size(); ++i)
        if (auto *canvas = qobject_cast<QVCanvas *>(OwnControls().at(i)))
            canvas->device = mDevice;
    // QVController isn't a QObject, so it takes a dynamic_cast where the canvases use
    // qobject_cast. This second pass starts after every canvas has the new device.
    for (qsizetype i = 0; i < OwnControls().size(); ++i)
        if (auto *controller = dynamic_cast<QVController *>(OwnControls().at(i)))
            controller->device(mDevice);
}

void QVEditorPanel::SetHost(const PageHostPointer &window)
{
    mHost = window;
    for (qsizetype i = 0; i < OwnControls().size(); ++i)
        if (auto *canvas = qobject_cast<QVCanvas *>(OwnControls().at(i)))
            canvas->configuration = window;
    for (qsizetype i = 0; i < OwnControls().size(); ++i)
        if (auto *controller = dynamic_cast<QVController *>(OwnControls().at(i)))
            controller->fileRequests(mHost.data());
}

ShowFileRequests *QVEditorPanel::showFiles() const
{
    // The host converts implicitly to the face asked for, and a null host gives a null face, so
    // callers must check the result. The same holds for the accessors below.
    return mHost.data();
}

ShowFileCopy *QVEditorPanel::showFileCopy() const
{
    return mHost.data();
}

ShowConfiguration *QVEditorPanel::showConfiguration() const
{
    return mHost.data();
}

CommandLine *QVEditorPanel::commandLine() const
{
    return mHost.data();
}

NavigationChoice *QVEditorPanel::navigation() const
{
    return mHost.data();
}

CueStackList *QVEditorPanel::cueStacks() const
{
    return mHost.data();
}

ZoneListLink *QVEditorPanel::zoneListLink() const
{
    return mHost.data();
}

StackAndZoneLists *QVEditorPanel::stackAndZoneLists() const
{
    return mHost.data();
}

StatusPageMemory *QVEditorPanel::statusPageMemory() const
{
    return mHost.data();
}

QObject *QVEditorPanel::windowObject() const
{
    // PageHost is cast across to QObject at run time; the result is null without a host, or when
    // the host isn't a QObject.
    return dynamic_cast<QObject *>(mHost.data());
}

void QVEditorPanel::touched(bool value)
{
    if (value == _touched)
        return;
    // Stored before the event, so a handler that calls touched() reads the new value.
    _touched = value;
    Event_TouchedChanged(value);
}

void QVEditorPanel::Visible(bool visible)
{
    // A panel made inside its parent, never embedded, opens before it is first shown.
    OpenControl();
    // isHidden reports the panel's own flag, not whether it is on screen. A panel shown inside a
    // hidden parent has isHidden false, so Visible(true) returns here without a second event.
    if (!isHidden() == visible)
        return;
    Event_VisibilityChanged(visible);
    NotifyChildren(visible);
    setVisible(visible);
}

void QVEditorPanel::NotifyChildren(bool visible)
{
    for (qsizetype i = 0; i < OwnControls().size(); ++i)
        if (auto *canvas = qobject_cast<QVCanvas *>(OwnControls().at(i)))
            canvas->Visible(visible);
    for (qsizetype i = 0; i < OwnControls().size(); ++i)
        if (auto *list = qobject_cast<QVResourceListBox *>(OwnControls().at(i)))
            list->setVisible(visible);
}

void QVEditorPanel::Invalidate(bool)
{
    // Schedules a paint for the event loop, so several calls may merge into one; Refresh paints
    // before it returns.
    update();
}

void QVEditorPanel::Refresh(bool)
{
    repaint();
}

void QVEditorPanel::NotifyPanelDidBecomeActive()
{
    Event_PanelDidBecomeActive();
    // Runs after the event so that listings the subclass creates while activating are found and
    // started too.
    LoadRows(true);
}

void QVEditorPanel::NotifyPanelDidResume()
{
    Event_PanelDidResume();
    LoadRows(true);
}

void QVEditorPanel::NotifyPanelWillBecomeInactive()
{
    Event_PanelWillBecomeInactive();
    LoadRows(false);
}

bool QVEditorPanel::NotifyPanelWillBeSuspended()
{
    // The answer is held while loading stops, which happens whether or not the panel agrees to be
    // suspended.
    const bool kept = Event_PanelWillBeSuspended();
    LoadRows(false);
    return kept;
}

void QVEditorPanel::LoadRows(bool on)
{
    // A page out of sight asks the device for none of its rows; shown again, it reads what is left
    // and asks again for what failed.
    const QList<FolderListing *> listings = findChildren<FolderListing *>();
    for (FolderListing *listing : listings) {
        if (on)
            listing->GoOnLoading();
        else
            listing->StopLoading();
    }
    // The retries of the page's own requests; a listing's own follows the listing.
    const QList<ListRetry *> retries = findChildren<ListRetry *>();
    for (ListRetry *retry : retries) {
        if (!qobject_cast<FolderListing *>(retry->parent()))
            retry->Shown(on);
    }
}

void QVEditorPanel::StorePendingEdits()
{
    if (HasPendingEdits())
        ApplyChanges();
}

void QVEditorPanel::RunOpen()
{
    // A hidden panel keeps its live children hidden too, as they open: a canvas then hears of its
    // visibility only when the panel is shown, and starts no work before.
    if (isHidden()) {
        for (QWidget *control : OwnControls())
            if (qobject_cast<QVCanvas *>(control) || qobject_cast<QVResourceListBox *>(control))
                control->setVisible(false);
    }
    platform::WindowControls::OpenControls(this);
    // Visible returns early for a panel already shown, so the subclass would otherwise never hear
    // of this state.
    if (!isHidden()) {
        DebugExtensions::Assert(QStringLiteral(
            "A subclass of QVEditorPanel was visible when instantiated.  You probably need to make it not "
            "visible in the EditorWindow so it can be properly activated only after the user clicks on the "
            "corresponding navigation item."));
        Event_VisibilityChanged(true);
    }
    // Comes last, so the subclass's handler finds its child controls already opened.
    Event_Open();
}

bool QVEditorPanel::event(QEvent *event)
{
    // The framework opens a panel when it is first embedded.
    if (event->type() == QEvent::ParentChange && parentWidget())
        OpenControl();
    return QWidget::event(event);
}
