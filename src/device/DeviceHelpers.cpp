#include "device/DeviceHelpers.h"

#include <QHostAddress>
#include <QNetworkInterface>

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

bool IsUnreserved(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.'
        || c == '_' || c == '~';
}

std::optional<uint32_t> ParseIPv4(const QString &text)
{
    QHostAddress address;
    if (!address.setAddress(text) || address.protocol() != QAbstractSocket::IPv4Protocol)
        return std::nullopt;
    return address.toIPv4Address();
}

} // namespace

QByteArray EncodePath(const QString &path)
{
    return Escape(path, [](char c) { return IsUnreserved(c) || c == '/' || c == '\''; }, false);
}

QByteArray EncodeQueryValue(const QString &text)
{
    return Escape(text, IsUnreserved, true);
}

QByteArray EncodeQueryLiteral(const QString &text)
{
    return Escape(text, [](char c) { return c > ' ' && c < 127 && !QByteArray("\"#%<>\\^`{|}").contains(c); },
                  false);
}

QString DecodePath(const QByteArray &text)
{
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            bool ok = false;
            const int value = text.mid(i + 1, 2).toInt(&ok, 16);
            if (ok) {
                out.append(char(value));
                i += 2;
                continue;
            }
        }
        out.append(text[i]);
    }
    return QString::fromUtf8(out);
}

int64_t HexValue(const QByteArray &text)
{
    int64_t value = 0;
    qsizetype i = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            break;
        if (value > (INT64_MAX >> 4))
            return -1; // more digits than any chunk can have
        value = value * 16 + digit;
    }
    return i == 0 ? -1 : value;
}

QString PathCombine(const QString &base, const QString &relative)
{
    QString left = base;
    if (left.endsWith(u'/') || left.endsWith(u'\\'))
        left.chop(1);
    if (relative.startsWith(u'/'))
        return left + relative;
    return left + u'/' + relative;
}

QString PathLeaf(const QString &path)
{
    QString p = path;
    if (p.endsWith(u'/'))
        p.chop(1);
    const qsizetype slash = p.lastIndexOf(u'/');
    return slash < 0 ? p : p.mid(slash + 1);
}

QString IPToString(uint32_t address)
{
    return QStringLiteral("%1.%2.%3.%4")
        .arg(address >> 24)
        .arg((address >> 16) & 255)
        .arg((address >> 8) & 255)
        .arg(address & 255);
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
