#pragma once
#include <QLabel>
#include <QList>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

class LEDIndicator;
namespace platform {
class ProgressWheel;
class TextArea;
} // namespace platform

// The computer's network interfaces, and whether the internet answers: the window runs one check of
// its own, which goes with it.
class NetworkWindow : public QWidget {
    Q_OBJECT
public:
    struct Interface {
        QString address;
        QString mask;
        QString hardwareAddress;
    };

    // The open window, or a new one (shown at once).
    static NetworkWindow *Instance();
    static bool Exists();

    // Where the interfaces and the internet test come from; tests set their own.
    static std::function<QList<Interface>()> InterfaceSource;
    static std::optional<QStringList> CheckerHosts; // none: the internet test's default hosts
    static int CheckerDelayMs; // from opening to the first ping

    // How many internet tests of these windows have not reported yet.
    static int ChecksRunning();

    // The system's interfaces in the system's order, with their first IPv4 address.
    static QList<Interface> SystemInterfaces();
    // The list as the window writes it.
    static QString InterfaceList(const QList<Interface> &interfaces);

    QLabel *TextField11() const { return mTextField11; }
    LEDIndicator *StatusLED() const { return mStatusLED; }
    QLabel *StatusLabel() const { return mStatusLabel; }
    platform::ProgressWheel *ProgressIndicator() const { return mProgressIndicator; }
    QLabel *TextField1() const { return mTextField1; }
    platform::TextArea *NetworkTextArea() const { return mNetworkTextArea; }

    void InternetReachableHandler(bool reachable);

private:
    NetworkWindow();
    void Event_Open();

    QLabel *mTextField11;
    LEDIndicator *mStatusLED;
    QLabel *mStatusLabel;
    platform::ProgressWheel *mProgressIndicator;
    QLabel *mTextField1;
    platform::TextArea *mNetworkTextArea;
};
