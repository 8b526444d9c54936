#pragma once
#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "panels/QVResourceListRowData.h"

class GoneFolders;
class QVResourceListBox;
class QWidget;
class RequestOutcome;
class Resource;
class ShowFileRequests;

// The buttons of a touch screen's page (or of one without pages) are the button files of its folder:
// the listing of that folder, and the button rows it makes under the navigation list's button
// header, in number order. A row read before keeps its record while its file is unchanged; a row
// whose file a read found gone leaves once a listing of the folder ends without it; a failed listing
// is told once, and asked again through retried.
class StationButtonFolder : public QObject {
    Q_OBJECT
public:
    struct Hooks {
        std::function<ShowFileRequests *()> files;
        std::function<GoneFolders *()> gone;
        // The navigation list's category of the station shown ("3"), and its number.
        std::function<QString()> category;
        std::function<int64_t()> station;
        // A record holds edits the page has not stored.
        std::function<bool(const std::shared_ptr<Resource> &)> unsaved;
        // A button row made, or kept, under number.
        std::function<void(int64_t number)> listed;
        // A row left the list with its file.
        std::function<void(const QVResourceListRowDataPtr &)> rowGone;
        // The listing ended and its rows are in.
        std::function<void()> ended;
        // Whether the folder shown could not be listed changed.
        std::function<void()> failuresChanged;
        // The listing failed (again: a listing asked again); it waits to be asked again.
        std::function<void(bool again)> failed;
    };

    StationButtonFolder(QVResourceListBox &list, Hooks hooks, QWidget *page);

    // The list is built for folder's buttons, the rows read before (known, by number) given back
    // once the listing finds their files unchanged; the folder is listed unless it has gone.
    void List(const QString &folder, QHash<int64_t, QVResourceListRowDataPtr> known);
    // The list shows no listed buttons.
    void Clear();
    // The folder whose files are the buttons shown; empty for none.
    const QString &Folder() const { return mFolder; }
    // The last listing of that folder failed, and none has ended since.
    bool Failed() const { return !mFailed.isEmpty() && mFailed == mFolder; }
    // A listed button's file was found gone by a read: the folder is listed again, and the row leaves
    // at the end of that listing unless it lists the file, or the row holds edits.
    void FoundGone(const QVResourceListRowDataPtr &record);
    // A listing of folder failed: one of the folder shown is told once, and asked again.
    void ListingFailed(const QString &folder, const RequestOutcome &outcome);

private:
    void ListAgain();
    void FileListed(const QString &path, const QDateTime &modified, bool isFolder);
    void DropNotListed();
    void ListingEnded();
    // The listed numbers merged into the button rows in one walk.
    void TakeListed();

    QVResourceListBox &mList;
    Hooks mHooks;
    QPointer<QWidget> mPage;
    QString mFolder;
    // The numbers listed so far, and when each file last changed.
    std::vector<int64_t> mListed;
    QHash<int64_t, QDateTime> mModified;
    QHash<int64_t, QVResourceListRowDataPtr> mKnown;
    std::vector<std::weak_ptr<QVResourceListRowData>> mFoundGone;
    // The folder whose last listing failed.
    QString mFailed;
};
