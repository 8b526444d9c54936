// The Capture tab's filling from a cue, its menus' captions and the snapshot capture.
#include <QLabel>

#include "controls/SuperPopupMenu.h"
#include "controls/SuperTextField.h"
#include "core/Logging.h"
#include "core/MemoryBlockExtensions.h"
#include "device/DeviceCodes.h"
#include "device/DeviceCommands.h"
#include "device/DeviceErrorText.h"
#include "device/DeviceStatus.h"
#include "device/QVShowConfig.h"
#include "device/RequestOutcome.h"
#include "device/RequestReply.h"
#include "editors/cues/CueCapturePanel.h"
#include "editors/cues/CueCapturePictures.h"
#include "model/CueResource.h"
#include "model/LibConfig.h"
#include "panels/UnsendableText.h"
#include "platform/BevelButton.h"
#include "platform/Canvas.h"
#include "platform/ProgressWheel.h"
#include "platform/TabPanel.h"
#include "platform/Ui.h"
#include "support/DeferredNotice.h"

namespace {
constexpr int64_t kCaptureDMXInput = 0;
constexpr int64_t kCaptureDMXOutput = 255;

// The words the capture menu's row adds to the command.
QString CaptureChannelWords(int64_t row)
{
    switch (row) {
    case 0: return QStringLiteral("All ");
    case 3: return QStringLiteral("Active ");
    case 1: return QStringLiteral("Selected ");
    case 4: return QStringLiteral("Empty ");
    case 5: return QStringLiteral("Merge Active ");
    case 6: return QStringLiteral("Merge Selected ");
    default: return {};
    }
}

bool CaptureIsDeviceSource(int64_t source)
{
    return source == kCaptureDMXInput || source == kCaptureDMXOutput;
}
} // namespace

bool CueCapturePanel::IsQuotableName(const QString &name)
{
    return !UnsendableText::FirstRefused(name, UnsendableText::Rule::QuotesEscapesAndControls);
}

bool CueCapturePanel::TellUnquotableName(const QString &notDone)
{
    const std::optional<QChar> refused =
        UnsendableText::FirstRefused(mStackName, UnsendableText::Rule::QuotesEscapesAndControls);
    if (!refused)
        return false;
    UnsendableText::Tell(window(), notDone,
                         mCueIdiom ? QStringLiteral("The stack's name") : QStringLiteral("The zone's name"), *refused);
    return true;
}

QString CueCapturePanel::CommandNumber(double value)
{
    QString text = QString::number(value, 'f', 6);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text;
}

QString CueCapturePanel::CaptureCommand() const
{
    if (!mCue || !IsQuotableName(mStackName))
        return {};
    QString text = QStringLiteral("Update ");
    text += mCueIdiom ? QStringLiteral("Stack") : QStringLiteral("Zone");
    text += QStringLiteral(" \"") + mStackName + QStringLiteral("\" ");
    text += CaptureChannelWords(mChannelsPopup->itemIndex());
    const int64_t source = mSourcePopup->itemIndex();
    if (source == kCaptureDMXInput)
        text += QStringLiteral("Input ");
    else if (source != kCaptureDMXOutput && source > 0)
        text += QStringLiteral("Playback ") + QString::number(source) + QLatin1Char(' ');
    text += mCueIdiom ? QStringLiteral("Cue ") : QStringLiteral("Preset ");
    text += mCueIdiom ? CommandNumber(double(mCue->resID) / 100.0) : QString::number(mCue->resID);
    return text;
}

void CueCapturePanel::DoCaptureNormalCue()
{
    if (!mDevice || TellUnquotableName(CaptureFailureMessage()))
        return;
    const QString text = CaptureCommand();
    if (text.isEmpty()) {
        platform::Ui::Current().Beep();
        return;
    }
    if (mSuccessTimer) {
        mSuccessTimer->stop();
        mSuccessTimer.reset();
    }
    mSnapshotSuccessIcon->hide();
    mSnapshotSuccessLabel->hide();
    mSnapshotProgress->show();
    auto *reply = RequestReply::ForAnswer(this, text);
    reply->answered = [this](const RequestOutcome &outcome) { CaptureAnswered(outcome); };
    mDevice.deviceCommands()->SendKelscript(text, reply, 0);
}

