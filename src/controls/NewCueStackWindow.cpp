/*
 * Lays out a fixed-size sheet by hand and ties the Create button to the text: it is enabled only
 * while the field holds something. The validator filters what is typed, so the Create handler
 * makes no check of its own. The name leaves through a signal before the dialog accepts, while
 * cancelling rejects without emitting it.
 */
#include "controls/NewCueStackWindow.h"

#include <QLabel>
#include <QPointer>

#include "controls/StackNameValidator.h"
#include "controls/SuperPushButton.h"
#include "platform/TextField.h"

platform::TextField *NewCueStackWindow::MakeNameField(QWidget *parent, bool cueStack)
{
    auto *field = new platform::TextField(parent);
    field->setObjectName(QStringLiteral("NameField"));
    field->setGeometry(20, 46, 360, 22);
    // An input mask would let blanks through, a length limit cut a paste without a word: the validator
    // admits only what may be typed and tells what it left out.
    field->setValidator(new StackNameValidator(cueStack, field));
    return field;
}

NewCueStackWindow::NewCueStackWindow(bool cueStack, QWidget *parent) : QDialog(parent)
{
    setWindowModality(Qt::WindowModal);
    // accept() and reject() also delete the dialog with this set, so a caller must not use a plain
    // pointer to it after closing.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(400, 120);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint & ~Qt::WindowCloseButtonHint);

    const QString noun = cueStack ? QStringLiteral("cue stack") : QStringLiteral("zone");
    setWindowTitle(cueStack ? QStringLiteral("New Cue Stack") : QStringLiteral("New Zone"));

    mCaption = new QLabel(QStringLiteral("Enter the name of the new ") + noun + QLatin1Char(':'), this);
    mCaption->setObjectName(QStringLiteral("Caption"));
    mCaption->setGeometry(20, 14, 360, 20);

    mNameField = MakeNameField(this, cueStack);
    connect(mNameField, &platform::TextField::TextChange, this, [this] { NameField_TextChange(); });

    mCancelButton = new SuperPushButton(QStringLiteral("Cancel"), this);
    mCancelButton->setObjectName(QStringLiteral("CancelButton"));
    mCancelButton->setGeometry(208, 80, 80, 20);
    // Qt makes dialog buttons auto-default, and a focused one would then take Return; switched
    // off, Return stays with Create.
    mCancelButton->setAutoDefault(false);
    connect(mCancelButton, &platform::PushButton::Action, this, [this] { CancelButton_Action(); });

    mCreateButton = new SuperPushButton(QStringLiteral("Create"), this);
    mCreateButton->setObjectName(QStringLiteral("CreateButton"));
    mCreateButton->setGeometry(300, 80, 80, 20);
    mCreateButton->setDefault(true);
    // The field starts empty and no text change has arrived yet, so the first state has to be set
    // by hand.
    mCreateButton->setEnabled(false);
    connect(mCreateButton, &platform::PushButton::Action, this, [this] { CreateButton_Action(); });

    setTabOrder(mNameField, mCreateButton);
    setTabOrder(mCreateButton, mCancelButton);
    mNameField->setFocus();
}

void NewCueStackWindow::NameField_TextChange()
{
    mCreateButton->setEnabled(!mNameField->text().isEmpty());
}

void NewCueStackWindow::CreateButton_Action()
{
    // A slot reached by the signal may delete this dialog. The guarded pointer is then null and
    // accept() is not called on a dead object.
    QPointer<NewCueStackWindow> self(this);
    emit CreateNewCueStack(mNameField->text());
    if (self)
        accept();
}

void NewCueStackWindow::CancelButton_Action()
{
    reject();
}
