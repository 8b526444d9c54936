#include "panels/NumberedRecordStorer.h"

#include <QPointer>
#include <QVariant>
#include <QWidget>
#include <optional>
#include <utility>

#include "base/ClosedObjects.h"
#include "device/DeviceCodes.h"
#include "device/RequestOutcome.h"
#include "device/RequestReply.h"
#include "device/ShowFileRequests.h"
#include "device/ShowWrite.h"
#include "model/Resource.h"
#include "panels/PendingNewRecord.h"
#include "panels/QVEditorPanel.h"
#include "panels/QVResourceListBox.h"
#include "panels/RecordListController.h"
#include "panels/RecordRowStates.h"
#include "panels/RecordTitle.h"
#include "support/DeferredNotice.h"

NumberedRecordStorer::NumberedRecordStorer(QVEditorPanel *page, QVResourceListBox *list, PendingNewRecord &pending,
                                           Naming naming, Hooks hooks)
    : mPage(page), mList(list), mPending(pending), mNaming(std::move(naming)), mHooks(std::move(hooks))
{
    // A paste is stored by the list itself.
    if (mHooks.storeFailed)
        mList->StoreFailed = mHooks.storeFailed;
}

bool NumberedRecordStorer::SamePath(const QString &acknowledged, const QString &path)
{
    if (path.isEmpty())
        return false;
    return acknowledged.compare(path, Qt::CaseInsensitive) == 0 ||
           acknowledged.endsWith(u'/' + path, Qt::CaseInsensitive);
}

QString NumberedRecordStorer::Title(int64_t number) const
{
    if (mNaming.title)
        return mNaming.title(number);
    return RecordTitle(mNaming.record, QString::number(number));
}

QStringList NumberedRecordStorer::DeclinedTitles(const QVResourceListBox *list) const
{
    QStringList names;
    if (list)
        for (const std::shared_ptr<Resource> &res : list->DeclinedRecords())
            names << Title(res->resID);
    return names;
}

QStringList NumberedRecordStorer::UnstoredTitles(const QVResourceListBox *list, bool shownTouched) const
{
    QStringList names;
    if (list)
        // By the number the store went to, as its failure was told.
        for (const std::shared_ptr<Resource> &res : list->UnstoredRecords(shownTouched))
            if (const QString name = Title(res->newResID != -1 ? res->newResID : res->resID); !names.contains(name))
                names << name;
    return names;
}

QString NumberedRecordStorer::QuestionTitle(int64_t number) const
{
    return mNaming.question ? mNaming.question(number) : Title(number);
}

void NumberedRecordStorer::ListAgain() const
{
    if (mHooks.listAgain)
        mHooks.listAgain();
    else
        mList->RefreshListing(-1);
}

void NumberedRecordStorer::Changed() const
{
    if (mHooks.changed)
        mHooks.changed();
}

ObjectStore *NumberedRecordStorer::MakeStore(const QString &what)
{
    auto *store = new ObjectStore(mPage->showFiles(), what, this);
    if (mHooks.storeFailed)
        store->tellsFailure = [self = QPointer(this)](const QString &told, const RequestOutcome &outcome) {
            return self && self->mHooks.storeFailed(told, outcome);
        };
    FollowWithReload(store);
    store->ReadBackWith(mPage->deviceStatus());
    return store;
}

void NumberedRecordStorer::FollowWithReload(ObjectStore *store) const
{
    // The device reloads once per stored file, even when the page has closed meanwhile.
    if (!mNaming.reloadCommand.isEmpty())
        store->ReloadWith(mPage->deviceCommands(), mNaming.reloadCommand);
}

void NumberedRecordStorer::SendReload() const
{
    QObject *window = mPage->windowObject();
    ::SendReload(mPage->deviceCommands(), mNaming.reloadCommand, window ? window : mPage);
}

void NumberedRecordStorer::ClearFocus() const
{
    if (QWidget *focus = mPage->window() ? mPage->window()->focusWidget() : nullptr)
        focus->clearFocus();
}

