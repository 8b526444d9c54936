/*
 * Edits the four corner fields and the backlight of the device's LCD: a change by the user goes to
 * the device at once, but into the config only through CopyFromFields. The mOriginal members hold
 * the stored or last applied values, which CheckTouched and DoRevert compare with the controls.
 * CornerChanged and BrightnessMoved carry a user's change to the device, the sample display and
 * the touched state. While the page is active it is registered for the system status, if there is
 * a device to register with, and the first status turns the sample into a live display.
 */
#include "editors/settings/LCDDisplayEditorPanel.h"

#include <array>
#include <QLabel>

#include "base/Numbers.h"
#include "controls/LCDView.h"
#include "controls/SuperPopupMenu.h"
#include "controls/SuperPushButton.h"
#include "controls/SuperTextField.h"
#include "core/BrevantUIHelpers.h"
#include "core/DebugExtensions.h"
#include "device/DeviceSettings.h"
#include "device/DeviceStatus.h"
#include "device/RequestReply.h"
#include "editors/settings/SettingsPictures.h"
#include "editors/settings/SettingsSectionPanel.h"
#include "model/LibConfig.h"
#include "panels/SettingPreview.h"
#include "panels/StaleMark.h"
#include "platform/Anchors.h"
#include "platform/Canvas.h"
#include "platform/Pictures.h"
#include "platform/Slider.h"

namespace {

using platform::Anchors;

// One row of the corner pop-ups. The id is the number that is stored and sent to the device, the
// caption is the menu text and the sample is the preview text. A separator has null texts, so a
// loop must test the id before it uses them.
struct LCDItem {
    int64_t id; // -1: a separator
    const char *caption;
    const char *sample;
};

const LCDItem kLCDItems[] = {
    {0, "None", ""},
    {-1, nullptr, nullptr},
    {1, "Device Name", "Brevant 2"},
    {16, "Show Name", "Show Name"},
    {15, "Show Directory", "Show Directory"},
    {11, "IP Address", "IP: xx.xx.xx.xx"},
    {12, "Timecode", "TC: xx:xx:xx.x"},
    {13, "IO Status", "IO Status"},
    {14, "CPU Load", "CPU Load"},
    {-1, nullptr, nullptr},
    {2, "Long Date + 12-Hour Time", "MMM DD, YYYY HH:MM:SS PM"},
    {3, "Short Date + 12-Hour Time", "MM/DD/YY HH:MM:SS PM"},
    {4, "Long Date + 24-Hour Time", "MMM DD, YYYY HH:MM:SS"},
    {5, "Short Date + 24-Hour Time", "MM/DD/YY HH:MM:SS"},
    {6, "Long Date Only", "MMM DD, YYYY"},
    {7, "Short Date Only", "MM/DD/YY"},
    {8, "12-Hour Time Only", "HH:MM:SS PM"},
    {9, "24-Hour Time Only", "HH:MM:SS"},
};

// Indexed by corner - 1, in the order top left, top right, bottom left, bottom right. Corner,
// OriginalCorner and UpdateLCDField share this numbering and SendCorner passes it to the device,
// so reordering one of them alone would mix up the corners.
const char *const kLCDCornerKeys[] = {"lcd,top-left", "lcd,top-right", "lcd,bottom-left", "lcd,bottom-right"};

// Builds the menu description, one line per row joined by carriage returns. The row with id 16
// becomes 16|Show Name, and a separator becomes a lone dash.
QString LCDItemList()
{
    QStringList lines;
    for (const LCDItem &item : kLCDItems) {
        if (item.id < 0)
            lines << QStringLiteral("-");
        else
            lines << QStringLiteral("%1|%2").arg(item.id).arg(QLatin1String(item.caption));
    }
    return lines.join(QChar(13));
}

const QString kBacklightKey = QStringLiteral("lcd,backlight");
// The level a show without one has.
constexpr int64_t kFullBacklight = 255;

template <typename Control>
Control *PlaceLCDControl(Control *control, const char *name, int left, int top, int width, int height,
                         int locks = Anchors::Left | Anchors::Top)
{
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(left, top, width, height);
    Anchors::Lock(control, locks);
    return control;
}

} // namespace

