// The show rows of a device: the .activeshow check on expansion, the listing of "shows/", sorted
// insertion and the sweep of shows that are gone.
#include <QList>
#include <QPointer>
#include <QStringList>
#include <utility>

#include "app/App.h"
#include "app/EditorWindow.h"
#include "app/QVDeviceListBox.h"
#include "base/Text.h"
#include "core/Logging.h"
#include "core/StringExtensions.h"
#include "device/Brevant.h"
#include "device/DeviceCodes.h"
#include "device/RequestOutcome.h"
#include "device/RequestReply.h"
#include "panels/ListRetry.h"
#include "support/DeferredNotice.h"

namespace {
const QString kShows = QStringLiteral("shows/");
const QString kActiveShow = QStringLiteral(".activeshow");

QString ShowsNotListedText(const Brevant &device)
{
    return QStringLiteral("The shows of \"%1\" could not be listed.").arg(device.Identity().deviceName);
}

QString ActiveShowNotRead(const Brevant &device)
{
    return QStringLiteral("Which show \"%1\" runs could not be read from its card.").arg(device.Identity().deviceName);
}
} // namespace

void QVDeviceListBox::Event_ExpandRow(int row)
{
    SuperListBox::Event_ExpandRow(row);
    const QVDeviceListRowDataPtr data = rowData(row);
    if (!data || !data->brevant)
        return;
    App *app = App::Instance();
    if (app && !app->IsBrevantReachable(data->brevant.get())) {
        SetExpanded(row, false);
        return;
    }
    AskForShows(row);
}

void QVDeviceListBox::AskForShows(int row)
{
    const QVDeviceListRowDataPtr data = rowData(row);
    if (!data || !data->brevant)
        return;
    // The replies carry this expansion, not the row: rows move while they travel.
    const quint64 id = mNextExpansion++;
    mExpansions.insert(id, Expansion{data->brevant.get(), false});
    auto *reply = RequestReply::ForObject(this, QStringLiteral("the check of ") + kShows + kActiveShow);
    reply->objectArrived = [this, id](const QVariant &) { ListShowsOfExpansion(id); };
    reply->failed = [this, id](const RequestOutcome &outcome, const QString &) { ActiveShowFailed(id, outcome); };
    data->brevant->RequestLoadFile(kShows, kActiveShow, reply, QVariant());
}

void QVDeviceListBox::Event_CollapseRow(int row)
{
    // Replies of this row's expansion that are still on their way find nothing to add to.
    if (const QVDeviceListRowDataPtr data = rowData(row); data && data->brevant) {
        // Closed, its shows are not wanted: opened again, they are asked for afresh.
        if (ListRetry *retry = mShowRetries.value(data->brevant.get()))
            retry->Settled();
        if (std::exchange(data->showsNotListed, false))
            RefreshRow(row);
        for (auto it = mExpansions.begin(); it != mExpansions.end();) {
            if (!it->device || it->device == data->brevant.get())
                it = mExpansions.erase(it);
            else
                ++it;
        }
    }
    SuperListBox::Event_CollapseRow(row);
}

void QVDeviceListBox::ListShowsOfExpansion(quint64 id)
{
    const Expansion expansion = mExpansions.take(id);
    if (!expansion.device)
        return;
    const int row = RowForDevice(expansion.device);
    if (row >= 0 && Expanded(row))
        RequestGetShowDirectoryListing(row);
}

void QVDeviceListBox::ShowsListingFailed(Brevant *device, const RequestOutcome &outcome, const QString &path)
{
    // The rows stay as they were. A card without a shows folder yet has nothing to tell.
    if (outcome.refusedWith(DeviceCodes::NotFound))
        qCInfo(lcUi) << "no shows folder to list:" << path;
    else if (device)
        ShowsNotListed(device, outcome);
}

