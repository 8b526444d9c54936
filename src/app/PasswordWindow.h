#pragma once
#include <QDialog>
#include <QString>
#include <memory>

#include "platform/Application.h"

class Brevant;
class QLabel;
class QLineEdit;
class SuperPushButton;

// Asks for a device's password after it refused the credential and puts the new credential on the
// device; whoever opened it carries on (opens the show, sends the refused requests again) when it is
// accepted.
class PasswordWindow : public QDialog {
    Q_OBJECT
public:
    // failCount: the device's refusals before this one; above 0 the prompt says the password was rejected.
    PasswordWindow(std::shared_ptr<Brevant> device, qint64 failCount, QWidget *parent = nullptr);

    // The prompt up for device, if any: a second refusal joins it rather than ask again.
    static PasswordWindow *OpenFor(const Brevant *device);

    // "admin:" and the password, UTF-8, in Base64 on one line.
    static QString Credential(const QString &password);

    QLabel *TitleLabel() const { return mTitleLabel; }
    QLineEdit *PasswordField() const { return mPasswordField; }
    SuperPushButton *OKButton() const { return mOKButton; }
    SuperPushButton *CancelButton() const { return mCancelButton; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void PasswordField_TextChange();
    void OKButton_Action();
    void CancelButton_Action();

    std::shared_ptr<Brevant> mBrevant;
    QLabel *mTitleLabel;
    QLineEdit *mPasswordField;
    SuperPushButton *mOKButton;
    SuperPushButton *mCancelButton;
    // No poll while the password is asked for.
    platform::Application::PollingPause mPollingPause;
};
