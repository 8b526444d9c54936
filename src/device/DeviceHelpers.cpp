/*
 * Converts text for URLs: it escapes a query value, decodes a path and blanks passwords for the
 * log, each result depending on the argument alone.
 */
#include "device/DeviceHelpers.h"

#include "core/URLEncoding.h"

namespace DeviceHelpers {

namespace {

QByteArray Escape(const QString &text, auto keep, bool spaceAsPlus)
{
    static const char hex[] = "0123456789ABCDEF";
    QByteArray out;
    const QByteArray bytes = text.toUtf8();
    out.reserve(bytes.size());
    for (char ch : bytes) {
        // Unsigned, since a negative char would make c >> 4 a negative index into hex.
        const auto c = uint8_t(ch);
        // Bytes from 128 up are escaped whatever keep says: "é" is C3 A9 in UTF-8 and becomes
        // "%C3%A9".
        if (c < 128 && keep(char(c)))
            out.append(char(c));
        else if (c == ' ' && spaceAsPlus)
            out.append('+');
        else {
            out.append('%');
            out.append(hex[c >> 4]);
            out.append(hex[c & 15]);
        }
    }
    return out;
}

} // namespace

QByteArray EncodeQueryLiteral(const QString &text)
{
    return Escape(text, [](char c) { return c > ' ' && c < 127 && !QByteArray("\"#%&+<=>\\^`{|}").contains(c); },
                  false);
}

QString DecodePath(const QString &text)
{
    QString protectedPlus = text;
    // Escaped first so that decoding gives the plus back: "a+b%20c" becomes "a%2Bb%20c", then "a+b
    // c".
    protectedPlus.replace(u'+', QStringLiteral("%2B"));
    return URLEncoding::URLDecode(protectedPlus);
}

QString URLForLog(const QString &url)
{
    const qsizetype query = url.indexOf(u'?');
    if (query < 0)
        return url;
    QStringList items = url.mid(query + 1).split(u'&');
    for (QString &item : items) {
        const QString name = item.section(u'=', 0, 0);
        // Whole names are compared: "old=x&older=y" becomes "old=***&older=y".
        if (name == u"old" || name == u"new")
            item = name + QStringLiteral("=***");
    }
    return url.left(query + 1) + items.join(u'&');
}

} // namespace DeviceHelpers
