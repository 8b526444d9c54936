#include "panels/OverwriteQuestion.h"

#include "platform/Ui.h"

namespace {

const QString kCannotBeUndone = QStringLiteral("This operation cannot be undone.");

} // namespace

OverwriteQuestion OverwriteQuestion::Renumber(const QString &oldName, const QString &newName)
{
    OverwriteQuestion question;
    question.mMessage = QStringLiteral("Are you sure you want to change the number of ") + oldName +
                        QStringLiteral(" to ") + newName + QStringLiteral(" which will overwrite the existing ") +
                        newName + u'?';
    question.mExplanation = kCannotBeUndone;
    question.mAction = QStringLiteral("Overwrite");
    return question;
}

OverwriteQuestion OverwriteQuestion::Copy(const QString &sourceName, const QString &targetName)
{
    OverwriteQuestion question;
    question.mMessage = QStringLiteral("Are you sure you want to copy ") + sourceName + QStringLiteral(" to ") +
                        targetName + QStringLiteral(" which will overwrite the existing ") + targetName + u'?';
    question.mExplanation = kCannotBeUndone;
    question.mAction = QStringLiteral("Overwrite");
    return question;
}

OverwriteQuestion OverwriteQuestion::Save(const QString &name)
{
    OverwriteQuestion question;
    question.mMessage = QStringLiteral("Are you sure you want to save ") + name +
                        QStringLiteral(" which will overwrite the existing ") + name + u'?';
    question.mExplanation = kCannotBeUndone;
    question.mAction = QStringLiteral("Overwrite");
    return question;
}

OverwriteQuestion OverwriteQuestion::Paste(const QString &kind, const QString &number, bool asNew)
{
    OverwriteQuestion question;
    question.mMessage = kind + u' ' + number + QStringLiteral(" already exists.");
    question.mExplanation =
        asNew ? QStringLiteral("Do you want to replace it with the one being pasted, or paste as a new ") +
                    kind.toLower() + u'?'
              : QStringLiteral("Do you want to replace it with the one being pasted?");
    question.mAction = QStringLiteral("Replace");
    if (asNew)
        question.mAlternate = QStringLiteral("Paste as New");
    return question;
}

OverwriteQuestion::Answer OverwriteQuestion::Ask(bool listed, QWidget *parent) const
{
    if (!listed)
        return Answer::Refuse;
    platform::MessageDialog dialog;
    dialog.icon = platform::MessageDialog::Icon::Caution;
    dialog.message = mMessage;
    dialog.explanation = mExplanation;
    dialog.actionText = mAction;
    dialog.cancelText = QStringLiteral("Cancel");
    dialog.alternateText = mAlternate;
    switch (platform::Ui::Current().ShowMessage(dialog, parent)) {
    case platform::MessageAnswer::Action:
        return Answer::Replace;
    case platform::MessageAnswer::Alternate:
        return mAlternate.isEmpty() ? Answer::Declined : Answer::AsNew;
    case platform::MessageAnswer::Cancel:
        break;
    }
    return Answer::Declined;
}

ShowWrite::Taken OverwriteQuestion::Guard(Answer answer)
{
    return answer == Answer::Replace ? ShowWrite::Taken::Replace : ShowWrite::Taken::Refuse;
}
