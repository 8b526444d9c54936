// Whole shows between a device and the disk: downloads and uploads from the menus, and the device
// list's drags and drops.
#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include "admin/DownloadShowWindow.h"
#include "admin/UploadShowWindow.h"
#include "app/NavigatorDropTypes.h"
#include "app/NavigatorWindow.h"
#include "app/QVDeviceListBox.h"
#include "core/FileExtensions.h"
#include "core/StringExtensions.h"
#include "device/Brevant.h"
#include "platform/Dialogs.h"
#include "platform/DragItem.h"
#include "platform/Ui.h"
#include "support/ReplaceQuestion.h"

namespace {
} // namespace

void NavigatorWindow::HandleDownloadShow()
{
    const int row = mDeviceList->selectedRow();
    if (row < 0)
        return;
    const std::shared_ptr<Brevant> device = mDeviceList->SharedDevice(mDeviceList->FindParentBrevantForRow(row));
    if (!device)
        return;
    const QVDeviceListRowDataPtr data = mDeviceList->rowData(row);
    const QString folder = platform::Ui::Current().ChooseFolder(this, QStringLiteral("Download Show"), QString());
    if (folder.isEmpty())
        return;
    DoDownloadShow(device, data->showPath, folder, false);
}

void NavigatorWindow::DoDownloadShow(const std::shared_ptr<Brevant> &device, const QString &showPath,
                                     const QString &destination, bool addToProjects)
{
    const QString name = StringExtensions::PathLeaf(showPath);
    // A show path that names no single folder below the destination is nothing to download.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") || name.contains(u'\\')) {
        platform::Ui::Current().Beep();
        return;
    }
    const QFileInfo target(QDir(destination).filePath(name));
    const bool replaces = target.exists() || target.isSymLink();
    if (replaces && !AskToReplace(this, {name}))
        return;
    auto *window = new DownloadShowWindow(device, showPath, destination, this, replaces);
    window->setWindowModality(Qt::ApplicationModal);
    if (addToProjects)
        connect(window, &DownloadShowWindow::NotifyDownloadFinished, this, &NavigatorWindow::DelegateDownloadFinished);
    platform::Dialogs::Open(window);
}

void NavigatorWindow::DelegateDownloadFinished(DownloadShowWindow *, const QString &folder)
{
    AddFolderItemToProjectList(folder, false);
}

void NavigatorWindow::HandleUploadShow()
{
    const int row = mDeviceList->selectedRow();
    if (row < 0)
        return;
    const std::shared_ptr<Brevant> device = mDeviceList->SharedDevice(mDeviceList->FindParentBrevantForRow(row));
    if (!device)
        return;
    const QString folder = platform::Ui::Current().ChooseFolder(this, QStringLiteral("Upload Show"), QString());
    if (folder.isEmpty())
        return;
    if (!FileExtensions::IsValidBrevantProject(folder)) {
        platform::MessageDialog dialog;
        dialog.icon = platform::MessageDialog::Icon::Stop;
        dialog.message = QStringLiteral("The chosen directory is not a valid Brevant Show.");
        platform::Ui::Current().ShowMessage(dialog, this);
        return;
    }
    DoUploadShow(device, folder);
}

void NavigatorWindow::DoUploadShow(const std::shared_ptr<Brevant> &device, const QString &folder,
                                   std::function<void()> afterClose)
{
    auto *window = new UploadShowWindow(device, folder, this);
    window->setWindowModality(Qt::ApplicationModal);
    connect(window, &UploadShowWindow::NotifyUploadFinished, this, &NavigatorWindow::DelegateUploadFinished);
    if (afterClose)
        platform::Dialogs::Open(window, [afterClose = std::move(afterClose)](int) { afterClose(); });
    else
        platform::Dialogs::Open(window);
}

void NavigatorWindow::DelegateUploadFinished(UploadShowWindow *, const QString &, Brevant *device)
{
    mDeviceList->UpdateShowListForBrevant(device);
}

bool NavigatorWindow::DeviceList_DragRow(platform::DragItem &drag, int row)
{
    const QVDeviceListRowDataPtr data = mDeviceList->rowData(row);
    if (!data || !data->isShow)
        return false;
    Brevant *device = mDeviceList->FindParentBrevantForRow(row);
    if (!device)
        return false;
    drag.SetRawData(NavigatorDrags::kShowType,
                    (device->Identity().serialNumber + NavigatorDrags::kRecordSeparator + data->showPath).toUtf8());
    return true;
}

bool NavigatorWindow::DeviceList_DragEnter(const platform::DragItem &drag)
{
    return !QVDeviceListBox::ShouldAcceptDrag(drag);
}

void NavigatorWindow::DeviceList_DropObject(const platform::DragItem &drag)
{
    // The items of a drop: a project row of the project list first, then the dropped folders in order.
    // The target is held: the list may change while one upload's window is up, before the next.
    QStringList folders;
    if (drag.HasRawData(NavigatorDrags::kProjectType))
        folders.append(QString::fromUtf8(drag.RawData(NavigatorDrags::kProjectType)));
    for (const QUrl &url : drag.FolderItems())
        folders.append(url.toLocalFile());
    const std::shared_ptr<Brevant> target = mDeviceList->SharedDevice(mDeviceList->dropHighlightBrevant);
    mDeviceList->dropHighlightBrevant = nullptr;
    mDeviceList->InvalidateAllCells();
    UploadShowsInTurn(target, folders);
}

void NavigatorWindow::UploadShowsInTurn(const std::shared_ptr<Brevant> &device, QStringList folders)
{
    while (!folders.isEmpty()) {
        const QString folder = folders.takeFirst();
        // Only the first item was judged while dragging: a folder that is no show is passed over.
        if (!device || !FileExtensions::IsValidBrevantProject(folder)) {
            platform::Ui::Current().Beep();
            continue;
        }
        DoUploadShow(device, folder, [this, device, folders] { UploadShowsInTurn(device, folders); });
        return;
    }
}
