#pragma once
#include <QHash>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <memory>

#include "app/QVDeviceListRowData.h"
#include "controls/SuperListBox.h"
#include "device/RequestOutcome.h"

class Brevant;
class ListRetry;
class QNetworkAccessManager;
class QNetworkReply;

// The navigator's list of devices: one row per device, found by discovery or added by address, with
// the shows of a device that holds them as child rows. Rows of silent devices age and go offline but
// stay; remote devices are pinged over HTTP and remembered in the preferences.
class QVDeviceListBox : public SuperListBox {
    Q_OBJECT
public:
    static constexpr qint64 kRefreshTicks = 3;
    static constexpr qint64 kRemotePingTicks = 5;
    static constexpr qint64 kPingAtTick = 4;
    static constexpr int kPingReplyFields = 12;
    // Ticks after which an unanswered remote ping is given up.
    static constexpr int kPingLifetimeTicks = 4;

    explicit QVDeviceListBox(QWidget *parent = nullptr);
    ~QVDeviceListBox() override;

    // The device whose rows are the target of the drag in progress.
    QPointer<Brevant> dropHighlightBrevant;

    // Rows and lookups.
    QVDeviceListRowDataPtr AddDeviceToList(const std::shared_ptr<Brevant> &device);
    static QString GetCellText(const QVDeviceListRowData &rowData, int column);
    void RefreshRow(int row);
    QVDeviceListRowDataPtr rowData(int row);
    void rowData(int row, const QVDeviceListRowDataPtr &value);
    Brevant *FindBrevantByIPAddress(const QString &address);
    Brevant *FindBrevantBySerial(const QString &serial);
    Brevant *FindParentBrevantForRow(int row);
    int RowForDevice(const Brevant *device);
    int RowForDeviceBySerial(const QString &serial);
    // The shared owner of a listed device (null when not listed).
    std::shared_ptr<Brevant> SharedDevice(const Brevant *device);

    // Show listing.
    void RequestGetShowDirectoryListing(int row);
    // An entry of a device's listing of its shows, and the listing's end.
    void ShowListed(Brevant *device, const QString &path);
    void ShowsListingEnded();
    void UpdateShowListForBrevant(Brevant *device);
    // The device's shows as a listing that has just ended gave them (the shows' paths), shown as
    // UpdateShowListForBrevant's listing would show them, without asking the device again.
    void ShowsListed(Brevant *device, const QStringList &paths);
    void MarkRowsForDelete(Brevant *device);
    void DeleteMarkedRows();
    int FindShowForDevice(Brevant *device, const QString &name);
    int FindSortRowForNewShow(int deviceRow, const QString &name);
    void RequestStoreActiveShow(Brevant *device, const QString &text, quint64 expansion);

    // Ageing and remote devices.
    void HandleTimerTick();
    void HandleRowTimeout(int row);
    // A device row whose device answers again becomes a folder of its shows (keepSelection: chosen
    // still if it was), open again if it was open when the device stopped answering.
    void AnswersAgain(int row, bool keepSelection);
    void SendRemotePing(const QString &address);
    void HandlePingReplyReceived(const QString &url, int status, const QByteArray &content);
    void HandlePingReplyError(int code);
    void UpdateRemoteDevicePreferences(const Brevant *device);
    void HandleRemoveRow(int row);
    // Pings still waiting for their reply.
    int PendingPings() const { return int(mPings.size()); }
    // Where pings go: "http://" and the device's address; tests keep the default.
    QNetworkAccessManager *network() const { return mNetwork; }

    // Drag and drop.
    static bool ShouldAcceptDrag(const platform::DragItem &drag);

signals:
    void DeleteShow();
    void ListBecameEmpty(bool isEmpty);
    void ToolbarItemsMayNeedUpdating();
    // A listed device has a new name, or a device came into the list or left it.
    void DeviceNamesChanged();

protected:
    void Event_Open() override;
    void Event_ExpandRow(int row) override;
    void Event_CollapseRow(int row) override;
    bool Event_DragOver(int x, int y, const platform::DragItem &drag, Qt::DropAction action) override;
    void Event_DragExit() override;

private:
    // One expansion of a device row: its .activeshow check may write the file once.
    struct Expansion {
        QPointer<Brevant> device;
        bool wroteActiveShow = false;
    };
    struct Ping {
        QPointer<QNetworkReply> reply;
        QString address;
        int ticksLeft = kPingLifetimeTicks;
    };

    bool HandleCellBackgroundPaint(platform::Graphics &g, int row, int column);
    bool HandleCellTextPaint(platform::Graphics &g, int row, int column, int x, int y);
    bool HandleKeyDown(const QString &key);
    void ListShowsOfExpansion(quint64 id);
    // The .activeshow check of an expansion failed: a file the device says is missing is written once,
    // and a write that fails too leaves the row without shows; any other failure of the read is told
    // and the shows are listed.
    void ActiveShowFailed(quint64 id, const RequestOutcome &outcome);
    void ShowsListingFailed(Brevant *device, const RequestOutcome &outcome, const QString &path);
    // The shows of an expanded row: the .activeshow check, then the listing.
    void AskForShows(int row);
    // The device's shows could not be listed: told once, said in its row, and asked for again once
    // the device answers again; and a listing of them that ended.
    void ShowsNotListed(Brevant *device, const RequestOutcome &outcome);
    void ShowsListedOf(Brevant *device);
    int ShowRunEnd(int deviceRow) const;
    void MakeRowKind(int row, bool folder, bool keepSelection);
    void EndPings(const QString &address);
    void AgePings();

    QHash<quint64, Expansion> mExpansions;
    QHash<const Brevant *, ListRetry *> mShowRetries;
    quint64 mNextExpansion = 1;
    QList<Ping> mPings;
    QNetworkAccessManager *mNetwork;
    // The name each listed device had when its row was last refreshed.
    QHash<const Brevant *, QString> mListedNames;
    // Where RowForDevice last found a device; checked before the list is walked.
    mutable int mLastDeviceRow = -1;
};
