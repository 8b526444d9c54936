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
// The folder a store of the show object at path makes when it is missing: the object's folder when
// that lies directly in the show ("macros/"), else nothing. A deeper folder (a zone, a cue stack, a
// station) is an object of its own, made by its page: a store never brings one back.
QString KindFolder(const QString &objectPath);

} // namespace DeviceHelpers
