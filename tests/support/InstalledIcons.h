#pragma once
#include <QString>
#include <QStringList>

// A fixed sample of the SVG icons of one installed icon theme, for the tests and benchmarks that
// compare readers and renderers on real files. Reading everything a machine happens to hold costs
// minutes on one and nothing, silently, on another; a seeded choice from the sorted list of one
// named theme gives the same files wherever that theme's version is installed.
namespace InstalledIcons {

// tools/setup.sh installs it.
inline const QString kTheme = QStringLiteral("Adwaita");

// count files chosen with seed from the theme's regular *.svg files (links repeat other files and
// are left out), sorted by path. A theme with fewer files gives them all: callers assert the size,
// so a machine without the theme fails rather than passes with nothing read.
QStringList Sample(int count, const QString &theme = kTheme, quint32 seed = 20240611);

// What to tell when the sample comes out short.
QString Missing(const QString &theme = kTheme);

} // namespace InstalledIcons