void NumberedRecordStorer::Apply(int row)
{
    const QVResourceListRowDataPtr record = mList->rowData(row);
    if (!record || !record->res)
        return;
    const std::shared_ptr<Resource> res = record->res;
    // Where a renumbered record's file is, and so what a second renumber moves, is known only once the
    // first has ended: the Apply waits for that.
    if (const QPointer<ObjectStore> under = mRenumbering.value(res.get()); under && !under->HasEnded()) {
        if (!mApplyAfterRenumber.contains(res.get())) {
            mApplyAfterRenumber.insert(res.get());
            const std::weak_ptr<QVResourceListRowData> held = record;
            connect(under, &ObjectStore::Ended, this, [this, held, key = res.get()] {
                mApplyAfterRenumber.remove(key);
                if (const QVResourceListRowDataPtr again = held.lock(); again && again->res.get() == key)
                    if (const int now = mList->RowOfRecord(again); now >= 0)
                        Apply(now);
            }, Qt::QueuedConnection);
        }
        return;
    }
    // What the pane still holds unparsed goes into the record it shows, and only into that one.
    if (mHooks.shown() == res)
        mHooks.readFields(res);
    const bool pending = mPending.Is(res);
    // A row the device never took, as a refused paste, has no file of its own to move or delete: the
    // file under its number is another's.
    const bool neverStored = pending || mList->NeverStored(row);
    const int64_t oldID = res->resID;
    const QString oldPath = res->Path();
    // A number that another row holds is asked about, for a new record too: it would replace that file.
    std::optional<ObjectStore::Taken> taken =
        mList->RenumberGuard(res, QuestionTitle(res->resID), QuestionTitle(res->newResID), {});
    if (!taken) {
        Declined(record, res, neverStored);
        return;
    }
    int64_t target = -1;
    if (res->newResID >= 0 && res->newResID != res->resID) {
        target = res->newResID;
    } else if (res->newResID >= 0) {
        // The number typed is the record's own.
        res->newResID = -1;
        if (mList->IsSelectedRecord(record))
            mHooks.show(res, true);
        // Only the number had changed: the device already holds the rest, and nothing is stored.
        if (!pending && !record->unstored && record->resCopy && res->IsEqualTo(record->resCopy.get())) {
            mList->RefreshRowWithResource(res, false);
            mPage->touched(false);
            ClearFocus();
            return;
        }
    }
    // A record never stored goes under its own number, which another row may list by now: asked
    // about, and kept to apply when the user declines.
    if (neverStored && target < 0) {
        taken = mList->NewRecordGuard(record, QuestionTitle(res->resID), {});
        if (!taken) {
            Declined(record, res, neverStored);
            return;
        }
    }
    if (pending)
        mPending.Drop();
    Store(record, res, neverStored ? QString() : oldPath, oldID, target, pending, *taken);
}

void NumberedRecordStorer::Declined(const QVResourceListRowDataPtr &record, const std::shared_ptr<Resource> &res,
                                    bool neverStored)
{
    // Nothing is stored: the number goes back, and what else the user typed stays an edit to apply.
    const bool edits = RecordRowStates::KeepDeclined(*record, *res, neverStored, true);
    mList->RefreshRowWithResource(res, false);
    if (mList->IsSelectedRecord(record) && mHooks.shown() == res) {
        mHooks.show(res, true);
        // From false, so that the buttons follow even where the page counted the edits already.
        mPage->touched(false);
        mPage->touched(edits);
    }
    ClearFocus();
}

