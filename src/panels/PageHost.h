#pragma once
#include <QByteArray>
#include <QObject>
#include <QString>
#include <QVariant>

#include "device/ListenerPointer.h"
#include "device/ShowFileRequests.h"

class ConfigChangedObserver;
class QVShowConfig;
class QVWebDAVListener;
class WarningsChangedObserver;

// What a page, a live view or a list asks of the window that shows it: the show's files, its
// configuration, the command line and the observer lists. The editor window implements it; pages
// never see the window itself, so a change to the window rebuilds none of them.
class PageHost : public ShowFileRequests {
public:
    // The show's configuration, or none while none is loaded.
    virtual QVShowConfig *config() const = 0;
    // A new /show.cfg text, as just stored: the configuration and warnings observers hear of it.
    virtual void UpdateShowConfig(const QByteArray &text) = 0;
    // Gives the window's command line the keyboard focus.
    virtual void CommandFieldSetFocus() = 0;
    // The observer hears the current configuration at once when one is loaded, then every change.
    virtual void ConfigChangedObserverAdd(ConfigChangedObserver *observer) = 0;
    // Nothing happens when observer is not in the list.
    virtual void ConfigChangedObserverRemove(ConfigChangedObserver *observer) = 0;
    // The observer hears the current warning flags at once.
    virtual void WarningsChangedObserverAdd(WarningsChangedObserver *observer) = 0;
    virtual void WarningsChangedObserverRemove(WarningsChangedObserver *observer) = 0;
    // Copies a file of the show; the acknowledgement comes back to the listener.
    [[nodiscard]] virtual bool RequestCopyFile(const QString &fromPath, const QString &toPath,
                                               QVWebDAVListener *listener, const QVariant &userData)
    {
        Q_UNUSED(fromPath)
        Q_UNUSED(toPath)
        Q_UNUSED(listener)
        Q_UNUSED(userData)
        return false;
    }
    // Tells the zone list that a zone's record or presets changed.
    virtual void MarkZoneDirty(const QString &zoneName) { Q_UNUSED(zoneName) }
    // Whether the zone list asked for the zone settings of the zone page shown next; asking clears it.
    virtual bool TakeSelectZoneSettings() { return false; }
    // Makes the zone page shown next open on its zone settings.
    virtual void SelectZoneSettingsNext() {}
    // Chooses the navigation item named name under parentName, as a click does (letters compared
    // without regard to case); false when the window has no such item.
    virtual bool SelectItemByName(const QString &name, const QString &parentName)
    {
        Q_UNUSED(name)
        Q_UNUSED(parentName)
        return false;
    }
    // Cue stacks and zones, the children of the navigation items "Cues" and "Presets": listed again,
    // whether one of them is the item chosen, that item's name, and the one to choose once the
    // next listing has ended.
    virtual void RefreshCueStacks() {}
    virtual bool IsCueStackSelected() { return false; }
    virtual QString SelectedItemName() const { return {}; }
    virtual void SelectStackAfterRefresh(const QString &name) { Q_UNUSED(name) }
    // The view the status page showed last in this window, for the next status page to show again.
    virtual QString LastStatusPanelName() const { return {}; }
    virtual void SetLastStatusPanelName(const QString &name) { Q_UNUSED(name) }

    // The host that object is (a window, or whatever a device names as its active editor window),
    // or none.
    static PageHost *From(QObject *object) { return dynamic_cast<PageHost *>(object); }
};

// A page's link to its host, read like a pointer. A host that is a QObject is watched: once it is
// destroyed the link reads as none.
class PageHostPointer {
public:
    PageHostPointer(PageHost *host = nullptr) : mHost(host) {}

    PageHost *data() const { return mHost.get(); }
    operator PageHost *() const { return data(); }
    PageHost *operator->() const { return data(); }

private:
    ListenerPointer<PageHost> mHost;
};
