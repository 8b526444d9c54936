#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "device/ShowWrite.h"
#include "panels/QVResourceListRowData.h"

class Resource;

// What a row of a record list holds around a store that did not go through, and after Revert, as
// every page that stores its records row by row has it (the numbered pages, the cue page, the
// stations page): the record stays in its row as an edit to apply, under the number its file has,
// with the number typed for it pending again; Revert puts the row back to its saved copy, under that
// number, and the next edit is an edit again.
namespace RecordRowStates {

// A copy of res as stored or read, its kind kept: the saved state Revert goes back to. None for none.
std::shared_ptr<Resource> SavedCopy(const std::shared_ptr<Resource> &res);
// What a place of res's number, kind and folder holds while it has no file: no record.
std::shared_ptr<Resource> BlankPlace(const Resource &res);

// The row has no file of its own on the card: a record made here that the device never took (a
// paste it refused), or a place the page read as having none. Stored, it is a new file under its
// number, looked for first, and no file is deleted for it: one listed under its number is another's.
bool WithoutOwnFile(const QVResourceListRowData &record);

// A store of res, the record record holds, did not go through: res keeps number (its file's, or the
// row's for a record without a file), with typed pending again (-1: none was typed), and record holds
// an edit to apply. renumbered: the row whose number changed with the record, which takes number
// back; null when none did.
void NotStored(QVResourceListRowData &record, Resource &res, int64_t number, int64_t typed,
               QVResourceListRowData *renumbered);

// The user declined to have res, the record record holds, replace the file under the number typed
// for it (asked: the overwrite question answered Cancel), or the page refused that number in words:
// nothing is stored, the number typed goes, and whatever else res holds stays in the row as an edit
// to apply, not stored unasked (leaving the row, the page or the window) until the user changes it or
// applies it, as a record the device refused is. neverStored: a record the device never had, all of
// it an edit. False when nothing is left to apply: res is what the device holds.
bool KeepDeclined(QVResourceListRowData &record, Resource &res, bool neverStored, bool asked);
// The row holds just what the user chose at the overwrite question not to store over what is there,
// still to apply: closing names it apart from what could not be stored.
bool HoldsDeclined(const QVResourceListRowData &record);
bool HoldsDeclined(const QVResourceListRowDataPtr &record);

// Chosen, the row shows an edit to apply: the device has not taken its record, and no store of it is
// under way.
bool EditToApply(const QVResourceListRowData &record);

// Revert: the row's record is its saved copy again, of the same kind, under the number stored and
// with none pending; a row with no store of it under way holds no edit any more. False, with nothing
// changed, for a row without a saved copy (never read, or never stored): there is nothing to go back to.
bool Revert(QVResourceListRowData &record);

// What a store laid over the card (OverTheCard) found there when it read the file.
struct CardRecord {
    // The record as the card held it; none where the card had no file, or the store nothing read.
    std::shared_ptr<Resource> held;
    // Another client or another card had changed it since it was read: the edits went over it.
    bool laid = false;
};

// The store of res, whose row read it as read (its saved copy from before the store), goes over its
// file as the card holds it when the store reads it (ShowWrite::Over, which reads a renumbered one
// under its old number and a ranged one by its range), by the rule every store over the card keeps
// (StoreOverCard): where the card holds what was read, or nothing was ever read, res goes as it is,
// and where the file has gone it is stored again whole; otherwise the user's edits (res against
// read) are laid over the card's record in res itself (LayEditsOver), which is what goes, or nothing
// where the card holds that already. A file that holds no whole record of the kind
// (Resource::IsWhole) is refused (DeviceCodes::FileNotWhole). found hears what the card held, before
// anything goes.
ShowWrite::LayOver OverTheCard(std::shared_ptr<Resource> res, std::shared_ptr<const Resource> read,
                               std::function<void(const CardRecord &found)> found);

} // namespace RecordRowStates
