#pragma once
#include <QtGlobal>

class QAbstractSocket;

// Reading a large reply without extra copies or page faults.
namespace platform::SocketIO {

// Reads up to max bytes of a connected socket into place: first what Qt has already buffered, then
// straight from the connection, so the bytes are copied once, by the system. Never waits; answers the
// bytes read. An end or error of the connection is left for Qt's own next read to find and report.
qint64 ReadInto(QAbstractSocket &socket, char *to, qint64 max);

// Asks the system to back the whole pages of a large buffer with large pages, so that filling it
// takes a few page faults instead of one per page.
void PreferLargePages(char *data, qint64 size);

} // namespace platform::SocketIO
