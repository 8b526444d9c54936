// Acting on the selected devices without a show: commands, identify, and their settings windows.
#include <QSet>
#include <optional>

#include "admin/ChangePasswordWindow.h"
#include "admin/FirmwareUpdateWindow.h"
#include "admin/NetworkSettingsWindow.h"
#include "admin/NetworkSettingsWindowTouchscreen.h"
#include "admin/TimeSettingsWindow.h"
#include "app/App.h"
#include "app/IdentifyWindow.h"
#include "app/NavigatorWindow.h"
#include "app/QVDeviceListBox.h"
#include "core/CardNames.h"
#include "core/Logging.h"
#include "device/Brevant.h"
#include "panels/DeviceCommand.h"
#include "platform/Dialogs.h"
#include "platform/Ui.h"

void NavigatorWindow::HandleSendCommand()
{
    OpenSendCommandSheet();
}

// The first argument is ignored. DoSendCommand reads the list's selection when the command arrives
// here, so a selection changed before then changes which devices get it.
void NavigatorWindow::SendCommandHandler(QObject *, const QString &command)
{
    DoSendCommand(command);
}

// An empty answer lets the command go; any other is the explanation to show. By the limit it
// states, a text with U+00FF passes and one with U+0100 is refused.
QString NavigatorWindow::CommandRefusal(const QString &command)
{
    const std::optional<char32_t> code = CardNames::BeyondLatin1(command);
    if (!code)
        return {};
    return "It holds " + CardNames::Described(*code)
           + QStringLiteral(": a Brevant reads the letters of a command up to \"\u00ff\" (U+00FF) only.");
}

void NavigatorWindow::TellCommandRefusal(const QString &why, QWidget *over)
{
    platform::MessageDialog dialog;
    dialog.icon = platform::MessageDialog::Icon::Stop;
    dialog.message = QStringLiteral("The command was not sent.");
    dialog.explanation = why;
    platform::Ui::Current().ShowMessage(dialog, over ? over : this);
}

// Both checks come before the loop, so a refused command reaches none of the devices rather than
// some of them. Trimming serves the emptiness test only: the text goes out with its outer spaces
// as typed.
void NavigatorWindow::DoSendCommand(const QString &command)
{
    // An empty command line would reach each device as a command of its own.
    if (command.trimmed().isEmpty()) {
        qCInfo(lcUi) << "no command to send";
        return;
    }
    if (const QString refusal = CommandRefusal(command); !refusal.isEmpty()) {
        TellCommandRefusal(refusal, nullptr);
        return;
    }
    // Several selected rows can lead to one device, such as its own row and those of its shows.
    // The set lets the first of them send and skips the rest, so the device gets the command once.
    QSet<const Brevant *> served;
    for (int row = 0; row < mDeviceList->ListCount(); ++row) {
        if (!mDeviceList->Selected(row))
            continue;
        Brevant *device = mDeviceList->FindParentBrevantForRow(row);
        if (!device || served.contains(device))
            continue;
        served.insert(device);
        const QString name = "\"" + device->Identity().deviceName + "\"";
        DeviceCommand::Send(device, command,
                            {this, "The command could not be sent to " + name + ".",
                             {QStringLiteral("The command"), QStringLiteral("carried out"), name}});
    }
}

