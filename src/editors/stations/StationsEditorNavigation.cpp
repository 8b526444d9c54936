#include "core/Logging.h"
#include "editors/stations/StationNavigation.h"
#include "editors/stations/StationsEditorPanel.h"
#include "editors/stations/layout/LayoutEditorPanel.h"
#include "model/OutputResource.h"
#include "model/PageResource.h"
#include "model/PortResource.h"
#include "model/StationResource.h"
#include "model/TriggerResource.h"
#include "panels/ObjectStore.h"
#include "panels/QVPageMenu.h"
#include "panels/QVResourceListBox.h"
#include "panels/QVStationMenu.h"
#include "panels/RecordRowStates.h"
#include "panels/ResourceBundle.h"
#include "platform/MenuModel.h"
#include "platform/Ui.h"

// The navigation list: its rows' texts and icons, what choosing a row shows, and the Edit menu while
// it has the focus.

QString StationsEditorPanel::NavigationList_GetCellText(const std::shared_ptr<Resource> &res)
{
    return StationNavigation::CellText(*mNavigationList, res,
                                       [this](const std::shared_ptr<Resource> &record) { return IsUnsaved(record); });
}

void StationsEditorPanel::NavigationList_CellIconPaint(platform::Graphics &g, int row, int column, int &x)
{
    StationNavigation::PaintIcon(*mNavigationList, NavigationSections(), g, row, column, x);
}

bool StationsEditorPanel::NavigationList_CellTextPaint(platform::Graphics &g, int row, int column, int x, int y)
{
    return StationNavigation::PaintText(*mNavigationList, g, row, column, x, y);
}

void StationsEditorPanel::NavigationList_UserChanged()
{
    // What a station or page that has gone held is stored nowhere: it stays, an edit not stored.
    if (touched() && mLastRowData && mLastRowData->res && IsGone(mLastRowData->res->Path())) {
        // Kept in its row, an edit not stored, which the closing asks about, until another station or
        // page is shown; no longer the pane's: what is chosen now shows its own.
        mLastRowData->unstored = true;
        if (std::find(mGoneEdits.begin(), mGoneEdits.end(), mLastRowData) == mGoneEdits.end())
            mGoneEdits.push_back(mLastRowData);
        touched(false);
    } else if (touched()) {
        if (mLayoutPanel) {
            // The layout is saved first; the chosen row opens once that is done.
            mLayoutPanel->DoApply();
            mReselectRowAfterLayoutSave = true;
            mMenuAfterLayoutSave = nullptr;
            return;
        }
        // What the device refused and the user was told of goes again only when changed or applied.
        if (!ObjectStore::RefusedAsIs(mLastRowData))
            DoApply(mLastRowData, false);
    }
    int section = -1;
    int item = -1;
    mNavigationList->GetSectionedSelection(section, item);
    if (section == -1 || item == -1) {
        PageClearFields();
        mLastRowData.reset();
        EnableResourceButtons();
        return;
    }
    if (section != 0) {
        const QVResourceListRowDataPtr record = mNavigationList->rowData(mNavigationList->selectedRow());
        if (!record || !record->res || record->loading)
            PageClearFields();
        else
            PageCopyToFields(QVariant::fromValue(record->res), false);
        // A record the device has not taken keeps its edits: an edit to apply, never read over.
        if (!ShowEditToApply(record) && record && record->res && !record->unstored) {
            // A place without a file is read too: another client may have given it one.
            if (!record->resCopy && !record->res->valid)
                record->dirty = true;
            ReadShownRecordAgain(record);
        }
    } else {
        const QString text = mNavigationList->Cell(mNavigationList->selectedRow(), 0);
        // A station or page the device has not taken, its edits refused or declined, shows them as
        // edits to apply, as a button does.
        if (const bool page = text == QLatin1String("Page Settings"); page || text == QLatin1String("Station Settings")) {
            // Another row's form never stays under this one, even with nothing to show.
            const QVResourceListRowDataPtr record = SettingsRow(page);
            if (record && record->res)
                PageCopyToFields(QVariant::fromValue(record->res), false);
            else
                PageClearFields();
            ShowEditToApply(record);
            ReadShownRecordAgain(record);
        } else if (text == QLatin1String("Layout")) {
            PageCopyToFields(QStringLiteral("Layout"), false);
        }
    }
    mLastRowData = CurrentRowData();
    EnableResourceButtons();
}

bool StationsEditorPanel::ShowEditToApply(const QVResourceListRowDataPtr &record)
{
    touched(false);
    const bool edit = record && RecordRowStates::EditToApply(*record);
    if (edit)
        touched(true);
    return edit;
}

bool StationsEditorPanel::NavigationList_EnableMenuItems()
{
    int section = -1;
    int item = -1;
    mNavigationList->GetSectionedSelection(section, item);
    bool cut = false;
    bool copy = false;
    if (section > 0 && item >= 0) {
        copy = true;
        const QVResourceListRowDataPtr record = mNavigationList->rowData(mNavigationList->selectedRow());
        const bool button = record && std::dynamic_pointer_cast<TriggerResource>(record->res) && record->res->resType == 0;
        cut = button && IsVariableButtonStation();
    }
    platform::MenuModel &menu = platform::MenuModel::Shared();
    menu.SetEnabled(QStringLiteral("EditCut"), cut);
    menu.SetEnabled(QStringLiteral("EditCopy"), copy);
    return true;
}

bool StationsEditorPanel::NavigationList_HandleEditCut()
{
    // A cut button's row goes with its file here: the list's own cut would list the stations folder.
    const QVResourceListRowDataPtr record = mNavigationList->rowData(mNavigationList->selectedRow());
    if (!record || !record->res || record->loading || !IsVariableButtonStation() ||
        !std::dynamic_pointer_cast<TriggerResource>(record->res) || record->res->resType != 0) {
        platform::Ui::Current().Beep();
        return true;
    }
    ResourceBundle bundle;
    bundle.AddResource(record->res, record->resID, record->res->resType);
    bundle.CopyToClipboard();
    DoResourceDelete(false);
    return true;
}
