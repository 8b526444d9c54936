// The list's menus, duplicating a timer, and running a timer's action at once.
#include "controls/SuperSpriteButton.h"
#include "device/Brevant.h"
#include "device/DeviceCodes.h"
#include "editors/timers/TimersEditorPanel.h"
#include "model/TimerResource.h"
#include "panels/DuplicateWindow.h"
#include "panels/ObjectStore.h"
#include "panels/PageHost.h"
#include "panels/QVResourceListBox.h"
#include "platform/MenuItem.h"
#include "platform/Ui.h"

platform::MenuItem TimersEditorPanel::SettingsButton_BuildMenu()
{
    platform::MenuItem menu(QString(), QStringLiteral("Extras"));
    platform::MenuItem duplicate(QStringLiteral("0"), QStringLiteral("Duplicate Timer\u2026"));
    duplicate.enabled = ObjectList->selectedRow() >= 0;
    menu.children.append(duplicate);
    menu.children.append(platform::MenuItem(QString(), QStringLiteral("-")));
    menu.children.append(platform::MenuItem(QStringLiteral("1"), QStringLiteral("Refresh")));
    return menu;
}

void TimersEditorPanel::SettingsButton_MenuAction(const platform::MenuItem &item)
{
    if (item.name == QLatin1String("0")) {
        if (ObjectList->selectedRow() >= 0)
            DuplicateShowDialog();
    } else if (item.name == QLatin1String("1")) {
        ObjectList->RefreshListing(-1);
    }
}

void TimersEditorPanel::DuplicateShowDialog()
{
    if (touched())
        DoApply(ObjectList->selectedRow());
    const QVResourceListRowDataPtr record = ObjectList->rowData(ObjectList->selectedRow());
    if (!record)
        return;
    // A row not read yet holds a blank timer: a copy of it would store nothing the user made.
    if (record->loading || !record->res || !record->res->valid) {
        platform::Ui::Current().Beep();
        return;
    }
    DuplicateWindow *dialog = DuplicateWindow::Instance();
    dialog->objectName = QStringLiteral("Timer");
    dialog->idMultiplier = 1.0;
    dialog->srcID = record->resID;
    dialog->dstID = std::max<int64_t>(1, ObjectList->HighestID({}) + 1);
    connect(dialog, &DuplicateWindow::Duplicate, this,
            [this](qint64 source, qint64 target) { DuplicateHandler(source, target); });
    dialog->ShowSheet(window());
}

void TimersEditorPanel::DuplicateHandler(int64_t sourceID, int64_t targetID)
{
    const QString source = QStringLiteral("Timer %1").arg(sourceID);
    const QString target = QStringLiteral("Timer %1").arg(targetID);
    if (!ObjectList->VerifyResourceCopy(targetID, source, target, {}))
        return;
    const int row = ObjectList->RowWithID(sourceID, {}, 0);
    if (row < 0 || !ObjectList->rowData(row)->res)
        return;
    const QVResourceListRowDataPtr record = ObjectList->rowData(row);
    if (record->loading || !record->res->valid) {
        platform::Ui::Current().Beep();
        return;
    }
    std::shared_ptr<Resource> copy = record->res->Clone();
    copy->resID = targetID;
    copy->newResID = -1;
    QPointer<TimersEditorPanel> page(this);
    auto *store = new ObjectStore(editorWindow(), target, this);
    store->followUp = [device = QPointer<Brevant>(brevant())] {
        if (device)
            (void)device->SendKelscript(QStringLiteral("LOAD TIMERS"), nullptr, {}, -1);
    };
    // Named only with the listing that can hold the copy: one ending before it is stored would
    // take the choice with it.
    store->stored = [page, targetID] { page->ObjectList->RefreshListing(targetID); };
    store->StoreResource(copy);
}

void TimersEditorPanel::DoExecuteTimerInRow(int row)
{
    const QVResourceListRowDataPtr record = ObjectList->rowData(row);
    const auto timer = record ? std::dynamic_pointer_cast<TimerResource>(record->res) : nullptr;
    Brevant *device = brevant();
    if (!timer || !device) {
        platform::Ui::Current().Beep();
        return;
    }
    (void)device->TestKelscript(timer->activateAction);
}

bool TimersEditorPanel::TestScriptHandler(QWidget *, const QString &script)
{
    Brevant *device = brevant();
    if (!device) {
        if (!script.isEmpty())
            platform::Ui::Current().Beep();
        return false;
    }
    return device->TestKelscript(script);
}