void NumberedRecordStorer::Store(const QVResourceListRowDataPtr &record, const std::shared_ptr<Resource> &res,
                                 const QString &oldPath, int64_t oldID, int64_t target, bool pending,
                                 ObjectStore::Taken taken)
{
    const bool neverStored = oldPath.isEmpty();
    // The row whose number changed with the record, when no other row took the record over.
    QVResourceListRowDataPtr renumberedRow;
    // A record that replaces a listed one takes over that row.
    const bool overListed = neverStored && target < 0 && taken == ObjectStore::Taken::Replace;
    const QVResourceListRowDataPtr stored = target >= 0 || overListed
                                                ? mList->RenumberRecord(record, target >= 0 ? target : res->resID,
                                                                        &renumberedRow)
                                                : record;
    const bool onDisplay = mHooks.shown() == res;
    // The pane shows the record under its new number from now on.
    if (onDisplay)
        mHooks.shownPathChanged();
    mList->selectIDAfterRefresh = res->resID;
    mList->RemoveNilRows();
    mList->RefreshRowWithResource(res, false);
    if (onDisplay)
        mList->SelectRowWithID(res->resID);
    // What the device is sent counts as the saved copy, until the device refuses it.
    const std::shared_ptr<Resource> previousCopy = stored->resCopy;
    stored->resCopy = res->Clone();
    mPage->touched(false);
    ClearFocus();

    QPointer<NumberedRecordStorer> self(this);
    ObjectStore *store = MakeStore(Title(res->resID));
    store->row(stored);
    const bool renumbered = target >= 0 && !neverStored;
    store->stored = [self, store, renumbered, oldPath, stored, res] {
        // A row taken over under another number keeps that number.
        if (stored->res == res)
            stored->resID = res->resID;
        self->Changed();
        // The old file is gone with the store: the device takes that up as it does any deletion.
        if (renumbered && !store->OldFileKept())
            self->FileDeleted(oldPath);
        else
            self->ListAgain();
    };
    store->failed = [self, store, res, oldID, target, stored, renumberedRow, pending, previousCopy](
                        const RequestOutcome &outcome) {
        // A cue's file moved without its range: it is under the new number, the edits unsaved there.
        const bool moved = store->Where() == ShowWrite::Renumbered::MovedRangeNotStored;
        // Not stored: the number typed is pending again, and the edits count as unsaved.
        if (target >= 0 && !moved)
            RecordRowStates::NotStored(*stored, *res, oldID, target, renumberedRow.get());
        QVResourceListBox *list = self->mList;
        // Pending again, unless the page has listed its rows afresh since and no longer shows it.
        if (pending && list->RowOfRecord(stored) >= 0)
            self->mPending.Hold(oldID, res);
        stored->resCopy = previousCopy;
        if (moved && previousCopy) {
            // Revert goes back to what the file held, under the number it has now.
            stored->resCopy = previousCopy->Clone();
            stored->resCopy->resType = previousCopy->resType;
            stored->resCopy->resID = target;
        }
        // The device holds a file the list did not show: listed, it gets its row, and "+" passes its
        // number by. The row shown stays chosen.
        if (ObjectStore::FoundFileThere(outcome)) {
            list->selectIDAfterRefresh = -1;
            self->ListAgain();
        }
        list->RefreshRowWithResource(res, false);
        if (list->IsSelectedRecord(stored)) {
            self->mHooks.show(res, true);
            self->mPage->touched(false);
            self->mPage->touched(true);
        }
    };
    // A stored record moves by the device's own renumbered store: the file under the new number is kept
    // unless the user agreed to replace it (a file the list does not show yet too), and the old file goes
    // only once the new one is there, so a refused or failed store loses nothing.
    if (renumbered) {
        mRenumbering.insert(res.get(), store);
        connect(store, &ObjectStore::Ended, this, [self, key = res.get(), store] {
            if (self && self->mRenumbering.value(key) == store)
                self->mRenumbering.remove(key);
        });
        res->resID = oldID;
        res->newResID = target;
        FollowWithOldFileDeleted(store, stored, res, oldPath, Title(target));
    }
    store->readBack = [self, stored, res, neverStored, renumbered](const ObjectStore::ReadBack &held) {
        if (renumbered && held.landed)
            self->FinishRenumbering(stored, res);
        else
            self->TakeReadBack(stored, res, neverStored, held);
    };
    if (mHooks.storeBegun)
        mHooks.storeBegun(store);
    // A new record never replaces a file the list does not show: only one the user agreed to.
    if (neverStored && taken == ObjectStore::Taken::Refuse) {
        store->StoreNewResource(res);
        return;
    }
    store->StoreResource(res, taken);
}

void NumberedRecordStorer::TakeReadBack(const QVResourceListRowDataPtr &record, const std::shared_ptr<Resource> &res,
                                        bool wasPending, const ObjectStore::ReadBack &held)
{
    const bool shown = mList->IsSelectedRecord(record) && mHooks.shown() == res;
    if (held.landed) {
        // The store went through after all: a new record is one no longer, and has the number it went
        // under.
        if (wasPending && record->res == res && mPending.Is(res)) {
            mPending.Drop();
            if (res->newResID >= 0) {
                res->resID = std::exchange(res->newResID, -1);
                record->resID = res->resID;
                if (record->resCopy)
                    record->resCopy->resID = res->resID;
            }
        }
        if (shown) {
            mHooks.show(res, false);
            mPage->touched(!(record->resCopy && res->IsEqualTo(record->resCopy.get())));
            mHooks.touchedShown(mPage->touched());
        }
    } else if (shown) {
        // Still pending; Revert goes back to what the device holds now.
        mHooks.touchedShown(mPage->touched());
    }
    mList->RefreshRowWithResource(res, false);
    // The list shows what the device holds: a renumbered record's new file among the rest.
    ListAgain();
}

