#pragma once
#include <QDialog>
#include <QString>
#include <memory>

#include "platform/Application.h"

class Brevant;
class QLabel;
class QLineEdit;
class SuperPushButton;

// Asks for a device's password after it refused the credential, puts the new credential on the
// device and opens the show again.
class PasswordWindow : public QDialog {
    Q_OBJECT
public:
    // failCount: the device's refusals before this one; above 0 the prompt says the password was rejected.
    PasswordWindow(std::shared_ptr<Brevant> device, const QString &showPath, qint64 failCount,
                   QWidget *parent = nullptr);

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
    QString mShowPath;
    QLabel *mTitleLabel;
    QLineEdit *mPasswordField;
    SuperPushButton *mOKButton;
    SuperPushButton *mCancelButton;
    // No poll while the password is asked for.
    platform::Application::PollingPause mPollingPause;
};
