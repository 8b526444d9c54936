#include <QPointer>

#include "device/RequestOutcome.h"
#include "editors/stations/StationNavigation.h"
#include "editors/stations/StationsEditorPanel.h"
#include "editors/stations/writes/StationRecord.h"
#include "editors/stations/writes/StationWrites.h"
#include "model/Resource.h"
#include "model/StationResource.h"
#include "panels/ObjectStore.h"
#include "panels/OverwriteQuestion.h"
#include "panels/QVResourceListBox.h"
#include "panels/RecordRowStates.h"
#include "platform/Ui.h"

// Pasting copied buttons, contacts, outputs and ports into the chosen station. Each record is stored
// at once; the station's counts decide what it can hold.

namespace {

struct StationsPasteKind {
    QString word;   // "Button", "Contact", "Output", "Port"
    int64_t capacity = 0;
    bool variable = false; // numbered freely: never refused, and "Paste as New" offered on a clash
};

// The one answer to a copy the station has no place for.
void StationsPasteRefused(QWidget *parent, const QString &message, const QString &explanation)
{
    platform::MessageDialog dialog;
    dialog.icon = platform::MessageDialog::Icon::Caution;
    dialog.message = message;
    dialog.explanation = explanation;
    dialog.actionText = QStringLiteral("Cancel");
    platform::Ui::Current().ShowMessage(dialog, parent);
}

} // namespace

bool StationsEditorPanel::NavigationList_PasteResource(const std::shared_ptr<Resource> &res)
{
    const auto station = CurrentStation();
    // Without a chosen station there is nowhere to paste, and no capacity to check.
    if (!res || !station) {
        platform::Ui::Current().Beep();
        return true;
    }
    const QString category = QString::number(CurrentStationID());
    int existing = mNavigationList->RowWithResourceItem(res, category);
    // A place the page read as having no file holds nothing to replace: the copy goes there as a new
    // file, looked for first.
    const QVResourceListRowDataPtr place = existing >= 0 ? mNavigationList->rowData(existing) : nullptr;
    const bool emptyPlace = place && place->withoutFile && !place->resCopy && !place->newRecord;
    if (emptyPlace)
        existing = -1;

    StationsPasteKind kind;
    const StationRecord::Kind pasted = StationKindOf(*res);
    switch (pasted) {
    case StationRecord::Kind::Button: kind = {{}, station->buttons(), IsVariableButtonStation()}; break;
    case StationRecord::Kind::Contact: kind = {{}, station->contacts(), false}; break;
    case StationRecord::Kind::Output: kind = {{}, station->outputs(), false}; break;
    case StationRecord::Kind::Port: kind = {{}, station->ports(), false}; break;
    default: platform::Ui::Current().Beep(); return true;
    }
    kind.word = StationKindWord(pasted);
    const QString lower = kind.word.toLower();

    if (!kind.variable && kind.capacity < res->resID) {
        const QString explanation =
            kind.capacity >= 1
                ? QStringLiteral("This station only has %1 %2%3.")
                      .arg(kind.capacity)
                      .arg(lower, kind.capacity == 1 ? QString() : QStringLiteral("s"))
                : QStringLiteral("This station does not have any %1s.").arg(lower);
        StationsPasteRefused(window(), kind.word + u' ' + res->IDString() + QStringLiteral(" cannot be pasted."),
                             explanation);
        return true;
    }

    // Only a number the list shows, and the user agreed to, has its file replaced.
    const OverwriteQuestion::Answer answer =
        OverwriteQuestion::Paste(kind.word, res->IDString(), kind.variable).Ask(existing >= 0, window());
    if (answer == OverwriteQuestion::Answer::Declined)
        return true;
    if (answer == OverwriteQuestion::Answer::AsNew)
        res->resID = mNavigationList->HighestID(QString()) + 1;
    const bool replaces = answer == OverwriteQuestion::Answer::Replace;

    res->newResID = -1;
    // What Revert goes back to is what the device held before, until it has taken the copy.
    const int before = mNavigationList->RowWithResourceItem(res, category);
    const std::shared_ptr<Resource> heldBefore = before >= 0 ? mNavigationList->rowData(before)->resCopy : nullptr;
    AddResourceItem(res, category);
    const int row = mNavigationList->RowWithResourceItem(res, category);
    if (row < 0) {
        // The list is not the chosen station's: nothing is stored where the user cannot see it.
        platform::Ui::Current().Beep();
        return true;
    }
    const QVResourceListRowDataPtr record = mNavigationList->rowData(row);
    record->resCopy = heldBefore;
    auto *request = new ObjectStore(showFiles(), StationNavigation::TitleInItsFolder(*res, *mStationMenu), this);
    request->row(record);
    // The saved copy keeps the record's kind: a contact's copy must compare equal to the contact.
    const std::shared_ptr<Resource> saved = RecordRowStates::SavedCopy(res);
    request->stored = [record, saved] {
        record->resCopy = saved;
        record->withoutFile = false;
    };
    // Not stored, the copy stays in its row as an edit to apply, as a list page keeps a refused paste.
    // A file the list did not show kept it out: a place's file is read into the place under the copy,
    // and a listed button's listing shows it in a row of its own.
    request->failed = [self = QPointer<StationsEditorPanel>(this), record, emptyPlace](const RequestOutcome &outcome) {
        if (!self)
            return;
        if (ObjectStore::FoundFileThere(outcome)) {
            if (emptyPlace)
                self->mWrites->ReadIntoPlace(record);
            else
                self->BuildNavigationListCallback();
        }
        if (self->mLastRowData == record && self->mNavigationList->RowOfRecord(record) < 0) {
            self->PageClearFields();
            self->mLastRowData.reset();
        } else if (self->CurrentRowData() == record && RecordRowStates::EditToApply(*record)) {
            self->touched(false);
            self->touched(true);
        }
    };
    if (replaces) {
        request->StoreResource(res);
    } else {
        record->newRecord = !emptyPlace;
        request->StoreNewResource(res);
    }
    mNavigationList->RefreshRowWithResource(res, false);
    mNavigationList->setSelectedRow(mNavigationList->RowWithResourceItem(res, category));
    PageCopyToFields(QVariant::fromValue(res), false);
    mLastRowData = CurrentRowData();
    EnableResourceButtons();
    return true;
}
