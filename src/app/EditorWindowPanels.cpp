// Panel hosting: which panel a navigation item opens (one table), the panel cache, and handing the
// chosen panel to the panel area.
#include <QTimer>

#include "app/EditorWindow.h"
#include "base/Text.h"
#include "editors/cues/CuesEditorPanel.h"
#include "editors/dmx/DMXEditorPanel.h"
#include "editors/dmx/DMXTriggersEditorPanel.h"
#include "editors/files/DeviceFilesPanel.h"
#include "editors/groups/GroupsEditorPanel.h"
#include "editors/macros/MacrosEditorPanel.h"
#include "editors/rules/RulesEditorPanel.h"
#include "editors/settings/GeneralEditorPanel.h"
#include "editors/settings/LCDDisplayEditorPanel.h"
#include "editors/settings/LocationEditorPanel.h"
#include "editors/settings/ModelEditorPanel.h"
#include "editors/stations/StationsEditorPanel.h"
#include "editors/timecode/TimecodeEditorPanel.h"
#include "editors/timers/TimersEditorPanel.h"
#include "editors/variables/DescriptionEditorPanel.h"
#include "editors/variables/VariablesEditorPanel.h"
#include "editors/zones/PresetsListPanel.h"
#include "editors/zones/ZoneListPanel.h"
#include "live/PlaybacksEditorPanel.h"
#include "live/StageEditorPanel.h"
#include "live/StatusEditorPanel.h"
#include "live/ZonesEditorPanel.h"
#include "panels/EditorPanelView.h"
#include "platform/Anchors.h"

namespace {

using Maker = QVEditorPanel *(*)();

// Where the item must stand for its row to apply.
enum class Parent { Any, Live, NotLive, Settings, Triggers };

struct PanelRow {
    const char *name;
    Parent parent;
    bool fresh; // made at every choice and closed when left; otherwise made once and kept
    bool live;  // a live view of the running device
    Maker make; // nullptr: no panel
};

// The DMX set-up page watches the show's warnings while it is active.
QVEditorPanel *MakeDMXSetup()
{
    return new DMXEditorPanel;
}

template <typename Panel> QVEditorPanel *Make()
{
    return new Panel;
}

// The cue list page: cues of the default list or of one stack, or the presets of one zone; the item's
// name (its data) picks the stack or zone.
template <bool cueIdiom> QVEditorPanel *MakeCueList()
{
    return new CuesEditorPanel(cueIdiom);
}

// The first-level items. "Presets" is handled apart: with zones it opens the zone last shown.
const PanelRow kPanelTable[] = {
    {"Stage", Parent::Any, true, true, &Make<StageEditorPanel>},
    {"Playbacks", Parent::Any, true, true, &Make<PlaybacksEditorPanel>},
    {"Zones", Parent::Live, true, false, &Make<ZonesEditorPanel>},
    {"Status", Parent::Any, true, true, &Make<StatusEditorPanel>},
    {"Cues", Parent::Any, false, false, &MakeCueList<true>},
    {"Groups", Parent::Any, false, false, &Make<GroupsEditorPanel>},
    {"Zones", Parent::NotLive, false, false, &Make<ZoneListPanel>},
    {"Presets", Parent::Any, true, false, &Make<PresetsListPanel>},
    {"Macros", Parent::Any, false, false, &Make<MacrosEditorPanel>},
    {"Sounds", Parent::Any, false, false, &Make<SoundsEditorPanel>},
    {"Web Pages", Parent::Any, false, false, &Make<WebEditorPanel>},
    {"Variables", Parent::Any, true, false, &Make<VariablesEditorPanel>},
    {"Stations", Parent::Any, false, false, &Make<StationsEditorPanel>},
    {"Timers", Parent::Any, false, false, &Make<TimersEditorPanel>},
    {"Timecode", Parent::Any, false, false, &Make<TimecodeEditorPanel>},
    {"Global Rules", Parent::Any, false, false, &Make<RulesEditorPanel>},
    {"DMX", Parent::Triggers, false, false, &Make<DMXTriggersEditorPanel>},
    {"DMX", Parent::Settings, true, false, &MakeDMXSetup},
    {"Hardware", Parent::Any, true, false, &Make<ModelEditorPanel>},
    {"General", Parent::Any, true, false, &Make<GeneralEditorPanel>},
    {"LCD Display", Parent::Any, true, false, &Make<LCDDisplayEditorPanel>},
    {"Location", Parent::Any, true, false, &Make<LocationEditorPanel>},
    {"Notes", Parent::Any, true, false, &Make<DescriptionEditorPanel>},
};

// The children of "Cues", "Presets" and "Stations": one kept panel per child, with its name as data.
struct ChildRow {
    const char *parent;
    Maker make;
};
const ChildRow kChildTable[] = {
    {"Cues", &MakeCueList<true>},
    {"Presets", &MakeCueList<false>},
    {"Stations", &Make<StationsEditorPanel>},
};

bool ParentMatches(Parent condition, const NQSourceListItem::Ptr &item)
{
    const auto parent = item->Parent.lock();
    const QString name = parent ? parent->Name : QString();
    switch (condition) {
    case Parent::Any:
        return true;
    case Parent::Live:
        return platform::SameText(name, QStringLiteral("LIVE"));
    case Parent::NotLive:
        return !platform::SameText(name, QStringLiteral("LIVE"));
    case Parent::Settings:
        return platform::SameText(name, QStringLiteral("SETTINGS"));
    case Parent::Triggers:
        return platform::SameText(name, QStringLiteral("TRIGGERS"));
    }
    return false;
}

const PanelRow *FindRow(const NQSourceListItem::Ptr &item, bool fresh)
{
    for (const PanelRow &row : kPanelTable) {
        if (row.fresh == fresh && item->Name == QLatin1String(row.name) && ParentMatches(row.parent, item))
            return &row;
    }
    return nullptr;
}

QString ChildKey(const QString &parentName, const QString &childName)
{
    return parentName + u'/' + childName.toLower();
}

} // namespace

