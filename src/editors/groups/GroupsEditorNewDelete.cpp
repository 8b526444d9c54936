// New, Revert, Delete and Duplicate.
#include <QPointer>
#include <QWidget>

#include "controls/SuperSpriteButton.h"
#include "editors/groups/GroupPropertiesPanel.h"
#include "editors/groups/GroupsEditorPanel.h"
#include "editors/groups/GroupsEditorRequests.h"
#include "model/GroupResource.h"
#include "panels/DeferredNotice.h"
#include "panels/DuplicateWindow.h"
#include "panels/ObjectStore.h"
#include "panels/QVResourceListBox.h"
#include "platform/Ui.h"

namespace {

QString GroupCopyName(int64_t number)
{
    return QStringLiteral("Group %1").arg(number);
}

} // namespace

void GroupsEditorPanel::DoNewGroup()
{
    if (touched())
        DoApply(ObjectList->selectedRow());
    const int64_t number = std::max<int64_t>(1, ObjectList->HighestID({}) + 1);
    auto group = std::make_shared<GroupResource>(number);
    group->valid = true;
    group->name = QStringLiteral("Untitled Group");
    ObjectList->AddResourceWithID(number, group, {}, 0, QDateTime());
    UpdateListCaption();
    ObjectList->SelectRowWithID(number);
    mNewResource = number;
    // From false, so that the buttons take their Save and Cancel captions even if it was set.
    touched(false);
    touched(true);
    ObjectList->selectIDAfterRefresh = number;
    PageCopyToFields(QVariant::fromValue(std::shared_ptr<Resource>(group)), false);
    DeleteButton->setEnabled(true);
    if (propertiesPanel)
        propertiesPanel->FocusPanel();
}

void GroupsEditorPanel::RevertButton_Action()
{
    const int row = ObjectList->selectedRow();
    if (row == -1)
        return;
    const QVResourceListRowDataPtr record = ObjectList->rowData(row);
    if (mNewResource < 0) {
        // A row never read has nothing to go back to: it keeps what it has.
        if (record->resCopy) {
            record->res = record->resCopy->Clone();
            PageCopyToFields(QVariant::fromValue(record->res), false);
        }
    } else {
        mNewResource = -1;
        ObjectList->RemoveRow(row);
        PageClearFields();
        UpdateListCaption();
    }
    touched(false);
    if (QWidget *focus = window() ? window()->focusWidget() : nullptr)
        focus->clearFocus();
    ObjectList->RefreshRow(row, false);
}

void GroupsEditorPanel::DeleteSelectedGroup()
{
    const int row = ObjectList->selectedRow();
    if (row < 0)
        return;
    const auto group = std::dynamic_pointer_cast<GroupResource>(ObjectList->rowData(row)->res);
    if (!group)
        return;
    if (!(platform::Ui::Current().AsyncModifiers() & Qt::AltModifier)) {
        platform::MessageDialog dialog;
        dialog.icon = platform::MessageDialog::Icon::Stop;
        dialog.actionText = QStringLiteral("Delete");
        dialog.cancelText = QStringLiteral("Cancel");
        dialog.message = QStringLiteral("Do you want to delete the Group \"%1\"?").arg(group->name);
        dialog.explanation = QStringLiteral("This operation cannot be undone.");
        if (platform::Ui::Current().ShowMessage(dialog, window()) != platform::MessageAnswer::Action)
            return;
    }
    if (group->resID == mNewResource) {
        // It was never stored: there is no file to delete.
        mNewResource = -1;
        ObjectList->RemoveRow(row);
        PageClearFields();
        UpdateListCaption();
        return;
    }
    if (!editorWindow() || !editorWindow()->RequestDeletePath(group->Path(), this, GroupsEditorRequests::kDelete))
        DeferredNotice::Tell(this, QStringLiteral("\"%1\" could not be deleted.").arg(group->Path()),
                             QStringLiteral("The device did not take the request."));
}

void GroupsEditorPanel::DuplicateShowDialog()
{
    if (touched())
        DoApply(ObjectList->selectedRow());
    const QVResourceListRowDataPtr record = ObjectList->rowData(ObjectList->selectedRow());
    if (!record)
        return;
    DuplicateWindow *dialog = DuplicateWindow::Instance();
    dialog->objectName = QStringLiteral("Group");
    dialog->idMultiplier = 1.0;
    dialog->srcID = record->resID;
    dialog->dstID = std::max<int64_t>(1, ObjectList->HighestID({}) + 1);
    connect(dialog, &DuplicateWindow::Duplicate, this,
            [this](qint64 source, qint64 target) { DuplicateHandler(source, target); });
    dialog->ShowSheet(window());
}

void GroupsEditorPanel::DuplicateHandler(int64_t sourceID, int64_t targetID)
{
    const int row = ObjectList->RowWithID(sourceID, {}, 0);
    const QVResourceListRowDataPtr record = ObjectList->rowData(row);
    // A group not read yet (or unreadable) has nothing to copy: it would be stored blank.
    if (!record || !record->res || record->loading || !record->res->valid) {
        platform::Ui::Current().Beep();
        return;
    }
    if (!ObjectList->VerifyResourceCopy(targetID, GroupCopyName(sourceID), GroupCopyName(targetID), {}))
        return;
    std::shared_ptr<Resource> copy = record->res->Clone();
    copy->resID = targetID;
    copy->newResID = -1;
    QPointer<GroupsEditorPanel> page(this);
    auto *store = new ObjectStore(editorWindow(), GroupCopyName(targetID), this);
    // Named only with the listing that can hold the copy: one ending before it is stored would
    // take the choice with it.
    store->stored = [page, targetID] { page->ObjectList->RefreshListing(targetID); };
    store->StoreResource(copy);
}
