/*
 * Keeps only the server spellings that differ from the program's encoding, and builds request
 * targets from them. A spelling learnt for a folder also serves the paths below it.
 */
#include "device/ServerSpellings.h"

#include "core/StringExtensions.h"
#include "core/URLEncoding.h"

namespace {

bool IsRequestTarget(const QString &spelling)
{
    for (QChar c : spelling)
        if (c.unicode() <= u' ' || c.unicode() >= 127)
            return false;
    return true;
}

} // namespace

void ServerSpellings::Learn(const QString &path, const QString &spelling)
{
    const QString key = StringExtensions::PathStripTrailingSlash(path);
    const QString value = StringExtensions::PathStripTrailingSlash(spelling);
    if (key.isEmpty() || !IsRequestTarget(value))
        return;
    // Case is ignored, so "%c3" and "%C3" count as equal. Removing the key also drops a different
    // spelling learnt earlier.
    if (URLEncoding::URLEncodePath(key).compare(value, Qt::CaseInsensitive) == 0)
        mSpellings.remove(key);
    else
        mSpellings.insert(key, value);
}

QString ServerSpellings::Spell(const QString &path) const
{
    if (!mSpellings.isEmpty()) {
        // Tries the whole path, then shorter ones cut at each slash: "/a/b/c", "/a/b", "/a". The
        // remainder keeps its leading slash.
        for (qsizetype end = path.size(); end > 0; end = path.lastIndexOf(u'/', end - 1)) {
            const auto known = mSpellings.constFind(path.left(end));
            if (known != mSpellings.cend())
                return *known + URLEncoding::URLEncodePath(path.mid(end));
        }
    }
    return URLEncoding::URLEncodePath(path);
}
