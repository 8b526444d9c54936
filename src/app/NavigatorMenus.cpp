// One availability rule per command, asked afresh by the menu bar, the toolbar and the device list's
// contextual menu alike; the menu bindings and the toolbar's clicks.
#include "app/NavigatorToolbar.h"
#include "app/NavigatorWindow.h"
#include "app/QVDeviceListBox.h"
#include "app/QVProjectListBox.h"
#include "base/Text.h"
#include "core/BrevantDeviceExtensions.h"
#include "core/DebugExtensions.h"
#include "core/StringExtensions.h"
#include "device/Brevant.h"
#include "platform/ContextualMenu.h"
#include "platform/MenuDispatcher.h"
#include "platform/MenuModel.h"
#include "platform/Toolbar.h"
#include "platform/WindowExtensions.h"

namespace {
// DeviceList_ConstructContextualMenu attaches these numbers to its items and
// DeviceList_ContextualMenuAction gets the chosen one back, so they need only be distinct and
// shared by both.
enum DeviceMenuTag {
    kTagNewShow = 1,
    kTagDeleteShow = 2,
    kTagSetActive = 3,
    kTagIdentify = 4,
    kTagSendCommand = 5,
    kTagDownloadShow = 6,
    kTagUploadShow = 7,
    kTagNetworkSettings = 8,
    kTagTimeSettings = 9,
    kTagRenameShow = 10,
    kTagUpdateFirmware = 13,
};

// What every rule reads of the device list: the first selected row, its record and device, and how
// many rows are selected.
struct Selection {
    int row = -1;
    int count = 0;
    QVDeviceListRowDataPtr data;
    Brevant *device = nullptr;
    bool isShow = false;
    bool isActive = false;

    // A snapshot taken anew in each rule. It isn't updated, so don't keep one across a change of
    // the list or of a device.
    explicit Selection(QVDeviceListBox *list)
    {
        row = list->selectedRow();
        count = list->SelCount();
        data = list->rowData(row);
        // For a show's row this is the device the show belongs to, while data->brevant is what the
        // row's own record holds.
        device = list->FindParentBrevantForRow(row);
        // Without a record both flags come out false. With one, a running path that ends in "Main"
        // makes the show row whose column 1 reads "Main" the active one.
        isShow = data && data->isShow;
        // Judged here rather than read from the record, which the list only refreshes when it draws.
        isActive = isShow && device
                   && platform::SameText(StringExtensions::PathLeaf(device->RunningShowPath()), list->Cell(row, 1));
    }
};
} // namespace

void NavigatorWindow::AddMenuHandlers()
{
    using platform::MenuDispatcher::Register;
    // Registers a void operation under a menu item's name. The inner lambda copies the member
    // pointer, since it runs after bind has returned, and adds the bool that a handler must
    // answer.
    const auto bind = [this](const char *name, void (NavigatorWindow::*operation)()) {
        Register(this, QString::fromLatin1(name), [this, operation] {
            (this->*operation)();
            return true;
        });
    };
    bind("BrevantAddRemote", &NavigatorWindow::DoAddRemoteDevice);
    bind("BrevantDeleteShow", &NavigatorWindow::HandleDeleteShow);
    bind("BrevantDownloadShow", &NavigatorWindow::HandleDownloadShow);
    bind("BrevantIdentify", &NavigatorWindow::HandleIdentify);
    bind("BrevantNetworkSettings", &NavigatorWindow::HandleNetworkSettings);
    // With no device-list row selected, the selected project is the one renamed, as its rule says.
    Register(this, QStringLiteral("BrevantRenameShow"), [this] {
        // If both lists hold a selection, the device list's wins.
        const bool project = mDeviceList->selectedRow() < 0 && mProjectList->selectedRow() >= 0;
        ShowRenameShowDialog(project ? static_cast<platform::ListBox *>(mProjectList) : mDeviceList);
        return true;
    });
    bind("BrevantSendCommand", &NavigatorWindow::HandleSendCommand);
    bind("BrevantSetActive", &NavigatorWindow::HandleSetActiveShow);
    bind("BrevantSetPassword", &NavigatorWindow::HandleSetPassword);
    bind("BrevantTimeSettings", &NavigatorWindow::HandleTimeSettings);
    bind("BrevantUpdateFirmware", &NavigatorWindow::HandleUpdateFirmware);
    bind("BrevantUploadShow", &NavigatorWindow::HandleUploadShow);
    bind("FileNew", &NavigatorWindow::ShowNewShowDialog);
    // "Open Web…" opens the selected device's page, as the toolbar's Open Web does.
    bind("FileOpenWeb", &NavigatorWindow::DoOpenURL);
    platform::MenuDispatcher::RegisterEnabler(this, [this] { Event_EnableMenuItems(); });
}