QList<QVEditorPanel *> EditorWindow::OpenPanels() const
{
    QList<QVEditorPanel *> panels;
    if (QVEditorPanel *shown = mEditorPanel ? mEditorPanel->CurrentPanel() : nullptr)
        panels << shown;
    for (const QPointer<QVEditorPanel> &panel : mPanelCache)
        if (panel && !panels.contains(panel.data()))
            panels << panel.data();
    for (QVEditorPanel *panel : mLeftPages.Kept())
        if (!panels.contains(panel))
            panels << panel;
    return panels;
}

QStringList EditorWindow::PagesWithUnappliedEdits() const
{
    QStringList pages;
    for (QVEditorPanel *panel : OpenPanels()) {
        if (!panel->HasPendingEdits())
            continue;
        // A kept cue stack's or zone's page goes by its section's item ("Cues", "Presets"); a page
        // made afresh at each choice by its row, the one shown by the item chosen.
        const QString key = mPanelCache.key(panel);
        const QString left = mLeftPages.RowOf(panel);
        const QString page = !key.isNull() ? key.section(u'/', 0, 0) : !left.isNull() ? left : SelectedItemName();
        if (!pages.contains(page))
            pages << page;
    }
    pages.sort(Qt::CaseInsensitive);
    return pages;
}

QVEditorPanel *EditorWindow::CachedPanel(const QString &key) const
{
    return mPanelCache.value(key);
}

bool EditorWindow::HasCacheEntry(const QString &key) const
{
    return mPanelCache.contains(key);
}

