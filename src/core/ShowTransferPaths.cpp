/*
 * Checks and builds the paths of a show download using text alone, without touching the disk.
 * IsChildOf is the test a listed path has to pass before LocalPath maps it, because LocalPath does
 * no checking itself. ArrivalFolderName and IsArrivalFolder share one mark and one suffix length
 * and must change together.
 */
#include "core/ShowTransferPaths.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

#include "base/Text.h"
#include "core/StringExtensions.h"

namespace ShowTransferPaths {

namespace {
const QLatin1String kArrivalMark(".incomplete-download-");

bool IsSuffixCharacter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}
} // namespace

bool IsChildOf(const QString &path, const QString &folder)
{
    if (!platform::StartsWithText(path, folder))
        return false;
    // The name is empty when path is the folder itself, which is refused below.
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
    // showPath needs its trailing slash: a remainder that starts with a slash is absolute, and
    // QDir would return it without localRoot.
    return QDir(localRoot).filePath(StringExtensions::PathStripTrailingSlash(devicePath.mid(showPath.size())));
}

QString ArrivalFolderName(const QString &showName, const QString &suffix)
{
    return QLatin1Char('.') + showName + kArrivalMark + suffix;
}

bool IsArrivalFolder(const QString &path)
{
    const QString name = QFileInfo(path.size() > 1 ? StringExtensions::PathStripTrailingSlash(path) : path).fileName();
    // For ".Gala.incomplete-download-a1B2c3" this is 32 - 6 - 21 = 5, where the mark begins. Short
    // names give a negative number, which the test below stops before sliced.
    const qsizetype mark = name.size() - kArrivalSuffixLength - kArrivalMark.size();
    // A dot, at least one character of the show's name, the mark and the suffix.
    if (mark < 2 || !name.startsWith(u'.') || QStringView(name).sliced(mark, kArrivalMark.size()) != kArrivalMark)
        return false;
    const QStringView suffix = QStringView(name).sliced(mark + kArrivalMark.size());
    return std::all_of(suffix.begin(), suffix.end(), IsSuffixCharacter);
}

QString ArrivalLock(const QString &arrivalFolder)
{
    return StringExtensions::PathStripTrailingSlash(arrivalFolder) + QStringLiteral(".lock");
}

} // namespace ShowTransferPaths
