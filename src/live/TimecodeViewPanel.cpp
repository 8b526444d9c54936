/*
 * Polls the device for its timecode record and shows the time, the source and the audio input's
 * level, with buttons that send transport and source commands. While active, mPoller calls
 * RequestSMPTEInfo; the reply goes through TakeSMPTEInfo to PopulateUI, which passes bad records
 * to PopulateError and audio readings to TakeLevel. mVolumes and mVolumesIndex carry the level
 * average from one record to the next, and mSourceMenuLockout keeps records from changing the
 * source buttons just after a click.
 */
#include "live/TimecodeViewPanel.h"

#include <QLabel>
#include <QLoggingCategory>
#include <cmath>
#include <limits>

#include "base/Bytes.h"
#include "base/Numbers.h"
#include "controls/LCDView.h"
#include "controls/LEDIndicator.h"
#include "controls/Labels.h"
#include "controls/SegmentedBarGraph.h"
#include "core/StringConversions.h"
#include "device/DeviceLiveData.h"
#include "device/RequestReply.h"
#include "live/StatusPictures.h"
#include "panels/DeviceCommand.h"
#include "platform/BevelButton.h"
#include "platform/Pictures.h"
#include "platform/RadioButton.h"

Q_LOGGING_CATEGORY(lcTimecodeView, "brevant.live.timecode")

namespace {

const QColor kTimecodeGreen(0x00, 0xFF, 0x44);
const QColor kTimecodeDark(0x18, 0x18, 0x18);
const QColor kTimecodeYellow(0xFF, 0xFF, 0x22);
const QColor kTimecodeAmber(0x80, 0x40, 0x00);

// 20 log10(n / 255) to three places for the ranges 1 to 255, made once.
const std::array<double, 256> &TimecodeDBFSTable()
{
    // Entry 0 keeps its 0.0, which is no real level; GetVolumeFromRange never looks it up. Entry 1
    // is -48.131 and entry 255 is 0.
    static const std::array<double, 256> table = [] {
        std::array<double, 256> t{};
        for (int n = 1; n < 256; ++n)
            t[size_t(n)] = std::round(20.0 * std::log10(n / 255.0) * 1000.0) / 1000.0;
        return t;
    }();
    return table;
}

} // namespace

// Reads the fields in the order they lie in the reply, so these lines must not be rearranged. A
// reply that is too short gives a default record, which PopulateUI shows as an error; bytes after
// the last field are ignored.
TimecodeViewPanel::SMPTEInfo TimecodeViewPanel::SMPTEInfo::FromReply(const QByteArray &content)
{
    SMPTEInfo info;
    if (content.size() < kSize)
        return info; // signature 0: unreadable
    platform::ByteReader r(content);
    info.signature = r.UInt16();
    info.version = r.UInt16();
    info.ltcTime = r.UInt32();
    info.source = r.UInt8();
    info.running = r.UInt8();
    info.audioMax = r.UInt8();
    info.audioMin = r.UInt8();
    info.flags = r.UInt8();
    return info;
}

// One object shared by all panels of this class. It is returned by reference and passed on again
// at each activation.
LivePollPeriods &TimecodeViewPanel::PollPeriods()
{
    static LivePollPeriods periods{0, 0, 2000};
    return periods;
}

