// Reading the timer files into the list, one at a time, and showing the selected timer.
#include "core/Logging.h"
#include "editors/timers/TimerPanelDate.h"
#include "editors/timers/TimerPanelHeader.h"
#include "editors/timers/TimerPanelTime.h"
#include "editors/timers/TimersEditorPanel.h"
#include "editors/timers/TimersEditorTags.h"
#include "controls/SuperPushButton.h"
#include "controls/SuperSpriteButton.h"
#include "model/TimerResource.h"
#include "panels/DeferredNotice.h"
#include "panels/PageHost.h"
#include "panels/QVResourceListBox.h"
#include "platform/ProgressWheel.h"


void TimersEditorPanel::ObjectList_UserChanged()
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
    // Read again so the panes show the file as it is now; a timer that exists only here is not. The
    // read goes into a copy, so edits typed before the answer comes are not read over.
    const bool onlyHere = record->res && record->res->resID == mNewResource;
    if (record->res && !onlyHere && editorWindow() && !record->unstored) {
        mSelectRecord = record;
        mSelectObject = record->res->Clone();
        if (!editorWindow()->RequestLoadResource(mSelectObject, this, TimersEditorTags::kSelect))
            qCWarning(lcUi) << "the timer of row" << row << "could not be asked for";
    }
    DeleteButton->setEnabled(true);
}

void TimersEditorPanel::ObjectList_DirectoryUpdated()
{
    // A listing that left nothing selected finds the timer in the panes again, whatever its number.
    if (ObjectList->selectedRow() < 0 && mTimer && !mViewPath.isEmpty()) {
        int shown = ObjectList->RowWithResource(mTimer);
        if (shown < 0)
            shown = ObjectList->RowWithID(mTimer->resID, {}, 0);
        if (shown >= 0)
            ObjectList->setSelectedRow(shown);
    }
    LoadNextTimer();
    UpdateListCaption();
}

void TimersEditorPanel::ObjectList_Loading(bool loading)
{
    if (LoadIndicator)
        LoadIndicator->setVisible(loading);
}

void TimersEditorPanel::LoadNextTimer()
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

void TimersEditorPanel::FILE_ReceiveObjectData(const QVariant &data, const QVariant &userData)
{
    const std::shared_ptr<Resource> res = data.value<std::shared_ptr<Resource>>();
    if (userData.toString() == TimersEditorTags::kSelect) {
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
    LoadNextTimer();
}

void TimersEditorPanel::TakeSelectedRead(const std::shared_ptr<Resource> &fresh)
{
    const QVResourceListRowDataPtr record = mSelectRecord.lock();
    if (!fresh || fresh != mSelectObject || !record || !record->res || record->unstored)
        return;
    mSelectObject.reset();
    // While the row holds edits, the file renews only the saved copy: the edits stay as typed.
    const bool edited = record->resCopy ? !record->res->IsEqualTo(record->resCopy.get())
                                        : (ObjectList->IsSelectedRecord(record) && touched());
    fresh->directory = record->res->directory;
    if (edited) {
        record->resCopy = fresh->Clone();
        record->resCopy->resID = record->res->resID;
        record->resCopy->newResID = -1;
        if (ObjectList->IsSelectedRecord(record))
            touched(!record->res->IsEqualTo(record->resCopy.get()));
        return;
    }
    record->res = fresh;
    record->resCopy = fresh->Clone();
    record->dirty = false;
    record->loading = false;
    ObjectList->InvalidateCell(-1, -1);
    if (ObjectList->IsSelectedRecord(record)) {
        PageCopyToFields(QVariant::fromValue(fresh), false);
        touched(false);
    }
    ObjectList->RefreshRowWithResource(fresh, false);
    ObjectList->SortWithNoUpdates();
}

void TimersEditorPanel::FILE_ReceiveError(qint64 errorCode, const QString &path, const QVariant &userData)
{
    const QString tag = userData.toString();
    if (tag == TimersEditorTags::kDelete) {
        DeferredNotice::TellFailure(this, QStringLiteral("\"%1\" could not be deleted.").arg(path), errorCode);
        return;
    }
    if (tag == TimersEditorTags::kOldFile) {
        // The timer is stored under its new number; only its old file stays behind.
        DeferredNotice::TellFailure(this, QStringLiteral("The old file \"%1\" could not be deleted.").arg(path),
                                    errorCode);
        ObjectList->RefreshListing(-1);
        return;
    }
    if (userData.toString() == TimersEditorTags::kSelect) {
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
        qCWarning(lcUi) << "a timer could not be read:" << path << "error" << errorCode;
    LoadNextTimer();
}

void TimersEditorPanel::FILE_ReceiveDirectoryItem(const QString &, const QDateTime &, qint64, bool,
                                                  const QVariant &)
{
}

// ---------------------------------------------------------------- the panes

void TimersEditorPanel::PageClearFields()
{
    mViewPath.clear();
    mTimer.reset();
    if (panelHeader)
        panelHeader->ClearFields();
    if (panelTime)
        panelTime->ClearFields();
    if (panelDate)
        panelDate->ClearFields();
    DeleteButton->setEnabled(false);
    ApplyButton->setEnabled(false);
    RevertButton->setEnabled(false);
    touched(false);
    LayoutPanels();
}

void TimersEditorPanel::PageCopyFromFields(const QVariant &data)
{
    if (panelHeader)
        panelHeader->CopyFromFields(data);
    if (panelTime)
        panelTime->CopyFromFields(data);
    if (panelDate)
        panelDate->CopyFromFields(data);
}

void TimersEditorPanel::PageCopyToFields(const QVariant &data, bool refresh)
{
    const auto timer = std::dynamic_pointer_cast<TimerResource>(data.value<std::shared_ptr<Resource>>());
    if (!timer)
        return;
    mViewPath = timer->Path();
    // Only the very object shown is skipped: an equal one in another object is the row's now, and
    // the panes must edit that one.
    if (!refresh && timer == mTimer)
        return;
    mTimer = timer;
    const QVariant shown = QVariant::fromValue(std::shared_ptr<Resource>(timer));
    if (panelHeader)
        panelHeader->CopyToFields(shown, refresh);
    if (panelTime)
        panelTime->CopyToFields(shown, refresh);
    if (panelDate)
        panelDate->CopyToFields(shown, refresh);
    LayoutPanels();
}
