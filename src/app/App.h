#pragma once
#include <QList>
#include <QPointer>
#include <QString>

#include "platform/Application.h"

class Brevant;
class EditorWindow;

// One open editor window: the device's serial number when it opened and the show it shows.
struct NavigatorEditorWindowListItem {
    QPointer<EditorWindow> editorWindow;
    QString serialNumber;
    QString showPath;
};

// The one application object of the program.
class App : public platform::Application {
    Q_OBJECT
public:
    App(int &argc, char **argv);

    // The running application object; null when the running one is not this program's.
    static App *Instance();

    // Anything thrown by a handler ends here, from the event loop and one error at a time (the
    // application object holds back the others while this window is up); the program keeps running.
    void HandleError(const QString &description);

    // Registry of open editor windows, in the order they opened.
    QList<NavigatorEditorWindowListItem> mEditorWindowList;
    // The window open on device's showPath (letter case ignored), moved to newShowPath when that is
    // not empty; null when none.
    EditorWindow *EditorWindowForShow(const Brevant *device, const QString &showPath, const QString &newShowPath);
    // Removes every entry of that very window.
    void HandleEditorWindowClosed(const EditorWindow *window);
    // How many registered editor windows work on that very device object.
    int EditorWindowsOf(const Brevant *device) const;
};
