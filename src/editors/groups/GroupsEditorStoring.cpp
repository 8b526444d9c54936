// Selecting and reading groups, the pane's edits, Apply, and the device's answers.
#include <QPointer>
#include <QWidget>

#include "controls/SuperPushButton.h"
#include "controls/SuperSpriteButton.h"
#include "core/Logging.h"
#include "device/DeviceCodes.h"
#include "editors/groups/GroupPropertiesPanel.h"
#include "editors/groups/GroupsEditorPanel.h"
#include "editors/groups/GroupsEditorRequests.h"
#include "model/GroupResource.h"
#include "panels/DeferredNotice.h"
#include "panels/ObjectStore.h"
#include "panels/QVResourceListBox.h"

namespace {

QString GroupStoreName(int64_t number)
{
    return QStringLiteral("Group %1").arg(number);
}

// A device acknowledges with the path as it knows it, the show's folder in front.
bool SameGroupPath(const QString &acknowledged, const QString &path)
{
    if (path.isEmpty())
        return false;
    return acknowledged == path || acknowledged.endsWith(u'/' + path);
}

} // namespace

// ---------------------------------------------------------------- the pane

void GroupsEditorPanel::PageClearFields()
{
    mViewPath.clear();
    if (propertiesPanel)
        propertiesPanel->ClearFields();
    DeleteButton->setEnabled(false);
    ApplyButton->setEnabled(false);
    RevertButton->setEnabled(false);
    touched(false);
    LayoutPanels();
}

void GroupsEditorPanel::PageCopyFromFields(const QVariant &data)
{
    if (propertiesPanel)
        propertiesPanel->CopyFromFields(data);
}

void GroupsEditorPanel::PageCopyToFields(const QVariant &data, bool refresh)
{
    if (const auto res = data.value<std::shared_ptr<Resource>>())
        mViewPath = res->Path();
    if (propertiesPanel)
        propertiesPanel->CopyToFields(data, refresh);
    LayoutPanels();
}

void GroupsEditorPanel::DataChangedHandler(const std::shared_ptr<Resource> &changed)
{
    const QVResourceListRowDataPtr record = ObjectList->rowData(ObjectList->selectedRow());
    if (record) {
        if (record->res == changed) {
            touched(!(record->resCopy && record->res->IsEqualTo(record->resCopy.get())));
            PageCopyToFields(QVariant::fromValue(changed), true);
            ObjectList->RefreshRowWithResource(changed, false);
        } else {
            qCWarning(lcUi) << "Resource does not match displayed resource" << record->resID
                            << (record->res ? record->res->resID : -1) << (changed ? changed->resID : -1);
        }
    }
    LayoutPanels();
}

// ---------------------------------------------------------------- selecting

void GroupsEditorPanel::ObjectList_UserChanged()
{
    const int row = ObjectList->selectedRow();
    if (row == -1) {
        ObjectList->selectIDAfterRefresh = -1;
        PageClearFields();
        return;
    }
    const QVResourceListRowDataPtr record = ObjectList->rowData(row);
    ObjectList->selectIDAfterRefresh = record->resID;
    if (!record->loading)
        PageCopyToFields(QVariant::fromValue(record->res), false);
    else
        PageClearFields();
    touched(false);
    // Read again, so that the pane shows the file as it is now; a group that exists only here is not.
    const bool onlyHere = record->res && record->res->resID == mNewResource;
    // Read into a copy: edits typed before the answer comes must not be read over.
    if (record->res && !onlyHere && editorWindow() && !record->unstored) {
        mSelectRecord = record;
        mSelectObject = record->res->Clone();
        if (!editorWindow()->RequestLoadResource(mSelectObject, this, GroupsEditorRequests::kSelect))
            qCWarning(lcUi) << "the group of row" << row << "could not be asked for";
    }
    DeleteButton->setEnabled(true);
}

bool GroupsEditorPanel::ObjectList_SelectionWillChange(int oldRow, int)
{
    if (touched())
        DoApply(oldRow);
    return false;
}

// ---------------------------------------------------------------- reading

void GroupsEditorPanel::LoadNextGroup()
{
    // One read at a time: each answer asks for the next.
    if (mLoadingRecord.lock())
        return;
    const QVResourceListRowDataPtr next = ObjectList->NextRowToRead();
    if (ObjectList->RequestNextDirtyRow(this))
        mLoadingRecord = next;
    else
        mLoadingRecord.reset();
}

