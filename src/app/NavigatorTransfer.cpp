// Whole shows between a device and the disk: downloads and uploads from the menus, and the device
// list's drags and drops.
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <memory>
#include <utility>

#include "admin/DownloadShowWindow.h"
#include "admin/UploadShowWindow.h"
#include "app/App.h"
#include "app/EditorWindow.h"
#include "app/NavigatorDropTypes.h"
#include "app/NavigatorWindow.h"
#include "app/QVDeviceListBox.h"
#include "core/FileExtensions.h"
#include "core/StringExtensions.h"
#include "device/Brevant.h"
#include "platform/Dialogs.h"
#include "platform/DragItem.h"
#include "platform/Ui.h"
#include "support/DeferredNotice.h"
#include "support/ReplaceQuestion.h"

namespace {

// The editor windows open on the project folder at path, in the order they opened.
QList<QPointer<EditorWindow>> WindowsOnFolder(const QString &path)
{
    QList<QPointer<EditorWindow>> windows;
    const App *app = App::Instance();
    // The canonical path has links and ".." resolved, so two spellings of one folder compare
    // equal. It is empty for a path that does not exist, which is why a missing folder or a
    // dangling link matches no window.
    const QString target = QFileInfo(path).canonicalFilePath();
    if (!app || target.isEmpty())
        return windows;
    for (const NavigatorEditorWindowListItem &item : app->mEditorWindowList) {
        EditorWindow *window = item.editorWindow;
        // A window listed twice is taken once, so that it is not named, counted and closed twice.
        // One whose device is not offline is passed over whatever its show path says.
        if (!window || window->isClosed() || windows.contains(window) || !window->brevant() ||
            !window->brevant()->IsOffline())
            continue;
        // Either match is enough: the window's show path or its device's local file. A show path
        // that cannot be resolved gives an empty string, which cannot equal the target, known here
        // not to be empty.
        const QString folder = QFileInfo(StringExtensions::PathStripTrailingSlash(window->showPath())).canonicalFilePath();
        if (folder == target || window->brevant()->Identity().localFile.canonicalPath() == target)
            windows << window;
    }
    return windows;
}

// Asks, over parent, whether the download may replace the folder of name that windows have open,
// naming them and their edits not applied. True for Replace.
bool AskToReplaceOpenShow(QWidget *parent, const QString &name, const QList<QPointer<EditorWindow>> &windows)
{
    QStringList titles;
    QStringList pages;
    for (const QPointer<EditorWindow> &window : windows) {
        titles << QStringLiteral("\"%1\"").arg(window->windowTitle());
        // Pages are gathered over all the windows and named once each: one window with edits on A
        // and another with edits on A and B give "A, B".
        for (const QString &page : window->PagesWithUnappliedEdits())
            if (!pages.contains(page))
                pages << page;
    }
    platform::MessageDialog dialog;
    dialog.icon = platform::MessageDialog::Icon::Stop;
    // The two-argument form of arg fills both places in one pass, so a show whose own name
    // contains "%2" is still shown as it is.
    dialog.message = QStringLiteral("The show \"%1\" that the download would replace is open in the window %2. "
                                    "Replace it?")
                         .arg(name, titles.join(QStringLiteral(" and ")));
    const QString edits =
        pages.isEmpty()
            ? QString()
            : QStringLiteral("The window holds changes not applied (%1). ").arg(pages.join(QStringLiteral(", ")));
    dialog.explanation =
        edits +
        (pages.isEmpty() ? QStringLiteral("Replace closes the window as Close does; ")
                         : QStringLiteral("Replace closes the window as Close does, storing them into the old folder "
                                          "first; ")) +
        QStringLiteral("once the show has come whole, the old folder, with whatever was stored into it, is put in "
                       "the trash. Cancel keeps the window") +
        (pages.isEmpty() ? QString() : QStringLiteral(", its changes")) + QStringLiteral(" and the folder as they are.");
    dialog.actionText = QStringLiteral("Replace");
    dialog.cancelText = QStringLiteral("Cancel");
    // Any answer but Action counts as Cancel, so a dialog dismissed in another way replaces
    // nothing.
    return platform::Ui::Current().ShowMessage(dialog, parent) == platform::MessageAnswer::Action;
}

} // namespace