// Pushes each rule's present answer into the shared menu model; AddMenuHandlers registers it as
// this window's enabler. A rule for a new command must be wired in here, in EnableToolbarItems and
// in the contextual menu, wherever the command appears.
void NavigatorWindow::Event_EnableMenuItems()
{
    platform::MenuModel &menus = platform::MenuModel::Shared();
    // Asked once, so that the item's state and its caption agree: "New Show…" when a show can be
    // made, plain "New…" when not.
    const bool newShow = MenuEnableNewShow();
    menus.SetEnabled(QStringLiteral("FileNew"), newShow);
    menus.SetText(QStringLiteral("FileNew"), newShow ? QStringLiteral("New Show\u2026") : QStringLiteral("New\u2026"));
    menus.SetEnabled(QStringLiteral("FileOpenWeb"), MenuEnableOpenWeb());
    menus.SetEnabled(QStringLiteral("BrevantIdentify"), MenuEnableIdentify());
    menus.SetEnabled(QStringLiteral("BrevantSendCommand"), MenuEnableSendCommand());
    menus.SetEnabled(QStringLiteral("BrevantSetActive"), MenuEnableSetActive());
    menus.SetChecked(QStringLiteral("BrevantSetActive"), MenuCheckedSetActive());
    menus.SetEnabled(QStringLiteral("BrevantRenameShow"), MenuEnableRenameShow());
    menus.SetEnabled(QStringLiteral("BrevantDeleteShow"), MenuEnableDeleteShow());
    menus.SetEnabled(QStringLiteral("BrevantDownloadShow"), MenuEnableDownloadShow());
    menus.SetEnabled(QStringLiteral("BrevantUploadShow"), MenuEnableUploadShow());
    menus.SetEnabled(QStringLiteral("BrevantSetPassword"), MenuEnableSetPassword());
    menus.SetEnabled(QStringLiteral("BrevantNetworkSettings"), MenuEnableNetworkSettings());
    menus.SetEnabled(QStringLiteral("BrevantTimeSettings"), MenuEnableTimeSettings());
    menus.SetEnabled(QStringLiteral("BrevantUpdateFirmware"), MenuEnableUpdateFirmware());
}

// ---- the rules ----

bool NavigatorWindow::MenuEnableSetActive()
{
    // Wants exactly one show row, and not the running show's. With two shows selected the count is
    // 2 and the answer is false, even if neither runs.
    const Selection s(mDeviceList);
    return s.isShow && !s.isActive && s.count == 1;
}

// Unlike the enabling rule, this one ignores the count: with the running show first among three
// selected rows, the item is ticked but disabled.
bool NavigatorWindow::MenuCheckedSetActive()
{
    const Selection s(mDeviceList);
    return s.isShow && s.isActive;
}

// The focused list decides. In the device list the selected row needs a device that IsBrevant2
// accepts; in the project list no selection is needed. Focus elsewhere, or none, gives false.
bool NavigatorWindow::MenuEnableNewShow()
{
    QWidget *focus = FocusedControl();
    if (focus == mDeviceList) {
        const Selection s(mDeviceList);
        return s.row >= 0 && s.device && BrevantDeviceExtensions::IsBrevant2(s.device->Identity().model);
    }
    return focus && focus == mProjectList;
}

