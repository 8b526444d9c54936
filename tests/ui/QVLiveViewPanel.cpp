/*
 * Shows a device's live text in a label, fed by status notifications, by polling, or by both.
 * Activation registers the observer and starts the timer; deactivation undoes both and drops
 * queued requests. Replies and status changes overwrite the same label, so the latest one wins.
 */
#include "QVLiveViewPanel.h"

#include <QLabel>
#include <QResizeEvent>

#include "device/Brevant.h"

QVLiveViewPanel::QVLiveViewPanel(bool observesStatus, Poll poll, int pollPeriodMs, QWidget *parent)
    : QVEditorPanel(parent), mObservesStatus(observesStatus), mPoll(std::move(poll))
{
    mText = new QLabel(this);
    mText->setGeometry(8, 8, 400, 60);
    mText->setWordWrap(true);
    mPollTimer.setInterval(pollPeriodMs);
    connect(&mPollTimer, &QTimer::timeout, this, &QVLiveViewPanel::PollTimerAction);
}

QVLiveViewPanel::~QVLiveViewPanel()
{
    // A panel that goes while live leaves no pair behind at its device.
    if (mActive)
        Event_PanelWillBecomeInactive();
}

QString QVLiveViewPanel::ShownText() const
{
    return mText->text();
}

void QVLiveViewPanel::Event_PanelDidBecomeActive()
{
    if (mActive)
        return;
    mActive = true;
    Brevant *device = Device();
    if (!device)
        return;
    if (mObservesStatus) {
        // Kept apart from Device() so that the observer is removed where it was added, even if the
        // link changes meanwhile.
        mObserved = device;
        device->SystemStatusObserverAdd(this, window());
    }
    if (mPoll) {
        mPollTimer.start();
        PollTimerAction();
    }
}

void QVLiveViewPanel::Event_PanelWillBecomeInactive()
{
    mActive = false;
    mPollTimer.stop();
    // A dequeued request brings no reply to clear this, and a flag left set would block polling
    // after the next activation.
    mOutstanding = false;
    if (mObserved)
        mObserved->SystemStatusObserverRemove(this);
    mObserved = nullptr;
    if (Device())
        Device()->DequeueRequestsForListener(this);
}

Brevant *QVLiveViewPanel::Device() const
{
    return static_cast<Brevant *>(deviceStatus());
}

void QVLiveViewPanel::PollTimerAction()
{
    // One request on its way at a time: a slow device never gets a pile of them.
    if (!Device() || !mPoll || mOutstanding)
        return;
    // Set ahead of the call so that a reply arriving during it can still clear the flag; when
    // mPoll returns false the flag is taken back at once.
    mOutstanding = true;
    if (!mPoll(*Device(), this))
        mOutstanding = false;
}

void QVLiveViewPanel::SystemStatusChanged(Brevant::SystemStatus status, bool)
{
    ++statusCount;
    const QByteArray lcd = status.lcdData();
    mText->setText(QString::fromLatin1(lcd.left(lcd.indexOf('\0') < 0 ? lcd.size() : lcd.indexOf('\0'))).trimmed());
}

void QVLiveViewPanel::HTTP_ReceiveResponse(const QByteArray &text, qint64, const QVariant &, qint64 errorCode)
{
    ++replyCount;
    // Cleared on errors too, so polling goes on; the label then keeps its last text.
    mOutstanding = false;
    if (errorCode == 0)
        mText->setText(QString::fromUtf8(text.left(200)));
}
