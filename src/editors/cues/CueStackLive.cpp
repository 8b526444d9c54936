#include "editors/cues/CueStackLive.h"

#include <QStringList>
#include <utility>

#include "device/DeviceCodes.h"
#include "device/DeviceCommands.h"
#include "device/DeviceRequestQueue.h"
#include "device/RequestOutcome.h"
#include "device/RequestReply.h"
#include "panels/DeviceCommand.h"
#include "panels/QVEditorPanel.h"
#include "panels/QVResourceListBox.h"
#include "panels/StaleMark.h"
#include "panels/UnsendableText.h"
#include "platform/Ui.h"

CueStackLive::CueStackLive(QVEditorPanel *page, QVResourceListBox *list, bool cueIdiom,
                           std::function<QString()> stackName)
    : QObject(page), mPage(page), mList(list), mCueIdiom(cueIdiom), mStackName(std::move(stackName))
{
    // The live column is the list's first.
    mMark = new StaleColumnMark(mList, 0, &mPoller);
}

void CueStackLive::Start()
{
    mPoller.Restart();
}

void CueStackLive::Stop()
{
    mPoller.Stop();
    if (mPollReply)
        mPollReply->Withdraw(mPage->deviceRequests());
}

bool CueStackLive::SendPoll()
{
    DeviceCommands *device = mPage->deviceCommands();
    if (!device)
        return false;
    const QString stackName = mStackName();
    auto *reply = RequestReply::ForAnswer(this, QStringLiteral("the poll of the stack ") + stackName);
    reply->answered = [this](const RequestOutcome &outcome) { TakeInfo(outcome); };
    mPollReply = reply;
    device->RequestCueStackInfo(reply, stackName, mCueIdiom);
    return true;
}

void CueStackLive::TakeInfo(const RequestOutcome &outcome)
{
    // While the column is hidden the poll goes on at its slow pace and nothing it shows is old.
    if (!ColumnVisible()) {
        mPoller.ReplyIgnored();
        return;
    }
    if (!outcome.ok()) {
        const qint64 errorCode = outcome.code();
        mPollErrors.Failed(errorCode,
                           QStringLiteral("Received error %1 in CuesEditorPanel HTTP_ReceiveResponse").arg(errorCode));
        mPoller.ReplyFailed(outcome);
        return;
    }
    mPollErrors.Succeeded();
    const QByteArray &text = outcome.page();
    if (const std::optional<CueStackInfo> info = CueStackInfo::Decode(text)) {
        mBadReplies.Succeeded();
        mCSI = *info;
        ShowInfo();
        mPoller.ReplyArrived(true);
    } else {
        mBadReplies.Failed(0, QStringLiteral("CSI Response Bad: ") + QString::fromLatin1(text.left(16).toHex(' ')));
        mPoller.ReplyArrived(false);
    }
}

void CueStackLive::ShowInfo()
{
    const uint8_t expected = mCueIdiom ? CueStackInfo::kCueStackRecord : CueStackInfo::kPresetZoneRecord;
    if (mCSI.recordType != expected) {
        qCWarning(lcUi) << (mCueIdiom ? "Received wrong record type when expecting CSI"
                                      : "Received wrong record type when expecting PZI")
                        << mCSI.recordType;
        return;
    }
    const int rows = mList->ListCount();
    for (int row = 0; row < rows; ++row) {
        const QVResourceListRowDataPtr record = mList->rowData(row);
        if (!record || record->folder || !record->res)
            continue;
        const QString text = mCSI.LiveText(mCueIdiom, int(record->resID));
        // Only a changed cell is repainted.
        if (mList->Cell(row, 0) != text)
            mList->SetCell(row, 0, text);
    }
}

bool CueStackLive::ColumnVisible() const
{
    return !mList->ColumnWidths().startsWith(QLatin1Char('0'));
}

void CueStackLive::ShowColumn(bool show)
{
    if (show == ColumnVisible())
        return;
    QStringList widths = mList->ColumnWidths().split(QLatin1Char(','));
    if (show) {
        widths[0] = mHiddenWidth;
        mPoller.Restart();
    } else {
        mHiddenWidth = widths[0];
        widths[0] = QStringLiteral("0");
    }
    mList->SetColumnWidths(widths.join(QLatin1Char(',')));
}

void CueStackLive::SendPlayCommand(const std::optional<QString> &command, const QString &notDone)
{
    // A name that would end the command early sends nothing.
    if (!command) {
        const std::optional<QChar> refused =
            UnsendableText::FirstRefused(mStackName(), UnsendableText::Rule::QuotesAndLineBreaks);
        UnsendableText::Tell(mPage->window(), notDone,
                             mCueIdiom ? QStringLiteral("The stack's name") : QStringLiteral("The zone's name"),
                             *refused);
        return;
    }
    DeviceCommand::Send(mPage->deviceCommands(), *command,
                        {mPage->window(), QStringLiteral("The command \"%1\" was not carried out.").arg(*command),
                         {QStringLiteral("The command \"%1\"").arg(*command)}});
}

void CueStackLive::PlayCue(int row, int playback)
{
    const QVResourceListRowDataPtr record = mList->rowData(row);
    if (!record) {
        platform::Ui::Current().Beep();
        return;
    }
    SendPlayCommand(CueStackCommands::PlayCue(mStackName(), int(record->resID), playback),
                    QStringLiteral("The cue was not played."));
}

void CueStackLive::PlayPreset(int row, int level)
{
    const QVResourceListRowDataPtr record = mList->rowData(row);
    if (!record) {
        platform::Ui::Current().Beep();
        return;
    }
    SendPlayCommand(CueStackCommands::PlayPreset(mStackName(), int(record->resID), level),
                    QStringLiteral("The preset was not played."));
}
