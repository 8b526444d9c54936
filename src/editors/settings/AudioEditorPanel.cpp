#include "editors/settings/AudioEditorPanel.h"

#include "base/Numbers.h"
#include "controls/SuperTextField.h"
#include "core/BrevantUIHelpers.h"
#include "device/DeviceSettings.h"
#include "model/LibConfig.h"
#include "platform/Anchors.h"
#include "platform/Slider.h"

namespace {
const QString kAudioVolumeKey = QStringLiteral("audio,volume");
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

    connect(VolumeSlider, &platform::Slider::ValueChanged, this, [this] { SetVolume(VolumeSlider->Value()); });
    connect(VolumeField, &SuperTextField::TextChange, this, [this] {
        SetVolume(platform::LeadingInteger(VolumeField->Text()));
    });
}

void AudioEditorPanel::SetVolume(int64_t volume)
{
    const int64_t v = BrevantUIHelpers::Pin(volume, 0, 100);
    VolumeSlider->SetValue(static_cast<int>(v));
    VolumeField->SetTextQuietly(QString::number(v));
    if (DeviceSettings *device = deviceSettings())
        device->RequestSetAudioVolume(v, nullptr, 0);
    PageTouched(v != mOriginalVolume);
}

void AudioEditorPanel::CopyToFields(const QVariant &, bool)
{
    LibConfig::Config *tree = PageConfig();
    if (!tree)
        return;
    const int64_t stored = tree->GetIntValue(kAudioVolumeKey, 90);
    mOriginalVolume = stored;
    SetVolume(stored);
}

void AudioEditorPanel::CopyFromFields(const QVariant &)
{
    if (LibConfig::Config *tree = ConfigToStore())
        Took(tree->SetIntValue(kAudioVolumeKey, VolumeSlider->Value()), kAudioVolumeKey);
}

// What is applied becomes the reference, so touched and Revert follow the file as it now is.
void AudioEditorPanel::DoApply()
{
    mOriginalVolume = VolumeSlider->Value();
}

void AudioEditorPanel::DoRevert()
{
    SetVolume(mOriginalVolume);
}