// A device-list selection decides alone: with a device's own row selected the answer is false even
// if a project is selected as well. Only without one does the project list count, the same order
// that the BrevantRenameShow handler follows.
bool NavigatorWindow::MenuEnableRenameShow()
{
    const Selection s(mDeviceList);
    if (s.row >= 0)
        return s.isShow && s.count == 1;
    return mProjectList->rowData(mProjectList->selectedRow()) != nullptr;
}

// The same conditions as for Set Active: one show at a time, and the running one can't be deleted.
bool NavigatorWindow::MenuEnableDeleteShow()
{
    return MenuEnableSetActive();
}

bool NavigatorWindow::MenuEnableDownloadShow()
{
    const Selection s(mDeviceList);
    return s.isShow && s.count == 1;
}

// A show's row serves as well as the device's own, because s.device is found for both.
bool NavigatorWindow::MenuEnableUploadShow()
{
    const Selection s(mDeviceList);
    return s.device && BrevantDeviceExtensions::IsBrevant2(s.device->Identity().model) && s.count == 1;
}

// There is no limit on the count, as HandleIdentify goes through the selected rows itself.
bool NavigatorWindow::MenuEnableIdentify()
{
    const Selection s(mDeviceList);
    return s.row >= 0 && s.device;
}

// 4095 is the last model number accepted and 4096 the first refused; HandleNetworkSettings changes
// windows at the same border.
bool NavigatorWindow::MenuEnableSendCommand()
{
    const Selection s(mDeviceList);
    return s.row >= 0 && s.device && s.device->Identity().model <= 4095;
}

// Wants a single row that is a device's own, not a show's. Model 100 is refused and 101 accepted;
// the null test on the record's device must come before its model is read.
bool NavigatorWindow::MenuEnableNetworkSettings()
{
    const Selection s(mDeviceList);
    return s.data && !s.isShow && s.data->brevant && s.data->brevant->Identity().model > 100 && s.count == 1;
}

// A show's row is refused although its device might qualify. MenuEnableSetPassword reuses this
// rule, so a change here moves both commands.
bool NavigatorWindow::MenuEnableTimeSettings()
{
    const Selection s(mDeviceList);
    return s.data && !s.isShow && BrevantDeviceExtensions::IsBrevant2(s.data->brevant) && s.count == 1;
}

bool NavigatorWindow::MenuEnableSetPassword()
{
    return MenuEnableTimeSettings();
}

// Neither the count nor the kind of row matters: a show's row reaches its device, and the first
// selected row decides.
bool NavigatorWindow::MenuEnableUpdateFirmware()
{
    const Selection s(mDeviceList);
    return s.row >= 0 && s.device
           && (BrevantDeviceExtensions::IsBrevant2(s.device->Identity().model)
               || BrevantDeviceExtensions::IsTessel(s.device->Identity().model));
}

// A device's own row will do, but a show's row counts only while that show is the running one.
bool NavigatorWindow::MenuEnableOpenWeb()
{
    const Selection s(mDeviceList);
    if (s.row < 0 || !s.device)
        return false;
    return !s.isShow || s.isActive;
}

bool NavigatorWindow::MenuEnableRemoveShow()
{
    return mProjectList->selectedRow() >= 0;
}

// ---- toolbar ----

void NavigatorWindow::EnableToolbarItems()
{
    // Toolbar items keep the state set here until the next call, so a change that affects a rule
    // must be followed by one, as HandleUDPPingResponse does when a device's active show changes.
    mToolbar->EditItem->setEnabled(mDeviceList->SelCount() > 0);
    mToolbar->OpenURLItem->setEnabled(MenuEnableOpenWeb());
    mToolbar->NewShowItem->setEnabled(MenuEnableNewShow());
    mToolbar->DeleteShowItem->setEnabled(MenuEnableDeleteShow());
    mToolbar->SetActiveItem->setEnabled(MenuEnableSetActive());
    mToolbar->IdentifyItem->setEnabled(MenuEnableIdentify());
    mToolbar->NetworkItem->setEnabled(MenuEnableNetworkSettings());
    mToolbar->ClockItem->setEnabled(MenuEnableTimeSettings());
}

