#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QMetaType>
#include <QString>
#include <cstdint>
#include <memory>

class Resource;

// What a row of an object list (or of the station menu) stands for: its object, the copy last read
// from or written to the device, its number and category, and how far its loading has got.
class QVResourceListRowData {
public:
    QString category;
    bool dirty = false;
    bool folder = false;
    // Invalid: no date.
    QDateTime lastModified;
    bool loading = false;
    int64_t refreshSeed = 0;
    std::shared_ptr<Resource> res;
    std::shared_ptr<Resource> resCopy;
    int64_t resID = 0;
    // The object holds edits that the device has not acknowledged: a store under way, or one that was
    // refused, failed or never started. Such a row keeps its object: no listing removes it and no
    // load reads over it.
    bool unstored = false;
    // Stores of the object under way (a second Apply may start before the first has ended): the row
    // holds what the device is being sent, not an edit.
    int storing = 0;
    // Counts the stores of the row begun: what is read back after one is moot once another has begun.
    int64_t storesBegun = 0;
    // What the row's last store sent when no answer came to it: a file holding exactly this is the
    // row's own, wherever the device put it, not another client's.
    QByteArray sentUnanswered;
    // The user has been told that the row could not be read: failing again before it is read, it
    // reaches the log only.
    bool readFailureTold = false;
    // A record made here (New, Paste) that the device has never had: no listed file is the row's,
    // whatever its number, so the file another client stored under it gets a row of its own.
    bool newRecord = false;
    // What the row's last store sent when the device refused it for a file there already, or what it
    // held when the user declined to store it over another's file (or its number was refused), and
    // the number it went under: the user has been told or asked, and it goes again only when the user
    // changes it or applies it.
    QByteArray refusedSent;
    int64_t refusedNumber = -1;
    // What refusedSent holds is what the user chose, at the overwrite question, not to store over
    // what is there, rather than what the device or the page refused.
    bool declined = false;
    bool visited = false;
    // Read and found to have no file: a place of the list that is empty, not one still to be read.
    bool withoutFile = false;
};

using QVResourceListRowDataPtr = std::shared_ptr<QVResourceListRowData>;
Q_DECLARE_METATYPE(QVResourceListRowDataPtr)

// The row of a list whose record holds object, of count rows whose records recordAt gives (null for
// none); -1 when no row holds it. An object is in one row at most, and rows are read in turn: the row
// found last (kept in last) and the one after it are looked at first. A null object is the first row
// holding none.
template <class RecordAt>
int RowHoldingObject(const std::shared_ptr<Resource> &object, int count, int &last, RecordAt recordAt)
{
    const auto holds = [&](int row) {
        const QVResourceListRowData *record = recordAt(row);
        return record && record->res == object;
    };
    if (object) {
        for (const int row : {last, last + 1})
            if (row >= 0 && row < count && holds(row))
                return last = row;
    }
    for (int row = 0; row < count; ++row) {
        if (holds(row)) {
            if (object)
                last = row;
            return row;
        }
    }
    return -1;
}
