#pragma once
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>

#include "panels/ObjectStore.h"
#include "panels/QVResourceListRowData.h"

class PendingNewRecord;
class QVEditorPanel;
class QVResourceListBox;
class Resource;

// Stores, renumbers, duplicates and deletes the records of a page of numbered records on the device
// (the numbered pages, and the cue and preset pages), and takes up each outcome: a store counts as
// done only once the device has acknowledged it, a failed one leaves the edits pending, and one left
// unanswered is settled by what the device holds when it answers again. A renumbered record keeps its
// old file until the new one is there, and a number the list did not show is looked for before
// anything is written there. The list's rows are the storer's to update; what the page shows of the
// record goes through the hooks. Where pages differ (how a record is named, a reload command, a copy
// the device makes itself, the page's own count of its changes under way) the page says so in Naming
// and Hooks.
class NumberedRecordStorer : public QObject {
    Q_OBJECT
public:
    struct Naming {
        // One record in messages: "Macro".
        QString record;
        // Sent once the device has taken a stored file, so that it uses it; empty when none is.
        QString reloadCommand;
        // The reload command also follows each acknowledged delete.
        bool reloadAfterDelete = false;
        // A record's number as messages name it ("Cue 1.5"); none: the record's kind and its number.
        std::function<QString(int64_t number)> title;
        // The same in the overwrite questions, where it may differ; none: as title names it.
        std::function<QString(int64_t number)> question;
        // A duplicate is the device's copy of the record's file, which need not have been read; else it
        // is stored from the record the row holds.
        bool copiedByDevice = false;
    };
    // What the page shows of its record, and what it does around the storer's requests.
    struct Hooks {
        // The record the page shows; null when none.
        std::function<std::shared_ptr<Resource>()> shown;
        // What the fields still hold unparsed goes into the record shown.
        std::function<void(const std::shared_ptr<Resource> &res)> readFields;
        // Shows that record, refresh when it is shown already.
        std::function<void(const std::shared_ptr<Resource> &res, bool refresh)> show;
        // The record shown now goes under the path it has.
        std::function<void()> shownPathChanged;
        // A record's file has gone at the page's request.
        std::function<void(const QString &path)> fileGone;
        std::function<void(bool touched)> touchedShown;
        // Optional. The list is to be listed again (else it is at once).
        std::function<void()> listAgain;
        // Optional. A store, delete or copy of the page's records has been acknowledged.
        std::function<void()> changed;
        // Optional. A store has begun; a delete or a copy begins, and holds the token until the device
        // has answered it. A page whose folder may move waits for them.
        std::function<void(ObjectStore *store)> storeBegun;
        std::function<std::shared_ptr<void>()> changeBegun;
        // Optional. Runs next once the stores under way have ended (at once without this hook).
        std::function<void(std::function<void()> next)> afterStores;
        // Optional. The device has made a copy: the list shows it as a new record.
        std::function<void(int64_t number)> copied;
        // Optional. A store that failed, and told what the store would tell of it: true when the page
        // tells the user itself (a refusal for want of its folder, once it knows whether that has gone).
        std::function<bool(const QString &told, const RequestOutcome &outcome)> storeFailed;
    };

    // page lends its device, show files and edit state; the storer lives no longer than it.
    NumberedRecordStorer(QVEditorPanel *page, QVResourceListBox *list, PendingNewRecord &pending, Naming naming,
                         Hooks hooks);

    // Stores the row's record as Apply does: under the number typed, once the user agreed to replace
    // what another row holds there; a record never stored goes over a record another row lists under
    // its number only once the user agreed. Declined, nothing is stored: the number typed goes, and
    // the other edits stay to apply.
    void Apply(int row);
    // Stores a copy of the record numbered sourceID as targetID.
    void Duplicate(int64_t sourceID, int64_t targetID);
    // Deletes the record's file.
    void Delete(const std::shared_ptr<Resource> &res);

    // A device acknowledges with the path as it knows it, the show's folder in front.
    static bool SamePath(const QString &acknowledged, const QString &path);

    // The record of that number as the page's messages name it ("Macro 3").
    QString Title(int64_t number) const;
    // The records the user declined to store over what is there (QVResourceListBox::DeclinedRecords),
    // named so; none without a list.
    QStringList DeclinedTitles(const QVResourceListBox *list) const;
    // The records that could not be stored (QVResourceListBox::UnstoredRecords), named so.
    QStringList UnstoredTitles(const QVResourceListBox *list, bool shownTouched) const;

private:
    QString QuestionTitle(int64_t number) const;
    void FollowWithReload(ObjectStore *store) const;
    void SendReload() const;
    void ListAgain() const;
    void Changed() const;
    // A store of the page's records begins.
    ObjectStore *MakeStore(const QString &what);
    // The user declined the overwrite question of the row's Apply: nothing is stored, the number typed
    // goes, and what else the record holds stays an edit to apply (RecordRowStates::KeepDeclined).
    void Declined(const QVResourceListRowDataPtr &record, const std::shared_ptr<Resource> &res, bool neverStored);
    // oldPath: the file the record came from, empty for one never stored; pending: the page's new record.
    // taken: how a file under the number it goes to is treated (QVResourceListBox::RenumberGuard).
    void Store(const QVResourceListRowDataPtr &record, const std::shared_ptr<Resource> &res, const QString &oldPath,
               int64_t oldID, int64_t target, bool pending, ObjectStore::Taken taken);
    // The device's copy of the record's file, once the stores under way have ended.
    // taken: how a file under targetID is treated (QVResourceListBox::CopyGuard).
    void Copy(const QVResourceListRowDataPtr &record, int64_t sourceID, int64_t targetID, ShowWrite::Taken taken);
    // What the device holds, read once it answered again after a store of the row that it left
    // unanswered.
    void TakeReadBack(const QVResourceListRowDataPtr &record, const std::shared_ptr<Resource> &res, bool wasPending,
                      const ObjectStore::ReadBack &held);
    // A renumbered record read back under its new number as it was sent: it takes the number.
    void FinishRenumbering(const QVResourceListRowDataPtr &record, const std::shared_ptr<Resource> &res);
    // A renumbered record's store that lands only when read back leaves the old file: the store then
    // deletes it and reloads the device, whether or not the page is still there. title: the record
    // under its new number.
    void FollowWithOldFileDeleted(ObjectStore *store, const QVResourceListRowDataPtr &record,
                                  const std::shared_ptr<Resource> &res, const QString &oldPath, const QString &title);
    // The page takes up the old file of a renumbered record deleted.
    void OldFileDeleted(const QString &path);
    // A record's file deleted at the page's request: the one shown, or the old file of a renumbered one.
    void FileDeleted(const QString &path);
    void ClearFocus() const;

    QVEditorPanel *mPage;
    QVResourceListBox *mList;
    PendingNewRecord &mPending;
    const Naming mNaming;
    const Hooks mHooks;
    // The renumbers under way, by the record they move, and the records whose Apply waits for one.
    QHash<const Resource *, QPointer<ObjectStore>> mRenumbering;
    QSet<const Resource *> mApplyAfterRenumber;
};