void NavigatorWindow::WindowToolbar_Action(platform::ToolItem *item)
{
    // A null item gives an empty name, which matches nothing and ends in the log line.
    const QString name = item ? item->name() : QString();
    if (name == QLatin1String("EditItem"))
        DoEditSelectedDevices();
    else if (name == QLatin1String("OpenURLItem"))
        DoOpenURL();
    else if (name == QLatin1String("AddRemoteItem"))
        DoAddRemoteDevice();
    else if (name == QLatin1String("NewShowItem"))
        ShowNewShowDialog();
    else if (name == QLatin1String("DeleteShowItem"))
        HandleDeleteShow();
    else if (name == QLatin1String("SetActiveItem"))
        HandleSetActiveShow();
    else if (name == QLatin1String("IdentifyItem"))
        HandleIdentify();
    else if (name == QLatin1String("NetworkItem"))
        HandleNetworkSettings();
    else if (name == QLatin1String("ClockItem"))
        HandleTimeSettings();
    else
        DebugExtensions::Log("Unhandled Toolbar Item \"" + name + "\"");
}

// ---- the device list's contextual menu ----

bool NavigatorWindow::DeviceList_ConstructContextualMenu(platform::ContextualMenu &menu)
{
    // Done before the rules are asked: MenuEnableNewShow answers false while no control has the
    // focus.
    if (!FocusedControl())
        WindowExtensions::BringAppFrontmost();
    menu.Append(QStringLiteral("Set Active Show"), kTagSetActive, MenuEnableSetActive(), MenuCheckedSetActive());
    menu.Append(QStringLiteral("New Show\u2026"), kTagNewShow, MenuEnableNewShow());
    menu.Append(QStringLiteral("Rename Show\u2026"), kTagRenameShow, MenuEnableRenameShow());
    menu.Append(QStringLiteral("Delete Show\u2026"), kTagDeleteShow, MenuEnableDeleteShow());
    menu.AppendSeparator();
    menu.Append(QStringLiteral("Download Show\u2026"), kTagDownloadShow, MenuEnableDownloadShow());
    menu.Append(QStringLiteral("Upload Show\u2026"), kTagUploadShow, MenuEnableUploadShow());
    menu.AppendSeparator();
    menu.Append(QStringLiteral("Identify Brevant\u2026"), kTagIdentify, MenuEnableIdentify());
    menu.Append(QStringLiteral("Send Command\u2026"), kTagSendCommand, MenuEnableSendCommand());
    menu.AppendSeparator();
    menu.Append(QStringLiteral("Network Settings\u2026"), kTagNetworkSettings, MenuEnableNetworkSettings());
    menu.Append(QStringLiteral("Time Settings\u2026"), kTagTimeSettings, MenuEnableTimeSettings());
    menu.AppendSeparator();
    menu.Append(QStringLiteral("Update Firmware\u2026"), kTagUpdateFirmware, MenuEnableUpdateFirmware());
    return true;
}

// Carries out the chosen tag through the same handlers that the menu bar uses. Unknown tags do
// nothing; the answer is false in either case, so it doesn't tell whether a command ran.
bool NavigatorWindow::DeviceList_ContextualMenuAction(int tag)
{
    switch (tag) {
    case kTagSetActive: HandleSetActiveShow(); break;
    case kTagNewShow: ShowNewShowDialog(); break;
    case kTagRenameShow: ShowRenameShowDialog(mDeviceList); break;
    case kTagDeleteShow: HandleDeleteShow(); break;
    case kTagDownloadShow: HandleDownloadShow(); break;
    case kTagUploadShow: HandleUploadShow(); break;
    case kTagIdentify: HandleIdentify(); break;
    case kTagSendCommand: HandleSendCommand(); break;
    case kTagNetworkSettings: HandleNetworkSettings(); break;
    case kTagTimeSettings: HandleTimeSettings(); break;
    case kTagUpdateFirmware: HandleUpdateFirmware(); break;
    default: break;
    }
    return false;
}