void QVDeviceListBox::ShowsNotListed(Brevant *device, const RequestOutcome &outcome)
{
    const int row = RowForDevice(device);
    const QVDeviceListRowDataPtr data = rowData(row);
    // A row closed meanwhile, or gone, wants its shows no more: opened again, it asks afresh.
    if (!data || !Expanded(row)) {
        qCWarning(lcUi).noquote() << ShowsNotListedText(*device) << DescribeOutcome(outcome) << "(its row is closed)";
        return;
    }
    // Told once; asked again and failing again, it reaches the log only.
    const bool again = data->showsNotListed;
    if (again)
        qCWarning(lcUi).noquote() << ShowsNotListedText(*device) << DescribeOutcome(outcome);
    else
        DeferredNotice::TellFailure(this, ShowsNotListedText(*device), outcome);
    data->showsNotListed = true;
    RefreshRow(row);
    ListRetry *&retry = mShowRetries[device];
    if (!retry) {
        const QPointer<Brevant> watched(device);
        retry = new ListRetry(
            [this, watched] {
                const int at = RowForDevice(watched.data());
                if (watched && at >= 0 && Expanded(at))
                    AskForShows(at);
            },
            this);
        retry->deviceStatus = [watched]() -> DeviceStatus * { return watched.data(); };
        // A device that leaves takes its retry with it.
        connect(device, &QObject::destroyed, retry, [this, device, retry] {
            mShowRetries.remove(device);
            retry->deleteLater();
        });
    }
    retry->Failed(again);
}

void QVDeviceListBox::ShowsListedOf(Brevant *device)
{
    const int row = RowForDevice(device);
    if (const QVDeviceListRowDataPtr data = rowData(row); data && std::exchange(data->showsNotListed, false))
        RefreshRow(row);
    if (ListRetry *retry = mShowRetries.value(device))
        retry->Settled();
    ShowsListingEnded();
}

void QVDeviceListBox::ActiveShowFailed(quint64 id, const RequestOutcome &outcome)
{
    auto it = mExpansions.find(id);
    if (it == mExpansions.end() || !it->device)
        return;
    // Only a device that says the file is not there gets an empty one: a slow reply or an error page
    // says nothing of what the file holds, and writing over it would blank the active show. The shows
    // are listed all the same, since the folder may well read. A write refused in turn ends the
    // expansion: the row stays without shows.
    const bool missing = outcome.refusedWith(DeviceCodes::NotFound);
    if (it->wroteActiveShow) {
        qCWarning(lcUi).noquote() << "the write of" << kShows + kActiveShow << "failed:" << DescribeOutcome(outcome);
        const QPointer<Brevant> device = it->device;
        mExpansions.erase(it);
        ShowsNotListed(device, outcome);
        return;
    }
    if (!missing) {
        qCWarning(lcUi).noquote() << "the read of" << kShows + kActiveShow << "failed:" << DescribeOutcome(outcome);
        // Told once: asked again while the device's shows stay unlisted, it reaches the log only.
        const QVDeviceListRowDataPtr data = rowData(RowForDevice(it->device));
        if (!data || !data->showsNotListed)
            DeferredNotice::TellFailure(this, ActiveShowNotRead(*it->device), outcome);
        ListShowsOfExpansion(id);
        return;
    }
    it->wroteActiveShow = true;
    RequestStoreActiveShow(it->device, QString(), id);
}

void QVDeviceListBox::RequestStoreActiveShow(Brevant *device, const QString &text, quint64 id)
{
    if (!device)
        return;
    auto *reply =
        RequestReply::ForChange(this, QStringLiteral("the store of ") + kShows + kActiveShow, DeviceCodes::Ack::Stored);
    reply->acknowledged = [this, id](const QString &) { ListShowsOfExpansion(id); };
    reply->failed = [this, id](const RequestOutcome &outcome, const QString &) { ActiveShowFailed(id, outcome); };
    device->RequestStoreFile(kShows, kActiveShow, text.toUtf8(), reply);
}

void QVDeviceListBox::RequestGetShowDirectoryListing(int row)
{
    const QVDeviceListRowDataPtr data = rowData(row);
    if (!data || data->isShow || !data->brevant)
        return;
    const QPointer<Brevant> device(data->brevant.get());
    auto *reply = RequestReply::ForListing(this, QStringLiteral("the listing of ") + kShows);
    reply->entryListed = [this, device](const QString &path, const QDateTime &, qint64, bool) {
        ShowListed(device, path);
    };
    reply->listingEnded = [this, device] { ShowsListedOf(device); };
    reply->failed = [this, device](const RequestOutcome &outcome, const QString &path) {
        ShowsListingFailed(device, outcome, path);
    };
    data->brevant->GetDirectoryListingFromPath(QString(), kShows, reply, QVariant());
}

