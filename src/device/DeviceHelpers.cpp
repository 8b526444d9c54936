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
        const auto c = uint8_t(ch);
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
    protectedPlus.replace(u'+', QStringLiteral("%2B"));
    return URLEncoding::URLDecode(protectedPlus);
}

} // namespace DeviceHelpers
