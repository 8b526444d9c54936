#include "app/NewShowWindow.h"

#include <QEvent>
#include <QLabel>
#include <QPointer>

#include "app/ShowNameValidator.h"
#include "controls/SuperPushButton.h"
#include "core/CardNames.h"
#include "device/Brevant.h"
#include "platform/TextField.h"
#include "platform/Ui.h"

namespace {
QPointer<NewShowWindow> gNewShowWindow;
} // namespace

NewShowWindow::NewShowWindow()
    : QDialog(nullptr, Qt::Sheet | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      mCancelButton(new SuperPushButton(QStringLiteral("Cancel"), this)), mNameField(new platform::TextField(this)),
      mNameLabel(new QLabel(QStringLiteral("Show Name:"), this)),
      mTitleLabel(new QLabel(QStringLiteral("Create a new show:"), this)),
      mOKButton(new SuperPushButton(QStringLiteral("Create"), this))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Create New Show"));
    setWindowModality(Qt::WindowModal);
    setFixedSize(436, 125);

    mCancelButton->setObjectName(QStringLiteral("CancelButton"));
    mCancelButton->setGeometry(244, 85, 80, 20);
    mCancelButton->setAutoDefault(false);
    mNameField->setObjectName(QStringLiteral("NameField"));
    mNameField->setGeometry(132, 46, 284, 22);
    mNameField->setValidator(new ShowNameValidator(mNameField));
    mNameLabel->setObjectName(QStringLiteral("NameLabel"));
    mNameLabel->setGeometry(44, 47, 76, 20);
    mTitleLabel->setObjectName(QStringLiteral("TitleLabel"));
    mTitleLabel->setGeometry(20, 14, 396, 20);
    mOKButton->setObjectName(QStringLiteral("OKButton"));
    mOKButton->setGeometry(336, 84, 80, 20);
    mOKButton->setDefault(true);

    setTabOrder(mCancelButton, mNameField);
    setTabOrder(mNameField, mOKButton);

    mNameField->KeyDown = [this](const QString &key) { return NameField_KeyDown(key); };
    // Create waits for a name a show can have; Return then does nothing.
    mOKButton->setEnabled(false);
    connect(mNameField, &QLineEdit::textChanged, this, [this](const QString &typed) {
        mOKButton->setEnabled(ShowNameValidator::IsUsableName(CardNames::ShowName(typed)));
    });
    connect(mCancelButton, &SuperPushButton::Action, this, &NewShowWindow::CancelButton_Action);
    connect(mOKButton, &SuperPushButton::Action, this, &NewShowWindow::OKButton_Action);
    // A closed dialog is gone for the accessor at once, though its deletion waits for the loop.
    connect(this, &QDialog::finished, this, [this] {
        if (gNewShowWindow == this)
            gNewShowWindow = nullptr;
    });
}

NewShowWindow *NewShowWindow::Instance()
{
    if (!gNewShowWindow)
        gNewShowWindow = new NewShowWindow;
    return gNewShowWindow;
}

bool NewShowWindow::Exists()
{
    return gNewShowWindow;
}

void NewShowWindow::ShowWithin(QWidget *parent)
{
    setParent(parent, windowFlags());
    setWindowModality(Qt::WindowModal);
    open();
}

void NewShowWindow::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Event_Activate();
}

void NewShowWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    mNameField->setFocus();
}

void NewShowWindow::Event_Activate()
{
    mNameField->setFocus();
}

bool NewShowWindow::NameField_KeyDown(const QString &key)
{
    if (!ShowNameValidator::IsRefusedKey(key))
        return false;
    ShowNameValidator::RefuseKey(this, key);
    return true;
}

void NewShowWindow::OKButton_Action()
{
    const QString name = CardNames::ShowName(mNameField->text());
    if (!ShowNameValidator::IsUsableName(name))
        return;
    if (refusal && refusal(name)) {
        mNameField->selectAll();
        mNameField->setFocus();
        return;
    }
    // Raised before closing: a handler that fails leaves the dialog up.
    emit CreateNewShow(this, brevant, name);
    accept();
}

void NewShowWindow::CancelButton_Action()
{
    reject();
}
