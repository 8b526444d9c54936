/*
 * Builds the caution dialogs shown before a write replaces something, and turns the user's reply
 * into what the write may do. Most factories fill in one shared caution with their own words; the
 * one for files takes a dialog made elsewhere. Ask shows the dialog and returns an answer, which
 * Guard then translates into the rule for a file already in place.
 */
#include "panels/OverwriteQuestion.h"

#include "support/ReplaceQuestion.h"

namespace {

const QString kOverwriteCannotBeUndone = QStringLiteral("This operation cannot be undone.");

} // namespace

OverwriteQuestion OverwriteQuestion::Caution(const QString &message, const QString &explanation,
                                             const QString &action)
{
    // alternateText is left unset here; Ask reads an empty one as a question without a third
    // choice.
    OverwriteQuestion question;
    question.mDialog.icon = platform::MessageDialog::Icon::Caution;
    question.mDialog.message = message;
    question.mDialog.explanation = explanation;
    question.mDialog.actionText = action;
    question.mDialog.cancelText = QStringLiteral("Cancel");
    return question;
}

OverwriteQuestion OverwriteQuestion::Renumber(const QString &oldName, const QString &newName)
{
    return Caution(QStringLiteral("Are you sure you want to change the number of ") + oldName + QStringLiteral(" to ") +
                       newName + QStringLiteral(" which will overwrite the existing ") + newName + u'?',
                   kOverwriteCannotBeUndone, QStringLiteral("Overwrite"));
}

OverwriteQuestion OverwriteQuestion::Copy(const QString &sourceName, const QString &targetName)
{
    return Caution(QStringLiteral("Are you sure you want to copy ") + sourceName + QStringLiteral(" to ") + targetName +
                       QStringLiteral(" which will overwrite the existing ") + targetName + u'?',
                   kOverwriteCannotBeUndone, QStringLiteral("Overwrite"));
}

OverwriteQuestion OverwriteQuestion::Save(const QString &name)
{
    return Caution(QStringLiteral("Are you sure you want to save ") + name +
                       QStringLiteral(" which will overwrite the existing ") + name + u'?',
                   kOverwriteCannotBeUndone, QStringLiteral("Overwrite"));
}

OverwriteQuestion OverwriteQuestion::ChangedSinceOpened(const QString &what, bool offline)
{
    // The text passed in opens the sentence, so it needs its capital: "The layout of "Lobby""
    // gives "The layout of "Lobby" was changed on the card since it was opened."
    return Caution(what + (offline ? QStringLiteral(" was changed in the show's folder since it was opened.")
                                   : QStringLiteral(" was changed on the card since it was opened.")),
                   QStringLiteral("Do you want to replace it with the one shown? ") + kOverwriteCannotBeUndone,
                   QStringLiteral("Replace"));
}

OverwriteQuestion OverwriteQuestion::Paste(const QString &kind, const QString &number, bool asNew)
{
    // With "Macro", "3" and asNew this reads "Macro 3 already exists." and ends "or paste as a new
    // macro?", the kind in lower case inside the sentence.
    OverwriteQuestion question = Caution(
        kind + u' ' + number + QStringLiteral(" already exists."),
        asNew ? QStringLiteral("Do you want to replace it with the one being pasted, or paste as a new ") +
                    kind.toLower() + u'?'
              : QStringLiteral("Do you want to replace it with the one being pasted?"),
        QStringLiteral("Replace"));
    if (asNew)
        question.mDialog.alternateText = QStringLiteral("Paste as New");
    return question;
}

OverwriteQuestion OverwriteQuestion::Files(const QStringList &names, bool folders)
{
    OverwriteQuestion question;
    question.mDialog = ReplaceQuestionDialog(names, folders);
    return question;
}

OverwriteQuestion::Answer OverwriteQuestion::Ask(bool listed, QWidget *parent) const
{
    // Refuse is not a decline: the write may still go, but Guard makes it keep a file it finds
    // there.
    if (!listed)
        return Answer::Refuse;
    switch (platform::Ui::Current().ShowMessage(mDialog, parent)) {
    case platform::MessageAnswer::Action:
        return Answer::Replace;
    case platform::MessageAnswer::Alternate:
        // Only a question that offered the third choice can answer AsNew.
        return mDialog.alternateText.isEmpty() ? Answer::Declined : Answer::AsNew;
    case platform::MessageAnswer::Cancel:
        break;
    }
    return Answer::Declined;
}

ShowWrite::Taken OverwriteQuestion::Guard(Answer answer)
{
    // Declined and AsNew come out as Refuse too, so a caller has to act on those answers itself:
    // this result does not tell it to stop.
    return answer == Answer::Replace ? ShowWrite::Taken::Replace : ShowWrite::Taken::Refuse;
}