LCDDisplayEditorPanel::LCDDisplayEditorPanel(QWidget *parent) : QVConfigEditorPanel(parent)
{
    setObjectName(QStringLiteral("LCDDisplayEditorPanel"));
    path = QStringLiteral("/show.cfg");
    settingsName = QStringLiteral("LCD Display settings");
    SettingsPictures::Register();
    resize(561, 403);
    PaintSettingsBackground(this);
    constexpr int RB = Anchors::Right | Anchors::Bottom;

    PopupMenuTLLabel = PlaceLCDControl(new QLabel(QStringLiteral("Top Left:"), this), "PopupMenuTLLabel", 36, 141, 92, 20);
    ApplyButton = PlaceLCDControl(new SuperPushButton(QStringLiteral("Apply"), this), "ApplyButton", 469, 371, 80, 20, RB);
    ApplyButton->setDefault(true);
    ApplyButton->setEnabled(false);
    const QString items = LCDItemList();
    auto makeCorner = [&](const char *name, int left, int top) {
        auto *menu = PlaceLCDControl(new SuperPopupMenu(this), name, left, top, 244, 20);
        menu->itemList = items;
        menu->specialSeparatorID = -1;
        menu->BuildMenu(items);
        menu->itemIndex(0);
        return menu;
    };
    PopupMenuTL = makeCorner("PopupMenuTL", 36, 163);
    PopupMenuTR = makeCorner("PopupMenuTR", 294, 163);
    PopupMenuTRLabel = PlaceLCDControl(new QLabel(QStringLiteral("Top Right:"), this), "PopupMenuTRLabel", 294, 141, 92, 20);
    PopupMenuBLLabel = PlaceLCDControl(new QLabel(QStringLiteral("Bottom Left:"), this), "PopupMenuBLLabel", 36, 197, 92, 20);
    PopupMenuBL = makeCorner("PopupMenuBL", 36, 219);
    PopupMenuBR = makeCorner("PopupMenuBR", 294, 219);
    PopupMenuBRMenu = PlaceLCDControl(new QLabel(QStringLiteral("Bottom Right:"), this), "PopupMenuBRMenu", 294, 197, 92, 20);

    TitleLabel = PlaceLCDControl(new QLabel(QStringLiteral("LCD Display Settings"), this), "TitleLabel", 36, 8, 513, 20,
                                 Anchors::Left | Anchors::Top | Anchors::Right);
    QFont title = TitleLabel->font();
    title.setPixelSize(14);
    title.setBold(true);
    TitleLabel->setFont(title);

    LCDSample = PlaceLCDControl(new LCDView(this), "LCDSample", 36, 64, 502, 57);
    LCDSample->size = 2;
    LCDSample->backlight(255);
    LCDSample->backlightColor = QColor(0xF2, 0xFA, 0xFF);
    LCDSampleLabel = PlaceLCDControl(new QLabel(QStringLiteral("Sample Display:"), this), "LCDSampleLabel", 36, 40, 123, 20);
    new StaleAreaMark(LCDSample, &mStaleness);
    RevertButton = PlaceLCDControl(new SuperPushButton(QStringLiteral("Revert"), this), "RevertButton", 377, 371, 80, 20, RB);
    RevertButton->setEnabled(false);
    SetDefaultAndCancelButtons(ApplyButton, RevertButton);

    IconCanvas = PlaceLCDControl(new platform::Canvas(this), "IconCanvas", 12, 10, 16, 16);
    IconCanvas->SetBackdrop(platform::Pictures::Named(QStringLiteral("Nav_Setting_LCD")));
    BrightnessLabel =
        PlaceLCDControl(new QLabel(QStringLiteral("Display Brightness:"), this), "BrightnessLabel", 36, 269, 123, 20);
    BrightnessSlider = PlaceLCDControl(new platform::Slider(Qt::Horizontal, this), "BrightnessSlider", 171, 268, 298, 26);
    // The slider works in percent, while the config and the device take levels from 0 to 255.
    BrightnessSlider->setRange(0, 100);
    BrightnessSlider->setSingleStep(1);
    BrightnessSlider->setPageStep(20);
    BrightnessSlider->setTickPosition(QSlider::NoTicks);
    BrightnessField = PlaceLCDControl(new SuperTextField(this), "BrightnessField", 490, 268, 48, 22);
    mPreview = new SettingPreview(this, QRect(36, 306, 513, 48), Anchors::Left | Anchors::Top | Anchors::Right);

    connect(ApplyButton, &SuperPushButton::Action, this, [this] { ApplyChanges(); });
    // DoRevert comes first because it finds what to send by comparing the controls with the
    // references. Were the controls already restored, it would find no difference and the device
    // would keep the previewed values.
    connect(RevertButton, &SuperPushButton::Action, this, [this] {
        DoRevert();
        RevertConfig();
    });
    for (int64_t corner = 1; corner <= 4; ++corner)
        connect(Corner(corner), &SuperPopupMenu::UserChanged, this, [this, corner] { CornerChanged(corner); });
    connect(BrightnessSlider, &platform::Slider::ValueChanged, this,
            [this] { BrightnessMoved(BrightnessSlider->Value()); });
    // Slider and field lead to the same handler. A typed 150 ends as 100 in both, because
    // ShowBrightness pins it and writes the result back.
    connect(BrightnessField, &SuperTextField::TextChange, this,
            [this] { BrightnessMoved(static_cast<int64_t>(platform::LeadingNumber(BrightnessField->Text()))); });
    connect(this, &QVConfigEditorPanel::PanelDidBecomeActive, this,
            &LCDDisplayEditorPanel::Event_PanelDidBecomeActive_LCD);
    hide();
}

