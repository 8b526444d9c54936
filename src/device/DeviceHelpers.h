#pragma once
#include <QByteArray>
#include <QString>

// The device layer's text and network helpers that the shared utilities do not offer.
namespace DeviceHelpers {

// One query value: the characters a URL query cannot carry literally are escaped, and so are "&", "=" and
// "+", which would start another parameter or read as a space. "," and the other marks pass as they are.
QByteArray EncodeQueryLiteral(const QString &text);
// "%XX" escapes only: a "+" in a path is a "+", not a space.
QString DecodePath(const QString &text);
// A request's URL or path as the log may show it: the values of the password parameters ("old",
// "new") are blanked, whatever else the query holds.
QString URLForLog(const QString &url);

} // namespace DeviceHelpers
