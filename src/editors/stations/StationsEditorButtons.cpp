#include <QPointer>

#include "controls/SuperSpriteButton.h"
#include "core/Logging.h"
#include "device/FileQueueItem.h"
#include "editors/stations/StationFileQueue.h"
#include "editors/stations/StationsEditorPanel.h"
#include "editors/stations/layout/LayoutEditorPanel.h"
#include "model/StationResource.h"
#include "model/TriggerResource.h"
#include "panels/ObjectStore.h"
#include "panels/QVResourceListBox.h"
#include "panels/RecordRowStates.h"
#include "platform/Ui.h"
#include "support/DeferredNotice.h"

// The buttons of a station whose buttons are its button files: added and deleted from the list or
// at the layout editor's request, each through the file queue, and brought into view by number.

namespace {

std::shared_ptr<TriggerResource> StationsButtonRecord(int64_t number, const QString &folder)
{
    auto button = std::make_shared<TriggerResource>(-1);
    button->resID = number;
    button->resType = 0;
    button->directory = folder;
    return button;
}

// The row of the button numbered id after the list's button header; -1 when the walk meets
// anything else first.
int StationsButtonRow(QVResourceListBox &list, int64_t id)
{
    const int header = list.FindRowByNameStartsWith(QStringLiteral("-Buttons"));
    if (header < 0)
        return -1;
    for (int row = header + 1; row < list.ListCount(); ++row) {
        const QVResourceListRowDataPtr record = list.rowData(row);
        const auto button = record ? std::dynamic_pointer_cast<TriggerResource>(record->res) : nullptr;
        if (!button || button->resType != 0)
            return -1;
        if (record->resID == id)
            return row;
    }
    return -1;
}

} // namespace

void StationsEditorPanel::TellButtonNotAdded(const QString &why)
{
    DeferredNotice::Tell(this, QStringLiteral("No button can be added to Station %1.").arg(CurrentStationID()), why);
}

void StationsEditorPanel::EnumerateButtonResourcesCallback()
{
    // The page's folder is listed again: the button rows follow its files.
    BuildNavigationList(CurrentStation(), true);
    EnableResourceButtons();
}

void StationsEditorPanel::DoResourceAdd()
{
    // Nothing is added to a station or page that has gone.
    if (!IsVariableButtonStation() || IsGone(PagePath())) {
        platform::Ui::Current().Beep();
        return;
    }
    const int header = mNavigationList->FindRowByNameStartsWith(QStringLiteral("-Buttons"));
    if (const QString refusal = ButtonAddRefusal(); header < 0 || !refusal.isEmpty()) {
        TellButtonNotAdded(refusal.isEmpty() ? QStringLiteral("Its buttons are still being listed.") : refusal);
        return;
    }
    int at = header + 1;
    int64_t highest = 0;
    for (; at < mNavigationList->ListCount(); ++at) {
        const QVResourceListRowDataPtr record = mNavigationList->rowData(at);
        if (!record || !std::dynamic_pointer_cast<TriggerResource>(record->res))
            break;
        highest = std::max(highest, record->resID);
    }
    const int64_t number = highest + 1;
    const QString category = StationsCategory();
    auto button = StationsButtonRecord(number, PagePath());
    InsertNavigationRow(at, button, category);
    mHighestButtonID = std::max(mHighestButtonID, number);
    if (mLayoutPanel)
        mLayoutPanel->nextButtonID(mHighestButtonID + 1);
    QueueNewButton(button, false);
    QueueReload();
    QueueStep([](StationsEditorPanel &page) {
        if (!page.mCheckingRows)
            page.CheckForDirtyRows();
    });
    QueueStep([number, category](StationsEditorPanel &page) {
        const int row = page.mNavigationList->RowWithID(number, category, 0);
        if (row < 0)
            return;
        page.mNavigationList->setSelectedRow(row);
        // Shown at once: the record being read is filled in place, and shown again when it arrives.
        const QVResourceListRowDataPtr record = page.mNavigationList->rowData(row);
        if (record->res)
            page.PageCopyToFields(QVariant::fromValue(record->res), false);
        page.mLastRowData = record;
        page.EnableResourceButtons();
    });
    ProcessFileQueue();
}

