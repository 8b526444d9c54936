// Offline projects: show folders on disk in the project list, new ones from the template, and the
// project list's drags, drops and contextual menu.
#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include "app/App.h"
#include "app/NavigatorDropTypes.h"
#include "app/NavigatorWindow.h"
#include "app/QVDeviceListBox.h"
#include "app/QVProjectListBox.h"
#include "core/CardNames.h"
#include "core/FileExtensions.h"
#include "core/StringExtensions.h"
#include "platform/ContextualMenu.h"
#include "platform/DragItem.h"
#include "platform/Ui.h"
#include "platform/WindowExtensions.h"

namespace {

enum ProjectMenuTag { kProjectTagNewShow = 1, kProjectTagRenameShow = 10, kProjectTagRemoveFromList = 11 };
} // namespace

void NavigatorWindow::AddFolderItemToProjectList(const QString &item, bool openEditor)
{
    // A folder named with a trailing slash is the same folder.
    const QString folder = QDir::cleanPath(item);
    if (!FileExtensions::IsValidBrevantProject(folder))
        return;
    const QVProjectListRowDataPtr data = mProjectList->AddProjectToList(folder);
    const int row = mProjectList->RowOf(data);
    if (row >= 0)
        mProjectList->setSelectedRow(row);
    if (openEditor) {
        if (App *app = App::Instance())
            app->InvokeEditorWindow(data->brevant, StringExtensions::PathForceTrailingSlash(data->file));
    }
}

void NavigatorWindow::DoCreateNewOfflineShow(const QString &folder)
{
    // The folder's name is the show's name, which goes onto a device with it: the same rules as a
    // show made there.
    const QFileInfo chosen(folder);
    const QString name = CardNames::ShowName(chosen.fileName());
    if (name.isEmpty()) {
        platform::Ui::Current().Beep();
        return;
    }
    if (const QString refusal = CardNames::ShowNameRefusal(name); !refusal.isEmpty()) {
        TellShowNameRefusal(refusal, nullptr);
        return;
    }
    const QFileInfo target(chosen.dir().filePath(name));
    if (target.exists() || target.isSymLink()) {
        platform::Ui::Current().Message(this, "A " + QString(target.isDir() ? "directory" : "file") + " already exists at "
                                        + QDir::toNativeSeparators(target.absoluteFilePath())
                                        + ". It cannot be replaced");
        return;
    }
    const QString resources = FileExtensions::GetResourcesFolder();
    if (resources.isEmpty() || !QFileInfo::exists(resources))
        return;
    const QString templateFolder = QDir(resources).filePath(QStringLiteral("showtemplate"));
    if (!QFileInfo::exists(templateFolder))
        return;
    if (FileExtensions::CopyFolderTo(templateFolder, target.absoluteFilePath(), true)) {
        AddFolderItemToProjectList(target.absoluteFilePath(), true);
        return;
    }
    platform::Ui::Current().Message(this, "Could not create a new show at "
                                    + QDir::toNativeSeparators(target.absoluteFilePath()) + ".");
}

void NavigatorWindow::HandleRemoveShow()
{
    mProjectList->RemoveSelectedRows();
}

bool NavigatorWindow::ProjectList_DragEnter(const platform::DragItem &drag)
{
    return !QVProjectListBox::ShouldAcceptDrag(drag);
}

void NavigatorWindow::ProjectList_DropObject(const platform::DragItem &drag)
{
    // The items of a drop: a show row of the device list first, then the dropped folders in order.
    if (drag.HasRawData(NavigatorDrags::kShowType)) {
        const QStringList fields =
            QString::fromUtf8(drag.RawData(NavigatorDrags::kShowType)).split(NavigatorDrags::kRecordSeparator);
        const std::shared_ptr<Brevant> device =
            mDeviceList->SharedDevice(mDeviceList->FindBrevantBySerial(fields.value(0)));
        if (device && fields.size() >= 2)
            DoDownloadShow(device, fields.value(1), FileExtensions::DesktopFolder(), true);
        else
            platform::Ui::Current().Beep();
    }
    for (const QUrl &url : drag.FolderItems())
        AddFolderItemToProjectList(url.toLocalFile(), false);
}

bool NavigatorWindow::ProjectList_DragRow(platform::DragItem &drag, int row)
{
    const QVProjectListRowDataPtr data = mProjectList->rowData(row);
    if (!data)
        return false;
    drag.SetRawData(NavigatorDrags::kProjectType, data->file.toUtf8());
    return true;
}

bool NavigatorWindow::ProjectList_ConstructContextualMenu(platform::ContextualMenu &menu)
{
    if (!FocusedControl())
        WindowExtensions::BringAppFrontmost();
    menu.Append(QStringLiteral("New Show\u2026"), kProjectTagNewShow, MenuEnableNewShow());
    menu.Append(QStringLiteral("Rename Show\u2026"), kProjectTagRenameShow, MenuEnableRenameShow());
    menu.Append(QStringLiteral("Remove From List"), kProjectTagRemoveFromList, MenuEnableRemoveShow());
    return true;
}

bool NavigatorWindow::ProjectList_ContextualMenuAction(int tag)
{
    switch (tag) {
    case kProjectTagNewShow: ShowNewShowDialog(); break;
    case kProjectTagRenameShow: ShowRenameShowDialog(mProjectList); break;
    case kProjectTagRemoveFromList: HandleRemoveShow(); break;
    default: break;
    }
    return false;
}
