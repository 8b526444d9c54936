#pragma once
#include <QtGlobal>

#include "base/SocketErrors.h"

// Every code that the transport hands to a QVWebDAVListener or QVHTTPListener, by name, so that no
// number means two things. Three kinds share the one integer:
// - the framework's socket codes (100 to 110, platform::SocketErrors), passed on unchanged;
// - HTTP statuses (100 to 999), passed on as the server sent them;
// - the transport's own conditions, numbered from 1100 so that they meet neither of the above.
//   The device layer's own codes keep out of 1100 to 1199.
namespace TransportCodes {

// -- Socket codes
inline constexpr qint64 LostConnection = platform::SocketErrors::LostConnection;
// No reply in time; also an HTTP request to a device on an unreachable subnet, never sent.
inline constexpr qint64 TimedOut = platform::SocketErrors::TimedOut;

// -- HTTP statuses the program looks at
inline constexpr qint64 Unauthorized = 401;
inline constexpr qint64 Forbidden = 403;
inline constexpr qint64 NotFound = 404;
inline constexpr qint64 MultiStatus = 207;
inline constexpr qint64 FirstHTTPError = 400;

// -- The transport's own conditions
// A reply that is no HTTP, whose framing contradicts itself, or a listing or multi-status body that
// is no multi-status document.
inline constexpr qint64 MalformedReply = 1101;
// A reply body longer than the socket's stated limit; it is not read.
inline constexpr qint64 BodyTooLarge = 1102;
// A file of this computer that a request sends could not be opened or read to its end (a folder, no
// permission, or a file cut short while it went); the request is abandoned.
inline constexpr qint64 LocalFileUnreadable = 1103;
// A request that could not be sent at all has DeviceCodes::NotStarted: the device, not the socket, tells it.

static_assert(MalformedReply > 999 && BodyTooLarge > 999 && LocalFileUnreadable > 999,
              "the transport's own codes meet no HTTP status and no socket code");

// -- Acknowledgement types of FILE_ReceiveACK
enum AckType : qint64 {
    AckFolderCreated = 1,
    AckDeleted = 2,
    AckMoved = 3,
    AckStored = 4,
    AckCopied = 5,
};

// -- Request type of a firmware upload's progress line in HTTP_ReceiveResponse
inline constexpr qint64 UploadProgress = 10;

} // namespace TransportCodes
