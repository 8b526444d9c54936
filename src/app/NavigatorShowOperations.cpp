// Shows on a device: create, delete, make active and rename, each a command or a move whose reply
// brings the lists, the editor windows and the toolbar up to date; and the rename of offline projects.
#include <QDir>
#include <QFileInfo>

#include "app/App.h"
#include "app/EditorWindow.h"
#include "app/NavigatorWindow.h"
#include "app/NavigatorWindowHTTPInfo.h"
#include "app/QVDeviceListBox.h"
#include "app/QVProjectListBox.h"
#include "app/ShowNameValidator.h"
#include "base/Text.h"
#include "core/CardNames.h"
#include "core/DebugExtensions.h"
#include "core/FileExtensions.h"
#include "core/Logging.h"
#include "core/StringExtensions.h"
#include "device/Brevant.h"
#include "device/DeviceCodes.h"
#include "device/DeviceErrorText.h"
#include "device/DeviceFolderFiles.h"
#include "panels/DeviceCommand.h"
#include "device/RequestReply.h"
#include "device/ShowWrite.h"
#include "platform/Ui.h"
#include "support/DeferredNotice.h"

namespace {
const QString kShows = QStringLiteral("shows/");

QString Quoted(const QString &name)
{
    return "\"" + name + "\"";
}

// A name that can stand in a command between quotation marks and in a path as one folder.
bool IsUsableShowName(const QString &name)
{
    return ShowNameValidator::IsUsableName(name);
}

// A command the device did not take fails as one it refused: the window's reply handler tells.
void SendShowCommandWithInfo(NavigatorWindow *window, Brevant *device, const QString &command,
                             const NavigatorWindowHTTPInfoPtr &info)
{
    const QString line = command + " " + Quoted(info->showName);
    auto *reply = RequestReply::ForAnswer(window, line);
    QPointer<NavigatorWindow> owner(window);
    reply->answered = [owner, info](const RequestOutcome &outcome) {
        owner->ShowCommandAnswered(info, outcome);
    };
    device->SendKelscript(line, reply, -1);
}

void SendShowCommand(NavigatorWindow *window, Brevant *device, const QString &command, const QString &name,
                     qint64 state)
{
    auto info = std::make_shared<NavigatorWindowHTTPInfo>();
    info->brevant = device;
    info->showName = name;
    info->state = state;
    SendShowCommandWithInfo(window, device, command, info);
}

const QString kShowNameTaken = QStringLiteral("A show with that name already exists.");

platform::MessageDialog RefusalMessage(const QString &text)
{
    platform::MessageDialog dialog;
    dialog.icon = platform::MessageDialog::Icon::Stop;
    dialog.message = text;
    return dialog;
}

QString ShowOperationFailure(const NavigatorWindowHTTPInfo &info, const RequestOutcome &outcome)
{
    const QString show = "The show " + Quoted(info.showName);
    const QString device = info.brevant ? Quoted(info.brevant->Identity().deviceName) : QStringLiteral("the device");
    switch (info.state) {
    case NavigatorWindow::kStateCreate:
        return ChangeFailureText(outcome, show + " could not be created.", {show, QStringLiteral("created"), device});
    case NavigatorWindow::kStateActivate:
        return ChangeFailureText(outcome, show + " could not be made the active show.",
                                 {show, QStringLiteral("made the active show"), device});
    case NavigatorWindow::kStateDelete:
        return ChangeFailureText(outcome, show + " could not be deleted.", {show, QStringLiteral("deleted"), device});
    default:
        return ChangeFailureText(outcome, "The command for the show " + Quoted(info.showName) + " failed.",
                                 {"The command for the show " + Quoted(info.showName), QStringLiteral("carried out"),
                                  device});
    }
}
} // namespace

void NavigatorWindow::ShowNewShowDialog()
{
    QWidget *focus = FocusedControl();
    if (focus == mDeviceList) {
        const std::shared_ptr<Brevant> device = SelectedDevice();
        if (device)
            OpenNewShowSheet(device);
        return;
    }
    if (focus == mProjectList) {
        // Where a show dragged from a device goes, and where the user keeps shows: not the folder the
        // program happened to start in.
        const QString place = platform::Ui::Current().ChooseSaveFile(
            this, QStringLiteral("Create New Show"), QStringLiteral("Untitled Show"), FileExtensions::DesktopFolder(),
            QStringLiteral("Choose a name and location for the new show project file:"));
        if (!place.isEmpty())
            DoCreateNewOfflineShow(place);
    }
}

