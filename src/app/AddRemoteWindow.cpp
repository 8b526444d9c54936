#include "app/AddRemoteWindow.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>

#include "app/NavigatorWindow.h"
#include "controls/SuperPushButton.h"
#include "controls/SuperTextField.h"
#include "core/TypedValues.h"
#include "device/Brevant.h"
#include "support/TypedFields.h"

namespace {
QPointer<AddRemoteWindow> gAddRemoteWindow;

} // namespace

AddRemoteWindow::AddRemoteWindow(QWidget *parent)
    : QDialog(parent, Qt::Sheet | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      mLabel1(new QLabel(QStringLiteral("Address:"), this)), mIPField(new QLineEdit(this)),
      mOKButton(new SuperPushButton(QStringLiteral("Add"), this)),
      mCancelButton(new SuperPushButton(QStringLiteral("Cancel"), this)),
      mLabel2(new QLabel(QStringLiteral("Add a remote Brevant"), this)),
      mLabel3(new QLabel(QStringLiteral("Port:"), this)), mPortField(new SuperTextField(this)),
      mTextArea1(new QPlainTextEdit(this))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Add Remote Brevant"));
    setWindowModality(Qt::WindowModal);
    setFixedSize(436, 219);

    mLabel1->setGeometry(44, 111, 76, 20);
    mIPField->setObjectName(QStringLiteral("IPField"));
    mIPField->setGeometry(132, 110, 284, 22);
    mIPField->setPlaceholderText(QStringLiteral("IP Address or Domain Name"));
    mOKButton->setObjectName(QStringLiteral("OKButton"));
    mOKButton->setGeometry(336, 178, 80, 20);
    mOKButton->setDefault(true);
    mCancelButton->setObjectName(QStringLiteral("CancelButton"));
    mCancelButton->setGeometry(244, 179, 80, 20);
    mCancelButton->setAutoDefault(false);
    QFont bold = mLabel2->font();
    bold.setBold(true);
    mLabel2->setFont(bold);
    mLabel2->setGeometry(20, 14, 396, 20);
    mLabel3->setGeometry(44, 143, 76, 20);
    mPortField->setObjectName(QStringLiteral("PortField"));
    mPortField->setGeometry(132, 142, 72, 22);
    mPortField->setPlaceholderText(QStringLiteral("80"));
    mPortField->allowNumbersOnly = true;
    mPortField->allowDecimals = false;
    mPortField->allowHexadecimal = false;
    mPortField->allowNegatives = false;
    mPortField->pinMin = 0;
    mPortField->pinMax = 65535;
    mPortField->pinDuringEntry = false;
    mPortField->selectAllOnFocus = false;
    mTextArea1->setGeometry(20, 46, 396, 53);
    mTextArea1->setPlainText(QStringLiteral("Use this function to add a Brevant to the list that is not on your local "
                                            "network.  Specify the IP or Host Name and optional port number that is "
                                            "forwarded to the remote Brevant."));
    mTextArea1->setReadOnly(true);
    mTextArea1->setEnabled(false);
    mTextArea1->setFrameShape(QFrame::NoFrame);
    mTextArea1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    mTextArea1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Disabled only so that it takes no input: the help text reads in the ordinary text colour, not
    // greyed as a control that cannot be used.
    QPalette palette = mTextArea1->palette();
    palette.setColor(QPalette::Base, QColor(0xE8, 0xE8, 0xE8));
    palette.setColor(QPalette::Disabled, QPalette::Base, QColor(0xE8, 0xE8, 0xE8));
    palette.setColor(QPalette::Disabled, QPalette::Text, palette.color(QPalette::Active, QPalette::Text));
    mTextArea1->setPalette(palette);

    setTabOrder(mIPField, mOKButton);
    setTabOrder(mOKButton, mCancelButton);
    setTabOrder(mCancelButton, mPortField);
    mOKButton->setEnabled(false);
    connect(mIPField, &QLineEdit::textChanged, this, &AddRemoteWindow::IPField_TextChange);
    connect(mOKButton, &SuperPushButton::Action, this, &AddRemoteWindow::OKButton_Action);
    connect(mCancelButton, &SuperPushButton::Action, this, &AddRemoteWindow::CancelButton_Action);
    // A closed dialog is gone for the accessor at once, though its deletion waits for the loop.
    connect(this, &QDialog::finished, this, [this] {
        if (gAddRemoteWindow == this)
            gAddRemoteWindow = nullptr;
    });
}

AddRemoteWindow *AddRemoteWindow::Instance()
{
    if (!gAddRemoteWindow)
        gAddRemoteWindow = new AddRemoteWindow(NavigatorWindow::Instance());
    return gAddRemoteWindow;
}

bool AddRemoteWindow::Exists()
{
    return gAddRemoteWindow;
}

bool AddRemoteWindow::IsValidAddress(const QString &text)
{
    return TypedValues::Read(TypedValues::Kind::Host, text.trimmed()).ok;
}

void AddRemoteWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    IPField_TextChange();
    mIPField->setFocus();
}

// Add waits for something to add; what cannot be an address is told when Add is pressed.
void AddRemoteWindow::IPField_TextChange()
{
    mOKButton->setEnabled(!mIPField->text().trimmed().isEmpty());
}

void AddRemoteWindow::OKButton_Action()
{
    // Blanks pasted or typed around the address are no part of it.
    QString address = mIPField->text().trimmed();
    if (address.isEmpty())
        return;
    uint32_t port = 0;
    if (!ReadTypedFields(this, QStringLiteral("The remote Brevant was not added."),
                         {{TypedValues::Kind::Host, QStringLiteral("Address"), mIPField, address, nullptr},
                          {TypedValues::Kind::Port, QStringLiteral("Port"), mPortField, mPortField->text(), &port}}))
        return;
    if (port != 0 && port != 80)
        address += QLatin1Char(':') + QString::number(port);
    auto device = Brevant::MakeShared(DeviceIdentity::AddedByAddress(address));
    NavigatorWindow::Instance()->AddBrevantToList(device, true);
    close();
}

void AddRemoteWindow::CancelButton_Action()
{
    close();
}
