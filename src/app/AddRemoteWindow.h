#pragma once
#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class SuperPushButton;
class SuperTextField;

// Adds a device that discovery cannot find to the device list, by host name or IPv4 address and an
// optional port. A sheet of the navigator; one at a time. Blanks around the address are dropped; an
// address or port that cannot be one (a port of 0 or above 65535) is told, naming the field and why,
// and adds nothing.
class AddRemoteWindow : public QDialog {
    Q_OBJECT
public:
    // The open dialog, or a new one (not shown).
    static AddRemoteWindow *Instance();
    static bool Exists();

    // Whether text, less blanks at either end, is a host name or IPv4 address the dialog accepts.
    static bool IsValidAddress(const QString &text);

    QLabel *Label1() const { return mLabel1; }
    QLineEdit *IPField() const { return mIPField; }
    SuperPushButton *OKButton() const { return mOKButton; }
    SuperPushButton *CancelButton() const { return mCancelButton; }
    QLabel *Label2() const { return mLabel2; }
    QLabel *Label3() const { return mLabel3; }
    SuperTextField *PortField() const { return mPortField; }
    QPlainTextEdit *TextArea1() const { return mTextArea1; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    explicit AddRemoteWindow(QWidget *parent);
    void IPField_TextChange();
    void OKButton_Action();
    void CancelButton_Action();

    QLabel *mLabel1;
    QLineEdit *mIPField;
    SuperPushButton *mOKButton;
    SuperPushButton *mCancelButton;
    QLabel *mLabel2;
    QLabel *mLabel3;
    SuperTextField *mPortField;
    QPlainTextEdit *mTextArea1;
};
