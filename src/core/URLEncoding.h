#pragma once
#include <QString>

// Percent-encoding of URL paths (WebDAV requests) and query values (device requests).
// Characters 128 to 255 become one escape of their code, as the devices expect; characters above
// 255 become the escapes of their UTF-8 bytes. URLDecode reads any run of escapes that is UTF-8 as
// UTF-8, as servers that name files in UTF-8 list them, and every other escape as one character.
namespace URLEncoding {

// Keeps letters, digits, "-", ".", "/", "_", "~" and the apostrophe; a space is "%20".
QString URLEncodePath(const QString &text);
// Keeps letters, digits, "-", ".", "_", "~"; a space is "+".
QString URLEncodeString(const QString &text);
// "+" is a space; a run of escapes that spells a UTF-8 character of code 128 or above is that
// character, any other "%XX" the character of code XX.
QString URLDecode(const QString &text);

} // namespace URLEncoding
