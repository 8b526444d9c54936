// The navigator's three sheets: each is shown at once and answers through its event.
#include "app/NavigatorWindow.h"
#include "app/NewShowWindow.h"
#include "app/RenameShowWindow.h"
#include "app/SendCommandWindow.h"

void NavigatorWindow::OpenNewShowSheet(const std::shared_ptr<Brevant> &device)
{
    NewShowWindow *sheet = NewShowWindow::Instance();
    // The one dialog may be asked again: one handler of ours at a time.
    disconnect(sheet, &NewShowWindow::CreateNewShow, this, nullptr);
    connect(sheet, &NewShowWindow::CreateNewShow, this,
            [this](NewShowWindow *sender, const std::shared_ptr<Brevant> &brevant, const QString &name) {
                DelegateCreateNewShow(sender, brevant, name);
            });
    sheet->brevant = device;
    sheet->refusal = [this, sheet, device](const QString &name) {
        const QString refusal = NewShowRefusal(*device, name);
        if (!refusal.isEmpty())
            TellShowNameRefusal(refusal, sheet);
        return !refusal.isEmpty();
    };
    sheet->ShowWithin(this);
}

void NavigatorWindow::OpenRenameShowSheet(const std::shared_ptr<Brevant> &device, const QString &name)
{
    auto *sheet = new RenameShowWindow(device, name, this);
    // A name refused is told over the sheet, which stays up with what was typed.
    sheet->refusal = [this, sheet, device, name](const QString &newName) {
        const QString refusal = RenameRefusal(*device, name, newName);
        if (!refusal.isEmpty())
            TellShowNameRefusal(refusal, sheet);
        return !refusal.isEmpty();
    };
    connect(sheet, &RenameShowWindow::RenameShow, this,
            [this](RenameShowWindow *sender, const std::shared_ptr<Brevant> &brevant, const QString &oldName,
                   const QString &newName) { DelegateRenameShow(sender, brevant, oldName, newName); });
    sheet->ShowWithin(this);
}

void NavigatorWindow::OpenSendCommandSheet()
{
    SendCommandWindow *sheet = SendCommandWindow::Instance();
    disconnect(sheet, &SendCommandWindow::SendCommand, this, nullptr);
    connect(sheet, &SendCommandWindow::SendCommand, this,
            [this](SendCommandWindow *sender, const QString &text) { SendCommandHandler(sender, text); });
    // Told over the sheet, which stays up with what was typed.
    sheet->refusal = [this, sheet](const QString &command) {
        const QString refusal = CommandRefusal(command);
        if (!refusal.isEmpty())
            TellCommandRefusal(refusal, sheet);
        return !refusal.isEmpty();
    };
    sheet->ShowWithin(this);
}
