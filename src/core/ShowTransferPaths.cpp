#include "core/ShowTransferPaths.h"

#include <QDir>

#include "base/Text.h"
#include "core/StringExtensions.h"

namespace ShowTransferPaths {

bool IsChildOf(const QString &path, const QString &folder)
{
    if (!platform::StartsWithText(path, folder))
        return false;
    const QString name = StringExtensions::PathStripTrailingSlash(path.mid(folder.size()));
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") && !name.contains(u'/')
           && !name.contains(u'\\') && !name.contains(QChar(0));
}

bool SkipsFile(const QString &path)
{
    const QString name = StringExtensions::PathLeaf(path);
    return platform::StartsWithText(name, QStringLiteral("._")) || platform::StartsWithText(name, QStringLiteral(".DS_"));
}

QString LocalPath(const QString &localRoot, const QString &showPath, const QString &devicePath)
{
    return QDir(localRoot).filePath(StringExtensions::PathStripTrailingSlash(devicePath.mid(showPath.size())));
}

} // namespace ShowTransferPaths
