/*
 * Shows the device's load, memory and uptime from a polled record, and lights twelve lamps from a
 * status record that is pushed to it. ActivatePanel registers the panel as a status observer and
 * then starts the poller; a poll runs RequestCPUInfo, and its answer comes back to TakeCPUInfo,
 * which changes the figures only for a complete record. SystemStatusChanged works apart from the
 * polls and touches just the lamps. DeactivatePanel undoes the activation through the links saved
 * then, and the destructor calls it too.
 */
#include "live/CPUInfoViewPanel.h"

#include <QLabel>
#include <QLoggingCategory>
#include <optional>

#include "base/Numbers.h"
#include "controls/BarGraph.h"
#include "controls/LEDIndicator.h"
#include "controls/Labels.h"
#include "controls/ModifierKeyDetector.h"
#include "core/StringConversions.h"
#include "device/CPUInfo.h"
#include "device/DeviceLiveData.h"
#include "device/DeviceRequestQueue.h"
#include "device/DeviceStatus.h"
#include "device/RequestReply.h"
#include "panels/StaleMark.h"
#include "platform/Anchors.h"
#include "platform/ProgressWheel.h"

Q_LOGGING_CATEGORY(lcCPUView, "brevant.live.cpu")

namespace {

using platform::Anchors;

// Ties a bit of the services mask to its lamp's place and its two names. The table's index is the
// bit number, so the order of the entries must follow the mask and not the layout on screen.
struct CPUProcessRow {
    const char *caption;
    const char *daemon;
    int column; // 0 left, 1 right
    int row;    // 1 to 6
};
// By bit, 0 to 11.
const CPUProcessRow kCPUProcessRows[12] = {
    {"Kelscript Parser", "(qv)", 0, 1},        {"Fade Engine", "(qvfaded)", 0, 2},
    {"Front-Panel UI", "(qvfpuid)", 1, 4},     {"System Bus", "(qvi2cd)", 1, 5},
    {"Stream Recorder", "(qvstreamd)", 0, 3},  {"Network Daemon", "(qvnetd)", 0, 6},
    {"Serial Port Driver", "(qvportd)", 1, 3}, {"Show Database", "(qvshowd)", 0, 4},
    {"Timer Server", "(qvtimerd)", 1, 1},      {"Event Server", "(qvtriggerd)", 0, 5},
    {"Timecode Processor", "(qvltcd)", 1, 2},  {"Merrow Server", "(qvwsd)", 1, 6},
};

BarGraph *CPUBar(QWidget *parent, int y)
{
    auto *bar = new BarGraph(parent);
    bar->setGeometry(252, y, 308, 18);
    Anchors::Lock(bar, Anchors::Left | Anchors::Top | Anchors::Right);
    bar->levelGreen = 0;
    bar->levelYellow = 0.6f;
    bar->levelRed = 0.85f;
    bar->border = 1;
    bar->SetBarColor(Qt::black);
    bar->setFocusPolicy(Qt::NoFocus);
    return bar;
}

} // namespace

LivePollPeriods &CPUInfoViewPanel::PollPeriods()
{
    static LivePollPeriods periods{0, 5000, 5000};
    return periods;
}

