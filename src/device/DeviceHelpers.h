#pragma once
#include <QByteArray>
#include <QString>

// The device layer's text and network helpers that the shared utilities do not offer.
namespace DeviceHelpers {

// Only the characters a URL query cannot carry literally are escaped; "&", "=", "+" pass as they are.
QByteArray EncodeQueryLiteral(const QString &text);
// "%XX" escapes only: a "+" in a path is a "+", not a space.
QString DecodePath(const QString &text);

} // namespace DeviceHelpers
