#include "editors/dmx/DMXSettingsEditorPanel.h"

#include <QLabel>
#include <algorithm>
#include <cmath>

#include "controls/BarGraphControl.h"
#include "controls/SuperSeparator.h"
#include "editors/dmx/DMXSubPanel.h"
#include "platform/Anchors.h"

namespace {

using platform::Anchors;

QLabel *MakeDMXResourcesLabel(QWidget *parent, const char *name, const QString &text, int top, bool bold,
                              int pixelSize = 0)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    QFont font = label->font();
    font.setBold(bold);
    if (pixelSize > 0)
        font.setPixelSize(pixelSize);
    label->setFont(font);
    label->setGeometry(12, top, 396, 20);
    Anchors::Lock(label, Anchors::Left | Anchors::Top | Anchors::Right);
    return label;
}

int64_t DMXResourcesClampSegment(int64_t value)
{
    return std::clamp<int64_t>(value, 0, 31);
}

} // namespace

DMXSettingsEditorPanel::DMXSettingsEditorPanel(QWidget *parent) : QVEditorPanel(parent)
{
    setObjectName(QStringLiteral("DMXSettingsEditorPanel"));
    resize(420, 276);
    PlaybackLimitForUniverses.fill(31);
    UniverseLimitForPlaybacks.fill(31);

    TitleLabel = MakeDMXResourcesLabel(this, "TitleLabel", QStringLiteral("Resources"), 8, true, 14);
    auto *separator = new SuperSeparator(this);
    separator->setObjectName(QStringLiteral("SuperSeparator1"));
    separator->setGeometry(12, 40, 396, 2);
    Anchors::Lock(separator, Anchors::Left | Anchors::Top | Anchors::Right);

    UniverseHeading = MakeDMXResourcesLabel(this, "UniverseHeading", QStringLiteral("DMX Universes"), 54, true);
    UniverseBarGraph = new BarGraphControl(this);
    UniverseBarGraph->setObjectName(QStringLiteral("UniverseBarGraph"));
    UniverseBarGraph->segments = 32;
    UniverseBarGraph->setGeometry(12, 78, 396, 48);
    UniverseCaption = MakeDMXResourcesLabel(this, "UniverseCaption", {}, 130, false);

    PlaybackHeading = MakeDMXResourcesLabel(this, "PlaybackHeading", QStringLiteral("Playbacks"), 162, true);
    PlaybackBarGraph = new BarGraphControl(this);
    PlaybackBarGraph->setObjectName(QStringLiteral("PlaybackBarGraph"));
    PlaybackBarGraph->segments = 32;
    PlaybackBarGraph->setGeometry(12, 186, 396, 48);
    PlaybackCaption = MakeDMXResourcesLabel(this, "PlaybackCaption", {}, 238, false);

    connect(UniverseBarGraph, &BarGraphControl::ValueChanged, this, &DMXSettingsEditorPanel::UniverseBarGraph_ValueChanged);
    connect(PlaybackBarGraph, &BarGraphControl::ValueChanged, this, &DMXSettingsEditorPanel::PlaybackBarGraph_ValueChanged);
    connect(UniverseBarGraph, &BarGraphControl::UserChanged, this, &DMXSettingsEditorPanel::BarGraph_UserChanged);
    connect(PlaybackBarGraph, &BarGraphControl::UserChanged, this, &DMXSettingsEditorPanel::BarGraph_UserChanged);
    hide();
}

