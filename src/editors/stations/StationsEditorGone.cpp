#include <algorithm>

#include "base/Numbers.h"
#include "controls/SuperPushButton.h"
#include "core/Logging.h"
#include "core/StringExtensions.h"
#include "editors/stations/StationsEditorPanel.h"
#include "model/OutputResource.h"
#include "model/PageResource.h"
#include "model/PortResource.h"
#include "model/StationResource.h"
#include "model/TriggerResource.h"
#include "panels/FolderPresence.h"
#include "panels/QVPageMenu.h"
#include "panels/QVResourceListBox.h"
#include "panels/QVStationMenu.h"
#include "platform/Ui.h"
#include "support/DeferredNotice.h"

// A station or a page that another client moved or deleted on the card while the page shows it.

namespace {

bool StationsGoneUnder(const QString &path, const QString &folder)
{
    return !folder.isEmpty() && path.startsWith(folder, Qt::CaseInsensitive);
}

} // namespace

bool StationsEditorPanel::UnderGoneFolder(const QString &path) const
{
    for (const QString &gone : mGoneFolders)
        if (StationsGoneUnder(path, gone))
            return true;
    return false;
}

bool StationsEditorPanel::WaitForFolder(const QString &folder, std::function<void()> then)
{
    if (UnderGoneFolder(folder))
        return true;
    if (mFoldersThere.contains(folder) || !FolderPresence::Lookable(folder))
        return false;
    const bool looking = mFolderLooks.contains(folder);
    mFolderLooks[folder].push_back(std::move(then));
    if (looking)
        return true;
    FolderPresence::Look(
        this, [this]() -> ShowFileRequests * { return showFiles(); }, folder,
        [this, folder](const FolderPresence::Result &result) {
            const std::vector<std::function<void()>> waiting = mFolderLooks.take(folder);
            if (result.found == FolderPresence::Found::Gone) {
                FolderFoundGone(result.gone);
                return;
            }
            // Listed, or not known: what waited goes on as it would have.
            if (result.found == FolderPresence::Found::Unknown)
                qCWarning(lcUi).noquote() << "the look for" << folder << "failed:" << DescribeOutcome(result.outcome);
            mFoldersThere.insert(folder);
            for (const std::function<void()> &next : waiting)
                if (next)
                    next();
        });
    return true;
}

void StationsEditorPanel::HoldBackReads(const QString &folder)
{
    for (int row = 0; row < mNavigationList->ListCount(); ++row) {
        const QVResourceListRowDataPtr record = mNavigationList->rowData(row);
        if (record && record->res && record->dirty && StationsGoneUnder(record->res->Path(), folder)) {
            record->dirty = false;
            mHeldBack.push_back(record);
        }
    }
}

void StationsEditorPanel::ResumeHeldReads()
{
    std::vector<std::weak_ptr<QVResourceListRowData>> held;
    held.swap(mHeldBack);
    for (const std::weak_ptr<QVResourceListRowData> &weak : held) {
        const QVResourceListRowDataPtr record = weak.lock();
        if (record && record->res && !UnderGoneFolder(record->res->Path()) && mNavigationList->RowOfRecord(record) >= 0)
            record->dirty = true;
    }
    CheckForDirtyRows();
}

void StationsEditorPanel::LookForShownFolder()
{
    const auto station = CurrentStation();
    if (!station || station->resID <= 0 || !mGoneShown.isEmpty() || (mNewResource >= 0 && station->resID == mNewResource))
        return;
    // A page chosen is looked for in its station's folder, the station in the stations'.
    const QString folder = CurrentPageID() >= 0 ? PagePath() : StationPath();
    WaitForFolder(folder, [] {});
}

void StationsEditorPanel::LookForFolderOf(const QVResourceListRowDataPtr &record)
{
    if (!record || !record->res)
        return;
    const QString folder = StringExtensions::PathDir(record->res->Path());
    if (WaitForFolder(folder, [this] { ResumeHeldReads(); }))
        HoldBackReads(folder);
}

QString StationsEditorPanel::UnstoredShownRecord() const
{
    if (!touched())
        return {};
    if (mStationPanel)
        return QStringLiteral("The station's settings");
    if (mPagePanel)
        return QStringLiteral("The page's settings");
    if (mLayoutPanel)
        return QStringLiteral("The layout");
    const QVResourceListRowDataPtr shown = CurrentRowData();
    const Resource *res = shown ? shown->res.get() : nullptr;
    if (const auto *trigger = dynamic_cast<const TriggerResource *>(res))
        return (trigger->resType == 0 ? QStringLiteral("Button %1") : QStringLiteral("Contact %1")).arg(res->resID);
    if (dynamic_cast<const OutputResource *>(res))
        return QStringLiteral("Output %1").arg(res->resID);
    if (dynamic_cast<const PortResource *>(res))
        return QStringLiteral("Port %1").arg(res->resID);
    return QStringLiteral("The changes shown");
}

