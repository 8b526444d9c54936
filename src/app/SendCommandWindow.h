#pragma once
#include <QDialog>
#include <functional>

class QLabel;
class SuperPushButton;
namespace platform {
class TextField;
}

// Asks for one command line for the selected devices and hands it back through SendCommand; it knows
// no device. Send waits for a command: a field of blanks has nothing to send. A sheet; one at a time,
// made afresh after each close.
class SendCommandWindow : public QDialog {
    Q_OBJECT
public:
    // The open dialog, or a new one with an empty field (not shown).
    static SendCommandWindow *Instance();
    static bool Exists();

    // Shows the dialog as a sheet of parent, blocking input to that window only; returns at once.
    void ShowWithin(QWidget *parent);

    QLabel *StaticText1() const { return mStaticText1; }
    platform::TextField *CmdField() const { return mCmdField; }
    SuperPushButton *SendButton() const { return mSendButton; }
    SuperPushButton *CancelButton() const { return mCancelButton; }

    // Asked with the command before it is handed on: true when it was refused and told, and the
    // sheet stays up with what was typed.
    std::function<bool(const QString &command)> refusal;

signals:
    // The text exactly as typed; never blanks only.
    void SendCommand(SendCommandWindow *sender, const QString &text);

protected:
    void showEvent(QShowEvent *event) override;

private:
    SendCommandWindow();
    void SendButton_Action();
    void CancelButton_Action();

    QLabel *mStaticText1;
    platform::TextField *mCmdField;
    SuperPushButton *mSendButton;
    SuperPushButton *mCancelButton;
};
