#include "admin/NetworkSettingsMessages.h"

#include <QStringList>

#include "core/StringConversions.h"
#include "panels/UnsendableText.h"

namespace NetworkSettingsMessages {

namespace {
QString NetworkSettingsFlag(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}
} // namespace

QString FieldText(const QString &text)
{
    QString clean;
    clean.reserve(text.size());
    for (const QChar c : text) {
        if (!UnsendableText::FirstRefused(QString(c), UnsendableText::Rule::FieldSeparatorsAndControls))
            clean += c;
    }
    return clean;
}

QString AddressText(const QString &text)
{
    QString clean;
    for (const QChar c : text) {
        if ((c >= u'0' && c <= u'9') || c == u'.')
            clean += c;
    }
    return clean;
}

QString ControllerLine(const ControllerSettings &s)
{
    using StringConversions::Hex32;
    const bool two = s.interfaces == 2;
    const QStringList fields = {QStringLiteral("#SET"),
                                FieldText(s.serialNumber),
                                Hex32(s.ipA),
                                Hex32(s.subA),
                                Hex32(s.gateway),
                                NetworkSettingsFlag(s.dhcpA),
                                FieldText(s.name),
                                two ? QStringLiteral("2") : QStringLiteral("1"),
                                Hex32(two ? s.ipB : 0),
                                Hex32(two ? s.subB : 0),
                                NetworkSettingsFlag(two && s.dhcpB)};
    return fields.join(u'|');
}

QString TouchscreenLine(const TouchscreenSettings &s)
{
    using StringConversions::Hex32;
    const QStringList fields = {QStringLiteral("#SET"),    FieldText(s.serialNumber), Hex32(s.ip),
                                Hex32(s.sub),              Hex32(s.gateway),          NetworkSettingsFlag(s.dhcp),
                                FieldText(s.name),         FieldText(s.controller),   QString::number(s.station)};
    return fields.join(u'|');
}

} // namespace NetworkSettingsMessages