void NavigatorWindow::DelegateCreateNewShow(QObject *, const std::shared_ptr<Brevant> &device, const QString &name)
{
    if (device)
        DoCreateNewDeviceShow(device.get(), name);
}

void NavigatorWindow::DoCreateNewDeviceShow(Brevant *device, const QString &typed)
{
    const QString name = CardNames::ShowName(typed);
    // A quotation mark would end the name inside the command; a slash would leave the shows folder.
    if (!device || !IsUsableShowName(name)) {
        platform::Ui::Current().Beep();
        return;
    }
    if (const QString refusal = NewShowRefusal(*device, name); !refusal.isEmpty()) {
        TellShowNameRefusal(refusal, nullptr);
        return;
    }
    SendShowCommand(this, device, QStringLiteral("NEW SHOW"), name, kStateCreate);
}

void NavigatorWindow::DeviceList_DeleteShow()
{
    HandleDeleteShow();
}

void NavigatorWindow::HandleDeleteShow()
{
    const int row = mDeviceList->selectedRow();
    const QVDeviceListRowDataPtr data = mDeviceList->rowData(row);
    if (!data || !data->isShow)
        return;
    const QString name = mDeviceList->Cell(row, 1);
    Brevant *device = mDeviceList->FindParentBrevantForRow(row);
    if (!device)
        return;
    if (platform::Ui::Current().OptionKeyDown()) {
        DoDeleteShow(device, name);
        return;
    }
    platform::MessageDialog dialog;
    dialog.title = QStringLiteral("Confirm Delete");
    dialog.icon = platform::MessageDialog::Icon::Stop;
    dialog.message = "Are you sure you want to delete the show " + Quoted(name) + " from "
                     + Quoted(device->Identity().deviceName) + "?";
    dialog.explanation = QStringLiteral("This operation cannot be undone.");
    dialog.actionText = QStringLiteral("Delete");
    dialog.cancelText = QStringLiteral("Cancel");
    QPointer<Brevant> target(device);
    if (platform::Ui::Current().ShowMessage(dialog, this) == platform::MessageAnswer::Action && target)
        DoDeleteShow(target, name);
}

void NavigatorWindow::DoDeleteShow(Brevant *device, const QString &name)
{
    if (!IsUsableShowName(name)) {
        platform::Ui::Current().Beep();
        return;
    }
    SendShowCommand(this, device, QStringLiteral("delete show"), name, kStateDelete);
}

void NavigatorWindow::HandleSetActiveShow()
{
    const int row = mDeviceList->selectedRow();
    const QVDeviceListRowDataPtr data = mDeviceList->rowData(row);
    if (!data || !data->isShow)
        return;
    if (Brevant *device = mDeviceList->FindParentBrevantForRow(row))
        DoSetActiveShow(device, mDeviceList->Cell(row, 1));
}

void NavigatorWindow::DoSetActiveShow(Brevant *device, const QString &name)
{
    if (!IsUsableShowName(name)) {
        platform::Ui::Current().Beep();
        return;
    }
    SendShowCommand(this, device, QStringLiteral("LOAD SHOW"), name, kStateActivate);
}

void NavigatorWindow::ShowRenameShowDialog(platform::ListBox *list)
{
    std::shared_ptr<Brevant> device;
    QString name;
    if (list == mDeviceList) {
        const int row = mDeviceList->selectedRow();
        device = mDeviceList->SharedDevice(mDeviceList->FindParentBrevantForRow(row));
        if (!device)
            return;
        const QVDeviceListRowDataPtr data = mDeviceList->rowData(row);
        if (!data || !data->isShow) {
            platform::Ui::Current().Beep();
            return;
        }
        name = StringExtensions::PathLeaf(data->showPath);
    } else if (list == mProjectList) {
        const QVProjectListRowDataPtr data = mProjectList->rowData(mProjectList->selectedRow());
        if (!data)
            return;
        device = data->brevant;
        name = QDir(data->file).dirName();
    }
    if (!name.isEmpty() && device)
        OpenRenameShowSheet(device, name);
}

QString NavigatorWindow::NewShowRefusal(Brevant &device, const QString &name)
{
    if (const QString refusal = CardNames::ShowNameRefusal(name); !refusal.isEmpty())
        return refusal;
    // The device would refuse it too, but only after the sheet has gone with what was typed.
    return mDeviceList->FindShowForDevice(&device, name) >= 0 ? kShowNameTaken : QString();
}