void DMXSettingsEditorPanel::CopyToFields(const QVariant &, bool)
{
    LibConfig::Config *tree = DMXSubPanel::Tree(this);
    if (!tree)
        return;
    UniverseBarGraph->SetLimitIndex(32);
    PlaybackBarGraph->SetLimitIndex(32);
    const int64_t channels = tree->GetIntValue(QStringLiteral("dmx,channelCount"), 512);
    const int64_t universes = int64_t(std::ceil(double(channels) / 512.0)) - 1;
    const int64_t playbacks = tree->GetIntValue(QStringLiteral("dmx,playbackCount"), 1) - 1;
    // Each bar's value limits the other, also when a value is unchanged and raises nothing.
    UniverseBarGraph->SetValue(DMXResourcesClampSegment(universes));
    PlaybackBarGraph->SetLimitIndex(PlaybackLimitForUniverses[size_t(UniverseBarGraph->value())]);
    PlaybackBarGraph->SetValue(DMXResourcesClampSegment(playbacks));
    UniverseBarGraph->SetLimitIndex(UniverseLimitForPlaybacks[size_t(PlaybackBarGraph->value())]);
    mLoadedUniverseValue = UniverseBarGraph->value();
    mLoadedPlaybackValue = PlaybackBarGraph->value();
    UpdateCaptions();
}

void DMXSettingsEditorPanel::UniverseBarGraph_ValueChanged()
{
    PlaybackBarGraph->SetLimitIndex(PlaybackLimitForUniverses[size_t(DMXResourcesClampSegment(UniverseBarGraph->value()))]);
    UpdateCaptions();
}

void DMXSettingsEditorPanel::PlaybackBarGraph_ValueChanged()
{
    UniverseBarGraph->SetLimitIndex(UniverseLimitForPlaybacks[size_t(DMXResourcesClampSegment(PlaybackBarGraph->value()))]);
    UpdateCaptions();
}

void DMXSettingsEditorPanel::BarGraph_UserChanged()
{
    // A count the tree refused leaves the page as it was; the bars are put back to what it holds.
    if (UpdateConfigFromControlValues())
        DMXSubPanel::Touch(this);
    else
        CopyToFields({}, false);
}

bool DMXSettingsEditorPanel::UpdateConfigFromControlValues()
{
    LibConfig::Config *target = DMXSubPanel::Tree(this);
    if (!target)
        return false;
    LibConfig::Change change(*target);
    LibConfig::Config *tree = &change.tree();
    const int64_t universes = UniverseBarGraph->value();
    if (universes != mLoadedUniverseValue) {
        const QString key = QStringLiteral("dmx,channelCount");
        change.Took(tree->SetIntValue(key, (universes + 1) * 512), key);
    }
    const int64_t playbacks = PlaybackBarGraph->value();
    if (playbacks != mLoadedPlaybackValue) {
        const QString key = QStringLiteral("dmx,playbackCount");
        const int64_t oldCount = tree->GetIntValue(key, 0);
        const int64_t newCount = playbacks + 1;
        change.Took(tree->SetIntValue(key, newCount), key);
        for (int64_t i = std::max<int64_t>(oldCount, 0); i < newCount; ++i) {
            const QString mode = QStringLiteral("dmx,playbacks,%1,mode").arg(i);
            if (!tree->GetValue(mode, false).IsText())
                change.Took(tree->SetIntValue(mode, 0), mode);
        }
    }
    if (!DMXSubPanel::Commit(this, change))
        return false;
    mLoadedUniverseValue = universes;
    mLoadedPlaybackValue = playbacks;
    return true;
}

void DMXSettingsEditorPanel::UpdateCaptions()
{
    const int64_t universes = UniverseBarGraph->value() + 1;
    UniverseCaption->setText(universes == 1 ? QStringLiteral("1 Universe (512 Channels)")
                                            : QStringLiteral("%1 Universes (%2 Channels)").arg(universes).arg(universes * 512));
    const int64_t playbacks = PlaybackBarGraph->value() + 1;
    PlaybackCaption->setText(playbacks == 1 ? QStringLiteral("1 Playback") : QStringLiteral("%1 Playbacks").arg(playbacks));
}

void DMXSettingsEditorPanel::Event_PanelWillBecomeInactive()
{
    DMXSubPanel::ApplyPageIfTouched(this);
}
