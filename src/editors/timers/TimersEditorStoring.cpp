// Applying, reverting, creating and deleting timers, and the device's acknowledgements.
#include <QPointer>

#include "controls/SuperPushButton.h"
#include "controls/SuperSpriteButton.h"
#include "core/DebugExtensions.h"
#include "device/Brevant.h"
#include "device/DeviceCodes.h"
#include "editors/timers/TimerPanelHeader.h"
#include "editors/timers/TimersEditorPanel.h"
#include "editors/timers/TimersEditorTags.h"
#include "model/TimerResource.h"
#include "panels/DeferredNotice.h"
#include "panels/ObjectStore.h"
#include "panels/PageHost.h"
#include "panels/QVResourceListBox.h"
#include "platform/Ui.h"

namespace {

QString TimerName(int64_t number)
{
    return QStringLiteral("Timer %1").arg(number);
}

// A device acknowledges with the path as it knows it, the show's folder in front.
bool SameTimerPath(const QString &acknowledged, const QString &path)
{
    if (path.isEmpty())
        return false;
    return acknowledged.compare(path, Qt::CaseInsensitive) == 0 ||
           acknowledged.endsWith(u'/' + path, Qt::CaseInsensitive);
}

void ClearTimerPageFocus(QWidget *page)
{
    if (QWidget *focus = page->window() ? page->window()->focusWidget() : nullptr)
        focus->clearFocus();
}

} // namespace

void TimersEditorPanel::ApplyButton_Action()
{
    DoApply(ObjectList->selectedRow());
}

bool TimersEditorPanel::ObjectList_SelectionWillChange(int oldRow, int)
{
    if (touched())
        DoApply(oldRow);
    return false;
}

void TimersEditorPanel::Event_TouchedChanged(bool value)
{
    const QVResourceListRowDataPtr record = ObjectList->rowData(ObjectList->selectedRow());
    const bool hasCopy = record && record->resCopy;
    const bool pending = mNewResource >= 0;
    ApplyButton->setText(pending ? QStringLiteral("Save") : QStringLiteral("Apply"));
    RevertButton->setText(pending ? QStringLiteral("Cancel") : QStringLiteral("Revert"));
    ApplyButton->setDefault(value);
    ApplyButton->setEnabled(value);
    RevertButton->setEnabled(value && (hasCopy || pending));
    QVEditorPanel::Event_TouchedChanged(value);
}

void TimersEditorPanel::DataChangedHandler(QWidget *, const std::shared_ptr<Resource> &changed)
{
    const QVResourceListRowDataPtr record = ObjectList->rowData(ObjectList->selectedRow());
    if (record) {
        if (record->res == changed) {
            touched(!(record->resCopy && record->res->IsEqualTo(record->resCopy.get())));
            PageCopyToFields(QVariant::fromValue(changed), true);
            ObjectList->RefreshRowWithResource(changed, false);
        } else {
            DebugExtensions::Assert(QStringLiteral("Resource does not match displayed resource %1, %2, %3")
                                        .arg(record->resID)
                                        .arg(record->res ? record->res->resID : -1)
                                        .arg(changed ? changed->resID : -1));
        }
    }
    LayoutPanels();
}

void TimersEditorPanel::DoApply(int row)
{
    const QVResourceListRowDataPtr record = ObjectList->rowData(row);
    if (!record)
        return;
    PageCopyFromFields(QVariant::fromValue(record->res));
    const auto timer = std::dynamic_pointer_cast<TimerResource>(record->res);
    if (!timer)
        return;
    const bool pending = mNewResource > 0 && timer->resID == mNewResource;
    const int64_t oldID = timer->resID;
    const QString oldPath = timer->Path();
    // A number that another row holds is asked about, for a new timer too: it would replace that file.
    const bool go = timer->newResID < 0 ||
                    ObjectList->VerifyResourceMove(timer, TimerName(timer->resID), TimerName(timer->newResID), {});
    int64_t target = -1;
    if (go && timer->newResID >= 0 && timer->newResID != timer->resID) {
        target = timer->newResID;
    } else if (timer->newResID >= 0) {
        // Declined: the number goes back, and the other edits are stored under it.
        timer->newResID = -1;
        if (ObjectList->IsSelectedRecord(record))
            PageCopyToFields(QVariant::fromValue(record->res), true);
    }
    if (pending)
        mNewResource = -1;
    StoreTimer(record, timer, pending ? QString() : oldPath, oldID, target);
}

