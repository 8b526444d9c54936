/*
 * Lets monitors work with an editor window through a small interface. From takes an object that
 * implements the interface as it is, and wraps the program's own window in a forwarding link. The
 * link lives among the window's children, which is also where later calls find it again.
 */
#include "live/LiveEditorWindow.h"

#include "app/ConfigChangedObserver.h"
#include "app/EditorWindow.h"
#include "device/QVShowConfig.h"

namespace {

// The program's editor window, as the monitors see it; made once per window, as its child.
class EditorWindowLink : public QObject, public LiveEditorWindow {
public:
    explicit EditorWindowLink(EditorWindow *window) : QObject(window), mWindow(window) {}
    QVShowConfig *config() const override { return mWindow->config(); }
    void CommandFieldSetFocus() override { mWindow->CommandFieldSetFocus(); }
    void ConfigChangedObserverAdd(ConfigChangedObserver *observer) override
    {
        mWindow->ConfigChangedObserverAdd(observer);
    }
    void ConfigChangedObserverRemove(ConfigChangedObserver *observer) override
    {
        mWindow->ConfigChangedObserverRemove(observer);
    }

private:
    // A plain pointer is enough: the link is the window's child and is deleted with it.
    EditorWindow *mWindow;
};

} // namespace

LiveEditorWindow *LiveEditorWindow::From(QObject *object)
{
    if (!object)
        return nullptr;
    // LiveEditorWindow is no QObject, so this cross-cast relies on run-time type information.
    if (auto *window = dynamic_cast<LiveEditorWindow *>(object))
        return window;
    auto *editor = qobject_cast<EditorWindow *>(object);
    if (!editor)
        return nullptr;
    for (QObject *child : editor->children()) {
        if (auto *link = dynamic_cast<EditorWindowLink *>(child))
            return link;
    }
    return new EditorWindowLink(editor);
}
