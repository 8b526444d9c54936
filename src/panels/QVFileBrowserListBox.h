#pragma once
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include "controls/SuperListBox.h"
#include "panels/FaceLink.h"
#include "device/FileRequestsLink.h"
#include "panels/QVController.h"
#include "panels/QVFileBrowserRowData.h"

class ShowFileRequests;
class FolderListing;
class DeviceAnswerWait;
class UploadFileWindow;

// The files and folders below one folder of the show (path: "audio/", "web/"), with name, size,
// kind and date; a folder row lists its contents when it opens. It adds a local file, uploads what
// is dropped on it and deletes the selected entry after asking; a file or folder that would replace
// one of the same name listed there is sent only when the user says so. Every request goes through the
// show's file requests, each with a reply of its own.
class QVFileBrowserListBox : public SuperListBox, public QVController {
    Q_OBJECT
public:
    using RowData = std::shared_ptr<QVFileBrowserRowData>;

    explicit QVFileBrowserListBox(QWidget *parent = nullptr);
    ~QVFileBrowserListBox() override;

    // The root folder, relative to the show and ending with "/".
    QString path;

    DeviceStatus *deviceStatus() const override;
    void device(const PageDevice &device) override;
    // Where the file requests go: the editor window, or any other owner of the show's files.
    ShowFileRequests *fileRequests() const override;
    void fileRequests(ShowFileRequests *requests) override;

    virtual void AddItemWithPath(const QString &itemPath, const QDateTime &modified, int64_t size, bool isFolder);
    virtual void DoDelete();
    virtual void DoNew();
    virtual void HandleCollapseRowForPath(UploadFileWindow *window, const QString &itemPath);
    virtual void HandleUploadFinished(UploadFileWindow *window, const QString &itemPath);
    // An upload that ended with failures: the folder is listed again, and once more when the device
    // answers again after one it left unanswered.
    void HandleUploadFailed(UploadFileWindow *window, const QString &itemPath, bool unknown);
    virtual int ParentRowForPath(const QString &itemPath) const;
    virtual void RefreshListing(const QString &folder, int64_t unused = -1);
    virtual void RefreshRow(int row);
    virtual void RefreshRowWithPath(const QString &itemPath);
    virtual RowData rowData(int row);
    virtual void rowData(int row, const RowData &record);
    virtual int RowWithPath(const QString &itemPath) const;
    // The row marked as the drop target; -1 for none.
    int dragOverRow() const { return int(mDragOverRow); }

    // The listings of the browser's folders, and its deletes.
    void EntryListed(const QString &itemPath, const QDateTime &modified, qint64 size, bool isFolder);
    void ListingEnded(const QString &folder);
    void DeleteFailed(const RequestOutcome &outcome, const QString &itemPath);

    // Made before a drop's upload window is shown, so a test can drive it.
    std::function<void(UploadFileWindow *window)> UploadWindowMade;

signals:
    void DirectoryUpdated();
    void Loading(bool loading);
    void UpdateListCaption(const QString &caption);

protected:
    bool Event_CellTextPaint(platform::Graphics &g, int row, int column, int x, int y, bool dragImage) override;
    void Event_DoubleClick() override;
    bool Event_DragOver(int x, int y, const platform::DragItem &drag, Qt::DropAction action) override;
    void Event_DropObject(const platform::DragItem &drag, Qt::DropAction action) override;
    void Event_ExpandRow(int row) override;
    bool Event_KeyDown(const QString &key) override;
    void Event_Open() override;

private:
    // Adds or updates the row and leaves the sort to the end of the batch.
    void AddItem(const QString &itemPath, const QDateTime &modified, int64_t size, bool isFolder);
    void DeleteUnvisitedRows(const QString &folder);
    // replacing: the names dropped that the list showed, and the user agreed to replace.
    void DoUploadFiles(const QString &destination, const QStringList &files, const QStringList &replacing);
    void UnvisitAllRows();
    void UpdateListCaption();
    void SortPending();
    QString WithoutShowPath(const QString &itemPath) const;
    // Those of names that the rows list in folder, as a file or a folder: what a store there replaces.
    QStringList ListedNames(const QString &folder, const QStringList &names) const;
    const QVFileBrowserRowData *RecordAt(int row) const;

    FaceLink<DeviceStatus> mDevice;
    DeviceAnswerWait *mAnswerWait = nullptr;
    // Where uploads from this computer go.
    FileRequestsLink mRequests;
    // Lists the root and the open folders; a child of the list.
    FolderListing *mListing = nullptr;
    // A listing's rows update the scroll range once, at its end (its entries and end come together).
    std::optional<RowBatch> mListingBatch;
    int64_t mDragOverRow = -1;
    // Entries of a listing are sorted once at its end (or when the event loop comes round), which
    // gives the order that sorting after every entry would: each new row goes in front of its
    // siblings and the sort is stable.
    bool mSortPending = false;
    // The case-folded paths of the rows added since the last refresh began, and of the rows then:
    // a path not in it has no row, so filling a folder doesn't scan the rows for every entry.
    // A path in it may have gone; a scan then tells.
    QSet<QString> mKnownPaths;
};
