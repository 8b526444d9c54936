// The Capture tab's stream recording: start and stop commands, the state poll and its display.
#include <QLabel>
#include <QRegularExpression>

#include "base/Bytes.h"
#include "controls/BarGraph.h"
#include "controls/LCDView.h"
#include "controls/SuperTextField.h"
#include "core/StringConversions.h"
#include "device/DeviceCommands.h"
#include "device/RequestOutcome.h"
#include "device/RequestReply.h"
#include "editors/cues/CueCapturePanel.h"
#include "editors/cues/CueCapturePictures.h"
#include "model/CueResource.h"
#include "panels/DeviceCommand.h"
#include "panels/LivePoller.h"
#include "platform/BevelButton.h"
#include "platform/Ui.h"

namespace {
QColor StreamBacklight(double hue)
{
    return QColor::fromHsvF(float(hue), 0.4f, 1.0f);
}

// Stream times count fortieths of a second, so 100 is formatted as 2.5 seconds.
QString StreamTimeText(uint32_t fortieths)
{
    return StringConversions::TimecodeString(float(fortieths) / 40.0f, 0);
}
} // namespace

CueCapturePanel::RecordStreamInfo CueCapturePanel::RecordStreamInfo::FromBytes(const QByteArray &bytes)
{
    // Only the bytes the reply has; the rest of the record stays zero.
    QByteArray record = bytes.left(kSize);
    // left() caps the record at kSize, so this count is never negative: a full or longer reply
    // gets no padding, and an empty one reads as zero in all four fields.
    record.append(QByteArray(kSize - record.size(), '\0'));
    platform::ByteReader reader(record);
    RecordStreamInfo info;
    reader.Seek(kSignature);
    info.signature = reader.UInt16();
    reader.Seek(kVersion);
    info.version = reader.Int16();
    reader.Seek(kRecordedTime);
    info.recordedTime = reader.UInt32();
    reader.Seek(kState);
    info.state = reader.UInt8();
    return info;
}

// Builds a record that passes the signature and version test in UpdateStreamRecordingInfo without
// a reply from the device. The state is not set here and keeps its declared default.
CueCapturePanel::RecordStreamInfo CueCapturePanel::RecordStreamInfo::Ready(uint32_t recordedTime)
{
    RecordStreamInfo info;
    info.signature = kSignatureQV;
    info.version = kCurrentVersion;
    info.recordedTime = recordedTime;
    return info;
}

// An empty result means that no command may be sent: there is no cue, the stack name cannot be
// quoted, or a field holds something other than a number. An empty field is allowed and just
// leaves its clause out.
QString CueCapturePanel::RecordStartCommand() const
{
    if (!mCue || !IsQuotableName(mStackName))
        return {};
    const QString trigger = mTriggerChannelField->Text();
    const QString length = mRecordLengthField->Text();
    // Both fields go into the command line: a trigger of digits and a length of digits with one
    // point, nothing that could end the command.
    static const QRegularExpression digits(QStringLiteral("^[0-9]*$"));
    static const QRegularExpression seconds(QStringLiteral("^[0-9]*\\.?[0-9]*$"));
    if (!digits.match(trigger).hasMatch() || !seconds.match(length).hasMatch())
        return {};
    QString text = QStringLiteral("Update Stack \"") + mStackName + QStringLiteral("\" ");
    if (!trigger.isEmpty())
        text += QStringLiteral("Channel ") + trigger;
    if (!length.isEmpty())
        text += QStringLiteral("Time ") + length;
    // resID holds the cue number in hundredths, so 150 is passed on as 1.5.
    text += QStringLiteral("Stream ") + CommandNumber(double(mCue->resID) / 100.0);
    return text;
}

// One button both starts and stops. Any state but 0 sends the stop, which covers waiting for the
// trigger, the error state and unknown states as well as recording itself.
void CueCapturePanel::DoRecordButton()
{
    if (!mDevice)
        return;
    if (mRecordState != 0) {
        SendRecordStop();
        return;
    }
    const QString notDone = QStringLiteral("The recording could not be started.");
    // RecordStartCommand refuses such a name too, but only with an empty text. Testing it first
    // leaves the beep below for a missing cue or a field that is not a number.
    if (TellUnquotableName(notDone))
        return;
    const QString text = RecordStartCommand();
    if (text.isEmpty()) {
        platform::Ui::Current().Beep();
        return;
    }
    DeviceCommand::Send(mDevice.deviceCommands(), text,
                        {window(), notDone, {QStringLiteral("The recording"), QStringLiteral("started")}});
}

// Runs at each timer tick and sends at most one request. Ticks that come while an answer is due
// are dropped, not queued.
void CueCapturePanel::StreamInfoTimerActionHandler()
{
    // One poll at a time: unanswered polls would take every connection to the device, and the
    // "Record Stop" the user asks for could not go out.
    if (!mDevice || mStreamInfoOutstanding)
        return;
    // Its window must close: it asks the device nothing more.
    if (LivePoller::StoppedIn(this)) {
        mStreamInfoTimer->stop();
        return;
    }
    // Set before the request is handed over, so that this assignment cannot overwrite what an
    // answer arriving during the call does to the flag.
    mStreamInfoOutstanding = true;
    auto *reply = RequestReply::ForAnswer(this, QStringLiteral("the recording state"));
    reply->answered = [this](const RequestOutcome &outcome) { TakeStreamInfo(outcome); };
    mDevice.deviceCommands()->RequestRecordStreamInfo(reply);
}

