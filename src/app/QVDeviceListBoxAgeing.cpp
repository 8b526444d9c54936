// Row ageing by the navigator's tick, the HTTP ping of remote devices, the preference that
// remembers them, and the removal of rows by the user.
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <utility>

#include "app/EditorWindow.h"
#include "app/QVDeviceListBox.h"
#include "base/Text.h"
#include "core/BrevantDeviceExtensions.h"
#include "core/Logging.h"
#include "core/PreferencesModule.h"
#include "device/Brevant.h"

namespace {
using PreferencesModule::IsRemoteDeviceEntry;
using PreferencesModule::kRemoteDevices;

// Does nothing when no editor window is found for the device.
void TellEditorWindow(Brevant *device, bool online)
{
    if (auto *window = EditorWindow::RunningShowWindowOf(device))
        window->HandleOnlineStatus(online);
}
} // namespace

// One tick of ageing. A local row counts down from 3 and is timed out once, on the tick that
// reaches 0. A remote row runs a repeating cycle: starting from 5, the first tick gives 4 and
// sends the ping, and if no reply resets the count, the fifth gives 0, marks the row silent and
// starts again at 5, so silent devices keep being asked.
void QVDeviceListBox::HandleTimerTick()
{
    // Old pings are aged before new ones are sent, so a ping does not lose a tick on the one that
    // sends it. Sent with 4 ticks left, it is dropped four ticks later, the same tick on which its
    // row times out.
    AgePings();
    // ListCount is read again on each pass because a timeout can collapse a folder and so shorten
    // the list.
    for (int row = 0; row < ListCount(); ++row) {
        const QVDeviceListRowDataPtr data = rowData(row);
        if (data->isShow || !data->brevant)
            continue;
        if (data->isRemote) {
            --data->remotePingTimeout;
            if (data->remotePingTimeout == kPingAtTick) {
                SendRemotePing(data->brevant->Identity().ipAddress);
            } else if (data->remotePingTimeout <= 0) {
                // Clearing unknown changes the name cell from asking to not answering, and zero
                // ticks turn the status code to 1.
                data->stateUnknown = false;
                data->refreshTimeout = 0;
                data->remotePingTimeout = kRemotePingTicks;
                HandleRowTimeout(row);
                RefreshRow(row);
            }
            continue;
        }
        if (data->refreshTimeout > 0) {
            --data->refreshTimeout;
            if (data->refreshTimeout == 0) {
                data->stateUnknown = false;
                HandleRowTimeout(row);
                RefreshRow(row);
            }
        }
    }
}

// Swaps a row between folder and plain by removing it and inserting the other kind at the same
// place. The record is held here meanwhile, so it and its device survive the removal. The new row
// has blank cells until RefreshRow is called.
void QVDeviceListBox::MakeRowKind(int row, bool folder, bool keepSelection)
{
    const QVDeviceListRowDataPtr data = rowData(row);
    // Has to be read before RemoveRow, which takes the selected row away.
    const bool wasSelected = keepSelection && Selected(row);
    RemoveRow(row);
    if (folder)
        InsertFolder(row, QString(), 0);
    else
        InsertRow(row, QString(), 0);
    data->isHierarchical = folder;
    rowData(row, data);
    if (wasSelected)
        SetSelected(row, true);
}

void QVDeviceListBox::HandleRowTimeout(int row)
{
    const QVDeviceListRowDataPtr data = rowData(row);
    if (!data)
        return;
    // Remembered before the row is collapsed below, and only for a folder: a silent remote row
    // times out again every 5 ticks as a plain row, and storing its state then would overwrite the
    // remembered true with false.
    if (data->isHierarchical)
        data->openWhenBack = Expanded(row);
    if (Expanded(row))
        SetExpanded(row, false);
    if (data->isHierarchical)
        MakeRowKind(row, false, true);
    if (data->brevant)
        TellEditorWindow(data->brevant.get(), false);
}

