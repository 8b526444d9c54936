#pragma once

class CommandLine;
class CueStackList;
class NavigationChoice;
class QObject;
class ShowConfiguration;
class ShowFileCopy;
class ShowFileRequests;
class StackAndZoneLists;
class StatusPageMemory;
class ZoneListLink;

// The window as a page sees it: one narrow face for each job the window does for the page, so that
// what a page asks for shows how far it reaches. Each is none while the page has no window.
class PageWindow {
public:
    virtual ShowFileRequests *showFiles() const = 0;
    virtual ShowFileCopy *showFileCopy() const = 0;
    virtual ShowConfiguration *showConfiguration() const = 0;
    virtual CommandLine *commandLine() const = 0;
    virtual NavigationChoice *navigation() const = 0;
    virtual CueStackList *cueStacks() const = 0;
    virtual ZoneListLink *zoneListLink() const = 0;
    virtual StackAndZoneLists *stackAndZoneLists() const = 0;
    virtual StatusPageMemory *statusPageMemory() const = 0;
    // The window as an object: what a page registers elsewhere for it goes when the window goes.
    virtual QObject *windowObject() const = 0;

protected:
    ~PageWindow() = default;
};