void NumberedRecordStorer::FinishRenumbering(const QVResourceListRowDataPtr &record,
                                             const std::shared_ptr<Resource> &res)
{
    // Edited or renumbered again since, the record waits for its next Apply.
    if (record->res != res || res->newResID < 0 || record->storing > 0) {
        ListAgain();
        return;
    }
    const bool shown = mList->IsSelectedRecord(record) && mHooks.shown() == res;
    // The device holds the record under its new number: it takes that number (its old file goes by
    // the store's followUp).
    const QVResourceListRowDataPtr holder = mList->RenumberRecord(record, res->newResID, nullptr);
    mList->RemoveNilRows();
    holder->unstored = false;
    holder->sentUnanswered.clear();
    holder->resCopy = res->Clone();
    mList->selectIDAfterRefresh = res->resID;
    if (shown) {
        mHooks.shownPathChanged();
        mList->SelectRowWithID(res->resID);
        mHooks.show(res, false);
        mPage->touched(false);
        mHooks.touchedShown(false);
    }
    mList->RefreshRowWithResource(res, false);
}

void NumberedRecordStorer::FollowWithOldFileDeleted(ObjectStore *store, const QVResourceListRowDataPtr &record,
                                                    const std::shared_ptr<Resource> &res, const QString &oldPath,
                                                    const QString &title)
{
    // Sent by the store itself, so that the old file goes and the device reloads also after the
    // window has closed; only the page's own updates need the page.
    QPointer<NumberedRecordStorer> self(this);
    store->followUp = [self, store, record, res, oldPath, title] {
        // Stored by the device's own renumbered store, the old file went with it.
        if (!store->OldFileLeft())
            return;
        // Edited or renumbered again since, the record waits for its next Apply.
        if (record->res != res || res->newResID < 0 || record->storing > 0)
            return;
        auto *reply = RequestReply::ForChange(store, QStringLiteral("the deletion of ") + oldPath,
                                              DeviceCodes::Ack::Deleted);
        store->KeepFor(reply);
        reply->acknowledged = [self, store, oldPath](const QString &) {
            store->Reload();
            if (self && !platform::ClosedObjects::Holds(self))
                self->OldFileDeleted(oldPath);
        };
        reply->failed = [self, store, oldPath, title](const RequestOutcome &outcome, const QString &) {
            DeferredNotice::TellFailure(store->parent(),
                                        QStringLiteral("%1 was stored under its new number, but its old file \"%2\" "
                                                       "could not be deleted: it is listed under both numbers.")
                                            .arg(title, oldPath),
                                        outcome);
            if (self && !platform::ClosedObjects::Holds(self))
                self->ListAgain();
        };
        ShowWrite::Delete(oldPath).Send(store->Files(), reply);
    };
}

void NumberedRecordStorer::OldFileDeleted(const QString &path)
{
    mHooks.fileGone(path);
    Changed();
    ListAgain();
}

void NumberedRecordStorer::FileDeleted(const QString &path)
{
    mHooks.fileGone(path);
    if (mNaming.reloadAfterDelete && !mNaming.reloadCommand.isEmpty())
        SendReload();
    Changed();
    ListAgain();
}

void NumberedRecordStorer::Delete(const std::shared_ptr<Resource> &res)
{
    const QString path = res->Path();
    auto *reply = RequestReply::ForChange(mPage, QStringLiteral("the deletion of ") + path, DeviceCodes::Ack::Deleted);
    // A page whose folder may move waits for the device's answer.
    const std::shared_ptr<void> change = mHooks.changeBegun ? mHooks.changeBegun() : nullptr;
    reply->acknowledged = [this, path, change](const QString &) { FileDeleted(path); };
    // The row stays: the file is still there.
    reply->failed = [this, change](const RequestOutcome &outcome, const QString &failedPath) {
        DeferredNotice::TellFailure(mPage, QStringLiteral("\"%1\" could not be deleted.").arg(failedPath), outcome);
    };
    ShowWrite::Delete(path).Send(mPage->showFiles(), reply);
}

