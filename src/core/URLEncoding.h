#pragma once
#include <QString>

// Percent-encoding of URL paths (WebDAV requests) and query values (device requests).
// Characters 128 to 255 become one escape of their code, as the devices expect; characters above
// 255 become the escapes of their UTF-8 bytes, and URLDecode turns those back.
namespace URLEncoding {

// Keeps letters, digits, "-", ".", "/", "_", "~" and the apostrophe; a space is "%20".
QString URLEncodePath(const QString &text);
// Keeps letters, digits, "-", ".", "_", "~"; a space is "+".
QString URLEncodeString(const QString &text);
// "+" is a space, "%XX" the character of that code (or of a UTF-8 sequence above code 255).
QString URLDecode(const QString &text);

} // namespace URLEncoding
