// The four menu items the window serves itself (Close, Identify, Update Firmware, Command Line)
// and when they are enabled.
#include "admin/FirmwareUpdateWindow.h"
#include "app/App.h"
#include "app/EditorWindow.h"
#include "app/QVCommandField.h"
#include "platform/MenuDispatcher.h"
#include "platform/MenuModel.h"

// Registers the window's menu handlers and one enabler with the dispatcher, all tied to this
// window. Items are known by their text names, so a name registered here must match the one used
// in Event_EnableMenuItems. The enabler works out each state afresh from the device and the
// keyboard focus and stores nothing in the window.
void EditorWindow::AddMenuHandlers()
{
    using platform::MenuDispatcher::Register;
    Register(this, QStringLiteral("BrevantIdentify"), [this] { return BrevantIdentify_Action(); });
    Register(this, QStringLiteral("BrevantUpdateFirmware"), [this] { return BrevantUpdateFirmware_Action(); });
    Register(this, QStringLiteral("EditCommandLine"), [this] { return EditCommandLine_Action(); });
    Register(this, QStringLiteral("FileClose"), [this] { return FileClose_Action(); });
    platform::MenuDispatcher::RegisterEnabler(this, [this] { Event_EnableMenuItems(); });
}

void EditorWindow::Event_EnableMenuItems()
{
    platform::MenuModel &menus = platform::MenuModel::Shared();
    // A missing device counts as offline, which leaves Close as the one item here that is still
    // enabled.
    const bool online = mBrevant && mBrevant->Identity().online;
    menus.SetEnabled(QStringLiteral("FileClose"), true);
    menus.SetEnabled(QStringLiteral("BrevantIdentify"), online);
    menus.SetEnabled(QStringLiteral("BrevantUpdateFirmware"), online);
    menus.SetEnabled(QStringLiteral("EditCommandLine"), online && EditsRunningShow());
    // The check mark follows the focus alone, whether or not the item is enabled.
    menus.SetChecked(QStringLiteral("EditCommandLine"), CommandFieldHasFocus());
}

bool EditorWindow::BrevantUpdateFirmware_Action()
{
    // The result is true on this path too, although nothing was offered.
    if (!mBrevant)
        return true;
    const App *app = App::Instance();
    // The four values go in by position: file then version for one device, then the same for the
    // other. Without an App instance an empty set is offered.
    FirmwareUpdateWindow::Offer(mBrevant, this,
                                app ? FirmwareImages{app->brevantFirmwareFile, app->brevantVersionStr,
                                                     app->tesselFirmwareFile, app->tesselVersionStr}
                                    : FirmwareImages{});
    return true;
}
