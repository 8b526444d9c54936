#include "IconSample.h"

#include <QDir>
#include <QDirIterator>

#ifndef BREVANT_TESTS_DIR
#define BREVANT_TESTS_DIR ""
#endif

namespace IconSample {

QString Folder()
{
    // CTest names the source folder; a test program run by hand finds it where it was built from.
    const QString source = qEnvironmentVariable("BREVANT_SOURCE_DIR");
    const QString tests = source.isEmpty() ? QStringLiteral(BREVANT_TESTS_DIR) : source + QStringLiteral("/tests");
    return tests + QStringLiteral("/data/icons");
}

QStringList Files()
{
    QStringList paths;
    QDirIterator it(Folder(), {QStringLiteral("*.svg")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        paths << it.next();
    paths.sort();
    return paths;
}

} // namespace IconSample