// Undoes what HandleRowTimeout did to the row. A row that is still a folder never lost its shows
// and is left alone.
void QVDeviceListBox::AnswersAgain(int row, bool keepSelection)
{
    const QVDeviceListRowDataPtr data = rowData(row);
    if (!data || data->isHierarchical)
        return;
    MakeRowKind(row, true, keepSelection);
    // Its shows are asked for afresh, as when the user opens it.
    if (std::exchange(data->openWhenBack, false))
        SetExpanded(row, true);
}

void QVDeviceListBox::SendRemotePing(const QString &address)
{
    // Asked whatever the start-up internet check found: a device added by address is most often on
    // a show network that has no way to the internet.
    const QString url = address + QStringLiteral("/get.cgi?req=ping");
    QNetworkReply *reply = mNetwork->get(QNetworkRequest(QUrl(QStringLiteral("http://") + url)));
    mPings.append(Ping{reply, address, kPingLifetimeTicks});
    connect(reply, &QNetworkReply::finished, this, [this, reply, url] {
        // A ping that was given up has already been taken from the list, and then nothing matches
        // here.
        for (qsizetype i = 0; i < mPings.size(); ++i) {
            if (mPings[i].reply == reply)
                mPings.removeAt(i--);
        }
        // The reply is still emitting its signal, so it may only be deleted later.
        reply->deleteLater();
        if (reply->error() == QNetworkReply::OperationCanceledError)
            return; // given up: too old, or its row is gone
        // Without an HTTP response the attribute is missing and toInt gives 0. A refused
        // connection therefore counts as an error, while a 404 has a status and its content is
        // read.
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // A device's reply is read whatever its status; only a transport failure is an error.
        if (reply->error() != QNetworkReply::NoError && status == 0)
            HandlePingReplyError(int(reply->error()));
        else
            HandlePingReplyReceived(url, status, reply->readAll());
    });
}

void QVDeviceListBox::AgePings()
{
    for (qsizetype i = mPings.size() - 1; i >= 0; --i) {
        if (--mPings[i].ticksLeft > 0)
            continue;
        // Taken out of the list before abort, which emits finished at once and runs the handler of
        // SendRemotePing; that handler searches the same list. Going backwards keeps the remaining
        // indexes valid.
        const QPointer<QNetworkReply> reply = mPings.takeAt(i).reply;
        if (reply)
            reply->abort();
    }
}

// Has to be called after the row is removed, as HandleRemoveRow does; otherwise that row would
// itself count as still wanting the answer.
void QVDeviceListBox::EndPings(const QString &address)
{
    // Another row of the same address still wants the answer.
    for (int row = 0; row < ListCount(); ++row) {
        const QVDeviceListRowDataPtr data = rowData(row);
        if (data->isRemote && data->brevant && platform::SameText(data->brevant->Identity().ipAddress, address))
            return;
    }
    for (qsizetype i = mPings.size() - 1; i >= 0; --i) {
        if (!platform::SameText(mPings[i].address, address))
            continue;
        const QPointer<QNetworkReply> reply = mPings.takeAt(i).reply;
        if (reply)
            reply->abort();
    }
}

