#pragma once
#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

#include "controls/SuperPopupMenu.h"
#include "device/FileRequestsLink.h"
#include "panels/FaceLink.h"
#include "panels/QVController.h"
#include "panels/QVResourceListRowData.h"

class ShowFileRequests;
class FolderListing;
struct ListFailures;
struct RowReads;
class Resource;

// The pop-up menu of one station's pages: one row per page folder ("p" and the page number) found
// below path, in ascending page number, each with its record. A listing marks the rows it sees and
// drops the others at its end; the owner then has the dirty pages read one at a time.
//
// Rows are counted over the pages only. While the menu shows its two leading rows for a value that
// matches no page (rowOffset 2), page row r is menu row r + rowOffset, so each record stays with
// the row of its page.
class QVPageMenu : public SuperPopupMenu, public QVController {
    Q_OBJECT
public:
    using RowData = std::shared_ptr<QVResourceListRowData>;

    explicit QVPageMenu(QWidget *parent = nullptr);
    ~QVPageMenu() override;

    // The station's folder, relative to the show and ending with "/".
    QString path;
    // The page to select when the next listing ends; -1 for none.
    int64_t selectIDAfterRefresh = -1;

    DeviceStatus *deviceStatus() const override;
    void device(const PageDevice &device) override;
    // Where the file requests go: the editor window, or any other owner of the show's files.
    ShowFileRequests *fileRequests() const override;
    void fileRequests(ShowFileRequests *requests) override;

    virtual void AddResourceWithID(int64_t id, const std::shared_ptr<Resource> &res, const QString &category,
                                   int64_t unused = 0, const QDateTime &lastModified = {});
    virtual void DeleteRow(int64_t row);
    // The page row given a new number moves to its place in number order, its record with it, still
    // chosen if it was; no UserChanged follows.
    void MoveRowToNumber(int64_t row, int64_t number);
    virtual std::shared_ptr<Resource> GetResourceByID(int64_t id) const;
    virtual int64_t HighestID() const;
    virtual int64_t PageCount() const;
    virtual int64_t PageNumberByIndex(int64_t row) const;
    virtual void RefreshListing(int64_t selectID);
    virtual void RefreshRow(int64_t row, bool loading);
    virtual void RefreshRowWithResource(const std::shared_ptr<Resource> &res, bool loading);
    virtual void RemoveAllRows();
    // Asks for the record of the first dirty page, to go to reads; without them the menu files each
    // page itself and goes on until none is left. False (and Loading(false)) when none is left; a
    // read that fails or is not sent is told to the user.
    virtual bool RequestNextDirtyRow(const RowReads *reads);
    // What the menu could not get from the device: asked again once the device answers again and when
    // the page is shown again.
    ListFailures Failures() const;
    // The page the user turned to is read once more, before the others still to be read, to go to
    // reads; one being read is not asked for again. True when its read is under way or next.
    bool ReadFirst(const RowData &record, const RowReads *reads);
    // A page's read is on its way.
    bool ReadUnderWay() const;
    virtual RowData rowData(int64_t row) const;
    virtual void rowData(int64_t row, const RowData &record);
    virtual int64_t RowWithID(int64_t id, const QString &category = {}, int64_t unused = 0) const;
    virtual int64_t RowWithResource(const std::shared_ptr<Resource> &res) const;
    virtual RowData SelectedRowData() const;
    // Chooses the row of page id, or none; no UserChanged follows.
    virtual void SelectRowWithID(int64_t id);

    // The row's text, for a row that is not loading; empty when unset.
    std::function<QString(const std::shared_ptr<Resource> &res)> GetRowText;
    // True when the owner holds unsaved edits of res; false when unset.
    std::function<bool(const std::shared_ptr<Resource> &res)> IsResourceUnsaved;
    // Whether an unsaved record is one the device never had; one it had is read again with its edits
    // laid over what the read brings. Unset: every unsaved record counts as new, and is not read.
    std::function<bool(const std::shared_ptr<Resource> &res)> IsResourceNew;

signals:
    void DirectoryUpdated();
    // What the menu could not get from the device changed (Failures).
    void FailuresChanged();
    void Loading(bool loading);

protected:
    // The rows come from listings only: opening the menu builds nothing from itemList.
    void Event_Open() override;

private:
    void DeleteUnvisitedRows();
    int64_t RowToInsertID(int64_t id) const;
    void UnvisitAllRows();
    // One entry of the listed folder; a page folder becomes a row.
    void ListedEntry(const QString &entryPath, bool isFolder);
    void EndOfListing();
    bool Unsaved(const std::shared_ptr<Resource> &res) const;
    // Keeps one record per page row, dropping those past the end and leaving new places empty.
    void FitRecords() const;
    int MenuRow(int64_t row) const { return int(row + rowOffset()); }

    FaceLink<DeviceStatus> mDevice;
    FileRequestsLink mRequests;
    mutable QList<RowData> mRowData;
    // Lists the folder and loads the dirty pages; a child of the menu.
    FolderListing *mListing = nullptr;
    // The row RowWithResource found last.
    mutable int mObjectRow = -1;
};
