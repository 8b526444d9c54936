/*
 * Shows and edits the two timecode skip settings, an on/off flag and a number of seconds. Edits,
 * loads and reverts all pass through SetPlaybackSkip, which clamps the values, shows them, tells
 * the device when asked to, and then works out whether the page is touched. Loading fills the
 * originals from the page's config tree, storing writes the shown values to the tree, and DoApply
 * makes the shown values the new originals. Touched means that the shown values differ from those
 * originals.
 */
#include "editors/settings/TimecodeSettingsPanel.h"

#include <QLabel>
#include <limits>

#include "controls/SuperCheckbox.h"
#include "controls/SuperTextField.h"
#include "core/BrevantUIHelpers.h"
#include "device/DeviceCommands.h"
#include "device/DeviceSettings.h"
#include "model/LibConfig.h"
#include "panels/DeviceCommand.h"
#include "platform/Anchors.h"

namespace {
const QString kTimecodeSkipEnableKey = QStringLiteral("smpte,skipEnable");
const QString kTimecodeSkipSecondsKey = QStringLiteral("smpte,skipSeconds");
constexpr int64_t kTimecodeMaxSkipSeconds = 86400;
} // namespace

TimecodeSettingsPanel::TimecodeSettingsPanel(QWidget *parent) : SettingsSectionPanel(parent)
{
    setObjectName(QStringLiteral("TimecodeSettingsPanel"));
    constexpr int LT = platform::Anchors::Left | platform::Anchors::Top;
    PlaybackSectionLabel = MakeHeading(QStringLiteral("Playback Behavior:"), QRect(12, 8, 130, 20));

    PlaybackSkipCheckbox = new SuperCheckbox(QStringLiteral("Skip events if time jumps forward"), this);
    PlaybackSkipCheckbox->setObjectName(QStringLiteral("PlaybackSkipCheckbox"));
    PlaybackSkipCheckbox->setGeometry(36, 40, 224, 20);
    platform::Anchors::Lock(PlaybackSkipCheckbox, LT);

    PlaybackSkipField = new SuperTextField(this);
    PlaybackSkipField->setObjectName(QStringLiteral("PlaybackSkipField"));
    PlaybackSkipField->setGeometry(266, 38, 50, 22);
    // These bounds are far wider than 0 to 86400, so the real range is enforced by SetPlaybackSkip
    // at each edit.
    PlaybackSkipField->pinMin = std::numeric_limits<int32_t>::min();
    PlaybackSkipField->pinMax = std::numeric_limits<int32_t>::max();
    platform::Anchors::Lock(PlaybackSkipField, LT);

    PlaybackSkipLabel = new QLabel(QStringLiteral("seconds"), this);
    PlaybackSkipLabel->setObjectName(QStringLiteral("PlaybackSkipLabel"));
    PlaybackSkipLabel->setGeometry(324, 40, 56, 20);
    platform::Anchors::Lock(PlaybackSkipLabel, LT);
    setTabOrder(PlaybackSkipCheckbox, PlaybackSkipField);

    connect(PlaybackSkipCheckbox, &SuperCheckbox::UserChanged, this, &TimecodeSettingsPanel::UserEdited);
    connect(PlaybackSkipField, &SuperTextField::TextChange, this, &TimecodeSettingsPanel::UserEdited);
}

void TimecodeSettingsPanel::UserEdited()
{
    SetPlaybackSkip(PlaybackSkipCheckbox->selected() ? 1 : 0, PlaybackSkipField->numericValue(), true);
}

void TimecodeSettingsPanel::SetPlaybackSkip(int64_t skip, int64_t seconds, bool send)
{
    const int64_t flag = BrevantUIHelpers::Pin(skip, 0, 1);
    // Seconds of 90000 become 86400 and -5 becomes 0.
    const int64_t clamped = BrevantUIHelpers::Pin(seconds, 0, kTimecodeMaxSkipSeconds);
    PlaybackSkipCheckbox->selected(flag != 0);
    PlaybackSkipField->setEnabled(flag != 0);
    // TextChange leads back here through UserEdited, so this write must stay quiet: a signal would
    // re-enter this method and make a load send to the device.
    PlaybackSkipField->SetTextQuietly(QString::number(clamped));
    if (send) {
        // The device is left at the last value sent, whatever order the connections carry them in.
        DeviceSettings *settings = deviceSettings();
        if (DeviceCommands *device = deviceCommands(); device && settings) {
            // The device gets a single number in which 0 means no skipping. With the box cleared
            // and 300 in the field it is sent 0, while the field keeps its 300.
            DeviceCommand::Preview(
                device,
                [settings, seconds = flag != 0 ? clamped : int64_t(0)](DeviceCommands &, RequestReply *reply) {
                    settings->RequestSetTimecodeSkip(seconds, reply);
                },
                {window(), QStringLiteral("The device could not be told how to skip timecode events."),
                 {QStringLiteral("The way to skip timecode events"), QStringLiteral("changed")}});
        }
    }
    UpdateTouched();
}

void TimecodeSettingsPanel::UpdateTouched()
{
    const int64_t shownFlag = PlaybackSkipCheckbox->selected() ? 1 : 0;
    // The originals are unclamped, so a stored 100000 shows as 86400 and the page counts as
    // touched as soon as it is loaded.
    PageTouched(shownFlag != mOriginalSkipEnable || PlaybackSkipField->numericValue() != mOriginalSkipSeconds);
}

void TimecodeSettingsPanel::CopyToFields(const QVariant &, bool)
{
    LibConfig::Config *tree = PageConfig();
    if (!tree)
        return;
    // A config without these keys shows skipping as on, with 300 seconds.
    mOriginalSkipEnable = tree->GetIntValue(kTimecodeSkipEnableKey, 1);
    mOriginalSkipSeconds = tree->GetIntValue(kTimecodeSkipSecondsKey, 300);
    SetPlaybackSkip(mOriginalSkipEnable, mOriginalSkipSeconds, false);
}

void TimecodeSettingsPanel::CopyFromFields(const QVariant &)
{
    LibConfig::Config *tree = ConfigToStore();
    if (!tree)
        return;
    Took(tree->SetIntValue(kTimecodeSkipEnableKey, PlaybackSkipCheckbox->selected() ? 1 : 0), kTimecodeSkipEnableKey);
    // The seconds are stored even while the box is cleared, so the number is still there when
    // skipping is turned on again.
    Took(tree->SetIntValue(kTimecodeSkipSecondsKey, PlaybackSkipField->numericValue()), kTimecodeSkipSecondsKey);
}

void TimecodeSettingsPanel::DoApply()
{
    mOriginalSkipEnable = PlaybackSkipCheckbox->selected() ? 1 : 0;
    mOriginalSkipSeconds = PlaybackSkipField->numericValue();
}

void TimecodeSettingsPanel::DoRevert()
{
    // Edits have already reached the device, so going back must send too, or the device would keep
    // the abandoned value.
    SetPlaybackSkip(mOriginalSkipEnable, mOriginalSkipSeconds, true);
}