void StationsEditorPanel::DoResourceDelete()
{
    // Nothing is deleted from a station or page that has gone.
    if (!IsVariableButtonStation() || IsGone(mViewPath)) {
        platform::Ui::Current().Beep();
        return;
    }
    const QVResourceListRowDataPtr record = CurrentRowData();
    const auto button = record ? std::dynamic_pointer_cast<TriggerResource>(record->res) : nullptr;
    const int row = button ? mNavigationList->RowWithResource(button) : -1;
    if (!button || button->resType != 0 || row < 0) {
        platform::Ui::Current().Beep();
        return;
    }
    mNavigationList->RemoveRow(row);
    PageClearFields();
    mLastRowData.reset();
    QueueButtonDeletion(button->Path());
}

void StationsEditorPanel::QueueNewButton(const std::shared_ptr<Resource> &button, bool listAfter)
{
    // Its number comes from the buttons last listed: a button another client stored under it since is
    // kept, told, and listed.
    AddQueue(FileQueueItem::StoreNewResource(button, {}, nullptr));
    QueueStep([button, listAfter](StationsEditorPanel &page) {
        const bool failed = !page.mFileQueue->Failures().isEmpty() &&
                            page.TellFirstFailure(page.FailureTitle(button, page.mFileQueue->Failures().first().path),
                                                  QStringLiteral("stored"));
        // The listing shows what the device holds.
        if (failed || listAfter)
            page.EnumerateButtonResourcesCallback();
    });
}

void StationsEditorPanel::QueueButtonDeletion(const QString &path)
{
    AddQueue(FileQueueItem::DeleteItem(path, nullptr));
    QueueStep([path](StationsEditorPanel &page) {
        page.TellFirstFailure(page.FileTitle(path), QStringLiteral("deleted"));
        page.EnumerateButtonResourcesCallback();
    });
    QueueReload();
    ProcessFileQueue();
}

void StationsEditorPanel::AddButtonResourceHandler(int64_t buttonID)
{
    if (!IsVariableButtonStation() || buttonID <= 0) {
        qCWarning(lcUi) << "Trying to add button to fixed button station";
        return;
    }
    // Without a page chosen the button would go into the station's own folder, where no page finds it.
    if (const QString refusal = ButtonAddRefusal(); !refusal.isEmpty()) {
        TellButtonNotAdded(refusal);
        return;
    }
    QueueNewButton(StationsButtonRecord(buttonID, PagePath()), true);
    QueueReload();
    ProcessFileQueue();
}

void StationsEditorPanel::DeleteButtonResourceHandler(int64_t buttonID)
{
    if (!IsVariableButtonStation() || buttonID <= 0) {
        qCWarning(lcUi) << "Trying to delete button from fixed button station";
        return;
    }
    QueueButtonDeletion(PagePath() + QStringLiteral("%1.button").arg(buttonID));
}

void StationsEditorPanel::LinkToButtonHandler(int64_t buttonID)
{
    SelectButtonWithID(buttonID);
}

void StationsEditorPanel::SelectButtonWithID(int64_t buttonID)
{
    const int row = StationsButtonRow(*mNavigationList, buttonID);
    if (row < 0)
        return;
    if (touched()) {
        if (mLayoutPanel) {
            // The layout is stored first; the button opens once that is done.
            mLayoutPanel->DoApply();
            mNavigationList->setSelectedRow(row);
            mReselectRowAfterLayoutSave = true;
            mMenuAfterLayoutSave = nullptr;
            return;
        }
        if (!ObjectStore::RefusedAsIs(mLastRowData))
            DoApply(mLastRowData, false);
    }
    // The apply may have rebuilt the list: the row is looked for again.
    const int shown = StationsButtonRow(*mNavigationList, buttonID);
    if (shown < 0)
        return;
    mNavigationList->setSelectedRow(shown);
    const QVResourceListRowDataPtr record = mNavigationList->rowData(shown);
    if (record->loading)
        PageClearFields();
    else
        PageCopyToFields(QVariant::fromValue(record->res), false);
    touched(false);
    // A record the device has not taken keeps its edits: an edit to apply, never read over.
    if (RecordRowStates::EditToApply(*record))
        touched(true);
    if (!record->unstored)
        ReadShownRecordAgain(record);
    mLastRowData = CurrentRowData();
    EnableResourceButtons();
}
