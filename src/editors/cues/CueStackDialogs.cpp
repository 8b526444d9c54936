#include "editors/cues/CueStackDialogs.h"

#include <QLabel>
#include <QPointer>

#include "base/Text.h"
#include "controls/NewCueStackWindow.h"
#include "controls/SuperPushButton.h"
#include "platform/TextField.h"

namespace {

QString CueStackDialogKindWord(bool cueIdiom)
{
    return cueIdiom ? QStringLiteral("cue stack") : QStringLiteral("zone");
}

void CueStackDialogFrame(QDialog *dialog, const QString &title)
{
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFixedSize(400, 120);
    dialog->setWindowFlags(dialog->windowFlags() & ~Qt::WindowContextHelpButtonHint & ~Qt::WindowCloseButtonHint);
    dialog->setWindowTitle(title);
}

SuperPushButton *CueStackDialogButton(QDialog *dialog, const QString &text, const QString &name, int left)
{
    auto *button = new SuperPushButton(text, dialog);
    button->setObjectName(name);
    button->setGeometry(left, 80, 80, 20);
    button->setAutoDefault(false);
    return button;
}

} // namespace

DeleteCueStackWindow::DeleteCueStackWindow(bool cueIdiom, const QString &name, QWidget *parent) : QDialog(parent)
{
    // The title stays the cue stack's for zones too.
    CueStackDialogFrame(this, QStringLiteral("Delete Cue Stack"));

    mCaption = new QLabel(this);
    mCaption->setObjectName(QStringLiteral("Caption"));
    mCaption->setGeometry(20, 14, 360, 40);
    mCaption->setWordWrap(true);

    mCancelButton = CueStackDialogButton(this, QStringLiteral("Cancel"), QStringLiteral("CancelButton"), 208);
    connect(mCancelButton, &platform::PushButton::Action, this, [this] { CancelButton_Action(); });
    mDeleteButton = CueStackDialogButton(this, QStringLiteral("Delete"), QStringLiteral("DeleteButton"), 300);
    mDeleteButton->setDefault(true);
    connect(mDeleteButton, &platform::PushButton::Action, this, [this] { DeleteButton_Action(); });
    setTabOrder(mDeleteButton, mCancelButton);

    mCaption->setText(QStringLiteral("Are you sure you want to delete the ") + CueStackDialogKindWord(cueIdiom) +
                      QStringLiteral(" \"") + name + QStringLiteral("\"?"));
    mStackName = name;
    mDeleteButton->setFocus();
}

void DeleteCueStackWindow::DeleteButton_Action()
{
    QPointer<DeleteCueStackWindow> self(this);
    emit DeleteCueStack(mStackName);
    if (self)
        accept();
}

void DeleteCueStackWindow::CancelButton_Action()
{
    reject();
}

RenameCueStackWindow::RenameCueStackWindow(bool cueIdiom, const QString &name, QWidget *parent) : QDialog(parent)
{
    CueStackDialogFrame(this, QStringLiteral("Rename Cue Stack"));

    mCaption = new QLabel(this);
    mCaption->setObjectName(QStringLiteral("Caption"));
    mCaption->setGeometry(20, 14, 360, 20);

    mNameField = NewCueStackWindow::MakeNameField(this, cueIdiom);
    connect(mNameField, &platform::TextField::TextChange, this, [this] { NameField_TextChange(); });

    mCancelButton = CueStackDialogButton(this, QStringLiteral("Cancel"), QStringLiteral("CancelButton"), 208);
    connect(mCancelButton, &platform::PushButton::Action, this, [this] { CancelButton_Action(); });
    mRenameButton = CueStackDialogButton(this, QStringLiteral("Rename"), QStringLiteral("RenameButton"), 300);
    mRenameButton->setDefault(true);
    mRenameButton->setEnabled(false);
    connect(mRenameButton, &platform::PushButton::Action, this, [this] { RenameButton_Action(); });
    setTabOrder(mNameField, mRenameButton);
    setTabOrder(mRenameButton, mCancelButton);

    mCaption->setText(QStringLiteral("Enter a new name for the ") + CueStackDialogKindWord(cueIdiom) +
                      QStringLiteral(" \"") + name + QStringLiteral("\":"));
    // Filling the field runs the enabling rule while the old name is still unset, so the sheet opens
    // with Rename enabled; pressing it at once only closes.
    mNameField->SetText(name);
    mNameField->selectAll();
    mOriginalName = name;
    mNameField->setFocus();
}

void RenameCueStackWindow::NameField_TextChange()
{
    const QString text = mNameField->text();
    mRenameButton->setEnabled(!text.isEmpty() && !platform::SameText(text, mOriginalName));
}

void RenameCueStackWindow::RenameButton_Action()
{
    const QString text = mNameField->text();
    if (platform::SameText(text, mOriginalName)) {
        reject();
        return;
    }
    QPointer<RenameCueStackWindow> self(this);
    emit RenameCueStack(mOriginalName, text);
    if (self)
        accept();
}

void RenameCueStackWindow::CancelButton_Action()
{
    reject();
}