LCDDisplayEditorPanel::~LCDDisplayEditorPanel()
{
    // The device was given a pointer to this page, so a page destroyed while registered has to
    // withdraw it. The flag is false if the page never registered or has already been left.
    if (DeviceStatus *device = deviceStatus(); mRegistered && device)
        device->SystemStatusObserverRemove(this);
}

// The test for id >= 0 matters because -1 means a separator row here but a missing key elsewhere.
// Without it a missing key would match the first separator and give an empty text instead of the
// question mark. Id 0, None, does give an empty text.
QString LCDDisplayEditorPanel::SampleText(int64_t id)
{
    for (const LCDItem &item : kLCDItems) {
        if (item.id >= 0 && item.id == id)
            return QString::fromLatin1(item.sample);
    }
    return QStringLiteral("?");
}

bool LCDDisplayEditorPanel::HasItem(int64_t id)
{
    for (const LCDItem &item : kLCDItems) {
        if (item.id >= 0 && item.id == id)
            return true;
    }
    return false;
}

// Answers null outside 1 to 4, and the callers use the result unchecked, so they must keep to that
// range.
SuperPopupMenu *LCDDisplayEditorPanel::Corner(int64_t corner) const
{
    switch (corner) {
    case 1:
        return PopupMenuTL;
    case 2:
        return PopupMenuTR;
    case 3:
        return PopupMenuBL;
    case 4:
        return PopupMenuBR;
    }
    return nullptr;
}

// Returns a reference so that callers can assign through it as well as read. Numbers other than 1
// to 3 land on the bottom right corner.
int64_t &LCDDisplayEditorPanel::OriginalCorner(int64_t corner)
{
    switch (corner) {
    case 1:
        return mOriginalTL;
    case 2:
        return mOriginalTR;
    case 3:
        return mOriginalBL;
    default:
        return mOriginalBR;
    }
}

// With 99 stored and no row for it the pop-up reads -1, which is no edit, so the answer is false.
// When the user then picks row 5, 5 is compared with 99 and the corner counts as changed.
bool LCDDisplayEditorPanel::CornerChangedFromStored(int64_t corner)
{
    const int64_t shown = Corner(corner)->itemIndex();
    const int64_t stored = OriginalCorner(corner);
    if (shown == -1 && !HasItem(stored))
        return false;
    return shown != stored;
}

// A missing key is shown as no selection, never as the separator that shares its -1; a stored id the
// pop-ups do not offer as no selection that names it when the menu opens.
void LCDDisplayEditorPanel::ShowCorner(int64_t corner, int64_t id)
{
    SuperPopupMenu *menu = Corner(corner);
    if (id != -1)
        menu->itemIndex(id);
    else
        menu->ClearSelection();
}

void LCDDisplayEditorPanel::CopyToFields(const QVariant &, bool)
{
    if (!config)
        return;
    // The references are read before the controls are shown, since ShowBrightness at the end calls
    // CheckTouched, which compares the corners and the brightness with them. With old references a
    // freshly loaded page could count as edited.
    for (int64_t corner = 1; corner <= 4; ++corner)
        OriginalCorner(corner) = config->GetIntValue(QString::fromLatin1(kLCDCornerKeys[corner - 1]), -1);
    ReadStoredBrightness(config.get());
    for (int64_t corner = 1; corner <= 4; ++corner)
        ShowCorner(corner, OriginalCorner(corner));
    for (int64_t corner = 1; corner <= 4; ++corner) {
        const int64_t shown = Corner(corner)->itemIndex();
        UpdateLCDField(corner, shown == -1 ? OriginalCorner(corner) : shown);
    }
    ShowBrightness(mOriginalBrightness);
}

