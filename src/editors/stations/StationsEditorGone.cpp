#include <algorithm>
#include <utility>

#include "base/Numbers.h"
#include "base/Text.h"
#include "controls/SuperPushButton.h"
#include "core/Logging.h"
#include "core/StringExtensions.h"
#include "device/DeviceStatus.h"
#include "editors/stations/StationsEditorPanel.h"
#include "editors/stations/writes/StationRecord.h"
#include "editors/stations/writes/StationWrites.h"
#include "model/PageResource.h"
#include "model/Resource.h"
#include "model/StationResource.h"
#include "panels/GoneFolders.h"
#include "panels/QVPageMenu.h"
#include "panels/QVResourceListBox.h"
#include "panels/QVStationMenu.h"
#include "panels/RecordTitle.h"

// A station or a page that another client moved or deleted on the card while the page shows it, as
// the window's record of what has gone finds it, and found back.

namespace {

// "stations/3/p1/": the station's number, and the page's (-1 for a station's own folder).
std::pair<int64_t, int64_t> StationsGoneNumbers(const QString &folder)
{
    const QStringList parts = StringExtensions::PathStripTrailingSlash(folder).split(u'/', Qt::SkipEmptyParts);
    return {platform::LeadingInteger(parts.value(1)), parts.size() > 2 ? platform::LeadingInteger(parts.value(2).mid(1)) : -1};
}

} // namespace

bool StationsEditorPanel::IsGone(const QString &path) const
{
    const GoneFolders *record = GoneFolders::Of(showFiles());
    return record && !path.isEmpty() && record->IsGone(path);
}

QStringList StationsEditorPanel::UnstoredUnder(const QString &gone) const
{
    QStringList names;
    const auto add = [&names](const QString &name) {
        if (!name.isEmpty() && !names.contains(name))
            names << name;
    };
    const auto rowName = [](const QVResourceListRowDataPtr &record) {
        const Resource *res = record ? record->res.get() : nullptr;
        const StationRecord::Kind kind = res ? StationKindOf(*res) : StationRecord::Kind::None;
        return kind == StationRecord::Kind::None ? QString() : RecordTitle(StationKindWord(kind), QString::number(res->resID));
    };
    if (touched() && GoneFolders::Holds(gone, mShownFolder)) {
        if (mStationPanel)
            add(QStringLiteral("The station's settings"));
        else if (mPagePanel)
            add(QStringLiteral("The page's settings"));
        else if (mLayoutPanel)
            add(QStringLiteral("The layout"));
        else if (const QString name = rowName(CurrentRowData()); !name.isEmpty())
            add(name);
        else
            add(QStringLiteral("The changes shown"));
    }
    // A row left with its edit is as unstored as the one shown: its store found the folder gone, or
    // is on its way there (another read may have found it first).
    for (int row = 0; row < mNavigationList->ListCount(); ++row)
        if (const QVResourceListRowDataPtr record = mNavigationList->rowData(row);
            record && record->res && (record->unstored || mWrites->Applying(record)) &&
            GoneFolders::Holds(gone, record->res->Path()))
            add(rowName(record));
    return names;
}

void StationsEditorPanel::FolderFoundGone(const QString &gone)
{
    // Only a station's or a page's folder is this page's to tell.
    if (!GoneFolders::Holds(mStationMenu->path, gone))
        return;
    const auto [stationNumber, pageNumber] = StationsGoneNumbers(gone);
    const bool page = pageNumber >= 0;
    // The menus name them as they show them: "1: Lobby".
    const std::shared_ptr<Resource> stationRecord = mStationMenu->GetResourceByID(stationNumber);
    const QString station = stationRecord ? StationMenuText(stationRecord.get()) : QString::number(stationNumber);
    QString what = QStringLiteral("The station \"%1\"").arg(station);
    if (page) {
        const std::shared_ptr<Resource> pageRecord = mPageMenu->GetResourceByID(pageNumber);
        what = QStringLiteral("The page \"%1\" of the station \"%2\"")
                   .arg(pageRecord ? PageMenuText(pageRecord.get()) : QString::number(pageNumber), station);
    }
    const bool shown = GoneFolders::Holds(gone, mShownFolder);
    const QStringList unstored = UnstoredUnder(gone);
    if (shown)
        mApplyButton->setEnabled(false);
    // Nothing under it is read any more: its rows wait as they were.
    for (int row = 0; row < mNavigationList->ListCount(); ++row)
        if (const QVResourceListRowDataPtr record = mNavigationList->rowData(row);
            record && record->res && GoneFolders::Holds(gone, record->res->Path()) && (record->dirty || record->loading)) {
            record->dirty = record->loading = false;
            mNavigationList->InvalidateCell(row, -1);
        }
    const QString menu = page ? QStringLiteral("page") : QStringLiteral("station");
    const DeviceStatus *device = deviceStatus();
    GoneFolders::Tell(this, {.what = what,
                             .offline = device && device->IsOffline(),
                             .unstored = unstored,
                             .shows = QStringLiteral("The %1 menu shows the %1s").arg(menu),
                             .until = QStringLiteral("choose another %1 or leave the page").arg(menu)});
    // The shown one's settings stay shown as its rows do: its menu row is kept for them.
    if (shown && page)
        mGonePageRow = mPageMenu->rowData(mPageMenu->RowWithID(pageNumber));
    else if (shown)
        mGoneStationRow = mStationMenu->rowData(mStationMenu->RowWithID(stationNumber, QString(), 0));
    // The look listed the menu that held it; one not listed so leaves it all the same.
    if (page && GoneFolders::Holds(mPageMenu->path, gone))
        mPageMenu->DeleteRow(mPageMenu->RowWithID(pageNumber));
    else if (!page)
        mStationMenu->DeleteRow(mStationMenu->RowWithID(stationNumber, QString(), 0));
    UnchooseGoneShown();
    if (!mCheckingRows)
        CheckForDirtyRows();
}

