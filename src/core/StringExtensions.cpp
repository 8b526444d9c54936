/*
 * Cuts, joins and tests paths and short texts, with no state kept between calls. PathFile cuts
 * behind the last "/"; PathExtension, PathFileNoExtension and PathLeaf start from its result.
 * PathNormalize hands paths back unchanged, but PathCombine, PathDir and PathFile call it first,
 * so a change there reaches them and everything built on them.
 */
#include "core/StringExtensions.h"

#include "base/Numbers.h"

#include <QRegularExpression>

namespace StringExtensions {

namespace {

const QChar kSlash = QLatin1Char('/');
const QChar kBackslash = QLatin1Char('\\');

bool IsSeparator(QChar c)
{
    return c == kSlash || c == kBackslash;
}

} // namespace

QString PathNormalize(const QString &p)
{
    return p;
}

QString PlatformPath(const QString &p)
{
    return p;
}

QString PathStripTrailingSlash(const QString &p)
{
    if (!p.isEmpty() && IsSeparator(p.back()))
        return p.chopped(1);
    return p;
}

QString PathCombine(const QString &a, const QString &b)
{
    // Dropping one end separator keeps "a/" and "b" from giving "a//b"; a leading "/" in b serves
    // as the separator instead.
    QString result = PathStripTrailingSlash(PathNormalize(a));
    if (!b.startsWith(kSlash))
        result += kSlash;
    return result + PathNormalize(b);
}

QString PathDir(const QString &p)
{
    QString path = PathNormalize(p);
    qsizetype slash = path.lastIndexOf(kSlash);
    return slash < 0 ? QString() : path.left(slash + 1);
}

QString PathFile(const QString &p)
{
    QString path = PathNormalize(p);
    // Without a slash lastIndexOf gives -1, so the cut starts at 0 and the whole text is the name.
    return path.mid(path.lastIndexOf(kSlash) + 1);
}

QString PathExtension(const QString &p)
{
    QString file = PathFile(p);
    qsizetype dot = file.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : file.mid(dot + 1);
}

QString PathFileNoExtension(const QString &p)
{
    QString file = PathFile(p);
    QString extension = PathExtension(p);
    // "a." has an empty extension too and keeps its dot. Otherwise the extra 1 below takes the dot
    // away.
    if (extension.isEmpty())
        return file;
    // The last extension goes, so 'a.txt.b.txt' keeps 'a.txt.b'.
    return file.left(file.size() - extension.size() - 1);
}

QString PathForceTrailingSlash(const QString &p)
{
    return p.endsWith(kSlash) ? p : p + kSlash;
}

bool PathIsDirectory(const QString &p)
{
    return !p.isEmpty() && IsSeparator(p.back());
}

QString PathLeaf(const QString &p)
{
    // "a/b/" gives "b" here, where PathFile alone gives an empty text.
    QString path = p.endsWith(kSlash) ? p.chopped(1) : p;
    return PathFile(path);
}

bool BeginsWith(const QString &text, const QString &prefix)
{
    return text.startsWith(prefix, Qt::CaseSensitive);
}

int64_t HexValue(const QString &text)
{
    uint64_t value = 0;
    qsizetype i = 0;
    for (; i < text.size(); ++i) {
        const int digit = platform::HexDigit(text[i]);
        if (digit < 0)
            break;
        // Unsigned so an over-long run wraps instead of being undefined.
        value = value * 16 + uint64_t(digit);
    }
    // i tells a missing number from a real zero: "z" gives -1, "0" gives 0, and "1Fz" gives 1 * 16
    // + 15 = 31.
    return i == 0 ? -1 : int64_t(value);
}

int64_t InStrRev(const QString &text, int64_t start, const QString &find)
{
    if (find.isEmpty())
        return 0;
    qsizetype limit = start <= 0 || start > text.size() ? text.size() : qsizetype(start);
    int64_t found = 0;
    qsizetype from = 0;
    while (true) {
        qsizetype at = text.indexOf(find, from, Qt::CaseInsensitive);
        // Later hits end further right, so the first one past the limit ends the search. For "aa"
        // in "aaaa" with start 3, the hits at 0 and 1 fit, the one at 2 ends at 4, and the answer
        // is 2.
        if (at < 0 || at + find.size() > limit)
            break;
        found = at + 1;
        from = at + 1;
    }
    return found;
}

bool IsANumber(const QString &text)
{
    return platform::LeadingNumber(text) != 0 || text == QLatin1String("0");
}

bool OnlyContainsChars(const QString &text, const QString &allowed)
{
    if (text.isEmpty())
        return true;
    // "a-z" in allowed acts as a range, and a literal "]" must come escaped. A pattern that does
    // not compile answers false.
    QRegularExpression expression(QStringLiteral("^([") + allowed + QStringLiteral("]*)$"));
    if (!expression.isValid())
        return false;
    return expression.match(text).hasMatch();
}

QString RemoveFirst(const QString &text, const QString &part)
{
    if (part.isEmpty())
        return text;
    const qsizetype at = text.indexOf(part, 0, Qt::CaseInsensitive);
    return at < 0 ? text : text.left(at) + text.mid(at + part.size());
}

QString Trim(const QString &text, const QString &characters)
{
    auto inSet = [&](QChar c) { return characters.contains(c, Qt::CaseInsensitive); };
    qsizetype first = 0;
    while (first < text.size() && inSet(text[first]))
        ++first;
    if (first >= text.size())
        return QString();
    qsizetype last = text.size() - 1;
    while (last > first && inSet(text[last]))
        --last;
    return text.mid(first, last - first + 1);
}

} // namespace StringExtensions
