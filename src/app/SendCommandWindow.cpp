#include "app/SendCommandWindow.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>

#include "controls/SuperPushButton.h"
#include "platform/TextField.h"

namespace {
QPointer<SendCommandWindow> gSendCommandWindow;
} // namespace

SendCommandWindow::SendCommandWindow()
    : QDialog(nullptr, Qt::Sheet | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      mStaticText1(new QLabel(QStringLiteral("Enter a Kelscript command to send to selected devices:"), this)),
      mCmdField(new platform::TextField(this)), mSendButton(new SuperPushButton(QStringLiteral("Send"), this)),
      mCancelButton(new SuperPushButton(QStringLiteral("Cancel"), this))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Send Kelscript Command"));
    setWindowModality(Qt::WindowModal);
    setFixedSize(395, 120);

    mStaticText1->setObjectName(QStringLiteral("StaticText1"));
    mStaticText1->setGeometry(20, 14, 355, 20);
    mCmdField->setObjectName(QStringLiteral("CmdField"));
    mCmdField->setGeometry(20, 46, 355, 22);
    mSendButton->setObjectName(QStringLiteral("SendButton"));
    mSendButton->setGeometry(295, 80, 80, 20);
    mSendButton->setDefault(true);
    mCancelButton->setObjectName(QStringLiteral("CancelButton"));
    mCancelButton->setGeometry(203, 80, 80, 20);
    mCancelButton->setAutoDefault(false);

    setTabOrder(mCmdField, mSendButton);
    setTabOrder(mSendButton, mCancelButton);

    // An empty command line would reach the device as an empty command.
    mSendButton->setEnabled(false);
    connect(mCmdField, &QLineEdit::textChanged, this,
            [this](const QString &text) { mSendButton->setEnabled(!text.trimmed().isEmpty()); });
    connect(mSendButton, &SuperPushButton::Action, this, &SendCommandWindow::SendButton_Action);
    connect(mCancelButton, &SuperPushButton::Action, this, &SendCommandWindow::CancelButton_Action);
    // A closed dialog is gone for the accessor at once, though its deletion waits for the loop.
    connect(this, &QDialog::finished, this, [this] {
        if (gSendCommandWindow == this)
            gSendCommandWindow = nullptr;
    });
}

SendCommandWindow *SendCommandWindow::Instance()
{
    if (!gSendCommandWindow)
        gSendCommandWindow = new SendCommandWindow;
    return gSendCommandWindow;
}

bool SendCommandWindow::Exists()
{
    return gSendCommandWindow;
}

void SendCommandWindow::ShowWithin(QWidget *parent)
{
    setParent(parent, windowFlags());
    setWindowModality(Qt::WindowModal);
    open();
}

void SendCommandWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    mCmdField->setFocus();
}

void SendCommandWindow::SendButton_Action()
{
    const QString command = mCmdField->text();
    if (command.trimmed().isEmpty())
        return;
    if (refusal && refusal(command)) {
        mCmdField->setFocus();
        return;
    }
    // Raised before closing: a handler that fails leaves the dialog up.
    emit SendCommand(this, command);
    accept();
}

void SendCommandWindow::CancelButton_Action()
{
    reject();
}