TimecodeViewPanel::TimecodeViewPanel(QWidget *parent)
    : QVEditorPanel(parent), mPoller([this] { return RequestSMPTEInfo(); }, this)
{
    // The transport buttons below fetch their pictures by name, so the names must be registered
    // first.
    StatusPictures::Register();
    resize(468, 159);
    setFocusPolicy(Qt::NoFocus);
    mPoller.SetPeriods(PollPeriods());

    TimecodeDisplay = new LCDView(this);
    TimecodeDisplay->setObjectName(QStringLiteral("TimecodeDisplay"));
    TimecodeDisplay->setGeometry(36, 31, 217, 44);
    TimecodeDisplay->size = 3;
    TimecodeDisplay->backlightColor = QColor(0xF2, 0xFA, 0xFF);

    TimecodeLabel = MakeLabel(this, QStringLiteral("Timecode:"), {.frame = QRect(12, 8, 123, 20)});
    QFont bold = TimecodeLabel->font();
    bold.setBold(true);
    TimecodeLabel->setFont(bold);
    AudioLabel = MakeLabel(this, QStringLiteral("No Signal"), {.frame = QRect(374, 119, 74, 20)});
    AudioLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    AudioMeter = new SegmentedBarGraph(this);
    AudioMeter->setGeometry(240, 120, 133, 18);
    AudioMeter->border = true;
    // The meter covers -15 to 0 only, while readings can go down to about -48 and lower still for
    // no range.
    AudioMeter->minimum(-15.0);
    AudioMeter->maximum(0.0);
    AudioMeter->segments(32);
    AudioMeter->onColor = kTimecodeGreen;
    AudioMeter->offColor = QColor(0x22, 0x22, 0x22);

    SourceLabel = MakeLabel(this, QStringLiteral("Source:"), {.frame = QRect(12, 87, 123, 20)});
    SourceLabel->setFont(bold);
    SourceLED = new LEDIndicator(this);
    SourceLED->setGeometry(208, 119, 20, 20);

    // The first two fields are references to the panel's own pointers, so the loop below sets the
    // members themselves.
    struct Transport {
        platform::BevelButton *&button;
        QLabel *&label;
        const char *picture;
        const char *caption;
        const char *command;
        int x;
    };
    const Transport transports[] = {
        {ClearButton, Label1, "SMPTE_Clear", "Clear", "SMPTE CLEAR", 265},
        {StopButton, Label2, "SMPTE_Stop", "Stop", "SMPTE STOP", 313},
        {StartButton, Label3, "SMPTE_Play", "Start", "SMPTE START", 361},
    };
    for (const Transport &t : transports) {
        t.button = new platform::BevelButton(QString(), this);
        t.button->setIcon(QPixmap::fromImage(platform::Pictures::Named(QString::fromLatin1(t.picture))));
        t.button->setIconSize(QSize(32, 32));
        t.button->setGeometry(t.x, 31, 44, 44);
        // The lambda holds its own copy of the text, since it runs long after the loop has ended.
        const QString command = QString::fromLatin1(t.command);
        connect(t.button, &platform::BevelButton::Action, this, [this, command] { SendCommand(command); });
        t.label = MakeLabel(this, QString::fromLatin1(t.caption), {.frame = QRect(t.x, 75, 44, 16)});
        t.label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        QFont small = t.label->font();
        small.setPixelSize(10);
        t.label->setFont(small);
    }

    SourceInternal = new platform::RadioButton(QStringLiteral("Internal"), this);
    SourceInternal->setGeometry(36, 119, 72, 20);
    SourceAudio = new platform::RadioButton(QStringLiteral("Audio In"), this);
    SourceAudio->setGeometry(112, 119, 80, 20);
    // Only a click is the user's choice: a record setting the buttons sends nothing.
    connect(SourceInternal, &QRadioButton::clicked, this, [this] { SourceChosen(QStringLiteral("SMPTE IN 0")); });
    connect(SourceAudio, &QRadioButton::clicked, this, [this] { SourceChosen(QStringLiteral("SMPTE IN 1")); });
    hide();
}

TimecodeViewPanel::~TimecodeViewPanel()
{
    DeactivatePanel();
}

void TimecodeViewPanel::ActivatePanel()
{
    // If polling does not start, the controls are left as they were.
    if (!StartLivePolling(mPoller, deviceStatus(), PollPeriods()))
        return;
    // An index of -1 means there are no earlier readings: the first one after activation starts
    // the average afresh. The controls stay disabled until a good record tells the source.
    mVolumesIndex = -1;
    AudioMeter->setEnabled(false);
    AudioLabel->hide();
    SourceInternal->setEnabled(false);
    SourceAudio->setEnabled(false);
}

void TimecodeViewPanel::DeactivatePanel()
{
    StopLivePolling(mPoller, deviceRequests(), mPoll);
}

// Returns false when there is no device to ask, true once a request has been made. The reply
// arrives later in TakeSMPTEInfo, on success and on failure.
bool TimecodeViewPanel::RequestSMPTEInfo()
{
    DeviceLiveData *device = deviceLiveData();
    if (!device)
        return false;
    device->RequestSMPTEInfo(mPoll.Make(this, QStringLiteral("the timecode"),
                                        [this](const RequestOutcome &outcome) { TakeSMPTEInfo(outcome); }));
    return true;
}

void TimecodeViewPanel::SendCommand(const QString &text)
{
    DeviceCommand::Send(deviceCommands(), text,
                        {window(), QStringLiteral("The command \"%1\" was not carried out.").arg(text),
                         {QStringLiteral("The command \"%1\"").arg(text)}});
}

void TimecodeViewPanel::SourceChosen(const QString &text)
{
    SendCommand(text);
    // The next three good records leave the source buttons alone and count this down to 0; the
    // fourth sets them again. Without that, a record still telling the earlier source would undo
    // the click on screen. Bad records do not count.
    mSourceMenuLockout = 3;
}

void TimecodeViewPanel::TakeSMPTEInfo(const RequestOutcome &outcome)
{
    // Only a good record asks again at once; failures wait for the retry period.
    const SMPTEInfo info = LiveRecordOfReply<SMPTEInfo>(mPoller, outcome, lcTimecodeView(), "TimecodeViewPanel");
    // A failed request comes this way too, and its record then takes the error branch.
    PopulateUI(info);
}

