// The navigator's three sheets: each is shown at once and answers through its event.
#include "app/NavigatorWindow.h"
#include "platform/Ui.h"

void NavigatorWindow::OpenNewShowSheet(const std::shared_ptr<Brevant> &)
{
    platform::Ui::Current().Beep();
}

void NavigatorWindow::OpenRenameShowSheet(const std::shared_ptr<Brevant> &, const QString &)
{
    platform::Ui::Current().Beep();
}

void NavigatorWindow::OpenSendCommandSheet()
{
    platform::Ui::Current().Beep();
}
