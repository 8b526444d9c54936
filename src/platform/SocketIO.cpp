#include "platform/SocketIO.h"

#include <QAbstractSocket>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <sys/mman.h>
#include <sys/socket.h>
#endif

namespace platform::SocketIO {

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

} // namespace platform::SocketIO
