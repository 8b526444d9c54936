#pragma once
#include <QString>

namespace LibConfig {
class Config;
}

// The user's changes to a settings file laid over the file as the card holds it now, so that storing
// them replaces nothing another client, or the card a device restarted on, put there since. base is
// what the page would have written from the file as it read it, mine what it writes now: what differs
// between the two is the user's change (a default the page writes for a key the file lacked is in
// both, and is none). The file's units (SettingsUnits) go whole: the user's where the user changed
// any of their keys, else the card's. Every other setting goes alone, keeping what fresh holds where
// the user left it; a group another client removed stays removed but for what the user changed in
// it; a key of a unit the user changed that neither the file as read nor mine holds keeps the card's
// value, unless it is a count or the list it counts. A list goes element by element only where it
// has one length as read, on the page and on the card; otherwise it is one value, and an array always is. In "/variables.cfg" the variables are
// records by name, found ignoring letter case as the page finds them (a rename is a removal and an
// addition) and changed by any other text, letter case too; the file holds nothing but them, as the
// page writes it. The work grows with the files: no tree may share a node with another.
namespace ConfigEdits {

// file: the settings file's path in the show, with or without its leading "/". asRead: the file as
// the page read it, which tells a key the page drops (one of a unit the user changed goes) from one
// the file never had (the card's stays); none where base is the file as read.
void LayOver(LibConfig::Config &fresh, const LibConfig::Config &base, const LibConfig::Config &mine,
             const QString &file, const LibConfig::Config *asRead = nullptr);

} // namespace ConfigEdits
