#pragma once
#include <QString>
#include <QVariant>
#include <cstdint>
#include <memory>

#include "panels/QVResourceListRowData.h"

class Resource;

// The Stations page as its writes report to it once a write has ended, or was refused as it was
// queued: what was stored, refused or has gone, and the record to show. The writes take what they
// need of the page when a write is queued (StationsShown); what comes back is drawn by the page, as
// the page shows things then. The page implements it.
class StationWritesHost {
public:
    // How a record comes back to be shown.
    struct Showing {
        // Its form shows it again though it holds the same record (PageCopyToFields' refresh).
        bool refresh = true;
        // Apply and Revert follow whether it differs from its saved copy now.
        bool touchedFromCopy = false;
        // It holds an edit still to apply.
        bool edits = false;
        // Its row is chosen and shown, wherever the list holds it.
        bool choose = false;
        // It is read again from the card, as the user's choice reads it.
        bool readAgain = false;
    };

    // The list of the station shown built again, as the card holds it now.
    virtual void BuildNavigationListCallback() = 0;
    // The station shown has pages now, or none: its page controls and list follow it.
    virtual void RefreshPagesCallback() = 0;
    // The page "+" made, a PageResource, once its files are stored or not.
    virtual void NewPageCompletionCallback(const QVariant &userData) = 0;
    // The new station asked for while edits were being stored, once they are.
    virtual void CreateNewStationCallback() = 0;
    // A station's folder has been deleted.
    virtual void StationFolderDeleted(const QString &path) = 0;
    // The store of the row's record ended: stored (renumbered: under a number its row did not show),
    // or not, its edit left to apply wherever the row is.
    virtual void RecordStoreEnded(const QVResourceListRowDataPtr &row, bool stored, bool renumbered) = 0;
    // The number typed for the row's record was refused in words, or the overwrite declined (asked):
    // nothing is stored, the number goes back, and the other edits stay to apply. refresh: as
    // Showing has it.
    virtual void KeepDeclinedEdits(const QVResourceListRowDataPtr &rowData, bool neverStored, bool refresh,
                                   bool asked) = 0;
    // res holds what it is to show now: shown, and its row and menu row drawn again.
    virtual void ShowRecord(const std::shared_ptr<Resource> &res, const Showing &how) = 0;
    // The station shown has its folder under another number now (renumbered, or put back).
    virtual void FollowStationFolder(const QString &folder) = 0;
    // The move of a renumbered station's or page's folder was refused for a folder another client
    // made under the new number: it takes numberBefore back, typed still to apply.
    virtual void NumberPutBack(const std::shared_ptr<Resource> &record, int64_t numberBefore, int64_t typed) = 0;
    // The new station number waits to be stored (waits), or waits no more (once stored).
    virtual void NewStationWaits(int64_t number, bool waits) = 0;

protected:
    ~StationWritesHost() = default;
};
