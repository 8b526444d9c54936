/*
 * Keeps a slider and a number field showing one volume. A move of either goes through VolumeMoved,
 * which has ShowVolume pin the number and write it to both controls, then sends it as a preview.
 * Loading calls ShowVolume alone, so opening the section sends nothing. The slider's value is what
 * gets stored and what DoApply takes as the new reference, while mOriginalVolume must be set
 * before ShowVolume compares against it.
 */
#include "editors/settings/AudioEditorPanel.h"

#include "base/Numbers.h"
#include "controls/SuperTextField.h"
#include "core/BrevantUIHelpers.h"
#include "device/DeviceSettings.h"
#include "device/RequestReply.h"
#include "model/LibConfig.h"
#include "panels/SettingPreview.h"
#include "platform/Anchors.h"
#include "platform/Slider.h"

namespace {
const QString kAudioVolumeKey = QStringLiteral("audio,volume");
// The volume of a show that stores none.
constexpr int64_t kDefaultVolume = 90;
}

AudioEditorPanel::AudioEditorPanel(QWidget *parent) : SettingsSectionPanel(parent)
{
    setObjectName(QStringLiteral("AudioEditorPanel"));
    SectionLabel = MakeHeading(QStringLiteral("Audio Output Volume:"), QRect(12, 8, 172, 20));

    VolumeSlider = new platform::Slider(Qt::Horizontal, this);
    VolumeSlider->setObjectName(QStringLiteral("VolumeSlider"));
    VolumeSlider->setGeometry(36, 40, 295, 32);
    VolumeSlider->setRange(0, 100);
    VolumeSlider->setSingleStep(1);
    VolumeSlider->setPageStep(20);
    VolumeSlider->setTickPosition(QSlider::NoTicks);
    platform::Anchors::Lock(VolumeSlider, platform::Anchors::Left | platform::Anchors::Top | platform::Anchors::Right);

    VolumeField = new SuperTextField(this);
    VolumeField->setObjectName(QStringLiteral("VolumeField"));
    VolumeField->setGeometry(343, 46, 48, 22);
    VolumeField->allowNumbersOnly = true;
    VolumeField->pinMin = 0;
    VolumeField->pinMax = 100;
    VolumeField->pinDuringEntry = true;
    VolumeField->selectAllOnFocus = true;
    platform::Anchors::Lock(VolumeField, platform::Anchors::Top | platform::Anchors::Right);
    setTabOrder(VolumeSlider, VolumeField);
    mPreview = new SettingPreview(this, QRect(36, 84, 355, 48),
                                  platform::Anchors::Left | platform::Anchors::Top | platform::Anchors::Right);

    connect(VolumeSlider, &platform::Slider::ValueChanged, this, [this] { VolumeMoved(VolumeSlider->Value()); });
    connect(VolumeField, &SuperTextField::TextChange, this, [this] {
        VolumeMoved(platform::LeadingInteger(VolumeField->Text()));
    });
}

int64_t AudioEditorPanel::ShowVolume(int64_t volume)
{
    const int64_t v = BrevantUIHelpers::Pin(volume, 0, 100);
    VolumeSlider->SetValue(static_cast<int>(v));
    VolumeField->SetTextQuietly(QString::number(v));
    // The comparison uses the reference as stored, not pinned: with 120 in the file v is 100,
    // which differs from 120, so true is passed.
    PageTouched(v != mOriginalVolume);
    return v;
}

void AudioEditorPanel::VolumeMoved(int64_t volume)
{
    const int64_t v = ShowVolume(volume);
    // The request holds its own copy of v, the pinned number, so typing 150 asks the device for
    // 100 and a later move does not alter this request.
    mPreview->Send(QStringLiteral("the volume %1").arg(v),
                   [v](DeviceSettings &device, RequestReply *reply) { device.RequestSetAudioVolume(v, reply); });
}

void AudioEditorPanel::Event_PanelDidBecomeActive()
{
    mPreview->NewVisit();
}

void AudioEditorPanel::CopyToFields(const QVariant &, bool)
{
    LibConfig::Config *tree = PageConfig();
    if (!tree)
        return;
    const int64_t stored = tree->GetIntValue(kAudioVolumeKey, kDefaultVolume);
    // Set before ShowVolume, which judges touched against it; the other order would compare the
    // new volume with the previous reference.
    mOriginalVolume = stored;
    ShowVolume(stored);
}

void AudioEditorPanel::CopyFromFields(const QVariant &)
{
    LibConfig::Config *tree = ConfigToStore();
    // A volume as the tree reads it already keeps what is stored, or its absence.
    if (!tree || VolumeSlider->Value() == tree->GetIntValue(kAudioVolumeKey, kDefaultVolume))
        return;
    // With no key stored, a slider at 90 equals the default and nothing is written, while 75 is. A
    // stored 120 shows as 100, differs, and is replaced by 100.
    Took(tree->SetIntValue(kAudioVolumeKey, VolumeSlider->Value()), kAudioVolumeKey);
}

// What is applied becomes the reference, so touched and Revert follow the file as it now is.
void AudioEditorPanel::DoApply()
{
    mOriginalVolume = VolumeSlider->Value();
}

// The device plays at the volume the user moved to; it goes back to the stored one.
void AudioEditorPanel::DoRevert()
{
    // The reference is pinned for this comparison because the slider stops at 100: with 120 stored
    // and the slider at 100 nothing was moved, so nothing is sent. The other branch still calls
    // ShowVolume, which renews the field and the touched flag.
    if (VolumeSlider->Value() != BrevantUIHelpers::Pin(mOriginalVolume, 0, 100))
        VolumeMoved(mOriginalVolume);
    else
        ShowVolume(mOriginalVolume);
}
