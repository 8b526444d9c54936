/*
 * Sends a setting to the device as a preview and shows a failure on the page at most once a visit.
 * Send gives the caller's issue function the device and a reply, whose outcome comes back to
 * Ended. The first real failure fills the hidden note; NewVisit empties it and lets the next one
 * show.
 */
#include "panels/SettingPreview.h"

#include <QLabel>
#include <utility>

#include "core/Logging.h"
#include "device/DeviceCodes.h"
#include "device/DeviceStatus.h"
#include "device/RequestOutcome.h"
#include "device/RequestReply.h"
#include "panels/QVEditorPanel.h"
#include "platform/Anchors.h"

SettingPreview::SettingPreview(QVEditorPanel *page, const QRect &where, int anchors) : QObject(page), mPage(page)
{
    mNote = new QLabel(page);
    mNote->setObjectName(QStringLiteral("PreviewNote"));
    mNote->setTextFormat(Qt::PlainText);
    mNote->setWordWrap(true);
    mNote->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    mNote->setGeometry(where);
    platform::Anchors::Lock(mNote, anchors);
    mNote->hide();
}

void SettingPreview::Send(const QString &what, const Issue &issue)
{
    DeviceSettings *device = mPage->deviceSettings();
    const DeviceStatus *status = mPage->deviceStatus();
    // Without a device that is online, issue is not called and nothing is logged or shown.
    if (!device || !status || status->IsOffline())
        return;
    RequestReply *reply = RequestReply::ForAnswer(this, what);
    reply->answered = [this, what](const RequestOutcome &outcome) { Ended(what, outcome); };
    issue(*device, reply);
}

void SettingPreview::Ended(const QString &what, const RequestOutcome &outcome)
{
    if (outcome.ok())
        return;
    // These outcomes return before mTold is set, so they do not use up the visit's one note.
    if (outcome.notSentFor(DeviceCodes::Superseded) || outcome.notSentFor(DeviceCodes::NoDevice)) {
        qCInfo(lcUi).noquote() << what << "was not sent:" << DescribeOutcome(outcome);
        return;
    }
    qCWarning(lcUi).noquote() << "the device did not take" << what << DescribeOutcome(outcome)
                              << outcome.page().left(200);
    // The exchange yields the old value while setting the flag: the first failure goes on to the
    // note, later ones are only logged.
    if (std::exchange(mTold, true) || !mNote)
        return;
    mNote->setText(FailureText(outcome));
    mNote->show();
}

void SettingPreview::NewVisit()
{
    mTold = false;
    if (mNote) {
        mNote->hide();
        mNote->clear();
    }
}

QString SettingPreview::Told() const
{
    // isHidden reports the note's own state, so a note set while the page itself is not showing
    // still counts as told.
    return mNote && !mNote->isHidden() ? mNote->text() : QString();
}

QString SettingPreview::FailureText(const RequestOutcome &outcome)
{
    // A preview that went out unanswered may have been shown all the same.
    const QString lead = outcome.unanswered()
                             ? QStringLiteral("The device may or may not have taken the preview; Apply still stores it.")
                             : QStringLiteral("The device did not take the preview; Apply still stores it.");
    const QString why = outcome.message();
    return why.isEmpty() ? lead : lead + u' ' + why;
}
