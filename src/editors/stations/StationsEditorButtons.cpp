#include "controls/SuperSpriteButton.h"
#include "core/Logging.h"
#include "editors/stations/StationNavigation.h"
#include "editors/stations/StationsEditorPanel.h"
#include "editors/stations/layout/LayoutEditorPanel.h"
#include "editors/stations/writes/StationWrites.h"
#include "model/StationResource.h"
#include "model/TriggerResource.h"
#include "panels/ObjectStore.h"
#include "panels/QVResourceListBox.h"
#include "panels/RecordRowStates.h"
#include "platform/Ui.h"

// The buttons of a station whose buttons are its button files: added and deleted from the list, each
// through the writes, and brought into view by number.

namespace {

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

void StationsEditorPanel::DoResourceAdd()
{
    // Nothing is added to a station or page that has gone.
    if (!IsVariableButtonStation() || IsGone(PagePath())) {
        platform::Ui::Current().Beep();
        return;
    }
    const int header = mNavigationList->FindRowByNameStartsWith(QStringLiteral("-Buttons"));
    if (const QString refusal = ButtonAddRefusal(); header < 0 || !refusal.isEmpty()) {
        mWrites->TellButtonNotAdded(refusal.isEmpty() ? QStringLiteral("Its buttons are still being listed.") : refusal,
                                    CurrentStationID());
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
    auto button = StationWrites::BlankButton(number, PagePath());
    StationNavigation::InsertRow(*mNavigationList, at, button, category);
    mHighestButtonID = std::max(mHighestButtonID, number);
    if (mLayoutPanel)
        mLayoutPanel->nextButtonID(mHighestButtonID + 1);
    // Chosen once stored.
    mWrites->QueueNewButton(button, WritesShown(), false, true);
    mWrites->QueueReload();
    mWrites->ProcessFileQueue();
}

void StationsEditorPanel::DoResourceDelete(bool ask)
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
    // Asked first, as a station or a page is; Alt deletes at once, as there.
    if (ask && !(platform::Ui::Current().AsyncModifiers() & Qt::AltModifier)) {
        platform::MessageDialog dialog;
        dialog.icon = platform::MessageDialog::Icon::Stop;
        dialog.message = QStringLiteral("Do you want to delete %1?")
                             .arg(StationNavigation::TitleInItsFolder(*button, *mStationMenu));
        dialog.explanation = QStringLiteral("This operation cannot be undone.");
        dialog.actionText = QStringLiteral("Delete");
        dialog.cancelText = QStringLiteral("Cancel");
        if (platform::Ui::Current().ShowMessage(dialog, window()) != platform::MessageAnswer::Action)
            return;
    }
    mNavigationList->RemoveRow(row);
    PageClearFields();
    mLastRowData.reset();
    mWrites->DeleteButton(button, WritesShown());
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
