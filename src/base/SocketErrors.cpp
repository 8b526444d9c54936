/*
 * Folds Qt's many socket errors into the few numbers the rest of the program uses, so several
 * causes share one code and the original cannot be recovered from it.
 */
#include "base/SocketErrors.h"

namespace platform::SocketErrors {

int Code(QAbstractSocket::SocketError error)
{
    // There is no default, so a compiler that checks switches can point out an enumerator without
    // a case. The final return catches values outside the enumeration. NoError and TimedOut are
    // not produced here: a socket time-out counts as a lost connection.
    switch (error) {
    case QAbstractSocket::ConnectionRefusedError:
    case QAbstractSocket::RemoteHostClosedError:
    case QAbstractSocket::NetworkError:
    case QAbstractSocket::SocketTimeoutError:
    case QAbstractSocket::ProxyConnectionClosedError:
    case QAbstractSocket::SslHandshakeFailedError:
        return LostConnection;
    case QAbstractSocket::HostNotFoundError:
    case QAbstractSocket::ProxyNotFoundError:
        return NameResolutionError;
    case QAbstractSocket::AddressInUseError:
        return AddressInUseError;
    case QAbstractSocket::SocketAddressNotAvailableError:
        return InvalidPortError;
    case QAbstractSocket::SocketResourceError:
        return OutOfMemoryError;
    case QAbstractSocket::UnsupportedSocketOperationError:
    case QAbstractSocket::OperationError:
    case QAbstractSocket::TemporaryError:
        return InvalidStateError;
    case QAbstractSocket::SocketAccessError:
    case QAbstractSocket::DatagramTooLargeError:
    case QAbstractSocket::UnfinishedSocketOperationError:
    case QAbstractSocket::ProxyAuthenticationRequiredError:
    case QAbstractSocket::ProxyConnectionRefusedError:
    case QAbstractSocket::ProxyConnectionTimeoutError:
    case QAbstractSocket::ProxyProtocolError:
    case QAbstractSocket::SslInternalError:
    case QAbstractSocket::SslInvalidUserDataError:
    case QAbstractSocket::UnknownSocketError:
        return OpenDriverError;
    }
    return OpenDriverError;
}

} // namespace platform::SocketErrors