void QVDeviceListBox::ShowsListingEnded()
{
    DeleteMarkedRows();
    emit ToolbarItemsMayNeedUpdating();
}

void QVDeviceListBox::ShowListed(Brevant *device, const QString &path)
{
    if (!path.startsWith(kShows))
        return;
    const QString rest = path.mid(kShows.size());
    if (rest.isEmpty() || rest.startsWith(QLatin1Char('.')))
        return;
    const QString name = StringExtensions::PathStripTrailingSlash(rest);
    const int deviceRow = RowForDevice(device);
    // A row that collapsed or timed out meanwhile shows no shows until it is expanded again.
    if (deviceRow < 0 || !Expanded(deviceRow))
        return;
    const int existing = FindShowForDevice(device, name);
    if (existing >= 0) {
        rowData(existing)->markedForDelete = false;
        return;
    }
    const int at = FindSortRowForNewShow(deviceRow, name);
    if (at < 0)
        return;
    InsertRow(at, QString(), 1);
    SetCell(at, 1, name);
    const QVDeviceListRowDataPtr data = rowData(at);
    data->isShow = true;
    data->showPath = path;
}

// Show rows lie directly under their device row (indent 1) and stay in name order, so both lookups
// search that run by halves: a listing of many shows stays quick.
int QVDeviceListBox::ShowRunEnd(int deviceRow) const
{
    int end = deviceRow + 1;
    while (end < ListCount() && RowIndent(end) > 0)
        ++end;
    return end;
}

int QVDeviceListBox::FindShowForDevice(Brevant *device, const QString &name)
{
    const int deviceRow = RowForDevice(device);
    if (deviceRow < 0)
        return -1;
    int low = deviceRow + 1;
    int high = ShowRunEnd(deviceRow);
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (platform::CompareText(Cell(middle, 1), name) < 0)
            low = middle + 1;
        else
            high = middle;
    }
    if (low < ListCount() && RowIndent(low) > 0 && platform::SameText(Cell(low, 1), name) && rowData(low)->isShow)
        return low;
    return -1;
}

int QVDeviceListBox::FindSortRowForNewShow(int deviceRow, const QString &name)
{
    const QVDeviceListRowDataPtr device = rowData(deviceRow);
    if (!device || !device->brevant)
        return -1;
    int low = deviceRow + 1;
    int high = ShowRunEnd(deviceRow);
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (platform::CompareText(Cell(middle, 1), name) <= 0)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

void QVDeviceListBox::UpdateShowListForBrevant(Brevant *device)
{
    const int row = RowForDevice(device);
    if (row < 0)
        return;
    MarkRowsForDelete(device);
    RequestGetShowDirectoryListing(row);
}

void QVDeviceListBox::ShowsListed(Brevant *device, const QStringList &paths)
{
    if (RowForDevice(device) < 0)
        return;
    MarkRowsForDelete(device);
    for (const QString &path : paths)
        ShowListed(device, path);
    ShowsListedOf(device);
}

void QVDeviceListBox::MarkRowsForDelete(Brevant *device)
{
    const int deviceRow = RowForDevice(device);
    if (deviceRow < 0)
        return;
    const int end = ShowRunEnd(deviceRow);
    for (int row = deviceRow + 1; row < end; ++row)
        rowData(row)->markedForDelete = true;
}

void QVDeviceListBox::DeleteMarkedRows()
{
    // The shows a device no longer lists: a window open on one asks whether its folder has gone.
    QList<std::pair<QPointer<Brevant>, QString>> dropped;
    {
        RowBatch batch(*this);
        for (int row = ListCount() - 1; row >= 0; --row) {
            const QVDeviceListRowDataPtr data = rowData(row);
            if (!data || !data->markedForDelete)
                continue;
            if (data->isShow)
                dropped.append({FindParentBrevantForRow(row), data->showPath});
            RemoveRow(row);
        }
    }
    App *app = App::Instance();
    for (const auto &[device, showPath] : dropped) {
        if (EditorWindow *window = app && device ? app->EditorWindowForShow(device, showPath, QString()) : nullptr)
            window->CheckShowFolder();
    }
}