void NavigatorWindow::HandleDownloadShow()
{
    const int row = mDeviceList->selectedRow();
    if (row < 0)
        return;
    // A show's row leads to the device it belongs to. The shared pointer keeps that device alive
    // while the folder chooser is up, even if its row goes away meanwhile.
    const std::shared_ptr<Brevant> device = mDeviceList->SharedDevice(mDeviceList->FindParentBrevantForRow(row));
    if (!device)
        return;
    const QVDeviceListRowDataPtr data = mDeviceList->rowData(row);
    // Into a folder there or one the user names there, which the download makes.
    const QString folder = platform::Ui::Current().ChooseFolder(this, QStringLiteral("Download Show"),
                                                                FileExtensions::DesktopFolder(),
                                                                platform::FolderChoice::OrNew);
    if (folder.isEmpty())
        return;
    DoDownloadShow(device, data->showPath, folder, false);
}

// Settles what happens to a folder already at the destination before any download window opens.
// The target is the destination plus the last part of the show path, so "/shows/Tour" into
// "/home/me" lands in "/home/me/Tour". With no such folder the download starts at once; otherwise
// the user is asked, and any editor windows open on it have to close first.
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
    // exists() follows a link and is false when the link's target is gone, so isSymLink() is
    // needed to notice a dangling link that occupies the name.
    const bool replaces = target.exists() || target.isSymLink();
    const QList<QPointer<EditorWindow>> open = replaces ? WindowsOnFolder(target.filePath()) : QList<QPointer<EditorWindow>>();
    // The question about open windows takes the place of the plain one below, so the user is asked
    // just once.
    if (!open.isEmpty()) {
        if (!AskToReplaceOpenShow(this, name, open))
            return;
        CloseThenDownload(device, showPath, destination, addToProjects, open);
        return;
    }
    if (replaces && !AskToReplace(this, {name}))
        return;
    StartDownload(device, showPath, destination, addToProjects, replaces);
}

void NavigatorWindow::CloseThenDownload(const std::shared_ptr<Brevant> &device, const QString &showPath,
                                        const QString &destination, bool addToProjects,
                                        const QList<QPointer<EditorWindow>> &windows)
{
    // The windows close as Close closes them, storing their edits into the old folder; the download
    // goes once the last has gone, and not at all when the user keeps one open.
    struct Waiting {
        int open = 0;
        // Stays true once set: if the user keeps a window open now and closes it an hour later,
        // the count may reach zero, but no download starts.
        bool kept = false;
    };
    auto waiting = std::make_shared<Waiting>();
    const QPointer<NavigatorWindow> self(this);
    // Held weakly, since these handlers live as long as the editor windows do and should not keep
    // a vanished device alive. If it is gone when the last window closes, the download is dropped.
    const std::weak_ptr<Brevant> from = device;
    const auto closed = [self, waiting, from, showPath, destination, addToProjects] {
        // With two windows the first to go brings the count from 2 to 1 and returns; the second
        // brings it to 0 and goes on to the download.
        if (--waiting->open > 0 || waiting->kept || !self)
            return;
        const std::shared_ptr<Brevant> source = from.lock();
        if (!source)
            return;
        // Still there, as the question said, unless the window's own close took it away.
        const QFileInfo target(QDir(destination).filePath(StringExtensions::PathLeaf(showPath)));
        self->StartDownload(source, showPath, destination, addToProjects, target.exists() || target.isSymLink());
    };
    // All windows are counted before any is told to close. Closing within this loop could bring
    // the count to zero with later windows still uncounted, and the download would start under
    // them.
    for (const QPointer<EditorWindow> &window : windows) {
        if (!window)
            continue;
        ++waiting->open;
        // Waits for the window's destruction, not for its close request, which the user can still
        // cancel.
        connect(window, &QObject::destroyed, this, closed);
        connect(window, &EditorWindow::CloseCancelled, this, [self, waiting, title = window->windowTitle()] {
            // The exchange lets the first refusal through and stops the later ones, so several
            // windows kept open give one notice, naming the first.
            if (std::exchange(waiting->kept, true) || !self)
                return;
            DeferredNotice::Tell(self, QStringLiteral("The show was not downloaded."),
                                 QStringLiteral("The window \"%1\" stayed open on the folder it would have replaced.")
                                     .arg(title));
        });
    }
    // Closed from the event loop, not inside the question's answer.
    for (const QPointer<EditorWindow> &window : windows) {
        // The window is also the timer's context object, so a window destroyed before the timer
        // fires gets no call.
        QTimer::singleShot(0, window, [window] {
            if (window)
                window->close();
        });
    }
}