QString NavigatorWindow::RenameRefusal(Brevant &device, const QString &oldName, const QString &newName)
{
    if (const QString refusal = CardNames::ShowNameRefusal(newName); !refusal.isEmpty())
        return refusal;
    // The device's card, like the lists, ignores letter case: a change of case alone is the same show.
    if (platform::SameText(oldName, newName))
        return {};
    bool taken = false;
    if (!device.Identity().online) {
        const QString path = StringExtensions::PathStripTrailingSlash(device.Identity().localFile.path());
        const QFileInfo target(StringExtensions::PathDir(path) + newName);
        taken = target.exists() || target.isSymLink();
    } else {
        taken = mDeviceList->FindShowForDevice(&device, newName) >= 0;
    }
    return taken ? kShowNameTaken : QString();
}

void NavigatorWindow::TellShowNameRefusal(const QString &text, QWidget *over)
{
    platform::Ui::Current().ShowMessage(RefusalMessage(text), over ? over : this);
}

void NavigatorWindow::DelegateRenameShow(QObject *, const std::shared_ptr<Brevant> &device, const QString &oldName,
                                         const QString &newName)
{
    DoRenameShow(device, oldName, newName);
}

void NavigatorWindow::DoRenameShow(const std::shared_ptr<Brevant> &device, const QString &oldName,
                                   const QString &typedName)
{
    if (!device)
        return;
    const QString newName = CardNames::ShowName(typedName);
    // The new name becomes one folder: nothing that reaches outside it or into a command.
    if (!IsUsableShowName(newName)) {
        platform::Ui::Current().Beep();
        return;
    }
    // Another show of that name would be replaced; what the lists do not know yet the device refuses.
    if (const QString refusal = RenameRefusal(*device, oldName, newName); !refusal.isEmpty()) {
        TellShowNameRefusal(refusal, nullptr);
        return;
    }
    auto info = std::make_shared<NavigatorRenameInfo>();
    info->brevant = device.get();
    if (!device->Identity().online) {
        const QString path = StringExtensions::PathStripTrailingSlash(device->Identity().localFile.path());
        DebugExtensions::Assert(platform::SameText(StringExtensions::PathLeaf(path), oldName), QString());
        const QString parent = StringExtensions::PathDir(path);
        info->offline = true;
        info->from = parent + oldName;
        info->to = parent + newName;
        RequestReply *reply = RenameReply(info);
        device->RequestMoveFile(QString(), info->from, info->to, OnExisting::Refuse, reply, QVariant());
        return;
    }
    if (platform::SameText(StringExtensions::PathLeaf(device->Identity().activeShowPath), oldName)) {
        platform::MessageDialog dialog;
        dialog.icon = platform::MessageDialog::Icon::Stop;
        dialog.message = QStringLiteral("Do you want to rename the currently active show file?");
        dialog.explanation = QStringLiteral("Renaming the currently active show file will cause the show file to be "
                                            "reloaded, which will interrupt running cues and reset the show's state.");
        dialog.actionText = QStringLiteral("Reload Show");
        dialog.cancelText = QStringLiteral("Cancel");
        if (platform::Ui::Current().ShowMessage(dialog, this) != platform::MessageAnswer::Action)
            return;
    }
    info->from = oldName;
    info->to = newName;
    RequestReply *reply = RenameReply(info);
    // A show another client made under the new name, which the list does not show yet, would be
    // replaced by a device that ignores the move's guard: the name is looked for first.
    auto *shows = new DeviceFolderFiles(reply, device, kShows);
    ShowWrite::Move(oldName + "/", newName + "/").OnTaken(ShowWrite::Taken::Refuse).Send(shows, reply);
}

RequestReply *NavigatorWindow::RenameReply(const NavigatorRenameInfoPtr &info)
{
    auto *reply = RequestReply::ForChange(this, QStringLiteral("the rename of ") + info->from, DeviceCodes::Ack::Moved);
    reply->acknowledged = [this, info](const QString &path) { ShowMoved(info, path); };
    reply->failed = [this, info](const RequestOutcome &outcome, const QString &path) {
        ShowMoveFailed(info, outcome, path);
    };
    return reply;
}