QString CueCapturePanel::CaptureFailureMessage() const
{
    return mCueIdiom ? QStringLiteral("The snapshot could not be captured into the cue.")
                     : QStringLiteral("The snapshot could not be captured into the preset.");
}

void CueCapturePanel::ShowSnapshotFailure(const RequestOutcome &outcome, const QString &said)
{
    mSnapshotProgress->hide();
    mSnapshotSuccessIcon->hide();
    mSnapshotSuccessLabel->hide();
    if (!said.isEmpty()) {
        DeferredNotice::Tell(this, CaptureFailureMessage(), said);
        return;
    }
    const UnsureChange unsure{QStringLiteral("The snapshot"), mCueIdiom ? QStringLiteral("captured into the cue")
                                                                        : QStringLiteral("captured into the preset")};
    DeferredNotice::TellFailure(this, ChangeFailureText(outcome, CaptureFailureMessage(), unsure), outcome);
}

void CueCapturePanel::TakeStreamInfo(const RequestOutcome &outcome)
{
    if (!HasControls())
        return;
    mStreamInfoOutstanding = false;
    if (!outcome.ok()) {
        qCDebug(lcUi) << "Received error" << outcome.code() << "in the capture tab's reply handler";
        // A device that answers the poll with an error page gives no recording state, as a foreign
        // reply gives none; a request that got no answer leaves the last state shown.
        if (IsHTTPStatusError(outcome.code()) && mCue)
            UpdateStreamRecordingInfo(RecordStreamInfo(), true);
        return;
    }
    if (mCue)
        UpdateStreamRecordingInfo(RecordStreamInfo::FromBytes(outcome.page()), true);
}

void CueCapturePanel::CaptureAnswered(const RequestOutcome &outcome)
{
    if (!HasControls())
        return;
    if (!outcome.ok()) {
        qCDebug(lcUi).noquote() << "The capture command" << DescribeOutcome(outcome);
        ShowSnapshotFailure(outcome);
        return;
    }
    mSnapshotProgress->hide();
    // The device answers a command it refused with its reason; that is no capture.
    const QString reply = QString::fromUtf8(outcome.page()).trimmed();
    if (reply.startsWith(QLatin1String("Error"), Qt::CaseInsensitive))
        ShowSnapshotFailure(outcome, reply);
    else
        ShowSnapshotSuccess();
}

void CueCapturePanel::ShowSnapshotSuccess()
{
    mSnapshotSuccessIcon->show();
    mSnapshotSuccessLabel->show();
    mSuccessTimer = std::make_unique<QTimer>();
    connect(mSuccessTimer.get(), &QTimer::timeout, this, &CueCapturePanel::SuccessTimerActionHandler);
    mSuccessTimer->setSingleShot(true);
    mSuccessTimer->start(mPeriods.successMs);
}

void CueCapturePanel::SuccessTimerActionHandler()
{
    if (mSuccessTimer) {
        mSuccessTimer->stop();
        // Dropped later: this runs inside the timer's own signal.
        mSuccessTimer.release()->deleteLater();
    }
    if (!HasControls())
        return;
    mSnapshotSuccessIcon->hide();
    mSnapshotSuccessLabel->hide();
}

