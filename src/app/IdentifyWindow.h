#pragma once
#include <QDialog>
#include <QStringList>
#include <functional>

class QLabel;
class SuperPushButton;
struct DeviceIdentity;

// Stays in front of its owner while the devices identify themselves; Stop is the only way out.
// Each request gets a dialog of its own, so every owner's stop handler runs once, for its own request.
class IdentifyWindow : public QDialog {
    Q_OBJECT
public:
    explicit IdentifyWindow(QWidget *owner);

    // A device as the messages name it: its name in quotation marks, or its address while it has none.
    static QString Called(const DeviceIdentity &identity);

    // Says which devices (as Called names them) are flashing, for a window that leaves some of the
    // selected ones out.
    void NameDevices(const QStringList &devices);

    // Identify goes out as a datagram to the local network, which a device added by address does not
    // hear: tells the user so over window, naming those devices (as Called names them); then runs
    // once the message is answered (unless window went meanwhile).
    static void TellNotReachable(QWidget *window, const QStringList &devices, std::function<void()> then = {});

    QLabel *StaticText1() const { return mText; }
    SuperPushButton *StopButton() const { return mStopButton; }

signals:
    void IdentifyStop();

public slots:
    // Escape and the window manager's close do nothing: only Stop ends identify mode.
    void reject() override {}

private:
    void StopButton_Action();

    QLabel *mText = nullptr;
    SuperPushButton *mStopButton = nullptr;
};