void StationsEditorPanel::FolderFoundGone(const QString &gone)
{
    if (mGoneFolders.contains(gone))
        return;
    mGoneFolders << gone;
    const QStringList parts = StringExtensions::PathStripTrailingSlash(gone).split(u'/', Qt::SkipEmptyParts);
    const int64_t stationNumber = platform::LeadingInteger(parts.value(1));
    const bool page = parts.size() > 2;
    const int64_t pageNumber = page ? platform::LeadingInteger(parts.value(2).mid(1)) : -1;
    // The menus name them as they show them: "1: Lobby".
    const std::shared_ptr<Resource> stationRecord = mStationMenu->GetResourceByID(stationNumber);
    const QString station = stationRecord ? StationMenu_GetRowText(stationRecord) : QString::number(stationNumber);
    QString message;
    if (page) {
        const std::shared_ptr<Resource> pageRecord = mPageMenu->GetResourceByID(pageNumber);
        message = QStringLiteral("The page \"%1\" of the station \"%2\"")
                      .arg(pageRecord ? PageMenu_GetRowText(pageRecord) : QString::number(pageNumber), station);
    } else {
        message = QStringLiteral("The station \"%1\"").arg(station);
    }
    message += QStringLiteral(" is no longer on the card: it was moved or deleted there.");

    const bool shown = StationsGoneUnder(PagePath(), gone) || StationsGoneUnder(StationPath(), gone);
    const QString unstored = shown ? UnstoredShownRecord() : QString();
    if (shown) {
        mGoneShown = gone;
        mNavigationList->FolderHasGone(true);
        mApplyButton->setEnabled(false);
    }
    // Nothing under it is read any more.
    for (int row = 0; row < mNavigationList->ListCount(); ++row)
        if (const QVResourceListRowDataPtr record = mNavigationList->rowData(row);
            record && record->res && UnderGoneFolder(record->res->Path()))
            record->dirty = record->loading = false;
    const QString menu = page ? QStringLiteral("page") : QStringLiteral("station");
    const QString explanation =
        unstored.isEmpty()
            ? QStringLiteral("Nothing more is read or stored there. The %1 menu shows the %1s the card holds now.").arg(menu)
            : QStringLiteral("%1 is not stored: the changes stay on this page until you choose another %2 or leave the "
                             "page, and nothing is stored there.")
                  .arg(unstored, menu);
    if (isVisible())
        DeferredNotice::Tell(this, message, explanation);
    else
        qCInfo(lcUi).noquote() << message << explanation;
    // The menu lists what the card holds: the station or page that went leaves it.
    if (page)
        mPageMenu->RefreshListing(-1);
    else
        mStationMenu->RefreshListing(-1);
    // The reads go on with what is left elsewhere.
    ResumeHeldReads();
}

void StationsEditorPanel::KeepGoneEdit(const QVResourceListRowDataPtr &record)
{
    if (!record || !record->res)
        return;
    record->unstored = true;
    if (std::find(mGoneEdits.begin(), mGoneEdits.end(), record) == mGoneEdits.end())
        mGoneEdits.push_back(record);
}

void StationsEditorPanel::LeaveGoneFolder()
{
    // Another station chosen, or another page of a station still on the card.
    if (mGoneShown.isEmpty() || CurrentStationID() < 0 || UnderGoneFolder(PagePath()) ||
        UnderGoneFolder(StationPath()))
        return;
    mGoneShown.clear();
    // What it held unstored goes with it: the user was told it would.
    mGoneEdits.clear();
    mNavigationList->FolderHasGone(false);
}

bool StationsEditorPanel::UnchooseGoneShown()
{
    if (mGoneShown.isEmpty())
        return false;
    const QStringList parts = StringExtensions::PathStripTrailingSlash(mGoneShown).split(u'/', Qt::SkipEmptyParts);
    if (parts.size() > 2) {
        if (mPageMenu->RowWithID(platform::LeadingInteger(parts.value(2).mid(1))) >= 0)
            return false;
        mPageMenu->ClearSelection();
        return true;
    }
    if (mStationMenu->RowWithID(platform::LeadingInteger(parts.value(1)), QString(), 0) < 0)
        mStationMenu->ClearSelection();
    return false;
}

bool StationsEditorPanel::RefusedForGoneFolder()
{
    if (mGoneShown.isEmpty())
        return false;
    platform::Ui::Current().Beep();
    return true;
}
