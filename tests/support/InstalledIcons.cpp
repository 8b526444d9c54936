#include "InstalledIcons.h"

#include <QDir>
#include <QDirIterator>
#include <random>

namespace InstalledIcons {

namespace {
const QString kIconRoot = QStringLiteral("/usr/share/icons/");
}

QStringList Sample(int count, const QString &theme, quint32 seed)
{
    QStringList paths;
    QDirIterator it(kIconRoot + theme, {QStringLiteral("*.svg")}, QDir::Files | QDir::NoSymLinks,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        paths << it.next();
    paths.sort();
    // The first count places of a seeded shuffle. The engine's numbers are fixed by the standard;
    // the library's distributions are not, so the choice takes the raw numbers.
    std::mt19937 random(seed);
    const qsizetype chosen = std::min<qsizetype>(count, paths.size());
    for (qsizetype i = 0; i < chosen; ++i)
        paths.swapItemsAt(i, i + qsizetype(random() % quint32(paths.size() - i)));
    paths.resize(chosen);
    paths.sort();
    return paths;
}

QString Missing(const QString &theme)
{
    return QStringLiteral("too few SVG icons under ") + kIconRoot + theme
           + QStringLiteral(" (tools/setup.sh installs adwaita-icon-theme)");
}

} // namespace InstalledIcons
