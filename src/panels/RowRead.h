#pragma once
#include <QByteArray>
#include <functional>
#include <memory>

#include "panels/QVResourceListRowData.h"

class Resource;

// A read of the object a list row holds, asked for into a copy, and the rule that decides whether
// what it brings is still wanted when it comes back: only while the row holds the same object,
// unchanged since the read was asked for, with nothing unsaved or unstored. An edit, a store or
// another object put into the row meanwhile is newer than what the read brings; an equal text in
// another object says nothing about when that object was made.
class RowRead {
public:
    enum class Outcome {
        Taken,    // the row's object now holds what the read brought
        Gone,     // no row, or nothing came
        Edited,   // the row's object was edited, or holds edits the device does not have
        Replaced, // the row holds another object, with nothing unsaved: it was not read
    };

    RowRead() = default;
    // What record holds now is what the read is asked for.
    explicit RowRead(const QVResourceListRowDataPtr &record);

    QVResourceListRowDataPtr Row() const { return mRecord.lock(); }

    // Takes fresh's record into the row's object (an invalid fresh marks the object invalid) when
    // the read is still wanted, else changes nothing. The row keeps its object, which panes and
    // stores hold. isUnsaved, when set, names objects with edits the owner has not stored.
    Outcome Take(const std::shared_ptr<Resource> &fresh,
                 const std::function<bool(const std::shared_ptr<Resource> &res)> &isUnsaved) const;

private:
    std::weak_ptr<QVResourceListRowData> mRecord;
    std::weak_ptr<Resource> mObject;
    QByteArray mAsked;
};
