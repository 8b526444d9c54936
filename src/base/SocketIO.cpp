#include "base/SocketIO.h"

#include <QAbstractSocket>
#include <QCoreApplication>
#include <QPointer>
#include <QTimer>
#include <limits>
#include <system_error>
#include <utility>
#include <vector>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace platform::SocketIO {

namespace {

// How long a finished connection waits at most for the next request to go.
constexpr int kCloseWaitMs = 2;

// The descriptors of finished connections waiting to close, and the timer that closes them anyway.
// Sockets live on the main thread, and so do these.
std::vector<int> &WaitingToClose()
{
    static std::vector<int> descriptors;
    return descriptors;
}
QPointer<QTimer> &CloseTimer()
{
    static QPointer<QTimer> timer;
    return timer;
}

} // namespace

void CloseWhenNextRequestHasGone(QAbstractSocket &socket)
{
#ifdef Q_OS_UNIX
    // A copy of the descriptor holds the connection open: the socket's close lets go of its own only.
    const qintptr descriptor = socket.socketDescriptor();
    const int kept =
        descriptor >= 0 && QCoreApplication::instance() ? ::fcntl(int(descriptor), F_DUPFD_CLOEXEC, 0) : -1;
    socket.abort();
    if (kept < 0)
        return;
    WaitingToClose().push_back(kept);
    QPointer<QTimer> &timer = CloseTimer();
    if (!timer) {
        timer = new QTimer(QCoreApplication::instance());
        timer->setSingleShot(true);
        QObject::connect(timer, &QTimer::timeout, timer, [] { ConnectionsWaitNoLonger(); });
    }
    if (!timer->isActive())
        timer->start(kCloseWaitMs);
#else
    socket.abort();
#endif
}

void ConnectionsWaitNoLonger()
{
#ifdef Q_OS_UNIX
    if (WaitingToClose().empty())
        return;
    for (const int descriptor : std::exchange(WaitingToClose(), {}))
        ::close(descriptor);
    // Stopped, it wakes nobody while the device answers the request that has gone.
    if (QTimer *timer = CloseTimer())
        timer->stop();
#endif
}

qint64 ReadInto(QAbstractSocket &socket, char *to, qint64 max)
{
    qint64 got = 0;
    if (max <= 0)
        return 0;
    // Reading Qt's buffer, even when it cannot fill the request, also lets Qt watch the connection again.
    if (socket.bytesAvailable() > 0) {
        const qint64 buffered = socket.read(to, max);
        if (buffered > 0)
            got = buffered;
    }
#ifdef Q_OS_UNIX
    const qintptr descriptor = socket.socketDescriptor();
    if (descriptor < 0 || socket.state() != QAbstractSocket::ConnectedState)
        return got;
    while (got < max) {
        const ssize_t n = ::recv(int(descriptor), to + got, size_t(max - got), MSG_DONTWAIT);
        if (n > 0) {
            got += n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        // Nothing more for now, or the end: Qt's read notifier still sees the connection and reports it.
        break;
    }
#endif
    return got;
}

void PreferLargePages(char *data, qint64 size)
{
#if defined(Q_OS_LINUX) && defined(MADV_HUGEPAGE)
    constexpr quintptr kLargePage = 2 * 1024 * 1024;
    const quintptr begin = (quintptr(data) + kLargePage - 1) & ~(kLargePage - 1);
    const quintptr end = (quintptr(data) + quintptr(size)) & ~(kLargePage - 1);
    if (end > begin)
        ::madvise(reinterpret_cast<void *>(begin), end - begin, MADV_HUGEPAGE);
#else
    Q_UNUSED(data);
    Q_UNUSED(size);
#endif
}

PageWarmer::PageWarmer(char *data, qint64 size)
{
#if defined(Q_OS_LINUX) && defined(MADV_POPULATE_WRITE)
    const quintptr page = quintptr(::sysconf(_SC_PAGESIZE));
    const quintptr start = quintptr(data);
    const quintptr begin = (start + page - 1) & ~(page - 1);
    const quintptr end = (start + quintptr(size)) & ~(page - 1);
    if (end <= begin)
        return;
    const auto warm = [this, start, begin, end] {
        // A large page at a time, the system fills such a slice in one go; never more than a few
        // milliseconds of a fast connection ahead of the filling.
        constexpr quintptr kSlice = 2 * 1024 * 1024;
        constexpr qint64 kAhead = 32 * 1024 * 1024;
        for (quintptr at = begin; at < end; at += kSlice) {
            qint64 filled = mFilled.load();
            while (!mStop.load() && qint64(at - start) - filled > kAhead) {
                mFilled.wait(filled);
                filled = mFilled.load();
            }
            if (mStop.load())
                return;
            // Pages the filling reached first are left as they are. A system without the request
            // leaves every page to be found when first written, as without this thread.
            if (::madvise(reinterpret_cast<void *>(at), qMin(kSlice, end - at), MADV_POPULATE_WRITE) != 0)
                return;
        }
    };
    try {
        mThread = std::thread(warm);
    } catch (const std::system_error &) {
        // No thread to spare: the filling finds the pages itself.
    }
#else
    Q_UNUSED(data);
    Q_UNUSED(size);
#endif
}

PageWarmer::~PageWarmer()
{
    mStop.store(true);
    // A changed value wakes a thread waiting for the filling.
    mFilled.store(std::numeric_limits<qint64>::max());
    mFilled.notify_all();
    if (mThread.joinable())
        mThread.join();
}

void PageWarmer::Filled(qint64 bytes)
{
    mFilled.store(bytes);
    mFilled.notify_all();
}

} // namespace platform::SocketIO