// Works in three steps: sort the selected devices into those the datagram reaches and those it
// doesn't, tell the user of the latter, then start the flashing and open the window whose stop
// signal ends it.
void NavigatorWindow::HandleIdentify()
{
    // The serial numbers started here are stopped too: a row that a reply rebuilt while the sheet
    // was up has lost its selection, and its device would flash on.
    QStringList started;
    QStringList startedNames;
    QStringList unreachable;
    for (int row = 0; row < mDeviceList->ListCount(); ++row) {
        if (!mDeviceList->Selected(row))
            continue;
        const Brevant *device = mDeviceList->FindParentBrevantForRow(row);
        if (!device || started.contains(device->Identity().serialNumber))
            continue;
        // The datagram stays on the local networks, where a device added by address is not.
        if (device->Identity().isRemote) {
            if (const QString called = IdentifyWindow::Called(device->Identity()); !unreachable.contains(called))
                unreachable.append(called);
            continue;
        }
        started.append(device->Identity().serialNumber);
        startedNames.append(IdentifyWindow::Called(device->Identity()));
    }
    // Holds copies of the lists, because TellNotReachable may call it after this method has
    // returned.
    const auto identify = [this, started, startedNames, leftOut = !unreachable.isEmpty()] {
        // Nothing selected, nothing started: no window may say otherwise.
        if (started.isEmpty())
            return;
        for (const QString &serial : started)
            Brevant::SendKelscriptUDPMulticast("#IDEN|" + serial + "|1", App::Discovery());
        auto *window = new IdentifyWindow(this);
        if (leftOut)
            window->NameDevices(startedNames);
        // DelegateIdentifyStop must go first: it empties mIdentifyStopped and refills it with the
        // serial numbers it stops by selection. Say A and B were started and B's row has lost its
        // selection: that call stops A, and the loop then finds B missing from the list and stops
        // it.
        connect(window, &IdentifyWindow::IdentifyStop, this, [this, window, started] {
            DelegateIdentifyStop(window);
            for (const QString &serial : started) {
                if (!mIdentifyStopped.contains(serial)) {
                    Brevant::SendKelscriptUDPMulticast("#IDEN|" + serial + "|0", App::Discovery());
                    mIdentifyStopped.append(serial);
                }
            }
        });
        platform::Dialogs::Open(window);
    };
    if (unreachable.isEmpty())
        identify();
    else
        IdentifyWindow::TellNotReachable(this, unreachable, identify);
}

// Clearing matters: a serial number left from an earlier round would make the loop in
// HandleIdentify skip a device that is still flashing.
void NavigatorWindow::DelegateIdentifyStop(IdentifyWindow *)
{
    mIdentifyStopped.clear();
    for (int row = 0; row < mDeviceList->ListCount(); ++row) {
        if (!mDeviceList->Selected(row))
            continue;
        if (Brevant *device = mDeviceList->FindParentBrevantForRow(row)) {
            Brevant::SendKelscriptUDPMulticast("#IDEN|" + device->Identity().serialNumber + "|0", App::Discovery());
            mIdentifyStopped.append(device->Identity().serialNumber);
        }
    }
}

void NavigatorWindow::HandleNetworkSettings()
{
    const std::shared_ptr<Brevant> device = SelectedDevice();
    if (!device)
        return;
    QDialog *window = nullptr;
    // Model 4095 gets the controller window, 4096 the touchscreen one. Each branch sets discovery
    // through the derived type, since a QDialog pointer has no such member, and does so before the
    // window opens.
    if (device->Identity().model > 4095) {
        auto *touchscreen = new NetworkSettingsWindowTouchscreen(device, this);
        touchscreen->discovery = App::Discovery();
        window = touchscreen;
    } else {
        auto *controller = new NetworkSettingsWindow(device, this);
        controller->discovery = App::Discovery();
        window = controller;
    }
    platform::Dialogs::Open(window);
}

void NavigatorWindow::HandleSetPassword()
{
    const std::shared_ptr<Brevant> device = SelectedDevice();
    if (!device)
        return;
    // The window holds discovery and status polls back while the password changes.
    auto *window = new ChangePasswordWindow(device, this);
    // Qt applies a change of modality only to a hidden window, so this precedes Open.
    window->setWindowModality(Qt::ApplicationModal);
    platform::Dialogs::Open(window);
}

void NavigatorWindow::HandleTimeSettings()
{
    const std::shared_ptr<Brevant> device = SelectedDevice();
    if (!device)
        return;
    platform::Dialogs::Open(new TimeSettingsWindow(device, this, App::Discovery()));
}

void NavigatorWindow::HandleUpdateFirmware()
{
    const std::shared_ptr<Brevant> device = SelectedDevice();
    if (!device)
        return;
    // Without an App object the offer is made with empty image details instead of reading through
    // a null pointer.
    const App *app = App::Instance();
    FirmwareUpdateWindow::Offer(device, this,
                                app ? FirmwareImages{app->brevantFirmwareFile, app->brevantVersionStr,
                                                     app->tesselFirmwareFile, app->tesselVersionStr}
                                    : FirmwareImages{});
}
