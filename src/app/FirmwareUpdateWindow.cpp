/*
 * Asks the user to confirm a firmware update, then hands the image to the device. The App instance
 * supplies the image and version text, chosen by the device's model, so it must exist before an
 * update can go ahead.
 */
#include "app/FirmwareUpdateWindow.h"

#include "app/App.h"
#include "core/BrevantDeviceExtensions.h"
#include "core/Logging.h"
#include "device/Brevant.h"
#include "platform/Ui.h"

namespace {
int gStarted = 0;
}

void FirmwareUpdateWindow::StartFirmwareUpdate(const std::shared_ptr<Brevant> &device, QWidget *parent)
{
    ++gStarted;
    const App *app = App::Instance();
    if (!device || !app)
        return;
    const bool tessel = BrevantDeviceExtensions::IsTessel(device->model);
    const QString image = tessel ? app->tesselFirmwareFile : app->brevantFirmwareFile;
    const QString version = tessel ? app->tesselVersionStr : app->brevantVersionStr;
    // Without an image the user is told so and never sees the confirmation.
    if (image.isEmpty()) {
        platform::Ui::Current().Message(QStringLiteral("No firmware image for this Brevant was found."));
        return;
    }
    platform::MessageDialog dialog;
    dialog.message = "Update the firmware of " + device->deviceName + " to version " + version + "?";
    dialog.actionText = QStringLiteral("Update");
    dialog.cancelText = QStringLiteral("Cancel");
    if (platform::Ui::Current().ShowMessage(dialog, parent) != platform::MessageAnswer::Action)
        return;
    // The result tells only whether the update could be started, so a true return shows nothing
    // here.
    if (!device->UpdateFirmware(image, nullptr))
        platform::Ui::Current().Message(QStringLiteral("The firmware update could not be started."));
}

int FirmwareUpdateWindow::Started()
{
    return gStarted;
}