void GroupsEditorPanel::FILE_ReceiveObjectData(const QVariant &data, const QVariant &userData)
{
    const std::shared_ptr<Resource> res = data.value<std::shared_ptr<Resource>>();
    if (userData.toString() == GroupsEditorRequests::kSelect) {
        TakeSelectedRead(res);
        return;
    }
    mLoadingRecord.reset();
    const int row = res ? ObjectList->RowWithResource(res) : -1;
    if (row >= 0) {
        const QVResourceListRowDataPtr record = ObjectList->rowData(row);
        record->resCopy = res->Clone();
        record->dirty = false;
        record->loading = false;
        ObjectList->InvalidateCell(-1, -1);
        if (ObjectList->IsSelectedRecord(record)) {
            PageCopyToFields(QVariant::fromValue(res), false);
            touched(false);
        }
        ObjectList->RefreshRowWithResource(res, false);
        ObjectList->SortWithNoUpdates();
    }
    LoadNextGroup();
}

void GroupsEditorPanel::TakeSelectedRead(const std::shared_ptr<Resource> &fresh)
{
    const QVResourceListRowDataPtr record = mSelectRecord.lock();
    // Only the last row selected, and only while it still stands for a stored file.
    if (!fresh || fresh != mSelectObject || !record || !record->res || record->unstored)
        return;
    mSelectObject.reset();
    const bool edited = record->resCopy ? !record->res->IsEqualTo(record->resCopy.get())
                                        : (ObjectList->IsSelectedRecord(record) && touched());
    fresh->directory = record->res->directory;
    if (edited) {
        // The edits stay; Revert goes back to the file as it is now.
        record->resCopy = fresh;
        record->dirty = false;
        record->loading = false;
        if (ObjectList->IsSelectedRecord(record))
            touched(!record->res->IsEqualTo(record->resCopy.get()));
        return;
    }
    const std::shared_ptr<Resource> old = record->res;
    record->res = fresh;
    record->resCopy = fresh->Clone();
    record->dirty = false;
    record->loading = false;
    ObjectList->InvalidateCell(-1, -1);
    if (ObjectList->IsSelectedRecord(record) && propertiesPanel && propertiesPanel->mGroup == old) {
        PageCopyToFields(QVariant::fromValue(fresh), false);
        touched(false);
    }
    ObjectList->RefreshRowWithResource(fresh, false);
    ObjectList->SortWithNoUpdates();
}

void GroupsEditorPanel::FILE_ReceiveError(qint64 errorCode, const QString &path, const QVariant &userData)
{
    const QString tag = userData.toString();
    if (tag == GroupsEditorRequests::kDelete) {
        DeferredNotice::TellFailure(this, QStringLiteral("\"%1\" could not be deleted.").arg(path), errorCode);
        return;
    }
    if (tag == GroupsEditorRequests::kOldFile) {
        // The group is stored under its new number; only its old file stays behind.
        DeferredNotice::TellFailure(this, QStringLiteral("The old file \"%1\" could not be deleted.").arg(path),
                                    errorCode);
        ObjectList->RefreshListing(-1);
        return;
    }
    if (tag == GroupsEditorRequests::kSelect) {
        // The selected row's own read; a row never read is marked as the chain would mark it.
        const QVResourceListRowDataPtr record = ObjectList->rowData(ObjectList->selectedRow());
        if (record && record->loading && record != mLoadingRecord.lock())
            ObjectList->MarkUnreadable(record, this, errorCode);
        return;
    }
    const QVResourceListRowDataPtr record = mLoadingRecord.lock();
    mLoadingRecord.reset();
    if (record)
        ObjectList->MarkUnreadable(record, this, errorCode);
    else
        qCWarning(lcUi) << "a group could not be read:" << path << "error" << errorCode;
    LoadNextGroup();
}

void GroupsEditorPanel::FILE_ReceiveDirectoryItem(const QString &, const QDateTime &, qint64, bool,
                                                  const QVariant &)
{
}

void GroupsEditorPanel::FILE_ReceiveACK(const QString &path, qint64 ackType, const QVariant &)
{
    if (ackType == DeviceCodes::Ack::Deleted) {
        if (SameGroupPath(path, mViewPath))
            PageClearFields();
        ObjectList->RefreshListing(-1);
    } else if (ackType == DeviceCodes::Ack::Moved || ackType == DeviceCodes::Ack::Stored) {
        ObjectList->RefreshListing(-1);
    }
}