void StationsEditorPanel::FolderFoundBack(const QString &folder)
{
    if (!GoneFolders::Holds(mStationMenu->path, folder) || !GoneFolders::Holds(folder, mShownFolder))
        return;
    qCInfo(lcUi).noquote() << "the station or page shown," << mShownFolder << "is on the card again";
    // The menus choose it again, and its rows are read as the card holds them now.
    const auto [stationNumber, pageNumber] = StationsGoneNumbers(mShownFolder);
    if (CurrentStationID() < 0 && mStationMenu->RowWithID(stationNumber, QString(), 0) >= 0)
        mStationMenu->itemIndex(stationNumber);
    if (pageNumber >= 0 && CurrentPageID() < 0 && mPageMenu->RowWithID(pageNumber) >= 0)
        mPageMenu->itemIndex(pageNumber);
    // A station back lists its pages again.
    if (const auto station = CurrentStation(); station && station->hasPages() && StationsGoneNumbers(folder).second < 0)
        mPageMenu->RefreshListing(-1);
    for (int row = 0; row < mNavigationList->ListCount(); ++row)
        if (const QVResourceListRowDataPtr record = mNavigationList->rowData(row);
            record && record->res && !record->unstored && GoneFolders::Holds(folder, record->res->Path()))
            record->dirty = true;
    Event_TouchedChanged(touched());
    // A station listed afresh is built once its record has been read, with its counts.
    if (const auto station = CurrentStation(); station && station->valid)
        BuildNavigationListCallback();
    else if (!mCheckingRows)
        CheckForDirtyRows();
}

void StationsEditorPanel::ShowFolder(const QString &folder)
{
    if (folder.isEmpty() || folder.startsWith(u'p'))
        return;
    // What a station or page that has gone held unstored goes with it once another is shown: the
    // user was told it would.
    if (!IsGone(folder)) {
        mGoneEdits.clear();
        mGoneStationRow.reset();
        mGonePageRow.reset();
    }
    mShownFolder = folder;
}

QVResourceListRowDataPtr StationsEditorPanel::SettingsRow(bool page) const
{
    if (QVResourceListRowDataPtr chosen = page ? mPageMenu->SelectedRowData() : mStationMenu->SelectedRowData())
        return chosen;
    const QVResourceListRowDataPtr &kept = page ? mGonePageRow : mGoneStationRow;
    return kept && kept->res && IsGone(kept->res->Path()) ? kept : nullptr;
}

bool StationsEditorPanel::UnchooseGoneShown()
{
    const GoneFolders *record = GoneFolders::Of(showFiles());
    const QString gone = record ? record->GoneUnder(mShownFolder) : QString();
    if (gone.isEmpty())
        return false;
    // The outermost folder that went: a station's takes its pages with it.
    const auto [stationNumber, pageNumber] = StationsGoneNumbers(gone);
    if (pageNumber >= 0) {
        if (mPageMenu->RowWithID(pageNumber) >= 0)
            return false;
        mPageMenu->ClearSelection();
        return true;
    }
    if (mStationMenu->RowWithID(stationNumber, QString(), 0) < 0)
        mStationMenu->ClearSelection();
    return false;
}
