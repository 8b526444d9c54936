#pragma once
#include <QtGlobal>
#include <atomic>
#include <thread>

class QAbstractSocket;

// Reading a large reply without extra copies or page faults.
namespace platform::SocketIO {

// Reads up to max bytes of a connected socket into place: first what Qt has already buffered, then
// straight from the connection, so the bytes are copied once, by the system. Never waits; answers the
// bytes read. An end or error of the connection is left for Qt's own next read to find and report.
qint64 ReadInto(QAbstractSocket &socket, char *to, qint64 max);

// Closes a finished connection without holding the caller while the system tears it down: the socket
// is closed at once, the connection itself when the next request has gone (ConnectionsWaitNoLonger),
// so that its teardown overlaps the wait for that request's answer; or a moment later if none goes.
// A socket of no connection is just closed.
void CloseWhenNextRequestHasGone(QAbstractSocket &socket);
// The next request has gone: the connections waiting to close do now.
void ConnectionsWaitNoLonger();

// Asks the system to back the whole pages of a large buffer with large pages, so that filling it
// takes a few page faults instead of one per page.
void PreferLargePages(char *data, qint64 size);

// Readies the pages of a large buffer that is being filled from its front: a thread of its own asks
// the system for them a slice at a time, a little ahead of the filling, so the thread that fills the
// buffer seldom stops while the system finds and clears a page, and a filling that stalls holds no
// more memory than it would without. It never reads or writes a byte of the buffer. Destroying it
// stops the thread, after the slice under way; the buffer must outlive it.
class PageWarmer {
public:
    PageWarmer(char *data, qint64 size);
    ~PageWarmer();
    PageWarmer(const PageWarmer &) = delete;
    PageWarmer &operator=(const PageWarmer &) = delete;

    // The filling has reached this many bytes from the front.
    void Filled(qint64 bytes);

private:
    std::atomic<qint64> mFilled{0};
    std::atomic<bool> mStop{false};
    std::thread mThread;
};

} // namespace platform::SocketIO
