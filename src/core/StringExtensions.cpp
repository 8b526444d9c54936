#include "core/StringExtensions.h"

#include "base/Numbers.h"
#include "platform/Graphics.h"

#include <QRegularExpression>

namespace StringExtensions {

namespace {

const QChar kSlash = QLatin1Char('/');
const QChar kBackslash = QLatin1Char('\\');
const QString kEllipsis = QStringLiteral("\u2026");

bool IsSeparator(QChar c)
{
    return c == kSlash || c == kBackslash;
}

// Lengths count characters, so a surrogate pair goes as one.
QString FirstCharacters(const QString &text, qsizetype count)
{
    qsizetype i = 0;
    for (qsizetype n = 0; n < count && i < text.size(); ++n)
        i += text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
    return text.left(i);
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

QString Truncate(const QString &text, const platform::Graphics &g, int64_t width)
{
    const double pointWidth = g.TextWidth(QStringLiteral("."));
    // A long text (a list of thousands of channels) is judged by a prefix twice the width in points:
    // once that is too wide, so is the whole, which is then never measured.
    const qsizetype probe =
        pointWidth > 0 ? qsizetype(std::clamp<double>(2.0 * double(width) / pointWidth, 0, 1e9)) + 16 : text.size();
    const bool prefixFits = text.size() <= probe || g.TextWidth(text.left(probe)) <= double(width);
    if (prefixFits && g.TextWidth(text) <= double(width))
        return text;

    // One cheap cut first: no character is narrower than a point.
    QString kept = text;
    if (pointWidth > 0)
        kept = FirstCharacters(text, qsizetype(std::clamp<double>(double(width) / pointWidth, 0, double(text.size()))));
    // The longest beginning of that, without trailing blanks, that fits with the ellipsis: found by
    // halving, as one measure per character is too slow for a list that repaints many such cells.
    const auto beginning = [&](qsizetype length) {
        if (length > 0 && length < kept.size() && kept[length - 1].isHighSurrogate() && kept[length].isLowSurrogate())
            --length;
        QString part = kept.left(length);
        while (part.endsWith(QLatin1Char(' ')))
            part.chop(1);
        return part;
    };
    const auto fits = [&](qsizetype length) { return g.TextWidth(beginning(length) + kEllipsis) <= double(width); };
    if (fits(kept.size()))
        return beginning(kept.size()) + kEllipsis;
    qsizetype shortest = 0;
    qsizetype longest = kept.size();
    while (longest - shortest > 1) {
        const qsizetype middle = shortest + (longest - shortest) / 2;
        if (fits(middle))
            shortest = middle;
        else
            longest = middle;
    }
    kept = beginning(shortest);
    return kept + kEllipsis;
}

} // namespace StringExtensions
