/*
 * Shows the allocated DMX channels and playbacks of the page's tree as two bars and writes a count
 * back when the user moves its bar. CopyToFields fills the bars and remembers the segments it
 * chose. A user's move goes through BarGraph_UserChanged to UpdateConfigFromControlValues, which
 * edits a copy of the tree, commits it and then marks the page touched; leaving the panel applies
 * a touched page. Bar values are zero-based segments, so segment 0 stands for a count of one, and
 * the code adds or subtracts one wherever it crosses between the two.
 */
#include "editors/dmx/DMXSettingsEditorPanel.h"

#include <QLabel>
#include <algorithm>
#include <cmath>

#include "controls/BarGraphControl.h"
#include "controls/BarGraphStrip.h"
#include "controls/Labels.h"
#include "controls/SuperSeparator.h"
#include "core/BrevantUIHelpers.h"
#include "editors/dmx/DMXSubPanel.h"
#include "editors/dmx/DMXUniversesEditorPanel.h"
#include "platform/Anchors.h"

namespace {

using platform::Anchors;

// The segment that shows value on bar: values it has no segment for show at its nearest end.
int64_t DMXResourcesClampSegment(const BarGraphControl *bar, int64_t value)
{
    // The inner max keeps the upper bound at 0 or above for a bar without segments, since
    // std::clamp needs its bounds in order. With 32 segments, 40 shows at 31 and -1 at 0.
    return std::clamp<int64_t>(value, 0, std::max<int64_t>(bar->segments - 1, 0));
}

int64_t DMXResourcesLimit(const std::vector<int64_t> &table, int64_t segment)
{
    // A segment outside the table counts as unlimited, so a strip that has grown past the table
    // needs no longer table.
    return segment >= 0 && segment < int64_t(table.size()) ? table[size_t(segment)]
                                                            : DMXSettingsEditorPanel::kNoLimit;
}

BarGraphStrip *MakeDMXResourcesStrip(QWidget *parent, const char *name, int64_t segments, int top)
{
    auto *strip = new BarGraphStrip(parent);
    strip->setObjectName(QLatin1String(name));
    // The name must end in the five letters "Strip": "UniverseStrip" loses them and its bar
    // becomes "UniverseBarGraph".
    strip->Bar()->setObjectName(QLatin1String(name).chopped(5) + QStringLiteral("BarGraph"));
    strip->SetSegments(segments);
    strip->setGeometry(12, top, 396, strip->StripHeight());
    // A wider panel shows more of the strip.
    Anchors::Lock(strip, Anchors::Left | Anchors::Top | Anchors::Right);
    return strip;
}

} // namespace

