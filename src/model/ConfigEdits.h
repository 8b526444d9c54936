#pragma once
#include <QString>

namespace LibConfig {
class Config;
}

// The user's changes to a settings file laid over the file as the card holds it now, so that storing
// them replaces nothing another client, or the card a device restarted on, put there since. base is
// what the page would have written from the file as it read it, mine what it writes now: what differs
// between the two is the user's change (a default the page writes for a key the file lacked is in
// both, and is none). Each unit the user changed takes mine's value in fresh, or leaves fresh where
// mine has none; every other setting keeps what fresh holds, and a group another client removed stays
// removed but for the units the user changed.
// A unit is one setting, or a list or array whole; a list whose length the user left alone goes
// element by element. Keys that mean something only together go together: in "/show.cfg" the DMX
// universe patch (the universe list, its count and the ports' universes that index it) and the
// show's position (both coordinates and the offset the page removes). In a station's "station.cfg"
// the style with its driver, hub, counts and pages; the web access with its login; the viewport's
// width, height and scale; the indicator colours. In "/variables.cfg" the variables are records by
// name, compared ignoring case as the page compares them (a rename is a removal and an addition),
// and the file holds nothing but them, as the page writes it.
namespace ConfigEdits {

// file: the settings file's path in the show, with or without its leading "/".
void LayOver(LibConfig::Config &fresh, const LibConfig::Config &base, const LibConfig::Config &mine,
             const QString &file);

} // namespace ConfigEdits
