// Opening shows in editor windows, and the web pages of devices whose shows open elsewhere.
#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <QUrl>
#include <optional>

#include "app/App.h"
#include "app/NavigatorWindow.h"
#include "app/QVDeviceListBox.h"
#include "app/QVProjectListBox.h"
#include "core/FileExtensions.h"
#include "core/ShowTransferPaths.h"
#include "core/StringExtensions.h"
#include "device/Brevant.h"
#include "platform/Ui.h"

namespace {

void OpenURL(QWidget *over, const QString &url)
{
    platform::Ui::Current().OpenUrl(QUrl(url), over);
}
} // namespace

void NavigatorWindow::DoEditSelectedDevices()
{
    for (int row = 0; row < mDeviceList->ListCount(); ++row) {
        if (mDeviceList->Selected(row))
            OpenWindowForDevice(row);
    }
}

void NavigatorWindow::DoEditSelectedProjects()
{
    for (int row = 0; row < mProjectList->ListCount(); ++row) {
        if (mProjectList->Selected(row))
            OpenWindowForProject(row);
    }
}

void NavigatorWindow::OpenWindowForDevice(int row)
{
    const QVDeviceListRowDataPtr data = mDeviceList->rowData(row);
    if (!data)
        return;
    App *app = App::Instance();
    if (data->isShow) {
        const std::shared_ptr<Brevant> device = mDeviceList->SharedDevice(mDeviceList->FindParentBrevantForRow(row));
        if (!device) {
            platform::Ui::Current().Beep();
            return;
        }
        device->CredentialRefusalsForgotten();
        if (app)
            app->InvokeEditorWindow(device, data->showPath);
        return;
    }
    const std::shared_ptr<Brevant> device = data->brevant;
    if (!device) {
        platform::Ui::Current().Beep();
        return;
    }
    if (device->Identity().model < 100) {
        if (platform::Ui::Current().OptionKeyDown()) {
            OpenURL(this, "http://" + device->Identity().ipAddress);
            return;
        }
        platform::MessageDialog dialog;
        dialog.icon = platform::MessageDialog::Icon::Stop;
        dialog.message = QStringLiteral("Do you want to open this Brevant's web page?");
        dialog.explanation = QStringLiteral("Brevant Studio 2 can not edit the show files in original \"Brevant 1\" "
                                            "devices.  To edit this device, use its built-in web pages.");
        dialog.actionText = QStringLiteral("Open Web");
        dialog.cancelText = QStringLiteral("Cancel");
        if (platform::Ui::Current().ShowMessage(dialog, this) == platform::MessageAnswer::Action)
            OpenURL(this, "http://" + device->Identity().ipAddress);
        return;
    }
    if (device->Identity().model >= 4096) {
        OpenURL(this, "http://" + device->Identity().ipAddressB + "/station/" + QString::number(device->Identity().tag));
        return;
    }
    if (data->refreshTimeout == 0 && !platform::Ui::Current().OptionKeyDown()) {
        platform::Ui::Current().Beep();
        return;
    }
    device->CredentialRefusalsForgotten();
    if (app)
        app->InvokeEditorWindow(device, device->Identity().activeShowPath);
}

void NavigatorWindow::OpenWindowForProject(int row)
{
    const QVProjectListRowDataPtr data = mProjectList->rowData(row);
    if (!data)
        return;
    if (!data->brevant) {
        platform::Ui::Current().Beep();
        return;
    }
    if (!QFileInfo::exists(data->file)) {
        platform::Ui::Current().Message(this, QStringLiteral("This show can not be opened, because the original file has "
                                                       "been renamed, moved, or deleted."));
        return;
    }
    if (App *app = App::Instance())
        app->InvokeEditorWindow(data->brevant, StringExtensions::PathForceTrailingSlash(data->file));
}

void NavigatorWindow::DoOpenURL()
{
    const bool option = platform::Ui::Current().OptionKeyDown();
    Brevant *device = mDeviceList->FindParentBrevantForRow(mDeviceList->selectedRow());
    if (!device)
        return;
    OpenURL(this, (option ? "telnet://root@" : "http://") + device->Identity().ipAddress);
}

void NavigatorWindow::HandleOpenShow(const QString &folder)
{
    const QFileInfo info(folder.size() > 1 ? StringExtensions::PathStripTrailingSlash(folder) : folder);
    const QString name = "\"" + info.fileName() + "\"";
    if (info.isDir()) {
        if (ShowTransferPaths::IsArrivalFolder(info.filePath()))
            platform::Ui::Current().Message(this, "The directory " + name + " is not a show project directory.",
                                            QStringLiteral("It holds a show download that has not finished."));
        // "." inside it: what cannot be searched is refused too. It may well hold a show, unseen.
        else if (FileExtensions::ReadingRefused(QDir(folder).filePath(QStringLiteral("."))))
            platform::Ui::Current().Message(this, "The directory " + name + " could not be read.",
                                            QStringLiteral("This computer does not allow you to read it."));
        else if (FileExtensions::IsValidBrevantProject(folder))
            AddFolderItemToProjectList(folder, true);
        else
            platform::Ui::Current().Message(this, "The directory " + name + " is not a show project directory.");
        return;
    }
    platform::Ui::Current().Message(this, "The selected file " + name + " is not a show project directory.");
}

void NavigatorWindow::ShowFoundGone(const Brevant &device, const std::optional<QStringList> &listed)
{
    // By serial: the window or the open may hold another object of the same device. A closed row
    // lists no shows; it asks afresh when it opens.
    const int row = mDeviceList->RowForDeviceBySerial(device.Identity().serialNumber);
    const QVDeviceListRowDataPtr data = row >= 0 ? mDeviceList->rowData(row) : nullptr;
    if (!data || !data->brevant || !mDeviceList->Expanded(row))
        return;
    if (listed)
        mDeviceList->ShowsListed(data->brevant.get(), *listed);
    else
        mDeviceList->UpdateShowListForBrevant(data->brevant.get());
}