void NumberedRecordStorer::Duplicate(int64_t sourceID, int64_t targetID)
{
    const auto duplicable = [this](const QVResourceListRowDataPtr &record) {
        // A copy the device makes needs only the file; one stored from the record needs it read.
        return mNaming.copiedByDevice ? record && record->res : RecordListController::Duplicable(record);
    };
    // The row may have been listed afresh while the dialog was open.
    if (!duplicable(mList->rowData(mList->RowWithID(sourceID, {}, 0))))
        return;
    // Only a number the list shows is asked about, and only then may the copy replace its file.
    const std::optional<ObjectStore::Taken> taken =
        mList->CopyGuard(targetID, QuestionTitle(sourceID), QuestionTitle(targetID), {});
    if (!taken)
        return;
    // And again while the question was up.
    const QVResourceListRowDataPtr record = mList->rowData(mList->RowWithID(sourceID, {}, 0));
    if (!duplicable(record))
        return;
    if (mNaming.copiedByDevice) {
        Copy(record, sourceID, targetID, *taken);
        return;
    }
    std::shared_ptr<Resource> copy = record->res->Clone();
    copy->resID = targetID;
    copy->newResID = -1;
    QPointer<NumberedRecordStorer> self(this);
    ObjectStore *store = MakeStore(Title(targetID));
    // Named only with the listing that can hold the copy: one ending before it is stored would
    // take the choice with it.
    store->stored = [self, targetID] {
        self->Changed();
        self->mList->RefreshListing(targetID);
    };
    store->readBack = [self, targetID](const ObjectStore::ReadBack &) { self->mList->RefreshListing(targetID); };
    store->failed = [self](const RequestOutcome &outcome) {
        if (ObjectStore::FoundFileThere(outcome))
            self->ListAgain();
    };
    if (mHooks.storeBegun)
        mHooks.storeBegun(store);
    store->StoreResource(copy, *taken);
}

void NumberedRecordStorer::Copy(const QVResourceListRowDataPtr &record, int64_t sourceID, int64_t targetID,
                                ShowWrite::Taken taken)
{
    // The file's name comes from the record's own folder and kind: it may not have been read.
    const QString from = record->res->Path();
    std::shared_ptr<Resource> target = record->res->Clone();
    target->resType = record->res->resType;
    target->resID = targetID;
    target->newResID = -1;
    const QString to = target->Path();
    const QString failure = Title(sourceID) + QStringLiteral(" could not be copied to ") + Title(targetID) + u'.';
    // Edits applied as the dialog opened are on their way: the copy follows once the device has
    // answered that store, so that it copies what the user applied. A move of the page's folder
    // waits for the copy from now on.
    const std::shared_ptr<void> change = mHooks.changeBegun ? mHooks.changeBegun() : nullptr;
    QPointer<NumberedRecordStorer> self(this);
    const auto copy = [self, from, to, targetID, failure, taken, change] {
        if (!self)
            return;
        auto *reply =
            RequestReply::ForChange(self->mPage, QStringLiteral("the copy of ") + from, DeviceCodes::Ack::Copied);
        reply->acknowledged = [self, targetID, change](const QString &) {
            self->Changed();
            if (self->mHooks.copied)
                self->mHooks.copied(targetID);
            else
                self->mList->RefreshListing(targetID);
        };
        reply->failed = [self, failure, change](const RequestOutcome &outcome, const QString &) {
            DeferredNotice::TellFailure(self->mPage, failure, outcome);
            // The device holds a file the list did not show: listed, it gets its row.
            if (ObjectStore::FoundFileThere(outcome))
                self->ListAgain();
        };
        // Only a number the list showed, and the user agreed to, is copied over; any other is looked
        // for first, and the copy goes only once the device has said that nothing is there.
        ShowWrite::Copy(from, to, self->mPage->showFileCopy())
            .OnTaken(taken)
            .Send(self->mPage->showFiles(), reply);
    };
    if (mHooks.afterStores)
        mHooks.afterStores(copy);
    else
        copy();
}