void TimersEditorPanel::StoreTimer(const QVResourceListRowDataPtr &record, const std::shared_ptr<TimerResource> &timer,
                                   const QString &oldPath, int64_t oldID, int64_t target)
{
    // A read asked for before this store answers with the file as it was: what is stored now is newer.
    if (mSelectRecord.lock() == record)
        mSelectObject.reset();
    const bool wasPending = oldPath.isEmpty();
    // The row whose number changed with the timer, when no other row took the timer over.
    QVResourceListRowDataPtr renumberedRow;
    const QVResourceListRowDataPtr stored =
        target >= 0 ? ObjectList->RenumberRecord(record, target, &renumberedRow) : record;
    // The panes now show the timer under its stored path: the old file's deletion must not blank them.
    const bool onDisplay = mTimer == timer;
    if (onDisplay)
        mViewPath = timer->Path();
    ObjectList->selectIDAfterRefresh = timer->resID;
    ObjectList->RemoveNilRows();
    ObjectList->RefreshRowWithResource(timer, false);
    if (onDisplay && ObjectList->selectedRow() < 0)
        ObjectList->SelectRowWithID(timer->resID);
    touched(false);
    ClearTimerPageFocus(this);

    QPointer<TimersEditorPanel> page(this);
    auto *store = new ObjectStore(editorWindow(), TimerName(timer->resID), this);
    store->row(stored);
    // The device reloads its timers once per stored file, even when the page has closed meanwhile.
    store->followUp = [device = QPointer<Brevant>(brevant())] {
        if (device)
            (void)device->SendKelscript(QStringLiteral("LOAD TIMERS"), nullptr, {}, -1);
    };
    // The old file goes only once the new one is there: a failed store loses nothing.
    const bool renumbered = target >= 0 && !wasPending;
    store->stored = [page, renumbered, oldPath] {
        if (renumbered && page->editorWindow() &&
            page->editorWindow()->RequestDeletePath(oldPath, page, TimersEditorTags::kOldFile))
            return;
        page->ObjectList->RefreshListing(-1);
    };
    store->failed = [page, timer, oldID, target, stored, renumberedRow, wasPending](qint64) {
        // Not stored: the number typed is pending again, and the edits count as unapplied.
        if (target >= 0) {
            timer->resID = oldID;
            timer->newResID = target;
            if (renumberedRow)
                renumberedRow->resID = oldID;
        }
        if (wasPending)
            page->mNewResource = oldID;
        page->ObjectList->RefreshRowWithResource(timer, false);
        if (page->ObjectList->IsSelectedRecord(stored)) {
            page->PageCopyToFields(QVariant::fromValue(std::shared_ptr<Resource>(timer)), true);
            page->touched(false);
            page->touched(true);
        }
    };
    store->StoreResource(timer);
}

void TimersEditorPanel::RevertButton_Action()
{
    const int row = ObjectList->selectedRow();
    if (row == -1)
        return;
    const QVResourceListRowDataPtr record = ObjectList->rowData(row);
    if (mNewResource < 0) {
        // A row never read has nothing to go back to: it keeps what it has.
        if (record->resCopy) {
            record->res = record->resCopy->Clone();
            record->res->newResID = -1;
            PageCopyToFields(QVariant::fromValue(record->res), false);
        }
    } else {
        mNewResource = -1;
        ObjectList->RemoveRow(row);
        PageClearFields();
        UpdateListCaption();
    }
    touched(false);
    ClearTimerPageFocus(this);
    ObjectList->RefreshRow(row, false);
}

void TimersEditorPanel::DoNewTimer()
{
    if (touched())
        DoApply(ObjectList->selectedRow());
    const int64_t number = std::max<int64_t>(1, ObjectList->HighestID({}) + 1);
    auto timer = std::make_shared<TimerResource>();
    timer->valid = true;
    timer->resID = number;
    timer->name = QStringLiteral("Untitled Timer");
    ObjectList->AddResourceWithID(number, timer, {}, 0, QDateTime());
    UpdateListCaption();
    ObjectList->SelectRowWithID(number);
    mNewResource = number;
    touched(false);
    touched(true);
    ObjectList->selectIDAfterRefresh = number;
    PageCopyToFields(QVariant::fromValue(std::shared_ptr<Resource>(timer)), false);
    DeleteButton->setEnabled(true);
    if (panelHeader)
        panelHeader->FocusPanel();
}

void TimersEditorPanel::DeleteSelectedTimer()
{
    const int row = ObjectList->selectedRow();
    if (row < 0)
        return;
    const auto timer = std::dynamic_pointer_cast<TimerResource>(ObjectList->rowData(row)->res);
    if (!timer)
        return;
    if (!(platform::Ui::Current().AsyncModifiers() & Qt::AltModifier)) {
        platform::MessageDialog dialog;
        dialog.icon = platform::MessageDialog::Icon::Stop;
        dialog.actionText = QStringLiteral("Delete");
        dialog.cancelText = QStringLiteral("Cancel");
        dialog.message = QStringLiteral("Do you want to delete the Timer \"%1\"?").arg(timer->name);
        dialog.explanation = QStringLiteral("This operation cannot be undone.");
        if (platform::Ui::Current().ShowMessage(dialog, window()) != platform::MessageAnswer::Action)
            return;
    }
    if (timer->resID == mNewResource) {
        // It was never stored: there is no file to delete.
        const int current = ObjectList->RowWithResource(timer);
        mNewResource = -1;
        if (current >= 0)
            ObjectList->RemoveRow(current);
        PageClearFields();
        UpdateListCaption();
        return;
    }
    if (!editorWindow() || !editorWindow()->RequestDeletePath(timer->Path(), this, TimersEditorTags::kDelete))
        DeferredNotice::Tell(this, QStringLiteral("\"%1\" could not be deleted.").arg(timer->Path()),
                             QStringLiteral("The device did not take the request."));
}

void TimersEditorPanel::FILE_ReceiveACK(const QString &path, qint64 ackType, const QVariant &)
{
    if (ackType == DeviceCodes::Ack::Deleted) {
        if (SameTimerPath(path, mViewPath))
            PageClearFields();
        ObjectList->RefreshListing(-1);
    } else if (ackType == DeviceCodes::Ack::Moved) {
        ObjectList->RefreshListing(-1);
    }
}
