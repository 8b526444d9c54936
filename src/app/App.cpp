#include "app/App.h"

#include "app/EditorWindow.h"
#include "device/Brevant.h"
#include "live/MonitorWindows.h"
#include "platform/Text.h"
#include "platform/Ui.h"

App::App(int &argc, char **argv) : platform::Application(argc, argv)
{
    setApplicationName(QStringLiteral("Brevant Studio 2"));
    setApplicationVersion(QStringLiteral(BREVANT_VERSION));
    setOrganizationName(QStringLiteral("Brevant"));
    UnhandledException = [this](const QString &description) { HandleError(description); };
    MonitorWindows::Install();
}

App *App::Instance()
{
    return qobject_cast<App *>(QCoreApplication::instance());
}

void App::HandleError(const QString &description)
{
    platform::MessageDialog dialog;
    dialog.message = QStringLiteral("An unexpected error occurred.");
    dialog.explanation = description;
    dialog.icon = platform::MessageDialog::Icon::Stop;
    platform::Ui::Current().ShowMessage(dialog);
}

EditorWindow *App::EditorWindowForShow(const Brevant *device, const QString &showPath, const QString &newShowPath)
{
    const QString serial = device ? device->serialNumber : QString();
    for (NavigatorEditorWindowListItem &item : mEditorWindowList) {
        if (!item.editorWindow || !platform::SameText(item.serialNumber, serial)
            || !platform::SameText(item.showPath, showPath))
            continue;
        if (!newShowPath.isEmpty())
            item.showPath = newShowPath;
        return item.editorWindow;
    }
    return nullptr;
}

void App::HandleEditorWindowClosed(const EditorWindow *window)
{
    for (qsizetype i = mEditorWindowList.size() - 1; i >= 0; --i) {
        if (mEditorWindowList[i].editorWindow == window || !mEditorWindowList[i].editorWindow)
            mEditorWindowList.removeAt(i);
    }
}

int App::EditorWindowsOf(const Brevant *device) const
{
    int count = 0;
    for (const NavigatorEditorWindowListItem &item : mEditorWindowList) {
        if (item.editorWindow && item.editorWindow->brevant() == device)
            ++count;
    }
    return count;
}