DMXSettingsEditorPanel::DMXSettingsEditorPanel(QWidget *parent) : QVEditorPanel(parent)
{
    setObjectName(QStringLiteral("DMXSettingsEditorPanel"));
    // The design width first: the controls anchored to the right keep their margin from it.
    resize(420, 276);
    PlaybackLimitForUniverses.assign(size_t(DMXUniversesEditorPanel::kMaxUniverses), kNoLimit);
    UniverseLimitForPlaybacks.assign(size_t(kPlaybacks), kNoLimit);

    TitleLabel = MakeLabel(this, QStringLiteral("Resources"),
                           {.name = QStringLiteral("TitleLabel"),
                            .frame = QRect(12, 8, 396, 20),
                            .locks = Anchors::Left | Anchors::Top | Anchors::Right,
                            .bold = true,
                            .pixelSize = 14});
    auto *separator = new SuperSeparator(this);
    separator->setObjectName(QStringLiteral("SuperSeparator1"));
    separator->setGeometry(12, 40, 396, 2);
    Anchors::Lock(separator, Anchors::Left | Anchors::Top | Anchors::Right);

    // Each strip's scroll bar takes a band below its bar; what follows moves down by it.
    UniverseHeading = MakeLabel(this, QStringLiteral("DMX Universes"),
                                {.name = QStringLiteral("UniverseHeading"),
                                 .frame = QRect(12, 54, 396, 20),
                                 .locks = Anchors::Left | Anchors::Top | Anchors::Right,
                                 .bold = true});
    UniverseStrip = MakeDMXResourcesStrip(this, "UniverseStrip", DMXUniversesEditorPanel::kMaxUniverses, 78);
    UniverseBarGraph = UniverseStrip->Bar();
    // The fixed positions below allow 48 pixels for a strip, and band is what it needs beyond
    // that. With a strip 60 high, band is 12 and the universe caption moves from 130 to 142. The
    // playback caption lies below both strips and so moves by twice the band.
    const int band = UniverseStrip->StripHeight() - 48;
    UniverseCaption = MakeLabel(this, {},
                                {.name = QStringLiteral("UniverseCaption"),
                                 .frame = QRect(12, 130 + band, 396, 20),
                                 .locks = Anchors::Left | Anchors::Top | Anchors::Right});

    PlaybackHeading = MakeLabel(this, QStringLiteral("Playbacks"),
                                {.name = QStringLiteral("PlaybackHeading"),
                                 .frame = QRect(12, 162 + band, 396, 20),
                                 .locks = Anchors::Left | Anchors::Top | Anchors::Right,
                                 .bold = true});
    PlaybackStrip = MakeDMXResourcesStrip(this, "PlaybackStrip", kPlaybacks, 186 + band);
    PlaybackBarGraph = PlaybackStrip->Bar();
    PlaybackCaption = MakeLabel(this, {},
                                {.name = QStringLiteral("PlaybackCaption"),
                                 .frame = QRect(12, 238 + 2 * band, 396, 20),
                                 .locks = Anchors::Left | Anchors::Top | Anchors::Right});
    resize(width(), height() + 2 * band);

    // ValueChanged refreshes the other bar's limit and the captions, while UserChanged is what
    // leads to a write into the tree.
    connect(UniverseBarGraph, &BarGraphControl::ValueChanged, this, &DMXSettingsEditorPanel::UniverseBarGraph_ValueChanged);
    connect(PlaybackBarGraph, &BarGraphControl::ValueChanged, this, &DMXSettingsEditorPanel::PlaybackBarGraph_ValueChanged);
    connect(UniverseBarGraph, &BarGraphControl::UserChanged, this, &DMXSettingsEditorPanel::BarGraph_UserChanged);
    connect(PlaybackBarGraph, &BarGraphControl::UserChanged, this, &DMXSettingsEditorPanel::BarGraph_UserChanged);
    hide();
}

// Both arguments are ignored, as the values come from the page's tree; without a tree the bars
// stay as they are. The order matters: limits left from an earlier load are lifted first, then
// each bar is set before its value is used to look up the other's limit.
void DMXSettingsEditorPanel::CopyToFields(const QVariant &, bool)
{
    LibConfig::Config *tree = DMXSubPanel::Tree(this);
    if (!tree)
        return;
    const int64_t channels = BrevantUIHelpers::AllocatedChannels(*tree);
    // A partly used universe counts as a whole one: 513 channels round up to 2 universes, which is
    // segment 1. With 0 channels the result is -1, which the clamp further down shows as segment
    // 0.
    const int64_t universes = int64_t(std::ceil(double(channels) / 512.0)) - 1;
    const int64_t playbacks = tree->GetIntValue(QStringLiteral("dmx,playbackCount"), 1) - 1;
    // A segment for every universe and playback the show holds, also past what a show can hold.
    UniverseStrip->SetSegments(std::clamp(universes + 1, DMXUniversesEditorPanel::kMaxUniverses, kMostSegments));
    // A count of 5 gives 32 segments, 40 gives 40, and 5000 gives 1024 with the bar at its last
    // segment.
    PlaybackStrip->SetSegments(std::clamp(playbacks + 1, kPlaybacks, kMostSegments));
    // One past the last segment: nothing greyed.
    UniverseBarGraph->SetLimitIndex(UniverseBarGraph->segments);
    PlaybackBarGraph->SetLimitIndex(PlaybackBarGraph->segments);
    // Each bar's value limits the other, also when a value is unchanged and raises nothing.
    UniverseBarGraph->SetValue(DMXResourcesClampSegment(UniverseBarGraph, universes));
    PlaybackBarGraph->SetLimitIndex(DMXResourcesLimit(PlaybackLimitForUniverses, UniverseBarGraph->value()));
    PlaybackBarGraph->SetValue(DMXResourcesClampSegment(PlaybackBarGraph, playbacks));
    UniverseBarGraph->SetLimitIndex(DMXResourcesLimit(UniverseLimitForPlaybacks, PlaybackBarGraph->value()));
    // These hold what the bars show, not what the tree holds, so a count that was rounded or
    // clamped for display does not look like an edit. A show with 600 channels loads as segment 1
    // and keeps its 600 until that bar is moved.
    mLoadedUniverseValue = UniverseBarGraph->value();
    mLoadedPlaybackValue = PlaybackBarGraph->value();
    UpdateCaptions();
}