QVEditorPanel *EditorWindow::EditorPanelLookup(const NQSourceListItem::Ptr &item)
{
    mIsLiveViewShowing = false;
    const QString name = item->Name;
    if (const PanelRow *row = FindRow(item, true)) {
        if (name == QLatin1String("Presets") && !mZoneList.isEmpty()) {
            // The zone's own presets come when the deferred call selects the zone's item.
            QTimer::singleShot(100, this, &EditorWindow::SelectRecentlyUsedZone);
            return nullptr;
        }
        // Without named zones the default zone, kept in "presets/" itself, is a zone all the same.
        if (name == QLatin1String("Presets") && mHasDefaultZone)
            return CachedChildPanel(ChildKey(name, QString()), &MakeCueList<false>);
        mIsLiveViewShowing = row->live;
        const QString key = QString::fromLatin1(row->name);
        // Left with edits the device does not hold: the same page again, which reads its file and
        // lays them over what it holds now.
        if (QVEditorPanel *left = mLeftPages.Take(key))
            return left;
        QVEditorPanel *panel = row->make();
        if (panel) {
            mLeftPages.Made(key, panel);
            connect(panel, &QVEditorPanel::StayEnded, this,
                    [this, panel] { mLeftPages.DropIfSettled(panel, mEditorPanel->CurrentPanel()); });
        }
        return panel;
    }
    if (mPanelCache.contains(name))
        return mPanelCache.value(name);
    const PanelRow *row = FindRow(item, false);
    QVEditorPanel *panel = row && row->make ? row->make() : nullptr;
    mPanelCache.insert(name, panel);
    return panel;
}

QVEditorPanel *EditorWindow::CachedChildPanel(const QString &key, const std::function<QVEditorPanel *()> &make)
{
    // A page that stayed after its item left is made afresh once it has closed.
    if (!mPanelCache.value(key))
        mPanelCache.insert(key, make());
    return mPanelCache.value(key);
}

void EditorWindow::DisplayPanelForSourceListItem(const NQSourceListItem::Ptr &item)
{
    QVEditorPanel *panel = nullptr;
    QVariant data;
    if (item && item->Level == 1) {
        panel = EditorPanelLookup(item);
    } else if (item && item->Level == 2) {
        const auto parent = item->Parent.lock();
        const QString parentName = parent ? parent->Name : QString();
        const ChildRow *child = nullptr;
        for (const ChildRow &row : kChildTable) {
            if (parentName == QLatin1String(row.parent))
                child = &row;
        }
        if (child) {
            data = item->Name;
            panel = CachedChildPanel(ChildKey(parentName, item->Name), child->make);
            if (parentName == QLatin1String("Presets"))
                mLastZoneName = item->Name;
        } else {
            panel = EditorPanelLookup(item);
        }
    }
    if (panel) {
        // The page shown already, its item chosen again (a stack found back), stays shown: the view
        // leaves it as it is.
        if (panel != mEditorPanel->CurrentPanel())
            panel->Visible(false);
        if (!panel->initialized) {
            panel->SetDevice(mBrevant.get());
            panel->setParent(mEditorPanel);
            panel->move(0, 0);
            panel->initialized = true;
        }
        // Locked once in the view: only then does the view's resize reach it, the first page too.
        platform::Anchors::Lock(panel, platform::Anchors::Left | platform::Anchors::Top | platform::Anchors::Right |
                                           platform::Anchors::Bottom);
    }
    mEditorPanel->ShowPanel(panel, data);
}

void EditorWindow::DropChildPanel(const QString &parentName, const QString &childName, bool leftTheCard)
{
    const QString key = ChildKey(parentName, childName);
    if (!mPanelCache.contains(key))
        return;
    QPointer<QVEditorPanel> panel = mPanelCache.take(key);
    // Before it is left: leaving it would store what it holds into a folder the card no longer has.
    if (panel && leftTheCard)
        panel->ItemLeftTheCard();
    if (!panel)
        return;
    if (mEditorPanel->CurrentPanel() == panel) {
        // Shown until left: choosing another item closes it then. Its item found back meanwhile
        // (the folder listed again) shows it still.
        if (panel->StaysAfterItsItemLeft()) {
            mPanelCache.insert(key, panel);
            return;
        }
        mEditorPanel->ShowPanel(nullptr, {});
    }
    if (panel) {
        // It may be the panel whose reply led here: it goes once that call has returned.
        panel->NotifyPanelWillBecomeInactive();
        panel->close();
        panel->deleteLater();
    }
}
