/*
 * Finds a font name in a fixed table and falls back to the name itself when it is not there.
 */
#include "platform/Fonts.h"

#include "base/Text.h"

namespace platform::Fonts {

namespace {
// These stand above the table because its entries copy them while they are initialised, in order
// of definition.
const QString sans = QStringLiteral("DejaVu Sans");
const QString mono = QStringLiteral("DejaVu Sans Mono");

struct Entry {
    const char *name;
    Face face;
};

// New names go here.
const Entry table[] = {
    {"System", {sans, 13, false}},
    {"SmallSystem", {sans, 11, false}},
    {"Lucida Grande", {sans, 13, false}},
    {"Geneva", {sans, 12, false}},
    {"Arial Bold", {sans, 12, true}},
    {"Helvetica Neue", {sans, 13, false}},
    {"Bitstream Vera Sans Mono", {mono, 12, false}},
};
} // namespace

Face Lookup(const QString &name)
{
    for (const Entry &entry : table)
        if (SameText(name, QLatin1String(entry.name)))
            return entry.face;
    // "Courier", for example, gives the family "Courier" at 12 pixels, not bold.
    return Face{name, 12, false};
}

} // namespace platform::Fonts
