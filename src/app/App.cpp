#include "app/App.h"

#include "live/MonitorWindows.h"
#include "platform/Ui.h"

App::App(int &argc, char **argv) : platform::Application(argc, argv)
{
    setApplicationName(QStringLiteral("Brevant Studio 2"));
    setApplicationVersion(QStringLiteral(BREVANT_VERSION));
    setOrganizationName(QStringLiteral("Brevant"));
    UnhandledException = [this](const QString &description) { HandleError(description); };
    MonitorWindows::Install();
}

void App::HandleError(const QString &description)
{
    platform::MessageDialog dialog;
    dialog.message = QStringLiteral("An unexpected error occurred.");
    dialog.explanation = description;
    dialog.icon = platform::MessageDialog::Icon::Stop;
    platform::Ui::Current().ShowMessage(dialog);
}