void LCDDisplayEditorPanel::CopyFromFields(const QVariant &)
{
    DebugExtensions::Assert(config != nullptr, QStringLiteral("Can't CopyFromFields with a nil config"));
    if (!config)
        return;
    bool taken = true;
    // Remembers which corners were written, so that a skipped one keeps its stored id as reference
    // and does not take the -1 of its empty pop-up.
    std::array<bool, 4> written{};
    for (int64_t corner = 1; corner <= 4; ++corner) {
        const int64_t shown = Corner(corner)->itemIndex();
        // No selection: the stored value stays as it is, a missing key missing.
        if (shown == -1 && !HasItem(OriginalCorner(corner)))
            continue;
        const QString key = QString::fromLatin1(kLCDCornerKeys[corner - 1]);
        // Took stands to the left of && so that it runs for each corner written. The other way
        // round, one refusal would keep the later keys from being set.
        taken = Took(config->SetIntValue(key, shown), key) && taken;
        written[size_t(corner - 1)] = true;
    }
    // An unmoved brightness keeps the stored level, or its absence: a percent is coarser than a level.
    const bool brightnessMoved = BrightnessSlider->Value() != mOriginalBrightness;
    const int64_t level = BrevantUIHelpers::LevelFromPercent(double(BrightnessSlider->Value()));
    if (brightnessMoved)
        taken = Took(config->SetIntValue(kBacklightKey, level), kBacklightKey) && taken;
    // A refused value stores nothing, so the references stay where they were; nor does a look at what
    // the page would write.
    if (!taken || Comparing())
        return;
    // Level and percent must move together: ShowBrightness answers mOriginalLevel when the percent
    // equals mOriginalBrightness, so a new percent beside an old level would send the old level.
    if (brightnessMoved)
        mOriginalLevel = level;
    // What is applied is what touched and Revert compare with from now on.
    for (int64_t corner = 1; corner <= 4; ++corner)
        if (written[size_t(corner - 1)])
            OriginalCorner(corner) = Corner(corner)->itemIndex();
    mOriginalBrightness = BrightnessSlider->Value();
}

void LCDDisplayEditorPanel::CornerChanged(int64_t corner)
{
    const int64_t id = Corner(corner)->itemIndex();
    SendCorner(corner, id);
    UpdateLCDField(corner, id);
    CheckTouched();
}

void LCDDisplayEditorPanel::UpdateLCDField(int64_t corner, int64_t id)
{
    // Once live, the display holds the device's own text, and a sample would overwrite one corner
    // of it.
    if (mLive)
        return;
    const QString text = SampleText(id);
    switch (corner) {
    case 1:
        LCDSample->textTL(text);
        break;
    case 2:
        LCDSample->textTR(text);
        break;
    case 3:
        LCDSample->textBL(text);
        break;
    case 4:
        LCDSample->textBR(text);
        break;
    default:
        break;
    }
}

void LCDDisplayEditorPanel::ReadStoredBrightness(const LibConfig::Config *tree)
{
    // The level is kept as stored, even out of range, and only its percent is pinned. A stored 300
    // stays 300 here, while ShowBrightness and DoRevert pin it to 255 before it is sent.
    mOriginalLevel = tree ? tree->GetIntValue(kBacklightKey, kFullBacklight) : kFullBacklight;
    mOriginalBrightness = BrevantUIHelpers::Pin(BrevantUIHelpers::PercentFromLevel(mOriginalLevel), 0, 100);
}

// Moves the references to the values in held and leaves the controls alone, so the user's edits
// remain and the next CheckTouched measures them against held.
void LCDDisplayEditorPanel::ReferTo(const LibConfig::Config &held)
{
    for (int64_t corner = 1; corner <= 4; ++corner)
        OriginalCorner(corner) = held.GetIntValue(QString::fromLatin1(kLCDCornerKeys[corner - 1]), -1);
    ReadStoredBrightness(&held);
}

