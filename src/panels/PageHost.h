#pragma once
#include <QObject>
#include <functional>

#include "controls/rules/StackAndZoneLists.h"
#include "device/ListenerPointer.h"
#include "device/ShowFileRequests.h"
#include "panels/HostInterfaces.h"

// What a page, a live view or a list asks of the window that shows it: the show's files, its
// configuration, the command line, the navigation and the lists the window keeps. The editor window
// implements it; pages never see the window itself, so a change to the window rebuilds none of them.
class PageHost : public ShowFileRequests,
                 public ShowFileCopy,
                 public ShowConfiguration,
                 public CommandLine,
                 public NavigationChoice,
                 public CueStackList,
                 public ZoneListLink,
                 public StackAndZoneLists,
                 public StatusPageMemory {
public:
    // The host that object is (a window), or none.
    static PageHost *From(QObject *object) { return dynamic_cast<PageHost *>(object); }
};

// A page's link to its host, read like a pointer. A host that is a QObject is watched: once it is
// destroyed the link reads as none. A link that follows asks for its host each time it is read: a
// monitor window of a device follows whichever window edits the show the device runs.
class PageHostPointer {
public:
    PageHostPointer(PageHost *host = nullptr) : mHost(host) {}
    static PageHostPointer Following(std::function<PageHost *()> current)
    {
        PageHostPointer link;
        link.mCurrent = std::move(current);
        return link;
    }

    PageHost *data() const { return mCurrent ? mCurrent() : mHost.get(); }
    operator PageHost *() const { return data(); }
    PageHost *operator->() const { return data(); }

private:
    ListenerPointer<PageHost> mHost;
    std::function<PageHost *()> mCurrent;
};

// One face of a page's host, held beyond a call by a part a page makes (a tab, a properties panel,
// a view): handed only the job it does, it follows the page's own link to the host.
template <class Face>
class HostFace {
public:
    HostFace(PageHostPointer host = {}) : mHost(std::move(host)) {}
    HostFace(PageHost *host) : mHost(host) {}

    Face *data() const { return mHost.data(); }
    operator Face *() const { return data(); }
    Face *operator->() const { return data(); }

private:
    PageHostPointer mHost;
};