void NavigatorWindow::StartDownload(const std::shared_ptr<Brevant> &device, const QString &showPath,
                                    const QString &destination, bool addToProjects, bool replaces)
{
    // The caller must have settled the replacing already: no question is asked here, and the flag
    // is handed straight to the download window.
    auto *window = new DownloadShowWindow(device, showPath, destination, this, replaces);
    window->setWindowModality(Qt::ApplicationModal);
    // Connected before the window opens, so a download that finishes early is not missed.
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
    const QString folder = platform::Ui::Current().ChooseFolder(this, QStringLiteral("Upload Show"),
                                                                FileExtensions::DesktopFolder());
    if (folder.isEmpty())
        return;
    // Checked before a window is made. A folder picked from the menu gets a message here, while a
    // dropped one that fails the same test gets a beep in UploadShowsInTurn.
    if (!FileExtensions::IsValidBrevantProject(folder)) {
        platform::MessageDialog dialog;
        dialog.icon = platform::MessageDialog::Icon::Stop;
        dialog.message = QStringLiteral("The chosen directory is not a valid Brevant Show.");
        platform::Ui::Current().ShowMessage(dialog, this);
        return;
    }
    DoUploadShow(device, folder);
}

// Opens one upload window and returns without waiting for the upload. afterClose, if given, runs
// when that window closes and is how a drop of several folders moves on to the next.
void NavigatorWindow::DoUploadShow(const std::shared_ptr<Brevant> &device, const QString &folder,
                                   std::function<void()> afterClose)
{
    auto *window = new UploadShowWindow(device, folder, this);
    window->setWindowModality(Qt::ApplicationModal);
    connect(window, &UploadShowWindow::NotifyUploadFinished, this, &NavigatorWindow::DelegateUploadFinished);
    // The dialog's result is ignored, so the next step follows a cancelled upload as well as a
    // finished one. An empty function must not be wrapped, since calling it would throw.
    if (afterClose)
        platform::Dialogs::Open(window, [afterClose = std::move(afterClose)](int) { afterClose(); });
    else
        platform::Dialogs::Open(window);
}

void NavigatorWindow::DelegateUploadFinished(UploadShowWindow *, const QString &, Brevant *device)
{
    // Only the device that received the show has its list of shows refreshed.
    mDeviceList->UpdateShowListForBrevant(device);
}

// False refuses the drag: a device's own row cannot be dragged, just the shows below it.
bool NavigatorWindow::DeviceList_DragRow(platform::DragItem &drag, int row)
{
    const QVDeviceListRowDataPtr data = mDeviceList->rowData(row);
    if (!data || !data->isShow)
        return false;
    Brevant *device = mDeviceList->FindParentBrevantForRow(row);
    if (!device)
        return false;
    // The data is the serial number, the separator and the show path as UTF-8. The receiver has to
    // split it at that same separator to find the device and the show again.
    drag.SetRawData(NavigatorDrags::kShowType,
                    (device->Identity().serialNumber + NavigatorDrags::kRecordSeparator + data->showPath).toUtf8());
    return true;
}

bool NavigatorWindow::DeviceList_DragEnter(const platform::DragItem &drag)
{
    // The answer is turned round: true here refuses the drag.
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
    // The target is read before the highlight is cleared, as the highlight is the only record of
    // which device the drop was aimed at. The repaint then removes it from the cells.
    const std::shared_ptr<Brevant> target = mDeviceList->SharedDevice(mDeviceList->dropHighlightBrevant);
    mDeviceList->dropHighlightBrevant = nullptr;
    mDeviceList->InvalidateAllCells();
    UploadShowsInTurn(target, folders);
}

// Opens an upload for the first valid folder and leaves the rest to the call made when that window
// closes. For A, a plain folder and B: A opens; on its close the plain folder beeps and B opens.
// Without a device each folder just beeps.
void NavigatorWindow::UploadShowsInTurn(const std::shared_ptr<Brevant> &device, QStringList folders)
{
    while (!folders.isEmpty()) {
        const QString folder = folders.takeFirst();
        // Only the first item was judged while dragging: a folder that is no show is passed over.
        if (!device || !FileExtensions::IsValidBrevantProject(folder)) {
            platform::Ui::Current().Beep();
            continue;
        }
        // The lambda copies the folders still left, since the local list is gone by the time the
        // window closes. Returning right after it keeps the uploads to one window at a time.
        DoUploadShow(device, folder, [this, device, folders] { UploadShowsInTurn(device, folders); });
        return;
    }
}
