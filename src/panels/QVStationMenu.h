#pragma once
#include <QPointer>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

#include "controls/SuperPopupMenu.h"
#include "device/ListenerPointer.h"
#include "device/ShowFileRequests.h"
#include "panels/FaceLink.h"
#include "panels/QVController.h"
#include "panels/QVResourceListRowData.h"

class FolderListing;
struct ListFailures;
struct RowReads;
class Resource;

// The pop-up menu of the stations of a show: one row per numbered folder under its path, in number
// order, tagged with the number. It lists the folder and has the stations loaded one at a time as
// the object list does. Each row carries its record with it, so the menu's own leading rows (the
// undefined value and its separator) never shift a record onto another station.
class QVStationMenu : public SuperPopupMenu, public QVController {
    Q_OBJECT
public:
    explicit QVStationMenu(QWidget *parent = nullptr);
    ~QVStationMenu() override;

    DeviceStatus *deviceStatus() const override;
    void device(const PageDevice &device) override;
    // Where the file requests go: the editor window, or any other QObject owner of the forwarders.
    ShowFileRequests *fileRequests() const override { return mRequests.get(); }
    void fileRequests(ShowFileRequests *requests) override { mRequests = requests; }

    QString path;
    int64_t selectIDAfterRefresh = -1;

    // Events with a result, raised only when set.
    std::function<QString(const std::shared_ptr<Resource> &res)> GetRowText;
    std::function<bool(const std::shared_ptr<Resource> &res)> IsResourceUnsaved;
    // Whether an unsaved record is one the device never had; one it had is read again with its edits
    // laid over what the read brings. Unset: every unsaved record counts as new, and is not read.
    std::function<bool(const std::shared_ptr<Resource> &res)> IsResourceNew;

    void RefreshListing(int64_t selectID);
    void AddResourceWithID(int64_t number, const std::shared_ptr<Resource> &res, const QString &category,
                           int64_t resType, const QDateTime &modified);
    // As the page menu's: the first dirty station to reads, or filed by the menu itself without them.
    bool RequestNextDirtyRow(const RowReads *reads);
    // What the menu could not get from the device: asked again once the device answers again and when
    // the page is shown again.
    ListFailures Failures() const;
    // The station shown is read once more, before the others still to be read, to go to reads; one
    // being read is not asked for again. True when its read is under way or next.
    bool ReadFirst(const QVResourceListRowDataPtr &record, const RowReads *reads);
    // A station's read is on its way.
    bool ReadUnderWay() const;
    void RefreshRow(int row, bool loading);
    void RefreshRowWithResource(const std::shared_ptr<Resource> &res, bool loading);
    // The record of a station row; nil for a row out of range or one of the menu's own leading rows.
    QVResourceListRowDataPtr rowData(int row) const;
    void rowData(int row, const QVResourceListRowDataPtr &record);
    QVResourceListRowDataPtr SelectedRowData() const;
    int RowWithID(int64_t number, const QString &category, int64_t resType) const;
    int RowWithResource(const std::shared_ptr<Resource> &res) const;
    void SelectRowWithID(int64_t number);
    std::shared_ptr<Resource> GetResourceByID(int64_t number) const;
    int64_t HighestID() const;
    void DeleteRow(int row);
    bool RenumberStation(int64_t oldNumber, int64_t newNumber);
    void SortByRowTag();

    void ReplaceRow(int64_t row, const QString &text) override;

    // What the menu's listing hands over: one entry of the folder, then its end.
    void ListedEntry(const QString &path, bool isFolder);
    void ListingEnded();

signals:
    void DirectoryUpdated();
    // What the menu could not get from the device changed (Failures).
    void FailuresChanged();
    void Loading(bool isLoading);

private:
    // AddResourceWithID; listed: for an entry of a listing.
    void AddStationRow(int64_t number, const std::shared_ptr<Resource> &res, const QString &category, int64_t resType,
                const QDateTime &modified, bool listed);
    void DeleteUnvisitedRows();
    int RowToInsertID(int64_t number) const;
    void UnvisitAllRows();

    FaceLink<DeviceStatus> mDevice;
    ListenerPointer<ShowFileRequests> mRequests;
    // Lists the folder and loads the dirty rows; a child of the menu.
    FolderListing *mListing = nullptr;
    // The row RowWithResource found last.
    mutable int mObjectRow = -1;
};