CPUInfoViewPanel::CPUInfoViewPanel(QWidget *parent)
    : QVEditorPanel(parent), mPoller([this] { return RequestCPUInfo(); }, this)
{
    constexpr int LT = Anchors::Left | Anchors::Top;
    constexpr int TR = Anchors::Top | Anchors::Right;
    resize(620, 361);
    setFocusPolicy(Qt::NoFocus);
    mPoller.SetPeriods(PollPeriods());

    MakeLabel(this, QStringLiteral("CPU Info:"), {.frame = QRect(12, 8, 123, 20), .locks = LT, .bold = true});
    MakeLabel(this, QStringLiteral("Uptime:"), {.frame = QRect(36, 32, 123, 20), .locks = LT});
    MakeLabel(this, QStringLiteral("Load Averages:"), {.frame = QRect(36, 56, 123, 20), .locks = LT});
    UptimeLabel =
        MakeLabel(this, QStringLiteral("-"), {.frame = QRect(171, 32, 441, 20), .locks = LT | Anchors::Right});
    MakeLabel(this, QStringLiteral("RAM Usage:"), {.frame = QRect(36, 128, 123, 20), .locks = LT});
    const char *rows[3] = {"1 minute", "5 minutes", "15 minutes"};
    for (int i = 0; i < 3; ++i) {
        LoadBars[i] = CPUBar(this, 58 + 24 * i);
        MakeLabel(this, QString::fromLatin1(rows[i]), {.frame = QRect(171, 56 + 24 * i, 72, 20), .locks = LT});
        LoadLabels[i] = MakeLabel(this, QStringLiteral("-"), {.frame = QRect(572, 56 + 24 * i, 40, 20), .locks = TR});
    }
    MemoryBar = CPUBar(this, 130);
    MemoryLabel = MakeLabel(this, QStringLiteral("-"), {.frame = QRect(572, 128, 40, 20), .locks = TR});
    MemoryUsageLabel = MakeLabel(this, QStringLiteral("-"), {.frame = QRect(171, 130, 72, 18), .locks = LT});
    LoadIndicator = new platform::ProgressWheel(this);
    LoadIndicator->setGeometry(596, 8, 16, 16);
    Anchors::Lock(LoadIndicator, TR);
    LoadIndicator->hide();

    MakeLabel(this, QStringLiteral("Process Status:"), {.frame = QRect(12, 160, 123, 20), .locks = LT, .bold = true});
    for (int bit = 0; bit < 12; ++bit) {
        const CPUProcessRow &row = kCPUProcessRows[bit];
        const int left = row.column == 0 ? 36 : 220;
        // Rows count from 1 and stand 26 pixels apart: bit 2, in column 1 and row 4, gets left 220
        // and top 191 + 26 * 3 = 269, with its label at 252.
        const int top = 191 + 26 * (row.row - 1);
        ProcessLEDs[bit] = new LEDIndicator(this);
        ProcessLEDs[bit]->setGeometry(left, top, 20, 20);
        // Grey stands for a state not yet known, until SystemStatusChanged turns the on colour
        // green or red.
        ProcessLEDs[bit]->onColor = QColor(0x66, 0x66, 0x66);
        ProcessLEDs[bit]->offColor = Qt::black;
        ProcessLabels[bit] =
            MakeLabel(this, QString::fromLatin1(row.caption), {.frame = QRect(left + 32, top, 140, 20), .locks = LT});
    }
    KeyDetector = new ModifierKeyDetector(this);
    KeyDetector->setInterval(100);
    connect(KeyDetector, &ModifierKeyDetector::OptionDown, this, &CPUInfoViewPanel::KeyDetector_OptionDown);
    connect(KeyDetector, &ModifierKeyDetector::OptionUp, this, &CPUInfoViewPanel::KeyDetector_OptionUp);
    KeyDetector->start();
    // The figures stay as last read while the polls fail.
    new StaleAreaMark(this, &mPoller);
    hide();
}

CPUInfoViewPanel::~CPUInfoViewPanel()
{
    DeactivatePanel();
}

void CPUInfoViewPanel::ActivatePanel()
{
    DeviceStatus *device = deviceStatus();
    // A running poller means the observer is already registered; going on would add it a second
    // time.
    if (!device || mPoller.IsRunning())
        return;
    // The objects joined here are kept, so that DeactivatePanel leaves these same ones even if
    // deviceStatus() or deviceRequests() gives others by then.
    mObserved = device;
    mObservedRequests = deviceRequests();
    device->SystemStatusObserverAdd(this, window());
    mPoller.SetPeriods(PollPeriods());
    mPoller.Start();
}

// May run more than once, as on leaving the page and again in the destructor: the links are
// cleared at the end, so a second run finds no observer to remove.
void CPUInfoViewPanel::DeactivatePanel()
{
    mPoller.Stop();
    if (DeviceStatus *observed = mObserved.Get())
        observed->SystemStatusObserverRemove(this);
    mPoll.Withdraw(mObservedRequests.Get());
    mObserved = nullptr;
    mObservedRequests = nullptr;
}

// False tells the poller that no request went out, so no answer will come to TakeCPUInfo.
bool CPUInfoViewPanel::RequestCPUInfo()
{
    DeviceLiveData *device = deviceLiveData();
    if (!device)
        return false;
    LoadIndicator->show();
    device->RequestCPUInfo(mPoll.Make(this, QStringLiteral("the CPU information"),
                                      [this](const RequestOutcome &outcome) { TakeCPUInfo(outcome); }));
    return true;
}

