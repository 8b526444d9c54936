#include "app/RenameShowWindow.h"

#include <QEvent>
#include <QLabel>

#include "app/ShowNameValidator.h"
#include "base/Text.h"
#include "controls/SuperPushButton.h"
#include "core/CardNames.h"
#include "device/Brevant.h"
#include "platform/TextField.h"
#include "platform/Ui.h"

RenameShowWindow::RenameShowWindow(std::shared_ptr<Brevant> brevant, const QString &originalName, QWidget *parent)
    : QDialog(parent, Qt::Sheet | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      mCancelButton(new SuperPushButton(QStringLiteral("Cancel"), this)), mNameField(new platform::TextField(this)),
      mCaption(new QLabel(QStringLiteral("Enter the new name for the show:"), this)),
      mOKButton(new SuperPushButton(QStringLiteral("Rename"), this))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Rename Show"));
    setWindowModality(Qt::WindowModal);
    setFixedSize(400, 120);

    mCancelButton->setObjectName(QStringLiteral("CancelButton"));
    mCancelButton->setGeometry(208, 80, 80, 20);
    mCancelButton->setAutoDefault(false);
    mNameField->setObjectName(QStringLiteral("NameField"));
    mNameField->setGeometry(20, 46, 360, 22);
    mCaption->setObjectName(QStringLiteral("Caption"));
    mCaption->setGeometry(20, 14, 360, 20);
    mOKButton->setObjectName(QStringLiteral("OKButton"));
    mOKButton->setGeometry(300, 79, 80, 20);
    mOKButton->setDefault(true);
    mOKButton->setEnabled(false);

    setTabOrder(mCancelButton, mNameField);
    setTabOrder(mNameField, mOKButton);

    mNameField->KeyDown = [this](const QString &key) { return NameField_KeyDown(key); };
    connect(mNameField, &platform::TextField::TextChange, this, &RenameShowWindow::NameField_TextChange);
    connect(mCancelButton, &SuperPushButton::Action, this, &RenameShowWindow::CancelButton_Action);
    connect(mOKButton, &SuperPushButton::Action, this, &RenameShowWindow::OKButton_Action);

    mBrevant = std::move(brevant);
    mOriginalName = originalName;
    mCaption->setText(QStringLiteral("Enter the new name for the show \"") + mOriginalName + QStringLiteral("\":"));
    mNameField->setText(mOriginalName);
    // Set after the current name goes in, which is shown as it is.
    mNameField->setValidator(new ShowNameValidator(mNameField));
}

void RenameShowWindow::ShowWithin(QWidget *parent)
{
    setParent(parent, windowFlags());
    setWindowModality(Qt::WindowModal);
    open();
}

void RenameShowWindow::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Event_Activate();
}

void RenameShowWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    Event_Activate();
}

void RenameShowWindow::Event_Activate()
{
    mNameField->selectAll();
    mNameField->setFocus();
}

void RenameShowWindow::NameField_TextChange()
{
    const QString name = CardNames::ShowName(mNameField->text());
    mOKButton->setEnabled(!name.isEmpty() && !platform::SameText(name, mOriginalName));
}

bool RenameShowWindow::NameField_KeyDown(const QString &key)
{
    if (!ShowNameValidator::IsRefusedKey(key))
        return false;
    ShowNameValidator::RefuseKey(this, key);
    return true;
}

void RenameShowWindow::OKButton_Action()
{
    const QString name = CardNames::ShowName(mNameField->text());
    // Return reaches here with the button greyed as well.
    if (name.isEmpty() || platform::SameText(name, mOriginalName))
        return;
    if (refusal && refusal(name)) {
        Event_Activate();
        return;
    }
    // Raised before closing: a handler that fails leaves the dialog up.
    emit RenameShow(this, mBrevant, mOriginalName, name);
    accept();
}

void RenameShowWindow::CancelButton_Action()
{
    reject();
}
