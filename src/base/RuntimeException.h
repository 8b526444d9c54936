#pragma once
#include <QString>
#include <QStringList>
#include <optional>
#include <stdexcept>
#include <vector>

// The program's general run-time error: a number, a message and the stack it was raised on.
// Parsers throw it for the caller to catch; one that escapes reaches the application's error handler.
namespace platform {

// The return addresses of the calling thread's stack, innermost first. Cheap: names are looked up
// only when asked for.
std::vector<void *> CaptureReturnAddresses(int skip = 0);

// One text per frame, innermost first. A frame whose C++ name can be read is written as
// owner.member%%parameter codes (App::HandleError(QString const&) gives "App.HandleError%%s");
// any other frame keeps the system's own text for it.
QStringList DescribeStack(const std::vector<void *> &addresses);

// One demangled C++ function name in the form above; empty when it is no function signature.
QString CompiledName(const QString &demangled);

class RuntimeException : public std::runtime_error {
public:
    RuntimeException(int errorNumber, const QString &message)
        : std::runtime_error(message.toStdString()), ErrorNumber(errorNumber), Message(message),
          mAddresses(CaptureReturnAddresses())
    {
    }

    int ErrorNumber;
    QString Message;

    // The routines that were active when it was raised, innermost first.
    QStringList Stack() const { return mGivenStack ? *mGivenStack : DescribeStack(mAddresses); }
    // Puts entries in place of the captured stack.
    void SetStack(const QStringList &entries) { mGivenStack = entries; }

private:
    std::vector<void *> mAddresses;
    std::optional<QStringList> mGivenStack;
};

} // namespace platform
