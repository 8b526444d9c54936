// What the device plays of the stack or zone shown: the poll, the live column and the play commands.
#include "editors/cues/CuesEditorPanel.h"

#include "core/Logging.h"
#include "device/DeviceCodes.h"
#include "device/DeviceCommands.h"
#include "device/DeviceRequestQueue.h"
#include "device/RequestOutcome.h"
#include "device/RequestReply.h"
#include "panels/DeviceCommand.h"
#include "panels/QVResourceListBox.h"
#include "panels/UnsendableText.h"
#include "platform/Ui.h"

void CuesEditorPanel::StartPolling()
{
    mPoller.Restart();
}

void CuesEditorPanel::StopPolling()
{
    mPoller.Stop();
    if (mPollReply)
        mPollReply->Withdraw(deviceRequests());
}

bool CuesEditorPanel::SendPoll()
{
    DeviceCommands *device = deviceCommands();
    if (!device)
        return false;
    auto *reply = RequestReply::For(this, QStringLiteral("the poll of the stack ") + mStackName);
    reply->answered = [this](const RequestOutcome &outcome) { TakeCueStackInfo(outcome); };
    mPollReply = reply;
    device->RequestCueStackInfo(reply, mStackName, mCueIdiom, QVariant());
    return true;
}

void CuesEditorPanel::TakeCueStackInfo(const RequestOutcome &outcome)
{
    if (!ObjectList())
        return;
    // While the column is hidden the poll goes on at its slow pace and nothing it shows is old.
    if (!LiveColumnVisible()) {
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
        RefreshCueStackInfo();
        mPoller.ReplyArrived(true);
    } else {
        mBadReplies.Failed(0, QStringLiteral("CSI Response Bad: ") + QString::fromLatin1(text.left(16).toHex(' ')));
        mPoller.ReplyArrived(false);
    }
}

void CuesEditorPanel::RefreshCueStackInfo()
{
    const uint8_t expected = mCueIdiom ? CueStackInfo::kCueStackRecord : CueStackInfo::kPresetZoneRecord;
    if (mCSI.recordType != expected) {
        qCWarning(lcUi) << (mCueIdiom ? "Received wrong record type when expecting CSI"
                                      : "Received wrong record type when expecting PZI")
                        << mCSI.recordType;
        return;
    }
    QVResourceListBox *list = ObjectList();
    const int rows = list->ListCount();
    for (int row = 0; row < rows; ++row) {
        const QVResourceListRowDataPtr record = list->rowData(row);
        if (!record || record->folder || !record->res)
            continue;
        const QString text = mCSI.LiveText(mCueIdiom, int(record->resID));
        // Only a changed cell is repainted.
        if (list->Cell(row, 0) != text)
            list->SetCell(row, 0, text);
    }
}

void CuesEditorPanel::SystemStatusChanged(SystemStatus status, bool isActive)
{
    if (isActive) {
        const int64_t seed = status.resChangeSeed(mCueIdiom ? 0 : 4);
        if (seed != mLastCueSeed) {
            if (mLastCueSeed != -1)
                ObjectList()->RefreshListing(-1);
            mLastCueSeed = seed;
        }
    }
    ShowLiveColumn(isActive);
}

bool CuesEditorPanel::LiveColumnVisible() const
{
    return !ObjectList()->ColumnWidths().startsWith(QLatin1Char('0'));
}

void CuesEditorPanel::ShowLiveColumn(bool show)
{
    if (show == LiveColumnVisible())
        return;
    QStringList widths = ObjectList()->ColumnWidths().split(QLatin1Char(','));
    if (show) {
        widths[0] = mLiveColumnWidth;
        mPoller.Restart();
    } else {
        mLiveColumnWidth = widths[0];
        widths[0] = QStringLiteral("0");
    }
    ObjectList()->SetColumnWidths(widths.join(QLatin1Char(',')));
}

void CuesEditorPanel::SendPlayCommand(const std::optional<QString> &command, const QString &notDone)
{
    // A name that would end the command early sends nothing.
    if (!command) {
        const std::optional<QChar> refused =
            UnsendableText::FirstRefused(mStackName, UnsendableText::Rule::QuotesAndLineBreaks);
        UnsendableText::Tell(window(), notDone,
                             mCueIdiom ? QStringLiteral("The stack's name") : QStringLiteral("The zone's name"),
                             *refused);
        return;
    }
    DeviceCommand::Send(deviceCommands(), *command,
                        {window(), QStringLiteral("The command \"%1\" was not carried out.").arg(*command),
                         {QStringLiteral("The command \"%1\"").arg(*command)}});
}

void CuesEditorPanel::DoPlayCueInRow(int row, int playback)
{
    const QVResourceListRowDataPtr record = ObjectList()->rowData(row);
    if (!record) {
        platform::Ui::Current().Beep();
        return;
    }
    SendPlayCommand(CueStackCommands::PlayCue(mStackName, int(record->resID), playback),
                    QStringLiteral("The cue was not played."));
}

void CuesEditorPanel::DoPlayPresetInRow(int row, int level)
{
    const QVResourceListRowDataPtr record = ObjectList()->rowData(row);
    if (!record) {
        platform::Ui::Current().Beep();
        return;
    }
    SendPlayCommand(CueStackCommands::PlayPreset(mStackName, int(record->resID), level),
                    QStringLiteral("The preset was not played."));
}