void TimecodeViewPanel::PopulateUI(const SMPTEInfo &info)
{
    if (!info.IsGood()) {
        PopulateError(info);
        return;
    }
    // Puts back the normal colour after PopulateError has turned the display red.
    TimecodeDisplay->backlightColor = QColor(0xF2, 0xFA, 0xFF);
    TimecodeDisplay->text(StringConversions::LTCString(info.ltcTime));
    if (mSourceMenuLockout == 0) {
        if (!SourceInternal->isEnabled()) {
            SourceInternal->setEnabled(true);
            SourceAudio->setEnabled(true);
        }
        SourceInternal->SetValue(info.source == 0);
        SourceAudio->SetValue(info.source == 1);
    } else {
        --mSourceMenuLockout;
    }
    // For the internal source the lamp tells whether the timecode runs; for audio, TakeLevel sets
    // it from the signal.
    if (info.source == 0)
        SourceLED->onColor = info.running ? kTimecodeGreen : kTimecodeDark;
    if (info.source != 1) {
        AudioMeter->setEnabled(false);
        AudioLabel->hide();
        // Forgets the old readings, so that they do not blend into the average when the audio
        // source comes back.
        mVolumesIndex = -1;
        return;
    }
    AudioMeter->setEnabled(true);
    AudioLabel->show();
    TakeLevel(info);
}

// Averages the latest whole-number readings, which steadies the meter, then picks lamp and caption
// from the flag and that average.
void TimecodeViewPanel::TakeLevel(const SMPTEInfo &info)
{
    // The fraction is cut off toward zero below, so -5.987 counts as -5.
    const double level = GetVolumeFromRange(info.audioMin, info.audioMax);
    // Converting minus infinity to an integer is undefined: no range reads as the lowest integer.
    const int64_t reading = std::isinf(level) ? std::numeric_limits<int64_t>::min() : int64_t(std::trunc(level));
    // The first reading fills every slot, so the average starts at the true level and does not
    // climb up from old or empty values. Later readings replace slots 0 to 5 in turn. A reading
    // without range is so low that it holds the average under the meter until its slot is written
    // again.
    if (mVolumesIndex < 0) {
        mVolumes.fill(float(reading));
        mVolumesIndex = 0;
    } else {
        mVolumes[size_t(mVolumesIndex)] = float(reading);
        mVolumesIndex = mVolumesIndex < 5 ? mVolumesIndex + 1 : 0;
    }
    double sum = 0;
    for (float v : mVolumes)
        sum += v;
    const double average = sum / double(mVolumes.size());
    AudioMeter->value(float(average));
    // The flag's low bit decides first: when it is clear, the caption is "No Signal" whatever the
    // average. Otherwise -14.0 still reads "Low Signal", and -13.9 shows the level itself.
    if (!(info.flags & 1)) {
        SourceLED->onColor = kTimecodeDark;
        AudioLabel->setText(QStringLiteral("No Signal"));
    } else if (average <= -14.0) {
        SourceLED->onColor = kTimecodeYellow;
        AudioLabel->setText(QStringLiteral("Low Signal"));
    } else {
        SourceLED->onColor = kTimecodeGreen;
        AudioLabel->setText(LevelText(average));
    }
}

// The signature tells what went wrong, and in the first two cases version supplies the number
// shown. Only the display and the lamp change; the source buttons and the meter keep their last
// state.
void TimecodeViewPanel::PopulateError(const SMPTEInfo &info)
{
    QString text;
    if (info.signature == SMPTEInfo::kHTTPFailure)
        text = QStringLiteral("HTTP: %1").arg(info.version);
    else if (info.signature == SMPTEInfo::kQV)
        text = QStringLiteral("Format: %1").arg(info.version);
    else
        text = QStringLiteral("   Error   ");
    // Hue 0, saturation 0.4, full value: a light red.
    TimecodeDisplay->backlightColor = QColor(0xFF, 0x99, 0x99);
    TimecodeDisplay->text(text);
    SourceLED->onColor = kTimecodeAmber;
}

double TimecodeViewPanel::GetVolumeFromRange(uint8_t low, uint8_t high)
{
    // Equal or reversed limits mean no range, and the logarithm of zero has no finite value. Past
    // this check the difference is 1 to 255, always a valid index: low 100 and high 228 give entry
    // 128, which is -5.987.
    if (high <= low)
        return -std::numeric_limits<double>::infinity();
    return TimecodeDBFSTable()[size_t(high - low)];
}

QString TimecodeViewPanel::LevelText(double average)
{
    // The average keeps its fraction here; only the single readings were cut to whole numbers.
    return platform::FormatPattern(average, QStringLiteral("-##.0")) + QStringLiteral(" dBFS");
}
