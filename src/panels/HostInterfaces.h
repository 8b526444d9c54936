#pragma once
#include <QByteArray>
#include <QString>
#include <QVariant>

#include "device/ShowFileRequests.h"

class ConfigChangedObserver;
class QVShowConfig;
class RequestReply;
class WarningsChangedObserver;

// The small jobs a window does for the pages, views and lists it shows, one interface each. A page
// that needs one job is handed that interface; PageHost gathers them all.

// The show's configuration and who hears of its changes.
class ShowConfiguration {
public:
    virtual ~ShowConfiguration() = default;
    // The show's configuration, or none while none is loaded.
    virtual QVShowConfig *config() const = 0;
    // A new /show.cfg text, as just stored: the configuration and warnings observers hear of it.
    virtual void UpdateShowConfig(const QByteArray &text) = 0;
    // The observer hears the current configuration at once when one is loaded, then every change.
    virtual void ConfigChangedObserverAdd(ConfigChangedObserver *observer) = 0;
    // Nothing happens when observer is not in the list.
    virtual void ConfigChangedObserverRemove(ConfigChangedObserver *observer) = 0;
    // The observer hears the current warning flags at once.
    virtual void WarningsChangedObserverAdd(WarningsChangedObserver *observer) = 0;
    virtual void WarningsChangedObserverRemove(WarningsChangedObserver *observer) = 0;
};

// The window's command line and the show the device runs, which only that line commands.
class CommandLine {
public:
    virtual ~CommandLine() = default;
    // Gives the window's command line the keyboard focus.
    virtual void CommandFieldSetFocus() = 0;
    // Whether this window edits the show its device runs.
    virtual bool EditsRunningShow() const = 0;
};

// What the cue pages and the zone list tell each other through the window.
class ZoneListLink {
public:
    virtual ~ZoneListLink() = default;
    // Tells the zone list that a zone's record or presets changed.
    virtual void MarkZoneDirty(const QString &zoneName) = 0;
    // Whether the zone list asked for the zone settings of the zone page shown next; asking clears it.
    virtual bool TakeSelectZoneSettings() = 0;
    // Makes the zone page shown next open on its zone settings.
    virtual void SelectZoneSettingsNext() = 0;
};

// The window's navigation list.
class NavigationChoice {
public:
    virtual ~NavigationChoice() = default;
    // Chooses the navigation item named name under parentName, as a click does (letters compared
    // without regard to case); false when the window has no such item.
    virtual bool SelectItemByName(const QString &name, const QString &parentName) = 0;
};

// Cue stacks and zones, the children of the navigation items "Cues" and "Presets": listed again,
// whether one of them is the item chosen, that item's name, and the one to choose once the next
// listing has ended.
class CueStackList {
public:
    virtual ~CueStackList() = default;
    virtual void RefreshCueStacks() = 0;
    virtual bool IsCueStackSelected() = 0;
    virtual QString SelectedItemName() const = 0;
    virtual void SelectStackAfterRefresh(const QString &name) = 0;
    // The device has deleted the folder of the cue stack (cues) or zone named: it leaves the list.
    virtual void CueStackDeleted(bool cues, const QString &name) = 0;
};

// The view the status page showed last in this window, for the next status page to show again.
class StatusPageMemory {
public:
    virtual ~StatusPageMemory() = default;
    virtual QString LastStatusPanelName() const = 0;
    virtual void SetLastStatusPanelName(const QString &name) = 0;
};