// ---------------------------------------------------------------- storing

void GroupsEditorPanel::ApplyButton_Action()
{
    DoApply(ObjectList->selectedRow());
}

void GroupsEditorPanel::DoApply(int row)
{
    const QVResourceListRowDataPtr record = ObjectList->rowData(row);
    if (!record)
        return;
    const auto group = std::dynamic_pointer_cast<GroupResource>(record->res);
    if (!group)
        return;
    // The channel text still pending becomes channels of the group in the pane.
    if (propertiesPanel && propertiesPanel->mGroup == group)
        PageCopyFromFields(QVariant::fromValue(record->res));
    const bool pending = mNewResource > 0 && group->resID == mNewResource;
    const int64_t oldID = group->resID;
    const QString oldPath = group->Path();
    // A number that another row holds is asked about, for a new group too: it would replace that file.
    const bool go = group->newResID < 0 ||
                    ObjectList->VerifyResourceMove(group, GroupStoreName(group->resID),
                                                   GroupStoreName(group->newResID), {});
    int64_t target = -1;
    if (go && group->newResID >= 0 && group->newResID != group->resID) {
        target = group->newResID;
    } else if (group->newResID >= 0) {
        // Declined: the number goes back, and the other edits are stored under it.
        group->newResID = -1;
        if (ObjectList->IsSelectedRecord(record))
            PageCopyToFields(QVariant::fromValue(record->res), false);
    }
    if (pending)
        mNewResource = -1;
    StoreGroup(record, group, pending ? QString() : oldPath, oldID, target);
}

void GroupsEditorPanel::StoreGroup(const QVResourceListRowDataPtr &record, const std::shared_ptr<GroupResource> &group,
                                   const QString &oldPath, int64_t oldID, int64_t target)
{
    // A read asked for before this store answers with the file as it was: what is stored now is newer.
    if (mSelectRecord.lock() == record)
        mSelectObject.reset();
    const bool wasPending = oldPath.isEmpty();
    // The row whose number changed with the group, when no other row took the group over.
    QVResourceListRowDataPtr renumberedRow;
    const QVResourceListRowDataPtr stored =
        target >= 0 ? ObjectList->RenumberRecord(record, target, &renumberedRow) : record;
    const bool onDisplay = propertiesPanel && propertiesPanel->mGroup == group;
    // The delete of the old file must not empty the pane that now shows the group under its new number.
    if (onDisplay)
        mViewPath = group->Path();
    ObjectList->selectIDAfterRefresh = group->resID;
    ObjectList->RemoveNilRows();
    ObjectList->RefreshRowWithResource(group, false);
    if (onDisplay)
        ObjectList->SelectRowWithID(group->resID);
    // What the device is sent counts as the saved copy only once it has taken it.
    const std::shared_ptr<Resource> previousCopy = stored->resCopy;
    stored->resCopy = group->Clone();
    touched(false);
    if (QWidget *focus = window() ? window()->focusWidget() : nullptr)
        focus->clearFocus();

    QPointer<GroupsEditorPanel> page(this);
    auto *store = new ObjectStore(editorWindow(), GroupStoreName(group->resID), this);
    store->row(stored);
    // The old file goes only once the new one is there: a failed store loses nothing.
    const bool renumbered = target >= 0 && !wasPending;
    store->stored = [page, renumbered, oldPath] {
        if (renumbered && page->editorWindow() &&
            page->editorWindow()->RequestDeletePath(oldPath, page, GroupsEditorRequests::kOldFile))
            return;
        page->ObjectList->RefreshListing(-1);
    };
    store->failed = [page, group, oldID, target, stored, renumberedRow, wasPending, previousCopy](qint64) {
        // Not stored: the number typed is pending again, and the edits count as unsaved.
        if (target >= 0) {
            group->resID = oldID;
            group->newResID = target;
            if (renumberedRow)
                renumberedRow->resID = oldID;
        }
        if (wasPending)
            page->mNewResource = oldID;
        stored->resCopy = previousCopy;
        page->ObjectList->RefreshRowWithResource(group, false);
        if (page->ObjectList->IsSelectedRecord(stored)) {
            page->PageCopyToFields(QVariant::fromValue(std::shared_ptr<Resource>(group)), false);
            page->touched(false);
            page->touched(true);
        }
    };
    store->StoreResource(group);
}