void CueCapturePanel::UpdateStreamRecordingInfo(const RecordStreamInfo &info, bool)
{
    if (!mLCDDisplay)
        return;
    // A record that fails this test changes neither mRecordState nor the caption. The button keeps
    // acting on the last known state, and the next good record is still compared with it.
    if (info.signature != RecordStreamInfo::kSignatureQV || info.version != RecordStreamInfo::kCurrentVersion) {
        mLCDDisplay->text(QStringLiteral("Com Error"));
        mLCDDisplay->backlightColor = StreamBacklight(0.083);
        mLCDDisplay->update();
        mRecordTimeGraph->hide();
        return;
    }
    if (!mCueIdiom)
        return;
    const int64_t old = mRecordState;
    mRecordState = info.state;
    // True for the one record that takes the state from non-zero to 0; the next idle record finds
    // old already 0.
    const bool justEnded = old != 0 && mRecordState == 0;
    // The caption is built from mRecordState, so this has to follow the assignment above.
    UpdateStreamRecordingCaption();

    switch (mRecordState) {
    case 0:
        // For states 1, 0, 0 the first 0 shows the final recordedTime. The second leaves the
        // display alone, because mWaitForCueUpdate is still set and the cue's streamDuration may
        // be the old one. For 2, 0, 0 with the flag clear, the second 0 shows streamDuration
        // again.
        if (!mWaitForCueUpdate || justEnded) {
            const uint32_t t = justEnded ? info.recordedTime : uint32_t(mCue ? mCue->streamDuration : 0);
            mLCDDisplay->text(StreamTimeText(t));
            mLCDDisplay->backlightColor = QColor(Qt::black); // the display's default colour
        }
        mRecordTimeGraph->hide();
        break;
    case 1: {
        mLCDDisplay->text(StreamTimeText(info.recordedTime));
        mLCDDisplay->backlightColor = StreamBacklight(0.0);
        bool ok = false;
        const float length = mRecordLengthField->Text().toFloat(&ok);
        // An empty field fails the conversion and a zero length would divide by zero below; either
        // way there is no known end, so no graph.
        if (ok && length > 0) {
            const float total = length * 40.0f;
            mRecordTimeGraph->show();
            // The fraction recorded so far: a length of 10 seconds gives a total of 400, and a
            // recordedTime of 100 gives 1 - 300/400 = 0.25. A recordedTime past the total gives
            // more than 1.
            mRecordTimeGraph->SetValue(1.0f - (total - float(info.recordedTime)) / total);
        } else {
            mRecordTimeGraph->hide();
        }
        // From here on, idle records must not bring back the cue's stored duration.
        mWaitForCueUpdate = true;
        break;
    }
    case 2:
        mLCDDisplay->text(StreamTimeText(info.recordedTime));
        mLCDDisplay->backlightColor = StreamBacklight(0.166);
        mRecordTimeGraph->hide();
        break;
    case 3:
        mLCDDisplay->text(QStringLiteral("Card Error"));
        mLCDDisplay->backlightColor = StreamBacklight(0.083);
        mRecordTimeGraph->hide();
        break;
    // An unknown state still shows the time, in a colour of its own, while the caption gives its
    // number.
    default:
        mLCDDisplay->text(StreamTimeText(info.recordedTime));
        mLCDDisplay->backlightColor = StreamBacklight(0.833);
        mRecordTimeGraph->hide();
        break;
    }
    mLCDDisplay->update();
}

// Works from mRecordState, the two fields and the button's enabled state, so it has to run again
// after any of them changes for the text and picture to match.
void CueCapturePanel::UpdateStreamRecordingCaption()
{
    if (!mCueIdiom || !mRecordButton)
        return;
    QString status;
    QString caption;
    QString picture;
    switch (mRecordState) {
    case 0: {
        const QString length = mRecordLengthField->Text();
        const QString trigger = mTriggerChannelField->Text();
        if (length.isEmpty() && trigger.isEmpty())
            status = QStringLiteral("Ready to Record");
        else if (length.isEmpty())
            status = QStringLiteral("Ready to Record (Will wait for Channel ") + trigger + QLatin1Char(')');
        else if (trigger.isEmpty())
            status = QStringLiteral("Ready to Record (Will stop after ") + length + QStringLiteral(" seconds)");
        else
            status = QStringLiteral("Ready (Wait for Channel ") + trigger + QStringLiteral(", Stop after ") + length +
                     QStringLiteral(" seconds)");
        caption = QStringLiteral(" Record");
        picture = mRecordButton->isEnabled() ? QStringLiteral("Stream_Record") : QStringLiteral("Stream_Disabled");
        break;
    }
    case 1:
        status = QStringLiteral("Recording");
        caption = QStringLiteral(" Stop");
        picture = QStringLiteral("Stream_Stop");
        break;
    case 2:
        status = QStringLiteral("Waiting for Trigger Channel");
        caption = QStringLiteral(" Stop");
        picture = QStringLiteral("Stream_Stop");
        break;
    case 3:
        status = QStringLiteral("Stopped Due To Error");
        caption = QStringLiteral(" Reset");
        picture = QStringLiteral("Bullet_Warning");
        break;
    // The picture name stays empty here, and SetButtonPicture is called with it all the same.
    default:
        status = QStringLiteral("Unknown Status (") + QString::number(mRecordState) + QLatin1Char(')');
        caption = QStringLiteral("?");
        break;
    }
    mStatusCaption->setText(status);
    mRecordButton->setText(caption);
    CueCapturePictures::SetButtonPicture(mRecordButton, picture);
}
