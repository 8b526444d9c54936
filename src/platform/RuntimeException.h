#pragma once
#include <QString>
#include <stdexcept>

// The program's general run-time error: a number and a message. Parsers throw it for the caller
// to catch; one that escapes reaches the application's error handler.
namespace platform {

class RuntimeException : public std::runtime_error {
public:
    RuntimeException(int errorNumber, const QString &message)
        : std::runtime_error(message.toStdString()), ErrorNumber(errorNumber), Message(message)
    {
    }

    int ErrorNumber;
    QString Message;
};

} // namespace platform
