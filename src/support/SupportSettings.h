#pragma once
#include <QDateTime>
#include <QString>
#include <exception>
#include <functional>

// What the splash, the update check and the crash reports need of the application and of the
// outside world. The application fills AppFacts at start-up; every outside address is a preference
// whose default lies under the reserved .invalid domain, so nothing real is reached unless the user
// sets one.
namespace SupportSettings {

struct AppFacts {
    QString shortVersion;   // "3.1.5"
    int stageCode = 3;      // 0 development, 1 alpha, 2 beta, 3 final
    QDateTime buildDate;    // when the program was built
    QString executableName; // the program's file name, without its folder
    bool internetIsReachable = false;
    // Runs its argument once the start-up internet check has answered, internetIsReachable holding
    // the answer; unset, the answer counts as in.
    std::function<void(std::function<void()>)> afterInternetCheck;
    // Shows the program's main window once start-up is over.
    std::function<void()> showNavigator;
    // Reports an exception no code caught in a new crash report window.
    std::function<void(std::exception_ptr, const QString &)> handleError;
};

// The one set; its defaults come from the application object where one exists.
AppFacts &App();

// Time-outs and limits, in milliseconds and bytes; tests shorten them.
struct Limits {
    int updateCheckMs = 30000;
    qint64 updateReplyBytes = 64 * 1024;
    int reachabilityMs = 8000;
    int lookupMs = 3000;
    qint64 lookupReplyBytes = 64 * 1024;
    int mailMs = 120000;
    int closeAfterSentMs = 1000;
    int splashMs = 3000;
    int aboutStepMs = 5000;
};
Limits &Timing();

// Preferences with their defaults.
QString UpdateServer();         // "UpdateServer": scheme and host of the update server
QString WebServer();            // "CrashReportWebServer": the maker's web server, tested before a mail
QString AddressService(int n);  // "PublicAddressService1" to 3: whole URLs answering the caller's address
QString MailServer();           // "CrashReportMailServer"
int MailPort();                 // "CrashReportMailPort", 25
QString Mailbox();              // "CrashReportMailbox": login, sender and recipient
QString MailPassword();         // "CrashReportMailPassword"
QString SupportAddress();       // "SupportAddress": shown when the report cannot be sent

} // namespace SupportSettings