void NavigatorWindow::ShowCommandAnswered(const NavigatorWindowHTTPInfoPtr &info, const RequestOutcome &outcome)
{
    if (mClosed)
        return;
    if (!outcome.ok()) {
        DebugExtensions::Log("Received error " + QString::number(outcome.code())
                             + " in NavigatorWindow HTTP_ReceiveResponse");
        if (info)
            DeferredNotice::TellFailure(this, ShowOperationFailure(*info, outcome), outcome);
        return;
    }
    const QByteArray &text = outcome.page();
    if (!info || !info->brevant)
        return;
    Brevant *device = info->brevant;
    switch (info->state) {
    case kStateCreate:
        if (QString::fromUtf8(text.left(7)).compare(QLatin1String("Error: "), Qt::CaseInsensitive) == 0) {
            DeferredNotice::Ask(this, RefusalMessage(kShowNameTaken), this);
            // A show the list did not know of: another client made it meanwhile.
            if (const int row = mDeviceList->RowForDevice(device); row >= 0 && mDeviceList->Expanded(row))
                mDeviceList->UpdateShowListForBrevant(device);
            return;
        }
        info->state = kStateActivate;
        SendShowCommandWithInfo(this, device, QStringLiteral("LOAD SHOW"), info);
        return;
    case kStateActivate:
    case kStateDelete: {
        const int row = mDeviceList->RowForDevice(device);
        if (row >= 0) {
            if (info->state == kStateActivate) {
                mDeviceList->SetExpanded(row, true);
            } else {
                mDeviceList->MarkRowsForDelete(device);
            }
            mDeviceList->RequestGetShowDirectoryListing(mDeviceList->RowForDevice(device));
        }
        RedrawDeviceList();
        EnableToolbarItems();
        return;
    }
    default: return;
    }
}

void NavigatorWindow::ShowMoved(const NavigatorRenameInfoPtr &info, const QString &path)
{
    if (mClosed)
        return;
    if (!info || !info->brevant) {
        qCWarning(lcUi) << "move acknowledged without its request:" << path;
        return;
    }
    Brevant *device = info->brevant;
    App *app = App::Instance();
    if (info->offline) {
        mProjectList->RenameItem(info->from, info->to);
        // The editor window on the project now edits the moved folder.
        if (EditorWindow *window = app ? app->EditorWindowForShow(device, info->from + "/", info->to + "/") : nullptr)
            window->setShowPath(info->to + "/");
        return;
    }
    const QString activeLeaf = StringExtensions::PathLeaf(device->Identity().activeShowPath);
    QString folder = StringExtensions::PathDir(StringExtensions::PathStripTrailingSlash(device->RunningShowPath()));
    // A device that reports no active show still keeps its shows in the shows folder.
    if (folder.isEmpty())
        folder = kShows;
    const QString oldPath = folder + info->from + "/";
    const QString newPath = folder + info->to + "/";
    EditorWindow *window = app ? app->EditorWindowForShow(device, oldPath, newPath) : nullptr;
    if (platform::SameText(activeLeaf, info->from)) {
        DeviceCommand::Send(device, "LOAD SHOW " + Quoted(info->to),
                            {this, "The renamed show " + Quoted(info->to) + " could not be loaded again.",
                             {"The renamed show " + Quoted(info->to), QStringLiteral("loaded again")}});
        device->RunningShowChanged(newPath);
    }
    mDeviceList->UpdateShowListForBrevant(device);
    if (window)
        window->setShowPath(newPath);
}

void NavigatorWindow::ShowMoveFailed(const NavigatorRenameInfoPtr &info, const RequestOutcome &outcome,
                                     const QString &path)
{
    DebugExtensions::Log("Error = " + QString::number(outcome.code()) + " for " + path);
    if (mClosed || !info)
        return;
    const QString name = info->offline ? StringExtensions::PathLeaf(info->from) : info->from;
    const QString message = "The show " + Quoted(name) + " could not be renamed.";
    const bool taken =
        outcome.notSentFor(DeviceCodes::NumberTaken) || outcome.refusedWith(DeviceCodes::PreconditionFailed);
    if (taken && !info->offline)
        DeferredNotice::Tell(this, message,
                             "A show named " + Quoted(info->to) + " is on the card already, one the list did not show: "
                                 "it was kept, and nothing was renamed.");
    else
        DeferredNotice::TellFailure(this, message, outcome);
    // A refusal means the card is not as the list has it (another client made the show that kept
    // its name, or took away the one renamed): the list shows the card again.
    if ((taken || outcome.kind() == RequestOutcome::Kind::Refused) && !info->offline && info->brevant)
        mDeviceList->UpdateShowListForBrevant(info->brevant);
}
