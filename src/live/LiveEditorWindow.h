#pragma once
#include <QObject>

class ConfigChangedObserver;
class QVShowConfig;

// What the live monitors need of an editor window (the object a device names as its active editor
// window): its show configuration, its command line and its configuration observers.
class LiveEditorWindow {
public:
    virtual ~LiveEditorWindow() = default;

    // The window's show configuration, or none when none is loaded.
    virtual QVShowConfig *config() const = 0;
    // Gives the window's command line the keyboard focus.
    virtual void CommandFieldSetFocus() = 0;
    // Calls observer's ConfigChanged at once when a configuration tree is loaded, then adds it to
    // the list that hears every later change.
    virtual void ConfigChangedObserverAdd(ConfigChangedObserver *observer) = 0;
    // Removes observer; nothing happens when it is not in the list.
    virtual void ConfigChangedObserverRemove(ConfigChangedObserver *observer) = 0;

    // The editor window behind object (the program's own, or any implementer), or none.
    static LiveEditorWindow *From(QObject *object);
};
