#include "app/PasswordWindow.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>

#include "controls/SuperPushButton.h"
#include "device/Brevant.h"

PasswordWindow::PasswordWindow(std::shared_ptr<Brevant> device, qint64 failCount, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), mBrevant(std::move(device)),
      mTitleLabel(new QLabel(this)), mPasswordField(new QLineEdit(this)),
      mOKButton(new SuperPushButton(QStringLiteral("OK"), this)),
      mCancelButton(new SuperPushButton(QStringLiteral("Cancel"), this))
{
    setWindowTitle(QStringLiteral("Password Required"));
    setWindowModality(Qt::ApplicationModal);
    setFixedSize(300, 130);
    mTitleLabel->setObjectName(QStringLiteral("TitleLabel"));
    mTitleLabel->setGeometry(20, 20, 260, 20);
    mPasswordField->setObjectName(QStringLiteral("PasswordField"));
    mPasswordField->setGeometry(20, 52, 260, 22);
    mPasswordField->setEchoMode(QLineEdit::Password);
    mOKButton->setObjectName(QStringLiteral("OKButton"));
    mOKButton->setGeometry(200, 90, 80, 20);
    mOKButton->setDefault(true);
    mCancelButton->setObjectName(QStringLiteral("CancelButton"));
    mCancelButton->setGeometry(108, 90, 80, 20);
    mCancelButton->setAutoDefault(false);
    setTabOrder(mPasswordField, mOKButton);
    setTabOrder(mOKButton, mCancelButton);

    if (failCount <= 0) {
        mTitleLabel->setText("Password for " + mBrevant->Identity().deviceName + " (" + mBrevant->Address() + "):");
    } else {
        mTitleLabel->setText(QStringLiteral("Password rejected. Please try again."));
        QPalette palette = mTitleLabel->palette();
        palette.setColor(QPalette::WindowText, QColor(0xDD, 0x00, 0x00));
        mTitleLabel->setPalette(palette);
    }
    mOKButton->setEnabled(false);
    connect(mPasswordField, &QLineEdit::textChanged, this, &PasswordWindow::PasswordField_TextChange);
    connect(mOKButton, &SuperPushButton::Action, this, &PasswordWindow::OKButton_Action);
    connect(mCancelButton, &SuperPushButton::Action, this, &PasswordWindow::CancelButton_Action);
}

PasswordWindow *PasswordWindow::OpenFor(const Brevant *device)
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto *prompt = qobject_cast<PasswordWindow *>(widget);
        if (prompt && prompt->isVisible() && prompt->mBrevant.get() == device)
            return prompt;
    }
    return nullptr;
}

QString PasswordWindow::Credential(const QString &password)
{
    return QString::fromLatin1(("admin:" + password).toUtf8().toBase64());
}

void PasswordWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    mPasswordField->setFocus();
    mOKButton->setEnabled(!mPasswordField->text().isEmpty());
}

void PasswordWindow::PasswordField_TextChange()
{
    mOKButton->setEnabled(!mPasswordField->text().isEmpty());
}

void PasswordWindow::OKButton_Action()
{
    if (mPasswordField->text().isEmpty())
        return;
    mBrevant->CredentialGiven(Credential(mPasswordField->text()));
    accept();
}

void PasswordWindow::CancelButton_Action()
{
    reject();
}