void DMXSettingsEditorPanel::UniverseBarGraph_ValueChanged()
{
    PlaybackBarGraph->SetLimitIndex(DMXResourcesLimit(PlaybackLimitForUniverses, UniverseBarGraph->value()));
    UpdateCaptions();
}

void DMXSettingsEditorPanel::PlaybackBarGraph_ValueChanged()
{
    UniverseBarGraph->SetLimitIndex(DMXResourcesLimit(UniverseLimitForPlaybacks, PlaybackBarGraph->value()));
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

// Only a bar that differs from its loaded segment is written. Both counts and the new playbacks'
// modes go into one Change, so they are put in place together or not at all. It also returns false
// when there is no tree to write to.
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
        // Channels are stored in whole universes: segment 2 means 3 universes and writes 1536.
        change.Took(tree->SetIntValue(key, (universes + 1) * 512), key);
    }
    const int64_t playbacks = PlaybackBarGraph->value();
    if (playbacks != mLoadedPlaybackValue) {
        const QString key = QStringLiteral("dmx,playbackCount");
        // Read before the new count overwrites it, because the loop below starts from it. A count
        // never stored reads as 0 here, so the loop then visits the playbacks from the first one
        // on.
        const int64_t oldCount = tree->GetIntValue(key, 0);
        const int64_t newCount = playbacks + 1;
        change.Took(tree->SetIntValue(key, newCount), key);
        // Raising the count from 4 to 6 visits the indices 4 and 5. Lowering it visits none, so
        // the entries of the playbacks dropped stay in the tree.
        for (int64_t i = std::max<int64_t>(oldCount, 0); i < newCount; ++i) {
            const QString mode = QStringLiteral("dmx,playbacks,%1,mode").arg(i);
            // A playback that already has a mode, such as one left behind by an earlier, larger
            // count, keeps it.
            if (!tree->GetValue(mode, false).IsText())
                change.Took(tree->SetIntValue(mode, 0), mode);
        }
    }
    if (!DMXSubPanel::Commit(this, change))
        return false;
    // The new segments become the baseline only once the commit has succeeded; after a refusal,
    // the reload in BarGraph_UserChanged sets both baselines again.
    mLoadedUniverseValue = universes;
    mLoadedPlaybackValue = playbacks;
    return true;
}

void DMXSettingsEditorPanel::UpdateCaptions()
{
    // The caption describes the bar, not the stored count: a show with 600 channels reads "2
    // Universes (1024 Channels)".
    const int64_t universes = UniverseBarGraph->value() + 1;
    UniverseCaption->setText(universes == 1 ? QStringLiteral("1 Universe (512 Channels)")
                                            : QStringLiteral("%1 Universes (%2 Channels)").arg(universes).arg(universes * 512));
    const int64_t playbacks = PlaybackBarGraph->value() + 1;
    PlaybackCaption->setText(playbacks == 1 ? QStringLiteral("1 Playback") : QStringLiteral("%1 Playbacks").arg(playbacks));
}

void DMXSettingsEditorPanel::Event_PanelWillBecomeInactive()
{
    // The edits are already in the page's tree by now, so nothing has to be collected from the
    // bars first.
    DMXSubPanel::ApplyPageIfTouched(this);
}