// With 256 levels for 101 percents, several levels share one percent. Moving back to the stored
// percent therefore answers mOriginalLevel itself, since converting the percent could give a
// neighbouring level.
int64_t LCDDisplayEditorPanel::ShowBrightness(int64_t percent)
{
    const int64_t p = BrevantUIHelpers::Pin(percent, 0, 100);
    BrightnessSlider->SetValue(int(p));
    BrightnessField->SetTextQuietly(QString::number(p));
    // A level out of range in the file goes to the device as the nearest it can take.
    const int64_t level = BrevantUIHelpers::Pin(
        p == mOriginalBrightness ? mOriginalLevel : BrevantUIHelpers::LevelFromPercent(double(p)), 0, kFullBacklight);
    LCDSample->backlight(int(level));
    CheckTouched();
    return level;
}

void LCDDisplayEditorPanel::BrightnessMoved(int64_t percent)
{
    SendBacklight(ShowBrightness(percent));
}

void LCDDisplayEditorPanel::SendBacklight(int64_t level)
{
    // The level is captured by value, so the lambda stays valid even if it runs after this method
    // has returned.
    mPreview->Send(QStringLiteral("the backlight %1").arg(level),
                   [level](DeviceSettings &device, RequestReply *reply) { device.RequestSetLCDBacklight(level, reply); });
}

void LCDDisplayEditorPanel::SendCorner(int64_t corner, int64_t id)
{
    mPreview->Send(QStringLiteral("the display field %1 as %2").arg(corner).arg(id),
                   [corner, id](DeviceSettings &device, RequestReply *reply) {
                       device.RequestSetLCDField(corner, id, reply);
                   });
}

// Works out the state anew from the controls, so an edit the user undoes by hand leaves the page
// untouched again.
void LCDDisplayEditorPanel::CheckTouched()
{
    bool changed = false;
    for (int64_t corner = 1; corner <= 4 && !changed; ++corner)
        changed = CornerChangedFromStored(corner);
    touched(changed || BrightnessSlider->Value() != mOriginalBrightness);
}

// Sends stored values to the device where the controls differ from them, and moves no control
// itself.
void LCDDisplayEditorPanel::DoRevert()
{
    // The device shows what the user moved to; it goes back to the stored level.
    if (BrightnessSlider->Value() != mOriginalBrightness)
        SendBacklight(BrevantUIHelpers::Pin(mOriginalLevel, 0, kFullBacklight));
    for (int64_t corner = 1; corner <= 4; ++corner) {
        if (CornerChangedFromStored(corner))
            SendCorner(corner, OriginalCorner(corner));
    }
}

void LCDDisplayEditorPanel::Event_PanelDidBecomeActive_LCD()
{
    mPreview->NewVisit();
    if (DeviceStatus *device = deviceStatus()) {
        mRegistered = true;
        device->SystemStatusObserverAdd(this, windowObject());
    }
    // Shown again with edits the device does not hold (its store failed as it was left), the
    // brightness stays as the user left it.
    if (config && !touched()) {
        ReadStoredBrightness(config.get());
        // ShowBrightness is used here and not BrightnessMoved, so opening the page shows the level
        // without sending it.
        ShowBrightness(mOriginalBrightness);
    }
}

// Leaving asks nothing and stores what the user changed: the device shows it already.
void LCDDisplayEditorPanel::Event_PanelWillBecomeInactive()
{
    QVConfigEditorPanel::Event_PanelWillBecomeInactive();
    if (DeviceStatus *device = deviceStatus(); mRegistered && device)
        device->SystemStatusObserverRemove(this);
    // Cleared with or without a device, so that the destructor does not unregister a second time.
    mRegistered = false;
}

void LCDDisplayEditorPanel::Event_TouchedChanged(bool value)
{
    ApplyButton->setEnabled(value);
    RevertButton->setEnabled(value);
    QVConfigEditorPanel::Event_TouchedChanged(value);
}

void LCDDisplayEditorPanel::SystemStatusChanged(SystemStatus status, bool)
{
    if (!LCDSample)
        return;
    // Runs on the first status only: nothing sets mLive back, so from here on UpdateLCDField
    // leaves the display alone.
    if (!mLive) {
        mLive = true;
        LCDSampleLabel->setText(QStringLiteral("Live Display:"));
    }
    LCDSample->text(QString::fromLatin1(status.lcdData()));
    mStaleness.ReplyArrived(true);
}

void LCDDisplayEditorPanel::SystemStatusFailed(const RequestOutcome &failure, const QDateTime &lastGoodStatus)
{
    // Only the device's own text grows old; the sample is the page's.
    if (mLive)
        mStaleness.ReplyFailedSince(failure, lastGoodStatus);
}