// An error code goes to ReplyFailed, a short record to ReplyArrived(false) and a whole one to
// ReplyArrived(true). The first two are logged and leave the labels and bars as they were.
void CPUInfoViewPanel::TakeCPUInfo(const RequestOutcome &outcome)
{
    const qint64 error = outcome.code();
    const QByteArray &content = outcome.page();
    // A reply shorter than its record cannot be read: it counts as a failure.
    const bool good = error == 0 && content.size() >= CPUInfo::kSize;
    if (error != 0)
        mPoller.ReplyFailed(outcome);
    else
        mPoller.ReplyArrived(good);
    if (!good) {
        // A short record fails by a kind of its own, apart from every error code.
        mPoller.LogFailure(QStringLiteral("CPUInfoViewPanel"), error == 0 ? -1 : error,
                           QStringLiteral("Received error %1 in CPUInfoViewPanel's poll, reply of %2 bytes")
                               .arg(error)
                               .arg(content.size()),
                           [](const QString &line) { qCInfo(lcCPUView).noquote() << line; });
        return;
    }
    const CPUInfo info(content, true);
    // A device counts its uptime from zero: a negative one is no uptime.
    const int32_t uptime = int32_t(info.uptime());
    UptimeLabel->setText(uptime >= 0 ? StringConversions::SecondsToDuration(uptime, false) : QStringLiteral("-"));
    for (int i = 0; i < 3; ++i) {
        // Loads are fixed-point numbers with 16 fraction bits: 98304 / 65536 gives 1.50.
        const float load = float(double(info.loads(i)) / 65536.0);
        LoadLabels[i]->setText(platform::FormatPattern(load, QStringLiteral("0.00")));
        // A load of 0.01 still gets a bar of 0.05, while its label shows 0.01.
        LoadBars[i]->SetValue(load < 0.05f ? 0.05f : load);
    }
    // Counts times the unit pass 32 bits from 4 GiB on; two 32-bit factors always fit in 64.
    const uint64_t unit = info.memoryUnit();
    // With a unit of 4096 bytes, a count of 262144 makes 1073741824 bytes, or 1024 MB.
    auto megabytes = [unit](uint64_t count) { return float(double(count * unit) / 1048576.0); };
    const float total = megabytes(info.totalMemory());
    std::optional<float> used = megabytes(info.availableMemory());
    if (*used == 0) {
        // Worked out from total and free; more free than total is a figure the reply cannot give.
        if (info.freeMemory() <= info.totalMemory())
            used = megabytes(uint64_t(info.totalMemory()) - info.freeMemory());
        else
            used.reset();
    }
    MemoryUsageLabel->setText(used ? platform::FormatPattern(*used, QStringLiteral("0.00")) + QStringLiteral(" MB")
                                   : QStringLiteral("-"));
    MemoryBar->SetBarColor(QColor(0, 255, 0));
    // A unit or a total of 0 ends in the other branch, which avoids dividing by it.
    if (used && total > 0) {
        // This is used / total: 512 MB of 2048 MB gives 1 - 1536 / 2048 = 0.25. The label reads
        // the value back from the bar, so the two agree.
        MemoryBar->SetValue(1.0f - (total - *used) / total);
        MemoryLabel->setText(platform::FormatPattern(MemoryBar->value(), QStringLiteral("0.0%")));
    } else {
        // No total to measure against, or nothing to measure: no share to show.
        MemoryBar->SetValue(0);
        MemoryLabel->setText(QStringLiteral("-"));
    }
    LoadIndicator->hide();
}

// A set bit means the service runs: a mask of 0x003 turns lamps 0 and 1 green and the other ten
// red. Bits above 11 have no lamp and are ignored.
void CPUInfoViewPanel::SystemStatusChanged(SystemStatus status, bool)
{
    const uint32_t mask = status.servicesRunning();
    for (int bit = 0; bit < 12; ++bit)
        ProcessLEDs[bit]->onColor = (mask & (1u << bit)) ? QColor(0x00, 0xFF, 0x44) : QColor(0xFF, 0x00, 0x22);
}

// The tooltip keeps the caption while the label shows the daemon's name, so it must be set before
// the text is replaced. This counts on OptionDown and OptionUp taking turns: a second OptionDown
// in a row would save the daemon's name as the caption.
void CPUInfoViewPanel::KeyDetector_OptionDown()
{
    for (int bit = 0; bit < 12; ++bit) {
        ProcessLabels[bit]->setToolTip(ProcessLabels[bit]->text());
        ProcessLabels[bit]->setText(QString::fromLatin1(kCPUProcessRows[bit].daemon));
    }
}

void CPUInfoViewPanel::KeyDetector_OptionUp()
{
    for (QLabel *label : ProcessLabels) {
        label->setText(label->toolTip());
        label->setToolTip(QString());
    }
}
