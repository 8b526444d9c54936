#include "device/DeviceHelpers.h"

#include <QHostAddress>
#include <QNetworkInterface>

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

std::optional<uint32_t> ParseIPv4(const QString &text)
{
    QHostAddress address;
    if (!address.setAddress(text) || address.protocol() != QAbstractSocket::IPv4Protocol)
        return std::nullopt;
    return address.toIPv4Address();
}

} // namespace

QByteArray EncodeQueryLiteral(const QString &text)
{
    return Escape(text, [](char c) { return c > ' ' && c < 127 && !QByteArray("\"#%<>\\^`{|}").contains(c); },
                  false);
}

QString DecodePath(const QString &text)
{
    QString protectedPlus = text;
    protectedPlus.replace(u'+', QStringLiteral("%2B"));
    return URLEncoding::URLDecode(protectedPlus);
}

QString ColorToString(uint32_t argb)
{
    QString text = QStringLiteral("%1%2%3")
                       .arg((argb >> 16) & 255, 2, 16, QLatin1Char('0'))
                       .arg((argb >> 8) & 255, 2, 16, QLatin1Char('0'))
                       .arg(argb & 255, 2, 16, QLatin1Char('0'));
    if ((argb >> 24) != 0)
        text += QStringLiteral("%1").arg(argb >> 24, 2, 16, QLatin1Char('0'));
    return text;
}

bool IsHostReachable(const QString &host)
{
    QString address = host;
    const qsizetype colon = address.indexOf(u':');
    if (colon >= 0)
        address.truncate(colon);
    const auto target = ParseIPv4(address);
    if (!target)
        return false;
    for (const QNetworkInterface &iface : QNetworkInterface::allInterfaces()) {
        for (const QNetworkAddressEntry &entry : iface.addressEntries()) {
            if (entry.ip().protocol() != QAbstractSocket::IPv4Protocol)
                continue;
            const uint32_t mask = entry.netmask().toIPv4Address();
            if ((entry.ip().toIPv4Address() & mask) == (*target & mask))
                return true;
        }
    }
    return false;
}

} // namespace DeviceHelpers