void CueCapturePanel::PopulateUIWithData(const std::shared_ptr<CueResource> &cue)
{
    if (!cue || !cue->valid) {
        ClearFields();
        return;
    }
    mChannelsPopup->setEnabled(true);
    mSourcePopup->setEnabled(true);
    mSnapshotButton->setEnabled(true);
    CueCapturePictures::SetButtonPicture(mSnapshotButton, QStringLiteral("Stream_Record"));
    if (mRecordButton) {
        mRecordButton->setEnabled(true);
        mRecordLengthField->setEnabled(true);
        mTriggerChannelField->setEnabled(true);
    }
    RecordStreamInfo record = RecordStreamInfo::Ready(0);
    mPopulating = true;
    switch (cue->type) {
    case CueResource::kCue:
    case CueResource::kPreset: {
        mPanel->SetValue(0);
        const int64_t n = MemoryBlockExtensions::BitCount(cue->mask);
        mChannelsPopup->itemIndex(n == 0 || n == mChannels ? 0 : 2);
        const int64_t s = mDevice ? mDevice.deviceCommands()->CaptureSource() : kCaptureDMXOutput;
        if (CaptureIsDeviceSource(s)) {
            mSourcePopup->itemIndex(s);
        } else {
            const bool active = mDevice && mCommandLine && mCommandLine->EditsRunningShow();
            QVShowConfig *showConfig = active && mConfiguration ? mConfiguration->config() : nullptr;
            int64_t playbacks = -1;
            if (showConfig && showConfig->config)
                playbacks = showConfig->config->GetIntValue(QStringLiteral("dmx,playbackCount"), -1);
            mSourcePopup->itemIndex(active && s <= playbacks ? s : kCaptureDMXOutput);
        }
        break;
    }
    case CueResource::kStream:
        mPanel->SetValue(1);
        mChannelsPopup->itemIndex(0);
        mSourcePopup->itemIndex(kCaptureDMXOutput);
        record.recordedTime = uint32_t(cue->streamDuration & 0xFFFFFFFF);
        break;
    default:
        break;
    }
    mPopulating = false;
    // A menu left on the same row keeps its caption otherwise, though the new cue's count differs.
    UpdateChannelsPopupCaption();
    UpdateSourcePopupCaption();
    UpdateStreamRecordingInfo(record, false);
}

void CueCapturePanel::UpdateChannelsPopupCaption()
{
    const QString noun = mCueIdiom ? QStringLiteral("cue") : QStringLiteral("preset");
    const bool deviceSource = CaptureIsDeviceSource(mSourcePopup->itemIndex());
    QString text;
    switch (mChannelsPopup->itemIndex()) {
    case 0:
        text = QStringLiteral("All ") + QString::number(mChannels) + QStringLiteral(" channels will be captured into the ") + noun;
        break;
    case 3:
        text = deviceSource ? QStringLiteral("Only channels with non-zero levels will be captured into the ") + noun
                            : QStringLiteral("Only active playback channels will be captured into the ") + noun;
        break;
    case 1: text = QStringLiteral("The currently selected channels will be captured into the ") + noun; break;
    case 2:
        text = QStringLiteral("The ") + QString::number(mCue ? MemoryBlockExtensions::BitCount(mCue->mask) : 0) +
               QStringLiteral(" existing channels in the ") + noun + QStringLiteral(" will be captured");
        break;
    case 4: text = QStringLiteral("No channels will be captured into the ") + noun; break;
    case 5:
        text = deviceSource ? QStringLiteral("Channels with non-zero levels will be merged into the ") + noun
                            : QStringLiteral("Active playback channels will be merged into the ") + noun;
        break;
    case 6: text = QStringLiteral("The currently selected channels will be merged into the ") + noun; break;
    default: break;
    }
    mChannelsCaption->setText(text);
}

void CueCapturePanel::UpdateSourcePopupCaption()
{
    const int64_t v = mSourcePopup->itemIndex();
    QString text;
    if (v == kCaptureDMXInput)
        text = QStringLiteral("The Brevant's DMX Input will be captured");
    else if (v == kCaptureDMXOutput)
        text = QStringLiteral("The Brevant's DMX Output will be captured");
    else if (v >= 1)
        text = QStringLiteral("The values in Playback ") + QString::number(v) + QStringLiteral(" will be captured");
    mSourceCaption->setText(text);
}