void QVDeviceListBox::HandlePingReplyReceived(const QString &url, int, const QByteArray &content)
{
    QStringList fields = QString::fromUtf8(content).split(QLatin1Char('|'));
    // A valid reply has at least 12 fields split by "|", the first being the #PING marker; with
    // the marker removed, at least 11 go to the device. Anything else is dropped and the row keeps
    // counting down.
    if (fields.size() < kPingReplyFields || !platform::SameText(fields.first(), QStringLiteral("#PING")))
        return;
    fields.removeFirst();
    const qsizetype slash = url.indexOf(QLatin1Char('/'));
    if (slash < 0)
        return;
    const QString address = url.left(slash);
    // The row is looked up afresh by address, since it may have moved or gone while the ping was
    // under way. Only the first match is updated.
    int row = -1;
    for (int r = 0; r < ListCount(); ++r) {
        const QVDeviceListRowDataPtr data = rowData(r);
        if (data->isRemote && data->brevant && platform::SameText(data->brevant->Identity().ipAddress, address)) {
            row = r;
            break;
        }
    }
    if (row < 0)
        return;
    QVDeviceListRowDataPtr data = rowData(row);
    Brevant *device = data->brevant.get();
    // Applied before the model, name and show path are read below.
    device->UpdateFromPingResponse(fields, 0);
    data->stateUnknown = false;
    // True when a silent device returns, but also when a device added as a plain row turns out to
    // have a model that holds shows.
    if (!data->isHierarchical && BrevantDeviceExtensions::IsBrevant2(device->Identity().model)) {
        AnswersAgain(row, false);
        TellEditorWindow(device, true);
    }
    // The timer does not count this value down for remote rows, so the status stays at 2 until a
    // whole ping cycle passes unanswered.
    data->refreshTimeout = kRefreshTicks;
    data->remotePingTimeout = kRemotePingTicks;
    RefreshRow(row);
    UpdateRemoteDevicePreferences(device);
    // On a device row showPath holds the active show last seen; a change repaints the list so the
    // mark moves to the right show.
    if (data->showPath != device->Identity().activeShowPath) {
        data->showPath = device->Identity().activeShowPath;
        InvalidateAllCells();
        emit ToolbarItemsMayNeedUpdating();
    }
}

// The row is left as it is; the countdown in HandleTimerTick takes it offline.
void QVDeviceListBox::HandlePingReplyError(int code)
{
    if (code != 22)
        qCInfo(lcUi) << "PING Error" << code;
}

void QVDeviceListBox::UpdateRemoteDevicePreferences(const Brevant *device)
{
    auto &prefs = PreferencesModule::Preferences;
    if (!prefs)
        return;
    QJsonObject entry;
    entry.insert(QStringLiteral("Name"), device->Identity().deviceName);
    entry.insert(QStringLiteral("Address"), device->Identity().ipAddress);
    entry.insert(QStringLiteral("Serial"), device->Identity().serialNumber);
    entry.insert(QStringLiteral("Model"), qint64(device->Identity().model));
    // The stored objects are copies: the changed array is set back, and a save takes from it only the
    // entries that changed.
    QList<QJsonObject> items = prefs->JSONArrayValue(kRemoteDevices);
    bool matched = false;
    // Entries are matched by address, and each match is overwritten key by key, which keeps other
    // keys it may have. Without a match a new entry is appended.
    for (QJsonObject &item : items) {
        if (IsRemoteDeviceEntry(item, device->Identity().ipAddress)) {
            for (auto it = entry.begin(); it != entry.end(); ++it)
                item.insert(it.key(), it.value());
            matched = true;
        }
    }
    if (matched)
        prefs->JSONArrayValue(kRemoteDevices, items);
    else
        prefs->JSONArrayAppend(kRemoteDevices, entry);
}

void QVDeviceListBox::HandleRemoveRow(int row)
{
    const QVDeviceListRowDataPtr data = rowData(row);
    if (!data)
        return;
    // Removing a show is left to whoever handles the signal; its row stays for now.
    if (data->isShow) {
        emit DeleteShow();
        return;
    }
    if (Expanded(row))
        SetExpanded(row, false);
    RemoveRow(row);
    if (data->brevant) {
        // The table is keyed by the bare pointer, so the entry must go with the row: a later
        // device created at the same memory place could otherwise be taken for one already listed.
        mListedNames.remove(data->brevant.get());
        emit DeviceNamesChanged();
    }
    if (data->isRemote && data->brevant) {
        const QString address = data->brevant->Identity().ipAddress;
        EndPings(address);
        if (auto &prefs = PreferencesModule::Preferences) {
            QList<QJsonObject> items = prefs->JSONArrayValue(kRemoteDevices);
            // Backwards, so that removing an entry does not make the loop skip the next one.
            for (qsizetype i = items.size() - 1; i >= 0; --i) {
                if (IsRemoteDeviceEntry(items[i], address))
                    items.removeAt(i);
            }
            prefs->JSONArrayValue(kRemoteDevices, items);
        }
    }
    if (ListCount() == 0)
        emit ListBecameEmpty(true);
}
